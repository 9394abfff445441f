// Recorded and first-order body motions: the start-up ramp, the parabola
// through three stored samples, responses interpolated to the heading, the
// total state with the wave-frequency motions, the state of a body that
// follows its recorded motion, and the refusal of a store window too short
// for three samples.
#include "bodies/forces/body_motions.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/forces/body_kinematics.h"

namespace tendra::test::body_motions_test {
namespace {

// Error messages are expected on this unit. UnitCapture must open the same number that the
// routines are given, or the compared lines would not meet.
constexpr int kPrint = 84;
// Codes per owner in the component directory and per body in the switch tables. Codes count from
// 1, so code 31 of body 1 stands at offset 30.
constexpr int kCodes = 33;
constexpr float kDeg = 3.1415927F / 180.0F;

// A component store: items are added per (code, owner) with their
// identifiers; every item has a window of `nsto` values.
struct Store {
  // The directory holds two words per code and owner: the number of identifiers and the 1-based
  // place of the first one in ids. Values lie item by item in the order of ids, nsto words to an
  // item.
  int nbdy, nsto;
  std::vector<std::int32_t> directory, ids;
  std::vector<float> values;
  std::map<std::array<int, 3>, int> item;  // (code, owner, identifier) -> item

  Store(int nbdy_, int nsto_)
      : nbdy(nbdy_), nsto(nsto_), directory(2 * kCodes * (nbdy_ + 1), 0) {}
  void add(int code, int owner, const std::vector<int>& identifiers) {
    // Owner and code count from 1. Code 31 of owner 1 gives e = 2 * 30 = 60, and code 29 of owner
    // 2 gives 2 * (33 + 28) = 122.
    const std::size_t e = 2 * (static_cast<std::size_t>(kCodes) * (owner - 1) + (code - 1));
    directory[e] = static_cast<int>(identifiers.size());
    // Taken before the identifiers are pushed, while ids.size() + 1 is still the place of the
    // first new one: 1 for a first group of six, 7 for the second. Below the loop it would point
    // past the group.
    directory[e + 1] = static_cast<int>(ids.size()) + 1;
    for (const int id : identifiers) {
      ids.push_back(id);
      item[{code, owner, id}] = static_cast<int>(ids.size());
    }
    // Items are appended and the window length is fixed, so growing keeps the values set earlier
    // and gives new items zeros. A sample that a test leaves unset reads as 0.
    values.resize(ids.size() * static_cast<std::size_t>(nsto), 0.0F);
  }
  float& at(int code, int owner, int id, int row) {
    // Items and rows count from 1. With nsto = 3, row 2 of item 2 is word (2 - 1) * 3 + 2 - 1 = 4.
    // An item that was not added makes map::at throw; the row has to be kept within 1 to nsto by
    // the caller.
    return values[static_cast<std::size_t>((item.at({code, owner, id}) - 1) * nsto + row - 1)];
  }
  ComponentStore view() { return {directory, ids, kCodes, nsto, values}; }
};

std::vector<int> range(int first, int n) {
  std::vector<int> r;
  for (int i = 0; i < n; ++i) r.push_back(first + i);
  return r;
}

TEST(BodyMotions, RampRisesSmoothlyFromZeroToOne) {
  const float tr = 20.0F;
  for (int order = 1; order <= 8; ++order) {
    EXPECT_EQ(RAMPVL(tr, 0.0F, order), 0.0F) << order;
    EXPECT_EQ(RAMPVL(tr, -1.0F, order), 0.0F) << order;
    EXPECT_EQ(RAMPVL(tr, tr, order), 1.0F) << order;
    EXPECT_EQ(RAMPVL(tr, 2 * tr, order), 1.0F) << order;
    // Flat at both ends.
    const float h = 1e-3F * tr;
    // h is a thousandth of the ramp, 0.02. The bound asks for a value below 2e-5 there, while a
    // straight ramp would have reached 1e-3, so a ramp with a kink at its start or end fails.
    EXPECT_LT(RAMPVL(tr, h, order) / h, 1e-3F) << order;
    EXPECT_LT((1.0F - RAMPVL(tr, tr - h, order)) / h, 1e-3F) << order;
    float last = 0.0F;
    for (int i = 1; i <= 100; ++i) {
      const float v = RAMPVL(tr, tr * static_cast<float>(i) / 100.0F, order);
      // Equal neighbours are accepted, because close to the flat ends two values may round to the
      // same float.
      EXPECT_GE(v, last) << order << " " << i;
      EXPECT_LE(v, 1.0F);
      last = v;
    }
  }
  EXPECT_FLOAT_EQ(RAMPVL(tr, tr / 2, 4), 0.5F);
}

// f(t) = a + b t + c t^2 per component.
struct Quadratic {
  // Value and slope in closed form are the reference for both outputs of the interpolation: a
  // parabola through three samples of this function must be the function itself.
  float a, b, c;
  float f(float t) const { return a + b * t + c * t * t; }
  float df(float t) const { return b + 2 * c * t; }
};

TEST(BodyMotions, ParabolaThroughThreeSamplesIsExactOnQuadratics) {
  const float dt = 0.5F;
  std::vector<Quadratic> q;
  // The coefficients differ from component to component, so a shifted or swapped component does
  // not match its neighbour's result.
  for (int i = 0; i < 9; ++i) q.push_back({1.0F + i, -0.5F * i + 0.25F, 0.3F - 0.1F * i});
  for (const std::size_t m : {std::size_t{6}, std::size_t{9}}) {
    std::vector<float> s1(m), s2(m), s3(m), x(m), v(m);
    for (std::size_t i = 0; i < m; ++i) {
      s1[i] = q[i].f(0), s2[i] = q[i].f(dt), s3[i] = q[i].f(2 * dt);
    }
    for (int p = 1; p <= 3; ++p) {
      for (const int k : {1, 2, 4}) {
        const float sub = dt / 4;
        // Starts at 3 so that the 0 expected below has to be written by the routine.
        int ierr = 3;
        FOINT(dt, sub, k, p, s1, s2, s3, x, v, kPrint, ierr);
        EXPECT_EQ(ierr, 0);
        // p picks the sample and k the sub-step after it, both from 1. For p = 3 and k = 4 the
        // time is 2 * 0.5 + 3 * 0.125 = 1.375, past the last sample at 1.0; the parabola is
        // extended there and stays exact.
        const float t = static_cast<float>(p - 1) * dt + static_cast<float>(k - 1) * sub;
        for (std::size_t i = 0; i < m; ++i) {
          EXPECT_NEAR(x[i], q[i].f(t), 1e-5) << p << k << i;
          EXPECT_NEAR(v[i], q[i].df(t), 1e-4) << p << k << i;
        }
      }
    }
  }
}

TEST(BodyMotions, ParabolaRefusesAPositionOutsideItsSamples) {
  UnitCapture out(kPrint);
  std::array<float, 6> s{}, x{}, v{};
  int ierr = 0;
  // Position 4 is one past the three samples.
  FOINT(1.0F, 0.5F, 2, 4, s, s, s, x, v, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "", " *** ERROR RETURN FROM ROUTINE - FOINT ",
                             " *** AT OR NEAR LABEL 8000, IERR =   -1   ***", ""}));
}

