// The soundtrack player: the version rule, the three failure messages on a
// console, the silent mode, release of the audio subsystem, playback through
// SDL's disk driver, and a quiet standard error.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <thread>

#include "console/MemoryHost.h"
#include "console/WinConsole.h"
#include "music/MusicFixture.h"
#include "music/ModuleRenderer.h"
#include "music/MusicSystem.h"

namespace vt {
namespace {

using test::TScopedEnv;
using test::TWorkDir;

// The console's text, row by row, trailing blanks and empty rows dropped.
std::string ConsoleText(const TWinConsole& console) {
  std::string text;
  auto cells = console.Cells();
  for (std::int32_t y = 0; y < console.Height(); ++y) {
    std::string row;
    for (std::int32_t x = 0; x < console.Width(); ++x) {
      char c = static_cast<char>(cells[static_cast<std::size_t>(y * console.Width() + x)].Char);
      row += c == 0 ? ' ' : c;
    }
    row.erase(row.find_last_not_of(' ') + 1);
    if (!row.empty()) text += row + "\n";
  }
  return text;
}

struct TStartResult {
  bool Started = false;
  bool Playing = false;
  bool AudioUpAfterStart = false;
  bool AudioUpAfterFree = false;
  std::string Text;
};

TStartResult StartOnce(TSoundMode mode = TSoundMode::smDevice, TVersionQuery version = &PlayerLibraryVersion) {
  TStartResult r;
  TWinConsole console(std::make_unique<TMemoryHost>());
  {
    TMusicSystem music(mode, version);
    r.Started = music.Start(console);
    r.Playing = music.Playing();
    r.AudioUpAfterStart = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  }
  r.AudioUpAfterFree = SDL_WasInit(SDL_INIT_AUDIO) != 0;
  r.Text = ConsoleText(console);
  return r;
}

std::uint32_t NextMajor() { return PlayerBuiltVersion() + (1u << 24); }
std::uint32_t OlderMinor() { return PlayerBuiltVersion() - (1u << 16); }

TEST(MusicVersion, SameMajorAndAtLeastTheMinorBuiltAgainst) {
  constexpr std::uint32_t kBuilt = 0x00060009;
  struct TCase {
    std::uint32_t Found;
    bool Supported;
  } cases[] = {
      {0x00060009, true},  {0x00060000, true},  {0x000600FF, true}, {0x00070000, true},
      {0x00050009, false}, {0x01060009, false}, {0x00000000, false}, {0x02000000, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsPlayerVersionSupported(c.Found, kBuilt), c.Supported) << std::hex << c.Found;
  EXPECT_TRUE(IsPlayerVersionSupported(PlayerLibraryVersion(), PlayerBuiltVersion()));
}

TEST(MusicStart, WrongLibraryVersionStopsBeforeTheDevice) {
  TScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  TWorkDir dir;
  for (TVersionQuery wrong : {&NextMajor, &OlderMinor}) {
    TStartResult r = StartOnce(TSoundMode::smDevice, wrong);
    EXPECT_FALSE(r.Started);
    EXPECT_FALSE(r.AudioUpAfterStart);
    EXPECT_EQ(r.Text, std::string(kWrongVersionMessage) + "\n");
  }
}

TEST(MusicStart, NoSoundDeviceGivesItsMessageAndLoadsNothing) {
  TScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  TWorkDir dir;
  std::filesystem::copy_file(test::BuiltModule(), "vorthalune.it");
  TStartResult r = StartOnce();
  EXPECT_FALSE(r.Started);
  EXPECT_FALSE(r.Playing);
  EXPECT_EQ(r.Text, std::string(kNoDeviceMessage) + "\n");
  EXPECT_FALSE(r.AudioUpAfterFree);
}

TEST(MusicStart, MissingOrDamagedModuleGivesItsMessageAndReleasesTheDevice) {
  TScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  struct TCase {
    const char* Name;
    std::optional<std::string> Content;  // nullopt: no file at all
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", std::string()},
      {"text", std::string("This is not a tracker module, just some words.\n")},
      {"zeros", std::string(4096, '\0')},
  };
  for (const TCase& c : cases) {
    TWorkDir dir;
    if (c.Content) test::WriteText("vorthalune.it", *c.Content);
    TStartResult r = StartOnce();
    EXPECT_FALSE(r.Started) << c.Name;
    EXPECT_TRUE(r.AudioUpAfterStart) << c.Name;  // the device had been opened
    EXPECT_FALSE(r.AudioUpAfterFree) << c.Name;
    EXPECT_EQ(r.Text, std::string(kNoMusicMessage) + "\n") << c.Name;
  }
}

TEST(MusicStart, SilentModeSucceedsWithoutDeviceOrModule) {
  TScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  TWorkDir dir;  // no module here either
  TStartResult r = StartOnce(TSoundMode::smSilent, &NextMajor);
  EXPECT_TRUE(r.Started);
  EXPECT_FALSE(r.Playing);
  EXPECT_FALSE(r.AudioUpAfterStart);
  EXPECT_EQ(r.Text, "");
}

TEST(MusicStart, FreeingAnUnstartedPlayerIsHarmless) {
  { TMusicSystem music; }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  TMusicSystem music;
  EXPECT_FALSE(music.LoadAndPlay());  // no device open
  EXPECT_EQ(music.MusicHandle(), 0u);
}

// The disk driver writes exactly what reaches the device: it must be the
// module as libopenmpt renders it, from its first frame.
TEST(MusicPlayback, DiskDriverReceivesTheModule) {
  TWorkDir dir;
  std::filesystem::copy_file(test::BuiltModule(), "vorthalune.it");
  const std::filesystem::path raw = dir.File("out.raw");
  TScopedEnv driver("SDL_AUDIODRIVER", "disk");
  TScopedEnv file("SDL_DISKAUDIOFILE", raw.string());
  TScopedEnv delay("SDL_DISKAUDIODELAY", "0");
  constexpr std::size_t kFrames = 44100 * 6;  // six seconds, past the opening's first bars
  {
    TWinConsole console(std::make_unique<TMemoryHost>());
    TMusicSystem music;
    ASSERT_TRUE(music.Start(console)) << ConsoleText(console);
    EXPECT_TRUE(music.Playing());
    EXPECT_NE(music.MusicHandle(), 0u);
    // Everything written so far may be the silence of the paused device;
    // wait for the module's frames after it (and a few buffers in flight).
    std::error_code ec;
    const std::uintmax_t wanted = std::filesystem::file_size(raw, ec) + (kFrames + 8 * 1024) * 2 * sizeof(float);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::filesystem::file_size(raw, ec) < wanted &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const std::vector<std::uint8_t> bytes = test::ReadBytes(raw);
  std::vector<float> all(bytes.size() / sizeof(float));
  std::memcpy(all.data(), bytes.data(), all.size() * sizeof(float));
  // While the device is still paused (the module loading) SDL sends whole
  // buffers of silence; the module starts with the first buffer that is not.
  constexpr std::size_t kBufferFloats = 1024 * 2;
  std::size_t start = 0;
  while (start + kBufferFloats <= all.size() &&
         std::all_of(all.begin() + static_cast<std::ptrdiff_t>(start),
                     all.begin() + static_cast<std::ptrdiff_t>(start + kBufferFloats),
                     [](float v) { return v == 0.0f; }))
    start += kBufferFloats;
  ASSERT_GE(all.size(), start + kFrames * 2);
  std::vector<float> got(all.begin() + static_cast<std::ptrdiff_t>(start),
                         all.begin() + static_cast<std::ptrdiff_t>(start + kFrames * 2));

  const std::vector<std::uint8_t> module = test::ReadBytes(test::BuiltModule());
  std::ostringstream log;
  openmpt::module reference(module, log);
  reference.set_render_param(openmpt::module::RENDER_INTERPOLATIONFILTER_LENGTH, 8);
  std::vector<float> want(kFrames * 2);
  ASSERT_EQ(reference.read_interleaved_stereo(44100, kFrames, want.data()), kFrames);

  double maxDiff = 0, energy = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    maxDiff = std::max(maxDiff, static_cast<double>(std::abs(got[i] - want[i])));
    energy += static_cast<double>(got[i]) * got[i];
  }
  const double rms = 20 * std::log10(std::sqrt(energy / static_cast<double>(got.size())));
  std::printf("disk output: %zu silent frames before the module, then %.1f dBFS, largest difference %g\n",
              start / 2, rms, maxDiff);
  EXPECT_LT(maxDiff, 1e-4);
  EXPECT_GT(rms, -40.0);  // not silent
}

// The disk driver's file as floats (interleaved stereo) and its size.
std::vector<float> DiskFloats(const std::filesystem::path& raw) {
  const std::vector<std::uint8_t> bytes = test::ReadBytes(raw);
  std::vector<float> all(bytes.size() / sizeof(float));
  std::memcpy(all.data(), bytes.data(), all.size() * sizeof(float));
  return all;
}

std::size_t DiskFloatCount(const std::filesystem::path& raw) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(raw, ec);
  return ec ? 0 : static_cast<std::size_t>(size / sizeof(float));
}

void WaitForFloats(const std::filesystem::path& raw, std::size_t floats) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (DiskFloatCount(raw) < floats && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

constexpr std::size_t kDeviceBufferFloats = 1024 * 2;

// Where the device's buffers in all[from .. to] begin `want`, the first
// buffer boundary that does; npos for none.
std::size_t FindBuffersStarting(const std::vector<float>& all, std::size_t from, std::size_t to,
                                const std::vector<float>& want) {
  for (std::size_t at = from - from % kDeviceBufferFloats; at <= to && at + want.size() <= all.size();
       at += kDeviceBufferFloats) {
    bool same = true;
    for (std::size_t i = 0; i < want.size() && same; ++i) same = std::abs(all[at + i] - want[i]) < 1e-4f;
    if (same) return at;
  }
  return std::string::npos;
}

// The disk driver with no delay writes each buffer as soon as the callback
// fills it, paused or not (a paused device sends silence): the file shows
// what the device played, in order.
class MusicDisk : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::copy_file(test::BuiltModule(), "vorthalune.it"); }
  TWorkDir Dir_;
  std::filesystem::path Raw_ = Dir_.File("out.raw");
  TScopedEnv Driver_{"SDL_AUDIODRIVER", "disk"};
  TScopedEnv File_{"SDL_DISKAUDIOFILE", Raw_.string()};
  TScopedEnv Delay_{"SDL_DISKAUDIODELAY", "0"};
};

// After a move to 120 s the device plays the module from 120 s, once the
// buffers already filled (the latency) are out.
TEST_F(MusicDisk, PlaysFromTheSecondsAMoveNames) {
  constexpr std::size_t kFloats = 44100 * 2 * 2;  // two seconds
  std::size_t before = 0, after = 0;
  {
    TWinConsole console(std::make_unique<TMemoryHost>());
    TMusicSystem music;
    ASSERT_TRUE(music.Start(console)) << ConsoleText(console);
    WaitForFloats(Raw_, kDeviceBufferFloats * 8);
    before = DiskFloatCount(Raw_);
    music.SetPositionSeconds(120.0);
    after = DiskFloatCount(Raw_);
    WaitForFloats(Raw_, after + kFloats + kDeviceBufferFloats * 16);
  }
  TModuleRenderer reference;
  ASSERT_TRUE(reference.Load(test::BuiltModule().string()));
  reference.SetPositionSeconds(120.0);
  std::vector<float> want(kFloats);
  ASSERT_EQ(reference.Render(want), kFloats / 2);
  const std::vector<float> all = DiskFloats(Raw_);
  const std::size_t at = FindBuffersStarting(all, before, after + kDeviceBufferFloats * 8, want);
  ASSERT_NE(at, std::string::npos) << "no buffer from " << before << " on starts the module at 120 s";
}

// While paused the device writes silence only; resumed, the module goes on
// where it stopped.
TEST_F(MusicDisk, PausedWritesNoSoundAndResumesWhereItStopped) {
  std::size_t paused = 0, resumed = 0;
  {
    TWinConsole console(std::make_unique<TMemoryHost>());
    TMusicSystem music;
    ASSERT_TRUE(music.Start(console)) << ConsoleText(console);
    WaitForFloats(Raw_, 44100 * 2 * 3);  // past the silent first bars
    music.SetPaused(true);
    paused = DiskFloatCount(Raw_);
    WaitForFloats(Raw_, paused + 44100 * 2 * 4);
    resumed = DiskFloatCount(Raw_);
    music.SetPaused(false);
    WaitForFloats(Raw_, resumed + 44100 * 2 * 2);
  }
  const std::vector<float> all = DiskFloats(Raw_);
  // The pause takes effect within a few buffers.
  const std::size_t quietFrom = paused + kDeviceBufferFloats * 4;
  ASSERT_LT(quietFrom, resumed);
  EXPECT_TRUE(std::all_of(all.begin() + static_cast<std::ptrdiff_t>(quietFrom),
                          all.begin() + static_cast<std::ptrdiff_t>(resumed), [](float v) { return v == 0.0f; }));

  // The sound outside the pause, silent buffers dropped, is the module
  // without a gap: the buffers before the pause and after it join up.
  std::vector<float> played;
  for (std::size_t at = 0; at + kDeviceBufferFloats <= all.size(); at += kDeviceBufferFloats) {
    const auto begin = all.begin() + static_cast<std::ptrdiff_t>(at);
    if (at >= paused && at < resumed + kDeviceBufferFloats * 4 &&
        std::all_of(begin, begin + kDeviceBufferFloats, [](float v) { return v == 0.0f; })) {
      continue;
    }
    if (played.empty() && std::all_of(begin, begin + kDeviceBufferFloats, [](float v) { return v == 0.0f; })) continue;
    played.insert(played.end(), begin, begin + kDeviceBufferFloats);
  }
  TModuleRenderer reference;
  ASSERT_TRUE(reference.Load(test::BuiltModule().string()));
  std::vector<float> want(played.size());
  reference.Render(want);
  std::size_t differ = 0;
  for (std::size_t i = 0; i < played.size(); ++i) differ += std::abs(played[i] - want[i]) >= 1e-4f;
  EXPECT_EQ(differ, 0u) << "of " << played.size() << " samples";
}

// Nothing from SDL or ALSA may reach the terminal: with the default driver
// on a machine without sound hardware, ALSA and SDL have much to say.
TEST(MusicStart, NothingReachesStandardError) {
  TScopedEnv driver("SDL_AUDIODRIVER", std::nullopt);
  TWorkDir dir;
  const std::filesystem::path captured = dir.File("stderr.txt");
  std::fflush(stderr);
  int saved = ::dup(STDERR_FILENO);
  int sink = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(sink, 0);
  ::dup2(sink, STDERR_FILENO);
  ::close(sink);
  TStartResult r = StartOnce();
  std::fputs("marker\n", stderr);  // the redirection was restored to our file
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  EXPECT_EQ(test::ReadText(captured), "marker\n");
  EXPECT_FALSE(r.Started);  // no module in this directory, whatever the device
}

}  // namespace
}  // namespace vt
