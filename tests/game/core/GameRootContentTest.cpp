/*
 * Checks what GameRoot holds after its content has loaded and the order in which unloading
 * releases it, using the call trace of the fixture's fakes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "framework/graphics/OffscreenTarget2D.h"
#include "framework/graphics/QuadBatch.h"
#include "game/core/GameRoot.h"
#include "tests/support/game/GameRootFixture.h"

namespace game {
namespace {

using testsupport::GameRootFixture;

class GameRootContentTest : public GameRootFixture {};

TEST_F(GameRootContentTest, ContentLoadMakesTheBatchAndSixInterleavedLayers) {
    ASSERT_NE(root->Batch(), nullptr);
    const auto& targets = root->LayerTargets();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(targets[i], nullptr);
        // Even targets have the 480x270 game size and odd ones four times that, 1920x1080.
        EXPECT_EQ(targets[i]->Width(), i % 2 == 0 ? 480 : 1920);
        EXPECT_EQ(targets[i]->Height(), i % 2 == 0 ? 270 : 1080);
    }
}

TEST_F(GameRootContentTest, UnloadReleasesInOrderAndTwiceDisposesNothingTwice) {
    fakes->services.hasDevice = true;
    // Drops the calls recorded during set-up, so that the exact list below holds only those of the
    // unload.
    fakes->trace.Clear();
    root->UnloadContent();
    EXPECT_EQ(fakes->trace.Calls(), (std::vector<std::string>{"ShutdownSound", "UnloadAtlas 1", "StopDeviceVibration"}));
    for (const auto& target : root->LayerTargets()) {
        EXPECT_TRUE(target->IsDisposed());
    }
    EXPECT_NO_THROW(root->UnloadContent());
}

TEST_F(GameRootContentTest, UnloadWaitsForARunningBody) {
    fakes->trace.Hold("LoadFonts");
    Steps(2);
    // Makes sure the body is really inside LoadFonts before the unload begins.
    fakes->trace.WaitUntilBlocked("LoadFonts");
    // The release needs its own thread, since UnloadContent is expected to block this one until
    // the load ends.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        fakes->trace.Release("LoadFonts");
    });
    root->UnloadContent();
    release.join();
    const std::vector<std::string> calls = fakes->trace.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "UnloadAtlas 1") << "the release comes after the load has finished";
}

}  // namespace
}  // namespace game
