/*
 * Connects the game core's abstract seams to the game's singletons. Seven small adapter classes
 * override the seam interfaces, and their methods look up a singleton through Instance() at call
 * time and forward to it, so the adapters hold no state of their own. ProductionSeams() builds one
 * adapter of each kind and a ScreenTransition wired to three of them, then hands out pointers to
 * all eight. A few methods do more than forward: they check for a missing input device, order a
 * load before its check, or guard a reset.
 */
#include "framework/host/iOSGameViewController.h"
#include "framework/resources/Texture2DObject.h"
#include "game/core/CoreContentSeam.h"
#include "game/core/DataSeam.h"
#include "game/core/FloorsSeam.h"
#include "game/core/GameSeams.h"
#include "game/core/InterfaceSeam.h"
#include "game/core/MenusSeam.h"
#include "game/core/ScreenTransition.h"
#include "game/core/ServicesSeam.h"
#include "game/core/SpriteAtlasCatalog.h"
#include "game/core/TextRenderer.h"
#include "game/core/TextTables.h"
#include "game/core/WorldSeam.h"
#include "game/data/EffectDatabase.h"
#include "game/data/ManagerS2.h"
#include "game/data/ProjectileTemplateDatabase.h"
#include "game/data/TemplateADatabase.h"
#include "game/data/TemplateBDatabase.h"
#include "game/data/WeaponTemplateDatabase.h"
#include "game/floors/Floor.h"
#include "game/floors/FloorLayoutGenerator.h"
#include "game/floors/RoomLibrary.h"
#include "game/interface/UiManager.h"
#include "game/menus/AnimatedPanelScreen.h"
#include "game/menus/DialogueBox.h"
#include "game/menus/GameSettings.h"
#include "game/menus/MenuScreen.h"
#include "game/menus/OptionsScreen.h"
#include "game/menus/OverlayScreen.h"
#include "game/menus/TextPanelScreen.h"
#include "game/services/AchievementTracker.h"
#include "game/services/InputBindings.h"
#include "game/services/PlatformServices.h"
#include "game/services/PlayerProfile.h"
#include "game/services/SmallSingletonC.h"
#include "game/services/SmallSingletonD.h"
#include "game/services/SoundManager.h"
#include "game/services/TouchControls.h"
#include "game/world/Player.h"

namespace game {

namespace {

// Covers sound, platform services, input, profile, achievements, touch controls and impact
// feedback behind one interface. Singletons are looked up inside the methods, so creating this
// object touches none of them.
class Services final : public ServicesSeam {
public:
    void InitializeSound() override { SoundManager::Instance().Initialize(); }
    void ShutdownSound() override { SoundManager::Instance().Shutdown(); }
    void LoadBank(std::int32_t bank) override { SoundManager::Instance().LoadBank(bank); }
    bool IsLoadingBanks() override { return SoundManager::Instance().IsLoadingBanks(); }
    void UpdateSound() override { SoundManager::Instance().Update(); }
    void PlaySound(std::int32_t number) override { SoundManager::Instance().Play(number); }
    // Asks the sound manager for its current music at the moment of the call and stops that
    // instance, so callers need not keep a music handle themselves.
    void StopCurrentMusic() override {
        SoundManager& sound = SoundManager::Instance();
        sound.StopInstance(sound.GetCurrentMusic(), false);
    }

    void InitializePlatformServices(fw::iOSGameViewController& viewController) override {
        PlatformServices::Instance().Initialize(viewController);
    }
    void RequestTrackingAuthorization() override { PlatformServices::Instance().RequestTrackingAuthorization(); }
    void UpdatePlatformServices(bool showAccessPoint) override { PlatformServices::Instance().Update(showAccessPoint); }
    bool IsSyncPending() override { return PlatformServices::Instance().IsSyncPending(); }

    void NotifyDeviceIfPending() override { InputBindings::Instance().NotifyDeviceIfPending(); }
    // Reports whether a device pointer exists right now. The vibration and pointer methods below
    // make their own null test, so callers need not ask here first.
    bool HasActiveDevice() override { return InputBindings::Instance().GetActiveDevice() != nullptr; }
    // Fetches the device pointer once and tests that same copy, so the call goes to the device
    // that was checked. With no active device the time step is simply dropped.
    void UpdateDeviceVibration(float dt) override {
        if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
            device->UpdateVibration(dt);
        }
    }
    void DetectPointerMotion(bool platformActive) override {
        if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
            device->DetectPointerMotion(platformActive);
        }
    }
    void StopDeviceVibration() override {
        if (InputDeviceInterface* device = InputBindings::Instance().GetActiveDevice()) {
            device->StopVibration();
        }
    }

