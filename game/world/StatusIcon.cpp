/*
 * Turns numbers from the player profile into short-lived badges and draws them in a stack. Pushing
 * a kind builds an icon that copies its values once, so later profile changes don't alter a badge
 * already showing. Updates only advance clocks, and drawing derives phase, fade and height from
 * the age, then lays out the icon picture and a row of glyphs. New icons enter at the front and
 * all age by the same step, so the oldest sit at the tail, which is what lets expiry just shorten
 * the count.
 */
#include "game/world/StatusIcon.h"

#include <algorithm>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/services/PlayerProfile.h"

namespace game {
namespace {

// The glyphs one icon shows, at most two numbers of two digits and a separator.
struct GlyphRun {
    std::array<std::int32_t, 8> glyphs{};
    std::int32_t length = 0;
    // Digits shown, for the centring width.
    std::int32_t digits = 0;

    // Has no bounds check. The longest run built here is five glyphs (two digits, slash, two
    // digits), which fits the eight slots.
    void Add(std::int32_t glyph) noexcept { glyphs[static_cast<std::size_t>(length++)] = glyph; }
    void AddDigit(std::int32_t digit) noexcept {
        Add(digit);
        ++digits;
    }
};

// Up to three digits without leading zeros.
void AddNumber(GlyphRun& run, std::int32_t v) noexcept {
    // Negative values show as 0. Each test below looks at the whole value, so 105 keeps its middle
    // zero and gives 1, 0, 5, while 0 still gives one digit.
    v = std::clamp(v, 0, 999);
    if (v >= 100) {
        run.AddDigit(v / 100);
    }
    if (v >= 10) {
        run.AddDigit(v / 10 % 10);
    }
    run.AddDigit(v % 10);
}

// Keeps the leading zero, so health 7 of 12 reads 07/12, where the shield kind would read 7/12.
// Values above 99 show as 99.
void AddTwoDigits(GlyphRun& run, std::int32_t v) noexcept {
    v = std::clamp(v, 0, 99);
    run.AddDigit(v / 10);
    run.AddDigit(v % 10);
}

GlyphRun GlyphsOf(const StatusIcon& icon) noexcept {
    GlyphRun run;
    if (icon.kind == 5) {
        AddTwoDigits(run, icon.value);
        run.Add(StatusIcon::SlashGlyph);
        AddTwoDigits(run, icon.value2);
    } else if (icon.kind == 6) {
        // The digit glyphs cover 0-9; shield values of 10 and more show as two digits.
        AddNumber(run, std::min(icon.value, 99));
        run.Add(StatusIcon::SlashGlyph);
        AddNumber(run, std::min(icon.value2, 99));
    } else {
        AddNumber(run, icon.value);
        run.Add(StatusIcon::PercentGlyph);
    }
    return run;
}

// The glyph row of a phase: the fading and rising phases share theirs, the settled one has one per
// kind.
std::int32_t GlyphSet(std::int32_t phase, std::int32_t kind) noexcept {
    static constexpr std::array<std::int32_t, StatusIcon::KindCount> SettledSets = {2, 2, 3, 3, 4, 5, 6};
    // Phases 0 and 1 are themselves the row numbers; the settled rows start at 2.
    if (phase < 2) {
        return phase;
    }
    return kind >= 0 && kind < StatusIcon::KindCount ? SettledSets[static_cast<std::size_t>(kind)] : 0;
}

}  // namespace

// For kinds 0-4 the value is level times a step, so level 3 of kind 0 shows 15%, and value2 stays
// at -1 unread. An unknown kind keeps value 0 and is skipped when drawn.
StatusIcon::StatusIcon(std::int32_t iconKind) : kind(iconKind) {
    const PlayerProfile& profile = PlayerProfile::Instance();
    switch (iconKind) {
    case 0:
        value = 5 * profile.StatLevel0;
        break;
    case 1:
        value = 5 * profile.StatLevel2;
        break;
    case 2:
        value = 5 * profile.StatLevel3;
        break;
    case 3:
        value = 7 * profile.StatLevel6;
        break;
    case 4:
        value = 5 * profile.StatLevel4;
        break;
    case 5:
        value = profile.Health;
        value2 = profile.MaxHealth;
        break;
    case 6:
        value = profile.GuardPoints;
        value2 = profile.GuardCapacity;
        break;
    default:
        break;
    }
}

bool StatusIcon::Update(float dt) noexcept {
    age += dt;
    if (age >= BlinkStart) {
        blinkClock += dt;
        if (blinkClock >= BlinkInterval) {
            // Subtracting instead of zeroing carries the remainder over, so the blink keeps its
            // average rate with uneven frames: a clock of 0.12 leaves 0.02. One call toggles at
            // most once.
            blinkClock -= BlinkInterval;
            hidden = !hidden;
        }
    }
    return age >= Lifetime;
}

void StatusIcon::Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                      std::int32_t index, fw::Vec2f playerPosition, fw::Vec2f camera) const {
    if (hidden || kind < 0 || kind >= KindCount || !texture) {
        return;
    }
    const std::int32_t phase = age <= FadeInTime ? 0 : (age <= RiseTime ? 1 : 2);
    const float alpha = phase == 0 ? age / FadeInTime : 1.0f;
    // The badge climbs to 32 units by the end of the rise, then settles back to 28.
    const std::int32_t rise = age <= RiseTime ? fw::TruncateToInt32(32.0f * age / RiseTime) : 28;

    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    const FrameStrip& icons = catalog.GetPlayerDigitsLarge()[static_cast<std::size_t>(phase)];
    const FrameStrip& glyphRow = catalog.GetPlayerDigitsSmall()[static_cast<std::size_t>(GlyphSet(phase, kind))];
    const GlyphRun run = GlyphsOf(*this);
    // The slash is the highest glyph index in use, so this one size test also covers the digits
    // and the percent sign.
    if (static_cast<std::size_t>(kind) >= icons.size() || static_cast<std::size_t>(SlashGlyph) >= glyphRow.size()) {
        return;
    }
    const fw::IntRect& icon = icons[static_cast<std::size_t>(kind)];
    // Must match the separator chosen in GlyphsOf, or the centring width is off.
    const std::int32_t separator = kind >= 5 ? SlashGlyph : PercentGlyph;
    // Glyphs overlap by one unit. A run has one glyph more than it has digits, so the number of
    // overlaps equals the digit count: 35% has three glyphs and loses 2 units. Digits are all
    // measured by the width of glyph 0.
    const std::int32_t total = icon.Width + run.digits * glyphRow[0].Width +
                               glyphRow[static_cast<std::size_t>(separator)].Width - run.digits;

    const std::int32_t left = fw::TruncateToInt32(playerPosition.X + camera.X) - total / 2;
    const std::int32_t baseY = fw::TruncateToInt32(playerPosition.Y + camera.Y) - rise - 9 * index;
    const fw::PackedColor colour = fw::PackedColor::White * alpha;
    batch.DrawAtPositionFromSource(texture, fw::Vec2f(static_cast<float>(left), static_cast<float>(baseY - 1)), icon,
                                   colour);
    std::int32_t pen = left + icon.Width;
    for (std::int32_t g = 0; g < run.length; ++g) {
        const fw::IntRect& glyph = glyphRow[static_cast<std::size_t>(run.glyphs[static_cast<std::size_t>(g)])];
        batch.DrawAtPositionFromSource(texture, fw::Vec2f(static_cast<float>(pen), static_cast<float>(baseY)), glyph,
                                       colour);
        // The one-unit overlap that the total width above allows for.
        pen += glyph.Width - 1;
    }
}

