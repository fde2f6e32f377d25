// One process step and one frame (two renders, as the sequencer draws a
// frame) of the water and fire scenes. Every run also counts heap
// allocations inside the timed loop and fails if there is any.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "base/Random.h"
#include "parts/DemoPart3.h"
#include "parts/DemoPartC.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// The replacement pair below is matched (malloc/free); GCC 12 cannot see
// that through the inlined benchmark registration and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace vt {
namespace {

template <typename Body>
void Measure(benchmark::State& state, Body&& body) {
  body();
  const long before = gAllocations.load();
  for (auto _ : state) body();
  const long allocations = gAllocations.load() - before;
  state.counters["allocs"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError("allocation on a per-step or per-frame path");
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
    part.Render();
    part.Render();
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
    part.Render();
    part.Render();
  });
}

BENCHMARK(BM_WaterStep);
BENCHMARK(BM_WaterFrame);
BENCHMARK(BM_FireSceneStep);
BENCHMARK(BM_FireSceneFrame);

}  // namespace
}  // namespace vt
