// VIV response plots of a time-domain run with VIV loads, over a hand-built
// model, dynamic result file and VIV result file: the plot interval and its
// messages, the projection of the stored nodes on the mean local axis of
// the elements beside them, the snapshot, stability and standard-deviation
// blocks, the VIV module's deviation from its response arrays of the loads
// applied, and the failures.
#include "dynamic_module/results/viv_plots.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/dms_messages.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/tests/array_fill.h"
#include "database/tests/dms_test_support.h"
#include "database/tests/model_units.h"
#include "database/work_array.h"
#include "base/tests/kurvex_blocks.h"
#include "dynamic_module/tests/new_result_file.h"
#include "dynamic_module/tests/viv_result_file.h"

namespace tendra::test::viv_plots_test {
namespace {

using Lines = std::vector<std::string>;
using Vec3 = std::array<double, 3>;
constexpr int kPrint = 77;
constexpr int kKvx = 66;      // key-results unit of the installation
constexpr int kDynUnit = 13;  // dynamic result file
constexpr int kVivUnit = 68;  // VIV result file
constexpr int kNdof = 6;

// One line along X of `ne` elements of 10 m in one segment, nodes 1 to ne +
// 1, node 1 fixed. The last element is turned about X by `bend` degrees, so
// that the last two nodes see a mean local axis other than a unit vector.
// The response axis is local y (2).
class VivRun {
 public:
  explicit VivRun(int ne = 4, double bend = 60.0) : wa_(400000), ne_(ne), bend_(bend) {
    EXPECT_EQ(open_db(wa_, 300, false, kPrint), 0);
    store_model_units(kPrint);
    ArrayFill a(wa_);
    const int nn = ne + 1;
    std::vector<std::int32_t> keypar(100, 0);
    keypar[0] = 1;   // segments
    keypar[1] = 3;   // words per segment column
    keypar[5] = 1;   // element record values
    keypar[14] = 1;  // lines
    a.set_ints(15, keypar);
    std::vector<std::int32_t> mpar(20, 0);
    mpar[0] = nn;
    mpar[10] = neq();
    a.set_ints(16, mpar);
    std::vector<std::int32_t> mnpc, mpmnpc, iasnc, madof, meqn;
    for (int e = 1; e <= ne; ++e) {
      mnpc.insert(mnpc.end(), {e, e + 1});
      mpmnpc.push_back(2 * e - 1);
      iasnc.push_back(1);
    }
    for (int n = 1; n <= nn + 1; ++n) madof.push_back(kNdof * (n - 1) + 1);
    for (int n = 1; n <= nn; ++n) {
      for (int c = 1; c <= kNdof; ++c) meqn.push_back(n == 1 ? 0 : kNdof * (n - 2) + c);
    }
    a.set_ints(17, mnpc);
    a.set_ints(18, mpmnpc);
    a.set_ints(20, madof);
    a.set_ints(24, meqn);
    a.set_ints(26, {0, 1, ne});
    a.set_dbles(30, std::vector<double>(static_cast<std::size_t>(ne), 10.0));
    a.set_ints(31, iasnc);
    a.set_ints(51, {1, ne});
    std::vector<double> tracon;
    for (int e = 1; e <= ne; ++e) {
      const double t = e == ne ? bend_ * std::numbers::pi / 180.0 : 0.0;
      tracon.insert(tracon.end(),
                    {1, 0, 0, 0, std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t)});
    }
    a.set_dbles(86, tracon);
    std::vector<int> all;
    for (int n = 1; n <= nn; ++n) all.push_back(n);
    select(all);
  }

  int nodes() const { return ne_ + 1; }
  int neq() const { return kNdof * ne_; }

  // The mean local y axis of the elements beside node n.
  Vec3 axis(int n) const {
    const auto y = [this](int e) {
      const double t = e == ne_ ? bend_ * std::numbers::pi / 180.0 : 0.0;
      return Vec3{0.0, std::cos(t), std::sin(t)};
    };
    const Vec3 a = y(n == 1 ? 1 : n - 1), b = y(n == ne_ + 1 ? ne_ : n);
    return {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 0.5 * (a[2] + b[2])};
  }
  // A translation that projects on the mean axis of node n as `d`: along
  // the axis, scaled by its squared length, plus an X part the axis does
  // not see.
  Vec3 along_axis(int n, double d) const {
    const Vec3 a = axis(n);
    const double aa = a[1] * a[1] + a[2] * a[2];
    return {3.0, d * a[1] / aa, d * a[2] / aa};
  }

