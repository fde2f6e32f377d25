// The first cloud scene's per-step cost: rebuilding the 46 and 50-pixel
// sphere maps after a light change, drawing them, and the ring star field.
// Each run counts heap allocations inside the timed loop and fails on any.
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

void CheckNoAllocations(benchmark::State& state, long before) {
  if (AllocationCount() != before) state.SkipWithError("allocation inside the timed loop");
}

void BM_RebuildBothMaps(benchmark::State& state) {
  TPlanetMapper planet, clouds;
  Configure(planet, 46);
  Configure(clouds, 50);
  const long before = AllocationCount();
  for (auto _ : state) {
    planet.SetLightZ(planet.LightZ() + 0.0067);
    clouds.SetLightZ(clouds.LightZ() + 0.0067);
    planet.Update();
    clouds.Update();
    benchmark::DoNotOptimize(planet.Point(23, 23));
  }
  CheckNoAllocations(state, before);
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
  const long before = AllocationCount();
  for (auto _ : state) {
    phase += 0.05;
    planet.Draw(planetTexture, image, phase / 2, 16, 2);
    clouds.Draw(cloudTexture, layer, -phase, 0, 0);
    benchmark::DoNotOptimize(image.ScanLine32(24));
  }
  CheckNoAllocations(state, before);
}
BENCHMARK(BM_DrawPlanetAndShell);

void BM_RingStars(benchmark::State& state) {
  ring::TStarEffect stars;
  TBitmapEx image(80, 50);
  image.Fill(0);
  stars.SetTarget(&image);
  const long before = AllocationCount();
  for (auto _ : state) {
    stars.Process();
    stars.Render();
  }
  CheckNoAllocations(state, before);
}
BENCHMARK(BM_RingStars);

}  // namespace
