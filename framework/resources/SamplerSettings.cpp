/*
 * Holds sampling values, publishes six shared presets and translates the values into GL texture
 * parameters. The parameters belong to the texture bound on the active unit, so the caller selects
 * the unit first, and ApplyToGl sends its whole set each time instead of comparing with earlier
 * state. Filter codes pick a row of a table, address codes go through a switch, and both are
 * checked only when applied, not when set. Setters use the base class's guard; preset building and
 * copying write the fields directly.
 */
#include "framework/resources/SamplerSettings.h"

#include <string>
#include <utility>

#include "framework/base/Errors.h"
#include "framework/gl/GfxCapabilities.h"
#include "framework/gl/GlApi.h"
#include "framework/gl/GlEntryPoints.h"
#include "framework/resources/RenderStateContext.h"

namespace fw {
namespace {

constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
// What GL is told for "no limit": far above any mip chain.
constexpr GLint kUnlimitedMipLevel = 1000;
// The one filter code for which a level of anisotropy above 1 is sent.
constexpr std::int32_t kAnisotropicFilter = 2;

// Magnification needs a single column because GL has no mipmap variants for it.
struct FilterRow {
    GLint minifyWithMips;
    GLint minifyWithoutMips;
    GLint magnify;
};

// Indexed by filter code, so the row order is part of the code's meaning. Row 2, anisotropic,
// equals row 0, linear; the two differ only in the anisotropy sent along.
constexpr std::array<FilterRow, 9> kFilters{{
    {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_LINEAR},
    {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_NEAREST},
    {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_LINEAR},
    {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_LINEAR},
    {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, GL_NEAREST},
    {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_NEAREST},
    {GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_NEAREST},
    {GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, GL_LINEAR},
    {GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST, GL_LINEAR},
}};

}  // namespace

struct SamplerSettings::PresetTable {
    std::array<std::shared_ptr<SamplerSettings>, 6> presets;
};

SamplerSettings::SamplerSettings() {
    SetFiltering(0);
    SetWrapU(0);
    SetWrapV(0);
    SetWrapW(0);
    SetBorderColor(PackedColor::White);
    SetAnisotropyLimit(4);
    SetMipLevelLimit(0);
    SetMipBias(0.0f);
    SetAuxCodeA(1);
    SetAuxCodeB(0);
}

const SamplerSettings::PresetTable& SamplerSettings::InitPresets() {
    // The numbers are filter code, then address code: 2, 1 is anisotropic with clamp to edge. The
    // accessors below index by position, so the rows must keep this order.
    static const PresetTable table{{
        MakePreset("Sampler.AnisoEdge", 2, 1),
        MakePreset("Sampler.AnisoRepeat", 2, 0),
        MakePreset("Sampler.LinearEdge", 0, 1),
        MakePreset("Sampler.LinearRepeat", 0, 0),
        MakePreset("Sampler.NearestEdge", 1, 1),
        MakePreset("Sampler.NearestRepeat", 1, 0),
    }};
    return table;
}

std::shared_ptr<SamplerSettings> SamplerSettings::MakePreset(std::string name, std::int32_t filter,
                                                             std::int32_t address) {
    auto preset = std::make_shared<SamplerSettings>();
    preset->SetName(std::move(name));
    preset->filter_ = filter;
    // One address code serves all three axes of a preset.
    preset->wrapU_ = address;
    preset->wrapV_ = address;
    preset->wrapW_ = address;
    preset->MarkPreset();
    return preset;
}

const std::shared_ptr<SamplerSettings>& SamplerSettings::PresetAnisoEdge() { return InitPresets().presets[0]; }
const std::shared_ptr<SamplerSettings>& SamplerSettings::PresetAnisoRepeat() { return InitPresets().presets[1]; }
const std::shared_ptr<SamplerSettings>& SamplerSettings::PresetLinearEdge() { return InitPresets().presets[2]; }
const std::shared_ptr<SamplerSettings>& SamplerSettings::PresetLinearRepeat() { return InitPresets().presets[3]; }
const std::shared_ptr<SamplerSettings>& SamplerSettings::PresetNearestEdge() { return InitPresets().presets[4]; }
const std::shared_ptr<SamplerSettings>& SamplerSettings::PresetNearestRepeat() { return InitPresets().presets[5]; }
std::span<const std::shared_ptr<SamplerSettings>> SamplerSettings::Presets() { return InitPresets().presets; }

// Any code is accepted here; an unknown U or V code throws in ApplyToGl, while an unknown W code
// is never noticed, as W is not sent.
void SamplerSettings::SetWrapU(std::int32_t code) {
    CheckMutable();
    wrapU_ = code;
}
void SamplerSettings::SetWrapV(std::int32_t code) {
    CheckMutable();
    wrapV_ = code;
}
void SamplerSettings::SetWrapW(std::int32_t code) {
    CheckMutable();
    wrapW_ = code;
}
void SamplerSettings::SetBorderColor(PackedColor color) {
    CheckMutable();
    borderColor_ = color;
}
void SamplerSettings::SetFiltering(std::int32_t code) {
    CheckMutable();
    filter_ = code;
}
// Stored as given; AnisotropyToSend limits the value to what the device supports when it is
// applied.
void SamplerSettings::SetAnisotropyLimit(std::int32_t value) {
    CheckMutable();
    maxAnisotropy_ = value;
}
void SamplerSettings::SetMipLevelLimit(std::int32_t value) {
    CheckMutable();
    maxMipLevel_ = value;
}
void SamplerSettings::SetMipBias(float bias) {
    CheckMutable();
    mipBias_ = bias;
}
void SamplerSettings::SetAuxCodeA(std::int32_t code) {
    CheckMutable();
    auxCodeA_ = code;
}
void SamplerSettings::SetAuxCodeB(std::int32_t code) {
    CheckMutable();
    auxCodeB_ = code;
}

// The result is neither preset nor bound, so it can be edited whatever the source's status.
std::shared_ptr<SamplerSettings> SamplerSettings::Duplicate() const {
    auto copy = std::make_shared<SamplerSettings>();
    copy->CopyFrom(*this);
    return copy;
}

// A new field must be added here as well, or duplicates silently keep its default.
void SamplerSettings::CopyFrom(const SamplerSettings& source) {
    SetName(source.GetName());
    wrapU_ = source.wrapU_;
    wrapV_ = source.wrapV_;
    wrapW_ = source.wrapW_;
    borderColor_ = source.borderColor_;
    filter_ = source.filter_;
    maxAnisotropy_ = source.maxAnisotropy_;
    maxMipLevel_ = source.maxMipLevel_;
    mipBias_ = source.mipBias_;
    auxCodeA_ = source.auxCodeA_;
    auxCodeB_ = source.auxCodeB_;
}

std::uint32_t SamplerSettings::ToGlWrap(std::int32_t code) {
    switch (code) {
        case 0: return GL_REPEAT;
        case 1: return GL_CLAMP_TO_EDGE;
        case 2: return GL_MIRRORED_REPEAT;
        default: throw ArgumentError("unknown texture address mode " + std::to_string(code));
    }
}

float SamplerSettings::AnisotropyToSend(const RenderStateContext& device) const noexcept {
    // Returning 1 instead of skipping the call resets a texture that an anisotropic sampler was
    // applied to earlier.
    if (filter_ != kAnisotropicFilter) {
        return 1.0f;
    }
    const auto requested = static_cast<float>(maxAnisotropy_);
    const auto limit = static_cast<float>(device.GetCapabilities().AnisotropyLimit);
    // Caps at the device limit, then raises to 1, the smallest value GL accepts. With a device
    // limit of 16, a request of 4 stays 4, 32 becomes 16 and 0 becomes 1.
    const float value = requested > limit ? limit : requested;
    return value < 1.0f ? 1.0f : value;
}

void SamplerSettings::ApplyToGl(RenderStateContext& device, std::uint32_t target, bool useMips) {
    // A shared preset is never bound: binding it to one device would let that device's dispose
    // dispose an object every device uses.
    if (!IsBound() && !IsPreset() && !IsDisposed()) {
        // This comes before the filter check, so an object whose filter is then rejected stays
        // bound and can no longer be corrected through its setters.
        BindUnchecked(device.GetDeviceLink());
    }
    // Must come before the table lookup, since the code is used directly as an index.
    if (filter_ < 0 || filter_ >= static_cast<std::int32_t>(kFilters.size())) {
        throw NotSupportedError("unknown texture filter " + std::to_string(filter_));
    }
    const FilterRow& row = kFilters[static_cast<std::size_t>(filter_)];
    const GfxCapabilities& capabilities = device.GetCapabilities();
    if (capabilities.AnisotropicFilter) {
        GlEntryPoints::TexParameterFloat(target, kTextureMaxAnisotropy, AnisotropyToSend(device));
    }
    // A mipmap filter on a texture lacking its mip levels makes the texture incomplete in GL, so
    // such textures get the plain variant of the row.
    GlEntryPoints::TexParameterInt(target, GL_TEXTURE_MIN_FILTER, useMips ? row.minifyWithMips : row.minifyWithoutMips);
    GlEntryPoints::TexParameterInt(target, GL_TEXTURE_MAG_FILTER, row.magnify);
    GlEntryPoints::TexParameterInt(target, GL_TEXTURE_WRAP_S, static_cast<GLint>(ToGlWrap(wrapU_)));
    GlEntryPoints::TexParameterInt(target, GL_TEXTURE_WRAP_T, static_cast<GLint>(ToGlWrap(wrapV_)));
    if (capabilities.TextureLevelLimit) {
        // A limit of 3 is sent as 3; zero or less is sent as 1000. Sending it even without a limit
        // overwrites one that another sampler left on the same texture.
        GlEntryPoints::TexParameterInt(target, GL_TEXTURE_MAX_LEVEL,
                                       maxMipLevel_ > 0 ? maxMipLevel_ : kUnlimitedMipLevel);
    }
}

}  // namespace fw
