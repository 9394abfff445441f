// The static force summation of a body: every contribution is what its
// model gives when called alone, filed under its component and vector; the
// stiffness call mode leaves out the velocity terms; the print trace of
// level 1; the element-result store; a refused positioning element type;
// the static retardation force.
#include "bodies/forces/static_force_sum.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/rotation_tables.h"
#include "base/tests/unit_capture.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/force_laws.h"
#include "bodies/forces/momentum_forces.h"
#include "bodies/forces/specified_external_forces.h"
#include "bodies/forces/wave_drift.h"
#include "bodies/forces/wind_current_forces.h"
#include "bodies/tests/coupling_test_system.h"

namespace tendra::test::static_force_sum_test {
namespace {

using Lines = std::vector<std::string>;
using V6 = std::array<float, 6>;
namespace fc = force_component;
// Serves both as FORESS's print unit and as LECHO, so a UnitCapture on this number sees error text
// and trace alike.
constexpr int kUnit = 67;
// Components per body in FCOMP, six words each. The last one, 27, holds the total, so
// comp(kNfcomp) reads the sum of a body's contributions.
constexpr int kNfcomp = 27;

// One body (or two) as the set-up lays them out, every switch off.
struct Bodies {
  // Owns the arrays that sys and b are pointed at, so a test can change an input, run the
  // summation and read the results back from the same object. Body numbers are 1-based throughout,
  // while the array strides below are per body.
  int nbdy;
  std::vector<std::int32_t> kctrl = std::vector<std::int32_t>(220, 0);
  std::vector<std::int32_t> irbdy, motmod;
  std::vector<float> state, velloc, gamma, acc, fcomp, masbdy;
  std::vector<float> cog = {1.0F, 2.0F, -3.0F};
  // stif carries six leading words before its 6x6 matrix, hence 42 words against 36 for the
  // damping matrices. Diagonal term k (from 0) is therefore at 6 + 7k in stif but at 7k in dmpl
  // and dmpq.
  std::vector<float> stif = std::vector<float>(42, 0.0F), dmpl = std::vector<float>(36, 0.0F),
                     dmpq = std::vector<float>(36, 0.0F), diag = {1, 2, 3, 4, 5, 6};
  std::vector<float> lines = {100, -50, 10, 1, 2, 3};
  // Room for 20 result records of seven words. The -1 fill lets a record that was not written
  // stand out from a written zero.
  std::vector<float> elres = std::vector<float>(7 * 20, -1.0F);
  std::vector<std::int32_t> elidx = std::vector<std::int32_t>(14, 0);
  // The integer and real words of the specified forces are held here; spec pairs them item by item
  // for b.SPEC.
  std::vector<std::vector<std::int32_t>> spec_i;
  std::vector<std::vector<float>> spec_r;
  std::vector<ItemRecords> spec;
  StaticSystem sys;
  StaticBody b;
  // Three force vectors of six doubles, one after the other; vec() picks one out.
  std::array<double, 18> frcblk{};
  std::array<float, 36> stiff{};
  std::vector<std::string> names;
  std::vector<int> levels;

