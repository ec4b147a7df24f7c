/*
 * Turns the rectangles that the dialogue box and the guide cut from their sheets into tables for
 * the sheet painter. The set and index choose the branch, which builds a default object just to
 * read its rectangles. Taking them from the game's own classes keeps the painted art where the
 * game will look for it.
 */
#include "tools/contentgen/DialogueSheetTables.h"

#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"

namespace contentgen {

namespace {

// Accepts anything with begin and end, so arrays and vectors of different sizes share one path.
template <typename Rects>
SheetPainter::Table Underlay(const char* name, const Rects& rects) {
    SheetPainter::Table table{name, {rects.begin(), rects.end()}};
    table.underlay = true;
    return table;
}

}  // namespace

std::vector<SheetPainter::Table> DialogueSheetTables(std::int32_t set, std::int32_t index) {
    std::vector<SheetPainter::Table> tables;
    if (set == game::DialogueBox::SheetSet && index == game::DialogueBox::SheetIndex) {
        const game::DialogueBox box;
        tables.push_back(Underlay("dialogue frames", box.BoxFrames()));
        tables.push_back(Underlay("dialogue portraits", box.Portraits()));
        tables.push_back(Underlay("dialogue plates", box.PlatePieces()));
    } else if (set == game::GuidePresenter::SheetSet && index == game::GuidePresenter::SheetIndex) {
        const game::GuidePresenter guide;
        tables.push_back(Underlay("guide panels", guide.TopicPanels()));
        tables.push_back(Underlay("guide pulse", guide.PulseFrames()));
        tables.push_back(Underlay("guide intro", guide.IntroFrames()));
        tables.push_back(Underlay("guide hand", guide.HandFrames()));
        // The mark is a single rectangle, so it is wrapped in a vector to give Underlay a range.
        tables.push_back(Underlay("guide join mark", std::vector<fw::IntRect>{guide.JoinMark()}));
        // One-texel rectangles are painted opaque white over everything.
        tables.push_back({"guide cover texel", {guide.CoverTexel()}});
    }
    return tables;
}

}  // namespace contentgen
