/*
 * Counts display refreshes and calls a target when the interval is complete. A link remembers one
 * run loop at a time, and that loop shares ownership of it; adding it to a second loop takes it
 * out of the first.
 */
#include "platform/uikit/DisplayLink.h"

#include <utility>

#include "platform/uikit/RunLoop.h"

namespace platform {

std::shared_ptr<DisplayLink> DisplayLink::Create(Target target) {
    return std::make_shared<DisplayLink>(std::move(target));
}

DisplayLink::DisplayLink(Target target) : target_(std::move(target)) {}

void DisplayLink::SetFrameInterval(std::int32_t interval) noexcept {
    frameInterval_ = interval < 1 ? 1 : interval;
    // Counting starts afresh: with an interval of 3, the target next runs on the third refresh
    // from here.
    refreshes_ = 0;
}

void DisplayLink::AddToRunLoop(RunLoop& loop) {
    if (!valid_) {
        return;
    }
    if (loop_ != nullptr && loop_ != &loop) {
        loop_->Remove(this);
    }
    loop_ = &loop;
    // Needs a link already owned by a shared pointer, as Create makes it; otherwise
    // shared_from_this throws.
    loop.Add(shared_from_this());
}

void DisplayLink::RemoveFromRunLoop(RunLoop& loop) {
    loop.Remove(this);
    if (loop_ == &loop) {
        loop_ = nullptr;
    }
}

void DisplayLink::Invalidate() {
    valid_ = false;
    if (loop_ != nullptr) {
        loop_->Remove(this);
        loop_ = nullptr;
    }
    target_ = nullptr;
}

void DisplayLink::OnRefresh() {
    if (!valid_) {
        return;
    }
    if (++refreshes_ < frameInterval_) {
        return;
    }
    refreshes_ = 0;
    // Held for the call: the target may invalidate and replace this link.
    const Target target = target_;
    if (target) {
        target();
    }
}

}  // namespace platform
