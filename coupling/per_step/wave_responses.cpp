/*
 * Evaluates wave responses at time T and writes them into the coupling channels. Both entry points
 * check their component sets and then run wave_responses, which brings the amplitudes to T,
 * samples the fixed points, samples points along each body and finally asks the evaluators for
 * each body's forces. The stages share the WORK amplitudes and the DIRECTIONS of the sets: the
 * force stage shifts and turns them for one body and puts them back before the next. The first
 * failure sets IERR to -1 and ends the run, and channel values written before it stay.
 */
#include "coupling/per_step/wave_responses.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/angles.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr float kTwoPi = 6.2831855F;

std::size_t at(long long k) {
  return static_cast<std::size_t>(k);
}

// Lives for one entry call and only refers to the model and the caller's IERR. The visual flag
// decides how shift_to_body moves the amplitudes.
struct ResponseCall {
  WaveResponseModel& M;
  std::string_view name;
  bool visual = false;
  int LUNIT = 0;
  int& IERR;

  bool fail(int label) {
    IERR = -1;
    ERRWAR(name, label, LUNIT, IERR);
    return false;
  }
  // The identifiers of the group's channels.
  std::span<const std::int32_t> ids(int item, int group) const {
    const int n = M.channels.count(item, group);
    // Leaves before the group's first channel is used as an offset, which an empty group need not
    // have.
    if (n < 1) return {};
    return M.channels.ids.subspan(at(M.channels.first(item, group) - 1), at(n));
  }
  // The slots of one channel lie side by side: with NSLOT 2 and SLOT 1, channel 3 is element 4,
  // counted from 0.
  float& value(int channel) const {
    return M.channels
        .values[at(static_cast<long long>(channel - 1) * M.channels.NSLOT + M.channels.SLOT - 1)];
  }
};

// The count line of a failing description: a blank line, the count, a
// blank line, the demand.
void count_lines(std::string_view label, int count, std::string_view what, int LUNIT) {
  unit_write(LUNIT, "");
  unit_write(LUNIT, Line().X(7).A(label).I(count, 5).A(what).str());
  unit_write(LUNIT, "");
  unit_write(LUNIT, Line().X(7).A("must  be > 0 ").str());
}

// All three arrays must hold NFREQ times NDIR entries. A negative count is taken as 0, so such a
// set fits and its loops do not run.
bool sets_fit(const WaveComponentSet& s) {
  const std::size_t n = at(std::max(s.NFREQ, 0)) * at(std::max(s.NDIR, 0));
  return s.START.size() >= n && s.WORK.size() >= n && s.REFERENCE.size() >= n;
}

// Every amplitude A times exp(i omega t), into both arrays.
void amplitudes_at(WaveResponseModel& M, float T) {
  for (WaveComponentSet& s : M.sets) {
    if (!sets_fit(s)) continue;
    for (int j = 0; j < s.NFREQ; ++j) {
      // Each call starts again from START, so rounding does not build up from step to step.
      const float wt = s.omega(j) * T;
      const float c = std::cos(wt), sn = std::sin(wt);
      for (int d = 0; d < s.NDIR; ++d) {
        // Directions run fastest: with NDIR 4, j = 2 and d = 1 give entry 9.
        const std::size_t k = at(static_cast<long long>(j) * s.NDIR + d);
        const std::complex<float> a = s.START[k];
        // The complex product written out: START 1 + 0i at a phase of a quarter turn becomes 0 +
        // 1i.
        const std::complex<float> r(a.real() * c - a.imag() * sn, a.real() * sn + a.imag() * c);
        s.WORK[k] = r;
        // WORK is what the force stage shifts; REFERENCE is the copy body_forces restores it from.
        s.REFERENCE[k] = r;
      }
    }
  }
}

// Twelve reals per body, position first. If the body's first six are not all there, the position
// is taken as the origin.
std::array<float, 3> body_position(const WaveResponseModel& M, int b) {
  const std::size_t s = 12 * at(b - 1);
  if (M.STATE.size() < s + 6) return {0.0F, 0.0F, 0.0F};
  return {M.STATE[s], M.STATE[s + 1], M.STATE[s + 2]};
}

// k counts from 1, and 4 to 6 are the angles; a missing entry reads as 0.
float body_angle(const WaveResponseModel& M, int b, int k) {
  const std::size_t s = 12 * at(b - 1) + at(k - 1);
  return s < M.STATE.size() ? M.STATE[s] : 0.0F;
}

