// Every part of the show on its own, as the sequencer drives it: per step
// one Process and a frame's renders (RenderForFrame), averaged over the
// part's whole span (Counter 0 to Duration), with the show's pictures (run
// with the show folder: VT_SHOW_DIR, default the build's); and the five
// table builds of every start. ns_per_step is the figure to read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ascii/ASCIIMapper.h"
#include "base/Random.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"

namespace vt {
namespace {

std::vector<std::unique_ptr<TDemoPart>>& Parts() {
  static std::vector<std::unique_ptr<TDemoPart>> parts = [] {
    const char* env = std::getenv("VT_SHOW_DIR");
    std::filesystem::current_path(env && *env ? env : VT_SHOW_DIR);
    InitDemoFx();
    return CreateShowParts();
  }();
  return parts;
}

void BM_PartSpan(benchmark::State& state) {
  TDemoPart& part = *Parts()[static_cast<std::size_t>(state.range(0))];
  const std::int32_t steps = part.Duration();
  for (auto _ : state) {
    RandSeed() = 669;
    part.Restart();
    for (std::int32_t i = 0; i < steps; ++i) {
      part.Process();
      part.RenderForFrame();
    }
  }
  state.SetLabel(std::to_string(steps) + " steps");
  state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(steps) * 1e-9,
                                                     benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PartSpan)->DenseRange(0, 11)->Unit(benchmark::kMillisecond);

void BM_FiveTableBuilds(benchmark::State& state) {
  for (auto _ : state) {
    TASCIIMapper m[kShowMapperCount];
    benchmark::DoNotOptimize(BuildShowMappers(m, nullptr));
  }
}
BENCHMARK(BM_FiveTableBuilds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vt
