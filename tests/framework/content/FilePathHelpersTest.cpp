/*
 * Compares path helper results with literal strings: joining a relative path to a file's folder,
 * percent-escaping, and tidying separators and dot segments.
 */
#include "framework/content/FilePathHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FilePathHelpers, CombinesRelativePaths) {
    struct Case {
        std::string file;
        std::string relative;
        std::string expected;
    };
    // The last segment of file is dropped before joining, so "maps/a" with "b" gives "maps/b".
    // Surplus ".." steps stop at the top instead of failing.
    const std::vector<Case> cases{
        {"maps/a", "b", "maps/b"},
        {"maps/a", "../b", "b"},
        {"maps/a", "../../../b", "b"},
        {"maps/deep/a", "./c/d", "maps/deep/c/d"},
        {"/maps/a", "b", "/maps/b"},
        {"/maps/a", "../b", "/b"},
        {"maps\\a", "sub\\b", "maps/sub/b"},
        {"a", "b", "b"},
        {"maps/a", "b//c", "maps/b/c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " + " + c.relative);
        EXPECT_EQ(fw::FilePathHelpers::CombineRelative(c.file, c.relative), c.expected);
    }
}

TEST(FilePathHelpers, EscapesEverythingButLettersDigitsAndTheAllowedSet) {
    EXPECT_EQ(fw::FilePathHelpers::EscapePath("a/B-9_.~!*'"), "a/B-9_.~!*'");
    EXPECT_EQ(fw::FilePathHelpers::EscapePath("a b"), "a%20b");
    EXPECT_EQ(fw::FilePathHelpers::EscapePath("\xC3\xA4"), "%C3%A4");
    // The explicit length 3 keeps the leading NUL; built from the bare literal, the string would
    // end there and be empty.
    EXPECT_EQ(fw::FilePathHelpers::EscapePath(std::string("\0\\%", 3)), "%00%5C%25");
}

TEST(FilePathHelpers, NormalizesSeparatorsAndCollapsesPaths) {
    EXPECT_EQ(fw::FilePathHelpers::NormalizeSeparators("a\\b/c\\"), "a/b/c/");
    EXPECT_EQ(fw::FilePathHelpers::CollapsePath("a//b///c"), "a/b/c");
    EXPECT_EQ(fw::FilePathHelpers::CollapsePath("./a/./b"), "a/b");
    EXPECT_EQ(fw::FilePathHelpers::ResolveDotSegments("a/./b/../c"), "a/c");
    EXPECT_EQ(fw::FilePathHelpers::ResolveDotSegments("../../c"), "c");
    EXPECT_EQ(fw::FilePathHelpers::ResolveDotSegments("/../c"), "/c");
    // A closing ".." removes "b" but leaves the separator before it, hence "a/" and not "a".
    EXPECT_EQ(fw::FilePathHelpers::ResolveDotSegments("a/b/.."), "a/");
}

}  // namespace
