/*
 * Opens files by name from a bundle folder filled by each test, then compares the text read or the
 * type of error thrown. The opener keeps its root path, high-resolution flag and scale factor as
 * static state, so a value set in one place governs the opens after it, and tests that touch these
 * values set them explicitly or put them back. Names pass through two stages that are checked
 * apart and together: cleaning into a path below the root, then the choice of a scale variant.
 */
#include "framework/content/BundleStreamOpener.h"
#include "framework/host/HostFactsBinding.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/AssetBundleFolder.h"

namespace {

// Stream buffer iterators copy raw characters, so spaces and line ends survive and an empty stream
// gives an empty string.
std::string Contents(std::istream& stream) {
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class BundleStreamOpenerTest : public ::testing::Test {
protected:
    void Put(const std::string& path, const std::string& text) {
        bundle.Write(path, std::vector<std::uint8_t>(text.begin(), text.end()));
    }
    // The result of OpenBundleFile lives until the end of the full expression, so the text is
    // copied out before the stream goes. Errors pass straight through, which lets EXPECT_THROW
    // wrap this call.
    std::string Open(const std::string& name) { return Contents(*fw::BundleStreamOpener::OpenBundleFile(name)); }

    testsupport::AssetBundleFolder bundle;
};

TEST_F(BundleStreamOpenerTest, PrefersTheLargestScaleVariantOnHighResolutionScreens) {
    Put("img/x.png", "plain");
    Put("img/x@2x.png", "two");
    Put("img/x@3x.png", "three");
    Put("img/y.png", "plain y");
    Put("img/y@2x.png", "two y");
    fw::BundleStreamOpener::SetHighResolution(true);
    fw::BundleStreamOpener::SetScaleFactor(3);
    EXPECT_EQ(Open("img/x.png"), "three");
    EXPECT_EQ(Open("img/y.png"), "two y");
    fw::BundleStreamOpener::SetScaleFactor(2);
    EXPECT_EQ(Open("img/x.png"), "two");
    fw::BundleStreamOpener::SetHighResolution(false);
    EXPECT_EQ(Open("img/x.png"), "plain");
}

TEST_F(BundleStreamOpenerTest, ResolvesDotSegmentsBelowTheRoot) {
    Put("a/c", "a-c");
    Put("c", "root c");
    // The "." is dropped and ".." cancels "b", leaving a/c; folder b need not exist.
    EXPECT_EQ(Open("a/./b/../c"), "a-c");
    EXPECT_EQ(Open("../../c"), "root c");
    // Backslashes separate segments too: the first ".." removes "a", the second finds nothing left
    // to remove and is dropped.
    EXPECT_EQ(Open("a\\..\\..\\c"), "root c");
    EXPECT_EQ(fw::BundleStreamOpener::CleanRelativePath("a/./b/../c"), "a/c");
    EXPECT_EQ(fw::BundleStreamOpener::CleanRelativePath("..\\..\\etc\\passwd"), "etc/passwd");
}

TEST_F(BundleStreamOpenerTest, OpensNamesWithSpacesAndNonAsciiLetters) {
    Put("dir/ä b.txt", "umlaut");
    EXPECT_EQ(Open("dir/ä b.txt"), "umlaut");
}

TEST_F(BundleStreamOpenerTest, RefusesMissingRootedAndNulNames) {
    EXPECT_THROW(Open(""), fw::ArgumentNullError);
    EXPECT_THROW(Open("/etc/hostname"), fw::ArgumentError);
    EXPECT_THROW(Open("\\etc\\hostname"), fw::ArgumentError);
    Put("a", "a");
    // The explicit length of 10 keeps the bytes behind the NUL. A file "a" exists, so a name cut
    // short at the NUL would open it instead of throwing.
    EXPECT_THROW(Open(std::string("a\0/../../x", 10)), fw::ArgumentError);
}

// Found by fuzzing bundle names: the empty segment of ".//" made a relative name rooted, which an
// empty root (before the bundle is known) turned into a file anywhere on the machine.
TEST_F(BundleStreamOpenerTest, EmptySegmentsDoNotRootARelativeName) {
    EXPECT_EQ(fw::BundleStreamOpener::CleanRelativePath(".//etc/hostname"), "etc/hostname");
    EXPECT_EQ(fw::BundleStreamOpener::CleanRelativePath("a/..///b"), "b");
    Put("etc/hostname", "bundled");
    EXPECT_EQ(Open(".//etc/hostname"), "bundled");
    const std::string root = fw::BundleStreamOpener::RootPath();
    // With an empty root the cleaned name stays relative, so nothing is found. The saved root must
    // go back afterwards because it is static.
    fw::BundleStreamOpener::SetRootPath("");
    EXPECT_THROW(Open(".//etc/hostname"), fw::FileNotFoundError);
    fw::BundleStreamOpener::SetRootPath(root);
}

// A name that resolves to a folder (the root itself, as the fuzzer's "../b.asse/.." did) is no
// file: reading it would throw the stream library's own failure instead of a framework error.
TEST_F(BundleStreamOpenerTest, RefusesFolders) {
    Put("maps/b.asset", "b");
    // In the last name the leading ".." is dropped and "b.asse" is cancelled, which leaves the
    // empty path, the root folder.
    for (const char* name : {"maps", "maps/", "..", "../b.asse/.."}) {
        EXPECT_THROW(Open(name), fw::FileNotFoundError) << name;
    }
    EXPECT_EQ(Open("maps/../maps/b.asset"), "b");
}

TEST_F(BundleStreamOpenerTest, ReportsMissingFilesWithTheirCause) {
    try {
        Open("nothing/here.bin");
        FAIL() << "no error";
    } catch (const fw::FileNotFoundError& error) {
        EXPECT_NE(std::string(error.what()).find("nothing/here.bin"), std::string::npos);
        EXPECT_NE(error.Cause(), nullptr);
    }
}

// Runs without the fixture and overwrites all three static settings, so it saves them first and
// restores them at the end.
TEST(BundleStreamOpener, TakesRootAndScaleFromThePlatform) {
    const std::string previousRoot = fw::BundleStreamOpener::RootPath();
    const bool previousHigh = fw::BundleStreamOpener::HighResolution();
    const std::int32_t previousScale = fw::BundleStreamOpener::ScaleFactor();
    struct Case {
        double scale;
        bool high;
        std::int32_t factor;
    };
    // High resolution starts at exactly 2.0, while the factor is rounded separately: 1.99 gives
    // factor 2 but stays low resolution. Halves go to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4.
    for (const Case c : {Case{1.0, false, 1}, Case{1.99, false, 2}, Case{2.0, true, 2}, Case{2.5, true, 2}, Case{3.0, true, 3},
                         Case{3.5, true, 4}}) {
        SCOPED_TRACE(c.scale);
        platform::Screen::Main().SetScale(c.scale);
        platform::UIBundle::SetResourcePath("/tmp/some-bundle");
        fw::InstallHostFacts();
        fw::BundleStreamOpener::PlatformInit();
        EXPECT_EQ(fw::BundleStreamOpener::RootPath(), "/tmp/some-bundle");
        EXPECT_EQ(fw::BundleStreamOpener::HighResolution(), c.high);
        EXPECT_EQ(fw::BundleStreamOpener::ScaleFactor(), c.factor);
    }
    platform::Screen::Main().SetScale(1.0);
    platform::UIBundle::SetResourcePath("");
    fw::BundleStreamOpener::SetRootPath(previousRoot);
    fw::BundleStreamOpener::SetHighResolution(previousHigh);
    fw::BundleStreamOpener::SetScaleFactor(previousScale);
}

}  // namespace