  // The stored nodes (line 1, segment 1, node n of the segment).
  void select(const std::vector<int>& nodes) {
    std::vector<std::int32_t> noddis;
    for (const int n : nodes) noddis.insert(noddis.end(), {1, 1, n, n});
    nnod_ = static_cast<int>(nodes.size());
    selected_ = nodes;
    redefine_ints(160, noddis);
    redefine_reals(161, std::vector<float>(static_cast<std::size_t>(nnod_ * kNdof), 0.0f));
  }

  // Time control, TPLOT and the frequencies of the VIV loads applied.
  void control(int kstor, double dt, int nstepd, float tplot, const std::vector<float>& applied) {
    std::vector<std::int32_t> ipdyn(40, 0);
    ipdyn[0] = kstor;
    ipdyn[1] = nstepd;
    ipdyn[2] = nnod_;
    ipdyn[11] = kNdof;
    redefine_ints(132, ipdyn);
    std::vector<double> constc(30, 0.0);
    constc[25] = dt;
    redefine_dbles(131, constc);
    redefine_reals(247, {tplot});
    std::vector<float> loads(5 * static_cast<std::size_t>(neq()) * applied.size(), 0.5f);
    for (std::size_t k = 0; k < applied.size(); ++k) {
      loads[5 * static_cast<std::size_t>(neq()) * k + 3] = applied[k];
    }
    redefine_reals(250, loads);
    nstepd_ = nstepd;
  }

  // Stored steps 1 .. nsteps of the dynamic result file: translation u(n, s)
  // of node n at step s, rotations 9.
  void store_steps(int nsteps, const std::function<Vec3(int, int)>& u) {
    for (int s = 1; s <= nsteps; ++s) {
      std::vector<float> step;
      for (const int n : selected_) {
        const Vec3 v = u(n, s);
        step.insert(step.end(), {static_cast<float>(v[0]), static_cast<float>(v[1]),
                                 static_cast<float>(v[2]), 9.0f, 9.0f, 9.0f});
      }
      int ierr = 0;
      PUTRAR(dyn_.key, dyn_.mfp, step, 15 + s, static_cast<int>(step.size()), 1, kPrint, ierr);
      ASSERT_EQ(ierr, 0);
    }
  }

  // The VIV result file in the VIV module's layout: frequencies `freq`,
  // complex response amplitude r(f, n) of node n along its mean axis; the
  // load vectors hold other values, so that a wrong key shows.
  void viv_file(const std::vector<float>& freq,
                const std::function<std::complex<double>(int, int)>& r, int type = 1) {
    viv_.emplace(kVivUnit, "fnviv");
    const int nf = static_cast<int>(freq.size());
    const auto sz = [](int n) { return static_cast<std::size_t>(n); };
    VivResultContent c;
    c.vivctl[0] = nodes();
    c.vivctl[1] = ne_;
    c.vivctl[9] = 2;  // local y
    c.vivctl[17] = type;
    c.freq = freq;
    c.values.assign(freq.size(), 0.3f);
    for (int f = 1; f <= nf; ++f) {
      c.modes.emplace_back(sz(nodes()), 1.0);
      c.loads.emplace_back(2 * sz(neq()), 1000.0);
      std::vector<double> v(2 * sz(neq()), 9.0);
      for (int n = 2; n <= nodes(); ++n) {
        const std::complex<double> z = r(f, n);
        const Vec3 re = along_axis(n, z.real()), im = along_axis(n, z.imag());
        for (int k = 0; k < 3; ++k) {
          const auto q = static_cast<std::size_t>(kNdof * (n - 2) + k + 1);
          v[2 * q - 2] = re[static_cast<std::size_t>(k)];
          v[2 * q - 1] = im[static_cast<std::size_t>(k)];
        }
      }
      c.responses.push_back(v);
      c.damping.emplace_back(5, 2.0);
      c.added_mass.emplace_back(sz(ne_), 1.0);
    }
    write_viv_result_file(kVivUnit, c, kPrint);
  }

  int run() {
    int ierr = -5;
    PRIVIV(wa_.words(), dyn_.mfp, kPrint, ierr);
    return ierr;
  }

  std::span<std::int32_t> words() { return wa_.words(); }
  std::span<std::int32_t> mpfdyn() { return dyn_.mfp; }

