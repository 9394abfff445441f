// An irregular sea from the pre-stochastic generation to the time loop: the
// generation writes the irregular-sea file for one vessel and two lines of
// kinematics points, INIIRR connects the run to it in the same work array,
// and IRRWAV and IRROFF step through it. At the step ends the nodes carry
// the stored kinematics samples (one step per sample) or their linear
// interpolation (three steps per sample), the vessel moves with its stored
// motion series times its scaling factors, and both wrap round after the
// last sample.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/result_files.h"
#include "database/tests/array_fill.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/irregular_sea_steps.h"
#include "environment/prestochastic/irregular_sea_file.h"
#include "environment/prestochastic/prestochastic_driver.h"
#include "environment/tests/irregular_sea_fixture.h"

namespace tendra::test::irregular_sea_run_test {
namespace {

constexpr int kPrint = 72;
constexpr int kNla = 700, kStart = 600, kMaxIrr = IrregularSeaFile::kMaxArrays;
constexpr int kNodes = 10;
constexpr int kSamples = 128;  // 2^7 generated samples, 0.5 apart
const std::array<float, 6> kScale = {1.0F, 2.0F, 0.5F, 1.0F, -1.0F, 3.0F};

// The work array of a dynamic run with an irregular sea: the dynamic input
// (groups D1 to D6 of one sea state, kinematics of the whole model), one
// vessel with transfer functions of three directions and six frequencies,
// and two lines of four elements (line 1 at the origin from z = -40 to 40,
// line 2 at x = 50 from z = -110 to -20) in 150 m of water.
class IrregularSeaRun {
 public:
  explicit IrregularSeaRun(float dt) : wa_(600000), print_(kPrint) { build(dt); }

