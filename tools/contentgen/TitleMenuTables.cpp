/*
 * Turns the rectangles held by a MenuScreen into named tables for the one sheet the title menu
 * draws from. The large pieces are marked as underlays, so they fill only what the logos, sky,
 * animations and drips leave clear.
 */
#include "tools/contentgen/TitleMenuTables.h"

#include "game/menus/MenuScreen.h"

namespace contentgen {

std::vector<SheetPainter::Table> TitleMenuTables(std::int32_t set, std::int32_t index) {
    using game::MenuScreen;
    if (set != MenuScreen::SheetSet || index != MenuScreen::SheetIndex) {
        return {};
    }
    static const MenuScreen menu;
    const auto rects = [](const auto& range) { return std::vector<fw::IntRect>(range.begin(), range.end()); };
    SheetPainter::Table backdrop{"titleBackdrop", {menu.TitleArtRects[0]}, false, 0, true};
    SheetPainter::Table logos{"titleLogos", rects(menu.TitleArtRects), false};
    // The first art rectangle is already the backdrop; left in here too, it would be painted as
    // ordinary art as well and cover the sheet before the underlay pass.
    logos.rects.erase(logos.rects.begin());
    SheetPainter::Table layers{"titleSceneLayers", {menu.SceneRects[1], menu.SceneRects[2], menu.SceneRects[3]}, false,
                               0, true};
    SheetPainter::Table sky{"titleSky", {menu.SceneRects[0]}, false};
    SheetPainter::Table animations{"titleSceneAnimations", rects(menu.SceneAnimA), false};
    animations.rects.insert(animations.rects.end(), menu.SceneAnimB.begin(), menu.SceneAnimB.end());
    animations.rects.insert(animations.rects.end(), menu.SceneAnimD.begin(), menu.SceneAnimD.end());
    SheetPainter::Table wide{"titleSceneAnimationC", rects(menu.SceneAnimC), false, 0, true};
    animations.rects.push_back(menu.SceneStaticRect);
    SheetPainter::Table drips{"titleDrips", rects(menu.DripRects), false};
    // Order matters among the underlays: where they overlap, the backdrop wins over the layers,
    // and the layers over the wide animation.
    return {backdrop, logos, layers, sky, animations, wide, drips};
}

}  // namespace contentgen
