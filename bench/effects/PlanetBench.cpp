// The first cloud scene's per-step cost: updating the 46 and 50-pixel
// sphere maps after a light change, drawing them, and the ring star field.
// Each run counts heap allocations inside the timed loop (the shared
// MeasureWithoutAllocations) and fails on any.
#include <benchmark/benchmark.h>

#include "common/AllocationCounter.h"
#include "effects/PlanetFx.h"
#include "effects/RingStars.h"

namespace {

using namespace vt;

void Configure(TPlanetMapper& m, std::int32_t size) {
  m.SetLightX(3.4);
  m.SetLightY(2.4);
  m.SetLightZ(-4.4);
  m.SetAngleX(21);
  m.SetAngleZ(30);
  m.SetWidth(size);
  m.SetHeight(size);
  m.Update();
}

template <typename Body>
void Measure(benchmark::State& state, Body&& body) {
  MeasureWithoutAllocations(state, "allocation inside the timed loop", body);
}

void BM_RebuildBothMaps(benchmark::State& state) {
  TPlanetMapper planet, clouds;
  Configure(planet, 46);
  Configure(clouds, 50);
  Measure(state, [&] {
    planet.SetLightZ(planet.LightZ() + 0.0067);
    clouds.SetLightZ(clouds.LightZ() + 0.0067);
    planet.Update();
    clouds.Update();
    benchmark::DoNotOptimize(planet.Point(23, 23));
  });
}
BENCHMARK(BM_RebuildBothMaps);

void BM_DrawPlanetAndShell(benchmark::State& state) {
  TPlanetMapper planet, clouds;
  Configure(planet, 46);
  Configure(clouds, 50);
  TBitmapEx planetTexture(92, 46), cloudTexture(100, 50), image(80, 50), layer(50, 50);
  planetTexture.Fill(0xFF406080);
  cloudTexture.Fill(0xFF808080);
  double phase = 0;
  Measure(state, [&] {
    phase += 0.05;
    planet.Draw(planetTexture, image, phase / 2, 16, 2);
    clouds.Draw(cloudTexture, layer, -phase, 0, 0);
    benchmark::DoNotOptimize(image.ScanLine32(24));
  });
}
BENCHMARK(BM_DrawPlanetAndShell);

void BM_RingStars(benchmark::State& state) {
  ring::TStarEffect stars;
  TBitmapEx image(80, 50);
  image.Fill(0);
  stars.SetTarget(&image);
  Measure(state, [&] {
    stars.Process();
    stars.Render();
  });
}
BENCHMARK(BM_RingStars);

}  // namespace
