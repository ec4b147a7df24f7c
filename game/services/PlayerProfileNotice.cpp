// The base-level notice: whether the unlock character has something new to say, so the floor can
// point the player to it. Each condition mirrors a line of the unlock talk that is still pending.
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"

namespace game {

namespace {

constexpr std::int32_t FoundState = 2;
// Entries of the featured discovery list whose finding opens a talk line.
constexpr std::int32_t FinalActorEntry = 6;
constexpr std::int32_t FourthActorEntry = 4;

bool IsFound(const std::vector<std::int32_t>& states, std::size_t k) noexcept {
    return k < states.size() && states[k] == FoundState;
}

}  // namespace

bool PlayerProfile::EvaluateBaseLevelNotice(const Room& room) const {
    // The first talks and the options.
    if (!SecondTalkDone() || !SeenLine11() || UnlockedOptions == 0u) {
        return true;
    }
    // The secret, its spot in this room, and the entry list it leads to.
    if ((SecretFoundFlag() && !SeenLine36()) || (SeenLine36() && !SeenLine37() && room.FeatureBKind() != 0) ||
        (SeenLine37() && !EntryListOpened())) {
        return true;
    }
    // How the last runs went.
    if (ShouldShowRepeatLine() || ShouldShowSecondRepeatLine()) {
        return true;
    }
    if (ShouldShowOutcomeLine2() || ShouldShowOutcomeLine3() || ShouldShowOutcomeLine5() || ShouldShowOutcomeLine6() ||
        ShouldShowOutcomeLine7() || ShouldShowEndingLine0() || ShouldShowEndingLine1() || ShouldShowEndingLine2() ||
        ShouldShowEndingLine3() || ShouldShowEndingLine4()) {
        return true;
    }
    // Progress made elsewhere that the talk has not yet answered.
    return (ObjectRoomsFlag() && !SeenLine17()) || (FirstMilestoneSeen() && !SeenLine62()) ||
           (!SeenLine80() && IsFound(DiscoveryTemplates, FinalActorEntry)) ||
           (!SeenLine84() && IsFound(DiscoveryTemplates, FourthActorEntry));
}

}  // namespace game
