// Command-line encoder: writes the coded form of a plain data file, the form resolveDataFile decodes.
#include "game/base/encoded_data.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PLAIN_FILE CODED_FILE\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!game::encodeDataFile(argv[1], argv[2], error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    return 0;
}
