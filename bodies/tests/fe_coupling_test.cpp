// A rigid body coupled into the element it is attached to, with fake force
// models standing in for the body's state, matrices and forces: the body's
// block lands at its end of the element, turned from the body's axes to the
// global ones (yaw 0 and 90 degrees), widened for a bar whose nodes carry
// six dofs and turned to a node's own axes; the eigenvalue analysis gets the
// body's mass; the load ramp takes the body's force from its static to its
// dynamic value with zero end slopes; a store-only call stops after the body
// data; lumped mass and a six-dof body on a bar are refused with their
// messages.
#include "bodies/coupled/fe_coupling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "bodies/coupled/force_model_entries.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/work_array.h"
#include "fem/system_formation.h"
#include "seafloor/tests/seafloor_test_support.h"

namespace tendra::test::fe_coupling_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 73;
constexpr double kPi = 3.14159265358979323846;

// Word of element (a, b), from 0, of a 6 x 6 body matrix by columns, as the
// force summation leaves its stiffness and group mass.
std::size_t body_word(int a, int b) {
  return static_cast<std::size_t>(6 * b + a);
}

// What the fake force models hand the coupling, and what they saw.
struct FakeBody {
  double yaw = 0.0;                  // radians
  std::array<double, 18> force{};    // A, B, C in body axes
  std::array<double, 36> stiff{};    // in the yaw-turned axes
  std::array<double, 36> mass{};     // in body axes
  std::array<double, 36> perturbed{};
  int conditions = 0, matrices = 0;
  std::vector<std::string> buffer;  // blocks written and read, motions read
  std::vector<std::string> steps;   // the body steps run, in order
  bool moorings_fail = false;
};

FakeBody& fake() {
  static FakeBody f;
  return f;
}

// Body array n of the body-system work array, through its start table.
template <class T>
std::span<T> fake_array(std::span<T> view, std::span<const std::int32_t> ipdms, int n, int count) {
  return view.subspan(static_cast<std::size_t>(ipdms[static_cast<std::size_t>(n - 1)] - 1),
                      static_cast<std::size_t>(count));
}

void fake_conditions(int, int, int NBDY, std::span<const std::int32_t>,
                     std::span<const std::int32_t>, std::span<const std::int32_t>,
                     std::span<const double>, std::span<const double>, std::span<const double>,
                     std::span<const double>, std::span<const std::int32_t>,
                     std::span<const double>, std::span<float> STATE, std::span<float> ACCSTA,
                     std::span<double>, int, int& IERR) {
  ++fake().conditions;
  std::fill(STATE.begin(), STATE.begin() + 12 * NBDY, 0.0F);
  std::fill(ACCSTA.begin(), ACCSTA.begin() + 6 * NBDY, 0.0F);
  for (int b = 0; b < NBDY; ++b) STATE[static_cast<std::size_t>(12 * b + 5)] = static_cast<float>(fake().yaw);
  IERR = 0;
}

// The transformation from the yaw in the state, as the velocities step
// refreshes it.
void fake_velocities(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double>,
                     std::span<const std::int32_t> IPDMS, const BodyStepValues&, int, int& IERR) {
  const std::span<float> r(RWORK.data(), static_cast<std::size_t>(RWORK.size()));
  const std::span<float> state = fake_array(r, IPDMS, 661, 12);
  const std::span<float> t = fake_array(r, IPDMS, 664, 9);
  const float c = std::cos(state[5]), s = std::sin(state[5]);
  const float rz[9] = {c, s, 0.0F, -s, c, 0.0F, 0.0F, 0.0F, 1.0F};
  std::copy(rz, rz + 9, t.begin());
  (void)IWORK;
  fake().steps.push_back("BODVEL");
  IERR = 0;
}

