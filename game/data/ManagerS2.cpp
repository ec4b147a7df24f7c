/*
 * Runs a room's fight over two arrays, actors and spawn markers, whose entries in use are packed
 * at the front up to their counts. BeginRoom empties both and asks the room for its first waves.
 * Each Update then checks for the end of the fight, steps the actors, hands out further waves and
 * steps the markers, which release their actors into the list through AddActor. Calls made during
 * a walk may change the lists, so the update loops run from last to first and check the counts
 * again.
 */
#include "game/data/ManagerS2.h"

#include <utility>
#include <vector>

#include "framework/base/Errors.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "game/world/ProjectileManager.h"

namespace game {

namespace {

constexpr std::int32_t FightEndsWithFeaturedKind = 3;
constexpr std::int32_t ExitRoomKind = 8;
constexpr std::int32_t GuidedMode = 4;
constexpr std::int32_t LastStageMode = 7;
// In the last stage the follow-up waits for the actors' shots, except in this layout.
constexpr std::int32_t ShotsIgnoredLayout = 29;
constexpr std::int32_t WaveThresholdWithSelection = 3;

bool AnyShotsActive() {
    const ProjectileManager& shots = ProjectileManager::Instance();
    return shots.playerPool.HasActive() || shots.enemyPool.HasActive();
}

// Categories without a list give null, which RecordDiscovery takes as nothing to record. The
// pointer refers into the profile, which keeps ownership.
std::vector<std::int32_t>* DiscoveryArray(PlayerProfile& profile, std::int32_t category) {
    switch (category) {
    case 0:
        return &profile.DiscoveryGroup0;
    case 1:
        return &profile.DiscoveryGroup1;
    case 2:
        return &profile.DiscoveryGroup2;
    case 4:
        return &profile.DiscoveryTemplates;
    default:
        return nullptr;
    }
}

}  // namespace

// The limit is the pool's size, not markerCount, so a marker that is not in use can be read too.
const game::SpawnMarker& ManagerS2::MarkerAt(std::int32_t i) const {
    if (i < 0 || i >= MaxMarkers) {
        throw fw::IndexOutOfRangeError("marker " + std::to_string(i) + " is outside 0-29");
    }
    return markers[static_cast<std::size_t>(i)];
}

const std::shared_ptr<RoomActor>& ManagerS2::ActorAt(std::int32_t i) const {
    if (i < 0 || i >= MaxActors) {
        throw fw::IndexOutOfRangeError("actor slot " + std::to_string(i) + " is outside 0-29");
    }
    return actors[static_cast<std::size_t>(i)];
}

bool ManagerS2::AddActor(std::shared_ptr<RoomActor> actor, Room* room, std::int32_t keep) {
    if (!actor || actorCount >= MaxActors) {
        return false;
    }
    // The move below empties the pointer, so both calls on the actor have to come before it.
    actor->Reset(true, room, keep);
    RecordDiscovery(*actor);
    actors[static_cast<std::size_t>(actorCount)] = std::move(actor);
    ++actorCount;
    return true;
}

void ManagerS2::RecordDiscovery(const RoomActor& actor) const {
    const std::int32_t record = actor.GetRecordId();
    std::vector<std::int32_t>* states = DiscoveryArray(PlayerProfile::Instance(), actor.GetCategory());
    if (record < 0 || states == nullptr || record >= static_cast<std::int32_t>(states->size())) {
        return;
    }
    std::int32_t& state = (*states)[static_cast<std::size_t>(record)];
    // A state of 2 is kept, so meeting the actor again never lowers it to 1.
    if (state != 2) {
        state = 1;
    }
}

bool ManagerS2::SpawnMarker(std::shared_ptr<RoomActor> actor, fw::Vec2f referencePoint) {
    if (!actor || markerCount >= MaxMarkers) {
        return false;
    }
    markers[static_cast<std::size_t>(markerCount)].Start(std::move(actor), referencePoint);
    ++markerCount;
    return true;
}

void ManagerS2::ClearMarkers() {
    for (std::int32_t i = 0; i < markerCount; ++i) {
        markers[static_cast<std::size_t>(i)].Cancel();
    }
    markerCount = 0;
}

void ManagerS2::ClearActors() {
    for (std::int32_t i = 0; i < actorCount; ++i) {
        // The slot is emptied before StopSounds runs, and the local pointer keeps the actor alive
        // for that call.
        if (const std::shared_ptr<RoomActor> actor = std::exchange(actors[static_cast<std::size_t>(i)], nullptr)) {
            actor->StopSounds();
        }
    }
    actorCount = 0;
}

void ManagerS2::BeginRoom(Room& room, bool immediate) {
    for (std::int32_t i = 0; i < actorCount; ++i) {
        actors[static_cast<std::size_t>(i)] = nullptr;
    }
    actorCount = 0;
    for (std::int32_t i = 0; i < markerCount; ++i) {
        markers[static_cast<std::size_t>(i)].Start(nullptr, fw::Vec2f::Zero);
    }
    markerCount = 0;
    waveCursorA = waveCursorB = waveCursorD = 0;
    fightClock = 0.0f;
    // Both counts are zero by now, so what the room adds starts at slot 0. The returned cursor is
    // kept for HandOutWaves, which stops asking once it is negative.
    waveCursorA = room.SpawnNextWave(0, immediate, fw::Vec2f::Zero);
    waveCursorB = room.SpawnNextWaveB(waveCursorB, immediate, fw::Vec2f::Zero);
}

void ManagerS2::Update(Room& room, Player& player, float dt) {
    // A marker in use still holds an actor about to enter, so the fight cannot end before the
    // markers are gone. The check comes first and therefore judges the lists as the previous step
    // left them.
    if (markerCount == 0 && room.IsCleared()) {
        CheckRoomCleared(room);
    }
    UpdateActors(room, player, dt);
    HandOutWaves(room, player);
    UpdateMarkers(room, player, dt);
}

void ManagerS2::CheckRoomCleared(Room& room) {
    bool fighterLeft = false;
    for (std::int32_t i = 0; i < actorCount; ++i) {
        const std::shared_ptr<RoomActor>& actor = actors[static_cast<std::size_t>(i)];
        // Empty slots, dead actors and featured actors do not count as fighters.
        fighterLeft = fighterLeft || (actor && actor->IsAlive() && !actor->IsFeatured());
    }
    if (fighterLeft) {
        // Only a featured actor's room ends the fight for the actors still standing.
        if (room.Kind() != FightEndsWithFeaturedKind) {
            return;
        }
        // The remaining actors are ended here, and the defeat steps follow within the same call.
        DefeatNonFeatured();
    } else if (room.Kind() == ExitRoomKind && room.IsFeatureCReady()) {
        // A kind-8 room whose feature is ready goes straight to the room's follow-up, bypassing
        // the floor's notification and the conditions in RunDefeatSteps.
        room.OnActorRemoved();
        return;
    }
    RunDefeatSteps(room);
}

// While a condition holds mayFinish back and the room still counts as cleared, this runs again on
// every step, so the floor's OnRoomCleared is called repeatedly as well.
void ManagerS2::RunDefeatSteps(Room& room) {
    Floor& floor = Floor::Instance();
    floor.OnRoomCleared();
    const PlayerProfile& profile = PlayerProfile::Instance();
    bool mayFinish = true;
    // In the introduction a room's doors wait for the guide: they open once it has said its line and
    // waits for the player to try the lesson (its start room opens after the opening line), and
    // for good once the script is over.
    const GuidePresenter& guide = GuidePresenter::Instance();
    if (profile.GameMode == GuidedMode && !guide.IsAwaitingAction() && !guide.IsFinished()) {
        mayFinish = false;
    }
    if (room.Kind() == FightEndsWithFeaturedKind) {
        for (std::int32_t i = 0; i < actorCount; ++i) {
            const std::shared_ptr<RoomActor>& actor = actors[static_cast<std::size_t>(i)];
            // CheckRoomCleared ignores featured actors, so this is where a kind-3 room waits until
            // each one still listed reports its defeat.
            if (actor && actor->IsFeatured() && !actor->IsDefeated()) {
                mayFinish = false;
            }
        }
    }
    if (profile.GameMode == LastStageMode && room.TemplateIndex() != ShotsIgnoredLayout &&
        ProjectileManager::Instance().enemyPool.HasActive()) {
        mayFinish = false;
    }
    if (mayFinish && floor.AreLineTimersIdle()) {
        room.OnActorRemoved();
    }
}

void ManagerS2::UpdateActors(Room& room, Player& player, float dt) {
    // Removal fills the gap with the last actor, which a backward walk has already updated. With
    // five actors, removing slot 2 moves slot 4's actor there and the walk goes on at slot 1, so
    // nobody is skipped or updated twice.
    for (std::int32_t i = actorCount - 1; i >= 0; --i) {
        if (i >= actorCount) {
            // An update ended earlier slots' actors (cleared the list).
            continue;
        }
        // This copy shares ownership, so the actor survives even if its own update clears the
        // list.
        const std::shared_ptr<RoomActor> actor = actors[static_cast<std::size_t>(i)];
        if (!actor) {
            continue;
        }
        actor->Update(player, room, dt);
        ProjectileManager::Instance().playerPool.CollideWithActor(actor);
        // The update or the collision may have changed the list, so the slot must still hold this
        // actor before it is removed.
        if (i < actorCount && actors[static_cast<std::size_t>(i)] == actor && actor->IsFinished()) {
            RemoveActorAt(i);
            PickLastStanding();
        }
    }
}

// Fills the gap with the last entry, which keeps the list packed but not in order. When slot is
// itself the last, the second assignment still leaves it empty. Needs at least one listed actor.
void ManagerS2::RemoveActorAt(std::int32_t slot) {
    const std::size_t last = static_cast<std::size_t>(actorCount - 1);
    actors[static_cast<std::size_t>(slot)] = std::move(actors[last]);
    actors[last] = nullptr;
    --actorCount;
}

// Looks for an actor to promote after a removal. One living actor that is no candidate, or whose
// category is above 1, calls the whole thing off.
void ManagerS2::PickLastStanding() {
    RoomActor* candidate = nullptr;
    for (std::int32_t i = actorCount - 1; i >= 0; --i) {
        RoomActor* actor = actors[static_cast<std::size_t>(i)].get();
        if (actor == nullptr || !actor->IsAlive()) {
            continue;
        }
        const bool mayBeLast = actor->IsLastStandingCandidate();
        const std::int32_t category = actor->GetCategory();
        if (!mayBeLast || category > 1) {
            return;
        }
        // Negative categories neither prevent the promotion nor receive it. Later finds overwrite
        // earlier ones, so of several eligible actors the one in the lowest slot is chosen.
        if (category >= 0) {
            candidate = actor;
        }
    }
    if (candidate != nullptr) {
        candidate->BecomeLastStanding();
    }
}

void ManagerS2::HandOutWaves(Room& room, const Player& player) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    // Wave A normally waits for an empty list; with the selection active it comes as soon as three
    // or fewer actors are listed. Dead actors count until UpdateActors removes them.
    const std::int32_t threshold =
        profile.SelectionsActive && profile.OptionSelection8 != 0 ? WaveThresholdWithSelection : 0;
    if (actorCount <= threshold && markerCount == 0 && waveCursorA >= 0 && !AnyShotsActive()) {
        if (profile.GameMode == GuidedMode) {
            GuidePresenter::Instance().OnFinalTrigger(false);
        }
        waveCursorA = room.SpawnNextWave(waveCursorA + 1, false, player.GetPosition());
    }
    // The count is read afresh, so actors that wave A has just listed hold wave B back. The
    // selection's threshold does not apply here.
    if (actorCount == 0 && waveCursorB >= 0 && !AnyShotsActive()) {
        waveCursorB = room.SpawnNextWaveB(waveCursorB + 1, false, player.GetPosition());
    }
}

