/*
 * Holds blend state for four render targets and sends it to OpenGL, skipping calls whose values
 * match what the device has on record as last applied. ApplyToGl first switches blending on or
 * off, then sends equations and factors either per target or once for all of them, and finally the
 * color write mask. Records are updated right after the GL call they describe, since a record that
 * drifts from GL would make a later apply skip a needed call. The shared presets are built once,
 * on first use.
 */
#include "framework/resources/BlendSettings.h"

#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlEnumConversions.h"
#include "framework/resources/RenderStateContext.h"

namespace fw {
namespace {

// Factor codes that leave the destination untouched: one for the source, zero for the destination.
constexpr std::int32_t kFactorOne = 0;
// The codes are not the numeric factors: 0 means one and 1 means zero, so swapping them inverts
// the test in ApplyToGl.
constexpr std::int32_t kFactorZero = 1;

// One GL call sets both equations, so a change in either has to resend the pair.
bool EquationsDiffer(const RenderTargetBlendSettings& a, const RenderTargetBlendSettings& b) {
    return a.GetColorEquation() != b.GetColorEquation() || a.GetAlphaEquation() != b.GetAlphaEquation();
}

bool FactorsDiffer(const RenderTargetBlendSettings& a, const RenderTargetBlendSettings& b) {
    return a.GetColorSourceFactor() != b.GetColorSourceFactor() || a.GetColorDestFactor() != b.GetColorDestFactor() ||
           a.GetAlphaSourceFactor() != b.GetAlphaSourceFactor() || a.GetAlphaDestFactor() != b.GetAlphaDestFactor();
}

// Must copy exactly the fields that EquationsDiffer compares; a field left out would look changed
// on each later apply.
void RecordEquations(const RenderTargetBlendSettings& from, RenderTargetBlendSettings& to) {
    to.SetColorEquation(from.GetColorEquation());
    to.SetAlphaEquation(from.GetAlphaEquation());
}

// Counterpart of FactorsDiffer, with the same need to cover all four of its fields.
void RecordFactors(const RenderTargetBlendSettings& from, RenderTargetBlendSettings& to) {
    to.SetColorSourceFactor(from.GetColorSourceFactor());
    to.SetColorDestFactor(from.GetColorDestFactor());
    to.SetAlphaSourceFactor(from.GetAlphaSourceFactor());
    to.SetAlphaDestFactor(from.GetAlphaDestFactor());
}

// Field order matches the parameter order of glBlendFuncSeparate: color source, color destination,
// alpha source, alpha destination.
struct GlFactors {
    GLenum colorSource;
    GLenum colorDest;
    GLenum alphaSource;
    GLenum alphaDest;
};

// Source and destination codes go through different conversions, so the two must not be exchanged.
GlFactors ConvertFactors(const RenderTargetBlendSettings& target) {
    GlFactors factors{};
    factors.colorSource = GlEnumConversions::ToGlSourceBlend(target.GetColorSourceFactor());
    factors.colorDest = GlEnumConversions::ToGlDestinationBlend(target.GetColorDestFactor());
    factors.alphaSource = GlEnumConversions::ToGlSourceBlend(target.GetAlphaSourceFactor());
    factors.alphaDest = GlEnumConversions::ToGlDestinationBlend(target.GetAlphaDestFactor());
    return factors;
}

}  // namespace

// The preset accessors read this array by fixed index, so the order in InitPresets is part of
// their contract.
struct BlendSettings::PresetTable {
    std::array<std::shared_ptr<BlendSettings>, 4> presets;
};

BlendSettings::BlendSettings() {
    // The rest of the code dereferences these slots without a null test, so each one is filled
    // here.
    for (auto& target : targets_) {
        target = std::make_unique<RenderTargetBlendSettings>(*this);
    }
}

const BlendSettings::PresetTable& BlendSettings::InitPresets() {
    // A function-local static is built on the first call, and concurrent first callers wait for
    // that one initialization. It also avoids depending on the initialization order of globals in
    // other sources.
    static const PresetTable table{{
        MakePreset("Blend.Add", 4, 0),
        MakePreset("Blend.Premultiplied", 0, 5),
        MakePreset("Blend.StraightAlpha", 4, 5),
        MakePreset("Blend.Replace", 0, 1),
    }};
    return table;
}

std::shared_ptr<BlendSettings> BlendSettings::MakePreset(std::string name, std::int32_t source,
                                                         std::int32_t destination) {
    auto preset = std::make_shared<BlendSettings>();
    preset->SetName(std::move(name));
    // Color and alpha get the same pair of codes. Blend.Replace passes 0 and 1, which are
    // kFactorOne and kFactorZero, so ApplyToGl turns blending off for it.
    preset->SetColorSourceFactor(source);
    preset->SetAlphaSourceFactor(source);
    preset->SetColorDestFactor(destination);
    preset->SetAlphaDestFactor(destination);
    // Comes after the setters because each of them runs CheckMutable before it writes.
    preset->MarkPreset();
    return preset;
}

// The reference stays valid until static objects are destroyed at exit. It is const, so callers
// cannot reseat the slot, but they all share the one settings object behind it.
const std::shared_ptr<BlendSettings>& BlendSettings::PresetAdd() { return InitPresets().presets[0]; }
const std::shared_ptr<BlendSettings>& BlendSettings::PresetPremultiplied() { return InitPresets().presets[1]; }
const std::shared_ptr<BlendSettings>& BlendSettings::PresetStraightAlpha() { return InitPresets().presets[2]; }
const std::shared_ptr<BlendSettings>& BlendSettings::PresetReplace() { return InitPresets().presets[3]; }
// The span views the static table itself, in the order add, premultiplied, straight alpha,
// replace.
std::span<const std::shared_ptr<BlendSettings>> BlendSettings::Presets() { return InitPresets().presets; }

std::size_t BlendSettings::CheckedTarget(std::int32_t index) {
    // Checked while the index is still signed; after the cast, -1 would be a huge unsigned value.
    if (index < 0 || index >= TargetCount) {
        throw IndexOutOfRangeError("render target index " + std::to_string(index) + " is outside 0..3");
    }
    return static_cast<std::size_t>(index);
}

RenderTargetBlendSettings& BlendSettings::GetTarget(std::int32_t index) { return *targets_[CheckedTarget(index)]; }

const RenderTargetBlendSettings& BlendSettings::GetTarget(std::int32_t index) const {
    return *targets_[CheckedTarget(index)];
}

// The factor and equation setters on this type write to target 0, the one ApplyShared uses for
// every buffer. The other targets are reached through GetTarget.
void BlendSettings::SetColorSourceFactor(std::int32_t code) {
    CheckMutable();
    targets_[0]->SetColorSourceFactor(code);
}

void BlendSettings::SetColorDestFactor(std::int32_t code) {
    CheckMutable();
    targets_[0]->SetColorDestFactor(code);
}

void BlendSettings::SetColorEquation(std::int32_t code) {
    CheckMutable();
    targets_[0]->SetColorEquation(code);
}

void BlendSettings::SetAlphaSourceFactor(std::int32_t code) {
    CheckMutable();
    targets_[0]->SetAlphaSourceFactor(code);
}

void BlendSettings::SetAlphaDestFactor(std::int32_t code) {
    CheckMutable();
    targets_[0]->SetAlphaDestFactor(code);
}

void BlendSettings::SetAlphaEquation(std::int32_t code) {
    CheckMutable();
    targets_[0]->SetAlphaEquation(code);
}

void BlendSettings::SetWriteMask(std::int32_t mask) {
    CheckMutable();
    targets_[0]->SetWriteMask(mask);
}

void BlendSettings::SetWriteMask1(std::int32_t mask) {
    CheckMutable();
    targets_[1]->SetWriteMask(mask);
}

void BlendSettings::SetWriteMask2(std::int32_t mask) {
    CheckMutable();
    targets_[2]->SetWriteMask(mask);
}

void BlendSettings::SetWriteMask3(std::int32_t mask) {
    CheckMutable();
    targets_[3]->SetWriteMask(mask);
}

void BlendSettings::SetConstantColor(PackedColor color) {
    CheckMutable();
    constantColor_ = color;
}

void BlendSettings::SetSampleMask(std::int32_t mask) {
    CheckMutable();
    sampleMask_ = mask;
}

void BlendSettings::SetPerTargetBlend(bool enabled) {
    CheckMutable();
    perTargetBlend_ = enabled;
}

// Neither this method nor CopyFrom calls MarkPreset, so duplicating a preset does not mark the
// copy.
std::shared_ptr<BlendSettings> BlendSettings::Duplicate() const {
    auto copy = std::make_shared<BlendSettings>();
    copy->CopyFrom(*this);
    return copy;
}

void BlendSettings::CopyFrom(const BlendSettings& source) {
    SetName(source.GetName());
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        // CloneFor receives this object, so the new target is made for the destination and not for
        // the source. The old target objects are replaced, so references obtained earlier from
        // GetTarget must not be used afterwards.
        targets_[i] = source.targets_[i]->CloneFor(*this);
    }
    constantColor_ = source.constantColor_;
    sampleMask_ = source.sampleMask_;
    perTargetBlend_ = source.perTargetBlend_;
}

