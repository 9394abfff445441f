/*
 * Builds the tables of rotated axes for nodes, super nodes and vessels. BLDSKW defines the arrays
 * in the work array, gathers views of them and of the input into SkewInput and SkewTables, and
 * lets skew_tables write the results in place; afterwards it trims one array and records positions
 * and counts. Within skew_tables the rotation and vessel matrices must come first, because the
 * node loop reads them back. Matrices are nine doubles stored column by column, and tables are
 * numbered from 1.
 */
#include "static_module/skew_boundaries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/angles.h"
#include "base/error_stack.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/work_array.h"
#include "fem/kernels/node_status.h"
#include "linalg/kernels.h"

namespace tendra {

namespace {

using Mat = std::array<double, 9>;

constexpr Mat kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Reads element k1, counted from 1, and gives zero outside the span, so a missing input array acts
// as zeros.
template <class T>
T at(std::span<const T> a, std::size_t k1) {
  return k1 >= 1 && k1 <= a.size() ? a[k1 - 1] : T{};
}

Mat product(const Mat& A, const Mat& B) {
  Mat C{};
  MPRDAB(A, B, C, 3, 3, 3, 0);
  return C;
}

Mat product_bt(const Mat& A, const Mat& B) {
  Mat C{};
  MPRABT(A, B, C, 3, 3, 3, 0);
  return C;
}

// Gives matrix k, counted from 1, or the identity when k lies outside the table, so a missing
// rotation drops out of a product.
Mat matrix_at(std::span<const double> a, int k) {
  Mat m = kIdentity;
  const std::size_t p = static_cast<std::size_t>(k - 1) * 9;
  if (k >= 1 && p + 9 <= a.size()) std::copy_n(a.begin() + static_cast<std::ptrdiff_t>(p), 9, m.begin());
  return m;
}

// A matrix number outside the table is ignored without a message.
void put_matrix(std::span<double> a, int k, const Mat& m) {
  const std::size_t p = static_cast<std::size_t>(k - 1) * 9;
  if (k >= 1 && p + 9 <= a.size()) std::copy(m.begin(), m.end(), a.begin() + static_cast<std::ptrdiff_t>(p));
}

// The local system of two direction vectors: rows e1 = a/|a|, e3 along
// e1 x b, e2 = e3 x e1.
Mat local_system(const float* v) {
  const double a[3] = {v[0], v[1], v[2]};
  const double b[3] = {v[3], v[4], v[5]};
  const double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  // A zero first vector, or below a second vector parallel to it, defines no system; the identity
  // avoids dividing by zero.
  if (na == 0.0) return kIdentity;
  const double e1[3] = {a[0] / na, a[1] / na, a[2] / na};
  double e3[3] = {e1[1] * b[2] - e1[2] * b[1], e1[2] * b[0] - e1[0] * b[2],
                  e1[0] * b[1] - e1[1] * b[0]};
  const double n3 = std::sqrt(e3[0] * e3[0] + e3[1] * e3[1] + e3[2] * e3[2]);
  if (n3 == 0.0) return kIdentity;
  for (double& x : e3) x /= n3;
  const double e2[3] = {e3[1] * e1[2] - e3[2] * e1[1], e3[2] * e1[0] - e3[0] * e1[2],
                        e3[0] * e1[1] - e3[1] * e1[0]};
  Mat M{};
  for (int j = 0; j < 3; ++j) {
    // Storing by columns makes e1, e2 and e3 the rows. For a = (0, 2, 0) and b = (-1, 0, 0) they
    // are (0, 1, 0), (-1, 0, 0) and (0, 0, 1).
    M[static_cast<std::size_t>(3 * j)] = e1[j];
    M[static_cast<std::size_t>(3 * j + 1)] = e2[j];
    M[static_cast<std::size_t>(3 * j + 2)] = e3[j];
  }
  return M;
}

}  // namespace

// A is in radians. Read by columns, the first row is (c, s, 0): the matrix takes components into
// axes turned by A about the third axis.
void horizontal_rotation(double A, std::span<double, 9> T) {
  const double c = std::cos(A), s = std::sin(A);
  const Mat m = {c, -s, 0, s, c, 0, 0, 0, 1};
  std::copy(m.begin(), m.end(), T.begin());
}

void skew_tables(const SkewInput& in, SkewTables& out) {
  constexpr int kAR = 5;
  std::fill(out.IROSKW.begin(), out.IROSKW.end(), 0);
  std::fill(out.TROSKW.begin(), out.TROSKW.end(), 0.0);
  out.rotated = 0;
  if (in.IATYPS == kAR) {
    for (int j = 1; j <= in.NSNOD; ++j) {
      const float deg = at(in.BOUNCO, 9u * static_cast<std::size_t>(j - 1) + 8);
      // Angles up to 0.1 degrees count as unrotated. Matrices are packed without gaps: angles 0,
      // 30 and 45 on three eligible super nodes give matrices 1 and 2, for super nodes 2 and 3.
      if (at(in.IARSN, static_cast<std::size_t>(j)) >= 4 || std::fabs(deg) <= 0.1F) continue;
      ++out.rotated;
      Mat T{};
      horizontal_rotation(DTORAD(deg), T);
      put_matrix(out.TROSKW, out.rotated, T);
      const int node = at(in.node_of, static_cast<std::size_t>(j));
      if (node >= 1 && static_cast<std::size_t>(node) <= out.IROSKW.size())
        out.IROSKW[static_cast<std::size_t>(node - 1)] = out.rotated;
    }
  }

  std::fill(out.ISKREF.begin(), out.ISKREF.end(), 0);
  std::fill(out.IASKEW.begin(), out.IASKEW.end(), 0);
  std::fill(out.VESCOS.begin(), out.VESCOS.end(), 0.0);
  for (int v = 1; v <= in.NVES; ++v) {
    // The vessels follow the NSBODY bodies, with 18 values each. With NSBODY = 2 the first
    // vessel's heading is value 42; it is used without conversion from degrees.
    const double heading = at(in.TBODY, 18u * static_cast<std::size_t>(in.NSBODY + v - 1) + 6);
    Mat T{};
    horizontal_rotation(heading, T);
    put_matrix(out.VESCOS, v, T);
  }
  out.NNSKEW = 0;
  // The vessel matrices are filled for each analysis type, the node references only for type 5.
  // TSKREF is not cleared: its matrix k is written only where the first ISKREF word of node k
  // becomes 1.
  if (in.IATYPS != kAR) return;

  const NodeStatusTable nodes(in.status);
  for (int k = 1; k <= std::min(in.NNOD, nodes.nodes()); ++k) {
    const int code = nodes.status(k);
    const int vessel = nodes.vessel_or_master(k);
    const int j = nodes.super_node(k);
    const int ndof = nodes.dofs(k);
    if (j <= 0 || code >= 3) continue;
    bool all_one = true;
    for (int d = 1; d <= 6; ++d) all_one = all_one && nodes.dof_code(k, d) == 1;
    // A node with code 1 in all six degrees of freedom gets no skew reference.
    if (all_one) continue;
    const std::size_t ju = static_cast<std::size_t>(j - 1);
    const int r = at(in.refcode, 2 * ju + 1);
    const int f = at(in.refcode, 2 * ju + 2);
    const std::size_t kr = 3u * static_cast<std::size_t>(k - 1);
    // The reference code combines two choices: 3 and 4 refer to the vessel, 2 and 4 use the local
    // system of the direction vectors.
    if (r > 2) out.ISKREF[kr + 2] = vessel;
    const bool local = r == 2 || r == 4;
    const Mat M = local && 6 * ju + 6 <= in.vectors.size() ? local_system(&in.vectors[6 * ju])
                                                           : kIdentity;
    if (ndof == 6 && f == 1) {
      out.ISKREF[kr] = 1;
      out.ISKREF[kr + 1] = 1;
      const int vref = out.ISKREF[kr + 2];
      const Mat V = vref > 0 ? matrix_at(out.VESCOS, vref) : kIdentity;
      const int rot = at(std::span<const std::int32_t>(out.IROSKW), static_cast<std::size_t>(k));
      // S comes from the tables filled above for this node. Without a vessel or a rotation, V or S
      // is the identity.
      const Mat S = rot > 0 ? matrix_at(out.TROSKW, rot) : kIdentity;
      // R turns about the second axis by the angle in word 7, in degrees. With angle 0 it is the
      // identity, S and V cancel with their transposes, and the product is M.
      const double c = -DTORAD(at(in.BOUNCO, 9 * ju + 7));
      const Mat R = {std::cos(c), 0, std::sin(c), 0, 1, 0, -std::sin(c), 0, std::cos(c)};
      // M V S^T R S V^T
      const Mat MV = product(M, V);
      const Mat MVSt = product_bt(MV, S);
      const Mat MVStR = product(MVSt, R);
      const Mat MVStRS = product(MVStR, S);
      put_matrix(out.TSKREF, k, product_bt(MVStRS, V));
    } else if (local) {
      out.ISKREF[kr] = 1;
      put_matrix(out.TSKREF, k, M);
    }
    // A vessel reference alone also marks the node as skewed, without a matrix in TSKREF.
    if (out.ISKREF[kr] > 0 || out.ISKREF[kr + 2] > 0) {
      out.IASKEW[static_cast<std::size_t>(k - 1)] = 1;
      ++out.NNSKEW;
    }
  }
}

void BLDSKW(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTR,
            std::span<const std::int32_t> REFCODE, std::span<const float> VECTORS, int unit,
            int& IERR) {
  IERR = 0;
  const auto failed = [&](int label) {
    IERR = -1;
    ERRRTN("BLDSKW", label, unit, IERR);
  };
  const int NNOD = INGET1(IWA, 16, 1);
  const int NSNOD = INGET1(IWA, 15, 19);
  const int NVES = INGET1(IWA, 15, 53);
  const int IATYPS = INGET1(IWA, 15, 18);
  const int NSBODY = INGET1(IWA, 15, 71);
  struct Def {
    int n, count, nwpe, label;
  };
  // Counts are at least 1, so a model without nodes or vessels still gets each array. nwpe is 2
  // for the arrays viewed as doubles below and 1 for the integer ones.
  const Def defs[] = {{354, std::max(NNOD, 1), 1, 3072},      {355, std::max(9 * NNOD, 1), 2, 3071},
                      {72, std::max(NNOD, 1), 1, 3072},       {357, 9 * std::max(NVES, 1), 2, 3357},
                      {358, std::max(3 * NNOD, 1), 1, 3358},  {359, std::max(9 * NNOD, 1), 2, 3359}};
  for (const Def& d : defs) {
    int pos = 0, ierr = 0;
    DEFAL1(IWA, d.n, d.count, d.nwpe, pos, d.label, ierr);
    if (ierr != 0) return failed(d.label);
  }
  // Element position of array n (0 when it has none).
  const auto where = [&](int n) {
    int pos = 0, ierr = 0;
    DMSADR(IWA, n, pos, 3000, ierr);
    return ierr == 0 ? pos : 0;
  };
  // The first `count` values of array n, each array looked up as above.
  const ArrayViews views(IWA);
  // A negative count becomes 0; a count above the array's length is not allowed by span.
  const auto first = [](auto all, int count) {
    return all.first(static_cast<std::size_t>(std::max(count, 0)));
  };
  const auto ints = [&](int n, int count) {
    return where(n) > 0 ? first(views.ints(n), count) : std::span<std::int32_t>();
  };
  const auto reals = [&](int n, int count) {
    return where(n) > 0 ? std::span<const float>(first(views.reals(n), count))
                        : std::span<const float>();
  };
  const auto doubles = [&](int n, int count) {
    return where(n) > 0 ? first(views.dbls(n), count) : std::span<double>();
  };
  // NODSUP holds the super node's node in word 2.
  std::vector<std::int32_t> node_of(static_cast<std::size_t>(std::max(NSNOD, 0)));
  const auto nodsup = ints(57, 2 * NSNOD);
  // Super nodes that NODSUP does not cover keep node 0, which skew_tables leaves out of IROSKW.
  for (std::size_t j = 0; j < node_of.size() && 2 * j + 1 < nodsup.size(); ++j) node_of[j] = nodsup[2 * j + 1];

  SkewInput in;
  in.IATYPS = IATYPS;
  in.NNOD = NNOD;
  in.NSNOD = NSNOD;
  in.NVES = NVES;
  in.NSBODY = NSBODY;
  in.BOUNCO = reals(56, DMSINF(IWA, 56, 1));
  in.IARSN = ints(67, NSNOD);
  in.node_of = node_of;
  in.status = ints(379, 10 * NNOD);
  in.TBODY = doubles(350, DMSINF(IWA, 350, 1));
  in.refcode = REFCODE;
  in.vectors = VECTORS;
  SkewTables out{ints(354, NNOD), doubles(355, 9 * NNOD), ints(72, NNOD), doubles(357, 9 * std::max(NVES, 1)),
                 ints(358, 3 * NNOD), doubles(359, 9 * NNOD)};
  skew_tables(in, out);

  if (out.rotated < NSNOD) {
    int ierr = 0;
    // The matrices are packed from the start, so only the unused tail goes: 2 rotations keep 18
    // values, none keeps 1.
    DMSSHR(IWA, 355, std::max(9 * out.rotated, 1), 3571, ierr);
    if (ierr != 0) return failed(3571);
  }
  for (const Def& d : defs) {
    // The positions are looked up after the trimming, so IPTR holds the final ones, at the index
    // of the array number.
    if (static_cast<std::size_t>(d.n) <= IPTR.size()) IPTR[static_cast<std::size_t>(d.n - 1)] = where(d.n);
  }
  PUTIN1(IWA, 15, 80, out.rotated);
  PUTIN1(IWA, 15, 41, out.NNSKEW);
}

}  // namespace tendra
