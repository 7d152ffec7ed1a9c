// [EffectSlotIndex] adds, changes and erases in any order agree with a plain map, across growth and
// the back-shifts of erased runs.
#include "framework/presentation/EffectSlotIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

TEST(EffectSlotIndexTest, AgreesWithAMapThroughChurn) {
  // Addresses spaced like objects of one size, so that many share low bits.
  std::vector<std::uintptr_t> keys;
  for (std::uintptr_t i = 1; i <= 3000; ++i) keys.push_back(i * 0x1c0);
  std::mt19937 random(11);
  EffectSlotIndex index;
  std::unordered_map<const void*, std::size_t> expected;
  for (int step = 0; step < 60000; ++step) {
    const void* key = reinterpret_cast<const void*>(keys[random() % keys.size()]);
    if (random() % 3 == 0) {
      index.Erase(key);
      expected.erase(key);
    } else {
      const std::size_t slot = random() % 100000;
      index.Set(key, slot);
      expected[key] = slot;
    }
    if (step % 997 == 0) {
      ASSERT_EQ(index.size(), expected.size());
      for (const std::uintptr_t k : keys) {
        const auto found = expected.find(reinterpret_cast<const void*>(k));
        ASSERT_EQ(index.Find(reinterpret_cast<const void*>(k)),
                  found == expected.end() ? EffectSlotIndex::kNone : found->second)
            << step;
      }
    }
  }
  EXPECT_EQ(index.Find(nullptr), EffectSlotIndex::kNone);
  index.Clear();
  EXPECT_EQ(index.Find(reinterpret_cast<const void*>(keys[0])), EffectSlotIndex::kNone);
}

}  // namespace
