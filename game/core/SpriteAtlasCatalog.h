#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/FrameStrip.h"
#include "game/core/InterfaceFrameTables.h"
#include "game/core/WorldFrameTables.h"

namespace fw {
class AssetManager;
class RenderDevice;
class ServiceRegistry;
class Texture2DObject;
}  // namespace fw

namespace game {

class TextRenderer;

// The game's sprite sheets in five numbered texture sets (8, 8, 8, 15 and 7 slots, loaded on first
// request by (index, set)), the two bitmap fonts, and every frame strip, origin and colour of the
// art. Six persistent sheets of set 3 (0, 1, 2, 3, 6, 10) and the fonts load through their own
// content manager and survive the partial unload of a screen switch.
//
// Threads: loads also run on the loading worker while the main thread draws. A slot or font
// changes by one atomic store after its asset is complete (release), and readers load it with
// acquire, so they see either nothing or the finished object. Loads through one content manager
// never overlap (the screen flow runs one task at a time); UnloadContent runs on the main thread.
class SpriteAtlasCatalog {
public:
    static constexpr std::int32_t SetCount = 5;
    static constexpr std::array<std::int32_t, SetCount> SetSizes = {8, 8, 8, 15, 7};
    static constexpr std::array<std::int32_t, 6> PersistentSheets = {0, 1, 2, 3, 6, 10};
    static constexpr std::int32_t MaxSetSize = 15;

    static SpriteAtlasCatalog& Instance();
    // Builds every table; loads nothing.
    SpriteAtlasCatalog();
    ~SpriteAtlasCatalog();
    SpriteAtlasCatalog(const SpriteAtlasCatalog&) = delete;
    SpriteAtlasCatalog& operator=(const SpriteAtlasCatalog&) = delete;

    // Two content managers over the same root, and empty slots.
    void SetUpContent(fw::ServiceRegistry* services, const std::string& assetRoot, fw::RenderDevice* graphicsDevice);
    // The same with managers made by the caller (memory-backed ones in tests and fuzzing).
    void SetUpContent(std::unique_ptr<fw::AssetManager> transient, std::unique_ptr<fw::AssetManager> persistent,
                      fw::RenderDevice* graphicsDevice);
    void LoadFonts();
    static bool IsPersistentSheet(std::int32_t index) noexcept;
    void LoadPersistentSheets();
    // Loads (index, set) unless loaded. A set outside 0-4 is ignored; an index outside the set
    // raises IndexOutOfRangeError.
    void EnsureTexture(std::int32_t index, std::int32_t set);
    // The loaded texture or nullptr; never loads. nullptr for a set outside 0-4; an index outside
    // the set raises IndexOutOfRangeError.
    std::shared_ptr<fw::Texture2DObject> GetTexture(std::int32_t index, std::int32_t set) const;
    // all: everything, fonts included; otherwise all but the persistent sheets and the fonts.
    void UnloadContent(bool all);
    std::shared_ptr<TextRenderer> GetFont() const;
    std::shared_ptr<TextRenderer> GetAuxiliaryFont() const;

    fw::AssetManager* TransientContent() const noexcept { return transientContent_.get(); }
    fw::AssetManager* PersistentContent() const noexcept { return persistentContent_.get(); }
    fw::RenderDevice* GraphicsDevice() const noexcept { return graphicsDevice_; }

    // Door side 1, 2, 4, 8 -> entry 0, 1, 2, 3 (anything else -> 0); state 0-6.
    const FrameStrip& GetDoorFrames(std::int32_t side, std::int32_t state) const;
    std::int32_t GetDoorFrameCount(std::int32_t state) const;
    const FrameStrip& GetDoorSmallFrames(std::int32_t side) const;
    // nullptr for the (piece, state) pairs that have no frames; piece 0-5, state 0-10.
    const FrameStrip* GetDoorPieceFrames(std::int32_t side, std::int32_t piece, std::int32_t state) const;
    // nullptr past the table or for an absent entry; negative arguments raise IndexOutOfRangeError.
    const FrameStrip* GetRoomStrip(std::int32_t row, std::int32_t column) const;
    const FrameStrip& GetStrip32Frames(bool useShort) const { return useShort ? world_.strip32Short : world_.strip32Long; }

