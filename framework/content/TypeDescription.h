#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace fw {

class AssetObject;
class Disposable;

// Whether values of a content type are stored inline (never absent) or held by shared reference
// (possibly absent, possibly shared between several owners).
enum class TypeKind { Value, Reference };

// One get or set accessor of a member.
struct AccessorDescription {
    bool isPublic = true;
    std::function<AssetObject(const AssetObject& owner)> get;
    std::function<void(const AssetObject& owner, const AssetObject& value)> set;
};

// A property or field of a record, in declaration order, with its accessors and its markers (any
// small marker objects, looked up by their type).
struct MemberDescription {
    std::string name;
    bool isField = false;
    bool isPublic = true;
    // Fields: assignable only during construction. Properties: the getter overrides one of a base
    // record; the property takes index parameters.
    bool isReadOnly = false;
    bool overridesBaseGetter = false;
    bool isIndexed = false;
    const struct TypeDescription* type = nullptr;
    std::shared_ptr<AccessorDescription> getter;
    std::shared_ptr<AccessorDescription> setter;
    std::vector<std::any> markers;
};

// An instance operation of a type that content code calls by name.
struct MethodDescription {
    std::string name;
    bool isPublic = true;
    std::function<void(const AssetObject& target)> invoke;
};

// What the content pipeline knows of one type: C++ has no reflection, so every type that content
// can hold is described once, by hand, in the TypeCatalog. Descriptions live as long as the
// process and are compared by address.
struct TypeDescription {
    std::string name;
    std::string module;
    TypeKind kind = TypeKind::Value;
    // The most general object type: every object converts to it (what an asset link yields).
    bool isUniversal = false;
    std::type_index id = typeid(void);
    const TypeDescription* base = nullptr;
    // For reference kinds: turns a pointer to this type into a pointer to its base type.
    std::shared_ptr<void> (*toBase)(const std::shared_ptr<void>&) = nullptr;
    // Set when the type derives from Disposable.
    std::shared_ptr<Disposable> (*toDisposable)(const std::shared_ptr<void>&) = nullptr;
    // Set for graphics resources: gives the object the name of the asset it was read from.
    void (*setResourceName)(const std::shared_ptr<void>&, const std::string&) = nullptr;
    // A parameterless constructor, when the type has one.
    std::function<AssetObject()> construct;
    std::vector<MemberDescription> members;
    std::vector<MethodDescription> methods;
};

}  // namespace fw
