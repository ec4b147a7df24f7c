/*
 * Sets up a room object, restores its saved values and brings it into view. Setup is the common
 * path of both constructors and clears what earlier use left; RestoreSaved lays stored values over
 * that; Activate puts an object on display and DropAt throws one onto the floor. The last two
 * share a pattern: a positive delay only stores the countdown and a hidden state, while no delay
 * shows the arrival, sets the visible state and plays the sound.
 */
#include "game/world/InteractiveObject.h"

#include <numbers>
#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "game/floors/Room.h"
#include "game/services/ConstantTables.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SoundManager.h"

namespace game {
namespace {

// y grows downward: gravity is positive, and the upward launch in DropAt starts from (0, -1).
constexpr float Gravity = 500.0f;
constexpr float LaunchSpeed = 100.0f;
// Half the launch cone around straight up.
constexpr float LaunchHalfCone = 3.0f * std::numbers::pi_v<float> / 8.0f;
constexpr float DropContactCooldown = 1.0f;
constexpr float DisplayContactCooldown = 0.25f;
// The object's half size and the room's inner walls: a dropped object lands wholly inside them.
constexpr float HalfSize = 13.0f;
constexpr float WallLeft = 16.0f;
constexpr float WallRight = 320.0f;
constexpr float WallTop = 16.0f;
constexpr float WallBottom = 224.0f;
constexpr std::int32_t ArrivalSound = 147;
constexpr std::int32_t AltArrivalSound = 156;
constexpr std::int32_t ObjectsRoomKind = 5;
// The progress entry that, once completed, also unlocks the first objects room.
constexpr std::size_t ObjectsRoomProgressEntry = 6;
constexpr std::int32_t ProgressCompleted = 2;

InteractiveObject::SoundPlayer& CurrentSoundPlayer() {
    static InteractiveObject::SoundPlayer player;
    return player;
}

// Keeps a centre coordinate far enough from both walls for the whole object to fit: x 5 becomes 16
// + 13 = 29, and x 400 becomes 320 - 13 = 307.
float ClampIntoRoom(float value, float low, float high) noexcept {
    if (value - HalfSize < low) {
        return low + HalfSize;
    }
    if (value + HalfSize > high) {
        return high - HalfSize;
    }
    return value;
}

bool IsSubKindUnlocked(std::int32_t subKind) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    switch (subKind) {
    case 0:
        // The size test comes first, so a list too short for the entry is not indexed and counts
        // as not completed.
        return profile.ObjectRoomsFlag() ||
               (profile.DiscoveryTemplates.size() > ObjectsRoomProgressEntry &&
                profile.DiscoveryTemplates[ObjectsRoomProgressEntry] == ProgressCompleted);
    case 1:
        return profile.ObjectRoomsFlagB();
    case 2:
        return profile.ObjectRoomsFlagC();
    default:
        // Sub-kinds without a rule above are open to every profile.
        return true;
    }
}

}  // namespace

void InteractiveObject::PlaySound(std::int32_t sound) {
    if (const InteractiveObject::SoundPlayer& player = CurrentSoundPlayer()) {
        player(sound);
    } else {
        SoundManager::Instance().Play(sound);
    }
}

void InteractiveObject::SetSoundPlayer(SoundPlayer player) {
    CurrentSoundPlayer() = std::move(player);
}

InteractiveObject::InteractiveObject(std::int32_t newKind, std::int32_t newState, std::int32_t newPriceMode,
                                     bool newAltArrivalSound, float x, float y) {
    Setup(newKind, newState, newPriceMode, newAltArrivalSound, x, y);
}

InteractiveObject::InteractiveObject(EquipmentKind equipment, std::int32_t newState, std::int32_t newPriceMode,
                                     bool newAltArrivalSound, float x, float y) {
    // Equipment index 3 becomes kind 55, so both constructors store the same numbering.
    Setup(equipment.index + FirstEquipmentKind, newState, newPriceMode, newAltArrivalSound, x, y);
}

void InteractiveObject::Setup(std::int32_t newKind, std::int32_t newState, std::int32_t newPriceMode,
                              bool newAltArrivalSound, float x, float y) {
    // Looked up first: an unknown kind leaves the object as it was.
    const std::int32_t newTier = ConstantTables::Instance().LookupItemLevel(newKind);
    alternatives.reset();
    altOptions1.reset();
    altOptions2.reset();
    altOptions3.reset();
    kind = newKind;
    priceMode = newPriceMode;
    alternativeIndex = 0;
    tier = newTier;
    position = fw::Vec2f(x, y);
    state = newState;
    option1 = option2 = option3 = 0;
    // Must come after kind, priceMode, state and the zeroed options are stored, since the draw
    // reads them all.
    DrawOptions();
    altArrivalSound = newAltArrivalSound;
    airborne = state == PresentState;
    ResetAnimation();
    selected = false;
    onlyCandidate = false;
    velocity = fw::Vec2f::Zero;
    acceleration = fw::Vec2f(0.0f, Gravity);
    contactCooldown = 0.0f;
    countdown = 0.0f;
    priceIntroStep = 0;
    flashStep = 0;
    flashTimer = 0.0f;
    bumpSoundCooldown = 0.0f;
    rerollCount = 0;
}

void InteractiveObject::DrawOptions() {
    if (!IsEquipment()) {
        return;
    }
    ConstantTables& tables = ConstantTables::Instance();
    const bool fillLast = state == WaitingState || priceMode == HealthPrice;
    const std::int32_t equipment = kind - FirstEquipmentKind;
    // Each pick is stored before the next call, so the second sees the first and the third sees
    // both. Options not yet drawn go in with their present value, which the callers have set to 0.
    option1 = tables.PickSlotId(equipment, option1, option2, option3, fillLast, false);
    option2 = tables.PickSlotId(equipment, option1, option2, option3, fillLast, false);
    option3 = tables.PickSlotId(equipment, option1, option2, option3, fillLast, false);
}

