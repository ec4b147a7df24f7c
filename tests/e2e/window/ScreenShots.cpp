/*
 * Captures the frames of a scenario's checkpoints, keeps them in memory by name and writes them as
 * PNG files. The constructor clears the run's folder, then each Take switches read-back on, lets
 * one refresh pass, fetches the frame and switches read-back off. The backend is reached only
 * through the two functions of Source.
 */
#include "tests/e2e/window/ScreenShots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/backend/headless/HeadlessEglBackend.h"
#include "tests/e2e/driver/E2eDriver.h"

#include "tests/e2e/driver/FrameCheck.h"
#include "tests/e2e/driver/Lockstep.h"

namespace e2e {

ScreenShots::ScreenShots(std::filesystem::path run, Source source) : run_(std::move(run)), source_(std::move(source)) {
    // Frames left by an earlier run must not pass for this one's; a failed removal does not stop
    // the run.
    std::error_code ignored;
    std::filesystem::remove_all(FrameCheck::ScreensFolder() / run_, ignored);
}

ScreenShots::Source ScreenShots::HeadlessSource(E2eDriver& driver) {
    // The driver is held by reference and must outlive the source. Its backend is looked up at
    // each call, not when the source is made.
    return {[&driver](bool on) { driver.HeadlessBackend()->SetCaptureFrames(on); },
            [&driver] { return driver.HeadlessBackend()->LastFrame(); }};
}

std::filesystem::path ScreenShots::RunFolder(std::string_view display, std::string_view scenario, InputPath path) {
    std::string name = PathName(path);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::filesystem::path(display) / (std::string(scenario) + "_" + name);
}

// The returned reference survives later calls, since a map does not move its elements, but taking
// the same name again overwrites the frame.
const platform::PresentedFrame& ScreenShots::Take(Script& script, const std::string& name) {
    script.Post([capture = source_.capture] { capture(true); });
    script.Frame();
    // The main thread stands still in the next refresh's hook: the frame just presented is there.
    platform::PresentedFrame& frame = frames_[name] = source_.lastFrame();
    script.Post([capture = source_.capture] { capture(false); });
    EXPECT_FALSE(frame.Empty()) << "no frame was read back at " << name;
    if (!frame.Empty()) {
        EXPECT_TRUE(FrameCheck::SavePng(frame, FileOf(name))) << "the screenshot " << FileOf(name) << " was not written";
    }
    return frame;
}

std::filesystem::path ScreenShots::FileOf(const std::string& name) const { return FileOf(run_, name); }

std::filesystem::path ScreenShots::FileOf(const std::filesystem::path& run, const std::string& name) {
    return FrameCheck::ScreensFolder() / run / (name + ".png");
}

}  // namespace e2e