    void SizeDiscoveryArrays() override { PlayerProfile::Instance().SizeDiscoveryArrays(); }
    void ClearRunSnapshot() override { PlayerProfile::Instance().ClearRunSnapshot(); }
    void SelectGameMode(bool afterFloor) override { PlayerProfile::Instance().SelectGameMode(afterFloor); }
    void ApplyStartMode(bool restart) override { PlayerProfile::Instance().ApplyStartMode(restart); }
    void RecordRunEnd() override { PlayerProfile::Instance().RecordRunEnd(); }
    // Both arguments are plain bools, so swapping them would still compile. Their order here has
    // to match PlayerProfile::Save.
    void SaveProfile(bool keepRun, bool backup) override { PlayerProfile::Instance().Save(keepRun, backup); }
    std::int32_t GameMode() override { return PlayerProfile::Instance().GetGameMode(); }
    // Can only raise the flag; this seam offers no way to lower it again.
    void SetReturningFlag() override { PlayerProfile::Instance().ReturningFlag = true; }
    // The unlock kind: non-zero when the run unlocked something.
    std::int32_t PanelSequence() override { return PlayerProfile::Instance().PanelSequence[0]; }
    std::int32_t RunChoice() override { return PlayerProfile::Instance().RunChoice; }
    bool OptionScoreFlag() override { return PlayerProfile::Instance().OptionScoreFlag(); }
    void AddPlayTime(float dt) override { PlayerProfile::Instance().AddPlayTime(dt); }
    // Reads offset 1 only, whatever channel TriggerShake was given. Both methods work on the same
    // SmallSingletonD instance.
    fw::Vec2f GetScreenShake() override { return SmallSingletonD::Instance().GetOffset(1); }

    void UpdateAchievements(float dt) override { AchievementTracker::Instance().Update(dt); }
    void DrawAchievements(fw::QuadBatch& batch) override { AchievementTracker::Instance().Draw(batch); }
    void UpdateTouchAnimation(float dt) override { TouchControls::Instance().UpdateAnimation(dt); }
    void DrawTouchControls(fw::QuadBatch& batch) override { TouchControls::Instance().Draw(batch); }
    // Clears the selected freeze and slow values unless a hit stop is still counting down, then
    // runs the shake object's update with no elapsed time.
    void ResetImpactFeedback() override {
        SmallSingletonC& hitStop = SmallSingletonC::Instance();
        // A timer above zero means the selected values are still in use, so they stay: at 0.05
        // nothing is cleared, at 0 or below both become 0. The negated comparison also clears them
        // for a NaN timer, which a test for <= 0 would not.
        if (!(hitStop.Timer > 0.0f)) {
            hitStop.SelectedFreeze = 0.0f;
            hitStop.SelectedSlow = 0.0f;
        }
        // Runs in both cases, even when the freeze and slow values were kept. The zero time step
        // means no time is reported as having passed.
        SmallSingletonD::Instance().Update(0.0f);
    }
    // The first three arguments are all 32-bit integers, so a changed order would compile without
    // complaint. Keep them as strength, duration, channel.
    void TriggerShake(std::int32_t strengthLevel, std::int32_t durationLevel, std::int32_t channel, fw::Vec2f direction,
                      const void* owner) override {
        SmallSingletonD::Instance().Trigger(strengthLevel, durationLevel, channel, direction, owner);
    }
};

// Loads the template databases one call at a time and leaves their order to the caller. That order
// matters for LoadTemplateBDatabase.
class Data final : public DataSeam {
public:
    void LoadEffectDatabase() override { EffectDatabase::Instance().Load(); }
    void LoadProjectileTemplates() override { ProjectileTemplateDatabase::Instance().Load(); }
    void LoadWeaponTemplates() override { WeaponTemplateDatabase::Instance().Load(); }
    // Call this after LoadEffectDatabase and LoadProjectileTemplates. The cross-check sits here,
    // not in those loaders, because it compares projectile templates with both other tables, and
    // this is the step expected to complete the set.
    void LoadTemplateBDatabase() override {
        TemplateBDatabase::Instance().Load();
        // Every table a projectile template names is loaded now.
        ProjectileTemplateDatabase::Instance().CheckReferences(EffectDatabase::Instance(), TemplateBDatabase::Instance());
    }
    void LoadTemplateADatabase() override { TemplateADatabase::Instance().Load(); }
    void StopAllActorSounds() override { ManagerS2::Instance().StopAllSounds(); }
};

