/*
 * Checks the asset manager's life cycle with files in a temporary bundle folder: loading, caching,
 * converting, releasing, rereading and disposing. Two tables carry the state between calls: the
 * asset table maps names to loaded objects, and the tracked list holds the disposables that
 * loading created. Tests often rewrite or delete a file between two calls to tell whether the
 * cache or the disk answered. Pointer comparisons show whether two loads share one object. The
 * last test also changes the process's locale variables, to steer which file variant is chosen.
 */
#include "framework/content/AssetManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/InvalidCastError.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/ResourceAssetManager.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/writers/AssetTestReaders.h"
#include "tools/writers/AssetWriter.h"

namespace {

using testsupport::AssetWriter;
using testsupport::TestPoint;
using testsupport::TestRecord;
using testsupport::TestResource;
using Bytes = std::vector<std::uint8_t>;

// Builds the same record layout each time, so a test can write a second version under the same
// name and see which one the manager returns.
Bytes RecordFile(std::int32_t id, const std::string& label, const std::string& link = "") {
    AssetWriter writer;
    const std::int32_t reader = writer.AddReader("TestRecordReader");
    writer.WriteVarInt(reader).WriteInt32(id).WriteString(label).WriteVarInt(0).WriteString(link);
    return writer.Build();
}

Bytes ResourceFile(std::int32_t payload) {
    AssetWriter writer;
    // AddReader runs first, as the argument, so the reader is registered before its index is
    // written in front of the payload.
    writer.WriteVarInt(writer.AddReader("TestResourceReader")).WriteInt32(payload);
    return writer.Build();
}

// Asset files in a temporary bundle folder, loaded through a plain manager.
class AssetManagerTest : public ::testing::Test {
protected:
    // Runs before each test, so registering the readers has to tolerate being repeated within one
    // process.
    void SetUp() override { testsupport::RegisterTestReaders(); }

    void WriteAsset(const std::string& name, const Bytes& bytes) { bundle.Write(name + ".asset", bytes); }

    // GoogleTest builds a new fixture for each test, so files written by one test are not seen by
    // the next. Managers are locals of the test body and are therefore destroyed before the
    // folder.
    testsupport::AssetBundleFolder bundle;
};

// Load turns backslashes into forward slashes before it looks in the table, so both spellings
// share the key "maps/first".
TEST_F(AssetManagerTest, CachesByNameWhateverTheSlashes) {
    WriteAsset("maps/first", RecordFile(1, "one"));
    fw::AssetManager manager(testsupport::FakeServices());
    const auto a = manager.Load<std::shared_ptr<TestRecord>>("maps\\first");
    // The file is gone: a second read would fail, so the cache must answer.
    std::filesystem::remove(bundle.Path() + "/maps/first.asset");
    const auto b = manager.Load<std::shared_ptr<TestRecord>>("maps/first");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->label, "one");
    EXPECT_EQ(manager.AssetTable().count("maps/first"), 1u);
}

TEST_F(AssetManagerTest, ReadsAgainForAnUnrelatedTypeAndReplacesTheEntry) {
    WriteAsset("point", [] {
        AssetWriter writer;
        writer.WriteVarInt(writer.AddReader("TestPointReader")).WriteInt32(4).WriteInt32(5);
        return writer.Build();
    }());
    WriteAsset("thing", ResourceFile(12));
    fw::AssetManager manager(testsupport::FakeServices());
    // A point is loaded by value, where the other assets in these tests are loaded through a
    // shared_ptr.
    const TestPoint point = manager.Load<TestPoint>("point");
    EXPECT_EQ(point.x, 4);
    EXPECT_EQ(point.y, 5);
    // The file holds a resource: asking for a record reads it and fails the conversion.
    EXPECT_THROW(manager.Load<std::shared_ptr<TestRecord>>("thing"), fw::InvalidCastError);
    // The file was read, but the conversion failed. Nothing may be stored, or a later load could
    // be answered with an entry nobody received.
    EXPECT_EQ(manager.AssetTable().count("thing"), 0u);
}

