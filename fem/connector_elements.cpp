/*
 * Forms the forces, stiffness and damping of two kinds of zero-length joint. CONPAR finds the
 * element attached to a connector and, for a ball joint, the stiffness and axes that fit CONECT's
 * arguments S and T; CONECT applies uncoupled springs in those axes. flex_joint_data cuts one
 * joint's values out of the shared table, and FLXELM reads them in sequence, driven by angles kept
 * in STATE between calls. Both elements turn forces and stiffness to global axes last, while
 * damping and RES stay in joint axes.
 */
#include "fem/connector_elements.h"

#include <algorithm>
#include <cmath>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/interpolation.h"
#include "base/one_based.h"
#include "base/units.h"
#include "fem/element_support.h"
#include "fem/kernels/block_transforms.h"
#include "fem/kernels/element_helpers.h"
#include "fem/kernels/finite_rotations.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

// Relative angles (x, y, z) of P. At a quarter turn about y the x and z
// angles act about one axis: all of it is given to z.
void joint_angles(const double* P, double* th) {
  const auto p = [&](int i, int j) { return P[(i - 1) + 3 * (j - 1)]; };
  // The clamp keeps a rounded value such as 1.0000000002 from giving a negative square root or an
  // arc sine outside its domain, either of which would carry NaN into the springs.
  const double p31 = std::clamp(p(3, 1), -1.0, 1.0);
  const double c = std::sqrt(1.0 - p31 * p31);
  th[1] = std::asin(p31);
  if (c < 1.0e-9) {
    th[0] = 0.0;
    th[2] = std::atan2(p(1, 2), p(2, 2));
  } else {
    // Dividing by c, the cosine of the y angle, leaves the sine of the angle: p31 = 0.6 gives c =
    // 0.8, and p(3,2) = -0.4 then gives x = asin(0.5), about 0.524. The arc sine limits x and z to
    // a quarter turn either way.
    th[0] = std::asin(std::clamp(-p(3, 2) / c, -1.0, 1.0));
    th[2] = std::asin(std::clamp(-p(2, 1) / c, -1.0, 1.0));
  }
}

void conect_failure(int unit, int label, int status, int& IERR) {
  IERR = status;
  ERRRTN("CONECT", label, unit, IERR);
}

// Moment and tangent of one flex-joint axis at angle th from its data at
// `pos` (0-based); advances pos past the data.
void spring(int code, std::span<const double> data, std::size_t& pos, double th, double& m,
            double& k, int unit) {
  // Code 1 means one constant stiffness; a higher code is the length of each of two blocks that
  // hold the curve. With code 3 and pos 4 the blocks are words 4-6 and 7-9, and pos ends at 10,
  // where the next active axis begins.
  if (code == 1) {
    k = data[pos];
    m = k * th;
    pos += 1;
    return;
  }
  int ierr = 0;
  LINT1(data.subspan(pos + code, code), data.subspan(pos, code), code, code, th, m, k, unit, ierr);
  pos += 2 * static_cast<std::size_t>(code);
}

}  // namespace

