#pragma once

#include <string>

namespace fw {

// The default text of a float in the math types' text forms: the shortest text that reads back as
// the same float ("1", "0.6", "1e+10"), "NaN", "Infinity" or "-Infinity".
std::string FloatText(float value);

}  // namespace fw
