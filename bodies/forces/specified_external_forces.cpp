/*
 * Computes prescribed forces and moments on a body. FOSPEF sums analytic terms in time, while
 * FOEXT takes its force from a user routine, a stored series or the federation; both return F in
 * body axes. In FOEXT the steps share one ExternalForce: a source step fills G, body_force turns G
 * into F with the moment about the body origin, and O receives the output values. For the
 * user-routine and stored-series kinds, words 4-9 of R keep the force as the source gave it, and
 * calls with MODULE other than 3 reuse it. Forces of these two kinds and of FOSPEF can also be
 * exported to the federation.
 */
#include "bodies/forces/specified_external_forces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "base/error_stack.h"
#include "base/rotation_tables.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/federation_port.h"
#include "bodies/forces/body_motions.h"
#include "bodies/forces/component_store.h"
#include "bodies/forces/sample_fetch.h"
#include "bodies/forces/user_routine_arguments.h"
#include "bodies/user_library.h"
#include "database/namespaces.h"

namespace tendra {

namespace {

constexpr int kExternalForceCode = 25;
constexpr int kExternalForceTexts = 9;
constexpr int kTextLength = 120;

void fail(std::string_view name, int label, int LPRINT, int& IERR) {
  IERR = -1;
  ERRWAR(name, label, LPRINT, IERR);
}

// Word w (from 1) of a record; 0 beyond it.
std::int32_t record_word(std::span<const std::int32_t> a, long long w) {
  return w >= 1 && w <= static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(w - 1)] : 0;
}

using Vec3 = std::array<float, 3>;

// With GAMMA as T this goes from body to global axes. turned_back multiplies by the transpose,
// which for a rotation is the inverse, and so goes from global to body axes.
Vec3 turned(std::span<const float> T, std::span<const float> x) {
  Vec3 y{};
  MXVEC(T, x.first(3), y);
  return y;
}
Vec3 turned_back(std::span<const float> T, std::span<const float> x) {
  Vec3 y{};
  MTXVEC(T, x.first(3), y);
  return y;
}
Vec3 cross(std::span<const float> a, std::span<const float> b) {
  Vec3 c{};
  VCROSS(a.first(3), b.first(3), c);
  return c;
}

// Sends attack point and force (6 values, global axes, the run's units) of
// item K of body IBODY's object in table TABLE. False on a failed call.
bool send_external_force(HobjTable TABLE, int K, int IBODY, std::span<const float> attack,
                         std::span<const float> force, int LPRINT) {
  int st = 0;
  const float factor = hla_force_factor(LPRINT, st);
  if (st != 0) return false;
  const int object = hla_object(TABLE, K, IBODY, LPRINT, st);
  if (st != 0) return false;
  const int at = hla_attribute(HLA_FORCE_ATTACK_POINT, LPRINT, st);
  if (st != 0) return false;
  const int fo = hla_attribute(HLA_FORCE_FORCE, LPRINT, st);
  if (st != 0) return false;
  const std::array<double, 3> point = {attack[0], attack[1], attack[2]};
  std::array<double, 6> values{};
  // Forces and moments share the one factor, while the attack point goes out unscaled.
  // federation_force divides by the same factor when it reads a force.
  for (std::size_t i = 0; i < 6; ++i) values[i] = static_cast<double>(factor) * force[i];
  update_dp_attribute(object, at, point, LPRINT, st);
  if (st != 0) return false;
  update_dp_attribute(object, fo, values, LPRINT, st);
  if (st != 0) return false;
  // Both attributes are set before this one call sends them, so an earlier failure returns without
  // reaching the send.
  send_obj_updates(object, LPRINT, st);
  return st == 0;
}

// EXP2 = 1 exports every item, EXP1 = 1 only the items whose own flag is 1; outside module 3
// nothing is exported.
bool exported(int MODULE, int EXP1, int EXP2, int flag) {
  return MODULE == 3 && (EXP2 == 1 || (EXP1 == 1 && flag == 1));
}

}  // namespace

