/*
 * Builds mass matrices, inertia forces and proportional damping for two-node bar, beam and
 * connector elements, and the weight and wave loads of a flexible connector. The bar and beam
 * masses integrate products of shape functions in element axes, or lump them at the ends, and are
 * then turned to system axes by T. The consistent forms share one tail, finish_consistent, which
 * fixes the order: element-axes bodies, damping, turn, system-axes bodies, scaling by D, and last
 * the inertia force. Matrices are stored by columns, so entry (i, j) is at i + n * j.
 */
#include "fem/mass_matrices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "fem/damping.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

using Poly = std::array<double, 4>;  // coefficients of 1, xi, xi^2, xi^3

// Integral of a(xi) b(xi) from 0 to S.
double product_integral(const Poly& a, const Poly& b, double S) {
  // Two cubics multiply to degree 6 at most, so p[0] to p[6] are used and p[7] stays zero.
  std::array<double, 8> p{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) p[i + j] += a[i] * b[j];
  }
  // Each term integrates to p[k] S^(k+1) / (k+1). For a = b = 1 - xi and S = 1, p is 1, -2, 1 and
  // the sum is 1 - 1 + 1/3 = 1/3.
  double sum = 0.0, pw = S;
  for (int k = 0; k < 7; ++k) {
    sum += p[k] * pw / (k + 1);
    pw *= S;
  }
  return sum;
}

// Integral over the wetted part of the element: [0, 1] for state 2, [0, S]
// for state 1 (end 1 lower) and [S, 1] for state -1; 0 for a dry element.
double wetted_integral(const Poly& a, const Poly& b, const Submergence& sub) {
  // The wetted length is the mean of the two end fractions. With fractions 1 and 0.4 the mean is
  // 0.7: state 1 integrates from 0 to 0.7, state -1 from 0.3 to 1, taken as the whole minus the
  // dry part from 0 to 0.3.
  const double mean = (static_cast<double>(sub.fraction1) + sub.fraction2) / 2.0;
  switch (sub.state) {
    case 2:
      return product_integral(a, b, 1.0);
    case 1:
      return product_integral(a, b, mean);
    case -1:
      return product_integral(a, b, 1.0) - product_integral(a, b, 1.0 - mean);
    default:
      return 0.0;
  }
}

// Shape functions of one group of element dofs (1-based dof numbers), free
// of the element length: shape a carries the factor L^lpow[a]. `full` holds
// the integrals of the products over the whole element.
struct ShapeGroup {
  // Just the first count entries of dof, shape and lpow are used; the rest is padding.
  int count;
  std::array<int, 4> dof;
  std::array<Poly, 4> shape;
  std::array<int, 4> lpow;
  // Stored with stride 4 whatever count is, so readers must index a + 4 * b.
  std::array<double, 16> full{};
};

ShapeGroup with_full_integrals(ShapeGroup g) {
  for (int a = 0; a < g.count; ++a) {
    for (int b = 0; b < g.count; ++b)
      g.full[a + 4 * b] = product_integral(g.shape[a], g.shape[b], 1.0);
  }
  return g;
}

// The four groups share no dof, so the mass has no coupling between axial, torsional and the two
// bending motions. BMASS pairs its coefficients with them by position, so the order here (dofs 1
// and 7, then 4 and 10, then the two bending planes) must stay in step with its arrays. The table
// is built once, on first use.
const std::array<ShapeGroup, 4>& beam_groups() {
  static const std::array<ShapeGroup, 4> groups = [] {
    const Poly l1{1, -1, 0, 0}, l2{0, 1, 0, 0};
    const Poly n1{1, 0, -3, 2}, n2{0, 1, -2, 1}, n3{0, 0, 3, -2}, n4{0, 0, -1, 1};
    // The rotation shapes n2 and n4 with reversed sign: a positive rotation about the second axis
    // gives the third displacement a negative slope.
    const Poly m2{0, -1, 2, -1}, m4{0, 0, 1, -1};
    return std::array<ShapeGroup, 4>{
        with_full_integrals({2, {1, 7, 0, 0}, {l1, l2, l1, l1}, {0, 0, 0, 0}}),
        with_full_integrals({2, {4, 10, 0, 0}, {l1, l2, l1, l1}, {0, 0, 0, 0}}),
        with_full_integrals({4, {2, 6, 8, 12}, {n1, n2, n3, n4}, {0, 1, 0, 1}}),
        with_full_integrals({4, {3, 5, 9, 11}, {n1, m2, n3, m4}, {0, 1, 0, 1}})};
  }();
  return groups;
}

