/*
 * Checks how buffers are bound to a device: which offsets are valid, when a binding counts as a
 * change, and when the bindings reach GL. Setting a buffer raises a dirty flag, and applying the
 * pending state sends the binding and lowers the flag. Binding sets are also tested on their own,
 * since they compare by layout and frequency and not by buffer. Nothing is drawn, so the fixture
 * needs only a default device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/VertexBufferBindingSet.h"
#include "framework/resources/VertexBufferObject.h"
#include "framework/resources/VertexElementValue.h"
#include "framework/resources/VertexLayout.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tools/writers/TestShaders.h"

namespace fw {
namespace {

class DeviceBuffersOnGl : public testsupport::GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        device_ = RenderDevice::Create();
    }
    void TearDown() override {
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }
    std::shared_ptr<VertexBufferObject> Vertices(std::int32_t count, std::int32_t stride = 8) {
        const std::vector<VertexElementValue> elements{{0, 1, 0, 0}};
        // Each call makes a new layout object, so two buffers with equal layouts match only when
        // layouts are compared by value. A stride of 12 instead of 8 gives a different layout from
        // the same element.
        return std::make_shared<VertexBufferObject>(device_, std::make_shared<VertexLayout>(stride, elements), count, 0);
    }

    std::shared_ptr<RenderDevice> device_;
};

TEST_F(DeviceBuffersOnGl, VertexOffsetsMustLieInsideTheBuffer) {
    const auto buffer = Vertices(100);
    // Without a buffer there is nothing to offset into, so only offset 0 goes with null, which is
    // how a buffer is unbound.
    EXPECT_THROW(device_->BindVertexBuffer(nullptr, 1), ArgumentOutOfRangeError);
    // For 100 vertices the valid offsets are 0 to 99.
    EXPECT_THROW(device_->BindVertexBuffer(buffer, 100), ArgumentOutOfRangeError);
    EXPECT_THROW(device_->BindVertexBuffer(buffer, -1), ArgumentOutOfRangeError);
    EXPECT_NO_THROW(device_->BindVertexBuffer(buffer, 99));
    EXPECT_THROW(VertexBufferBindingValue(buffer, 100), ArgumentOutOfRangeError);
    EXPECT_THROW(VertexBufferBindingValue(buffer, 0, -1), ArgumentOutOfRangeError);
    // A binding value must hold a buffer, whereas the device accepts null as a request to unbind.
    EXPECT_THROW(VertexBufferBindingValue(nullptr), ArgumentNullError);
}

TEST_F(DeviceBuffersOnGl, RebindingTheSameBufferIsNoChange) {
    const auto buffer = Vertices(4);
    device_->BindVertexBuffer(buffer);
    EXPECT_TRUE(device_->IsVertexBuffersDirty());
    // The flag is lowered by hand, as applying the state would do, so that the next bind alone
    // decides it.
    device_->SetVertexBuffersDirty(false);
    device_->BindVertexBuffer(buffer);
    EXPECT_FALSE(device_->IsVertexBuffersDirty());
    // The same buffer at another offset is a change.
    device_->BindVertexBuffer(buffer, 1);
    EXPECT_TRUE(device_->IsVertexBuffersDirty());
    device_->SetVertexBuffersDirty(false);
    device_->BindVertexBuffer(nullptr);
    EXPECT_TRUE(device_->IsVertexBuffersDirty());
    EXPECT_EQ(device_->GetVertexBufferBindings().GetCount(), 0);
}

TEST_F(DeviceBuffersOnGl, BindingSetsTrackSlotsAndCompareByLayout) {
    const auto a = Vertices(4);
    const auto b = Vertices(4);
    const auto c = Vertices(4, 12);
    VertexBufferBindingSet set(4);
    // The result tells whether anything changed, and an empty set has nothing to clear.
    EXPECT_FALSE(set.Clear());
    const std::vector<VertexBufferBindingValue> three{VertexBufferBindingValue(a), VertexBufferBindingValue(b, 1),
                                                      VertexBufferBindingValue(c, 2, 1)};
    EXPECT_TRUE(set.SetMany(three));
    EXPECT_FALSE(set.SetMany(three));
    // The first two bindings stay the same, but dropping the third is a change and empties slot 2.
    EXPECT_TRUE(set.SetMany(std::span(three).first(2)));
    EXPECT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.GetBuffer(2), nullptr);
    // Slot 2 is within the capacity of four but empty, which is a null error. Slot 4, tried below,
    // lies beyond the capacity and is an index error.
    EXPECT_THROW(set.GetBinding(2), ArgumentNullError);
    EXPECT_EQ(set.GetBinding(1).GetVertexOffset(), 1);
    EXPECT_EQ(set.GetBindings().size(), 2u);
    EXPECT_THROW(set.GetBinding(4), IndexOutOfRangeError);
    const std::vector<VertexBufferBindingValue> five(5, VertexBufferBindingValue(a));
    EXPECT_THROW(set.SetMany(five), IndexOutOfRangeError);

    // Different buffers of equal layouts and frequencies: equal sets with equal hashes.
    VertexBufferBindingSet first(2);
    VertexBufferBindingSet second(2);
    first.SetSingle(a, 0);
    // The offset differs as well (3 against 0), and it too plays no part in equality or hash.
    second.SetSingle(b, 3);
    EXPECT_TRUE(VertexInputSet::AreEqual(&first, &second));
    EXPECT_EQ(first.GetHash(), second.GetHash());
    // Buffer c has a stride of 12, so the layouts no longer match.
    second.SetSingle(c, 0);
    EXPECT_FALSE(VertexInputSet::AreEqual(&first, &second));
}

TEST_F(DeviceBuffersOnGl, TooManyBindingsNameTheMaximum) {
    const auto a = Vertices(4);
    // One binding more than the device's attribute limit, whatever that limit is on the current
    // driver.
    const std::vector<VertexBufferBindingValue> many(static_cast<std::size_t>(device_->MaxVertexAttributes()) + 1,
                                                     VertexBufferBindingValue(a));
    // The error is caught by hand because its text must contain the limit.
    try {
        device_->BindVertexBuffers(many);
        FAIL() << "bound";
    } catch (const ArgumentOutOfRangeError& error) {
        EXPECT_NE(std::string(error.what()).find(std::to_string(device_->MaxVertexAttributes())), std::string::npos);
    }
    device_->BindVertexBuffers(std::span(many).first(2));
    EXPECT_EQ(device_->GetVertexBufferBindings().GetCount(), 2);
    // An empty list unbinds everything.
    device_->BindVertexBuffers({});
    EXPECT_EQ(device_->GetVertexBufferBindings().GetCount(), 0);
}

TEST_F(DeviceBuffersOnGl, TheIndexBufferIsBoundByTheNextApplicationOnce) {
    const auto vertex = testsupport::MakeVertexShader(device_);
    const auto pixel = testsupport::MakePixelShader(device_);
    // Applying the state for a draw requires both shaders, even though this test is about the
    // index buffer.
    device_->SetVertexShader(vertex);
    device_->SetPixelShader(pixel);
    const auto indices = std::make_shared<IndexBufferObject>(device_, 0, 6, 0);
    device_->SetIndexBuffer(indices);
    EXPECT_TRUE(device_->IsIndexBufferDirty());
    testsupport::GlSpy spy;
    device_->ApplyPendingState(true);
    EXPECT_EQ(spy.Count("glBindBuffer"), 1u);
    EXPECT_FALSE(device_->IsIndexBufferDirty());
    device_->SetIndexBuffer(indices);
    device_->ApplyPendingState(true);
    // The count runs on from the first application, so it stays at 1 only if setting and applying
    // the same buffer again sent nothing.
    EXPECT_EQ(spy.Count("glBindBuffer"), 1u);
    GLint bound = 0;
    // GL itself is asked for the bound buffer, since the call count does not tell which one was
    // bound.
    GlEntryPoints::QueryInteger(GL_ELEMENT_ARRAY_BUFFER_BINDING, bound);
    EXPECT_EQ(static_cast<std::uint32_t>(bound), indices->GetGlBufferName());
    // Unbinding is a change too and waits for the next application.
    device_->SetIndexBuffer(nullptr);
    EXPECT_TRUE(device_->IsIndexBufferDirty());
}

}  // namespace
}  // namespace fw
