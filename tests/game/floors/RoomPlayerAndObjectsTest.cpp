#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/InteractiveObject.h"
#include "game/world/Player.h"
#include "game/world/SpriteAnimation.h"
#include "tests/support/game/PlainEffectTable.h"
#include "tests/support/game/RoomFixtures.h"
#include "tests/support/game/RoomObjectPlacer.h"

namespace game {
namespace {

using testsupport::FourDoorRoom;

TEST(RoomPlayer, TheEntryPositionPutsThePlayersHitboxJustInsideTheDoor) {
    struct Case {
        std::string name;
        CollisionBox hitbox;
        std::int32_t side;
        fw::Vec2f expected;
    };
    const CollisionBox standard{-5.0f, -4.0f, 10.0f, 12.0f};
    const CollisionBox tall{-3.0f, -10.0f, 6.0f, 20.0f};
    const std::vector<Case> cases = {
        {"bottom: feet on the door's top edge", standard, Room::SideBottom, {144.0f + 7.0f, 224.0f - 8.0f}},
        {"top: head below the door", standard, Room::SideTop, {144.0f + 7.0f, 16.0f + 8.0f}},
        {"right: clear of its left edge", standard, Room::SideRight, {320.0f - 5.0f, 96.0f + 7.0f}},
        {"left: clear of its right edge", standard, Room::SideLeft, {16.0f + 5.0f, 96.0f + 7.0f}},
        {"bottom, tall box", tall, Room::SideBottom, {151.0f, 224.0f - 10.0f}},
        {"left, tall box", tall, Room::SideLeft, {16.0f + 3.0f, 103.0f}},
        {"side 3 is no door", standard, 3, {0.0f, 0.0f}},
    };
    const Room room = FourDoorRoom();
    for (const Case& c : cases) {
        Player player(0.0f, 0.0f);
        player.hitbox = c.hitbox;
        EXPECT_EQ(room.EntryPosition(c.side, 7.0f, player), c.expected) << c.name;
    }
}

TEST(RoomPlayer, ThePlayerOverlapsADoorOnlyInsideItsBoxAndNeverADoorThatIsNotThere) {
    struct Case {
        std::string name;
        fw::Vec2f position;
        bool overlaps;
    };
    // The top door's box is (144, 0, 48, 16); the hitbox reaches 4 above the position and 8 below.
    const std::vector<Case> cases = {
        {"in the top doorway", {150.0f, 8.0f}, true},
        {"hitbox edge on the door's bottom edge", {150.0f, 20.0f}, false},
        {"just below it", {150.0f, 19.9f}, true},
        {"beside the door", {138.0f, 8.0f}, false},
        {"in the left doorway", {8.0f, 110.0f}, true},
        {"mid room", {168.0f, 120.0f}, false},
    };
    const Room room = FourDoorRoom();
    for (const Case& c : cases) {
        Player player(0.0f, 0.0f);
        player.position = c.position;
        EXPECT_EQ(room.OverlapsDoor(player), c.overlaps) << c.name;
    }
    // The no-door cell lies at the origin; an absent door there is no obstacle.
    Player corner(0.0f, 0.0f);
    corner.position = {10.0f, 6.0f};
    EXPECT_FALSE(Room(0, 0, 0).OverlapsDoor(corner));

    // A sealed gate stands at its own place with its own box.
    std::array<std::uint8_t, 42 * 30> tiles{};
    Room sealed = FourDoorRoom();
    sealed.doorLeft.sealed = true;
    sealed.doorLeft.SetSeals(1, tiles);
    Player atGate(0.0f, 0.0f);
    atGate.position = {60.0f, 180.0f};
    EXPECT_TRUE(sealed.OverlapsDoor(atGate));
}

TEST(RoomObjects, AnObjectsRoomActivatesItsAvailableObjectsOneAfterAnother) {
    for (const std::uint8_t kind : {std::uint8_t{5}, std::uint8_t{0}}) {
        Room room(0, 0, 0);
        room.kind = kind;
        room.subKind = 3;  // a sub-kind that needs no unlock in the profile
        room.objects.emplace();
        for (const std::int32_t state : {2, -1, 3, 0, 4}) {
            if (state < 0) {
                room.objects->push_back(nullptr);
                continue;
            }
            room.objects->push_back(std::make_unique<InteractiveObject>(10, state, 0, false, 0.0f, 0.0f));
            room.objects->back()->countdown = -1.0f;
        }
        room.ActivateObjects();
        std::vector<float> countdowns;
        for (const auto& object : *room.objects) {
            countdowns.push_back(object ? object->countdown : -2.0f);
        }
        // Pending and displayed objects are available: each is brought on 0.15 s after the one before,
        // by its place in the list.
        const std::vector<float> expected =
            kind == 5 ? std::vector<float>{0.5f, -2.0f, 0.5f + 0.15f * 2, -1.0f, -1.0f}
                      : std::vector<float>{-1.0f, -2.0f, -1.0f, -1.0f, -1.0f};
        ASSERT_EQ(countdowns.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_FLOAT_EQ(countdowns[i], expected[i]) << "kind " << int{kind} << " object " << i;
        }
    }
    Room empty(0, 0, 0);
    empty.kind = 5;
    empty.ActivateObjects();  // a room without objects has nothing to bring on
    EXPECT_FALSE(empty.Objects().has_value());
}

TEST(RoomObjects, NotifyingTouchesEachRoomObjectAtItsCentreAndSignalsTheObjectsInPlay) {
    PlayerProfile::Instance().GameMode = 2;
    testsupport::LoadPlainEffects(8);
    Room room(2, 0, 0);
    SpriteAnimationDefinition d = testsupport::PlainRoomObject(2, 2);
    d.reactsToTouch = true;
    d.reactEffect = 6;
    testsupport::PlaceRoomObject(room, 7, 3, d);
    d.width = 1;
    d.height = 1;
    testsupport::PlaceRoomObject(room, 20, 14, d);
    room.objects.emplace();
    for (const std::int32_t state : {3, 4, 1}) {
        room.objects->push_back(std::make_unique<InteractiveObject>(10, state, 0, false, 0.0f, 0.0f));
        room.objects->back()->animRow = 1;  // idle: a signal plays the hit reaction (row 2)
    }
    room.objects->push_back(nullptr);

    room.NotifyObjects();
    // Each object reacts once (its reaction then runs for a while), at the centre of all its cells.
    EffectPool& world = EffectsManager::Instance().Layer(1);
    ASSERT_EQ(world.Count(), 2);
    EXPECT_EQ(world.At(0).position, (fw::Vec2f{8.0f * 16.0f, 4.0f * 16.0f}));
    EXPECT_EQ(world.At(1).position, (fw::Vec2f{20.5f * 16.0f, 14.5f * 16.0f}));
    EXPECT_EQ((*room.objects)[0]->animRow, 2);
    EXPECT_EQ((*room.objects)[1]->animRow, 1) << "finished objects are out of play";
    EXPECT_EQ((*room.objects)[2]->animRow, 2);

    room.StopObjectSounds();  // objects without a looping sound stop nothing
    testsupport::LoadPlainEffects(0);
}

}  // namespace
}  // namespace game
