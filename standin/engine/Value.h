#pragma once
// One value of a dictionary file or of the key/value store: nothing, a boolean, an integer, a
// real, a text, an array of values or a dictionary of values (keys sorted, so a dictionary
// written twice gives the same bytes). Conversions between the scalar kinds are lenient: a
// missing or unconvertible value reads as false, 0, 0.0 or "".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { None, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v);
    Value(int v);
    Value(int64_t v);
    Value(double v);
    Value(const char* v);
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type type() const { return type_; }
    bool is_null() const { return type_ == Type::None; }

    // A boolean; a number is true when not zero; a text is true unless it is "", "0" or
    // "false" (any case); containers and nothing are false.
    bool as_bool() const;
    // Integers as they are; reals truncated toward zero (saturating); a text by its leading
    // decimal number (0 without one); true is 1.
    int64_t as_int64() const;
    // as_int64 clamped to the range of int.
    int as_int() const;
    double as_double() const;
    // Integers in decimal, reals in their shortest exact form, booleans "true"/"false".
    std::string as_string() const;

    // The array / dictionary held; an empty one when the value is of another kind.
    const ValueVector& as_vector() const;
    const ValueMap& as_map() const;
    // Writable access; turns the value into an empty array / dictionary first when it is not one.
    ValueVector& vector();
    ValueMap& map();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    void reset();

    Type type_ = Type::None;
    bool bool_ = false;
    int64_t int_ = 0;
    double real_ = 0;
    std::string text_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace eng
