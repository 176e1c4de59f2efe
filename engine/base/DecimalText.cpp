/*
 * Converts through string streams set to the classic locale, so a global locale with a decimal
 * comma changes nothing. parse needs wellFormed ahead of read, because a stream alone skips
 * leading spaces and ignores trailing text.
 */
#include "engine/base/DecimalText.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace cw {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The syntax alone: sign, digits with at most one point (at least one digit), exponent.
bool wellFormed(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') {
        ++i;
    }
    // Counted on both sides of the point, so "5." and ".5" pass while "." and "-" fail.
    size_t digits = 0;
    while (i < t.size() && isDigit(t[i])) {
        ++i;
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        size_t exponent = 0;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
            ++exponent;
        }
        if (exponent == 0) {
            return false;
        }
    }
    return i == t.size();
}

bool read(std::string_view text, double& out) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double v = 0.0;
    in >> v;
    if (in.fail() || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

}  // namespace

std::string DecimalText::format(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    std::string text;
    // Tries rising precision until the text reads back equal: 0.1 stops at 1 digit, 1.0/3 at 16.
    // 17 significant digits are enough for every finite double, so the loop ends with an exact
    // text. At precision 1, 100 comes out as "1e+02".
    for (int precision = 1; precision <= 17; ++precision) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out.precision(precision);
        out << value;
        text = out.str();
        double back = 0.0;
        if (read(text, back) && back == value) {
            break;
        }
    }
    return text;
}

bool DecimalText::parse(std::string_view text, double& value) {
    return wellFormed(text) && read(text, value);
}

}  // namespace cw
