#include "bodies/forces/dp_user_routines.h"

#include <array>
#include <cstddef>
#include <span>

#include "base/error_stack.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/user_library.h"

namespace tendra {

namespace {

// The head that every positioning routine gets: the work-array views and
// start table, the storage mode and current-item record, the parameter
// set, then three arrays of the body storage.
struct RoutineHead {
  int mode = 0;
  std::array<std::int32_t, 3> item{};
  std::int32_t npar = 0;
  std::int32_t* ipar = nullptr;
  float* rpar = nullptr;
  // Stand-ins for an empty parameter set or storage array: the routine gets
  // a valid address whatever it reads.
  std::int32_t no_int = 0;
  float no_real[1] = {0.0F};

  void fill(const DpUserData& U, int IPSET, int IBDY) {
    STOR_SELECT(IBDY);
    const StorageScalars& s = stor_scalars();
    mode = s.STOR_MODE;
    item = {s.body, s.kind, s.word9};
    ipar = &no_int;
    rpar = no_real;
    const auto n = static_cast<int>(U.IPRANG.size());
    if (IPSET < 1 || IPSET + 1 > n) return;
    const int first = U.IPRANG[static_cast<std::size_t>(IPSET - 1)];
    const int next = U.IPRANG[static_cast<std::size_t>(IPSET)];
    if (next <= first || first < 1) return;
    npar = next - first;
    if (first <= static_cast<int>(U.IPAR.size()))
      ipar = &U.IPAR[static_cast<std::size_t>(first - 1)];
    if (first <= static_cast<int>(U.RPAR.size()))
      rpar = &U.RPAR[static_cast<std::size_t>(first - 1)];
  }

  float* storage(std::vector<float>& v) { return v.empty() ? no_real : v.data(); }
};

// The routine's handle in slot SLOT (from 1), 0 when there is none.
std::int32_t slot_handle(long long SLOT) {
  const std::vector<std::int32_t>& h = stor_items().STOR_ITEM_HANDLE;
  return SLOT >= 1 && SLOT <= static_cast<long long>(h.size())
             ? h[static_cast<std::size_t>(SLOT - 1)]
             : 0;
}

long long dimension(const DpUserData& U, int w) {
  return w <= static_cast<int>(U.IDIM.size()) ? U.IDIM[static_cast<std::size_t>(w - 1)] : 0;
}

}  // namespace

void EXDPFO(const DpUserData& U, int IPSET, int IBDY, std::span<float> ETA, std::span<float> RDYN,
            std::span<float> REFPT, std::span<float> CW, std::span<float> VR, std::span<float> TAU,
            int LUNIT, int& IERR) {
  RoutineHead h;
  h.fill(U, IPSET, IBDY);
  StorageBodies& sb = stor_bodies();
  int status = 0;
  const std::array<void*, 19> args = {U.IWA.data(),
                                      U.RWA.data(),
                                      U.DWA.data(),
                                      U.IPDMS.data(),
                                      &h.mode,
                                      h.item.data(),
                                      &h.npar,
                                      h.ipar,
                                      h.rpar,
                                      h.storage(sb.STOR_BDY_STATE),
                                      h.storage(sb.STOR_BDY_TRANSF),
                                      h.storage(sb.STOR_BDY_MOTION),
                                      ETA.data(),
                                      RDYN.data(),
                                      REFPT.data(),
                                      CW.data(),
                                      VR.data(),
                                      TAU.data(),
                                      &IERR};
  DMOD_CALL_DPEXFO(slot_handle(IBDY), status, args);
  if (status < 0 || IERR < 0) {
    IERR = -1;
    ERRWAR("EXDPFO", 0, LUNIT, IERR);
  }
}

void EXDPR(const DpUserData& U, int IPSET, int IBDY, std::span<float> ETA, std::span<float> REFPT,
           std::span<float> REF, std::span<float> VR, int LUNIT, int& IERR) {
  RoutineHead h;
  h.fill(U, IPSET, IBDY);
  StorageBodies& sb = stor_bodies();
  int status = 0;
  const std::array<void*, 17> args = {U.IWA.data(),
                                      U.RWA.data(),
                                      U.DWA.data(),
                                      U.IPDMS.data(),
                                      &h.mode,
                                      h.item.data(),
                                      &h.npar,
                                      h.ipar,
                                      h.rpar,
                                      h.storage(sb.STOR_BDY_STATE),
                                      h.storage(sb.STOR_BDY_TRANSF),
                                      h.storage(sb.STOR_BDY_MOTION),
                                      ETA.data(),
                                      REFPT.data(),
                                      REF.data(),
                                      VR.data(),
                                      &IERR};
  const long long slot = U.NBDY + dimension(U, 83) + U.NCPL + dimension(U, 154) + IBDY;
  DMOD_CALL_DPREF(slot_handle(slot), status, args);
  if (status < 0 || IERR < 0) {
    IERR = -1;
    ERRWAR("EXDPR ", 0, LUNIT, IERR);
  }
}

}  // namespace tendra
