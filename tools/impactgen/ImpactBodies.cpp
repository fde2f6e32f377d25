// The incoming body and the debris of the impact.
#include "impactgen/ImpactBodies.h"

#include <algorithm>
#include <cmath>

namespace vt::impact {

namespace {
constexpr double kPerspective = 260.0;  // viewer distance of the body's weak perspective
constexpr double kGravity = 9000.0;     // escape speed at the surface about 28 pixels a second
}  // namespace

TVec3 TBody::Position(double before) const {
  // Gathering speed as it falls in; the path bends slightly towards the planet.
  // Fast at the end (12 pixels a second), slow far out, so it stays in view
  // for the last six seconds.
  const double d = 12.0 * before / (1.0 + 0.25 * before);
  const TVec3 bend = Geometry_.Normal * (-0.04 * before * before);
  return Geometry_.ImpactPoint() + Geometry_.Approach * d + bend;
}

void TBody::Screen(TVec3 p, double& x, double& y, double& size) const {
  const TVec3 i = Geometry_.ImpactPoint();
  const double k = kPerspective / (kPerspective - (p.Z - i.Z));
  x = i.X + (p.X - i.X) * k;
  y = i.Y + (p.Y - i.Y) * k;
  size = k;
}

double TBody::ClosestApproach() const {
  double closest = 1e9;
  for (double before = 0.05; before < 12.0; before += 0.01)
    closest = std::min(closest, Length(Position(before) - Geometry_.Centre));
  return closest;
}

void TBody::Draw(TLayer& layer, double t) const {
  const double before = Geometry_.ImpactTime - t;
  if (before <= 0.0) return;
  // Entry heating: brighter and redder the closer it gets.
  const double burn = std::exp(-before / 0.7);
  for (int k = 60; k >= 1; --k) {
    const double lag = k * 0.03;
    double x, y, size;
    Screen(Position(before + lag), x, y, size);
    const double fade = std::exp(-lag / (0.5 + 0.5 * burn));
    const TRgb tail = HeatColor(0.3 + 0.55 * fade) * (0.16 * fade * (0.8 + 2.0 * burn));
    layer.Splat(x, y, 0.4 + 0.3 * lag * size, tail);
  }
  double x, y, size;
  Screen(Position(before), x, y, size);
  layer.Splat(x, y, 1.3 * size, TRgb{1.0, 0.5, 0.18} * (0.35 + 1.0 * burn));
  layer.Splat(x, y, 0.5 * size, TRgb{1.0, 0.95, 0.8} * (1.6 + 2.5 * burn));
}

TDebris::TDebris(const TGeometry& geometry, std::uint32_t seed) : Geometry_(geometry) {
  TSceneRandom random(seed);
  const TVec3 n = geometry.Normal;
  const TVec3 e1 = Normalize(Cross(n, std::abs(n.Y) < 0.9 ? TVec3{0, 1, 0} : TVec3{1, 0, 0}));
  const TVec3 e2 = Cross(n, e1);
  const int count = 420;
  Particles_.resize(count);
  for (int i = 0; i < count; ++i) {
    TParticle& p = Particles_[static_cast<std::size_t>(i)];
    const bool spark = i < 90;  // fast, short-lived sparks
    const double spread = random.Range(0.0, spark ? 1.1 : 0.95);
    const double around = random.Range(0.0, 2.0 * kPi);
    const TVec3 dir = Normalize(n * std::cos(spread) +
                                (e1 * std::cos(around) + e2 * std::sin(around)) * std::sin(spread));
    const double u = random.Next();
    const double speed = spark ? random.Range(30.0, 60.0) : 6.0 + 30.0 * u * u;
    p.Velocity = dir * speed;
    p.Position = geometry.ImpactPoint() + n * 0.3;
    p.Heat = spark ? random.Range(1.0, 1.4) : random.Range(0.65, 1.15);
    p.Life = spark ? random.Range(0.3, 0.8) : random.Range(1.2, 4.5);
    p.SpawnAt = geometry.ImpactTime + (spark ? random.Range(0.0, 0.08) : 0.6 * u * random.Next());
  }
}

void TDebris::Step(double t, double dt) {
  const TVec3 c = Geometry_.Centre;
  for (TParticle& p : Particles_) {
    if (!p.Spawned && t >= p.SpawnAt) p.Spawned = p.Alive = true;
    if (!p.Alive) continue;
    const TVec3 toward = c - p.Position;
    const double r = Length(toward);
    p.Velocity = p.Velocity + toward * (kGravity / (r * r * r) * dt);
    p.Position = p.Position + p.Velocity * dt;
    p.Age += dt;
    // Falls back into the surface, cools out or leaves far behind the frame.
    if (Length(p.Position - c) < Geometry_.Radius - 0.2 || p.Heat * std::exp(-p.Age / p.Life) < 0.03 ||
        r > 400.0)
      p.Alive = false;
  }
}

bool TDebris::Hidden(const TVec3& p) const {
  const double dx = p.X - Geometry_.Centre.X, dy = p.Y - Geometry_.Centre.Y;
  const double d2 = dx * dx + dy * dy, r2 = Geometry_.Radius * Geometry_.Radius;
  return d2 < r2 && p.Z < std::sqrt(r2 - d2);
}

void TDebris::Draw(TLayer& layer) const {
  for (const TParticle& p : Particles_) {
    if (!p.Alive || Hidden(p.Position)) continue;
    const double heat = p.Heat * std::exp(-p.Age / p.Life);
    const TRgb color = HeatColor(heat) * (0.55 + 0.9 * heat);
    for (int k = 0; k < 4; ++k) {
      const TVec3 q = p.Position - p.Velocity * (0.012 * k);
      layer.Splat(q.X, q.Y, 0.28, color * (0.45 / (1.0 + k)));
    }
  }
}

std::size_t TDebris::Alive() const {
  return static_cast<std::size_t>(std::count_if(Particles_.begin(), Particles_.end(),
                                                [](const TParticle& p) { return p.Alive; }));
}

}  // namespace vt::impact
