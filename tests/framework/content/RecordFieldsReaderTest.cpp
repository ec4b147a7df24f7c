/*
 * Checks how records described by a ContentRecord declaration are read from an asset: which
 * members take part, in what order, and which declarations or payloads are refused. The record
 * types come first, each built to show one rule, and OfferRecords registers their readers before a
 * test runs. A test then writes the bytes by hand with AssetWriter and loads them through the
 * fixture's MemoryAssetSet. The payload holds no member names, so the sequence of Write calls must
 * match the reader's member order exactly. One wrongly included member shifts all the values after
 * it.
 */
#include "framework/content/RecordFieldsReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/MemberReadOptions.h"
#include "framework/content/ReaderInstances.h"
#include "framework/content/ReaderList.h"
#include "tests/support/MemoryAssetSet.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::MemoryAssetSet;

// Options that make a member a reference to a shared resource: the record then holds only the
// resource's number, and its content follows after the root object.
fw::MemberReadOptions SharedOptions() {
    fw::MemberReadOptions options;
    options.SetReadAsShared(true);
    return options;
}

// Declared A, B, P: a public field, a private field, a public property.
class Sample {
public:
    std::int32_t A = 0;
    std::int32_t P() const { return p_; }
    void SetP(std::int32_t value) { p_ = value; }
    std::int32_t B() const { return b_; }

    // The declaration order A, B, P differs from the reading order P, A, so a test can tell the
    // two apart. Sitting inside the class lets it take the address of the private b_.
    static fw::RecordDeclaration<Sample> ContentRecord() {
        return fw::RecordDeclaration<Sample>::Class("Sample", "tests")
            .Field("A", &Sample::A)
            .Field("B", &Sample::b_).NonPublic()
            .Property("P", &Sample::P, &Sample::SetP);
    }

private:
    std::int32_t b_ = 0;
    std::int32_t p_ = 0;
};

// The same members, with read options on the private field.
class AdmittedSample {
public:
    std::int32_t A = 0;
    std::int32_t P() const { return p_; }
    void SetP(std::int32_t value) { p_ = value; }
    std::int32_t B() const { return b_; }

    // Differs from Sample only in the marker on B. Even default read options are enough to admit a
    // non-public field.
    static fw::RecordDeclaration<AdmittedSample> ContentRecord() {
        return fw::RecordDeclaration<AdmittedSample>::Class("AdmittedSample", "tests")
            .Field("A", &AdmittedSample::A)
            .Field("B", &AdmittedSample::b_).NonPublic().Marker(fw::MemberReadOptions{})
            .Property("P", &AdmittedSample::P, &AdmittedSample::SetP);
    }

private:
    std::int32_t b_ = 0;
    std::int32_t p_ = 0;
};

// One member for each marker and accessor rule.
class Marked {
public:
    std::int32_t readOnly = 0;
    std::int32_t readOnlyAdmitted = 0;
    std::int32_t skipped = 0;
    std::int32_t q = 0;
    std::int32_t h = 0;
    // Starts with one element, so the test can tell filling in place (1 stays in front) from
    // replacement.
    std::shared_ptr<fw::AssetList<std::int32_t>> items = std::make_shared<fw::AssetList<std::int32_t>>(
        std::initializer_list<std::int32_t>{1});
    // Has no setter either, but unlike the list its length is fixed, so it is left out and takes
    // no bytes.
    std::shared_ptr<fw::AssetArray<std::int32_t>> fixed = std::make_shared<fw::AssetArray<std::int32_t>>(2);
    // Non-null from the start, so reading a null reference has a visible effect.
    std::shared_ptr<Sample> child = std::make_shared<Sample>();
    std::shared_ptr<Sample> shared;

