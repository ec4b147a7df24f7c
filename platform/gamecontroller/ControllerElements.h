#pragma once

namespace platform {

// One button of a controller profile: pressed state and analogue value (0..1; 0 or 1 for digital
// buttons). An element the hardware lacks is simply never pressed.
struct ControllerButtonInput {
    bool isPressed = false;
    float value = 0.0f;
};

// One analogue axis, -1..1.
struct ControllerAxisInput {
    float value = 0.0f;
};

// A four-way pad or a stick: its directions as buttons and its position as two axes, Y up positive.
struct ControllerDirectionPad {
    ControllerButtonInput up;
    ControllerButtonInput down;
    ControllerButtonInput left;
    ControllerButtonInput right;
    ControllerAxisInput xAxis;
    ControllerAxisInput yAxis;
};

// The full profile: face buttons, shoulders, analogue triggers, two sticks, pad and the two system
// buttons. Optional elements are plain flags here: an absent one stays released.
struct ExtendedGamepad {
    ControllerButtonInput buttonA;
    ControllerButtonInput buttonB;
    ControllerButtonInput buttonX;
    ControllerButtonInput buttonY;
    ControllerButtonInput leftShoulder;
    ControllerButtonInput rightShoulder;
    ControllerButtonInput leftTrigger;
    ControllerButtonInput rightTrigger;
    ControllerButtonInput buttonMenu;
    ControllerButtonInput buttonOptions;
    ControllerDirectionPad dpad;
    ControllerDirectionPad leftThumbstick;
    ControllerDirectionPad rightThumbstick;
};

// The basic profile: four face buttons, two shoulders and the pad.
struct BasicGamepad {
    ControllerButtonInput buttonA;
    ControllerButtonInput buttonB;
    ControllerButtonInput buttonX;
    ControllerButtonInput buttonY;
    ControllerButtonInput leftShoulder;
    ControllerButtonInput rightShoulder;
    ControllerDirectionPad dpad;
};

}  // namespace platform
