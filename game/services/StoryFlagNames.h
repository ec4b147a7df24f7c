#pragma once

// The meaning of each numbered story flag of the player profile: X(number, getter, setter) gives the
// flag's name as the dialogue, menus and floors know it, and the setter that stores true. A flag
// may carry several names; every setter goes through PlayerProfile::SetStoryFlag, so the side
// effects of flags 07, 08, 34, 35 and 38 follow whichever name sets them.
#define STONEWAKE_STORY_FLAG_NAMES(X)                              \
    X(0, ModeOnePlayed, SetModeOnePlayed)                          \
    X(1, LevelFourRewardTaken, SetLevelFourRewardTaken)            \
    X(2, TutorialFinished, SetTutorialFinished)                    \
    X(3, SeenLine31, SetSeenLine31)                                \
    X(4, SeenLine32, SetSeenLine32)                                \
    X(5, SeenLine33, SetSeenLine33)                                \
    X(6, SeenLine34, SetSeenLine34)                                \
    X(7, MilestoneFlag, SetMilestoneFlagAndUnlockAchievement)      \
    X(8, FirstTalkDone, MarkFirstTalkDone)                         \
    X(8, ObjectRoomsFlag, SetWorldFlagAndRefresh)                  \
    X(9, SecondTalkDone, SetSecondTalkDone)                        \
    X(9, CollectiblesFlag, SetCollectiblesFlag)                    \
    X(10, SeenLine11, SetSeenLine11)                               \
    X(11, SeenLine17, SetSeenLine17)                               \
    X(12, SeenLine35, SetSeenLine35)                               \
    X(13, SeenLine39, SetSeenLine39)                               \
    X(14, SeenLine40, SetSeenLine40)                               \
    X(15, SeenLine41, SetSeenLine41)                               \
    X(16, SeenLine42, SetSeenLine42)                               \
    X(17, SeenLine43, SetSeenLine43)                               \
    X(18, FirstMilestoneSeen, SetFirstMilestoneSeen)               \
    X(19, SeenLine47, SetSeenLine47)                               \
    X(20, SeenLine45, SetSeenLine45)                               \
    X(21, SeenLine62, SetSeenLine62)                               \
    X(22, SeenLine63, SetSeenLine63)                               \
    X(22, StartRoomFlag3, SetStartRoomFlag3)                       \
    X(23, SeenLine80, SetSeenLine80)                               \
    X(23, ExtraModeFlag, SetExtraModeFlag)                         \
    X(24, SeenLine81, SetSeenLine81)                               \
    X(24, StartRoomFlag4, SetStartRoomFlag4)                       \
    X(25, SeenLine82, SetSeenLine82)                               \
    X(25, MetFlag1, SetMetFlag1)                                   \
    X(26, SeenLine83, SetSeenLine83)                               \
    X(26, MetFlag2, SetMetFlag2)                                   \
    X(27, SeenLine84, SetSeenLine84)                               \
    X(28, SeenLine85, SetSeenLine85)                               \
    X(29, SeenLine86, SetSeenLine86)                               \
    X(30, SeenLine87, SetSeenLine87)                               \
    X(31, SeenLine88, SetSeenLine88)                               \
    X(32, SeenLine89, SetSeenLine89)                               \
    X(33, SeenLine90, SetSeenLine90)                               \
    X(34, KindOneStoryDone, MarkKindOneStoryDone)                  \
    X(34, ObjectRoomsFlagB, SetObjectRoomsFlagB)                   \
    X(35, KindTwoStoryDone, MarkKindTwoStoryDone)                  \
    X(35, ObjectRoomsFlagC, SetObjectRoomsFlagC)                   \
    X(36, SeenLine106, SetSeenLine106)                             \
    X(36, StartRoomFlag2, SetStartRoomFlag2)                       \
    X(37, SeenLine115, SetSeenLine115)                             \
    X(38, Achievement22Earned, SetSecretFoundAndUnlockAchievement) \
    X(38, SecretFoundFlag, SetSecretFound)                         \
    X(39, SeenLine36, SetSeenLine36)                               \
    X(40, SeenLine37, SetSeenLine37)                               \
    X(41, EntryListOpened, SetEntryListOpened)