  explicit Bodies(int n = 1) : nbdy(n) {
    // The summation keeps a record between calls, the one static_sum_record() reads, so each
    // fixture starts by resetting it.
    static_sum_reset();
    irbdy.assign(50 * static_cast<std::size_t>(n), 0);
    motmod.assign(static_cast<std::size_t>(n), 1);
    state.assign(12 * static_cast<std::size_t>(n), 0.0F);
    velloc.assign(6 * static_cast<std::size_t>(n), 0.0F);
    gamma.assign(9 * static_cast<std::size_t>(n), 0.0F);
    acc.assign(6 * static_cast<std::size_t>(n), 0.0F);
    // Filled with -7 rather than 0, so that a test can tell a component the summation cleared from
    // one it left alone.
    fcomp.assign(6 * kNfcomp * static_cast<std::size_t>(n), -7.0F);
    masbdy.assign(108 * static_cast<std::size_t>(n), 0.0F);
    kctrl[25] = n;
    // Position and velocity are given to body 1. A second body keeps zeros, its rotation matrix
    // included, until a test supplies its own values. All six velocities are nonzero, so a
    // velocity term in any freedom shows up.
    const std::array<float, 6> pos = {0.5F, -0.2F, 0.1F, 0.02F, -0.03F, 0.4F};
    const std::array<float, 6> vel = {1.0F, -2.0F, 0.5F, 0.1F, -0.05F, 0.2F};
    std::copy(pos.begin(), pos.end(), state.begin());
    std::copy(vel.begin(), vel.end(), state.begin() + 6);
    std::copy(vel.begin(), vel.end(), velloc.begin());
    std::array<float, 6> sc{};
    // The rotation matrix is derived from the angles just stored in state, so it has to follow the
    // copies above; otherwise GAMMA would belong to zero angles.
    EULMTS(std::span<const float>(state).subspan(3, 3), sc, std::span<float>(gamma).first(9));
    // Each freedom gets a different coefficient, so a mixed-up row changes the result: stiffness
    // runs 10 to 60, linear damping 3 to 8 and quadratic damping 0.5 to 3.
    for (std::size_t k = 0; k < 6; ++k) {
      stif[6 + 7 * k] = 10.0F * static_cast<float>(k + 1);
      dmpl[7 * k] = 3.0F + static_cast<float>(k);
      dmpq[7 * k] = 0.5F * static_cast<float>(k + 1);
    }
    stif[6 + 1] = 4.0F;  // an off-diagonal term
    elidx[0] = 1;
    sys.KCTRL = kctrl;
    sys.NBDY = n;
    sys.NFCOMP = kNfcomp;
    sys.STATE = state, sys.VELLOC = velloc, sys.GAMMA = gamma, sys.ACC = acc;
    sys.FCOMP = fcomp;
    sys.NIRBDY = 50;
    sys.IRBDY = irbdy;
    sys.MOTMOD = motmod;
    sys.ELRES = elres;
    sys.ELIDX = elidx;
    bind(1);
  }

