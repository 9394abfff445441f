// Phase 3: the first values of every registered point object (reference
// points, controllables, winches, forces, connections, connection points,
// line ends, the pipe route), sent at once, and the divestiture of the
// attributes other federates drive; the slender systems and the waves take
// their turn in between.
#include <array>
#include <cmath>
#include <string>

#include "base/rotation_tables.h"
#include "coupling/hla_coupled_steps.h"
#include "coupling/hla_wrappers.h"

namespace tendra::coupled_hla {

namespace {

constexpr float kPi = 3.141593F;
constexpr int kDivestMode = 1;
constexpr int kDescriptionLength = 128;

using Vec3 = std::array<float, 3>;

float norm(const Vec3& v) {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Words outside the array read as 0, so a start beyond the end gives a zero vector rather than a
// failure.
Vec3 reals3(std::span<const float> v, long long w) {
  return {Setup::word(v, w), Setup::word(v, w + 1), Setup::word(v, w + 2)};
}

// Nine values a body: body 2 takes elements 9 to 17. The span is empty when the array ends before
// the body's block is complete. B must be at least 1.
std::span<const float> orientation(const Setup& s, int B) {
  const auto at = static_cast<std::size_t>(9 * (B - 1));
  if (at + 9 > s.a.BTRANS.size()) return {};
  return s.a.BTRANS.subspan(at, 9);
}

// A_b v; the vector itself when the body has no orientation record.
Vec3 to_global(const Setup& s, int B, const Vec3& v) {
  const std::span<const float> a = orientation(s, B);
  if (a.empty()) return v;
  Vec3 out{};
  MXVEC(a, v, out);
  return out;
}

// Takes a vector from global to body axes. Without an orientation record it returns the vector
// unchanged, as to_global does, so the two still cancel.
Vec3 to_body(const Setup& s, int B, const Vec3& v) {
  const std::span<const float> a = orientation(s, B);
  if (a.empty()) return v;
  Vec3 out{};
  MTXVEC(a, v, out);
  return out;
}

Vec3 cross(const Vec3& x, const Vec3& y) {
  Vec3 z{};
  VCROSS(x, y, z);
  return z;
}

// ff (A_b f, A_b m): what the force attribute carries.
std::array<double, 6> global_force(const Setup& s, int B, const Vec3& f, const Vec3& m) {
  // The moment is turned like the force but not moved: it stays about the point the caller took it
  // about.
  const Vec3 gf = to_global(s, B, f), gm = to_global(s, B, m);
  const double ff = s.t.HLA_FORCE_FACTOR;
  return {ff * gf[0], ff * gf[1], ff * gf[2], ff * gm[0], ff * gm[1], ff * gm[2]};
}

// An ExternalForce object's values in the order iInfo, dInfo, cInfo,
// attackPoint, force; then the send.
bool send_force_object(Setup& s, int object, int B, const std::array<double, 2>& dinfo,
                       const Vec3& attack, const std::array<double, 6>& force) {
  // The visualisation names the body as its force objects do.
  std::string name;
  // The name is looked up before the first update, so a failed lookup leaves the object without a
  // partial set of values.
  if (!(s.visual ? identifier(s, B, kNamespaceBodies, name) : body_text(s, B, 706, name)))
    return false;
  const std::array<std::int32_t, 1> iinfo = {kTextLength};
  const std::array<double, 3> ap = {attack[0], attack[1], attack[2]};
  // The numbers are places in the class's handle order, not the order of sending. The chain stops
  // at the first failed call, so the send is reached only when all five updates succeeded.
  return update_int(s, object, attr(s, HlaClass::ExternalForce, 3), iinfo) &&
         update_dp(s, object, attr(s, HlaClass::ExternalForce, 4), dinfo) &&
         update_char(s, object, attr(s, HlaClass::ExternalForce, 5), name, kTextLength) &&
         update_dp(s, object, attr(s, HlaClass::ExternalForce, 1), ap) &&
         update_dp(s, object, attr(s, HlaClass::ExternalForce, 2), force) && send(s, object);
}

// -1 covers an item without an object, indices outside the table and a table not yet allocated,
// whose 0 rows contain nothing. The send loops skip such items.
int handle(Setup& s, HobjTable T, int I, int B = 1) {
  HobjArray& t = s.t.table(T);
  return t.contains(I, B) ? t(I, B) : -1;
}

// A body that owns no diffracted wave but asks for one of its z-attributes
// would address the object -1: refused before the first send.
bool check_diffraction_records(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    const int base = 7 * (b - 1);
    // Seven words a body: for body 2 the base is 7 and words 8, 12 and 13 are read. A body passes
    // when it owns a wave (first word not 0) or asks for no attribute (fifth word 0 or less).
    if (Setup::word(s.a.IDIFF, base + 1) != 0 || Setup::word(s.a.IDIFF, base + 5) <= 0) continue;
    return s.model_failure("body " + std::to_string(b) + " takes over z-attribute " +
                           std::to_string(Setup::word(s.a.IDIFF, base + 6)) +
                           " of a diffracted wave it does not own");
  }
  return true;
}

bool send_reference_points(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    const int object = handle(s, HobjTable::HOBJ_REFPOINT, b);
    if (object == -1) continue;
    const int e = s.kb(b, 74);
    // Three successive real words from e fill places 1, 2 and 6; places 3 to 5 and the whole
    // velocity start at 0.
    const std::array<double, 6> position = {
        s.real(s.a.RDPS, e), s.real(s.a.RDPS, e + 1), 0.0, 0.0, 0.0, s.real(s.a.RDPS, e + 2)};
    const std::array<double, 6> velocity{};
    std::string name;
    if (!body_text(s, b, 706, name)) return false;
    // The values go out before the divestiture because an HLA federate may update only attributes
    // it owns. The name, attribute 3, is not handed over.
    if (!(update_dp(s, object, attr(s, HlaClass::ReferencePoint, 1), position) &&
          update_dp(s, object, attr(s, HlaClass::ReferencePoint, 2), velocity) &&
          update_char(s, object, attr(s, HlaClass::ReferencePoint, 3), name, kTextLength) &&
          send(s, object) && divest(s, object, attr(s, HlaClass::ReferencePoint, 1)) &&
          divest(s, object, attr(s, HlaClass::ReferencePoint, 2))))
      return false;
  }
  return true;
}

// value, feedback, description, dInfo, iInfo; then the send and the
// divestiture of value.
bool send_controllable_object(Setup& s, int object, const std::array<double, 2>& feedback,
                              const std::array<double, 4>& dinfo,
                              const std::array<std::int32_t, 2>& iinfo) {
  const std::array<double, 1> value = {0.0};
  // The description is all blanks. It is sent untrimmed because trimming would turn it into NULs.
  const std::string description(kDescriptionLength, ' ');
  return update_dp(s, object, attr(s, HlaClass::OneAxisControllable, 1), value) &&
         update_dp(s, object, attr(s, HlaClass::OneAxisControllable, 2), feedback) &&
         update_char(s, object, attr(s, HlaClass::OneAxisControllable, 3), description,
                     kDescriptionLength, false) &&
         update_dp(s, object, attr(s, HlaClass::OneAxisControllable, 4), dinfo) &&
         update_int(s, object, attr(s, HlaClass::OneAxisControllable, 5), iinfo) &&
         send(s, object) && divest(s, object, attr(s, HlaClass::OneAxisControllable, 1));
}

bool send_controllables(Setup& s) {
  for (int i = 1; i <= s.NCTRL(); ++i) {
    const int object = handle(s, HobjTable::HOBJ_CONTROL, i);
    if (object == -1) continue;
    const int r = s.item(i, controllable::kReals);
    const double p1 = s.real(s.a.RCTL, r + 4), p2 = s.real(s.a.RCTL, r + 5),
                 p3 = s.real(s.a.RCTL, r + 6);
    // The first pair is symmetric, and p2 is a magnitude that gets its sign here: 2, 0.5 and 0.8
    // give -2, 2, -0.5, 0.8.
    if (!send_controllable_object(s, object, {0.0, 0.0}, {-p1, p1, -p2, p3}, {1, 1})) return false;
  }
  return true;
}

bool send_winches(Setup& s) {
  int w = 0;
  for (int b = 1; b <= s.a.NB; ++b) {
    const int p = s.kb(b, 133);
    const int m = s.kb(b, 134);
    for (int n = 1; n <= m; ++n) {
      // The count runs on through the bodies and is raised before the test, so a winch without an
      // object still uses up its table entry: after two winches of body 1, body 2's first is entry
      // 3.
      const int object = handle(s, HobjTable::HOBJ_WINCH, ++w);
      if (object == -1) continue;
      const int k = Setup::word(s.a.IWIN, p);
      const int at = Setup::word(s.a.IWIN, p + 2);
      const auto R = [&](int v) { return static_cast<double>(s.real(s.a.RWIN, at + v)); };
      // Only kind 1 is scaled by the force factor. With a factor of 1000 and -50, 100 and 2 at
      // offsets 4, 5 and 8, the last two values become -25000 and 50000.
      const double ff = k == 1 ? s.t.HLA_FORCE_FACTOR : 1.0;
      const std::array<double, 4> dinfo = {ff * R(6), ff * R(7), ff * (R(4) / R(8)),
                                           ff * (R(5) / R(8))};
      if (!send_controllable_object(s, object, {0.0, R(3)}, dinfo, {1, k + 1})) return false;
    }
  }
  return true;
}

// F at TIME and S, the sum of the amplitudes, of a specified force.
struct TimeFunction {
  float F = 0.0F;
  float S = 0.0F;
};

// After six leading words the real record holds five lists of nc values: start times, end times,
// amplitudes, periods and phases. With r = 1 and nc = 2 they begin at words 7, 9, 11, 13 and 15.
TimeFunction specified_force_at(const Setup& s, int q, int r) {
  TimeFunction out;
  const int nc = Setup::word(s.a.ISPF, q);
  const float t = s.a.TIME;
  for (int c = 1; c <= nc; ++c) {
    const int kind = Setup::word(s.a.ISPF, q + 4 + c);
    const float t1 = s.real(s.a.RSPF, r + 5 + c);
    const float t2 = s.real(s.a.RSPF, r + nc + 5 + c);
    const float A = s.real(s.a.RSPF, r + 2 * nc + 5 + c);
    const float T = s.real(s.a.RSPF, r + 3 * nc + 5 + c);
    const float phi = s.real(s.a.RSPF, r + 4 * nc + 5 + c);
    // Summed before the time test, so S takes in components that are not active now and bounds the
    // size of F at every time.
    out.S += std::abs(A);
    // The interval is half-open: a component ending at 20 and one starting at 20 never act
    // together.
    if (!(t1 <= t && t < t2)) continue;
    if (kind == 1) out.F += A;
    // With A 100, T 10 and phi 0, time 5 gives the cosine of pi, so about -100. A kind other than
    // 1 or 2 adds to S but not to F.
    if (kind == 2) out.F += A * std::cos(2.0F * kPi * t / T + phi);
  }
  return out;
}

bool send_specified_forces(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    for (int j = 1; j <= s.kb(b, 75); ++j) {
      const int object = handle(s, HobjTable::HOBJ_SPECFORCE, j, b);
      if (object == -1) continue;
      // The list of integer starts is followed by the list of real starts. The step between them
      // is the model's count NSPF, not the body's own count in word 75.
      const int q = s.kb(b, s.L1() + 1 + j);
      const int r = s.kb(b, s.L1() + s.NSPF() + 1 + j);
      const int sys = Setup::word(s.a.ISPF, q + 2);
      const int dir = Setup::word(s.a.ISPF, q + 3);
      const Vec3 a = reals3(s.a.RSPF, r), d = reals3(s.a.RSPF, r + 3);
      const TimeFunction tf = specified_force_at(s, q, r);
      float la = norm(a);
      // An arm of 1 stands in for a force at the origin and keeps the division below defined. For
      // a = (3, 4, 0), S = 10 and factor 1, dInfo is {10, 50} for a force and {2, 10} for a
      // moment.
      if (la == 0.0F) la = 1.0F;
      const double ff = s.t.HLA_FORCE_FACTOR;
      std::array<double, 2> dinfo = {tf.S * ff, la * tf.S * ff};
      Vec3 f{}, m{};
      if (sys == 1) {
        // Directions 1 to 3 set a force along a body axis without the moment of its arm, 4 to 6 a
        // pure moment. Another direction leaves both zero, and the object is still sent.
        if (dir >= 1 && dir <= 3) f[static_cast<std::size_t>(dir - 1)] = tf.F;
        if (dir >= 4 && dir <= 6) {
          m[static_cast<std::size_t>(dir - 4)] = tf.F;
          dinfo = {tf.S * ff / la, tf.S * ff};
        }
      } else if (sys == 2 || sys == 3) {
        // System 2 gives the direction in body axes, system 3 in global axes. The latter is turned
        // into body axes first, because the arm is in body axes and global_force turns the result
        // back. The direction is not normalised, so F is the force's size only for a unit vector.
        const Vec3 dd = sys == 2 ? d : to_body(s, b, d);
        f = {tf.F * dd[0], tf.F * dd[1], tf.F * dd[2]};
        m = cross(a, f);
      }
      if (!send_force_object(s, object, b, dinfo, a, global_force(s, b, f, m))) return false;
    }
  }
  return true;
}

