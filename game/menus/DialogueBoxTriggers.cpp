// The characters' conversations: which line each character says, chosen from the saved progress and
// the shared random source. In every table the first rule that applies wins.
#include <array>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/DialogueBox.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"

namespace game {

namespace {

// Values for speaker_, which each trigger sets before it calls ShowLine. The box's drawing turns
// them into name entries, where 0 and 1 are crossed over.
constexpr std::int32_t HostSpeaker = 0;
constexpr std::int32_t UnlockSpeaker = 1;
constexpr std::int32_t MilestoneSpeaker = 3;
constexpr std::int32_t FirstVisitorSpeaker = 4;
constexpr std::int32_t SecondVisitorSpeaker = 5;
constexpr std::int32_t StoryMode = 7;

// Entries 4 and 6 of the fourth discovery array are fully known.
bool D4(const PlayerProfile& profile) { return profile.IsTemplateFound4(); }
bool D6(const PlayerProfile& profile) { return profile.IsTemplateFound6(); }

}  // namespace

void DialogueBox::TriggerMainSpeakerLine() {
    PlayerProfile& profile = PlayerProfile::Instance();
    speaker_ = HostSpeaker;
    if (profile.GameMode == StoryMode || D6(profile)) {
        if (Floor::Instance().VisitorRoomVariant() == 2) {
            speaker_ = FirstVisitorSpeaker;
            if (!profile.SeenLine82() && D6(profile)) {
                profile.SetSeenLine82();
                ShowLine(82);
            } else {
                ShowLine(105);
            }
        } else {
            speaker_ = SecondVisitorSpeaker;
            if (!profile.SeenLine83() && D6(profile)) {
                profile.SetSeenLine83();
                ShowLine(83);
            } else {
                ShowLine(105);
            }
        }
        return;
    }
    if (!profile.FirstTalkDone()) {
        ShowLine(0);
    } else if (!profile.SeenLine85() && D4(profile)) {
        profile.SetSeenLine85();
        ShowLine(85);
    } else if (profile.FirstMilestoneSeen() && !profile.SeenLine63()) {
        profile.SetSeenLine63();
        ShowLine(63);
    } else {
        // A 3 is turned into 4 rather than drawn again, so this path takes exactly one number from
        // the shared source whatever the profile says.
        std::int32_t r = RandomSource::Instance().NextInRange(1, 10);
        if (r == 3 && !profile.ModeOnePlayed()) {
            r = 4;
        }
        ShowLine(r);
    }
}

void DialogueBox::TriggerRoomKindLine() {
    PlayerProfile& profile = PlayerProfile::Instance();
    speaker_ = FirstVisitorSpeaker;
    if (!profile.KindOneStoryDone()) {
        profile.MarkKindOneStoryDone();
        ShowLine(103);
    } else if (!profile.SeenLine82() && D6(profile)) {
        profile.SetSeenLine82();
        ShowLine(82);
    } else {
        ShowLine(RandomSource::Instance().NextInRange(91, 97));
    }
}

void DialogueBox::TriggerRoomKindTwoLine() {
    PlayerProfile& profile = PlayerProfile::Instance();
    speaker_ = SecondVisitorSpeaker;
    if (!profile.KindTwoStoryDone()) {
        ShowLine(104);
    } else if (!profile.SeenLine83() && D6(profile)) {
        profile.SetSeenLine83();
        ShowLine(83);
    } else {
        ShowLine(RandomSource::Instance().NextInRange(97, 103));
    }
}

void DialogueBox::TriggerProgressLine() {
    PlayerProfile& profile = PlayerProfile::Instance();
    speaker_ = HostSpeaker;
    if (D6(profile)) {
        ShowLine(114);
    } else if (profile.SeenLine112()) {
        ShowLine(113);
    } else {
        profile.SetSeenLine112();
        ShowLine(112);
    }
}

void DialogueBox::TriggerMilestoneLine() {
    PlayerProfile& profile = PlayerProfile::Instance();
    RandomSource& random = RandomSource::Instance();
    speaker_ = MilestoneSpeaker;
    // The default is drawn in every mode; outside mode 0 a second draw replaces it.
    std::int32_t r = random.NextInRange(48, 53);
    const bool modeZero = profile.GameMode == 0;
    // These draws happen even when a fixed line wins below, so the shared source advances by the
    // same amount in that mode whether or not r is used. Moving them into the branch that needs r
    // would shift later draws.
    if (!modeZero) {
        r = random.NextInRange(53, 57);
    }
    if (profile.MilestonePending()) {
        profile.ClearAssistNotice();
        // FirstMilestoneSeen is shared by all modes, while 45 and 47 have their own flags. The
        // first milestone shows 44 or 46 and also marks that mode's follow-up as seen. After a
        // first one in mode 0, for example, the next pending one outside mode 0 skips 46 and shows
        // 47.
        if (modeZero && !profile.FirstMilestoneSeen()) {
            profile.SetFirstMilestoneSeen();
            profile.SetSeenLine45();
            ShowLine(44);
        } else if (modeZero && !profile.SeenLine45()) {
            profile.SetSeenLine45();
            Floor::Instance().SpawnAtLevelAnchor();
            ShowLine(45);
        } else if (!modeZero && !profile.FirstMilestoneSeen()) {
            profile.SetFirstMilestoneSeen();
            profile.SetSeenLine47();
            ShowLine(46);
        } else if (!modeZero && !profile.SeenLine47()) {
            profile.SetSeenLine47();
            ShowLine(47);
        } else {
            Floor::Instance().SpawnAtLevelAnchor();
            ShowLine(r);
        }
        return;
    }
    if (!profile.SeenLine106() && profile.SeenLine63()) {
        profile.SetSeenLine106();
        ShowLine(106);
    } else if (!profile.SeenLine81() && D6(profile)) {
        profile.SetSeenLine81();
        ShowLine(81);
    } else {
        ShowLine(random.NextInRange(57, 62));
    }
}

void DialogueBox::TriggerUnlockTalkLine(const Room* room) {
    PlayerProfile& profile = PlayerProfile::Instance();
    speaker_ = UnlockSpeaker;
    const std::int32_t collected = profile.CountCollectionItems();
    const std::int32_t shown = profile.CollectionLinesShown();
    const bool recorded = profile.LastRunFlag;

    if (profile.SpeakerOneRevealed() == 0) {
        ShowLine(RandomSource::Instance().NextInRange(18, 23));
        return;
    }
    if (!profile.SecondTalkDone()) {
        ShowLine(10);
        return;
    }
    if (!profile.SeenLine11() || profile.UnlockedOptions == 0) {
        profile.SetSeenLine11();
        ShowLine(11);
        return;
    }
    // With RunCount at 3, the flag set and neither line seen, this call shows 35 and the next
    // shows 115.
    if (recorded && profile.RunCount > 1 && !profile.SeenLine35()) {
        profile.SetSeenLine35();
        ShowLine(35);
        return;
    }
    if (recorded && profile.RunCount > 2 && !profile.SeenLine115()) {
        profile.SetSeenLine115();
        ShowLine(115);
        return;
    }
    // One collection line per collected item, in order.
    for (std::int32_t n = 0; n < 5; ++n) {
        if (collected >= n + 1 && shown <= n) {
            profile.IncrementDialogueCounter();
            ShowLine(107 + n);
            return;
        }
    }
    if (profile.Achievement22Earned() && !profile.SeenLine36()) {
        profile.SetSeenLine36();
        ShowLine(36);
        return;
    }
    if (profile.SeenLine36() && !profile.SeenLine37() && room != nullptr && room->FeatureBKind() != 0) {
        profile.SetSeenLine37();
        ShowLine(37);
        return;
    }
    if (profile.SeenLine37() && !profile.EntryListOpened()) {
        ShowLine(38);
        return;
    }
    if (profile.FirstTalkDone() && !profile.SeenLine17()) {
        profile.SetSeenLine17();
        ShowLine(17);
        return;
    }
    if (!profile.SeenLine80() && D6(profile)) {
        profile.SetSeenLine80();
        ShowLine(80);
        return;
    }
    if (profile.FirstMilestoneSeen() && !profile.SeenLine62()) {
        profile.SetSeenLine62();
        ShowLine(62);
        return;
    }
    // Member function pointers let one loop handle the ten lines that differ only in their flag
    // and their condition.
    struct DueLine {
        bool (PlayerProfile::*seen)() const noexcept;
        void (PlayerProfile::*mark)();
        bool (PlayerProfile::*due)() const noexcept;
        std::int32_t line;
    };
    // Table order is priority: 86 to 90 come before 39 to 43.
    static constexpr std::array<DueLine, 10> DueLines = {{
        {&PlayerProfile::SeenLine86, &PlayerProfile::SetSeenLine86, &PlayerProfile::ShouldShowOutcomeLine2, 86},
        {&PlayerProfile::SeenLine87, &PlayerProfile::SetSeenLine87, &PlayerProfile::ShouldShowOutcomeLine3, 87},
        {&PlayerProfile::SeenLine88, &PlayerProfile::SetSeenLine88, &PlayerProfile::ShouldShowOutcomeLine5, 88},
        {&PlayerProfile::SeenLine89, &PlayerProfile::SetSeenLine89, &PlayerProfile::ShouldShowOutcomeLine6, 89},
        {&PlayerProfile::SeenLine90, &PlayerProfile::SetSeenLine90, &PlayerProfile::ShouldShowOutcomeLine7, 90},
        {&PlayerProfile::SeenLine39, &PlayerProfile::SetSeenLine39, &PlayerProfile::ShouldShowEndingLine0, 39},
        {&PlayerProfile::SeenLine40, &PlayerProfile::SetSeenLine40, &PlayerProfile::ShouldShowEndingLine1, 40},
        {&PlayerProfile::SeenLine41, &PlayerProfile::SetSeenLine41, &PlayerProfile::ShouldShowEndingLine2, 41},
        {&PlayerProfile::SeenLine42, &PlayerProfile::SetSeenLine42, &PlayerProfile::ShouldShowEndingLine3, 42},
        {&PlayerProfile::SeenLine43, &PlayerProfile::SetSeenLine43, &PlayerProfile::ShouldShowEndingLine4, 43},
    }};
    // The seen flag is tested first, so the condition is not evaluated for a line already said.
    for (const DueLine& entry : DueLines) {
        if (!(profile.*entry.seen)() && (profile.*entry.due)()) {
            (profile.*entry.mark)();
            ShowLine(entry.line);
            return;
        }
    }
    if (!profile.SeenLine84() && D4(profile)) {
        profile.SetSeenLine84();
        ShowLine(84);
        return;
    }
    // The fallback marks nothing, so its lines can repeat.
    ShowLine(RandomSource::Instance().NextInRange(12, 17));
}

}  // namespace game
