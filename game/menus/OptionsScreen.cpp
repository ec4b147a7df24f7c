// The options screen's model: construction, the resolution lists and one step of each option.
#include "game/menus/OptionsScreen.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/ScreenModeList.h"
#include "game/core/TextTables.h"
#include "game/menus/GameSettings.h"
#include "game/services/SoundManager.h"

namespace game {

namespace {

// Changes game settings one step at a time and answers whether a further step is possible. An
// option id is looked up first as a switch, then as a stepped value, and the language, the
// resolution and the scaled amount have hand-written cases. The setters act on the shared
// GameSettings object, which for switches and stepped values is read again after the write, so
// that sounds and the note flash follow the value really in force. The resolution case relies on
// parallel lists that the constructor builds from the display modes, so they exist before the
// first step. CanStep makes the same lookups without writing anything.
constexpr std::int32_t MoveSound = 24;
constexpr std::int32_t SoundVolumeSound = 28;
constexpr float NoteFlashSeconds = 0.1f;
constexpr std::int32_t WindowedBorderless = 1;

// The pair rule of the scaled-amount setting as one position: 0 off, 1 the alternative, 2 neither.
std::int32_t ScaledAmountPosition(const GameSettings& settings) {
    // The alternative flag is tested first, so it wins if both flags are set.
    if (settings.ScaledAmountAlt()) {
        return 1;
    }
    return settings.ScaledAmountOff() ? 0 : 2;
}

// Writes both flags for any position, so a step cannot leave the two set together: position 0
// gives off, 1 gives the alternative, and 2 clears both.
void SetScaledAmountPosition(GameSettings& settings, std::int32_t position) {
    settings.SetScaledAmountOff(position == 0);
    settings.SetScaledAmountAlt(position == 1);
}

// The languages whose scripts the alternate font cannot show.
bool IsLargeScriptLanguage(std::int32_t language) {
    return language == 7 || language == 8 || language == 9 || language == 11;
}

// A stepped setting: its range and how it is read and written.
struct SteppedOption {
    std::int32_t Min = 0;
    std::int32_t Max = 0;
    // Plain function pointers suffice because the lambdas in SteppedOf capture nothing; the
    // settings object is passed in on each call.
    std::int32_t (*Get)(const GameSettings&) = nullptr;
    void (*Set)(GameSettings&, std::int32_t) = nullptr;
    // Lets a wrapping increase go from Max to Min; without it the increase stops at Max. Decreases
    // do not wrap in either case.
    bool Wraps = false;
};

// A switch: how it is read and written, and whether a pointer tap toggles it.
struct SwitchOption {
    bool (*Get)(const GameSettings&) = nullptr;
    void (*Set)(GameSettings&, bool) = nullptr;
    // Without this a wrapping increase sets the switch on, as a plain increase does, and cannot
    // turn it off again.
    bool Toggles = false;
};

// Describes the options whose value is an integer in a closed range. An empty answer sends
// StepValue and CanStep on to their own cases for ids 1, 9 and 38; binding ids match none of them
// and get no step.
std::optional<SteppedOption> SteppedOf(std::int32_t id) {
    using S = GameSettings;
    switch (id) {
        case 2: return SteppedOption{0, 2, [](const S& s) { return s.ScreenShake(); },
                                     [](S& s, std::int32_t v) { s.SetScreenShake(v); }, true};
        case 5: return SteppedOption{0, 2, [](const S& s) { return s.TutorialMode(); },
                                     [](S& s, std::int32_t v) { s.SetTutorialMode(v); }, true};
        case 10: return SteppedOption{0, 2, [](const S& s) { return s.WindowMode(); },
                                      [](S& s, std::int32_t v) { s.SetWindowMode(v); }, false};
        case 11: return SteppedOption{0, 6, [](const S& s) { return s.FrameRateMode(); },
                                      [](S& s, std::int32_t v) { s.SetFrameRateMode(v); }, false};
        case 13: return SteppedOption{0, 10, [](const S& s) { return s.MusicVolume(); },
                                      [](S& s, std::int32_t v) { s.SetMusicVolume(v); }, true};
        case 14: return SteppedOption{0, 10, [](const S& s) { return s.SoundVolume(); },
                                      [](S& s, std::int32_t v) { s.SetSoundVolume(v); }, true};
        case 15: return SteppedOption{0, 2, [](const S& s) { return s.MusicLayerMode(); },
                                      [](S& s, std::int32_t v) { s.SetMusicLayerMode(v); }, true};
        case 17: return SteppedOption{0, 2, [](const S& s) { return s.GetControllerOption(); },
                                      [](S& s, std::int32_t v) { s.SetControllerOption(v); }, false};
        case 18: return SteppedOption{0, 2, [](const S& s) { return s.PromptStyle(); },
                                      [](S& s, std::int32_t v) { s.SetPromptStyle(v); }, false};
        case 19: return SteppedOption{0, 2, [](const S& s) { return s.MouseAimMode(); },
                                      [](S& s, std::int32_t v) { s.SetMouseAimMode(v); }, false};
        // The speeds count from 1 to 15, so a wrapping increase from 15 lands on 1, not 0.
        case 33: return SteppedOption{1, 15, [](const S& s) { return s.GameSpeed(); },
                                      [](S& s, std::int32_t v) { s.SetGameSpeed(v); }, true};
        case 34: return SteppedOption{1, 15, [](const S& s) { return s.EnemyProjectileSpeed(); },
                                      [](S& s, std::int32_t v) { s.SetEnemyProjectileSpeed(v); }, true};
        case 37: return SteppedOption{0, 2, [](const S& s) { return s.DefeatAssist(); },
                                      [](S& s, std::int32_t v) { s.SetDefeatAssist(v); }, true};
        default: return std::nullopt;
    }
}

// No id appears both here and in SteppedOf, so trying this table first does not hide a stepped
// option. Entries that leave out the last member keep Toggles false.
std::optional<SwitchOption> SwitchOf(std::int32_t id) {
    using S = GameSettings;
    switch (id) {
        case 3: return SwitchOption{[](const S& s) { return s.Vibration(); }, [](S& s, bool v) { s.SetVibration(v); }};
        case 4: return SwitchOption{[](const S& s) { return s.ShowPanelScreen(); },
                                    [](S& s, bool v) { s.SetShowPanelScreen(v); }, true};
        case 6: return SwitchOption{[](const S& s) { return s.ShowRunTimer(); },
                                    [](S& s, bool v) { s.SetShowRunTimer(v); }, true};
        case 7: return SwitchOption{[](const S& s) { return s.HiddenToggle(); },
                                    [](S& s, bool v) { s.SetHiddenToggle(v); }};
        case 8: return SwitchOption{[](const S& s) { return s.AchievementNotices(); },
                                    [](S& s, bool v) { s.SetAchievementNotices(v); }, true};
        case 12: return SwitchOption{[](const S& s) { return s.PixelPerfectScaling(); },
                                     [](S& s, bool v) { s.SetPixelPerfectScaling(v); }};
        case 16: return SwitchOption{[](const S& s) { return s.GetControllerToggle(); },
                                     [](S& s, bool v) { s.SetControllerToggle(v); }};
        case 32: return SwitchOption{[](const S& s) { return s.AssistToggleA(); },
                                     [](S& s, bool v) { s.SetAssistToggleA(v); }};
        case 35: return SwitchOption{[](const S& s) { return s.AssistToggleB(); },
                                     [](S& s, bool v) { s.SetAssistToggleB(v); }, true};
        case 36: return SwitchOption{[](const S& s) { return s.AlternateFont(); },
                                     [](S& s, bool v) { s.SetAlternateFont(v); }};
        case 39: return SwitchOption{[](const S& s) { return s.ReduceFlashing(); },
                                     [](S& s, bool v) { s.SetReduceFlashing(v); }, true};
        case 40: return SwitchOption{[](const S& s) { return s.AssistToggleC(); },
                                     [](S& s, bool v) { s.SetAssistToggleC(v); }, true};
        default: return std::nullopt;
    }
}

}  // namespace

// The function-local static is built on the first call, and its constructor reads GameSettings and
// the default display adapter, so both must be usable by then.
OptionsScreen& OptionsScreen::Instance() {
    static OptionsScreen instance;
    return instance;
}

OptionsScreen::OptionsScreen() {
    BuildValueTexts();
}

void OptionsScreen::Play(std::int32_t sound) const {
    if (soundPlayer_) {
        soundPlayer_(sound);
    } else {
        SoundManager::Instance().Play(sound);
    }
}

void OptionsScreen::BuildValueTexts(const fw::ScreenModeList* modes) {
    const fw::ScreenModeList& list = modes != nullptr ? *modes : fw::DisplayAdapter::GetDefault()->GetSupportedModes();
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (const auto& mode : list) {
        if (mode == nullptr) {
            continue;
        }
        // One entry per size: a width or a height shared with another size still lists both sizes.
        const std::pair<std::int32_t, std::int32_t> size(mode->GetWidth(), mode->GetHeight());
        if (std::find(pairs.begin(), pairs.end(), size) == pairs.end()) {
            pairs.push_back(size);
        }
    }
    const GameSettings& settings = GameSettings::Instance();
    // With no usable mode the current screen size becomes the single entry. This keeps the lists
    // non-empty, which the clamp at the end needs: its upper bound would otherwise be -1.
    if (pairs.empty()) {
        pairs.emplace_back(settings.ScreenWidth(), settings.ScreenHeight());
    }
    // Pairs compare by width, then height, so 1280 x 720 comes before 1280 x 800 and both before
    // 1920 x 1080. The sort must precede the loop below because ResolutionIndex is a position in
    // the sorted order.
    std::stable_sort(pairs.begin(), pairs.end());

    // The three lists are parallel: one index picks width, height and text, so they are cleared
    // and filled together.
    ResolutionWidths.clear();
    ResolutionHeights.clear();
    ResolutionTexts.clear();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [width, height] = pairs[i];
        // If the current size is not listed, ResolutionIndex keeps its earlier value and the clamp
        // below brings it into range.
        if (width == settings.ScreenWidth() && height == settings.ScreenHeight()) {
            ResolutionIndex = static_cast<std::int32_t>(i);
        }
        ResolutionWidths.push_back(width);
        ResolutionHeights.push_back(height);
        ResolutionTexts.push_back(std::to_string(width) + ResolutionSeparator + std::to_string(height));
    }
    // A selection kept from a longer list would point past this one.
    ResolutionIndex = std::clamp(ResolutionIndex, 0, static_cast<std::int32_t>(ResolutionTexts.size()) - 1);
}

