// How a tween blends two values of a type and measures the distance between them. Works for any type
// with `a + (b - a) * t` (floats, integers, Vector2, Vector3); Color is specialised here. Specialise
// TweenTraits for another type to make it tweenable.
#pragma once
#include <cmath>
#include <limits>
#include <type_traits>

#include "platform/core/Math.h"

namespace sb {

template <class T>
struct TweenTraits {
    // Unclamped blend: t outside 0..1 (overshooting eases) extrapolates.
    static T Lerp(const T& a, const T& b, float t) {
        if constexpr (std::is_integral_v<T>) {
            // Rounded, and held inside T's range when an ease overshoots (no overflow).
            const double v = std::round(double(a) + (double(b) - double(a)) * double(t));
            if (std::isnan(v)) return a;
            if (v <= double(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
            if (v >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
            return static_cast<T>(v);
        } else {
            return a + (b - a) * t;
        }
    }
    // Used by speed-based tweens (duration = distance / speed); 0 when the type has no measure.
    static float Distance(const T& a, const T& b) {
        if constexpr (std::is_arithmetic_v<T>) {
            return static_cast<float>(std::fabs(double(b) - double(a)));
        } else if constexpr (requires(const T& v) { v.Length(); }) {
            return static_cast<float>((b - a).Length());
        } else {
            return 0.0f;
        }
    }
};

template <>
struct TweenTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
    static float Distance(const Color& a, const Color& b) {
        const float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
        return std::sqrt(dr * dr + dg * dg + db * db + da * da);
    }
};

}  // namespace sb
