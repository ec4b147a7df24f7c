#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/services/RunFieldList.h"
#include "game/services/RunSnapshot.h"
#include "game/services/StoryFlagNames.h"
#include "game/services/TimeParts.h"
#include "game/world/OwnerRef.h"

namespace game {

class Player;
class Room;
class TemplateADatabase;
class TemplateBDatabase;

// How the last run ended. Source is the identity of the object the caller names (never
// dereferenced here).
struct RunEndRecord {
    std::int32_t Kind = 0;
    std::int32_t Variant = 0;
    const void* Source = nullptr;
};

// The game's one store of player progress and of the run in progress. Saved progress (unlocks,
// selections, story flags, collection and discovery state, achievements, lifetime statistics) is
// what the profile file keeps; run fields are reset when a run begins and persist only through the
// run snapshot.
//
// Used from the game thread, except that the start-up data load sizes the discovery arrays on its
// worker before the game reads them. Fields are plain data; the operations below are those with a
// rule (a limit, a side effect or a derived answer).
class PlayerProfile {
public:
    static constexpr std::int32_t AchievementCount = 42;
    static constexpr std::int32_t SecondaryFlagCount = 10;
    static constexpr std::int32_t StoryFlagCount = 42;
    static constexpr std::int32_t RunFlagCount = 45;
    static constexpr std::int32_t LevelEntryCount = 26;
    static constexpr std::int32_t RecentRunCount = 5;
    static constexpr std::int32_t StreakLimit = 10;
    static constexpr std::int32_t NoRunChoice = 3;
    // The introduction state of the settings once the guided introduction is completed.
    static constexpr std::int32_t IntroductionCompleted = 2;

    static PlayerProfile& Instance();

    // Defaults for every saved field, then an uncounted run start.
    PlayerProfile();

    // Resets every saved field and empties the snapshot. Run fields and the discovery order arrays
    // are left alone; existing discovery states become 0.
    void ResetToDefaults();
    // Makes the discovery arrays, their order arrays and the run markers from the loaded content
    // databases, discarding what they held. A record whose category value lies outside its group is
    // an error (IndexOutOfRangeError), and then nothing is changed.
    void SizeDiscoveryArrays();
    void SizeDiscoveryArrays(const TemplateBDatabase& groups, const TemplateADatabase& templates);

    // Forgets the saved run.
    void ClearRunSnapshot();
    bool HasResumableRun() const noexcept { return HasSavedRun && Snapshot.HasData(); }
    // A saved run can be resumed once the guided introduction is completed.
    bool CanResumeRun() const;
    RunSnapshot GetSnapshot() const { return Snapshot; }

    // Story flags 0-41 by number (IndexOutOfRangeError outside). Only ResetToDefaults clears them;
    // setting flag 7 or 38 unlocks achievement 7 or 22, setting 8, 34 or 35 makes the floor
    // re-activate the objects of its current room.
    bool StoryFlag(std::int32_t number) const;
    void SetStoryFlag(std::int32_t number);

#define STONEWAKE_STORY_FLAG_ACCESSORS(number, getter, setter)   \
    bool getter() const noexcept { return storyFlags_[number]; } \
    void setter() { SetStoryFlag(number); }
    STONEWAKE_STORY_FLAG_NAMES(STONEWAKE_STORY_FLAG_ACCESSORS)
#undef STONEWAKE_STORY_FLAG_ACCESSORS

    // Names that other flags and counters go by.
    bool MilestonePending() const noexcept { return AssistNoticePending; }
    bool StartRoomFlag1() const noexcept { return AssistNoticePending; }
    bool SeenLine112() const noexcept { return ProgressLineShown; }
    void SetSeenLine112() noexcept { ProgressLineShown = true; }
    std::int32_t CollectionLinesShown() const noexcept { return DialogueCounter; }
    std::int32_t SpeakerOneRevealed() const noexcept { return ProgressStage; }
    bool ChestPromptAccepted() const noexcept { return SecondaryFlags[0]; }
    void SetChestPromptAccepted() noexcept { SecondaryFlags[0] = true; }
    bool OptionScoreFlag() const noexcept { return SelectionsActive; }

