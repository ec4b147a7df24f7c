#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/host/AlertDialog.h"
#include "game/core/ContentNames.h"
#include "game/services/AudioSessionObservers.h"
#include "game/services/PlatformServices.h"
#include "game/services/SaveStorage.h"
#include "platform/avfoundation/AvAudioSession.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/gamekit/AccessPoint.h"
#include "platform/gamekit/LocalPlayer.h"
#include "platform/gamekit/SavedGameStore.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/storekit/StoreReview.h"
#include "platform/tracking/TrackingManager.h"
#include "platform/uikit/AlertView.h"
#include "platform/uikit/ScriptedAlertResponder.h"
#include "platform/uikit/ViewController.h"
#include "tests/support/platform/StandInStore.h"

namespace {

using game::PlatformServices;
using Slot = PlatformServices::Slot;
using Slots = std::array<Slot, PlatformServices::SlotCount>;
using testsupport::BytesOf;

// Null text gives an absent slot, while "" gives a slot that is present with no bytes. The two
// compare as different, and the expected values below depend on it.
Slot S(const char* text) { return text == nullptr ? Slot() : Slot(BytesOf(text)); }

class PlatformServicesTest : public testing::Test {
protected:
    // The responder member is already built when this body runs, so from here on alerts go to it
    // and tests can count, script or tap them.
    PlatformServicesTest() { platform::AlertPresenter::SetCurrent(responder); }
    ~PlatformServicesTest() override {
        // A test may end with its choice still open. The dialog is closed while the responder is
        // still in place, so that it does not carry over into the next test.
        if (fw::AlertDialog::IsOpen()) {
            fw::AlertDialog::Cancel(std::nullopt);
        }
        platform::AlertPresenter::SetCurrent(nullptr);
    }

    // A null text writes no file, as on a device that has not saved that slot yet. Slots are
    // numbered from 1, the array from 0.
    void WriteLocal(const std::array<const char*, 3>& texts) {
        for (std::int32_t slot = 1; slot <= 3; ++slot) {
            if (const char* text = texts[static_cast<std::size_t>(slot - 1)]) {
                store.Store().Write(PlatformServices::SlotFileName(slot), BytesOf(text));
            }
        }
    }
    // The date counts seconds from PlatformServices::ReferenceDate. PackSlots gives none when a
    // slot is over 65535 bytes, and its result is dereferenced unchecked, so slots passed here
    // have to fit.
    void WriteCloud(const Slots& slots, double date = 1000.0, const char* name = game::ContentNames::SavedGameName) {
        platform::SavedGameStore(store.Store()).Save({name, date, *PlatformServices::PackSlots(slots)});
    }
    // Gives none both when no record has the game's name and when its data does not unpack.
    std::optional<Slots> CloudSlots() {
        const auto record = platform::SavedGameStore(store.Store()).Load(game::ContentNames::SavedGameName);
        return record ? PlatformServices::UnpackSlots(record->Data) : std::nullopt;
    }
    // The slots as the documents' load code sees them.
    Slots Loaded() const {
        return {services.GetSlot1Data(), services.GetSlot2Data(), services.GetSlot3Data()};
    }
    // Runs frames (the service's background work, the main queue, the step) until the
    // synchronisation settles or a choice stays open.
    static void Pump(PlatformServices& target, const platform::ScriptedAlertResponder& answers) {
        // The order within a frame matters: background work finishes first, so that what it hands
        // to the main queue is there to be drained before Update looks at it. An open choice ends
        // the loop, as more frames would not answer it. The limit of 50 turns a synchronisation
        // that does not settle into a failed check instead of a hang.
        for (int step = 0; step < 50 && target.IsSyncPending() && !answers.LastOpen(); ++step) {
            platform::LocalPlayer::Local().WaitIdle();
            platform::MainQueue::Shared().Drain();
            target.Update(false);
        }
    }
    void Pump() { Pump(services, *responder); }
    // The check before Pump pins that the synchronisation is pending as soon as Initialize
    // returns, even when the sign-in is about to be refused.
    void Start() {
        services.Initialize(controller);
        EXPECT_TRUE(services.IsSyncPending());
        Pump();
    }