// Stage 2: the fixed points, the bodies' positions and the origin.
bool fixed_points(ResponseCall& r) {
  WaveResponseModel& M = r.M;
  const CouplingChannels& C = M.channels;
  // The item after the last body stands for the origin.
  for (int item = 1; item <= M.NBODY + 1; ++item) {
    if (C.kind(item, 2) != 2) continue;
    const std::array<float, 3> p =
        item <= M.NBODY ? body_position(M, item) : std::array<float, 3>{0.0F, 0.0F, 0.0F};
    const std::span<const std::int32_t> el = r.ids(item, 2), va = r.ids(item, 3);
    // Tells the evaluator which kinds of value are wanted. In the first list id 0 sets flag 0 and
    // higher ids flag 1. In the second the last digit is dropped first, so id 3 sets flag 2 and id
    // 12 sets flag 3.
    std::array<bool, 4> flags{};
    for (const std::int32_t id : el) {
      flags[0] = flags[0] || id == 0;
      flags[1] = flags[1] || id >= 1;
    }
    for (const std::int32_t id : va) {
      flags[2] = flags[2] || id / 10 == 0;
      flags[3] = flags[3] || id / 10 >= 1;
    }
    std::vector<float> vel(el.size(), 0.0F), vva(va.size(), 0.0F);
    int ierr = 0;
    M.evaluators.point(p[0], p[1], p[2], el, va, flags, vel, vva, ierr);
    if (ierr < 0) return r.fail(8000);
    if (flags[0] || flags[1])
      channel_values(C, 1, vel, static_cast<int>(el.size()), el, 2, item, r.LUNIT);
    if (flags[2] || flags[3])
      channel_values(C, 1, vva, static_cast<int>(va.size()), va, 3, item, r.LUNIT);
  }
  return true;
}

// Stage 3, one body: samples along its point records.
bool body_points(ResponseCall& r, int b) {
  WaveResponseModel& M = r.M;
  const CouplingChannels& C = M.channels;
  const BodyPointRecords& pts = M.points[at(b - 1)];
  std::array<float, 6> sc{};
  std::array<float, 9> rot{};
  const std::array<float, 3> angles = {body_angle(M, b, 4), body_angle(M, b, 5),
                                       body_angle(M, b, 6)};
  EULMTS(angles, sc, rot);
  const std::array<float, 3> pos = body_position(M, b);
  const int n4 = C.count(b, 4), first = C.first(b, 4);
  int used = 0;
  for (int p = 0; p < pts.NPOINT; ++p) {
    // A record takes 8 integers and 20 reals. Testing each one before it is read makes an NPOINT
    // beyond the arrays fail instead of reading past them.
    if (pts.INTS.size() < 8 * at(p + 1) || pts.REALS.size() < 20 * at(p + 1)) return r.fail(8000);
    const int n = std::max(pts.INTS[8 * at(p)], 0), type = pts.INTS[8 * at(p) + 5];
    std::array<float, 3> e1{}, e2{};
    MXVEC(rot, pts.REALS.subspan(20 * at(p), 3), e1);
    MXVEC(rot, pts.REALS.subspan(20 * at(p) + 3, 3), e2);
    // The ends are stored in the body's own axes, so they are turned first and moved to its
    // position afterwards.
    for (std::size_t k = 0; k < 3; ++k) {
      e1[k] += pos[k];
      e2[k] += pos[k];
    }
    const int channels = type == 2 || type == 4 ? 6 : 3;
    int samples = std::max(n, 1);
    // Types above 2 keep at most two samples, the first and the last of the n.
    if (samples > 2 && type > 2) samples = 2;
    for (int s = 1; s <= samples; ++s) {
      const int c = s == 2 && type > 2 ? n : s;
      std::array<float, 3> x = e1;
      if (n > 0) {
        // Samples sit in the middle of n equal pieces. With n = 5 and type 3, c is 1 and then 5,
        // giving f = 0.1 and 0.9. With n = 0 the single sample stays at the first end.
        const float f = static_cast<float>(2 * c - 1) / static_cast<float>(2 * n);
        for (std::size_t k = 0; k < 3; ++k) x[k] = e1[k] + (e2[k] - e1[k]) * f;
      }
      // Each sample fills its 3 or 6 components and then one further value, so a 6-component
      // sample takes 7 channels. The group must have room for all of them before any is evaluated.
      if (used + channels + 1 > n4) return r.fail(8000);
      const std::span<const std::int32_t> va = C.ids.subspan(at(first - 1 + used), at(channels));
      static constexpr std::int32_t kTotal[] = {0};
      std::array<float, 6> vva{};
      std::array<float, 1> vel{};
      int ierr = 0;
      M.evaluators.point(x[0], x[1], x[2], kTotal, va, {true, false, true, false}, vel,
                         std::span<float>(vva).first(at(channels)), ierr);
      if (ierr < 0) return r.fail(8000);
      for (int k = 0; k < channels; ++k) r.value(first + used + k) = vva[at(k)];
      r.value(first + used + channels) = vel[0];
      used += channels + 1;
    }
  }
  return true;
}

