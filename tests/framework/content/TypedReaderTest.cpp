/*
 * Exercises the layer that turns an untyped read into a typed one, using small spy readers that
 * record what reaches them. An untyped call unpacks the existing object, checks its type, runs the
 * typed override and packs the result again. The spies never touch the asset reader they are
 * given, so an empty stream is enough.
 */
#include "framework/content/TypedReader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/InvalidCastError.h"
#include "framework/content/AssetManager.h"
#include "framework/content/AssetReader.h"
#include "framework/content/MemoryInputStream.h"
#include "framework/content/ReaderRegistry.h"
#include "tools/writers/AssetTestReaders.h"

namespace {

using testsupport::TestPoint;
using testsupport::TestRecord;

// Records what the typed read received.
class SpyPointReader : public fw::TypedReader<TestPoint> {
public:
    using TypedReader::Read;
    // Adding one to each coordinate ties the result to the input: a zero point comes back as 1, 1.
    // The using declaration above keeps the untyped overload callable, which this override would
    // otherwise hide.
    TestPoint Read(fw::AssetReader&, TestPoint existing) override {
        received = existing;
        ++calls;
        return TestPoint{existing.x + 1, existing.y + 1};
    }
    // Starts at -1 so that a received zero proves the typed read ran.
    TestPoint received{-1, -1};
    int calls = 0;
};

class SpyRecordReader : public fw::TypedReader<std::shared_ptr<TestRecord>> {
public:
    using TypedReader::Read;
    std::shared_ptr<TestRecord> Read(fw::AssetReader&, std::shared_ptr<TestRecord> existing) override {
        ++calls;
        return existing;
    }
    // Stays at zero when a wrong existing object is refused before the typed read.
    int calls = 0;
};

class TypedReaderTest : public ::testing::Test {
protected:
    // The asset reader is built from the manager and the stream, so it must stay declared after
    // both: members are constructed in declaration order.
    TypedReaderTest() : manager(testsupport::FakeServices()), stream(std::vector<std::uint8_t>{}), input(manager, stream, nullptr, "t", 5, {}) {
        testsupport::RegisterTestReaders();
    }
    fw::AssetManager manager;
    fw::MemoryInputStream stream;
    fw::AssetReader input;
};

TEST_F(TypedReaderTest, PassesTheZeroValueWhenNothingExists) {
    SpyPointReader reader;
    const fw::AssetObject result = reader.Read(input, fw::AssetObject());
    EXPECT_EQ(reader.received.x, 0);
    EXPECT_EQ(reader.received.y, 0);
    EXPECT_EQ(result.To<TestPoint>().x, 1);
    reader.Read(input, fw::AssetObject::From(TestPoint{5, 6}));
    EXPECT_EQ(reader.received.y, 6);
}

// Three mismatches are tried: a handle to another class, a value where a handle is expected, and a
// number where a point is expected. The call counts show that the check comes before the override.
TEST_F(TypedReaderTest, RefusesAnExistingObjectOfAnotherTypeBeforeReading) {
    SpyRecordReader reader;
    EXPECT_THROW(reader.Read(input, fw::AssetObject::From(std::make_shared<testsupport::TestResource>())), fw::InvalidCastError);
    EXPECT_THROW(reader.Read(input, fw::AssetObject::From(TestPoint{})), fw::InvalidCastError);
    EXPECT_EQ(reader.calls, 0);
    SpyPointReader points;
    EXPECT_THROW(points.Read(input, fw::AssetObject::From(std::int32_t{3})), fw::InvalidCastError);
    EXPECT_EQ(points.calls, 0);
}

// Nobody describes this type: the handle alone decides its kind.
struct UndescribedRecord {
    int value = 0;
};

class UndescribedReader : public fw::TypedReader<std::shared_ptr<UndescribedRecord>> {
public:
    using TypedReader::Read;
    std::shared_ptr<UndescribedRecord> Read(fw::AssetReader&, std::shared_ptr<UndescribedRecord> existing) override {
        return existing;
    }
};

// A shared pointer makes the type a reference and a plain struct makes it a value, with no catalog
// entry needed for the record.
TEST_F(TypedReaderTest, TakesTheKindOfAnUndescribedTypeFromItsHandle) {
    UndescribedReader records;
    ASSERT_NE(records.HandledType(), nullptr);
    EXPECT_EQ(records.HandledType()->kind, fw::TypeKind::Reference);
    SpyPointReader points;
    EXPECT_EQ(points.HandledType()->kind, fw::TypeKind::Value);
}

// The spy overrides only the typed read, so these answers come from the base class, and Initialize
// has to cope with a registry that nothing was added to.
TEST_F(TypedReaderTest, HasTheDefaultsOfEveryReader) {
    SpyRecordReader reader;
    fw::ReaderRegistry registry;
    reader.Initialize(registry);
    EXPECT_EQ(reader.FormatVersion(), 0);
    EXPECT_FALSE(reader.CanReadIntoExisting());
    EXPECT_EQ(reader.HandledType(), &fw::TypeCatalog::Instance().Of<TestRecord>());
}

}  // namespace
