#include "static_module/analysis/winch_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/units.h"
#include "database/namespaces.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "fem/boundary_changes.h"
#include "fem/kernels/line_tools.h"
#include "fem/kernels/node_status.h"
#include "fem/kernels/winch_helpers.h"
#include "linalg/kernels.h"
#include "linalg/solver_dispatch.h"
#include "static_module/analysis/numbered_views.h"

namespace tendra {

namespace {

constexpr int kBoundWords = 12;  // COOBND words per node
constexpr int kBodyWords = 11;   // IQAVBO words per coupled body
constexpr int kSkewWords = 9;    // TROSKW doubles per skew system

constexpr std::string_view kHead = "*** ERROR in specification of Winch localization";
constexpr std::string_view kWinchLabel = "Winch number . . . . . . . . . . . . . . . . . :";

// The winch messages: indented lines of a 48-character label and its value.
void text(int unit, std::string_view s) {
  unit_write(unit, Line().X(7).A(s).str());
}
void number(int unit, std::string_view label, int v) {
  unit_write(unit, Line().X(7).A(label).I(v, 10).str());
}
void heading(int unit, int IW, std::string_view first = kHead) {
  unit_write_empty(unit, 2);
  text(unit, first);
  number(unit, kWinchLabel, IW);
}

using Mat3 = std::array<double, 9>;  // 3x3 by columns

}  // namespace

// ---------------------------------------------------------------------------
void GEN_WINCH(int IW, int N, int NELSTR, int NREDAT, int NRDATS, int NSBODY, int& NROSKW,
               int NNODIS, int NVES, std::span<const float> RASEDA,
               std::span<const std::int32_t> IASNC, std::span<const std::int32_t> IQAVBO,
               std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
               std::span<double> RAELDA, std::span<double> COOREF,
               std::span<const std::int32_t> LINFEM, std::span<double> COOBND,
               std::span<std::int32_t> IROSKW, std::span<double> TROSKW, std::span<double> COODEF,
               std::span<std::int32_t> INODST, std::span<double> DISTOT,
               std::span<std::int32_t> IWREC, std::span<double> RWREC, std::span<double> T1,
               std::span<double> T2, std::span<double> T3, int LUNPRI, int& IERR) {
  IERR = 0;
  const auto fail = [&](int status, int label) {
    IERR = status;
    ERRRTN("GEN_WINCH", label, LUNPRI, IERR);
  };
  const f1view<std::int32_t> iw(IWREC);
  const f1view<double> rw(RWREC);
  const f1view<double> eld(RAELDA, NREDAT);
  const f1view<double> xref(COOREF, 3), xcur(COODEF, 3);
  const NodeStatusTable nodes(INODST);
  const auto asnc = [&](int e) { return IASNC[static_cast<std::size_t>(e - 1)]; };
  const auto first_node = [&](int e) { return MNPC[static_cast<std::size_t>(MPMNPC[e - 1] - 1)]; };
  const auto second_node = [&](int e) { return MNPC[static_cast<std::size_t>(MPMNPC[e - 1])]; };
  const auto element = [&](std::span<const double> t, int k) {
    return static_cast<int>(std::lround(t[static_cast<std::size_t>(k - 1)]));
  };

  // 1. Empty tables.
  std::fill(T1.begin(), T1.end(), 0.0);
  std::fill(T2.begin(), T2.end(), 0.0);
  std::fill(T3.begin(), T3.end(), 0.0);
  const int L = iw(3), j = iw(4), end = iw(5), kind = iw(7);

  // 2. A body winch names its body by identifier.
  std::string body_id(8, ' ');
  INT2CH(body_id, IWREC.subspan(20, 2), 2);
  if (kind == 2) {
    int found = 0;
    for (int b = 1; b <= NSBODY && found == 0; ++b) {
      std::string id(8, ' ');
      int ierr = 0;
      NSPGET(b, id, 1, ierr);
      if (ierr < 0) return fail(-1, 7000);
      if (id == body_id) found = b;
    }
    if (found == 0) {
      heading(LUNPRI, IW);
      unit_write(
          LUNPRI,
          Line().X(7).A("is specified attached to non-existent QAVO BODY:").A(body_id).str());
      return fail(-1, 7010);
    }
    iw(8) = found;
  }

  // The line, its end and the local segment must name something on the
  // line before anything of it is read.
  const int ntlin = static_cast<int>(LINFEM.size() / 2);
  const auto line_error = [&](std::string_view why) {
    heading(LUNPRI, IW);
    number(LUNPRI, "is specified attached to line number . . . . . :", L);
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, why);
    fail(-1, 7010);
  };
  if (L < 1 || L > ntlin) return line_error("Line number is outside the lines of the system");
  if (N < 1) return line_error("The line has no line elements");
  if (end != 1 && end != 2) {
    heading(LUNPRI, IW);
    number(LUNPRI, "attached to line number  . . . . . . . . . . . :", L);
    number(LUNPRI, "and line end . . . . . . . .   . . . . . . . . :", end);
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, "Line end must be 1 or 2");
    return fail(-1, 7010);
  }

  // 3. Input words 1-9 stay as given.
  const double rel = rw(1), phi = rw(6), radius = rw(9);
  const std::array<double, 3> target{rw(2), rw(3), rw(4)};
  rw(10) = 0.0;
  // The acceleration is velocity over the time to reach it: a time of 0
  // would put an infinite or undefined value into the record.
  if (rw(8) == 0.0) {
    heading(LUNPRI, IW);
    unit_write(LUNPRI, "");
    unit_write(LUNPRI, "Time to reach maximum velocity must not be 0");
    return fail(-1, 7010);
  }
  rw(11) = rw(7) / rw(8);
  rw(12) = 0.0;

  // 4. The line elements from the winch end, each with the connector just
  // before it in that order.
  const int dir = end == 1 ? 1 : -1;
  const int e_first = LINFEM[static_cast<std::size_t>(2 * L - 2)];
  const int e_last = LINFEM[static_cast<std::size_t>(2 * L - 1)];
  {
    int k = 0, pending = 0;
    const int from = dir == 1 ? e_first : e_last, to = dir == 1 ? e_last : e_first;
    for (int e = from;; e += dir) {
      if (asnc(e) < 0) {
        pending = e;
      } else if (k < N) {
        T1[static_cast<std::size_t>(k)] = e;
        T2[static_cast<std::size_t>(k)] = pending;
        ++k;
        pending = 0;
      }
      if (e == to) break;
    }
  }

  // 5. Cumulative initial lengths from the winch end.
  for (int k = 1; k <= N; ++k) {
    const double len = eld(11, element(T1, k));
    T3[static_cast<std::size_t>(k - 1)] = k == 1 ? len : T3[static_cast<std::size_t>(k - 2)] + len;
  }
  const double total = T3[static_cast<std::size_t>(N - 1)];

  // 6. Segments of the line.
  const int seg_first = asnc(e_first) >= 0 ? asnc(e_first) : asnc(e_first + 1);
  const int seg_last = asnc(e_last) >= 0 ? asnc(e_last) : asnc(e_last - 1);
  const int nseg = seg_last - seg_first + 1;
  if (j > nseg || j < 1) {
    heading(LUNPRI, IW);
    number(LUNPRI, "is specified attached to line number . . . . . :", L);
    number(LUNPRI, "and local segment number   . . . . . . . . . . :", j);
    unit_write(LUNPRI, "");
    if (j < 1) {
      unit_write(LUNPRI, "Local segment number must be 1 or more");
    } else {
      unit_write(LUNPRI,
                 Line().A("Local segment number exceeds number of segments:").I(nseg, 10).str());
    }
    return fail(-1, 7010);
  }

  // 7. Distance of the winch point from line end 1.
  const auto seg_length = [&](int s) {
    return static_cast<double>(RASEDA[static_cast<std::size_t>(NRDATS) * (s - 1)]);
  };
  double s = rel * seg_length(seg_first + j - 1);
  for (int k = 0; k < j - 1; ++k) s += seg_length(seg_first + k);

  // 8. The winch point on the chord between the line ends.
  const int na = first_node(e_first), nb = second_node(e_last);
  std::array<double, 3> P{};
  for (int i = 1; i <= 3; ++i) P[i - 1] = xref(i, na) + (s / total) * (xref(i, nb) - xref(i, na));

  // 9.-11. The winch node, by the line length from the winch end.
  const double sw = dir == 1 ? s : total - s;
  int node = 0, nw = 0;
  WNCLOC(sw, T1, T3, dir, N, NREDAT, NELSTR, MPMNPC, MNPC, RAELDA, 0.0, -1, node, nw);
  iw(12) = iw(13) = node;
  iw(14) = iw(15) = nw;
  iw(18) = iw(19) = -1;
  iw(20) = kWoundPerTurn;
  rw(10) = sw;

  // 12. Drum-side matrix D and M = T0 D.
  const int e0 = element(T1, nw > 0 ? nw : 1);
  Mat3 T0{};
  std::copy_n(&eld(2, e0), 9, T0.begin());
  const int side = iw(9);
  std::array<double, 3> d{};
  if (dir == -1 && side == 1)
    d = {1, 1, 1};
  else if (dir == -1 && side == -1)
    d = {1, -1, -1};
  else if (dir == 1 && side == 1)
    d = {-1, -1, 1};
  else if (dir == 1 && side == -1)
    d = {-1, 1, -1};
  const Mat3 D{d[0], 0, 0, 0, d[1], 0, 0, 0, d[2]};
  Mat3 M{};
  MPRDAB(T0, D, M, 3, 3, 3, 0);
  std::copy(D.begin(), D.end(), &rw(14));
  std::copy(M.begin(), M.end(), &rw(23));

  // 13. The winch node onto the winch point.
  for (int i = 1; i <= 3; ++i) xref(i, node) = xcur(i, node) = P[static_cast<std::size_t>(i - 1)];

  // 14. Boundary status of the winch node.
  int master = node, body_node = 0;
  if (kind == 1) {
    const int ves = iw(8);
    if (ves < 1 || ves > NVES) {
      heading(LUNPRI, IW);
      number(LUNPRI, "is specified attached to vessel number . . . . :", ves);
      unit_write(LUNPRI, "");
      unit_write(LUNPRI,
                 Line().A("Number of defined vessels are  . . . . . . . . :").I(NVES, 10).str());
      return fail(-2, 7020);
    }
    nodes.status(node) = 2, nodes.vessel_or_master(node) = ves;
    for (int k = 1; k <= 6; ++k) nodes.dof_code(node, k) = 1;
  } else if (kind == 2) {
    const int b = iw(8);
    const std::size_t r = static_cast<std::size_t>(kBodyWords) * (b - 1);
    const int eb = r + 2 < IQAVBO.size() ? IQAVBO[r] : 0;
    const int eend = r + 2 < IQAVBO.size() ? IQAVBO[r + 2] : 0;
    if (eb < 1 || eb > NELSTR || (eend != 1 && eend != 2)) {
      heading(LUNPRI, IW);
      unit_write(
          LUNPRI,
          Line().X(7).A("is specified attached to QAVO BODY . . . . . . :").A(body_id).str());
      unit_write(LUNPRI, "");
      unit_write(LUNPRI, "Attachment element or element end of the body is illegal");
      return fail(-1, 7010);
    }
    body_node = eend == 1 ? first_node(eb) : second_node(eb);
    master = body_node;
    nodes.status(node) = 3, nodes.vessel_or_master(node) = body_node;
    for (int k = 1; k <= 6; ++k) nodes.dof_code(node, k) = 2;
  } else {
    nodes.status(node) = 1, nodes.vessel_or_master(node) = 0;
    for (int k = 1; k <= 6; ++k) nodes.dof_code(node, k) = 1;
  }

  // 15. Wound elements on the drum, from the winch node back to the line end:
  // chords of length l on the circle of radius r through P in the plane of
  // M's first and third axes.
  const int option = iw(10);
  if (option == 0 || option == 1) {
    const double arc = 2.0 * std::numbers::pi * radius / kWoundPerTurn;
    double theta = 0.0;
    for (int k = nw; k >= 1; --k) {
      const int e = element(T1, k);
      const int wn = dir == 1 ? first_node(e) : second_node(e);
      double len = 0.0;
      if (option == 1)
        len = k == nw ? arc * eld(12, e) / eld(11, e) : arc;
      else
        len = k == nw ? eld(12, e) : eld(11, e);
      // A chord longer than the drum diameter has no angle.
      if (!(radius > 0.0) || len > 2.0 * radius) {
        heading(LUNPRI, IW, "*** ERROR initiating Winch");
        number(LUNPRI, "Element on the drum  . . . . . . . . . . . . . :", e);
        unit_write(
            LUNPRI,
            Line().X(7).A("Element length on the drum . . . . . . . . . . :").PE(len, 13, 5).str());
        unit_write(LUNPRI, Line()
                               .X(7)
                               .A("Drum radius  . . . . . . . . . . . . . . . . . :")
                               .PE(radius, 13, 5)
                               .str());
        unit_write(LUNPRI, Line().X(7).A("The element is longer than the drum diameter").str());
        return fail(-1, 7120);
      }
      eld(12, e) = len;
      theta += std::acos(1.0 - 0.5 * (len / radius) * (len / radius));
      std::array<double, 3> v{radius * std::sin(theta), 0.0, radius * (1.0 - std::cos(theta))};
      TTVEC3(v, M);
      for (int i = 1; i <= 3; ++i) {
        xref(i, wn) = xcur(i, wn) =
            P[static_cast<std::size_t>(i - 1)] + v[static_cast<std::size_t>(i - 1)];
      }
      if (NNODIS == 12) {
        const double c = std::cos(theta), sn = std::sin(theta);
        const Mat3 R{c, 0, -sn, 0, 1, 0, sn, 0, c};
        Mat3 DR{}, DRM{}, W{};
        MPRDAB(D, R, DR, 3, 3, 3, 0);
        MPRDAB(DR, M, DRM, 3, 3, 3, 0);
        MPRTAB(std::span<const double>(&eld(2, e), 9), DRM, W, 3, 3, 3, 0);
        std::copy(W.begin(), W.end(),
                  DISTOT.begin() + static_cast<std::ptrdiff_t>(12) * (wn - 1) + 3);
      }
      nodes.status(wn) = 3, nodes.vessel_or_master(wn) = master;
      for (int i = 1; i <= 6; ++i) nodes.dof_code(wn, i) = 2;
    }
  }

  // 16.-18. Winch point, and the skew system or the offset from the body.
  std::copy(P.begin(), P.end(), &rw(2));
  if (kind != 2) {
    ++NROSKW;
    IROSKW[static_cast<std::size_t>(node - 1)] = NROSKW;
    const f1view<double> bnd(COOBND, kBoundWords);
    for (int i = 1; i <= 3; ++i) {
      bnd(i, node) = P[static_cast<std::size_t>(i - 1)];
      bnd(3 + i, node) = 0.0;
      bnd(6 + i, node) = target[static_cast<std::size_t>(i - 1)];
    }
    bnd(10, node) = 0.0;
    bnd(11, node) = rw(5);
    bnd(12, node) = 0.0;
    const double c = std::cos(phi), sn = std::sin(phi);
    const Mat3 Z{c, -sn, 0, sn, c, 0, 0, 0, 1};
    std::copy(Z.begin(), Z.end(),
              TROSKW.begin() + static_cast<std::ptrdiff_t>(kSkewWords) * (NROSKW - 1));
  } else {
    for (int i = 1; i <= 3; ++i)
      rw(63 + i) = P[static_cast<std::size_t>(i - 1)] - xref(i, body_node);
  }

  // 19. The line end held by the winch must not be shared with another line.
  const int e1 = element(T1, 1);
  const int end_node = dir == 1 ? first_node(e1) : second_node(e1);
  int uses = 0;
  for (int e = 1; e <= NELSTR; ++e)
    uses += (first_node(e) == end_node) + (second_node(e) == end_node);
  if (uses >= 2) {
    heading(LUNPRI, IW);
    number(LUNPRI, "attached to line number  . . . . . . . . . . . :", L);
    number(LUNPRI, "and line end . . . . . . . .   . . . . . . . . :", end);
    number(LUNPRI, "Super node . . . . . . . . . . . . . . . . . . :", nodes.super_node(end_node));
    text(LUNPRI, "is a branch point (ILLEGAL)");
    return fail(-3, 7100);
  }

  // 20. Only line elements may go onto the drum.
  for (int k = 1; k <= nw; ++k) {
    if (T2[static_cast<std::size_t>(k - 1)] > 0.0) {
      heading(LUNPRI, IW, "*** ERROR initiating Winch");
      text(LUNPRI, "Element of illegal type attached to the winch");
      return fail(-4, 7110);
    }
  }
}