    const FrameStrip& GetRoomSmallFrames() const noexcept { return world_.roomSmallFrames; }
    fw::Vec2f GetStrip32Origin() const noexcept { return world_.strip32Origin; }
    fw::IntRect GetSolidTexel1() const noexcept { return ui_.solidTexel1; }
    fw::IntRect GetSolidTexel2() const noexcept { return ui_.solidTexel2; }
    fw::IntRect GetSolidTexel3() const noexcept { return ui_.solidTexel3; }
    fw::IntRect GetSolidTexel4() const noexcept { return ui_.solidTexel4; }
    fw::IntRect GetSolidTexel5() const noexcept { return ui_.solidTexel5; }
    fw::IntRect GetSolidTexel6() const noexcept { return ui_.solidTexel6; }
    fw::IntRect GetSolidTexel7() const noexcept { return ui_.solidTexel7; }
    fw::PackedColor GetDarkColour() const noexcept { return ui_.darkColour; }
    fw::PackedColor GetCyanColour() const noexcept { return ui_.cyanColour; }
    const auto& GetThemePalettes() const noexcept { return world_.themePalettes; }
    const auto& GetThemeFramesA() const noexcept { return world_.themeFramesA; }
    const auto& GetThemeFramesB() const noexcept { return world_.themeFramesB; }
    const auto& GetThemeFramesC() const noexcept { return world_.themeFramesC; }
    const FrameStrip& GetTemplateFramesA() const noexcept { return world_.templateFramesA; }
    fw::Vec2f GetTemplateFramesAOrigin() const noexcept { return world_.templateFramesAOrigin; }
    const FrameStrip& GetTemplateFramesB() const noexcept { return world_.templateFramesB; }
    fw::Vec2f GetTemplateFramesBOrigin() const noexcept { return world_.templateFramesBOrigin; }
    const FrameStrip& GetTemplateFramesC() const noexcept { return world_.templateFramesC; }
    fw::Vec2f GetTemplateFramesCOrigin() const noexcept { return world_.templateFramesCOrigin; }
    const FrameStrip& GetTemplateFramesD() const noexcept { return world_.templateFramesD; }
    fw::Vec2f GetTemplateFramesDOrigin() const noexcept { return world_.templateFramesDOrigin; }
    const FrameStrip& GetTemplateFramesE() const noexcept { return world_.templateFramesE; }
    fw::Vec2f GetTemplateFramesEOrigin() const noexcept { return world_.templateFramesEOrigin; }
    const FrameStrip& GetTemplateFramesF() const noexcept { return world_.templateFramesF; }
    fw::Vec2f GetTemplateFramesFOrigin() const noexcept { return world_.templateFramesFOrigin; }
    const FrameStrip& GetTemplateFramesG() const noexcept { return world_.templateFramesG; }
    fw::Vec2f GetTemplateFramesGOrigin() const noexcept { return world_.templateFramesGOrigin; }
    const auto& GetFloorLargeFrames() const noexcept { return world_.floorLargeFrames; }
    fw::Vec2f GetFloorLargeOrigin() const noexcept { return world_.floorLargeOrigin; }
    const auto& GetTemplateSizedStrips() const noexcept { return world_.templateSizedStrips; }
    const auto& GetTemplateSizedOrigins() const noexcept { return world_.templateSizedOrigins; }
    const auto& GetTemplateTallStrips() const noexcept { return world_.templateTallStrips; }
    fw::Vec2f GetTemplateTallOrigin() const noexcept { return world_.templateTallOrigin; }
    const auto& GetObjectFramesA() const noexcept { return world_.objectFramesA; }
    const auto& GetObjectFramesB() const noexcept { return world_.objectFramesB; }
    const auto& GetObjectFramesC() const noexcept { return world_.objectFramesC; }
    const auto& GetObjectCountsA() const noexcept { return world_.objectCountsA; }
    const auto& GetObjectCountsB() const noexcept { return world_.objectCountsB; }
    const auto& GetObjectCountsC() const noexcept { return world_.objectCountsC; }
    const auto& GetObjectOrigins() const noexcept { return world_.objectOrigins; }
    const FrameStrip& GetObjectDetailGlyphs() const noexcept { return ui_.objectDetailGlyphs; }
    const auto& GetObjectColours() const noexcept { return ui_.objectColours; }
    const auto& GetMapIconRows() const noexcept { return ui_.mapIconRows; }
    const FrameStrip& GetMapIcons() const noexcept { return ui_.mapIcons; }
    fw::IntRect GetObjectDetailFrame() const noexcept { return ui_.objectDetailFrame; }
    const auto& GetObjectDigits() const noexcept { return ui_.objectDigits; }
    const auto& GetUpgradeDigits() const noexcept { return ui_.upgradeDigits; }
    const FrameStrip& GetObjectBadgeFrames() const noexcept { return ui_.objectBadgeFrames; }
    const auto& GetObjectDigitExtras() const noexcept { return ui_.objectDigitExtras; }
    const auto& GetPromptGlyphRows() const noexcept { return ui_.promptGlyphRows; }
    const FrameStrip& GetPromptSmallGlyphs() const noexcept { return ui_.promptSmallGlyphs; }
    const FrameStrip& GetPromptJoinGlyphs() const noexcept { return ui_.promptJoinGlyphs; }
    const auto& GetHudBarFrames() const noexcept { return ui_.hudBarFrames; }
    const FrameStrip& GetHudIconFrames() const noexcept { return ui_.hudIconFrames; }
    const FrameStrip& GetTouchControlFrames() const noexcept { return ui_.touchControlFrames; }
    const FrameStrip& GetPlayerOverlayFrames() const noexcept { return ui_.playerOverlayFrames; }
    const auto& GetRoomFramesA() const noexcept { return world_.roomFramesA; }
    const auto& GetRoomFramesB() const noexcept { return world_.roomFramesB; }
    const auto& GetRoomFramesC() const noexcept { return world_.roomFramesC; }
    const FrameStrip& GetRoomFramesD() const noexcept { return world_.roomFramesD; }
    const FrameStrip& GetPanelFrames() const noexcept { return ui_.panelFrames; }
    fw::IntRect GetRoomBannerFrame() const noexcept { return world_.roomBannerFrame; }
    const FrameStrip& GetRoomFramesE() const noexcept { return world_.roomFramesE; }
    const FrameStrip& GetRoomFramesF() const noexcept { return world_.roomFramesF; }
    const auto& GetRoomFramesG() const noexcept { return world_.roomFramesG; }
    fw::PackedColor GetRedColour() const noexcept { return ui_.redColour; }
    const auto& GetLanguageLabelFrames() const noexcept { return ui_.languageLabelFrames; }
    const FrameStrip& GetRunFlagIcons() const noexcept { return ui_.runFlagIcons; }
    const FrameStrip& GetArrowGlyphs() const noexcept { return ui_.arrowGlyphs; }
    const FrameStrip& GetOptionsFrames() const noexcept { return ui_.optionsFrames; }
    const auto& GetPlayerDigitsLarge() const noexcept { return ui_.playerDigitsLarge; }
    const auto& GetPlayerDigitsSmall() const noexcept { return ui_.playerDigitsSmall; }
    const auto& GetAchievementIcons() const noexcept { return ui_.achievementIcons; }
    const FrameStrip& GetSmallGlyphStrip() const noexcept { return ui_.smallGlyphStrip; }

