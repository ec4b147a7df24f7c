#include "framework/gl/GlVersion.h"

#include <string_view>
#include <vector>

namespace fw {

namespace {

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t blank = text.find(' ', pos);
        const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
        words.push_back(text.substr(pos, end - pos));
        if (blank == std::string_view::npos) {
            break;
        }
        pos = blank + 1;
    }
    return words;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

GlVersion GlVersion::Parse(std::string_view text) {
    const std::vector<std::string_view> words = Words(text);
    if (words.size() < 3 || words[0] != "OpenGL" || words[1] != "ES") {
        return {};
    }
    const std::string_view number = words[2];
    // The major digit comes first and the minor digit third ("3.2"); a shorter or non-numeric
    // word is an unreadable version, not an error.
    if (number.size() < 3 || !IsDigit(number[0]) || !IsDigit(number[2])) {
        return {};
    }
    return GlVersion{number[0] - '0', number[2] - '0'};
}

}  // namespace fw