// Responses of code 31 of body 1 for headings `dirs` (degrees) at storage
// step 2: value i of heading d is 10 i + the heading in degrees.
struct Responses {
  // Held in radians, as INTBUF takes them, while the stored values are built from degrees to keep
  // the expected numbers readable.
  std::vector<float> dirs;
  Store store{1, 3};
  explicit Responses(std::vector<float> degrees) : dirs(degrees) {
    for (float& d : dirs) d *= kDeg;
    std::vector<int> identifiers;
    for (int d = 1; d <= static_cast<int>(dirs.size()); ++d) {
      // Heading d and component i make identifier 10 d + i, so the third heading has 31 to 36.
      // Components end at 6, which keeps the identifiers of neighbouring headings apart.
      for (int i = 1; i <= 6; ++i) identifiers.push_back(10 * d + i);
    }
    store.add(31, 1, identifiers);
    for (int d = 1; d <= static_cast<int>(dirs.size()); ++d) {
      for (int i = 1; i <= 6; ++i) {
        // Rows 1 and 3 stay 0, so reading another step shows. Heading -135 and component 3 give 30
        // - 135 = -105. The values are linear in the heading, so linear interpolation meets them
        // up to rounding.
        store.at(31, 1, 10 * d + i, 2) = 10.0F * i + degrees[static_cast<std::size_t>(d - 1)];
      }
    }
  }
  int run(float heading_deg, std::array<float, 6>& out) {
    int ierr = 3;
    INTBUF(heading_deg * kDeg, out, static_cast<int>(dirs.size()), dirs, 31, 1, 2, store.view(),
           kPrint, ierr);
    return ierr;
  }
};

