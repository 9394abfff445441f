/*
 * Turns the lift curves at the two ends of an element into a complex load and a damping matrix,
 * and adds such loads to the global vector. ELLVEC and ELDMAT divide the lift by sign: zero or
 * positive lift loads the element, negative lift damps it, so outside its lift-curve branch ELDMAT
 * needs Cl1 and Cl2 set beforehand. DMPFAC supplies the factors and model tag that ELDMAT takes,
 * and ADDLVC scatters a vector laid out as ELLVEC leaves it. No state is kept between calls;
 * results and IERR go back through the arguments.
 */
#include "viv_module/response/element_terms.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/block_transforms.h"
#include "viv_module/response/lift_coefficients.h"

namespace tendra {

namespace {

constexpr double kElementPi = 3.141592653589793;
constexpr double kElementHalfPi = 1.5707963267948966;

// Lift coefficient and its slope at amplitude A of an element end.
void element_end_lift(int segment, const VIV_GROUP_TABLE& table, double D, double fhat, double A,
                      double& Cl, double& slope, int& NEXTRA, int lpri, int& IERR) {
  // a0 and builtin just complete LIFTCO's argument list; their values are dropped here.
  double a0 = 0.0;
  int builtin = 0;
  LIFTCO(segment, table, D, fhat, A, Cl, slope, a0, builtin, NEXTRA, lpri, IERR);
}

// One-based element of a column-major LD by LD matrix.
double& element_term(std::span<double> M, int LD, int i, int j) {
  return M[static_cast<std::size_t>((j - 1) * LD + (i - 1))];
}

void set_symmetric(std::span<double> M, int LD, int i, int j, double v) {
  element_term(M, LD, i, j) = v;
  element_term(M, LD, j, i) = v;
}

}  // namespace

void ELLVEC(std::span<double> EV, double& Cl1, double& Cl2, double& s1, double& s2, double U,
            double D, double L, float rho, std::complex<double> r1, std::complex<double> r2,
            double A1, double A2, std::span<const double> T, int dir, double fhat, int segment,
            const VIV_GROUP_TABLE& table, float f, int& NEXTRA, int lpri, int& IERR) {
  IERR = 0;
  // An end without amplitude has no phase of its own and takes 0.
  const double phi1 = A1 > 0.0 ? std::atan2(r1.imag(), r1.real()) : 0.0;
  const double phi2 = A2 > 0.0 ? std::atan2(r2.imag(), r2.real()) : 0.0;
  element_end_lift(segment, table, D, fhat, A1, Cl1, s1, NEXTRA, lpri, IERR);
  // The second end is skipped after a failure at the first, and whatever code LIFTCO gave, the
  // caller sees -1.
  if (IERR == 0) element_end_lift(segment, table, D, fhat, A2, Cl2, s2, NEXTRA, lpri, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("ELLVEC", 7000, lpri, IERR);
    return;
  }
  // Negative lift is no load; ELDMAT turns it into damping.
  const double q = 0.5 * rho * U * U * D * f;
  const double q1 = Cl1 >= 0.0 ? q * Cl1 : 0.0;
  const double q2 = Cl2 >= 0.0 ? q * Cl2 : 0.0;
  // Nodal forces and moments equivalent to a load running linearly from q1 to q2. For q1 = q2 = q
  // they reduce to 30/60 q L = q L / 2 and 5/60 q L^2 = q L^2 / 12 at each end, a quick check on
  // the weights.
  const double a = L / 60.0, b = L * L / 60.0;
  std::array<double, 12> v{};
  if (dir == 2) {
    v[1] = a * (21.0 * q1 + 9.0 * q2);
    v[5] = b * (3.0 * q1 + 2.0 * q2);
    v[7] = a * (9.0 * q1 + 21.0 * q2);
    v[11] = -b * (2.0 * q1 + 3.0 * q2);
  } else if (dir == 3) {
    v[2] = a * (21.0 * q1 + 9.0 * q2);
    v[4] = -b * (3.0 * q1 + 2.0 * q2);
    v[8] = a * (9.0 * q1 + 21.0 * q2);
    v[10] = b * (2.0 * q1 + 3.0 * q2);
  }
  // The vector is still real here; the phase follows as one factor per end, e1 for the first six
  // components and e2 for the rest. For r1 = 1 + 0i, e1 is i, so a component v is stored as the
  // pair (0, v).
  TTVC12(v, T);
  const std::complex<double> e1 = std::polar(1.0, phi1 + kElementHalfPi);
  const std::complex<double> e2 = std::polar(1.0, phi2 + kElementHalfPi);
  for (std::size_t k = 0; k < 12; ++k) {
    const std::complex<double> c = v[k] * (k < 6 ? e1 : e2);
    EV[2 * k] = c.real();
    EV[2 * k + 1] = c.imag();
  }
}

void ELDMAT(std::span<double> EC, double U, double D, double L, float nu, double omega, float rho,
            double A1, double A2, double A3, double A4, int LD, int dir, int kind, double& Cl1,
            double& Cl2, float fsw, float flv, float fhv, float f, std::string_view model,
            int segment, int& NEXTRA, double fhat, const VIV_GROUP_TABLE& table, int lpri,
            int& IERR) {
  IERR = 0;
  const std::string_view tag = model.substr(0, std::min<std::size_t>(3, model.size()));
  const double K = 0.5 * kElementPi * omega * rho * f * D * D;
  // Entries 0 and 1 belong to the VIV direction at ends 1 and 2, entries 2 and 3 to the other
  // transverse direction. What no branch sets stays zero, so kind 0, and "VEN" for kind 2, get
  // nothing through fsw.
  std::array<double, 4> R{};
  double Qv = 0.0, Qo = 0.0;
  if (kind == 1 && tag == "VEN") {
    const double S = 2.8284271247461903 / std::sqrt(omega * D * D / nu);
    const std::array<double, 4> A{A1, A2, A3, A4};
    for (std::size_t i = 0; i < 4; ++i) R[i] = K * (S + 0.25 * (A[i] / D) * (A[i] / D));
    Qv = flv * (0.5 * rho * f * D * U * 0.36);
    Qo = flv * (rho * f * D * U * 0.19);
  } else if (kind == 2 && tag == "VEN") {
    // This term grows with U squared over omega, so omega must not be zero.
    Qv = fhv * (0.5 * rho * f * U * U * 0.4 / omega);
    Qo = fhv * (rho * f * D * U * 1.0);
  } else if ((kind == 1 || kind == 2) && tag == "LFT") {
    // At U = 0 the lift terms c1 and c2 vanish with cl_factor, so the damping has to come from the
    // amplitudes: R[0] is K for an end at rest and 2 K for A1 = D. In both "LFT" branches the
    // other transverse direction gets no damping.
    if (U == 0.0) {
      R[0] = K * ((A1 / D) * (A1 / D) + 1.0);
      R[1] = K * ((A2 / D) * (A2 / D) + 1.0);
    } else {
      double s = 0.0;
      element_end_lift(segment, table, D, fhat, A1, Cl1, s, NEXTRA, lpri, IERR);
      if (IERR == 0) element_end_lift(segment, table, D, fhat, A2, Cl2, s, NEXTRA, lpri, IERR);
      if (IERR != 0) {
        IERR = -1;
        ERRRTN("ELDMAT", 7000, lpri, IERR);
        return;
      }
      // A damping zone must not feed energy in, so one positive end is enough to stop; a
      // coefficient of exactly zero passes.
      if (Cl1 > 0.0 || Cl2 > 0.0) {
        IERR = -1;
        ERRRTN("ELDMAT", 7100, lpri, IERR);
        unit_write(lpri, "");
        unit_write(lpri, "  ****        Error        *****");
        unit_write(lpri, "  Lift curves in damping zone");
        unit_write(lpri, "  The Lift coefficient used is larger than zero");
        unit_write(lpri, "");
        unit_write(lpri, Line().X(2).A("Fhat =").F(fhat, 10, 6).str());
        unit_write(lpri,
                   Line().X(2).A("A/D1 =").F(A1 / D, 10, 6).A(" A/D2 =").F(A2 / D, 10, 6).str());
        unit_write(lpri, Line().X(2).A("Cl1  =").F(Cl1, 10, 6).A(" Cl2  =").F(Cl2, 10, 6).str());
        unit_write(lpri, "");
        unit_write(lpri, Line().X(2).A("Check lift curve for segment").I(segment, 5).str());
        return;
      }
    }
  }
  // Negative lift damps; an end at rest gets none.
  const double cl_factor = U * U * f * rho * D;
  // The lift force per unit length, 0.5 rho f U^2 D Cl, divided by the velocity amplitude omega A,
  // with the sign turned. With cl_factor = 500, Cl1 = -0.2, omega = 2 and A1 = 0.25 this is 100 /
  // 1 = 100. The test on the amplitude also prevents a division by zero.
  const double c1 = Cl1 < 0.0 && std::abs(A1) > 0.0 ? -(cl_factor * Cl1) / (2.0 * omega * A1) : 0.0;
  const double c2 = Cl2 < 0.0 && std::abs(A2) > 0.0 ? -(cl_factor * Cl2) / (2.0 * omega * A2) : 0.0;
  const double V1 = fsw * R[0] + Qv + c1, V2 = fsw * R[1] + Qv + c2;
  const double V3 = fsw * R[2] + Qo, V4 = fsw * R[3] + Qo;
  // Any dir other than 2 is taken as local z here, whereas ELLVEC forms no load unless dir is 2 or
  // 3.
  const bool viv_in_y = dir == 2;
  const double y1 = viv_in_y ? V1 : V3, y2 = viv_in_y ? V2 : V4;
  const double z1 = viv_in_y ? V3 : V1, z2 = viv_in_y ? V4 : V2;

  std::fill_n(EC.begin(), static_cast<std::size_t>(LD) * LD, 0.0);
  // With equal end values the weights become those of the consistent beam mass matrix: 156, 22 L,
  // 54, 13 L, 4 L^2 and 3 L^2 over 420. The divisor of c is 840, so 5 + 3 = 8 stands for 4 over
  // 420. Rows 1, 4, 7 and 10 stay zero: there is no axial or torsional damping.
  const double a = L / 420.0, b = L * L / 420.0, c = L * L * L / 840.0;
  // Consistent matrix of a coefficient varying linearly along the element,
  // in the local-y plane (v, thz) and the local-z plane (w, thy = -w').
  set_symmetric(EC, LD, 2, 2, a * (120.0 * y1 + 36.0 * y2));
  set_symmetric(EC, LD, 2, 6, b * (15.0 * y1 + 7.0 * y2));
  set_symmetric(EC, LD, 2, 8, a * (27.0 * y1 + 27.0 * y2));
  set_symmetric(EC, LD, 2, 12, -b * (7.0 * y1 + 6.0 * y2));
  set_symmetric(EC, LD, 6, 6, c * (5.0 * y1 + 3.0 * y2));
  set_symmetric(EC, LD, 6, 8, b * (6.0 * y1 + 7.0 * y2));
  set_symmetric(EC, LD, 6, 12, -c * (3.0 * y1 + 3.0 * y2));
  set_symmetric(EC, LD, 8, 8, a * (36.0 * y1 + 120.0 * y2));
  set_symmetric(EC, LD, 8, 12, -b * (7.0 * y1 + 15.0 * y2));
  set_symmetric(EC, LD, 12, 12, c * (3.0 * y1 + 5.0 * y2));
  set_symmetric(EC, LD, 3, 3, a * (120.0 * z1 + 36.0 * z2));
  set_symmetric(EC, LD, 3, 5, -b * (15.0 * z1 + 7.0 * z2));
  set_symmetric(EC, LD, 3, 9, a * (27.0 * z1 + 27.0 * z2));
  set_symmetric(EC, LD, 3, 11, b * (7.0 * z1 + 6.0 * z2));
  set_symmetric(EC, LD, 5, 5, c * (5.0 * z1 + 3.0 * z2));
  set_symmetric(EC, LD, 5, 9, -b * (6.0 * z1 + 7.0 * z2));
  set_symmetric(EC, LD, 5, 11, -c * (3.0 * z1 + 3.0 * z2));
  set_symmetric(EC, LD, 9, 9, a * (36.0 * z1 + 120.0 * z2));
  set_symmetric(EC, LD, 9, 11, b * (7.0 * z1 + 15.0 * z2));
  set_symmetric(EC, LD, 11, 11, c * (3.0 * z1 + 5.0 * z2));
}

void DMPFAC(const VIV_GROUP_TABLE& table, int segment, float& fsw, float& flv, float& fhv,
            std::string& model, int /*lpri*/, int& IERR) {
  IERR = 0;
  const VivDampingFactors& g = table.damping;
  const VivSectionProperties& s = table.sections;
  // A segment number outside the table, or a table with fewer than six values per segment, counts
  // as damping id 0 and gets the defaults instead of an out-of-range read.
  const bool row =
      segment >= 1 && segment <= s.NSEGP && static_cast<std::size_t>(6 * s.NSEGP) <= s.table.size();
  const int id = row ? s.at(segment, 5) : 0;
  if (!g.given || id == 0) {
    fsw = flv = fhv = 1.0F;
    model = "VEN";
    return;
  }
  // The outputs keep the caller's values with IERR 0, so the caller has to initialise them.
  if (id < 0) return;
  const std::size_t n =
      std::min({static_cast<std::size_t>(std::max(g.count, 0)), g.ids.size(), g.kinds.size(),
                g.still_water.size(), g.low_velocity.size(), g.high_velocity.size()});
  // Every set with the id is copied: the last one wins.
  for (std::size_t k = 0; k < n; ++k) {
    if (g.ids[k] != id) continue;
    fsw = g.still_water[k];
    flv = g.low_velocity[k];
    fhv = g.high_velocity[k];
    model = g.kinds[k].substr(0, 3);
  }
}

void ADDLVC(std::span<double> GV, int LDG, std::span<const double> EV, int LDE,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MEQN, std::span<const std::int32_t> MADOF, int NCOL,
            int IEL) {
  // One-based position in MNPC of the element's first node. The dofs of a node run from
  // MADOF(node) to MADOF(node + 1) - 1, so MADOF needs one entry past the last node.
  const int first = MPMNPC[static_cast<std::size_t>(IEL - 1)];
  for (int col = 0; col < NCOL; ++col) {
    const std::size_t g0 = static_cast<std::size_t>(col) * static_cast<std::size_t>(LDG);
    const std::size_t e0 = static_cast<std::size_t>(col) * static_cast<std::size_t>(LDE);
    for (int end = 0; end < 2; ++end) {
      const int node = MNPC[static_cast<std::size_t>(first - 1 + end)];
      const int d0 = MADOF[static_cast<std::size_t>(node - 1)];
      const int nd = MADOF[static_cast<std::size_t>(node)] - d0;
      // Node 2's values start in the middle of the element column.
      std::size_t at = e0 + (end == 0 ? 0 : static_cast<std::size_t>(LDE / 2));
      // The step of two doubles sits in the loop header so that a dof skipped by `continue` is
      // still passed over in EV. Equation 5, for instance, receives its pair at offsets 8 and 9 of
      // the GV column.
      for (int k = 0; k < nd; ++k, at += 2) {
        const int eq = MEQN[static_cast<std::size_t>(d0 - 1 + k)];
        if (eq <= 0) continue;
        GV[g0 + 2 * static_cast<std::size_t>(eq - 1)] += EV[at];
        GV[g0 + 2 * static_cast<std::size_t>(eq - 1) + 1] += EV[at + 1];
      }
    }
  }
}

}  // namespace tendra
