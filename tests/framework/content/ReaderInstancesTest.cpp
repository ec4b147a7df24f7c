/*
 * Writes small asset files with known values and loads them through the content manager to check
 * the named readers. Each fixture joins a writer, which holds the file content, with a function
 * that loads the asset as its type and checks it. The same fixtures serve twice, once whole and
 * once cut at each length, where only two defined error types are accepted. The last two tests
 * load two files in turn through one shared list reader and check that each file is served by its
 * own element reader.
 */
#include "framework/content/ReaderInstances.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MathValueReaders.h"
#include "framework/content/PrimitiveValueReaders.h"
#include "tests/support/MemoryAssetSet.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::MemoryAssetSet;

// One asset file and how to load and check it.
struct Fixture {
    // Doubles as the asset name in the first test, so it must differ from that of the other
    // fixtures.
    std::string name;
    AssetWriter writer;
    std::function<void(MemoryAssetSet&, const std::string& asset)> loadAndCheck;
};

// T is the type asked of the manager, so for lists, arrays and curves it is a shared pointer. It
// has to be named at the call, since a generic lambda gives nothing to deduce it from.
template <typename T>
std::function<void(MemoryAssetSet&, const std::string&)> Expect(std::function<void(const T&)> check) {
    return [check](MemoryAssetSet& set, const std::string& asset) { check(set.Manager().Load<T>(asset)); };
}

// Starts a file with its reader table and the index of the root object's reader. Indexes count
// from 1 and 0 stands for null, so the root reader has to be listed first and the element readers
// after it. The caller then appends the value itself.
AssetWriter Root(std::initializer_list<const char*> readers) {
    AssetWriter writer;
    for (const char* reader : readers) {
        writer.AddReader(reader);
    }
    writer.WriteVarInt(1);
    return writer;
}