    std::int32_t GetGameMode() const noexcept { return GameMode; }
    void SetMenuFlagA() noexcept { MenuFlagA = true; }
    void SetPlatformRequestDone() noexcept { PlatformRequestDone = true; }
    void SetProgressLineShown() noexcept { ProgressLineShown = true; }
    void ClearAssistNotice() noexcept { AssistNoticePending = false; }
    // Stops at 10.
    void IncrementStreak() noexcept;
    void IncrementDialogueCounter() noexcept { ++DialogueCounter; }
    void ClearAchievementBlockA() noexcept { AchievementBlockA = false; }
    // Also restarts the run counter that goes with it.
    void ClearAchievementBlockB() noexcept;
    void SetRunConditionA() noexcept { RunConditionA = true; }
    void AddPlayTime(float dt) noexcept { TotalPlayTime += static_cast<double>(dt); }
    // Marks achievement n as held; IndexOutOfRangeError when negative, nothing past 41.
    void MarkAchievementEntry(std::int32_t n);

    RunSnapshot Snapshot;
    std::array<bool, AchievementCount> Achievements{};
    std::array<bool, SecondaryFlagCount> SecondaryFlags{};
    // Discovery states (0 not met, 1 seen, 2 found) per record of the three TemplateB groups and of
    // the TemplateA database; empty until sized.
    std::vector<std::int32_t> DiscoveryGroup0;
    std::vector<std::int32_t> DiscoveryGroup1;
    std::vector<std::int32_t> DiscoveryGroup2;
    std::vector<std::int32_t> DiscoveryTemplates;
    // Entry v: the index of the record whose category value is v; -1 where no record names v.
    std::vector<std::int32_t> DiscoveryOrder0;
    std::vector<std::int32_t> DiscoveryOrder1;
    std::vector<std::int32_t> DiscoveryOrder2;
    std::vector<std::int32_t> DiscoveryTemplateOrder;
    // The scores of the last five runs, oldest first.
    std::array<float, RecentRunCount> RecentRunScores{};
    RunEndRecord RunEnd;
    std::string CollectibleText;
    std::string DiscoveryText;
    std::string AchievementText;
    std::string CompletionText;

    bool LegacySave = false;
    bool HasSavedRun = false;

#define STONEWAKE_DECLARE_RUN_FIELD(type, name) type name{};
    STONEWAKE_RUN_FIELDS(STONEWAKE_DECLARE_RUN_FIELD)
#undef STONEWAKE_DECLARE_RUN_FIELD

    std::uint32_t UnlockedOptions = 0;
    std::int32_t UpgradeCapacity = 6;
    std::int32_t UpgradePoints = 0;
    std::uint32_t EnabledOptions = 0;
    std::uint64_t CarriedRunFlag = 0;
    bool CollectionItem1 = false;
    bool CollectionItem2 = false;
    bool CollectionItem3 = false;
    bool CollectionItem4 = false;
    bool CollectionItem5 = false;
    std::int32_t DialogueCounter = 0;
    bool ProgressLineShown = false;
    std::int32_t PlanThreshold = 0;
    std::int32_t PlanCounter = 0;
    std::int32_t OptionSelection0 = 1;
    std::int32_t OptionSelection1 = 0;
    std::int32_t OptionSelection2 = 0;
    std::int32_t OptionSelection3 = 0;
    std::int32_t OptionSelection4 = 0;
    std::int32_t OptionSelection5 = 0;
    std::int32_t OptionSelection6 = 0;
    std::int32_t OptionSelection7 = 0;
    std::int32_t OptionSelection8 = 0;
    std::int32_t OptionSelection9 = 0;
    std::int32_t OptionSelection10 = 0;
    std::int32_t BestOptionScore = 0;
    std::uint32_t CollectibleBits = 0;
    std::uint32_t RunCount = 0;
    double TotalRunTime = 0.0;
    double TotalPlayTime = 0.0;
    std::uint32_t StatTotal0 = 0;
    std::uint32_t StatTotal1 = 0;
    std::uint32_t StatTotal2 = 0;
    std::uint32_t StatTotal3 = 0;
    std::uint32_t StatTotal4 = 0;
    std::int32_t TrendRunCount = 0;
    std::int32_t ModeRecord0 = 0;
    std::int32_t ModeRecord1 = 0;
    std::int32_t ModeRecord2 = 0;
    std::int32_t ModeRecord3 = 0;
    std::int32_t ModeRecord4 = 0;
    bool MenuFlagA = false;
    bool PlatformRequestDone = false;
    bool RunEnded = false;
    std::int32_t ProgressStage = 0;
    std::int32_t RunChoice = NoRunChoice;
    bool SlotBonusFlag = false;
    std::int32_t InputSequenceState = 0;
    bool LastRunFlag = false;
    std::int32_t LastRunOutcome = 0;

