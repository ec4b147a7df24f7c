// What the actor manager, the interface and the world ask of a featured actor.
#include <cstddef>
#include <cstdint>

#include "game/data/TemplateA.h"
#include "game/services/MathUtil.h"

namespace game {

// A featured actor fights while it has health and is still around while a clip (its dying clip)
// plays; it reports through its sight points and is never asked for a hurt box.
bool TemplateA::IsAlive() const { return Health > 0.0f; }
bool TemplateA::IsDefeated() const { return Dead; }
bool TemplateA::IsFinished() const { return Health <= 0.0f && CurrentClip < 0; }
bool TemplateA::IsDying() const { return CurrentClip >= 0 && CurrentClip == DyingClip; }
bool TemplateA::IsDead() const { return Dead; }
bool TemplateA::IsFeatured() const { return Health > 0.0f || CurrentClip >= 0; }
bool TemplateA::IsLastStandingCandidate() const { return false; }
void TemplateA::BecomeLastStanding() {}
bool TemplateA::IsStunned() const { return StunTime > 0.0f; }
bool TemplateA::IsSecondForm() const { return SecondForm; }

// Every featured actor is of the fourth discovery group; its category value orders the codex.
std::int32_t TemplateA::GetCategory() const { return OwnerKind; }
std::int32_t TemplateA::GetRecordId() const { return RecordId; }
std::int32_t TemplateA::GetCategoryValue() const { return CategoryValue; }
std::int32_t TemplateA::GetKind() const { return 0; }

float TemplateA::GetHealthFraction() const { return (Health - FreezeDamage) / ScaledMaxHealth(); }
float TemplateA::GetFeaturedGauge() const { return GetHealthFraction(); }
// Combo value A is the combo level, B the combo pitch the hit sound follows.
float TemplateA::GetComboValueA() const { return (ComboPitch - 1.0f) / 9.0f; }
float TemplateA::GetComboValueB() const { return MathUtil::ClampFloat((ComboPrevious - 1.0f) / 4.5f, 0.0f, 1.0f); }
std::int32_t TemplateA::GetFeaturedNumber() const { return 0; }
std::int32_t TemplateA::GetInterfaceFlag() const { return 0; }
std::int32_t TemplateA::GetTextIndex() const { return 0; }
bool TemplateA::HasAlternateName() const { return false; }
bool TemplateA::IsVariant() const { return false; }
std::int32_t TemplateA::GetReward() const { return 0; }
std::int32_t TemplateA::GetDropAmount() const { return DropAmount; }
std::int32_t TemplateA::GetDeathDropFrames() const { return DeathDropFrames; }
std::int32_t TemplateA::GetMaterial() const { return Material; }

fw::Vec2f TemplateA::GetPosition() const { return Position; }
void TemplateA::SetPosition(fw::Vec2f position) {
    Position = position;
    Offset = position - ClipPosition;
}
fw::Vec2f TemplateA::GetPreviousPosition() const { return PreviousPosition; }
float TemplateA::GetAngle() const { return Angle; }
float TemplateA::GetExtentX() const { return SecondForm ? Extent2.X : Extent1.X; }
float TemplateA::GetExtentY() const { return SecondForm ? Extent2.Y : Extent1.Y; }

bool TemplateA::IsSightActive() const {
    if (CurrentClip < 0 || static_cast<std::size_t>(CurrentClip) >= Clips.size() || CurrentClip == DyingClip ||
        static_cast<std::size_t>(CurrentClip) >= SightTracks.size() ||
        SightTracks[static_cast<std::size_t>(CurrentClip)].size() != AllSightPoints.size()) {
        return false;
    }
    for (const SightPoint* point : AllSightPoints) {
        if (point != nullptr && point->Active) {
            return true;
        }
    }
    return false;
}

// Struck through its sight points only: the empty box.
CollisionBox TemplateA::GetHurtBox() const { return CollisionBox::Empty; }

// The player's strikes reach it (through its sight points); its harmful points hurt the player in its
// own name.
bool TemplateA::CanBeStruck() const { return true; }
OwnerRef TemplateA::GetHitSource() const { return GetOwnerRef(); }
float TemplateA::GetImpactWeight() const { return 0.0f; }
float TemplateA::GetSizeFactor() const { return 0.0f; }
bool TemplateA::IsShotImmune() const { return false; }
bool TemplateA::IgnoresProjectiles() const { return false; }
float TemplateA::DeflectChance() const { return 0.0f; }
bool TemplateA::IsAutoTargetExempt() const { return false; }
bool TemplateA::HurtsOnTouch() const { return false; }
float TemplateA::GetEffortCount() const { return 0.0f; }
std::int32_t TemplateA::GetEffortValue() const { return 0; }
float TemplateA::GetEffortTime() const { return 0.0f; }

void TemplateA::NotifySmashStart(std::int32_t, float) {}
void TemplateA::DelayAttack(std::int32_t) {}
void TemplateA::LimitIntroWait(float) {}
void TemplateA::OnPlayerHit() {}
void TemplateA::OnPlayerNotice() {}

}  // namespace game
