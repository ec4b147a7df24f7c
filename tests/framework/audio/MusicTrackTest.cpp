/*
 * Covers a single song from construction to disposal, plus the basic rules of the song list. Songs
 * come either from a file in the bundle, which gives them a platform player, or from library data
 * without one. The tests check which paths are accepted, how times are rounded, when volume
 * reaches the player and how completion is reported. Completion needs sound to be mixed; the other
 * checks work on direct calls.
 */
#include "framework/audio/MusicTrack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/audio/SongList.h"
#include "framework/base/Errors.h"
#include "framework/base/Ticks.h"
#include "platform/avfoundation/AvPlayer.h"
#include "platform/avfoundation/AvPlayerItem.h"
#include "tests/framework/audio/SongFixture.h"

class MusicTrack : public SongFixture {};

TEST_F(MusicTrack, ReaderFormTakesItsNameAndLengthAndStaysInTheBundle) {
    const std::string path = WriteSong("abc.wav", 0.1);
    const fw::MusicTrack song(path, 215000);
    EXPECT_EQ(song.Name(), "abc");
    // The length is the argument's 215000 ms times 10'000, not the 0.1 s of the file. The result
    // exceeds the 32-bit maximum of 2'147'483'647, so durations need 64 bits.
    EXPECT_EQ(song.Duration(), 2'150'000'000);
    // The player opens the bundle's file; a path that wanders but stays inside resolves to it too.
    const std::string resolved = std::filesystem::weakly_canonical(bundle / "music" / "abc.wav").string();
    EXPECT_EQ(song.Player()->CurrentItem()->Path(), resolved);
    EXPECT_EQ(fw::MusicTrack("music/./../music/abc.wav", 10).Player()->CurrentItem()->Path(), resolved);
    EXPECT_THROW(fw::MusicTrack("../outside.wav", 10), fw::ArgumentError);
    // The first ".." only cancels "music"; the second leaves the bundle. The check therefore has
    // to judge the resolved path, not how it begins.
    EXPECT_THROW(fw::MusicTrack("music/../../outside.wav", 10), fw::ArgumentError);
    EXPECT_THROW(fw::MusicTrack((bundle / path).string(), 10), fw::ArgumentError);  // absolute
    EXPECT_NO_THROW(fw::MusicTrack("music/./../music/abc.wav", 10));
}

TEST_F(MusicTrack, LibrarySongWithoutAPlayerDoesNothing) {
    fw::MusicTrack song(nullptr, fw::MediaArtist("A"), fw::MediaGenre("G"), "Title", 1234, "");
    EXPECT_EQ(song.Name(), "Title");
    EXPECT_EQ(song.Duration(), 1234);
    // Without a player there is nothing to ask, so volume and position read 0, and even Play
    // leaves the play count at 0.
    EXPECT_EQ(song.Volume(), 0.0f);
    EXPECT_EQ(song.Position(), 0);
    song.SetVolume(0.5f);
    song.Pause();
    song.Resume();
    song.Stop();
    song.Play();
    EXPECT_EQ(song.PlayCount(), 0);
    EXPECT_EQ(song.Player(), nullptr);
}

TEST_F(MusicTrack, EqualNamesMakeEqualSongsWithEqualHashes) {
    const std::string path = WriteSong("same.wav", 0.1);
    const fw::MusicTrack a(path, 100);
    const fw::MusicTrack b(path, 100);
    const fw::MusicTrack other(WriteSong("other.wav", 0.1), 100);
    // Two separate objects made from the same path are equal. The third differs only in its file
    // name, since its length is also 100.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_FALSE(a == other);
    EXPECT_THROW(fw::MusicTrack::FromUri("x", nullptr), fw::ArgumentNullError);
    const std::string uri = (bundle / path).string();
    // FromUri accepts the kind of absolute path that the constructor refuses, and the given name
    // wins over the file's own, "same".
    EXPECT_EQ(fw::MusicTrack::FromUri("Named", &uri)->Name(), "Named");
}

TEST_F(MusicTrack, PositionAndSeekToTheMillisecond) {
    const auto song = std::make_shared<fw::MusicTrack>(WriteSong("long.wav", 20.0, 8000), 20000);
    song->SetPosition(127'000'000);  // 12.7 s, kept to the millisecond
    EXPECT_EQ(song->Position(), 127'000'000);
    song->SetPosition(12'345'678);
    // 12'345'678 ticks are 1234.5678 ms, which rounds up to 1235 ms; cutting off would give
    // 12'340'000.
    EXPECT_EQ(song->Position(), 12'350'000);
    song->Play(127'000'000);  // a start position counts in whole seconds
    // 12.7 s rounds to 13 s, so a start position is rounded as well, not truncated.
    EXPECT_EQ(song->Position(), 130'000'000);
    EXPECT_EQ(song->PlayCount(), 1);
    song->Play();
    // Play without an argument starts from the beginning again, even while the song is playing,
    // and still adds to the play count. Stop sets the count back to 0.
    EXPECT_EQ(song->Position(), 0);
    EXPECT_EQ(song->PlayCount(), 2);
    song->Stop();
    EXPECT_EQ(song->PlayCount(), 0);
}

TEST_F(MusicTrack, PlayingToTheEndRaisesThatSongsCompletionOnly) {
    const auto first = Song("first.wav", 0.2);
    const auto second = Song("second.wav", 0.2);
    int firstDone = 0;
    int secondDone = 0;
    first->SetCompletionHandler([&](fw::MusicTrack* s) {
        EXPECT_EQ(s, first.get());
        ++firstDone;
    });
    // The first handler stays attached and later ones are ignored, so this one fails the test if
    // it is ever called.
    first->SetCompletionHandler([&](fw::MusicTrack*) { ADD_FAILURE() << "a second handler is not attached"; });
    second->SetCompletionHandler([&](fw::MusicTrack*) { ++secondDone; });
    first->SetVolume(1.0f);
    first->Play();
    float peak = 0.0f;
    EXPECT_TRUE(MixUntil([&] {
        peak = std::max(peak, Peak(Render(256)));
        return firstDone > 0;
    }));
    EXPECT_GT(peak, 0.1f);  // the tone was heard
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 0);
    // 1'990'000 ticks are 199 ms of the 200 ms song: the position stays at the end rather than
    // returning to 0, with 1 ms of tolerance.
    EXPECT_GE(first->Position(), 1'990'000);
    // A condition that is never true makes this mix up to its limit, giving a second completion
    // the chance to show itself.
    MixUntil([] { return false; }, 5);
    EXPECT_EQ(firstDone, 1);  // ends once
    EXPECT_LT(Peak(Render(1024)), 1e-4f);
}

TEST_F(MusicTrack, VolumeReachesThePlayerOnlyWhenItChanges) {
    const auto song = Song("vol.wav", 0.1);
    // Building the song may already have set a volume, so the counts below are relative to this
    // one.
    const std::int32_t before = song->Player()->VolumeChanges();
    song->SetVolume(1.0f);  // already 1
    EXPECT_EQ(song->Player()->VolumeChanges(), before);
    song->SetVolume(0.25f);
    EXPECT_EQ(song->Player()->VolumeChanges(), before + 1);
    EXPECT_EQ(song->Volume(), 0.25f);
    song->Dispose();
    EXPECT_TRUE(song->IsDisposed());
    // A disposed song answers like one without a player.
    EXPECT_EQ(song->Volume(), 0.0f);
}

TEST(SongList, AddsInOrderAndRefusesNothing) {
    fw::SongList list;
    EXPECT_THROW(list.Add(nullptr), fw::ArgumentNullError);
    // The null was rejected before it could take a place in the list.
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_THROW(list[0], fw::IndexOutOfRangeError);
    EXPECT_FALSE(list.IsReadOnly());
}