void FOSPEF(std::span<const std::int32_t> I, std::span<const float> R, float TIME,
            std::span<const float> GAMMA, int IBODY, int K, int EXP1, int EXP2, int MODULE,
            std::span<float> F, float& S, int LPRINT, int& IERR) {
  std::fill_n(F.begin(), 6, 0.0F);
  // After the attack point and the direction, R holds five columns of n values: start, end,
  // amplitude, period and phase. With n = 2 these are words 7-8, 9-10, 11-12, 13-14 and 15-16. The
  // term types begin at word 6 of I. A negative count is taken as no terms.
  const long long n = std::max(record_word(I, 1), 0);
  const auto real = [&](long long w) {
    return w >= 1 && w <= static_cast<long long>(R.size()) ? R[static_cast<std::size_t>(w - 1)]
                                                           : 0.0F;
  };
  S = 0.0F;
  constexpr float two_pi = 6.28318531F;
  for (long long j = 1; j <= n; ++j) {
    const float ts = real(6 + j), te = real(6 + n + j);
    // The end time is excluded, so of two terms lasting 0-10 and 10-20 only the second counts at
    // TIME = 10.
    if (!(ts <= TIME && TIME < te)) continue;
    const float a = real(6 + 2 * n + j);
    switch (record_word(I, 5 + j)) {
      case 1:
        S += a;
        break;
      case 2:
        // The cosine runs on TIME itself, not on the time since ts, so a term that starts late can
        // enter with a jump.
        S += a * std::cos(two_pi * TIME / real(6 + 3 * n + j) + real(6 + 4 * n + j));
        break;
      case 3:
        // A ramp from zero at ts: amplitude 50 and ts = 10 give 100 at TIME = 12. The contribution
        // drops out when TIME reaches te.
        S += a * (TIME - ts);
        break;
      default:
        // Only terms active at TIME get this far, so an unknown type is reported no earlier than
        // its start time.
        return fail("FOSPEF", 400, LPRINT, IERR);
    }
  }

  const std::span<const float> r = R.first(3);
  switch (record_word(I, 3)) {
    case 1: {
      // A freedom outside 1-6 would write beside the force vector.
      const int dof = record_word(I, 4);
      if (dof < 1 || dof > 6) return fail("FOSPEF", 950, LPRINT, IERR);
      // The sum goes straight into one force or moment component in body axes; the attack point
      // adds no moment here.
      F[static_cast<std::size_t>(dof - 1)] = S;
      break;
    }
    case 2:
    case 3: {
      // Option 2 gives the direction in body axes, option 3 in global axes. It is not normalised,
      // so its length scales the force. Both need at least six words in R.
      const Vec3 d =
          record_word(I, 3) == 2 ? Vec3{R[3], R[4], R[5]} : turned_back(GAMMA, R.subspan(3, 3));
      for (std::size_t i = 0; i < 3; ++i) F[i] = S * d[i];
      const Vec3 m = cross(r, F.first(3));
      std::copy(m.begin(), m.end(), F.begin() + 3);
      break;
    }
    default:
      return fail("FOSPEF", 950, LPRINT, IERR);
  }

  // Also reached when no term is active, so a zero force is exported as well.
  if (exported(MODULE, EXP1, EXP2, record_word(I, 5))) {
    const Vec3 f = turned(GAMMA, F.first(3)), m = turned(GAMMA, F.subspan(3, 3));
    const std::array<float, 6> global = {f[0], f[1], f[2], m[0], m[1], m[2]};
    if (!send_external_force(HobjTable::HOBJ_SPECFORCE, K, IBODY, r, global, LPRINT))
      return fail("FOSPEF", 950, LPRINT, IERR);
  }
}

namespace {

// The state that the steps of one FOEXT call share.
struct ExternalForce {
  std::span<std::int32_t> iwork;
  f1view<float> rwork;
  f1view<double> dwork;
  std::span<const std::int32_t> ipdms, kctrl;
  std::span<std::int32_t> I;
  std::span<float> R, rslice;
  int k, kind, iaxes, iexp, ioff, i8, i9, nid;
  int nikbdy;
  std::span<const std::int32_t> ikbdy;
  int body;
  float dt, dtsub;
  int it, ksub, istep, nsto;
  ComponentStore store;
  int module, exp1, exp2;
  std::span<float> state, gamma, velloc;
  std::span<const std::int32_t> ranges;
  std::span<float> F, O;
  int print;
  std::string texts;  // NID identifier texts of 120 characters, one after another
  // Force and moment as the source delivered them, in global or body axes depending on the item,
  // before the attack point's moment is added.
  std::array<float, 6> G{};

