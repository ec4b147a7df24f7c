#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <type_traits>
#include <vector>

#include "framework/base/Disposable.h"
#include "framework/base/Event.h"
#include "framework/gl/GfxCapabilities.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/ClientArrayAttributes.h"
#include "framework/graphics/FrameGfxCounters.h"
#include "framework/graphics/GfxResourceRegistry.h"
#include "framework/graphics/RenderTargetBinder.h"
#include "framework/graphics/TargetBindingValue.h"
#include "framework/graphics/UniformBlockSlots.h"
#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec4f.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/ElementSizeCache.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/PresetDuplicates.h"
#include "framework/resources/RenderStateContext.h"
#include "framework/resources/VertexTypeLayoutCache.h"
#include "framework/resources/ViewportValue.h"

namespace fw {

class BlendSettings;
class DepthStencilSettings;
class GfxResourceBase;
class GpuShader;
class IndexBufferObject;
class VertexBufferBindingSet;
class VertexBufferBindingValue;
class VertexBufferObject;
class LinkedProgram;
class LinkedProgramTable;
class OffscreenTarget2D;
class OffscreenTargetCube;
class OffscreenTargetAccess;
class RasterizerSettings;
class SamplerSlotSet;
class ShaderEffect;
class TextureSlotSet;
class UniformBlock;
struct VertexAttributeInfo;

// The graphics device: the one object through which the framework talks to the current GL context.
// Setters only record state and mark it pending; ApplyPendingState sends what changed, in a fixed
// order, before each draw or clear. It keeps the per-frame counters and hands three parts of its
// work to collaborators: the registry of the resources created on it with the deferred-deletion
// queue (GfxResourceRegistry: any thread may release a GL name, the main thread deletes it one frame
// later), the bound render targets with their framebuffer cache (RenderTargetBinder), and the
// context's attribute arrays and caller-array pointers (ClientArrayAttributes).
//
// Built through Create: the slot sets and bound states refer back to the device by shared pointer,
// so it is owned by one before it sets itself up. Construction needs a current GL context. The main
// thread is the thread that creates the device; all GL work must happen there.
class RenderDevice final : public Disposable,
                           public GfxDeviceLink,
                           public RenderStateContext,
                           public std::enable_shared_from_this<RenderDevice> {
    struct ConstructionKey {
        explicit ConstructionKey() = default;
    };

public:
    static constexpr std::int32_t MaxRenderTargets = RenderTargetBinder::Capacity;
    static constexpr std::int32_t ConstantBufferSlots = 16;
    // The vec4 uniform that turns GL's clip space into the framework's: y flip and pixel-centre shift.
    static constexpr const char* PositionFixupUniform = "posFixup";

    // The full form: ArgumentNullError for a missing adapter or settings, the adapter's error for a
    // profile it rejects; GfxNoDeviceError when GL gives no version text; NotSupportedError when the
    // driver has no framebuffer objects. Keeps the very settings object passed in (no copy).
    static std::shared_ptr<RenderDevice> Create(std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile,
                                                bool pixelCentreOffset, std::shared_ptr<BackBufferSettings> settings);
    static std::shared_ptr<RenderDevice> Create(std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile,
                                                std::shared_ptr<BackBufferSettings> settings);
    // Over the default adapter, profile 0, fresh settings with a 24-bit depth buffer.
    static std::shared_ptr<RenderDevice> Create();

    RenderDevice(ConstructionKey, std::shared_ptr<DisplayAdapter> adapter, std::int32_t profile,
                 bool pixelCentreOffset, std::shared_ptr<BackBufferSettings> settings);
    ~RenderDevice() override;

    // ---- construction-time values and plain accessors
    const std::shared_ptr<DisplayAdapter>& Adapter() const noexcept { return adapter_; }
    void SetAdapter(std::shared_ptr<DisplayAdapter> adapter) noexcept { adapter_ = std::move(adapter); }
    std::int32_t Profile() const noexcept override { return profile_; }
    bool HalfPixelOffset() const noexcept { return pixelCentreOffset_; }
    void SetHalfPixelOffset(bool offset) noexcept { pixelCentreOffset_ = offset; }
    BackBufferSettings& Settings() const noexcept { return *settings_; }
    const std::shared_ptr<BackBufferSettings>& SettingsObject() const noexcept { return settings_; }
    void SetSettingsObject(std::shared_ptr<BackBufferSettings> settings) noexcept { settings_ = std::move(settings); }
    std::int32_t GlMajorVersion() const noexcept override { return glMajorVersion_; }
    std::int32_t GlMinorVersion() const noexcept { return glMinorVersion_; }
    std::int32_t MaxTextureSlots() const noexcept { return maxTextureSlots_; }
    std::int32_t MaxTextureSize() const noexcept override { return maxTextureSize_; }
    std::int32_t MaxCubeTextureSize() const noexcept { return maxCubeTextureSize_; }
    std::int32_t MaxVertexAttributes() const noexcept override { return maxVertexAttributes_; }
    const FrameGfxCounters& Counters() const noexcept { return counters_; }
    FrameGfxCounters& MutableCounters() noexcept { return counters_; }
    void SetCounters(const FrameGfxCounters& counters) noexcept { counters_ = counters; }
    bool ProfileFlag() const noexcept { return profileFlag_; }
    void SetProfileFlag(bool flag) noexcept { profileFlag_ = flag; }
    bool IsDeviceDisposed() const noexcept { return disposed_.load(std::memory_order_acquire); }

    // The GL framebuffer bound while no render target is set; the game view writes it whenever it
    // builds its framebuffer.
    std::uint32_t DefaultFramebuffer = 0;

    // The device a resource is linked to: the render device is the only implementation of the link.
    static std::shared_ptr<RenderDevice> From(const std::shared_ptr<GfxDeviceLink>& link) {
        return std::static_pointer_cast<RenderDevice>(link);
    }
    std::shared_ptr<RenderDevice> GetRenderDevice() { return shared_from_this(); }

    // ---- RenderStateContext
    std::shared_ptr<GfxDeviceLink> GetDeviceLink() override { return shared_from_this(); }
    const GfxCapabilities& GetCapabilities() const override { return capabilities_; }
    std::int32_t GetRenderTargetCount() const override { return targets_.Count(); }
    std::int32_t GetActiveDepthFormat() const override;
    BlendSettings& GetLastAppliedBlend() override { return *lastAppliedBlend_; }
    bool GetLastBlendEnabled() const override { return lastBlendEnabled_; }
    void SetLastBlendEnabled(bool enabled) override { lastBlendEnabled_ = enabled; }
    DepthStencilSettings& GetLastAppliedDepthStencil() override { return *lastAppliedDepthStencil_; }
    RasterizerSettings& GetLastAppliedRasterizer() override { return *lastAppliedRasterizer_; }
    TextureSlotSet& GetTextures() override { return *textures_; }
    void CountTextureBind() override { ++counters_.TextureBinds; }

    GfxCapabilities& MutableCapabilities() noexcept { return capabilities_; }
    TextureSlotSet& GetVertexTextures() { return *vertexTextures_; }
    SamplerSlotSet& GetSamplers() { return *samplers_; }
    SamplerSlotSet& GetVertexSamplers() { return *vertexSamplers_; }
    UniformBlockSlots& GetConstantBuffers(std::int32_t stage) noexcept {
        return stage == 0 ? vertexConstantBuffers_ : pixelConstantBuffers_;
    }
    LinkedProgramTable& GetProgramTable() noexcept { return *programTable_; }
    const std::shared_ptr<LinkedProgram>& GetLastProgram() const noexcept { return lastProgram_; }

    // The parsed source of every effect binary met on this device, by effect key.
    std::map<std::int32_t, std::shared_ptr<ShaderEffect>>& GetEffectCache() noexcept { return effectCache_; }

    // ---- queries
    bool IsRenderTargetBound() const noexcept { return targets_.Count() > 0; }
    std::int32_t ClampMultisampleCount(std::int32_t requested) const noexcept;
    std::shared_ptr<ScreenMode> GetCurrentDisplayMode() const { return adapter_->GetCurrentMode(); }
    static std::int32_t GetStatus() noexcept { return 0; }
    static IntRect GetInsetSafeArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) noexcept;
    static IntRect GetSafeArea(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) noexcept {
        return IntRect{x, y, width, height};
    }
    static PackedColor GetDiscardColor() noexcept { return PackedColor(discardColor_.load(std::memory_order_relaxed)); }
    static void SetDiscardColor(PackedColor color) noexcept {
        discardColor_.store(color.PackedValue, std::memory_order_relaxed);
    }
    static void InitSampleSetting(BackBufferSettings& settings, std::int32_t& out) noexcept {
        settings.SetSampleSetting(4);
        out = 0;
    }
    // InvalidOperationError off the thread that created the device.
    void EnsureMainThread() const override;
    bool IsMainThread() const noexcept override { return std::this_thread::get_id() == mainThread_; }

