/*
 * Decides what using or striking an object does. HandleInteraction plays the reaction, then sends
 * a present object to TakeFree, StrikeFree or Push, and a selected displayed one to Restock or
 * Buy. Successful taking and buying end in Grant, while Break finishes the object without granting
 * it and scatters currency instead. The contact cooldown set by Push makes later events stop after
 * the reaction until it has run out.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "framework/base/FloatConvert.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/services/AchievementTracker.h"
#include "game/services/ConstantTables.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/InteractiveObject.h"
#include "game/world/InteractiveObjectArt.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"

namespace game {
using namespace objectart;
namespace {

constexpr std::int32_t ReactionSound = 153;
constexpr std::int32_t TakeSound = 152;
constexpr std::int32_t RefuseSound = 151;
constexpr std::int32_t BreakSound = 154;
constexpr std::int32_t HealthPaidSound = 173;
constexpr std::int32_t ShopClearedAchievement = 8;

// While this run flag is held, restocking does not raise the price.
constexpr std::int32_t FreeRestockRunFlag = 31;
// Price hands rerollCount to the value lookup, so restocking stops affecting the price after this
// step.
constexpr std::int32_t MaxRerollCount = 2;
// A struck object breaks when the draw is above this, else it changes kind.
constexpr float BreakChance = 0.4f;
// Kinds whose chain ends in themselves that a strike only knocks about.
constexpr std::int32_t UnbreakableKindA = 34;
constexpr std::int32_t UnbreakableKindB = 35;
// The reward context the alternatives of a restock are drawn in.
constexpr std::uint8_t RoomRewardContext = 5;

constexpr std::int32_t OpenSlotId = 1;


// A quarter of the currency price spills out of a broken object.
constexpr float SpillShare = 0.25f;
// Spilling starts at this kind and works down to kind 1; kind 0 is kept for the small change.
constexpr std::int32_t LargestPickupKind = PickupPool::KindCount - 1;
constexpr std::int32_t SmallChangeLow = 4;
constexpr std::int32_t SmallChangeHigh = 8;
constexpr float SmallChangeSpeed = 0.75f;
constexpr float SpillHalfCone = 4.0f * std::numbers::pi_v<float> / 9.0f;

SmallSingletonD& Shake() { return SmallSingletonD::Instance(); }

bool IsSlotItem(std::int32_t kind) noexcept { return kind >= FirstSlotItemKind && kind <= OpenSlotKind; }

// (speed, 0) turned to a random direction, or direction turned by up to 80 degrees either way.
fw::Vec2f SpillLaunch(fw::Vec2f direction, float speed) {
    RandomSource& random = RandomSource::Instance();
    // A zero vector stays zero however it is turned, so without a direction the launch is built
    // from the speed instead.
    if (direction == fw::Vec2f::Zero) {
        return GeometryHelpers::RotateVector(fw::Vec2f(speed, 0.0f),
                                             random.NextFloat() * (2.0f * std::numbers::pi_v<float>));
    }
    // The speed argument is not used here: the launch keeps the length of the direction. A draw of
    // 0.25 gives 0.25 * 160 - 80 = -40 degrees.
    return GeometryHelpers::RotateVector(direction, random.NextFloat() * (2.0f * SpillHalfCone) - SpillHalfCone);
}

}  // namespace

// True means a present object was taken, refused its taker or was struck under the reroll option.
// A push answers false, and so does everything done to a displayed object, a completed purchase
// included.
bool InteractiveObject::HandleInteraction(std::int32_t event, fw::Vec2f direction) {
    PlayReaction();
    // Tested after the reaction, so an object still cooling down can show that it was touched but
    // does nothing more.
    if (contactCooldown > 0.0f) {
        return false;
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    if (state == PresentState) {
        if (event == UseEvent) {
            return TakeFree();
        }
        if (event == StrikeEvent) {
            if ((selected || onlyCandidate) && profile.IsOptionActive(RerollOption)) {
                StrikeFree(direction);
                return true;
            }
            Push(direction);
        }
        return false;
    }
    // A displayed object that is not selected gets no further than the reaction.
    if (state == DisplayedState && selected) {
        if (event == StrikeEvent && profile.IsOptionActive(RestockOption)) {
            Restock();
        } else if (event == UseEvent) {
            Buy();
        }
    }
    return false;
}

// Starts only from the idle row, so repeated contact cannot restart a hit or cut off the intro.
// Objects still counting down to their arrival do not react.
void InteractiveObject::PlayReaction() {
    if (animRow != IdleRow || state == WaitingState || state == PendingState) {
        return;
    }
    animRow = HitRow;
    animFrame = 0;
    idleDelay = 0;
    overlayRow = OverlaySelected;
    itemFrame = 0;
    animTimer = 0.0f;
    overlayFrame = 0;
    // SetSelected sets the flag before it comes here, so selecting an object gives the select
    // sound alone.
    if (!selected) {
        PlaySound(ReactionSound);
    }
}

// A highlighted slot is enough by itself, even when the profile would not accept the id.
bool InteractiveObject::SlotRuleTakes() const {
    const std::int32_t id = kind == OpenSlotKind ? OpenSlotId : kind - SlotIdOffset;
    return PlayerProfile::Instance().CanAcceptSlotItem(id) || UiManager::Instance().GetHighlightedSlot() >= 0;
}

void InteractiveObject::RestartSlotPulses() {
    UiManager& ui = UiManager::Instance();
    for (std::int32_t k = 0; k < 3; ++k) {
        ui.ClearSlotPulse(k);
    }
}

// Answers true for a refusal as well, since the event has been dealt with; the object then stays
// present and can be tried again.
bool InteractiveObject::TakeFree() {
    if (IsSlotItem(kind) && !SlotRuleTakes()) {
        RestartSlotPulses();
        Shake().Trigger(1, 2, FeedbackChannel, fw::Vec2f::Zero, this);
        PlaySound(RefuseSound);
        return true;
    }
    Grant();
    PlaySound(TakeSound);
    return true;
}

void InteractiveObject::StrikeFree(fw::Vec2f direction) {
    ConstantTables& tables = ConstantTables::Instance();
    // Drawn once, before the branches, so both kinds of object use the same odds: 0.7 breaks, 0.3
    // tries to change the kind.
    const float r = RandomSource::Instance().NextFloat();
    if (IsEquipment()) {
        const std::int32_t equipment = kind - FirstEquipmentKind;
        // Groups are looked up by numbers counted from FirstEquipmentKind, so the offset is taken
        // off here and put back for the new kind. A group equal to its own number leaves nothing
        // to change into, and the object breaks whatever the draw.
        const std::int32_t group = tables.MapTypeGroup(equipment);
        if (r > BreakChance || group == equipment) {
            Break(direction);
        } else {
            ChangeKindAndRelaunch(group + FirstEquipmentKind, direction);
        }
        return;
    }
    const std::int32_t next = tables.NextTypeInChain(kind);
    if (r > BreakChance) {
        Break(direction);
    } else if (next != kind) {
        ChangeKindAndRelaunch(next, direction);
    } else if (kind == UnbreakableKindA || kind == UnbreakableKindB) {
        Push(direction);
    } else {
        Break(direction);
    }
}

void InteractiveObject::ChangeKindAndRelaunch(std::int32_t newKind, fw::Vec2f direction) {
    kind = newKind;
    // The tier must follow the kind, because the frame clock picks the body's strip by tier.
    tier = ConstantTables::Instance().LookupItemLevel(kind);
    DropAt(position.X, position.Y, direction, 0.0f);
    // Comes last so that the velocity and cooldown of the push stand, whatever the drop set.
    Push(direction);
}

// The alternatives are drawn on the first restock and kept, so later ones cycle through the same
// list. From index 0 of {kind, a, b} the object shows a, then b, then its first kind again.
void InteractiveObject::Restock() {
    ConstantTables& tables = ConstantTables::Instance();
    if (!alternatives || alternatives->empty()) {
        if (IsEquipment()) {
            const std::int32_t equipment = kind - FirstEquipmentKind;
            const std::int32_t a =
                tables.MapTypeGroup(tables.SelectRewardEntry(RoomRewardContext, equipment, ConstantTables::NoWeapon)) +
                FirstEquipmentKind;
            const std::int32_t b =
                tables.MapTypeGroup(tables.MapTypeGroup(
                    tables.SelectRewardEntry(RoomRewardContext, equipment, a - FirstEquipmentKind))) +
                FirstEquipmentKind;
            alternatives = std::vector<std::int32_t>{kind, a, b};
            DrawAlternativeOptions();
        } else {
            const std::int32_t a = tables.ComputeRoomReward(kind, ConstantTables::NoItem, false);
            const std::int32_t b = tables.ComputeRoomReward(kind, a, true);
            alternatives = std::vector<std::int32_t>{kind, a, b};
        }
    }
    if (!PlayerProfile::Instance().IsRunFlagHeld(FreeRestockRunFlag)) {
        rerollCount = std::min(rerollCount + 1, MaxRerollCount);
    }
    const std::vector<std::int32_t>& kinds = *alternatives;
    const std::int32_t count = static_cast<std::int32_t>(kinds.size());
    // A stored index outside the list starts the cycle again from its first entry.
    alternativeIndex = alternativeIndex >= 0 && alternativeIndex < count ? (alternativeIndex + 1) % count : 0;
    const std::size_t at = static_cast<std::size_t>(alternativeIndex);
    kind = kinds[at];
    // The option lists are checked one by one because each may be absent or shorter than the list
    // of kinds; if one is, the object keeps the options it has.
    if (IsEquipment() && altOptions1 && altOptions2 && altOptions3 && at < altOptions1->size() &&
        at < altOptions2->size() && at < altOptions3->size()) {
        option1 = (*altOptions1)[at];
        option2 = (*altOptions2)[at];
        option3 = (*altOptions3)[at];
    }
    tier = tables.LookupItemLevel(kind);
    itemFrame = 0;
    flashStep = 0;
    flashTimer = 0.0f;
    Activate(0.0f);
}

// Price and slot are both settled before anything is paid, so a refusal costs nothing and leaves
// the object on display.
void InteractiveObject::Buy() {
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t price = Price();
    const bool affordable = CanAfford(price);
    // The slot rule is asked only once the price can be met. An object that is too dear therefore
    // keeps slotOk true, and the refusal below is shown as one of price.
    const bool slotOk = !(affordable && IsSlotItem(kind)) || SlotRuleTakes();
    const bool inCurrency = priceMode != HealthPrice;
    if (!affordable || !slotOk) {
        animRow = RefusedRow;
        animFrame = 0;
        idleDelay = 0;
        itemFrame = 0;
        animTimer = 0.0f;
        if (slotOk && inCurrency) {
            UiManager::Instance().StartShortBanking();
        }
        if (!slotOk) {
            RestartSlotPulses();
            Shake().Trigger(1, 2, FeedbackChannel, fw::Vec2f::Zero, this);
        } else {
            Shake().Trigger(1, 2, inCurrency ? CurrencyPriceChannel : HealthPriceChannel, fw::Vec2f::Zero, this);
        }
        PlaySound(RefuseSound);
        return;
    }
    if (inCurrency) {
        // The carried currency may go below 0: with the banked currency it is what the player owns.
        const std::int64_t rest = std::int64_t{profile.Currency} - price;
        // The subtraction is done in 64 bits and held at the lowest 32-bit value, so the cast
        // cannot wrap. Carrying 10 and paying 30 stores -20.
        profile.SetCurrency(static_cast<std::int32_t>(
            std::max<std::int64_t>(rest, std::numeric_limits<std::int32_t>::min())));
        UiManager::Instance().StartBanking(false);
    } else {
        // Funds counts Health - 1 for this mode, so 3 health covers a price of 2 and leaves 1. The
        // inner maximum keeps the upper bound from falling below 0, which std::clamp does not
        // allow.
        profile.Health = std::clamp(profile.Health - price, 0, std::max(profile.MaxHealth, 0));
        Shake().Trigger(1, 2, WorldChannel, fw::Vec2f::Zero, nullptr);
        PlaySound(HealthPaidSound);
        Floor& floor = Floor::Instance();
        if (const Player* player = floor.GetPlayer()) {
            floor.StartBurst(player->GetPosition(), false);
        }
        Shake().Trigger(1, 2, HealthPriceChannel, fw::Vec2f::Zero, this);
    }
    // Granting follows payment, because a heal is capped: at 4 of 4, paying 2 and then healing 1
    // leaves 3, while the reverse order would leave 2. It also finishes this object before the
    // room is checked.
    Grant();
    PlaySound(TakeSound);
    if (Floor::Instance().CurrentRoomObjectsDone()) {
        AchievementTracker::Instance().Unlock(ShopClearedAchievement);
    }
}

void InteractiveObject::Break(fw::Vec2f direction) {
    state = FinishedState;
    animFrame = 0;
    itemFrame = 0;
    animTimer = 0.0f;
    // The currency value without restock steps is used, even for an object priced in health.
    const std::int32_t price = ConstantTables::Instance().LookupItemValue(kind, false, 0);
    // A value of 15 gives 3.75, cut to 3; a value of 2 gives 0.5, cut to 0 and raised to 1.
    SpillCurrency(std::max(1, fw::TruncateToInt32(static_cast<float>(price) * SpillShare)), direction);
    Floor::Instance().ClearExitIndicator();
    Shake().Trigger(2, 1, WorldChannel, direction, nullptr);
    PlaySound(BreakSound);
}

// Pays greedily from the largest kind down. If the values were 5 and 1, an amount of 7 would spawn
// one 5 and two 1s.
void InteractiveObject::SpillCurrency(std::int32_t amount, fw::Vec2f direction) {
    const auto& values = PickupPool::ValueTable();
    PickupRing& ring = PickupPool::Instance().Ring();
    std::int32_t remaining = amount;
    std::int32_t k = LargestPickupKind;
    while (remaining >= 1 && k >= 1) {
        const std::int32_t value = values[static_cast<std::size_t>(k)];
        // A denomination worth nothing would never use the amount up: the next smaller one pays.
        if (value < 1 || remaining < value) {
            --k;
            continue;
        }
        // The kind stays the same after a spawn, so it repeats until the remainder is smaller than
        // its value.
        ring.Spawn(k, position, SpillLaunch(direction, 1.0f));
        remaining -= value;
    }
    // Comes on top of the amount and is not deducted from it.
    const std::int32_t smallChange = RandomSource::Instance().NextInRange(SmallChangeLow, SmallChangeHigh);
    for (std::int32_t i = 0; i < smallChange; ++i) {
        ring.Spawn(0, position, SpillLaunch(direction, SmallChangeSpeed));
    }
}

}  // namespace game
