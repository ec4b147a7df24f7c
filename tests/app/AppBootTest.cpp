#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/resources/Texture2DObject.h"
#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/core/ScreenTransition.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextTables.h"
#include "game/services/FmodKitApi.h"
#include "game/services/SoundManager.h"
#include "platform/backend/headless/HeadlessDisplayDriver.h"
#include "platform/uikit/Application.h"
#include "platform/uikit/ApplicationMain.h"
#include "platform/uikit/UIBundle.h"
#include "tests/support/host/ViewHostFixture.h"

namespace game {
namespace {

// What the game showed, sampled at every display refresh of the run.
struct Sample {
    std::int32_t phase;
    std::int32_t transitionState;
    bool loading;
};

// A headless display that samples the running game at each refresh and ends the run once the title
// menu has been up for a while.
class SamplingDisplay final : public platform::HeadlessDisplayDriver {
public:
    SamplingDisplay(std::shared_ptr<platform::HeadlessEglBackend> backend, std::int64_t maxFrames)
        : HeadlessDisplayDriver(std::move(backend), maxFrames) {}

    bool NextRefresh() override {
        if (const GameRoot* game = AppEntry::Game()) {
            const ScreenTransition& transition = ScreenTransition::Instance();
            samples.push_back({game->Phase(), transition.State(), game->LoadingData()});
            if (game->Phase() == 4 && transition.IsClear()) {
                atTitle = true;
                titleSheets = SpriteAtlasCatalog::Instance().GetTexture(10, 3) != nullptr &&
                              SpriteAtlasCatalog::Instance().GetTexture(2, 3) != nullptr;
                fonts = SpriteAtlasCatalog::Instance().GetFont() != nullptr;
                language = TextTables::Instance().CurrentLanguage();
                music = SoundManager::Instance().IsMusicPlaying() ? SoundManager::Instance().GetCurrentMusicNumber() : 0;
                if (++titleFrames > 10) {
                    return false;
                }
            }
        }
        return HeadlessDisplayDriver::NextRefresh();
    }

    std::vector<Sample> samples;
    bool atTitle = false;
    int titleFrames = 0;
    bool titleSheets = false;
    bool fonts = false;
    std::int32_t language = -1;
    std::int32_t music = 0;
};

class AppBootTest : public fw::testsupport::ViewHostFixture {
protected:
    void SetUp() override {
        ViewHostFixture::SetUp();
        // The sample bundle the build generates beside the executables.
        platform::UIBundle::SetResourcePath(STONEWAKE_BUNDLE_DIR);
        // The executable finds the audio kit beside itself; this test program lives elsewhere.
        FmodKitApi::SetLibraryPath(STONEWAKE_AUDIOKIT_LIBRARY);
        AppEntry::Register();
    }
};

TEST_F(AppBootTest, GameBootsThroughLoadingAndTheCoverToTheTitle) {
    SamplingDisplay display(backend, 3000);
    EXPECT_EQ(platform::ApplicationMain::RunOn(display, AppEntry::ClassName), 0);
    EXPECT_TRUE(platform::Application::Shared().IsIdleTimerDisabled());
    ASSERT_TRUE(display.atTitle) << "the title menu never came up in " << display.samples.size() << " frames";
    EXPECT_TRUE(display.titleSheets);
    EXPECT_TRUE(display.fonts);
    EXPECT_EQ(display.language, 0);
    EXPECT_EQ(display.music, GameRoot::TitleMusic);

    // The phases in order, the loading screen covered before the title.
    std::vector<std::int32_t> phases;
    bool coveredWhileLoading = false;
    bool loadedInPhaseTwo = false;
    for (const Sample& sample : display.samples) {
        // Phase 1 lasts one fixed step and can pass inside one refresh.
        if (sample.phase != 1 && (phases.empty() || phases.back() != sample.phase)) {
            phases.push_back(sample.phase);
        }
        coveredWhileLoading = coveredWhileLoading || (sample.phase == 2 && sample.transitionState >= 2);
        loadedInPhaseTwo = loadedInPhaseTwo || (sample.phase == 2 && sample.loading);
    }
    EXPECT_EQ(phases, (std::vector<std::int32_t>{0, 2, 4}));
    EXPECT_TRUE(loadedInPhaseTwo);
    EXPECT_TRUE(coveredWhileLoading);
    EXPECT_EQ(AppEntry::Game(), nullptr) << "the game is disposed when the application terminates";
}

}  // namespace
}  // namespace game
