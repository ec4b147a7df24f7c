#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/HostFacts.h"
#include "framework/resources/ScreenMode.h"
#include "framework/resources/ScreenModeList.h"

namespace fw {

// The screen the device draws on: its current and supported modes, whether it is wide, which
// back-buffer formats it takes and which graphics profiles may be used. There is one, over the main
// screen (GetDefault); tests make their own over a screen of their choice. Main thread only.
class DisplayAdapter {
public:
    // A display mode's size in pixels, as the platform reports it.
    struct ModeSize {
        std::int32_t Width = 0;
        std::int32_t Height = 0;
    };

    // Reads the screen through the facts the host hands in (the main screen).
    DisplayAdapter() : screen_(&HostFacts::Current) {}
    // Reads the screen's bounds and scale through screen at every query.
    explicit DisplayAdapter(std::function<HostFacts()> screen) : screen_(std::move(screen)) {}

    static const std::vector<std::shared_ptr<DisplayAdapter>>& Adapters();
    static const std::shared_ptr<DisplayAdapter>& GetDefault();

    void Dispose() noexcept {}

    // Screen bounds times scale, each truncated; format 0. The orientation is not applied.
    std::shared_ptr<ScreenMode> GetCurrentMode() const;
    // Built on first request from the display's modes (format 0, each size once) and the current
    // mode, sorted, and kept from then on; without display modes the current mode alone.
    const ScreenModeList& GetSupportedModes();
    // The display's modes, handed down by the host at start-up. When they differ from the ones
    // held, the kept list is let go (a reference to it dangles) and built again on the next
    // request. Sizes without area are left out.
    void SetDisplayModes(std::vector<ModeSize> modes);
    // width / height of the current mode, in single precision, strictly above 4:3.
    bool IsWideAspect() const;

    // Copies the request to the outputs, replacing a compressed or signed colour format by 0; true
    // when nothing had to change.
    static bool MatchBackBufferFormat(std::int32_t format, std::int32_t depthFormat, std::int32_t sampleCount,
                                      std::int32_t& selectedFormat, std::int32_t& selectedDepthFormat,
                                      std::int32_t& selectedSampleCount) noexcept;

    // Profiles 0 and 1 are supported; any other (a negative code counts as a large one) only while
    // the override is 1, else InvalidOperationError.
    static bool SupportsProfile(std::int32_t profile);
    static bool AcceptsAnyProfile() noexcept { return GetProfileOverride() == 1; }
    static void SetAcceptsAnyProfile(bool accept) noexcept { SetProfileOverride(accept ? 1 : 0); }
    static std::int32_t GetProfileOverride() noexcept { return profileOverride_.load(std::memory_order_relaxed); }
    static void SetProfileOverride(std::int32_t value) noexcept {
        profileOverride_.store(value, std::memory_order_relaxed);
    }

    const std::string& GetLabel() const noexcept { return label_; }
    void SetLabel(std::string label) { label_ = std::move(label); }

private:
    std::unique_ptr<ScreenModeList> supportedModes_;
    std::vector<ModeSize> displayModes_;
    std::function<HostFacts()> screen_;
    std::string label_;

    static inline std::atomic<std::int32_t> profileOverride_{0};
};

}  // namespace fw
