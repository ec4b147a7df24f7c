/*
 * Turns small model descriptions into complete asset files in memory, loads them through the asset
 * manager and checks the resulting bones, meshes, parts and pixels. A ModelSource goes to
 * ModelAsset or BonesOnlyAsset, which give the bytes that the fixture's Load stores in its bundle
 * and reads back as a SceneModel. The tests damage or alter the description before it is written,
 * so the file framing stays valid and only the model's content differs. Drawing goes to an 8x8
 * offscreen framebuffer, from which single pixels are read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/ServiceObject.h"
#include "framework/base/ServiceRegistry.h"
#include "framework/content/AssetManager.h"
#include "framework/content/ContentLoadError.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/DeviceProviderService.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneBone.h"
#include "framework/graphics/SceneEffectCollection.h"
#include "framework/graphics/SceneMesh.h"
#include "framework/graphics/SceneMeshPart.h"
#include "framework/graphics/SceneModel.h"
#include "framework/graphics/StockEffectB.h"
#include "framework/math/IntRect.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/VertexBufferObject.h"
#include "framework/resources/ViewportValue.h"
#include "tests/support/AssetBundleFolder.h"
#include "tests/support/ContentDeviceFixture.h"
#include "tests/support/GlTestContext.h"
#include "tools/writers/ModelAssetWriter.h"
#include "tests/support/OffscreenFramebuffer.h"
#include "tools/writers/AssetWriter.h"
#include "tools/writers/ResourceAssetWriters.h"

namespace fw {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ModelPtr = std::shared_ptr<SceneModel>;
using testsupport::AssetWriter;
using testsupport::ModelAssetWriter;
using testsupport::ModelSource;
using testsupport::ResourceAssetWriters;

// Packed with red in the lowest byte and alpha in the highest, so 0xFF0000FF is opaque red.
constexpr std::uint32_t Black = 0xFF000000u;
constexpr std::uint32_t Red = 0xFF0000FFu;

// Positions and colours (16 bytes a vertex) of a quad over the left half of clip space.
const std::vector<VertexElementValue> kPositionColour{{0, 2, 0, 0}, {12, 4, 1, 0}};
// Gives 64 bytes: four vertices in the order top left, top right, bottom left, bottom right, which
// QuadIndices relies on.
Bytes LeftHalfQuad() {
    const float corners[4][2] = {{-1, 1}, {0, 1}, {-1, -1}, {0, -1}};
    Bytes bytes;
    for (const auto& corner : corners) {
        const float position[3] = {corner[0], corner[1], 0};
        const std::size_t at = bytes.size();
        // Filling all 16 new bytes with 0xFF and then copying 12 bytes of position over the front
        // leaves the last four as an opaque white colour.
        bytes.resize(at + 16, 0xFF);
        std::memcpy(bytes.data() + at, position, sizeof(position));
    }
    return bytes;
}
// Two triangles that share the diagonal from corner 1 to corner 2. Both run clockwise on screen,
// so culling treats them alike.
Bytes QuadIndices() {
    const std::uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
    Bytes bytes(sizeof(indices));
    std::memcpy(bytes.data(), indices, sizeof(indices));
    return bytes;
}

// A root and a child, each moved a quarter of clip space to the right; one mesh on the child with
// two parts sharing one effect, the second of no triangles.
ModelSource TwoBoneModel() {
    ModelSource model;
    // The last two fields are the parent's index and the children's indices. The file stores both
    // directions of each link, so they have to agree; -1 means no parent.
    model.bones = {{"root", Matrix4::FromTranslation(0.5f, 0, 0), -1, {1}},
                   {"child", Matrix4::FromTranslation(0.5f, 0, 0), 0, {}}};
    // The 1 is the index of the owning bone, so the mesh hangs on the child and takes in both
    // translations.
    ModelSource::Mesh mesh{"quad", 1, BoundSphere(Vec3f(1, 2, 3), 4), {}};
    // 4 is the vertex count and the 2 before the last three numbers is the triangle count. The
    // closing 1, 2, 3 refer to the shared resources by position, counted from one: vertex buffer,
    // index buffer, effect.
    mesh.parts.push_back({0, 4, 0, 2, 1, 2, 3});
    // The same three references again, so both parts must end up with the very same buffers and
    // effect.
    mesh.parts.push_back({0, 4, 0, 0, 1, 2, 3});
    model.meshes.push_back(mesh);
    model.root = 0;
    return model;
}

// A whole model file: the model, then its shared vertex buffer, index buffer and a lit effect
// drawing in the given colour.
Bytes ModelAsset(const ModelSource& model, const Vec3f& colour = Vec3f(1, 0, 0)) {
    AssetWriter writer;
    const std::int32_t modelReader = writer.AddReader("SceneModelReader");
    const std::int32_t textReader = writer.AddReader("TextValueReader");
    const std::int32_t vertexReader = writer.AddReader("VertexBufferObjectReader");
    // The index is not kept because nothing written here is tagged with it, unlike the other
    // readers.
    writer.AddReader("VertexLayoutReader");
    const std::int32_t indexReader = writer.AddReader("IndexBufferObjectReader");
    const std::int32_t effectReader = writer.AddReader("StockEffectBReader");
    // Has to match the number of resources written after the model, and their order has to match
    // the 1, 2, 3 in the parts.
    writer.SetSharedCount(3);
    writer.WriteVarInt(modelReader);
    ModelAssetWriter::WriteModel(writer, textReader, model);
    writer.WriteVarInt(vertexReader);
    ResourceAssetWriters::WriteVertexBuffer(writer, 16, kPositionColour, 4, LeftHalfQuad());
    writer.WriteVarInt(indexReader);
    ResourceAssetWriters::WriteIndexBuffer(writer, true, QuadIndices());
    writer.WriteVarInt(effectReader).WriteString("");
    // The given colour is the diffuse one; the emissive and specular colours after it are black,
    // so they add nothing to the drawn pixels.
    for (const Vec3f& c : {colour, Vec3f(0, 0, 0), Vec3f(0, 0, 0)}) {
        writer.WriteSingle(c.X).WriteSingle(c.Y).WriteSingle(c.Z);
    }
    // Shininess 1, alpha 1 and vertex colours off.
    writer.WriteSingle(1).WriteSingle(1).WriteBoolean(false);
    return writer.Build();
}

// A chain of bones, each the only child of the one before, without meshes.
ModelSource Chain(std::int32_t length) {
    // For a length of 3 the parents are -1, 0, 1 and the child lists {1}, {2}, {}. The root index
    // keeps its default, which the test below expects to name bone 0.
    ModelSource model;
    for (std::int32_t i = 0; i < length; ++i) {
        ModelSource::Bone bone{"b" + std::to_string(i), Matrix4::FromTranslation(1, 0, 0), i - 1, {}};
        if (i + 1 < length) {
            bone.children.push_back(i + 1);
        }
        model.bones.push_back(bone);
    }
    return model;
}

// Suits models without meshes only: with no parts there are no references to shared resources, so
// no shared count is set and nothing follows the model.
Bytes BonesOnlyAsset(const ModelSource& model) {
    AssetWriter writer;
    const std::int32_t modelReader = writer.AddReader("SceneModelReader");
    const std::int32_t textReader = writer.AddReader("TextValueReader");
    writer.WriteVarInt(modelReader);
    ModelAssetWriter::WriteModel(writer, textReader, model);
    return writer.Build();
}

// Sends what the device draws to a framebuffer owned by the fixture, so the tests can compare
// exact pixels without a window.
class SceneModelReaders : public testsupport::ContentDeviceFixture {
protected:
    std::shared_ptr<RenderDevice> MakeDevice() override {
        auto settings = std::make_shared<BackBufferSettings>();
        settings->SetWidth(8);
        settings->SetHeight(8);
        // Made before the device, which needs its name below. Back buffer, framebuffer and
        // viewport are all 8x8, so one pixel spans a quarter unit of clip space.
        framebuffer_ = std::make_unique<testsupport::OffscreenFramebuffer>(8, 8);
        std::shared_ptr<RenderDevice> device = RenderDevice::Create(DisplayAdapter::GetDefault(), 0, false, settings);
        device->DefaultFramebuffer = framebuffer_->Name();
        // Bound before the clear, so that the black background lands in this framebuffer.
        GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_->Name());
        device->SetViewport(ViewportValue(0, 0, 8, 8, 0.0f, 1.0f));
        device->Clear(PackedColor(Black));
        return device;
    }
    // The framebuffer is a GL object and can only be deleted while the context exists, so it is
    // not left to the fixture's destructor.
    void ReleaseGlObjects() override { framebuffer_.reset(); }

    // Hides the base's template of the same name, so the call inside must name the base class.
    ModelPtr Load(const std::string& name, const Bytes& file) {
        return ContentDeviceFixture::Load<ModelPtr>(name, file);
    }
    // Reads one pixel as a packed colour, comparable with Black and Red; the rectangle is x, y,
    // width, height.
    std::uint32_t Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return pixel;
    }

    std::unique_ptr<testsupport::OffscreenFramebuffer> framebuffer_;
};

TEST_F(SceneModelReaders, ModelIsBuiltWithItsSharedResourcesAndDraws) {
    const ModelPtr model = Load("models/quad", ModelAsset(TwoBoneModel()));
    ASSERT_EQ(model->GetBones().Count(), 2);
    const auto& root = model->GetBones().At(0);
    const auto& child = model->GetBones().At(1);
    EXPECT_EQ(model->GetRoot(), root);
    EXPECT_EQ(child->GetName(), "child");
    EXPECT_EQ(child->GetParent(), root);
    ASSERT_EQ(root->GetChildren().Count(), 1);
    EXPECT_EQ(root->GetChildren().At(0), child);
    // The root's own transform and the 0.01 scale start the chain.
    EXPECT_EQ(child->GetAbsoluteTransform(),
              child->GetTransform() * (root->GetTransform() * Matrix4::ScaleUniform(0.01f)));

    ASSERT_EQ(model->GetMeshes().Count(), 1);
    const auto& mesh = model->GetMeshes().At(0);
    EXPECT_EQ(mesh->GetName(), "quad");
    EXPECT_EQ(mesh->GetOwnerBone(), child);
    EXPECT_EQ(mesh->GetBounds(), BoundSphere(Vec3f(1, 2, 3), 4));
    // The link runs both ways: the mesh names its bone and the bone lists the mesh.
    ASSERT_EQ(child->GetMeshes().size(), 1u);
    ASSERT_EQ(mesh->GetParts().Count(), 2);
    const auto& part = mesh->GetParts().At(0);
    EXPECT_EQ(part->GetVertexCount(), 4);
    EXPECT_EQ(part->GetTriangleCount(), 2);
    // The resources come after the model in the file, so these are set only if the part's
    // references were resolved once the shared resources had been read.
    ASSERT_NE(part->GetVertexBuffer(), nullptr);
    ASSERT_NE(part->GetIndexBuffer(), nullptr);
    ASSERT_NE(part->GetEffect(), nullptr);
    // Both parts hold reference 3, so they share one effect object, and the mesh's effect
    // collection lists it once.
    EXPECT_EQ(mesh->GetParts().At(1)->GetEffect(), part->GetEffect());
    EXPECT_EQ(mesh->GetEffects().Count(), 1);

    // Root and child each move the left-half quad a quarter of the target: it lands on the right half.
    model->Draw(Matrix4::Identity(), Matrix4::Identity(), Matrix4::Identity());
    // The two moves of 0.5 shift the quad from x -1..0 to 0..1, which is columns 4 to 7: column 2
    // stays black and column 5 turns red. With the 0.01 scale of the absolute transforms it would
    // shrink to a speck and miss column 5. Rows 1 and 6 mirror each other, so a vertical flip does
    // not matter.
    for (std::int32_t y : {1, 6}) {
        EXPECT_EQ(Probe(2, y), Black) << y;
        EXPECT_EQ(Probe(5, y), Red) << y;
    }
}

TEST_F(SceneModelReaders, BoneReferencesWidenAt255Bones) {
    // The two lengths lie on either side of the change in width. A reference read with the wrong
    // width would also shift everything stored after it.
    for (const std::int32_t length : {254, 255}) {
        const ModelPtr model = Load("models/chain" + std::to_string(length), BonesOnlyAsset(Chain(length)));
        ASSERT_EQ(model->GetBones().Count(), length);
        const auto& last = model->GetBones().At(length - 1);
        ASSERT_NE(last->GetParent(), nullptr) << length;
        EXPECT_EQ(last->GetParent()->GetIndex(), length - 2);
        EXPECT_EQ(model->GetRoot(), model->GetBones().At(0));
        // Each bone moves one unit on x from its parent, scaled by 0.01 from the root on.
        EXPECT_NEAR(last->GetAbsoluteTransform().Translation().X, 0.01 * length, 1e-4);
    }
}

TEST_F(SceneModelReaders, BadBoneReferencesFailTheLoad) {
    // One way to damage a good model. The flag is false for an index outside its list, which gives
    // IndexOutOfRangeError, and true where the indices are in range but contradict each other as a
    // tree, which gives ContentLoadError.
    struct Case {
        const char* name;
        std::function<void(ModelSource&)> spoil;
        bool hierarchy;
    };
    const std::vector<Case> cases{
        {"parent past the bones", [](ModelSource& m) { m.bones[1].parent = 2; }, false},
        {"child past the bones", [](ModelSource& m) { m.bones[0].children = {7}; }, false},
        {"mesh without bone", [](ModelSource& m) { m.meshes[0].bone = -1; }, false},
        {"no root", [](ModelSource& m) { m.root = -1; }, false},
        {"parent after its child", [](ModelSource& m) { m.bones[0].parent = 1; }, true},
        {"a bone under its child", [](ModelSource& m) { m.bones[1].children = {0}; }, true},
        {"a bone under two parents", [](ModelSource& m) {
             // The new bone gets index 2 and names bone 1 as its parent, yet bones 0 and 1 both
             // list it as a child. Every index is in range, so only a check of the hierarchy can
             // catch it.
             m.bones.push_back({"third", Matrix4::Identity(), 1, {}});
             m.bones[0].children = {1, 2};
             m.bones[1].children = {2};
         }, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case starts from a fresh model and gets its own asset name, so neither damage nor
        // cached results carry over.
        ModelSource model = TwoBoneModel();
        c.spoil(model);
        const std::string name = "models/bad" + std::to_string(++n);
        if (c.hierarchy) {
            EXPECT_THROW(Load(name, ModelAsset(model)), ContentLoadError) << c.name;
        } else {
            EXPECT_THROW(Load(name, ModelAsset(model)), IndexOutOfRangeError) << c.name;
        }
    }
}

TEST_F(SceneModelReaders, RereadingRefillsThePartsOfTheSameModel) {
    const ModelPtr model = Load("models/quad", ModelAsset(TwoBoneModel()));
    // Held as shared pointers, so that after the reread the same objects can be told from equal
    // replacements.
    const auto part = model->GetMeshes().At(0)->GetParts().At(0);
    const auto firstEffect = part->GetEffect();
    const auto bone = model->GetBones().At(1);

    ModelSource changed = TwoBoneModel();
    changed.meshes[0].parts[0].triangleCount = 1;
    // The stored name differs on purpose: a reread must pass over it and leave the existing mesh's
    // name alone.
    changed.meshes[0].name = "ignored";
    bundle_.Write("models/quad.asset", ModelAsset(changed, Vec3f(0, 1, 0)));
    // Fills the model passed in, so whoever already holds it sees the new data.
    manager_->RereadAsset<ModelPtr>("models/quad", model);

    EXPECT_EQ(model->GetBones().At(1), bone);
    EXPECT_EQ(model->GetMeshes().At(0)->GetParts().At(0), part);
    EXPECT_EQ(model->GetMeshes().At(0)->GetName(), "quad");
    EXPECT_EQ(part->GetTriangleCount(), 1);
    ASSERT_NE(part->GetEffect(), nullptr);
    // Shared resources are created anew by a reread, unlike the bones and parts, so the part must
    // now point to the green effect.
    EXPECT_NE(part->GetEffect(), firstEffect);
    EXPECT_EQ(std::dynamic_pointer_cast<StockEffectB>(part->GetEffect())->GetDiffuse(), Vec3f(0, 1, 0));
    // Both parts moved to the new effect, so the old one must have left the collection; otherwise
    // the count would be 2.
    EXPECT_EQ(model->GetMeshes().At(0)->GetEffects().Count(), 1);

    // A stored model with more meshes than the existing one cannot be refilled.
    ModelSource bigger = TwoBoneModel();
    bigger.meshes.push_back(bigger.meshes[0]);
    bundle_.Write("models/quad.asset", ModelAsset(bigger));
    EXPECT_THROW(manager_->RereadAsset<ModelPtr>("models/quad", model), IndexOutOfRangeError);
}

}  // namespace
}  // namespace fw
