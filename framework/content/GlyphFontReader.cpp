/*
 * Builds a sprite font from a stream whose fields must be read in exactly the order below. The
 * sheet and four lists come through indexed reads, the spacings and default character directly. A
 * missing list raises ContentLoadError for new and existing fonts alike, while a missing sheet
 * does so only for a new one.
 */
#include "framework/content/GlyphFontReader.h"

#include <exception>
#include <optional>
#include <span>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetList.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {

namespace {

template <typename T>
std::shared_ptr<AssetList<T>> ReadList(AssetReader& input, const char* what) {
    auto list = input.ReadIndexed<std::shared_ptr<AssetList<T>>>();
    if (!list) {
        throw ContentLoadError(std::string("sprite font without its ") + what);
    }
    return list;
}

// The span borrows the list's storage, so it holds only while the list lives and is not resized.
template <typename T>
std::span<const T> View(const AssetList<T>& list) {
    return std::span<const T>(list.data(), list.size());
}

}  // namespace

std::shared_ptr<GlyphFont> GlyphFontReader::Read(AssetReader& input, std::shared_ptr<GlyphFont> existing) {
    AssetReader::NestingScope nesting(input);
    // An existing font's texture is handed down as the target, so the sheet can be refreshed in
    // place.
    std::shared_ptr<Texture2DObject> texture =
        existing ? input.ReadIndexed<std::shared_ptr<Texture2DObject>>(existing->GetTexture())
                 : input.ReadIndexed<std::shared_ptr<Texture2DObject>>();
    const auto bounds = ReadList<IntRect>(input, "glyph bounds");
    const auto croppings = ReadList<IntRect>(input, "glyph croppings");
    const auto characters = ReadList<char16_t>(input, "characters");
    const std::int32_t lineSpacing = input.ReadInt32();
    const float spacing = input.ReadSingle();
    const auto kerning = ReadList<Vec3f>(input, "kerning");
    std::optional<char16_t> defaultCharacter;
    // The character is in the stream only when the flag is true; reading it regardless would shift
    // everything after it.
    if (input.ReadBoolean()) {
        defaultCharacter = input.ReadChar();
    }
    // Returning only here, after the last field, leaves the stream just behind the font for
    // whatever is read next.
    if (existing) {
        return existing;
    }
    if (!texture) {
        throw ContentLoadError("sprite font without its glyph sheet");
    }
    // Argument and ordering errors from building the font become content errors, with the original
    // kept as the nested cause.
    try {
        return std::make_shared<GlyphFont>(std::move(texture), View(*bounds), View(*croppings), View(*characters),
                                           lineSpacing, spacing, View(*kerning), defaultCharacter);
    } catch (const ArgumentError&) {
        throw ContentLoadError("sprite font tables do not fit together", std::current_exception());
    } catch (const InvalidOperationError&) {
        throw ContentLoadError("sprite font characters are not in ascending order", std::current_exception());
    }
}

}  // namespace fw
