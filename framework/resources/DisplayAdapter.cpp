/*
 * Answers questions about the screen from two sources: its bounds and scale, read afresh through
 * screen_ at each query, and the mode sizes handed in through SetDisplayModes. GetSupportedModes
 * merges both into one list and caches it in supportedModes_, which a changed set of mode sizes
 * clears. Back-buffer matching and the profile check are static and use no screen state.
 */
#include "framework/resources/DisplayAdapter.h"

#include <algorithm>
#include <bit>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"

namespace fw {

const std::vector<std::shared_ptr<DisplayAdapter>>& DisplayAdapter::Adapters() {
    // Built once, on the first call, and never empty, which GetDefault relies on when it takes the
    // front element.
    static const std::vector<std::shared_ptr<DisplayAdapter>> adapters{
        std::make_shared<DisplayAdapter>()};
    return adapters;
}

const std::shared_ptr<DisplayAdapter>& DisplayAdapter::GetDefault() { return Adapters().front(); }

std::shared_ptr<ScreenMode> DisplayAdapter::GetCurrentMode() const {
    const HostFacts screen = screen_();
    const double scale = screen.ScreenScale;
    return std::make_shared<ScreenMode>(TruncateTo<std::int32_t>(screen.ScreenWidth * scale),
                                        TruncateTo<std::int32_t>(screen.ScreenHeight * scale), 0);
}

const ScreenModeList& DisplayAdapter::GetSupportedModes() {
    if (!supportedModes_) {
        // Starting from the current mode keeps the list from being empty and makes a display mode
        // equal to it count as a duplicate below.
        ScreenModeList::Modes modes{std::make_shared<ScreenMode>(*GetCurrentMode())};
        for (const ModeSize& size : displayModes_) {
            // The display lists a size once per refresh rate and pixel format; a mode here has neither.
            auto mode = std::make_shared<ScreenMode>(size.Width, size.Height, 0);
            if (std::none_of(modes.begin(), modes.end(), [&](const auto& kept) { return *kept == *mode; })) {
                modes.push_back(std::move(mode));
            }
        }
        supportedModes_ = std::make_unique<ScreenModeList>(std::move(modes));
    }
    return *supportedModes_;
}

void DisplayAdapter::SetDisplayModes(std::vector<ModeSize> modes) {
    std::erase_if(modes, [](const ModeSize& mode) { return mode.Width <= 0 || mode.Height <= 0; });
    const auto same = [](const ModeSize& a, const ModeSize& b) { return a.Width == b.Width && a.Height == b.Height; };
    // The comparison comes after the filtering, so a list that differs only in sizes without area
    // keeps the cache. Order counts: the same sizes in another order replace the list.
    if (std::equal(modes.begin(), modes.end(), displayModes_.begin(), displayModes_.end(), same)) {
        return;
    }
    displayModes_ = std::move(modes);
    supportedModes_.reset();
}

bool DisplayAdapter::IsWideAspect() const {
    const std::shared_ptr<ScreenMode> mode = GetCurrentMode();
    const float aspect = static_cast<float>(mode->GetWidth()) / static_cast<float>(mode->GetHeight());
    // 1024 x 768 divides to exactly this float and is not wide; 1920 x 1080 gives about 1.78 and
    // is.
    return aspect > std::bit_cast<float>(0x3FAAAAABu);  // the float nearest to 4/3
}

bool DisplayAdapter::MatchBackBufferFormat(std::int32_t format, std::int32_t depthFormat, std::int32_t sampleCount,
                                           std::int32_t& selectedFormat, std::int32_t& selectedDepthFormat,
                                           std::int32_t& selectedSampleCount) noexcept {
    selectedFormat = format;
    selectedDepthFormat = depthFormat;
    selectedSampleCount = sampleCount;
    switch (format) {
        case 4: case 5: case 6: case 7: case 8: case 12: case 33: case 34: case 35: case 70:
            selectedFormat = 0;
            break;
        default:
            break;
    }
    // Only the colour format can differ here: format 4 comes back as 0 with false, while format 0
    // passes unchanged with true.
    return selectedFormat == format && selectedDepthFormat == depthFormat && selectedSampleCount == sampleCount;
}

bool DisplayAdapter::SupportsProfile(std::int32_t profile) {
    if (static_cast<std::uint32_t>(profile) <= 1u) {
        return true;
    }
    if (GetProfileOverride() == 1) {
        return true;
    }
    // A refused profile leaves by exception, so callers never receive false.
    throw InvalidOperationError("");
}

}  // namespace fw
