// The moving things of the impact: the incoming body with its glowing
// trail, and the debris thrown out of the crater, falling back under the
// planet's pull or escaping while it cools. Positions are in frame pixels
// (x right, y down, z towards the viewer) around the planet's centre.
#pragma once

#include <cstdint>
#include <vector>

#include "impactgen/ImpactLayer.h"
#include "impactgen/ImpactMath.h"

namespace vt::impact {

struct TGeometry {
  TVec3 Centre;        // the planet's centre (z = 0)
  double Radius = 23;  // the planet's radius in frame pixels
  TVec3 Normal;        // unit vector from the centre to the impact point
  TVec3 Approach;      // unit vector from the impact point back along the body's path
  double ImpactTime = 9.0;  // seconds from the first cell
  TVec3 ImpactPoint() const { return Centre + Normal * Radius; }
};

class TBody {
 public:
  explicit TBody(const TGeometry& geometry) : Geometry_(geometry) {}
  // Position `before` seconds ahead of the impact (0 at the impact point).
  TVec3 Position(double before) const;
  // Where that position shows on the frame (a weak perspective about the
  // impact point, so the body grows a little as it nears the viewer).
  void Screen(TVec3 p, double& x, double& y, double& size) const;
  // The smallest distance of the path from the planet's centre over the
  // approach (a check that it never passes through the planet).
  double ClosestApproach() const;
  // Head, halo and trail at time t (nothing after the impact).
  void Draw(TLayer& layer, double t) const;

 private:
  TGeometry Geometry_;
};

class TDebris {
 public:
  TDebris(const TGeometry& geometry, std::uint32_t seed);
  // Spawns the ejecta of the first 0.6 s and moves everything by dt.
  void Step(double t, double dt);
  // Glowing points with short motion streaks; hidden behind the planet.
  void Draw(TLayer& layer) const;
  std::size_t Alive() const;

 private:
  struct TParticle {
    TVec3 Position, Velocity;
    double Heat = 0, Life = 1, Age = 0;
    double SpawnAt = 0;
    bool Alive = false, Spawned = false;
  };
  bool Hidden(const TVec3& p) const;

  TGeometry Geometry_;
  std::vector<TParticle> Particles_;
};

}  // namespace vt::impact
