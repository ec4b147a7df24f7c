#pragma once

#include <cstdint>

#include "game/core/FloorsSeam.h"
#include "tests/support/game/SeamTrace.h"

namespace testsupport {

// A floor whose end-of-floor answers a test sets (run over, floor state, next-floor request), with the
// room and player a test hands it; updates and sound checks are counted, StartFloor and the loads are
// traced (and can be held).
class FakeFloorsSeam final : public game::FloorsSeam {
public:
    explicit FakeFloorsSeam(SeamTrace& trace) : trace_(&trace) {}

    bool runOver = false;
    std::int32_t floorState = 0;
    bool runEnded = false;
    bool pauseOpen = false;
    bool pauseOptionsOpen = false;
    float flashAlpha = 0.0f;
    game::Room* room = nullptr;
    game::Player* player = nullptr;

    int floorUpdates = 0;
    int soundValidations = 0;
    // Questions the game object asked about the floor's state (main thread).
    int queries = 0;

    void StartFloor() override { trace_->Record("StartFloor"); }
    void UpdateFloor(float, bool) override { ++floorUpdates; }
    void DrawFloor(fw::QuadBatch& batch) override {
        trace_->Record("DrawFloor");
        trace_->Paint("DrawFloor", batch);
    }
    void DrawFloorUi(fw::QuadBatch& batch) override {
        trace_->Record("DrawFloorUi");
        trace_->Paint("DrawFloorUi", batch);
    }
    void DrawPauseMenu(fw::QuadBatch& batch) override {
        trace_->Record("DrawPauseMenu");
        trace_->Paint("DrawPauseMenu", batch);
    }
    float GetFlashAlpha() override { return Asked(flashAlpha); }
    bool IsRunOver() override { return Asked(runOver); }
    std::int32_t GetFloorState() override { return Asked(floorState); }
    bool HasRunEnded() override { return Asked(runEnded); }
    bool IsPauseOpen() override { return Asked(pauseOpen); }
    bool IsPauseOptionsOpen() override { return Asked(pauseOptionsOpen); }
    void StopCurrentRoomSounds() override { trace_->Record("StopCurrentRoomSounds"); }
    void RecordRunUnlock() override { trace_->Record("RecordRunUnlock"); }
    void ClearItemMarkers() override { trace_->Record("ClearItemMarkers"); }
    void ValidateSoundHandles() override { ++soundValidations; }
    game::Room* CurrentRoom() override { return Asked(room); }
    void NotifyCurrentRoomObjects() override { trace_->Record("NotifyCurrentRoomObjects"); }
    game::Player* GetPlayer() override { return Asked(player); }
    void LoadRoomLibrary() override { trace_->Record("LoadRoomLibrary"); }
    void LoadLayoutParameters() override { trace_->Record("LoadLayoutParameters"); }

private:
    template <typename T>
    T Asked(T answer) {
        ++queries;
        return answer;
    }

    SeamTrace* trace_;
};

}  // namespace testsupport
