#include "game/core/TextTables.h"

#include "framework/base/Errors.h"

namespace game {

TextTables& TextTables::Instance() {
    static TextTables instance;
    return instance;
}

TextTables::TextTables() = default;

void TextTables::LoadLanguage(std::int32_t) { throw fw::NotImplementedError("language loading"); }
TextTables::Table TextTables::ReadSections(std::span<const std::uint8_t>) { return {}; }

const std::string& TextTables::GetText(std::int32_t, std::int32_t) const {
    static const std::string placeholder = PlaceholderText;
    return placeholder;
}
const std::string& TextTables::GetEntryName(std::int32_t n) const { return GetText(0, n); }
const std::string& TextTables::GetEntryDescription(std::int32_t n) const { return GetText(0, n); }
const std::string& TextTables::GetKindLabel(std::int32_t k) const { return GetText(2, k); }
const std::string& TextTables::GetTypeDescription(std::int32_t t) const { return GetText(2, t); }

}  // namespace game