    testsupport::StandInStore store;
    std::shared_ptr<platform::ScriptedAlertResponder> responder = std::make_shared<platform::ScriptedAlertResponder>();
    platform::ViewController controller;
    PlatformServices services;
};

// Starting the services is what puts the sound manager's mixer under the audio session.
TEST_F(PlatformServicesTest, StartingRegistersTheAudioSessionObservers) {
    // Registration is shared by the whole process and may be left over from an earlier test.
    // Clearing it first means that only Start can account for the check below.
    game::AudioSessionObservers::Unregister();
    Start();
    EXPECT_TRUE(game::AudioSessionObservers::IsRegistered());
    // With no kit system yet, an interruption and its end leave the mixer alone.
    platform::AvAudioSession::SharedInstance().PostInterruption(platform::AvAudioSession::InterruptionType::Began);
    platform::AvAudioSession::SharedInstance().PostInterruption(platform::AvAudioSession::InterruptionType::Ended);
    game::AudioSessionObservers::Unregister();
}

TEST_F(PlatformServicesTest, NotSignedInTheLocalFilesStandAndNothingGoesToTheCloud) {
    // Covers a refusal given outright and one given on the sign-in screen. The second pass uses
    // the same store and services, so it writes the files again to replace the profile saved
    // offline by the first.
    for (const char* settings : {"gamekit.sign-in = refused\n",
                                 "gamekit.sign-in = screen\ngamekit.sign-in-screen = refused\n"}) {
        store.WriteSettings(settings);
        WriteLocal({"settings", "profile", "bindings"});
        WriteCloud({S("cloud settings"), S("cloud profile"), S("cloud bindings")});
        Start();
        EXPECT_FALSE(services.IsSyncPending()) << settings;
        EXPECT_EQ(Loaded(), (Slots{S("settings"), S("profile"), S("bindings")})) << settings;

        // Waiting for idle gives a mistaken upload time to finish; without it, an unchanged cloud
        // copy would prove little.
        services.SetSlot2Data(BytesOf("saved offline"));
        platform::LocalPlayer::Local().WaitIdle();
        EXPECT_EQ(store.Store().Read(PlatformServices::SlotFileName(2)), BytesOf("saved offline"));
        EXPECT_EQ(CloudSlots(), (Slots{S("cloud settings"), S("cloud profile"), S("cloud bindings")}));
    }
}

TEST_F(PlatformServicesTest, SignedInWithoutSavedGameTheLocalFilesStand) {
    WriteLocal({"settings", nullptr, "bindings"});
    Start();
    EXPECT_FALSE(services.IsSyncPending());
    // The slot without a file reads as none and is not filled in with empty data.
    EXPECT_EQ(Loaded(), (Slots{S("settings"), std::nullopt, S("bindings")}));
}

TEST_F(PlatformServicesTest, TheSignInScreenIsPresentedAndItsAnswerCarriesOn) {
    // No refusal is set for the screen, so the sign-in goes through and the cloud slots arrive.
    // There are no local files to differ from them, so no choice appears.
    store.WriteSettings("gamekit.sign-in = screen\n");
    WriteCloud({S("s"), S("p"), S("b")});
    Start();
    EXPECT_FALSE(services.IsSyncPending());
    EXPECT_EQ(Loaded(), (Slots{S("s"), S("p"), S("b")}));
}

TEST_F(PlatformServicesTest, TheChoiceShowsOnlyWhenADownloadedSlotDiffersFromItsLocalFile) {
    struct Case {
        const char* what;
        std::array<const char*, 3> local;
        std::array<const char*, 3> cloud;
        bool asks;
    };
    // A missing local file does not count as a difference, so a new device takes the cloud copy
    // without asking. A downloaded slot that is empty does differ from a local file with content,
    // and a difference in one slot, whichever it is, is enough to ask.
    const Case cases[] = {
        {"new device", {nullptr, nullptr, nullptr}, {"s", "p", "b"}, false},
        {"identical", {"s", "p", "b"}, {"s", "p", "b"}, false},
        {"a local file missing", {"s", nullptr, "b"}, {"s", "p", "b"}, false},
        {"profile differs", {"s", "p", "b"}, {"s", "P", "b"}, true},
        {"only the settings differ", {"S", "p", "b"}, {"s", "p", "b"}, true},
        {"only the bindings differ", {"s", "p", "B"}, {"s", "p", "b"}, true},
        {"downloaded profile empty", {"s", "p", "b"}, {"s", "", "b"}, true},
    };
    for (const Case& c : cases) {
        // Each case gets a store of its own; otherwise the case with a missing profile would find
        // the file written by the case before it.
        testsupport::StandInStore own;
        // A new responder starts its count at 0, so PresentedCount covers this case alone.
        auto answers = std::make_shared<platform::ScriptedAlertResponder>();
        platform::AlertPresenter::SetCurrent(answers);
        WriteLocal(c.local);
        WriteCloud({S(c.cloud[0]), S(c.cloud[1]), S(c.cloud[2])});
        PlatformServices fresh;
        fresh.Initialize(controller);
        Pump(fresh, *answers);
        EXPECT_EQ(answers->PresentedCount(), c.asks ? 1 : 0) << c.what;
        EXPECT_EQ(fresh.IsSyncPending(), c.asks) << c.what;
        // Where the choice is still open, no copy has won yet, so slot 2 is checked only in the
        // settled cases.
        if (!c.asks) {
            EXPECT_EQ(fresh.GetSlot2Data(), S(c.cloud[1])) << c.what;
        }
        // The cases that ask leave their dialog open. It is closed here, while this case's service
        // and responder still exist.
        if (fw::AlertDialog::IsOpen()) {
            fw::AlertDialog::Cancel(std::nullopt);
        }
    }
    platform::AlertPresenter::SetCurrent(responder);
}

TEST_F(PlatformServicesTest, ThePlayersChoiceKeepsTheCloudOrTheLocalCopy) {
    for (const std::int32_t button : {0, 1}) {
        testsupport::StandInStore own;
        auto answers = std::make_shared<platform::ScriptedAlertResponder>();
        // With the answer scripted the alert does not stay open, so Pump runs on to the settled
        // state instead of stopping at the choice.
        answers->Script({button, std::nullopt});
        platform::AlertPresenter::SetCurrent(answers);
        WriteLocal({"settings", "profile", "bindings"});
        WriteCloud({S("cloud settings"), S("cloud profile"), S("cloud bindings")});
        PlatformServices fresh;
        fresh.Initialize(controller);
        Pump(fresh, *answers);
        EXPECT_FALSE(fresh.IsSyncPending());
        // Button 0 takes the cloud copy and button 1 the local one, in both cases for all three
        // slots together.
        const Slots expected = button == 0 ? Slots{S("cloud settings"), S("cloud profile"), S("cloud bindings")}
                                           : Slots{S("settings"), S("profile"), S("bindings")};
        EXPECT_EQ((Slots{fresh.GetSlot1Data(), fresh.GetSlot2Data(), fresh.GetSlot3Data()}), expected) << button;
    }
    platform::AlertPresenter::SetCurrent(responder);
}

TEST_F(PlatformServicesTest, TheChoiceDatesTheLocalCopyByItsNewestSlotFile) {
    WriteLocal({"settings", "profile", "bindings"});
    // The newest time belongs to slot 2, two hours after slot 1 and one hour after slot 3, so
    // taking simply the first or the last file would give the wrong date.
    const std::array<std::int64_t, 3> written = {1700000000, 1700007200, 1700003600};
    for (std::int32_t slot = 1; slot <= 3; ++slot) {
        // utimensat takes the access time and then the modification time; both are set alike. This
        // has to come after WriteLocal, since writing a file sets its times anew.
        const timespec times[2] = {{written[static_cast<std::size_t>(slot - 1)], 0},
                                   {written[static_cast<std::size_t>(slot - 1)], 0}};
        const std::string path = store.Store().PathOf(PlatformServices::SlotFileName(slot)).string();
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    WriteCloud({S("settings"), S("other profile"), S("bindings")}, 5000.0);
    Start();
    const std::shared_ptr<platform::AlertView> alert = responder->LastOpen();
    ASSERT_TRUE(alert);
    // The two dates have different origins: the saved game's 5000 counts from ReferenceDate, the
    // file's 1700007200 from the clock's own epoch.
    const auto cloudDate = PlatformServices::ReferenceDate + std::chrono::seconds(5000);
    EXPECT_EQ(services.CloudDate(), cloudDate);
    const PlatformServices::Clock::time_point newestLocal{std::chrono::seconds(1700007200)};
    // The cloud copy's button comes first and the local one's second, which is why Tap(1) below
    // keeps the local profile.
    EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{PlatformServices::ChoiceLabel("???", cloudDate),
                                                               PlatformServices::ChoiceLabel("???", newestLocal)}));
    EXPECT_TRUE(services.IsSyncPending()) << "the game waits for the choice";
    responder->Tap(1);
    // One Update after the tap is enough to settle the synchronisation.
    services.Update(false);
    EXPECT_FALSE(services.IsSyncPending());
    EXPECT_EQ(services.GetSlot2Data(), S("profile"));
}