  // Returns false so that a step can report and leave in one statement. The qualified call is
  // needed because this member hides the free function of the same name.
  bool fail(int label, int& IERR) const {
    tendra::fail("FOEXT ", label, print, IERR);
    return false;
  }
};

// The identifier texts of the item, namespace 9.
bool fetch_identifier_texts(ExternalForce& s, int& IERR) {
  const int nid = std::max(s.nid, 0);
  // Blank-filled, with each text at a fixed offset: text 3 starts at character 240, counted from
  // 0. The user routine gets only the start address and the count, so this spacing is part of its
  // interface.
  s.texts.assign(static_cast<std::size_t>(nid) * kTextLength, ' ');
  for (int j = 1; j <= nid; ++j) {
    std::string text(kTextLength, ' ');
    int st = 0;
    NSPGET(record_word(s.I, 11 + s.ioff + j - 1), text, kExternalForceTexts, st);
    if (st != 0) return s.fail(300, IERR);
    s.texts.replace(static_cast<std::size_t>(j - 1) * kTextLength, kTextLength, text);
  }
  return true;
}

// The item's library slot: the bodies' slots, then the external forces of
// every body in turn.
long long external_force_slot(const ExternalForce& s) {
  // With 5 in word 26 and bodies 1 and 2 having 2 and 3 external forces, item 1 of body 3 gets
  // slot 5 + 2 + 3 + 1 = 11. Word 77 of each body's record holds its number of forces.
  long long z = record_word(s.kctrl, 26);
  for (int b = 1; b < s.body; ++b)
    z += record_word(s.ikbdy, static_cast<long long>(b - 1) * s.nikbdy + 77);
  return z + s.k;
}

bool call_user_force(ExternalForce& s, int& IERR) {
  const long long z = external_force_slot(s);
  StorageItems& items = stor_items();
  const auto slot = static_cast<std::size_t>(z - 1);
  // For z below 1 the unsigned slot wraps to a huge index, so it may be used only where this test
  // holds. The information table has four words per slot, and the first is the flag read next.
  const bool inside = z >= 1 && z <= static_cast<long long>(items.STOR_ITEM_HANDLE.size());
  const std::int32_t flag =
      inside && 4 * slot + 3 < items.STOR_ITEM_INFO.size() ? items.STOR_ITEM_INFO[4 * slot] : 0;
  if (flag != 0 && flag != 1) return s.fail(400, IERR);
  stor_scalars().STOR_MODE = flag == 0 ? 0 : 4;

  UserRoutineHead head;
  user_routine_head(head, s.iwork, s.rwork, s.dwork, s.ipdms, s.ranges, record_word(s.I, 4));
  // Local copies, because the user routine receives addresses: whatever it writes to these scalars
  // does not reach the item.
  std::int32_t k = s.k, kind = s.kind, iaxes = s.iaxes, ioff = s.ioff, i8 = s.i8, i9 = s.i9,
               nid = s.nid, uerr = 0;
  float no_real = 0.0F;
  std::int32_t no_int = 0;
  char no_text = ' ';
  const std::span<std::int32_t> params =
      s.I.size() > 10 ? s.I.subspan(10) : std::span<std::int32_t>{};
  // The order of these 25 addresses is the interface that user routines are written against. They
  // are untyped, so the compiler notices neither a swapped pair nor a wrong type.
  const std::array<void*, 25> args = {
      head.args[0],
      head.args[1],
      head.args[2],
      head.args[3],
      head.args[4],
      head.args[5],
      head.args[6],
      head.args[7],
      head.args[8],
      user_argument(params, no_int),
      user_argument(s.R, no_real),
      user_argument(s.rslice, no_real),
      &k,
      &kind,
      &iaxes,
      &ioff,
      &i8,
      &i9,
      &nid,
      s.texts.empty() ? static_cast<void*>(&no_text) : s.texts.data(),
      s.state.data(),
      s.gamma.data(),
      s.velloc.data(),
      s.O.subspan(1, 6).data(),
      &uerr};
  int status = 0;
  DMOD_CALL_GFEXFO(inside ? items.STOR_ITEM_HANDLE[slot] : 0, status, args);
  // The call itself can fail, or the routine can report an error of its own through uerr; both end
  // at label 400.
  if (status < 0 || uerr < 0) return s.fail(400, IERR);
  // Keeps the routine's raw result. With MODULE other than 3, FOEXT takes the force from these
  // words instead of calling the routine.
  std::copy_n(s.O.begin() + 1, 6, s.R.begin() + 3);
  return true;
}

// The stored series of the item at the sub-step. At the run's last step
// the row after IT is not stored: the parabola ends there, or, with only
// two rows in the window, goes on along the line through them.
bool read_stored_force(ExternalForce& s, int& IERR) {
  const BodySystemView v{
      s.iwork, std::span<std::int32_t>(const_cast<std::int32_t*>(s.ipdms.data()), s.ipdms.size())};
  const int last = v.word(657, 2);
  SampleFetch fetch;
  if (!sample_fetch(s.it, s.ksub, s.nsto, fetch)) {
    write_short_window(s.nsto, s.print);
    return s.fail(530, IERR);
  }
  bool line = false;
  if (fetch.reads == 3 && s.it != 1 && s.it != s.nsto && s.istep == last) {
    // From row 3 on, the three rows ending at IT are used, with IT as the third point. At IT = 2
    // only rows 1 and 2 exist, so row 2 is read twice to fill the third place, and its second copy
    // is replaced after reading.
    if (s.it >= 3) {
      fetch.rows = {s.it - 2, s.it - 1, s.it};
      fetch.position = 3;
    } else {
      fetch.rows = {s.it - 1, s.it, s.it};
      fetch.position = 2;
      line = true;
    }
  }
  std::array<float, 6> s1{}, s2{}, s3{};
  // Ids are spaced ten apart by item, so item 3 starts at 31.
  const int first_id = 10 * s.k + 1;
  const int failed = read_samples(fetch, s1, s2, s3, [&](int row, std::span<float> values) {
    int st = 0;
    store_values(2, s.store, kExternalForceCode, s.body, row, first_id, values, s.print, st);
    return st >= 0;
  });
  // A non-negative result is the index of the read that failed. It shows in the label when several
  // rows are read: index 1 gives 541.
  if (failed >= 0) return s.fail(fetch.reads == 1 ? 530 : 540 + failed, IERR);
  if (line) {
    // Continues the line by one row: 10 followed by 14 gives 18.
    for (std::size_t i = 0; i < 6; ++i) s3[i] = 2.0F * s2[i] - s1[i];
  }
  std::array<float, 6> rate{};
  int st = 0;
  FOINT(s.dt, s.dtsub, s.ksub, fetch.position, s1, s2, s3, s.G, rate, s.print, st);
  if (st < 0) return s.fail(530, IERR);
  return true;
}

// F from the force G: turned into body axes unless it is given in them,
// the moment about the body origin.
void body_force(ExternalForce& s, bool global) {
  const std::span<const float> g(s.G);
  Vec3 f{}, m{};
  if (global) {
    f = turned_back(s.gamma, g.first(3));
    m = turned_back(s.gamma, g.subspan(3, 3));
  } else {
    std::copy_n(g.begin(), 3, f.begin());
    std::copy_n(g.begin() + 3, 3, m.begin());
  }
  // The attack point is in body axes, so the force has to be turned before this product. A force
  // (0, 0, 10) at (2, 0, 0) adds the moment (0, -20, 0).
  const Vec3 rf = cross(s.R.first(3), f);
  for (std::size_t i = 0; i < 3; ++i) {
    s.F[i] = f[i];
    s.F[3 + i] = m[i] + rf[i];
  }
}

bool federation_force(ExternalForce& s, int& IERR) {
  if (s.module == 3 && s.exp1 == 1) {
    int st = 0;
    const float factor = hla_force_factor(s.print, st);
    // Each lookup runs only while the status is still 0, so the single test after them catches a
    // failure in whichever came first.
    const int object = st == 0 ? hla_object(HobjTable::HOBJ_EXTFORCE, s.k, s.body, s.print, st) : 0;
    const int fo = st == 0 ? hla_attribute(HLA_FORCE_FORCE, s.print, st) : 0;
    std::array<double, 6> force{};
    if (st == 0) get_dp_attribute(object, fo, force, s.print, st);
    if (st != 0 || factor == 0.0F) return s.fail(600, IERR);
    // Undoes the scaling applied on sending, which is why a factor of zero is refused above.
    for (std::size_t i = 0; i < 6; ++i) s.G[i] = static_cast<float>(force[i] / factor);
    // Kind 4 also takes its attack point from the federation, and must do so before body_force
    // uses it for the moment; kind 3 keeps the point already in R.
    if (s.kind == 4) {
      const int at = hla_attribute(HLA_FORCE_ATTACK_POINT, s.print, st);
      std::array<double, 3> point{};
      if (st == 0) get_dp_attribute(object, at, point, s.print, st);
      if (st != 0) return s.fail(600, IERR);
      for (std::size_t i = 0; i < 3; ++i) s.R[i] = static_cast<float>(point[i]);
    }
  } else {
    std::copy_n(s.R.begin() + 3, 6, s.G.begin());
  }
  body_force(s, true);
  const Vec3 m = turned(s.gamma, s.F.subspan(3, 3));
  for (std::size_t i = 0; i < 3; ++i) {
    s.O[1 + i] = s.R[3 + i] = s.G[i];
    s.O[4 + i] = s.R[6 + i] = m[i];
  }
  return true;
}

}  // namespace

