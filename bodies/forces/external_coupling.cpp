/*
 * Computes the force of a coupling between two bodies by calling a user-supplied routine, and
 * returns it for the body being summed. The routine runs only in the call for the lower-numbered
 * body, which stores both end forces in words 9-16 of the coupling record. The call for the other
 * body reads its end from there, so the lower-numbered body must come first in each step. The
 * record also holds the connection flag in word 19, which carries a release or a hook-up over to
 * later steps.
 */
#include "bodies/forces/external_coupling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/federation_port.h"
#include "bodies/forces/user_routine_arguments.h"
#include "bodies/hla_error_print.h"
#include "bodies/user_library.h"
#include "database/namespaces.h"

namespace tendra {

namespace {

using Vec3 = std::array<float, 3>;

// One end of the element: its body, its attachment point in body axes and,
// once evaluated, its global position, velocities and acceleration.
struct CouplingEnd {
  int body = 0;
  int point = 0;  // point number, 0 for a fixed point of the body
  Vec3 p{}, x{}, v{}, w{}, a{};
};

// The state that the steps of one FOCPL4 call share.
struct ExternalCoupling {
  // The spans view the caller's arrays, so writing through real() changes the coupling record
  // itself, even from const methods.
  std::span<const std::int32_t> kctrl;
  std::span<std::int32_t> krec;
  std::span<float> rrec;
  int lpt;
  std::span<const std::int32_t> points;
  std::span<const float> preals;
  std::span<const float> state, gamma;
  int print;
  CouplingEnd A, B;

