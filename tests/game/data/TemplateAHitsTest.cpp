/*
 * Checks what a hit does to a live actor: damage and its multipliers, stuns, knockback, repeated
 * ids, the change of form, banked freeze damage, contact between actors and dropped pickups. The
 * fixture puts the shared profile, interface, hit-stop and effect singletons into a known state
 * and builds the actor by hand. Tests then set timers and flags directly, call hit methods and
 * compare fields, as no update loop runs to count time down. Part of each outcome lands in the
 * singletons, such as score, boss damage and achievements.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/TemplateA.h"
#include "game/interface/UiManager.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonC.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "tests/game/data/FeaturedActorRecords.h"
#include "tools/writers/EffectRecordWriter.h"

namespace game {
namespace {

constexpr float FloatMax = std::numeric_limits<float>::max();
// These numbers index the four clips that MakeActor adds, so they must follow any change to its
// loop.
constexpr std::int32_t RegularClip = 0;
constexpr std::int32_t StunClip = 1;
constexpr std::int32_t DyingClip = 2;
constexpr std::int32_t TransformClip = 3;

// A live featured actor of 100 health with a stun, a dying and a transform clip, in a profile at its
// defaults (no options, no run flags, no difficulty selections) and with effect definitions for every
// effect a hit spawns.
class FeaturedHits : public ::testing::Test {
protected:
    // The singletons outlive a test, so values left by an earlier one would change the numbers
    // here. BossDamage has to start at 0 because tests compare it as a total.
    void SetUp() override {
        PlayerProfile& profile = Profile();
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.GameMode = 2;
        profile.SelectionsActive = false;
        // Eight entries make 3, the record id from MakeActor, a valid index.
        profile.DiscoveryTemplates.assign(8, 0);
        UiManager::Instance().Hud.BossDamage = 0.0f;
        SmallSingletonC& hitStop = SmallSingletonC::Instance();
        hitStop.Timer = 0.0f;
        hitStop.SelectedFreeze = 0.0f;
        hitStop.SelectedSlow = 0.0f;
        // The 200 definitions are all alike, so effect numbers 0 to 199 resolve whichever one a
        // hit picks.
        const std::vector<Effect> definitions(200, testsupport::EffectRecordWriter::Simple(1, 1.0f));
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        EffectDatabase::Instance().Read(reader);
        EffectsManager::Instance().ClearAll();
        actor = MakeActor();
    }
    void TearDown() override {
        PickupPool::Instance().CollectAll();
        Profile().ResetToDefaults();
    }

    static PlayerProfile& Profile() { return PlayerProfile::Instance(); }
    static void SetOption(std::int32_t n) {
        Profile().UnlockedOptions |= 1u << n;
        Profile().EnabledOptions |= 1u << n;
    }
    // The 1 is widened before the shift because flags go past 31: flag 43 is used below.
    static void SetRunFlag(std::int32_t n) { Profile().RunFlags |= std::uint64_t{1} << n; }

    // A second call gives a test a clean start: full health, no stun and no remembered hit ids.
    // Health is set by hand because this actor is neither read nor cloned.
    static std::shared_ptr<TemplateA> MakeActor() {
        auto made = std::make_shared<TemplateA>();
        made->RecordId = 3;
        for (std::int32_t c = 0; c < 4; ++c) {
            made->Clips.push_back(records::Clip(10));
        }
        made->StunClip1 = StunClip;
        made->StunClip2 = StunClip;
        made->DyingClip = DyingClip;
        made->MaxHealth1 = 100;
        made->MaxHealth2 = 40;
        made->Health = 100.0f;
        made->CurrentClip = RegularClip;
        return made;
    }

    std::shared_ptr<TemplateA> actor;
};

// The code is 1 for damage alone, 3 when the hit also stuns and 0 when it is refused. Knockback
// lasts 0.8 times the strength, which is held to 1: 0.5 gives 0.4 and 2 gives 0.8. A
// knockback-proof actor shakes instead of moving but is still stunned.
TEST_F(FeaturedHits, AHeavyHitKnocksAndStunsOnlyATelegraphingOrStunnedActor) {
    struct Case {
        const char* name;
        bool telegraph;
        bool proof;
        std::int32_t code;
        float shake;
        float knockbackTime;
        bool stunned;
    };
    for (const Case& c : {Case{"calm", false, false, 1, 0.0f, 0.0f, false},
                          Case{"telegraphing", true, false, 3, 0.0f, 0.4f, true},
                          Case{"telegraphing, knockback-proof", true, true, 3, 0.65f, 0.0f, true}}) {
        SCOPED_TRACE(c.name);
        actor = MakeActor();
        actor->TelegraphOn = c.telegraph;
        actor->KnockbackProof1 = c.proof;
        actor->HitAnotherActor = true;
        EXPECT_EQ(actor->HeavyHit(9, {3.0f, 4.0f}, fw::Vec2f::Zero, 0.5f), c.code);
        EXPECT_FLOAT_EQ(actor->Health, 100.0f - 1.25f) << "the combo pitch is 1 without option 12";
        EXPECT_FLOAT_EQ(actor->ShakeTime, c.shake);
        EXPECT_FLOAT_EQ(actor->KnockbackTime, c.knockbackTime);
        EXPECT_EQ(actor->IsStunned(), c.stunned);
        EXPECT_EQ(actor->CurrentClip, c.stunned ? StunClip : RegularClip);
        EXPECT_EQ(actor->HasHitAnotherActor(), !c.stunned) << "only a hit that moves or stuns clears the flag";
        EXPECT_EQ(Profile().Achievements[14], c.stunned) << "a stun from a hit of strength 1 or less";
        // The profile is shared by the cases, and a flag left set would fail the strength 2 check
        // further down.
        Profile().Achievements[14] = false;
    }
    EXPECT_FLOAT_EQ(actor->KnockbackStartSpeed, 0.0f);

    actor = MakeActor();
    actor->TelegraphOn = true;
    actor->Position = {10.0f, 10.0f};
    // The expected direction comes from the third argument, not the second: (13 - 10, 14 - 10) =
    // (3, 4), divided by its length 5, is (0.6, 0.8).
    actor->HeavyHit(1, {1.0f, 0.0f}, {13.0f, 14.0f}, 2.0f);
    EXPECT_FLOAT_EQ(actor->KnockbackDirection.X, 0.6f) << "a point aims the knockback away from it";
    EXPECT_FLOAT_EQ(actor->KnockbackDirection.Y, 0.8f);
    EXPECT_FLOAT_EQ(actor->KnockbackTime, 0.8f) << "strength counts up to 1";
    EXPECT_FLOAT_EQ(actor->KnockbackStartSpeed, 700.0f);
    EXPECT_TRUE(actor->KnockbackStarting);
    EXPECT_FALSE(Profile().Achievements[14]);

    EXPECT_EQ(actor->HeavyHit(5, {}, {}, FloatMax), 3);
    const float health = actor->Health;
    EXPECT_EQ(actor->HeavyHit(5, {}, {}, FloatMax), 0) << "a repeated id at full strength";
    EXPECT_FLOAT_EQ(actor->Health, health);
    EXPECT_EQ(actor->HeavyHit(5, {}, {}, 1.0f), 3) << "other strengths are not deduplicated";
}

// The factors multiply: 10 * 1.2 * 1.1 * 1.5 = 19.8, leaving 80.2 health. BossDamage grows by the
// share of full health, 0.198. TakeDamage returns false because the actor survives; true reports a
// defeat.
TEST_F(FeaturedHits, StunRunFlagAndVulnerabilityMultiplyTheDamage) {
    Profile().SetStatLevel5(4);
    SetRunFlag(4);
    actor->StunTime = 1.0f;
    actor->MakeVulnerable();
    EXPECT_FALSE(actor->TakeDamage(10.0f, 0, {}));
    const float dealt = 10.0f * 1.2f * 1.1f * 1.5f;
    EXPECT_FLOAT_EQ(actor->Health, 100.0f - dealt);
    EXPECT_FLOAT_EQ(UiManager::Instance().Hud.BossDamage, dealt / 100.0f);

    // Kind 7 pays out what a freeze has banked: 4 * 1.5 = 6, without the 1.2 and 1.1. BossDamage
    // is zeroed first so that a second report of the same damage would show.
    actor->FreezeDamage = 4.0f;
    UiManager::Instance().Hud.BossDamage = 0.0f;
    actor->TakeDamage(4.0f, 7, {});
    EXPECT_FLOAT_EQ(actor->Health, 100.0f - dealt - 6.0f) << "the freeze's damage only counts the vulnerability";
    EXPECT_FLOAT_EQ(actor->FreezeDamage, 0.0f);
    EXPECT_FLOAT_EQ(UiManager::Instance().Hud.BossDamage, 0.0f) << "the freeze reported its hits as they came";
}

TEST_F(FeaturedHits, AForcedDefeatScoresOnlyTheHealthItRemoved) {
    // Without a transform clip the defeat is final, not a change of form.
    actor->TransformClip = -1;
    const float score = Profile().RunScore;
    EXPECT_TRUE(actor->TakeDamage(FloatMax, 13, {}));
    EXPECT_FLOAT_EQ(Profile().RunScore - score, 100.0f);
    EXPECT_FLOAT_EQ(UiManager::Instance().Hud.BossDamage, 1.0f);
    EXPECT_FALSE(actor->TakeDamage(5.0f, 0, {})) << "no health, no damage";
}

// A push that lands locks out others for 0.1 s and takes an eighth off Recovery. The refused one
// must not restart the lock, or a steady stream of pushes would keep it shut.
TEST_F(FeaturedHits, APushHitWithinItsLockIsRefusedAndChangesNothing) {
    EXPECT_TRUE(actor->PushHit(8.0f, 0.0f, 0.0f, {}));
    EXPECT_FLOAT_EQ(actor->HitLockTime, 0.1f);
    actor->HitLockTime -= 0.05f;  // the update's count-down 0.05 s later
    const float health = actor->Health;
    EXPECT_FALSE(actor->PushHit(8.0f, 0.0f, 0.0f, {}));
    EXPECT_FLOAT_EQ(actor->Health, health);
    EXPECT_FLOAT_EQ(actor->Recovery, 0.875f);
    EXPECT_FLOAT_EQ(actor->HitLockTime, 0.05f);
}

// Each blast deals 0.875 of the one before: 8, 7, 6.125, 5.359375 and 4.689453125. That is about
// 31.2 in all, so the actor survives and no amount is cut short by its health.
TEST_F(FeaturedHits, BlastHitsInOneStepLoseAnEighthEach) {
    const float d = 8.0f;
    const std::vector<float> expected = {d, 0.875f * d, 0.765625f * d, 0.669921875f * d, 0.586181640625f * d};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const float before = actor->Health;
        actor->BlastHit(false, false, 7, d, 0.0f, 0.0f, {}, 1.0f);
        EXPECT_FLOAT_EQ(before - actor->Health, expected[i]) << "hit " << i;
    }
    const float before = actor->Health;
    // The first argument turns the id check on. The five blasts before ran without it but still
    // recorded id 7, so this one deals nothing.
    actor->BlastHit(true, false, 7, d, 0.0f, 0.0f, {}, 1.0f);
    EXPECT_FLOAT_EQ(actor->Health, before) << "a deduplicating blast with the recorded id";
}

// The push has to come first, as it sets the mark that the strike is doubled by: 3.75 * 2 = 7.5 at
// an attack factor of 1.
TEST_F(FeaturedHits, SlotItemsMarkAndChillThroughPushHits) {
    Profile().SlotId0 = 3;
    Profile().SlotId2 = 8;
    SetRunFlag(43);
    actor->PushHit(2.0f, 0.0f, 0.0f, {});
    EXPECT_FLOAT_EQ(actor->MarkTime, 1.875f);
    EXPECT_FLOAT_EQ(actor->ChillTime, 1.5f);
    const float before = actor->Health;
    actor->StrikeHit(1, {});
    EXPECT_FLOAT_EQ(before - actor->Health, Profile().ComputeAttackFactor() * 3.75f * 2.0f) << "marked: double";
}

TEST_F(FeaturedHits, TheStrikeComboIsCappedAndRepeatedIdsAreIgnored) {
    SetOption(12);
    actor->ComboValue = 7.0f;
    EXPECT_TRUE(actor->StrikeHit(4, {}));
    EXPECT_FLOAT_EQ(actor->ComboPitch, 10.0f);
    EXPECT_FLOAT_EQ(actor->ComboPrevious, 5.5f);
    EXPECT_FLOAT_EQ(actor->ComboValue, 6.5f);
    EXPECT_FLOAT_EQ(actor->GetComboValueA(), 1.0f);
    EXPECT_FLOAT_EQ(actor->GetComboValueB(), 1.0f);
    const float health = actor->Health;
    EXPECT_FALSE(actor->StrikeHit(4, {}));
    // An actor that no light hit has touched remembers -1, so a real first hit must not carry that
    // id.
    EXPECT_FALSE(actor->LightHit(-1, {})) << "ids start at -1";
    EXPECT_FLOAT_EQ(actor->Health, health);
    EXPECT_TRUE(actor->LightHit(4, {})) << "each kind keeps its own id";
}

// The 150 damage exceeds the first form's 100, but the surplus is not carried over: the second
// form starts at MaxHealth2, 40.
TEST_F(FeaturedHits, TheFirstDefeatTransformsAtTheSecondFormsOwnHealthAndTheSecondDies) {
    actor->TransformClip = TransformClip;
    Profile().SelectionsActive = true;
    // This selection doubles the maximum behind the health fraction, 40 * 2 = 80, but not the
    // starting health, hence 40 / 80 = 0.5.
    Profile().OptionSelection3 = 2;
    actor->StunTime = 1.0f;
    actor->MarkTime = 1.0f;
    EXPECT_TRUE(actor->TakeDamage(150.0f, 2, {}));
    EXPECT_TRUE(actor->SecondForm);
    EXPECT_FLOAT_EQ(actor->Health, 40.0f) << "unscaled";
    EXPECT_FLOAT_EQ(actor->GetHealthFraction(), 0.5f) << "of the scaled 80";
    EXPECT_EQ(actor->CurrentClip, TransformClip);
    EXPECT_FALSE(actor->IsStunned());
    EXPECT_FLOAT_EQ(actor->MarkTime, 0.0f);
    EXPECT_TRUE(actor->IsAlive());
    EXPECT_EQ(Profile().DiscoveryTemplates[3], 0);

    EXPECT_TRUE(actor->TakeDamage(100.0f, 2, {}));
    EXPECT_FALSE(actor->IsAlive());
    EXPECT_TRUE(actor->IsDying());
    EXPECT_TRUE(actor->IsFeatured()) << "featured while the dying clip plays";
    EXPECT_FALSE(actor->IsFinished());
    EXPECT_FLOAT_EQ(actor->DeathDropClock, 0.05f);
    EXPECT_EQ(Profile().DiscoveryTemplates[3], 2);
    // Leaving the dying clip is what finishes the actor; until then it is dead yet still featured.
    actor->PlayClip(-1);
    EXPECT_TRUE(actor->IsFinished());
    EXPECT_FALSE(actor->IsFeatured());
}

// OnSuperStart drops what an earlier freeze banked, here 3. The hits add to FreezeDamage and leave
// Health alone, while GetHealthFraction already subtracts the bank: at an attack factor of 1, two
// hits of 6.875 give 0.8625. BossDamage is reported while banking, so the later payout must not
// report it again.
TEST_F(FeaturedHits, TheSuperAttackBanksItsHitsAndDealsThemWhenTheFreezeEnds) {
    actor->FreezeDamage = 3.0f;
    actor->OnSuperStart();
    EXPECT_FLOAT_EQ(actor->FreezeDamage, 0.0f);
    const float d = Profile().ComputeAttackFactor() * 6.875f;
    actor->TakeSuperHit();
    actor->TakeSuperHit();
    EXPECT_FLOAT_EQ(actor->FreezeDamage, 2.0f * d);
    EXPECT_FLOAT_EQ(actor->Health, 100.0f) << "banked, not dealt";
    EXPECT_FLOAT_EQ(actor->GetHealthFraction(), (100.0f - 2.0f * d) / 100.0f);
    EXPECT_FLOAT_EQ(UiManager::Instance().Hud.BossDamage, 2.0f * d / 100.0f);
    actor->QueueSuperFinish(0.4f);
    EXPECT_FLOAT_EQ(actor->FreezeTime, 0.4f);
    EXPECT_TRUE(actor->HasHitAnotherActor());
}

// The impact adds 0.75 s if the knockback is still fast. Speed falls as KnockbackTime runs down,
// so a spent knockback extends nothing.
TEST_F(FeaturedHits, AWallImpactExtendsAFastStunOnce) {
    SetOption(22);
    actor->StunTime = 1.0f;
    actor->KnockbackStartSpeed = 700.0f;
    actor->KnockbackTime = 0.8f;  // just started: full speed
    actor->ExtendStunOnImpact();
    EXPECT_FLOAT_EQ(actor->StunTime, 1.75f);
    actor->ExtendStunOnImpact();
    EXPECT_FLOAT_EQ(actor->StunTime, 1.75f) << "once per stun";

    // The first actor has used its one extension and would pass the next check for the wrong
    // reason.
    actor = MakeActor();
    actor->StunTime = 1.0f;
    actor->KnockbackStartSpeed = 700.0f;
    actor->KnockbackTime = 0.0f;  // spent: speed 0
    actor->ExtendStunOnImpact();
    EXPECT_FLOAT_EQ(actor->StunTime, 1.0f);
}

// Each side is given as current position, previous position and radius. The first call has centres
// 50 apart against radii of 4 + 4, so nothing changes; the second has 2 against 16. The actor
// moved by +10 and the other by -3, so after the trade they head for -1 and +1.
TEST_F(FeaturedHits, TwoActorsMeetingHeadOnTradeTheirMotionsAndTheOtherTakesAHeavyHit) {
    std::shared_ptr<TemplateA> other = MakeActor();
    other->TelegraphOn = true;
    actor->KnockbackTime = 0.4f;
    actor->KnockbackStartSpeed = 600.0f;
    EXPECT_FALSE(actor->ResolveActorContact(*other, {10.0f, 0.0f}, {0.0f, 0.0f}, 4.0f, {60.0f, 0.0f}, {70.0f, 0.0f},
                                            4.0f));
    EXPECT_FLOAT_EQ(actor->KnockbackStartSpeed, 600.0f);

    EXPECT_TRUE(actor->ResolveActorContact(*other, {10.0f, 0.0f}, {0.0f, 0.0f}, 8.0f, {12.0f, 0.0f}, {15.0f, 0.0f},
                                           8.0f));
    EXPECT_NEAR(actor->KnockbackDirection.X, -1.0f, 1e-6f);
    EXPECT_NEAR(actor->KnockbackDirection.Y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(actor->KnockbackStartSpeed, 300.0f);
    EXPECT_TRUE(actor->HasHitAnotherActor()) << "the other actor is featured";
    EXPECT_FLOAT_EQ(actor->FlashTime, 0.2f);
    EXPECT_NEAR(other->KnockbackDirection.X, 1.0f, 1e-6f);
    // The actor had 0.4 of 0.8 s left, so the hit has strength 0.5 and gives 0.8 * 0.5 = 0.4 s.
    EXPECT_FLOAT_EQ(other->KnockbackTime, 0.4f) << "the heavy hit's strength is the knockback's share left";
    EXPECT_TRUE(other->IsStunned());
    EXPECT_FLOAT_EQ(other->FlashTime, 0.2f);
    EXPECT_EQ(EffectsManager::Instance().Layer(1).Count(), 1) << "the contact effect";
}

TEST_F(FeaturedHits, AKnockedBackActorPushesTheListedActorsItsFlaggedPointsTouch) {
    ManagerS2& manager = ManagerS2::Instance();
    manager.ClearActors();
    std::shared_ptr<TemplateA> other = MakeActor();
    // Listed first: entering the fight poses an actor.
    ASSERT_TRUE(manager.AddActor(actor, nullptr, 0));
    ASSERT_TRUE(manager.AddActor(other, nullptr, 0));
    actor->SightPointsA.emplace_back("front", 0.0f, 0.0f, 8.0f, 0, true);
    // This list points into SightPointsA, so adding to that vector afterwards could leave the
    // pointer dangling.
    actor->AllSightPoints = {&actor->SightPointsA[0]};
    actor->SightPointsA[0].PreviousWorldPosition = {0.0f, 0.0f};
    actor->SightPointsA[0].WorldPosition = {10.0f, 0.0f};
    other->TelegraphOn = true;
    other->SightPointsA.emplace_back("body", 0.0f, 0.0f, 8.0f, 0, false);
    other->AllSightPoints = {&other->SightPointsA[0]};
    other->SightPointsA[0].Active = true;
    other->SightPointsA[0].PreviousWorldPosition = {15.0f, 0.0f};
    other->SightPointsA[0].WorldPosition = {12.0f, 0.0f};
    actor->KnockbackTime = 0.4f;

    // The two calls differ in this flag alone, which shows that the flag, not the geometry, blocks
    // the first push.
    actor->HitAnotherActor = true;
    actor->CollideWithActors();
    EXPECT_FALSE(other->IsStunned()) << "one bump of a featured actor per knockback";

    actor->HitAnotherActor = false;
    actor->CollideWithActors();
    EXPECT_TRUE(other->IsStunned());
    EXPECT_TRUE(actor->HasHitAnotherActor());
    manager.ClearActors();
}

// Pickups launched since the ring was emptied, by kind.
std::vector<std::int32_t> DroppedKinds() {
    std::vector<std::int32_t> kinds;
    const PickupRing& ring = PickupPool::Instance().Ring();
    for (std::int32_t i = 0; i < ring.Count(); ++i) {
        kinds.push_back(ring.At(i).Kind());
    }
    return kinds;
}

// The kinds before the closing handful of small change, which must number 4 to 7.
std::vector<std::int32_t> KindsBeforeChange() {
    std::vector<std::int32_t> kinds = DroppedKinds();
    std::size_t change = 0;
    // The size is tested first, since the index would wrap below zero once the whole list has been
    // counted. A paid pickup of kind 0 would be taken for change here, so the cases below pay
    // none.
    while (change < kinds.size() && kinds[kinds.size() - 1 - change] == 0) {
        ++change;
    }
    EXPECT_GE(change, 4u);
    EXPECT_LE(change, 7u);
    kinds.resize(kinds.size() - change);
    return kinds;
}

// A kind is an index into the values, paid from the largest that fits: 30 gives 10 three times,
// kind 2. An amount of 0 asks for all that is left. The special amount pays two of kind 3 even if
// that overdraws, 60 - 50 - 50 = -40, or one kind 4 when nothing is left. Values of 0 or less must
// be skipped, as paying them would never lower the rest.
TEST_F(FeaturedHits, DropsPayTheDropAmountGreedilyThenSmallChange) {
    const std::vector<std::int32_t> values = {1, 5, 10, 50};
    struct Case {
        const char* name;
        std::int32_t dropAmount;
        std::int32_t amount;
        std::vector<std::int32_t> values;
        std::vector<std::int32_t> kinds;
        std::int32_t left;
    };
    for (const Case& c : {
             Case{"nothing to drop", 0, 0, values, {}, 0},
             Case{"the special amount with nothing left", 0, 2147483647, values, {4}, 0},
             Case{"the special amount with some left", 60, 2147483647, values, {3, 3}, -40},
             Case{"the rest of the drop amount", 30, 0, values, {2, 2, 2}, 0},
             Case{"a part of it", 30, 5, values, {1}, 25},
             Case{"kinds worth nothing are passed over", 30, 0, {0, -3, 0, 0}, {}, 30},
             Case{"nothing fits", 30, 3, {5, 10}, {}, 30},
         }) {
        SCOPED_TRACE(c.name);
        PickupPool::Instance().CollectAll();
        actor->DropAmount = c.dropAmount;
        actor->Offset = {40.0f, 50.0f};
        actor->DropPickups(c.amount, fw::Vec2f::Zero, c.values);
        EXPECT_EQ(KindsBeforeChange(), c.kinds);
        EXPECT_EQ(actor->DropAmount, c.left);
        // Entry 0 exists in each case because the closing change is launched even when nothing is
        // paid.
        EXPECT_EQ(PickupPool::Instance().Ring().At(0).LaunchOrigin(), (fw::Vec2f{40.0f, 50.0f}));
    }
}

}  // namespace
}  // namespace game