void fake_matrices(std::span<std::int32_t> IWORK, f1view<float>, f1view<double> DWORK,
                   std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int,
                   int& IERR) {
  ++fake().matrices;
  fake().steps.push_back("SYMATR " + std::to_string(step.mode));
  const std::span<double> d(DWORK.data(), static_cast<std::size_t>(DWORK.size()));
  const auto a706 = fake_array(IWORK, IPDMS, 706, 3);
  std::copy(fake().force.begin(), fake().force.end(), fake_array(d, IPDMS, 709, 18).begin());
  std::copy(fake().stiff.begin(), fake().stiff.end(), fake_array(d, IPDMS, 710, 36).begin());
  const auto m = fake_array(d, IPDMS, 707, 36 + a706[0] - 1).subspan(static_cast<std::size_t>(a706[0] - 1));
  std::copy(fake().mass.begin(), fake().mass.end(), m.begin());
  IERR = 0;
}

void fake_stiffness(std::span<std::int32_t>, f1view<float>, f1view<double>,
                    std::span<const std::int32_t>, std::span<float>, std::span<float>,
                    std::span<float>, int, int, int, std::span<double> K6, int, int,
                    int& IERR) {
  std::copy(fake().perturbed.begin(), fake().perturbed.end(), K6.begin());
  IERR = 0;
}

void fake_write_block(std::span<std::int32_t>, f1view<float>, f1view<double>,
                      std::span<const std::int32_t>, const BodyStepValues& step, int, int& IERR) {
  fake().buffer.push_back("write " + std::to_string(step.block));
  IERR = 0;
}

void fake_read_block(std::span<std::int32_t>, f1view<float>, f1view<double>,
                     std::span<const std::int32_t>, const BodyStepValues& step, int, int& IERR) {
  fake().buffer.push_back("read " + std::to_string(step.block));
  IERR = 0;
}

void fake_motion(int IBODY, int ISTEP, std::span<std::int32_t>, f1view<float>, f1view<double>,
                 std::span<const std::int32_t>, int, int& IERR) {
  fake().buffer.push_back("motion " + std::to_string(IBODY) + " " + std::to_string(ISTEP));
  IERR = 0;
}

template <const char* Name>
void fake_step(std::span<std::int32_t>, f1view<float>, f1view<double>,
               std::span<const std::int32_t>, const BodyStepValues&, int, int& IERR) {
  fake().steps.push_back(Name);
  IERR = 0;
}

constexpr char kState[] = "UPD_STATE", kWaveMotions[] = "PREMO1", kPositions[] = "UPD_PRESC_POS",
               kWinches[] = "RUNWI";

void fake_moorings(std::span<std::int32_t>, f1view<float>, f1view<double>,
                   std::span<const std::int32_t>, const BodyStepValues&, int, int& IERR) {
  fake().steps.push_back("GELIFO");
  IERR = fake().moorings_fail ? -1 : 0;
}

// One element joining nodes 1 and 2 (dof counts `dofs`), one coupled body
// on it, and the body-system work array that the fakes fill.
struct CoupledElement {
  SmallModel model;
  WorkArray body{60000};
  std::vector<std::int32_t> ipdms = std::vector<std::int32_t>(900, 0);
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(120, 0);
  std::vector<std::int32_t> ictl = formation_record();
  std::vector<std::int32_t> iqavbo = std::vector<std::int32_t>(11, 0);
  std::vector<std::int32_t> iaskew = {0, 0};
  std::vector<double> tinbod = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::vector<double> xnod = std::vector<double>(24, 0.0), xcor = std::vector<double>(6, 0.0);
  std::vector<double> tskew = std::vector<double>(18, 0.0);
  std::vector<double> vel, acc, v2, v3, bodyf, mass, mslot = std::vector<double>(144, 0.0);
  std::vector<double> bodyload = std::vector<double>(12, 0.0), cst = std::vector<double>(50, 0.0);
  std::vector<float> sisik = std::vector<float>(6, 0.0F);

