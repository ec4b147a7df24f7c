#pragma once

#include <string>

namespace fw {

// Path operations shared by the content pipeline. Paths here are relative bundle paths with '/'
// as the separator; a backslash is read as a separator too, since asset names are written either way.
class FilePathHelpers {
public:
    static constexpr char SlashChar = '/';
    static constexpr char BackslashChar = '\\';
    static constexpr const char* SeparatorText = "/";
    static constexpr char PathSeparator = '/';
    static constexpr char OtherSeparator = '\\';
    // Kept as they are by EscapePath besides ASCII letters and digits.
    static constexpr const char* AllowedPathCharacters = "/-_.~!*'";

    // name below directory, with one separator between them (none added after a trailing one);
    // an empty directory gives name as it is.
    static std::string JoinPath(const std::string& directory, const std::string& name);
    // Every OtherSeparator replaced by PathSeparator.
    static std::string NormalizeSeparators(const std::string& path);
    // Percent-encodes every UTF-8 byte of a character that is not a letter, digit or allowed character.
    static std::string EscapePath(const std::string& path);
    // The path of `relative` seen from the directory of `filePath`: "maps/a" and "../b" give "b".
    // Dot segments are resolved and never climb above the root; a leading separator of filePath
    // is kept.
    static std::string CombineRelative(const std::string& filePath, const std::string& relative);
    // Final clean-up of a resolved path: runs of separators become one, "./" segments vanish.
    static std::string CollapsePath(const std::string& path);
    // Resolves "." and ".." segments of a '/'-separated path below its root ("../../c" gives "c").
    static std::string ResolveDotSegments(const std::string& path);
};

}  // namespace fw
