#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "framework/base/BinaryReader.h"
#include "game/core/ScreenTransition.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/floors/Floor.h"
#include "game/menus/GameSettings.h"
#include "game/services/InputBindings.h"
#include "game/services/InputDeviceInterface.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SaveStorage.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/TinyMt32Generator.h"
#include "game/world/EffectPool.h"
#include "game/world/Player.h"
#include "tools/harness/FakeInputDevice.h"
#include "tests/support/game/ItemWeapons.h"
#include "tools/writers/EffectRecordWriter.h"

namespace game::playertest {

// The player's services as a floor in progress on level 2 leaves them: a run with 10 of 10 health,
// no shield, no run flags, options or challenge selections, no saved run, the settings' assist off,
// touch play (no input device), a seeded random source, empty effect layers and no effect
// definitions, an empty weapon database, and the placeholder floor and registry cleared.
class PlayerTest : public ::testing::Test {
protected:
    static constexpr std::int32_t Seed = 34;
    static constexpr std::int32_t RunLevel = 2;

    void SetUp() override { ResetServices(); }

    // The short effect phase of the floor's one room.
    static std::int32_t& CurrentRoomPhase() { return Floor::Instance().CurrentRoom()->phase; }

    void ResetServices() {
        settings.SetFileAccess(
            {[] { return std::optional<GameSettings::Bytes>(); }, [](std::span<const std::uint8_t>) { return true; }});
        settings.SetDefeatAssist(0);
        settings.SetTutorialMode(PlayerProfile::IntroductionCompleted);
        RandomSource::Instance().Generator() = TinyMt32Generator(Seed);

        profile.ResetToDefaults();
        profile.ClearRunSnapshot();
        profile.GameMode = RunLevel;
        profile.SelectionsActive = false;
        profile.BeginRun(false);
        profile.MaxHealth = profile.Health = 10;
        profile.GuardCapacity = 3;
        profile.GuardPoints = 0;
        profile.SlotKind = 16;
        profile.LastHitSource = OwnerRef();
        profile.HitTakenA = profile.HitTakenB = false;

        Floor& floor = Floor::Instance();
        floor.SetPlayer(nullptr);
        floor.combatStarted = false;
        floor.hitMusicTimer = floor.hitMusicLevel = 0.0f;
        floor.hitPoint = fw::Vec2f::Zero;
        floor.hitShielded = false;
        floor.playerHitCount = 0;
        // One room on the floor, so that phase requests reach a room.
        floor.rooms.emplace(1, 1);
        floor.rooms->At(0, 0) = std::make_unique<Room>(0, 0, 0);
        floor.currentRoomX = floor.currentRoomY = 0;
        CurrentRoomPhase() = -1;
        ManagerS2::Instance().ClearActors();
        SmallSingletonC& hitPause = SmallSingletonC::Instance();
        hitPause.Timer = hitPause.SelectedFreeze = hitPause.SelectedSlow = 0.0f;
        InputBindings::Instance().SetActiveDevice(nullptr);
        ScreenTransition::Instance().Start(false);
        ScreenTransition::Instance().SetState(0);
        EffectsManager::Instance().ClearAll();
        testsupport::ClearItemWeapons();
        LoadEffects(0);
    }

    void TearDown() override {
        InputBindings::Instance().SetActiveDevice(nullptr);
        Floor::Instance().SetPlayer(nullptr);
        Floor::Instance().rooms.reset();
        EffectsManager::Instance().ClearAll();
        testsupport::ClearItemWeapons();
        LoadEffects(0);
        settings.SetDefeatAssist(savedAssist);
        settings.SetTutorialMode(savedTutorialMode);
        settings.SetNeedsSave(false);
        settings.SetFileAccess({&SaveStorage::ReadSettingsFile, &SaveStorage::WriteSettingsFile});
        profile.ResetToDefaults();
        profile.GameMode = 0;
    }

    // n effect definitions of one frame each.
    static void LoadEffects(std::int32_t n) {
        const std::vector<Effect> definitions(static_cast<std::size_t>(n),
                                              testsupport::EffectRecordWriter::Simple(1, 1.0f));
        const std::vector<std::uint8_t> table = testsupport::EffectRecordWriter::Table(definitions);
        fw::BinaryReader reader(table);
        EffectDatabase::Instance().Read(reader);
    }

    // The effect types live on a layer, oldest first.
    static std::vector<std::int32_t> EffectTypes(std::int32_t layer) {
        std::vector<std::int32_t> types;
        const EffectPool& pool = EffectsManager::Instance().Layer(layer);
        const EffectDatabase& table = EffectDatabase::Instance();
        for (std::int32_t i = 0; i < pool.Count(); ++i) {
            for (std::int32_t t = 0; t < table.Count(); ++t) {
                if (pool.At(i).definition == &table.Get(t)) {
                    types.push_back(t);
                }
            }
        }
        return types;
    }

    // Pad play: the device records the vibrations asked of it.
    testsupport::FakeInputDevice& UsePad() {
        auto device = std::make_unique<testsupport::FakeInputDevice>(false, InputDeviceInterface::KindPad);
        testsupport::FakeInputDevice& used = *device;
        InputBindings::Instance().SetActiveDevice(std::move(device));
        return used;
    }

    PlayerProfile& profile = PlayerProfile::Instance();
    GameSettings& settings = GameSettings::Instance();
    const std::int32_t savedAssist = settings.DefeatAssist();
    const std::int32_t savedTutorialMode = settings.TutorialMode();
};

}  // namespace game::playertest
