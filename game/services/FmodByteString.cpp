/*
 * Builds the kit's byte form of a text: decoding and encoding again makes the repair, and the
 * pushed 0 is the byte View leaves out.
 */
#include "game/services/FmodByteString.h"

#include "framework/base/Utf8.h"

namespace game {

FmodByteString FmodByteString::FromText(std::string_view text) {
    const std::string repaired = fw::utf8::Encode(fw::utf8::Decode(text));
    FmodByteString bytes;
    bytes.bytes_.assign(repaired.begin(), repaired.end());
    bytes.bytes_.push_back('\0');
    return bytes;
}

}  // namespace game
