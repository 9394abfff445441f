/*
 * Advances winch-driven and prescribed attachment points and runs the cable solver for the mooring
 * lines. UPD_PRESC_POS writes positions extrapolated from federation data into an item's reals,
 * where the controller step of RUNWI reads its attachment point. RUNWI first lets a user routine
 * produce a value, then steps the winch by federation request or time table; length, time and
 * speed stay in r(7), r(8) and r(9) between calls, so D must persist. GELIFO maps the line tables
 * onto a cable model, solves it and stores the results of selected bodies. Failures are handed
 * back through IERR as negative values.
 */
#include "bodies/forces/winch_control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/federation_port.h"
#include "bodies/forces/element_law_support.h"
#include "bodies/forces/user_routine_arguments.h"
#include "bodies/user_library.h"

namespace tendra {

namespace {

// Word w of a, counted from 1; a position outside the array reads as 0. For {7, 9}, word 2 is 9
// and word 3 is 0. The callers rely on this to treat an absent word as a switch that is off.
std::int32_t word_of(std::span<const std::int32_t> a, long long w) {
  return w >= 1 && w <= static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(w - 1)] : 0;
}

// The item's reals seen from word k of D: r(0) is D(k).
struct ItemReals {
  std::span<float> D;
  long long k = 0;
  // Whether r(0) to r(n - 1) lie in D: k = 5 with n = 3 needs seven words. The access operator
  // does not check, so this must be asked first.
  bool holds(long long n) const {
    return k >= 1 && k + n - 1 <= static_cast<long long>(D.size());
  }
  float& operator()(long long j) const { return D[static_cast<std::size_t>(k + j - 1)]; }
};

// Controller memory kept between calls: ten integers and twenty reals for each item.
struct WorkStore {
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
};

// One store serves the whole process and is created at the first call.
WorkStore& work_store() {
  static WorkStore w;
  return w;
}

// Limits v to [lo, hi]; hi wins when the limits cross.
float limited(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

// Step 1 for item i: the controller's value and flag. False after a
// failure (reported).
bool run_controller(const DpUserData& U, int i, const MutableControllableItems& items,
                    const ItemReals& r, std::span<const float> STATOT,
                    std::span<const float> GAMTOT, std::span<std::int32_t> IWRK,
                    std::span<float> RWRK, int LUNIT, int& IERR) {
  using namespace controllable;
  const int b = items.word(i, kBody);
  const std::span<std::int32_t> rec = items.record(i);
  const auto bi = static_cast<std::size_t>(b - 1);
  // b < 1 must be tested first, because bi wraps to a huge number for such a body. The sizes cover
  // 9 values of GAMTOT and 12 of STATOT per body, and the item's own block in each work array.
  if (b < 1 || 9 * (bi + 1) > GAMTOT.size() || 12 * (bi + 1) > STATOT.size() ||
      10 * static_cast<std::size_t>(i) > IWRK.size() ||
      20 * static_cast<std::size_t>(i) > RWRK.size()) {
    unit_write(LUNIT, Line().A(" *** RUNWI: item").I(i, 5).A(" has no body or work area").str());
    IERR = -1;
    ERRWAR("RUNWI ", 100, LUNIT, IERR);
    return false;
  }
  const Vec3 p = to_global(GAMTOT.subspan(9 * bi, 9), {r(0), r(1), r(2)});
  const float z = p[2] + STATOT[12 * bi + 2];
  // Until the controller flag is 1, the present height becomes the reference, so dz is zero. Later
  // calls measure from it: a reference of -10 and a height of -8.5 give dz = 1.5.
  if (rec[kControllerFlag - 1] != 1) r(11) = z;
  float dz = z - r(11);

  // Must come before user_routine_head, which copies the body, kind and ninth word that this
  // selection leaves in the storage scalars.
  STOR_SELECT(b);
  UserRoutineHead h;
  user_routine_head(h, U.IWA, f1view<float>(U.RWA), f1view<double>(U.DWA), U.IPDMS, U.IPRANG,
                    items.word(i, kUserItem));
  StorageBodies& s = stor_bodies();
  float zero = 0.0F;
  // The routine works on a copy, so r(10) keeps its former value when the call fails.
  float value = r(10);
  const auto& g = h.args;
  // The routine receives bare addresses, so their order and types are its interface. The locals
  // among them, h, zero, dz and value, live until the call returns.
  const std::array<void*, 19> args = {g[0],
                                      g[1],
                                      g[2],
                                      g[3],
                                      g[4],
                                      g[5],
                                      g[6],
                                      g[7],
                                      g[8],
                                      user_argument(std::span(s.STOR_BDY_STATE), zero),
                                      user_argument(std::span(s.STOR_BDY_TRANSF), zero),
                                      user_argument(std::span(s.STOR_BDY_MOTION), zero),
                                      &rec[kLibrary - 1],
                                      &rec[kControllerFlag - 1],
                                      &IWRK[10 * static_cast<std::size_t>(i - 1)],
                                      &RWRK[20 * static_cast<std::size_t>(i - 1)],
                                      &dz,
                                      &value,
                                      &IERR};
  // Handles of the items follow three other groups: with NBDY = 3 and words 83 and 57 equal to 2
  // and 4, item 1 has slot 10. A slot outside the table gives handle 0.
  const long long slot = U.NBDY + word_of(U.IDIM, 83) + word_of(U.IDIM, 57) + i;
  const std::vector<std::int32_t>& handles = stor_items().STOR_ITEM_HANDLE;
  const std::int32_t handle =
      slot >= 1 && slot <= static_cast<long long>(handles.size())
          ? handles[static_cast<std::size_t>(slot - 1)]
          : 0;
  int status = 0;
  DMOD_CALL_HCOMP(handle, status, args);
  // The call can fail through status, or the routine can set IERR itself; a negative IERR from the
  // routine is passed on as it is.
  if (status < 0 || IERR < 0) {
    if (status < 0) IERR = -1;
    ERRWAR("RUNWI ", 100, LUNIT, IERR);
    return false;
  }
  r(10) = value;
  return true;
}

// Step 2 under federation control: the requested speed from the value
// attribute, the length and speed back as feedback.
bool run_federation_winch(int i, const ItemReals& r, float t, float t0, float vlo, float vhi,
                          int LUNIT, int& IERR) {
  int ierr = 0;
  const int object = hla_object(HobjTable::HOBJ_CONTROL, i, 1, LUNIT, ierr);
  const int value = hla_attribute(HLA_CONTROL_VALUE, LUNIT, ierr);
  const int feedback = hla_attribute(HLA_CONTROL_FEEDBACK, LUNIT, ierr);
  std::array<double, 1> u{};
  if (ierr == 0) get_dp_attribute(object, value, u, LUNIT, ierr);
  if (ierr == 0) {
    const float speed = limited(static_cast<float>(u[0]), vlo, vhi);
    // The length is held within -r(5) to r(6): from 10 at speed 0.5 for 2 s it would reach 11, but
    // r(6) = 10.5 stops it there. The feedback still carries the speed 0.5.
    const float S = limited(speed * (t - t0) + r(7), -r(5), r(6));
    r(7) = S;
    r(8) = t;
    r(9) = speed;
    const std::array<double, 2> back = {speed, S};
    // The state was already advanced above, so an error in sending the feedback does not undo the
    // step.
    update_dp_attribute(object, feedback, back, LUNIT, ierr);
    if (ierr == 0) send_obj_updates(object, LUNIT, ierr);
  }
  if (ierr == 0) return true;
  IERR = -1;
  ERRWAR("RUNWI ", 100, LUNIT, IERR);
  return false;
}

// Step 2 under time-table control.
void run_table_winch(const ItemReals& r, int n, float t, float t0, float vlo, float vhi) {
  // The table follows r(11) as three columns of n values. For n = 3 they are r(12) to r(14), r(15)
  // to r(17) and r(18) to r(20), which is why RUNWI asks for 12 + 3n reals.
  const auto T = [&](int j) { return r(11 + j); };
  const auto U = [&](int j) { return r(11 + n + j); };
  const auto V = [&](int j) { return r(11 + 2 * n + j); };
  int row = 0;
  for (int j = 1; j <= n && row == 0; ++j) {
    // Row j applies after T(j) and up to and including T(j + 1); the last row has no end. Starts
    // of 0, 10 and 20 give row 1 at t = 10, row 3 at t = 25 and no row at t = 0. Testing j == n
    // first keeps T(j + 1) from reading the next column.
    if (T(j) < t && (j == n || t <= T(j + 1))) row = j;
  }
  if (row == 0) return;
  // A length already beyond a limit stops the winch; a step that starts
  // inside may end beyond it.
  const float S0 = r(7);
  float speed = t <= U(row) ? V(row) : 0.0F;
  if (S0 < -r(5) || S0 > r(6)) speed = 0.0F;
  // Even a requested speed of zero goes through the limits, so the winch slows down gradually:
  // from speed 1, with r(3) = 0.1 over 2 s, vlo is 0.8 and the winch still runs at 0.8.
  speed = limited(speed, vlo, vhi);
  // Motion counts from the row's start or from the last update, whichever is later.
  const float span = T(row) > t0 ? t - T(row) : t - t0;
  r(7) = speed * span + S0;
  // At almost no speed the stored time moves on to the next row's start, so the speed ramp of that
  // row counts from there.
  r(8) = row < n && std::abs(speed) < 1.0E-9F ? T(row + 1) : t;
  r(9) = speed;
}

}  // namespace

void UPD_PRESC_POS(const ControllableItems& ITEMS, std::span<float> D,
                   std::span<const std::int32_t> IDIM, std::span<const std::int32_t> KCPL,
                   std::span<float> RCPL, float DT, int K, int N, int LUNIT, int& IERR) {
  IERR = 0;
  if (word_of(IDIM, 138) != 1) return;
  const long long nik = word_of(IDIM, 59);
  std::span<double> P, V;
  bool tables = false;
  for (long long i = 1; i <= ITEMS.count; ++i) {
    if (ITEMS.word(i, controllable::kPrescribed) != 1) continue;
    // The connection tables are fetched at the first prescribed item, so a model without such
    // items does not ask for them.
    if (!tables) {
      int ierr = 0;
      P = hla_conn_pos(LUNIT, ierr);
      V = hla_conn_vel(LUNIT, ierr);
      if (ierr != 0) {
        IERR = -1;
        return;
      }
      tables = true;
    }
    const ItemReals r{D, ITEMS.word(i, controllable::kReals)};
    const auto c = static_cast<std::size_t>(6 * (i - 1));
    if (c + 3 > P.size() || c + 3 > V.size() || !r.holds(3)) {
      unit_write(LUNIT, Line().A(" *** UPD_PRESC_POS: HLA_CONN_POS/HLA_CONN_VEL or the reals do "
                                 "not hold item").I(static_cast<int>(i), 5).str());
      IERR = -1;
      return;
    }
    // Time since the start of the step at substep K: DT = 0.2, N = 4 and K = 3 give 2 * 0.05 =
    // 0.1, and K = 1 gives 0. The lower bound on N avoids a division by zero.
    const double f = static_cast<double>(K - 1) * (static_cast<double>(DT) / std::max(N, 1));
    std::array<float, 3> x{};
    for (std::size_t j = 0; j < 3; ++j) {
      x[j] = static_cast<float>(P[c + j] + f * V[c + j]);
      r(static_cast<long long>(j)) = x[j];
    }
    const long long e = ITEMS.word(i, controllable::kCoupling);
    // An item without a matching coupling record is no error; its reals have been moved already
    // and only the copy into RCPL is skipped.
    if (e < 1 || nik < 6 || word_of(KCPL, (e - 1) * nik + 5) != 3) continue;
    const long long first = word_of(KCPL, (e - 1) * nik + 6);
    if (first < 1 || first + 4 > static_cast<long long>(RCPL.size())) continue;
    // With first = 1 the position goes to indices 2 to 4, the third to fifth words of the
    // coupling's reals.
    for (std::size_t j = 0; j < 3; ++j) RCPL[static_cast<std::size_t>(first + 1) + j] = x[j];
  }
}

void RUNWI(const DpUserData& U, float T, int K, int ITER, const MutableControllableItems& ITEMS,
           std::span<float> D, std::span<const float> STATOT, std::span<const float> GAMTOT,
           std::span<std::int32_t> IWRK, std::span<float> RWRK, int LUNIT, int& IERR) {
  using namespace controllable;
  IERR = 0;
  const bool cosim = word_of(U.IDIM, 138) == 1;
  for (int i = 1; i <= ITEMS.count; ++i) {
    const int n = std::max(ITEMS.word(i, kTableRows), 0);
    const ItemReals r{D, ITEMS.word(i, kReals)};
    if (!r.holds(12 + 3LL * n)) {
      // Reals that do not fit matter only to an item that has a controller or a winch; others are
      // passed over.
      if (ITEMS.word(i, kKind) != 2 && ITEMS.word(i, kWinchControl) <= 0) continue;
      unit_write(LUNIT, Line().A(" *** RUNWI: the reals do not hold item").I(i, 5).str());
      IERR = -1;
      ERRWAR("RUNWI ", 100, LUNIT, IERR);
      return;
    }
    // The controller runs only at the first K and before any iteration, so later passes reuse the
    // value and flag it left.
    if (ITEMS.word(i, kKind) == 2 && K <= 1 && ITER < 1 &&
        !run_controller(U, i, ITEMS, r, STATOT, GAMTOT, IWRK, RWRK, LUNIT, IERR)) {
      return;
    }
    const int control = ITEMS.word(i, kWinchControl);
    if (control <= 0) continue;
    float t0 = r(8);
    // Time before the table's first start does not count towards the speed ramp.
    if (n > 0 && t0 < r(12)) t0 = r(12);
    const float tau = std::max(0.0F, T - t0);
    const float v = r(9);
    // The speed may change by r(3) per unit of time and its size may not pass r(4). With v = 1,
    // r(3) = 0.1, tau = 2 and r(4) = 1.1, the range is 0.8 to 1.1.
    const float vhi = std::min(v + r(3) * tau, r(4));
    const float vlo = std::max(v - r(3) * tau, -r(4));
    if (control == 2) {
      if (cosim && !run_federation_winch(i, r, T, t0, vlo, vhi, LUNIT, IERR)) return;
    } else if (n > 0) {
      run_table_winch(r, n, T, t0, vlo, vhi);
    }
  }
}

namespace {

// The table of L at position word `w` of the index record; empty when the
// position lies outside the table.
template <class T>
std::span<T> indexed(std::span<T> table, std::span<const std::int32_t> index, int w) {
  // The result runs from position p to the end of the array, not to the end of one table, so the
  // size checks in cable_model are lower bounds.
  const long long p = word_of(index, w);
  if (p < 1 || p > static_cast<long long>(table.size())) return {};
  return table.subspan(static_cast<std::size_t>(p - 1));
}

// Returns false so that a check can report and fail in one statement.
bool line_tables_fail(int LUNIT, int& IERR) {
  unit_write(LUNIT, " *** GELIFO: the line-system tables do not hold the line systems");
  IERR = -1;
  ERRWAR("GELIFO", 1000, LUNIT, IERR);
  return false;
}

// The cable solver's model of the tables; false (reported) when a table
// of the index record lies outside its array.
bool cable_model(const MooringLineTables& L, std::span<const float> STATE,
                 std::span<const std::int32_t> IKBDY, int NIKBDY, int LDIDX, int NSYS,
                 cable::CableModel& m, int LUNIT, int& IERR) {
  // Positions of integer tables stand in the first words of the index record, those of real tables
  // after word NR.
  const std::span<std::int32_t> ldcrs = indexed(L.lint, L.index, 1);
  m.sysrec = indexed(L.lint, L.index, 2);
  m.sprtyp = indexed(L.lint, L.index, 7);
  m.ibot = indexed(L.lint, L.index, 8);
  m.botrec = indexed(L.lreal, L.index, L.NR + 1);
  m.crs = indexed(L.lreal, L.index, L.NR + 3);
  m.ea = indexed(L.lreal, L.index, L.NR + 4);
  m.tol = indexed(L.lreal, L.index, L.NR + 8);
  const auto n = static_cast<std::size_t>(std::max(NSYS, 0));
  if (ldcrs.empty() || m.sysrec.size() < 22 * n || m.ibot.size() < n ||
      m.botrec.size() < 12 * n || m.tol.size() < 2 * n || m.crs.empty() || m.ea.empty() ||
      LDIDX < 10 || L.cindex.size() < 3 * static_cast<std::size_t>(LDIDX) * n) {
    return line_tables_fail(LUNIT, IERR);
  }
  m.ldcrs = ldcrs[0];
  m.ldstate = 12;
  m.state = STATE;
  m.ldbody = NIKBDY;
  m.body = IKBDY;
  m.ldidx = LDIDX;
  m.index = L.cindex;
  m.ipool = L.ipool;
  m.rpool = L.rpool;
  m.dpool = L.dpool;
  m.attint = L.attint;
  m.attreal = L.attreal;
  m.force = L.force;
  m.channels = L.channels;
  m.channel_area = L.channel_area;
  return true;
}

}  // namespace

void GELIFO(int MODULE, int ISTAGE, float TIME, float DT, int ISUB, int ITER, int NBDY,
            int NIKBDY, std::span<const std::int32_t> IDIM, std::span<const float> STATE,
            std::span<const std::int32_t> IKBDY, int IUPD, MooringLineTables& L, int IEXALL,
            int IT, int ISTFLG, std::span<const std::int32_t> SWITCH, const ComponentStore& STORE,
            int LUNIT, int& IERR) {
  IERR = 0;
  const auto nb = static_cast<std::size_t>(std::max(NBDY, 0));
  // Words 144 and 145 of each body record are read further down, so records shorter than 145 words
  // are refused before the solver runs.
  if (L.force.size() < 6 * nb || STATE.size() < 12 * nb ||
      IKBDY.size() < static_cast<std::size_t>(std::max(NIKBDY, 145)) * nb || NIKBDY < 145) {
    line_tables_fail(LUNIT, IERR);
    return;
  }
  cable::CableModel m;
  const int nsys = word_of(IDIM, 194);
  if (!cable_model(L, STATE, IKBDY, NIKBDY, word_of(IDIM, 205), nsys, m, LUNIT, IERR)) return;
  cable::CABLE_SOLVER(ISTAGE, MODULE, TIME, DT, ISUB, ITER, word_of(IDIM, 92),
                      word_of(IDIM, 138), nsys, NBDY, IUPD, IEXALL, m, LUNIT, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRWAR("GELIFO", 1000, LUNIT, IERR);
    return;
  }
  // Results are stored only for module 3 and when the lowest bit of ISTFLG is set: 1 and 3 pass, 2
  // does not.
  if (MODULE != 3 || word_of(IDIM, 209) <= 0 || (ISTFLG & 1) == 0) return;
  const long long ncodes = STORE.ncodes;
  for (int b = 1; b <= NBDY; ++b) {
    const long long rec = static_cast<long long>(b - 1) * NIKBDY;
    const int nlines = word_of(IKBDY, rec + 144);
    if (nlines <= 0 || ncodes < 6 || word_of(SWITCH, (b - 1) * ncodes + 6) != 2) continue;
    const long long first = word_of(IKBDY, rec + 145);
    int ierr = 0;
    for (int j = 1; j <= nlines && ierr == 0; ++j) {
      const long long a = first + j - 1;
      // Each line has ten reals in attreal, and the first seven are stored. With first = 4 and j =
      // 2, a is 5 and the values start at index 40.
      if (a < 1 || 10 * a > static_cast<long long>(L.attreal.size())) {
        ierr = -1;
        break;
      }
      store_values(1, STORE, 6, b, IT, 10 * j, L.attreal.subspan(10 * static_cast<std::size_t>(a - 1), 7),
                   LUNIT, ierr);
    }
    if (ierr != 0) {
      IERR = -1;
      ERRWAR("GELIFO", 2000, LUNIT, IERR);
      return;
    }
    store_values(1, STORE, 6, b, IT, 1, L.force.subspan(6 * static_cast<std::size_t>(b - 1), 6),
                 LUNIT, ierr);
    if (ierr != 0) {
      IERR = -1;
      ERRWAR("GELIFO", 2100, LUNIT, IERR);
      return;
    }
  }
}

WinchControllerWork winch_controller_work(int NITEMS) {
  WorkStore& w = work_store();
  const auto n = static_cast<std::size_t>(std::max(NITEMS, 0));
  // The arrays only grow, so the controllers' memory survives a call with fewer items and new
  // words start at zero. Growth may move the storage, so spans taken earlier must be fetched
  // again.
  if (w.ints.size() < 10 * n) w.ints.resize(10 * n, 0);
  if (w.reals.size() < 20 * n) w.reals.resize(20 * n, 0.0F);
  return {w.ints, w.reals};
}

// Forgets the memory of all controllers; spans into the old arrays are no longer valid afterwards.
void winch_controller_work_reset() { work_store() = WorkStore{}; }

}  // namespace tendra