// A fixture for every reader instance that the framework offers by name.
std::vector<Fixture> Fixtures() {
    std::vector<Fixture> fixtures;
    // Takes the writer by value, so w is copied in and the fixture stays usable after its block
    // has ended.
    const auto add = [&](std::string name, AssetWriter writer, auto check) {
        fixtures.push_back({std::move(name), std::move(writer), check});
    };
    {
        AssetWriter w = Root({"ListElementsReader<UInt16>", "UInt16ValueReader"});
        // A list is an Int32 count and then its elements. Value types follow bare, with no reader
        // index of their own, so this body takes 1 + 4 + 2 + 2 = 9 bytes with the root index.
        w.WriteInt32(2).WriteUInt16(1).WriteUInt16(65535);
        add("list of UInt16", w, Expect<std::shared_ptr<fw::AssetList<std::uint16_t>>>([](const auto& v) {
                EXPECT_EQ(*v, (fw::AssetList<std::uint16_t>{1, 65535}));
            }));
    }
    {
        AssetWriter w = Root({"ListElementsReader<Int32>", "Int32ValueReader"});
        w.WriteInt32(2).WriteInt32(-1).WriteInt32(3);
        add("list of Int32", w, Expect<std::shared_ptr<fw::AssetList<std::int32_t>>>([](const auto& v) {
                EXPECT_EQ(*v, (fw::AssetList<std::int32_t>{-1, 3}));
            }));
    }
    {
        AssetWriter w = Root({"ListElementsReader<IntRect>", "IntRectReader"});
        w.WriteInt32(1).WriteIntRect({1, 2, 3, 4});
        add("list of IntRect", w, Expect<std::shared_ptr<fw::AssetList<fw::IntRect>>>([](const auto& v) {
                EXPECT_EQ(*v, (fw::AssetList<fw::IntRect>{fw::IntRect(1, 2, 3, 4)}));
            }));
    }
    {
        AssetWriter w = Root({"ListElementsReader<Vec2f>", "Vec2fReader"});
        w.WriteInt32(1).WriteVec2f({1, 2});
        add("list of Vec2f", w, Expect<std::shared_ptr<fw::AssetList<fw::Vec2f>>>([](const auto& v) {
                EXPECT_EQ(*v, (fw::AssetList<fw::Vec2f>{fw::Vec2f(1, 2)}));
            }));
    }
    {
        AssetWriter w = Root({"ListElementsReader<Vec3f>", "Vec3fReader"});
        w.WriteInt32(1).WriteVec3f({1, 2, 3});
        add("list of Vec3f", w, Expect<std::shared_ptr<fw::AssetList<fw::Vec3f>>>([](const auto& v) {
                EXPECT_EQ(*v, (fw::AssetList<fw::Vec3f>{fw::Vec3f(1, 2, 3)}));
            }));
    }
    {
        AssetWriter w = Root({"ArrayElementsReader<Single>", "Float32ValueReader"});
        // An array has an unsigned count where a list has a signed one.
        w.WriteUInt32(3).WriteSingle(1).WriteSingle(2).WriteSingle(3);
        // Count and three floats after the root index.
        EXPECT_EQ(w.BodySize(), 1u + 4u + 12u);
        add("array of Single", w, Expect<std::shared_ptr<fw::AssetArray<float>>>([](const auto& v) {
                EXPECT_EQ(v->Elements(), (std::vector<float>{1, 2, 3}));
            }));
    }
    {
        AssetWriter w = Root({"ArrayElementsReader<IntRect>", "IntRectReader"});
        w.WriteUInt32(1).WriteIntRect({5, 6, 7, 8});
        add("array of IntRect", w, Expect<std::shared_ptr<fw::AssetArray<fw::IntRect>>>([](const auto& v) {
                EXPECT_EQ(v->At(0), fw::IntRect(5, 6, 7, 8));
            }));
    }
    {
        AssetWriter w = Root({"ArrayElementsReader<Vec2f>", "Vec2fReader"});
        w.WriteUInt32(1).WriteVec2f({3, 4});
        add("array of Vec2f", w, Expect<std::shared_ptr<fw::AssetArray<fw::Vec2f>>>([](const auto& v) {
                EXPECT_EQ(v->At(0), fw::Vec2f(3, 4));
            }));
    }
    {
        AssetWriter w = Root({"ArrayElementsReader<Matrix4>", "Matrix4Reader"});
        w.WriteUInt32(1).WriteMatrix4(fw::Matrix4::Identity());
        add("array of Matrix4", w, Expect<std::shared_ptr<fw::AssetArray<fw::Matrix4>>>([](const auto& v) {
                EXPECT_EQ(v->At(0), fw::Matrix4::Identity());
            }));
    }
    {
        AssetWriter w = Root({"OptionalValueReader<IntRect>", "IntRectReader"});
        w.WriteBoolean(true).WriteIntRect({1, 1, 2, 2});
        add("optional IntRect", w, Expect<std::optional<fw::IntRect>>([](const auto& v) {
                EXPECT_EQ(v, fw::IntRect(1, 1, 2, 2));
            }));
    }
    {
        AssetWriter w = Root({"DictionaryEntriesReader<Int32,String>", "Int32ValueReader", "TextValueReader"});
        // The Int32 keys are bare, but a string carries a reader index: 3 picks TextValueReader,
        // third in the table, for the first value, and 0 for key 2 is null, which loads as an
        // empty string.
        w.WriteInt32(2).WriteInt32(1).WriteVarInt(3).WriteString("one").WriteInt32(2).WriteVarInt(0);
        add("dictionary", w, Expect<std::shared_ptr<fw::AssetDictionary<std::int32_t, std::string>>>([](const auto& v) {
                EXPECT_EQ(v->at(1), "one");
                EXPECT_EQ(v->at(2), "");
            }));
    }
    {
        AssetWriter w = Root({"GridArrayReader<Single>", "Float32ValueReader"});
        // The first 2 is the number of dimensions, then come their sizes 1 and 2, then 1 * 2
        // elements. Index {0, 1} is therefore the second and last element, 2.0.
        w.WriteInt32(2).WriteInt32(1).WriteInt32(2).WriteSingle(1).WriteSingle(2);
        add("grid of Single", w, Expect<std::shared_ptr<fw::AssetGrid<float>>>([](const auto& v) {
                EXPECT_EQ(v->At({0, 1}), 2.0f);
            }));
    }
    {
        AssetWriter w = Root({"ListElementsReader<KeyframeCurve>", "KeyframeCurveReader"});
        // A curve is held by pointer and, like a string, starts with a reader index, here 2 for
        // KeyframeCurveReader. The second number of the key is the value that is checked.
        w.WriteInt32(1).WriteVarInt(2).WriteCurve(0, 0, {{1, 2, 0, 0, 0}});
        add("list of curves", w, Expect<std::shared_ptr<fw::AssetList<std::shared_ptr<fw::KeyframeCurve>>>>([](const auto& v) {
                EXPECT_EQ((*v)[0]->Keys().Get(0)->Value(), 2.0f);
            }));
    }
    {
        AssetWriter w = Root({"DateTimeValueReader"});
        w.WriteDateTime(99, 2);
        add("date-time", w, Expect<fw::DateTimeValue>([](const auto& v) { EXPECT_EQ(v, fw::DateTimeValue(99, 2)); }));
    }
    {
        AssetWriter w = Root({"Decimal128ValueReader"});
        // The top bit of the last word is the sign and the 1 in its upper half is the number of
        // decimal places: 15 with one place, negated, is -1.5.
        w.WriteDecimal(15, 0, 0, 0x80010000u);
        add("decimal", w, Expect<fw::Decimal128>([](const auto& v) { EXPECT_EQ(v.ToString(), "-1.5"); }));
    }
    {
        AssetWriter w = Root({"ViewFrustumReader"});
        w.WriteMatrix4(fw::Matrix4::Identity());
        add("frustum", w, Expect<std::shared_ptr<fw::ViewFrustum>>([](const auto& v) {
                EXPECT_EQ(v->Matrix(), fw::Matrix4::Identity());
            }));
    }
    {
        AssetWriter w = Root({"PackedColorReader"});
        // All four bytes differ, so a swapped byte order would show in the comparison.
        w.WritePackedColor(fw::PackedColor(0x80402010u));
        add("colour", w, Expect<fw::PackedColor>([](const auto& v) { EXPECT_EQ(v.PackedValue, 0x80402010u); }));
    }
    {
        AssetWriter w = Root({"QuaternionValueReader"});
        w.WriteQuaternion(fw::QuaternionValue(1, 2, 3, 4));
        add("quaternion", w, Expect<fw::QuaternionValue>([](const auto& v) { EXPECT_EQ(v.Z, 3.0f); }));
    }
    {
        AssetWriter w = Root({"ProbeRayReader"});
        w.WriteRay(fw::ProbeRay(fw::Vec3f(1, 2, 3), fw::Vec3f(0, 0, 1)));
        add("ray", w, Expect<fw::ProbeRay>([](const auto& v) { EXPECT_EQ(v.Position, fw::Vec3f(1, 2, 3)); }));
    }
    {
        AssetWriter w = Root({"PlaneValueReader"});
        w.WritePlane(fw::PlaneValue(0, 1, 0, 5));
        add("plane", w, Expect<fw::PlaneValue>([](const auto& v) { EXPECT_EQ(v.D, 5.0f); }));
    }
    {
        AssetWriter w = Root({"AxisAlignedBoxReader"});
        w.WriteBox(fw::AxisAlignedBox(fw::Vec3f(0, 0, 0), fw::Vec3f(1, 1, 1)));
        add("box", w, Expect<fw::AxisAlignedBox>([](const auto& v) { EXPECT_EQ(v.Max, fw::Vec3f(1, 1, 1)); }));
    }
    {
        AssetWriter w = Root({"BoundSphereReader"});
        w.WriteSphere(fw::BoundSphere(fw::Vec3f(1, 1, 1), 2));
        add("sphere", w, Expect<fw::BoundSphere>([](const auto& v) { EXPECT_EQ(v.Radius, 2.0f); }));
    }
    {
        AssetWriter w = Root({"IntPoint2Reader"});
        w.WriteIntPoint2({4, 5});
        add("point", w, Expect<fw::IntPoint2>([](const auto& v) { EXPECT_EQ(v, fw::IntPoint2(4, 5)); }));
    }
    {
        AssetWriter w = Root({"Vec4fReader"});
        w.WriteVec4f({1, 2, 3, 4});
        add("vec4", w, Expect<fw::Vec4f>([](const auto& v) { EXPECT_EQ(v, fw::Vec4f(1, 2, 3, 4)); }));
    }
    {
        AssetWriter w = Root({"KeyframeCurveReader"});
        w.WriteCurve(1, 2, {{0, 1, 0, 0, 0}, {1, 3, 0, 0, 1}});
        add("curve", w, Expect<std::shared_ptr<fw::KeyframeCurve>>([](const auto& v) { EXPECT_EQ(v->Keys().Count(), 2); }));
    }
    {
        AssetWriter w = Root({"TextValueReader"});
        w.WriteString("text");
        add("text", w, Expect<std::string>([](const auto& v) { EXPECT_EQ(v, "text"); }));
    }
    {
        AssetWriter w = Root({"Int64ValueReader"});
        // Only the highest bit is set, so a reader that dropped the upper four bytes would return
        // 0.
        w.WriteInt64(INT64_MIN);
        add("int64", w, Expect<std::int64_t>([](const auto& v) { EXPECT_EQ(v, INT64_MIN); }));
    }
    return fixtures;
}

