/*
 * Signs the player in, settles which copy of the three slots counts, and then keeps slots_, the
 * local files and the saved game supplied. The start-up path runs from the authentication handler
 * through the list of saved games to a download, whose result waits in pendingLoad_. Update picks
 * it up, compares it with the local files and, if they differ, polls the player's answer, so the
 * synchronisation cannot get past a download unless Update keeps being called. Paths without a
 * usable saved game end in SettleOnLocalFiles. Tracking consent, the rating prompt and
 * achievements stand apart from this state.
 */
#include "game/services/PlatformServices.h"

#include "game/services/AudioSessionObservers.h"
#include "game/services/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

#include "framework/base/Errors.h"
#include "game/core/ContentNames.h"
#include "game/core/TextTables.h"
#include "game/services/AudioSessionObservers.h"
#include "game/services/SoundManager.h"
#include "platform/gamekit/AccessPoint.h"
#include "platform/gamekit/LocalPlayer.h"
#include "platform/sdk/ConsentSdk.h"
#include "platform/storage/PrivateStore.h"
#include "platform/storekit/StoreReview.h"
#include "platform/tracking/TrackingManager.h"
#include "platform/uikit/SystemVersion.h"

namespace game {

namespace {

constexpr const char* ChoiceSeparator = " (";
constexpr const char* ChoiceClosing = ")";
constexpr const char* ChoiceDateFormat = "%Y-%m-%d %H:%M";

void CheckSlot(std::int32_t slot) {
    if (slot < 1 || slot > PlatformServices::SlotCount) {
        throw fw::IndexOutOfRangeError("slot " + std::to_string(slot) + " is not 1-3");
    }
}

}  // namespace

// The hand-over between a download's completion, which fills it, and Update, which reads it.
// pendingLoad_ is the lasting owner and the completion holds only a weak reference, so the late
// result of a replaced download is dropped.
struct PlatformServices::PendingLoad {
    bool finished = false;
    // None when the load failed.
    std::optional<Bytes> data;
};

PlatformServices& PlatformServices::Instance() {
    static PlatformServices instance;
    return instance;
}

PlatformServices::PlatformServices() = default;

PlatformServices::~PlatformServices() = default;

const char* PlatformServices::SlotFileName(std::int32_t slot) {
    CheckSlot(slot);
    return ContentNames::SlotFileNames[static_cast<std::size_t>(slot - 1)];
}

bool PlatformServices::AccessPointSupported() {
    // The version is asked once and the answer kept; Initialize clears it so that it is asked
    // afresh.
    if (!accessPointSupported_) {
        accessPointSupported_ = platform::SystemVersion::Current().IsAtLeast(14, 0);
    }
    return *accessPointSupported_;
}

void PlatformServices::Initialize(platform::ViewController& viewController) {
    viewController_ = &viewController;
    syncPending_ = true;
    accessPointSupported_.reset();
    if (AccessPointSupported()) {
        platform::AccessPoint& accessPoint = platform::AccessPoint::Shared();
        accessPoint.location = platform::AccessPoint::Location::TopLeading;
        accessPoint.showHighlights = true;
    }
    // Interruptions of the audio session suspend the sound manager's mixer until they end.
    AudioSessionObservers::Register(SoundManager::Instance());
    // Set last, so the view controller and the pending flag are in place whenever the handler
    // runs. The error text is ignored: OnAuthenticate decides by the screen and the sign-in state
    // alone.
    platform::LocalPlayer::Local().SetAuthenticateHandler(
        [this, alive = std::weak_ptr<char>(alive_)](std::shared_ptr<platform::SignInScreen> screen,
                                                    std::optional<std::string>) {
            if (alive.lock()) {
                OnAuthenticate(screen);
            }
        });
}

void PlatformServices::OnAuthenticate(const std::shared_ptr<platform::SignInScreen>& signInScreen) {
    // While a sign-in screen is offered nothing is settled: the synchronisation stays pending
    // until the handler is called again without one.
    if (signInScreen) {
        if (viewController_ != nullptr) {
            signInScreen->PresentOn(*viewController_);
        }
        return;
    }
    if (platform::LocalPlayer::Local().IsAuthenticated()) {
        StartCloudFetch();
    } else {
        SettleOnLocalFiles();
    }
}

void PlatformServices::StartCloudFetch() {
    platform::LocalPlayer& player = platform::LocalPlayer::Local();
    if (!player.IsAuthenticated()) {
        SettleOnLocalFiles();
    }
    player.FetchSavedGames([this, alive = std::weak_ptr<char>(alive_)](
                               std::optional<std::vector<std::shared_ptr<platform::SavedGame>>> games,
                               std::optional<std::string>) {
        if (alive.lock()) {
            OnSavedGamesFetched(games);
        }
    });
}

void PlatformServices::OnSavedGamesFetched(
    const std::optional<std::vector<std::shared_ptr<platform::SavedGame>>>& games) {
    std::shared_ptr<platform::SavedGame> candidate;
    if (games) {
        // Picks the most recently modified saved game; with equal dates the first in the list
        // stays. Null entries are skipped, and a missing list ends like an empty one.
        for (const std::shared_ptr<platform::SavedGame>& game : *games) {
            if (game && (!candidate || candidate->ModificationDate() < game->ModificationDate())) {
                candidate = game;
            }
        }
    }
    if (!candidate) {
        SettleOnLocalFiles();
        return;
    }
    // Held to about 300 years either way, so the conversion to the clock cannot overflow.
    const double seconds = std::clamp(candidate->ModificationDate(), -1e10, 1e10);
    // The date counts seconds from ReferenceDate, so 86400 means one day after it. NaN has no
    // integer value to convert to and is taken as 0.
    cloudDate_ = ReferenceDate + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                     std::isnan(seconds) ? 0.0 : seconds));
    auto pending = std::make_shared<PendingLoad>();
    pendingLoad_ = pending;
    // The completion only stores its result; the slots change later, in Update. A call that brings
    // neither data nor an error leaves data empty and so counts as failed.
    candidate->LoadData([weak = std::weak_ptr<PendingLoad>(pending)](std::optional<Bytes> data,
                                                                     std::optional<std::string> error) {
        if (const std::shared_ptr<PendingLoad> load = weak.lock()) {
            load->finished = true;
            if (!error) {
                load->data = std::move(data);
            }
        }
    });
}

