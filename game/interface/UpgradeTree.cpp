/*
 * Runs the logic of the upgrade tree panel: a cursor moves over the root and 29 nodes, and
 * activating a node buys its option or switches it on or off. UpdateUpgradePanel is the entry for
 * each step; it advances running animations, moves the cursor by pointer and then by directions,
 * handles activation, steps the previews and finally remembers the inputs, against which the next
 * step detects fresh presses. Cursor and animation state lives in Upgrades, input memory in
 * Shared.Panels. The hover flags read here are written when the panel is drawn. Ownership is kept
 * as option bits in PlayerProfile, and ConstantTables maps a node to its bits.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>

#include "game/floors/Floor.h"
#include "game/interface/ActiveInput.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"

namespace game {

namespace {

// Has to be -1, since the navigation lookup adds 1 to the cursor to reach the root's entry 0. It
// must also differ from Stay, which means no move at all.
constexpr std::int32_t Root = UpgradeTreeGroup::RootCursor;
// No move in that direction.
constexpr std::int32_t Stay = -2;
// How long activation of a node is held off after opening the panel, buying or switching;
// SeedPanelInputs uses it for the shared cooldown too.
constexpr float PauseSeconds = 0.5f;
constexpr float HighlightLimit = 0.75f;
// A highlight left at the limit of 0.75 takes 0.25 seconds to fall to this threshold and then
// drops to zero, so the preview fades out briefly instead of vanishing at once.
constexpr float PreviewThreshold = 0.5f;
// A cursor move restarts the step here. The draw uses step 3 to show the fading cursor on the node
// just left, and shows the new cursor from step 4 on.
constexpr std::int32_t CursorMoveStep = 3;
constexpr std::int32_t CursorRestStep = 6;
constexpr std::int32_t SwitchOnFrameCount = 9;
constexpr std::int32_t SwitchOffFrameCount = 4;
// Tier 6 is not counted as a row; its wire is drawn whole and needs no locked count.
constexpr std::int32_t TierRowCount = 6;

constexpr std::int32_t CursorSound = 97;
constexpr std::int32_t SwitchOnSound = 98;
constexpr std::int32_t ShortSound = 99;
constexpr std::int32_t SwitchOffSound = 100;
// Screen-shake channels of the panel's feedback; the draw reads their offsets.
constexpr std::int32_t RefusalShakeChannel = 4;
// The details plate and the switch-on animation follow this channel, while the refusal channel
// moves the switched node and the currency counter.
constexpr std::int32_t SwitchShakeChannel = 5;

// The root's area; a node's is PanelNodeArea of its corner.
const fw::IntRect RootArea(216, 159, 48, 48);

// The first node of each tier 0-6, and one past the last.
constexpr std::array<std::int32_t, 8> TierStarts = {0, 4, 8, 13, 18, 22, 26, 29};

// Each member is a cursor target: a node number, Root, or Stay. Node 4, for example, sits in entry
// 5 and leads up to 13, down to the root and right to 5.
struct Moves {
    std::int32_t Up, Down, Left, Right;
};
// Where each direction leads from the root (entry 0) and from nodes 0-28 (entries 1-29).
constexpr std::array<Moves, 30> Navigation = {{
    {0, Stay, 0, 4},                                                         // root
    {8, Root, 1, 4},     {9, Root, 2, 0},     {10, Root, 3, 1},   {11, Root, Stay, 2},   // tier 0
    {13, Root, 8, 5},    {14, Root, 4, 6},    {15, Root, 5, 7},   {16, Root, 6, Stay},   // tier 1
    {18, 0, 9, 13},      {19, 1, 10, 8},      {20, 2, 11, 9},     {21, 3, 12, 10},       // tier 2
    {21, 3, Stay, 11},                                                                   //
    {22, 4, 18, 14},     {23, 5, 13, 15},     {24, 6, 14, 16},    {25, 7, 15, 17},       // tier 3
    {25, 7, 16, Stay},                                                                   //
    {28, 8, 19, 22},     {28, 9, 20, 18},     {28, 10, 21, 19},   {28, 11, Stay, 20},    // tier 4
    {27, 13, 18, 23},    {27, 14, 22, 24},    {27, 15, 23, 25},   {27, 16, 24, Stay},    // tier 5
    {Stay, 22, 28, 27},  {Stay, 22, 26, Stay}, {Stay, 18, Stay, 26},                     // tier 6
}};

bool IsNode(std::int32_t node) noexcept { return node >= 0 && node < UpgradeTreeGroup::NodeCount; }

// The bits of every node's mask together.
std::uint32_t TreeBits() {
    // Limiting the share to these bits keeps unlocked options outside the tree from counting
    // towards it.
    std::uint32_t bits = 0;
    for (const std::uint32_t mask : ConstantTables::Instance().GetOptionNodeMasks()) {
        bits |= mask;
    }
    return bits;
}

void Shake(std::int32_t channel) { SmallSingletonD::Instance().Trigger(1, 2, channel, fw::Vec2f::Zero, nullptr); }

}  // namespace

void UiManager::OpenUpgradePanel() { Upgrades.UpgradeOpenTimer = PauseSeconds; }

// Stores the inputs held at this moment as the previous ones, so a button still down when the
// panel opens does not count as a fresh press.
void UiManager::SeedPanelInputs(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress) {
    PanelMemory& memory = Shared.Panels;
    memory.RememberInputs(up, down, left, right, confirm);
    memory.PanelPrevPointerPress = pointerPress;
    memory.PanelCooldown = PauseSeconds;
}

// The node being left is kept for the fading cursor. Setting the cursor to where it already is
// restarts the animation but plays no sound.
void UiManager::SetUpgradeCursor(std::int32_t node) {
    UpgradeTreeGroup& tree = Upgrades;
    tree.UpgradePrevCursor = tree.UpgradeCursor;
    tree.UpgradeCursor = node;
    if (tree.UpgradePrevCursor != node) {
        PlayPanelSound(CursorSound);
    }
    tree.UpgradeCursorStep = CursorMoveStep;
    tree.UpgradeCursorTimer = 0.0f;
}

// Returns -1 for the root and other values that are no node. The loop needs no bound of its own
// because the last entry, 29, exceeds every node. Node 15 passes the starts 4, 8 and 13 but not
// 18, so its tier is 3.
std::int32_t UiManager::UpgradeTierOf(std::int32_t node) noexcept {
    if (!IsNode(node)) {
        return -1;
    }
    std::int32_t tier = 0;
    while (node >= TierStarts[static_cast<std::size_t>(tier) + 1]) {
        ++tier;
    }
    return tier;
}

// Zero stands for no option: the root, a number past the table, or a node whose entry is empty.
// The methods below test for it.
std::uint32_t UiManager::UpgradeNodeMask(std::int32_t node) {
    const auto masks = ConstantTables::Instance().GetOptionNodeMasks();
    return node >= 0 && static_cast<std::size_t>(node) < masks.size() ? masks[static_cast<std::size_t>(node)] : 0u;
}

// Takes the lowest set bit, so a mask of 8 gives option 3. The result is -1 without a mask or when
// the bit lies past the panel's options, and callers have to handle that before indexing.
std::int32_t UiManager::UpgradeOptionOf(std::int32_t node) {
    const std::uint32_t mask = UpgradeNodeMask(node);
    if (mask == 0) {
        return -1;
    }
    const std::int32_t bit = std::countr_zero(mask);
    return bit < UpgradeTreeGroup::UpgradeCount ? bit : -1;
}

// All bits of the mask must be unlocked. The test for zero is needed because an empty mask would
// otherwise match and pass for bought.
bool UiManager::IsUpgradeBought(std::int32_t node) {
    const std::uint32_t mask = UpgradeNodeMask(node);
    return mask != 0 && (PlayerProfile::Instance().UnlockedOptions & mask) == mask;
}

std::int32_t UiManager::UpgradePriceOf(std::int32_t node) {
    const std::uint32_t mask = UpgradeNodeMask(node);
    return mask == 0 ? 0 : ConstantTables::Instance().LookupBitValue(std::countr_zero(mask));
}

// A whole percentage, rounded down: 10 bought options of 29 give 1000 / 29 = 34.
std::int32_t UiManager::BoughtUpgradeShare() {
    const std::int32_t bought = std::popcount(PlayerProfile::Instance().UnlockedOptions & TreeBits());
    return bought * 100 / UpgradeTreeGroup::NodeCount;
}

// A capacity of 3 opens tiers 0 to 2. Within an open tier the first node is free to buy and the
// others need their inner neighbour first. Node 28 is the exception to counting back by one: 27
// and 28 sit on either side of 26, so both depend on 26.
bool UiManager::IsUpgradeNodeAvailable(std::int32_t node) const {
    const std::int32_t tier = UpgradeTierOf(node);
    if (tier < 0 || tier >= PlayerProfile::Instance().UpgradeCapacity) {
        return false;
    }
    if (node == TierStarts[static_cast<std::size_t>(tier)]) {
        return true;
    }
    return IsUpgradeBought(node == 28 ? 26 : node - 1);
}

// Counts from the outer end of a row inwards up to the first bought node, leaving out the row's
// first node. In row 0, with nodes 0 and 1 bought, nodes 3 and 2 count and the result is 2.
std::int32_t UiManager::CountLockedAtRowEnd(std::int32_t row) const {
    if (row < 0 || row >= TierRowCount) {
        return 0;
    }
    const std::int32_t first = TierStarts[static_cast<std::size_t>(row)];
    std::int32_t locked = 0;
    for (std::int32_t node = TierStarts[static_cast<std::size_t>(row) + 1] - 1; node > first; --node) {
        if (IsUpgradeBought(node)) {
            break;
        }
        ++locked;
    }
    return locked;
}

// Returns true when the close prompt was activated; the caller does the closing. Hover flags come
// from the latest draw, so they describe the prompts as last shown.
bool UiManager::UpdateUpgradePanel(bool up, bool down, bool left, bool right, bool confirm, bool pointerPress,
                                   bool pointerClick, float dt) {
    UpgradeTreeGroup& tree = Upgrades;
    PanelMemory& memory = Shared.Panels;
    StepUpgradeAnimations(dt);
    StepUpgradePointer();
    StepUpgradeDirections(up, down, left, right);
    if (tree.UpgradeOpenTimer > 0.0f) {
        tree.UpgradeOpenTimer -= dt;
    }

    const bool touch = activeinput::IsTouchPlay();
    const bool activating = touch ? pointerClick : confirm;
    // In touch play one click both activates and closes. Otherwise closing takes confirm together
    // with a pointer press, so confirm alone over the close prompt can still activate the node
    // under the cursor.
    const bool closing = touch ? pointerClick : pointerPress;
    bool close = false;
    if (activating && !memory.PanelPrevConfirm) {
        // Closing is tested first and does not wait for the pause timer, while activating a node
        // does.
        if (memory.PanelCloseHovered && closing) {
            close = true;
        } else if (IsNode(tree.UpgradeCursor) && tree.UpgradeOpenTimer <= 0.0f &&
                   (!touch || memory.PanelActivateHovered)) {
            ActivateUpgradeNode(tree.UpgradeCursor);
        }
    }
    StepUpgradePreviews(dt);

    // The activating input is stored in confirm's place, because the next step compares that same
    // value; in touch play it is the click.
    memory.RememberInputs(up, down, left, right, activating);
    return close;
}

// Runs before this step's input, so a cursor move or switch started later in the same step keeps
// its first frame until the next update.
void UiManager::StepUpgradeAnimations(float dt) {
    UpgradeTreeGroup& tree = Upgrades;
    StepPanelCursor(tree.UpgradeCursorStep, tree.UpgradeCursorTimer, CursorRestStep, dt);
    StepPanelFrames(tree.UpgradeOnFrame, tree.UpgradeOnTimer, SwitchOnFrameCount, dt);
    StepPanelFrames(tree.UpgradeOffFrame, tree.UpgradeOffTimer, SwitchOffFrameCount, dt);
}

void UiManager::StepUpgradePointer() {
    const std::optional<fw::IntPoint2> pointer = activeinput::Pointer();
    if (!pointer) {
        return;
    }
    fw::IntPoint2& last = Shared.Panels.LastPointerPosition;
    // Only a pointer that has moved takes the cursor; one lying still on a node would otherwise
    // pull it back after each move by directions.
    if (*pointer != last) {
        if (RootArea.ContainsPoint(*pointer) && Upgrades.UpgradeCursor != Root) {
            SetUpgradeCursor(Root);
        }
        for (std::int32_t node = 0; node < UpgradeTreeGroup::NodeCount; ++node) {
            const fw::IntRect area = PanelNodeArea(Upgrades.UpgradeNodePositions[static_cast<std::size_t>(node)]);
            if (area.ContainsPoint(*pointer) && Upgrades.UpgradeCursor != node) {
                SetUpgradeCursor(node);
            }
        }
    }
    last = *pointer;
}

// Acts on fresh presses only. Up wins over down and left over right, but one vertical and one
// horizontal move can happen together: the second lookup starts from the moved cursor, so up and
// left from the root lead to node 0 and then to node 1.
void UiManager::StepUpgradeDirections(bool up, bool down, bool left, bool right) {
    const PanelMemory& memory = Shared.Panels;
    // The cursor's entry in the table; the root is entry 0.
    const auto movesFrom = [this]() -> const Moves& {
        // The clamp keeps the index within the 30 entries whatever the cursor holds.
        return Navigation[static_cast<std::size_t>(std::clamp(Upgrades.UpgradeCursor, Root, 28) + 1)];
    };
    const auto go = [this](std::int32_t target) {
        if (target != Stay) {
            SetUpgradeCursor(target);
        }
    };
    if (up && !memory.PanelPrevUp) {
        go(movesFrom().Up);
    } else if (down && !memory.PanelPrevDown) {
        go(movesFrom().Down);
    }
    if (left && !memory.PanelPrevLeft) {
        go(movesFrom().Left);
    } else if (right && !memory.PanelPrevRight) {
        go(movesFrom().Right);
    }
}

void UiManager::StepUpgradePreviews(float dt) {
    UpgradeTreeGroup& tree = Upgrades;
    const std::int32_t highlighted =
        tree.UpgradeCursor == Root ? UpgradeTreeGroup::RootOption : UpgradeOptionOf(tree.UpgradeCursor);
    bool showing = false;
    for (std::int32_t k = 0; k < UpgradeTreeGroup::UpgradeCount; ++k) {
        float& highlight = tree.UpgradeHighlights[static_cast<std::size_t>(k)];
        if (k == highlighted) {
            highlight = std::min(highlight + dt, HighlightLimit);
        } else {
            // Below the threshold the value drops straight to zero, so a highlight that has not
            // reached 0.5 when the cursor leaves is lost and has to build up again from nothing.
            highlight -= dt;
            if (highlight < PreviewThreshold) {
                highlight = 0.0f;
            }
        }
        showing = showing || highlight >= PreviewThreshold;
    }
    for (std::size_t k = 0; k < tree.UpgradePreviewSheets.size(); ++k) {
        const auto frames = static_cast<std::int32_t>(tree.UpgradePreviewSheets[k].size());
        const float frameTime = tree.UpgradeFrameTimes[k];
        // Skips previews that cannot animate; the frame count is also the divisor of the remainder
        // below.
        if (frames == 0 || frameTime <= 0.0f) {
            continue;
        }
        // Rewinding while no preview shows makes the next one start at its first frame.
        if (!showing) {
            tree.UpgradeFrames[k] = 0;
            tree.UpgradeFrameTimers[k] = 0.0f;
            continue;
        }
        tree.UpgradeFrameTimers[k] += dt;
        if (tree.UpgradeFrameTimers[k] >= frameTime) {
            // The surplus time is carried over: 0.13 seconds against a frame time of 0.1 leaves
            // 0.03. At most one frame is advanced per call, even after a long step.
            tree.UpgradeFrameTimers[k] -= frameTime;
            tree.UpgradeFrames[k] = (tree.UpgradeFrames[k] + 1) % frames;
        }
    }
}

// One node and one direction animate at a time: the other direction's frame is set to -1, for not
// playing, and a new switch replaces a running one.
void UiManager::StartUpgradeSwitch(std::int32_t node, bool on) {
    UpgradeTreeGroup& tree = Upgrades;
    tree.UpgradeAnimNode = node;
    tree.UpgradeOnFrame = on ? 0 : -1;
    tree.UpgradeOnTimer = 0.0f;
    tree.UpgradeOffFrame = on ? -1 : 0;
    tree.UpgradeOffTimer = 0.0f;
}

// A bought node is toggled, an affordable one is bought, and one that costs too much gets the
// refusal sound and shake. A node that is not available yet is ignored without feedback.
void UiManager::ActivateUpgradeNode(std::int32_t node) {
    const std::uint32_t mask = UpgradeNodeMask(node);
    // A node the balance data leaves without an option has nothing to buy or switch.
    if (mask == 0) {
        return;
    }
    PlayerProfile& profile = PlayerProfile::Instance();
    UpgradeTreeGroup& tree = Upgrades;
    if (IsUpgradeBought(node)) {
        profile.ToggleOptions(mask);
        tree.UpgradeOpenTimer = PauseSeconds;
        // Read after the toggle, so this is the new state.
        const bool on = (profile.EnabledOptions & mask) != 0;
        StartUpgradeSwitch(node, on);
        PlayPanelSound(on ? SwitchOnSound : SwitchOffSound);
        if (on) {
            Shake(SwitchShakeChannel);
        }
        return;
    }
    if (!IsUpgradeNodeAvailable(node)) {
        return;
    }
    const std::int32_t price = UpgradePriceOf(node);
    // Pending and banked points are added in 64 bits, because the sum of two 32-bit amounts could
    // overflow.
    if (price > std::int64_t{profile.UpgradeCurrency} + profile.UpgradePoints) {
        StartUpgradeSwitch(node, false);
        PlayPanelSound(ShortSound);
        Shake(RefusalShakeChannel);
        return;
    }
    // The price comes out of the pending points alone, which may go below zero; banking then takes
    // the difference from the banked points.
    const std::int64_t pending = std::int64_t{profile.UpgradeCurrency} - price;
    // With 5 pending points, 10 banked and a price of 12, the sum of 15 suffices and the pending
    // amount becomes -7. The lower limit keeps the conversion back to 32 bits in range.
    profile.SetUpgradeCurrency(
        static_cast<std::int32_t>(std::max<std::int64_t>(pending, std::numeric_limits<std::int32_t>::min())));
    StartBanking(false);
    StartUpgradeSwitch(node, true);
    profile.UnlockOptions(mask);
    Floor::Instance().RefreshCurrentRoomDecor();
    PlayPanelSound(SwitchOnSound);
    Shake(SwitchShakeChannel);
    tree.UpgradeOpenTimer = PauseSeconds;
}

}  // namespace game