bool send_thrusters(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    for (int j = 1; j <= s.kb(b, 81); ++j) {
      const int object = handle(s, HobjTable::HOBJ_THRUSTER, j, b);
      if (object == -1) continue;
      const int q = s.kb(b, s.L2() + 1 + j);
      const int at = s.kb(b, s.L2() + s.NTHR() + 1 + j);
      const Vec3 p = reals3(s.a.RTHR, at + 1);
      const float alpha = s.real(s.a.RTHR, at + 4);
      // A thruster whose status is not 1, or whose time limit is reached, sends zero force. Its
      // capacity is still read, so dInfo and the sums below do not depend on this state.
      const bool on = Setup::word(s.a.ITHR, q + 1) == 1 && s.a.TIME < s.real(s.a.RTHR, at);
      const float T = on ? s.real(s.a.RTHR, at + 5) : 0.0F;
      // The integer record picks the capacity word: a value of 2 reads offset 18 from the start of
      // the real record.
      const float C = s.real(s.a.RTHR, at + Setup::word(s.a.ITHR, q + 5) + 16);
      const Vec3 f = {T * std::cos(alpha), T * std::sin(alpha), 0.0F};
      const double ff = s.t.HLA_FORCE_FACTOR;
      // The second value is the largest moment the capacity could give about the body's origin,
      // whatever the direction of the thrust.
      const std::array<double, 2> dinfo = {C * ff, norm(p) * C * ff};
      if (!send_force_object(s, object, b, dinfo, p, global_force(s, b, f, cross(p, f))))
        return false;
      // send_dp_forces reads these sums later, so they must start at 0 and each thruster may be
      // added only once per set-up. Body 2 uses elements 2 and 3; a thruster without an object is
      // not counted.
      s.work.capacity_sums[static_cast<std::size_t>(2 * (b - 1))] += dinfo[0];
      s.work.capacity_sums[static_cast<std::size_t>(2 * (b - 1) + 1)] += dinfo[1];
    }
  }
  return true;
}

