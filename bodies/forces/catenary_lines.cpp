/*
 * Reads a line's tension and angle from its tables at the present fairlead-to-anchor distances and
 * turns them into a force and moment in body axes. FOCAT drives the evaluation; for the dynamic
 * model it replaces the table tension by the starting tension plus an increment, which CATDYN gets
 * from the damper displacement solved in DAMPSV. For export, gather_line appends each line to one
 * pending state shared by all calls, and send_lines empties it. A body's lines must therefore be
 * visited together, the one with ICAT = NCAT last, before those of another body.
 */
#include "bodies/forces/catenary_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/coupled/line_system_export.h"
#include "bodies/federation_port.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

std::size_t sz(long long i) {
  return static_cast<std::size_t>(i);
}

// The lines of a body are published together, as one object: their nodes
// and segment results gather here, from one line to the next, until the
// body's last line sends them.
struct CatenaryExport {
  // Both slots count from 1, so n = 1 means that nothing is pending. A line of m nodes moves n on
  // by m but e only by m - 1, one result per segment.
  int e = 1;  // next element-result slot
  int n = 1;  // next node slot
};

CatenaryExport& catenary_export() {
  static CatenaryExport state;
  return state;
}

void range_message(int type, int IELEM, int IBODY, float XH, float X1, float XN, int LUNIT) {
  unit_write(LUNIT, "* Attempt to extrapolate on line characteristics.");
  unit_write(LUNIT,
             Line().A("* Positioning element ").I(IELEM, 3).A("  Body number").I(IBODY, 3).str());
  // Distances are written without decimals, so a value just outside a limit can appear equal to
  // it.
  unit_write(LUNIT, Line().A("* Specified horisontal distance : ").F(XH, 5, 0).A(" m").str());
  unit_write(LUNIT, Line().A("* Lower limit in characteristics: ").F(X1, 5, 0).A(" m").str());
  unit_write(LUNIT, Line().A("* Upper limit in characteristics: ").F(XN, 5, 0).A(" m").str());
  unit_write(LUNIT, "");
  if (type == 3) {
    unit_write(LUNIT, "* Solution: Increase horiontal range of line characteristics");
    return;
  }
  unit_write(
      LUNIT,
      Line().A("* Try to increase the horisontal range of the line ").A("characteristics.").str());
  unit_write(LUNIT, "* The upper limit is increased by increasing the parameter");
  unit_write(LUNIT, "* TMAX in the LINE CHARacteristics DATA.");
  unit_write(LUNIT, "* The lower limit may be altered by changing the parameter");
  unit_write(LUNIT, "* THMIN. Both increasing and decreasing this parameter");
  unit_write(LUNIT, "* may decrease the lower boundary.");
  unit_write(LUNIT, "* The range of the calulated line characteristics may be");
  unit_write(LUNIT, "* inspected in LOSTEG under \"Positioning system\" in ");
  unit_write(LUNIT, "* \"Modify system description\" in the main menu.");
}

// Report of a failed evaluation; the pending export is dropped with it.
void fail(int label, int IELEM, int IBODY, int LUNIT, int& IERR) {
  catenary_export() = CatenaryExport{};
  IERR = -1;
  ERRWAR("FOCAT ", label, LUNIT, IERR);
  // At label 109 the caller goes on to range_message, which names the element and body itself.
  if (label != 109) {
    unit_write(LUNIT,
               Line().A("   Body:").I(IBODY, 3).A("   Positioning element ").I(IELEM, 3).str());
  }
}

