/*
 * Draws the dialogue box from one sprite sheet, the catalogue's font and the action glyphs of
 * UiManager. Draw picks the box frame from the state and, only in the open state, adds the
 * portrait, the page text, the name plate and the advance plate. It works out the box's left edge
 * once and hands it to both plate helpers, which place their pieces relative to it. The methods
 * are const, so line, page, speaker, reveal time and scroll must be up to date before Draw is
 * called.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"

namespace game {

namespace {

constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t NoName = -1;

// Maps a speaker to an entry of the name table. Speakers 0 and 1 are crossed over (0 reads entry
// 1, 1 reads entry 0), 2 to 5 read their own number, and other values have no name.
std::int32_t NameText(std::int32_t speaker) noexcept {
    switch (speaker) {
        case 0: return 1;
        case 1: return 0;
        case 2:
        case 3:
        case 4:
        case 5: return speaker;
        default: return NoName;
    }
}

}  // namespace

bool DialogueBox::HasNamePlate() const noexcept {
    if (NameText(speaker_) == NoName) {
        return false;
    }
    switch (line_) {
        case 0:
        case 44: return page_ > 1;
        case 10: return page_ > 0;
        case 104: return page_ > 4;
        default: return true;
    }
}

void DialogueBox::Draw(fw::QuadBatch& batch) const {
    if (state_ < 0) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(SheetIndex, SheetSet);
    // The state doubles as the frame index. The cap keeps a state past the last frame on that
    // frame instead of reading beyond the array.
    const fw::IntRect& frame = boxFrames_[static_cast<std::size_t>(std::min(state_, BoxFrameCount - 1))];
    const std::int32_t x = (ScreenWidth - frame.Width) / 2;
    if (sheet) {
        batch.DrawToRectangle(sheet, fw::IntRect(x, BoxY, frame.Width, frame.Height), frame, fw::PackedColor::White);
    }
    if (state_ != OpenState) {
        return;
    }
    if (sheet) {
        const fw::IntRect& portrait = portraits_[static_cast<std::size_t>(PortraitIndex())];
        batch.DrawToRectangle(sheet, fw::IntRect(x + 23, 31, portrait.Width, portrait.Height), portrait,
                              fw::PackedColor::White);
    }
    if (const std::shared_ptr<TextRenderer> font = catalog.GetFont()) {
        const float height = MeasurePageHeight();
        fw::PackedColor colour = textColour_;
        if (line_ == 26 && page_ == 0) {
            colour = accentColour_;
        } else if (IsListEntryPage()) {
            colour = listColour_;
        }
        // Centres the text vertically in the box. A page taller than the text area counts as the
        // area's height, so its top stays put however long it is. With a frame 80 high and a page
        // of 31, (80 - 31) / 2 = 24.5 is cut to 24.
        const std::int32_t top =
            BoxY + fw::TruncateToInt32((static_cast<float>(frame.Height) - std::min(TextAreaHeight, height)) / 2.0f);
        font->DrawString(CurrentText(), {static_cast<float>(x + 81), static_cast<float>(top)},
                         {TextAreaWidth, TextAreaHeight}, colour, TextRenderer::AlignLeft, revealTime_, scroll_, 1.0f);
        // Kept inside the font test because DrawNamePlate uses the font without testing it again.
        if (HasNamePlate()) {
            DrawNamePlate(batch, x);
        }
    }
    DrawAdvancePlate(batch, x);
}

void DialogueBox::DrawNamePlate(fw::QuadBatch& batch, std::int32_t x) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    const std::string& name = TextTables::Instance().GetSection6Text(NameText(speaker_));
    // The plate fits the name: the left piece ends at x + 30 and the middle is stretched to the
    // text width plus one. For a width of 40 the middle runs from x + 30 to x + 71, where the
    // right piece starts.
    const std::int32_t nw = fw::TruncateToInt32(font->MeasureString(name, 0, 0, false, TextRenderer::NoLimits, 1.0f).X);
    if (const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(SheetIndex, SheetSet)) {
        const fw::IntRect& left = platePieces_[0];
        const fw::IntRect& middle = platePieces_[1];
        const fw::IntRect& right = platePieces_[2];
        batch.DrawToRectangle(sheet, fw::IntRect(x + 30 - left.Width, 23, left.Width, left.Height), left,
                              fw::PackedColor::White);
        batch.DrawToRectangle(sheet, fw::IntRect(x + 30, 23, nw + 1, middle.Height), middle, fw::PackedColor::White);
        batch.DrawToRectangle(sheet, fw::IntRect(x + 31 + nw, 23, right.Width, right.Height), right,
                              fw::PackedColor::White);
    }
    font->DrawString(name, {static_cast<float>(x + 31), 17.0f}, TextRenderer::NoLimits, textColour_,
                     TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
}

// Mirrors the name plate, but the right piece is fixed at x + 309 and the plate grows to the left.
// For a glyph 20 wide the middle runs from x + 287 to x + 309, and the glyph is given x + 298, its
// centre.
void DialogueBox::DrawAdvancePlate(fw::QuadBatch& batch, std::int32_t x) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const UiManager& ui = UiManager::Instance();
    const std::int32_t gw = ui.MeasureActionGlyph(AdvanceAction, false);
    if (const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(SheetIndex, SheetSet)) {
        const fw::IntRect& left = platePieces_[0];
        const fw::IntRect& middle = platePieces_[1];
        const fw::IntRect& right = platePieces_[2];
        batch.DrawToRectangle(sheet, fw::IntRect(x + 307 - gw - left.Width, 77, left.Width, left.Height), left,
                              fw::PackedColor::White);
        batch.DrawToRectangle(sheet, fw::IntRect(x + 307 - gw, 77, gw + 2, middle.Height), middle,
                              fw::PackedColor::White);
        batch.DrawToRectangle(sheet, fw::IntRect(x + 309, 77, right.Width, right.Height), right,
                              fw::PackedColor::White);
    }
    ui.DrawActionGlyph(batch, AdvanceAction, x + 308 - gw / 2, 78, fw::PackedColor::White, catalog.GetDarkColour(),
                       false);
}

}  // namespace game
