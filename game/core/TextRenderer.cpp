#include "game/core/TextRenderer.h"

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/resources/Texture2DObject.h"

namespace game {

TextRenderer::TextRenderer(std::string name) : assetName(std::move(name)) {}

std::shared_ptr<TextRenderer> TextRenderer::Load(const std::string&, fw::AssetManager*,
                                                 const std::optional<std::string>&) {
    throw fw::NotImplementedError("font loading");
}
void TextRenderer::AppendFont(const std::string&, fw::AssetManager*) { throw fw::NotImplementedError("font append"); }
void TextRenderer::Parse(fw::BinaryReader&, fw::AssetManager*) { throw fw::NotImplementedError("font parse"); }
void TextRenderer::Unload() {}
const FontGlyph* TextRenderer::FindGlyph(char16_t) const { return nullptr; }
std::int32_t TextRenderer::GetKerning(char16_t, char16_t) const { return 0; }
std::shared_ptr<fw::Texture2DObject> TextRenderer::GetPage(std::int32_t) const { return {}; }

}  // namespace game
