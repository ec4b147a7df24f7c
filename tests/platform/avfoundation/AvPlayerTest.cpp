/*
 * Checks media times, the notification center and the player built on them. A player is made from
 * an item, which holds the opened file or the error, and announces the end of playback by posting
 * a notification with the item as sender. These tests run without an audio output, where a song
 * plays through at once and takes no real time. The default notification center is shared, so the
 * player tests remove their observers before the counters they capture go away.
 */
#include "platform/avfoundation/AvPlayer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "platform/avfoundation/AvNotificationCenter.h"
#include "platform/avfoundation/CMTime.h"
#include "tools/writers/MediaFileWriter.h"

namespace {

// A song file that exists as long as the object does. The process id and a running counter keep
// the names apart, both between processes and between several songs in one. It is declared before
// the item that reads it, so the file is removed last.
class TempSong {
public:
    explicit TempSong(double seconds)
        : path_((std::filesystem::temp_directory_path() /
                 ("avplayer-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++) + ".wav"))
                    .string()) {
        testsupport::MediaFileWriter::Song song;
        song.seconds = seconds;
        testsupport::MediaFileWriter::WriteSong(path_, song);
    }
    ~TempSong() { std::filesystem::remove(path_); }
    const std::string& Path() const { return path_; }

private:
    static inline int counter_ = 0;
    std::string path_;
};

}  // namespace

// The value is seconds * timescale, rounded: 12.7 at timescale 1 gives 13, and at 1000 it gives
// 12700. Results too large for 64 bits stop at the largest value, and not-a-number becomes 0,
// since converting either directly to an integer is undefined in C++. A timescale of 0 reads as 0
// seconds and not as a division by zero.
TEST(CMTime, SecondsRoundToTheTimescale) {
    EXPECT_EQ(platform::CMTime::MakeWithSeconds(12.7, 1).value, 13);
    EXPECT_EQ(platform::CMTime::MakeWithSeconds(12.7, 1000).value, 12700);
    EXPECT_EQ(platform::CMTime::MakeWithSeconds(1e300, 1000).value, INT64_MAX);
    EXPECT_EQ(platform::CMTime::MakeWithSeconds(std::nan(""), 1000).value, 0);
    EXPECT_EQ(platform::CMTime::Make(5, 0).Seconds(), 0.0);
}

TEST(AvNotificationCenter, ObserversHearTheirSenderOnly) {
    platform::AvNotificationCenter center;
    int mine = 0;
    int any = 0;
    // Both variables hold the same value, so only their addresses can tell the two senders apart.
    const int a = 0;
    const int b = 0;
    const auto token = center.AddObserver("end", &a, [&](const void* sender) {
        EXPECT_EQ(sender, &a);
        ++mine;
    });
    // A null sender subscribes to the name from whichever object posts it. This observer hears
    // both "end" posts but not "other", which gives 2.
    center.AddObserver("end", nullptr, [&](const void*) { ++any; });
    center.Post("end", &b);
    center.Post("end", &a);
    center.Post("other", &a);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(any, 2);
    center.RemoveObserver(token);
    center.Post("end", &a);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(center.ObserverCount(), 1u);
}

TEST(AvPlayer, WithoutAnOutputPlaysThroughAndPostsTheEndOnce) {
    const TempSong song(0.3);
    const auto item = platform::AvPlayerItem::PlayerItemWithPath(song.Path());
    ASSERT_FALSE(item->Failed());
    EXPECT_NEAR(item->DurationSeconds(), 0.3, 0.01);
    const auto player = platform::AvPlayer::PlayerWithPlayerItem(item);
    int ended = 0;
    const auto token = platform::AvNotificationCenter::DefaultCenter().AddObserver(
        platform::AVPlayerItemDidPlayToEndTimeNotification, item.get(), [&](const void*) { ++ended; });
    player->Play();
    // Pumping on after the end must not post it again.
    for (int i = 0; i < 5; ++i) platform::AvPlayer::PumpAll();
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(player->CurrentTime().Seconds(), 0.3, 0.001);  // every frame counts as heard
    player->Pause();
    // 100 at timescale 1000 is 0.1 seconds. Seeking back makes the rest playable again, so the end
    // is posted a second time, and this time within Play itself, with no pump in between.
    player->SeekToTime(platform::CMTime::Make(100, 1000));
    EXPECT_EQ(player->CurrentTime().Seconds(), 0.1);
    player->Play();
    EXPECT_EQ(ended, 2);
    platform::AvNotificationCenter::DefaultCenter().RemoveObserver(token);
}

// Creating the item does not throw: it keeps the error, and a player can still be made from it.
// Play then posts the end straight away, so code that waits for the end to move on to the next
// song is not left waiting.
TEST(AvPlayer, AFileThatCannotBeOpenedEndsAtOnce) {
    const auto item = platform::AvPlayerItem::PlayerItemWithPath("/nonexistent/song.wav");
    EXPECT_TRUE(item->Failed());
    EXPECT_FALSE(item->Error().empty());
    const auto player = platform::AvPlayer::PlayerWithPlayerItem(item);
    int ended = 0;
    const auto token = platform::AvNotificationCenter::DefaultCenter().AddObserver(
        platform::AVPlayerItemDidPlayToEndTimeNotification, item.get(), [&](const void*) { ++ended; });
    player->Play();
    EXPECT_EQ(ended, 1);
    platform::AvNotificationCenter::DefaultCenter().RemoveObserver(token);
}
