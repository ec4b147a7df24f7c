/*
 * Checks how AssetObject wraps handles and values and gives them back by type. Describe() fills
 * the type catalog, From() wraps something, and Type(), To() and AsDisposable() are then compared
 * with what the catalog knows. The small structs cover a described type with a linked base, a
 * described type without that link, and one the catalog is never told about.
 */
#include "framework/content/AssetObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/base/Disposable.h"
#include "framework/base/InvalidCastError.h"
#include "framework/content/TypeCatalog.h"

namespace {

struct PolyBase {
    // The virtual function makes the type polymorphic, so the dynamic type can be found through a
    // base handle.
    virtual ~PolyBase() = default;
    int base = 1;
};
struct Other {
    int other = 2;
};
// The base sits second, so converting to it moves the pointer.
struct PolyDerived : Other, PolyBase {
    int derived = 3;
};
// Describe() leaves this type out, which forces From() to fall back on the type of the handle.
struct Undescribed : PolyBase {};
// Described, but without its base: it is seen as the handle's type.
struct Unlinked : PolyBase {};

class DisposableThing : public fw::Disposable {
protected:
    void DisposeCore(bool) override {}
};

// Two tests call this on the same catalog instance, so within one process each description can be
// made twice. SetBase is called for PolyDerived only; Unlinked is described without it on purpose.
void Describe() {
    fw::TypeCatalog& catalog = fw::TypeCatalog::Instance();
    catalog.DescribeReference<PolyBase>("PolyBase", "tests");
    catalog.DescribeReference<PolyDerived>("PolyDerived", "tests");
    catalog.SetBase<PolyDerived, PolyBase>();
    catalog.DescribeReference<DisposableThing>("DisposableThing", "tests");
    catalog.DescribeReference<Unlinked>("Unlinked", "tests");
}

TEST(AssetObject, KnowsTheDynamicTypeOfPolymorphicObjects) {
    Describe();
    const auto derived = std::make_shared<PolyDerived>();
    const std::shared_ptr<PolyBase> asBase = derived;
    const fw::AssetObject object = fw::AssetObject::From(asBase);
    // Types are compared by address: the object must point at the catalog's own entry.
    EXPECT_EQ(object.Type(), &fw::TypeCatalog::Instance().Of<PolyDerived>());
    EXPECT_EQ(object.To<std::shared_ptr<PolyDerived>>(), derived);
    EXPECT_EQ(object.To<std::shared_ptr<PolyBase>>(), asBase);
    EXPECT_EQ(object.To<std::shared_ptr<PolyBase>>()->base, 1);
    EXPECT_THROW(object.To<std::shared_ptr<DisposableThing>>(), fw::InvalidCastError);
    // An object whose own type nobody described is seen as the handle's type.
    const std::shared_ptr<PolyBase> undescribed = std::make_shared<Undescribed>();
    const fw::AssetObject plain = fw::AssetObject::From(undescribed);
    EXPECT_EQ(plain.Type(), &fw::TypeCatalog::Instance().Of<PolyBase>());
    EXPECT_EQ(plain.To<std::shared_ptr<PolyBase>>(), undescribed);
    const std::shared_ptr<PolyBase> unlinked = std::make_shared<Unlinked>();
    // The catalog has no path from Unlinked to PolyBase, yet the type it was wrapped as must still
    // come back.
    EXPECT_EQ(fw::AssetObject::From(unlinked).To<std::shared_ptr<PolyBase>>(), unlinked);
}

TEST(AssetObject, BoxesValuesAndUnboxesOnlyTheirOwnType) {
    const fw::AssetObject boxed = fw::AssetObject::From(std::int32_t{42});
    EXPECT_EQ(boxed.To<std::int32_t>(), 42);
    // Unboxing does no numeric conversion, so even the wider integer type is refused.
    EXPECT_THROW(boxed.To<std::int64_t>(), fw::InvalidCastError);
    EXPECT_THROW(boxed.To<std::shared_ptr<PolyBase>>(), fw::InvalidCastError);
    const fw::AssetObject empty;
    // An empty object answers the default value of the requested type, zero or null, where a wrong
    // type would throw. A null handle counts as empty too.
    EXPECT_EQ(empty.To<std::int32_t>(), 0);
    EXPECT_EQ(empty.To<std::shared_ptr<PolyBase>>(), nullptr);
    EXPECT_TRUE(fw::AssetObject::From(std::shared_ptr<PolyBase>()).IsEmpty());
}

TEST(AssetObject, FindsDisposablesThroughTheirDescription) {
    Describe();
    const auto thing = std::make_shared<DisposableThing>();
    // No SetBase call ties DisposableThing to fw::Disposable; describing it is enough for the
    // lookup.
    EXPECT_EQ(fw::AssetObject::From(thing).AsDisposable(), thing);
    // Objects and boxed values that are not disposable answer null and do not throw.
    EXPECT_EQ(fw::AssetObject::From(std::make_shared<PolyDerived>()).AsDisposable(), nullptr);
    EXPECT_EQ(fw::AssetObject::From(std::int32_t{1}).AsDisposable(), nullptr);
}

}  // namespace