TEST_F(AssetManagerTest, ConvertsToADescribedBaseType) {
    AssetWriter writer;
    // The derived reader takes the base fields first and its own extra value after them, so the
    // order of these writes matters.
    writer.WriteVarInt(writer.AddReader("TestDerivedRecordReader")).WriteInt32(1).WriteString("d").WriteVarInt(0).WriteString("");
    writer.WriteInt32(77);
    WriteAsset("derived", writer.Build());
    fw::AssetManager manager(testsupport::FakeServices());
    const auto base = manager.Load<std::shared_ptr<TestRecord>>("derived");
    EXPECT_EQ(base->label, "d");
    const auto derived = manager.Load<std::shared_ptr<testsupport::TestDerivedRecord>>("derived");
    EXPECT_EQ(derived->extra, 77);
    // Both loads must hand out one object. The derived pointer is cast up first so that two
    // pointers of the same type are compared.
    EXPECT_EQ(static_cast<TestRecord*>(derived.get()), base.get());
}

TEST_F(AssetManagerTest, RaisesContentErrorsForMissingFilesAndEmptyRoots) {
    AssetWriter empty;
    empty.AddReader("TestRecordReader");
    // Index 0 in the root position means that no object follows. The file is readable, yet Load
    // has to report it as an error instead of returning null.
    empty.WriteVarInt(0);
    WriteAsset("empty", empty.Build());
    fw::AssetManager manager(testsupport::FakeServices());
    try {
        manager.Load<std::shared_ptr<TestRecord>>("missing");
        // FAIL returns from the test and throws nothing, so the handler below cannot swallow it.
        FAIL() << "no error";
    } catch (const fw::ContentLoadError& error) {
        // The content error wraps the underlying failure, so a caller can still find out why the
        // file could not be opened.
        EXPECT_NE(error.Cause(), nullptr);
    }
    EXPECT_THROW(manager.Load<std::shared_ptr<TestRecord>>("empty"), fw::ContentLoadError);
    EXPECT_TRUE(manager.AssetTable().empty());
    // An empty name is a caller's mistake and gets an argument error, not a content error.
    EXPECT_THROW(manager.Load<std::shared_ptr<TestRecord>>(""), fw::ArgumentNullError);
}

