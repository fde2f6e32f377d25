// The three member pictures: a loudspeaker for the music card, a chrome
// sphere over a checkerboard and a striped sun over a grid landscape for
// the two code-and-graphics cards. Bright, high-contrast shapes: two of
// the cards show their picture at half brightness.
#include <algorithm>
#include <cmath>

#include "picturegen/Pictures.h"
#include "picturegen/Procedural.h"

namespace vt {

namespace {

const TVec3 kLight = Normalize(TVec3{-0.55, -0.65, 0.55});  // from the upper left, towards the viewer

// Distance from a rounded rectangle's border (negative inside).
double RoundedBox(double x, double y, double x0, double y0, double x1, double y1, double r) {
  const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const double qx = std::fabs(x - cx) - ((x1 - x0) / 2 - r);
  const double qy = std::fabs(y - cy) - ((y1 - y0) / 2 - r);
  return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - r;
}

// A dome of radius r seen from the front: Lambert plus a specular spot.
TColorF Dome(double dx, double dy, double r, TColorF base, double shine) {
  const double nx = dx / r, ny = dy / r;
  const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
  const TVec3 n{nx, ny, nz};
  const TVec3 toLight = Normalize(TVec3{-kLight.X, -kLight.Y, kLight.Z});
  const double lambert = std::max(0.0, Dot(n, toLight));
  const TVec3 h = Normalize(toLight + TVec3{0, 0, 1});
  const double specular = std::pow(std::max(0.0, Dot(n, h)), 30) * shine;
  TColorF c = Scale(base, 0.25 + 0.85 * lambert);
  return {c.R + specular, c.G + specular, c.B + specular, 1};
}

}  // namespace

TPicture MakeSpeakerPicture(int width, int height) {
  const double w = width, h = height;
  return ShadePicture(width, height, 4, [w, h](double x, double y) -> TColorF {
    const double box = RoundedBox(x, y, 2, 1, w - 2, h - 1, 4);
    if (box > 0) return {0, 0, 0, 0};
    const double cx = w / 2;
    // Tweeter: a silver dome in a dark ring.
    const double tr = std::hypot(x - cx, y - 10.5);
    if (tr < 6.0) {
      if (tr < 4.2) return Dome(x - cx, y - 10.5, 4.2, Rgb(200, 205, 220), 0.9);
      return Scale(Rgb(30, 30, 40), 1.0 + 0.8 * std::max(0.0, -(y - 10.5) / tr));
    }
    // Woofer: metal frame, rubber surround, yellow cone, dust cap.
    const double wy = 31.5, r = std::hypot(x - cx, y - wy);
    const double dx = (x - cx) / std::max(r, 1e-9), dy = (y - wy) / std::max(r, 1e-9);
    const double facing = -(dx * kLight.X + dy * kLight.Y);  // >0 on the lit side
    if (r < 15.5) {
      if (r >= 14.0) return Scale(Rgb(190, 195, 210), 0.7 + 0.5 * facing);
      if (r >= 11.8) return Scale(Rgb(35, 35, 42), 1.0 + 1.6 * std::max(0.0, facing) * SmoothStep(14.0, 12.9, r));
      if (r < 4.5) return Dome(x - cx, y - wy, 4.5, Rgb(60, 55, 50), 0.8);
      // The cone faces inwards: its lit side is the one away from the light.
      const double ridge = 0.9 + 0.1 * std::cos(r * 2.6);
      return Scale(Rgb(235, 175, 40), (0.75 - 0.45 * facing) * ridge);
    }
    // Cabinet: dark blue lacquer, bevelled edge, reflex port at the bottom.
    if (RoundedBox(x, y, 14, h - 4.5, w - 14, h - 2.5, 1) < 0) return Rgb(5, 5, 10);
    double shade = 1.0 - 0.35 * (x + y) / (w + h);
    if (box > -1.5) shade += (x + y < (w + h) / 2) ? 0.9 : -0.4;
    return Scale(Rgb(60, 75, 130), shade);
  });
}

namespace {

const TVec3 kSun = Normalize(TVec3{-0.45, 0.30, 0.85});   // low in the sky ahead
const TVec3 kKey = Normalize(TVec3{-0.55, 0.75, -0.45});  // the ball's light, behind the viewer
const TVec3 kBall{0.75, 1.0, 0.2};
constexpr double kBallRadius = 1.0;

TColorF Sky(TVec3 d) {
  TColorF c = Ramp({{-0.1, Rgb(255, 150, 70)}, {0.05, Rgb(255, 140, 80)}, {0.35, Rgb(70, 60, 150)},
                    {1.0, Rgb(15, 20, 70)}},
                   d.Y);
  const double sun = std::pow(std::max(0.0, Dot(d, kSun)), 60.0);
  return {c.R + sun, c.G + sun * 0.9, c.B + sun * 0.6, 1};
}

// Distance along the ray to the ball, or -1.
double HitBall(TVec3 o, TVec3 d) {
  const TVec3 oc = o - kBall;
  const double b = Dot(oc, d), c = Dot(oc, oc) - kBallRadius * kBallRadius;
  const double disc = b * b - c;
  if (disc < 0) return -1;
  const double t = -b - std::sqrt(disc);
  return t > 1e-6 ? t : -1;
}

TColorF Floor(TVec3 o, TVec3 d) {
  const double t = -o.Y / d.Y;
  const TVec3 p = o + d * t;
  const bool odd = (static_cast<long>(std::floor(p.X * 1.2)) + static_cast<long>(std::floor(p.Z * 1.2))) & 1;
  TColorF c = odd ? Rgb(230, 230, 240) : Rgb(30, 50, 160);
  if (HitBall(p, kKey) > 0) c = Scale(c, 0.35);  // the ball's shadow
  return MixColor(c, Rgb(255, 150, 80), 1.0 - std::exp(-t * 0.07));
}

TColorF Trace(TVec3 o, TVec3 d) {
  const double tb = HitBall(o, d);
  if (tb > 0) {
    const TVec3 p = o + d * tb;
    const TVec3 n = (p - kBall) * (1.0 / kBallRadius);
    const TVec3 r = Reflect(d, n);
    const TColorF env = r.Y < 0 ? Floor(p, r) : Sky(r);
    const double specular = std::pow(std::max(0.0, Dot(r, kKey)), 40.0);
    // A glossy red ball: its own colour lit by the key light, a third reflection.
    const double lambert = std::max(0.0, Dot(n, kKey));
    const TColorF own = Scale(Rgb(230, 40, 30), 0.25 + 0.9 * lambert);
    const TColorF c = MixColor(own, env, 0.35);
    return {c.R + specular, c.G + specular, c.B + specular, 1};
  }
  return d.Y < 0 ? Floor(o, d) : Sky(d);
}

}  // namespace

TPicture MakeSpherePicture(int width, int height) {
  const double w = width, h = height;
  const TVec3 eye{0, 1.5, -3.2};
  const TVec3 forward = Normalize(TVec3{0.1, -0.12, 1});
  const TVec3 right = Normalize(TVec3{forward.Z, 0, -forward.X});
  const TVec3 up{forward.Y * right.Z - forward.Z * right.Y, forward.Z * right.X - forward.X * right.Z,
                 forward.X * right.Y - forward.Y * right.X};
  return ShadePicture(width, height, 3, [=](double x, double y) {
    const double u = (x - w / 2) / h * 1.3, v = (h / 2 - y) / h * 1.3;
    return Trace(eye, Normalize(forward + right * u + up * v));
  });
}

TPicture MakeHorizonPicture(int width, int height) {
  const double horizon = 31.0;
  const double sunX = 57.0, sunY = 20.0, sunR = 13.0;
  return ShadePicture(width, height, 3, [=](double x, double y) -> TColorF {
    if (y < horizon) {
      // Mountains in front of the sun, with a bright rim.
      const double ridge = horizon - 2.0 - 6.5 * (0.5 + 0.5 * Fbm3(TVec3{x * 0.07, 0.5, 0.3}, 81, 4)) *
                                                  SmoothStep(0.0, 18.0, std::fabs(x - sunX) - 4.0);
      if (y > ridge) return y < ridge + 0.8 ? Rgb(90, 235, 255) : Rgb(45, 10, 70);
      const double sr = std::hypot(x - sunX, y - sunY);
      if (sr < sunR) {
        const double s = y - (sunY - 3.0);
        const bool gap = s > 0 && std::fmod(s, 3.4) < 0.45 + s * 0.11;
        if (!gap)
          return Ramp({{0.0, Rgb(255, 245, 110)}, {0.5, Rgb(255, 150, 60)}, {1.0, Rgb(255, 40, 150)}},
                      (y - (sunY - sunR)) / (2 * sunR));
      }
      TColorF sky = Ramp({{0.0, Rgb(20, 5, 60)}, {0.6, Rgb(110, 20, 120)}, {1.0, Rgb(255, 80, 110)}}, y / horizon);
      const double halo = std::exp(-std::max(0.0, sr - sunR) * 0.25) * 0.35;
      return {sky.R + halo, sky.G + halo * 0.4, sky.B + halo * 0.3, 1};
    }
    // The grid floor: rows of constant depth and columns converging on the sun.
    const double dy = y - horizon + 0.35;
    const double depth = 24.0 / dy;
    const double gz = depth * 0.9, gx = (x - sunX) * depth / 20.0;
    // Lines about one pixel thick at every depth; far rows fade into the haze.
    const bool zLine = std::fabs(gz - std::round(gz)) < 0.45 * 0.9 * depth * depth / 24.0 && depth < 9.0;
    const bool xLine = std::fabs(gx - std::round(gx)) < 0.5 * depth / 20.0;
    const double fog = std::exp(-depth * 0.12);
    const TColorF ground = MixColor(Rgb(120, 20, 100), Rgb(15, 0, 35), 1.0 - std::exp(-dy * 0.8));
    if (zLine || xLine) return MixColor(Rgb(200, 60, 200), Rgb(255, 80, 230), fog);
    return ground;
  });
}

}  // namespace vt
