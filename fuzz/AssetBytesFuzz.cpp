// Asset files from arbitrary bytes through a memory-backed content manager: every failure must
// be one of the framework's errors, never a crash, a hang or another kind of exception. Every
// asset name (links included) answers the same bytes, so links exercise the circle check too.
// The file names its own readers, so every built-in reader (values, collections, grids, records)
// is reachable from the bytes; rereads into existing objects reach the fill-in-place paths.
//
// This harness runs several hundred inputs a second, not the 1,700 that 10^6 in ten minutes needs:
// each input makes a content manager and up to eleven loads, and every compressed one sets up an LZ4
// window (clearing its 64 KiB history, which is what a load costs in the product too); most of the
// remaining time is libFuzzer collecting features over the counters of the whole content pipeline
// linked in. A campaign gives it an hour for 10^6 runs.
#include <any>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ReaderInstances.h"
#include "framework/content/ReaderList.h"
#include "framework/content/ResourceAssetManager.h"
#include "framework/content/MemberReadOptions.h"
#include "framework/math/IntRect.h"
#include "framework/math/KeyframeCurve.h"
#include "fuzz/support/TryLoad.h"
#include "tools/writers/AssetTestReaders.h"

namespace {

// A record with a value member, a reference member, a getter-only list and a shared member.
struct FuzzRecord {
    std::int32_t number = 0;
    std::string text;
    std::shared_ptr<fw::AssetList<std::int32_t>> items = std::make_shared<fw::AssetList<std::int32_t>>();
    std::shared_ptr<FuzzRecord> shared;

    static fw::RecordDeclaration<FuzzRecord> ContentRecord() {
        fw::MemberReadOptions sharedOptions;
        sharedOptions.SetReadAsShared(true);
        return fw::RecordDeclaration<FuzzRecord>::Class("FuzzRecord", "fuzz")
            .Property("Items", [](const FuzzRecord& r) { return r.items; }, nullptr)
            .Field("number", &FuzzRecord::number)
            .Field("text", &FuzzRecord::text)
            .Field("shared", &FuzzRecord::shared).Marker(sharedOptions);
    }
};

using fuzzsupport::TryLoad;
using fuzzsupport::TryReread;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::once_flag once;
    std::call_once(once, [] {
        testsupport::RegisterTestReaders();
        fw::ReaderInstances::OfferRecord<FuzzRecord>(fw::ReaderList::Instance());
    });
    const std::vector<std::uint8_t> bytes(data, data + size);
    fw::ResourceAssetManager manager(testsupport::FakeServices(), [&bytes](const std::string&) { return std::any(bytes); });
    TryLoad<std::shared_ptr<testsupport::TestRecord>>(manager, "fuzz/asset");
    TryLoad<testsupport::TestPoint>(manager, "fuzz/point");
    TryLoad<std::shared_ptr<testsupport::TestResource>>(manager, "fuzz/resource");
    TryLoad<std::shared_ptr<FuzzRecord>>(manager, "fuzz/record");
    TryLoad<std::optional<fw::IntRect>>(manager, "fuzz/optional");
    TryReread(manager, "fuzz/array", std::make_shared<fw::AssetArray<std::int32_t>>(3));
    TryReread(manager, "fuzz/list", std::make_shared<fw::AssetList<std::string>>());
    TryReread(manager, "fuzz/grid", std::make_shared<fw::AssetGrid<std::int32_t>>(std::vector<std::int32_t>{2, 3}));
    TryReread(manager, "fuzz/dictionary", std::make_shared<fw::AssetDictionary<std::string, std::int32_t>>());
    TryReread(manager, "fuzz/curve", std::make_shared<fw::KeyframeCurve>());
    TryReread(manager, "fuzz/record", std::make_shared<FuzzRecord>());
    manager.Dispose();
    return 0;
}
