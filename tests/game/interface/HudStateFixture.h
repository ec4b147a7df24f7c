#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "game/core/SpriteAtlasCatalog.h"
#include "game/interface/UiManager.h"
#include "game/menus/GuidePresenter.h"
#include "game/services/InputBindings.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonD.h"

namespace game::interfacetest {

// The profile values the HUD reads, set to a plain run: full health 10, no currency, multiplier
// 1.0, no run flags, modifiers, slots, options or level entries, outside the introduction.
inline void ResetHudProfile(PlayerProfile& p) {
    p.GameMode = 2;
    p.SelectionsActive = false;
    p.RunFlags = 0;
    p.Health = 10;
    p.MaxHealth = 10;
    p.GuardPoints = 0;
    p.Currency = 0;
    p.BonusCurrency = 0;
    p.UpgradeCurrency = 0;
    p.UpgradePoints = 0;
    p.FloorNumber = 1;
    p.FloorCycle = 0;
    p.Level = 0;
    p.SlotId0 = p.SlotId1 = p.SlotId2 = 0;
    p.UnlockedOptions = 0;
    p.EnabledOptions = 0;
    p.SpecialMeter = 0.0f;
    p.LevelEntries.assign(26, 0);
    for (std::int32_t* selection : {&p.OptionSelection0, &p.OptionSelection1, &p.OptionSelection2, &p.OptionSelection3,
                                    &p.OptionSelection4, &p.OptionSelection5, &p.OptionSelection6, &p.OptionSelection7,
                                    &p.OptionSelection8, &p.OptionSelection9, &p.OptionSelection10}) {
        *selection = 0;
    }
}

// A HUD of its own over the profile singleton, which is put back afterwards; the guide's state and
// the shake channels are reset.
class HudStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_.emplace(PlayerProfile::Instance());
        savedGuideState_ = GuidePresenter::Instance().GetState();
        ResetHudProfile(profile());
        SmallSingletonD::Instance().Reset();
        InputBindings::ResetForTests();
    }
    void TearDown() override {
        PlayerProfile::Instance() = *saved_;
        GuidePresenter::ResetForTests(savedGuideState_);
        SmallSingletonD::Instance().Reset();
        InputBindings::ResetForTests();
    }

    static PlayerProfile& profile() { return PlayerProfile::Instance(); }

    // Steps the HUD n times by dt.
    void Step(float dt, std::int32_t n = 1) {
        for (std::int32_t i = 0; i < n; ++i) {
            ui.UpdateHud(dt);
        }
    }

    UiManager ui{SpriteAtlasCatalog::Instance()};

private:
    std::optional<PlayerProfile> saved_;
    std::int32_t savedGuideState_ = 0;
};

}  // namespace game::interfacetest
