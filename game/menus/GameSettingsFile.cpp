// The settings file: the text the settings are saved as, and the reading of it. The texts are a
// stored-file contract (game/menus/SettingsFile.md): files written by any earlier build must keep
// reading the same, so keys and member names never change once released.
#include <charconv>
#include <cstdio>
#include <exception>
#include <limits>

#include "game/menus/GameSettings.h"

namespace game {

namespace {

// FormatFile writes exactly these two texts and ParseLine compares against them byte for byte, so
// "True" or "1" in a file turns a plain flag off.
constexpr std::string_view TrueText = "true";
constexpr std::string_view FalseText = "false";

// In each of these tables the position is the number the setting holds and the text is what the
// file holds. MemberIndex turns text into a position and FormatFile indexes with it, so a new name
// belongs at the end: inserting one earlier shifts the number of each name after it.
constexpr std::array<std::string_view, 12> LanguageNames = {
    "English", "French",   "Italian",           "German", "Spanish", "Russian", "PortugueseBrazil",
    "ChineseSimplified", "Japanese", "Korean", "Polish", "ChineseTraditional"};
constexpr std::array<std::string_view, 3> PromptStyleNames = {"StyleA", "StyleB", "StyleC"};
constexpr std::array<std::string_view, 3> ScreenShakeNames = {"Off", "Normal", "Strong"};
constexpr std::array<std::string_view, 3> WindowModeNames = {"FullScreen", "Borderless", "Windowed"};
constexpr std::array<std::string_view, 7> FrameRateNames = {"VerticalSync", "Fixed60",  "Fixed75",  "Fixed144",
                                                            "Fixed165",     "Fixed240", "Unlimited"};
constexpr std::array<std::string_view, 3> TutorialNames = {"NotStarted", "Started", "Completed"};
constexpr std::array<std::string_view, 3> MusicLayerNames = {"FloorChoice", "BaseLayer", "FullLayers"};
constexpr std::array<std::string_view, 3> MouseAimNames = {"Off", "On", "Extended"};
constexpr std::array<std::string_view, 3> ControllerOptionNames = {"Standard", "TwinStick", "StickFires"};
constexpr std::array<std::string_view, 3> DefeatAssistNames = {"Off", "Reduced", "Full"};

// Has to lie outside the member positions, because 0 is a real member and could not also mean that
// the true text is not accepted.
constexpr std::int32_t NoTrueValue = -1;
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

// An optional minus sign and decimal digits, nothing else, within 32 bits.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
    if (text.empty() || text.front() == '+') {
        return std::nullopt;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not a digit, so the end is checked too:
    // "12ab" yields 12 with two characters left over and is refused. A number beyond 32 bits is
    // refused rather than clamped, so GameSpeed=99999999999 reads as the fallback 10 while
    // GameSpeed=99 reads as 15.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> MemberIndex(std::span<const std::string_view> names, std::string_view value) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == value) {
            return static_cast<std::int32_t>(i);
        }
    }
    return std::nullopt;
}

// The number is not checked against the table: "40" comes back as 40, and the caller has to bound
// it.
std::optional<std::int32_t> MemberOrNumber(std::span<const std::string_view> names, std::string_view value) {
    if (const std::optional<std::int32_t> index = MemberIndex(names, value)) {
        return index;
    }
    return ParseDecimal(value);
}

