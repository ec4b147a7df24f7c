/*
 * Turns a scenario's actions and clicks into SDL key and mouse events. An action is resolved to a
 * physical input, either a fixed key or what the game's bindings hold, and Hold and Release count
 * how many actions share that input so that it goes down and up once. Send builds the event and
 * posts it to the script, so nothing reaches the game until the script asks for its next refresh.
 * Mouse positions are given in game units and converted to frame pixels on the way out.
 */
#include "tests/e2e/driver/KeyboardPlayer.h"

#include <SDL2/SDL.h>

#include "framework/host/HidKeyMap.h"
#include "game/core/GameRoot.h"
#include "game/services/InputBinding.h"
#include "game/services/InputBindings.h"
#include "platform/uikit/Screen.h"
#include "tests/e2e/driver/E2eDriver.h"
#include "tests/e2e/driver/Lockstep.h"

namespace e2e {

namespace {

constexpr std::int32_t KeyInput = 0;
constexpr std::int32_t MouseInput = 1;
// Key codes of the framework's enumeration, not scancodes; ScancodeOfKey translates them.
constexpr std::int32_t EnterKey = 13;
constexpr std::int32_t EscapeKey = 27;

// The game's mouse button numbers (0 primary, 1 secondary, 2 and 3 the extra buttons, 4 middle) as
// SDL numbers them.
std::int32_t SdlButtonOf(std::int32_t gameButton) {
    switch (gameButton) {
        case 0:
            return SDL_BUTTON_LEFT;
        case 1:
            return SDL_BUTTON_RIGHT;
        case 2:
            return SDL_BUTTON_X1;
        case 3:
            return SDL_BUTTON_X2;
        // Takes 4 and any number not listed above.
        default:
            return SDL_BUTTON_MIDDLE;
    }
}

}  // namespace

// Inverts HidKeyMap by searching it, which works because SDL scancodes follow the USB HID usage
// numbers. The lowest usage wins if several give the same key. The search starts at 1, leaving 0
// free to mean no match.
std::int32_t KeyboardPlayer::ScancodeOfKey(std::int32_t keyCode) {
    for (std::int32_t usage = 1; usage < SDL_NUM_SCANCODES; ++usage) {
        if (static_cast<std::int32_t>(fw::HidKeyMap::KeyFromUsage(usage)) == keyCode) {
            return usage;
        }
    }
    return 0;
}

fw::IntPoint2 KeyboardPlayer::GameToPixels(fw::IntPoint2 point) {
    fw::IntRect frame = game::GameRoot::ScreenRect;
    // Until the game has set a usable screen rectangle, the whole screen in pixels stands in for
    // it.
    if (frame.Width <= 0 || frame.Height <= 0) {
        const platform::Screen& screen = platform::Screen::Main();
        frame = fw::IntRect(0, 0, static_cast<std::int32_t>(screen.BoundsWidth() * screen.Scale()),
                            static_cast<std::int32_t>(screen.BoundsHeight() * screen.Scale()));
    }
    // Doubling the coordinate and adding 1 aims at the middle of the game pixel without fractions.
    // With a 480 unit layer on a 1920 pixel frame at X 0, unit 10 gives 21 * 1920 / 960 = 42,
    // within its block of pixels 40 to 43. The 64-bit arithmetic keeps the product from
    // overflowing.
    const std::int64_t x = frame.X + (static_cast<std::int64_t>(point.X) * 2 + 1) * frame.Width /
                                         (2 * game::GameRoot::SpriteLayerWidth);
    const std::int64_t y = frame.Y + (static_cast<std::int64_t>(point.Y) * 2 + 1) * frame.Height /
                                         (2 * game::GameRoot::SpriteLayerHeight);
    return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

KeyboardPlayer::Input KeyboardPlayer::InputFor(Action action) const {
    // These three actions use fixed keys and return before the binding lookup; the others are
    // looked up at each call, so a changed binding applies from the next press.
    switch (action) {
        case Action::Confirm:
            return {KeyInput, ScancodeOfKey(EnterKey)};
        case Action::Back:
        case Action::Pause:
            return {KeyInput, ScancodeOfKey(EscapeKey)};
        default:
            break;
    }
    const game::InputBinding& binding =
        game::InputBindings::Instance().KeyBindings[static_cast<std::size_t>(BindingOf(action))];
    if (binding.Kind == game::InputBinding::KindKey) {
        return {KeyInput, ScancodeOfKey(binding.KeyCode)};
    }
    return {MouseInput, SdlButtonOf(binding.MouseButton)};
}

void KeyboardPlayer::Send(const Input& input, bool down) {
    SDL_Event event{};
    const fw::IntPoint2 pixels = GameToPixels(mouse_);
    if (input.first == KeyInput) {
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = static_cast<SDL_Scancode>(input.second);
        // The key symbol is derived from the scancode through SDL's current layout, so the two
        // agree.
        event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    } else {
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.button = static_cast<Uint8>(input.second);
        event.button.clicks = 1;
        // A button event carries its own position, so it repeats where MoveMouse last put the
        // mouse.
        event.button.x = pixels.X;
        event.button.y = pixels.Y;
    }
    SendEvent(script_, event);
}

void KeyboardPlayer::Hold(Action action) {
    const auto slot = static_cast<std::size_t>(action);
    if (held_[slot]) {
        return;
    }
    const Input input = InputFor(action);
    held_[slot] = true;
    // Remembered so that Release lifts the very input that was pressed, even if the binding has
    // changed in between.
    heldInput_[slot] = input;
    // Only the first holder sends the press. Back and Pause both use Escape: holding both sends
    // one key down, and the key goes up when the second of them is released.
    if (pressed_[input]++ == 0) {
        Send(input, true);
    }
}

void KeyboardPlayer::Release(Action action) {
    const auto slot = static_cast<std::size_t>(action);
    if (!held_[slot]) {
        return;
    }
    held_[slot] = false;
    const Input input = heldInput_[slot];
    if (--pressed_[input] == 0) {
        // Dropping the entry at zero keeps the map to inputs that are down.
        pressed_.erase(input);
        Send(input, false);
    }
}

bool KeyboardPlayer::IsHeld(Action action) const { return held_[static_cast<std::size_t>(action)]; }

void KeyboardPlayer::MoveMouse(fw::IntPoint2 point) {
    mouse_ = point;
    const fw::IntPoint2 pixels = GameToPixels(point);
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = pixels.X;
    event.motion.y = pixels.Y;
    SendEvent(script_, event);
}

bool KeyboardPlayer::Click(fw::IntPoint2 point) {
    MoveMouse(point);
    // Events wait for a refresh, so the steps put move, press and release into separate ones;
    // without them all three would be delivered before the same refresh. The button is down for
    // three refreshes, and a click takes eight in all.
    script_.Step(2);
    Send({MouseInput, SDL_BUTTON_LEFT}, true);
    script_.Step(3);
    Send({MouseInput, SDL_BUTTON_LEFT}, false);
    script_.Step(3);
    return true;
}

}  // namespace e2e
