#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"
#include "game/core/FrameStrip.h"

namespace game {

// The sprite catalog's interface tables: glyph rows for prompts and digits, icons for
// achievements, run flags and map cells, per-language label images, panel and touch-control
// frames, the one-texel fill rectangles and the catalog's single colours. Built once by the
// constructor; never changed afterwards.
struct InterfaceFrameTables {
    InterfaceFrameTables();

    static constexpr std::int32_t RunFlagCount = 45;
    static constexpr std::int32_t RunFlagFirstColumnCount = 34;
    static constexpr std::int32_t AchievementCount = 42;
    static constexpr std::int32_t LanguageCount = 12;
    static constexpr std::int32_t LanguageLabelCount = 14;
    static constexpr std::int32_t GameModeCount = 8;

    FrameStrip objectDetailGlyphs;
    std::array<fw::PackedColor, 8> objectColours;
    std::array<FrameStrip, 10> mapIconRows;
    FrameStrip mapIcons;
    std::array<FrameStrip, 5> objectDigits;
    FrameStrip objectBadgeFrames;
    std::array<FrameStrip, 2> objectDigitExtras;
    std::array<FrameStrip, 5> upgradeDigits;
    std::array<FrameStrip, 4> promptGlyphRows;
    FrameStrip promptSmallGlyphs;
    FrameStrip promptJoinGlyphs;
    std::array<std::array<FrameStrip, 4>, 2> hudBarFrames;
    FrameStrip touchControlFrames;
    FrameStrip hudIconFrames;
    FrameStrip playerOverlayFrames;
    FrameStrip runFlagIcons;
    FrameStrip panelFrames;
    std::array<FrameStrip, LanguageCount> languageLabelFrames;
    FrameStrip optionsFrames;
    FrameStrip arrowGlyphs;
    std::array<FrameStrip, 3> playerDigitsLarge;
    std::array<FrameStrip, 7> playerDigitsSmall;
    std::array<FrameStrip, AchievementCount> achievementIcons;
    FrameStrip smallGlyphStrip;

    fw::IntRect solidTexel1;
    fw::IntRect solidTexel2;
    fw::IntRect solidTexel3;
    fw::IntRect solidTexel4;
    fw::IntRect solidTexel5;
    fw::IntRect solidTexel6;
    fw::IntRect solidTexel7;
    fw::PackedColor darkColour;
    fw::PackedColor cyanColour;
    fw::IntRect objectDetailFrame;
    fw::PackedColor redColour;

    // Interface pieces the panels and actors draw beyond the tables above, with the entry counts
    // their readers index: currency counter icons, panel counter digits (row 0 dimmed, rows 1-4
    // styles, 10 digits each), gauge value icons, selection-bar pieces, statistics icons and one
    // showcase picture frame per game mode.
    FrameStrip currencyIconRects;
    std::array<FrameStrip, 5> panelCounterDigitRects;
    FrameStrip gaugeValueIconRects;
    FrameStrip rowBarRects;
    FrameStrip statIconRects;
    FrameStrip showcaseFrameRects;
    // The HUD's currency counter digits (row 0 the dimmed zero, rows 1-4 the styles, 10 digits
    // each) and its percent meter: the frame, the fill, then the full meter's animation frames.
    std::array<FrameStrip, 5> counterDigitRects;
    FrameStrip percentMeterRects;
    // Actors' status overlay colour per size class, the vulnerable mark's colour, and the
    // telegraph line's colour (the line itself is drawn with solidTexel1).
    std::array<fw::PackedColor, 3> statusColours;
    fw::PackedColor vulnerableColour;
    fw::PackedColor lineColour;
};

}  // namespace game
