/*
 * Checks what GameWindowBase gives its subclasses, using a concrete window that answers with fixed
 * values and logs what it is told. EndScreenChangeWithClientSize takes the size from ClientArea
 * and passes it to EndScreenChange, which records it as text for comparison. RaiseTextTyped
 * reaches a subscriber for as long as its Subscription object lives.
 */
#include "framework/host/GameWindowBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fw {
namespace {

// A window that records the screen changes it is asked for.
class RecordingWindow final : public GameWindowBase {
public:
    // Tests overwrite this between calls, and ClientArea returns whatever it holds at that moment.
    IntRect client{0, 0, 1136, 640};
    std::vector<std::string> changes;

    bool UserResizable() const override { return false; }
    void SetUserResizable(bool) override {}
    IntRect ClientArea() const override { return client; }
    ScreenOrientation Orientation() const override { return ScreenOrientation::LandscapeLeft; }
    std::uintptr_t NativeHandle() const override { return 0; }
    std::string ScreenName() const override { return "main"; }
    void BeginScreenChange(bool) override {}
    void EndScreenChange(const std::string& screenName, std::int32_t width, std::int32_t height) override {
        changes.push_back(screenName + " " + std::to_string(width) + "x" + std::to_string(height));
    }
    void SetAllowedOrientations(ScreenOrientation) override {}

protected:
    void ApplyCaption(const std::string&) override {}
};

TEST(GameWindowBase, EndScreenChangeWithClientSizePassesTheClientAreasSize) {
    RecordingWindow window;
    // The origin 5, 7 must not leak into the result: only 1136 and 640 are passed on, giving
    // "external 1136x640".
    window.client = IntRect{5, 7, 1136, 640};
    window.EndScreenChangeWithClientSize("external");
    window.client = IntRect{0, 0, 320, 480};
    window.EndScreenChangeWithClientSize("");
    EXPECT_EQ(window.changes, (std::vector<std::string>{"external 1136x640", " 320x480"}));
}

TEST(GameWindowBase, TextTypedIsRaisedWithTheWindowAsSender) {
    RecordingWindow window;
    std::vector<char32_t> typed;
    const void* sender = nullptr;
    {
        // Leaving the inner scope destroys the subscription, so the second character finds no
        // listener.
        const Subscription subscription = window.TextTyped().Subscribe([&](const void* from, const TypedTextArgs& args) {
            sender = from;
            typed.push_back(args.Character);
        });
        window.RaiseTextTyped(TypedTextArgs(U'\u00e9'));
    }
    window.RaiseTextTyped(TypedTextArgs(U'x'));  // unsubscribed: not heard
    EXPECT_EQ(sender, &window);
    EXPECT_EQ(typed, std::vector<char32_t>{U'\u00e9'});
}

}  // namespace
}  // namespace fw
