#include "fem/system_matrices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "fem/bar_cable_element.h"
#include "fem/damping.h"
#include "fem/mass_matrices.h"
#include "fem/surface_crossing.h"

namespace tendra {

namespace {

// Whether the counts (NOB, NSUB, NROLL, NDFS) and the table hold a whole
// CRS5 general cross section: 2 NOB + 3 + NSUB + NROLL + 3 NSUB NROLL +
// 9 NDFS values.
bool crs5_tables_complete(std::span<const std::int32_t> counts, std::span<const float> table) {
  if (counts.size() < 4) return false;
  const long long nob = counts[0], nsub = counts[1], nroll = counts[2], ndfs = counts[3];
  if (nob < 0 || nsub < 1 || nroll < 1 || ndfs < 1) return false;
  const long long need = 2 * nob + 3 + nsub + nroll + 3 * nsub * nroll + 9 * ndfs;
  return need <= static_cast<long long>(table.size());
}

int word(std::span<const std::int32_t> w, int k) {
  return w[k - 1];
}

// Crossing state from the formation-control words (word 20 source, word 19
// mode); the element's own last state is kept when word 19 does not ask for a
// new one.
void submergence(const SysmatInput& in, Submergence& s, int unit, int& IERR) {
  const int w20 = word(in.IFOCTL, kFoSubmergenceSource);
  const int w19 = word(in.IFOCTL, kFoSubmergenceMode);
  IERR = 0;
  auto from = [&](std::span<const double> a, std::span<const double> b, double level) {
    WETFRC(a, b, level, s.fraction1, s.fraction2, s.state, unit, IERR);
  };
  if (w20 == 0) {
    from(in.X1REF, in.X2REF, 0.0);
  } else if (w19 == 1) {
    from(in.X1, in.X2, 0.0);
  } else if (w19 >= 2) {
    const double e1 = in.ENV[3], e2 = in.ENV[4];
    if (in.X1[2] <= e1 && in.X2[2] <= e2) {
      s = {2, 1.0f, 1.0f};
    } else if (in.X1[2] >= e1 && in.X2[2] >= e2) {
      s = {0, 0.0f, 0.0f};
    } else {
      from(in.X1, in.X2, (e1 + e2) / 2.0);
    }
  } else if (in.own == nullptr) {
    // Without the element's own last state the element would be classified
    // anew from its reference positions, not kept as word 19 asks.
    unit_write(unit, " *** SYSMAT: the last submergence of element" +
                         fmt_i(word(in.IDENT, kElemNumber), 8) + " is not kept (word 19 =" +
                         fmt_i(w19, 4) + ")");
    IERR = -1;
    return;
  } else if (in.own->known) {
    s = in.own->sub;
  } else {
    from(in.X1REF, in.X2REF, 0.0);
  }
  // A crossing element whose lower half is all but dry counts as dry, for
  // either end lower.
  if (s.state == 1 && s.fraction1 < 0.001f) s = {0, 0.0f, 0.0f};
  if (s.state == -1 && s.fraction2 < 0.001f) s = {0, 0.0f, 0.0f};
  if (in.own != nullptr) *in.own = {true, s};
}

void copy_transformation(const SysmatInput& in, const ElementOutputs& out) {
  std::copy(in.ELREC.begin() + 1, in.ELREC.begin() + 10, out.T.begin());
}

// The element data of a surface-crossing bar or beam.
CrossingBarInput crossing_input(const SysmatInput& in, const ElementOutputs& out, int type,
                                int points) {
  CrossingBarInput cb;
  cb.ENVF = in.ENVF;
  cb.HYD = in.HYD;
  cb.time = in.ENV[6];
  cb.ramp = in.ENV[7];
  cb.WCTRL = in.WCTRL;
  cb.WPAR = in.WPAR;
  cb.T = out.T;
  cb.X1 = in.X1;
  // A static formation has no node velocities: the section is at rest.
  static constexpr std::array<double, 6> at_rest{};
  cb.V1 = in.V1.size() >= 3 ? in.V1 : std::span<const double>(at_rest);
  cb.V2 = in.V2.size() >= 3 ? in.V2 : std::span<const double>(at_rest);
  cb.A1 = in.A1;
  cb.A2 = in.A2;
  cb.ELREC = in.ELREC;
  cb.type = type;
  cb.points = points;
  cb.current_factor = in.current_factor;
  return cb;
}

// The flow at the element's ends for its load vectors.
ElementLoadInput flow_load_input(const SysmatInput& in, const ElementOutputs& out, int kind,
                                 float rho) {
  ElementLoadInput l;
  l.kind = kind;
  l.rho = rho;
  l.T = out.T;
  l.vrel1 = in.VREL1;
  l.vrel2 = in.VREL2;
  l.acc1 = in.AW1;
  l.acc2 = in.AW2;
  return l;
}

// The static equilibrium balanced the Morison load of the still current on
// the structure at rest without end moments: the end moments of that load
// (the same element in the current alone, no wave, no motion) come off the
// beam's vector H, so that only the change of its Morison load brings them.
// False when ELCO12 failed.
bool take_off_still_current_moments(const ElementLoadInput& l, const SysmatInput& in, int ihyd,
                                    int isurf, std::span<double> H, int unit, int& IERR) {
  static constexpr std::array<double, 3> kStill{};
  ElementLoadInput s = l;
  s.vrel1 = in.VC1, s.vrel2 = in.VC2;
  s.acc1 = s.acc2 = std::span<const double>(kStill);
  s.axes_kinematics = nullptr;
  std::array<double, 6> m0{};
  std::array<double, 12> g{}, h{};
  ELCO12(0, ihyd, s, 3, isurf, m0, g, h, unit, IERR);
  if (IERR < 0) return false;
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 3; ++i) {
      const double tik = l.T[static_cast<std::size_t>(i + 3 * k)];
      H[static_cast<std::size_t>(3 + k)] -= tik * m0[static_cast<std::size_t>(i)];
      H[static_cast<std::size_t>(9 + k)] -= tik * m0[static_cast<std::size_t>(3 + i)];
    }
  }
  return true;
}

