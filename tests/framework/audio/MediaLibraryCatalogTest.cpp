/*
 * Checks how the catalogue turns a music folder into albums and songs. The tests write small audio
 * files with chosen tags, point the environment at their folder, call Load and compare names,
 * order, artwork and counts; two of them also play a song and listen to the mix. The MusicFolder
 * test covers the step before that, finding the folder from XDG_MUSIC_DIR, then user-dirs.dirs,
 * then the home folder. The tests at the end cover neighbouring types: what the platform does not
 * offer, and the order of playlists.
 */
#include "framework/audio/MediaLibraryCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/audio/MediaAlbum.h"
#include "framework/audio/MediaAlbumList.h"
#include "framework/audio/MediaPlaylistList.h"
#include "framework/audio/MediaSourceInfo.h"
#include "framework/audio/MusicPlayerFacade.h"
#include "framework/audio/MusicTrack.h"
#include "framework/audio/SongList.h"
#include "framework/base/Errors.h"
#include "framework/base/Ticks.h"
#include "platform/mediaplayer/MPMediaQuery.h"
#include "platform/mediaplayer/PlatformImage.h"
#include "tests/framework/audio/SongFixture.h"

using testsupport::MediaFileWriter;

namespace {

// Sets environment variables (an empty value unsets one) and puts them back afterwards.
class ScopedEnvironment {
public:
    // Saves the old value of a variable just before changing it. A variable that was not set is
    // saved as nullopt, so that it is unset again later and not left as an empty string.
    ScopedEnvironment(std::initializer_list<std::pair<std::string, std::string>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The old value is copied into a string here because a later setenv may invalidate the
            // pointer from getenv.
            saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value.empty() ? std::nullopt : std::optional<std::string>(value));
        }
    }
    ~ScopedEnvironment() {
        // Goes backwards so that a name given twice ends with its first saved value, the one from
        // before the object existed.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            Set(it->first, it->second);
        }
    }
    // A copy would put the saved values back a second time, possibly over later changes.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void Set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

// Gives a test an empty music folder with a Sea subfolder and makes it the one the catalogue
// reads. Tests that need another folder change the variable themselves after SetUp.
class MediaLibraryCatalog : public SongFixture {
protected:
    void SetUp() override {
        // Must come first, since the music folder is made inside the bundle folder.
        SongFixture::SetUp();
        music = bundle / "Music";
        std::filesystem::create_directories(music / "Sea");
        ::setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    }

    void TearDown() override {
        ::unsetenv("XDG_MUSIC_DIR");
        SongFixture::TearDown();
    }

    // Makes half a second of audio for the album Sea, always by the same artist, so that files
    // made here fall into one album and differ only in title, track and genre. The cover is wider
    // than it is high, which lets a test tell its width from its height.
    static MediaFileWriter::Song Tagged(std::string title, std::string track, std::string genre) {
        MediaFileWriter::Song song;
        song.seconds = 0.5;
        song.tags = {{"title", std::move(title)}, {"artist", "Wave Band"}, {"album_artist", "Wave Band"},
                     {"album", "Sea"}, {"genre", std::move(genre)}, {"track", std::move(track)}};
        song.coverWidth = 64;
        song.coverHeight = 32;
        return song;
    }

    std::filesystem::path music;
};