  // A body at end `end` of an element of type `type` (1 bar, 2 beam) with NE
  // coupled dofs; the analysis kind K with matrix and force vectors formed.
  CoupledElement(std::vector<int> dofs, int type, int end, int ne, int K)
      : model(dofs, {{1, 2}}) {
    fe_coupling_reset();
    force_model_entries_reset();
    ForceModelEntries& e = force_model_entries();
    e.qavcnd = fake_conditions;
    e.bodvel = fake_velocities;
    e.symatr = fake_matrices;
    e.body_stiffness = fake_stiffness;
    e.buftsf = fake_write_block;
    e.tsfbuf = fake_read_block;
    e.qavmot = fake_motion;
    e.upd_state = fake_step<kState>;
    e.premo1 = fake_step<kWaveMotions>;
    e.upd_presc_pos = fake_step<kPositions>;
    e.runwi = fake_step<kWinches>;
    e.gelifo = fake_moorings;
    fake() = FakeBody{};

    const bool six = dofs[0] == 6 || dofs[1] == 6;
    keypar[6] = six ? 12 : 3;  // NNODIS
    keypar[45] = 1;            // consistent mass
    keypar[70] = 1;            // one coupled body
    keypar[74] = 1;            // skyline
    iqavbo[0] = 1, iqavbo[1] = type, iqavbo[2] = end, iqavbo[3] = ne;
    ictl[0] = K;
    ictl[2] = 1;                           // matrix
    ictl[5] = ictl[6] = ictl[49] = 1;      // force vectors B, A, C
    ictl[10] = 1;                          // mass
    const std::size_t ndof = static_cast<std::size_t>(model.madof.back() - 1);
    vel.assign(ndof, 0.0), acc.assign(ndof, 0.0);
    v2.assign(model.rhs.size(), 0.0), v3 = v2, bodyf = v2;
    mass.assign(model.sm.size(), 0.0);

    int ierr = 0;
    DMSOPN(body.words(), body.size(), 900, 0, kPrint, ierr);
    for (const auto& [n, count, nwpe] :
         std::vector<std::array<int, 3>>{{11, 300, 1}, {20, 140, 1}, {21, 43, 1}, {22, 6, 1},
                                         {24, 3, 1}, {25, 7, 1}, {26, 36, 1}, {80, 1, 1},
                                         {657, 20, 1}, {658, 20, 1}, {661, 12, 1}, {662, 108, 1},
                                         {664, 9, 1}, {666, 6, 1}, {673, 12, 1}, {706, 3, 1},
                                         {707, 36, 2}, {709, 18, 2}, {710, 36, 2}}) {
      int iadr = 0;
      DEFAL1(body.words(), n, count, nwpe, iadr, n, ierr);
      ipdms[static_cast<std::size_t>(n - 1)] = iadr;
      const auto w = body.words().subspan(static_cast<std::size_t>((iadr - 1) * nwpe),
                                          static_cast<std::size_t>(count * nwpe));
      std::fill(w.begin(), w.end(), 0);
    }
    EXPECT_EQ(ierr, 0);
    // One six-dof body of mass 2000 at its reference point; one buffer of
    // 100 steps; the body's mass matrix at the start of array 707.
    ints(11)[25] = 1, ints(11)[26] = 140, ints(11)[27] = 43;
    ints(20)[10] = 1;
    ints(80)[0] = 1;
    reals(25)[0] = 2000.0F;
    ints(657)[9] = 100;
    ints(706)[0] = 1, ints(706)[1] = 1, ints(706)[2] = 6;
    cst[1] = 4.0, cst[25] = 0.1;
  }
  ~CoupledElement() {
    force_model_entries_reset();
    fe_coupling_reset();
  }