bool send_user_forces(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    for (int j = 1; j <= s.kb(b, 78); ++j) {
      const int object = handle(s, HobjTable::HOBJ_EXTFORCE, j, b);
      if (object == -1) continue;
      const int q = s.kb(b, s.L3() + 1 + j);
      const int r = s.kb(b, s.L3() + s.NEXT() + 1 + j);
      const int frame = Setup::word(s.a.IEXF, q + 1);
      const std::span<const float> rexf(s.a.REXF);
      const Vec3 a = reals3(rexf, r);
      Vec3 f = reals3(rexf, r + 3), m = reals3(rexf, r + 6);
      // Frame 1 holds body axes and is turned here; frame 0 is already global. The force attribute
      // is therefore put together below without global_force, which would turn it a second time.
      if (frame == 1) {
        f = to_global(s, b, f);
        m = to_global(s, b, m);
      } else if (frame != 0) {
        // An unknown frame sends zero force and, through its length, zero dInfo; the object still
        // gets its values.
        f = m = Vec3{};
      }
      const double ff = s.t.HLA_FORCE_FACTOR;
      const double lf = norm(f);
      // Unlike the specified forces, these are the size of the present force and its arm times
      // that size, not limits over time. The moment sent is the record's own and is not derived
      // from the arm.
      const std::array<double, 2> dinfo = {lf * ff, norm(a) * lf * ff};
      const std::array<double, 6> force = {ff * f[0], ff * f[1], ff * f[2],
                                           ff * m[0], ff * m[1], ff * m[2]};
      if (!send_force_object(s, object, b, dinfo, a, force)) return false;
    }
  }
  return true;
}