void OptionsScreen::DecreaseValue() { StepValue(-1, false); }

void OptionsScreen::IncreaseValue(bool wrap) { StepValue(1, wrap); }

void OptionsScreen::StepValue(std::int32_t direction, bool wrap) {
    if (WaitingForBinding) {
        return;
    }
    GameSettings& settings = GameSettings::Instance();
    const std::int32_t id = OptionId;
    const bool up = direction > 0;

    if (const std::optional<SwitchOption> option = SwitchOf(id)) {
        const bool before = option->Get(settings);
        // Off stays off: a decrease writes nothing (the pad switch reads off in touch play whatever
        // it stores).
        if (!up && !before) {
            return;
        }
        // A decrease gives off, a plain increase gives on, and a wrapping increase inverts a
        // switch that has Toggles set. Such a switch, when on, goes off with a tap but stays on
        // with a plain increase.
        const bool after = up ? (wrap && option->Toggles ? !before : true) : false;
        option->Set(settings, after);
        // Compares the value read back, not the requested one, so a write that leaves the visible
        // value unchanged makes no sound.
        if (option->Get(settings) != before) {
            // A tap that turns a switch off is silent.
            if (after || !wrap) {
                Play(MoveSound);
            }
            if ((id == 39 || id == 40) && after) {
                NoteFlashTimer = NoteFlashSeconds;
            }
        }
        return;
    }

    if (const std::optional<SteppedOption> option = SteppedOf(id)) {
        const std::int32_t before = option->Get(settings);
        // The step is clamped first and wrapping replaces the result afterwards. Music volume at
        // 10 stays 10 on a plain increase and becomes 0 on a wrapping one; at 0 a decrease leaves
        // it at 0.
        std::int32_t after = std::clamp(before + direction, option->Min, option->Max);
        if (up && wrap && option->Wraps && before >= option->Max) {
            after = option->Min;
        }
        option->Set(settings, after);
        const std::int32_t now = option->Get(settings);
        const bool changed = now != before;
        // The sound volume plays its sound on each step, even at an end of the range where nothing
        // changes. The music volume, id 13, plays none.
        if (id == 14) {
            Play(SoundVolumeSound);
        } else if (changed && id != 13) {
            Play(MoveSound);
        }
        // Id 5 flashes the note on any change, id 17 when the new value is not 0, and id 37 on
        // reaching 2. DrawNotes shows the notes of ids 17 and 37 for these same values, so the
        // flash falls on visible text.
        if (changed && (id == 5 || (id == 17 && now != 0) || (id == 37 && up && now == 2))) {
            NoteFlashTimer = NoteFlashSeconds;
        }
        return;
    }

    switch (id) {
        case 1: {
            const std::int32_t before = settings.Language();
            // A neighbour equal to the current language means the end of the list. A wrapping
            // increase uses this to go back to the first language, and CanStep uses it to report
            // that no step is left.
            if (!up) {
                settings.SetLanguage(settings.PreviousLanguage(before));
            } else if (wrap && settings.NextLanguage(before) == before) {
                settings.SelectFirstLanguage();
            } else {
                settings.SetLanguage(settings.NextLanguage(before));
            }
            if (settings.Language() != before) {
                Play(MoveSound);
                // The setting is already changed here, so a failed load leaves the new language
                // selected. A standard exception stops at this point and does not reach the menu
                // that sent the action.
                try {
                    TextTables::Instance().LoadLanguage(settings.Language());
                } catch (const std::exception& error) {
                    // The texts on screen stay those of the language before.
                    std::fprintf(stderr, "stonewake: the texts of language %d could not be loaded: %s\n",
                                 static_cast<int>(settings.Language()), error.what());
                }
            }
            break;
        }
        case 9: {
            const auto count = static_cast<std::int32_t>(ResolutionWidths.size());
            const std::int32_t index = std::clamp(ResolutionIndex + direction, 0, count - 1);
            if (count == 0 || index == ResolutionIndex) {
                break;
            }
            // The index moves together with width and height, so the selected text and the stored
            // size describe the same entry.
            ResolutionIndex = index;
            settings.SetScreenWidth(ResolutionWidths[static_cast<std::size_t>(index)]);
            settings.SetScreenHeight(ResolutionHeights[static_cast<std::size_t>(index)]);
            Play(MoveSound);
            break;
        }
        case 38: {
            // Works on the position, not on the two flags: increases go from off to the
            // alternative, then to neither, and a wrapping one goes from neither back to off.
            const std::int32_t before = ScaledAmountPosition(settings);
            std::int32_t after = std::clamp(before + direction, 0, 2);
            if (up && wrap && before == 2) {
                after = 0;
            }
            if (after != before) {
                SetScaledAmountPosition(settings, after);
                Play(MoveSound);
                NoteFlashTimer = NoteFlashSeconds;
            }
            break;
        }
        default: break;
    }
}

