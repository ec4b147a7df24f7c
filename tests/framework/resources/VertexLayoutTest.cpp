/*
 * Checks vertex layouts from their element lists up to the GL attributes made from them. Equal
 * lists with equal strides share one data object, which makes equality and hashing independent of
 * the layout instance. For drawing, a layout is matched against a linked program: elements the
 * shader does not read are dropped, and the rest become attribute locations, types and enable
 * flags, kept per program. The first tests need no GL; those on the GL fixture need a device and a
 * linked shader pair.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/math/PackedColor.h"
#include "framework/resources/ElementSizeCache.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "framework/resources/VertexLayout.h"
#include "framework/resources/VertexTypeLayoutCache.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tools/writers/TestShaders.h"

namespace fw {
namespace {

using Elements = std::vector<VertexElementValue>;

TEST(VertexLayout, EqualElementListsShareOneDataObject) {
    // The fields are offset, format, usage and usage index. Formats 2, 4 and 1 take 12, 4 and 8
    // bytes here, so the elements follow each other without gaps and end at 24.
    Elements elements{{0, 2, 0, 0}, {12, 4, 1, 0}, {16, 1, 2, 0}};
    VertexLayout a(elements);
    VertexLayout b(elements);
    // The elements are the same, but the given stride of 32 replaces the computed 24, and stride
    // is part of equality.
    VertexLayout otherStride(32, elements);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_TRUE(VertexLayout::AreEqual(&a, &b));
    EXPECT_TRUE(VertexLayout::NotEqual(&a, &otherStride));
    // Compares addresses, not contents: both layouts refer to the same stored list.
    EXPECT_EQ(&a.GetElementsShared(), &b.GetElementsShared());
    EXPECT_EQ(a.GetHash(), b.GetHash());
    // The cache holds its own copy: changing the caller's list changes nothing.
    elements[0].Offset = 4;
    EXPECT_EQ(a.GetElements()[0].Offset, 0);
    // A list written out afresh still finds the original data, which shows that the edit above did
    // not reach the cache's copy.
    EXPECT_TRUE(VertexLayout(Elements{{0, 2, 0, 0}, {12, 4, 1, 0}, {16, 1, 2, 0}}).Equals(&a));
}

TEST(VertexLayout, MissingLayoutsCompareByPresence) {
    const Elements elements{{0, 0, 0, 0}};
    VertexLayout layout(elements);
    EXPECT_TRUE(VertexLayout::AreEqual(nullptr, nullptr));
    EXPECT_FALSE(VertexLayout::AreEqual(&layout, nullptr));
    EXPECT_FALSE(VertexLayout::AreEqual(nullptr, &layout));
}

TEST(VertexLayout, StrideIsTheFurthestElementEnd) {
    // The ends are 0 + 12, 12 + 4 and 16 + 8, so the stride is 24.
    EXPECT_EQ(VertexLayout(Elements{{0, 2, 0, 0}, {12, 4, 1, 0}, {16, 1, 2, 0}}).GetStride(), 24);
    // The unused 8 bytes at the front count as well: 8 + 16 is 24.
    EXPECT_EQ(VertexLayout(Elements{{8, 3, 0, 0}}).GetStride(), 24);
    EXPECT_EQ(VertexLayout(Elements{{0, 10, 0, 0}}).GetStride(), 4);
    EXPECT_EQ(VertexLayout::ComputeStride(Elements{}), 0);
    // An unknown format counts as zero bytes instead of failing, so the end is the offset, 4.
    EXPECT_EQ(VertexLayout::ComputeStride(Elements{{4, 99, 0, 0}}), 4);
}

TEST(VertexLayout, EmptyElementListsAreRefused) {
    // Both ways of getting a layout refuse an empty list, but with different error types.
    // ComputeStride accepts one and answers 0.
    EXPECT_THROW(VertexLayout(Elements{}), ArgumentNullError);
    EXPECT_THROW(VertexLayout::FindOrAddShared(4, Elements{}), IndexOutOfRangeError);
}

TEST(VertexLayout, FindOrAddSharedAnswersTheSameLayoutObject) {
    const Elements elements{{0, 1, 2, 3}, {8, 0, 0, 0}};
    const auto first = VertexLayout::FindOrAddShared(12, elements);
    const auto second = VertexLayout::FindOrAddShared(12, elements);
    // Comparing shared pointers demands the same object; the layout constructed below is a
    // different object that is merely equal.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(VertexLayout(12, elements).Equals(first.get()));
}

TEST(VertexElementValue, HashAndText) {
    const VertexElementValue element(12, 4, 1, 2);
    // The shifted fields do not overlap for these values, so the xor equals the sum 12 + 2048 +
    // 8192 + 262144 = 272396.
    EXPECT_EQ(element.GetHash(), 12 ^ (4 << 9) ^ (1 << 13) ^ (2 << 17));
    EXPECT_EQ(element, VertexElementValue(12, 4, 1, 2));
    EXPECT_NE(element, VertexElementValue(12, 4, 1, 3));
    EXPECT_NE(element.ToText().find("Color"), std::string::npos);
}

// A vertex type that supplies its own layout. The offsets 0 and 4 and the stride 8 have to match
// the two fields, so change them together.
struct TestVertex {
    float x = 0;
    std::uint32_t colour = 0;
    std::shared_ptr<VertexLayout> GetLayout() const {
        return VertexLayout::FindOrAddShared(8, Elements{{0, 0, 0, 0}, {4, 4, 1, 0}});
    }
};

TEST(VertexTypeLayoutCache, AnswersOneLayoutPerType) {
    const auto& first = VertexTypeLayoutCache<TestVertex>::Get();
    // Get returns a reference to the stored pointer, so equal addresses mean one cache entry for
    // the type.
    EXPECT_EQ(&first, &VertexTypeLayoutCache<TestVertex>::Get());
    EXPECT_EQ(first->GetStride(), 8);
    EXPECT_EQ(ElementSizeCache<std::uint8_t>::Get(), 1);
    EXPECT_EQ(ElementSizeCache<PackedColor>::Get(), 4);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // template list.
    EXPECT_EQ((ElementSizeCache<std::array<std::uint16_t, 4>>::Get()), 8);
}

class VertexLayoutOnGl : public testsupport::GlTest {
protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so the device lives entirely within
        // the GL test environment.
        GlTest::SetUp();
        device_ = RenderDevice::Create();
        vertex_ = testsupport::MakeVertexShader(device_);
        pixel_ = testsupport::MakePixelShader(device_);
        program_ = device_->GetProgramTable().GetProgram(vertex_.get(), pixel_.get());
    }
    void TearDown() override {
        // C++ has no zero-length arrays, so a one-element array is passed with a length of 0. The
        // empty list asks for no attribute array to stay enabled for whatever runs next.
        const bool none[1] = {false};
        device_->SetAttributeArrays(std::span<const bool>(none, 0));
        // The program reference is dropped while the device that made it still exists.
        program_.reset();
        device_->Dispose();
        device_.reset();
        GlTest::TearDown();
    }

    std::shared_ptr<RenderDevice> device_;
    std::shared_ptr<GpuShader> vertex_;
    std::shared_ptr<GpuShader> pixel_;
    std::shared_ptr<LinkedProgram> program_;
};

TEST_F(VertexLayoutOnGl, AttributeMapSkipsUnusedUsagesAndNormalisesColours) {
    VertexLayout layout(Elements{{0, 2, 0, 0}, {12, 4, 1, 0}, {16, 1, 2, 0}});
    const VertexAttributeInfo& info = layout.BuildAttributeMap(*vertex_, *program_, device_->MaxVertexAttributes());
    ASSERT_EQ(info.Elements.size(), 2u);  // no texture-coordinate attribute in the shader
    const std::int32_t colour = vertex_->FindAttributeLocation(program_->GetProgram(), 1, 0);
    // Dropped elements leave no gap in the result: index 1 is the second element that was kept,
    // the colour with usage 1.
    EXPECT_EQ(info.Elements[1].Location, colour);
    EXPECT_TRUE(info.Elements[1].Normalised);
    EXPECT_EQ(info.Elements[1].GlType, static_cast<std::uint32_t>(GL_UNSIGNED_BYTE));
    EXPECT_FALSE(info.Elements[0].Normalised);
    EXPECT_EQ(info.Elements[0].ComponentCount, 3);
    std::size_t enabled = 0;
    // The flags are indexed by attribute location and not by element, so their sum gives the
    // number of enabled arrays wherever the linker put them.
    for (const auto flag : info.Enabled) {
        enabled += flag;
    }
    EXPECT_EQ(enabled, 2u);
    // Built once per program.
    EXPECT_EQ(&layout.BuildAttributeMap(*vertex_, *program_, device_->MaxVertexAttributes()), &info);
}

TEST_F(VertexLayoutOnGl, APositionOfUnsignedBytesIsNotNormalised) {
    VertexLayout layout(Elements{{0, 4, 0, 0}});
    const VertexAttributeInfo& info = layout.BuildAttributeMap(*vertex_, *program_, device_->MaxVertexAttributes());
    ASSERT_EQ(info.Elements.size(), 1u);
    // The format is 4, as for the colour in the previous test, but the usage is 0. Normalisation
    // therefore depends on the usage too, and bytes in a position keep their values of 0 to 255.
    EXPECT_FALSE(info.Elements[0].Normalised);
}

TEST_F(VertexLayoutOnGl, AFormatWithoutAttributeTypeFailsOnlyWhenUsed) {
    // Format 10 has a size but no attribute type. Here it belongs to usage 2, which the shader
    // does not read, so the element is dropped before its type is needed.
    VertexLayout unused(Elements{{0, 2, 0, 0}, {12, 10, 2, 0}});
    EXPECT_EQ(unused.GetStride(), 16);
    EXPECT_NO_THROW(unused.BuildAttributeMap(*vertex_, *program_, device_->MaxVertexAttributes()));
    VertexLayout used(Elements{{0, 10, 0, 0}});
    EXPECT_THROW(used.BuildAttributeMap(*vertex_, *program_, device_->MaxVertexAttributes()), ArgumentError);
}

TEST_F(VertexLayoutOnGl, ApplyingPointsTheAttributesAndEnablesTheirArrays) {
    VertexLayout layout(Elements{{0, 2, 0, 0}, {12, 4, 1, 0}});
    // Created after the program has been set up, so it counts only the calls made by
    // ApplyAttributes.
    testsupport::GlSpy spy;
    layout.ApplyAttributes(*device_, *vertex_, *program_, nullptr);
    EXPECT_EQ(spy.Count("glVertexAttribPointer"), 2u);
    EXPECT_EQ(spy.Count("glEnableVertexAttribArray"), 2u);
    spy.Clear();
    layout.ApplyAttributes(*device_, *vertex_, *program_, nullptr);
    // The device remembers which arrays are on, so a second apply with the same layout enables
    // none of them again.
    EXPECT_EQ(spy.Count("glEnableVertexAttribArray"), 0u);
}

}  // namespace
}  // namespace fw
