/*
 * Keeps one description per C++ type, owned by a map keyed on type identity, with a second map
 * leading from content names to the same objects. Obtain makes a bare entry on demand, Describe
 * names an entry in place, and the two finds only look up. Each of these four takes the one lock
 * for the length of its map access.
 */
#include "framework/content/TypeCatalog.h"

#include <cstdint>
#include <string>

#include "framework/content/AssetObject.h"

namespace fw {

TypeCatalog& TypeCatalog::Instance() {
    static TypeCatalog instance;
    return instance;
}

TypeCatalog::TypeCatalog() {
    // The primitives every content file can mention by name.
    DescribeValue<bool>("Boolean", "core");
    DescribeValue<std::int8_t>("SByte", "core");
    DescribeValue<std::uint8_t>("Byte", "core");
    DescribeValue<std::int16_t>("Int16", "core");
    DescribeValue<std::uint16_t>("UInt16", "core");
    DescribeValue<std::int32_t>("Int32", "core");
    DescribeValue<std::uint32_t>("UInt32", "core");
    DescribeValue<std::int64_t>("Int64", "core");
    DescribeValue<std::uint64_t>("UInt64", "core");
    DescribeValue<float>("Single", "core");
    DescribeValue<double>("Double", "core");
    DescribeValue<char16_t>("Char", "core");
    // Text is the only reference kind here, so its handle is std::shared_ptr<std::string>.
    DescribeReference<std::string>("String", "core");
}

const TypeDescription& TypeCatalog::Obtain(std::type_index id, TypeKind kind) {
    std::lock_guard guard(lock_);
    auto found = byId_.find(id);
    if (found != byId_.end()) {
        return *found->second;
    }
    auto description = std::make_unique<TypeDescription>();
    description->name = id.name();
    description->kind = kind;
    description->id = id;
    // Refers to the heap object, so it stays valid when the owning pointer moves into the map.
    const TypeDescription& result = *description;
    // The bare name is not entered in byName_; FindByName needs Describe to have run for that.
    byId_.emplace(id, std::move(description));
    return result;
}

TypeDescription& TypeCatalog::Describe(std::type_index id, const std::string& name, const std::string& module,
                                       TypeKind kind) {
    std::lock_guard guard(lock_);
    // An existing entry is filled in place, so pointers obtained earlier see the new name and
    // kind.
    auto& slot = byId_[id];
    if (slot == nullptr) {
        slot = std::make_unique<TypeDescription>();
        slot->id = id;
    }
    if (!slot->name.empty()) {
        byName_.erase(slot->name);
    }
    slot->name = name;
    slot->module = module;
    slot->kind = kind;
    byName_[name] = slot.get();
    return *slot;
}

AssetObject TypeCatalog::MakeObject(std::type_index id, std::shared_ptr<void> pointer) {
    // Find locks the non-recursive lock_ itself, so this must not be called with it held.
    return AssetObject(Find(id), std::move(pointer));
}

const TypeDescription* TypeCatalog::Find(std::type_index id) const {
    std::lock_guard guard(lock_);
    auto found = byId_.find(id);
    return found == byId_.end() ? nullptr : found->second.get();
}

const TypeDescription* TypeCatalog::FindByName(const std::string& name) const {
    std::lock_guard guard(lock_);
    auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : found->second;
}

}  // namespace fw
