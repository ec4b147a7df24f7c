/*
 * Lays out and draws a scrolling roll from a constant table of steps. Update moves scrollY after
 * the hold, and Draw builds a fresh RollWalk that goes through the table from the top, keeping a
 * running top and the last height, so that each later element's place depends on those before it.
 * Lines and rows take their texts from ContentNames by running counters, which makes the order of
 * the table the order of the texts. Reset starts the roll again; EnsureBackgroundTexture asks for
 * the sheet that Draw then takes from the catalog.
 */
#include "game/core/TextOverlayPanel.h"

#include <array>
#include <span>

#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/menus/GameSettings.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

// The roll is laid out in a space of 480 by 270; PanelStart equals the height, so in panel mode
// the title begins at 30 + 270 = 300, below the screen.
constexpr std::int32_t ScreenWidth = 480;
constexpr std::int32_t ScreenHeight = 270;
constexpr std::int32_t TitleTop = 30;
constexpr std::int32_t TitleLabel = 3;
constexpr std::int32_t RowGap = 5;
constexpr std::int32_t ValueX = 243;
constexpr float BackgroundDim = 0.8f;

enum class Kind { Title, Sprite, Pictures, Line, ValueLine, Rows, OpeningRows };

// Where an element's top goes: below the previous element (its top plus its height plus the gap),
// the gap below the previous element's top, or below the previous top by the last row's height
// plus the gap.
enum class Anchor { Below, BelowTop, BelowTopByRow };

// A gap is the distance before the element. In the walk, count is read for the two row kinds only,
// and rect for Sprite only.
struct Step {
    Kind kind;
    std::int32_t gap = 0;
    std::int32_t count = 1;
    fw::IntRect rect{};
    Anchor anchor = Anchor::Below;
};

constexpr Step Line(std::int32_t gap) { return {Kind::Line, gap}; }
constexpr Step Rows(std::int32_t gap, std::int32_t count) { return {Kind::Rows, gap, count}; }
constexpr Step Picture(std::int32_t gap, fw::IntRect rect) { return {Kind::Sprite, gap, 1, rect}; }

// The roll, top to bottom: 8 sprites, 37 centred lines and 133 rows.
constexpr std::array Roll = {
    Step{Kind::Title},
    Picture(5, TextOverlayPanel::Separator),
    Line(15),
    Step{Kind::Pictures, 15},
    Step{Kind::OpeningRows, 15, 12},
    Line(15),
    Picture(5, TextOverlayPanel::PictureA),
    Line(15),
    Picture(5, TextOverlayPanel::PictureB),
    Line(15),
    Line(15),
    Rows(5, 3),
    Step{Kind::Line, 35, 1, {}, Anchor::BelowTop},
    Line(15),
    Rows(5, 1),
    Line(15),
    Rows(5, 4),
    Line(15),
    Line(15),
    Rows(5, 51),
    Line(15),
    Rows(5, 6),
    Line(15),
    Rows(5, 8),
    Picture(15, TextOverlayPanel::PictureC),
    Picture(10, TextOverlayPanel::PictureD),
    Step{Kind::Line, 20, 1, {}, Anchor::BelowTopByRow},
    Line(15),
    Rows(5, 5),
    Line(15),
    Rows(5, 2),
    Line(15),
    Rows(5, 6),
    Line(15),
    Line(15),
    Rows(5, 15),
    Line(15),
    Rows(5, 4),
    Line(15),
    Rows(5, 4),
    Line(15),
    Line(15),
    Line(5),
    Line(5),
    Line(5),
    Line(5),
    Line(5),
    Line(15),
    Rows(15, 4),
    Rows(15, 1),
    Line(15),
    Rows(15, 1),
    Rows(15, 2),
    Line(15),
    Rows(15, 4),
    Line(35),
    Line(5),
    Line(35),
    Line(65),
    Step{Kind::ValueLine, 0},
    Line(65),
    Line(0),
};

constexpr std::int32_t Count(Kind kind) {
    std::int32_t total = 0;
    for (const Step& step : Roll) {
        const bool rows = step.kind == Kind::Rows || step.kind == Kind::OpeningRows;
        const bool lines = step.kind == Kind::Line || step.kind == Kind::ValueLine;
        if ((kind == Kind::Rows && rows) || (kind == Kind::Line && lines)) {
            total += step.count;
        }
    }
    return total;
}
// The walk indexes the text tables without a bounds check, so a step added to the roll needs its
// texts added too, or the build stops here.
static_assert(Count(Kind::Line) == ContentNames::RollLineCount);
static_assert(Count(Kind::Rows) == ContentNames::RollRowCount);