    // In memory only: set by the flow when a floor is started again (the pause menu then offers
    // its restart entry); kept across run starts.
    bool ReturningFlag = false;
    // What the run unlocked, for the screens after it: unlock kind 0-5 (0 nothing) and index.
    std::array<std::int32_t, 2> PanelSequence{};

    // Run values of the floors and world objects, reset with the other run fields when a run
    // begins; neither saved nor in the snapshot.
    bool HudDirty = false;
    std::int32_t SpecialPickupCount = 0;
    std::int32_t SuperStep = 0;
    std::int32_t SuperHitCount = 0;
    bool HitTakenA = false;
    bool HitTakenB = false;
    std::int32_t LandingCounter = 0;
    std::int32_t PerRoomCount = 0;
    std::int32_t ReferenceCount = 0;
    std::int32_t PickupsToReturn = 0;
    std::int32_t LevelOneSpotKind = 0;
    std::int32_t BaseLevelNotice = 0;
    std::int32_t UnlockCounter = 0;
    // Who hit the player last (kind, id and the actor while it lives).
    OwnerRef LastHitSource;

    // Profile file: the saved progress as one versioned record in the profile slot (slot 2).
    static constexpr std::int32_t FileVersion = 30;
    // Stores the saved progress in the profile slot, with the run in progress when keepRun is set and
    // the run can be resumed; with backup set, in the backup file beside the slot's file instead.
    // While the slot holds a profile that Load has not read yet, nothing is written (logged), so
    // that defaults never replace the player's progress.
    void Save(bool keepRun, bool backup);
    // Reads the profile slot (LoadFrom its bytes).
    void Load();
    // Applies a stored record when it reads whole; otherwise changes nothing and keeps the bytes, to
    // be written to the kept file before the next save replaces them (also for a record newer than
    // this program writes). Ends with RederiveAchievements in every case.
    void LoadFrom(const std::optional<std::vector<std::uint8_t>>& stored);
    // The record of the saved progress as Save writes it.
    std::vector<std::uint8_t> WriteRecord() const;
    // Reads a record of any version into this profile; on an error (SaveDataError, EndOfDataError
    // or the snapshot's) nothing is changed.
    void ReadRecord(std::span<const std::uint8_t> bytes);
    // Sets, silently, the achievements that the saved progress implies.
    void RederiveAchievements();
    // Files of the private store beside the profile slot's: the backup copy, and the stored bytes
    // of a record that did not load whole.
    static std::string BackupFileName();
    static std::string KeptFileName();
    friend class ProfileRecord;

