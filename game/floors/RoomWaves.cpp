// The current room's waves handed to the actor manager, and its short effect phase.
#include <algorithm>

#include "game/data/ManagerS2.h"
#include "game/data/RoomActor.h"
#include "game/floors/Room.h"
#include "game/menus/GameSettings.h"

namespace game {

namespace {

// SpawnNextWave compares a room's kind with this value and gives such a room no immediate waves.
constexpr std::int32_t ChestRoomKind = 8;
// Seconds in one phase step. A phase run is two steps long, so it ends after 0.15 s.
constexpr float PhaseStepTime = 0.075f;

using HeldActors = std::vector<std::shared_ptr<RoomActor>>;

// A null pointer counts as not alive, so callers can pass list entries unchecked.
bool IsAlive(const std::shared_ptr<RoomActor>& actor) { return actor && actor->IsAlive(); }

// Straight into the manager's list, or behind a spawn marker at the reference point.
bool Release(const std::shared_ptr<RoomActor>& actor, Room& room, bool immediate, fw::Vec2f referencePoint) {
    // False means that the manager refused the actor. NextWave and ReleaseHeld then keep it in the
    // held list.
    ManagerS2& manager = ManagerS2::Instance();
    return immediate ? manager.AddActor(actor, &room, 0) : manager.SpawnMarker(actor, referencePoint);
}

// Hands over the living held actors; those refused again stay held.
void ReleaseHeld(HeldActors& held, Room& room, bool immediate, fw::Vec2f referencePoint) {
    // Null and dead actors leave the list without being handed over, so an actor that died while
    // held cannot keep it from emptying.
    std::erase_if(held, [&](const std::shared_ptr<RoomActor>& actor) {
        return !IsAlive(actor) || Release(actor, room, immediate, referencePoint);
    });
}

// Returns the wave it released, or -1 when no wave from firstWave on has a living actor. While
// actors are held it only retries those and returns firstWave - 1, so a caller that goes on from
// the result plus one asks for the same wave again.
std::int32_t NextWave(Room& room, const Room::SpawnList& entries, const Room::ActorList& actors, HeldActors& held,
                      std::int32_t firstWave, bool immediate, fw::Vec2f referencePoint) {
    // A start at 0 or below forgets the held actors. The retry below therefore runs only from wave
    // 1 up and returns at least 0, which cannot be mistaken for -1.
    if (firstWave <= 0) {
        held.clear();
    }
    if (!held.empty()) {
        ReleaseHeld(held, room, immediate, referencePoint);
        return firstWave - 1;
    }
    // Entry i describes actor i, so the surplus of the longer list is ignored.
    const std::size_t count = std::min(entries.size(), actors.size());
    std::int32_t top = 0;
    for (const RoomSpawnEntry& entry : entries) {
        top = std::max(top, entry.wave);
    }
    // Waves without a living actor are passed over. With living actors in waves 0, 1 and 3, a
    // firstWave of 2 releases wave 3 and returns 3.
    for (std::int32_t wave = std::max(firstWave, 0); wave <= top; ++wave) {
        bool released = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].wave != wave || !IsAlive(actors[i])) {
                continue;
            }
            // Set before the hand-over, so a wave whose actors were all refused still counts as
            // released and its actors wait in held.
            released = true;
            if (!Release(actors[i], room, immediate, referencePoint)) {
                held.push_back(actors[i]);
            }
        }
        if (released) {
            return wave;
        }
    }
    return -1;
}

}  // namespace

std::int32_t Room::SpawnNextWave(std::int32_t firstWave, bool immediate, fw::Vec2f referencePoint) {
    if (immediate && kind == ChestRoomKind) {
        return -1;
    }
    return NextWave(*this, spawnListA, actorsA, heldWaveA_, firstWave, immediate, referencePoint);
}

std::int32_t Room::SpawnNextWaveB(std::int32_t firstWave, bool immediate, fw::Vec2f referencePoint) {
    return NextWave(*this, spawnListB, actorsB, heldWaveB_, firstWave, immediate, referencePoint);
}

void Room::SpawnGroupC(std::int32_t number, fw::Vec2f referencePoint) {
    // One living actor anywhere in the group blocks the summon, whichever number it belongs to.
    if (std::any_of(actorsC.begin(), actorsC.end(), IsAlive)) {
        return;
    }
    const std::size_t count = std::min(spawnListC.size(), actorsC.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<RoomActor>& actor = actorsC[i];
        if (spawnListC[i].wave != number || !actor || actor->IsAlive()) {
            continue;
        }
        actor->SetPosition({spawnListC[i].x, spawnListC[i].y});
        actor->Reset(true, this, 0);
        if (!ManagerS2::Instance().SpawnMarker(actor, referencePoint)) {
            // No marker free: the summon stays dormant, so it cannot hold the room's fight open.
            actor->Reset(false, nullptr, 0);
        }
    }
}

// Returns the cursor for the next call. With a cursor of 2, entries 2 and 3 due and accepted and
// entry 4 not yet due, the result is 4.
std::int32_t Room::SpawnGroupD(std::int32_t cursor, float elapsed, fw::Vec2f referencePoint) {
    const std::int32_t count = static_cast<std::int32_t>(std::min(spawnListD.size(), actorsD.size()));
    std::int32_t next = cursor;
    for (std::int32_t i = std::max(cursor, 0); i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        if (spawnListD[at].time > elapsed || !IsAlive(actorsD[at])) {
            continue;
        }
        // With no marker free, the refused entry's own index is returned, so the next call starts
        // with it again.
        if (!ManagerS2::Instance().SpawnMarker(actorsD[at], referencePoint)) {
            return i;
        }
        next = i + 1;
    }
    return next;
}

void Room::SetPhase(std::int32_t value) {
    // A refused phase 2 leaves the running phase and its timer as they were.
    if (value == 2 && GameSettings::Instance().ReduceFlashing()) {
        return;
    }
    phase = value;
    phaseTimer = 0.0f;
}

// Phases run in pairs, 0-1, 2-3 and 4-5, and a negative phase is idle. Started at 2, the phase
// becomes 3 after one step and -1 after the next, because reaching the first number of another
// pair ends the run.
void Room::UpdatePhase(float phaseDt) {
    if (phase < 0) {
        return;
    }
    phaseTimer += phaseDt;
    if (phaseTimer < PhaseStepTime) {
        return;
    }
    // The remainder is kept, so uneven frame times do not stretch the steps. A call advances one
    // step at most.
    phaseTimer -= PhaseStepTime;
    ++phase;
    if (phase == 2 || phase == 4 || phase == 6) {
        phase = -1;
    }
}

std::int32_t Room::EncounterMusicIndex() const noexcept { return spawnListB.empty() ? 0 : spawnListB.front().index; }

}  // namespace game
