#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "framework/base/Disposable.h"
#include "framework/content/AssetReader.h"
#include "framework/content/TypedReader.h"

namespace fw {
class ServiceRegistry;
}

namespace testsupport {

// A plain record of reference kind: an id, a label, a shared child (a shared resource of the
// file) and a linked asset (another asset file).
struct TestRecord {
    std::int32_t id = 0;
    std::string label;
    std::shared_ptr<TestRecord> sharedChild;
    std::shared_ptr<TestRecord> linked;
};

// A record derived from TestRecord, for conversions to a described base.
struct TestDerivedRecord : TestRecord {
    std::int32_t extra = 0;
};

// A value-kind record.
struct TestPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A disposable resource that counts its disposals.
class TestResource : public fw::Disposable {
public:
    ~TestResource() override = default;
    std::int32_t payload = 0;
    std::int32_t disposeCount = 0;
    // Named after its asset, as graphics resources are.
    std::string name;
    void SetName(std::string value) { name = std::move(value); }
    // The thread that stored the payload: the reader stores it as main-thread work, the way GPU
    // resources are filled.
    std::thread::id filledOn;

protected:
    void DisposeCore(bool) override { ++disposeCount; }
};

// "TestRecordReader": Int32 id, String label, shared reference (VarInt), asset link (String).
class TestRecordReader : public fw::TypedReader<std::shared_ptr<TestRecord>> {
public:
    static std::atomic<int> constructed;
    using TypedReader::Read;
    std::shared_ptr<TestRecord> Read(fw::AssetReader& input, std::shared_ptr<TestRecord> existing) override;
};

// "TestDerivedRecordReader": as TestRecordReader, then Int32 extra.
class TestDerivedRecordReader : public fw::TypedReader<std::shared_ptr<TestDerivedRecord>> {
public:
    using TypedReader::Read;
    std::shared_ptr<TestDerivedRecord> Read(fw::AssetReader& input, std::shared_ptr<TestDerivedRecord> existing) override;
};

// "TestPointReader": Int32 x, Int32 y.
class TestPointReader : public fw::TypedReader<TestPoint> {
public:
    using TypedReader::Read;
    TestPoint Read(fw::AssetReader& input, TestPoint existing) override;
};

// "TestResourceReader": Int32 payload, stored through the asset reader's main-thread work.
class TestResourceReader : public fw::TypedReader<std::shared_ptr<TestResource>> {
public:
    using TypedReader::Read;
    std::shared_ptr<TestResource> Read(fw::AssetReader& input, std::shared_ptr<TestResource> existing) override;
};

// Describes the test types and adds their readers to the built-in set, once.
void RegisterTestReaders();

// An empty service registry for managers whose readers need no services.
fw::ServiceRegistry* FakeServices();

}  // namespace testsupport
