// Curvature and element forces from the VIV response: the beam shape
// functions against closed-form displacement fields, the line walk with
// cables and suppressed dofs, the curvature plot, the forces from the
// curvature with their refusals, and the fixed-end moments of the static
// load in the stiffness route.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "viv_module/fatigue/curvature.h"
#include "viv_module/fatigue/element_forces.h"
#include "viv_module/tests/kvx_blocks.h"

namespace tendra::test::curvature_forces_test {
namespace {

using cplx = std::complex<double>;
using kvx_blocks::Block;
using kvx_blocks::KvxFile;
using kvx_blocks::padded;
using Lines = std::vector<std::string>;
// Print unit that the tests capture to compare messages and tables.
constexpr int kPrint = 74;

// Blank-padded unit names of 20 characters. The curvature plots take the length unit from here, as
// in "Arc length (m)" and "(1/m)".
const std::array<std::string, 6> kUnits = {padded("s", 20), padded("m", 20),  padded("kg", 20),
                                           padded("N", 20), padded("Pa", 20), padded("year", 20)};

// Rows of T are the local axes in global components; T is stored by columns.
std::array<double, 9> axes(std::array<double, 3> x, std::array<double, 3> y) {
  // Both input vectors are scaled to unit length but not made perpendicular, so the caller must
  // pass them at right angles; then z = x cross y completes a right-handed set. For (0.3, -0.4,
  // 0.866) and (0.8, 0.6, 0) the product is 0.24 - 0.24 = 0.
  const double nx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  const double ny = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
  for (double& v : x) v /= nx;
  for (double& v : y) v /= ny;
  const std::array<double, 3> z = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2],
                                   x[0] * y[1] - x[1] * y[0]};
  std::array<double, 9> T{};
  for (int j = 0; j < 3; ++j) {
    // Entry a + 3 * j is global component j of local axis a, the index global_of relies on.
    T[static_cast<std::size_t>(3 * j)] = x[static_cast<std::size_t>(j)];
    T[static_cast<std::size_t>(3 * j + 1)] = y[static_cast<std::size_t>(j)];
    T[static_cast<std::size_t>(3 * j + 2)] = z[static_cast<std::size_t>(j)];
  }
  return T;
}

// The twelve complex global displacements (interleaved) of an element whose
// local nodal values are `local` (u, v, w, rx, ry, rz of each node).
std::vector<double> global_of(const std::array<double, 9>& T, const std::array<cplx, 12>& local) {
  std::vector<double> g(24, 0.0);
  // The twelve values are four triples, the translations and rotations of node 1 and then of node
  // 2, and each turns with the same T. Summing over the local axis a applies the transpose of T,
  // which takes local components to global ones.
  for (int grp = 0; grp < 4; ++grp) {
    for (int i = 0; i < 3; ++i) {
      cplx s = 0.0;
      for (int a = 0; a < 3; ++a) {
        s += T[static_cast<std::size_t>(a + 3 * i)] * local[static_cast<std::size_t>(3 * grp + a)];
      }
      g[static_cast<std::size_t>(2 * (3 * grp + i))] = s.real();
      g[static_cast<std::size_t>(2 * (3 * grp + i) + 1)] = s.imag();
    }
  }
  return g;
}