// Group k ties dof k of end 1 to dof k + 3 of end 2 with linear shapes, giving 1/3 on the diagonal
// and 1/6 off it, times c L.
const std::array<ShapeGroup, 3>& bar_groups() {
  static const std::array<ShapeGroup, 3> groups = [] {
    const Poly l1{1, -1, 0, 0}, l2{0, 1, 0, 0};
    std::array<ShapeGroup, 3> g;
    for (int k = 1; k <= 3; ++k) {
      g[k - 1] = with_full_integrals({2, {k, k + 3, 0, 0}, {l1, l2, l1, l1}, {0, 0, 0, 0}});
    }
    return g;
  }();
  return groups;
}

// Adds c L times the integral (whole element, or wetted part) of each shape
// product of the group into the n x n matrix M.
void add_group(std::span<double> M, int n, const ShapeGroup& g, double c, double L,
               const Submergence* wetted) {
  if (c == 0.0) return;
  // A state other than 2, 1 or -1 counts as dry and adds nothing.
  if (wetted && wetted->state != 2 && wetted->state != 1 && wetted->state != -1) return;
  const bool whole = !wetted || wetted->state == 2;
  for (int a = 0; a < g.count; ++a) {
    for (int b = 0; b < g.count; ++b) {
      const double v = whole ? g.full[a + 4 * b] : wetted_integral(g.shape[a], g.shape[b], *wetted);
      // A rotation shape brings one factor L, so p is 0, 1 or 2. For dof 6 with itself p = 2 and
      // the wholly wetted integral is 1/105, which adds c L^3 / 105.
      const int p = g.lpow[a] + g.lpow[b];
      const double lp = p == 0 ? 1.0 : (p == 1 ? L : L * L);
      M[(g.dof[a] - 1) + n * (g.dof[b] - 1)] += c * L * lp * v;
    }
  }
}

bool end1_wet(int state) {
  return state == 1 || state == 2;
}
bool end2_wet(int state) {
  return state == 2 || state == -1;
}

// A body's mass and (when its row word 2 equals axes and its end is wet)
// added masses onto the translational diagonal starting at dof `first`
// (0-based) of the n x n matrix (stride n + 1) or vector (stride 1).
void add_body(const EndBody& b, bool wet, int axes, bool with_mass, std::span<double> X, int first,
              int stride) {
  // Called once before the turn with axes 2 and the mass, and once after it with axes 1 and no
  // mass. The body mass thus enters once, and the added masses enter in the pass that matches
  // their axes. With stride n + 1 the index runs down the diagonal: for n = 12 and dof 7 it is 7 *
  // 13 = 91 = 7 + 12 * 7.
  if (!b.present()) return;
  const bool add_added = wet && b.row.size() > 1 && b.row[1] == axes;
  for (int k = 0; k < 3; ++k) {
    double v = with_mass ? static_cast<double>(b.record[0]) : 0.0;
    if (add_added) v += b.record[8 + k];
    X[(first + k) * stride] += v;
  }
}

