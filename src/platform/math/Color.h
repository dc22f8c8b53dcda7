// RGBA colour with float channels in 0..1.
#pragma once

namespace iron {

// Holds a colour as four plain floats, opaque black by default, and combines colours channel by
// channel. Channels are stored unclamped, so products can leave 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  // From 0xRRGGBB.
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    // The masks drop bits above the low 24, so alpha comes from the parameter alone: 0xFF8000
    // gives 1, 128/255 (about 0.502), 0.
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
            alpha};
  }
  static Color Lerp(Color x, Color y, float t) {
    // Holding t in 0..1 prevents extrapolation: t = 1.5 gives y.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }

  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Alpha scales too: white() * 0.5f is half transparent, unlike gray().
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Exact float comparison: Hex(0x808080) differs from gray().
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace iron
