/*
 * Checks the questions that content code asks about a described type, member or value: whether it
 * is held directly, what it derives from, what it accepts, and which accessors, markers and
 * non-public methods it has. Descriptions come from the process-wide type catalog and are compared
 * by address, so one type must keep one description. The catalog must be filled by
 * RegisterTestReaders before the test types are looked up, and a null argument has to throw
 * instead of giving a plain no.
 */
#include "framework/content/TypeInspection.h"

#include <gtest/gtest.h>

#include <memory>

#include "framework/base/Errors.h"
#include "framework/content/AssetObject.h"
#include "framework/content/TypeCatalog.h"
#include "tools/writers/AssetTestReaders.h"

namespace {

using testsupport::TestDerivedRecord;
using testsupport::TestRecord;

struct Hidden {};
struct Marker {
    int strength = 0;
};

// The catalog hands out references while the inspection calls take pointers, which is what makes
// the null checks below possible.
const fw::TypeDescription* Of(const fw::TypeDescription& d) { return &d; }

// Registration is repeated in each test that needs it, so a test can run alone or in any order.
TEST(TypeInspection, AnswersKindBaseAndModule) {
    testsupport::RegisterTestReaders();
    fw::TypeCatalog& catalog = fw::TypeCatalog::Instance();
    EXPECT_TRUE(fw::TypeInspection::HoldsValueDirectly(Of(catalog.Of<std::int32_t>())));
    EXPECT_TRUE(fw::TypeInspection::HoldsValueDirectly(Of(catalog.Of<testsupport::TestPoint>())));
    EXPECT_FALSE(fw::TypeInspection::HoldsValueDirectly(Of(catalog.Of<TestRecord>())));
    EXPECT_EQ(fw::TypeInspection::BaseTypeOf(Of(catalog.Of<TestDerivedRecord>())), &catalog.Of<TestRecord>());
    EXPECT_EQ(fw::TypeInspection::BaseTypeOf(Of(catalog.Of<TestRecord>())), nullptr);
    EXPECT_EQ(fw::TypeInspection::DefiningModuleOf(Of(catalog.Of<TestRecord>())), "tests");
    EXPECT_EQ(catalog.FindByName("TestRecord"), &catalog.Of<TestRecord>());
    EXPECT_THROW(fw::TypeInspection::HoldsValueDirectly(nullptr), fw::ArgumentNullError);
    EXPECT_THROW(fw::TypeInspection::BaseTypeOf(nullptr), fw::ArgumentNullError);
    EXPECT_THROW(fw::TypeInspection::DefiningModuleOf(nullptr), fw::ArgumentNullError);
}

TEST(TypeInspection, AcceptsDerivedTypesButNotBases) {
    testsupport::RegisterTestReaders();
    fw::TypeCatalog& catalog = fw::TypeCatalog::Instance();
    const auto* base = &catalog.Of<TestRecord>();
    const auto* derived = &catalog.Of<TestDerivedRecord>();
    EXPECT_TRUE(fw::TypeInspection::AcceptsType(base, derived));
    EXPECT_FALSE(fw::TypeInspection::AcceptsType(derived, base));
    EXPECT_TRUE(fw::TypeInspection::AcceptsType(base, base));
    // Being able to widen a number is not enough: a 32-bit target does not accept a 64-bit type,
    // as neither derives from the other.
    EXPECT_FALSE(fw::TypeInspection::AcceptsType(&catalog.Of<std::int32_t>(), &catalog.Of<std::int64_t>()));
    EXPECT_THROW(fw::TypeInspection::AcceptsType(nullptr, base), fw::ArgumentNullError);
    EXPECT_THROW(fw::TypeInspection::AcceptsType(base, nullptr), fw::ArgumentNullError);
    // The value reports the description of the record behind the handle, not one for the handle,
    // so it can be compared with the derived type directly.
    const auto value = fw::AssetObject::From(std::make_shared<TestDerivedRecord>());
    EXPECT_EQ(value.Type(), derived);
    EXPECT_TRUE(fw::TypeInspection::AcceptsValue(base, value));
    EXPECT_TRUE(fw::TypeInspection::AcceptsValue(derived, value));
    // An empty object has no type to compare, so it counts as a missing argument and throws
    // instead of returning false.
    EXPECT_THROW(fw::TypeInspection::AcceptsValue(base, fw::AssetObject()), fw::ArgumentNullError);
}

TEST(TypeInspection, AnswersAccessorsMarkersAndHiddenMethods) {
    // This reference points into the shared catalog, so the edit on the next line changes the
    // entry itself; a type local to this file keeps other tests unaffected.
    fw::TypeDescription& hidden = fw::TypeCatalog::Instance().DescribeReference<Hidden>("Hidden", "tests");
    // The flag after the name marks a public method: Reload with false is found below, Visible
    // with true is not.
    hidden.methods = {{"Reload", false, {}}, {"Visible", true, {}}};
    fw::MemberDescription privateGet;
    privateGet.getter = std::make_shared<fw::AccessorDescription>(fw::AccessorDescription{false, {}, {}});
    privateGet.setter = std::make_shared<fw::AccessorDescription>(fw::AccessorDescription{true, {}, {}});
    privateGet.markers.emplace_back(Marker{3});
    fw::MemberDescription setOnly;
    setOnly.setter = std::make_shared<fw::AccessorDescription>();
    fw::MemberDescription publicGet;
    publicGet.getter = std::make_shared<fw::AccessorDescription>();
    EXPECT_FALSE(fw::TypeInspection::HasPublicGetter(&privateGet));
    EXPECT_FALSE(fw::TypeInspection::HasPublicGetter(&setOnly));
    EXPECT_TRUE(fw::TypeInspection::HasPublicGetter(&publicGet));
    EXPECT_EQ(fw::TypeInspection::GetterOf(&setOnly), nullptr);
    EXPECT_EQ(fw::TypeInspection::SetterOf(&setOnly), setOnly.setter.get());
    ASSERT_NE(fw::TypeInspection::MarkerOf<Marker>(&privateGet), nullptr);
    EXPECT_EQ(fw::TypeInspection::MarkerOf<Marker>(&privateGet)->strength, 3);
    // Markers are matched by their own type, so asking for int finds nothing even though the
    // stored marker contains one.
    EXPECT_EQ(fw::TypeInspection::MarkerOf<int>(&privateGet), nullptr);
    EXPECT_NE(fw::TypeInspection::FindHiddenInstanceMethod(&hidden, "Reload"), nullptr);
    EXPECT_EQ(fw::TypeInspection::FindHiddenInstanceMethod(&hidden, "Visible"), nullptr);
    EXPECT_THROW(fw::TypeInspection::GetterOf(nullptr), fw::ArgumentNullError);
    EXPECT_THROW(fw::TypeInspection::HasPublicGetter(nullptr), fw::ArgumentNullError);
    EXPECT_THROW(fw::TypeInspection::MarkerOf<Marker>(nullptr), fw::ArgumentNullError);
    EXPECT_THROW(fw::TypeInspection::FindHiddenInstanceMethod(nullptr, "x"), fw::ArgumentNullError);
}

}  // namespace
