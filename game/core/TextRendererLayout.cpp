/*
 * Turns UTF-8 text, code points or integers into glyph draw commands, widths, glyph counts and
 * line boxes, wrapping by language. Public string calls decode into one buffer per thread, then
 * hand the view to TextLayoutEngine. Its Layout walks the text with a pen in text-layer pixels and
 * passes surviving glyphs to a sink that queues, counts or boxes them; its Measure walks the same
 * way in game units and supplies the widths for wrapping and alignment. The two walks have to
 * break lines by matching tests, or aligned lines would be offset by the wrong width. Numbers skip
 * the engine's walk and use just its kerning.
 */
#include <algorithm>
#include <cstdio>
#include <limits>
#include <mutex>
#include <unordered_set>

#include "framework/base/Errors.h"
#include "framework/base/FloatConvert.h"
#include "framework/base/Utf8.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/DrawCommandList.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/menus/GameSettings.h"

namespace game {

// Line-break tables. A: the two Chinese languages, B: Japanese, C: Korean.
const std::array<char16_t, 44> TextRenderer::noLineStartA = {
    u'!',      u'%',      u')',      u',',      u'.',      u':',      u';',      u'?',      u']',
    u'}',      u'\u00A2', u'\u00B0', u'\u00B7', u'\'',     u'"',      u'\u2020', u'\u2021', u'\u203A',
    u'\u2103', u'\u2236', u'\u3001', u'\u3002', u'\u3003', u'\u3006', u'\u3015', u'\u3017', u'\u301E',
    u'\uFE5A', u'\uFE5C', u'\uFF01', u'\uFF02', u'\uFF05', u'\uFF07', u'\uFF09', u'\uFF0C', u'\uFF0E',
    u'\uFF1A', u'\uFF1B', u'\uFF1F', u'\uFF3D', u'\uFF5D', u'\uFF5E', u'\u300D', u'\u300F'};

// Characters that belong with what follows them, such as opening brackets and currency signs.
// MustBreakBefore searches the tables linearly, so their order is free, but the declared size has
// to match the list: a missing entry would become character 0 and take part in the search.
const std::array<char16_t, 35> TextRenderer::noLineEndA = {
    u'$',      u'(',      u'[',      u'{',      u'\u00A3', u'\u00A5', u'\u2018', u'\u201C', u'\u3008',
    u'\u300A', u'\u300C', u'\u300E', u'\u3010', u'\u3014', u'\u3016', u'\u301D', u'\uFE59', u'\uFE5B',
    u'\uFF04', u'\uFF08', u'\uFF3B', u'\uFF5B', u'\uFFE1', u'\uFFE5', u'\uFF1C', u'\uFE5D', u'\u3018',
    u'\u301A', u'\uFF5F', u'\uFF20', u'\uFF03', u'\uFF06', u'\u2039', u'\u00AB', u'\u2329'};

// Besides closing brackets and punctuation, this table holds small kana and the prolonged sound
// mark, which belong to the character before them.
const std::array<char16_t, 78> TextRenderer::noLineStartB = {
    u')',      u']',      u'\uFF5D', u'\u3015', u'\u3009', u'\u300B', u'\u300D', u'\u300F', u'\u3011', u'\u3019',
    u'\u3017', u'\u301F', u'\u2019', u'\u201D', u'\uFF60', u'\u00BB', u'\u309D', u'\u309E', u'\u30FC', u'\u30A1',
    u'\u30A3', u'\u30A5', u'\u30A7', u'\u30A9', u'\u30C3', u'\u30E3', u'\u30E5', u'\u30E7', u'\u30EE', u'\u30F5',
    u'\u30F6', u'\u3041', u'\u3043', u'\u3045', u'\u3047', u'\u3049', u'\u3063', u'\u3083', u'\u3085', u'\u3087',
    u'\u308E', u'\u3095', u'\u3096', u'\u31F0', u'\u31F1', u'\u31F2', u'\u31F3', u'\u31F4', u'\u31F5', u'\u31F6',
    u'\u31F7', u'\u31F8', u'\u31F9', u'\u31FA', u'\u31FB', u'\u31FC', u'\u31FD', u'\u31FE', u'\u31FF', u'\u3005',
    u'\u303B', u'\u2010', u'\u30A0', u'\u2013', u'\u301C', u'\uFF1F', u'!',      u'\uFF01', u'\u203C', u'\u2047',
    u'\u2048', u'\u2049', u'\u30FB', u'\u3001', u'\uFF1A', u'\uFF1B', u'\uFF0C', u'\u3002'};

const std::array<char16_t, 27> TextRenderer::noLineEndB = {
    u'(',      u'[',      u'\uFF5B', u'\u3014', u'\u3008', u'\u300A', u'\u300C', u'\u300E', u'\u3010',
    u'\u3018', u'\u3016', u'\u301D', u'\u2018', u'\u201C', u'\uFF5F', u'\u00AB', u'\uFF08', u'\uFF3B',
    u'\uFF04', u'\uFFE5', u'\uFF03', u'\uFF20', u'\uFF06', u'\uFF1C', u'\u301A', u'$',      u'\u00A3'};

const std::array<char16_t, 33> TextRenderer::noLineStartC = {
    u'!',      u'%',      u')',      u',',      u'.',      u':',      u';',      u'?',      u']',
    u'}',      u'\u00A2', u'\u00B0', u'\u2019', u'\u201D', u'\u2030', u'\u2032', u'\u2033', u'\u2103',
    u'\u3009', u'\u300B', u'\u300D', u'\u300F', u'\u3011', u'\u3015', u'\uFF01', u'\uFF05', u'\uFF09',
    u'\uFF0C', u'\uFF0E', u'\uFF1A', u'\uFF1B', u'\uFF1F', u'\uFF3D'};

const std::array<char16_t, 34> TextRenderer::noLineEndC = {
    u'$',      u'(',      u'[',      u'{',      u'\u00A3', u'\u00A5', u'\u2018', u'\u201C', u'\u3008',
    u'\u300A', u'\u300C', u'\u300E', u'\u3010', u'\u3014', u'\uFF04', u'\uFF08', u'\uFF3B', u'\uFF5B',
    u'\uFFE1', u'\uFFE5', u'\uFF03', u'\uFF06', u'\uFF20', u'\uFF1C', u'#',      u'&',      u'@',
    u'\u3016', u'\u301D', u'\uFE59', u'\uFE5B', u'\u3018', u'\u301A', u'\uFF5F'};

namespace {

// Skipped by both walks without moving the pen, but it still takes up an index, so it counts in
// reveal timing and in the start and end of a measure.
constexpr char32_t CarriageReturn = 13;
constexpr char32_t LineFeed = 10;
constexpr char32_t Space = 32;
// Ends the text early, whatever follows it.
constexpr char32_t End = 0;
// Stands for "not yet computed for this line" in the alignment offset. Layout tests with <=, so a
// real offset this low is merely computed again for each glyph, with the same result.
constexpr float AlignmentMarker = -1000.0f;
// In game units, added on the left and on the right of a line's glyphs.
constexpr float BoxMargin = 3.0f;

// One decoded text per thread: public operations decode their UTF-8 argument here, and the layout
// below works on the code points (nested measures reuse the decoded view, never this buffer).
std::u32string_view Decoded(std::string_view text) {
    // The returned view points into this buffer, so it holds until the next Decoded call on the
    // same thread. Two decoded texts cannot be held at once, which is why the engine has its own
    // MustBreakBefore taking a view instead of calling the public one.
    thread_local std::u32string buffer;
    buffer.clear();
    // The loop has no increment of its own: DecodeAt moves the index past what it decoded.
    for (std::size_t at = 0; at < text.size();) {
        buffer.push_back(fw::utf8::DecodeAt(text, at));
    }
    return buffer;
}

// The word a space starts: up to the next space or character 0 after it, or the end of the text.
std::int32_t WordEnd(std::u32string_view text, std::int32_t space) {
    // The search starts after the space itself. For "ab cd ef" and the space at 2, the result is
    // 5. A line feed does not end the word.
    const auto n = static_cast<std::int32_t>(text.size());
    for (std::int32_t k = space + 1; k < n; ++k) {
        if (text[static_cast<std::size_t>(k)] == Space || text[static_cast<std::size_t>(k)] == End) {
            return k;
        }
    }
    return n;
}

}  // namespace

// Which of the string rules a layout follows.
struct LayoutRules {
    bool alignment = true;
    // Off means that revealTime is ignored and all characters appear at rest.
    bool reveal = true;
    // The space's word is measured at scale 1 (strings) or at the call's scale (code points).
    bool wordAtCallScale = false;
    // Off means that wrapping goes by width alone, whatever the language.
    bool breakTables = true;
    // The width at a break and at the final character is the last glyph's right edge.
    bool edgeCorrection = true;
};

// The layout shared by drawing, counting and the line boxes, and the measure they wrap by.
struct TextLayoutEngine {
    using Rules = LayoutRules;
    static constexpr Rules StringRules{};
    // Set by position, so the order of the fields in LayoutRules matters here: no alignment, no
    // reveal, word at the call's scale, no break tables, no edge correction.
    static constexpr Rules CharacterRules{false, false, true, false, false};

