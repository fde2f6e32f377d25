// The module writer, read back by libopenmpt: header values, the order list
// and its end marker, instruments and the cells of the patterns.
#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>
#include <sstream>

#include "Instrument.h"
#include "ItWriter.h"
#include "Song.h"

namespace vt {
namespace {

class ItWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    Song_ = ParseSong(
        "title \"Round Trip\"\ntempo 133\nspeed 4\nglobalvolume 100\n"
        "instrument kick kind=kick seconds=0.1\ninstrument lead kind=tone wave=square cycle=0.2 release=0.1\n"
        "channel a instrument=kick pan=0\nchannel b instrument=lead pan=64 volume=40\nchannel c instrument=lead\n"
        "pattern first 32\n  a x ./3 xv12\n  b ./2 F#4v33:H46 == ^^\n  c @kick C-6p16\n"
        "pattern second 40\n  b .:T78\n"
        "order second first second\n");
    for (const TInstrumentDef& def : Song_.Instruments) Instruments_.push_back(MakeInstrument(def, Song_.Tempo));
    Bytes_ = WriteImpulseModule(Song_, Instruments_);
    Module_ = std::make_unique<openmpt::module>(Bytes_, Log_);
  }
  std::int32_t Cell(std::int32_t pattern, std::int32_t row, std::int32_t channel, int what) {
    return Module_->get_pattern_row_channel_command(pattern, row, channel, what);
  }

  TSong Song_;
  std::vector<TInstrumentData> Instruments_;
  std::vector<std::uint8_t> Bytes_;
  std::ostringstream Log_;
  std::unique_ptr<openmpt::module> Module_;
};

TEST_F(ItWriter, HeaderOrdersAndInstrumentsReadBack) {
  EXPECT_EQ(Log_.str(), "");
  EXPECT_EQ(Module_->get_metadata("warnings"), "");
  EXPECT_EQ(Module_->get_metadata("title"), "Round Trip");
  EXPECT_EQ(Module_->get_metadata("tracker"), "Impulse Tracker 2.14");
  EXPECT_EQ(Module_->get_num_channels(), 3);
  EXPECT_EQ(Module_->get_num_orders(), 3);  // the end marker is not an order
  EXPECT_EQ(Module_->get_order_pattern(0), 1);
  EXPECT_EQ(Module_->get_order_pattern(1), 0);
  EXPECT_EQ(Module_->get_pattern_num_rows(0), 32);
  EXPECT_EQ(Module_->get_pattern_num_rows(1), 40);
  EXPECT_EQ(Module_->get_instrument_names(), (std::vector<std::string>{"kick", "lead"}));
  EXPECT_EQ(Module_->get_current_speed(), 4);
  EXPECT_EQ(Module_->get_current_tempo(), 133);
  // 40 + 32 + 40 rows at 4 ticks of 2.5 / 133 s, the tempo turning to 0x78
  // on the first row.
  EXPECT_NEAR(Module_->get_duration_seconds(), (40 + 40) * 4 * 2.5 / 120 + 32 * 4 * 2.5 / 120, 0.05);
}

TEST_F(ItWriter, CellsReadBack) {
  using M = openmpt::module;
  EXPECT_EQ(Cell(0, 0, 0, M::command_note), 61);  // libopenmpt numbers notes from 1
  EXPECT_EQ(Cell(0, 0, 0, M::command_instrument), 1);
  EXPECT_EQ(Cell(0, 4, 0, M::command_volume), 12);
  EXPECT_EQ(Cell(0, 2, 1, M::command_note), 55);
  EXPECT_EQ(Cell(0, 2, 1, M::command_instrument), 2);
  EXPECT_EQ(Cell(0, 2, 1, M::command_volume), 33);
  EXPECT_EQ(Cell(0, 2, 1, M::command_parameter), 0x46);
  EXPECT_EQ(Module_->format_pattern_row_channel_command(0, 3, 1, M::command_note), "===");
  EXPECT_EQ(Module_->format_pattern_row_channel_command(0, 4, 1, M::command_note), "^^^");
  EXPECT_EQ(Cell(0, 0, 2, M::command_note), 73);
  EXPECT_EQ(Cell(0, 0, 2, M::command_instrument), 1);
  EXPECT_EQ(Cell(0, 1, 2, M::command_note), 0);
  EXPECT_EQ(Module_->format_pattern_row_channel_command(0, 0, 2, M::command_volumeffect), "p");  // panning
  EXPECT_EQ(Cell(0, 0, 2, M::command_volume), 16);
}

TEST_F(ItWriter, SamplesAreSignedSixteenBit) {
  // The first sample's data is the last block of the file: its bytes are the
  // samples as written, little-endian.
  const auto& pcm = Instruments_[1].Sample.Pcm;
  std::size_t start = Bytes_.size() - 2 * pcm.size();
  for (std::size_t i = 0; i < pcm.size(); i += 97) {
    auto v = static_cast<std::int16_t>(Bytes_[start + 2 * i] | (Bytes_[start + 2 * i + 1] << 8));
    ASSERT_EQ(v, pcm[i]) << i;
  }
  // Signed data read as signed: the rendered tone is centred on zero.
  std::vector<float> out(2 * 44100);
  Module_->set_position_order_row(1, 0);
  Module_->read_interleaved_stereo(44100, 22050, out.data());
  double sum = 0, energy = 0;
  for (std::size_t i = 0; i < 2 * 22050; ++i) {
    sum += out[i];
    energy += out[i] * out[i];
  }
  EXPECT_GT(energy, 1.0);
  EXPECT_LT(std::abs(sum) / 44100, 0.01);
}

}  // namespace
}  // namespace vt
