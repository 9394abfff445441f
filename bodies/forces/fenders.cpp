/*
 * Turns the positions and velocities of two ends into the force of a fender contact and keeps the
 * contact's memory in the caller's element record. FOCPL5 (two bodies) and FOELM2 (body and earth)
 * unpack their records and hand FOFEN references into them, so the contact state, stick point and
 * saved positions it writes are there at the next evaluation. FOFEN finds the geometry, settles
 * the contact state, reads the normal force, adds friction and splits the sum into a force and
 * moment per end. In a coupling the lower-numbered body must be visited first, because the other
 * visit reads what was stored there.
 */
#include "bodies/forces/fenders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/forces/element_law_support.h"
#include "bodies/forces/line_characteristics.h"

namespace tendra {

namespace {

struct FenderGeometry {
  Vec3 P1, P2, n;
  float s = 0.0F;        // signed distance of P1 from the plane
  bool outside = false;  // beyond the fender's edges
};

// The normal and the in-plane axes are turned with end 2, so the fender moves with the body that
// carries it. The product s is a distance only if NORMAL has length 1. A point exactly on an edge
// still counts as inside: with W1 = 2, an offset of 2.0 along T1 is inside and 2.1 is outside.
FenderGeometry fender_geometry(const BodyFrame& e1, std::span<const float> ATT1,
                               const BodyFrame& e2, std::span<const float> ATT2,
                               std::span<const float> NORMAL, std::span<const float> T1,
                               std::span<const float> T2, float W1, float W2) {
  FenderGeometry g;
  g.P1 = e1.place(vec3_at(ATT1, 1));
  g.P2 = e2.place(vec3_at(ATT2, 1));
  g.n = e2.from_axes(vec3_at(NORMAL, 1));
  const Vec3 d = g.P1 - g.P2;
  g.s = dot3(d, g.n);
  g.outside = std::fabs(dot3(d, e2.from_axes(vec3_at(T1, 1)))) > W1 ||
              std::fabs(dot3(d, e2.from_axes(vec3_at(T2, 1)))) > W2;
  return g;
}

// Global place of the point A (body axes) at the saved state (position and
// roll, pitch, yaw).
Vec3 saved_place(std::span<const float> SAVED, const Vec3& A) {
  std::array<float, 6> sc{};
  std::array<float, 9> R{};
  EULMTS(SAVED.subspan(3, 3), sc, R);
  return to_global(R, A) + vec3_at(SAVED, 1);
}

// Keeps the position and the three angles, which saved_place reads back. An earth end has no
// motion to remember, so its SAVED words are left as they are.
void save_state(const BodyFrame& e, std::span<float> SAVED) {
  if (e.earth) return;
  std::copy_n(e.STATE.begin(), 6, SAVED.begin());
}

float sign_of(float x) {
  return x < 0.0F ? -1.0F : 1.0F;
}

}  // namespace

void FOFEN(int EARTH1, int EARTH2, std::span<const float> STATE1, std::span<const float> GAMMA1,
           std::span<const float> VELLOC1, std::span<const float> ATT1,
           std::span<const float> STATE2, std::span<const float> GAMMA2, int& ISTATE,
           std::span<const float> T1, std::span<const float> T2, float W1, float W2,
           std::span<const float> VELLOC2, std::span<const float> NORMAL,
           std::span<const float> ATT2, float VL, std::span<float> STICK, int& ISTICK, float KT,
           float MUS, float MUD, float EXPO, int IFRIC, int& INIT, std::span<const float> FDIR,
           std::span<float> SAVED1, std::span<float> SAVED2, int IOPT, int NOUPD, int N,
           std::span<const float> X, std::span<const float> F, std::span<const float> C,
           std::span<float> RES, std::span<float> F1, std::span<float> F2, int LUNIT, int& IERR) {
  // Cleared first, so that a return with an error hands back zero forces.
  zero_reals(RES.first(6));
  zero_reals(F1.first(6));
  zero_reals(F2.first(6));
  if (EARTH1 == 1 && EARTH2 == 1) {
    unit_write(LUNIT, " *** ERROR - Both bodies cannot be \"earth\"");
    return law_failed("FOFEN", 100, LUNIT, IERR);
  }
  const BodyFrame e1{STATE1, GAMMA1, VELLOC1, EARTH1 == 1};
  const BodyFrame e2{STATE2, GAMMA2, VELLOC2, EARTH2 == 1};
  const FenderGeometry g = fender_geometry(e1, ATT1, e2, ATT2, NORMAL, T1, T2, W1, W2);
  const Vec3& n = g.n;
  const float s = g.s;
  const float XN = X[law_word(N)];
  // A characteristic ending at a positive distance tracks the friction by
  // increments of the bodies' motion, one ending at or below 0 by the
  // projection of the contact point on the plane.
  const bool projection = XN <= 0.0F;
  // Foot of the contact point on the plane. Slip is measured here, so that motion along the normal
  // does not count as slip.
  const Vec3 Pc = g.P1 - s * n;
  if (INIT == 0) {
    // In this form STICK is a point in end 2's axes and has to start at the present foot; any
    // other start would stretch the friction spring at the first contact.
    if (projection) put_vec3(STICK, 1, e2.arm(Pc));
    // No slip has happened before the first evaluation.
    save_state(e1, SAVED1);
    save_state(e2, SAVED2);
  }

  int state = ISTATE;
  const bool first = state == -2;
  if (first) state = 0;
  bool contact = false;
  // A point that starts deeper than the first argument of the characteristic is blocked, and so is
  // one found beyond the edges with s below XN. A blocked point gets no force until s has come
  // back to XN, so sliding back sideways behind the plane does not throw it out through the front.
  // With XN = 0.5, a point at s = 0.2 beyond an edge gets -1 and keeps it until s reaches 0.5.
  if (first && s < X[0]) {
    state = -1;
  } else if (state == -1) {
    if (s >= XN) state = 0;
  } else if (g.outside) {
    state = s >= XN ? 0 : -1;
  } else {
    contact = s < XN;
  }
  // Stored whatever NOUPD is, unlike the friction history.
  ISTATE = state;

  // Ends an evaluation without contact. In an accepted evaluation the friction memory goes back to
  // sliding with an unstretched spring, so the next contact starts without a leftover tangential
  // force.
  auto release = [&] {
    zero_reals(RES.first(6));
    zero_reals(F1.first(6));
    zero_reals(F2.first(6));
    if (NOUPD == 0) {
      ISTICK = 1;
      put_vec3(STICK, 1, projection ? e2.arm(Pc) : Vec3{0.0F, 0.0F, 0.0F});
      // Slip is counted from the next contact on, not over the free flight.
      save_state(e1, SAVED1);
      save_state(e2, SAVED2);
    }
    INIT = 1;
  };
  if (!contact) return release();

  const float vn = dot3(e1.velocity_at(g.P1) - e2.velocity_at(g.P2), n);
  // Damping resists the approach: vn > 0 when the point leaves the plane.
  float Nf = 0.0F;
  if (!contact_force("FOFEN", X, F, C, N, IOPT, s, vn, EXPO, VL, LUNIT, IERR, Nf)) return;
  // Damping can bring the normal force down to zero or below. A fender cannot pull, so this counts
  // as no contact and resets the friction memory too.
  if (Nf <= 0.0F) return release();

  // Besides giving the moments, these arms mark the material points whose earlier places the
  // increment form looks up.
  const Vec3 arm1 = projection ? vec3_at(ATT1, 1) : e1.arm(Pc);
  const Vec3 arm2 = e2.arm(Pc);
  Vec3 Fc = Nf * n;
  float Ft = 0.0F;
  // Without static friction the tangential part is left out whatever MUD is, and IFRIC is not
  // checked.
  if (MUS <= 0.0F) {
    if (NOUPD == 0) ISTICK = 1;
  } else {
    if (IFRIC != 1 && IFRIC != 2) {
      unit_write(
          LUNIT,
          Line().A(" *** ERROR, FRICTION OPTION IS ").I(IFRIC, 6).A(" SHOULD BE 1 OR 2").str());
      return law_failed("FOFEN", 100, LUNIT, IERR);
    }
    const bool in_plane = IFRIC == 1;
    const Vec3 fdir_g = e2.from_axes(vec3_at(FDIR, 1));
    const Vec3 stick = vec3_at(STICK, 1);
    Vec3 delta_v;  // towards the stick point: end 2's axes (projection) or global
    float delta = 0.0F;
    float sigma = 1.0F;
    const Vec3 proj = e2.arm(Pc);
    if (projection) {
      // Points from the foot back to the stick point, so a force along it holds end 1 back. With
      // friction along one direction only the share on FDIR counts; sigma keeps its sign and delta
      // its size.
      delta_v = stick - proj;
      if (in_plane) {
        delta = norm3(delta_v);
      } else {
        const float along = dot3(delta_v, vec3_at(FDIR, 1));
        delta_v = along * vec3_at(FDIR, 1);
        sigma = sign_of(along);
        delta = std::fabs(along);
      }
    } else {
      // Where the material points now under the contact were at the last
      // accepted evaluation.
      const Vec3 Q1 = e1.earth ? Pc : saved_place(SAVED1, arm1);
      const Vec3 Q2 = e2.earth ? Pc : saved_place(SAVED2, arm2);
      Vec3 d = Q1 - Q2;
      // For friction in the plane STICK is a stretch vector in end 2's axes and turns with the
      // fender. Along one direction its first word is a signed length, added after the projection
      // on FDIR.
      if (in_plane) d = d + e2.from_axes(stick);
      delta_v = d - dot3(d, n) * n;
      if (in_plane) {
        delta = norm3(delta_v);
      } else {
        const float along = dot3(delta_v, fdir_g) + stick[0];
        sigma = sign_of(along);
        delta = std::fabs(along);
      }
    }

    // The spring force meets two limits. A sticking contact lets go above Nf * MUS and drops to Nf
    // * MUD; a sliding one grips again once the spring force falls to about Nf * MUD. With Nf =
    // 100, MUS = 0.5 and MUD = 0.3, it holds up to 50, slides at 30 and grips again below 30.
    Ft = KT * delta;
    const bool sliding_at_entry = ISTICK == 1;
    int stick_state = ISTICK;
    if (sliding_at_entry) {
      // Equality counts as gripping in the increment form. With MUD not negative, a contact that
      // goes on sliding then has KT * delta above 0, which the division for the kept stretch
      // relies on.
      const bool holds = projection ? Ft < Nf * MUD : Ft <= Nf * MUD;
      if (holds) {
        stick_state = 0;
      } else {
        Ft = Nf * MUD;
      }
    } else if (Ft > Nf * MUS) {
      Ft = Nf * MUD;
      stick_state = 1;
    }

    if (NOUPD == 0) {
      ISTICK = stick_state;
      if (projection) {
        if (sliding_at_entry) {
          // Drags the stick point behind the foot at the stretch that carries Ft. With KT = 1000,
          // Ft = 30 and delta = 0.05 the stretch is 0.03, so the point moves to 0.03 from the foot
          // on the same line. If the contact grips again, Ft / KT equals delta and a stick point
          // in the plane stays where it was.
          const float elastic = KT > 0.0F ? Ft / KT : 0.0F;
          put_vec3(STICK, 1, delta <= 1.0E-20F ? proj : proj + (elastic / delta) * delta_v);
        }
      } else if (in_plane) {
        // While sliding, the stored stretch is cut to Nf * MUD / KT, so that slip already made
        // does not come back as force later; a gripping contact keeps its whole stretch.
        const Vec3 kept = stick_state == 1 ? (Nf * MUD / (KT * delta)) * delta_v : delta_v;
        put_vec3(STICK, 1, e2.to_axes(kept));
      } else {
        put_vec3(STICK, 1, {stick_state == 1 ? sigma * Nf * MUD / KT : sigma * delta, 0.0F, 0.0F});
      }
      // Must go together with the update of STICK: the motion up to here is now part of the
      // stretch, and the next evaluation adds only what follows. Saving one without the other
      // would count motion twice or lose it.
      save_state(e1, SAVED1);
      save_state(e2, SAVED2);
    }

    if (in_plane) {
      const Vec3 towards = projection ? e2.from_axes(delta_v) : delta_v;
      // A stretch this small has no usable direction, and dividing by it would fail at 0.
      if (delta > 1.0E-20F) Fc = Fc + (Ft / delta) * towards;
    } else {
      Fc = Fc + (sigma * Ft) * fdir_g;
    }
  }

  // The magnitude includes friction: a normal force of 40 with a friction force of 30 in the plane
  // gives 50.
  RES[0] = norm3(Fc);
  put_vec3(RES, 2, Fc);
  RES[4] = Nf;
  RES[5] = Ft;
  if (!e1.earth) {
    const Vec3 f = e1.to_axes(Fc);
    put_vec3(F1, 1, f);
    put_vec3(F1, 4, cross3(arm1, f));
  }
  if (!e2.earth) {
    // End 2 gets the reaction, turned into its own axes before the moment is taken.
    const Vec3 f = e2.to_axes(-Fc);
    put_vec3(F2, 1, f);
    put_vec3(F2, 4, cross3(arm2, f));
  }
  INIT = 1;
}

namespace {

// The four export nodes of a fender: the contact point and a point the
// characteristic's length off the plane, the fender point and its mirror.
void publish_fender(HobjTable table, int I, int B, const FenderGeometry& g, float D,
                    float magnitude, int LUNIT, int& IERR) {
  const Vec3 nodes[4] = {g.P1, g.P1 + D * g.n, g.P2, g.P2 - D * g.n};
  publish_element(table, I, B, nodes, 2, magnitude, LUNIT, IERR);
}

// Cuts the share of body b, counted from 1, out of the tables of all bodies.
BodyFrame frame_of(int b, std::span<const float> STATE, std::span<const float> GAMMA,
                   std::span<const float> VELLOC) {
  const auto k = static_cast<std::size_t>(b - 1);
  return BodyFrame{STATE.subspan(12 * k, 12), GAMMA.subspan(9 * k, 9), VELLOC.subspan(6 * k, 6)};
}

}  // namespace

void FOCPL5(int NOUPD, int IBODY, int IBA, int IBB, std::span<const float> STATE,
            std::span<const float> VELLOC, std::span<std::int32_t> IREC, std::span<float> RREC,
            std::span<const float> GAMMA, int EXP1, int EXP2, int MODULE, int ICPL,
            std::span<float> RES, int LUNIT, int& IERR) {
  const int K = IREC[law_word(17)];
  // The words after the characteristic shift with its length: with K = 4, b is 35 and the
  // half-widths stand in words 65 and 66.
  const int b = 23 + 3 * K;  // first word after the characteristic
  auto r = [&](int word, int count) {
    return RREC.subspan(law_word(word), static_cast<std::size_t>(count));
  };
  const auto kA = static_cast<std::size_t>(IBA - 1);
  const auto kB = static_cast<std::size_t>(IBB - 1);
  const auto sA = STATE.subspan(12 * kA, 12), gA = GAMMA.subspan(9 * kA, 9),
             vA = VELLOC.subspan(6 * kA, 6);
  const auto sB = STATE.subspan(12 * kB, 12), gB = GAMMA.subspan(9 * kB, 9),
             vB = VELLOC.subspan(6 * kB, 6);

  zero_reals(RES.first(10));
  // Both bodies' forces come from this one evaluation, so the friction history is not advanced a
  // second time at the other visit.
  if (IBODY == std::min(IBA, IBB)) {
    float res[6], f1[6], f2[6];
    int status = 0;
    FOFEN(0, 0, sA, gA, vA, r(4, 3), sB, gB, IREC[law_word(25)], r(b + 24, 3), r(b + 27, 3),
          RREC[law_word(b + 30)], RREC[law_word(b + 31)], vB, r(b + 3, 3), r(7, 3),
          RREC[law_word(22)], r(b + 21, 3), IREC[law_word(22)], RREC[law_word(b + 2)],
          RREC[law_word(b + 1)], RREC[law_word(b)], RREC[law_word(3)], IREC[law_word(21)],
          IREC[law_word(23)], r(b + 6, 3), r(b + 9, 6), r(b + 15, 6), IREC[law_word(20)], NOUPD, K,
          r(23, K), r(23 + K, K), r(23 + 2 * K, K), res, f1, f2, LUNIT, status);
    // On a failure RES stays zero and the stored force words keep their former values.
    if (status < 0) return law_failed("FOCPL5", 100, LUNIT, IERR);
    RREC[law_word(20)] = res[4];
    RREC[law_word(21)] = res[5];
    const bool is_b = IBODY == IBB;
    std::copy_n(res, 4, RES.begin());
    std::copy_n(is_b ? f2 : f1, 6, RES.begin() + 4);
    std::copy_n(res, 4, RREC.begin() + static_cast<std::ptrdiff_t>(law_word(10)));
    // f1 acts on IBA and f2 on IBB, so the body not being visited gets the opposite choice. Words
    // 10 to 19 then lie in the order of RES, and the other visit can copy them in one piece.
    std::copy_n(is_b ? f1 : f2, 6, RREC.begin() + static_cast<std::ptrdiff_t>(law_word(14)));
  } else {
    std::copy_n(RREC.begin() + static_cast<std::ptrdiff_t>(law_word(10)), 10, RES.begin());
    if (element_exported(MODULE, IREC[law_word(24)], EXP1, EXP2)) {
      const FenderGeometry g =
          fender_geometry(frame_of(IBA, STATE, GAMMA, VELLOC), r(4, 3),
                          frame_of(IBB, STATE, GAMMA, VELLOC), r(7, 3), r(b + 3, 3), r(b + 24, 3),
                          r(b + 27, 3), RREC[law_word(b + 30)], RREC[law_word(b + 31)]);
      int status = 0;
      // The length is the last argument of the characteristic minus the first: with K = 3, word 25
      // minus word 23.
      publish_fender(HobjTable::HOBJ_COUPLING, ICPL, 1, g,
                     RREC[law_word(22 + K)] - RREC[law_word(23)], RREC[law_word(10)], LUNIT,
                     status);
      if (status != 0) return law_failed("FOCPL5", 100, LUNIT, IERR);
    }
  }
  // The dispatcher's result holds 10 words; the normal and friction force
  // follow only where the caller gave room for them.
  if (RES.size() >= 12) {
    RES[10] = RREC[law_word(20)];
    RES[11] = RREC[law_word(21)];
  }
}

void FOELM2(std::span<std::int32_t> IREC, std::span<float> RREC, std::span<const float> STATE,
            std::span<const float> GAMMA, std::span<const float> VELLOC, std::span<float> FORCE,
            float& TENSN, int NOUPD, int EXP1, int EXP2, int MODULE, int IBODY, int IELEM,
            int LUNIT, int& IERR) {
  zero_reals(FORCE.first(8));
  TENSN = 0.0F;
  const int side = IREC[law_word(8)];
  if (side != 0 && side != 1) {
    unit_write(LUNIT,
               Line().A(" *** ERROR, FENDER SIDE IS ").I(side, 6).A(" SHOULD BE 0 OR 1").str());
    return law_failed("FOELM2", 0, LUNIT, IERR);
  }
  const int N = IREC[law_word(4)];
  auto r = [&](int word, int count) {
    return RREC.subspan(law_word(word), static_cast<std::size_t>(count));
  };
  // Stands in for the state, rotation and velocities of earth; the earth flag passed along tells
  // the law that this end is given in global axes.
  static constexpr std::array<float, 12> kEarth{};
  std::array<float, 6> unused_saved{};
  const bool body_has_point = side == 1;
  const std::span<const float> s1 = body_has_point ? STATE : std::span<const float>(kEarth);
  const std::span<const float> g1 = body_has_point ? GAMMA : std::span<const float>(kEarth);
  const std::span<const float> v1 = body_has_point ? VELLOC : std::span<const float>(kEarth);
  const std::span<const float> s2 = body_has_point ? std::span<const float>(kEarth) : STATE;
  const std::span<const float> g2 = body_has_point ? std::span<const float>(kEarth) : GAMMA;
  const std::span<const float> v2 = body_has_point ? std::span<const float>(kEarth) : VELLOC;
  // The record has room for one saved position, that of the body. The earth end gets a local array
  // to fill the argument, and save_state leaves it untouched.
  const std::span<float> saved1 = body_has_point ? r(22, 6) : std::span<float>(unused_saved);
  const std::span<float> saved2 = body_has_point ? std::span<float>(unused_saved) : r(22, 6);

  float res[6], f1[6], f2[6];
  int status = 0;
  FOFEN(body_has_point ? 0 : 1, body_has_point ? 1 : 0, s1, g1, v1, r(9, 3), s2, g2,
        IREC[law_word(10)], r(31, 3), r(34, 3), RREC[law_word(37)], RREC[law_word(38)], v2,
        r(16, 3), r(12, 3), RREC[law_word(15)], r(28, 3), IREC[law_word(2)], RREC[law_word(8)],
        RREC[law_word(7)], RREC[law_word(6)], RREC[law_word(3)], IREC[law_word(6)],
        IREC[law_word(5)], r(19, 3), saved1, saved2, IREC[law_word(7)], NOUPD, N, r(39, N),
        r(39 + N, N), r(39 + 2 * N, N), res, f1, f2, LUNIT, status);
  if (status < 0) return law_failed("FOELM2", 0, LUNIT, IERR);
  // Of the two results only the one on the body is handed on; the earth end's stays zero.
  std::copy_n(body_has_point ? f1 : f2, 6, FORCE.begin());
  FORCE[6] = res[4];
  FORCE[7] = res[5];
  TENSN = res[0];

  // FORCE and TENSN are complete here, so a failing export sets IERR without taking the force
  // back.
  if (!element_exported(MODULE, IREC[law_word(9)], EXP1, EXP2)) return;
  const BodyFrame body{STATE, GAMMA, VELLOC};
  const BodyFrame earth{kEarth, kEarth, kEarth, true};
  const FenderGeometry g = body_has_point
                               ? fender_geometry(body, r(9, 3), earth, r(12, 3), r(16, 3), r(31, 3),
                                                 r(34, 3), RREC[law_word(37)], RREC[law_word(38)])
                               : fender_geometry(earth, r(9, 3), body, r(12, 3), r(16, 3), r(31, 3),
                                                 r(34, 3), RREC[law_word(37)], RREC[law_word(38)]);
  publish_fender(HobjTable::HOBJ_POSELEM, IELEM, IBODY, g,
                 RREC[law_word(38 + N)] - RREC[law_word(39)], res[0], LUNIT, status);
  if (status != 0) law_failed("FOELM2", 0, LUNIT, IERR);
}

}  // namespace tendra