void InteractiveObject::ResetAnimation() noexcept {
    animRow = animFrame = itemFrame = 0;
    animTimer = 0.0f;
    idleDelay = overlayRow = overlayFrame = 0;
}

void InteractiveObject::RestoreSaved(std::int32_t savedIndex, const IntList& savedAlternatives,
                                     std::int32_t savedRerollCount, std::int32_t savedOption1,
                                     std::int32_t savedOption2, std::int32_t savedOption3,
                                     const IntList& savedOptions1, const IntList& savedOptions2,
                                     const IntList& savedOptions3) {
    const IntList& nextAlternatives = savedAlternatives ? savedAlternatives : alternatives;
    // Decided before any field changes, on the lists as they will stand after the merge: a saved
    // list wins, and the object's own fills in where it is absent.
    const bool redraw = IsEquipment() && nextAlternatives.has_value() &&
                        !((savedOptions1 || altOptions1) && (savedOptions2 || altOptions2) &&
                          (savedOptions3 || altOptions3));
    // The options of alternatives 1 and 2 are drawn below: a shorter list is refused before anything
    // is changed, so a bad stored run loses nothing.
    if (redraw && nextAlternatives->size() < 3) {
        throw fw::ArgumentError("an equipment object needs three alternatives to draw their options, not " +
                                std::to_string(nextAlternatives->size()));
    }
    alternativeIndex = savedIndex;
    if (savedAlternatives) {
        alternatives = *savedAlternatives;
    }
    rerollCount = savedRerollCount;
    option1 = savedOption1;
    option2 = savedOption2;
    option3 = savedOption3;
    for (auto [from, to] : {std::pair{&savedOptions1, &altOptions1}, std::pair{&savedOptions2, &altOptions2},
                            std::pair{&savedOptions3, &altOptions3}}) {
        if (from->has_value()) {
            *to = *from;
        }
    }
    if (!redraw) {
        return;
    }
    // The saved options stored above are dropped as well, because entry 0 of each new list must
    // match the current options.
    option1 = option2 = option3 = 0;
    DrawOptions();
    DrawAlternativeOptions();
}

// Draws the first option for alternatives 1 and 2, then the second, then the third, so each pick
// sees the earlier options of the same alternative. Entry 0 copies the current options, which must
// therefore be drawn beforehand. alternatives must hold at least three kinds; RestoreSaved checks
// this before calling.
void InteractiveObject::DrawAlternativeOptions() {
    std::vector<std::int32_t> first(3, 0);
    std::vector<std::int32_t> second(3, 0);
    std::vector<std::int32_t> third(3, 0);
    first[0] = option1;
    second[0] = option2;
    third[0] = option3;
    ConstantTables& tables = ConstantTables::Instance();
    const std::vector<std::int32_t>& kinds = *alternatives;
    for (std::vector<std::int32_t>* list : {&first, &second, &third}) {
        for (std::size_t i = 1; i <= 2; ++i) {
            (*list)[i] = tables.PickSlotId(kinds[i] - FirstEquipmentKind, first[i], second[i], third[i], i == 2, false);
        }
    }
    altOptions1 = std::move(first);
    altOptions2 = std::move(second);
    altOptions3 = std::move(third);
}

bool InteractiveObject::IsAvailableIn(const Room* room) const {
    // The unlock rule concerns objects rooms only; with a null room or another room kind the state
    // alone decides.
    if (room && room->Kind() == ObjectsRoomKind && !IsSubKindUnlocked(room->SubKind())) {
        return false;
    }
    return state == PendingState || state == DisplayedState;
}

void InteractiveObject::Activate(float delay) {
    ResetAnimation();
    priceIntroStep = -1;
    contactCooldown = DisplayContactCooldown;
    countdown = delay;
    if (delay > 0.0f) {
        // A pending object already passes the state test of IsAvailableIn, before its arrival is
        // shown.
        state = PendingState;
        return;
    }
    ShowArrivalAt(position);
    state = DisplayedState;
    PlaySound(ArrivalSound);
}

void InteractiveObject::DropAt(float x, float y, fw::Vec2f direction, float delay) {
    position = fw::Vec2f(x, y);
    ResetAnimation();
    if (direction == fw::Vec2f::Zero) {
        // Maps the random fraction onto the cone: 0 gives -67.5 degrees and 0.5 gives straight up.
        const float angle = RandomSource::Instance().NextFloat() * (2.0f * LaunchHalfCone) - LaunchHalfCone;
        direction = GeometryHelpers::RotateVector(fw::Vec2f(0.0f, -1.0f), angle);
    }
    // direction is not normalised here, so its length scales the speed: length 2 launches at 200.
    velocity = direction * LaunchSpeed;
    contactCooldown = DropContactCooldown;
    airborne = true;
    // Replaces the raw point stored at the top, so the arrival below is shown at the clamped
    // place.
    position = fw::Vec2f(ClampIntoRoom(x, WallLeft, WallRight), ClampIntoRoom(y, WallTop, WallBottom));
    countdown = delay;
    if (delay > 0.0f) {
        // Velocity and the airborne flag are already set, so the object waits with its throw
        // prepared, neither shown nor heard yet.
        state = WaitingState;
        return;
    }
    ShowArrivalAt(position);
    state = PresentState;
    // The flag matters for drops only; Activate plays ArrivalSound whatever it says.
    PlaySound(altArrivalSound ? AltArrivalSound : ArrivalSound);
}

}  // namespace game
