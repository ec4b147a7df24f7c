/*
 * Exercises interactive objects from appearing to being pushed, bought, restocked or broken. An
 * object waits in state 0 to become a free one in state 1, or in state 2 to become a displayed one
 * in state 3. Update advances timers, animation and movement against the tile grid and the other
 * objects, while HandleInteraction takes 0 for picking up or buying and 1 for a strike. Results
 * are read from the object and from shared singletons such as the profile, pickup ring, HUD and
 * shake strengths. The fixture therefore resets that shared state around each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "game/data/EffectDatabase.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/services/ConstantTables.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/PickupPool.h"
#include "tests/support/game/PlainEffectTable.h"

namespace game {
namespace {

constexpr float Step = 1.0f / 60.0f;
// Options are bit positions in the profile's option masks, as used by Allow, and not mask values.
constexpr std::int32_t RerollOption = 8;
constexpr std::int32_t RestockOption = 21;
// The shift starts from a 64-bit one on purpose. A plain int shifted to bit 31 is negative, and
// widening it to 64 bits would set the whole upper half as well.
constexpr std::uint64_t FreeRestockFlag = std::uint64_t{1} << 31;

using Objects = std::vector<std::unique_ptr<InteractiveObject>>;

// Objects over a fresh profile, a room of empty tiles, effects from a plain table and sounds recorded
// instead of played; no player stands on the floor. Pickups and shakes start empty.
class InteractiveObjectBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ring is emptied before the profile is reset, so whatever collecting does to the
        // profile is overwritten by the values below.
        PickupPool::Instance().Ring().CollectAll();
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunFlags();
        // A level on which positions do not wrap; the test of the screen edges chooses its own.
        profile.GameMode = 2;
        profile.Level = 2;
        // Health starts below its maximum, so there is room both to pay with it and to heal.
        profile.Health = 3;
        profile.MaxHealth = 6;
        profile.Currency = 0;
        profile.BonusCurrency = 0;
        profile.SlotId0 = profile.SlotId1 = profile.SlotId2 = 0;
        profile.SecondaryFlags.fill(false);
        // Objects spawn effects by number, such as effect 35 when they appear. A number outside
        // the loaded table is an error, so the table has to reach past the highest one used.
        testsupport::LoadPlainEffects(121);
        InteractiveObject::SetSoundPlayer([this](std::int32_t sound) { sounds.push_back(sound); });
        Floor::Instance().SetPlayer(nullptr);
        SmallSingletonD::Instance().Reset();
        UiManager::Instance().Hud.HighlightedSlot = -1;
        tiles.fill(0);
    }
    void TearDown() override {
        PickupPool::Instance().Ring().CollectAll();
        SmallSingletonD::Instance().Reset();
        // The sound lambda captures the fixture and must not stay installed after it is gone.
        InteractiveObject::SetSoundPlayer(nullptr);
        testsupport::LoadPlainEffects(0);
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().ClearRunFlags();
    }

    // Sets the option in both masks, since unlocking and enabling are separate. Option 8, for
    // example, sets bit value 0x100 in each, and clearing EnabledOptions alone is later enough to
    // switch it off.
    static void Allow(std::int32_t option) {
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.UnlockedOptions |= 1u << option;
        profile.EnabledOptions |= 1u << option;
    }
    static std::int32_t WorldEffects() { return EffectsManager::Instance().Layer(1).Count(); }
    static std::int32_t Pickups() { return PickupPool::Instance().Ring().Count(); }
    // Kinds of the ring's pickups, oldest first.
    static std::vector<std::int32_t> PickupKinds() {
        std::vector<std::int32_t> kinds;
        const PickupRing& ring = PickupPool::Instance().Ring();
        for (std::int32_t i = 0; i < ring.Count(); ++i) {
            kinds.push_back(ring.At(i).Kind());
        }
        return kinds;
    }
    // Advances in many short steps and not one long one, so bounces and cooldowns play out as they
    // would frame by frame.
    void Run(InteractiveObject& object, Objects& room, std::int32_t steps) {
        for (std::int32_t i = 0; i < steps; ++i) {
            object.Update(Step, tiles, room);
        }
    }
    std::array<std::uint8_t, CollisionBox::TileCount> tiles{};
    std::vector<std::int32_t> sounds;
};

TEST_F(InteractiveObjectBehaviourTest, AnObjectComesIntoViewInTheStepItsCountdownRunsOutAndNotBefore) {
    struct Case {
        std::string name;
        bool display;
        bool altSound;
        std::int32_t shownState;
        std::int32_t sound;
    };
    for (const Case& c : {Case{"pending to displayed", true, true, 3, 147}, Case{"waiting to present", false, false, 1, 147},
                          Case{"waiting to present, kind-8 room", false, true, 1, 156}}) {
        EffectsManager::Instance().ClearAll();
        sounds.clear();
        InteractiveObject object(30, 0, 0, c.altSound, 100.0f, 100.0f);
        // The two ways in: Activate leads a displayed object from state 2 to 3, and DropAt leads a
        // free one from 0 to 1. Both are given a countdown of 0.1 s.
        if (c.display) {
            object.Activate(0.1f);
        } else {
            object.DropAt(100.0f, 100.0f, fw::Vec2f(0.0f, -1.0f), 0.1f);
        }
        // Taken after the object was started, so the check only asks that the cooldown does not
        // run while the object is hidden.
        const float cooldown = object.contactCooldown;
        Objects room;
        object.Update(0.06f, tiles, room);
        EXPECT_EQ(object.state, c.display ? 2 : 0) << c.name;
        EXPECT_FLOAT_EQ(object.animTimer, 0.0f) << c.name << ": nothing animates before it shows";
        EXPECT_FLOAT_EQ(object.contactCooldown, cooldown) << c.name;
        EXPECT_EQ(WorldEffects(), 0) << c.name;
        // The first step left 0.04 s of the countdown, so this one crosses zero. The animation
        // then gets the whole 0.06 s step, not just the 0.02 s that remain after the crossing.
        object.Update(0.06f, tiles, room);
        EXPECT_EQ(object.state, c.shownState) << c.name;
        EXPECT_EQ(WorldEffects(), 1) << c.name << ": effect 35 at its position";
        EXPECT_EQ(sounds, (std::vector<std::int32_t>{c.sound})) << c.name;
        EXPECT_FLOAT_EQ(object.animTimer, 0.06f) << c.name << ": the step goes on once it shows";
    }
}

TEST_F(InteractiveObjectBehaviourTest, TheIntroRowEndsInIdleOrSelectedAndBuildsThePriceTagFrameByFrame) {
    Objects room;
    for (const bool selected : {false, true}) {
        InteractiveObject object(30, 2, 0, false, 100.0f, 100.0f);
        object.Activate(0.0f);
        // Set on the field directly, because SetSelected would also play a sound and restart the
        // panel flash.
        object.selected = selected;
        ASSERT_EQ(object.animRow, 0);
        std::int32_t ticks = 0;
        // The tick limit turns an intro that never ends into a failed check instead of a hang.
        while (object.animRow == 0 && ticks < 100) {
            object.Update(0.08f, tiles, room);
            ++ticks;
        }
        EXPECT_EQ(object.animRow, selected ? 3 : 1) << selected;
        EXPECT_EQ(object.animFrame, 0) << selected;
        EXPECT_EQ(object.priceIntroStep, 0) << selected << ": a displayed object starts its price tag";
        // The tag starts at step 0 and gains one step per update up to 3. The fourth round checks
        // that it stays there.
        for (std::int32_t step = 1; step <= 4; ++step) {
            object.Update(0.08f, tiles, room);
            EXPECT_EQ(object.priceIntroStep, std::min(step, 3)) << selected;
        }
    }
    // The details panel's flash steps every 0.05 s and stays at 3.
    InteractiveObject object(30, 3, 0, false, 100.0f, 100.0f);
    for (const std::int32_t expected : {1, 2, 3, 3}) {
        object.Update(0.05f, tiles, room);
        EXPECT_EQ(object.flashStep, expected);
    }
}

TEST_F(InteractiveObjectBehaviourTest, FreeObjectsPushApartOnlyOnceBothContactCooldownsHaveRunOut) {
    Objects room;
    room.push_back(std::make_unique<InteractiveObject>(30, 1, 0, false, 100.0f, 100.0f));
    room.push_back(std::make_unique<InteractiveObject>(30, 1, 0, false, 110.0f, 100.0f));
    InteractiveObject& left = *room[0];
    InteractiveObject& right = *room[1];
    // Both get the same velocity, so there is no relative motion. If the left one turns round,
    // that comes from the overlap of two objects only 10 units apart.
    left.velocity = right.velocity = fw::Vec2f(50.0f, -60.0f);
    left.contactCooldown = 0.0f;
    right.contactCooldown = 0.5f;
    left.Update(Step, tiles, room);
    EXPECT_GT(left.velocity.X, 0.0f) << "no contact while one cooldown runs";

    // A cooldown slightly below zero counts as run out. The left object's position and both
    // velocities are set again because the step above has already moved it.
    right.contactCooldown = -0.01f;
    left.position = fw::Vec2f(100.0f, 100.0f);
    left.velocity = right.velocity = fw::Vec2f(50.0f, -60.0f);
    sounds.clear();
    left.Update(Step, tiles, room);
    EXPECT_LT(left.velocity.X, 0.0f) << "the left object goes left";
    EXPECT_FLOAT_EQ(right.velocity.X, 50.0f) << "the right one goes right";
    // Level heights: the upper object (equal y counts this one as the lower) bounces half as fast.
    EXPECT_FLOAT_EQ(right.velocity.Y, 30.0f);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{149}));
}

TEST_F(InteractiveObjectBehaviourTest, AFreeObjectFallsBouncesOnTheFloorAndComesToRest) {
    for (std::int32_t x = 0; x < CollisionBox::Columns; ++x) {
        // Tiles are 8 units square and stored row by row, so row 20 has its top at y = 160. The
        // object reaches 13 units below its position, which is why the resting height is checked
        // as Y + 13.
        tiles[static_cast<std::size_t>(x + CollisionBox::Columns * 20)] = 32;  // floor at y = 160
    }
    Objects room;
    InteractiveObject object(30, 1, 0, false, 100.0f, 100.0f);
    object.velocity = fw::Vec2f(40.0f, 0.0f);
    std::int32_t steps = 0;
    bool bounced = false;
    while (object.airborne && steps < 600) {
        object.Update(Step, tiles, room);
        // The object starts without vertical speed and gravity pulls it down, so a negative Y
        // velocity can only come from a bounce. The flag keeps that fact once seen, since the
        // speed turns positive again.
        bounced = bounced || object.velocity.Y < 0.0f;
        ++steps;
    }
    EXPECT_FALSE(object.airborne);
    EXPECT_TRUE(bounced) << "the first landing is fast enough to bounce";
    EXPECT_LE(object.Position().Y + 13.0f, 160.0f);
    EXPECT_GT(object.Position().Y + 13.0f, 159.0f);
    EXPECT_FALSE(sounds.empty());
    for (const std::int32_t sound : sounds) {
        EXPECT_EQ(sound, 149);
    }
    const fw::Vec2f rest = object.Position();
    // Compared exactly: even a tiny drift from gravity or from being pushed out of the floor would
    // show after ten more steps.
    Run(object, room, 10);
    EXPECT_EQ(object.Position(), rest) << "a resting object no longer moves";
}

TEST_F(InteractiveObjectBehaviourTest, FastMovesAreSweptInSmallStepsAndBrokenOnesGoNowhere) {
    for (std::int32_t y = 0; y < CollisionBox::Rows; ++y) {
        tiles[static_cast<std::size_t>(25 + CollisionBox::Columns * y)] = 32;  // a wall from x = 200 to 208
    }
    Objects room;
    InteractiveObject fast(30, 1, 0, false, 170.0f, 100.0f);
    // The right edge starts at 170 + 13 = 183, only 17 units from the wall, so moving the whole
    // distance before checking would put the object into it. The sweep has to stop it within one
    // unit of the wall's face at 200.
    fast.velocity = fw::Vec2f(1500.0f, 0.0f);  // about 25 units in one step: it would pass the wall
    fast.Update(Step, tiles, room);
    EXPECT_LE(fast.Position().X + 13.0f, 200.0f);
    EXPECT_GT(fast.Position().X + 13.0f, 199.0f);
    EXPECT_LT(fast.velocity.X, 0.0f) << "it bounces off the wall";

    struct Case {
        std::string name;
        fw::Vec2f velocity;
    };
    // A distance of 1e30 cannot be counted out in small steps, and infinity or NaN would spread
    // into the position for good. The position must stay finite and on the near side of the wall.
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& c : {Case{"huge", {1.0e30f, 0.0f}}, Case{"infinite", {inf, 0.0f}},
                          Case{"undefined", {std::numeric_limits<float>::quiet_NaN(), 0.0f}}}) {
        InteractiveObject object(30, 1, 0, false, 100.0f, 100.0f);
        object.velocity = c.velocity;
        object.Update(Step, tiles, room);
        EXPECT_TRUE(std::isfinite(object.Position().X) && std::isfinite(object.Position().Y)) << c.name;
        EXPECT_LT(object.Position().X, 200.0f) << c.name << ": never through the wall";
    }
}

TEST_F(InteractiveObjectBehaviourTest, OnTheLastLevelsAnObjectLeavingOneEdgeComesBackAtTheOther) {
    Objects room;
    for (const std::int32_t level : {5, 6}) {
        PlayerProfile::Instance().GameMode = level;
        InteractiveObject object(30, 1, 0, false, 334.0f, 100.0f);
        object.velocity = fw::Vec2f(300.0f, 0.0f);
        // At 300 units per second one step is 5 units, from 334 to 339. Level 6 wraps past 336 and
        // brings the object back near 3; on level 5 it stays beyond the edge with its velocity
        // reversed.
        object.Update(Step, tiles, room);
        if (level == 6) {
            EXPECT_GT(object.Position().X, 0.0f);
            EXPECT_LT(object.Position().X, 10.0f);
        } else {
            EXPECT_GT(object.Position().X, 336.0f);
            EXPECT_LT(object.velocity.X, 0.0f) << "past the edge it turns back";
        }
    }
}

TEST_F(InteractiveObjectBehaviourTest, StrikingAFreeObjectPushesItAndASecondStrikeWithinItsCooldownDoesNothing) {
    InteractiveObject object(30, 1, 0, false, 100.0f, 100.0f);
    // A strike sets the velocity to 300 along the given direction, and false is returned for a
    // mere push. The 0.25 s contact cooldown then swallows the second strike completely: neither
    // velocity nor sound changes.
    EXPECT_FALSE(object.HandleInteraction(1, fw::Vec2f(1.0f, 0.0f)));
    EXPECT_EQ(object.velocity, (fw::Vec2f{300.0f, 0.0f}));
    EXPECT_FLOAT_EQ(object.contactCooldown, 0.25f);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{149}));
    EXPECT_FALSE(object.HandleInteraction(1, fw::Vec2f(0.0f, -1.0f)));
    EXPECT_EQ(object.velocity, (fw::Vec2f{300.0f, 0.0f}));
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(InteractiveObjectBehaviourTest, WithRerollsAStruckSelectedObjectBreaksOrBecomesItsChainsNextKind) {
    Allow(RerollOption);
    struct Case {
        std::string name;
        std::int32_t kind;
        std::int32_t next;  // what a kept object becomes; its own kind when it is only pushed
    };
    for (const Case& c : {Case{"kind 0 to kind 1", 0, 1}, Case{"kind 34 is only pushed", 34, 34}}) {
        std::int32_t broken = 0;
        std::int32_t kept = 0;
        // Whether the object breaks or is kept is random, so many fresh objects are struck and
        // both outcomes have to turn up at least once.
        for (std::int32_t i = 0; i < 40; ++i) {
            // Leftover pickups from the previous round would otherwise count towards this object's
            // spill.
            PickupPool::Instance().Ring().CollectAll();
            InteractiveObject object(c.kind, 1, 0, false, 100.0f, 100.0f);
            object.selected = true;
            ASSERT_TRUE(object.HandleInteraction(1, fw::Vec2f(0.0f, -1.0f))) << c.name;
            if (object.IsFinished()) {
                ++broken;
                EXPECT_GE(Pickups(), 5) << c.name << ": it spills currency";
            } else {
                ++kept;
                EXPECT_EQ(object.Kind(), c.next) << c.name;
                EXPECT_EQ(object.state, 1) << c.name;
                EXPECT_EQ(object.velocity, (fw::Vec2f{0.0f, -300.0f})) << c.name << ": knocked along the strike";
            }
        }
        EXPECT_GT(broken, 0) << c.name;
        EXPECT_GT(kept, 0) << c.name;
    }
    // Without the option a selected object is only pushed.
    PlayerProfile::Instance().EnabledOptions = 0;
    InteractiveObject object(0, 1, 0, false, 100.0f, 100.0f);
    object.selected = true;
    EXPECT_FALSE(object.HandleInteraction(1, fw::Vec2f(1.0f, 0.0f)));
    EXPECT_EQ(object.Kind(), 0);
}

TEST_F(InteractiveObjectBehaviourTest, BreakingSpillsAQuarterOfThePriceInTheLargestPickupsAndSmallChange) {
    InteractiveObject object(30, 1, 1, false, 100.0f, 100.0f);
    object.rerollCount = 2;  // neither the price mode nor restocks change what it spills
    // Looked up without the price mode or restocks of the object, because the spill is based on
    // this plain value.
    const std::int32_t price = ConstantTables::Instance().LookupItemValue(30, false, 0);
    // Raised beforehand, so that finding it down afterwards shows Break lowered it.
    Floor::Instance().exitIndicatorShown = true;
    object.Break(fw::Vec2f::Zero);
    EXPECT_TRUE(object.IsFinished());
    EXPECT_FALSE(Floor::Instance().exitIndicatorShown);
    EXPECT_GT(SmallSingletonD::Instance().GetStrength(0), 0.0f);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{154}));

    std::int32_t worth = 0;
    std::int32_t smallChange = 0;
    // Walks the ring from the oldest pickup. Kind 0 is small change, and a larger kind after the
    // first of those would break the paying order.
    for (const std::int32_t kind : PickupKinds()) {
        if (kind == 0) {
            ++smallChange;
        } else {
            EXPECT_EQ(smallChange, 0) << "the small change comes last";
            worth += PickupPool::ValueTable()[static_cast<std::size_t>(kind)];
        }
    }
    // A remainder of 1 is left to the small change.
    EXPECT_GE(worth, price / 4 - 1);
    EXPECT_LE(worth, price / 4);
    EXPECT_GE(smallChange, 4);
    EXPECT_LE(smallChange, 7);
}

TEST_F(InteractiveObjectBehaviourTest, SpillingPaysOutInTheLargestDenominationsAlongTheStrike) {
    struct Case {
        std::int32_t amount;
        std::vector<std::int32_t> kinds;  // before the small change
    };
    // Worth by kind: 1, 2, 5, 10, 25.
    for (const Case& c : {Case{2, {1}}, Case{1, {}}, Case{37, {4, 3, 1}}, Case{60, {4, 4, 3}}, Case{0, {}}}) {
        PickupPool::Instance().Ring().CollectAll();
        InteractiveObject object(30, 4, 0, false, 100.0f, 100.0f);
        object.SpillCurrency(c.amount, fw::Vec2f(0.0f, -2.0f));
        std::vector<std::int32_t> kinds = PickupKinds();
        const std::size_t large = c.kinds.size();
        ASSERT_GE(kinds.size(), large + 4) << c.amount;
        EXPECT_EQ(std::vector<std::int32_t>(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(large)), c.kinds)
            << c.amount;
        for (std::int32_t i = 0; i < PickupPool::Instance().Ring().Count(); ++i) {
            const fw::Vec2f launch = PickupPool::Instance().Ring().At(i).LaunchVector();
            // Along (0, -2) turned by at most 80 degrees either way (the ring scales each launch).
            const float length = std::hypot(launch.X, launch.Y);
            EXPECT_GE(length, 1.5f - 1e-4f) << c.amount;
            EXPECT_LE(length, 2.4f + 1e-4f) << c.amount;
            EXPECT_LT(launch.Y / length, -std::cos(4.0f * std::numbers::pi_v<float> / 9.0f) + 1e-4f) << c.amount;
        }
    }
}

TEST_F(InteractiveObjectBehaviourTest, BuyingPaysFromBothCurrenciesOrHealthAndRefusesWhatCannotBePaid) {
    PlayerProfile& profile = PlayerProfile::Instance();
    UiManager& ui = UiManager::Instance();
    struct Case {
        // Each row gives the funds before the purchase and the state expected after it. A currency
        // price counts carried and banked money together but is taken from the carried part, so 30
        // - 70 leaves -40. Paying with health must leave at least one point, so 3 cannot pay 3
        // while 4 can.
        std::string name;
        std::int32_t kind;  // in game mode 0: kind 3 costs 70 (a maximum-health raise that heals 1 when
                            // bought with currency), kind 5 costs 90, kind 13 three health points
        std::int32_t priceMode;
        std::int32_t carried;
        std::int32_t banked;
        std::int32_t health;
        bool bought;
        std::int32_t carriedAfter;
        std::int32_t healthAfter;
        // Shake channel expected on a refusal; -1 when the purchase succeeds and no channel is
        // looked up.
        std::int32_t refusalChannel;
        std::vector<std::int32_t> sounds;
    };
    const std::vector<Case> cases = {
        {"30 carried and 50 banked buy at 70", 3, 0, 30, 50, 3, true, -40, 4, -1, {148, 152}},
        {"80 in all do not buy at 90", 5, 0, 30, 50, 3, false, 30, 3, 3, {151}},
        {"health 3 cannot pay 3", 13, 1, 0, 0, 3, false, 0, 3, 2, {151}},
        {"health 4 pays 3", 13, 1, 0, 0, 4, true, 0, 1, -1, {173, 148, 152}},
    };
    // The fixture plays another mode, and the prices in the table hold for mode 0.
    profile.GameMode = 0;
    for (const Case& c : cases) {
        SmallSingletonD::Instance().Reset();
        sounds.clear();
        InteractiveObject object(c.kind, 3, c.priceMode, false, 100.0f, 100.0f);
        object.selected = true;
        // Checks the price first, so a changed price table fails here and not as a puzzling wrong
        // balance further down.
        ASSERT_EQ(object.Price(), c.priceMode == 1 ? 3 : (c.kind == 3 ? 70 : 90)) << c.name;
        profile.Currency = c.carried;
        profile.BonusCurrency = c.banked;
        profile.Health = c.health;
        // Cleared so the value read later belongs to this case: 1 after a currency purchase, 7
        // after a refused currency price, and 0 when health was the price.
        ui.Hud.BankingFrame = 0;

        EXPECT_FALSE(object.HandleInteraction(0, fw::Vec2f::Zero)) << c.name;
        EXPECT_EQ(object.IsFinished(), c.bought) << c.name;
        EXPECT_EQ(profile.Currency, c.carriedAfter) << c.name;
        EXPECT_EQ(profile.BonusCurrency, c.banked) << c.name << ": the banked currency is left to the HUD";
        EXPECT_EQ(profile.Health, c.healthAfter) << c.name;
        EXPECT_EQ(sounds, c.sounds) << c.name;
        const bool currencyBought = c.bought && c.priceMode == 0;
        // A purchase banks; a currency price the player cannot pay plays the short popup.
        EXPECT_EQ(ui.Hud.BankingFrame, currencyBought ? 1 : (!c.bought && c.priceMode == 0 ? 7 : 0)) << c.name;
        if (c.bought) {
            // Channel 2 shakes for a purchase paid with health and stays still for one paid with
            // currency.
            EXPECT_EQ(SmallSingletonD::Instance().GetStrength(2) > 0.0f, c.priceMode == 1) << c.name;
        } else {
            EXPECT_EQ(object.animRow, 4) << c.name << ": the refusal animation plays";
            EXPECT_GT(SmallSingletonD::Instance().GetStrength(c.refusalChannel), 0.0f) << c.name;
        }
    }
}

TEST_F(InteractiveObjectBehaviourTest, ASlotItemWithNoRoomIsRefusedUnlessTheHudHoldsAChosenSlot) {
    PlayerProfile& profile = PlayerProfile::Instance();
    // All three slots are taken, so there is no free one to fall back on.
    profile.SlotId0 = 4;
    profile.SlotId1 = 2;
    profile.SlotId2 = 3;
    UiManager& ui = UiManager::Instance();
    ui.Level.SlotPulses = {};
    InteractiveObject offered(45, 1, 0, false, 100.0f, 100.0f);  // slot id 4, already held
    EXPECT_TRUE(offered.HandleInteraction(0, fw::Vec2f::Zero));
    // The return value is true on a refusal as well as on a pickup, so the outcome has to be read
    // from the object's state.
    EXPECT_EQ(offered.state, 1) << "refused";
    for (const SlotPulse& pulse : ui.Level.SlotPulses) {
        EXPECT_EQ(pulse.Frame, 0) << "every slot pulses";
    }
    EXPECT_GT(SmallSingletonD::Instance().GetStrength(5), 0.0f);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{151}));

    ui.Hud.HighlightedSlot = 1;
    InteractiveObject chosen(45, 1, 0, false, 100.0f, 100.0f);
    EXPECT_TRUE(chosen.HandleInteraction(0, fw::Vec2f::Zero));
    EXPECT_TRUE(chosen.IsFinished()) << "the chosen slot is replaced";
    // TearDown does not touch this HUD field, so the test puts it back for whatever runs next in
    // the process.
    ui.Hud.HighlightedSlot = -1;
}

TEST_F(InteractiveObjectBehaviourTest, RestockingCyclesThroughTwoAlternativesAndRaisesThePriceTwice) {
    Allow(RestockOption);
    for (const bool freeRestocks : {false, true}) {
        // The flag makes restocks free. Assigning the whole field also clears it again for the run
        // without it.
        PlayerProfile::Instance().RunFlags = freeRestocks ? FreeRestockFlag : 0;
        InteractiveObject object(0, 3, 0, false, 100.0f, 100.0f);
        object.selected = true;
        std::vector<std::int32_t> kinds = {object.Kind()};
        for (std::int32_t i = 0; i < 3; ++i) {
            sounds.clear();
            EXPECT_FALSE(object.HandleInteraction(1, fw::Vec2f(1.0f, 0.0f)));
            kinds.push_back(object.Kind());
            EXPECT_EQ(object.state, 3);
            EXPECT_EQ(object.priceIntroStep, -1) << "the tag builds up again";
            EXPECT_EQ(sounds, (std::vector<std::int32_t>{147}));
            // A strike within the contact cooldown may be ignored, so it is cleared to let the
            // next restock follow at once.
            object.contactCooldown = 0.0f;
        }
        ASSERT_TRUE(object.Alternatives().has_value());
        // The first kind stays in the list as entry 0 and two more are added, so the index goes 0,
        // 1, 2 and back to 0. Three restocks raise the count only to 2, and not at all when they
        // are free.
        EXPECT_EQ(*object.Alternatives(), (std::vector<std::int32_t>{kinds[0], kinds[1], kinds[2]}));
        EXPECT_EQ(kinds[3], kinds[0]) << "the fourth restock shows the first kind again";
        EXPECT_EQ(object.AlternativeIndex(), 0);
        EXPECT_EQ(object.RerollCount(), freeRestocks ? 0 : 2);
    }
}

TEST_F(InteractiveObjectBehaviourTest, RestockingEquipmentShowsEachAlternativeWithItsOwnOptions) {
    Allow(RestockOption);
    // Done after Allow, which has already enabled restocking. Only the unlocked mask is widened
    // here, to every option.
    PlayerProfile::Instance().UnlockedOptions = ~0u;
    InteractiveObject object(InteractiveObject::EquipmentKind{3}, 3, 0, false, 100.0f, 100.0f);
    object.selected = true;
    // Taken before the strike, because restocking replaces the options that are shown. They must
    // reappear as entry 0 of the three option lists.
    const std::array<std::int32_t, 3> first = {object.Option1(), object.Option2(), object.Option3()};
    EXPECT_FALSE(object.HandleInteraction(1, fw::Vec2f::Zero));
    ASSERT_TRUE(object.AltOptions1() && object.AltOptions2() && object.AltOptions3());
    ASSERT_EQ(object.Alternatives()->size(), 3u);
    EXPECT_EQ((std::array<std::int32_t, 3>{(*object.AltOptions1())[0], (*object.AltOptions2())[0],
                                            (*object.AltOptions3())[0]}),
              first);
    EXPECT_EQ(object.Kind(), (*object.Alternatives())[1]);
    EXPECT_GE(object.Kind(), InteractiveObject::FirstEquipmentKind);
    // The option lists run in parallel with the kinds: after one restock the object shows entry 1
    // of each. Reading kind and options from different entries would pair an item with another
    // one's options.
    EXPECT_EQ((std::array<std::int32_t, 3>{object.Option1(), object.Option2(), object.Option3()}),
              (std::array<std::int32_t, 3>{(*object.AltOptions1())[1], (*object.AltOptions2())[1],
                                            (*object.AltOptions3())[1]}));
}

TEST_F(InteractiveObjectBehaviourTest, SelectingADisplayedObjectReactsAndRestartsThePanelFlash) {
    InteractiveObject object(30, 3, 0, false, 100.0f, 100.0f);
    object.animRow = 1;
    // Set to its final value, so that the 0 read below can only come from the restart.
    object.flashStep = 3;
    object.SetSelected(true);
    EXPECT_EQ(object.animRow, 2);
    EXPECT_EQ(object.flashStep, 0);
    EXPECT_EQ(sounds, (std::vector<std::int32_t>{150})) << "a selected object's reaction is silent";
    object.SetSelected(true);
    EXPECT_EQ(sounds.size(), 1u) << "only on becoming selected";

    // A selected slot item marks its secondary flag every step.
    InteractiveObject slot(47, 1, 0, false, 100.0f, 100.0f);
    slot.SetSelected(true);
    Objects room;
    slot.Update(Step, tiles, room);
    EXPECT_TRUE(PlayerProfile::Instance().IsSecondaryFlagSet(6));
}

}  // namespace
}  // namespace game
