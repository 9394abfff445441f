#include "database/control_data.h"

#include <algorithm>
#include <limits>

#include "database/dms_messages.h"

namespace tendra::dms {

namespace {

// Message values are 32-bit; sizes formed in 64 bits from damaged data are
// shown at the limit rather than wrapped.
int clamp32(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                   std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void report(Words mcm, int code, std::int64_t i1, std::int64_t i2, std::int64_t i3, int label,
            int& IERR) {
  DMSERR(code, clamp32(i1), clamp32(i2), clamp32(i3), label, word(mcm, 4));
  if (code > 10) {
    --IERR;
    --word(mcm, 3);
  }
}

ListItem list_item(std::span<const int, 5> n, int k) {
  ListItem it;
  const std::int64_t v = n[static_cast<std::size_t>(k)];
  if (v == 0) return it;
  it.skip = false;
  if (v > 0 || k == 0) {
    it.lo = it.hi = v > 0 ? v : -v;
    return it;
  }
  const std::int64_t prev = n[static_cast<std::size_t>(k - 1)];
  it.lo = (prev < 0 ? -prev : prev) + 1;
  it.hi = -v;
  it.bad = it.hi < it.lo;
  return it;
}

}  // namespace tendra::dms
