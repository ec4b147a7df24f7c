// Scenario 4: what each input device changes on the screen, seen in one run of the product that
// switches devices mid-run (keyboard, then a game controller plugged in, then the controller pulled
// out and the screen touched). Every refresh of a phase checks that the HUD drawn in the presented
// frame has the layout that the input state asks for (touch layout while no controller is the active
// device, the controller layout otherwise), that the on-screen controls are drawn exactly while no
// connected controller is active, and what the prompts and glyphs show for the device.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "framework/math/IntPoint2.h"
#include "framework/math/IntRect.h"
#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"
#include "game/services/TouchControls.h"
#include "game/world/Player.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/backend/headless/PresentedFrame.h"
#include "tests/e2e/driver/E2eDriver.h"
#include "tests/e2e/driver/KeyboardPlayer.h"
#include "tests/e2e/driver/Lockstep.h"
#include "tests/e2e/driver/PadPlayer.h"
#include "tests/e2e/driver/TouchPlayer.h"

namespace e2e {
namespace {

constexpr std::int32_t TitlePhase = 4;
constexpr std::int32_t PlayPhase = 5;
constexpr std::int32_t JumpActionId = game::UiManager::FirstActionId + 4;
// The HUD's dark bars.
constexpr std::uint32_t BarPixel = 0x1F1833FFu;

enum class Layout { Touch, Controller, Unclear };

std::string LayoutName(Layout layout) {
    switch (layout) {
        case Layout::Touch: return "touch";
        case Layout::Controller: return "controller";
        case Layout::Unclear: return "unclear";
    }
    return "?";
}

// Pixels of a rectangle in game units that are not the bars' colour.
std::int32_t Marked(const platform::PresentedFrame& frame, const fw::IntRect& area) {
    std::int32_t marked = 0;
    for (std::int32_t y = area.Y; y < area.Y + area.Height; ++y) {
        for (std::int32_t x = area.X; x < area.X + area.Width; ++x) {
            const fw::IntPoint2 pixel = KeyboardPlayer::GameToPixels({x, y});
            if (frame.PixelAt(pixel.X, pixel.Y) != BarPixel) {
                ++marked;
            }
        }
    }
    return marked;
}

// What the presented frame shows: where the two currency counters sit in the right bar (beside the
// minimap in the touch layout, at the bottom in the controller layout), and whether the stick of the
// on-screen controls lies over the left bar.
struct FrameEvidence {
    Layout hud = Layout::Unclear;
    bool stick = false;
};

FrameEvidence ReadFrame(const platform::PresentedFrame& frame) {
    FrameEvidence evidence;
    const bool high = Marked(frame, fw::IntRect(420, 86, 46, 8)) > 0;
    const bool low = Marked(frame, fw::IntRect(420, 235, 46, 8)) > 0;
    if (high != low) {
        evidence.hud = high ? Layout::Touch : Layout::Controller;
    }
    evidence.stick = Marked(frame, fw::IntRect(58, 186, 12, 24)) > 0;
    return evidence;
}

// What the input state asks of the screen this refresh.
struct InputView {
    bool pointerMode = true;
    std::int32_t kind = -1;
    bool padConnected = false;
    // A prompt for column 0 (confirm) as wide as one without a glyph: the label alone.
    bool labelOnlyPrompts = true;
    std::int32_t jumpGlyphWidth = 0;
    // A dialogue line is up: the on-screen controls make way for it.
    bool dialogue = false;
};

InputView ReadInput() {
    InputView view;
    game::InputBindings& bindings = game::InputBindings::Instance();
    view.pointerMode = bindings.GetActiveDeviceFlag();
    if (const game::InputDeviceInterface* device = bindings.GetActiveDevice()) {
        view.kind = device->GetActiveDeviceKind();
        view.padConnected = device->IsPadConnected();
    }
    const game::UiManager& ui = game::UiManager::Instance();
    view.labelOnlyPrompts =
        ui.MeasureButtonPrompt(0, "Go", false) == ui.MeasureButtonPrompt(game::UiManager::NoGlyphColumn, "Go", false);
    view.jumpGlyphWidth = ui.MeasureActionGlyph(JumpActionId, false);
    view.dialogue = game::TouchControls::Instance().IsDialogueShowing();
    return view;
}

// The width of the controller glyph of a pad code in the settings' glyph style.
std::int32_t PadGlyphWidth(std::int32_t code) {
    const auto& rows = game::SpriteAtlasCatalog::Instance().GetPromptGlyphRows();
    const auto style = static_cast<std::size_t>(game::GameSettings::Instance().PromptStyle());
    return rows.at(style).at(static_cast<std::size_t>(code)).Width;
}

std::int32_t JumpPadGlyphWidth() { return PadGlyphWidth(game::InputBindings::Instance().PadBindings[4].GetCode()); }

// The phase of the run, a refresh of it, and what was seen.
struct Seen {
    std::int64_t frame = 0;
    InputView input;
    FrameEvidence drawn;