// m'_k = sum_i T(i,k)^2 m_i: the diagonal of T^T diag(m) T, which keeps the
// trace of the block for any orientation.
void turn_diagonal_group(std::span<double> X, int first, int stride, std::span<const double> T) {
  // All three values are read before X is overwritten, since each result needs all of them. Equal
  // values are left as they are because a rotation does not change them. Turning 2 and 4 by 45
  // degrees in their plane gives 3 and 3.
  const double m0 = X[first * stride], m1 = X[(first + 1) * stride], m2 = X[(first + 2) * stride];
  if (m0 == m1 && m1 == m2) return;
  const double m[3] = {m0, m1, m2};
  for (int k = 0; k < 3; ++k) {
    double v = 0.0;
    for (int i = 0; i < 3; ++i) v += T[i + 3 * k] * T[i + 3 * k] * m[i];
    X[(first + k) * stride] = v;
  }
}

void turn_matrix(std::span<double> K, std::span<const double> T, int ndof) {
  int status = 0;
  if (ndof == 6) {
    TTKT6(K, T);
  } else {
    TTKT12(K, T, status);
  }
}

void inertia_full(std::span<const double> M, int n, std::span<const double> acc1,
                  std::span<const double> acc2, std::span<double> FI) {
  // The first half of the vector comes from end 1 and the second from end 2. FI is overwritten,
  // not added to.
  const int h = n / 2;
  // Summed in local storage: FI and M are spans the compiler cannot tell
  // apart.
  std::array<double, 12> a{}, f{};
  for (int j = 0; j < n; ++j) a[j] = j < h ? acc1[j] : acc2[j - h];
  add_element_matrix_times(M.data(), a.data(), n, f.data());
  std::copy(f.begin(), f.begin() + n, FI.begin());
}

// Local proportional damping of a consistent mass in element axes: D times
// the mass scaled axially, torsionally and in bending, turned to system axes
// and added into CE.
void local_damping_consistent(const MassInput& in, std::span<const double> M,
                              std::span<double> CE) {
  const int n = in.ndof;
  // Works on a copy, because M still has to go through the turn and the scaling by D unscaled by
  // the damping factors.
  std::array<double, 144> c{};
  if (n == 12) {
    std::copy(M.begin(), M.begin() + 144, c.begin());
    LDSCAL(c, in.factors[0], in.factors[1], in.factors[2]);
  } else {
    // A bar has no torsion, so factors[1] is not used here. Factors up to 0.00001 count as zero.
    auto f = [](double v) { return v > 0.00001 ? v : 0.0; };
    for (int j = 0; j < 6; ++j) {
      for (int i = 0; i < 6; ++i) {
        const int di = i % 3, dj = j % 3;
        if (di != dj) continue;
        c[i + 6 * j] = M[i + 6 * j] * (di == 0 ? f(in.factors[0]) : f(in.factors[2]));
      }
    }
  }
  // D is applied here because the later scaling in finish_consistent reaches M alone.
  for (int i = 0; i < n * n; ++i) c[i] *= in.D;
  turn_matrix(std::span<double>(c.data(), n * n), in.T, n);
  for (int i = 0; i < n * n; ++i) CE[i] += c[i];
}

// Common tail of the consistent masses: bodies, local damping, turn, D,
// inertia force. M holds the element-axes matrix on entry.
void finish_consistent(const MassInput& in, std::span<double> M, std::span<double> FI,
                       std::span<double> CE, int IECC, std::span<const double> E1,
                       std::span<const double> E2, int unit, int& IERR) {
  const int n = in.ndof;
  const int d = n / 2;
  const int s = in.sub.state;
  // Must precede the damping and the turn: these added masses are given in element axes, and the
  // damping is meant to be proportional to them too.
  add_body(in.body1, end1_wet(s), 2, true, M, 0, n + 1);
  add_body(in.body2, end2_wet(s), 2, true, M, d, n + 1);
  if (in.local_damping == 1) local_damping_consistent(in, M, CE);
  if (n == 12) {
    // The beam's turn also takes in the end eccentricities and can fail. On failure M is left
    // without the system-axes bodies and D, and FI is not computed.
    CONGRU(IECC, M, in.T, E1, E2, unit, IERR);
    if (IERR < 0) return;
  } else {
    TTKT6(M, in.T);
  }
  // These added masses are already in system axes, so they go in after the turn and do not
  // contribute to the local damping.
  add_body(in.body1, end1_wet(s), 1, false, M, 0, n + 1);
  add_body(in.body2, end2_wet(s), 1, false, M, d, n + 1);
  if (in.D != 1.0f) {
    for (int i = 0; i < n * n; ++i) M[i] *= in.D;
  }
  // Comes last so that the force uses the finished matrix, in the same axes as the accelerations.
  if (in.force != 0) inertia_full(M, n, in.acc1, in.acc2, FI);
}

}  // namespace

