#include "fem/system_formation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "fem/bar_cable_element.h"
#include "fem/beam_element.h"
#include "fem/connector_elements.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_expansion.h"
#include "fem/kernels/formation_context.h"
#include "fem/stress_strain_beam.h"
#include "fem/system_matrices.h"
#include "linalg/assembly.h"
#include "linalg/equation_numbers.h"
#include "linalg/skyline_solver.h"
#include "linalg/solver_codes.h"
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
  kCNseg = 1, kCNidats = 2, kCNrdats = 3, kCNredat = 6, kCNnodis = 7, kCNres = 12, kCNcur = 16,
  kCIbtang = 38, kCNnskew = 41, kCLcons = 46, kCNsurfe = 60, kCNspr = 67, kCNelstr = 69,
  kCNsbody = 71, kCIbot3d = 72, kCIsolvr = 75, kCNscpt = 79, kCDrag = 88, kCDragPoints = 89,
  kCTubular = 101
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
  std::span<const double> flex;  // the flex joint's data in FDATA
  std::span<double> eld;
  float press = 0.0f;
  double faxg = 0.0, fcorr = 0.0;
  std::array<double, 3> cdamp{};
  const ElementOutputs* out = nullptr;
  int unit = 6;
};

// The nodal displacement block of node n (NNODIS values) and the three
// values of node n in a nodal triplet array.
std::span<const double> formation_disp(const FormationModel& m, int n) {
  const int nnodis = m.ICTRL[kCNnodis - 1];
  return m.DISP.subspan(static_cast<std::size_t>(nnodis) * (n - 1), nnodis);
}
std::span<const double> formation_node3(std::span<const double> a, int n) {
  return a.subspan(3 * (n - 1), 3);
}

// The set-up of the linear time integration and the eigenvalue and VIV
// analyses (modes 1, 3 and 4) keep the matrices they form as the result:
// beams give them the consistent stiffness of their formulation. The Newton
// iterations (modes 0 and 2) take the derivative of the end forces.
bool consistent_beam_stiffness(int mode) {
  return mode == 1 || mode == 3 || mode == 4;
}

// The element formulations SYSMAT calls, bound to the element in hand.
ElementFormulations bind_element_formulations(CurrentElement& cur) {
  ElementFormulations formulations;
  formulations.bar = [&cur](int& ierr) {
    const FormationModel& mm = *cur.m;
    CABLE(mm.IFOCTL[kWReference - 1], mm.IFOCTL[kWStiffness - 1], mm.IFOCTL[kWIsolit - 1], cur.faxg,
          cur.eld[0], cur.fcorr, cur.rec, cur.table, 0, cur.press, formation_node3(mm.XREF, cur.n1),
          formation_node3(mm.XREF, cur.n2), formation_disp(mm, cur.n1).first(3),
          formation_disp(mm, cur.n2).first(3),
          mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)), 0,
          cur.out->EK, cur.out->EF, cur.out->CE, mm.IFOCTL[kWDampFlag - 1], cur.cdamp[0], cur.unit,
          ierr);
  };
  formulations.corotational_beam = [&cur](std::span<const double> cd, int& ierr) {
    const FormationModel& mm = *cur.m;
    const int given =
        mm.IFOCTL[kWIsolit - 1] == 2 ? 1 : (consistent_beam_stiffness(cur.mode) ? 2 : 0);
    CORTRA(cd[1], cd[2], cd[0], cd[3], cur.eld[0], cur.t0, given, cur.faxg, cur.fcorr,
           mm.IFOCTL[kWForces - 1], mm.IFOCTL[kWStiffness - 1], mm.IFOCTL[kWDampFlag - 1],
           formation_node3(mm.XCUR, cur.n1), formation_node3(mm.XCUR, cur.n2),
           formation_disp(mm, cur.n2).subspan(3, 9), formation_disp(mm, cur.n1).subspan(3, 9),
           cur.out->T, cur.out->EK, cur.out->CE, cur.out->EF,
           mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)));
    ierr = 0;
  };
  formulations.beam = [&cur](int& ierr) {
    const FormationModel& mm = *cur.m;
    // A beam reads its own hysteresis states where the model keeps them per
    // element: always in the static and time-step passes, in the modal and
    // element-matrix passes when the caller hands them.
    const bool own = mm.IFOCTL[kWStates - 1] > 0 &&
                     (cur.mode < 3 || mm.IHFLAG.size() >= 6 * static_cast<std::size_t>(cur.e));
    const std::size_t h = own ? static_cast<std::size_t>(cur.e - 1) : 0;
    std::size_t hd = 0, hs = 0;
    if (mm.MEMPOS.size() >= 2 * static_cast<std::size_t>(cur.e)) {
      hs = static_cast<std::size_t>(std::max(mm.MEMPOS[2 * (cur.e - 1)] - 1, 0));
      hd = static_cast<std::size_t>(std::max(mm.MEMPOS[2 * (cur.e - 1) + 1] - 1, 0));
    }
    static constexpr std::array<double, 3> none{};
    BEAM(mm.IFOCTL[kWReference - 1], mm.IFOCTL[kWStiffness - 1], mm.IFOCTL[kWForces - 1],
         mm.IFOCTL[kWEccentricity - 1], mm.IFOCTL[kWIteration - 1], mm.IFOCTL[kWIsolit - 1],
         cur.faxg, consistent_beam_stiffness(cur.mode) ? 1 : 0, cur.eld[0], cur.t0, cur.table,
         cur.rec, cur.press, formation_disp(mm, cur.n1).subspan(3, 9),
         formation_disp(mm, cur.n2).subspan(3, 9), formation_node3(mm.XREF, cur.n1),
         formation_node3(mm.XREF, cur.n2), formation_disp(mm, cur.n1).first(3),
         formation_disp(mm, cur.n2).first(3), none, none, cur.fcorr,
         mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)), 0.0,
         cur.out->T, cur.out->EK, cur.out->EF, mm.IHFLAG.subspan(6 * h, 6),
         mm.STA.subspan(12 * h, 12), mm.STB.subspan(12 * h, 12), 0.0, mm.IFOCTL[kWStates - 1],
         mm.caller_value, cur.out->CE, mm.IFOCTL[kWDampFlag - 1], cur.cdamp, mm.HDIR.subspan(hd),
         mm.HSTATE.subspan(hs), cur.rec[25 - 1], cur.unit, ierr);
  };
  formulations.crs0_beam = [&cur](int& ierr) {
    const FormationModel& mm = *cur.m;
    Crs0Element c;
    if (!crs0_element(mm.crs0, mm.MPCRS, cur.seg, cur.e, cur.rec[25 - 1], c)) {
      unit_write(cur.unit, Line()
                               .A(" *** DYFORM: no wall points or material states for the"
                                  " stress-strain beam element")
                               .I(cur.e, 8)
                               .str());
      ierr = -1;
      return;
    }
    static constexpr std::array<double, 3> none{};
    SSBEAM(mm.IFOCTL[kWCrs0Reference - 1], mm.IFOCTL[kWStiffness - 1], mm.IFOCTL[kWForces - 1],
           mm.IFOCTL[kWEccentricity - 1], mm.IFOCTL[kWIteration - 1], 0, cur.eld[0], cur.eld[11],
           cur.t0, c.crs, cur.rec[6 - 1], formation_disp(mm, cur.n1).subspan(3, 9),
           formation_disp(mm, cur.n2).subspan(3, 9), formation_node3(mm.XREF, cur.n1),
           formation_node3(mm.XREF, cur.n2), formation_disp(mm, cur.n1).first(3),
           formation_disp(mm, cur.n2).first(3), none, none,
           mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)), 0.0,
           cur.out->T, cur.out->EK, cur.out->EF, cur.out->CE, mm.IFOCTL[kWDampFlag - 1], cur.cdamp,
           c.wall, c.state, c.nc, cur.unit, ierr);
  };
  formulations.connector = [&cur](int& ierr) {
    const FormationModel& mm = *cur.m;
    const int r = -cur.seg;
    CONECT(mm.INOCOM.subspan(3 * (r - 1), 3), mm.IROT.subspan(3 * (cur.joint - 1), 3), cur.s,
           std::span<const double>(mm.ELDAT.data() + cur.ield, 9), cur.out->T,
           formation_disp(mm, cur.n1).first(3), formation_disp(mm, cur.n1).subspan(3, 9),
           formation_disp(mm, cur.n2).first(3), formation_disp(mm, cur.n2).subspan(3, 9),
           mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)),
           mm.ICTRL[kCNres - 1], cur.out->EK, cur.out->EF, cur.out->CE, mm.IFOCTL[kWDampFlag - 1],
           cur.cdamp, cur.unit, ierr);
  };
  formulations.flex_joint = [&cur](int& ierr) {
    const FormationModel& mm = *cur.m;
    FLXELM(mm.IFOCTL[kWMode - 1], mm.IFLX.subspan(6 * (cur.joint - 1), 6), cur.flex, cur.t0,
           formation_disp(mm, cur.n1).subspan(3, 9), formation_disp(mm, cur.n2).subspan(3, 9),
           mm.FSTATE.subspan(4 * (cur.joint - 1), 4), cur.out->T, cur.out->EK, cur.out->CE,
           cur.out->EF,
           mm.ELRES.subspan(static_cast<std::size_t>(mm.ICTRL[kCNres - 1]) * (cur.e - 1)),
           mm.ICTRL[kCNres - 1], cur.unit, ierr);
  };

  return formulations;
}

