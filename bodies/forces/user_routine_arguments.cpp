/*
 * Points nine argument slots at the caller's arrays, or at zeros and item fields kept inside HEAD
 * itself, so HEAD must outlive the call that uses them.
 */
#include "bodies/forces/user_routine_arguments.h"

#include <algorithm>
#include <vector>

#include "bodies/coupled/body_storage.h"

namespace tendra {

void user_routine_head(UserRoutineHead& HEAD, std::span<std::int32_t> IWORK, f1view<float> RWORK,
                       f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
                       std::span<const std::int32_t> RANGES, int ENTRY) {
  const StorageScalars& s = stor_scalars();
  HEAD.item = {s.body, s.kind, s.word9};
  HEAD.count = 0;
  void* ints = &HEAD.zero_int;
  void* reals = &HEAD.zero_real;
  const long long n = static_cast<long long>(RANGES.size());
  // The set ends where the next entry begins, so ENTRY + 1 must also lie in the table: five
  // entries describe four sets.
  if (ENTRY >= 1 && ENTRY + 1 <= n) {
    const auto e = static_cast<std::size_t>(ENTRY - 1);
    const std::int32_t first = RANGES[e];
    HEAD.count = std::max(RANGES[e + 1] - first, 0);
    ints = const_cast<std::int32_t*>(&RANGES[e]);
    std::vector<float>& pos = stor_columns().STOR_COL_POS;
    // Column first begins at index 3 * (first - 1): first = 4 needs 12 reals and starts at index
    // 9. Otherwise the address of the zero stays.
    if (first >= 1 && 3LL * first <= static_cast<long long>(pos.size()))
      reals = &pos[3 * static_cast<std::size_t>(first - 1)];
  }
  HEAD.args = {
      IWORK.empty() ? static_cast<void*>(&HEAD.zero_int) : IWORK.data(),
      RWORK.size() < 1 ? static_cast<void*>(&HEAD.zero_real) : RWORK.data(),
      DWORK.size() < 1 ? static_cast<void*>(&HEAD.zero_double) : DWORK.data(),
      IPDMS.empty() ? static_cast<void*>(&HEAD.zero_int) : const_cast<std::int32_t*>(IPDMS.data()),
      &stor_scalars().STOR_MODE,
      HEAD.item.data(),
      &HEAD.count,
      ints,
      reals};
}

}  // namespace tendra