    // ---- state setters (nothing reaches GL until the next application)
    const std::shared_ptr<BlendSettings>& GetBlendState() const noexcept { return blendState_; }
    void SetBlendState(const std::shared_ptr<BlendSettings>& state);
    PackedColor GetBlendFactor() const noexcept { return blendFactor_; }
    void SetBlendFactor(PackedColor factor) noexcept { blendFactor_ = factor; }
    const std::shared_ptr<DepthStencilSettings>& GetDepthStencilState() const noexcept { return depthStencilState_; }
    void SetDepthStencilState(const std::shared_ptr<DepthStencilSettings>& state);
    const std::shared_ptr<RasterizerSettings>& GetRasterizerState() const noexcept { return rasterizerState_; }
    void SetRasterizerState(const std::shared_ptr<RasterizerSettings>& state);
    const ViewportValue& Viewport() const noexcept { return viewport_; }
    // Stores the viewport and sends it to GL at once.
    void SetViewport(const ViewportValue& viewport);
    const IntRect& GetScissor() const noexcept { return scissor_; }
    void SetScissor(const IntRect& scissor) noexcept;
    const std::shared_ptr<GpuShader>& GetVertexShader() const noexcept { return vertexShader_; }
    void SetVertexShader(std::shared_ptr<GpuShader> shader);
    const std::shared_ptr<GpuShader>& GetPixelShader() const noexcept { return pixelShader_; }
    void SetPixelShader(std::shared_ptr<GpuShader> shader);
    bool IsVertexShaderDirty() const noexcept { return vertexShaderDirty_; }
    bool IsPixelShaderDirty() const noexcept { return pixelShaderDirty_; }
    // Stage 0 is the vertex stage, any other value the pixel stage.
    void SetConstantBuffer(std::int32_t stage, std::int32_t slot, std::shared_ptr<UniformBlock> buffer);
    // The two shaders' hash keys side by side (vertex high, pixel low); one key alone when only one
    // shader is set; InvalidOperationError with neither.
    std::uint64_t GetShaderStateKey() const;

