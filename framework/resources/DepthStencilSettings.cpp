/*
 * Holds the depth and stencil settings of a draw and brings GL into line with them. ApplyToGl
 * compares this object with the device's last-applied copy, sends the steps that differ and
 * records them in that copy straight after. The copy therefore has to mirror GL: state changed by
 * other GL calls goes unnoticed until an apply with force set. Setters ask CheckMutable first,
 * while presets are filled in directly and then marked. Codes are stored as given and turned into
 * GL values only when sent.
 */
#include "framework/resources/DepthStencilSettings.h"

#include <utility>

#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlEnumConversions.h"
#include "framework/resources/RenderStateContext.h"

namespace fw {
namespace {

void SetCapability(GLenum capability, bool enabled) {
    if (enabled) {
        GlEntryPoints::glEnable(capability);
    } else {
        GlEntryPoints::glDisable(capability);
    }
}

// GL takes the masks as unsigned values of the same bits.
GLuint MaskBits(std::int32_t mask) noexcept { return static_cast<GLuint>(mask); }

}  // namespace

// The position in the array is the preset's identity: the accessors below index it by number, so
// the order must match the one in InitPresets.
struct DepthStencilSettings::PresetTable {
    std::array<std::shared_ptr<DepthStencilSettings>, 3> presets;
};

// Sets the same values as the field initialisers in the header, so a change of default has to be
// made in both places.
DepthStencilSettings::DepthStencilSettings() {
    SetDepthTest(true);
    SetDepthWrite(true);
    SetDepthCompare(3);
    SetStencilTest(false);
    SetFrontStencilCompare(0);
    SetFrontPassOp(0);
    SetFrontFailOp(0);
    SetFrontDepthFailOp(0);
    SetTwoSidedStencil(false);
    SetBackStencilCompare(0);
    SetBackFailOp(0);
    SetBackPassOp(0);
    SetBackDepthFailOp(0);
    // The low 31 bits are set and the top one clear. For an 8-bit stencil buffer that is still a
    // full mask, since only 0xFF of it counts.
    SetStencilReadMask(0x7FFFFFFF);
    SetStencilWriteMask(0x7FFFFFFF);
    SetStencilRef(0);
}

// The table is built on first use, and C++ guarantees that this happens once even when threads
// race. Every caller shares these same objects.
const DepthStencilSettings::PresetTable& DepthStencilSettings::InitPresets() {
    static const PresetTable table{{
        MakePreset("DepthStencil.ReadWrite", true, true),
        MakePreset("DepthStencil.ReadOnly", true, false),
        MakePreset("DepthStencil.Ignore", false, false),
    }};
    return table;
}

// Starts from the constructor's defaults, so the presets differ only in name, depth test and depth
// writes; the compare code stays 3 and the stencil test off.
std::shared_ptr<DepthStencilSettings> DepthStencilSettings::MakePreset(std::string name, bool depthTest,
                                                                       bool depthWrite) {
    auto preset = std::make_shared<DepthStencilSettings>();
    preset->SetName(std::move(name));
    preset->depthTest_ = depthTest;
    preset->depthWrite_ = depthWrite;
    // Marked last, so that the name and values are set while the object is still an ordinary one.
    preset->MarkPreset();
    return preset;
}

const std::shared_ptr<DepthStencilSettings>& DepthStencilSettings::PresetReadWrite() {
    return InitPresets().presets[0];
}
const std::shared_ptr<DepthStencilSettings>& DepthStencilSettings::PresetReadOnly() {
    return InitPresets().presets[1];
}
const std::shared_ptr<DepthStencilSettings>& DepthStencilSettings::PresetIgnore() { return InitPresets().presets[2]; }
// The span looks into the static table, so it stays valid after the call and owns nothing.
std::span<const std::shared_ptr<DepthStencilSettings>> DepthStencilSettings::Presets() {
    return InitPresets().presets;
}

// As in the setters below, CheckMutable comes before the write, so if it throws the old value
// stands. ApplyToGl records through these setters too, so the device's last-applied copy must be
// an object that CheckMutable lets through.
void DepthStencilSettings::SetDepthTest(bool enabled) {
    CheckMutable();
    depthTest_ = enabled;
}
void DepthStencilSettings::SetDepthWrite(bool enabled) {
    CheckMutable();
    depthWrite_ = enabled;
}
// The code is not checked here; an unknown one is stored as it is and resolved when it is sent.
void DepthStencilSettings::SetDepthCompare(std::int32_t code) {
    CheckMutable();
    depthCompare_ = code;
}
void DepthStencilSettings::SetStencilTest(bool enabled) {
    CheckMutable();
    stencilTest_ = enabled;
}
// Stored unclamped; GL itself limits the reference to the range of the stencil buffer.
void DepthStencilSettings::SetStencilRef(std::int32_t value) {
    CheckMutable();
    stencilRef_ = value;
}
void DepthStencilSettings::SetStencilReadMask(std::int32_t mask) {
    CheckMutable();
    stencilReadMask_ = mask;
}
void DepthStencilSettings::SetStencilWriteMask(std::int32_t mask) {
    CheckMutable();
    stencilWriteMask_ = mask;
}
// When this is off, the front values serve both faces and the back values are kept but not sent.
void DepthStencilSettings::SetTwoSidedStencil(bool enabled) {
    CheckMutable();
    twoSidedStencil_ = enabled;
}
void DepthStencilSettings::SetFrontStencilCompare(std::int32_t code) {
    CheckMutable();
    frontCompare_ = code;
}
// The three operations cover the three outcomes: this one when the stencil test fails, the
// depth-fail one when stencil passes but depth fails, the pass one when both pass.
void DepthStencilSettings::SetFrontFailOp(std::int32_t code) {
    CheckMutable();
    frontFailOp_ = code;
}
void DepthStencilSettings::SetFrontDepthFailOp(std::int32_t code) {
    CheckMutable();
    frontDepthFailOp_ = code;
}
void DepthStencilSettings::SetFrontPassOp(std::int32_t code) {
    CheckMutable();
    frontPassOp_ = code;
}
void DepthStencilSettings::SetBackStencilCompare(std::int32_t code) {
    CheckMutable();
    backCompare_ = code;
}
void DepthStencilSettings::SetBackFailOp(std::int32_t code) {
    CheckMutable();
    backFailOp_ = code;
}
void DepthStencilSettings::SetBackDepthFailOp(std::int32_t code) {
    CheckMutable();
    backDepthFailOp_ = code;
}
void DepthStencilSettings::SetBackPassOp(std::int32_t code) {
    CheckMutable();
    backPassOp_ = code;
}

// The copy starts as a new object and CopyFrom does not carry over the preset mark, so the copy of
// a preset can be changed.
std::shared_ptr<DepthStencilSettings> DepthStencilSettings::Duplicate() const {
    auto copy = std::make_shared<DepthStencilSettings>();
    copy->CopyFrom(*this);
    return copy;
}

// Each field is copied by hand, in the header's order of declaration. A field added to the class
// but not here would silently keep its default in duplicates.
void DepthStencilSettings::CopyFrom(const DepthStencilSettings& source) {
    SetName(source.GetName());
    depthTest_ = source.depthTest_;
    depthWrite_ = source.depthWrite_;
    backDepthFailOp_ = source.backDepthFailOp_;
    backFailOp_ = source.backFailOp_;
    backCompare_ = source.backCompare_;
    backPassOp_ = source.backPassOp_;
    depthCompare_ = source.depthCompare_;
    stencilRef_ = source.stencilRef_;
    frontDepthFailOp_ = source.frontDepthFailOp_;
    stencilTest_ = source.stencilTest_;
    frontFailOp_ = source.frontFailOp_;
    frontCompare_ = source.frontCompare_;
    stencilReadMask_ = source.stencilReadMask_;
    frontPassOp_ = source.frontPassOp_;
    stencilWriteMask_ = source.stencilWriteMask_;
    twoSidedStencil_ = source.twoSidedStencil_;
}

std::uint32_t DepthStencilSettings::ToGlCompare(std::int32_t code) noexcept {
    return GlEnumConversions::ToGlCompare(code);
}

std::uint32_t DepthStencilSettings::ToGlStencilOp(std::int32_t code) noexcept {
    // The index is the stored code, so the order is fixed: 3 gives the wrapping GL_INCR_WRAP, 5
    // the clamping GL_INCR.
    static constexpr std::array<std::uint32_t, 8> kOperations{GL_KEEP,      GL_ZERO,      GL_REPLACE, GL_INCR_WRAP,
                                                              GL_DECR_WRAP, GL_INCR,      GL_DECR,    GL_INVERT};
    // Negative codes must be caught before the cast to size_t, which would turn -1 into a huge
    // index.
    if (code < 0 || code >= static_cast<std::int32_t>(kOperations.size())) {
        return GL_KEEP;
    }
    return kOperations[static_cast<std::size_t>(code)];
}

// Each step sends first and records second, and needs a current GL context. Stored codes are
// compared, not GL values, so going from operation 0 to an unknown 9 sends a call although both
// mean keep.
void DepthStencilSettings::ApplyToGl(RenderStateContext& device, bool force) {
    DepthStencilSettings& last = device.GetLastAppliedDepthStencil();
    if (force || depthTest_ != last.depthTest_) {
        SetCapability(GL_DEPTH_TEST, depthTest_);
        last.SetDepthTest(depthTest_);
    }
    if (force || depthCompare_ != last.depthCompare_) {
        GlEntryPoints::glDepthFunc(ToGlCompare(depthCompare_));
        last.SetDepthCompare(depthCompare_);
    }
    // GL writes no depth while the depth test is off, whatever this mask says, so depth writes
    // take effect only together with the test.
    if (force || depthWrite_ != last.depthWrite_) {
        GlEntryPoints::glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE);
        last.SetDepthWrite(depthWrite_);
    }
    // Only the switch depends on this flag. The stencil functions, operations and masks below are
    // brought up to date even while the test is off, so turning it on later needs no more than the
    // enable call.
    if (force || stencilTest_ != last.stencilTest_) {
        SetCapability(GL_STENCIL_TEST, stencilTest_);
        last.SetStencilTest(stencilTest_);
    }
    // A change between one- and two-sided stencil counts as a change of every stencil step: GL's
    // front and back state may differ after two-sided use, and one-sided state is one call for both.
    const bool sidesChanged = force || twoSidedStencil_ != last.twoSidedStencil_;
    if (twoSidedStencil_) {
        ApplyTwoSidedStencil(last, sidesChanged);
    } else {
        ApplyOneSidedStencil(last, sidesChanged);
    }
    // Neither helper records the mode, so it is done here for both branches. Without it, the next
    // apply would compare against an outdated mode and could skip needed calls.
    last.SetTwoSidedStencil(twoSidedStencil_);
    // glStencilMask sets front and back together, so a single write mask serves both faces even in
    // two-sided use.
    if (force || stencilWriteMask_ != last.stencilWriteMask_) {
        GlEntryPoints::glStencilMask(MaskBits(stencilWriteMask_));
        last.SetStencilWriteMask(stencilWriteMask_);
    }
}

