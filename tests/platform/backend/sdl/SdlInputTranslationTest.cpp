/*
 * Turns hand-built SDL events into input events through SdlInputTranslation::Translate, so the
 * checks need no window, device or running SDL. Translate answers whether the event carries input
 * and fills the InputEvent it is given when it does; the tests check both the answer and the
 * filled fields. Two window sizes drive the positions. In one, pixels are simply twice the points;
 * in the other a smaller frame sits between bars, so positions are also shifted by the bar and
 * held to the frame's edges.
 */
#include "platform/backend/sdl/SdlInputTranslation.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "framework/host/HidUsage.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

// A window of 640 x 360 points drawn at twice the pixels.
constexpr SdlInputTranslation::WindowSize HighDensity{640, 360, 1280, 720};

// A refused event is recorded with EXPECT_TRUE, which does not stop the test, so the caller then
// compares an InputEvent that Translate did not accept. Cases that expect a refusal call Translate
// directly instead.
InputEvent Translated(const SDL_Event& event, const SdlInputTranslation::WindowSize& size = HighDensity) {
    InputEvent out;
    EXPECT_TRUE(SdlInputTranslation::Translate(event, size, out));
    return out;
}

// The framework maps keys by USB HID usage number; SDL's scancodes must be exactly those numbers.
TEST(SdlInputTranslation, ScancodesAreTheHidUsageNumbers) {
    // These comparisons are made while compiling, so a mismatch stops the build. They pin the two
    // ends of each run of keys, such as A and Z, and not the keys between them.
    static_assert(SDL_SCANCODE_A == fw::HidUsage::A && SDL_SCANCODE_Z == fw::HidUsage::Z);
    static_assert(SDL_SCANCODE_1 == fw::HidUsage::Digit1 && SDL_SCANCODE_0 == fw::HidUsage::Digit0);
    static_assert(SDL_SCANCODE_F1 == fw::HidUsage::F1 && SDL_SCANCODE_F24 == fw::HidUsage::F24);
    static_assert(SDL_SCANCODE_KP_1 == fw::HidUsage::Keypad1 && SDL_SCANCODE_KP_0 == fw::HidUsage::Keypad0);
    static_assert(SDL_SCANCODE_LCTRL == fw::HidUsage::LeftControl && SDL_SCANCODE_RGUI == fw::HidUsage::RightGui);
    static_assert(SDL_SCANCODE_NONUSBACKSLASH == fw::HidUsage::NonUsBackslash);
    static_assert(SDL_SCANCODE_AC_BOOKMARKS == fw::HidUsage::AcBookmarks && SDL_SCANCODE_APP2 == fw::HidUsage::App2);

    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = SDL_SCANCODE_W;
    InputEvent down = Translated(event);
    EXPECT_EQ(down.EventKind, Kind::KeyDown);
    EXPECT_EQ(down.KeyUsage, fw::HidUsage::W);
    event.type = SDL_KEYUP;
    event.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    InputEvent up = Translated(event);
    EXPECT_EQ(up.EventKind, Kind::KeyUp);
    EXPECT_EQ(up.KeyUsage, fw::HidUsage::LeftShift);
}

TEST(SdlInputTranslation, MousePositionsBecomeDrawablePixels) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    // Zero stands for an ordinary mouse here; SDL_TOUCH_MOUSEID in this field would make Translate
    // refuse the event.
    event.button.which = 0;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = 100;
    event.button.y = 51;
    const InputEvent down = Translated(event);
    EXPECT_EQ(down.EventKind, Kind::MouseButtonDown);
    EXPECT_EQ(down.Button, 3);
    // 100 points * 1280 / 640 = 200 pixels across, and 51 * 720 / 360 = 102 down.
    EXPECT_EQ(down.X, 200);
    EXPECT_EQ(down.Y, 102);
    event.type = SDL_MOUSEBUTTONUP;
    EXPECT_EQ(Translated(event, {640, 360, 0, 0}).X, 100);  // no drawable size known: 1:1

    event = SDL_Event{};
    event.type = SDL_MOUSEMOTION;
    // A position left of the window is kept: -3 * 2 = -6. This size names no frame, so nothing
    // pulls the pointer back to an edge.
    event.motion.x = -3;
    event.motion.y = 7;
    const InputEvent motion = Translated(event);
    EXPECT_EQ(motion.EventKind, Kind::MouseMotion);
    EXPECT_EQ(motion.X, -6);
    EXPECT_EQ(motion.Y, 14);

    event = SDL_Event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = 1;
    // A flipped wheel has both of its axes negated, so x goes from 1 to -1. Negating INT32_MIN
    // would give 2147483648, one more than an int32 holds, so the result has to stop at INT32_MAX;
    // a plain minus would be signed overflow.
    event.wheel.y = INT32_MIN;
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    const InputEvent wheel = Translated(event);
    EXPECT_EQ(wheel.EventKind, Kind::MouseWheel);
    EXPECT_EQ(wheel.X, -1);
    EXPECT_EQ(wheel.Y, INT32_MAX);
}

