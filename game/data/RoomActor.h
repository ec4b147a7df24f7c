#pragma once

#include <cstdint>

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
};

}  // namespace game