void FOEXT(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
           std::span<const std::int32_t> IPDMS, std::span<const std::int32_t> KCTRL,
           std::span<std::int32_t> I, std::span<float> R, std::span<float> RSLICE, int K, int KIND,
           int IAXES, int IEXP, int IOFF, int I8, int I9, int NID, int NIKBDY,
           std::span<const std::int32_t> IKBDY, int IBODY, float DT, float DTSUB, int IT, int KSUB,
           int ISTEP, int NSTO, std::span<const std::int32_t> DIRECTORY,
           std::span<const std::int32_t> IDS, int NCODES, std::span<float> STORE, int MODULE,
           int EXP1, int EXP2, std::span<float> STATE, std::span<float> GAMMA,
           std::span<float> VELLOC, std::span<const std::int32_t> RANGES, std::span<float> F,
           std::span<float> O, int LPRINT, int& IERR) {
  // Values are matched to the members purely by position. Many neighbours are plain integers, so a
  // changed order in the struct or here can still compile and mix them up.
  ExternalForce s{IWORK,  RWORK,
                  DWORK,  IPDMS,
                  KCTRL,  I,
                  R,      RSLICE,
                  K,      KIND,
                  IAXES,  IEXP,
                  IOFF,   I8,
                  I9,     NID,
                  NIKBDY, IKBDY,
                  IBODY,  DT,
                  DTSUB,  IT,
                  KSUB,   ISTEP,
                  NSTO,   ComponentStore{DIRECTORY, IDS, NCODES, NSTO, STORE},
                  MODULE, EXP1,
                  EXP2,   STATE,
                  GAMMA,  VELLOC,
                  RANGES, F,
                  O,      LPRINT,
                  {},     {}};
  STOR_SELECT(IBODY);
  // The failing step has already set IERR and reported the label, so a plain return is enough here
  // and below.
  if (!fetch_identifier_texts(s, IERR)) return;

  switch (KIND) {
    case 1:
      if (MODULE == 3) {
        if (!call_user_force(s, IERR)) return;
      } else {
        std::copy_n(R.begin() + 3, 6, O.begin() + 1);
      }
      // Must come before O is overwritten below: up to here O carries the force as given,
      // afterwards F in body axes with the attack point's moment.
      std::copy_n(O.begin() + 1, 6, s.G.begin());
      body_force(s, IAXES == 0);
      std::copy_n(F.begin(), 6, O.begin() + 1);
      break;
    case 2:
      if (MODULE == 3) {
        if (!read_stored_force(s, IERR)) return;
        // Stored for the calls with MODULE other than 3, which take the force from R and do not
        // read the series again.
        std::copy(s.G.begin(), s.G.end(), R.begin() + 3);
      } else {
        std::copy_n(R.begin() + 3, 6, s.G.begin());
      }
      std::copy(s.G.begin(), s.G.end(), O.begin() + 1);
      body_force(s, IAXES == 0);
      break;
    case 3:
    case 4:
      if (!federation_force(s, IERR)) return;
      break;
    default:
      return;
  }
  // Size of the force alone, without the moment; it is the same in either set of axes, since a
  // rotation keeps lengths.
  O[0] = std::hypot(F[0], F[1], F[2]);

  // Kinds 3 and 4 are left out: their force is the one that federation_force reads from the
  // federation.
  if ((KIND == 1 || KIND == 2) && exported(MODULE, EXP1, EXP2, IEXP)) {
    std::array<float, 6> global{};
    if (IAXES == 1) {
      const Vec3 f = turned(GAMMA, F.first(3)), m = turned(GAMMA, F.subspan(3, 3));
      global = {f[0], f[1], f[2], m[0], m[1], m[2]};
    } else {
      global = s.G;
    }
    // A failed export sets IERR, but F and O are already complete and keep their values.
    if (!send_external_force(HobjTable::HOBJ_EXTFORCE, K, IBODY, R.first(3), global, LPRINT))
      s.fail(700, IERR);
  }
}

}  // namespace tendra
