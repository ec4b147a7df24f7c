/*
 * Declares one batch whose texture draws and text draws share a single queue, sort mode and pair
 * of scratch coordinates. Calls go Begin, any number of draws, End; begun_ records where the batch
 * stands, and a draw outside the pair throws. Draws that take a depth can be sorted by it, while
 * the others lie at depth 0. The objects given to Begin are held by shared pointers until the next
 * Begin replaces them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/graphics/QuadBatcher.h"
#include "framework/graphics/QuadSortMode.h"
#include "framework/math/IntRect.h"
#include "framework/math/Matrix4.h"
#include "framework/math/PackedColor.h"
#include "framework/math/Vec2f.h"
#include "framework/resources/GfxResourceBase.h"

namespace fw {

// Declarations are enough for types used here only through pointers and references, shared_ptr
// members included. QuadBatcher is held by value and so needs its full header.
class BlendSettings;
class DepthStencilSettings;
class GlyphFont;
class QuadBatchEffect;
class RasterizerSettings;
class RenderDevice;
class SamplerSettings;
class ShaderEffect;
class ShaderPass;
class TextSource;
class Texture2DObject;

// The sprite batch: collects textured quads (whole textures, atlas cells, font glyphs) between
// Begin and End and draws them through the sprite effect with one draw per run of equal textures.
// States default to premultiplied alpha, linear clamped sampling, no depth and counter-clockwise
// culling.
class QuadBatch : public GfxResourceBase {
public:
    // A capacity of 0 or less gives 256 items.
    explicit QuadBatch(const std::shared_ptr<RenderDevice>& device, std::int32_t capacity = 0);
    ~QuadBatch() override;

    // InvalidOperationError while begun. Null states take the defaults.
    void Begin(std::int32_t sortMode = QuadSortMode::QueuedOrder, std::shared_ptr<BlendSettings> blend = nullptr,
               std::shared_ptr<SamplerSettings> sampler = nullptr,
               std::shared_ptr<DepthStencilSettings> depthStencil = nullptr,
               std::shared_ptr<RasterizerSettings> rasterizer = nullptr, std::shared_ptr<ShaderEffect> effect = nullptr,
               const std::optional<Matrix4>& transform = std::nullopt);
    // InvalidOperationError when not begun; the batch is idle afterwards whatever happens.
    void End();

    // The texel named by the origin lands on the position, and rotation turns the quad about that
    // point. Rotation is in radians, clockwise on screen because y grows downward. Flip is a set
    // of bits, so both mirrors can be combined.
    void DrawAtPosition(const std::shared_ptr<Texture2DObject>& texture, const Vec2f& position,
                        const std::optional<IntRect>& source, PackedColor color, float rotation, const Vec2f& origin,
                        const Vec2f& scale, std::int32_t flip, float depth);
    void DrawAtPositionUniformScale(const std::shared_ptr<Texture2DObject>& texture, const Vec2f& position,
                                    const std::optional<IntRect>& source, PackedColor color, float rotation,
                                    const Vec2f& origin, float scale, std::int32_t flip, float depth);
    // The destination gives the quad's size and the point where the origin lands. The origin is
    // still measured in source texels, not in destination pixels.
    void DrawToRectangleEx(const std::shared_ptr<Texture2DObject>& texture, const IntRect& destination,
                           const std::optional<IntRect>& source, PackedColor color, float rotation,
                           const Vec2f& origin, std::int32_t flip, float depth);
    // Unscaled: one source texel covers one unit of the batch's coordinates.
    void DrawAtPositionFromSource(const std::shared_ptr<Texture2DObject>& texture, const Vec2f& position,
                                  const std::optional<IntRect>& source, PackedColor color);
    void DrawToRectangle(const std::shared_ptr<Texture2DObject>& texture, const IntRect& destination,
                         const std::optional<IntRect>& source, PackedColor color);
    void DrawAtPositionWhole(const std::shared_ptr<Texture2DObject>& texture, const Vec2f& position, PackedColor color);
    void DrawToRectangleWhole(const std::shared_ptr<Texture2DObject>& texture, const IntRect& destination,
                              PackedColor color);

    void DrawText(const GlyphFont* font, std::string_view text, const Vec2f& position, PackedColor color);
    // The origin is in unscaled text units from the top left of the text block. A flip mirrors the
    // block as a whole, so the order of glyphs or lines turns round as well as each glyph's image.
    void DrawTextEx(const GlyphFont* font, std::string_view text, const Vec2f& position, PackedColor color,
                    float rotation, const Vec2f& origin, const Vec2f& scale, std::int32_t flip, float depth);
    void DrawTextUniformScale(const GlyphFont* font, std::string_view text, const Vec2f& position, PackedColor color,
                              float rotation, const Vec2f& origin, float scale, std::int32_t flip, float depth);
    // A null builder throws ArgumentNullError. Its characters are read during the call, so it may
    // be changed or freed afterwards, even before End.
    void DrawBuilderText(const GlyphFont* font, const std::u32string* builder, const Vec2f& position,
                         PackedColor color);
    void DrawBuilderTextEx(const GlyphFont* font, const std::u32string* builder, const Vec2f& position,
                           PackedColor color, float rotation, const Vec2f& origin, const Vec2f& scale,
                           std::int32_t flip, float depth);

    // True from the end of a successful Begin until End starts its work.
    bool IsBegun() const noexcept { return begun_; }
    const QuadBatcher& GetBatcher() const noexcept { return batcher_; }
    const std::shared_ptr<QuadBatchEffect>& GetSpriteEffect() const noexcept { return spriteEffect_; }

protected:
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "QuadBatch"; }

private:
    // Relies on the states stored by Begin and needs a live device, otherwise ObjectDisposedError.
    void ApplyStates();
    void CheckTextureDraw(const Texture2DObject* texture) const;
    void CheckTextDraw(const GlyphFont* font, bool hasText) const;
    void FlushIfDirect();
    // Texture coordinates of the source (or the whole texture) and the quad's natural size.
    void SourceCoordinates(const Texture2DObject& texture, const std::optional<IntRect>& source, Vec2f& size);
    void ApplyFlip(std::int32_t flip) noexcept;
    float SortKeyFor(const Texture2DObject& texture, float depth) const noexcept;
    // Only queues the glyphs; the public draw that calls it does the checks before and the flush
    // after.
    void QueueText(const GlyphFont& font, const TextSource& text, const Vec2f& position, PackedColor color);
    // The origin is taken by value because mirroring negates its components.
    void QueueTextEx(const GlyphFont& font, const TextSource& text, const Vec2f& position, PackedColor color,
                     float rotation, Vec2f origin, const Vec2f& scale, std::int32_t flip, float depth);

    // Initialized before the effect members, so a null device is rejected before an effect is
    // built for it.
    QuadBatcher batcher_;
    // The states are empty until the first Begin. Holding them here keeps them alive until a
    // deferred End applies them.
    std::shared_ptr<BlendSettings> blend_;
    std::shared_ptr<SamplerSettings> sampler_;
    std::shared_ptr<DepthStencilSettings> depthStencil_;
    std::shared_ptr<RasterizerSettings> rasterizer_;
    // Null means the built-in sprite pass draws the quads.
    std::shared_ptr<ShaderEffect> customEffect_;
    std::shared_ptr<QuadBatchEffect> spriteEffect_;
    std::shared_ptr<ShaderPass> spritePass_;
    // Meaningful only while begun; End leaves the last value in place.
    std::int32_t sortMode_ = QuadSortMode::QueuedOrder;
    bool begun_ = false;
    // Scratch values for the quad being built, written by SourceCoordinates and stale once its
    // corners are set. Nothing may read them across draws.
    Vec2f texTopLeft_;
    Vec2f texBottomRight_;
};

}  // namespace fw
