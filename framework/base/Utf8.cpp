/*
 * Converts between UTF-8 bytes and code points, with one strict decoder behind the reading
 * functions. DecodeAt turns a decoder failure into U+FFFD and a one-byte step, which Decode and
 * Length build on, while IsValid stops at the first failure. Encode goes through Append, which
 * replaces values that UTF-8 cannot carry.
 */
#include "framework/base/Utf8.h"

namespace fw::utf8 {

namespace {

bool IsContinuation(unsigned char byte) noexcept { return (byte & 0xC0u) == 0x80u; }

// Decodes at pos; returns the byte count consumed by a well-formed sequence, 0 for malformed input.
std::size_t TryDecode(std::string_view text, std::size_t pos, char32_t& out) noexcept {
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t count = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if (lead < 0x80u) {
        out = lead;
        return 1;
    } else if ((lead & 0xE0u) == 0xC0u) {
        count = 2;
        value = lead & 0x1Fu;
        minimum = 0x80;
    } else if ((lead & 0xF0u) == 0xE0u) {
        count = 3;
        value = lead & 0x0Fu;
        minimum = 0x800;
    } else if ((lead & 0xF8u) == 0xF0u) {
        count = 4;
        value = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Callers keep pos below the size, so the subtraction cannot wrap; a sequence cut off by the
    // end of the text is malformed.
    if (text.size() - pos < count) {
        return 0;
    }
    for (std::size_t i = 1; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) {
            return 0;
        }
        // Each continuation byte adds six low bits: E2 82 AC builds 0x2, 0x82, then 0x20AC.
        value = (value << 6) | (byte & 0x3Fu);
    }
    // The minimum rejects overlong forms: C0 80 passes the bit checks but gives 0, below 0x80. F4
    // 90 80 80 gives 0x110000 and fails the upper limit.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    out = value;
    return count;
}

}  // namespace

char32_t DecodeAt(std::string_view text, std::size_t& pos) noexcept {
    if (pos >= text.size()) {
        return ReplacementCharacter;
    }
    char32_t value = 0;
    const std::size_t consumed = TryDecode(text, pos, value);
    if (consumed == 0) {
        // Skipping just one byte keeps a valid character that follows: C3 41 gives U+FFFD, then A.
        ++pos;
        return ReplacementCharacter;
    }
    pos += consumed;
    return value;
}

std::u32string Decode(std::string_view text) {
    std::u32string out;
    // A code point uses at least one byte, so the byte count is an upper bound and the loop never
    // reallocates.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(DecodeAt(text, pos));
    }
    return out;
}

void Append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        cp = ReplacementCharacter;
    }
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9 becomes C3 A9: the upper bits go into the lead byte, the low six into the
        // continuation byte.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    // This is a lower bound, since code points from U+0080 up take two to four bytes.
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        Append(out, cp);
    }
    return out;
}

std::size_t Length(std::string_view text) noexcept {
    std::size_t count = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        DecodeAt(text, pos);
        ++count;
    }
    return count;
}

bool IsValid(std::string_view text) noexcept {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t value = 0;
        const std::size_t consumed = TryDecode(text, pos, value);
        if (consumed == 0) {
            return false;
        }
        pos += consumed;
    }
    return true;
}

}  // namespace fw::utf8
