// Room actor queries and notices that a regular actor answers with nothing: it is never featured, has
// no name, angle, extents or sight points of its own, and ignores the player's hit and notice.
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
void TemplateB::OnPlayerHit() {}
void TemplateB::OnPlayerNotice() {}
std::span<SightPoint* const> TemplateB::GetSightPoints() const { return {}; }

}  // namespace game
