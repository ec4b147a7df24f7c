#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/math/Vec2f.h"
#include "game/data/RoomActor.h"
#include "game/data/SpawnMarker.h"

namespace fw {
class QuadBatch;
}

namespace game {

class Player;
class Room;

// Drives the room actors of the current room: lists up to 30 live actors, pools 30 spawn markers that
// telegraph actors before they enter, hands out the room's waves and notices the end of its fight.
// The floor runs it once per fixed step and in its draw passes; it is reused room after room.
//
// Loops over the list skip empty slots; "featured" queries take the featured actor nearest the end of
// the list and answer a neutral value (0, -1 or the empty string) when none is listed.
class ManagerS2 {
public:
    static constexpr std::int32_t MaxActors = 30;
    static constexpr std::int32_t MaxMarkers = 30;
    // Damage that ends any actor (the non-featured actors of a cleared kind-3 room).
    static constexpr float DefeatDamage = 3.4028235e38f;
    static constexpr std::int32_t DefeatDamageKind = 13;

    static ManagerS2& Instance() {
        static ManagerS2 instance;
        return instance;
    }

    // The listed actors, in list order.
    std::span<const std::shared_ptr<RoomActor>> Actors() const noexcept {
        return std::span<const std::shared_ptr<RoomActor>>(actors.data(), static_cast<std::size_t>(actorCount));
    }
    std::int32_t ActorCount() const noexcept { return actorCount; }
    // Slot i of the list (empty at and above ActorCount): for loops whose calls may change the list.
    const std::shared_ptr<RoomActor>& ActorAt(std::int32_t i) const;
    std::int32_t MarkerCount() const noexcept { return markerCount; }
    // Marker i of the pool (those below MarkerCount are in use).
    const game::SpawnMarker& MarkerAt(std::int32_t i) const;
    std::int32_t WaveCursorA() const noexcept { return waveCursorA; }
    std::int32_t WaveCursorB() const noexcept { return waveCursorB; }
    std::int32_t WaveCursorD() const noexcept { return waveCursorD; }
    float FightClock() const noexcept { return fightClock; }

    // Lists the actor, starting its life in the room and recording it as seen. False (nothing done)
    // for no actor or a full list: the caller keeps what was refused.
    bool AddActor(std::shared_ptr<RoomActor> actor, Room* room, std::int32_t keep);
    // Starts the next free marker for the actor; false for no actor or when all 30 are in use.
    bool SpawnMarker(std::shared_ptr<RoomActor> actor, fw::Vec2f referencePoint);
    // Cancels every marker in use.
    void ClearMarkers();
    // Silences and lets go of every listed actor.
    void ClearActors();
    // Forgets the last room's actors and markers without calling them, then hands out the room's
    // first waves.
    void BeginRoom(Room& room, bool immediate);
    // The fixed step: the room's end, the actors, the waves, the markers and the timed group.
    void Update(Room& room, Player& player, float dt);

    // The featured actor's values for the interface.
    float GetFeaturedGauge() const;
    float GetFeaturedComboA() const;
    float GetFeaturedComboB() const;
    std::int32_t GetFeaturedId() const;
    std::string GetFeaturedName() const;
    std::int32_t GetFeaturedNumber() const;

    // Notifications and sounds.
    // The player was hit: every alive actor reacts, last to first.
    void NotifyPlayerHit();
    void NotifyPlayerNotice();
    // Adds what the listed actors carry to the profile's currencies.
    void CollectActorRewards();
    void StopAllSounds();
    void ValidateSoundHandles();
    // Ends every listed actor that is not featured.
    void DefeatNonFeatured();
    // No marker is in use and no actor but a featured one is alive.
    bool IsClearOfNonFeatured() const;

    // Draw passes. large: actors of category 1 and up; otherwise those of category 0 and below, then
    // the markers in use.
    void DrawActors(fw::QuadBatch& batch, fw::Vec2f offset, bool large) const;
    void DrawOverlays(fw::QuadBatch& batch, fw::Vec2f offset) const;
    void DrawExtra(fw::QuadBatch& batch, float a, float b, float c, float d, float e, float f) const;

    // The boss banner's choice of title: the featured actor goes by its alternative name (false
    // without a featured actor).
    bool IsFeaturedAlternate() const;

private:
    // Calls f on every listed actor from the last slot to the first, skipping empty slots.
    template <typename F>
    void EachActorLastToFirst(F&& f) const {
        for (std::int32_t i = actorCount - 1; i >= 0; --i) {
            if (RoomActor* actor = actors[static_cast<std::size_t>(i)].get()) {
                f(*actor);
            }
        }
    }
    const RoomActor* FindFeatured() const;
    void CheckRoomCleared(Room& room);
    void RunDefeatSteps(Room& room);
    void UpdateActors(Room& room, Player& player, float dt);
    void RemoveActorAt(std::int32_t slot);
    void PickLastStanding();
    void HandOutWaves(Room& room, const Player& player);
    void UpdateMarkers(Room& room, const Player& player, float dt);
    void RecordDiscovery(const RoomActor& actor) const;

    std::array<std::shared_ptr<RoomActor>, MaxActors> actors{};
    std::array<game::SpawnMarker, MaxMarkers> markers{};
    std::int32_t actorCount = 0;
    std::int32_t markerCount = 0;
    std::int32_t waveCursorA = 0;
    std::int32_t waveCursorB = 0;
    float fightClock = 0.0f;
    std::int32_t waveCursorD = 0;
};

}  // namespace game