    // Held by reference; the engine is built for the length of one call and must not outlive the
    // font.
    const TextRenderer& font;

    std::int32_t Kerning(char32_t previous, char32_t c) const {
        // The kerning map is keyed by 16-bit codes. Without this test the cast would cut U+1F600
        // down to U+F600 and look up an unrelated pair.
        if (previous > 0xFFFF || c > 0xFFFF) {
            return 0;
        }
        return font.GetKerning(static_cast<char16_t>(previous), static_cast<char16_t>(c));
    }

    // Both walks pass the index after the current character as next and, on true, start the new
    // line at the current one. The current character thus moves down either because it may not end
    // a line or to accompany a follower that may not start one. boxWidth has to be in the unit of
    // four times the measure at the given scale: pixels for Layout, game units for Measure, which
    // passes a quarter of its scale.
    bool MustBreakBefore(std::u32string_view text, std::int32_t lineStart, std::int32_t next, float x, float boxWidth,
                         float scale) const {
        // Read on each call, so a change of language takes effect from the next break test on.
        const std::int32_t language = GameSettings::Instance().Language();
        std::span<const char16_t> noStart;
        std::span<const char16_t> noEnd;
        if (language == 7 || language == 11) {
            noStart = TextRenderer::noLineStartA;
            noEnd = TextRenderer::noLineEndA;
        } else if (language == 8) {
            noStart = TextRenderer::noLineStartB;
            noEnd = TextRenderer::noLineEndB;
        } else if (language == 9) {
            noStart = TextRenderer::noLineStartC;
            noEnd = TextRenderer::noLineEndC;
        } else {
            return false;
        }
        // Includes the character at next. When next is the length of the text, Measure clamps the
        // end and the whole rest is measured. A box width of 0 keeps this measure from wrapping
        // and from calling back here.
        const float width = Measure(text, lineStart, next + 1, false, 0.0f, scale, StringRules).X * 4.0f;
        // While the following character still fits there is no need to break yet. With a box of
        // 400 and a line of 390 the tables are not consulted; with 410 they decide.
        if (x + width <= x + boxWidth) {
            return false;
        }
        const auto n = static_cast<std::int32_t>(text.size());
        auto in = [](std::span<const char16_t> table, char32_t c) {
            return std::find(table.begin(), table.end(), c) != table.end();
        };
        // At the last character next equals n, so there is no follower to look up and just the
        // line-end table applies.
        if (next >= 0 && next < n && in(noStart, text[static_cast<std::size_t>(next)])) {
            return true;
        }
        return next - 1 >= 0 && next - 1 < n && in(noEnd, text[static_cast<std::size_t>(next - 1)]);
    }