  std::span<std::int32_t> ints(int n) {
    return body.words().subspan(static_cast<std::size_t>(ipdms[static_cast<std::size_t>(n - 1)] - 1));
  }
  std::span<float> reals(int n) {
    const auto w = ints(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }

  int run() {
    int ierr = 0;
    TNDQAV(ictl, keypar, model.mpar, model.mnpc, model.mpmnpc, model.madof, model.tceq,
           model.meqn, model.mpmceq, model.mceq, model.msky, xnod, xcor, model.sm, bodyload, v2,
           model.rhs, v3, tskew, iaskew, mass, mslot, cst, vel, acc, iqavbo, body.words(),
           real_view(body.words()), dble_view(body.words()), ipdms, tinbod, bodyf, sisik, kPrint,
           ierr);
    return ierr;
  }
  // Entry (i, j) of the separate mass matrix by global dofs.
  double m(int di, int dj) const {
    SmallModel copy = model;
    copy.sm = mass;
    return copy.k(di, dj);
  }
  double at(const std::vector<double>& v, int d) const {
    const int i = model.meqn[static_cast<std::size_t>(d - 1)];
    return i > 0 ? v[static_cast<std::size_t>(i - 1)] : 0.0;
  }
};

// A symmetric 6 x 6 body matrix with every entry its own value.
std::array<double, 36> distinct_symmetric(double scale) {
  std::array<double, 36> k{};
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 6; ++b) {
      k[body_word(a, b)] = scale * (100.0 + 10.0 * std::min(a, b) + std::max(a, b));
    }
  }
  return k;
}

// A body turned by 90 degrees of yaw has its x axis along global y and its y
// axis along global -x: global component a is s(a) times body component
// p(a), for translations and rotations alike.
int body_component(int a, double yaw_degrees) {
  if (yaw_degrees == 0.0) return a;
  const int t[6] = {1, 0, 2, 4, 3, 5};
  return t[a];
}
double body_sign(int a, double yaw_degrees) {
  return yaw_degrees != 0.0 && a % 3 == 0 ? -1.0 : 1.0;
}

// The leading NE x NE part of a body matrix (by columns, leading dimension
// 6) lands at rows and columns IPOS.. of the element matrix, untransposed,
// and nothing else is written.
TEST(BodyInElement, BodyBlockGoesInByColumns) {
  std::array<double, 36> blk{};
  for (int j = 0; j < 6; ++j) {
    for (int i = 0; i < 6; ++i) blk[static_cast<std::size_t>(6 * j + i)] = 10.0 * (i + 1) + j + 1;
  }
  struct Case {
    int nedof, ne, ipos;
  };
  for (const Case c : {Case{12, 6, 7}, Case{12, 6, 1}, Case{12, 3, 7}, Case{6, 3, 4}}) {
    SCOPED_TRACE(std::to_string(c.nedof) + " " + std::to_string(c.ne) + " " + std::to_string(c.ipos));
    std::vector<double> em(static_cast<std::size_t>(c.nedof * c.nedof), -1.0);
    PUT_BODY_BLOCK(em, blk, c.nedof, c.ne, c.ipos);
    for (int col = 1; col <= c.nedof; ++col) {
      for (int row = 1; row <= c.nedof; ++row) {
        const int i = row - c.ipos + 1, j = col - c.ipos + 1;
        const bool inside = i >= 1 && i <= c.ne && j >= 1 && j <= c.ne;
        EXPECT_EQ(em[static_cast<std::size_t>((col - 1) * c.nedof + row - 1)],
                  inside ? 10.0 * i + j : -1.0)
            << row << " " << col;
      }
    }
  }
}