TEST_F(PlatformServicesTest, TheNewestSavedGameIsDownloadedAndTheFirstListedOnATie) {
    struct Case {
        double first;
        double second;
        const char* expected;
    };
    // The slots carry their record's letter, so slot 2 tells which record was downloaded: 900
    // beats 500 in either position, and at 700 each the first one listed wins.
    for (const Case& c : {Case{500.0, 900.0, "B"}, Case{900.0, 500.0, "A"}, Case{700.0, 700.0, "A"}}) {
        testsupport::StandInStore own;
        // Neither record has the game's usual saved game name, so the pick has to go by date.
        WriteCloud({S("A"), S("A"), S("A")}, c.first, "A");
        WriteCloud({S("B"), S("B"), S("B")}, c.second, "B");
        PlatformServices fresh;
        fresh.Initialize(controller);
        Pump(fresh, *responder);
        EXPECT_EQ(fresh.GetSlot2Data(), S(c.expected)) << c.first << " " << c.second;
        const double newest = std::max(c.first, c.second);
        EXPECT_EQ(fresh.CloudDate(), PlatformServices::ReferenceDate + std::chrono::seconds(static_cast<int>(newest)));
    }
}

TEST_F(PlatformServicesTest, AFailedDownloadLeavesTheLocalFiles) {
    WriteLocal({"settings", "profile", "bindings"});
    WriteCloud({S("x"), S("y"), S("z")});
    // The file ends inside its data: it lists, but cannot be loaded.
    const std::string name = platform::SavedGameStore::FileNameOf(game::ContentNames::SavedGameName);
    std::vector<std::uint8_t> bytes = *store.Store().Read(name);
    bytes.pop_back();
    store.Store().Write(name, bytes);
    Start();
    EXPECT_FALSE(services.IsSyncPending());
    // All three cloud slots differ from the local files, yet no choice appears, because the failed
    // download left nothing to compare.
    EXPECT_EQ(responder->PresentedCount(), 0);
    EXPECT_EQ(Loaded(), (Slots{S("settings"), S("profile"), S("bindings")}));
}

