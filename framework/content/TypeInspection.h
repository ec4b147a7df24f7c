#pragma once

#include <any>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/AssetObject.h"
#include "framework/content/TypeDescription.h"

namespace fw {

// Questions the content pipeline asks about types and members, answered from the hand-written
// type descriptions of the TypeCatalog. Every operation checks its arguments first.
class TypeInspection {
public:
    static bool HoldsValueDirectly(const TypeDescription* type);
    static const TypeDescription* BaseTypeOf(const TypeDescription* type);
    static const std::string& DefiningModuleOf(const TypeDescription* type);
    // The non-public instance operation of that name, or null.
    static const MethodDescription* FindHiddenInstanceMethod(const TypeDescription* type, const std::string& name);
    static const AccessorDescription* GetterOf(const MemberDescription* property);
    static const AccessorDescription* SetterOf(const MemberDescription* property);
    static bool HasPublicGetter(const MemberDescription* property);
    // Whether a value of `other` can be stored where `type` is expected: the same type, or for
    // references a type derived from it.
    static bool AcceptsType(const TypeDescription* type, const TypeDescription* other);
    static bool AcceptsValue(const TypeDescription* type, const AssetObject& value);

    // The member's marker of kind Marker, or null.
    template <typename Marker>
    static const Marker* MarkerOf(const MemberDescription* member) {
        if (member == nullptr) {
            throw ArgumentNullError("member: a marker needs a member to look at");
        }
        for (const std::any& marker : member->markers) {
            if (const auto* found = std::any_cast<Marker>(&marker)) {
                return found;
            }
        }
        return nullptr;
    }
};

}  // namespace fw
