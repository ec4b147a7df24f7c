#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/data/EffectDatabase.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/CollisionBox.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/SpriteAnimation.h"
#include "tests/support/game/PlainEffectTable.h"
#include "tests/support/game/RoomObjectPlacer.h"

namespace game {
namespace {

// A two-cell room object at cells (4, 5) and (5, 5): tiles 8..11 x 10..11, centre (80, 88).
constexpr std::int32_t ObjectX = 4;
constexpr std::int32_t ObjectY = 5;
const fw::Vec2f ObjectCentre{80.0f, 88.0f};

SpriteAnimationDefinition TwoCells() { return testsupport::PlainRoomObject(2, 1); }

// Circles meeting a room's objects: the room objects in its cells and its interactive objects. Effects
// the objects spawn land on the world layer, read from a table of plain definitions.
class CircleHitsRoomObjects : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerProfile::Instance().GameMode = 2;
        testsupport::LoadPlainEffects(121);
    }
    void TearDown() override { testsupport::LoadPlainEffects(0); }

    static EffectPool& World() { return EffectsManager::Instance().Layer(1); }
    void Solid() {
        for (std::int32_t y = 2 * ObjectY; y < 2 * ObjectY + 2; ++y) {
            for (std::int32_t x = 2 * ObjectX; x < 2 * ObjectX + 4; ++x) {
                room.SetTile(x, y, 32);
            }
        }
    }
    bool ObjectTilesFree() const {
        for (std::int32_t y = 2 * ObjectY; y < 2 * ObjectY + 2; ++y) {
            for (std::int32_t x = 2 * ObjectX; x < 2 * ObjectX + 4; ++x) {
                if (room.TileAt(x, y) != 0) {
                    return false;
                }
            }
        }
        return true;
    }
    // A strike at the object's left cell, from no previous position.
    std::int32_t Strike(std::int32_t kind, std::int32_t hitter, float damage, fw::Vec2f velocity = {10.0f, 0.0f}) {
        return CollisionBox::CircleHitsRoom(room, kind, hitter, {68.0f, 84.0f}, {}, 6.0f, velocity, damage);
    }

    Room room{2, 0, 0};
};

TEST_F(CircleHitsRoomObjects, AnObjectThatReactsToTouchFeelsACircleOnItsOpenTilesOnceAtItsCentre) {
    for (const bool reacts : {true, false}) {
        Room open(2, 0, 0);
        SpriteAnimationDefinition d = TwoCells();
        d.reactsToTouch = reacts;
        d.reactEffect = 7;
        testsupport::PlaceRoomObject(open, ObjectX, ObjectY, d);
        EffectsManager::Instance().ClearAll();
        // A shot passes over both tiles of the left cell: the whole piece reacts once (its reaction
        // then runs), at the centre of both cells.
        EXPECT_EQ(CollisionBox::CircleHitsRoom(open, 3, 1, {72.0f, 84.0f}, {70.0f, 84.0f}, 3.0f, {}, 1.0f), 0);
        ASSERT_EQ(World().Count(), reacts ? 1 : 0) << reacts;
        if (reacts) {
            EXPECT_EQ(World().At(0).position, ObjectCentre);
        }
    }
}

TEST_F(CircleHitsRoomObjects, ASolidPieceTakesEachHitterOnceAndGivesUpAllItsTilesWhenDestroyed) {
    struct Case {
        std::string name;
        bool solidUntilDestroyed;
        bool freed;
    };
    for (const Case& c : {Case{"held solid", true, true}, Case{"tiles of the room", false, false}}) {
        room = Room(2, 0, 0);
        Solid();
        SpriteAnimationDefinition d = TwoCells();
        d.maxHitPoints = 2.0f;
        d.solidUntilDestroyed = c.solidUntilDestroyed;
        const auto piece = testsupport::PlaceRoomObject(room, ObjectX, ObjectY, d);

        EXPECT_EQ(Strike(3, 7, 0.0f), 1) << c.name;
        EXPECT_EQ(piece->HitPoints(), 2.0f) << "no damage, no hit: " << c.name;
        EXPECT_EQ(Strike(3, 7, 1.0f), 1);
        EXPECT_EQ(piece->HitPoints(), 1.0f) << "both cells share the piece and the hitter lands once: " << c.name;
        EXPECT_EQ(Strike(3, 7, 1.0f), 1);
        EXPECT_EQ(piece->HitPoints(), 1.0f) << "the same hitter again: " << c.name;
        EXPECT_FALSE(ObjectTilesFree());
        EXPECT_EQ(Strike(3, 8, 1.0f), 1) << "the destroying hit still met a solid tile: " << c.name;
        EXPECT_FALSE(piece->IsAlive());
        EXPECT_EQ(ObjectTilesFree(), c.freed) << c.name;
    }
}

