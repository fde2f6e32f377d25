// Heap allocations counted across a whole benchmark program, so a run can
// fail when a per-frame or per-step path allocates. Linking vt_bench_common
// replaces the global operator new with a counting one.
#pragma once

#include <benchmark/benchmark.h>

namespace vt {

// Allocations made by the program so far.
long AllocationCount();

// Calls body once untimed (a first call may size buffers), then in the
// timed loop; reports the loop's allocations as the "allocs" counter and
// fails the run with `error` if there were any.
template <typename Body>
void MeasureWithoutAllocations(benchmark::State& state, const char* error, Body&& body) {
  body();
  const long before = AllocationCount();
  for (auto _ : state) body();
  const long allocations = AllocationCount() - before;
  state.counters["allocs"] = static_cast<double>(allocations);
  if (allocations != 0) state.SkipWithError(error);
}

}  // namespace vt
