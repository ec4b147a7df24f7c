/*
 * Checks the ready-made vertex structures: that the layout describing each one has the right
 * stride, and that equality and hashing take every field into account. The layout test compares
 * sizes and offsets and then the different ways of reaching one layout. The field test is a
 * template that receives a base vertex and a list of small edits, applies each edit to a new copy
 * and expects the result to differ from the base.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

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
    // The strides are sums of field sizes: 12 bytes for a position or normal, 4 for a colour and 8
    // for texture coordinates. Position, colour and texture coordinates thus make 12 + 4 + 8 = 24.
    EXPECT_EQ(PosVertex::Layout()->GetStride(), 12);
    EXPECT_EQ(PosColorVertex::Layout()->GetStride(), 16);
    EXPECT_EQ(PosColorUvVertex::Layout()->GetStride(), 24);
    EXPECT_EQ(PosNormalUvVertex::Layout()->GetStride(), 32);
    EXPECT_EQ(PosUvVertex::Layout()->GetStride(), 20);
    const auto elements = PosColorUvVertex::Layout()->GetElements();
    ASSERT_EQ(elements.size(), 3u);
    // The leading 12 and 16 are the bytes that come before the colour and before the texture
    // coordinates.
    EXPECT_EQ(elements[1], VertexElementValue(12, 4, 1, 0));
    EXPECT_EQ(elements[2], VertexElementValue(16, 1, 2, 0));
    // The static function, the cache and an instance must all lead to an equal layout pointer, so
    // code may compare layouts whichever way it got them.
    EXPECT_EQ(PosColorUvVertex::Layout(), VertexTypeLayoutCache<PosColorUvVertex>::Get());
    EXPECT_EQ(PosColorUvVertex().GetLayout(), PosColorUvVertex::Layout());
}

// Changes one component of one field of a copy of base; each must make the vertex unequal and
// change its hash (a field left out of either would not).
template <typename Vertex>
void ExpectEveryFieldCounts(const Vertex& base, const std::vector<std::pair<const char*, void (*)(Vertex&)>>& changes) {
    // An untouched copy has to be equal and hash the same; otherwise the differences found below
    // would mean nothing.
    const Vertex same = base;
    EXPECT_TRUE(Vertex::AreEqual(base, same));
    EXPECT_EQ(base.GetHash(), same.GetHash());
    // The edits are plain function pointers, so the lambdas passed in cannot capture anything. The
    // name only serves to identify the field in a failure message.
    for (const auto& [name, change] : changes) {
        // A new copy for each edit keeps the changes apart, so one field that is compared cannot
        // mask another that is not.
        Vertex changed = base;
        change(changed);
        EXPECT_TRUE(Vertex::NotEqual(base, changed)) << name;
        // Hashes of unequal vertices may collide in general. This check therefore holds for the
        // particular values passed in, and different base values could need different edits.
        EXPECT_NE(base.GetHash(), changed.GetHash()) << name;
    }
    EXPECT_FALSE(base.ToText().empty());
}

TEST(PredefinedVertex, EqualityAndHashCoverEveryField) {
    // The lists are written by hand, one entry per component. A field added to a vertex type is
    // not tested until an edit for it is added here.
    ExpectEveryFieldCounts<PosVertex>(PosVertex(Vec3f(1, 2, 3)), {{"x", [](PosVertex& v) { v.Position.X += 1; }},
                                                                  {"y", [](PosVertex& v) { v.Position.Y += 1; }},
                                                                  {"z", [](PosVertex& v) { v.Position.Z += 1; }}});
    // The colour edit changes just the lowest bit, from 0xFF00FF00 to 0xFF00FF01, so a comparison
    // that drops low bits would be caught.
    ExpectEveryFieldCounts<PosColorVertex>(
        PosColorVertex(Vec3f(1, 2, 3), PackedColor(0xFF00FF00u)),
        {{"x", [](PosColorVertex& v) { v.Position.X += 1; }},
         {"y", [](PosColorVertex& v) { v.Position.Y += 1; }},
         {"z", [](PosColorVertex& v) { v.Position.Z += 1; }},
         {"colour", [](PosColorVertex& v) { v.Color = PackedColor(0xFF00FF01u); }}});
    ExpectEveryFieldCounts<PosUvVertex>(PosUvVertex(Vec3f(1, 2, 3), Vec2f(0.5f, 0.25f)),
                                        {{"x", [](PosUvVertex& v) { v.Position.X += 1; }},
                                         {"y", [](PosUvVertex& v) { v.Position.Y += 1; }},
                                         {"z", [](PosUvVertex& v) { v.Position.Z += 1; }},
                                         {"u", [](PosUvVertex& v) { v.TextureCoordinate.X += 1; }},
                                         {"v", [](PosUvVertex& v) { v.TextureCoordinate.Y += 1; }}});
    ExpectEveryFieldCounts<PosColorUvVertex>(
        PosColorUvVertex(Vec3f(1, 2, 3), PackedColor(0xFF00FF00u), Vec2f(0.5f, 0.25f)),
        {{"x", [](PosColorUvVertex& v) { v.Position.X += 1; }},
         {"y", [](PosColorUvVertex& v) { v.Position.Y += 1; }},
         {"z", [](PosColorUvVertex& v) { v.Position.Z += 1; }},
         {"colour", [](PosColorUvVertex& v) { v.Color = PackedColor(0x01000000u); }},
         {"u", [](PosColorUvVertex& v) { v.TextureCoordinate.X += 1; }},
         {"v", [](PosColorUvVertex& v) { v.TextureCoordinate.Y += 1; }}});
    // Position and normal have the same type, so each gets its own three edits; a hash that read
    // one of them twice would miss the other.
    ExpectEveryFieldCounts<PosNormalUvVertex>(
        PosNormalUvVertex(Vec3f(1, 2, 3), Vec3f(0, 1, 0), Vec2f(0.5f, 0.25f)),
        {{"x", [](PosNormalUvVertex& v) { v.Position.X += 1; }},
         {"y", [](PosNormalUvVertex& v) { v.Position.Y += 1; }},
         {"z", [](PosNormalUvVertex& v) { v.Position.Z += 1; }},
         {"normal x", [](PosNormalUvVertex& v) { v.Normal.X += 1; }},
         {"normal y", [](PosNormalUvVertex& v) { v.Normal.Y += 1; }},
         {"normal z", [](PosNormalUvVertex& v) { v.Normal.Z += 1; }},
         {"u", [](PosNormalUvVertex& v) { v.TextureCoordinate.X += 1; }},
         {"v", [](PosNormalUvVertex& v) { v.TextureCoordinate.Y += 1; }}});
}

}  // namespace
