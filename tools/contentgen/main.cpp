// Writes the sample bundle: sprite sheets painted from the catalog's tables, bitmap fonts
// rasterised from a TrueType face, the language files, the data tables and the sound banks.
//
//   stonewake-contentgen <bundle folder> <face.ttf>
//   stonewake-contentgen data <bundle folder>         the data tables alone
//   stonewake-contentgen banks <bundle folder>        the sound banks alone
//   stonewake-contentgen rooms <bundle folder>        the room file alone

#include <cstdio>
#include <exception>
#include <string>

#include "tools/contentgen/BankGenerator.h"
#include "tools/contentgen/BundleGenerator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: stonewake-contentgen <bundle folder> <face.ttf>\n"
                     "       stonewake-contentgen data <bundle folder>\n"
                     "       stonewake-contentgen banks <bundle folder>\n"
                     "       stonewake-contentgen rooms <bundle folder>\n");
        return 2;
    }
    try {
        const std::string command = argv[1];
        if (command == "data") {
            contentgen::BundleGenerator::WriteData(argv[2]);
        } else if (command == "rooms") {
            contentgen::BundleGenerator::WriteRooms(argv[2]);
        } else if (command == "banks") {
            contentgen::BankGenerator::WriteBanks(argv[2]);
        } else {
            contentgen::BundleGenerator::Generate(argv[1], argv[2]);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stonewake-contentgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
