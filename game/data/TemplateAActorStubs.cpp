// Room actor operations of the featured actor that do nothing yet: each goes to its own source file
// as the actor's behaviour is built.
#include <span>
#include <string>

#include "game/data/TemplateA.h"

namespace game {

bool TemplateA::IsAlive() const { return false; }
bool TemplateA::IsDefeated() const { return false; }
bool TemplateA::IsFinished() const { return false; }
bool TemplateA::IsDying() const { return false; }
bool TemplateA::IsDead() const { return false; }
bool TemplateA::IsLastStandingCandidate() const { return false; }
void TemplateA::BecomeLastStanding() {}
std::int32_t TemplateA::GetCategory() const { return 0; }
std::int32_t TemplateA::GetRecordId() const { return 0; }
std::int32_t TemplateA::GetCategoryValue() const { return 0; }
std::int32_t TemplateA::GetKind() const { return 0; }
bool TemplateA::IsFeatured() const { return false; }
float TemplateA::GetFeaturedGauge() const { return 0.0f; }
float TemplateA::GetComboValueA() const { return 0.0f; }
float TemplateA::GetComboValueB() const { return 0.0f; }
std::int32_t TemplateA::GetFeaturedNumber() const { return 0; }
std::int32_t TemplateA::GetInterfaceFlag() const { return 0; }
std::int32_t TemplateA::GetTextIndex() const { return 0; }
bool TemplateA::HasAlternateName() const { return false; }
bool TemplateA::IsVariant() const { return false; }
bool TemplateA::IsSecondForm() const { return false; }
std::int32_t TemplateA::GetReward() const { return 0; }
std::int32_t TemplateA::GetDropAmount() const { return 0; }
std::int32_t TemplateA::GetDeathDropFrames() const { return 0; }
float TemplateA::GetHealthFraction() const { return 0.0f; }
fw::Vec2f TemplateA::GetPosition() const { return {}; }
void TemplateA::SetPosition(fw::Vec2f) {}
fw::Vec2f TemplateA::GetPreviousPosition() const { return {}; }
float TemplateA::GetAngle() const { return 0.0f; }
float TemplateA::GetExtentX() const { return 0.0f; }
float TemplateA::GetExtentY() const { return 0.0f; }
bool TemplateA::IsSightActive() const { return false; }
CollisionBox TemplateA::GetHurtBox() const { return {}; }
bool TemplateA::TakeDamage(float, std::int32_t, fw::Vec2f) { return false; }
bool TemplateA::StrikeHit(std::int32_t, fw::Vec2f) { return false; }
bool TemplateA::LightHit(std::int32_t, fw::Vec2f) { return false; }
bool TemplateA::LungeHit(std::int32_t, fw::Vec2f, fw::Vec2f, float, float) { return false; }
std::int32_t TemplateA::HeavyHit(std::int32_t, fw::Vec2f, fw::Vec2f, float) { return 0; }
void TemplateA::BlastHit(bool, bool, std::int32_t, float, float, float, fw::Vec2f, float) {}
bool TemplateA::PushHit(float, float, float, fw::Vec2f) { return false; }
bool TemplateA::CanBeStruck() const { return false; }
std::int32_t TemplateA::GetMaterial() const { return 0; }
float TemplateA::GetImpactWeight() const { return 0.0f; }
float TemplateA::GetSizeFactor() const { return 0.0f; }
bool TemplateA::IsShotImmune() const { return false; }
bool TemplateA::IgnoresProjectiles() const { return false; }
float TemplateA::DeflectChance() const { return 0.0f; }
void TemplateA::NotifySmashStart(std::int32_t, float) {}
bool TemplateA::IsAutoTargetExempt() const { return false; }
void TemplateA::OnSuperStart() {}
void TemplateA::TakeSuperHit() {}
void TemplateA::QueueSuperFinish(float) {}
bool TemplateA::HurtsOnTouch() const { return false; }
bool TemplateA::IsStunned() const { return false; }
void TemplateA::CancelAttack() {}
void TemplateA::Freeze(float) {}
void TemplateA::FreezeHit() {}
void TemplateA::MakeVulnerable() {}
void TemplateA::Shake() {}
void TemplateA::DelayAttack(std::int32_t) {}
void TemplateA::LimitIntroWait(float) {}
void TemplateA::MarkHitAnotherActor() {}
bool TemplateA::HasHitAnotherActor() const { return false; }
void TemplateA::ExtendStunOnImpact() {}
void TemplateA::StartHitFlash() {}
void TemplateA::OnPlayerHit() {}
void TemplateA::OnPlayerNotice() {}
void TemplateA::Draw(fw::QuadBatch&, fw::Vec2f) {}
void TemplateA::DrawOverlay(fw::QuadBatch&, fw::Vec2f) {}
void TemplateA::DrawExtra(fw::QuadBatch&, float, float, float, float, float, float) {}
void TemplateA::DrawIcon(fw::QuadBatch&, fw::Vec2f) {}
float TemplateA::GetEffortCount() const { return 0.0f; }
std::int32_t TemplateA::GetEffortValue() const { return 0; }
float TemplateA::GetEffortTime() const { return 0.0f; }
OwnerRef TemplateA::GetHitSource() const { return {}; }

}  // namespace game
