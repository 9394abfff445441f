/*
 * Decides, item by item, which bodies, forces, couplings and A157 records need a user routine, and
 * opens or releases that routine's library in the slot with the item's number. One walk numbers
 * the slots for both opening and closing, each of which passes it a visitor, so a slot is found
 * again at release only if the arrays still describe the same items. The handles, library names
 * and information columns live in the storage that stor_items gives. Slots sharing a routine are
 * marked only after every asking item has its library, and a failure ends the walk before that.
 */
#include "bodies/user_libraries.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "base/value_lines.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/coupled/controllable_items.h"
#include "bodies/hla_error_print.h"
#include "bodies/user_library.h"

namespace tendra {

namespace {

// The body-system records that decide which items ask for a routine.
struct UserItems {
  std::span<const std::int32_t> KDYN, KXFO, KCPL, A157, KCTRL;
  int NIKBDY;
  std::span<const std::int32_t> IKBDY;
  int NIRBDY;
  std::span<const std::int32_t> IRBDY;
  int NBDY, NCPL;
};

// Word w (from 1) of `a`, 0 outside it.
std::int32_t user_library_word(std::span<const std::int32_t> a, long long w) {
  // The 0 for a word outside the array matches none of the values the walk tests for, so an absent
  // or short record simply asks for no routine.
  return w >= 1 && w <= static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(w - 1)] : 0;
}

// Visits every slot in order with the routine its item asks for (empty when
// none); stops when `visit` returns false.
template <class Visit>
void walk_user_items(const UserItems& u, Visit visit) {
  // The records lie end to end, NIKBDY words per body: with NIKBDY = 100, word 72 of body 2 is
  // element (2 - 1) * 100 + 72 = 172. The long long arguments keep the product out of int range
  // limits.
  const auto ik = [&](long long b, long long w) {
    return user_library_word(u.IKBDY, (b - 1) * u.NIKBDY + w);
  };
  const auto ir = [&](long long b, long long w) {
    return user_library_word(u.IRBDY, (b - 1) * u.NIRBDY + w);
  };
  const auto ctl = [&](int w) { return user_library_word(u.KCTRL, w); };
  // KDYN word w of body b's record.
  const auto kdyn = [&](long long b, long long w) {
    // IKBDY word 72 is itself a position from 1, hence the - 1: a record that starts at element
    // 101 has its word 8 at element 108.
    return user_library_word(u.KDYN, ik(b, 72) + w - 1);
  };
  // L grows for every item, asking or not, so the number never depends on the switches. With 2
  // bodies having 1 and 2 external forces, 1 coupling and no A157 records, slots 1-2 are the
  // positioning forces, 3-5 the external forces, 6 the coupling and 7-8 the references.
  long long L = 0;
  for (long long b = 1; b <= u.NBDY; ++b) {
    const bool asks = ir(b, 37) == 1 && kdyn(b, 2) == 3;
    if (!visit(++L, asks ? "dpexfo_" : "")) return;
  }
  // Every external force has its slot, also those of bodies whose switch is
  // off: the force models count the slots that way.
  const long long list = body_external_force_offset(u.KCTRL);
  for (long long b = 1; b <= u.NBDY; ++b) {
    for (long long e = 1; e <= ik(b, 77); ++e) {
      const bool asks = ir(b, 41) == 1 && user_library_word(u.KXFO, ik(b, list + e)) == 1;
      if (!visit(++L, asks ? "gfexfo_" : "")) return;
    }
  }
  for (long long c = 0; c < u.NCPL; ++c) {
    // c counts from 0 here, so c * ctl(59) is the number of words before the coupling's record and
    // + 5 picks its fifth word.
    const bool asks = user_library_word(u.KCPL, c * ctl(59) + 5) == 4;
    if (!visit(++L, asks ? "cpexfo_" : "")) return;
  }
  const ControllableItems items = controllable_items(u.A157, u.KCTRL);
  for (long long r = 1; r <= items.count; ++r) {
    const bool asks = items.word(r, controllable::kKind) == 2;
    if (!visit(++L, asks ? "hcomp_" : "")) return;
  }
  for (long long b = 1; b <= u.NBDY; ++b) {
    const std::int32_t type[2] = {kdyn(b, 8), kdyn(b, 9)};
    // The two words must unpack to all eight characters, the two trailing blanks included, for the
    // comparison to hold.
    const bool asks = ir(b, 37) == 1 && unpack_text(type) == "EXTREF  ";
    if (!visit(++L, asks ? "dpref_" : "")) return;
  }
}

// The failure lines on the print unit and, unless the storage says
// otherwise, on the terminal.
void report_open_failure(int status, int LTERM, int LPRINT) {
  const std::string text =
      fixed_width(status == -1 ? "*** ERROR *** IN OPENING LIBRARY, LIBRARY NOT FOUND"
                               : "*** ERROR *** IN OPENING LIBRARY, ROUTINE NOT FOUND",
                  60);
  const std::string& why = dmod_open_message();
  // The argument equals the lines written per unit below: a blank line and the text, plus the
  // reason when there is one.
  PAGCTL(why.empty() ? 2 : 3);
  for (const int unit : {LPRINT, LTERM}) {
    if (unit == LTERM && stor_state().single_output) break;
    WRBLNK(1, unit);
    unit_write(unit, text);
    if (!why.empty()) unit_write(unit, why);
  }
}

}  // namespace

