/*
 * Checks instances that are fed block by block while they play. Submitted blocks queue on the
 * source, Render plays them out, and StreamingSoundRegistry::UpdateAll then drops the finished
 * ones and raises BufferNeeded. The pool and the registry both list a playing stream, but only the
 * pool keeps it alive. A stream also counts as playing while its queue is dry, so its own state
 * and that of its source can differ.
 */
#include "framework/audio/StreamingSoundInstance.h"

#include <gtest/gtest.h>

#include "framework/audio/AudioErrors.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/SoundInstancePool.h"
#include "framework/audio/StreamingSoundRegistry.h"
#include "framework/base/Ticks.h"
#include "tests/framework/audio/LoopbackAudio.h"


namespace {

// Counts BufferNeeded events. The handler captures this, so the counter must stay where it is once
// attached; a copy or move would leave the handler counting in the old object.
struct EventCounter {
    int count = 0;
    fw::Subscription subscription;
    void Attach(fw::StreamingSoundInstance& instance) {
        subscription = instance.BufferNeeded().Subscribe([this](fw::StreamingSoundInstance&) { ++count; });
    }
};

}  // namespace

// A stereo frame is 4 bytes, and both the offset and the count have to fall on frame boundaries: 6
// bytes and an offset of 2 are refused. A range may end exactly at the end of the block, as 4 + 12
// = 16 does, but not beyond it, as 8 + 12 = 20 would.
TEST_F(StreamingSoundInstance, RejectsBadBlocksAndSettings) {
    EXPECT_THROW(fw::StreamingSoundInstance(7999, 1), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::StreamingSoundInstance(44100, 3), fw::ArgumentOutOfRangeError);
    auto stereo = std::make_shared<fw::StreamingSoundInstance>(44100, 2);
    EXPECT_THROW(stereo->SubmitBuffer(std::vector<std::uint8_t>(6, 0)), fw::ArgumentError);
    EXPECT_NO_THROW(stereo->SubmitBuffer(std::vector<std::uint8_t>(8, 0)));
    const std::vector<std::uint8_t> block(16, 0);
    EXPECT_THROW(stereo->SubmitBuffer(block, 2, 8), fw::ArgumentError);
    EXPECT_THROW(stereo->SubmitBuffer(block, 8, 12), fw::ArgumentError);
    EXPECT_THROW(stereo->SubmitBuffer(block, 0, 0), fw::ArgumentError);
    EXPECT_THROW(stereo->SubmitBuffer(std::vector<std::uint8_t>{}, 0, 4), fw::ArgumentError);
    EXPECT_NO_THROW(stereo->SubmitBuffer(block, 4, 12));
    // Only the 8-byte and the 12-byte submissions were accepted; the refused ones queued nothing.
    EXPECT_EQ(stereo->PendingBufferCount(), 2);
    EXPECT_NO_THROW(stereo->SetIsLooped(false));
    EXPECT_FALSE(stereo->IsLooped());
    EXPECT_THROW(stereo->SetIsLooped(true), fw::InvalidOperationError);
    EXPECT_EQ(stereo->GetSampleSizeInBytes(fw::TicksPerSecond), 176400);
    stereo->Dispose();
    EXPECT_THROW(stereo->Play(), fw::ObjectDisposedError);
    EXPECT_THROW(stereo->SubmitBuffer(block), fw::ObjectDisposedError);
    // Dispose gives the source back although the shared pointer still holds the object.
    EXPECT_EQ(Controller().SourcesInUseCount(), 0u);
}

TEST_F(StreamingSoundInstance, AsksForMoreAtMostThreeTimesAFrame) {
    auto stream = std::make_shared<fw::StreamingSoundInstance>(44100, 1);
    EventCounter events;
    events.Attach(*stream);
    stream->Play();  // nothing queued: one request
    fw::StreamingSoundRegistry::UpdateAll();
    EXPECT_EQ(events.count, 1);
    fw::StreamingSoundRegistry::UpdateAll();  // nothing submitted, nothing processed: no further request
    EXPECT_EQ(events.count, 1);

    const auto block = ConstantPcm(64, 1000);
    for (int i = 0; i < 5; ++i) stream->SubmitBuffer(block);
    // 208 frames lie between three blocks (192) and four (256), so the count of finished blocks
    // does not hang on an exact boundary.
    Render(3 * 64 + 16);  // three blocks play out, two remain
    // Cleared right before UpdateAll, so that only its own requests are counted.
    events.count = 0;
    fw::StreamingSoundRegistry::UpdateAll();
    EXPECT_EQ(stream->PendingBufferCount(), 2);
    EXPECT_EQ(events.count, 3);

    for (int i = 0; i < 3; ++i) stream->SubmitBuffer(block);
    Render(5 * 64 + 16);  // all five play out
    events.count = 0;
    fw::StreamingSoundRegistry::UpdateAll();
    EXPECT_EQ(stream->PendingBufferCount(), 0);
    // Five blocks were finished this time, yet the requests stop at three.
    EXPECT_EQ(events.count, 3);
}

TEST_F(StreamingSoundInstance, RestartsWhenTheDryQueueGetsABlock) {
    auto stream = std::make_shared<fw::StreamingSoundInstance>(44100, 1);
    stream->SubmitBuffer(ConstantPcm(64, 8192));
    stream->Play();
    Render(256);
    EXPECT_EQ(fw::OpenAlApi::GetSourceState(stream->SourceName()), AL_STOPPED);
    // The source has run out after 64 frames, but the stream still reports Playing. That
    // difference is what lets the next SubmitBuffer start the source again without another Play.
    EXPECT_EQ(stream->State(), fw::SoundState::Playing);
    fw::SoundInstancePool::Update();  // still listed while it plays, even when dry
    EXPECT_TRUE(fw::SoundInstancePool::Contains(*stream));
    stream->SubmitBuffer(ConstantPcm(4096, 8192));
    EXPECT_EQ(fw::OpenAlApi::GetSourceState(stream->SourceName()), AL_PLAYING);
    const Level heard = MeanLevel(Render(1024), 512);
    EXPECT_GT(heard.left, 0.1);

    stream->Pause();
    stream->Resume();
    stream->Stop();
    EXPECT_EQ(stream->PendingBufferCount(), 0);
    // Stop takes a stream off both lists at once and discards its unplayed blocks, whereas an
    // ordinary instance stays listed until the next Update.
    EXPECT_FALSE(fw::SoundInstancePool::Contains(*stream));
    EXPECT_EQ(fw::StreamingSoundRegistry::Count(), 0u);
    EXPECT_TRUE(stream->HasSource());  // held for the whole life of the instance
}

TEST_F(StreamingSoundRegistry, DropsInstancesNobodyHolds) {
    {
        auto stream = std::make_shared<fw::StreamingSoundInstance>(22050, 2);
        stream->SubmitBuffer(ConstantPcm(64, 100, 2));
        stream->Play();
        stream->Play();  // started twice, listed once
        EXPECT_EQ(fw::StreamingSoundRegistry::Count(), 1u);
        // Without this the pool would keep the stream alive beyond the inner scope, and the
        // registry would rightly go on listing it.
        fw::SoundInstancePool::Clear();  // the pool's reference is the last but ours
    }
    fw::StreamingSoundRegistry::UpdateAll();
    // The registry's entry did not keep the object alive, and the update removes it once the
    // object is gone.
    EXPECT_EQ(fw::StreamingSoundRegistry::Count(), 0u);
    EXPECT_EQ(Controller().SourcesInUseCount(), 0u);  // the destroyed instance gave its source back
}