  // Points b at the slices of body ib. Centre of gravity, mass, stiffness, damping and line force
  // are common to all bodies. Calling it again puts back the fixture's own STATE, VELLOC and
  // GAMMA, so a test that replaces these must do so after bind.
  void bind(int ib) {
    const std::size_t i = static_cast<std::size_t>(ib - 1);
    b.IRBDY = std::span<const std::int32_t>(irbdy).subspan(50 * i, 50);
    // Taken from motmod at the time of binding. A later change of motmod does not show here, which
    // is why the tests set b.MOTMOD themselves.
    b.MOTMOD = motmod[i];
    b.COG = cog;
    b.MASS = 100.0F;
    b.STIF = stif, b.DMPL = dmpl, b.DMPQ = dmpq;
    b.LINES = lines;
    b.MASBDY = std::span<float>(masbdy).subspan(108 * i, 108);
    b.STATE = std::span<float>(state).subspan(12 * i, 12);
    b.VELLOC = std::span<float>(velloc).subspan(6 * i, 6);
    b.GAMMA = std::span<float>(gamma).subspan(9 * i, 9);
  }
  // Words and bodies count from 1: on(45) sets irbdy[44], and on(38, 1, 2) sets irbdy[50 + 37] =
  // irbdy[87].
  void on(int word, int value = 1, int body = 1) {
    irbdy[50 * static_cast<std::size_t>(body - 1) + static_cast<std::size_t>(word - 1)] = value;
  }
  // A constant specified force of magnitude A along freedom `dof`.
  void add_specified(int dof, float A) {
    // One segment, direction kind 1 (a single freedom), no export, law 1 (constant). The segment
    // lasts from 0 to 1000, so the run's time of 5 lies inside it.
    spec_i.push_back({1, 0, 1, dof, 0, 1});
    spec_r.push_back({0, 0, 0, 0, 0, 0, 0.0F, 1000.0F, A, 1.0F, 0.0F});
    // The pairs are rebuilt from all items and handed to b again after each addition, so that
    // b.SPEC and the count in elidx agree with what has been added so far.
    spec.clear();
    for (std::size_t k = 0; k < spec_i.size(); ++k) spec.push_back({spec_i[k], spec_r[k]});
    b.SPEC = spec;
    elidx[5] = static_cast<std::int32_t>(spec.size());  // group 5 count
  }
  // Mode 1 is the stiffness call and mode 2 the static iteration. The level is filed under the
  // name FORESS, which is how a test turns the trace on; at level 0 a successful run is expected
  // to be silent. Returns the error code, 0 for success.
  int run(int mode = 2, int level = 0, int ibdy = 1) {
    names = {"FORESS"};
    levels = {level};
    StaticSumCall c;
    c.IBDY = ibdy;
    c.MODE = mode;
    c.TIME = 5.0F;
    c.DT = 1.0F;
    c.ITER = 1;
    c.LECHO = kUnit;
    int ierr = 0;
    FORESS(c, sys, b, frcblk, stiff, 1, names, levels, kUnit, ierr);
    return ierr;
  }
  V6 comp(int n, int body = 1) const {
    V6 v{};
    const std::size_t o = fcomp_offset(body, n, kNfcomp);
    for (std::size_t k = 0; k < 6; ++k) v[k] = fcomp[o + k];
    return v;
  }
  // Vector v, from 1 to 3, starts at word 6(v - 1): vec(3) reads frcblk[12] to frcblk[17].
  std::array<double, 6> vec(int v) const {
    std::array<double, 6> r{};
    for (std::size_t k = 0; k < 6; ++k) r[k] = frcblk[6 * static_cast<std::size_t>(v - 1) + k];
    return r;
  }
};

// The tolerance grows with the expected value: about 0.01 for a weight of 980, but 1e-5 where zero
// is expected, so a stray small force in an empty word is still caught.
void expect_v6(const V6& got, const V6& want, const char* what) {
  for (std::size_t k = 0; k < 6; ++k)
    EXPECT_NEAR(got[k], want[k], 1e-5F * (1.0F + std::abs(want[k]))) << what << " word " << k + 1;
}

// Each model alone, against the summation with only its switch on: the
// component it is filed under and the vector it goes to.
struct Alone {
  const char* name;
  int component;  // 0: not stored
  int vector;
  // setup runs before the summation and model after it, on the same object, so the model is called
  // with the very inputs the summation used.
  std::function<void(Bodies&)> setup;
  std::function<V6(Bodies&)> model;
};

TEST(StaticForceSum, EachContributionIsItsModelCalledAlone) {
  const std::vector<Alone> cases = {
      {"gravity", fc::gravity, 1, [](Bodies& s) { s.b.IGRAV = 1; },
       [](Bodies& s) {
         V6 F{};
         GRVFOR(s.cog, 100.0F, s.sys.GRAV, s.b.GAMMA, F);
         return F;
       }},
      {"hydrostatic stiffness", fc::stiffness, 1, [](Bodies& s) { s.on(6); },
       [](Bodies& s) {
         V6 F{};
         std::array<float, 9> T0{};
         std::array<float, 6> sc{};
         // The yaw angle is set to zero: the matrix handed to the stiffness model holds roll and
         // pitch alone, unlike GAMMA, which includes the heading of 0.4.
         const std::array<float, 3> a = {s.state[3], s.state[4], 0.0F};
         EULMTS(a, sc, T0);
         std::array<float, 36> K{};
         HSTFOR(s.stif, s.b.STATE, T0, K, F);
         return F;
       }},
      {"linear damping", fc::linear_damping, 3, [](Bodies& s) { s.on(7); },
       [](Bodies& s) {
         V6 F{};
         LINDMP(s.dmpl, s.b.VELLOC, F);
         return F;
       }},
      {"quadratic damping", fc::quadratic_damping, 3, [](Bodies& s) { s.on(8); },
       [](Bodies& s) {
         V6 F{};
         QUADMP(s.dmpq, s.b.VELLOC, F);
         return F;
       }},
      {"mooring lines", fc::mooring_lines, 3, [](Bodies& s) { s.on(45); },
       [](Bodies& s) {
         // No model stands behind this case: the line force is an input in LINES and must come
         // through unchanged.
         V6 F{};
         std::copy(s.lines.begin(), s.lines.end(), F.begin());
         return F;
       }},
      {"specified force", fc::specified, 3,
       [](Bodies& s) {
         s.on(40);
         s.add_specified(2, 40.0F);
       },
       [](Bodies& s) {
         V6 F{};
         float S = 0.0F;
         int ierr = 0;
         // Uses the run's time of 5 and module 2, with both export switches off, so the force is
         // evaluated as in the summation and nothing is sent.
         FOSPEF(s.spec_i[0], s.spec_r[0], 5.0F, s.b.GAMMA, 1, 1, 0, 0, 2, F, S, kUnit, ierr);
         return F;
       }},
      {"specified drift at a heading", fc::drift, 3,
       [](Bodies& s) {
         s.on(27, 1);
         // Words 28 to 33 switch the six freedoms one by one. Word 30, the third, is off, matching
         // the flags {1, 1, 0, 1, 1, 1} passed to the model below.
         for (int w = 28; w <= 33; ++w) s.on(w, w == 30 ? 0 : 1);
         s.kctrl[86] = 2;
         // Static so that the table outlives this lambda; b.DRSPEC is read later, during the run
         // and again by the model. It holds two groups of six coefficients, 10 to 60 and 70 to
         // 120, and the angle 0.1 in its last word.
         static std::vector<float> d(18, 0.0F);
         for (std::size_t k = 0; k < 12; ++k) d[k] = 10.0F * static_cast<float>(k + 1);
         d[17] = 0.1F;
         s.b.DRSPEC = d;
       },
       [](Bodies& s) {
         V6 F{};
         const std::array<std::int32_t, 6> flags = {1, 1, 0, 1, 1, 1};
         const std::span<const float> d = s.b.DRSPEC;
         DRIFTL(3, flags, d.first(6), d.subspan(6, 6), s.state[5], 0.1F, F);
         std::array<float, 9> T{};
         std::array<float, 6> sc{};
         // The drift force is turned through the heading less the table's angle, 0.4 - 0.1 = 0.3,
         // together with roll and pitch.
         const std::array<float, 3> a = {s.state[3], s.state[4], s.state[5] - 0.1F};
         EULMTS(a, sc, T);
         ROTF6T(F, T);
         return F;
       }},
      {"diagonal damping", 0, 3, [](Bodies& s) { s.b.DIAG = s.diag; },
       [](Bodies& s) {
         V6 F{};
         DIAFOR(s.diag, s.b.VELLOC, F);
         return F;
       }},
  };
  for (const Alone& c : cases) {
    Bodies s;
    s.motmod[0] = 2;  // no kinematic force
    s.b.MOTMOD = 2;
    c.setup(s);
    // A setup may write to kctrl, as the drift case does, so it is handed over again before the
    // run.
    s.sys.KCTRL = s.kctrl;
    ASSERT_EQ(s.run(), 0) << c.name;
    const V6 want = c.model(s);
    // Diagonal damping has component 0: it has no place of its own in FCOMP, yet the check on the
    // total below still expects it there.
    if (c.component > 0) expect_v6(s.comp(c.component), want, c.name);
    V6 got{};
    for (std::size_t k = 0; k < 6; ++k) got[k] = static_cast<float>(s.vec(c.vector)[k]);
    expect_v6(got, want, c.name);
    expect_v6(s.comp(kNfcomp), want, c.name);
    // The other two vectors must be exactly zero, so a force filed in two vectors or in the wrong
    // one fails here.
    for (int v = 1; v <= 3; ++v) {
      if (v == c.vector) continue;
      for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(s.vec(v)[k], 0.0) << c.name << " vector " << v;
    }
  }
}

TEST(StaticForceSum, WindAtTheReferenceHeightIsTheWindModelsForce) {
  Bodies s;
  s.b.MOTMOD = 2;
  s.on(23);
  s.kctrl[92] = 1;  // IWISTA
  s.sys.KCTRL = s.kctrl;
  // Wind condition 1: direction, reference height 10, exponent 0.12, speed 20.
  const std::vector<float> rwinpa = {0.7F, 10.0F, 0.12F, 20.0F, 0.0F, 0.0F, 0.0F};
  s.sys.RWINPA = rwinpa;
  // The first word is the height the speed is carried to. With reference height 10 and exponent
  // 0.12 the speed becomes 20 x (25/10)^0.12, about 22.3.
  const std::vector<float> wico = {25.0F, 0.0F};
  s.b.WICO = wico;
  // Nine directions 45 degrees apart, six columns of coefficients.
  std::vector<float> table;
  // Nine directions from 0 to a full turn, followed by the coefficients column by column with
  // direction running fastest: 9 + 6 x 9 = 63 values. Coefficients rise with both direction and
  // column, so a wrong column or a missed interpolation changes the force.
  for (int d = 0; d < 9; ++d) table.push_back(0.785398F * static_cast<float>(d));
  for (int k = 1; k <= 6; ++k) {
    for (int d = 0; d < 9; ++d)
      table.push_back(0.01F * static_cast<float>(k) * (1.0F + 0.2F * static_cast<float>(d)));
  }
  s.b.WIND = {9, 1, table};
  ASSERT_EQ(s.run(), 0);
  const std::array<float, 2> VW = {20.0F * std::pow(2.5F, 0.12F), 0.0F};
  const std::array<int, 2> opt = {1, 1};
  // Work space for the wind model; its length, 18, is passed along with it and must match.
  std::vector<float> help(18, 0.0F);
  V6 F{};
  int ierr = 0;
  FOWIFO(0.7F, VW, 9, table, s.b.STATE, opt, help, 18, F, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  expect_v6(s.comp(fc::wind), F, "wind");
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(s.vec(3)[k], F[k], 1e-5);
}

TEST(StaticForceSum, TheStiffnessModeLeavesOutTheVelocityTerms) {
  Bodies s;
  s.b.MOTMOD = 2;
  // Words 5, 7 and 8 turn on retardation, linear and quadratic damping. Word 45 adds the mooring
  // lines, a force without velocity that has to remain in mode 1.
  for (const int w : {5, 7, 8, 45}) s.on(w);
  s.b.DIAG = s.diag;
  s.b.NRET = 1;
  // A single retardation entry: velocity 1 acts on force 1 through kernel word 2. retv holds the
  // time step 0.5 first and then the kernel value 3.
  const std::vector<std::int32_t> kret = {1, 1, 0, 2};
  const std::vector<float> retv = {0.5F, 3.0F};
  s.b.KRET = kret, s.b.RETV = retv;
  ASSERT_EQ(s.run(1), 0);
  for (const int c : {fc::retardation, fc::linear_damping, fc::quadratic_damping})
    expect_v6(s.comp(c), V6{}, "velocity term in mode 1");
  V6 lines{};
  std::copy(s.lines.begin(), s.lines.end(), lines.begin());
  // The total equals the line force alone, which also shows that the diagonal damping is left out,
  // although it has no component to look at.
  expect_v6(s.comp(kNfcomp), lines, "total in mode 1");
  // The static iteration adds them, and the diagonal damping outside FCOMP.
  ASSERT_EQ(s.run(2), 0);
  V6 ret{};
  // With surge velocity 1 this is -3 x 1 x 4 x 0.5 = -6.
  ret[0] = -3.0F * s.velloc[0] * 4.0F * 0.5F;
  expect_v6(s.comp(fc::retardation), ret, "retardation");
  V6 d{}, l{}, q{};
  DIAFOR(s.diag, s.b.VELLOC, d);
  LINDMP(s.dmpl, s.b.VELLOC, l);
  QUADMP(s.dmpq, s.b.VELLOC, q);
  // Both the vector and the total are checked against all five terms. The second run starts from a
  // cleared table, so the line force of the first run is not counted twice.
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(s.vec(3)[k], lines[k] + ret[k] + d[k] + l[k] + q[k], 1e-4) << k;
    EXPECT_NEAR(s.comp(kNfcomp)[k], lines[k] + ret[k] + d[k] + l[k] + q[k], 1e-4) << k;
  }
}

TEST(StaticForceSum, AGravityOnlyBodyHasItsWeightInVectorOneAndComponentTwentySix) {
  Bodies s;
  s.b.IGRAV = 1;
  s.b.MOTMOD = 2;
  ASSERT_EQ(s.run(), 0);
  V6 W{};
  GRVFOR(s.cog, 100.0F, s.sys.GRAV, s.b.GAMMA, W);
  expect_v6(s.comp(fc::gravity), W, "component 1");
  // The same weight is filed twice, under component 1 and under component 26, but enters the total
  // once.
  expect_v6(s.comp(fc::gravity_small_bodies), W, "component 26");
  expect_v6(s.comp(kNfcomp), W, "total");
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(static_cast<float>(s.vec(1)[k]), W[k]);
    EXPECT_EQ(s.vec(2)[k], 0.0);
    EXPECT_EQ(s.vec(3)[k], 0.0);
  }
  // Body 1 clears the table of all bodies: nothing is left of the -7s.
  for (int c = 2; c < kNfcomp; ++c) {
    // Components 2 to 25 must be zero; 26 is skipped because it holds the weight, and the loop
    // ends before the total.
    if (c != fc::gravity_small_bodies) expect_v6(s.comp(c), V6{}, "cleared component");
  }
}

TEST(StaticForceSum, SpecifiedForcesAreSummedWithOneResultRecordEach) {
  Bodies s;
  s.b.MOTMOD = 2;
  s.on(40);
  s.add_specified(1, 30.0F);
  s.add_specified(2, 40.0F);
  s.add_specified(6, 5.0F);
  ASSERT_EQ(s.run(), 0);
  expect_v6(s.comp(fc::specified), V6{30, 40, 0, 0, 0, 5}, "sum");
  // One record per item, in the order added: the length of the force part, then the six force
  // words. The third item is a pure yaw moment, so its length is 0 although its last word is 5.
  const std::array<std::array<float, 7>, 3> records = {
      {{30, 30, 0, 0, 0, 0, 0}, {40, 0, 40, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 5}}};
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t w = 0; w < 7; ++w) EXPECT_FLOAT_EQ(s.elres[7 * r + w], records[r][w]) << r;
}

