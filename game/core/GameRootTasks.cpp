#include "game/core/CoreContentSeam.h"
#include "game/core/DataSeam.h"
#include "game/core/FloorsSeam.h"
#include "game/core/GameRoot.h"
#include "game/core/MenusSeam.h"
#include "game/core/ScreenTransition.h"
#include "game/core/ServicesSeam.h"
#include "game/menus/GameSettings.h"

namespace game {

namespace {

// The persistent sheets of set 3 that the start-up load brings in, in this order.
constexpr std::array<std::int32_t, 6> StartupSheets = {0, 1, 2, 3, 6, 10};

}  // namespace

void GameRoot::StartBackgroundTask(void (GameRoot::*body)()) {
    taskFailed_.store(false, std::memory_order_relaxed);
    taskError_ = nullptr;
    worker_.Post([this, body] { RunTask(body); });
}

// A body that fails stores its error and ends: no load-finished signal, and LoadingData stays set.
void GameRoot::RunTask(void (GameRoot::*body)()) {
    try {
        (this->*body)();
    } catch (...) {
        taskError_ = std::current_exception();
        taskFailed_.store(true, std::memory_order_release);
    }
}

void GameRoot::LoadGameData() {
    CoreContentSeam& content = *seams_.content;
    content.LoadLanguage(seams_.menus->Settings().Language());
    content.LoadFonts();
    for (const std::int32_t index : StartupSheets) {
        content.EnsureTexture(index, 3);
    }
    seams_.menus->LoadMenuAtlas();
    seams_.transition->LoadAtlas();
    DataSeam& data = *seams_.data;
    data.LoadEffectDatabase();
    data.LoadProjectileTemplates();
    data.LoadWeaponTemplates();
    data.LoadTemplateBDatabase();
    data.LoadTemplateADatabase();
    seams_.floors->LoadRoomLibrary();
    seams_.floors->LoadLayoutParameters();
    // Sized from the databases' counts, so only after they are loaded.
    seams_.services->SizeDiscoveryArrays();
    seams_.transition->SignalLoadFinished();
    loadingData_.store(false, std::memory_order_release);
}

void GameRoot::StartNewRunTask() {
    seams_.floors->StartFloor();
    seams_.services->ClearRunSnapshot();
    seams_.transition->SignalLoadFinished();
}

void GameRoot::StartFloorTask() {
    seams_.floors->StartFloor();
    seams_.transition->SignalLoadFinished();
}

void GameRoot::LoadTextPanelTask() {
    seams_.menus->LoadTextPanelAtlas();
    seams_.transition->SignalLoadFinished();
}

void GameRoot::EnterPanelScreenTask() {
    seams_.menus->EnterPanelScreen();
    seams_.transition->SignalLoadFinished();
}

}  // namespace game
