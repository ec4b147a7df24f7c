#include <gtest/gtest.h>

#include "framework/resources/PosColorUvVertex.h"
#include "framework/resources/PosColorVertex.h"
#include "framework/resources/PosNormalUvVertex.h"
#include "framework/resources/PosUvVertex.h"
#include "framework/resources/PosVertex.h"
#include "framework/resources/VertexLayout.h"
#include "framework/resources/VertexTypeLayoutCache.h"

using namespace fw;

namespace {

TEST(PredefinedVertex, LayoutsMatchTheirSizes) {
    EXPECT_EQ(PosVertex::Layout()->GetStride(), 12);
    EXPECT_EQ(PosColorVertex::Layout()->GetStride(), 16);
    EXPECT_EQ(PosColorUvVertex::Layout()->GetStride(), 24);
    EXPECT_EQ(PosNormalUvVertex::Layout()->GetStride(), 32);
    EXPECT_EQ(PosUvVertex::Layout()->GetStride(), 20);
    const auto elements = PosColorUvVertex::Layout()->GetElements();
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[1], VertexElementValue(12, 4, 1, 0));
    EXPECT_EQ(elements[2], VertexElementValue(16, 1, 2, 0));
    EXPECT_EQ(PosColorUvVertex::Layout(), VertexTypeLayoutCache<PosColorUvVertex>::Get());
    EXPECT_EQ(PosColorUvVertex().GetLayout(), PosColorUvVertex::Layout());
}

TEST(PredefinedVertex, EqualityAndHashCoverEveryField) {
    const PosColorUvVertex a(Vec3f(1, 2, 3), PackedColor(0xFF00FF00u), Vec2f(0.5f, 0.25f));
    const PosColorUvVertex b = a;
    const PosColorUvVertex c(Vec3f(1, 2, 3), PackedColor(0xFF00FF00u), Vec2f(0.5f, 0.5f));
    EXPECT_TRUE(PosColorUvVertex::AreEqual(a, b));
    EXPECT_EQ(a.GetHash(), b.GetHash());
    EXPECT_TRUE(PosColorUvVertex::NotEqual(a, c));
    EXPECT_NE(a.GetHash(), c.GetHash());
    EXPECT_FALSE(a.ToText().empty());
}

}  // namespace
