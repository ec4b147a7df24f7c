/*
 * Translates each platform input event into one call on the keyboard, mouse or touch feed, or into
 * text events on the primary window. Install registers Route as the sink's handler and Uninstall
 * clears it. The router keeps no state of its own, so what is held down is known only to the
 * feeds.
 */
#include "framework/host/DesktopInputRouter.h"

#include "framework/base/Utf8.h"
#include "framework/host/GameWindowBase.h"
#include "framework/host/KeyboardFeed.h"
#include "framework/host/MouseFeed.h"
#include "framework/host/PointerInput.h"
#include "framework/host/TouchFeed.h"
#include "platform/uikit/InputEvent.h"
#include "platform/uikit/InputEventSink.h"

namespace fw {

void DesktopInputRouter::Route(const platform::InputEvent& event) {
    using Kind = platform::InputEvent::Kind;
    // There is no default case, so an event of a kind not listed is dropped without an error.
    switch (event.EventKind) {
        case Kind::KeyDown: KeyboardFeed::KeyDownUsage(event.KeyUsage); break;
        case Kind::KeyUp: KeyboardFeed::KeyUpUsage(event.KeyUsage); break;
        case Kind::MouseButtonDown: MouseFeed::ButtonDown(event.Button, event.X, event.Y); break;
        case Kind::MouseButtonUp: MouseFeed::ButtonUp(event.Button, event.X, event.Y); break;
        case Kind::MouseMotion: MouseFeed::Motion(event.X, event.Y); break;
        case Kind::MouseWheel: MouseFeed::Wheel(event.X, event.Y); break;
        case Kind::FingerDown: TouchFeed::FingerDown(event.FingerId, event.FingerX, event.FingerY); break;
        case Kind::FingerMotion: TouchFeed::FingerMotion(event.FingerId, event.FingerX, event.FingerY); break;
        case Kind::FingerUp: TouchFeed::FingerUp(event.FingerId, event.FingerX, event.FingerY); break;
        case Kind::FocusLost:
            KeyboardFeed::ReleaseAll();
            MouseFeed::ReleaseButtons();
            break;
        case Kind::TextTyped:
            // Text typed while there is no primary window is discarded. The window is looked up
            // once per event, so all characters of one text go to the same window.
            if (GameWindowBase* window = PointerInput::PrimaryWindow()) {
                // Decoding comes first so that a character of several UTF-8 bytes is raised whole:
                // "aé" is three bytes long but raises two events.
                for (const char32_t character : utf8::Decode(event.Text)) {
                    window->RaiseTextTyped(TypedTextArgs(character));
                }
            }
            break;
    }
}

void DesktopInputRouter::Install() { platform::InputEventSink::SetHandler(&DesktopInputRouter::Route); }

// A null handler takes the place of Route, whichever handler was set in between.
void DesktopInputRouter::Uninstall() { platform::InputEventSink::SetHandler(nullptr); }

}  // namespace fw
