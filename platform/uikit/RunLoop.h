#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

class DisplayDriver;
class DisplayLink;

// Stand-in for the main run loop: the display links added to it, refreshed once per display frame
// by whichever display driver runs it, and the main dispatch queue drained before each refresh.
// There are no modes, sources or timers beyond that; main thread only.
class RunLoop {
public:
    static RunLoop& Main();

    RunLoop() = default;
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    void Add(std::shared_ptr<DisplayLink> link);
    void Remove(const DisplayLink* link);
    std::size_t LinkCount() const noexcept { return links_.size(); }
    bool Contains(const DisplayLink* link) const noexcept;

    // One display refresh for every link, in the order they were added. A link removed by an
    // earlier one's target during the refresh is skipped. The main loop first drains the main
    // dispatch queue, so completions queued by other threads run on the main thread.
    void Refresh();

    // Refreshes each time the driver reports a display refresh, until the driver or Stop ends the
    // run. Errors of a link's target end the run and reach the caller.
    void Run(DisplayDriver& driver);
    void Stop() noexcept { stopRequested_ = true; }
    bool IsRunning() const noexcept { return running_; }

    // No links, not running (tests).
    void Reset();

private:
    std::vector<std::shared_ptr<DisplayLink>> links_;
    bool running_ = false;
    bool stopRequested_ = false;
};

}  // namespace platform
