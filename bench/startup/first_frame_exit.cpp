// Preloaded into the game (LD_PRELOAD) to measure its start-up: when it presents its Nth frame (N from
// FIRST_FRAME_EXIT_AT, 1 when unset), the processor time the whole process has used so far, user and system, all
// threads, is printed to the error output and the process ends before that frame is shown. The game itself is
// not changed: the frame is caught at the window's buffer swap.
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct SDL_Window;

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    static int frames = 0;
    static const int exitAt = [] {
        const char* text = std::getenv("FIRST_FRAME_EXIT_AT");
        return text && std::atoi(text) > 0 ? std::atoi(text) : 1;
    }();
    if (++frames >= exitAt) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double user = seconds(usage.ru_utime), system = seconds(usage.ru_stime);
        std::fprintf(stderr, "frame %d: cpu %.3f s (user %.3f, system %.3f)\n", frames, user + system, user, system);
        std::fflush(stderr);
        _exit(0);
    }
    using Swap = void (*)(SDL_Window*);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    swap(window);
}
