#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/base/Utf8.h"

namespace fw {

// Characters of a text for the one layout walk shared by measuring and drawing: either UTF-8 text
// (decoded as it is walked, so nothing is allocated) or a buffer of code points that a caller
// builds up and changes (the string-builder form). Lengths and indexes count code points.
class TextSource {
public:
    static TextSource FromString(std::string_view text) noexcept {
        TextSource source;
        source.text_ = text;
        source.length_ = static_cast<std::int32_t>(utf8::Length(text));
        return source;
    }
    static TextSource FromBuilder(const std::u32string& builder) noexcept {
        TextSource source;
        source.builder_ = &builder;
        source.length_ = static_cast<std::int32_t>(builder.size());
        return source;
    }

    std::int32_t Length() const noexcept { return length_; }
    // IndexOutOfRangeError past the end.
    char32_t GetChar(std::int32_t index) const;
    // The whole text as UTF-8 (for messages).
    std::string ToUtf8() const { return builder_ != nullptr ? utf8::Encode(*builder_) : std::string(text_); }

    // Calls visit(code point) for every character in order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        if (builder_ != nullptr) {
            for (std::int32_t i = 0; i < length_ && static_cast<std::size_t>(i) < builder_->size(); ++i) {
                visit((*builder_)[static_cast<std::size_t>(i)]);
            }
            return;
        }
        std::size_t position = 0;
        while (position < text_.size()) {
            visit(utf8::DecodeAt(text_, position));
        }
    }

private:
    std::string_view text_;
    const std::u32string* builder_ = nullptr;
    std::int32_t length_ = 0;
};

}  // namespace fw
