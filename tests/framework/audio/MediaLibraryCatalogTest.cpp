#include "framework/audio/MediaLibraryCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/audio/MediaAlbum.h"
#include "framework/audio/MediaAlbumList.h"
#include "framework/audio/MediaPlaylistList.h"
#include "framework/audio/MediaSourceInfo.h"
#include "framework/audio/MusicPlayerFacade.h"
#include "framework/audio/MusicTrack.h"
#include "framework/audio/SongList.h"
#include "framework/base/Errors.h"
#include "framework/base/Ticks.h"
#include "tests/framework/audio/SongFixture.h"

using testsupport::MediaFileWriter;

class MediaLibraryCatalog : public SongFixture {
protected:
    void SetUp() override {
        SongFixture::SetUp();
        music = bundle / "Music";
        std::filesystem::create_directories(music / "Sea");
        ::setenv("XDG_MUSIC_DIR", music.c_str(), 1);
    }

    void TearDown() override {
        ::unsetenv("XDG_MUSIC_DIR");
        SongFixture::TearDown();
    }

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
    MediaFileWriter::WriteSong((music / "Sea" / "b.flac").string(), Tagged("Shore", "2", "Drone"));
    MediaFileWriter::WriteSong((music / "Sea" / "a.flac").string(), Tagged("Tide", "1", "Ambient"));
    MediaFileWriter::Song untitled = Tagged("", "3", "Ambient");
    untitled.tags.erase("title");
    MediaFileWriter::WriteSong((music / "Sea" / "c.flac").string(), untitled);
    MediaFileWriter::Song loose;
    loose.seconds = 0.25;
    loose.tags = {{"title", "Loose"}};
    MediaFileWriter::WriteSong((music / "loose.wav").string(), loose);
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
    EXPECT_EQ(sea.Genre().Name(), "Ambient");  // from the first track
    ASSERT_EQ(sea.Songs().Count(), 2u);        // the untitled file is skipped
    EXPECT_EQ(sea.Songs()[0]->Name(), "Tide");
    EXPECT_EQ(sea.Songs()[1]->Name(), "Shore");
    EXPECT_EQ(sea.Songs()[1]->Genre().Name(), "Drone");  // a song's own genre
    EXPECT_NEAR(static_cast<double>(sea.Songs()[0]->Duration()), 0.5 * fw::TicksPerSecond, 0.01 * fw::TicksPerSecond);
    EXPECT_EQ(sea.Songs()[0]->Album().get(), &sea);
    EXPECT_TRUE(sea.HasArt());
    const platform::PlatformImage art = sea.GetAlbumArt(0, 100);
    EXPECT_EQ(art.width, 64);
    EXPECT_EQ(art.height, 100);
    ASSERT_EQ(art.rgba.size(), 64u * 100u * 4u);
    EXPECT_NEAR(art.rgba[0], 0x33, 2);
    EXPECT_NEAR(art.rgba[1], 0x66, 2);
    EXPECT_NEAR(art.rgba[2], 0xCC, 2);
    EXPECT_EQ(sea.GetThumbnail().width, 220);

    const fw::MediaAlbum& unknown = *(*albums)[0];
    EXPECT_EQ(unknown.Name(), fw::MediaLibraryCatalog::UnknownAlbum);
    EXPECT_EQ(unknown.Artist().Name(), fw::MediaLibraryCatalog::UnknownArtist);
    EXPECT_FALSE(unknown.HasArt());
    EXPECT_EQ(catalog.Songs()->Count(), 3u);

    // A library song gets its player at its first start and is heard.
    fw::MusicPlayerFacade::Play(sea.Songs()[0]);
    EXPECT_NE(sea.Songs()[0]->Player(), nullptr);
    float peak = 0.0f;
    MixUntil([&] {
        peak = std::max(peak, Peak(Render(512)));
        return peak > 0.1f;
    });
    EXPECT_GT(peak, 0.1f);
}

TEST_F(MediaLibraryCatalog, MissingFolderGivesAnEmptyCatalogue) {
    ::setenv("XDG_MUSIC_DIR", (bundle / "nowhere").c_str(), 1);
    fw::MediaLibraryCatalog catalog;
    catalog.Load();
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
    EXPECT_THROW(fw::MediaLibraryCatalog{sources[0]}, fw::NotSupportedError);
    EXPECT_THROW(fw::MediaArtist("A").Albums(), fw::NotImplementedError);
    EXPECT_THROW(fw::MediaGenre("G").Songs(), fw::NotImplementedError);
}

TEST(MediaPlaylistList, KeepsPlaylistsInOrderOfDuration) {
    fw::MediaPlaylistList list;
    const auto make = [](const char* name, std::int64_t minutes) {
        return std::make_shared<fw::MediaPlaylist>(fw::MediaPlaylist{name, minutes * fw::TicksPerMinute});
    };
    for (const auto& p : {make("three", 3), make("one", 1), make("two-a", 2), make("two-b", 2)}) list.Add(p);
    std::vector<std::string> names;
    for (const auto& p : list) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two-a", "two-b", "three"}));
    EXPECT_THROW(list.Add(nullptr), fw::ArgumentNullError);
    EXPECT_EQ(list.Clone().Count(), 4u);
}
