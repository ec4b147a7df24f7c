/*
 * Tests the ties between a mesh, its parts and the effects they use. Parts hold a pointer back to
 * their mesh, and replacing a part's effect updates the mesh's effect list through it. The list
 * holds an effect once however many parts share it, and drops it when the last of them lets go.
 * The drawing test covers the checks made before any draw call, so it needs no buffers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/SceneMesh.h"
#include "framework/graphics/SceneMeshPart.h"
#include "framework/graphics/ShaderEffect.h"
#include "tests/support/TestDevice.h"

using namespace fw;

namespace {

using Parts = std::vector<std::shared_ptr<SceneMeshPart>>;

class SceneMeshParts : public ::testing::Test {
protected:
    // Gives the raw pointers in list order, so a comparison checks identity, order and duplicates
    // in one step.
    std::vector<const ShaderEffect*> Effects(const SceneMesh& mesh) const {
        std::vector<const ShaderEffect*> effects;
        for (const auto& effect : mesh.GetEffects()) {
            effects.push_back(effect.get());
        }
        return effects;
    }

    // The device must be declared before the effects, because members are initialised in this
    // order and the effects are built from it.
    std::shared_ptr<RenderDevice> device_ = testsupport::MakeTestDevice();
    std::shared_ptr<ShaderEffect> a_ = std::make_shared<ShaderEffect>(device_);
    std::shared_ptr<ShaderEffect> b_ = std::make_shared<ShaderEffect>(device_);
    std::shared_ptr<ShaderEffect> c_ = std::make_shared<ShaderEffect>(device_);
    Parts parts_{std::make_shared<SceneMeshPart>(), std::make_shared<SceneMeshPart>()};
};

TEST_F(SceneMeshParts, TheMeshHoldsEachEffectItsPartsUseOnceInOrderOfArrival) {
    SceneMesh mesh(device_, parts_);
    // Building the mesh sets the back pointer in its parts; without that link the effect changes
    // below could not reach the mesh.
    EXPECT_EQ(parts_[0]->GetParentMesh(), &mesh);
    EXPECT_EQ(mesh.GetEffects().Count(), 0);

    parts_[0]->ReplaceEffect(a_);
    parts_[1]->ReplaceEffect(a_);
    EXPECT_EQ(Effects(mesh), (std::vector<const ShaderEffect*>{a_.get()}));
    // The other part still uses the first effect, so it stays.
    parts_[0]->ReplaceEffect(b_);
    EXPECT_EQ(Effects(mesh), (std::vector<const ShaderEffect*>{a_.get(), b_.get()}));
    // Now no part uses it.
    parts_[1]->ReplaceEffect(c_);
    EXPECT_EQ(Effects(mesh), (std::vector<const ShaderEffect*>{b_.get(), c_.get()}));
    // The same effect again changes nothing.
    parts_[1]->ReplaceEffect(c_);
    EXPECT_EQ(Effects(mesh), (std::vector<const ShaderEffect*>{b_.get(), c_.get()}));
    // No effect removes the old one and adds nothing.
    parts_[0]->ReplaceEffect(nullptr);
    EXPECT_EQ(parts_[0]->GetEffect(), nullptr);
    EXPECT_EQ(Effects(mesh), (std::vector<const ShaderEffect*>{c_.get()}));
}

TEST_F(SceneMeshParts, EffectsGivenBeforeTheMeshIsMadeAreCollected) {
    parts_[0]->ReplaceEffect(a_);
    parts_[1]->ReplaceEffect(a_);
    EXPECT_EQ(parts_[0]->GetEffect(), a_);
    // The constructor has to gather the effects already set on its parts, because those parts had
    // no mesh to tell when they got them. The shared effect is again listed once.
    SceneMesh mesh(device_, parts_);
    EXPECT_EQ(Effects(mesh), (std::vector<const ShaderEffect*>{a_.get()}));
    EXPECT_THROW(SceneMesh(device_, Parts{parts_[0], nullptr}), ArgumentNullError);
    EXPECT_THROW(mesh.GetEffects().Add(nullptr), ArgumentNullError);
}

TEST_F(SceneMeshParts, PartsAreLinkedOnlyToALiveMesh) {
    auto mesh = std::make_unique<SceneMesh>(device_, Parts{parts_[0]});
    // Giving the mesh new parts unlinks the old ones as well as linking the new ones.
    mesh->SetParts(SceneMeshPartCollection(Parts{parts_[1]}));
    EXPECT_EQ(parts_[0]->GetParentMesh(), nullptr);
    EXPECT_EQ(parts_[1]->GetParentMesh(), mesh.get());
    // Destroying the mesh clears the pointer in its part, which would otherwise dangle and be
    // followed by the next effect change.
    mesh.reset();
    EXPECT_EQ(parts_[1]->GetParentMesh(), nullptr);
    // A part without a mesh just keeps its effect.
    parts_[1]->ReplaceEffect(a_);
    EXPECT_EQ(parts_[1]->GetEffect(), a_);
}

TEST_F(SceneMeshParts, DrawChecksThePartsItWillDrawBeforeAnyDeviceWork) {
    SceneMesh mesh(device_, parts_);
    // Parts of no triangles are passed over entirely: no effect or buffers needed.
    parts_[0]->SetTriangleCount(0);
    // A negative count is treated like zero.
    parts_[1]->SetTriangleCount(-3);
    mesh.Draw();
    // The draw returned without setting an index buffer on the device.
    EXPECT_EQ(device_->GetIndexBuffer(), nullptr);

    parts_[1]->SetTriangleCount(1);
    EXPECT_THROW(mesh.Draw(), InvalidOperationError);  // no effect
    parts_[1]->ReplaceEffect(a_);
    EXPECT_THROW(mesh.Draw(), InvalidOperationError);  // an effect without a technique
    // A mesh without a device refuses to draw even when it has no parts.
    EXPECT_THROW(SceneMesh(nullptr, Parts{}).Draw(), InvalidOperationError);
    EXPECT_EQ(device_->Counters().Draws, 0);
}

TEST_F(SceneMeshParts, SparePropertiesAreKeptAndStartAtZero) {
    SceneMeshPart& part = *parts_[0];
    EXPECT_EQ(part.GetSpareA() + part.GetSpareB() + part.GetSpareC(), 0);
    // Three different values make a setter that writes to the wrong field show up.
    part.SetSpareA(1);
    part.SetSpareB(-2);
    part.SetSpareC(3);
    EXPECT_EQ(part.GetSpareA(), 1);
    EXPECT_EQ(part.GetSpareB(), -2);
    EXPECT_EQ(part.GetSpareC(), 3);
}

}  // namespace
