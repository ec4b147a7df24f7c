/*
 * Loads index buffers, vertex buffers and vertex layouts from generated asset files and compares
 * what arrives in GL memory with the bytes that were written. Files come from
 * ResourceAssetWriters, or directly from AssetWriter where a count must contradict the data, and
 * go through the fixture's bundle, manager and device. ReadBack maps the GL buffer for the
 * comparison, so it must be called on the thread that has the GL context. Further tests cover
 * refilling an existing buffer, loading from a worker thread, and files with broken sizes.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/content/ContentLoadError.h"
#include "framework/content/IndexBufferObjectReader.h"
#include "framework/content/VertexBufferObjectReader.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/GlWorkDispatch.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/VertexBufferObject.h"
#include "framework/resources/VertexLayout.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/MainThreadQueue.h"
#include "tools/writers/ResourceAssetWriters.h"

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::AssetWriter;
using testsupport::ResourceAssetWriters;

// Steps of 7 modulo 256 visit all 256 byte values before repeating, so shifted or missing data
// shows up. The seed keeps two buffers apart: seed 3 starts 3, 10, 17.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
    }
    return bytes;
}

// The framework never reads buffers back (the platform cannot), so the test maps them itself.
Bytes ReadBack(std::uint32_t glBuffer, std::size_t size) {
    using MapRange = void* (*)(GLenum, GLintptr, GLsizeiptr, GLbitfield);
    using Unmap = GLboolean (*)(GLenum);
    // RTLD_NOLOAD returns a handle only if the library is already in the process, so the functions
    // found belong to the GL in use and no second copy is loaded. The handle is still counted and
    // needs the dlclose below.
    void* library = dlopen("libGLESv2.so.2", RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr);
    const auto map = reinterpret_cast<MapRange>(dlsym(library, "glMapBufferRange"));
    const auto unmap = reinterpret_cast<Unmap>(dlsym(library, "glUnmapBuffer"));
    Bytes bytes(size);
    // The copy-read target is used because binding to it leaves the vertex and index buffer
    // bindings as they were.
    GlEntryPoints::glBindBuffer(GL_COPY_READ_BUFFER, glBuffer);
    const void* mapped = map(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(size), GL_MAP_READ_BIT);
    EXPECT_NE(mapped, nullptr);
    // EXPECT_NE does not end the function, so a failed mapping is caught here again. The result
    // then stays all zeros.
    if (mapped != nullptr) {
        std::memcpy(bytes.data(), mapped, size);
    }
    unmap(GL_COPY_READ_BUFFER);
    GlEntryPoints::glBindBuffer(GL_COPY_READ_BUFFER, 0);
    dlclose(library);
    return bytes;
}

// Three floats fill bytes 0 to 11 and the second element starts at 12, which leaves it four bytes
// of the 16-byte stride used below.
const std::vector<VertexElementValue> kPositionColour{{0, 2, 0, 0}, {12, 4, 1, 0}};

class BufferReaders : public testsupport::ContentDeviceFixture {};

TEST_F(BufferReaders, IndexBuffersOfEitherWidthUploadTheirBytes) {
    struct Case {
        bool sixteenBits;
        std::int32_t indexCount;
        std::int32_t elementSize;
    };
    // Both cases carry the same 600 bytes: 300 indices of two bytes or 150 of four. The count is
    // thus derived from the byte size and the width.
    for (const Case c :
         {Case{true, 300, IndexBufferObject::SixteenBits}, Case{false, 150, IndexBufferObject::ThirtyTwoBits}}) {
        const Bytes indices = Pattern(600, c.sixteenBits ? 1 : 2);
        // The two cases need different asset names, because the manager keeps what it loaded under
        // a name.
        const auto buffer = Load<std::shared_ptr<IndexBufferObject>>(
            c.sixteenBits ? "indices16" : "indices32",
            ResourceAssetWriters::BuildIndexBufferAsset(c.sixteenBits, indices));
        EXPECT_EQ(buffer->IndexCount(), c.indexCount);
        EXPECT_EQ(buffer->ElementSize(), c.elementSize);
        EXPECT_FALSE(buffer->IsDynamic());
        EXPECT_EQ(ReadBack(buffer->GetGlBufferName(), indices.size()), indices);
    }
}

TEST_F(BufferReaders, AnIndexBufferRereadIntoAnExistingBufferMakesNothingNew) {
    // Eight 16-bit indices take 16 bytes, exactly the size of the data read into it. The resource
    // count is taken after this buffer exists, so any further one created by the reread would
    // show.
    const auto existing = std::make_shared<IndexBufferObject>(device_, IndexBufferObject::SixteenBits, 8, 0);
    const std::size_t resources = device_->RegisteredResourceCount();
    const Bytes indices = Pattern(16, 9);
    bundle_.Write("reread.asset", ResourceAssetWriters::BuildIndexBufferAsset(true, indices));
    manager_->RereadAsset("reread", existing);
    EXPECT_EQ(device_->RegisteredResourceCount(), resources);
    EXPECT_EQ(ReadBack(existing->GetGlBufferName(), indices.size()), indices);
}

TEST_F(BufferReaders, VertexBuffersUploadTheirVerticesAndShareEqualLayouts) {
    // Three and five vertices of 16 bytes each, so 48 and 80 bytes. Different counts and seeds
    // make a mix-up between the two buffers visible.
    const Bytes first = Pattern(3 * 16, 3);
    const Bytes second = Pattern(5 * 16, 4);
    const auto a = Load<std::shared_ptr<VertexBufferObject>>(
        "mesh/a", ResourceAssetWriters::BuildVertexBufferAsset(16, kPositionColour, 3, first));
    const auto b = Load<std::shared_ptr<VertexBufferObject>>(
        "mesh/b", ResourceAssetWriters::BuildVertexBufferAsset(16, kPositionColour, 5, second));
    EXPECT_EQ(a->VertexCount(), 3);
    EXPECT_EQ(b->VertexCount(), 5);
    EXPECT_EQ(ReadBack(a->GetGlBufferName(), first.size()), first);
    EXPECT_EQ(ReadBack(b->GetGlBufferName(), second.size()), second);
    ASSERT_NE(a->Layout(), nullptr);
    // The two files each contain their own copy of the layout; equal stride and elements must lead
    // to one object, so pointers are compared.
    EXPECT_EQ(a->Layout().get(), b->Layout().get());
    EXPECT_EQ(a->Layout()->GetStride(), 16);
    EXPECT_EQ(a->Layout()->GetElements(), kPositionColour);

    // The layout is shared beyond this manager: unloading releases the buffers only.
    const std::shared_ptr<VertexLayout> layout = a->Layout();
    // The test's own handles keep the objects alive past this call, so their disposed state can
    // still be asked for.
    manager_->Unload();
    EXPECT_TRUE(a->IsDisposed());
    EXPECT_FALSE(layout->IsDisposed());
}

TEST_F(BufferReaders, AVertexLayoutReadAsAnObjectIsTheSharedOne) {
    AssetWriter writer;
    // Here the layout is the root object and needs a reader index of its own, unlike inside a
    // vertex buffer, where it follows directly.
    writer.WriteVarInt(writer.AddReader("VertexLayoutReader"));
    ResourceAssetWriters::WriteVertexLayout(writer, 16, kPositionColour);
    const auto layout = Load<std::shared_ptr<VertexLayout>>("layout", writer.Build());
    EXPECT_EQ(layout.get(), VertexLayout::FindOrAddShared(16, kPositionColour).get());
}

// A worker reads the bytes and waits; creating and filling each buffer is one action that runs
// when the main thread pumps.
TEST_F(BufferReaders, BuffersLoadedOnAWorkerAreMadeOnTheMainThread) {
    const Bytes vertices = Pattern(4 * 16, 5);
    const Bytes indices = Pattern(12, 6);
    bundle_.Write("worker/vertices.asset",
                  ResourceAssetWriters::BuildVertexBufferAsset(16, kPositionColour, 4, vertices));
    bundle_.Write("worker/indices.asset", ResourceAssetWriters::BuildIndexBufferAsset(true, indices));
    // Has to exist before the worker starts, since the work that GlWorkDispatch passes on is run
    // by this queue's Pump() on the test's thread.
    testsupport::MainThreadQueue queue;
    manager_->SetMainThreadRunner(
        [&](const std::function<void()>& work) { GlWorkDispatch::Instance().RunOnMainThreadAndWait(*device_, work); });
    std::shared_ptr<VertexBufferObject> vertexBuffer;
    std::shared_ptr<IndexBufferObject> indexBuffer;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        vertexBuffer = manager_->Load<std::shared_ptr<VertexBufferObject>>("worker/vertices");
        indexBuffer = manager_->Load<std::shared_ptr<IndexBufferObject>>("worker/indices");
        done = true;
    });
    std::size_t ran = 0;
    while (!done) {
        // The worker blocks inside its load until its action has run here. Joining it without
        // pumping would leave both threads waiting for each other.
        ran += queue.Pump();
        std::this_thread::yield();
    }
    worker.join();
    // Two actions for two buffers: creating and filling are not split into separate trips to the
    // main thread.
    EXPECT_EQ(ran, 2u);
    ASSERT_TRUE(vertexBuffer);
    ASSERT_TRUE(indexBuffer);
    EXPECT_EQ(ReadBack(vertexBuffer->GetGlBufferName(), vertices.size()), vertices);
    EXPECT_EQ(ReadBack(indexBuffer->GetGlBufferName(), indices.size()), indices);
}

// Sizes come from the file: broken ones fail with a ContentLoadError before anything of their size
// is allocated, and truncated data is reported as such.
TEST_F(BufferReaders, BrokenOrTruncatedBuffersFailClearly) {
    // Cuts bytes off the finished file. The sizes written inside stay as they were, so they
    // promise more than is left.
    const auto truncate = [](Bytes file, std::size_t drop) {
        file.resize(file.size() - drop);
        return file;
    };
    // Declares any byte count over eight bytes of real data, which the regular builder cannot do
    // because it takes the count from the data.
    const auto withIndexCount = [](bool sixteen, std::int32_t byteCount) {
        AssetWriter writer;
        writer.WriteVarInt(writer.AddReader("IndexBufferObjectReader"));
        writer.WriteBoolean(sixteen).WriteInt32(byteCount).WriteBytes(Bytes(8, 0));
        return writer.Build();
    };
    const auto withElementCount = [](std::int32_t stride, std::int32_t count) {
        AssetWriter writer;
        writer.WriteVarInt(writer.AddReader("VertexBufferObjectReader"));
        // The layout's reader is named in the list, but no index for it is written: the stride
        // follows the buffer's own index at once.
        writer.AddReader("VertexLayoutReader");
        writer.WriteInt32(stride).WriteInt32(count).WriteBytes(Bytes(64, 0));
        return writer.Build();
    };
    // One vertex of zero bytes, so the elements are the only thing that can be wrong. The stride
    // must not be negative here because it also sizes the data.
    const auto withElements = [](std::int32_t stride, const std::vector<VertexElementValue>& elements) {
        return ResourceAssetWriters::BuildVertexBufferAsset(stride, elements, 1,
                                                            Bytes(static_cast<std::size_t>(stride), 0));
    };
    // The message is a fragment that must occur in the error text, not the whole text.
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // Some sizes are chosen to pass the earlier checks. 0x7FFFFFFC divides by four, so only the
    // missing data can stop it. 100000000 vertices of 16 bytes make 1.6 thousand million bytes,
    // which still fits 31 bits, so that too ends at the data. By contrast 7 is no multiple of 2
    // and 6 none of 4. The element at offset 8 takes 12 bytes and would end at 20, past the stride
    // of 16.
    const std::vector<Case> cases{
        {"index data cut short", truncate(ResourceAssetWriters::BuildIndexBufferAsset(true, Pattern(600, 0)), 100),
         "index data: the file ends"},
        {"negative index bytes", withIndexCount(true, -2), "index buffer of -2 bytes"},
        {"half an index", withIndexCount(true, 7), "index buffer of 7 bytes"},
        {"half a 32-bit index", withIndexCount(false, 6), "index buffer of 6 bytes"},
        {"huge index count", withIndexCount(false, 0x7FFFFFFC), "index data: the file ends"},
        {"vertex data cut short",
         truncate(ResourceAssetWriters::BuildVertexBufferAsset(16, kPositionColour, 4, Pattern(64, 0)), 1),
         "vertex data: the file ends"},
        // 2^32 - 1 vertices of 16 bytes: the product does not fit 32 bits (nor would it wrap to a small one).
        {"vertex bytes beyond 32 bits",
         ResourceAssetWriters::BuildVertexBufferAsset(16, kPositionColour, 0xFFFFFFFFu, Pattern(64, 0)),
         "is too large"},
        {"vertex count beyond 31 bits",
         ResourceAssetWriters::BuildVertexBufferAsset(4, {{0, 4, 1, 0}}, 0x80000000u, {}), "is too large"},
        {"many vertices, few bytes",
         ResourceAssetWriters::BuildVertexBufferAsset(16, kPositionColour, 100000000u, Pattern(64, 0)),
         "vertex data: the file ends"},
        {"negative stride", withElementCount(-4, 1), "vertex layout of stride -4"},
        {"negative element count", withElementCount(16, -1), "with -1 elements"},
        {"no elements", withElementCount(16, 0), "without elements"},
        // Elements are (offset, format, usage, usage index); format 2 is three floats (12 bytes).
        {"element past the stride", withElements(16, {{8, 2, 0, 0}}), "element 0 (offset 8, format 2)"},
        {"element before the vertex", withElements(16, {{0, 2, 0, 0}, {-4, 4, 1, 0}}), "element 1 (offset -4"},
        {"element of no format", withElements(16, {{0, 99, 0, 0}}), "format 99"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh name for each case keeps one file from being mistaken for another.
        const std::string name = "broken" + std::to_string(++n);
        bundle_.Write(name + ".asset", c.file);
        try {
            // Disposable is a base that fits both kinds of buffer, so one call serves the whole
            // table. Any exception other than ContentLoadError escapes the handler and fails the
            // test.
            manager_->Load<std::shared_ptr<Disposable>>(name);
            ADD_FAILURE() << "loaded";
        } catch (const ContentLoadError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST_F(BufferReaders, ATruncatedLayoutEndsInEndOfData) {
    AssetWriter writer;
    writer.WriteVarInt(writer.AddReader("VertexBufferObjectReader"));
    writer.AddReader("VertexLayoutReader");
    // The layout announces a million elements of four integers, but the data stops after the
    // offset and format of the first. Reading must end there with the plain end-of-data error.
    writer.WriteInt32(16).WriteInt32(1000000).WriteInt32(0).WriteInt32(2);
    bundle_.Write("cut.asset", writer.Build());
    EXPECT_THROW(manager_->Load<std::shared_ptr<VertexBufferObject>>("cut"), EndOfDataError);
}

}  // namespace
}  // namespace fw