    // Returns the widest line and the height of all lines, in game units. A width above 0 makes it
    // wrap, for which it calls itself with width 0; those inner calls do not wrap, so the nesting
    // ends there. The text comes whole with a start index because the tests on i below refer to
    // positions in the text, as they do in Layout.
    fw::Vec2f Measure(std::u32string_view text, std::int32_t start, std::int32_t end, bool stopAtLineEnd,
                      float boxWidth, float scale, const Rules& rules) const {
        if (start < 0) {
            throw fw::IndexOutOfRangeError("a text is measured from a negative index");
        }
        // Glyph metrics are in text-layer pixels, four to a game unit: at scale 1 an advance of 20
        // adds 5 units.
        const float k = scale / 4.0f;
        const float lineHeight = k * static_cast<float>(font.GetLineHeight());
        const auto n = static_cast<std::int32_t>(text.size());
        // An end of 0 means the end of the text, which Layout uses to measure from a line's start
        // onwards.
        if (end <= 0 || end > n) {
            end = n;
        }
        // An empty range still has the height of one line.
        if (end <= start) {
            return fw::Vec2f(0.0f, lineHeight);
        }
        float penX = 0.0f;
        float penY = 0.0f;
        std::int32_t lineStart = start;
        bool atLineStart = true;
        char32_t previous = 0;
        // w is the widest extent so far by pen position; g is the same with the latest glyph
        // counted to its right edge instead of its advance.
        float w = 0.0f;
        float g = 0.0f;
        // False when the measure ends at this break.
        auto breakLine = [&](std::int32_t newLineStart) {
            // Leaving before the correction below keeps the width of a line measured alone at the
            // pen position after its last glyph.
            if (stopAtLineEnd) {
                return false;
            }
            // Drops the spacing after the line's last glyph. With offsetX 2, width 14 and advance
            // 20 at scale 1, a line of one glyph is 4 units wide instead of 5.
            if (rules.edgeCorrection) {
                w = g;
            }
            penX = 0.0f;
            penY += lineHeight;
            lineStart = newLineStart;
            atLineStart = true;
            return true;
        };
        for (std::int32_t i = start; i < end; ++i) {
            const char32_t c = text[static_cast<std::size_t>(i)];
            if (c == CarriageReturn) {
                continue;
            }
            if (c == End) {
                break;
            }
            if (boxWidth > 0.0f && c == Space) {
                // Starts at the space, so the word's width includes the space before it.
                const float word = Measure(text, i, WordEnd(text, i), false, 0.0f, scale, rules).X;
                // With the pen at 90 and a word of 15 in a box of 100, the line breaks. The space
                // is dropped and the next line begins after it.
                if (penX + word > boxWidth) {
                    if (!breakLine(i + 1)) {
                        break;
                    }
                    continue;
                }
            } else if (boxWidth > 0.0f && i >= 2) {
                // Measured again from the line's start up to and including this character, so the
                // work grows with the square of the line's length. The first two characters of the
                // text are exempt from this test.
                const float line = Measure(text, lineStart, i + 1, false, 0.0f, scale, rules).X;
                if (line > boxWidth ||
                    (rules.breakTables && MustBreakBefore(text, lineStart, i + 1, 0.0f, boxWidth, scale / 4.0f))) {
                    // Unlike the space above, the character is not dropped: it goes on below as
                    // the first of the new line.
                    if (!breakLine(i)) {
                        break;
                    }
                }
            }
            if (c == LineFeed) {
                if (!breakLine(i + 1)) {
                    break;
                }
                continue;
            }
            char32_t drawn = c;
            const FontGlyph* glyph = font.ResolveGlyph(c, drawn);
            // A character without any glyph leaves the pen and previous alone, so its neighbours
            // are kerned as if they were adjacent.
            if (glyph == nullptr) {
                continue;
            }
            // previous still holds the last glyph of the line above after a break, so the flag is
            // what keeps kerning from reaching across lines.
            if (!atLineStart) {
                penX += k * static_cast<float>(Kerning(previous, drawn));
            }
            g = std::max(w, penX + k * static_cast<float>(glyph->offsetX + glyph->source.Width));
            penX += k * static_cast<float>(glyph->advance);
            // The test is against the end of the text, not of the measured range: a measure that
            // stops earlier keeps the full advance of its last glyph.
            w = (rules.edgeCorrection && i == n - 1) ? g : std::max(w, penX);
            atLineStart = false;
            previous = drawn;
        }
        return fw::Vec2f(w, penY + lineHeight);
    }

