// Start-up cost of the five character tables: the builders the show uses
// against the plain reference algorithm, with and without progress output
// on a memory console. Run `valgrind --tool=callgrind ascii_tables_once`
// for the instruction count of one start-up's builds.
#include <benchmark/benchmark.h>

#include <memory>

#include "ReferenceTables.h"
#include "ascii/ASCIIMapper.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "graphics/BitmapEx.h"

namespace {

using namespace vt;

void BuildFive(TWinConsole* console) {
  TASCIIMapper m[kShowMapperCount];
  benchmark::DoNotOptimize(BuildShowMappers(m, console));
  benchmark::DoNotOptimize(m[2].Table().data());
}

void BM_FiveTables(benchmark::State& state) {
  for (auto _ : state) BuildFive(nullptr);
}
BENCHMARK(BM_FiveTables)->Unit(benchmark::kMillisecond);

void BM_FiveTablesWithProgress(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TMemoryHostSettings settings;
    settings.Size = {80, 50};
    settings.MaximumWindowSize = {80, 50};
    TWinConsole console(std::make_unique<TMemoryHost>(settings));
    state.ResumeTiming();
    BuildFive(&console);
  }
}
BENCHMARK(BM_FiveTablesWithProgress)->Unit(benchmark::kMillisecond);

void BM_ColorTable(benchmark::State& state) {
  TASCIIMapper m;
  for (auto _ : state) benchmark::DoNotOptimize(m.BuildColorTable(nullptr));
}
BENCHMARK(BM_ColorTable)->Unit(benchmark::kMillisecond);

void BM_ReferenceFiveTables(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(reference::ShowTables());
}
BENCHMARK(BM_ReferenceFiveTables)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ConvertFrame(benchmark::State& state) {
  TASCIIMapper m;
  m.BuildColorTable(nullptr);
  TMemoryHostSettings settings;
  settings.Size = {80, 50};
  TWinConsole console(std::make_unique<TMemoryHost>(settings));
  TBitmapEx frame(80, 50);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) frame.SetPixel(x, y, static_cast<std::uint32_t>(x * 0x030507 + y * 0x110D03));
  }
  for (auto _ : state) {
    m.Convert(frame, console);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFrame);

}  // namespace
