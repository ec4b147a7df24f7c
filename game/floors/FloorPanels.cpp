// The floor's in-game panels: when the choice panel, the action panel and the base level's three
// panels open and close, the input of the update they are fed, and what their answers do; and the
// interact button's spots and dialogue lines.
#include <algorithm>
#include <array>
#include <functional>
#include <span>

#include "game/core/ScreenTransition.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/AchievementTracker.h"
#include "game/services/ConstantTables.h"
#include "game/services/GeometryHelpers.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/world/InteractiveObject.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"

namespace game {

namespace {

// On this level the choice panel neither moves nor rerolls, and taking a choice advances the guide
// instead of applying an option to the run.
constexpr std::int32_t GuidedLevel = 4;
constexpr std::int32_t DeviceRoomKind = 6;
constexpr std::int32_t ChestRoomKind = 8;
constexpr std::int32_t FeatureRoomKind = 10;
// A direction counts only when the move input is strictly past 0.8 on its axis, so exactly 0.8 is
// still neutral. Negative X is left and negative Y is up.
constexpr float StickPush = 0.8f;
constexpr std::int32_t RerollOption = 25;
constexpr std::int32_t CollectionOption = 28;
// A reroll needs at least one health point more than it costs, so paying can never bring health to
// 0.
constexpr std::int32_t RerollHealthCost = 2;
// Compared for equality with the whole option mask, not tested as a bit inside it.
constexpr std::uint64_t ExitRevealMask = 8;
constexpr std::int32_t ChoiceAchievement = 1;
// Message panel contents.
constexpr std::int32_t ChestMessage = 0;
constexpr std::int32_t ActionMessage = 1;
constexpr std::int32_t AltActionMessage = 4;
constexpr std::int32_t LandmarkMessage = 8;
// UpdateInteractions shows this one while the profile's PlanCounter is below PlanThreshold, and
// the next one once the counter has reached it.
constexpr std::int32_t FeatureMessage = 14;
constexpr std::int32_t FeatureDoneMessage = 16;
// Pickup bursts: the special kind's and the currency's start directions, turned into a fan that opens
// upward.
constexpr std::int32_t SpecialPickupKind = 4;
constexpr std::int32_t CurrencyPickupKind = 0;
constexpr fw::Vec2f SpecialPickupLaunch{1.0f, 0.0f};
constexpr fw::Vec2f CurrencyPickupLaunch{0.75f, 0.0f};
// The launch angle is draw * FanWidth - FanStart, in radians. A draw of 0 gives -0.5236 (-30
// degrees) and a draw of 1 gives -2.7926 (about -160 degrees). Both values shape the fan, so
// changing one moves its far edge too.
constexpr float FanWidth = -2.269f;
constexpr float FanStart = 0.5236f;
// Sounds.
constexpr std::int32_t ChoiceOpenSound = 110;
constexpr std::int32_t ChoiceMoveSound = 112;
constexpr std::int32_t ChoiceTakeSound = 113;
constexpr std::int32_t RerollSound = 173;
constexpr std::int32_t RefusedSound = 151;
constexpr std::int32_t UpgradeOpenSound = 95;
constexpr std::int32_t UpgradeCloseSound = 96;
constexpr std::int32_t BoardOpenSound = 101;
constexpr std::int32_t BoardCloseSound = 102;
constexpr std::int32_t EntryListOpenSound = 84;
constexpr std::int32_t EntryListCloseSound = 80;
constexpr std::int32_t VisitEndSound = 57;
constexpr std::int32_t VisitEndOptionSound = 60;

// The collection item a landmark shows on each level (level 0, 2, 3, 5, 6; 8 elsewhere).
std::int32_t LandmarkItem(std::int32_t level) {
    // The result serves twice in UpdateInteractions: as the item marked in the collection and as
    // the content of the message panel. Both numberings must therefore stay in step. Level 3 gives
    // 11, while level 1 or 4 falls back to 8.
    switch (level) {
        case 0: return 9;
        case 2: return 10;
        case 3: return 11;
        case 5: return 12;
        case 6: return 13;
        default: return LandmarkMessage;
    }
}

// The level's own music (the balance tables' per-level music list); silence past it.
std::int32_t LevelMusic(std::int32_t level) {
    const std::span<const std::int32_t> music = ConstantTables::Instance().GetSmallTableA();
    // The sign is tested before the cast, because a negative level cast to size_t would become a
    // huge index. With a list of 7 entries, level 6 reads the last one and level 7 gives 0.
    return level >= 0 && static_cast<std::size_t>(level) < music.size() ? music[static_cast<std::size_t>(level)] : 0;
}

// The hook lives in a function-local static, so it is built on the first call and every caller
// gets the same object by reference. It starts empty, which PlayMenuSound reads as "no hook set".
std::function<void(std::int32_t)>& MenuSoundHook() {
    static std::function<void(std::int32_t)> hook;
    return hook;
}

}  // namespace

// Replaces the hook for all floors at once, since it is not a member of one floor. Passing an
// empty function brings back playback through SoundManager.
void Floor::SetMenuSoundPlayer(std::function<void(std::int32_t)> player) { MenuSoundHook() = std::move(player); }

// With a hook set, the sound number goes to the hook alone and the result is the Empty handle. A
// caller that keeps the handle, as OpenChoicePanel does for choiceSound, then holds Empty and has
// no instance of its own to stop later.
FmodEventInstanceHandle Floor::PlayMenuSound(std::int32_t sound) {
    if (const auto& hook = MenuSoundHook()) {
        hook(sound);
        return FmodEventInstanceHandle::Empty;
    }
    return SoundManager::Instance().Play(sound);
}

// Reports directions as they are held now, not as fresh presses. UpdateChoicePanelInput finds the
// edges itself with its WasDown fields, while the base level's panels are handed the held state as
// it is.
Floor::PanelInput Floor::ReadPanelInput() const {
    PanelInput in;
    in.left = inputMove.X < -StickPush;
    in.right = inputMove.X > StickPush;
    in.up = inputMove.Y < -StickPush;
    in.down = inputMove.Y > StickPush;
    in.pointerMode = InputBindings::Instance().GetActiveDeviceFlag();
    return in;
}

// The options end at the first zero mask, so the count is the length of that leading run: {4, 8,
// 0, 16} gives 2. With no zero at all, the size of the container ends the loop.
std::int32_t Floor::ChoiceCount() const noexcept {
    std::int32_t n = 0;
    while (n < static_cast<std::int32_t>(choiceOptions.size()) && choiceOptions[static_cast<std::size_t>(n)] != 0) {
        ++n;
    }
    return n;
}

bool Floor::IsCurrentRoomKind(std::int32_t kind) const {
    const Room* room = CurrentRoom();
    return room != nullptr && room->Kind() == kind;
}

// The starting card is drawn at random below the current count, so choiceOptions must be filled
// before this call. The index goes to the UI at once because the panel keeps its own copy of it.
void Floor::OpenChoicePanel(bool scattered) {
    choicePanelOpen = true;
    choiceIndex = RandomSource::Instance().NextBelow(ChoiceCount());
    UiManager& ui = UiManager::Instance();
    ui.SetChoiceIndex(choiceIndex);
    ui.ScatterChoicePanel(scattered);
    // A reroll opens the panel again while it is already up. Only the first opening starts the
    // panel's sound and stops the music. Starting the sound again would overwrite choiceSound and
    // lose the handle TakeChoice needs to stop it.
    if (!scattered) {
        choiceSound = PlayMenuSound(ChoiceOpenSound);
        SoundManager& sounds = SoundManager::Instance();
        sounds.StopInstance(sounds.GetCurrentMusic(), false);
    }
}

// Fills the options without opening the panel, and stops the ambience. The handle is reset to
// Empty so that nothing later refers to the stopped instance.
void Floor::RefreshChoiceOptions() {
    ConstantTables::Instance().FillAvailableOptions(choiceOptions, false, IsCurrentRoomKind(DeviceRoomKind));
    SoundManager::Instance().StopInstance(ambienceSound, false);
    ambienceSound = FmodEventInstanceHandle::Empty;
}

// Performs at most one action per update, in a fixed order: left, right, reroll, take. Presses are
// recognised by comparing with the states saved at the end of the previous call, so the saving
// must stay last and must run whichever branch was taken.
void Floor::UpdateChoicePanelInput() {
    const PanelInput in = ReadPanelInput();
    const bool confirm = confirmInput;
    const bool alt = altInput;
    const bool confirmFresh = confirm && !choiceConfirmWasDown;
    PlayerProfile& profile = PlayerProfile::Instance();
    const bool guided = profile.GameMode == GuidedLevel;
    UiManager& ui = UiManager::Instance();

    // A reroll comes from a fresh alt press, from a fresh confirm made with the pointer held over
    // the extra prompt, or, in pointer mode, from a click on it. A confirm over that prompt also
    // satisfies takeAsked below, so the reroll branch must be tested before the take branch.
    const bool rerollAsked = (alt && !choiceAltWasDown && !altLatched) ||
                             (!in.pointerMode && confirmFresh && pointerHeld && !confirmLatched &&
                              ui.IsChoiceExtraPromptHovered()) ||
                             (in.pointerMode && pointerClick && !confirmLatched && ui.IsChoiceExtraPromptHovered());
    // Outside pointer mode any fresh confirm takes the card, wherever the pointer is. A click
    // takes it only over the confirm prompt.
    const bool takeAsked = (!in.pointerMode && confirmFresh && !confirmLatched) ||
                           (pointerClick && !confirmLatched && ui.IsChoiceConfirmHovered());

    // The cursor stops at both ends and does not wrap. With three options it moves between 0 and
    // 2. A push against an end fails the condition and lets the reroll and take requests be looked
    // at in the same update.
    if (in.left && !choiceLeftWasDown && choiceIndex >= 1 && !guided) {
        --choiceIndex;
        ui.SetChoiceIndex(choiceIndex);
        PlayMenuSound(ChoiceMoveSound);
    } else if (in.right && !choiceRightWasDown && choiceIndex < ChoiceCount() - 1 && !guided) {
        ++choiceIndex;
        ui.SetChoiceIndex(choiceIndex);
        PlayMenuSound(ChoiceMoveSound);
    } else if (rerollAsked) {
        if (!guided && profile.IsOptionActive(RerollOption) && IsCurrentRoomKind(DeviceRoomKind)) {
            // With a cost of 2, health 3 is enough and leaves 1, while health 2 is refused with
            // its own sound and changes neither the options nor the health.
            if (profile.Health >= RerollHealthCost + 1) {
                // The new options must be in place before OpenChoicePanel(true), which draws its
                // index below the new count.
                ConstantTables::Instance().FillAvailableOptions(choiceOptions, true, true);
                // The result is kept between 0 and MaxHealth. For example, 5 health with a maximum
                // of 6 becomes 3.
                profile.Health = std::min(std::max(profile.Health - RerollHealthCost, 0), profile.MaxHealth);
                SmallSingletonD::Instance().Trigger(1, 2, 1, fw::Vec2f::Zero, nullptr);
                PlayMenuSound(RerollSound);
                if (const Player* p = GetPlayer()) {
                    StartBurst(p->GetPosition(), false);
                }
                OpenChoicePanel(true);
                // Latches whichever of the two buttons is down, without dropping a latch already
                // set. The press that paid for this reroll therefore cannot ask for a second one
                // or take a card while its latch holds.
                altLatched = altLatched || alt;
                confirmLatched = confirmLatched || confirm;
            } else {
                PlayMenuSound(RefusedSound);
                SmallSingletonD::Instance().Trigger(1, 1, 2, fw::Vec2f::Zero, nullptr);
            }
        }
    } else if (takeAsked) {
        TakeChoice();
        confirmLatched = true;
    }

    choiceLeftWasDown = in.left;
    choiceRightWasDown = in.right;
    choiceConfirmWasDown = confirm;
    choiceAltWasDown = alt;
    ClearGameplayInput(true);
}

// Closes the panel, gives out the result and brings the level's sound back. The guided level moves
// its guide on and may grant a reward, other levels apply the chosen mask, and both paths then
// share the flash, the room's device and the music.
void Floor::TakeChoice() {
    choicePanelOpen = false;
    PlayMenuSound(ChoiceTakeSound);
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::int32_t level = profile.GameMode;
    if (level == GuidedLevel) {
        GuidePresenter::Instance().AdvanceOnTrigger();
        // The reward is given once, guarded by the profile's flag. The player is checked here as
        // well because LaunchPickupBurst does nothing without one, and the flag would then be set
        // with no pickups launched.
        if (GetPlayer() != nullptr && !profile.LevelFourRewardTaken()) {
            LaunchPickupBurst(1);
            exitIndicatorShown = false;
            profile.SetLevelFourRewardTaken();
        }
    } else if (choiceIndex >= 0 && choiceIndex < static_cast<std::int32_t>(choiceOptions.size())) {
        const std::uint64_t mask = choiceOptions[static_cast<std::size_t>(choiceIndex)];
        // The rooms and map cells are passed as null when the floor does not hold them.
        profile.ApplyRunFlag(mask, rooms ? &*rooms : nullptr, mapCells ? &*mapCells : nullptr, GetPlayer(),
                             IsCurrentRoomKind(DeviceRoomKind));
        AchievementTracker::Instance().Unlock(ChoiceAchievement);
        if (mask == ExitRevealMask) {
            exitIndicatorShown = false;
        }
    }

    StartScreenFlash(0);
    if (Room* room = CurrentRoom()) {
        room->TriggerDeviceSecond();
    }
    confirmLatched = true;
    SoundManager& sounds = SoundManager::Instance();
    // Ends the sound OpenChoicePanel started. The level's music follows, because that first
    // opening had stopped the music.
    sounds.StopInstance(choiceSound, false);
    choiceSound = FmodEventInstanceHandle::Empty;
    PlayMenuSound(LevelMusic(level));
    sounds.SetStageMusicParamA(0.0f);
    ComputeDistanceToUnclearedRoom();
    UpdateCalmMusic(false);
}

void Floor::LaunchPickupBurst(std::int32_t specialCount) {
    const Player* p = GetPlayer();
    if (p == nullptr) {
        return;
    }
    RandomSource& random = RandomSource::Instance();
    PickupRing& ring = PickupPool::Instance().Ring();
    // Each pickup gets its own random angle, so the burst spreads over the fan instead of leaving
    // along one line. The length of the direction passes through the rotation, which is why
    // currency starts with 0.75 and the special kind with 1.
    const auto launch = [&](std::int32_t kind, fw::Vec2f direction) {
        const float angle = random.NextFloat() * FanWidth - FanStart;
        ring.Spawn(kind, p->GetPosition(), GeometryHelpers::RotateVector(direction, angle));
    };
    for (std::int32_t i = 0; i < specialCount; ++i) {
        launch(SpecialPickupKind, SpecialPickupLaunch);
    }
    const std::int32_t currency = random.NextInRange(8, 12);
    for (std::int32_t i = 0; i < currency; ++i) {
        launch(CurrencyPickupKind, CurrencyPickupLaunch);
    }
}

void Floor::OpenActionPanel(bool alternative) {
    if (actionPanelOpen || IsRunOver()) {
        return;
    }
    OpenMessage(alternative ? AltActionMessage : ActionMessage);
}

// Consuming the interact press and latching confirm keep the press that opened the panel from also
// answering it, since UpdateActionPanelInput accepts nothing while confirm is latched.
void Floor::OpenMessage(std::int32_t content) {
    ClearEventFlags();
    actionPanelOpen = true;
    UiManager::Instance().OpenMessagePanel(content);
    interactConsumed = true;
    confirmLatched = true;
    ClearGameplayInput(true);
}

void Floor::UpdateActionPanelInput() {
    UiManager& ui = UiManager::Instance();
    // Until the panel is ready no answer is read, and the stored button states stay as they were.
    if (!ui.IsMessagePanelReady()) {
        return;
    }
    const bool confirmFresh = confirmInput && !actionConfirmWasDown;
    const bool backFresh = backInput && !actionBackWasDown;
    // Presses made with the pointer are split from button presses here. A button answers wherever
    // the pointer rests, while a pointer press must be over the first prompt to accept or over the
    // second to refuse.
    const bool pointed = (confirmFresh && pointerHeld) || pointerClick;
    const bool accept = (confirmFresh && !pointerHeld && !confirmLatched) ||
                        (pointed && !confirmLatched && ui.IsMessageFirstPromptHovered());
    if (accept) {
        // The panel decides whether the answer closes it. If it returns false it stays open, but
        // confirm is latched either way, so one press gives one answer.
        if (ui.HandleMessagePanelInput(true)) {
            actionPanelOpen = false;
        }
        confirmLatched = true;
        // The chest wakes whatever the panel made of the answer.
        if (IsCurrentRoomKind(ChestRoomKind)) {
            // IsCurrentRoomKind has already ruled out a null room. The profile flag set next makes
            // UpdateInteractions open later chests directly, without the prompt.
            CurrentRoom()->ActivateChest();
            PlayerProfile::Instance().SetChestPromptAccepted();
        }
    } else if ((backFresh && !pointerHeld && !backLatched) ||
               (pointed && !confirmLatched && ui.IsMessageSecondPromptHovered())) {
        if (ui.HandleMessagePanelInput(false)) {
            actionPanelOpen = false;
        }
        backLatched = true;
    }
    actionConfirmWasDown = confirmInput;
    actionBackWasDown = backInput;
    ClearGameplayInput(true);
}

void Floor::ShowHudPrompt() {
    const PanelInput in = ReadPanelInput();
    infoPanelOpen = true;
    // The panel is given the inputs held at this moment. Confirm must be read before
    // confirmLatched is set below, or it would be passed as false every time.
    UiManager::Instance().SeedPanelInputs(in.up, in.down, in.left, in.right, confirmInput && !confirmLatched,
                                          pointerHeld);
    interactConsumed = true;
    confirmLatched = true;
    PlayMenuSound(BoardOpenSound);
    ClearGameplayInput(true);
}

// True only on the update in which the button goes down and no one has used the press. It also has
// a side effect: seeing the button up clears interactConsumed, which is why UpdateBaseLevelPanels
// calls it first, even while a panel is open.
bool Floor::InteractFresh() {
    const bool interact = GetActionPressed(2);
    if (!interact) {
        interactConsumed = false;
    }
    return interact && !interactWasDown && !interactConsumed;
}

// Serves one panel per update and returns, trying upgrade, board and entry list in that order. The
// interact button is looked at only when none of them is open.
void Floor::UpdateBaseLevelPanels(float dt) {
    const bool interactFresh = InteractFresh();
    const PanelInput in = ReadPanelInput();
    const bool confirm = confirmInput && !confirmLatched;
    const bool backFresh = backInput && !panelBackWasDown && !backLatched;
    UiManager& ui = UiManager::Instance();
    PlayerProfile& profile = PlayerProfile::Instance();

    if (upgradePanelOpen) {
        if (backFresh) {
            upgradePanelOpen = false;
            backLatched = true;
            PlayMenuSound(UpgradeCloseSound);
        } else if (ui.UpdateUpgradePanel(in.up, in.down, in.left, in.right, confirm, pointerHeld, pointerClick, dt)) {
            upgradePanelOpen = false;
            confirmLatched = true;
            PlayMenuSound(UpgradeCloseSound);
        }
        return;
    }
    if (infoPanelOpen) {
        bool closed = false;
        if (backFresh) {
            backLatched = true;
            closed = true;
            PlayMenuSound(BoardCloseSound);
            ClearGameplayInput(true);
        } else if (ui.UpdateModifierBoard(in.up, in.down, in.left, in.right, confirm, pointerHeld, pointerClick, dt)) {
            confirmLatched = true;
            closed = true;
            PlayMenuSound(BoardCloseSound);
        }
        if (closed) {
            // Leaving the board ends the visit of the base level.
            infoPanelOpen = false;
            // The sound of the ended visit plays on top of the board's closing sound, whether the
            // board was left by back or by its own answer.
            PlayMenuSound(profile.SelectionsActive ? VisitEndOptionSound : VisitEndSound);
            EnterGameOver();
            if (const Player* p = GetPlayer()) {
                ScreenTransition::Instance().StartAnimationB(p->GetPosition().X, p->GetPosition().Y);
            }
        }
        return;
    }
    if (entryListOpen) {
        // EntryListBack is asked only on a fresh back press. When it returns false the list stays
        // open and still gets its normal update below.
        if (backFresh && ui.EntryListBack()) {
            entryListOpen = false;
            backLatched = true;
            PlayMenuSound(EntryListCloseSound);
            return;
        }
        // The wheel is read as a change of the running scroll value and merged with up and down:
        // going from 120 to 240 counts as up.
        const bool wheelUp = scrollValue > previousScrollValue;
        const bool wheelDown = scrollValue < previousScrollValue;
        if (ui.UpdateEntryList(in.up || wheelUp, in.down || wheelDown, in.left, in.right, confirm, pointerHeld,
                               scrollValue != previousScrollValue, dt, pointerClick)) {
            entryListOpen = false;
            confirmLatched = true;
            PlayMenuSound(EntryListCloseSound);
        }
        return;
    }
    if (!interactFresh) {
        return;
    }

    const Player* p = GetPlayer();
    DialogueBox& dialogue = DialogueBox::Instance();
    // The panel spots come before the dialogue, so a press on one opens its panel even while a
    // line is showing. The talk spot needs an idle dialogue; otherwise the press falls through and
    // advances the line.
    if (p != nullptr && p->IsInZoneUpgrade()) {
        upgradePanelOpen = true;
        ui.OpenUpgradePanel();
        interactConsumed = true;
        confirmLatched = true;
        PlayMenuSound(UpgradeOpenSound);
    } else if (p != nullptr && p->IsInZoneEntryList()) {
        entryListOpen = true;
        interactConsumed = true;
        confirmLatched = true;
        PlayMenuSound(EntryListOpenSound);
        ui.OpenEntryList();
        ClearGameplayInput(true);
        profile.SetEntryListOpened();
    } else if (p != nullptr && p->IsInZoneAltLine() && dialogue.IsIdle()) {
        interactConsumed = true;
        ClearEventFlags();
        dialogue.TriggerUnlockTalkLine(CurrentRoom());
    } else if (!dialogue.IsIdle()) {
        AdvanceDialogue();
    }
}

void Floor::AdvanceDialogue() {
    DialogueBox::Instance().Advance();
    if (Player* p = GetPlayer()) {
        p->SuppressAttack();
    }
    interactConsumed = true;
}

// The first matching branch uses the press. Talk spots need an idle dialogue, a showing line is
// advanced next, and the room's features come last, so they are reached only with no line showing.
// Branches that return early leave the gameplay input uncleared.
void Floor::UpdateInteractions() {
    if (!InteractFresh()) {
        return;
    }
    DialogueBox& dialogue = DialogueBox::Instance();
    const bool idle = dialogue.IsIdle();
    const Player* p = GetPlayer();
    Room* room = CurrentRoom();
    if (p == nullptr || room == nullptr) {
        // No spot is stood on outside a room; a showing line still moves on.
        if (!idle) {
            AdvanceDialogue();
            ClearGameplayInput(true);
        }
        return;
    }
    // With the map open, advancing a showing line is the only thing a press can still do here.
    const bool mapClosed = !mapOpen;

    if (mapClosed && idle && p->IsInZoneRoomLine()) {
        interactConsumed = true;
        ClearEventFlags();
        if (room->SubKind() == 1) {
            dialogue.TriggerRoomKindLine();
        } else if (room->SubKind() == 2) {
            dialogue.TriggerRoomKindTwoLine();
        } else {
            dialogue.TriggerMainSpeakerLine();
        }
    } else if (mapClosed && idle && p->IsInZoneProgressLine()) {
        interactConsumed = true;
        ClearEventFlags();
        dialogue.TriggerProgressLine();
    } else if (mapClosed && idle && p->IsInZoneMilestoneLine()) {
        // The milestone speaker waits while the player is choosing one of the room's objects.
        if (room->Objects()) {
            for (const auto& object : *room->Objects()) {
                if (object && object->IsPresentOrPending() && object->IsSelected()) {
                    // Returns without consuming the press, leaving it for the selected object.
                    return;
                }
            }
        }
        interactConsumed = true;
        ClearEventFlags();
        dialogue.TriggerMilestoneLine();
    } else if (!idle) {
        AdvanceDialogue();
    } else if (mapClosed && roomDone && p->IsInZoneFeatureA() && room->HasFeatureCellA()) {
        // Without the collection option the plain message 8 is shown and nothing is marked. With
        // it, level 5 marks item 12 and shows message 12.
        std::int32_t content = LandmarkMessage;
        PlayerProfile& profile = PlayerProfile::Instance();
        if (profile.IsOptionActive(CollectionOption)) {
            content = LandmarkItem(profile.GameMode);
            profile.MarkCollectionItem(content);
        }
        OpenMessage(content);
    } else if (mapClosed && roomDone && p->IsInZoneStandSpot() && room->Kind() == FeatureRoomKind) {
        const PlayerProfile& profile = PlayerProfile::Instance();
        OpenMessage(profile.PlanCounter < profile.PlanThreshold ? FeatureMessage : FeatureDoneMessage);
    } else if (mapClosed && roomDone && p->IsInZoneEntryList() && room->FeatureBKind() != 0) {
        // The secret spot flies open toward the aim; the press stays for the player.
        room->RevealFeatureB(inputAim.X, inputAim.Y);
        return;
    } else if (mapClosed && p->IsInZoneFeatureC() && room->IsFeatureCReady()) {
        PlayerProfile& profile = PlayerProfile::Instance();
        if (profile.ChestPromptAccepted()) {
            room->ActivateChest();
        } else {
            OpenMessage(ChestMessage);
        }
        // OpenMessage has set both already, but the branch that wakes the chest directly has not.
        interactConsumed = true;
        confirmLatched = true;
    } else {
        return;
    }
    ClearGameplayInput(true);
}

}  // namespace game