TEST(StaticForceSum, APositioningElementOfUnknownTypeStopsAtLabel1050) {
  // Both 0 and 8 must be refused. The element is otherwise complete, with its index lists pointing
  // at word 1, so the type is what stops the run.
  for (const int type : {0, 8}) {
    Bodies s;
    s.b.MOTMOD = 2;
    std::vector<std::int32_t> kelm = {type, 0, 0, 0};
    std::vector<float> relm(4, 0.0F);
    const std::vector<std::int32_t> one = {1};
    s.b.POS.KELM = kelm, s.b.POS.RELM = relm;
    s.b.POS.IKELM = one, s.b.POS.IRELM = one;
    s.b.POS.NELM = 1;
    UnitCapture out(kUnit);
    EXPECT_EQ(s.run(), -1) << type;
    EXPECT_EQ(out.lines(), (Lines{"", " *** ERROR RETURN FROM ROUTINE - FORESS",
                                  " *** AT OR NEAR LABEL 1050, IERR =   -1   ***", ""}))
        << type;
  }
}

TEST(StaticForceSum, TheRetardationForceIsMinusKernelTimesVelocityTimesFourDt) {
  // Three entries of four words. Entry 1 takes velocity 1 to force 1; entries 2 and 3 take
  // velocities 3 and 6 to the same force 5, so contributions to one freedom must add up.
  const std::vector<std::int32_t> idx = {1, 1, 0, 2, 3, 5, 0, 3, 6, 5, 0, 2};
  // The step is 0.25, which makes 4 dt equal to 1. Force 1 is then -2 x 1 = -2, and force 5 is 4 x
  // 3 - 2 x 6 = 0.
  const std::vector<float> K = {0.25F, 2.0F, -4.0F};
  const V6 v = {1.0F, 2.0F, 3.0F, 4.0F, 5.0F, 6.0F};
  // Starts at 7 in every word: the expected zeros show that the routine sets the force and does
  // not add to what it finds.
  V6 F{7, 7, 7, 7, 7, 7};
  int ierr = 0;
  FORETS(3, idx, K, 9, v, F, 0, {}, {}, kUnit, ierr);
  EXPECT_EQ(ierr, 0);
  // (j, i, -, m): F(i) -= K(m) v(j) 4 dt with dt = K(1).
  expect_v6(F, V6{-2.0F, 0, 0, 0, -(-4.0F * 3.0F) - 2.0F * 6.0F, 0}, "FORETS");
}