bool send_connections(Setup& s) {
  for (int i = 1; i <= s.NCTRL(); ++i) {
    const int object = handle(s, HobjTable::HOBJ_CONNECTION, i);
    if (object == -1) continue;
    const int r = s.item(i, controllable::kReals);
    // The values are written into the shared buffers that the federation port hands out, not into
    // a local copy. Item 2 uses elements 6 to 11, so both buffers must already hold 6 values for
    // every item.
    const std::span<double> pos =
        std::span<double>(s.t.HLA_CONN_POS).subspan(static_cast<std::size_t>(6 * (i - 1)), 6);
    const std::span<double> vel =
        std::span<double>(s.t.HLA_CONN_VEL).subspan(static_cast<std::size_t>(6 * (i - 1)), 6);
    const Vec3 p = reals3(s.a.RCTL, r);
    std::fill(pos.begin(), pos.end(), 0.0);
    std::fill(vel.begin(), vel.end(), 0.0);
    std::copy(p.begin(), p.end(), pos.begin());
    // The body's object handle is sent as a value, so the body objects must be registered before
    // this step. A body without an object gives -1.
    const std::array<std::int32_t, 2> iinfo = {
        handle(s, HobjTable::HOBJ_BODY, s.item(i, controllable::kBody)), 3};
    if (!(update_int(s, object, attr(s, HlaClass::ControllableConnection, 1), iinfo) &&
          update_dp(s, object, attr(s, HlaClass::ControllableConnection, 2), pos) &&
          update_dp(s, object, attr(s, HlaClass::ControllableConnection, 3), vel) &&
          send(s, object) && divest(s, object, attr(s, HlaClass::ControllableConnection, 2)) &&
          divest(s, object, attr(s, HlaClass::ControllableConnection, 3))))
      return false;
  }
  return true;
}