// What the steps of one formation share: the model and its switches, the
// element work storage reused for every element, and the element in hand.
struct Formation {
  Formation(const FormationModel& model, int unit_, int& ierr_)
      : m(model),
        unit(unit_),
        ierr(ierr_),
        mode(model.IFOCTL[kWMode - 1]),
        lin(mode == 0 || mode == 2 ? 2 : 1),
        neq(model.MPAR[10]),
        lstif(model.MPAR[11]),
        nel(cw(kCNelstr)),
        nnodis(cw(kCNnodis)),
        nres(cw(kCNres)),
        nredat(cw(kCNredat)),
        nidats(cw(kCNidats)),
        nrdats(cw(kCNrdats)),
        ibtang(cw(kCIbtang)),
        ibot3d(cw(kCIbot3d)),
        slot(12 * nnodis),
        mslot(cw(kCLcons) * slot - (cw(kCLcons) - 1) * static_cast<int>(std::sqrt(double(slot)))),
        nsv_rule(fo(kWPrescribed) != 1 ? 0 : ((mode == 1 || mode == 4) ? model.MPAR[8] : 1)),
        as{model.TCEQ,   model.MPAR, model.MADOF,  model.MEQN, model.MPMNPC, model.MNPC,
           model.MPMCEQ, model.MCEQ, model.MSTRUC, iwork,      model.SM,     model.B} {}

  int fo(int w) const { return m.IFOCTL[w - 1]; }
  int cw(int w) const { return m.ICTRL[w - 1]; }
  // Velocities or accelerations of the d dofs of node n: the node's own
  // values in the dynamic modes, the first d values otherwise.
  std::span<const double> motion(std::span<const double> v, int n, int d) const {
    if (v.empty()) return v;
    return mode == 1 || mode == 2 ? v.subspan(m.MADOF[n - 1] - 1, d)
                                  : v.first(std::min<std::size_t>(v.size(), d));
  }
  // The trench units are closed when the formation ends, also on a failure.
  void close_trench() {
    if (!trench) return;
    for (int u : {77, 97 + mode}) {
      if (unit_connected(u)) unit_close(u);
    }
    trench = false;
  }
  // Ends the formation at `label`; a status of -1 keeps the status of the
  // routine that failed. False, so that a step returns it.
  bool stop(int label, int status) {
    close_trench();
    if (ierr == 0 || status != -1) ierr = status;
    ERRRTN("DYFORM", label, unit, ierr);
    return false;
  }

  const FormationModel& m;
  const int unit;
  int& ierr;
  const int mode;
  const int lin;  // linearisation code of the seafloor routines
  const int neq, lstif, nel, nnodis, nres, nredat, nidats, nrdats, ibtang, ibot3d;
  const int slot, mslot;     // lengths of a matrix slot and of a mass slot
  const int nsv_rule;        // prescribed-displacement switch of the assembly
  bool mass_wanted = false;  // the mass slot is zeroed for SYSMAT
  // The element's damping matrix is retained from the pass that formed it,
  // so that a pass which does not form it still has its damping force.
  bool damping_kept = false;
  bool trench = false;
  int trench_head = 0;

  // Element work storage, reused for every element.
  std::array<double, 144> ek{}, kbuf{}, mbuf{}, cbuf{}, fbuf{}, tj{};
  // The five element vectors share one block, cleared together for each
  // element: for arrays this small the start-up of each clear costs more
  // than the clearing itself.
  std::array<double, 60> vectors{};
  std::span<double, 12> el{vectors.data(), 12}, fi{vectors.data() + 12, 12},
      fd{vectors.data() + 24, 12}, v2{vectors.data() + 36, 12}, v3{vectors.data() + 48, 12};
  std::array<double, 12> emom{};
  std::array<std::int32_t, 12> ieq{};
  int equations_of = 0, equations_nd = 0;  // the element and dof count ieq holds
  std::array<double, 66> contact{};
  std::array<std::int32_t, 5> ident{};
  std::array<double, 8> env{};
  FormationContext ctx;
  CurrentElement cur;
  // Equation numbers of one element (contact elements have up to 18 dofs).
  std::array<std::int32_t, 24> iwork{};
  const SeafloorAssembly as;
  SysmatInput in;

