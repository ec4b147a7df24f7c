/*
 * Checks what Player::TakeHit does to health, shield, run flags, floor, screen transition and
 * listening actors, and how UpdateHitRecovery winds the effects down afterwards. Each test sets
 * the profile and the player's timers directly, delivers a hit with or without a source, and reads
 * the results from the shared services. An accepted hit leaves the player invulnerable, so a test
 * that hits again must first clear that timer or rebuild the fixture. Table tests do one or the
 * other per case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "PlayerFixture.h"
#include "game/services/SmallSingletonC.h"
#include "tools/harness/TestRoomActor.h"

namespace game::playertest {
namespace {

// The shift is done in 64 bits because the tests use flags such as 35 and 38, which do not fit a
// 32-bit integer. n must lie between 0 and 63.
constexpr std::uint64_t Flag(std::int32_t n) { return std::uint64_t{1} << n; }

// An actor that counts how often it was told the player was hurt.
class HurtListener : public TestRoomActor {
public:
    void OnPlayerHit() override { ++hurtNotices; }
    std::int32_t hurtNotices = 0;
};

class PlayerHits : public PlayerTest {
protected:
    // The services are reset before the player is built, since the reset also clears the floor's
    // player pointer. That pointer refers to the object inside the optional, so it has to be set
    // again after each emplace.
    void SetUp() override {
        PlayerTest::SetUp();
        player.emplace(120.0f, 90.0f);
        Floor::Instance().SetPlayer(&*player);
    }
    // Table tests call this per case and GoogleTest calls it once more at the end; resetting an
    // empty optional does nothing, so the repeat is harmless here.
    void TearDown() override {
        player.reset();
        PlayerTest::TearDown();
    }

    static OwnerRef FromRoomObject() { return OwnerRef(OwnerRef::KindRoomObject, 3); }
    static OwnerRef FromActor(const std::shared_ptr<RoomActor>& actor) { return OwnerRef(7, 2, actor); }

    std::optional<Player> player;
};

// How much a hit costs, and whether the shield takes it.
TEST_F(PlayerHits, DamageFollowsTheSourceTheChallengesAndTheShield) {
    struct Case {
        const char* name;
        OwnerRef source;
        std::int32_t level;
        std::int32_t shield;
        std::int32_t selection8;
        std::int32_t selection10;
        float gambleChance;  // negative: no gamble
        std::int32_t health;
        std::int32_t shieldAfter;
        bool shielded;
    };
    // A plain hit costs 1. With selection 8 a sourced hit costs the level minus 1: 4 on level 5,
    // so 10 health become 6, and 6 on level 7. Selection 10 raises a room object's hit to at least
    // 4, while the 5 of level 6 stays 5. A shield of 2 facing a hit of 6 ends at 0 and the
    // remainder does not reach health.
    const Case cases[] = {
        {"no source", OwnerRef(), 2, 0, 0, 0, -1.0f, 9, 0, false},
        {"no source never uses the shield", OwnerRef(), 2, 2, 0, 0, -1.0f, 9, 2, false},
        {"the shield takes a sourced hit", FromRoomObject(), 2, 2, 0, 0, -1.0f, 10, 1, true},
        {"the shield stops at 0", FromRoomObject(), 7, 2, 1, 0, -1.0f, 10, 0, true},
        {"level damage on level 5", FromRoomObject(), 5, 0, 1, 0, -1.0f, 6, 0, false},
        {"level damage on level 7", FromRoomObject(), 7, 0, 1, 0, -1.0f, 4, 0, false},
        {"no level damage without a source", OwnerRef(), 7, 0, 1, 0, -1.0f, 9, 0, false},
        {"room objects hit for 4", FromRoomObject(), 2, 0, 0, 1, -1.0f, 6, 0, false},
        {"room objects above 3 keep their damage", FromRoomObject(), 6, 0, 1, 1, -1.0f, 5, 0, false},
        {"other sources keep theirs", OwnerRef(7, 1), 2, 0, 0, 1, -1.0f, 9, 0, false},
        {"a won gamble adds one", OwnerRef(), 2, 0, 0, 0, 1.0f, 8, 0, false},
        {"a lost gamble costs nothing", FromRoomObject(), 2, 0, 0, 0, 0.0f, 10, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest has already run SetUp once; running it again gives each case a fresh player,
        // full health and no invulnerability from the case before.
        SetUp();
        profile.GameMode = c.level;
        profile.GuardPoints = c.shield;
        profile.SelectionsActive = true;
        profile.OptionSelection8 = c.selection8;
        profile.OptionSelection10 = c.selection10;
        // Flag 38 turns the gamble on, and a negative chance in the table leaves it off. The
        // factor sits at its extremes: 1 is expected to add a point of damage, 0 to cancel the
        // damage.
        if (c.gambleChance >= 0.0f) {
            profile.RunFlags = Flag(38);
            profile.RunRandomFactor = c.gambleChance;
        }

        EXPECT_TRUE(player->TakeHit(c.source));

        EXPECT_EQ(profile.Health, c.health);
        EXPECT_EQ(profile.GuardPoints, c.shieldAfter);
        EXPECT_EQ(Floor::Instance().hitShielded, c.shielded);
        // The hit is counted and recorded even when the shield took it or the gamble made it free.
        EXPECT_EQ(Floor::Instance().playerHitCount, 1);
        EXPECT_EQ(profile.LastHitSource, c.source);
        EXPECT_TRUE(profile.HitTakenA && profile.HitTakenB);
        EXPECT_TRUE(player->IsHitFlashRunning()) << "even a hit that cost nothing flashes";
        EXPECT_TRUE(player->IsBusy());
        TearDown();
    }
}

TEST_F(PlayerHits, TheChallengesNeedTheSelectionsInForce) {
    profile.GameMode = 7;
    profile.OptionSelection8 = 1;
    profile.OptionSelection10 = 1;
    // SelectionsActive stays false from the reset, so the two selections are ignored. In force
    // they would make this hit cost 6 on level 7 and leave 4 health instead of 9.
    player->TakeHit(FromRoomObject());
    EXPECT_EQ(profile.Health, 9);
}

TEST_F(PlayerHits, ARefusedHitChangesNothing) {
    struct Case {
        const char* name;
        float invulnerable;
        float grace;
        std::int32_t health;
    };
    const Case cases[] = {
        {"invulnerable", 0.1f, 0.0f, 5},
        {"within the grace", 0.0f, 0.2f, 5},
        {"already without health", 0.0f, 0.0f, 0},
    };
    // The input bindings own the pad, so this reference is valid only while it remains the active
    // device. Calling SetUp inside the loop would replace it, which is why the cases share one
    // fixture.
    const testsupport::FakeInputDevice& pad = UsePad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile.Health = c.health;
        profile.StreakCount = 4;
        player->invulnerabilityTimer = c.invulnerable;
        player->hitGraceTimer = c.grace;

        // Each case has a single reason for refusal. A refused hit leaves no trace, so the next
        // case can start without a reset; if one were accepted, the checks of later cases would
        // fail as well.
        EXPECT_FALSE(player->TakeHit(FromRoomObject()));

        EXPECT_EQ(profile.Health, c.health);
        EXPECT_EQ(profile.StreakCount, 4);
        EXPECT_FALSE(profile.HitTakenA || profile.HitTakenB);
        EXPECT_EQ(profile.LastHitSource, OwnerRef());
        EXPECT_EQ(player->invulnerabilityTimer, c.invulnerable);
        EXPECT_FALSE(player->IsHitFlashRunning());
        EXPECT_TRUE(pad.vibrations.empty());
        EXPECT_FALSE(Floor::Instance().combatStarted);
        EXPECT_EQ(Floor::Instance().playerHitCount, 0);
        EXPECT_EQ(ScreenTransition::Instance().State(), 0);
    }
}

TEST_F(PlayerHits, InvulnerabilityLengthByFlagAndLevel) {
    struct Case {
        const char* name;
        std::int32_t level;
        std::int32_t health;
        bool flag15;
        float seconds;
    };
    // Level 4 has its own rule: starting at 4 health gives 1.5 s even with flag 15, while starting
    // at 5 falls back to the ordinary 1.25 s of that flag.
    const Case cases[] = {
        {"plain", 2, 10, false, 0.75f},
        {"run flag 15", 2, 10, true, 1.25f},
        {"guided level, weak", 4, 4, false, 1.5f},
        {"guided level wins over flag 15", 4, 4, true, 1.5f},
        {"guided level, strong", 4, 5, true, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the invulnerability of the previous case would refuse the hit, and the
        // durations checked below would be the old ones.
        player->invulnerabilityTimer = 0.0f;
        profile.GameMode = c.level;
        profile.Health = c.health;
        profile.RunFlags = c.flag15 ? Flag(15) : 0;
        player->TakeHit(OwnerRef());
        EXPECT_EQ(player->invulnerabilityDuration, c.seconds);
        EXPECT_EQ(player->invulnerabilityTimer, c.seconds);
        EXPECT_TRUE(player->blinkVisible);
    }
}

TEST_F(PlayerHits, TheAssistOptionSparesHitsFromSources) {
    settings.SetDefeatAssist(2);
    profile.GuardPoints = 2;
    EXPECT_TRUE(player->TakeHit(FromRoomObject()));
    EXPECT_EQ(profile.Health, 10);
    // The assist is applied ahead of the shield, so a spared hit uses up no shield points either.
    EXPECT_EQ(profile.GuardPoints, 2);
    EXPECT_FALSE(Floor::Instance().hitShielded);
    EXPECT_TRUE(profile.HitTakenA) << "the hit still counts";

    player->invulnerabilityTimer = 0.0f;
    EXPECT_TRUE(player->TakeHit(OwnerRef()));
    EXPECT_EQ(profile.Health, 9) << "a hit without a source still costs health";
}

TEST_F(PlayerHits, TheSecondChanceSavesFromALethalHitOnce) {
    struct Case {
        const char* name;
        std::int32_t maxHealth;
        OwnerRef source;
        std::int32_t health;
    };
    const Case cases[] = {
        {"a third of ten", 10, FromRoomObject(), 3},
        {"at least one", 2, FromRoomObject(), 1},
        {"not without a source", 10, OwnerRef(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        profile.MaxHealth = c.maxHealth;
        // With 1 health a plain hit of 1 is lethal. A rescue restores a third of the maximum,
        // rounded down but at least 1: 10 gives 3, and 2 gives 0, raised to 1.
        profile.Health = 1;
        profile.RunFlags = Flag(35) | Flag(15) | Flag(2);

        EXPECT_TRUE(player->TakeHit(c.source));

        EXPECT_EQ(profile.Health, c.health);
        // Three flags are held to show that a rescue clears the whole set and not just one of
        // them, which is why it works once. Without a source no rescue happens, the flags stay and
        // the transition goes to state 2.
        EXPECT_EQ(profile.GetRunFlags(), c.health > 0 ? 0u : Flag(35) | Flag(15) | Flag(2));
        EXPECT_EQ(ScreenTransition::Instance().State(), c.health > 0 ? 0 : 2);
        TearDown();
    }
}

TEST_F(PlayerHits, AHitShakesVibratesAndStartsTheFight) {
    const testsupport::FakeInputDevice& pad = UsePad();
    player->TakeHit(OwnerRef());
    // Comparing the whole list also proves that one hit causes exactly one vibration.
    EXPECT_EQ(pad.vibrations, (std::vector<std::pair<float, float>>{{1.0f, 0.25f}}));
    const Floor& floor = Floor::Instance();
    EXPECT_TRUE(floor.combatStarted);
    EXPECT_EQ(floor.hitMusicTimer, 1.3f);
    EXPECT_EQ(floor.hitPoint, fw::Vec2f(120.0f, 90.0f));
    EXPECT_EQ(SmallSingletonC::Instance().SelectedFreeze, SmallSingletonC::FreezeTable[2])
        << "the hit pauses the world";
    EXPECT_EQ(SmallSingletonC::Instance().SelectedSlow, SmallSingletonC::SlowTable[2]);
}

TEST_F(PlayerHits, TheHurtActorsReact) {
    const auto source = std::make_shared<HurtListener>();
    // A listed actor that is not the source hears of the hit only through the manager.
    const auto listed = std::make_shared<HurtListener>();
    ASSERT_TRUE(ManagerS2::Instance().AddActor(listed, nullptr, 0));
    struct Case {
        const char* name;
        std::uint64_t flags;
        bool option14;
        std::int32_t registryNotices;
        std::int32_t sourceNotices;
    };
    // The second case has both flag 24 and option 14 on, and the source hears nothing: telling the
    // listed actors takes precedence over telling the source.
    const Case cases[] = {
        {"nobody", 0, false, 0, 0},
        {"every listed actor", Flag(24), true, 1, 0},
        {"only the source", 0, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->invulnerabilityTimer = 0.0f;
        listed->hurtNotices = 0;
        source->hurtNotices = 0;
        profile.RunFlags = c.flags;
        profile.UnlockedOptions = profile.EnabledOptions = c.option14 ? 1u << 14 : 0u;
        player->TakeHit(FromActor(source));
        EXPECT_EQ(listed->hurtNotices, c.registryNotices);
        EXPECT_EQ(source->hurtNotices, c.sourceNotices);
    }

    // A source that has gone is no reference.
    player->invulnerabilityTimer = 0.0f;
    // The temporary shared pointer is gone once this statement ends, so the source no longer
    // exists when the hit lands. The last case left option 14 on and flag 24 off, so this hit
    // takes the path that would notify the source.
    const OwnerRef gone = FromActor(std::make_shared<HurtListener>());
    EXPECT_TRUE(player->TakeHit(gone));
}

// The lethal hit banks the run's points once, into a total capped at 99999, while the statistics
// count all of them.
TEST_F(PlayerHits, ALethalHitEndsTheRunAndBanksItsPointsOnce) {
    // The sum 99990 + 50 = 100040 is cut to 99999, but both statistics grow by the full 50.
    profile.Health = 1;
    profile.UpgradePoints = 99990;
    profile.UpgradeCurrency = 50;
    const std::uint32_t lifetime = profile.StatTotal2;
    const std::int32_t run = profile.RunTally2;
    player->facing = 1;
    CurrentRoomPhase() = 4;

    EXPECT_TRUE(player->TakeHit(FromRoomObject()));

    EXPECT_EQ(profile.Health, 0);
    EXPECT_EQ(profile.UpgradePoints, 99999);
    EXPECT_EQ(profile.UpgradeCurrency, 0);
    EXPECT_EQ(profile.StatTotal2, lifetime + 50);
    EXPECT_EQ(profile.RunTally2, run + 50);
    EXPECT_EQ(ScreenTransition::Instance().State(), 2);
    EXPECT_EQ(ScreenTransition::Instance().FrameA(), 0);
    EXPECT_EQ(CurrentRoomPhase(), 0);
    EXPECT_FALSE(player->IsHitFlashRunning()) << "a defeat has no hit flash";
    EXPECT_EQ(Floor::Instance().playerHitCount, 0) << "nor a hit record";

    // With the timer cleared, the missing health is the only reason left to refuse the hit. The
    // lifetime total must then stay 50 higher, not 100, so the points are not banked twice.
    player->invulnerabilityTimer = 0.0f;
    EXPECT_FALSE(player->TakeHit(FromRoomObject())) << "no health left to lose";
    EXPECT_EQ(profile.StatTotal2, lifetime + 50);
}

TEST_F(PlayerHits, RecoveryBlinksAfterTheHurtPoseAndEndsTheFlash) {
    player->TakeHit(OwnerRef());
    // The phase is set after the hit, so that its return to 0 can be credited to
    // UpdateHitRecovery.
    CurrentRoomPhase() = 4;
    player->hitGraceTimer = 0.1f;
    struct Step {
        float dt;
        bool visible;
        std::int32_t flashStep;
    };
    // 0.75 s of invulnerability: the first 0.3 s hold still, then the body toggles every 0.1 s; the
    // flash moves on every 0.05 s and ends after two steps.
    const Step steps[] = {
        {0.1f, true, 1},   {0.1f, true, -1}, {0.1f, false, -1}, {0.1f, true, -1},
        {0.1f, false, -1}, {0.1f, true, -1}, {0.1f, false, -1},
    };
    // Seven steps of 0.1 s use 0.7 of the 0.75 s, so the player is still busy after the loop, and
    // the eighth step ends it. The first invisible frame is the third, when 0.3 s have passed. The
    // flash moves at most one step per update, so it shows 1 after the first and -1, its ended
    // state, after the second.
    for (const Step& s : steps) {
        player->UpdateHitRecovery(s.dt);
        EXPECT_EQ(player->blinkVisible, s.visible) << player->invulnerabilityTimer;
        EXPECT_EQ(player->hitFlashStep, s.flashStep) << player->invulnerabilityTimer;
    }
    EXPECT_EQ(CurrentRoomPhase(), 0) << "the room returns to its calm phase";
    EXPECT_LE(player->hitGraceTimer, 0.0f);
    EXPECT_TRUE(player->IsBusy());
    player->UpdateHitRecovery(0.1f);
    EXPECT_FALSE(player->IsBusy());

    // Suppressing sets a cooldown and a lock and leaves no buffered attack, so an earlier press
    // cannot fire later.
    player->SuppressAttack();
    EXPECT_EQ(player->meleeCooldown, 0.5f);
    EXPECT_TRUE(player->meleeLocked);
    EXPECT_FALSE(player->attackBuffered);
}

// Active and busy are separate states. A running delay alone makes the super active but not the
// player busy, hits left make both true, and invulnerability alone makes the player busy without a
// super.
TEST_F(PlayerHits, TheSuperAttackKeepsThePlayerBusy) {
    player->superDelay = 0.1f;
    EXPECT_TRUE(player->IsSuperActive());
    EXPECT_FALSE(player->IsBusy());
    player->superDelay = 0.0f;
    player->superHitsLeft = 1;
    EXPECT_TRUE(player->IsSuperActive());
    EXPECT_TRUE(player->IsBusy());
    EXPECT_EQ(player->GetSuperHitsLeft(), 1);
    player->superHitsLeft = 0;
    player->invulnerabilityTimer = 0.2f;
    EXPECT_FALSE(player->IsSuperActive());
    EXPECT_TRUE(player->IsBusy());
    player->ClearInvulnerability();
    EXPECT_FALSE(player->IsBusy());
}

}  // namespace
}  // namespace game::playertest