// Unlike the other adapters this one uses no singleton: it acts on the player and room passed in,
// so the caller decides which objects are affected.
class World final : public WorldSeam {
public:
    void OnLanded(Player& player, bool first, bool second, std::span<const std::uint8_t> tiles, Room& room) override {
        player.OnLanded(first, second, tiles, room);
    }
};

// Forwards to the single Floor instance, apart from the last two loaders, which go to the room
// library and the layout generator.
class Floors final : public FloorsSeam {
public:
    void StartFloor() override { Floor::Instance().StartFloor(); }
    void UpdateFloor(float dt, bool platformActive) override { Floor::Instance().Update(dt, platformActive); }
    void DrawFloor(fw::QuadBatch& batch) override { Floor::Instance().Draw(batch); }
    void DrawFloorUi(fw::QuadBatch& batch) override { Floor::Instance().DrawUi(batch); }
    void DrawPauseMenu(fw::QuadBatch& batch) override { Floor::Instance().DrawPauseMenu(batch); }
    float GetFlashAlpha() override { return Floor::Instance().FlashAmount(); }
    bool IsRunOver() override { return Floor::Instance().IsRunOver(); }
    std::int32_t GetFloorState() override { return Floor::Instance().GetFloorState(); }
    bool HasRunEnded() override { return Floor::Instance().HasRunEnded(); }
    bool IsPauseOpen() override { return Floor::Instance().IsPauseOpen(); }
    bool IsPauseOptionsOpen() override { return Floor::Instance().IsPauseOptionsOpen(); }
    void StopCurrentRoomSounds() override { Floor::Instance().StopCurrentRoomSounds(); }
    void RecordRunUnlock() override { Floor::Instance().RecordRunUnlock(); }
    void ClearItemMarkers() override { Floor::Instance().ClearItemMarkers(); }
    void ValidateSoundHandles() override { Floor::Instance().ValidateSoundHandles(); }
    // Hands out the floor's own pointer unchanged, without a null test here.
    Room* CurrentRoom() override { return Floor::Instance().CurrentRoom(); }
    void NotifyCurrentRoomObjects() override { Floor::Instance().NotifyCurrentRoomObjects(); }
    Player* GetPlayer() override { return Floor::Instance().GetPlayer(); }
    // The library must be filled before CheckLibrary sees it, so the two calls cannot trade
    // places. Keeping them in one method means no caller can load the rooms and forget the check.
    void LoadRoomLibrary() override {
        RoomLibrary::Instance().Load();
        FloorLayoutGenerator::CheckLibrary(RoomLibrary::Instance());
    }
    void LoadLayoutParameters() override { FloorLayoutGenerator::Instance().LoadParameters(); }
};

class Interface final : public InterfaceSeam {
public:
    void DrawRunTimer(fw::QuadBatch& batch, bool flag) override { UiManager::Instance().DrawRunTimer(batch, flag); }
};

// Gathers the settings and six separate screen singletons behind one interface, so the core
// depends on none of those classes directly.
class Menus final : public MenusSeam {
public:
    GameSettings& Settings() override { return GameSettings::Instance(); }

    void UpdateMenu(bool platformActive, float dt) override { MenuScreen::Instance().Update(platformActive, dt); }
    void DrawMenu(fw::QuadBatch& batch) override { MenuScreen::Instance().Draw(batch); }
    void ResetMenu() override { MenuScreen::Instance().Reset(); }
    void LoadMenuAtlas() override { MenuScreen::Instance().LoadAtlas(); }
    // State and the three flags after it are read straight from the menu's public fields, so each
    // call returns the value of that moment and nothing is cached.
    std::int32_t MenuState() override { return MenuScreen::Instance().State; }
    bool MenuStartRequested() override { return MenuScreen::Instance().StartRequested; }
    bool MenuOptionsOpen() override { return MenuScreen::Instance().OptionsOpen; }
    bool MenuCreditsOpen() override { return MenuScreen::Instance().CreditsOpen; }
    bool MenuDialogOpen() override { return MenuScreen::Instance().IsDialogOpen(); }

