#pragma once

namespace game {

// The easing curves, family by family: (t, b, c, d) -> the value at time t of a move that starts at
// b, changes by c and lasts d; b at t = 0 and b + c at t = d. In forms start slowly, out forms end
// slowly, in-out forms do both. Each curve computes in double precision, rounds the normalised time
// t/d (t/(d/2) for in-out forms) and its shifted forms to single precision before reusing them, and
// rounds the result to single precision. d must be above 0.

class EasingLinear {
public:
    static float EaseNone(float t, float b, float c, float d);
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class EasingQuad {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class EasingCubic {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class EasingQuart {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class EasingQuint {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class EasingSine {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class EasingExpo {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

class EasingCirc {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

// Overshoots: the in form first moves away from the target, the out form past it. The four-argument
// forms use the overshoot 1.70158; the in-out form scales any overshoot by 1.525.
class EasingBack {
public:
    static constexpr float DefaultOvershoot = 1.70158f;

    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
    static float EaseIn(float t, float b, float c, float d, float s);
    static float EaseOut(float t, float b, float c, float d, float s);
    static float EaseInOut(float t, float b, float c, float d, float s);
};

// Four parabolic bounces that touch b + c at every segment boundary.
class EasingBounce {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
};

// A decaying sine. The four-argument forms use the change as amplitude and a period of 0.3 d (0.45 d
// in-out); the six-argument forms take amplitude a and period p, and use a only when it exceeds |c|.
class EasingElastic {
public:
    static float EaseIn(float t, float b, float c, float d);
    static float EaseOut(float t, float b, float c, float d);
    static float EaseInOut(float t, float b, float c, float d);
    static float EaseIn(float t, float b, float c, float d, float a, float p);
    static float EaseOut(float t, float b, float c, float d, float a, float p);
    static float EaseInOut(float t, float b, float c, float d, float a, float p);
};

}  // namespace game