void PlatformServices::Update(bool showAccessPoint) {
    if (AccessPointSupported()) {
        platform::AccessPoint& accessPoint = platform::AccessPoint::Shared();
        if (accessPoint.IsActive() != showAccessPoint) {
            accessPoint.SetActive(showAccessPoint);
        }
    }
    if (pendingLoad_ && pendingLoad_->finished) {
        // Taking the load out first means that each download is applied once, even though applying
        // it may open the dialog or settle at once.
        const std::shared_ptr<PendingLoad> load = std::exchange(pendingLoad_, nullptr);
        if (load->data) {
            ApplyCloudBlob(*load->data);
        } else {
            std::fprintf(stderr, "stonewake: the saved game could not be downloaded; the local files stand\n");
            SettleOnLocalFiles();
        }
    }
    if (conflictAnswer_) {
        TakeConflictAnswer();
    }
}

// Slots of 300 bytes, absent and 2 bytes give 2C 01 and the 300 bytes, 00 00, then 02 00 and the 2
// bytes, 308 in all. An absent slot and an empty one look the same here, and UnpackSlots returns
// both as empty.
std::optional<PlatformServices::Bytes> PlatformServices::PackSlots(const std::array<Slot, SlotCount>& slots) {
    Bytes data;
    for (const Slot& slot : slots) {
        const std::size_t length = slot ? slot->size() : 0;
        if (length >= SlotLengthLimit) {
            return std::nullopt;
        }
        data.push_back(static_cast<std::uint8_t>(length & 0xFF));
        data.push_back(static_cast<std::uint8_t>(length >> 8));
        if (slot) {
            data.insert(data.end(), slot->begin(), slot->end());
        }
    }
    return data;
}

std::optional<std::array<PlatformServices::Slot, PlatformServices::SlotCount>> PlatformServices::UnpackSlots(
    std::span<const std::uint8_t> data) {
    std::array<Slot, SlotCount> slots;
    std::size_t position = 0;
    for (Slot& slot : slots) {
        // position never passes data.size(), so the subtraction cannot wrap; comparing what is
        // left also avoids adding an unchecked length to position.
        if (data.size() - position < 2) {
            return std::nullopt;
        }
        const std::size_t length = static_cast<std::size_t>(data[position]) | (static_cast<std::size_t>(data[position + 1]) << 8);
        position += 2;
        if (data.size() - position < length) {
            return std::nullopt;
        }
        slot = Bytes(data.begin() + static_cast<std::ptrdiff_t>(position),
                     data.begin() + static_cast<std::ptrdiff_t>(position + length));
        position += length;
    }
    // Left-over bytes mean that the lengths do not describe this data, so the whole of it is
    // refused instead of keeping the slots read so far.
    if (position != data.size()) {
        return std::nullopt;
    }
    return slots;
}