 private:
  void release(int n) {
    int ierr = 0;
    if (DMSINF(wa_.words(), n, 1) > 0) DMSREL(wa_.words(), n, 0, ierr);
    EXPECT_EQ(ierr, 0);
  }
  void redefine_ints(int n, const std::vector<std::int32_t>& v) {
    release(n);
    ArrayFill(wa_).set_ints(n, v);
  }
  void redefine_reals(int n, const std::vector<float>& v) {
    release(n);
    ArrayFill(wa_).set_reals(n, v);
  }
  void redefine_dbles(int n, const std::vector<double>& v) {
    release(n);
    ArrayFill(wa_).set_dbles(n, v);
  }

  WorkArray wa_;
  int ne_;
  double bend_;
  int nnod_ = 0, nstepd_ = 0;
  std::vector<int> selected_;
  NewResultFile dyn_{kDynUnit, 1000, 1, kPrint};
  std::optional<DaFile> viv_;
};

// A value of a block row in 1PE11.3: four significant digits.
void expect_e11(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, 5e-4 * std::abs(want) + 1e-12) << what;
}

std::string f61(double t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%6.1f", t);
  return buf;
}

TEST(VivPlots, PlotIntervalFollowsTplotAndTheSimulatedTime) {
  const std::string reduced = "           VIV response plot interval is reduced to ";
  struct Case {
    float tplot;
    int nstepd;  // at 1 time unit per stored step
    std::vector<float> applied;
    Lines want;
  };
  const float w1 = static_cast<float>(2.0 * std::numbers::pi / 5.0);  // period 5
  const std::vector<Case> cases{
      {2.4f,
       100,
       {w1},
       {"", "       VIV response plots are generated for         2 periods",
        "                                         or    10.000 (UT)"}},
      {2.5f,
       100,
       {w1, 2.0f},
       {"", "       VIV response plots are generated for         3 periods",
        "                                         or    15.000 (UT)", "", "       *** WARNING ***",
        "           Frequency nr 1  1.25664E+00",
        "           is used to calculate the VIV response plot interval"}},
      {-100.0f,
       150,
       {w1},
       {"", "       VIV response plots are generated for   100.000 (UT)", "",
        "       *** WARNING ***", reduced + "    75.000 (UT)",
        "           = half of the total simulation time of      150.000 (UT)"}},
      {-100.0f,
       200,
       {w1, 2.0f},
       {"", "       VIV response plots are generated for   100.000 (UT)"}},
  };
  for (const Case& c : cases) {
    VivRun run;
    run.control(2, 0.5, c.nstepd, c.tplot, c.applied);
    run.store_steps(c.nstepd, [&run](int n, int s) { return run.along_axis(n, 0.01 * s); });
    run.viv_file({w1, 2.0f}, [](int, int) { return std::complex<double>(1.0, 0.0); });
    UnitCapture print(kPrint), kvx(kKvx);
    EXPECT_EQ(run.run(), 0) << c.tplot;
    EXPECT_EQ(print.lines(), c.want) << c.tplot << " " << c.nstepd;
    const std::vector<Block> blocks = parse_kurvex(kvx.lines());
    ASSERT_GE(blocks.size(), 3u) << c.tplot;
    EXPECT_EQ(blocks.back().matrix, "Cross-flow standard deviation, line   1");
  }
}

// TPLOT 0, or no stored displacement step: the warning, nothing read from
// the VIV result file (there is none), no plots, status 0.
TEST(VivPlots, NoPlotsWithoutIntervalOrStoredStep) {
  struct Case {
    float tplot;
    int kstor, nstepd;
    std::string tplot_text;
  };
  const std::vector<Case> cases{
      {0.0f, 2, 100, "   0.00"}, {-100.0f, 2, 0, "-100.00"}, {3.0f, 0, 100, "   3.00"}};
  for (const Case& c : cases) {
    VivRun run;
    run.control(c.kstor, 0.5, c.nstepd, c.tplot, {1.0f, 2.0f});
    UnitCapture print(kPrint), kvx(kKvx);
    EXPECT_EQ(run.run(), 0);
    EXPECT_EQ(print.lines(),
              (Lines{"", "", "       *** WARNING - No VIV response plots are generated",
                     "                     no. VIV loads =      2",
                     "                     TPLOT         =" + c.tplot_text}));
    EXPECT_TRUE(kvx.lines().empty());
  }
}

