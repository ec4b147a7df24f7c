/*
 * Checks how a registry turns the reader names at the head of an asset into reader objects: which
 * instances are shared, when they are initialised, and what stays behind after a failed load.
 * Tests register probe readers, write a list of names with AssetWriter and resolve it through a
 * ListFixture, while the probes report back through a Counters object the test keeps. The reader
 * list, type catalog and creator table are process-wide, so registrations outlive the test that
 * made them. A new test therefore needs probe names of its own, or it may meet a reader cached by
 * another test.
 */
#include "framework/content/ReaderRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/AssetManager.h"
#include "framework/content/AssetReader.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MemoryInputStream.h"
#include "framework/content/ReaderList.h"
#include "framework/content/TypeCatalog.h"
#include "tools/writers/AssetTestReaders.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;

struct ProbeValue {
    std::int32_t value = 0;
    std::string readBy;
};

// Shared between a test and the ProbeReaders made for it, so the counts add up across instances.
// The creator stored in the process-wide reader list also holds on to it, which is why it lives in
// a shared_ptr and not on the test's stack.
struct Counters {
    int constructed = 0;
    int initialized = 0;
    // How many coming Initialize calls will throw. Each failure takes one off, so 1 fails the
    // first attempt and lets the next one pass, even when that runs on another instance.
    int failInitializations = 0;
};

// A reader that counts its construction and initialisation and refuses to read uninitialised.
class ProbeReader : public fw::TypedReader<std::shared_ptr<ProbeValue>> {
public:
    ProbeReader(std::shared_ptr<Counters> counters, std::string tag) : counters_(std::move(counters)), tag_(std::move(tag)) {
        ++counters_->constructed;
    }
    using TypedReader::Read;
    void Initialize(fw::ReaderRegistry&) override {
        // Throws before touching initialized or initialized_, so a failed attempt is not counted
        // and leaves the reader refusing to read.
        if (counters_->failInitializations > 0) {
            --counters_->failInitializations;
            throw fw::InvalidOperationError("initialisation failed");
        }
        ++counters_->initialized;
        initialized_ = true;
    }
    std::shared_ptr<ProbeValue> Read(fw::AssetReader& input, std::shared_ptr<ProbeValue>) override {
        // Turns a reader that was handed out too early into a test failure instead of a plausible
        // value.
        if (!initialized_) {
            throw fw::InvalidOperationError("read before initialisation");
        }
        // The tag travels with the value, so a test can tell which registration supplied the
        // reader.
        return std::make_shared<ProbeValue>(ProbeValue{input.ReadInt32(), tag_});
    }

private:
    std::shared_ptr<Counters> counters_;
    std::string tag_;
    bool initialized_ = false;
};

// The name serves both as the key in the reader list and as the tag in the values read.
std::shared_ptr<Counters> AddProbe(const std::string& name) {
    fw::TypeCatalog::Instance().DescribeReference<ProbeValue>("ProbeValue", "tests");
    auto counters = std::make_shared<Counters>();
    fw::ReaderList::Instance().Add(name, [counters, name] { return std::make_shared<ProbeReader>(counters, name); });
    return counters;
}

// Resolves a reader list (and reads what follows) from payload bytes.
class ListFixture {
public:
    // Takes the payload at construction, so the writer must already hold the reader list and any
    // objects after it.
    explicit ListFixture(const AssetWriter& writer)
        : manager_(testsupport::FakeServices()), stream_(writer.Payload()), reader_(manager_, stream_, nullptr, "list", 5, {}) {}
    // Through a registry of the fixture's own, so that ReaderFor can be asked.
    std::vector<std::shared_ptr<fw::TypeReader>> Load() { return registry_.LoadFileReaders(reader_); }
    // Through the asset reader, which then reads the objects that follow.
    std::vector<std::shared_ptr<fw::TypeReader>> LoadForReading() {
        // Has to run before ReadIndexed: it consumes the reader list at the front of the payload
        // and leaves the stream at the first object.
        reader_.InitializeReaders();
        return reader_.FileReaders();
    }
    fw::ReaderRegistry& Registry() { return registry_; }
    fw::AssetReader& Reader() { return reader_; }

private:
    // Members are constructed in this order, and reader_ is built from manager_ and stream_, so
    // both must stay above it.
    fw::AssetManager manager_;
    fw::MemoryInputStream stream_;
    fw::AssetReader reader_;
    fw::ReaderRegistry registry_;
};

AssetWriter ListOf(const std::vector<std::string>& names) {
    AssetWriter writer;
    // The order matters to tests that read objects: index 1 in the payload means the first name, 2
    // the second.
    for (const std::string& name : names) {
        writer.AddReader(name);
    }
    return writer;
}

