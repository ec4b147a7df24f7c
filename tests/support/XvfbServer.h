#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

// An X server of the test process's own, for window tests: Xvfb started once per process on a free
// display number (it reports the number once it accepts clients) with a screen of ScreenWidth x
// ScreenHeight, and DISPLAY pointed at it. It runs with -noreset: by default Xvfb resets whenever
// its last client leaves, and a window opened during that reset finds no X server at all, which is
// what made the second or third window of a test process fail now and then.
//
// A test uses it through Require(): skipped with the reason when Xvfb is not installed, failed when
// the server was started and did not come up.
class XvfbServer {
public:
    static constexpr int ScreenWidth = 640;
    static constexpr int ScreenHeight = 360;

    // Starts the server on first use; later calls answer the same one. Stopped at process exit.
    static XvfbServer& Shared();
    // The same with a screen of the given size, for a test process whose windows must fit the
    // screen whole (a full-size window compared pixel for pixel). The size of the first call holds.
    static XvfbServer& Shared(int screenWidth, int screenHeight);

    // The server is up and DISPLAY names it.
    bool Running() const noexcept { return pid_ > 0 && failure_.empty(); }
    // Xvfb is installed, so a server that is not running is a failure, not a reason to skip.
    bool Installed() const noexcept { return installed_; }
    // Why the server is not running; empty while it runs.
    const std::string& Failure() const noexcept { return failure_; }
    // ":N".
    const std::string& Name() const noexcept { return name_; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

private:
    XvfbServer(int screenWidth, int screenHeight);
    void Start();
    void Stop() noexcept;

    pid_t pid_ = 0;
    int width_ = ScreenWidth;
    int height_ = ScreenHeight;
    bool installed_ = false;
    std::string name_;
    std::string failure_;
    std::string logPath_;
};

}  // namespace testsupport

// In a fixture's SetUp (or a test): skips when Xvfb is not installed, fails when it did not start.
#define STONEWAKE_REQUIRE_XVFB() \
    STONEWAKE_REQUIRE_XVFB_SCREEN(::testsupport::XvfbServer::ScreenWidth, ::testsupport::XvfbServer::ScreenHeight)

// The same on a screen of the given size (see XvfbServer::Shared(width, height)).
#define STONEWAKE_REQUIRE_XVFB_SCREEN(width, height)                                              \
    do {                                                                                          \
        const ::testsupport::XvfbServer& xvfbServer = ::testsupport::XvfbServer::Shared(width, height); \
        if (!xvfbServer.Installed()) {                                                            \
            GTEST_SKIP() << "no X server can be started: " << xvfbServer.Failure();               \
        }                                                                                         \
        ASSERT_TRUE(xvfbServer.Running()) << "the test's own X server did not start: "            \
                                          << xvfbServer.Failure();                                \
    } while (false)
