/*
 * Provides what textures have in common: a creation-order sort key, mip-level arithmetic and the
 * return of the GL name. ReleaseGlTexture and the destructor queue the name with the device and
 * then set it to NoGlTexture, so it is not queued twice. Reset and dispose both go through
 * ReleaseGlTexture and also drop the remembered sampler, since its parameters belonged to the GL
 * texture that is gone.
 */
#include "framework/resources/TextureObject.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>

#include "framework/base/Errors.h"
#include "framework/resources/GfxDeviceLink.h"
#include "framework/resources/SamplerSettings.h"

namespace fw {
namespace {

// Relaxed order is enough because only the counter's own value matters. The first texture gets key
// 1, as fetch_add returns the old value.
std::int32_t NextSortKey() noexcept {
    static std::atomic<std::uint32_t> counter{0};
    // Wraps through the unsigned type after 2^32 textures rather than overflowing.
    return static_cast<std::int32_t>(counter.fetch_add(1, std::memory_order_relaxed) + 1u);
}

// After 32 halvings every 32-bit value is 0, so further levels change nothing.
constexpr std::int32_t kMaxUsefulHalvings = 32;

// Size 5 at level 2 goes 5, 2, 1; at level 3 it reaches 0 and is returned as 1.
std::int32_t HalveTimes(std::int32_t value, std::int32_t times) noexcept {
    const std::int32_t count = std::min(times, kMaxUsefulHalvings);
    for (std::int32_t i = 0; i < count; ++i) {
        value /= 2;
    }
    return value == 0 ? 1 : value;
}

}  // namespace

TextureObject::TextureObject() : sortKey_(NextSortKey()) {}

TextureObject::~TextureObject() {
    // Without an explicit dispose the GL name must still reach the deletion queue; the registry entry
    // goes first, so a device walking its registry never reaches this half-destroyed texture.
    if (!IsDisposed()) {
        // The device is fetched before unregistering and held by this pointer, so the name can
        // still be queued after the registry entry is gone.
        const std::shared_ptr<GfxDeviceLink> device = GetDevice();
        UnregisterFromDevice();
        if (glName_ > 0 && device != nullptr) {
            device->QueueTextureDeletion(static_cast<std::uint32_t>(glName_));
        }
        glName_ = NoGlTexture;
    }
}

std::int32_t TextureObject::CountMipLevels(std::int32_t width, std::int32_t height, std::int32_t depth) noexcept {
    std::int32_t largest = std::max({width, height, depth});
    if (largest < 2) {
        return 1;
    }
    std::int32_t levels = 1;
    // 256 takes eight halvings to reach 1 and so has 9 levels; 5 goes 5, 2, 1 and has 3.
    while (largest > 1) {
        largest /= 2;
        ++levels;
    }
    return levels;
}

void TextureObject::LevelSize(std::int32_t width, std::int32_t height, std::int32_t level, std::int32_t& levelWidth,
                              std::int32_t& levelHeight) noexcept {
    levelWidth = HalveTimes(width, level);
    levelHeight = HalveTimes(height, level);
}

void TextureObject::LevelSize(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t level,
                              std::int32_t& levelWidth, std::int32_t& levelHeight, std::int32_t& levelDepth) noexcept {
    levelWidth = HalveTimes(width, level);
    levelHeight = HalveTimes(height, level);
    levelDepth = HalveTimes(depth, level);
}

std::int32_t TextureObject::RowPitch(std::int32_t width) const {
    const std::int64_t unitBytes = GlEnumConversions::FormatByteSize(format_);
    // Blocks round up: a width of 5 gives (5 + 3) / 4 = 2 units. The arithmetic runs in 64 bits so
    // that the range check sees the true product.
    const std::int64_t units =
        GlEnumConversions::IsBlockCompressed(format_) ? (static_cast<std::int64_t>(width) + 3) / 4 : width;
    const std::int64_t pitch = units * unitBytes;
    if (pitch > std::numeric_limits<std::int32_t>::max() || pitch < std::numeric_limits<std::int32_t>::min()) {
        throw ArithmeticOverflowError("a row of " + std::to_string(width) + " texels does not fit 32 bits");
    }
    return static_cast<std::int32_t>(pitch);
}

void TextureObject::ReleaseGlTexture() {
    if (glName_ > 0) {
        if (const std::shared_ptr<GfxDeviceLink> device = GetDevice()) {
            device->QueueTextureDeletion(static_cast<std::uint32_t>(glName_));
        }
    }
    glName_ = NoGlTexture;
}

void TextureObject::ResetGlState() {
    ReleaseGlTexture();
    lastSampler_.reset();
}

void TextureObject::HandleDeviceReset() { ResetGlState(); }

void TextureObject::DisposeCore(bool disposing) {
    // A repeated dispose skips the release and only reaches the base.
    if (!IsDisposed()) {
        ReleaseGlTexture();
        lastSampler_.reset();
    }
    GfxResourceBase::DisposeCore(disposing);
}

}  // namespace fw
