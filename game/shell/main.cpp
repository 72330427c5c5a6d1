// Entry point of the game program.
#include <cstdio>

int main() {
    std::fprintf(stderr, "voidrend: the game shell is not built yet; nothing to run.\n");
    return 1;
}
