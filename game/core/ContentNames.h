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

// Dialogue lines whose pages the text data chooses (the other lines' pages are fixed by the game):
// per line the dialogue-section text ids of its pages in order. They keep clear of the fixed pages,
// the speaker names (0-5), texts 46 and 58 and the panels' texts; texts 9, 30 and 241 close lines
// 0, 10 and 104, and texts 66 and 72 close the first-milestone lines 44 and 46.
struct DialogueLinePages {
    std::int32_t line;
    std::int32_t count;
    std::array<std::int32_t, 7> pages;
};
inline constexpr std::array<DialogueLinePages, 33> DataDialogueLines = {{
    {0, 6, {6, 7, 8, 10, 11, 9}},
    {10, 5, {26, 27, 28, 29, 30}},
    {17, 3, {32, 33, 34}},
    {35, 3, {40, 41, 42}},
    {36, 4, {43, 44, 45, 63}},
    {43, 3, {64, 65, 67}},
    {44, 6, {68, 69, 70, 71, 122, 66}},
    {45, 3, {123, 124, 125}},
    {46, 7, {126, 127, 128, 129, 130, 131, 72}},
    {47, 4, {132, 133, 134, 135}},
    {65, 6, {136, 137, 138, 139, 140, 141}},
    {66, 6, {142, 143, 144, 145, 146, 147}},
    {67, 4, {148, 149, 150, 151}},
    {68, 4, {152, 153, 154, 155}},
    {69, 7, {156, 157, 158, 159, 160, 161, 162}},
    {70, 4, {163, 164, 165, 166}},
    {71, 4, {167, 168, 169, 170}},
    {72, 3, {171, 172, 173}},
    {73, 4, {174, 175, 176, 177}},
    {74, 5, {189, 190, 191, 202, 203}},
    {75, 3, {204, 205, 208}},
    {76, 3, {209, 210, 211}},
    {77, 3, {212, 213, 214}},
    {78, 4, {215, 228, 229, 230}},
    {79, 3, {231, 232, 239}},
    {82, 4, {240, 242, 243, 244}},
    {84, 4, {265, 266, 267, 268}},
    {85, 4, {269, 270, 271, 272}},
    {103, 5, {273, 275, 276, 277, 298}},
    {104, 6, {299, 300, 301, 302, 303, 241}},
    {111, 3, {304, 305, 306}},
    {112, 6, {307, 308, 309, 310, 311, 312}},
    {114, 3, {313, 314, 315}},
}};
// One past the highest dialogue text id the lines use.
inline constexpr std::int32_t DialogueTextEnd = 316;
// The three actions whose glyphs the guide's fifth tip panel shows, top to bottom.
inline constexpr std::array<std::int32_t, 3> GuideTopicFiveActions = {22, 23, 29};

// The intro story's captions, one per picture: dialogue-section texts past those of the dialogue
// lines (from DialogueTextEnd on), and each caption's alignment (0 left, 1 centred, 2 right).
inline constexpr std::int32_t StoryPictureCount = 6;
inline constexpr std::array<std::int32_t, StoryPictureCount> StoryTextIds = {316, 317, 318, 319, 320, 321};
inline constexpr std::array<std::int32_t, StoryPictureCount> StoryTextAlignments = {0, 2, 0, 1, 1, 1};

}  // namespace game::ContentNames
