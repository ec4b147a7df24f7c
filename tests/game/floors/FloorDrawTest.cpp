/*
 * Checks which quads a floor's drawing passes queue in its different states, such as the hit
 * flash, a room change, the super attack and a screen flash. The usual method is to draw an
 * element on its own, draw the whole world layer, and look for the element's quads among the
 * layer's. The fixture sets up one room with a player, an actor and a pickup inside singletons
 * that outlive each test, so its teardown has to put them back. The last test counts sprites on
 * the device instead, because there the floor opens and closes the batch itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/FrameGfxCounters.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/ContentNames.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/services/PlayerProfile.h"
#include "game/world/EffectPool.h"
#include "game/world/PickupPool.h"
#include "game/world/Player.h"
#include "tests/support/BackBufferFixture.h"
#include "tests/support/QueuedQuads.h"
#include "tests/support/game/PlainEffectTable.h"
#include "tools/harness/TestRoomActor.h"
#include "tools/writers/AssetWriter.h"

namespace game {
namespace {

using testsupport::QueuedQuad;

// Serves as the game mode, the room's level and the index of the room's sheets, which have to
// agree.
constexpr std::int32_t Level = 2;

// An actor that shows one piece of the interface sheet (2 of set 3) at its position.
class PieceActor : public TestRoomActor {
public:
    PieceActor() : TestRoomActor(true) {}
    void Draw(fw::QuadBatch& batch, fw::Vec2f offset) override {
        // The position is cut to whole pixels after the offset is added, so the actor's own quads
        // match those of the pass only if both use the same offset.
        batch.DrawToRectangle(SpriteAtlasCatalog::Instance().GetTexture(2, 3),
                              fw::IntRect(static_cast<std::int32_t>(offset.X + position.X),
                                          static_cast<std::int32_t>(offset.Y + position.Y), 8, 8),
                              fw::IntRect(0, 0, 8, 8), fw::PackedColor::White);
    }
};

// Quads are told apart by these four values alone, so two elements that drew identical quads could
// not be distinguished.
bool SameQuad(const QueuedQuad& a, const QueuedQuad& b) {
    return a.Texture == b.Texture && a.Destination() == b.Destination() && a.Source() == b.Source() &&
           a.Colour == b.Colour;
}
// True for an empty subset, hence the separate checks that an element drew something. Order and
// repetition do not matter.
bool ContainsAll(const std::vector<QueuedQuad>& all, const std::vector<QueuedQuad>& subset) {
    return std::all_of(subset.begin(), subset.end(), [&](const QueuedQuad& q) {
        return std::any_of(all.begin(), all.end(), [&](const QueuedQuad& a) { return SameQuad(a, q); });
    });
}
// False for an empty subset, so a passing "not shown" check means something only if the element
// does draw quads on its own.
bool ContainsAny(const std::vector<QueuedQuad>& all, const std::vector<QueuedQuad>& subset) {
    return std::any_of(subset.begin(), subset.end(), [&](const QueuedQuad& q) {
        return std::any_of(all.begin(), all.end(), [&](const QueuedQuad& a) { return SameQuad(a, q); });
    });
}


// A level-2 floor of one room on headless GL, with single-colour sheets for the room (sets 0-2 of
// level 2), the player and pickups (0 of set 3) and the overlay (2 of set 3). An actor of the room
// shows a piece of the overlay sheet, and a pickup lies on the floor. The passes' bodies are queued
// between the test's own Begin and End so that their quads can be read.
class FloorDrawTest : public testsupport::WorldLayerFixture {
protected:
    void SetUp() override {
        ContentDeviceFixture::SetUp();
        PlayerProfile& profile = PlayerProfile::Instance();
        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.GameMode = 2;
        profile.BeginRun(false);
        // Set again after BeginRun, so that the mode is Level whatever the start of the run left
        // in it.
        profile.GameMode = Level;
        // The catalogue needs its content root and device before WriteSheet can ask it to load a
        // texture.
        SpriteAtlasCatalog::Instance().SetUpContent(&services_, ContentNames::ContentRoot, device_.get());
        for (const std::int32_t set : {0, 1, 2}) {
            WriteSheet(Level, set, set == 0 ? 1008 : 64, set == 0 ? 480 : 64);
        }
        WriteSheet(0, 3, 2048, 2048);
        WriteSheet(2, 3, 64, 64);
        batch_ = std::make_unique<fw::QuadBatch>(device_, 1024);

        Floor& floor = Floor::Instance();
        floor.rooms.emplace(1, 1);
        floor.rooms->At(0, 0) = std::make_unique<Room>(Level, 0, 0);
        floor.mapCells.emplace(1, 1);
        // The current room has to be in place before CurrentRoom is used to add the actor below.
        floor.currentRoomX = floor.currentRoomY = 0;
        player_ = std::make_unique<Player>(168.0f, 104.0f);
        player_->orbAnimFrame = -1;
        // The floor gets a plain pointer while the fixture owns the player, so TearDown clears the
        // pointer before it destroys the player.
        floor.SetPlayer(player_.get());
        floor.ready = true;
        actor_ = std::make_shared<PieceActor>();
        actor_->SetPosition({100.0f, 60.0f});
        ManagerS2::Instance().AddActor(actor_, &CurrentRoom(), 0);
        PickupPool::Instance().Ring().Spawn(0, {200.0f, 150.0f}, {0.0f, 0.0f});
    }
    void TearDown() override {
        // Pickups, actors and floor state are cleared while the sheets and the device still exist.
        // The batch then goes before the sheets are unloaded and the base fixture shuts down.
        PickupPool::Instance().CollectAll();
        ManagerS2::Instance().ClearActors();
        Floor& floor = Floor::Instance();
        floor.ready = false;
        floor.SetPlayer(nullptr);
        floor.rooms.reset();
        floor.mapCells.reset();
        // Single tests set these flash, transition and burst values, and they would carry over
        // into the next test. What a test changes on the player disappears with the player.
        floor.flashTimer = 0.0f;
        floor.flashColour = 0;
        floor.transitionPhase = 0;
        floor.burstFrame = -1;
        player_.reset();
        batch_.reset();
        SpriteAtlasCatalog::Instance().UnloadContent(true);
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 0;
        ContentDeviceFixture::TearDown();
    }
    void WriteSheet(std::int32_t index, std::int32_t set, std::int32_t width, std::int32_t height) {
        const std::string name = ContentNames::AtlasSheetName(set, index);
        // Four bytes of 255 per pixel give opaque white, 16384 bytes for a 64 by 64 sheet. The
        // asset has to be in the bundle before the catalogue is told to load it.
        std::vector<std::uint8_t> white(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
        bundle_.Write(std::string(ContentNames::ContentRoot) + "/" + name + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, width, height, {std::move(white)}, {}));
        SpriteAtlasCatalog::Instance().EnsureTexture(index, set);
    }
    static Room& CurrentRoom() { return *Floor::Instance().CurrentRoom(); }
    template <typename DrawFunction>
    std::vector<QueuedQuad> Queued(DrawFunction&& draw) {
        return testsupport::QueueAndRead(*batch_, draw);
    }
    std::vector<QueuedQuad> World() {
        return Queued([](fw::QuadBatch& b) { Floor::Instance().DrawWorldLayer(b); });
    }
    // What each element draws on its own, at the pass's offset.
    std::vector<QueuedQuad> RoomAlone() {
        return Queued([](fw::QuadBatch& b) { CurrentRoom().Draw(b, true, true, Offset); });
    }
    std::vector<QueuedQuad> PlayerAlone() {
        return Queued([&](fw::QuadBatch& b) { player_->Draw(b, Offset); });
    }
    std::vector<QueuedQuad> ActorAlone() {
        return Queued([&](fw::QuadBatch& b) { actor_->Draw(b, Offset); });
    }
    std::vector<QueuedQuad> PickupsAlone() {
        return Queued([](fw::QuadBatch& b) { PickupPool::Instance().Ring().DrawAll(b, Offset); });
    }

    // This has to be the offset that the world pass uses. With any other, the elements' quads
    // would match nothing, and the "not shown" checks would pass without proving anything. It is
    // also the playfield's top left corner.
    static constexpr fw::Vec2f Offset{72.0f, 15.0f};
    std::unique_ptr<fw::QuadBatch> batch_;
    std::unique_ptr<Player> player_;
    std::shared_ptr<PieceActor> actor_;
};

TEST_F(FloorDrawTest, TheHitFlashHidesTheRoomTheActorsThePlayerAndThePickups) {
    // Captured while no flash is running, so these are the quads that each element contributes in
    // a normal frame.
    const std::vector<std::vector<QueuedQuad>> elements = {RoomAlone(), PlayerAlone(), ActorAlone(), PickupsAlone()};
    const char* names[] = {"room", "player", "actor", "pickup"};
    const std::vector<QueuedQuad> normal = World();
    // This half gives the later check its meaning: each element draws something and normally
    // appears in the layer, so its absence during the flash is a real change.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        ASSERT_FALSE(elements[i].empty()) << names[i];
        EXPECT_TRUE(ContainsAll(normal, elements[i])) << names[i];
    }

    Floor& floor = Floor::Instance();
    player_->hitFlashStep = 0;
    floor.burstFrame = 2;
    // The fractions show that the position is truncated: 30.6 counts as 30, where rounding would
    // give 31 and move the burst by a pixel.
    floor.burstPosition = {30.6f, 40.2f};
    floor.burstFlag = true;
    const std::vector<QueuedQuad> flashing = World();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EXPECT_FALSE(ContainsAny(flashing, elements[i])) << names[i];
    }
    // Only the burst frame stands for them, at its place less the burst origin.
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    // Row 1 goes with the burst flag being true, and column 2 with burst frame 2.
    const fw::IntRect source = atlas.GetFloorLargeFrames()[1][2];
    const fw::Vec2f origin = atlas.GetFloorLargeOrigin();
    const auto burst =
        std::find_if(flashing.begin(), flashing.end(), [&](const QueuedQuad& q) { return q.Source() == source; });
    // Stops the test before the iterator is dereferenced if no burst was drawn.
    ASSERT_NE(burst, flashing.end());
    EXPECT_EQ(burst->Destination(), fw::IntRect(72 + 30 - static_cast<std::int32_t>(origin.X),
                                                15 + 40 - static_cast<std::int32_t>(origin.Y), source.Width,
                                                source.Height));
}

TEST_F(FloorDrawTest, LeavingARoomHidesThePlayerAndTheNearestEffects) {
    // The table needs one effect, because the spawn below asks for effect 0.
    testsupport::LoadPlainEffects(1);
    EffectPool& nearest = EffectsManager::Instance().Layer(0);
    nearest.Spawn(0, {50.0f, 50.0f}, 0.0f, 0.0f, 0, false, 0);
    const std::vector<QueuedQuad> effect = Queued([&](fw::QuadBatch& b) { nearest.Draw(b, Offset); });
    ASSERT_FALSE(effect.empty());
    EXPECT_TRUE(ContainsAll(World(), effect));

    Floor& floor = Floor::Instance();
    floor.transitionPhase = 1;
    const std::vector<QueuedQuad> leaving = World();
    EXPECT_FALSE(ContainsAny(leaving, PlayerAlone()));
    EXPECT_FALSE(ContainsAny(leaving, effect));
    EXPECT_TRUE(ContainsAll(leaving, RoomAlone())) << "the room stays";
    EXPECT_TRUE(ContainsAll(leaving, ActorAlone()));
    // In phase 2 the player is drawn again, so the hiding belongs to phase 1 and not to each
    // non-zero phase.
    floor.transitionPhase = 2;
    EXPECT_TRUE(ContainsAll(World(), PlayerAlone()));
    // Empties the effect table again, which the fixture's teardown does not do.
    testsupport::LoadPlainEffects(0);
}

TEST_F(FloorDrawTest, TheSuperAttackShadesTheFourBandsAroundThePlayfield) {
    // Together with the 336 by 240 playfield at (72, 15) the bands tile the 480 by 270 screen: 72
    // + 336 + 72 across and 15 + 240 + 15 down.
    const std::vector<fw::IntRect> bands = {fw::IntRect(72, 0, 336, 15), fw::IntRect(72, 255, 336, 15),
                                            fw::IntRect(0, 0, 72, 270), fw::IntRect(408, 0, 72, 270)};
    // Counts the bands that at least one quad covers exactly. A side band drawn by both the HUD
    // and the shade still counts once, and colour is not looked at.
    const auto shaded = [&](const std::vector<QueuedQuad>& quads) {
        std::int32_t found = 0;
        for (const fw::IntRect& band : bands) {
            found += std::any_of(quads.begin(), quads.end(),
                                 [&](const QueuedQuad& q) { return q.Destination() == band; })
                         ? 1
                         : 0;
        }
        return found;
    };
    // The HUD's own frame covers the side bands in every frame; the bands above and below the
    // playfield come only with the super attack.
    EXPECT_EQ(shaded(World()), 2);
    player_->superDelay = 0.5f;
    const std::vector<QueuedQuad> super = World();
    EXPECT_EQ(shaded(super), 4);
    EXPECT_FALSE(ContainsAny(super, PlayerAlone())) << "the player's prompt stands in for it";
    // The super attack's delay is still 0.5 here, so the result shows that leaving the room takes
    // precedence over it.
    Floor::Instance().transitionPhase = 1;
    EXPECT_EQ(shaded(World()), 0) << "leaving a room draws neither the bands nor the HUD's frame";
}

TEST_F(FloorDrawTest, TheFlashAmountFollowsAWhiteFlashOnly) {
    Floor& floor = Floor::Instance();
    struct Case {
        float timer;
        std::uint8_t colour;
        float amount;
    };
    // The amount is the timer over 0.2 seconds, so 0.1 gives 0.5. Colour 1 gives 0 even while its
    // timer runs.
    for (const Case& c : {Case{0.1f, 0, 0.5f}, Case{0.2f, 0, 1.0f}, Case{0.1f, 1, 0.0f}, Case{0.0f, 0, 0.0f}}) {
        floor.flashTimer = c.timer;
        floor.flashColour = c.colour;
        EXPECT_FLOAT_EQ(floor.FlashAmount(), c.amount) << c.timer << " " << int{c.colour};
    }
}

TEST_F(FloorDrawTest, TheInterfacePassCoversTheLayerWhileTheFlashRuns) {
    Floor& floor = Floor::Instance();
    const auto ui = [&] { return Queued([](fw::QuadBatch& b) { Floor::Instance().DrawInterfaceLayer(b); }); };
    // The timer starts at zero and the pass is empty, so the single quad found below comes from
    // the flash.
    EXPECT_TRUE(ui().empty());
    const SpriteAtlasCatalog& atlas = SpriteAtlasCatalog::Instance();
    // Colour 1 must cover the screen too, although FlashAmount is 0 for it. The overlay's strength
    // follows the timer for both colours, and 0.1 gives one half.
    for (const std::uint8_t colour : {std::uint8_t{0}, std::uint8_t{1}}) {
        floor.flashTimer = 0.1f;
        floor.flashColour = colour;
        const std::vector<QueuedQuad> quads = ui();
        ASSERT_EQ(quads.size(), 1U);
        EXPECT_EQ(quads[0].Destination(), fw::IntRect(0, 0, 480, 270));
        // A single solid texel is stretched over the whole screen, so the tint comes from the
        // quad's colour alone.
        EXPECT_EQ(quads[0].Source(), atlas.GetSolidTexel1());
        const fw::PackedColor base = colour == 0 ? fw::PackedColor::White : atlas.GetCyanColour();
        EXPECT_EQ(quads[0].Colour, base * 0.5f) << int{colour};
    }
}

TEST_F(FloorDrawTest, AFloorThatIsNotReadyDrawsNothing) {
    Floor& floor = Floor::Instance();
    floor.ready = false;
    const std::int64_t before = device_->Counters().Sprites;
    floor.Draw(*batch_);
    // With the floor ready, a running flash would make the interface pass draw. An unchanged
    // counter therefore shows that this pass respects the flag too.
    floor.flashTimer = 0.2f;
    floor.DrawUi(*batch_);
    EXPECT_EQ(device_->Counters().Sprites, before);
    // The same call now draws, which shows that the flag was what held it back and not an empty
    // scene.
    floor.ready = true;
    floor.Draw(*batch_);  // opens and closes the batch itself
    EXPECT_GT(device_->Counters().Sprites, before);
}

}  // namespace
}  // namespace game
