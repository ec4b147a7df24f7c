#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/InteractiveObject.h"
#include "tests/game/interface/InterfaceDrawFixture.h"
#include "tests/support/game/ItemWeapons.h"

namespace game {
namespace {

using fw::IntRect;
using fw::PackedColor;
using testsupport::QueuedQuad;

constexpr std::int32_t ObjectSheet = 3;
const fw::Vec2f RoomOffset{72.0f, 15.0f};

IntRect At(std::int32_t x, std::int32_t y, const IntRect& source) { return IntRect(x, y, source.Width, source.Height); }

// Objects drawn through the game's catalog: the interface sheets and fonts of the interface fixture
// and the objects' own sheet (3, 3), on a real device; the queued quads show each draw. Shakes are
// settled and the profile is in game mode 2, where kind 30 costs 180.
class InteractiveObjectDrawTest : public interfacetest::InterfaceDrawTest {
protected:
    void SetUp() override {
        InterfaceDrawTest::SetUp();
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" +
                          ContentNames::AtlasSheetName(UiManager::InterfaceSet, ObjectSheet) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
        SpriteAtlasCatalog::Instance().EnsureTexture(ObjectSheet, UiManager::InterfaceSet);
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.GameMode = 2;
        SmallSingletonD::Instance().Reset();
        UseTouch();
    }
    void TearDown() override {
        PlayerProfile::Instance().ResetToDefaults();
        InterfaceDrawTest::TearDown();
    }
    static const WorldFrameTables& World() { return SpriteAtlasCatalog::Instance().World(); }
    static const InterfaceFrameTables& Ui() { return SpriteAtlasCatalog::Instance().Interface(); }
    static const fw::Texture2DObject* Sheet(std::int32_t index) {
        return SpriteAtlasCatalog::Instance().GetTexture(index, UiManager::InterfaceSet).get();
    }
    std::vector<QueuedQuad> Marker(const InteractiveObject& object) {
        return Queued([&](fw::QuadBatch& b) { object.DrawMarker(b, RoomOffset); });
    }
    std::vector<QueuedQuad> Details(const InteractiveObject& object) {
        return Queued([&](fw::QuadBatch& b) { object.DrawDetails(b, RoomOffset); });
    }
};

TEST_F(InteractiveObjectDrawTest, ADisplayedObjectDrawsItsPedestalItselfAndItsBuiltPriceTag) {
    InteractiveObject object(30, 3, 0, false, 100.0f, 100.0f);
    object.animRow = 1;
    object.animFrame = 1;
    object.itemFrame = 2;
    object.priceIntroStep = 3;
    ASSERT_EQ(object.Price(), 180);
    const std::vector<QueuedQuad> quads = Marker(object);

    // Base point: position + offset - origin (16, 16) of the 32-unit frames.
    const IntRect& pedestal = World().objectFramesA[static_cast<std::size_t>(object.tier)][1][1];
    const IntRect& item = World().objectFramesB[30][1][2];
    // The tag centres its three 5-unit digits: X = 172 + 3 x 6 / 2 = 181, Y = 115.
    const IntRect& icon = Ui().objectBadgeFrames[0];
    const auto& digits = Ui().objectDigits[1];
    const std::vector<IntRect> expected = {
        At(156, 99, pedestal), At(156, 99, item), At(180, 132, icon),
        At(176, 133, digits[0]), At(170, 133, digits[8]), At(164, 133, digits[1]),
    };
    ASSERT_EQ(quads.size(), expected.size());
    for (std::size_t i = 0; i < quads.size(); ++i) {
        EXPECT_EQ(quads[i].Destination(), expected[i]) << i;
        EXPECT_EQ(quads[i].Colour, PackedColor::White) << i;
        EXPECT_EQ(quads[i].Texture, Sheet(i < 2 ? ObjectSheet : 0)) << i;
    }
    EXPECT_EQ(quads[0].Source(), pedestal);
    EXPECT_EQ(quads[1].Source(), item);
    EXPECT_EQ(quads[2].Source(), icon);
    EXPECT_EQ(quads[5].Source(), digits[1]);
}

TEST_F(InteractiveObjectDrawTest, ThePriceTagBuildsUpAndShakesThroughARefusal) {
    struct Case {
        std::string name;
        std::int32_t introStep;
        std::int32_t animRow;
        std::int32_t animFrame;
        std::int32_t priceMode;
        IntRect icon;
        std::int32_t iconShift;      // from the tag's right end X
        const FrameStrip* digitRow;  // none: intro frames
    };
    const FrameStrip& intro = Ui().objectDigitExtras[0];
    const std::vector<Case> cases = {
        // Currency icons sit 1 unit left of X, health icons at X; intro frames 2 units further right.
        {"intro step 1", 1, 1, 0, 0, Ui().objectDigitExtras[1][1], 1, nullptr},
        {"refused, frame 1", 3, 4, 1, 0, Ui().objectBadgeFrames[3], -1, &Ui().objectDigits[3]},
        {"in health", 3, 1, 0, 1, Ui().objectBadgeFrames[5], 0, &Ui().objectDigits[1]},
    };
    for (const Case& c : cases) {
        InteractiveObject object(30, 3, c.priceMode, false, 100.0f, 100.0f);
        object.priceIntroStep = c.introStep;
        object.animRow = c.animRow;
        object.animFrame = c.animFrame;
        const std::int32_t price = object.Price();
        const std::int32_t digitCount = InteractiveObject::PriceDigits(price);
        const std::vector<QueuedQuad> quads = Marker(object);
        // The tag's quads follow the pedestal and the object (either may be missing past its row).
        ASSERT_GE(quads.size(), static_cast<std::size_t>(1 + digitCount)) << c.name;
        const std::size_t first = quads.size() - static_cast<std::size_t>(1 + digitCount);
        const std::int32_t tagX = 172 + digitCount * 3;
        EXPECT_EQ(quads[first].Source(), c.icon) << c.name;
        EXPECT_EQ(quads[first].Destination(), At(tagX + c.iconShift, 132, c.icon)) << c.name;
        std::int32_t right = tagX;
        std::int32_t rest = price;
        for (std::size_t i = first + 1; i < quads.size(); ++i, rest /= 10) {
            const IntRect& glyph = c.digitRow ? (*c.digitRow)[static_cast<std::size_t>(rest % 10)] : intro[1];
            EXPECT_EQ(quads[i].Source(), glyph) << c.name << " digit " << i - first;
            EXPECT_EQ(quads[i].Destination(), At(right - glyph.Width, 133, glyph)) << c.name;
            right -= glyph.Width + 1;
        }
    }
}

TEST_F(InteractiveObjectDrawTest, EquipmentSitsInsetOnItsPedestalWithItsOverlayAndHiddenObjectsDrawNothing) {
    InteractiveObject equipment(InteractiveObject::EquipmentKind{3}, 1, 0, false, 100.0f, 100.0f);
    equipment.animRow = 1;
    equipment.overlayRow = 1;
    equipment.overlayFrame = 2;
    const std::vector<QueuedQuad> quads = Marker(equipment);
    // Origin (24, 24) of the 48-unit frames; the overlay and the object 8 units in.
    const IntRect& pedestal = World().objectFramesA[static_cast<std::size_t>(equipment.tier)][1][0];
    const IntRect& overlay = World().objectFramesC[1][2];
    const IntRect& item = World().objectFramesB[55][1][0];
    ASSERT_EQ(quads.size(), 3u) << "a free object shows no price";
    EXPECT_EQ(quads[0].Destination(), At(148, 91, pedestal));
    EXPECT_EQ(quads[1].Destination(), At(156, 99, overlay));
    EXPECT_EQ(quads[1].Source(), overlay);
    EXPECT_EQ(quads[2].Destination(), At(156, 99, item));

    for (const std::int32_t state : {0, 2}) {
        InteractiveObject hidden(30, state, 0, false, 100.0f, 100.0f);
        hidden.priceIntroStep = 3;
        EXPECT_TRUE(Marker(hidden).empty()) << state;
        hidden.selected = true;
        EXPECT_TRUE(Details(hidden).empty()) << state;
    }
}

TEST_F(InteractiveObjectDrawTest, ADetailsPanelStaysInsideTheRoom) {
    struct Case {
        std::string name;
        fw::Vec2f at;
        float width;
        float height;
        std::int32_t lift;
        fw::IntPoint2 origin;
    };
    const std::vector<Case> cases = {
        {"centred above the object", {168.0f, 120.0f}, 100.0f, 20.0f, 0, {118, 79}},
        {"lifted while it flashes in", {168.0f, 120.0f}, 100.0f, 20.0f, 2, {118, 77}},
        // Its frame reaches 4 units left of the text: it starts at 0.
        {"150 wide at x = 40", {40.0f, 120.0f}, 150.0f, 20.0f, 0, {4, 79}},
        // 336 - 150 - 7: the frame runs from 175 to 332.
        {"150 wide at x = 300", {300.0f, 120.0f}, 150.0f, 20.0f, 0, {179, 79}},
        {"near the top it may cover the object", {168.0f, 30.0f}, 100.0f, 20.0f, 2, {118, 0}},
        {"below the room it rises inside", {168.0f, 275.0f}, 100.0f, 20.0f, 0, {118, 219}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InteractiveObject::PlaceDetails(c.at, c.width, c.height, c.lift), c.origin) << c.name;
    }
}

TEST_F(InteractiveObjectDrawTest, ThePanelFlashesInAsAnOutlineWithItsHeaderAndThenShowsItsTexts) {
    // Kind 8 raises the shot count by 10: one counter box in its header.
    InteractiveObject object(8, 3, 0, false, 168.0f, 120.0f);
    object.selected = true;
    object.flashStep = 0;
    const std::vector<QueuedQuad> outline = Details(object);
    EXPECT_EQ(DrawnText(), "+10%") << "only the counter box's text before the second flash step";

    // The placeholder texts "???" measure 12 x 10 units; the counter box is measured by the HUD.
    const std::int32_t counter = UiManager::Instance().MeasureCounterBox(10, 3, false) + 3;
    const std::int32_t width = 12 + counter + 4;
    const fw::IntPoint2 origin = InteractiveObject::PlaceDetails(object.Position(), static_cast<float>(width), 20.0f, 2);
    const IntRect frame(origin.X + 72 - 4, origin.Y + 15, width + 7, 21);
    ASSERT_GE(outline.size(), 5u);
    const std::vector<IntRect> edges = {
        IntRect(frame.X, frame.Y, frame.Width, 1), IntRect(frame.X, frame.Y + frame.Height - 1, frame.Width, 1),
        IntRect(frame.X, frame.Y, 1, frame.Height), IntRect(frame.X + frame.Width - 1, frame.Y, 1, frame.Height)};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(outline[i].Destination(), edges[i]) << i;
        EXPECT_EQ(outline[i].Colour, PackedColor::White) << i;
        EXPECT_EQ(outline[i].Source(), Ui().solidTexel5) << i;
    }
    // The counter box ends at the frame's right edge; the corner badge of step 0 closes the draw.
    EXPECT_EQ(outline[4].Destination().X, frame.X + frame.Width - counter);
    const IntRect& badge = Ui().objectDetailGlyphs[0];
    EXPECT_EQ(outline.back().Destination(), At(frame.X + 4 - 8, frame.Y - 5, badge));
    EXPECT_EQ(outline.back().Source(), badge);

