#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/gl/GlEntryPoints.h"
#include "framework/graphics/BackBufferSettings.h"
#include "framework/graphics/QuadBatch.h"
#include "framework/graphics/RenderDevice.h"
#include "framework/host/TouchInputFacade.h"
#include "framework/host/TouchInputState.h"
#include "framework/resources/DisplayAdapter.h"
#include "framework/resources/ViewportValue.h"
#include "game/core/ContentNames.h"
#include "game/core/GameRoot.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/menus/DialogueBox.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/TouchControls.h"
#include "tests/framework/host/TouchTestWindow.h"
#include "tests/support/BackBufferFixture.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

constexpr std::int32_t Width = 960;
constexpr std::int32_t Height = 540;

struct Rgb {
    int r, g, b;
};

// The controls drawn on a 960x540 back buffer (two pixels per game unit) from one-texel sheets: the
// control sheet red, the meter sheet green, the pause icon's sheet blue, so every pixel tells which
// sheet and how strongly it was drawn. The controls begin and end the batch themselves.
class TouchControlsDrawTest : public testsupport::BackBufferFixture {
protected:
    TouchControlsDrawTest() : BackBufferFixture(Width, Height) {}

    void SetUp() override {
        ContentDeviceFixture::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        const auto sheet = [&](std::int32_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
            bundle_.Write(root + ContentNames::AtlasSheetName(TouchControls::SheetSet, index) + ".asset",
                          testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{r, g, b, 255}}, {}));
        };
        sheet(TouchControls::ControlSheet, 255, 0, 0);
        sheet(TouchControls::MeterSheet, 0, 255, 0);
        sheet(TouchControls::PauseIconSheet, 0, 0, 255);
        SpriteAtlasCatalog& catalog = SpriteAtlasCatalog::Instance();
        catalog.SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        for (const std::int32_t index :
             {TouchControls::ControlSheet, TouchControls::MeterSheet, TouchControls::PauseIconSheet}) {
            catalog.EnsureTexture(index, TouchControls::SheetSet);
        }
        batch_ = std::make_unique<fw::QuadBatch>(device_, 64);
        window_->client = fw::IntRect{0, 0, Width, Height};
        fw::TouchInputFacade::SetPrimaryWindow(window_);
        fw::TouchInputFacade::SetDisplayWidth(Width);
        fw::TouchInputFacade::SetDisplayHeight(Height);
        fw::TouchInputState::SetCurrentTimestamp(0);
        InputBindings::ResetForTests();
        controls_ = std::make_unique<TouchControls>(fw::IntRect(0, 0, Width, Height), Width);
        // Play, not a menu.
        controls_->GetPadState(false, 0.0f);
    }
    void TearDown() override {
        fw::TouchInputFacade::SetPrimaryWindow(nullptr);
        DialogueBox::Instance().Close();
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.UnlockedOptions = 0;
        profile.EnabledOptions = 0;
        controls_.reset();
        batch_.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        ContentDeviceFixture::TearDown();
    }

    void Draw() {
        device_->Clear(fw::PackedColor::FromRgbaBytes(0, 0, 0, 255));
        controls_->Draw(*batch_);
    }
    Rgb Probe(std::int32_t x, std::int32_t y) {
        std::uint32_t pixel = 0;
        device_->ReadBackBuffer(fw::IntRect{x, y, 1, 1}, std::span(&pixel, 1), 0, 1);
        return Rgb{static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                   static_cast<int>((pixel >> 16) & 0xFF)};
    }
    void ExpectPixel(std::int32_t x, std::int32_t y, Rgb expected, const char* what) {
        const Rgb got = Probe(x, y);
        EXPECT_NEAR(got.r, expected.r, 2) << what;
        EXPECT_NEAR(got.g, expected.g, 2) << what;
        EXPECT_NEAR(got.b, expected.b, 2) << what;
    }

    std::unique_ptr<fw::QuadBatch> batch_;
    std::shared_ptr<fw::testsupport::TouchTestWindow> window_ = std::make_shared<fw::testsupport::TouchTestWindow>();
    std::unique_ptr<TouchControls> controls_;
};

TEST_F(TouchControlsDrawTest, ButtonsStickAndPauseIconDrawWhereTheyAreHit) {
    Draw();
    ExpectPixel(780, 340, {255, 0, 0}, "button 0");
    // The weapon button is dimmed while no level is reached.
    ExpectPixel(840, 400, {77, 0, 0}, "button 1 disabled");
    ExpectPixel(726, 460, {0, 0, 0}, "left of button 2");
    // Button 4: its frame, and the pause icon at half size, three pixels higher, in its colour.
    ExpectPixel(115, 95, {255, 0, 0}, "button 4's frame");
    ExpectPixel(150, 60, {0, 0, 244}, "pause icon");
    ExpectPixel(102, 164, {0, 0, 0}, "button 5 is never drawn as a button");
    // No stick touch: the stick rests at half opacity.
    ExpectPixel(95, 400, {128, 0, 0}, "resting stick base");

    // A finger on button 2 draws it pressed, six pixels larger on each side; a finger in the left half
    // brings the stick in fully (any touch id counts, the first one included).
    fw::TouchInputFacade::AddEvent(1, fw::TouchPointState::Pressed, fw::Vec2f(780, 460));
    fw::TouchInputFacade::AddEvent(2, fw::TouchPointState::Pressed, fw::Vec2f(160, 400));
    controls_->GetPadState(false, 0.0f);
    ASSERT_GE(controls_->StickTouch(), 0);
    Draw();
    ExpectPixel(726, 460, {255, 0, 0}, "pressed button 2");
    ExpectPixel(95, 400, {255, 0, 0}, "held stick base");
}

TEST_F(TouchControlsDrawTest, TheMeterTakesTheSecondSmallButtonsPlace) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.UnlockedOptions = 1u << TouchControls::MeterOption;
    profile.EnabledOptions = 1u << TouchControls::MeterOption;
    Draw();
    // The meter box, twice as tall as the button, stands on the button's square (62, 124, 80, 80).
    ExpectPixel(102, 164, {0, 255, 0}, "meter over button 5");
    ExpectPixel(70, 60, {0, 255, 0}, "top of the meter box");
    ExpectPixel(70, 210, {0, 0, 0}, "below the button's square");
}

TEST_F(TouchControlsDrawTest, NothingDrawsInMenusOrDuringADialogueLine) {
    controls_->ProcessTouches(true);
    Draw();
    ExpectPixel(780, 340, {0, 0, 0}, "menu");
    controls_->GetPadState(false, 0.0f);
    DialogueBox::Instance().ShowLine(2);
    Draw();
    ExpectPixel(780, 340, {0, 0, 0}, "dialogue");
    DialogueBox::Instance().Close();
    GameRoot::ScreenRect = fw::IntRect();
    TouchControls unplaced;
    device_->Clear(fw::PackedColor::FromRgbaBytes(0, 0, 0, 255));
    unplaced.Draw(*batch_);
    ExpectPixel(780, 340, {0, 0, 0}, "before the game drew a frame");
}

}  // namespace
}  // namespace game
