// Least bodies of the movement and hit operations that the update and the attack call; the movement
// states and the hit handling define them.
#include "game/data/TemplateB.h"

namespace game {

void TemplateB::DecideNextState(std::int32_t) {}
void TemplateB::ChooseSteering(std::int32_t, float, float, float, fw::Vec2f& mainDirection,
                               fw::Vec2f& secondDirection, float& speed) {
    mainDirection = fw::Vec2f::Zero;
    secondDirection = fw::Vec2f::Zero;
    speed = 0.0f;
}
// Straight motion without tiles.
void TemplateB::Move(Room&, fw::Vec2f mainDirection, fw::Vec2f, float speed, float dt) {
    if (dt > 0.0f) {
        Position = Position + mainDirection * (speed * dt);
    }
}
bool TemplateB::IsAxisMover() const noexcept { return BehaviourType == 2 || BehaviourType == 5 || BehaviourType == 7; }
void TemplateB::DropPickups(std::int32_t, fw::Vec2f) {}
void TemplateB::FinishRevive() {}
void TemplateB::StretchTelegraph(float) {}

}  // namespace game
