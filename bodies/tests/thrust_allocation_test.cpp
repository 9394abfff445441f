// Thrust allocation: the weighted least-norm distribution against LAPACK's
// minimum-norm least-squares solution for random thruster layouts, the
// demanded force delivered in the controlled freedoms, the commands with
// forbidden sectors, thrust limits and the total-thrust limit, the singular
// case and the commands left when positioning is switched off.
#include "bodies/forces/thrust_allocation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/tests/thruster_records.h"

extern "C" {
// LAPACK's least-squares solver, based on the singular value decomposition. It follows the Fortran
// convention: scalars are passed by address and matrices are stored by columns.
void dgelsd_(const int* m, const int* n, const int* nrhs, double* a, const int* lda, double* b,
             const int* ldb, double* s, const double* rcond, int* rank, double* work,
             const int* lwork, int* iwork, int* info);
}

namespace tendra::test::thrust_allocation_test {
namespace {

constexpr int kPrint = 83;
constexpr double kDeg = 3.14159265358979323846 / 180.0;

std::size_t sz(int i) {
  return static_cast<std::size_t>(i);
}

// Minimum-norm solution g of A g = rhs, A of `rows` x `cols` by columns.
std::vector<double> min_norm(std::vector<double> A, int rows, int cols, std::vector<double> rhs) {
  const int nrhs = 1;
  // The solver returns the solution in place of the right-hand side, so the vector must hold the
  // longer of the two. With 3 equations and 8 unknowns it grows from 3 to 8 entries.
  const int ldb = std::max(rows, cols);
  rhs.resize(sz(ldb), 0.0);
  std::vector<double> s(sz(std::min(rows, cols)));
  // A negative value makes the solver use machine precision as its threshold for rank, so zero
  // columns from failed thrusters are handled as rank loss and not as an error.
  const double rcond = -1.0;
  // With lwork = -1 the first call solves nothing. It only reports the workspace sizes in wq and
  // iwq, and the second call does the work.
  int rank = 0, info = 0, lwork = -1;
  double wq = 0.0;
  int iwq = 0;
  dgelsd_(&rows, &cols, &nrhs, A.data(), &rows, rhs.data(), &ldb, s.data(), &rcond, &rank, &wq,
          &lwork, &iwq, &info);
  lwork = static_cast<int>(wq);
  std::vector<double> work(sz(lwork));
  std::vector<int> iwork(sz(std::max(iwq, 1)));
  dgelsd_(&rows, &cols, &nrhs, A.data(), &rows, rhs.data(), &ldb, s.data(), &rcond, &rank,
          work.data(), &lwork, iwork.data(), &info);
  EXPECT_EQ(info, 0);
  rhs.resize(sz(cols));
  return rhs;
}

// The configuration matrix of the layout in double: column 2j-1 and 2j of
// thruster j, with the weights.
void layout_matrix(const std::vector<ThrusterData>& th, std::vector<double>& B,
                   std::vector<double>& W) {
  const int m = 2 * static_cast<int>(th.size());
  B.assign(sz(3 * m), 0.0);
  W.assign(sz(m), 0.0);
  for (std::size_t j = 0; j < th.size(); ++j) {
    const ThrusterData& d = th[j];
    // The last entry of the thrust column is taken as the greatest thrust, so a layout must list
    // its values in ascending order.
    const double tmax = d.thrust_column.back();
    // The weight enters squared: weight 0.5 with a greatest thrust of 400 gives 100. Weight 0
    // gives 0, which removes the thruster from the distribution.
    const double w = static_cast<double>(d.weight) * d.weight * tmax;
    double* c1 = &B[6 * j];
    double* c2 = &B[6 * j + 3];
    // A fixed thruster has one unknown, the thrust along its direction. Its second column and
    // second weight stay zero, so the reference force there is zero too. The third row is the
    // moment of a unit force at (x, y).
    if (d.type < 4) {
      const double a = d.direction;
      c1[0] = std::cos(a);
      c1[1] = std::sin(a);
      c1[2] = d.x * std::sin(a) - d.y * std::cos(a);
      W[2 * j] = w;
    } else {
      // An azimuthing thruster has two unknowns, its x and y force components, both with the same
      // weight.
      c1[0] = 1.0;
      c1[2] = -d.y;
      c2[1] = 1.0;
      c2[2] = d.x;
      W[2 * j] = W[2 * j + 1] = w;
    }
  }
}

// Owns the work array that the allocation routines share, 15 NC floats cut into consecutive
// slices. The forces are the NC values from offset 5 NC. The view returned by forces() points into
// this array and is valid only while the object lives and the vector keeps its storage.
struct Allocation {
  std::vector<float> work;
  int status = 0;
  std::span<float> forces(int NC) { return std::span<float>(work).subspan(sz(5 * NC), sz(NC)); }
};

// The forces of the allocation before they become commands.
Allocation allocate(const std::vector<ThrusterData>& th, std::array<float, 3> tau,
                    std::array<std::int32_t, 3> controlled, int NC) {
  const ThrusterSet set = thruster_set(th);
  const int n = static_cast<int>(th.size());
  Allocation a;
  a.work.assign(sz(15 * NC), 0.0F);
  const std::span<float> w(a.work);
  // The order matters: THRCFG fills the configuration matrix and the weights in the first 4 NC
  // values, and ALLOCA reads those same two slices.
  THRCFG(set.KTHR, set.RTHR, set.IKTHR, set.IRTHR, n, NC, w.first(sz(3 * NC)),
         w.subspan(sz(3 * NC), sz(NC)));
  ALLOCA(NC, w.first(sz(3 * NC)), w.subspan(sz(3 * NC), sz(NC)), 2 * n,
         w.subspan(sz(4 * NC), sz(NC)), tau, controlled, w.subspan(sz(5 * NC), sz(NC)),
         w.subspan(sz(6 * NC), sz(3 * NC)), w.subspan(sz(9 * NC), sz(3 * NC)),
         w.subspan(sz(12 * NC), sz(3 * NC)), kPrint, a.status);
  return a;
}

TEST(ThrustAllocation, LeastWeightedNormAgreesWithLapackForRandomLayouts) {
  std::mt19937 rng(58151);
  std::uniform_real_distribution<float> pos(-40.0F, 40.0F), side(-12.0F, 12.0F), ang(-3.1F, 3.1F),
      weight(0.5F, 1.5F), tmax(100.0F, 600.0F), demand(-300.0F, 300.0F);
  // Flags for x force, y force and moment. The four sets rotate with the layout number while the
  // thruster count rotates through 2 to 6, so the first 20 layouts cover every pairing.
  const std::array<std::array<std::int32_t, 3>, 4> freedoms = {
      {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 0}}};
  for (int layout = 0; layout < 24; ++layout) {
    const int n = 2 + layout % 5;
    std::vector<ThrusterData> th(sz(n));
    for (int j = 0; j < n; ++j) {
      ThrusterData& d = th[sz(j)];
      // The first thruster can push in any direction, so both force freedoms can be met whatever
      // the random draws give the others.
      d.type = (j == 0 || rng() % 2 == 0) ? 4 : 1;
      d.x = pos(rng);
      d.y = side(rng);
      d.direction = ang(rng);
      // Layouts 3, 9, 12 and 18 get a last thruster of zero weight. At least three working ones
      // remain, so the allocation must still succeed.
      d.weight = (j == n - 1 && n >= 4 && layout % 3 == 0) ? 0.0F : weight(rng);  // failed
      d.thrust_column = {-0.5F * tmax(rng), tmax(rng)};
    }
    const std::array<std::int32_t, 3> on = freedoms[sz(layout % 4)];
    const std::array<float, 3> tau = {demand(rng), demand(rng), 20.0F * demand(rng)};
    const int NC = 2 * n + 2;  // room for a larger body of the same run
    Allocation a = allocate(th, tau, on, NC);
    ASSERT_EQ(a.status, 0) << layout;

    std::vector<double> B, W;
    layout_matrix(th, B, W);
    const int m = 2 * n;
    std::vector<int> rows;
    // Only the rows of controlled freedoms become equations. With {0, 1, 1} these are rows 1 and
    // 2, the y force and the moment.
    for (int i = 0; i < 3; ++i) {
      if (on[sz(i)] != 0) rows.push_back(i);
    }
    const int r = static_cast<int>(rows.size());
    std::vector<double> A(sz(r * m)), rhs;
    for (int k = 0; k < r; ++k) {
      rhs.push_back(tau[sz(rows[sz(k)])]);
      for (int j = 0; j < m; ++j) {
        // Minimising the sum of f*f/W under B f = tau becomes a plain minimum-norm problem with f
        // = sqrt(W) g. For two unknowns along x with W of 1 and 3 and a demand of 100, the forces
        // are 25 and 75.
        A[sz(k + r * j)] = B[sz(rows[sz(k)] + 3 * j)] * std::sqrt(W[sz(j)]);
      }
    }
    const std::vector<double> g = min_norm(A, r, m, rhs);
    double fmax = 0.0;
    std::vector<double> expected(sz(m));
    for (int j = 0; j < m; ++j) {
      // Scales back from g to forces. A zero weight gives exactly zero force here, with no
      // division by W anywhere.
      expected[sz(j)] = std::sqrt(W[sz(j)]) * g[sz(j)];
      fmax = std::max(fmax, std::fabs(expected[sz(j)]));
    }
    const std::span<float> f = a.forces(NC);
    for (int j = 0; j < m; ++j) {
      // The tolerance follows the largest force of the layout because the routine works in single
      // precision. The small constant keeps it above zero.
      EXPECT_NEAR(f[sz(j)], expected[sz(j)], 3e-4 * fmax + 1e-6) << layout << " f" << j + 1;
    }
    // The two spare columns belong to no thruster and must come back as zero.
    for (int j = m; j < NC; ++j) EXPECT_EQ(f[sz(j)], 0.0F) << layout;
    // The demand is delivered in the controlled freedoms.
    for (int i : rows) {
      double delivered = 0.0;
      for (int j = 0; j < m; ++j) delivered += B[sz(i + 3 * j)] * f[sz(j)];
      // The moment is judged against a lever of 40 times a force of 300, which allows an error of
      // 3.6, while the forces are allowed 0.09.
      const double scale = i == 2 ? 40.0 * 300.0 : 300.0;
      EXPECT_NEAR(delivered, tau[sz(i)], 3e-4 * scale) << layout << " freedom " << i + 1;
    }
  }
}

TEST(ThrustAllocation, EveryWeightZeroIsASingularAllocation) {
  std::vector<ThrusterData> th(2);
  th[0].x = 10.0F;
  th[1].x = -10.0F;
  th[0].weight = th[1].weight = 0.0F;
  // The capture has to exist before the allocation runs, since the messages are printed during
  // that call.
  UnitCapture out(kPrint);
  Allocation a = allocate(th, {100.0F, 0.0F, 0.0F}, {1, 1, 1}, 4);
  EXPECT_EQ(a.status, -1);
  // The messages come innermost first: the failed 3 x 3 inversion, then ALLOCA passing the same
  // code on. Each takes four lines, blank ones included.
  EXPECT_EQ(out.lines(),
            (std::vector<std::string>{"", " *** ERROR RETURN FROM ROUTINE - M3INV ",
                                      " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "", "",
                                      " *** ERROR RETURN FROM ROUTINE - ALLOCA",
                                      " *** AT OR NEAR LABEL 1100, IERR =   -1   ***", ""}));
}

// One thruster's commands through THRCMD alone, the forces given.
std::vector<float> commands(const std::vector<ThrusterData>& th, std::vector<float> f,
                            std::array<std::int32_t, 3> controlled, int limit_switch = 0,
                            float limit = 0.0F) {
  // The vector is a copy that THRCMD overwrites in place. Each thruster has a pair: x and y force
  // going in, thrust and direction in radians coming out for an azimuthing one.
  const ThrusterSet set = thruster_set(th);
  int ierr = 0;
  THRCMD(set.KTHR, set.RTHR, set.IKTHR, set.IRTHR, static_cast<int>(th.size()), f, controlled,
         limit_switch, limit, 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  return f;
}

TEST(ThrustAllocation, ForbiddenSectorMovesTheDirectionToItsNearerEdge) {
  const float lo = static_cast<float>(-30.0 * kDeg), hi = static_cast<float>(30.0 * kDeg);
  struct Case {
    double deg;
    double expected_deg;
    int moved;
  };
  // From 10 degrees the upper edge is 20 away and the lower 40, so the direction moves to 30. At 0
  // both are equally near and the upper edge wins.
  const Case cases[] = {
      {10.0, 30.0, 1}, {-10.0, -30.0, 1}, {0.0, 30.0, 1}, {45.0, 45.0, 0}, {-100.0, -100.0, 0}};
  for (const Case& c : cases) {
    const float a = static_cast<float>(c.deg * kDeg);
    float moved_to = 0.0F;
    // Starts at a value no case expects, so a flag left unset fails the test.
    int moved = -1;
    const float lower[] = {2.0F, lo}, upper[] = {2.5F, hi};  // the first sector does not hold it
    FORBZN(2, lower, upper, a, moved_to, moved);
    EXPECT_EQ(moved, c.moved) << c.deg;
    EXPECT_NEAR(moved_to, c.expected_deg * kDeg, 1e-6) << c.deg;

    // The same through the commands of an azimuthing thruster.
    ThrusterData d;
    d.thrust_column = {0.0F, 500.0F};
    d.lower = {lo};
    d.upper = {hi};
    const std::vector<float> cmd = commands({d},
                                            {static_cast<float>(200.0 * std::cos(c.deg * kDeg)),
                                             static_cast<float>(200.0 * std::sin(c.deg * kDeg))},
                                            {1, 1, 1});
    // Only the direction changes. The thrust stays at the full 200 and is not reduced to its
    // component along the allowed edge.
    EXPECT_NEAR(cmd[0], 200.0F, 1e-3F) << c.deg;
    EXPECT_NEAR(cmd[1], c.expected_deg * kDeg, 1e-5) << c.deg;
  }
  int inside = 0;
  float edge = 0.0F;
  // Angles are compared modulo a full turn: 350 degrees counts as -10, which lies inside the
  // sector and nearer to its lower edge.
  SECTST(static_cast<float>(350.0 * kDeg), lo, hi, inside, edge);  // a turn up from -10 degrees
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(edge, lo);
  SECTST(hi, lo, hi, inside, edge);  // the edges themselves are allowed
  EXPECT_EQ(inside, 0);
}

TEST(ThrustAllocation, CommandsAreClampedToTheThrustersOwnLimitsWhenSeveralFreedomsAreControlled) {
  // Three points of the characteristic: Tmin -40, 25, Tmax 100; the direction
  // table's first factor 0.8 scales the limits.
  ThrusterData fixed;
  fixed.type = 1;
  fixed.thrust_column = {-40.0F, 25.0F, 100.0F};
  fixed.directions = {0.0F};
  fixed.factors = {0.8F};
  ThrusterData azimuth;
  azimuth.thrust_column = {0.0F, 25.0F, 100.0F};
  struct Case {
    std::array<std::int32_t, 3> on;
    std::vector<float> f, expected;
  };
  // The fixed thruster's limits become 0.8 * 100 = 80 and 0.8 * -40 = -32, so 90 is cut to 80 and
  // -90 to -32. The azimuthing forces form 3-4-5 triangles: (60, 80) gives thrust 100 at atan2(4,
  // 3) = 0.9273. In the last case 200 passes although the characteristic ends at 100.
  const Case cases[] = {
      {{1, 1, 1}, {60.0F, 0.0F, 60.0F, 80.0F}, {60.0F, 0.0F, 100.0F, 0.9272952F}},
      {{1, 1, 0}, {90.0F, 0.0F, 30.0F, 40.0F}, {80.0F, 0.0F, 50.0F, 0.9272952F}},
      {{1, 0, 1}, {-90.0F, 0.0F, 3.0F, 4.0F}, {-32.0F, 0.0F, 5.0F, 0.9272952F}},
      // One controlled freedom: no limits at all.
      {{1, 0, 0}, {-90.0F, 0.0F, 120.0F, 160.0F}, {-90.0F, 0.0F, 200.0F, 0.9272952F}},
  };
  for (const Case& c : cases) {
    const std::vector<float> cmd = commands({fixed, azimuth}, c.f, c.on);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(cmd[i], c.expected[i], 1e-4F) << i;
  }
}

TEST(ThrustAllocation, TotalThrustLimitScalesTheSignedSum) {
  ThrusterData d;
  d.type = 1;
  // Each thruster's own limits lie beyond both commands, so any change seen comes from the total
  // limit.
  d.thrust_column = {-400.0F, 400.0F};
  d.directions = {0.0F};
  d.factors = {1.0F};
  struct Case {
    int limit_switch;
    float limit;
    float first, second;
  };
  // Commands 300 and -100: the reverse thrust lowers the sum to 200.
  const Case cases[] = {
      {1, 150.0F, 225.0F, -75.0F}, {1, 250.0F, 300.0F, -100.0F}, {0, 150.0F, 300.0F, -100.0F}};
  // A limit of 150 against the sum of 200 scales both commands by 0.75, to 225 and -75. The limit
  // of 250 shows that signs count: the magnitudes add up to 400 and would exceed it, but the
  // signed sum does not. With the switch at 0 the limit is ignored.
  for (const Case& c : cases) {
    const std::vector<float> cmd =
        commands({d, d}, {300.0F, 0.0F, -100.0F, 0.0F}, {1, 1, 1}, c.limit_switch, c.limit);
    EXPECT_FLOAT_EQ(cmd[0], c.first) << c.limit;
    EXPECT_FLOAT_EQ(cmd[2], c.second) << c.limit;
  }
}

TEST(ThrustAllocation, SwitchingPositioningOffZeroesTheThrustCommandsOnly) {
  // THRALO's response to positioning being off depends on whether an allocation came before, so
  // the test clears that state first and again at the end for the tests that follow.
  reset_thrust_allocation();
  std::vector<ThrusterData> th(2);
  th[0].x = 30.0F;
  th[1].x = -30.0F;
  th[1].y = 5.0F;
  for (ThrusterData& d : th) d.thrust_column = {0.0F, 800.0F};
  const ThrusterSet set = thruster_set(th);
  const int NC = 6;
  std::vector<std::int32_t> KDYN(22, 0);
  KDYN[0] = 0;  // off before any allocation: nothing is touched
  KDYN[20] = 1;
  KDYN[14] = KDYN[15] = KDYN[16] = 1;
  const std::vector<float> RDYN(51, 0.0F);
  // Filled with 7 so that any write by the first call shows up.
  std::vector<float> work(sz(15 * NC), 7.0F);
  const std::array<float, 3> tau = {100.0F, -50.0F, 2000.0F};
  int ierr = 0;
  THRALO(set.KTHR, set.RTHR, set.IKTHR, set.IRTHR, KDYN, RDYN, tau, 2, NC, work, 1, kPrint, ierr);
  EXPECT_EQ(work, std::vector<float>(sz(15 * NC), 7.0F));

  KDYN[0] = 1;
  THRALO(set.KTHR, set.RTHR, set.IKTHR, set.IRTHR, KDYN, RDYN, tau, 2, NC, work, 1, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // A view into work at the force slice, so it also shows what the later call writes.
  const std::span<float> cmd = std::span<float>(work).subspan(sz(5 * NC), 4);
  // Azimuthing commands are polar; their sum delivers the demand.
  double fx = 0.0, fy = 0.0, mz = 0.0;
  for (int j = 0; j < 2; ++j) {
    const double T = cmd[sz(2 * j)], a = cmd[sz(2 * j + 1)];
    EXPECT_GE(T, 0.0);
    fx += T * std::cos(a);
    fy += T * std::sin(a);
    mz += th[sz(j)].x * T * std::sin(a) - th[sz(j)].y * T * std::cos(a);
  }
  EXPECT_NEAR(fx, tau[0], 1e-2);
  EXPECT_NEAR(fy, tau[1], 1e-2);
  // Wider than the force tolerance because errors in the thrusts are multiplied by levers of about
  // 30.
  EXPECT_NEAR(mz, tau[2], 0.5);

  // Copied out because the next call writes to the storage behind cmd.
  const std::vector<float> directions = {cmd[1], cmd[3]};
  KDYN[0] = 0;
  THRALO(set.KTHR, set.RTHR, set.IKTHR, set.IRTHR, KDYN, RDYN, tau, 2, NC, work, 1, kPrint, ierr);
  EXPECT_EQ(cmd[0], 0.0F);
  EXPECT_EQ(cmd[2], 0.0F);
  // The azimuths hold their last direction while the thrust drops to zero.
  EXPECT_EQ(cmd[1], directions[0]);
  EXPECT_EQ(cmd[3], directions[1]);
  reset_thrust_allocation();
}

TEST(ThrustAllocation, ReportsASingularAllocationUpTheChain) {
  reset_thrust_allocation();
  std::vector<ThrusterData> th(1);
  // The only thruster has no weight, so nothing can carry the demand and the inversion fails.
  th[0].weight = 0.0F;
  const ThrusterSet set = thruster_set(th);
  std::vector<std::int32_t> KDYN(22, 0);
  KDYN[0] = 1;
  KDYN[20] = 1;
  KDYN[14] = KDYN[15] = 1;
  const std::vector<float> RDYN(51, 0.0F);
  std::vector<float> work(30, 0.0F);
  UnitCapture out(kPrint);
  int ierr = 0;
  THRALO(set.KTHR, set.RTHR, set.IKTHR, set.IRTHR, KDYN, RDYN, std::array<float, 3>{1, 1, 0}, 1, 2,
         work, 1, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const std::vector<std::string> lines = out.lines();
  // Three routines report, four lines each, so THRALO's message starts at index 8 with a blank
  // line. The assertion also guards the indexing below.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[9], " *** ERROR RETURN FROM ROUTINE - THRALO");
  EXPECT_EQ(lines[10], " *** AT OR NEAR LABEL 2000, IERR =   -1   ***");
  reset_thrust_allocation();
}

}  // namespace
}  // namespace tendra::test::thrust_allocation_test
