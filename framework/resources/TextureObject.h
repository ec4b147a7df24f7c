#pragma once

#include <cstdint>
#include <memory>

#include "framework/gl/GlEnumConversions.h"
#include "framework/resources/GfxResourceBase.h"

namespace fw {

class SamplerSettings;

// What every texture kind has: surface format, mip-level count, the GL texture with its target and
// format triple, a unique sort key and the sampler settings last applied to it. The kinds create
// their GL textures; the base only gives the name back, through the device's deferred deletion.
class TextureObject : public GfxResourceBase {
public:
    // GL texture name of a texture without a GL object.
    static constexpr std::int32_t NoGlTexture = -1;

    ~TextureObject() override;

    // Unique per texture, increasing in creation order; the sprite batch sorts by it.
    std::int32_t GetSortKey() const noexcept { return sortKey_; }
    std::int32_t GetFormat() const noexcept { return format_; }
    std::int32_t GetLevelCount() const noexcept { return levelCount_; }
    // NoGlTexture when there is no GL object.
    std::int32_t GetGlTextureName() const noexcept { return glName_; }
    std::uint32_t GetGlTarget() const noexcept { return glTarget_; }
    const GlTextureFormat& GetGlTextureFormat() const noexcept { return glFormat_; }

    // The sampler whose parameters GL last received for this texture; empty when none or unknown.
    const std::shared_ptr<SamplerSettings>& GetLastAppliedSampler() const noexcept { return lastSampler_; }
    void SetLastAppliedSampler(std::shared_ptr<SamplerSettings> sampler) noexcept { lastSampler_ = std::move(sampler); }

    // Levels of a full mip chain for the largest of the sizes: 1 + floor(log2(max)), at least 1.
    static std::int32_t CountMipLevels(std::int32_t width, std::int32_t height = 0, std::int32_t depth = 0) noexcept;
    // The size of a mip level: halved (truncating) level times, then every 0 raised to 1.
    static void LevelSize(std::int32_t width, std::int32_t height, std::int32_t level, std::int32_t& levelWidth,
                          std::int32_t& levelHeight) noexcept;
    static void LevelSize(std::int32_t width, std::int32_t height, std::int32_t depth, std::int32_t level,
                          std::int32_t& levelWidth, std::int32_t& levelHeight, std::int32_t& levelDepth) noexcept;
    // Bytes of a row of width texels in this texture's format; for a block-compressed format one row
    // of four-texel-wide blocks. ArithmeticOverflowError when the count does not fit 32 bits.
    std::int32_t RowPitch(std::int32_t width) const;

    // Hands the GL name to the device's deferred deletion (once) and forgets it.
    void ReleaseGlTexture();
    // ReleaseGlTexture, and forgets the last applied sampler.
    void ResetGlState();
    void HandleDeviceReset() override;

protected:
    // Takes the next sort key, even when the kind's constructor then fails.
    TextureObject();

    void SetFormat(std::int32_t format) noexcept { format_ = format; }
    void SetLevelCount(std::int32_t levelCount) noexcept { levelCount_ = levelCount; }
    void SetGlTexture(std::int32_t name, std::uint32_t target) noexcept {
        glName_ = name;
        glTarget_ = target;
    }
    void SetGlTextureFormat(const GlTextureFormat& format) noexcept { glFormat_ = format; }

    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "TextureObject"; }

private:
    std::shared_ptr<SamplerSettings> lastSampler_;
    std::int32_t format_ = 0;
    std::int32_t levelCount_ = 0;
    std::int32_t sortKey_ = 0;
    std::int32_t glName_ = NoGlTexture;
    std::uint32_t glTarget_ = 0;
    GlTextureFormat glFormat_;
};

}  // namespace fw
