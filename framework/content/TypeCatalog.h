#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "framework/base/Disposable.h"
#include "framework/content/TypeDescription.h"

namespace fw {

// How a C++ handle maps to its content type: std::shared_ptr<C> holds a reference kind C, any
// other handle is a value of its own type.
template <typename Handle>
struct HandleTraits {
    using Content = Handle;
    static constexpr bool isShared = false;
};
template <typename C>
struct HandleTraits<std::shared_ptr<C>> {
    using Content = C;
    static constexpr bool isShared = true;
};

// The hand-written registry of type descriptions (C++ has no reflection). Every type that asset
// files can hold is described here once: its name, kind, base and members. A type that nobody
// described gets a bare description on first use (named after the compiler's type name), which
// is enough for a reader's handled type; describing it later fills in that same description.
class TypeCatalog {
public:
    static TypeCatalog& Instance();

    TypeCatalog();
    TypeCatalog(const TypeCatalog&) = delete;
    TypeCatalog& operator=(const TypeCatalog&) = delete;

    // The description of C, created bare on first request.
    template <typename C>
    const TypeDescription& Of() {
        return Obtain(typeid(C), std::is_class_v<C> && std::is_polymorphic_v<C> ? TypeKind::Reference : TypeKind::Value);
    }

    // The description of a handle's content type: std::shared_ptr<C> makes a bare C a reference
    // kind, so that readers of undescribed record types still behave as references.
    template <typename Handle>
    const TypeDescription& ForHandle() {
        using Content = typename HandleTraits<Handle>::Content;
        if constexpr (HandleTraits<Handle>::isShared) {
            return Obtain(typeid(Content), TypeKind::Reference);
        } else {
            return Of<Content>();
        }
    }

    // Describes C as a type held by shared reference (the handle is std::shared_ptr<C>).
    template <typename C>
    TypeDescription& DescribeReference(const std::string& name, const std::string& module) {
        TypeDescription& d = Describe(typeid(C), name, module, TypeKind::Reference);
        if constexpr (std::is_base_of_v<Disposable, C>) {
            d.toDisposable = [](const std::shared_ptr<void>& p) -> std::shared_ptr<Disposable> {
                return std::static_pointer_cast<C>(p);
            };
        }
        if constexpr (std::is_default_constructible_v<C>) {
            d.construct = [this] { return MakeObject(typeid(C), std::static_pointer_cast<void>(std::make_shared<C>())); };
        }
        // Graphics resources carry the name of the asset they were read from.
        if constexpr (requires(C& object, std::string text) { object.SetName(std::move(text)); }) {
            d.setResourceName = [](const std::shared_ptr<void>& p, const std::string& assetName) {
                std::static_pointer_cast<C>(p)->SetName(assetName);
            };
        }
        return d;
    }

    // Describes C as a type stored by value.
    template <typename C>
    TypeDescription& DescribeValue(const std::string& name, const std::string& module) {
        TypeDescription& d = Describe(typeid(C), name, module, TypeKind::Value);
        if constexpr (std::is_default_constructible_v<C>) {
            d.construct = [this] { return MakeObject(typeid(C), std::make_shared<C>()); };
        }
        return d;
    }

    // Records that reference type C derives from B; both become described if they were not.
    template <typename C, typename B>
    void SetBase() {
        static_assert(std::is_base_of_v<B, C>);
        TypeDescription& d = const_cast<TypeDescription&>(Of<C>());
        d.base = &Of<B>();
        d.toBase = [](const std::shared_ptr<void>& p) -> std::shared_ptr<void> {
            return std::static_pointer_cast<B>(std::static_pointer_cast<C>(p));
        };
    }

    // The description of a type by its C++ identity or by its content name; null when unknown.
    const TypeDescription* Find(std::type_index id) const;
    const TypeDescription* FindByName(const std::string& name) const;

private:
    const TypeDescription& Obtain(std::type_index id, TypeKind kind);
    TypeDescription& Describe(std::type_index id, const std::string& name, const std::string& module, TypeKind kind);
    class AssetObject MakeObject(std::type_index id, std::shared_ptr<void> pointer);

    mutable std::mutex lock_;
    std::unordered_map<std::type_index, std::unique_ptr<TypeDescription>> byId_;
    std::map<std::string, const TypeDescription*> byName_;
};

}  // namespace fw

// The describe operations build AssetObjects; whoever includes the catalog gets the full type.
#include "framework/content/AssetObject.h"
