/*
 * Checks how the floor opens, feeds and closes its panels and speaker lines from player input. The
 * tests set raw inputs on the floor, run one update and look at the floor's flags, the interface
 * manager's panel state, the profile and the recorded sound numbers. Two kinds of memory decide
 * whether a press counts: the was-down flags hold the previous update's input, and the latches
 * keep a press that was already used from acting again. Floor, profile, interface manager and
 * dialogue box are shared instances, so the tests must put them into a known state and clean up
 * after themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/TinyMt32Generator.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "tools/harness/FakeInputDevice.h"
#include "tests/support/game/PlainEffectTable.h"

namespace game {
namespace {

using Sounds = std::vector<std::int32_t>;
// The one is 64 bits wide before the shift, so flags above bit 31 work; n must be from 0 to 63. A
// zero in the option list is an empty slot, which no flag can equal.
constexpr std::uint64_t Flag(std::int32_t n) { return std::uint64_t{1} << n; }

// The interface manager's panel sounds heard into a list while it lives.
class PanelSoundRecorder {
public:
    // The player keeps a reference to the list, so the list has to be declared before the recorder
    // and outlive it.
    explicit PanelSoundRecorder(Sounds& heard) {
        UiManager::SetPanelSoundPlayer([&heard](std::int32_t sound) { heard.push_back(sound); });
    }
    ~PanelSoundRecorder() { UiManager::SetPanelSoundPlayer(nullptr); }
    // A copy's destructor would remove the sound player while the first recorder is still in use.
    PanelSoundRecorder(const PanelSoundRecorder&) = delete;
    PanelSoundRecorder& operator=(const PanelSoundRecorder&) = delete;
};

// A floor on level 2 whose one room is a device room (kind 6), a player standing in it, a pad as the
// active device, the panels' stand-ins and the dialogue box cleared, a seeded random source and the
// floor's sounds recorded instead of played.
class FloorPanelsTest : public ::testing::Test {
protected:
    // The profile is reset first and then given the level and health the tests count from. The
    // floor is cleared before the room is placed, because clearing drops its rooms, and the player
    // is handed over only once it exists.
    void SetUp() override {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.ClearRunFlags();
        profile.GameMode = 2;
        profile.Health = 3;
        profile.MaxHealth = 6;
        RandomSource::Instance().Generator() = TinyMt32Generator(11);
        testsupport::LoadPlainEffects(EffectTypes);
        UsePad();
        DialogueBox::ResetForTests();
        PickupPool::Instance().Ring().CollectAll();
        ResetFloor();
        PlaceRoom(6);
        player = std::make_unique<Player>(168.0f, 104.0f);
        floor.SetPlayer(player.get());
        // The callback captures this fixture, so it must be removed in TearDown before the fixture
        // is destroyed.
        Floor::SetMenuSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
    }
    void TearDown() override {
        Floor::SetMenuSoundPlayer(nullptr);
        // The floor holds a plain pointer to the player and must let go of it before the player is
        // deleted.
        floor.SetPlayer(nullptr);
        player.reset();
        ResetFloor();
        PickupPool::Instance().Ring().CollectAll();
        InputBindings::Instance().SetActiveDevice(nullptr);
        testsupport::LoadPlainEffects(0);
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().ClearRunFlags();
    }

    // Clears what one test could leave to the next in the shared floor: rooms, open panels,
    // offered options, latches and the remembered inputs. A latch left set would swallow the next
    // test's first press.
    void ResetFloor() {
        floor.rooms.reset();
        floor.mapCells.reset();
        floor.ClearInputVectors();
        floor.choicePanelOpen = floor.actionPanelOpen = false;
        floor.upgradePanelOpen = floor.infoPanelOpen = floor.entryListOpen = floor.mapOpen = false;
        floor.choiceOptions = {};
        floor.choiceIndex = 0;
        floor.confirmLatched = floor.backLatched = floor.altLatched = false;
        floor.interactConsumed = false;
        floor.roomDone = false;
        floor.runEnded = false;
        floor.floorState = 0;
        ForgetPreviousInputs();
    }
    // The panels' memories of the previous update: nothing was held.
    void ForgetPreviousInputs() {
        // With these flags false, a button that is down in the next update counts as freshly
        // pressed. Tests also call this between rounds to avoid an extra update with the button
        // up.
        floor.choiceLeftWasDown = floor.choiceRightWasDown = floor.choiceConfirmWasDown = floor.choiceAltWasDown = false;
        floor.actionConfirmWasDown = floor.actionBackWasDown = false;
        floor.interactWasDown = false;
        floor.panelBackWasDown = false;
    }
    void PlaceRoom(std::int32_t kind) {
        // Replaces the grid with a 1x1 one, so calling this in the middle of a test discards the
        // earlier room and its state.
        floor.rooms.emplace(1, 1);
        auto room = std::make_unique<Room>(0, 0, 0);
        room->kind = static_cast<std::uint8_t>(kind);
        floor.rooms->At(0, 0) = std::move(room);
        floor.currentRoomX = floor.currentRoomY = 0;
    }
    Room& CurrentRoom() { return *floor.CurrentRoom(); }

    static void UsePad() {
        InputBindings::Instance().SetActiveDevice(
            std::make_unique<testsupport::FakeInputDevice>(false, InputDeviceInterface::KindPad));
    }
    static void UsePointer() { InputBindings::Instance().SetActiveDevice(nullptr); }

    // One update of the choice panel with the stick at x and the buttons as given.
    void ChoiceStep(float x, bool confirm = false, bool alt = false) {
        // The inputs are set on each call because the panel zeroes the stick vector when it
        // handles it. Two calls with the same value therefore act as a hold, and a call with zero
        // between them acts as a release.
        floor.SetInputVector1(fw::Vec2f(x, 0.0f));
        floor.SetConfirmInput(confirm);
        floor.SetAltInput(alt);
        floor.UpdateChoicePanelInput();
    }
    // One update of the interactions with interact pressed (fresh unless held in the last update).
    void Interact(bool baseLevel = false) {
        floor.SetActionPressed(2, true);
        if (baseLevel) {
            floor.UpdateBaseLevelPanels(1.0f / 60.0f);
        } else {
            floor.UpdateInteractions();
        }
        // Records the press as held, so a second call without a release is not a new press. Tests
        // that want a fresh press clear this flag and interactConsumed, or call ReleaseInteract.
        floor.interactWasDown = true;
    }
    void ReleaseInteract() {
        floor.SetActionPressed(2, false);
        // The update with the button up is what clears interactConsumed; resetting the flag below
        // alone would not do that.
        floor.UpdateInteractions();
        floor.interactWasDown = false;
    }

    Sounds TakeSounds() {
        // Swapping empties the list, so each check sees only the sounds made since the previous
        // one.
        Sounds taken;
        taken.swap(sounds);
        return taken;
    }

    static constexpr std::int32_t EffectTypes = 200;
    Floor& floor = Floor::Instance();
    std::unique_ptr<Player> player;
    Sounds sounds;
};

TEST_F(FloorPanelsTest, TheChoiceCountsTheOptionsBeforeTheFirstEmptySlotAndMovesWithinThem) {
    std::set<std::int32_t> preselected;
    for (std::int32_t seed = 0; seed < 12; ++seed) {
        RandomSource::Instance().Generator() = TinyMt32Generator(seed);
        // The empty third slot ends the count at two, so the option in the fourth slot can be
        // neither preselected nor reached. Twelve seeds are tried so that both valid positions
        // come up.
        floor.choiceOptions = {Flag(3), Flag(4), 0, Flag(5)};
        UiManager::Instance().Choice.ChoiceTimer = 0.3f;
        floor.OpenChoicePanel(false);
        preselected.insert(floor.choiceIndex);
        EXPECT_EQ(UiManager::Instance().Choice.ChoiceTimer, 0.0f) << "the panel opens afresh";
    }
    EXPECT_EQ(preselected, (std::set<std::int32_t>{0, 1}));
    EXPECT_TRUE(floor.choicePanelOpen);
    EXPECT_FALSE(UiManager::Instance().Choice.ChoiceInstant);
    // Twelve entries of sound 110, one for each opening in the loop.
    EXPECT_EQ(TakeSounds(), Sounds(12, 110));

    // The cursor goes 0 to 1, stays while the stick is held, and stops at 1 on the second push. It
    // then returns to 0 and stops there, so five pushes to a side make two moves and two sounds.
    floor.choiceIndex = 0;
    ChoiceStep(1.0f);
    ChoiceStep(1.0f);  // still held: no second move
    ChoiceStep(0.0f);
    ChoiceStep(1.0f);  // past the last option that counts
    EXPECT_EQ(floor.choiceIndex, 1);
    ChoiceStep(-1.0f);
    ChoiceStep(0.0f);
    ChoiceStep(-1.0f);
    EXPECT_EQ(floor.choiceIndex, 0);
    EXPECT_EQ(UiManager::Instance().Choice.ChoicePressFrame, 0) << "each move restarts the press";
    EXPECT_EQ(TakeSounds(), (Sounds{112, 112}));
    EXPECT_EQ(floor.GetInputVector1(), fw::Vec2f::Zero) << "the panel keeps the input from the player";

    PlayerProfile::Instance().GameMode = 4;
    ChoiceStep(0.0f);
    ChoiceStep(1.0f);
    EXPECT_EQ(floor.choiceIndex, 0) << "the guided level keeps its cursor";
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(FloorPanelsTest, ARerollCostsTwoHealthAndNeedsThreeToBeTaken) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // The tests set the option's bit in both the unlocked and the enabled set before they ask for
    // a re-roll.
    profile.UnlockedOptions |= 1u << 25;
    profile.EnabledOptions |= 1u << 25;
    floor.choiceOptions = {Flag(3), Flag(4), Flag(5), 0};
    floor.OpenChoicePanel(false);
    TakeSounds();
    ChoicePanelGroup& panel = UiManager::Instance().Choice;
    // A timer other than zero shows whether the panel was dealt again: a re-roll sets it back to
    // 0, while a refused one leaves it at 0.5.
    panel.ChoiceTimer = 0.5f;

    // Health is 3 here, the least that allows a re-roll, and the cost of two leaves 1.
    ChoiceStep(0.0f, false, true);
    EXPECT_EQ(profile.Health, 1);
    EXPECT_EQ(panel.ChoiceTimer, 0.0f) << "the new offer is dealt";
    EXPECT_TRUE(panel.ChoiceInstant);
    EXPECT_TRUE(floor.altLatched);
    EXPECT_NE(floor.choiceOptions[0], 0u);
    EXPECT_EQ(TakeSounds(), Sounds{173}) << "the panel is dealt again without its opening sound";

    profile.Health = 2;
    // The accepted request left the latch set and the button remembered as down. Clearing the
    // latch and running one update with the button up makes the next request fresh, so that the
    // refusal comes from the health of 2 alone.
    floor.altLatched = false;
    panel.ChoiceTimer = 0.5f;
    ChoiceStep(0.0f, false, false);
    ChoiceStep(0.0f, false, true);
    EXPECT_EQ(profile.Health, 2);
    EXPECT_EQ(panel.ChoiceTimer, 0.5f);
    EXPECT_EQ(TakeSounds(), Sounds{151});

    // Health is now more than enough, so only the level can stop the re-roll.
    profile.Health = 5;
    profile.GameMode = 4;
    ChoiceStep(0.0f, false, false);
    ChoiceStep(0.0f, false, true);
    EXPECT_EQ(profile.Health, 5) << "no re-roll on the guided level";
    EXPECT_TRUE(floor.choicePanelOpen) << "and the request is not taken for a choice";
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(FloorPanelsTest, TakingTheChoiceGrantsTheFlagOrGivesTheGuidedLevelsRewardOnce) {
    floor.choiceOptions = {Flag(3), Flag(12), 0, 0};
    floor.OpenChoicePanel(false);
    // Opening preselects at random, so the cursor is placed by hand on the option that holds flag
    // 12.
    floor.choiceIndex = 1;
    TakeSounds();
    ChoiceStep(0.0f, true);
    EXPECT_FALSE(floor.choicePanelOpen);
    EXPECT_TRUE(floor.confirmLatched);
    EXPECT_TRUE(PlayerProfile::Instance().HasRunFlag12());
    EXPECT_FALSE(PlayerProfile::Instance().HasRunFlag3());
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], 113);

    PlayerProfile::Instance().GameMode = 4;
    GuidePresenter::ResetForTests(27);
    // The second round takes the choice again on the same level to show that the reward is not
    // given twice.
    for (std::int32_t round = 0; round < 2; ++round) {
        floor.OpenChoicePanel(true);
        floor.confirmLatched = false;
        // The confirm from the round before is still remembered as down, and without this the
        // second round's confirm would count as held.
        ForgetPreviousInputs();
        ChoiceStep(0.0f, true);
        EXPECT_FALSE(floor.choicePanelOpen);
    }
    EXPECT_EQ(GuidePresenter::Instance().GetState(), 28) << "the choice moves the guide on";
    EXPECT_TRUE(PlayerProfile::Instance().LevelFourRewardTaken());
    const PickupRing& ring = PickupPool::Instance().Ring();
    // One reward is a single pickup of kind 4 followed by 8 to 11 of kind 0. Two rewards would
    // make at least 18, so the upper limit of 12 also proves that it was given once.
    ASSERT_GE(ring.Count(), 9);
    ASSERT_LE(ring.Count(), 12);
    EXPECT_EQ(ring.At(0).Kind(), 4);
    for (std::int32_t i = 1; i < ring.Count(); ++i) {
        EXPECT_EQ(ring.At(i).Kind(), 0);
    }
}

TEST_F(FloorPanelsTest, AHeldConfirmDoesNothingInThePanelItOpened) {
    UiManager& ui = UiManager::Instance();
    const MessagePanelGroup& panel = ui.Message;
    Sounds heard;
    const PanelSoundRecorder recorder(heard);
    floor.SetConfirmInput(true);
    floor.OpenActionPanel(false);
    EXPECT_TRUE(floor.actionPanelOpen);
    EXPECT_EQ(panel.MessageId, 1);

    // The panel is not fed until it is fully open.
    floor.confirmLatched = false;
    floor.SetConfirmInput(false);
    floor.UpdateActionPanelInput();
    floor.SetConfirmInput(true);
    floor.UpdateActionPanelInput();
    EXPECT_EQ(panel.MessageOutTimer, 0.0f) << "no answer before the panel is open";

    // Half a second completes the opening. From here on the latch, not the panel's state, has to
    // block the held confirm.
    ui.UpdateMessagePanel(0.5f);
    floor.confirmLatched = true;
    floor.UpdateActionPanelInput();
    EXPECT_EQ(panel.MessageOutTimer, 0.0f) << "the confirm that opened the panel is still held";

    // Back answers the question; its follow-up closes on confirm.
    floor.SetConfirmInput(false);
    floor.SetBackInput(true);
    floor.UpdateActionPanelInput();
    EXPECT_EQ(panel.MessageNextId, 3);
    EXPECT_TRUE(floor.actionPanelOpen) << "the question stays for its follow-up";
    EXPECT_TRUE(floor.backLatched);
    // Two half-second updates are run for the change of message, after which the follow-up is in
    // place and ready for an answer.
    ui.UpdateMessagePanel(0.5f);
    ui.UpdateMessagePanel(0.5f);
    ASSERT_TRUE(ui.IsMessagePanelReady());
    EXPECT_EQ(panel.MessageId, 3);
    floor.confirmLatched = false;
    floor.SetBackInput(false);
    floor.SetConfirmInput(true);
    floor.UpdateActionPanelInput();
    EXPECT_FALSE(floor.actionPanelOpen);
    EXPECT_TRUE(ui.IsMessagePanelClosing()) << "the floor keeps drawing the closing fade";
    // The list ends with the refusal, so closing the follow-up adds no panel sound.
    EXPECT_EQ(heard, (Sounds{160, 159})) << "the question opens with its sound; back refuses it";
}

TEST_F(FloorPanelsTest, AcceptingInAChestRoomWakesTheChestWhateverThePanelAnswers) {
    UiManager& ui = UiManager::Instance();
    Sounds heard;
    const PanelSoundRecorder recorder(heard);
    // Confirm has a second effect in a room of kind 8: the floor wakes the chest and marks the
    // prompt as accepted in the profile, although the panel itself stays open.
    PlaceRoom(8);
    floor.OpenActionPanel(false);
    ui.UpdateMessagePanel(0.5f);
    floor.confirmLatched = false;
    floor.SetConfirmInput(true);
    floor.UpdateActionPanelInput();
    EXPECT_TRUE(floor.actionPanelOpen) << "the panel did not ask to close";
    EXPECT_EQ(CurrentRoom().chestState, 1);
    EXPECT_TRUE(PlayerProfile::Instance().ChestPromptAccepted());

    // A pointer press answers through the prompt it is over.
    PlaceRoom(2);
    UsePointer();
    ForgetPreviousInputs();
    ui.OpenMessagePanel(1);
    ui.UpdateMessagePanel(0.5f);
    floor.confirmLatched = false;
    // The hover flag is set by hand, as no drawing takes place here. With the second prompt
    // hovered, a click leads message 1 to message 3, the same follow-up that back gives.
    ui.Message.MessageSecondHovered = true;
    floor.SetConfirmInput(false);
    floor.SetPointerClick(true);
    floor.UpdateActionPanelInput();
    EXPECT_EQ(ui.Message.MessageNextId, 3) << "the second answer";
}

TEST_F(FloorPanelsTest, ThePanelsCannotOpenTwiceOrAfterTheRun) {
    MessagePanelGroup& panel = UiManager::Instance().Message;
    floor.OpenActionPanel(true);
    EXPECT_EQ(panel.MessageId, 4);
    // The marker would be overwritten if the second call reached the interface manager. It has to
    // return early because the panel is already open.
    panel.MessageId = -1;
    floor.OpenActionPanel(false);
    EXPECT_EQ(panel.MessageId, -1);
    floor.actionPanelOpen = false;
    // No health means the run is over, so the panel must stay shut even though nothing else is
    // open.
    PlayerProfile::Instance().Health = 0;
    floor.OpenActionPanel(false);
    EXPECT_FALSE(floor.actionPanelOpen);
}

// The base level's spots open their panels; back or the panel's answer close them.
TEST_F(FloorPanelsTest, TheBaseLevelSpotsOpenTheirPanelsAndLeavingTheBoardEndsTheVisit) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GameMode = 1;
    // The zone flags on the player say which spot it stands at; each part of this test clears the
    // previous one so that a single spot can answer.
    player->zoneUpgrade = true;
    Interact(true);
    EXPECT_TRUE(floor.upgradePanelOpen);
    EXPECT_FLOAT_EQ(UiManager::Instance().Upgrades.UpgradeOpenTimer, 0.5f) << "the tree opens with its pause";
    EXPECT_TRUE(floor.confirmLatched);
    // Closing by back also latches back, so that the same press cannot close or cancel something
    // else in later updates.
    floor.SetBackInput(true);
    floor.UpdateBaseLevelPanels(0.5f);
    EXPECT_FALSE(floor.upgradePanelOpen);
    EXPECT_TRUE(floor.backLatched);
    EXPECT_EQ(TakeSounds(), (Sounds{95, 96}));

    player->zoneUpgrade = false;
    player->zoneEntryList = true;
    floor.SetBackInput(false);
    // The earlier press is still marked as consumed and held, and either mark would keep this
    // interact from counting as new.
    floor.interactConsumed = false;
    floor.interactWasDown = false;
    Interact(true);
    EXPECT_TRUE(floor.entryListOpen);
    EXPECT_TRUE(profile.EntryListOpened());
    CodexGroup& codex = UiManager::Instance().Codex;
    EXPECT_EQ(codex.CodexLevel, 0);
    EXPECT_EQ(codex.CodexCursor, 0);
    // The wheel turned down is held at opening; let go and turned again it moves the menu's cursor.
    floor.SetScrollValue(-120);
    floor.UpdateBaseLevelPanels(0.25f);
    EXPECT_EQ(codex.CodexCursor, 0);
    floor.SetScrollValue(0);
    floor.UpdateBaseLevelPanels(0.25f);
    floor.SetScrollValue(-120);
    floor.UpdateBaseLevelPanels(0.25f);
    EXPECT_EQ(codex.CodexCursor, 1);
    // Back on the menu closes the codex.
    floor.SetScrollValue(0);
    // Back was latched when the upgrade tree closed, so the latch and the panel's memory are
    // cleared to make this press fresh.
    floor.backLatched = false;
    floor.panelBackWasDown = false;
    floor.SetBackInput(true);
    floor.UpdateBaseLevelPanels(0.25f);
    EXPECT_FALSE(floor.entryListOpen);
    EXPECT_EQ(TakeSounds(), (Sounds{84, 80}));

    // The board closes on back, or when its own step answers a pointer press on its close prompt
    // (the draw left the prompt hovered).
    PanelMemory& memory = UiManager::Instance().Shared.Panels;
    // The memory belongs to the shared interface manager, so it is saved here and put back after
    // the loop.
    const PanelMemory savedMemory = memory;
    for (const bool byBack : {true, false}) {
        floor.backLatched = false;
        floor.panelBackWasDown = false;
        memory = PanelMemory();
        ScreenTransition::Instance().Start(false);
        floor.ShowHudPrompt();
        EXPECT_TRUE(floor.infoPanelOpen);
        floor.SetBackInput(byBack);
        if (!byBack) {
            memory.PanelCloseHovered = true;
            // Opening the board latches confirm, so the latch has to be cleared before the pointer
            // press can answer the close prompt.
            floor.confirmLatched = false;
            floor.SetConfirmInput(true);
            floor.SetPointerHeld(true);
        }
        floor.UpdateBaseLevelPanels(0.25f);
        EXPECT_FALSE(floor.infoPanelOpen) << byBack;
        // Both ways of closing must make the same sounds in the same order: 101 for the opening,
        // then 102 and 57.
        EXPECT_EQ(TakeSounds(), (Sounds{101, 102, 57})) << byBack;
        EXPECT_EQ(ScreenTransition::Instance().FrameB(), 0) << byBack << ": the circle closes on the player";
        EXPECT_TRUE(floor.confirmLatched) << byBack;
        floor.SetConfirmInput(false);
        floor.SetPointerHeld(false);
    }
    memory = savedMemory;

    // The base level's speaker starts its line; a showing line advances instead.
    floor.SetBackInput(false);
    player->zoneEntryList = false;
    player->zoneAltLine = true;
    floor.interactConsumed = false;
    floor.interactWasDown = false;
    Interact(true);
    EXPECT_FALSE(DialogueBox::Instance().IsIdle());
    floor.interactWasDown = false;
    floor.interactConsumed = false;
    // The line is shown directly, so its number is known. Interact must keep that number; a newly
    // started line would replace it.
    DialogueBox::Instance().ShowLine(3);
    Interact(true);
    EXPECT_EQ(DialogueBox::Instance().GetLineId(), 3) << "a showing line advances, no new line starts";
}

// The board acts on the floor's confirm only once the press that opened it is over, and switching a
// modifier keeps the board open.
TEST_F(FloorPanelsTest, TheBoardSwitchesOnAFreshConfirmAndStaysOpen) {
    PlayerProfile& profile = PlayerProfile::Instance();
    profile.GameMode = 1;
    profile.OptionSelection3 = 0;
    UiManager& ui = UiManager::Instance();
    // The test changes cursor, memory and timers in several groups, so the whole manager is copied
    // and restored at the end.
    const UiManager saved = ui;
    ui.Shared.Panels = PanelMemory();
    ui.Board.ModifierCursor = 3;
    // Panel sounds go into the same list as the floor's own, so one check covers the order of
    // both. The callback captures this fixture and is removed before the test ends.
    UiManager::SetPanelSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });

    floor.SetConfirmInput(true);
    floor.ShowHudPrompt();
    // This step is longer than the board's opening cooldown of 0.5 s, so the cooldown has run out
    // and only the latch still blocks the confirm.
    floor.UpdateBaseLevelPanels(0.6f);
    EXPECT_EQ(profile.OptionSelection3, 0) << "the press that opened the board is latched";
    // The update with confirm up makes the panel see a release. With the latch cleared as well,
    // the next press is new and switches the modifier under cursor 3 from 0 to 1.
    floor.SetConfirmInput(false);
    floor.UpdateBaseLevelPanels(1.0f / 60.0f);
    floor.confirmLatched = false;
    floor.SetConfirmInput(true);
    floor.UpdateBaseLevelPanels(1.0f / 60.0f);
    EXPECT_EQ(profile.OptionSelection3, 1);
    EXPECT_TRUE(floor.infoPanelOpen);
    EXPECT_EQ(TakeSounds(), (Sounds{101, 104}));

    UiManager::SetPanelSoundPlayer(nullptr);
    floor.SetConfirmInput(false);
    floor.infoPanelOpen = false;
    ui = saved;
}

TEST_F(FloorPanelsTest, TheSpeakersStartTheirLinesAndAShowingLineAdvancesInstead) {
    CurrentRoom().SetSubKind(2);
    player->zoneRoomLine = true;
    Interact();
    EXPECT_FALSE(DialogueBox::Instance().IsIdle());
    EXPECT_TRUE(floor.interactConsumed);
    Interact();  // held: nothing more
    ReleaseInteract();
    EXPECT_FALSE(floor.interactConsumed);

    // Puts up a line with a known number, so that advancing it can be told from starting another
    // one.
    DialogueBox::Instance().ShowLine(5);
    Interact();
    EXPECT_EQ(DialogueBox::Instance().GetLineId(), 5) << "a showing line advances, no new line starts";
    ReleaseInteract();

    // The milestone speaker waits while no line shows and an object on display is chosen.
    DialogueBox::Instance().Close();
    player->zoneRoomLine = false;
    player->zoneMilestoneLine = true;
    Interact();
    EXPECT_FALSE(DialogueBox::Instance().IsIdle());
}

TEST_F(FloorPanelsTest, TheFeatureSpotsOpenTheActionPanelWithTheirContent) {
    PlayerProfile& profile = PlayerProfile::Instance();
    floor.roomDone = true;
    struct Case {
        std::string name;
        std::int32_t level;
        bool collection;
        std::int32_t content;
    };
    // The order of the cases matters: the option bits set for a collection case are not cleared
    // again, so the case without them has to come first.
    for (const Case& c : {Case{"landmark", 2, false, 8}, Case{"level 3 collection item", 3, true, 11},
                          Case{"level 1 collection item", 1, true, 8}}) {
        profile.GameMode = c.level;
        if (c.collection) {
            profile.UnlockedOptions |= 1u << 28;
            profile.EnabledOptions |= 1u << 28;
        }
        // The spot needs a cell in the room as well as the player's zone flag.
        CurrentRoom().featureACell = {3, 3};
        player->zoneFeatureA = true;
        floor.actionPanelOpen = false;
        floor.interactWasDown = false;
        floor.interactConsumed = false;
        Interact();
        EXPECT_TRUE(floor.actionPanelOpen) << c.name;
        EXPECT_EQ(UiManager::Instance().Message.MessageId, c.content) << c.name;
    }
    EXPECT_TRUE(profile.CollectionItem3) << "the level-3 item is marked in the profile";

    // The dormant chest asks first; once the prompt was accepted it wakes at once.
    player->zoneFeatureA = false;
    player->zoneFeatureC = true;
    // The new room replaces the one used by the cases above, so its cell and the dormant state 0
    // are set again.
    PlaceRoom(8);
    CurrentRoom().featureCCell = {4, 4};
    CurrentRoom().chestState = 0;
    floor.actionPanelOpen = false;
    floor.interactWasDown = false;
    floor.interactConsumed = false;
    Interact();
    EXPECT_EQ(UiManager::Instance().Message.MessageId, 0);
    // With the prompt marked as accepted, the same interact skips the question: the chest goes to
    // state 1 and no panel opens.
    profile.SetChestPromptAccepted();
    floor.actionPanelOpen = false;
    // The last interact is still held, so it must be released before the next one can count.
    ReleaseInteract();
    Interact();
    EXPECT_EQ(CurrentRoom().chestState, 1);
    EXPECT_FALSE(floor.actionPanelOpen);
}

// The upgrade tree closes on its own answer (confirm with the pointer held on its close prompt), and
// the board's opening seeds the panels' shared memory, so a held confirm does not act at once.
TEST_F(FloorPanelsTest, TheUpgradeTreeClosesOnItsAnswerAndTheBoardSeedsTheSharedMemory) {
    UiManager& ui = UiManager::Instance();
    const PanelMemory savedMemory = ui.Shared.Panels;
    PlayerProfile::Instance().GameMode = 1;
    player->zoneUpgrade = true;
    Interact(true);
    ASSERT_TRUE(floor.upgradePanelOpen);
    // Opening the tree latched confirm and left it in the panel's memory. Both are cleared so that
    // the confirm below is a new press on the hovered close prompt.
    floor.confirmLatched = false;
    ui.Shared.Panels.PanelPrevConfirm = false;
    ui.Shared.Panels.PanelCloseHovered = true;
    floor.SetConfirmInput(true);
    floor.SetPointerHeld(true);
    floor.UpdateBaseLevelPanels(1.0f / 60.0f);
    EXPECT_FALSE(floor.upgradePanelOpen);
    EXPECT_TRUE(floor.confirmLatched);
    EXPECT_EQ(TakeSounds(), (Sounds{95, 96}));

    // The pointer is released while confirm stays down, so the board's opening must store the two
    // differently: confirm as held, the pointer press as not held.
    floor.SetPointerHeld(false);
    floor.confirmLatched = false;
    floor.ShowHudPrompt();
    EXPECT_TRUE(ui.Shared.Panels.PanelPrevConfirm) << "the confirm that opened the board counts as held";
    EXPECT_FALSE(ui.Shared.Panels.PanelPrevPointerPress);
    EXPECT_FLOAT_EQ(ui.Shared.Panels.PanelCooldown, 0.5f);
    ui.Shared.Panels = savedMemory;
}

}  // namespace
}  // namespace game
