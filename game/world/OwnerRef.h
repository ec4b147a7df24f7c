#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace game {

class RoomActor;

// Who caused a hit or owns a shot: owner kind (0 none, 5 room object, 6 timed hazard; other kinds are
// set by the actors that own weapons), owner id (-1 none) and the owning actor, if any. Every value is
// normalised on construction: a negative id leaves no owner unless the kind is 6 (a hazard has no id),
// and kind 0 never has an id.
//
// The actor is held weakly: a shot or a recorded hit source may outlive the actor that fired it, and
// an actor that has gone counts as no reference.
class OwnerRef {
public:
    static constexpr std::int32_t KindNone = 0;
    static constexpr std::int32_t KindRoomObject = 5;
    static constexpr std::int32_t KindTimedHazard = 6;

    // The empty value: kind 0, id -1, no actor.
    OwnerRef() noexcept = default;
    OwnerRef(std::int32_t kind, std::int32_t id, std::weak_ptr<RoomActor> reference) noexcept;
    OwnerRef(std::int32_t kind, std::int32_t id, std::nullptr_t = nullptr) noexcept;

    // A copy naming another actor, normalised the same way.
    OwnerRef WithReference(std::weak_ptr<RoomActor> reference) const noexcept;

    std::int32_t Kind() const noexcept { return kind_; }
    std::int32_t Id() const noexcept { return id_; }
    // The owning actor while it lives; null when there is none or it has gone.
    std::shared_ptr<RoomActor> Reference() const noexcept { return reference_.lock(); }
    bool HasReference() const noexcept { return !reference_.expired(); }
    // No owner at all: kind 0 (which always has id -1).
    bool IsNone() const noexcept { return kind_ == KindNone; }

    // Kind, id and the living actor (a gone actor compares as none).
    friend bool operator==(const OwnerRef& a, const OwnerRef& b) noexcept;

private:
    void Normalise() noexcept;

    std::int32_t kind_ = KindNone;
    std::int32_t id_ = -1;
    std::weak_ptr<RoomActor> reference_;
};

}  // namespace game
