#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fw::utf8 {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes one code point starting at `pos` and advances `pos` past it. Malformed, overlong and
// surrogate sequences decode as U+FFFD, consuming one byte, so decoding always makes progress.
char32_t DecodeAt(std::string_view text, std::size_t& pos) noexcept;

// Whole-text conversions. Encoding replaces surrogates and values above U+10FFFF with U+FFFD.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view codePoints);
void Append(std::string& out, char32_t codePoint);

// Number of code points, counting each malformed byte as one.
std::size_t Length(std::string_view text) noexcept;

// True when the bytes are well-formed UTF-8.
bool IsValid(std::string_view text) noexcept;

}  // namespace fw::utf8