// Lumped mass: XM is a vector of n diagonal values, while CE is a full n x n matrix. XM is also
// filled when just the force is asked for, so it needs room in both cases.
void LELMAS(const MassInput& in, std::span<double> XM, std::span<double> FI, std::span<double> CE,
            int unit, int& IERR) {
  IERR = 0;
  if (in.force == 0 && in.mass == 0) return;
  const int n = in.ndof;
  const int d = n / 2;
  const double L = in.length;
  // Divided by D because the result is multiplied by D at the end. With q = 981, g = 9.81 and D =
  // 0.001, mu is 100000 and the final mass per length is 100. The added masses are not divided, so
  // they do end up scaled by D.
  const double mu = in.q / (static_cast<double>(in.D) * in.g);
  if (in.force != 0) std::fill(FI.begin(), FI.begin() + n, 0.0);
  std::fill(XM.begin(), XM.begin() + n, 0.0);
  const double f[2] = {in.sub.fraction1, in.sub.fraction2};
  for (int node = 0; node < 2; ++node) {
    // Each end takes half the length, its added mass weighted by its own wetted fraction. With mu
    // = 50, L = 10, added 20 and fraction 0.5 the entry is 250 + 50 = 300.
    for (int k = 0; k < 3; ++k) XM[d * node + k] = mu * L / 2.0 + L / 2.0 * f[node] * in.added[k];
    if (n == 12) {
      XM[d * node + 3] = L / 2.0 * in.q3 * in.radius * in.radius + L / 2.0 * f[node] * in.added[3];
      XM[d * node + 4] = XM[d * node + 5] = mu * L * L * L / 420.0;
    }
  }
  const int s = in.sub.state;
  add_body(in.body1, end1_wet(s), 2, true, XM, 0, 1);
  add_body(in.body2, end2_wet(s), 2, true, XM, d, 1);
  // Done before the turn, while entry 0 of each end is still axial, entry 3 torsional and the
  // others bending.
  if (in.local_damping == 1) {
    auto factor = [](double v) { return v > 0.00001 ? v : 0.0; };
    const double ax = factor(in.factors[0]), at = factor(in.factors[1]), ab = factor(in.factors[2]);
    for (int node = 0; node < 2; ++node) {
      for (int k = 0; k < d; ++k) {
        const int i = d * node + k;
        const double a = k == 0 ? ax : (k == 3 ? at : ab);
        CE[i + n * i] += in.D * a * XM[i];
      }
    }
  }
  // Two groups of three for a bar, four for a beam: the translations and, for a beam, the
  // rotations of each end.
  for (int group = 0; group < n / 3; ++group) turn_diagonal_group(XM, 3 * group, 1, in.T);
  add_body(in.body1, end1_wet(s), 1, false, XM, 0, 1);
  add_body(in.body2, end2_wet(s), 1, false, XM, d, 1);
  if (in.D != 1.0f) {
    for (int i = 0; i < n; ++i) XM[i] *= in.D;
  }
  if (in.force != 0) {
    for (int i = 0; i < n; ++i) FI[i] = XM[i] * (i < d ? in.acc1[i] : in.acc2[i - d]);
  }
  if (in.local_damping == 1) {
    // Turns the whole of CE, including what it held on entry, so that must be in element axes as
    // well.
    turn_matrix(CE, in.T, n);
    if (IERR < 0) ERRRTN("LELMAS", 1000, unit, IERR);
  }
}

