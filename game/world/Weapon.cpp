/*
 * Builds a weapon's firing state from its template record, puts it back to a fresh start, and
 * answers the timing, actor supply and sound claim questions that go with it. Construction and
 * Reset both leave the group and cooldown timers full, which lets the next triggered step fire
 * without a wait. The slots for attached beams are kept at one per muzzle point, since firing
 * indexes them by point. Without a record template_ stays null, and the delay, cooldown and repeat
 * helpers then answer zero.
 */
#include "game/world/Weapon.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "game/data/RoomActor.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/world/Projectile.h"

namespace game {

namespace {

// Supply actors are in play from their release until they leave the fight.
bool Available(const std::shared_ptr<RoomActor>& actor) { return actor != nullptr && !actor->IsAlive(); }

bool Matches(const std::shared_ptr<RoomActor>& actor, std::int32_t kind, std::int32_t id) {
    return Available(actor) && actor->GetCategory() == kind && actor->GetRecordId() == id;
}

}  // namespace

Weapon::Weapon(std::int32_t templateId, std::string name, OwnerRef shooter, fw::Vec2f offset, float angleOffset)
    : name_(std::move(name)), shooter_(shooter), templateId_(templateId), offset_(offset), angleOffset_(angleOffset) {
    if (templateId_ < 0) {
        return;
    }
    template_ = &WeaponTemplateDatabase::Instance().Get(templateId_);
    // Timers count up to their limits, so starting them at the limit means already waited for.
    // With a first delay of 0.5 the timer starts at 0.5 and the first group fires in the first
    // triggered step.
    groupTimer_ = GroupDelay(0);
    cooldownTimer_ = Cooldown();
    attached_.resize(template_->MuzzlePoints.size());
    spinRate_ = template_->SweepSpeed;
    // Set as recovering sets it, so the first sequence accelerates its spin like every later one.
    spinAcceleration_ = template_->SweepAcceleration;
    actorSupply_ = template_->CollectSpawnedTemplates();
    cyclePeriod_ = ComputeCyclePeriod();
    cycleTimer_ = cyclePeriod_;
}

Weapon::Weapon(std::int32_t templateId, OwnerRef shooter)
    : Weapon(templateId, DefaultName, shooter, fw::Vec2f::Zero, 0.0f) {}

std::int32_t Weapon::Repeats() const noexcept {
    if (template_ == nullptr) {
        return 0;
    }
    return template_->CyclePause > 0.0f ? std::max(template_->RepeatCount, 1) : template_->RepeatCount;
}

float Weapon::Cooldown() const noexcept { return template_ != nullptr ? template_->CyclePause : 0.0f; }

float Weapon::GroupDelay(std::int32_t index) const noexcept {
    if (template_ == nullptr || index < 0 || static_cast<std::size_t>(index) >= template_->Groups.size()) {
        return 0.0f;
    }
    return template_->Groups[static_cast<std::size_t>(index)].Delay;
}

// With a cooldown the repeats count towards the period; without one it is a single pass over the
// groups, so delays 0.5, 0.1 and 0.1 give 0.7.
float Weapon::ComputeCyclePeriod() const {
    if (Cooldown() > 0.0f) {
        return WeaponTemplate::CycleDelaySum(template_->Groups, Repeats()) + Cooldown();
    }
    if (IsFirstGroupDelayZero()) {
        return 0.25f;
    }
    float sum = 0.0f;
    for (const WeaponShotGroup& group : template_->Groups) {
        sum += group.Delay;
    }
    return sum;
}

bool Weapon::IsFirstGroupDelayZero() const noexcept {
    return template_ == nullptr || template_->Groups.empty() || template_->Groups.front().Delay == 0.0f;
}

// Without a cooldown, delays 0.5, 0.1 and 0.1 give 0.7 - 0.5 = 0.2. When the first delay is zero,
// nothing is taken off and the whole 0.25 is returned.
float Weapon::FiringTime() const noexcept {
    return Cooldown() > 0.0f ? cyclePeriod_ - Cooldown() : cyclePeriod_ - GroupDelay(0);
}

// The sum is done unsigned because signed overflow is undefined. From -2 the next value would be
// -1, so 0 is returned.
std::int32_t Weapon::NextVolleyNumber(std::int32_t current) noexcept {
    std::uint32_t next = static_cast<std::uint32_t>(current) + 1u;
    if (static_cast<std::int32_t>(next) == -1) {
        next += 1u;
    }
    return static_cast<std::int32_t>(next);
}

// The spin, cycle timer, volley number and sound claims carry on unchanged. Beams are released
// before the slots are resized, while their handles are still there.
void Weapon::Reset() {
    groupIndex_ = 0;
    repeatIndex_ = 0;
    if (templateId_ >= 0) {
        template_ = &WeaponTemplateDatabase::Instance().Get(templateId_);
        groupTimer_ = GroupDelay(0);
        cooldownTimer_ = Cooldown();
    }
    sequenceRunning_ = false;
    midSequence_ = false;
    ReleaseAttached();
    if (template_ != nullptr) {
        attached_.resize(template_->MuzzlePoints.size());
    }
}

void Weapon::ReleaseAttached() {
    for (ProjectileHandle& handle : attached_) {
        if (Projectile* beam = handle.Get()) {
            beam->ReleaseChain();
        }
        handle.Reset();
    }
}

// The actor stays in the list and is not marked, so repeated calls return the same one until it is
// alive.
std::shared_ptr<RoomActor> Weapon::TakeAvailableActor(std::int32_t kind, std::int32_t id) {
    const auto found = std::find_if(actorSupply_.begin(), actorSupply_.end(),
                                    [&](const std::shared_ptr<RoomActor>& actor) { return Matches(actor, kind, id); });
    return found != actorSupply_.end() ? *found : nullptr;
}

std::int32_t Weapon::CountAvailableActors(std::int32_t kind, std::int32_t id) const {
    return static_cast<std::int32_t>(std::count_if(actorSupply_.begin(), actorSupply_.end(),
                                                   [&](const std::shared_ptr<RoomActor>& actor) { return Matches(actor, kind, id); }));
}

std::int32_t Weapon::CountAllAvailableActors() const {
    return static_cast<std::int32_t>(std::count_if(actorSupply_.begin(), actorSupply_.end(), Available));
}

// Without SingleTrigger the flag is left untouched and every claim succeeds.
bool Weapon::Claim(bool& claimed) const noexcept {
    if (template_ == nullptr || !template_->SingleTrigger) {
        return true;
    }
    const bool first = !claimed;
    claimed = true;
    return first;
}

bool Weapon::ClaimStopSound() noexcept { return Claim(stopSoundClaimed_); }

bool Weapon::ClaimRemovalSound() noexcept { return Claim(removalSoundClaimed_); }

void Weapon::ResetSoundClaims() noexcept {
    stopSoundClaimed_ = false;
    removalSoundClaimed_ = false;
}

}  // namespace game
