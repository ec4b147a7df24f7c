#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/graphics/EffectFileHeader.h"
#include "framework/graphics/ShaderTechniqueList.h"
#include "framework/resources/GfxResourceBase.h"

namespace fw {

class BinaryReader;
class EffectParamCollection;
class GpuShader;
class RenderDevice;
class UniformBlock;

// An effect: shaders, the parameters that feed them, constant buffers packing those parameters,
// and techniques of passes. Built from an effect binary; each distinct binary (by effect key) is
// parsed once per device into a cached source, and every effect a caller makes is a clone of it:
// own parameter values and constant buffers, shared shaders and render states.
//
// A binary is never trusted: counts are bounded by the bytes left, nesting is capped, every index
// into the effect's tables is checked while parsing, and a failed parse caches nothing.
class ShaderEffect : public GfxResourceBase {
public:
    // Deepest nesting of parameter tables (arrays of structures of ...) a binary may use.
    static constexpr int MaxParameterDepth = 16;

    // An empty source effect on the device; ArgumentNullError without a device.
    explicit ShaderEffect(const std::shared_ptr<RenderDevice>& device);
    // A clone of source; ArgumentNullError for a missing source or one without a device.
    explicit ShaderEffect(const ShaderEffect* source);
    ShaderEffect(const std::shared_ptr<RenderDevice>& device, std::span<const std::uint8_t> code);
    ShaderEffect(const std::shared_ptr<RenderDevice>& device, std::span<const std::uint8_t> code, std::int32_t offset,
                 std::int32_t count);
    ~ShaderEffect() override;

    // Reads and checks the header at offset: GeneralError for a wrong signature, a version below or
    // above 10 and a profile other than 0, in that order; ArgumentError when the bytes are too few.
    static EffectFileHeader ReadHeader(std::span<const std::uint8_t> code, std::int32_t offset);

    virtual std::shared_ptr<ShaderEffect> Clone() const;
    // Runs before a pass of this effect is applied; the built-in effects update parameters here.
    virtual void PreApply() {}

    const std::shared_ptr<EffectParamCollection>& GetParameters() const noexcept { return parameters_; }
    const ShaderTechniqueList& GetTechniques() const noexcept { return techniques_; }
    const std::vector<std::shared_ptr<UniformBlock>>& GetConstantBuffers() const noexcept { return constantBuffers_; }
    const std::vector<std::shared_ptr<GpuShader>>& GetShaders() const noexcept { return *shaders_; }
    const std::shared_ptr<ShaderTechnique>& GetSelectedTechnique() const noexcept { return currentTechnique_; }
    // Not checked against this effect's techniques.
    void SelectTechnique(std::shared_ptr<ShaderTechnique> technique) noexcept {
        currentTechnique_ = std::move(technique);
    }
    bool IsClone() const noexcept { return isClone_; }

    void HandleDeviceReset() override;

    // Compiles and links the program of every pass now (main thread, GL current), leaving the
    // current GL program as it was. A failure raises InvalidOperationError with the driver's log.
    void LinkPrograms();

    // Fills a device-form effect from the body of a binary.
    void ReadBody(BinaryReader& reader);

protected:
    void CopyFrom(const ShaderEffect& source);
    void DisposeCore(bool disposing) override;
    const char* TypeName() const noexcept override { return "ShaderEffect"; }

private:
    std::shared_ptr<EffectParamCollection> parameters_;
    ShaderTechniqueList techniques_;
    std::shared_ptr<ShaderTechnique> currentTechnique_;
    std::vector<std::shared_ptr<UniformBlock>> constantBuffers_;
    std::shared_ptr<const std::vector<std::shared_ptr<GpuShader>>> shaders_;
    bool isClone_ = false;
};

}  // namespace fw
