/*
 * Describes the two catch-all types once each and keeps a mutex-guarded, process-wide set of grid
 * types, which MarkGrid fills and ReaderKey consults, so a type must be marked before its key is
 * asked for.
 */
#include "framework/content/GeneralTypes.h"

#include <mutex>
#include <set>

#include "framework/content/ArrayBase.h"
#include "framework/content/TypeCatalog.h"

namespace fw {

namespace {

// Stands for "any object" in the catalog; nothing of this type is ever made.
struct AnyObject {};

struct GridSet {
    std::mutex lock;
    std::set<const TypeDescription*> grids;
};

GridSet& Grids() {
    static GridSet set;
    return set;
}

}  // namespace

const TypeDescription& GeneralTypes::Object() {
    // The lambda runs once, within the static's thread-safe initialisation, so Object() returns
    // only after both fields are set.
    static const TypeDescription& object = [] () -> const TypeDescription& {
        TypeDescription& d = TypeCatalog::Instance().DescribeReference<AnyObject>("Object", "core");
        d.isUniversal = true;
        d.construct = nullptr;
        return d;
    }();
    return object;
}

const TypeDescription& GeneralTypes::Array() {
    static const TypeDescription& array = TypeCatalog::Instance().DescribeReference<ArrayBase>("Array", "core");
    return array;
}

void GeneralTypes::MarkGrid(const TypeDescription& type) {
    GridSet& set = Grids();
    std::lock_guard guard(set.lock);
    set.grids.insert(&type);
}

const TypeDescription* GeneralTypes::ReaderKey(const TypeDescription* type) {
    GridSet& set = Grids();
    std::lock_guard guard(set.lock);
    // The first Array() call may register its type under this lock, which is not recursive. Null
    // is never in the set and comes back unchanged.
    return set.grids.count(type) != 0 ? &Array() : type;
}

}  // namespace fw
