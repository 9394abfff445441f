/*
 * Turns the positions of two straight segments into a contact force and its moments on the bodies
 * that carry them. FOBUMP holds the geometry and the force balance; FOCPL6 and FOELM3 cut its
 * arguments out of the element records, call it and store what it returns. For a pair of bodies
 * the record also links two visits, so the lower-numbered body has to be visited first: the other
 * visit computes nothing and returns what it finds there.
 */
#include "bodies/forces/bumpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/units.h"
#include "bodies/forces/element_law_support.h"
#include "bodies/forces/line_characteristics.h"

namespace tendra {

namespace {

// Relative size of |u x v| below which two directions count as parallel,
// and of the distance below which parallel lines coincide: a turned body
// leaves rounding-size cross products on parallel or coinciding segments.
constexpr float kParallel = 1.0E-5F;

}  // namespace

// The outputs are zeroed first and filled last, so a return for lack of contact or on failure
// leaves zero force and moments.
void FOBUMP(int EARTH1, int EARTH2, std::span<const float> A1, std::span<const float> B1,
            std::span<const float> STATE1, std::span<const float> GAMMA1,
            std::span<const float> VELLOC1, std::span<const float> A2, std::span<const float> B2,
            std::span<const float> STATE2, std::span<const float> GAMMA2,
            std::span<const float> VELLOC2, float VL, float EXPO, int IOPT, int N,
            std::span<const float> X, std::span<const float> F, std::span<const float> C,
            std::span<float> RES, std::span<float> F1, std::span<float> F2, int LUNIT, int& IERR) {
  zero_reals(RES.first(5));
  zero_reals(F1.first(6));
  zero_reals(F2.first(6));
  const BodyFrame e1{STATE1, GAMMA1, VELLOC1, EARTH1 == 1};
  const BodyFrame e2{STATE2, GAMMA2, VELLOC2, EARTH2 == 1};
  const Vec3 a1 = e1.place(vec3_at(A1, 1));
  const Vec3 b1 = e1.place(vec3_at(B1, 1));
  Vec3 c2 = e2.place(vec3_at(A2, 1));
  Vec3 d2 = e2.place(vec3_at(B2, 1));
  const Vec3 u = b1 - a1;
  const Vec3 v = d2 - c2;
  const Vec3 w = c2 - a1;

  const Vec3 m = cross3(u, v);
  // |u x v| is |u| |v| times the sine of the angle, so the test scales with the segment lengths:
  // with lengths 2 and 3 the limit is 6e-5.
  const bool parallel = norm3(m) <= kParallel * norm3(u) * norm3(v);
  Vec3 n;
  float t1 = 0.0F, t2 = 0.0F;
  Vec3 P1, P2;
  if (parallel) {
    // The perpendicular from line 1 towards line 2 in their common plane,
    // |u|^2 times the lines' distance.
    const Vec3 mp = cross3(cross3(u, w), u);
    const float lu = norm3(u);
    // |mp| / |u|^2 is the distance between the lines, so with |u| = 2 and |w| = 1 they coincide
    // within 2e-5. The push would then have no defined direction.
    if (norm3(mp) <= kParallel * lu * lu * std::max(lu, norm3(w))) {
      unit_write(LUNIT, "");
      unit_write(LUNIT, " Lines are overlapping");
      return law_failed("FOBUMP", 110, LUNIT, IERR);
    }
    // Both segments must run the same way for the midpoint below. w keeps the old start point, but
    // its part across parallel lines is the same from either end. With segment 1 from (0,0,0) to
    // (2,0,0) and segment 2 from (3,1,0) to (1,1,0), the swap gives mid = (1.5,0.5,0), t1 = 0.75
    // and t2 = 0.25.
    if (dot3(u, v) < 0.0F) std::swap(c2, d2);
    // Contact at the middle between the end of segment 1 and the start of
    // segment 2, the middle of their overlap.
    const Vec3 mid = 0.5F * (b1 + c2);
    const Vec3 uh = (1.0F / lu) * u;
    t1 = dot3(mid - a1, uh) / lu;
    t2 = dot3(mid - c2, uh) / norm3(d2 - c2);
    P1 = a1 + t1 * u;
    P2 = c2 + t2 * (d2 - c2);
    const Vec3 gap = P2 - P1;
    const float lg = norm3(gap);
    n = lg > 0.0F ? (1.0F / lg) * gap : (1.0F / norm3(mp)) * mp;
  } else {
    n = (1.0F / norm3(m)) * m;
  }
  // The projection of w on the common normal is the distance between the lines. The flip makes n
  // point from segment 1 to segment 2, which the rate and the force signs below rely on.
  float s = dot3(w, n);
  if (s < 0.0F) {
    n = -n;
    s = -s;
  }
  if (s >= X[law_word(N)]) return;

  if (!parallel) {
    // t1 u - t2 v = r in the two coordinates away from the largest
    // component of u x v.
    int k = 0;
    for (int i = 1; i < 3; ++i) {
      if (std::fabs(m[static_cast<std::size_t>(i)]) > std::fabs(m[static_cast<std::size_t>(k)]))
        k = i;
    }
    // With the largest component left out, det equals that component up to its sign, the largest
    // determinant of the three possible choices.
    const auto i = static_cast<std::size_t>(k == 0 ? 1 : 0);
    const auto j = static_cast<std::size_t>(k == 2 ? 1 : 2);
    // Follows from a1 + t1 u + s n = c2 + t2 v. For u = (2,0,0), v = (0,2,0), a1 at the origin and
    // c2 = (1,-1,0.5), s is 0.5, r = (1,-1,0), det = -4 and both parameters come out as 0.5.
    const Vec3 r = (c2 - a1) - s * n;
    const float det = -u[i] * v[j] + v[i] * u[j];
    if (std::fabs(det) < 1.0E-12F) return law_failed("FOBUMP", 130, LUNIT, IERR);
    t1 = (-r[i] * v[j] + v[i] * r[j]) / det;
    t2 = (u[i] * r[j] - u[j] * r[i]) / det;
    P1 = a1 + t1 * u;
    P2 = c2 + t2 * (d2 - c2);
  }
  // Contact exactly at an end does not count. The negated form also returns here when a parameter
  // is NaN.
  if (!(t1 > 0.0F && t1 < 1.0F && t2 > 0.0F && t2 < 1.0F)) return;

  // Positive when the segments separate.
  const float rate = dot3(e2.velocity_at(P2) - e1.velocity_at(P1), n);
  float Fc = 0.0F;
  if (!contact_force("FOBUMP", X, F, C, N, IOPT, s, rate, EXPO, VL, LUNIT, IERR, Fc)) return;
  // The segments never pull on each other.
  if (Fc <= 0.0F) return;

  RES[0] = Fc;
  const Vec3 on1 = (-Fc) * n;
  put_vec3(RES, 2, on1);
  if (!e1.earth) {
    const Vec3 f = e1.to_axes(on1);
    put_vec3(F1, 1, f);
    put_vec3(F1, 4, cross3(e1.arm(P1), f));
  }
  if (!e2.earth) {
    const Vec3 f = e2.to_axes(-on1);
    put_vec3(F2, 1, f);
    put_vec3(F2, 4, cross3(e2.arm(P2), f));
  }
}

void FOCPL6(int IBODY, int IBA, int IBB, std::span<const float> STATE,
            std::span<const float> VELLOC, std::span<std::int32_t> IREC, std::span<float> RREC,
            std::span<const float> GAMMA, int EXP1, int EXP2, int MODULE, int ICPL,
            std::span<float> RES, int LUNIT, int& IERR) {
  zero_reals(RES.first(10));
  // Words 2-4 are the force on the body being summed at both visits, the
  // stored force on segment 1 (body A) turned for body B.
  const float towards = IBODY == IBA ? 1.0F : -1.0F;
  // With IBA = 5 and IBB = 2, body 2's visit evaluates, returns f2 and stores f1 in words 20-25;
  // body 5's visit then returns f1 and the stored global force unturned.
  if (IBODY != std::min(IBA, IBB)) {
    RES[0] = RREC[law_word(16)];
    put_vec3(RES, 2, towards * vec3_at(RREC, 17));
    std::copy_n(RREC.begin() + static_cast<std::ptrdiff_t>(law_word(20)), 6, RES.begin() + 4);
    return;
  }
  const int N = IREC[law_word(17)];
  auto r = [&](int word, int count) {
    return std::span<const float>(RREC).subspan(law_word(word), static_cast<std::size_t>(count));
  };
  const auto kA = static_cast<std::size_t>(IBA - 1);
  const auto kB = static_cast<std::size_t>(IBB - 1);
  const auto sA = STATE.subspan(12 * kA, 12), gA = GAMMA.subspan(9 * kA, 9),
             vA = VELLOC.subspan(6 * kA, 6);
  const auto sB = STATE.subspan(12 * kB, 12), gB = GAMMA.subspan(9 * kB, 9),
             vB = VELLOC.subspan(6 * kB, 6);
  float res[5], f1[6], f2[6];
  int status = 0;
  FOBUMP(0, 0, r(4, 3), r(7, 3), sA, gA, vA, r(10, 3), r(13, 3), sB, gB, vB, RREC[law_word(28)],
         RREC[law_word(3)], IREC[law_word(20)], N, r(29, N), r(29 + N, N), r(29 + 2 * N, N), res,
         f1, f2, LUNIT, status);
  if (status < 0) return law_failed("FOCPL6", 100, LUNIT, IERR);
  const bool is_a = IBODY == IBA;
  RES[0] = res[0];
  put_vec3(RES, 2, towards * vec3_at(res, 2));
  std::copy_n(is_a ? f1 : f2, 6, RES.begin() + 4);
  // Reached only after a successful evaluation, so a failure leaves the record as it was. Word 16
  // takes the contact force and 17-19 the force on segment 1, whichever body is visited.
  std::copy_n(res, 4, RREC.begin() + static_cast<std::ptrdiff_t>(law_word(16)));
  std::copy_n(is_a ? f2 : f1, 6, RREC.begin() + static_cast<std::ptrdiff_t>(law_word(20)));

  if (!element_exported(MODULE, IREC[law_word(24)], EXP1, EXP2)) return;
  const BodyFrame fA{sA, gA, vA};
  const BodyFrame fB{sB, gB, vB};
  const Vec3 nodes[4] = {fA.place(vec3_at(RREC, 4)), fA.place(vec3_at(RREC, 7)),
                         fB.place(vec3_at(RREC, 10)), fB.place(vec3_at(RREC, 13))};
  publish_element(HobjTable::HOBJ_COUPLING, ICPL, 1, nodes, 2, res[0], LUNIT, status);
  if (status != 0) law_failed("FOCPL6", 100, LUNIT, IERR);
}

void FOELM3(std::span<const std::int32_t> IREC, std::span<float> RREC, std::span<const float> STATE,
            std::span<const float> GAMMA, std::span<const float> VELLOC, std::span<float> FORCE,
            float& TENSN, int EXP1, int EXP2, int MODULE, int IBODY, int IELEM, int LUNIT,
            int& IERR) {
  zero_reals(FORCE.first(6));
  TENSN = 0.0F;
  const int N = IREC[law_word(4)];
  auto r = [&](int word, int count) {
    return std::span<const float>(RREC).subspan(law_word(word), static_cast<std::size_t>(count));
  };
  // One array stands in for state, rotation and velocity of the earth side; its 12 reals cover the
  // longest of the three.
  static constexpr std::array<float, 12> kEarth{};
  float res[5], f1[6], f2[6];
  int status = 0;
  FOBUMP(0, 1, r(4, 3), r(7, 3), STATE, GAMMA, VELLOC, r(11, 3), r(14, 3), kEarth, kEarth, kEarth,
         RREC[law_word(10)], RREC[law_word(3)], IREC[law_word(5)], N, r(18, N), r(18 + N, N),
         r(18 + 2 * N, N), res, f1, f2, LUNIT, status);
  if (status < 0) return law_failed("FOELM3", 0, LUNIT, IERR);
  // Only the body's side is passed on; f2 stays zero because segment 2 is on earth.
  std::copy_n(f1, 6, FORCE.begin());
  TENSN = res[0];
  RREC[law_word(17)] = res[0];

  if (!element_exported(MODULE, IREC[law_word(6)], EXP1, EXP2)) return;
  const BodyFrame body{STATE, GAMMA, VELLOC};
  const Vec3 nodes[4] = {body.place(vec3_at(RREC, 4)), body.place(vec3_at(RREC, 7)),
                         vec3_at(RREC, 11), vec3_at(RREC, 14)};
  publish_element(HobjTable::HOBJ_POSELEM, IELEM, IBODY, nodes, 2, res[0], LUNIT, status);
  if (status != 0) law_failed("FOELM3", 0, LUNIT, IERR);
}

}  // namespace tendra