    // The members read are Q, Items, readOnlyAdmitted, child and shared, in that order. H drops
    // out for its non-public getter, Fixed as an array without a setter, readOnly for lack of
    // options, and skipped because the skip marker wins over the options beside it.
    static fw::RecordDeclaration<Marked> ContentRecord() {
        return fw::RecordDeclaration<Marked>::Class("Marked", "tests")
            .Property("Q", [](const Marked& m) { return m.q; }, [](Marked& m, std::int32_t v) { m.q = v; })
            .NonPublicSetter()
            .Property("H", [](const Marked& m) { return m.h; }, [](Marked& m, std::int32_t v) { m.h = v; })
            .NonPublicGetter()
            .Property("Items", [](const Marked& m) { return m.items; }, nullptr)
            .Property("Fixed", [](const Marked& m) { return m.fixed; }, nullptr)
            .Field("readOnly", &Marked::readOnly).ReadOnly()
            .Field("readOnlyAdmitted", &Marked::readOnlyAdmitted).ReadOnly().Marker(fw::MemberReadOptions{})
            .Field("skipped", &Marked::skipped).Marker(fw::SkipMemberMarker{}).Marker(SharedOptions())
            .Field("child", &Marked::child)
            .Field("shared", &Marked::shared).Marker(SharedOptions());
    }
};

class BaseRecord {
public:
    virtual ~BaseRecord() = default;
    std::int32_t x = 0;
    // Virtual so that DerivedRecord can declare the same property again. Both versions use the one
    // field v, which is not declared as a member itself.
    virtual std::int32_t V() const { return v; }
    void SetV(std::int32_t value) { v = value; }
    std::int32_t v = 0;

    static fw::RecordDeclaration<BaseRecord> ContentRecord() {
        return fw::RecordDeclaration<BaseRecord>::Class("BaseRecord", "tests")
            .Property("V", &BaseRecord::V, &BaseRecord::SetV)
            .Field("x", &BaseRecord::x);
    }
};

class DerivedRecord : public BaseRecord {
public:
    std::int32_t y = 0;
    std::int32_t V() const override { return v; }

    // OverridesBase marks V as already covered by the base record. Without that rule V would take
    // four more bytes, and y would receive the wrong value.
    static fw::RecordDeclaration<DerivedRecord> ContentRecord() {
        return fw::RecordDeclaration<DerivedRecord>::Class("DerivedRecord", "tests")
            .Base<BaseRecord>()
            .Property("V", [](const DerivedRecord& d) { return d.V(); }, [](DerivedRecord& d, std::int32_t value) { d.SetV(value); })
            .OverridesBase()
            .Field("y", &DerivedRecord::y);
    }
};

// A value record, and one that takes no bytes at all.
struct Cell {
    std::int32_t column = 0;
    float weight = 0;
    static fw::RecordDeclaration<Cell> ContentRecord() {
        return fw::RecordDeclaration<Cell>::Value("Cell", "tests").Field("column", &Cell::column).Field("weight", &Cell::weight);
    }
};

// Each element of this type reads zero bytes, so running out of input can never end a loop over a
// false count.
struct Nothing {
    static fw::RecordDeclaration<Nothing> ContentRecord() { return fw::RecordDeclaration<Nothing>::Value("Nothing", "tests"); }
};

// A value record with a shared member, which could only ever be set on a copy.
struct SharedInValue {
    std::shared_ptr<Sample> sample;
    static fw::RecordDeclaration<SharedInValue> ContentRecord() {
        return fw::RecordDeclaration<SharedInValue>::Value("SharedInValue", "tests")
            .Field("sample", &SharedInValue::sample)
            .Marker(SharedOptions());
    }
};

// A record that holds another of its kind.
struct Node {
    std::shared_ptr<Node> next;
    static fw::RecordDeclaration<Node> ContentRecord() {
        return fw::RecordDeclaration<Node>::Class("Node", "tests").Field("next", &Node::next);
    }
};

// A record whose member is a shared reference to another of its kind.
struct Ring {
    std::shared_ptr<Ring> next;
    static fw::RecordDeclaration<Ring> ContentRecord() {
        return fw::RecordDeclaration<Ring>::Class("Ring", "tests").Field("next", &Ring::next).Marker(SharedOptions());
    }
};