TEST_F(CircleHitsRoomObjects, MeleeKindsStrikeHalfSizeSparksOffALivePieceOnly) {
    Solid();
    SpriteAnimationDefinition d = TwoCells();
    d.maxHitPoints = 1.0f;
    const auto piece = testsupport::PlaceRoomObject(room, ObjectX, ObjectY, d);
    struct Case {
        std::int32_t kind;
        std::int32_t sparks;
    };
    for (const Case c : {Case{3, 0}, Case{1, 0}, Case{0, 1}, Case{2, 1}}) {
        EffectsManager::Instance().ClearAll();
        Strike(c.kind, 0, 0.0f, {0.0f, 10.0f});
        ASSERT_EQ(World().Count(), c.sparks) << c.kind;
        if (c.sparks == 1) {
            const Effect& spark = World().At(0);
            EXPECT_EQ(spark.definition, &EffectDatabase::Instance().Get(120));
            EXPECT_EQ(spark.position, (fw::Vec2f{68.0f, 84.0f}));
            EXPECT_FLOAT_EQ(spark.scale, 0.5f);
            // Along the strike, turned by up to an eighth of a half turn.
            EXPECT_GE(spark.rotation, std::numbers::pi_v<float> / 2.0f);
            EXPECT_LT(spark.rotation, std::numbers::pi_v<float> * 5.0f / 8.0f);
        }
    }
    piece->ApplyDamage(1.0f, 0, false, 0.0f, 0.0f);
    EffectsManager::Instance().ClearAll();
    Strike(0, 0, 0.0f);
    EXPECT_EQ(World().Count(), 0) << "a destroyed piece strikes no sparks";
}

TEST_F(CircleHitsRoomObjects, InteractiveObjectsMetByTheCircleHandleItAndAConsumedStrikeOrUseEndsTheWalk) {
    // Kind 30 grants nothing beyond finishing; a strike can reroll it into kind 31.
    auto object = [](std::int32_t state, float x, float y) {
        auto o = std::make_unique<InteractiveObject>(30, state, 0, false, x, y);
        o->animRow = 1;  // idle, so that handling any event shows as the hit reaction
        return o;
    };
    // Per object: whether it handled the event (left its idle row), -1 for none.
    auto handled = [&](const Room& r) {
        std::vector<std::int32_t> seen;
        for (const auto& o : *r.objects) {
            if (o) {
                seen.push_back(o->animRow != 1 ? 1 : -1);
            }
        }
        return seen;
    };
    PlayerProfile& profile = PlayerProfile::Instance();
    const std::uint32_t unlocked = profile.UnlockedOptions;
    const std::uint32_t enabled = profile.EnabledOptions;
    const std::int32_t carried = profile.Currency;
    const std::int32_t banked = profile.BonusCurrency;
    profile.Currency = profile.BonusCurrency = 0;
    // Option 8: striking a selected free object rerolls or breaks it, which consumes the strike.
    profile.UnlockedOptions |= 1u << 8;
    profile.EnabledOptions |= 1u << 8;
    struct Case {
        std::string name;
        std::int32_t kind;
        fw::Vec2f at;
        bool firstConsumes;
        std::vector<std::int32_t> handled;
    };
    // Objects: at (100, 100), at (105, 100), finished at (100, 100), an empty slot, far away at (300, 200);
    // all displayed, except the first that is free and selected where it consumes the strike.
    const std::vector<Case> cases = {
        {"a strike overlapping two", 1, {100.0f, 112.0f}, false, {1, 1, -1, -1}},
        {"a consumed strike stops", 1, {100.0f, 112.0f}, true, {1, -1, -1, -1}},
        {"a shot is never stopped", 3, {100.0f, 112.0f}, true, {1, 1, -1, -1}},
        {"touching at 15 still overlaps", 4, {85.0f, 100.0f}, false, {1, -1, -1, -1}},
        {"out of reach", 1, {100.0f, 120.0f}, false, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        Room r(2, 0, 0);
        r.objects.emplace();
        r.objects->push_back(object(c.firstConsumes ? 1 : 3, 100.0f, 100.0f));
        r.objects->push_back(object(3, 105.0f, 100.0f));
        r.objects->push_back(object(4, 100.0f, 100.0f));
        r.objects->push_back(nullptr);
        r.objects->push_back(object(3, 300.0f, 200.0f));
        (*r.objects)[0]->selected = c.firstConsumes;
        EXPECT_EQ(CollisionBox::CircleHitsRoom(r, c.kind, 0, c.at, {}, 2.0f, {}, 0.0f), 0) << c.name;
        EXPECT_EQ(handled(r), c.handled) << c.name;
    }

    // A use (kind 0) reaches the selected objects wherever they are, when they are available or
    // present; taking a free object consumes the use and ends the walk, a purchase does not.
    for (const bool consumed : {false, true}) {
        Room r(2, 0, 0);
        r.objects.emplace();
        r.objects->push_back(object(0, 10.0f, 10.0f));                  // waiting, nothing counting down
        r.objects->push_back(object(3, 10.0f, 10.0f));                  // displayed but not selected
        r.objects->push_back(object(consumed ? 1 : 3, 300.0f, 10.0f));  // selected: free, or for sale
        r.objects->push_back(object(1, 10.0f, 200.0f));                 // free and selected
        for (const std::size_t i : {std::size_t{0}, std::size_t{2}, std::size_t{3}}) {
            (*r.objects)[i]->selected = true;
        }
        CollisionBox::CircleHitsRoom(r, 0, 0, {168.0f, 120.0f}, {}, 4.0f, {}, 0.0f);
        const auto& objects = *r.objects;
        EXPECT_EQ(objects[0]->state, 0) << consumed;
        EXPECT_EQ(objects[1]->animRow, 1) << consumed;
        // Nobody can pay, so the purchase is refused (row 4); a free object is taken (finished).
        EXPECT_EQ(consumed ? objects[2]->state : objects[2]->animRow, 4) << consumed;
        EXPECT_EQ(objects[3]->state, consumed ? 1 : 4) << consumed;
    }
    profile.UnlockedOptions = unlocked;
    profile.EnabledOptions = enabled;
    profile.Currency = carried;
    profile.BonusCurrency = banked;
}

}  // namespace
}  // namespace game
