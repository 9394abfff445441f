/*
 * Builds a small sea state of wind sea plus swell, hands it to QAVIRR and checks what comes back
 * in the work array and in the caller's buffers. CoupledSea owns the input and output storage, and
 * its constructor opens the work array and defines array 130 before a test may call run(). Tests
 * alter the input fields first, then run, then read results by array number through real() and
 * integer(). A separate check covers RADDEG.
 */
#include "environment/channels/coupled_sea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::coupled_sea_test {
namespace {

using cf = std::complex<float>;
constexpr int kUnit = 70;
constexpr int NA = 300, NB = 310;

struct CoupledSea {
  WorkArray wa{20000};
  std::vector<std::int32_t> rec = std::vector<std::int32_t>(28, 0);
  std::vector<float> pw = {0, 0, 0, 4.0f, 9.0f, 0, 0}, ps = {2.0f, 12.0f, 0, 0};
  std::vector<float> dw = {0, 0, 0.3f, 2.0f}, ds = {0, 0, 1.2f, 4.0f};
  std::vector<std::int32_t> ictrl = std::vector<std::int32_t>(20, 0);
  std::vector<float> frq = {0.1f, 0.5f, 1.4f, 0.3f, 0.6f};
  std::vector<float> dir1 = {0.1f, 0.6f}, dir2 = {1.3f};
  std::vector<cf> c1 = std::vector<cf>(20, cf(0.5f, 0)), c2 = std::vector<cf>(4, cf(0.2f, 0.1f));
  std::vector<float> s1 = std::vector<float>(2), s2 = std::vector<float>(1);
  std::vector<std::int32_t> w115 = std::vector<std::int32_t>(4), ipirr = std::vector<std::int32_t>(25);
  std::vector<float> dwasp = std::vector<float>(3), wwasp = std::vector<float>(6),
                     weight = std::vector<float>(3, -1.0f);
  std::vector<cf> foucom = std::vector<cf>(24);
  CoupledSea() {
    int ierr = 0, pos = 0;
    DMSOPN(wa.words(), wa.size(), 400, 1, 0, ierr);
    DEFAL1(wa.words(), 130, 10, 1, pos, 1, ierr);
    // The first value, 50.0, is the one that must come back in item 1 of array NB and in wwasp[5].
    for (int k = 0; k < 10; ++k) wa.real(pos + k) = 50.0f + k;
    // Condition 2: wind sea JONSWAP from H and T (code 22), spread; swell
    // code 13, not spread.
    std::int32_t* r = rec.data() + 14;
    r[4] = 22;
    r[5] = 1;
    r[6] = 13;
    r[7] = 0;
    r[10] = 4;
    r[11] = 1;
    ictrl[16] = 5;  // wind-sea lines from grid index 5
    ictrl[17] = 3;
    ictrl[18] = 10;
    ictrl[19] = 4;
    // With two directions to a row, elements 2 and 3 form the second row. Their moduli give the
    // expected weights 1 / (1 + 3) = 0.25 and 3 / (1 + 3) = 0.75.
    c1[2] = cf(1, 0);  // row 2: moduli 1 and 3
    c1[3] = cf(0, 3);
  }
  int run() {
    int ierr = 0;
    QAVIRR(wa.words(), rec, pw, dw, ps, ds, ictrl, frq, dir1, dir2, c1, c2, s1, s2, 2, 1, 2, NA,
           NB, w115, ipirr, dwasp, wwasp, weight, foucom, kUnit, ierr);
    return ierr;
  }
  float real(int n, int i) { return REGET1(wa.words(), real_view(wa.words()), n, i); }
  int integer(int n, int i) { return INGET1(wa.words(), n, i); }
};

TEST(Qavirr, ConditionTakenOver) {
  CoupledSea s;
  ASSERT_EQ(s.run(), 0);
  EXPECT_EQ(s.integer(NA, 1), 1);
  const std::vector<int> head = {3, 2, 1, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.integer(NA + 1, i + 1), head[i]) << i;
  EXPECT_FLOAT_EQ(s.real(NB, 1), 50.0f);
  EXPECT_NEAR(s.real(NB + 1, 1), 6.2831855f / 9.0f, 1e-6f);
  EXPECT_NEAR(s.real(NB + 1, 4), 1.5475f, 2e-4f);
  EXPECT_NEAR(s.real(NB + 1, 2), 0.010795f, 2e-6f);
  EXPECT_FLOAT_EQ(s.real(NB + 2, 1), 0.3f);
  EXPECT_FLOAT_EQ(s.real(NB + 3, 2), 1.0864f * 12.0f);  // Tz carried as T1
  EXPECT_FLOAT_EQ(s.real(NB + 4, 2), 4.0f);
  EXPECT_EQ(s.ipirr[0], 2);
  EXPECT_EQ(s.ipirr[2], 5);
  EXPECT_EQ(s.ipirr[3], 1);
  EXPECT_FLOAT_EQ(s.wwasp[5], 50.0f);
  // Row INT(wc/dw) - 5 + 1 = 2 of the wind sea, counted from its lowest line.
  EXPECT_FLOAT_EQ(s.weight[0], 0.25f);
  EXPECT_FLOAT_EQ(s.weight[1], 0.75f);
  EXPECT_FLOAT_EQ(s.weight[2], 1.0f);
  EXPECT_EQ(s.foucom[3], cf(0, 3));
  // The 20 wind-sea values come first in foucom, so the swell starts at index 20 and its four
  // values fill the buffer to 24.
  EXPECT_EQ(s.foucom[20], cf(0.2f, 0.1f));
}

TEST(Qavirr, GammaBoundsOfCode22) {
  struct Case {
    float t, gamma;
  };
  // With pw[3] = 4, a period of 10 ends at the lower bound 1 and a period of 7 at the upper bound
  // 5; the fixture's period of 9 falls between them.
  for (const Case c : {Case{10.0f, 1.0f}, Case{7.0f, 5.0f}}) {
    CoupledSea s;
    s.pw[4] = c.t;
    ASSERT_EQ(s.run(), 0);
    EXPECT_FLOAT_EQ(s.real(NB + 1, 4), c.gamma);
    if (c.t == 10.0f) {
      EXPECT_NEAR(s.real(NB + 1, 2), 0.0080976f, 1e-7f);
    }
  }
}

TEST(Qavirr, UnknownCodesAndNoWindSeaAreRefused) {
  // Variant 0 gives the swell the code 17; variant 1 passes 0 instead of 2 for the wind sea.
  // w115[0] must still hold its initial zero afterwards.
  for (int variant = 0; variant < 2; ++variant) {
    CoupledSea s;
    if (variant == 0) s.rec[14 + 6] = 17;
    int ierr = 0;
    QAVIRR(s.wa.words(), s.rec, s.pw, s.dw, s.ps, s.ds, s.ictrl, s.frq, s.dir1, s.dir2, s.c1, s.c2,
           s.s1, s.s2, variant == 0 ? 2 : 0, 1, 2, NA, NB, s.w115, s.ipirr, s.dwasp, s.wwasp,
           s.weight, s.foucom, kUnit, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(s.w115[0], 0);
  }
}

TEST(Raddeg, QuarterTurn) { EXPECT_NEAR(RADDEG(1.5707964f), 90.0f, 1e-5f); }

}  // namespace
}  // namespace tendra::coupled_sea_test
