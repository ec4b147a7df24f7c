/*
 * Answers questions about types and members from their descriptions, changing nothing. A null
 * argument raises ArgumentNullError, so a null result means that the description itself lacks the
 * base, accessor or method asked for. AcceptsValue comes down to AcceptsType, which compares
 * descriptions by address.
 */
#include "framework/content/TypeInspection.h"

namespace fw {

namespace {

const TypeDescription& Require(const TypeDescription* type) {
    if (type == nullptr) {
        throw ArgumentNullError("type: a type is needed to answer this question");
    }
    return *type;
}

const MemberDescription& Require(const MemberDescription* property) {
    if (property == nullptr) {
        throw ArgumentNullError("property: a property is needed to answer this question");
    }
    return *property;
}

}  // namespace

bool TypeInspection::HoldsValueDirectly(const TypeDescription* type) { return Require(type).kind == TypeKind::Value; }

const TypeDescription* TypeInspection::BaseTypeOf(const TypeDescription* type) { return Require(type).base; }

const std::string& TypeInspection::DefiningModuleOf(const TypeDescription* type) { return Require(type).module; }

// Public methods of that name are passed over, and the bases are not searched.
const MethodDescription* TypeInspection::FindHiddenInstanceMethod(const TypeDescription* type, const std::string& name) {
    for (const MethodDescription& method : Require(type).methods) {
        if (!method.isPublic && method.name == name) {
            return &method;
        }
    }
    return nullptr;
}

const AccessorDescription* TypeInspection::GetterOf(const MemberDescription* property) {
    return Require(property).getter.get();
}

const AccessorDescription* TypeInspection::SetterOf(const MemberDescription* property) {
    return Require(property).setter.get();
}

bool TypeInspection::HasPublicGetter(const MemberDescription* property) {
    const AccessorDescription* getter = GetterOf(property);
    // GetterOf has already refused a null property, so null here means a member without a getter.
    return getter != nullptr && getter->isPublic;
}

bool TypeInspection::AcceptsType(const TypeDescription* type, const TypeDescription* other) {
    if (type == nullptr) {
        throw ArgumentNullError("type");
    }
    if (other == nullptr) {
        throw ArgumentNullError("other");
    }
    if (type == other) {
        return true;
    }
    // A value kind matches only itself, so no base is looked at.
    if (type->kind == TypeKind::Value || other->kind == TypeKind::Value) {
        return false;
    }
    // If C derives from B and B from A, A accepts C: the walk goes from B to A and matches. C does
    // not accept A, because the walk starts above A and only climbs.
    for (const TypeDescription* t = other->base; t != nullptr; t = t->base) {
        if (t == type) {
            return true;
        }
    }
    return false;
}

bool TypeInspection::AcceptsValue(const TypeDescription* type, const AssetObject& value) {
    if (type == nullptr) {
        throw ArgumentNullError("type");
    }
    // An empty value has no type to compare, so it raises an error rather than answering false.
    if (value.IsEmpty() || value.Type() == nullptr) {
        throw ArgumentNullError("value");
    }
    return AcceptsType(type, value.Type());
}

}  // namespace fw