TEST_F(PlatformServicesTest, EmptyOrMalformedSavedGameDataCountsAsNoSavedGame) {
    WriteLocal({"settings", "profile", "bindings"});
    // Each slot is a 16-bit length, low byte first, followed by that many bytes, and three slots
    // have to use up the data exactly. In the third entry slot 1 is empty and slot 2 claims 5
    // bytes with 2 left; in the last, slot 1 claims 65535 with 3 left.
    const std::vector<std::vector<std::uint8_t>> broken = {
        {},                                    // empty: would otherwise put defaults over every document
        {1, 0},                                // ends inside slot 1
        {0, 0, 5, 0, 'a', 'b'},                // slot 2 runs past the end
        {0, 0, 0, 0},                          // no third length
        {0, 0, 0, 0, 0, 0, 9},                 // a byte after the last slot
        {0xFF, 0xFF, 1, 2, 3},                 // a huge first length
    };
    for (const std::vector<std::uint8_t>& data : broken) {
        PlatformServices fresh;
        // The data goes straight to a service that was not initialised, so sign-in and download
        // play no part in the result.
        fresh.ApplyCloudBlob(data);
        EXPECT_FALSE(fresh.IsSyncPending());
        EXPECT_EQ((Slots{fresh.GetSlot1Data(), fresh.GetSlot2Data(), fresh.GetSlot3Data()}),
                  (Slots{S("settings"), S("profile"), S("bindings")}))
            << data.size();
    }
    EXPECT_EQ(responder->PresentedCount(), 0);
}

TEST_F(PlatformServicesTest, SlotsPackWithTheirLengthsAndAbsentSlotsComeBackEmpty) {
    const std::optional<PlatformServices::Bytes> packed = PlatformServices::PackSlots({S("ab"), std::nullopt, S("")});
    // Slot 1 packs as the length bytes 2, 0 and two letters. The absent and the empty slot both
    // pack as 0, 0, so unpacking cannot tell them apart and gives empty for both.
    EXPECT_EQ(packed, (PlatformServices::Bytes{2, 0, 'a', 'b', 0, 0, 0, 0}));
    EXPECT_EQ(PlatformServices::UnpackSlots(*packed), (Slots{S("ab"), S(""), S("")}));
    // 65536 is one more than a 16-bit length can hold; the whole packing is refused, with no slot
    // cut short.
    EXPECT_EQ(PlatformServices::PackSlots({Slot(PlatformServices::Bytes(65536)), std::nullopt, std::nullopt}),
              std::nullopt);
    // An absent first side counts as equal to data, in line with a missing local file raising no
    // choice. A side that is present but empty does not.
    EXPECT_TRUE(PlatformServices::BytesEqual(std::nullopt, S("x")));
    EXPECT_FALSE(PlatformServices::BytesEqual(S(""), S("x")));
}