    // Option sets, collectibles, discovery and progress tests.
    // The achievements that 1 to 7 complete option groups bring, cumulatively.
    static constexpr std::array<std::int32_t, 7> OptionGroupAchievements = {3, 4, 5, 6, 21, 28, 31};
    // Collectible group g (0-2) is bits 5g to 5g + 4; completing it brings achievement 23 + g.
    static constexpr std::uint32_t CollectibleGroupMask(std::int32_t g) noexcept { return 0x1Fu << (5 * g); }
    static constexpr std::int32_t FirstCollectibleAchievement = 23;
    // The number of the balance tables' option groups whose options are all bought.
    std::int32_t CountCompleteOptionGroups() const;
    // Buys options: sets the bits in both sets, then unlocks the achievements of the count of
    // complete option groups.
    void UnlockOptions(std::uint32_t mask);
    // Switches the options on when none of them is on, otherwise off.
    void ToggleOptions(std::uint32_t mask) noexcept;
    void RemoveOptions(std::uint32_t mask) noexcept;
    // Option n is active when it is both bought and switched on; false outside 0-31.
    bool IsOptionActive(std::int32_t n) const noexcept;
#define STONEWAKE_OPTION_TEST(n) \
    bool IsOptionActive##n() const noexcept { return IsOptionActive(n); }
    STONEWAKE_OPTION_TEST(0) STONEWAKE_OPTION_TEST(1) STONEWAKE_OPTION_TEST(2) STONEWAKE_OPTION_TEST(3)
    STONEWAKE_OPTION_TEST(4) STONEWAKE_OPTION_TEST(5) STONEWAKE_OPTION_TEST(6) STONEWAKE_OPTION_TEST(7)
    STONEWAKE_OPTION_TEST(8) STONEWAKE_OPTION_TEST(9) STONEWAKE_OPTION_TEST(10) STONEWAKE_OPTION_TEST(11)
    STONEWAKE_OPTION_TEST(12) STONEWAKE_OPTION_TEST(13) STONEWAKE_OPTION_TEST(14) STONEWAKE_OPTION_TEST(15)
    STONEWAKE_OPTION_TEST(16) STONEWAKE_OPTION_TEST(17) STONEWAKE_OPTION_TEST(18) STONEWAKE_OPTION_TEST(19)
    STONEWAKE_OPTION_TEST(30) STONEWAKE_OPTION_TEST(20) STONEWAKE_OPTION_TEST(21) STONEWAKE_OPTION_TEST(22)
    STONEWAKE_OPTION_TEST(23) STONEWAKE_OPTION_TEST(24) STONEWAKE_OPTION_TEST(25) STONEWAKE_OPTION_TEST(26)
    STONEWAKE_OPTION_TEST(27) STONEWAKE_OPTION_TEST(28)
#undef STONEWAKE_OPTION_TEST
    // ORs the bits in; completing a group of five unlocks its achievement (23, 24, 25).
    void AddCollectibleBits(std::uint32_t bits);
    bool HasCollectible(std::int32_t n) const noexcept { return (CollectibleBits >> (n & 31)) & 1u; }
    // Whether the current stage still misses one of its three collectibles (once they are shown).
    bool StageHasMissingCollectible() const noexcept;
    // Group 0-2 a regular actor group, 4 the featured actors; state 1 seen (never lowering a found
    // entry) or 2 found. Anything else changes nothing.
    void SetDiscoveryState(std::int32_t group, std::int32_t index, std::int32_t state) noexcept;
    // DiscoveryTemplates entry k is found; false where the array is shorter.
    bool IsTemplateFound(std::int32_t k) const noexcept;
    bool IsTemplateFound0() const noexcept { return IsTemplateFound(0); }
    bool IsTemplateFound1() const noexcept { return IsTemplateFound(1); }
    bool IsTemplateFound2() const noexcept { return IsTemplateFound(2); }
    bool IsTemplateFound3() const noexcept { return IsTemplateFound(3); }
    bool IsTemplateFound4() const noexcept { return IsTemplateFound(4); }
    bool IsTemplateFound5() const noexcept { return IsTemplateFound(5); }
    bool IsTemplateFound6() const noexcept { return IsTemplateFound(6); }
    // The story tests of the floor's room logic.
    bool IsProgressGateOpen() const;
    bool IsStoryGateA() const noexcept;
    bool IsStoryGateB() const noexcept;
    bool IsStoryGateC() const noexcept;
    // A story or dialogue line is pending.
    bool EvaluateUnlockState() const;
    void ResetPlan();
    // Never past PlanThreshold.
    void AddPlanProgress(std::int32_t n) noexcept;
    bool IsRunMarkerSet(std::int32_t n) const noexcept;
    void SetRunMarker(std::int32_t n) noexcept;
    // One press of the hidden menu sequence (0 up, 1 down, 2 left, 3 right, 4 back, 5 confirm); true
    // when it completed the sequence, which toggles SlotBonusFlag.
    bool AdvanceInputSequence(std::int32_t input);

    // Run snapshot capture and restore
    // Refills the snapshot from the live floor and the run fields; the floor part stays empty (no
    // grid, no current room) while the floor has no room grid.
    void CaptureRunSnapshot();
    // Copies the snapshot's run fields back. The run arrays keep their lengths (one level per run
    // flag, one entry per level entry, one marker per group record): a stored array is cut or padded
    // to fit, and an empty one leaves the profile's array as it is.
    void RestoreRunSnapshot();
    // Takes one health point from the stored run, never its last one.
    void DeductSnapshotHealth() noexcept;

    // Run start and end, progression and item slots, resources and factors.
    // The stage a run starts in (and the move out of the area between runs leads to).
    static constexpr std::int32_t StartStage = 0;
    static constexpr std::int32_t MaxHealthLimit = 20;
    static constexpr std::int32_t CurrencyLimit = 99999;
    static constexpr float SpecialMeterMax = 100.0f;
    // Option n (0-31) counts when bought and switched on; false outside 0-31.
    bool IsOptionBitActive(std::int32_t n) const noexcept;
    // Run flag n (0-44) is held; false outside 0-44.
    bool IsRunFlagHeld(std::int32_t n) const noexcept;

