/*
 * Plain value types for colours, compared channel by channel. Default construction gives white,
 * fully opaque where there is an alpha channel.
 */
#pragma once
// Colour records of the engine: 8-bit RGB (node colour), 8-bit RGBA and float RGBA (particles,
// draw nodes).

#include <cstdint>

namespace eng {

// Carries no alpha. Channels wrap rather than clamp: an int variable holding 256, passed in
// parentheses, arrives as 0.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// Alpha takes part in equality, so two colours that differ only in opacity are unequal.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Channels are stored as given, without clamping to 0..1. Equality is exact, so values reached by
// different arithmetic may differ, and a NaN channel makes a colour unequal even to itself.
struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }
};

}  // namespace eng
