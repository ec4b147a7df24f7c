/*
 * Carries a graphics device through its life: two-phase construction against the current GL
 * context, resets, and disposal, with a few small queries in between. Create runs the phases in a
 * fixed order: the constructor checks and stores its arguments, Setup reads the GL limits and
 * builds what is sized by them, the capabilities are probed, and Initialize brings GL and the
 * device's records into the same state. Registry calls pass straight to registry_, which reset and
 * disposal later use to reach the live resources. After disposal disposed_ is set, and a further
 * DisposeCore does nothing.
 */
#include "framework/graphics/RenderDevice.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/base/MainThreadIdentity.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/gl/GlVersion.h"
#include "framework/gl/PlatformGlContext.h"
#include "framework/graphics/GfxDeviceErrors.h"
#include "framework/graphics/UniformBlock.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/GfxResourceBase.h"
#include "framework/resources/GpuShader.h"
#include "framework/resources/LinkedProgram.h"
#include "framework/resources/LinkedProgramTable.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/TextureSlotSet.h"
#include "framework/resources/VertexBufferBindingSet.h"

namespace fw {
namespace {

// The settings behind the Create without arguments; depth format 2 is the 24-bit depth buffer that
// overload promises.
std::shared_ptr<BackBufferSettings> DefaultSettings() {
    auto settings = std::make_shared<BackBufferSettings>();
    settings->SetDepthFormat(2);
    return settings;
}

}  // namespace

std::shared_ptr<RenderDevice> RenderDevice::Create(std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile,
                                                   bool pixelCentreOffset,
                                                   std::shared_ptr<BackBufferSettings> settings) {
    PlatformGlContext::KeepHeapAcrossFrames();
    // make_shared needs a public constructor, so the private ConstructionKey is what limits
    // construction to this class's own members.
    auto device = std::make_shared<RenderDevice>(ConstructionKey{}, std::move(adapter), profile, pixelCentreOffset,
                                                 std::move(settings));
    // The slot sets and bound states hold the device by shared pointer, so set-up waits until one owns it.
    device->Setup();
    // The probe sits between the two phases on purpose: it needs glMajorVersion_, which Setup has
    // just parsed, and its results must be in place before Initialize, because InitGlState throws
    // when neither framebuffer capability is set.
    ProbeCapabilities(device->capabilities_, device->glMajorVersion_);
    device->Initialize();
    return device;
}

std::shared_ptr<RenderDevice> RenderDevice::Create(std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile,
                                                   std::shared_ptr<BackBufferSettings> settings) {
    return Create(std::move(adapter), profile, false, std::move(settings));
}

std::shared_ptr<RenderDevice> RenderDevice::Create() {
    // A device always has an adapter to read its display mode from: the default one here.
    return Create(DisplayAdapter::GetDefault(), 0, false, DefaultSettings());
}

RenderDevice::RenderDevice(ConstructionKey, std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile,
                           bool pixelCentreOffset, std::shared_ptr<BackBufferSettings> settings)
    : mainThread_(std::this_thread::get_id()) {
    if (!adapter) {
        throw ArgumentNullError("adapter");
    }
    // Called only for the error it raises on a rejected profile; the result is not used.
    DisplayAdapter::SupportsProfile(profile);
    if (!settings) {
        throw ArgumentNullError("settings");
    }
    // These three objects record what GL was last given, apart from the states a caller sets. The
    // state classes reach them through the GetLastApplied accessors, which dereference without a
    // check, so they must exist before any state is applied.
    lastAppliedBlend_ = std::make_shared<BlendSettings>();
    lastAppliedDepthStencil_ = std::make_shared<DepthStencilSettings>();
    lastAppliedRasterizer_ = std::make_shared<RasterizerSettings>();
    clearDepthStencilState_ = std::make_shared<DepthStencilSettings>();
    clearDepthStencilState_->SetStencilTest(true);
    adapter_ = std::move(adapter);
    profile_ = profile;
    pixelCentreOffset_ = pixelCentreOffset;
    settings_ = std::move(settings);
}

// Passes false, so destruction only marks the device disposed and forgets the last uploaded block.
// Resources are not disposed and no event is raised, as handlers would receive a device already
// being destroyed.
RenderDevice::~RenderDevice() {
    if (!IsDeviceDisposed()) {
        DisposeCore(false);
    }
}

void RenderDevice::Setup() {
    const std::shared_ptr<ScreenMode> mode = adapter_->GetCurrentMode();
    // A provisional viewport of the display's size; InitGlState replaces it with the size from the
    // settings.
    viewport_ = ViewportValue(0, 0, mode->GetWidth(), mode->GetHeight(), 0.0f, 1.0f);
    // Must come before the slot sets, which take their sizes from the limits read here.
    QueryGlLimits();
    vertexTextures_ = std::make_unique<TextureSlotSet>(*this, maxVertexTextureSlots_, true);
    vertexSamplers_ = std::make_unique<SamplerSlotSet>(*this, maxVertexTextureSlots_, true);
    textures_ = std::make_unique<TextureSlotSet>(*this, maxTextureSlots_, false);
    samplers_ = std::make_unique<SamplerSlotSet>(*this, maxTextureSlots_, false);
    // Each set of preset duplicates is made before the first setter call for its kind of state, so
    // the setter finds it ready.
    blendPresetCopies_ = std::make_unique<PresetDuplicates<BlendSettings>>(BlendSettings::Presets());
    SetBlendState(BlendSettings::PresetReplace());
    depthStencilPresetCopies_ =
        std::make_unique<PresetDuplicates<DepthStencilSettings>>(DepthStencilSettings::Presets());
    SetDepthStencilState(DepthStencilSettings::PresetReadWrite());
    rasterizerPresetCopies_ = std::make_unique<PresetDuplicates<RasterizerSettings>>(RasterizerSettings::Presets());
    SetRasterizerState(RasterizerSettings::PresetCullCcw());
}

void RenderDevice::QueryGlLimits() {
    programTable_ = std::make_unique<LinkedProgramTable>(*this);
    GlEntryPoints::QueryInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, maxTextureSlots_);
    GlEntryPoints::QueryInteger(GL_MAX_TEXTURE_SIZE, maxTextureSize_);
    GlEntryPoints::QueryInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, maxCubeTextureSize_);
    GlEntryPoints::QueryInteger(GL_MAX_VERTEX_ATTRIBS, maxVertexAttributes_);
    // A negative answer counts as 0, because these limits become the sizes of the slot sets and of
    // the vertex buffer bindings.
    maxTextureSlots_ = std::max(maxTextureSlots_, 0);
    maxVertexAttributes_ = std::max(maxVertexAttributes_, 0);
    // One vertex buffer slot per attribute: with 16 attributes, up to 16 buffers can be bound.
    maxVertexBuffers_ = maxVertexAttributes_;
    vertexBuffers_ = std::make_unique<VertexBufferBindingSet>(maxVertexBuffers_);
    const std::optional<std::string> version = GlEntryPoints::QueryString(GL_VERSION);
    // A missing and an empty version text are treated alike, since the major version parsed from
    // it is needed by the capability probe.
    if (!version || version->empty()) {
        throw GfxNoDeviceError("the GL context reports no version");
    }
    const GlVersion parsed = GlVersion::Parse(*version);
    glMajorVersion_ = parsed.Major;
    glMinorVersion_ = parsed.Minor;
}