void OPEN_USER_LIBS(std::span<const std::int32_t> KDYN, std::span<const std::int32_t> KXFO,
                    std::span<const std::int32_t> KCPL, std::span<const std::int32_t> A157,
                    std::span<const std::int32_t> KCTRL, int NIKBDY,
                    std::span<const std::int32_t> IKBDY, int NIRBDY,
                    std::span<const std::int32_t> IRBDY, int NBDY, int NCPL, int LTERM, int LPRINT,
                    int& IERR) {
  StorageItems& items = stor_items();
  std::fill(items.STOR_ITEM_HANDLE.begin(), items.STOR_ITEM_HANDLE.end(), 0);
  std::fill(items.STOR_ITEM_HANDLE2.begin(), items.STOR_ITEM_HANDLE2.end(), 0);
  std::fill(items.STOR_ITEM_INFO.begin(), items.STOR_ITEM_INFO.end(), 0);
  // The smallest of the four arrays sets the limit, so that one slot number is valid in all of
  // them; the information array holds four words per slot.
  const std::size_t nslot =
      std::min({items.STOR_ITEM_HANDLE.size(), items.STOR_ITEM_HANDLE2.size(),
                items.STOR_ITEM_NAME.size(), items.STOR_ITEM_INFO.size() / 4});
  const auto info = [&](int row, long long L) -> std::int32_t& {
    // Stored by column, four rows each: row 3 of slot 2 is index (2 - 1) * 4 + 3 - 1 = 6.
    return items.STOR_ITEM_INFO[static_cast<std::size_t>((L - 1) * 4 + row - 1)];
  };

  bool failed = false;
  const UserItems u{KDYN, KXFO, KCPL, A157, KCTRL, NIKBDY, IKBDY, NIRBDY, IRBDY, NBDY, NCPL};
  walk_user_items(u, [&](long long L, std::string_view routine) {
    if (routine.empty()) return true;
    if (L > static_cast<long long>(nslot)) {
      // The storage was sized for fewer items than the body system has.
      failed = true;
      ERRWAR("OPEN_USER_LIBS", 100, LPRINT, -1);
      return false;
    }
    const auto k = static_cast<std::size_t>(L - 1);
    const std::string& path = items.STOR_ITEM_NAME[k];
    int status = 0;
    DMOD_OPEN(items.STOR_ITEM_HANDLE[k], status, path, routine);
    if (status < 0) {
      failed = true;
      report_open_failure(status, LTERM, LPRINT);
      return false;
    }
    PAGCTL(1);
    unit_write(LPRINT, "    USER ROUTINE " + std::string(routine) + " LOADED FROM " +
                           dmod_library_path(items.STOR_ITEM_HANDLE[k]));
    // hlainit_ gets a handle of its own, because a record keeps just one routine address and a
    // second lookup in the first handle would replace the main routine.
    DMOD_OPEN(items.STOR_ITEM_HANDLE2[k], status, path, "hlainit_");
    if (status < 0) {
      // No initialisation routine: the extra load is given back at once.
      d_module_release(&items.STOR_ITEM_HANDLE2[k]);
      items.STOR_ITEM_HANDLE2[k] = 0;
    } else {
      info(1, L) = 1;
    }
    return true;
  });
  // Rows 3 and 4 stay 0 for every slot in this case, since the marking below is not reached.
  if (failed) {
    IERR = -1;
    return;
  }

  // Slots sharing a module and routine: each one's ordinal and their number.
  for (std::size_t i = 1; i <= nslot; ++i) {
    if (items.STOR_ITEM_HANDLE[i - 1] == 0) continue;
    // The count starts at 1 for the slot itself. If slots 2, 5 and 7 share a routine, the pass for
    // slot 5 counts 2 at j = 2, stores ordinal 2 at j = 5, and ends with 3 at j = 7.
    std::int32_t count = 1;
    for (std::size_t j = 1; j <= nslot; ++j) {
      if (items.STOR_ITEM_HANDLE[j - 1] == 0) continue;
      if (j == i) {
        info(3, static_cast<long long>(i)) = count;
      } else if (DMOD_EQUALS(items.STOR_ITEM_HANDLE[i - 1], items.STOR_ITEM_HANDLE[j - 1])) {
        ++count;
      }
    }
    info(4, static_cast<long long>(i)) = count;
  }
}