  // The generation, then INIIRR on the same work array.
  void start() {
    ASSERT_TRUE(file_.create(1));
    file_.mpfirr.assign(2 * static_cast<std::size_t>(kMaxIrr), 0);
    int ierr = 0;
    testing::internal::CaptureStdout();  // its progress lines
    PRESTO(wa_.words(), file_.key, file_.ident, file_.mpfirr, kStart, kMaxIrr, kPrint, ierr);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(ierr, 0) << testing::PrintToString(print_.lines());
    // The system-file reader's start sample: the first.
    int p = 0;
    DMSADR(wa_.words(), 101, p, 0, ierr);
    wa_.word(p + 9 + 5) = 1;
    control_.nves = 1;
    INIIRR(wa_.words(), file_.mpfirr, control_, kNodes, coords_, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(print_.lines());
  }

  // IRRWAV and IRROFF for step n with theta 1.
  void step(int n) {
    const ArrayViews a(wa_.words());
    elev_.assign(kNodes, -1.0);
    vel_.assign(3 * kNodes, -1.0);
    acc_.assign(3 * kNodes, -1.0);
    int ierr = 0;
    IRRWAV(a.reals(kIrrPointValues), a.reals(kIrrTwoBlocks), vel_, acc_, elev_,
           a.reals(kIrrNodeWeights), a.ints(kIrrNodeTable), a.reals(kIrrFourSamples),
           file_.mpfirr, control_, n, constc_, n, control_.r, 0, kNodes, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(print_.lines());
    std::array<std::span<const float>, 6> buffers;
    for (std::size_t d = 0; d < 6; ++d) buffers[d] = a.reals(kIrrMotionFirst + static_cast<int>(d));
    const std::span<const float> scale =
        a.reals(102).subspan(static_cast<std::size_t>(control_.scale_position - 1), 6);
    IRROFF(buffers, a.reals(kIrrSplineRates), control_.nt, control_.k0, control_.r, constc_, model_,
           n, 0, 2, scale, 1, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << testing::PrintToString(print_.lines());
  }

  // Value c (0 elevation, 1-3 velocity, 4-6 acceleration) of node k (1..).
  double node(int k, int c) const {
    const auto i = static_cast<std::size_t>(k - 1);
    if (c == 0) return elev_[i];
    return c <= 3 ? vel_[3 * i + static_cast<std::size_t>(c - 1)]
                  : acc_[3 * i + static_cast<std::size_t>(c - 4)];
  }
  double motion(int dof) const { return state_[static_cast<std::size_t>(dof - 1)]; }

  // What the file holds: value c of kinematics point p (1..) at sample t
  // (1..NT), the node table (p1 and p2 of node k) and the wave-frequency
  // motion of degree of freedom d at sample t.
  double stored(int p, int c, int t) {
    load();
    const int lb = ipirr_[kIpNarays - 1], npts = ipirr_[kIpKinPoints - 1];
    const std::vector<float>& b = blocks_[static_cast<std::size_t>((t - 1) / lb)];
    return b[static_cast<std::size_t>(((t - 1) % lb) * 7 * npts + 7 * (p - 1) + c)];
  }
  std::array<int, 2> points_of(int k) {
    load();
    return {table_[static_cast<std::size_t>(k - 1)], table_[static_cast<std::size_t>(kNodes + k - 1)]};
  }
  double stored_motion(int d, int t) {
    load();
    return motions_[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(t - 1)];
  }
  const IrregularSeaControl& control() const { return control_; }

 private:
  void load() {
    if (!table_.empty()) return;
    ipirr_ = std::vector<std::int32_t>(kIpirrLength);
    int ierr = 0;
    GETIAR(kIrrFileUnit, file_.mpfirr, ipirr_, irr_control_slot(), 0, ierr);
    ASSERT_EQ(ierr, 0);
    const int nt = ipirr_[kIpNwf - 1], lb = ipirr_[kIpNarays - 1];
    for (int b = 0; b * lb < nt; ++b) blocks_.push_back(file_.floats(irr_kin_block_slot(1, b)));
    table_.assign(4 * kNodes, 0);
    GETIAR(kIrrFileUnit, file_.mpfirr, table_, irr_kin_node_table_slot(1), 0, ierr);
    ASSERT_EQ(ierr, 0);
    for (int d = 1; d <= 6; ++d) motions_.push_back(file_.floats(irr_wf_motion_slot(1, d)));
  }

  std::span<std::int32_t> ints(int n, int nel) { return ArrayFill(wa_).ints(n, nel); }
  void set_ints(int n, const std::vector<std::int32_t>& v) { ArrayFill(wa_).set_ints(n, v); }
  void set_reals(int n, const std::vector<float>& v) { ArrayFill(wa_).set_reals(n, v); }
  void set_dbles(int n, const std::vector<double>& v) { ArrayFill(wa_).set_dbles(n, v); }

  void build(float dt) {
    const int tpos = open_generation_database(wa_, kNla, 1, kPrint);
    ASSERT_GT(tpos, 0);
    const std::array<double, 6> vessel = {30.0, -10.0, 0.0, 0.0, 0.0, 0.3};
    for (int k = 0; k < 6; ++k) wa_.dble(tpos + k) = vessel[static_cast<std::size_t>(k)];

    // Dynamic input: groups 1 at 1, 9 at 10, 10 at 20, 12 at 30, 16 at 40,
    // 13 to 15 from 50 (integers); 9 at 1, 10 at 10, 12 at 200, 13 to 15
    // at 210, 220, 230 (reals). IRWAV = IRMOT = 2: generated here.
    std::vector<std::int32_t> ival(300, 0), iposi(41, 0), iposr(41, 0);
    std::vector<float> rval(300, 0.0F);
    iposi[0] = 1;
    ival[2] = 1;
    iposi[8] = 10;
    iposr[8] = 1;
    const float time = 64.0F;
    const std::vector<std::int32_t> g9 = {1, 2, 2, 0, static_cast<std::int32_t>(std::lround(time / dt)), 0, 0};
    std::copy(g9.begin(), g9.end(), ival.begin() + 9);
    rval[0] = time;
    rval[1] = dt;
    std::copy(kScale.begin(), kScale.end(), rval.begin() + 3);
    iposi[9] = 20;
    iposr[9] = 10;
    const std::vector<std::int32_t> g10 = {1, 1, 0, 1, 0, 30, 0};
    std::copy(g10.begin(), g10.end(), ival.begin() + 19);
    rval[9] = 1.0F;
    rval[10] = 9999999.0F;
    rval[11] = -9999999.0F;
    iposi[11] = 30;
    iposr[11] = 200;
    ival[29] = 7;
    ival[30] = 7;  // 2^7 samples
    ival[31] = 4;
    rval[199] = 0.5F;
    iposi[15] = 40;
    for (int j = 0; j < 3; ++j) {
      iposi[static_cast<std::size_t>(12 + j)] = 50 + 2 * j;
      iposr[static_cast<std::size_t>(12 + j)] = 210 + 10 * j;
      ival[static_cast<std::size_t>(49 + 2 * j)] = 2;
      ival[static_cast<std::size_t>(50 + 2 * j)] = 1;
      const std::vector<float> tab = {0.01F, 0.2F, 1.0F + j, 0.5F};
      std::copy(tab.begin(), tab.end(), rval.begin() + 209 + 10 * j);
    }
    set_ints(101, ival);
    set_reals(102, rval);
    set_ints(103, iposi);
    set_ints(104, iposr);

    // Line model.
    std::vector<std::int32_t> keypar(150, 0);
    keypar[1] = 3;
    keypar[14] = 2;
    set_ints(15, keypar);
    std::vector<std::int32_t> mpar(50, 0);
    mpar[0] = 10;
    set_ints(16, mpar);
    set_ints(17, {1, 2, 2, 3, 3, 4, 4, 5, 6, 7, 7, 8, 8, 9, 9, 10});
    set_ints(18, {1, 3, 5, 7, 9, 11, 13, 15});
    set_ints(26, {0, 1, 4, 0, 5, 8});
    set_ints(31, {1, 1, 1, 1, 2, 2, 2, 2});
    set_ints(51, {1, 4, 5, 8});
    for (double z : {-40, -20, 0, 20, 40}) coords_.insert(coords_.end(), {0.0, 0.0, z});
    for (double z : {-110, -80, -60, -40, -20}) coords_.insert(coords_.end(), {50.0, 0.0, z});
    set_dbles(40, coords_);
    set_ints(132, std::vector<std::int32_t>(60, 0));

    // IPINP: environment 1, one irregular sea state; the vessel with
    // transfer-function set 1 of three directions and six frequencies.
    std::vector<std::int32_t> ipinp(50, 0);
    ipinp[0] = 1;
    ipinp[1] = 1;
    ipinp[4] = 1;
    ipinp[5] = 3;
    ipinp[6] = 6;
    ipinp[49] = 1;
    set_ints(115, ipinp);
    set_ints(206, std::vector<std::int32_t>(12, 0));
    set_reals(207, {0.0F});
    std::vector<float> tran;
    for (int dof = 0; dof < 6; ++dof)
      for (int f = 0; f < 6; ++f)
        for (int d = 0; d < 3; ++d) {
          tran.push_back(0.1F * (dof + 1) + 0.01F * f + 0.001F * d);
          tran.push_back(-0.02F * (dof + 1) + 0.003F * d);
        }
    set_reals(90, tran);

    // Model database: environment 1 in arrays 620 (integers) and 630
    // (reals), transfer-function set 1 in 640 (header) and 641 on.
    set_ints(kStart + 11, {620});
    set_ints(kStart + 12, {630});
    set_ints(kStart + 14, {640});
    set_ints(kStart + 15, {641});
    set_ints(620, {1, 0, 0});
    set_ints(621, {1, 3, 1, 0, 0, 0});
    set_reals(630, {150.0F, 0, 0, 0, 9.81F, 3.1415927F, 0, 0, 0, 0});
    set_reals(631, {2.0F, 6.0F, 0, 0, 0, 0, 0});
    set_reals(632, {0.3F, 2.0F});
    set_reals(633, {1.0F, 11.0F, 0, 0, 0, 0, 0});
    set_reals(634, {-1.0F, 0.0F});
    set_ints(640, {3, 6});
    set_reals(641, {0.0F});
    set_reals(642, {-3.2F, 0.0F, 3.2F});
    set_reals(643, {0.05F, 0.5F, 1.0F, 2.0F, 4.0F, 8.0F});

    // The vessel's rows for its motions, a Newmark step and theta 1.
    for (std::size_t k = 0; k < 9; k += 4) orientation_[k] = previous_[k] = initial_[k] = 1.0;
    constc_[0] = 20.0;
    constc_[1] = 400.0;
    constc_[2] = 40.0;
    constc_[3] = 1.0;
    constc_[4] = 1.0;
    constc_[22] = 1.0;
    constc_[25] = 0.1;
    tbody_.assign(vessel.begin(), vessel.end());
    tbody_.resize(18, 0.0);
    model_.vessels = {tbody_, state_, output_, increment_, orientation_, previous_, initial_};
  }

  WorkArray wa_;
  UnitCapture print_;
  IrregularSeaFile file_;
  IrregularSeaControl control_;
  std::vector<double> coords_;
  std::vector<double> elev_, vel_, acc_;
  std::vector<double> constc_ = std::vector<double>(50, 0.0);
  std::vector<double> tbody_, state_ = std::vector<double>(18, 0.0),
                              output_ = std::vector<double>(18, 0.0),
                              increment_ = std::vector<double>(3, 0.0),
                              orientation_ = std::vector<double>(9, 0.0),
                              previous_ = std::vector<double>(9, 0.0),
                              initial_ = std::vector<double>(9, 0.0);
  VesselMotionModel model_;
  std::vector<std::int32_t> ipirr_, table_;
  std::vector<std::vector<float>> blocks_, motions_;
};

TEST(IrregularSeaRun, NodesAndVesselFollowTheGeneratedSeries) {
  // One step per sample, and 0.5 / (0.5 / 3) taken to three.
  for (const auto& [dt, r] : {std::pair{0.5F, 1}, std::pair{0.5F / 3.0F, 3}}) {
    SCOPED_TRACE(testing::Message() << "steps per sample " << r);
    IrregularSeaRun run(dt);
    run.start();
    ASSERT_EQ(run.control().r, r);
    ASSERT_EQ(run.control().nt, kSamples);
    // Once round the series and on into its start again.
    for (int n = 1; n <= r * (kSamples + 3); ++n) {
      SCOPED_TRACE(n);
      run.step(n);
      // The end of step n lies n / r sample spacings after the first
      // sample; sample 1 follows the last.
      const int s0 = n / r;
      const double frac = static_cast<double>(n % r) / r;
      const auto sample = [](int i) { return i % kSamples + 1; };
      for (int k = 1; k <= kNodes; ++k) {
        const auto [p1, p2] = run.points_of(k);
        ASSERT_EQ(p1, p2);  // every node with kinematics lies on its own point
        for (int c = 0; c < 7; ++c) {
          double want = 0.0;
          if (p1 >= 1) {
            const double a = run.stored(p1, c, sample(s0)), b = run.stored(p1, c, sample(s0 + 1));
            want = a + frac * (b - a);
          }
          EXPECT_NEAR(run.node(k, c), want, 1e-5 * (1.0 + std::abs(want))) << k << " " << c;
        }
      }
      // The vessel at the samples themselves.
      if (n % r != 0) continue;
      for (int d = 1; d <= 6; ++d) {
        const double want = run.stored_motion(d, sample(s0)) * kScale[static_cast<std::size_t>(d - 1)];
        EXPECT_NEAR(run.motion(d), want, 1e-5 * (1.0 + std::abs(want))) << d;
      }
    }
  }
}

}  // namespace
}  // namespace tendra::test::irregular_sea_run_test
