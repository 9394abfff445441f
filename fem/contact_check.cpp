/*
 * Refreshes the contact state in two stages, first the elastic surfaces through CNTUPD, then each
 * pipe-in-pipe pair through CNTGEO and CNTSTA. Both stages report through the one counter ichg,
 * from which CHANGED is set at the end; a failed surface update returns earlier, with CHANGED
 * false and the pairs untouched.
 */
#include "fem/contact_check.h"

#include <algorithm>
#include <cstddef>

#include "base/error_stack.h"
#include "seafloor/contact_records.h"
#include "seafloor/pipe_in_pipe.h"

namespace tendra {

void CHKCNT(int IFLAG, int ISTORE, const ContactCheck& c, bool& CHANGED, int unit, int& IERR) {
  IERR = 0;
  CHANGED = false;
  for (int k = 0; k < c.NELART; ++k) {
    // Words 9 to 20 of the record are kept, since they carry state from one check to the next.
    const std::size_t r0 = static_cast<std::size_t>(k) * kContactRecordWords;
    std::fill(c.REC.begin() + r0, c.REC.begin() + r0 + 8, 0.0);
  }
  int ichg = 0;
  if (c.NSURFE > 0) {
    int nc = 0;
    CNTUPD(IFLAG, c.NSURFE, c.tables, c.REC, nc, ichg, unit, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("CHKCNT", 7000, unit, IERR);
      return;
    }
  }
  for (int k = 1; k <= c.NPAIR; ++k) {
    const std::span<std::int32_t> pi =
        c.PAIRINT.subspan(static_cast<std::size_t>(k - 1) * kPipPairIntegers, kPipPairIntegers);
    const std::span<double> pr =
        c.PAIRREAL.subspan(static_cast<std::size_t>(k - 1) * kPipPairReals, kPipPairReals);
    const int n = pi[3 - 1], m = pi[4 - 1];
    // List positions count from 1: a start of 4 with n = 2 takes 14 integers from offset 21.
    const std::span<const std::int32_t> clist = c.CLIST.subspan(
        static_cast<std::size_t>(pi[5 - 1] - 1) * kPipContactListWords,
        static_cast<std::size_t>(n) * kPipContactListWords);
    const std::span<const std::int32_t> slist =
        c.SLIST.subspan(static_cast<std::size_t>(pi[6 - 1] - 1) * kPipSlaveListWords,
                        static_cast<std::size_t>(m) * kPipSlaveListWords);
    const std::span<std::int32_t> flags = pi.subspan(9 - 1, 4);
    bool active = pi[8 - 1] == 1;
    CNTGEO(IFLAG, ISTORE, active, n, m, c.tables.MNPC, c.tables.MPMNPC, c.TRACON, c.tables.COORD,
           clist, slist, pr.subspan(5 - 1, 24), flags, pr.first(4));
    CNTSTA(c.tables.MNPC, c.tables.MPMNPC, c.tables.COORD, c.REC, clist, slist, n, m, c.NELSTR, k,
           flags, ichg, active, IFLAG);
    // Stored so that the next check starts from this state.
    pi[8 - 1] = active ? 1 : 0;
  }
  CHANGED = ichg != 0;
}

}  // namespace tendra
