#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/resources/GfxResourceBase.h"
#include "framework/resources/ShaderAttribute.h"
#include "framework/resources/ShaderSamplerSlot.h"

namespace fw {

// One stage of an effect: GLSL source with its sampler, constant-buffer and attribute tables.
// Compiles lazily, the first time a program needs it; a failed compile raises with the driver's log
// and is tried again with a new GL shader at the next use. Attribute locations are kept per linked
// program, since one vertex shader links with many pixel shaders and each link may place its
// attributes differently.
class GpuShader : public GfxResourceBase {
public:
    static constexpr std::int32_t StageVertex = 0;
    static constexpr std::int32_t StagePixel = 1;

    // No GL work: the code bytes are kept as source text and hashed.
    GpuShader(const std::shared_ptr<GfxDeviceLink>& device, std::int32_t stage, std::span<const std::uint8_t> code,
              std::vector<ShaderSamplerSlot> samplers, std::vector<std::int32_t> constantBufferIndexes,
              std::vector<ShaderAttribute> attributes);
    ~GpuShader() override;

    static std::int32_t GetProfile() noexcept { return 0; }

    std::int32_t GetHashKey() const noexcept { return hashKey_; }
    const std::vector<ShaderSamplerSlot>& GetSamplers() const noexcept { return samplers_; }
    const std::vector<std::int32_t>& GetConstantBufferIndexes() const noexcept { return constantBufferIndexes_; }
    std::int32_t GetStage() const noexcept { return stage_; }
    const std::vector<ShaderAttribute>& GetAttributes() const noexcept { return attributes_; }
    const std::string& GetSource() const noexcept { return source_; }

    // The GL shader, created and compiled on first use. A compile failure releases the GL shader
    // and raises InvalidOperationError carrying the driver's log.
    std::int32_t GetGlShader();
    // The GL name while one exists, -1 otherwise; no GL work.
    std::int32_t PeekGlShader() const noexcept { return glShader_; }

    // Records where the program placed each attribute (-1 for one the linker removed).
    void QueryAttributeLocations(std::uint32_t program);
    // The location in that program of the first attribute with the usage and index; -1 when the
    // table has none or the program was never queried.
    std::int32_t FindAttributeLocation(std::uint32_t program, std::int32_t usage, std::int32_t usageIndex) const;
    // The same over the locations the effect file gave.
    std::int32_t FindAttributeLocation(std::int32_t usage, std::int32_t usageIndex) const;
    // Forgets the locations recorded for a program that is going away.
    void ForgetProgram(std::uint32_t program);

    // Points every sampler uniform the (current) program has at its texture slot.
    void BindSamplers(std::uint32_t program);

    void HandleDeviceReset() override { ReleaseGlShader(); }
    // Hands the GL shader to the device's deferred deletion, once.
    void ReleaseGlShader();

protected:
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "GpuShader"; }

private:
    std::int32_t hashKey_;
    std::vector<ShaderSamplerSlot> samplers_;
    std::vector<std::int32_t> constantBufferIndexes_;
    std::int32_t stage_;
    std::vector<ShaderAttribute> attributes_;
    std::string source_;
    std::int32_t glShader_ = -1;
    std::map<std::uint32_t, std::vector<std::int32_t>> locationsByProgram_;
};

}  // namespace fw
