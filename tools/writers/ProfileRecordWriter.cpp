/*
 * Serialises profile items into a byte vector laid out for a chosen format version. Each group of
 * fields is gated by the version that introduced it, and the gates run in ascending order, so for
 * the same items an older record equals the start of a newer one, apart from the version byte.
 * Moving a group or reordering its fields would shift everything after it.
 */
#include "tools/writers/ProfileRecordWriter.h"

#include <algorithm>
#include <initializer_list>

#include "framework/base/BinaryWriter.h"

namespace testsupport {

std::vector<std::uint8_t> WriteProfileRecord(const ProfileRecordItems& items, std::int32_t version) {
    std::vector<std::uint8_t> bytes;
    fw::BinaryWriter w(bytes);
    // Gates stop at 30: version 31 gets the same fields as 30, while the leading byte still says
    // 31.
    const std::int32_t v = std::min(version, 30);
    const auto from = [v](std::int32_t first) { return v >= first; };
    // Writes the numbered flags in list order, one boolean each, or nothing below the given
    // version. The order within a list is part of the layout and needn't be ascending, as in {8,
    // 9, 10, 1}.
    const auto flags = [&](std::int32_t first, std::initializer_list<std::int32_t> numbers) {
        if (from(first)) {
            for (const std::int32_t n : numbers) {
                w.WriteBoolean(items.StoryFlags[static_cast<std::size_t>(n)]);
            }
        }
    };
    // The count goes first, so an empty list still writes a zero.
    const auto states = [&](const std::vector<std::int32_t>& values) {
        w.WriteInt32(static_cast<std::int32_t>(values.size()));
        for (const std::int32_t value : values) {
            w.WriteInt32(value);
        }
    };
    const auto bools = [&](const std::vector<bool>& values) {
        w.WriteInt32(static_cast<std::int32_t>(values.size()));
        for (const bool value : values) {
            w.WriteBoolean(value);
        }
    };

    w.WriteByte(static_cast<std::uint8_t>(version));
    w.WriteInt32(items.UpgradeCapacity);
    w.WriteInt32(items.UpgradePoints);
    w.WriteUInt32(items.UnlockedOptions);
    flags(0, {0});
    flags(1, {7});
    flags(2, {8, 9, 10, 1});
    flags(3, {2, 3, 4});
    if (from(4)) {
        w.WriteUInt32(items.RunCount);
        w.WriteDouble(items.TotalRunTime);
        w.WriteDouble(items.TotalPlayTime);
        // No count is written here, unlike in the lists, so a reader has to know the length
        // beforehand.
        for (const std::uint32_t total : items.StatTotals) {
            w.WriteUInt32(total);
        }
    }
    flags(5, {12, 13, 14, 15});
    if (from(6)) {
        w.WriteUInt32(items.CollectibleBits);
    }
    flags(6, {38, 39, 40, 41});
    flags(7, {16, 11});
    flags(8, {5});
    if (from(8)) {
        states(items.DiscoveryGroup0);
        states(items.DiscoveryGroup1);
        states(items.DiscoveryGroup2);
        states(items.DiscoveryTemplates);
    }
    if (from(9)) {
        w.WriteUInt32(items.EnabledOptions);
    }
    if (from(10)) {
        for (const float score : items.RecentRunScores) {
            w.WriteSingle(score);
        }
        w.WriteInt32(items.TrendRunCount);
    }
    flags(10, {18, 21, 22});
    if (from(11)) {
        // The cast keeps the low 32 bits; the high half follows at the end from version 30. A
        // value of 0x100000002 writes 2 here and 1 there.
        w.WriteUInt32(static_cast<std::uint32_t>(items.CarriedRunFlag));
    }
    flags(12, {6});
    flags(13, {17});
    if (from(15)) {
        for (const std::int32_t selection : items.OptionSelections) {
            w.WriteInt32(selection);
        }
    }
    if (from(16)) {
        w.WriteInt32(items.BestOptionScore);
    }
    flags(17, {23, 24, 25, 26});
    flags(18, {27, 28, 29, 30, 31, 32, 33, 34, 35, 36});
    if (from(19)) {
        for (const bool item : items.CollectionItems) {
            w.WriteBoolean(item);
        }
        w.WriteInt32(items.DialogueCounter);
    }
    if (from(20)) {
        w.WriteBoolean(items.ProgressLineShown);
    }
    flags(22, {19, 20});
    if (from(23)) {
        w.WriteInt32(items.PlanThreshold);
        w.WriteInt32(items.PlanCounter);
        bools(items.Achievements);
    }
    if (from(24)) {
        bools(items.SecondaryFlags);
    }
    flags(25, {37});
    if (from(26)) {
        // The presence boolean is written either way, so a reader knows whether snapshot bytes
        // follow.
        w.WriteBoolean(items.SavedRunPresent);
        if (items.SavedRunPresent) {
            w.WriteBytes(items.SnapshotBytes);
        }
    }
    if (from(27)) {
        for (const std::int32_t record : items.ModeRecords) {
            w.WriteInt32(record);
        }
        w.WriteBoolean(items.MenuFlagA);
    }
    if (from(29)) {
        w.WriteBoolean(items.PlatformRequestDone);
    }
    if (from(30)) {
        // Placed last instead of beside the low half, which keeps the layout of earlier versions
        // unchanged.
        w.WriteUInt32(static_cast<std::uint32_t>(items.CarriedRunFlag >> 32));
    }
    return bytes;
}

}  // namespace testsupport
