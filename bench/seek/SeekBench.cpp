// The seeking engine on the real show, as a live run has it: the player's
// show (converters built, no console), the checkpoint builder covering the
// whole show on its thread, then seeks to ten positions spread over the
// show, backwards included. Prints the builder's time, each seek's time,
// the worst and the median, the checkpoints' bytes and the process's
// resident high-water mark (VmHWM).
//   seek_bench [every]   (steps between checkpoints; default the program's)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ShowSeeker.h"
#include "base/Random.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"
#include "sequencing/DemoMain.h"

#include <unistd.h>

namespace {

std::string StatusLine(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return line;
  }
  return std::string(key) + " ?";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vt;
  const std::int32_t every = argc > 1 ? std::atoi(argv[1]) : kCheckpointEvery;
  if (::chdir(VT_SHOW_DIR) != 0) return 1;
  InitDemoFx();
  if (!Archive().Active()) return 1;
  constexpr std::uint32_t kSeed = 20261220;
  RandSeed() = kSeed;
  TDemoMain show(CreateShowParts);
  show.Initialize();
  std::int64_t at = 0;
  TShowSeeker seeker(show, nullptr);
  seeker.SetStepsRun([&at] { return at; });
  seeker.StartBuilder(CreateShowParts, kSeed, every);
  const double building = seeker.Builder()->WaitUntilDone();
  std::printf("checkpoints every %d steps: builder covered %lld steps in %.2f s; %zu checkpoint bytes\n", every,
              static_cast<long long>(seeker.Length()), building, seeker.Builder()->Bytes());

  // Spread over the show, backwards included; several just before a
  // multiple of 240, where a seek plays on longest.
  const std::int64_t targets[] = {15119, 3359, 9000, 18479, 599, 12345, 6001, 17999, 100, 14489};
  std::vector<double> times;
  for (std::int64_t target : targets) {
    const auto start = std::chrono::steady_clock::now();
    seeker.SeekTo(target);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    at = target;
    times.push_back(ms);
    std::printf("  seek to %5lld: %7.1f ms\n", static_cast<long long>(target), ms);
  }
  std::vector<double> sorted = times;
  std::sort(sorted.begin(), sorted.end());
  std::printf("worst %.1f ms, median %.1f ms\n", sorted.back(), (sorted[4] + sorted[5]) / 2);
  std::printf("%s\n", StatusLine("VmHWM").c_str());
  return 0;
}
