// The memory stream that record bytes are written into.
#include "archive/Streams.h"

#include <algorithm>
#include <utility>

namespace vt {

std::int64_t TMemoryStream::Write(std::span<const std::uint8_t> bytes) {
  const auto end = static_cast<std::size_t>(Position_) + bytes.size();
  // Grows only, so overwriting in the middle keeps the tail: with 10 bytes at position 4, writing
  // 3 ends at 7 and the size stays 10. A gap left by SetPosition is filled with zeros.
  if (end > Data_.size()) Data_.resize(end);
  std::copy(bytes.begin(), bytes.end(), Data_.begin() + Position_);
  Position_ = static_cast<std::int64_t>(end);
  return static_cast<std::int64_t>(bytes.size());
}

void TMemoryStream::SetPosition(std::int64_t position) { Position_ = std::max<std::int64_t>(0, position); }

std::vector<std::uint8_t> TMemoryStream::TakeData() {
  Position_ = 0;
  return std::exchange(Data_, {});
}

}  // namespace vt