// Adds the line's nodes and segment results to the pending export; STATUS
// nonzero when the federation is not there or its tables are full.
void gather_line(std::span<const std::int32_t> KELM, std::span<const float> RELM,
                 std::span<const float> PROF, std::span<const float> P, float TENS, int LUNIT,
                 int& STATUS) {
  CatenaryExport& out = catenary_export();
  const double factor = hla_force_factor(LUNIT, STATUS);
  const std::span<double> nodes = hla_node_table(LUNIT, STATUS);
  const std::span<double> results = hla_element_table(LUNIT, STATUS);
  if (STATUS != 0) return;
  const long long node_room = static_cast<long long>(nodes.size() / 3);
  const long long result_room = static_cast<long long>(results.size());
  const int w10 = KELM[9];
  const int w12 = KELM[11];
  // The flag is word 16 + 4 w10 + w12 and the segment count the word before it: with w10 = 2 and
  // w12 = 3, words 27 and 26. Type 3 is tested first, so its record is not read that far.
  const bool straight = KELM[0] == 3 || KELM[sz(16 + 4 * w10 + w12 - 1)] == 0;
  if (straight) {
    // A straight line takes two node slots and one result: the fairlead, the anchor and one
    // tension between them.
    if (out.n + 1 > node_room || out.e > result_room) {
      STATUS = -1;
      return;
    }
    const std::span<double> at = nodes.subspan(sz(3 * (out.n - 1)), 6);
    for (std::size_t i = 0; i < 3; ++i) {
      at[i] = P[i];
      at[3 + i] = RELM[11 + i];
    }
    results[sz(out.e - 1)] = factor * TENS;
    out.e += 1;
    out.n += 2;
    return;
  }
  const int M = KELM[sz(15 + 4 * w10 + w12 - 1)] + 1;
  const std::span<float> X = hla_cat_work(1, LUNIT, STATUS);
  const std::span<float> Z = hla_cat_work(2, LUNIT, STATUS);
  const std::span<float> T = hla_cat_work(3, LUNIT, STATUS);
  if (STATUS != 0) return;
  // M nodes end at slot n + M - 1 and their M - 1 results at e + M - 2. The room is checked
  // beforehand because CATPRO is handed the shared tables themselves to write in.
  if (M < 2 || out.n + M - 1 > node_room || out.e + M - 2 > result_room ||
      static_cast<long long>(std::min({X.size(), Z.size(), T.size()})) < M) {
    STATUS = -1;
    return;
  }
  int m = 0;
  CATPRO(KELM, RELM, P, PROF, X, Z, T, nodes.subspan(sz(3 * (out.n - 1))),
         results.subspan(sz(out.e - 1)), m, factor);
  // The slots advance by the node count CATPRO reports, not by M.
  out.e += m - 1;
  out.n += m;
}

// Sends what the body's lines gathered to its positioning object and
// starts afresh; STATUS nonzero when the federation refuses.
void send_lines(int IOBJ, int IBODY, int LUNIT, int& STATUS) {
  CatenaryExport& out = catenary_export();
  // The state is copied and reset before anything can fail, so a refused export cannot leak into
  // the next body's lines.
  const CatenaryExport pending = out;
  out = CatenaryExport{};
  if (pending.n <= 1) return;
  const int object = hla_object(HobjTable::HOBJ_POSELEM, IOBJ, IBODY, LUNIT, STATUS);
  if (STATUS != 0) return;
  publish_slender_system(object, pending.n - 1, pending.e - 1, LUNIT, STATUS);
}

}  // namespace

void reset_catenary_export() {
  catenary_export() = CatenaryExport{};
}