bool send_dp_forces(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    const int object = handle(s, HobjTable::HOBJ_DPFORCE, b);
    if (object == -1) continue;
    // The kind travels as a real number in the first place of the attack point; the other two
    // places and the force are 0.
    const auto kind = static_cast<float>(Setup::word(s.a.IDPS, s.kb(b, 73) + 21));
    const std::array<double, 2> dinfo = {s.work.capacity_sums[static_cast<std::size_t>(2 * b - 2)],
                                         s.work.capacity_sums[static_cast<std::size_t>(2 * b - 1)]};
    // dInfo, attackPoint and force are handed over after this one send; the name and its length
    // stay with this federate.
    if (!(send_force_object(s, object, b, dinfo, {kind, 0.0F, 0.0F}, {}) &&
          divest(s, object, attr(s, HlaClass::ExternalForce, 4)) &&
          divest(s, object, attr(s, HlaClass::ExternalForce, 1)) &&
          divest(s, object, attr(s, HlaClass::ExternalForce, 2))))
      return false;
  }
  return true;
}

// Connection points and line ends refer to each other by handles from the tables, not by values
// sent earlier, so either group may be sent first once both are registered.
bool send_connection_points(Setup& s) {
  for (int i = 1; i <= s.NCTRL(); ++i) {
    const int object = handle(s, HobjTable::HOBJ_CONNPOINT, i);
    if (object == -1) continue;
    const int v = s.item(i, controllable::kCoupling);
    const int e = s.item(i, controllable::kCouplingEnd);
    const std::array<std::int32_t, 1> status = {
        v == 1 && (e == 1 || e == 2) ? handle(s, HobjTable::HOBJ_LINEEND, e, v) : 0};
    if (!(update_int(s, object, attr(s, HlaClass::ConnectionPoint, 1), status) && send(s, object)))
      return false;
  }
  return true;
}

