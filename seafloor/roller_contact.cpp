/*
 * Couples a line element to a roller carried rigidly by a node, as one element of 18 dofs. ROLEND
 * turns the roller's angle and offsets into two global end points and the side vector G. ELROSA
 * takes these, derives the end velocities from the node's motion, lets ELROCO find the contact and
 * has ELROKM move the roller-side results to the node. Intermediate results sit in g_work, so a
 * call overwrites those of the one before.
 */
#include "seafloor/roller_contact.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/units.h"
#include "seafloor/line_contact.h"

namespace tendra {

namespace {

// Work storage of the element, shared by all calls.
struct RollerWork {
  std::array<double, 6> fr{}, fe{}, fncp{};
  std::array<double, 36> krr{}, ker{}, kee{}, crr{}, cer{}, cee{};
  std::array<double, 36> knn{}, cnn{}, bk{}, bc{};
  std::array<double, 3> pr{}, pe{}, v1{}, v2{};
};
// ELROCO fills only what its mode asks for, so matrices here may date from an earlier call. With
// ISTIFF 0 ELROKM still multiplies them, but only the forces reach the caller. Concurrent calls
// would mix their values.
RollerWork g_work;

// L = [L1; L2] (6x6 by columns), L_i = [I | -[r_i]x].
std::array<double, 36> rigid_transfer(std::span<const double> R1, std::span<const double> R2,
                                      std::span<const double> X) {
  std::array<double, 36> l{};
  for (int e = 0; e < 2; ++e) {
    const std::span<const double> R = e == 0 ? R1 : R2;
    const double r[3] = {R[0] - X[0], R[1] - X[1], R[2] - X[2]};
    const int o = 3 * e;
    // Each end moves with the node's translation plus rotation x r. For r = (1,0,0) a unit
    // rotation about z moves the end by 1 in y, the entry r[0] in row 1, column 5.
    for (int i = 0; i < 3; ++i) l[(o + i) + 6 * i] = 1.0;
    // -[r]x: rows (0, r3, -r2), (-r3, 0, r1), (r2, -r1, 0).
    l[(o + 0) + 6 * 4] = r[2];
    l[(o + 0) + 6 * 5] = -r[1];
    l[(o + 1) + 6 * 3] = -r[2];
    l[(o + 1) + 6 * 5] = r[0];
    l[(o + 2) + 6 * 3] = r[1];
    l[(o + 2) + 6 * 4] = -r[0];
  }
  return l;
}

// C = A B for 6x6 matrices by columns, A transposed when TA.
void mul6(const double* a, const double* b, double* c, bool ta) {
  // c is written while a and b are still being read, so it must not be the same storage as either;
  // ELROKM uses tmp for this reason.
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += (ta ? a[k + 6 * i] : a[i + 6 * k]) * b[k + 6 * j];
      c[i + 6 * j] = s;
    }
  }
}

}  // namespace

void ROLEND(float THETA, float Y0, float Z0, float& ELL, int IFIN, std::span<const double> XNCP,
            std::span<const double> Q, std::span<const double> E, std::span<double> R1,
            std::span<double> R2, std::span<double> G, int /*unit*/, int& IERR) {
  IERR = 0;
  // Overwrites the caller's length: with IFIN 0 the two ends only fix the roller's line. ELROSA
  // passes IFIN on as the range check, so contact may then lie beyond them.
  if (IFIN == 0) ELL = 1.0f;
  const double ell = ELL;
  const double p1[3] = {0.0, Y0, Z0};
  // The roller lies in the local plane x = 0, starting at (Y0, Z0) and turned by THETA from local
  // y.
  const double p2[3] = {0.0, Y0 + ell * std::cos(THETA), Z0 + ell * std::sin(THETA)};
  double t[9];  // T = E Q by columns
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      t[i + 3 * j] = E[i] * Q[3 * j] + E[i + 3] * Q[1 + 3 * j] + E[i + 6] * Q[2 + 3 * j];
    }
  }
  for (int j = 0; j < 3; ++j) {
    // The rows of T are the local axes in global components, so its transpose takes the local
    // points to global ones.
    R1[j] = XNCP[j] + t[0 + 3 * j] * p1[0] + t[1 + 3 * j] * p1[1] + t[2 + 3 * j] * p1[2];
    R2[j] = XNCP[j] + t[0 + 3 * j] * p2[0] + t[1 + 3 * j] * p2[1] + t[2 + 3 * j] * p2[2];
  }
  double a[3] = {(R2[0] - R1[0]) / ell, (R2[1] - R1[1]) / ell, (R2[2] - R1[2]) / ell};
  const double la = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  for (double& v : a) v /= la;
  const double t1[3] = {t[0], t[3], t[6]};
  // Local x crossed with the roller axis. With T the identity and THETA = 0 the axis is y and G is
  // z; this is the side to which ELROCO turns its normal.
  double g[3] = {t1[1] * a[2] - t1[2] * a[1], t1[2] * a[0] - t1[0] * a[2],
                 t1[0] * a[1] - t1[1] * a[0]};
  const double lg = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
  for (int i = 0; i < 3; ++i) G[i] = g[i] / lg;
}