bool OptionsScreen::CanDecrease() const { return CanStep(-1); }

bool OptionsScreen::CanIncrease() const { return CanStep(1); }

bool OptionsScreen::CanStep(std::int32_t direction) const {
    const GameSettings& settings = GameSettings::Instance();
    const std::int32_t id = OptionId;
    const bool up = direction > 0;
    // Id 36 is also a switch in SwitchOf, so this test has to come first. An increase is never
    // offered, and a decrease is offered unless the language is one of the large-script ones,
    // whatever the switch holds.
    if (id == 36) {
        return !up && !IsLargeScriptLanguage(settings.Language());
    }
    if (const std::optional<SwitchOption> option = SwitchOf(id)) {
        // An off switch can go up and an on switch can go down, so the step is possible exactly
        // when the value differs from the direction.
        return option->Get(settings) != up;
    }
    if (const std::optional<SteppedOption> option = SteppedOf(id)) {
        const std::int32_t value = option->Get(settings);
        return up ? value < option->Max : value > option->Min;
    }
    switch (id) {
        case 1: {
            const std::int32_t language = settings.Language();
            return (up ? settings.NextLanguage(language) : settings.PreviousLanguage(language)) != language;
        }
        case 9: {
            // In this window mode the resolution offers no step either way; DrawOptionRow leaves
            // out its arrows under the same condition.
            if (settings.WindowMode() == WindowedBorderless) {
                return false;
            }
            const auto count = static_cast<std::int32_t>(ResolutionWidths.size());
            return up ? ResolutionIndex < count - 1 : ResolutionIndex > 0;
        }
        case 38: {
            const std::int32_t position = ScaledAmountPosition(settings);
            return up ? position < 2 : position > 0;
        }
        default: return false;
    }
}

}  // namespace game
