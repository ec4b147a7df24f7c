#pragma once

#include <cstdint>

#include "game/core/FloorsSeam.h"
#include "game/services/RandomSource.h"
#include "game/services/TinyMt32Generator.h"

namespace testsupport {

// The product's floors, each generated from a seed the test chooses (by default 1, 2, 3, ... in the
// order the floors start), so that every run meets the same layouts; the game itself seeds its random
// source from the platform. The seed is set inside the start-floor task, while the main thread leaves
// the random source alone.
class SeededFloors final : public game::FloorsSeam {
public:
    explicit SeededFloors(game::FloorsSeam& inner) : inner_(inner) {}

    // The seed of the next floor to start; the floors after it count on from there.
    void SetNextSeed(std::int32_t seed) { nextSeed_ = seed; }

    void StartFloor() override {
        game::RandomSource::Instance().Generator() = game::TinyMt32Generator(nextSeed_++);
        inner_.StartFloor();
    }
    void UpdateFloor(float dt, bool platformActive) override { inner_.UpdateFloor(dt, platformActive); }
    void DrawFloor(fw::QuadBatch& batch) override { inner_.DrawFloor(batch); }
    void DrawFloorUi(fw::QuadBatch& batch) override { inner_.DrawFloorUi(batch); }
    void DrawPauseMenu(fw::QuadBatch& batch) override { inner_.DrawPauseMenu(batch); }
    float GetFlashAlpha() override { return inner_.GetFlashAlpha(); }
    bool IsRunOver() override { return inner_.IsRunOver(); }
    std::int32_t GetFloorState() override { return inner_.GetFloorState(); }
    bool HasRunEnded() override { return inner_.HasRunEnded(); }
    bool IsPauseOpen() override { return inner_.IsPauseOpen(); }
    bool IsPauseOptionsOpen() override { return inner_.IsPauseOptionsOpen(); }
    void StopCurrentRoomSounds() override { inner_.StopCurrentRoomSounds(); }
    void RecordRunUnlock() override { inner_.RecordRunUnlock(); }
    void ClearItemMarkers() override { inner_.ClearItemMarkers(); }
    void ValidateSoundHandles() override { inner_.ValidateSoundHandles(); }
    game::Room* CurrentRoom() override { return inner_.CurrentRoom(); }
    void NotifyCurrentRoomObjects() override { inner_.NotifyCurrentRoomObjects(); }
    game::Player* GetPlayer() override { return inner_.GetPlayer(); }
    void LoadRoomLibrary() override { inner_.LoadRoomLibrary(); }
    void LoadLayoutParameters() override { inner_.LoadLayoutParameters(); }

private:
    game::FloorsSeam& inner_;
    std::int32_t nextSeed_ = 1;
};

}  // namespace testsupport
