// The irregular sea in the time loop: an irregular-sea file written through
// the file's own array writers with known series (one vessel, a line of two
// kinematics points and three nodes), read back by INIIRR and stepped with
// IRRWAV; files that do not match their control data refused; LINACC and
// the motion-buffer splines against cubic polynomials.
#include "dynamic_module/drivers/irregular_sea_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/splines.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/result_files.h"
#include "database/work_array.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/tests/irregular_sea_fixture.h"

namespace tendra::test::irregular_sea_steps_test {
namespace {

constexpr int kPrint = 79;
constexpr int kNla = 400;

// The stored series: value c (0 elevation, 1-3 velocity, 4-6 acceleration)
// of kinematics point p at sample t (one-based), curved in t so that a
// wrong sample or a wrong interpolation shows.
float sample(int t, int p, int c) {
  return static_cast<float>((t * t) % 97) + 1000.0F * p + 100.0F * c;
}

// What the file holds and what the input asks.
struct SeaLayout {
  int nt = 16, lb = 4, npts = 2, nkin = 3, nves_file = 1;
  int irwav = 1, irmot = 0, irlfm = 0, k0 = 1, nves_input = 0;
  float dt = 0.25F, dtwf = 0.25F;
  int ipirr_nt = 0, ipirr_lb = 0;  // control words when not 0 (a damaged file)
  int short_block = -1;            // a block written one sample short
  int table_nodes = 0;             // node-table length when not 0
};

class IrregularSea {
 public:
  explicit IrregularSea(const SeaLayout& s) : s_(s), wa_(300000), print_(kPrint) {
    build_input();
    write_file();
  }

  int init() {
    c_.nves = s_.nves_input;
    int ierr = 0;
    INIIRR(wa_.words(), f_.mpfirr, c_, s_.nkin, coords_, kPrint, ierr);
    return ierr;
  }

  // IRRWAV for step n with theta 1 (the step's end).
  int step(int n) {
    const ArrayViews a(wa_.words());
    elev_.assign(static_cast<std::size_t>(s_.nkin), -1.0);
    vel_.assign(3 * static_cast<std::size_t>(s_.nkin), -1.0);
    acc_.assign(3 * static_cast<std::size_t>(s_.nkin), -1.0);
    std::vector<double> constc(40, 0.0);
    constc[22] = 1.0;
    int ierr = 0;
    IRRWAV(a.reals(kIrrPointValues), a.reals(kIrrTwoBlocks), vel_, acc_, elev_,
           a.reals(kIrrNodeWeights), a.ints(kIrrNodeTable), a.reals(kIrrFourSamples), f_.mpfirr, c_,
           n, constc, n, c_.r, 0, s_.nkin, kPrint, ierr);
    return ierr;
  }

  // Value c of node k (0 elevation, 1-3 velocity, 4-6 acceleration).
  double node(int k, int c) const {
    const auto i = static_cast<std::size_t>(k - 1);
    if (c == 0) return elev_[i];
    return c <= 3 ? vel_[3 * i + static_cast<std::size_t>(c - 1)]
                  : acc_[3 * i + static_cast<std::size_t>(c - 4)];
  }

  IrregularSeaControl& control() { return c_; }
  IrregularSeaFile& file() { return f_; }
  WorkArray& wa() { return wa_; }
  std::vector<std::string> printed() const { return print_.lines(); }
  bool printed_text(const std::string& t) const {
    for (const std::string& l : printed())
      if (l.find(t) != std::string::npos) return true;
    return false;
  }

 private:
  std::span<std::int32_t> define(int n, int nel, int nwpe) {
    int p = 0, ierr = 0;
    DEFAL1(wa_.words(), n, nel, nwpe, p, 0, ierr);
    EXPECT_EQ(ierr, 0);
    return ArrayViews(wa_.words()).ints(n);
  }