    // ---- application
    // The ordered pass: blend and blend factor, depth-stencil, rasterizer, scissor; then, with
    // shaders, the index buffer binding, the program, constant buffers, textures and samplers.
    void ApplyPendingState(bool applyShaders);
    // Sends the stored viewport (the host calls it once the view's framebuffer exists).
    void ApplyViewport() { ApplyViewport(viewport_); }
    void ApplyViewport(const ViewportValue& viewport);
    void UseLinkedProgram();
    // Enables and disables GL attribute arrays to match the flags, one call per change.
    void SetAttributeArrays(std::span<const bool> flags);
    void SetAttributeArrays(std::span<const std::uint8_t> flags) override;
    // The attribute arrays this process has enabled in GL, in the order they were enabled.
    static std::vector<std::int32_t> EnabledAttributeArrays();
    // Code that points vertex attributes or binds vertex-array objects through GL itself calls this,
    // so that the next draw from caller arrays sends its attribute pointers again.
    static void ForgetArrayAttributes();
    // The last four floats sent to the position fix-up uniform.
    static std::array<float, 4> PositionFixup();

    // Binds the back buffer (the view's framebuffer) when a render target is bound.
    void UnbindRenderTargets();

    // ---- vertex and index buffers (recorded; the index buffer is bound by the next application)
    // None clears every binding. ArgumentOutOfRangeError for a negative offset, an offset without a
    // buffer, or one not below the buffer's vertex count.
    void BindVertexBuffer(const std::shared_ptr<VertexBufferObject>& buffer, std::int32_t vertexOffset = 0);
    // Empty clears every binding; ArgumentOutOfRangeError for more than the device's slots.
    void BindVertexBuffers(std::span<const VertexBufferBindingValue> bindings);
    const VertexBufferBindingSet& GetVertexBufferBindings() const noexcept { return *vertexBuffers_; }
    bool IsVertexBuffersDirty() const noexcept { return vertexBuffersDirty_; }
    void SetVertexBuffersDirty(bool dirty) noexcept { vertexBuffersDirty_ = dirty; }
    const std::shared_ptr<IndexBufferObject>& GetIndexBuffer() const noexcept { return indexBuffer_; }
    void SetIndexBuffer(std::shared_ptr<IndexBufferObject> buffer);
    bool IsIndexBufferDirty() const noexcept { return indexBufferDirty_; }
    void SetIndexBufferDirty() noexcept { indexBufferDirty_ = true; }

