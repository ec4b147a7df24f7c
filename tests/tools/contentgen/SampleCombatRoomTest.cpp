#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "game/data/ManagerS2.h"
#include "game/data/RoomActor.h"
#include "game/data/SightPoint.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/TemplateTreeNode.h"
#include "game/floors/Floor.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/RoomLibrary.h"
#include "game/services/RandomSource.h"
#include "tests/game/floors/FloorPlayFixture.h"
#include "tests/tools/contentgen/SampleRoomFrame.h"
#include "tools/contentgen/ActorTablesScope.h"

namespace contentgen {
namespace {

constexpr std::int32_t Level = 2;
constexpr std::int32_t EncounterKind = 3;
constexpr std::int32_t StrikableKind = 0;
constexpr std::int32_t ActorSet = 4;
// Floor entry 2 is the attack action.
constexpr std::int32_t AttackEntry = 2;

// The fight of the sample bundle's encounter room, headless: the room comes out of a generated floor
// of the bundle's library, the floor enters it (its actors spawn through the actor manager) and the
// floor's own update carries the player's attack to the featured actor's hit circle.
class SampleCombatRoomTest : public SampleRoomFrameFixture {
protected:
    void SetUp() override {
        SetUpBundle({Level});
        // The actors' own sheets, as the bundle paints them.
        for (std::int32_t sheet = 0; sheet < game::TemplateTreeNode::SheetCount; ++sheet) {
            BundleGenerator::WriteSheet(bundle_.Path(), ActorSet, sheet);
        }
        actors_ = std::make_unique<ActorTablesScope>();
        game::RoomLibrary::Instance().Load();
        game::FloorLayoutGenerator::Instance().LoadParameters();
    }
    void TearDown() override {
        scene_.Leave();
        game::RoomLibrary::Instance() = game::RoomLibrary();
        game::FloorLayoutGenerator::Instance().ResetParameters();
        actors_.reset();
        SampleRoomFrameFixture::TearDown();
    }

    // The encounter room of a floor generated on the level, taken out of its grid.
    static std::unique_ptr<game::Room> TakeEncounterRoom(std::int32_t seed) {
        game::PlayerProfile& profile = game::PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.GameMode = Level;
        profile.RunMarkers.assign(static_cast<std::size_t>(game::TemplateBDatabase::Instance().Count(2)), false);
        profile.DiscoveryTemplates.assign(7, 2);
        game::TinyMt32Generator& random = game::RandomSource::Instance().Generator();
        random = game::TinyMt32Generator(seed);
        random.Init(0);
        game::Floor& floor = game::Floor::Instance();
        floor.GenerateRooms(Level, 12);
        auto& rooms = *floor.rooms;
        for (std::int32_t y = 0; y < rooms.Height(); ++y) {
            for (std::int32_t x = 0; x < rooms.Width(); ++x) {
                if (rooms.At(x, y) && rooms.At(x, y)->Kind() == EncounterKind) {
                    return std::move(rooms.At(x, y));
                }
            }
        }
        return nullptr;
    }

    game::floortest::FloorPlayScene scene_;
    std::unique_ptr<ActorTablesScope> actors_;
};

TEST_F(SampleCombatRoomTest, TheFloorsAttackLandsOnTheEncounterActorThroughItsHitCircle) {
    std::unique_ptr<game::Room> encounter = TakeEncounterRoom(7);
    ASSERT_NE(encounter, nullptr) << "the generated floor has no encounter room";

    scene_.Enter();
    game::Floor& floor = scene_.floor;
    game::PlayerProfile::Instance().GameMode = Level;
    floor.rooms->At(0, 0) = std::move(encounter);
    game::Room& room = *floor.CurrentRoom();
    room.LoadContent();
    floor.EnterRoom(0);

    game::ManagerS2& manager = game::ManagerS2::Instance();
    std::shared_ptr<game::RoomActor> target;
    for (std::int32_t frame = 0; frame < 120 && !target; ++frame) {
        for (const std::shared_ptr<game::RoomActor>& actor : manager.Actors()) {
            if (actor && actor->IsAlive() && actor->IsFeatured()) {
                target = actor;
            }
        }
        if (!target) {
            scene_.Play(1);
        }
    }
    ASSERT_NE(target, nullptr) << "entering the room spawned no featured actor";
    const auto points = target->GetSightPoints();
    ASSERT_TRUE(std::any_of(points.begin(), points.end(),
                            [](const game::SightPoint* p) { return p != nullptr && p->Kind == StrikableKind; }))
        << "the encounter actor has no circle to strike";
    EXPECT_EQ(target->GetHealthFraction(), 1.0f);

    // The player stands just left of the actor, faces it and attacks until a slash lands.
    game::Player& player = *floor.GetPlayer();
    const fw::Vec2f at = target->GetPosition();
    bool struck = false;
    for (std::int32_t frame = 0; frame < 90 && !struck; ++frame) {
        player.position = player.previousPosition = at - fw::Vec2f(18.0f, 0.0f);
        floor.SetInputVector1({frame < 2 ? 1.0f : 0.0f, 0.0f});
        floor.SetActionPressed(AttackEntry, frame % 4 < 2);
        scene_.Play(1);
        struck = target->GetHealthFraction() < 1.0f;
    }
    floor.ClearInputVectors();
    EXPECT_TRUE(struck) << "no strike landed; actor at (" << at.X << ", " << at.Y << ")";
}

}  // namespace
}  // namespace contentgen
