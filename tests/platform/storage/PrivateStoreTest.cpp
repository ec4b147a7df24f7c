/*
 * Tests a file store below the user's data home: where its root lies, which names it takes, how a
 * write replaces a file, and what a killed or blocked write leaves behind. The store tests each
 * make their own StandInStore and take the PrivateStore from it, so files written by one are not
 * inputs to another. The last two tests turn to the settings text and to the system version that
 * is read from it. Environment variables belong to the whole process, so the test that changes
 * them sets them again before it ends.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/storage/PrivateStore.h"
#include "platform/storage/StandInSettings.h"
#include "platform/uikit/SystemVersion.h"
#include "tests/support/platform/StandInStore.h"

namespace {

using platform::PrivateStore;
using platform::StorageError;
using testsupport::BytesOf;

TEST(PrivateStore, LivesUnderTheDataHomeOrTheHomeFolder) {
    testsupport::StandInStore folder;
    EXPECT_EQ(PrivateStore::DefaultRoot(), folder.DataHome() / "stonewake");

    // Copied into a string before setenv runs, because the pointer from getenv may not survive a
    // change to the variable. A null result becomes empty text.
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    setenv("HOME", "/home/player", 1);
    // An empty and a relative XDG_DATA_HOME are both passed over, so the root falls back to
    // .local/share below HOME.
    for (const char* dataHome : {"", "relative/data"}) {
        setenv("XDG_DATA_HOME", dataHome, 1);
        EXPECT_EQ(PrivateStore::DefaultRoot(), std::filesystem::path("/home/player/.local/share/stonewake")) << dataHome;
    }
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", folder.DataHome().c_str(), 1);
    // The constructor itself refuses a relative root, before there is a store to read or write.
    EXPECT_THROW(PrivateStore("relative"), StorageError);
}

TEST(PrivateStore, RefusesNamesThatLeaveTheFolder) {
    testsupport::StandInStore folder;
    const PrivateStore store = folder.Store();
    // Besides empty and absolute names, the list has parent steps at the start and in the middle:
    // "a/../../b" goes into a, back to the root, then out of it. Empty path parts, a lone dot, a
    // space and a tab are refused as well.
    for (const char* bad : {"", "/etc/passwd", "../outside", "a/../../b", "a//b", "a/", ".", "name with space",
                            "tab\there"}) {
        EXPECT_FALSE(PrivateStore::IsValidName(bad)) << bad;
        EXPECT_THROW(store.Write(bad, BytesOf("x")), StorageError) << bad;
        EXPECT_THROW(store.Read(bad), StorageError) << bad;
    }
    EXPECT_TRUE(PrivateStore::IsValidName("gamekit/cloud/Stonewake.savedgame"));
    // From a root directly below the data home, "../outside" would land here, so its absence shows
    // that the refused write created nothing.
    EXPECT_FALSE(std::filesystem::exists(folder.DataHome() / "outside"));
}

TEST(PrivateStore, WritesReplaceWholeFilesAndLeaveNoTemporaryFiles) {
    testsupport::StandInStore folder;
    const PrivateStore store = folder.Store();
    // A missing file reads as nullopt, while the empty file written below reads as an empty
    // vector; callers can tell the two apart.
    EXPECT_EQ(store.Read("profile.dat"), std::nullopt);
    EXPECT_FALSE(store.LastWriteTime("profile.dat"));

    store.Write("profile.dat", BytesOf("a long first version"));
    // Shorter than the first text on purpose: bytes left over from the longer version would show
    // up in the read.
    store.Write("profile.dat", BytesOf("short"));
    // Neither folder exists yet and the content is empty, so the write has to create both levels
    // and still leave a file.
    store.Write("nested/folder/file.bin", {});
    EXPECT_EQ(store.Read("profile.dat"), BytesOf("short"));
    EXPECT_EQ(store.Read("nested/folder/file.bin"), std::vector<std::uint8_t>{});
    EXPECT_TRUE(store.LastWriteTime("profile.dat"));
    EXPECT_EQ(store.List("nested/folder"), std::vector<std::string>{"file.bin"});

    // Walks the disk directly instead of asking List, which is expected to hide temporary files
    // and so could not reveal one left behind.
    std::vector<std::string> everything;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(store.Root())) {
        everything.push_back(entry.path().filename().string());
    }
    for (const std::string& name : everything) {
        EXPECT_EQ(name.find(PrivateStore::TemporarySuffix), std::string::npos) << name;
    }
    // A folder where the file should be cannot be read as one.
    EXPECT_THROW(store.Read("nested"), StorageError);
}

// The kernel stops a process whose file passes RLIMIT_FSIZE with SIGXFSZ: a save killed in the
// middle of its write, at a point the test chooses.
[[noreturn]] void WriteUntilKilled(const PrivateStore& store, std::size_t limit) {
    // The default action of SIGXFSZ dumps core; a zero limit keeps the deliberate kill from
    // leaving a core file.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit small{limit, limit};
    setrlimit(RLIMIT_FSIZE, &small);
    // Four times the limit, so 16384 bytes against 4096: the limit is crossed part of the way
    // through the data.
    store.Write("profile.dat", std::vector<std::uint8_t>(limit * 4, 0xAB));
    // Reached only if the write returns. Exit code 0 is not a death by signal, so the caller's
    // expectation then fails.
    std::_Exit(0);
}

TEST(PrivateStoreDeathTest, ASaveKilledMidWriteLeavesTheOldFileWhole) {
    // The forked child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    testsupport::StandInStore folder;
    const PrivateStore store = folder.Store();
    const std::vector<std::uint8_t> old = BytesOf(std::string(3000, 'o'));
    store.Write("profile.dat", old);

    // The limits are set in the forked child only, which is why the parent can go on writing to
    // the same store afterwards.
    EXPECT_EXIT(WriteUntilKilled(store, 4096), testing::KilledBySignal(SIGXFSZ), "");

    EXPECT_EQ(store.Read("profile.dat"), old);
    EXPECT_EQ(store.List(""), std::vector<std::string>{"profile.dat"}) << "the broken temporary file is never listed";
    // Whatever the killed save left on disk must not block the next one.
    store.Write("profile.dat", BytesOf("next"));
    EXPECT_EQ(store.Read("profile.dat"), BytesOf("next"));
}

TEST(PrivateStore, AWriteThatCannotCreateItsFolderRaises) {
    testsupport::StandInStore folder;
    const PrivateStore store = folder.Store();
    // A file standing where the folder should be.
    store.Write("blocked", BytesOf("a file"));
    // The name is valid, so the failure comes from the file system: a regular file cannot hold an
    // entry. The file in the way must keep its content.
    EXPECT_THROW(store.Write("blocked/settings.dat", BytesOf("new")), StorageError);
    EXPECT_EQ(store.Read("blocked"), BytesOf("a file"));
}

TEST(StandInSettings, ReadsKeysAndReportsBadLines) {
    const platform::StandInSettings settings = platform::StandInSettings::Parse(
        "# comment\n\n  gamekit.sign-in =  refused \r\nno equals sign\n= value\ntracking.status=0\ntracking.status=3\n");
    EXPECT_EQ(settings.Get("gamekit.sign-in"), "refused");
    EXPECT_EQ(settings.Get("tracking.status"), "3");
    EXPECT_EQ(settings.Get("system.version"), std::nullopt);
    EXPECT_EQ(settings.Problems(), (std::vector<std::string>{"line 4 is not \"key = value\"",
                                                             "line 5 is not \"key = value\""}));
}

TEST(SystemVersion, ComesFromTheSettingsAndDefaultsToTheNewest) {
    testsupport::StandInStore folder;
    EXPECT_EQ(platform::SystemVersion::Current().Major, platform::SystemVersion::NewestMajor);
    struct Case {
        const char* text;
        std::int32_t major;
        std::int32_t minor;
    };
    // A missing minor part counts as 0, but "14." is not read as 14: text that does not parse
    // completely falls back to 17.0.
    for (const Case& c : {Case{"14.4", 14, 4}, Case{"14", 14, 0}, Case{"nonsense", 17, 0}, Case{"14.", 17, 0}}) {
        // The settings change between calls to Current, so a version remembered from the first
        // call would fail the later cases.
        folder.WriteSettings(std::string("system.version = ") + c.text + "\n");
        const platform::SystemVersion version = platform::SystemVersion::Current();
        EXPECT_EQ(version.Major, c.major) << c.text;
        EXPECT_EQ(version.Minor, c.minor) << c.text;
    }
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((platform::SystemVersion{14, 5}.IsAtLeast(14, 5)));
    EXPECT_FALSE((platform::SystemVersion{14, 4}.IsAtLeast(14, 5)));
    // The major number decides first: 15.0 passes against 14.5 although its minor number is
    // smaller.
    EXPECT_TRUE((platform::SystemVersion{15, 0}.IsAtLeast(14, 5)));
}

}  // namespace
