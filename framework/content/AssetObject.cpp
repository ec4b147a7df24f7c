/*
 * Converts and queries untyped content by walking its type description towards the root. The
 * pointer must be converted with toBase at each step, because a base part may lie at another
 * address than the whole object. A missing toBase ends the walk.
 */
#include "framework/content/AssetObject.h"

#include "framework/base/Disposable.h"

namespace fw {

std::shared_ptr<void> AssetObject::PointerAs(const TypeDescription& target) const {
    std::shared_ptr<void> current = pointer_;
    for (const TypeDescription* t = type_; t != nullptr; t = t->base) {
        // Descriptions are compared by address, so one type must have one description.
        if (t == &target) {
            return current;
        }
        if (t->base == nullptr || t->toBase == nullptr) {
            break;
        }
        current = t->toBase(current);
    }
    return nullptr;
}

bool AssetObject::IsOf(const TypeDescription& target) const {
    if (pointer_ == nullptr || target.isUniversal) {
        return true;
    }
    // Values are boxed whole and have no base to convert to, so only the exact type fits.
    if (target.kind == TypeKind::Value || type_->kind == TypeKind::Value) {
        return type_ == &target;
    }
    return PointerAs(target) != nullptr;
}

void AssetObject::SetResourceName(const std::string& name) const {
    std::shared_ptr<void> current = pointer_;
    for (const TypeDescription* t = type_; t != nullptr && current != nullptr; t = t->base) {
        // The description nearest the object's own type wins.
        if (t->setResourceName != nullptr) {
            t->setResourceName(current, name);
            return;
        }
        if (t->toBase == nullptr) {
            return;
        }
        current = t->toBase(current);
    }
}

std::shared_ptr<Disposable> AssetObject::AsDisposable() const {
    std::shared_ptr<void> current = pointer_;
    for (const TypeDescription* t = type_; t != nullptr && current != nullptr; t = t->base) {
        if (t->toDisposable != nullptr) {
            return t->toDisposable(current);
        }
        if (t->toBase == nullptr) {
            break;
        }
        current = t->toBase(current);
    }
    return nullptr;
}

}  // namespace fw