TEST(BodyInElement, BlockLandsAtTheBodysEndInGlobalAxes) {
  struct Case {
    int end;
    double yaw;  // degrees
  };
  for (const Case c : {Case{1, 0.0}, Case{2, 0.0}, Case{1, 90.0}, Case{2, 90.0}}) {
    SCOPED_TRACE("end " + std::to_string(c.end) + ", yaw " + std::to_string(c.yaw));
    CoupledElement f({6, 6}, 2, c.end, 6, 0);
    fake().yaw = c.yaw * kPi / 180.0;
    fake().stiff = distinct_symmetric(1.0);
    for (int i = 0; i < 18; ++i) fake().force[static_cast<std::size_t>(i)] = 1.0 + i;
    UnitCapture print(kPrint);
    ASSERT_EQ(f.run(), 0) << ::testing::PrintToString(print.lines());
    const int first = c.end == 2 ? 7 : 1, other = c.end == 2 ? 1 : 7;
    for (int a = 0; a < 6; ++a) {
      const int pa = body_component(a, c.yaw);
      const double sa = body_sign(a, c.yaw);
      for (int b = 0; b < 6; ++b) {
        const int pb = body_component(b, c.yaw);
        const double want = sa * body_sign(b, c.yaw) * fake().stiff[body_word(pa, pb)];
        EXPECT_NEAR(f.model.k(first + a, first + b), want, 1e-6 * 150.0) << a << " " << b;
        EXPECT_EQ(f.model.k(other + a, other + b), 0.0);
        EXPECT_EQ(f.model.k(first + a, other + b), 0.0);
      }
      // A to system vector 3, B to system vector 2, C to the body forces;
      // C also kept as the static body load.
      EXPECT_NEAR(f.at(f.v3, first + a), sa * fake().force[static_cast<std::size_t>(pa)], 1e-5);
      EXPECT_NEAR(f.at(f.v2, first + a), sa * fake().force[static_cast<std::size_t>(6 + pa)], 1e-5);
      EXPECT_NEAR(f.at(f.bodyf, first + a), sa * fake().force[static_cast<std::size_t>(12 + pa)],
                  1e-5);
      EXPECT_EQ(f.at(f.v2, other + a), 0.0);
      EXPECT_DOUBLE_EQ(f.bodyload[static_cast<std::size_t>(first - 1 + a)],
                       f.at(f.bodyf, first + a));
    }
  }
}

// The static extras act along the global axes whatever the body's heading:
// the additional static stiffness on the diagonal and the force models'
// perturbation stiffness as it comes.
TEST(BodyInElement, StaticStiffnessExtrasStayInGlobalAxes) {
  CoupledElement f({6, 6}, 2, 2, 6, 0);
  fake().yaw = kPi / 2.0;
  fake().perturbed = distinct_symmetric(0.5);
  f.sisik = {1.0E3F, 2.0E3F, 3.0E3F, 4.0E4F, 5.0E4F, 6.0E4F};
  UnitCapture print(kPrint);
  ASSERT_EQ(f.run(), 0);
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 6; ++b) {
      const double want = fake().perturbed[body_word(a, b)] +
                          (a == b ? static_cast<double>(f.sisik[static_cast<std::size_t>(a)]) : 0.0);
      EXPECT_NEAR(f.model.k(7 + a, 7 + b), want, 1e-9 * want) << a << " " << b;
    }
  }
}

// A three-dof body on a bar sits on the translations of its node: the
// bar's block is widened to the nodes' own dof counts.
TEST(BodyInElement, BarOnSixDofNodesIsWidened) {
  struct Case {
    std::vector<int> dofs;
    int end, first;  // the body's node's first global dof
  };
  const std::vector<Case> cases = {{{3, 3}, 2, 4}, {{3, 6}, 2, 4}, {{6, 3}, 2, 7},
                                   {{6, 6}, 1, 1}, {{6, 6}, 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dofs[0]) + "-" + std::to_string(c.dofs[1]) + " end " +
                 std::to_string(c.end));
    CoupledElement f(c.dofs, 1, c.end, 3, 0);
    fake().stiff = distinct_symmetric(1.0);
    for (int i = 0; i < 18; ++i) fake().force[static_cast<std::size_t>(i)] = 1.0 + i;
    UnitCapture print(kPrint);
    ASSERT_EQ(f.run(), 0) << ::testing::PrintToString(print.lines());
    const int ndof = f.model.madof.back() - 1;
    for (int i = 1; i <= ndof; ++i) {
      for (int j = 1; j <= ndof; ++j) {
        const int a = i - c.first, b = j - c.first;
        const bool body = a >= 0 && a < 3 && b >= 0 && b < 3;
        EXPECT_EQ(f.model.k(i, j), body ? fake().stiff[body_word(a, b)] : 0.0) << i << " " << j;
      }
      const int a = i - c.first;
      EXPECT_EQ(f.at(f.v2, i), a >= 0 && a < 3 ? fake().force[static_cast<std::size_t>(6 + a)] : 0.0)
          << i;
    }
  }
}

