/*
 * Checks the converters that turn framework vectors into text and back, and into other vectors, a
 * float or a packed format. Values travel in std::any, and the requested type_info picks the
 * conversion. The culture supplies the list separator and decimal mark, so it matters for text
 * alone; the vector conversions here run with a null culture.
 */
#include "framework/content/VectorTextConverter.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "framework/base/Errors.h"
#include "framework/base/InvalidCastError.h"
#include "framework/resources/PackedUnorm16x2.h"

namespace {

// The separator has to differ from the decimal mark: with a comma for both, "1,5" would split into
// two numbers.
const fw::NumberCulture CommaDecimal("de", std::string(";"), ",");

TEST(VectorTextConverter, WritesAndReadsTextInTheInvariantCulture) {
    const fw::Vec3fTextConverter converter;
    const fw::NumberCulture& invariant = fw::NumberCulture::Invariant();
    const std::any text = converter.ConvertToType(nullptr, &invariant, fw::Vec3f(1.5f, -2, 0.1f), typeid(std::string));
    EXPECT_EQ(std::any_cast<std::string>(text), "1.5, -2, 0.1");
    // Feeding the written text back makes the reader cope with the space the writer puts after
    // each separator.
    const std::any back = converter.ConvertFromValue(nullptr, &invariant, text);
    EXPECT_EQ(std::any_cast<fw::Vec3f>(back), fw::Vec3f(1.5f, -2, 0.1f));
}

TEST(VectorTextConverter, WritesAndReadsTextInACommaDecimalCulture) {
    const fw::Vec2fTextConverter converter;
    const std::any text = converter.ConvertToType(nullptr, &CommaDecimal, fw::Vec2f(1.5f, 2.25f), typeid(std::string));
    EXPECT_EQ(std::any_cast<std::string>(text), "1,5; 2,25");
    EXPECT_EQ(std::any_cast<fw::Vec2f>(converter.ConvertFromValue(nullptr, &CommaDecimal, text)), fw::Vec2f(1.5f, 2.25f));
    // A decimal point is not this culture's number.
    EXPECT_THROW(converter.ConvertFromValue(nullptr, &CommaDecimal, std::any(std::string("1.5; 2"))), fw::GeneralError);
}

TEST(VectorTextConverter, SplitsAtTheListSeparatorAndNeedsEnoughPieces) {
    const fw::NumberCulture comma("comma", std::string(","), ".");
    const std::any text = std::string("1,2,3");
    EXPECT_EQ(std::any_cast<fw::Vec3f>(fw::Vec3fTextConverter().ConvertFromValue(nullptr, &comma, text)), fw::Vec3f(1, 2, 3));
    // Surplus pieces are ignored: of "1,2,3" a two-component vector takes 1 and 2.
    EXPECT_EQ(std::any_cast<fw::Vec2f>(fw::Vec2fTextConverter().ConvertFromValue(nullptr, &comma, text)), fw::Vec2f(1, 2));
    // The fourth component has no piece to read, which is an index error and not a number-format
    // error.
    EXPECT_THROW(fw::Vec4fTextConverter().ConvertFromValue(nullptr, &comma, text), fw::IndexOutOfRangeError);
    // Two separators in a row leave an empty piece, which is no number.
    EXPECT_THROW(fw::Vec2fTextConverter().ConvertFromValue(nullptr, &comma, std::any(std::string("1,,2"))),
                 fw::GeneralError);
    // A culture that has no list separator fails just as a missing culture does.
    const fw::NumberCulture noSeparator("none", std::nullopt, ".");
    EXPECT_THROW(fw::Vec2fTextConverter().ConvertFromValue(nullptr, &noSeparator, text), fw::ArgumentNullError);
    EXPECT_THROW(fw::Vec2fTextConverter().ConvertFromValue(nullptr, nullptr, text), fw::ArgumentNullError);
}

TEST(VectorTextConverter, ConvertsToTheOtherVectorsAndPackedFormats) {
    // Components the source lacks become 0, w included.
    EXPECT_EQ(std::any_cast<fw::Vec4f>(fw::Vec2fTextConverter().ConvertToType(nullptr, nullptr, fw::Vec2f(1, 2), typeid(fw::Vec4f))),
              fw::Vec4f(1, 2, 0, 0));
    EXPECT_EQ(std::any_cast<float>(fw::Vec3fTextConverter().ConvertToType(nullptr, nullptr, fw::Vec3f(7, 8, 9), typeid(float))),
              7.0f);
    const std::any packed =
        fw::Vec2fTextConverter().ConvertToType(nullptr, nullptr, fw::Vec2f(1, 0), typeid(fw::PackedUnorm16x2));
    // X fills the low 16 bits and y the high ones, so 1 gives 0xFFFF below and 0 gives 0x0000
    // above.
    EXPECT_EQ(std::any_cast<fw::PackedUnorm16x2>(packed).GetPackedValue(), 0x0000FFFFu);
    EXPECT_TRUE(fw::Vec2fTextConverter().CanConvertToType(nullptr, typeid(fw::PackedUnorm16x2)));
    EXPECT_TRUE(fw::Vec2fTextConverter().CanConvertToType(nullptr, typeid(std::string)));
    EXPECT_FALSE(fw::Vec2fTextConverter().CanConvertToType(nullptr, typeid(int)));
    EXPECT_THROW(fw::Vec2fTextConverter().ConvertToType(nullptr, nullptr, fw::Vec2f(), typeid(int)), fw::NotSupportedError);
}

TEST(VectorTextConverter, ChecksTheValueBeforeTheTarget) {
    // Vec4f is a target this converter supports, so the error can come from the value alone.
    EXPECT_THROW(fw::Vec2fTextConverter().ConvertToType(nullptr, nullptr, fw::Vec3f(), typeid(fw::Vec4f)), fw::InvalidCastError);
    EXPECT_THROW(fw::Vec2fTextConverter().ConvertToType(nullptr, nullptr, std::any(), typeid(fw::Vec4f)), fw::ArgumentNullError);
    EXPECT_THROW(fw::Vec2fTextConverter().ConvertFromValue(nullptr, nullptr, std::any()), fw::ArgumentNullError);
    // An int is refused for its type before the null culture is noticed; text with a null culture
    // raises ArgumentNullError instead.
    EXPECT_THROW(fw::Vec2fTextConverter().ConvertFromValue(nullptr, nullptr, std::any(3)), fw::NotSupportedError);
}

}  // namespace