TEST_F(AssetManagerTest, RefusesNamesThatLeaveTheBundle) {
    fw::AssetManager manager(testsupport::FakeServices());
    // The explicit length 3 keeps the zero byte inside the name; built from the literal alone, the
    // string would end after "a".
    for (const std::string& name : std::vector<std::string>{"/etc/passwd", "\\etc\\passwd", std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        try {
            manager.Load<std::shared_ptr<TestRecord>>(name);
            FAIL() << "no error";
        } catch (const fw::ContentLoadError& error) {
            // The argument error arrives wrapped in a content error, and rethrowing the stored
            // cause is the way to check its type.
            EXPECT_THROW(std::rethrow_exception(error.Cause()), fw::ArgumentError);
        }
    }
}

// Load normalises slashes but ReleaseAsset does not. "dir\\res" therefore finds no entry and
// changes nothing, while "dir/res" matches the stored key, disposes the resource and clears both
// tables.
TEST_F(AssetManagerTest, ReleaseAssetUsesTheNameExactlyAsGiven) {
    WriteAsset("dir/res", ResourceFile(3));
    fw::AssetManager manager(testsupport::FakeServices());
    const auto resource = manager.Load<std::shared_ptr<TestResource>>("dir\\res");
    ASSERT_EQ(manager.TrackedDisposables().size(), 1u);
    // The object keeps the name as the caller wrote it, although the table key uses forward
    // slashes.
    EXPECT_EQ(resource->name, "dir\\res");
    manager.ReleaseAsset("dir\\res");
    EXPECT_EQ(resource->disposeCount, 0);
    EXPECT_EQ(manager.AssetTable().size(), 1u);
    manager.ReleaseAsset("dir/res");
    EXPECT_EQ(resource->disposeCount, 1);
    EXPECT_TRUE(manager.AssetTable().empty());
    EXPECT_TRUE(manager.TrackedDisposables().empty());
}

TEST_F(AssetManagerTest, ReleaseAssetLeavesWhatReadingTheAssetCreated) {
    // A record whose file also holds a disposable shared resource.
    AssetWriter writer;
    const std::int32_t record = writer.AddReader("TestRecordReader");
    const std::int32_t resource = writer.AddReader("TestResourceReader");
    // Announces one shared resource, whose data must then follow the root object.
    writer.SetSharedCount(1);
    writer.WriteVarInt(record).WriteInt32(1).WriteString("with resource").WriteVarInt(0).WriteString("");
    writer.WriteVarInt(resource).WriteInt32(9);
    WriteAsset("rec", writer.Build());
    fw::AssetManager manager(testsupport::FakeServices());
    manager.Load<std::shared_ptr<TestRecord>>("rec");
    ASSERT_EQ(manager.TrackedDisposables().size(), 1u);
    // The cast is unchecked and relies on the resource being the only disposable in the file.
    // Holding a shared_ptr keeps the object alive, so its count can still be read after Unload.
    const auto created = std::static_pointer_cast<TestResource>(manager.TrackedDisposables()[0]);
    manager.ReleaseAsset("rec");
    EXPECT_TRUE(manager.AssetTable().empty());
    // Releasing the record drops its table entry but does not dispose the resource read along with
    // it. That stays tracked until Unload.
    EXPECT_EQ(created->disposeCount, 0);
    ASSERT_EQ(manager.TrackedDisposables().size(), 1u);
    manager.Unload();
    EXPECT_EQ(created->disposeCount, 1);
}

TEST_F(AssetManagerTest, UnloadDisposesWhatLoadingCreatedAndLoadsAfresh) {
    WriteAsset("res", ResourceFile(3));
    fw::AssetManager manager(testsupport::FakeServices());
    const auto first = manager.Load<std::shared_ptr<TestResource>>("res");
    manager.Unload();
    EXPECT_EQ(first->disposeCount, 1);
    EXPECT_TRUE(manager.AssetTable().empty());
    const auto second = manager.Load<std::shared_ptr<TestResource>>("res");
    // first is still held, so its address cannot have been reused and the inequality really means
    // a new object.
    EXPECT_NE(first, second);
    EXPECT_EQ(second->payload, 3);
}

TEST_F(AssetManagerTest, DisposeUnloadsOnceAndThenRefusesWork) {
    WriteAsset("res", ResourceFile(3));
    fw::AssetManager manager(testsupport::FakeServices());
    const auto resource = manager.Load<std::shared_ptr<TestResource>>("res");
    manager.Dispose();
    // A repeated Dispose must do nothing, as the count of 1 below confirms.
    manager.Dispose();
    EXPECT_EQ(resource->disposeCount, 1);
    EXPECT_THROW(manager.Load<std::shared_ptr<TestResource>>("res"), fw::ObjectDisposedError);
    EXPECT_THROW(manager.ReadAssetFile<std::shared_ptr<TestResource>>("res"), fw::ObjectDisposedError);
    EXPECT_THROW(manager.ReleaseAsset("res"), fw::ObjectDisposedError);
    EXPECT_THROW(manager.ReleaseAssets({"res"}), fw::ObjectDisposedError);
    EXPECT_THROW(manager.RereadAsset("res", resource), fw::ObjectDisposedError);
    // Unlike the calls above, Unload after disposal must not throw; an exception here would fail
    // the test.
    manager.Unload();
}

TEST_F(AssetManagerTest, ReadAssetFileSendsDisposablesToTheCallback) {
    WriteAsset("res", ResourceFile(8));
    fw::AssetManager manager(testsupport::FakeServices());
    std::vector<std::shared_ptr<fw::Disposable>> received;
    // With a callback, responsibility for the disposables passes to the caller. The manager
    // neither tracks them nor caches the asset, so Unload would not dispose them.
    const auto resource = manager.ReadAssetFile<std::shared_ptr<TestResource>>(
        "res", [&](const std::shared_ptr<fw::Disposable>& d) { received.push_back(d); });
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].get(), resource.get());
    EXPECT_TRUE(manager.TrackedDisposables().empty());
    EXPECT_TRUE(manager.AssetTable().empty());
}

