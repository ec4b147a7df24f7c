/*
 * Turns texture draws made between Begin and End into quads queued in the batcher, and sets the
 * device states they are drawn under. Begin stores the sort mode and states; a draw checks its
 * arguments, takes an item, gives it a texture, a sort key and four corners, and in DrawAtOnce
 * mode flushes immediately. In the other modes the quads wait for End, which applies the states
 * and flushes the queue. SourceCoordinates, ApplyFlip and the item setters pass texture
 * coordinates through two shared members, so they must run in that order and one batch cannot
 * serve two threads at once.
 */
#include "framework/graphics/QuadBatch.h"

#include <cmath>

#include "framework/base/Errors.h"
#include "framework/graphics/QuadBatchEffect.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/math/Precision.h"
#include "framework/resources/BlendSettings.h"
#include "framework/resources/DepthStencilSettings.h"
#include "framework/resources/RasterizerSettings.h"
#include "framework/resources/SamplerSettings.h"
#include "framework/resources/SamplerSlotSet.h"
#include "framework/resources/Texture2DObject.h"

namespace fw {
namespace {

// Results are rounded to float once, when they are stored.
using precision::Narrow;

// Runs inside the initializer list, before the constructor body: the batcher takes a reference,
// and forming one from a null pointer would be undefined behaviour, so null becomes an
// ArgumentNullError first.
RenderDevice& RequireDevice(const std::shared_ptr<RenderDevice>& device) {
    if (!device) {
        throw ArgumentNullError("device");
    }
    return *device;
}

}  // namespace

QuadBatch::QuadBatch(const std::shared_ptr<RenderDevice>& device, std::int32_t capacity)
    : batcher_(RequireDevice(device), capacity) {
    AttachDevice(device);
    spriteEffect_ = std::make_shared<QuadBatchEffect>(device);
    // The first pass of the selected technique is looked up once and kept, so ApplyStates can
    // apply it without walking the effect again.
    spritePass_ = spriteEffect_->GetSelectedTechnique()->GetPasses().GetAt(0);
}

QuadBatch::~QuadBatch() { UnregisterFromDevice(); }

void QuadBatch::Begin(std::int32_t sortMode, std::shared_ptr<BlendSettings> blend,
                      std::shared_ptr<SamplerSettings> sampler, std::shared_ptr<DepthStencilSettings> depthStencil,
                      std::shared_ptr<RasterizerSettings> rasterizer, std::shared_ptr<ShaderEffect> effect,
                      const std::optional<Matrix4>& transform) {
    // Checked before any member changes, so a nested Begin leaves the running batch's mode and
    // states as they were.
    if (begun_) {
        throw InvalidOperationError("Begin cannot be called again before End");
    }
    sortMode_ = sortMode;
    // Each Begin replaces all the states: a null argument selects the preset, not whatever the
    // previous batch used.
    blend_ = blend ? std::move(blend) : BlendSettings::PresetPremultiplied();
    sampler_ = sampler ? std::move(sampler) : SamplerSettings::PresetLinearEdge();
    depthStencil_ = depthStencil ? std::move(depthStencil) : DepthStencilSettings::PresetIgnore();
    rasterizer_ = rasterizer ? std::move(rasterizer) : RasterizerSettings::PresetCullCcw();
    customEffect_ = std::move(effect);
    // Passed on even when empty, which removes a transform left over from the previous batch.
    spriteEffect_->SetTransform(transform);
    // In this mode every draw flushes by itself, so the states must be on the device before the
    // first one. The other modes set them in End, just before the only flush.
    if (sortMode_ == QuadSortMode::DrawAtOnce) {
        ApplyStates();
    }
    // Set last: if applying the states throws, the batch does not count as begun and Begin can be
    // called again.
    begun_ = true;
}

void QuadBatch::End() {
    if (!begun_) {
        throw InvalidOperationError("End was called without Begin");
    }
    // Cleared ahead of the steps that can throw, which is what leaves the batch idle after a
    // failed End.
    begun_ = false;
    if (sortMode_ != QuadSortMode::DrawAtOnce) {
        ApplyStates();
    }
    batcher_.Flush(sortMode_, customEffect_.get());
}

void QuadBatch::ApplyStates() {
    // The device is asked for on each call rather than kept; getting none is reported as use of a
    // disposed batch.
    const std::shared_ptr<RenderDevice> device = RenderDevice::From(GetDevice());
    if (!device) {
        throw ObjectDisposedError("QuadBatch");
    }
    device->SetBlendState(blend_);
    device->SetDepthStencilState(depthStencil_);
    device->SetRasterizerState(rasterizer_);
    // Slot 0 is also where the batcher binds each run's texture, so sampler and texture must stay
    // on the same slot.
    device->GetSamplers().Set(0, sampler_);
    // Without a custom effect this is the pass the quads are drawn with, as the batcher then
    // applies none itself. A custom effect's passes are applied later, on top of this one.
    spritePass_->Apply();
}

// Called by the texture draws before they take an item, so a rejected call leaves nothing in the
// queue. A null texture is reported ahead of a missing Begin.
void QuadBatch::CheckTextureDraw(const Texture2DObject* texture) const {
    if (texture == nullptr) {
        throw ArgumentNullError("texture");
    }
    if (!begun_) {
        throw InvalidOperationError("Begin must be called before drawing");
    }
}

// The flag lets one check serve both kinds of text: a string_view has no null state and its
// callers pass true, while a builder pointer can be null. Empty text passes and simply queues no
// quads.
void QuadBatch::CheckTextDraw(const GlyphFont* font, bool hasText) const {
    if (font == nullptr) {
        throw ArgumentNullError("font");
    }
    if (!hasText) {
        throw ArgumentNullError("text");
    }
    if (!begun_) {
        throw InvalidOperationError("Begin must be called before drawing");
    }
}

// Does nothing in the queued modes. The text draws call it once after their last glyph, so a
// string costs one flush and not one per character.
void QuadBatch::FlushIfDirect() {
    if (sortMode_ == QuadSortMode::DrawAtOnce) {
        batcher_.Flush(QuadSortMode::DrawAtOnce, customEffect_.get());
    }
}

// Coordinates are texel positions times the size of one texel. With a TexelWidth of 1/256, a
// source with X 64 and Width 32 runs from 0.25 to 0.375, and the size returned is 32.
void QuadBatch::SourceCoordinates(const Texture2DObject& texture, const std::optional<IntRect>& source, Vec2f& size) {
    if (source) {
        const IntRect& s = *source;
        texTopLeft_ = Vec2f(texture.TexelWidth() * static_cast<float>(s.X), texture.TexelHeight() * static_cast<float>(s.Y));
        // X plus Width is summed in 64 bits, so extreme rectangles cannot overflow before the
        // conversion to float.
        texBottomRight_ = Vec2f(texture.TexelWidth() * static_cast<float>(static_cast<std::int64_t>(s.X) + s.Width),
                                texture.TexelHeight() * static_cast<float>(static_cast<std::int64_t>(s.Y) + s.Height));
        size = Vec2f(static_cast<float>(s.Width), static_cast<float>(s.Height));
    } else {
        texTopLeft_ = Vec2f(0.0f, 0.0f);
        texBottomRight_ = Vec2f(1.0f, 1.0f);
        size = Vec2f(static_cast<float>(texture.Width()), static_cast<float>(texture.Height()));
    }
}

// Swaps coordinates and leaves the corners alone, so the quad keeps its place and its winding;
// mirroring by a negative width would reverse the winding and expose the quad to culling. A range
// of 0.25 to 0.375 then puts 0.375 at the left edge. Must follow SourceCoordinates, which
// overwrites both members.
void QuadBatch::ApplyFlip(std::int32_t flip) noexcept {
    if ((flip & QuadFlip::MirrorY) != 0) {
        std::swap(texTopLeft_.Y, texBottomRight_.Y);
    }
    if ((flip & QuadFlip::MirrorX) != 0) {
        std::swap(texTopLeft_.X, texBottomRight_.X);
    }
}

// The batcher sorts by ascending key, so the descending mode negates the depth: 0.2 and 0.9 become
// -0.2 and -0.9, and 0.9 is drawn first. Equal keys keep their queue order.
float QuadBatch::SortKeyFor(const Texture2DObject& texture, float depth) const noexcept {
    switch (sortMode_) {
        case QuadSortMode::GroupByTexture: return static_cast<float>(texture.GetSortKey());
        case QuadSortMode::DepthDescending: return -depth;
        case QuadSortMode::DepthAscending: return depth;
        default: return 0.0f;
    }
}

void QuadBatch::DrawAtPosition(const std::shared_ptr<Texture2DObject>& texture, const Vec2f& position,
                               const std::optional<IntRect>& source, PackedColor color, float rotation,
                               const Vec2f& origin, const Vec2f& scale, std::int32_t flip, float depth) {
    CheckTextureDraw(texture.get());
    // GrowPool resizes the pool and can move its items, so this reference must not be kept beyond
    // the current draw.
    QuadBatchItem& item = batcher_.NextItem();
    batcher_.SetItemTexture(item, texture);
    item.SortKey = SortKeyFor(*texture, depth);
    Vec2f size;
    SourceCoordinates(*texture, source, size);
    ApplyFlip(flip);
    // The origin is in source texels and is scaled like the quad, so that texel lands on the
    // position. With origin 16, size 32, scale 2 and position 100, the offset is 32 and the quad
    // runs from 68 to 132, with texel 16 at 100.
    const float ox = origin.X * scale.X;
    const float oy = origin.Y * scale.Y;
    const float w = size.X * scale.X;
    const float h = size.Y * scale.Y;
    // An unrotated quad needs no sine or cosine, and its offset can be subtracted directly. A
    // rotated one passes the offset separately, because the rectangle has to turn about the
    // position.
    if (rotation == 0.0f) {
        item.SetAxisAligned(position.X - ox, position.Y - oy, w, h, color, texTopLeft_, texBottomRight_, depth);
    } else {
        item.SetRotated(position.X, position.Y, -ox, -oy, w, h, Narrow(std::sin(static_cast<double>(rotation))),
                        Narrow(std::cos(static_cast<double>(rotation))), color, texTopLeft_, texBottomRight_, depth);
    }
    FlushIfDirect();
}

void QuadBatch::DrawAtPositionUniformScale(const std::shared_ptr<Texture2DObject>& texture, const Vec2f& position,
                                           const std::optional<IntRect>& source, PackedColor color, float rotation,
                                           const Vec2f& origin, float scale, std::int32_t flip, float depth) {
    DrawAtPosition(texture, position, source, color, rotation, origin, Vec2f(scale, scale), flip, depth);
}

void QuadBatch::DrawToRectangleEx(const std::shared_ptr<Texture2DObject>& texture, const IntRect& destination,
                                  const std::optional<IntRect>& source, PackedColor color, float rotation,
                                  const Vec2f& origin, std::int32_t flip, float depth) {
    CheckTextureDraw(texture.get());
    QuadBatchItem& item = batcher_.NextItem();
    batcher_.SetItemTexture(item, texture);
    item.SortKey = SortKeyFor(*texture, depth);
    Vec2f size;
    SourceCoordinates(*texture, source, size);
    ApplyFlip(flip);
    // The origin is given in source texels: scaled to the destination, never dividing by zero.
    const double dw = destination.Width;
    const double dh = destination.Height;
    // Without a source, the origin becomes a fraction of the whole texture and then a distance in
    // the destination: origin 16 in a texture 64 wide, drawn 128 wide, gives 32.
    double ox = dw * origin.X * texture->TexelWidth();
    double oy = dh * origin.Y * texture->TexelHeight();
    if (source) {
        // With a source, the fraction is of the source instead: origin 16 in a source 32 wide,
        // drawn 128 wide, gives 64. A zero extent keeps the value based on the whole texture.
        if (source->Width != 0) {
            ox = dw * origin.X / source->Width;
        }
        if (source->Height != 0) {
            oy = dh * origin.Y / source->Height;
        }
    }
    const float x = Narrow(ox);
    const float y = Narrow(oy);
    const auto w = static_cast<float>(destination.Width);
    const auto h = static_cast<float>(destination.Height);
    if (rotation == 0.0f) {
        // The destination's X and Y are where the origin lands, so they are the top left corner
        // only when the origin is zero.
        item.SetAxisAligned(static_cast<float>(destination.X) - x, static_cast<float>(destination.Y) - y, w, h, color,
                            texTopLeft_, texBottomRight_, depth);
    } else {
        item.SetRotated(static_cast<float>(destination.X), static_cast<float>(destination.Y), -x, -y, w, h,
                        Narrow(std::sin(static_cast<double>(rotation))),
                        Narrow(std::cos(static_cast<double>(rotation))), color, texTopLeft_, texBottomRight_, depth);
    }
    FlushIfDirect();
}

void QuadBatch::DrawAtPositionFromSource(const std::shared_ptr<Texture2DObject>& texture, const Vec2f& position,
                                         const std::optional<IntRect>& source, PackedColor color) {
    CheckTextureDraw(texture.get());
    QuadBatchItem& item = batcher_.NextItem();
    batcher_.SetItemTexture(item, texture);
    // This draw has no depth, so under the depth modes its key is 0: it comes before positive
    // depths when ascending and after them when descending.
    item.SortKey = sortMode_ == QuadSortMode::GroupByTexture ? static_cast<float>(texture->GetSortKey()) : 0.0f;
    Vec2f size;
    SourceCoordinates(*texture, source, size);
    item.SetAxisAligned(position.X, position.Y, size.X, size.Y, color, texTopLeft_, texBottomRight_, 0.0f);
    FlushIfDirect();
}

void QuadBatch::DrawToRectangle(const std::shared_ptr<Texture2DObject>& texture, const IntRect& destination,
                                const std::optional<IntRect>& source, PackedColor color) {
    CheckTextureDraw(texture.get());
    QuadBatchItem& item = batcher_.NextItem();
    batcher_.SetItemTexture(item, texture);
    item.SortKey = sortMode_ == QuadSortMode::GroupByTexture ? static_cast<float>(texture->GetSortKey()) : 0.0f;
    Vec2f size;
    // Called for the texture coordinates alone; the quad's size comes from the destination, which
    // stretches the source to fit.
    SourceCoordinates(*texture, source, size);
    item.SetAxisAligned(static_cast<float>(destination.X), static_cast<float>(destination.Y),
                        static_cast<float>(destination.Width), static_cast<float>(destination.Height), color,
                        texTopLeft_, texBottomRight_, 0.0f);
    FlushIfDirect();
}

void QuadBatch::DrawAtPositionWhole(const std::shared_ptr<Texture2DObject>& texture, const Vec2f& position,
                                    PackedColor color) {
    DrawAtPositionFromSource(texture, position, std::nullopt, color);
}

void QuadBatch::DrawToRectangleWhole(const std::shared_ptr<Texture2DObject>& texture, const IntRect& destination,
                                     PackedColor color) {
    DrawToRectangle(texture, destination, std::nullopt, color);
}

void QuadBatch::DisposeCore(bool disposing) {
    // The effect is created by the batch and so disposed with it, but only on an explicit, first
    // disposal. The states and custom effect handed to Begin are left to their owners.
    if (disposing && !IsDisposed() && spriteEffect_) {
        spriteEffect_->Dispose();
    }
    GfxResourceBase::DisposeCore(disposing);
}

}  // namespace fw
