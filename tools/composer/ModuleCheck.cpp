// Renders a module with libopenmpt and prints its figures: duration,
// channels, load messages, peak, longest quiet stretch and the loudness of
// each stretch of a few seconds, for balancing the song by measurement.
//   vt_module_check MODULE.it [SECONDS_PER_LINE]
//   vt_module_check MODULE.it --stems FROM TO   (loudness of each channel alone)
//   vt_module_check MODULE.it --orders          (when each order position starts)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <libopenmpt/libopenmpt_ext.hpp>
#include <sstream>
#include <string>
#include <vector>

// The loudness of each channel played alone between two times. Each pass
// plays from the start, so notes still ringing from before FROM count.
int Stems(const std::vector<char>& data, double from, double to) {
  std::ostringstream log;
  openmpt::module_ext probe(data, log);
  const int channels = probe.get_num_channels();
  for (int solo = 0; solo < channels; ++solo) {
    openmpt::module_ext mod(data, log);
    auto* live = static_cast<openmpt::ext::interactive*>(mod.get_interface(openmpt::ext::interactive_id));
    for (int ch = 0; ch < channels; ++ch) live->set_channel_mute_status(ch, ch != solo);
    std::vector<float> buf(2 * 1024);
    double sum = 0, peak = 0, frames = 0, played = 0;
    while (played < to * 44100) {
      std::size_t got = mod.read_interleaved_stereo(44100, 1024, buf.data());
      if (got == 0) break;
      played += static_cast<double>(got);
      if (played < from * 44100) continue;
      for (std::size_t i = 0; i < 2 * got; ++i) {
        sum += buf[i] * buf[i];
        peak = std::max(peak, static_cast<double>(std::abs(buf[i])));
      }
      frames += static_cast<double>(got);
    }
    std::printf("channel %2d  rms %6.1f dB  peak %6.1f dB\n", solo + 1,
                20 * std::log10(std::sqrt(sum / (2 * frames + 1)) + 1e-9), 20 * std::log10(peak + 1e-9));
  }
  return 0;
}

// The start time of every order position, as the player computes it (tempo
// changes and pattern breaks included), for lining sections up with scenes.
int Orders(const std::vector<char>& data) {
  std::ostringstream log;
  openmpt::module mod(data, log);
  for (int order = 0; order < mod.get_num_orders(); ++order)
    std::printf("order %3d  pattern %3d  %8.3f s\n", order, mod.get_order_pattern(order),
                mod.set_position_order_row(order, 0));
  return 0;
}

int main(int argc, char** argv) {
  const std::string mode = argc > 2 ? argv[2] : "";
  const bool orders = mode == "--orders" && argc == 3;
  const bool stems = mode == "--stems" && argc == 5;
  // A missing or unreadable step (or a mistyped option) would print a line per frame.
  const double step = argc == 3 && !orders ? std::atof(argv[2]) : 8.0;
  if (argc < 2 || (!orders && !stems && (argc > 3 || step <= 0))) {
    std::fprintf(stderr, "usage: vt_module_check MODULE [SECONDS_PER_LINE]\n"
                         "       vt_module_check MODULE --stems FROM TO\n"
                         "       vt_module_check MODULE --orders\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "vt_module_check: cannot read %s\n", argv[1]);
    return 1;
  }
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::ostringstream log;
  try {
    if (orders) return Orders(data);
    if (stems) return Stems(data, std::atof(argv[3]), std::atof(argv[4]));
    openmpt::module mod(data, log);
    mod.set_repeat_count(0);
    mod.ctl_set_text("play.at_end", "stop");
    std::printf("duration %.2f s, channels %d, patterns %d, orders %d, instruments %d\n",
                mod.get_duration_seconds(), mod.get_num_channels(), mod.get_num_patterns(),
                mod.get_num_orders(), mod.get_num_instruments());
    std::printf("log: '%s' warnings: '%s'\n", log.str().c_str(), mod.get_metadata("warnings").c_str());
    constexpr int kRate = 44100;
    std::vector<float> buf(2 * 1024);
    double peak = 0, sum = 0, blockSum = 0, frames = 0, longestQuiet = 0, quiet = 0, blockPeak = 0;
    std::size_t blockFrames = 0, block = 0;
    for (;;) {
      std::size_t got = mod.read_interleaved_stereo(kRate, 1024, buf.data());
      if (got == 0) break;
      for (std::size_t i = 0; i < got; ++i) {
        double l = buf[2 * i], r = buf[2 * i + 1];
        double a = std::max(std::abs(l), std::abs(r));
        peak = std::max(peak, a);
        blockPeak = std::max(blockPeak, a);
        sum += l * l + r * r;
        blockSum += l * l + r * r;
        quiet = a < 0.001 ? quiet + 1 : 0;
        longestQuiet = std::max(longestQuiet, quiet);
        ++blockFrames;
        if (blockFrames >= static_cast<std::size_t>(step * kRate)) {
          double rms = std::sqrt(blockSum / (2.0 * static_cast<double>(blockFrames)));
          std::printf("%6.1f s  rms %6.1f dB  peak %6.1f dB\n", static_cast<double>(block) * step,
                      20 * std::log10(rms + 1e-9), 20 * std::log10(blockPeak + 1e-9));
          ++block;
          blockFrames = 0;
          blockSum = 0;
          blockPeak = 0;
        }
      }
      frames += static_cast<double>(got);
    }
    std::printf("rendered %.2f s, peak %.4f (%.2f dBFS), rms %.2f dBFS, longest quiet %.2f s\n", frames / kRate,
                peak, 20 * std::log10(peak + 1e-9), 20 * std::log10(std::sqrt(sum / (2 * frames)) + 1e-9),
                longestQuiet / kRate);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cannot load: %s\n%s", e.what(), log.str().c_str());
    return 1;
  }
  return 0;
}