    std::string Describe() const {
        std::ostringstream text;
        text << "refresh " << frame << ": pointer mode " << input.pointerMode << ", kind " << input.kind
             << ", pad connected " << input.padConnected << ", drawn HUD " << LayoutName(drawn.hud) << ", stick drawn "
             << drawn.stick;
        return text.str();
    }
};

class DeviceRun {
public:
    DeviceRun(E2eDriver& driver, Script& script) : driver_(driver), script_(script) {}

    // One refresh, then what it showed.
    Seen Frame() {
        script_.Frame();
        return Look();
    }

    Seen Look() const {
        Seen seen;
        seen.frame = script_.FrameNumber();
        seen.input = ReadInput();
        seen.drawn = ReadFrame(driver_.HeadlessBackend()->LastFrame());
        return seen;
    }

    // The drawn HUD and controls agree with the input state in this refresh.
    static void ExpectConsistent(const Seen& seen) {
        const Layout wanted = seen.input.pointerMode ? Layout::Touch : Layout::Controller;
        EXPECT_EQ(LayoutName(seen.drawn.hud), LayoutName(wanted)) << seen.Describe();
        const bool padInUse = seen.input.kind == game::InputDeviceInterface::KindPad && seen.input.padConnected;
        EXPECT_EQ(seen.drawn.stick, !padInUse && !seen.input.dialogue) << seen.Describe();
    }

private:
    E2eDriver& driver_;
    Script& script_;
};

bool InPlay() {
    const game::GameRoot* root = game::AppEntry::Game();
    return root != nullptr && root->Phase() == PlayPhase && game::Floor::Instance().IsReady() &&
           game::ScreenTransition::Instance().IsClear() && game::Floor::Instance().GetPlayer() != nullptr;
}

MenuEntry PlayEntry() {
    MenuEntry entry;
    entry.index = game::MenuScreen::CursorPlay;
    entry.rect = game::MenuScreen::Instance().EntryHitArea(game::MenuScreen::CursorPlay).value_or(fw::IntRect());
    entry.highlighted = [] { return game::MenuScreen::Instance().Cursor; };
    entry.count = 3;
    return entry;
}

TEST(DeviceSpecificsScenario, LayoutFollowsTheDeviceInUse) {
    // The store holds the profile fixture's profile, past the guided introduction (CTest fixture).
    ASSERT_FALSE(E2eDriver::StorageFolder().empty());
    E2eDriver driver;
    const E2eDriver::Result result = driver.RunHeadless([&](Script& script) {
        // Frames are read back only where they are checked: a read-back costs more than a frame.
        const auto capture = [&](bool on) {
            script.Post([&driver, on] { driver.HeadlessBackend()->SetCaptureFrames(on); });
        };
        KeyboardPlayer keyboard(script);
        PadPlayer pad(script, false);
        TouchPlayer touch(script);
        DeviceRun run(driver, script);
        game::MenuScreen& menu = game::MenuScreen::Instance();

        // The keyboard passes the title card and starts a run (the introduction is finished).
        ASSERT_TRUE(script.Until([&] { return game::AppEntry::Game() != nullptr &&
                                              game::AppEntry::Game()->Phase() == TitlePhase &&
                                              menu.State == game::MenuScreen::StateTitleCard &&
                                              game::ScreenTransition::Instance().IsClear(); },
                                 3000));
        script.Step(10);
        keyboard.Press(Action::Confirm);
        ASSERT_TRUE(script.Until([&] { return menu.State == game::MenuScreen::StateMainList &&
                                              game::ScreenTransition::Instance().IsClear(); },
                                 600))
            << "state " << menu.State << " pending " << menu.PendingState << " notice " << menu.NoticeOpen
            << " old save " << menu.OldSaveOpen << " transition " << game::ScreenTransition::Instance().State();
        ASSERT_TRUE(game::PlayerProfile::Instance().TutorialFinished()) << "the profile fixture is not in place";
        ASSERT_TRUE(keyboard.ActivateEntry(PlayEntry()));
        ASSERT_TRUE(script.Until(InPlay, 3000)) << "the first stage never came up";
        EXPECT_EQ(game::PlayerProfile::Instance().GameMode, 0);
        // The stage opens with a line of dialogue; interacting (the primary mouse button) reads it away.
        for (int i = 0; i < 20 && game::TouchControls::Instance().IsDialogueShowing(); ++i) {
            keyboard.Press(Interact, 3, 20);
        }
        ASSERT_FALSE(game::TouchControls::Instance().IsDialogueShowing());
        capture(true);

        // Keyboard: the touch layout, the on-screen controls, label-only prompts, key-frame glyphs.
        {
            SCOPED_TRACE("keyboard");
            keyboard.Hold(Action::Right);
            for (int i = 0; i < 30; ++i) {
                const Seen seen = run.Frame();
                DeviceRun::ExpectConsistent(seen);
                EXPECT_TRUE(seen.input.pointerMode) << seen.Describe();
                EXPECT_EQ(seen.input.kind, game::InputDeviceInterface::KindKeyboard) << seen.Describe();
                EXPECT_TRUE(seen.input.labelOnlyPrompts) << seen.Describe();
                EXPECT_NE(seen.input.jumpGlyphWidth, JumpPadGlyphWidth()) << "a key frame, not a pad glyph";
                EXPECT_GT(seen.input.jumpGlyphWidth, 0);
            }
            keyboard.ReleaseAll();
            script.Step(2);
        }

        // A controller plugged in and pressed: the controller layout from the next refresh on.
        {
            SCOPED_TRACE("pad");
            pad.Connect();
            script.Step(2);
            EXPECT_TRUE(run.Look().input.pointerMode) << "a controller that does nothing changes nothing";
            // The press reaches the game in the next refresh, which already draws the controller layout.
            pad.Hold(Action::Left);
            const Seen first = run.Frame();
            EXPECT_FALSE(first.input.pointerMode) << first.Describe();
            DeviceRun::ExpectConsistent(first);
            for (int i = 0; i < 30; ++i) {
                const Seen seen = run.Frame();
                DeviceRun::ExpectConsistent(seen);
                EXPECT_FALSE(seen.input.pointerMode) << seen.Describe();
                EXPECT_EQ(seen.input.kind, game::InputDeviceInterface::KindPad) << seen.Describe();
                EXPECT_FALSE(seen.input.labelOnlyPrompts) << "a controller prompt shows its glyph";
                EXPECT_EQ(seen.input.jumpGlyphWidth, JumpPadGlyphWidth());
            }
            pad.ReleaseAll();
            script.Step(2);
        }

        // The controller pulled out and the screen touched: back to the touch layout, the player
        // walking on the on-screen stick.
        {
            SCOPED_TRACE("touch");
            pad.Disconnect();
            const Seen unplugged = run.Frame();
            EXPECT_TRUE(unplugged.input.pointerMode) << unplugged.Describe();
            DeviceRun::ExpectConsistent(unplugged);
            const game::Player& player = *game::Floor::Instance().GetPlayer();
            const float before = player.GetPosition().X;
            touch.Hold(Action::Right);
            for (int i = 0; i < 40; ++i) {
                const Seen seen = run.Frame();
                DeviceRun::ExpectConsistent(seen);
                EXPECT_TRUE(seen.input.pointerMode) << seen.Describe();
                EXPECT_TRUE(seen.input.labelOnlyPrompts) << seen.Describe();
            }
            EXPECT_GT(game::TouchControls::Instance().StickTouch(), -1) << "the stick holds the finger";
            touch.ReleaseAll();
            script.Step(2);
            EXPECT_GT(player.GetPosition().X, before) << "the on-screen stick walks the player";

            // The jump button of the on-screen controls lifts the player off the ground.
            ASSERT_TRUE(script.Until([&] { return player.IsOnGround(); }, 300));
            touch.Hold(Action::Jump);
            EXPECT_TRUE(script.Until([&] { return !player.IsOnGround(); }, 20)) << "the jump button did not jump";
            touch.ReleaseAll();
            script.Step(2);
        }
    });
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.scriptCompleted);
    EXPECT_EQ(result.glErrors, 0);
}

}  // namespace
}  // namespace e2e