TEST_F(PlatformServicesTest, SlotWritesGoToTheLocalFileAndTheSavedGame) {
    Start();
    services.SetSlot2Data(BytesOf("profile"));
    platform::LocalPlayer::Local().WaitIdle();
    EXPECT_EQ(store.Store().Read(PlatformServices::SlotFileName(2)), BytesOf("profile"));
    // The slots that were not written have no local file, and in the saved game they come back as
    // empty.
    EXPECT_EQ(CloudSlots(), (Slots{S(""), S("profile"), S("")}));

    services.SetSlot2Data({});
    EXPECT_EQ(services.GetSlot2Data(), std::nullopt) << "an empty slot answers none";

    // The largest slot whose length still fits in 16 bits.
    const PlatformServices::Bytes largest(65535, 7);
    services.SetSlot1Data(largest);
    platform::LocalPlayer::Local().WaitIdle();
    EXPECT_EQ(CloudSlots(), (Slots{Slot(largest), S(""), S("")}));

    // One byte more no longer fits its 16-bit length: the saved game keeps its copy, the file
    // gets the whole document.
    const PlatformServices::Bytes tooLarge(65536, 8);
    services.SetSlot1Data(tooLarge);
    platform::LocalPlayer::Local().WaitIdle();
    EXPECT_EQ(store.Store().Read(PlatformServices::SlotFileName(1)), tooLarge);
    EXPECT_EQ(CloudSlots(), (Slots{Slot(largest), S(""), S("")}));
    EXPECT_EQ(services.GetSlot1Data(), tooLarge);
}

// A child process whose files may grow to 4 KiB: the slot write that passes it fails (SIGXFSZ
// ignored) or kills the process (SIGXFSZ's default action).
[[noreturn]] void SaveLargeSlot(PlatformServices& services, bool survive) {
    // The variant killed by the signal would otherwise be able to leave a core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (survive) {
        signal(SIGXFSZ, SIG_IGN);
    }
    // The 20000 bytes pass the limit of 4096, so the write breaks off partway. The hard limit is
    // lowered too, and an ordinary process cannot raise it again, so this belongs in a child
    // process and not in the test program itself.
    const rlimit small{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &small);
    services.SetSlot2Data(PlatformServices::Bytes(20000, 1));
    // Reached only if the process survives the write. The exit code carries the answer, since the
    // parent does not see the child's memory.
    const bool kept = PlatformServices::LoadLocal(PlatformServices::SlotFileName(2)) == BytesOf("old profile");
    // Ends the child without running destructors or exit handlers, so it does not carry out the
    // fixture's clean-up a second time.
    std::_Exit(kept ? 0 : 1);
}

TEST_F(PlatformServicesTest, ASlotWriteThatFailsOrIsKilledLeavesTheOldFileWhole) {
    // The fast style forks the running test, so the child goes on with the services already
    // started here.
    GTEST_FLAG_SET(death_test_style, "fast");
    // With the sign-in refused, the save concerns the local file alone. A forked child has only
    // the thread that called fork, so it could not count on background workers for an upload.
    store.WriteSettings("gamekit.sign-in = refused\n");
    WriteLocal({nullptr, "old profile", nullptr});
    Start();
    EXPECT_EXIT(SaveLargeSlot(services, true), testing::ExitedWithCode(0), "slot 2 was not saved, its old file stays");
    EXPECT_EXIT(SaveLargeSlot(services, false), testing::KilledBySignal(SIGXFSZ), "");
    // The children worked on the same file on disk, so one left half written by either of them
    // would show up here.
    EXPECT_EQ(PlatformServices::LoadLocal(PlatformServices::SlotFileName(2)), BytesOf("old profile"));
}

