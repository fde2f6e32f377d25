// Digests of every frame the show renders (pixels and the console cells
// they become), per part and for the whole show, with a fixed seed. Two
// builds that print the same lines drew the same show:
//   show_digest [SHOW_DIR]
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <map>

#include "bench/compare/ShowFrames.h"

namespace {

// FNV-1a, 64 bits.
struct TDigest {
  std::uint64_t Value = 0xcbf29ce484222325ull;
  std::int64_t Frames = 0;
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) Value = (Value ^ p[i]) * 0x100000001b3ull;
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace vt::bench;
  try {
    TCaptureSettings settings;
    settings.ShowDir = argc > 1 ? argv[1] : DefaultShowDir();
    std::map<std::int32_t, TDigest> pixels, cells;
    TDigest all;
    CaptureShowFrames(settings, [&](std::int32_t, std::int32_t part, std::span<const std::uint32_t> px,
                                     std::span<const vt::TConsoleCell> c) {
      pixels[part].Add(px.data(), px.size_bytes());
      cells[part].Add(c.data(), c.size_bytes());
      ++pixels[part].Frames;
      all.Add(px.data(), px.size_bytes());
      all.Add(c.data(), c.size_bytes());
      ++all.Frames;
    });
    for (const auto& [part, d] : pixels)
      std::printf("part %2d: %6" PRId64 " frames, pixels %016" PRIx64 ", cells %016" PRIx64 "\n", part, d.Frames,
                  d.Value, cells[part].Value);
    std::printf("show: %" PRId64 " frames, digest %016" PRIx64 "\n", all.Frames, all.Value);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "show_digest: %s\n", e.what());
    return 1;
  }
  return 0;
}
