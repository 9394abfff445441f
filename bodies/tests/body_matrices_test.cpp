// The group matrices of hydrodynamically coupled bodies: the group force
// is the sum of each body's three force vectors, the group mass holds each
// body's structural plus added mass and the coupling matrices between the
// bodies; a three-degree-of-freedom body keeps only its translations; a
// missing coupling record is refused.
#include "bodies/forces/body_matrices.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::body_matrices_test {
namespace {

constexpr int kUnit = 69;
constexpr int kNik = 10;

// Word of (r, c) of a 6 x 6 body matrix in four 3 x 3 blocks, from 1.
std::size_t block_word(int r, int c) {
  return static_cast<std::size_t>(9 * ((r > 3 ? 1 : 0) + (c > 3 ? 2 : 0)) + 3 * ((c - 1) % 3) +
                                  (r - 1) % 3);
}

// Bodies 1 and 3 of three bodies in one group, body 3 of three degrees of
// freedom; coupling record 2 joins them.
struct Group {
  std::vector<std::int32_t> ikbdy = std::vector<std::int32_t>(3 * kNik, 0);
  std::vector<std::int32_t> list = {1, 3};
  std::vector<std::int32_t> ihcpar = std::vector<std::int32_t>(9, 0);
  std::vector<std::int32_t> khcpl = std::vector<std::int32_t>(2 * 20, 0);
  std::vector<float> masbdy = std::vector<float>(3 * 108, 0.0F);
  std::vector<double> frcblk = std::vector<double>(3 * 18, 0.0);
  std::vector<float> rhcpl = std::vector<float>(80, 0.0F);
  std::vector<double> frcgrp = std::vector<double>(12, -1.0);
  std::vector<double> masgrp = std::vector<double>(144, -1.0);

  Group() {
    ikbdy[4] = 1, ikbdy[kNik + 4] = 1, ikbdy[2 * kNik + 4] = 3;
    for (int b = 1; b <= 3; ++b) {
      for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 6; ++c) {
          const std::size_t o = 108 * static_cast<std::size_t>(b - 1) + block_word(r, c);
          masbdy[o] = static_cast<float>(100 * b + 10 * r + c);  // structural
          masbdy[o + 36] = static_cast<float>(r == c ? b : 0);   // added
          masbdy[o + 72] = 9999.0F;                              // not used
        }
      }
      for (int w = 1; w <= 18; ++w)
        frcblk[18 * static_cast<std::size_t>(b - 1) + static_cast<std::size_t>(w - 1)] =
            1000.0 * b + w;
    }
    // IHCPAR(bl, bk) = IHCPAR(3, 1): record 2, its matrix at RHCPL word 5.
    ihcpar[2] = 2;
    khcpl[20 + 15] = 5;
    for (int k = 0; k < 36; ++k)
      rhcpl[static_cast<std::size_t>(4 + k)] = 0.5F + static_cast<float>(k);
  }
  int run(bool mass) {
    int ierr = 0;
    BSMATR(mass, 2, 12, list, 3, kNik, ikbdy, 2, 20, 0, ihcpar, khcpl, masbdy, frcblk, rhcpl,
           frcgrp, masgrp, kUnit, ierr);
    return ierr;
  }
  double M(int r, int c) const {
    return masgrp[12 * static_cast<std::size_t>(c - 1) + static_cast<std::size_t>(r - 1)];
  }
};

TEST(BodyGroupMatrices, GroupForceAndMassHoldTheBodiesAndTheirCoupling) {
  Group g;
  ASSERT_EQ(g.run(true), 0);
  for (int j = 1; j <= 6; ++j) {
    EXPECT_DOUBLE_EQ(g.frcgrp[static_cast<std::size_t>(j - 1)], 3000.0 + 3 * j + 18.0) << j;
    EXPECT_DOUBLE_EQ(g.frcgrp[static_cast<std::size_t>(5 + j)],
                     j <= 3 ? 9000.0 + 3 * j + 18.0 : 0.0)
        << j;
  }
  for (int r = 1; r <= 6; ++r) {
    for (int c = 1; c <= 6; ++c) {
      EXPECT_DOUBLE_EQ(g.M(r, c), 100 + 10 * r + c + (r == c ? 1 : 0)) << r << c;
      const bool translational = r <= 3 && c <= 3;
      EXPECT_DOUBLE_EQ(g.M(6 + r, 6 + c), translational ? 300 + 10 * r + c + (r == c ? 3 : 0) : 0.0)
          << r << c;
      // The coupling matrix C stands whole in rows of body 1, columns of
      // body 3, and transposed below the diagonal.
      const double C = 0.5 + 6 * (c - 1) + (r - 1);
      EXPECT_DOUBLE_EQ(g.M(r, 6 + c), static_cast<double>(static_cast<float>(C))) << r << c;
      EXPECT_DOUBLE_EQ(g.M(6 + c, r), static_cast<double>(static_cast<float>(C))) << r << c;
    }
  }
}

TEST(BodyGroupMatrices, WithoutTheMassSwitchOnlyTheForceIsRebuilt) {
  Group g;
  ASSERT_EQ(g.run(false), 0);
  for (const double m : g.masgrp) EXPECT_EQ(m, -1.0);
  EXPECT_DOUBLE_EQ(g.frcgrp[0], 3021.0);
}

TEST(BodyGroupMatrices, AMissingCouplingRecordIsAProgrammingError) {
  Group g;
  g.ihcpar[2] = 0;
  UnitCapture out(kUnit);
  EXPECT_EQ(g.run(true), -1);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "", " *** PROGRAMMING ERROR ", " Assumed hydrodynamic coupling ",
                             " between body number :      1", " and     body number :      3",
                             " NOT found", "", " *** ERROR RETURN FROM ROUTINE - BSMATR",
                             " *** AT OR NEAR LABEL 7100, IERR =   -1   ***", ""}));
}

}  // namespace
}  // namespace tendra::test::body_matrices_test