TEST(ReaderRegistry, SharesOneInstancePerNameCreatedAndInitialisedOnce) {
    const auto counters = AddProbe("ProbeShared");
    ListFixture first(ListOf({"ProbeShared", "ProbeShared"}));
    const auto readers = first.Load();
    ASSERT_EQ(readers.size(), 2u);
    EXPECT_EQ(readers[0], readers[1]);
    EXPECT_EQ(counters->constructed, 1);
    EXPECT_EQ(counters->initialized, 1);
    // This fixture owns a different registry, so getting the same instance shows that initialised
    // readers are shared beyond a single registry.
    ListFixture second(ListOf({"ProbeShared"}));
    EXPECT_EQ(second.Load()[0], readers[0]);
    EXPECT_EQ(counters->initialized, 1);
}

TEST(ReaderRegistry, ReaderForAnswersTheFirstListedReaderOfAType) {
    AddProbe("ProbeFirst");
    AddProbe("ProbeSecond");
    ListFixture fixture(ListOf({"ProbeFirst", "ProbeSecond"}));
    const auto readers = fixture.Load();
    // Both probes read ProbeValue, so the lookup by type has two candidates and the earlier entry
    // in the list must win. A type that no listed reader handles, here double, answers null.
    const fw::TypeDescription* type = &fw::TypeCatalog::Instance().Of<ProbeValue>();
    EXPECT_EQ(fixture.Registry().ReaderFor(type), readers[0].get());
    EXPECT_EQ(fixture.Registry().ReaderFor(&fw::TypeCatalog::Instance().Of<double>()), nullptr);
}

TEST(ReaderRegistry, AcceptsAnEmptyListAndAnyReaderVersion) {
    AddProbe("ProbeVersions");
    ListFixture empty(ListOf({}));
    EXPECT_TRUE(empty.Load().empty());
    AssetWriter writer;
    // The extremes of the version field must make no difference. The repeated name also shows that
    // the result has one entry per listed name, even though the entries may share an instance.
    writer.AddReader("ProbeVersions", -1);
    writer.AddReader("ProbeVersions", INT32_MAX);
    ListFixture versions(writer);
    EXPECT_EQ(versions.Load().size(), 2u);
}

