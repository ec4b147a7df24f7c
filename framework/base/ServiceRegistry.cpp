/*
 * Maps each service type to at most one provider, keeping the pointer both as registered and as
 * cast to that type. Registration checks everything before it inserts, so a rejected call leaves
 * the map unchanged.
 */
#include "framework/base/ServiceRegistry.h"

#include <string>

#include "framework/base/Errors.h"

namespace fw {
namespace {

void RequireType(const ServiceType& type) {
    if (type.IsEmpty()) {
        throw ArgumentNullError("serviceType");
    }
}

}  // namespace

void ServiceRegistry::AddService(const ServiceType& type, ServiceObject* provider) {
    RequireType(type);
    if (provider == nullptr) {
        throw ArgumentNullError("provider");
    }
    void* asType = type.Cast(provider);
    if (asType == nullptr) {
        throw ArgumentError(std::string("the provider is not of the service type ") + type.Name());
    }
    if (entries_.contains(type.Index())) {
        throw ArgumentError(std::string("a provider is already registered for the service type ") + type.Name());
    }
    // The typed GetService casts asType straight back to T*, which may be a different address from
    // the ServiceObject one under multiple inheritance.
    entries_.emplace(type.Index(), Entry{provider, asType});
}

ServiceObject* ServiceRegistry::GetService(const ServiceType& type) const {
    RequireType(type);
    const auto found = entries_.find(type.Index());
    return found == entries_.end() ? nullptr : found->second.provider;
}

void ServiceRegistry::RemoveService(const ServiceType& type) {
    RequireType(type);
    // Removing a type with no entry does nothing.
    entries_.erase(type.Index());
}

}  // namespace fw