// 45 and 20 snapshots of half a time unit: blocks of at most 20; each
// value the stored translation projected on the mean local axis, 0 at the
// fixed node.
TEST(VivPlots, SnapshotsProjectOnTheMeanLocalAxis) {
  struct Case {
    float tplot;
    std::vector<int> columns;
  };
  for (const Case& c : std::vector<Case>{{-22.0f, {20, 20, 5}}, {-9.5f, {20}}}) {
    VivRun run;
    run.control(2, 0.25, 100, c.tplot, {1.0f});
    // A translation (100, 1, 1) (n + s / 1000): the axis of node n sees
    // (a_y + a_z) (n + s / 1000).
    run.store_steps(100, [](int n, int s) {
      const double v = n + 0.001 * s;
      return Vec3{100 * v, v, v};
    });
    run.viv_file({1.0f}, [](int, int) { return std::complex<double>(1.0, 0.0); });
    UnitCapture print(kPrint), kvx(kKvx);
    ASSERT_EQ(run.run(), 0);
    const std::vector<Block> blocks = parse_kurvex(kvx.lines());
    ASSERT_EQ(blocks.size(), c.columns.size() + 2);
    const int nw = std::accumulate(c.columns.begin(), c.columns.end(), 0);
    const int s0 = 100 - nw + 1;
    int k0 = 0;
    for (std::size_t p = 0; p < c.columns.size(); ++p) {
      const Block& b = blocks[p];
      const std::string title = "Cross-flow snap shots, line   1, part   " + std::to_string(p + 1);
      EXPECT_EQ(b.matrix, title);
      EXPECT_EQ(b.title, title);
      EXPECT_EQ(b.xlabel, "Line length [m]");
      EXPECT_EQ(b.ylabel, "[m]");
      std::string legend = "'COORD'";
      for (int k = k0 + 1; k <= k0 + c.columns[p]; ++k)
        legend += " '" + f61(0.5 * (s0 + k - 1)) + " s'";
      EXPECT_EQ(b.legends, legend);
      ASSERT_EQ(b.rows.size(), 5u);
      for (int n = 1; n <= 5; ++n) {
        const std::vector<double>& row = b.rows[static_cast<std::size_t>(n - 1)];
        ASSERT_EQ(row.size(), static_cast<std::size_t>(c.columns[p] + 1));
        EXPECT_EQ(row[0], 10.0 * (n - 1));
        const Vec3 a = run.axis(n);
        for (int i = 1; i <= c.columns[p]; ++i) {
          const int s = s0 + k0 + i - 1;
          const double want = n == 1 ? 0.0 : (a[1] + a[2]) * (n + 0.001 * s);
          expect_e11(row[static_cast<std::size_t>(i)], want,
                     "node " + std::to_string(n) + " step " + std::to_string(s));
        }
      }
      k0 += c.columns[p];
    }
  }
}

// Twenty snapshots of a time unit named "minute" make a legend past 256
// characters: it is cut there.
TEST(VivPlots, SnapshotLegendIsCutAt256Characters) {
  VivRun run;
  std::array<std::string, 4> names{"minute", "m     ", "Mg    ", "kN    "};
  int ierr = 0;
  SAVUNI(names, 0, kPrint, ierr);
  run.control(2, 0.25, 100, -9.5f, {1.0f});
  run.store_steps(100, [](int, int) { return Vec3{0, 1, 0}; });
  run.viv_file({1.0f}, [](int, int) { return std::complex<double>(1.0, 0.0); });
  UnitCapture print(kPrint), kvx(kKvx);
  ASSERT_EQ(run.run(), 0);
  std::string full = "'COORD'";
  for (int s = 81; s <= 100; ++s) full += " '" + f61(0.5 * s) + " minute'";
  const std::vector<Block> blocks = parse_kurvex(kvx.lines());
  ASSERT_FALSE(blocks.empty());
  // Cut at character 256, then written without trailing blanks.
  EXPECT_EQ(full.substr(0, 256).back(), ' ');
  EXPECT_EQ(blocks[0].legends, full.substr(0, 255));
}

