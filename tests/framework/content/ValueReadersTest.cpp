/*
 * Feeds small asset files, built in memory, through the readers for primitives, math values,
 * curves and asset links, and compares the loaded values with the bytes written. Most tests write
 * a file holding one root value and load it through the asset set, which covers reader lookup as
 * well as decoding. Two cases differ: the frustum test calls its reader directly on a prepared
 * stream, and the link test uses a manager with its own lookup callback to see which names are
 * requested.
 */
#include "framework/content/PrimitiveValueReaders.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MathValueReaders.h"
#include "framework/content/MemoryInputStream.h"
#include "tests/support/MemoryAssetSet.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::MemoryAssetSet;
using Bytes = std::vector<std::uint8_t>;

// A file whose root object is one value of the named reader, written by `write`.
template <typename Write>
AssetWriter OneValue(const std::string& reader, Write write) {
    // The file lists a single reader, and the tag 1 written before the value selects it, since
    // tags count from one. The value must follow the tag directly.
    AssetWriter writer;
    writer.AddReader(reader);
    writer.WriteVarInt(1);
    write(writer);
    return writer;
}

// A file whose root object is the given raw value bytes.
AssetWriter RawValue(const std::string& reader, const Bytes& bytes) {
    // Spelling out the bytes pins the byte order in the test itself, instead of trusting the
    // writer and the reader to agree.
    return OneValue(reader, [&](AssetWriter& w) { w.WriteBytes(bytes); });
}

// The floats 1, 2, 3 and 4 in little-endian order: the first four bytes form 0x3F800000, which is
// 1.0, and the last four form 0x40800000, which is 4.0.
const Bytes OneTwoThreeFour{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x80, 0x40};

TEST(ValueReaders, ReadPrimitivesInTheirWidths) {
    MemoryAssetSet set;
    // Any nonzero byte counts as true, not just 1.
    EXPECT_TRUE(set.Load<bool>(RawValue("BoolValueReader", {0x02})));
    EXPECT_EQ(set.Load<std::int8_t>(RawValue("Int8ValueReader", {0xFF})), -1);
    EXPECT_EQ(set.Load<std::uint8_t>(RawValue("UInt8ValueReader", {0xFF})), 255);
    // Low byte first: FE FF becomes 0xFFFE, which is -2 in sixteen signed bits.
    EXPECT_EQ(set.Load<std::int16_t>(RawValue("Int16ValueReader", {0xFE, 0xFF})), -2);
    EXPECT_EQ(set.Load<std::uint16_t>(RawValue("UInt16ValueReader", {0x34, 0x12})), 0x1234);
    EXPECT_EQ(set.Load<std::int32_t>(RawValue("Int32ValueReader", {0xFE, 0xFF, 0xFF, 0xFF})), -2);
    EXPECT_EQ(set.Load<std::uint32_t>(RawValue("UInt32ValueReader", {0xFF, 0xFF, 0xFF, 0xFF})), 0xFFFFFFFFu);
    EXPECT_EQ(set.Load<std::int64_t>(OneValue("Int64ValueReader", [](AssetWriter& w) { w.WriteInt64(-5); })), -5);
    // Only the top bit is set, a value that a signed 64-bit read would turn negative.
    EXPECT_EQ(set.Load<std::uint64_t>(OneValue("UInt64ValueReader", [](AssetWriter& w) { w.WriteUInt64(1ull << 63); })),
              1ull << 63);
    EXPECT_EQ(set.Load<float>(RawValue("Float32ValueReader", {0x00, 0x00, 0xC0, 0x3F})), 1.5f);
    EXPECT_EQ(set.Load<double>(OneValue("Float64ValueReader", [](AssetWriter& w) { w.WriteDouble(0.1); })), 0.1);
    // The accented letter takes two bytes in UTF-8, and both must come back unchanged.
    EXPECT_EQ(set.Load<std::string>(OneValue("TextValueReader", [](AssetWriter& w) { w.WriteString("h\xC3\xA9llo"); })),
              "h\xC3\xA9llo");
    EXPECT_EQ(set.Load<char16_t>(OneValue("CharValueReader", [](AssetWriter& w) { w.WriteChar(U'\u20AC'); })), u'\u20AC');
    EXPECT_EQ(set.Load<fw::TimeSpanValue>(OneValue("TimeSpanValueReader", [](AssetWriter& w) { w.WriteInt64(-7); })).Ticks,
              -7);
}

