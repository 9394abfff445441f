#include "fem/system_formation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/bar_cable_element.h"
#include "fem/beam_element.h"
#include "fem/connector_elements.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_expansion.h"
#include "fem/kernels/formation_context.h"
#include "fem/system_matrices.h"
#include "linalg/assembly.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "linalg/skyline_solver.h"
#include "linalg/solver_dispatch.h"

namespace tendra {

void EFFLOD(double C1, double C2, double C3, int N, std::span<const double> V1,
            std::span<const double> V2, std::span<const double> V3, std::span<const double> V4,
            std::span<double> R, int /*unused*/, int& IERR) {
  IERR = 0;
  for (int i = 0; i < N; ++i) R[i] = C1 * V2[i] + C2 * V1[i] + C3 * V3[i] + V4[i];
}

void ADDVDMP(std::span<const std::int32_t> MPAR, int IMATRIX, std::span<double> SM,
             std::span<double> B, std::span<const double> CV, std::span<const double> VEL,
             std::span<const double> ACC, std::span<const double> CONST,
             std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MSKY,
             std::span<double> W, int unit, int& IERR) {
  IERR = 0;
  const int neq = MPAR[10], ndof = MPAR[2], length = MPAR[11];
  // The VIV damping enters like element damping in the Newmark predictor:
  // matrix coefficient gamma / (beta dt), load C (c5 v + c6 a).
  const double c1 = CONST[0], c5 = CONST[4], c6 = CONST[5];
  for (int i = 0; i < length; ++i) SM[i] += c1 * CV[i];
  if (IMATRIX != 0) return;
  const std::span<double> w = W.first(neq), v = W.subspan(neq, neq);
  std::fill(w.begin(), w.end(), 0.0);
  for (int d = 0; d < ndof; ++d) {
    const int q = MEQN[d];
    if (q > 0) w[q - 1] = -(c5 * VEL[d] + c6 * ACC[d]);
  }
  PRESKY(CV, w, B, v, MSKY, neq, 1, 1, -2, unit, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("ADDVDMP", 1100, unit, IERR);
  }
}

namespace {

CoupledBodyTerms& coupled_body_terms() {
  static CoupledBodyTerms terms;
  return terms;
}

// Formation words (numbered from 1).
enum : int {
  kWMode = 1, kWReference = 2, kWStiffness = 3, kWForces = 4, kWPrescribed = 5, kWVector2 = 6,
  kWVector3 = 7, kWEccentricity = 8, kWIteration = 9, kWSelector = 10, kWMass = 11,
  kWDampRetain = 12, kWFourthRetain = 13, kWConsistent = 14, kWDampFlag = 15, kWStates = 17,
  kWIsolit = 18, kW36 = 36, kWFourth = 39, kWDamping = 40, kWFriction = 41, kWKeepBody = 43,
  kWSprings = 44, kWBodyVector = 50, kWTouchdown = 56, kWSaveLoad = 57
};
// System control words.
enum : int {
  kCNseg = 1, kCNidats = 2, kCNrdats = 3, kCNredat = 6, kCNnodis = 7, kCNres = 12,
  kCIbtang = 38, kCNnskew = 41, kCLcons = 46, kCNsurfe = 60, kCNspr = 67, kCNelstr = 69,
  kCNsbody = 71, kCIbot3d = 72, kCIsolvr = 75, kCDrag = 88, kCPairs = 95, kCTubular = 101
};

// The element whose formulation SYSMAT asks for, with the arrays the
// formulation routines take.
struct CurrentElement {
  const FormationModel* m = nullptr;
  int e = 0, n1 = 0, n2 = 0, seg = 0, mode = 0, joint = 0;
  double s = 0.0;  // ball-joint axial stiffness
  int ield = 0;
  std::span<const std::int32_t> rec;
  std::span<const double> table, t0;
  std::span<double> eld;
  float press = 0.0f;
  double faxg = 0.0, fcorr = 0.0;
  std::array<double, 3> cdamp{};
  const ElementOutputs* out = nullptr;
  int unit = 6;
};

}  // namespace

void register_coupled_body_terms(CoupledBodyTerms terms) {
  coupled_body_terms() = std::move(terms);
}

void DYFORM(const FormationModel& m, int unit, int& IERR) {
  IERR = 0;
  const auto fo = [&](int w) { return m.IFOCTL[w - 1]; };
  const auto cw = [&](int w) { return m.ICTRL[w - 1]; };
  const auto fail = [&](int label, int status) {
    if (IERR == 0 || status != -1) IERR = status;
    ERRRTN("DYFORM", label, unit, IERR);
  };
  const auto unavailable = [&](std::string_view what) {
    unit_write(unit, Line().A(" *** DYFORM: ").A(what).A(" not available in this build").str());
    IERR = -1;
    fail(7000, -1);
  };
  const int mode = fo(kWMode);
  const int lin = mode == 0 || mode == 2 ? 2 : 1;
  if (fo(kWFourth) == -1) m.IFOCTL[kWDampFlag - 1] = m.IFOCTL[kW36 - 1] = 0;
  const bool mass_wanted = fo(kWMass) == 1 || fo(kWDampFlag) == 1;
  const int neq = m.MPAR[10], lstif = m.MPAR[11], nel = cw(kCNelstr);
  const int nnodis = cw(kCNnodis), nres = cw(kCNres), nredat = cw(kCNredat);
  const int nidats = cw(kCNidats), nrdats = cw(kCNrdats);
  const int ibtang = cw(kCIbtang), ibot3d = cw(kCIbot3d);

  ZERSYS(fo(kWStiffness), fo(kWVector2), fo(kWVector3), neq, lstif, m.SM, m.V3, m.V2, m.B, unit,
         IERR);
  if (fo(kWBodyVector) > 0 && fo(kWKeepBody) == 0 && cw(kCNsbody) >= 1) {
    std::fill(m.BODYF.begin(), m.BODYF.begin() + neq, 0.0);
  }
  if ((mode == 3 || mode == 4) && fo(kWMass) == 1) {
    std::fill(m.MASS.begin(), m.MASS.begin() + (fo(kWConsistent) != 0 ? lstif : neq), 0.0);
  }
  std::fill(m.ELRES.begin(), m.ELRES.begin() + static_cast<std::size_t>(nres) * nel, 0.0);

  HYDPRE(cw(kCNseg), m.ISEGD, nidats, m.RSEGD, nrdats, m.RKEY, m.MNPC, m.MPMNPC, m.XCUR, nel,
         m.LINI, m.LINR, m.LELEM, m.NLIN, m.ELRES, nres, m.ELDAT, nredat, 0, IERR);
  if (IERR != 0) return fail(7000, -1);

  // Element work storage, reused for every element.
  const int slot = 12 * nnodis;
  const int lcons = cw(kCLcons);
  const int mslot = lcons * slot - (lcons - 1) * static_cast<int>(std::sqrt(double(slot)));
  std::array<double, 144> ek{}, kbuf{}, mbuf{}, cbuf{}, fbuf{}, tj{};
  std::array<double, 12> el{}, fi{}, fd{}, v2{}, v3{}, emom{};
  std::array<std::int32_t, 12> ieq{};
  std::array<double, 66> contact{};
  std::array<std::int32_t, 5> ident{};
  std::array<double, 8> env{};
  FormationContext ctx;
  CurrentElement cur;
  cur.m = &m;
  cur.mode = mode;
  cur.unit = unit;
  const double damping = mode != 0 ? m.CONST[36 - 1] : 0.0;
  cur.cdamp = {damping, 0.0, 0.0};
  const auto disp = [&](int n) {
    return m.DISP.subspan(static_cast<std::size_t>(nnodis) * (n - 1), nnodis);
  };
  const auto node3 = [](std::span<const double> a, int n) { return a.subspan(3 * (n - 1), 3); };

  ElementFormulations formulations;
  formulations.bar = [&cur, &disp, &node3](int& ierr) {
    const FormationModel& mm = *cur.m;
    CABLE(mm.IFOCTL[kWReference - 1], mm.IFOCTL[kWStiffness - 1], mm.IFOCTL[kWIsolit - 1],
          cur.faxg, cur.eld[0], cur.fcorr, cur.rec, cur.table, 0, cur.press,
          node3(mm.XREF, cur.n1), node3(mm.XREF, cur.n2), disp(cur.n1).first(3),
          disp(cur.n2).first(3), mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)),
          0, cur.out->EK, cur.out->EF, cur.out->CE, mm.IFOCTL[kWDampFlag - 1], cur.cdamp[0],
          cur.unit, ierr);
  };
  formulations.corotational_beam = [&cur, &disp, &node3](std::span<const double> cd, int& ierr) {
    const FormationModel& mm = *cur.m;
    CORTRA(cd[1], cd[2], cd[0], cd[3], cur.eld[0], cur.t0, mm.IFOCTL[kWIsolit - 1] == 2 ? 1 : 0,
           cur.faxg, cur.fcorr, mm.IFOCTL[kWForces - 1],
           mm.IFOCTL[kWStiffness - 1], mm.IFOCTL[kWDampFlag - 1], node3(mm.XCUR, cur.n1),
           node3(mm.XCUR, cur.n2), disp(cur.n2).subspan(3, 9), disp(cur.n1).subspan(3, 9),
           cur.out->T, cur.out->EK, cur.out->CE, cur.out->EF,
           mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)));
    ierr = 0;
  };
  formulations.beam = [&cur, &disp, &node3](int& ierr) {
    const FormationModel& mm = *cur.m;
    const bool own = cur.mode < 3 && mm.IFOCTL[kWStates - 1] > 0;
    const std::size_t h = own ? static_cast<std::size_t>(cur.e - 1) : 0;
    std::size_t hd = 0, hs = 0;
    if (mm.ICTRL[kCPairs - 1] == 1) {
      hs = static_cast<std::size_t>(std::max(mm.IPAIR[2 * (cur.e - 1)] - 1, 0));
      hd = static_cast<std::size_t>(std::max(mm.IPAIR[2 * (cur.e - 1) + 1] - 1, 0));
    }
    static constexpr std::array<double, 3> none{};
    BEAM(mm.IFOCTL[kWReference - 1], mm.IFOCTL[kWStiffness - 1], mm.IFOCTL[kWForces - 1],
         mm.IFOCTL[kWEccentricity - 1], mm.IFOCTL[kWIteration - 1], mm.IFOCTL[kWIsolit - 1],
         cur.faxg, 0, cur.eld[0], cur.t0, cur.table, cur.rec, cur.press,
         disp(cur.n1).subspan(3, 9), disp(cur.n2).subspan(3, 9), node3(mm.XREF, cur.n1),
         node3(mm.XREF, cur.n2), disp(cur.n1).first(3), disp(cur.n2).first(3), none, none,
         cur.fcorr, mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)), 0.0,
         cur.out->T, cur.out->EK, cur.out->EF, mm.IHFLAG.subspan(6 * h, 6),
         mm.STA.subspan(12 * h, 12), mm.STB.subspan(12 * h, 12), 0.0, mm.IFOCTL[kWStates - 1],
         1.0, cur.out->CE, mm.IFOCTL[kWDampFlag - 1], cur.cdamp, mm.HDIR.subspan(hd),
         mm.HSTATE.subspan(hs), cur.rec[25 - 1], cur.unit, ierr);
  };
  formulations.crs0_beam = [&cur](int& ierr) {
    unit_write(cur.unit, " *** DYFORM: stress-strain beam elements (CRS0) not available in this build");
    ierr = -1;
  };
  formulations.connector = [&cur, &disp](int& ierr) {
    const FormationModel& mm = *cur.m;
    const int r = -cur.seg;
    CONECT(mm.INOCOM.subspan(3 * (r - 1), 3), mm.IROT.subspan(3 * (cur.joint - 1), 3), cur.s,
           std::span<const double>(mm.ELDAT.data() + cur.ield, 9), cur.out->T,
           disp(cur.n1).first(3), disp(cur.n1).subspan(3, 9), disp(cur.n2).first(3),
           disp(cur.n2).subspan(3, 9),
           mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)),
           mm.ICTRL[kCNres - 1], cur.out->EK, cur.out->EF, cur.out->CE,
           mm.IFOCTL[kWDampFlag - 1], cur.cdamp, cur.unit, ierr);
  };
  formulations.flex_joint = [&cur, &disp](int& ierr) {
    const FormationModel& mm = *cur.m;
    FLXELM(mm.IFOCTL[kWMode - 1], mm.IFLX.subspan(6 * (cur.joint - 1), 6),
           mm.FDATA.subspan(mm.MPFLX[cur.joint - 1] - 1), cur.t0, disp(cur.n1).subspan(3, 9),
           disp(cur.n2).subspan(3, 9), mm.FSTATE.subspan(4 * (cur.joint - 1), 4), cur.out->T,
           cur.out->EK, cur.out->CE, cur.out->EF,
           mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)),
           mm.ICTRL[kCNres - 1], cur.unit, ierr);
  };

  SysmatInput in;
  in.formulations = std::move(formulations);
  in.IFOCTL = m.IFOCTL, in.IDENT = ident, in.ENV = env, in.ENVF = m.RKEY;
  in.IPAIR = m.IPAIR, in.COEF = m.COEF, in.CPAR = m.CONST;
  for (int e = 1; e <= nel; ++e) {
    const int p = m.MPMNPC[e - 1];
    const int a = m.MNPC[p - 1], b = m.MNPC[p];
    const int r = m.IASNC[e - 1];
    cur.e = e, cur.n1 = a, cur.n2 = b, cur.seg = r;
    cur.eld = m.ELDAT.subspan(static_cast<std::size_t>(nredat) * (e - 1), nredat);
    cur.t0 = std::span<const double>(cur.eld.data() + 1, 9);
    int kind = 0, nd = 12;
    std::span<const std::int32_t> icomp;
    std::span<const float> hyd;
    ident = {e, 0, r, 0, 0};
    if (r < 0) {
      const int type = m.INOCOM[3 * (-r - 1)];
      int icon = m.INOCOM[3 * (-r - 1) + 2];
      kind = type == 4 ? 3 : 4;
      if (kind == 3 && (fo(kWSelector) == icon || fo(kWSelector) == 0)) icon = -icon;
      int iside = 0;
      CONPAR(fo(kWReference), fo(kWEccentricity), icon, nidats, nredat, nnodis, m.MPMNPC, m.MNPC,
             m.IASNC, m.ICONAT, m.ISEGD, m.MPCRS, m.CRSDAT, m.ELDAT, m.XREF, m.DISP, cur.s, tj,
             m.ICTRL, type, m.INOCOM.subspan(3 * (-r - 1), 3), iside, cur.ield, -r, unit, IERR);
      if (IERR != 0) return fail(7000, -1);
      cur.joint = std::abs(icon);
      ident[3] = iside, ident[4] = iside;
      icomp = m.ISEGD.first(std::min<std::size_t>(m.ISEGD.size(), nidats));
      hyd = m.RSEGD.first(std::min<std::size_t>(m.RSEGD.size(), nrdats));
    } else {
      cur.rec = m.ISEGD.subspan(static_cast<std::size_t>(nidats) * (r - 1), nidats);
      kind = cur.rec[0];
      nd = kind == 1 ? 6 : 12;
      icomp = cur.rec;
      hyd = m.RSEGD.subspan(static_cast<std::size_t>(nrdats) * (r - 1), nrdats);
      cur.table = m.CRSDAT.subspan(m.MPCRS[r - 1] - 1, m.MPCRS[r] - m.MPCRS[r - 1]);
      cur.press = hyd[20 - 1];
    }
    ident[1] = kind;
    cur.faxg = mode == 2 ? m.AXF[e - 1] : (m.AXF.empty() ? 0.0 : m.AXF[0]);
    cur.fcorr = mode == 0 && !m.STATV.empty() ? m.STATV[e - 1] : 0.0;

    // Slots: per element where the matrix is retained, else the work storage.
    const bool keep_k = mode == 1 || mode == 4;
    const bool keep_m = mode == 1 || (mode == 2 && fo(kWIsolit) >= 3);
    const bool keep_c = (mode == 1 && fo(kWDamping) > 0) ||
                        (mode == 2 && fo(kWDampRetain) == 1 && fo(kWIsolit) >= 3);
    const bool keep_f = mode == 2 && fo(kWFourthRetain) == 0 && fo(kWFourth) != 0;
    const auto pick = [&](std::span<double> slots, int len, bool keep, std::span<double> own) {
      if (keep && !slots.empty()) return slots.subspan(static_cast<std::size_t>(len) * (e - 1), len);
      return own;
    };
    // Without a retained stiffness the effective matrix is the stiffness
    // itself in modes 0, 3 and 4: SYSMAT then writes it in place.
    const bool direct = !keep_k && mode != 1 && mode != 2;
    const std::span<double> K = pick(m.SKSLOT, slot, keep_k, direct ? std::span<double>(ek) : kbuf);
    const std::span<double> M = pick(m.MSLOT, mslot, keep_m, mbuf);
    const std::span<double> C = pick(m.CSLOT, slot, keep_c, cbuf);
    const std::span<double> F4 = pick(m.FSLOT, slot, keep_f, fbuf);
    if (fo(kWStiffness) == 1) {
      std::fill(K.begin(), K.end(), 0.0);
      if (!direct) ek.fill(0.0);
    }
    if (mass_wanted) std::fill(M.begin(), M.end(), 0.0);
    if (fo(kWDamping) != 0) std::fill(C.begin(), C.end(), 0.0);
    if (fo(kWFourth) > 0) std::fill(F4.begin(), F4.end(), 0.0);
    el.fill(0.0), fi.fill(0.0), fd.fill(0.0), v2.fill(0.0), v3.fill(0.0);
    const std::span<double> T = m.TRANS.subspan(9 * static_cast<std::size_t>(e - 1), 9);
    if (kind == 3) std::copy(tj.begin(), tj.begin() + 9, T.begin());

    const int d1 = m.MADOF[a] - m.MADOF[a - 1], d2 = m.MADOF[b] - m.MADOF[b - 1];
    const bool dyn = mode == 1 || mode == 2;
    const auto motion = [&](std::span<const double> v, int n, int d) {
      if (v.empty()) return v;
      return dyn ? v.subspan(m.MADOF[n - 1] - 1, d) : v.first(std::min<std::size_t>(v.size(), d));
    };
    env = {m.AXF.empty() ? 0.0 : (mode == 2 ? m.AXF[e - 1] : m.AXF[0]),
           m.STATV.empty() ? 0.0 : (mode == 0 ? m.STATV[e - 1] : m.STATV[0]), cur.s, 0.0, 0.0,
           m.caller_value, m.time, m.ramp};
    const ElementOutputs out{K, el, T, M, fi, F4, C, fd, v3, v2};
    cur.out = &out;
    in.ICOMP = icomp, in.HYD = hyd, in.CORDAT = cur.table, in.ELREC = cur.eld;
    in.X1 = node3(m.XCUR, a), in.X2 = node3(m.XCUR, b);
    in.V1 = motion(m.VEL, a, d1), in.V2 = motion(m.VEL, b, d2);
    in.A1 = motion(m.ACC, a, d1), in.A2 = motion(m.ACC, b, d2);
    in.X1REF = node3(m.XREF, a), in.X2REF = node3(m.XREF, b);
    in.R1 = disp(a).subspan(std::min(3, nnodis - 3), nnodis > 3 ? 9 : 0);
    in.R2 = disp(b).subspan(std::min(3, nnodis - 3), nnodis > 3 ? 9 : 0);
    SYSMAT(in, ctx, out, emom, unit, IERR);
    if (IERR != 0) return fail(7000, -1);

    // Effective element matrix and force vector.
    const int n2 = nd * nd;
    if (fo(kWStiffness) == 1) {
      if (mode == 1 || mode == 2) {
        const double cm = m.CONST[1];
        if (fo(kWConsistent) == 1) {
          for (int i = 0; i < n2; ++i) ek[i] = cm * M[i];
        } else {
          for (int i = 0; i < nd; ++i) ek[i * (nd + 1)] = cm * M[i];
        }
        if (fo(kWDamping) > 0) {
          for (int i = 0; i < n2; ++i) ek[i] += m.CONST[0] * C[i];
        }
        for (int i = 0; i < n2; ++i) ek[i] += K[i];
      } else if (!direct) {
        std::copy(K.begin(), K.begin() + n2, ek.begin());
      }
    }
    if (mode == 2) {
      for (int i = 0; i < nd; ++i) el[i] += fi[i];
      if (fo(kWDamping) > 0) {
        for (int i = 0; i < nd; ++i) el[i] += fd[i];
      }
    }
    if (mode == 0 || mode == 2) {
      for (int i = 0; i < nd; ++i) el[i] = -el[i];
    }
    if (cw(kCNnskew) > 0) {
      ADELMS(1, fo(kWStiffness), nd, a, b, 0, m.IASKEW, m.TSKEW, el, ek);
      ADELMS(2, 0, nd, a, b, 0, m.IASKEW, m.TSKEW, v3, ek);
      ADELMS(2, 0, nd, a, b, 0, m.IASKEW, m.TSKEW, v2, ek);
      if (mode == 3 || mode == 4) ADELMS(1, 1, nd, a, b, 0, m.IASKEW, m.TSKEW, fi, M);
    }
    if (kind == 1 && nnodis != 3 && !(d1 == 3 && d2 == 3)) {
      const int nexp = d1 + d2;
      int ierr = 0;
      if (fo(kWStiffness) == 1) ELEXPA(1, 1, d1, d2, nexp, ek, el, unit, ierr);
      else ELEXPA(2, 0, d1, d2, nexp, ek, el, unit, ierr);
      if (ierr == 0 && fo(kWVector2) == 1) ELEXPA(2, 0, d1, d2, nexp, ek, v2, unit, ierr);
      if (ierr == 0 && fo(kWVector3) == 1) ELEXPA(2, 0, d1, d2, nexp, ek, v3, unit, ierr);
      if (ierr != 0) {
        IERR = ierr;
        return fail(7010, -2);
      }
      nd = nexp;
    }
    if (fo(kWStiffness) == 1) {
      const int nsv = fo(kWPrescribed) != 1 ? 0 : ((mode == 1 || mode == 4) ? m.MPAR[8] : 1);
      MADDEM(cw(kCIsolvr), std::span<const double>(ek.data(), static_cast<std::size_t>(nd) * nd),
             m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, m.MSTRUC, e, nd,
             unit, nsv, m.SM, m.B, IERR);
      if (IERR != 0) {
        unit_write(unit, "*** ERROR when adding element contributions");
        unit_write(unit, Line().A("for global element").I(e, 8).str());
        unit_write(unit, "***       to system matrices");
        return fail(7020, -3);
      }
      if ((mode == 3 || mode == 4) && fo(kWMass) == 1) {
        if (fo(kWConsistent) == 1) {
          MADDEM(cw(kCIsolvr), M.first(static_cast<std::size_t>(nd) * nd), m.TCEQ, m.MPAR,
                 m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, m.MSTRUC, e, nd, unit, 0,
                 m.MASS, m.B, IERR);
        } else {
          ADDEV7(M.first(nd), m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ,
                 m.MCEQ, e, nd, unit, m.MASS, ieq, IERR);
        }
        if (IERR != 0) return fail(7020, -3);
      }
    }
    if ((mode == 0 || mode == 2) && fo(kWForces) == 1) {
      ADDEV7(std::span<const double>(el.data(), nd), m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC,
             m.MNPC, m.MPMCEQ, m.MCEQ, e, nd, unit, m.B, ieq, IERR);
      if (IERR != 0) return fail(7040, -4);
    }
    if (r > 0 && (ibtang == -1 || (ibtang == 1 && ibot3d != 0))) {
      const ContactSwitches sw{mode, lin, fo(kWStiffness), fo(kWIteration), fo(kWFriction),
                               fo(kWDamping), fo(kWTouchdown), fo(kWPrescribed)};
      const float radius = hyd[40 - 1];
      const double offset =
          fo(kWTouchdown) == 1 ? (hyd[22 - 1] - hyd[23 - 1]) / m.RKEY[4 - 1] : 0.0;
      const std::span<double> block =
          m.CONTACT.empty()
              ? std::span<double>(contact)
              : m.CONTACT.subspan(static_cast<std::size_t>(kContactResultValues) * (e - 1),
                                  kContactResultValues);
      static thread_local std::array<std::int32_t, 12> iwork{};
      const SeafloorAssembly as{m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ,
                                m.MCEQ, m.MSTRUC, iwork, m.SM, m.B};
      BOT_3D(sw, ibot3d, m.RKEY, m.grid, a, b, nnodis, m.ISTHOR.subspan(4 * (e - 1), 4), m.XCUR,
             m.DISP, m.DISPREF, motion(m.VEL, a, d1), motion(m.VEL, b, d2), motion(m.ACC, a, d1),
             motion(m.ACC, b, d2), m.CONST, m.ELONG.subspan(4 * (e - 1), 4), e, kind, radius,
             offset, cw(kCNnskew), m.IASKEW, m.TSKEW, cw(kCIsolvr), as, block, T, cur.eld[0], unit,
             IERR);
      if (IERR != 0) return fail(7000, -1);
    } else if (r > 0 && ibtang == 1) {
      return unavailable("flat-bottom seafloor springs (IBTANG 1)");
    } else if (r > 0 && ibtang == 2) {
      return unavailable("soil contact elements (IBTANG 2)");
    }
    if (fo(kWVector2) == 1) {
      ADDEV7(std::span<const double>(v2.data(), nd), m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC,
             m.MNPC, m.MPMCEQ, m.MCEQ, e, nd, unit, m.V2, ieq, IERR);
      if (IERR != 0) return fail(7040, -4);
    }
    if (fo(kWVector3) == 1) {
      ADDEV7(std::span<const double>(v3.data(), nd), m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC,
             m.MNPC, m.MPMCEQ, m.MCEQ, e, nd, unit, m.V3, ieq, IERR);
      if (IERR != 0) return fail(7040, -4);
    }
  }

  if (cw(kCNspr) > 0 && fo(kWStiffness) != 0 && fo(kWSprings) != 0) {
    return unavailable("3-D bottom springs");
  }
  if (cw(kCDrag) > 0) return unavailable("drag chains");
  if (cw(kCNsbody) >= 1) {
    if (mode == 4) {
      unit_write(unit, "*** ERROR: COUPLED ANALYSIS NOT YET AVAILABLE");
      unit_write(unit, "IN FREQ. DOMAIN (SEE ROUTINES TNDQAV ETC.)");
      return fail(7000, -1);
    }
    if (!coupled_body_terms()) {
      unit_write(unit, " *** DYFORM: coupled vessel bodies present but no body model registered");
      return fail(7000, -1);
    }
    IERR = coupled_body_terms()(m, unit);
    if (IERR != 0) return fail(7000, -1);
  }
  if (fo(kWSaveLoad) == 2 && mode == 0) std::copy(m.B.begin(), m.B.begin() + neq, m.SAVED.begin());
  if (cw(kCTubular) > 0 || cw(kCNsurfe) > 0) return unavailable("contact elements");
}

