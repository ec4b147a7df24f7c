/*
 * Holds the rasterizer values, publishes three shared presets and sends the values to GL. Setters
 * go through the base class's mutability guard, while preset building and copying write the fields
 * directly. ApplyToGl compares most groups with the device's last-applied copy, sends those that
 * differ and then records them there through the ordinary setters, so that copy must stay free:
 * neither preset nor bound. Each record follows its GL calls, so a throw in between leaves the old
 * record and the next apply tries again.
 */
#include "framework/resources/RasterizerSettings.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/gl/GfxCapabilities.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/RenderStateContext.h"

namespace fw {
namespace {

// Depth clamping comes from an extension on GL ES; the core header does not name it.
constexpr GLenum kDepthClamp = 0x864F;

// Rounds to the nearest float like the hardware conversion, with results beyond the float range
// spelled out: a large bias times the 24-bit scale can leave it, and that conversion is undefined.
float NarrowToFloat(double value) noexcept {
    // The largest float is 2^128 - 2^104, so the halfway point below is 2^128 - 2^103. A bias of
    // 1e38 times 8388608 is about 8.4e44, beyond that point, and becomes infinity.
    constexpr double kLargest = static_cast<double>(std::numeric_limits<float>::max());
    // Halfway between the largest float and 2^128; from there on the nearest float is infinity.
    const double overflowFrom = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    const double magnitude = std::fabs(value);
    // NaN takes the plain cast, which is defined for it; every comparison with NaN is false, so it
    // could not be sorted by magnitude.
    if (std::isnan(value) || magnitude <= kLargest) {
        return static_cast<float>(value);
    }
    const float result = magnitude >= overflowFrom ? std::numeric_limits<float>::infinity()
                                                   : std::numeric_limits<float>::max();
    return value < 0.0 ? -result : result;
}

void SetCapability(GLenum capability, bool enabled) {
    if (enabled) {
        GlEntryPoints::glEnable(capability);
    } else {
        GlEntryPoints::glDisable(capability);
    }
}

}  // namespace

struct RasterizerSettings::PresetTable {
    std::array<std::shared_ptr<RasterizerSettings>, 3> presets;
};

// The setters' guard passes here because a new object is neither a preset nor bound.
RasterizerSettings::RasterizerSettings() {
    SetFaceCulling(2);
    SetPolygonFill(0);
    SetDepthOffset(0.0f);
    SetMultisampling(true);
    SetScissorTest(false);
    SetSlopeOffset(0.0f);
    SetDepthClip(true);
}

const RasterizerSettings::PresetTable& RasterizerSettings::InitPresets() {
    // Built once on first use; initialization of a local static is thread-safe and is retried on
    // the next call if it throws. The accessors below index by position, so the order of the rows
    // matters.
    static const PresetTable table{{
        MakePreset("Rasterizer.CullCw", 1),
        MakePreset("Rasterizer.CullCcw", 2),
        MakePreset("Rasterizer.NoCull", 0),
    }};
    return table;
}

std::shared_ptr<RasterizerSettings> RasterizerSettings::MakePreset(std::string name, std::int32_t cullMode) {
    auto preset = std::make_shared<RasterizerSettings>();
    preset->SetName(std::move(name));
    preset->cullMode_ = cullMode;
    // Marked last, because from here on the guarded setters throw.
    preset->MarkPreset();
    return preset;
}

const std::shared_ptr<RasterizerSettings>& RasterizerSettings::PresetCullCw() { return InitPresets().presets[0]; }
const std::shared_ptr<RasterizerSettings>& RasterizerSettings::PresetCullCcw() { return InitPresets().presets[1]; }
const std::shared_ptr<RasterizerSettings>& RasterizerSettings::PresetNoCull() { return InitPresets().presets[2]; }
// The span points into the static table, so it stays valid after the call.
std::span<const std::shared_ptr<RasterizerSettings>> RasterizerSettings::Presets() { return InitPresets().presets; }

// As in the other setters, the guard runs before the write, so a refused call changes nothing.
// Codes are stored unchecked; an unsupported fill code is noticed only in ApplyToGl.
void RasterizerSettings::SetFaceCulling(std::int32_t code) {
    CheckMutable();
    cullMode_ = code;
}
void RasterizerSettings::SetDepthOffset(float bias) {
    CheckMutable();
    depthBias_ = bias;
}
void RasterizerSettings::SetPolygonFill(std::int32_t code) {
    CheckMutable();
    fillMode_ = code;
}
void RasterizerSettings::SetMultisampling(bool enabled) {
    CheckMutable();
    multisampling_ = enabled;
}
void RasterizerSettings::SetScissorTest(bool enabled) {
    CheckMutable();
    scissorTest_ = enabled;
}
void RasterizerSettings::SetSlopeOffset(float bias) {
    CheckMutable();
    slopeBias_ = bias;
}
void RasterizerSettings::SetDepthClip(bool enabled) {
    CheckMutable();
    depthClip_ = enabled;
}

// The copy starts free even when the source is a preset or bound, which makes this the way to get
// an editable variant.
std::shared_ptr<RasterizerSettings> RasterizerSettings::Duplicate() const {
    auto copy = std::make_shared<RasterizerSettings>();
    copy->CopyFrom(*this);
    return copy;
}

// Does not carry over the preset or bound flags. A new field has to be added here too, or
// duplicates keep its constructor default.
void RasterizerSettings::CopyFrom(const RasterizerSettings& source) {
    SetName(source.GetName());
    cullMode_ = source.cullMode_;
    depthBias_ = source.depthBias_;
    fillMode_ = source.fillMode_;
    multisampling_ = source.multisampling_;
    scissorTest_ = source.scissorTest_;
    slopeBias_ = source.slopeBias_;
    depthClip_ = source.depthClip_;
}

double RasterizerSettings::DepthBiasScale(std::int32_t depthFormat) {
    switch (depthFormat) {
        case 0: return 0.0;
        case 1: return 32768.0;
        case 2:
        case 3: return 8388608.0;
        default: throw ArgumentOutOfRangeError("depth format " + std::to_string(depthFormat));
    }
}

void RasterizerSettings::ApplyToGl(RenderStateContext& device, bool force) {
    // Dithering is on by default in GL and has no field in the last-applied copy, so it is dealt
    // with only on a forced pass.
    if (force) {
        GlEntryPoints::glDisable(GL_DITHER);
    }
    ApplyCulling(device);
    if (fillMode_ != 0) {
        throw NotImplementedError("only solid fill is supported");
    }
    RasterizerSettings& last = device.GetLastAppliedRasterizer();
    if (force || scissorTest_ != last.scissorTest_) {
        SetCapability(GL_SCISSOR_TEST, scissorTest_);
        last.SetScissorTest(scissorTest_);
    }
    ApplyDepthBias(device, force);
    // Without the capability neither GL nor the record is touched.
    if (device.GetCapabilities().DepthClamp && (force || depthClip_ != last.depthClip_)) {
        // Clipping off means clamping on.
        SetCapability(kDepthClamp, !depthClip_);
        last.SetDepthClip(depthClip_);
    }
}

void RasterizerSettings::ApplyCulling(const RenderStateContext& device) const {
    if (cullMode_ == 0) {
        GlEntryPoints::glDisable(GL_CULL_FACE);
        return;
    }
    GlEntryPoints::glEnable(GL_CULL_FACE);
    GlEntryPoints::glCullFace(GL_BACK);
    // A render target is drawn upside down relative to the back buffer, which turns every winding.
    const bool targetBound = device.GetRenderTargetCount() >= 1;
    const bool dropClockwise = cullMode_ == 1;
    // Back faces are culled, so the front face is the winding to keep. Code 1 on the back buffer
    // gives true != false, hence GL_CCW, and clockwise faces go; with a target bound it gives
    // GL_CW.
    GlEntryPoints::glFrontFace(dropClockwise != targetBound ? GL_CCW : GL_CW);
}

void RasterizerSettings::ApplyDepthBias(RenderStateContext& device, bool force) {
    RasterizerSettings& last = device.GetLastAppliedRasterizer();
    if (!force && depthBias_ == last.depthBias_ && slopeBias_ == last.slopeBias_) {
        return;
    }
    // With no bias at all the depth format is not looked up, so an unknown format cannot throw
    // here.
    if (depthBias_ == 0.0f && slopeBias_ == 0.0f) {
        GlEntryPoints::glDisable(GL_POLYGON_OFFSET_FILL);
    } else {
        const double scale = DepthBiasScale(device.GetActiveDepthFormat());
        // The product is formed in double and narrowed once. A bias of 0.0001 on a 24-bit buffer
        // gives about 838.86 units, on a 16-bit one about 3.28.
        const float units = NarrowToFloat(static_cast<double>(depthBias_) * scale);
        GlEntryPoints::glEnable(GL_POLYGON_OFFSET_FILL);
        GlEntryPoints::glPolygonOffset(slopeBias_, units);
    }
    last.SetDepthOffset(depthBias_);
    last.SetSlopeOffset(slopeBias_);
}

}  // namespace fw
