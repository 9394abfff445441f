/*
 * Reads the nodal positions found by the cable solver and turns them into starting data for the
 * static analysis. The cards are read and the file closed first; positions go to TRAN06 and, when
 * DISTOT has 12 words per node, axis triads go to DISTOT. From the positions come the TRAN09
 * values of the constraint equations: displacements still to be made by the supports, and
 * coefficients tying slave nodes to their masters. Last, COOBND gets the positions and, for
 * six-dof nodes with triads, rotation angles. The order matters, as the later stages read TRAN06
 * and DISTOT.
 */
#include "static_module/analysis/cable_solver_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "fem/kernels/node_status.h"
#include "static_module/analysis/coordinate_file.h"

namespace tendra {

namespace {

constexpr float kDegToRad = 0.017453292f;

// Rotation by 0.017 rad about each axis, used to step off the singular
// decomposition of a triad whose R(3,1) is +-1; rows.
constexpr double kPerturbation[3][3] = {
    {0.9997110278392607, 0.017285655261243548, -0.01670529672764335},
    {-0.016996724855975726, 0.9997061155491448, 0.017285655261243548},
    {0.01699918117849873, -0.016996724855975726, 0.9997110278392607}};
constexpr double kPerturbationAngle = 0.017;

void write_lines(int unit, const std::vector<std::string>& lines) {
  for (const std::string& l : lines) unit_write(unit, l.empty() ? l : "       " + l);
}

// Position of the equation of a constrained dof in MCEQ: its slave entry.
// Master entries are free dofs, so the first match is the equation's own.
int equation_position(f1view<const std::int32_t> mceq, int NEMCEQ, int dof) {
  // The second limit keeps the search inside MCEQ if NEMCEQ is larger than the table. A result of
  // 0 means the dof has no equation, and the callers then store nothing.
  for (int p = 1; p <= NEMCEQ && p <= mceq.size(); ++p) {
    if (mceq(p) == dof) return p;
  }
  return 0;
}

// std::atan2 of two zeros depends on their signs: y = 0.0 with x = -0.0 gives pi. The guard
// returns 0 for any pair of zeros, as triad elements and their negatives can be zeros of either
// sign.
double datn2s(double y, double x) {
  return y == 0.0 && x == 0.0 ? 0.0 : std::atan2(y, x);
}

}  // namespace

void RCBLSO(std::span<const std::int32_t> IARSN, std::span<const std::int32_t> MADOF,
            std::span<std::int32_t> TRAN08, int NSNOD, std::span<const std::int32_t> NODSUP,
            int NNOD, std::span<float> BOUNCO, int NEMCEQ, int /*NRICON*/,
            std::span<const std::int32_t> MCEQ, std::span<const std::int32_t> ISNDOF,
            std::span<const std::int32_t> ISCODE, std::span<const std::int32_t> IROSKW,
            std::span<const double> TROSKW, int /*IOPT*/, std::string_view FILNAM,
            std::span<float> TRAN06, std::span<float> TRAN09, std::span<double> DISTOT,
            int NNODIS, std::span<double> COOBND, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> /*NODPRE*/, int /*NNPRES*/, int LUNPRI, int& IERR) {
  IERR = 0;
  const int unit = INSPAR(44);
  // Cleared before the file is opened, so a failed read leaves zeros, as do nodes that get no
  // angles later on.
  for (int i = 0; i < 12 * NNOD; ++i) COOBND[static_cast<std::size_t>(i)] = 0.0;

  OPNFIL(trim_trailing(FILNAM), unit, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0,
         LUNPRI, IERR);
  if (IERR != 0) {
    // The card reader has not been redirected yet, so this path returns directly and has nothing
    // to restore.
    IERR = -2;
    ERRRTN("RCBLSO", 7010, LUNPRI, IERR);
    return;
  }
  unit_write(LUNPRI, "Cable solver nodal coordinates are read from file :");
  // The name as a 60-character field: left-justified, blank-padded.
  std::string field(FILNAM.substr(0, std::min<std::size_t>(FILNAM.size(), 60)));
  field.resize(60, ' ');
  unit_write(LUNPRI, Line().X(7).A(field, 60).str());
  FRDSET(3, unit);
  // Ends the routine with an error: the report, then the lines; the file is
  // closed and the reader turned back to the input file on every path.
  const auto fail = [&](int lab, const std::vector<std::string>& lines) {
    IERR = -1;
    ERRRTN("RCBLSO", lab, LUNPRI, IERR);
    write_lines(LUNPRI, lines);
    // A separate status, so that closing the file cannot overwrite the error already in IERR.
    int ierr = 0;
    CLSFIL(unit, 1, 0, 0, ierr);
    FRDSET(3, INSPAR(1));
  };
  const std::string title = "Error reading cable solver nodal coordinates from file";

  const bool beam = NNODIS == 12;
  std::vector<NodeCard> cards;
  const NodeCardError bad_card = read_node_cards(NNOD, true, beam, TRAN08, cards);
  if (bad_card.label != 0) {
    std::vector<std::string> lines{title};
    lines.insert(lines.end(), bad_card.lines.begin(), bad_card.lines.end());
    return fail(bad_card.label, lines);
  }
  const f1view<float> x(TRAN06, 3);
  // The leading dimension is kept at 1 or more; DISTOT is accessed only when NNODIS is 12.
  const f1view<double> distot(DISTOT, NNODIS > 0 ? NNODIS : 1);
  for (int n = 1; n <= NNOD; ++n) {
    const NodeCard& c = cards[static_cast<std::size_t>(n - 1)];
    // Positions are narrowed to single precision here, and the support offsets, lever arms and
    // COOBND below all use these rounded values.
    for (int k = 1; k <= 3; ++k) x(k, n) = static_cast<float>(c.x[static_cast<std::size_t>(k - 1)]);
    if (!beam) continue;
    std::array<double, 9> e = c.e;
    // NaN in the first component marks a triad that is not given, and the node gets the global
    // axes. The test has to be isnan, since NaN compares unequal even to itself.
    if (std::isnan(e[0])) e = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Only the first two vectors are used. They are scaled to unit length, which needs nonzero
    // lengths, and the third is their cross product: (2,0,0) and (0,3,0) give (1,0,0), (0,1,0) and
    // (0,0,1).
    const double l1 = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
    const double l2 = std::sqrt(e[3] * e[3] + e[4] * e[4] + e[5] * e[5]);
    const std::array<double, 3> a{e[0] / l1, e[1] / l1, e[2] / l1};
    const std::array<double, 3> b{e[3] / l2, e[4] / l2, e[5] / l2};
    const std::array<double, 3> cr{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                   a[0] * b[1] - a[1] * b[0]};
    for (int j = 1; j <= 3; ++j) {
      const auto k = static_cast<std::size_t>(j - 1);
      // Words 4 to 12 hold the three vectors as rows, stored by columns, so the first vector lands
      // in words 4, 7 and 10. The loop that fills R below relies on this layout.
      distot(3 + 3 * (j - 1) + 1, n) = a[k];
      distot(3 + 3 * (j - 1) + 2, n) = b[k];
      distot(3 + 3 * (j - 1) + 3, n) = cr[k];
    }
  }
  int ierr = 0;
  CLSFIL(unit, 1, 0, 0, ierr);

  // Support values and rigid coefficients, from the cable-solver positions.
  const f1view<const std::int32_t> iarsn(IARSN), madof(MADOF), nodsup(NODSUP, 2);
  const f1view<const std::int32_t> iscode(ISCODE, 6), isndof(ISNDOF, 6);
  const NodeStatusTable nodes(INODST);
  const f1view<const std::int32_t> iroskw(IROSKW), mceq(MCEQ);
  const f1view<const double> troskw(TROSKW, 9);
  const f1view<float> tran09(TRAN09), bounco(BOUNCO, 9);
  for (int p = 1; p <= NEMCEQ; ++p) tran09(p) = 0.0f;
  for (int s = 1; s <= NSNOD; ++s) {
    const int n = nodsup(2, s);
    // Successive MADOF entries bound the dofs of a node: 13 and 19 mean six dofs. MADOF therefore
    // needs one entry past the last node.
    const int m = madof(n + 1) - madof(n);
    if (iarsn(s) > 3) continue;
    std::array<float, 6> D{};
    if (iarsn(s) == 2 || iarsn(s) == 3) {
      // What remains is the way from the cable-solver position to the prescribed one: 10.0
      // prescribed and 9.5 found give 0.5. Supports with a code below 2 keep zeros in D.
      for (int k = 1; k <= 3; ++k) D[static_cast<std::size_t>(k - 1)] = bounco(3 + k, s) - x(k, n);
      const float rot = bounco(7, s) * kDegToRad;
      D[4] = rot;
      if (iroskw(n) > 0) {
        for (int k = 1; k <= 3; ++k) {
          D[static_cast<std::size_t>(2 + k)] =
              rot * static_cast<float>(troskw(2 + 3 * (k - 1), iroskw(n)));
        }
      }
    }
    bool slave_done = false;
    for (int d = 1; d <= m && d <= 6; ++d) {
      if (iscode(d, s) == 1) {
        const int p = equation_position(mceq, NEMCEQ, isndof(d, s));
        if (p > 0) tran09(p) = D[static_cast<std::size_t>(d - 1)];
      } else if (iscode(d, s) == 2 && nodes.status(n) == 3 && !slave_done) {
        // The first matching dof handles all dofs of the node, so the flag keeps the later ones
        // from repeating the work.
        slave_done = true;
        const int M = nodes.vessel_or_master(n);
        const int mM = madof(M + 1) - madof(M);
        // The lever arm points from master to slave, in the configuration found by the cable
        // solver.
        const float dx = x(1, n) - x(1, M), dy = x(2, n) - x(2, M), dz = x(3, n) - x(3, M);
        for (int k = 1; k <= m && k <= 6; ++k) {
          const int p = equation_position(mceq, NEMCEQ, isndof(k, s));
          if (p > 0) rigid_coefficients(tran09, NEMCEQ, p, k, mM, dx, dy, dz);
        }
      }
    }
  }

  const f1view<double> coobnd(COOBND, 12);
  for (int n = 1; n <= NNOD; ++n) {
    // Words 1-3 and 7-9 get the same position, just as 4-6 and 10-12 get the same angles further
    // down.
    for (int k = 1; k <= 3; ++k) coobnd(k, n) = coobnd(6 + k, n) = x(k, n);
  }
  if (beam) {
    for (int n = 1; n <= NNOD; ++n) {
      if (madof(n + 1) - madof(n) != 6) continue;
      double R[3][3];
      for (int i = 0; i < 3; ++i) {
        // Row i of R is triad vector i: R[0][1] is word 7, the second component of the first
        // vector.
        for (int j = 0; j < 3; ++j) R[i][j] = distot(4 + 3 * j + i, n);
      }
      double shift = 0.0;
      // With R[2][0] at 1 or -1 the other elements of its row and column vanish, which leaves the
      // arctangents below no direction to work with. R is then multiplied from the right by the
      // small rotation, and its angle is taken off each result.
      if (std::fabs(R[2][0]) == 1.0) {
        double P[3][3];
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) {
            P[i][j] = R[i][0] * kPerturbation[0][j] + R[i][1] * kPerturbation[1][j] +
                      R[i][2] * kPerturbation[2][j];
          }
        }
        for (int i = 0; i < 3; ++i) {
          for (int j = 0; j < 3; ++j) R[i][j] = P[i][j];
        }
        shift = kPerturbationAngle;
      }
      // For a turn of 0.1 about the x axis, R[2][1] is -sin 0.1 and R[2][2] is cos 0.1, so a =
      // 0.1.
      const double a = datn2s(-R[2][1], R[2][2]) - shift;
      // Kept without the shift removed, because the cosine in the next line must belong to the
      // same, possibly perturbed, R as the elements it is used with.
      const double bb = datn2s(-R[1][0], R[0][0]);
      const double c = datn2s(std::cos(bb) * R[2][0], R[0][0]) - shift;
      const double b = bb - shift;
      // The order is x, y, z: c is the angle about y and b the one about z.
      std::array<double, 3> v{a, c, b};
      if (nodes.super_node(n) >= 1 && iroskw(n) >= 2) {
        const int t = iroskw(n);
        std::array<double, 3> w{};
        for (int i = 1; i <= 3; ++i) {
          w[static_cast<std::size_t>(i - 1)] = troskw(i, t) * v[0] + troskw(3 + i, t) * v[1] +
                                               troskw(6 + i, t) * v[2];
        }
        v = w;
      }
      for (int k = 1; k <= 3; ++k) {
        coobnd(3 + k, n) = coobnd(9 + k, n) = v[static_cast<std::size_t>(k - 1)];
      }
    }
  }
  // Card reading goes back to the normal input, as it does in fail; the file itself was closed
  // after the last card.
  FRDSET(3, INSPAR(1));
}

}  // namespace tendra
