/*
 * Provides the readers behind the test asset types and registers them with the content system.
 * Each Read takes its fields from the input in the order the file stores them, so reordering the
 * calls changes the format. The reference types fill an existing object when given one and create
 * one otherwise. RegisterTestReaders has to run before assets naming these readers are loaded.
 */
#include "tools/writers/AssetTestReaders.h"

#include <mutex>

#include "framework/base/ServiceRegistry.h"
#include "framework/content/ReaderList.h"
#include "framework/content/TypeCatalog.h"

namespace testsupport {

// Raised by the registered factory, not by a constructor, so readers made directly are not
// counted.
std::atomic<int> TestRecordReader::constructed{0};

namespace {

// Shared by the base and derived readers, since the derived one stores the same fields first.
void ReadRecordFields(fw::AssetReader& input, const std::shared_ptr<TestRecord>& record) {
    record->id = input.ReadInt32();
    record->label = input.ReadString();
    // The callback holds the record weakly, so it does not keep the record alive, and it does
    // nothing if the record has gone by the time the child arrives.
    std::weak_ptr<TestRecord> weak = record;
    input.ReadSharedReference<std::shared_ptr<TestRecord>>([weak](std::shared_ptr<TestRecord> child) {
        if (auto owner = weak.lock()) {
            owner->sharedChild = std::move(child);
        }
    });
    record->linked = input.ReadAssetLink<std::shared_ptr<TestRecord>>();
}

}  // namespace

std::shared_ptr<TestRecord> TestRecordReader::Read(fw::AssetReader& input, std::shared_ptr<TestRecord> existing) {
    std::shared_ptr<TestRecord> record = existing ? existing : std::make_shared<TestRecord>();
    ReadRecordFields(input, record);
    return record;
}

std::shared_ptr<TestDerivedRecord> TestDerivedRecordReader::Read(fw::AssetReader& input,
                                                                 std::shared_ptr<TestDerivedRecord> existing) {
    std::shared_ptr<TestDerivedRecord> record = existing ? existing : std::make_shared<TestDerivedRecord>();
    // The derived pointer converts to a temporary base pointer with shared ownership, so the
    // fields land in the same object.
    ReadRecordFields(input, record);
    record->extra = input.ReadInt32();
    return record;
}

// Being a value, the point is changed in this copy and handed back; the caller must take the
// result.
TestPoint TestPointReader::Read(fw::AssetReader& input, TestPoint existing) {
    existing.x = input.ReadInt32();
    existing.y = input.ReadInt32();
    return existing;
}

std::shared_ptr<TestResource> TestResourceReader::Read(fw::AssetReader& input, std::shared_ptr<TestResource> existing) {
    std::shared_ptr<TestResource> resource = existing ? existing : std::make_shared<TestResource>();
    const std::int32_t payload = input.ReadInt32();
    // The payload is read before the hand-over, so only the storing is main-thread work. The
    // lambda borrows locals by reference and therefore relies on being finished before this method
    // returns.
    input.RunOnMainThread([&] {
        resource->payload = payload;
        resource->filledOn = std::this_thread::get_id();
    });
    return resource;
}

void RegisterTestReaders() {
    // The flag makes repeated or concurrent calls register just once; later callers wait until the
    // first has finished.
    static std::once_flag once;
    std::call_once(once, [] {
        fw::TypeCatalog& catalog = fw::TypeCatalog::Instance();
        catalog.DescribeReference<TestRecord>("TestRecord", "tests");
        catalog.DescribeReference<TestDerivedRecord>("TestDerivedRecord", "tests");
        catalog.SetBase<TestDerivedRecord, TestRecord>();
        catalog.DescribeValue<TestPoint>("TestPoint", "tests");
        catalog.DescribeReference<TestResource>("TestResource", "tests");
        fw::ReaderList& list = fw::ReaderList::Instance();
        list.Add("TestRecordReader", [] {
            ++TestRecordReader::constructed;
            return std::make_shared<TestRecordReader>();
        });
        list.Add("TestDerivedRecordReader", [] { return std::make_shared<TestDerivedRecordReader>(); });
        list.Add("TestPointReader", [] { return std::make_shared<TestPointReader>(); });
        list.Add("TestResourceReader", [] { return std::make_shared<TestResourceReader>(); });
    });
}

// Every caller gets the same function-local registry. It must not be deleted, and anything added
// to it is seen by all later callers.
fw::ServiceRegistry* FakeServices() {
    static fw::ServiceRegistry services;
    return &services;
}

}  // namespace testsupport