// ---------------------------------------------------------------------------
void INI_WINCH(std::span<std::int32_t> IWA, int /*NNOD*/, int NWINCH,
               std::span<const std::int32_t> LINFEM, std::span<double> COOREF,
               std::span<std::int32_t> INODST, std::span<double> ECCDEP,
               std::span<std::int32_t> IWINCH, std::span<double> RWINCH,
               std::span<const std::int32_t> IASNC, int LUNPRI, int& IERR) {
  IERR = 0;
  const auto fail = [&](int label) {
    IERR = -1;
    ERRRTN("INI_WINCH", label, LUNPRI, IERR);
  };

  // 1. Control words.
  const auto key = [&](int k) { return INGET1(IWA, 15, k); };
  const int NRDATS = key(3), NREDAT = key(6), NNODIS = key(7), NVES = key(53);
  const int NELSTR = key(69), NSBODY = key(71), ISOLVR = key(75);
  int NROSKW = key(80);
  const int nnod = INGET1(IWA, 16, 1), NDOF = INGET1(IWA, 16, 3);
  const int wdbl = INSPAR(7);

  // 2. Every array used below must have storage.
  for (const int n : {15, 16, 17, 18,  19,  20,  21,  22,  23,  24,  27,
                      30, 39, 40, 329, 343, 354, 355, 380, 381, 382, 383}) {
    const int label = n == 39 || n == 40 ? 31 : n;
    int pos = 0, ierr = 0;
    DMSADR(IWA, n, pos, label, ierr);
    if (ierr != 0) return fail(label);
  }

  // 3. Line elements of each winch's line and the first word of its tables.
  const f1view<std::int32_t> iw0(IWINCH, kWinchIntWords);
  const int ntlin = static_cast<int>(LINFEM.size() / 2);
  int total = 0, own_skew = 0;
  for (int i = 1; i <= NWINCH; ++i) {
    const int line = iw0(3, i);
    int n = 0;
    if (line >= 1 && line <= ntlin) {
      for (int e = LINFEM[static_cast<std::size_t>(2 * line - 2)];
           e <= LINFEM[static_cast<std::size_t>(2 * line - 1)]; ++e) {
        if (IASNC[static_cast<std::size_t>(e - 1)] >= 0) ++n;
      }
    }
    iw0(16, i) = n;
    iw0(11, i) = i == 1 ? 1 : iw0(11, i - 1) + 3 * iw0(16, i - 1);
    total += n;
    if (iw0(7, i) != 2) ++own_skew;
  }

  // 4. The winch line tables.
  constexpr int kLabel = 312;
  int pos = 0, ierr = 0;
  DEFAL1(IWA, 312, std::max(3 * total, 1), wdbl, pos, kLabel, ierr);
  if (ierr != 0) return fail(kLabel);

  // TROSKW was cut to the skew systems of the system generation; each vessel
  // or fixed winch appends one. Growing it releases it first, which moves the
  // arrays placed after it down: the arrays given as arguments are then taken
  // again from the work array.
  const int need = kSkewWords * (NROSKW + own_skew);
  if (DMSINF(IWA, 355, 1) < need) {
    const auto old = NumberedViews(IWA).doubles(355);
    const std::vector<double> keep(
        old.begin(), old.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(old.size()),
                                                            kSkewWords * NROSKW));
    DMSREL(IWA, 355, kLabel, ierr);
    if (ierr != 0) return fail(kLabel);
    DEFAL1(IWA, 355, need, wdbl, pos, kLabel, ierr);
    if (ierr != 0) return fail(kLabel);
    NumberedViews w(IWA);
    const auto fresh = w.doubles(355);
    std::fill(fresh.begin(), fresh.end(), 0.0);
    std::copy(keep.begin(), keep.end(), fresh.begin());
    LINFEM = w.ints(51), IASNC = w.ints(31), INODST = w.ints(379), IWINCH = w.ints(310);
    COOREF = w.doubles(65), ECCDEP = w.doubles(384), RWINCH = w.doubles(311);
    if (!w.ok()) return fail(kLabel);
  }

  // 5. Every address is taken after the last definition above.
  NumberedViews v(IWA);
  const auto KEYPAR = v.ints(15), MPAR = v.ints(16), MNPC = v.ints(17), MPMNPC = v.ints(18);
  const auto MSC = v.ints(19), MADOF = v.ints(20), MCEQ = v.ints(21), MPMCEQ = v.ints(23);
  const auto MEQN = v.ints(24), IQAVBO = v.ints(329), MNPEX = v.ints(343), IROSKW = v.ints(354);
  const auto NODPRE = v.ints(380), NODMOV = v.ints(381), NODRIC = v.ints(382);
  const auto COEFF = v.doubles(22), RAELDA = v.doubles(30), DISTOT = v.doubles(39);
  const auto COODEF = v.doubles(40), TROSKW = v.doubles(355), COOBND = v.doubles(383);
  const auto TWINCH = v.doubles(312);
  const auto RASEDA = v.reals(27);
  if (!v.ok()) return fail(kLabel);
  const f1view<std::int32_t> iw(IWINCH, kWinchIntWords);
  for (int i = 1; i <= NWINCH; ++i) {
    const int n = iw(16, i);
    const auto t =
        TWINCH.subspan(static_cast<std::size_t>(iw(11, i) - 1), static_cast<std::size_t>(3 * n));
    GEN_WINCH(i, n, NELSTR, NREDAT, NRDATS, NSBODY, NROSKW, NNODIS, NVES, RASEDA, IASNC, IQAVBO,
              MNPC, MPMNPC, RAELDA, COOREF, LINFEM, COOBND, IROSKW, TROSKW, COODEF, INODST, DISTOT,
              IWINCH.subspan(static_cast<std::size_t>(kWinchIntWords) * (i - 1), kWinchIntWords),
              RWINCH.subspan(static_cast<std::size_t>(kWinchRealWords) * (i - 1), kWinchRealWords),
              t.first(n), t.subspan(n, n), t.subspan(2 * static_cast<std::size_t>(n), n), LUNPRI,
              ierr);
    if (ierr != 0) return fail(kLabel);
    PUTIN1(IWA, 15, 80, NROSKW);
  }

  // 6. Lever arms of the dependent nodes.
  const NodeStatusTable nodes(INODST);
  const f1view<double> x(COOREF, 3), ecc(ECCDEP, 3);
  std::fill(ECCDEP.begin(), ECCDEP.end(), 0.0);
  for (int n = 1; n <= nnod; ++n) {
    if (nodes.status(n) != 3) continue;
    const int m = nodes.vessel_or_master(n);
    for (int i = 1; i <= 3; ++i) ecc(i, n) = x(i, n) - x(i, m);
  }

  // 7.-9. Boundary lists and constraint equations for the new statuses.
  CHKBC1(INODST, KEYPAR, NVES, nnod, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);
  BNDLST(INODST, KEYPAR, NODPRE, NODMOV, NODRIC, nnod, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);
  CEQUPD(nnod, NDOF, MSC, MADOF, MCEQ, MPMCEQ, MPAR, INODST, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);

  // 10. Equation numbering and solver set-up in the free space of the work
  // array, counted in integer words.
  const int start = DMSHDR(IWA, 4);
  int length = DMSFRE(IWA) / INSPAR(5);
  if (length <= 0) return fail(kLabel);
  MPRASS(ISOLVR, IWA.subspan(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length)),
         length, MNPEX, MADOF, MPMNPC, MNPC, MSC, MPMCEQ, MCEQ, MPAR, MEQN, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);

  // 11. Constraint terms, as the rebuild left them.
  const int NEMCEQ = MPAR[15];
  if (NEMCEQ < 0 || static_cast<std::size_t>(NEMCEQ) > COEFF.size()) return fail(kLabel);

  // 12.-14. TRAN01 serves as every work vector of the coefficient update.
  DEFAL1(IWA, 90, NDOF, wdbl, pos, kLabel, ierr);
  if (ierr < 0) return fail(kLabel);
  ierr = 0;
  const auto tran01 = NumberedViews(IWA).doubles(90);
  UPDBC3(1, NDOF, nnod, NEMCEQ, INODST, NODRIC, MADOF, MPMCEQ, MEQN, ECCDEP, COEFF, KEYPAR, tran01,
         tran01, DofCopies{tran01, tran01, tran01, tran01, tran01, tran01}, LUNPRI, ierr);
  if (ierr != 0) return fail(kLabel);
  DMSREL(IWA, 90, kLabel, ierr);
  if (ierr < 0) return fail(kLabel);
  IERR = 0;
}

}  // namespace tendra
