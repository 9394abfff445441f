/*
 * Moves one block of the component store to or from the buffer file. Both directions share one
 * walk over the directory, and differ in the flags they accept and the transfer they make for an
 * item. An item with flag 3 takes part in both, so it is written out and can be read back under
 * the same array number.
 */
#include "bodies/forces/series_buffer.h"

#include <array>
#include <string>

#include "base/error_stack.h"
#include "base/install_params.h"
#include "database/result_files.h"

namespace tendra {

namespace {

// Calls visit(t) for every item t of the (code, owner) pairs whose code
// flag `wanted` accepts, owners 1..NBDY + 1; stops when visit returns false.
template <class Wanted, class Visit>
bool for_each_paged_item(std::span<const std::int32_t> IFLAG,
                         std::span<const std::int32_t> DIRECTORY, int NBDY, int NCODES,
                         Wanted wanted, Visit visit) {
  for (int owner = 1; owner <= NBDY + 1; ++owner) {
    for (int code = 1; code <= NCODES; ++code) {
      if (!wanted(IFLAG[static_cast<std::size_t>(code - 1)])) continue;
      // Zero-based place of the pair's count and first item: with NCODES = 30, owner 2 and code 4
      // it is 2 (30 + 3) = 66. A count of 0 gives no visits.
      const std::size_t entry = 2 * (static_cast<std::size_t>(NCODES) * (owner - 1) + (code - 1));
      const int n = DIRECTORY[entry], first = DIRECTORY[entry + 1];
      for (int t = first; t < first + n; ++t) {
        if (!visit(t)) return false;
      }
    }
  }
  return true;
}

}  // namespace

void BUFTSF(int NW, int& IBLOCK, std::span<const std::int32_t> IFLAG,
            std::span<const std::int32_t> DIRECTORY, std::span<std::int32_t> KEY,
            std::span<std::int32_t> MFP, int NITEM, std::span<const float> STORE, int NBDY,
            int NCODES, int LPRINT, int& IERR) {
  IERR = 0;
  const auto out = [](int f) { return f == 2 || f == 3; };
  const bool written = for_each_paged_item(IFLAG, DIRECTORY, NBDY, NCODES, out, [&](int t) {
    int st = 0;
    // Item t takes NW values from (t - 1) NW on. With NITEM = 5, item 2 of block 3 becomes array 2
    // + 5 * 2 = 12.
    PUTRAR(KEY, MFP, STORE.subspan(static_cast<std::size_t>(t - 1) * static_cast<std::size_t>(NW),
                                   static_cast<std::size_t>(NW)),
           t + NITEM * (IBLOCK - 1), 0, INSPAR(6), LPRINT, st);
    if (st != 0) return false;
    // Counted after a successful transfer, so a failed array is not in KEY(1).
    KEY[0] += 1;
    return true;
  });
  if (!written) {
    IERR = -1;
    ERRWAR("BUFTSF", 300, LPRINT, IERR);
    return;
  }
  const std::array<std::string, 1> name = {"DUMMY2"};
  int st = 0;
  // The key record goes last because it must carry the count raised by the transfers above.
  PUTKAR(INSPAR(43), KEY, name, MFP, 3, st);
  if (st != 0) {
    IERR = -1;
    ERRWAR("BUFTSF", 400, LPRINT, IERR);
  }
}

void TSFBUF(int NW, int IBLOCK, std::span<const std::int32_t> IFLAG,
            std::span<const std::int32_t> DIRECTORY, std::span<const std::int32_t> MFP,
            int NITEM, std::span<float> STORE, int NBDY, int NCODES, int LPRINT, int& IERR) {
  IERR = 0;
  const auto in = [](int f) { return f == 1 || f == 3; };
  const bool read = for_each_paged_item(IFLAG, DIRECTORY, NBDY, NCODES, in, [&](int t) {
    int st = 0;
    GETRAR(INSPAR(43), MFP,
           STORE.subspan(static_cast<std::size_t>(t - 1) * static_cast<std::size_t>(NW),
                         static_cast<std::size_t>(NW)),
           t + NITEM * (IBLOCK - 1), INSPAR(6), LPRINT, st);
    return st == 0;
  });
  // Items read before the failure stay in STORE.
  if (!read) {
    IERR = -1;
    ERRWAR("TSFBUF", 300, LPRINT, IERR);
  }
}

}  // namespace tendra
