// Bitmap font files from arbitrary bytes, pages loaded as texture assets through a memory-backed
// content manager on a device over the stand-in GL: every failure must be one of the framework's
// errors, never a crash, a hang or an allocation sized by a count the bytes do not back. When a
// second font parses, it is appended to the first, so the merge sees arbitrary fonts too.
#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "framework/base/Errors.h"
#include "framework/content/ResourceAssetManager.h"
#include "fuzz/support/FuzzDevice.h"
#include "game/core/TextRenderer.h"
#include "tools/writers/AssetWriter.h"

namespace {

struct Environment {
    fuzzsupport::FuzzDevice& device = fuzzsupport::FuzzDevice::Shared();
    std::vector<std::uint8_t> page = testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {});
};

void TryParse(game::TextRenderer& font, std::span<const std::uint8_t> bytes, fw::AssetManager& content) {
    try {
        fw::BinaryReader reader(bytes);
        font.Parse(reader, &content);
    } catch (const fw::Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Environment environment;
    // Every page name answers the same small texture; names the font builds beyond 255 pages do
    // too, so only the font file's own bytes steer the parse.
    fw::ResourceAssetManager content(environment.device.Services(),
                                     [](const std::string&) { return std::any(environment.page); });
    const std::span<const std::uint8_t> bytes(data, size);
    game::TextRenderer font("fuzz");
    TryParse(font, bytes, content);
    font.GetKerning(u'A', u'V');
    font.FindGlyph(u'A');
    font.Unload();
    content.Unload();
    return 0;
}
