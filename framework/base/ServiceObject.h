#pragma once

namespace fw {

// Base of every object that can be registered as a service provider. Being polymorphic lets the
// registry check at registration that a provider really is of the service type it is offered under.
class ServiceObject {
public:
    ServiceObject() = default;
    ServiceObject(const ServiceObject&) = delete;
    ServiceObject& operator=(const ServiceObject&) = delete;
    virtual ~ServiceObject() = default;
};

}  // namespace fw