TEST(SdlInputTranslation, MouseEventsMadeUpFromFingersAreLeftOut) {
    InputEvent out;
    // SDL can report a touch a second time as mouse events marked SDL_TOUCH_MOUSEID. Letting those
    // through beside the finger events would count one touch twice.
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEMOTION, SDL_MOUSEWHEEL}) {
        SDL_Event event{};
        event.type = type;
        // SDL_Event is a union, so the device id is written through the member that belongs to the
        // event type.
        switch (type) {
            case SDL_MOUSEMOTION: event.motion.which = SDL_TOUCH_MOUSEID; break;
            case SDL_MOUSEWHEEL: event.wheel.which = SDL_TOUCH_MOUSEID; break;
            default: event.button.which = SDL_TOUCH_MOUSEID; break;
        }
        EXPECT_FALSE(SdlInputTranslation::Translate(event, HighDensity, out)) << type;
    }
}

TEST(SdlInputTranslation, FingersBecomeDrawablePixelsAndOtherEventsCarryNoInput) {
    SDL_Event event{};
    event.type = SDL_FINGERMOTION;
    // The id needs more than 32 bits: cut down to 32 it would read 5 and could be mistaken for
    // another finger.
    event.tfinger.fingerId = 0x1'0000'0005LL;
    event.tfinger.x = 0.25f;
    event.tfinger.y = 0.5f;
    const InputEvent finger = Translated(event);
    EXPECT_EQ(finger.EventKind, Kind::FingerMotion);
    EXPECT_EQ(finger.FingerId, 0x1'0000'0005LL);
    // SDL gives finger positions as fractions of the window, so they are scaled by its pixels:
    // 0.25 * 1280 = 320 and 0.5 * 720 = 360. These fractions are exact in binary, which is why
    // plain equality works.
    EXPECT_EQ(finger.FingerX, 320.0f);
    EXPECT_EQ(finger.FingerY, 360.0f);
    event.type = SDL_FINGERDOWN;
    EXPECT_EQ(Translated(event).EventKind, Kind::FingerDown);
    event.type = SDL_FINGERUP;
    EXPECT_EQ(Translated(event).EventKind, Kind::FingerUp);

    event = SDL_Event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    EXPECT_EQ(Translated(event).EventKind, Kind::FocusLost);
    InputEvent out;
    // The type is still SDL_WINDOWEVENT, so Translate has to look at the inner event code to tell
    // a lost focus from a move.
    event.window.event = SDL_WINDOWEVENT_MOVED;
    EXPECT_FALSE(SdlInputTranslation::Translate(event, HighDensity, out));
    event.type = SDL_QUIT;
    EXPECT_FALSE(SdlInputTranslation::Translate(event, HighDensity, out));
}

TEST(SdlInputTranslation, TypedTextKeepsItsUtf8Bytes) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "\xC3\xA9!");  // "é!"
    const InputEvent text = Translated(event);
    EXPECT_EQ(text.EventKind, Kind::TextTyped);
    EXPECT_EQ(text.Text, "\xC3\xA9!");
    // A text filling SDL's whole buffer has no terminator: it ends with the buffer.
    std::memset(event.text.text, 'x', sizeof event.text.text);
    // Reading up to a zero byte would run past the array here, so the expected length is exactly
    // the array's size.
    EXPECT_EQ(Translated(event).Text, std::string(sizeof event.text.text, 'x'));
}

