/*
 * Sets up the stressfree geometry of a line system in one of two ways. DEFSCO reads the node
 * coordinates from a file and holds the element lengths against the segments, while ARGEO lays the
 * nodes of each line on the straight between its two super nodes. Both leave the positions in
 * TRAN10, the prescribed values and rigid coefficients in TRAN09, and start and target positions
 * in COOBND. Node positions have to be in place before the slave coefficients, which need the
 * lever arms, and the prescribed targets go in last, over the copied start positions.
 */
#include "static_module/analysis/stressfree_geometry.h"

#include <array>
#include <cmath>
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
#include "static_module/topology_lookup.h"

namespace tendra {

namespace {

// Pi / 180 in single precision.
constexpr float kDegToRad = 0.017453292f;

// The arrays both support fillers read, by one-based views.
struct SupportArrays {
  // DEFSCO and ARGEO fill this struct by position, so a member added or moved here must be matched
  // in both initializer lists.
  f1view<const std::int32_t> iarsn, madof, nodsup, iscode, isndof;
  NodeStatusTable<const std::int32_t> nodes;
  f1view<const std::int32_t> iroskw, meqn, mpmceq;
  f1view<const double> troskw;
  f1view<float> tran09;
  int NEMCEQ = 0;
};

// Position of the equation of a constrained dof in MCEQ / TRAN09, or 0 when
// the dof is not constrained.
int equation_position(const SupportArrays& a, int dof) {
  // A negative MEQN entry carries the number of the constraint equation: MEQN(dof) = -4 and
  // MPMCEQ(4) = 9 give position 9, provided NEMCEQ is at least 9. Callers skip the dof on 0.
  if (dof < 1 || dof > a.meqn.size() || a.meqn(dof) >= 0) return 0;
  const int q = -a.meqn(dof);
  // q must stay below the size of MPMCEQ, so the last entry is not taken as the position of an
  // equation.
  if (q >= a.mpmceq.size()) return 0;
  const int p = a.mpmceq(q);
  return p >= 1 && p <= a.NEMCEQ ? p : 0;
}

// The six prescribed displacement values of super node s at node n: final
// minus stressfree position, and the rotation about the node's local y axis.
std::array<float, 6> support_displacement(const SupportArrays& a, f1view<const float> bounco,
                                          int s, int n, int unit) {
  std::array<float, 6> D{};
  // Super nodes of other codes keep six zeros, which prescribes no movement from the stressfree
  // position.
  if (a.iarsn(s) == 2 || a.iarsn(s) == 3) {
    // BOUNCO holds nine values per super node: 1 to 3 the stressfree position, 4 to 6 the final
    // position and 7 the rotation in degrees.
    const float* b = bounco.at(9 * (s - 1) + 1);
    int ierr = 0;
    std::array<float, 3> d{};
    // The factor -1 turns the scaled sum into final minus stressfree: a final x of 12.5 and a
    // stressfree x of 10 give 2.5.
    ADDSCV(std::span<const float, 3>(b + 3, 3), std::span<const float, 3>(b, 3), -1.0f, d, unit,
           ierr);
    D[0] = d[0], D[1] = d[1], D[2] = d[2];
    const float rot = b[6] * kDegToRad;
    D[4] = rot;
    // At a node with its own axes the rotation is spread over all three rotation values by
    // elements 2, 5 and 8 of its transformation, the row of the local y axis. This also replaces
    // the value just set in D[4].
    if (a.iroskw(n) > 0) {
      for (int k = 1; k <= 3; ++k) {
        D[static_cast<std::size_t>(2 + k)] =
            rot * static_cast<float>(a.troskw(2 + 3 * (k - 1), a.iroskw(n)));
      }
    }
  }
  return D;
}

// Rigid coefficients of the equations of slave n (super node s, or the
// node's own dofs when s is 0) on its free master M, from the positions X
// (3 per node): constant 0, then E(j, k) for the masked master dofs.
void slave_coefficients(const SupportArrays& a, f1view<const float> X, int n, int s) {
  const int M = a.nodes.vessel_or_master(n);
  // MADOF holds the first dof of each node, so the difference to the next entry is the node's
  // number of dofs.
  const int m = a.madof(n + 1) - a.madof(n), mM = a.madof(M + 1) - a.madof(M);
  // The lever arms run from master to slave, so both nodes must have their final place in X before
  // this is called.
  const float dx = X(3 * (n - 1) + 1) - X(3 * (M - 1) + 1);
  const float dy = X(3 * (n - 1) + 2) - X(3 * (M - 1) + 2);
  const float dz = X(3 * (n - 1) + 3) - X(3 * (M - 1) + 3);
  for (int k = 1; k <= m && k <= 6; ++k) {
    // A super node may list its dofs in any order through ISNDOF; without one the node's own dofs
    // are taken in sequence.
    const int dof = s > 0 ? a.isndof(k, s) : a.madof(n) + k - 1;
    const int p = equation_position(a, dof);
    if (p > 0) rigid_coefficients(a.tran09, a.NEMCEQ, p, k, mM, dx, dy, dz);
  }
}

// Target positions in COOBND of the prescribed nodes: the final position of
// their super node. A node without a super node keeps its start position.
void prescribed_targets(f1view<const std::int32_t> nodpre, int NNPRES,
                        NodeStatusTable<const std::int32_t> nodes, f1view<const float> bounco,
                        f1view<double> coobnd) {
  // Must run after COOBND has been filled with the start positions, since that fill also writes
  // places 7 to 9 and would undo the targets.
  for (int i = 1; i <= NNPRES; ++i) {
    const int n = nodpre(i);
    const int s = nodes.super_node(n);
    if (s < 1) continue;
    // Final position, BOUNCO 4 to 6, into COOBND 7 to 9; the rotation goes to place 11, turned
    // into radians.
    for (int k = 1; k <= 3; ++k) coobnd(6 + k, n) = bounco(3 + k + 9 * (s - 1));
    coobnd(11, n) = bounco(7 + 9 * (s - 1)) * kDegToRad;
  }
}

void write_lines(int unit, const std::vector<std::string>& lines) {
  // Text is indented by seven blanks, while an empty string stays an empty line and serves as a
  // spacer.
  for (const std::string& l : lines) unit_write(unit, l.empty() ? l : "       " + l);
}

}  // namespace

// ---------------------------------------------------------------------------
void UNVEC(std::span<const float, 3> A, std::span<const float, 3> B, std::span<float, 3> U,
           float& D, int LUNPRI, int& IERR) {
  IERR = 0;
  const float d1 = B[0] - A[0], d2 = B[1] - A[1], d3 = B[2] - A[2];
  D = std::sqrt(d1 * d1 + d2 * d2 + d3 * d3);
  // Tested before the division. For equal points U is left as it was and D is 0.
  if (D == 0.0f) {
    IERR = -1;
    ERRRTN("UNVEC", 7000, LUNPRI, IERR);
    unit_write(LUNPRI, "     IMPOSSIBLE TO CALCULATE UNIT VECTOR ,");
    unit_write(LUNPRI, "     INPUT POINTS ARE EQUAL");
    return;
  }
  U[0] = d1 / D, U[1] = d2 / D, U[2] = d3 / D;
}

void ADDSCV(std::span<const float, 3> P, std::span<const float, 3> V, float S,
            std::span<float, 3> R, int /*LUNPRI*/, int& IERR) {
  // Each component depends on its own inputs alone, and no case fails, so IERR comes back 0.
  for (int k = 0; k < 3; ++k) R[static_cast<std::size_t>(k)] = P[k] + S * V[k];
  IERR = 0;
}

// ---------------------------------------------------------------------------
void DEFSCO(std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IARSN, std::span<float> RASEDA, int NRDATS,
            std::span<const std::int32_t> MADOF, std::span<std::int32_t> TRAN08, int NIDATS,
            int /*NSEG*/, int NELSTR, int NSNOD, std::span<const std::int32_t> NODSUP, int NNOD,
            std::span<float> BOUNCO, int NEMCEQ, int /*NRICON*/,
            std::span<const std::int32_t> /*MCEQ*/, std::span<const std::int32_t> MEQN,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> ISNDOF,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> ISCODE,
            std::span<const std::int32_t> IROSKW, std::span<const double> TROSKW, int /*IFORM*/,
            std::string_view FILNAM, std::span<float> TRAN10, std::span<float> TRAN09,
            std::span<double> COOBND, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> NODPRE, int NNPRES, int LUNPRI, int& IERR) {
  IERR = 0;
  const int unit = INSPAR(44);
  // COOBND has 12 values per node. Those not set later, such as places 4 to 6, stay zero from
  // here.
  for (int i = 0; i < 12 * NNOD; ++i) COOBND[static_cast<std::size_t>(i)] = 0.0;

  OPNFIL(trim_trailing(FILNAM), unit, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0,
         LUNPRI, IERR);
  if (IERR != 0) {
    // A file that cannot be opened gives -2, while faulty content gives -1 further down, so a
    // caller can tell them apart. The card reader has not been switched yet and needs no reset.
    IERR = -2;
    ERRRTN("DEFSCO", 7010, LUNPRI, IERR);
    return;
  }
  // From here the card reader takes its input from the coordinate file. Each later return has to
  // set it back to INSPAR(1), or the following input would be sought on this unit.
  FRDSET(3, unit);
  int label = 0;
  // Ends the routine with an error: the report, then the lines. The file is
  // closed on every path so that the auxiliary unit is free for the next use.
  const auto fail = [&](int lab, const std::vector<std::string>& lines) {
    IERR = -1;
    ERRRTN("DEFSCO", lab, LUNPRI, IERR);
    write_lines(LUNPRI, lines);
    int ierr = 0;
    CLSFIL(unit, 1, 0, 0, ierr);
    FRDSET(3, INSPAR(1));
  };
  const std::string title = "Error reading stressfree coordinates from file";

  std::vector<NodeCard> cards;
  const NodeCardError bad_card = read_node_cards(NNOD, false, false, TRAN08, cards);
  if (bad_card.label != 0) {
    std::vector<std::string> lines{title};
    lines.insert(lines.end(), bad_card.lines.begin(), bad_card.lines.end());
    return fail(bad_card.label, lines);
  }
  const f1view<float> x(TRAN10, 3);
  for (int n = 1; n <= NNOD; ++n) {
    for (int k = 1; k <= 3; ++k) {
      // cards is indexed by node number less one. Positions are kept in single precision from here
      // on, also for the length check.
      x(k, n) = static_cast<float>(cards[static_cast<std::size_t>(n - 1)].x[static_cast<std::size_t>(k - 1)]);
    }
  }
  int ierr = 0;
  CLSFIL(unit, 1, 0, 0, ierr);

  // Support values and rigid coefficients.
  SupportArrays a{IARSN, MADOF, f1view<const std::int32_t>(NODSUP, 2),
                  f1view<const std::int32_t>(ISCODE, 6), f1view<const std::int32_t>(ISNDOF, 6),
                  NodeStatusTable<const std::int32_t>(INODST), IROSKW, MEQN, MPMCEQ,
                  f1view<const double>(TROSKW, 9), TRAN09, NEMCEQ};
  const f1view<float> bounco(BOUNCO, 9);
  // The loop below fills in only the equations it finds values for; the others keep this zero.
  for (int p = 1; p <= NEMCEQ; ++p) a.tran09(p) = 0.0f;
  for (int s = 1; s <= NSNOD; ++s) {
    const int n = a.nodsup(2, s);
    const int m = a.madof(n + 1) - a.madof(n);
    // The stressfree part of BOUNCO is replaced by the position from the file. This must come
    // before support_displacement, which subtracts it from the final position, and it is done for
    // the codes above 3 as well.
    for (int k = 1; k <= 3; ++k) bounco(k, s) = x(k, n);
    if (a.iarsn(s) > 3) continue;
    const auto D = support_displacement(a, std::span<const float>(BOUNCO), s, n, LUNPRI);
    // One call to slave_coefficients covers all dofs of the node, so the flag keeps a second dof
    // with code 2 from repeating the work.
    bool slave_done = false;
    for (int d = 1; d <= m; ++d) {
      if (a.iscode(d, s) == 1) {
        // A dof with code 1 gets its prescribed value, stored at the place of its constraint
        // equation. D is counted from 0, hence d - 1.
        const int p = equation_position(a, a.isndof(d, s));
        if (p > 0) a.tran09(p) = D[static_cast<std::size_t>(d - 1)];
      } else if (a.iscode(d, s) == 2 && a.nodes.status(n) == 3 && !slave_done) {
        // The equations of every slave carry their coefficients, whatever
        // its master's support: the file gives the lever arms.
        slave_coefficients(a, std::span<const float>(TRAN10), n, s);
        slave_done = true;
      }
    }
  }

  // Element lengths against the lengths the segments were given.
  label = 5000;
  const f1view<const std::int32_t> iasnc(IASNC), mnpc(MNPC), iaseda(IASEDA, NIDATS);
  const f1view<const float> raseda(RASEDA, NRDATS);
  int bad = 0;
  for (int e = 1; e <= NELSTR; ++e) {
    // MNPC is read here with two nodes to every element, without the pointers in MPMNPC.
    const int na = mnpc(2 * e - 1), nb = mnpc(2 * e);
    const float dx = x(1, nb) - x(1, na), dy = x(2, nb) - x(2, na), dz = x(3, nb) - x(3, na);
    const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
    const int g = iasnc(e);
    float Lexp = 0.0f;
    bool wrong = false;
    if (g < 1) {
      // An element without a segment is a connector of length zero, so its limit is absolute: a
      // ratio would divide by zero.
      wrong = L > 0.001f;
    } else {
      // The segment length is shared equally by its elements: 100 over elements 11 to 20 gives 10
      // each. A length of 10.005 then passes at 0.0005, and 10.02 is reported at 0.002.
      Lexp = raseda(1, g) / static_cast<float>(iaseda(3, g) - iaseda(2, g) + 1);
      wrong = std::fabs(L / Lexp - 1.0f) > 0.001f;
    }
    if (!wrong) continue;
    // The loop goes on after a mismatch, so one run lists all the elements concerned before the
    // routine gives up.
    ++bad;
    unit_write(LUNPRI, "");
    write_lines(LUNPRI, {"        ** Error  in routine DEFSCO **"});
    unit_write(LUNPRI, "");
    write_lines(LUNPRI, {g < 1 ? "Inconsistent stressfree connector element length detected"
                               : "Inconsistent stressfree element length detected"});
    unit_write(LUNPRI, "");
    write_lines(
        LUNPRI,
        {Line().A("Element number..................................:").I(e, 6).str(),
         Line().A("Node number at 1st element end..................:").I(na, 6).str(),
         Line().A("Node number at 2nd element end..................:").I(nb, 6).str(),
         Line().A("Stressfree length from coordinates..............:").G(L, 16, 8).str(),
         g < 1 ? std::string("Requiered stressfree length ....................:  0.")
               : Line().A("Stressfree length from segment specification....:").G(Lexp, 16, 8)
                     .str()});
  }
  // The file is already closed at this point, so this exit resets the card reader itself and does
  // not go through fail, which closes the unit.
  if (bad > 0) {
    IERR = -1;
    ERRRTN("DEFSCO", label, LUNPRI, IERR);
    FRDSET(3, INSPAR(1));
    return;
  }

  const f1view<double> coobnd(COOBND, 12);
  for (int n = 1; n <= NNOD; ++n) {
    // A node starts with its target equal to its start position, which means no movement; the call
    // below changes the prescribed ones.
    for (int k = 1; k <= 3; ++k) coobnd(k, n) = coobnd(6 + k, n) = x(k, n);
  }
  prescribed_targets(NODPRE, NNPRES, a.nodes, std::span<const float>(BOUNCO), coobnd);
  FRDSET(3, INSPAR(1));
}

// ---------------------------------------------------------------------------
void ARGEO(std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> LINFEM,
           std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINARS,
           std::span<const std::int32_t> IARSN, std::span<float> RASEDA, int NRDATS,
           std::span<const std::int32_t> MADOF, std::span<std::int32_t> TRAN08, int NIDATS,
           int NSEG, int NTLIN, int NSNOD, int /*NODCOM*/, int NNOD,
           std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> NODSUP,
           std::span<const float> BOUNCO, int NEMCEQ, int NRICON,
           std::span<const std::int32_t> /*MCEQ*/, std::span<const std::int32_t> MEQN,
           std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> ISNDOF,
           std::span<const std::int32_t> NODRIC, std::span<const std::int32_t> MNPC,
           std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> ISCODE,
           std::span<const std::int32_t> IROSKW, std::span<const double> TROSKW,
           std::span<float> TRAN10, std::span<float> TRAN09, std::span<double> COOBND,
           std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
           int NNPRES, int LUNPRI, int& IERR) {
  IERR = 0;
  SupportArrays a{IARSN, MADOF, f1view<const std::int32_t>(NODSUP, 2),
                  f1view<const std::int32_t>(ISCODE, 6), f1view<const std::int32_t>(ISNDOF, 6),
                  NodeStatusTable<const std::int32_t>(INODST), IROSKW, MEQN, MPMCEQ,
                  f1view<const double>(TROSKW, 9), TRAN09, NEMCEQ};
  const f1view<std::int32_t> done(TRAN08);
  const f1view<const std::int32_t> linfem(LINFEM, 2), linars(LINARS, 2), iasnc(IASNC);
  const f1view<const std::int32_t> mnpc(MNPC), mpmnpc(MPMNPC);
  const f1view<const float> bounco(BOUNCO, 9);
  const f1view<float> raseda(RASEDA, NRDATS), x(TRAN10, 3);
  const f1view<double> coobnd(COOBND, 12);
  // 1 means still to be handled and 0 means handled, so a super node shared by several lines is
  // treated once, with the first of them.
  for (int s = 1; s <= NSNOD; ++s) done(s) = 1;
  for (int p = 1; p <= NEMCEQ; ++p) a.tran09(p) = 0.0f;
  for (int i = 0; i < 12 * NNOD; ++i) COOBND[static_cast<std::size_t>(i)] = 0.0;

  // A node at arc length `arc` from P along U, computed in double and
  // stored in single precision: summed in single precision, the positions
  // of thousands of short elements drift by centimetres along a line.
  const auto place = [&](int node, const std::array<double, 3>& P, const std::array<double, 3>& U,
                         double arc) {
    for (int k = 1; k <= 3; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      x(k, node) = static_cast<float>(P[i] + arc * U[i]);
    }
  };
  // Prescribed values of super node s at node n; false after the 7030 error.
  const auto supports = [&](int s, int n) {
    // A super node that needs no values, or had them from an earlier line, counts as success, so
    // the caller goes on.
    if (a.iarsn(s) > 3 || done(s) != 1) return true;
    const auto D = support_displacement(a, std::span<const float>(BOUNCO), s, n, LUNPRI);
    const int m = a.madof(n + 1) - a.madof(n);
    for (int d = 1; d <= m; ++d) {
      if (a.iscode(d, s) == 1) {
        const int p = equation_position(a, a.isndof(d, s));
        if (p > 0) a.tran09(p) = D[static_cast<std::size_t>(d - 1)];
      } else if (a.iscode(d, s) == 2 && a.nodes.status(n) == 3) {
        const int M = a.nodes.vessel_or_master(n);
        const int mM = a.madof(M + 1) - a.madof(M);
        // A master with three dofs has no rotations, so a rotation of the slave, d above 3, has
        // nothing to follow. The coefficients themselves wait until all lines are laid, as the
        // master may lie on a later one.
        if (d > 3 && mM == 3) {
          IERR = -1;
          ERRRTN("ARGEO", 7030, LUNPRI, IERR);
          write_lines(LUNPRI, {Line().A("NUMBER OF DOFS FOR MASTER NODE ").I(M, 4).str(),
                               "MUST BE LARGER THAN (OR EQUAL TO) ",
                               Line().A("THE NUMBER OF DOFS FOR SLAVE NODE ").I(n, 4).str()});
          return false;
        }
      }
    }
    return true;
  };

  for (int L = 1; L <= NTLIN; ++L) {
    const int s1 = linars(1, L), s2 = linars(2, L);
    const int na = a.nodsup(2, s1), nb = a.nodsup(2, s2);
    const int e1 = linfem(1, L), e2 = linfem(2, L);
    // A line may begin or end with a connector element, which has no segment; the neighbouring
    // element inside the line then gives the segment number.
    const int g1 = iasnc(e1) >= 1 ? iasnc(e1) : iasnc(e1 + 1);
    const int g2 = iasnc(e2) >= 1 ? iasnc(e2) : iasnc(e2 - 1);
    std::array<float, 3> P1{}, P2{}, U{};
    for (int k = 1; k <= 3; ++k) {
      P1[static_cast<std::size_t>(k - 1)] = bounco(k, s1);
      P2[static_cast<std::size_t>(k - 1)] = bounco(k, s2);
    }
    float dist = 0.0f;
    // Serves for the distance and for the test on equal ends. The direction is formed again in
    // double precision below.
    UNVEC(P1, P2, U, dist, LUNPRI, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("ARGEO", 7010, LUNPRI, IERR);
      write_lines(LUNPRI, {"CALCULATION OF INITIAL CONFIGURATION FOR ARBITRARY RISER",
                           "SYSTEM IS IMPOSSIBLE DUE TO EQUAL COORDINATES OF BOTH   ",
                           Line().A("ENDS OF LINE NO : ").I(L, 5).str()});
      return;
    }
    float lsum = 0.0f;
    for (int g = g1; g <= g2; ++g) lsum += raseda(1, g);
    // The last segment takes up the whole difference. Over a distance of 100, segments adding up
    // to 99.5 lengthen it by 0.5, so a last segment of 20 becomes 20.5.
    const float diff = dist - lsum;
    const float lold = raseda(1, g2);
    const float lnew = lold + diff;
    // The limit is one per cent of the distance: 98 against 100 is refused. A last segment that
    // would shrink to nothing is refused as well, however small the difference.
    if (lnew <= 0.0f || std::fabs(diff) > 0.01f * dist) {
      IERR = -1;
      ERRRTN("ARGEO", 7020, LUNPRI, IERR);
      write_lines(
          LUNPRI,
          {"TOO LARGE DIFFERENCE BETWEEN  SPECIFIED LINE LENGTH",
           "AND DISTANCE BETWEEN SUPER NODES DEFINING STRESSFREE CONFIGURATION", "",
           Line().A("GLOBAL LINE NUMBER................................: ").I(L, 8).str(),
           Line().A("SPECIFIED LINE LENGTH.............................: ").G(lsum, 12, 4).str(),
           Line().A("LINE LENGTH BASED ON BOUNDARY CONDITIONS .........: ").G(dist, 12, 4)
               .str()});
      return;
    }
    // RASEDA is changed in place, so the caller keeps the adjusted length. The element lengths
    // below are taken from it, which brings the last node of the line onto the second super node.
    raseda(1, g2) = lnew;
    // Up to a tenth of a per cent the change is made silently: 99.95 against 100 gives no warning,
    // 99.5 does.
    if (std::fabs(diff) > 0.001f * dist) {
      write_lines(LUNPRI,
                  {"**** WARNING FROM ROUTINE ARGEO *****", "",
                   "ADJUSTMENT OF SEGMENT LENGTH DURING CALCULATION OF STRESSFREE",
                   "GEOMETRY FOR ARBITRARY RISER SYSTEM", "",
                   Line().A("GLOBAL LINE NUMBER...............: ").I(L, 8).str(),
                   Line().A("GLOBAL SEGMENT NUMBER............: ").I(g2, 8).str(),
                   Line().A("SPECIFIED SEGMENT LENGTH.........: ").G(lold, 12, 4).str(),
                   Line().A("ADJUSTED  SEGMENT LENGTH.........: ").G(lnew, 12, 4).str()});
    }

    std::array<double, 3> P1d{}, Ud{};
    double span = 0.0;
    for (std::size_t i = 0; i < 3; ++i) {
      P1d[i] = P1[i];
      Ud[i] = static_cast<double>(P2[i]) - P1d[i];
      span += Ud[i] * Ud[i];
    }
    span = std::sqrt(span);
    // The span cannot be zero here, since UNVEC has already turned away equal end points.
    for (double& u : Ud) u /= span;
    double arc = 0.0;
    for (int g = g1; g <= g2; ++g) {
      int first = 0, last = 0, before = 0, after = 0;
      SEGEL(IASEDA, NIDATS, INOCOM, g, NSEG, first, last, before, after, LUNPRI, IERR);
      if (IERR != 0) {
        IERR = -1;
        ERRRTN("ARGEO", 7000, LUNPRI, IERR);
        return;
      }
      // A segment of length 30 with elements 4 to 6 has elements of 10, and its nodes fall at 10,
      // 20 and 30 beyond arc.
      const double elen = static_cast<double>(raseda(1, g)) / (last - first + 1);
      // The first node of the line is placed once, while its super node is still unhandled; a
      // later line from the same super node finds it there.
      if (g == g1 && done(s1) == 1) place(mnpc(mpmnpc(e1)), P1d, Ud, 0.0);
      // MPMNPC points to the first node of an element, so + 1 is its second end. A connector has
      // no length, and its second end goes to the same arc as its first.
      if (before > 0) place(mnpc(mpmnpc(before) + 1), P1d, Ud, arc);
      for (int e = first; e <= last; ++e) {
        // Each node is reckoned from the start of the segment and not from the node before it, so
        // rounding does not build up along the elements.
        place(mnpc(mpmnpc(e) + 1), P1d, Ud, arc + (e - first + 1) * elen);
      }
      arc += (last - first + 1) * elen;
      if (after > 0) place(mnpc(mpmnpc(after) + 1), P1d, Ud, arc);
    }
    // Stops at the first failure, with IERR and the report already set by the lambda.
    if (!supports(s1, na) || !supports(s2, nb)) return;
    // Cleared only after both ends are done, because the placing of the first node and the support
    // values above still test for 1.
    done(s1) = done(s2) = 0;
  }

  // Slaves of free masters; a slave without super node gets its
  // coefficients from the rigid-connection set-up of the analysis.
  const f1view<const std::int32_t> nodric(NODRIC);
  // Runs after the loop over the lines, when the nodes laid by any line have their positions, so
  // that a slave and its master may belong to different lines.
  for (int i = 1; i <= NRICON; ++i) {
    const int n = nodric(i);
    const int s = a.nodes.super_node(n);
    if (s >= 1) slave_coefficients(a, std::span<const float>(TRAN10), n, s);
  }

  for (int n = 1; n <= NNOD; ++n) {
    // As in DEFSCO, start and target are set equal first and the prescribed nodes get their own
    // targets afterwards.
    for (int k = 1; k <= 3; ++k) coobnd(k, n) = coobnd(6 + k, n) = x(k, n);
  }
  prescribed_targets(NODPRE, NNPRES, a.nodes, std::span<const float>(BOUNCO), coobnd);
}

}  // namespace tendra
