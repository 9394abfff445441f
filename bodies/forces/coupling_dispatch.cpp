/*
 * Evaluates one coupling element for one end body and books the result into that body's force
 * components. Control runs straight down: the element's integer record is cut out of KCPL, its
 * type is checked, names are fetched when printing is on, and the type picks the element routine.
 * CPLFOR carries the result from that routine both to the caller and to the final addition into
 * FCOMP. The addition comes last, behind the check of IERR, so a failed element adds nothing. Word
 * numbers count from one, so each array access subtracts 1.
 */
#include "bodies/forces/coupling_dispatch.h"

#include <algorithm>
#include <cstddef>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/one_based.h"
#include "bodies/forces/branching_wires.h"
#include "bodies/forces/bumpers.h"
#include "bodies/forces/coupling_elements.h"
#include "bodies/forces/external_coupling.h"
#include "bodies/forces/fenders.h"
#include "bodies/forces/force_components.h"
#include "bodies/forces/force_elongation.h"
#include "bodies/forces/lift_lines.h"
#include "bodies/forces/simple_wires.h"
#include "database/namespaces.h"

namespace tendra {

using coupling_geometry::at;

namespace {

// Words of the body-system dimension array that the dispatcher reads.
constexpr int kNcplWord = 57;
// Length of one element record, the stride through KCPL.
constexpr int kNikcplWord = 59;
// Handed on to the lift line routine (type 7) alone.
constexpr int kIcustaWord = 92;
// Length of one point record, the stride through KPNT.
constexpr int kLptWord = 153;

}  // namespace

// IBODY and ICPL count from one. IERR is written here only on a failure, so a good return does not
// clear it.
void FOCPL(std::span<std::int32_t> IWA, std::span<float> RWA, std::span<double> DWA,
           std::span<const std::int32_t> IPDMS, int ITER, int IBODY, int ICPL,
           std::span<const float> STATE, std::span<const float> VELB, std::span<const float> ACC,
           std::span<std::int32_t> KCPL, std::span<float> RCPL, std::span<const float> VELLOC,
           std::span<std::int32_t> KJNT, std::span<float> RJNT, std::span<const std::int32_t> IDIM,
           std::span<const std::int32_t> KPNT, std::span<float> RPNT, int NIRBDY,
           std::span<const std::int32_t> IRBDY, std::span<const float> GAMMA, float TIME,
           std::span<float> CPLWRK, std::span<float> CPLFOR, int NFCOMP, int NBDY,
           std::span<float> FCOMP, std::string& IDENT1, std::string& IDENT2, int IPRINT,
           std::span<const float> GRAVRHO, float PERIOD, int MODULE, int EXP1, int EXP2,
           std::span<const std::int32_t> RANGES, int LUNIT, int& IERR) {
  const int NCPL = IDIM[at(kNcplWord - 1)];
  const int NW = IDIM[at(kNikcplWord - 1)];
  const int ICUSTA = IDIM[at(kIcustaWord - 1)];
  const int LPT = IDIM[at(kLptWord - 1)];
  // Element records lie end to end: with NW = 20, element 3 starts at offset 40.
  const auto KREC = KCPL.subspan(at(static_cast<long long>(ICPL - 1) * NW), at(NW));
  const int type = KREC[4];
  if (type < 1 || type > 7) {
    IERR = -1;
    ERRWAR("FOCPL", 950, LUNIT, IERR);
    return;
  }
  // Only a known type's record says where its reals are: a blank record
  // (type 0, position 0) is refused before it is read.
  const auto RREC = RCPL.subspan(at(KREC[5] - 1));

  if (IPRINT >= 1) {
    // A failed fetch is kept in IERR; the element still runs.
    int status = 0;
    IDENT1.assign(8, ' ');
    NSPGET(ICPL, IDENT1, coupling_namespace, status);
    if (status < 0) IERR = status;
    // A branching-wire segment carries the name of its branch point in words 7 and 8 of its own
    // record, so no fetch is needed.
    if (type == 3) {
      IDENT2.assign(8, ' ');
      INT2CH(IDENT2, KREC.subspan(6, 2), 2);
    } else if (type == 5 || type == 6) {
      // Words 15 and 16 are the two end bodies. With ends 2 and 5, the visit for body 5 names body
      // 2. If both words are IBODY, IDENT2 keeps what it held.
      const int other = KREC[14] != IBODY ? KREC[14] : KREC[15];
      if (other != IBODY) {
        IDENT2.assign(8, ' ');
        NSPGET(other, IDENT2, body_namespace, status);
        if (status < 0) IERR = status;
      }
    }
  }

  // The type is already known to lie in 1 to 7, so the default branch is not reached.
  switch (type) {
    case 1:
      FOCPL1(IBODY, IPRINT, IDENT2, STATE, VELB, KREC, RREC, GAMMA, LPT, KPNT, RPNT, TIME, CPLFOR,
             EXP1, EXP2, MODULE, ICPL, LUNIT, IERR);
      break;
    case 2:
      FOCPL2(IBODY, IPRINT, IDENT2, STATE, KREC, RREC, GAMMA, TIME, ICPL, EXP1, LPT, KPNT, RPNT,
             EXP2, MODULE, CPLFOR, NFCOMP, NBDY, FCOMP, LUNIT, IERR);
      break;
    case 3: {
      // The branch point's record and position, and the seven work vectors.
      const int S = NCPL;
      const int joint = KREC[14];
      // Branch point records have NCPL + 6 words and positions 3 reals, both without gaps: with
      // NCPL = 10, joint 2 starts at word offset 16 and real offset 3.
      const auto JREC = KJNT.subspan(at(static_cast<long long>(S + 6) * (joint - 1)), at(S + 6));
      const auto JPOS = RJNT.subspan(at(3LL * joint - 3), 3);
      // Cuts CPLWRK into vectors of whole multiples of NCPL reals, five of one and two of three,
      // which takes 11 NCPL reals altogether.
      const auto v = [&](int first, int count) {
        return CPLWRK.subspan(at(static_cast<long long>(first) * S),
                              at(static_cast<long long>(count) * S));
      };
      FOCPL3(ICPL, IBODY, STATE, KCPL, NW, RCPL, JREC, JPOS, GAMMA, TIME, EXP1, EXP2, LPT, KPNT,
             RPNT, MODULE, v(0, 1), v(1, 1), v(2, 1), v(3, 1), v(4, 1), v(5, 3), v(8, 3), CPLFOR,
             LUNIT, IERR);
      break;
    }
    case 4:
      // Element ICPL gets its own 11 reals of CPLWRK, in the same array that type 3 divides by
      // vector. Both layouts need 11 NCPL reals.
      FOCPL4(IWA, f1view<float>(RWA.data(), static_cast<std::ptrdiff_t>(RWA.size())),
             f1view<double>(DWA.data(), static_cast<std::ptrdiff_t>(DWA.size())), IPDMS, IDIM,
             RANGES, IBODY, IPRINT, IDENT2, ICPL, GRAVRHO, PERIOD, STATE, KREC, RREC, LPT, KPNT,
             RPNT, NIRBDY, IRBDY, VELB, ACC, GAMMA, VELLOC, TIME,
             CPLWRK.subspan(at(11LL * (ICPL - 1)), 11), CPLFOR, EXP1, EXP2, MODULE, LUNIT, IERR);
      break;
    case 5:
      // The fender is the one type that also receives the iteration number ITER.
      FOCPL5(ITER, IBODY, KREC[14], KREC[15], STATE, VELB, KREC, RREC, GAMMA, EXP1, EXP2, MODULE,
             ICPL, CPLFOR, LUNIT, IERR);
      break;
    case 6:
      FOCPL6(IBODY, KREC[14], KREC[15], STATE, VELB, KREC, RREC, GAMMA, EXP1, EXP2, MODULE, ICPL,
             CPLFOR, LUNIT, IERR);
      break;
    case 7:
      FOCPL7(IBODY, IPRINT, IDENT2, ICPL, GRAVRHO, PERIOD, STATE, KREC, RREC, ICUSTA, LPT, KPNT,
             RPNT, NIRBDY, IRBDY, VELB, ACC, GAMMA, VELLOC, TIME, CPLFOR, EXP1, EXP2, MODULE, LUNIT,
             IERR);
      break;
    default:
      break;
  }
  if (IERR < 0) {
    // Every negative status becomes -1, and the return comes before the addition, which keeps
    // FCOMP unchanged.
    IERR = -1;
    ERRWAR("FOCPL", 0, LUNIT, IERR);
    return;
  }
  const std::size_t off = fcomp_offset(IBODY, force_component::coupling, NFCOMP);
  // Offsets 4 to 9 of CPLFOR are the body-axes force and moment. They are added, so several
  // elements on a body accumulate, and nothing here clears the component first.
  for (std::size_t k = 0; k < 6; ++k) FCOMP[off + k] += CPLFOR[4 + k];
}

}  // namespace tendra