TEST_F(PlatformServicesTest, TrackingConsentFollowsTheStatusAndTheSystemVersion) {
    struct Case {
        const char* settings;
        bool consent;
        std::int32_t prompts;
    };
    // A prompt appears only in the first two cases, and consent then follows the answer. With no
    // setting at all there is neither prompt nor consent. Under system version 14.4 both listed
    // statuses, denied included, end in consent without a prompt.
    const Case cases[] = {
        {"tracking.status = not-determined\ntracking.answer = authorized\n", true, 1},
        {"tracking.status = 0\n", false, 1},
        {"tracking.status = restricted\n", false, 0},
        {"tracking.status = 2\n", false, 0},
        {"", false, 0},
        {"tracking.status = authorized\n", true, 0},
        {"tracking.status = 3\n", true, 0},
        {"system.version = 14.4\ntracking.status = denied\n", true, 0},
        {"system.version = 14.4\ntracking.status = not-determined\n", true, 0},
    };
    for (const Case& c : cases) {
        testsupport::StandInStore own;
        own.WriteSettings(c.settings);
        services.RequestTrackingAuthorization();
        // The answer may arrive in the background, so the list of calls is complete only after
        // this wait.
        platform::TrackingManager::Shared().WaitIdle();
        // The order is part of the check: the consent is passed on after Start but before
        // Activate. The list holds one run's calls because each case has a store of its own.
        EXPECT_EQ(platform::ConsentSdk::Calls(),
                  (std::vector<std::string>{"Start", c.consent ? "SetTrackingConsent(true)" : "SetTrackingConsent(false)",
                                            std::string("SetApplicationId(") + PlatformServices::SdkApplicationId + ")",
                                            "Activate(null)"}))
            << c.settings;
        EXPECT_EQ(platform::TrackingManager::Shared().PromptsShown(), c.prompts) << c.settings;
    }
}

TEST_F(PlatformServicesTest, TheRatingPromptIsAskedForOncePerRequest) {
    services.ForwardedRequest();
    EXPECT_EQ(platform::StoreReview::RequestCount(), 1);
}

TEST_F(PlatformServicesTest, TheAccessPointIsTouchedOnlyWhenItsVisibilityChanges) {
    Start();
    platform::AccessPoint& accessPoint = platform::AccessPoint::Shared();
    EXPECT_TRUE(accessPoint.showHighlights);
    EXPECT_EQ(accessPoint.location, platform::AccessPoint::Location::TopLeading);
    // Five updates contain two changes, hidden to shown and shown to hidden, so two writes are
    // expected; writing on each frame would give five.
    for (const bool show : {true, true, true, false, false}) {
        services.Update(show);
    }
    EXPECT_EQ(accessPoint.ActiveWrites(), 2);
    EXPECT_FALSE(accessPoint.IsActive());

    // The new store also brings an untouched access point. Under system version 13.7 neither
    // Initialize nor Update(true) changes it, so the highlights stay off and no write is counted.
    testsupport::StandInStore old;
    old.WriteSettings("system.version = 13.7\n");
    PlatformServices fresh;
    fresh.Initialize(controller);
    fresh.Update(true);
    EXPECT_FALSE(platform::AccessPoint::Shared().showHighlights);
    EXPECT_EQ(platform::AccessPoint::Shared().ActiveWrites(), 0);
}

TEST_F(PlatformServicesTest, AchievementsAreReportedWhileSignedIn) {
    Start();
    services.ReportAchievement(7);
    services.ReportAchievement(41);
    platform::LocalPlayer::Local().WaitIdle();
    // Reports are kept one to a line in the order of the calls. Each id is the prefix followed by
    // the number, reported at 100 percent without a banner.
    EXPECT_EQ(store.Store().Read(platform::LocalPlayer::ReportsFile),
              BytesOf(std::string(game::ContentNames::AchievementIdPrefix) + "7 percent=100.0 banner=0\n" +
                      game::ContentNames::AchievementIdPrefix + "41 percent=100.0 banner=0\n"));
}

TEST_F(PlatformServicesTest, TheSettingsFileIsSlotOne) {
    // The services are not started here: the settings file can be written and read before
    // Initialize, and it is the same file that slot 1 uses.
    game::SaveStorage::WriteSettingsFile(BytesOf("volume=5"));
    EXPECT_EQ(game::SaveStorage::ReadSettingsFile(), BytesOf("volume=5"));
    EXPECT_EQ(store.Store().Read(PlatformServices::SlotFileName(1)), BytesOf("volume=5"));
}

}  // namespace
