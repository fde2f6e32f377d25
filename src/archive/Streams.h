// The small stream abstraction that archive records are written into: a
// target that takes bytes at its current position and says how many it
// took, and a growable memory stream.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vt {

class TStream {
 public:
  virtual ~TStream() = default;
  // Writes the bytes at the current position and advances past them.
  // Returns the number of bytes taken (fewer than given on failure).
  virtual std::int64_t Write(std::span<const std::uint8_t> bytes) = 0;
};

// A stream over a byte vector: writes overwrite and extend the data from
// the current position.
class TMemoryStream : public TStream {
 public:
  std::int64_t Write(std::span<const std::uint8_t> bytes) override;

  std::int64_t Position() const { return Position_; }
  void SetPosition(std::int64_t position);
  std::int64_t Size() const { return static_cast<std::int64_t>(Data_.size()); }
  const std::vector<std::uint8_t>& Data() const { return Data_; }
  std::vector<std::uint8_t> TakeData();

 private:
  std::vector<std::uint8_t> Data_;
  std::int64_t Position_ = 0;
};

}  // namespace vt
