// Writes the sample bundle: sprite sheets painted from the catalog's tables, bitmap fonts
// rasterised from a TrueType face, and the language files.
//
//   stonewake-contentgen <bundle folder> <face.ttf>

#include <cstdio>
#include <exception>

#include "tools/contentgen/BundleGenerator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: stonewake-contentgen <bundle folder> <face.ttf>\n");
        return 2;
    }
    try {
        contentgen::BundleGenerator::Generate(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stonewake-contentgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
