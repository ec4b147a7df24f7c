/*
 * Turns the player profile into a versioned byte record and back, and moves that record in and out
 * of one platform storage slot. Saving writes the current layout; loading accepts older layouts,
 * parses into a copy and replaces the profile once the whole record has been read. Loading has to
 * come first: while the slot holds data that was not loaded, a save is refused. Bytes that failed
 * to load, or that a newer version wrote, wait in keptBytes_ until the next ordinary save puts
 * them in a side file. After a load, achievements are derived again from the progress itself.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <string>
#include <utility>

#include "framework/base/BinaryReader.h"
#include "framework/base/BinaryWriter.h"
#include "framework/base/Errors.h"
#include "game/services/AchievementTracker.h"
#include "game/services/MathUtil.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SaveDataError.h"

namespace game {

namespace {

constexpr std::int32_t ProfileSlot = 2;
// Option bit 19 became option 24 in version 14.
constexpr std::uint32_t MovedOptionOld = 1u << 19;
constexpr std::uint32_t MovedOptionNew = 1u << 24;
// Upper limit on the points a record older than version 2 gets back for its bought options.
constexpr std::int32_t FirstUpgradePointsLimit = 11;
constexpr std::int32_t MinimumUpgradeCapacity = 6;

// The eleven option selections in record order (const or not, as the profile is).
template <typename Profile>
auto Selections(Profile& p) {
    // Pointers rather than values, so the writer and the reader walk the selections in one shared
    // order and the reader can assign through them.
    return std::array{&p.OptionSelection0, &p.OptionSelection1, &p.OptionSelection2, &p.OptionSelection3,
                      &p.OptionSelection4, &p.OptionSelection5, &p.OptionSelection6, &p.OptionSelection7,
                      &p.OptionSelection8, &p.OptionSelection9, &p.OptionSelection10};
}

}  // namespace

// The profile record: a version byte, then the items of the saved progress in a fixed order, each
// present from the version that introduced it. Reading goes into a copy of the profile, so a record
// that ends early or holds a count its bytes cannot back changes nothing.
class ProfileRecord {
public:
    // The record has no tags between items, so this order must match Read item for item. The
    // introducing versions rise from start to end, which is why a new item belongs at the end
    // under a higher FileVersion.
    static void Write(const PlayerProfile& p, fw::BinaryWriter& w) {
        w.WriteByte(static_cast<std::uint8_t>(PlayerProfile::FileVersion));
        w.WriteInt32(p.UpgradeCapacity);
        w.WriteInt32(p.UpgradePoints);
        w.WriteUInt32(p.UnlockedOptions);
        // The numbers follow the order in which Read takes them, not their size: 0 is in every
        // version, 7 came with version 1, then 8, 9, 10 and 1 with version 2, and 2, 3 and 4 with
        // version 3.
        WriteFlags(p, w, {0, 7, 8, 9, 10, 1, 2, 3, 4});
        w.WriteUInt32(p.RunCount);
        w.WriteDouble(p.TotalRunTime);
        w.WriteDouble(p.TotalPlayTime);
        for (const std::uint32_t total : {p.StatTotal0, p.StatTotal1, p.StatTotal2, p.StatTotal3, p.StatTotal4}) {
            w.WriteUInt32(total);
        }
        WriteFlags(p, w, {12, 13, 14, 15});
        w.WriteUInt32(p.CollectibleBits);
        WriteFlags(p, w, {38, 39, 40, 41, 16, 11, 5});
        for (const auto* states : {&p.DiscoveryGroup0, &p.DiscoveryGroup1, &p.DiscoveryGroup2, &p.DiscoveryTemplates}) {
            // The length goes first so that a reader whose list has another size can still step
            // over exactly the stored values.
            w.WriteInt32(static_cast<std::int32_t>(states->size()));
            for (const std::int32_t state : *states) {
                w.WriteInt32(state);
            }
        }
        w.WriteUInt32(p.EnabledOptions);
        for (const float score : p.RecentRunScores) {
            w.WriteSingle(score);
        }
        w.WriteInt32(p.TrendRunCount);
        WriteFlags(p, w, {18, 21, 22});
        // Only the low 32 bits fit here, where version 11 put them; the high half closes the
        // record. A value of 0x100000005 is written as 5 here and 1 at the end.
        w.WriteUInt32(static_cast<std::uint32_t>(p.CarriedRunFlag));
        WriteFlags(p, w, {6, 17});
        for (const std::int32_t* selection : Selections(p)) {
            w.WriteInt32(*selection);
        }
        w.WriteInt32(p.BestOptionScore);
        WriteFlags(p, w, {23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36});
        for (const bool item : {p.CollectionItem1, p.CollectionItem2, p.CollectionItem3, p.CollectionItem4,
                                p.CollectionItem5}) {
            w.WriteBoolean(item);
        }
        w.WriteInt32(p.DialogueCounter);
        w.WriteBoolean(p.ProgressLineShown);
        WriteFlags(p, w, {19, 20});
        w.WriteInt32(p.PlanThreshold);
        w.WriteInt32(p.PlanCounter);
        WriteFlagArray(p.Achievements, w);
        WriteFlagArray(p.SecondaryFlags, w);
        WriteFlags(p, w, {37});
        // This boolean tells Read whether snapshot bytes follow, so it and the condition below
        // must give the same answer.
        w.WriteBoolean(p.HasResumableRun());
        if (p.HasResumableRun()) {
            p.Snapshot.Write(w);
        }
        for (const std::int32_t record : {p.ModeRecord0, p.ModeRecord1, p.ModeRecord2, p.ModeRecord3, p.ModeRecord4}) {
            w.WriteInt32(record);
        }
        w.WriteBoolean(p.MenuFlagA);
        w.WriteBoolean(p.PlatformRequestDone);
        w.WriteUInt32(static_cast<std::uint32_t>(p.CarriedRunFlag >> 32));
    }

    // Reads the items of a record of version v (at most FileVersion) after its version byte. Items
    // a file of that version lacks take the values an older record stands for.
    static void Read(PlayerProfile& p, fw::BinaryReader& r, std::int32_t v, bool& optionMoved) {
        const auto from = [v](std::int32_t first) { return v >= first; };
        auto& flags = p.storyFlags_;
        // Flags newer than the record are set to false rather than skipped, because the copy being
        // filled starts with the current profile's values and those would otherwise show through.
        const auto readFlags = [&](std::int32_t first, std::initializer_list<std::int32_t> numbers) {
            for (const std::int32_t n : numbers) {
                flags[static_cast<std::size_t>(n)] = from(first) ? r.ReadBoolean() : false;
            }
        };

        p.UpgradeCapacity = r.ReadInt32();
        p.UpgradePoints = r.ReadInt32();
        p.UnlockedOptions = r.ReadUInt32();
        readFlags(0, {0});
        readFlags(1, {7});
        if (v < 2) {
            // The first records kept bought options as spent points; they are refunded (up to a
            // limit) and the options and the flags of that time start afresh.
            for (const std::int32_t n : {8, 9, 10, 1, 7}) {
                flags[static_cast<std::size_t>(n)] = false;
            }
            p.UpgradeCapacity = MinimumUpgradeCapacity;
            // Each set option bit is worth one point: 4 points and 3 options give 7, while 9
            // points and 5 options give 14 and are cut to 11. The sum is 64 bits wide so that
            // large stored points cannot overflow before the limit applies.
            const std::int64_t refunded =
                static_cast<std::int64_t>(p.UpgradePoints) + MathUtil::PopCount32(p.UnlockedOptions);
            p.UpgradePoints = static_cast<std::int32_t>(std::min<std::int64_t>(refunded, FirstUpgradePointsLimit));
            p.UnlockedOptions = 0;
            flags[0] = false;
        }
        readFlags(2, {8, 9, 10, 1});
        readFlags(3, {2, 3, 4});
        p.RunCount = from(4) ? r.ReadUInt32() : 0;
        p.TotalRunTime = from(4) ? r.ReadDouble() : 0.0;
        p.TotalPlayTime = from(4) ? r.ReadDouble() : 0.0;
        for (std::uint32_t* total : {&p.StatTotal0, &p.StatTotal1, &p.StatTotal2, &p.StatTotal3, &p.StatTotal4}) {
            *total = from(4) ? r.ReadUInt32() : 0;
        }
        readFlags(5, {12, 13, 14, 15});
        p.CollectibleBits = from(6) ? r.ReadUInt32() : 0;
        readFlags(6, {38, 39, 40, 41});
        readFlags(7, {16, 11});
        readFlags(8, {5});
        // A record older than version 8 clears the entries but leaves the lists at their present
        // length, which SetDiscoveryState uses as its index limit.
        for (auto* states : {&p.DiscoveryGroup0, &p.DiscoveryGroup1, &p.DiscoveryGroup2, &p.DiscoveryTemplates}) {
            if (from(8)) {
                ReadStates(r, *states);
            } else {
                std::fill(states->begin(), states->end(), 0);
            }
        }
        // This has to follow the list reads, which would otherwise overwrite the entries set here.
        if (from(8) && p.TutorialFinished()) {
            // Finishing the guided introduction counts its actors as found.
            for (const std::int32_t index : {14, 15, 16}) {
                p.SetDiscoveryState(0, index, 2);
            }
            p.SetDiscoveryState(1, 8, 2);
        }
        // Before version 9 there was no separate enabled set, so everything unlocked counts as
        // enabled.
        p.EnabledOptions = from(9) ? r.ReadUInt32() : p.UnlockedOptions;
        for (float& score : p.RecentRunScores) {
            score = from(10) ? r.ReadSingle() : 0.0f;
        }
        p.TrendRunCount = from(10) ? r.ReadInt32() : 0;
        readFlags(10, {18, 21, 22});
        // Assigning the low half also clears the high half that came with the copy, so the OR at
        // the end of the record starts from zero there.
        p.CarriedRunFlag = from(11) ? r.ReadUInt32() : 0u;
        readFlags(12, {6});
        readFlags(13, {17});
        // Unlocked bits 0x00080000 become 0x01000000. The new option ends up enabled even if the
        // old one was switched off, and the old bit leaves both sets.
        if (v < 14 && (p.UnlockedOptions & MovedOptionOld) != 0) {
            // The achievements that buying the new option may bring follow once the record is applied.
            p.UnlockedOptions |= MovedOptionNew;
            p.EnabledOptions |= MovedOptionNew;
            p.RemoveOptions(MovedOptionOld);
            optionMoved = true;
        }
        const auto selections = Selections(p);
        // Records before version 15 get 1 for the first selection and 0 for the other ten.
        for (std::size_t k = 0; k < selections.size(); ++k) {
            *selections[k] = from(15) ? r.ReadInt32() : (k == 0 ? 1 : 0);
        }
        p.BestOptionScore = from(16) ? r.ReadInt32() : 0;
        readFlags(17, {23, 24, 25, 26});
        readFlags(18, {27, 28, 29, 30, 31, 32, 33, 34, 35, 36});
        for (bool* item : {&p.CollectionItem1, &p.CollectionItem2, &p.CollectionItem3, &p.CollectionItem4,
                           &p.CollectionItem5}) {
            *item = from(19) ? r.ReadBoolean() : false;
        }
        p.DialogueCounter = from(19) ? r.ReadInt32() : 0;
        p.ProgressLineShown = from(20) ? r.ReadBoolean() : false;
        // Older capacities below 6 are raised to it: a stored 4 becomes 6, a stored 9 stays 9.
        if (v < 21 && p.UpgradeCapacity < MinimumUpgradeCapacity) {
            p.UpgradeCapacity = MinimumUpgradeCapacity;
        }
        readFlags(22, {19, 20});
        // Must come after readFlags, which has just cleared flag 20 for these versions. Flag 18
        // dates from version 10, so in still older records both end up false.
        if (v < 22) {
            flags[20] = flags[18];
        }
        if (from(23)) {
            p.PlanThreshold = r.ReadInt32();
            p.PlanCounter = r.ReadInt32();
            ReadFlagArray(r, p.Achievements, "achievements");
        } else {
            // A record without a plan starts a new one, with a freshly drawn threshold and no
            // progress.
            p.PlanThreshold = p.DrawPlanThreshold();
            p.PlanCounter = 0;
            p.Achievements.fill(false);
        }
        if (from(24)) {
            ReadFlagArray(r, p.SecondaryFlags, "secondary flags");
        } else {
            p.SecondaryFlags.fill(false);
        }
        readFlags(25, {37});
        p.HasSavedRun = from(26) ? r.ReadBoolean() : false;
        // Starting from an empty snapshot keeps the current profile's run from surviving in the
        // copy when the record holds none.
        p.Snapshot = RunSnapshot();
        if (p.HasSavedRun) {
            p.Snapshot.Read(r, v);
            // The snapshot's bytes are consumed either way, so the items after it still line up;
            // one that turns out to have no data counts as no saved run.
            if (!p.Snapshot.HasData()) {
                p.HasSavedRun = false;
                p.Snapshot.Clear();
            }
        }
        for (std::int32_t* record : {&p.ModeRecord0, &p.ModeRecord1, &p.ModeRecord2, &p.ModeRecord3, &p.ModeRecord4}) {
            *record = from(27) ? r.ReadInt32() : 0;
        }
        p.MenuFlagA = from(27) ? r.ReadBoolean() : false;
        p.PlatformRequestDone = from(29) ? r.ReadBoolean() : false;
        if (from(30)) {
            // The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
            // A low half of 5 and a high half of 1 give 0x100000005.
            p.CarriedRunFlag |= static_cast<std::uint64_t>(r.ReadUInt32()) << 32;
        }
    }

private:

    static void WriteFlags(const PlayerProfile& p, fw::BinaryWriter& w, std::initializer_list<std::int32_t> numbers) {
        for (const std::int32_t n : numbers) {
            w.WriteBoolean(p.storyFlags_[static_cast<std::size_t>(n)]);
        }
    }

    template <std::size_t N>
    static void WriteFlagArray(const std::array<bool, N>& values, fw::BinaryWriter& w) {
        w.WriteInt32(static_cast<std::int32_t>(N));
        for (const bool value : values) {
            w.WriteBoolean(value);
        }
    }

    // A stored count, checked against the bytes left: a damaged count never drives a long loop.
    static std::int32_t ReadCount(fw::BinaryReader& r, std::size_t elementBytes, const char* what) {
        const std::int32_t count = r.ReadInt32();
        // The negative test runs first, as the cast would turn such a count into a huge one. With
        // 4-byte elements a count of 100 needs 400 bytes, so it throws when 300 are left.
        if (count < 0 || static_cast<std::uint64_t>(count) * elementBytes > r.Remaining()) {
            throw SaveDataError(std::string("profile record: ") + what + " count " + std::to_string(count) +
                                " does not fit the " + std::to_string(r.Remaining()) + " bytes left");
        }
        return count;
    }

    // Every stored value is consumed; those past the array's end are dropped, and entries the record
    // does not reach keep their value.
    static void ReadStates(fw::BinaryReader& r, std::vector<std::int32_t>& states) {
        const std::int32_t count = ReadCount(r, 4, "discovery");
        for (std::int32_t k = 0; k < count; ++k) {
            const std::int32_t state = r.ReadInt32();
            if (static_cast<std::size_t>(k) < states.size()) {
                states[static_cast<std::size_t>(k)] = state;
            }
        }
    }

    template <std::size_t N>
    static void ReadFlagArray(fw::BinaryReader& r, std::array<bool, N>& values, const char* what) {
        // One byte per flag is the size used for the check. A count of N + 3 reads three further
        // booleans and drops them, which keeps the reader in step with the next item.
        const std::int32_t count = ReadCount(r, 1, what);
        for (std::int32_t k = 0; k < count; ++k) {
            const bool value = r.ReadBoolean();
            if (static_cast<std::size_t>(k) < N) {
                values[static_cast<std::size_t>(k)] = value;
            }
        }
    }
};

std::vector<std::uint8_t> PlayerProfile::WriteRecord() const {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter writer(bytes);
    ProfileRecord::Write(*this, writer);
    return bytes;
}

void PlayerProfile::ReadRecord(std::span<const std::uint8_t> bytes) {
    fw::BinaryReader reader(bytes);
    const std::int32_t stored = reader.ReadByte();
    // The copy starts from the current values, which supplies the list sizes and whatever entries
    // the record does not reach. An exception during the read leaves the live profile untouched.
    PlayerProfile parsed(*this);
    bool optionMoved = false;
    // A newer record is read as if it were of FileVersion, taking the items known here and leaving
    // the rest unread.
    ProfileRecord::Read(parsed, reader, std::min(stored, FileVersion), optionMoved);
    parsed.LegacySave = stored <= 19;
    *this = std::move(parsed);
    // Set after the move, since the assignment above would replace keptBytes_ with the copy's
    // older value.
    if (stored > FileVersion) {
        // A newer program wrote it: what this one cannot read would be lost by the next save.
        keptBytes_.emplace(bytes.begin(), bytes.end());
    }
    if (optionMoved) {
        // A zero mask adds no option but checks the groups again, so achievements for the moved
        // option are unlocked on the live profile instead of the temporary copy.
        UnlockOptions(0);
    }
}

void PlayerProfile::LoadFrom(const std::optional<std::vector<std::uint8_t>>& stored) {
    // Set before reading, so an empty slot or a failed read also counts as loaded and later saves
    // can go ahead. ReadRecord's copy carries the value through its move.
    profileLoaded_ = true;
    if (stored) {
        try {
            ReadRecord(*stored);
        } catch (const fw::Error& error) {
            std::fprintf(stderr, "stonewake: the saved profile did not load (%s); it is kept as %s\n", error.what(),
                         KeptFileName().c_str());
            keptBytes_ = *stored;
        }
    }
    RederiveAchievements();
}

void PlayerProfile::Load() { LoadFrom(PlatformServices::Instance().GetSlotData(ProfileSlot)); }

void PlayerProfile::Save(bool keepRun, bool backup) {
    PlatformServices& services = PlatformServices::Instance();
    // Writing now would replace stored progress with a profile that never took it in. An empty
    // slot has nothing to lose, so saving is allowed there.
    if (!profileLoaded_ && services.GetSlotData(ProfileSlot)) {
        std::fprintf(stderr, "stonewake: the profile was not saved: the stored profile has not been loaded yet\n");
        return;
    }
    // The result stays in the profile after the save: passing keepRun as false drops the saved-run
    // mark, not just its place in this record.
    HasSavedRun = keepRun && Snapshot.HasData();
    const std::vector<std::uint8_t> bytes = WriteRecord();
    try {
        // A backup writes its own file and returns, leaving the slot and any kept bytes as they
        // were.
        if (backup) {
            PlatformServices::SaveLocal(bytes, BackupFileName().c_str());
            return;
        }
        // The kept bytes must reach their file before the slot is overwritten. They are released
        // only after that write succeeds, so a failure leaves them for the next save to try again.
        if (keptBytes_) {
            PlatformServices::SaveLocal(*keptBytes_, KeptFileName().c_str());
            keptBytes_.reset();
        }
    } catch (const std::exception& error) {
        // Without its copy the stored profile is not replaced.
        std::fprintf(stderr, "stonewake: the profile was not saved: %s\n", error.what());
        return;
    }
    services.SetSlotData(ProfileSlot, bytes);
}

std::string PlayerProfile::BackupFileName() { return std::string(PlatformServices::SlotFileName(ProfileSlot)) + ".bak"; }

std::string PlayerProfile::KeptFileName() { return std::string(PlatformServices::SlotFileName(ProfileSlot)) + ".old"; }

// Sets flags directly, without going through AchievementTracker, and never clears one, so
// achievements read from the record remain even where the progress below does not imply them.
void PlayerProfile::RederiveAchievements() {
    const auto mark = [this](std::int32_t n) { Achievements[static_cast<std::size_t>(n)] = true; };
    // The number of complete groups matters, not which ones: any two complete groups mark the
    // first two entries of OptionGroupAchievements.
    const std::int32_t groups = CountCompleteOptionGroups();
    for (std::int32_t c = 0; c < groups; ++c) {
        mark(OptionGroupAchievements[static_cast<std::size_t>(c)]);
    }
    if (MilestoneFlag()) {
        mark(7);
    }
    // The position is the template index and the value its achievement, so finding template 3
    // marks 20.
    constexpr std::array<std::int32_t, 7> ByTemplate = {9, 10, 11, 20, 26, 32, 33};
    for (std::int32_t k = 0; k < 7; ++k) {
        if (IsTemplateFound(k)) {
            mark(ByTemplate[static_cast<std::size_t>(k)]);
        }
    }
    if (Achievement22Earned()) {
        mark(22);
    }
    for (std::int32_t group = 0; group < 3; ++group) {
        if ((CollectibleBits & CollectibleGroupMask(group)) == CollectibleGroupMask(group)) {
            mark(FirstCollectibleAchievement + group);
        }
    }
    if (CollectionItem1 && CollectionItem2 && CollectionItem3 && CollectionItem4 && CollectionItem5) {
        mark(39);
    }
    // The two thresholds add up: a score of 4 marks 40 alone, a score of 5 marks both 40 and 41.
    if (BestOptionScore >= 3) {
        mark(40);
    }
    if (BestOptionScore >= 5) {
        mark(41);
    }
}

}  // namespace game
