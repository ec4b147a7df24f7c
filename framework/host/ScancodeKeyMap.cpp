/*
 * Translates an SDL scancode into a KeyboardKey without keeping any state. Runs of keys that are
 * consecutive in both numberings are handled first by offset arithmetic, and the remaining keys go
 * through a switch. Each range returns at once, so a switch case for a code inside one of the
 * ranges would never be reached. Several scancodes may give the same key, so the mapping cannot be
 * reversed.
 */
#include "framework/host/ScancodeKeyMap.h"

#include <SDL2/SDL_scancode.h>

namespace fw {

// Accepts any integer: zero, negative and unlisted codes miss every range and case and end as
// None.
KeyboardKey ScancodeKeyMap::FromSdlScancode(std::int32_t scancode) noexcept {
    // The offset from the first scancode is added to the first enum member, which is right only
    // while KeyboardKey numbers A to Z without gaps. For W, 26 - 4 = 22, and A + 22 is W.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::A) + (scancode - SDL_SCANCODE_A));
    }
    // Covers 1 to 9 only. SDL places 0 after 9 (39 after 38), so including it here would give D1 +
    // 9; the switch maps it to D0 instead.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::D1) + (scancode - SDL_SCANCODE_1));
    }
    // The same arithmetic for function keys: F5 is 62, so 62 - 58 = 4 and the result is F1 + 4.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::F1) + (scancode - SDL_SCANCODE_F1));
    }
    // F13 to F24 need their own range because SDL numbers them from 104, while F12 is 69. The
    // codes between belong to other keys, such as the arrows and the number pad.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::F13) + (scancode - SDL_SCANCODE_F13));
    }
    // The number pad also runs from 1 to 9 with 0 behind it (98 after 97), so its 0 is left to the
    // switch. KP_5 is 93, giving NumPad1 + 4.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::NumPad1) +
                                        (scancode - SDL_SCANCODE_KP_1));
    }
    // Keys whose order differs between the two numberings are paired one by one.
    switch (scancode) {
        case SDL_SCANCODE_0: return KeyboardKey::D0;
        case SDL_SCANCODE_RETURN: return KeyboardKey::Enter;
        // Both return codes, and the number pad's Enter further down, give Enter, so callers
        // cannot tell from the result which one was pressed.
        case SDL_SCANCODE_RETURN2: return KeyboardKey::Enter;
        case SDL_SCANCODE_ESCAPE: return KeyboardKey::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyboardKey::Back;
        case SDL_SCANCODE_TAB: return KeyboardKey::Tab;
        case SDL_SCANCODE_SPACE: return KeyboardKey::Space;
        case SDL_SCANCODE_MINUS: return KeyboardKey::OemMinus;
        case SDL_SCANCODE_EQUALS: return KeyboardKey::OemPlus;
        case SDL_SCANCODE_LEFTBRACKET: return KeyboardKey::OemOpenBrackets;
        case SDL_SCANCODE_RIGHTBRACKET: return KeyboardKey::OemCloseBrackets;
        // OemPipe has two sources: the US backslash key and the non-US hash key in the next case.
        case SDL_SCANCODE_BACKSLASH: return KeyboardKey::OemPipe;
        case SDL_SCANCODE_NONUSHASH: return KeyboardKey::OemPipe;
        case SDL_SCANCODE_SEMICOLON: return KeyboardKey::OemSemicolon;
        case SDL_SCANCODE_APOSTROPHE: return KeyboardKey::OemQuotes;
        case SDL_SCANCODE_GRAVE: return KeyboardKey::OemTilde;
        case SDL_SCANCODE_COMMA: return KeyboardKey::OemComma;
        case SDL_SCANCODE_PERIOD: return KeyboardKey::OemPeriod;
        case SDL_SCANCODE_SLASH: return KeyboardKey::OemQuestion;
        // The extra key of non-US keyboards keeps a member of its own, apart from the US backslash
        // key mapped to OemPipe above.
        case SDL_SCANCODE_NONUSBACKSLASH: return KeyboardKey::OemBackslash;
        case SDL_SCANCODE_CAPSLOCK: return KeyboardKey::CapsLock;
        case SDL_SCANCODE_PRINTSCREEN: return KeyboardKey::PrintScreen;
        case SDL_SCANCODE_SCROLLLOCK: return KeyboardKey::Scroll;
        case SDL_SCANCODE_PAUSE: return KeyboardKey::Pause;
        case SDL_SCANCODE_INSERT: return KeyboardKey::Insert;
        case SDL_SCANCODE_HOME: return KeyboardKey::Home;
        case SDL_SCANCODE_PAGEUP: return KeyboardKey::PageUp;
        case SDL_SCANCODE_DELETE: return KeyboardKey::Delete;
        case SDL_SCANCODE_END: return KeyboardKey::End;
        case SDL_SCANCODE_PAGEDOWN: return KeyboardKey::PageDown;
        case SDL_SCANCODE_RIGHT: return KeyboardKey::Right;
        case SDL_SCANCODE_LEFT: return KeyboardKey::Left;
        case SDL_SCANCODE_DOWN: return KeyboardKey::Down;
        case SDL_SCANCODE_UP: return KeyboardKey::Up;
        case SDL_SCANCODE_NUMLOCKCLEAR: return KeyboardKey::NumLock;
        case SDL_SCANCODE_KP_DIVIDE: return KeyboardKey::Divide;
        case SDL_SCANCODE_KP_MULTIPLY: return KeyboardKey::Multiply;
        case SDL_SCANCODE_KP_MINUS: return KeyboardKey::Subtract;
        case SDL_SCANCODE_KP_PLUS: return KeyboardKey::Add;
        case SDL_SCANCODE_KP_ENTER: return KeyboardKey::Enter;
        case SDL_SCANCODE_KP_0: return KeyboardKey::NumPad0;
        case SDL_SCANCODE_KP_PERIOD: return KeyboardKey::Decimal;
        case SDL_SCANCODE_KP_COMMA: return KeyboardKey::Separator;
        // The application and menu scancodes are distinct in SDL but share Apps.
        case SDL_SCANCODE_APPLICATION: return KeyboardKey::Apps;
        case SDL_SCANCODE_MENU: return KeyboardKey::Apps;
        case SDL_SCANCODE_EXECUTE: return KeyboardKey::Execute;
        case SDL_SCANCODE_HELP: return KeyboardKey::Help;
        case SDL_SCANCODE_SELECT: return KeyboardKey::Select;
        // SDL has two mute codes, this one and AUDIOMUTE below; both give VolumeMute.
        case SDL_SCANCODE_MUTE: return KeyboardKey::VolumeMute;
        case SDL_SCANCODE_VOLUMEUP: return KeyboardKey::VolumeUp;
        case SDL_SCANCODE_VOLUMEDOWN: return KeyboardKey::VolumeDown;
        // Left and right modifiers stay separate, so code that wants either Control key has to
        // test both members.
        case SDL_SCANCODE_LCTRL: return KeyboardKey::LeftControl;
        case SDL_SCANCODE_LSHIFT: return KeyboardKey::LeftShift;
        case SDL_SCANCODE_LALT: return KeyboardKey::LeftAlt;
        case SDL_SCANCODE_LGUI: return KeyboardKey::LeftWindows;
        case SDL_SCANCODE_RCTRL: return KeyboardKey::RightControl;
        case SDL_SCANCODE_RSHIFT: return KeyboardKey::RightShift;
        case SDL_SCANCODE_RALT: return KeyboardKey::RightAlt;
        case SDL_SCANCODE_RGUI: return KeyboardKey::RightWindows;
        case SDL_SCANCODE_AUDIONEXT: return KeyboardKey::MediaNextTrack;
        case SDL_SCANCODE_AUDIOPREV: return KeyboardKey::MediaPreviousTrack;
        case SDL_SCANCODE_AUDIOSTOP: return KeyboardKey::MediaStop;
        case SDL_SCANCODE_AUDIOPLAY: return KeyboardKey::MediaPlayPause;
        case SDL_SCANCODE_AUDIOMUTE: return KeyboardKey::VolumeMute;
        case SDL_SCANCODE_MEDIASELECT: return KeyboardKey::SelectMedia;
        case SDL_SCANCODE_MAIL: return KeyboardKey::LaunchMail;
        case SDL_SCANCODE_AC_SEARCH: return KeyboardKey::BrowserSearch;
        case SDL_SCANCODE_AC_HOME: return KeyboardKey::BrowserHome;
        case SDL_SCANCODE_AC_BACK: return KeyboardKey::BrowserBack;
        case SDL_SCANCODE_AC_FORWARD: return KeyboardKey::BrowserForward;
        case SDL_SCANCODE_AC_STOP: return KeyboardKey::BrowserStop;
        case SDL_SCANCODE_AC_REFRESH: return KeyboardKey::BrowserRefresh;
        case SDL_SCANCODE_AC_BOOKMARKS: return KeyboardKey::BrowserFavorites;
        case SDL_SCANCODE_SLEEP: return KeyboardKey::Sleep;
        case SDL_SCANCODE_APP1: return KeyboardKey::LaunchApplication1;
        case SDL_SCANCODE_APP2: return KeyboardKey::LaunchApplication2;
        // Also takes SDL_SCANCODE_UNKNOWN, which is 0.
        default: return KeyboardKey::None;
    }
}

}  // namespace fw
