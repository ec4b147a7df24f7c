#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/math/IntRect.h"
#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/MenuSubPanel.h"
#include "game/menus/OverlayScreen.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/world/Player.h"
#include "platform/backend/headless/HeadlessEglBackend.h"
#include "platform/backend/headless/PresentedFrame.h"
#include "tests/e2e/driver/E2eDriver.h"
#include "tests/e2e/driver/FrameCheck.h"
#include "tests/e2e/driver/KeyboardPlayer.h"
#include "tests/e2e/driver/Lockstep.h"
#include "tests/e2e/driver/NavActions.h"
#include "tests/e2e/driver/Navigator.h"
#include "tests/e2e/driver/ScriptedPlayer.h"
#include "tools/contentgen/SampleRooms.h"

namespace e2e {
namespace {

constexpr std::int32_t GuidedMode = 4;
constexpr std::int32_t FirstStageMode = 0;
// The guide's state from which its attack lesson lets the attack through: it waits there until the
// player leaves the room the lesson is given in.
constexpr std::int32_t FirstLessonsPassed = 12;
constexpr std::int32_t AttackLesson = 12;
// Entering the room after the attack lesson's.
constexpr std::int32_t AttackLessonLeft = 13;

// The inode of a file, 0 when there is none: a save writes a new file and renames it over the old.
std::uint64_t FileIdentity(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

// The HUD's dark bars.
constexpr std::uint32_t BarPixel = 0x1F1833FFu;

// Pixels of a rectangle in game units that are not the bars' colour, leaving out those inside the
// excluded rectangle.
std::int32_t Marked(const platform::PresentedFrame& frame, const fw::IntRect& area, const fw::IntRect& excluded) {
    std::int32_t marked = 0;
    for (std::int32_t y = area.Y; y < area.Y + area.Height; ++y) {
        for (std::int32_t x = area.X; x < area.X + area.Width; ++x) {
            if (excluded.ContainsXY(x, y)) {
                continue;
            }
            const fw::IntPoint2 pixel = KeyboardPlayer::GameToPixels({x, y});
            if (frame.PixelAt(pixel.X, pixel.Y) != BarPixel) {
                ++marked;
            }
        }
    }
    return marked;
}

// Where the guide's tip panel lies now, in game units (empty while none shows).
fw::IntRect TipPanelArea() {
    const game::GuidePresenter& guide = game::GuidePresenter::Instance();
    const std::int32_t topic = guide.GetTopic();
    if (guide.GetPanelPhase() == game::GuidePresenter::Hidden || topic < 0 ||
        topic >= static_cast<std::int32_t>(guide.TopicPanels().size())) {
        return {};
    }
    const fw::IntRect panel = guide.TopicPanels()[static_cast<std::size_t>(topic)];
    const bool touch = game::InputBindings::Instance().GetActiveDeviceFlag();
    const std::int32_t lift = touch ? (topic == 6 ? -60 : -40) : 0;
    return {474 - panel.Width, (270 - panel.Height) / 2 + lift, panel.Width, panel.Height};
}

// Reads the presented frame of the next refresh and checks the HUD against what the guide lets it
// show in its state now: the health bar always; the minimap only once the guide is finished, the
// currency counters only past state 27, the weapon display (level pips, item box and gauge) only past
// state 22. The checked areas leave out the tip panel, which shows over the right bar.
void ExpectHudAsTheGuideGates(Script& script, E2eDriver& driver, InputPath path, const std::string& when) {
    platform::HeadlessEglBackend* backend = driver.HeadlessBackend();
    ASSERT_NE(backend, nullptr);
    script.Post([backend] { backend->SetCaptureFrames(true); });
    script.Frame();
    const platform::PresentedFrame frame = backend->LastFrame();
    script.Post([backend] { backend->SetCaptureFrames(false); });
    const game::GuidePresenter& guide = game::GuidePresenter::Instance();
    const std::int32_t state = guide.GetState();
    const bool touch = game::InputBindings::Instance().GetActiveDeviceFlag();
    FrameCheck::SavePng(frame, FrameCheck::ScreensFolder() / ("fresh_" + PathName(path)) / (when + ".png"));
    const fw::IntRect panel = TipPanelArea();
    const fw::IntRect corner = game::UiManager::Instance().GetCornerButtonRect();
    EXPECT_GT(Marked(frame, fw::IntRect(15, 12, 40, 8), panel), 0) << when << ": no health bar";
    EXPECT_EQ(Marked(frame, fw::IntRect(413, 14, corner.Width, corner.Height), panel) > 0, guide.IsFinished())
        << when << ": the minimap in guide state " << state;
    EXPECT_EQ(Marked(frame, fw::IntRect(416, touch ? 85 : 233, 52, 22), panel) > 0, guide.IsPast27())
        << when << ": the currency counters in guide state " << state;
    // Left of the on-screen stick and below the pause button that touch play lays over the left bar.
    EXPECT_EQ(Marked(frame, fw::IntRect(0, 44, 40, 211), panel) > 0, guide.IsPast22())
        << when << ": the weapon display in guide state " << state;
}

// The guide's events on the way through the guided level: entering room (x, y) moves it to the state.
struct GuideStop {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t state = 0;
};
constexpr std::array<GuideStop, 8> GuideStops = {
    {{1, 3, 5}, {2, 3, 9}, {2, 2, 10}, {3, 2, 13}, {3, 1, 19}, {3, 0, 22}, {2, 0, 27}, {1, 0, 29}}};
// The rooms of the guide's later lessons and the states it passes through in each, from the room after
// the attack lesson's to its end: none is skipped when each lesson is done in its own room. Room (2, 0)
// holds no fight (the sample bundle spares the player's health), so its wait for a won room (27 -> 28)
// ends only with the next room.
struct LessonRoom {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t firstState = 0;
    std::int32_t lastState = 0;
};
constexpr std::array<LessonRoom, 5> LaterLessonRooms = {
    {{3, 2, 13, 18}, {3, 1, 19, 21}, {3, 0, 22, 26}, {2, 0, 27, 27}, {1, 0, 29, 32}}};
// The guide's states that pause before it speaks a lesson's line.
constexpr std::array<std::int32_t, 5> GuidePauses = {10, 13, 16, 19, 22};
// The lessons whose tip panel closes when their room is won while the guide stays in them.
constexpr std::array<std::int32_t, 3> WonRoomLessons = {AttackLesson, 21, 26};
// The topic whose glyphs light together: its actions are one move.
constexpr std::int32_t PairTopic = 1;
// The floor's own numbering of the actions the guide gates (Floor::GetActionPressed).
constexpr std::int32_t FloorAttack = 2;
constexpr std::int32_t FloorDash = 3;
constexpr std::int32_t FloorSmash = 4;

// The guide's jump lesson, in room (1, 3) of the guided level, as a player does it on the two platforms
// the room has for it: down to the floor under the first platform, a jump and the air jump up onto it
// (the guide's step to 6), along it to under the second and a jump up onto that (to 7), along the
// second to its right end and down through it to the floor (to 8). Each leg is a place to stand at,
// taken while the guide is in the leg's state.
constexpr GuideStop JumpLessonRoom{1, 3, 5};
struct JumpLessonLeg {
    std::int32_t state = 0;
    Navigator::Node goal;
};
// Where the player stands on a row of tiles with its box's left column at the column.
constexpr Navigator::Node StandingAt(std::int32_t column, std::int32_t row) { return {column, row - 2}; }
constexpr contentgen::SampleRooms::Rung LowerPlatform = contentgen::SampleRooms::JumpLessonPlatforms[0];
constexpr contentgen::SampleRooms::Rung UpperPlatform = contentgen::SampleRooms::JumpLessonPlatforms[1];
// The room's floor: the top row of its bottom wall.
constexpr std::int32_t FloorRow = game::Room::TileRows - 2;
constexpr std::array<JumpLessonLeg, 6> JumpLessonLegs{{
    {5, StandingAt(LowerPlatform.first + 1, FloorRow)},
    {5, StandingAt(LowerPlatform.first + 1, LowerPlatform.row)},
    {6, StandingAt(UpperPlatform.first, LowerPlatform.row)},
    {6, StandingAt(UpperPlatform.first, UpperPlatform.row)},
    {7, StandingAt(UpperPlatform.last - 2, UpperPlatform.row)},
    {7, StandingAt(UpperPlatform.last - 2, FloorRow)},
}};
// Refreshes one leg may take (ten seconds).
constexpr std::int32_t JumpLessonLegRefreshes = 600;

// Walks the player through the guided level with the navigator, one display refresh at a time, the
// way a player follows the guide: the guide's lines are paged with the interact input, and each
// lesson its tip panel shows is acted out once the panel is up (the actions of its glyphs, in the
// order they light). It checks on the way that every room event moves the guide to its state, that
// the HUD shows only what the guide's state lets it, and which gated actions reach the floor.
class GuidedWalk {
public:
    GuidedWalk(Script& script, ScriptedPlayer& player, E2eDriver& driver)
        : script_(script), player_(player), driver_(driver), states_{Guide().GetState()} {}

    // Walks until the guide reaches the state; false when it has not after maxRefreshes.
    bool UntilState(std::int32_t state, std::int32_t maxRefreshes) {
        for (std::int32_t n = 0; n < maxRefreshes; ++n) {
            if (Guide().GetState() >= state) {
                return true;
            }
            Refresh();
            if (::testing::Test::HasFatalFailure()) {
                return false;
            }
        }
        return Guide().GetState() >= state;
    }

    // Acts out the lesson of the tip panel shown now (when not already done in this state).
    void ActOutShownLesson() {
        const game::GuidePresenter& guide = Guide();
        const std::int32_t topic = guide.GetTopic();
        const std::vector<std::int32_t>& actions = guide.TopicActions(topic);
        if (guide.GetPanelPhase() != game::GuidePresenter::Shown || actions.empty() ||
            !acted_.insert({guide.GetState(), topic}).second) {
            return;
        }
        HoldNavActions(player_, NavNone);
        player_.ReleaseAll();
        if (topic == PairTopic) {
            for (const std::int32_t id : actions) {
                player_.Hold(ActionOfBinding(id - game::UiManager::FirstActionId));
            }
            Frames(4);
            player_.ReleaseAll();
            Frames(4);
            return;
        }
        for (const std::int32_t id : actions) {
            const Action action = ActionOfBinding(id - game::UiManager::FirstActionId);
            player_.Hold(action);
            Frames(3);
            player_.Release(action);
            Frames(3);
        }
    }

    // Walks on until the guided level is left for the first stage of a run, through the exit the last
    // room opens once won; false when it has not after maxRefreshes.
    bool UntilFirstStage(std::int32_t maxRefreshes) {
        const game::PlayerProfile& profile = game::PlayerProfile::Instance();
        const game::Floor& floor = game::Floor::Instance();
        for (std::int32_t n = 0; n < maxRefreshes; ++n) {
            if (profile.GameMode != GuidedMode) {
                if (floor.IsReady()) {
                    return true;
                }
                HoldNavActions(player_, NavNone);
                script_.Frame();
                continue;
            }
            finishedBeforeLeaving_ = Guide().IsFinished();
            Refresh();
            if (::testing::Test::HasFatalFailure()) {
                return false;
            }
        }
        return profile.GameMode != GuidedMode && floor.IsReady();
    }

    // The guide had finished when the player left the guided level.
    bool FinishedBeforeLeaving() const noexcept { return finishedBeforeLeaving_; }

    // Presses an action outside any lesson and answers whether the floor took it (its own entry).
    bool PressReaches(Action action, std::int32_t floorEntry) {
        HoldNavActions(player_, NavNone);
        player_.ReleaseAll();
        bool reached = false;
        player_.Hold(action);
        for (std::int32_t n = 0; n < 6; ++n) {
            script_.Frame();
            reached = reached || game::Floor::Instance().GetActionPressed(floorEntry);
        }
        player_.Release(action);
        for (std::int32_t n = 0; n < 3; ++n) {
            script_.Frame();
            reached = reached || game::Floor::Instance().GetActionPressed(floorEntry);
        }
        return reached;
    }

    // Guide states in the order they were seen.
    const std::vector<std::int32_t>& States() const noexcept { return states_; }
    // The same, each with the room the floor was in when the guide reached it.
    const std::vector<GuideStop>& StatesInRooms() const noexcept { return statesInRooms_; }
    // The floor took the attack while the guide had not yet given its lesson.
    bool AttackBeforeItsLesson() const noexcept { return attackBeforeLesson_; }
    // The player slashed while the guide waited in its attack lesson.
    bool SlashedInAttackLesson() const noexcept { return slashedInAttackLesson_; }
    // The tip panel of a lesson closed while the guide stayed in that lesson: the room was won.
    bool LessonPanelClosed(std::int32_t lesson) const { return lessonPanelsClosed_.contains(lesson); }
    std::int32_t Refreshes() const noexcept { return refreshes_; }
    std::int32_t RoomsEntered() const noexcept { return navigator_.RoomsEntered(); }

private:
    static game::GuidePresenter& Guide() { return game::GuidePresenter::Instance(); }

    // Refreshes while watching the guide.
    void Frames(std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) {
            script_.Frame();
            Watch();
        }
    }

    void Watch() {
        ++refreshes_;
        const game::GuidePresenter& guide = Guide();
        const game::Floor& floor = game::Floor::Instance();
        const std::int32_t state = guide.GetState();
        if (states_.empty() || states_.back() != state) {
            EXPECT_TRUE(states_.empty() || states_.back() < state) << "the guide went back to state " << state;
            states_.push_back(state);
            statesInRooms_.push_back({floor.CurrentRoomX(), floor.CurrentRoomY(), state});
            hudChecked_ = false;
            std::fprintf(stderr, "guide state %d at walk refresh %d in room (%d, %d)\n", state, refreshes_,
                         floor.CurrentRoomX(), floor.CurrentRoomY());
        }
        attackBeforeLesson_ = attackBeforeLesson_ || (state < 12 && floor.GetActionPressed(FloorAttack));
        if (state == AttackLesson) {
            // Neither the dash nor the smash reaches the player yet, so a slash here is the attack.
            const game::Player* hero = floor.GetPlayer();
            slashedInAttackLesson_ = slashedInAttackLesson_ || (hero != nullptr && hero->slashPool.Count() > 0);
        }
        const std::int32_t phase = guide.GetPanelPhase();
        if (std::find(WonRoomLessons.begin(), WonRoomLessons.end(), state) != WonRoomLessons.end() &&
            panelState_ == state && panelPhase_ == game::GuidePresenter::Shown && phase != game::GuidePresenter::Shown) {
            lessonPanelsClosed_.insert(state);
        }
        panelState_ = state;
        panelPhase_ = phase;
        EXPECT_FALSE(state < 15 && floor.GetActionPressed(FloorDash)) << "the dash reached the floor in state " << state;
        EXPECT_FALSE(state <= 20 && floor.GetActionPressed(FloorSmash))
            << "the smash reached the floor in state " << state;
        if (floor.transitionPhase != 0) {
            return;
        }
        const std::pair<std::int32_t, std::int32_t> room{floor.CurrentRoomX(), floor.CurrentRoomY()};
        if (room != room_) {
            room_ = room;
            for (const GuideStop& stop : GuideStops) {
                if (stop.x == room.first && stop.y == room.second) {
                    EXPECT_GE(state, stop.state) << "entering room (" << stop.x << ", " << stop.y
                                                 << ") did not move the guide on";
                }
            }
        }
    }

    void Refresh() {
        game::Floor& floor = game::Floor::Instance();
        const game::GuidePresenter& guide = Guide();
        if (!game::DialogueBox::Instance().IsIdle()) {
            HoldNavActions(player_, NavNone);
            player_.Release(Interact);
            Frames(3);
            player_.Hold(Interact);
            Frames(3);
            player_.Release(Interact);
            return;
        }
        if (!hudChecked_ && floor.transitionPhase == 0) {
            hudChecked_ = true;
            HoldNavActions(player_, NavNone);
            ExpectHudAsTheGuideGates(script_, driver_, player_.Path(), "guide-" + std::to_string(guide.GetState()));
            Watch();
            return;
        }
        if (InJumpLesson()) {
            ActOutJumpLesson();
            return;
        }
        if (guide.GetPanelPhase() == game::GuidePresenter::Shown &&
            !acted_.contains({guide.GetState(), guide.GetTopic()}) && !guide.TopicActions(guide.GetTopic()).empty()) {
            ActOutShownLesson();
            return;
        }
        if (std::find(GuidePauses.begin(), GuidePauses.end(), guide.GetState()) != GuidePauses.end()) {
            // The guide is about to speak: the player waits for its line.
            HoldNavActions(player_, NavNone);
            Frames(1);
            return;
        }
        HoldNavActions(player_, navigator_.PlayOn(floor));
        Frames(1);
    }

    // In the jump lesson's room while the guide waits for its landings (states 5-7).
    bool InJumpLesson() const {
        const game::Floor& floor = game::Floor::Instance();
        const std::int32_t state = Guide().GetState();
        return !jumpLessonGivenUp_ && floor.transitionPhase == 0 && floor.CurrentRoomX() == JumpLessonRoom.x &&
               floor.CurrentRoomY() == JumpLessonRoom.y && state >= 5 && state <= 7;
    }

    // One refresh of the jump lesson: the navigator climbs to the place of the leg under way. The lesson's
    // tip panel is read before the legs of states 5 and 7 begin; a leg whose state the guide has left is
    // over. When the guide does not move on, or a leg takes too long, the lesson is given up (a failure)
    // and the walk goes on.
    void ActOutJumpLesson() {
        const game::GuidePresenter& guide = Guide();
        const game::Floor& floor = game::Floor::Instance();
        const std::int32_t state = guide.GetState();
        while (jumpLeg_ < JumpLessonLegs.size() && JumpLessonLegs[jumpLeg_].state < state) {
            ++jumpLeg_;
            jumpLegRefreshes_ = 0;
        }
        NavActions actions = NavNone;
        if (jumpLeg_ >= JumpLessonLegs.size() || JumpLessonLegs[jumpLeg_].state > state) {
            ADD_FAILURE() << "the jump lesson's landings left the guide in state " << state;
            jumpLessonGivenUp_ = true;
        } else if (++jumpLegRefreshes_ > JumpLessonLegRefreshes) {
            const game::Player* hero = floor.GetPlayer();
            ADD_FAILURE() << "jump lesson leg " << jumpLeg_ << " to node (" << JumpLessonLegs[jumpLeg_].goal.X << ", "
                          << JumpLessonLegs[jumpLeg_].goal.Y << ") not done in guide state " << state
                          << "; the player is at (" << (hero ? hero->GetPosition().X : -1.0f) << ", "
                          << (hero ? hero->GetPosition().Y : -1.0f) << ")";
            jumpLessonGivenUp_ = true;
        } else if (state == 6 || guide.GetPanelPhase() == game::GuidePresenter::Shown) {
            const Navigator::Node goal = JumpLessonLegs[jumpLeg_].goal;
            actions = navigator_.ClimbTo(floor, goal);
            if (floor.GetPlayer() != nullptr && Navigator::StandsAt(*floor.GetPlayer(), goal)) {
                ++jumpLeg_;
                jumpLegRefreshes_ = 0;
            }
        }
        HoldNavActions(player_, actions);
        Frames(1);
    }

    Script& script_;
    ScriptedPlayer& player_;
    E2eDriver& driver_;
    Navigator navigator_;
    std::vector<std::int32_t> states_;
    std::vector<GuideStop> statesInRooms_;
    std::size_t jumpLeg_ = 0;
    std::int32_t jumpLegRefreshes_ = 0;
    bool jumpLessonGivenUp_ = false;
    std::set<std::pair<std::int32_t, std::int32_t>> acted_;
    std::pair<std::int32_t, std::int32_t> room_{-1, -1};
    bool hudChecked_ = true;
    bool attackBeforeLesson_ = false;
    bool slashedInAttackLesson_ = false;
    bool finishedBeforeLeaving_ = false;
    // The lessons whose panel closed while the guide stayed in them, and the guide as the last refresh left it.
    std::set<std::int32_t> lessonPanelsClosed_;
    std::int32_t panelState_ = -1;
    std::int32_t panelPhase_ = -1;
    std::int32_t refreshes_ = 0;
};

class FreshStorageScenario : public ::testing::TestWithParam<InputPath> {};

// Fresh storage: launch, the loading indicator, the title card and its first press, "play", the intro
// story hurried along, and the guided level from the guide's opening through its lessons to its end and
// out into the first stage of a run.
TEST_P(FreshStorageScenario, Plays) {
    const std::filesystem::path storage = E2eDriver::StorageFolder();
    ASSERT_FALSE(storage.empty());
    ASSERT_FALSE(std::filesystem::exists(storage)) << "the storage folder is not fresh: " << storage;
    const std::filesystem::path settingsFile = storage / "settings.txt";

    // Three fixed steps per refresh: each frame is drawn on the CPU, and the guide's opening is long.
    E2eDriver driver(E2eDriver::Options{.stepsPerRefresh = 3});
    std::uint64_t settingsWritten = 0;
    const E2eDriver::Result result = driver.RunHeadless([&](Script& script) {
        std::unique_ptr<ScriptedPlayer> player = MakePlayer(GetParam(), script);
        ASSERT_NE(player, nullptr) << "no player for " << GetParam();
        game::GameRoot& root = *game::AppEntry::Game();
        game::ScreenTransition& transition = game::ScreenTransition::Instance();
        game::MenuScreen& title = game::MenuScreen::Instance();

        // The start-up load: the loading indicator turns while the data load.
        std::set<float> angles;
        ASSERT_TRUE(script.Until(
            [&] {
                if (root.Phase() == 2 && root.LoadingData()) {
                    angles.insert(game::OverlayScreen::Instance().Angle());
                }
                return root.Phase() == 4 && transition.IsClear();
            },
            15000))
            << "the title never came up";
        EXPECT_GE(angles.size(), 3u) << "the loading indicator did not turn during the start-up load";

        // The title card waits for the first press; nothing is read or written before it.
        script.Step(60);
        EXPECT_EQ(title.State, game::MenuScreen::StateTitleCard);
        EXPECT_EQ(game::InputBindings::Instance().GetActiveDevice(), nullptr);
        EXPECT_FALSE(std::filesystem::exists(settingsFile));

        // The first press makes the player's device the active one, loads profile, bindings and
        // settings, and writes the missing settings file.
        player->Press(Action::Confirm);
        ASSERT_TRUE(script.Until(
            [&] { return title.State == game::MenuScreen::StateMainList && transition.IsClear(); }, 900))
            << "the title card was never passed";
        EXPECT_NE(game::InputBindings::Instance().GetActiveDevice(), nullptr);
        settingsWritten = FileIdentity(settingsFile);
        EXPECT_NE(settingsWritten, 0u) << "the settings file was not created";

        // "Play" on a fresh profile leads to the intro story, hurried along with confirm.
        const std::optional<fw::IntRect> playArea = title.EntryHitArea(game::MenuScreen::CursorPlay);
        ASSERT_TRUE(playArea.has_value()) << "play has no place on the main list";
        const MenuEntry play{game::MenuScreen::CursorPlay, *playArea, [&] { return title.Cursor; }, 3, false};
        ASSERT_TRUE(player->ActivateEntry(play)) << "the highlight never reached play";
        ASSERT_TRUE(script.Until([&] { return title.State == game::MenuScreen::StateStory; }, 900))
            << "play did not lead to the intro story";
        std::int32_t tick = 0;
        ASSERT_TRUE(script.Until(
            [&] {
                if (++tick % 12 < 6) {
                    player->Hold(Action::Confirm);
                } else {
                    player->Release(Action::Confirm);
                }
                return root.Phase() == 5;
            },
            6000))
            << "the story never led into play";
        player->ReleaseAll();
        EXPECT_TRUE(game::MenuSubPanel::Instance().IsFinished());

        // The guided level starts in its first room, the guide's opening over its dark cover.
        game::Floor& floor = game::Floor::Instance();
        ASSERT_TRUE(script.Until([&] { return floor.IsReady(); }, 20000)) << "the guided level never got ready";
        EXPECT_EQ(game::PlayerProfile::Instance().GameMode, GuidedMode);
        game::GuidePresenter& guide = game::GuidePresenter::Instance();
        EXPECT_LE(guide.GetState(), 1) << "the guide skipped its opening";
        EXPECT_EQ(floor.CurrentRoomX(), 0);
        EXPECT_EQ(floor.CurrentRoomY(), 3);

        // While the opening plays the player stands still, whatever is held.
        ASSERT_NE(floor.GetPlayer(), nullptr);
        ASSERT_TRUE(script.Until([&] { return guide.GetState() >= 1 && floor.GetPlayer()->IsOnGround(); }, 600));
        const float openingX = floor.GetPlayer()->GetPosition().X;
        float lastOpeningX = openingX;
        player->HoldOnly({Action::Right});
        ASSERT_TRUE(script.Until(
            [&] {
                if (guide.IsIntroPlayed()) {
                    return true;
                }
                lastOpeningX = floor.GetPlayer()->GetPosition().X;
                return false;
            },
            1200))
            << "the opening never played";
        player->ReleaseAll();
        EXPECT_EQ(lastOpeningX, openingX) << "the player moved during the opening";

        // The guide's first line follows the opening; the interact input reads it to its end, and the guide
        // then waits for the player to walk on. Until its attack lesson the floor takes no attack, which
        // is the interact input too: held now, it reaches the player not at all.
        game::DialogueBox& box = game::DialogueBox::Instance();
        ASSERT_TRUE(script.Until([&] { return guide.GetState() >= 3 && !box.IsIdle(); }, 600))
            << "the guide's first line never showed (state " << guide.GetState() << ")";
        EXPECT_EQ(box.GetLineId(), 23);
        std::int32_t readTick = 0;
        ASSERT_TRUE(script.Until(
            [&] {
                if (++readTick % 10 < 5) {
                    player->Hold(Interact);
                } else {
                    player->Release(Interact);
                }
                return box.IsIdle() && guide.GetState() >= 4;
            },
            1200))
            << "the guide's first line was never read to its end (state " << guide.GetState() << ")";
        player->HoldOnly({Interact});
        bool attackReachedFloor = false;
        script.Until(
            [&] {
                attackReachedFloor = attackReachedFloor || floor.GetActionPressed(2);
                return false;
            },
            20);
        player->ReleaseAll();
        EXPECT_LT(guide.GetState(), FirstLessonsPassed);
        EXPECT_FALSE(attackReachedFloor) << "the attack reached the floor before the guide's attack lesson";
        EXPECT_TRUE(box.IsIdle()) << "the held interact input opened another line";
        // The HUD stays gated as the guide says: weapon display, gauge, counters and map wait for later lessons.
        EXPECT_FALSE(guide.IsPast22());
        EXPECT_FALSE(guide.IsPast27());
        EXPECT_FALSE(guide.IsFinished());

        ExpectHudAsTheGuideGates(script, driver, GetParam(), "guide-4");

        // On through the guided level as the guide leads: room by room, each lesson acted out as its tip
        // panel shows it, until the guide has given its attack lesson.
        // The navigator times its jumps and climbs to the game's own steps: one per refresh from here.
        driver.SetStepsPerRefresh(1);
        GuidedWalk walk(script, *player, driver);
        ASSERT_TRUE(walk.UntilState(FirstLessonsPassed, 2400))
            << "the guide stopped in state " << guide.GetState() << " in room (" << floor.CurrentRoomX() << ", "
            << floor.CurrentRoomY() << ") after " << walk.Refreshes() << " refreshes";
        for (const std::int32_t state : {5, 9, 10, 11, 12}) {
            EXPECT_TRUE(std::find(walk.States().begin(), walk.States().end(), state) != walk.States().end())
                << "the guide never was in state " << state;
        }
        // The jump lesson was done landing by landing in its room, before the walk went on to (2, 3).
        std::vector<std::int32_t> jumpLessonSteps;
        for (const GuideStop& seen : walk.StatesInRooms()) {
            if (seen.state >= 6 && seen.state <= 8) {
                jumpLessonSteps.push_back(seen.state);
                EXPECT_TRUE(seen.x == JumpLessonRoom.x && seen.y == JumpLessonRoom.y)
                    << "the guide reached state " << seen.state << " in room (" << seen.x << ", " << seen.y << ")";
            }
        }
        EXPECT_EQ(jumpLessonSteps, (std::vector<std::int32_t>{6, 7, 8})) << "the jump lesson's steps";
        EXPECT_FALSE(walk.AttackBeforeItsLesson()) << "the attack reached the floor before the guide's attack lesson";
        EXPECT_EQ(floor.CurrentRoomX(), 2);
        EXPECT_EQ(floor.CurrentRoomY(), 2);
        EXPECT_TRUE(guide.IsPast11());
        EXPECT_FALSE(guide.IsPast14());
        EXPECT_FALSE(guide.IsPast20());
        EXPECT_FALSE(guide.IsPast22());
        EXPECT_FALSE(guide.IsPast27());
        EXPECT_TRUE(guide.IsAwaitingAction());

        // The attack lesson: its tip panel shows the attack, which now reaches the floor; the dash, whose
        // lesson comes later, still does not.
        ASSERT_TRUE(script.Until([&] { return guide.GetPanelPhase() == game::GuidePresenter::Shown; }, 60))
            << "the attack lesson's tip panel never showed";
        ASSERT_EQ(guide.TopicActions(guide.GetTopic()).size(), 1u);
        const Action lesson = ActionOfBinding(guide.TopicActions(guide.GetTopic()).front() - game::UiManager::FirstActionId);
        EXPECT_EQ(lesson, Action::Attack);
        const bool attackReached = walk.PressReaches(lesson, FloorAttack);
        if (GetParam() == InputPath::Pad) {
            EXPECT_TRUE(attackReached) << "the attack lesson's attack did not reach the floor";
        } else {
            // In pointer play the attack button only interacts (there is nothing to interact with here):
            // the player strikes by itself whatever comes within reach.
            EXPECT_FALSE(attackReached) << "the attack button reached the floor with nothing to interact with";
        }
        EXPECT_FALSE(walk.PressReaches(Action::Dash, FloorDash)) << "the dash reached the floor before its lesson";
        ExpectHudAsTheGuideGates(script, driver, GetParam(), "guide-12-attack");
        EXPECT_GE(guide.GetState(), FirstLessonsPassed);

        // The lesson's sparring partner keeps the doors shut until the player has beaten it; the guide
        // waits in its lesson until the player walks on into the next room.
        ASSERT_TRUE(walk.UntilState(AttackLessonLeft, 2400))
            << "the guide stopped in state " << guide.GetState() << " in room (" << floor.CurrentRoomX() << ", "
            << floor.CurrentRoomY() << ")";
        EXPECT_TRUE(walk.SlashedInAttackLesson()) << "the player never struck in the attack lesson";
        EXPECT_TRUE(walk.LessonPanelClosed(AttackLesson))
            << "winning the attack lesson's room did not close its tip panel";
        EXPECT_EQ(floor.CurrentRoomX(), 3);
        EXPECT_EQ(floor.CurrentRoomY(), 2);
        EXPECT_FALSE(guide.IsPast14());

        // On to the end: the guide speaks its later lines as the rooms are entered, the last room's fight
        // is won, the guide finishes, and the exit it opens leads into the first stage of a run.
        ASSERT_TRUE(walk.UntilFirstStage(4800))
            << "still in the guided level, guide state " << guide.GetState() << " in room (" << floor.CurrentRoomX()
            << ", " << floor.CurrentRoomY() << ")";
        // Each later lesson was done in its own room: the guide passed through every state of it there,
        // and the lessons that wait for their room to be won saw it won while their tip panel showed.
        for (const LessonRoom& room : LaterLessonRooms) {
            for (std::int32_t state = room.firstState; state <= room.lastState; ++state) {
                const auto seen = std::find_if(walk.StatesInRooms().begin(), walk.StatesInRooms().end(),
                                               [state](const GuideStop& stop) { return stop.state == state; });
                if (seen == walk.StatesInRooms().end()) {
                    ADD_FAILURE() << "the guide never was in state " << state;
                    continue;
                }
                EXPECT_TRUE(seen->x == room.x && seen->y == room.y)
                    << "the guide reached state " << state << " in room (" << seen->x << ", " << seen->y
                    << "), not in its lesson's room (" << room.x << ", " << room.y << ")";
            }
        }
        for (const std::int32_t won : WonRoomLessons) {
            EXPECT_TRUE(walk.LessonPanelClosed(won))
                << "winning the room of lesson " << won << " did not close its tip panel";
        }
        EXPECT_TRUE(walk.FinishedBeforeLeaving()) << "the guided level was left before its guide finished";
        EXPECT_EQ(game::PlayerProfile::Instance().GameMode, FirstStageMode);
        std::fprintf(stderr, "guided walk: %d refreshes, %d rooms entered\n", walk.Refreshes(), walk.RoomsEntered());

        // The settings were written once, at the first press.
        EXPECT_EQ(FileIdentity(settingsFile), settingsWritten) << "the settings file was written again";
    });
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_TRUE(result.scriptCompleted);
    EXPECT_EQ(result.glErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, FreshStorageScenario,
                         ::testing::Values(InputPath::Keyboard, InputPath::Pad, InputPath::Touch),
                         [](const ::testing::TestParamInfo<InputPath>& param) { return PathName(param.param); });

}  // namespace
}  // namespace e2e
