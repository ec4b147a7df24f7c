#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/menus/GameSettings.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/PlayerProfile.h"
#include "game/services/RandomSource.h"
#include "game/services/SaveStorage.h"
#include "game/services/TinyMt32Generator.h"

namespace game {

// The player profile singleton (achievements are booked into it) at the start of a fresh,
// uncounted run in stage 0, with the random source seeded; what the run rules read of the settings,
// the floor, the guide and the interface is put back afterwards.
class RunProfileTest : public ::testing::Test {
protected:
    static constexpr std::int32_t Seed = 20261217;

    void SetUp() override {
        Reseed(Seed);
        settings.SetTutorialMode(PlayerProfile::IntroductionCompleted);
        settings.SetScaledAmountAlt(false);
        // The settings file is never touched: writes are counted and succeed.
        settings.SetFileAccess({[] { return std::optional<GameSettings::Bytes>(); },
                                [this](std::span<const std::uint8_t>) {
                                    ++settingsWrites;
                                    return true;
                                }});
        StartFreshRun();
    }

    void TearDown() override {
        settings.SetTutorialMode(savedTutorialMode);
        settings.SetScaledAmountAlt(savedScaledAmountAlt);
        settings.SetNeedsSave(false);
        settings.SetFileAccess({&SaveStorage::ReadSettingsFile, &SaveStorage::WriteSettingsFile});
        StartFreshRun();
    }

    void StartFreshRun() {
        ui.Hud.HighlightedSlot = -1;
        Floor::Instance().SetPlayer(nullptr);
        GuidePresenter::ResetForTests();
        profile.ResetToDefaults();
        profile.GameMode = 0;
        profile.SelectionsActive = false;
        profile.SlotBonusFlag = false;
        profile.RunEnded = false;
        profile.Level = 0;
        profile.BeginRun(false);
    }

    static void Reseed(std::int32_t seed) { RandomSource::Instance().Generator() = TinyMt32Generator(seed); }
    // A generator in the state the random source has now, to replay the draws a rule should make.
    static TinyMt32Generator Replay() { return RandomSource::Instance().Generator(); }

    void Unlock(std::int32_t option) {
        profile.UnlockedOptions |= std::uint32_t{1} << option;
        profile.EnabledOptions |= std::uint32_t{1} << option;
    }
    void Hold(std::int32_t runFlag) { profile.RunFlags |= std::uint64_t{1} << runFlag; }
    std::vector<std::int32_t> Held() const {
        std::vector<std::int32_t> held;
        for (std::int32_t n = 0; n < PlayerProfile::AchievementCount; ++n) {
            if (profile.Achievements[static_cast<std::size_t>(n)]) {
                held.push_back(n);
            }
        }
        return held;
    }

    PlayerProfile& profile = PlayerProfile::Instance();
    GameSettings& settings = GameSettings::Instance();
    UiManager& ui = UiManager::Instance();
    const std::int32_t savedTutorialMode = settings.TutorialMode();
    const bool savedScaledAmountAlt = settings.ScaledAmountAlt();
    std::int32_t settingsWrites = 0;
};

}  // namespace game