void CONPAR(int IREFTR, int LECCEN, int& ICON, int NSI, int NR, int NRD,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> ICONAT,
            std::span<const std::int32_t> ISEGD, std::span<const std::int32_t> MPCRS,
            std::span<const double> CRSDAT, std::span<const double> ELDAT,
            std::span<const double> XYZ, std::span<const double> DISP, double& S,
            std::span<double> TJ, std::span<const std::int32_t> ICTL, int ICOTYP,
            std::span<const std::int32_t> /*NCOMP*/, int& ISIDE, int& IELD, int /*ICONN*/, int unit,
            int& IERR) {
  IERR = 0;
  double e1[3] = {0.0, 0.0, 0.0}, e2[3] = {0.0, 0.0, 0.0};
  const auto fail = [&](int label, int status) {
    IERR = status;
    ERRRTN("CONPAR", label, unit, IERR);
  };
  bool released = false;
  int slot;
  if (ICOTYP == 4) {
    // ICON loses its sign here, so a later call with the returned number treats the joint as
    // intact. For this call `released` remembers it: the cross-section lookup is skipped, the
    // joint axes are still formed.
    if (ICON < 0) {
      ICON = -ICON;
      released = true;
      S = 0.0;
    }
    slot = ICON;
  } else {
    // With ICTL(9) = 3, flex joint 2 uses slot 5, which is words 9 and 10 of ICONAT.
    slot = ICTL[9 - 1] + ICON;
  }
  // A slot outside the attachment table has no attached element.
  if (slot < 1 || 2 * static_cast<std::size_t>(slot) > ICONAT.size()) {
    fail(7000, -1);
    return;
  }
  const f1view<const std::int32_t> iconat(ICONAT, 2);
  int el;
  if (iconat(2, slot) > 0) {
    ISIDE = 2;
    el = iconat(2, slot);
  } else if (iconat(1, slot) > 0) {
    ISIDE = 1;
    el = iconat(1, slot);
  } else {
    fail(7000, -1);
    return;
  }
  if (ICOTYP != 4) return;
  const int seg = IASNC[el - 1];
  if (seg <= 0) {
    fail(7010, -2);
    return;
  }
  const f1view<const double> eldat(ELDAT, NR);
  if (!released) {
    const f1view<const std::int32_t> isegd(ISEGD, NSI);
    double ea = 0.0;
    int ierr = 0;
    FSTPOS(isegd(4, seg), CRSDAT.subspan(MPCRS[seg - 1] - 1), ea, unit, ierr);
    if (ierr < 0) {
      fail(7020, -3);
      return;
    }
    S = ea / eldat(1, el);
  }
  // IELD counts from 1 but serves below as an offset from 0, which steps over the length in word
  // 1: with NR = 20 and element 3 it is 41, and the nine values taken there are words 2 to 10 of
  // that element.
  IELD = (el - 1) * NR + 1;
  const int n1 = MNPC[MPMNPC[el - 1] - 1], n2 = MNPC[MPMNPC[el - 1]];
  const auto node = [&](std::span<const double> a, int n, int stride, int first, int count) {
    return a.subspan(static_cast<std::size_t>(n - 1) * stride + first, count);
  };
  JNTAXS(IREFTR, LECCEN, node(XYZ, n1, 3, 0, 3), node(XYZ, n2, 3, 0, 3), ELDAT.subspan(IELD, 9),
         node(DISP, n1, NRD, 0, 3), node(DISP, n1, NRD, 3, 9), node(DISP, n2, NRD, 0, 3),
         node(DISP, n2, NRD, 3, 9), e1, e2, TJ, unit, IERR);
  if (IERR < 0) fail(7030, -4);
}