void PlatformServices::ApplyCloudBlob(std::span<const std::uint8_t> data) {
    if (data.empty()) {
        // An empty saved game holds no documents: taking it would save defaults over the local files.
        SettleOnLocalFiles();
        return;
    }
    std::optional<std::array<Slot, SlotCount>> unpacked = UnpackSlots(data);
    if (!unpacked) {
        std::fprintf(stderr,
                     "stonewake: the saved game's %zu bytes do not match its length fields; the local files stand\n",
                     data.size());
        SettleOnLocalFiles();
        return;
    }
    // The slots take the download before the player is asked, so GetSlotData already returns the
    // cloud copy while the dialog is open. Choosing the local copy loads the files over it.
    slots_ = std::move(*unpacked);
    bool same = true;
    // Each unpacked slot holds a value, so BytesEqual finds a difference only against an existing
    // file. With no local files at all, the download is accepted without a question.
    for (std::int32_t slot = 1; slot <= SlotCount && same; ++slot) {
        same = BytesEqual(slots_[static_cast<std::size_t>(slot - 1)], LoadLocal(SlotFileName(slot)));
    }
    if (same) {
        syncPending_ = false;
        return;
    }
    // A slot differs only when its local file exists, so there is a newest one.
    ShowConflictDialog(cloudDate_, NewestLocalSlotDate().value_or(ReferenceDate));
}

std::string PlatformServices::ChoiceLabel(const std::string& label, Clock::time_point date) {
    const std::time_t seconds = Clock::to_time_t(date);
    std::tm local{};
    char text[64] = "";
    // If the local time cannot be worked out, text stays empty and the label ends in empty
    // brackets. A four-digit year needs 16 characters, well within the buffer.
    if (localtime_r(&seconds, &local) != nullptr) {
        std::strftime(text, sizeof text, ChoiceDateFormat, &local);
    }
    return label + ChoiceSeparator + text + ChoiceClosing;
}

void PlatformServices::ShowConflictDialog(Clock::time_point cloudDate, Clock::time_point localDate) {
    const TextTables& texts = TextTables::Instance();
    // The order matters: TakeConflictAnswer reads choice 0 as the cloud copy and anything else as
    // the local one.
    const std::array<std::string, 2> buttons = {ChoiceLabel(texts.GetSection7Text(131), cloudDate),
                                                ChoiceLabel(texts.GetSection7Text(132), localDate)};
    conflictAnswer_ = fw::AlertDialog::Show("", texts.GetSection7Text(130), std::span<const std::string>(buttons));
    conflictDates_ = {cloudDate, localDate};
}

void PlatformServices::TakeConflictAnswer() {
    // A wait of zero only polls, so the game keeps running while the dialog is open.
    if (conflictAnswer_->wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    std::future<fw::AlertDialog::Result> answer = std::move(*conflictAnswer_);
    // Cleared before get, which uses the future up: Update must not poll it again, and the retry
    // below can store a new one.
    conflictAnswer_.reset();
    fw::AlertDialog::Result choice;
    try {
        choice = answer.get();
    } catch (const std::exception&) {
        // Another message box was open: ask again on a later step.
        ShowConflictDialog(conflictDates_.first, conflictDates_.second);
        return;
    }
    if (choice == 0) {
        KeepCloudData();
    } else {
        // The second button, or a dialog closed without a choice: nothing on this device is replaced.
        KeepLocalData();
    }
}

// slots_ has held the download since ApplyCloudBlob, so only the pending flag is left to clear.
void PlatformServices::KeepCloudData() { syncPending_ = false; }

void PlatformServices::KeepLocalData() { SettleOnLocalFiles(); }

void PlatformServices::ReloadSlotsFromLocal() {
    for (std::int32_t slot = 1; slot <= SlotCount; ++slot) {
        // A missing file makes the slot absent, which also removes any downloaded bytes it held.
        slots_[static_cast<std::size_t>(slot - 1)] = LoadLocal(SlotFileName(slot));
    }
}

void PlatformServices::SettleOnLocalFiles() {
    // The slots are filled before the flag falls, so whoever waits for IsSyncPending to turn false
    // finds the local data in place.
    ReloadSlotsFromLocal();
    syncPending_ = false;
}

std::optional<PlatformServices::Clock::time_point> PlatformServices::NewestLocalSlotDate() {
    const platform::PrivateStore store = platform::PrivateStore::Default();
    std::optional<Clock::time_point> newest;
    for (std::int32_t slot = 1; slot <= SlotCount; ++slot) {
        if (const auto written = store.LastWriteTime(SlotFileName(slot)); written && (!newest || *written > *newest)) {
            newest = written;
        }
    }
    return newest;
}

bool PlatformServices::BytesEqual(const Slot& a, const Slot& b) { return !a || !b || *a == *b; }

bool PlatformServices::SetSlotData(std::int32_t slot, std::span<const std::uint8_t> data) {
    CheckSlot(slot);
    // Memory comes first because UploadToCloud packs all three slots from slots_, not just this
    // one. When the local write then fails, slots_ keeps the new bytes and the upload is not taken
    // back; only the file stays old.
    slots_[static_cast<std::size_t>(slot - 1)] = Bytes(data.begin(), data.end());
    UploadToCloud();
    try {
        SaveLocal(data, SlotFileName(slot));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stonewake: slot %d was not saved, its old file stays: %s\n", static_cast<int>(slot),
                     error.what());
        return false;
    }
    return true;
}