TEST(StaticForceSum, PrintLevelOneTracesEachContributionInStepOrder) {
  // MOTMOD keeps its value of 1 here, so the kinematic force is traced too. Tank liquid and
  // coupling are not switched on, yet each still prints a block of zeros. The damping block can be
  // checked by hand: -3 x 1 = -3, then -4 x -2 = 8, then -5 x 0.5 = -2.5.
  Bodies s;
  s.b.IGRAV = 1;
  for (const int w : {6, 7, 40, 45}) s.on(w);
  s.add_specified(3, 12.5F);
  UnitCapture out(kUnit);
  ASSERT_EQ(s.run(2, 1), 0);
  // Gravity, tank liquid, stiffness, linear damping, the body's coupling
  // component, specified forces, mooring lines and the kinematic force.
  EXPECT_EQ(out.lines(),
            (Lines{"",
                   "",
                   "     --- ENTERING ROUTINE  - F O R E S S  -",
                   "",
                   "",
                   "",
                   "       ARRAY F-Grav(1:      6)  ",
                   "",
                   " -0.2943E+02 -0.1961E+02 -0.9804E+03 -0.2020E+04  0.1069E+04  0.3924E+02",
                   "",
                   "       ARRAY  F-Tdm(1:      6)  ",
                   "",
                   "  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
                   "",
                   "       ARRAY F-Stif(1:      6)  ",
                   "",
                   " -0.3915E+01  0.5989E+01 -0.3004E+01 -0.1520E+01  0.1020E+01 -0.2399E+02",
                   "",
                   "       ARRAY F-Dmp1(1:      6)  ",
                   "",
                   " -0.3000E+01  0.8000E+01 -0.2500E+01 -0.6000E+00  0.3500E+00 -0.1600E+01",
                   "",
                   "       ARRAY  F-Cpl(1:      6)  ",
                   "",
                   "  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
                   "",
                   "       ARRAY F-Spes(1:      6)  ",
                   "",
                   "  0.0000E+00  0.0000E+00  0.1250E+02  0.0000E+00  0.0000E+00  0.0000E+00",
                   "",
                   "       ARRAY F-Gnli(1:      6)  ",
                   "",
                   "  0.1000E+03 -0.5000E+02  0.1000E+02  0.1000E+01  0.2000E+01  0.3000E+01",
                   "",
                   "       ARRAY F-Kin.(1:      6)  ",
                   "",
                   "  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00  0.0000E+00",
                   "",
                   "",
                   "     --- LEAVING ROUTINE   - F O R E S S  -",
                   "",
                   ""}));
}

