/*
 * Answers questions about the actors a ManagerS2 holds and passes events, damage, sound and draw
 * calls on to them. The featured getters share one search and fall back to a neutral value when no
 * actor is featured, so their callers need no check first. The loops written out here skip empty
 * slots, and the sound and draw methods cover the markers as well. Rewards flow the other way, out
 * of the actors into the PlayerProfile singleton.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "game/data/ManagerS2.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

constexpr std::int32_t LargeActorCategory = 2;

// The sum is taken in 64 bits so that it cannot wrap: 2,000,000,000 plus 2,000,000,000 stays
// 4,000,000,000 until the clamp cuts it to CurrencyLimit. There is no floor at zero: 10 with a
// gain of -30 gives -20.
std::int32_t AddCapped(std::int32_t value, std::int64_t gain) {
    const std::int64_t sum = std::int64_t{value} + gain;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              PlayerProfile::CurrencyLimit));
}

}  // namespace

// Searches from the end, so with featured actors in slots 1 and 4 the one in slot 4 wins. IsAlive
// is not asked, so a dead featured actor still in the list is found. The pointer is borrowed from
// its slot.
const RoomActor* ManagerS2::FindFeatured() const {
    for (std::int32_t i = actorCount - 1; i >= 0; --i) {
        const RoomActor* actor = actors[static_cast<std::size_t>(i)].get();
        if (actor != nullptr && actor->IsFeatured()) {
            return actor;
        }
    }
    return nullptr;
}

float ManagerS2::GetFeaturedGauge() const {
    const RoomActor* featured = FindFeatured();
    return featured != nullptr ? featured->GetFeaturedGauge() : 0.0f;
}

float ManagerS2::GetFeaturedComboA() const {
    const RoomActor* featured = FindFeatured();
    return featured != nullptr ? featured->GetComboValueA() : 0.0f;
}

float ManagerS2::GetFeaturedComboB() const {
    const RoomActor* featured = FindFeatured();
    return featured != nullptr ? featured->GetComboValueB() : 0.0f;
}

// -1 stands for no featured actor, because 0 is a valid record index.
std::int32_t ManagerS2::GetFeaturedId() const {
    const RoomActor* featured = FindFeatured();
    return featured != nullptr ? featured->GetRecordId() : -1;
}

bool ManagerS2::IsFeaturedAlternate() const {
    const RoomActor* featured = FindFeatured();
    return featured != nullptr && featured->HasAlternateName();
}

std::string ManagerS2::GetFeaturedName() const {
    const RoomActor* featured = FindFeatured();
    return featured != nullptr ? featured->GetName() : std::string();
}

std::int32_t ManagerS2::GetFeaturedNumber() const {
    const RoomActor* featured = FindFeatured();
    return featured != nullptr ? featured->GetFeaturedNumber() : 0;
}

void ManagerS2::NotifyPlayerHit() {
    EachActorLastToFirst([](RoomActor& actor) {
        if (actor.IsAlive()) {
            actor.OnPlayerHit();
        }
    });
}

// Unlike NotifyPlayerHit, this also reaches actors that are no longer alive.
void ManagerS2::NotifyPlayerNotice() {
    for (std::int32_t i = 0; i < actorCount; ++i) {
        if (RoomActor* actor = actors[static_cast<std::size_t>(i)].get()) {
            actor->OnPlayerNotice();
        }
    }
}

// Nothing here marks an actor as paid, so a second call over the same list adds the rewards again.
void ManagerS2::CollectActorRewards() {
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::span<const std::int32_t> stageRewards = ConstantTables::Instance().GetSmallTableE();
    for (std::int32_t i = actorCount - 1; i >= 0; --i) {
        const RoomActor* actor = actors[static_cast<std::size_t>(i)].get();
        if (actor == nullptr) {
            continue;
        }
        profile.SetCurrency(AddCapped(profile.Currency, actor->GetReward()));
        // A defeated actor has paid its reward above but brings no upgrade currency.
        if (actor->IsDefeated()) {
            continue;
        }
        if (actor->IsFeatured()) {
            // A game mode outside the table earns nothing.
            const std::int32_t mode = profile.GameMode;
            if (mode >= 0 && mode < static_cast<std::int32_t>(stageRewards.size())) {
                profile.SetUpgradeCurrency(
                    AddCapped(profile.UpgradeCurrency, stageRewards[static_cast<std::size_t>(mode)]));
            }
        } else if (actor->GetCategory() >= LargeActorCategory) {
            // Of the categories in use, 2 and 4 add one each; 0 and 1 add nothing.
            profile.SetUpgradeCurrency(AddCapped(profile.UpgradeCurrency, 1));
        }
    }
}

void ManagerS2::StopAllSounds() {
    EachActorLastToFirst([](RoomActor& actor) { actor.StopSounds(); });
    // Walks all MaxMarkers slots rather than the first markerCount, so a sound held by a slot past
    // the count is stopped too.
    for (std::int32_t i = MaxMarkers - 1; i >= 0; --i) {
        markers[static_cast<std::size_t>(i)].StopSound();
    }
}

void ManagerS2::ValidateSoundHandles() {
    EachActorLastToFirst([](RoomActor& actor) { actor.ValidateSounds(); });
    for (std::int32_t i = MaxMarkers - 1; i >= 0; --i) {
        markers[static_cast<std::size_t>(i)].ValidateSound();
    }
}

void ManagerS2::DefeatNonFeatured() {
    EachActorLastToFirst([](RoomActor& actor) {
        if (!actor.IsFeatured()) {
            actor.TakeDamage(DefeatDamage, DefeatDamageKind, fw::Vec2f::Zero);
        }
    });
}

// Any counted marker keeps the room from being clear, whatever the actors say. Empty slots, dead
// actors and featured actors do not, so an empty list without markers is clear.
bool ManagerS2::IsClearOfNonFeatured() const {
    if (markerCount > 0) {
        return false;
    }
    for (std::int32_t i = 0; i < actorCount; ++i) {
        const RoomActor* actor = actors[static_cast<std::size_t>(i)].get();
        if (actor != nullptr && actor->IsAlive() && !actor->IsFeatured()) {
            return false;
        }
    }
    return true;
}

// Splits the actors into two passes: category 0 when large is false, 1 and above when it is true.
// This border lies lower than LargeActorCategory, so a category 1 actor draws as large yet earns
// no upgrade currency.
void ManagerS2::DrawActors(fw::QuadBatch& batch, fw::Vec2f offset, bool large) const {
    for (std::int32_t i = 0; i < actorCount; ++i) {
        RoomActor* actor = actors[static_cast<std::size_t>(i)].get();
        if (actor != nullptr && (actor->GetCategory() >= 1) == large) {
            actor->Draw(batch, offset);
        }
    }
    // Markers belong to the small pass alone, after its actors; without this return, a caller
    // running both passes would draw them twice.
    if (large) {
        return;
    }
    for (std::int32_t i = markerCount - 1; i >= 0; --i) {
        markers[static_cast<std::size_t>(i)].Draw(batch, offset);
    }
}

void ManagerS2::DrawOverlays(fw::QuadBatch& batch, fw::Vec2f offset) const {
    for (std::int32_t i = 0; i < actorCount; ++i) {
        if (RoomActor* actor = actors[static_cast<std::size_t>(i)].get()) {
            actor->DrawOverlay(batch, offset);
        }
    }
}

void ManagerS2::DrawExtra(fw::QuadBatch& batch, float a, float b, float c, float d, float e, float f) const {
    for (std::int32_t i = 0; i < actorCount; ++i) {
        if (RoomActor* actor = actors[static_cast<std::size_t>(i)].get()) {
            actor->DrawExtra(batch, a, b, c, d, e, f);
        }
    }
}

}  // namespace game
