// Entry point of the game program: hands the command line to the main program, which never returns.
#include <string>
#include <vector>

#include "game/app/main_program.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    game::mainProgram(arguments);
    return 0;
}
