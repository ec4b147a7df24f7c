#pragma once

namespace fw {
class QuadBatch;
}

namespace game {

// The loading indicator. Placeholder until it lands: it neither animates nor draws.
class OverlayScreen {
public:
    static OverlayScreen& Instance() {
        static OverlayScreen instance;
        return instance;
    }

    void Update(float) {}
    void Draw(fw::QuadBatch&) {}
};

}  // namespace game