// Deliberately without a ContentRecord, so no reader can be found for a member of this type.
struct Undescribed {};
struct HoldsUndescribed {
    std::shared_ptr<Undescribed> thing;
    static fw::RecordDeclaration<HoldsUndescribed> ContentRecord() {
        return fw::RecordDeclaration<HoldsUndescribed>::Class("HoldsUndescribed", "tests").Field("thing", &HoldsUndescribed::thing);
    }
};

void OfferRecords() {
    // SetUp calls this before each test, but the reader list is process-wide and needs the
    // registrations only once.
    static std::once_flag once;
    std::call_once(once, [] {
        fw::ReaderList& list = fw::ReaderList::Instance();
        fw::ReaderInstances::OfferRecord<Sample>(list);
        fw::ReaderInstances::OfferRecord<AdmittedSample>(list);
        fw::ReaderInstances::OfferRecord<Marked>(list);
        fw::ReaderInstances::OfferRecord<BaseRecord>(list);
        fw::ReaderInstances::OfferRecord<DerivedRecord>(list);
        fw::ReaderInstances::OfferRecord<Cell>(list);
        fw::ReaderInstances::OfferRecord<Nothing>(list);
        fw::ReaderInstances::OfferRecord<SharedInValue>(list);
        fw::ReaderInstances::OfferRecord<HoldsUndescribed>(list);
        fw::ReaderInstances::OfferRecord<Node>(list);
        fw::ReaderInstances::OfferRecord<Ring>(list);
    });
}

class RecordFieldsReaderTest : public ::testing::Test {
protected:
    void SetUp() override { OfferRecords(); }
    MemoryAssetSet set_;
};

TEST_F(RecordFieldsReaderTest, ReadsPropertiesFirstAndSkipsPrivateFields) {
    AssetWriter writer;
    writer.AddReader("RecordFieldsReader<Sample>");
    writer.AddReader("Int32ValueReader");
    // Index 1 selects the record reader. The two integers follow without an index of their own,
    // since value members are written inline: P gets 10 and A gets 20. B keeps its 0 because it is
    // private and carries no options.
    writer.WriteVarInt(1).WriteInt32(10).WriteInt32(20);
    const auto sample = set_.Load<std::shared_ptr<Sample>>(writer);
    EXPECT_EQ(sample->P(), 10);
    EXPECT_EQ(sample->A, 20);
    EXPECT_EQ(sample->B(), 0);
}

TEST_F(RecordFieldsReaderTest, ReadsAPrivateFieldThatCarriesReadOptions) {
    AssetWriter writer;
    writer.AddReader("RecordFieldsReader<AdmittedSample>");
    writer.AddReader("Int32ValueReader");
    // The same layout with one more integer at the end: the admitted private field follows A, in
    // declaration order among the fields.
    writer.WriteVarInt(1).WriteInt32(10).WriteInt32(20).WriteInt32(30);
    const auto sample = set_.Load<std::shared_ptr<AdmittedSample>>(writer);
    EXPECT_EQ(sample->P(), 10);
    EXPECT_EQ(sample->A, 20);
    EXPECT_EQ(sample->B(), 30);
}

TEST_F(RecordFieldsReaderTest, FollowsTheMarkerAndAccessorRules) {
    AssetWriter writer;
    // Indices are kept by name here because the payload refers to three different readers.
    // Int32ValueReader needs none, as the integers are inline.
    const std::int32_t marked = writer.AddReader("RecordFieldsReader<Marked>");
    writer.AddReader("Int32ValueReader");
    const std::int32_t list = writer.AddReader("ListElementsReader<Int32>");
    const std::int32_t sample = writer.AddReader("RecordFieldsReader<Sample>");
    // Tells the loader that one shared resource follows the root object. The 1 written for the
    // shared member refers to it.
    writer.SetSharedCount(1);
    writer.WriteVarInt(marked);
    writer.WriteInt32(5);                                             // Q, through its private setter
    writer.WriteVarInt(list).WriteInt32(2).WriteInt32(7).WriteInt32(8);  // Items, filled in place
    writer.WriteInt32(9);                                             // readOnlyAdmitted
    writer.WriteVarInt(0);                                            // child: none
    writer.WriteVarInt(1);                                            // shared: the first shared resource
    writer.WriteVarInt(sample).WriteInt32(1).WriteInt32(2);           // the shared resource
    const auto record = set_.Load<std::shared_ptr<Marked>>(writer);
    EXPECT_EQ(record->q, 5);
    EXPECT_EQ(record->h, 0);
    // The initial 1 is kept and 7 and 8 are appended, so the list was filled and not replaced.
    EXPECT_EQ(*record->items, (fw::AssetList<std::int32_t>{1, 7, 8}));
    EXPECT_EQ(record->fixed->size(), 2u);
    EXPECT_EQ(record->readOnly, 0);
    EXPECT_EQ(record->readOnlyAdmitted, 9);
    EXPECT_EQ(record->skipped, 0);
    // Index 0 means null, and it overwrites the Sample created by the member's initialiser.
    EXPECT_EQ(record->child, nullptr);
    ASSERT_NE(record->shared, nullptr);
    // Sample reads P before A, so of the resource's values 1 and 2 the second lands in A.
    EXPECT_EQ(record->shared->A, 2);
}