void BlendSettings::ApplyToGl(RenderStateContext& device, bool force) {
    const RenderTargetBlendSettings& first = *targets_[0];
    // Source times one plus destination times zero is just the source, so blending can be off. All
    // four codes must match: the add preset has 4 and 0, so it keeps blending enabled.
    const bool enabled = !(first.GetColorSourceFactor() == kFactorOne && first.GetColorDestFactor() == kFactorZero &&
                           first.GetAlphaSourceFactor() == kFactorOne && first.GetAlphaDestFactor() == kFactorZero);
    // With force set, the call is made whatever the record says, which is needed when GL state may
    // have changed without the record following.
    if (force || enabled != device.GetLastBlendEnabled()) {
        if (enabled) {
            GlEntryPoints::glEnable(GL_BLEND);
        } else {
            GlEntryPoints::glDisable(GL_BLEND);
        }
        device.SetLastBlendEnabled(enabled);
    }

    // Runs even when blending is disabled, so equations and factors are already in place when it
    // is switched on again.
    if (perTargetBlend_) {
        ApplyPerTarget(device, force);
    } else {
        ApplyShared(device, force);
    }

    BlendSettings& last = device.GetLastAppliedBlend();
    const std::int32_t mask = first.GetWriteMask();
    if (force || mask != last.GetWriteMask()) {
        // Bits 1, 2, 4 and 8 enable red, green, blue and alpha. A mask of 5 gives (true, false,
        // true, false), so only red and blue are written.
        GlEntryPoints::glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
        last.SetWriteMask(mask);
    }
}

