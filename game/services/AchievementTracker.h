#pragma once

#include <array>
#include <cstdint>

#include "framework/math/IntRect.h"
#include "framework/math/PackedColor.h"

namespace fw {
class QuadBatch;
}

namespace game {

// Every unlock of the 42 achievements goes through here: the profile keeps the achievement, the
// game service hears of it once per run of the program, and a new one gets a three-second notice at
// the bottom of the screen when the player has notices on (one notice at a time, lowest number
// first). Main thread only.
class AchievementTracker {
public:
    static constexpr std::int32_t AchievementCount = 42;
    static constexpr float NoticeSeconds = 3.0f;
    static constexpr float FadeSeconds = 0.5f;
    // Atlas pieces of the notice on sheet (set 3, index 3).
    static constexpr std::int32_t NoticeSet = 3;
    static constexpr std::int32_t NoticeSheet = 3;
    static constexpr fw::IntRect LeftCap{147, 1701, 60, 38};
    static constexpr fw::IntRect Middle{214, 1701, 1, 38};
    static constexpr fw::IntRect RightCap{260, 1701, 25, 38};
    static constexpr fw::IntRect Backdrop{290, 1679, 1, 64};
    // Achievements whose icon and description stay hidden in the list until they are held.
    static constexpr std::array<std::int32_t, 9> HiddenAchievements = {10, 11, 20, 26, 32, 33, 36, 37, 38};
    static constexpr fw::PackedColor TitleColour = fw::PackedColor::FromRgbaBytes(201, 48, 56, 255);
    static constexpr fw::PackedColor NameColour = fw::PackedColor::FromRgbaBytes(255, 173, 59, 255);

    static AchievementTracker& Instance();
    AchievementTracker();

    // Marks achievement n (0-41; IndexOutOfRangeError outside) in the profile, reports it once per
    // run of the program and queues its notice when it is new and notices are on.
    void Unlock(std::int32_t n);
    // Marks and counts as reported, without notice or report.
    void MarkUnlocked(std::int32_t n);
    // Advances the notice on show, or takes the lowest pending one.
    void Update(float elapsedSeconds);
    // The notice, into the caller's begun batch, with its texts queued on the current text layer.
    void Draw(fw::QuadBatch& batch);

    // The achievement shown in row k (0-41) of the achievement list.
    std::int32_t GetListOrderEntry(std::int32_t row) const;
    const std::array<bool, AchievementCount>& GetHiddenFlags() const noexcept { return hidden_; }

    // The achievement whose notice shows, or -1; and how long it has shown.
    std::int32_t CurrentNotice() const noexcept { return current_; }
    float NoticeTimer() const noexcept { return timer_; }
    bool IsNoticePending(std::int32_t n) const;
    // Fades in over the first and out over the last half second.
    static float NoticeAlpha(float timer) noexcept;

private:
    static std::size_t Index(std::int32_t n);

    std::array<bool, AchievementCount> reported_{};
    std::array<bool, AchievementCount> hidden_{};
    std::array<bool, AchievementCount> pending_{};
    std::array<std::int32_t, AchievementCount> listOrder_{};
    std::int32_t current_ = -1;
    float timer_ = 0.0f;
};

}  // namespace game
