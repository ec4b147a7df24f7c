/*
 * Draws an object in layers: pedestal, equipment overlay, item and, for a displayed object, its
 * price tag. DrawMarker combines position, offset and shakes into one whole-unit corner and picks
 * the pictures from the object's animation row and frame counters, which it only reads. A missing
 * strip or frame leaves out its own layer, while a missing sheet ends the drawing at that point.
 */
#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/math/PackedColor.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/InteractiveObject.h"
#include "game/world/InteractiveObjectArt.h"

namespace game {
using namespace objectart;
namespace {

// An equipment object sits 8 units in from its 48-unit pedestal's corner.
constexpr float EquipmentInset = 8.0f;

// The price tag: digit row 1 normally, rows 4 down to 1 through a refusal; icons 0-4 in currency,
// 5-9 in health; intro frames by step until the tag is built (step 3).
constexpr std::size_t NormalDigitRow = 1;
// Added on top of the refusal offset: refusal frame 1 of a health price shows icon 1 + 2 + 5 = 8.
constexpr std::int32_t HealthIconOffset = 5;
constexpr std::int32_t RefusedIconOffset = 2;
constexpr std::size_t DigitIntroStrip = 0;
constexpr std::size_t IconIntroStrip = 1;
constexpr std::int32_t BuiltTagStep = 3;
constexpr std::int32_t IconDrop = 17;
constexpr std::int32_t DigitDrop = 18;

// Skips a frame that does not exist, so results of FrameAt can be passed on unchecked.
void DrawFrame(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture, const fw::IntRect* frame,
               std::int32_t x, std::int32_t y) {
    if (frame != nullptr) {
        batch.DrawAtPositionFromSource(texture, fw::Vec2f(static_cast<float>(x), static_cast<float>(y)), *frame,
                                       fw::PackedColor::White);
    }
}

}  // namespace

void InteractiveObject::DrawMarker(fw::QuadBatch& batch, fw::Vec2f offset) const {
    if (state == WaitingState || state == PendingState) {
        return;
    }
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const WorldFrameTables& world = catalog.World();
    const std::shared_ptr<fw::Texture2DObject> sheet = catalog.GetTexture(ObjectSheet, WorldSet);
    if (!sheet) {
        return;
    }
    const SmallSingletonD& shake = SmallSingletonD::Instance();
    const fw::Vec2f feedback = shake.GetEntry(FeedbackChannel, this);
    // This shake moves the object but not its tag, which follows only the feedback shake.
    const fw::Vec2f priceShake =
        shake.GetEntry(priceMode == HealthPrice ? HealthPriceChannel : CurrencyPriceChannel, this);
    const fw::Vec2f origin = world.objectOrigins[IsEquipment() ? 1 : 0];
    const fw::Vec2f base = position + offset - origin + priceShake + feedback;
    // Cut to whole units once, so the layers share a corner and cannot drift a unit apart.
    std::int32_t x = fw::TruncateToInt32(base.X);
    std::int32_t y = fw::TruncateToInt32(base.Y);

    const FrameStrip* pedestal = RowAt(world.objectFramesA, tier, animRow);
    const std::int32_t pedestalCount = pedestal ? static_cast<std::int32_t>(pedestal->size()) : 0;
    if (pedestal) {
        DrawFrame(batch, sheet, FrameAt(*pedestal, animFrame), x, y);
    }
    if (IsEquipment()) {
        // Shifted only after the pedestal is drawn, so the inset applies to overlay and item
        // alone.
        x += static_cast<std::int32_t>(EquipmentInset);
        y += static_cast<std::int32_t>(EquipmentInset);
        if ((animRow == IdleRow || animRow == SelectedRow) && overlayRow >= 0 &&
            static_cast<std::size_t>(overlayRow) < world.objectFramesC.size()) {
            DrawFrame(batch, sheet, FrameAt(world.objectFramesC[static_cast<std::size_t>(overlayRow)], overlayFrame), x,
                      y);
        }
    }
    // On the pedestal's last intro frame the item already shows its first idle frame; with 6
    // pedestal frames that is frame 5.
    if (animRow == IntroRow && animFrame == pedestalCount - 1) {
        if (const FrameStrip* idle = RowAt(world.objectFramesB, kind, IdleRow)) {
            DrawFrame(batch, sheet, FrameAt(*idle, 0), x, y);
        }
    } else if (const FrameStrip* row = RowAt(world.objectFramesB, kind, animRow);
               row && animFrame < static_cast<std::int32_t>(row->size())) {
        // animFrame decides whether the row still shows anything, itemFrame which picture it is.
        DrawFrame(batch, sheet, FrameAt(*row, itemFrame), x, y);
    }

    // A negative step keeps the tag hidden, so below this point the step can serve as a frame
    // index.
    if (state != DisplayedState || priceIntroStep < 0) {
        return;
    }
    const std::shared_ptr<fw::Texture2DObject> tagSheet = catalog.GetTexture(PriceSheet, WorldSet);
    const InterfaceFrameTables& ui = catalog.Interface();
    if (!tagSheet) {
        return;
    }
    const std::int32_t price = Price();
    const std::int32_t digits = PriceDigits(price);
    const FrameStrip& normalDigits = ui.objectDigits[NormalDigitRow];
    // Taken from the normal row even during intro and refusal, so the tag keeps its place while
    // its glyphs change.
    const float digitWidth = normalDigits.empty() ? 0.0f : static_cast<float>(normalDigits[0].Width);
    // Right end of the number, not its centre: two digits 5 wide give 2 * 6 / 2 = 6 units right of
    // the object's position.
    const std::int32_t tagX = fw::TruncateToInt32(offset.X + position.X +
                                                  static_cast<float>(digits) * (digitWidth + 1.0f) / 2.0f + feedback.X);
    const std::int32_t tagY = fw::TruncateToInt32(offset.Y + position.Y + feedback.Y);
    const bool building = priceIntroStep < BuiltTagStep;
    const bool inHealth = priceMode == HealthPrice;

    const fw::IntRect* icon = nullptr;
    if (building) {
        icon = FrameAt(ui.objectDigitExtras[IconIntroStrip], priceIntroStep);
    } else {
        const std::int32_t number =
            (animRow == RefusedRow ? animFrame + RefusedIconOffset : 0) + (inHealth ? HealthIconOffset : 0);
        icon = FrameAt(ui.objectBadgeFrames, number);
    }
    DrawFrame(batch, tagSheet, icon, tagX + (inHealth ? 0 : -1) + (building ? 2 : 0), tagY + IconDrop);

    // Without a positive price the icon stands alone.
    if (price < 1) {
        return;
    }
    // From refusal frame 5 on the row is negative and the digits are left out.
    const std::int32_t digitRow = animRow == RefusedRow ? 4 - animFrame : static_cast<std::int32_t>(NormalDigitRow);
    const FrameStrip* glyphs = building ? &ui.objectDigitExtras[DigitIntroStrip]
                                        : (digitRow >= 0 && static_cast<std::size_t>(digitRow) < ui.objectDigits.size()
                                               ? &ui.objectDigits[static_cast<std::size_t>(digitRow)]
                                               : nullptr);
    if (glyphs == nullptr) {
        return;
    }
    std::int32_t right = tagX;
    // Takes the lowest digit first and builds the number leftwards with one unit between glyphs.
    // For 15 with glyphs 5 wide, the 5 starts at tagX - 5 and the 1 at tagX - 11. While the tag is
    // building, each digit shows the same intro glyph.
    for (std::int32_t rest = price; rest > 0; rest /= 10) {
        const fw::IntRect* glyph = FrameAt(*glyphs, building ? priceIntroStep : rest % 10);
        if (glyph == nullptr) {
            return;
        }
        const std::int32_t left = right - glyph->Width;
        DrawFrame(batch, tagSheet, glyph, left, tagY + DigitDrop);
        right = left - 1;
    }
}

}  // namespace game
