/*
 * Prepares a HUD, a profile and one-cell floors for tests that look at the quads a draw queues.
 * SetUp saves the profile and the guide state before resetting the profile, and TearDown puts both
 * back. Hud runs the whole draw, and From, Destinations and Sources reduce its quads to the part
 * and the rectangles a test compares. The UiManager under test is a member of the fixture, while
 * the profile, the guide, the floor and the atlas catalogue are shared singletons.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/floors/Floor.h"
#include "game/floors/Room.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/CellGrid.h"
#include "game/services/SmallSingletonD.h"
#include "tests/game/interface/HudStateFixture.h"
#include "tests/game/interface/InterfaceDrawFixture.h"
#include "tools/writers/AssetWriter.h"

namespace game::interfacetest {

// The HUD's draws on a real device: the interface sheets (3, 0), (3, 2) and the object sheet
// (3, 3) loaded, a HUD of its own, and the profile singleton put back afterwards. Every sheet is a
// single texel, so a queued quad's source reads back as the atlas rectangle it names.
class HudDrawTest : public InterfaceDrawTest {
protected:
    static constexpr std::int32_t ObjectSheet = 3;

    void SetUp() override {
        InterfaceDrawTest::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        // The sheet has to be written before EnsureTexture asks for it below.
        bundle_.Write(root + ContentNames::AtlasSheetName(UiManager::InterfaceSet, ObjectSheet) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
        SpriteAtlasCatalog::Instance().EnsureTexture(ObjectSheet, UiManager::InterfaceSet);
        // Copied before ResetHudProfile runs; a later copy would make TearDown put back the reset
        // values.
        saved_.emplace(PlayerProfile::Instance());
        savedGuideState_ = GuidePresenter::Instance().GetState();
        ResetHudProfile(PlayerProfile::Instance());
        SmallSingletonD::Instance().Reset();
    }
    void TearDown() override {
        PlayerProfile::Instance() = *saved_;
        GuidePresenter::ResetForTests(savedGuideState_);
        SmallSingletonD::Instance().Reset();
        // A test may have given the floor a Player from its own stack, which is gone by now, so
        // the pointer is dropped.
        Floor::Instance().SetPlayer(nullptr);
        InterfaceDrawTest::TearDown();
    }

    static PlayerProfile& profile() { return PlayerProfile::Instance(); }
    // The bare pointer is for comparing with a quad's texture and holds no reference.
    static const fw::Texture2DObject* Sheet(std::int32_t index) {
        return SpriteAtlasCatalog::Instance().GetTexture(index, UiManager::InterfaceSet).get();
    }
    static std::shared_ptr<fw::Texture2DObject> HudSheet() {
        return SpriteAtlasCatalog::Instance().GetTexture(UiManager::CounterSheet, UiManager::InterfaceSet);
    }
    // The quads cut from this source rectangle.
    static std::vector<testsupport::QueuedQuad> From(const std::vector<testsupport::QueuedQuad>& quads,
                                                     const fw::IntRect& source) {
        // The match is on the exact rectangle and keeps the draw order, so tests may index the
        // result.
        std::vector<testsupport::QueuedQuad> found;
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(found),
                     [&](const testsupport::QueuedQuad& q) { return q.Source() == source; });
        return found;
    }
    static std::vector<fw::IntRect> Destinations(const std::vector<testsupport::QueuedQuad>& quads) {
        std::vector<fw::IntRect> out;
        for (const testsupport::QueuedQuad& q : quads) {
            out.push_back(q.Destination());
        }
        return out;
    }
    static std::vector<fw::IntRect> Sources(const std::vector<testsupport::QueuedQuad>& quads) {
        std::vector<fw::IntRect> out;
        for (const testsupport::QueuedQuad& q : quads) {
            out.push_back(q.Source());
        }
        return out;
    }

    // A floor of one room cell: no room, or a room of the kind.
    struct OneCellFloor {
        CellGrid<std::int32_t> grid{1, 1};
        CellGrid<std::unique_ptr<Room>> rooms{1, 1};
    };
    // Without a kind the room pointer stays null, which stands for a cell with no room. The kind
    // is narrowed to a byte, so it must lie between 0 and 255.
    static std::unique_ptr<OneCellFloor> FloorWith(std::optional<std::int32_t> kind) {
        auto floor = std::make_unique<OneCellFloor>();
        if (kind) {
            floor->rooms.At(0, 0) = std::make_unique<Room>();
            floor->rooms.At(0, 0)->kind = static_cast<std::uint8_t>(*kind);
        }
        return floor;
    }
    // Tests of bars, icons and counters need no Player and leave the pointer null.
    std::vector<testsupport::QueuedQuad> Hud(const OneCellFloor& floor, const Player* player = nullptr) {
        return Queued([&](fw::QuadBatch& b) { ui.DrawHud(b, floor.grid, floor.rooms, 0, 0, player); });
    }

    // Separate from the singleton, so the timers and shown values a draw changes end with the
    // test.
    UiManager ui{SpriteAtlasCatalog::Instance()};

private:
    std::optional<PlayerProfile> saved_;
    std::int32_t savedGuideState_ = 0;
};

}  // namespace game::interfacetest
