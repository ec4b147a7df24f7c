/*
 * Converts floats to and from text by swapping the decimal separator around a conversion that uses
 * a point. FormatFloat replaces the point last; ParseFloat trims, puts the point back and then
 * parses.
 */
#include "framework/content/NumberCulture.h"

#include <charconv>
#include <cmath>

#include "framework/base/Errors.h"
#include "framework/math/FloatText.h"

namespace fw {

namespace {

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    if (from.empty() || from == to) {
        return text;
    }
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

const NumberCulture& NumberCulture::Invariant() {
    static const NumberCulture invariant("", std::string(","), ".");
    return invariant;
}

std::string NumberCulture::FormatFloat(float value) const {
    return ReplaceAll(FloatText(value), ".", decimalSeparator_);
}

float NumberCulture::ParseFloat(const std::string& text) const {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && IsSpace(text[first])) {
        ++first;
    }
    while (last > first && IsSpace(text[last - 1])) {
        --last;
    }
    std::string core = text.substr(first, last - first);
    // With the separator ",", "1,5" becomes "1.5" below, but a text already holding a point must
    // be refused here or it would parse too.
    if (core.find('.') != std::string::npos && decimalSeparator_ != ".") {
        throw GeneralError("'" + text + "' is not a number in the culture " + name_);
    }
    core = ReplaceAll(core, decimalSeparator_, ".");
    if (core == "NaN") {
        return std::nanf("");
    }
    if (core == "Infinity" || core == "-Infinity") {
        return core[0] == '-' ? -INFINITY : INFINITY;
    }
    const char* begin = core.data();
    if (!core.empty() && core[0] == '+') {
        // std::from_chars accepts a leading minus but no plus.
        ++begin;
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(begin, core.data() + core.size(), value);
    // The end must be reached as well: "1.5x" parses without an error but stops at the x. Values
    // out of a float's range arrive as an error.
    if (core.empty() || error != std::errc() || end != core.data() + core.size()) {
        throw GeneralError("'" + text + "' is not a number");
    }
    return value;
}

}  // namespace fw