// Both ends are inclusive, and low must not exceed high. The full 32-bit range leaves the value as
// it is.
std::int32_t Clamped(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

// One row drives writing, reading and SavedValues alike. Exactly one of flag and number is set,
// and it must suit the kind: ParseLine follows the pointer its kind implies without a null check,
// while FormatFile and SavedValues choose by whether flag is null.
struct GameSettings::FileLine {
    enum class Kind {
        Flag,             // true only for the true text
        FlagUnlessFalse,  // false only for the false text
        Integer,          // decimal, clamped; the fallback when it is not a number
        Member,           // a member name (or the true text where one is named), else the fallback
        MemberOrNumber,   // a member name or a decimal number, clamped; else the fallback
        Language,         // a member name or a decimal number; an unavailable language reads as 0
    };
    std::string_view key;
    Kind kind;
    bool GameSettings::*flag = nullptr;
    std::int32_t GameSettings::*number = nullptr;
    // The span does not own the names, so it must view a table that lives as long as the rows do,
    // as the constexpr tables above do.
    std::span<const std::string_view> names{};
    // Stored without clamping, so it must itself lie within low and high. It replaces unreadable
    // text; a key that is absent from the file leaves the setting untouched instead.
    std::int32_t fallback = 0;
    std::int32_t low = IntMin;
    std::int32_t high = IntMax;
    // Lets a member setting accept the true text as well: ScreenShake=true reads as 1 (Normal) and
    // MouseAimMode=true as 2 (Extended).
    std::int32_t trueValue = NoTrueValue;
};

// The row order is both the line order of the written file and the slot order of SavedValues. The
// count 30 is repeated there, and a count larger than the list of rows would leave rows with both
// pointers null.
const std::array<GameSettings::FileLine, 30>& GameSettings::FileLines() {
    using K = FileLine::Kind;
    const auto flag = [](std::string_view key, bool GameSettings::*field) { return FileLine{key, K::Flag, field}; };
    // Reading a Member never looks at low and high; they are filled in only because trueValue
    // comes after them in the aggregate. The fallback is a position in names, so 6 for
    // FrameRateMode means Unlimited.
    const auto member = [](std::string_view key, std::int32_t GameSettings::*field,
                           std::span<const std::string_view> names, std::int32_t fallback,
                           std::int32_t trueValue = NoTrueValue) {
        return FileLine{key, K::Member, nullptr, field, names, fallback, IntMin, IntMax, trueValue};
    };
    const auto integer = [](std::string_view key, std::int32_t GameSettings::*field, std::int32_t fallback,
                            std::int32_t low, std::int32_t high) {
        return FileLine{key, K::Integer, nullptr, field, {}, fallback, low, high};
    };
    static const std::array<FileLine, 30> lines = {
        FileLine{"Language", K::Language, nullptr, &GameSettings::language_, LanguageNames},
        FileLine{"PromptStyle", K::MemberOrNumber, nullptr, &GameSettings::promptStyle_, PromptStyleNames, 0, 0, 2},
        member("ScreenShake", &GameSettings::screenShake_, ScreenShakeNames, 0, 1),
        flag("Vibration", &GameSettings::vibration_),
        flag("ShowPanelScreen", &GameSettings::showPanelScreen_),
        flag("ShowRunTimer", &GameSettings::showRunTimer_),
        flag("HiddenToggle", &GameSettings::hiddenToggle_),
        flag("AchievementNotices", &GameSettings::achievementNotices_),
        integer("ScreenWidth", &GameSettings::screenWidth_, 1280, IntMin, IntMax),
        integer("ScreenHeight", &GameSettings::screenHeight_, 720, IntMin, IntMax),
        member("WindowMode", &GameSettings::windowMode_, WindowModeNames, 2),
        member("FrameRateMode", &GameSettings::frameRateMode_, FrameRateNames, 6),
        member("TutorialMode", &GameSettings::tutorialMode_, TutorialNames, 2),
        flag("PixelPerfectScaling", &GameSettings::pixelPerfectScaling_),
        integer("MusicVolume", &GameSettings::musicVolume_, 10, 0, 10),
        integer("SoundVolume", &GameSettings::soundVolume_, 10, 0, 10),
        member("MusicLayerMode", &GameSettings::musicLayerMode_, MusicLayerNames, 0),
        member("MouseAimMode", &GameSettings::mouseAimMode_, MouseAimNames, 0, 2),
        flag("ControllerToggle", &GameSettings::controllerToggle_),
        member("ControllerOption", &GameSettings::controllerOption_, ControllerOptionNames, 0),
        flag("AssistToggleA", &GameSettings::assistToggleA_),
        integer("GameSpeed", &GameSettings::gameSpeed_, 10, 1, 15),
        integer("EnemyProjectileSpeed", &GameSettings::enemyProjectileSpeed_, 10, 1, 15),
        flag("AssistToggleB", &GameSettings::assistToggleB_),
        flag("AlternateFont", &GameSettings::alternateFont_),
        member("DefeatAssist", &GameSettings::defeatAssist_, DefeatAssistNames, 0),
        FileLine{"ScaledAmountAlt", K::FlagUnlessFalse, &GameSettings::scaledAmountAlt_},
        flag("ReduceFlashing", &GameSettings::reduceFlashing_),
        flag("ScaledAmountOff", &GameSettings::scaledAmountOff_),
        flag("AssistToggleC", &GameSettings::assistToggleC_),
    };
    return lines;
}

std::string GameSettings::FormatFile() const {
    std::string text;
    for (const FileLine& line : FileLines()) {
        text += line.key;
        text += '=';
        if (line.flag != nullptr) {
            text += this->*line.flag ? TrueText : FalseText;
        } else {
            const std::int32_t value = this->*line.number;
            // A value without a member (only a setter that does not clamp can store one) is written
            // as its number, which reads back as the setting's fallback.
            if (!line.names.empty() && value >= 0 && static_cast<std::size_t>(value) < line.names.size()) {
                text += line.names[static_cast<std::size_t>(value)];
            } else {
                text += std::to_string(value);
            }
        }
        text += '\n';
    }
    return text;
}

// Slot i belongs to row i of FileLines, with flags as 1 or 0: slot 0 is the language and slot 3 is
// Vibration.
std::array<std::int32_t, 30> GameSettings::SavedValues() const {
    std::array<std::int32_t, 30> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        const FileLine& line = FileLines()[i];
        values[i] = line.flag != nullptr ? (this->*line.flag ? 1 : 0) : this->*line.number;
    }
    return values;
}

