#include "fem/winching.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/node_status.h"
#include "fem/kernels/winch_helpers.h"

namespace tendra {

namespace {

using M3 = std::array<double, 9>;

// c := a b for 3x3 matrices by columns.
M3 mul(const M3& a, const M3& b) {
  M3 c{};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      c[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[3 * j + 1] + a[i + 6] * b[3 * j + 2];
    }
  }
  return c;
}

M3 transpose(const M3& a) {
  return {a[0], a[3], a[6], a[1], a[4], a[7], a[2], a[5], a[8]};
}

M3 from(const double* p) {
  M3 m{};
  std::copy(p, p + 9, m.begin());
  return m;
}

// Rotation by phi about the drum's y axis.
M3 ry(double phi) {
  const double c = std::cos(phi), s = std::sin(phi);
  return {c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c};
}

}  // namespace

void RUN_WINCH(int MODE, int IW, int NWEL, const WinchModel& m, std::span<std::int32_t> IWREC,
               std::span<double> RWREC, std::span<double> B1, std::span<const double> B2,
               std::span<double> B3, int NRUN, std::span<const double> TIMES,
               std::span<const double> SPEEDS, double FSTAT, double T, double H, int& ITOPO,
               int unit, int& IERR) {
  IERR = 0;
  const auto iw = [&](int k) -> std::int32_t& { return IWREC[k - 1]; };
  const auto rw = [&](int k) -> double& { return RWREC[k - 1]; };
  const auto elem = [&](int pos) { return static_cast<int>(std::lround(B1[pos - 1])); };
  const auto eld = [&](int e, int w) -> double& {
    return m.ELDAT[static_cast<std::size_t>(m.NREDAT) * (e - 1) + (w - 1)];
  };
  const auto b3 = [&](int pos) -> double { return pos < 1 ? 0.0 : B3[pos - 1]; };
  const auto node1 = [&](int e) { return m.MNPC[m.MPMNPC[e - 1] - 1]; };
  const auto node2 = [&](int e) { return m.MNPC[m.MPMNPC[e - 1]]; };
  const auto dofs = [&](int n) { return m.MADOF[n] - m.MADOF[n - 1]; };
  const NodeStatusTable nodes(m.ISTNOD);
  const auto set_status = [&](int n, int st, int dep, int code) {
    if (n < 1) return;  // no node before the line's first
    nodes.status(n) = st, nodes.vessel_or_master(n) = dep;
    for (int k = 1; k <= 6; ++k) nodes.dof_code(n, k) = code;
  };
  const auto copy_status = [&](int from_node, int to_node) {
    if (from_node < 1 || to_node < 1) return;
    nodes.status(to_node) = nodes.status(from_node);
    nodes.vessel_or_master(to_node) = nodes.vessel_or_master(from_node);
    for (int k = 1; k <= 6; ++k) nodes.dof_code(to_node, k) = nodes.dof_code(from_node, k);
  };
  const auto place = [&](int n, const double* x) {
    if (n < 1) return;
    for (int k = 0; k < 3; ++k) {
      m.XCUR[3 * static_cast<std::size_t>(n - 1) + k] = x[k];
      m.DISP[static_cast<std::size_t>(m.NNODIS) * (n - 1) + k] =
          x[k] - m.XREF[3 * static_cast<std::size_t>(n - 1) + k];
    }
  };
  const auto set_rotation = [&](int n, const M3& r) {
    if (n < 1 || dofs(n) != 6 || m.NNODIS < 12) return;
    std::copy(r.begin(), r.end(), m.DISP.begin() + static_cast<std::ptrdiff_t>(m.NNODIS) * (n - 1) + 3);
  };
  const auto xof = [&](int n) { return &m.XCUR[3 * static_cast<std::size_t>(n - 1)]; };
  const auto dist = [](const double* a, const double* b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
  };

  // 1. A released line stays released.
  if (iw(6) == -1) return;
  const int s = iw(5) == 1 ? 1 : -1;
  const bool dynamic = MODE == 2, fixed_mode = MODE == 0;
  if (!dynamic && !fixed_mode) return;

  // 2. The boundary condition of the winch node and the master of wound nodes.
  int bc_status = 1, bc_dep = 0, bc_code = 1, master = 0;
  const bool vessel = iw(7) == 1, floater = iw(7) == 2;
  if (vessel) {
    bc_status = 2, bc_dep = iw(8);
  } else if (floater) {
    const std::int32_t* f = &m.IFLOAT[11 * static_cast<std::size_t>(iw(8) - 1)];
    bc_status = 3, bc_code = 2;
    bc_dep = f[2] == 2 ? node2(f[0]) : node1(f[0]);
    master = bc_dep;
  }

  // 3. Previous state.
  iw(12) = iw(13), iw(14) = iw(15), iw(18) = iw(19);
  const int old_node = iw(12), mold = iw(14);
  // The strain of the element outside at the winch point, taken before this
  // run moves nodes or changes lengths, and against its length in use: the
  // full length of an element at the winch point is not its stress-free one.
  double eps = 0.0;
  if (mold + 1 <= NWEL) {
    const int ep = elem(mold + 1);
    const double chord = dist(xof(node1(ep)), xof(node2(ep)));
    if (eld(ep, 12) > 0.0) eps = std::max(0.0, (chord - eld(ep, 12)) / eld(ep, 12));
  }

  // 4. The new winch length.
  const double L0 = rw(10), total = b3(NWEL);
  double L1 = L0, vnew = rw(12);
  if (fixed_mode) {
    L1 = L0 - FSTAT * rw(32);
  } else {
    int k = 0;
    BISRCH(TIMES, NRUN, T, k);
    if (k < 1) k = 1;
    double v = SPEEDS[k - 1];
    v = std::clamp(v, -rw(7), rw(7));
    const double u = rw(12), a = rw(11);
    const double sp = v >= u ? 1.0 : -1.0;
    const double ta = (v - u) / (sp * a);
    double d = 0.0;
    if (ta <= H) {
      vnew = v;
      d = u * ta + sp * a * ta * ta / 2.0 + (H - ta) * v;
    } else {
      vnew = u + sp * a * H;
      d = u * H + sp * a * H * H / 2.0;
    }
    if (vnew < 0.0 && rw(8) != 0.0) {
      const double r = total - L0;
      if (r < std::abs(vnew) * rw(8)) {
        vnew = -r / rw(8);
        d = vnew * H;
      }
    }
    L1 = L0 - d;
  }

  // 5. Limits.
  bool release = false;
  if (L1 > total) {
    L1 = total;
    vnew = 0.0;
  } else if (L1 < 0.0) {
    L1 = 0.0;
    vnew = 0.0;
    release = dynamic && iw(6) == 1;
  }

  // 6. Velocity, length change, rate and acceleration of the winch length.
  const double dL = L1 - L0;
  if (dynamic) {
    rw(12) = vnew;
    const double r33 = rw(33), r34 = rw(34);
    const std::span<const double> c = m.CONST;
    rw(33) = dL * c[0] - r33 * c[4] - r34 * c[5];
    rw(34) = dL * c[1] - r33 * c[2] - r34 * c[3];
  }
  rw(59) = dL;

  // 7. Direction.
  int dir = -1;
  if (dynamic) dir = dL > 0.0 ? -1 : (dL < 0.0 ? 1 : iw(18));
  iw(19) = dir;

  // 8. Reversals of a dynamic run.
  if (dynamic && iw(18) == 1 && dir == -1) {
    int node = 0, n = 0;
    WNCLOC(L1, B1, B3, s, NWEL, m.NREDAT, 0, m.MPMNPC, m.MNPC, m.ELDAT, 0.0, 1, node, n);
    for (int pos : {n, n + 1}) {
      if (pos >= 1 && pos <= NWEL) eld(elem(pos), 12) = eld(elem(pos), 11);
    }
    if (n < mold) iw(19) = 1;
  } else if (dynamic && iw(18) == -1 && dir == 1 && mold >= 1 && mold <= NWEL - 1) {
    const int e1 = elem(mold + 1), e2 = elem(mold);
    B3[mold - 1] = b3(mold + 1) - eld(e1, 12);
    eld(e1, 11) = eld(e1, 12);
    eld(e2, 11) = b3(mold) - b3(mold - 1);
    L1 = b3(mold) + dL;
  }

  // 9. The winch point.
  int node = 0, n = 0;
  WNCLOC(L1, B1, B3, s, NWEL, m.NREDAT, 0, m.MPMNPC, m.MNPC, m.ELDAT, 0.0, -1, node, n);

  // 10. At most one element boundary per step.
  if (std::abs(n - mold) > 1) {
    unit_write(unit, "*** ERROR during winch run");
    unit_write(unit, Line().A("Winch number . . . . . . . . .  :").I(IW, 6).str());
    unit_write(unit, Line().A("Change in winch length per step :").PE(dL, 13, 5).str());
    unit_write(unit, "larger than actual element length");
    unit_write(unit, "Apply shorter (time) step (or longer elements)");
    IERR = -1;
    ERRRTN("RUN_WINCH", 7010, unit, IERR);
    return;
  }

  // 11. Element-change indicator.
  const int change = n == mold + 1 ? -1 : (n == mold - 1 ? 1 : 0);
  iw(17) = change;
  if (change != 0) ITOPO = -1;

  // 12. Line release.
  if (release) {
    set_status(node, 4, 0, 0);
    if (old_node > 0) set_status(old_node, 4, 0, 0);
    iw(6) = -1;
    ITOPO = -1;
    eld(elem(1), 12) = eld(elem(1), 1);
    iw(13) = node, iw(15) = n, rw(10) = L1;
    return;
  }

  // 13. Boundary conditions and the winch node.
  const M3 A = from(&RWREC[13]), B = from(&RWREC[22]);
  const int ewp = elem(std::clamp(n, 1, NWEL));  // the element at the winch point
  const M3 E = from(&m.ELDAT[static_cast<std::size_t>(m.NREDAT) * (ewp - 1) + 1]);
  const M3 EtAB = mul(mul(transpose(E), A), B);
  const bool new_node = node != old_node;
  if (dynamic && dir == 1 && new_node) {
    if (old_node > 0) {
      copy_status(old_node, node);
      set_status(old_node, 4, 0, 0);
    }
  } else if (new_node) {
    set_status(node, bc_status, bc_dep, bc_code);
    if (change == 1 && old_node > 0) set_status(old_node, 4, 0, 0);
    if (fixed_mode && vessel && old_node > 0) {
      std::copy_n(m.SUPREC.begin() + 12 * static_cast<std::ptrdiff_t>(old_node - 1), 12,
                  m.SUPREC.begin() + 12 * static_cast<std::ptrdiff_t>(node - 1));
      m.SUPFLG[node - 1] = m.SUPFLG[old_node - 1];
      m.SUPFLG[old_node - 1] = 0;
    }
  }
  const bool floater_payout = floater && dynamic && dir == 1 && n >= 1;
  if (!floater_payout) {
    place(node, &RWREC[1]);
    set_rotation(node, EtAB);
    if (dynamic && vessel && dir == -1) {
      VESATT(node, iw(8), m.ICW71, m.XCUR, m.POSVES, m.VESDAT, m.ATTREC);
    }
  }

  // 14. The element at the winch point outside the winch runs from the
  // winch node to the first outside node q; the element inside keeps the
  // part that WNCLOC gave it, which the drum takes up below.
  if (n + 1 <= NWEL) {
    const int e = elem(n + 1);
    const int q = s == -1 ? node1(e) : node2(e);
    const double num = dist(xof(q), &RWREC[1]) - dL;
    eld(e, 12) = num / (1.0 + eps);
    rw(60) = num;
  }
  // When an element left the winch its length in use becomes its full
  // length, and the line table follows. (An element entering keeps the table:
  // it is already consistent with the winch length.)
  const bool left = change == 1 && new_node && mold >= 1;
  if (left) {
    const int e2 = elem(mold);
    eld(e2, 11) = eld(e2, 12);
    if (n >= 1) {
      B3[n - 1] = b3(mold) - eld(e2, 11);
      eld(elem(n), 11) = b3(n) - b3(n - 1);
    }
  }
  // Static: the element beyond gets back its full length, and the old winch
  // node, now free, goes between its outer node and the winch node.
  if (fixed_mode && left && mold + 1 <= NWEL && old_node > 0) {
    const int ep = elem(mold + 1);
    const double l = eld(ep, 11);
    eld(ep, 12) = l;
    const int qp = s == -1 ? node1(ep) : node2(ep);
    const double* xq = xof(qp);
    const double* xw = xof(node);
    const double c = dist(xq, xw);
    const double dold = dist(xof(old_node), xq);
    double F = c > 0.0 ? (dold / eld(ep, 1)) * l / c : 0.0;
    if (F > 0.99 && mold >= 1) F = l / (l + eld(elem(mold), 12));
    double x[3];
    for (int k = 0; k < 3; ++k) x[k] = xq[k] + F * (xw[k] - xq[k]);
    place(old_node, x);
  }

  // 15. Wound nodes on the drum.
  const double R = rw(9);
  const auto drum_length = [&](int pos) {
    const int e = elem(pos);
    if (iw(10) == 1) {
      const double arc = 2.0 * std::numbers::pi * R / iw(20);
      return pos == n ? arc * eld(e, 12) / eld(e, 11) : arc;
    }
    return pos == n ? eld(e, 12) : eld(e, 11);
  };
  const auto advance = [&](double len, int e, double& phi) {
    const double c = 1.0 - (len / R) * (len / R) / 2.0;
    if (!(c >= -1.0)) {
      // A chord longer than the drum diameter has no angle.
      unit_write(unit, "*** ERROR running winch: element longer than the drum diameter");
      unit_write(unit, Line().A("Winch number . . . . . :").I(IW, 6).str());
      unit_write(unit, Line().A("Global element number  :").I(e, 6).str());
      unit_write(unit, Line().A("Length on the drum     :").PE(len, 13, 5).A("   Drum radius :")
                           .PE(R, 13, 5).str());
      IERR = -1;
      ERRRTN("RUN_WINCH", 7020, unit, IERR);
      return false;
    }
    phi += std::acos(c);
    return true;
  };
  double start[3] = {RWREC[1], RWREC[2], RWREC[3]};
  int first_pos = n;
  double phi = 0.0;
  if (floater_payout) {
    // The winch node moves out along the drum's x axis; the next node inward
    // takes the winch point.
    const M3 Bt = transpose(B);
    double x[3];
    for (int k = 0; k < 3; ++k) x[k] = xof(node)[k] + Bt[k] * dL;
    place(node, x);
    const int e = elem(n);
    const int inner = s == -1 ? node2(e) : node1(e);
    place(inner, start);
    if (dofs(inner) == 6 && m.NNODIS >= 12) {
      std::copy_n(m.DISP.begin() + static_cast<std::ptrdiff_t>(m.NNODIS) * (node - 1) + 3, 9,
                  m.DISP.begin() + static_cast<std::ptrdiff_t>(m.NNODIS) * (inner - 1) + 3);
    }
    if (!new_node && nodes.status(master) == kNodeFree) {
      ECC_WINCH(master, node, m.ISTNOD, m.MADOF, m.OFFSET, m.XCUR, m.COEF, m.MPMCEQ, m.MEQN, 0,
                unit, IERR);
      if (IERR == 0) {
        ECC_WINCH(master, inner, m.ISTNOD, m.MADOF, m.OFFSET, m.XCUR, m.COEF, m.MPMCEQ, m.MEQN,
                  0, unit, IERR);
      }
      if (IERR != 0) return ERRRTN("RUN_WINCH", 7000, unit, IERR);
    }
    const double scale = 1.0 - eld(e, 12) / eld(e, 11);
    if (n - 1 >= 1 && !advance(drum_length(n - 1) * scale, elem(n - 1), phi)) return;
    first_pos = n - 1;
  }
  // Wound nodes hang on the node that now carries the winch's condition.
  if (!floater) master = node;
  for (int pos = first_pos; pos >= 1; --pos) {
    const int e = elem(pos);
    const int wound = s == -1 ? node2(e) : node1(e);
    if (!floater_payout || pos < first_pos) {
      const double len = drum_length(pos);
      eld(e, 12) = len;
      if (!advance(len, e, phi)) return;
    }
    const double local[3] = {R * std::sin(phi), 0.0, R * (1.0 - std::cos(phi))};
    const M3 Bt = transpose(B);
    double x[3];
    for (int k = 0; k < 3; ++k) {
      x[k] = start[k] + Bt[k] * local[0] + Bt[k + 3] * local[1] + Bt[k + 6] * local[2];
    }
    place(wound, x);
    set_rotation(wound, mul(mul(mul(transpose(E), A), ry(phi)), B));
    if (floater_payout) continue;
    set_status(wound, 3, master, 2);
    if (floater && nodes.status(master) == kNodeFree) {
      ECC_WINCH(master, wound, m.ISTNOD, m.MADOF, m.OFFSET, m.XCUR, m.COEF, m.MPMCEQ, m.MEQN, 0,
                unit, IERR);
      if (IERR != 0) return ERRRTN("RUN_WINCH", 7000, unit, IERR);
    }
  }

  // 16. Only windable elements may enter the winch.
  if (change == -1 && n >= 1 && B2[n - 1] > 0.0) {
    unit_write(unit, "*** ERROR running winch                      ");
    unit_write(unit, Line().A("Winch number . . . . . . . . . . . . . . . . . :").I(IW, 6).str());
    unit_write(unit, "Element of illegal type attached to the winch   ");
    IERR = -1;
    ERRRTN("RUN_WINCH", 7100, unit, IERR);
    return;
  }

  // 17. The new state.
  iw(13) = node, iw(15) = n, rw(10) = L1;
}