TEST(ElementCurvature, FollowsClosedFormFieldsInEveryOrientation) {
  const double L = 2.5;
  const cplx a(1.5e-3, -0.5e-3), b(-2.0e-3, 1.0e-3), c(0.3e-3, 0.2e-3);
  struct Field {
    const char* what;
    std::array<cplx, 12> local;
    std::array<cplx, 3> want;  // du/dx, d2v/dx2, d2w/dx2 at both ends
  };
  const cplx z = 0.0;
  // The fields follow beam theory with rz = v' and ry = -w', hence the minus signs on b. The cubic
  // shape functions reproduce a quadratic exactly: for v = a x^2 the end values are v = a L^2 and
  // rz = 2 a L, and v'' at the start is (6 a L^2 - 2 L * 2 a L) / L^2 = 2 a. Rigid motions must
  // give zero.
  const Field fields[] = {
      {"rigid translation", {c, a, b, z, z, z, c, a, b, z, z, z}, {z, z, z}},
      {"rigid rotation about z and y", {z, z, z, z, -b, a, z, a * L, b * L, z, -b, a}, {z, z, z}},
      {"v = a x^2, w = b x^2, u = c x",
       {z, z, z, z, z, z, c * L, a * L * L, b * L * L, z, -2.0 * b * L, 2.0 * a * L},
       {c, 2.0 * a, 2.0 * b}},
  };
  // Along the global axes, oblique in space, and vertical; an error in the use of T could hide in
  // the first, where T is the unit matrix.
  const std::array<double, 9> rotations[] = {axes({1, 0, 0}, {0, 1, 0}),
                                             axes({0.3, -0.4, 0.866}, {0.8, 0.6, 0.0}),
                                             axes({0, 0, 1}, {0, 1, 0})};
  for (const Field& f : fields) {
    for (const auto& T : rotations) {
      SCOPED_TRACE(f.what);
      std::array<double, 12> curv{};
      int ierr = 0;
      CLCCRV(curv, T, global_of(T, f.local), L, 12, kPrint, ierr);
      EXPECT_EQ(ierr, 0);
      for (int end = 0; end < 2; ++end) {
        for (int q = 0; q < 3; ++q) {
          // Each end takes six doubles: the axial strain, v'' and w'', each as a real and
          // imaginary pair.
          const std::size_t at = static_cast<std::size_t>(6 * end + 2 * q);
          EXPECT_NEAR(curv[at], f.want[static_cast<std::size_t>(q)].real(), 1e-14) << end << q;
          EXPECT_NEAR(curv[at + 1], f.want[static_cast<std::size_t>(q)].imag(), 1e-14) << end << q;
        }
      }
    }
  }
}

// A line along global x of three elements (lengths 2, 3 and 4), the second a
// cable, six dofs per node; node 1 has no equations for its translations.
struct Line3 {
  // isegd has two entries per segment, the first being the type: 2 for a beam and 1 for a cable,
  // as in the second segment. madof gives the first dof of each node, with a closing entry of 25
  // for the 24 dofs.
  std::vector<std::int32_t> elements{1, 2, 3}, first_nodes{1, 2, 3, 4}, madof{1, 7, 13, 19, 25},
      meqn, iasnc{1, 2, 3}, isegd{2, 0, 1, 0, 2, 0}, keypar{0, 2, 0, 0, 0, 13, 12};
  std::vector<double> raelda, trans, x{0.0, 2.0, 5.0, 9.0};
  Line3() {
    int eq = 0;
    // Suppressed dofs get equation 0 and the rest are numbered on without gaps, so dof 4 is
    // equation 1 and dof 24 is equation 21, the value neq returns.
    for (int d = 1; d <= 24; ++d) meqn.push_back(d <= 3 ? 0 : ++eq);
    const std::array<double, 9> T = axes({1, 0, 0}, {0, 1, 0});
    for (int e = 0; e < 3; ++e) {
      // Each element record has 13 entries, the length and twelve zeros; the same 13 stands in
      // keypar.
      raelda.push_back(x[static_cast<std::size_t>(e + 1)] - x[static_cast<std::size_t>(e)]);
      raelda.insert(raelda.end(), 12, 0.0);
      trans.insert(trans.end(), T.begin(), T.end());
    }
  }
  CurvatureModel model() const {
    return {elements, first_nodes, madof, meqn, iasnc, isegd, keypar, raelda, trans};
  }
  int neq() const { return 21; }
  // Column of the field v = a x^2 + d, w = b x^2, u = c x.
  std::vector<double> column(cplx a, cplx b, cplx c, cplx d) const {
    std::vector<double> r(2 * static_cast<std::size_t>(neq()), 0.0);
    for (int node = 1; node <= 4; ++node) {
      const double xn = x[static_cast<std::size_t>(node - 1)];
      const cplx v[6] = {c * xn, a * xn * xn + d, b * xn * xn, 0.0, -2.0 * b * xn, 2.0 * a * xn};
      for (int k = 0; k < 6; ++k) {
        const int e = meqn[static_cast<std::size_t>(6 * (node - 1) + k)];
        // A value on a suppressed dof has no place in the column and is dropped. At node 1 that
        // loses v = d, which the curvature test below counts on.
        if (e <= 0) continue;
        r[2 * static_cast<std::size_t>(e - 1)] = v[k].real();
        r[2 * static_cast<std::size_t>(e - 1) + 1] = v[k].imag();
      }
    }
    return r;
  }
};

