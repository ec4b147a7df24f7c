/*
 * Translates a USB HID usage number into a KeyboardKey, without keeping any state. Runs of
 * neighbouring usages, such as letters and function keys, are tried first and converted by their
 * distance from the start of the run. What is left goes through a switch, one usage at a time. The
 * ranges return before the switch is reached, so a case added for a usage inside one of them would
 * have no effect.
 */
#include "framework/host/HidKeyMap.h"

#include "framework/host/HidUsage.h"

namespace fw {

KeyboardKey HidKeyMap::KeyFromUsage(std::int32_t usage) noexcept {
    // The offset carries over: HidUsage::A + 22 becomes KeyboardKey::A + 22, which is W. This
    // needs the letters to be consecutive and in the same order in both sets of values; a member
    // put between them would shift the keys after it.
    if (usage >= HidUsage::A && usage <= HidUsage::Z) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::A) + (usage - HidUsage::A));
    }
    // Zero is left out because HID places it after nine: with an offset of 9 from D1 it would land
    // one past D9 instead of on D0.
    if (usage >= HidUsage::Digit1 && usage <= HidUsage::Digit9) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::D1) + (usage - HidUsage::Digit1));
    }
    if (usage >= HidUsage::F1 && usage <= HidUsage::F12) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::F1) + (usage - HidUsage::F1));
    }
    // HID numbers F13 to F24 in a separate block, not directly after F12, so one range from F1 to
    // F24 would take in unrelated keys.
    if (usage >= HidUsage::F13 && usage <= HidUsage::F24) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::F13) + (usage - HidUsage::F13));
    }
    // Keypad zero also follows nine in HID, hence the end at Keypad9 and a case of its own below.
    if (usage >= HidUsage::Keypad1 && usage <= HidUsage::Keypad9) {
        return static_cast<KeyboardKey>(static_cast<std::int32_t>(KeyboardKey::NumPad1) +
                                        (usage - HidUsage::Keypad1));
    }
    switch (usage) {
        case HidUsage::Digit0: return KeyboardKey::D0;
        // Both return keys and the keypad's Enter give the same member, so code that reads
        // KeyboardKey cannot tell them apart.
        case HidUsage::Return: return KeyboardKey::Enter;
        case HidUsage::Return2: return KeyboardKey::Enter;
        case HidUsage::Escape: return KeyboardKey::Escape;
        case HidUsage::Backspace: return KeyboardKey::Back;
        case HidUsage::Tab: return KeyboardKey::Tab;
        case HidUsage::Space: return KeyboardKey::Space;
        case HidUsage::Minus: return KeyboardKey::OemMinus;
        // The member is named after the shifted symbol of the key: = is OemPlus, just as / is
        // OemQuestion below.
        case HidUsage::Equals: return KeyboardKey::OemPlus;
        case HidUsage::LeftBracket: return KeyboardKey::OemOpenBrackets;
        case HidUsage::RightBracket: return KeyboardKey::OemCloseBrackets;
        case HidUsage::Backslash: return KeyboardKey::OemPipe;
        // The key beside Enter on ISO keyboards, sharing a member with the US backslash key.
        case HidUsage::NonUsHash: return KeyboardKey::OemPipe;
        case HidUsage::Semicolon: return KeyboardKey::OemSemicolon;
        case HidUsage::Apostrophe: return KeyboardKey::OemQuotes;
        case HidUsage::Grave: return KeyboardKey::OemTilde;
        case HidUsage::Comma: return KeyboardKey::OemComma;
        case HidUsage::Period: return KeyboardKey::OemPeriod;
        case HidUsage::Slash: return KeyboardKey::OemQuestion;
        // The extra ISO key next to left Shift; it keeps a member of its own, since such a
        // keyboard can have it together with the NonUsHash key.
        case HidUsage::NonUsBackslash: return KeyboardKey::OemBackslash;
        case HidUsage::CapsLock: return KeyboardKey::CapsLock;
        case HidUsage::PrintScreen: return KeyboardKey::PrintScreen;
        case HidUsage::ScrollLock: return KeyboardKey::Scroll;
        case HidUsage::Pause: return KeyboardKey::Pause;
        case HidUsage::Insert: return KeyboardKey::Insert;
        case HidUsage::Home: return KeyboardKey::Home;
        case HidUsage::PageUp: return KeyboardKey::PageUp;
        case HidUsage::Delete: return KeyboardKey::Delete;
        case HidUsage::End: return KeyboardKey::End;
        case HidUsage::PageDown: return KeyboardKey::PageDown;
        case HidUsage::Right: return KeyboardKey::Right;
        case HidUsage::Left: return KeyboardKey::Left;
        case HidUsage::Down: return KeyboardKey::Down;
        case HidUsage::Up: return KeyboardKey::Up;
        case HidUsage::NumLock: return KeyboardKey::NumLock;
        case HidUsage::KeypadDivide: return KeyboardKey::Divide;
        case HidUsage::KeypadMultiply: return KeyboardKey::Multiply;
        case HidUsage::KeypadMinus: return KeyboardKey::Subtract;
        case HidUsage::KeypadPlus: return KeyboardKey::Add;
        case HidUsage::KeypadEnter: return KeyboardKey::Enter;
        case HidUsage::Keypad0: return KeyboardKey::NumPad0;
        case HidUsage::KeypadPeriod: return KeyboardKey::Decimal;
        case HidUsage::KeypadComma: return KeyboardKey::Separator;
        case HidUsage::Application: return KeyboardKey::Apps;
        case HidUsage::Menu: return KeyboardKey::Apps;
        case HidUsage::Execute: return KeyboardKey::Execute;
        case HidUsage::Help: return KeyboardKey::Help;
        case HidUsage::Select: return KeyboardKey::Select;
        case HidUsage::Mute: return KeyboardKey::VolumeMute;
        case HidUsage::VolumeUp: return KeyboardKey::VolumeUp;
        case HidUsage::VolumeDown: return KeyboardKey::VolumeDown;
        // Left and right modifiers stay separate; a binding meant for either side has to test both
        // members.
        case HidUsage::LeftControl: return KeyboardKey::LeftControl;
        case HidUsage::LeftShift: return KeyboardKey::LeftShift;
        case HidUsage::LeftAlt: return KeyboardKey::LeftAlt;
        case HidUsage::LeftGui: return KeyboardKey::LeftWindows;
        case HidUsage::RightControl: return KeyboardKey::RightControl;
        case HidUsage::RightShift: return KeyboardKey::RightShift;
        case HidUsage::RightAlt: return KeyboardKey::RightAlt;
        case HidUsage::RightGui: return KeyboardKey::RightWindows;
        case HidUsage::AudioNext: return KeyboardKey::MediaNextTrack;
        case HidUsage::AudioPrevious: return KeyboardKey::MediaPreviousTrack;
        case HidUsage::AudioStop: return KeyboardKey::MediaStop;
        case HidUsage::AudioPlay: return KeyboardKey::MediaPlayPause;
        // A second usage for mute, joined with HidUsage::Mute above.
        case HidUsage::AudioMute: return KeyboardKey::VolumeMute;
        case HidUsage::MediaSelect: return KeyboardKey::SelectMedia;
        case HidUsage::Mail: return KeyboardKey::LaunchMail;
        case HidUsage::AcSearch: return KeyboardKey::BrowserSearch;
        case HidUsage::AcHome: return KeyboardKey::BrowserHome;
        case HidUsage::AcBack: return KeyboardKey::BrowserBack;
        case HidUsage::AcForward: return KeyboardKey::BrowserForward;
        case HidUsage::AcStop: return KeyboardKey::BrowserStop;
        case HidUsage::AcRefresh: return KeyboardKey::BrowserRefresh;
        case HidUsage::AcBookmarks: return KeyboardKey::BrowserFavorites;
        case HidUsage::Sleep: return KeyboardKey::Sleep;
        case HidUsage::App1: return KeyboardKey::LaunchApplication1;
        case HidUsage::App2: return KeyboardKey::LaunchApplication2;
        default: return KeyboardKey::None;
    }
}

}  // namespace fw