// Stage 4b: the working amplitudes to the body's horizontal position.
bool shift_to_body(ResponseCall& r, float x, float y) {
  WaveResponseModel& M = r.M;
  if (r.visual) {
    if (M.sets.empty()) return true;
    WaveComponentSet& s = M.sets[0];
    const std::size_t n = std::min({s.WORK.size(), M.KX.size(), M.KY.size()});
    // A factor of magnitude 1 changes the phase only: x = 10, y = 0 and KX = 0.1 turn the
    // amplitude by -1 radian.
    for (std::size_t k = 0; k < n; ++k) s.WORK[k] *= std::polar(1.0F, -(x * M.KX[k] + y * M.KY[k]));
    return true;
  }
  // An explicit set is enough by itself; NWSTD1 matters only without one.
  if (M.EXPLICIT_SET < 1 && M.NWSTD1 < 1) {
    count_lines("NWSTD1= ", M.NWSTD1, " No. of frequencies of wind sea ", r.LUNIT);
    return r.fail(8010);
  }
  int ierr = 0;
  // The shift evaluator is optional, and without it ierr stays 0. Here any nonzero ierr fails,
  // whereas force lets positive values pass.
  if (M.evaluators.shift) M.evaluators.shift(x, y, ierr);
  return ierr == 0 || r.fail(8000);
}

void turn_directions(WaveResponseModel& M, float psi) {
  for (WaveComponentSet& s : M.sets)
    for (float& d : s.DIRECTIONS) d = ANGRED(d + psi);
}

bool force(ResponseCall& r, int group, int kind, int b, int element, int first, int count,
           std::span<const std::int32_t> ids, int extra) {
  int ierr = 0;
  r.M.evaluators.force(group, kind, b, element, first, count, ids, extra, ierr);
  return ierr >= 0 || r.fail(8000);
}

// Stage 4d for group 5: the body's elements in turn over the group's
// channels, never past the group's end.
bool element_forces(ResponseCall& r, int b) {
  const CouplingChannels& C = r.M.channels;
  if (C.kind(b, 5) != 2) return true;
  const std::span<const std::int32_t> ids = r.ids(b, 5);
  const int first = C.first(b, 5);
  const int n = static_cast<int>(ids.size());
  // A body without an entry has no elements, so the loop below is skipped and the group succeeds.
  const int elements = at(b - 1) < r.M.elements.size() ? r.M.elements[at(b - 1)] : 0;
  int pos = 1;
  for (int e = 1; e <= elements; ++e) {
    const ElementCalls c = element_calls(ids, pos);
    // Tested before either call is made: with 7 channels, pos 5 and a first count of 4, the end
    // would be 8 and the body fails.
    if (pos - 1 + c.first_count + std::max(c.second_count, 0) > n) return r.fail(8000);
    if (!force(r, 5, 1, b, e, first + pos - 1, c.first_count, c.first_ids, c.extra)) return false;
    // The second call's channels follow directly on the first's; a count of 0 means there is no
    // second call.
    if (c.second_count > 0 &&
        !force(r, 5, 1, b, e, first + pos - 1 + c.first_count, c.second_count, c.second_ids, 0))
      return false;
    pos += c.first_count + std::max(c.second_count, 0);
  }
  return true;
}

bool group_forces(ResponseCall& r, int b) {
  const CouplingChannels& C = r.M.channels;
  if (!element_forces(r, b)) return false;
  struct Group {
    int group, kind;
    bool needs_mode;
  };
  for (const Group g :
       {Group{12, 1, false}, Group{31, 1, false}, Group{17, 2, true}, Group{28, 3, true}}) {
    // Groups 17 and 28 need their first mode to be 2 as well as kind 2; the other two need the
    // kind alone.
    if (C.kind(b, g.group) != 2 || (g.needs_mode && C.mode(b, g.group, 1) != 2)) continue;
    if (!force(r, g.group, g.kind, b, 0, C.first(b, g.group), C.count(b, g.group),
               r.ids(b, g.group), 0))
      return false;
  }
  return true;
}

