#pragma once

#include <cstdint>

#include "framework/math/Vec2f.h"

namespace game {

// The interface of every room actor. Placeholder until the rooms land: only the queries by which the
// weapon templates count the actors they made ahead of time.
class RoomActor {
public:
    virtual ~RoomActor() = default;

    // The actor's kind group (the regular actors' group in their database).
    virtual std::int32_t GetCategory() const = 0;
    // The index of the actor's record in its list or group.
    virtual std::int32_t GetRecordId() const = 0;

    // Where the actor stands and which way it faces (effects and emitters follow them).
    virtual fw::Vec2f GetPosition() const { return {}; }
    virtual float GetAngle() const { return 0.0f; }
};

}  // namespace game