  std::int32_t word(int w) const { return krec[static_cast<std::size_t>(w - 1)]; }
  float& real(int w) const { return rrec[static_cast<std::size_t>(w - 1)]; }
  std::int32_t point_word(int p, int w) const {
    // Point records are lpt words long and counted from 1: point 3, word 2 with lpt 12 is word 26.
    // The product is formed in 64 bits, and a position outside the table reads as 0.
    const long long at = static_cast<long long>(p - 1) * lpt + w;
    return at >= 1 && at <= static_cast<long long>(points.size())
               ? points[static_cast<std::size_t>(at - 1)]
               : 0;
  }
  float point_real(long long z) const {
    return z >= 1 && z <= static_cast<long long>(preals.size())
               ? preals[static_cast<std::size_t>(z - 1)]
               : 0.0F;
  }
  std::span<const float> T(int body) const {
    return gamma.subspan(9 * static_cast<std::size_t>(body - 1), 9);
  }
  // Returns false so that a caller can report the error and leave in one statement.
  bool fail(int label, int& IERR) const {
    IERR = -1;
    ERRWAR("FOCPL4", label, print, IERR);
    return false;
  }
};

Vec3 rotate(std::span<const float> T, std::span<const float> x) {
  Vec3 y{};
  MXVEC(T, x.first(3), y);
  return y;
}
Vec3 cross(std::span<const float> a, std::span<const float> b) {
  Vec3 c{};
  VCROSS(a.first(3), b.first(3), c);
  return c;
}

// Position of the end and, from the body velocities VEL (6 per body, body
// axes), the velocity of its point in global axes.
Vec3 point_velocity(const ExternalCoupling& s, const CouplingEnd& e, std::span<const float> VEL) {
  // Uses the arm e.p, so place_end must have run for this end. The result is the origin's velocity
  // plus omega x r, with all three vectors turned to global axes first.
  const std::span<const float> T = s.T(e.body);
  const std::span<const float> vel = VEL.subspan(6 * static_cast<std::size_t>(e.body - 1), 6);
  const Vec3 r = rotate(T, e.p), u = rotate(T, vel.first(3)), omega = rotate(T, vel.subspan(3, 3));
  const Vec3 c = cross(omega, r);
  return {u[0] + c[0], u[1] + c[1], u[2] + c[2]};
}

void place_end(const ExternalCoupling& s, CouplingEnd& e, int fixed_first) {
  if (e.point > 0) {
    // Word 1 of a point record gives the place of its coordinates in the real table. A fixed point
    // has its coordinates in the coupling record instead.
    const long long z = s.point_word(e.point, 1);
    e.p = {s.point_real(z), s.point_real(z + 1), s.point_real(z + 2)};
  } else {
    e.p = {s.real(fixed_first), s.real(fixed_first + 1), s.real(fixed_first + 2)};
  }
  const Vec3 r = rotate(s.T(e.body), e.p);
  const std::span<const float> st = s.state.subspan(12 * static_cast<std::size_t>(e.body - 1), 3);
  e.x = {r[0] + st[0], r[1] + st[1], r[2] + st[2]};
}

// Lengths the end's winch has paid out.
float end_length(const ExternalCoupling& s, const CouplingEnd& e) {
  if (e.point <= 0) return 0.0F;
  const long long z = s.point_word(e.point, 1);
  float l = 0.0F;
  // Each length counts only when its own flag in the point record is at least 1; a fixed point has
  // no winch and adds nothing.
  if (s.point_word(e.point, 7) >= 1) l += s.point_real(z + 7);
  if (s.point_word(e.point, 10) >= 1) l += s.point_real(z + 10);
  return l;
}

// Words 9-12 or 13-16: horizontal magnitude, then the force.
void keep_end_force(const ExternalCoupling& s, int first, std::span<const float> f) {
  // The release limit is tested against this magnitude, so the vertical part has no influence on
  // it: a force of (3, 4, 10) stores 5.
  s.real(first) = std::hypot(f[0], f[1]);
  for (int i = 0; i < 3; ++i) s.real(first + 1 + i) = f[static_cast<std::size_t>(i)];
}

void release(const ExternalCoupling& s, std::span<float> CPLFOR) {
  std::fill_n(CPLFOR.begin(), 10, 0.0F);
  // The stored forces are cleared as well, so that the later call for the higher-numbered body
  // also finds zero.
  for (int w = 9; w <= 16; ++w) s.real(w) = 0.0F;
}

bool export_coupling(const ExternalCoupling& s, int ICPL, int& IERR) {
  int st = 0;
  const float factor = hla_force_factor(s.print, st);
  const int object = st == 0 ? hla_object(HobjTable::HOBJ_COUPLING, ICPL, 1, s.print, st) : 0;
  // Once a call has failed, the following ones are skipped and empty spans stand in, which the
  // size test below turns into the error report.
  const std::span<double> nodes = st == 0 ? hla_node_table(s.print, st) : std::span<double>{};
  const std::span<double> results = st == 0 ? hla_element_table(s.print, st) : std::span<double>{};
  if (st != 0 || nodes.size() < 9 || results.size() < 2) return s.fail(4000, IERR);
  for (std::size_t i = 0; i < 3; ++i) {
    nodes[i] = s.A.x[i];
    // The element is shown as two segments with a node halfway, each segment carrying the
    // horizontal force of its end.
    nodes[3 + i] = (static_cast<double>(s.A.x[i]) + s.B.x[i]) / 2.0;
    nodes[6 + i] = s.B.x[i];
  }
  results[0] = static_cast<double>(factor) * s.real(9);
  results[1] = static_cast<double>(factor) * s.real(13);
  publish_slender_system(object, 3, 2, s.print, st);
  if (st != 0) return s.fail(4000, IERR);
  return true;
}

}  // namespace

void FOCPL4(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> KCTRL,
            std::span<const std::int32_t> RANGES, int IBODY, int IPRINT, std::string& IDENT2,
            int ICPL, std::span<const float> GRAVRHO, float PERIOD, std::span<const float> STATE,
            std::span<std::int32_t> KREC, std::span<float> RREC, int LPT,
            std::span<const std::int32_t> POINTS, std::span<const float> PREALS, int NIRBDY,
            std::span<const std::int32_t> IRBDY, std::span<const float> VELLOC,
            std::span<const float> ACC, std::span<const float> GAMMA,
            std::span<const float> VELLOC2, float TIME, std::span<float> WORK,
            std::span<float> CPLFOR, int EXP1, int EXP2, int MODULE, int LUNIT, int& IERR) {
  ExternalCoupling s{KCTRL, KREC, RREC, LPT, POINTS, PREALS, STATE, GAMMA, LUNIT, {}, {}};
  STOR_SELECT(IBODY);
  if (s.word(5) != 4) return (void)s.fail(100, IERR);
  s.A.body = s.word(15);
  s.B.body = s.word(16);
  s.A.point = s.word(29);
  s.B.point = s.word(30);
  // An end on a numbered point takes its body from the point record, which overrides words 15 and
  // 16.
  if (s.A.point > 0) s.A.body = s.point_word(s.A.point, 2);
  if (s.B.point > 0) s.B.body = s.point_word(s.B.point, 2);
  if (s.A.body == s.B.body) return (void)s.fail(110, IERR);

  const int option = s.word(18);
  // An option 1 coupling whose flag is 0 has been released, so it gives zero force without
  // evaluating anything.
  if (option == 1 && s.word(19) == 0) {
    std::fill_n(CPLFOR.begin(), 10, 0.0F);
    return;
  }

  if (IPRINT > 0) {
    const CouplingEnd& other = IBODY == s.A.body ? s.B : s.A;
    // The name is only for printing: the lookup status is not tested, and the force is computed
    // whatever it says.
    IDENT2.assign(8, ' ');
    int st = 0;
    if (other.point > 0) {
      NSPGET(s.point_word(other.point, 3), IDENT2, 20, st);
    } else {
      NSPGET(other.body, IDENT2, 1, st);
    }
  }

  // Both calls need this, because the moment at the end uses the attachment point even when the
  // forces are only read back.
  place_end(s, s.A, 3);
  place_end(s, s.B, 6);
  const int lower = std::min(s.A.body, s.B.body);
  const bool evaluating = IBODY == lower;
  if (evaluating) {
    const float L0 = s.real(20);
    float L = L0 + end_length(s, s.A) + end_length(s, s.B);
    // The length is kept at 1 percent of the initial length or more: with L0 100 and -99.5 from
    // the winches, 0.5 becomes 1.
    if (L / L0 < 0.01F) L = 0.01F * L0;
    if (option == 2 && TIME < s.real(1)) {
      std::fill_n(CPLFOR.begin(), 10, 0.0F);
      return;
    }

    // Accelerations are passed on only in the dynamic path and on request; otherwise the routine
    // receives zeros.
    const bool accelerations = s.word(21) == 1 && MODULE == 3;
    for (CouplingEnd* e : {&s.A, &s.B}) {
      e->v = point_velocity(s, *e, VELLOC);
      e->w = point_velocity(s, *e, VELLOC2);
      e->a = {};
      if (accelerations) {
        const std::span<const float> T = s.T(e->body);
        const std::span<const float> acc =
            ACC.subspan(6 * static_cast<std::size_t>(e->body - 1), 6);
        const std::span<const float> vel =
            VELLOC.subspan(6 * static_cast<std::size_t>(e->body - 1), 6);
        const Vec3 r = rotate(T, e->p), lin = rotate(T, acc.first(3)),
                   alpha = rotate(T, acc.subspan(3, 3)), omega = rotate(T, vel.subspan(3, 3));
        const Vec3 ar = cross(alpha, r), wr = cross(omega, r), wwr = cross(omega, wr);
        // Acceleration of the origin, plus alpha x r, plus the centripetal term. A yaw rate of 0.1
        // on an arm of 10 gives 0.1 towards the origin.
        for (std::size_t i = 0; i < 3; ++i) e->a[i] = lin[i] + ar[i] + wwr[i];
      }
    }

    // The ends must differ in height by at least a tenth of the initial length: with L0 200,
    // anything under 20 stops with an error.
    if (std::abs(s.A.x[2] - s.B.x[2]) < 0.1F * L0) {
      WRBLNK(1, LUNIT);
      unit_write(LUNIT,
                 Line().X(1).A(fixed_width("*** ERROR, vertical dist. is too small", 60)).str());
      return (void)s.fail(300, IERR);
    }
    CouplingEnd& high = s.A.x[2] > s.B.x[2] ? s.A : s.B;
    const long long w9 = static_cast<long long>(high.body - 1) * NIRBDY + 9;
    // A positive word 9 in the upper body's record sets the second velocity of that end to zero;
    // its first velocity stays.
    if (w9 >= 1 && w9 <= static_cast<long long>(IRBDY.size()) &&
        IRBDY[static_cast<std::size_t>(w9 - 1)] > 0)
      high.w = {};

    // The end data go lower-numbered end first.
    CouplingEnd& lo = s.A.body == lower ? s.A : s.B;
    CouplingEnd& hi = s.A.body == lower ? s.B : s.A;
    UserRoutineHead head;
    user_routine_head(head, IWORK, RWORK, DWORK, IPDMS, RANGES, s.word(25));
    // The routine receives bare addresses, so scalar inputs are copied to locals and its writes to
    // them do not reach the caller. KREC, RREC and WORK are passed directly and can be changed by
    // it.
    std::int32_t a = s.A.body, b = s.B.body, n = ICPL, uerr = 0;
    float grav = GRAVRHO[0], rhow = GRAVRHO[1], period = PERIOD;
    Vec3 flo{}, fhi{};
    const std::array<void*, 30> args = {
        head.args[0], head.args[1], head.args[2], head.args[3], head.args[4], head.args[5],
        &a,           &b,           &n,           lo.x.data(),  lo.v.data(),  lo.w.data(),
        lo.a.data(),  hi.x.data(),  hi.v.data(),  hi.w.data(),  hi.a.data(),  KREC.data(),
        RREC.data(),  &grav,        &rhow,        &period,      &L,           head.args[6],
        head.args[7], head.args[8], WORK.data(),  flo.data(),   fhi.data(),   &uerr};
    // The slots of the bodies and of every external force come first.
    const auto ctl = [&](std::size_t w) { return w <= KCTRL.size() ? KCTRL[w - 1] : 0; };
    // Slots count from 1: control words 3 and 4 with coupling 2 give slot 9, index 8. A slot
    // outside the list yields handle 0.
    const long long slot = static_cast<long long>(ctl(26)) + ctl(83) + ICPL;
    const std::vector<std::int32_t>& handles = stor_items().STOR_ITEM_HANDLE;
    const std::int32_t handle = slot >= 1 && slot <= static_cast<long long>(handles.size())
                                    ? handles[static_cast<std::size_t>(slot - 1)]
                                    : 0;
    int status = 0;
    DMOD_CALL_CPEXFO(handle, status, args);
    // The call itself and the routine each have their own status. Either one negative ends the
    // step before the stored forces are overwritten.
    if (status < 0 || uerr < 0) return (void)s.fail(500, IERR);

    // Puts the results back in A and B order. With A on body 5 and B on body 3, the lower end is
    // B, so A takes fhi.
    const Vec3& fa = s.A.body == lower ? flo : fhi;
    const Vec3& fb = s.A.body == lower ? fhi : flo;
    keep_end_force(s, 9, fa);
    keep_end_force(s, 13, fb);
    const float limit = s.real(2);
    // One end above the limit is enough; a force equal to the limit still holds.
    const bool over = s.real(9) > limit || s.real(13) > limit;
    if (option == 1 && TIME >= s.real(1) && over) {
      // This is word 19, which the test near the top reads on the next call, so the coupling stays
      // released even if the force would drop again.
      KREC[18] = 0;  // released for the rest of the run
      return release(s, CPLFOR);
    }
    // Option 2 waits to connect: while either end is over the limit the force stays zero. Once
    // both are within it the flag becomes 1, and the limit is not tested again here.
    if (option == 2 && s.word(19) == 0) {
      if (over) return release(s, CPLFOR);
      KREC[18] = 1;
    }
  }

  const bool at_a = IBODY == s.A.body;
  const int first = at_a ? 9 : 13;
  // CPLFOR receives the horizontal magnitude, the force in global axes (2-4), the force in body
  // axes (5-7) and the moment (8-10).
  CPLFOR[0] = s.real(first);
  for (std::size_t i = 0; i < 3; ++i) CPLFOR[1 + i] = s.real(first + 1 + static_cast<int>(i));
  const std::span<const float> T = s.T(IBODY);
  Vec3 local{};
  MTXVEC(T, CPLFOR.subspan(1, 3), local);
  std::copy(local.begin(), local.end(), CPLFOR.begin() + 4);
  // Arm and force are both in body axes here, so the moment is about the body origin and needs no
  // further rotation.
  const Vec3 m = cross(at_a ? s.A.p : s.B.p, local);
  std::copy(m.begin(), m.end(), CPLFOR.begin() + 7);

  // Restricted to the evaluating call, so that a coupling is not sent twice, once for each of its
  // bodies.
  if (evaluating && MODULE == 3 && (EXP2 == 1 || (EXP1 == 1 && s.word(24) == 1)))
    export_coupling(s, ICPL, IERR);
}

}  // namespace tendra
