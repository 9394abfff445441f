// The fatigue damage analysis: the computed and given time step and series
// length with their box, warning and failures, the choice of analysed
// points, the damage per year of a single harmonic stress against the
// S-N curve in closed form, the damage table, the largest damage, the
// thickness warnings and the skip without fatigue data.
#include "viv_module/fatigue/fatigue_analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "viv_module/tests/fatigue_fixture.h"
#include "viv_module/tests/viv_statics.h"

namespace tendra::test::fatigue_analysis_test {
namespace {

using fatigue_fixture::cplx;
using fatigue_fixture::FatigueFixture;
using Lines = std::vector<std::string>;
// The units differ so that a capture of one holds no line of another; several tests compare the
// whole of kOut, where a stray line would fail them.
constexpr int kOut = 73;
constexpr int kCon = 74;
constexpr int kKvx = 75;
constexpr int kNotes = 81;  // the key-results file's own messages
constexpr double kTwoPi = 6.283185307179586;

const std::string kBox = std::string(18, ' ') + "+-----------------------------------+";

TEST(FatigueSeriesLength, ComputedGivenRaisedAndRefusedSteps) {
  struct Case {
    std::vector<double> omega;
    float DT, TSLEN;
    int ierr, NT;
    float dt, tslen;
    Lines lines;
  };
  // In the first case the step is 2π/60, a thirtieth of the period π of the faster frequency, and
  // 800π / (π/30) gives 24000 steps. At 100 rad/s the same rule allows 0.00209, so the given 0.002
  // passes without a warning and 60 / 0.002 gives 30000. A given step of 1.0 exceeds 2π/30 = 0.209
  // but is kept, with a warning only. Only computed values are printed in the box, so the third
  // case prints nothing.
  const Case cases[] = {
      {{1.0, 2.0}, 0.0F, 0.0F, 0, 24000, static_cast<float>(kTwoPi / 60.0),
       static_cast<float>(200.0 * 2.0 * kTwoPi),
       {"", "", kBox, std::string(18, ' ') + "!    CALCULATED by Peltos           !", kBox, "", "",
        "      Time step . . . . . . . .  :      0.105", "      Time series length . . . . :   2513.274"}},
      // 200 periods of 100 rad/s are shorter than the least length, 60.
      {{100.0}, 0.002F, 0.0F, 0, 30000, 0.002F, 60.0F,
       {"", "", kBox, std::string(18, ' ') + "!    CALCULATED by Peltos           !", kBox, "", "",
        "      Time series length . . . . :     60.000"}},
      {{1.0}, 0.1F, 30.0F, 0, 300, 0.1F, 30.0F, {}},
      {{1.0}, 1.0F, 40.0F, 0, 40, 1.0F, 40.0F,
       {"", "       ** WARNING **.", "      User defined time step . . . . :   1.000",
        "      Maximum recommended time step  :   0.209"}},
      {{1.0}, 1.0e-38F, 40.0F, -4, 0, 0.0F, 0.0F,
       {"", "   *** ERROR RETURN FROM ROUTINE - VIVFAT - ***",
        "   *** AT OR NEAR LABEL 7400, IERR =   -4   ***", "", "", "       ** ERROR **.", "      User defined time step is too small. . . . :   0.000"}},
      // More steps than an integer holds: the series cannot be allocated.
      {{1.0}, 0.1F, 1.0e9F, -2, 0, 0.0F, 0.0F,
       {"", "   *** ERROR RETURN FROM ROUTINE - VIVFAT - ***",
        "   *** AT OR NEAR LABEL 7200, IERR =   -2   ***", "", "", "", "  Run time error no.:    1", "  Error during allocation/deallocation of arrays.", "",
        "  Time series of NT = 10000000000 steps cannot be held"}},
  };
  for (const Case& c : cases) {
    FatigueFixture f(1, c.omega);
    f.table.fatigue.DT = c.DT;
    f.table.fatigue.TSLEN = c.TSLEN;
    UnitCapture out(kOut);
    SeriesLength len;
    int ierr = 0;
    // The result is true exactly when ierr is 0. After a failure all three lengths must still be
    // zero, so no caller can go on with half-set values.
    const bool ok = series_length(f.line(), f.table.fatigue, kOut, len, ierr);
    EXPECT_EQ(ok, c.ierr == 0);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(len.NT, c.NT);
    EXPECT_FLOAT_EQ(len.DT, c.dt);
    EXPECT_FLOAT_EQ(len.TSLEN, c.tslen);
    Lines got = out.lines();
    EXPECT_EQ(got, c.lines) << c.omega[0] << " " << c.DT;
  }
}

// Complex stresses and stress sums for the choice of points, NPCS 4 and
// three elements: the measure of point p at end j of element e is `v`.
struct Measures {
  // Both arrays are flat. cst holds a real and an imaginary part per point, end and element; sig
  // holds 48 words per end, 16 per element and 4 per point, of which the last is the measure.
  explicit Measures(FatigueFixture& f) : fx(f), cst(2 * 4 * 2 * 3, 0.0), sig(2 * 4 * 4 * 3, 0.0) {}
  void set(int e, int j, int p, double v) {
    // c counts complex numbers from 1. Element 2, end 2, point 1 gives c = 1 + 4 * 3 = 13, so its
    // parts go to cst[24] and cst[25], and its sum to sig[48 + 16 + 0 + 3] = sig[67].
    const int c = p + 4 * ((j - 1) + 2 * (e - 1));
    // The factors 0.6 and -0.8 give a modulus of |v|, while sig keeps the sign of v. A negative v
    // therefore tells the two measures apart.
    cst[static_cast<std::size_t>(2 * (c - 1))] = 0.6 * v;
    cst[static_cast<std::size_t>(2 * c - 1)] = -0.8 * v;
    sig[static_cast<std::size_t>((j - 1) * 48 + 16 * (e - 1) + 4 * (p - 1) + 3)] = v;
  }
  // Each chosen point becomes three digits for element, end and point, so "214" is element 2, end
  // 1, point 4. The argument 48 is the distance in sig from end 1 to end 2.
  std::vector<std::string> chosen() const {
    const std::vector<char> m = fatigue_selection(fx.line(), fx.table.fatigue, sig, 48, cst);
    std::vector<std::string> out;
    for (int e = 1; e <= 3; ++e) {
      for (int j = 1; j <= 2; ++j) {
        for (int p = 1; p <= 4; ++p) {
          if (m[static_cast<std::size_t>(p - 1 + 4 * ((j - 1) + 2 * (e - 1)))]) {
            out.push_back(std::to_string(e) + std::to_string(j) + std::to_string(p));
          }
        }
      }
    }
    return out;
  }
  FatigueFixture& fx;
  std::vector<double> cst, sig;
};

TEST(FatiguePointChoice, OnePointPerNodeEveryPointOrTheFlaggedEnds) {
  FatigueFixture f(3, {1.0});
  Measures m(f);
  // Three elements have four nodes, so one point is expected for each node. An inner node is
  // shared by end 2 of one element and end 1 of the next, and the larger measure of the two ends
  // wins.
  m.set(1, 1, 3, 2.0);
  m.set(1, 2, 2, 5.0);  // ties with element 2's end 1: the following end is taken
  m.set(2, 1, 4, 5.0);
  m.set(2, 2, 1, 9.0);  // larger than element 3's end 1
  m.set(3, 1, 2, 3.0);
  m.set(3, 2, 2, 7.0);  // equal points: the lower number
  m.set(3, 2, 3, 7.0);
  EXPECT_EQ(m.chosen(), (std::vector<std::string>{"113", "214", "221", "322"}));

  f.table.fatigue.IOPPR = 1;
  EXPECT_EQ(m.chosen().size(), 24U);

  f.table.fatigue.NSECT = 1;
  // Element 3 has both ends flagged but its own flag is 0, so it is left out; element 2 is
  // analysed at end 2 alone. Since fx is a reference, these changes reach the next call of
  // chosen().
  f.flag(2, 1, 0, 1);
  f.flag(3, 0, 1, 1);
  EXPECT_EQ(m.chosen(), (std::vector<std::string>{"221", "222", "223", "224"}));
  f.table.fatigue.IOPPR = 0;
  EXPECT_EQ(m.chosen(), (std::vector<std::string>{"221"}));
  // With sections the measure is the signed stress sum.
  m.set(2, 2, 3, 12.0);
  // By modulus point 1 would win with 20 against 12; by signed sum point 3 wins with 12 against
  // -20.
  m.set(2, 2, 1, -20.0);
  EXPECT_EQ(m.chosen(), (std::vector<std::string>{"223"}));
}

struct FatigueRun {
  // The captures are members, so they are in place before the body runs the analysis. The results
  // file is closed within the constructor, which lets a test read it from disk afterwards. The
  // local ierr keeps the file's status apart from IERR, the status of the analysis.
  explicit FatigueRun(FatigueFixture& f) : dir("fatigue"), out(kOut), con(kCon), notes(kNotes) {
    int ierr = 0;
    kvx_open(kvx, dir.path("job.kvx"), kKvx, "TENDRA module PELTOS", kNotes, ierr);
    EXPECT_EQ(ierr, 0);
    viv_fatigue(f.line(), f.table, f.VIVCTL, f.units, kvx, kOut, kCon, result, IERR);
    kvx_close(kvx, kNotes, ierr);
  }
  // The lines of the print file from the first that equals `first`.
  Lines print_from(const std::string& first) const {
    // Without a match the result is empty, which is why callers check the size before they index.
    const Lines all = out.lines();
    const auto at = std::find(all.begin(), all.end(), first);
    return Lines(at, all.end());
  }
  TempDir dir;
  UnitCapture out, con, notes;
  KVXCTL kvx;
  FatigueResult result;
  int IERR = 0;
};

TEST(FatigueDamage, ASingleHarmonicStressGivesTheDamageOfItsCyclesOnTheCurve) {
  // Axial stress amplitude 20 at 0.5 Hz on N = 10^12 S^-3; the series is
  // 200 s of steps of 1/15 s (both computed).
  const double f_hz = 0.5, sa = 20.0;
  // The force has modulus 20 * 0.01 and the section area is 0.01, which gives the stress amplitude
  // 20. The range is 40, so the yearly damage is 0.5 * 31536000 * 40^3 / 10^12 = 1.009. The wall
  // of 0.02 is below the reference thickness 0.025 and does not raise the range.
  FatigueFixture f(1, {kTwoPi * f_hz});
  f.table.fatigue.NPCS = 1;
  for (int j = 1; j <= 2; ++j) f.force(1, 1, j, cplx(0.6, 0.8) * (sa * 0.01), {0, 0}, {0, 0});
  FatigueRun run(f);
  ASSERT_EQ(run.IERR, 0);
  const double expected = f_hz * 31536000.0 * std::pow(2.0 * sa, 3) / 1e12;
  const double w_dt = kTwoPi * f_hz * (1.0 / 15.0);
  // A relative error in the range counts three times because damage goes with its cube. The terms
  // allow for the classing of ranges, a peak missed by up to half a step, and one cycle in 100
  // lost at the ends, about 0.029 together.
  const double tolerance = 3 * 0.001 + 3 * (1 - std::cos(w_dt / 2)) + 1.0 / (f_hz * 200.0);
  ASSERT_EQ(run.result.damage.size(), 2U);
  for (const double d : run.result.damage) EXPECT_NEAR(d / expected, 1.0, tolerance);
  EXPECT_EQ(run.result.phases.size(), 1U);

  const Lines table = run.print_from("      Arc.len   Acc. Dam.  ");
  ASSERT_GE(table.size(), 5U);
  EXPECT_EQ(table[1], "       (m)      (1/year)    ");
  EXPECT_EQ(table[2], "      -----------------------");
  EXPECT_EQ(table[3].substr(0, 13), "        0.000");
  EXPECT_EQ(table[4].substr(0, 13), "       10.000");
  EXPECT_NEAR(std::stod(table[3].substr(13)), run.result.damage[0], 5e-5 * expected);
  // Equal damage at both ends: the first point found stays the largest.
  const Lines largest = run.print_from("      Maximum fatigue damage.");
  ASSERT_GE(largest.size(), 9U);
  EXPECT_EQ(largest[2], "      Element no. :   1");
  EXPECT_EQ(largest[3], "      End no. ....:   1");
  EXPECT_EQ(largest[4], "      Point no. ..:   1");
  // The two printed numbers are reciprocals of each other, up to the rounding of the print.
  EXPECT_NEAR(std::stod(largest[7].substr(43)) * std::stod(largest[6].substr(43)), 1.0, 1e-4);
  const Lines console = run.con.lines();
  EXPECT_NE(std::find(console.begin(), console.end(), "      Maximum fatigue damage."), console.end());
  EXPECT_NE(std::find(console.begin(), console.end(),
                      "      Calculated fatigue at        1 of        2 points. Percent finished :  50."),
            console.end());
  const std::string kvx = viv_statics::read_text(run.dir.path("job.kvx"));
  EXPECT_NE(kvx.find("MATRIX    Max accumulated damage"), std::string::npos);
}

TEST(FatigueDamage, NoDamageNoLargestDamageAndThicknessWarningsPerRun) {
  FatigueFixture f(4, {1.0});
  // Elements 2 and 4 lose their thickness while element 3 keeps it, so two separate runs are
  // reported. No forces are set, so every damage is zero; the comparison runs to the end of the
  // print file and thus also shows that no largest damage follows.
  f.section(2, 0.01F, 0.001F, 0.0F);
  f.section(4, 0.01F, 0.001F, 0.0F);
  FatigueRun run(f);
  ASSERT_EQ(run.IERR, 0);
  const Lines table = run.print_from("      Arc.len   Acc. Dam.  ");
  EXPECT_EQ(table, (Lines{"      Arc.len   Acc. Dam.  ", "       (m)      (1/year)    ",
                          "      -----------------------", "        0.000   0.00000E+00",
                          "       10.000   0.00000E+00", "       20.000   0.00000E+00",
                          "       30.000   0.00000E+00", "       40.000   0.00000E+00", "",
                          "      WARNING: Thickness correction omitted for elements       2 -       2", "",
                          "      WARNING: Thickness correction omitted for elements       4 -       4"}));
}

TEST(FatigueDamage, WithSectionsEveryNodeIsListedAndOnlyFlaggedEndsHaveDamage) {
  FatigueFixture f(2, {1.0});
  f.table.fatigue.DT = 0.1F;
  f.table.fatigue.TSLEN = 200.0F;
  f.table.fatigue.NSECT = 1;
  // Only end 2 of element 2 is flagged. The pure axial force stresses its four points alike, so
  // the lowest number is taken, and damage index 0 + 4 * (1 + 2) = 12 is the one above zero.
  f.flag(2, 1, 0, 1);
  for (int e = 1; e <= 2; ++e) {
    for (int j = 1; j <= 2; ++j) f.force(e, 1, j, {0.3, 0.1}, {0.0, 0.0}, {0.0, 0.0});
  }
  FatigueRun run(f);
  ASSERT_EQ(run.IERR, 0);
  const Lines table = run.print_from("      Arc.len   Acc. Dam.  ");
  ASSERT_GE(table.size(), 6U);
  EXPECT_EQ(table[3], "        0.000   0.00000E+00");
  EXPECT_EQ(table[4], "       10.000   0.00000E+00");
  EXPECT_EQ(table[5].substr(0, 13), "       20.000");
  EXPECT_GT(std::stod(table[5].substr(13)), 0.0);
  for (std::size_t k = 0; k < run.result.damage.size(); ++k) {
    EXPECT_EQ(run.result.damage[k] > 0.0, k == 12U) << k;  // element 2, end 2, point 1
  }
}

TEST(FatiguePhases, EverySeedIncludingZeroDrawsTheSamePhasesAgain) {
  for (const int seed : {0, 1, 12345}) {
    std::vector<float> first(5), again(5), other(3);
    draw_fatigue_phases(5, seed, first);
    // A draw with another seed and length in between shows that the phases depend on the seed and
    // not on what was drawn before.
    draw_fatigue_phases(3, seed + 17, other);
    draw_fatigue_phases(5, seed, again);
    EXPECT_EQ(first, again) << seed;
    for (const float p : first) {
      EXPECT_GE(p, 0.0F);
      EXPECT_LT(p, 6.2831855F);
    }
  }
}

TEST(FatigueDamage, WithoutTheFatigueGroupOnlyTheSkipIsPrinted) {
  FatigueFixture f(2, {1.0});
  // Missing fatigue data is a skip and not an error, so IERR stays 0.
  f.table.fatigue.given = false;
  FatigueRun run(f);
  EXPECT_EQ(run.IERR, 0);
  EXPECT_EQ(run.out.lines(), (Lines{" No fatigue data given", " Fatigue calculations skipped!"}));
  EXPECT_TRUE(run.result.damage.empty());
}

}  // namespace
}  // namespace tendra::test::fatigue_analysis_test
