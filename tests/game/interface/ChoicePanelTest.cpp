/*
 * Opens the choice panel on hand-made offers, steps its clock and checks the queued quads, texts,
 * sounds and hover flags. An offer holds one flag bit per slot, with zero for an empty slot. Open
 * stores the offer and starts the panel, Step and Settle advance it, and Draw queues it with the
 * selection read back from Floor, so Open has to come first. Hover over the icons is handled in
 * the update but hover over the prompts in the draw, which decides whether a moved pointer needs a
 * Step or a Draw to take effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/services/PlayerProfile.h"
#include "tests/game/interface/PanelDrawFixture.h"

namespace game::interfacetest {
namespace {

using testsupport::QueuedQuad;
using Offer = std::array<std::uint64_t, 4>;
// The one is 64 bits wide because the flags used here go up to 50, beyond what a 32-bit int can be
// shifted by. n must stay within 0 to 63.
constexpr std::uint64_t Flag(std::int32_t n) { return std::uint64_t{1} << n; }
constexpr float Frame = 1.0f / 60.0f;

// The choice panel opened as the floor opens it, its icons resting on their columns (no lift, no
// wobble) so that their places can be told.
class ChoicePanelTest : public PanelDrawTest {
protected:
    void Open(const Offer& offer, std::int32_t selected, bool instant = false) {
        offer_ = offer;
        Ui().SetChoiceIndex(selected);
        Ui().ScatterChoicePanel(instant);
        // Cleared after ScatterChoicePanel, so that these zeros have the last word over anything
        // the opening puts there.
        Ui().Choice.ChoiceLifts = {};
        Ui().Choice.ChoiceWobbles = {};
    }
    void Step(float dt) { Ui().UpdateChoicePanel(offer_, dt); }
    // Half a second of frames: the icons rest and the press animation has ended.
    void Settle() {
        // 30 frames make 0.5 s, just past the 0.48 s at which the two phases of 0.24 s end. With
        // 28 frames, about 0.47 s, the icons would still be in flight and not yet on their
        // columns.
        for (std::int32_t i = 0; i < 30; ++i) {
            Step(Frame);
        }
    }
    // Since the selection comes from Floor, a change the pointer made during a Step shows up in
    // the next Draw.
    std::vector<QueuedQuad> Draw(bool specialRoom = false) {
        return Queued([&](fw::QuadBatch& b) {
            Ui().DrawChoicePanel(b, offer_, Floor::Instance().GetChoiceIndex(), specialRoom);
        });
    }
    // The quad of flag k's icon in frame f, if drawn.
    static std::optional<QueuedQuad> Icon(const std::vector<QueuedQuad>& quads, std::int32_t k, std::int32_t f) {
        // The icon is recognised by its sprite. k and f must be valid indexes: a negative one
        // would become a huge number in the cast. Frame 0 is the resting look, 1 the in-between
        // one and 2 the pressed one.
        const auto found = WithSource(quads, Ui().Choice.ChoiceIconRects[static_cast<std::size_t>(k)]
                                                                        [static_cast<std::size_t>(f)]);
        return found.empty() ? std::nullopt : std::optional<QueuedQuad>(found.front());
    }
    // Gives the place in draw order, where a lower number lies further behind. An absent sprite
    // gives -1, which would pass as behind everything, so make sure it was drawn before comparing.
    static std::int32_t IndexOf(const std::vector<QueuedQuad>& quads, const fw::IntRect& source) {
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (quads[i].Source() == source) {
                return static_cast<std::int32_t>(i);
            }
        }
        return -1;
    }

    Offer offer_{};
};

TEST_F(ChoicePanelTest, TheIconsRestCentredOnTheirColumnsWithArrowsBesideTheSelectedOne) {
    struct Case {
        Offer offer;
        std::vector<std::int32_t> centres;
    };
    // Columns lie 50 apart around the screen's middle at 240. Four of them span 150, so the first
    // is at 240 - 75 = 165, while a single one sits on 240 itself.
    for (const Case& c : {Case{{Flag(3), 0, 0, 0}, {240}},
                          Case{{Flag(3), Flag(5), Flag(7), Flag(9)}, {165, 215, 265, 315}}}) {
        Open(c.offer, 0);
        Settle();
        const std::vector<QueuedQuad> quads = Draw();
        for (std::size_t j = 0; j < c.centres.size(); ++j) {
            const std::int32_t flag = 3 + 2 * static_cast<std::int32_t>(j);
            // The selected icon shows its pressed look, the others their resting one.
            const std::optional<QueuedQuad> icon = Icon(quads, flag, j == 0 ? 2 : 0);
            ASSERT_TRUE(icon.has_value()) << c.centres.size() << " flags, slot " << j;
            EXPECT_EQ(icon->Destination(), fw::IntRect(c.centres[j] - 24, 111, 48, 48)) << j;
        }
        const auto lefts = WithSource(quads, Ui().Choice.ChoiceArrowRects[0]);
        const auto rights = WithSource(quads, Ui().Choice.ChoiceArrowRects[1]);
        EXPECT_TRUE(lefts.empty()) << "nothing lies left of the first slot";
        if (c.centres.size() == 1) {
            EXPECT_TRUE(rights.empty()) << "a single flag has no arrows";
        } else {
            ASSERT_EQ(rights.size(), 1u);
            // The first icon's left edge is 165 - 24 = 141. The arrow starts 46 to the right of
            // that and, being 7 high, 3 above the icon's middle.
            EXPECT_EQ(rights[0].Destination(), fw::IntRect(141 + 46, 111 + 24 - 3, 4, 7));
        }
    }
}

TEST_F(ChoicePanelTest, IconsFlyOutFromUnderTheTitleDuringTheSecondPhase) {
    Open({Flag(3), Flag(5), 0, 0}, 0);
    Step(0.2f);
    EXPECT_FALSE(Icon(Draw(), 5, 1).has_value()) << "no icons during the first phase";
    Step(0.1f);  // d = 0.25 of the flight
    const std::optional<QueuedQuad> icon = Icon(Draw(), 5, 1);
    ASSERT_TRUE(icon.has_value()) << "an unselected icon shows its in-between look in flight";
    // Resting at (241, 111); out of (240, 71) by a circular ease-out.
    EXPECT_EQ(icon->Destination(), fw::IntRect(240, 97, 48, 48));
}

TEST_F(ChoicePanelTest, ThePointerSelectsOnlyOnceHoverIsLiveAndOnlyWhenItMoves) {
    testsupport::FakeInputDevice& pad = UsePadWithPointer(fw::IntPoint2(265, 135));
    Open({Flag(3), Flag(5), Flag(7), Flag(9)}, 0);
    Step(0.1f);
    pad.pointer = fw::IntPoint2(266, 135);
    Step(0.1f);
    EXPECT_EQ(Floor::Instance().GetChoiceIndex(), 0) << "no hover in the first 0.24 s";
    EXPECT_EQ(Ui().Shared.Panels.LastPointerPosition, fw::IntPoint2(0, 0)) << "the pointer is not even read";

    // Without a pointer the flight can pass with no hover, so the checks below start from icons at
    // rest and slot 0 still selected.
    pad.pointer.reset();
    Step(0.3f);
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{109}) << "the icons come out with their sound";

    pad.pointer = fw::IntPoint2(265, 135);
    Step(Frame);
    EXPECT_EQ(Floor::Instance().GetChoiceIndex(), 2);
    EXPECT_EQ(Ui().Choice.ChoicePressFrame, 0) << "a new selection restarts the press";
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{112});

    // The keys move the selection; the resting pointer does not take it back.
    Ui().SetChoiceIndex(0);
    // Setting the index changes the selection as a key would, without moving the pointer, which
    // still lies over slot 2.
    Step(Frame);
    Step(Frame);
    EXPECT_EQ(Floor::Instance().GetChoiceIndex(), 0);
    pad.pointer = fw::IntPoint2(266, 136);
    Step(Frame);
    EXPECT_EQ(Floor::Instance().GetChoiceIndex(), 2) << "moving over the icon selects it again";
    pad.pointer = fw::IntPoint2(10, 10);
    Step(Frame);
    EXPECT_EQ(Floor::Instance().GetChoiceIndex(), 2) << "moving off every icon keeps the selection";
    // One sound for all of the above: setting the index directly, resting on an icon and leaving
    // the icons are silent, and only the move back onto slot 2 is heard.
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{112});
}

TEST_F(ChoicePanelTest, AnInstantOpeningShowsDimAndTextsAtOnceButTheIconsStillWait) {
    const fw::PackedColor text = Ui().Choice.PanelTextColor;
    Open({Flag(3), Flag(5), 0, 0}, 1);
    std::vector<QueuedQuad> quads = Draw();
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads[0].Destination(), fw::IntRect(0, 0, 480, 270));
    EXPECT_EQ(quads[0].Colour, fw::PackedColor()) << "the dim fades in from nothing";
    EXPECT_EQ(DrawnText(), "") << "nothing but the dim before the fade";

    Open({Flag(3), Flag(5), 0, 0}, 1, true);
    quads = Draw();
    const SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
    EXPECT_EQ(quads[0].Colour, catalog.GetDarkColour() * 0.85f);
    EXPECT_FALSE(Icon(quads, 5, 1).has_value());
    EXPECT_EQ(TextIn(text), "CHOOSED5");
    EXPECT_EQ(TextIn(catalog.GetDarkColour()).substr(0, 2), "N5") << "the name sits on its plate";
    EXPECT_EQ(TextAt("CHOOSE"), fw::Vec2f(228.0f, 53.0f));
    EXPECT_EQ(TextAt("N5"), fw::Vec2f(235.0f, 190.0f));
    const auto plates = WithSource(quads, catalog.GetSolidTexel5());
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0].Destination(), fw::IntRect(231, 192, 17, 11));
    EXPECT_EQ(plates[0].Colour, text);
    const std::int32_t language = GameSettings::Instance().Language();
    const fw::IntRect piece = catalog.GetLanguageLabelFrames()[static_cast<std::size_t>(language)][10];
    const auto titles = WithSource(quads, piece);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0].Destination().X, (480 - piece.Width) / 2);
    // The piece keeps its height within its language's row of the sheet, counted from y 48 on the
    // screen. Rows are 32 high from 1035, so language 2 starts at 1099, while language 11 has its
    // own start at 1771.
    EXPECT_EQ(titles[0].Destination().Y, 48 + piece.Y - (language == 11 ? 1771 : 1035 + 32 * language));
    EXPECT_NE(DrawnText().find("TAKE"), std::string::npos);

    // An instant opening skips the fade but not the clock, so it still takes this step of 0.24 s
    // to bring out the icons and their sound.
    Step(0.24f);
    EXPECT_EQ(TakeSounds(), std::vector<std::int32_t>{109});
    EXPECT_TRUE(Icon(Draw(), 3, 1).has_value()) << "the icons come out after 0.24 s all the same";
}

TEST_F(ChoicePanelTest, TheFirstFlagDecidesTheFamilyItsColourAndTheAura) {
    struct Case {
        const char* name;
        Offer offer;
        std::int32_t selected;
        bool aura;
        fw::PackedColor colour;
    };
    const ChoicePanelGroup& choice = Ui().Choice;
    // Flag 34 in the first slot brings the aura and the alternate colour. In the other case flag
    // 40 is the selected one, yet flag 3 in the first slot keeps the plain look.
    for (const Case& c : {Case{"second family", {Flag(34), Flag(3), 0, 0}, 0, true, choice.PanelAltTextColor},
                          Case{"first family", {Flag(3), Flag(40), 0, 0}, 1, false, choice.PanelTextColor}}) {
        Open(c.offer, c.selected);
        Settle();
        const std::vector<QueuedQuad> quads = Draw();
        const std::int32_t selectedFlag = c.selected == 0 ? (c.aura ? 34 : 3) : 40;
        const std::optional<QueuedQuad> icon = Icon(quads, selectedFlag, 2);
        ASSERT_TRUE(icon.has_value()) << c.name;
        // The aura's frame is read after the Draw with no Step in between, so that it is the same
        // frame the Draw used.
        const fw::IntRect aura = choice.ChoiceAuraRects[static_cast<std::size_t>(choice.ChoiceAuraFrame)];
        const auto auras = WithSource(quads, aura);
        if (c.aura) {
            // This has to end the test on failure: IndexOf gives -1 for an aura that was not
            // drawn, and the order check below would then pass.
            ASSERT_EQ(auras.size(), 1u) << c.name;
            EXPECT_EQ(auras[0].Destination(),
                      fw::IntRect(icon->Destination().X + 1, icon->Destination().Y - 6, aura.Width, aura.Height));
            EXPECT_LT(IndexOf(quads, aura), IndexOf(quads, icon->Source())) << "the aura glows behind the icon";
        } else {
            EXPECT_TRUE(auras.empty()) << c.name << ": whatever the other flags are";
        }
        const auto plates = WithSource(quads, SpriteAtlasCatalog::Instance().GetSolidTexel5());
        ASSERT_EQ(plates.size(), 1u) << c.name;
        EXPECT_EQ(plates[0].Colour, c.colour) << c.name;
        EXPECT_EQ(TextIn(c.colour).substr(0, 6), "CHOOSE") << c.name;
    }
}

TEST_F(ChoicePanelTest, TheTakeAndRerollPromptsReportThePointerOverThem) {
    testsupport::FakeInputDevice& pad = UsePadWithPointer(fw::IntPoint2(460, 245));
    PlayerProfile& profile = PlayerProfile::Instance();
    Open({Flag(3), Flag(5), 0, 0}, 0);
    Settle();
    Draw(true);
    // The prompts' hover flags are set while drawing, so each check here needs a Draw after the
    // pointer was placed.
    EXPECT_TRUE(Ui().IsChoiceConfirmHovered());
    EXPECT_FALSE(Ui().IsChoiceExtraPromptHovered());
    EXPECT_EQ(DrawnText().find("ROLL"), std::string::npos) << "no re-roll without its option";
    EXPECT_NE(DrawnText().find("SPECIAL"), std::string::npos) << "the special room's title";

    profile.UnlockedOptions |= 1u << 25;
    profile.EnabledOptions |= 1u << 25;
    const std::int32_t width = Ui().MeasureButtonPrompt(2, "ROLL", true);
    // Aims 2 units short of width + 17, so the hit depends on the measured width of the prompt and
    // not on a fixed place.
    pad.pointer = fw::IntPoint2(width + 17 - 2, 245);
    Draw(true);
    EXPECT_FALSE(Ui().IsChoiceConfirmHovered());
    EXPECT_TRUE(Ui().IsChoiceExtraPromptHovered()) << "the re-roll prompt sits at the left";
    Draw(false);
    EXPECT_FALSE(Ui().IsChoiceExtraPromptHovered()) << "only a device room offers the re-roll";

    // A new opening shows no prompt during its fade, so none is under the pointer.
    pad.pointer = fw::IntPoint2(460, 245);
    Open({Flag(3), Flag(5), 0, 0}, 0);
    Draw(true);
    EXPECT_FALSE(Ui().IsChoiceConfirmHovered());
}

TEST_F(ChoicePanelTest, TheGuidedLevelShowsOnlyItsLineAndTheContinuePrompt) {
    PlayerProfile::Instance().GameMode = 4;
    testsupport::FakeInputDevice& pad = UsePadWithPointer(std::nullopt);
    Open({Flag(3), Flag(5), 0, 0}, 0);
    Settle();
    const std::vector<QueuedQuad> quads = Draw();
    EXPECT_FALSE(Icon(quads, 3, 2).has_value());
    EXPECT_FALSE(Icon(quads, 5, 0).has_value());
    EXPECT_EQ(DrawnText().find("CHOOSE"), std::string::npos);
    EXPECT_EQ(TextIn(Ui().Choice.PanelTextColor), "T58");
    ASSERT_TRUE(TextAt("T58").has_value());
    EXPECT_EQ(TextAt("T58")->Y, 130.0f) << "centred on the screen";
    EXPECT_NE(DrawnText().find("T46"), std::string::npos);

    pad.pointer = fw::IntPoint2(405, 240);
    Draw();
    EXPECT_TRUE(Ui().IsChoiceConfirmHovered()) << "the pad's prompt ends at 408";
    // The update's hover still runs over the icons it does not draw.
    pad.pointer = fw::IntPoint2(265, 135);
    // Two flags stand on the columns 215 and 265, so x 265 falls on slot 1.
    Step(Frame);
    EXPECT_EQ(Floor::Instance().GetChoiceIndex(), 1);
}

TEST_F(ChoicePanelTest, OffersTheFloorCannotMakeDrawWithoutFault) {
    struct Case {
        const char* name;
        Offer offer;
        std::int32_t selected;
    };
    // The cases are an offer with no flag, an index above and one below the filled slots, and a
    // flag beyond the icon table. None leaves a flag to name, hence no plate, but drawing has to
    // carry on as far as the take prompt.
    for (const Case& c : {Case{"empty offer", {0, 0, 0, 0}, 0}, Case{"selection past the offer", {Flag(3), 0, 0, 0}, 3},
                          Case{"negative selection", {Flag(3), Flag(4), 0, 0}, -1},
                          Case{"flag past the icons", {Flag(50), Flag(4), 0, 0}, 0}}) {
        Open(c.offer, c.selected, true);
        Settle();
        const std::vector<QueuedQuad> quads = Draw(true);
        EXPECT_TRUE(WithSource(quads, SpriteAtlasCatalog::Instance().GetSolidTexel5()).empty())
            << c.name << ": no flag to name";
        EXPECT_NE(DrawnText().find("TAKE"), std::string::npos) << c.name << ": the panel can still be left";
    }
}

}  // namespace
}  // namespace game::interfacetest
