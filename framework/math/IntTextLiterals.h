#pragma once

#include <string_view>

namespace fw::int_text {

// The text forms of the integer point, the rectangle and the packed colour read like those of the
// float vectors, so logs line up whichever type printed them. Keep these equal to Vec2f's texts.
inline constexpr std::string_view Opening = "{X:";
inline constexpr std::string_view Separator = " Y:";
inline constexpr std::string_view Closing = "}";
inline constexpr std::string_view DebugSeparator = " ";

}  // namespace fw::int_text
