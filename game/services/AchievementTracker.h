#pragma once

#include <cstdint>
#include <vector>

namespace fw {
class QuadBatch;
}

namespace game {

// Placeholder until the achievement tracker lands: no notice is ever raised, so updating advances
// nothing and drawing draws nothing; unlock requests are only remembered, in order.
class AchievementTracker {
public:
    static AchievementTracker& Instance() {
        static AchievementTracker instance;
        return instance;
    }

    void Update(float) {}
    void Draw(fw::QuadBatch&) {}
    void Unlock(std::int32_t number) { unlockRequests_.push_back(number); }
    const std::vector<std::int32_t>& UnlockRequests() const noexcept { return unlockRequests_; }

private:
    std::vector<std::int32_t> unlockRequests_;
};

}  // namespace game