bool send_line_ends(Setup& s) {
  for (int i = 1; i <= s.NCPL(); ++i) {
    for (int end = 1; end <= 2; ++end) {
      const int object = handle(s, HobjTable::HOBJ_LINEEND, end, i);
      if (object == -1) continue;
      // For end 2 the state is word 28 and the connected item's number word 30. A state of 0 or
      // less sends -1 as the point.
      const int c = s.cpl(i, 26 + end);
      const std::array<std::int32_t, 1> point = {
          c > 0 ? handle(s, HobjTable::HOBJ_CONNPOINT, s.cpl(i, 28 + end)) : -1};
      const std::array<std::int32_t, 1> status = {c};
      // Keeps the state just sent, two elements a coupling: coupling 3, end 2 goes to element 5.
      // The buffer must be allocated before this step.
      s.t.HLA_LINEEND_BUF[static_cast<std::size_t>(2 * (i - 1) + end - 1)] = c;
      if (!(update_int(s, object, attr(s, HlaClass::ConnectableLineEnd, 1), point) &&
            update_int(s, object, attr(s, HlaClass::ConnectableLineEnd, 2), status) &&
            send(s, object) && divest(s, object, attr(s, HlaClass::ConnectableLineEnd, 1))))
        return false;
    }
  }
  return true;
}

bool send_pipe_route(Setup& s) {
  const int object = s.t.HOBJ_PIPEROUTE;
  // The single handles are cleared to 0, not -1, so "no object" is tested here as 0 or less.
  if (s.t.HLA_NPIPE <= 0 || object <= 0) return true;
  int k = 0;
  // k advances only for bodies on the route, which packs them in body order: if bodies 2 and 5 are
  // on it, body 5 takes slot 1 and coordinates 2 and 3, read from state words 25 and 26. The bound
  // on k keeps the writes inside buffers sized by HLA_NPIPE.
  for (int b = 1; b <= s.a.NB && k < s.t.HLA_NPIPE; ++b) {
    if (!pipe_route_body(s, b)) continue;
    s.t.HLA_PIPE_BODY[static_cast<std::size_t>(k)] = b;
    s.t.HLA_PIPE_XY[static_cast<std::size_t>(2 * k)] = Setup::word(s.a.BSTATE, 6 * (b - 1) + 1);
    s.t.HLA_PIPE_XY[static_cast<std::size_t>(2 * k + 1)] = Setup::word(s.a.BSTATE, 6 * (b - 1) + 2);
    ++k;
  }
  std::fill(s.t.HLA_PIPE_ZINC.begin(), s.t.HLA_PIPE_ZINC.end(), 0.0);
  const int n = s.t.HLA_NPIPE;
  // The 1 counts this send. The same values are kept in the tables so that the count can go on
  // from here.
  const std::array<std::int32_t, 3> info = {n, n, 1};
  s.t.HLA_PIPE_INFO = info;
  const std::array<std::int32_t, 1> zinfo = {0};
  // Attributes 3 and 4 get their zeros before they are handed over; the route's systemInfo and
  // coordinates, 1 and 2, stay owned.
  return update_int(s, object, attr(s, HlaClass::ActivePipeRoute, 1), info) &&
         update_dp(s, object, attr(s, HlaClass::ActivePipeRoute, 2), s.t.HLA_PIPE_XY) &&
         update_dp(s, object, attr(s, HlaClass::ActivePipeRoute, 3), s.t.HLA_PIPE_ZINC) &&
         update_int(s, object, attr(s, HlaClass::ActivePipeRoute, 4), zinfo) && send(s, object) &&
         divest(s, object, attr(s, HlaClass::ActivePipeRoute, 3)) &&
         divest(s, object, attr(s, HlaClass::ActivePipeRoute, 4));
}

}  // namespace

