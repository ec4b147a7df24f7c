/*
 * Converts vectors of two, three or four floats to other types and back from text, one template
 * serving all three sizes. Going out, ConvertToType unwraps the value, then either widens it to
 * four floats for VectorTargetConversion or joins its formatted components. Coming in,
 * ConvertFromValue splits the text and parses one piece per component. The converter holds no
 * state: the culture given to each call supplies the number format and the separator.
 */
#pragma once

#include <any>
#include <cstddef>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/base/Errors.h"
#include "framework/base/InvalidCastError.h"
#include "framework/content/NumberCulture.h"
#include "framework/content/VectorTargetConversion.h"
#include "framework/math/Vec2f.h"
#include "framework/math/Vec3f.h"
#include "framework/math/Vec4f.h"

namespace fw {

// Converts a float vector to its text form, to the other vectors and the packed formats, and back
// from text, in a given culture. What the converter does not serve is left to the base behaviour:
// not convertible (NotSupportedError).
template <typename V>
class VectorTextConverter {
public:
    // Derived from the size, so V may hold nothing but its float components: 12 bytes of 4-byte
    // floats give 3. Component and Widen pick their branch by this number.
    static constexpr std::size_t ComponentCount = sizeof(V) / sizeof(float);
    // Put after the culture's list separator between components.
    static constexpr const char* SeparatorSuffix = " ";

    bool CanConvertToType(const ConversionContext* context, std::type_index target) const {
        return VectorTargetConversion::AcceptsTarget(context, target) || target == typeid(std::string);
    }

    std::any ConvertToType(const ConversionContext* context, const NumberCulture* culture, const std::any& value,
                           std::type_index target) const {
        // Comes before the target is examined, so a missing or mistyped value raises its own error
        // even for an unserved target.
        const V vector = Unwrap(value);
        if (VectorTargetConversion::AcceptsTarget(context, target)) {
            return VectorTargetConversion::ConvertVec4fToTarget(context, Widen(vector), target);
        }
        if (target == typeid(std::string)) {
            // Also rejects a null culture, which the loop below relies on. The shared targets have
            // returned by now, so they work without a culture.
            const std::string& separator = ListSeparatorOf(culture);
            std::string text;
            for (std::size_t i = 0; i < ComponentCount; ++i) {
                if (i != 0) {
                    text += separator + SeparatorSuffix;
                }
                text += culture->FormatFloat(Component(vector, i));
            }
            return text;
        }
        throw NotSupportedError("a vector does not convert to the requested type");
    }

    bool CanConvertFromType(const ConversionContext*, std::type_index source) const {
        return source == typeid(std::string);
    }

    // Splits the text at every character of the culture's list separator and parses the first
    // ComponentCount pieces (further pieces are ignored). Too few pieces raise IndexOutOfRangeError;
    // a piece that is not a number raises the parser's GeneralError.
    std::any ConvertFromValue(const ConversionContext*, const NumberCulture* culture, const std::any& value) const {
        if (!value.has_value()) {
            throw ArgumentNullError("value");
        }
        const std::string* text = std::any_cast<std::string>(&value);
        if (text == nullptr) {
            throw NotSupportedError("a vector converts only from text");
        }
        const std::string& separators = ListSeparatorOf(culture);
        // Starting with one empty piece makes n separator characters yield n + 1 pieces; empty
        // text yields one empty piece.
        std::vector<std::string> pieces(1);
        for (const char c : *text) {
            // With "," as separator, "1, 2" gives "1" and " 2": the blank stays in the piece and
            // reaches ParseFloat.
            if (separators.find(c) != std::string::npos) {
                pieces.emplace_back();
            } else {
                pieces.back().push_back(c);
            }
        }
        if (pieces.size() < ComponentCount) {
            throw IndexOutOfRangeError("a vector of " + std::to_string(ComponentCount) + " components from " +
                                       std::to_string(pieces.size()) + " pieces of text");
        }
        V vector{};
        for (std::size_t i = 0; i < ComponentCount; ++i) {
            Component(vector, i) = culture->ParseFloat(pieces[i]);
        }
        return vector;
    }

private:
    // Returns a reference, so it both reads a const vector and fills a new one. The untaken
    // branches are discarded at compile time, so Z and W are named only where V has them. An index
    // past the end would give the last component, so callers keep i below ComponentCount.
    template <typename Vector>
    static auto& Component(Vector& v, std::size_t i) {
        if constexpr (ComponentCount == 2) {
            return i == 0 ? v.X : v.Y;
        } else if constexpr (ComponentCount == 3) {
            return i == 0 ? v.X : i == 1 ? v.Y : v.Z;
        } else {
            return i == 0 ? v.X : i == 1 ? v.Y : i == 2 ? v.Z : v.W;
        }
    }

    static V Unwrap(const std::any& value) {
        if (!value.has_value()) {
            throw ArgumentNullError("value");
        }
        // The type must be exactly V; another vector type is refused, not converted.
        const V* vector = std::any_cast<V>(&value);
        if (vector == nullptr) {
            throw InvalidCastError("the value is not a vector of this converter's type");
        }
        return *vector;
    }

    // Components that V lacks become 0, so a Vec2f (1, 2) reaches a four-component format as (1,
    // 2, 0, 0).
    static Vec4f Widen(const V& v) {
        if constexpr (ComponentCount == 2) {
            return Vec4f(v.X, v.Y, 0.0f, 0.0f);
        } else if constexpr (ComponentCount == 3) {
            return Vec4f(v.X, v.Y, v.Z, 0.0f);
        } else {
            return v;
        }
    }

    static const std::string& ListSeparatorOf(const NumberCulture* culture) {
        if (culture == nullptr || !culture->ListSeparator().has_value()) {
            throw ArgumentNullError("culture: a list separator is needed");
        }
        return *culture->ListSeparator();
    }
};

using Vec2fTextConverter = VectorTextConverter<Vec2f>;
using Vec3fTextConverter = VectorTextConverter<Vec3f>;
using Vec4fTextConverter = VectorTextConverter<Vec4f>;

}  // namespace fw