    // Lays a text out and hands every glyph that survives the clipping to sink.Glyph(glyph, source,
    // destination, penY); sink.LineEnd() runs at every break, when the reveal stops the text and at
    // its end (not at a character 0).
    template <typename Sink>
    void Layout(std::u32string_view text, fw::Vec2f position, fw::Vec2f boxSize, std::int32_t alignment,
                float revealTime, float scrollOffset, float scale, const Rules& rules, Sink& sink) const {
        const auto n = static_cast<std::int32_t>(text.size());
        // No LineEnd is sent for an empty text.
        if (n == 0) {
            return;
        }
        // From here on positions are text-layer pixels; results of Measure are multiplied by 4 to
        // match.
        const float left = position.X * 4.0f;
        const float top = position.Y * 4.0f;
        const float width = boxSize.X * 4.0f;
        const float height = boxSize.Y * 4.0f;
        const float right = left + width;
        const float bottom = top + height;
        const float lineHeight = scale * static_cast<float>(font.GetLineHeight());
        // Alignment needs a box to align in; other alignment values leave the text at the left.
        const bool aligned = rules.alignment && width > 0.0f && (alignment == 1 || alignment == 2);
        fw::Vec2f pen(left, top);
        std::int32_t lineStart = 0;
        bool atLineStart = true;
        char32_t previous = 0;
        float alignOffset = AlignmentMarker;
        auto breakLine = [&](std::int32_t newLineStart) {
            // The sink has to close the old line before the pen moves, since BoxSink draws its box
            // from what it has gathered so far.
            sink.LineEnd();
            pen = fw::Vec2f(left, pen.Y + lineHeight);
            lineStart = newLineStart;
            atLineStart = true;
            alignOffset = AlignmentMarker;
        };
        for (std::int32_t j = 0; j < n; ++j) {
            const char32_t c = text[static_cast<std::size_t>(j)];
            if (c == CarriageReturn) {
                continue;
            }
            if (c == End) {
                return;
            }
            float lift = 0.0f;
            if (rules.reveal && revealTime >= 0.0f) {
                // For revealTime 0.11, the character at index 3 appears at 0.1 and is shown, while
                // the one at index 4 is due at 0.125 and stops the text.
                const float appear = static_cast<float>(j + 1) * TextRenderer::RevealStep;
                if (appear > revealTime) {
                    // Closes the partly revealed line, so that its box is drawn too.
                    sink.LineEnd();
                    return;
                }
                // Whole steps since the character appeared. At revealTime 0.11, index 3 gives 0
                // and is raised 12 pixels at scale 1, index 2 gives 1 and is raised 4, and index 1
                // gives 2 and has settled.
                const std::int32_t shown =
                    fw::TruncateToInt32((static_cast<double>(revealTime) - static_cast<double>(appear)) /
                                        static_cast<double>(TextRenderer::RevealStep));
                if (shown >= 0 && shown < 2) {
                    lift = TextRenderer::revealLift[static_cast<std::size_t>(shown)] * scale * 4.0f;
                }
            }
            if (width > 0.0f) {
                if (c == Space) {
                    const float wordScale = rules.wordAtCallScale ? scale : 1.0f;
                    const float word = Measure(text, j, WordEnd(text, j), false, 0.0f, wordScale, rules).X * 4.0f;
                    if (pen.X + word > right) {
                        breakLine(j + 1);
                        continue;
                    }
                } else if (j >= 2) {
                    // The same break tests as in Measure, in pixels. A change here needs its
                    // counterpart there, because the alignment offset comes from Measure's idea of
                    // where this line ends.
                    const float line = Measure(text, lineStart, j + 1, false, 0.0f, scale, rules).X * 4.0f;
                    if (left + line > right ||
                        (rules.breakTables && MustBreakBefore(text, lineStart, j + 1, left, width, scale))) {
                        breakLine(j);
                    }
                }
            }
            if (c == LineFeed) {
                breakLine(j + 1);
                continue;
            }
            char32_t drawn = c;
            const FontGlyph* glyph = font.ResolveGlyph(c, drawn);
            if (glyph == nullptr) {
                continue;
            }
            if (!atLineStart) {
                pen.X += scale * static_cast<float>(Kerning(previous, drawn));
            }
            fw::Vec2f destination(pen.X + scale * static_cast<float>(glyph->offsetX),
                                  pen.Y + scale * static_cast<float>(glyph->offsetY));
            fw::IntRect source = glyph->source;
            // Only the glyph is scrolled, not the pen, so lines are laid out the same at each
            // scroll position.
            destination.Y -= scrollOffset * 4.0f;
            bool visible = true;
            if (height > 0.0f) {
                const auto h = static_cast<float>(source.Height);
                // Crosses the top edge: rows are removed from the top of the source and the rest
                // is drawn at the edge. With top 40, a glyph of height 16 at 30 loses 10 rows and
                // its last 6 are drawn at 40.
                if (destination.Y < top && destination.Y + h >= top) {
                    const std::int32_t cut = fw::TruncateToInt32(top - destination.Y);
                    source.Y += cut;
                    source.Height -= cut;
                    destination.Y = top;
                } else if (destination.Y <= bottom && destination.Y + h > bottom) {
                    source.Height -= fw::TruncateToInt32(destination.Y + h - top - height);
                } else if (destination.Y > bottom || destination.Y + h < top) {
                    visible = false;
                }
            }
            if (visible) {
                if (aligned) {
                    // Computed at the line's first visible glyph and kept until the next break.
                    // The measure ignores the reveal, so a line being revealed stands at its final
                    // place from the start.
                    if (alignOffset <= AlignmentMarker) {
                        const float line = Measure(text, lineStart, 0, true, boxSize.X, scale, rules).X * 4.0f;
                        // In a box of 400 pixels a line of 240 moves by 80 when centred and by 160
                        // when right-aligned.
                        alignOffset = alignment == 1 ? (width - line) * 0.5f : width - line;
                    }
                    // Cut to whole pixels, so the alignment adds no fraction to the glyph
                    // positions.
                    destination.X += static_cast<float>(fw::TruncateToInt32(alignOffset));
                }
                // Added after clipping, so the clipping goes by the glyph's resting place. The
                // pen.Y handed over below has neither lift nor scroll.
                destination.Y += lift;
                sink.Glyph(*glyph, source, destination, pen.Y);
            }
            pen.X += scale * static_cast<float>(glyph->advance);
            atLineStart = false;
            previous = drawn;
        }
        sink.LineEnd();
    }
};

namespace {

// Queues the glyphs in the draw command list; a glyph whose page is gone is left out.
struct QueueSink {
    const TextRenderer& font;
    DrawCommandList& list;
    fw::PackedColor colour;
    float scale;

