// The device's state setters and the ordered pass that sends pending state to GL before a draw or clear.
#include <algorithm>
#include <mutex>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/IndexBufferObject.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/TextureSlotSet.h"
#include "framework/resources/VertexAttributeInfo.h"
#include "framework/resources/VertexLayout.h"

namespace fw {
namespace {

// The last position fix-up sent. Like the attribute arrays it is the context's state: one record per
// process.
struct PositionFixupRecord {
    // Guards the values, which UseLinkedProgram writes and PositionFixup copies out, so a reader
    // cannot see half of an update.
    std::mutex lock;
    std::array<float, 4> values{};
};

PositionFixupRecord& LastPositionFixup() {
    static PositionFixupRecord record;
    return record;
}

// Flips a top-left-origin y into GL's bottom-left origin, wrapping like the 32-bit GL integer would.
std::int32_t FlipY(std::int32_t surfaceHeight, std::int32_t y, std::int32_t height) noexcept {
    // With a surface 720 high, a box at y 100 and 200 high gives 720 - (100 + 200) = 420. The sum
    // is done unsigned because signed overflow would be undefined.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(surfaceHeight) -
                                     (static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(height)));
}

float Channel(std::uint8_t value) noexcept { return static_cast<float>(value) / 255.0f; }

}  // namespace

// Keeps two pointers: the caller's object, for comparing later calls, and the one really applied,
// which Substitute may have swapped for the device's own copy. There is no dirty flag here, as
// ApplyPendingState visits the blend state on each pass.
void RenderDevice::SetBlendState(const std::shared_ptr<BlendSettings>& state) {
    if (!state) {
        throw ArgumentNullError("blend state");
    }
    if (state == blendState_) {
        return;
    }
    const std::shared_ptr<BlendSettings>& applied = blendPresetCopies_->Substitute(state);
    // Every refusal comes before anything is stored, so a refused state leaves the device as it was.
    if (applied->GetPerTargetBlend() && !capabilities_.PerTargetBlend) {
        throw NotSupportedError("per-target blending is not supported by this device");
    }
    // shared_from_this needs a device already owned by a shared_ptr, so this setter cannot be used
    // from the constructor.
    applied->AttachDevice(shared_from_this());
    blendState_ = state;
    actualBlendState_ = applied;
    // Choosing a new state resets the blend factor, so a separately set factor has to be given
    // after the state.
    blendFactor_ = applied->GetConstantColor();
}

void RenderDevice::SetDepthStencilState(const std::shared_ptr<DepthStencilSettings>& state) {
    if (!state) {
        throw ArgumentNullError("depth-stencil state");
    }
    if (state == depthStencilState_) {
        return;
    }
    // The early return above compares the caller's object and not this substitute; otherwise
    // setting the same preset twice would look like a change.
    const std::shared_ptr<DepthStencilSettings>& applied = depthStencilPresetCopies_->Substitute(state);
    applied->AttachDevice(shared_from_this());
    depthStencilState_ = state;
    actualDepthStencilState_ = applied;
    depthStencilDirty_ = true;
}

void RenderDevice::SetRasterizerState(const std::shared_ptr<RasterizerSettings>& state) {
    if (!state) {
        throw ArgumentNullError("rasterizer state");
    }
    if (state == rasterizerState_) {
        return;
    }
    // Turning depth clipping off requires depth clamping. The test comes before anything is
    // stored, so a refused state leaves the old one in force.
    if (!state->GetDepthClip() && !capabilities_.DepthClamp) {
        throw InvalidOperationError("depth clamping is not supported by this device");
    }
    const std::shared_ptr<RasterizerSettings>& applied = rasterizerPresetCopies_->Substitute(state);
    applied->AttachDevice(shared_from_this());
    rasterizerState_ = state;
    actualRasterizerState_ = applied;
    rasterizerDirty_ = true;
}

// Unlike the other setters here, this reaches GL at once and is not held back for
// ApplyPendingState.
void RenderDevice::SetViewport(const ViewportValue& viewport) {
    viewport_ = viewport;
    ApplyViewport(viewport_);
}

// Only records the box. The y flip waits for ApplyPendingState, since it depends on whether a
// render target is bound at that time.
void RenderDevice::SetScissor(const IntRect& scissor) noexcept {
    if (scissor == scissor_) {
        return;
    }
    scissor_ = scissor;
    scissorDirty_ = true;
}

// A new shader empties its stage's constant buffers, so SetConstantBuffer must be called after
// this. Setting the same shader again returns early and keeps them.
void RenderDevice::SetVertexShader(std::shared_ptr<GpuShader> shader) {
    if (shader == vertexShader_) {
        return;
    }
    vertexShader_ = std::move(shader);
    vertexConstantBuffers_.Clear();
    vertexShaderDirty_ = true;
}

