// Slugs on the main riser line: the consistent mass of a fluid portion
// against Gauss-Legendre quadrature of the Hermite products and the
// textbook beam mass matrix, weight and centrifugal loads, and the slug
// kinematics on a vertical riser (constant slugs move by v dt a step, the
// density law, contiguous sub-slugs, waiting and finished cycles); the
// set-up and main riser checks on a small work-array model; the assembled
// flow loads of one element portion and of a pass, of slugs and of flow
// imported from a flow-data file.
#include "dynamic_module/drivers/slug_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/work_array.h"
#include "dynamic_module/input/flow_data_import.h"
#include "dynamic_module/tests/dynamic_input_fixture.h"
#include "linalg/equation_numbering.h"

namespace tendra::test::slug_flow_test {
namespace {

constexpr int kPrint = 78;

using Matrix12 = std::array<double, 144>;

// Element shape function f (0-11) for local dof f at coordinate x, written
// out as the textbook gives them: linear axial, cubic Hermite bending with
// the rotation signs of the right-handed local axes; none for torsion.
double shape(int dof, double x, double le) {
  const double h1 = 1 - 3 * x * x + 2 * x * x * x, h2 = le * (x - 2 * x * x + x * x * x);
  const double h3 = 3 * x * x - 2 * x * x * x, h4 = le * (x * x * x - x * x);
  switch (dof) {
    case 0:
      return 1 - x;
    case 6:
      return x;
    case 1:
    case 2:
      return h1;
    case 7:
    case 8:
      return h3;
    case 5:
      return h2;
    case 11:
      return h4;
    case 4:
      return -h2;
    case 10:
      return -h4;
    default:
      return 0.0;
  }
}

// Same bending plane (or both axial): the dofs that the fluid mass couples.
int plane(int dof) {
  switch (dof % 6) {
    case 0:
      return 0;
    case 1:
    case 5:
      return 1;
    case 2:
    case 4:
      return 2;
    default:
      return -1;
  }
}

// dm le times the integral of Ni Nj over xa..xb by 4-point Gauss-Legendre,
// exact for the sixth-degree products.
Matrix12 quadrature_mass(double dm, double le, double xa, double xb) {
  const double a = std::sqrt(3.0 / 7 - 2.0 / 7 * std::sqrt(6.0 / 5));
  const double b = std::sqrt(3.0 / 7 + 2.0 / 7 * std::sqrt(6.0 / 5));
  const double wa = (18 + std::sqrt(30.0)) / 36, wb = (18 - std::sqrt(30.0)) / 36;
  const std::array<double, 4> pt{-b, -a, a, b}, wt{wb, wa, wa, wb};
  Matrix12 m{};
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      if (plane(i) < 0 || plane(i) != plane(j)) continue;
      double sum = 0.0;
      for (int q = 0; q < 4; ++q) {
        const double x = (xa + xb) / 2 + (xb - xa) / 2 * pt[q];
        sum += wt[q] * (xb - xa) / 2 * shape(i, x, le) * shape(j, x, le);
      }
      m[i + 12 * j] = dm * le * sum;
    }
  }
  return m;
}

constexpr std::array<double, 9> kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(SlugMass, PortionsMatchQuadratureOfTheShapeProducts) {
  const double dm = 0.8, le = 3.5;
  const std::array<std::array<double, 2>, 4> portions{{{0, 1}, {0.2, 0.7}, {0, 0.3}, {0.6, 1}}};
  for (const auto& [xa, xb] : portions) {
    Matrix12 em{};
    std::array<double, 12> acc{}, fi{};
    int ierr = 0;
    SLGMAS(1.0, dm, le, xa, xb, acc, kIdentity, em, fi, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const Matrix12 ref = quadrature_mass(dm, le, xa, xb);
    for (int k = 0; k < 144; ++k) {
      EXPECT_NEAR(em[k], ref[k], 1e-12 * dm * le * le * le) << xa << ".." << xb << " term " << k;
    }
  }
}

TEST(SlugMass, WholeElementIsTheConsistentBeamMass) {
  // m l / 420 [156 22l 54 -13l; 22l 4l^2 13l -3l^2; ...]: the rotations at
  // the two ends couple with -3 l^2 / 420 = -l^2 / 140.
  const double dm = 2.0, l = 1.7, c = dm * l / 420;
  Matrix12 em{};
  std::array<double, 12> acc{}, fi{};
  int ierr = 0;
  SLGMAS(1.0, dm, l, 0.0, 1.0, acc, kIdentity, em, fi, kPrint, ierr);
  const std::array<int, 4> y{1, 5, 7, 11};
  const double beam[4][4] = {{156, 22 * l, 54, -13 * l},
                             {22 * l, 4 * l * l, 13 * l, -3 * l * l},
                             {54, 13 * l, 156, -22 * l},
                             {-13 * l, -3 * l * l, -22 * l, 4 * l * l}};
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) EXPECT_NEAR(em[y[a] + 12 * y[b]], c * beam[a][b], 1e-13);
  }
  EXPECT_NEAR(em[5 + 12 * 11], -dm * l * l * l / 140, 1e-13);
  EXPECT_NEAR(em[4 + 12 * 10], -dm * l * l * l / 140, 1e-13);
  EXPECT_NEAR(em[0], dm * l / 3, 1e-13);
  EXPECT_NEAR(em[0 + 12 * 6], dm * l / 6, 1e-13);
  EXPECT_EQ(em[3 + 12 * 3], 0.0);  // no torsional inertia of the fluid
}

