/*
 * Runs WTDFRC on a sea of one component and compares the channel values with products worked out
 * by hand. Body owns the vectors; a test alters its coefficients, index map or flags, then calls
 * run, which sets up the channel table and descriptors again and returns the error code. Since
 * target outlives the call, a test can also see that a run without channels left it alone.
 * Coefficients are constant over the table, so interpolation cannot change the expected numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "environment/channels/force_products.h"

namespace tendra::force_channels_test {
namespace {

using cf = std::complex<float>;
constexpr int kUnit = 69;

// One wind-sea component at 0.8 rad/s from 0.5 rad, tables over two
// directions and two frequencies; the channel values land in `target` in
// channel order.
struct Body {
  std::vector<std::int32_t> envctl = std::vector<std::int32_t>(100, 0);
  std::vector<float> dir1 = {0.5f}, freq = {0.1f, 0.8f, 0, 0, 0, 0};
  std::vector<cf> comp1 = {cf(0.6f, -0.3f)};
  std::vector<float> tdir = {0.0f, 1.0f}, tfreq = {0.5f, 1.0f};
  std::vector<float> store;
  // Start positions in store, counted from 1; with nine ones, each response reads the same
  // coefficients until a test changes the map.
  std::vector<std::int32_t> imap = std::vector<std::int32_t>(9, 1);
  std::vector<std::int32_t> t = {0, 0}, ids, codes;
  std::vector<float> target = std::vector<float>(8, -99.0f);
  std::vector<float> vel = {1, 2, 0, 0, 0, 0.3f}, pos = {0, 0, 0, 0, 0, 0.4f};
  std::vector<std::int32_t> flags = std::vector<std::int32_t>(9, 0);
  Body() { envctl[90] = 1; }
  int run(int mode, std::vector<std::int32_t> c, int kind = 1) {
    codes = c;
    ids = c;
    t = {static_cast<std::int32_t>(c.size()), 1};
    ForceGather g{kind, 1, 1, 1, 1, t, ids, target};
    ForceTables tf{2, 2, imap, tdir, tfreq, store};
    ForceBody b{vel, pos, flags};
    if (kind == 5) {
      // Kind 5 has its channel count in the ninth entry of t instead of the first. The longer
      // assignment can move the storage of t, so g.T is set again after it.
      t = {0, 0, 0, 0, 0, 0, 0, 0, static_cast<std::int32_t>(c.size()), 1};
      g.LT = 5;
      g.T = t;
    }
    int ierr = 0;
    WTDFRC(mode, envctl, g, 0.0f, 0, 1, 0, {}, 1, 0, dir1, {}, comp1, {}, freq,
           static_cast<int>(c.size()), codes, tf, b, {}, kUnit, ierr);
    return ierr;
  }
};

TEST(WaveForceChannels, FirstOrderIsReOfHTimesA) {
  Body b;
  const cf h(2.0f, 1.5f);
  // Four pairs fill the 2 x 2 table. The product (2 + 1.5i)(0.6 - 0.3i) is 1.65 + 0.3i, so the
  // channel reads 1.65.
  for (int i = 0; i < 4; ++i) b.store.insert(b.store.end(), {h.real(), h.imag()});
  ASSERT_EQ(b.run(1, {1}), 0);
  EXPECT_NEAR(b.target[0], (h * b.comp1[0]).real(), 1e-5f);
  // Kind 5 turns the first two values by the heading.
  ASSERT_EQ(b.run(1, {1, 2}, 5), 0);
  const float v = (h * b.comp1[0]).real();
  EXPECT_NEAR(b.target[0], v * std::cos(0.4f) - v * std::sin(0.4f), 1e-5f);
  EXPECT_NEAR(b.target[1], v * std::sin(0.4f) + v * std::cos(0.4f), 1e-5f);
}

TEST(WaveForceChannels, DriftForceOfAConstantCoefficient) {
  for (float d : {3.0f, -3.0f}) {
    Body b;
    b.store.assign(4, d);
    ASSERT_EQ(b.run(2, {2}), 0);
    // The squared modulus is 0.36 + 0.09 = 0.45, giving 1.35 and -1.35: the sign of the
    // coefficient must survive.
    EXPECT_NEAR(b.target[0], d * std::norm(b.comp1[0]), 1e-5f);
  }
}

TEST(WaveForceChannels, DampingMatrixProduct) {
  Body b;
  // Response e has the constant coefficient e (tables of four floats).
  for (int e = 1; e <= 9; ++e) {
    b.imap[e - 1] = static_cast<std::int32_t>(b.store.size()) + 1;
    b.store.insert(b.store.end(), 4, static_cast<float>(e));
  }
  // Selects coefficients 1, 5, 7 and 9. The others are nonzero too, so using one by mistake would
  // alter a result; the first channel is -(0.45 + 3.15 * 0.3) = -1.395.
  b.flags = {1, 0, 0, 0, 1, 0, 1, 0, 1};
  ASSERT_EQ(b.run(3, {1, 2, 3}), 0);
  const float a2 = std::norm(b.comp1[0]);
  const float B1 = 1 * a2, B5 = 5 * a2, B7 = 7 * a2, B9 = 9 * a2;
  EXPECT_NEAR(b.target[0], -(B1 * 1 + B7 * 0.3f), 1e-5f);
  EXPECT_NEAR(b.target[1], -(B5 * 2), 1e-5f);
  EXPECT_NEAR(b.target[2], -(B9 * 0.3f), 1e-5f);
}

TEST(WaveForceChannels, NoChannelAndBadCounts) {
  Body b;
  b.store.assign(8, 1.0f);
  {
    UnitCapture out(kUnit);
    EXPECT_EQ(b.run(1, {}), 1);
    EXPECT_EQ(out.lines().at(1), "       *** WARNING ***: NCHAN =   0");
  }
  EXPECT_EQ(b.target[0], -99.0f);
  // Mode 4 is refused with -1, whereas an empty channel list only warns and returns 1.
  EXPECT_EQ(b.run(4, {1}), -1);
  // A direction outside the table.
  b.dir1 = {2.0f};
  UnitCapture out(kUnit);
  EXPECT_EQ(b.run(1, {1}), -1);
  bool found = false;
  for (const auto& l : out.lines()) found = found || l.rfind("     ENVIRONMENT DIR(  1)  = ", 0) == 0;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tendra::force_channels_test
