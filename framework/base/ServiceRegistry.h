#pragma once

#include <typeindex>
#include <unordered_map>

#include "framework/base/ServiceType.h"

namespace fw {

// Framework objects find each other here by service type. Providers are not owned: each one outlives
// its registration or is removed before it goes away.
class ServiceRegistry {
public:
    ServiceRegistry() = default;
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    void AddService(const ServiceType& type, ServiceObject* provider);
    ServiceObject* GetService(const ServiceType& type) const;
    void RemoveService(const ServiceType& type);

    // Registers the provider under the service type T; the provider may be of any class that is T.
    template <typename T, typename P = T>
    void AddService(P* provider) {
        AddService(ServiceType::Of<T>(), static_cast<ServiceObject*>(provider));
    }

    template <typename T>
    T* GetService() const {
        const auto found = entries_.find(std::type_index(typeid(T)));
        return found == entries_.end() ? nullptr : static_cast<T*>(found->second.asType);
    }

    template <typename T>
    void RemoveService() {
        RemoveService(ServiceType::Of<T>());
    }

private:
    struct Entry {
        ServiceObject* provider;
        void* asType;
    };
    std::unordered_map<std::type_index, Entry> entries_;
};

}  // namespace fw