void ELROKM(std::span<double> FNCP, std::span<double> KNN, std::span<double> CNN,
            std::span<double> BK, std::span<double> BC, std::span<const double> FR,
            std::span<const double> KRR, std::span<const double> CRR,
            std::span<const double> KER, std::span<const double> CER,
            std::span<const double> R1, std::span<const double> R2,
            std::span<const double> XNCP, int IDAMP) {
  const double r1[3] = {R1[0] - XNCP[0], R1[1] - XNCP[1], R1[2] - XNCP[2]};
  const double r2[3] = {R2[0] - XNCP[0], R2[1] - XNCP[1], R2[2] - XNCP[2]};
  const double* f1 = &FR[0];
  const double* f2 = &FR[3];
  for (int i = 0; i < 3; ++i) FNCP[i] = f1[i] + f2[i];
  // Moments of both end forces about the node, the same as the transposed transfer matrix times
  // FR.
  FNCP[3] = r1[1] * f1[2] - r1[2] * f1[1] + r2[1] * f2[2] - r2[2] * f2[1];
  FNCP[4] = r1[2] * f1[0] - r1[0] * f1[2] + r2[2] * f2[0] - r2[0] * f2[2];
  FNCP[5] = r1[0] * f1[1] - r1[1] * f1[0] + r2[0] * f2[1] - r2[1] * f2[0];
  const std::array<double, 36> l = rigid_transfer(R1, R2, XNCP);
  std::array<double, 36> tmp{};
  mul6(KRR.data(), l.data(), tmp.data(), false);
  // Forces transform with the transpose of L and displacements with L, giving L' KRR L for the
  // node. KER has roller ends on its column side only, so it takes a single product.
  mul6(l.data(), tmp.data(), KNN.data(), true);
  mul6(KER.data(), l.data(), BK.data(), false);
  if (IDAMP != 0) {
    mul6(CRR.data(), l.data(), tmp.data(), false);
    mul6(l.data(), tmp.data(), CNN.data(), true);
    mul6(CER.data(), l.data(), BC.data(), false);
  }
}

void ELROSA(std::span<double> EK, std::span<double> EC, std::span<double> EV,
            std::span<double> FN, int& ISTAT, std::span<const double> R1,
            std::span<const double> R2, std::span<const double> E1, std::span<const double> E2,
            std::span<const double> XNCP, std::span<const double> G,
            std::span<const double> VNCP, std::span<const double> WNCP,
            std::span<const double> VE1, std::span<const double> VE2, float CD,
            std::span<const float> YTAB, std::span<const float> XTAB, int N, int IDAMP,
            int ISTIFF, int ILOAD, int IFIN, int unit, int& IERR) {
  if (IERR < 0) return;
  RollerWork& w = g_work;
  for (int e = 0; e < 2; ++e) {
    const std::span<const double> R = e == 0 ? R1 : R2;
    std::array<double, 3>& v = e == 0 ? w.v1 : w.v2;
    const double r[3] = {R[0] - XNCP[0], R[1] - XNCP[1], R[2] - XNCP[2]};
    // Velocity of a point on a rigid body: the node's velocity plus WNCP x r.
    v[0] = VNCP[0] + WNCP[1] * r[2] - WNCP[2] * r[1];
    v[1] = VNCP[1] + WNCP[2] * r[0] - WNCP[0] * r[2];
    v[2] = VNCP[2] + WNCP[0] * r[1] - WNCP[1] * r[0];
  }
  double te = 0.0, tr = 0.0, delta = 0.0, dref = 0.0;
  // ISTIFF serves as ELROCO's MODE, so 1 is the value that produces new matrices.
  ELROCO(FN, w.fr, w.fe, te, tr, delta, dref, w.krr, w.ker, w.kee, w.crr, w.cer, w.cee, w.pr,
         w.pe, ISTAT, R1, R2, E1, E2, G, w.v1, w.v2, VE1, VE2, CD, YTAB, XTAB, N, IDAMP, ISTIFF,
         IFIN, unit, IERR);
  if (IERR < 0) {
    IERR = -1;
    unit_write(unit, " *** ERROR RETURN FROM ELROSA");
    return;
  }
  // Without contact EK, EC and EV keep whatever the caller had in them, so ISTAT has to be checked
  // before they are added to a system.
  if (ISTAT != kZeroForce && ISTAT != kContact) return;
  ELROKM(w.fncp, w.knn, w.cnn, w.bk, w.bc, w.fr, w.krr, w.crr, w.ker, w.cer, R1, R2, XNCP,
         IDAMP);
  // Needed before the fill, which sets only 144 of the 324 entries; the rest belong to the element
  // nodes' rotations, where contact gives no stiffness.
  std::fill(EK.begin(), EK.begin() + 324, 0.0);
  std::fill(EC.begin(), EC.begin() + 324, 0.0);
  // Rows of the element nodes' translations in the element.
  const int erow[6] = {6, 7, 8, 12, 13, 14};
  const auto fill = [&](std::span<double> M, const std::array<double, 36>& nn,
                        const std::array<double, 36>& b, const std::array<double, 36>& ee) {
    for (int j = 0; j < 6; ++j) {
      for (int i = 0; i < 6; ++i) {
        M[i + 18 * j] = nn[i + 6 * j];
        M[erow[i] + 18 * j] = b[i + 6 * j];
        // The coupling block goes in twice, once transposed, to keep the matrix symmetric: b[3 + 6
        // * 1] lands in row 12, column 1 and in row 1, column 12.
        M[j + 18 * erow[i]] = b[i + 6 * j];
        M[erow[i] + 18 * erow[j]] = ee[i + 6 * j];
      }
    }
  };
  if (ISTIFF != 0) {
    fill(EK, w.knn, w.bk, w.kee);
    if (IDAMP != 0) fill(EC, w.cnn, w.bc, w.cee);
  }
  if (ILOAD != 0) {
    // EV is cleared and written only when ILOAD asks for it, unlike EK and EC, which are cleared
    // on any contact.
    std::fill(EV.begin(), EV.begin() + 18, 0.0);
    for (int i = 0; i < 6; ++i) EV[i] = w.fncp[i];
    for (int i = 0; i < 3; ++i) {
      EV[6 + i] = w.fe[i];
      EV[12 + i] = w.fe[3 + i];
    }
  }
}

}  // namespace tendra
