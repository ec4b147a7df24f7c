// The player profile's load over arbitrary profile-slot bytes (a version byte, then the record).
// Every failure must be one of the framework's errors and must leave the profile exactly as it was;
// nothing may allocate by a count the bytes do not back; a record that loads must write back to a
// record that loads to the same profile (from its first rewrite on, for records before version 8).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "framework/base/Errors.h"
#include "game/services/PlayerProfile.h"

namespace {

// A profile as the start-up load sizes it, with arrays shorter and longer than seeds hold.
game::PlayerProfile Sized() {
    game::PlayerProfile profile;
    profile.DiscoveryGroup0.assign(20, 0);
    profile.DiscoveryGroup1.assign(10, 0);
    profile.DiscoveryGroup2.assign(5, 0);
    profile.DiscoveryTemplates.assign(8, 0);
    return profile;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    game::PlayerProfile profile = Sized();
    const std::vector<std::uint8_t> before = profile.WriteRecord();
    try {
        profile.ReadRecord(bytes);
    } catch (const fw::Error&) {
        if (profile.WriteRecord() != before) {
            std::abort();
        }
        return 0;
    }
    profile.RederiveAchievements();
    const std::vector<std::uint8_t> written = profile.WriteRecord();
    game::PlayerProfile again = Sized();
    again.ReadRecord(written);
    const std::vector<std::uint8_t> rewritten = again.WriteRecord();
    // Records from version 8 on store the discovery arrays, and every load of such a record marks the
    // introduction's actors found once the introduction is finished; an older record gets that mark
    // only from its first rewrite on.
    if (data[0] >= 8 && rewritten != written) {
        std::abort();
    }
    game::PlayerProfile third = Sized();
    third.ReadRecord(rewritten);
    if (third.WriteRecord() != rewritten) {
        std::abort();
    }
    return 0;
}