// Follows the vertex stage's rule: a different shader drops the pixel constant buffers, so bind
// them afterwards.
void RenderDevice::SetPixelShader(std::shared_ptr<GpuShader> shader) {
    if (shader == pixelShader_) {
        return;
    }
    pixelShader_ = std::move(shader);
    pixelConstantBuffers_.Clear();
    pixelShaderDirty_ = true;
}

void RenderDevice::SetConstantBuffer(std::int32_t stage, std::int32_t slot, std::shared_ptr<UniformBlock> buffer) {
    GetConstantBuffers(stage).Set(slot, std::move(buffer));
}

// With both shaders set the key comes from the pair. With one, its hash is cast to 32 unsigned
// bits, which leaves the upper half of the key zero instead of filled by a sign.
std::uint64_t RenderDevice::GetShaderStateKey() const {
    if (vertexShader_ && pixelShader_) {
        return LinkedProgramTable::PairKey(*vertexShader_, *pixelShader_);
    }
    if (vertexShader_) {
        return static_cast<std::uint32_t>(vertexShader_->GetHashKey());
    }
    if (pixelShader_) {
        return static_cast<std::uint32_t>(pixelShader_->GetHashKey());
    }
    throw InvalidOperationError("no shader is set");
}

// Sends state in a fixed order: blend, depth-stencil, rasterizer and scissor first, which is all a
// clear needs, then index buffer, program, constants, textures and samplers for a draw. Flags are
// lowered only after their calls, so a part that throws stays pending.
void RenderDevice::ApplyPendingState(bool applyShaders) {
    EnsureMainThread();
    // Checked before any GL call, so a refused pass leaves GL and the pending flags untouched.
    if (applyShaders && !vertexShader_) {
        throw InvalidOperationError("a vertex shader must be set before drawing");
    }
    if (applyShaders && !pixelShader_) {
        throw InvalidOperationError("a pixel shader must be set before drawing");
    }

    actualBlendState_->ApplyToGl(*this, false);
    // The factor can differ from the blend state's own colour, so it is compared and sent
    // separately, after the state has been applied.
    if (blendFactor_ != lastAppliedBlend_->GetConstantColor()) {
        GlEntryPoints::glBlendColor(Channel(blendFactor_.R()), Channel(blendFactor_.G()), Channel(blendFactor_.B()),
                                    Channel(blendFactor_.A()));
        lastAppliedBlend_->SetConstantColor(blendFactor_);
    }
    if (depthStencilDirty_) {
        actualDepthStencilState_->ApplyToGl(*this, false);
        depthStencilDirty_ = false;
    }
    if (rasterizerDirty_) {
        actualRasterizerState_->ApplyToGl(*this, false);
        rasterizerDirty_ = false;
    }
    if (scissorDirty_) {
        // Render targets keep the top-left y as it is, because UseLinkedProgram turns the picture
        // over in the shader; the back buffer needs the flip.
        const std::int32_t y =
            targets_.Count() > 0 ? scissor_.Y : FlipY(settings_->GetHeight(), scissor_.Y, scissor_.Height);
        GlEntryPoints::glScissor(scissor_.X, y, scissor_.Width, scissor_.Height);
        scissorDirty_ = false;
    }
    // A clear stops here, so dirty flags for shaders and the index buffer survive for the next
    // draw.
    if (!applyShaders) {
        return;
    }
    if (indexBufferDirty_) {
        // With no index buffer the GL binding is left as it is and only the flag is lowered.
        if (indexBuffer_) {
            GlEntryPoints::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_->GetGlBufferName());
        }
        indexBufferDirty_ = false;
    }
    // One changed stage is enough to need another program, since a linked program joins both. A
    // viewport change also leads here, through the vertex flag.
    if (vertexShaderDirty_ || pixelShaderDirty_) {
        UseLinkedProgram();
        if (vertexShaderDirty_) {
            ++counters_.VertexShaderSwitches;
        }
        if (pixelShaderDirty_) {
            ++counters_.PixelShaderSwitches;
        }
        vertexShaderDirty_ = pixelShaderDirty_ = false;
    }
    // Has to follow the program switch: the constants are uploaded for lastProgram_, which would
    // otherwise still be the previous one.
    if (lastProgram_) {
        vertexConstantBuffers_.UploadAll(*lastProgram_);
        pixelConstantBuffers_.UploadAll(*lastProgram_);
    }
    textures_->Apply(*this);
    samplers_->ApplyToGl(*this);
}

// The targets must already be recorded or cleared when this runs, because their count decides
// whether y is flipped.
void RenderDevice::ApplyViewport(const ViewportValue& v) {
    const std::int32_t y = targets_.Count() > 0 ? v.GetY() : FlipY(settings_->GetHeight(), v.GetY(), v.GetHeight());
    GlEntryPoints::glViewport(v.GetX(), y, v.GetWidth(), v.GetHeight());
    GlEntryPoints::SetDepthRange(v.GetMinDepth(), v.GetMaxDepth());
    // The position fix-up depends on the viewport size: the next draw sends it again.
    vertexShaderDirty_ = true;
}