void BlendSettings::ApplyPerTarget(RenderStateContext& device, bool force) {
    BlendSettings& last = device.GetLastAppliedBlend();
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const RenderTargetBlendSettings& target = *targets_[i];
        // Each target is compared with its own record, so changing one target costs calls for that
        // buffer alone.
        RenderTargetBlendSettings& record = *last.targets_[i];
        const auto buffer = static_cast<GLuint>(i);
        // Equations and factors are checked separately because they are set by separate GL calls;
        // a change in one does not resend the other.
        if (force || EquationsDiffer(target, record)) {
            const GLenum color = GlEnumConversions::ToGlBlendEquation(target.GetColorEquation());
            const GLenum alpha = GlEnumConversions::ToGlBlendEquation(target.GetAlphaEquation());
            GlEntryPoints::glBlendEquationSeparatei(buffer, color, alpha);
            RecordEquations(target, record);
        }
        if (force || FactorsDiffer(target, record)) {
            const GlFactors factors = ConvertFactors(target);
            GlEntryPoints::glBlendFuncSeparatei(buffer, factors.colorSource, factors.colorDest, factors.alphaSource,
                                                factors.alphaDest);
            RecordFactors(target, record);
        }
    }
}

void BlendSettings::ApplyShared(RenderStateContext& device, bool force) {
    BlendSettings& last = device.GetLastAppliedBlend();
    const RenderTargetBlendSettings& first = *targets_[0];
    // GL blends every target alike here, so every target's record takes target 0's values.
    if (force || EquationsDiffer(first, *last.targets_[0])) {
        const GLenum color = GlEnumConversions::ToGlBlendEquation(first.GetColorEquation());
        const GLenum alpha = GlEnumConversions::ToGlBlendEquation(first.GetAlphaEquation());
        GlEntryPoints::glBlendEquationSeparate(color, alpha);
        // The call without a buffer index changes every draw buffer. If only record 0 were
        // updated, a later ApplyPerTarget would compare targets 1 to 3 with values GL no longer
        // holds.
        for (auto& record : last.targets_) {
            RecordEquations(first, *record);
        }
    }
    if (force || FactorsDiffer(first, *last.targets_[0])) {
        const GlFactors factors = ConvertFactors(first);
        GlEntryPoints::glBlendFuncSeparate(factors.colorSource, factors.colorDest, factors.alphaSource,
                                           factors.alphaDest);
        // Same rule as for the equations: after a shared call, all records hold target 0's
        // factors.
        for (auto& record : last.targets_) {
            RecordFactors(first, *record);
        }
    }
}

}  // namespace fw
