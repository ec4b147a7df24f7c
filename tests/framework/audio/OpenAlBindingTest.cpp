/*
 * Checks the OpenAL binding layer against the loaded library. Entries are looked up by name, and a
 * missing one fails only at its call; errors from the library stay in its error slot until the
 * caller reads them or AlErrorCheck turns them into exceptions. Further tests cover the optional
 * extensions, the stereo formats and the suspending of the context. The entry table, the effects
 * device and the current context are shared, so tests that change them put them back.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "framework/audio/AlErrorCheck.h"
#include "framework/audio/AlFormatInfo.h"
#include "framework/audio/OpenAlApi.h"
#include "framework/audio/OpenAlContextApi.h"
#include "framework/audio/OpenAlEfxBinding.h"
#include "framework/audio/OpenAlHeaders.h"
#include "framework/audio/OpenAlXRamBinding.h"
#include "tests/framework/audio/LoopbackAudio.h"


TEST_F(OpenAlApi, MissingEntryFailsOnlyWhenCalled) {
    void* library = fw::OpenAlApi::LibraryHandle();
    ASSERT_NE(library, nullptr);
    // The resolver hides one name and passes the rest on to the real library, which imitates an
    // installation that lacks that single function.
    fw::OpenAlApi::ReloadEntries([library](const char* name) -> void* {
        return std::strcmp(name, "alSourcePlay") == 0 ? nullptr : dlsym(library, name);
    });
    EXPECT_FALSE(fw::OpenAlApi::HasEntry("alSourcePlay"));
    EXPECT_TRUE(fw::OpenAlApi::HasEntry("alSourcePause"));
    const std::int32_t buffer = fw::OpenAlApi::GenBuffer();  // the other entries still work
    EXPECT_TRUE(fw::OpenAlApi::IsBuffer(buffer));
    fw::OpenAlApi::DeleteBuffers(1, &buffer);
    EXPECT_THROW(fw::OpenAlApi::SourcePlay(1), fw::NotSupportedError);
    // A null resolver brings back the normal lookup. The table is static, so later tests would
    // otherwise run without alSourcePlay.
    fw::OpenAlApi::ReloadEntries(nullptr);
    EXPECT_TRUE(fw::OpenAlApi::HasEntry("alSourcePlay"));
}

TEST_F(OpenAlApi, BindingLeavesErrorCodesToTheCaller) {
    // OpenAL keeps an error until it is read, so a leftover is dropped here before the codes below
    // are checked.
    fw::OpenAlApi::GetError();
    // No source with this name was generated. The query answers 0 and leaves the error for the
    // caller instead of throwing.
    EXPECT_EQ(fw::OpenAlApi::GetSourceState(987654), 0);
    EXPECT_EQ(fw::OpenAlApi::GetError(), AL_INVALID_NAME);
    EXPECT_EQ(fw::OpenAlApi::GetErrorText(AL_INVALID_NAME), "AL_INVALID_NAME");
    EXPECT_THROW(fw::OpenAlApi::UnqueueBuffers(1, 0), fw::ArgumentOutOfRangeError);
    EXPECT_THROW(fw::OpenAlApi::QueueBuffers(1, {}), fw::ArgumentError);
    EXPECT_THROW(fw::OpenAlApi::DeleteBuffers(std::vector<std::int32_t>{}), fw::ArgumentError);
    EXPECT_THROW(fw::OpenAlApi::GenBuffers(0), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(fw::OpenAlApi::GetError(), 0);  // none of the rejected calls reached the library

    fw::OpenAlApi::SourceInt(987654, AL_BUFFER, 0);
    EXPECT_THROW(fw::AlErrorCheck::Check("detaching"), fw::InvalidOperationError);
    // The failed check above consumed the error by reading it, so the next one passes.
    EXPECT_NO_THROW(fw::AlErrorCheck::Check("nothing failed"));
    EXPECT_NO_THROW(fw::AlcErrorCheck::Check("nothing failed"));
    const auto vendor = fw::OpenAlApi::QueryString(AL_VENDOR);
    ASSERT_TRUE(vendor.has_value());
    EXPECT_FALSE(vendor->empty());
}

TEST_F(OpenAlEfxBinding, EffectsAreProbedOnTheDevice) {
    EXPECT_TRUE(fw::AudioController::Efx().IsInitialized());
    void* saved = fw::OpenAlEfxBinding::Device;
    fw::OpenAlEfxBinding::Device = nullptr;  // the null device names no effects extension
    fw::OpenAlEfxBinding without;
    // The constructor probes whatever Device holds at that moment, so the shared value can be
    // restored at once. The object keeps its own result and still reports no effects below.
    fw::OpenAlEfxBinding::Device = saved;
    EXPECT_FALSE(without.IsInitialized());
    EXPECT_THROW(without.GenFilter(), fw::NotSupportedError);

    fw::OpenAlEfxBinding with;
    ASSERT_TRUE(with.IsInitialized());
    const std::int32_t filter = with.GenFilter();
    EXPECT_NE(filter, 0);
    with.SetFilterInt(filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
    with.DeleteFilter(filter);
    EXPECT_EQ(fw::OpenAlApi::GetError(), 0);
}

TEST_F(OpenAlXRamBinding, BufferStorageExtensionIsOptional) {
    fw::OpenAlXRamBinding xram;
    // Whether the extension exists depends on the installed OpenAL. Where it does, the test
    // asserts nothing; where it does not, calls must throw.
    if (!xram.IsInitialized()) {
        const std::int32_t buffer = 1;
        EXPECT_THROW(xram.SetBufferMode(1, buffer, 0), fw::NotSupportedError);
    }
}

TEST(AlFormatInfo, StereoFormats) {
    for (const std::int32_t format : {0x1102, 0x1103, 0x10011, 0x1301, 0x1303}) {
        EXPECT_TRUE(fw::AlFormatInfo::IsStereo(format)) << format;
    }
    // The lowest bit does not separate the lists: 0x1102 is even but stereo, 0x1101 is odd but
    // not. The value 0 must answer false as well.
    for (const std::int32_t format : {0x1100, 0x1101, 0x10010, 0x1300, 0x1302, 0}) {
        EXPECT_FALSE(fw::AlFormatInfo::IsStereo(format)) << format;
    }
}

TEST_F(AudioController, InterruptionSuspendsAndRestoresTheContext) {
    // Kind 1 suspends the context and kind 0 restores it. GenBuffer shows which holds, since it
    // returns 0 while no context is current.
    Controller().HandleInterruption(1);
    EXPECT_EQ(fw::OpenAlApi::GenBuffer(), 0);  // no context is current: nothing is generated
    Controller().HandleInterruption(7);   // unknown kinds change nothing
    EXPECT_EQ(fw::OpenAlApi::GenBuffer(), 0);
    Controller().HandleInterruption(0);
    const std::int32_t buffer = fw::OpenAlApi::GenBuffer();
    EXPECT_NE(buffer, 0);
    fw::OpenAlApi::DeleteBuffers(1, &buffer);
    // Empties the error slot so that nothing left by the calls above reaches a later check.
    fw::OpenAlApi::GetError();
}
