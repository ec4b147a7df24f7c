#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/graphics/EffectParam.h"
#include "framework/graphics/EffectParamCollection.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/ShaderEffect.h"
#include "framework/graphics/StockEffectLitSettings.h"
#include "framework/math/Matrix4.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/PosNormalUvVertex.h"
#include "tests/support/TestDevice.h"

namespace testsupport {

// Where the effect's selected technique stands in its technique list.
inline std::int32_t TechniqueIndex(const fw::ShaderEffect& effect) {
    return effect.GetTechniques().IndexOf(effect.GetSelectedTechnique().get());
}

// The effect's parameter of that name; a failed expectation when it has none.
inline std::shared_ptr<fw::EffectParam> Param(const fw::ShaderEffect& effect, const char* name) {
    std::shared_ptr<fw::EffectParam> found = effect.GetParameters()->FindByName(name);
    EXPECT_TRUE(found) << name;
    return found;
}

inline fw::Vec4f Param4(const fw::ShaderEffect& effect, const char* name) {
    return effect.GetParameters()->FindByName(name)->GetVec4();
}

inline void ExpectVec4(const fw::Vec4f& v, float x, float y, float z, float w, const std::string& label = "") {
    EXPECT_EQ(v.X, x) << label;
    EXPECT_EQ(v.Y, y) << label;
    EXPECT_EQ(v.Z, z) << label;
    EXPECT_EQ(v.W, w) << label;
}

// A unit cube around the origin as a triangle list, each face with its own normal and every
// vertex on texture coordinate (0.5, 0.5).
inline std::vector<fw::PosNormalUvVertex> UnitCube() {
    using fw::Vec3f;
    std::vector<fw::PosNormalUvVertex> vertices;
    const Vec3f normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3f& n : normals) {
        // Two axes across the face.
        const Vec3f u = n.X != 0.0f ? Vec3f(0, 1, 0) : Vec3f(1, 0, 0);
        const Vec3f v = n.Z != 0.0f ? Vec3f(0, 1, 0) : Vec3f(0, 0, 1);
        const auto corner = [&](float a, float b) {
            const Vec3f p(0.5f * n.X + a * u.X + b * v.X, 0.5f * n.Y + a * u.Y + b * v.Y,
                          0.5f * n.Z + a * u.Z + b * v.Z);
            return fw::PosNormalUvVertex(p, n, fw::Vec2f(0.5f, 0.5f));
        };
        const fw::PosNormalUvVertex c00 = corner(-0.5f, -0.5f), c10 = corner(0.5f, -0.5f),
                                    c01 = corner(-0.5f, 0.5f), c11 = corner(0.5f, 0.5f);
        vertices.insert(vertices.end(), {c00, c10, c01, c10, c11, c01});
    }
    return vertices;
}

// One row of a setter table: what a setter marks among the dirty bits of a freshly applied effect.
template <typename Effect>
struct SetterCase {
    const char* name;
    std::function<void(Effect&)> set;
    std::int32_t bits;
};

// The rows every built-in effect's setter table starts with: the three matrices, the material
// colour and switching fog off. World and view mark more on the lit effects (their lighting
// matrices), which also have emissive and ambient colours.
template <typename Effect>
std::vector<SetterCase<Effect>> SharedSetterCases(std::int32_t worldBits, std::int32_t viewBits) {
    using fw::Matrix4;
    using fw::Vec3f;
    std::vector<SetterCase<Effect>> cases = {
        {"world", [](Effect& e) { e.SetWorld(Matrix4::ScaleUniform(2.0f)); }, worldBits},
        {"view", [](Effect& e) { e.SetView(Matrix4::ScaleUniform(2.0f)); }, viewBits},
        {"projection", [](Effect& e) { e.SetProjection(Matrix4::ScaleUniform(2.0f)); }, 0x01},
        {"diffuse", [](Effect& e) { e.SetDiffuse(Vec3f(0.5f, 0.5f, 0.5f)); }, 0x08},
    };
    if constexpr (std::is_base_of_v<fw::StockEffectLitSettings, Effect>) {
        cases.push_back({"emissive", [](Effect& e) { e.SetEmissive(Vec3f(0.5f, 0.5f, 0.5f)); }, 0x08});
        cases.push_back({"ambient", [](Effect& e) { e.SetAmbient(Vec3f(0.5f, 0.5f, 0.5f)); }, 0x08});
    }
    cases.push_back({"alpha", [](Effect& e) { e.SetAlpha(0.5f); }, 0x08});
    cases.push_back({"fog off", [](Effect& e) { e.SetUseFog(false); }, 0xA0});
    return cases;
}

// Runs a setter table: each row on a fresh effect, prepared and applied once so that nothing of
// ownBits is dirty, must mark exactly its bits. With reapplyClears, the next application must
// leave nothing of ownBits dirty again.
template <typename Effect>
void ExpectSettersMark(const std::shared_ptr<fw::RenderDevice>& device, const std::vector<SetterCase<Effect>>& cases,
                       std::int32_t ownBits, const std::function<void(Effect&)>& prepare, bool reapplyClears) {
    for (const SetterCase<Effect>& c : cases) {
        Effect effect(device);
        prepare(effect);
        effect.PreApply();
        ASSERT_EQ(effect.GetDirtyBits() & ownBits, 0) << c.name;
        c.set(effect);
        EXPECT_EQ(effect.GetDirtyBits() & ownBits, c.bits) << c.name;
        if (reapplyClears) {
            effect.PreApply();
            EXPECT_EQ(effect.GetDirtyBits() & ownBits, 0) << c.name;
        }
    }
}

// A built-in effect's state checks need a device but no drawing.
class StockEffectStateTest : public ::testing::Test {
protected:
    std::shared_ptr<fw::RenderDevice> device_ = MakeTestDevice();
};

}  // namespace testsupport