// U+1F600 is above 0xFFFF and would need two UTF-16 units, so a single char16_t cannot hold it and
// the load must fail instead of cutting it short.
TEST(ValueReaders, RefuseACharacterBeyondSixteenBits) {
    MemoryAssetSet set;
    EXPECT_THROW(set.Load<char16_t>(OneValue("CharValueReader", [](AssetWriter& w) { w.WriteChar(U'\U0001F600'); })),
                 fw::GeneralError);
}

TEST(ValueReaders, ReadDecimalsByMagnitudeScaleAndSign) {
    MemoryAssetSet set;
    // Magnitude 15 stays fixed and only the flags vary. Bits 16 to 23 hold the scale and bit 31
    // the sign, so 0x00010000 means 15 / 10 = 1.5 and 0x80010000 means -1.5.
    const auto load = [&](std::uint32_t flags) {
        return set.Load<fw::Decimal128>(OneValue("Decimal128ValueReader", [&](AssetWriter& w) { w.WriteDecimal(15, 0, 0, flags); }));
    };
    EXPECT_EQ(load(0x00010000u).ToString(), "1.5");
    EXPECT_EQ(load(0x00010000u).ToDouble(), 1.5);
    EXPECT_EQ(load(0x80010000u).ToString(), "-1.5");
    EXPECT_EQ(load(0x80010000u).ToDouble(), -1.5);
    // Scale 29, and a flag bit outside the scale and the sign.
    for (const std::uint32_t bad : {0x001D0000u, 0x00010001u, 0x40000000u}) {
        // A try block is used because the caught error is inspected too, and the recorded failure
        // names the flags while the loop goes on to the next value.
        try {
            load(bad);
            ADD_FAILURE() << "flags " << bad << " were accepted";
        } catch (const fw::ContentLoadError& error) {
            // The load error must carry the underlying error along, so that a caller can learn why
            // the value was refused.
            EXPECT_NE(error.Cause(), nullptr);
        }
    }
}

TEST(ValueReaders, ReadDateTimesWithTheirKinds) {
    MemoryAssetSet set;
    // The top two bits of the word give the kind and the lower 62 the ticks: 1 is Utc, 2 is Local,
    // and 3 is refused.
    const auto load = [&](std::uint64_t word) {
        return set.Load<fw::DateTimeValue>(OneValue("DateTimeValueReader", [&](AssetWriter& w) { w.WriteUInt64(word); }));
    };
    const fw::DateTimeValue utc = load((1ull << 62) | 123456789ull);
    EXPECT_EQ(utc.Kind(), fw::DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), 123456789);
    EXPECT_EQ(load((2ull << 62) | 5ull).Kind(), fw::DateTimeKind::Local);
    EXPECT_THROW(load((3ull << 62) | 5ull), fw::ArgumentError);
    // The limit itself is the first tick count refused; one less is the largest accepted, as the
    // next line checks.
    EXPECT_THROW(load(fw::DateTimeValue::TickLimit), fw::ArgumentOutOfRangeError);
    EXPECT_EQ(load(fw::DateTimeValue::TickLimit - 1).Ticks(), static_cast<std::int64_t>(fw::DateTimeValue::TickLimit - 1));
}