std::optional<PlatformServices::Bytes> PlatformServices::GetSlotData(std::int32_t slot) const {
    CheckSlot(slot);
    const Slot& bytes = slots_[static_cast<std::size_t>(slot - 1)];
    // A slot that was absent when packed comes back with length 0, so empty has to read as absent
    // here too.
    if (!bytes || bytes->empty()) {
        return std::nullopt;
    }
    return bytes;
}

void PlatformServices::SaveLocal(std::span<const std::uint8_t> data, const char* fileName) {
    platform::PrivateStore::Default().Write(fileName, data);
}

PlatformServices::Slot PlatformServices::LoadLocal(const char* fileName) {
    return platform::PrivateStore::Default().Read(fileName);
}

void PlatformServices::UploadToCloud() {
    // Packing comes before the sign-in check, so an oversized slot is logged even when signed out.
    // One such slot holds back the upload of all three.
    std::optional<Bytes> data = PackSlots(slots_);
    if (!data) {
        std::fprintf(stderr, "stonewake: a saved document has %d bytes or more, more than the saved game holds; "
                             "the saved game keeps its old copy\n",
                     static_cast<int>(SlotLengthLimit));
        return;
    }
    platform::LocalPlayer& player = platform::LocalPlayer::Local();
    if (player.IsAuthenticated()) {
        player.SaveGameData(std::move(*data), ContentNames::SavedGameName, nullptr);
    }
}

void PlatformServices::ForwardedRequest() { platform::StoreReview::RequestReview(); }

void PlatformServices::RequestTrackingAuthorization() {
    // Below 14.5 the player is not asked and consent is passed on as given.
    if (!platform::SystemVersion::Current().IsAtLeast(14, 5)) {
        ApplyTrackingConsent(true);
        return;
    }
    platform::TrackingManager& tracking = platform::TrackingManager::Shared();
    const platform::TrackingManager::Status status = tracking.AuthorizationStatus();
    if (status == platform::TrackingManager::Status::NotDetermined) {
        // The lambda captures nothing and calls a static method, so it needs no alive_ check,
        // whichever thread it runs on and however late it comes.
        tracking.RequestAuthorization(
            [](platform::TrackingManager::Status answer) { OnTrackingAuthorization(static_cast<std::int32_t>(answer)); });
    } else {
        ApplyTrackingConsent(status == platform::TrackingManager::Status::Authorized);
    }
}

// Only 3 counts as consent; restricted, denied and still undetermined all pass false.
void PlatformServices::OnTrackingAuthorization(std::int32_t status) { ApplyTrackingConsent(status == 3); }

void PlatformServices::ApplyTrackingConsent(bool consent) {
    platform::ConsentSdk::Start();
    // Consent and identifier are handed over before Activate, so the SDK is not activated without
    // the answer.
    platform::ConsentSdk::SetTrackingConsent(consent);
    platform::ConsentSdk::SetApplicationId(SdkApplicationId);
    platform::ConsentSdk::Activate(nullptr);
}

void PlatformServices::ReportAchievement(std::int32_t number) {
    // The number is appended without padding: 7 gives the prefix followed by "7". The achievement
    // is reported at 100 percent, with no completion to receive the outcome.
    platform::LocalPlayer::Local().ReportAchievement(std::string(ContentNames::AchievementIdPrefix) +
                                                         std::to_string(number),
                                                     100.0, false, nullptr);
}

}  // namespace game
