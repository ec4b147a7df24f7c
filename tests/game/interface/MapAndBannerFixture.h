#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/ContentNames.h"
#include "game/core/TextTables.h"
#include "game/floors/Room.h"
#include "game/interface/UiManager.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/CellGrid.h"
#include "game/services/ModifierRegistry.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"
#include "tests/game/interface/InterfaceDrawFixture.h"
#include "tools/writers/LanguageFileWriter.h"

namespace game::interfacetest {

// The interface fixture with sheet (3, 3) loaded too, the language tables of a language of the test's
// own (section 3: kind names "K<n>", boss names and subtitles), and the interface manager, profile,
// floor meter, guide and shake channels put back as they were after each test.
class MapAndBannerTest : public InterfaceDrawTest {
protected:
    static constexpr std::int32_t TestLanguage = 11;

    void SetUp() override {
        InterfaceDrawTest::SetUp();
        const std::string root = std::string(ContentNames::ContentRoot) + "/";
        bundle_.Write(root + ContentNames::AtlasSheetName(UiManager::InterfaceSet, 3) + ".asset",
                      testsupport::AssetWriter::BuildTexture2DAsset(0, 1, 1, {{255, 255, 255, 255}}, {}));
        SpriteAtlasCatalog::Instance().EnsureTexture(3, UiManager::InterfaceSet);
        std::vector<testsupport::LanguageFileWriter::Entry> entries = {
            {1, 56, "NO"}, {3, 57, "Abcdefghij"}, {3, 58, "SUB"}, {3, 61, "a b1,c"}, {3, 62, "SUBB"}, {3, 84, "ALT"}};
        for (std::int32_t n = 0; n <= 10; ++n) {
            entries.push_back({3, n, n == 7 ? std::string("GO") : "K" + std::to_string(n)});
        }
        bundle_.Write(ContentNames::LanguageFilePath(TestLanguage),
                      testsupport::LanguageFileWriter::FromEntries(4, entries).Build());
        savedUi_ = std::make_unique<UiManager>(UiManager::Instance());
        savedMeter_ = std::make_unique<ModifierRegistry>(ModifierRegistry::Instance());
        savedGuideState_ = GuidePresenter::Instance().GetState();
        TextTables::Instance().LoadLanguage(TestLanguage);
        PlayerProfile::Instance().ResetToDefaults();
        PlayerProfile::Instance().GameMode = 2;
        SmallSingletonD::Instance().Reset();
        UseTouch();
    }
    void TearDown() override {
        if (savedUi_) {
            UiManager::Instance() = *savedUi_;
        }
        if (savedMeter_) {
            ModifierRegistry::Instance() = *savedMeter_;
        }
        GuidePresenter::ResetForTests(savedGuideState_);
        PlayerProfile::Instance().ResetToDefaults();
        SmallSingletonD::Instance().Reset();
        InterfaceDrawTest::TearDown();
    }

    static UiManager& Ui() { return UiManager::Instance(); }

    // A pad in use whose pointer is at a position (or has none).
    static testsupport::FakeInputDevice& UsePadWithPointer(std::optional<fw::IntPoint2> pointer) {
        auto device = std::make_unique<testsupport::FakeInputDevice>(false, InputDeviceInterface::KindPad);
        device->pointer = pointer;
        testsupport::FakeInputDevice& kept = *device;
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return kept;
    }

    // A room of a kind with doors on the sides of a mask (1 left, 2 right, 4 up, 8 down).
    static std::unique_ptr<Room> MakeRoom(std::int32_t kind, std::int32_t doors = 0, std::int32_t subKind = 0) {
        auto room = std::make_unique<Room>(0, 0, 0);
        room->SetKind(kind);
        room->SetSubKind(subKind);
        if (doors & Room::SideLeft) {
            room->SetLeftDoorCell({0, 6});
        }
        if (doors & Room::SideRight) {
            room->SetRightDoorCell({20, 6});
        }
        if (doors & Room::SideTop) {
            room->SetTopDoorCell({9, 0});
        }
        if (doors & Room::SideBottom) {
            room->SetBottomDoorCell({9, 14});
        }
        return room;
    }

    // A floor of w x h cells, all of state 0 and without rooms until a test places them.
    struct TestFloor {
        TestFloor(std::int32_t w, std::int32_t h) : grid(w, h), rooms(w, h) {}
        void Place(std::int32_t x, std::int32_t y, std::int32_t state, std::unique_ptr<Room> room) {
            grid.At(x, y) = state;
            rooms.At(x, y) = std::move(room);
        }
        CellGrid<std::int32_t> grid;
        CellGrid<std::unique_ptr<Room>> rooms;
    };

    // The quads whose source is the given piece.
    static std::vector<testsupport::QueuedQuad> WithSource(const std::vector<testsupport::QueuedQuad>& quads,
                                                           const fw::IntRect& source) {
        std::vector<testsupport::QueuedQuad> found;
        for (const auto& quad : quads) {
            if (quad.Source() == source) {
                found.push_back(quad);
            }
        }
        return found;
    }
    static std::vector<fw::IntRect> Destinations(const std::vector<testsupport::QueuedQuad>& quads) {
        std::vector<fw::IntRect> rects;
        for (const auto& quad : quads) {
            rects.push_back(quad.Destination());
        }
        return rects;
    }

private:
    std::unique_ptr<UiManager> savedUi_;
    std::unique_ptr<ModifierRegistry> savedMeter_;
    std::int32_t savedGuideState_ = 0;
};

}  // namespace game::interfacetest