void ADMPRASS(int KEEP, std::span<std::int32_t> ICTRL, std::span<std::int32_t> IWA,
              std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
              std::span<const std::int32_t> MADOF, std::span<std::int32_t> MPAR,
              std::span<const std::int32_t> MCEQ, std::span<const std::int32_t> MPMCEQ,
              std::span<std::int32_t> MEQN, std::span<const std::int32_t> MNPEX,
              std::span<const std::int32_t> MSC, std::span<std::int32_t> IADR, int unit,
              int& IERR) {
  IERR = 0;
  const auto fail = [&](int label, int status) {
    IERR = status;
    ERRRTN("ADMPRASS", label, unit, IERR);
  };
  constexpr int kMsky = 25, kMatrix = 43, kScratch = 323;
  constexpr int kCwSolver = 75, kCwLength = 76;
  if (KEEP == 0) {
    for (int n : {kScratch, kMatrix, kMsky}) {
      int ierr = 0;
      DMSREL(IWA, n, 7669, ierr);
      if (ierr < 0) return fail(7669, -4);
    }
  }
  const int start = DMSHDR(IWA, 4);
  int length = DMSFRE(IWA);
  if (length <= 0) return fail(7669, -4);
  ICTRL[kCwLength - 1] = length;
  int ierr = 0;
  MPRASS(ICTRL[kCwSolver - 1], IWA.subspan(static_cast<std::size_t>(start - 1), length), length,
         MNPEX, MADOF, MPMNPC, MNPC, MSC, MPMCEQ, MCEQ, MPAR, MEQN, unit, ierr);
  if (ierr != 0) return fail(7667, -2);
  ICTRL[kCwLength - 1] = length;
  int iadr = 0;
  DEFAL1(IWA, kMsky, length, 1, iadr, 7669, ierr);
  if (ierr != 0) return fail(7669, -4);
  if (iadr != start) return fail(7670, -5);
  IADR[0] = iadr;
  DEFAL1(IWA, kMatrix, MPAR[11], 2, IADR[1], 7669, ierr);
  if (ierr != 0) return fail(7669, -4);
  DEFAL1(IWA, kScratch, MPAR[11], 2, IADR[2], 7669, ierr);
  if (ierr != 0) return fail(7669, -4);
}

}  // namespace tendra
