#include "database/work_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace tendra::work_array_test {
namespace {

TEST(WorkArrayViews, ThreeViewsOverlayOneAlignedStorage) {
  WorkArray wa(9);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(wa.words().data()) % 8, 0u);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(wa.word(k), 0);
  wa.dble(2) = 1.0;  // words 3 and 4
  EXPECT_EQ(wa.word(3), 0);
  EXPECT_EQ(wa.word(4), 0x3FF00000);
  wa.real(5) = -2.0f;
  EXPECT_EQ(static_cast<std::uint32_t>(wa.word(5)), 0xC0000000u);
  EXPECT_EQ(dble_view(wa.words()).size(), 4);  // word 9 is not part of a double
  // A span cut from an odd word keeps the double view aligned.
  const f1view<double> tail = dble_view(wa.words().subspan(2));
  EXPECT_EQ(tail(1), 1.0);
  EXPECT_EQ(real_view(wa.words())(5), -2.0f);
}

TEST(WorkArrayViews, WordsUnderRealAndDoubleArrays) {
  const std::vector<double> d = {1.0, -2.0};
  const std::span<const std::int32_t> dw = as_words(std::span<const double>(d));
  EXPECT_EQ(std::vector<std::int32_t>(dw.begin(), dw.end()),
            (std::vector<std::int32_t>{0, 0x3FF00000, 0, static_cast<std::int32_t>(0xC0000000u)}));
  std::vector<float> r(3, 0.0f);
  const std::span<std::int32_t> rw = as_words(std::span<float>(r));
  ASSERT_EQ(rw.size(), 3u);
  rw[1] = 0x3F800000;  // the words are the floats' own storage
  EXPECT_EQ(r[1], 1.0f);
}

TEST(WorkArrayViews, WordMovesHandleOverlap) {
  WorkArray wa(10);
  for (int k = 1; k <= 10; ++k) wa.word(k) = k;
  move_words(wa.words(), 3, 1, 6);  // down over itself
  EXPECT_EQ(std::vector<int>(wa.words().begin(), wa.words().end()),
            (std::vector<int>{3, 4, 5, 6, 7, 8, 7, 8, 9, 10}));
  move_words(wa.words(), 1, 4, 4);  // up over itself
  EXPECT_EQ(std::vector<int>(wa.words().begin(), wa.words().end()),
            (std::vector<int>{3, 4, 5, 3, 4, 5, 6, 8, 9, 10}));
  clear_words(wa.words(), 2, 3);
  EXPECT_EQ(wa.word(1), 3);
  EXPECT_EQ(wa.word(2), 0);
  EXPECT_EQ(wa.word(4), 0);
  EXPECT_EQ(wa.word(5), 4);
}

}  // namespace
}  // namespace tendra::work_array_test
