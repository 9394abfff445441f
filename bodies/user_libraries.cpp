#include "bodies/user_libraries.h"

#include <algorithm>

#include "base/packed_text.h"
#include "base/units.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/body_system_view.h"

namespace tendra {

namespace {

// Word w (from 1) of `a`, 0 outside it.
std::int32_t user_library_word(std::span<const std::int32_t> a, long long w) {
  return w >= 1 && w <= static_cast<long long>(a.size()) ? a[static_cast<std::size_t>(w - 1)] : 0;
}

bool user_routine_asked(std::span<const std::int32_t> KDYN, std::span<const std::int32_t> KXFO,
                        std::span<const std::int32_t> KCPL, std::span<const std::int32_t> A157,
                        std::span<const std::int32_t> KCTRL, int NIKBDY,
                        std::span<const std::int32_t> IKBDY, int NIRBDY,
                        std::span<const std::int32_t> IRBDY, int NBDY, int NCPL) {
  const long long list = body_external_force_offset(KCTRL);
  for (long long b = 0; b < NBDY; ++b) {
    const auto ik = [&](long long w) { return user_library_word(IKBDY, b * NIKBDY + w); };
    const auto ir = [&](long long w) { return user_library_word(IRBDY, b * NIRBDY + w); };
    if (ir(37) == 1) {
      const long long kd = ik(72);
      if (user_library_word(KDYN, kd + 1) == 3) return true;
      const std::int32_t ref[2] = {user_library_word(KDYN, kd + 7),
                                   user_library_word(KDYN, kd + 8)};
      if (unpack_text(ref).substr(0, 6) == "EXTREF") return true;
    }
    if (ir(41) == 1) {
      for (long long e = 1; e <= ik(77); ++e) {
        if (user_library_word(KXFO, ik(list + e)) == 1) return true;
      }
    }
  }
  const long long nikcpl = user_library_word(KCTRL, 59);
  for (long long c = 0; c < NCPL; ++c) {
    if (user_library_word(KCPL, c * nikcpl + 5) == 4) return true;
  }
  const long long words = user_library_word(KCTRL, 153);
  for (long long r = 0; r < user_library_word(KCTRL, 154); ++r) {
    if (user_library_word(A157, r * words + 10) == 2) return true;
  }
  return false;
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
  if (!user_routine_asked(KDYN, KXFO, KCPL, A157, KCTRL, NIKBDY, IKBDY, NIRBDY, IRBDY, NBDY, NCPL))
    return;
  for (const int unit : {LPRINT, LTERM}) {
    unit_write(unit, "");
    unit_write(unit, "OPEN_USER_LIBS: user routine libraries not available yet");
  }
  IERR = -1;
}

}  // namespace tendra