TEST(SlugMass, GlobalAxesScaleAndInertia) {
  // Element along global y: local x = global y, local y = -global x, local
  // z = global z. A rigid global x acceleration of the whole element needs
  // the fluid mass dm le (1 - 0.25) of the portion 0.25..1, times the scale.
  const std::array<double, 9> T{0, -1, 0, 1, 0, 0, 0, 0, 1};  // by columns, global to local
  const double dm = 1.5, le = 2.0, s = 0.5;
  Matrix12 em{};
  std::array<double, 12> acc{}, fi{};
  acc[0] = acc[6] = 3.0;
  int ierr = 0;
  SLGMAS(s, dm, le, 0.25, 1.0, acc, T, em, fi, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_NEAR(fi[0] + fi[6], s * dm * le * 0.75 * 3.0, 1e-12);
  EXPECT_NEAR(fi[1] + fi[7], 0.0, 1e-12);
  // Global x is local -y: its terms are the local y bending terms.
  const Matrix12 local = quadrature_mass(dm, le, 0.25, 1.0);
  EXPECT_NEAR(em[0], s * local[1 + 12 * 1], 1e-12);
  EXPECT_NEAR(em[1 + 12 * 1], s * local[0], 1e-12);
}

TEST(SlugLoads, WeightSharesAndCentrifugalForce) {
  const double S = 0.5, G = 19.62, le = 4.0, m = 3.0, mc = 1.0, v = 2.0;
  const std::array<double, 4> kappa{0.01, 0.03, 0.2, 0.4};  // words 9-12
  struct Case {
    double xa, xb, w1, w2;
  };
  for (const Case& c : {Case{0, 1, 0.5, 0.5}, Case{0.2, 0.6, 0.24, 0.16}}) {
    std::array<double, 12> fw{}, fc{};
    SLGFLV(S, G, c.xa, c.xb, le, m, v, mc, kappa, kIdentity, fw, fc);
    const double g = S * G;  // RKEY(1)
    EXPECT_NEAR(fw[2] + fw[8], -(m - mc) * le * (c.xb - c.xa) * g, 1e-12);
    EXPECT_NEAR(fw[2], -(m - mc) * le * g * c.w1, 1e-12);
    EXPECT_NEAR(fw[8], -(m - mc) * le * g * c.w2, 1e-12);
    EXPECT_NEAR(fc[1], -m * v * v * le * 0.3 * c.w1, 1e-12);
    EXPECT_NEAR(fc[8], -m * v * v * le * 0.02 * c.w2, 1e-12);
  }
  // Element along global y with local y along global -x: the local y force
  // turns to global x with its sign changed.
  const std::array<double, 9> T{0, -1, 0, 1, 0, 0, 0, 0, 1};
  std::array<double, 12> fw{}, fc{};
  SLGFLV(S, G, 0, 1, le, m, v, mc, kappa, T, fw, fc);
  EXPECT_NEAR(fc[0], m * v * v * le * 0.3 * 0.5, 1e-12);
  EXPECT_NEAR(fc[1], 0.0, 1e-12);
}

// A vertical riser of U elements of length H from z = Z0 up, nodes 1..U+1,
// its slug arrays laid out by SLGINI from E6 values.
struct SlugRiser {
  int U, N, u;
  std::vector<double> coord;
  std::vector<std::int32_t> mnpc, mpmnpc, mrelno;
  std::vector<double> danlen, dpslug, staslg, slgres;
  std::vector<std::int32_t> islug, icnslg = std::vector<std::int32_t>(3);
  double zlow = 0.0;

  SlugRiser(int U_, double Z0, double H, int N_, int u_, std::vector<std::int32_t> e6i,
            std::vector<float> e6r)
      : U(U_),
        N(N_),
        u(u_),
        danlen(U_ + 1),
        dpslug(9 * N_),
        staslg(6 * N_ * u_),
        slgres(2 * N_),
        islug(4 * N_) {
    for (int n = 0; n <= U; ++n) coord.insert(coord.end(), {0.0, 0.0, Z0 + n * H});
    for (int e = 1; e <= U; ++e) {
      mpmnpc.push_back(static_cast<std::int32_t>(mnpc.size()) + 1);
      mnpc.insert(mnpc.end(), {e, e + 1});
      mrelno.push_back(e);
    }
    SLGLEN(mrelno, mnpc, mpmnpc, coord, U, zlow, danlen);
    SLGINI(e6i, e6r, N, u, U, dpslug, staslg, slgres, islug, icnslg);
  }
  void step(int pass, double t, double dt, int& ierr) {
    SLGPOS(pass, u, N, U, t, dt, islug, dpslug, staslg, slgres, danlen, mrelno, coord, mnpc, mpmnpc,
           kPrint, ierr);
  }
  double at(int cycle, int sub, int word) const {
    return staslg[6 * ((cycle - 1) * u + sub - 1) + word];
  }
  int state(int cycle) const { return islug[4 * (cycle - 1) + 3]; }
};

TEST(SlugKinematics, ConstantSlugMovesByVdtAndFinishesPastTheEnd) {
  // 10 elements of 5 m; one 8 m slug at 2 m/s entering at t = 1; a second
  // cycle 30 s later.
  SlugRiser r(10, -100.0, 5.0, 2, 1, {0, 0, 0, 2}, {1.0f, 8.0f, 40.0f, 2.0f, 30.0f});
  EXPECT_DOUBLE_EQ(r.danlen[10], 50.0);
  EXPECT_DOUBLE_EQ(r.zlow, -100.0);
  EXPECT_DOUBLE_EQ(r.at(1, 1, 4), -4.0);  // waits just below the start
  const double dt = 0.5;
  int ierr = 0;
  r.step(0, 0.5, dt, ierr);
  EXPECT_EQ(r.state(1), 0);  // not yet entered
  for (int n = 2; n <= 10; ++n) {
    const double t = n * dt;
    r.step(0, t, dt, ierr);
    r.step(1, t, dt, ierr);  // an iteration pass recomputes the same step
    ASSERT_EQ(ierr, 0);
    EXPECT_NEAR(r.at(1, 1, 4), -4.0 + (n - 1) * 2.0 * dt, 1e-12) << t;
    EXPECT_NEAR(r.at(1, 1, 2) - r.at(1, 1, 1), 8.0, 1e-12);
  }
  EXPECT_EQ(r.state(1), 1);
  EXPECT_EQ(r.state(2), 0);  // the second cycle waits below the start
  EXPECT_DOUBLE_EQ(r.at(2, 1, 4), -4.0);
  // Rear at -8 + 2 (t - 1) passes 50 m after t = 30.
  double t = 5.0;
  for (; r.state(1) != -1 && t < 40; t += dt) r.step(0, t + dt, dt, ierr);
  EXPECT_NEAR(t + 0.0, 30.0, dt + 1e-9);
  EXPECT_GT(r.slgres[0], 50.0);
  EXPECT_EQ(r.state(2), 0);
  r.step(0, 31.0, dt, ierr);  // the second cycle enters at 1 + 30 s
  EXPECT_EQ(r.state(2), 1);
  EXPECT_NEAR(r.at(2, 1, 4), -3.0, 1e-12);
}

TEST(SlugKinematics, VariableDensityFollowsItsLawWithContiguousSubSlugs) {
  // 20 elements of 2 m from z = -40; 6 m slug of 5 sub-slugs; m0 = 3 at the
  // start, 1.5 at z = -10; ZREF = -60.
  const std::vector<float> e6r{0.0f, 6.0f, 3.0f, 1.0f, 0.0f, -10.0f, 1.5f, -60.0f};
  SlugRiser r(20, -40.0, 2.0, 1, 5, {0, 1, 0, 1}, e6r);
  int ierr = 0;
  slug_density_law(r.dpslug, 1, -40.0, -10.0, 1.5, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const double B = r.dpslug[6], C = r.dpslug[7];
  EXPECT_NEAR(B * std::pow(-40.0 + 60.0, C), 3.0, 1e-12);
  EXPECT_NEAR(B * std::pow(-10.0 + 60.0, C), 1.5, 1e-12);
  const double dt = 0.4;
  for (int n = 1; n <= 40; ++n) {
    r.step(0, n * dt, dt, ierr);
    ASSERT_EQ(ierr, 0);
    for (int j = 1; j < 5; ++j) EXPECT_NEAR(r.at(1, j, 2), r.at(1, j + 1, 1), 1e-12) << n;
    for (int j = 1; j <= 5; ++j) {
      const double centre = r.at(1, j, 4), mass = r.at(1, j, 5);
      if (r.at(1, j, 2) <= 0.0) {
        // Still below the start: m0 and L/u.
        EXPECT_DOUBLE_EQ(mass, 3.0);
        EXPECT_NEAR(r.at(1, j, 2) - r.at(1, j, 1), 1.2, 1e-12);
      } else if (j == 3 && centre > 0.0) {
        EXPECT_NEAR(mass, B * std::pow(-40.0 + centre + 60.0, C), 1e-12);
      }
    }
  }
  EXPECT_NEAR(r.at(1, 3, 4), -3.0 + 40 * 0.4, 1e-12);  // constant velocity
  EXPECT_EQ(r.slgres[1], r.at(1, 5, 2));
}

TEST(SlugKinematics, VariableVelocitySlowsWithHeight) {
  // v = vi - VSPEC dz^EXPV above the start.
  SlugRiser r(10, 0.0, 10.0, 1, 1, {0, 0, 1, 1}, {0.0f, 2.0f, 1.0f, 3.0f, 0.0f, 0.1f, 0.5f});
  int ierr = 0;
  const double dt = 1.0;
  r.step(0, 0.0, dt, ierr);  // centre -1 -> 2, velocity vi below the start
  EXPECT_NEAR(r.at(1, 1, 4), 2.0, 1e-12);
  r.step(0, 1.0, dt, ierr);
  const double v = 3.0 - double{0.1f} * std::sqrt(2.0);  // input reals are single
  EXPECT_NEAR(r.at(1, 1, 3), v, 1e-12);
  EXPECT_NEAR(r.at(1, 1, 4), 2.0 + v, 1e-12);
}

TEST(SlugKinematics, CentreBelowTheReferenceHeightIsReported) {
  SlugRiser r(10, -100.0, 5.0, 1, 3, {0, 1, 0, 1},
              {0.0f, 6.0f, 3.0f, 10.0f, 0.0f, -90.0f, 2.0f, -120.0f});
  int ierr = 0;
  slug_density_law(r.dpslug, 1, -100.0, -90.0, 2.0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  r.dpslug[8] = -95.0;  // a reference above part of the riser
  UnitCapture out(kPrint);
  r.step(0, 0.0, 1.0, ierr);  // centre -3 + 10 = 7 m up: z = -93 > -95
  EXPECT_EQ(ierr, 0);
  r.step(0, 1.0, 1.0, ierr);  // fine
  r.dpslug[8] = -70.0;
  r.step(0, 2.0, 1.0, ierr);  // z = -73 <= -70
  EXPECT_EQ(ierr, -1);
  const auto lines = out.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 1],
            "   for FEM-element number (global).............:            6");
  EXPECT_NE(lines[lines.size() - 3].find("The lower riser Z-ccordinate"), std::string::npos);
}

TEST(SlugKinematics, EqualHeightsGiveNoDensityLaw) {
  std::vector<double> dpslug(9);
  dpslug[2] = 3.0;
  dpslug[8] = -50.0;
  UnitCapture out(kPrint);
  int ierr = 0;
  slug_density_law(dpslug, 1, -20.0, -20.0, 2.0, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(std::isfinite(dpslug[6]) && std::isfinite(dpslug[7]));
}

// ---------------------------------------------------------------------------
// Main riser checks and set-up.

using Ints = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;

// The last lines of the capture, which must be LAST, with a report of
// ROUTINE at LABEL somewhere before them.
void expect_report_then(const Lines& lines, const std::string& routine, int label,
                        const Lines& last) {
  ASSERT_GE(lines.size(), last.size());
  EXPECT_EQ(Lines(lines.end() - static_cast<std::ptrdiff_t>(last.size()), lines.end()), last);
  const std::string head = "   *** ERROR RETURN FROM ROUTINE - " + routine + " - ***";
  const auto at = std::find(lines.begin(), lines.end(), head);
  ASSERT_NE(at, lines.end()) << routine;
  ASSERT_NE(at + 1, lines.end());
  EXPECT_NE((at + 1)->find("LABEL " + std::to_string(label)), std::string::npos) << *(at + 1);
}

// A riser line of 4 beam elements of 5 m in 2 segments (elements 1-2 and
// 3-4), 27 words a segment record, 13 doubles of element data.
struct RiserData {
  Ints iaseda = Ints(54, 0), iasnc{1, 1, 2, 2}, linfem{1, 4}, mrline{1, 2};
  Ints mrldes{7, 1, 1, 4}, lelem{1, 2, 3, 4};
  std::vector<double> raelda = std::vector<double>(4 * 13, 0.0);
  RiserData() {
    iaseda[0] = 2, iaseda[1] = 1, iaseda[2] = 2;
    iaseda[27] = 2, iaseda[28] = 3, iaseda[29] = 4;
    for (int e = 0; e < 4; ++e) raelda[13 * static_cast<std::size_t>(e)] = 5.0 - 0.5 * (e == 2);
  }
  RiserTables tables() const {
    RiserTables t;
    t.IASEDA = iaseda, t.NWSEG = 27, t.IASNC = iasnc, t.LINFEM = linfem, t.NLINES = 1;
    t.RAELDA = raelda, t.NWEL = 13, t.MRLINE = mrline, t.NMRSEG = 2;
    t.MRLDES = mrldes, t.LELEM = lelem;
    return t;
  }
};

TEST(SlugRiserChecks, BeamElementsInFlowOrder) {
  const RiserData d;
  for (int key18 : {1, 5}) {
    UnitCapture out(kPrint);
    int U = 0, ierr = 0;
    double lmin = 0.0;
    SLGDIM(d.tables(), key18, U, lmin, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(U, 4);
    EXPECT_EQ(lmin, 4.5);
    if (key18 == 5) {
      EXPECT_EQ(out.lines(), Lines{"Slug effect analysis will be done for main riser line no:  7"});
    }
  }
  Ints mrelno(4, 0);
  EXPECT_EQ(SLGMRL(d.tables(), mrelno), 4);
  EXPECT_EQ(mrelno, (Ints{1, 2, 3, 4}));
}

TEST(SlugRiserChecks, BarsReversedElementsAndConnectorsAreRefused) {
  struct Case {
    const char* what;
    int key18, status;
    Lines last;
  };
  const Lines bar{"NOTE! ", "The main riser cannot consist of bar elements ",
                  "when slug effects are to be analysed."};
  for (const Case& c :
       {Case{"bar segment", 1, -1, bar}, Case{"bar in the MRL list", 5, -1, bar},
        Case{"reversed",
             5,
             -1,
             {"NOTE! ", "Line dirction has to coincide with MAIN RISER LINE direction",
              "for slug effect analysis.", "Error found for line no:     1"}},
        Case{"connector",
             5,
             -2,
             {"PROGRAMMING ERROR! ", "Connector/flexjoint detected within MRL"}}}) {
    SCOPED_TRACE(c.what);
    RiserData d;
    const std::string what = c.what;
    if (what.starts_with("bar")) d.iaseda[27] = 1;  // segment 2 of bars
    if (what == "reversed") d.lelem[2] = -3;
    if (what == "connector") d.iasnc[2] = -1;
    UnitCapture out(kPrint);
    int U = 0, ierr = 0;
    double lmin = 0.0;
    SLGDIM(d.tables(), c.key18, U, lmin, kPrint, ierr);
    EXPECT_EQ(ierr, c.status);
    expect_report_then(out.lines(), "SLGDIM", 3000, c.last);
  }
}

constexpr int kNla = 400;

// The riser of RiserData in a work array, a standard system with nodes from
// z = -20 up to 0, consistent mass, and the slug arrays' names in the
// dictionary.
struct SlugSetup {
  WorkArray wa{200000};
  ArrayViews a{wa.words()};
  RiserData d;

  SlugSetup() {
    arbook_reset();
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), kNla, 0, kPrint, ierr);
    std::vector<std::string> dict(kNla - 3, "      ");
    for (const auto& [n, name] : {std::pair{187, "DANLEN"},
                                  {188, "ISLUG "},
                                  {189, "DPSLUG"},
                                  {190, "STASLG"},
                                  {234, "MRELNO"},
                                  {235, "SLGRES"},
                                  {236, "ICNSLG"}}) {
      dict[static_cast<std::size_t>(n - 1)] = name;
    }
    ARINIT(wa.words(), dict, 6, kNla - 3, 0, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    put(15, Ints(150, 0));
    key(2) = 27, key(6) = 13, key(15) = 1, key(18) = 1, key(46) = 1;
    put(26, d.iaseda), put(31, d.iasnc), put(51, d.linfem), put(49, d.mrline);
    put(48, Ints{2, 1, 1}), put(17, Ints{1, 2, 2, 3, 3, 4, 4, 5}), put(18, Ints{1, 3, 5, 7, 9});
    define(30, d.raelda.size(), 2);
    std::copy(d.raelda.begin(), d.raelda.end(), a.dbls(30).begin());
    define(40, 15, 2);
    for (int n = 0; n < 5; ++n) a.dbls(40)[3 * static_cast<std::size_t>(n) + 2] = -20.0 + 5 * n;
  }
  ~SlugSetup() { arbook_reset(); }
  void define(int n, std::size_t len, int words) {
    int pos = 0, ierr = 0;
    DEFAL1(wa.words(), n, static_cast<int>(len), words, pos, 1, ierr);
    ASSERT_EQ(ierr, 0) << n;
  }
  void put(int n, const Ints& v) {
    define(n, v.size(), 1);
    std::copy(v.begin(), v.end(), a.ints(n).begin());
  }
  std::int32_t& key(int w) { return a.ints(15)[static_cast<std::size_t>(w - 1)]; }
  int run(const Ints& e6i, const std::vector<float>& e6r) {
    int ierr = 0;
    INISLG(wa.words(), a.ints(15), e6i, e6r, kPrint, ierr);
    return ierr;
  }
};

TEST(SlugSetUp, ArraysOfAVariableDensitySlug) {
  SlugSetup s;
  // L = 12 over a shortest element of 4.5: 2 sub-slugs, made odd: 3. Mass
  // per length 2 at the start (z = -20), 1 at z = -5, ZREF = -30.
  UnitCapture out(kPrint);
  ASSERT_EQ(s.run({0, 1, 0, 2}, {1.0f, 12.0f, 2.0f, 3.0f, 50.0f, -5.0f, 1.0f, -30.0f}), 0);
  const ArrayViews& a = s.a;
  EXPECT_EQ(Ints(a.ints(236).begin(), a.ints(236).end()), (Ints{4, 2, 3}));
  EXPECT_EQ(Ints(a.ints(234).begin(), a.ints(234).end()), (Ints{1, 2, 3, 4}));
  EXPECT_EQ(std::vector<double>(a.dbls(187).begin(), a.dbls(187).end()),
            (std::vector<double>{0, 5, 10, 15, 20}));
  EXPECT_EQ(a.ints(188).size(), 8u);
  EXPECT_EQ(a.dbls(190).size(), 36u);
  EXPECT_EQ(a.dbls(235).size(), 4u);
  EXPECT_EQ(Ints(a.ints(188).begin() + 4, a.ints(188).end()), (Ints{0, 1, 3, 0}));
  const auto d = a.dbls(189);
  EXPECT_EQ(d[9], 51.0);  // the second cycle enters one cycle time later
  for (int i : {0, 9}) {
    const double B = d[i + 6], C = d[i + 7];
    EXPECT_NEAR(B * std::pow(-20.0 + 30.0, C), 2.0, 1e-9);
    EXPECT_NEAR(B * std::pow(-5.0 + 30.0, C), 1.0, 1e-9);
  }
  // The slug waits below the start: sub-slug 3 ends at 0.
  EXPECT_DOUBLE_EQ(a.dbls(190)[2 * 6 + 2], 0.0);
  EXPECT_DOUBLE_EQ(a.dbls(190)[0 + 1], -12.0);
  // The names reach the same storage.
  int pos = 0, ierr = 0;
  ARPOIN(s.wa.words(), "ICNSLG", pos, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(&s.wa.words()[static_cast<std::size_t>(pos - 1)], a.ints(236).data());
}

TEST(SlugSetUp, GeneralSystemTakesItsMainRiserFromTheRecord) {
  // MRL 7 lists positions 2 to 4 of the element list: elements 2, 3, 4.
  SlugSetup s;
  s.key(18) = 5, s.key(86) = 1;
  s.put(365, Ints{7, 1, 2, 4});
  s.put(367, Ints{9, 2, 3, 4});
  UnitCapture out(kPrint);
  ASSERT_EQ(s.run({0, 0, 0, 1}, {0.0f, 12.0f, 2.0f, 3.0f, 0.0f}), 0);
  EXPECT_EQ(Ints(s.a.ints(234).begin(), s.a.ints(234).end()), (Ints{2, 3, 4}));
  EXPECT_EQ(Ints(s.a.ints(236).begin(), s.a.ints(236).end()), (Ints{3, 1, 1}));
  EXPECT_EQ(std::vector<double>(s.a.dbls(187).begin(), s.a.dbls(187).end()),
            (std::vector<double>{0, 5, 10, 15}));
}

TEST(SlugSetUp, ModelsWithoutTheNeedsAreRefused) {
  struct Case {
    const char* what;
    Lines last;
  };
  for (const Case& c :
       {Case{"lumped mass",
             {"NOTE! ", "Consistent formulation has to be specified (LOSTEG)",
              "when slug effects are to be analysed."}},
        Case{"no MRL",
             {"NOTE! ", "Slug effect analysis requires that at leat one mainriser line is defined.",
              "Automatically defined for standard systems (SA,SB,SC,SD) "}},
        Case{"ZREF at the lowest node",
             {"NOTE! ", "Slug reference position, ZREF, ............:   -20.00",
              "must be below lowest position of main riser:   -20.00"}}}) {
    SCOPED_TRACE(c.what);
    SlugSetup s;
    const std::string what = c.what;
    if (what == "lumped mass") s.key(46) = 2;
    if (what == "no MRL") s.key(18) = 5;
    UnitCapture out(kPrint);
    EXPECT_EQ(s.run({0, 1, 0, 1}, {0.0f, 12.0f, 2.0f, 3.0f, 0.0f, -5.0f, 1.0f, -20.0f}), -1);
    expect_report_then(out.lines(), "INISLG", 1000, c.last);
  }
}

// ---------------------------------------------------------------------------
// Flow loads.

// A vertical line of U elements of 5 m from z = -20 up, six free dofs a
// node numbered in dof order, a skyline of the full element couplings, and
// the arrays a flow-load pass reads.
struct FlowModel {
  int U, nnod, ndof;
  Ints keypar = Ints(150, 0), mpar = Ints(50, 0), mnpc, mpmnpc, madof, msc, meqn, msky;
  Ints mpmceq{1}, mceq, ctl = Ints(60, 0);
  std::vector<float> rkey = std::vector<float>(10, 0.0F);
  std::vector<double> constc = std::vector<double>(50, 0.0), coeff, raelda, coord, tramat;
  std::vector<double> veloc, accel, delres, systif, rint, rvol;
  // Slug arrays.
  std::vector<double> danlen, dpslug, staslg, slgres;
  Ints islug, mrelno, icnslg = Ints(3, 0);
  // Main riser line records (365), its element list (367), each element's
  // segment and the segment data of imported flow.
  Ints mrldes, lelem, iasnc;
  std::vector<float> raseda;

  explicit FlowModel(int U_) : U(U_), nnod(U_ + 1), ndof(6 * (U_ + 1)) {
    for (int e = 1; e <= U; ++e) {
      mpmnpc.push_back(2 * e - 1);
      mnpc.insert(mnpc.end(), {e, e + 1});
      mrelno.push_back(e);
      raelda.insert(raelda.end(), {5.0, 0, 0, 0, 0, 0});
      tramat.insert(tramat.end(), kIdentity.begin(), kIdentity.end());
      for (int w = 1; w <= 12; ++w) delres.push_back(w <= 8 ? 0.0 : 0.01 * w);
    }
    mpmnpc.push_back(2 * U + 1);
    for (int n = 0; n <= nnod; ++n) madof.push_back(6 * n + 1);
    for (int n = 0; n < nnod; ++n) coord.insert(coord.end(), {0.0, 0.0, -20.0 + 5 * n});
    msc.assign(static_cast<std::size_t>(ndof), 1);
    mpar[0] = nnod, mpar[1] = U, mpar[2] = ndof;
    meqn.assign(static_cast<std::size_t>(ndof), 0);
    msky.assign(static_cast<std::size_t>(ndof), 0);
    Ints work(1000);
    int ierr = 0;
    PRASS(madof, mpmnpc, mnpc, msc, mpmceq, mceq, kPrint, mpar, work, meqn, msky, ierr);
    EXPECT_EQ(ierr, 0);
    keypar[5] = 6, keypar[11] = 12, keypar[74] = 1;
    rkey[0] = 19.62F, rkey[5] = 9.81F;  // scale 2
    constc[1] = 100.0, constc[2] = 3.0, constc[3] = 0.5;
    for (int i = 0; i < ndof; ++i) {
      veloc.push_back(0.1 * (i + 1));
      accel.push_back(0.02 * (i % 7) - 0.05);
    }
    systif.assign(static_cast<std::size_t>(mpar[11]), 0.0);
    rint.assign(static_cast<std::size_t>(ndof), 0.0);
    rvol.assign(static_cast<std::size_t>(ndof), 0.0);
    danlen.assign(static_cast<std::size_t>(U + 1), 0.0);
    ctl[2] = 1;  // stiffness formed
    ctl[6] = 1;  // volume forces formed
  }
  // One constant-density slug of length L and mass per length m0 at
  // velocity vi, entering at time 0.
  void slug(float L, float m0, float vi) {
    dpslug.assign(9, 0.0), staslg.assign(6, 0.0), slgres.assign(2, 0.0), islug.assign(4, 0);
    SLGINI(Ints{0, 0, 0, 1}, std::vector<float>{0.0F, L, m0, vi, 0.0F}, 1, 1, U, dpslug, staslg,
           slgres, islug, icnslg);
    ctl[26] = 1;
  }
  FlowLoadModel model() {
    FlowLoadModel f;
    f.KEYPAR = keypar, f.MPAR = mpar, f.RKEY = rkey, f.CONSTC = constc;
    f.MNPC = mnpc, f.MPMNPC = mpmnpc, f.MADOF = madof, f.MEQN = meqn, f.MPMCEQ = mpmceq;
    f.MCEQ = mceq, f.MSOL = msky, f.COEFF = coeff, f.RAELDA = raelda, f.COORD = coord;
    f.TRAMAT = tramat, f.VELOC = veloc, f.ACCEL = accel, f.DELRES = delres;
    f.SYSTIF = systif, f.RINT = rint, f.RVOL = rvol;
    f.DANLEN = danlen, f.STASLG = staslg, f.SLGRES = slgres, f.DPSLUG = dpslug, f.ISLUG = islug;
    f.MRELNO = mrelno, f.ICNSLG = icnslg;
    f.MRLDES = mrldes, f.LELEM = lelem, f.IASNC = iasnc, f.RASEDA = raseda;
    return f;
  }
  // Skyline entry (i, j) of the system matrix, dofs from 0.
  double sm(int i, int j) const {
    if (i > j) std::swap(i, j);
    return systif[static_cast<std::size_t>(msky[j] - 1 - (meqn[j] - meqn[i]))];
  }
};

TEST(SlugElementLoads, OnePortionAssemblesMassWeightInertiaAndFlow) {
  // Fluid of 3 per length at 2 (L/T) over contents 1, in 0.25..0.75 of a
  // 5 m element along x; scale 2, so the weight is that of RKEY(1) = 19.62.
  const double m = 3.0, v = 2.0, mc = 1.0, xa = 0.25, xb = 0.75, le = 5.0;
  for (int pass : {0, 1}) {
    SCOPED_TRACE(pass);
    FlowModel f(1);
    f.ctl[8] = pass;
    int ierr = 0;
    SLGEF1(1, m, v, mc, xa, xb, f.ctl, f.model(), kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    // Weight: w1 = w2 = 0.25 of (m - mc) le RKEY(1) at the vertical dofs.
    for (int i = 0; i < 12; ++i) {
      const double expect = i == 2 || i == 8 ? -2.0 * le * 19.62 * 0.25 : 0.0;
      EXPECT_NEAR(f.rvol[i], expect, 1e-4) << i;
    }
    // The system matrix takes CONSTC(2) times the portion's mass, which is
    // the scale times dm le times the integral of the shape products: axial
    // (1 - x)^2 from 0.25 to 0.75 is (0.75^3 - 0.25^3) / 3.
    EXPECT_NEAR(f.sm(0, 0), 100.0 * 2.0 * 2.0 * le * (0.421875 - 0.015625) / 3, 1e-9);
    Matrix12 em{};
    std::array<double, 12> fi{}, fw{}, fc{};
    const std::span<const double> acc(f.accel), vel(f.veloc);
    SLGMAS(2.0, m - mc, le, xa, xb, acc, kIdentity, em, fi, kPrint, ierr);
    SLGFLV(2.0, double{9.81F}, xa, xb, le, m, v, mc,
           std::span<const double>(f.delres).subspan(8, 4), kIdentity, fw, fc);
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) EXPECT_NEAR(f.sm(i, j), 100.0 * em[i + 12 * j], 1e-9);
      // Predictor: RINT = -(Fe + M a) with Fe = -M (k3 v + (k4 + 1) a),
      // that is M (k3 v + k4 a); an iteration takes -M a alone.
      double inertia = 0.0;
      for (int j = 0; j < 12; ++j) {
        inertia += em[i + 12 * j] * (pass == 0 ? 3.0 * vel[j] + 0.5 * acc[j] : -acc[j]);
      }
      EXPECT_NEAR(f.rint[i], inertia + fc[i], 1e-9) << i;
    }
    // Centrifugal force: -m v^2 le kappa w at local y, kappa the mean of
    // words 11 and 12 (0.115), and at local z of words 9 and 10 (0.095).
    EXPECT_NEAR(fc[1], -3.0 * 4.0 * le * 0.115 * 0.25, 1e-12);
    EXPECT_NEAR(fc[8], -3.0 * 4.0 * le * 0.095 * 0.25, 1e-12);
  }
}

// A pass that does not form the volume forces again keeps RVOL as it was:
// the weight goes with the internal forces, which every pass forms anew, so
// that it is not added once more in every pass.
TEST(SlugElementLoads, WeightJoinsTheInternalForcesWhenTheVolumeForcesStay) {
  FlowModel formed(1), kept(1);
  kept.ctl[6] = 0;
  int ierr = 0;
  SLGEF1(1, 3.0, 2.0, 1.0, 0.0, 1.0, formed.ctl, formed.model(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  SLGEF1(1, 3.0, 2.0, 1.0, 0.0, 1.0, kept.ctl, kept.model(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(kept.rvol, std::vector<double>(kept.rvol.size(), 0.0));
  for (std::size_t i = 0; i < kept.rint.size(); ++i) {
    EXPECT_NEAR(kept.rint[i], formed.rint[i] + formed.rvol[i], 1e-12) << i;
  }
  EXPECT_NEAR(kept.rint[2] - formed.rint[2], -2.0 * 5.0 * 19.62 / 2, 1e-4);
}

TEST(SlugElementLoads, NoMatrixWithoutStiffnessAndSkewNodesAreRefused) {
  FlowModel f(1);
  f.ctl[2] = 0;
  int ierr = 0;
  SLGEF1(1, 3.0, 2.0, 0.0, 0.0, 1.0, f.ctl, f.model(), kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(f.systif, std::vector<double>(f.systif.size(), 0.0));
  EXPECT_NE(f.rvol[2], 0.0);

  FlowModel g(1);
  g.keypar[40] = 1;
  UnitCapture out(kPrint);
  SLGEF1(1, 3.0, 2.0, 0.0, 0.0, 1.0, g.ctl, g.model(), kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 2),
            (Lines{"*** ERROR ***", "Not yet implemented"}));
  expect_report_then(lines, "SLGEF1", 7000, {""});
  EXPECT_EQ(g.rvol, std::vector<double>(g.rvol.size(), 0.0));
  EXPECT_EQ(g.systif, std::vector<double>(g.systif.size(), 0.0));
}

TEST(SlugPassLoads, FrontAtAnElementEndLoadsTheLowerElementOnly) {
  // A 5 m slug of 2 per length at 10 (L/T) waits in -5..0; one 1 s step
  // moves it to 5..10, which is element 2 exactly.
  FlowModel f(4);
  f.slug(5.0F, 2.0F, 10.0F);
  int ierr = 0;
  SLGEFF(f.ctl, f.model(), 1.0, 1.0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(f.ctl[26], 1);
  EXPECT_DOUBLE_EQ(f.staslg[1], 5.0);
  EXPECT_DOUBLE_EQ(f.staslg[2], 10.0);
  const double half = -2.0 * 5.0 * 19.62 / 2;
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NEAR(f.rvol[6 * static_cast<std::size_t>(n - 1) + 2], n == 2 || n == 3 ? half : 0.0,
                1e-4)
        << "node " << n;
  }
  // Only element 2's couplings reach the matrix: none to node 4.
  EXPECT_GT(f.sm(6, 6), 0.0);
  EXPECT_EQ(f.sm(18, 18), 0.0);
  EXPECT_EQ(f.sm(0, 0), 0.0);
}

TEST(SlugPassLoads, LeavingSlugEndsTheFlowLoads) {
  FlowModel f(4);
  f.slug(5.0F, 2.0F, 10.0F);
  // The slug's centre at 20 at the start of the step: after 1 s its rear
  // is at 27.5, past the MRL end.
  f.staslg[4] = 20.0;
  f.islug[3] = 1;
  int ierr = 0;
  for (int call = 0; call < 2; ++call) {
    SLGEFF(f.ctl, f.model(), 1.0, 2.0 + call, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(f.islug[3], -1);
    EXPECT_EQ(f.ctl[26], -1);
    EXPECT_EQ(f.rvol, std::vector<double>(f.rvol.size(), 0.0));
    EXPECT_EQ(f.rint, std::vector<double>(f.rint.size(), 0.0));
  }
}

TEST(SlugPassLoads, SkewNodesFailAtTheFirstLoadedPortion) {
  FlowModel f(4);
  f.slug(5.0F, 2.0F, 10.0F);
  f.keypar[40] = 2;
  UnitCapture out(kPrint);
  int ierr = 0;
  SLGEFF(f.ctl, f.model(), 1.0, 1.0, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = out.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Not yet implemented"), 1);
  expect_report_then(lines, "SLGEFF", 7000, {""});
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "   *** ERROR RETURN FROM ROUTINE - SLGEF1 - ***"),
      lines.end());
  EXPECT_EQ(f.rvol, std::vector<double>(f.rvol.size(), 0.0));
}

TEST(SlugPassLoads, RiserBelowTheReferenceHeightStopsThePass) {
  FlowModel f(4);
  f.slug(5.0F, 2.0F, 10.0F);
  f.islug[1] = 1;       // variable density
  f.dpslug[8] = -15.0;  // ZREF above the lowest node (-20, element 1)
  UnitCapture out(kPrint);
  int ierr = 0;
  SLGEFF(f.ctl, f.model(), 1.0, 1.0, kPrint, ierr);
  EXPECT_EQ(ierr, -11);
  expect_report_then(out.lines(), "SLGEFF", 7011,
                     {"   The lower riser Z-ccordinate ...............:   -0.200E+02",
                      "   is below the slug reference position, ZREF, :   -0.150E+02",
                      "   for FEM-element number (global).............:            1"});
  EXPECT_EQ(f.islug[3], 0);  // the slugs did not move
}

// Imported flow on the vertical line of four 5 m elements, one main riser
// line of all four (element 3 listed against the line's direction), one
// segment of flow area 0.05 whose contents have density 1.2: the flow-data
// file gives density 3 and velocity 2 at 1 s, density 5 and velocity 4 at
// 3 s. The elements are loaded with area times the density interpolated
// at the pass's time, less the contents they replace: their weight
// (RKEY(1) = 19.62) goes half to each node.
class ImportedFlowLoads : public ::testing::Test {
 protected:
  ImportedFlowLoads() : dir_("imported_flow"), print_(kPrint), f_(4) {
    flow_data_reset();
    f_.keypar[2] = 18, f_.keypar[85] = 1;
    f_.mrldes = {1, 1, 1, 4};
    f_.lelem = {1, 2, -3, 4};
    f_.iasnc.assign(4, 1);
    f_.raseda.assign(18, 0.0F);
    f_.raseda[4] = 0.05F, f_.raseda[17] = 1.2F;
    f_.ctl[26] = 2;
  }
  ~ImportedFlowLoads() override {
    flow_data_reset();
    unit_close(INSPAR(1));
  }
  // The group's card with the contents option and the file.
  void group(std::string_view option) {
    const std::string path = dir_.path("flow.dat");
    std::ofstream(path, std::ios::binary) << "Two sets\nTIME 1.0\n1 4 3.0 2.0\n"
                                             "TIME 3.0\n1 4 5.0 4.0\nEND\n";
    int inputs = 0, ierr = 0;
    ASSERT_TRUE(start_group_cards(dir_, inputs, "0 " + std::string(option) + " " + path + "\n",
                                  "END", kPrint));
    REASLG(kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // The vertical loads of a pass at time t (pass 0 the predictor).
  std::vector<double> weights(double t, int pass) {
    std::fill(f_.rvol.begin(), f_.rvol.end(), 0.0);
    f_.ctl[8] = pass;
    int ierr = 0;
    SLGEFF(f_.ctl, f_.model(), 0.1, t, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<double> w;
    for (int n = 0; n < f_.nnod; ++n) w.push_back(f_.rvol[6 * static_cast<std::size_t>(n) + 2]);
    return w;
  }
  // The nodal weights of mass dm per length on every element.
  static std::vector<double> expected(double dm) {
    const double half = -dm * 5.0 * 19.62 / 2;
    return {half, 2 * half, 2 * half, 2 * half, half};
  }
  static void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
  }

  TempDir dir_;
  UnitCapture print_;
  FlowModel f_;
};

TEST_F(ImportedFlowLoads, ElementsTakeTheFlowOfThePassTime) {
  group("REPL");
  const double contents = 0.05 * double{1.2F};
  struct Case {
    double t;
    double density;
  };
  // Before the first set its values hold; between the sets the density is
  // interpolated; after the last set it holds.
  for (const Case& c : {Case{0.5, 3.0}, Case{2.5, 4.5}, Case{6.0, 5.0}}) {
    SCOPED_TRACE(c.t);
    expect_near(weights(c.t, 0), expected(0.05 * c.density - contents));
  }
  // An iteration does not read the file again: it loads the predictor's
  // flow of the step.
  expect_near(weights(6.0, 1), expected(0.05 * 5.0 - contents));
  EXPECT_EQ(f_.ctl[26], 2);
}

TEST_F(ImportedFlowLoads, AdditionalContentsKeepTheModelsContents) {
  group("ADDI");
  expect_near(weights(2.0, 0), expected(0.05 * 4.0));
}

TEST_F(ImportedFlowLoads, ModelWithoutItsMainRiserLineTablesIsRefused) {
  group("REPL");
  f_.mrldes.clear();
  int ierr = 0;
  SLGEFF(f_.ctl, f_.model(), 0.1, 2.0, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = print_.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " *** SLGEFF: the main riser line tables are not in core"),
            lines.end());
  expect_report_then(lines, "SLGEFF", 7000, {""});
  EXPECT_EQ(f_.rvol, std::vector<double>(f_.rvol.size(), 0.0));
}

}  // namespace
}  // namespace tendra::test::slug_flow_test
