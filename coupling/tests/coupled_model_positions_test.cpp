// The coupled model's positions over a test-built nested array database.
#include "coupling/coupled_model_positions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"

namespace tendra::test::coupled_model_positions_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 69;
// Start positions of the database in the two views. They agree if kQ counts two-word items: 2 x
// (501 - 1) + 1 = 1001. A nested array starting at 1 is therefore expected at kP or kQ itself.
constexpr int kP = 1001, kQ = 501;
constexpr int kNikbdy = 150;

class NestedDatabase {
 public:
  // Every nested array the routine looks up, with the wave kind `kind`;
  // `skip` is left undefined.
  explicit NestedDatabase(int kind, int skip = 0) {
    int ierr = 0;
    DMSOPN(db_, static_cast<int>(db_.size()), 800, 0, kPrint, ierr);
    std::vector<int> numbers = {11, 12, 13, 20, 21, 22, 37, 62, 65};
    for (int n = 41; n <= 54; ++n) numbers.push_back(n);
    for (const int n : {73,  74,  75,  77,  90,  91,  95,  96,  98,  99,  664, 657, 658, 155,
                        156, 154, 157, 158, 785, 650, 763, 764, 765, 766, 715, 760, 767}) {
      numbers.push_back(n);
    }
    for (const int n : numbers) {
      if (n == skip) continue;
      int iadr = 0;
      // Array 11 must reach word 219 and array 20 must hold two body records; 30 words cover the
      // highest word used in the others. Arrays 98 and 785 are defined with type 2.
      DEFAL1(db_, n, n == 11 ? 220 : (n == 20 ? 2 * kNikbdy : 30), n == 98 || n == 785 ? 2 : 1,
             iadr, n, ierr);
    }
    EXPECT_EQ(ierr, 0);
    word(11, 27) = kNikbdy;
    word(11, 28) = 40;
    // The values are all different, so a count taken from the wrong word shows up in the
    // comparison of I[9] to I[14] and I[53].
    word(11, 204) = 4;
    word(11, 205) = 5;
    word(11, 194) = 6;
    word(11, 219) = 7;
    word(11, 153) = 8;
    word(650, 2) = kind;
    word(650, 16) = 4;
    word(650, 19) = 19;
    word(650, 20) = 20;
    word(650, 23) = 23;
    word(650, 24) = 24;
    // Nonzero in both body records, so that the test can see the routine clear them.
    word(20, 146) = 9;
    word(20, 146 + kNikbdy) = 9;
    for (int w = 1; w <= 30; ++w) {
      word(65, w) = 100 + w;
      real(62, w) = 0.5F * static_cast<float>(w);
    }
    // Has to come after the loop, which writes the integer 114 into the same word.
    real(65, 14) = 2.5F;
  }
  std::int32_t& word(int n, int w) { return db_[static_cast<std::size_t>(start(n) + w - 2)]; }
  float& real(int n, int w) { return *reinterpret_cast<float*>(&word(n, w)); }
  int start(int n) {
    int a = 0, ierr = 0;
    DMSADR(db_, n, a, 1, ierr);
    return a;
  }
  std::span<std::int32_t> words() { return db_; }

 private:
  std::vector<std::int32_t> db_ = std::vector<std::int32_t>(12000, 0);
};

