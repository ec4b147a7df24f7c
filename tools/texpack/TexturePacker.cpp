// Packs PNG images into texture assets that the content manager loads: one 32-bit RGBA 2-D texture
// per image, with its full mip chain when asked, uncompressed or LZ4-compressed. It also packs sprite
// fonts (a glyph sheet and its glyph table) and sound effects (wave files). The files are made by
// the same writers that make the test fixtures, so the tool and the readers cannot drift apart.
//
//   stonewake-texpack [--lz4] [--mips] input.png output.asset
//   stonewake-texpack font [--lz4] sheet.png glyphs.txt output.asset
//   stonewake-texpack sound [--lz4] input.wav output.asset

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "tools/texpack/FontPacker.h"
#include "tools/texpack/PackedFile.h"
#include "tools/texpack/SoundPacker.h"
#include "tools/writers/AssetWriter.h"

namespace {

using Level = std::vector<std::uint8_t>;

// The next level: each texel the rounded mean of the up to four texels it covers (edges of odd sizes
// repeat the last row or column).
Level HalveLevel(const Level& source, std::int32_t width, std::int32_t height, std::int32_t& outWidth,
                 std::int32_t& outHeight) {
    outWidth = width > 1 ? width / 2 : 1;
    outHeight = height > 1 ? height / 2 : 1;
    Level result(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4u);
    for (std::int32_t y = 0; y < outHeight; ++y) {
        for (std::int32_t x = 0; x < outWidth; ++x) {
            const std::int32_t x0 = std::min(x * 2, width - 1);
            const std::int32_t x1 = std::min(x * 2 + 1, width - 1);
            const std::int32_t y0 = std::min(y * 2, height - 1);
            const std::int32_t y1 = std::min(y * 2 + 1, height - 1);
            for (std::int32_t c = 0; c < 4; ++c) {
                const auto at = [&](std::int32_t px, std::int32_t py) {
                    return static_cast<std::uint32_t>(
                        source[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(px)) * 4u + static_cast<std::size_t>(c)]);
                };
                const std::uint32_t sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                result[(static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) +
                        static_cast<std::size_t>(x)) * 4u + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum + 2u) / 4u);
            }
        }
    }
    return result;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: stonewake-texpack [--lz4] [--mips] input.png output.asset\n"
                 "       stonewake-texpack font [--lz4] sheet.png glyphs.txt output.asset\n"
                 "       stonewake-texpack sound [--lz4] input.wav output.asset\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && (std::string(argv[1]) == "font" || std::string(argv[1]) == "sound")) {
        const std::vector<std::string> rest(argv + 2, argv + argc);
        return std::string(argv[1]) == "font" ? texpack::FontPacker::Run(rest) : texpack::SoundPacker::Run(rest);
    }
    bool lz4 = false;
    bool mips = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--lz4") {
            lz4 = true;
        } else if (argument == "--mips") {
            mips = true;
        } else if (argument.starts_with("--")) {
            return Usage();
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.size() != 2) {
        return Usage();
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load(paths[0].c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        std::fprintf(stderr, "stonewake-texpack: cannot read %s: %s\n", paths[0].c_str(), stbi_failure_reason());
        return 1;
    }
    std::vector<Level> levels;
    levels.emplace_back(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
    stbi_image_free(pixels);
    std::int32_t levelWidth = width;
    std::int32_t levelHeight = height;
    while (mips && (levelWidth > 1 || levelHeight > 1)) {
        std::int32_t nextWidth = 0;
        std::int32_t nextHeight = 0;
        levels.push_back(HalveLevel(levels.back(), levelWidth, levelHeight, nextWidth, nextHeight));
        levelWidth = nextWidth;
        levelHeight = nextHeight;
    }
    testsupport::AssetWriter::Container container;
    container.compression = lz4 ? testsupport::AssetWriter::Compression::Lz4 : testsupport::AssetWriter::Compression::None;
    const std::vector<std::uint8_t> file =
        testsupport::AssetWriter::BuildTexture2DAsset(0, width, height, levels, container);
    return texpack::WritePackedFile(paths[1], file) ? 0 : 1;
}
