/*
 * Keeps owner values in one canonical form, so that two descriptions of the same owner compare
 * equal whichever constructor made them.
 */
#include "game/world/OwnerRef.h"

#include <utility>

namespace game {

OwnerRef::OwnerRef(std::int32_t kind, std::int32_t id, std::weak_ptr<RoomActor> reference) noexcept
    : kind_(kind), id_(id), reference_(std::move(reference)) {
    Normalise();
}

OwnerRef::OwnerRef(std::int32_t kind, std::int32_t id, std::nullptr_t) noexcept : kind_(kind), id_(id) {
    Normalise();
}

OwnerRef OwnerRef::WithReference(std::weak_ptr<RoomActor> reference) const noexcept {
    return OwnerRef(kind_, id_, std::move(reference));
}

// Only kind and id are rewritten, never the reference. For example (5, -1) becomes (0, -1), (6,
// -1) stays as it is, and (0, 7) becomes (0, -1).
void OwnerRef::Normalise() noexcept {
    if (id_ < 0 && kind_ != KindTimedHazard) {
        kind_ = KindNone;
        id_ = -1;
    } else if (id_ >= 0 && kind_ == KindNone) {
        id_ = -1;
    }
}

bool operator==(const OwnerRef& a, const OwnerRef& b) noexcept {
    return a.kind_ == b.kind_ && a.id_ == b.id_ && a.reference_.lock() == b.reference_.lock();
}

}  // namespace game