void BARMAS(const MassInput& in, std::span<double> XM, std::span<double> FI, std::span<double> CE) {
  if (in.force == 0 && in.mass == 0) return;
  const double L = in.length;
  // Divided by D to cancel the final scaling, as in LELMAS.
  const double mu = in.q / (static_cast<double>(in.D) * in.g);
  // The element-axes matrix depends on these alone. A line of equal
  // elements, or one element iterated, asks for the same matrix again and
  // again: the last one is kept and given back for the same values.
  struct ElementAxesMass {
    bool known = false;
    double L = 0.0, mu = 0.0;
    std::array<float, 3> added{};
    Submergence sub;
    std::array<double, 36> m{};
  };
  // One copy per thread, so threads do not share or lock it. A new input to the element-axes
  // matrix must also join the comparison below, or a stale matrix would be returned.
  thread_local ElementAxesMass last;
  const bool same = last.known && last.L == L && last.mu == mu && last.added[0] == in.added[0] &&
                    last.added[1] == in.added[1] && last.added[2] == in.added[2] &&
                    last.sub.state == in.sub.state && last.sub.fraction1 == in.sub.fraction1 &&
                    last.sub.fraction2 == in.sub.fraction2;
  if (same) {
    std::copy(last.m.begin(), last.m.end(), XM.begin());
  } else {
    std::fill(XM.begin(), XM.begin() + 36, 0.0);
    for (int k = 1; k <= 3; ++k) {
      const ShapeGroup& g = bar_groups()[k - 1];
      add_group(XM, 6, g, mu, L, nullptr);
      add_group(XM, 6, g, in.added[k - 1], L, &in.sub);
    }
    last.known = true, last.L = L, last.mu = mu;
    last.added = {in.added[0], in.added[1], in.added[2]};
    last.sub = in.sub;
    // Saved before finish_consistent changes XM in place, so the kept matrix is free of bodies,
    // orientation and D, which may differ between elements of equal section.
    std::copy(XM.begin(), XM.begin() + 36, last.m.begin());
  }
  // With ndof 6 the tail takes the branch that sets no error, so ierr stays 0. XM holds 36 values,
  // so ndof must be 6 here.
  int ierr = 0;
  finish_consistent(in, XM, FI, CE, 0, {}, {}, 0, ierr);
}

void BMASS(const MassInput& in, int IECC, std::span<const double> R1, std::span<const double> R2,
           std::span<const double> ECC1, std::span<const double> ECC2, std::span<double> XM,
           std::span<double> FI, std::span<double> CE, int unit, int& IERR) {
  IERR = 0;
  if (in.force == 0 && in.mass == 0) return;
  const double L = in.length;
  const double mu = in.q / (static_cast<double>(in.D) * in.g);
  std::fill(XM.begin(), XM.begin() + 144, 0.0);
  const std::array<ShapeGroup, 4>& groups = beam_groups();
  // Both arrays follow the order of beam_groups: axial, torsional, then the two bending planes.
  // That is why added[3], the torsional term, comes second.
  const double structural[4] = {mu, static_cast<double>(in.q3) * in.radius * in.radius, mu, mu};
  const double added[4] = {in.added[0], in.added[3], in.added[1], in.added[2]};
  for (int g = 0; g < 4; ++g) {
    add_group(XM, 12, groups[g], structural[g], L, nullptr);
    add_group(XM, 12, groups[g], added[g], L, &in.sub);
  }
  std::array<double, 3> e1{}, e2{};
  if (IECC == 1) {
    // Takes each eccentricity through the transpose of its end's rotation, e = R^T ECC. Unless
    // IECC is 1 both stay zero and the arguments are not read.
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        e1[j] += ECC1[i] * R1[i + 3 * j];
        e2[j] += ECC2[i] * R2[i + 3 * j];
      }
    }
  }
  finish_consistent(in, XM, FI, CE, IECC == 1 ? 1 : 0, e1, e2, unit, IERR);
  if (IERR < 0) ERRRTN("BMASS", 1000, unit, IERR);
}

