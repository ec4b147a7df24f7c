#include "tests/e2e/driver/TouchPlayer.h"

#include <SDL2/SDL.h>

#include <iostream>

#include "game/core/AppEntry.h"
#include "game/core/GameRoot.h"
#include "game/floors/Floor.h"
#include "game/interface/UiManager.h"
#include "game/services/TouchControls.h"
#include "platform/uikit/Screen.h"
#include "tests/e2e/driver/E2eDriver.h"
#include "tests/e2e/driver/KeyboardPlayer.h"
#include "tests/e2e/driver/Lockstep.h"

namespace e2e {

namespace {

constexpr std::int32_t NoControl = -1;
constexpr std::int32_t PlayPhase = 5;
// How far the stick finger moves from where it went down, in game units (the knob's reach).
constexpr float StickReach = 24.0f;
// Where the stick finger goes down: the controls' own resting place of the stick, in game units.
constexpr fw::IntPoint2 StickRest{80, 200};
// The middle of the picture: no control and no menu entry of the title lies there.
constexpr fw::IntPoint2 ScreenMiddle{240, 135};

fw::Vec2f PixelsOf(fw::IntPoint2 point) {
    const fw::IntPoint2 pixels = KeyboardPlayer::GameToPixels(point);
    return {static_cast<float>(pixels.X), static_cast<float>(pixels.Y)};
}

// One game unit in presented pixels.
float UnitPixels() {
    const fw::IntRect frame = game::GameRoot::ScreenRect;
    return frame.Width > 0 ? static_cast<float>(frame.Width) / static_cast<float>(game::GameRoot::SpriteLayerWidth)
                           : 1.0f;
}

void SendFinger(Script& script, Uint32 type, std::int64_t id, fw::Vec2f position) {
    // SDL gives fingers as fractions of the window, which is the size of the main screen.
    const platform::Screen& screen = platform::Screen::Main();
    const double width = screen.BoundsWidth() * screen.Scale();
    const double height = screen.BoundsHeight() * screen.Scale();
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = static_cast<float>(static_cast<double>(position.X) / width);
    event.tfinger.y = static_cast<float>(static_cast<double>(position.Y) / height);
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    SendEvent(script, event);
}

bool IsDirection(Action action) noexcept {
    return action == Action::Up || action == Action::Down || action == Action::Left || action == Action::Right;
}

}  // namespace

std::int32_t TouchPlayer::ControlOf(Action action) {
    switch (action) {
        case Action::Smash: return 0;
        case Action::Shoot: return 1;
        case Action::Jump:
        case Action::Confirm: return 2;
        case Action::Attack: return 3;
        case Action::Pause: return 4;
        case Action::Super: return 5;
        case Action::Dash: return game::TouchControls::SwipeButton;
        case Action::Map:
        case Action::Back: return game::TouchControls::CornerButton;
        default: return NoControl;
    }
}

fw::Vec2f TouchPlayer::ControlCentre(std::int32_t control) {
    if (control == game::TouchControls::CornerButton) {
        const fw::IntRect corner = game::UiManager::Instance().GetCornerButtonRect();
        return PixelsOf({corner.X + corner.Width / 2, corner.Y + corner.Height / 2});
    }
    return game::TouchControls::Instance().ButtonCentre(control);
}

bool TouchPlayer::InPlay() {
    const game::GameRoot* root = game::AppEntry::Game();
    return root != nullptr && root->Phase() == PlayPhase && !game::Floor::Instance().IsPauseOpen();
}

void TouchPlayer::Down(Finger& finger, fw::Vec2f position) {
    finger.id = nextId_++;
    finger.position = position;
    SendFinger(script_, SDL_FINGERDOWN, finger.id, position);
}

void TouchPlayer::Move(Finger& finger, fw::Vec2f position) {
    finger.position = position;
    SendFinger(script_, SDL_FINGERMOTION, finger.id, position);
}

void TouchPlayer::Up(Finger& finger) {
    if (finger.id != 0) {
        SendFinger(script_, SDL_FINGERUP, finger.id, finger.position);
        finger.id = 0;
    }
}

void TouchPlayer::UpdateStick() {
    const auto held = [&](Action action) { return held_[static_cast<std::size_t>(action)]; };
    const float x = (held(Action::Right) ? 1.0f : 0.0f) - (held(Action::Left) ? 1.0f : 0.0f);
    const float y = (held(Action::Down) ? 1.0f : 0.0f) - (held(Action::Up) ? 1.0f : 0.0f);
    if (x == 0.0f && y == 0.0f) {
        Up(stick_);
        return;
    }
    if (stick_.id == 0) {
        if (!InPlay()) {
            return;
        }
        // A press and a move in one refresh would count as a press where the finger ended: the
        // stick would start there and never lean.
        stickOrigin_ = PixelsOf(StickRest);
        Down(stick_, stickOrigin_);
        script_.Frame();
    }
    const float reach = StickReach * UnitPixels();
    Move(stick_, stickOrigin_ + fw::Vec2f(x * reach, y * reach));
}

void TouchPlayer::Flick() {
    // A fast stroke of a stick finger: the controls take it as a swipe when it is lifted. Half a
    // screen width per second over at least a twentieth of the width.
    const float width = static_cast<float>(game::GameRoot::ScreenRect.Width);
    const float direction = held_[static_cast<std::size_t>(Action::Left)] ? -1.0f : 1.0f;
    Finger finger;
    if (stick_.id != 0) {
        finger = stick_;
        stick_ = {};
    } else {
        Down(finger, PixelsOf(StickRest));
        script_.Frame();
    }
    for (std::int32_t step = 1; step <= 3; ++step) {
        Move(finger, finger.position + fw::Vec2f(direction * width * 0.04f, 0.0f));
        script_.Frame();
    }
    Up(finger);
    // Still walking: the stick goes down again.
    UpdateStick();
}

void TouchPlayer::Hold(Action action) {
    const auto slot = static_cast<std::size_t>(action);
    if (held_[slot]) {
        return;
    }
    held_[slot] = true;
    if (IsDirection(action)) {
        UpdateStick();
        return;
    }
    if (!InPlay()) {
        if (action == Action::Confirm) {
            Down(fingers_[slot], PixelsOf(ScreenMiddle));
        }
        return;
    }
    const std::int32_t control = ControlOf(action);
    if (control == game::TouchControls::SwipeButton) {
        Flick();
    } else if (control != NoControl) {
        Down(fingers_[slot], ControlCentre(control));
    } else {
        std::cerr << "touch has no control for " << ActionName(action) << "\n";
    }
}

void TouchPlayer::Release(Action action) {
    const auto slot = static_cast<std::size_t>(action);
    if (!held_[slot]) {
        return;
    }
    held_[slot] = false;
    if (IsDirection(action)) {
        UpdateStick();
        return;
    }
    Up(fingers_[slot]);
}

bool TouchPlayer::IsHeld(Action action) const { return held_[static_cast<std::size_t>(action)]; }

bool TouchPlayer::Click(fw::IntPoint2 point) {
    Finger finger;
    Down(finger, PixelsOf(point));
    script_.Step(3);
    Up(finger);
    script_.Step(3);
    return true;
}

bool TouchPlayer::ActivateEntry(const MenuEntry& entry) {
    return Click({entry.rect.X + entry.rect.Width / 2, entry.rect.Y + entry.rect.Height / 2});
}

}  // namespace e2e