    // Added pieces (see InterfaceFrameTables and WorldFrameTables).
    const std::optional<fw::IntRect>& GetDoorwayRect() const noexcept { return world_.doorwayRect; }
    fw::PackedColor GetDoorwayColour() const noexcept { return world_.doorwayColour; }
    const FrameStrip& GetCurrencyIconRects() const noexcept { return ui_.currencyIconRects; }
    const auto& GetPanelCounterDigitRects() const noexcept { return ui_.panelCounterDigitRects; }
    const FrameStrip& GetGaugeValueIconRects() const noexcept { return ui_.gaugeValueIconRects; }
    const FrameStrip& GetRowBarRects() const noexcept { return ui_.rowBarRects; }
    const FrameStrip& GetStatIconRects() const noexcept { return ui_.statIconRects; }
    const FrameStrip& GetShowcaseFrameRects() const noexcept { return ui_.showcaseFrameRects; }
    const auto& GetCounterDigitRects() const noexcept { return ui_.counterDigitRects; }
    const FrameStrip& GetPercentMeterRects() const noexcept { return ui_.percentMeterRects; }
    const auto& GetStatusColours() const noexcept { return ui_.statusColours; }
    fw::PackedColor GetVulnerableColour() const noexcept { return ui_.vulnerableColour; }
    fw::PackedColor GetLineColour() const noexcept { return ui_.lineColour; }
    fw::IntRect GetLineRect() const noexcept { return ui_.solidTexel1; }

    const WorldFrameTables& World() const noexcept { return world_; }
    const InterfaceFrameTables& Interface() const noexcept { return ui_; }

private:
    using Slot = std::atomic<std::shared_ptr<fw::Texture2DObject>>;
    Slot& SlotAt(std::int32_t index, std::int32_t set);
    const Slot& SlotAt(std::int32_t index, std::int32_t set) const;

    std::unique_ptr<fw::AssetManager> transientContent_;
    std::unique_ptr<fw::AssetManager> persistentContent_;
    fw::RenderDevice* graphicsDevice_ = nullptr;
    std::array<std::array<Slot, MaxSetSize>, SetCount> slots_;
    std::atomic<std::shared_ptr<TextRenderer>> auxiliaryFont_;
    std::atomic<std::shared_ptr<TextRenderer>> mainFont_;
    WorldFrameTables world_;
    InterfaceFrameTables ui_;
};

}  // namespace game
