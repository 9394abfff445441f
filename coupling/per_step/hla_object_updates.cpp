// The per-step object updates of the coupled body model (UPD_HLA_*): the
// diffracted-wave fields, the bodies, the one-axis controllables, the
// controllable connections, the line ends and the active pipe route, over
// the handle tables that the coupled set-up filled (coupling/hla_coupled_tables.h).
// Body words are those the set-up reads, connection-item words those of the
// body model's view of its items; an item whose table entry is -1 has no
// object and is passed over.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/coupled/controllable_items.h"
#include "coupling/body_model_coupling.h"
#include "coupling/export_services.h"
#include "coupling/hla_coupled_tables.h"
#include "coupling/hla_wrappers.h"
#include "coupling/per_step/body_model_arrays.h"

namespace tendra {

namespace {

// Numbered arrays of the body model read here.
constexpr int kTexts = 13;             // body texts, 4 characters a word
constexpr int kBodyReals = 21;         // real data of the bodies
constexpr int kCouplings = 53;         // coupling element records, 11(59) words
constexpr int kControlInts = 90;       // controllable records
constexpr int kControlReals = 91;      // controllable values
constexpr int kDiffInts = 155;         // 7 words per body
constexpr int kDiffReals = 156;        // 5 reals per body
constexpr int kConnectionItems = 157;  // 11(153) words per item
constexpr int kAltState = 684;         // 12 reals per body
constexpr int kRotation = 664;         // 9 reals per body, body to global by columns
constexpr int kAccelSingle = 666;      // 6 reals per body
constexpr int kVelocity = 667;         // body axes, 6 reals per body
constexpr int kAccelDouble = 673;      // body axes, 6 doubles per body
constexpr int kVelocityCopy = 715;     // 6 reals per body

// Words of a body record.
constexpr int kMotionKind = 5;      // 2: positions from the alternative record
constexpr int kPipeRealIndex = 70;  // the pipe point's increment is real index + 11
constexpr int kConnectedCount = 75;
constexpr int kControlRecord = 132;
constexpr int kControlCount = 133;
constexpr int kExportSwitch = 146;  // 1: exported
constexpr int kImportSwitch = 150;  // 2: imported
constexpr int kImportedName = 736;  // text offset of the imported body's name

constexpr int kDiffGroup = 5;
constexpr int kErrorLength = 100;

// The values are 1-based positions in the Body class's attribute list, passed through
// Updates::attr. export_body fills its five rows in this same order and sends row k as attribute k
// + 1, so reordering the enum means reordering those rows too.
enum BodyAttr { kPosition = 1, kVelocityAttr, kAcceleration, kEstPosition, kEstVelocity };

// Context of one UPD_HLA_* call. The entry points initialise it by position with area, unit, IERR
// and name, so those four fields must stay first and in this order. IERR refers to the caller's
// variable, and t to the shared coupled tables, so caches, buffers and line-end states written
// through t outlive the call. The bool helpers return true to go on; false means that IERR is
// already set and the caller has only to return.
struct Updates {
  const BodyModelArea& a;
  int unit;
  int& IERR;
  std::string_view name;
  HLA_COUPLED_TABLES& t = hla_coupled_tables();

  int ctrl(int W) const { return model_word(a, kBodyControl, W); }
  int nbody() const { return ctrl(26); }
  // Body records follow one another with a stride of control word 27, so with a stride of 500,
  // word 75 of body 3 is word 2 * 500 + 75 = 1075 of the array. The product is formed in long long
  // to keep it from overflowing an int.
  int kb(int B, long long W) const {
    return model_word(a, kBodyRecords, static_cast<long long>(B - 1) * ctrl(27) + W);
  }
  // A position outside the class's list gives -1 instead of reading past the vector.
  int attr(HlaClass C, int POSITION) const {
    const std::vector<std::int32_t>& v = t.cls(C).attrs;
    return POSITION >= 1 && POSITION <= static_cast<int>(v.size())
               ? v[static_cast<std::size_t>(POSITION - 1)]
               : -1;
  }
  // An index outside the table gives -1, the same answer as an entry without an object, so callers
  // need only one test to pass an item over.
  int handle(HobjTable T, int I, int B = 1) {
    HobjArray& h = t.table(T);
    return h.contains(I, B) ? h(I, B) : -1;
  }

  // The bridge's two texts, IERR -1.
  bool failed() {
    // The bridge's report is given IERR by reference, so the -1 is set after it and is what the
    // caller sees whatever the report leaves there. The constant false lets callers write "return
    // u.failed()".
    hla_error_exit(name, 0, unit, kErrorLength, HlaReport::kNone, IERR);
    IERR = -1;
    return false;
  }
  // A zero status leaves IERR untouched; clearing it is up to the entry points.
  bool ok(int st) { return st == 0 || failed(); }
  // A line of our own, IERR -1.
  bool refuse(const std::string& line) {
    unit_write(unit, Line().X(1).A(name).A(": ").A(line).str());
    IERR = -1;
    return false;
  }

