/*
 * Turns the alpha-test settings into one shader vector and a technique choice. Setters mark what
 * changed, and PreApply, which ShaderPass runs before recording a pass, recomputes the marked
 * parts and clears the alpha-test bit. If that selects another technique, the pass hands over and
 * PreApply runs again.
 */
#include "framework/graphics/StockEffectA.h"

#include "framework/graphics/BuiltinEffectCode.h"
#include "framework/graphics/BuiltinEffectParamNames.h"
#include "framework/graphics/EffectParam.h"
#include "framework/graphics/StockEffectMath.h"
#include "framework/math/Vec4f.h"

namespace fw {
namespace {

using Bits = StockEffectMath;

// Half a step of the 0..255 scale: the test compares alphas that arrive as 8-bit values.
constexpr float HalfStep = 1.0f / 510.0f;

struct AlphaTestSetup {
    Vec4f Vector;
    bool EqualityTest;
};

// X is the bound, Y the tolerance of the two equality tests, and Z and W the outcomes, 1 to keep
// and -1 to discard. For "less" with reference 128 the bound is 127.5 / 255 = 0.5, so alpha 127
// (0.498) passes and 128 (0.502) does not.
AlphaTestSetup AlphaTestFor(std::int32_t compare, std::int32_t reference) {
    const float ref = static_cast<float>(reference) / 255.0f;
    switch (compare) {
        case 1:  // never
            return {Vec4f(0.0f, 0.0f, -1.0f, -1.0f), false};
        case 2:  // less
            return {Vec4f(ref - HalfStep, 0.0f, 1.0f, -1.0f), false};
        case 3:  // less or equal
            return {Vec4f(ref + HalfStep, 0.0f, 1.0f, -1.0f), false};
        case 4:  // equal
            return {Vec4f(ref, HalfStep, 1.0f, -1.0f), true};
        case 5:  // greater or equal
            return {Vec4f(ref - HalfStep, 0.0f, -1.0f, 1.0f), false};
        case 6:  // greater
            return {Vec4f(ref + HalfStep, 0.0f, -1.0f, 1.0f), false};
        case 7:  // not equal
            return {Vec4f(ref, HalfStep, -1.0f, 1.0f), true};
        default:  // always, and every code outside the set
            return {Vec4f(0.0f, 0.0f, 1.0f, 1.0f), false};
    }
}

}  // namespace

StockEffectA::StockEffectA(const std::shared_ptr<RenderDevice>& device)
    : ShaderEffect(device, BuiltinEffectCode::AlphaTest().GetBytes()), StockEffectSettings(*this, false, nullptr) {
    alphaTestParam_ = StockEffectMath::RequireParameter(*this, BuiltinEffectParamNames::AlphaTest);
}

// The parameter is looked up in the new effect, since the source's belongs to the source.
// equalityTest_ is not copied; PreApply derives it from the compare code.
StockEffectA::StockEffectA(const StockEffectA* source)
    : ShaderEffect(source), StockEffectSettings(*this, false, source) {
    alphaTestParam_ = StockEffectMath::RequireParameter(*this, BuiltinEffectParamNames::AlphaTest);
    useVertexColor_ = source->useVertexColor_;
    alphaCompare_ = source->alphaCompare_;
    alphaReference_ = source->alphaReference_;
}

std::shared_ptr<ShaderEffect> StockEffectA::Clone() const { return std::make_shared<StockEffectA>(this); }

void StockEffectA::SetUseVertexColor(bool value) noexcept { SwitchFlag(useVertexColor_, value); }

void StockEffectA::SetAlphaCompare(std::int32_t value) noexcept {
    alphaCompare_ = value;
    dirtyBits_ |= Bits::DirtyAlphaTest;
}

void StockEffectA::SetAlphaReference(std::int32_t value) noexcept {
    alphaReference_ = value;
    dirtyBits_ |= Bits::DirtyAlphaTest;
}

void StockEffectA::PreApply() {
    UpdateWorldViewProjAndFog();
    UpdateUnlitMaterialColor();
    if ((dirtyBits_ & Bits::DirtyAlphaTest) != 0) {
        const AlphaTestSetup setup = AlphaTestFor(alphaCompare_, alphaReference_);
        alphaTestParam_->AssignVec4(setup.Vector);
        dirtyBits_ &= ~Bits::DirtyAlphaTest;
        // Going from "less" to "greater" only changes the vector; going from "less" to "equal"
        // also needs another technique.
        if (setup.EqualityTest != equalityTest_) {
            equalityTest_ = setup.EqualityTest;
            dirtyBits_ |= Bits::DirtyTechnique;
        }
    }
    // Comes last because it reads the equalityTest_ set above. No fog adds 1, vertex colour 2 and
    // an equality test 4, so the defaults without fog give 1 and all three together give 7.
    ChooseTechnique(*this, (useFog_ ? 0 : 1) + (useVertexColor_ ? 2 : 0) + (equalityTest_ ? 4 : 0));
}

}  // namespace fw