// Drift-force option 1 in an irregular sea: the flagged degrees of freedom
// are the drift model's at the prepared sea, not turned; the others 0.
TEST(StaticForceSum, WaveDriftOfOptionOneIsTheDriftModelsAtTheBodyHeading) {
  Bodies s;
  s.b.MOTMOD = 2;
  s.on(27, 1);
  // Words 28 and 32 select freedoms 1 and 5; the other four flags stay 0 and their forces must be
  // zero.
  s.on(28, 1);
  s.on(32, 1);
  s.kctrl[86] = 1;
  s.sys.KCTRL = s.kctrl;
  std::vector<std::int32_t> record(14, 0);
  record[4] = 23;  // JONSWAP from Hs, Tp, gamma
  record[5] = 1;   // spreading
  record[12] = 5;  // directions
  const std::vector<float> par = {3.0F, 9.0F, 2.0F, 0, 0, 0}, spread = {0.6F, 2.0F};
  s.sys.SEA.IIRW = 1;
  s.sys.SEA.IRW = record, s.sys.SEA.PAR = par, s.sys.SEA.SPREAD = spread;
  std::vector<float> dirs, freqs, table;
  for (int i = 0; i <= 16; ++i) dirs.push_back(static_cast<float>(i) * 3.1415927F / 8.0F);
  for (int j = 1; j <= 10; ++j) freqs.push_back(0.2F * static_cast<float>(j));
  // Direction runs fastest within each frequency, giving 17 x 10 = 170 coefficients. They vary
  // with both, so swapping the two would change the result.
  for (std::size_t j = 0; j < freqs.size(); ++j) {
    for (std::size_t i = 0; i < dirs.size(); ++i)
      table.push_back(0.5F + 0.1F * static_cast<float>(i) + 0.3F * freqs[j]);
  }
  const DriftTable t{17, 10, dirs, freqs, table};
  // Freedoms 1 and 5 share one table, so a single call of the drift model gives the expected value
  // for both.
  s.b.DRIFT[0] = t;
  s.b.DRIFT[4] = t;
  ASSERT_EQ(s.run(), 0);
  std::vector<float> S(2000, 0.0F), work(5 * 64, 0.0F), coef(10, 0.0F);
  float F = 0.0F, dF = 0.0F, TP = 0.0F;
  int ierr = 0;
  // Takes the body's heading of 0.4 and 5 degrees in radians, along with the same sea record,
  // table and gravity as the run.
  WAVF2A(1, 1, 0, 1, 0, {}, record, par, spread, 1000, S, 0.02F, work, coef, 17, 10, dirs, freqs,
         table, s.sys.GRAV, s.state[5], 5.0F * 0.017453292F, F, dF, TP, kUnit, ierr);
  ASSERT_EQ(ierr, 0);
  // Makes sure the comparison is not between two zeros.
  EXPECT_GT(std::abs(F), 0.1F);
  expect_v6(s.comp(fc::drift), V6{F, 0, 0, 0, F, 0}, "drift");
  EXPECT_NEAR(static_sum_record().TP, TP, 1e-4F * TP);
}

