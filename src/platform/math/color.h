#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/math/scalar.h"

namespace stage {

/// Red, green, blue and straight alpha, 0 to 1. Starts as opaque white.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    /// RGB, RGBA, RRGGBB or RRGGBBAA, with or without a leading '#'.
    static std::optional<Color> FromHex(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    bool operator==(const Color&) const = default;
};

inline constexpr Color COLOR_WHITE{1, 1, 1, 1};
inline constexpr Color COLOR_BLACK{0, 0, 0, 1};
inline constexpr Color COLOR_CLEAR{0, 0, 0, 0};

/// A colour as vertices and pictures hold it.
struct Rgba8 {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    static constexpr Rgba8 From(const Color& color) {
        const auto byte = [](float channel) { return static_cast<uint8_t>(Clamp01(channel) * 255 + 0.5f); };
        return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    }
    constexpr Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

    bool operator==(const Rgba8&) const = default;
};

}  // namespace stage
