#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/writers/AssetWriter.h"
#include "tools/writers/ResourceAssetWriters.h"

namespace texpack {

// Writes a packed asset file; false (after saying why) when it cannot.
inline bool WritePackedFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "stonewake-texpack: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Reads a whole source file; false when it cannot be read.
inline bool ReadSourceFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "stonewake-texpack: cannot read %s\n", path.c_str());
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The command line of the font and sound packers: "--lz4" and paths. Any other option leaves no
// paths, so the caller shows its usage.
struct PackerArguments {
    bool Lz4 = false;
    std::vector<std::string> Paths;
};

inline PackerArguments ParsePackerArguments(const std::vector<std::string>& arguments) {
    PackerArguments parsed;
    for (const std::string& argument : arguments) {
        if (argument == "--lz4") {
            parsed.Lz4 = true;
        } else if (argument.starts_with("--")) {
            parsed.Paths.clear();
            break;
        } else {
            parsed.Paths.push_back(argument);
        }
    }
    return parsed;
}

// The asset container a packer writes: LZ4-compressed or plain.
inline testsupport::ResourceAssetWriters::Container PackedContainer(bool lz4) {
    using Compression = testsupport::AssetWriter::Compression;
    testsupport::ResourceAssetWriters::Container container;
    container.compression = lz4 ? Compression::Lz4 : Compression::None;
    return container;
}

}  // namespace texpack