  bool update_dp(int OBJECT, int ATTR, std::span<const double> V) {
    int st = 0;
    UPDATE_DP_ATTRIBUTE(OBJECT, ATTR, V, st);
    return ok(st);
  }
  bool update_int(int OBJECT, int ATTR, std::span<const std::int32_t> V) {
    int st = 0;
    UPDATE_INT_ATTRIBUTE(OBJECT, ATTR, V, st);
    return ok(st);
  }
  bool send(int OBJECT) {
    int st = 0;
    SEND_OBJ_UPDATES(OBJECT, st);
    return ok(st);
  }
  bool send_ts(int OBJECT, double TIME) {
    int st = 0;
    SEND_TS_OBJ_UPDATES(OBJECT, TIME, st);
    return ok(st);
  }
  // Updates and sends in one go, without a time stamp. It suits objects with a single status to
  // report; the body and wave updates collect several attributes first and send them once with
  // send_ts.
  bool send_status(int OBJECT, int ATTR, int VALUE) {
    const std::array<std::int32_t, 1> v = {VALUE};
    return update_int(OBJECT, ATTR, v) && send(OBJECT);
  }
};

// Values first .. first + count - 1 of real array n, zeros beyond the area.
template <std::size_t N>
std::array<float, N> reals_of(const BodyModelArea& a, int n, long long first) {
  std::array<float, N> v{};
  for (std::size_t k = 0; k < N; ++k) v[k] = model_real(a, n, first + static_cast<long long>(k));
  return v;
}

template <std::size_t N>
void store_reals(const BodyModelArea& a, int n, long long first, const std::array<float, N>& v) {
  // The copy runs over the length of the span obtained, not over N, so an empty span from the area
  // writes nothing.
  const std::span<float> to = model_reals(a, n, first, N);
  std::copy_n(v.begin(), to.size(), to.begin());
}

// Body B's position record: the alternative one for motion kind 2.
int position_array(const Updates& u, int B) {
  // Whatever reads a position for motion kind 2 has to go through here. The two arrays share the
  // layout of 12 reals per body, so callers use the same offset for either.
  return u.kb(B, kMotionKind) == 2 ? kAltState : kBodyState;
}

// ---- diffracted waves ----

bool diffwave_position(Updates& u, int B, int OBJECT) {
  const int array = position_array(u, B);
  const auto pos = reals_of<6>(u.a, array, 12LL * (B - 1) + 1);
  const auto r = reals_of<5>(u.a, kDiffReals, 5LL * (B - 1) + 1);
  // The field's heading is the body's heading, the sixth position value, plus the fixed angle in
  // the fifth real of the body's wave record. The third and fourth reals are an offset turned by
  // that sum. With the body at (100, 50), offset (10, 2) and psi = pi/2, the origin becomes (100 -
  // 2, 50 + 10) = (98, 60).
  const double psi = static_cast<double>(r[4]) + pos[5];
  const double x = pos[0], y = pos[1], da = r[2], db = r[3];
  const std::array<double, 3> v = {x + da * std::cos(psi) - db * std::sin(psi),
                                   y + da * std::sin(psi) + db * std::cos(psi), psi};
  return u.update_dp(OBJECT, u.attr(HlaClass::DiffractedWave, 3), v);
}

// Body B's channel of each point j = (K - 1) N + 1 .. K N, identifier
// 10 j + 7 in group 5: the last channel carrying it, as a read through
// GATHRV takes it, without walking the group per point.
std::span<const std::int32_t> channel_index(Updates& u, const CouplingChannels& C, int B, int K,
                                            int N) {
  // One index per body is kept in the shared tables and used again as long as its length equals N,
  // so the group is walked at the first call and not at every step. The outer vector only grows,
  // up to the number of bodies.
  std::vector<std::vector<std::int32_t>>& all = u.t.HLA_DIFFWAVE_INDEX;
  if (all.size() < static_cast<std::size_t>(u.nbody()))
    all.resize(static_cast<std::size_t>(u.nbody()));
  std::vector<std::int32_t>& index = all[static_cast<std::size_t>(B - 1)];
  if (index.size() == static_cast<std::size_t>(N)) return index;
  index.assign(static_cast<std::size_t>(N), 0);
  const int n = C.count(B, kDiffGroup);
  const int first = C.first(B, kDiffGroup);
  // Part K covers the points lo .. lo + N - 1. For K = 2 and N = 100 these are points 101 to 200,
  // with identifiers 1017 to 2007; the channel with identifier 1017 lands in index[0].
  const long long lo = static_cast<long long>(K - 1) * N + 1;
  for (int r = 0; r < n; ++r) {
    const std::int32_t id = C.ids[static_cast<std::size_t>(first - 1 + r)];
    if (id % 10 != 7) continue;
    const long long j = id / 10;
    // Stores the 1-based channel number over all groups, not the position within group 5, since
    // the values are addressed by it later. An entry still 0 after the loop marks a point without
    // a channel. A later channel with the same identifier overwrites an earlier one.
    if (j >= lo && j < lo + N) index[static_cast<std::size_t>(j - lo)] = first + r;
  }
  return index;
}

bool diffwave_part(Updates& u, const CouplingChannels& C, int B, int OBJECT) {
  const long long d = 7LL * (B - 1);
  const int K = model_word(u.a, kDiffInts, d + 6);
  const int N = model_word(u.a, kDiffInts, d + 7);
  // K selects the attribute at position 3 + K and N the extent written in the shared buffer, so
  // both are checked before either is used. N = 0 passes, and the channel test below is then
  // skipped as well.
  if (K < 1 || K > 10 || N < 0 || N > static_cast<int>(u.t.HLA_DIFFWAVE_BUF.size()))
    return u.refuse("body " + std::to_string(B) + " computes part " + std::to_string(K) + " of " +
                    std::to_string(N) + " points, beyond its diffracted wave");
  if (N > 0 && C.count(B, kDiffGroup) < 1) {
    // No channel of group 5 to read from: the values would silently be 0.
    int ierr = -1;
    ERRWAR(u.name, 2000, u.unit, ierr);
    u.IERR = -1;
    return false;
  }
  const std::span<const std::int32_t> index = channel_index(u, C, B, K, N);
  const std::span<float> values(u.t.HLA_DIFFWAVE_BUF.data(), static_cast<std::size_t>(N));
  for (std::size_t k = 0; k < values.size(); ++k) {
    const long long c = index[k];
    // Each channel has NSLOT consecutive values, of which the current SLOT is taken. Channel 3
    // with NSLOT = 4 and SLOT = 2 reads element 2 * 4 + 1 = 9. A point without a channel gets 0.
    values[k] = c > 0 ? C.values[static_cast<std::size_t>((c - 1) * C.NSLOT + C.SLOT - 1)] : 0.0F;
  }
  int st = 0;
  UPDATE_FLOAT_ATTRIBUTE(OBJECT, u.attr(HlaClass::DiffractedWave, 3 + K), u.t.HLA_DIFFWAVE_BUF, st);
  return u.ok(st);
}

// ---- bodies ----

bool read_body(Updates& u, int OBJECT, int ATTR, std::array<double, 6>& V, int& st) {
  st = 0;
  GET_DP_ATTRIBUTE(OBJECT, u.attr(HlaClass::Body, ATTR), V, st);
  return st == 0;
}

// Fetches the body's motion from the federation by its name and writes it to the body arrays as if
// it had been computed here: position, velocities and accelerations in state form, and the
// velocity in body axes in both of its copies. The arrays are written only after all reads have
// succeeded, so a refused import leaves them as they were.
bool import_body(Updates& u, int B) {
  std::string name(120, ' ');
  const long long tw = static_cast<long long>(u.ctrl(13)) + kImportedName +
                       static_cast<long long>(B - 1) * u.ctrl(14);
  // Thirty words of four characters fill the 120-character name exactly. A shorter span means the
  // name runs out of the text array, and the import is refused before INT2CH could read past it.
  const std::span<const std::int32_t> words = model_ints(u.a, kTexts, tw, 30);
  if (words.size() < 30)
    return u.refuse("the name of imported body " + std::to_string(B) +
                    " lies outside the text array");
  INT2CH(name, words, 30);
  int object = -1;
  int st = 0;
  GET_OBJECT(name, u.t.cls(HlaClass::Body).handle, object, st);
  if (!u.ok(st)) return false;
  std::array<double, 6> ep{}, ev{}, p{}, v{}, acc{};
  // Estimates and acceleration are optional: a federate may not send them.
  const bool estimates =
      read_body(u, object, kEstPosition, ep, st) && read_body(u, object, kEstVelocity, ev, st);
  // Position and velocity are read even when both estimates arrived, and a failure here is fatal
  // in either case. The estimates are used only as a pair: if one of them is missing, both
  // position and velocity come from the plain attributes, so the two never belong to different
  // instants.
  if (!read_body(u, object, kPosition, p, st)) return u.failed();
  if (!read_body(u, object, kVelocityAttr, v, st)) return u.failed();
  if (!read_body(u, object, kAcceleration, acc, st)) acc.fill(0.0);
  // Clears the error state after the optional reads, whose failure is an accepted outcome and must
  // not end the step.
  u.IERR = 0;
  const std::array<double, 6>& P = estimates ? ep : p;
  const std::array<double, 6>& V = estimates ? ev : v;
  const long long s = 12LL * (B - 1) + 1;
  auto state = reals_of<12>(u.a, kBodyState, s);
  for (std::size_t k = 0; k < 6; ++k) state[k] = static_cast<float>(P[k]);
  for (std::size_t k = 0; k < 3; ++k) state[6 + k] = static_cast<float>(V[k]);
  auto accel = reals_of<6>(u.a, kAccelSingle, 6LL * (B - 1) + 1);
  for (std::size_t k = 0; k < 3; ++k) accel[k] = static_cast<float>(acc[k]);
  const auto R = reals_of<9>(u.a, kRotation, 9LL * (B - 1) + 1);
  const std::array<float, 3> vt = {static_cast<float>(V[0]), static_cast<float>(V[1]),
                                   static_cast<float>(V[2])};
  const std::array<float, 3> vr = {static_cast<float>(V[3]), static_cast<float>(V[4]),
                                   static_cast<float>(V[5])};
  std::array<float, 6> body{};
  MTXVEC(R, vt, std::span<float>(body).first(3));
  MTXVEC(R, vr, std::span<float>(body).last(3));
  // This is a view into state, not a copy, so the imported position has to be in state before this
  // point. The rates go to elements 9 to 11, behind the angles, and do not disturb the view.
  const std::span<const float> angles = std::span<const float>(state).subspan(3, 3);
  const std::span<const float> w = std::span<const float>(body).last(3);
  std::array<float, 3> rates{}, euler_acc{};
  // The state record keeps rates of the Euler angles in its last three reals, not angular
  // velocities, hence the conversion from the body-axis components w. EULACC takes these rates as
  // input, so it has to follow.
  EULRAT(angles, w, rates);
  const std::array<float, 3> wd = {static_cast<float>(acc[3]), static_cast<float>(acc[4]),
                                   static_cast<float>(acc[5])};
  EULACC(angles, w, wd, rates, euler_acc);
  std::copy(rates.begin(), rates.end(), state.begin() + 9);
  std::copy(euler_acc.begin(), euler_acc.end(), accel.begin() + 3);
  store_reals(u.a, kBodyState, s, state);
  store_reals(u.a, kAccelSingle, 6LL * (B - 1) + 1, accel);
  store_reals(u.a, kVelocity, 6LL * (B - 1) + 1, body);
  store_reals(u.a, kVelocityCopy, 6LL * (B - 1) + 1, body);
  return true;
}

// Body B's six double-precision body-axis accelerations (two words each).
std::array<double, 6> body_accelerations(const BodyModelArea& a, int B) {
  std::array<double, 6> v{};
  // Six doubles occupy twelve integer words, so body 2 starts at word 13. The bytes are copied
  // with memcpy because reading integer storage through a double pointer would break the aliasing
  // and alignment rules. If the area is too short, all six values are zero.
  const std::span<std::int32_t> w = model_ints(a, kAccelDouble, 12LL * (B - 1) + 1, 12);
  if (w.size() == 12) std::memcpy(v.data(), w.data(), sizeof v);
  return v;
}

bool export_body(Updates& u, int B, int OBJECT, double DT, double THLA) {
  const auto pos = reals_of<6>(u.a, position_array(u, B), 12LL * (B - 1) + 1);
  const auto body = reals_of<6>(u.a, kVelocity, 6LL * (B - 1) + 1);
  const auto R = reals_of<9>(u.a, kRotation, 9LL * (B - 1) + 1);
  std::array<float, 6> vel{};
  MXVEC(R, std::span<const float>(body).first(3), std::span<float>(vel).first(3));
  MXVEC(R, std::span<const float>(body).last(3), std::span<float>(vel).last(3));
  std::array<double, 9> T{};
  std::copy(R.begin(), R.end(), T.begin());
  std::array<double, 6> acc = body_accelerations(u.a, B);
  // The accelerations are turned with the same rotation as the velocities, in double precision,
  // and have to be turned before the loop: the velocity estimate adds acc * DT to the already
  // rotated velocity.
  TRAN33(acc, T);
  std::array<std::array<double, 6>, 5> out{};
  for (std::size_t k = 0; k < 6; ++k) {
    out[0][k] = pos[k];
    out[1][k] = vel[k];
    out[2][k] = acc[k];
    // First-order estimates one step DT ahead. With position 10, velocity 2, acceleration 0.5 and
    // DT = 0.1 they are 10.2 for the position and 2.05 for the velocity.
    out[3][k] = out[1][k] * DT + out[0][k];
    out[4][k] = acc[k] * DT + out[1][k];
  }
  for (int k = 0; k < 5; ++k)
    if (!u.update_dp(OBJECT, u.attr(HlaClass::Body, k + 1), out[static_cast<std::size_t>(k)]))
      return false;
  return u.send_ts(OBJECT, THLA);
}

// ---- line ends ----

struct LineEnds {
  Updates& u;
  int W53 = u.ctrl(59);
  int W157 = u.ctrl(153);