// Leaves every kind of state either freshly applied or marked pending, so that the first
// ApplyPendingState relies on nothing GL held before. InitGlState goes first because it can still
// throw, and because it sets the viewport from the settings before the back buffer is applied.
void RenderDevice::Initialize() {
    InitGlState();
    depthStencilDirty_ = true;
    rasterizerDirty_ = true;
    SetBlendState(BlendSettings::PresetReplace());
    SetDepthStencilState(DepthStencilSettings::PresetReadWrite());
    SetRasterizerState(RasterizerSettings::PresetCullCcw());
    vertexTextures_->Clear();
    vertexSamplers_->Clear();
    textures_->Clear();
    samplers_->Clear();
    vertexConstantBuffers_.Clear();
    pixelConstantBuffers_.Clear();
    vertexShaderDirty_ = pixelShaderDirty_ = true;
    scissorDirty_ = true;
    // The back buffer is bound from the start, whatever GL had bound before.
    targets_.Clear();
    ApplyBackBuffer();
}

void RenderDevice::InitGlState() {
    viewport_ = ViewportValue(0, 0, settings_->GetWidth(), settings_->GetHeight(), 0.0f, 1.0f);
    // The record of attribute arrays belongs to the process and may describe an earlier device's
    // work, so it is dropped together with the linked programs and the last program used.
    clientArrays_.ForgetContext();
    programTable_->Clear();
    lastProgram_.reset();
    // Either form of framebuffer support is enough; the error comes only when both are absent,
    // before any render state is sent.
    if (!capabilities_.FramebufferCore && !capabilities_.FramebufferExt) {
        throw NotSupportedError("the GL driver offers no framebuffer objects");
    }
    // The three actual states are dereferenced without a check, so the state setters in Setup must
    // have run by now.
    actualBlendState_->ApplyToGl(*this, true);
    // GL takes the blend colour as floats from 0 to 1, so each byte is divided by 255: 255 gives
    // 1.0 and 51 gives 0.2.
    GlEntryPoints::glBlendColor(static_cast<float>(blendFactor_.R()) / 255.0f,
                                static_cast<float>(blendFactor_.G()) / 255.0f,
                                static_cast<float>(blendFactor_.B()) / 255.0f,
                                static_cast<float>(blendFactor_.A()) / 255.0f);
    // The colour went to GL directly, so the record is given the same one; otherwise the two would
    // disagree about the current blend colour.
    lastAppliedBlend_->SetConstantColor(blendFactor_);
    actualDepthStencilState_->ApplyToGl(*this, true);
    actualRasterizerState_->ApplyToGl(*this, true);
}

