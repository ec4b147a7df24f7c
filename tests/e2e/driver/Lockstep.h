#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class Script;

// Raised inside the script when the run is over (the frame bound was hit, or the product ended its
// run on its own) while the script still wanted refreshes. The script thread catches it.
struct RunEndedError {
    std::string reason;
};

// Lockstep between the product's main thread and a scenario script on its own thread. Exactly one of
// them runs at a time: the main thread hands control to the script from inside the display's
// NextRefresh (RefreshHook::OnRefresh) and waits there; the script runs until it asks for a refresh
// (Script::Frame), which hands control back. So the script reads the game's state only while the
// main thread stands still, and its inputs are delivered on the main thread before the refresh.
//
// Any display can run a scenario: its NextRefresh calls OnRefresh and ends the run when that answers
// false (the headless display in E2eDriver, a window display under Xvfb).
class RefreshHook {
public:
    using Body = std::function<void(Script&)>;
    // Called on the main thread once per refresh that goes ahead, after the posted actions ran (the
    // test clock moves here).
    using BeforeRefresh = std::function<void()>;

    RefreshHook(Body body, std::int64_t maxFrames, BeforeRefresh beforeRefresh);
    ~RefreshHook();
    RefreshHook(const RefreshHook&) = delete;
    RefreshHook& operator=(const RefreshHook&) = delete;

    // Main thread, from the display's NextRefresh: the first call starts the script, later calls hand
    // control back to it; returns once the script asked for the next refresh (true) or ended, or the
    // frame bound was hit (false: end the run).
    bool OnRefresh();
    // Main thread, after the run: a script still waiting for a refresh is ended (RunEndedError) and
    // joined. Safe to call more than once.
    void Finish();

    // What happened, valid after Finish.
    bool ScriptStarted() const noexcept { return started_; }
    bool ScriptCompleted() const noexcept { return completed_; }
    bool FrameBoundHit() const noexcept { return frameBoundHit_; }
    std::int64_t Frames() const noexcept { return frames_; }
    const std::string& EndReason() const noexcept { return endReason_; }

private:
    friend class Script;
    enum class Turn { Main, Script };

    void ScriptThread();
    // Script thread: gives the turn to the main thread and waits for it to come back.
    void YieldToMain();
    void Post(std::function<void()> action);
    void WaitForTurn(std::unique_lock<std::mutex>& lock, Turn turn);

    Body body_;
    std::int64_t maxFrames_;
    BeforeRefresh beforeRefresh_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Turn turn_ = Turn::Main;
    bool started_ = false;
    bool done_ = false;
    bool completed_ = false;
    bool ended_ = false;
    bool frameBoundHit_ = false;
    std::int64_t frames_ = 0;
    std::string endReason_;
    std::vector<std::function<void()>> posted_;
    std::thread thread_;
};

// What a scenario holds: refreshes on demand, and a way to get work done on the main thread.
// Everything here is called from the script thread only.
class Script {
public:
    explicit Script(RefreshHook& hook) : hook_(hook) {}

    // One display refresh (one fixed step of the game with the test clock).
    void Frame();
    // n refreshes.
    void Step(std::int32_t n);
    // Refreshes until the condition holds, checking it before the first and after each refresh;
    // false when it still does not hold after maxFrames refreshes.
    bool Until(const std::function<bool()>& condition, std::int32_t maxFrames);
    // Runs the action on the main thread before the next refresh (input events, which the devices
    // take on the main thread only), in the order posted.
    void Post(std::function<void()> action) { hook_.Post(std::move(action)); }
    // Refreshes so far in this run.
    std::int64_t FrameNumber() const noexcept { return hook_.frames_; }

private:
    RefreshHook& hook_;
};

}  // namespace e2e
