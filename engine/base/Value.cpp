/*
 * Stores one loosely typed value and converts it on request. The type tag says which field counts,
 * while the others stay at their defaults. Copying clones containers in depth, and moving empties
 * the source back to null. The readers switch on the tag and fall back to zero, false or something
 * empty instead of failing. Numeric text goes through one shared parser, and wide numbers are
 * clamped on their way to int.
 */
#include "engine/base/Value.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/base/DecimalText.h"

namespace cw {

namespace {

// A function-local static lives until the program exits, so asValueVector() can return a reference
// to it without dangling.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

// Whole-text number parse: optional whitespace, then a decimal number, then optional
// whitespace. Returns false for anything else.
bool parseNumber(const std::string& text, double& out) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t' || *begin == '\n' || *begin == '\r') {
        ++begin;
    }
    if (*begin == '\0') {
        return false;
    }
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin) {
        return false;
    }
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') {
        ++end;
    }
    // The whole text must be used up: "12 " passes, but "12px" stops at 'p' and fails. strtod also
    // accepts "nan", which is refused here so that text never reads as NaN.
    if (*end != '\0' || std::isnan(v)) {
        return false;
    }
    out = v;
    return true;
}

// Casting a double outside the int range is undefined behaviour, so the limits are tested before
// the cast. The cast drops the fraction: -3.7 gives -3, 1e10 gives INT_MAX and NaN gives 0.
int clampToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (v <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

}  // namespace

// A null pointer makes an empty string value, not a null one: isString() is true and isNull() is
// false.
Value::Value(const char* v) : type_(Type::String), string_(v != nullptr ? v : "") {}
Value::Value(std::string v) : type_(Type::String), string_(std::move(v)) {}
Value::Value(ValueVector v)
    : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& other) { copyFrom(other); }
Value::Value(Value&& other) noexcept { moveFrom(std::move(other)); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copy first: other may live inside this value's own container.
        Value copy(other);
        reset();
        moveFrom(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // The source may be an element of this value's own vector or map, which reset() destroys.
        // Taking its contents out first keeps them alive.
        Value taken(std::move(other));
        reset();
        moveFrom(std::move(taken));
    }
    return *this;
}

Value::~Value() = default;

// Clears every field, not just the tag, because copyFrom() and moveFrom() carry over all of them.
void Value::reset() {
    type_ = Type::Null;
    bool_ = false;
    int_ = 0;
    double_ = 0.0;
    string_.clear();
    vector_.reset();
    map_.reset();
}

void Value::copyFrom(const Value& other) {
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    double_ = other.double_;
    string_ = other.string_;
    // Copying the container runs the copy constructor of each element, which comes back here for
    // nested containers. The two values share nothing afterwards.
    vector_ = other.vector_ ? std::make_unique<ValueVector>(*other.vector_) : nullptr;
    map_ = other.map_ ? std::make_unique<ValueMap>(*other.map_) : nullptr;
}

void Value::moveFrom(Value&& other) noexcept {
    type_ = other.type_;
    bool_ = other.bool_;
    int_ = other.int_;
    double_ = other.double_;
    string_ = std::move(other.string_);
    vector_ = std::move(other.vector_);
    map_ = std::move(other.map_);
    // Without this the source would keep its Vector or Map tag with no container behind it. It
    // ends up null instead.
    other.reset();
}

std::string Value::asString() const {
    switch (type_) {
        case Type::String:
            return string_;
        case Type::Int:
            return std::to_string(int_);
        case Type::Double: {
            if (std::isnan(double_)) {
                return "nan";
            }
            char buf[64];
            // Whole numbers print in full ("5000000000"), not in exponent form.
            if (std::trunc(double_) == double_ && std::fabs(double_) < 1e15) {
                // Below 1e15 the cast fits a long long and the whole number is exact in a double.
                // to_chars writes no terminator, so the string is cut at res.ptr. Infinity fails
                // the size test and goes to DecimalText.
                auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(double_));
                return std::string(buf, res.ptr);
            }
            return DecimalText::format(double_);
        }
        case Type::Bool:
            return bool_ ? "true" : "false";
        default:
            return "";
    }
}

int Value::asInt() const {
    switch (type_) {
        case Type::Int:
            return int_;
        case Type::Double:
            return clampToInt(double_);
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::String: {
            double v = 0;
            // Text is read as a double first, so "3.9" gives 3 and "9999999999" gives INT_MAX
            // rather than 0.
            return parseNumber(string_, v) ? clampToInt(v) : 0;
        }
        default:
            return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::Int:
            return int_;
        case Type::Double:
            return double_;
        case Type::Bool:
            return bool_ ? 1.0 : 0.0;
        case Type::String: {
            double v = 0;
            return parseNumber(string_, v) ? v : 0.0;
        }
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Int:
            return int_ != 0;
        case Type::Double:
            return double_ != 0.0;
        case Type::String: {
            if (string_ == "true" || string_ == "yes" || string_ == "YES" || string_ == "TRUE") {
                return true;
            }
            // Words are matched only in the four spellings above; "True" is not a number either,
            // so it reads as false, while "0.5" is true.
            double v = 0;
            return parseNumber(string_, v) && v != 0.0;
        }
        default:
            return false;
    }
}

const ValueVector& Value::asValueVector() const {
    return type_ == Type::Vector && vector_ ? *vector_ : emptyVector();
}

const ValueMap& Value::asValueMap() const {
    return type_ == Type::Map && map_ ? *map_ : emptyMap();
}

bool Value::operator==(const Value& other) const {
    // Numbers are compared before the tags, so Int 3 equals Double 3.0. A bool is not a number
    // here: true and Int 1 differ. NaN is unequal even to itself.
    if (isNumber() && other.isNumber()) {
        return asDouble() == other.asDouble();
    }
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return bool_ == other.bool_;
        case Type::String:
            return string_ == other.string_;
        case Type::Vector:
            return asValueVector() == other.asValueVector();
        case Type::Map:
            return asValueMap() == other.asValueMap();
        default:
            return false;
    }
}

}  // namespace cw