    void Glyph(const FontGlyph& glyph, const fw::IntRect& source, fw::Vec2f destination, float) {
        const std::shared_ptr<fw::Texture2DObject>& page = font.PageAt(glyph.page);
        // Unload clears the pages but keeps the glyphs, so a glyph can outlive its texture. Layout
        // still advances the pen past it.
        if (page) {
            list.Add(page, source, destination, colour, scale);
        }
    }
    void LineEnd() {}
};

// Counts glyphs by layout alone; whether their page is loaded plays no part.
struct CountSink {
    std::int32_t count = 0;
    void Glyph(const FontGlyph&, const fw::IntRect&, fw::Vec2f, float) { ++count; }
    void LineEnd() {}
};

// One box per line behind its glyphs, in game units, drawn as each line ends.
struct BoxSink {
    BoxSink(fw::QuadBatch& batch_, std::shared_ptr<fw::Texture2DObject> texture_, fw::IntRect texel_,
            fw::PackedColor colour_, float scale_, float lineHeight_)
        : batch(batch_),
          texture(std::move(texture_)),
          texel(texel_),
          colour(colour_),
          scale(scale_),
          lineHeight(lineHeight_) {}

    fw::QuadBatch& batch;
    std::shared_ptr<fw::Texture2DObject> texture;
    fw::IntRect texel;
    fw::PackedColor colour;
    float scale;
    float lineHeight;
    // left and top start at the largest float so that the first glyph's values replace them;
    // LineEnd restores these starting values for the next line.
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    float right = 0.0f;
    float height = 0.0f;
    bool any = false;
    fw::IntRect bounds;
    bool anyBounds = false;