void CONECT(std::span<const std::int32_t> ICOMP, std::span<const std::int32_t> IROT, double S,
            std::span<const double> A, std::span<const double> T, std::span<const double> U1,
            std::span<const double> R1, std::span<const double> U2, std::span<const double> R2,
            std::span<double> RES, int /*NRES*/, std::span<double> EK, std::span<double> EF,
            std::span<double> EC, int IDAMP, std::span<const double> CDAMP, int unit, int& IERR) {
  IERR = 0;
  double th1[3] = {0.0, 0.0, 0.0}, th2[3] = {0.0, 0.0, 0.0};
  std::fill_n(EF.begin(), 12, 0.0);
  double t1[3] = {U1[0], U1[1], U1[2]}, t2[3] = {U2[0], U2[1], U2[2]};
  // Translations into joint axes: t = T u.
  const auto to_joint = [&](double* v) {
    const double u[3] = {v[0], v[1], v[2]};
    for (int i = 0; i < 3; ++i) v[i] = T[i] * u[0] + T[i + 3] * u[1] + T[i + 6] * u[2];
  };
  to_joint(t1);
  to_joint(t2);
  // Each node's rotation is taken as A R T^T, with tt the transpose of T. The springs below act on
  // the difference of the two nodes' angles, whereas FLXELM takes angles from one relative
  // rotation.
  for (int n = 0; n < 2; ++n) {
    double ar[9], p[9], tt[9];
    mul33(A.data(), (n == 0 ? R1 : R2).data(), ar);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) tt[i + 3 * j] = T[j + 3 * i];
    }
    mul33(ar, tt, p);
    joint_angles(p, n == 0 ? th1 : th2);
  }

  const int type = ICOMP[0], icon = ICOMP[2];
  if (type != 4) {
    unit_write_empty(unit, 2);
    if (type == 5) {
      unit_write(unit, Line().X(5).A("*** ILLEGAL CONNECTOR TYPE ENCOUNTERED DURING").str());
      unit_write(unit, Line().X(9).A("PROGRAM EXECUTION, FLEX-JOINT CONNECTOR IS").str());
      unit_write(unit, Line().X(9).A("NOT IMPLEMENTED").str());
    } else {
      unit_write(unit, Line().X(5).A("*** ILLEGAL CONNECTOR TYPE ENCOUNTERED").str());
      unit_write(unit, Line().X(9).A("DURING PROGRAM EXECUTION").str());
    }
    unit_write(unit, Line().X(9).A("ICOTYP = ").I(type, 3).A(" , ICON = ").I(icon, 3).str());
    conect_failure(unit, type == 5 ? 1000 : 1100, -1, IERR);
    return;
  }
  // The rotational springs are fractions of the axial stiffness: with code 1, S = 1000 gives 100
  // about x and 10 about y and z. A released joint has S = 0 and so loses the rotational springs
  // too.
  const double factor[3] = {0.1, 0.01, 0.01};
  const char* name[3] = {"IRX = ", "IRY = ", "IRZ = "};
  double s[6] = {S, S, S, 0.0, 0.0, 0.0};
  for (int a = 0; a < 3; ++a) {
    if (IROT[a] == 1) {
      s[3 + a] = factor[a] * S;
    } else if (IROT[a] != 0) {
      unit_write_empty(unit, 2);
      unit_write(unit, Line()
                           .X(5)
                           .A("*** ILLEGAL ROTATION FREEDOM CODE ENCOUNTERED")
                           .X(9)
                           .A("FOR BALL-JOINT NO. ")
                           .I(icon, 3)
                           .X(9)
                           .A(name[a])
                           .I(IROT[a], 4)
                           .str());
      conect_failure(unit, 2000 + 100 * a, -2, IERR);
      return;
    }
  }
  const f1view<double> K(EK, 12), F(EF), res(RES);
  for (int i = 1; i <= 6; ++i) {
    K(i, i) = K(i + 6, i + 6) = s[i - 1];
    K(i, i + 6) = K(i + 6, i) = -s[i - 1];
  }
  // These forces equal the stiffness above times the displacements: S = 1000 and t2 - t1 = 0.01
  // along x give -10 on node 1 and +10 on node 2.
  for (int i = 0; i < 3; ++i) {
    EF[i] = -S * (t2[i] - t1[i]);
    EF[3 + i] = -s[3 + i] * (th2[i] - th1[i]);
  }
  for (int i = 0; i < 6; ++i) EF[6 + i] = -EF[i];
  // RES is taken before EF is turned to global axes. The x and z moments carry the sign of node 2
  // and the y moment that of node 1, as in FLXELM.
  res(1) = S * (t2[0] - t1[0]);
  res(2) = s[3] * (th2[0] - th1[0]);
  res(3) = res(4) = -s[4] * (th2[1] - th1[1]);
  res(5) = res(6) = s[5] * (th2[2] - th1[2]);

  if (IDAMP == 1) {
    const f1view<double> C(EC, 12);
    // Adds to EC, whereas the spring entries of EK were assigned, so EC must hold its starting
    // values on entry. Each term is a coefficient times a spring stiffness, which leaves a free
    // rotation undamped.
    const auto pair = [&](int i, double c) {
      C(i, i) += c, C(i + 6, i + 6) += c;
      C(i, i + 6) -= c, C(i + 6, i) -= c;
    };
    if (CDAMP[0] > 1.0e-5) pair(1, CDAMP[0] * S);
    if (CDAMP[1] > 1.0e-5) pair(4, CDAMP[1] * s[3]);
    if (CDAMP[2] > 1.0e-5) {
      pair(2, CDAMP[2] * S), pair(3, CDAMP[2] * S);
      pair(5, CDAMP[2] * s[4]), pair(6, CDAMP[2] * s[5]);
    }
  }

  const double zero[3] = {0.0, 0.0, 0.0};
  ECCTRA(0, EF, T, zero, zero, unit, IERR);
  if (IERR < 0) {
    conect_failure(unit, 4000, -3, IERR);
    return;
  }
  CONGRU(0, EK, T, zero, zero, unit, IERR);
  if (IERR < 0) conect_failure(unit, 4010, -3, IERR);
}

std::span<const double> flex_joint_data(std::span<const std::int32_t> IFLX,
                                        std::span<const double> FDATA, int J) {
  if (J < 1 || 6 * static_cast<std::size_t>(J) > IFLX.size()) return {};
  // For J = 2 this is IFLX[11], a position counted from 1. In a table of 20 values 17 is the last
  // start accepted, since words 17 to 20 then hold the damping. The span runs to the end of the
  // table, so the spring data after the damping is not checked here.
  const std::int32_t p = IFLX[6 * static_cast<std::size_t>(J - 1) + 5];
  if (p < 1 || static_cast<std::size_t>(p) + 3 > FDATA.size()) return {};
  return FDATA.subspan(static_cast<std::size_t>(p - 1));
}