    object.flashStep = 3;
    const std::vector<QueuedQuad> settled = Details(object);
    ASSERT_FALSE(settled.empty());
    const IntRect low(frame.X, frame.Y + 2, frame.Width, frame.Height);
    EXPECT_EQ(settled[0].Destination(), low) << "filled, 2 units lower once settled";
    EXPECT_EQ(settled[0].Colour, Ui().objectColours[7]);
    EXPECT_EQ(DrawnText(), "+10%??????") << "the counter, the name, then the description";
    const std::vector<TextRun> runs = Glyphs();
    ASSERT_EQ(runs.size(), 10u);
    EXPECT_FLOAT_EQ(runs[4].x, static_cast<float>(frame.X + 4));
    EXPECT_EQ(runs[4].colour, Ui().objectColours[3]);
    EXPECT_FLOAT_EQ(runs[7].x, runs[4].x);
    EXPECT_FLOAT_EQ(runs[7].y, runs[4].y + 10.0f) << "the description follows the name";
    EXPECT_EQ(runs[7].colour, Ui().objectColours[4]);

    // A free object shows its panel only once it is nearly at rest.
    InteractiveObject free(8, 1, 0, false, 168.0f, 120.0f);
    free.selected = true;
    free.velocity = fw::Vec2f(60.0f, 0.0f);
    EXPECT_TRUE(Details(free).empty());
    free.velocity = fw::Vec2f(40.0f, 0.0f);
    EXPECT_FALSE(Details(free).empty());
    free.selected = false;
    EXPECT_TRUE(Details(free).empty());
}

TEST_F(InteractiveObjectDrawTest, AnEquipmentPanelShowsItsWeaponNumbersAndListsItsOptionsWithTheirIcons) {
    // One set of weapon values for every equipment: 12 shots of 3, all at the same interval (so the
    // rating band is 0 for lack of a range).
    testsupport::LoadItemWeapons({12, 3, 0.5f, 0});
    InteractiveObject object(InteractiveObject::EquipmentKind{3}, 3, 0, false, 168.0f, 150.0f);
    object.selected = true;
    object.flashStep = 3;
    object.option1 = 2;
    object.option2 = 5;
    object.option3 = 1;
    const std::vector<QueuedQuad> quads = Details(object);
    const std::vector<TextRun> runs = Glyphs();
    testsupport::ClearItemWeapons();

    ASSERT_FALSE(quads.empty());
    const IntRect frame = quads[0].Destination();
    const std::int32_t right = frame.X + frame.Width;
    // Header, from the frame's right edge less its width (two numbers 8 and 5 wide, icons 25 wide
    // and 18 of spacing): icons 3-7 in white, the bar in palette colour 2.
    const std::vector<std::int32_t> iconX = {right - 56, right - 38, right - 27, right - 18, right - 12};
    for (std::int32_t i = 0; i < 5; ++i) {
        const IntRect& icon = Ui().objectDetailGlyphs[static_cast<std::size_t>(3 + i)];
        const QueuedQuad& quad = quads[static_cast<std::size_t>(1 + i)];
        EXPECT_EQ(quad.Source(), icon) << i;
        EXPECT_EQ(quad.Destination(), At(iconX[static_cast<std::size_t>(i)], frame.Y + 2, icon)) << i;
        EXPECT_EQ(quad.Colour, i == 4 ? Ui().objectColours[2] : PackedColor::White) << i;
    }
    EXPECT_NE(quads[6].Source().X, Ui().objectDetailGlyphs[7].X) << "band 0 lays nothing over the bar";
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].text + runs[1].text, "12");
    EXPECT_FLOAT_EQ(runs[0].x, static_cast<float>(right - 50));
    EXPECT_EQ(runs[0].colour, Ui().objectColours[0]);
    EXPECT_EQ(runs[2].text, "3");
    EXPECT_FLOAT_EQ(runs[2].x, static_cast<float>(right - 32));
    EXPECT_EQ(runs[2].colour, Ui().objectColours[1]);

    // The option icons come last, drawn from the third option up, each under its option frame.
    ASSERT_GE(quads.size(), 6u);
    const std::vector<QueuedQuad> icons(quads.end() - 6, quads.end());
    const std::vector<std::int32_t> order = {1, 5, 2};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const IntRect& icon = Ui().mapIconRows[static_cast<std::size_t>(order[i])][2];
        EXPECT_EQ(icons[2 * i].Source(), icon) << i;
        EXPECT_EQ(icons[2 * i].Colour, PackedColor::White) << i;
        EXPECT_EQ(icons[2 * i + 1].Source(), Ui().mapIcons[2]) << i;
        EXPECT_EQ(icons[2 * i + 1].Colour, Ui().objectColours[5]) << i;
        EXPECT_EQ(icons[2 * i].Destination().X, frame.X + 2) << i;
        EXPECT_EQ(icons[2 * i + 1].Destination(), icons[2 * i].Destination()) << i;
    }
    // One label line (10 units) apart, the first option's the highest.
    EXPECT_EQ(icons[0].Destination().Y - icons[2].Destination().Y, 10);
    EXPECT_EQ(icons[2].Destination().Y - icons[4].Destination().Y, 10);
}

}  // namespace
}  // namespace game
