// One measured pass of one side over captured show frames, for instruction
// counts: scripts/perf/compare-callgrind.sh runs it under callgrind with
// collection only inside vt_measured_pass.
//   compare_once capture FILE             play the show, save the frames
//   compare_once OP FILE [FRAMES]         run OP once on FRAMES frames spread
//                                         evenly over the show
// OP: convert, full16, fulltc, diff16, difftc (Convert + diff encoding),
// caca, chafa16, chafatc. Prints "OP frames bytes".
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/compare/OwnPipeline.h"
#include "bench/compare/Peers.h"

extern "C" __attribute__((noinline)) std::size_t vt_measured_pass(const std::function<std::size_t(std::size_t)>* body,
                                                                   std::size_t frames) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < frames; ++i) bytes += (*body)(i);
  return bytes;
}

int main(int argc, char** argv) {
  using namespace vt::bench;
  using vt::TColorMode;
  if (argc < 3) {
    std::fprintf(stderr, "usage: compare_once capture|OP FILE [FRAMES]\n");
    return 2;
  }
  try {
    const std::string op = argv[1];
    if (op == "capture") {
      TCaptureSettings settings;
      settings.ShowDir = DefaultShowDir();
      // The capture runs in the show folder: the file is named from here.
      const std::string file = std::filesystem::absolute(argv[2]).string();
      SaveCapture(CaptureShowFrames(settings), file);
      return 0;
    }
    const TShowCapture capture = LoadCapture(argv[2]);
    TOwnPipeline own(capture);
    const std::size_t frames = argc > 3 ? std::min<std::size_t>(std::stoul(argv[3]), own.Frames()) : own.Frames();
    TCacaPeer caca;
    TChafaPeer chafa16(TChafaColors::ch16), chafaTc(TChafaColors::chTrueColor);
    std::function<std::size_t(std::size_t)> side;
    // The i-th of `frames` frames spread over the capture.
    const std::function<std::size_t(std::size_t)> body = [&](std::size_t i) {
      return side(i * own.Frames() / frames);
    };
    if (op == "convert") side = [&](std::size_t i) { return own.Convert(i), std::size_t{0}; };
    else if (op == "full16") side = [&](std::size_t i) { return own.EncodeFull(i, TColorMode::cmAnsi16); };
    else if (op == "fulltc") side = [&](std::size_t i) { return own.EncodeFull(i, TColorMode::cmTrueColor); };
    else if (op == "diff16") side = [&](std::size_t i) { return own.ConvertDiff(i, TColorMode::cmAnsi16); };
    else if (op == "difftc") side = [&](std::size_t i) { return own.ConvertDiff(i, TColorMode::cmTrueColor); };
    else if (op == "caca") side = [&](std::size_t i) { return caca.Render(own.Opaque(i)); };
    else if (op == "chafa16") side = [&](std::size_t i) { return chafa16.Render(own.Opaque(i)); };
    else if (op == "chafatc") side = [&](std::size_t i) { return chafaTc.Render(own.Opaque(i)); };
    else {
      std::fprintf(stderr, "compare_once: unknown operation %s\n", op.c_str());
      return 2;
    }
    // Warm-up over the same frames: first-use tables and buffers. Diff
    // passes alternate direction, so two warm passes leave every encoder
    // where the measured pass starts: at the frame before, diffing to now.
    vt_measured_pass(&body, frames);
    if (op.rfind("diff", 0) == 0) vt_measured_pass(&body, frames);
    const std::size_t bytes = vt_measured_pass(&body, frames);
    std::printf("%s %zu %zu\n", op.c_str(), frames, bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "compare_once: %s\n", e.what());
    return 1;
  }
  return 0;
}