    // ---- render targets
    // None binds the back buffer. Binding what is bound already does nothing at all.
    void BindTarget(const std::shared_ptr<OffscreenTarget2D>& target);
    // One face of a cube target; ArgumentOutOfRangeError for a face outside 0 to 5 (not checked
    // when no target is given, which binds the back buffer).
    void BindTarget(const std::shared_ptr<OffscreenTargetCube>& target, std::int32_t face);
    // Up to MaxRenderTargets bindings (ArgumentError beyond); empty binds the back buffer.
    void BindTargets(std::span<const TargetBindingValue> bindings);
    // Back to the back buffer without the same-target test and without counting a switch.
    void ResetRenderTargets();
    std::vector<TargetBindingValue> GetBoundTargets() const;
    // Makes the target's renderbuffers (main thread): a multisampled colour buffer of the texture's
    // own format when samples > 0, and the depth and stencil buffers its depth format asks for.
    void CreateTargetRenderbuffers(OffscreenTargetAccess& target, std::int32_t width, std::int32_t height, bool mipmap,
                                   std::int32_t format, std::int32_t depthFormat, std::int32_t samples);
    // Drops the target's renderbuffers and every cached framebuffer that uses it, through the
    // deferred deletion, so any thread may call it.
    void DeleteTargetObjects(OffscreenTargetAccess& target);
    std::size_t FramebufferCacheSize() const;
    std::size_t ResolveFramebufferCacheSize() const;

    // ---- clear and present
    // Colour, depth (the viewport's maximum depth) and stencil 0.
    void Clear(PackedColor color);
    // Options: 1 colour, 2 depth, 4 stencil.
    void Clear(std::int32_t options, PackedColor color, float depth, std::int32_t stencil);
    void Clear(std::int32_t options, const Vec4f& color, float depth, std::int32_t stencil);
    // Ends the frame: zeroes the counters and runs the deletions queued during the previous frame.
    // InvalidOperationError while a render target is bound (nothing changes then).
    void Present();

    // ---- draws over the bound vertex buffers (and index buffer): InvalidOperationError without a
    // vertex shader, a vertex buffer or (indexed) an index buffer, ArgumentOutOfRangeError for a
    // primitive count below 1 or indices past the index buffer; nothing is counted on an error.
    void DrawIndexed(std::int32_t primitiveType, std::int32_t baseVertex, std::int32_t startIndex,
                     std::int32_t primitiveCount);
    void DrawIndexed(std::int32_t primitiveType, std::int32_t baseVertex, std::int32_t /*minVertexIndex*/,
                     std::int32_t /*vertexCount*/, std::int32_t startIndex, std::int32_t primitiveCount) {
        DrawIndexed(primitiveType, baseVertex, startIndex, primitiveCount);
    }
    // A negative first vertex draws from vertex 0.
    void DrawNonIndexed(std::int32_t primitiveType, std::int32_t firstVertex, std::int32_t primitiveCount);
    // NotSupportedError without the attribute-divisor capability (and for a base instance without
    // base-instance draws).
    void DrawIndexedInstanced(std::int32_t primitiveType, std::int32_t baseVertex, std::int32_t startIndex,
                              std::int32_t primitiveCount, std::int32_t baseInstance, std::int32_t instanceCount);
    void DrawIndexedInstanced(std::int32_t primitiveType, std::int32_t baseVertex, std::int32_t startIndex,
                              std::int32_t primitiveCount, std::int32_t instanceCount) {
        DrawIndexedInstanced(primitiveType, baseVertex, startIndex, primitiveCount, 0, instanceCount);
    }
    // Points the GL attributes at the bound buffers; only slots whose set-up changed are sent.
    void ApplyVertexBufferAttributes(std::int32_t baseVertex);

