/*
 * Checks what a Value gives when it is read as text, int, double, float or bool, and how it
 * behaves when copied, moved and compared. The first test sends one table of cases through the
 * same five reads. The second builds a map holding a map and a list, then copies it, replaces it
 * by its own child and moves it, using the original as the reference.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/base/Value.h"

namespace {

using cw::Value;
using cw::ValueMap;
using cw::ValueVector;

struct ConversionCase {
    const char* name;
    Value value;
    const char* text;
    int integer;
    double real;
    bool flag;
};

TEST(ValueTest, ConvertsBetweenForms) {
    // The bool is not taken from the int: 0.5 reads as 0 but true, and the text "true" has no
    // number yet is true. Text must be a number as a whole, padding aside, so "12abc" gives 0 and
    // not 12.
    const ConversionCase cases[] = {
        {"null", Value(), "", 0, 0.0, false},
        {"true", Value(true), "true", 1, 1.0, true},
        {"false", Value(false), "false", 0, 0.0, false},
        {"negative int", Value(-42), "-42", -42, -42.0, true},
        {"zero int", Value(0), "0", 0, 0.0, false},
        {"half", Value(0.5), "0.5", 0, 0.5, true},
        {"whole double", Value(3.0), "3", 3, 3.0, true},
        {"negative double truncates", Value(-2.75), "-2.75", -2, -2.75, true},
        {"huge double clamps", Value(1e20), "1e+20", INT_MAX, 1e20, true},
        {"numeric text", Value("17"), "17", 17, 17.0, true},
        {"padded numeric text", Value(" 2.5 "), " 2.5 ", 2, 2.5, true},
        {"text true", Value("true"), "true", 0, 0.0, true},
        {"text zero", Value("0"), "0", 0, 0.0, false},
        {"text false", Value("false"), "false", 0, 0.0, false},
        {"trailing garbage", Value("12abc"), "12abc", 0, 0.0, false},
        {"empty text", Value(""), "", 0, 0.0, false},
        {"list", Value(ValueVector{Value(1)}), "", 0, 0.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asString(), c.text);
        EXPECT_EQ(c.value.asInt(), c.integer);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.real);
        EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.real));
        EXPECT_EQ(c.value.asBool(), c.flag);
    }
}

TEST(ValueTest, ContainersAreDeepCopiesAndEmptyWhenAskedOfOtherTypes) {
    ValueMap inner{{"k", Value("v")}};
    Value original(
        ValueMap{{"inner", Value(inner)}, {"list", Value(ValueVector{Value(1), Value(2.5)})}});
    Value copy = original;
    EXPECT_EQ(copy, original);
    EXPECT_TRUE(copy.isMap());
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().at(1).asDouble(), 2.5);

    // Replacing a value by one of its own children must not read freed memory.
    Value self = original;
    self = self.asValueMap().at("inner");
    EXPECT_EQ(self.asValueMap().at("k").asString(), "v");
    // The original still holds its child after self was overwritten, so the two shared no storage
    // that the assignment could change.
    EXPECT_EQ(original.asValueMap().at("inner").asValueMap().at("k").asString(), "v");

    Value moved = std::move(copy);
    EXPECT_EQ(moved, original);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from is null

    EXPECT_TRUE(Value(5).asValueMap().empty());
    EXPECT_TRUE(Value("x").asValueVector().empty());
    // Int and double compare by number, but text never equals a number, even where asInt() would
    // agree.
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_FALSE(Value("2") == Value(2));
}

}  // namespace
