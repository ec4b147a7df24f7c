#pragma once

#include <cstdint>
#include <memory>

#include "framework/graphics/RenderDevice.h"
#include "framework/resources/TextureObject.h"

namespace testsupport {

// A texture kind that adopts a GL name made elsewhere (by the test, or none at all), for tests of
// the texture base and the slot sets before the real texture kinds exist.
class StubTexture final : public fw::TextureObject {
public:
    StubTexture(const std::shared_ptr<fw::RenderDevice>& device, std::int32_t glName, std::uint32_t glTarget,
                std::int32_t levelCount = 1, std::int32_t format = 0) {
        AttachDevice(device);
        SetFormat(format);
        SetLevelCount(levelCount);
        SetGlTexture(glName, glTarget);
    }

    static std::shared_ptr<StubTexture> Make(const std::shared_ptr<fw::RenderDevice>& device, std::int32_t glName,
                                             std::uint32_t glTarget, std::int32_t levelCount = 1,
                                             std::int32_t format = 0) {
        return std::make_shared<StubTexture>(device, glName, glTarget, levelCount, format);
    }

protected:
    const char* TypeName() const noexcept override { return "StubTexture"; }
};

}  // namespace testsupport
