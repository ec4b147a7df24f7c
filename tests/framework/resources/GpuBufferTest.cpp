/*
 * Checks index and vertex buffers by the GL calls they cause: the storage they allocate, how
 * writes are split or preceded by a discard, and which arguments are refused. A GlSpy records
 * calls as text with target, byte offset or size, and usage hint, so the expected strings spell
 * out the byte arithmetic. Further tests cover the device side: reset, deletion through a queue,
 * and worker writes that block until the main thread has run them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/VertexBufferObject.h"
#include "framework/resources/VertexElementValue.h"
#include "framework/resources/VertexLayout.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/MainThreadQueue.h"

namespace fw {
namespace {

class GpuBuffersOnGl : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device_ = RenderDevice::Create();
    }
    void TearDown() override {
        // The device is disposed of before the base fixture's teardown, the reverse of the order
        // in SetUp.
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }
    // Builds a layout with a single element at the start of the vertex. The stride alone sets the
    // vertex size, so a buffer holds stride times vertex count bytes.
    static std::shared_ptr<VertexLayout> Layout(std::int32_t stride) {
        const std::vector<VertexElementValue> elements{{0, 2, 0, 0}};
        return std::make_shared<VertexLayout>(stride, elements);
    }

    std::shared_ptr<RenderDevice> device_;
};

// As large as the 20-byte stride used below, so an array of these covers whole vertices without
// gaps.
struct Vertex20 {
    std::array<std::uint8_t, 20> bytes;
};

TEST_F(GpuBuffersOnGl, IndexBuffersAllocateTheirSizeWithTheirHint) {
    testsupport::GlSpy spy;
    // Six indices take 6 * 2 = 12 bytes at sixteen bits and 6 * 4 = 24 at thirty-two.
    IndexBufferObject sixteen(device_, IndexBufferObject::SixteenBits, 6, 0);
    DynamicIndexBufferObject thirtyTwo(device_, IndexBufferObject::ThirtyTwoBits, 6, 0);
    EXPECT_EQ(sixteen.ByteSize(), 12);
    EXPECT_EQ(thirtyTwo.ByteSize(), 24);
    const auto calls = spy.Take();
    // 0x8893 is GL_ELEMENT_ARRAY_BUFFER. The plain buffer asks for GL_STATIC_DRAW (0x88E4), the
    // dynamic one for GL_STREAM_DRAW (0x88E0).
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glBufferData(0x8893, 12, 0x88E4)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glBufferData(0x8893, 24, 0x88E0)"), 1);
}

TEST_F(GpuBuffersOnGl, DiscardWritesRespecifyTheWholeStorageFirst) {
    DynamicIndexBufferObject buffer(device_, IndexBufferObject::SixteenBits, 100, 0);
    const std::vector<std::uint16_t> indices(10, 3);
    testsupport::GlSpy spy;
    // The first argument is an offset in bytes, not in indices. A discard first specifies all 100
    // * 2 = 200 bytes anew, which lets the driver hand out fresh storage instead of waiting for
    // draws that still use the old one. Then the 10 indices go to bytes 20 to 40. With option 2
    // the second write skips the new storage.
    buffer.WriteData(20, std::span<const std::uint16_t>(indices), 0, 10, IndexBufferObject::WriteDiscard);
    buffer.WriteData(20, std::span<const std::uint16_t>(indices), 0, 10, 2);
    EXPECT_EQ(spy.Take(), (std::vector<std::string>{"glBindBuffer", "glBufferData(0x8893, 200, 0x88E0)",
                                                    "glBufferSubData(0x8893, 20, 20)", "glBindBuffer",
                                                    "glBufferSubData(0x8893, 20, 20)"}));
}

TEST_F(GpuBuffersOnGl, IndexWritesRefuseNegativeAndOutOfRangeArguments) {
    IndexBufferObject buffer(device_, IndexBufferObject::SixteenBits, 8, 0);
    const std::vector<std::uint16_t> indices(8, 1);
    const std::span<const std::uint16_t> data(indices);
    EXPECT_THROW(buffer.WriteData(0, data, -1, 2), ArgumentOutOfRangeError);
    EXPECT_THROW(buffer.WriteData(0, data, 0, -2), ArgumentOutOfRangeError);
    EXPECT_THROW(buffer.WriteData(-2, data, 0, 2), ArgumentOutOfRangeError);
    // Start 4 plus count 5 reaches past the 8 elements of the source array, which is a different
    // error from a range that leaves the buffer.
    EXPECT_THROW(buffer.WriteData(0, data, 4, 5), InvalidOperationError);
    EXPECT_THROW(buffer.WriteData(12, data, 0, 4), ArgumentError);  // bytes 12 to 20 of a 16-byte buffer
    // An empty span is reported as a null argument.
    EXPECT_THROW(buffer.WriteData(std::span<const std::uint16_t>()), ArgumentNullError);
    // Ends exactly at the last byte: 8 + 4 * 2 = 16.
    EXPECT_NO_THROW(buffer.WriteData(8, data, 0, 4));
    EXPECT_THROW(IndexBufferObject(device_, 2, 4, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(IndexBufferObject(device_, 0, -1, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(IndexBufferObject(nullptr, 0, 4, 0), ArgumentNullError);
}

TEST_F(GpuBuffersOnGl, BuffersCannotBeReadBack) {
    IndexBufferObject writeOnly(device_, 0, 4, IndexBufferObject::UsageWriteOnly);
    IndexBufferObject plain(device_, 0, 4, 0);
    std::vector<std::uint16_t> read(4, 9);
    EXPECT_THROW(writeOnly.ReadData(std::span<std::uint16_t>(read)), NotSupportedError);
    EXPECT_THROW(plain.ReadData(std::span<std::uint16_t>(read)), NotSupportedError);
    // The check for an empty span comes before the refusal to read, hence the different error.
    EXPECT_THROW(plain.ReadData(std::span<std::uint16_t>()), ArgumentNullError);
    VertexBufferObject vertices(device_, Layout(8), 4, 0);
    std::vector<std::uint64_t> out(4, 9);
    EXPECT_THROW(vertices.ReadData(std::span<std::uint64_t>(out)), NotSupportedError);
    EXPECT_THROW(vertices.ReadData(0, std::span<std::uint64_t>(out), 0, 0, 0), NotSupportedError);
    // The filler value 9 shows that the refused reads wrote nothing into the callers' arrays.
    EXPECT_EQ(read, std::vector<std::uint16_t>(4, 9));
    EXPECT_EQ(out, std::vector<std::uint64_t>(4, 9));
}

TEST_F(GpuBuffersOnGl, IndexSizeForType) {
    EXPECT_EQ(IndexBufferObject::SizeForType<std::uint16_t>(*device_), 0);
    EXPECT_THROW(IndexBufferObject::SizeForType<std::uint32_t>(*device_), NotSupportedError);  // lowest profile
    // There is no index size for one-byte types, so this is a wrong argument rather than a missing
    // capability.
    EXPECT_THROW(IndexBufferObject::SizeForType<std::uint8_t>(*device_), ArgumentOutOfRangeError);
}

TEST_F(GpuBuffersOnGl, VertexWritesAtAStrideWriteElementByElement) {
    VertexBufferObject buffer(device_, Layout(20), 4, 0);
    EXPECT_EQ(buffer.ByteSize(), 80);
    const std::vector<std::uint64_t> positions(4, 7);
    testsupport::GlSpy spy;
    // Writes 8 bytes into each 20-byte vertex, starting at byte 12: offsets 12, 32, 52 and 72, the
    // last ending exactly at 80. The first 12 bytes of each vertex must stay as they are, so one
    // call for the whole range is not possible. One bind serves all four.
    buffer.WriteData(12, std::span<const std::uint64_t>(positions), 0, 4, 20);
    EXPECT_EQ(spy.Take(), (std::vector<std::string>{"glBindBuffer", "glBufferSubData(0x8892, 12, 8)",
                                                    "glBufferSubData(0x8892, 32, 8)", "glBufferSubData(0x8892, 52, 8)",
                                                    "glBufferSubData(0x8892, 72, 8)"}));
    const std::vector<Vertex20> whole(4);
    // The element is as large as the stride, so the data is contiguous and a single 80-byte call
    // is enough. The list holds this write alone, because the previous Take emptied the record.
    buffer.WriteData(std::span<const Vertex20>(whole));
    EXPECT_EQ(spy.Take(), (std::vector<std::string>{"glBindBuffer", "glBufferSubData(0x8892, 0, 80)"}));
}

TEST_F(GpuBuffersOnGl, VertexWritesRefuseBadStridesCountsAndOffsets) {
    VertexBufferObject buffer(device_, Layout(20), 4, 0);
    const std::vector<std::uint64_t> data(8, 1);
    const std::span<const std::uint64_t> span(data);
    EXPECT_THROW(buffer.WriteData(0, span, 0, 2, 4), ArgumentOutOfRangeError);    // stride below the element
    EXPECT_THROW(buffer.WriteData(0, span, 0, 2, 100), ArgumentOutOfRangeError);  // stride beyond the buffer
    EXPECT_THROW(buffer.WriteData(0, span, 0, 0, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(buffer.WriteData(0, span, -1, 2, 0), ArgumentOutOfRangeError);
    // Start 6 plus count 3 passes the 8 source elements. Vertex buffers report this as out of
    // range, where index buffers throw InvalidOperationError.
    EXPECT_THROW(buffer.WriteData(0, span, 6, 3, 0), ArgumentOutOfRangeError);
    // The source has five elements to give, but the buffer holds only four vertices at this
    // stride.
    EXPECT_THROW(buffer.WriteData(0, span, 0, 5, 20), InvalidOperationError);
    EXPECT_THROW(buffer.WriteData(-8, span, 0, 2, 0), ArgumentOutOfRangeError);
    EXPECT_THROW(buffer.WriteData(72, span, 0, 2, 0), ArgumentError);  // 72 + 16 > 80
    // A stride of 0 means tightly packed: 64 + 2 * 8 = 80 just fits.
    EXPECT_NO_THROW(buffer.WriteData(64, span, 0, 2, 0));
    EXPECT_THROW(VertexBufferObject(device_, nullptr, 4, 0), ArgumentNullError);
}

TEST_F(GpuBuffersOnGl, LayoutsMoveToTheBuffersDevice) {
    const auto layout = Layout(8);
    EXPECT_EQ(layout->GetDevice(), nullptr);
    // A layout starts without a device and takes on the device of the buffer built with it.
    VertexBufferObject buffer(device_, layout, 2, 0);
    EXPECT_EQ(layout->GetDevice(), device_);
}

TEST_F(GpuBuffersOnGl, ResetForgetsTheBufferAndTheNextWriteMakesANewOne) {
    VertexBufferObject buffer(device_, Layout(4), 4, 0);
    const std::vector<std::uint32_t> data(4, 1);
    // After a reset the old name is dropped and reads as 0. The next write has to create a new
    // buffer and allocate its full 4 * 4 = 16 bytes before it can upload.
    buffer.HandleDeviceReset();
    EXPECT_EQ(buffer.GetGlBufferName(), 0u);
    testsupport::GlSpy spy;
    buffer.WriteData(std::span<const std::uint32_t>(data));
    EXPECT_NE(buffer.GetGlBufferName(), 0u);
    EXPECT_EQ(spy.Count("glBufferData(0x8892, 16, 0x88E4)"), 1u);
}

TEST_F(GpuBuffersOnGl, DisposeQueuesTheNameForDeletion) {
    auto buffer = std::make_shared<IndexBufferObject>(device_, 0, 4, 0);
    // Read before Dispose, so that there is a value to look for in the queue.
    const std::uint32_t name = buffer->GetGlBufferName();
    buffer->Dispose();
    const auto queued = device_->QueuedDeletions();
    ASSERT_FALSE(queued.empty());
    // A queued entry carries the GL name in its upper 32 bits, so the shift brings it back for the
    // comparison.
    EXPECT_EQ(static_cast<std::uint32_t>(queued.back() >> 32), name);
}

TEST_F(GpuBuffersOnGl, WorkerWritesReturnOnlyAfterTheMainThreadRanThem) {
    testsupport::MainThreadQueue queue;
    VertexBufferObject buffer(device_, Layout(4), 4, 0);
    const std::vector<std::uint32_t> data(4, 5);
    // Atomic because this thread reads it while the worker may be setting it.
    std::atomic<bool> returned{false};
    testsupport::GlSpy spy;
    std::thread worker([&] {
        buffer.WriteData(std::span<const std::uint32_t>(data));
        returned = true;
    });
    queue.WaitForPending(1);
    // The write is pending by now, so a false flag and no upload show that the worker is held
    // inside WriteData.
    EXPECT_FALSE(returned);
    EXPECT_EQ(spy.Count("glBufferSubData"), 0u);
    // Joining before this would hang: the worker returns only once this thread has run its write.
    queue.Pump();
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(spy.Count("glBufferSubData(0x8892, 0, 16)"), 1u);
}

}  // namespace
}  // namespace fw