TEST_F(RecordFieldsReaderTest, ReadsTheBaseRecordFirst) {
    AssetWriter writer;
    writer.AddReader("RecordFieldsReader<DerivedRecord>");
    writer.AddReader("RecordFieldsReader<BaseRecord>");
    writer.AddReader("Int32ValueReader");
    // Base: V, x; then the derived record's own y (its overriding V is not read again).
    writer.WriteVarInt(1).WriteInt32(1).WriteInt32(2).WriteInt32(3);
    const auto derived = set_.Load<std::shared_ptr<DerivedRecord>>(writer);
    EXPECT_EQ(derived->v, 1);
    EXPECT_EQ(derived->x, 2);
    EXPECT_EQ(derived->y, 3);
}

TEST_F(RecordFieldsReaderTest, ReadsValueRecordsInlineInCollections) {
    AssetWriter writer;
    writer.AddReader("ListElementsReader<Cell>");
    writer.AddReader("RecordFieldsReader<Cell>");
    writer.AddReader("Int32ValueReader");
    writer.AddReader("Float32ValueReader");
    // One index for the list reader, then the count 2 and the cells without indices: (1, 0.5) and
    // (2, 1.5).
    writer.WriteVarInt(1).WriteInt32(2).WriteInt32(1).WriteSingle(0.5f).WriteInt32(2).WriteSingle(1.5f);
    const auto cells = set_.Load<std::shared_ptr<fw::AssetList<Cell>>>(writer);
    ASSERT_EQ(cells->size(), 2u);
    EXPECT_EQ((*cells)[1].column, 2);
    EXPECT_EQ((*cells)[1].weight, 1.5f);
}

TEST_F(RecordFieldsReaderTest, RefusesMillionsOfElementsThatTakeNoBytes) {
    AssetWriter writer;
    writer.AddReader("ListElementsReader<Nothing>");
    writer.AddReader("RecordFieldsReader<Nothing>");
    // The data is complete as it stands, because the elements take no bytes. The count itself has
    // to be refused, or the loop would build over two billion elements.
    writer.WriteVarInt(1).WriteInt32(INT32_MAX);
    EXPECT_THROW(set_.Load<std::shared_ptr<fw::AssetList<Nothing>>>(writer), fw::ContentLoadError);
}

TEST_F(RecordFieldsReaderTest, RefusesRecordsItCannotReadWhenInitialised) {
    AssetWriter sharedInValue;
    sharedInValue.AddReader("RecordFieldsReader<SharedInValue>");
    // The payload is well formed, a record with a null reference, so the error comes from the
    // declaration and not from missing bytes.
    sharedInValue.WriteVarInt(1).WriteVarInt(0);
    EXPECT_THROW(set_.Load<SharedInValue>(sharedInValue), fw::ContentLoadError);
    AssetWriter undescribed;
    undescribed.AddReader("RecordFieldsReader<HoldsUndescribed>");
    // Again a null reference that would need no reader. The load must fail all the same, because
    // the member's type has none.
    undescribed.WriteVarInt(1).WriteVarInt(0);
    EXPECT_THROW(set_.Load<std::shared_ptr<HoldsUndescribed>>(undescribed), fw::ContentLoadError);
}

