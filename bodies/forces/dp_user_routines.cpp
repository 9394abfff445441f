/*
 * Calls the two user-written positioning routines through handles in the library slot table. Both
 * calls build the same argument list: nine common head addresses, three body storage arrays, the
 * routine's own arrays and finally IERR. The body's storage is selected first, and the head and
 * storage objects must stay alive until the call returns because the list holds only addresses.
 */
#include "bodies/forces/dp_user_routines.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "base/error_stack.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/forces/user_routine_arguments.h"
#include "bodies/user_library.h"

namespace tendra {

namespace {

// The three arrays of the body storage that the positioning routines get
// after the common head; an empty one goes as the address of a zero.
struct StorageArrays {
  // Stands in for an empty array; since args may point at this member, the object must not be
  // copied and the original dropped.
  float zero = 0.0F;
  std::array<void*, 3> args{};
  StorageArrays() {
    StorageBodies& b = stor_bodies();
    args = {user_argument(std::span(b.STOR_BDY_STATE), zero),
            user_argument(std::span(b.STOR_BDY_TRANSF), zero),
            user_argument(std::span(b.STOR_BDY_MOTION), zero)};
  }
};

void head(UserRoutineHead& H, const DpUserData& U, int IPSET, int IBDY) {
  STOR_SELECT(IBDY);
  user_routine_head(H, U.IWA, U.RWA, U.DWA, U.IPDMS, U.IPRANG, IPSET);
}

// The routine's handle in slot SLOT (from 1), 0 when there is none.
std::int32_t slot_handle(long long SLOT) {
  const std::vector<std::int32_t>& h = stor_items().STOR_ITEM_HANDLE;
  return SLOT >= 1 && SLOT <= static_cast<long long>(h.size())
             ? h[static_cast<std::size_t>(SLOT - 1)]
             : 0;
}

// Word w, counted from 1, of the dimension array; a shorter array gives 0, so that count adds
// nothing to the slot number.
long long dimension(const DpUserData& U, int w) {
  return w <= static_cast<int>(U.IDIM.size()) ? U.IDIM[static_cast<std::size_t>(w - 1)] : 0;
}

}  // namespace

void EXDPFO(const DpUserData& U, int IPSET, int IBDY, std::span<float> ETA, std::span<float> RDYN,
            std::span<float> REFPT, std::span<float> CW, std::span<float> VR, std::span<float> TAU,
            int LUNIT, int& IERR) {
  UserRoutineHead h;
  head(h, U, IPSET, IBDY);
  const StorageArrays a;
  const auto& g = h.args;
  int status = 0;
  // The order is the routine's calling convention, so an entry can't be moved without changing the
  // user's routine too.
  const std::array<void*, 19> args = {g[0],      g[1],      g[2],       g[3],        g[4],
                                      g[5],      g[6],      g[7],       g[8],        a.args[0],
                                      a.args[1], a.args[2], ETA.data(), RDYN.data(), REFPT.data(),
                                      CW.data(), VR.data(), TAU.data(), &IERR};
  DMOD_CALL_DPEXFO(slot_handle(IBDY), status, args);
  // IERR isn't cleared here: a negative value on entry counts as a failure even if the routine
  // leaves it alone.
  if (status < 0 || IERR < 0) {
    IERR = -1;
    ERRWAR("EXDPFO", 0, LUNIT, IERR);
  }
}

void EXDPR(const DpUserData& U, int IPSET, int IBDY, std::span<float> ETA, std::span<float> REFPT,
           std::span<float> REF, std::span<float> VR, int LUNIT, int& IERR) {
  UserRoutineHead h;
  head(h, U, IPSET, IBDY);
  const StorageArrays a;
  const auto& g = h.args;
  int status = 0;
  const std::array<void*, 17> args = {
      g[0],      g[1],      g[2],      g[3],       g[4],         g[5],       g[6],      g[7], g[8],
      a.args[0], a.args[1], a.args[2], ETA.data(), REFPT.data(), REF.data(), VR.data(), &IERR};
  // The slot groups lie one after another: with NBDY 3, word 83 = 2, NCPL 4 and word 154 = 1, body
  // 2 gets slot 12.
  const long long slot = U.NBDY + dimension(U, 83) + U.NCPL + dimension(U, 154) + IBDY;
  DMOD_CALL_DPREF(slot_handle(slot), status, args);
  if (status < 0 || IERR < 0) {
    IERR = -1;
    ERRWAR("EXDPR ", 0, LUNIT, IERR);
  }
}

}  // namespace tendra