  int elem(int I, int W) const {
    return model_word(u.a, kCouplings, static_cast<long long>(I - 1) * W53 + W);
  }
  void set_elem(int I, int W, int V) const {
    const std::span<std::int32_t> w =
        model_ints(u.a, kCouplings, static_cast<long long>(I - 1) * W53 + W, 1);
    if (!w.empty()) w[0] = V;
  }
  int item(int J, int W) const {
    return model_word(u.a, kConnectionItems, static_cast<long long>(J - 1) * W157 + W);
  }
  void set_item(int J, int W, int V) const {
    const std::span<std::int32_t> w =
        model_ints(u.a, kConnectionItems, static_cast<long long>(J - 1) * W157 + W, 1);
    if (!w.empty()) w[0] = V;
  }
  // The list of the coupling elements connected to body B (its count in
  // word 75) lies behind the positioning, thruster and specified-force lists.
  long long list_start(int B) const {
    // The three lists ahead take two words per possible entry. For body 2 with a record length of
    // 500, list sizes 10, 4 and 6 and control word 25 equal to 160, the list starts at 500 + 2 *
    // 20 + 160 + 1 = 701.
    return static_cast<long long>(B - 1) * u.ctrl(27) +
           2LL * (u.ctrl(45) + u.ctrl(74) + u.ctrl(50)) + u.ctrl(25) + 1;
  }
  std::int32_t* list_word(long long W) const {
    const std::span<std::int32_t> w = model_ints(u.a, kBodyRecords, W, 1);
    return w.empty() ? nullptr : w.data();
  }
  // Last status reported for end E (1 or 2) of element I: 0 free, 1 connection made, 2 connection
  // confirmed by the element's own word 26 + E. It lives in the shared tables, which is how
  // line_end notices a change between steps.
  int& status(int E, int I) {
    return u.t.HLA_LINEEND_BUF[static_cast<std::size_t>(2 * (I - 1) + E - 1)];
  }
};

void remove_from_list(LineEnds& l, int B, int I) {
  std::int32_t* count = l.list_word(static_cast<long long>(B - 1) * l.u.ctrl(27) + kConnectedCount);
  if (count == nullptr) return;
  const long long first = l.list_start(B);
  int n = *count;
  for (int k = 1; k <= n; ++k) {
    std::int32_t* w = l.list_word(first + k - 1);
    if (w == nullptr || *w != I) continue;
    for (int m = k; m < n; ++m) {
      std::int32_t* to = l.list_word(first + m - 1);
      const std::int32_t* from = l.list_word(first + m);
      if (to != nullptr && from != nullptr) *to = *from;
    }
    --n;
    break;
  }
  *count = n;
}

bool append_to_list(LineEnds& l, int B, int I) {
  std::int32_t* count = l.list_word(static_cast<long long>(B - 1) * l.u.ctrl(27) + kConnectedCount);
  // Control word 58 is the capacity of each body's list. Writing beyond it would run into the
  // words behind the list, so a full list is refused.
  if (count == nullptr || *count >= std::max(l.u.ctrl(58), 0))
    return l.u.refuse("body " + std::to_string(B) + " has no room for coupling element " +
                      std::to_string(I) + " in its list of " + std::to_string(l.u.ctrl(58)));
  // With a count of n the free place is n words after the start. The count is raised only once the
  // entry is written.
  std::int32_t* w = l.list_word(l.list_start(B) + *count);
  if (w == nullptr) return l.u.refuse("the list of body " + std::to_string(B) + " lies outside");
  *w = I;
  ++*count;
  return true;
}

bool release_end(LineEnds& l, int I, int E, int OBJECT) {
  Updates& u = l.u;
  // Word 28 + E holds the connection item of this end when positive. With 0 or less there is no
  // item to free, and only the element's own words and the status are reset.
  const int p = l.elem(I, 28 + E);
  if (p > 0) {
    remove_from_list(l, l.item(p, controllable::kBody), I);
    l.set_item(p, controllable::kCoupling, 0);
    l.set_item(p, controllable::kCouplingEnd, 0);
    const int point = u.handle(HobjTable::HOBJ_CONNPOINT, p);
    if (point != -1 && !u.send_status(point, u.attr(HlaClass::ConnectionPoint, 1), 0)) return false;
  }
  l.set_elem(I, 28 + E, -1);
  l.set_elem(I, 26 + E, 0);
  l.status(E, I) = 0;
  return u.send_status(OBJECT, u.attr(HlaClass::ConnectableLineEnd, 2), 0);
}

bool connect_end(LineEnds& l, int I, int E, int OBJECT, int C) {
  Updates& u = l.u;
  int j = 0;
  // Looks for the item whose connection-point object is the handle C sent with the line end. Since
  // line_end passes only positive handles, an item without an object (-1) cannot match. No match
  // leaves j at 0.
  for (int k = 1; k <= u.ctrl(154) && j == 0; ++k)
    if (l.item(k, controllable::kPoint) == 1 && u.handle(HobjTable::HOBJ_CONNPOINT, k) == C) j = k;
  const int other = 3 - E;
  const int po = l.elem(I, 28 + other);
  // Q is the body at the element's other end: from word 14 + other when its item word is 0, from
  // the item when that is positive, and 0 when the end was released (-1). A line may not have both
  // ends on one body: with the other end on body 3, a point on body 3 is turned down and one on
  // body 5 accepted.
  const int Q = po == 0 ? l.elem(I, 14 + other) : po > 0 ? l.item(po, controllable::kBody) : 0;
  const bool connects = j > 0 && l.item(j, controllable::kBody) != Q;
  if (connects) {
    l.set_elem(I, 28 + E, j);
    l.set_elem(I, 26 + E, 1);
    l.status(E, I) = 1;
  }
  // The status goes out even when the connection is turned down, so the requester gets an answer
  // to its request.
  if (!u.send_status(OBJECT, u.attr(HlaClass::ConnectableLineEnd, 2), l.status(E, I))) return false;
  if (!connects) return true;
  l.set_item(j, controllable::kCoupling, I);
  l.set_item(j, controllable::kCouplingEnd, E);
  const int point = u.handle(HobjTable::HOBJ_CONNPOINT, j);
  if (point != -1 && !u.send_status(point, u.attr(HlaClass::ConnectionPoint, 1), E)) return false;
  return append_to_list(l, l.item(j, controllable::kBody), I);
}

bool line_end(LineEnds& l, int I, int E) {
  Updates& u = l.u;
  const int object = u.handle(HobjTable::HOBJ_LINEEND, E, I);
  if (object == -1) return true;
  int updated = 0;
  int st = 0;
  IS_ATTR_UPDATED(object, u.attr(HlaClass::ConnectableLineEnd, 1), updated, st);
  if (!u.ok(st)) return false;
  if (updated == 1) {
    std::array<std::int32_t, 1> c = {0};
    GET_INT_ATTRIBUTE(object, u.attr(HlaClass::ConnectableLineEnd, 1), c, st);
    if (!u.ok(st)) return false;
    // An existing connection is undone before a new one is made. Otherwise the old body would keep
    // the element in its list and the old point would go on showing as occupied. A received value
    // of 0 or less is a plain disconnection and ends here.
    if (l.elem(I, 26 + E) > 0 && !release_end(l, I, E, object)) return false;
    return c[0] <= 0 || connect_end(l, I, E, object, c[0]);
  }
  // release_end and connect_end put only 0 or 1 in word 26 + E, so a 2 there was set outside them.
  // It is reported once: the stored status then becomes 2 and the test fails at the following
  // steps.
  if (l.elem(I, 26 + E) == 2 && l.status(E, I) == 1) {
    l.status(E, I) = 2;
    return u.send_status(object, u.attr(HlaClass::ConnectableLineEnd, 2), 2);
  }
  return true;
}

}  // namespace

void UPD_HLA_DIFFWAVE(const BodyModelArea& area, const HlaObjectCounts&, int IWORD, double THLA,
                      int unit, int& IERR) {
  Updates u{area, unit, IERR, "UPD_HLA_DIFFWAVE"};
  // The channels are resolved once for IWORD and shared by all bodies.
  const CouplingChannels C = body_model_channels(area, IWORD);
  const auto flag = [&](int b, int w) {
    return model_word(area, kDiffInts, 7LL * (b - 1) + w) > 0;
  };
  const int nb = u.nbody();
  for (int b = 1; b <= nb; ++b) {
    const int object = u.handle(HobjTable::HOBJ_DIFFWAVE, b);
    if (object != -1 && flag(b, 1) && !diffwave_position(u, b, object)) return;
  }
  // Positions, parts and sends run as separate passes over the bodies, so a failure in either
  // update pass returns before anything has been sent at this step.
  for (int b = 1; b <= nb; ++b) {
    const int object = u.handle(HobjTable::HOBJ_DIFFWAVE, b);
    if (object != -1 && flag(b, 5) && !diffwave_part(u, C, b, object)) return;
  }
  for (int b = 1; b <= nb; ++b) {
    const int object = u.handle(HobjTable::HOBJ_DIFFWAVE, b);
    if (object != -1 && (flag(b, 1) || flag(b, 5)) && !u.send_ts(object, THLA)) return;
  }
  IERR = 0;
}

void UPD_HLA_BODY(const BodyModelArea& area, const HlaObjectCounts& counts, double THLA, int unit,
                  int& IERR) {
  Updates u{area, unit, IERR, "UPD_HLA_BODY"};
  IERR = 0;
  // Imports come first, so the exports below read arrays that already hold this step's received
  // motions.
  for (int b = 1; b <= u.nbody(); ++b)
    if (u.kb(b, kImportSwitch) == 2 && !import_body(u, b)) return;
  const bool all = model_word(area, kRunCounts, 15) == 1;
  for (int b = 1; b <= u.nbody(); ++b) {
    if (!all && u.kb(b, kExportSwitch) != 1) continue;
    const int object = u.handle(HobjTable::HOBJ_BODY, b);
    if (object == -1) continue;
    if (!export_body(u, b, object, counts.DT, THLA)) return;
  }
}

void UPD_HLA_CONTROLLABLE(const BodyModelArea& area, const HlaObjectCounts&, double, int unit,
                          int& IERR) {
  Updates u{area, unit, IERR, "UPD_HLA_CONTROLLABLE"};
  IERR = 0;
  const double F = u.t.HLA_FORCE_FACTOR;
  int n = 0;
  for (int b = 1; b <= u.nbody(); ++b) {
    // All controllables of a body are served from its one record.
    const int p = u.kb(b, kControlRecord);
    const int flag = model_word(area, kControlInts, p);
    const int B = model_word(area, kControlInts, p + 1);
    const int O = model_word(area, kControlInts, p + 2);
    const int type = model_word(area, kControlInts, p + 3);
    for (int k = 1; k <= u.kb(b, kControlCount); ++k) {
      // Counts every controllable, including those of other types, before any is skipped: n is the
      // index into the winch table and must keep in step with the numbering over all bodies.
      ++n;
      if (type != 1) continue;
      const int object = u.handle(HobjTable::HOBJ_WINCH, n);
      if (object == -1) continue;
      const float divisor = model_real(area, kControlReals, O + 8);
      if (divisor == 0.0F)
        return void(u.refuse("controllable " + std::to_string(k) + " of body " + std::to_string(b) +
                             " has a zero feedback divisor (real value " + std::to_string(O + 8) +
                             ")"));
      const double scale = flag == 1 ? F : 1.0;
      const long long at = static_cast<long long>(B) + O + 11;
      // The feedback is read before the received value is stored, because its first entry comes
      // from the very word that the command overwrites below. Both directions use the factor F
      // when flag is 1: with F = 1000, a stored 2.5 goes out as 2500 and a received 3000 is stored
      // as 3.
      const std::array<double, 2> feedback = {
          model_real(area, kControlReals, at) * scale,
          static_cast<double>(model_real(area, kControlReals, O + 10) / divisor) * scale};
      std::array<double, 1> value = {0.0};
      int st = 0;
      GET_DP_ATTRIBUTE(object, u.attr(HlaClass::OneAxisControllable, 1), value, st);
      if (!u.ok(st)) return;
      const std::span<float> current = model_reals(area, kControlReals, at, 1);
      if (!current.empty()) current[0] = static_cast<float>(flag == 1 ? value[0] / F : value[0]);
      if (!u.update_dp(object, u.attr(HlaClass::OneAxisControllable, 2), feedback)) return;
      if (!u.send(object)) return;
    }
  }
}

void UPD_HLA_CONNECTION(const BodyModelArea& area, const HlaObjectCounts&, double, int unit,
                        int& IERR) {
  Updates u{area, unit, IERR, "UPD_HLA_CONNECTION"};
  IERR = 0;
  const int w = u.ctrl(153);
  for (int i = 1; i <= u.ctrl(154); ++i) {
    if (model_word(area, kConnectionItems, static_cast<long long>(i - 1) * w + controllable::kPrescribed) != 1) continue;
    const int object = u.handle(HobjTable::HOBJ_CONNECTION, i);
    if (object == -1) continue;
    const auto column = [&](std::vector<double>& v) {
      // Item i owns six consecutive values, so item 3 uses elements 12 to 17. An array too short
      // for that gives an empty span, which is refused below. The attribute reads write straight
      // into the shared tables through these spans.
      const std::size_t at = 6 * static_cast<std::size_t>(i - 1);
      return at + 6 <= v.size() ? std::span<double>(v).subspan(at, 6) : std::span<double>();
    };
    const std::span<double> pos = column(u.t.HLA_CONN_POS), vel = column(u.t.HLA_CONN_VEL);
    if (pos.empty() || vel.empty())
      return void(
          u.refuse("connection item " + std::to_string(i) + " lies beyond the connection arrays"));
    int st = 0;
    GET_DP_ATTRIBUTE(object, u.attr(HlaClass::ControllableConnection, 2), pos, st);
    if (!u.ok(st)) return;
    GET_DP_ATTRIBUTE(object, u.attr(HlaClass::ControllableConnection, 3), vel, st);
    if (!u.ok(st)) return;
  }
}

void UPD_HLA_LINEEND(const BodyModelArea& area, const HlaObjectCounts&, double, int unit,
                     int& IERR) {
  Updates u{area, unit, IERR, "UPD_HLA_LINEEND"};
  IERR = 0;
  LineEnds l{u};
  const int ncpl = u.ctrl(57);
  // LineEnds::status indexes this buffer without a check, two entries per coupling element, so its
  // size has to be established before the loop.
  if (static_cast<long long>(u.t.HLA_LINEEND_BUF.size()) < 2LL * ncpl)
    return void(u.refuse("the line-end status entries hold fewer than the " + std::to_string(ncpl) +
                         " coupling elements"));
  for (int i = 1; i <= ncpl; ++i) {
    const int type = l.elem(i, 5);
    if (type != 2 && type != 7) continue;
    for (int e = 1; e <= 2; ++e)
      if (l.elem(i, 24 + e) == 1 && !line_end(l, i, e)) return;
  }
}

void UPD_HLA_PIPEROUTE(const BodyModelArea& area, const HlaObjectCounts&, double, int unit,
                       int& IERR) {
  Updates u{area, unit, IERR, "UPD_HLA_PIPEROUTE"};
  HLA_COUPLED_TABLES& t = u.t;
  const int np = t.HLA_NPIPE;
  const int object = t.HOBJ_PIPEROUTE;
  if (np < 1 || object <= 0) return;
  IERR = 0;
  const auto n = static_cast<std::size_t>(np);
  if (t.HLA_PIPE_BODY.size() < n || t.HLA_PIPE_XY.size() < 2 * n || t.HLA_PIPE_ZINC.size() < n)
    return void(
        u.refuse("the pipe-route arrays hold fewer than its " + std::to_string(np) + " points"));
  const int zinc = u.attr(HlaClass::ActivePipeRoute, 3);
  int updated = 0;
  int st = 0;
  IS_ATTR_UPDATED(object, zinc, updated, st);
  if (!u.ok(st)) return;
  // The received increments go into the bodies' real data only when the attribute has changed;
  // otherwise the values from the last update stay in force. The point-to-body table gives each
  // point's body, whose word 70 locates its reals.
  if (updated == 1) {
    GET_DP_ATTRIBUTE(object, zinc, t.HLA_PIPE_ZINC, st);
    if (!u.ok(st)) return;
    for (std::size_t k = 0; k < n; ++k) {
      const int b = t.HLA_PIPE_BODY[k];
      const std::span<float> to =
          model_reals(area, kBodyReals, static_cast<long long>(u.kb(b, kPipeRealIndex)) + 11, 1);
      if (!to.empty()) to[0] = static_cast<float>(t.HLA_PIPE_ZINC[k]);
    }
  }
  // systemInfo's third value counts the sends.
  std::array<std::int32_t, 3>& info = t.HLA_PIPE_INFO;
  // The count is raised before the update, so a send that fails has been counted too.
  ++info[2];
  for (std::size_t k = 0; k < n; ++k) {
    const int b = t.HLA_PIPE_BODY[k];
    // Each point's x and y are stored as a pair, point k at elements 2k and 2k + 1, taken from the
    // first two reals of its body's state.
    t.HLA_PIPE_XY[2 * k] = model_real(area, kBodyState, 12LL * (b - 1) + 1);
    t.HLA_PIPE_XY[2 * k + 1] = model_real(area, kBodyState, 12LL * (b - 1) + 2);
  }
  if (u.update_int(object, u.attr(HlaClass::ActivePipeRoute, 1), info) &&
      u.update_dp(object, u.attr(HlaClass::ActivePipeRoute, 2), t.HLA_PIPE_XY))
    u.send(object);
}

}  // namespace tendra
