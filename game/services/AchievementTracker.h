#pragma once

namespace fw {
class QuadBatch;
}

namespace game {

// Placeholder until the achievement tracker lands: no notice is ever raised, so updating advances
// nothing and drawing draws nothing.
class AchievementTracker {
public:
    static AchievementTracker& Instance() {
        static AchievementTracker instance;
        return instance;
    }

    void Update(float) {}
    void Draw(fw::QuadBatch&) {}
};

}  // namespace game
