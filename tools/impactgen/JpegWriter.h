// Encoding a 24-bit picture as a baseline JPEG with libjpeg.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vt::impact {

// How the two colour-difference planes are stored: at every pixel, or
// one sample per 2 x 2 pixels (a quarter of the colour data to decode).
enum class TChromaSampling { csFull, csHalf };

// rgb: width * height * 3 bytes, red first, rows top-down. Quality 1..100.
// Huffman tables are optimised for the picture. Raises vt::Exception when
// libjpeg reports an error or a side exceeds the format's 65500-pixel limit.
std::vector<std::uint8_t> EncodeJpeg(std::span<const std::uint8_t> rgb, std::int32_t width,
                                     std::int32_t height, int quality, TChromaSampling sampling);

}  // namespace vt::impact