TEST(CoupledModelPositions, PositionsCountFromArray331InBothViews) {
  NestedDatabase db(2);
  db.word(11, 90) = 2;  // ca
  CoupledModelPositions out;
  // Starts at a nonzero value so that the check for 0 proves the routine sets the status itself;
  // the other successful calls do the same.
  int ierr = 9;
  // The call is for two bodies, and word 146 is expected to be cleared in both of their records.
  INI_COUPLED_QAVO(2, db.words(), kP, kQ, 3, out, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(out.I[15], kP + db.start(11) - 1);
  EXPECT_EQ(out.I[17], kP + db.start(20) - 1);
  EXPECT_EQ(out.I[36], kP + db.start(664) - 1);
  EXPECT_EQ(out.I[42], kQ + db.start(98) - 1);
  EXPECT_EQ(out.I[48], kQ + db.start(785) - 1);
  EXPECT_EQ(out.I[58], kQ + db.start(763) - 1);
  EXPECT_EQ(out.I[59], kQ + db.start(764) - 1);
  EXPECT_EQ(out.I[60], kP + db.start(760) - 1);
  EXPECT_EQ(out.I[65], kP + db.start(37) - 1);
  EXPECT_EQ((std::vector<int>{out.I[9], out.I[10], out.I[11], out.I[12], out.I[13], out.I[14],
                              out.I[53]}),
            (std::vector<int>{kNikbdy, 40, 4, 5, 6, 7, 8}));
  // ca = 2: word 12 of nested array 65 and its real word 14.
  EXPECT_EQ(out.I[49], 112);
  EXPECT_EQ(out.R50, 2.5F);
  // Kind 2 with word 16 = 4: 2 / sqrt(4).
  EXPECT_EQ(out.I[62], 19);
  EXPECT_EQ(out.I[63], 20);
  EXPECT_EQ(out.R67, 1.0F);
  EXPECT_EQ(db.word(20, 146), 0);
  EXPECT_EQ(db.word(20, 146 + kNikbdy), 0);
}

TEST(CoupledModelPositions, WaveKindsAndModes) {
  {
    // Kind 1 reads no incident-wave components: the start of the database.
    NestedDatabase db(1, 785);
    CoupledModelPositions out;
    int ierr = 9;
    INI_COUPLED_QAVO(1, db.words(), kP, kQ, 3, out, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(out.I[48], kQ);
  }
  {
    // Kind 3: the second pair of component arrays, 1.0 whatever word 16.
    NestedDatabase db(3);
    db.word(11, 91) = 3;  // cb, with ca 0
    CoupledModelPositions out;
    int ierr = 9;
    INI_COUPLED_QAVO(1, db.words(), kP, kQ, 3, out, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(out.I[58], kQ + db.start(765) - 1);
    // Kind 3 takes word 23 of array 650, where kind 2 took word 19, just as it takes array 765 in
    // place of 763.
    EXPECT_EQ(out.I[62], 23);
    EXPECT_EQ(out.R67, 1.0F);
    // With ca 0 and cb 3 the value is real word 5 of nested array 62, whose word w holds w / 2.
    // With ca set it came from array 65.
    EXPECT_EQ(out.R50, 0.5F * 5);
  }
  {
    // Static module: no wave data; the kind word cleared.
    NestedDatabase db(2);
    db.word(11, 90) = 2;
    CoupledModelPositions out;
    int ierr = 9;
    // Mode 2 in place of 3 is the only change in the call. Positions that are not looked up come
    // back as kP, the start of the database, and not as 0.
    INI_COUPLED_QAVO(1, db.words(), kP, kQ, 2, out, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(out.I[60], kP);
    EXPECT_EQ(out.I[61], kP);
    EXPECT_EQ(out.I[64], kP);
    EXPECT_EQ(out.I[49], 0);
    EXPECT_EQ(out.R50, 0.0F);
    EXPECT_EQ(out.I[62], 0);
    EXPECT_EQ(out.R67, 0.0F);
    // Cleared in the database itself, so a later reader of array 650 finds no wave kind either.
    EXPECT_EQ(db.word(650, 2), 0);
  }
}

TEST(CoupledModelPositions, MissingNestedArrayIsReported) {
  NestedDatabase db(2, 664);
  CoupledModelPositions out;
  int ierr = 0;
  UnitCapture capture(kPrint);
  INI_COUPLED_QAVO(1, db.words(), kP, kQ, 3, out, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = capture.lines();
  ASSERT_GE(lines.size(), 3U);
  EXPECT_EQ(lines[lines.size() - 3], "   *** ERROR RETURN FROM ROUTINE - INI_COUPLED_QAVO - ***");
  // Array 11 is defined, yet its position is not handed out: the missing array 664 leaves I[15] at
  // 0.
  EXPECT_EQ(out.I[15], 0);
}

}  // namespace
}  // namespace tendra::test::coupled_model_positions_test