void CONMAS(const MassInput& in, int LCONS, int ISUB, int IAXES, std::span<const float> REC,
            std::span<double> XM, std::span<double> FI, std::span<double> CE, int /*unit*/,
            int& IERR) {
  IERR = 0;
  if (in.force == 0 && in.mass == 0) return;
  // The floor keeps the diagonal positive for a massless connector: REC[0] = 0 still gives 0.0005
  // on each translation.
  const double m = std::max(static_cast<double>(REC[0]), 0.001);
  std::array<double, 12> diag{};
  for (int node = 0; node < 2; ++node) {
    for (int k = 0; k < 3; ++k) {
      diag[6 * node + k] = m / 2.0;
      diag[6 * node + 3 + k] = m / 420.0;
    }
  }
  const bool wet = ISUB == 1;
  if (wet) {
    for (int node = 0; node < 2; ++node) {
      for (int k = 0; k < 3; ++k) diag[6 * node + k] += REC[8 + k] / 2.0;
    }
  }
  if (in.local_damping == 1) {
    auto factor = [](double v) { return v > 0.00001 ? v : 0.0; };
    for (int i = 0; i < 12; ++i) {
      const int k = i % 6;
      const double a =
          k == 0 ? factor(in.factors[0]) : (k == 3 ? factor(in.factors[1]) : factor(in.factors[2]));
      CE[i + 12 * i] += in.D * a * diag[i];
    }
  }
  // Without element-axes added mass the three translations of an end are equal, and a turn would
  // leave them unchanged.
  const bool turn = wet && IAXES == 2;
  // LCONS 0 returns 12 diagonal values in XM, any other value a full matrix of 144; the caller's
  // storage must match.
  if (LCONS == 0) {
    std::copy(diag.begin(), diag.end(), XM.begin());
    if (turn) {
      turn_diagonal_group(XM, 0, 1, in.T);
      turn_diagonal_group(XM, 6, 1, in.T);
    }
  } else {
    std::fill(XM.begin(), XM.begin() + 144, 0.0);
    for (int i = 0; i < 12; ++i) XM[i + 12 * i] = diag[i];
    if (turn) {
      // The rotational entries are equal, so just the translational blocks at 0 and 6 are turned.
      // Unlike the lumped branch this keeps the off-diagonal terms of T^T diag T. It reads diag,
      // as XM is being overwritten.
      for (int first : {0, 6}) {
        for (int b = 0; b < 3; ++b) {
          for (int a = 0; a < 3; ++a) {
            double v = 0.0;
            for (int i = 0; i < 3; ++i) v += in.T[i + 3 * a] * diag[first + i] * in.T[i + 3 * b];
            XM[(first + a) + 12 * (first + b)] = v;
          }
        }
      }
    }
  }
  const int nm = LCONS == 0 ? 12 : 144;
  if (in.D != 1.0f) {
    for (int i = 0; i < nm; ++i) XM[i] *= in.D;
  }
  if (in.force != 0) {
    if (LCONS == 0) {
      for (int i = 0; i < 12; ++i) FI[i] = XM[i] * (i < 6 ? in.acc1[i] : in.acc2[i - 6]);
    } else {
      inertia_full(XM, 12, in.acc1, in.acc2, FI);
    }
  }
  if (in.local_damping == 1) turn_matrix(CE, in.T, 12);
}