TEST(ReaderInstances, LoadEveryFixtureThroughTheContentManager) {
    MemoryAssetSet set;
    for (Fixture& fixture : Fixtures()) {
        SCOPED_TRACE(fixture.name);
        set.Add(fixture.name, fixture.writer);
        fixture.loadAndCheck(set, fixture.name);
    }
}

// Each fixture is loaded once for every shorter payload length, under both compression settings.
// An exception of another type, such as a failed allocation, is not caught here and fails the
// test.
TEST(ReaderInstances, EveryTruncatedFixtureFailsWithADefinedError) {
    for (Fixture& fixture : Fixtures()) {
        SCOPED_TRACE(fixture.name);
        for (const auto compression : {AssetWriter::Compression::None, AssetWriter::Compression::Lz4}) {
            AssetWriter::Container container;
            container.compression = compression;
            const std::vector<std::uint8_t> whole = fixture.writer.Build(container);
            const std::vector<std::uint8_t> payload = fixture.writer.Payload();
            // Cut the decompressed payload, so that every value is cut at every byte.
            for (std::size_t length = 0; length < payload.size(); ++length) {
                // Each length gets a fresh set, since the name cut is used again and an asset
                // loaded earlier under it could otherwise be returned.
                MemoryAssetSet set;
                // The cut is made before compression and then wrapped afresh, so the error has to
                // come from the code that reads the payload. Cutting the finished file would test
                // the container and the decompressor instead. Length 0 is included and the full
                // length is not.
                const std::vector<std::uint8_t> cut(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(length));
                set.Add("cut", AssetWriter::Wrap(cut, container));
                try {
                    fixture.loadAndCheck(set, "cut");
                    ADD_FAILURE() << "a payload cut to " << length << " bytes loaded";
                } catch (const fw::EndOfDataError&) {
                } catch (const fw::ContentLoadError&) {
                }
            }
            // The uncut file has to pass with the same container settings, which shows that the
            // failures above are due to the cut.
            MemoryAssetSet set;
            set.Add("whole", whole);
            fixture.loadAndCheck(set, "whole");
        }
    }
}

