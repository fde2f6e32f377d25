// A scene's state as bytes, for checkpoints of the show: the same Visit
// method of an object both saves and restores, so the list of what changes
// while a scene plays is written once. Resources that never change once
// loaded (pictures, fonts, tables) are not visited.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace vt {

class TStateVisitor {
 public:
  virtual ~TStateVisitor() = default;

  // True when the visit writes the saved bytes back into the fields.
  virtual bool Loading() const = 0;
  // The raw bytes of one field, in either direction.
  virtual void Bytes(void* data, std::size_t size) = 0;

  template <class T>
    requires std::is_trivially_copyable_v<T>
  void Field(T& value) {
    Bytes(&value, sizeof value);
  }

  // Several fields of trivially copyable types, in order.
  template <class... T>
  void Fields(T&... values) {
    (Field(values), ...);
  }

  // Size then elements; a load resizes the vector first.
  template <class T, class A>
    requires std::is_trivially_copyable_v<T>
  void Vector(std::vector<T, A>& values) {
    std::uint64_t count = values.size();
    Field(count);
    if (Loading()) values.resize(CheckedCount(count, sizeof(T)));
    if (!values.empty()) Bytes(values.data(), values.size() * sizeof(T));
  }

 protected:
  // A count read back from saved bytes, refused when it cannot be there.
  virtual std::size_t CheckedCount(std::uint64_t count, std::size_t elementSize) const = 0;
};

// Appends every visited field to a byte vector.
class TStateWriter final : public TStateVisitor {
 public:
  explicit TStateWriter(std::vector<std::uint8_t>& out) : Out_(out) {}
  bool Loading() const override { return false; }
  void Bytes(void* data, std::size_t size) override;

 protected:
  std::size_t CheckedCount(std::uint64_t count, std::size_t elementSize) const override;

 private:
  std::vector<std::uint8_t>& Out_;
};

// Reads the fields back in the order they were written. Reading past the
// end raises vt::Exception("Checkpoint data ends early").
class TStateReader final : public TStateVisitor {
 public:
  explicit TStateReader(std::span<const std::uint8_t> in) : In_(in) {}
  bool Loading() const override { return true; }
  void Bytes(void* data, std::size_t size) override;
  // Bytes not read yet; 0 after a complete load.
  std::size_t Remaining() const { return In_.size() - Offset_; }

 protected:
  std::size_t CheckedCount(std::uint64_t count, std::size_t elementSize) const override;

 private:
  std::span<const std::uint8_t> In_;
  std::size_t Offset_ = 0;
};

}  // namespace vt
