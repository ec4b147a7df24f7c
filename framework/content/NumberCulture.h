#pragma once

#include <optional>
#include <string>

namespace fw {

// A stand-in for the platform's culture as far as text conversion of numbers needs it: a list
// separator and the decimal separator of floats. The invariant culture (list separator ",",
// decimal point ".") is the default; tests and callers make others.
class NumberCulture {
public:
    static const NumberCulture& Invariant();

    NumberCulture(std::string name, std::optional<std::string> listSeparator, std::string decimalSeparator)
        : name_(std::move(name)), listSeparator_(std::move(listSeparator)), decimalSeparator_(std::move(decimalSeparator)) {}

    const std::string& Name() const noexcept { return name_; }
    // May be absent, which conversions that need it report as a missing argument.
    const std::optional<std::string>& ListSeparator() const noexcept { return listSeparator_; }
    const std::string& DecimalSeparator() const noexcept { return decimalSeparator_; }

    // The shortest text that reads back as the same float, with this culture's decimal separator.
    std::string FormatFloat(float value) const;
    // Parses a float written with this culture's decimal separator; white space around it is
    // allowed. Anything else raises GeneralError (a format error).
    float ParseFloat(const std::string& text) const;

private:
    std::string name_;
    std::optional<std::string> listSeparator_;
    std::string decimalSeparator_;
};

}  // namespace fw
