#include "fem/system_formation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/bar_cable_element.h"
#include "fem/beam_element.h"
#include "fem/connector_elements.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_expansion.h"
#include "fem/kernels/formation_context.h"
#include "fem/stress_strain_beam.h"
#include "fem/system_matrices.h"
#include "linalg/assembly.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "linalg/skyline_solver.h"
#include "linalg/solver_dispatch.h"
#include "seafloor/drag_chain.h"
#include "seafloor/global_springs.h"
#include "seafloor/seafloor_geometry.h"
#include "seafloor/seafloor_soil.h"
#include "seafloor/seafloor_springs.h"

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
  kWSprings = 44, kWBodyVector = 50, kWTouchdown = 56, kWSaveLoad = 57, kWRoller = 35,
  kWPipe = 58, kWCrs0Reference = 60
};
// System control words.
enum : int {
  kCNseg = 1, kCNidats = 2, kCNrdats = 3, kCNredat = 6, kCNnodis = 7, kCNres = 12,
  kCIbtang = 38, kCNnskew = 41, kCLcons = 46, kCNsurfe = 60, kCNspr = 67, kCNelstr = 69,
  kCNsbody = 71, kCIbot3d = 72, kCIsolvr = 75, kCNscpt = 79, kCDrag = 88, kCDragPoints = 89,
  kCPairs = 95, kCTubular = 101
};

// The heading blocks of the trench units: local soil results on unit 77,
// trench results on unit 97 + formation mode. Each formation rewrites them.
void write_trench_headings(int mode) {
  const auto open = [](int u) {
    if (unit_connected(u)) return true;
    return unit_open(u, "fort." + std::to_string(u), UnitOpen{}) == 0;
  };
  if (open(77)) {
    unit_write(77, "#  Results (local sys): ");
    unit_write(77, "#      dis(1)        fs(1)       rks(1)       dis(2)        fs(2)       rks(2)"
                   "       dis(3)        fs(3)       rks(3)");
  }
  const int u = 97 + mode;
  if (open(u)) {
    unit_write(u, "#  Trench results: ");
    unit_write(u, "#  Arc length  Tr. depth  Tr. width   Stiff. U   Stiff. V   Stiff. W   React. U"
                  "   React. V   React. W Br. force?          X            Y            Z"
                  "         Zbot");
  }
}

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