void ADM_RUNWINCH(int MODE, std::span<std::int32_t> IWA, double FSTAT, int NWINCH, int N,
                  const WinchModel& m, const BoundaryModel& bm, std::span<std::int32_t> IWREC,
                  std::span<double> RWREC, std::span<double> WLINE,
                  std::span<const std::int32_t> RUNPTR, std::span<const double> RUNTAB, double T,
                  double H, int& ITOPO, int unit, int& IERR) {
  IERR = 0;
  ITOPO = 0;
  const auto fail = [&](int status) {
    IERR = status;
    ERRRTN("ADM_RUNWINCH", 7000, unit, IERR);
  };
  for (int w = 1; w <= NWINCH; ++w) {
    const std::span<std::int32_t> iw = IWREC.subspan(kWinchWords * static_cast<std::size_t>(w - 1),
                                                     kWinchWords);
    const std::span<double> rw = RWREC.subspan(kWinchValues * static_cast<std::size_t>(w - 1),
                                               kWinchValues);
    const int nwel = iw[16 - 1], start = iw[11 - 1];
    const std::span<double> b1 = WLINE.subspan(start - 1, nwel);
    const std::span<double> b2 = WLINE.subspan(start - 1 + nwel, nwel);
    const std::span<double> b3 = WLINE.subspan(start - 1 + 2 * nwel, nwel);
    int nrun = 0;
    std::span<const double> times, speeds;
    if (MODE == 2 && !RUNPTR.empty()) {
      const int first = RUNPTR[2 * (w - 1)];
      nrun = RUNPTR[2 * (w - 1) + 1];
      times = RUNTAB.subspan(first - 1, nrun);
      speeds = RUNTAB.subspan(N + first - 1, nrun);
    }
    RUN_WINCH(MODE, w, nwel, m, iw, rw, b1, b2, b3, nrun, times, speeds, FSTAT, T, H, ITOPO, unit,
              IERR);
    if (IERR != 0) return fail(-1);
  }
  if (ITOPO == 0) return;
  const int nnod = bm.MPAR[0];
  const NodeStatusTable nodes(m.ISTNOD);
  for (int n = 1; n <= nnod; ++n) {
    if (nodes.status(n) != kNodeDependent) continue;
    const int master = nodes.vessel_or_master(n);
    for (int k = 0; k < 3; ++k) {
      m.OFFSET[3 * static_cast<std::size_t>(n - 1) + k] =
          m.XCUR[3 * static_cast<std::size_t>(n - 1) + k] -
          m.XCUR[3 * static_cast<std::size_t>(master - 1) + k];
    }
  }
  rebuild_equation_system(IWA, MODE == 0 ? 1 : 2, bm, unit, IERR);
  if (IERR == kMisplacedProfile) return fail(kMisplacedProfile);
  if (IERR != 0) return fail(-1);
}

}  // namespace tendra
