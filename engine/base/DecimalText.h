#pragma once

#include <string>
#include <string_view>

namespace cw {

// Decimal numbers as text, independent of the C locale and of the standard library's
// floating-point charconv: format gives the shortest text that reads back to the same
// double, parse reads exactly [-]digits[.digits][e[+-]digits] (or [-].digits...).
class DecimalText {
public:
    static std::string format(double value);
    // False (and value untouched) unless the whole text is one finite decimal number.
    static bool parse(std::string_view text, double& value);
};

}  // namespace cw