// Stage 4, one body; its changes to the components are undone on every way
// out.
bool body_forces(ResponseCall& r, int b) {
  WaveResponseModel& M = r.M;
  const float psi = ANGRED(body_angle(M, b, 6));
  const std::array<float, 3> p = body_position(M, b);
  bool ok = shift_to_body(r, p[0], p[1]);
  if (ok) {
    // Turned by minus the heading for the forces and back by the same angle. Both turns stay
    // inside the branch, so a failed shift leaves the directions alone.
    turn_directions(M, -psi);
    ok = group_forces(r, b);
    turn_directions(M, psi);
  }
  // Stands outside the branch so that WORK is restored after a failed shift too; otherwise the
  // next use would start from this body's phases.
  for (WaveComponentSet& s : M.sets)
    std::copy_n(s.REFERENCE.begin(), std::min(s.REFERENCE.size(), s.WORK.size()), s.WORK.begin());
  return ok;
}

void wave_responses(ResponseCall& r, float T) {
  WaveResponseModel& M = r.M;
  // The point and force evaluators are required, and this is settled before any amplitude is
  // changed.
  if (!M.evaluators.point || !M.evaluators.force) {
    r.fail(8000);
    return;
  }
  amplitudes_at(M, T);
  if (!fixed_points(r)) return;
  const CouplingChannels& C = M.channels;
  for (int b = 1; b <= M.NBODY; ++b) {
    // A body whose group 4 is not of kind 2, or that has no point records, is passed over without
    // failing.
    if (C.kind(b, 4) != 2 || at(b - 1) >= M.points.size()) continue;
    if (!body_points(r, b)) return;
  }
  for (int b = 1; b <= M.NBODY; ++b)
    if (!body_forces(r, b)) return;
}

}  // namespace

// Given frequencies win over periods, and regular spacing is the last resort; the choice is made
// for each j. OMEGA0 0.2 and DOMEGA 0.1 give 0.5 at j = 3.
float WaveComponentSet::omega(int j) const {
  if (at(j) < OMEGAS.size()) return OMEGAS[at(j)];
  if (at(j) < PERIODS.size()) return kTwoPi / PERIODS[at(j)];
  return OMEGA0 + static_cast<float>(j) * DOMEGA;
}

// Looks at seven ids from POS, which counts from 1; places beyond the list read as 0.
ElementCalls element_calls(std::span<const std::int32_t> IDS, int POS) {
  std::array<std::int32_t, 7> id{};
  for (int j = 0; j < 7; ++j) {
    const long long k = static_cast<long long>(POS) - 1 + j;
    id[at(j)] = k >= 0 && k < static_cast<long long>(IDS.size()) ? IDS[at(k)] : 0;
  }
  const auto same = [&](int j) { return id[at(j)] / 10 == id[0] / 10 ? 1 : 0; };
  ElementCalls c;
  c.first_ids = {id[0], id[1], id[2]};
  c.extra = id[3];
  // Ids belong together when they agree without their last digit. The window 11, 12, 21, 0, 13,
  // 14, 15 gives 1 + 1 + 0 + 1 = 3 here and, as the seventh id is not 0, a second count of 2.
  c.first_count = 1 + same(1) + same(2) + same(6);
  c.second_ids = {id[4], id[5], id[6]};
  c.second_count = id[6] == 0 ? c.first_count : c.first_count - 1;
  return c;
}

void WTDRES(WaveResponseModel& M, float T, int LUNIT, int& IERR) {
  ResponseCall r{M, "WTDRES", false, LUNIT, IERR};
  if (M.EXPLICIT_SET > 0 && M.SPECTRAL_SET > 0) {
    // The amplitudes would come from the one and the shift go to the other.
    unit_write(LUNIT, Line()
                          .X(5)
                          .A("WTDRES: both the explicit wave component set")
                          .I(M.EXPLICIT_SET, 5)
                          .A(" and the spectral wave set")
                          .I(M.SPECTRAL_SET, 5)
                          .A(" are named")
                          .str());
    r.fail(8020);
    return;
  }
  wave_responses(r, T);
}

void WTDVIS(WaveResponseModel& M, float T, int LUNIT, int& IERR) {
  ResponseCall r{M, "WTDVIS", true, LUNIT, IERR};
  // Only the first set is counted, the same one the visual shift works on; no set at all counts as
  // 0.
  const int nca = M.sets.empty() ? 0 : M.sets[0].NFREQ;
  if (nca < 1) {
    count_lines("NCA = ", nca, " No. of frequencies of waves ", LUNIT);
    r.fail(8100);
    return;
  }
  wave_responses(r, T);
}

}  // namespace tendra
