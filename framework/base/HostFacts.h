#pragma once

#include <functional>
#include <string>

#include "framework/base/ScreenOrientation.h"

namespace fw {

// What the host knows of the platform, handed to the layers below it so that graphics, resources,
// content and audio read no platform singleton: the main screen's size in points and its scale, the
// display orientation, whether the status bar is hidden, and the bundle's resource folder.
struct HostFacts {
    double ScreenWidth = 1920.0;
    double ScreenHeight = 1080.0;
    double ScreenScale = 1.0;
    ScreenOrientation Orientation = ScreenOrientation::Default;
    bool StatusBarHidden = false;
    std::string BundleRoot;

    // Where the facts come from. The screen and the orientation change while the game runs, so the
    // host hands in how to read them rather than one reading; it does so at start-up.
    struct Source {
        std::function<HostFacts()> Read;
        std::function<void(bool)> SetStatusBarHidden;
    };

    // The facts as the host sees them now: the defaults above (a landscape 1920x1080 screen at scale
    // 1, the working folder as bundle) until the host hands in its source.
    static HostFacts Current();
    // Shows or hides the status bar through the host; nothing happens before the host hands in its source.
    static void SetStatusBarHidden(bool hidden);
    // An empty source brings the defaults back.
    static void SetSource(Source source);
};

}  // namespace fw