TEST(BodyMotions, ResponsesAreLinearInTheHeading) {
  Responses r({-180, -135, -90, -45, 0, 45, 90, 135, 180});
  struct Case {
    float heading, expected;  // degrees
  };
  // 359 degrees lies at -1 in the generated range, 200 at -160; 180 is
  // taken as -180.
  for (const Case& c : {Case{359, -1}, Case{10, 10}, Case{-100, -100}, Case{200, -160},
                        Case{180, -180}, Case{-540 + 30, -150}}) {
    std::array<float, 6> out{};
    ASSERT_EQ(r.run(c.heading, out), 0) << c.heading;
    // The tolerance covers the heading's way through radians in float. For 200 degrees component 1
    // must be 10 - 160 = -150; without taking off a turn, no pair of headings up to 180 would
    // bracket it.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[i], 10.0F * (i + 1) + c.expected, 2e-3) << c.heading;
  }
  // One heading: identifiers 11 to 16 whatever the heading.
  Responses one({30});
  std::array<float, 6> out{};
  // The heading table says 0 and the call asks for 2 radians, yet the values stored for 30 degrees
  // come back as 10 i + 30. With a single heading neither number takes part.
  std::vector<float> d{0.0F};
  int ierr = 3;
  INTBUF(2.0F, out, 1, d, 31, 1, 2, one.store.view(), kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out, (std::array<float, 6>{40, 50, 60, 70, 80, 90}));
}

TEST(BodyMotions, ResponsesRefuseHeadingsTheyCannotBracket) {
  const std::vector<std::string> head{"", "", "",
                                      "     *** ERROR during time domain simulation, heading",
                                      "               of body outside range defined when",
                                      "               generating responses.",
                                      "               BODY =  1  IRESP = 31"};
  {
    Responses r({0, 45, 90});
    UnitCapture out(kPrint);
    // Filled with 9 so that the zeros expected at the end show that INTBUF clears its output even
    // when it refuses.
    std::array<float, 6> v{9, 9, 9, 9, 9, 9};
    EXPECT_EQ(r.run(180, v), -1);
    std::vector<std::string> want = head;
    for (const std::string& l :
         {std::string("       PSI    :  1.80000E+02"), std::string(""),
          std::string("     Input directions to INTBUF"), std::string("     Dir  1    0.00"),
          std::string("     Dir  2   45.00"), std::string("     Dir  3   90.00"), std::string(""),
          std::string(" *** ERROR RETURN FROM ROUTINE - INTBUF"),
          std::string(" *** AT OR NEAR LABEL 1000, IERR =   -1   ***"), std::string("")}) {
      want.push_back(l);
    }
    EXPECT_EQ(out.lines(), want);
    EXPECT_EQ(v, (std::array<float, 6>{}));
  }
  {
    // Equal bracketing headings, even with the heading on them.
    Responses r({30, 30, 90});
    UnitCapture out(kPrint);
    std::array<float, 6> v{};
    EXPECT_EQ(r.run(30, v), -1);
    const std::vector<std::string> lines = out.lines();
    // Seven head lines and ten more for three headings make 17, so index 7 is the heading line and
    // index 15 the label. Label 1100 tells a bracket of zero width from a heading outside the
    // range, which ends at 1000.
    ASSERT_EQ(lines.size(), 17U);
    EXPECT_EQ(lines[7], "       PSI    :  3.00000E+01");
    EXPECT_EQ(lines[15], " *** AT OR NEAR LABEL 1100, IERR =   -1   ***");
  }
  {
    Responses r({0});
    UnitCapture out(kPrint);
    std::array<float, 6> v{};
    std::vector<float> none;
    int ierr = 0;
    INTBUF(0.0F, v, 0, none, 31, 1, 2, r.store.view(), kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{
                               "", "", "", "     Body  1   IRESP = 31", "",
                               " *** ERROR RETURN FROM ROUTINE - INTBUF",
                               " *** AT OR NEAR LABEL 5000, IERR =   -1   ***", ""}));
  }
}