    // Converts back to game units. A glyph at pixel 400 with width 40 at scale 1 covers 100 to
    // 110, so the box reaches from 97 to 113.
    void Glyph(const FontGlyph&, const fw::IntRect& source, fw::Vec2f destination, float penY) {
        const float x = destination.X / 4.0f;
        const float w = static_cast<float>(source.Width) * scale / 4.0f;
        left = std::min(left, x - BoxMargin);
        right = std::max(right, x + w + BoxMargin);
        top = std::min(top, penY / 4.0f);
        height = std::max(height, lineHeight * scale / 4.0f);
        any = true;
    }
    void LineEnd() {
        // A line without a visible glyph has no box.
        if (any) {
            const fw::IntRect box(fw::TruncateToInt32(left), fw::TruncateToInt32(top),
                                  fw::TruncateToInt32(right - left), fw::TruncateToInt32(height));
            // Without a texture nothing is drawn, but the box still counts towards the returned
            // bounds.
            if (texture) {
                batch.DrawToRectangle(texture, box, texel, colour);
            }
            Unite(box);
        }
        left = std::numeric_limits<float>::max();
        top = std::numeric_limits<float>::max();
        right = 0.0f;
        height = 0.0f;
        any = false;
    }
    void Unite(const fw::IntRect& box) {
        // An empty box would otherwise stretch the union to its corner.
        if (box.Width <= 0 || box.Height <= 0) {
            return;
        }
        if (!anyBounds) {
            bounds = box;
            anyBounds = true;
            return;
        }
        // 64-bit sums, since X + Width of two 32-bit values can overflow; the resulting size is
        // capped at the 32-bit maximum.
        const std::int64_t x0 = std::min<std::int64_t>(bounds.X, box.X);
        const std::int64_t y0 = std::min<std::int64_t>(bounds.Y, box.Y);
        const std::int64_t x1 =
            std::max<std::int64_t>(std::int64_t{bounds.X} + bounds.Width, std::int64_t{box.X} + box.Width);
        const std::int64_t y1 =
            std::max<std::int64_t>(std::int64_t{bounds.Y} + bounds.Height, std::int64_t{box.Y} + box.Height);
        bounds = fw::IntRect(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
                             static_cast<std::int32_t>(std::min<std::int64_t>(x1 - x0, INT32_MAX)),
                             static_cast<std::int32_t>(std::min<std::int64_t>(y1 - y0, INT32_MAX)));
    }
};

// The digits of a value, most significant first, after a minus sign for a negative value.
struct Digits {
    // Room for a minus sign and the ten digits of the largest magnitude.
    std::array<char32_t, 12> characters{};
    std::int32_t count = 0;