TEST(ValueReaders, ReadMathValuesInStreamOrder) {
    MemoryAssetSet set;
    const fw::PlaneValue plane = set.Load<fw::PlaneValue>(RawValue("PlaneValueReader", OneTwoThreeFour));
    EXPECT_EQ(plane.Normal, fw::Vec3f(1, 2, 3));
    EXPECT_EQ(plane.D, 4.0f);
    const fw::QuaternionValue q = set.Load<fw::QuaternionValue>(RawValue("QuaternionValueReader", OneTwoThreeFour));
    EXPECT_EQ(q.X, 1.0f);
    EXPECT_EQ(q.W, 4.0f);
    const fw::Vec4f v4 = set.Load<fw::Vec4f>(RawValue("Vec4fReader", OneTwoThreeFour));
    EXPECT_EQ(v4, fw::Vec4f(1, 2, 3, 4));
    // Position or minimum takes 1, 2, 3 and direction or maximum takes 4, 5, 6, so swapped halves
    // would show up.
    const auto sixFloats = [](AssetWriter& w) {
        for (float f = 1; f <= 6; ++f) {
            w.WriteSingle(f);
        }
    };
    const fw::ProbeRay ray = set.Load<fw::ProbeRay>(OneValue("ProbeRayReader", sixFloats));
    EXPECT_EQ(ray.Position, fw::Vec3f(1, 2, 3));
    EXPECT_EQ(ray.Direction, fw::Vec3f(4, 5, 6));
    const fw::AxisAlignedBox box = set.Load<fw::AxisAlignedBox>(OneValue("AxisAlignedBoxReader", sixFloats));
    EXPECT_EQ(box.Min, fw::Vec3f(1, 2, 3));
    EXPECT_EQ(box.Max, fw::Vec3f(4, 5, 6));
    const fw::BoundSphere sphere = set.Load<fw::BoundSphere>(RawValue("BoundSphereReader", OneTwoThreeFour));
    EXPECT_EQ(sphere.Center, fw::Vec3f(1, 2, 3));
    EXPECT_EQ(sphere.Radius, 4.0f);
    // The four bytes are read as one little-endian word, so the first byte, 0x11, ends up lowest.
    EXPECT_EQ(set.Load<fw::PackedColor>(RawValue("PackedColorReader", {0x11, 0x22, 0x33, 0x44})).PackedValue, 0x44332211u);
    // Eight bytes are exactly the first two floats, 1 and 2.
    EXPECT_EQ(set.Load<fw::Vec2f>(RawValue("Vec2fReader", Bytes(OneTwoThreeFour.begin(), OneTwoThreeFour.begin() + 8))),
              fw::Vec2f(1, 2));
    EXPECT_EQ(set.Load<fw::Vec3f>(OneValue("Vec3fReader", [](AssetWriter& w) { w.WriteVec3f({7, 8, 9}); })),
              fw::Vec3f(7, 8, 9));
    EXPECT_EQ(set.Load<fw::IntPoint2>(OneValue("IntPoint2Reader", [](AssetWriter& w) { w.WriteInt32(-3).WriteInt32(4); })),
              fw::IntPoint2(-3, 4));
    EXPECT_EQ(set.Load<fw::IntRect>(OneValue("IntRectReader", [](AssetWriter& w) { w.WriteIntRect({1, -2, 3, -4}); })),
              fw::IntRect(1, -2, 3, -4));
    // The matrix is stored row by row, so each number tells its place: M21 is the fifth float, and
    // M43 is 3 * 4 + 3 = 15.
    const auto sixteen = [](AssetWriter& w) {
        for (float f = 1; f <= 16; ++f) {
            w.WriteSingle(f);
        }
    };
    const fw::Matrix4 m = set.Load<fw::Matrix4>(OneValue("Matrix4Reader", sixteen));
    EXPECT_EQ(m.M11, 1.0f);
    EXPECT_EQ(m.M12, 2.0f);
    EXPECT_EQ(m.M21, 5.0f);
    EXPECT_EQ(m.M44, 16.0f);
    const auto frustum = set.Load<std::shared_ptr<fw::ViewFrustum>>(OneValue("ViewFrustumReader", sixteen));
    EXPECT_EQ(frustum->Matrix().M43, 15.0f);
}

// Reads object data straight through an asset reader whose reader list is given.
class DirectRead {
public:
    // The reader list at the start of the payload has to be consumed first; after that the stream
    // stands at the object data and a value reader can be called on it. The reader member is built
    // from the manager and the stream, so it stays declared last.
    explicit DirectRead(const AssetWriter& writer)
        : manager_(testsupport::FakeServices()), stream_(writer.Payload()), reader_(manager_, stream_, nullptr, "direct", 5, {}) {
        reader_.InitializeReaders();
    }
    fw::AssetReader& Reader() { return reader_; }

private:
    fw::AssetManager manager_;
    fw::MemoryInputStream stream_;
    fw::AssetReader reader_;
};

// Two matrices follow each other without object tags, because the reader is called directly. The
// second call receives the first frustum as its existing object and must still return a different
// one.
TEST(ValueReaders, MakeANewFrustumOnEveryRead) {
    AssetWriter writer;
    writer.AddReader("ViewFrustumReader");
    writer.WriteMatrix4(fw::Matrix4::Identity()).WriteMatrix4(fw::Matrix4::Identity());
    DirectRead read(writer);
    fw::ViewFrustumReader reader;
    const auto first = reader.Read(read.Reader(), nullptr);
    const auto second = reader.Read(read.Reader(), first);
    EXPECT_NE(first, second);
}