TEST_F(MediaLibraryCatalog, ListsAGeneratedAlbumWithItsSongsAndArtwork) {
    // The second track is written first, so the order checked below does not come from the order
    // of writing.
    MediaFileWriter::WriteSong((music / "Sea" / "b.flac").string(), Tagged("Shore", "2", "Drone"));
    MediaFileWriter::WriteSong((music / "Sea" / "a.flac").string(), Tagged("Tide", "1", "Ambient"));
    MediaFileWriter::Song untitled = Tagged("", "3", "Ambient");
    // Removes the tag altogether, since an empty title and a missing one are different things in a
    // file.
    untitled.tags.erase("title");
    MediaFileWriter::WriteSong((music / "Sea" / "c.flac").string(), untitled);
    MediaFileWriter::Song loose;
    loose.seconds = 0.25;
    loose.tags = {{"title", "Loose"}};
    MediaFileWriter::WriteSong((music / "loose.wav").string(), loose);
    // Must be passed over by the scan: the total below is 4 songs, three in Sea and the loose one.
    std::ofstream(music / "notes.txt") << "not music";

    fw::MediaLibraryCatalog catalog;
    catalog.Load();
    const auto albums = catalog.Albums();
    ASSERT_TRUE(albums);
    ASSERT_EQ(albums->Count(), 2u);
    // Albums come in order of title; the untagged one has none and comes first.
    const fw::MediaAlbum& sea = *(*albums)[1];
    EXPECT_EQ(sea.Name(), "Sea");
    EXPECT_EQ(sea.Artist().Name(), "Wave Band");
    // The tracks disagree, as Shore is Drone, so the album needs a rule: track 1 decides.
    EXPECT_EQ(sea.Genre().Name(), "Ambient");  // from the first track
    ASSERT_EQ(sea.Songs().Count(), 3u);
    EXPECT_EQ(sea.Songs()[0]->Name(), "Tide");
    EXPECT_EQ(sea.Songs()[1]->Name(), "Shore");
    EXPECT_EQ(sea.Songs()[2]->Name(), "c");  // no title tag: the file name
    EXPECT_EQ(sea.Songs()[1]->Genre().Name(), "Drone");  // a song's own genre
    // Allows 10 milliseconds either way around half a second.
    EXPECT_NEAR(static_cast<double>(sea.Songs()[0]->Duration()), 0.5 * fw::TicksPerSecond, 0.01 * fw::TicksPerSecond);
    // Compares addresses: the song leads back to the very album in the list and not to a copy.
    EXPECT_EQ(sea.Songs()[0]->Album().get(), &sea);
    EXPECT_TRUE(sea.HasArt());
    // A width of 0 keeps the cover's own 64, while the height is stretched from 32 to 100. The
    // sides are scaled separately, so the proportions are not kept.
    const platform::PlatformImage art = sea.GetAlbumArt(0, 100);
    EXPECT_EQ(art.width, 64);
    EXPECT_EQ(art.height, 100);
    // Four bytes a pixel, red first: 64 * 100 * 4 = 25600.
    ASSERT_EQ(art.rgba.size(), 64u * 100u * 4u);
    // Leaves 2 steps either way, since storing and scaling a picture may shift its colours
    // slightly.
    EXPECT_NEAR(art.rgba[0], 0x33, 2);
    EXPECT_NEAR(art.rgba[1], 0x66, 2);
    EXPECT_NEAR(art.rgba[2], 0xCC, 2);
    EXPECT_EQ(sea.GetThumbnail().width, 220);

    const fw::MediaAlbum& unknown = *(*albums)[0];
    EXPECT_EQ(unknown.Name(), fw::MediaLibraryCatalog::UnknownAlbum);
    EXPECT_EQ(unknown.Artist().Name(), fw::MediaLibraryCatalog::UnknownArtist);
    EXPECT_FALSE(unknown.HasArt());
    EXPECT_EQ(catalog.Songs()->Count(), 4u);

    // A library song gets its player at its first start and is heard.
    fw::MusicPlayerFacade::Play(sea.Songs()[0]);
    EXPECT_NE(sea.Songs()[0]->Player(), nullptr);
    float peak = 0.0f;
    MixUntil([&] {
        // Keeps the highest peak so far, so a loud block still counts when a quieter one follows.
        peak = std::max(peak, Peak(Render(512)));
        return peak > 0.1f;
    });
    // Checked again because what ended the mixing is not known here; the level is the proof that
    // the song was heard.
    EXPECT_GT(peak, 0.1f);
}

