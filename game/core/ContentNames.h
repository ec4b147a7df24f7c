#pragma once

#include <array>
#include <cstdint>
#include <string>

// Names of the game's content in the application bundle, shared by the game and the content tools
// so that both sides always agree. Bundle paths are relative to the bundle root; asset names are
// relative to the content root and carry no extension (the content manager adds it). No name
// contains the screen-scale marker ('@'), so the bundle opener never mistakes one for a variant.
namespace game::ContentNames {

// The content manager's root below the bundle; sprite sheets and font pages live here.
inline constexpr const char* ContentRoot = "Content";

// Sprite sheets: the asset name is the set's prefix followed by the index in decimal digits
// ("Sheets/Shared_10" is index 10 of set 3).
inline constexpr std::int32_t AtlasSetCount = 5;
inline constexpr std::array<std::int32_t, AtlasSetCount> AtlasSetSizes = {8, 8, 8, 15, 7};
inline constexpr std::array<const char*, AtlasSetCount> AtlasSetPrefixes = {
    "Sheets/Back_", "Sheets/Middle_", "Sheets/Front_", "Sheets/Shared_", "Sheets/Actors_"};
std::string AtlasSheetName(std::int32_t set, std::int32_t index);

// Bitmap fonts: the font file is FontPathPrefix + font name + FontPathSuffix (bundle path); page p
// is the asset font name + FontPageSeparator + p in decimal, pages 0-9 with FontPageDigitPrefix
// in front ("Fonts/Main_07", "Fonts/Main_12").
inline constexpr const char* AuxiliaryFontName = "Fonts/Auxiliary";
inline constexpr const char* MainFontName = "Fonts/Main";
inline constexpr const char* MainFontAppendName = "Fonts/MainAppend";
inline constexpr const char* FontPathPrefix = "Content/";
inline constexpr const char* FontPathSuffix = ".fnt";
inline constexpr const char* FontPageSeparator = "_";
inline constexpr const char* FontPageDigitPrefix = "0";
std::string FontFilePath(const std::string& fontName);
std::string FontPageName(const std::string& fontName, std::int32_t page);

// Language tables: prefix followed by the language id 0-11 in decimal, no suffix.
inline constexpr const char* LanguagePathPrefix = "Content/Text/Language";
inline constexpr std::int32_t LanguageCount = 12;
std::string LanguageFilePath(std::int32_t languageId);

// Game data files (gzip members), in the order the start-up load reads them.
inline constexpr const char* EffectDataFile = "Content/Data/Effects.bin";
inline constexpr const char* ProjectileDataFile = "Content/Data/Projectiles.bin";
inline constexpr const char* WeaponDataFile = "Content/Data/Weapons.bin";
inline constexpr const char* TemplateBDataFile = "Content/Data/TemplatesB.bin";
inline constexpr const char* TemplateADataFile = "Content/Data/TemplatesA.bin";
inline constexpr const char* RoomLibraryFile = "Content/Data/Rooms.bin";
inline constexpr const char* FloorLayoutFile = "Content/Data/FloorLayout.bin";

// The audio kit's two banks and its event paths, indexed by sound number (0 is silence, 1-21
// music).
inline constexpr std::array<const char*, 2> BankFiles = {"Content/Audio/Master.bank", "Content/Audio/Master.strings.bank"};
inline constexpr std::int32_t EventPathCount = 758;
inline constexpr std::int32_t MusicTrackCount = 21;
// The event parameters every event of the banks carries, in the sound manager's order: the three
// stage-music parameters (A, B, C), the three of track one (A, B, C), the one of track nine and
// the three set on any instance (A, B, C).
inline constexpr std::array<const char*, 10> EventParameterNames = {
    "StageLayer",  "StageIntensity",  "StageTension",    "TrackOneLayer",  "TrackOneIntensity",
    "TrackOneTension", "TrackNineProgress", "SoundIntensity", "SoundDistance", "SoundVariation"};
// The two mixer buses: music (the first volume setting) and sounds (the second).
inline constexpr const char* MusicBusPath = "bus:/Music";
inline constexpr const char* SoundBusPath = "bus:/Sounds";
// "event:/Music/Track01".."event:/Music/Track21" for music, "event:/Sound/Sound022".. for the
// rest; entry 0 is "event:/Silence".
std::string EventPath(std::int32_t soundNumber);

// Saved documents: the local file of each slot in the private store (slot 1 the settings, slot 2
// the profile, slot 3 the input bindings), the one saved game of the game service that mirrors
// them, and the prefix of the game service's achievement identifiers (followed by the number).
inline constexpr std::array<const char*, 3> SlotFileNames = {"settings.txt", "profile.dat", "bindings.dat"};
inline constexpr const char* SavedGameName = "Stonewake";
inline constexpr const char* AchievementIdPrefix = "stonewake.achievement.";
// The scrolling text roll's texts, the same in every language: its centred lines in roll order
// (the line of "Special thanks" comes twice) and its two-column rows, label and value.
inline constexpr std::int32_t RollLineCount = 37;
inline constexpr std::int32_t RollRowCount = 133;
struct RollRow {
    const char* label;
    const char* value;
};
extern const std::array<const char*, RollLineCount> RollLines;
extern const std::array<RollRow, RollRowCount> RollRows;

}  // namespace game::ContentNames