TEST_F(AssetManagerTest, RereadRefillsTheExistingObject) {
    WriteAsset("rec", RecordFile(1, "before"));
    fw::AssetManager manager(testsupport::FakeServices());
    const auto record = manager.Load<std::shared_ptr<TestRecord>>("rec");
    WriteAsset("rec", RecordFile(2, "after"));
    // Rereading fills the object that callers already hold instead of making a new one. That is
    // why record shows the new values without another Load, and why the cache still returns the
    // same pointer.
    manager.ReloadAllAssets();
    EXPECT_EQ(record->id, 2);
    EXPECT_EQ(record->label, "after");
    EXPECT_EQ(manager.Load<std::shared_ptr<TestRecord>>("rec"), record);
}

TEST_F(AssetManagerTest, KeepsTheLiveManagerList) {
    // The count covers the whole process, so the checks are made relative to its starting value.
    const std::size_t before = fw::AssetManager::LiveManagerCount();
    {
        fw::AssetManager a(testsupport::FakeServices());
        auto b = std::make_unique<fw::AssetManager>(testsupport::FakeServices(), "root");
        EXPECT_EQ(fw::AssetManager::LiveManagerCount(), before + 2);
        // Dispose already takes the manager off the list, so the destructor run by reset must not
        // count it down a second time.
        b->Dispose();
        EXPECT_EQ(fw::AssetManager::LiveManagerCount(), before + 1);
        b.reset();
        EXPECT_EQ(fw::AssetManager::LiveManagerCount(), before + 1);
    }
    EXPECT_EQ(fw::AssetManager::LiveManagerCount(), before);
    // A constructor that throws gets no destructor call, so it must not leave an entry behind in
    // the list.
    EXPECT_THROW(fw::AssetManager(nullptr), fw::ArgumentNullError);
    EXPECT_EQ(fw::AssetManager::LiveManagerCount(), before);
}

TEST_F(AssetManagerTest, ReloadAllManagersRereadsEveryLiveManager) {
    WriteAsset("rec", RecordFile(1, "before"));
    fw::AssetManager a(testsupport::FakeServices());
    fw::AssetManager b(testsupport::FakeServices());
    const auto fromA = a.Load<std::shared_ptr<TestRecord>>("rec");
    const auto fromB = b.Load<std::shared_ptr<TestRecord>>("rec");
    // Each manager has its own cache, so the same file yields two objects, and ReloadAllManagers
    // has to refresh both.
    EXPECT_NE(fromA, fromB);
    WriteAsset("rec", RecordFile(5, "after"));
    fw::AssetManager::ReloadAllManagers();
    EXPECT_EQ(fromA->id, 5);
    EXPECT_EQ(fromB->id, 5);
}

// The root is put in front of the name, so "rec" is read from content/rec.asset in the bundle.
TEST_F(AssetManagerTest, LoadsBelowTheAssetRoot) {
    WriteAsset("content/rec", RecordFile(6, "rooted"));
    fw::AssetManager manager(testsupport::FakeServices(), "content");
    EXPECT_EQ(manager.Load<std::shared_ptr<TestRecord>>("rec")->id, 6);
    EXPECT_EQ(manager.AssetRootFullPath(), bundle.Path() + "/content");
}

