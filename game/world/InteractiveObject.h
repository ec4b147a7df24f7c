#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/math/IntPoint2.h"
#include "framework/math/Vec2f.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Room;

// A collectable or purchasable thing lying in a room: a free object dropped on the floor, or one on
// display in an objects room, paid for with currency or health points. Kinds 0-51 are one-shot
// effects on the run; kinds 52 and above are equipment (equipment kind = kind - 52) with up to three
// option values (0 no slot, 1 open slot, 2-9 an option).
//
// Fields are plain data in the order the stored run lists them; the operations below are those with
// a rule.
class InteractiveObject {
public:
    using IntList = std::optional<std::vector<std::int32_t>>;

    // States: invisible until its countdown runs out; a free object in the room; on display but not
    // yet shown; on display; taken, bought or broken.
    static constexpr std::int32_t WaitingState = 0;
    static constexpr std::int32_t PresentState = 1;
    static constexpr std::int32_t PendingState = 2;
    static constexpr std::int32_t DisplayedState = 3;
    static constexpr std::int32_t FinishedState = 4;
    // Price modes: currency, or health points (objects of a health-price objects room).
    static constexpr std::int32_t CurrencyPrice = 0;
    static constexpr std::int32_t HealthPrice = 1;
    // Kinds from here on are equipment.
    static constexpr std::int32_t FirstEquipmentKind = 52;

    // Names an equipment kind (its index among the equipment) where a constructor takes a kind.
    struct EquipmentKind {
        std::int32_t index = 0;
    };

    InteractiveObject(std::int32_t kind, std::int32_t state, std::int32_t priceMode, bool altArrivalSound, float x,
                      float y);
    InteractiveObject(EquipmentKind equipment, std::int32_t state, std::int32_t priceMode, bool altArrivalSound,
                      float x, float y);

    // Resets every field, then stores the values given; equipment kinds draw their options.
    void Setup(std::int32_t kind, std::int32_t state, std::int32_t priceMode, bool altArrivalSound, float x, float y);

    // Copies the saved values in; an absent list leaves the object's own list as it is. An equipment
    // object with alternatives but without all three option lists draws its options and those of its
    // alternatives again; it then needs at least three alternatives (ArgumentError otherwise, and
    // nothing is changed).
    void RestoreSaved(std::int32_t alternativeIndex, const IntList& alternatives, std::int32_t rerollCount,
                      std::int32_t option1, std::int32_t option2, std::int32_t option3, const IntList& altOptions1,
                      const IntList& altOptions2, const IntList& altOptions3);

    std::int32_t Kind() const noexcept { return kind; }
    std::int32_t AlternativeIndex() const noexcept { return alternativeIndex; }
    const IntList& Alternatives() const noexcept { return alternatives; }
    std::int32_t RerollCount() const noexcept { return rerollCount; }
    std::int32_t Option1() const noexcept { return option1; }
    std::int32_t Option2() const noexcept { return option2; }
    std::int32_t Option3() const noexcept { return option3; }
    const IntList& AltOptions1() const noexcept { return altOptions1; }
    const IntList& AltOptions2() const noexcept { return altOptions2; }
    const IntList& AltOptions3() const noexcept { return altOptions3; }
    fw::Vec2f Position() const noexcept { return position; }
    bool IsSelected() const noexcept { return selected; }
    bool IsOnlyCandidate() const noexcept { return onlyCandidate; }
    void SetOnlyCandidate(bool value) noexcept { onlyCandidate = value; }
    bool IsEquipment() const noexcept { return kind >= FirstEquipmentKind; }

    bool IsWaiting() const noexcept { return state == WaitingState; }
    // Waiting, present, pending or displayed: the room updates and draws only these.
    bool IsActiveState() const noexcept { return state >= WaitingState && state <= DisplayedState; }
    bool IsFinished() const noexcept { return state == FinishedState; }
    // Present, or waiting with its appearance still counting down.
    bool IsPresentOrPending() const noexcept {
        return state == PresentState || (state == WaitingState && countdown > 0.0f);
    }
    // On display (pending or displayed), and in an objects room only once the profile has unlocked
    // that room's sub-kind. Only available objects react to use.
    bool IsAvailableIn(const Room* room) const;

    // Brings the object onto display after delay seconds (pending), or at once (displayed).
    void Activate(float delay);
    // Places a free object at (x, y), kept inside the room's walls, launched along direction x 100
    // units per second (a zero direction: upward within 67.5 degrees of vertical). It comes into view
    // after delay seconds, or at once.
    void DropAt(float x, float y, fw::Vec2f direction, float delay);
    // Takes the object: finishes it and applies its kind to the run.
    void Grant();

    // What the object costs in its price mode (more for each restock); what the player can spend in
    // that mode (a health price must leave one health point); and the number of decimal digits of a
    // price on its tag (at least 1, also for 0).
    std::int32_t Price() const;
    std::int32_t Funds() const;
    bool CanAfford(std::int32_t price) const { return Funds() >= price; }
    static std::int32_t PriceDigits(std::int32_t price) noexcept;