    // ---- draws from caller arrays: GL reads the arrays in place during the call, nothing is kept.
    // Primitive types: 0 triangle list, 1 triangle strip, 2 line list, 3 line strip, 4 point list.
    // NotSupportedError for another type.
    static std::int32_t VertexCountForPrimitives(std::int32_t primitiveType, std::int32_t primitiveCount);
    // ArgumentError for a type outside 0..4.
    static std::uint32_t ToGlPrimitiveMode(std::int32_t primitiveType);

    // Every vertex GL may read lies inside the array: the layout's stride times the vertices drawn
    // must fit the array's bytes, or ArgumentOutOfRangeError.
    template <typename Vertex>
    void DrawFromArray(std::int32_t primitiveType, std::span<const Vertex> vertices, std::int32_t vertexOffset,
                       std::int32_t primitiveCount, const std::shared_ptr<VertexLayout>& layout) {
        SendDrawFromArray(primitiveType, vertices.data(), vertices.size(), ElementSizeCache<Vertex>::Get(),
                          vertexOffset, primitiveCount, layout.get());
    }
    template <typename Vertex>
    void DrawFromArray(std::int32_t primitiveType, std::span<const Vertex> vertices, std::int32_t vertexOffset,
                       std::int32_t primitiveCount) {
        DrawFromArray(primitiveType, vertices, vertexOffset, primitiveCount, VertexTypeLayoutCache<Vertex>::Get());
    }
    // Indices count from the vertex at the offset; each must lie below the vertex count
    // (ArgumentOutOfRangeError), so GL never reads past the vertices given.
    template <typename Vertex, typename Index>
    void DrawIndexedFromArrays(std::int32_t primitiveType, std::span<const Vertex> vertices,
                               std::int32_t vertexOffset, std::int32_t vertexCount, std::span<const Index> indices,
                               std::int32_t indexOffset, std::int32_t primitiveCount,
                               const std::shared_ptr<VertexLayout>& layout) {
        static_assert(std::is_same_v<Index, std::uint16_t> || std::is_same_v<Index, std::uint32_t>);
        SendDrawIndexedFromArrays(primitiveType, vertices.data(), vertices.size(), ElementSizeCache<Vertex>::Get(),
                                  vertexOffset, vertexCount, indices.data(), indices.size(),
                                  static_cast<std::int32_t>(sizeof(Index)), indexOffset, primitiveCount, layout.get());
    }
    template <typename Vertex, typename Index>
    void DrawIndexedFromArrays(std::int32_t primitiveType, std::span<const Vertex> vertices,
                               std::int32_t vertexOffset, std::int32_t vertexCount, std::span<const Index> indices,
                               std::int32_t indexOffset, std::int32_t primitiveCount) {
        DrawIndexedFromArrays(primitiveType, vertices, vertexOffset, vertexCount, indices, indexOffset, primitiveCount,
                              VertexTypeLayoutCache<Vertex>::Get());
    }

    // Copies RGBA bytes of the bound framebuffer into the array, top row first. GL always writes
    // four bytes per pixel, so the elements must tile exactly 4 x width x height bytes.
    template <typename Element>
    void ReadBackBuffer(const std::optional<IntRect>& rectangle, std::span<Element> data, std::int32_t startIndex,
                        std::int32_t elementCount) {
        SendReadBackBuffer(rectangle, data.data(), data.size(), ElementSizeCache<Element>::Get(), startIndex,
                           elementCount);
    }
    template <typename Element>
    void ReadBackBuffer(std::span<Element> data) {
        ReadBackBuffer(std::nullopt, data, 0, static_cast<std::int32_t>(std::min<std::size_t>(data.size(), 0x7FFFFFFF)));
    }

    // ---- deferred GL deletion (any thread): Queue...Deletion come with the resource link
    // Deletes the entries queued before the previous drain, then moves this frame's entries up.
    void DrainGlDeletions();
    // The entries queued and not yet taken for deletion, oldest first.
    std::vector<std::uint64_t> QueuedDeletions() const;
    // The entries the next drain deletes.
    std::vector<std::uint64_t> PendingDeletions() const;