void FLXMAS(const MassInput& in, int ISUB, std::span<const float> REC, std::span<const double> VEL1,
            std::span<const double> VEL2, std::span<double> XM, std::span<double> CS,
            std::span<double> FI, std::span<double> FD) {
  if (in.mass != 0) {
    std::fill(XM.begin(), XM.begin() + 144, 0.0);
    const double m = REC[0];
    for (int k = 0; k < 3; ++k) {
      double t = m / 2.0;
      double r = m * REC[2 + k] * REC[2 + k] / 2.0;
      if (ISUB == 1) {
        t += REC[8 + k] / 2.0;
        r += REC[11 + k] / 2.0;
      }
      if (in.D != 1.0f) {
        t *= in.D;
        r *= in.D;
      }
      for (int node = 0; node < 2; ++node) {
        // Stride 13 walks the diagonal of a 12 x 12 matrix.
        XM[(6 * node + k) * 13] = t;
        XM[(6 * node + 3 + k) * 13] = r;
      }
    }
    int status = 0;
    TTKT12(XM, in.T, status);
    std::array<double, 144> c{};
    for (int k = 0; k < 3; ++k) {
      // Acts on the difference between the rotations of the two ends: +ck on both diagonals and
      // -ck across, so equal rotation rates give no moment.
      const double ck = REC[15 + k];
      const int a = 3 + k, b = 9 + k;
      c[a + 12 * a] += ck;
      c[b + 12 * b] += ck;
      c[a + 12 * b] -= ck;
      c[b + 12 * a] -= ck;
    }
    TTKT12(c, in.T, status);
    // Added to CS, whereas XM was cleared first; CS must hold valid values on entry.
    for (int i = 0; i < 144; ++i) CS[i] += c[i];
  }
  // With mass 0 the forces use XM and CS as passed in, so these must already be filled and in
  // system axes.
  if (in.force != 0) {
    inertia_full(XM, 12, in.acc1, in.acc2, FI);
    inertia_full(CS, 12, VEL1, VEL2, FD);
  }
}

void FLXLOD(int IGRAV, int IHYD, int ISUB, float rho, std::span<const double> T,
            std::span<const double> VW, std::span<const double> AW, float g, float D,
            std::span<const float> REC, std::span<double> G, std::span<double> H) {
  if (IGRAV != 0) {
    std::fill(G.begin(), G.begin() + 12, 0.0);
    // When submerged, REC[14] replaces the weight from the mass. Each end takes half, downwards: a
    // dry mass of 200 with g = 9.81 gives -981 on dofs 3 and 9.
    const double w = ISUB == 1 ? REC[14] / 2.0 : static_cast<double>(REC[0]) * g / 2.0;
    G[2] = G[8] = -w;
  }
  if (IHYD == 0) return;
  std::fill(H.begin(), H.begin() + 12, 0.0);
  // H has been cleared by now, so a dry connector returns zero loads rather than old ones.
  if (ISUB != 1) return;
  std::array<double, 3> v{}, a{};
  // T takes system components to element axes, where the drag and added mass coefficients apply;
  // TTVEC3 turns the force back.
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < 3; ++k) {
      v[i] += T[i + 3 * k] * VW[k];
      a[i] += T[i + 3 * k] * AW[k];
    }
  }
  const double fk = static_cast<double>(rho) * REC[1];
  // Both transverse drag terms share the resultant speed, so with equal coefficients the force
  // points along the transverse flow. For components 3 and 4, s is 5 and the products are 15 and
  // 20.
  const double s = std::sqrt(v[1] * v[1] + v[2] * v[2]);
  std::array<double, 3> F{};
  // Axial drag depends on the axial velocity alone. D scales the acceleration terms but not the
  // drag, and the division by 2 gives each end its half.
  F[0] = ((fk + REC[8]) * a[0] * D + REC[5] * std::abs(v[0]) * v[0]) / 2.0;
  for (int i = 1; i < 3; ++i) F[i] = ((fk + REC[8 + i]) * a[i] * D + REC[5 + i] * s * v[i]) / 2.0;
  TTVEC3(F, T);
  for (int i = 0; i < 3; ++i) H[i] = H[6 + i] = F[i];
}

}  // namespace tendra
