#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/backend/headless/PresentedFrame.h"
#include "tests/e2e/driver/ScriptedPlayer.h"

namespace e2e {

class E2eDriver;
class Script;

// The frames a scenario keeps at its checkpoints. Taking one costs exactly one display refresh,
// in the window as in the headless run, so both runs keep the frame of the same refresh: reading
// back is switched on before the refresh and off after it (reading every frame back would slow the
// whole run). Each frame is kept as a PNG under FrameCheck::ScreensFolder()/<run>/<name>.png.
class ScreenShots {
public:
    // What the display's backend offers: switching read-back on and off (main thread) and the last
    // frame read back.
    struct Source {
        std::function<void(bool)> capture;
        std::function<platform::PresentedFrame()> lastFrame;
    };

    ScreenShots(std::filesystem::path run, Source source);
    // The frames of the driver's headless run (E2eDriver::RunHeadless).
    static Source HeadlessSource(E2eDriver& driver);

    // The folder of one run: <display>/<scenario>_<path>, e.g. headless/saved_pad. A window run and the
    // headless run of the same script keep their frames under the same scenario and path.
    static std::filesystem::path RunFolder(std::string_view display, std::string_view scenario, InputPath path);

    // Script thread: one refresh whose presented frame is kept under the name.
    const platform::PresentedFrame& Take(Script& script, const std::string& name);

    const std::map<std::string, platform::PresentedFrame>& Frames() const noexcept { return frames_; }
    std::filesystem::path FileOf(const std::string& name) const;
    static std::filesystem::path FileOf(const std::filesystem::path& run, const std::string& name);

private:
    std::filesystem::path run_;
    Source source_;
    std::map<std::string, platform::PresentedFrame> frames_;
};

}  // namespace e2e