  // The element in hand: end nodes, segment (negative: connector), kind,
  // dofs of the element and of its ends, component records and slots.
  int e = 0, a = 0, b = 0, r = 0, kind = 0, nd = 12, d1 = 0, d2 = 0;
  std::span<const std::int32_t> icomp;
  std::span<const float> hyd;
  bool direct = false;  // SYSMAT writes the stiffness into ek itself
  std::span<double> K, M, C, F4, T;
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

// The global arrays the switches ask for, the coupled-body force vector,
// the separate mass storage and the element results, zeroed.
void zero_formed_arrays(Formation& f) {
  const FormationModel& m = f.m;
  ZERSYS(f.fo(kWStiffness), f.fo(kWVector2), f.fo(kWVector3), f.neq, f.lstif, m.SM, m.V3, m.V2, m.B,
         f.unit, f.ierr);
  if (f.fo(kWBodyVector) > 0 && f.fo(kWKeepBody) == 0 && f.cw(kCNsbody) >= 1) {
    std::fill(m.BODYF.begin(), m.BODYF.begin() + f.neq, 0.0);
  }
  if ((f.mode == 3 || f.mode == 4) && f.fo(kWMass) == 1) {
    std::fill(m.MASS.begin(), m.MASS.begin() + (f.fo(kWConsistent) != 0 ? f.lstif : f.neq), 0.0);
  }
  std::fill(m.ELRES.begin(), m.ELRES.begin() + static_cast<std::size_t>(f.nres) * f.nel, 0.0);
}

// Trench output of the soil contact elements: the heading blocks, when any
// segment asks for it.
void open_trench_output(Formation& f) {
  if (f.ibtang != 2) return;
  int largest = 0;
  for (int g = 1; g <= f.cw(kCNseg); ++g) {
    const std::size_t w5 = static_cast<std::size_t>(15 * (g - 1) + 4);
    if (w5 < f.m.soil.MSOPT.size()) largest = std::max(largest, f.m.soil.MSOPT[w5]);
  }
  if (largest > 0) {
    write_trench_headings(f.mode);
    f.trench = true;
  }
}

// Hydrostatic pressures at the element ends from the current coordinates.
bool hydrostatic_pressures(Formation& f) {
  const FormationModel& m = f.m;
  HYDPRE(f.cw(kCNseg), m.ISEGD, f.nidats, m.RSEGD, f.nrdats, m.RKEY, m.MNPC, m.MPMNPC, m.XCUR,
         f.nel, m.LINI, m.LINR, m.LELEM, m.NLIN, m.ELRES, f.nres, m.ELDAT, f.nredat, 0, f.ierr);
  return f.ierr == 0 || f.stop(7000, -1);
}

// The work storage that stays with the formation: the element formulations
// bound to the element in hand, and SYSMAT's inputs that do not change from
// element to element.
void prepare_element_work(Formation& f) {
  const FormationModel& m = f.m;
  f.cur.m = &m;
  f.cur.mode = f.mode;
  f.cur.unit = f.unit;
  const double damping = f.mode != 0 ? m.CONST[36 - 1] : 0.0;
  f.cur.cdamp = {damping, 0.0, 0.0};
  f.in.formulations = bind_element_formulations(f.cur);
  f.in.IFOCTL = m.IFOCTL, f.in.IDENT = f.ident, f.in.ENV = f.env, f.in.ENVF = m.RKEY;
  f.in.IPAIR = m.IPAIR, f.in.COEF = m.COEF, f.in.CPAR = m.CONST;
  f.in.WCTRL = m.WCTRL, f.in.WPAR = m.WPAR;
  f.in.current_factor = m.current_factor;
  // The net sections check that a current is defined before they take it.
  f.in.ncur = m.ICTRL.size() >= kCNcur ? m.ICTRL[kCNcur - 1] : 0;
}

// Element e: end nodes, segment, kind and dofs, and the component records;
// a connector is set up from its joint.
// The counts and table of the element's CRS5 general cross section, or
// none: SYSMAT refuses a CRS5 element whose tables are missing or short.
void formation_crs5_tables(const FormationModel& m, std::span<const std::int32_t> segment,
                           SysmatInput& in) {
  in.CRS5N = {}, in.CRS5T = {};
  constexpr int kCrs5Type = 10;
  if (segment.size() < 16 || segment[12] != kCrs5Type) return;
  const long long g = segment[15];
  if (g < 1 || 2 * g > static_cast<long long>(m.IPPOFL.size())) return;
  const long long counts = m.IPPOFL[static_cast<std::size_t>(2 * g - 2)];
  const long long table = m.IPPOFL[static_cast<std::size_t>(2 * g - 1)];
  if (counts < 1 || counts + 3 > static_cast<long long>(m.IPOFLO.size())) return;
  if (table < 1 || table > static_cast<long long>(m.RPOFLO.size())) return;
  in.CRS5N = m.IPOFLO.subspan(static_cast<std::size_t>(counts - 1), 4);
  in.CRS5T = m.RPOFLO.subspan(static_cast<std::size_t>(table - 1));
}

// The report of a connector element whose joint data the model lacks.
bool connector_data_missing(Formation& f, const char* kind) {
  unit_write(f.unit, Line()
                         .A(" *** DYFORM: no ")
                         .A(kind)
                         .A("-joint data for connector element")
                         .I(f.e, 8)
                         .A(", joint")
                         .I(f.cur.joint, 5)
                         .str());
  f.ierr = -1;
  return f.stop(7000, -1);
}

// True when element e's node pointers, data and segment or joint lie in
// the arrays: a damaged system file must stop the formation, not send it
// reading elsewhere.
bool element_references_held(const Formation& f, int e) {
  const FormationModel& m = f.m;
  const auto size = [](auto a) { return static_cast<long long>(a.size()); };
  if (e > size(m.MPMNPC) || e > size(m.IASNC)) return false;
  const long long p = m.MPMNPC[e - 1];
  if (p < 1 || p + 1 > size(m.MNPC)) return false;
  if (f.nredat < 10 || static_cast<long long>(f.nredat) * e > size(m.ELDAT)) return false;
  const long long r = m.IASNC[e - 1];
  if (r < 0) return 3 * -r <= size(m.INOCOM);
  if (r == 0) return false;
  if (f.nidats < 1 || f.nrdats < 20 || static_cast<long long>(f.nidats) * r > size(m.ISEGD) ||
      static_cast<long long>(f.nrdats) * r > size(m.RSEGD) || r + 1 > size(m.MPCRS))
    return false;
  const long long first = m.MPCRS[r - 1], end = m.MPCRS[r];
  return first >= 1 && end >= first && end - 1 <= size(m.CRSDAT);
}

// Node component c's row and real record, empty when the model has none
// for it.
EndBody node_component(const FormationModel& m, int c) {
  if (c < 1 || 3LL * c > static_cast<long long>(m.INOCOM.size()) ||
      21LL * c > static_cast<long long>(m.RNOCOM.size())) {
    return {};
  }
  return {m.INOCOM.subspan(3 * static_cast<std::size_t>(c - 1), 3),
          m.RNOCOM.subspan(21 * static_cast<std::size_t>(c - 1), 21)};
}

// The bodies SYSMAT reads: for an ordinary element the node components at
// its segment's two ends (segment words 11 and 12; SYSMAT keeps those at
// the element's own ends), for a connector its own component, whose real
// record is the connector body.
void element_bodies(Formation& f) {
  SysmatInput& in = f.in;
  if (f.r < 0) {
    in.body1 = node_component(f.m, -f.r);
    in.body2 = {};
    in.CONREC = in.body1.record;
    return;
  }
  in.body1 = node_component(f.m, f.icomp.size() > 10 ? f.icomp[10] : 0);
  in.body2 = node_component(f.m, f.icomp.size() > 11 ? f.icomp[11] : 0);
  in.CONREC = {};
}

bool set_up_element(Formation& f, int e) {
  const FormationModel& m = f.m;
  CurrentElement& cur = f.cur;
  if (!element_references_held(f, e)) {
    unit_write(f.unit, " *** DYFORM: system data of element" + fmt_i(e, 8) + " out of range");
    f.ierr = -1;
    return f.stop(7000, -1);
  }
  const int p = m.MPMNPC[e - 1];
  f.e = e, f.a = m.MNPC[p - 1], f.b = m.MNPC[p], f.r = m.IASNC[e - 1];
  const int r = f.r;
  cur.e = e, cur.n1 = f.a, cur.n2 = f.b, cur.seg = r;
  cur.eld = m.ELDAT.subspan(static_cast<std::size_t>(f.nredat) * (e - 1), f.nredat);
  cur.t0 = std::span<const double>(cur.eld.data() + 1, 9);
  f.kind = 0, f.nd = 12;
  f.ident = {e, 0, r, 0, 0};
  if (r < 0) {
    const int type = m.INOCOM[3 * (-r - 1)];
    int icon = m.INOCOM[3 * (-r - 1) + 2];
    f.kind = type == 4 ? 3 : 4;
    if (f.kind == 3 && (f.fo(kWSelector) == icon || f.fo(kWSelector) == 0)) icon = -icon;
    int iside = 0;
    CONPAR(f.fo(kWReference), f.fo(kWEccentricity), icon, f.nidats, f.nredat, f.nnodis, m.MPMNPC,
           m.MNPC, m.IASNC, m.ICONAT, m.ISEGD, m.MPCRS, m.CRSDAT, m.ELDAT, m.XREF, m.DISP, cur.s,
           f.tj, m.ICTRL, type, m.INOCOM.subspan(3 * (-r - 1), 3), iside, cur.ield, -r, f.unit,
           f.ierr);
    if (f.ierr != 0) return f.stop(7000, -1);
    cur.joint = std::abs(icon);
    // A joint without its rotation codes, or its flex-joint record, data
    // and state, cannot be formed.
    const auto held = [](auto a, int words) { return a.size() >= static_cast<std::size_t>(words); };
    if (f.kind == 3) {
      if (!held(m.IROT, 3 * cur.joint)) return connector_data_missing(f, "ball");
    } else {
      cur.flex = flex_joint_data(m.IFLX, m.FDATA, cur.joint);
      if (cur.flex.empty() || !held(m.FSTATE, 4 * cur.joint)) {
        return connector_data_missing(f, "flex");
      }
    }
    f.ident[3] = iside, f.ident[4] = iside;
    f.icomp = m.ISEGD.first(std::min<std::size_t>(m.ISEGD.size(), f.nidats));
    f.hyd = m.RSEGD.first(std::min<std::size_t>(m.RSEGD.size(), f.nrdats));
  } else {
    cur.rec = m.ISEGD.subspan(static_cast<std::size_t>(f.nidats) * (r - 1), f.nidats);
    f.kind = cur.rec[0];
    f.nd = f.kind == 1 ? 6 : 12;
    f.icomp = cur.rec;
    f.hyd = m.RSEGD.subspan(static_cast<std::size_t>(f.nrdats) * (r - 1), f.nrdats);
    cur.table = m.CRSDAT.subspan(m.MPCRS[r - 1] - 1, m.MPCRS[r] - m.MPCRS[r - 1]);
    cur.press = f.hyd[20 - 1];
    formation_crs5_tables(m, f.icomp, f.in);
  }
  f.ident[1] = f.kind;
  element_bodies(f);
  if (r < 0 && f.in.CONREC.empty()) {
    unit_write(f.unit,
               " *** DYFORM: no node-component record for the connector element" + fmt_i(e, 8));
    f.ierr = -1;
    return f.stop(7000, -1);
  }
  cur.faxg = f.mode == 2 ? m.AXF[e - 1] : (m.AXF.empty() ? 0.0 : m.AXF[0]);
  cur.fcorr = f.mode == 0 && !m.STATV.empty() ? m.STATV[e - 1] : 0.0;
  return true;
}

// The slots SYSMAT fills: per element where the matrix is retained, else
// the work storage; zeroed as the switches ask.
void select_element_slots(Formation& f) {
  const FormationModel& m = f.m;
  const int mode = f.mode, e = f.e;
  const bool keep_k = mode == 1 || mode == 4;
  const bool keep_m = mode == 1 || (mode == 2 && f.fo(kWIsolit) >= 3);
  const bool keep_c = (mode == 1 && f.fo(kWDamping) > 0) ||
                      (mode == 2 && f.fo(kWDampRetain) == 1 && f.fo(kWIsolit) >= 3);
  // The linearised damping matrix (fourth slot) is formed in the first
  // step and kept from then on (word 39 -1); a pass of the first step that
  // does not form damping works on the scratch slot, so that it cannot
  // clear the matrix an earlier pass formed.
  const bool keep_f = mode == 2 && f.fo(kWFourthRetain) == 0 &&
                      (f.fo(kWFourth) < 0 || (f.fo(kWFourth) > 0 && f.fo(kWDamping) > 0));
  const auto pick = [&](std::span<double> slots, int len, bool keep, std::span<double> own) {
    if (keep && slots.size() >= static_cast<std::size_t>(len) * e) {
      return slots.subspan(static_cast<std::size_t>(len) * (e - 1), len);
    }
    return own;
  };
  // Without a retained stiffness the effective matrix is the stiffness
  // itself in modes 0, 3 and 4: SYSMAT then writes it in place.
  f.direct = !keep_k && mode != 1 && mode != 2;
  f.K = pick(m.SKSLOT, f.slot, keep_k, f.direct ? std::span<double>(f.ek) : f.kbuf);
  f.M = pick(m.MSLOT, f.mslot, keep_m, f.mbuf);
  f.C = pick(m.CSLOT, f.slot, keep_c, f.cbuf);
  f.damping_kept = keep_c && f.C.data() != f.cbuf.data();
  f.F4 = pick(m.FSLOT, f.slot, keep_f, f.fbuf);
  // A retained slot is cleared whole; the stiffness and damping work
  // storage only as far as the element's matrices reach (a bar's 6 x 6 of
  // the 12 x 12 storage), as nothing reads it further for this element. The
  // mass is cleared whole in the modal analyses, which assemble a bar's mass
  // at the widened size of its nodes, and elsewhere as far as the element's.
  const std::size_t reach = static_cast<std::size_t>(f.nd) * f.nd;
  const auto clear = [&](std::span<double> s, const std::array<double, 144>& own) {
    const bool work = s.data() == own.data();
    std::fill(s.begin(), work ? s.begin() + std::min(reach, s.size()) : s.end(), 0.0);
  };
  if (f.fo(kWStiffness) == 1) {
    clear(f.K, f.direct ? f.ek : f.kbuf);
    if (!f.direct) std::fill(f.ek.begin(), f.ek.begin() + reach, 0.0);
  }
  if (f.mass_wanted) {
    if (mode == 3 || mode == 4) {
      std::fill(f.M.begin(), f.M.end(), 0.0);
    } else {
      clear(f.M, f.mbuf);
    }
  }
  if (f.fo(kWDamping) != 0) clear(f.C, f.cbuf);
  if (f.fo(kWFourth) > 0) clear(f.F4, f.fbuf);
  // A bar's vectors hold six values each until the expansion, which writes
  // the rest: six stores of fixed length per vector start faster than one
  // clear of the whole block.
  if (f.nd == 6) {
    for (int v = 0; v < 5; ++v) std::fill_n(f.vectors.begin() + 12 * v, 6, 0.0);
  } else {
    f.vectors.fill(0.0);
  }
  f.T = m.TRANS.subspan(9 * static_cast<std::size_t>(e - 1), 9);
  if (f.kind == 3) std::copy(f.tj.begin(), f.tj.begin() + 9, f.T.begin());
}

// SYSMAT on the element: its matrices, force vectors, results and state.
bool form_element(Formation& f) {
  const FormationModel& m = f.m;
  SysmatInput& in = f.in;
  const int a = f.a, b = f.b, e = f.e, mode = f.mode;
  f.d1 = m.MADOF[a] - m.MADOF[a - 1], f.d2 = m.MADOF[b] - m.MADOF[b - 1];
  f.env = {m.AXF.empty() ? 0.0 : (mode == 2 ? m.AXF[e - 1] : m.AXF[0]),
           m.STATV.empty() ? 0.0 : (mode == 0 ? m.STATV[e - 1] : m.STATV[0]),
           f.cur.s,
           m.SURF.empty() ? 0.0 : m.SURF[a - 1],
           m.SURF.empty() ? 0.0 : m.SURF[b - 1],
           m.caller_value,
           m.time,
           m.ramp};
  const ElementOutputs out{f.K, f.el, f.T, f.M, f.fi, f.F4, f.C, f.fd, f.v3, f.v2};
  f.cur.out = &out;
  in.ICOMP = f.icomp, in.HYD = f.hyd, in.CORDAT = f.cur.table, in.ELREC = f.cur.eld;
  in.X1 = formation_node3(m.XCUR, a), in.X2 = formation_node3(m.XCUR, b);
  in.V1 = f.motion(m.VEL, a, f.d1), in.V2 = f.motion(m.VEL, b, f.d2);
  in.A1 = f.motion(m.ACC, a, f.d1), in.A2 = f.motion(m.ACC, b, f.d2);
  in.X1REF = formation_node3(m.XREF, a), in.X2REF = formation_node3(m.XREF, b);
  static constexpr std::array<double, 3> kStill{};
  if (!m.FLOW.empty()) {
    // A structure at rest: the relative flow is the current itself.
    in.VREL1 = formation_node3(m.FLOW, a), in.VREL2 = formation_node3(m.FLOW, b);
    in.AW1 = in.AW2 = std::span<const double>(kStill);
  } else if (!m.RELVEL.empty() && !m.WACC.empty()) {
    in.VREL1 = formation_node3(m.RELVEL, a), in.VREL2 = formation_node3(m.RELVEL, b);
    in.AW1 = formation_node3(m.WACC, a), in.AW2 = formation_node3(m.WACC, b);
  } else {
    // No flow given (the set-up of the linear step): still water.
    in.VREL1 = in.VREL2 = in.AW1 = in.AW2 = std::span<const double>(kStill);
  }
  in.VC1 = in.VC2 = {};
  if (m.FLOW.empty() && !m.CURRENT.empty()) {
    in.VC1 = formation_node3(m.CURRENT, a), in.VC2 = formation_node3(m.CURRENT, b);
  }
  const int nnodis = f.nnodis;
  in.R1 = formation_disp(m, a).subspan(std::min(3, nnodis - 3), nnodis > 3 ? 9 : 0);
  in.R2 = formation_disp(m, b).subspan(std::min(3, nnodis - 3), nnodis > 3 ? 9 : 0);
  SYSMAT(in, f.ctx, out, f.emom, f.unit, f.ierr);
  f.cur.out = nullptr;
  return f.ierr == 0 || f.stop(7000, -1);
}

// Soil contact points of an ordinary element on a soil seafloor, added
// before the matrices are combined.
bool add_element_soil_contact(Formation& f) {
  const FormationModel& m = f.m;
  const int e = f.e, r = f.r, unit = f.unit;
  if (r <= 0 || f.ibtang != 2) return true;
  if (m.soil.IPSCP.size() < static_cast<std::size_t>(e) ||
      m.soil.MSOPT.size() < static_cast<std::size_t>(15) * r ||
      m.soil.SOIPAR.size() < static_cast<std::size_t>(650) * r) {
    unit_write(unit, " *** DYFORM: no soil contact tables for element" + fmt_i(e, 8));
    f.ierr = -1;
    return f.stop(7000, -1);
  }
  const int iscp = m.soil.IPSCP[e - 1], nscpt = f.cw(kCNscpt);
  if (iscp < 0 || iscp > nscpt) {
    unit_write(unit, " Error in DYFORM?");
    unit_write(unit, Line().A(" TIME   =").G(m.time, 25, 16).str());
    unit_write(unit, Line().A(" LITER  =").I(f.fo(kWIteration), 12).str());
    unit_write(unit, Line().A(" IEL    =").I(e, 12).str());
    unit_write(unit, Line().A(" ISCP   =").I(iscp, 12).A(" NSCPT  =").I(nscpt, 12).str());
    FLUSTD();
    // A pointer beyond the point tables cannot be followed.
    if (iscp > nscpt) {
      f.ierr = -1;
      return f.stop(7000, -1);
    }
    return true;
  }
  if (iscp == 0) return true;
  float s1 = 0.0f, s2 = 0.0f;
  LINCOO(s1, s2, e, m.ISEGD, f.nidats, m.soil.LINFEM, m.IASNC, m.RSEGD, f.nrdats, m.ICTRL, unit,
         f.ierr);
  if (f.ierr != 0) return f.stop(7000, -1);
  const double t = f.fo(kWIteration) == 0 ? m.time - m.CONST[26 - 1] : m.time;
  const std::size_t p0 = static_cast<std::size_t>(iscp - 1) * kContactPointWords;
  if (p0 >= m.soil.POINTS.size()) {
    unit_write(unit, " *** DYFORM: no soil contact point records for element" + fmt_i(e, 8));
    f.ierr = -1;
    return f.stop(7000, -1);
  }
  const SysmatInput& in = f.in;
  const std::span<double> recs = m.soil.POINTS.subspan(p0);
  SEAFLO(
      f.K, f.C, f.el, recs, in.X1, in.X2, in.R1, in.R2, f.T, f.cur.t0, in.V1, in.V2, in.A1, in.A2,
      f.d1, f.d2, f.kind, m.soil.SOIPAR.subspan(static_cast<std::size_t>(650) * (r - 1), 650),
      m.soil.MSOPT.subspan(static_cast<std::size_t>(15) * (r - 1), 15), m.grid.data, m.grid.frame,
      m.grid.header, m.grid.ngx, m.grid.ngy, m.ICTRL, m.soil.BOTPAR, f.hyd, s1, s2, m.CONST, m.RKEY,
      m.IFOCTL, e, 0, 0, m.soil.IPSCP, 0, 0, t, m.soil.RESULTS, f.trench_head, unit, f.ierr);
  return f.ierr == 0 || f.stop(7000, -1);
}

// One pass over the n2 terms of the effective matrix e, added in the order
// mass (cm M, or e's own lumped diagonal), damping (cd C), drag (cd D),
// stiffness (K). The switches are decided once, outside the loop, and the
// sizes of bars and beams are loops of fixed length: the entries are the
// same sums, taken two at a time. The arrays do not overlap e.
template <int N, bool Consistent, bool Damping, bool Drag>
void add_effective_terms(double cm, double cd, const double* __restrict M,
                         const double* __restrict C, const double* __restrict D,
                         const double* __restrict K, double* __restrict e, int n2) {
  const int n = N > 0 ? N : n2;
  for (int i = 0; i < n; ++i) {
    double v = Consistent ? cm * M[i] : e[i];
    if (Damping) v += cd * C[i];
    if (Drag) v += cd * D[i];
    e[i] = v + K[i];
  }
}

template <bool Consistent, bool Damping, bool Drag>
void add_effective_terms(int n2, double cm, double cd, const double* M, const double* C,
                         const double* D, const double* K, double* e) {
  if (n2 == 36) return add_effective_terms<36, Consistent, Damping, Drag>(cm, cd, M, C, D, K, e, n2);
  if (n2 == 144) {
    return add_effective_terms<144, Consistent, Damping, Drag>(cm, cd, M, C, D, K, e, n2);
  }
  add_effective_terms<0, Consistent, Damping, Drag>(cm, cd, M, C, D, K, e, n2);
}

void add_effective_terms(int n2, bool consistent, bool damping, bool drag, double cm, double cd,
                         const double* M, const double* C, const double* D, const double* K,
                         double* e) {
  using Form = void (*)(int, double, double, const double*, const double*, const double*,
                        const double*, double*);
  static constexpr Form forms[8] = {
      add_effective_terms<false, false, false>, add_effective_terms<false, false, true>,
      add_effective_terms<false, true, false>,  add_effective_terms<false, true, true>,
      add_effective_terms<true, false, false>,  add_effective_terms<true, false, true>,
      add_effective_terms<true, true, false>,   add_effective_terms<true, true, true>};
  forms[4 * consistent + 2 * damping + drag](n2, cm, cd, M, C, D, K, e);
}

// Effective element matrix and force vector: the stiffness alone in modes
// 0, 3 and 4, with the mass and damping of the time integration in modes 1
// and 2; inertia and damping forces join the force vector in mode 2, which
// becomes a load in modes 0 and 2.
void combine_element_matrices(Formation& f) {
  const FormationModel& m = f.m;
  const int mode = f.mode, nd = f.nd;
  const int n2 = nd * nd;
  std::array<double, 144>& ek = f.ek;
  if (f.fo(kWStiffness) == 1) {
    if (mode == 1 || mode == 2) {
      const double cm = m.CONST[1], cd = m.CONST[0];
      const bool consistent = f.fo(kWConsistent) == 1, damping = f.fo(kWDamping) > 0;
      const bool drag = mode == 2 && f.ctx.drag_tangent_formed;
      if (!consistent) {
        for (int i = 0; i < nd; ++i) ek[i * (nd + 1)] = cm * f.M[i];
      }
      add_effective_terms(n2, consistent, damping, drag, cm, cd, f.M.data(), f.C.data(),
                          f.ctx.drag_tangent.data(), f.K.data(), ek.data());
    } else if (!f.direct) {
      std::copy(f.K.begin(), f.K.begin() + n2, ek.begin());
    }
  }
  if (mode == 2) {
    // Inertia and damping forces joined and the sum negated in one pass, in
    // registers: el, fi and fd share one block of storage.
    const bool damping = f.fo(kWDamping) > 0 || f.damping_kept;
    std::array<double, 12> v;
    for (int i = 0; i < nd; ++i) v[i] = f.el[i] + f.fi[i];
    if (damping) {
      for (int i = 0; i < nd; ++i) v[i] += f.fd[i];
    }
    for (int i = 0; i < nd; ++i) f.el[i] = -v[i];
  } else if (mode == 0) {
    for (int i = 0; i < nd; ++i) f.el[i] = -f.el[i];
  }
}

// The element's contributions turned to the skew systems of its nodes.
void transform_to_skew_systems(Formation& f) {
  if (f.cw(kCNnskew) <= 0) return;
  const FormationModel& m = f.m;
  const int nd = f.nd, a = f.a, b = f.b;
  ADELMS(1, f.fo(kWStiffness), nd, a, b, 0, m.IASKEW, m.TSKEW, f.el, f.ek);
  ADELMS(2, 0, nd, a, b, 0, m.IASKEW, m.TSKEW, f.v3, f.ek);
  ADELMS(2, 0, nd, a, b, 0, m.IASKEW, m.TSKEW, f.v2, f.ek);
  if (f.mode == 3 || f.mode == 4) ADELMS(1, 1, nd, a, b, 0, m.IASKEW, m.TSKEW, f.fi, f.M);
}

// A bar on 6-dof nodes: its matrix and vectors placed into the layout of
// the nodes' dofs.
bool expand_bar_element(Formation& f) {
  const int d1 = f.d1, d2 = f.d2;
  if (f.kind != 1 || f.nnodis == 3 || (d1 == 3 && d2 == 3)) return true;
  const int nexp = d1 + d2, unit = f.unit;
  int ierr = 0;
  if (f.fo(kWStiffness) == 1)
    ELEXPA(1, 1, d1, d2, nexp, f.ek, f.el, unit, ierr);
  else
    ELEXPA(2, 0, d1, d2, nexp, f.ek, f.el, unit, ierr);
  if (ierr == 0 && f.fo(kWVector2) == 1) ELEXPA(2, 0, d1, d2, nexp, f.ek, f.v2, unit, ierr);
  if (ierr == 0 && f.fo(kWVector3) == 1) ELEXPA(2, 0, d1, d2, nexp, f.ek, f.v3, unit, ierr);
  if (ierr != 0) {
    f.ierr = ierr;
    return f.stop(7010, -2);
  }
  f.nd = nexp;
  return true;
}

// The effective element matrix into the system matrix, and in modes 3 and
// 4 the mass into the separate mass storage.
bool assemble_element_matrices(Formation& f) {
  if (f.fo(kWStiffness) != 1) return true;
  const FormationModel& m = f.m;
  const int e = f.e, nd = f.nd, unit = f.unit;
  const std::span<const double> ek(f.ek.data(), static_cast<std::size_t>(nd) * nd);
  // Into the skyline the element's equations are looked up once, for its
  // matrix and its vectors; anything the assembly would refuse goes the
  // way of MADDEM, which reports it.
  int nmast = 0, npres = 0;
  const int nsv = std::abs(f.nsv_rule);
  if (f.cw(kCIsolvr) == kSolverSkyline && e >= 1 && e <= m.MPAR[1] &&
      (nsv < 2 || nsv == m.MPAR[8]) &&
      element_equations(m.MADOF, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MEQN, e, nd, f.ieq, nmast, npres)) {
    add_matrix_by_equations(ek, m.TCEQ, m.MPAR, m.MEQN, m.MPMCEQ, m.MCEQ, m.MSTRUC, nd, nmast,
                            npres, f.nsv_rule, f.ieq, m.SM, m.B);
    f.equations_of = e, f.equations_nd = nd;
  } else {
    MADDEM(f.cw(kCIsolvr), ek, m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ,
           m.MSTRUC, e, nd, unit, f.nsv_rule, m.SM, m.B, f.ierr);
  }
  if (f.ierr != 0) {
    unit_write(unit, "*** ERROR when adding element contributions");
    unit_write(unit, Line().A("for global element").I(e, 8).str());
    unit_write(unit, "***       to system matrices");
    return f.stop(7020, -3);
  }
  if ((f.mode == 3 || f.mode == 4) && f.fo(kWMass) == 1) {
    if (f.fo(kWConsistent) == 1) {
      MADDEM(f.cw(kCIsolvr), f.M.first(static_cast<std::size_t>(nd) * nd), m.TCEQ, m.MPAR, m.MADOF,
             m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, m.MSTRUC, e, nd, unit, 0, m.MASS, m.B,
             f.ierr);
    } else {
      ADDEV7(f.M.first(nd), m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, e,
             nd, unit, m.MASS, f.ieq, f.ierr);
    }
    if (f.ierr != 0) return f.stop(7020, -3);
  }
  return true;
}

// One element vector (its first nd values) added into a global vector. The
// first vector of an element looks its equations up (into ieq), the
// further ones add by them.
bool add_element_vector(Formation& f, std::span<const double> v, std::span<double> global) {
  const FormationModel& m = f.m;
  if (f.equations_of == f.e && f.equations_nd == f.nd) {
    add_vector_by_equations(v.first(f.nd), m.TCEQ, m.MEQN, m.MPMCEQ, m.MCEQ, f.nd, f.ieq, global);
    return true;
  }
  ADDEV7(v.first(f.nd), m.TCEQ, m.MPAR, m.MADOF, m.MEQN, m.MPMNPC, m.MNPC, m.MPMCEQ, m.MCEQ, f.e,
         f.nd, f.unit, global, f.ieq, f.ierr);
  if (f.ierr != 0) return f.stop(7040, -4);
  f.equations_of = f.e, f.equations_nd = f.nd;
  return true;
}

// The element force vector into the load vector in modes 0 and 2.
bool assemble_element_loads(Formation& f) {
  if ((f.mode != 0 && f.mode != 2) || f.fo(kWForces) != 1) return true;
  return add_element_vector(f, f.el, f.m.B);
}

// Seafloor contact of an ordinary element on a flat seafloor with springs
// or on the 3-D seafloor: spring and friction terms straight into the
// system matrix and the load vector.
bool add_element_seafloor_contact(Formation& f) {
  const FormationModel& m = f.m;
  const int r = f.r, e = f.e, a = f.a, b = f.b, mode = f.mode, unit = f.unit;
  if (r <= 0) return true;
  if (f.ibtang == 1 && f.ibot3d == 0) {
    const SeafloorSwitches sw{
        f.lin, f.fo(kWStiffness), f.fo(kWIteration), f.fo(kWFriction), f.fo(kWTouchdown),
        mode,  f.fo(kWPrescribed)};
    const SpringSeafloor sf{m.RKEY[4 - 1],  m.RKEY[8 - 1], m.RKEY[9 - 1], m.RKEY[10 - 1],
                            m.RKEY[11 - 1], m.RKEY[7 - 1], f.hyd[22 - 1], f.hyd[23 - 1],
                            f.cur.eld[0]};
    if (m.CONTACT.size() < static_cast<std::size_t>(kContactResultValues) * e) {
      unit_write(unit,
                 " *** DYFORM: the seafloor result array has no block for element" + fmt_i(e, 8));
      f.ierr = -1;
      return f.stop(7000, -1);
    }
    BOTTOM(sw, f.cw(kCIsolvr), f.cw(kCNnskew), e, f.kind, sf, a, b, f.nnodis, f.as,
           m.ISTHOR.subspan(4 * static_cast<std::size_t>(e - 1), 4), m.XCUR, m.DISP, m.DISPREF,
           m.ELONG.subspan(4 * static_cast<std::size_t>(e - 1), 4), m.IASKEW, m.TSKEW, m.CONTACT,
           unit, f.ierr);
    return f.ierr == 0 || f.stop(7000, -1);
  }
  if (f.ibtang != -1 && f.ibtang != 1) return true;
  const ContactSwitches sw{mode,
                           f.lin,
                           f.fo(kWStiffness),
                           f.fo(kWIteration),
                           f.fo(kWFriction),
                           f.fo(kWDamping),
                           f.fo(kWTouchdown),
                           f.fo(kWPrescribed)};
  const float radius = f.hyd[40 - 1];
  const double offset =
      f.fo(kWTouchdown) == 1 ? (f.hyd[22 - 1] - f.hyd[23 - 1]) / m.RKEY[4 - 1] : 0.0;
  const std::span<double> block =
      m.CONTACT.empty()
          ? std::span<double>(f.contact)
          : m.CONTACT.subspan(static_cast<std::size_t>(kContactResultValues) * (e - 1),
                              kContactResultValues);
  BOT_3D(sw, f.ibot3d, m.RKEY, m.grid, a, b, f.nnodis, m.ISTHOR.subspan(4 * (e - 1), 4), m.XCUR,
         m.DISP, m.DISPREF, f.motion(m.VEL, a, f.d1), f.motion(m.VEL, b, f.d2),
         f.motion(m.ACC, a, f.d1), f.motion(m.ACC, b, f.d2), m.CONST,
         m.ELONG.subspan(4 * (e - 1), 4), e, f.kind, radius, offset, f.cw(kCNnskew), m.IASKEW,
         m.TSKEW, f.cw(kCIsolvr), f.as, block, f.T, f.cur.eld[0], unit, f.ierr);
  return f.ierr == 0 || f.stop(7000, -1);
}

// The two further load vectors into system vectors 2 and 3.
bool assemble_further_vectors(Formation& f) {
  if (f.fo(kWVector2) == 1 && !add_element_vector(f, f.v2, f.m.V2)) return false;
  if (f.fo(kWVector3) == 1 && !add_element_vector(f, f.v3, f.m.V3)) return false;
  return true;
}

// Every element in element order, formed and assembled.
bool assemble_elements(Formation& f) {
  for (int e = 1; e <= f.nel; ++e) {
    if (!set_up_element(f, e)) return false;
    select_element_slots(f);
    if (!form_element(f)) return false;
    if (!add_element_soil_contact(f)) return false;
    combine_element_matrices(f);
    transform_to_skew_systems(f);
    if (!expand_bar_element(f)) return false;
    if (!assemble_element_matrices(f)) return false;
    if (!assemble_element_loads(f)) return false;
    if (!add_element_seafloor_contact(f)) return false;
    if (!assemble_further_vectors(f)) return false;
  }
  return true;
}

// The 3-D bottom springs, which need the system matrix formed.
bool add_bottom_springs(Formation& f) {
  if (f.cw(kCNspr) <= 0 || f.fo(kWStiffness) == 0 || f.fo(kWSprings) == 0) return true;
  const FormationModel& m = f.m;
  const int mode = f.mode, unit = f.unit;
  // Mode 1 keeps the springs' damping in the per-element damping slots.
  const bool slots = mode != 1 || m.CSLOT.size() >= static_cast<std::size_t>(f.slot) * f.nel;
  if (m.ISPRIN.size() < static_cast<std::size_t>(6) * f.cw(kCNspr)) {
    unit_write(unit, " *** DYFORM: no records for the bottom springs");
    f.ierr = -1;
  } else if (slots) {
    ADM_ADSPRI(f.lin, f.fo(kWStiffness), mode, f.fo(kWIteration), f.fo(kWPrescribed),
               f.cw(kCIsolvr), f.cw(kCNspr), m.CONST, f.as, m.VEL, m.ACC, m.CSLOT, f.slot, m.ISPRIN,
               m.RSPRIN, unit, f.ierr);
  } else {
    unit_write(unit, " *** DYFORM: no damping slots for the bottom springs");
    f.ierr = -1;
  }
  return f.ierr == 0 || f.stop(7000, -1);
}

// The drag chains hung from element ends.
bool add_drag_chains(Formation& f) {
  if (f.cw(kCDrag) <= 0) return true;
  drag_chains(f.m, f.mode, f.nsv_rule, f.as, f.unit, f.ierr);
  return f.ierr == 0 || f.stop(7000, -1);
}

// The terms of the coupled vessel bodies, through the registered body
// model; refused in the frequency domain.
bool add_coupled_bodies(Formation& f) {
  if (f.cw(kCNsbody) < 1) return true;
  const int unit = f.unit;
  if (f.mode == 4) {
    unit_write(unit, "*** ERROR: COUPLED ANALYSIS NOT YET AVAILABLE");
    unit_write(unit, "IN FREQ. DOMAIN (SEE ROUTINES TNDQAV ETC.)");
    return f.stop(7000, -1);
  }
  if (!coupled_body_terms()) {
    unit_write(unit, " *** DYFORM: coupled vessel bodies present but no body model registered");
    return f.stop(7000, -1);
  }
  f.ierr = coupled_body_terms()(f.m, unit);
  return f.ierr == 0 || f.stop(7000, -1);
}

// The load vector saved before the contact elements add to it.
void save_load_vector(Formation& f) {
  const FormationModel& m = f.m;
  if (f.fo(kWSaveLoad) == 2 && f.mode == 0) {
    std::copy(m.B.begin(), m.B.begin() + f.neq, m.SAVED.begin());
  }
}

// The roller, tubular and pipe-in-pipe contact elements.
bool add_contact_elements(Formation& f) {
  if (f.cw(kCTubular) <= 0 && f.cw(kCNsurfe) <= 0) return true;
  const FormationModel& m = f.m;
  const ContactElements& c = m.contact;
  if (c.model == nullptr) {
    unit_write(f.unit, " *** DYFORM: contact elements present but no contact tables given");
    f.ierr = -1;
    return f.stop(7000, -1);
  }
  ContactControl ctl;
  ctl.mode = f.mode;
  ctl.store = f.fo(kWIteration);
  ctl.dt = c.dt;
  ctl.roller_switch = f.fo(kWRoller);
  ctl.pip_switch = f.fo(kWPipe);
  ctl.IFOCTL = m.IFOCTL;
  ctl.TIP = m.CONST;
  ctl.fR = c.fR, ctl.fT = c.fT, ctl.fP = c.fP;
  ctl.out_selector = f.fo(kWSaveLoad);
  ctl.tensioner_selector = c.tensioner_selector;
  ctl.general_selector = c.general_selector;
  CNTADD(ctl, *c.model, m.VEL, c.INC, c.NC, c.REC, c.RESULT, c.ROLRES, f.as, m.SAVED, f.unit,
         f.ierr);
  return f.ierr == 0 || f.stop(7000, -1);
}

}  // namespace

CoupledRunArrays coupled_run_arrays(std::span<std::int32_t> IWA) {
  const ArrayViews v(IWA);
  CoupledRunArrays c;
  c.IQAVBO = v.ints(329), c.TINBOD = v.dbls(330), c.SISIK = v.reals(339);
  c.BODYLOAD = v.dbls(352), c.IWORK = v.ints(331), c.IPDMS = v.ints(332);
  return c;
}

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
  if (m.IFOCTL[kWFourth - 1] == -1) m.IFOCTL[kWDampFlag - 1] = m.IFOCTL[kW36 - 1] = 0;
  Formation f(m, unit, IERR);
  f.mass_wanted = f.fo(kWMass) == 1 || f.fo(kWDampFlag) == 1;
  zero_formed_arrays(f);
  open_trench_output(f);
  if (!hydrostatic_pressures(f)) return;
  prepare_element_work(f);
  if (!assemble_elements(f)) return;
  f.close_trench();
  if (!add_bottom_springs(f)) return;
  if (!add_drag_chains(f)) return;
  if (!add_coupled_bodies(f)) return;
  save_load_vector(f);
  add_contact_elements(f);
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
