// A collection of owned items through its checkpoint: damaged or cut data
// ends in the reader's error, not in a huge collection.
#include "base/StateItems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Exception.h"

namespace vt {
namespace {

struct TItem {
  std::int32_t Value = 0;
  void VisitState(TStateVisitor& state) { state.Field(Value); }
};

// Written by the same VisitOwnedItems that reads it back: an 8-byte count, then three 4-byte
// values, 20 bytes in all.
std::vector<std::uint8_t> SaveThree() {
  std::vector<std::unique_ptr<TItem>> items;
  for (std::int32_t v : {4, 5, 6}) items.push_back(std::make_unique<TItem>(TItem{v}));
  std::vector<std::uint8_t> bytes;
  TStateWriter writer(bytes);
  VisitOwnedItems(writer, items);
  return bytes;
}

TEST(StateItems, DamagedOrCutDataRaisesTheReadersError) {
  const std::vector<std::uint8_t> bytes = SaveThree();
  ASSERT_EQ(bytes.size(), sizeof(std::uint64_t) + 3 * sizeof(std::int32_t));

  // The count comes first, so overwriting the first 8 bytes claims 2^60 items while the data still
  // holds three.
  std::vector<std::uint8_t> huge = bytes;
  const std::uint64_t count = std::uint64_t{1} << 60;
  std::memcpy(huge.data(), &count, sizeof count);
  // In order: a count far beyond the data, the last item one byte short (19 bytes), and the count
  // itself cut in half (4 bytes).
  std::vector<std::vector<std::uint8_t>> damaged = {
      huge,
      {bytes.begin(), bytes.end() - 1},
      {bytes.begin(), bytes.begin() + 4},
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    std::vector<std::unique_ptr<TItem>> items;
    TStateReader reader(damaged[i]);
    try {
      VisitOwnedItems(reader, items);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Checkpoint data ends early");
    }
    // Three items at most have data, and the bound leaves room for one more. A collection sized
    // from the count before reading would break it.
    EXPECT_LE(items.size(), 4u);
  }

  // Seven null pointers to start with: the load has to shrink the collection and also create the
  // items it keeps.
  std::vector<std::unique_ptr<TItem>> items(7);
  TStateReader reader(bytes);
  VisitOwnedItems(reader, items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2]->Value, 6);
}

}  // namespace
}  // namespace vt