// Two bodies for PREMO1: body 1 with first-order motions (code 31 switch
// 1), body 2 without; low-frequency arrays of both filled.
struct WaveMotions {
  // state has twelve words per body: position, angles, velocity and angle rates. gamma has nine,
  // the rotation matrix, and velloc and accloc have six. The totals start at -1 so that a word
  // PREMO1 leaves out is seen.
  int nsto;
  Store store;
  std::vector<std::int32_t> isw = std::vector<std::int32_t>(2 * kCodes, 0);
  std::vector<std::int32_t> isrc = std::vector<std::int32_t>(4 * kCodes, 0);
  std::vector<std::int32_t> ndir = std::vector<std::int32_t>(10, 1);
  std::vector<float> dirs = std::vector<float>(10, 0.0F);
  std::vector<float> state = std::vector<float>(24, 0.0F), gamma = std::vector<float>(18, 0.0F);
  std::vector<float> velloc = std::vector<float>(12, 0.0F);
  std::vector<double> accloc = std::vector<double>(12, 0.0);
  std::vector<float> gamtot = std::vector<float>(18, -1.0F), statot = std::vector<float>(24, -1.0F);
  std::vector<float> veltot = std::vector<float>(12, -1.0F), acctot = std::vector<float>(12, -1.0F);

  // s2 = 1: samples under identifiers 1-6; else responses of one heading
  // (identifiers 11-16).
  WaveMotions(int s2, int nsto_) : nsto(nsto_), store(2, nsto_) {
    // Word 30 is code 31 of body 1. The same code of body 2, word 63, stays 0.
    isw[30] = 1;
    // isrc has two words per code, so word 61 is the second one of code 31 of body 1, which tells
    // samples from responses.
    isrc[2 * 30 + 1] = s2;
    store.add(31, 1, range(s2 == 1 ? 1 : 11, 6));
    for (int b = 0; b < 2; ++b) {
      const std::array<float, 12> s{10.0F + b, -5, 1, 0.1F, -0.05F, 0.8F + b, 1, 2, 0, 0.01F, 0, 0.02F};
      std::copy(s.begin(), s.end(), state.begin() + 12 * b);
      std::array<float, 6> sc{};
      // EULMTS has to come first: it fills gamma and the sines and cosines in sc, with which the
      // next two calls turn the velocity into body axes and the angle rates into an angular
      // velocity. The local arrays thus agree with state.
      EULMTS(std::span(s).subspan(3, 3), sc, std::span(gamma).subspan(9 * b, 9));
      MTXVEC(std::span(gamma).subspan(9 * b, 9), std::span(s).subspan(6, 3),
             std::span(velloc).subspan(6 * b, 3));
      EULOMG(sc, std::span(s).subspan(9, 3), std::span(velloc).subspan(6 * b + 3, 3));
      for (int i = 0; i < 6; ++i) accloc[6 * b + i] = 0.5 * i + b;
    }
  }
  int run(int it, int istep, int k, int n, int nramp, int istore) {
    int ierr = 3;
    PREMO1(2.0F, it, istep, k, n, nramp, nsto, kCodes, 1, ndir, dirs, 2, isw, isrc,
           store.directory, store.ids, state, gamma, gamtot, istore, store.values, statot, veltot,
           velloc, accloc, acctot, kPrint, ierr);
    return ierr;
  }
};

