// The body storage: groups sized only when they must grow, handles and
// scalars cleared by every allocation, body copies refreshed block by block
// from the body-system work array.
#include "bodies/coupled/body_storage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::body_storage_test {
namespace {

constexpr int kPrint = 71;

// The stor_ accessors reach state that outlives a single test, so it is reset both before and
// after each one. Without that, arrays grown by one test would still be large enough in the next
// and would not be allocated there.
struct FreshStorage : ::testing::Test {
  FreshStorage() { body_storage_reset(); }
  ~FreshStorage() override { body_storage_reset(); }
};

// A body-system work array with arrays 11 (control: word 26 NBDY) and the
// eight copied arrays, each block k of body i holding 1000 i + k (array 81
// as integers).
struct BodyWords {
  // One work array holds integers and reals alike. The 4000 words have room for 22 bodies: 300
  // control words plus 163 copied words per body.
  std::vector<std::int32_t> iwa = std::vector<std::int32_t>(4000, 0);
  std::vector<std::int32_t> ipdms = std::vector<std::int32_t>(899, 0);
  // Next free word, counted from 1 like the starts kept in ipdms.
  int next = 1;

  // Array 11 is placed first and so starts at word 1; its word 26 is then iwa[1 + 24], index 25.
  explicit BodyWords(int nbody) {
    place(11, 300);
    iwa[static_cast<std::size_t>(ipdms[10] + 24)] = nbody;
    for (const auto& [n, rows] : kCopied) {
      place(n, rows * nbody);
      for (int i = 1; i <= nbody; ++i)
        for (int k = 1; k <= rows; ++k) set(n, (i - 1) * rows + k, 1000.0F * i + k, n == 81);
    }
  }
  // Neither the array number nor the remaining room is checked, so the caller must stay within
  // both vectors.
  void place(int n, int words) {
    ipdms[static_cast<std::size_t>(n - 1)] = next;
    next += words;
  }
  // Start and j both count from 1, hence the 2 taken off. Array 661 starts at word 301, so its
  // word 13 is iwa[312]. Reals are stored as their bit pattern, because reals() reads the same
  // words back as floats.
  void set(int n, int j, float v, bool as_int) {
    std::int32_t& w = iwa[static_cast<std::size_t>(ipdms[static_cast<std::size_t>(n - 1)] + j - 2)];
    if (as_int)
      w = static_cast<std::int32_t>(v);
    else
      w = std::bit_cast<std::int32_t>(v);
  }
  // A view and not a copy: a later set() shows through it, and it must not outlive this object.
  f1view<const float> reals() const {
    return {reinterpret_cast<const float*>(iwa.data()), static_cast<std::ptrdiff_t>(iwa.size())};
  }
  // Array number and words per body.
  static constexpr std::pair<int, int> kCopied[] = {{661, 12}, {664, 9},   {715, 6}, {81, 7},
                                                    {24, 3},   {662, 108}, {666, 6}, {684, 12}};
};

// Zero items and zero columns still give one of each, while zero bodies leave the body arrays
// empty.
TEST_F(FreshStorage, NoBodiesLeaveTheBodyGroupOutAndOneItemAndColumn) {
  int ierr = 0;
  ALLOCATE_STOR(0, 3, 0, 0, 4, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(stor_bodies().allocated);
  EXPECT_TRUE(stor_bodies().STOR_BDY_STATE.empty());
  EXPECT_EQ(stor_items().STOR_ITEM_HANDLE.size(), 1u);
  EXPECT_EQ(stor_items().STOR_ITEM_NAME.size(), 1u);
  EXPECT_EQ(stor_items().STOR_ITEM_NAME_PACKED.size(), 30u);
  EXPECT_EQ(stor_items().STOR_ITEM_INFO.size(), 4u);
  EXPECT_EQ(stor_columns().STOR_COL_POS.size(), 3u);
  EXPECT_EQ(stor_state().size[0], 0);
  EXPECT_EQ(stor_state().size[1], 1);
  EXPECT_EQ(stor_state().size[2], 1);
  const BodyWords w(0);
  // With no bodies there is nothing to copy, yet the time is still recorded.
  STOR_COPY_BODIES(w.iwa, w.reals(), w.ipdms, 2.5F, 3, 1, true, 7);
  EXPECT_TRUE(stor_bodies().STOR_BDY_STATE.empty());
  EXPECT_EQ(stor_scalars().STOR_TIME, 2.5F);
}

TEST_F(FreshStorage, OnlyGroupsThatGrowAreAllocatedAgainAndHandlesAndScalarsAlwaysClear) {
  int ierr = 0;
  ALLOCATE_STOR(2, 3, 5, 4, 4, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(stor_bodies().STOR_FORCE.size(), 36u);
  // Nonzero marks in the last element of each group: a mark that survives a later call proves that
  // the group was kept.
  stor_bodies().STOR_FORCE[35] = 9.0F;
  stor_items().STOR_ITEM_HANDLE.assign(5, 42);
  stor_items().STOR_ITEM_HANDLE2.assign(5, 43);
  stor_items().STOR_ITEM_INFO[19] = 8;
  stor_columns().STOR_COL_POS[11] = 7.0F;
  STOR_SET_FLAG(4);
  stor_scalars().STOR_TIME = 12.0F;
  stor_state().setup_done = true;

  // Equal or smaller counts: nothing is allocated again.
  ALLOCATE_STOR(1, 3, 5, 2, 4, kPrint, ierr);
  EXPECT_EQ(stor_bodies().STOR_FORCE[35], 9.0F);
  EXPECT_EQ(stor_items().STOR_ITEM_INFO[19], 8);
  EXPECT_EQ(stor_columns().STOR_COL_POS[11], 7.0F);
  EXPECT_EQ(stor_items().STOR_ITEM_HANDLE, std::vector<std::int32_t>(5, 0));
  EXPECT_EQ(stor_items().STOR_ITEM_HANDLE2, std::vector<std::int32_t>(5, 0));
  EXPECT_EQ(stor_scalars().STOR_MODE, 0);
  EXPECT_EQ(stor_scalars().STOR_TIME, 0.0F);
  EXPECT_TRUE(stor_state().setup_done);
  // The recorded size stays at the 2 bodies allocated earlier, not the 1 just asked for.
  EXPECT_EQ(stor_state().size[0], 2);

  // A larger item count: the item group alone is allocated again.
  ALLOCATE_STOR(2, 3, 9, 4, 4, kPrint, ierr);
  EXPECT_EQ(stor_items().STOR_ITEM_HANDLE.size(), 9u);
  EXPECT_EQ(stor_items().STOR_ITEM_INFO[19], 0);
  EXPECT_EQ(stor_state().size[1], 9);
  EXPECT_EQ(stor_bodies().STOR_FORCE[35], 9.0F);
  EXPECT_EQ(stor_columns().STOR_COL_POS[11], 7.0F);

  // A larger body count: every array of the body group, the integer ones
  // included.
  stor_bodies().STOR_BDY_KIND.assign(2, 5);
  // 3 x 2 needs the same 36 force words as the earlier 2 x 3, so the length cannot reveal a new
  // allocation; the cleared mark does.
  ALLOCATE_STOR(3, 2, 9, 4, 4, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(stor_state().size[0], 3);
  EXPECT_EQ(stor_bodies().STOR_FORCE, std::vector<float>(36, 0.0F));
  EXPECT_EQ(stor_bodies().STOR_BDY_KIND, std::vector<std::int32_t>(3, 0));
  EXPECT_EQ(stor_bodies().STOR_BDY_WORD9.size(), 3u);
  EXPECT_EQ(stor_bodies().copy_662.size(), 324u);
  EXPECT_EQ(stor_columns().STOR_COL_POS[11], 7.0F);
}

TEST_F(FreshStorage, SetUpRecordsKindsAndCopiesEveryBodyArrayBlockByBlock) {
  int ierr = 0;
  ALLOCATE_STOR(2, 1, 4, 1, 4, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  BodyWords w(2);
  // Words per body record in ikbdy. The kind is word 5 and the second recorded value word 9, so
  // body 2 has them at 150 + 4 and 150 + 8.
  const int lrec = 150;
  std::vector<std::int32_t> ikbdy(2 * lrec, 0);
  ikbdy[4] = 1;
  ikbdy[8] = 11;
  ikbdy[lrec + 4] = 2;
  ikbdy[lrec + 8] = 12;
  stor_bodies().STOR_FORCE.assign(12, 3.0F);
  STOR_SETUP(w.iwa, w.reals(), w.ipdms, lrec, ikbdy, 2, 2, 1, 1, 1.0F, 1025.0F, 1.2F, 9.81F,
             300.0F);
  const StorageBodies& b = stor_bodies();
  EXPECT_EQ(b.STOR_BDY_KIND, (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(b.STOR_BDY_WORD9, (std::vector<std::int32_t>{11, 12}));
  EXPECT_EQ(stor_scalars().mode, 2);
  EXPECT_EQ(stor_scalars().depth, 300.0F);
  // The set-up call has already made these copies; no separate copy call comes before the checks.
  // Array 81 arrives as integers and is compared as floats.
  const std::pair<const std::vector<float>*, int> copies[] = {
      {&b.STOR_BDY_STATE, 12}, {&b.STOR_BDY_TRANSF, 9}, {&b.STOR_BDY_MOTION, 6},
      {&b.copy_81, 7},         {&b.copy_24, 3},         {&b.copy_662, 108},
      {&b.copy_666, 6},        {&b.copy_684, 12}};
  for (const auto& [a, rows] : copies) {
    ASSERT_EQ(a->size(), static_cast<std::size_t>(2 * rows));
    for (int i = 1; i <= 2; ++i)
      for (int k = 1; k <= rows; ++k)
        EXPECT_EQ((*a)[static_cast<std::size_t>((i - 1) * rows + k - 1)], 1000.0F * i + k)
            << "rows " << rows << " body " << i << " word " << k;
  }

  // A later copy takes the latest state and leaves the force components.
  w.set(661, 13, -5.0F, false);
  // Word 8 is the first of body 2, as array 81 has 7 words per body. Reading 6.0 back shows that
  // the integer is converted, not reinterpreted.
  w.set(81, 8, 6, true);
  STOR_COPY_BODIES(w.iwa, w.reals(), w.ipdms, 0.25F, 10, 2, true, 1);
  EXPECT_EQ(b.STOR_BDY_STATE[12], -5.0F);
  EXPECT_EQ(b.copy_81[7], 6.0F);
  EXPECT_EQ(b.STOR_FORCE, std::vector<float>(12, 3.0F));
  EXPECT_EQ(stor_scalars().STOR_TIME, 0.25F);
  EXPECT_EQ(stor_scalars().count, 10);
  EXPECT_TRUE(stor_scalars().newblk);

  // Bodies count from 1; kind and word 9 come from what the set-up recorded for body 2.
  STOR_SELECT(2);
  EXPECT_EQ(stor_scalars().body, 2);
  EXPECT_EQ(stor_scalars().kind, 2);
  EXPECT_EQ(stor_scalars().word9, 12);
}

}  // namespace
}  // namespace tendra::test::body_storage_test