void StatusIconList::Push(std::int32_t kind) {
    // The ranges overlap and shift towards the end, so the copy must run from the back; a forward
    // copy would smear the first icon over the rest. The last slot is overwritten.
    std::copy_backward(icons_.begin(), icons_.end() - 1, icons_.end());
    icons_[0] = StatusIcon(kind);
    count_ = std::min(count_ + 1, Capacity);
}

void StatusIconList::Update(float dt) noexcept {
    // Runs from the oldest down, so dropping the count never skips an icon still to be aged, and
    // the slots cut off are the expired ones.
    for (std::int32_t i = count_ - 1; i >= 0; --i) {
        if (icons_[static_cast<std::size_t>(i)].Update(dt)) {
            count_ = std::max(count_ - 1, 0);
        }
    }
}

void StatusIconList::Draw(fw::QuadBatch& batch, const std::shared_ptr<fw::Texture2DObject>& texture,
                          fw::Vec2f playerPosition, fw::Vec2f camera) const {
    for (std::int32_t i = count_ - 1; i >= 0; --i) {
        icons_[static_cast<std::size_t>(i)].Draw(batch, texture, i, playerPosition, camera);
    }
}

const StatusIcon& StatusIconList::At(std::int32_t i) const {
    // Checks against the capacity, not the live count, so a slot past Count() can be read and
    // holds a leftover or default icon.
    if (i < 0 || i >= Capacity) {
        throw fw::IndexOutOfRangeError("status icon index out of range");
    }
    return icons_[static_cast<std::size_t>(i)];
}

}  // namespace game