// Adds the hydrostatic stiffness of a surface-crossing element.
void add_hydrostatic(const FormationContext& ctx, std::span<double> K) {
  const int n = ctx.ndof;
  const HydrostaticStiffness& h = ctx.hydrostatic;
  const int a = 2, b = n == 6 ? 5 : 8;  // 0-based vertical dofs of the ends
  K[a + n * a] += h.h11;
  K[b + n * a] += h.h12;
  K[a + n * b] = K[b + n * a];
  K[b + n * b] += h.h22;
  if (n != 12) return;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const int ij = i <= j ? i + 3 * j : j + 3 * i;  // upper triangle mirrored
      K[(3 + i) + 12 * (3 + j)] += h.A[ij];
      K[(9 + i) + 12 * (9 + j)] += h.C[ij];
      K[(3 + i) + 12 * (9 + j)] += h.B[i + 3 * j];
      K[(9 + j) + 12 * (3 + i)] += h.B[i + 3 * j];
    }
  }
}

}  // namespace

namespace {

// What the steps of one element's formation share: the arguments, the
// element's kind, coefficients and control words, and the report label of
// the step under way.
struct SystemMatricesCall {
  const SysmatInput& in;
  FormationContext& ctx;
  const ElementOutputs& out;
  std::span<double> EMOM;
  const int unit;
  int& IERR;

  int label = 1000;
  int iel = 0, kind = 0, n = 0;
  std::array<float, 10> coef{};
  int w1 = 0, w2 = 0, lcons = 0, type = 0;
  float g1 = 0.0f, rho = 0.0f, g6 = 0.0f, D = 0.0f;
  int w37 = 0;