// Rebuilds the totals of body b, counted from 0, from the low-frequency arrays and a first-order
// motion x with rates v. Translations are turned by the low-frequency matrix before they are
// added; angles and angle rates are added as they are.
void expect_totals(const WaveMotions& w, int b, const std::array<float, 6>& x,
                   const std::array<float, 6>& v) {
  const auto st = std::span(w.state).subspan(12 * b, 12);
  const auto T = std::span(w.gamma).subspan(9 * b, 9);
  std::array<float, 3> gx{}, gv{};
  MXVEC(T, std::span(x).first(3), gx);
  MXVEC(T, std::span(v).first(3), gv);
  const auto tot = std::span(w.statot).subspan(12 * b, 12);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(tot[i], st[i] + gx[i], 1e-5) << b << i;
    EXPECT_NEAR(tot[3 + i], st[3 + i] + x[3 + i], 1e-6) << b << i;
    EXPECT_NEAR(tot[6 + i], st[6 + i] + gv[i], 1e-5) << b << i;
    EXPECT_NEAR(tot[9 + i], st[9 + i] + v[3 + i], 1e-6) << b << i;
  }
  std::array<float, 6> sc{};
  std::array<float, 9> gt{};
  // The total matrix and local velocities have to follow from the total angles, so they are worked
  // out anew from statot and not by adding to gamma or velloc.
  EULMTS(tot.subspan(3, 3), sc, gt);
  for (int k = 0; k < 9; ++k) EXPECT_FLOAT_EQ(w.gamtot[9 * b + k], gt[k]);
  std::array<float, 3> vt{}, wt{};
  MTXVEC(gt, tot.subspan(6, 3), vt);
  EULOMG(sc, tot.subspan(9, 3), wt);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(w.veltot[6 * b + i], vt[i], 1e-6);
    EXPECT_NEAR(w.veltot[6 * b + 3 + i], wt[i], 1e-6);
  }
  // No first-order part enters the accelerations; they are the double precision input stored as
  // float.
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(w.acctot[6 * b + i], static_cast<float>(w.accloc[6 * b + i]));
}

TEST(BodyMotions, OneSubStepTakesTheStoredSampleWithoutRates) {
  WaveMotions w(1, 4);
  const std::array<float, 6> x{0.5F, -0.25F, 0.125F, 0.01F, -0.02F, 0.03F};
  for (int i = 0; i < 6; ++i) {
    for (int row = 1; row <= 4; ++row) w.store.at(31, 1, i + 1, row) = x[i] * static_cast<float>(row);
  }
  // Step 50 is past the ramp length of 10, so the motions have full size. Row 3 holds 3 x, which a
  // neighbouring row would miss by a whole x, and the first-order rates come out as 0.
  ASSERT_EQ(w.run(3, 50, 1, 1, 10, 0), 0);
  std::array<float, 6> x3{};
  for (int i = 0; i < 6; ++i) x3[i] = 3 * x[i];
  expect_totals(w, 0, x3, {});
  // Body 2 has no first-order motions: its totals are its own arrays.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(w.statot[12 + i], w.state[12 + i]);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(w.gamtot[9 + i], w.gamma[9 + i]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.veltot[6 + i], w.velloc[6 + i]);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.acctot[6 + i], static_cast<float>(w.accloc[6 + i]));

  // A run whose switch table stops before code 31 has no such motions.
  {
    WaveMotions none(1, 4);
    int ierr = 3;
    PREMO1(2.0F, 3, 50, 1, 1, 10, 4, 30, 1, none.ndir, none.dirs, 2, none.isw, none.isrc,
           none.store.directory, none.store.ids, none.state, none.gamma, none.gamtot, 0,
           none.store.values, none.statot, none.veltot, none.velloc, none.accloc, none.acctot,
           kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(none.statot, none.state);
    EXPECT_EQ(none.gamtot, none.gamma);
  }

  // At the start of the ramp the motions are 0, and stored so.
  ASSERT_EQ(w.run(3, 1, 1, 1, 10, 1), 0);
  // Step 1 has a ramp factor of 0 and the store switch is on, so zeros replace row 3. This run
  // must follow the checks above, because it overwrites the sample they rely on; row 2 shows that
  // the row before is left alone.
  expect_totals(w, 0, {}, {});
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.store.at(31, 1, i, 3), 0.0F);
  EXPECT_EQ(w.store.at(31, 1, 1, 2), 2 * x[0]);
}