// The existing keys sit at 1 and 2, the file's at 2 and 0.5. Sorted by position the values are 5,
// 10, 2, 20: at the shared position 2 both keys survive, and the one read from the file goes after
// the one already there.
TEST(ValueReaders, MergeCurveKeysIntoAnExistingCurveByPosition) {
    MemoryAssetSet set;
    set.Add("curve", OneValue("KeyframeCurveReader", [](AssetWriter& w) {
                w.WriteCurve(1, 3, {{2.0f, 20.0f, 0, 0, 1}, {0.5f, 5.0f, 0, 0, 0}});
            }));
    auto existing = std::make_shared<fw::KeyframeCurve>();
    existing->Keys().Add(std::make_shared<fw::CurveKeyframe>(1.0f, 10.0f));
    existing->Keys().Add(std::make_shared<fw::CurveKeyframe>(2.0f, 2.0f));
    set.Manager().RereadAsset("curve", existing);
    // Stops the test on a wrong count, since the lines below fetch keys by index up to 3.
    ASSERT_EQ(existing->Keys().Count(), 4);
    const std::vector<float> values{existing->Keys().Get(0)->Value(), existing->Keys().Get(1)->Value(),
                                    existing->Keys().Get(2)->Value(), existing->Keys().Get(3)->Value()};
    EXPECT_EQ(values, (std::vector<float>{5.0f, 10.0f, 2.0f, 20.0f}));
    EXPECT_EQ(existing->Keys().Get(3)->Continuity(), fw::KeyContinuity::Step);
    EXPECT_EQ(existing->PreLoop(), fw::CurveLoopMode::Cycle);
    EXPECT_EQ(existing->PostLoop(), fw::CurveLoopMode::Oscillate);
}

// A negative count is treated like zero. The file ends right after the count, so there is no key
// data to read, while both loop modes, written before it, are still applied.
TEST(ValueReaders, ReadACurveWithoutKeysForACountOfZeroOrLess) {
    MemoryAssetSet set;
    for (const std::int32_t count : {0, -4}) {
        const auto curve = set.Load<std::shared_ptr<fw::KeyframeCurve>>(
            OneValue("KeyframeCurveReader", [&](AssetWriter& w) { w.WriteInt32(4).WriteInt32(2).WriteInt32(count); }));
        EXPECT_EQ(curve->Keys().Count(), 0);
        EXPECT_EQ(curve->PreLoop(), fw::CurveLoopMode::Linear);
        EXPECT_EQ(curve->PostLoop(), fw::CurveLoopMode::CycleWithOffset);
    }
}

TEST(ValueReaders, FollowAssetLinksWithinTheBundle) {
    std::vector<std::string> asked;
    testsupport::RegisterTestReaders();
    std::map<std::string, Bytes> files;
    // The callback captures the map by reference, so files added after the manager is built are
    // still found. It logs each requested name, and an empty result stands for a file that does
    // not exist.
    fw::ResourceAssetManager manager(testsupport::FakeServices(), [&](const std::string& name) -> std::any {
        asked.push_back(name);
        auto found = files.find(name);
        return found == files.end() ? std::any() : std::any(found->second);
    });
    AssetWriter record;
    record.AddReader("TestRecordReader");
    record.WriteVarInt(1).WriteInt32(9).WriteString("linked").WriteVarInt(0).WriteString("");
    // The same record is stored under two names, so the loaded content cannot tell them apart; the
    // last requested name does.
    files["maps/b"] = record.Build();
    files["b"] = record.Build();
    // A link is resolved against the folder of the asset that holds it, so b inside maps/a leads
    // to maps/b and not to the b at the root.
    files["maps/a"] = OneValue("ExternalAssetLinkReader", [](AssetWriter& w) { w.WriteString("b"); }).Build();
    // The first parent step leaves maps and the other three have nowhere further to go, which
    // leaves plain b.
    files["maps/up"] = OneValue("ExternalAssetLinkReader", [](AssetWriter& w) { w.WriteString("../../../../b"); }).Build();
    files["maps/none"] = OneValue("ExternalAssetLinkReader", [](AssetWriter& w) { w.WriteString(""); }).Build();

    EXPECT_EQ(manager.Load<std::shared_ptr<testsupport::TestRecord>>("maps/a")->id, 9);
    // The target is requested while the linking asset is still loading, so it is the last name in
    // the log.
    EXPECT_EQ(asked.back(), "maps/b");
    // Parent steps stop at the bundle root.
    EXPECT_EQ(manager.Load<std::shared_ptr<testsupport::TestRecord>>("maps/up")->label, "linked");
    EXPECT_EQ(asked.back(), "b");
    // An empty link is no object: the asset holds nothing.
    EXPECT_THROW(manager.Load<std::shared_ptr<testsupport::TestRecord>>("maps/none"), fw::ContentLoadError);
}

}  // namespace