// Failures up to the interpolation leave F and TENS at zero; an export failure comes after both
// may have been set. Failures inside the evaluation return without calling finish, since fail has
// already dropped the pending lines.
void FOCAT(float TIME, int IELEM, std::span<std::int32_t> KELM, std::span<float> RELM,
           std::span<const float> PROF, std::span<const float> S, std::span<const float> G,
           std::span<float> F, float& TENS, float DTN, std::span<float> WORK, int KIND, int ISTEP,
           int ITER, int IPATH, int IBODY, int IOBJ, int NCAT, int ICAT, int EXP1, int EXP2,
           int LUNIT, int& IERR) {
  ZERSGL(F, 6);
  TENS = 0.0F;
  const int type = KELM[0];
  if (type < 3 || type > 6) {
    fail(100, IELEM, IBODY, LUNIT, IERR);
    return;
  }
  const bool last = ICAT == NCAT;
  // Whichever way the line returns, the body's last line sends what the
  // others gathered.
  auto finish = [&]() {
    if (!last) return;
    int status = 0;
    send_lines(IOBJ, IBODY, LUNIT, status);
    if (status != 0) fail(110, IELEM, IBODY, LUNIT, IERR);
  };
  const bool releasable = KELM[1] == 1;
  // A broken line gives no force but must still call finish, as it may be the body's last.
  if (releasable && KELM[2] == 0) {
    finish();
    return;
  }

  // Fairlead in global axes and the distances to the anchor.
  std::array<float, 3> p{};
  MXVEC(G, RELM.subspan(8, 3), p);
  for (std::size_t i = 0; i < 3; ++i) p[i] += S[i];
  const float dx = RELM[11] - p[0];
  const float dy = RELM[12] - p[1];
  const float dz = RELM[13] - p[2];
  const float XH = std::sqrt(dx * dx + dy * dy);
  const float ZV = std::fabs(dz);

  const int NX = KELM[3];
  const int NZ = KELM[4];
  const std::span<const float> XT = RELM.subspan(14, sz(NX));
  const std::span<const float> ZT = RELM.subspan(sz(14 + NX), sz(NZ));
  if (XH < XT[0] || XH > XT[sz(NX - 1)]) {
    fail(109, IELEM, IBODY, LUNIT, IERR);
    range_message(type, IELEM, IBODY, XH, XT[0], XT[sz(NX - 1)], LUNIT);
    return;
  }

  // O is the word, counted from 1, of the first tension entry. With NX = 4 and NZ = 3, O is 22 and
  // A is 12: tension starts at word 22, damping at 34, angle at 46, restoring at 58, and K is word
  // 70.
  const long long O = 15 + NX + NZ;
  const long long A = static_cast<long long>(NX) * NZ;
  auto table = [&](long long first) {
    return std::span<const float>(RELM).subspan(sz(first - 1), sz(A));
  };
  int status = 0;
  float d1 = 0.0F, d2 = 0.0F;
  float T = 0.0F, phi = 0.0F, C = 0.0F, R = 0.0F;
  LINT2(XT, ZT, table(O), NX, NX, NZ, NZ, XH, ZV, T, d1, d2, LUNIT, status);
  if (status >= 0)
    LINT2(XT, ZT, table(O + 2 * A), NX, NX, NZ, NZ, XH, ZV, phi, d1, d2, LUNIT, status);
  if (KIND == 2) {
    if (status >= 0) LINT2(XT, ZT, table(O + A), NX, NX, NZ, NZ, XH, ZV, C, d1, d2, LUNIT, status);
    if (status >= 0) {
      LINT2(XT, ZT, table(O + 3 * A), NX, NX, NZ, NZ, XH, ZV, R, d1, d2, LUNIT, status);
    }
  }
  if (status < 0) {
    fail(110, IELEM, IBODY, LUNIT, IERR);
    return;
  }

  if (KIND == 2) {
    // The first evaluation only records the reference: coefficients, distances and table tension
    // at the start, with zero damper displacement and elongation. Later elongations are measured
    // from here.
    if (ISTEP == 1 && ITER == 0) {
      WORK[0] = WORK[1] = WORK[4] = WORK[5] = WORK[8] = 0.0F;
      WORK[2] = C;
      WORK[3] = R;
      WORK[6] = XH;
      WORK[7] = ZV;
      WORK[9] = T;
    } else if (ITER == 0) {
      // Elongation imposed along the line at the fairlead since the start.
      const float u = std::sin(phi) * (ZV - WORK[7]) + std::cos(phi) * (XH - WORK[6]);
      CATDYN(DTN, RELM[sz(O + 4 * A - 1)], WORK[0], WORK[1], WORK[2], WORK[3], WORK[5], u, C, R);
    }
    // Iterations after the first reuse the increment in WORK[5], so the tension stays fixed within
    // a step. In step 1 the table value stands.
    if (ISTEP != 1) T = WORK[9] + WORK[5];
  }

  // The tension tested includes the dynamic increment. Clearing word 3 is permanent as far as this
  // routine goes, and F and TENS are still zero here.
  if (releasable && TIME >= RELM[0] && T > RELM[1]) {
    KELM[2] = 0;
    finish();
    return;
  }
  RELM[3] = T;
  RELM[4] = ATAN2S(dy, dx);
  RELM[5] = phi;

  const float H = T * std::cos(phi);
  std::array<float, 3> fg = {0.0F, 0.0F, -T * std::sin(phi)};
  // Straight above the anchor the horizontal direction is not defined.
  if (XH >= 1.0F) {
    // With T = 100, cos(phi) = 0.6, dx = 3 and dy = 4, H is 60 and the force (36, 48, -80).
    fg[0] = H * dx / XH;
    fg[1] = H * dy / XH;
  }
  // The transposed matrix turns the force back to body axes, where the fairlead in words 9-11 is
  // its moment arm.
  MTXVEC(G, fg, F.first(3));
  VCROSS(RELM.subspan(8, 3), F.first(3), F.subspan(3, 3));
  TENS = T;

  if (IPATH == 3 && ((KELM[7] == 1 && EXP1 == 1) || EXP2 == 1)) {
    gather_line(KELM, RELM, PROF, p, T, LUNIT, status);
    if (status != 0) {
      fail(110, IELEM, IBODY, LUNIT, IERR);
      return;
    }
  }
  finish();
}

