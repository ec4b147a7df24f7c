#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/resources/RenderStateObject.h"

namespace fw {

class RenderStateContext;

// The depth test (on or off, compare function, depth writes) and the stencil test (on or off,
// reference, read and write masks, compare function and operations for front faces and, when
// two-sided, separately for back faces).
//
// Compare codes: 0 always, 1 never, 2 less, 3 less or equal, 4 equal, 5 greater or equal,
// 6 greater, 7 not equal; any other code means always. Stencil operation codes: 0 keep, 1 zero,
// 2 replace, 3 increment wrapping, 4 decrement wrapping, 5 increment clamping, 6 decrement
// clamping, 7 invert; any other code means keep.
class DepthStencilSettings : public RenderStateObject {
public:
    DepthStencilSettings();

    // Depth test and depth writes on: the device's initial state.
    static const std::shared_ptr<DepthStencilSettings>& PresetReadWrite();
    // Depth test on, depth writes off.
    static const std::shared_ptr<DepthStencilSettings>& PresetReadOnly();
    // Depth test and depth writes off.
    static const std::shared_ptr<DepthStencilSettings>& PresetIgnore();
    static std::span<const std::shared_ptr<DepthStencilSettings>> Presets();

    bool GetDepthTest() const noexcept { return depthTest_; }
    void SetDepthTest(bool enabled);
    bool GetDepthWrite() const noexcept { return depthWrite_; }
    void SetDepthWrite(bool enabled);
    std::int32_t GetDepthCompare() const noexcept { return depthCompare_; }
    void SetDepthCompare(std::int32_t code);
    bool GetStencilTest() const noexcept { return stencilTest_; }
    void SetStencilTest(bool enabled);
    std::int32_t GetStencilRef() const noexcept { return stencilRef_; }
    void SetStencilRef(std::int32_t value);
    std::int32_t GetStencilReadMask() const noexcept { return stencilReadMask_; }
    void SetStencilReadMask(std::int32_t mask);
    std::int32_t GetStencilWriteMask() const noexcept { return stencilWriteMask_; }
    void SetStencilWriteMask(std::int32_t mask);
    bool GetTwoSidedStencil() const noexcept { return twoSidedStencil_; }
    void SetTwoSidedStencil(bool enabled);
    std::int32_t GetFrontStencilCompare() const noexcept { return frontCompare_; }
    void SetFrontStencilCompare(std::int32_t code);
    std::int32_t GetFrontFailOp() const noexcept { return frontFailOp_; }
    void SetFrontFailOp(std::int32_t code);
    std::int32_t GetFrontDepthFailOp() const noexcept { return frontDepthFailOp_; }
    void SetFrontDepthFailOp(std::int32_t code);
    std::int32_t GetFrontPassOp() const noexcept { return frontPassOp_; }
    void SetFrontPassOp(std::int32_t code);
    std::int32_t GetBackStencilCompare() const noexcept { return backCompare_; }
    void SetBackStencilCompare(std::int32_t code);
    std::int32_t GetBackFailOp() const noexcept { return backFailOp_; }
    void SetBackFailOp(std::int32_t code);
    std::int32_t GetBackDepthFailOp() const noexcept { return backDepthFailOp_; }
    void SetBackDepthFailOp(std::int32_t code);
    std::int32_t GetBackPassOp() const noexcept { return backPassOp_; }
    void SetBackPassOp(std::int32_t code);

    std::shared_ptr<DepthStencilSettings> Duplicate() const;

    // Brings GL's depth and stencil state into line, in a fixed order of steps, sending only the
    // steps whose values differ from the device's last-applied copy (every step when force is set),
    // and recording what was sent. Raises nothing: every code has a GL value.
    void ApplyToGl(RenderStateContext& device, bool force);

    static std::uint32_t ToGlCompare(std::int32_t code) noexcept;
    static std::uint32_t ToGlStencilOp(std::int32_t code) noexcept;

protected:
    const char* TypeName() const noexcept override { return "DepthStencilSettings"; }

private:
    struct PresetTable;
    static const PresetTable& InitPresets();
    static std::shared_ptr<DepthStencilSettings> MakePreset(std::string name, bool depthTest, bool depthWrite);
    void CopyFrom(const DepthStencilSettings& source);
    void ApplyTwoSidedStencil(DepthStencilSettings& last, bool sidesChanged);
    void ApplyOneSidedStencil(DepthStencilSettings& last, bool sidesChanged);

    bool depthTest_ = true;
    bool depthWrite_ = true;
    std::int32_t backDepthFailOp_ = 0;
    std::int32_t backFailOp_ = 0;
    std::int32_t backCompare_ = 0;
    std::int32_t backPassOp_ = 0;
    std::int32_t depthCompare_ = 3;
    std::int32_t stencilRef_ = 0;
    std::int32_t frontDepthFailOp_ = 0;
    bool stencilTest_ = false;
    std::int32_t frontFailOp_ = 0;
    std::int32_t frontCompare_ = 0;
    std::int32_t stencilReadMask_ = 0x7FFFFFFF;
    std::int32_t frontPassOp_ = 0;
    std::int32_t stencilWriteMask_ = 0x7FFFFFFF;
    bool twoSidedStencil_ = false;
};

}  // namespace fw