    // ---- registry (the resource lock is re-entrant: disposing resources while holding it lets each
    // one unregister itself on the same thread)
    void RegisterResource(const std::weak_ptr<GfxResourceBase>& reference) override;
    void UnregisterResource(const std::weak_ptr<GfxResourceBase>& reference) override;
    std::size_t RegisteredResourceCount() const;
    std::size_t RegistryEntryCount() const;
    bool IsRegistered(const GfxResourceBase& resource) const;

    // ---- lifecycle events
    using DeviceHandler = std::function<void(RenderDevice&)>;
    using PresentationHandler = std::function<void(RenderDevice&, const std::shared_ptr<BackBufferSettings>&)>;
    [[nodiscard]] Subscription AddResetting(DeviceHandler handler) { return resetting_.Subscribe(std::move(handler)); }
    [[nodiscard]] Subscription AddReset(DeviceHandler handler) { return reset_.Subscribe(std::move(handler)); }
    [[nodiscard]] Subscription AddDisposing(DeviceHandler handler) { return disposing_.Subscribe(std::move(handler)); }
    [[nodiscard]] Subscription AddPresentationChanged(PresentationHandler handler) {
        return presentationChanged_.Subscribe(std::move(handler));
    }

    // Resetting event, tells every live resource (HandleDeviceReset), drops dead registry entries.
    void NotifyResetting();
    void RaiseReset();
    // Resetting, render targets unbound, presentation changed, reset.
    void Reset();
    // ArgumentNullError for missing settings, before anything changes.
    void Reset(std::shared_ptr<BackBufferSettings> settings);

protected:
    void DisposeCore(bool disposing) override;

private:
    void Setup();
    void QueryGlLimits();
    void Initialize();
    void InitGlState();
    void ApplyBackBuffer();
    // Render-target switching: resolve and mipmap what was bound, bind the new framebuffer (made
    // once per combination of targets and slices, completeness checked then), viewport, scissor.
    void SwitchTargets(std::span<const TargetBindingValue> bindings);
    // Points the attributes at a caller's array, unless the last caller-array set-up left the very
    // same pointers (see ClientArrayAttributes).
    void ApplyArrayAttributes(VertexLayout& layout, const void* base);
    struct SlotRecord {
        std::shared_ptr<VertexLayout> layout;
        std::uint64_t programId = 0;
        const VertexAttributeInfo* map = nullptr;
        std::int64_t offset = -1;
        std::int32_t frequency = 0;
        std::uint32_t buffer = 0;
    };
    void CheckBufferDraw(bool indexed, std::int32_t primitiveCount) const;
    void SendDrawIndexed(std::int32_t primitiveType, std::int32_t baseVertex, std::int32_t startIndex,
                         std::int32_t primitiveCount, std::int32_t instanceCount, std::int32_t baseInstance,
                         bool instanced);
    void SendDrawFromArray(std::int32_t primitiveType, const void* vertices, std::size_t vertexLength,
                           std::int32_t vertexSize, std::int32_t vertexOffset, std::int32_t primitiveCount,
                           VertexLayout* layout);
    void SendDrawIndexedFromArrays(std::int32_t primitiveType, const void* vertices, std::size_t vertexLength,
                                   std::int32_t vertexSize, std::int32_t vertexOffset, std::int32_t vertexCount,
                                   const void* indices, std::size_t indexLength, std::int32_t indexSize,
                                   std::int32_t indexOffset, std::int32_t primitiveCount, VertexLayout* layout);
    void SendReadBackBuffer(const std::optional<IntRect>& rectangle, void* data, std::size_t length,
                            std::int32_t elementSize, std::int32_t startIndex, std::int32_t elementCount);
    void SendClear(std::int32_t options, const Vec4f& color, float depth, std::int32_t stencil);
    void QueueDeletion(std::uint32_t name, std::uint32_t kind) override;