// Stability over the last 2 x 10 time units at half a unit per stored
// step: 20 steps to a half; a value alternating in sign and growing with
// the step has its largest magnitude at the end of each half.
TEST(VivPlots, StabilityTakesTheLargestMagnitudeOfEachHalf) {
  for (const int type : {1, 2, 7}) {
    VivRun run;
    run.control(2, 0.25, 100, -10.0f, {1.0f});
    run.store_steps(100, [](int n, int s) {
      return Vec3{5.0, (s % 2 == 0 ? 1.0 : -1.0) * n * s, 0.0};
    });
    run.viv_file(
        {1.0f}, [](int, int) { return std::complex<double>(1.0, 0.0); }, type);
    UnitCapture print(kPrint), kvx(kKvx);
    ASSERT_EQ(run.run(), 0);
    const std::vector<Block> blocks = parse_kurvex(kvx.lines());
    ASSERT_EQ(blocks.size(), 4u);  // 21 snapshots in two blocks
    const std::string dir = type == 1 ? "Cross-flow" : type == 2 ? "In-line" : "VIV";
    EXPECT_EQ(blocks[0].matrix, dir + " snap shots, line   1, part   1");
    EXPECT_EQ(blocks[3].matrix, dir + " standard deviation, line   1");
    const Block& b = blocks[2];
    EXPECT_EQ(b.matrix, dir + " stability, line   1");
    EXPECT_EQ(b.title, b.matrix);
    EXPECT_EQ(b.legends, "'COORD' '  30.5 -   40.0s'  '  40.5 -   50.0s'");
    ASSERT_EQ(b.rows.size(), 5u);
    for (int n = 1; n <= 5; ++n) {
      const double ay = std::abs(run.axis(n)[1]);
      const std::vector<double>& row = b.rows[static_cast<std::size_t>(n - 1)];
      ASSERT_EQ(row.size(), 3u);
      expect_e11(row[1], n == 1 ? 0.0 : ay * n * 80, "first half, node " + std::to_string(n));
      expect_e11(row[2], n == 1 ? 0.0 : ay * n * 100, "second half, node " + std::to_string(n));
    }
  }
}

// d = A sin(wt) with A = n along the mean local axis, over ten periods: the
// run's deviation is A / sqrt(2) to O(1/NW); the VIV module's is sqrt(1/2
// sum A_f^2) over the frequencies applied as loads, which may be fewer than
// the file holds.
TEST(VivPlots, StandardDeviationMatchesTheSineAndTheVivModulesResponse) {
  const double w = 2.0 * std::numbers::pi / 2.5;
  const auto amplitude = [](int f, int n) { return 0.1 * f * n; };
  struct Case {
    std::vector<float> applied;
    std::function<double(int)> sigma_viv;
  };
  const std::vector<Case> cases{
      {{1.5f, 2.5f},
       [&](int n) {
         return std::sqrt(0.5 * (std::pow(amplitude(1, n), 2) + std::pow(amplitude(2, n), 2)));
       }},
      {{2.5f}, [&](int n) { return amplitude(2, n) / std::sqrt(2.0); }},
  };
  for (const Case& c : cases) {
    VivRun run;
    run.control(1, 0.1, 600, -25.0f, c.applied);
    run.store_steps(600,
                    [&](int n, int s) { return run.along_axis(n, n * std::sin(w * 0.1 * s)); });
    run.viv_file({1.5f, 2.5f}, [&](int f, int n) { return std::polar(amplitude(f, n), 0.7 * f); });
    UnitCapture print(kPrint), kvx(kKvx);
    ASSERT_EQ(run.run(), 0);
    const std::vector<Block> blocks = parse_kurvex(kvx.lines());
    ASSERT_EQ(blocks.size(), 15u);  // 251 snapshots in 13 blocks
    const Block& b = blocks.back();
    EXPECT_EQ(b.matrix, "Cross-flow standard deviation, line   1");
    EXPECT_EQ(b.legends, "'COORD' 'Murval' 'Peltos'");
    ASSERT_EQ(b.rows.size(), 5u);
    const double nw = 250.0;
    for (int n = 1; n <= 5; ++n) {
      const std::vector<double>& row = b.rows[static_cast<std::size_t>(n - 1)];
      ASSERT_EQ(row.size(), 3u);
      if (n == 1) {
        EXPECT_EQ(row[1], 0.0);
        EXPECT_EQ(row[2], 0.0);
        continue;
      }
      EXPECT_NEAR(row[1], n / std::sqrt(2.0), n / nw) << "node " << n;
      expect_e11(row[2], c.sigma_viv(n), "VIV module, node " + std::to_string(n));
    }
  }
}

