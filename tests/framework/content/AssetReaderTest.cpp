/*
 * Drives AssetReader with hand-made payloads, from single integers up to whole graphs of linked
 * assets. AssetWriter produces the bytes; PayloadFixture feeds a bare payload straight to a
 * reader, while FileSet serves complete files by name through a ResourceAssetManager, which is
 * needed once links between assets matter. A payload starts with its reader list and shared count,
 * then the root, then the shared resources. Many tests feed broken counts or indexes and pin down
 * which error comes out.
 */
#include "framework/content/AssetReader.h"

#include <gtest/gtest.h>

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/InvalidCastError.h"
#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MemoryInputStream.h"
#include "framework/content/ResourceAssetManager.h"
#include "framework/graphics/DeviceProviderService.h"
#include "tools/writers/AssetTestReaders.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::TestPoint;
using testsupport::TestRecord;
using testsupport::TestResource;
using Bytes = std::vector<std::uint8_t>;
using Record = std::shared_ptr<TestRecord>;

// Reads raw payload bytes (no container) through an asset reader of a plain manager.
class PayloadFixture {
public:
    // The test readers are registered after reader_ is constructed. That is early enough because
    // their names are looked up only when a test starts reading the payload's reader list.
    explicit PayloadFixture(Bytes payload)
        : manager_(testsupport::FakeServices()), stream_(std::move(payload)), reader_(manager_, stream_, nullptr, "test/asset", 5, {}) {
        testsupport::RegisterTestReaders();
    }
    fw::AssetReader& Reader() { return reader_; }
    fw::AssetManager& Manager() { return manager_; }

private:
    // The reader is constructed from the manager and the stream, so both must stay declared above
    // it; this also destroys the reader first.
    fw::AssetManager manager_;
    fw::MemoryInputStream stream_;
    fw::AssetReader reader_;
};

// Asset files by name, loaded through a resource-backed manager.
class FileSet {
public:
    FileSet() { testsupport::RegisterTestReaders(); }
    void Add(const std::string& name, Bytes bytes) { files_[name] = std::move(bytes); }
    fw::ResourceAssetManager& Manager() { return manager_; }
    // Counts requests to the opener, including those for names that have no file. A name never
    // asked for answers 0.
    int Opens(const std::string& name) const {
        auto found = opens_.find(name);
        return found == opens_.end() ? 0 : found->second;
    }

private:
    std::map<std::string, Bytes> files_;
    std::map<std::string, int> opens_;
    // The opener captures `this` and uses both maps, so they are declared before the manager and
    // outlive it. A FileSet must not be copied or moved, since the lambda would keep pointing at
    // the old one.
    fw::ResourceAssetManager manager_{testsupport::FakeServices(), [this](const std::string& name) -> std::any {
                                          ++opens_[name];
                                          auto found = files_.find(name);
                                          // An empty any reports a missing file. A found one is
                                          // handed out as a copy, so the same name can be opened
                                          // again.
                                          return found == files_.end() ? std::any() : std::any(found->second);
                                      }};
};

// Fields go out in the order the record reader consumes them: reader index, id, name, shared
// index, link. The name is derived from the id, so id 10 is called "r10". Shared index 0 means no
// shared child; otherwise it counts from 1.
void WriteRecord(AssetWriter& writer, std::int32_t readerIndex, std::int32_t id, std::int32_t sharedIndex,
                 const std::string& link = "") {
    writer.WriteVarInt(readerIndex).WriteInt32(id).WriteString("r" + std::to_string(id)).WriteVarInt(sharedIndex).WriteString(link);
}