// The drag chains hung from element ends (nodal components of kind 16):
// each chain's stiffness and the negated force it takes from its node, at
// the translations of that end.
void drag_chains(const FormationModel& m, int mode, int nsv, const SeafloorAssembly& as, int unit,
                 int& IERR) {
  IERR = 0;
  const auto fo = [&](int w) { return m.IFOCTL[w - 1]; };
  const auto cw = [&](int w) { return m.ICTRL[w - 1]; };
  int lrec = 0;
  DRCLEN(cw(kCDragPoints), lrec);
  const SeafloorLookup look = seafloor_lookup_options(cw(kCIbtang), cw(kCIbot3d));
  std::array<double, 144> ek{};
  std::array<double, 12> ev{};
  std::array<double, 9> k{}, k2{}, k3{};
  std::array<double, 3> f{}, normal{};
  std::array<double, 2> p{};
  int chain = 0;
  for (std::size_t c = 0; c + 3 <= m.INOCOM.size(); c += 3) {
    if (m.INOCOM[c] != 16) continue;
    ++chain;
    const std::size_t r0 = static_cast<std::size_t>(lrec) * (chain - 1);
    if (lrec < 16 || r0 + lrec > m.DRAG.size()) {
      unit_write(unit, " *** DYFORM: no record for drag chain" + fmt_i(chain, 6));
      IERR = -1;
      return;
    }
    const std::span<double> rec = m.DRAG.subspan(r0, lrec);
    const int e = m.INOCOM[c + 1], end = m.INOCOM[c + 2];
    const int node = static_cast<int>(std::lround(rec[12 - 1]));
    const int pe = m.MPMNPC[e - 1];
    const int a = m.MNPC[pe - 1], b = m.MNPC[pe];
    const int d1 = m.MADOF[a] - m.MADOF[a - 1], d2 = m.MADOF[b] - m.MADOF[b - 1];
    double xe = 0.0, ye = 0.0, zb = 0.0;
    DRCEND(rec, xe, ye);
    GETDEP(xe, ye, look.ibtang, look.grid, 0, m.grid.data, m.grid.frame, m.grid.header, m.grid.ngx,
           m.grid.ngy, m.soil.BOTPAR, m.RKEY, zb, normal, unit, IERR);
    if (IERR != 0) return;
    const std::span<const double> x = m.XCUR.subspan(3 * static_cast<std::size_t>(node - 1), 3);
    DCEMAT(x, zb, fo(kWIteration) == 0 ? 1 : 0, 0, rec, p, f, k, k2, k3, {}, unit, IERR);
    if (IERR != 0) return;
    const int nd = d1 + d2, o = end == 1 ? 0 : d1;
    std::fill(ek.begin(), ek.begin() + nd * nd, 0.0);
    std::fill(ev.begin(), ev.begin() + nd, 0.0);
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) ek[(o + i) + nd * (o + j)] = k[i + 3 * j];
      ev[o + j] = -f[j];
    }
    if (fo(kWStiffness) == 1) {
      MADDEM(cw(kCIsolvr), std::span<const double>(ek.data(), static_cast<std::size_t>(nd) * nd),
             m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, m.MSTRUC, e, nd,
             unit, nsv, m.SM, m.B, IERR);
      if (IERR != 0) return;
    }
    if ((mode == 0 || mode == 2) && fo(kWForces) == 1 && fo(kWVector3) == 1) {
      ADDEV7(std::span<const double>(ev.data(), nd), m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC,
             m.MNPC, m.MPMCEQ, m.MCEQ, e, nd, unit, m.B, as.IWORK, IERR);
      if (IERR != 0) return;
    }
  }
}

}  // namespace

std::vector<std::int32_t> formation_record() {
  std::vector<std::int32_t> r(kFormationWords, 0);
  r[kWSelector - 1] = -1;
  return r;
}

void register_coupled_body_terms(CoupledBodyTerms terms) {
  coupled_body_terms() = std::move(terms);
}

