#pragma once

#include <cstdint>

namespace game {

class Projectile;
class ProjectilePool;

// Names one live projectile: the pool whose storage holds the object, its storage slot and the
// generation it had when the handle was made. A projectile that has since been removed, recycled by a
// full ring or cleared reads as empty, so holders (a weapon's attached beams, a beam's next segment)
// never move or release a shot that is no longer theirs. Moving between the two rings keeps a
// projectile's handle valid. The pool must outlive its handles' use.
class ProjectileHandle {
public:
    constexpr ProjectileHandle() noexcept = default;

    // The projectile while the handle still names it; null otherwise.
    Projectile* Get() const noexcept;
    bool IsEmpty() const noexcept { return Get() == nullptr; }
    explicit operator bool() const noexcept { return Get() != nullptr; }
    void Reset() noexcept { *this = ProjectileHandle(); }

    bool operator==(const ProjectileHandle&) const = default;

private:
    friend class Projectile;

    ProjectileHandle(ProjectilePool* ring, std::int32_t slot, std::uint32_t generation) noexcept
        : ring_(ring), slot_(slot), generation_(generation) {}

    ProjectilePool* ring_ = nullptr;
    std::int32_t slot_ = -1;
    std::uint32_t generation_ = 0;
};

}  // namespace game