    void BuildOptionValueTexts() override { OptionsScreen::Instance().BuildValueTexts(); }
    void UpdateOptions(float dt) override { OptionsScreen::Instance().Update(dt); }
    void DrawOptions(fw::QuadBatch& batch) override { OptionsScreen::Instance().Draw(batch); }

    // The loading indicator is drawn by OverlayScreen. ScreenTransition::Update calls this only
    // once its own overlay fade has reached 1, so the animation stands still during the fade.
    void UpdateLoadingIndicator(float dt) override { OverlayScreen::Instance().Update(dt); }
    void DrawLoadingIndicator(fw::QuadBatch& batch) override { OverlayScreen::Instance().Draw(batch); }

    void LoadTextPanelAtlas() override { TextPanelScreen::Instance().LoadAtlas(); }
    void OpenTextPanel(std::int32_t kind) override { TextPanelScreen::Instance().Open(kind); }
    bool IsTextPanelAtEnd() override { return TextPanelScreen::Instance().IsAtEnd(); }
    void UpdateTextPanel(bool platformActive, float dt) override {
        TextPanelScreen::Instance().Update(platformActive, dt);
    }
    void DrawTextPanel(fw::QuadBatch& batch) override { TextPanelScreen::Instance().Draw(batch); }

    void EnterPanelScreen() override { AnimatedPanelScreen::Instance().Enter(); }
    void UpdatePanelScreen(bool platformActive, float dt) override {
        AnimatedPanelScreen::Instance().Update(platformActive, dt);
    }
    void DrawPanelScreen(fw::QuadBatch& batch) override { AnimatedPanelScreen::Instance().Draw(batch); }
    void SetPanelScreenTint(fw::PackedColor tint) override { AnimatedPanelScreen::Instance().SetTint(tint); }

    void RefreshDialogueLayout() override { DialogueBox::Instance().RefreshLayout(); }
};

// Sends textures, fonts and colours to SpriteAtlasCatalog, and language loading to TextTables.
class CoreContent final : public CoreContentSeam {
public:
    void SetUpAtlas(fw::ServiceRegistry* services, const std::string& assetRoot, fw::RenderDevice* device) override {
        SpriteAtlasCatalog::Instance().SetUpContent(services, assetRoot, device);
    }
    void EnsureTexture(std::int32_t index, std::int32_t set) override {
        SpriteAtlasCatalog::Instance().EnsureTexture(index, set);
    }
    // Returns a shared_ptr, so a caller that keeps the result also keeps the texture object alive.
    // Hold it only as long as it is needed.
    std::shared_ptr<fw::Texture2DObject> GetTexture(std::int32_t index, std::int32_t set) override {
        return SpriteAtlasCatalog::Instance().GetTexture(index, set);
    }
    fw::IntRect GetSolidTexel1() override { return SpriteAtlasCatalog::Instance().GetSolidTexel1(); }
    // ScreenTransition passes false here, and only while its cover fills the screen.
    void UnloadAtlas(bool all) override { SpriteAtlasCatalog::Instance().UnloadContent(all); }
    void LoadFonts() override { SpriteAtlasCatalog::Instance().LoadFonts(); }
    void LoadLanguage(std::int32_t languageId) override { TextTables::Instance().LoadLanguage(languageId); }
    fw::PackedColor GetDarkColour() override { return SpriteAtlasCatalog::Instance().GetDarkColour(); }
    std::shared_ptr<TextRenderer> GetFont() override { return SpriteAtlasCatalog::Instance().GetFont(); }
};

}  // namespace

// The function-local statics are built on the first call, in the order written, and later calls
// reuse them. Initialisation of such statics is thread-safe, but a constructor below must not call
// back into this function.
GameSeams ProductionSeams() {
    static Services services;
    static Data data;
    static World world;
    static Floors floors;
    static Interface ui;
    static Menus menus;
    static CoreContent content;
    // Has to come after services, menus and content because its constructor takes references to
    // them and keeps the addresses. Statics are destroyed in reverse order, so the transition also
    // goes before the objects it points to.
    static ScreenTransition transition(services, menus, content);
    // The struct is returned by value but holds only addresses, so every copy refers to the same
    // eight objects. The order must match the member order of GameSeams.
    return GameSeams{&services, &data, &world, &floors, &ui, &menus, &content, &transition};
}

}  // namespace game