TEST(AssetReader, DecodesVariableLengthIntegers) {
    struct Case {
        Bytes bytes;
        std::int32_t value;
    };
    // Each byte gives seven bits, lowest first, and its top bit says that another follows. So 0x80
    // 0x01 is 0 + (1 << 7) = 128. Four 0xFF bytes fill 28 bits; a fifth byte of 0x07 completes
    // 0x7FFFFFFF, while 0x0F also sets the sign bit and gives -1.
    const std::vector<Case> cases{{{0x00}, 0},
                                  {{0x7F}, 127},
                                  {{0x80, 0x01}, 128},
                                  {{0xFF, 0xFF, 0xFF, 0xFF, 0x07}, 0x7FFFFFFF},
                                  {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -1},
                                  {{0x80, 0x80, 0x80, 0x80, 0x08}, INT32_MIN},
                                  // Bits 4-6 of the fifth byte carry nothing.
                                  {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, -1}};
    for (const Case& c : cases) {
        PayloadFixture fixture(c.bytes);
        EXPECT_EQ(fixture.Reader().ReadVarInt(), c.value);
    }
    // The fifth byte still announces another one, which 32 bits have no room for, so this is a
    // format error and not a lack of data.
    PayloadFixture tooLong(Bytes{0x80, 0x80, 0x80, 0x80, 0x80, 0x01});
    EXPECT_THROW(tooLong.Reader().ReadVarInt(), fw::GeneralError);
    // Here the announced second byte is simply absent, which is end of data.
    PayloadFixture truncated(Bytes{0x80});
    EXPECT_THROW(truncated.Reader().ReadVarInt(), fw::EndOfDataError);
}

