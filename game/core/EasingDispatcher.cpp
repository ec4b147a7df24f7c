/*
 * Maps a pair of integers to one of the easing curves through a constant table of function
 * pointers, then calls it. Table order must match the family numbers, which start at 1.
 */
#include "game/core/EasingDispatcher.h"

#include <array>
#include <cstdint>

#include "game/core/EasingCurves.h"

namespace game {

namespace {

using Curve = float (*)(float, float, float, float);

struct Forms {
    Curve in;
    Curve out;
    Curve inOut;
};

// Converting to Curve selects the four-argument overload where a family, such as EasingBack, also
// has longer ones.
template <typename Family>
constexpr Forms FormsOf() {
    return {&Family::EaseIn, &Family::EaseOut, &Family::EaseInOut};
}

// Indexed by family - 1.
constexpr std::array<Forms, 11> Families{
    FormsOf<EasingLinear>(), FormsOf<EasingBack>(),    FormsOf<EasingBounce>(), FormsOf<EasingCirc>(),
    FormsOf<EasingCubic>(),  FormsOf<EasingElastic>(), FormsOf<EasingExpo>(),   FormsOf<EasingQuad>(),
    FormsOf<EasingQuart>(),  FormsOf<EasingQuint>(),   FormsOf<EasingSine>(),
};

}  // namespace

float EasingDispatcher::Ease(std::int32_t family, std::int32_t direction, float t, float b, float c, float d) {
    // Unsigned casts turn negative values into huge ones, so the upper bounds reject them too.
    const auto index = static_cast<std::uint32_t>(family);
    const auto form = static_cast<std::uint32_t>(direction);
    if (index == 0 || index > Families.size() || form > InOut) {
        return b;
    }
    const Forms& forms = Families[index - 1];
    const Curve curve = form == In ? forms.in : form == Out ? forms.out : forms.inOut;
    return curve(t, b, c, d);
}

}  // namespace game
