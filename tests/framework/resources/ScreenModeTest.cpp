/*
 * Checks the screen mode value type, the order defined by its Compare, and the list that sorts its
 * modes by that order when it is built. Compare looks at format first, then width, then height,
 * and the list's results depend on it being consistent for all inputs. It refuses a single missing
 * mode, and that is how a null entry makes building the list fail. The last test is separate and
 * covers the device error types.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/graphics/GfxDeviceErrors.h"
#include "framework/resources/ScreenMode.h"
#include "framework/resources/ScreenModeList.h"

namespace fw {
namespace {

TEST(ScreenMode, FieldsHashAndAspect) {
    const ScreenMode mode(640, 1136, 0);
    EXPECT_EQ(mode.GetWidth(), 640);
    EXPECT_EQ(mode.GetHeight(), 1136);
    EXPECT_EQ(mode.GetFormat(), 0);
    // With format 0 the hash is width plus height: 640 + 1136 = 1776.
    EXPECT_EQ(mode.GetHashCode(), 1776);
    EXPECT_EQ(ScreenMode(1136, 640, 0).GetAspectRatio(), 1136.0f / 640.0f);
    // 1136 / 640 is exactly 1.775, so the division and the literal round to the same float and an
    // exact comparison is sound.
    EXPECT_EQ(ScreenMode(1136, 640, 0).GetAspectRatio(), 1.775f);
    // A height of zero is not treated as an error: float division gives infinity for 10 / 0 and
    // NaN for 0 / 0, and callers must expect both.
    EXPECT_TRUE(std::isinf(ScreenMode(10, 0, 0).GetAspectRatio()));
    EXPECT_TRUE(std::isnan(ScreenMode(0, 0, 0).GetAspectRatio()));
    const IntRect safe = mode.GetInsetSafeArea();
    EXPECT_EQ(safe.X, 0);
    EXPECT_EQ(safe.Y, 0);
    EXPECT_EQ(safe.Width, 640);
    EXPECT_EQ(safe.Height, 1136);
}

TEST(ScreenMode, EqualityComparesFieldsAndHandlesMissingModes) {
    const ScreenMode a(800, 600, 0);
    const ScreenMode b(800, 600, 0);
    const ScreenMode c(800, 600, 1);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_TRUE(ScreenMode::Equal(nullptr, nullptr));
    EXPECT_FALSE(ScreenMode::Equal(&a, nullptr));
    EXPECT_FALSE(ScreenMode::Equal(nullptr, &a));
    EXPECT_TRUE(ScreenMode::Equal(&a, &b));
    EXPECT_EQ(ScreenMode::Compare(&a, &b), 0);
    // Unlike Equal, which accepts null on either side, Compare throws when just one mode is
    // missing. Two null pointers still compare as 0, so that case has to be settled before the
    // null check.
    EXPECT_THROW(ScreenMode::Compare(&a, nullptr), ArgumentNullError);
    EXPECT_EQ(ScreenMode::Compare(nullptr, nullptr), 0);
}

TEST(ScreenMode, TextNamesSizeFormatAndAspect) {
    const std::string text = ScreenMode(1136, 640, 0).ToText();
    EXPECT_NE(text.find("1136"), std::string::npos);
    EXPECT_NE(text.find("640"), std::string::npos);
    EXPECT_NE(text.find("1.775"), std::string::npos);
}

TEST(ScreenMode, TextOfAnEmptyModeWritesTheAspectAsTheMathTypesDo) {
    // The closing brace is part of the search, so the aspect must be the last field and nothing
    // may follow the word Infinity.
    EXPECT_NE(ScreenMode(10, 0, 0).ToText().find("AspectRatio:Infinity}"), std::string::npos);
    EXPECT_NE(ScreenMode(0, 0, 0).ToText().find("AspectRatio:NaN}"), std::string::npos);
}

// The comparison must be a strict weak order, or sorting is undefined: check antisymmetry and
// transitivity over every pair and triple of a mixed set.
TEST(ScreenMode, ComparisonIsAConsistentOrder) {
    // Two formats, two widths and two heights give 8 modes, so the loops below cover 64 ordered
    // pairs and 512 triples, including a mode compared with itself.
    std::vector<ScreenMode> modes;
    for (int format : {0, 1}) {
        for (int width : {640, 1136}) {
            for (int height : {640, 1136}) {
                modes.emplace_back(width, height, format);
            }
        }
    }
    for (const ScreenMode& a : modes) {
        for (const ScreenMode& b : modes) {
            // This asks for more than opposite signs: the two results must be exact negatives, so
            // returning -1 one way and 2 the other would fail.
            EXPECT_EQ(ScreenMode::Compare(&a, &b), -ScreenMode::Compare(&b, &a));
            for (const ScreenMode& c : modes) {
                if (ScreenMode::Compare(&a, &b) < 0 && ScreenMode::Compare(&b, &c) < 0) {
                    EXPECT_LT(ScreenMode::Compare(&a, &c), 0);
                }
            }
        }
    }
    // Lower format first even with a greater width; then width, then height.
    const ScreenMode wideLowFormat(2000, 100, 0);
    const ScreenMode narrowHighFormat(100, 100, 1);
    EXPECT_LT(ScreenMode::Compare(&wideLowFormat, &narrowHighFormat), 0);
    const ScreenMode narrowTall(100, 2000, 0);
    const ScreenMode wideShort(200, 100, 0);
    EXPECT_LT(ScreenMode::Compare(&narrowTall, &wideShort), 0);
}

TEST(ScreenModeList, SortsByFormatWidthHeight) {
    ScreenModeList::Modes modes;
    // One mode appears twice, and the expected count of 6 shows that the list keeps duplicates.
    for (const auto& [w, h, f] : std::vector<std::tuple<int, int, int>>{
             {1136, 640, 1}, {640, 1136, 0}, {1136, 640, 0}, {640, 480, 0}, {320, 240, 1}, {640, 1136, 0}}) {
        modes.push_back(std::make_shared<ScreenMode>(w, h, f));
    }
    // The fixed seed makes a failure repeatable with the same standard library. The expected order
    // does not depend on the shuffle, since modes that compare equal here have identical fields.
    std::mt19937 random(7);
    std::shuffle(modes.begin(), modes.end(), random);
    const ScreenModeList list(modes);
    ASSERT_EQ(list.Count(), 6u);
    const std::vector<std::tuple<int, int, int>> expected{{640, 480, 0},  {640, 1136, 0}, {640, 1136, 0},
                                                          {1136, 640, 0}, {320, 240, 1},  {1136, 640, 1}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(list[i]->GetWidth(), std::get<0>(expected[i])) << i;
        EXPECT_EQ(list[i]->GetHeight(), std::get<1>(expected[i])) << i;
        EXPECT_EQ(list[i]->GetFormat(), std::get<2>(expected[i])) << i;
    }
    EXPECT_THROW((void)list[6], IndexOutOfRangeError);
}

TEST(ScreenModeList, ModesOfFormatFiltersInStoredOrder) {
    const ScreenModeList list({std::make_shared<ScreenMode>(800, 600, 1), std::make_shared<ScreenMode>(640, 480, 0),
                               std::make_shared<ScreenMode>(320, 240, 1)});
    const ScreenModeList::Modes ones = list.ModesOfFormat(1);
    ASSERT_EQ(ones.size(), 2u);
    // The 800 wide mode was passed in first but comes out second: stored order means the sorted
    // order, not the order of the constructor's argument.
    EXPECT_EQ(ones[0]->GetWidth(), 320);
    EXPECT_EQ(ones[1]->GetWidth(), 800);
    EXPECT_TRUE(list.ModesOfFormat(30).empty());
}

TEST(ScreenModeList, MissingModeFailsTheSort) {
    // Two entries are needed, because sorting a single one may never call Compare, and it is
    // Compare that throws on the null.
    EXPECT_THROW(ScreenModeList({std::make_shared<ScreenMode>(1, 1, 0), nullptr}), ArgumentNullError);
}

TEST(GfxDeviceErrors, AreGeneralErrorsWithMessagesAndInnerErrors) {
    EXPECT_FALSE(std::string(GfxNoDeviceError().what()).empty());
    try {
        throw GfxDeviceErrorA("device lost", std::make_exception_ptr(ArgumentError("inner")));
    } catch (const GeneralError& e) {
        EXPECT_STREQ(e.what(), "device lost");
        // The error is caught as its base type, so the cast confirms that the thrown type
        // survived, and rethrowing the inner error confirms that it kept its own type too.
        const auto* typed = dynamic_cast<const GfxDeviceErrorA*>(&e);
        ASSERT_NE(typed, nullptr);
        EXPECT_THROW(std::rethrow_exception(typed->Inner()), ArgumentError);
    }
    const GfxDeviceErrorB b("b");
    // The two device errors share a base but are not related to each other, so a handler for
    // GfxDeviceErrorA does not catch GfxDeviceErrorB.
    EXPECT_EQ(dynamic_cast<const GfxDeviceErrorA*>(static_cast<const GeneralError*>(&b)), nullptr);
}

}  // namespace
}  // namespace fw
