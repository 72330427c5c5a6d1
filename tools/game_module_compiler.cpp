// Compiles a station game's script against the game's command set "2961" and writes its module, through the same
// binding of the engine library that the game uses (run by the data build for every data/games/*.bb).
//
//   game_module_compiler ENGINE_FOLDER SOURCE MODULE
//
// ENGINE_FOLDER holds libkestrel.so; MODULE is the module's path relative to the current folder, whose folder
// must exist.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "game/scripthost/command_set_2961.h"
#include "game/scripthost/engine_binding.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: game_module_compiler ENGINE_FOLDER SOURCE MODULE\n");
        return 2;
    }
    game::KRL_SetLibraryFolders_(argv[1]);
    game::KRL_BindLibrary_();  // a library that cannot be bound ends the program, saying why
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "game_module_compiler: cannot read %s\n", argv[2]);
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();

    const int32_t commandSet = game::KRL_CreateCommandSet(game::KRL_MAIN_CMD_SET_DEF_());
    const int32_t module = commandSet != 0 ? game::KRL_CompileString(source.str(), commandSet, argv[3], 0) : 0;
    if (module == 0 || game::KRL_SaveModule(module) == 0) {
        std::fprintf(stderr, "game_module_compiler: %s: %s\n", argv[2], game::KRL_GetLastErrorMsg().c_str());
        return 1;
    }
    return 0;
}
