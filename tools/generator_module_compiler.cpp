// Compiles a generator script against the engine's embedded command set 'invgen' and writes its module, so that
// the generator registry of a host using this data folder as its module repository finds it (run by the data
// build for every data/generators/invgen_*.bbs).
//
//   generator_module_compiler SOURCE MODULE_FOLDER
//
// The module is named after the source, with the extension ".bbm", inside MODULE_FOLDER.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/codemodel/scripted/invgen_command_set.h"
#include "kestrel.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generator_module_compiler SOURCE MODULE_FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "generator_module_compiler: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();
    const std::string moduleName = std::filesystem::path(argv[1]).stem().string() + ".bbm";
    const kestrel::InvgenSet* invgen = kestrel::InvgenSet::get();
    KRL_Module module = 0;
    if (invgen && KRL_SetRepository(argv[2], 2)) {
        module = KRL_CompileString(source.str().c_str(), invgen->handle(), moduleName.c_str(), 0);
    }
    if (module == 0 || KRL_SaveModule(module) == 0) {
        std::fprintf(stderr, "generator_module_compiler: %s: %s\n", argv[1], KRL_GetLastErrorMsg());
        return 1;
    }
    KRL_ReleaseModule(module);
    return 0;
}