void RenderDevice::EnsureMainThread() const {
    // Once a platform has recorded the thread that runs the frames, that thread is the main one,
    // whichever thread made the device; before that, the creating thread stands in for it.
    const bool onMain = MainThreadIdentity::IsRecorded() ? MainThreadIdentity::IsCurrent()
                                                         : std::this_thread::get_id() == mainThread_;
    if (!onMain) {
        throw InvalidOperationError("graphics calls must be made on the main thread");
    }
}

std::int32_t RenderDevice::GetActiveDepthFormat() const {
    // The first bound target decides for all of them; index 0 is read only when at least one is
    // bound, and the back buffer's settings answer otherwise.
    return targets_.Count() > 0 ? targets_.At(0).GetDepthFormat() : settings_->GetDepthFormat();
}

std::int32_t RenderDevice::ClampMultisampleCount(std::int32_t requested) const noexcept {
    if (requested < 2) {
        return 0;
    }
    // The largest power of two not above the request, for every request (not only up to 255).
    auto p = static_cast<std::uint32_t>(requested);
    // Each step copies the highest set bit further down until all bits below it are set;
    // subtracting half then leaves that bit alone. For 6 (binary 110) the steps give 7, and 7 - 3
    // = 4. The driver's sample limit may lower the result further.
    p |= p >> 1;
    p |= p >> 2;
    p |= p >> 4;
    p |= p >> 8;
    p |= p >> 16;
    p -= p >> 1;
    const auto power = static_cast<std::int32_t>(p);
    return std::min(power, capabilities_.SampleLimit);
}

IntRect RenderDevice::GetInsetSafeArea(std::int32_t x, std::int32_t y, std::int32_t width,
                                       std::int32_t height) noexcept {
    // 64-bit arithmetic: sizes near the 32-bit limit must not overflow on the way.
    const std::int64_t mx = (static_cast<std::int64_t>(width) + 19) / 20;
    // Each margin is a twentieth of the size, rounded up for positive sizes by adding 19 first. A
    // 1280 x 720 area gets margins of 64 and 36, leaving 1152 x 648, while a width of 1281 gets a
    // margin of 65.
    const std::int64_t my = (static_cast<std::int64_t>(height) + 19) / 20;
    return IntRect{static_cast<std::int32_t>(x + mx), static_cast<std::int32_t>(y + my),
                   static_cast<std::int32_t>(width - 2 * mx), static_cast<std::int32_t>(height - 2 * my)};
}