// A wire between bodies 1 and 2, both listing it: the summation of body 1
// evaluates it for both, and each body's component 18 and vector 3 hold
// what the dispatcher's two visits leave when called alone.
TEST(StaticForceSum, CouplingsAreEvaluatedAtBodyOneAndReachEveryBody) {
  // Builds the same two bodies and wire in whichever system it is given and returns the element's
  // number, so one system can serve as reference for the other.
  const auto wire = [](CouplingSystem& c) {
    c.place(1, {0, 0, 0}, {0.0F, 0.0F, 0.3F});
    c.place(2, {40, 5, -2}, {0.1F, 0.0F, 1.2F});
    std::vector<float> R(20, 0.0F);
    R[1] = 1.0E20F;
    R[2] = 0.5F;
    R[7] = -0.5F;
    R[12] = 1000.0F;
    R[14] = 20.0F;
    const int n = c.add_element({{5, 2}, {15, 1}, {16, 2}, {19, 1}, {27, 2}, {28, 2}, {32, 1}}, R);
    c.finish();
    return n;
  };
  CouplingSystem alone(2), summed(2);
  const int n = wire(alone);
  ASSERT_EQ(wire(summed), n);
  std::array<float, 10> res{};
  // Both visits are needed, body 1 first, before either body's coupling component is read as the
  // expected value.
  ASSERT_EQ(alone.visit(1, n, res), 0);
  ASSERT_EQ(alone.visit(2, n, res), 0);

  Bodies s(2);
  s.on(38, 1, 1);
  s.on(38, 1, 2);
  // The summation is pointed at the arrays of the coupling system instead of the fixture's own,
  // FCOMP included, so the components are read back through summed and not through s.comp().
  StaticSystem& y = s.sys;
  y.STATE = summed.STATE, y.GAMMA = summed.GAMMA, y.VELLOC = summed.VEL, y.ACC = summed.ACC;
  y.FCOMP = summed.FCOMP;
  y.KCPL = summed.KCPL, y.RCPL = summed.RCPL, y.KJNT = summed.KJNT, y.RJNT = summed.RJNT;
  y.KPNT = summed.KPNT, y.RPNT = summed.RPNT, y.CPLWRK = summed.CPLWRK;
  y.KCTRL = summed.IDIM;
  const std::vector<std::int32_t> mine = {n};
  // Both bodies list the same wire; evaluating it once for each listing would double the force.
  const std::vector<std::span<const std::int32_t>> lists = {mine, mine};
  y.CPLLIST = lists;
  std::vector<std::array<double, 6>> vector3;
  // Body 1 has to come first: its call clears the component table and evaluates the wire for both
  // bodies. Body 2's call then picks up what is filed for it.
  for (int b = 1; b <= 2; ++b) {
    s.bind(b);
    // These three lines must follow bind, which has just pointed b at the fixture's own state,
    // rotation and velocity.
    s.b.STATE = std::span<float>(summed.STATE).subspan(12 * static_cast<std::size_t>(b - 1), 12);
    s.b.GAMMA = std::span<float>(summed.GAMMA).subspan(9 * static_cast<std::size_t>(b - 1), 9);
    s.b.VELLOC = std::span<float>(summed.VEL).subspan(6 * static_cast<std::size_t>(b - 1), 6);
    ASSERT_EQ(s.run(2, 0, b), 0) << b;
    // Copied out at once, because the run for the next body uses the same frcblk.
    vector3.push_back(s.vec(3));
  }
  for (int b = 1; b <= 2; ++b) {
    const std::array<float, 6> want = alone.coupling_component(b);
    const std::array<float, 6> got = summed.coupling_component(b);
    // Guards against a slack wire, where both sides would be zero and agree without testing
    // anything.
    EXPECT_GT(std::abs(want[0]) + std::abs(want[1]), 1.0F) << b;
    for (std::size_t k = 0; k < 6; ++k) {
      EXPECT_FLOAT_EQ(got[k], want[k]) << b << " " << k;
      EXPECT_NEAR(vector3[static_cast<std::size_t>(b - 1)][k], want[k], 1e-3) << b << " " << k;
    }
  }
}

}  // namespace
}  // namespace tendra::test::static_force_sum_test