TEST(LineCurvature, SkipsCablesTakesSuppressedDofsAsZeroAndPlotsTheAmplitudes) {
  const Line3 line;
  const cplx a1(1e-3, 2e-3), b1(-1e-3, 0.0), c1(1e-4, -1e-4), d(0.5, 0.0);
  const cplx a2(0.0, 3e-3), b2(2e-3, 2e-3), c2(0.0, 0.0);
  // Columns 1 and 2; response frequency 1 is column 2.
  std::vector<double> resp = line.column(a1, b1, c1, d);
  const std::vector<double> second = line.column(a2, b2, c2, d);
  resp.insert(resp.end(), second.begin(), second.end());
  // Entry k is the response column of frequency k, so frequency 1 uses the second column and
  // omega[1], 1.25 Hz. The legends below therefore start with 1.250 Hz.
  const std::vector<std::int32_t> idx{2, 1};
  const std::vector<double> omega{2.0 * M_PI * 0.5, 2.0 * M_PI * 1.25};
  std::vector<std::int32_t> dims(20, 0);
  // dims[1] is the number of elements, dims[16] the number of response frequencies and dims[13]
  // the length of the curvature array. That length is 144 here, twice the 12 * 3 * 2 = 72 doubles
  // of the blocks, so the clearing of the rest can be checked.
  dims[1] = 3;
  dims[16] = 2;
  dims[13] = 24 * 3 * 2;
  std::vector<double> curv(static_cast<std::size_t>(dims[13]), 7.0);
  // Start and end arc length of each element, so inner nodes appear twice.
  const std::vector<float> send{0.0F, 2.0F, 2.0F, 5.0F, 5.0F, 9.0F};
  UnitCapture out(kPrint);
  KvxFile kvx(kPrint);
  int ierr = 0;
  CRVTRE(curv, kvx.ctl, 2, resp, omega, line.neq(), 3, 4, line.model(), idx, dims, kUnits, 1, send,
         kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const auto value = [&](int k, int iel, int v) {
    // Blocks of twelve doubles run over the elements within a frequency. v = 0 to 2 are the
    // strain, v'' and w'' at end 1, and v = 3 to 5 the same at end 2.
    const std::size_t at = static_cast<std::size_t>(12 * ((k - 1) * 3 + iel - 1) + 2 * v);
    return cplx(curv[at], curv[at + 1]);
  };
  // Element 1: its first node's v is suppressed (0, not d) and bends it.
  for (const auto& [k, a, b, c] : {std::tuple{1, a2, b2, c2}, std::tuple{2, a1, b1, c1}}) {
    SCOPED_TRACE(k);
    const double L1 = 2.0;
    // Reading v = 0 where the field has d amounts to an extra displacement of -d at node 1. The
    // cubic shape functions turn it into +6 d / L^2 at end 1 and -6 d / L^2 at end 2, here 6 * 0.5
    // / 4 = 0.75 each way.
    EXPECT_LT(std::abs(value(k, 1, 1) - (2.0 * a + 6.0 * d / (L1 * L1))), 1e-12);
    EXPECT_LT(std::abs(value(k, 1, 4) - (2.0 * a - 6.0 * d / (L1 * L1))), 1e-12);
    EXPECT_LT(std::abs(value(k, 1, 0) - c), 1e-12);
    EXPECT_LT(std::abs(value(k, 1, 2) - 2.0 * b), 1e-12);
    // The cable has nodal displacements like its neighbours, yet its block must be exactly zero.
    for (int v = 0; v < 6; ++v) EXPECT_EQ(value(k, 2, v), 0.0) << v;
    for (const int v : {1, 4}) EXPECT_LT(std::abs(value(k, 3, v) - 2.0 * a), 1e-12);
    for (const int v : {2, 5}) EXPECT_LT(std::abs(value(k, 3, v) - 2.0 * b), 1e-12);
    for (const int v : {0, 3}) EXPECT_LT(std::abs(value(k, 3, v) - c), 1e-12);
  }
  // Cleared over the dimension record's length, beyond the blocks too.
  EXPECT_EQ(curv.back(), 0.0);

  const std::vector<Block> b = kvx.blocks();
  ASSERT_EQ(b.size(), 2U);
  EXPECT_EQ(b[0].matrix, "Z-axis curvature");
  EXPECT_EQ(b[0].ylabel, padded(" (1/m)"));
  EXPECT_EQ(b[1].matrix, "Y-axis curvature");
  EXPECT_EQ(b[1].ylabel, padded(" ( 1/m)"));
  for (const Block& k : b) {
    EXPECT_EQ(k.xlabel, padded(" Arc length (m)"));
    EXPECT_EQ(k.legends, padded("'Arclen' '  1.250 Hz' '  0.500 Hz'", 256));
    EXPECT_EQ(k.options, "SWITCHXY");
    // Each element plots both of its ends, so the curves may jump at a node, as they do here next
    // to the cable.
    EXPECT_EQ(k.column(0), (std::vector<double>{0.0, 2.0, 2.0, 5.0, 5.0, 9.0}));
  }
  // The factor 1.5 is 6 / L1^2 with L1 = 2. Plot column 1 is frequency 1 and so uses a2; column 2
  // uses the fields of the first response column, hence b1 in the second block.
  const double z1 = std::abs(2.0 * a2 + 1.5 * d), z2 = std::abs(2.0 * a2 - 1.5 * d);
  const std::vector<double> want{z1, z2, 0.0, 0.0, std::abs(2.0 * a2), std::abs(2.0 * a2)};
  for (std::size_t r = 0; r < 6; ++r) {
    EXPECT_NEAR(b[0].rows[r][1], want[r], 1e-6 * want[r] + 1e-12) << r;
    EXPECT_NEAR(b[1].rows[r][2], r == 2 || r == 3 ? 0.0 : std::abs(2.0 * b1), 1e-9) << r;
  }
}

TEST(LineCurvature, PlotsTwentyFrequenciesABlock) {
  // One element, 21 response frequencies: column k holds curvatures k and
  // 2k at the ends (v''), 3k and 4k (w''), frequency k / 10 Hz.
  const int NFRQ = 21;
  std::vector<double> curv(12 * NFRQ, 0.0), omega;
  std::vector<std::int32_t> idx;
  for (int k = 1; k <= NFRQ; ++k) {
    const std::size_t b = 12 * static_cast<std::size_t>(k - 1);
    // Offsets 2 and 8 are the real parts of v'' at the two ends, 4 and 10 those of w''. With zero
    // imaginary parts the plotted amplitudes equal these values.
    curv[b + 2] = k, curv[b + 8] = 2 * k, curv[b + 4] = 3 * k, curv[b + 10] = 4 * k;
    omega.push_back(2.0 * M_PI * 0.1 * k);
    idx.push_back(k);
  }
  std::vector<std::int32_t> dims(20, 0);
  dims[1] = 1;
  dims[16] = NFRQ;
  const std::vector<float> send{0.0F, 7.5F};
  UnitCapture out(kPrint);
  KvxFile kvx(kPrint);
  int ierr = 0;
  PLTCRV(curv, omega, idx, send, kvx.ctl, dims, kUnits, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const std::vector<Block> b = kvx.blocks();
  // Twenty-one frequencies split into twenty and one for each axis, and both blocks of v'' come
  // before those of w''.
  ASSERT_EQ(b.size(), 4U);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(b[k].matrix, k < 2 ? "Z-axis curvature" : "Y-axis curvature");
    EXPECT_EQ(b[k].ylabel, padded(k < 2 ? " (1/m)" : " ( 1/m)"));
    ASSERT_EQ(b[k].rows.size(), 2U);
    EXPECT_EQ(b[k].rows[0].size(), k % 2 == 0 ? 21U : 2U);
  }
  // 'Arclen' with its quotes takes 8 characters and each of the twenty frequencies 13 with the
  // blank before it: 8 + 20 * 13 = 268. That is beyond the 256 to which a shorter legend is
  // padded, and nothing is cut off.
  EXPECT_EQ(b[0].legends.size(), 268U);
  EXPECT_EQ(b[1].legends, padded("'Arclen' '  2.100 Hz'", 256));
  // Frequency 20 at end 2 holds 2 * 20 = 40. Below, frequency 21 stands alone: 21 for v'' at end 1
  // and 4 * 21 = 84 for w'' at end 2.
  EXPECT_EQ(b[0].rows[1][20], 40.0);
  EXPECT_EQ(b[1].rows[0], (std::vector<double>{0.0, 21.0}));
  EXPECT_EQ(b[3].rows[1], (std::vector<double>{7.5, 84.0}));
}

// Cross sections of the curvature route (axial code, bending code, pressure
// dependency): segment 1 constant, 2 with a pressure-dependent bending
// stiffness, 3 with a tabulated axial stiffness, 4 both, 5 with a
// moment-curvature table.
struct Sections {
  std::vector<std::int32_t> iasnc{1, 1, 1}, isegd, mpcrs{1, 3, 5, 7, 9, 11};
  // The first two values are the axial stiffness 5.0e5 and the bending stiffness 4.0e3 of segment
  // 1, which mpcrs places at position 1. The ones fill the places of the other segments.
  std::vector<double> crsdat{5.0e5, 4.0e3, 1, 1, 1, 1, 1, 1, 1, 1};
  Sections() {
    for (const auto& [axial, iej, ipress] :
         {std::tuple{1, 1, 0}, std::tuple{1, 1, 1}, std::tuple{2, 1, 0}, std::tuple{3, 1, 2},
          std::tuple{1, 2, 0}}) {
      // Eight integers per segment: the type at 0, the axial code at 3, the bending code at 5 and
      // the pressure dependency at 6.
      std::vector<std::int32_t> rec(8, 0);
      rec[0] = 2;
      rec[3] = axial;
      rec[5] = iej;
      rec[6] = ipress;
      isegd.insert(isegd.end(), rec.begin(), rec.end());
    }
  }
  CrossSections view() const { return {8, iasnc, isegd, mpcrs, crsdat}; }
};

TEST(CurvatureForces, AreTheStiffnessTimesStrainAndCurvaturesWithTheEndSigns) {
  // Two elements at two response frequencies; block (k, i) holds
  // (eps, v'', w'') = (k + i, 10 k + i, 100 k + i) (1 + 0.5 i) 1e-4 at end
  // 1 and twice that at end 2.
  const int NEL = 2, NFRQ = 2;
  std::vector<double> curv(12 * NEL * NFRQ);
  const auto c = [](int k, int i, int q, int end) {
    const double base[3] = {double(k + i), double(10 * k + i), double(100 * k + i)};
    return cplx(1.0, 0.5) * base[q] * 1e-4 * (end == 0 ? 1.0 : 2.0);
  };
  for (int k = 1; k <= NFRQ; ++k) {
    for (int i = 1; i <= NEL; ++i) {
      for (int end = 0; end < 2; ++end) {
        for (int q = 0; q < 3; ++q) {
          const std::size_t at =
              static_cast<std::size_t>(12 * ((k - 1) * NEL + i - 1) + 6 * end + 2 * q);
          curv[at] = c(k, i, q, end).real();
          curv[at + 1] = c(k, i, q, end).imag();
        }
      }
    }
  }
  std::vector<std::int32_t> dims(20, 0);
  dims[1] = NEL;
  dims[16] = NFRQ;
  // Curvature blocks follow the order along the line, while results are filed by element number.
  // The first block of a frequency belongs to element 2 and must end up in its second slot.
  const std::vector<std::int32_t> elements{2, 1}, idx{1, 2};
  const std::vector<double> omega{2.0 * M_PI * 0.25, 2.0 * M_PI};
  const Sections s;
  std::vector<double> amp(6 * NEL * NFRQ, -1.0), forces(24 * NEL * NFRQ, -1.0),
      series(12 * NEL * NFRQ, -1.0);
  UnitCapture out(kPrint);
  int ierr = 0;
  ELFCRV(amp, forces, series, curv, dims, elements, idx, omega, s.view(), 1, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  const double EA = 5.0e5, EI = 4.0e3;
  for (int k = 1; k <= NFRQ; ++k) {
    for (int i = 1; i <= NEL; ++i) {
      const int e = elements[static_cast<std::size_t>(i - 1)];
      const std::size_t slot = static_cast<std::size_t>((k - 1) * NEL + e - 1);
      for (int end = 0; end < 2; ++end) {
        // Moments change sign at end 1, while the axial force keeps its sign at both ends.
        const double sign = end == 0 ? -1.0 : 1.0;
        // Bending about y comes from w'' and bending about z from v'', so the curvatures are taken
        // in the order 2, 1.
        const cplx want[3] = {EA * c(k, i, 0, end), sign * EI * c(k, i, 2, end),
                              sign * EI * c(k, i, 1, end)};
        const std::size_t rec = 24 * slot + 12 * static_cast<std::size_t>(end);
        // Each end has six complex components in twelve doubles. The axial force is the first and
        // the two moments are the fifth and sixth, at offsets 0, 8 and 10.
        const std::size_t pair[3] = {0, 8, 10};
        for (int q = 0; q < 3; ++q) {
          const cplx got(forces[rec + pair[q]], forces[rec + pair[q] + 1]);
          EXPECT_LT(std::abs(got - want[q]), 1e-9 * std::abs(want[q])) << k << e << end << q;
          // Amplitudes are grouped by end: the three values of all four slots at end 1 fill the
          // first twelve entries, and those of end 2 follow from entry 12.
          EXPECT_NEAR(amp[3 * slot + static_cast<std::size_t>(3 * NEL * NFRQ * end + q)],
                      std::abs(want[q]), 1e-9 * std::abs(want[q]));
        }
        // Axial force, then the signed curvatures w'' and v''.
        const cplx ts[3] = {want[0], sign * c(k, i, 2, end), sign * c(k, i, 1, end)};
        for (std::size_t blk = 0; blk < 3; ++blk) {
          // Three blocks of 16 doubles, one per quantity. Within a block each slot has four
          // doubles, a complex value for end 1 and one for end 2.
          const std::size_t at =
              blk * 4 * NEL * NFRQ + 4 * slot + 2 * static_cast<std::size_t>(end);
          EXPECT_LT(std::abs(cplx(series[at], series[at + 1]) - ts[blk]), 1e-9 * std::abs(ts[blk]));
        }
      }
    }
  }
  const Lines l = out.lines();
  ASSERT_EQ(l.size(), 2U * 10U);
  EXPECT_EQ(l[2], "  Local element forces for frequency no. :   1 (  0.250 Hz)");
  EXPECT_EQ(l[3], "  " + std::string(77, '-'));
  EXPECT_EQ(l[4], std::string("  Element      Axial force             Bending - y       ") +
                      "      Bending - z      ");
  EXPECT_EQ(l[5], std::string("  number          (F)                    (FL)           ") +
                      "         (FL)          ");
  EXPECT_EQ(l[6], std::string("    (-)    End 1       End 2       End 1       End 2   ") +
                      "    End 1       End 2  ");
  EXPECT_EQ(l[7], l[3]);
  // Element 2 first: eps 2e-4 (1 + 0.5i), v'' 11e-4 (1 + 0.5i) and w''
  // 101e-4 (1 + 0.5i) at end 1, twice that at end 2.
  EXPECT_EQ(l[8],
            "     2   0.1118E+03  0.2236E+03  0.4517E+02  0.9034E+02  0.4919E+01  0.9839E+01");
  EXPECT_EQ(l[12], "  Local element forces for frequency no. :   2 (  1.000 Hz)");
}

TEST(CurvatureForces, RefuseVaryingStiffnessBendingFirst) {
  struct Case {
    int segment, ierr;
    std::string name;
    int label;
    std::string what;
  };
  for (const Case& c : {Case{2, -3, "ELFCRV   ", 7150, "Varying bending stiffness "},
                        Case{3, -2, "ELFCRV   ", 7100, "Varying axial stiffness "},
                        Case{4, -3, "ELFCRV   ", 7150, "Varying bending stiffness "},
                        Case{5, -3, "ELFCRV   ", 7150, "Varying bending stiffness "}}) {
    SCOPED_TRACE(c.segment);
    Sections s;
    // The first element keeps constant stiffness and the second has the varying one. Segment 4
    // varies in both and must be refused for bending.
    s.iasnc = {1, c.segment};
    std::vector<std::int32_t> dims(20, 0);
    dims[1] = 2;
    dims[16] = 1;
    const std::vector<double> curv(24, 1e-4), omega{1.0};
    const std::vector<std::int32_t> elements{1, 2}, idx{1};
    std::vector<double> amp(12), forces(48), series(24);
    UnitCapture out(kPrint);
    int ierr = 0;
    ELFCRV(amp, forces, series, curv, dims, elements, idx, omega, s.view(), 1, kPrint, ierr);
    EXPECT_EQ(ierr, c.ierr);
    // Comparing the whole output also shows that no force table is printed on a refusal, although
    // printing is switched on.
    EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - " + c.name + " - ***",
                                  "   *** AT OR NEAR LABEL " + std::to_string(c.label) +
                                      ", IERR =   " + std::to_string(c.ierr) + "   ***",
                                  "", "", "", "  ERROR: ", "  " + c.what, ""}));
  }
}

