/*
 * Computes the force and moment that come from describing momentum in axes turning with the body.
 * AMNTUM takes the current off the body's linear velocity and multiplies the mass blocks into
 * structural and added momenta. KINFOR calls it first, then combines those momenta with the
 * angular and relative velocities in cross products and adds the mass terms in w x vr.
 */
#include "bodies/forces/momentum_forces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/rotation_tables.h"
#include "bodies/forces/body_current.h"

namespace tendra {

namespace {

using Vec3 = std::array<float, 3>;

// y = A x + B z for 3x3 blocks A, B by columns.
Vec3 two_blocks(std::span<const float> A, std::span<const float> x, std::span<const float> B,
                std::span<const float> z) {
  Vec3 a{}, b{};
  GMPROD(A, x, a, 3, 3, 1, 3, 3, 3);
  GMPROD(B, z, b, 3, 3, 1, 3, 3, 3);
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Vec3 cross(std::span<const float> x, std::span<const float> y) {
  Vec3 z{};
  VCROSS(x, y, z);
  return z;
}

}  // namespace

void AMNTUM(std::span<const float> M11, std::span<const float> M21, std::span<const float> M12,
            std::span<const float> M22, std::span<const float> A11, std::span<const float> A21,
            std::span<const float> A12, std::span<const float> A22, int ICUSTA,
            std::span<const float> GAMMA, std::span<const float> STATE, float TIME,
            std::span<const float> VELLOC, std::span<float> PS, std::span<float> LS,
            std::span<float> PA, std::span<float> LA, std::span<float> P, std::span<float> L,
            std::span<float> VR, int IOPTQ, int LUNIT, int& IERR) {
  bool added = false;
  // One element of the four added-mass blocks at the threshold is enough, coupling blocks
  // included. Otherwise, unless option Q is 1, the current is not evaluated, c stays 0 and VR
  // equals the body's own velocity.
  for (auto block : {A11, A12, A21, A22}) {
    for (int k = 0; k < 9; ++k)
      added = added || std::fabs(block[static_cast<std::size_t>(k)]) >= 1.0E-5F;
  }
  Vec3 c{};
  if ((added || IOPTQ == 1) && ICUSTA > 0) {
    // A body above the still water level gets the surface current: height 2 gives z = 0, height -5
    // gives z = -5.
    const float z = IOPTQ == 1 ? 0.0F : std::min(STATE[2], 0.0F);
    Vec3 u{};
    if (!body_current(STATE[0], STATE[1], z, TIME, u[0], u[1], u[2], 1, LUNIT)) {
      IERR = -1;
      ERRWAR("AMNTUM", 120, LUNIT, IERR);
      return;
    }
    // The vertical part must go while u is still in global axes; after the turn, a tilted body can
    // have a current component along its third axis.
    u[2] = 0.0F;
    MTXVEC(GAMMA, u, c);
  }
  for (int k = 0; k < 3; ++k)
    VR[static_cast<std::size_t>(k)] =
        VELLOC[static_cast<std::size_t>(k)] - c[static_cast<std::size_t>(k)];
  const auto w = VELLOC.subspan(3, 3);
  const Vec3 ps = two_blocks(M11, VR, M12, w), ls = two_blocks(M21, VR, M22, w);
  const Vec3 pa = two_blocks(A11, VR, A12, w), la = two_blocks(A21, VR, A22, w);
  for (std::size_t k = 0; k < 3; ++k) {
    PS[k] = ps[k];
    LS[k] = ls[k];
    PA[k] = pa[k];
    LA[k] = la[k];
    P[k] = ps[k] + pa[k];
    L[k] = ls[k] + la[k];
  }
}

void KINFOR(int IOPTP, int IOPTQ, int ICUSTA, std::span<const float> MASBDY,
            std::span<const float> GAMMA, std::span<const float> STATE, float TIME,
            std::span<const float> VELLOC, std::span<float> F, int LUNIT, int& IERR) {
  // F is cleared before the momenta are formed, so a failed current leaves a zero force along with
  // IERR = -1.
  std::fill(F.begin(), F.begin() + 6, 0.0F);
  // Blocks follow in the order 11, 21, 12, 22, structural as 0 to 3 and added as 4 to 7, so
  // block(5) is A21 and starts 45 reals in.
  auto block = [&](int k) { return MASBDY.subspan(static_cast<std::size_t>(9 * k), 9); };
  Vec3 ps{}, ls{}, pa{}, la{}, p{}, l{}, vr{};
  int status = 0;
  AMNTUM(block(0), block(1), block(2), block(3), block(4), block(5), block(6), block(7), ICUSTA,
         GAMMA, STATE, TIME, VELLOC, ps, ls, pa, la, p, l, vr, IOPTQ, LUNIT, status);
  if (status < 0) {
    IERR = -1;
    ERRWAR("KINFOR", 100, LUNIT, IERR);
    return;
  }
  const auto w = VELLOC.subspan(3, 3);
  Vec3 C = cross(vr, p);
  if (IOPTQ == 1 && IOPTP == 0) {
    // The vertical part of vr x PA is left out.
    const Vec3 cs = cross(vr, ps), ca = cross(vr, pa);
    C = {cs[0] + ca[0], cs[1] + ca[1], cs[2]};
  }
  const Vec3 wp = cross(w, p), wl = cross(w, l), wv = cross(w, vr);
  std::array<float, 9> m1{}, m2{};
  for (std::size_t k = 0; k < 9; ++k) {
    m1[k] = block(0)[k] + block(4)[k];
    m2[k] = block(1)[k] + block(5)[k];
  }
  Vec3 f1{}, f2{};
  GMPROD(m1, wv, f1, 3, 3, 1, 3, 3, 3);
  GMPROD(m2, wv, f2, 3, 3, 1, 3, 3, 3);
  for (std::size_t k = 0; k < 3; ++k) {
    // For a plain mass the two terms cancel: with M11 = 2 on the diagonal, no other mass, w = (0,
    // 0, 1) and vr = (3, 0, 0), both w x P and f1 are (0, 6, 0). A force remains where the mass
    // differs between directions or coupling blocks contribute.
    F[k] = -wp[k] + f1[k];
    F[k + 3] = -(wl[k] + C[k]) + f2[k];
  }
}

}  // namespace tendra
