#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "framework/base/InvalidCastError.h"
#include "framework/content/TypeCatalog.h"
#include "framework/content/TypeDescription.h"

namespace fw {

// An object of content seen without its static type: the asset reader, the registry and the
// content manager's table pass objects this way. Reference kinds are held through the shared
// pointer that their owners hold; values of value kinds are boxed in a shared copy. An empty
// object stands for "nothing" (and unboxes as the type's default value).
class AssetObject {
public:
    AssetObject() = default;
    AssetObject(const TypeDescription* type, std::shared_ptr<void> pointer) noexcept
        : type_(pointer ? type : nullptr), pointer_(pointer ? std::move(pointer) : nullptr) {}

    // Wraps a handle of content: std::shared_ptr<C> for reference kinds, C itself for value kinds.
    template <typename Handle>
    static AssetObject From(const Handle& handle);

    // Converts back to a handle. A reference unboxes to its own type or any described base; a
    // value only to exactly its own type. Anything else raises InvalidCastError.
    template <typename Handle>
    Handle To() const;

    // Whether To<Handle>() would succeed (an empty object converts to anything).
    template <typename Handle>
    bool Is() const;

    bool IsEmpty() const noexcept { return pointer_ == nullptr; }
    explicit operator bool() const noexcept { return pointer_ != nullptr; }
    const TypeDescription* Type() const noexcept { return type_; }
    const std::shared_ptr<void>& Pointer() const noexcept { return pointer_; }

    // Whether the object converts to the described type (its own type or, for references, a base).
    bool IsOf(const TypeDescription& target) const;
    // Names a graphics resource after its asset; does nothing for other objects.
    void SetResourceName(const std::string& name) const;

    // The object as Disposable, or null when its type does not derive from it.
    std::shared_ptr<Disposable> AsDisposable() const;
    // The pointer converted to the given ancestor (or own) description; null when not related.
    std::shared_ptr<void> PointerAs(const TypeDescription& target) const;

    friend bool operator==(const AssetObject& a, const AssetObject& b) noexcept { return a.pointer_ == b.pointer_; }

private:
    const TypeDescription* type_ = nullptr;
    std::shared_ptr<void> pointer_;
};

template <typename Handle>
AssetObject AssetObject::From(const Handle& handle) {
    using Content = typename HandleTraits<Handle>::Content;
    TypeCatalog& catalog = TypeCatalog::Instance();
    if constexpr (HandleTraits<Handle>::isShared) {
        if (!handle) {
            return {};
        }
        if constexpr (std::is_polymorphic_v<Content>) {
            // A reader may produce a derived object through a base-typed handle: describe it by its
            // own type when that type is known, so that every described base is reachable.
            // Only when the description leads back to the handle's type: otherwise the object
            // could no longer be converted to the very type it was produced as.
            const TypeDescription* dynamic = catalog.Find(typeid(*handle));
            const TypeDescription* target = &catalog.ForHandle<Handle>();
            for (const TypeDescription* t = dynamic; t != nullptr; t = t->toBase != nullptr ? t->base : nullptr) {
                if (t == target) {
                    return AssetObject(dynamic, std::dynamic_pointer_cast<void>(handle));
                }
            }
        }
        return AssetObject(&catalog.ForHandle<Handle>(), std::static_pointer_cast<void>(handle));
    } else {
        return AssetObject(&catalog.ForHandle<Handle>(), std::make_shared<Content>(handle));
    }
}

template <typename Handle>
bool AssetObject::Is() const {
    if (pointer_ == nullptr) {
        return true;
    }
    const TypeDescription& target = TypeCatalog::Instance().ForHandle<Handle>();
    if constexpr (HandleTraits<Handle>::isShared) {
        for (const TypeDescription* t = type_; t != nullptr; t = t->base) {
            if (t == &target) {
                return true;
            }
        }
        return false;
    } else {
        return type_ == &target;
    }
}

template <typename Handle>
Handle AssetObject::To() const {
    using Content = typename HandleTraits<Handle>::Content;
    if (pointer_ == nullptr) {
        return Handle{};
    }
    const TypeDescription& target = TypeCatalog::Instance().ForHandle<Handle>();
    if constexpr (HandleTraits<Handle>::isShared) {
        std::shared_ptr<void> converted = PointerAs(target);
        if (converted == nullptr) {
            throw InvalidCastError("cannot convert " + type_->name + " to " + target.name);
        }
        return std::static_pointer_cast<Content>(converted);
    } else {
        if (type_ != &target) {
            throw InvalidCastError("cannot convert " + type_->name + " to " + target.name);
        }
        return *static_cast<const Content*>(pointer_.get());
    }
}

}  // namespace fw
