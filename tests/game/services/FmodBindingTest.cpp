/*
 * Exercises the layer between the game and the FMOD-style C audio kit: text conversion, the pool
 * of encoders, and the handles that forward calls. The conversion tests need no kit. The binding
 * tests come in two sorts: one replaces single kit entries with functions that record what they
 * are asked and give awkward answers, the other runs a system, a bank and its events through the
 * loaded library. Library path and entries are shared by the process, so a test that changes them
 * has to put them back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/services/FmodBankHandle.h"
#include "game/services/FmodEventDescriptionHandle.h"
#include "game/services/FmodKitApi.h"
#include "game/services/FmodStringMarshal.h"
#include "game/services/FmodStudioSystemHandle.h"
#include "tests/support/game/SoundKitFixture.h"

namespace game {
namespace {

// Copies the bits of a function pointer into a void*, the form in which the symbol lookup hands
// out entries. The language does not guarantee a direct cast between the two kinds of pointer on
// every platform.
template <typename Function>
void* AddressOf(Function* function) {
    void* address = nullptr;
    std::memcpy(&address, &function, sizeof(address));
    return address;
}

TEST(FmodStringEncoder, GrowsItsBuffersInPowersOfTwoOnlyWhenATextNeedsIt) {
    FmodStringMarshal::Lease encoder;
    // No text and empty text differ: the first gives a null pointer, the second a pointer to a
    // single 0 byte.
    EXPECT_EQ(encoder->BytesFromString(std::nullopt), nullptr);
    const char* empty = encoder->BytesFromString("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');

    // A pooled encoder may already have grown in earlier use, so the sizes are checked on new
    // ones.
    FmodStringEncoder fresh;
    const std::string fits(127, 'a');
    EXPECT_STREQ(fresh.BytesFromString(fits), fits.c_str());
    EXPECT_EQ(fresh.EncodedBufferSize(), 128u) << "127 bytes and the 0 fit";
    const std::string grows(128, 'b');
    // 128 bytes and the 0 need 129, so the buffer doubles to 256.
    EXPECT_STREQ(fresh.BytesFromString(grows), grows.c_str());
    EXPECT_EQ(fresh.EncodedBufferSize(), 256u);
    EXPECT_STREQ(fresh.BytesFromString("short"), "short");
    EXPECT_EQ(fresh.EncodedBufferSize(), 256u) << "buffers never shrink";

    FmodStringEncoder decoder;
    // Decoding returns a string of its own, so the temporary source may be gone after the
    // statement. Here 128 bytes fit exactly; the 200 below push both buffers to 256.
    EXPECT_EQ(decoder.StringFromNative(std::string(128, 'c').c_str()), std::string(128, 'c'));
    EXPECT_EQ(decoder.EncodedBufferSize(), 128u);
    EXPECT_EQ(decoder.DecodedBufferSize(), 128u);
    EXPECT_EQ(decoder.StringFromNative(std::string(200, 'd').c_str()), std::string(200, 'd'));
    EXPECT_EQ(decoder.EncodedBufferSize(), 256u);
    EXPECT_EQ(decoder.DecodedBufferSize(), 256u);
    EXPECT_EQ(decoder.StringFromNative(nullptr), "");
    EXPECT_EQ(decoder.StringFromNative(""), "");
}

TEST(FmodStringEncoder, RepairsMalformedUtf8BothWays) {
    FmodStringEncoder encoder;
    // The literals are split because a hex escape takes in every hex digit that follows, and b is
    // one. The lone FF becomes the three-byte replacement character, while the one already in the
    // text stays as it is.
    EXPECT_STREQ(encoder.BytesFromString("a\xFF" "b\xEF\xBF\xBD"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // The worst case (every byte malformed) still fits after growing.
    const std::string bad(100, '\xFF');
    std::string expected;
    for (int i = 0; i < 100; ++i) {
        expected += "\xEF\xBF\xBD";
    }
    EXPECT_EQ(std::string(encoder.BytesFromString(bad)), expected);
    // 100 bad bytes become 300, and the next power of two above that is 512.
    EXPECT_EQ(encoder.EncodedBufferSize(), 512u);
    // C3 A9 is a complete character and stays. The last C3 lacks its second byte and is replaced.
    EXPECT_EQ(encoder.StringFromNative("\xC3\xA9t\xC3"), "\xC3\xA9t\xEF\xBF\xBD");
    EXPECT_EQ(FmodByteString::FromText("x\x80").View(), "x\xEF\xBF\xBD");
}

TEST(FmodStringEncoder, NextPowerOfTwoIsStrictlyGreater) {
    // Strictly greater means that a length of 128 gives 256, which leaves room for the closing 0.
    // Zero and negative numbers give 1, and 1 << 30 is the largest power of two that fits the
    // type.
    const std::pair<std::int32_t, std::int32_t> cases[] = {{-5, 1}, {0, 1}, {1, 2}, {2, 4}, {127, 128}, {128, 256},
                                                           {129, 256}, {(1 << 30) - 1, 1 << 30}};
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(FmodStringEncoder::NextPowerOfTwo(n), expected) << n;
    }
}

TEST(FmodStringMarshal, TwoHoldersGetTwoEncodersAndThePoolKeepsThem) {
    FmodStringEncoder* first = nullptr;
    FmodStringEncoder* second = nullptr;
    {
        FmodStringMarshal::Lease a;
        FmodStringMarshal::Lease b;
        // These raw pointers outlive the leases, which works because the pool keeps its encoders
        // after release.
        first = &*a;
        second = &*b;
        EXPECT_NE(first, second);
        EXPECT_TRUE(a->InUse() && b->InUse());
        a->PinnedFromString("pinned");
        EXPECT_TRUE(a->IsPinned());
    }
    EXPECT_FALSE(first->InUse());
    EXPECT_FALSE(first->IsPinned()) << "release ends the pin";
    const std::size_t count = FmodStringMarshal::EncoderCount();
    // At least two, since other tests may have made the pool larger already.
    EXPECT_GE(count, 2u);
    {
        FmodStringMarshal::Lease a;
        FmodStringMarshal::Lease b;
        // Either order will do: the pool promises to reuse the encoders, not which holder gets
        // which one.
        EXPECT_TRUE((&*a == first || &*a == second) && (&*b == first || &*b == second));
    }
    EXPECT_EQ(FmodStringMarshal::EncoderCount(), count);
}

// Stand-ins for single kit functions, to see what the binding asks and how it copes with answers
// the stand-in kit never gives.
struct KitStubs {
    // The kit calls plain functions without an object, so the settings and records of the stubs
    // have to be static. Tests set or clear them before use.
    static inline std::vector<int> pathSizes;
    static inline std::string path;
    static inline int eventCount = 0;
    // Kept apart from eventCount so that the two kit functions can contradict each other.
    static inline int eventsReported = 0;
    static inline int listCalls = 0;

    // Reports the full size, closing 0 included, even when the buffer is too small. The caller can
    // then repeat the call with a buffer that fits.
    static AudioKitResult GetPath(AudioKitEventDescription*, char* buffer, int size, int* retrieved) {
        pathSizes.push_back(size);
        *retrieved = static_cast<int>(path.size() + 1);
        if (size < static_cast<int>(path.size() + 1)) {
            return AUDIOKIT_ERR_TRUNCATED;
        }
        std::memcpy(buffer, path.c_str(), path.size() + 1);
        return AUDIOKIT_OK;
    }
    static AudioKitResult GetEventCount(AudioKitBank*, int* count) {
        *count = eventCount;
        return AUDIOKIT_OK;
    }
    static AudioKitResult GetEventList(AudioKitBank*, AudioKitEventDescription** array, int capacity, int* count) {
        ++listCalls;
        for (int i = 0; i < capacity; ++i) {
            // Made-up handle values, 0x1000 plus the index, so that a test can tell which slot a
            // handle came from. They point to nothing and must not be followed.
            std::uintptr_t value = 0x1000u + static_cast<std::uintptr_t>(i);
            std::memcpy(&array[i], &value, sizeof(value));
        }
        *count = eventsReported;
        return AUDIOKIT_OK;
    }
};

class FmodBindingStubs : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the reload, because every name without a stub is looked up in this library.
        FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
        FmodKitApi::ReloadEntries([](const char* name) -> void* {
            const std::string function = name;
            if (function == "FMOD_Studio_EventDescription_GetPath") {
                return AddressOf(&KitStubs::GetPath);
            }
            if (function == "FMOD_Studio_Bank_GetEventCount") {
                return AddressOf(&KitStubs::GetEventCount);
            }
            if (function == "FMOD_Studio_Bank_GetEventList") {
                return AddressOf(&KitStubs::GetEventList);
            }
            return FmodKitApi::FindSymbol(name);
        });
        KitStubs::pathSizes.clear();
        KitStubs::listCalls = 0;
    }
    // The entries outlive the fixture object, so they are loaded again without the stub lookup for
    // the tests that follow.
    void TearDown() override { FmodKitApi::ReloadEntries(nullptr); }
};

TEST_F(FmodBindingStubs, APathLongerThan255BytesTakesASecondCallOfTheReportedSize) {
    // Any value other than null will do as a handle, as the stub ignores it.
    const FmodEventDescriptionHandle description{reinterpret_cast<AudioKitEventDescription*>(0x10)};
    std::optional<std::string> path;
    KitStubs::path = "event:/" + std::string(300, 'x');
    EXPECT_EQ(description.GetPath(path), AUDIOKIT_OK);
    EXPECT_EQ(path, KitStubs::path);
    // The path has 7 + 300 characters and a closing 0, so 308. The first call always offers 256.
    EXPECT_EQ(KitStubs::pathSizes, (std::vector<int>{256, 308}));

    KitStubs::pathSizes.clear();
    KitStubs::path = std::string(255, 'y');
    EXPECT_EQ(description.GetPath(path), AUDIOKIT_OK);
    EXPECT_EQ(KitStubs::pathSizes, (std::vector<int>{256})) << "255 bytes and the 0 fit the first buffer";
}

TEST_F(FmodBindingStubs, EventListsAreEmptyWithoutAskingAndCutToTheCount) {
    const FmodBankHandle bank{reinterpret_cast<AudioKitBank*>(0x10)};
    std::optional<std::vector<FmodEventDescriptionHandle>> events;
    KitStubs::eventCount = 0;
    EXPECT_EQ(bank.GetEventList(events), AUDIOKIT_OK);
    ASSERT_TRUE(events.has_value());
    EXPECT_TRUE(events->empty());
    // With a count of 0 the list function is not called at all.
    EXPECT_EQ(KitStubs::listCalls, 0);

    KitStubs::eventCount = 3;
    // The kit claims five after the array was made for three. The result has to stay at three, or
    // it would take in slots that were never filled.
    KitStubs::eventsReported = 5;
    EXPECT_EQ(bank.GetEventList(events), AUDIOKIT_OK);
    ASSERT_TRUE(events.has_value());
    ASSERT_EQ(events->size(), 3u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>((*events)[2].handle), 0x1002u);
}

class FmodBindingKit : public testsupport::SoundKitFixture {};

TEST_F(FmodBindingKit, ForwardsToTheKitAndHandsItsAnswersBack) {
    FmodStudioSystemHandle studio;
    EXPECT_FALSE(studio.IsValid()) << "no handle: no question to the kit";
    ASSERT_EQ(FmodStudioSystemHandle::Create(studio), AUDIOKIT_OK);
    EXPECT_TRUE(studio.IsValid());
    FmodStudioAdvancedSettings settings{};
    settings.encryptionKey = "kept";
    ASSERT_EQ(studio.SetAdvancedSettings(settings, "key text"), AUDIOKIT_OK);
    // The key is passed as a separate text, and the caller's struct keeps its own pointer after
    // the call.
    EXPECT_STREQ(settings.encryptionKey, "kept");
    FmodStudioAdvancedSettings read{};
    ASSERT_EQ(studio.GetAdvancedSettings(read), AUDIOKIT_OK);
    EXPECT_STREQ(read.encryptionKey, "key text");
    ASSERT_EQ(studio.Initialize(8, 0, 0, nullptr), AUDIOKIT_OK);

    FmodBankHandle bank;
    ASSERT_EQ(studio.LoadBankFile(BundlePath() + "/" + ContentNames::BankFiles[1], 0, bank), AUDIOKIT_OK);
    std::optional<std::vector<FmodEventDescriptionHandle>> events;
    ASSERT_EQ(bank.GetEventList(events), AUDIOKIT_OK);
    // This bank holds the events from SplitNumber + 1 up to 757, which gives both the count here
    // and the path of the first one below.
    ASSERT_EQ(events->size(), static_cast<std::size_t>(757 - SplitNumber));
    std::optional<std::string> path;
    ASSERT_EQ(events->front().GetPath(path), AUDIOKIT_OK);
    EXPECT_EQ(path, ContentNames::EventPath(SplitNumber + 1));

    FmodEventDescriptionHandle missing;
    EXPECT_EQ(studio.GetEvent("event:/Nowhere", missing), AUDIOKIT_ERR_EVENT_NOT_FOUND);
    EXPECT_FALSE(missing.HasHandle());
    // After the unload the handles in the list still have their old values, but the kit no longer
    // accepts them.
    ASSERT_EQ(bank.Unload(), AUDIOKIT_OK);
    // Filled beforehand, so that an empty result proves the failed call cleared it. The event list
    // below still holds its old handles for the same purpose.
    path = "stale";
    EXPECT_EQ(events->front().GetPath(path), AUDIOKIT_ERR_INVALID_HANDLE);
    EXPECT_FALSE(path.has_value()) << "no path unless the kit answered 0";
    EXPECT_EQ(bank.GetEventList(events), AUDIOKIT_ERR_INVALID_HANDLE);
    EXPECT_FALSE(events.has_value());
    EXPECT_EQ(studio.Release(), AUDIOKIT_OK);
}

TEST_F(FmodBindingKit, AMissingKitAnswersKitMissingAndNothingIsValid) {
    FmodKitApi::SetLibraryPath(BundlePath() + "/no-such-kit.so");
    FmodStudioSystemHandle studio;
    EXPECT_EQ(FmodStudioSystemHandle::Create(studio), AUDIOKIT_ERR_KIT_MISSING);
    // A handle that is not null is still not valid when there is no kit to ask.
    studio.handle = reinterpret_cast<AudioKitStudioSystem*>(0x10);
    EXPECT_FALSE(studio.IsValid());
    EXPECT_STREQ(AudioKitResultName(AUDIOKIT_ERR_KIT_MISSING), "AUDIOKIT_ERR_KIT_MISSING");
    // Puts the working library back for later tests.
    FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
    // Compares only the part after the last slash. Without a slash rfind gives npos, and adding 1
    // wraps to 0, so the whole text is compared.
    EXPECT_EQ(FmodKitApi::DefaultLibraryPath().substr(FmodKitApi::DefaultLibraryPath().rfind('/') + 1),
              FmodKitApi::LibraryFileName);
}

}  // namespace
}  // namespace game
