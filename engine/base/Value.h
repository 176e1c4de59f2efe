// A loosely typed value: null, bool, int, double, string, list or string-keyed map.
// Property lists and other outside data come in as Values. Every as...() reads the value
// in the asked-for form: a number reads as its text, numeric text reads as a number, and
// anything that cannot be converted reads as 0 / false / "" / an empty container.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cw {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    explicit Value(bool v) : type_(Type::Bool), bool_(v) {}
    explicit Value(int v) : type_(Type::Int), int_(v) {}
    explicit Value(double v) : type_(Type::Double), double_(v) {}
    explicit Value(float v) : type_(Type::Double), double_(v) {}
    explicit Value(const char* v);
    explicit Value(std::string v);
    explicit Value(ValueVector v);
    explicit Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    [[nodiscard]] Type getType() const { return type_; }
    [[nodiscard]] bool isNull() const { return type_ == Type::Null; }
    [[nodiscard]] bool isBool() const { return type_ == Type::Bool; }
    [[nodiscard]] bool isInt() const { return type_ == Type::Int; }
    [[nodiscard]] bool isDouble() const { return type_ == Type::Double; }
    [[nodiscard]] bool isNumber() const { return type_ == Type::Int || type_ == Type::Double; }
    [[nodiscard]] bool isString() const { return type_ == Type::String; }
    [[nodiscard]] bool isVector() const { return type_ == Type::Vector; }
    [[nodiscard]] bool isMap() const { return type_ == Type::Map; }

    // Text form: ints in decimal, doubles in the shortest form that reads back the same
    // ("0.5", "3", "1e+20"), bools as "true"/"false", null and containers as "".
    [[nodiscard]] std::string asString() const;
    // Numbers from text: leading whitespace and a full decimal number ("12", "-3.5");
    // other text is 0. Doubles convert to int by truncation, clamped to the int range.
    [[nodiscard]] int asInt() const;
    [[nodiscard]] float asFloat() const;
    [[nodiscard]] double asDouble() const;
    // Text "true"/"yes"/non-zero numbers are true; "", "0", "false", "no" are false.
    [[nodiscard]] bool asBool() const;
    // The container, or an empty one when the value holds something else.
    [[nodiscard]] const ValueVector& asValueVector() const;
    [[nodiscard]] const ValueMap& asValueMap() const;

    // Deep equality; an int and a double of the same number are equal.
    bool operator==(const Value& other) const;

private:
    void reset();
    void copyFrom(const Value& other);
    void moveFrom(Value&& other) noexcept;

    Type type_ = Type::Null;
    bool bool_ = false;
    int int_ = 0;
    double double_ = 0.0;
    std::string string_;
    // Held indirectly: Value is incomplete where the containers are declared.
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace cw
