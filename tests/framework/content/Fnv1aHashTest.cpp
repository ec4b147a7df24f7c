#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/Fnv1aHash.h"

namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(Fnv1aHash, MatchesKnownValues) {
    EXPECT_EQ(static_cast<std::uint32_t>(fw::Fnv1aHash::HashBytes({})), 0xA6F0079Eu);
    EXPECT_EQ(fw::Fnv1aHash::HashBytes(Bytes("abc")), -34757373);
    EXPECT_EQ(static_cast<std::uint32_t>(fw::Fnv1aHash::HashBytes(Bytes("abc"))), 0xFDEDA503u);
}

TEST(Fnv1aHash, HighBytesAndSignedShiftsAreHandled) {
    // Bytes above 0x7F must be taken unsigned; a sign-extended byte would flip the upper bits.
    const std::vector<std::uint8_t> high = {0xFF, 0x80, 0xC3, 0xA9};
    const std::vector<std::uint8_t> low = {0x7F, 0x00, 0x43, 0x29};
    // Worked out by hand from the definition; sign-extended bytes would give 0xA48BE8EC.
    EXPECT_EQ(static_cast<std::uint32_t>(fw::Fnv1aHash::HashBytes(high)), 0x107FF0B6u);
    EXPECT_NE(fw::Fnv1aHash::HashBytes(high), fw::Fnv1aHash::HashBytes(low));
    // The empty hash's mixing sets the sign bit before the shifts: logical shifts would give 0x5902879E.
    EXPECT_EQ(static_cast<std::uint32_t>(fw::Fnv1aHash::HashBytes({})), 0xA6F0079Eu);
}

TEST(Fnv1aHash, StreamHashesWholeStreamAndKeepsPosition) {
    std::string text(3000, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>(i * 7 + 3);
    }
    std::istringstream stream(text);
    stream.seekg(1500);
    const std::int32_t fromStream = fw::Fnv1aHash::HashStream(stream);
    EXPECT_EQ(fromStream, fw::Fnv1aHash::HashBytes(Bytes(text)));
    EXPECT_EQ(stream.tellg(), std::streampos(1500));
    EXPECT_TRUE(stream.good());

    std::istringstream empty;
    EXPECT_EQ(fw::Fnv1aHash::HashStream(empty), fw::Fnv1aHash::HashBytes({}));
}

TEST(Fnv1aHash, StreamThatCannotSeekIsAnArgumentError) {
    std::istringstream broken("abc");
    broken.setstate(std::ios::badbit);
    EXPECT_THROW(fw::Fnv1aHash::HashStream(broken), fw::ArgumentError);
}

}  // namespace