TEST_F(AssetManagerTest, RunsMainThreadWorkThroughTheRunner) {
    fw::AssetManager manager(testsupport::FakeServices());
    int ran = 0;
    // Without a runner the work is done at once, inside the call.
    manager.RunOnMainThread([&] { ++ran; });
    int handedOver = 0;
    // Once set, the runner decides when the work is done; this one does it immediately. ran ends
    // at 2 but handedOver at 1, because the first call came before the runner.
    manager.SetMainThreadRunner([&](const std::function<void()>& work) {
        ++handedOver;
        work();
    });
    manager.RunOnMainThread([&] { ++ran; });
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(handedOver, 1);
    EXPECT_THROW(manager.RunOnMainThread({}), fw::ArgumentNullError);
}

TEST(ResourceAssetManager, RefusesUnknownNamesAndNonByteResources) {
    testsupport::RegisterTestReaders();
    // The return type is spelled out because the branches return different types. An empty
    // std::any stands for an unknown name, and a value that holds anything but a byte vector is
    // refused as well.
    fw::ResourceAssetManager manager(testsupport::FakeServices(), [](const std::string& name) -> std::any {
        if (name == "text") {
            return std::string("not bytes");
        }
        if (name == "rec") {
            return RecordFile(4, "mem");
        }
        return {};
    });
    EXPECT_THROW(manager.Load<std::shared_ptr<TestRecord>>("nothing"), fw::ContentLoadError);
    EXPECT_THROW(manager.Load<std::shared_ptr<TestRecord>>("text"), fw::ContentLoadError);
    EXPECT_EQ(manager.Load<std::shared_ptr<TestRecord>>("rec")->label, "mem");
}

}  // namespace

namespace {

// Sets the locale environment for one test and restores it afterwards.
class CultureScope {
public:
    // LC_ALL takes precedence over LANG, so it has to be removed for the chosen language to count.
    // These calls change the environment of the whole process, so no other thread may use it
    // meanwhile.
    explicit CultureScope(const char* lang) {
        for (const char* name : {"LC_ALL", "LANG"}) {
            // A null result means the variable was not set, which differs from set but empty. The
            // value is copied at once, because a later setenv may invalidate the returned pointer.
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value == nullptr ? std::optional<std::string>() : std::string(value));
        }
        unsetenv("LC_ALL");
        setenv("LANG", lang, 1);
    }
    ~CultureScope() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // A variable that did not exist before is removed again, not left behind as an
                // empty one.
                unsetenv(name.c_str());
            }
        }
    }

private:
    // Pairs a variable name with its earlier value; nullopt means that it was not set.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// de_DE.UTF-8 leads to the candidates de-DE, then de, then the plain name. "text" has no de-DE
// file and settles on text.de, while "menu" stops at menu.de-DE.
TEST_F(AssetManagerTest, LoadsTheMostSpecificCultureFirst) {
    CultureScope culture("de_DE.UTF-8");
    WriteAsset("text", RecordFile(1, "neutral"));
    WriteAsset("text.de", RecordFile(2, "german"));
    WriteAsset("menu", RecordFile(3, "neutral"));
    WriteAsset("menu.de-DE", RecordFile(4, "germany"));
    WriteAsset("broken", RecordFile(5, "neutral"));
    // This file exists but has no valid signature, so the search must go on to the neutral file
    // instead of ending in an error.
    bundle.Write("broken.de-DE.asset", std::vector<std::uint8_t>{'n', 'o', 'p', 'e', 0, 0, 0, 0, 0, 0});
    fw::AssetManager manager(testsupport::FakeServices());
    EXPECT_EQ(manager.LoadForCulture<std::shared_ptr<TestRecord>>("text")->label, "german");
    EXPECT_EQ(manager.LoadForCulture<std::shared_ptr<TestRecord>>("menu")->label, "germany");
    EXPECT_EQ(manager.LoadForCulture<std::shared_ptr<TestRecord>>("broken")->label, "neutral");
    // With no variant left to try, the failure is reported to the caller.
    EXPECT_THROW(manager.LoadForCulture<std::shared_ptr<TestRecord>>("absent"), fw::ContentLoadError);
}

}  // namespace