  int fo(int k) const { return word(in.IFOCTL, k); }
  void fail() const { ERRRTN("SYSMAT", label, unit, IERR); }
  // False after the report of a failed formation routine.
  bool ok() const {
    if (IERR < 0) fail();
    return IERR >= 0;
  }
};

// An unknown kind would run on the previous element's dof count.
bool set_system_element_kind(SystemMatricesCall& c) {
  const SysmatInput& in = c.in;
  c.iel = word(in.IDENT, kElemNumber);
  c.kind = word(in.IDENT, kElemKind);
  if (element_dofs(c.kind) == 0) {
    c.IERR = -1;
    c.fail();
    return false;
  }
  c.ctx.set_element_kind(c.kind);
  c.n = c.ctx.ndof;
  // An element without hydrodynamic coefficients (start 0, the net
  // elements of a CRS6 segment) takes none: no drag, no added mass.
  const int start = in.IPAIR[2 * (c.iel - 1) + 1];
  c.coef.fill(0.0f);
  if (start >= 1) {
    for (int i = 0; i < 10; ++i) c.coef[i] = static_cast<float>(in.COEF[start - 1 + i]);
  }
  c.w1 = c.fo(kFoAnalysisMode);
  c.w2 = c.fo(kFoCopyTransform);
  c.lcons = c.fo(kFoLcons);
  c.type = word(in.ICOMP, 13);
  return true;
}

// The element's stiffness formulation with its transformation.
bool form_system_element(SystemMatricesCall& c) {
  const SysmatInput& in = c.in;
  const ElementOutputs& out = c.out;
  int& IERR = c.IERR;
  switch (c.kind) {
    case kElementBar: {
      // The direction cosines first: their chain of roots and divisions then
      // runs beside the bar's stiffness, which does not read them, instead of
      // holding up the mass and loads that do.
      for (int k = 0; k < 3; ++k) c.ctx.reference_direction[k] = in.HYD[23 + k];
      if (c.w2 == 1) {
        copy_transformation(in, out);
      } else {
        // The installation's digits do not change in a run: the tolerance
        // is worked out once.
        static const double tol = std::pow(10.0, -((5 * INSPAR(11)) / 8));
        double length = 0.0;
        TRACOS(out.T, in.X1, in.X2, length, word(in.ICOMP, 18), c.ctx.reference_direction, tol,
               c.unit, IERR);
        if (!c.ok()) return false;
      }
      in.formulations.bar(IERR);
      if (!c.ok()) return false;
      break;
    }
    case kElementBeam:
      if (word(in.ICOMP, 23) == 1) {
        const double f = in.ENV[5];
        const std::array<double, 4> cordat{in.CORDAT[0], in.CORDAT[1] * f, in.CORDAT[2] * f,
                                           in.CORDAT[3]};
        in.formulations.corotational_beam(cordat, IERR);
        if (!c.ok()) return false;
        if (c.fo(kFoLocalDamping) == 1) {
          LDSCAL(out.CE, in.CPAR[35], in.CPAR[36], in.CPAR[37]);
        }
      } else {
        if (c.type == kCrs0) {
          in.formulations.crs0_beam(IERR);
        } else {
          in.formulations.beam(IERR);
        }
        if (!c.ok()) return false;
        if (c.w2 == 1) copy_transformation(in, out);
      }
      break;
    case kElementConnector:
      in.formulations.connector(IERR);
      if (!c.ok()) return false;
      break;
    default:
      in.formulations.flex_joint(IERR);
      if (!c.ok()) return false;
      break;
  }
  return true;
}

// Mass, inertia and load vectors of a surface-crossing bar or beam, which
// needs the consistent formulation.
bool crossing_element_mass_and_loads(SystemMatricesCall& c) {
  const SysmatInput& in = c.in;
  const ElementOutputs& out = c.out;
  FormationContext& ctx = c.ctx;
  c.label = 3000;
  if (c.lcons != 1) {
    c.IERR = -1;
    c.fail();
    unit_write(c.unit, "");
    unit_write(c.unit, "LCONS = 1 REQUIRED WHEN CRS3,CRS4 OR CRS5 ARE USED");
    return false;
  }
  ctx.clear_work();
  ctx.hydrostatic = HydrostaticStiffness{};
  ctx.integration_points = c.w1 == 0 ? word(in.ICOMP, 14) : word(in.ICOMP, 15);
  TabulatedSection section;
  CrossingBarInput cb = crossing_input(in, out, c.type, ctx.integration_points);
  if (c.type == kCrs5) {
    if (!crs5_tables_complete(in.CRS5N, in.CRS5T)) {
      c.IERR = -1;
      c.fail();
      unit_write(c.unit, "");
      unit_write(c.unit, "CRS5 CROSS SECTION TABLES MISSING OR INCOMPLETE");
      return false;
    }
    section = tabulated_section(in.CRS5N, in.CRS5T);
    cb.section = &section;
    cb.damping = ctx.work;
  }
  if (c.kind == kElementBar) {
    SIBAR(in.IFOCTL, cb, out.XM, out.FI, out.V3, out.V2, ctx.hydrostatic, c.unit, c.IERR);
  } else {
    SIBEAM(in.IFOCTL, cb, in.X2, in.ECC1, in.ECC2, in.R1, in.R2, out.XM, out.FI, out.V3, out.V2,
           ctx.hydrostatic, c.unit, c.IERR);
  }
  return c.ok();
}

bool net_element_mass_and_loads(SystemMatricesCall& c) {
  const SysmatInput& in = c.in;
  const ElementOutputs& out = c.out;
  c.label = 4000;
  c.ctx.integration_points = c.w1 == 0 ? word(in.ICOMP, 14) : word(in.ICOMP, 15);
  const CrossingBarInput cb = crossing_input(in, out, c.type, c.ctx.integration_points);
  SINET(in.IFOCTL, cb, c.iel - word(in.ICOMP, 2) + 1, in.ncur, in.X2, out.XM, out.FI, out.V3,
        out.V2, c.unit, c.IERR);
  return c.ok();
}

// Mass and load vectors of an ordinary bar or beam, lumped or consistent,
// with the bodies at the component's ends.
bool ordinary_element_mass_and_loads(SystemMatricesCall& c) {
  const SysmatInput& in = c.in;
  const ElementOutputs& out = c.out;
  FormationContext& ctx = c.ctx;
  const int n = c.n, unit = c.unit, kind = c.kind;
  const std::array<float, 10>& coef = c.coef;
  int& IERR = c.IERR;
  submergence(in, ctx.submergence, unit, IERR);
  if (!c.ok()) return false;
  const bool first = c.iel == word(in.ICOMP, 2), last = c.iel == word(in.ICOMP, 3);
  auto body = [](const EndBody& b, int code) {
    return code > 0 && !b.row.empty() && b.row[0] == 3 ? b : EndBody{};
  };
  const EndBody b1 = body(in.body1, first ? word(in.ICOMP, 11) : 0);
  const EndBody b2 = body(in.body2, last ? word(in.ICOMP, 12) : 0);

  const double L = in.ELREC[0];
  MassInput m;
  m.force = c.fo(kFoForceVectors);
  m.mass = c.fo(kFoMass);
  m.local_damping = c.fo(kFoLocalDamping);
  m.ndof = n;
  m.length = L;
  m.q = static_cast<float>(in.HYD[21] * in.ELREC[11] / L);
  m.q3 = static_cast<float>(in.HYD[2] * in.ELREC[11] / L);
  m.radius = in.HYD[5];
  m.added = {coef[6], coef[7], coef[8], coef[9]};
  m.body1 = b1;
  m.body2 = b2;
  m.g = c.g6;
  m.D = c.D;
  m.sub = ctx.submergence;
  m.acc1 = in.A1.first(n / 2);
  m.acc2 = in.A2.first(n / 2);
  m.T = out.T;
  m.factors = {in.CPAR[35], in.CPAR[36], in.CPAR[37]};

  ElementLoadInput l = flow_load_input(in, out, kind, c.rho);
  // The cross-section's type code selects the load model: CRS1 and CRS0
  // load across the flow, CRS2 in its two normal directions apart.
  l.model = c.type;
  l.length = L;
  l.fk_area = in.HYD[3];
  l.weight = in.HYD[21];
  l.buoyancy = in.HYD[22];
  l.added = {coef[6], coef[7], coef[8]};
  // The element's own block, where the drag amplification and the VIV
  // import change them.
  l.quad_drag = {coef[0], coef[1], coef[2]};
  l.lin_drag = {coef[3], coef[4], coef[5]};
  l.hydro = l.gravity = ctx.submergence;
  l.g = c.g1;
  l.s = c.D;
  l.body1 = b1;
  l.body2 = b2;
  const int igrav = c.fo(kFoGravityLoad), ihyd = c.fo(kFoHydroLoad);
  // The tangent of a time step's iteration (a pass without the predictor's
  // effective vector) holds the drag's derivative, as the drag follows the
  // iterated velocities. The predictor goes without: its drag comes from
  // the velocities at the start of the step, not from its own solution.
  const bool drag_tangent =
      c.w1 == 2 && c.fo(kFoStiffness) == 1 && ihyd != 0 && c.fo(kFoNoEffective) != 0;
  // The loads and the drag tangent read the same kinematics in element axes:
  // they are turned once.
  std::array<double, 12> axes_kinematics;
  if (drag_tangent && l.hydro.state != 0) {
    axes_kinematics = element_axes_kinematics(l);
    l.axes_kinematics = &axes_kinematics;
  }
  if (c.lcons == 0) {
    if (c.w1 != 0) {
      LELMAS(m, out.XM, out.FI, out.CE, unit, IERR);
      if (!c.ok()) return false;
    }
    ELLUMP(igrav, ihyd, l, out.V3, out.V2);
    if (drag_tangent) morison_drag_tangent(l, 1, 0, ctx.drag_tangent);
    ctx.drag_tangent_formed = drag_tangent;
    return true;
  }
  if (c.w1 != 0) {
    if (kind == kElementBar) {
      BARMAS(m, out.XM, out.FI, out.CE);
    } else {
      BMASS(m, c.fo(kFoEccentricity), in.R1, in.R2, in.ECC1, in.ECC2, out.XM, out.FI, out.CE,
            unit, IERR);
      if (!c.ok()) return false;
    }
  }
  // A time-domain formation gives the beam its wave load's end moments, as
  // its shape functions integrate them; weight and buoyancy keep the form of
  // the static equilibrium.
  const int end_moments = c.fo(kFoAnalysisMode) > 0 ? 2 : 0;
  ELCO12(igrav, ihyd, l, end_moments, c.fo(kFoSubmergenceMode), c.EMOM, out.V3, out.V2, unit,
         IERR);
  if (end_moments == 2 && kind == kElementBeam && ihyd != 0 && !in.VC1.empty() && IERR >= 0 &&
      !take_off_still_current_moments(l, in, ihyd, c.fo(kFoSubmergenceMode), out.V2, unit, IERR)) {
    return c.ok();
  }
  if (drag_tangent) morison_drag_tangent(l, 0, c.fo(kFoSubmergenceMode), ctx.drag_tangent);
  ctx.drag_tangent_formed = drag_tangent;
  return c.ok();
}

// Mass and load vectors of a connector or flex joint, submerged by the
// level of its end.
bool joint_element_mass_and_loads(SystemMatricesCall& c) {
  const SysmatInput& in = c.in;
  const ElementOutputs& out = c.out;
  const int unit = c.unit;
  int& IERR = c.IERR;
  const int end = word(in.IDENT, kElemConnectorEnd);
  const double z = end == 2 ? in.X2[2] : in.X1[2];
  const int isub = z <= (end == 2 ? in.ENV[4] : in.ENV[3]) ? 1 : 0;
  MassInput m;
  m.force = c.fo(kFoForceVectors);
  m.mass = c.fo(kFoMass);
  m.local_damping = c.fo(kFoLocalDamping);
  m.ndof = 12;
  m.D = c.D;
  m.acc1 = in.A1.first(6);
  m.acc2 = in.A2.first(6);
  m.T = out.T;
  m.factors = {in.CPAR[35], in.CPAR[36], in.CPAR[37]};
  const int igrav = c.fo(kFoGravityLoad), ihyd = c.fo(kFoHydroLoad);
  if (c.kind == kElementConnector) {
    const int axes = in.body1.row.size() > 1 ? in.body1.row[1] : 1;
    if (c.w1 > 0) {
      CONMAS(m, c.lcons, isub, axes, in.CONREC, out.XM, out.FI, out.CE, unit, IERR);
      if (!c.ok()) return false;
    }
    ElementLoadInput l = flow_load_input(in, out, kElementBeam, c.rho);
    l.g = c.g1;
    l.s = c.D;
    CONLOD(igrav, ihyd, isub, axes, end, l, in.CONREC[0], in.CONREC[1], in.CONREC[14],
           in.CONREC.subspan(8, 3), in.CONREC.subspan(5, 3), out.V3, out.V2, unit, IERR);
    return c.ok();
  }
  if (c.w1 > 0) FLXMAS(m, isub, in.CONREC, in.V1, in.V2, out.XM, out.CS, out.FI, out.FD);
  FLXLOD(igrav, ihyd, isub, c.rho, out.T, in.VREL1, in.AW1, c.g1, c.D, in.CONREC, out.V3, out.V2);
  return true;
}

bool system_element_mass_and_loads(SystemMatricesCall& c) {
  const SysmatInput& in = c.in;
  c.g1 = in.ENVF[0];
  c.rho = in.ENVF[1];
  c.g6 = in.ENVF[5];
  c.D = c.g1 / c.g6;
  if (c.kind != kElementBar && c.kind != kElementBeam) return joint_element_mass_and_loads(c);
  c.ctx.component_type = c.type;
  c.w37 = c.type == kCrs5 ? c.fo(kFoCrs5Damping) : 0;
  if (c.type == kCrs3 || c.type == kCrs4 || c.type == kCrs5) {
    return crossing_element_mass_and_loads(c);
  }
  if (c.type == kCrs6) return net_element_mass_and_loads(c);
  return ordinary_element_mass_and_loads(c);
}

// The surface-crossing, net and flex-joint routines form a full mass matrix
// whatever the formulation of the ordinary elements.
int system_full_mass(const SystemMatricesCall& c) {
  const int type = c.type;
  const bool special = (c.kind == kElementBar || c.kind == kElementBeam) &&
                       (type == kCrs3 || type == kCrs4 || type == kCrs5 || type == kCrs6);
  return special || c.kind == kElementFlexJoint ? 1 : c.lcons;
}

// Damping, none on connectors whose body the damping switch leaves out.
bool system_element_damping(SystemMatricesCall& c, int full_mass) {
  if (c.w1 == 0 || c.kind == kElementFlexJoint) return true;
  const SysmatInput& in = c.in;
  const ElementOutputs& out = c.out;
  const int n = c.n;
  DampingControl dc;
  dc.force = c.fo(kFoForceVectors);
  dc.matrix = c.fo(kFoDampingMatrix);
  dc.lcons = full_mass;
  dc.option = c.fo(kFoDampingOption);
  dc.local = c.fo(kFoLocalDamping);
  dc.rayleigh = c.fo(kFoRayleighOption);
  dc.crs5 = c.w37;
  dc.keep_axes = c.fo(kFoDampingAxes);
  PDAMP(dc, in.CPAR[23], in.CPAR[24], out.T, out.EK, out.XM, c.ctx.work, n, in.V1, in.V2, out.CE,
        out.CS, out.FD, c.unit, c.IERR);
  if (!c.ok()) return false;
  if (c.kind == kElementConnector) {
    const int w10 = c.fo(kFoConnectorDamping);
    const int third = in.body1.row.size() > 2 ? in.body1.row[2] : 0;
    if (w10 == 0 || w10 == third) {
      std::fill(out.CE.begin(), out.CE.begin() + n * n, 0.0);
      std::fill(out.CS.begin(), out.CS.begin() + n * n, 0.0);
      std::fill(out.FD.begin(), out.FD.begin() + n, 0.0);
    }
  }
  return true;
}

// No input gives a beam end eccentricities and every driver leaves word 8
// at 0; a formation that asks for them on a beam without them is refused,
// as the mass and surface-crossing routines would read empty arrays.
bool beam_eccentricities_held(SystemMatricesCall& c) {
  const SysmatInput& in = c.in;
  if (c.kind != kElementBeam || c.fo(kFoEccentricity) != 1) return true;
  if (in.ECC1.size() >= 3 && in.ECC2.size() >= 3 && in.R1.size() >= 9 && in.R2.size() >= 9) {
    return true;
  }
  c.IERR = -1;
  c.fail();
  unit_write(c.unit, "");
  unit_write(c.unit,
             "END ECCENTRICITIES OF BEAM ELEMENT" + fmt_i(c.iel, 8) + " NOT GIVEN (WORD 8 = 1)");
  return false;
}

// Effective vector of the Newmark predictor (method 2) into the inertia force.
bool system_effective_inertia(SystemMatricesCall& c, int full_mass) {
  const SysmatInput& in = c.in;
  const ElementOutputs& out = c.out;
  if (c.w1 != 2 || c.fo(kFoNoEffective) != 0) return true;
  EFFELM(0, c.fo(kFoDampingMatrix), 0, full_mass, 2, in.CPAR, out.XM, out.CS, in.X1, in.X2,
         in.V1, in.V2, in.A1, in.A2, c.n / 2, c.n / 2, out.FI, c.unit, c.IERR);
  return c.ok();
}

void add_crossing_hydrostatic(SystemMatricesCall& c) {
  const FormationContext& ctx = c.ctx;
  if ((ctx.component_type == kCrs3 || ctx.component_type == kCrs4 || ctx.component_type == kCrs5) &&
      (c.kind == kElementBar || c.kind == kElementBeam) && c.fo(kFoStiffness) == 1) {
    add_hydrostatic(ctx, c.out.EK);
  }
}

}  // namespace

