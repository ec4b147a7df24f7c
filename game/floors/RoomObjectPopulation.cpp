/*
 * Fills a room's list of interactive objects, either freshly drawn for the kind of room or rebuilt
 * from a saved record. The fresh placements choose kinds through ObjectFiller, which sizes the
 * list up front, makes objects slot by slot and hands the finished list to the room at the end.
 * Kinds come from the balance tables, while the player profile's level, run flags and health steer
 * the choice. Random numbers come from one shared source, so the order of rolls, kind draws and
 * object construction decides the outcome and must be kept. The restoring path checks the whole
 * record before it touches the room.
 */
#include <array>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "game/floors/Room.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/RoomContentsRecord.h"

namespace game {

namespace {

constexpr std::int32_t ObjectsRoomKind = 5;
constexpr std::int32_t ChestRoomKind = 8;
constexpr std::int32_t HealthPriceSubKind = 2;
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t LastLevel = 7;
constexpr std::int32_t LastLevelObjectsTemplate = 29;
constexpr std::int32_t NoEquipment = 21;
constexpr std::int32_t KeyKind = 18;
constexpr std::int32_t GaugeKind = 29;
constexpr float GaugeFull = 100.0f;
constexpr std::int32_t MinAlternatives = 3;

// The level is taken from the profile's GameMode, not from the room; PlaceKind3Objects is the
// exception and tests room.level.
std::int32_t CurrentLevel() { return PlayerProfile::Instance().GameMode; }

// Fills a new object array slot by slot; the kind draws see the objects made before them.
class ObjectFiller {
public:
    // The slots start out null, and a slot that is never made stays null in the finished list.
    explicit ObjectFiller(std::size_t count) : objects_(count) {}

    // An ordinary kind of the balance tables' category and tier, avoiding the kinds placed so far when asked.
    std::int32_t Draw(std::int32_t category, std::int32_t tier, bool avoidPlaced, bool upgraded) {
        // Without avoidPlaced the list stays empty, so a kind already in the room can be drawn
        // again.
        std::vector<std::int32_t> placed;
        if (avoidPlaced) {
            for (const auto& object : objects_) {
                // Slots not made yet are null. Only objects made before this draw count, so Make
                // has to follow each Draw before the next one is asked to avoid its kind.
                if (object) {
                    placed.push_back(object->Kind());
                }
            }
        }
        return ConstantTables::Instance().ComputeRewardWeights(static_cast<std::uint8_t>(category), tier, placed,
                                                               upgraded ? 1 : 0, ConstantTables::NoItem,
                                                               ConstantTables::NoItem);
    }
    // The tables return an equipment entry counted from zero; adding FirstEquipmentKind moves it
    // into the range of object kinds. FitsSavedObjects relies on the same layout for its upper
    // bound.
    static std::int32_t Equip(std::int32_t category) {
        return ConstantTables::Instance().SelectRewardEntry(static_cast<std::uint8_t>(category),
                                                            PlayerProfile::Instance().SlotKind, NoEquipment) +
               InteractiveObject::FirstEquipmentKind;
    }
    // Under run flag 10 one object in ten becomes equipment.
    static bool RareRoll() {
        // The flag is tested first, so without run flag 10 no random number is used up and the
        // later draws do not shift.
        return PlayerProfile::Instance().IsRunFlagHeld(10) && RandomSource::Instance().NextFloat() <= 0.1f;
    }

    // Kinds have to be settled before this call, and calls have to keep their order, because
    // making equipment draws its options at once. Callers that give no position leave the object
    // at (0, 0).
    void Make(std::size_t slot, std::int32_t kind, std::int32_t state = InteractiveObject::WaitingState,
              std::int32_t priceMode = InteractiveObject::CurrencyPrice, bool altSound = false, float x = 0.0f,
              float y = 0.0f) {
        objects_[slot] = std::make_unique<InteractiveObject>(kind, state, priceMode, altSound, x, y);
    }