    // Resets the run fields, draws the run's random values, builds the completion texts and, for a
    // counted run, runs the trend test over the last five scores that can switch the assistance on.
    // A run started between runs marks that area as played.
    void BeginRun(bool counted);
    // Books the end of a run into the lifetime totals, the mode records and the achievements.
    void RecordRunEnd();
    // Books a finished stage; the room identifier decides the last stage's achievement.
    void CheckModeAchievements(std::int32_t roomIdentifier);
    void SetRunEnd(const RunEndRecord& record) noexcept;
    // A third more while run flag 7 is held.
    void AddRunScore(float amount) noexcept;
    // The tallies 3 and 4 stand still between runs and in the introduction.
    void IncrementTally3() noexcept;
    void AddTally4(std::int32_t n) noexcept;
    void IncrementTally5() noexcept;
    // Selections 0-10; 0 outside.
    std::int32_t GetOptionSelection(std::int32_t slot) const noexcept;
    // Selections 1-6 cycle 0, 1, 2, the others 0, 1; answers the new value (0 outside 0-10, no change).
    std::int32_t CycleOptionSelection(std::int32_t slot) noexcept;
    std::int32_t ComputeOptionScore() const noexcept;
    void UpdateBestOptionScore() noexcept;
    // Item types 9-13 are the five collection items; the last of them unlocks achievement 39.
    void MarkCollectionItem(std::int32_t itemType);
    std::int32_t CountCollectionItems() const noexcept;
    // Whether a dialogue line about the last run is due; the dialogue box sets the flag once shown.
    bool ShouldShowRepeatLine() const noexcept;
    bool ShouldShowSecondRepeatLine() const noexcept;
    bool ShouldShowEndingLine0() const noexcept;
    bool ShouldShowEndingLine1() const noexcept;
    bool ShouldShowEndingLine2() const noexcept;
    bool ShouldShowEndingLine3() const noexcept;
    bool ShouldShowEndingLine4() const noexcept;
    bool ShouldShowOutcomeLine2() const noexcept;
    bool ShouldShowOutcomeLine3() const noexcept;
    bool ShouldShowOutcomeLine5() const noexcept;
    bool ShouldShowOutcomeLine6() const noexcept;
    bool ShouldShowOutcomeLine7() const noexcept;

    // Chooses the mode when play starts: the introduction, the area between runs, or the start
    // stage (resuming a saved run when there is one).
    void SelectGameMode(bool startRun);
    // With true ends the introduction (into the area between runs); with false moves on to the next
    // stage when a floor is finished.
    void ApplyStartMode(bool leaveIntroduction);
    // Once per fixed step: nothing between runs or without health; held time counts only on the
    // shown timer.
    void AdvanceRunTimers(float dt, bool hold) noexcept;
    TimeParts SplitPlayTime() const noexcept { return TimeParts(static_cast<float>(TotalPlayTime)); }
    TimeParts SplitRunTime() const noexcept { return TimeParts(RunTime); }
    TimeParts SplitDisplayTimer() const noexcept { return TimeParts(DisplayTimer); }
    // Keeps the gauge within [0, ceiling] and tells the interface what it gained.
    void AddGauge(float amount);
    void SetGauge(float value);
    // The gauge's ceiling from the floor player's item: its refill interval, scaled down while the
    // shots still missing are fewer than one refill; 0 without a player or a refill amount.
    float GetGaugeThreshold() const;
    // The same ceiling for the given player's item (0 for none).
    float GetGaugeThreshold(const Player* player) const;
    // The number of loaded shots (at least 0); newly loaded shots draw their kinds while item 9 is held.
    void SetLevel(std::int32_t n);
    void RederiveLevelEntries();
    std::uint32_t GetCurrentLevelEntry() const noexcept;
    // Under run flag 44 the currency bounds the shots that count.
    std::int32_t GetEffectiveLevel() const noexcept;
    void SetSlotKindAndIds(std::int32_t kind, std::int32_t id0, std::int32_t id1, std::int32_t id2);
    // Into the slot the player chose, else opens a slot (id 1) or fills or replaces one.
    void SetSlotId(std::int32_t id);
    bool CanAcceptSlotItem(std::int32_t id) const noexcept;
    // Item kinds 43-51 stand for slot ids 2-9 and 1.
    bool HoldsSlotItemOfKind(std::int32_t itemKind) const noexcept;
    bool HasSlotItem(std::int32_t id) const noexcept { return SlotId0 == id || SlotId1 == id || SlotId2 == id; }
    bool HasSlotItem2() const noexcept { return HasSlotItem(2); }
    bool HasSlotItem3() const noexcept { return HasSlotItem(3); }
    bool HasSlotItem4() const noexcept { return HasSlotItem(4); }
    bool HasSlotItem5() const noexcept { return HasSlotItem(5); }
    bool HasSlotItem6() const noexcept { return HasSlotItem(6); }
    bool HasSlotItem7() const noexcept { return HasSlotItem(7); }
    bool HasSlotItem8() const noexcept { return HasSlotItem(8); }
    bool HasSlotItem9() const noexcept { return HasSlotItem(9); }
    // Proc chance factors of slot items 6 and 5 from the run weapon's firing rate; 1 without a
    // weapon template.
    float ComputeKindFactorA() const;
    float ComputeKindFactorB() const;

