// Room actor operations of the regular actor that do nothing yet: each goes to its own source file
// as the actor's behaviour is built.
#include <span>
#include <string>

#include "game/data/TemplateB.h"

namespace game {

std::int32_t TemplateB::GetKind() const { return 0; }
bool TemplateB::IsFeatured() const { return false; }
float TemplateB::GetFeaturedGauge() const { return 0.0f; }
float TemplateB::GetComboValueA() const { return 0.0f; }
float TemplateB::GetComboValueB() const { return 0.0f; }
std::string TemplateB::GetName() const { return {}; }
std::int32_t TemplateB::GetFeaturedNumber() const { return 0; }
std::int32_t TemplateB::GetTextIndex() const { return 0; }
bool TemplateB::IsVariant() const { return false; }
bool TemplateB::IsSecondForm() const { return false; }
std::int32_t TemplateB::GetDropAmount() const { return 0; }
std::int32_t TemplateB::GetDeathDropFrames() const { return 0; }
float TemplateB::GetAngle() const { return 0.0f; }
float TemplateB::GetExtentX() const { return 0.0f; }
float TemplateB::GetExtentY() const { return 0.0f; }
bool TemplateB::IsSightActive() const { return false; }
bool TemplateB::TakeDamage(float, std::int32_t, fw::Vec2f) { return false; }
bool TemplateB::StrikeHit(std::int32_t, fw::Vec2f) { return false; }
bool TemplateB::LightHit(std::int32_t, fw::Vec2f) { return false; }
bool TemplateB::LungeHit(std::int32_t, fw::Vec2f, fw::Vec2f, float, float) { return false; }
std::int32_t TemplateB::HeavyHit(std::int32_t, fw::Vec2f, fw::Vec2f, float) { return 0; }
void TemplateB::BlastHit(bool, bool, std::int32_t, float, float, float, fw::Vec2f, float) {}
bool TemplateB::PushHit(float, float, float, fw::Vec2f) { return false; }
bool TemplateB::CanBeStruck() const { return false; }
float TemplateB::GetImpactWeight() const { return 0.0f; }
float TemplateB::GetSizeFactor() const { return 0.0f; }
bool TemplateB::IsShotImmune() const { return false; }
bool TemplateB::IgnoresProjectiles() const { return false; }
float TemplateB::DeflectChance() const { return 0.0f; }
void TemplateB::NotifySmashStart(std::int32_t, float) {}
bool TemplateB::IsAutoTargetExempt() const { return false; }
void TemplateB::OnSuperStart() {}
void TemplateB::TakeSuperHit() {}
void TemplateB::QueueSuperFinish(float) {}
bool TemplateB::HurtsOnTouch() const { return false; }
void TemplateB::Freeze(float) {}
void TemplateB::FreezeHit() {}
void TemplateB::ExtendStunOnImpact() {}
void TemplateB::StartHitFlash() {}
void TemplateB::OnPlayerHit() {}
void TemplateB::OnPlayerNotice() {}
void TemplateB::Draw(fw::QuadBatch&, fw::Vec2f) {}
void TemplateB::DrawOverlay(fw::QuadBatch&, fw::Vec2f) {}
void TemplateB::DrawExtra(fw::QuadBatch&, float, float, float, float, float, float) {}
void TemplateB::DrawIcon(fw::QuadBatch&, fw::Vec2f) {}
OwnerRef TemplateB::GetHitSource() const { return {}; }
std::span<SightPoint* const> TemplateB::GetSightPoints() const { return {}; }

}  // namespace game
