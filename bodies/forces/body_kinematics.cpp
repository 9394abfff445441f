/*
 * Converts rigid-body motion between global axes, Euler angles and body axes. QAVCND takes
 * position, orientation and, for KANAL 2, velocities and accelerations from the nodes of the
 * finite-element solution, and calls EULMTS, TRDEUL and EULDDT in that order because each needs
 * results of the ones before it. BODVEL goes from the Euler rates in STATE to velocities in body
 * axes through EULOMG. The arrays belong to the caller and are cut into fixed-length blocks per
 * body.
 */
#include "bodies/forces/body_kinematics.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "base/error_stack.h"
#include "base/rotation_tables.h"
#include "fem/kernels/finite_rotations.h"
#include "linalg/kernels.h"

namespace tendra {

namespace {

std::size_t at(long long i) { return static_cast<std::size_t>(i); }

}  // namespace

void EULOMG(std::span<const float> SCEUL, std::span<const float> RATES, std::span<float> OMEGA) {
  const float sphi = SCEUL[0], cphi = SCEUL[1], sth = SCEUL[2], cth = SCEUL[3];
  const float phid = RATES[0], thd = RATES[1], psid = RATES[2];
  OMEGA[0] = phid - sth * psid;
  OMEGA[1] = cphi * thd + sphi * cth * psid;
  OMEGA[2] = cphi * cth * psid - sphi * thd;
}

void TRDEUL(std::span<const float> SCEUL, std::span<const float> OMEGA, std::span<float> RATES,
            int LPRINT, int& IERR) {
  IERR = 0;
  const float sphi = SCEUL[0], cphi = SCEUL[1], sth = SCEUL[2], cth = SCEUL[3];
  if (cth == 0.0F) {
    // Heading and roll rates are not separable with the pitch at +-90 degrees.
    IERR = -1;
    ERRWAR("TRDEUL", 1000, LPRINT, IERR);
    return;
  }
  const float p = OMEGA[0], q = OMEGA[1], r = OMEGA[2];
  // Combining q and r this way cancels the pitch rate and leaves cos(pitch) times the heading
  // rate, so one division gives psi'. The opposite combination, cphi * q - sphi * r, cancels psi'
  // and is the pitch rate itself.
  const float c = cphi * r + sphi * q;
  RATES[0] = c * sth / cth + p;
  RATES[1] = cphi * q - sphi * r;
  RATES[2] = c / cth;
}

// Differentiates the three formulas of TRDEUL in time. The helper g is cos(pitch) times the
// heading rate and its derivative is o + h * phid, hence the products of rates. RATES must be the
// rates TRDEUL gives for the same OMEGA.
void EULDDT(std::span<const float> SCEUL, std::span<const float> OMEGA,
            std::span<const float> OMEGAD, std::span<const float> RATES, std::span<float> ANGDD) {
  const float sphi = SCEUL[0], cphi = SCEUL[1], sth = SCEUL[2];
  float cth = SCEUL[3];
  if (std::abs(cth) < 1.0E-8F) cth = cth >= 0.0F ? 1.0E-8F : -1.0E-8F;
  const float t = sth / cth, u = 1.0F / cth;
  const float q = OMEGA[1], r = OMEGA[2];
  const float pd = OMEGAD[0], qd = OMEGAD[1], rd = OMEGAD[2];
  const float phid = RATES[0], thd = RATES[1];
  const float o = cphi * rd + sphi * qd;
  const float g = r * cphi + q * sphi;
  const float h = q * cphi - r * sphi;
  ANGDD[0] = o * t + pd + g * u * u * thd + t * h * phid;
  ANGDD[1] = cphi * qd - g * phid - sphi * rd;
  ANGDD[2] = o * u + thd * u * t * g + phid * u * h;
}

float ANGSYM(float A) {
  constexpr float twopi = 6.2831855F, pi = 3.1415927F;
  // x keeps the sign of A and lies within one turn; the next line takes off a further turn when x
  // is half a turn or more. A = 4 stays 4 here and then becomes 4 - 6.2831855 = -2.2831855.
  const float x = A - std::trunc(A / twopi) * twopi;
  return x - std::trunc(x / pi) * twopi;
}

void QAVCND(int KANAL, int ND, int NBDY, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
            std::span<const double> XNOD, std::span<const double> XCOR,
            std::span<const double> VEL, std::span<const double> ACC,
            std::span<const std::int32_t> IQAVBO, std::span<const double> TINBOD,
            std::span<float> STATE, std::span<float> ACCSTA, std::span<double> ACCLOC, int LPRINT,
            int& IERR) {
  IERR = 0;
  for (long long i = 0; i < 12LL * NBDY; ++i) STATE[at(i)] = 0.0F;
  for (long long i = 0; i < 6LL * NBDY; ++i) ACCSTA[at(i)] = 0.0F;
  for (int b = 0; b < NBDY; ++b) {
    const std::span<const std::int32_t> rec = IQAVBO.subspan(11 * at(b), 11);
    const int elem = rec[0], end = rec[2], nfree = rec[3];
    // MPMNPC tells where the element's nodes start in MNPC, counted from 1, and the end number
    // picks the first or second of them. An element whose pointer is 5 reads MNPC(6) for end 2.
    const long long pair = MPMNPC[at(elem - 1)];
    const long long n = MNPC[at(pair - 1 + (end == 2 ? 1 : 0))];
    const long long f = MADOF[at(n - 1)];
    const std::span<float> st = STATE.subspan(12 * at(b), 12);
    const std::span<float> acs = ACCSTA.subspan(6 * at(b), 6);
    for (int k = 0; k < 3; ++k) st[at(k)] = static_cast<float>(XCOR[at(3 * (n - 1) + k)]);

    // The body axes (rows of M) in global coordinates: the body's own
    // orientation, turned with the node when all six freedoms are coupled.
    std::array<double, 9> m{};
    const std::span<const double> B = TINBOD.subspan(9 * at(b), 9);
    if (nfree == 6) {
      MPRDAB(B, XNOD.subspan(at(ND * (n - 1) + 3), 9), m, 3, 3, 3, 0);
    } else {
      std::copy(B.begin(), B.end(), m.begin());
    }
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    EULANG(m, a1, a2, a3);
    st[3] = static_cast<float>(a1);
    st[4] = static_cast<float>(a2);
    st[5] = static_cast<float>(a3);

    if (KANAL != 2) continue;
    for (int k = 0; k < 3; ++k) {
      st[at(6 + k)] = static_cast<float>(VEL[at(f - 1 + k)]);
      acs[at(k)] = static_cast<float>(ACC[at(f - 1 + k)]);
    }
    // A body that does not couple six freedoms keeps the zero Euler rates and angular
    // accelerations set at the start, and its ACCLOC block stays as the caller passed it.
    if (nfree != 6) continue;
    std::array<float, 3> omega{}, alpha{}, w{}, wd{}, a{};
    for (int k = 0; k < 3; ++k) {
      omega[at(k)] = static_cast<float>(VEL[at(f + 2 + k)]);
      alpha[at(k)] = static_cast<float>(ACC[at(f + 2 + k)]);
    }
    std::array<float, 6> sc{};
    std::array<float, 9> T{};
    EULMTS(st.subspan(3, 3), sc, T);
    MTXVEC(T, omega, w);
    MTXVEC(T, alpha, wd);
    MTXVEC(T, acs.first(3), a);
    const std::span<double> al = ACCLOC.subspan(6 * at(b), 6);
    for (int k = 0; k < 3; ++k) {
      al[at(k)] = a[at(k)];
      al[at(3 + k)] = wd[at(k)];
    }
    int st_rates = 0;
    TRDEUL(sc, w, st.subspan(9, 3), LPRINT, st_rates);
    // The bodies after a failed one keep zeros in STATE and ACCSTA.
    if (st_rates < 0) {
      IERR = -1;
      ERRRTN("QAVCND", 7000, LPRINT, IERR);
      return;
    }
    EULDDT(sc, w, wd, st.subspan(9, 2), acs.subspan(3, 3));
  }
}

void BODVEL(int NBDY, std::span<const std::int32_t> IUPD, std::span<const float> STATE,
            std::span<float> GAMMA, std::span<float> SCEUL, std::span<float> VELLOC) {
  for (int b = 0; b < NBDY; ++b) {
    const std::span<const float> st = STATE.subspan(12 * at(b), 12);
    const std::span<float> T = GAMMA.subspan(9 * at(b), 9);
    const std::span<float> sc = SCEUL.subspan(6 * at(b), 6);
    const std::span<float> v = VELLOC.subspan(6 * at(b), 6);
    if (IUPD[at(b)] == 1) {
      EULMTS(st.subspan(3, 3), sc, T);
      EULOMG(sc, st.subspan(9, 3), v.subspan(3, 3));
    }
    // This runs for each body, so one that skips the update is turned with the GAMMA already in
    // the array, which must hold a rotation from an earlier call.
    MTXVEC(T, st.subspan(6, 3), v.first(3));
  }
}

}  // namespace tendra
