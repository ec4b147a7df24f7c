#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/uikit/Application.h"
#include "platform/uikit/DisplayLink.h"
#include "platform/uikit/Layer.h"
#include "platform/uikit/NotificationCenter.h"
#include "platform/uikit/RunLoop.h"
#include "platform/uikit/View.h"
#include "platform/uikit/Window.h"

namespace platform {
namespace {

TEST(DisplayLink, FiresOnceEveryFrameIntervalRefreshesAndNeverAfterInvalidation) {
    RunLoop loop;
    int fired = 0;
    auto link = DisplayLink::Create([&] { ++fired; });
    link->SetFrameInterval(3);
    link->AddToRunLoop(loop);
    // Nine refreshes at an interval of three give three calls.
    for (int i = 0; i < 9; ++i) {
        loop.Refresh();
    }
    EXPECT_EQ(fired, 3);
    // An interval of 0 is raised to 1. The link would then fire on the very next refresh, so the
    // unchanged count below is due to Invalidate and not to the interval.
    link->SetFrameInterval(0);
    EXPECT_EQ(link->FrameInterval(), 1);
    link->Invalidate();
    loop.Refresh();
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(loop.LinkCount(), 0u);
    // Invalidation is final: adding the link again leaves the loop empty.
    link->AddToRunLoop(loop);
    EXPECT_EQ(loop.LinkCount(), 0u);
}

TEST(RunLoop, LinkRemovedDuringARefreshDoesNotFireInIt) {
    RunLoop loop;
    std::vector<std::string> calls;
    // Declared ahead of the first link because that link's callback captures it by reference; it
    // is assigned before the refresh that runs the callback.
    std::shared_ptr<DisplayLink> second;
    auto first = DisplayLink::Create([&] {
        calls.push_back("first");
        // Takes a link out while the loop is in the middle of a refresh, before that link has had
        // its turn.
        second->Invalidate();
    });
    second = DisplayLink::Create([&] { calls.push_back("second"); });
    first->AddToRunLoop(loop);
    second->AddToRunLoop(loop);
    loop.Refresh();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST(Application, ActivationAndTerminationPostEachNotificationOnce) {
    Application& application = Application::Shared();
    application.Reset();
    NotificationCenter& center = NotificationCenter::Default();
    center.Reset();
    std::vector<std::string> posted;
    for (const char* name : {NotificationCenter::ApplicationDidBecomeActive, NotificationCenter::ApplicationWillResignActive,
                             NotificationCenter::ApplicationWillTerminate}) {
        center.AddObserver(name, [&](const std::string& n) { posted.push_back(n); });
    }
    // Five calls give three posts. The repeated activation is silent, Terminate posts the
    // resignation before the termination, and nothing more is posted once terminated.
    application.BecomeActive();
    application.BecomeActive();
    application.Terminate();
    application.Terminate();
    application.BecomeActive();
    EXPECT_EQ(posted, (std::vector<std::string>{NotificationCenter::ApplicationDidBecomeActive,
                                                NotificationCenter::ApplicationWillResignActive,
                                                NotificationCenter::ApplicationWillTerminate}));
    EXPECT_FALSE(application.IsActive());
    application.Reset();
    // The observers hold a reference to the local list, so they must be gone before this test
    // returns.
    center.Reset();
}

// Notes the window at the time of each callback; a null entry therefore marks leaving a window.
class RecordingView : public View {
public:
    using View::View;
    void DidMoveToWindow() override { windows.push_back(GetWindow()); }
    std::vector<Window*> windows;
};

TEST(View, EnteringAndLeavingAWindowReachesEveryViewBelow) {
    Window window(Rect{0.0, 0.0, 100.0, 50.0});
    auto parent = std::make_shared<RecordingView>(Rect{0.0, 0.0, 100.0, 50.0});
    auto child = std::make_shared<RecordingView>(Rect{0.0, 0.0, 10.0, 10.0});
    parent->AddSubview(child);
    // Joining a parent that is in no window changes no window, so no callback is due yet.
    EXPECT_TRUE(child->windows.empty());
    window.AddSubview(parent);
    EXPECT_EQ(parent->windows, (std::vector<Window*>{&window}));
    EXPECT_EQ(child->windows, (std::vector<Window*>{&window}));
    parent->RemoveFromSuperview();
    EXPECT_EQ(child->windows, (std::vector<Window*>{&window, nullptr}));
    EXPECT_TRUE(window.Subviews().empty());
}

TEST(Layer, PixelSizeIsBoundsTimesScaleRoundedHalfToEven) {
    Layer layer;
    layer.SetBounds(Rect{0.0, 0.0, 320.0, 568.0});
    layer.SetContentsScale(2.0);
    EXPECT_EQ(layer.DrawablePixelWidth(), 640);
    EXPECT_EQ(layer.DrawablePixelHeight(), 1136);
    // Both sizes are ties: 0.5 goes to 0 and 1.5 to 2. Rounding halves up would give 1 for the
    // width.
    layer.SetBounds(Rect{0.0, 0.0, 0.5, 1.5});
    layer.SetContentsScale(1.0);
    EXPECT_EQ(layer.DrawablePixelWidth(), 0);
    EXPECT_EQ(layer.DrawablePixelHeight(), 2);
    // A size too large for an integer and a negative one both give 0.
    layer.SetBounds(Rect{0.0, 0.0, 1e300, -4.0});
    EXPECT_EQ(layer.DrawablePixelWidth(), 0);
    EXPECT_EQ(layer.DrawablePixelHeight(), 0);
}

}  // namespace
}  // namespace platform