// Sends up to four calls, a function and an operation call for each face, so a change to the back
// operations alone costs one call.
void DepthStencilSettings::ApplyTwoSidedStencil(DepthStencilSettings& last, bool sidesChanged) {
    // All four decisions are taken before anything is recorded: the reference and the read mask
    // belong to both the front and the back call, so recording them for the front must not hide
    // their change from the back.
    const bool frontFunction = sidesChanged || frontCompare_ != last.frontCompare_ ||
                               stencilRef_ != last.stencilRef_ || stencilReadMask_ != last.stencilReadMask_;
    const bool backFunction = sidesChanged || backCompare_ != last.backCompare_ ||
                              stencilRef_ != last.stencilRef_ || stencilReadMask_ != last.stencilReadMask_;
    const bool frontOperations = sidesChanged || frontFailOp_ != last.frontFailOp_ ||
                                 frontDepthFailOp_ != last.frontDepthFailOp_ || frontPassOp_ != last.frontPassOp_;
    const bool backOperations = sidesChanged || backFailOp_ != last.backFailOp_ ||
                                backDepthFailOp_ != last.backDepthFailOp_ || backPassOp_ != last.backPassOp_;
    if (frontFunction) {
        GlEntryPoints::glStencilFuncSeparate(GL_FRONT, ToGlCompare(frontCompare_), stencilRef_,
                                             MaskBits(stencilReadMask_));
        last.SetFrontStencilCompare(frontCompare_);
        last.SetStencilRef(stencilRef_);
        last.SetStencilReadMask(stencilReadMask_);
    }
    if (backFunction) {
        GlEntryPoints::glStencilFuncSeparate(GL_BACK, ToGlCompare(backCompare_), stencilRef_,
                                             MaskBits(stencilReadMask_));
        // When only the back compare code changed, the reference and read mask were already equal;
        // when the front call ran too, this repeats its record. Either way the copy ends up with
        // what GL holds.
        last.SetBackStencilCompare(backCompare_);
        last.SetStencilRef(stencilRef_);
        last.SetStencilReadMask(stencilReadMask_);
    }
    if (frontOperations) {
        // GL expects the order stencil fail, depth fail, pass. All three have the same type, so
        // the compiler would not notice a swap.
        GlEntryPoints::glStencilOpSeparate(GL_FRONT, ToGlStencilOp(frontFailOp_), ToGlStencilOp(frontDepthFailOp_),
                                           ToGlStencilOp(frontPassOp_));
        last.SetFrontFailOp(frontFailOp_);
        last.SetFrontDepthFailOp(frontDepthFailOp_);
        last.SetFrontPassOp(frontPassOp_);
    }
    if (backOperations) {
        GlEntryPoints::glStencilOpSeparate(GL_BACK, ToGlStencilOp(backFailOp_), ToGlStencilOp(backDepthFailOp_),
                                           ToGlStencilOp(backPassOp_));
        last.SetBackFailOp(backFailOp_);
        last.SetBackDepthFailOp(backDepthFailOp_);
        last.SetBackPassOp(backPassOp_);
    }
}