// A desktop's music folder as its user-dirs.dirs names it, holding files without any tags: they
// list under their file names in one album and play.
TEST_F(MediaLibraryCatalog, UntaggedFilesInTheFolderUserDirsNamesListByFileName) {
    ::unsetenv("XDG_MUSIC_DIR");
    const std::filesystem::path home = bundle / "home";
    const std::filesystem::path config = bundle / "config";
    std::filesystem::create_directories(home / "Tunes" / "rips");
    std::filesystem::create_directories(config);
    // The comment and the desktop line have to be skipped, and $HOME replaced by the home folder
    // set just below.
    std::ofstream(config / "user-dirs.dirs") << "# written by the desktop\n"
                                                "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n";
    // Stays in force to the end of the test, because Load looks the folder up again.
    const ScopedEnvironment environment{{"HOME", home.string()}, {"XDG_CONFIG_HOME", config.string()}};
    EXPECT_EQ(platform::MPMediaQuery::MusicFolder(), (home / "Tunes").string());
    MediaFileWriter::Song bare;
    bare.seconds = 0.5;
    // The files lie one folder down, so the scan has to go into subfolders. They are written in
    // reverse order and still list as 01 before 02. The names drop their extensions, and one album
    // holds both FLAC and WAV.
    MediaFileWriter::WriteSong((home / "Tunes" / "rips" / "02 Low Tide.flac").string(), bare);
    MediaFileWriter::WriteSong((home / "Tunes" / "rips" / "01 Morning.wav").string(), bare);

    fw::MediaLibraryCatalog catalog;
    catalog.Load();
    ASSERT_EQ(catalog.Albums()->Count(), 1u);
    const fw::MediaAlbum& album = *(*catalog.Albums())[0];
    EXPECT_EQ(album.Name(), fw::MediaLibraryCatalog::UnknownAlbum);
    ASSERT_EQ(album.Songs().Count(), 2u);
    EXPECT_EQ(album.Songs()[0]->Name(), "01 Morning");
    EXPECT_EQ(album.Songs()[1]->Name(), "02 Low Tide");
    EXPECT_EQ(catalog.Songs()->Count(), 2u);

    fw::MusicPlayerFacade::Play(album.Songs()[1]);
    float peak = 0.0f;
    MixUntil([&] {
        peak = std::max(peak, Peak(Render(512)));
        return peak > 0.1f;
    });
    EXPECT_GT(peak, 0.1f);
}

TEST_F(MediaLibraryCatalog, AnAlbumWithNothingPlayableIsNotListed) {
    // The extension fits but the content cannot be read. The file is dropped without failing Load,
    // and the album, left with no songs, is dropped too.
    std::ofstream(music / "Sea" / "broken.flac") << "not a song";
    fw::MediaLibraryCatalog catalog;
    catalog.Load();
    EXPECT_EQ(catalog.Albums()->Count(), 0u);
    EXPECT_EQ(catalog.Songs()->Count(), 0u);
}