  void build_input() {
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), kNla, 0, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<std::string> dict(kNla - 3, "      ");
    dict[115] = "IPIRR ";
    dict[124] = "FOUCOM";
    arbook_reset();
    ARINIT(wa_.words(), dict, 6, kNla - 3, 0, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    define(15, 120, 1);
    std::span<std::int32_t> iinp = define(101, 100, 1);
    define(102, 100, 1);
    std::span<std::int32_t> igrp = define(103, 41, 1);
    std::span<std::int32_t> rgrp = define(104, 41, 1);
    define(132, 60, 1);
    const ArrayViews a(wa_.words());
    igrp[8] = 1;
    rgrp[8] = 1;
    rgrp[11] = 20;
    const std::array<int, 7> d1 = {1, s_.irwav, s_.irmot, s_.irlfm, 0, s_.k0, 0};
    std::copy(d1.begin(), d1.end(), iinp.begin());
    const std::span<float> rinp = a.reals(102);
    rinp[0] = 100.0F;
    rinp[1] = s_.dt;
    rinp[19] = s_.dtwf;
    // Three nodes: between the points, on the second point, without points.
    coords_ = {0.0, 0.0, -5.0, 0.0, 0.0, 0.0, 7.0, 0.0, -3.0};
  }

  void write_file() {
    ASSERT_TRUE(f_.create(s_.nves_file));
    std::vector<std::int32_t> ipirr(kIpirrLength, 0);
    ipirr[kIpVessels - 1] = s_.nves_file;
    ipirr[kIpNwf - 1] = s_.ipirr_nt != 0 ? s_.ipirr_nt : s_.nt;
    ipirr[kIpKinPoints - 1] = s_.npts;
    ipirr[kIpNarays - 1] = s_.ipirr_lb != 0 ? s_.ipirr_lb : s_.lb;
    ipirr[kIpIcosim - 1] = 1;
    int ierr = 0;
    PUTIAR(f_.key, f_.mpfirr, ipirr, irr_control_slot(), kIpirrLength, 0, ierr);
    ASSERT_EQ(ierr, 0);
    f_.put_complex(irr_wind_sea_slot(), std::vector<std::complex<float>>(4, {1.0F, 0.0F}));
    const int nves = s_.nves_file;
    // Points at z = -10 and 0 on the z axis, stored by coordinate.
    const std::vector<double> xkp = {0.0, 0.0, 0.0, 0.0, -10.0, 0.0};
    PUTDAR(f_.key, f_.mpfirr, xkp, irr_kin_coordinates_slot(nves), 3 * s_.npts, 2, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const int nodes = s_.table_nodes != 0 ? s_.table_nodes : s_.nkin;
    std::vector<std::int32_t> table(4 * static_cast<std::size_t>(nodes), 0);
    const std::array<std::array<int, 2>, 3> points = {{{1, 2}, {2, 2}, {0, 0}}};
    for (int k = 0; k < std::min(nodes, 3); ++k) {
      table[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(k)][0];
      table[static_cast<std::size_t>(nodes + k)] = points[static_cast<std::size_t>(k)][1];
    }
    PUTIAR(f_.key, f_.mpfirr, table, irr_kin_node_table_slot(nves), 4 * nodes, 0, ierr);
    ASSERT_EQ(ierr, 0);
    const int width = 7 * s_.npts;
    for (int b = 0; b * s_.lb < s_.nt; ++b) {
      int samples = std::min(s_.lb, s_.nt - b * s_.lb);
      if (b == s_.short_block) --samples;
      std::vector<float> block(static_cast<std::size_t>(samples * width));
      for (int t = 0; t < samples; ++t)
        for (int p = 1; p <= s_.npts; ++p)
          for (int c = 0; c < 7; ++c)
            block[static_cast<std::size_t>(t * width + 7 * (p - 1) + c)] =
                sample(b * s_.lb + t + 1, p, c);
      PUTRAR(f_.key, f_.mpfirr, block, irr_kin_block_slot(nves, b), samples * width, 1, 0, ierr);
      ASSERT_EQ(ierr, 0);
    }
    // Wave-frequency motions of each vessel: DOF d at sample t.
    for (int iv = 1; iv <= nves; ++iv)
      for (int d = 1; d <= 6; ++d) {
        std::vector<float> series(static_cast<std::size_t>(s_.nt));
        for (int t = 0; t < s_.nt; ++t) series[static_cast<std::size_t>(t)] = sample(t + 1, iv, d);
        PUTRAR(f_.key, f_.mpfirr, series, irr_wf_motion_slot(iv, d), s_.nt, 1, 0, ierr);
        ASSERT_EQ(ierr, 0);
      }
  }

  SeaLayout s_;
  WorkArray wa_;
  UnitCapture print_;
  IrregularSeaFile f_;
  IrregularSeaControl c_;
  std::vector<double> coords_;
  std::vector<double> elev_, vel_, acc_;
};

// Node k's value c from point values v(p, c): node 1 halfway between the
// points, node 2 on point 2, node 3 without points.
double expected_node(int k, int c, const std::function<double(int, int)>& v) {
  if (k == 1) return v(1, c) + 0.5 * (v(2, c) - v(1, c));
  if (k == 2) return v(2, c);
  return 0.0;
}

TEST(IrregularSeaSteps, NodeKinematicsAtStepEndsAreTheStoredSamplesAndWrapAfterTheLastBlock) {
  IrregularSea sea(SeaLayout{});
  ASSERT_EQ(sea.init(), 0);
  const IrregularSeaControl& c = sea.control();
  EXPECT_EQ(c.r, 1.0);
  EXPECT_EQ(c.nves, 1);  // IRMOT 0 adopts the file's vessel count
  EXPECT_EQ(c.nt, 16);
  EXPECT_EQ(c.values, 14);
  EXPECT_EQ(c.block, irr_kin_block_slot(1, 0));
  // Three times round the series of 16 samples.
  for (int n = 1; n <= 48; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(sea.step(n), 0);
    // The end of step n is sample n + 1, sample 1 again after the last.
    const int t = n % 16 + 1;
    for (int k = 1; k <= 3; ++k)
      for (int v = 0; v < 7; ++v)
        EXPECT_DOUBLE_EQ(sea.node(k, v), expected_node(k, v, [&](int p, int cc) {
                           return static_cast<double>(sample(t, p, cc));
                         }));
  }
}

TEST(IrregularSeaSteps, ThreeStepsPerSampleInterpolateLinearly) {
  SeaLayout s;
  s.dt = 0.1F;  // 0.25 / 0.1 is taken to 3 steps per sample
  IrregularSea sea(s);
  ASSERT_EQ(sea.init(), 0);
  EXPECT_EQ(sea.control().r, 3.0);
  EXPECT_DOUBLE_EQ(sea.control().dt, 0.25F / 3.0);
  for (int n = 1; n <= 3 * 16; ++n) {
    SCOPED_TRACE(n);
    ASSERT_EQ(sea.step(n), 0);
    // The step's end n / 3 sample spacings from the first sample.
    const int s0 = n / 3 + 1;
    const double frac = (n % 3) / 3.0;
    const auto wrap = [](int t) { return (t - 1) % 16 + 1; };
    for (int k = 1; k <= 2; ++k)
      for (int v = 0; v < 7; ++v) {
        const double want = expected_node(k, v, [&](int p, int cc) {
          const double a = sample(wrap(s0), p, cc), b = sample(wrap(s0 + 1), p, cc);
          return a + frac * (b - a);
        });
        EXPECT_NEAR(sea.node(k, v), want, 1e-3 * std::abs(want));
      }
  }
}

TEST(IrregularSeaSteps, StartSampleInTheThirdBlockStartsThere) {
  SeaLayout s;
  s.k0 = 10;
  IrregularSea sea(s);
  ASSERT_EQ(sea.init(), 0);
  EXPECT_EQ(sea.control().block, irr_kin_block_slot(1, 2));
  ASSERT_EQ(sea.step(1), 0);
  // Step 1 ends at sample k0 + 1.
  EXPECT_DOUBLE_EQ(sea.node(2, 4), sample(11, 2, 4));
}

TEST(IrregularSeaSteps, FilesThatDoNotMatchTheirControlDataAreRefused) {
  struct Case {
    const char* what;
    SeaLayout layout;
    int status;
    std::string line;
  };
  const auto with = [](const std::function<void(SeaLayout&)>& f) {
    SeaLayout s;
    f(s);
    return s;
  };
  const std::string damaged = " IRREGULAR-SEA FILE IFNIRR DOES NOT MATCH ITS CONTROL DATA: ";
  const Case cases[] = {
      {"block length below 3", with([](SeaLayout& s) { s.ipirr_lb = 2; }), -1,
       damaged + "KINEMATICS BLOCK"},
      {"more samples than blocks", with([](SeaLayout& s) { s.ipirr_nt = 20; }), -1,
       damaged + "KINEMATICS BLOCK"},
      {"a short block", with([](SeaLayout& s) { s.short_block = 2; }), -1,
       damaged + "KINEMATICS BLOCK"},
      {"node table of another model", with([](SeaLayout& s) { s.table_nodes = 4; }), -1,
       damaged + "KINEMATICS NODE TABLE"},
      {"no samples", with([](SeaLayout& s) { s.ipirr_nt = -16; }), -1, damaged + "NUMBER OF SAMPLES"},
      {"vessel count", with([](SeaLayout& s) {
         s.irmot = 1;
         s.nves_input = 2;
       }),
       -3, " INCONSISTENCY BETWEEN NO OF VESSELS ON FILE  =    1"},
      {"series step far below the time step", with([](SeaLayout& s) { s.dtwf = 0.1F; }), -1,
       " GIVE NO WHOLE STEP RATIO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IrregularSea sea(c.layout);
    EXPECT_EQ(sea.init(), c.status);
    EXPECT_TRUE(sea.printed_text(c.line)) << c.line;
    EXPECT_TRUE(sea.printed_text("INIIRR"));
  }
}

TEST(IrregularSeaSteps, AMissingBlockStopsTheStep) {
  IrregularSea sea(SeaLayout{});
  ASSERT_EQ(sea.init(), 0);
  ASSERT_EQ(sea.step(1), 0);
  // The third block goes from the table between the steps.
  sea.file().mpfirr[static_cast<std::size_t>(2 * irr_kin_block_slot(1, 2) - 2)] = 0;
  for (int n = 2; n <= 4; ++n) ASSERT_EQ(sea.step(n), 0);
  EXPECT_EQ(sea.step(5), -2);
  EXPECT_TRUE(sea.printed_text("EMPTY KINEMATICS ARRAY ON FILE IFNIRR -"));
  EXPECT_TRUE(sea.printed_text(" AT INTEGRATION TIME STEP NO :        5"));
}

TEST(IrregularSeaSteps, MotionBuffersContinueTheSeriesAndCarryItsSpline) {
  SeaLayout s;
  s.irmot = 1;
  s.nves_input = 1;
  IrregularSea sea(s);
  ASSERT_EQ(sea.init(), 0);
  const ArrayViews a(sea.wa().words());
  for (int d = 1; d <= 6; ++d) {
    const std::span<float> b = a.reals(kIrrMotionFirst + d - 1);
    ASSERT_GE(b.size(), 24U);
    // Generated series continue periodically over their ends.
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(b[static_cast<std::size_t>(j)], sample(13 + j, 1, d));
      EXPECT_EQ(b[static_cast<std::size_t>(20 + j)], sample(1 + j, 1, d));
    }
    for (int t = 1; t <= 16; ++t) EXPECT_EQ(b[static_cast<std::size_t>(3 + t)], sample(t, 1, d));
  }
  const std::span<float> rates = a.reals(kIrrSplineRates);
  EXPECT_EQ(rates[0], -4.0F);  // -3 - k0
  EXPECT_EQ(rates[23], 19.0F);
  // The spline through the buffer reproduces the samples from its rates:
  // evaluated from sample j at offset 1 it lands on sample j + 1.
  const std::span<float> x = a.reals(kIrrMotionFirst + 2).first(24);
  const std::span<float> r = rates.subspan(static_cast<std::size_t>(irr_rate_offset(16, 1, 3)), 48);
  for (int j = 1; j < 24; ++j) {
    std::array<double, 1> f = {1.0 - 1e-12}, dd{}, vv{}, aa{};
    // An offset of a whole interval stays in the interval of sample j.
    LINACC(24, 1.0, x, r, j, 1, f, dd, vv, aa);
    EXPECT_NEAR(dd[0], x[static_cast<std::size_t>(j)],
                1e-3 * std::abs(x[static_cast<std::size_t>(j)]));
  }
}

TEST(IrregularSeaSteps, LinaccIsExactOnACubicAndContinuousAcrossSamples) {
  // x(t) = 2 - t + 0.5 t^2 - 0.25 t^3 at spacing h = 0.5, exact rates.
  const double h = 0.5;
  const auto x = [](double t) { return 2.0 - t + 0.5 * t * t - 0.25 * t * t * t; };
  const auto v = [](double t) { return -1.0 + t - 0.75 * t * t; };
  const auto acc = [](double t) { return 1.0 - 1.5 * t; };
  const int n = 8;
  std::vector<float> xs(n), rates(2 * n);
  for (int j = 0; j < n; ++j) {
    const double t = j * h;
    xs[static_cast<std::size_t>(j)] = static_cast<float>(x(t));
    rates[static_cast<std::size_t>(j)] = static_cast<float>(v(t));
    rates[static_cast<std::size_t>(n + j)] = static_cast<float>(acc(t));
  }
  const std::vector<double> f = {0.0, 0.1, 0.25, 0.4, 0.49};
  std::vector<double> d(f.size()), vel(f.size()), a(f.size());
  for (int k0 = 1; k0 < n; ++k0) {
    LINACC(n, h, xs, rates, k0, static_cast<int>(f.size()), f, d, vel, a);
    for (std::size_t i = 0; i < f.size(); ++i) {
      const double t = (k0 - 1) * h + f[i];
      EXPECT_NEAR(d[i], x(t), 1e-5);
      EXPECT_NEAR(vel[i], v(t), 1e-5);
      EXPECT_NEAR(a[i], acc(t), 1e-5);
    }
  }
  // Spline rates of arbitrary samples: the values at the end of one interval
  // meet those at the start of the next.
  std::vector<float> ys = {0.3F, -1.2F, 2.5F, 0.7F, 0.0F, 1.9F, -0.4F, 1.1F};
  std::vector<float> w(2 * n);
  int ierr = 0;
  SPLIN3A(n, n, 1.0F, ys, w, 0.0F, 0.0F, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  for (int j = 1; j < n - 1; ++j) {
    std::array<double, 1> end = {1.0 - 1e-9}, start = {0.0};
    std::array<double, 1> d1{}, v1{}, a1{}, d2{}, v2{}, a2{};
    LINACC(n, 1.0, ys, w, j, 1, end, d1, v1, a1);
    LINACC(n, 1.0, ys, w, j + 1, 1, start, d2, v2, a2);
    EXPECT_NEAR(d1[0], d2[0], 1e-5);
    EXPECT_NEAR(v1[0], v2[0], 1e-5);
    EXPECT_NEAR(a1[0], a2[0], 1e-5);
  }
}

// The vessel rows of NVES free vessels (no carried nodes) and a Newmark
// step of 0.1 with theta 1: after a nonlinear IRROFF the state rows hold the
// step's motions.
struct FreeVessels {
  explicit FreeVessels(int nves)
      : tbody(18 * static_cast<std::size_t>(nves), 0.0),
        state(tbody.size(), 0.0),
        output(tbody.size(), 0.0),
        increment(3 * static_cast<std::size_t>(nves), 0.0),
        orientation(9 * static_cast<std::size_t>(nves), 0.0),
        previous(orientation.size(), 0.0),
        initial(orientation.size(), 0.0),
        constc(40, 0.0) {
    for (std::size_t k = 0; k < orientation.size(); k += 4) orientation[k] = previous[k] = initial[k] = 1.0;
    constc[0] = 20.0;
    constc[1] = 400.0;
    constc[2] = 40.0;
    constc[3] = 1.0;
    constc[4] = 1.0;
    constc[5] = 0.0;
    constc[22] = 1.0;
    constc[25] = 0.1;
    model.vessels = {tbody, state, output, increment, orientation, previous, initial};
  }
  double motion(int iv, int dof) const { return state[18 * static_cast<std::size_t>(iv - 1) + static_cast<std::size_t>(dof - 1)]; }

  std::vector<double> tbody, state, output, increment, orientation, previous, initial, constc;
  VesselMotionModel model;
};

// Motion buffers of NVES vessels over NT samples primed by INIMOT from the
// series value(iv, dof, t) (t one-based), as INIIRR leaves them.
struct MotionSeries {
  MotionSeries(int nves, int nt, int k0, int irmot, const std::function<float(int, int, int)>& value)
      : nt(nt), k0(k0), rates(15 * static_cast<std::size_t>(nves) * static_cast<std::size_t>(nt + 8), 0.0F) {
    std::array<std::span<float>, 6> spans;
    for (int d = 1; d <= 6; ++d) {
      std::vector<float>& b = buffers[static_cast<std::size_t>(d - 1)];
      b.assign(static_cast<std::size_t>(nves) * static_cast<std::size_t>(nt + 8), 0.0F);
      for (int iv = 1; iv <= nves; ++iv)
        for (int t = 1; t <= nt; ++t) b[static_cast<std::size_t>((iv - 1) * (nt + 8) + 3 + t)] = value(iv, d, t);
      spans[static_cast<std::size_t>(d - 1)] = b;
    }
    int ierr = 0;
    INIMOT(nves, nt, k0, irmot, 0, spans, rates, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
  }
  std::array<std::span<const float>, 6> views() const {
    std::array<std::span<const float>, 6> v;
    for (std::size_t d = 0; d < 6; ++d) v[d] = buffers[d];
    return v;
  }

  int nt, k0;
  std::array<std::vector<float>, 6> buffers;
  std::vector<float> rates;
};

// 20 d^3 - 45 d^4 + 36 d^5 - 10 d^6.
double ramp_polynomial(double d) {
  return d * d * d * (20.0 + d * (-45.0 + d * (36.0 - 10.0 * d)));
}

TEST(IrregularSeaSteps, VesselMotionsAreTheStoredSeriesScaledAndRamped) {
  UnitCapture print(kPrint);
  const int nves = 2, nt = 12;
  const auto value = [](int iv, int d, int t) { return sample(t, iv, d) / 100.0F; };
  const std::vector<float> scale = {1.0F, 2.0F, -1.0F, 0.5F, 0.25F, 3.0F,
                                    0.1F, 1.0F, 1.0F,  2.0F, 1.0F,  -2.0F};
  for (const int k0 : {1, 5}) {
    const MotionSeries series(nves, nt, k0, 1, value);
    FreeVessels v(nves);
    const int nstart = 6;
    // Twice round the series: step n ends at sample n + k0, counted round.
    for (int n = 1; n <= 2 * nt + 3; ++n) {
      SCOPED_TRACE(testing::Message() << "k0 " << k0 << " step " << n);
      int ierr = 0;
      IRROFF(series.views(), series.rates, nt, k0, 1.0, v.constc, v.model, n, nstart, 2, scale,
             nves, kPrint, ierr);
      ASSERT_EQ(ierr, 0);
      const int t = (n + k0 - 1) % nt + 1;
      const double ramp = n < nstart ? ramp_polynomial(static_cast<double>(n) / nstart) : 1.0;
      for (int iv = 1; iv <= nves; ++iv)
        for (int d = 1; d <= 6; ++d) {
          const double want =
              static_cast<double>(value(iv, d, t)) * scale[static_cast<std::size_t>(6 * (iv - 1) + d - 1)] * ramp;
          EXPECT_NEAR(v.motion(iv, d), want, 1e-5 * (1.0 + std::abs(want))) << iv << " " << d;
        }
    }
  }
}

TEST(IrregularSeaSteps, VesselMotionsBetweenSamplesFollowTheSeries) {
  UnitCapture print(kPrint);
  // A straight series: its natural spline is the straight line away from
  // the jump where the series wraps, so three steps per sample move a third
  // of a sample each.
  const int nt = 40;
  const MotionSeries series(1, nt, 1, 1, [](int, int d, int t) { return 0.5F * d * t; });
  FreeVessels v(1);
  const std::vector<float> scale(6, 1.0F);
  for (int n = 30; n <= 60; ++n) {
    int ierr = 0;
    IRROFF(series.views(), series.rates, nt, 1, 3.0, v.constc, v.model, n, 0, 2, scale, 1, kPrint,
           ierr);
    ASSERT_EQ(ierr, 0);
    for (int d = 1; d <= 6; ++d)
      EXPECT_NEAR(v.motion(1, d), 0.5 * d * (1.0 + n / 3.0), 1e-3) << n << " " << d;
  }
}

TEST(IrregularSeaSteps, VesselMotionsRefuseElevenVesselsAndShortBuffers) {
  const MotionSeries series(1, 8, 1, 1, [](int, int, int t) { return static_cast<float>(t); });
  const std::vector<float> scale(66, 1.0F);
  struct Case {
    const char* what;
    int nves, nt, k0;
    double rd;
    std::string line;
  };
  const Case cases[] = {
      {"eleven vessels", 11, 8, 1, 1.0, "exceeds allowable number of vessels: MXNVES =     10"},
      {"more vessels than the buffers hold", 2, 8, 1, 1.0, " MOTION BUFFERS DO NOT HOLD THE IRREGULAR-SEA SERIES"},
      {"more samples than the buffers hold", 1, 9, 1, 1.0, " MOTION BUFFERS DO NOT HOLD THE IRREGULAR-SEA SERIES"},
      {"start sample past the series", 1, 8, 9, 1.0, " MOTION BUFFERS DO NOT HOLD THE IRREGULAR-SEA SERIES"},
      {"no whole step ratio", 1, 8, 1, 0.4, " MOTION BUFFERS DO NOT HOLD THE IRREGULAR-SEA SERIES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitCapture print(kPrint);
    FreeVessels v(1);
    std::vector<double> cv = {1.0}, pv = {0.0}, ca = {2.0}, pa = {0.0};
    v.model.CVPVEL = cv;
    v.model.PVPVEL = pv;
    v.model.CVPACC = ca;
    v.model.PVPACC = pa;
    int ierr = 0;
    IRROFF(series.views(), series.rates, c.nt, c.k0, c.rd, v.constc, v.model, 3, 0, 2, scale,
           c.nves, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    const std::vector<std::string> lines = print.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   *** ERROR RETURN FROM ROUTINE - IRROFF - ***"),
              lines.end());
    EXPECT_EQ(v.state, std::vector<double>(18, 0.0));
    if (c.nves == 11) {
      EXPECT_EQ(cv[0], 1.0);  // refused before the step starts
    }
  }
}

}  // namespace
}  // namespace tendra::test::irregular_sea_steps_test
