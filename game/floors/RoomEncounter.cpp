/*
 * Fills a room's spawn list and actors from its spawn slots. PopulateEncounter sizes both arrays
 * and clears the actors; a chest room then goes to PopulateChestRoom, which packs randomly drawn
 * groups into consecutive new waves, while other rooms keep the slots' order and leave out at most
 * one wave. Entry i of spawnListA belongs with entry i of actorsA, and a null actor takes no part.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "game/data/RoomActor.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

constexpr std::int32_t ChestRoomKind = 8;
// A chest room releases two groups of the slots of waves 6-8, then of 0-2, then of 3-5.
constexpr std::array<std::int32_t, 3> ChestStageBases{6, 0, 3};
constexpr std::int32_t ChestRoundsPerStage = 2;
constexpr std::int32_t CompletedState = 2;

bool AnySlotWithWave(const Room::SpawnList& slots, std::int32_t wave) {
    return std::any_of(slots.begin(), slots.end(), [wave](const RoomSpawnEntry& e) { return e.wave == wave; });
}

void PopulateChestRoom(Room& room) {
    std::size_t out = 0;
    std::int32_t wave = 0;
    for (const std::int32_t base : ChestStageBases) {
        std::array<bool, 3> allowed{true, true, true};
        for (std::int32_t round = 0; round < ChestRoundsPerStage; ++round) {
            // Barring each drawn group makes the two rounds of a stage differ, and still leaves at
            // least one group open for every draw.
            const std::int32_t group = Room::PickAvailableGroup(allowed[0], allowed[1], allowed[2]);
            allowed[static_cast<std::size_t>(group)] = false;
            for (const RoomSpawnEntry& slot : room.spawnSlotsA) {
                // Every slot has one wave, so it is copied at most once: out stays within the arrays.
                if (slot.wave != base + group || out >= room.actorsA.size()) {
                    continue;
                }
                // Only the list entry gets the new wave; the actor is built from the untouched
                // slot. If group 1 is drawn first, slots of wave 7 are listed as wave 0.
                RoomSpawnEntry entry = slot;
                entry.wave = wave;
                room.spawnListA[out] = entry;
                room.actorsA[out] = Room::MakeRegularActor(slot);
                ++out;
            }
            ++wave;
        }
    }
    for (; out < room.actorsA.size(); ++out) {
        room.actorsA[out] = nullptr;
    }
}

}  // namespace

// A barred roll moves on to the next group in a circle: with group 1 barred, rolls 1 and 2 both
// give 2. The last choice is returned untested, so at least one flag must be true.
std::int32_t Room::PickAvailableGroup(bool allowed0, bool allowed1, bool allowed2) {
    switch (RandomSource::Instance().NextBelow(3)) {
        case 0: return allowed0 ? 0 : (allowed1 ? 1 : 2);
        case 1: return allowed1 ? 1 : (allowed2 ? 2 : 0);
        default: return allowed2 ? 2 : (allowed0 ? 0 : 1);
    }
}

void Room::PopulateEncounter(Room& room, std::int32_t value) {
    room.encounterValue = value;
    const std::size_t count = room.spawnSlotsA.size();
    if (room.actorsA.size() != count) {
        room.actorsA.resize(count);
    }
    std::fill(room.actorsA.begin(), room.actorsA.end(), nullptr);
    if (room.spawnListA.size() != count) {
        room.spawnListA.assign(count, RoomSpawnEntry{});
    }
    if (room.kind == ChestRoomKind) {
        PopulateChestRoom(room);
        return;
    }
    const bool tiered = value >= 0 && value <= 2;
    // Value 1 covers waves 3 to 5; a value outside 0 to 2 covers waves 0 to 7.
    const std::int32_t base = tiered ? 3 * value : 0;
    const std::int32_t span = tiered ? 3 : 8;
    const bool has0 = AnySlotWithWave(room.spawnSlotsA, base);
    const bool has1 = AnySlotWithWave(room.spawnSlotsA, base + 1);
    const bool has2 = AnySlotWithWave(room.spawnSlotsA, base + 2);
    std::optional<std::int32_t> excluded;
    // With all three waves present the base wave stays and one of the others drops out; with only
    // the first and third, either may go.
    if (has0 && has1 && has2) {
        excluded = RandomSource::Instance().NextBool() ? base + 1 : base + 2;
    } else if (has0 && has2) {
        excluded = RandomSource::Instance().NextBool() ? base : base + 2;
    }
    if (room.level == 0 && value == 0) {
        const std::vector<std::int32_t>& progress = PlayerProfile::Instance().DiscoveryTemplates;
        // Overrides the draw above: wave 2 stays out until entry 1 is completed, and a list too
        // short to hold that entry counts as not completed.
        if ((progress.size() < 2 || progress[1] != CompletedState) && has2) {
            excluded = base + 2;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const RoomSpawnEntry& slot = room.spawnSlotsA[i];
        room.spawnListA[i] = slot;
        // An empty excluded is unequal to any wave, so it drops none.
        const bool takesPart = slot.wave >= base && slot.wave < base + span && slot.wave != excluded;
        room.actorsA[i] = takesPart ? MakeRegularActor(slot) : nullptr;
    }
}

}  // namespace game