TEST(AssetReader, ReadsTextsWithoutTrustingTheirLength) {
    // The first byte is the length 3, followed by the three characters; the final 0x00 is the
    // length of the second, empty text.
    PayloadFixture text(Bytes{0x03, 'a', 'b', 'c', 0x00});
    EXPECT_EQ(text.Reader().ReadString(), "abc");
    EXPECT_EQ(text.Reader().ReadString(), "");
    // These five bytes decode to a length of -1.
    PayloadFixture negative(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    EXPECT_THROW(negative.Reader().ReadString(), fw::GeneralError);
    // A 2 GiB length over four bytes of data ends in end-of-data, not a 2 GiB allocation.
    PayloadFixture huge(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a', 'b', 'c', 'd'});
    EXPECT_THROW(huge.Reader().ReadString(), fw::EndOfDataError);
}

TEST(AssetReader, ReadsCharactersUpToSixteenBits) {
    // UTF-8 sequences of one, two, three and four bytes. The last one is U+1F600, which would need
    // two UTF-16 units and so cannot be returned as a single character.
    PayloadFixture chars(Bytes{'A', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80});
    EXPECT_EQ(chars.Reader().ReadChar(), u'A');
    EXPECT_EQ(chars.Reader().ReadChar(), u'\u00E9');
    EXPECT_EQ(chars.Reader().ReadChar(), u'\u20AC');
    EXPECT_THROW(chars.Reader().ReadChar(), fw::GeneralError);
}

// Indexes count from 1 in the order readers were added: 1 picks the point reader, 2 the record
// reader. At the root even a plain value such as TestPoint is preceded by its index.
TEST(AssetReader, DispatchesByReaderIndex) {
    for (const std::int32_t index : {1, 2}) {
        AssetWriter writer;
        writer.AddReader("TestPointReader");
        writer.AddReader("TestRecordReader");
        if (index == 2) {
            WriteRecord(writer, 2, 9, 0);
        } else {
            writer.WriteVarInt(1).WriteInt32(1).WriteInt32(2);
        }
        // Payload() is used because the fixture reads no container header; Build() would put one
        // in front.
        PayloadFixture fixture(writer.Payload());
        const fw::AssetObject root = fixture.Reader().ReadAssetRootObject({});
        EXPECT_EQ(root.Is<Record>(), index == 2);
        EXPECT_EQ(root.Is<TestPoint>(), index == 1);
    }
}

TEST(AssetReader, RejectsReaderIndexesOutsideTheList) {
    // Two readers are listed, so 3 is the first index past the end. INT32_MIN is the value at
    // which subtracting 1 for a zero-based position would overflow a signed integer.
    for (const std::int32_t index : {3, 100, -1, INT32_MIN}) {
        SCOPED_TRACE(index);
        AssetWriter writer;
        writer.AddReader("TestPointReader");
        writer.AddReader("TestRecordReader");
        writer.WriteVarInt(index);
        PayloadFixture fixture(writer.Payload());
        EXPECT_THROW(fixture.Reader().ReadAssetRootObject({}), fw::ContentLoadError);
    }
}

TEST(AssetReader, AnswersExistingForIndexZero) {
    AssetWriter writer;
    writer.AddReader("TestRecordReader");
    writer.WriteVarInt(0);
    PayloadFixture fixture(writer.Payload());
    const auto existing = std::make_shared<TestRecord>();
    // Index 0 stands for no object in the file, so the caller's own instance must come back,
    // compared here by pointer.
    EXPECT_EQ(fixture.Reader().ReadAssetRoot<Record>(existing), existing);
}

TEST(AssetReader, ResolvesSharedResourcesAfterTheRoot) {
    // Root refers to shared 1 twice (itself and through shared 2), shared 2 refers to shared 1.
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("TestRecordReader");
    writer.SetSharedCount(2);
    // The records are the root (id 1), shared 1 (id 10) and shared 2 (id 20). While the root is
    // being read, id 10 has not been decoded yet, so its sharedChild can be set only once the
    // shared resources have been read.
    WriteRecord(writer, reader, 1, 1);
    WriteRecord(writer, reader, 10, 0);
    WriteRecord(writer, reader, 20, 1);
    PayloadFixture fixture(writer.Payload());
    const Record root = fixture.Reader().ReadAssetRoot<Record>();
    ASSERT_NE(root->sharedChild, nullptr);
    EXPECT_EQ(root->sharedChild->id, 10);
    EXPECT_EQ(root->sharedChild->sharedChild, nullptr);
}

TEST(AssetReader, GivesTheSameSharedObjectToEveryReference) {
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("TestRecordReader");
    writer.SetSharedCount(2);
    // The root names slot 2, so it must skip id 10 and receive id 20. Slot 1 refers forward to
    // slot 2 as well, so a reference may precede its target among the shared resources too.
    WriteRecord(writer, reader, 1, 2);
    WriteRecord(writer, reader, 10, 2);
    WriteRecord(writer, reader, 20, 0);
    PayloadFixture fixture(writer.Payload());
    const Record root = fixture.Reader().ReadAssetRoot<Record>();
    ASSERT_NE(root->sharedChild, nullptr);
    EXPECT_EQ(root->sharedChild->id, 20);
}

TEST(AssetReader, RejectsFixupsPastTheSharedResources) {
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("TestRecordReader");
    writer.SetSharedCount(1);
    // Only one shared resource is declared, so slot 2 does not exist. The bytes themselves decode
    // without trouble; the error comes from the reference.
    WriteRecord(writer, reader, 1, 2);
    WriteRecord(writer, reader, 10, 0);
    PayloadFixture fixture(writer.Payload());
    EXPECT_THROW(fixture.Reader().ReadAssetRootObject({}), fw::ContentLoadError);
}

TEST(AssetReader, RejectsASharedResourceOfTheWrongType) {
    AssetWriter writer;
    const std::int32_t record = writer.AddReader("TestRecordReader");
    const std::int32_t resource = writer.AddReader("TestResourceReader");
    writer.SetSharedCount(1);
    WriteRecord(writer, record, 1, 1);
    // Slot 1 holds a TestResource, while the root's reference expects a TestRecord. The mismatch
    // must surface as a load error.
    writer.WriteVarInt(resource).WriteInt32(5);
    PayloadFixture fixture(writer.Payload());
    EXPECT_THROW(fixture.Reader().ReadAssetRootObject({}), fw::ContentLoadError);
}

TEST(AssetReader, DoesNotTrustTheSharedCount) {
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("TestRecordReader");
    // The count claims over two thousand million shared resources, but a single one follows.
    // Reading has to stop when the second is missing, which also shows that no storage is set
    // aside for the claimed number first.
    writer.SetSharedCount(0x7FFFFFFF);
    WriteRecord(writer, reader, 1, 0);
    WriteRecord(writer, reader, 2, 0);
    PayloadFixture fixture(writer.Payload());
    EXPECT_THROW(fixture.Reader().ReadAssetRootObject({}), fw::EndOfDataError);
}

TEST(AssetReader, LoadsLinkedAssetsRelativeToItsOwnName) {
    FileSet files;
    // Build() is used here, unlike in the payload tests, because the manager opens complete files
    // with a container header.
    auto file = [](std::int32_t id, const std::string& link) {
        AssetWriter writer;
        WriteRecord(writer, writer.AddReader("TestRecordReader"), id, 0, link);
        return writer.Build();
    };
    // Links resolve against the directory of the asset that holds them: "b" inside "maps/a"
    // becomes "maps/b", and "../c" inside "maps/b" becomes "c". "x" lies at the top, so its
    // "maps/b" is taken as written.
    files.Add("maps/a", file(1, "b"));
    files.Add("maps/b", file(2, "../c"));
    files.Add("c", file(3, ""));
    files.Add("x", file(4, "maps/b"));
    const Record a = files.Manager().Load<Record>("maps/a");
    ASSERT_NE(a->linked, nullptr);
    EXPECT_EQ(a->linked->id, 2);
    ASSERT_NE(a->linked->linked, nullptr);
    EXPECT_EQ(a->linked->linked->id, 3);
    // A second reference to maps/b answers the object the manager already holds.
    EXPECT_EQ(files.Manager().Load<Record>("x")->linked, a->linked);
    // Two assets link to "maps/b", yet its file was opened once.
    EXPECT_EQ(files.Opens("maps/b"), 1);
}

TEST(AssetReader, RefusesAssetsThatLinkInACircle) {
    FileSet files;
    auto file = [](std::int32_t id, const std::string& link) {
        AssetWriter writer;
        WriteRecord(writer, writer.AddReader("TestRecordReader"), id, 0, link);
        return writer.Build();
    };
    // "a" needs "b", which needs "a" before "a" is finished; "self" is the shortest such circle.
    files.Add("a", file(1, "b"));
    files.Add("b", file(2, "a"));
    files.Add("self", file(3, "self"));
    EXPECT_THROW(files.Manager().Load<Record>("a"), fw::ContentLoadError);
    EXPECT_THROW(files.Manager().Load<Record>("self"), fw::ContentLoadError);
    // A failed load must leave no entry behind, not even for assets that were partly read on the
    // way.
    EXPECT_TRUE(files.Manager().AssetTable().empty());
    // Nothing is left marked as loading: a fixed file loads.
    files.Add("b", file(2, ""));
    EXPECT_EQ(files.Manager().Load<Record>("a")->linked->id, 2);
}

TEST(AssetReader, RefusesEndlessChainsOfLinks) {
    // Every name answers a record that links one directory further down.
    testsupport::RegisterTestReaders();
    AssetWriter writer;
    // The names grow as "start", "deeper/next", "deeper/deeper/next" and so on. None repeats, so
    // detecting circles cannot stop the chain and the depth limit has to.
    WriteRecord(writer, writer.AddReader("TestRecordReader"), 1, 0, "deeper/next");
    const Bytes file = writer.Build();
    int opened = 0;
    fw::ResourceAssetManager manager(testsupport::FakeServices(), [&](const std::string&) {
        ++opened;
        return std::any(file);
    });
    EXPECT_THROW(manager.Load<Record>("start"), fw::ContentLoadError);
    // The limit is checked before the next file is opened, so exactly MaxLinkDepth files are
    // requested.
    EXPECT_EQ(opened, static_cast<int>(fw::AssetManager::MaxLinkDepth));
    // A chain within the limit loads.
    FileSet files;
    // Ten files n0 to n9, each linking to the next and the last one ending the chain. The id
    // equals the number in the name, so two steps from n0 must give id 2.
    for (int i = 0; i < 10; ++i) {
        AssetWriter link;
        WriteRecord(link, link.AddReader("TestRecordReader"), i, 0, i == 9 ? "" : "n" + std::to_string(i + 1));
        files.Add("n" + std::to_string(i), link.Build());
    }
    EXPECT_EQ(files.Manager().Load<Record>("n0")->linked->linked->id, 2);
}

TEST(AssetReader, LeavesAnEmptyLinkEmpty) {
    FileSet files;
    AssetWriter writer;
    WriteRecord(writer, writer.AddReader("TestRecordReader"), 1, 0, "");
    files.Add("a", writer.Build());
    EXPECT_EQ(files.Manager().Load<Record>("a")->linked, nullptr);
    // A single table entry shows that no second asset was loaded along with "a".
    EXPECT_EQ(files.Manager().AssetTable().size(), 1u);
}

TEST(AssetReader, ReadWithConsumesAnIndexOnlyForReferenceKinds) {
    AssetWriter writer;
    writer.AddReader("TestPointReader");
    writer.AddReader("TestRecordReader");
    // A bare point, then an indexed record.
    writer.WriteInt32(3).WriteInt32(4);
    WriteRecord(writer, 2, 7, 0);
    Bytes payload = writer.Payload();
    PayloadFixture fixture(payload);
    fw::AssetReader& reader = fixture.Reader();
    // Consumes the reader list at the head of the payload. It has to run before FileReaders() is
    // used and before any value is read directly.
    reader.InitializeReaders();
    // TestPoint is a value type, so its eight bytes are read at once with no index in front.
    // Expecting one would take the 3 as an index.
    const TestPoint point = reader.ReadWith<TestPoint>(*reader.FileReaders()[0], TestPoint{});
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, 4);
    // The point reader is passed, but a reference kind brings its own index.
    const Record record = reader.ReadWith<Record>(*reader.FileReaders()[1], Record());
    EXPECT_EQ(record->id, 7);
}

TEST(AssetReader, ReadRawNeedsAReaderOfExactlyThatType) {
    AssetWriter writer;
    writer.AddReader("TestPointReader");
    writer.WriteInt32(8).WriteInt32(9);
    PayloadFixture fixture(writer.Payload());
    fixture.Reader().InitializeReaders();
    EXPECT_EQ(fixture.Reader().ReadRaw<TestPoint>().y, 9);
    // The record reader is registered with the process but not listed in this payload, and only
    // listed readers count.
    EXPECT_THROW(fixture.Reader().ReadRaw<Record>(), fw::NotSupportedError);
}

// A registered provider that has no device to offer. The counter is mutable because Device() is
// const, and it shows how often the reader really asks.
class NoDeviceYet : public fw::ServiceObject, public fw::DeviceProviderService {
public:
    fw::RenderDevice* Device() const override {
        ++asked;
        return nullptr;
    }
    mutable int asked = 0;
};

TEST(AssetReader, FindsTheGraphicsDeviceThroughTheManagersServices) {
    fw::ServiceRegistry services;
    fw::AssetManager manager(&services);
    fw::MemoryInputStream stream(Bytes{});
    fw::AssetReader reader(manager, stream, nullptr, "d", 5, {});
    // With no provider registered the lookup throws, whereas a provider that answers null is
    // passed through as null.
    EXPECT_THROW(reader.FindGraphicsDevice(), fw::InvalidOperationError);
    NoDeviceYet provider;
    services.AddService<fw::DeviceProviderService>(&provider);
    EXPECT_EQ(reader.FindGraphicsDevice(), nullptr);
    EXPECT_EQ(reader.FindGraphicsDevice(), nullptr);
    // Two lookups reach the provider twice, so a null answer is not remembered and a device
    // created later can still be found.
    EXPECT_EQ(provider.asked, 2);
    // The registry was given the address of a local that is destroyed before it, so the entry is
    // taken out first.
    services.RemoveService<fw::DeviceProviderService>();
}

TEST(AssetReader, RecordsDisposablesWithItsManager) {
    AssetWriter writer;
    const std::int32_t resource = writer.AddReader("TestResourceReader");
    writer.SetSharedCount(1);
    writer.WriteVarInt(resource).WriteInt32(1);
    writer.WriteVarInt(resource).WriteInt32(2);
    PayloadFixture fixture(writer.Payload());
    fixture.Reader().ReadAssetRootObject({});
    // The root and the one shared resource are both disposable, which makes two. They are recorded
    // with the manager although the returned root is dropped.
    EXPECT_EQ(fixture.Manager().TrackedDisposables().size(), 2u);
}

}  // namespace
