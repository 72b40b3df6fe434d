/*
 * Holds one value as a type tag plus a field per kind, and converts between the kinds when read.
 * The tag decides which field counts: Vector and Map mean that the matching pointer is set, and
 * the accessors and the comparison dereference it on that promise alone. Whatever changes the tag
 * must therefore change the pointer with it, as reset(), the moves and the writable accessors do.
 * Copies are deep, so two values never share an array or dictionary.
 */
#include "engine/Value.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace eng {
namespace {

// One shared object that lives until the program ends, so as_vector() can return a reference even
// when there is no array to refer to.
const ValueVector& empty_vector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& empty_map() {
    static const ValueMap empty;
    return empty;
}

// The leading decimal number of a text ("12abc" is 12, " -3" is -3, "abc" is 0), saturating.
int64_t leading_integer(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    // Only one sign is taken: "-5" gives -5, while "--5" stops at the second sign and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, because signed overflow is undefined. With value
        // 922337203685477580 a next digit of 7 still passes and gives exactly INT64_MAX; a digit
        // of 8 lowers the limit to 922337203685477579 and saturates. For a negative text that same
        // 8 returns INT64_MIN, which is the right value.
        if (value > (INT64_MAX - digit) / 10) return negative ? INT64_MIN : INT64_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Casting NaN or an out-of-range real to an integer is undefined, so those cases are answered
// first. As a double the upper literal rounds to 2^63, the first value too large, hence >= and not
// >.
int64_t truncate_real(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(v);
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string real_text(double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    // to_chars writes no terminating zero, so the text is cut at the end pointer it returns.
    return std::string(buffer, result.ptr);
}

}  // namespace

Value::Value(bool v) : type_(Type::Bool), bool_(v) {}
Value::Value(int v) : type_(Type::Integer), int_(v) {}
Value::Value(int64_t v) : type_(Type::Integer), int_(v) {}
Value::Value(double v) : type_(Type::Real), real_(v) {}
// A null pointer becomes an empty text, not a value of type None.
Value::Value(const char* v) : type_(Type::String), text_(v ? v : "") {}
Value::Value(std::string v) : type_(Type::String), text_(std::move(v)) {}
Value::Value(ValueVector v) : type_(Type::Vector), vector_(new ValueVector(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(new ValueMap(std::move(v))) {}

Value::Value(const Value& other)
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      real_(other.real_),
      text_(other.text_) {
    if (other.vector_) vector_.reset(new ValueVector(*other.vector_));
    if (other.map_) map_.reset(new ValueMap(*other.map_));
}

Value::Value(Value&& other) noexcept
    : type_(other.type_),
      bool_(other.bool_),
      int_(other.int_),
      real_(other.real_),
      text_(std::move(other.text_)),
      vector_(std::move(other.vector_)),
      map_(std::move(other.map_)) {
    // The source has given up its containers, so its tag must not go on saying Vector or Map:
    // as_vector() would dereference null.
    other.type_ = Type::None;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The full copy comes first, so a failed allocation leaves this value as it was, and other
        // may even be an element of this value's own array, which the move then frees.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        type_ = other.type_;
        bool_ = other.bool_;
        int_ = other.int_;
        real_ = other.real_;
        text_ = std::move(other.text_);
        vector_ = std::move(other.vector_);
        map_ = std::move(other.map_);
        other.type_ = Type::None;
    }
    return *this;
}

Value::~Value() = default;

void Value::reset() {
    type_ = Type::None;
    bool_ = false;
    int_ = 0;
    real_ = 0;
    text_.clear();
    vector_.reset();
    map_.reset();
}

bool Value::as_bool() const {
    switch (type_) {
        case Type::Bool:
            return bool_;
        case Type::Integer:
            return int_ != 0;
        case Type::Real:
            return real_ != 0;
        case Type::String: {
            // Only these exact texts are false: "FALSE" is false, but "0.0", " 0" and "no" are
            // true.
            const std::string text = lower(text_);
            return !(text.empty() || text == "0" || text == "false");
        }
        default:
            return false;
    }
}

int64_t Value::as_int64() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? 1 : 0;
        case Type::Integer:
            return int_;
        case Type::Real:
            return truncate_real(real_);
        case Type::String:
            return leading_integer(text_);
        default:
            return 0;
    }
}

int Value::as_int() const {
    // For example 3000000000 reads as 2147483647 instead of wrapping to a negative number.
    const int64_t v = as_int64();
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

double Value::as_double() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? 1.0 : 0.0;
        case Type::Integer:
            return static_cast<double>(int_);
        case Type::Real:
            return real_;
        case Type::String: {
            const char* begin = text_.c_str();
            char* end = nullptr;
            const double v = std::strtod(begin, &end);
            // strtod leaves end at begin when it finds no number. It also reads exponents, so
            // "1e3" is 1000 here but 1 through as_int64().
            return end == begin ? 0.0 : v;
        }
        default:
            return 0.0;
    }
}

std::string Value::as_string() const {
    switch (type_) {
        case Type::Bool:
            return bool_ ? "true" : "false";
        case Type::Integer:
            return std::to_string(int_);
        case Type::Real:
            return real_text(real_);
        case Type::String:
            return text_;
        default:
            return "";
    }
}

const ValueVector& Value::as_vector() const {
    return type_ == Type::Vector ? *vector_ : empty_vector();
}

const ValueMap& Value::as_map() const { return type_ == Type::Map ? *map_ : empty_map(); }

ValueVector& Value::vector() {
    if (type_ != Type::Vector) {
        // The old content is dropped, not converted: a text turned into an array starts empty.
        reset();
        type_ = Type::Vector;
        vector_.reset(new ValueVector());
    }
    return *vector_;
}

ValueMap& Value::map() {
    if (type_ != Type::Map) {
        reset();
        type_ = Type::Map;
        map_.reset(new ValueMap());
    }
    return *map_;
}

bool Value::operator==(const Value& other) const {
    // Kinds are not converted for a comparison, so the integer 1 and the real 1.0 differ.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::None:
            return true;
        case Type::Bool:
            return bool_ == other.bool_;
        case Type::Integer:
            return int_ == other.int_;
        case Type::Real:
            return real_ == other.real_;
        case Type::String:
            return text_ == other.text_;
        case Type::Vector:
            // Compares the elements with this same operator, so nested containers are compared to
            // their full depth.
            return *vector_ == *other.vector_;
        case Type::Map:
            return *map_ == *other.map_;
    }
    return false;
}

}  // namespace eng
