/*
 * Connects the lower layers to the UIKit side by registering functions they can call: one gathers
 * screen, orientation, status bar and bundle facts, one sets the status bar's visibility, and one
 * opens bundle files.
 */
#include "framework/host/HostFactsBinding.h"

#include "framework/audio/CueAudioEngine.h"
#include "framework/base/HostFacts.h"
#include "framework/content/BundleStreamOpener.h"
#include "framework/host/TouchInputFacade.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/Screen.h"
#include "platform/uikit/UIBundle.h"

namespace fw {

void InstallHostFacts() {
    HostFacts::SetSource(HostFacts::Source{
        [] {
            const platform::Screen& screen = platform::Screen::Main();
            // Filled anew on each call and returned by value; the size is passed on without
            // applying the scale, which travels beside it.
            HostFacts facts;
            facts.ScreenWidth = screen.BoundsWidth();
            facts.ScreenHeight = screen.BoundsHeight();
            facts.ScreenScale = screen.Scale();
            // The primary window's touch panel holds the display orientation the platform last recorded.
            facts.Orientation = TouchInputFacade::DisplayOrientation();
            facts.StatusBarHidden = platform::Application::Shared().IsStatusBarHidden();
            facts.BundleRoot = platform::UIBundle::ResourcePath();
            return facts;
        },
        [](bool hidden) { platform::Application::Shared().SetStatusBarHidden(hidden); }});
    CueAudioEngine::SetBundleOpener(&BundleStreamOpener::OpenBundleFile);
}

}  // namespace fw