void DYFORM(const FormationModel& m, int unit, int& IERR) {
  IERR = 0;
  const auto fo = [&](int w) { return m.IFOCTL[w - 1]; };
  const auto cw = [&](int w) { return m.ICTRL[w - 1]; };
  const int mode = fo(kWMode);
  // The trench units are closed when the formation ends, also on a failure.
  bool trench = false;
  const auto close_trench = [&]() {
    if (!trench) return;
    for (int u : {77, 97 + mode}) {
      if (unit_connected(u)) unit_close(u);
    }
    trench = false;
  };
  const auto fail = [&](int label, int status) {
    close_trench();
    if (IERR == 0 || status != -1) IERR = status;
    ERRRTN("DYFORM", label, unit, IERR);
  };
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

  // Trench output of the soil contact elements.
  if (ibtang == 2) {
    int largest = 0;
    for (int g = 1; g <= cw(kCNseg); ++g) {
      const std::size_t w5 = static_cast<std::size_t>(15 * (g - 1) + 4);
      if (w5 < m.soil.MSOPT.size()) largest = std::max(largest, m.soil.MSOPT[w5]);
    }
    if (largest > 0) {
      write_trench_headings(mode);
      trench = true;
    }
  }

  HYDPRE(cw(kCNseg), m.ISEGD, nidats, m.RSEGD, nrdats, m.RKEY, m.MNPC, m.MPMNPC, m.XCUR, nel,
         m.LINI, m.LINR, m.LELEM, m.NLIN, m.ELRES, nres, m.ELDAT, nredat, 0, IERR);
  if (IERR != 0) return fail(7000, -1);

  // Element work storage, reused for every element.
  const int slot = 12 * nnodis;
  const int lcons = cw(kCLcons);
  const int mslot = lcons * slot - (lcons - 1) * static_cast<int>(std::sqrt(double(slot)));
  std::array<double, 144> ek{}, kbuf{}, mbuf{}, cbuf{}, fbuf{}, tj{};
  // The five element vectors share one block, cleared by one store per
  // element: for arrays this small the start-up of each clear costs more
  // than the clearing itself.
  std::array<double, 60> vectors{};
  const std::span<double, 12> el(vectors.data(), 12), fi(vectors.data() + 12, 12),
      fd(vectors.data() + 24, 12), v2(vectors.data() + 36, 12), v3(vectors.data() + 48, 12);
  std::array<double, 12> emom{};
  std::array<std::int32_t, 12> ieq{};
  std::array<double, 66> contact{};
  std::array<std::int32_t, 5> ident{};
  std::array<double, 8> env{};
  FormationContext ctx;
  CurrentElement cur;
  // Equation numbers of one element (contact elements have up to 18 dofs).
  std::array<std::int32_t, 24> iwork{};
  const SeafloorAssembly as{m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ,
                            m.MCEQ, m.MSTRUC, iwork, m.SM, m.B};
  const int nsv_rule = fo(kWPrescribed) != 1 ? 0 : ((mode == 1 || mode == 4) ? m.MPAR[8] : 1);
  int trench_head = 0;
  cur.m = &m;
  cur.mode = mode;
  cur.unit = unit;
  const double damping = mode != 0 ? m.CONST[36 - 1] : 0.0;
  cur.cdamp = {damping, 0.0, 0.0};
  const auto disp = [&](int n) {
    return m.DISP.subspan(static_cast<std::size_t>(nnodis) * (n - 1), nnodis);
  };
  const auto node3 = [](std::span<const double> a, int n) { return a.subspan(3 * (n - 1), 3); };
  static constexpr std::array<double, 3> kStill{};
  const std::span<const double> still(kStill);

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
  formulations.crs0_beam = [&cur, &disp, &node3](int& ierr) {
    const FormationModel& mm = *cur.m;
    Crs0Element c;
    if (!crs0_element(mm.crs0, mm.MPCRS, cur.seg, cur.e, cur.rec[25 - 1], c)) {
      unit_write(cur.unit, Line().A(" *** DYFORM: no wall points or material states for the"
                                    " stress-strain beam element").I(cur.e, 8).str());
      ierr = -1;
      return;
    }
    static constexpr std::array<double, 3> none{};
    SSBEAM(mm.IFOCTL[kWCrs0Reference - 1], mm.IFOCTL[kWStiffness - 1], mm.IFOCTL[kWForces - 1],
           mm.IFOCTL[kWEccentricity - 1], mm.IFOCTL[kWIteration - 1], 0, cur.eld[0], cur.eld[11],
           cur.t0, c.crs, cur.rec[6 - 1], disp(cur.n1).subspan(3, 9), disp(cur.n2).subspan(3, 9),
           node3(mm.XREF, cur.n1), node3(mm.XREF, cur.n2), disp(cur.n1).first(3),
           disp(cur.n2).first(3), none, none,
           mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)), 0.0,
           cur.out->T, cur.out->EK, cur.out->EF, cur.out->CE, mm.IFOCTL[kWDampFlag - 1], cur.cdamp,
           c.wall, c.state, c.nc, cur.unit, ierr);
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
    vectors.fill(0.0);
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
    if (!m.FLOW.empty()) {
      // A structure at rest: the relative flow is the current itself.
      in.VREL1 = node3(m.FLOW, a), in.VREL2 = node3(m.FLOW, b);
      in.AW1 = in.AW2 = still;
    }
    in.R1 = disp(a).subspan(std::min(3, nnodis - 3), nnodis > 3 ? 9 : 0);
    in.R2 = disp(b).subspan(std::min(3, nnodis - 3), nnodis > 3 ? 9 : 0);
    SYSMAT(in, ctx, out, emom, unit, IERR);
    if (IERR != 0) return fail(7000, -1);

    // Soil contact points of the element, added before the matrices are
    // combined.
    if (r > 0 && ibtang == 2) {
      if (m.soil.IPSCP.size() < static_cast<std::size_t>(e) ||
          m.soil.MSOPT.size() < static_cast<std::size_t>(15) * r ||
          m.soil.SOIPAR.size() < static_cast<std::size_t>(650) * r) {
        unit_write(unit, " *** DYFORM: no soil contact tables for element" + fmt_i(e, 8));
        IERR = -1;
        return fail(7000, -1);
      }
      const int iscp = m.soil.IPSCP[e - 1], nscpt = cw(kCNscpt);
      if (iscp < 0 || iscp > nscpt) {
        unit_write(unit, " Error in DYFORM?");
        unit_write(unit, Line().A(" TIME   =").G(m.time, 25, 16).str());
        unit_write(unit, Line().A(" LITER  =").I(fo(kWIteration), 12).str());
        unit_write(unit, Line().A(" IEL    =").I(e, 12).str());
        unit_write(unit, Line().A(" ISCP   =").I(iscp, 12).A(" NSCPT  =").I(nscpt, 12).str());
        FLUSTD();
        // A pointer beyond the point tables cannot be followed.
        if (iscp > nscpt) {
          IERR = -1;
          return fail(7000, -1);
        }
      } else if (iscp > 0) {
        float s1 = 0.0f, s2 = 0.0f;
        LINCOO(s1, s2, e, m.ISEGD, nidats, m.soil.LINFEM, m.IASNC, m.RSEGD, nrdats, m.ICTRL, unit,
               IERR);
        if (IERR != 0) return fail(7000, -1);
        const double t = fo(kWIteration) == 0 ? m.time - m.CONST[26 - 1] : m.time;
        const std::size_t p0 = static_cast<std::size_t>(iscp - 1) * kContactPointWords;
        if (p0 >= m.soil.POINTS.size()) {
          unit_write(unit, " *** DYFORM: no soil contact point records for element" + fmt_i(e, 8));
          IERR = -1;
          return fail(7000, -1);
        }
        const std::span<double> recs = m.soil.POINTS.subspan(p0);
        SEAFLO(K, C, el, recs, in.X1, in.X2, in.R1, in.R2, T, cur.t0, in.V1, in.V2, in.A1, in.A2,
               d1, d2, kind, m.soil.SOIPAR.subspan(static_cast<std::size_t>(650) * (r - 1), 650),
               m.soil.MSOPT.subspan(static_cast<std::size_t>(15) * (r - 1), 15), m.grid.data,
               m.grid.frame, m.grid.header, m.grid.ngx, m.grid.ngy, m.ICTRL, m.soil.BOTPAR, hyd,
               s1, s2, m.CONST, m.RKEY, m.IFOCTL, e, 0, 0, m.soil.IPSCP, 0, 0, t, m.soil.RESULTS,
               trench_head, unit, IERR);
        if (IERR != 0) return fail(7000, -1);
      }
    }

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
      const int nsv = nsv_rule;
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
    if (r > 0 && ibtang == 1 && ibot3d == 0) {
      const SeafloorSwitches sw{lin, fo(kWStiffness), fo(kWIteration), fo(kWFriction),
                                fo(kWTouchdown), mode, fo(kWPrescribed)};
      const SpringSeafloor sf{m.RKEY[4 - 1], m.RKEY[8 - 1],  m.RKEY[9 - 1], m.RKEY[10 - 1],
                              m.RKEY[11 - 1], m.RKEY[7 - 1], hyd[22 - 1],   hyd[23 - 1]};
      if (m.CONTACT.size() < static_cast<std::size_t>(kContactResultValues) * e) {
        unit_write(unit, " *** DYFORM: the seafloor result array has no block for element" +
                             fmt_i(e, 8));
        IERR = -1;
        return fail(7000, -1);
      }
      BOTTOM(sw, cw(kCIsolvr), cw(kCNnskew), e, kind, sf, a, b, nnodis, as,
             m.ISTHOR.subspan(4 * static_cast<std::size_t>(e - 1), 4), m.XCUR, m.DISP, m.DISPREF,
             m.ELONG.subspan(4 * static_cast<std::size_t>(e - 1), 4), m.IASKEW, m.TSKEW,
             m.CONTACT, unit, IERR);
      if (IERR != 0) return fail(7000, -1);
    } else if (r > 0 && (ibtang == -1 || ibtang == 1)) {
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
      BOT_3D(sw, ibot3d, m.RKEY, m.grid, a, b, nnodis, m.ISTHOR.subspan(4 * (e - 1), 4), m.XCUR,
             m.DISP, m.DISPREF, motion(m.VEL, a, d1), motion(m.VEL, b, d2), motion(m.ACC, a, d1),
             motion(m.ACC, b, d2), m.CONST, m.ELONG.subspan(4 * (e - 1), 4), e, kind, radius,
             offset, cw(kCNnskew), m.IASKEW, m.TSKEW, cw(kCIsolvr), as, block, T, cur.eld[0], unit,
             IERR);
      if (IERR != 0) return fail(7000, -1);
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

  close_trench();

  if (cw(kCNspr) > 0 && fo(kWStiffness) != 0 && fo(kWSprings) != 0) {
    // Mode 1 keeps the springs' damping in the per-element damping slots.
    const bool slots = mode != 1 || m.CSLOT.size() >= static_cast<std::size_t>(slot) * nel;
    if (m.ISPRIN.size() < static_cast<std::size_t>(6) * cw(kCNspr)) {
      unit_write(unit, " *** DYFORM: no records for the bottom springs");
      IERR = -1;
    } else if (slots) {
      ADM_ADSPRI(lin, fo(kWStiffness), mode, fo(kWIteration), fo(kWPrescribed), cw(kCIsolvr),
                 cw(kCNspr), m.CONST, as, m.VEL, m.ACC, m.CSLOT, slot, m.ISPRIN, m.RSPRIN, unit,
                 IERR);
    } else {
      unit_write(unit, " *** DYFORM: no damping slots for the bottom springs");
      IERR = -1;
    }
    if (IERR != 0) return fail(7000, -1);
  }
  if (cw(kCDrag) > 0) {
    drag_chains(m, mode, nsv_rule, as, unit, IERR);
    if (IERR != 0) return fail(7000, -1);
  }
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
  if (cw(kCTubular) > 0 || cw(kCNsurfe) > 0) {
    const ContactElements& c = m.contact;
    if (c.model == nullptr) {
      unit_write(unit, " *** DYFORM: contact elements present but no contact tables given");
      IERR = -1;
      return fail(7000, -1);
    }
    ContactControl ctl;
    ctl.mode = mode;
    ctl.store = fo(kWIteration);
    ctl.dt = c.dt;
    ctl.roller_switch = fo(kWRoller);
    ctl.pip_switch = fo(kWPipe);
    ctl.IFOCTL = m.IFOCTL;
    ctl.TIP = m.CONST;
    ctl.fR = c.fR, ctl.fT = c.fT, ctl.fP = c.fP;
    ctl.out_selector = fo(kWSaveLoad);
    ctl.tensioner_selector = c.tensioner_selector;
    ctl.general_selector = c.general_selector;
    CNTADD(ctl, *c.model, m.VEL, c.INC, c.NC, c.REC, c.RESULT, c.ROLRES, as, m.SAVED, unit, IERR);
    if (IERR != 0) return fail(7000, -1);
  }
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
