#include <gtest/gtest.h>

#include <cstdint>

#include "game/data/EffectDatabase.h"
#include "tests/support/AssetBundleFolder.h"
#include "tools/contentgen/BundleGenerator.h"
#include "tools/contentgen/BundleRootScope.h"

namespace contentgen {
namespace {

// The game spawns sparks, dust, wall pieces and the door's sparkle by their numbers: a bundle
// without them stops the first fight or door of a run.
TEST(SampleEffects, TheEffectTableHoldsEveryEffectTheGameSpawnsByNumber) {
    testsupport::AssetBundleFolder bundle;
    BundleGenerator::WriteData(bundle.Path());
    const BundleRootScope root(bundle.Path());
    game::EffectDatabase effects;
    effects.Load();
    ASSERT_EQ(effects.Count(), BundleGenerator::EffectCount);
    // The scorch and the two sparks of shots, the lift, the first wall piece, the dust and the
    // door's sparkle, the highest.
    for (const std::int32_t number : {101, 107, 121, 165, 166, 170, 171}) {
        const game::Effect& effect = effects.Get(number);
        ASSERT_FALSE(effect.frameSets.empty()) << number;
        EXPECT_FALSE(effect.frameSets.front().empty()) << number;
        EXPECT_GT(effect.frameTime, 0.0f) << number;
    }
}

}  // namespace
}  // namespace contentgen