void SYSMAT(const SysmatInput& in, FormationContext& ctx, const ElementOutputs& out,
            std::span<double> EMOM, int unit, int& IERR) {
  IERR = 0;
  ctx.drag_tangent_formed = false;
  SystemMatricesCall c{in, ctx, out, EMOM, unit, IERR};
  if (!set_system_element_kind(c)) return;
  if (!form_system_element(c)) return;
  if (c.fo(kFoStiffnessOnly) == 1) return;
  if (!beam_eccentricities_held(c)) return;
  if (!system_element_mass_and_loads(c)) return;
  const int full_mass = system_full_mass(c);
  if (!system_element_damping(c, full_mass)) return;
  if (!system_effective_inertia(c, full_mass)) return;
  add_crossing_hydrostatic(c);
}

void ZERSYS(int ISTIF, int IFLAG2, int IFLAG3, int NEQ, int LSTIF, std::span<double> SK,
            std::span<double> VA, std::span<double> VB, std::span<double> RL, int /*unit*/,
            int& IERR) {
  IERR = 0;
  if (ISTIF == 1) std::fill(SK.begin(), SK.begin() + LSTIF, 0.0);
  if (IFLAG3 == 1) std::fill(VA.begin(), VA.begin() + NEQ, 0.0);
  if (IFLAG2 == 1) std::fill(VB.begin(), VB.begin() + NEQ, 0.0);
  std::fill(RL.begin(), RL.begin() + NEQ, 0.0);
}

void DRCLEN(int N, int& LENGTH) {
  LENGTH = N < 0 ? 0 : 3 * N + 16;
}

void DRCEND(std::span<const double> REC, double& A, double& B) {
  const int n = static_cast<int>(std::lround(REC[9]));
  A = REC[16 + n - 1];
  B = REC[16 + 2 * n - 1];
}

}  // namespace tendra