TEST(MusicFolder, WhatUserDirsNamesAndWhereItFallsBack) {
    const auto dir = std::filesystem::temp_directory_path() / ("user-dirs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "user-dirs.dirs").string();
    // A text for the file and the folder it should give, where nullopt means that it names none. A
    // usable value is quoted on both sides and is either absolute or starts with $HOME as a whole
    // word, so $HOMEWARD does not count. Leading spaces are allowed and escaped quotes are
    // unescaped.
    const struct {
        const char* text;
        std::optional<std::string> folder;
    } cases[] = {
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/home/ann/Music"},
        {"  XDG_MUSIC_DIR=\"/srv/songs\"\n", "/srv/songs"},
        {"XDG_MUSIC_DIR=\"$HOME/My \\\"Best\\\" Songs\"\n", "/home/ann/My \"Best\" Songs"},
        {"XDG_MUSIC_DIR=\"$HOME\"\n", "/home/ann"},
        {"XDG_MUSIC_DIR=\"$HOME/a\"\nXDG_MUSIC_DIR=\"$HOME/b\"\n", "/home/ann/b"},  // the last one counts
        {"# XDG_MUSIC_DIR=\"/commented\"\n", std::nullopt},
        {"XDG_MUSIC_DIRS=\"/other\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"relative/songs\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"$HOMEWARD/songs\"\n", std::nullopt},
        {"XDG_MUSIC_DIR=\"/unterminated\n", std::nullopt},
        {"XDG_MUSIC_DIR=/unquoted\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Replaces the previous case's text. The temporary stream closes at the end of the
        // statement, so the reader sees the whole line.
        std::ofstream(file, std::ios::trunc) << c.text;
        EXPECT_EQ(platform::MPMediaQuery::FolderNamedIn(file, "XDG_MUSIC_DIR", "/home/ann"), c.folder) << c.text;
    }
    // A file that does not exist is treated like one that names no folder, not as an error.
    EXPECT_EQ(platform::MPMediaQuery::FolderNamedIn((dir / "missing").string(), "XDG_MUSIC_DIR", "/home/ann"),
              std::nullopt);

    // Without the variable or a file that names a folder: ~/Music. The variable comes first.
    std::ofstream(file, std::ios::trunc) << "XDG_MUSIC_DIR=\"/from/file\"\n";
    {
        // The empty value unsets XDG_MUSIC_DIR, and the configuration folder does not exist, so
        // only the fallback under HOME is left. The block ends the object's life, which restores
        // the environment before the next case.
        const ScopedEnvironment environment{
            {"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", (dir / "none").string()}, {"XDG_MUSIC_DIR", ""}};
        EXPECT_EQ(platform::MPMediaQuery::MusicFolder(), "/home/ann/Music");
    }
    {
        // The same, but now the configuration folder holds the file, which wins over the fallback.
        const ScopedEnvironment environment{
            {"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", dir.string()}, {"XDG_MUSIC_DIR", ""}};
        EXPECT_EQ(platform::MPMediaQuery::MusicFolder(), "/from/file");
    }
    {
        // Both the variable and the file name a folder here, so the result shows which one goes
        // first.
        const ScopedEnvironment environment{
            {"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", dir.string()}, {"XDG_MUSIC_DIR", "/from/variable"}};
        EXPECT_EQ(platform::MPMediaQuery::MusicFolder(), "/from/variable");
    }
    std::filesystem::remove_all(dir);
}

TEST_F(MediaLibraryCatalog, MissingFolderGivesAnEmptyCatalogue) {
    ::setenv("XDG_MUSIC_DIR", (bundle / "nowhere").c_str(), 1);
    fw::MediaLibraryCatalog catalog;
    catalog.Load();
    // A missing folder gives lists that exist and are empty, so callers need not tell it from a
    // folder without music.
    ASSERT_TRUE(catalog.Albums());
    ASSERT_TRUE(catalog.Songs());
    EXPECT_EQ(catalog.Albums()->Count(), 0u);
    EXPECT_EQ(catalog.Songs()->Count(), 0u);
    catalog.Dispose();
    EXPECT_TRUE(catalog.IsDisposed());
}

TEST(MediaLibraryTypes, WhatThisPlatformDoesNotOffer) {
    const auto sources = fw::MediaSourceInfo::GetAvailable();
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0].Kind(), fw::MediaSourceKind::LocalDevice);
    // The one source on offer cannot be used to open a catalogue; the tests above use the
    // constructor without arguments.
    EXPECT_THROW(fw::MediaLibraryCatalog{sources[0]}, fw::NotSupportedError);
    EXPECT_THROW(fw::MediaArtist("A").Albums(), fw::NotImplementedError);
    EXPECT_THROW(fw::MediaGenre("G").Songs(), fw::NotImplementedError);
}

TEST(MediaPlaylistList, KeepsPlaylistsInOrderOfDuration) {
    fw::MediaPlaylistList list;
    const auto make = [](const char* name, std::int64_t minutes) {
        return std::make_shared<fw::MediaPlaylist>(fw::MediaPlaylist{name, minutes * fw::TicksPerMinute});
    };
    // Added out of order on purpose. The two of equal length must stay in the order they were
    // added, so two-b goes after two-a and not before it.
    for (const auto& p : {make("three", 3), make("one", 1), make("two-a", 2), make("two-b", 2)}) list.Add(p);
    std::vector<std::string> names;
    for (const auto& p : list) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two-a", "two-b", "three"}));
    EXPECT_THROW(list.Add(nullptr), fw::ArgumentNullError);
    // The clone has the four playlists, so the refused null left nothing in the list.
    EXPECT_EQ(list.Clone().Count(), 4u);
}