    explicit Digits(std::int32_t value) {
        // The magnitude in unsigned arithmetic, so that the most negative value has one too.
        std::uint32_t magnitude =
            value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
        std::array<char32_t, 10> reversed{};
        std::int32_t n = 0;
        // Runs at least once, so that 0 yields one digit. For -205 it collects 5, 0, 2, and the
        // loop below writes them backwards after the minus sign, giving a count of 4.
        do {
            reversed[static_cast<std::size_t>(n++)] = TextRenderer::digitCharacters[magnitude % 10u];
            magnitude /= 10u;
        } while (magnitude != 0u);
        if (value < 0) {
            characters[static_cast<std::size_t>(count++)] = TextRenderer::MinusSign;
        }
        while (n > 0) {
            characters[static_cast<std::size_t>(count++)] = reversed[static_cast<std::size_t>(--n)];
        }
    }
};

}  // namespace

void TextRenderer::ReportMissing(char32_t character) {
    // The lock and the set are shared by all fonts and threads, so a character is reported once
    // per run of the program, not once per font.
    static std::mutex mutex;
    static std::unordered_set<char32_t> reported;
    const std::lock_guard lock(mutex);
    if (reported.insert(character).second) {
        std::fprintf(stderr, "stonewake: the font has no glyph for U+%04X\n", static_cast<unsigned>(character));
    }
}

// The pointer leads into this font's own tables and is good until its glyphs change. character is
// taken by value, so a caller may pass the same variable for both arguments, as the number methods
// do.
const FontGlyph* TextRenderer::ResolveGlyph(char32_t character, char32_t& drawn) const {
    drawn = character;
    // The first 256 characters are answered from the array alone, without a look into the map, so
    // the array has to be rebuilt after each change of the map.
    if (character < latinGlyphs_.size()) {
        if (latinPresent_[character]) {
            return &latinGlyphs_[character];
        }
    } else if (character <= 0xFFFF) {
        if (const FontGlyph* glyph = FindGlyph(static_cast<char16_t>(character))) {
            return glyph;
        }
    }
    // The minus sign of a number is optional: a font without one draws the digits alone.
    if (character != MinusSign) {
        ReportMissing(character);
    }
    // Callers kern with drawn, so a replaced character gets the question mark's pairs. Code points
    // above 0xFFFF have no entry in the map and end up here as well.
    drawn = ReplacementCharacter;
    return latinPresent_[ReplacementCharacter] && character != MinusSign ? &latinGlyphs_[ReplacementCharacter]
                                                                         : nullptr;
}

void TextRenderer::DrawString(std::string_view text, fw::Vec2f position, fw::Vec2f boxSize, fw::PackedColor colour,
                              std::int32_t alignment, float revealTime, float scrollOffset, float scale) const {
    QueueSink sink{*this, DrawCommandList::Instance(), colour, scale};
    TextLayoutEngine{*this}.Layout(Decoded(text), position, boxSize, alignment, revealTime, scrollOffset, scale,
                                   TextLayoutEngine::StringRules, sink);
}

fw::IntRect TextRenderer::DrawStringGetBounds(fw::QuadBatch& batch, std::string_view text, fw::Vec2f position,
                                              fw::Vec2f boxSize, fw::PackedColor colour, std::int32_t alignment,
                                              float revealTime, float scrollOffset, float scale) const {
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    // The sink keeps its own shared pointer to the texture for the length of the layout.
    BoxSink sink(batch, catalog.GetTexture(0, 3), catalog.GetSolidTexel1(), colour, scale,
                 static_cast<float>(GetLineHeight()));
    TextLayoutEngine{*this}.Layout(Decoded(text), position, boxSize, alignment, revealTime, scrollOffset, scale,
                                   TextLayoutEngine::StringRules, sink);
    // anyBounds tells a union from the untouched initial rectangle.
    return sink.anyBounds ? sink.bounds : fw::IntRect::Empty;
}

std::int32_t TextRenderer::CountVisibleGlyphs(std::string_view text, fw::Vec2f boxSize, float scrollOffset,
                                              float scale) const {
    CountSink sink;
    TextLayoutEngine::Rules rules = TextLayoutEngine::StringRules;
    // Neither alignment nor reveal changes which glyphs lie inside the box vertically, so leaving
    // alignment out saves a measure per line.
    rules.alignment = false;
    rules.reveal = false;
    TextLayoutEngine{*this}.Layout(Decoded(text), fw::Vec2f(0.0f, 0.0f), boxSize, 0, -1.0f, scrollOffset, scale, rules,
                                   sink);
    return sink.count;
}

fw::Vec2f TextRenderer::MeasureString(std::string_view text, std::int32_t start, std::int32_t end, bool stopAtLineEnd,
                                      fw::Vec2f boxSize, float scale) const {
    // Just the width of the box is used; its height does not limit the measure.
    return TextLayoutEngine{*this}.Measure(Decoded(text), start, end, stopAtLineEnd, boxSize.X, scale,
                                           TextLayoutEngine::StringRules);
}

bool TextRenderer::MustBreakBefore(std::string_view text, std::int32_t lineStart, std::int32_t next, float x,
                                   float boxWidth, float scale) const {
    return TextLayoutEngine{*this}.MustBreakBefore(Decoded(text), lineStart, next, x, boxWidth, scale);
}

void TextRenderer::DrawCharacters(std::span<const char32_t> characters, fw::Vec2f position, fw::Vec2f boxSize,
                                  fw::PackedColor colour, float scrollOffset, float scale) const {
    QueueSink sink{*this, DrawCommandList::Instance(), colour, scale};
    // The view refers to the caller's code points directly, without the thread's decode buffer.
    // The alignment of 0 and the reveal time of -1 are fillers, as the rules switch both off.
    TextLayoutEngine{*this}.Layout(std::u32string_view(characters.data(), characters.size()), position, boxSize, 0,
                                   -1.0f, scrollOffset, scale, TextLayoutEngine::CharacterRules, sink);
}

fw::Vec2f TextRenderer::MeasureCharacters(std::span<const char32_t> characters, std::int32_t start, std::int32_t end,
                                          float boxWidth, float scale) const {
    return TextLayoutEngine{*this}.Measure(std::u32string_view(characters.data(), characters.size()), start, end, false,
                                           boxWidth, scale, TextLayoutEngine::CharacterRules);
}

void TextRenderer::DrawNumber(std::int32_t value, fw::Vec2f position, fw::PackedColor colour, float scale) const {
    const Digits digits(value);
    DrawCommandList& list = DrawCommandList::Instance();
    const TextLayoutEngine engine{*this};
    // Number positions are game units too and are brought to text-layer pixels here.
    fw::Vec2f pen = position * 4.0f;
    char32_t previous = 0;
    for (std::int32_t i = 0; i < digits.count; ++i) {
        char32_t drawn = digits.characters[static_cast<std::size_t>(i)];
        const FontGlyph* glyph = ResolveGlyph(drawn, drawn);
        if (glyph == nullptr) {
            continue;
        }
        // There is no line-start flag as in Layout: the first glyph is looked up as a pair with
        // character 0, which adds nothing unless the font defines such a pair.
        pen.X += scale * static_cast<float>(engine.Kerning(previous, drawn));
        if (const std::shared_ptr<fw::Texture2DObject>& page = PageAt(glyph->page)) {
            list.Add(page, glyph->source,
                     fw::Vec2f(pen.X + scale * static_cast<float>(glyph->offsetX),
                               pen.Y + scale * static_cast<float>(glyph->offsetY)),
                     colour, scale);
        }
        pen.X += scale * static_cast<float>(glyph->advance);
        previous = drawn;
    }
}

// Follows the pen of DrawNumber in game units, so changes to the advance or kerning there belong
// here too. The last digit counts with its full advance, without the edge correction of
// MeasureString: three digits of advance 20 without kerning measure 15 at scale 1.
float TextRenderer::MeasureNumber(std::int32_t value, float scale) const {
    const Digits digits(value);
    const TextLayoutEngine engine{*this};
    const float k = scale / 4.0f;
    float pen = 0.0f;
    float width = 0.0f;
    char32_t previous = 0;
    for (std::int32_t i = 0; i < digits.count; ++i) {
        char32_t drawn = digits.characters[static_cast<std::size_t>(i)];
        const FontGlyph* glyph = ResolveGlyph(drawn, drawn);
        if (glyph == nullptr) {
            continue;
        }
        pen += k * static_cast<float>(engine.Kerning(previous, drawn));
        pen += k * static_cast<float>(glyph->advance);
        // Keeps the furthest pen position, so a negative kerning amount or advance cannot shrink
        // the width already reached.
        width = std::max(width, pen);
        previous = drawn;
    }
    return width;
}

}  // namespace game