    // How the object plays its sounds; SoundManager::Play unless replaced (null restores it).
    using SoundPlayer = std::function<void(std::int32_t sound)>;
    static void SetSoundPlayer(SoundPlayer player);

    IntList alternatives;
    IntList altOptions1;
    IntList altOptions2;
    IntList altOptions3;
    std::int32_t kind = 0;
    std::int32_t priceMode = CurrencyPrice;
    std::int32_t alternativeIndex = 0;
    // The kind's item level; chooses the pedestal's sprite rows.
    std::int32_t tier = 0;
    fw::Vec2f position;
    std::int32_t state = WaitingState;
    std::int32_t option1 = 0;
    std::int32_t option2 = 0;
    std::int32_t option3 = 0;
    bool altArrivalSound = false;
    std::int32_t animRow = 0;
    std::int32_t animFrame = 0;
    std::int32_t itemFrame = 0;
    float animTimer = 0.0f;
    bool selected = false;
    bool onlyCandidate = false;
    fw::Vec2f velocity;
    fw::Vec2f acceleration;
    bool airborne = false;
    float contactCooldown = 0.0f;
    float countdown = 0.0f;
    std::int32_t priceIntroStep = 0;
    std::int32_t flashStep = 0;
    float flashTimer = 0.0f;
    float bumpSoundCooldown = 0.0f;
    std::int32_t idleDelay = 0;
    std::int32_t overlayRow = 0;
    std::int32_t overlayFrame = 0;
    std::int32_t rerollCount = 0;

    // Behaviour over time: countdowns, animation, the free object's motion, use and strikes, and drawing.
    static constexpr std::int32_t UseEvent = 0;
    static constexpr std::int32_t StrikeEvent = 1;
    // One fixed step; tiles is the room's tile grid, objects the room's list (this object among them,
    // entries may be empty).
    void Update(float dt, std::span<const std::uint8_t> tiles,
                std::span<const std::unique_ptr<InteractiveObject>> objects);
    // Event 0 uses (takes or buys), 1 strikes, any other only plays the reaction. True when a free
    // object was taken or refused, or when a strike was consumed (it rerolled or broke the object).
    bool HandleInteraction(std::int32_t event, fw::Vec2f direction);
    // Selecting a displayed object plays its reaction and restarts the details panel's flash.
    void SetSelected(bool value);
    // Knocks a free object along direction x 300 units per second.
    void Push(fw::Vec2f direction);
    // Finishes the object and spills a quarter of its currency price (at least 1) as pickups.
    void Break(fw::Vec2f direction);
    // Launches pickups worth amount in the largest denominations, then 4-7 pieces of small change.
    void SpillCurrency(std::int32_t amount, fw::Vec2f direction);
    // The pedestal, object, equipment overlay and price tag; nothing while waiting or pending.
    void DrawMarker(fw::QuadBatch& batch, fw::Vec2f offset) const;
    // The details panel while the object is selected and on display or at rest.
    void DrawDetails(fw::QuadBatch& batch, fw::Vec2f offset) const;

    // Where a details panel of size (width, height) for an object at position settles inside the
    // room, lifted by lift while it flashes in: its text origin (x0, y0) before the draw offset.
    static fw::IntPoint2 PlaceDetails(fw::Vec2f position, float width, float height, std::int32_t lift) noexcept;
    // The most sweeps one step's motion is cut into (more than the room's diagonal in units): only a
    // move longer than that is swept in steps above one unit.
    static constexpr std::int32_t MaxSweepSteps = 512;

private:
    // Draws the three options of the equipment kind in turn, each seeing those drawn before it.
    void DrawOptions();
    void ResetAnimation() noexcept;
    void GrantKind();
    static void PlaySound(std::int32_t sound);

    // Behaviour over time: helpers of the update, the interactions and the draws.
    static void ShowArrivalAt(fw::Vec2f at);
    // Lists of three options per alternative: entry 0 the current options, entries 1 and 2 drawn
    // for alternatives 1 and 2 (which must exist).
    void DrawAlternativeOptions();
    void StepFrameClock();
    void StepMotion(float dt, std::span<const std::uint8_t> tiles,
                    std::span<const std::unique_ptr<InteractiveObject>> objects);
    void BounceOff(InteractiveObject& other);
    void PlayBumpSound();
    void PlayReaction();
    bool TakeFree();
    void StrikeFree(fw::Vec2f direction);
    void ChangeKindAndRelaunch(std::int32_t newKind, fw::Vec2f direction);
    void Restock();
    void Buy();
    // Slot items (kinds 43-51): the profile has room for the id, or the player chose a slot to replace.
    bool SlotRuleTakes() const;
    // A strike can still turn the object into another kind (asked without using up random draws).
    bool CanStillChange() const;
    static void RestartSlotPulses();
};

}  // namespace game
