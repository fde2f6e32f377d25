// The two text-graphics libraries the show's conversion is compared with,
// each turning one 80 by 50 frame into terminal bytes the way its own
// tools do: libcaca dithers the bitmap onto an 80 by 50 canvas and exports
// it as UTF-8 with ANSI colours; chafa draws the pixels onto an 80 by 50
// canvas (16 colours or truecolor) and prints it. Benchmarks only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vt::bench {

class TCacaPeer {
 public:
  TCacaPeer();
  ~TCacaPeer();
  TCacaPeer(const TCacaPeer&) = delete;
  TCacaPeer& operator=(const TCacaPeer&) = delete;
  // pixels: 80 x 50 raw values (blue in the low byte). Returns the bytes
  // the export produced.
  std::size_t Render(const std::uint32_t* pixels);

 private:
  void* Canvas_;
  void* Dither_;
};

enum class TChafaColors { ch16, chTrueColor };

class TChafaPeer {
 public:
  explicit TChafaPeer(TChafaColors colors);
  ~TChafaPeer();
  TChafaPeer(const TChafaPeer&) = delete;
  TChafaPeer& operator=(const TChafaPeer&) = delete;
  // pixels: 80 x 50 raw values, alpha 255. Returns the printed bytes.
  std::size_t Render(const std::uint32_t* pixels);

 private:
  void* Config_;
  void* Canvas_;
  void* TermInfo_;
};

}  // namespace vt::bench