// One beam from (0, 0, -20) to (10, 0, -10), under water, weight 2 and
// buoyancy 0.5 per unit length.
struct Inclined {
  // The element rises at 45 degrees in the x-z plane, so local z is (-1, 0, 1) / sqrt(2) and local
  // y stays horizontal.
  std::array<double, 9> T = axes({1, 0, 1}, {0, 1, 0});
  std::vector<std::int32_t> mnpc{1, 2}, mpmnpc{1, 3}, madof{1, 7, 13}, meqn, iasnc{1},
      isegd{2, 0, 0};
  std::vector<float> rsegd = std::vector<float>(30, 0.0F);
  std::vector<double> raelda, xyz{0, 0, -20, 10, 0, -10};
  Inclined() {
    for (int d = 1; d <= 12; ++d) meqn.push_back(d);
    // The run and the rise are both 10, so the length is sqrt(200) and L^2 = 200 in the moment
    // formula of the test.
    raelda.push_back(std::sqrt(200.0));
    raelda.insert(raelda.end(), 12, 0.0);
    // Entries 21 and 22 of the real segment data are the weight and the buoyancy per length, which
    // leave a net 2 - 0.5 = 1.5.
    rsegd[21] = 2.0F;
    rsegd[22] = 0.5F;
  }
  ElementForceModel model() const {
    ElementForceModel m;
    m.NIDATS = 3, m.NRDATS = 30, m.NREDAT = 13;
    m.MNPC = mnpc, m.MPMNPC = mpmnpc, m.MADOF = madof, m.MEQN = meqn, m.IASNC = iasnc;
    m.ISEGD = isegd, m.RSEGD = rsegd, m.RAELDA = raelda, m.TRANS = T, m.XYZ = xyz;
    return m;
  }
};

