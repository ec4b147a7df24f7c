#pragma once

#include "framework/math/Vec2f.h"

namespace game {

// One node of a featured actor's tree. Placeholder until the featured actors land: only the pose that
// the node's mounted effect emitters follow.
class TemplateTreeNode {
public:
    float WorldAngle = 0.0f;
    fw::Vec2f WorldPosition;
};

}  // namespace game