TEST(BodyMotions, SubStepsFollowTheParabolaOfTheResponses) {
  // Responses of one heading (identifiers 11-16); a quadratic in time
  // sampled at the stored steps, read at sub-step 2 of 4 of step IT.
  WaveMotions w(2, 5);
  const float dt = 2.0F;
  std::array<Quadratic, 6> q{};
  for (int i = 0; i < 6; ++i) q[i] = {0.1F * i, 0.02F * (i - 2), -0.003F * i};
  for (int i = 0; i < 6; ++i) {
    for (int row = 1; row <= 5; ++row) w.store.at(31, 1, 11 + i, row) = q[i].f(dt * (row - 1));
  }
  for (const int it : {1, 3, 5}) {
    ASSERT_EQ(w.run(it, 50, 2, 4, 10, 0), 0) << it;
    // The three times are 0.5, 4.5 and 8.5. Row 5 stands at 8, so the last case has no later row
    // and extends the parabola; with quadratic data the answer does not depend on which three rows
    // are taken.
    const float t = dt * static_cast<float>(it - 1) + dt / 4;
    std::array<float, 6> x{}, v{};
    for (int i = 0; i < 6; ++i) x[i] = q[i].f(t), v[i] = q[i].df(t);
    expect_totals(w, 0, x, v);
  }
}

TEST(BodyMotions, AStoreWindowOfTwoStepsIsRefused) {
  // Three rows of a two-row window would run into the next item's values.
  WaveMotions w(1, 2);
  {
    UnitCapture out(kPrint);
    EXPECT_EQ(w.run(2, 50, 2, 2, 10, 0), -1);
    EXPECT_EQ(out.lines(), (std::vector<std::string>{
                               "     *** TOO FEW STORED STEPS FOR THREE SAMPLES, NSTO =     2", "",
                               " *** ERROR RETURN FROM ROUTINE - PREMO1",
                               " *** AT OR NEAR LABEL  520, IERR =   -1   ***", ""}));
  }
  // The first sub-step reads one row and needs no more.
  EXPECT_EQ(w.run(2, 50, 1, 2, 10, 0), 0);

  std::vector<std::int32_t> ikbdy(150, 0);
  // Words 5 and 150 together mark the body as following its recorded motion.
  ikbdy[4] = 4, ikbdy[149] = 1;
  Store store(1, 2);
  store.add(29, 1, range(1, 6));
  std::vector<float> state(12, 0.0F);
  UnitCapture out(kPrint);
  int ierr = 0;
  // Here the refusal comes already at sub-step 1, unlike in PREMO1, because the velocity is the
  // slope of the parabola even there.
  UPD_STATE(150, ikbdy, 1.0F, 0.5F, 1, 1, 99, 1, 2, store.directory, store.ids, kCodes, 1,
            store.values, state, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{
                             "     *** TOO FEW STORED STEPS FOR THREE SAMPLES, NSTO =     2", "",
                             " *** ERROR RETURN FROM ROUTINE - UPD_STATE",
                             " *** AT OR NEAR LABEL 1100, IERR =   -1   ***", ""}));
}