    // Setters keep each field within its limits, so callers pass raw values.
    void SetHealth(std::int32_t v) noexcept;
    // At most 20; reaching 20 unlocks achievement 12.
    void SetMaxHealth(std::int32_t v);
    void SetGuardPoints(std::int32_t v) noexcept;
    // Gains count toward the run and lifetime totals.
    void SetBonusCurrency(std::int32_t v) noexcept;
    // Under run flag 40 every 1000 gained restores a health point (one per call).
    void SetCurrency(std::int32_t v);
    void SetUpgradePoints(std::int32_t v) noexcept;
    void SetUpgradeCurrency(std::int32_t v) noexcept;
    void SetFloorNumber(std::int32_t v) noexcept { FloorNumber = v; }
    // Carries a cycle of 10 or more once into the floor number, up to the floor cap.
    void SetFloorCycle(std::int32_t v);
    std::int32_t GetFloorIndex() const noexcept;
    // The largest floor number x 10 + cycle: 25, or 30 under run flag 6.
    std::int32_t GetFloorCap() const noexcept;
    void ScaleCurrencyByFloor() noexcept;
    void ScaleUpgradeCurrencyByFloor() noexcept;
    void SetSpecialMeter(float v) noexcept;
    bool IsSpecialMeterFull() const noexcept { return SpecialMeter >= SpecialMeterMax; }
    static float GetSpecialMeterMax() noexcept { return SpecialMeterMax; }
    void SetStatLevel0(std::int32_t v) noexcept;
    void SetStatLevel1(std::int32_t v) noexcept;
    void SetStatLevel2(std::int32_t v) noexcept;
    void SetStatLevel3(std::int32_t v) noexcept;
    void SetStatLevel4(std::int32_t v) noexcept;
    void SetStatLevel5(std::int32_t v) noexcept;
    void SetStatLevel6(std::int32_t v) noexcept;
    float ComputeAttackFactor() const noexcept;
    float ComputeShotFactor() const noexcept;
    float ComputeStatLevel5Factor() const noexcept;
    float ComputeStatLevel6Factor() const noexcept;
    float ComputeWoundFactor() const noexcept;
    // Negative n raises IndexOutOfRangeError; past the end is ignored (false).
    void MarkSecondaryFlag(std::int32_t n);
    bool IsSecondaryFlagSet(std::int32_t n) const;