// A window of 320 x 320 points at twice the pixels showing a 640 x 360 frame: bars of 140 pixels
// above and below, the frame scaled 1:1.
constexpr SdlInputTranslation::WindowSize Letterboxed{320, 320, 640, 640, 640, 360};

// Points are doubled to pixels, then the 140-pixel bar is taken off y. The centre gives 160 * 2 =
// 320 and 320 - 140 = 180. A press at y 69 is pixel 138, still on the top bar; one at y 250 is
// pixel 500, the first row below the frame (140 + 360). Motion at y 300 gives 600 - 140 = 460 and
// is held to 359, the last row.
TEST(SdlInputTranslation, PointerLandsInTheLetterboxedFrameAndPressesOnTheBarsReachNothing) {
    struct Case {
        Uint32 type;
        std::int32_t x, y;  // window points
        bool delivered;
        // Compared only when the event is delivered; the zeros in the refused cases are fillers.
        std::int32_t frameX, frameY;
    };
    const Case cases[] = {
        {SDL_MOUSEBUTTONDOWN, 160, 160, true, 320, 180},  // the centre
        {SDL_MOUSEBUTTONDOWN, 0, 70, true, 0, 0},          // the frame's top-left pixel
        {SDL_MOUSEBUTTONDOWN, 319, 249, true, 638, 358},   // its bottom-right point
        {SDL_MOUSEBUTTONDOWN, 160, 69, false, 0, 0},       // the top bar
        {SDL_MOUSEBUTTONDOWN, 160, 250, false, 0, 0},      // the bottom bar
        {SDL_MOUSEBUTTONUP, 160, 10, true, 320, 0},        // a release on a bar still lets go, at the edge
        {SDL_MOUSEMOTION, 100, 300, true, 200, 359},       // motion over a bar follows the edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.x << "," << c.y);
        SDL_Event event{};
        event.type = c.type;
        if (c.type == SDL_MOUSEMOTION) {
            event.motion.x = c.x;
            event.motion.y = c.y;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = c.x;
            event.button.y = c.y;
        }
        InputEvent out;
        // ASSERT_EQ ends the test on a wrong answer, so the position checks below are not run on
        // an event that was refused unexpectedly.
        ASSERT_EQ(SdlInputTranslation::Translate(event, Letterboxed, out), c.delivered);
        if (c.delivered) {
            EXPECT_EQ(out.X, c.frameX);
            EXPECT_EQ(out.Y, c.frameY);
        }
    }
}

TEST(SdlInputTranslation, FingersPutDownOnABarAreNoTouch) {
    SDL_Event event{};
    event.type = SDL_FINGERDOWN;
    event.tfinger.fingerId = 4;
    event.tfinger.x = 0.5f;
    event.tfinger.y = 0.1f;  // 64 of 640 pixels: on the top bar
    InputEvent out;
    EXPECT_FALSE(SdlInputTranslation::Translate(event, Letterboxed, out));
    // Pixel 320 of 640 less the bar of 140 leaves row 180 of the frame.
    event.tfinger.y = 0.5f;
    ASSERT_TRUE(SdlInputTranslation::Translate(event, Letterboxed, out));
    EXPECT_FLOAT_EQ(out.FingerX, 320.0f);
    EXPECT_FLOAT_EQ(out.FingerY, 180.0f);
    event.type = SDL_FINGERUP;
    // 0.95 * 640 = 608, less 140 is 468, below the frame's 360 rows. Lifting the finger must still
    // be delivered or the touch would stay down, so it is held to the edge.
    event.tfinger.y = 0.95f;
    ASSERT_TRUE(SdlInputTranslation::Translate(event, Letterboxed, out));
    EXPECT_FLOAT_EQ(out.FingerX, 320.0f);
    // Finger positions are fractional, so the edge may lie anywhere between 359 and 360, but 360
    // itself is already outside the frame.
    EXPECT_LT(out.FingerY, 360.0f);
    EXPECT_GT(out.FingerY, 359.0f);
}

}  // namespace
}  // namespace platform