TEST_F(RecordFieldsReaderTest, BoundsHowDeepRecordsNest) {
    // Each 1 opens a Node whose next is the following index, and the final 0 ends the chain.
    // chain(2) writes 1, 1, 0: a node holding a node that holds nothing.
    const auto chain = [](int depth) {
        AssetWriter writer;
        writer.AddReader("RecordFieldsReader<Node>");
        for (int i = 0; i < depth; ++i) {
            writer.WriteVarInt(1);
        }
        writer.WriteVarInt(0);
        return writer;
    };
    const auto shallow = set_.Load<std::shared_ptr<Node>>(chain(50));
    ASSERT_NE(shallow->next, nullptr);
    EXPECT_NE(shallow->next->next, nullptr);
    // Deeper than any real content: refused before the stack runs out.
    EXPECT_THROW(set_.Load<std::shared_ptr<Node>>(chain(100000)), fw::ContentLoadError);
}

TEST(MemberReadOptions, AnswersTheDefaultNameUntilANameIsStored) {
    fw::MemberReadOptions options;
    EXPECT_FALSE(options.HasFirstName());
    EXPECT_EQ(options.FirstName(), fw::MemberReadOptions::DefaultFirstName);
    EXPECT_TRUE(options.AllowNull());
    EXPECT_FALSE(options.ReadAsShared());
    // Storing an empty name counts as storing none, so the default is answered again, and a copy
    // keeps that state.
    options.SetFirstName(std::string());
    EXPECT_FALSE(options.HasFirstName());
    EXPECT_EQ(options.FirstName(), fw::MemberReadOptions::DefaultFirstName);
    EXPECT_FALSE(options.Copy().HasFirstName());
    options.SetFirstName(std::string("name"));
    options.SetReadAsShared(true);
    // A copy must carry both the name and the flag that were changed from their defaults.
    const fw::MemberReadOptions copy = options.Copy();
    EXPECT_EQ(copy.FirstName(), "name");
    EXPECT_TRUE(copy.ReadAsShared());
}

TEST_F(RecordFieldsReaderTest, RefusesSharedReferencesThatCloseACycle) {
    // Each case: what each shared resource's member refers to (0 = nothing). The root refers to the
    // first shared resource. A cycle held by shared ownership would never be freed.
    struct Case {
        const char* what;
        std::vector<std::int32_t> refersTo;
        bool loads;
    };
    // Targets are 1-based, so {2, 3, 1} reads as 1 to 2, 2 to 3 and 3 back to 1. The last case is
    // no cycle: resources 1 and 2 both refer to 3, which refers to nothing. It guards against
    // refusing a resource merely because it is referred to twice.
    const Case cases[] = {
        {"itself", {1}, false},
        {"two in a ring", {2, 1}, false},
        {"back to the first of three", {2, 3, 1}, false},
        {"a chain", {2, 3, 0}, true},
        {"two referring to a third", {3, 3, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetWriter writer;
        const std::int32_t ring = writer.AddReader("RecordFieldsReader<Ring>");
        // The count must equal the number of resources written below, one per entry of refersTo.
        writer.SetSharedCount(static_cast<std::int32_t>(c.refersTo.size()));
        writer.WriteVarInt(ring).WriteVarInt(1);
        for (const std::int32_t target : c.refersTo) {
            writer.WriteVarInt(ring).WriteVarInt(target);
        }
        if (c.loads) {
            const auto root = set_.Load<std::shared_ptr<Ring>>(writer);
            ASSERT_NE(root->next, nullptr);
            // In both loading cases resource 1 refers to another one, so the second link is filled
            // as well. This shows that references between shared resources are resolved, not only
            // those from the root.
            EXPECT_NE(root->next->next, nullptr);
        } else {
            EXPECT_THROW(set_.Load<std::shared_ptr<Ring>>(writer), fw::ContentLoadError);
        }
    }
}

}  // namespace