    // Run flags and their effects
    // No flag held, none in the grant order.
    void ClearRunFlags() noexcept;
    // Grants the flag of a one-bit mask: it is held, numbered after the flags granted before it
    // (again when granted again), and a dozen flags act at once on health, slots, the floor
    // position, currency, the gauge or the floor map (rooms and mapCells: the floor's grids, absent
    // before the first floor; player: absent too). A grant from outside a kind-6 room drops the
    // carried flag. A mask of 0 or with a bit above 44 grants nothing.
    void ApplyRunFlag(std::uint64_t mask, const CellGrid<std::unique_ptr<Room>>* rooms,
                      CellGrid<std::int32_t>* mapCells, Player* player, bool fromKind6Room);
    std::uint64_t GetRunFlags() const noexcept { return RunFlags; }
    const std::vector<std::int32_t>& GetRunFlagLevels() const noexcept { return RunFlagLevels; }
#define STONEWAKE_RUN_FLAG_TEST(n) \
    bool HasRunFlag##n() const noexcept { return IsRunFlagHeld(n); }
    STONEWAKE_RUN_FLAG_TEST(0) STONEWAKE_RUN_FLAG_TEST(1) STONEWAKE_RUN_FLAG_TEST(2) STONEWAKE_RUN_FLAG_TEST(3)
    STONEWAKE_RUN_FLAG_TEST(4) STONEWAKE_RUN_FLAG_TEST(5) STONEWAKE_RUN_FLAG_TEST(6) STONEWAKE_RUN_FLAG_TEST(7)
    STONEWAKE_RUN_FLAG_TEST(8) STONEWAKE_RUN_FLAG_TEST(9) STONEWAKE_RUN_FLAG_TEST(10) STONEWAKE_RUN_FLAG_TEST(11)
    STONEWAKE_RUN_FLAG_TEST(12) STONEWAKE_RUN_FLAG_TEST(13) STONEWAKE_RUN_FLAG_TEST(14) STONEWAKE_RUN_FLAG_TEST(15)
    STONEWAKE_RUN_FLAG_TEST(16) STONEWAKE_RUN_FLAG_TEST(17) STONEWAKE_RUN_FLAG_TEST(18) STONEWAKE_RUN_FLAG_TEST(19)
    STONEWAKE_RUN_FLAG_TEST(20) STONEWAKE_RUN_FLAG_TEST(21) STONEWAKE_RUN_FLAG_TEST(22) STONEWAKE_RUN_FLAG_TEST(23)
    STONEWAKE_RUN_FLAG_TEST(24) STONEWAKE_RUN_FLAG_TEST(25) STONEWAKE_RUN_FLAG_TEST(26) STONEWAKE_RUN_FLAG_TEST(27)
    STONEWAKE_RUN_FLAG_TEST(28) STONEWAKE_RUN_FLAG_TEST(29) STONEWAKE_RUN_FLAG_TEST(30) STONEWAKE_RUN_FLAG_TEST(31)
    STONEWAKE_RUN_FLAG_TEST(32) STONEWAKE_RUN_FLAG_TEST(33) STONEWAKE_RUN_FLAG_TEST(34) STONEWAKE_RUN_FLAG_TEST(35)
    STONEWAKE_RUN_FLAG_TEST(36) STONEWAKE_RUN_FLAG_TEST(37) STONEWAKE_RUN_FLAG_TEST(38) STONEWAKE_RUN_FLAG_TEST(39)
    STONEWAKE_RUN_FLAG_TEST(40) STONEWAKE_RUN_FLAG_TEST(41) STONEWAKE_RUN_FLAG_TEST(42) STONEWAKE_RUN_FLAG_TEST(43)
    STONEWAKE_RUN_FLAG_TEST(44)
#undef STONEWAKE_RUN_FLAG_TEST

    // The base-level notice the floor stores when a room of the base level is entered: a line of the
    // unlock talk is pending (the talks, the secret and its spot in this room, the last runs' lines).
    bool EvaluateBaseLevelNotice(const Room& room) const;

    // The run's unlock for the screens after it, which the floor copies into PanelSequence when the
    // run ends: kind 1-3 a regular actor of group 0-2 found for the first time, 4 a featured actor
    // found for the first time, 5 a stage completed for the first time (index: the template of the
    // cleared room); the latest one wins, {0, 0} is nothing. Cleared by BeginRun; in memory only.
    std::array<std::int32_t, 2> RunUnlock{};
    // SetDiscoveryState (group, index, found) that also notes a first find as the run's unlock.
    void MarkRecordFound(std::int32_t group, std::int32_t index) noexcept;

private:
    std::int32_t DrawPlanThreshold();

    std::array<bool, StoryFlagCount> storyFlags_{};

    // Profile file: whether Load has run, and stored bytes to keep before the next save.
    bool profileLoaded_ = false;
    std::optional<std::vector<std::uint8_t>> keptBytes_;

    // The run's unlock: where a record's discovery state lives.
    std::int32_t* DiscoveryEntry(std::int32_t group, std::int32_t index) noexcept;
};

}  // namespace game