// Node 2 with its own axes turned 90 degrees about z (its x axis along
// global y): the body's stiffness and the vectors B and C go to those axes,
// vector A stays global.
TEST(BodyInElement, NodeWithOwnAxesGetsTheBlockInThoseAxes) {
  CoupledElement f({6, 6}, 2, 2, 6, 0);
  f.keypar[40] = 1;
  f.iaskew = {0, 1};
  const std::array<double, 9> axes = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  std::copy(axes.begin(), axes.end(), f.tskew.begin() + 9);
  const double k[6] = {1.0E4, 2.0E4, 3.0E4, 4.0E6, 5.0E6, 6.0E6};
  for (int a = 0; a < 6; ++a) fake().stiff[body_word(a, a)] = k[a];
  fake().force[0] = fake().force[6] = fake().force[12] = 7.0;  // along x
  UnitCapture print(kPrint);
  ASSERT_EQ(f.run(), 0);
  const double want[6] = {2.0E4, 1.0E4, 3.0E4, 5.0E6, 4.0E6, 6.0E6};
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 6; ++b) {
      EXPECT_NEAR(f.model.k(7 + a, 7 + b), a == b ? want[a] : 0.0, 1e-9) << a << " " << b;
    }
  }
  // Global x is the node's -y.
  const double in_node[3] = {0.0, -7.0, 0.0}, global[3] = {7.0, 0.0, 0.0};
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(f.at(f.v2, 7 + a), in_node[a], 1e-12) << a;
    EXPECT_NEAR(f.at(f.bodyf, 7 + a), in_node[a], 1e-12) << a;
    EXPECT_NEAR(f.at(f.v3, 7 + a), global[a], 1e-12) << a;
  }
}

// The eigenvalue analysis takes the body's mass into the separate mass
// matrix, turned from body to global axes, after forming the body's mass
// from its description.
TEST(BodyInElement, EigenvalueAnalysisFillsTheMassMatrix) {
  CoupledElement f({6, 6}, 2, 2, 6, 3);
  fake().yaw = kPi / 2.0;
  fake().mass = distinct_symmetric(10.0);
  UnitCapture print(kPrint);
  ASSERT_EQ(f.run(), 0) << ::testing::PrintToString(print.lines());
  for (int a = 0; a < 6; ++a) {
    for (int b = 0; b < 6; ++b) {
      const double want = body_sign(a, 90.0) * body_sign(b, 90.0) *
                          fake().mass[body_word(body_component(a, 90.0), body_component(b, 90.0))];
      EXPECT_NEAR(f.m(7 + a, 7 + b), want, 1e-6 * 1500.0) << a << " " << b;
      EXPECT_EQ(f.m(1 + a, 1 + b), 0.0);
    }
  }
  // The body's structural mass from its description: m on the diagonal of
  // the translations.
  for (int w : {1, 5, 9}) EXPECT_EQ(f.reals(662)[static_cast<std::size_t>(w - 1)], 2000.0F);
}