// One frame's walk down the roll.
class RollWalk {
public:
    RollWalk(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet, const TextRenderer& font,
             float scrollY, fw::PackedColor labelColour)
        : batch_(batch), sheet_(sheet), font_(font), scroll_(fw::TruncateToInt32(scrollY)), labelColour_(labelColour) {}

    // Run once per object: the title sets top_ anew, but line_ and row_ go on from where they
    // stand, and a second run would index past the text tables.
    void Run(bool alternateOrder, fw::IntRect title) {
        for (const Step& step : Roll) {
            switch (step.kind) {
                case Kind::Title:
                    top_ = TitleTop;
                    Sprite(title, Centred(title.Width), labelColour_);
                    break;
                case Kind::Sprite:
                    Place(step);
                    Sprite(step.rect, Centred(step.rect.Width), fw::PackedColor::White);
                    break;
                case Kind::Pictures:
                    // Placed once for the pair, so both share a top, and they meet at the middle:
                    // 81 + 159 = 240.
                    Place(step);
                    // The right one first.
                    Sprite(TextOverlayPanel::PictureRight, 240, fw::PackedColor::White);
                    Sprite(TextOverlayPanel::PictureLeft, 81, fw::PackedColor::White);
                    break;
                case Kind::Line:
                case Kind::ValueLine:
                    Place(step);
                    CentredLine(ContentNames::RollLines[static_cast<std::size_t>(line_++)],
                                step.kind == Kind::ValueLine ? TextOverlayPanel::ValueColour : labelColour_);
                    break;
                case Kind::Rows:
                case Kind::OpeningRows:
                    for (std::int32_t i = 0; i < step.count; ++i) {
                        // The step's own gap and anchor apply to its first row only: Rows(15, 4)
                        // leaves gaps of 15, 5, 5 and 5.
                        Place(i == 0 ? step : Step{Kind::Rows, RowGap});
                        std::int32_t index = row_ + i;
                        if (step.kind == Kind::OpeningRows && alternateOrder && i < 2) {
                            // Swaps the first two: with row_ at 0 the order becomes 1, 0, 2, 3 and
                            // so on.
                            index = row_ + 1 - i;
                        }
                        Row(ContentNames::RollRows[static_cast<std::size_t>(index)]);
                    }
                    row_ += step.count;
                    break;
            }
        }
    }

private:
    static std::int32_t Centred(std::int32_t width) { return (ScreenWidth - width) / 2; }

    void Place(const Step& step) {
        switch (step.anchor) {
            case Anchor::Below: top_ += height_ + step.gap; break;
            case Anchor::BelowTop: top_ += step.gap; break;
            // Ignores the picture just placed: after PictureD, 20 high, a last row 12 high gives
            // 12 + 20 = 32, where Below would give 40.
            case Anchor::BelowTopByRow: top_ += rowHeight_ + step.gap; break;
        }
    }

    void Sprite(const fw::IntRect& source, std::int32_t x, fw::PackedColor colour) {
        // Set before the visibility test, since a sprite off the screen still pushes down what
        // follows.
        height_ = source.Height;
        const std::int32_t y = top_ + scroll_;
        if (sheet_ && y <= ScreenHeight && y + source.Height >= 0) {
            batch_.DrawToRectangle(sheet_, fw::IntRect(x, y, source.Width, source.Height), source, colour);
        }
    }

    // Measures the text (the height places what follows) and answers whether it shows.
    bool Measure(const char* text, fw::Vec2f& size) {
        size = font_.MeasureString(text, 0, 0, false, TextRenderer::NoLimits, 1.0f);
        // Truncated so that tops stay whole numbers: 12.6 counts as 12 here, while the test below
        // uses the full 12.6 to keep text whose last fraction still reaches the screen.
        height_ = fw::TruncateToInt32(size.Y);
        const std::int32_t y = top_ + scroll_;
        return y <= ScreenHeight &&
               static_cast<double>(top_) + static_cast<double>(size.Y) + static_cast<double>(scroll_) >= 0.0;
    }

    void Text(const char* text, float x, fw::PackedColor colour) {
        font_.DrawString(text, fw::Vec2f(x, static_cast<float>(top_ + scroll_)), TextRenderer::NoLimits, colour,
                         TextRenderer::AlignLeft, -1.0f, 0.0f, 1.0f);
    }

