#pragma once

#include <typeindex>
#include <typeinfo>

#include "framework/base/ServiceObject.h"

namespace fw {

// Identity of a service type: compares by type and answers whether a provider is of that type (the
// type itself, a class derived from it or one implementing it). A default-constructed value is no type.
class ServiceType {
public:
    ServiceType() = default;

    template <typename T>
    static ServiceType Of() {
        return ServiceType(typeid(T), [](ServiceObject* provider) -> void* {
            return static_cast<void*>(dynamic_cast<T*>(provider));
        });
    }

    bool IsEmpty() const noexcept { return type_ == nullptr; }
    std::type_index Index() const { return type_ ? std::type_index(*type_) : std::type_index(typeid(void)); }
    const char* Name() const { return type_ ? type_->name() : ""; }

    // The provider seen as this type, or null when it is not of this type.
    void* Cast(ServiceObject* provider) const { return cast_ ? cast_(provider) : nullptr; }

private:
    using Caster = void* (*)(ServiceObject*);
    ServiceType(const std::type_info& type, Caster cast) : type_(&type), cast_(cast) {}

    const std::type_info* type_ = nullptr;
    Caster cast_ = nullptr;
};

}  // namespace fw