void CATDYN(float DTN, float K, float& X, float& UOLD, float& COLD, float& ROLD, float& DT, float U,
            float C, float R) {
  float x = 0.0F;
  DAMPSV(DTN, K, UOLD, COLD, ROLD, X, U, C, R, x);
  // The spring in series carries what the damper does not take up: K = 100, U = 0.5 and x = 0.2
  // give 30. The old values are overwritten only after DAMPSV has used them.
  DT = (U - x) * K;
  X = x;
  UOLD = U;
  COLD = C;
  ROLD = R;
}

namespace {

// Solves v |v| = r for v, so the rate keeps the sign of the load: r = -4 gives -2.
float signed_root(float r) {
  const float v = std::sqrt(std::fabs(r));
  return r < 0.0F ? -v : v;
}

}  // namespace

void DAMPSV(float DTN, float K, float UOLD, float COLD, float ROLD, float XOLD, float U, float C,
            float R, float& X) {
  // Also keeps the divisions by COLD and C below from meeting zero. In the quasi-static case the
  // load increment is added to the old balance: K = 100, U - UOLD = 0.1, ROLD = R = 50 and XOLD =
  // 0.2 give X = 0.4.
  if (COLD == 0.0F || C == 0.0F) {
    // Without a restoring term the quasi-static relation has no solution;
    // the damper then takes the whole elongation.
    X = R == 0.0F ? U : ((U - UOLD) * K + ROLD * XOLD) / R;
    return;
  }
  const float w0 = signed_root((K * UOLD - ROLD * XOLD) / COLD);
  // The first guess holds the starting rate over the whole update; the passes then average it with
  // the end rate. For XOLD = 0, DTN = 0.1 and w0 = 1 the guess is 0.1, and an end rate of 0.8
  // gives 0.09.
  float x = XOLD + DTN * w0;
  float next = x;
  // If 50 passes do not settle it, the last value is taken without a report.
  for (int pass = 0; pass < 50; ++pass) {
    const float v = signed_root((K * U - R * x) / C);
    next = XOLD + 0.5F * DTN * (w0 + v);
    if (std::fabs(next - x) <= 1.0E-7F) break;
    x = next;
  }
  X = next;
}

}  // namespace tendra
