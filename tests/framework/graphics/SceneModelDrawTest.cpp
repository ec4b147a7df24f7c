/*
 * Draws a small two-bone model on a real GL context and reads pixels back to see where the mesh
 * landed. The fixture sets up an 8 by 8 offscreen target, a device and shared vertex and index
 * buffers, and MakeModel builds the bones, mesh and parts on top of them. The test effect is
 * assembled from shader text and a layout, and combines its world, view and projection matrices
 * just before it is applied. A spy on the GL entry points and the device's counters confirm how
 * many draws were made.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/EffectMatrices.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneBone.h"
#include "framework/graphics/SceneMesh.h"
#include "framework/graphics/SceneMeshPart.h"
#include "framework/graphics/SceneModel.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/PosColorVertex.h"
#include "framework/resources/VertexBufferObject.h"
#include "tests/support/GlSpy.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/OffscreenFramebuffer.h"
#include "tools/writers/EffectWriter.h"

using namespace fw;

namespace {

// Positions go through one matrix, packed one column per register for row vectors, then through
// the device's position fix-up.
constexpr std::string_view TransformingVertex =
    "#version 300 es\n"
    "in vec4 a_position;\n"
    "in vec4 a_color;\n"
    "uniform vec4 vs_uniforms[4];\n"
    "uniform vec4 posFixup;\n"
    "out vec4 v_color;\n"
    "void main() {\n"
    "  vec4 p = vec4(dot(a_position, vs_uniforms[0]), dot(a_position, vs_uniforms[1]),\n"
    "                dot(a_position, vs_uniforms[2]), dot(a_position, vs_uniforms[3]));\n"
    "  p.xy = p.xy * posFixup.xy + posFixup.zw * p.w;\n"
    "  gl_Position = p;\n"
    "  v_color = a_color;\n"
    "}\n";
// Passes the vertex colour through unchanged, so a probed pixel tells directly which quad covered
// it.
constexpr std::string_view PlainPixel =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in vec4 v_color;\n"
    "out vec4 color;\n"
    "void main() { color = v_color; }\n";

testsupport::EffectBinaryLayout TransformingLayout() {
    testsupport::EffectBinaryLayout layout;
    layout.EffectKey = 0x53434E31;
    // The 64 bytes are four registers of 16 bytes, matching vs_uniforms[4] in the vertex shader.
    // The name must be the same as the one in the shader text.
    layout.ConstantBuffers.push_back({"vs_uniforms", 64, {{0, 0}}});
    testsupport::EffectShaderSpec vertex;
    vertex.Code = std::string(TransformingVertex);
    // This is an index into the ConstantBuffers filled above.
    vertex.ConstantBuffers = {0};
    vertex.Attributes = {{"a_position", 0, 0, 0}, {"a_color", 1, 0, 1}};
    layout.Shaders.push_back(vertex);
    testsupport::EffectShaderSpec pixel;
    pixel.Vertex = false;
    pixel.Code = std::string(PlainPixel);
    layout.Shaders.push_back(pixel);
    testsupport::EffectParameterSpec matrix;
    matrix.Class = 2;
    matrix.Type = 3;
    matrix.Name = "WorldViewProjection";
    matrix.Rows = 4;
    matrix.Columns = 4;
    // The matrix starts as the identity, so positions would pass through unchanged until an effect
    // assigns something else.
    matrix.Values = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    layout.Parameters.push_back(matrix);
    layout.Techniques.push_back({"Main", 0, {{"P0", 0, 0, 1, std::nullopt, std::nullopt, std::nullopt}}});
    return layout;
}

// A test effect with the matrix setters a model needs: its pre-apply step uploads their product.
class TransformingEffect : public ShaderEffect, public EffectMatrices {
public:
    // The base class is constructed first and reads the binary, so the parameter can already be
    // looked up by name when matrix_ is initialised. That name must match the one in the layout.
    explicit TransformingEffect(const std::shared_ptr<RenderDevice>& device)
        : ShaderEffect(device, testsupport::WriteEffectBinary(TransformingLayout())),
          matrix_(GetParameters()->FindByName("WorldViewProjection")) {}

    void PreApply() override {
        ++preApplied;
        // Vectors are rows here, so the world matrix stands on the left and applies first.
        // Multiplying at this point rather than in the setters lets those be called in any order.
        matrix_->AssignMatrix(world_ * view_ * projection_);
    }
    const Matrix4& GetWorld() const noexcept override { return world_; }
    void SetWorld(const Matrix4& value) noexcept override { world_ = value; }
    const Matrix4& GetView() const noexcept override { return view_; }
    void SetView(const Matrix4& value) noexcept override { view_ = value; }
    const Matrix4& GetProjection() const noexcept override { return projection_; }
    void SetProjection(const Matrix4& value) noexcept override { projection_ = value; }

    // Counts the applications, which lets tests tell an effect that was used for drawing from one
    // that merely received matrices.
    int preApplied = 0;

private:
    std::shared_ptr<EffectParam> matrix_;
    Matrix4 world_ = Matrix4::Identity();
    Matrix4 view_ = Matrix4::Identity();
    Matrix4 projection_ = Matrix4::Identity();
};

constexpr std::uint32_t Black = 0xFF000000u;
// The red channel is in the lowest byte and alpha in the highest, so this is opaque red.
constexpr std::uint32_t Red = 0xFF0000FFu;

class SceneModelDraws : public testsupport::GlTest {
protected:
    void SetUp() override {
        // The base class goes first, because everything below needs its GL context.
        GlTest::SetUp();
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(8);
        settings->SetHeight(8);
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(8, 8);
        device_ = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
        // Makes the offscreen framebuffer stand in as the device's back buffer. Assigning the
        // field binds nothing, so the framebuffer is also bound by hand on the next line.
        device_->DefaultFramebuffer = framebuffer_->Name();
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device_->SetViewport(ViewportValue(0, 0, 8, 8, 0.0f, 1.0f));
        device_->Clear(PackedColor(Black));

        // Vertices 0-3: a green quad over the whole target, which only a draw that ignores the
        // part's index range would show; 4-7: a red quad over the left half (x from -1 to 0).
        const PackedColor green(0xFF00FF00u);
        const PackedColor red(Red);
        const std::array<PosColorVertex, 8> vertices{
            PosColorVertex(Vec3f(-1, 1, 0), green),  PosColorVertex(Vec3f(1, 1, 0), green),
            PosColorVertex(Vec3f(-1, -1, 0), green), PosColorVertex(Vec3f(1, -1, 0), green),
            PosColorVertex(Vec3f(-1, 1, 0), red),    PosColorVertex(Vec3f(0, 1, 0), red),
            PosColorVertex(Vec3f(-1, -1, 0), red),   PosColorVertex(Vec3f(0, -1, 0), red)};
        vertices_ = VertexBufferObject::ForType<PosColorVertex>(device_, 8, 0);
        vertices_->WriteData(std::span<const PosColorVertex>(vertices));
        indices_ = std::make_shared<IndexBufferObject>(device_, IndexBufferObject::SixteenBits, 12, 0);
        // The same six indices, two triangles over four vertices, appear twice. A part can then
        // start at index 6 and still describe a whole quad.
        const std::array<std::uint16_t, 12> pattern{0, 1, 2, 1, 3, 2, 0, 1, 2, 1, 3, 2};
        indices_->WriteData(std::span<const std::uint16_t>(pattern));
    }
    void TearDown() override {
        // Buffers go before the device they belong to, then the framebuffer, and the base class
        // comes last because deleting GL objects needs its context.
        vertices_.reset();
        indices_.reset();
        device_->Dispose();
        device_.reset();
        framebuffer_.reset();
        GlTest::TearDown();
    }

    std::uint32_t Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        // Reads a rectangle of one pixel, so the buffer needs a single element.
        device_->ReadBackBuffer(IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return pixel;
    }

    // A root and a child, each moved half the target to the right; one mesh on the child with a
    // part drawing the red quad and a part of no triangles with an effect of its own.
    std::shared_ptr<SceneModel> MakeModel(const std::shared_ptr<ShaderEffect>& effect,
                                          const std::shared_ptr<ShaderEffect>& idleEffect) {
        auto root = std::make_shared<SceneBone>();
        root->SetTransform(Matrix4::FromTranslation(0.5f, 0.0f, 0.0f));
        auto child = std::make_shared<SceneBone>();
        // Matches the child's position in the bone list given to the model below.
        child->SetIndex(1);
        child->SetTransform(Matrix4::FromTranslation(0.5f, 0.0f, 0.0f));
        // The parent pointer and the parent's child list are set separately, so both calls are
        // needed for a consistent tree.
        child->SetParent(root);
        root->AppendChildBone(child);

        auto part = std::make_shared<SceneMeshPart>();
        part->AssignVertexBuffer(vertices_);
        part->SetIndexBuffer(indices_);
        part->SetVertexCount(4);
        // The base vertex is added to each index, so 0 to 3 select vertices 4 to 7, the red quad.
        part->SetBaseVertex(4);
        // Two triangles use six indices, here 6 to 11, which ends exactly at the end of the 12 in
        // the buffer.
        part->SetFirstIndex(6);
        part->SetTriangleCount(2);
        auto idle = std::make_shared<SceneMeshPart>();
        idle->SetTriangleCount(0);
        auto mesh = std::make_shared<SceneMesh>(device_, std::vector<std::shared_ptr<SceneMeshPart>>{part, idle});
        // Effects are set after the mesh exists, so they enter its effect list through the parts'
        // back pointers.
        part->ReplaceEffect(effect);
        idle->ReplaceEffect(idleEffect);
        // The owner bone decides which bone's transform the mesh is drawn with; here that is the
        // child's, combined with the root's.
        mesh->SetOwnerBone(child);
        child->AddMesh(mesh);
        auto model = std::make_shared<SceneModel>(device_, std::vector<std::shared_ptr<SceneBone>>{root, child},
                                                  std::vector<std::shared_ptr<SceneMesh>>{mesh});
        model->SetRoot(root);
        return model;
    }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
    std::shared_ptr<RenderDevice> device_;
    std::shared_ptr<VertexBufferObject> vertices_;
    std::shared_ptr<IndexBufferObject> indices_;
};

TEST_F(SceneModelDraws, TheMeshIsDrawnWhereItsBoneChainPutsIt) {
    auto effect = std::make_shared<TransformingEffect>(device_);
    auto idleEffect = std::make_shared<TransformingEffect>(device_);
    auto model = MakeModel(effect, idleEffect);
    testsupport::GlSpy spy;
    model->Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity());

    // The two half-target moves of root and child carry the left-half quad to the right half.
    for (std::int32_t y : {1, 6}) {
        // The quad's range of -1 to 0 becomes 0 to 1, which is pixel columns 4 to 7 of 8. Columns
        // 3 and 4 lie on either side of the edge, and rows 1 and 6 show that it spans the height.
        // A green pixel would mean that the part's index range or base vertex was ignored.
        EXPECT_EQ(Probe(1, y), Black) << y;
        EXPECT_EQ(Probe(3, y), Black) << y;
        EXPECT_EQ(Probe(4, y), Red) << y;
        EXPECT_EQ(Probe(6, y), Red) << y;
    }
    EXPECT_EQ(spy.Count("glDrawElements"), 1u);
    EXPECT_EQ(effect->preApplied, 1);
    // The mesh part of no triangles applied nothing, though its effect got the matrices.
    EXPECT_EQ(idleEffect->preApplied, 0);
    // Matrices go to all effects of the mesh before drawing, whether or not their part has
    // triangles.
    EXPECT_EQ(idleEffect->GetWorld(), effect->GetWorld());
    EXPECT_EQ(device_->Counters().Draws, 1);
    // Two triangles from a single draw call; the empty part adds nothing to either counter.
    EXPECT_EQ(device_->Counters().Primitives, 2);
}

TEST_F(SceneModelDraws, TheCallersWorldAppliesAfterTheBones) {
    auto effect = std::make_shared<TransformingEffect>(device_);
    auto model = MakeModel(effect, effect);
    // Bones move the quad right by one; the world moves it back left by a half: x from -0.5 to 0.5.
    model->Draw(Matrix4::FromTranslation(-0.5f, 0.0f, 0.0f), Matrix4::Identity(), Matrix4::Identity());
    // A range of -0.5 to 0.5 covers columns 2 to 5, since (-0.5 + 1) * 4 is 2. The probes sit just
    // inside and just outside both edges.
    EXPECT_EQ(Probe(1, 4), Black);
    EXPECT_EQ(Probe(2, 4), Red);
    EXPECT_EQ(Probe(5, 4), Red);
    EXPECT_EQ(Probe(6, 4), Black);
}

TEST_F(SceneModelDraws, AnEffectWithoutMatrixSettersIsRefusedBeforeAnythingIsDrawn) {
    auto effect = std::make_shared<TransformingEffect>(device_);
    // Uses the same binary as the other effect, but the plain class does not implement
    // EffectMatrices, and that alone causes the refusal.
    auto plain = std::make_shared<ShaderEffect>(device_, testsupport::WriteEffectBinary(TransformingLayout()));
    auto model = MakeModel(effect, plain);
    testsupport::GlSpy spy;
    // The plain effect sits on the part without triangles and the draw is still refused, so the
    // check covers effects that would not be used.
    EXPECT_THROW(model->Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity()), InvalidOperationError);
    EXPECT_EQ(spy.Count("glDrawElements"), 0u);
    EXPECT_EQ(effect->preApplied, 0);
    // This pixel would be red if the valid part had been drawn before the other effect was
    // checked.
    EXPECT_EQ(Probe(4, 4), Black);
}

}  // namespace