// The front values go to both faces, and the back fields of the copy are neither read nor updated.
// They may then disagree with GL: the copy can still say back compare 4 while GL's back face holds
// 2. That does no harm because a later switch to two-sided use arrives with sidesChanged set and
// resends everything.
void DepthStencilSettings::ApplyOneSidedStencil(DepthStencilSettings& last, bool sidesChanged) {
    if (sidesChanged || frontCompare_ != last.frontCompare_ || stencilRef_ != last.stencilRef_ ||
        stencilReadMask_ != last.stencilReadMask_) {
        GlEntryPoints::glStencilFunc(ToGlCompare(frontCompare_), stencilRef_, MaskBits(stencilReadMask_));
        last.SetFrontStencilCompare(frontCompare_);
        last.SetStencilRef(stencilRef_);
        last.SetStencilReadMask(stencilReadMask_);
    }
    // Kept apart from the function step so that a new reference, say 1 to 2, sends glStencilFunc
    // alone.
    if (sidesChanged || frontFailOp_ != last.frontFailOp_ || frontDepthFailOp_ != last.frontDepthFailOp_ ||
        frontPassOp_ != last.frontPassOp_) {
        GlEntryPoints::glStencilOp(ToGlStencilOp(frontFailOp_), ToGlStencilOp(frontDepthFailOp_),
                                   ToGlStencilOp(frontPassOp_));
        last.SetFrontFailOp(frontFailOp_);
        last.SetFrontDepthFailOp(frontDepthFailOp_);
        last.SetFrontPassOp(frontPassOp_);
    }
}

}  // namespace fw