TEST(ReaderRegistry, ReportsUnknownReadersAndFailedConstruction) {
    ListFixture unknown(ListOf({"NoSuchReader"}));
    EXPECT_THROW(unknown.Load(), fw::ContentLoadError);
    // The exception thrown by a creator must not escape as it is: a std::runtime_error reaches the
    // caller as InvalidOperationError.
    fw::ReaderList::Instance().Add("ProbeThrowing", []() -> std::shared_ptr<fw::TypeReader> { throw std::runtime_error("boom"); });
    ListFixture throwing(ListOf({"ProbeThrowing"}));
    EXPECT_THROW(throwing.Load(), fw::InvalidOperationError);
    // A reader count with seven bits per byte: four bytes of 0xFF give 28 one bits and 0x0F the
    // last four, so all 32 bits are set and the signed count is -1.
    fw::MemoryInputStream stream(std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    fw::AssetManager manager(testsupport::FakeServices());
    fw::AssetReader reader(manager, stream, nullptr, "n", 5, {});
    fw::ReaderRegistry registry;
    EXPECT_THROW(registry.LoadFileReaders(reader), fw::ContentLoadError);
}

TEST(ReaderRegistry, NeverServesAReaderLeftUninitialisedByAFailedLoad) {
    const auto counters = AddProbe("ProbeInterrupted");
    // The first name resolves and the second does not. The load must fail before anything is
    // initialised, which the zero count below confirms.
    ListFixture failing(ListOf({"ProbeInterrupted", "NoSuchReader"}));
    EXPECT_THROW(failing.Load(), fw::ContentLoadError);
    EXPECT_EQ(counters->initialized, 0);
    AssetWriter writer = ListOf({"ProbeInterrupted"});
    // An object read by the list's first reader, with 31 as its content. Reading it would throw if
    // the probe left over from the failed load were served without initialisation.
    writer.WriteVarInt(1).WriteInt32(31);
    ListFixture next(writer);
    next.LoadForReading();
    EXPECT_EQ(counters->initialized, 1);
    EXPECT_EQ(next.Reader().ReadIndexed<std::shared_ptr<ProbeValue>>()->value, 31);
}

TEST(ReaderRegistry, CachesReadersInitialisedBeforeAFailingInitialisation) {
    const auto good = AddProbe("ProbeGood");
    const auto flaky = AddProbe("ProbeFlaky");
    // Only the first initialisation of ProbeFlaky fails, so the second load can succeed.
    flaky->failInitializations = 1;
    ListFixture failing(ListOf({"ProbeGood", "ProbeFlaky"}));
    EXPECT_THROW(failing.Load(), fw::InvalidOperationError);
    ListFixture next(ListOf({"ProbeGood", "ProbeFlaky"}));
    next.Load();
    // ProbeGood was initialised before the failure and is reused as it is. ProbeFlaky was dropped
    // and built again, hence two constructions but one completed initialisation.
    EXPECT_EQ(good->constructed, 1);
    EXPECT_EQ(good->initialized, 1);
    EXPECT_EQ(flaky->constructed, 2);
    EXPECT_EQ(flaky->initialized, 1);
}

TEST(ReaderRegistry, CreatorsOverrideBuiltInReadersUntilCleared) {
    const auto builtIn = AddProbe("ProbeOverridden");
    // Separate from builtIn, so the test can see which of the two registrations for the same name
    // was used.
    auto created = std::make_shared<Counters>();
    fw::ReaderRegistry::AddCreator("ProbeOverridden", [created] { return std::make_shared<ProbeReader>(created, "creator"); });
    // A second registration under the same name does not replace the first.
    fw::ReaderRegistry::AddCreator("ProbeOverridden", [] { return std::make_shared<ProbeReader>(std::make_shared<Counters>(), "late"); });
    for (int file = 0; file < 2; ++file) {
        AssetWriter writer = ListOf({"ProbeOverridden", "ProbeOverridden"});
        // Index 2 picks the second entry of the list, which is an instance of its own here.
        writer.WriteVarInt(2).WriteInt32(file);
        ListFixture fixture(writer);
        const auto readers = fixture.LoadForReading();
        EXPECT_NE(readers[0], readers[1]);
        EXPECT_EQ(fixture.Reader().ReadIndexed<std::shared_ptr<ProbeValue>>()->readBy, "creator");
    }
    // Readers from a creator are not shared, neither within a list nor between files: two files
    // with two entries each make four, all initialised.
    EXPECT_EQ(created->constructed, 4);
    EXPECT_EQ(created->initialized, 4);
    EXPECT_EQ(builtIn->constructed, 0);
    // The table is static, so leaving the creator in place would affect later loads of this name
    // in the same process.
    fw::ReaderRegistry::ClearCreatorTable();
    AssetWriter writer = ListOf({"ProbeOverridden"});
    writer.WriteVarInt(1).WriteInt32(0);
    ListFixture fixture(writer);
    fixture.LoadForReading();
    EXPECT_EQ(fixture.Reader().ReadIndexed<std::shared_ptr<ProbeValue>>()->readBy, "ProbeOverridden");
    EXPECT_EQ(builtIn->constructed, 1);
}

TEST(ReaderRegistry, ResolvesGenericNamesWhateverTheirSpacing) {
    fw::TypeCatalog::Instance().DescribeReference<ProbeValue>("ProbeValue", "tests");
    auto counters = std::make_shared<Counters>();
    auto arguments = std::make_shared<std::vector<std::string>>();
    fw::ReaderList::Instance().AddGeneric("ProbeOf", 2, [counters, arguments](const std::vector<const fw::TypeDescription*>& types) {
        for (const fw::TypeDescription* type : types) {
            arguments->push_back(type->name);
        }
        // Runs once for both spellings below. A second run would append another Int32 and String
        // to arguments and break the comparison.
        return std::make_shared<ProbeReader>(counters, "generic");
    });
    ListFixture fixture(ListOf({"ProbeOf<Int32,String>", "ProbeOf< Int32 , String >"}));
    const auto readers = fixture.Load();
    EXPECT_EQ(readers[0], readers[1]);
    EXPECT_EQ(*arguments, (std::vector<std::string>{"Int32", "String"}));
    // In turn: one argument where two are registered, an argument type nobody described, a missing
    // closing bracket, and no argument at all.
    for (const std::string name : {"ProbeOf<Int32>", "ProbeOf<Int32,Nope>", "ProbeOf<Int32,String", "ProbeOf<>"}) {
        SCOPED_TRACE(name);
        ListFixture bad(ListOf({name}));
        EXPECT_THROW(bad.Load(), fw::ContentLoadError);
    }
}

TEST(ReaderList, SplitsGenericNames) {
    using Split = std::pair<std::string, std::vector<std::string>>;
    EXPECT_EQ(fw::ReaderList::SplitGenericName("Plain"), (Split{"Plain", {}}));
    // The inner brackets are not split further: List<B> stays one argument, to be resolved as a
    // name itself.
    EXPECT_EQ(fw::ReaderList::SplitGenericName("Map<A,List<B>>"), (Split{"Map", {"A", "List<B>"}}));
    // An empty name, an empty argument, a bracket too many at the end, a doubled opening bracket
    // and a missing closing one all give no value instead of a partial split.
    for (const std::string bad : {"<A>", "X<A,>", "X<A>>", "X<<A>", "X<A"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(fw::ReaderList::SplitGenericName(bad).has_value());
    }
}

}  // namespace