    // Render states: what the caller gave, what is applied, the device's own duplicates of presets.
    std::shared_ptr<BlendSettings> blendState_;
    std::shared_ptr<BlendSettings> actualBlendState_;
    std::unique_ptr<PresetDuplicates<BlendSettings>> blendPresetCopies_;
    std::shared_ptr<DepthStencilSettings> depthStencilState_;
    std::shared_ptr<DepthStencilSettings> actualDepthStencilState_;
    std::unique_ptr<PresetDuplicates<DepthStencilSettings>> depthStencilPresetCopies_;
    std::shared_ptr<RasterizerSettings> rasterizerState_;
    std::shared_ptr<RasterizerSettings> actualRasterizerState_;
    std::unique_ptr<PresetDuplicates<RasterizerSettings>> rasterizerPresetCopies_;

    GfxCapabilities capabilities_;
    std::unique_ptr<TextureSlotSet> vertexTextures_;
    std::unique_ptr<SamplerSlotSet> vertexSamplers_;
    std::unique_ptr<TextureSlotSet> textures_;
    std::unique_ptr<SamplerSlotSet> samplers_;
    std::shared_ptr<GpuShader> vertexShader_;
    std::shared_ptr<GpuShader> pixelShader_;
    UniformBlockSlots vertexConstantBuffers_{0, ConstantBufferSlots};
    UniformBlockSlots pixelConstantBuffers_{1, ConstantBufferSlots};

    GfxResourceRegistry registry_;

    Event<RenderDevice&> resetting_;
    Event<RenderDevice&> reset_;
    Event<RenderDevice&> disposing_;
    Event<RenderDevice&, const std::shared_ptr<BackBufferSettings>&> presentationChanged_;

    std::shared_ptr<DisplayAdapter> adapter_;
    std::shared_ptr<BackBufferSettings> settings_;

    std::map<std::int32_t, std::shared_ptr<ShaderEffect>> effectCache_;
    // The attribute set-up of the last draw over buffers; a draw from caller arrays forces it anew.
    std::vector<SlotRecord> slotRecords_;
    std::int32_t slotsSetUp_ = 0;
    bool forceAttributes_ = true;
    std::vector<std::uint8_t> attributeFlags_;
    std::unique_ptr<LinkedProgramTable> programTable_;
    std::shared_ptr<LinkedProgram> lastProgram_;

    std::shared_ptr<BlendSettings> lastAppliedBlend_;
    std::shared_ptr<DepthStencilSettings> lastAppliedDepthStencil_;
    std::shared_ptr<RasterizerSettings> lastAppliedRasterizer_;
    std::shared_ptr<DepthStencilSettings> clearDepthStencilState_;

    bool pixelCentreOffset_ = false;
    ViewportValue viewport_;
    std::atomic<bool> disposed_{false};
    PackedColor blendFactor_ = PackedColor::White;
    bool depthStencilDirty_ = true;
    bool rasterizerDirty_ = true;
    IntRect scissor_{};
    bool scissorDirty_ = true;
    std::unique_ptr<VertexBufferBindingSet> vertexBuffers_;
    bool vertexBuffersDirty_ = true;
    std::shared_ptr<IndexBufferObject> indexBuffer_;
    bool indexBufferDirty_ = true;
    RenderTargetBinder targets_;
    // The process's record: the arrays and pointers are the context's, which outlives this device.
    ClientArrayAttributes& clientArrays_ = ClientArrayAttributes::Instance();
    bool vertexShaderDirty_ = true;
    bool pixelShaderDirty_ = true;
    std::int32_t maxVertexBuffers_ = 0;
    std::int32_t maxTextureSlots_ = 0;
    std::int32_t maxVertexTextureSlots_ = 0;
    FrameGfxCounters counters_;
    std::int32_t profile_ = 0;
    bool profileFlag_ = false;
    std::int32_t glMajorVersion_ = 1;
    std::int32_t glMinorVersion_ = 1;
    std::int32_t maxVertexAttributes_ = 0;
    std::int32_t maxTextureSize_ = 0;
    std::int32_t maxCubeTextureSize_ = 0;
    bool lastBlendEnabled_ = false;
    Vec4f lastClearColor_{0.0f, 0.0f, 0.0f, 0.0f};
    float lastClearDepth_ = 1.0f;
    std::int32_t lastClearStencil_ = 0;
    std::thread::id mainThread_;

    static inline std::atomic<std::uint32_t> discardColor_{0xFF000000u};
};

}  // namespace fw