// A window of one stored step: a stability half without steps gives 0, the
// deviation of one value is 0; a single stored node is warned about by each
// writer and still plotted.
TEST(VivPlots, OneStepWindowAndOneStoredNode) {
  VivRun run;
  run.select({3});
  run.control(2, 0.25, 100, -0.3f, {1.0f});
  run.store_steps(100, [](int n, int s) { return Vec3{0.0, -1.0 * n * s, 0.0}; });
  run.viv_file({1.0f}, [](int, int) { return std::complex<double>(0.3, 0.4); });
  UnitCapture print(kPrint), kvx(kKvx);
  ASSERT_EQ(run.run(), 0);
  Lines warnings;
  for (const char* name : {"PRISNP", "PRISTB", "PRIAMP"}) {
    warnings.insert(warnings.end(), {"", "", "       WARNING from " + std::string(14, ' ') + name,
                                     "Number of stores displacements is          1",
                                     "Generated plots may not be meaningful"});
  }
  Lines lines = print.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.begin() + 2, lines.end()), warnings);
  const std::vector<Block> blocks = parse_kurvex(kvx.lines());
  ASSERT_EQ(blocks.size(), 3u);
  for (const Block& b : blocks) ASSERT_EQ(b.rows.size(), 1u);
  EXPECT_EQ(blocks[0].rows[0][0], 20.0);
  // Alone in the selection, node 3 pairs element 3 with none: half its axis.
  expect_e11(blocks[0].rows[0][1], -150.0, "snapshot");
  EXPECT_EQ(blocks[1].legends, "'COORD' '  50.0 -   49.5s'  '  50.0 -   50.0s'");
  EXPECT_EQ(blocks[1].rows[0][1], 0.0);
  expect_e11(blocks[1].rows[0][2], 150.0, "second half");
  EXPECT_EQ(blocks[2].rows[0][1], 0.0);
  expect_e11(blocks[2].rows[0][2], 0.5 / std::sqrt(2.0), "VIV module");
}

// A VIV result file that cannot be read, or a stored step missing from the
// dynamic result file: status -1 with the reports of the writer and the
// driver.
TEST(VivPlots, UnreadableFilesEndTheDriverAsAFailure) {
  const Lines driver_report{"", "   *** ERROR RETURN FROM ROUTINE - PRIVIV - ***",
                            "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***", ""};
  {
    VivRun run;
    run.control(2, 0.25, 100, -1.0f, {1.0f});
    run.store_steps(100, [](int, int) { return Vec3{0, 1, 0}; });
    UnitCapture print(kPrint), kvx(kKvx);  // no VIV result file on its unit
    EXPECT_EQ(run.run(), -1);
    const Lines lines = print.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), driver_report);
    EXPECT_TRUE(kvx.lines().empty());
  }
  {
    VivRun run;
    run.control(2, 0.25, 100, -1.0f, {1.0f});
    run.store_steps(99, [](int, int) { return Vec3{0, 1, 0}; });
    run.viv_file({1.0f}, [](int, int) { return std::complex<double>(1.0, 0.0); });
    UnitCapture print(kPrint), kvx(kKvx);
    EXPECT_EQ(run.run(), -1);
    const Lines lines = print.lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(Lines(lines.end() - 8, lines.end() - 4),
              (Lines{"", "   *** ERROR RETURN FROM ROUTINE - PRISNP - ***",
                     "   *** AT OR NEAR LABEL 1100, IERR =   -1   ***", ""}));
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()), driver_report);
    EXPECT_TRUE(kvx.lines().empty());
  }
}

// Two lines of 100 m (60 + 40) and 50 m: the second starts where the first
// ends; a node on no element stays 0.
TEST(VivPlots, ArcLengthRunsOnAcrossLines) {
  const std::vector<std::int32_t> keypar = [] {
    std::vector<std::int32_t> k(20, 0);
    k[5] = 2;
    k[14] = 2;
    return k;
  }();
  const std::vector<std::int32_t> linfem{1, 2, 3, 3}, mnpc{1, 2, 2, 3, 4, 5}, mpmnpc{1, 3, 5};
  const std::vector<double> raelda{60.0, 0.0, 40.0, 0.0, 50.0, 0.0};
  std::vector<float> arc(6, -1.0f);
  int ierr = -3;
  NODARC({}, keypar, linfem, raelda, mnpc, mpmnpc, arc, 6, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(arc, (std::vector<float>{0.0f, 60.0f, 100.0f, 100.0f, 150.0f, 0.0f}));
}

}  // namespace
}  // namespace tendra::test::viv_plots_test