// Makes the program for the current shader pair current and sends it the position fix-up. Both
// shaders must be set, which ApplyPendingState checks before it calls this.
void RenderDevice::UseLinkedProgram() {
    // The table's count tells a fresh link from a lookup: if it grew, the program was linked
    // during this call.
    const std::size_t linkedBefore = programTable_->Count();
    const std::shared_ptr<LinkedProgram>& program = programTable_->GetProgram(vertexShader_.get(), pixelShader_.get());
    // A program linked just now is already current: linking makes it so to point its samplers.
    if (programTable_->Count() != linkedBefore) {
        lastProgram_ = program;
    } else if (program != lastProgram_) {
        GlEntryPoints::glUseProgram(program->GetProgram());
        lastProgram_ = program;
    }
    const std::int32_t location = program->FindUniform(PositionFixupUniform);
    // -1 marks a program without this uniform, which has no use for the fix-up; the shared record
    // then keeps its old values.
    if (location == -1) {
        return;
    }
    // The first two values are the x and y scale, the last two the x and y shift. This start value
    // changes nothing.
    std::array<float, 4> fixup{1.0f, 1.0f, 0.0f, 0.0f};
    if (pixelCentreOffset_) {
        // 63/64 of a pixel, so that texel centres land inside their pixels after the half-pixel shift.
        const auto width = static_cast<float>(viewport_.GetWidth());
        const auto height = static_cast<float>(viewport_.GetHeight());
        // For a viewport 800 by 600 the shifts are 0.984375 / 800 = 0.00123 and -0.984375 / 600 =
        // -0.00164. A zero size gives no shift instead of a division by zero.
        fixup[2] = width != 0.0f ? 0.984375f / width : 0.0f;
        fixup[3] = height != 0.0f ? -0.984375f / height : 0.0f;
    }
    // For a render target y is turned over, so scale 1 becomes -1 and the shift -0.00164 becomes
    // 0.00164. Both must change together, or the half-pixel shift would go the wrong way.
    if (targets_.Count() > 0) {
        fixup[1] = -fixup[1];
        fixup[3] = -fixup[3];
    }
    {
        PositionFixupRecord& record = LastPositionFixup();
        std::lock_guard lock(record.lock);
        record.values = fixup;
    }
    GlEntryPoints::glUniform4fv(location, 1, fixup.data());
}

void RenderDevice::SetAttributeArrays(std::span<const bool> flags) { clientArrays_.SetEnabled(flags); }

void RenderDevice::SetAttributeArrays(std::span<const std::uint8_t> flags) { clientArrays_.SetEnabled(flags); }

std::vector<std::int32_t> RenderDevice::EnabledAttributeArrays() { return ClientArrayAttributes::Instance().Enabled(); }

std::array<float, 4> RenderDevice::PositionFixup() {
    PositionFixupRecord& record = LastPositionFixup();
    std::lock_guard lock(record.lock);
    return record.values;
}

// Points the vertex attributes at base, skipping the pointer calls when GL already has them. It
// dereferences the vertex shader and lastProgram_, so ApplyPendingState(true) must have run
// before.
void RenderDevice::ApplyArrayAttributes(VertexLayout& layout, const void* base) {
    const VertexAttributeInfo& info = layout.BuildAttributeMap(*vertexShader_, *lastProgram_, maxVertexAttributes_);
    // The pointers may match while other arrays are switched on, so the enabled set is still
    // brought up to date.
    if (clientArrays_.PointersInPlace(info, layout.GetStride(), base)) {
        clientArrays_.SetEnabled(std::span<const std::uint8_t>(info.Enabled));
        return;
    }
    // Forgotten first: should a call fail half-way, GL holds a mix the record must not claim.
    clientArrays_.ForgetPointers();
    layout.ApplyAttributes(*this, *vertexShader_, *lastProgram_, base);
    // Recorded only once all pointer calls have returned, so a throw leaves the record empty and
    // the next draw sends everything.
    clientArrays_.RememberPointers(info, layout.GetStride(), base);
}

void RenderDevice::ForgetArrayAttributes() { ClientArrayAttributes::Instance().ForgetPointers(); }

// Goes through BindTargets, so it does nothing when the back buffer is already in use;
// ResetRenderTargets has no such check.
void RenderDevice::UnbindRenderTargets() { BindTargets({}); }

// Expects targets_ to be empty already, or the viewport below would be placed as for a render
// target. The caller's viewport and scissor are replaced by the full back buffer.
void RenderDevice::ApplyBackBuffer() {
    GlEntryPoints::glBindFramebuffer(GL_FRAMEBUFFER, DefaultFramebuffer);
    rasterizerDirty_ = true;
    textures_->MarkAllDirty();
    viewport_ = ViewportValue(0, 0, settings_->GetWidth(), settings_->GetHeight(), 0.0f, 1.0f);
    ApplyViewport(viewport_);
    SetScissor(viewport_.GetBounds());
}

}  // namespace fw
