#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/host/AlertDialog.h"

namespace platform {
class SavedGame;
class SignInScreen;
class ViewController;
}  // namespace platform

namespace game {

// The game's contact with the platform's services beyond drawing, input and sound: sign-in to the
// game service, the three saved documents (slot 1 the settings, slot 2 the profile, slot 3 the
// input bindings) kept in local files of the private store and mirrored to one saved game of the
// game service, achievement reports, the access point, tracking consent and the rating prompt.
//
// At start-up the saved game is brought from the service; when it differs from the local files the
// player chooses which copy to keep. Until that has settled IsSyncPending is true.
//
// Threads: everything runs on the main thread, the service's completions included (they arrive
// through the main dispatch queue); only the tracking answer arrives on another thread, and it
// touches no field.
class PlatformServices {
public:
    using Bytes = std::vector<std::uint8_t>;
    // A slot: absent (null), or bytes (possibly none).
    using Slot = std::optional<Bytes>;
    using Clock = std::chrono::system_clock;

    static constexpr std::int32_t SlotCount = 3;
    // The saved game stores each slot's length in 16 bits: a slot must be shorter than this.
    static constexpr std::size_t SlotLengthLimit = 65536;
    // The platform's reference date, 2001-01-01 00:00:00 UTC.
    static constexpr Clock::time_point ReferenceDate = Clock::time_point(std::chrono::seconds(978307200));
    // The analytics SDK's application identifier.
    static constexpr const char* SdkApplicationId = "stonewake-linux";

    static PlatformServices& Instance();
    PlatformServices();
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // Keeps the view controller the sign-in screen is presented on, places the access point and
    // starts the sign-in; the synchronisation is pending from here until it settles.
    void Initialize(platform::ViewController& viewController);
    // Every fixed step: the access point's visibility, the finished download, the player's choice.
    void Update(bool showAccessPoint);
    bool IsSyncPending() const noexcept { return syncPending_; }
    // The title-passed flag of the game's flow; nothing here acts on it. Answers true.
    bool SetStartFlag() noexcept {
        startFlag_ = true;
        return true;
    }
    bool GetStartFlag() const noexcept { return startFlag_; }

    // Asks the platform for a rating prompt.
    void ForwardedRequest();
    // Asks for tracking authorisation where the system has it, then passes the consent on.
    void RequestTrackingAuthorization();
    static void ApplyTrackingConsent(bool consent);
    // The platform's answer (0 not determined, 1 restricted, 2 denied, 3 authorised); any thread.
    static void OnTrackingAuthorization(std::int32_t status);

    // Slot n (1-3) takes the bytes, which go to the saved game and to the slot's local file. A
    // failed write is logged and keeps the old file; the game goes on. SetSlotData answers whether
    // the local file was replaced.
    bool SetSlot1Data(std::span<const std::uint8_t> data) { return SetSlotData(1, data); }
    void SetSlot2Data(std::span<const std::uint8_t> data) { SetSlotData(2, data); }
    void SetSlot3Data(std::span<const std::uint8_t> data) { SetSlotData(3, data); }
    // The slot's bytes; none when the slot is absent or empty.
    std::optional<Bytes> GetSlot1Data() const { return GetSlotData(1); }
    std::optional<Bytes> GetSlot2Data() const { return GetSlotData(2); }
    std::optional<Bytes> GetSlot3Data() const { return GetSlotData(3); }
    bool SetSlotData(std::int32_t slot, std::span<const std::uint8_t> data);
    std::optional<Bytes> GetSlotData(std::int32_t slot) const;

    // The local file of slot n (1-3) in the private store.
    static const char* SlotFileName(std::int32_t slot);
    // Replaces the file of the private store whole (temporary file, flush, rename); raises
    // platform::StorageError, after which the old file is unchanged.
    static void SaveLocal(std::span<const std::uint8_t> data, const char* fileName);
    // The file's bytes, or none when it does not exist; raises platform::StorageError when it
    // exists but cannot be read.
    static Slot LoadLocal(const char* fileName);

    // Packs the slots into the saved game and, while signed in, replaces the saved game with it.
    // A slot of SlotLengthLimit bytes or more cannot be packed: nothing is sent (logged).
    void UploadToCloud();
    // The saved game's bytes for the slots: for each, its 16-bit little-endian length and its
    // bytes (length 0 for an absent slot); none when a slot is too long.
    static std::optional<Bytes> PackSlots(const std::array<Slot, SlotCount>& slots);
    // The slots of a saved game's bytes; none when the length fields and the size disagree.
    static std::optional<std::array<Slot, SlotCount>> UnpackSlots(std::span<const std::uint8_t> data);
    // Takes a downloaded saved game: empty or malformed data counts as no saved game (the local
    // files stand); otherwise the slots take the download and, when a slot differs from its local
    // file, the player is asked which copy to keep.
    void ApplyCloudBlob(std::span<const std::uint8_t> data);
    // True when either is absent, or both hold the same bytes.
    static bool BytesEqual(const Slot& a, const Slot& b);

    // Reports the achievement to the game service; failures are ignored.
    void ReportAchievement(std::int32_t number);

    // Modification date of the downloaded saved game; the reference date before any.
    Clock::time_point CloudDate() const noexcept { return cloudDate_; }
    // The text of a choice's button: its label, the date in local time, the closing text.
    static std::string ChoiceLabel(const std::string& label, Clock::time_point date);

private:
    struct PendingLoad;

    void OnAuthenticate(const std::shared_ptr<platform::SignInScreen>& signInScreen);
    void StartCloudFetch();
    void OnSavedGamesFetched(const std::optional<std::vector<std::shared_ptr<platform::SavedGame>>>& games);
    void ShowConflictDialog(Clock::time_point cloudDate, Clock::time_point localDate);
    void TakeConflictAnswer();
    void KeepCloudData();
    void KeepLocalData();
    void ReloadSlotsFromLocal();
    // Reloads the slots from the local files and ends the synchronisation.
    void SettleOnLocalFiles();
    // The last write of the newest existing slot file.
    static std::optional<Clock::time_point> NewestLocalSlotDate();
    bool AccessPointSupported();

    platform::ViewController* viewController_ = nullptr;
    std::shared_ptr<PendingLoad> pendingLoad_;
    std::array<Slot, SlotCount> slots_;
    bool syncPending_ = false;
    bool startFlag_ = false;
    Clock::time_point cloudDate_ = ReferenceDate;
    std::optional<std::future<fw::AlertDialog::Result>> conflictAnswer_;
    // Cloud and local dates of the open choice, to ask again when it could not be shown.
    std::pair<Clock::time_point, Clock::time_point> conflictDates_;
    std::optional<bool> accessPointSupported_;
    // Completions that arrive after this object is gone find it expired and do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace game