    void CentredLine(const char* text, fw::PackedColor colour) {
        fw::Vec2f size;
        if (Measure(text, size)) {
            Text(text, static_cast<float>(fw::TruncateToInt32((static_cast<float>(ScreenWidth) - size.X) * 0.5f)),
                 colour);
        }
    }

    // The label ends 2 left of the middle and the value starts at 243: a label 100 wide goes to
    // 190 - 50 - 2 = 138 and ends at 238. The value is not measured, so the label alone decides
    // height and visibility.
    void Row(const ContentNames::RollRow& row) {
        fw::Vec2f size;
        const bool visible = Measure(row.label, size);
        // Kept even for a hidden row, as BelowTopByRow may need it several steps later.
        rowHeight_ = height_;
        if (visible) {
            const float w = size.X;
            Text(
                row.label,
                static_cast<float>(fw::TruncateToInt32((static_cast<float>(ScreenWidth) - w) * 0.5f - w * 0.5f - 2.0f)),
                labelColour_);
            Text(row.value, static_cast<float>(ValueX), TextOverlayPanel::ValueColour);
        }
    }

    fw::QuadBatch& batch_;
    const std::shared_ptr<fw::Texture2DObject>& sheet_;
    const TextRenderer& font_;
    std::int32_t scroll_;
    fw::PackedColor labelColour_;
    std::int32_t top_ = 0;
    std::int32_t height_ = 0;
    std::int32_t rowHeight_ = 0;
    std::int32_t line_ = 0;
    std::int32_t row_ = 0;
};

}  // namespace

TextOverlayPanel& TextOverlayPanel::Instance() {
    static TextOverlayPanel instance;
    return instance;
}

TextOverlayPanel::TextOverlayPanel() : alternateOrder(RandomSource::Instance().NextFloat() < 0.5f) {}

void TextOverlayPanel::Reset(bool panel) {
    alternateOrder = !alternateOrder;
    scrollY = panel ? PanelStart : 0.0f;
    holdTimer = 0.0f;
    finished = false;
    panelMode = panel;
}

std::shared_ptr<fw::Texture2DObject> TextOverlayPanel::EnsureBackgroundTexture() {
    SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    catalog.EnsureTexture(SheetIndex, SheetSet);
    return catalog.GetTexture(SheetIndex, SheetSet);
}

// The update that ends the hold scrolls by its full dt, not by the part beyond one second: at
// 0.9375, a dt of 0.125 moves the roll 3 units.
void TextOverlayPanel::Update(float dt) {
    holdTimer += dt;
    if (holdTimer < HoldSeconds) {
        return;
    }
    holdTimer = HoldSeconds;
    scrollY = static_cast<float>(static_cast<double>(scrollY) + static_cast<double>(dt) * ScrollSpeed);
    // From 0 the wrap comes after about 167 seconds of scrolling. The roll then goes on without a
    // new hold, and finished stays set until Reset.
    if (scrollY <= WrapAt) {
        scrollY = RestartAt;
        finished = true;
    }
}

void TextOverlayPanel::Draw(fw::QuadBatch& batch) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    // Holds the font for the whole draw, as the call below takes a bare pointer.
    const std::shared_ptr<TextRenderer> font = catalog.GetFont();
    Draw(batch, catalog.GetTexture(SheetIndex, SheetSet), font.get());
}

void TextOverlayPanel::Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& sheet,
                            const TextRenderer* font) {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    if (!panelMode && sheet) {
        batch.DrawToRectangle(sheet, fw::IntRect(0, 0, ScreenWidth, ScreenHeight), pixelSource,
                              catalog.GetDarkColour() * BackgroundDim);
    }
    if (font == nullptr) {
        return;
    }
    const auto& labels = catalog.GetLanguageLabelFrames();
    const auto language = static_cast<std::size_t>(GameSettings::Instance().Language());
    fw::IntRect title{};
    // A negative language turns into a huge index and fails the first test; the title is then
    // empty and the roll goes on without it.
    if (language < labels.size() && labels[language].size() > static_cast<std::size_t>(TitleLabel)) {
        title = labels[language][static_cast<std::size_t>(TitleLabel)];
    }
    RollWalk(batch, sheet, *font, scrollY, labelColour).Run(alternateOrder, title);
}

}  // namespace game