void FLXELM(int MODE, std::span<const std::int32_t> IFLX, std::span<const double> FDATA,
            std::span<const double> A, std::span<const double> R1, std::span<const double> R2,
            std::span<double> STATE, std::span<double> TEL, std::span<double> EK,
            std::span<double> EC, std::span<double> EF, std::span<double> RES, int /*NRES*/,
            int unit, int& IERR) {
  IERR = 0;
  std::fill_n(EK.begin(), 144, 0.0);
  std::fill_n(EF.begin(), 12, 0.0);
  double m[6] = {0, 0, 0, 0, 0, 0}, kr[36] = {}, cr[36] = {};
  if (MODE >= 1) std::fill_n(EC.begin(), 144, 0.0);

  double mb[9], p[9];
  // Forms P = (A R1)(A R2)^T, the unit matrix when both nodes have turned alike. TEL is used again
  // at the end to turn moments and stiffness.
  mul33(A.data(), R1.data(), TEL.data());
  mul33(A.data(), R2.data(), mb);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      p[i + 3 * j] = TEL[i] * mb[j] + TEL[i + 3] * mb[j + 3] + TEL[i + 6] * mb[j + 6];
    }
  }
  int ierr = 0;
  ORTNORM(p, ierr, unit);
  if (ierr < 0) IERR = -1;

  const int code[4] = {IFLX[0], IFLX[1], IFLX[2], IFLX[3]};
  if (code[0] <= 0 && code[1] <= 0 && code[2] <= 0 && code[3] < 0) return;
  double damp[4] = {0.0, 0.0, 0.0, 0.0};
  if (MODE >= 1) std::copy_n(FDATA.begin(), 4, damp);
  // STATE is updated before the springs read it, so the moments belong to the new angles.
  if (code[0] > 0 || code[1] > 0 || code[2] > 0) FLXANG(STATE[0], STATE[1], STATE[2], p);
  double d[9] = {};
  if (code[3] > 0) FLXBND(STATE[3], p, d);

  const f1view<double> K(kr, 36, 6), C(cr, 36, 6);
  const auto put = [&](const f1view<double>& M, int i, int j, double v) {
    M(i, j) = M(i + 3, j + 3) = v;
    M(i, j + 3) = M(i + 3, j) = -v;
  };
  // The four damping values are skipped first. Inactive axes have no data, so the order x, y, z,
  // bending must be kept: codes 1, 0, 3, 1 put x at 4, z at 5-10 and bending at 11, counted from
  // 0.
  std::size_t pos = 4;
  for (int a = 0; a < 3; ++a) {
    if (code[a] <= 0) continue;
    double mom = 0.0, k = 0.0;
    spring(code[a], FDATA, pos, STATE[a], mom, k, unit);
    m[a] = mom;
    m[3 + a] = -mom;
    put(K, a + 1, a + 1, k);
    if (MODE >= 1) put(C, a + 1, a + 1, damp[a] * k);
  }
  // Row 2 of d splits the bending moment over y and z. The moments and stiffness are assigned, not
  // added, so combined bending replaces separate y and z springs where both are active.
  if (code[3] > 0) {
    double mom = 0.0, k = 0.0;
    spring(code[3], FDATA, pos, STATE[3], mom, k, unit);
    const auto dd = [&](int i, int j) { return d[(i - 1) + 3 * (j - 1)]; };
    m[1] = mom * dd(2, 2), m[2] = mom * dd(2, 3);
    m[4] = -m[1], m[5] = -m[2];
    const double yy = dd(2, 2) * dd(2, 2) + dd(3, 2) * dd(3, 2);
    const double zz = dd(2, 3) * dd(2, 3) + dd(3, 3) * dd(3, 3);
    const double yz = dd(2, 3) * dd(2, 2) + dd(3, 3) * dd(3, 2);
    for (const auto* M : {&K, &C}) {
      if (M == &C && MODE < 1) break;
      const double f = M == &K ? k : damp[3] * k;
      put(*M, 2, 2, f * yy);
      put(*M, 3, 3, f * zz);
      put(*M, 2, 3, f * yz);
      put(*M, 3, 2, f * yz);
    }
  }
  // Must come before TTVEC6, which turns m in place.
  const f1view<double> res(RES);
  res(2) = -m[0];
  res(3) = res(4) = m[1];
  res(5) = res(6) = m[5];

  TTVEC6(m, TEL);
  TTKT6(kr, TEL);
  const f1view<double> ek(EK, 12), ec(EC, 12);
  // Rotational places in the 12x12 matrices: column 4 of kr, the x rotation of node 2, goes to
  // column 10. The translational entries stay zero, so this element does not hold the nodes
  // together.
  const int dof[6] = {4, 5, 6, 10, 11, 12};
  for (int j = 0; j < 6; ++j) {
    EF[dof[j] - 1] = m[j];
    for (int i = 0; i < 6; ++i) {
      ek(dof[i], dof[j]) = kr[i + 6 * j];
      if (MODE >= 1) ec(dof[i], dof[j]) = cr[i + 6 * j];
    }
  }
}

}  // namespace tendra