TEST(StiffnessForces, CarryTheFixedEndMomentsOfTheStaticLoadInTheRealParts) {
  const Inclined beam;
  std::vector<double> emom(6, 0.0);
  int ierr = 0;
  FIXMOM(emom, 1, beam.model(), kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  // The net load 1.5 per length acts down; its part normal to the element,
  // 1.5 / sqrt(2), along local z gives q L^2 / 12 of opposite signs at the
  // ends about local y, nothing about local z.
  const double m0 = 1.5 / std::sqrt(2.0) * 200.0 / 12.0;
  EXPECT_NEAR(std::fabs(emom[1]), m0, 1e-5);
  EXPECT_NEAR(emom[4], -emom[1], 1e-12);
  EXPECT_NEAR(emom[2], 0.0, 1e-12);
  EXPECT_NEAR(emom[5], 0.0, 1e-12);

  // A purely imaginary response: the real moments are the fixed-end
  // moments' negatives, the imaginary parts the stiffness rows' products.
  std::vector<double> tk(144);
  // The remainder pattern makes tk unsymmetric: entry 1 is -0.04 and entry 12, its mirror image,
  // is 0.07. A mix-up of rows and columns would therefore show.
  for (std::size_t i = 0; i < tk.size(); ++i) tk[i] = 0.01 * static_cast<double>(i % 17) - 0.05;
  std::vector<double> resp(24, 0.0);
  for (std::size_t d = 0; d < 12; ++d) resp[2 * d + 1] = 1e-3 * static_cast<double>(d + 1);
  std::vector<double> forces(24, 0.0), amp(6, 0.0);
  ELFSTF(1, 1, resp, tk, emom, 12, 1, 1, beam.model(), forces, amp);
  const auto row = [&](int j) {
    double s = 0.0;
    for (std::size_t d = 0; d < 12; ++d)
      s += tk[static_cast<std::size_t>(12 * (j - 1)) + d] * resp[2 * d + 1];
    return s;
  };
  // Pairs of a position in forces and the dof it belongs to, the position being 2 * (dof - 1): dof
  // 5, the rotation about y at end 1, is at 8.
  const std::array<std::pair<std::size_t, int>, 6> where = {
      {{0, 1}, {8, 5}, {10, 6}, {12, 7}, {20, 11}, {22, 12}}};
  const double fixed[6] = {0.0, emom[1], emom[2], 0.0, emom[4], emom[5]};
  for (std::size_t q = 0; q < 6; ++q) {
    EXPECT_NEAR(forces[where[q].first], -fixed[q], 1e-12) << q;
    EXPECT_NEAR(forces[where[q].first + 1], row(where[q].second), 1e-12) << q;
  }
  // The fixed-end moment and the dynamic part join as the real and imaginary parts of one complex
  // number, so the amplitude is the root of the sum of their squares.
  EXPECT_NEAR(amp[1], std::hypot(emom[1], row(5)), 1e-12);
  EXPECT_NEAR(amp[4], std::hypot(emom[4], row(11)), 1e-12);
}

TEST(StiffnessForces, RefuseCableElements) {
  Inclined beam;
  // Type 1 makes the single element a cable, which FIXMOM refuses instead of passing over as
  // CRVTRE does.
  beam.isegd[0] = 1;
  std::vector<double> emom(6, 0.0);
  UnitCapture out(kPrint);
  int ierr = 0;
  FIXMOM(emom, 1, beam.model(), kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(out.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - FIXMOM - ***",
                                "   *** AT OR NEAR LABEL 7000, IERR =   -1   ***", "", "", "",
                                "   ** Cable elements are not allowed ! **"}));
}

TEST(StiffnessForces, SmallKernelsTransposeAndTakeWholeGroupsOfThree) {
  std::vector<double> a{1, 2, 3, 4, 5, 6, 7, 8, 9};
  TRASQM(a, 3);
  EXPECT_EQ(a, (std::vector<double>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
  const std::vector<double> x{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, y(12, 1.0);
  // With n = 5 the terms 4 and 5 are left out: 1 + 2 + 3 = 6. With n = 2 there is no whole group
  // and the sum is 0, while n = 12 takes all four groups, 78.
  for (const auto& [n, sum] :
       {std::pair{3, 6.0}, std::pair{5, 6.0}, std::pair{12, 78.0}, std::pair{2, 0.0}}) {
    EXPECT_EQ(DOTV12(x, y, n), sum) << n;
  }
}

}  // namespace
}  // namespace tendra::test::curvature_forces_test
