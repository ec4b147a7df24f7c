/*
 * Tests where the resource folder is found: beside the executable by default, or at a path set by
 * the caller. The override is static state shared by the process, and setting empty text clears
 * it.
 */
#include "platform/uikit/UIBundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Restores the default bundle folder whatever a test did.
class UIBundleTest : public ::testing::Test {
protected:
    void TearDown() override { platform::UIBundle::SetResourcePath(""); }
};

TEST_F(UIBundleTest, DefaultsToTheAbsoluteBundleFolderBesideTheExecutable) {
    platform::UIBundle::SetResourcePath("");
    const std::filesystem::path path = platform::UIBundle::ResourcePath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), "bundle");
    std::error_code error;
    // Linux exposes the running program as this link. The error_code overload turns a failure into
    // the assertion below instead of an exception.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    ASSERT_FALSE(error);
    EXPECT_EQ(path.parent_path(), executable.parent_path());
}

TEST_F(UIBundleTest, OverrideIsMadeAbsoluteAndEmptyTextRestoresTheDefault) {
    // Read before any override, so the last expectation compares with the real default rather than
    // a rebuilt path.
    const std::string fallback = platform::UIBundle::ResourcePath();
    platform::UIBundle::SetResourcePath("/tmp/some-bundle");
    EXPECT_EQ(platform::UIBundle::ResourcePath(), "/tmp/some-bundle");
    platform::UIBundle::SetResourcePath("relative-bundle");
    const std::filesystem::path relative = platform::UIBundle::ResourcePath();
    EXPECT_TRUE(relative.is_absolute());
    // A relative override is resolved against the working directory, not against the executable's
    // folder.
    EXPECT_EQ(relative, std::filesystem::current_path() / "relative-bundle");
    platform::UIBundle::SetResourcePath("");
    EXPECT_EQ(platform::UIBundle::ResourcePath(), fallback);
}

}  // namespace
