// Side by side, on frames of the real show (three from every part, fixed
// seed): the show's Convert and terminal encoding (full redraw and one-step
// diff, 16 colours and truecolor) against libcaca (dither onto an 80 by 50
// canvas plus the UTF-8 export) and chafa (80 by 50 canvas, 16 colours and
// truecolor, draw plus print). One iteration handles every frame; the
// summary after the runs gives ns and bytes per frame and the ratios.
//   compare_bench [benchmark options]   (VT_SHOW_DIR: the show folder)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/compare/OwnPipeline.h"
#include "bench/compare/Peers.h"

namespace vt::bench {
namespace {

TShowCapture& Capture() {
  static TShowCapture capture = [] {
    TCaptureSettings settings;
    settings.ShowDir = DefaultShowDir();
    return CaptureShowFrames(settings);
  }();
  return capture;
}

TOwnPipeline& Own() {
  static TOwnPipeline own(Capture());
  return own;
}

// Runs body(i) over every frame per iteration; body returns the bytes made.
template <typename Body>
void PerFrame(benchmark::State& state, Body&& body) {
  const std::size_t n = Own().Frames();
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < n; ++i) body(i);  // warm: tables, buffers
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) bytes += body(i);
    frames += static_cast<std::int64_t>(n);
  }
  state.counters["frames"] = static_cast<double>(n);
  state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(frames) * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Convert(benchmark::State& state) {
  PerFrame(state, [](std::size_t i) { return Own().Convert(i), std::size_t{0}; });
}
void BM_EncodeFull(benchmark::State& state, TColorMode mode) {
  PerFrame(state, [mode](std::size_t i) { return Own().EncodeFull(i, mode); });
}
void BM_EncodeDiff(benchmark::State& state, TColorMode mode) {
  PerFrame(state, [mode](std::size_t i) { return Own().EncodeDiff(i, mode); });
}
void BM_ConvertDiff(benchmark::State& state, TColorMode mode) {
  PerFrame(state, [mode](std::size_t i) { return Own().ConvertDiff(i, mode); });
}
void BM_Caca(benchmark::State& state) {
  TCacaPeer caca;
  PerFrame(state, [&](std::size_t i) { return caca.Render(Own().Opaque(i)); });
}
void BM_Chafa(benchmark::State& state, TChafaColors colors) {
  TChafaPeer chafa(colors);
  PerFrame(state, [&](std::size_t i) { return chafa.Render(Own().Opaque(i)); });
}

BENCHMARK(BM_Convert);
BENCHMARK_CAPTURE(BM_EncodeFull, 16, TColorMode::cmAnsi16);
BENCHMARK_CAPTURE(BM_EncodeFull, truecolor, TColorMode::cmTrueColor);
BENCHMARK_CAPTURE(BM_EncodeDiff, 16, TColorMode::cmAnsi16);
BENCHMARK_CAPTURE(BM_EncodeDiff, truecolor, TColorMode::cmTrueColor);
BENCHMARK_CAPTURE(BM_ConvertDiff, 16, TColorMode::cmAnsi16);
BENCHMARK_CAPTURE(BM_ConvertDiff, truecolor, TColorMode::cmTrueColor);
BENCHMARK(BM_Caca)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chafa, 16, TChafaColors::ch16)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Chafa, truecolor, TChafaColors::chTrueColor)->Unit(benchmark::kMillisecond);

// Keeps each run's per-frame figures for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  struct TFigures {
    double Ns = 0, Bytes = 0;
  };
  std::map<std::string, TFigures> Figures;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const auto ns = run.counters.find("ns_per_frame");
      const auto bytes = run.counters.find("bytes_per_frame");
      if (ns == run.counters.end()) continue;
      Figures[run.benchmark_name()] = {ns->second.value, bytes == run.counters.end() ? 0 : bytes->second.value};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    auto get = [&](const std::string& name) {
      const auto it = Figures.find(name);
      return it == Figures.end() ? TFigures{} : it->second;
    };
    std::printf("\nPer frame (%zu show frames):\n", Own().Frames());
    for (const auto& [name, f] : Figures) std::printf("  %-32s %12.0f ns %9.0f bytes\n", name.c_str(), f.Ns, f.Bytes);
    const TFigures caca = get("BM_Caca");
    const TFigures convert = get("BM_Convert");
    for (const char* mode : {"16", "truecolor"}) {
      const TFigures diff = get(std::string("BM_ConvertDiff/") + mode);
      const TFigures full = get(std::string("BM_EncodeFull/") + mode);
      const TFigures chafa = get(std::string("BM_Chafa/") + mode);
      if (diff.Ns > 0 && caca.Ns > 0)
        std::printf("  %-9s libcaca / (Convert + diff): %7.1f x time, %6.1f x bytes\n", mode, caca.Ns / diff.Ns,
                    diff.Bytes > 0 ? caca.Bytes / diff.Bytes : 0.0);
      if (diff.Ns > 0 && chafa.Ns > 0)
        std::printf("  %-9s chafa   / (Convert + diff): %7.1f x time, %6.1f x bytes\n", mode, chafa.Ns / diff.Ns,
                    diff.Bytes > 0 ? chafa.Bytes / diff.Bytes : 0.0);
      if (full.Ns > 0 && convert.Ns > 0 && caca.Ns > 0)
        std::printf("  %-9s libcaca / (Convert + full): %7.1f x time, %6.1f x bytes\n", mode,
                    caca.Ns / (convert.Ns + full.Ns), full.Bytes > 0 ? caca.Bytes / full.Bytes : 0.0);
    }
  }
};

}  // namespace
}  // namespace vt::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  vt::bench::TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
