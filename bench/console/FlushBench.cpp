// Cost of showing one 80 by 50 frame: the console's Flush through a host
// that does what the terminal host does (the terminal screen's block write
// and frame bytes, one write) with /dev/null standing in for the tty. Cells hold
// random shade characters under random attributes, the hard case for the
// colour sequences. Counters: bytes written and heap allocations per frame.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <random>
#include <vector>

#include "common/AllocationCounter.h"
#include "console/TerminalScreen.h"
#include "console/WinConsole.h"
#include "platform/Terminal.h"

namespace vt {
namespace {

constexpr TCoord kSize{80, 50};

enum class TRedraw { rdFull, rdChanges };

class TBenchHost final : public TConsoleHost {
 public:
  // An 80 by 52 terminal, the buffer sized by the program as the show does.
  TBenchHost(TColorMode mode, TRedraw redraw)
      : Screen_({80, 52}, mode, "x"), Redraw_(redraw), Fd_(open("/dev/null", O_WRONLY)) {
    Screen_.SetScreenBufferSize(kSize);
  }
  ~TBenchHost() override { close(Fd_); }
  std::size_t Bytes = 0;

  THandle StdOutputHandle() override { return 1; }
  bool AllocConsole() override { return false; }
  bool FreeConsole() override { return true; }
  THandle ConsoleWindow() override { return 1; }
  std::uint32_t GetTitle(std::span<char> b) override { return b[0] = 'x', 1; }
  bool SetTitle(std::string_view) override { return true; }
  bool GetCursorInfo(TCursorInfo&) override { return true; }
  bool SetCursorPosition(TCoord) override { return true; }
  bool GetScreenBufferInfo(TScreenBufferInfo& i) override {
    i = {kSize, {0, 0}, {0, 0, kSize.X - 1, kSize.Y - 1}, kSize};
    return true;
  }
  bool SetScreenBufferSize(TCoord) override { return true; }
  bool SetWindowInfo(const TConsoleRect&) override { return true; }
  bool WriteOutput(std::span<const TConsoleCell> cells, TCoord bufferSize, TCoord bufferCoord,
                   TConsoleRect& region, TScreenContent content) override {
    if (!Screen_.Write(cells, bufferSize, bufferCoord, region, content)) return false;
    if (Redraw_ == TRedraw::rdFull) Screen_.Invalidate();
    const std::string_view out = Screen_.FrameBytes();
    Bytes += out.size();
    return WriteAll(Fd_, out.data(), out.size());
  }
  bool EscapePressed() override { return false; }

 private:
  TTerminalScreen Screen_;
  TRedraw Redraw_;
  int Fd_;
};

TConsoleCell RandomCell(std::mt19937& rng) {
  static const std::uint8_t kChars[] = {' ', 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF, '.', ':', '#'};
  return {kChars[rng() % 10], 0, static_cast<std::uint16_t>(rng() & 0xFF)};
}

void BM_Flush(benchmark::State& state, TColorMode mode, TRedraw redraw) {
  auto hostPtr = std::make_unique<TBenchHost>(mode, redraw);
  TBenchHost& host = *hostPtr;
  TWinConsole console(std::move(hostPtr));
  console.SetAutoFlush(false);
  console.SetMoveCursor(false);
  std::mt19937 rng(7);
  auto cells = console.Cells();
  for (auto& c : cells) c = RandomCell(rng);
  // 64 precomputed change sets of a fifth of the cells each, every change
  // a different value from the one it replaces.
  constexpr std::size_t kSets = 64, kChanged = 80 * 50 / 5;
  std::vector<std::uint32_t> where(kSets * kChanged);
  std::vector<TConsoleCell> what(kSets * kChanged);
  for (std::size_t s = 0; s < kSets; ++s) {
    std::vector<std::uint32_t> all(cells.size());
    for (std::uint32_t i = 0; i < all.size(); ++i) all[i] = i;
    std::shuffle(all.begin(), all.end(), rng);
    for (std::size_t k = 0; k < kChanged; ++k) {
      where[s * kChanged + k] = all[k];
      what[s * kChanged + k] = RandomCell(rng);
    }
  }
  console.Flush();
  host.Bytes = 0;
  std::size_t frame = 0;
  const long allocationsBefore = AllocationCount();
  for (auto _ : state) {
    if (redraw == TRedraw::rdChanges) {
      const std::size_t s = frame % kSets;
      for (std::size_t k = 0; k < kChanged; ++k) {
        TConsoleCell& c = cells[where[s * kChanged + k]];
        const TConsoleCell n = what[s * kChanged + k];
        c = (c == n) ? TConsoleCell{static_cast<std::uint8_t>(n.Char ^ 1), 0, n.Attr} : n;
      }
    }
    console.Flush();
    ++frame;
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(frame));
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(host.Bytes) / static_cast<double>(frame));
}

BENCHMARK_CAPTURE(BM_Flush, full_redraw_16, TColorMode::cmAnsi16, TRedraw::rdFull);
BENCHMARK_CAPTURE(BM_Flush, fifth_changed_16, TColorMode::cmAnsi16, TRedraw::rdChanges);
BENCHMARK_CAPTURE(BM_Flush, full_redraw_truecolor, TColorMode::cmTrueColor, TRedraw::rdFull);
BENCHMARK_CAPTURE(BM_Flush, fifth_changed_truecolor, TColorMode::cmTrueColor, TRedraw::rdChanges);

}  // namespace
}  // namespace vt