// A position outside the fetched handles gives -1, which goes to the bridge call as it is.
int attr(const Setup& s, HlaClass C, int POSITION) {
  const std::vector<std::int32_t>& a = s.t.cls(C).attrs;
  return POSITION >= 1 && POSITION <= static_cast<int>(a.size())
             ? a[static_cast<std::size_t>(POSITION - 1)]
             : -1;
}

// The bridge reports through st, and any value but 0 takes the failure exit, which sets IERR to
// -1. The other update functions, send and divest work the same way, so callers can chain them
// with && and return false.
bool update_int(Setup& s, int OBJECT, int ATTR, std::span<const std::int32_t> V) {
  int st = 0;
  UPDATE_INT_ATTRIBUTE(OBJECT, ATTR, V, st);
  return s.ok(st);
}

bool update_float(Setup& s, int OBJECT, int ATTR, std::span<const float> V) {
  int st = 0;
  UPDATE_FLOAT_ATTRIBUTE(OBJECT, ATTR, V, st);
  return s.ok(st);
}

bool update_dp(Setup& s, int OBJECT, int ATTR, std::span<const double> V) {
  int st = 0;
  UPDATE_DP_ATTRIBUTE(OBJECT, ATTR, V, st);
  return s.ok(st);
}

bool update_char(Setup& s, int OBJECT, int ATTR, std::string_view TEXT, int LENGTH, bool TRIM) {
  // The text is cut to LENGTH first and padded last, so exactly LENGTH characters go out. For "AB
  // " and length 6, trimming sends AB and four NULs, otherwise AB and four blanks. An all-blank
  // text trims to NULs only.
  std::string text(TEXT.substr(0, static_cast<std::size_t>(LENGTH)));
  if (TRIM) {
    const std::size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
  }
  text.resize(static_cast<std::size_t>(LENGTH), TRIM ? '\0' : ' ');
  int st = 0;
  UPDATE_CHAR_ATTRIBUTE(OBJECT, ATTR, text, st);
  return s.ok(st);
}

bool send(Setup& s, int OBJECT) {
  int st = 0;
  SEND_OBJ_UPDATES(OBJECT, st);
  return s.ok(st);
}

bool divest(Setup& s, int OBJECT, int ATTR) {
  int st = 0;
  DIVEST_ATTR_OWNERSHIP(OBJECT, ATTR, kDivestMode, st);
  return s.ok(st);
}

void body_point(const Setup& s, int B, const float* X, double* OUT) {
  const Vec3 g = to_global(s, B, {X[0], X[1], X[2]});
  // Six state words a body, the first three its position: body 2 reads words 7 to 9. The offset is
  // turned in single precision but added in double. OUT must have room for three values.
  for (int k = 0; k < 3; ++k)
    OUT[k] = static_cast<double>(Setup::word(s.a.BSTATE, 6 * (B - 1) + 1 + k)) +
             g[static_cast<std::size_t>(k)];
}

bool send_body_forces(Setup& s) {
  return send_specified_forces(s) && send_thrusters(s) && send_user_forces(s);
}

bool send_first_values(Setup& s) {
  // The check comes first so that a refused model sends nothing. send_dp_forces must follow
  // send_body_forces, whose thruster step fills the capacity sums. The first step that returns
  // false ends the phase, and what was sent before it is not taken back.
  return check_diffraction_records(s) && send_reference_points(s) && send_controllables(s) &&
         send_winches(s) && send_body_forces(s) && call_user_force_routines(s, 2) &&
         send_slender_values(s) && send_wave_values(s) && send_connections(s) &&
         send_dp_forces(s) && send_connection_points(s) && send_line_ends(s) && send_pipe_route(s);
}

}  // namespace tendra::coupled_hla