// The registry is handed weak references, so being registered does not by itself keep a resource
// alive.
void RenderDevice::RegisterResource(const std::weak_ptr<GfxResourceBase>& reference) { registry_.Register(reference); }

void RenderDevice::UnregisterResource(const std::weak_ptr<GfxResourceBase>& reference) {
    registry_.Unregister(reference);
}

std::size_t RenderDevice::RegisteredResourceCount() const { return registry_.LiveCount(); }

// May exceed the live count, since entries of resources that are gone can remain until a reset
// drops them.
std::size_t RenderDevice::RegistryEntryCount() const { return registry_.EntryCount(); }

bool RenderDevice::IsRegistered(const GfxResourceBase& resource) const { return registry_.Contains(resource); }

void RenderDevice::NotifyResetting() {
    // Handlers run before the resources are told and before the targets are cleared, so they still
    // see the old bindings.
    resetting_.Raise(*this);
    registry_.NotifyDeviceReset();
    // The framebuffers went with the old GL objects: forget them and every binding to them, without
    // resolving into textures that no longer exist.
    targets_.ForgetFramebuffers();
    // Both kinds of binding are marked pending so that the next draw sends them again to the new
    // GL objects.
    indexBufferDirty_ = true;
    vertexBuffersDirty_ = true;
    if (targets_.Count() > 0) {
        targets_.Clear();
        ApplyBackBuffer();
    }
}

void RenderDevice::RaiseReset() { reset_.Raise(*this); }

void RenderDevice::Reset() {
    NotifyResetting();
    UnbindRenderTargets();
    presentationChanged_.Raise(*this, settings_);
    RaiseReset();
}

void RenderDevice::Reset(std::shared_ptr<BackBufferSettings> settings) {
    if (!settings) {
        throw ArgumentNullError("settings");
    }
    // Stored before the reset starts, so handlers of all three events see the new settings; the
    // null check above leaves the device untouched on failure.
    settings_ = std::move(settings);
    Reset();
}

void RenderDevice::DisposeCore(bool disposing) {
    if (disposed_.load(std::memory_order_acquire)) {
        return;
    }
    if (disposing) {
        // The returned list shares ownership of the disposed resources, so they stay in memory
        // until this block ends and none is destroyed halfway through the steps below.
        const std::vector<std::shared_ptr<GfxResourceBase>> live = registry_.DisposeAll();
        blendState_.reset();
        actualBlendState_.reset();
        // The duplicates belong to the device and are disposed one by one here. The pointer is
        // null until Setup has made the set, hence the test; the other two kinds of state follow
        // the same pattern.
        if (blendPresetCopies_) {
            for (const auto& copy : blendPresetCopies_->Copies()) {
                copy->Dispose();
            }
        }
        depthStencilState_.reset();
        actualDepthStencilState_.reset();
        if (depthStencilPresetCopies_) {
            for (const auto& copy : depthStencilPresetCopies_->Copies()) {
                copy->Dispose();
            }
        }
        rasterizerState_.reset();
        actualRasterizerState_.reset();
        if (rasterizerPresetCopies_) {
            for (const auto& copy : rasterizerPresetCopies_->Copies()) {
                copy->Dispose();
            }
        }
        if (programTable_) {
            programTable_->Dispose();
        }
        lastProgram_.reset();
        vertexShader_.reset();
        pixelShader_.reset();
        // Emptied, not disposed: the sources' shaders were disposed with the registry above.
        effectCache_.clear();
        vertexConstantBuffers_.Clear();
        pixelConstantBuffers_.Clear();
    }
    // Another device's buffer may have been the last upload; forgetting it costs one upload at most.
    UniformBlock::ForgetLastUploaded();
    // Set only after the resources are released, so code running during their disposal still finds
    // the device undisposed, whereas the handlers of the disposing event below find it disposed.
    // The release order pairs with the acquire load in IsDeviceDisposed, making the earlier writes
    // visible to a thread that reads true.
    disposed_.store(true, std::memory_order_release);
    if (disposing) {
        disposing_.Raise(*this);
    }
}

}  // namespace fw
