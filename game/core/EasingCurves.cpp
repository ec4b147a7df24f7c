/*
 * Evaluates easing curves as pure functions of time, start, change and duration, with no shared
 * state. Helpers widen the float inputs to double, normalise the time and round it back to single
 * precision at fixed points, and each curve rounds its final sum once more. In-out forms use a
 * time that runs from 0 to 2 and switch formula at 1, where both halves give b + c/2. The elastic
 * forms gather their amplitude, period and phase shift first and then share three private
 * functions.
 */
#include "game/core/EasingCurves.h"

#include <cmath>

namespace game {

namespace {

// Single-precision 2 pi, the period constant of every elastic form but the six-argument in form.
constexpr double TwoPiSingle = 6.2831854820251465;
constexpr double TwoPiDouble = 6.283185307179586;
constexpr double HalfPi = 1.5707963267948966;
constexpr double Pi = 3.141592653589793;
// The float literal is widened, so the constant is slightly more than 0.3; a double literal would
// change the low bits of the results.
constexpr double ElasticPeriod = static_cast<double>(0.3f);
constexpr double ElasticInOutPeriod = static_cast<double>(0.45f);
constexpr double BackInOutScale = 1.525;

double W(float v) { return static_cast<double>(v); }
float F(double v) { return static_cast<float>(v); }

// The normalised time and its shifted forms, rounded to single precision.
double Norm(float t, float d) { return W(F(W(t) / W(d))); }
// Half the duration is itself rounded to float before the division. With t = 3 and d = 4 this
// gives 3 / 2 = 1.5, which lies in the second half of the move.
double HalfNorm(float t, float d) { return W(F(W(t) / W(F(W(d) / 2.0)))); }
double Shift(double x, double by) { return W(F(x - by)); }

double Pow2(double e) { return std::pow(2.0, e); }

// Six-argument elastic: the amplitude in front of the power and the phase shift.
struct ElasticShape {
    double amplitude;
    double shift;
};

// Picks the shift so that amplitude * sin(shift * twoPi / p) equals c, which makes the wave meet
// its start and end values. With c = 10 and a = 20, asin(0.5) gives a shift of p/12. An amplitude
// below |c| would push asin outside its domain, so c itself is used with a quarter period.
ElasticShape Shape(float c, float a, double p, double twoPi) {
    if (std::fabs(W(c)) > W(a)) {
        return {W(c), p / 4.0};
    }
    return {W(a), p / twoPi * std::asin(W(c) / W(a))};
}

float ElasticIn(float t, float b, float c, float d, double amplitude, double p, double s, double twoPi) {
    // The end points are returned directly because the decaying wave does not reach zero: at t = 0
    // the power is still 2^-10, which could leave an offset of about a thousandth of the
    // amplitude.
    if (t == 0.0f) {
        return b;
    }
    const double x = Norm(t, d);
    if (x == 1.0) {
        return b + c;
    }
    // u runs from -1 to 0, so the power grows from 1/1024 to 1 as the move nears its end.
    const double u = Shift(x, 1.0);
    return F(-amplitude * Pow2(10.0 * u) * std::sin((u * W(d) - s) * twoPi / p) + W(b));
}

float ElasticOut(float t, float b, float c, float d, double amplitude, double p, double s) {
    if (t == 0.0f) {
        return b;
    }
    const double x = Norm(t, d);
    if (x == 1.0) {
        return b + c;
    }
    // The wave swings around b + c while its envelope shrinks from 1 to 1/1024.
    return F(amplitude * Pow2(-10.0 * x) * std::sin((x * W(d) - s) * TwoPiSingle / p) + W(c) + W(b));
}

float ElasticInOut(float t, float b, float c, float d, double amplitude, double p, double s) {
    if (t == 0.0f) {
        return b;
    }
    const double y = HalfNorm(t, d);
    if (y == 2.0) {
        return b + c;
    }
    const double u = Shift(y, 1.0);
    const double wave = std::sin((u * W(d) - s) * TwoPiSingle / p);
    // Both halves share the same wave. At y = 1 the sine term is -c in size and sign, so the first
    // formula gives b + c/2 and the second b + c - c/2.
    if (y < 1.0) {
        return F(-0.5 * amplitude * Pow2(10.0 * u) * wave + W(b));
    }
    return F(0.5 * amplitude * Pow2(-10.0 * u) * wave + W(c) + W(b));
}

}  // namespace

// Multiplies before dividing and does not round t/d on the way, unlike the curves that go through
// Norm.
float EasingLinear::EaseNone(float t, float b, float c, float d) { return F(W(c) * W(t) / W(d) + W(b)); }
float EasingLinear::EaseIn(float t, float b, float c, float d) { return EaseNone(t, b, c, d); }
float EasingLinear::EaseOut(float t, float b, float c, float d) { return EaseNone(t, b, c, d); }
float EasingLinear::EaseInOut(float t, float b, float c, float d) { return EaseNone(t, b, c, d); }

float EasingQuad::EaseIn(float t, float b, float c, float d) {
    const double x = Norm(t, d);
    return F(W(c) * x * x + W(b));
}

float EasingQuad::EaseOut(float t, float b, float c, float d) {
    const double x = Norm(t, d);
    return F(-W(c) * x * Shift(x, 2.0) + W(b));
}

float EasingQuad::EaseInOut(float t, float b, float c, float d) {
    const double y = HalfNorm(t, d);
    if (y < 1.0) {
        return F(W(c) / 2.0 * y * y + W(b));
    }
    // Restarts the second half at u = 0. For y = 1.5, u is 0.5 and the bracket is 0.5 * -1.5 - 1 =
    // -1.75, giving 0.875 of the change.
    const double u = Shift(y, 1.0);
    return F(-W(c) / 2.0 * (u * Shift(u, 2.0) - 1.0) + W(b));
}

float EasingCubic::EaseIn(float t, float b, float c, float d) {
    const double x = Norm(t, d);
    return F(W(c) * x * x * x + W(b));
}

float EasingCubic::EaseOut(float t, float b, float c, float d) {
    // u runs from -1 to 0, so its cube plus 1 rises from 0 to 1; halfway it is 0.875.
    const double u = Shift(Norm(t, d), 1.0);
    return F(W(c) * (u * u * u + 1.0) + W(b));
}

float EasingCubic::EaseInOut(float t, float b, float c, float d) {
    const double y = HalfNorm(t, d);
    if (y < 1.0) {
        return F(W(c) / 2.0 * y * y * y + W(b));
    }
    const double u = Shift(y, 2.0);
    return F(W(c) / 2.0 * (u * u * u + 2.0) + W(b));
}

float EasingQuart::EaseIn(float t, float b, float c, float d) {
    const double x = Norm(t, d);
    return F(W(c) * x * x * x * x + W(b));
}

float EasingQuart::EaseOut(float t, float b, float c, float d) {
    const double u = Shift(Norm(t, d), 1.0);
    // An even power loses the sign of u, so the curve is built as 1 - u^4 through the negated
    // factor; the odd powers in cubic and quint add 1 instead.
    return F(-W(c) * (u * u * u * u - 1.0) + W(b));
}

float EasingQuart::EaseInOut(float t, float b, float c, float d) {
    const double y = HalfNorm(t, d);
    if (y < 1.0) {
        return F(W(c) / 2.0 * y * y * y * y + W(b));
    }
    // Shifting by 2 makes u run from -1 to 0 over the second half, so the bracket goes from -1 to
    // -2 and the value from c/2 to c.
    const double u = Shift(y, 2.0);
    return F(-W(c) / 2.0 * (u * u * u * u - 2.0) + W(b));
}

float EasingQuint::EaseIn(float t, float b, float c, float d) {
    const double x = Norm(t, d);
    return F(W(c) * x * x * x * x * x + W(b));
}

float EasingQuint::EaseOut(float t, float b, float c, float d) {
    const double u = Shift(Norm(t, d), 1.0);
    return F(W(c) * (u * u * u * u * u + 1.0) + W(b));
}

float EasingQuint::EaseInOut(float t, float b, float c, float d) {
    const double y = HalfNorm(t, d);
    if (y < 1.0) {
        return F(W(c) / 2.0 * y * y * y * y * y + W(b));
    }
    const double u = Shift(y, 2.0);
    return F(W(c) / 2.0 * (u * u * u * u * u + 2.0) + W(b));
}

float EasingSine::EaseIn(float t, float b, float c, float d) {
    return F(-W(c) * std::cos(Norm(t, d) * HalfPi) + W(c) + W(b));
}

float EasingSine::EaseOut(float t, float b, float c, float d) { return F(W(c) * std::sin(Norm(t, d) * HalfPi) + W(b)); }

float EasingSine::EaseInOut(float t, float b, float c, float d) {
    return F(-W(c) / 2.0 * (std::cos(Pi * Norm(t, d)) - 1.0) + W(b));
}

// Only the start needs pinning, since the formula would give b + c/1024 there; at t = d the
// exponent is 0 and the full change comes out.
float EasingExpo::EaseIn(float t, float b, float c, float d) {
    if (t == 0.0f) {
        return b;
    }
    return F(W(c) * Pow2(10.0 * Shift(Norm(t, d), 1.0)) + W(b));
}

// Here the end is pinned instead: the power is 1 at t = 0, which cancels exactly, but 1/1024 of
// the change would be missing at t = d.
float EasingExpo::EaseOut(float t, float b, float c, float d) {
    if (t == d) {
        return b + c;
    }
    return F(W(c) * (1.0 - Pow2(-10.0 * Norm(t, d))) + W(b));
}

float EasingExpo::EaseInOut(float t, float b, float c, float d) {
    if (t == 0.0f) {
        return b;
    }
    if (t == d) {
        return b + c;
    }
    const double y = HalfNorm(t, d);
    const double u = Shift(y, 1.0);
    if (y < 1.0) {
        return F(W(c) / 2.0 * Pow2(10.0 * u) + W(b));
    }
    return F(W(c) / 2.0 * (2.0 - Pow2(-10.0 * u)) + W(b));
}

// Follows a quarter circle, so x = 0.6 gives about 1 - 0.8 = 0.2 of the change. A t beyond d makes
// the root's argument negative and the result NaN.
float EasingCirc::EaseIn(float t, float b, float c, float d) {
    const double x = Norm(t, d);
    return F(-W(c) * (std::sqrt(1.0 - x * x) - 1.0) + W(b));
}

float EasingCirc::EaseOut(float t, float b, float c, float d) {
    const double u = Shift(Norm(t, d), 1.0);
    return F(W(c) * std::sqrt(1.0 - u * u) + W(b));
}

float EasingCirc::EaseInOut(float t, float b, float c, float d) {
    const double y = HalfNorm(t, d);
    if (y < 1.0) {
        return F(-W(c) / 2.0 * (std::sqrt(1.0 - y * y) - 1.0) + W(b));
    }
    const double u = Shift(y, 2.0);
    return F(W(c) / 2.0 * (std::sqrt(1.0 - u * u) + 1.0) + W(b));
}

float EasingBack::EaseIn(float t, float b, float c, float d) { return EaseIn(t, b, c, d, DefaultOvershoot); }
float EasingBack::EaseOut(float t, float b, float c, float d) { return EaseOut(t, b, c, d, DefaultOvershoot); }
float EasingBack::EaseInOut(float t, float b, float c, float d) { return EaseInOut(t, b, c, d, DefaultOvershoot); }

float EasingBack::EaseIn(float t, float b, float c, float d, float s) {
    const double x = Norm(t, d);
    // The bracket is negative until x passes s / (s + 1), about 0.63 for the default overshoot,
    // and until then the value lies on the far side of b.
    return F(W(c) * x * x * ((W(s) + 1.0) * x - W(s)) + W(b));
}

float EasingBack::EaseOut(float t, float b, float c, float d, float s) {
    const double u = Shift(Norm(t, d), 1.0);
    return F(W(c) * (u * u * ((W(s) + 1.0) * u + W(s)) + 1.0) + W(b));
}

float EasingBack::EaseInOut(float t, float b, float c, float d, float s) {
    // The default overshoot becomes about 2.595 here, and both halves must use the same scaled
    // value.
    const double scaled = W(s) * BackInOutScale;
    const double y = HalfNorm(t, d);
    if (y < 1.0) {
        return F(W(c) / 2.0 * y * y * ((scaled + 1.0) * y - scaled) + W(b));
    }
    const double u = Shift(y, 2.0);
    return F(W(c) / 2.0 * (u * u * ((scaled + 1.0) * u + scaled) + 2.0) + W(b));
}

// Plays EaseOut backwards and subtracts it from the full change. The start is passed as 0 and
// added afterwards, so that b is not subtracted along with the bounce.
float EasingBounce::EaseIn(float t, float b, float c, float d) {
    return F(W(c) - W(EaseOut(d - t, 0.0f, c, d)) + W(b));
}

// Each later segment is a parabola centred on its shift, and its added constant makes it reach 1
// at its edges. In the second, the edge lies 0.5 / 2.75 from the centre, so the square term is
// 0.25 and 0.25 + 0.75 = 1.
float EasingBounce::EaseOut(float t, float b, float c, float d) {
    constexpr double Factor = 7.5625;
    const double x = Norm(t, d);
    if (x < W(1.0f / 2.75f)) {
        return F(W(c) * (Factor * x * x) + W(b));
    }
    if (x < W(2.0f / 2.75f)) {
        const double u = Shift(x, W(1.5f / 2.75f));
        return F(W(c) * (Factor * u * u + 0.75) + W(b));
    }
    if (x < 2.5 / 2.75) {
        const double u = Shift(x, W(2.25f / 2.75f));
        return F(W(c) * (Factor * u * u + 0.9375) + W(b));
    }
    const double u = Shift(x, W(2.625f / 2.75f));
    return F(W(c) * (Factor * u * u + 0.984375) + W(b));
}

// Runs each half at double speed and half height, the second lifted by c/2. At t = 0.75 d, EaseOut
// at half time gives about 0.766 c, so the result is about b + 0.883 c.
float EasingBounce::EaseInOut(float t, float b, float c, float d) {
    if (W(t) < W(d) / 2.0) {
        return F(W(EaseIn(F(W(t) * 2.0), 0.0f, c, d)) * 0.5 + W(b));
    }
    return F(W(EaseOut(F(W(t) * 2.0 - W(d)), 0.0f, c, d)) * 0.5 + W(c) * 0.5 + W(b));
}

// The amplitude is c with its sign, so a negative change mirrors the wave; a quarter period is the
// matching shift.
float EasingElastic::EaseIn(float t, float b, float c, float d) {
    const double p = ElasticPeriod * W(d);
    return ElasticIn(t, b, c, d, W(c), p, p / 4.0, TwoPiSingle);
}

float EasingElastic::EaseOut(float t, float b, float c, float d) {
    const double p = ElasticPeriod * W(d);
    return ElasticOut(t, b, c, d, W(c), p, p / 4.0);
}

float EasingElastic::EaseInOut(float t, float b, float c, float d) {
    const double p = ElasticInOutPeriod * W(d);
    return ElasticInOut(t, b, c, d, W(c), p, p / 4.0);
}

float EasingElastic::EaseIn(float t, float b, float c, float d, float a, float p) {
    // The same period constant goes to Shape and to ElasticIn, because the shift only fits the
    // wave when both agree.
    const ElasticShape shape = Shape(c, a, W(p), TwoPiDouble);
    return ElasticIn(t, b, c, d, shape.amplitude, W(p), shape.shift, TwoPiDouble);
}

float EasingElastic::EaseOut(float t, float b, float c, float d, float a, float p) {
    const ElasticShape shape = Shape(c, a, W(p), TwoPiSingle);
    return ElasticOut(t, b, c, d, shape.amplitude, W(p), shape.shift);
}

float EasingElastic::EaseInOut(float t, float b, float c, float d, float a, float p) {
    const ElasticShape shape = Shape(c, a, W(p), TwoPiSingle);
    return ElasticInOut(t, b, c, d, shape.amplitude, W(p), shape.shift);
}

}  // namespace game