    // Moves the list out, so the filler is spent afterwards; call it once, as the last step.
    Room::ObjectList Take() { return std::move(objects_); }

private:
    Room::ObjectList objects_;
};

}  // namespace

// Turns a failed validation into a plain false, so a caller can test a record without handling an
// exception. RestoreObjects runs the same test and throws instead.
bool Room::FitsSavedObjects(const RoomContentsRecord& saved) {
    try {
        // Comes before the loop, which reads several of the record's lists at the same index.
        saved.Validate();
    } catch (const fw::InvalidOperationError&) {
        return false;
    }
    for (std::int32_t k = 0; k < saved.Count(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A negative kind is an empty entry; any other must be a kind of the balance tables.
        const auto kinds = static_cast<std::int32_t>(InteractiveObject::FirstEquipmentKind +
                                                     ConstantTables::Instance().WeaponLevelTable.size());
        // Valid kinds end just below FirstEquipmentKind plus the table's size; a kind equal to
        // that sum is already refused. Negative kinds pass as empty entries.
        if (saved.EntryKinds[i] >= kinds) {
            return false;
        }
        const auto& alternatives = saved.EntryLists[i];
        // An equipment entry that has a list of alternatives needs at least three of them, unless
        // all three triples are present. Two alternatives with only triples A and B are refused;
        // the same two with A, B and C pass, and so does an entry with no list.
        const bool allOptions = saved.EntryTriplesA[i] && saved.EntryTriplesB[i] && saved.EntryTriplesC[i];
        if (saved.EntryKinds[i] >= InteractiveObject::FirstEquipmentKind && alternatives && !allOptions &&
            alternatives->size() < static_cast<std::size_t>(MinAlternatives)) {
            return false;
        }
    }
    return true;
}

void Room::RestoreObjects(Room& room, const RoomContentsRecord& saved) {
    // Checked before anything is built, so a refused record leaves the room's present objects as
    // they were.
    if (!FitsSavedObjects(saved)) {
        throw fw::ArgumentError("the saved objects of room template " + std::to_string(room.templateIndex) +
                                " do not fit together");
    }
    const bool objectsRoom = room.kind == ObjectsRoomKind;
    // One slot per saved entry keeps slot numbers equal to entry numbers; an empty entry leaves a
    // null slot instead of closing the gap.
    ObjectList objects(static_cast<std::size_t>(saved.Count()));
    for (std::int32_t k = 0; k < saved.Count(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (saved.EntryKinds[i] < 0) {
            continue;
        }
        // The state is not read from the record but follows from the room's kind: displayed in a
        // room of kind 5, present in any other.
        const std::int32_t state = objectsRoom ? InteractiveObject::DisplayedState : InteractiveObject::PresentState;
        // Sub-kind 2 means health prices only together with room kind 5; in other kinds of room
        // the same number changes nothing.
        const std::int32_t priceMode = objectsRoom && room.subKind == HealthPriceSubKind
                                           ? InteractiveObject::HealthPrice
                                           : InteractiveObject::CurrencyPrice;
        const fw::Vec2f at = saved.EntryPositions[i];
        auto object = std::make_unique<InteractiveObject>(saved.EntryKinds[i], state, priceMode,
                                                          room.kind == ChestRoomKind, at.X, at.Y);
        // Only a room of kind 5 takes back the saved values, lists and triples. Elsewhere an
        // object gets just its kind and position from the record.
        if (objectsRoom) {
            object->RestoreSaved(saved.EntryValues[i], saved.EntryLists[i], saved.EntryParamA[i], saved.EntryParamB[i],
                                 saved.EntryParamC[i], saved.EntryParamD[i], saved.EntryTriplesA[i],
                                 saved.EntryTriplesB[i], saved.EntryTriplesC[i]);
        }
        objects[i] = std::move(object);
    }
    // The list is swapped in whole, so an exception while an object is being made or restored
    // leaves the old list in place.
    room.objects = std::move(objects);
}

void Room::PlaceCentreObject(Room& room, bool delayed) {
    const std::int32_t level = CurrentLevel();
    // Levels 3 to 6 give 104, level 7 gives 112 and the remaining levels 120.
    const float y = level >= 3 && level <= 6 ? 104.0f : (level == LastLevel ? 112.0f : 120.0f);
    ObjectFiller fill(1);
    RandomSource& random = RandomSource::Instance();
    std::int32_t kind = 0;
    // Each test rolls a new number, so the later odds apply to what is left over. With even rolls
    // that is 30% for tier 0, 0.7 x 0.3 = 21% for tier 2, 0.49 x 0.4 = 19.6% for equipment and the
    // remaining 29.4% for tier 1.
    if (random.NextFloat() <= 0.3f) {
        kind = fill.Draw(9, 0, true, true);
    } else if (random.NextFloat() <= 0.3f) {
        kind = fill.Draw(9, 2, true, true);
    } else if (random.NextFloat() > 0.6f) {
        kind = ObjectFiller::Equip(9);
    } else {
        kind = fill.Draw(9, 1, true, true);
    }
    fill.Make(0, kind, delayed ? InteractiveObject::WaitingState : InteractiveObject::PresentState,
              InteractiveObject::CurrencyPrice, false, Centre.X, y);
    room.objects = fill.Take();
}

// Lays out three objects for sale in a row; the sub-kind decides both the price mode and the mix
// of draws.
void Room::PlaceShopObjects(Room& room) {
    const std::int32_t level = CurrentLevel();
    const float y = level == 5 ? 102.0f : (level == 6 ? 118.0f : 150.0f);
    const std::int32_t priceMode =
        room.subKind == HealthPriceSubKind ? InteractiveObject::HealthPrice : InteractiveObject::CurrencyPrice;
    ObjectFiller fill(3);
    // Each object is made as soon as its kind is drawn: equipment draws its options then.
    std::size_t slot = 0;
    // Places the next object and moves one slot on, giving x positions 128, 168 and 208. The
    // filler has three slots, so every branch below must call this exactly three times.
    const auto place = [&](std::int32_t objectKind) {
        fill.Make(slot, objectKind, InteractiveObject::PendingState, priceMode, false,
                  128.0f + 40.0f * static_cast<float>(slot), y);
        ++slot;
    };
    if (room.subKind == 0) {
        // One coin toss upgrades exactly one of the two drawn objects: true upgrades the tier 0
        // draw, false the tier 1 draw.
        const bool upgraded = RandomSource::Instance().NextBool();
        place(fill.Draw(5, 0, false, upgraded));
        place(fill.Draw(5, 1, false, !upgraded));
        place(ObjectFiller::Equip(5));
    } else if (room.subKind == HealthPriceSubKind) {
        // One of four sources is left out, which leaves the three objects the filler has room for.
        // With left = 1 the row is tier 0, tier 1, then equipment.
        const std::int32_t left = RandomSource::Instance().NextBelow(4);
        for (std::int32_t source = 0; source < 4; ++source) {
            // The source left out is mapped to -1 so that it places nothing and does not advance
            // the slot.
            switch (source == left ? -1 : source) {
                case -1: break;
                case 0: place(fill.Draw(13, 0, true, true)); break;
                case 1: place(fill.Draw(13, 2, true, true)); break;
                case 2: place(fill.Draw(13, 1, true, true)); break;
                default: place(ObjectFiller::Equip(13)); break;
            }
        }
    } else {
        // Both draws use the same tier, so the second needs the first object already made to avoid
        // repeating its kind.
        place(fill.Draw(5, 2, true, false));
        place(fill.Draw(5, 2, true, false));
        place(ObjectFiller::Equip(5));
    }
    room.objects = fill.Take();
}

// Level 0 gets a fixed set of five objects with no kind draws; other levels get a single centre
// object in the waiting state.
void Room::PlaceAnchorObjects(Room& room) {
    if (CurrentLevel() != 0) {
        PlaceCentreObject(room, true);
        return;
    }
    constexpr std::array<std::int32_t, 5> kinds{4, 21, 23, 25, 56};
    ObjectFiller fill(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        fill.Make(i, kinds[i]);
    }
    room.objects = fill.Take();
}

// Slot 0 comes from category 0 or is equipment; every further slot is drawn from category 3 and
// avoids all kinds placed before it, slot 0 included.
void Room::PlaceAlternateObjects(Room& room) {
    const auto count = static_cast<std::size_t>(RandomSource::Instance().NextInRange(2, 4));
    ObjectFiller fill(count);
    fill.Make(0, ObjectFiller::RareRoll() ? ObjectFiller::Equip(0) : fill.Draw(0, 0, false, false));
    for (std::size_t i = 1; i < count; ++i) {
        fill.Make(i, fill.Draw(3, 1, true, false));
    }
    room.objects = fill.Take();
}

void Room::PlaceKindZeroObject(Room& room) {
    ObjectFiller fill(1);
    fill.Make(0, 0);
    room.objects = fill.Take();
}

void Room::PlaceChestRoomObjects(Room& room) {
    ObjectFiller fill(6);
    // Passes the alternate sound flag for every object, as RestoreObjects does for a room of kind
    // 8, so fresh and restored chest rooms agree.
    const auto make = [&fill](std::size_t slot, std::int32_t objectKind) {
        fill.Make(slot, objectKind, InteractiveObject::WaitingState, InteractiveObject::CurrencyPrice, true);
    };
    make(0, fill.Draw(0, 0, false, false));
    make(1, KeyKind);
    // Slot 2 is the only one that may turn into equipment. The key is already in slot 1, so its
    // kind is among those avoided from here on.
    make(2, ObjectFiller::RareRoll() ? ObjectFiller::Equip(0) : fill.Draw(3, 1, true, false));
    for (std::size_t slot = 3; slot < 6; ++slot) {
        make(slot, fill.Draw(3, 1, true, false));
    }
    room.objects = fill.Take();
}

// May place nothing at all; the early returns leave room.objects untouched instead of storing an
// empty list.
void Room::PlaceRewardObjects(Room& room) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    std::int32_t kind = 0;
    if (CurrentLevel() == GuidedLevel) {
        // Widened before subtracting, so the difference is worked out in 64 bits.
        const std::int64_t missing = static_cast<std::int64_t>(profile.MaxHealth) - profile.Health;
        if (missing < 1) {
            return;
        }
        // On level 4 the reward follows the missing health without a roll: one point missing gives
        // kind 0, two give kind 1, three or more give kind 2, and full health gives nothing.
        kind = missing == 1 ? 0 : (missing == 2 ? 1 : 2);
    } else {
        // Run flag 12 raises the chance from 18.5% to about 30.5%.
        const float chance = profile.IsRunFlagHeld(12) ? 0.30525f : 0.185f;
        if (RandomSource::Instance().NextFloat() > chance) {
            return;
        }
        // This filler has no slots; it only gives access to Draw, which needs an instance.
        ObjectFiller draw(0);
        kind = ObjectFiller::RareRoll() ? ObjectFiller::Equip(0) : draw.Draw(0, 3, false, false);
    }
    ObjectFiller fill(1);
    fill.Make(0, kind);
    room.objects = fill.Take();
}

void Room::PlaceKind2Objects(Room& room) {
    ObjectFiller fill(2);
    fill.Make(0, ObjectFiller::RareRoll() ? ObjectFiller::Equip(2) : fill.Draw(2, 3, false, false));
    fill.Make(1, KeyKind);
    room.objects = fill.Take();
}

void Room::PlaceKind3Objects(Room& room) {
    // On level 7 only template 29 receives these objects; other templates return before any random
    // number is used.
    if (room.level == LastLevel && room.templateIndex != LastLevelObjectsTemplate) {
        return;
    }
    const PlayerProfile& profile = PlayerProfile::Instance();
    // Run flag 2 works twice: it raises the lower bound of the random count by one and adds one
    // more object after the drawn ones.
    const std::int32_t extra = profile.IsRunFlagHeld(2) ? 1 : 0;
    const std::int32_t drawn = RandomSource::Instance().NextInRange(1 + extra, 4);
    // Counts the fixed objects at the end of the list: the key, plus the gauge object while option
    // 7 is active and the gauge is below 100.
    const std::int32_t last = profile.IsOptionActive(7) && profile.Gauge < GaugeFull ? 2 : 1;
    // The size must match the slots filled below. With drawn = 3, extra = 1 and last = 2 there are
    // six: drawn kinds in 0-2, the extra in 3, the key in 4 and the gauge object in 5.
    ObjectFiller fill(static_cast<std::size_t>(drawn + extra + last));
    bool rareTaken = false;
    for (std::int32_t i = 0; i < drawn; ++i) {
        std::int32_t kind = 0;
        // At most one drawn object becomes equipment. Once it has, the roll is skipped, so later
        // slots use no random number for it.
        if (!rareTaken && ObjectFiller::RareRoll()) {
            rareTaken = true;
            kind = ObjectFiller::Equip(3);
        } else {
            kind = fill.Draw(3, 3, true, false);
        }
        fill.Make(static_cast<std::size_t>(i), kind);
    }
    if (extra == 1) {
        fill.Make(static_cast<std::size_t>(drawn), fill.Draw(3, 0, true, false));
    }
    // Made after all the draws, so the key's kind is not among those they avoid.
    fill.Make(static_cast<std::size_t>(drawn + extra), KeyKind);
    if (last == 2) {
        fill.Make(static_cast<std::size_t>(drawn + extra + 1), GaugeKind);
    }
    room.objects = fill.Take();
}

}  // namespace game