TEST(BodyMotions, RecordedMotionReproducesAQuadraticAndItsSlope) {
  // Body 1 follows its recorded motion, body 2 does not.
  const int nsto = 6, nik = 150;
  const float dt = 0.5F;
  std::vector<std::int32_t> ikbdy(2 * nik, 0);
  ikbdy[4] = 4, ikbdy[149] = 1;
  // Word 5 is the same as for body 1 and samples are stored too, but word 150 stays 0, so this
  // body's state must not be touched.
  ikbdy[nik + 4] = 4;
  Store store(2, nsto);
  store.add(29, 1, range(1, 6));
  store.add(29, 2, range(1, 6));
  std::array<Quadratic, 6> q{};
  for (int i = 0; i < 6; ++i) q[i] = {1.0F + i, 0.5F - 0.2F * i, 0.1F * (i - 3)};
  for (int i = 0; i < 6; ++i) {
    for (int row = 1; row <= nsto; ++row) store.at(29, 1, i + 1, row) = q[i].f(dt * (row - 1));
  }
  struct Case {
    int it, istep, k, n;
  };
  const int last = 40;
  // The first row, the middle, the last row (extrapolated) and the last
  // step, which does not read the row after IT.
  for (const Case& c : {Case{1, 7, 1, 1}, Case{1, 7, 3, 4}, Case{3, 9, 2, 4}, Case{nsto, 12, 2, 4},
                        Case{4, last, 3, 4}}) {
    // Both bodies start at 7: body 1 must be overwritten and body 2 must keep it.
    std::vector<float> state(24, 7.0F);
    int ierr = 3;
    const float sub = dt / static_cast<float>(c.n);
    UPD_STATE(nik, ikbdy, dt, sub, c.k, c.istep, last, c.it, nsto, store.directory, store.ids,
              kCodes, 2, store.values, state, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    // The third case gives 0.5 * 2 + 0.125 = 1.125. The fourth, row 6 and sub-step 2, gives 2.625
    // against a last row at 2.5.
    const float t = dt * static_cast<float>(c.it - 1) + sub * static_cast<float>(c.k - 1);
    for (int i = 0; i < 6; ++i) {
      EXPECT_NEAR(state[i], q[i].f(t), 1e-5) << c.it << " " << c.k;
      EXPECT_NEAR(state[6 + i], q[i].df(t), 1e-4) << c.it << " " << c.k;
    }
    for (int i = 12; i < 24; ++i) EXPECT_EQ(state[i], 7.0F);
  }

  // The last step at IT = 2 has no row before the window to read: the
  // motion goes on along rows 1 and 2, exact for a straight line. Row 3,
  // not yet stored, does not matter.
  for (int i = 0; i < 6; ++i) {
    for (int row = 1; row <= nsto; ++row) {
      // Rows 1 and 2 lie on a line of slope 0.25. The later rows hold 1e6, so that drawing one of
      // them into the interpolation would spoil the result at once.
      store.at(29, 1, i + 1, row) = row <= 2 ? 2.0F - 0.5F * i + 0.25F * dt * (row - 1) : 1e6F;
    }
  }
  std::vector<float> state(24, 7.0F);
  int ierr = 3;
  UPD_STATE(nik, ikbdy, dt, dt / 4, 3, last, last, 2, nsto, store.directory, store.ids, kCodes, 2,
            store.values, state, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // Sub-step 3 of length dt / 4 lies two quarters past row 2, at 0.5 + 0.25 = 0.75, so the first
  // component must be 2 + 0.25 * 0.75 = 2.1875.
  const float t = dt + dt / 2;
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(state[i], 2.0F - 0.5F * i + 0.25F * t, 1e-6);
    EXPECT_NEAR(state[6 + i], 0.25F, 1e-6);
  }
}

}  // namespace
}  // namespace tendra::test::body_motions_test
