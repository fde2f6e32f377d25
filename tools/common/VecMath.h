// The small vector and ramp helpers both picture renderers use: a 3-vector
// with its sums, scaling, dot product and length, and clamped smooth steps.
#pragma once

#include <algorithm>
#include <cmath>

namespace vt {

struct TVec3 {
  double X = 0, Y = 0, Z = 0;
};
inline TVec3 operator+(TVec3 a, TVec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline TVec3 operator-(TVec3 a, TVec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline TVec3 operator*(TVec3 a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
inline double Dot(TVec3 a, TVec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline double Length(TVec3 a) { return std::sqrt(Dot(a, a)); }
inline TVec3 Normalize(TVec3 a) { return a * (1.0 / Length(a)); }

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
// 0 below e0, 1 above e1, the cubic 3t^2 - 2t^3 between.
inline double SmoothStep(double e0, double e1, double v) {
  const double t = Clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

}  // namespace vt
