/*
 * Evaluates a wire between two bodies that may run through ring guides on bodies along its way.
 * The call for the lower-numbered body does the work: it updates which guides hold the wire, finds
 * the path length, then the tension from stretch and damping, and adds the guide forces to the
 * component table. It leaves the tension and the other end's force in the wire's record, where the
 * call for the higher-numbered body picks them up, so the lower body must be evaluated first.
 * Guide codes, connection state and damping history also live in that record and carry over from
 * one call to the next.
 */
#include "bodies/forces/simple_wires.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/forces/coupling_elements.h"
#include "bodies/forces/force_components.h"
#include "database/namespaces.h"

namespace tendra {

using namespace coupling_geometry;

namespace {

// Slack around a ring within which a passing wire end is caught.
constexpr float kRingMargin = 0.01F;

// A guide of the wire with its point's reals (from Z on, zero-based z).
struct Guide {
  int point = 0;
  int body = 0;
  int identifier = 0;
  // Within these reals: centre at z, radius at z + 3 and axis at z + 4 in body axes; then the
  // results, global centre at z + 7, global axis at z + 10, contact in body axes at z + 13 and in
  // global axes at z + 16.
  long long z = 0;
  float radius = 0.0F;
  Vec3 centre{}, axis{}, contact{};
};

// Views of the caller's records, so a code set here outlives the call. Guide i has its point
// number and code side by side, stored as reals: for i = 2 the code is at zero-based place 23.
// Code -2 is a free guide, 2 one the wire bears on, 3 one it passes straight through.
struct Wire {
  std::span<std::int32_t> K;
  std::span<float> R;
  std::span<float> RPNT;
  std::vector<Guide> guides;
  int code(int i) const { return static_cast<int>(R[at(21 + 2LL * (i - 1))]); }
  void set_code(int i, int c) { R[at(21 + 2LL * (i - 1))] = static_cast<float>(c); }
  bool engaged(int i) const { return code(i) >= 2; }
};

// Points closer than 1E-5 give no direction, which avoids a division by a vanishing length.
Vec3 unit_or_zero(const Vec3& d) {
  const float s = dot(d, d);
  return s <= 1.0E-10F ? Vec3{} : scale(1.0F / std::sqrt(s), d);
}

void write_guide_message(const Guide& g, bool entering, int ICPL, float TIME, int LUNIT) {
  std::string ident(32, ' ');
  int status = 0;
  NSPGET(g.identifier, ident, point_namespace, status);
  unit_write(LUNIT, "");
  unit_write(LUNIT, Line()
                        .X(1)
                        .A(ident)
                        .A(entering ? " ENTERING coupling" : "  LEAVING coupling")
                        .I(ICPL, 3)
                        .A(" at t =")
                        .F(TIME, 13, 3)
                        .str());
}

// Whether the wire from the end E towards X passes (crossing) or has left
// (not crossing) the ring of g close enough to its centre.
bool ring_caught(const Vec3& E, const Vec3& X, const Guide& g, int wanted_flag) {
  Vec3 q{};
  float dqc = 0.0F, dac = 0.0F;
  int flag = 0;
  GUIDPT(E, X, g.centre, g.axis, q, dqc, dac, flag);
  // The end itself must also be near: for a radius of 0.05 the crossing may lie 0.06 from the
  // centre and the end less than 0.1; for a radius of 0.5 both limits are 0.51.
  const float reach = g.radius + kRingMargin;
  return flag == wanted_flag && dqc <= reach && dac < std::max(0.1F, reach);
}

// Global centre of the first engaged guide after `after` (else the end P2)
// and of the last engaged guide before `before` (else P1).
Vec3 next_engaged(const Wire& w, int after, const Vec3& P2) {
  for (int j = after + 1; j <= static_cast<int>(w.guides.size()); ++j)
    if (w.engaged(j)) return w.guides[at(j - 1)].centre;
  return P2;
}
Vec3 previous_engaged(const Wire& w, int before, const Vec3& P1) {
  for (int j = before - 1; j >= 1; --j)
    if (w.engaged(j)) return w.guides[at(j - 1)].centre;
  return P1;
}

// Guides turned into global axes with their contact points reset to the
// centres.
void place_guides(Wire& w, std::span<const float> STATE, std::span<const float> GAMMA,
                  std::span<const std::int32_t> KPNT, int LPT) {
  const int NG = w.K[30];
  for (int i = 1; i <= NG; ++i) {
    Guide g;
    g.point = static_cast<int>(w.R[at(20 + 2LL * (i - 1))]);
    if (std::abs(w.code(i)) >= 2) {
      const PointRecord pt = point_record(KPNT, LPT, g.point);
      g.body = pt.body();
      g.identifier = pt.identifier();
      g.z = pt.first_real - 1;
      g.radius = w.RPNT[at(g.z + 3)];
      const Vec3 centre_body = load3(w.RPNT, g.z);
      g.centre = global_point(STATE, GAMMA, g.body, centre_body);
      g.axis = turn(body_rotation(GAMMA, g.body), load3(w.RPNT, g.z + 4));
      g.contact = g.centre;
      store3(w.RPNT, g.z + 7, g.centre);
      store3(w.RPNT, g.z + 10, g.axis);
      store3(w.RPNT, g.z + 13, centre_body);
      store3(w.RPNT, g.z + 16, g.centre);
    }
    // Guides with other codes are pushed too, with default values, so that guide i stays at index
    // i - 1.
    w.guides.push_back(g);
  }
}

// Free guides next to the ends that a passing end has entered; returns
// whether end 1 and end 2 entered one.
std::array<bool, 2> pull_in(Wire& w, const Vec3& P1, const Vec3& P2, int ICPL, float TIME,
                            int LUNIT) {
  const int NG = static_cast<int>(w.guides.size());
  // k1 and k2 count the unbroken runs of free guides from end 1 and end 2; a guide of another code
  // stops the count.
  int k1 = 0;
  while (k1 < NG && w.code(k1 + 1) == -2) ++k1;
  int k2 = 0;
  while (k2 < NG && w.code(NG - k2) == -2) ++k2;
  // With all of several guides free, both runs would cover the whole wire; they are then left to
  // end 1 alone. A single free guide can be entered from either end.
  if (k1 == NG && NG >= 2) k2 = 0;
  std::array<bool, 2> entered{false, false};
  // The direction is fixed before the loop, so a guide entered in it does not change the test of
  // the next one.
  const Vec3 X1 = next_engaged(w, k1, P2);
  for (int g = 1; g <= k1; ++g) {
    if (ring_caught(P1, X1, w.guides[at(g - 1)], 1)) {
      w.set_code(g, 2);
      entered[0] = true;
      write_guide_message(w.guides[at(g - 1)], true, ICPL, TIME, LUNIT);
    }
  }
  // Taken after end 1 has been handled, so a guide it has just entered can already serve as the
  // neighbour here.
  const Vec3 X2 = previous_engaged(w, NG - k2 + 1, P1);
  for (int g = NG; g > NG - k2; --g) {
    if (w.code(g) != -2) continue;  // a single guide entered from end 1
    if (ring_caught(P2, X2, w.guides[at(g - 1)], 1)) {
      w.set_code(g, 2);
      entered[1] = true;
      write_guide_message(w.guides[at(g - 1)], true, ICPL, TIME, LUNIT);
    }
  }
  return entered;
}

// The engaged guide next to an end that did not enter one is let go when
// the end has come back out through its ring.
void pull_out(Wire& w, const Vec3& P1, const Vec3& P2, std::array<bool, 2> entered, int ICPL,
              float TIME, int LUNIT) {
  const int NG = static_cast<int>(w.guides.size());
  if (!entered[0]) {
    for (int f = 1; f <= NG; ++f) {
      if (!w.engaged(f)) continue;
      // Flag 0 means that the end and the next point of the wire lie on the same side of the ring
      // plane, so the wire no longer runs through the ring.
      if (ring_caught(P1, next_engaged(w, f, P2), w.guides[at(f - 1)], 0)) {
        w.set_code(f, -2);
        write_guide_message(w.guides[at(f - 1)], false, ICPL, TIME, LUNIT);
      }
      // Ends the search at the outermost engaged guide, whether it was let go or not, so an end
      // leaves at most one guide per call.
      break;
    }
  }
  if (!entered[1]) {
    for (int l = NG; l >= 1; --l) {
      if (!w.engaged(l)) continue;
      if (ring_caught(P2, previous_engaged(w, l, P1), w.guides[at(l - 1)], 0)) {
        w.set_code(l, -2);
        write_guide_message(w.guides[at(l - 1)], false, ICPL, TIME, LUNIT);
      }
      break;
    }
  }
}

// Contact points on the rings: where the straight wire passes inside a ring
// (code 3) or where it bears on the ring (code 2).
void place_contacts(Wire& w, const Vec3& P1, const Vec3& P2, std::span<const float> STATE,
                    std::span<const float> GAMMA) {
  const int NG = static_cast<int>(w.guides.size());
  Vec3 previous = P1;
  for (int i = 1; i <= NG; ++i) {
    if (!w.engaged(i)) continue;
    Guide& g = w.guides[at(i - 1)];
    Vec3 q{};
    float dqc = 0.0F, dac = 0.0F;
    int flag = 0;
    // Works from end 1 towards end 2: the previous contact is already placed, while the next guide
    // still stands in with its centre.
    GUIDPT(previous, next_engaged(w, i, P2), g.centre, g.axis, q, dqc, dac, flag);
    const Vec3 off = sub(q, g.centre);
    const float dist = norm(off);
    if (flag == 1 && dist <= g.radius) {
      g.contact = q;
      w.set_code(i, 3);
    } else {
      w.set_code(i, 2);
      // The wire is pulled to the rim in the direction in which its crossing point lies from the
      // centre.
      if (dist >= 1.0E-8F) {
        g.contact = add(g.centre, scale(g.radius / dist, off));
      } else {
        const Vec3& n = g.axis;
        Vec3 radial = {1.0F, 0.0F, 0.0F};
        if (std::fabs(n[0]) > 0.001F || std::fabs(n[1]) > 0.001F) {
          // A crossing at the centre gives no direction, so a horizontal one at right angles to
          // the axis is taken; for a nearly vertical axis the global x direction serves.
          radial = scale(1.0F / std::hypot(n[0], n[1]), Vec3{n[1], -n[0], 0.0F});
        }
        g.contact = add(g.centre, scale(g.radius, radial));
      }
    }
    store3(w.RPNT, g.z + 16, g.contact);
    // The contact in body axes is the moment arm used later for the force on this guide's body.
    store3(w.RPNT, g.z + 13,
           turn_back(body_rotation(GAMMA, g.body), sub(g.contact, body_origin(STATE, g.body))));
    previous = g.contact;
  }
}

// The path of the wire: P1, the contact points of the guides whose codes
// pass `in_path`, P2.
template <class Pred>
std::vector<Vec3> wire_path(const Wire& w, const Vec3& P1, const Vec3& P2, Pred in_path) {
  std::vector<Vec3> path{P1};
  for (int i = 1; i <= static_cast<int>(w.guides.size()); ++i)
    if (in_path(w.code(i))) path.push_back(w.guides[at(i - 1)].contact);
  path.push_back(P2);
  return path;
}

}  // namespace

void GUIDPT(std::span<const float> A, std::span<const float> B, std::span<const float> C,
            std::span<const float> N, std::span<float> Q, float& DQC, float& DAC, int& IFLAG) {
  const Vec3 a = load3(A), b = load3(B), c = load3(C), n = load3(N);
  // Signed distances of B and A from the ring plane; N must be a unit vector for this.
  float o = dot(n, sub(b, c));
  const Vec3 bp = sub(b, scale(o, n));
  float r = dot(n, sub(a, c));
  const Vec3 ap = sub(a, scale(r, n));
  if (r * o > 0.0F) {
    IFLAG = 0;
    // With both points on one side, A is mirrored in the plane, so Q becomes the point where the
    // shortest path from A to B by way of the plane touches it.
    r = -r;
  } else {
    IFLAG = 1;
  }
  o -= r;
  const Vec3 q =
      std::fabs(o) < 1.0E-5F ? scale(0.5F, add(ap, bp)) : sub(ap, scale(r / o, sub(bp, ap)));
  store3(Q, 0, q);
  const Vec3 dq = sub(q, c), da = sub(a, c);
  DQC = dot(dq, dq) < 1.0E-8F ? 0.0F : norm(dq);
  DAC = dot(da, da) < 1.0E-8F ? 0.0F : norm(da);
}

void FOCPL2(int IBODY, int IPRINT, std::string& IDENT2, std::span<const float> STATE,
            std::span<std::int32_t> KREC, std::span<float> RREC, std::span<const float> GAMMA,
            float TIME, int ICPL, int EXP1, int LPT, std::span<const std::int32_t> KPNT,
            std::span<float> RPNT, int EXP2, int MODULE, std::span<float> CPLFOR, int NFCOMP,
            int /*NBDY*/, std::span<float> FCOMP, int LUNIT, int& IERR) {
  auto K = [&](int i) -> std::int32_t& { return KREC[at(i - 1)]; };
  auto R = [&](int i) -> float& { return RREC[at(i - 1)]; };
  auto fail = [&](int label) {
    IERR = -1;
    ERRWAR("FOCPL2", label, LUNIT, IERR);
  };
  // Zeroes R(9) to R(12), the tension and the force for the higher body, so that its call finds no
  // load from an earlier step.
  auto clear_stored = [&] { std::fill(RREC.begin() + 8, RREC.begin() + 12, 0.0F); };
  if (K(5) != 2) return fail(100);
  std::fill(CPLFOR.begin(), CPLFOR.begin() + 10, 0.0F);
  if (MODULE == 3 && K(23) == 1) return;

  const ElementEnd end1 = element_end(K(15), K(29), RREC.subspan(2, 3), KPNT, RPNT, LPT);
  const ElementEnd end2 = element_end(K(16), K(30), RREC.subspan(5, 3), KPNT, RPNT, LPT);
  const int lo = std::min(end1.body, end2.body), hi = std::max(end1.body, end2.body);
  // Tied to the lower body so that a wire is not exported once for each of its two ends.
  const bool exports = exports_element(MODULE, K(24), EXP1, EXP2) && IBODY == lo;
  const int NG = std::max(K(31), 0);

  // An unconnected wire exports zero nodes and results.
  auto not_connected = [&] {
    std::fill(CPLFOR.begin(), CPLFOR.begin() + 10, 0.0F);
    clear_stored();
    if (!exports) return;
    // NG + 2 nodes and NG + 1 results, the same numbers as for a connected wire with guides.
    const std::vector<double> nodes(3 * static_cast<std::size_t>(NG + 2), 0.0);
    const std::vector<float> results(static_cast<std::size_t>(NG + 1), 0.0F);
    if (export_coupling_element(ICPL, nodes, results, LUNIT) != 0)
      fail(K(27) == 0 || K(28) == 0 ? 100 : 110);
  };
  if (K(27) == 0 || K(28) == 0) return not_connected();

  if (IPRINT >= 1) other_end_identifier(IBODY, end1, end2, KPNT, LPT, IDENT2, IERR);
  if (end1.body == end2.body) return fail(110);
  // A wire with the breaking option that has already broken stays without force.
  if (K(18) == 1 && K(19) == 0) return;

  const Vec3 P1 = global_point(STATE, GAMMA, end1.body, end1.attachment);
  const Vec3 P2 = global_point(STATE, GAMMA, end2.body, end2.attachment);
  const ElementEnd& end_lo = end1.body == lo ? end1 : end2;
  const ElementEnd& end_hi = end1.body == lo ? end2 : end1;
  if (IBODY == hi) {
    // R(9) to R(12) hold the tension and this end's force in global axes, as left by the lower
    // body's call.
    std::copy(RREC.begin() + 8, RREC.begin() + 12, CPLFOR.begin());
    body_axes_result(CPLFOR, body_rotation(GAMMA, hi), end_hi.attachment);
    return;
  }

  Wire w{KREC, RREC, RPNT, {}};
  float Lw = norm(sub(P1, P2));
  int m = 0;
  if (NG >= 1) {
    place_guides(w, STATE, GAMMA, KPNT, LPT);
    // Entering and leaving must be settled before the engaged guides are counted and the contacts
    // placed, since both depend on the codes.
    const auto entered = pull_in(w, P1, P2, ICPL, TIME, LUNIT);
    pull_out(w, P1, P2, entered, ICPL, TIME, LUNIT);
    for (int i = 1; i <= NG; ++i) m += w.engaged(i) ? 1 : 0;
    if (K(32) != 0 && m >= 1) place_contacts(w, P1, P2, STATE, GAMMA);
    // A guide passing the wire straight through (code 3) does not lengthen it.
    const auto path = wire_path(w, P1, P2, [](int c) { return c == 2; });
    Lw = 0.0F;
    for (std::size_t s = 1; s < path.size(); ++s) {
      const Vec3 d = sub(path[s], path[s - 1]);
      // Coinciding points add no length.
      if (dot(d, d) > 1.0E-10F) Lw += norm(d);
    }
  }

  // With the connection option there is no force before time R(1), though the guide codes have
  // been updated by then.
  if (K(18) == 2 && TIME < R(1)) return;
  const float L0 = std::max(0.0F, R(15) + winch_end_length(KPNT, RPNT, LPT, K(29)) +
                                      winch_end_length(KPNT, RPNT, LPT, K(30)));
  // An end with code 1 waits for slack: once the path is no longer than the wire, both waiting
  // ends turn to 2 and the wire carries load from then on.
  if ((K(27) == 1 || K(28) == 1) && Lw - L0 <= 0.0F) {
    if (K(27) == 1) K(27) = 2;
    if (K(28) == 1) K(28) = 2;
  }
  if (K(27) == 1 || K(28) == 1) return not_connected();

  // A winch that has paid the wire in completely leaves no length to
  // stretch: without added flexibility the tension would divide by zero.
  const float EA = R(13), c = R(14), C = R(16);
  if (L0 == 0.0F && C == 0.0F) {
    write_run_to_zero_length(ICPL, LUNIT);
    return fail(100);
  }
  const float e = Lw - L0;
  // Elastic stretch in series with the flexibility C. With EA = 1000, C = 0.001, L0 = 99 and e =
  // 0.5 this gives 1000 / 100 * 0.5 = 5; a slack wire gives 0.
  const float Te = std::max(0.0F, EA / (EA * C + L0) * e);
  // Breaking is judged on the elastic tension, without damping. K(19) = 0 makes it lasting through
  // the test near the top.
  if (K(18) == 1 && TIME >= R(1) && Te > R(2)) {
    K(19) = 0;
    std::fill(CPLFOR.begin(), CPLFOR.begin() + 10, 0.0F);
    clear_stored();
    return;
  }

  // Here the guides passed straight through belong to the path as well, so that each engaged guide
  // has neighbours on both sides.
  const auto path = wire_path(w, P1, P2, [](int code) { return code == 2 || code == 3; });
  if (m >= 1) {
    std::size_t s = 1;
    for (int i = 1; i <= NG; ++i) {
      const int code = w.code(i);
      if (code != 2 && code != 3) continue;
      const Guide& g = w.guides[at(i - 1)];
      // The two wire parts pull with equal tension, so their sum vanishes on a straight run; a
      // right-angled bend gives 1.41 Te along the bisector.
      const Vec3 F = scale(Te, add(unit_or_zero(sub(path[s - 1], g.contact)),
                                   unit_or_zero(sub(path[s + 1], g.contact))));
      const auto G = body_rotation(GAMMA, g.body);
      const Vec3 local = turn_back(G, F);
      const Vec3 moment = cross(load3(RPNT, g.z + 13), local);
      const auto off =
          static_cast<long long>(fcomp_offset(g.body, force_component::coupling, NFCOMP));
      for (long long k = 0; k < 3; ++k) {
        // Added to what is there, since guides and other elements may load the same body.
        FCOMP[at(off + k)] += local[at(k)];
        FCOMP[at(off + 3 + k)] += moment[at(k)];
      }
      ++s;
    }
  }

  // Damping from the strain rate since the last new time.
  if (K(22) == 0) {
    R(18) = 0.0F;
    R(19) = e;
    R(20) = 0.0F;
    K(22) = 1;
  }
  float D = R(20);
  const float t_old = R(18), e_old = R(19);
  // Further calls at the same time reuse the stored D, so iterations do not divide by a zero time
  // difference. With c = 5000, L0 = 100 and e rising by 0.02 in 0.5, D is 5000 * 0.02 / 50 = 2.
  if (TIME > t_old) {
    D = L0 == 0.0F ? 0.0F : c * (e - e_old) / ((TIME - t_old) * L0);
    R(18) = TIME;
    R(19) = e;
    R(20) = D;
  }
  // Damping counts when the wire is taut now and its last stored tension was positive. The sum is
  // cut at zero because a wire cannot push.
  float T = Te > 0.0F && R(9) > 0.0F ? Te + D : Te;
  T = std::max(T, 0.0F);
  CPLFOR[0] = T;
  if (K(18) == 2 && K(19) == 0) {
    // A wire still to be connected does so at the first evaluation where its tension is at most
    // R(2); until then it gives no end force.
    if (T > R(2)) {
      std::fill(CPLFOR.begin(), CPLFOR.begin() + 10, 0.0F);
      clear_stored();
      return;
    }
    // The wire connects at its present length.
    R(15) = Lw;
    K(19) = 1;
  }

  // End 1 need not be on the lower body, so forces are sorted by body while the path runs from end
  // 1 to end 2.
  const bool lo_is_1 = end1.body == lo;
  const Vec3& Plo = lo_is_1 ? P1 : P2;
  const Vec3& Phi = lo_is_1 ? P2 : P1;
  Vec3 f_lo{}, f_hi{};
  if (m == 0) {
    const Vec3 d = sub(Plo, Phi);
    const float dist = norm(d);
    // Pulls the lower body towards the other end; coinciding ends leave both forces zero.
    if (dist > 0.0F) f_lo = scale(-T / dist, d);
    f_hi = scale(-1.0F, f_lo);
  } else {
    // With guides each end is pulled towards its nearest contact point, so the two end forces are
    // in general not opposite.
    const Vec3 first = path[1], last = path[path.size() - 2];
    f_lo = scale(T, unit_or_zero(sub(lo_is_1 ? first : last, Plo)));
    f_hi = scale(T, unit_or_zero(sub(lo_is_1 ? last : first, Phi)));
  }
  store3(CPLFOR, 1, f_lo);
  body_axes_result(CPLFOR, body_rotation(GAMMA, lo), end_lo.attachment);
  // Kept for the higher body's call and for the damping test of the next evaluation.
  R(9) = T;
  store3(RREC, 9, f_hi);

  if (exports) {
    std::vector<double> nodes;
    auto push = [&](const Vec3& p) { nodes.insert(nodes.end(), p.begin(), p.end()); };
    if (NG < 1) {
      push(Plo);
      push(Phi);
    } else {
      push(P1);
      for (int i = 1; i <= NG; ++i) {
        if (w.engaged(i)) {
          push(w.guides[at(i - 1)].contact);
        } else {
          // A free guide repeats the node before it, a segment of zero length, so the number of
          // nodes stays NG + 2 as guides engage and release.
          const std::array<double, 3> again = {nodes[nodes.size() - 3], nodes[nodes.size() - 2],
                                               nodes.back()};
          nodes.insert(nodes.end(), again.begin(), again.end());
        }
      }
      push(P2);
    }
    const std::vector<float> results(static_cast<std::size_t>(NG + 1), R(9));
    if (export_coupling_element(ICPL, nodes, results, LUNIT) != 0) return fail(110);
  }
}

}  // namespace tendra