void ManagerS2::UpdateMarkers(Room& room, const Player& player, float dt) {
    // The clock runs from BeginRoom on and, with the cursor, is handed to the room each step, so
    // this group goes by time and not by how many actors are left.
    fightClock += dt;
    waveCursorD = room.SpawnGroupD(waveCursorD, fightClock, player.GetPosition());
    for (std::int32_t i = markerCount - 1; i >= 0; --i) {
        if (i >= markerCount) {
            continue;
        }
        game::SpawnMarker& marker = markers[static_cast<std::size_t>(i)];
        if (std::shared_ptr<RoomActor> released = marker.Update(dt)) {
            // A full list refuses it; the room still holds the actor and hands it over again.
            AddActor(std::move(released), &room, 1);
        }
        // Releasing an actor does not free the marker by itself; its slot is given up only once it
        // reports itself inactive.
        if (!marker.IsActive()) {
            const std::size_t last = static_cast<std::size_t>(markerCount - 1);
            // Swapping keeps the markers in use packed at the front. The one moved into slot i has
            // had its update in this walk, and the freed one is reset at the end for reuse.
            std::swap(markers[static_cast<std::size_t>(i)], markers[last]);
            markers[last].Start(nullptr, fw::Vec2f::Zero);
            --markerCount;
        }
    }
}

}  // namespace game
