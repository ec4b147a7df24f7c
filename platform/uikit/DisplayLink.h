#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class RunLoop;

// Stand-in for the display link: calls its target once every frame-interval display refreshes of
// the run loops it was added to. An invalidated link never fires again and leaves every run loop.
// There is no timestamp, no duration and no preferred frame rate; main thread only.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    using Target = std::function<void()>;

    static std::shared_ptr<DisplayLink> Create(Target target);

    std::int32_t FrameInterval() const noexcept { return frameInterval_; }
    // Intervals below 1 are taken as 1: a link fires at most once per refresh.
    void SetFrameInterval(std::int32_t interval) noexcept;

    void AddToRunLoop(RunLoop& loop);
    void RemoveFromRunLoop(RunLoop& loop);
    void Invalidate();
    bool IsValid() const noexcept { return valid_; }

    // One display refresh; fires the target when the interval is complete.
    void OnRefresh();

    explicit DisplayLink(Target target);

private:
    Target target_;
    std::int32_t frameInterval_ = 1;
    std::int32_t refreshes_ = 0;
    bool valid_ = true;
    RunLoop* loop_ = nullptr;
};

}  // namespace platform
