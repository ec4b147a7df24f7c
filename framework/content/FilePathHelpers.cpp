/*
 * Manipulates path strings without touching the file system. CombineRelative is the main route
 * through the code: it unifies the separators, puts the relative path in place of the base path's
 * file name, resolves the dot segments and finally collapses what is left. The other functions can
 * be used alone and return new strings. ResolveDotSegments and CollapsePath treat only '/' as a
 * separator, so backslash paths must go through NormalizeSeparators first.
 */
#include "framework/content/FilePathHelpers.h"

#include <cstring>
#include <vector>

namespace fw {

// An empty directory adds no separator, which keeps a relative name relative.
std::string FilePathHelpers::JoinPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) {
        return name;
    }
    if (directory.back() == PathSeparator || directory.back() == OtherSeparator) {
        return directory + name;
    }
    return directory + SeparatorText + name;
}

std::string FilePathHelpers::NormalizeSeparators(const std::string& path) {
    std::string result = path;
    for (char& c : result) {
        if (c == OtherSeparator) {
            c = PathSeparator;
        }
    }
    return result;
}

std::string FilePathHelpers::EscapePath(const std::string& path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(path.size() * 3);
    for (const char c : path) {
        // The unsigned value keeps bytes above 0x7F from giving negative indexes into the hex
        // table. An escaped byte 0xE9 becomes "%E9".
        const auto byte = static_cast<unsigned char>(c);
        // The zero byte is excluded explicitly because strchr would match it against the string's
        // terminator.
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte != 0 && std::strchr(AllowedPathCharacters, c) != nullptr);
        if (plain) {
            result.push_back(c);
        } else {
            result.push_back('%');
            result.push_back(hex[byte >> 4]);
            result.push_back(hex[byte & 0x0F]);
        }
    }
    return result;
}

std::string FilePathHelpers::ResolveDotSegments(const std::string& path) {
    const bool rooted = !path.empty() && path.front() == '/';
    std::vector<std::string> segments;
    std::size_t start = rooted ? 1 : 0;
    bool trailingSlash = false;
    // The bound is inclusive so that a final '/' yields one last empty segment, which restores the
    // slash when joining: "/a/" becomes "a" and "", then "/a/" again.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string segment = path.substr(start, end - start);
        trailingSlash = false;
        if (segment == ".") {
            trailingSlash = true;
        } else if (segment == "..") {
            // With nothing left to remove, ".." is dropped, so the result cannot climb above its
            // start.
            if (!segments.empty()) {
                segments.pop_back();
            }
            trailingSlash = true;
        } else {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string result = rooted ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            result.push_back('/');
        }
        result += segments[i];
    }
    // A path ending in a dot segment names a directory: "/a/b/.." gives "/a/", while "/a/.." gives
    // just "/".
    if (trailingSlash && !segments.empty()) {
        result.push_back('/');
    }
    return result;
}

std::string FilePathHelpers::CombineRelative(const std::string& filePath, const std::string& relative) {
    std::string a = NormalizeSeparators(filePath);
    const std::string b = NormalizeSeparators(relative);
    const bool leading = !a.empty() && a.front() == '/';
    // A temporary leading slash guarantees that rfind below finds one; it is taken off again at
    // the end. For "models/tank.x" and "../img/a.png" the steps give "/models/../img/a.png",
    // "/img/a.png" and "img/a.png".
    if (!leading) {
        a.insert(a.begin(), '/');
    }
    std::string combined;
    if (!b.empty() && b.front() == '/') {
        combined = b;
    } else {
        combined = a.substr(0, a.rfind('/') + 1) + b;
    }
    std::string resolved = ResolveDotSegments(combined);
    if (!leading && !resolved.empty() && resolved.front() == '/') {
        resolved.erase(resolved.begin());
    }
    return CollapsePath(resolved);
}

std::string FilePathHelpers::CollapsePath(const std::string& path) {
    std::string result;
    result.reserve(path.size());
    for (const char c : path) {
        if (c == '/' && !result.empty() && result.back() == '/') {
            continue;
        }
        result.push_back(c);
    }
    // "./" segments left by joining (a leading one or one after a separator).
    std::string cleaned;
    cleaned.reserve(result.size());
    for (std::size_t i = 0; i < result.size(); ++i) {
        const bool segmentStart = i == 0 || result[i - 1] == '/';
        if (segmentStart && result.compare(i, 2, "./") == 0) {
            // Together with the loop's own increment this skips both characters, and the next
            // position again counts as a segment start, so "././a" becomes "a".
            ++i;
            continue;
        }
        cleaned.push_back(result[i]);
    }
    return cleaned;
}

}  // namespace fw
