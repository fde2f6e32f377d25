// One process step and one frame (RenderForFrame, as the sequencer draws
// a frame) of the water and fire scenes. Every run also counts heap
// allocations inside the timed loop and fails if there is any.
#include <benchmark/benchmark.h>

#include "base/Random.h"
#include "common/AllocationCounter.h"
#include "parts/DemoPart3.h"
#include "parts/DemoPartC.h"

namespace vt {
namespace {

template <typename Body>
void Measure(benchmark::State& state, Body&& body) {
  MeasureWithoutAllocations(state, "allocation on a per-step or per-frame path", body);
}

void BM_WaterStep(benchmark::State& state) {
  RandSeed() = 669;
  TDemoPartC part;
  part.Restart();
  Measure(state, [&] {
    if (part.Counter() >= 2000) part.Restart();  // stay inside the timeline
    part.Process();
  });
}

void BM_WaterFrame(benchmark::State& state) {
  TDemoPartC part;
  part.Restart();
  for (int i = 0; i < 300; ++i) part.Process();
  Measure(state, [&] {
    part.RenderForFrame();
  });
}

void BM_FireSceneStep(benchmark::State& state) {
  RandSeed() = 669;
  TDemoPart3 part;
  Measure(state, [&] { part.Process(); });
}

void BM_FireSceneFrame(benchmark::State& state) {
  TDemoPart3 part;
  for (int i = 0; i < 300; ++i) part.Process();
  Measure(state, [&] {
    part.RenderForFrame();
  });
}

BENCHMARK(BM_WaterStep);
BENCHMARK(BM_WaterFrame);
BENCHMARK(BM_FireSceneStep);
BENCHMARK(BM_FireSceneFrame);

}  // namespace
}  // namespace vt
