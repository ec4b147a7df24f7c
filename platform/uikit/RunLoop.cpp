/*
 * Refreshes display links at the pace set by a display driver. Run waits for the driver, then
 * Refresh drains the main dispatch queue, on the main loop alone, and calls the links. A stop
 * request is a flag checked between these steps, so a refresh under way is finished first.
 */
#include "platform/uikit/RunLoop.h"

#include <algorithm>
#include <utility>

#include "platform/dispatch/DispatchQueue.h"
#include "platform/uikit/DisplayDriver.h"
#include "platform/uikit/DisplayLink.h"

namespace platform {

RunLoop& RunLoop::Main() {
    static RunLoop main;
    return main;
}

void RunLoop::Add(std::shared_ptr<DisplayLink> link) {
    // A link added twice is kept once, so it counts each refresh once.
    if (link && !Contains(link.get())) {
        links_.push_back(std::move(link));
    }
}

void RunLoop::Remove(const DisplayLink* link) {
    std::erase_if(links_, [link](const std::shared_ptr<DisplayLink>& l) { return l.get() == link; });
}

bool RunLoop::Contains(const DisplayLink* link) const noexcept {
    return std::any_of(links_.begin(), links_.end(),
                       [link](const std::shared_ptr<DisplayLink>& l) { return l.get() == link; });
}

void RunLoop::Refresh() {
    if (this == &Main()) {
        MainQueue::Shared().Drain();
    }
    // The copy keeps the links alive and the iteration valid while targets edit the list; a link
    // added meanwhile waits for the next refresh.
    const std::vector<std::shared_ptr<DisplayLink>> links = links_;
    for (const std::shared_ptr<DisplayLink>& link : links) {
        if (Contains(link.get())) {
            link->OnRefresh();
        }
    }
}

void RunLoop::Run(DisplayDriver& driver) {
    // Clears the running flag on every way out, including an exception from a target.
    struct Running {
        RunLoop& loop;
        explicit Running(RunLoop& l) : loop(l) { loop.running_ = true; }
        ~Running() { loop.running_ = false; }
    } running(*this);
    stopRequested_ = false;
    while (!stopRequested_ && driver.NextRefresh()) {
        // The driver may handle a window event that requests a stop; without this check one more
        // frame would run.
        if (stopRequested_) {
            break;
        }
        Refresh();
    }
    stopRequested_ = false;
}

void RunLoop::Reset() {
    links_.clear();
    running_ = false;
    stopRequested_ = false;
}

}  // namespace platform
