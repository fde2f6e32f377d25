// The soundtrack of a recording: silence up to the music's start, then the
// module until the recording or the module ends, the same bytes every run,
// and a clear refusal of files that are not modules.
#include "app/OfflineSoundtrack.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Instrument.h"
#include "ItWriter.h"
#include "Song.h"
#include "common/FileBytes.h"
#include "common/TestFolders.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

class OfflineSoundtrackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A square tone for 32 rows at 4 ticks of 2.5 / 125 s: 2.56 s.
    const TSong song = ParseSong(
        "title \"Short\"\ntempo 125\nspeed 4\nglobalvolume 128\n"
        "instrument lead kind=tone wave=square cycle=0.2 release=0.05\n"
        "channel a instrument=lead pan=0\n"
        "pattern one 32\n  a C-5/31 ==\n"
        "order one\n");
    std::vector<TInstrumentData> instruments;
    for (const TInstrumentDef& def : song.Instruments) instruments.push_back(MakeInstrument(def, song.Tempo));
    const std::vector<std::uint8_t> bytes = WriteImpulseModule(song, instruments);
    test::WriteBytes(Path("short.it"), bytes);
  }
  std::string Path(const char* name) const { return Dir_.File(name); }

  // The samples of a 16-bit stereo WAV written by the soundtrack.
  static std::vector<std::int16_t> Samples(const std::string& path) {
    const std::vector<std::uint8_t> bytes = test::ReadBytes(path);
    std::vector<std::int16_t> samples;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
      samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return samples;
  }

  test::TTempDir Dir_{"soundtrack"};
};

TEST_F(OfflineSoundtrackTest, PadsToTheStartThenPlaysTheModuleToItsEnd) {
  TOfflineSoundtrack track;
  ASSERT_TRUE(track.Load(Path("short.it")));
  EXPECT_NEAR(track.ModuleSeconds(), 2.56, 0.01);
  track.Start(Path("a.wav"), 500'000);  // the music starts half a second in
  EXPECT_EQ(track.Frames(), 22050);
  track.RenderUntil(1'000'000);
  EXPECT_EQ(track.Frames(), 44100);
  track.RenderUntil(900'000);  // time never goes back
  EXPECT_EQ(track.Frames(), 44100);
  EXPECT_FALSE(track.ModuleEnded());
  track.Finish(10'000'000);  // the recording outlasts the module
  EXPECT_TRUE(track.ModuleEnded());
  const std::int64_t musicFrames = track.Frames() - 22050;
  EXPECT_NEAR(static_cast<double>(musicFrames) / 44100, 2.56, 0.01);

  const std::vector<std::int16_t> s = Samples(Path("a.wav"));
  ASSERT_EQ(static_cast<std::int64_t>(s.size()), track.Frames() * 2);
  for (std::size_t i = 0; i < 2 * 22050; ++i) ASSERT_EQ(s[i], 0) << "sound before the start, sample " << i;
  // The tone begins at once: loud within its first tenth of a second.
  int peak = 0;
  for (std::size_t i = 2 * 22050; i < 2 * (22050 + 4410); ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  EXPECT_GT(peak, 3000);
  // Panned left: the left channel louder than the right.
  double left = 0, right = 0;
  for (std::size_t i = 2 * 22050; i + 1 < s.size(); i += 2) {
    left += std::abs(static_cast<double>(s[i]));
    right += std::abs(static_cast<double>(s[i + 1]));
  }
  EXPECT_GT(left, 1.5 * right);
}

TEST_F(OfflineSoundtrackTest, EndsWithTheRecordingAndRepeatsByteForByte) {
  for (const char* name : {"a.wav", "b.wav"}) {
    TOfflineSoundtrack track;
    ASSERT_TRUE(track.Load(Path("short.it")));
    track.Start(Path(name), 0);
    for (std::int64_t us = 0; us <= 1'000'000; us += 16'667) track.RenderUntil(us);
    track.Finish(1'500'000);
    EXPECT_EQ(track.Frames(), TOfflineSoundtrack::FramesAt(1'500'000));
    EXPECT_EQ(track.Frames(), 66150);
    EXPECT_FALSE(track.ModuleEnded());
    track.Finish(2'000'000);  // a second finish does nothing
    EXPECT_EQ(track.Frames(), 66150);
  }
  EXPECT_EQ(Samples(Path("a.wav")), Samples(Path("b.wav")));
  EXPECT_EQ(fs::file_size(Path("a.wav")), 44u + 66150u * 4);
}

TEST_F(OfflineSoundtrackTest, AShowThatEndedByItselfLetsTheModuleRingOut) {
  TOfflineSoundtrack track;
  ASSERT_TRUE(track.Load(Path("short.it")));
  track.Start(Path("a.wav"), 0);
  track.Finish(1'500'000, TOfflineSoundtrack::TSoundEnd::seModuleEnd);
  EXPECT_TRUE(track.ModuleEnded());
  EXPECT_NEAR(static_cast<double>(track.Frames()) / 44100, 2.56, 0.01);
  EXPECT_EQ(fs::file_size(Path("a.wav")), 44u + static_cast<std::uintmax_t>(track.Frames()) * 4);
}

TEST_F(OfflineSoundtrackTest, RefusesMissingEmptyAndForeignFiles) {
  test::WriteText(Path("empty.it"), "");
  test::WriteText(Path("text.it"), "This is a text file, not a tracker module.\n");
  fs::create_directory(Path("folder.it"));
  // A device in the module's place must be refused, not read without end.
  for (const std::string& name : {Path("missing.it"), Path("empty.it"), Path("text.it"), Path("folder.it"),
                                  std::string("/dev/zero")}) {
    TOfflineSoundtrack track;
    EXPECT_FALSE(track.Load(name)) << name;
    track.Start(Path("never.wav"), 0);  // nothing to play: no file
    EXPECT_FALSE(fs::exists(Path("never.wav"))) << name;
  }
  TOfflineSoundtrack track;
  ASSERT_TRUE(track.Load(Path("short.it")));
  EXPECT_THROW(track.Start("/nonexistent/dir/a.wav", 0), std::exception);
}

}  // namespace
}  // namespace vt