void CLOSE_USER_LIBS(std::span<const std::int32_t> KDYN, std::span<const std::int32_t> KXFO,
                     std::span<const std::int32_t> KCPL, std::span<const std::int32_t> A157,
                     std::span<const std::int32_t> KCTRL, int NIKBDY,
                     std::span<const std::int32_t> IKBDY, int NIRBDY,
                     std::span<const std::int32_t> IRBDY, int NBDY, int NCPL) {
  std::vector<std::int32_t>& handle = stor_items().STOR_ITEM_HANDLE;
  const UserItems u{KDYN, KXFO, KCPL, A157, KCTRL, NIKBDY, IKBDY, NIRBDY, IRBDY, NBDY, NCPL};
  walk_user_items(u, [&](long long L, std::string_view routine) {
    if (routine.empty()) return true;
    // Slots past the storage were never opened, and all later ones have higher numbers, so the
    // walk can end.
    if (L > static_cast<long long>(handle.size())) return false;
    int status = 0;
    DMOD_RELEASE(handle[static_cast<std::size_t>(L - 1)], status);
    return true;
  });
}

void close_coupled_user_libraries(std::span<std::int32_t> BODY,
                                  std::span<const std::int32_t> STARTS) {
  // Without a finished setup or with empty arrays there is no body system to walk.
  if (!stor_state().setup_done || BODY.empty() || STARTS.empty()) return;
  // The view takes a mutable start table, so the const is cast away; this function only reads
  // through the view.
  const BodySystemView v{BODY, {const_cast<std::int32_t*>(STARTS.data()), STARTS.size()}};
  // The arguments follow the order of CLOSE_USER_LIBS: array 11 serves as KCTRL, and its words 27,
  // 28, 26 and 57 supply NIKBDY, NIRBDY, NBDY and NCPL.
  CLOSE_USER_LIBS(v.ints(43), v.ints(47), v.ints(53), v.ints(157), v.ints(11), v.word(11, 27),
                  v.ints(20), v.word(11, 28), v.ints(21), v.word(11, 26), v.word(11, 57));
}

}  // namespace tendra
