// The fire's per-step work: the two row passes over the heat map, the
// reduction into Output, and whole steps in the burning and the drawing
// phases. Every run also counts heap allocations inside the timed loop and
// fails if there is any: a fire step runs every process step.
#include <benchmark/benchmark.h>

#include "base/Random.h"
#include "common/AllocationCounter.h"
#include "effects/Fire.h"

namespace vt {
namespace {

template <typename Body>
void Measure(benchmark::State& state, Body&& body) {
  MeasureWithoutAllocations(state, "allocation on the per-step fire path", body);
}

// A fire that has burned for a while, so the passes see real heat.
TFireEffect2 WarmFire() {
  RandSeed() = 669;
  TFireEffect2 fire;
  for (int i = 0; i < 400; ++i) fire.Process();
  return fire;
}

void BM_FireBurn(benchmark::State& state) {
  TFireEffect2 fire = WarmFire();
  Measure(state, [&] { fire.Burn(); });
  state.SetItemsProcessed(state.iterations() * 160 * 102);
}

void BM_FireShow(benchmark::State& state) {
  TFireEffect2 fire = WarmFire();
  Measure(state, [&] { fire.Show(); });
  state.SetItemsProcessed(state.iterations() * 160 * 102);
}

void BM_FireReduce(benchmark::State& state) {
  TFireEffect2 fire = WarmFire();
  Measure(state, [&] { fire.Reduce(); });
}

// A whole step of the fed, burning fire with its spark (step 400).
void BM_FireStepBurning(benchmark::State& state) {
  TFireEffect2 fire = WarmFire();
  Measure(state, [&] {
    fire.SetStepCount(400);
    fire.Process();
  });
}

// A whole step of the drawing phase: 16 brush stamps and the Show pass.
void BM_FireStepDrawing(benchmark::State& state) {
  TFireEffect2 fire = WarmFire();
  Measure(state, [&] {
    fire.SetStepCount(5000);
    fire.Process();
  });
}

BENCHMARK(BM_FireBurn);
BENCHMARK(BM_FireShow);
BENCHMARK(BM_FireReduce);
BENCHMARK(BM_FireStepBurning);
BENCHMARK(BM_FireStepDrawing);

}  // namespace
}  // namespace vt
