// Plays the show on a memory console and keeps frames; capture files.
#include "bench/compare/ShowFrames.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/Exception.h"
#include "base/Random.h"
#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "graphics/BitmapEx.h"
#include "parts/ShowParts.h"
#include "sequencing/DemoFx.h"
#include "sequencing/DemoMain.h"

namespace vt::bench {

namespace {

constexpr std::uint32_t kMagic = 0x31435356;  // "VSC1"

// The reverse of filling a bitmap: rows are packed into one run without gaps. Once out has its
// full size, later calls reuse its buffer.
void CopyFrame(const TBitmapEx& frame, std::vector<std::uint32_t>& out) {
  out.resize(kFramePixels);
  for (std::int32_t y = 0; y < kFrameHeight; ++y)
    std::memcpy(out.data() + static_cast<std::size_t>(y) * kFrameWidth, frame.ScanLine32(y), kFrameWidth * 4);
}

// The counters at which a part's frames are kept: evenly inside the span
// where the part is the current one (its Counter from 120, or 0 for the
// first, to Duration + 60), away from the transitions.
std::vector<std::int32_t> Targets(std::int32_t duration, std::int32_t perPart) {
  std::vector<std::int32_t> t;
  // Multiplies before dividing to keep the spacing even. With duration 1320 and perPart 3 the
  // targets are 420, 720 and 1020: neither end of the span is included. perPart 0 gives an empty
  // list.
  for (std::int32_t k = 1; k <= perPart; ++k) t.push_back(120 + k * (duration - 120) / (perPart + 1));
  return t;
}

}  // namespace

std::string DefaultShowDir() {
  const char* env = std::getenv("VT_SHOW_DIR");
  // A set but empty variable counts as unset and falls back to the folder compiled in through the
  // macro of the same name.
  return env && *env ? env : VT_SHOW_DIR;
}

// Changes the working directory of the whole process and does not restore it, so callers must
// resolve relative paths of their own beforehand. Also reseeds the global random generator. The
// spans given to visit are valid only during the call, as the buffers are reused at the next step.
TShowCapture CaptureShowFrames(const TCaptureSettings& settings, const TFrameVisitor& visit) {
  std::error_code error;
  std::filesystem::current_path(settings.ShowDir, error);
  if (error) throw Exception("Cannot enter the show folder " + settings.ShowDir);
  InitDemoFx();
  if (!Archive().Active()) throw Exception("The show archive is missing in " + settings.ShowDir);
  // Seeded before the parts are created and initialized, so that random numbers drawn there repeat
  // from run to run as well.
  RandSeed() = settings.Seed;

  TMemoryHostSettings host;
  host.Size = {kFrameWidth, kFrameHeight};
  host.MaximumWindowSize = {kFrameWidth, kFrameHeight};
  TWinConsole console(std::make_unique<TMemoryHost>(host));
  TDemoMain demo(CreateShowParts);
  demo.SetConsole(&console);
  demo.Initialize();

  TShowCapture capture;
  // Stored in the capture itself, because demo is gone when this function returns while the frames
  // still refer to these mappers by index.
  for (std::int32_t i = 0; i < kShowMapperCount; ++i) capture.Mappers[static_cast<std::size_t>(i)] = demo.Mappers(i);
  std::vector<std::vector<std::int32_t>> targets;
  for (std::int32_t p = 0; p < demo.PartCount(); ++p) targets.push_back(Targets(demo.Part(p).Duration(), settings.PerPart));

  std::vector<std::uint32_t> previous, now;
  // The first rendered step has no predecessor, so the frame as Initialize left it serves as one.
  CopyFrame(demo.Frame(), previous);
  for (std::int32_t step = 0; !demo.Finished(); ++step) {
    demo.DoRender();
    CopyFrame(demo.Frame(), now);
    const std::int32_t part = demo.Current();
    // Current can lie past the last part, where there is no target list to index; such frames
    // still reach visit.
    if (part < demo.PartCount()) {
      auto& wanted = targets[static_cast<std::size_t>(part)];
      const std::int32_t counter = demo.Part(part).Counter();
      // Compares with >= so that a counter that steps over a target still yields a frame: with
      // targets 420 and 720, a counter going from 419 to 421 keeps 421. At most one target is used
      // up per step, and targets the part never reaches are dropped silently.
      if (!wanted.empty() && counter >= wanted.front()) {
        wanted.erase(wanted.begin());
        capture.Frames.push_back({part, counter, step, demo.ActiveMapper(), now, previous});
      }
    }
    // Called before DoProcess moves the show on, so pixels, cells and part number belong to the
    // same step.
    if (visit) visit(step, part, now, console.Cells());
    // Swapping makes this frame the predecessor without a copy; the old buffer is overwritten by
    // the next CopyFrame.
    previous.swap(now);
    demo.DoProcess();
  }
  return capture;
}

// Layout: magic and frame count, the table of each mapper, then for each frame four fields, its
// pixels and the previous pixels. Words are written in the machine's own byte order. LoadCapture
// reads the same sequence, so both change together.
void SaveCapture(const TShowCapture& capture, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw Exception("Could not write " + path);
  const std::uint32_t head[2] = {kMagic, static_cast<std::uint32_t>(capture.Frames.size())};
  bool ok = std::fwrite(head, sizeof head, 1, f) == 1;
  for (const TASCIIMapper& m : capture.Mappers) ok = ok && std::fwrite(m.Table().data(), 2, kTableSize, f) == kTableSize;
  for (const TShowFrame& s : capture.Frames) {
    const std::int32_t fields[4] = {s.Part, s.Counter, s.Step, s.Mapper};
    ok = ok && std::fwrite(fields, sizeof fields, 1, f) == 1 &&
         std::fwrite(s.Pixels.data(), 4, kFramePixels, f) == kFramePixels &&
         std::fwrite(s.Previous.data(), 4, kFramePixels, f) == kFramePixels;
  }
  // fclose stands first so that the file is closed even after a failed write; its result matters
  // because buffered data may fail only at this flush.
  if (std::fclose(f) != 0 || !ok) throw Exception("Could not write " + path);
}

// Tables cannot be set from outside; a capture file carries them, so the
// loaded mappers are rebuilt by the same builders and checked against it.
TShowCapture LoadCapture(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) throw Exception("Could not read " + path);
  // Closes the file on every way out, including the throws below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> guard(f, std::fclose);
  std::uint32_t head[2];
  if (std::fread(head, sizeof head, 1, f) != 1 || head[0] != kMagic) throw Exception("Not a capture file: " + path);
  TShowCapture capture;
  BuildShowMappers(capture.Mappers, nullptr);
  // Frames store only a mapper index, so a table that differs in a single entry would give other
  // cells than the captured show; the file is then refused.
  for (const TASCIIMapper& m : capture.Mappers) {
    std::vector<std::uint16_t> table(kTableSize);
    if (std::fread(table.data(), 2, kTableSize, f) != kTableSize ||
        std::memcmp(table.data(), m.Table().data(), kTableSize * 2) != 0)
      throw Exception("The capture's converters differ from this build's: " + path);
  }
  capture.Frames.resize(head[1]);
  for (TShowFrame& s : capture.Frames) {
    std::int32_t fields[4];
    s.Pixels.resize(kFramePixels);
    s.Previous.resize(kFramePixels);
    if (std::fread(fields, sizeof fields, 1, f) != 1 || std::fread(s.Pixels.data(), 4, kFramePixels, f) != kFramePixels ||
        std::fread(s.Previous.data(), 4, kFramePixels, f) != kFramePixels)
      throw Exception("Truncated capture file: " + path);
    // Same order as the fields array in SaveCapture.
    s.Part = fields[0], s.Counter = fields[1], s.Step = fields[2], s.Mapper = fields[3];
  }
  return capture;
}

}  // namespace vt::bench
