// The options screen's row labels and value texts: section 1 of the language tables by entry, and
// the few texts of the build that no table holds.
#include <initializer_list>
#include <string_view>

#include "game/core/TextTables.h"
#include "game/menus/GameSettings.h"
#include "game/menus/OptionsScreen.h"

namespace game {

namespace {

// Entries for the two states of a switch. Choice lists in ValueText reuse them where a setting has
// further states beside off and on.
constexpr std::int32_t OnText = 49;
constexpr std::int32_t OffText = 50;

// The result is a view, not a copy, so it is good only as long as the text it points to stays in
// place.
std::string_view Entry(std::int32_t entry) { return TextTables::Instance().GetSection1Text(entry); }

std::string_view Switch(bool value) { return Entry(value ? OnText : OffText); }

// Entry base + value for a value within 0..count-1; nothing outside it.
std::string_view Choice(std::int32_t value, std::initializer_list<std::int32_t> entries) {
    // Keeps the index below inside the list: with three entries, both -1 and 3 give an empty text.
    if (value < 0 || static_cast<std::size_t>(value) >= entries.size()) {
        return {};
    }
    return Entry(*(entries.begin() + value));
}

}  // namespace

// Row ids and table entries follow separate orders, so the rows are mapped one by one and only the
// bindings by a formula. An id without a case and outside the binding range gives an empty label.
std::string_view OptionsScreen::LabelText(std::int32_t id) const {
    switch (id) {
        case 1: return Entry(0);
        case 2: return Entry(3);
        case 3: return Entry(4);
        case 4: return Entry(5);
        case 5: return Entry(59);
        case 6: return Entry(6);
        case 7: return Entry(7);
        case 8: return Entry(86);
        case 9: return Entry(8);
        case 10: return Entry(9);
        case 11: return Entry(13);
        case 12: return Entry(21);
        case 13: return Entry(22);
        case 14: return Entry(23);
        case 15: return Entry(79);
        case 16: return Entry(24);
        // This row's label depends on a setting: prompt styles 0, 1 and 2 give entries 71, 72 and
        // 73, so it changes together with the value of row 18.
        case 17: return Choice(GameSettings::Instance().PromptStyle(), {71, 72, 73});
        case 18: return Entry(2);
        case 19: return Entry(27);
        case 32: return Entry(43);
        case 33: return Entry(44);
        case 34: return Entry(63);
        case 35: return Entry(45);
        case 36: return Entry(46);
        case 37: return Entry(64);
        case 38: return Entry(84);
        case 39: return Entry(87);
        case 40: return ExtraAssistLabel;
        default:
            // Binding rows run in the same order as their entries, ten apart: an id of 20 in this
            // range reads entry 30. A binding added or moved needs its entry at the same distance.
            if (id >= FirstBindingId && id <= LastBindingId) {
                return Entry(id + 10);
            }
            return {};
    }
}

// Settings are read afresh at each call, so a changed setting shows at the next one. Rows 13 and
// 14 and the bindings have a label in LabelText but get an empty value here.
std::string_view OptionsScreen::ValueText(std::int32_t id) const {
    const GameSettings& s = GameSettings::Instance();
    // Speeds count from 1 while SpeedTexts counts from 0: speed 1 reads element 0 and speed 15
    // reads element 14. Other values give an empty text.
    const auto speed = [](std::int32_t value) -> std::string_view {
        return value >= 1 && value <= 15 ? SpeedTexts[static_cast<std::size_t>(value - 1)] : std::string_view{};
    };
    switch (id) {
        case 1: return Entry(1);
        // State 2 has its own text outside the tables, so it is picked out before Choice handles 0
        // (off) and 1 (on).
        case 2: return s.ScreenShake() == 2 ? std::string_view(StrongShakeText) : Choice(s.ScreenShake(), {OffText, OnText});
        case 3: return Switch(s.Vibration());
        case 4: return Switch(s.ShowPanelScreen());
        case 5: return Choice(s.TutorialMode(), {60, 61, 62});
        case 6: return Switch(s.ShowRunTimer());
        case 7: return Switch(s.HiddenToggle());
        case 8: return Switch(s.AchievementNotices());
        case 9: {
            // Without this return, size() - 1 below would wrap round to a huge index for an empty
            // list.
            if (ResolutionTexts.empty()) {
                return {};
            }
            // Window mode 1 shows the last resolution in the list whatever ResolutionIndex holds.
            // In the other modes a negative index turns into a very large one in the cast, and the
            // range check after it yields an empty text.
            const std::size_t index = s.WindowMode() == 1 ? ResolutionTexts.size() - 1
                                                           : static_cast<std::size_t>(ResolutionIndex);
            return index < ResolutionTexts.size() ? std::string_view(ResolutionTexts[index]) : std::string_view{};
        }
        // The entries are not in the order of the modes: mode 0 reads 11, mode 1 reads 10 and mode
        // 2 reads 12.
        case 10: return Choice(s.WindowMode(), {11, 10, 12});
        case 11: return Choice(s.FrameRateMode(), {14, 15, 16, 17, 18, 19, 20});
        case 12: return Switch(s.PixelPerfectScaling());
        case 15: return Choice(s.MusicLayerMode(), {80, 81, 82});
        case 16: return Entry(s.GetControllerToggle() ? 25 : 26);
        case 17: return Choice(s.GetControllerOption(), {74, 75, 76});
        case 18: {
            const std::int32_t style = s.PromptStyle();
            return style >= 0 && style <= 2 ? PromptStyleNames[static_cast<std::size_t>(style)] : std::string_view{};
        }
        case 19: return Choice(s.MouseAimMode(), {OffText, 28, 29});
        case 32: return Switch(s.AssistToggleA());
        case 33: return speed(s.GameSpeed());
        case 34: return speed(s.EnemyProjectileSpeed());
        case 35: return Switch(s.AssistToggleB());
        case 36: return Entry(48);
        case 37: return Choice(s.DefeatAssist(), {65, 66, 67});
        case 38: {
            // The alternative is asked first and wins: while it is set, the row shows entry 91
            // whatever ScaledAmountOff says.
            if (s.ScaledAmountAlt()) {
                return Entry(91);
            }
            return Entry(s.ScaledAmountOff() ? 89 : 90);
        }
        case 39: return Switch(s.ReduceFlashing());
        case 40: return Switch(s.AssistToggleC());
        default: return {};
    }
}

}  // namespace game