// During the load ramp of a time-domain run the body force C goes from the
// static value kept by the static analysis to the dynamic value: the ramp
// starts and ends flat, and from step NRAMP on C is the dynamic value.
TEST(BodyInElement, LoadRampMovesTheBodyForceFromItsStaticValue) {
  const double stat = 100.0, dyn = 180.0;
  struct Case {
    int nramp, step;
    double lo, hi;  // bounds of (C - static) / (dynamic - static)
  };
  const std::vector<Case> cases = {
      {1000, 0, 0.0, 0.0},        {1000, 1, 0.0, 1e-7},   {1000, 500, 0.5, 0.7},
      {1000, 999, 1.0 - 1e-7, 1.0}, {1000, 1000, 1.0, 1.0}, {1000, 2000, 1.0, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("step " + std::to_string(c.step));
    CoupledElement f({6, 6}, 2, 2, 6, 2);
    fe_coupling_state().buffer_known = true;
    f.ictl[2] = 0;              // no matrix
    f.ictl[5] = f.ictl[6] = 0;  // C only
    f.ictl[8] = 1;              // within the step's iterations
    f.ictl[24] = c.nramp, f.ictl[46] = 1, f.ictl[48] = c.step;
    fake().force[12 + 2] = dyn;
    f.bodyload[6 + 2] = stat;
    UnitCapture print(kPrint);
    ASSERT_EQ(f.run(), 0) << ::testing::PrintToString(print.lines());
    const double r = (f.at(f.bodyf, 9) - stat) / (dyn - stat);
    EXPECT_GE(r, c.lo);
    EXPECT_LE(r, c.hi);
  }
}

// The body quantities of a time-domain run are stored in blocks of NBUF
// steps on the body time-series file, whose key the first call reads: each
// formation asks for the block of the stored step, a block change writes the
// block held and reads the new one, and the first formation of a step that
// starts a storage interval reads the bodies' prescribed motions.
TEST(BodyInElement, TimeDomainFormationsFollowTheBodyTimeSeriesBlocks) {
  TempDir dir("fe_coupling");
  const int unit = INSPAR(43);
  UnitOpen how;
  how.direct = true, how.formatted = false, how.recl_words = 128;
  ASSERT_EQ(unit_open(unit, dir.path("ifntsf.ffi"), how), 0);
  {
    std::vector<std::int32_t> key = {0, 20, 0, 1, 1, 0, 0, 0, 0, unit};
    std::vector<std::string> names = {"BODIES"};
    std::vector<std::int32_t> table(40, 0);
    int ierr = 0;
    PUTKAR(unit, key, names, table, 4, ierr);
    ASSERT_EQ(ierr, 0);
  }
  CoupledElement f({6, 6}, 2, 2, 6, 2);
  f.ictl[2] = f.ictl[5] = f.ictl[6] = f.ictl[49] = 0;
  struct Step {
    int stored, interval, step, iteration;
    std::vector<std::string> events;
  };
  // NBUF = 100.
  const std::vector<Step> steps = {
      {0, 1, 1, 0, {"motion 1 0"}},
      {1, 1, 2, 0, {"read 1", "motion 1 1"}},
      {100, 1, 101, 0, {"motion 1 100"}},
      {101, 1, 102, 1, {"write 1", "read 2"}},
      {249, 5, 252, 0, {"write 2", "read 3"}},  // within an interval: one more stored
      {250, 5, 256, 0, {"motion 1 51"}},
  };
  UnitCapture print(kPrint);
  for (const Step& s : steps) {
    SCOPED_TRACE("step " + std::to_string(s.step));
    fake().buffer.clear();
    f.ictl[45] = s.stored, f.ictl[46] = s.interval, f.ictl[48] = s.step, f.ictl[8] = s.iteration;
    ASSERT_EQ(f.run(), 0) << ::testing::PrintToString(print.lines());
    EXPECT_EQ(fake().buffer, s.events);
  }
  EXPECT_EQ(fe_coupling_state().key[1], 20);
  EXPECT_EQ(fe_coupling_state().table.size(), 40u);
  unit_close(unit);
}

// The body steps of a formation follow the force summation: the static path
// refreshes the velocities and forms the static body system; the dynamic
// path first integrates the body state and adds the wave-frequency motions,
// and runs the prescribed positions and winches; mooring lines only where
// the body system has them. A failing mooring line stops the formation.
TEST(BodyInElement, BodyStepsFollowTheForceSummationMode) {
  struct Case {
    int K, positions, moorings;
    std::vector<std::string> steps;
  };
  const std::vector<Case> cases = {
      {0, 0, 0, {"BODVEL", "SYMATR 2"}},
      {0, 1, 1, {"BODVEL", "GELIFO", "SYMATR 2"}},
      {3, 0, 1, {"BODVEL", "GELIFO", "SYMATR 2"}},
      {2, 0, 0, {"UPD_STATE", "BODVEL", "PREMO1", "SYMATR 3"}},
      {2, 1, 1,
       {"UPD_STATE", "BODVEL", "PREMO1", "UPD_PRESC_POS", "RUNWI", "GELIFO", "SYMATR 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("K " + std::to_string(c.K) + ", positions " + std::to_string(c.positions) +
                 ", moorings " + std::to_string(c.moorings));
    CoupledElement f({6, 6}, 2, 2, 6, c.K);
    fe_coupling_state().buffer_known = true;
    f.ints(11)[152] = c.positions, f.ints(11)[193] = c.moorings;
    UnitCapture print(kPrint);
    ASSERT_EQ(f.run(), 0) << ::testing::PrintToString(print.lines());
    EXPECT_EQ(fake().steps, c.steps);
  }
  CoupledElement f({6, 6}, 2, 2, 6, 0);
  f.ints(11)[193] = 1;
  fake().moorings_fail = true;
  UnitCapture print(kPrint);
  EXPECT_EQ(f.run(), -1);
  EXPECT_EQ(fake().matrices, 0);
  EXPECT_EQ(print.lines(),
            (Lines{"", " *** ERROR RETURN FROM ROUTINE - QAVO_BODY",
                   " *** AT OR NEAR LABEL 1000, IERR =   -1   ***", "", "",
                   "   *** ERROR RETURN FROM ROUTINE - TNDQAV - ***",
                   "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", ""}));
}

// A call that only stores the body quantities stops after the body data:
// no body matrices are formed and nothing is assembled.
TEST(BodyInElement, StoreOnlyCallStopsAfterTheBodyData) {
  CoupledElement f({6, 6}, 2, 2, 6, 3);
  f.ictl[42] = 1;
  fake().stiff = distinct_symmetric(1.0);
  UnitCapture print(kPrint);
  ASSERT_EQ(f.run(), 0);
  EXPECT_EQ(fake().conditions, 1);
  EXPECT_EQ(fake().matrices, 0);
  for (double x : f.model.sm) EXPECT_EQ(x, 0.0);
}

TEST(BodyInElement, LumpedMassAndSixDofBodyOnABarAreRefused) {
  struct Case {
    const char* what;
    std::vector<int> dofs;
    int type, ne, lcons, status;
    Lines lines;
  };
  const std::vector<Case> cases = {
      {"lumped mass", {6, 6}, 2, 6, 0, -10,
       {"", "   *** ERROR ***", "   Not possible to use lumped mass formulation in ",
        "   combination with QAVO load model !", "", "",
        "   *** ERROR RETURN FROM ROUTINE - TNDQAV - ***",
        "   *** AT OR NEAR LABEL 7100, IERR =  -10   ***", ""}},
      {"six-dof body on a bar", {3, 3}, 1, 6, 1, -11,
       {"", "   *** ERROR ***", "   QAVO 6-dofs body cannot be connected to ", "cable element ",
        "   ISBODY =          1", "", "", "   *** ERROR RETURN FROM ROUTINE - TNDQAV - ***",
        "   *** AT OR NEAR LABEL 7110, IERR =  -11   ***", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoupledElement f(c.dofs, c.type, 2, c.ne, 0);
    f.keypar[45] = c.lcons;
    UnitCapture print(kPrint);
    EXPECT_EQ(f.run(), c.status);
    EXPECT_EQ(print.lines(), c.lines);
    // Lumped mass is refused before any body is touched.
    EXPECT_EQ(fake().conditions, c.lcons == 0 ? 0 : 1);
    for (double x : f.model.sm) EXPECT_EQ(x, 0.0);
  }
}

}  // namespace
}  // namespace tendra::test::fe_coupling_test