TEST(ReaderInstances, ShareNoElementReaderBetweenFiles) {
    // The first file initialises the shared list reader without an integer reader; the second
    // file's own integer reader must serve it.
    MemoryAssetSet set;
    AssetWriter empty = Root({"ListElementsReader<Int64>"});
    // With a count of 0 no element is read, so the table can do without an integer reader.
    empty.WriteInt32(0);
    fw::ReaderInstances::OfferList<std::int64_t>(fw::ReaderList::Instance());
    EXPECT_TRUE(set.Load<std::shared_ptr<fw::AssetList<std::int64_t>>>(empty)->empty());
    AssetWriter one = Root({"ListElementsReader<Int64>", "Int64ValueReader"});
    one.WriteInt32(1).WriteInt64(6);
    EXPECT_EQ(set.Load<std::shared_ptr<fw::AssetList<std::int64_t>>>(one)->at(0), 6);
}

TEST(ReaderInstances, OutliveElementReadersMadeForOneFile) {
    // A reader made by a creator lives only as long as its file; the shared list reader must not
    // keep it for the next file.
    fw::ReaderInstances::OfferList<std::int16_t>(fw::ReaderList::Instance());
    // The creator makes a new reader on each call and keeps no pointer to it, so nothing here
    // holds the reader once the first file is done. A list reader that remembered it would serve
    // the second file with the wrong instance.
    fw::ReaderRegistry::AddCreator("OneFileInt16Reader", [] { return std::make_shared<fw::Int16ValueReader>(); });
    MemoryAssetSet set;
    AssetWriter first = Root({"ListElementsReader<Int16>", "OneFileInt16Reader"});
    first.WriteInt32(1).WriteInt16(3);
    EXPECT_EQ(set.Load<std::shared_ptr<fw::AssetList<std::int16_t>>>(first)->at(0), 3);
    AssetWriter second = Root({"ListElementsReader<Int16>", "Int16ValueReader"});
    second.WriteInt32(1).WriteInt16(4);
    EXPECT_EQ(set.Load<std::shared_ptr<fw::AssetList<std::int16_t>>>(second)->at(0), 4);
    // The creator table is static and would carry OneFileInt16Reader into later tests. The checks
    // above are EXPECT, which do not return early, so a failed comparison still reaches this line.
    fw::ReaderRegistry::ClearCreatorTable();
}

}  // namespace