// Takes one line without its line break. Nothing is trimmed, so "Vibration = true" matches no key
// and is ignored, while "Vibration= true" matches and turns the flag off. When a key appears
// twice, the later line wins.
void GameSettings::ParseLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    // A second equals sign drops the whole line, so "MusicVolume=5=6" leaves the volume as it was.
    if (line.empty() || equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos) {
        return;
    }
    const std::string_view key = line.substr(0, equals);
    const std::string_view value = line.substr(equals + 1);
    for (const FileLine& entry : FileLines()) {
        if (entry.key != key) {
            continue;
        }
        using K = FileLine::Kind;
        switch (entry.kind) {
            case K::Flag:
                this->*entry.flag = value == TrueText;
                break;
            case K::FlagUnlessFalse:
                this->*entry.flag = value != FalseText;
                break;
            case K::Integer: {
                const std::optional<std::int32_t> number = ParseDecimal(value);
                this->*entry.number = number ? Clamped(*number, entry.low, entry.high) : entry.fallback;
                break;
            }
            case K::Member:
                // Without this test the true text would match no name and give the fallback.
                // Numbers are not accepted for this kind: "WindowMode=1" reads as the fallback 2,
                // not as Borderless.
                if (entry.trueValue != NoTrueValue && value == TrueText) {
                    this->*entry.number = entry.trueValue;
                } else {
                    this->*entry.number = MemberIndex(entry.names, value).value_or(entry.fallback);
                }
                break;
            case K::MemberOrNumber: {
                const std::optional<std::int32_t> number = MemberOrNumber(entry.names, value);
                this->*entry.number = number ? Clamped(*number, entry.low, entry.high) : entry.fallback;
                break;
            }
            case K::Language: {
                // The id is not clamped, so IsLanguageAvailable receives whatever 32-bit number
                // the file held, negative ones included.
                const std::int32_t id = MemberOrNumber(entry.names, value).value_or(0);
                this->*entry.number = IsLanguageAvailable(id) ? id : 0;
                break;
            }
        }
        return;
    }
}

// Applies the text on top of the current values, so a short or empty file changes only the
// settings it names, apart from the final check on the scaled-amount switches.
void GameSettings::ApplyFile(std::span<const std::uint8_t> bytes) {
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // A UTF-8 byte order mark would otherwise become part of the first key, and that line would be
    // ignored.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        ParseLine(text.substr(0, end));
        // The last line may lack a line break; it has been parsed by now, and end is no longer
        // usable as an index.
        if (end == std::string_view::npos) {
            break;
        }
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    // The two scaled-amount switches are one three-way setting: at most one of them is set.
    if (scaledAmountOff_ && scaledAmountAlt_) {
        scaledAmountOff_ = false;
    }
}

void GameSettings::Save() {
    if (!needsSave_) {
        return;
    }
    const std::string text = FormatFile();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    // The flag stays raised until the file holds the values, so a failed write is tried again.
    if (fileAccess_.Write(bytes)) {
        needsSave_ = false;
    } else {
        std::fprintf(stderr, "stonewake: the settings were not saved; the next save tries again\n");
    }
}

void GameSettings::Load() {
    std::optional<Bytes> bytes;
    try {
        bytes = fileAccess_.Read();
    } catch (const std::exception& error) {
        // Writing the current values now would replace a file that may only be unreadable for a while.
        std::fprintf(stderr, "stonewake: the settings file could not be read; the settings keep their values: %s\n",
                     error.what());
        return;
    }
    if (!bytes) {
        // Save returns at once while the flag is down, so it has to be raised first for the file
        // to be created.
        needsSave_ = true;
        Save();
        return;
    }
    ApplyFile(*bytes);
    // Also drops a save that was pending before the load. A value clamped while reading is not
    // written back by this call.
    needsSave_ = false;
}

}  // namespace game
