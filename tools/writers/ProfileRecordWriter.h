#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace testsupport {

// Every item of a player profile record, by value; the defaults are those of a new profile. Story
// flags go by number; the arrays may be of any length (a record may hold more or fewer values than
// the profile's arrays).
struct ProfileRecordItems {
    std::int32_t UpgradeCapacity = 6;
    std::int32_t UpgradePoints = 0;
    std::uint32_t UnlockedOptions = 0;
    std::array<bool, 42> StoryFlags{};
    std::uint32_t RunCount = 0;
    double TotalRunTime = 0.0;
    double TotalPlayTime = 0.0;
    std::array<std::uint32_t, 5> StatTotals{};
    std::uint32_t CollectibleBits = 0;
    std::vector<std::int32_t> DiscoveryGroup0;
    std::vector<std::int32_t> DiscoveryGroup1;
    std::vector<std::int32_t> DiscoveryGroup2;
    std::vector<std::int32_t> DiscoveryTemplates;
    std::uint32_t EnabledOptions = 0;
    std::array<float, 5> RecentRunScores{};
    std::int32_t TrendRunCount = 0;
    // Its low 32 bits from version 11, its high 32 bits from version 30.
    std::uint64_t CarriedRunFlag = 0;
    std::array<std::int32_t, 11> OptionSelections = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::int32_t BestOptionScore = 0;
    std::array<bool, 5> CollectionItems{};
    std::int32_t DialogueCounter = 0;
    bool ProgressLineShown = false;
    std::int32_t PlanThreshold = 30;
    std::int32_t PlanCounter = 0;
    std::vector<bool> Achievements = std::vector<bool>(42, false);
    std::vector<bool> SecondaryFlags = std::vector<bool>(10, false);
    // The saved-run flag; when set, SnapshotBytes (a run snapshot as its writer serialised it for
    // the record's version) follow it.
    bool SavedRunPresent = false;
    std::vector<std::uint8_t> SnapshotBytes;
    std::array<std::int32_t, 5> ModeRecords{};
    bool MenuFlagA = false;
    bool PlatformRequestDone = false;
};

// The record as a program of the given format version wrote it: the version byte, then each item
// only from the version that introduced it (up to format 30; a larger version byte is written as
// given, with the items of format 30).
std::vector<std::uint8_t> WriteProfileRecord(const ProfileRecordItems& items, std::int32_t version);

}  // namespace testsupport
