// Branching wire systems (coupling type 3): wire segments that meet at one
// free, massless branch point and run to attachment points (or winches) on
// bodies. The master segment of a branch point places the point where the
// segment tensions balance a nominal weight of 1.0 force unit and stores
// every segment's tension and force; every visit of a segment returns what
// is stored. Single precision; global axes.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Element routine of segment ICPL visited for body IBODY (arguments as the
// coupling dispatcher FOCPL hands them for type 3): KCPL and RCPL are the
// whole element tables (NW integers per element), KJREC the branch point's
// record and RJPOS its position, SK ... SU the seven work vectors k, L0, T,
// l, a (S reals each), E and u (3S each). Copies winch points into the
// segments' records, places the branch point at the master's visit and
// writes CPLFOR from the segment's stored force. IERR = -1 on a wrong type,
// a segment paid in to zero length, a singular tangent stiffness or a
// failed export (each reported at label 100).
void FOCPL3(int ICPL, int IBODY, std::span<const float> STATE, std::span<std::int32_t> KCPL, int NW,
            std::span<float> RCPL, std::span<std::int32_t> KJREC, std::span<float> RJPOS,
            std::span<const float> GAMMA, float TIME, int EXP1, int EXP2, int LPT,
            std::span<const std::int32_t> KPNT, std::span<const float> RPNT, int MODULE,
            std::span<float> SK, std::span<float> SL0, std::span<float> ST, std::span<float> SLEN,
            std::span<float> SA, std::span<float> SE, std::span<float> SU, std::span<float> CPLFOR,
            int LUNIT, int& IERR);

// Segment forces of the N segments of a branch point with the point at P:
// per segment the length SLEN, the unit vector SU from its end point to P
// and the tension ST (0 when slack or inactive, SA(i) nonzero); the
// resultant F on the point (without the nominal weight), its magnitude FABS,
// the largest tension TMAX and the count M of segments under tension.
void BPFORC(int N, std::span<const std::int32_t> KJREC, int NW, std::span<const std::int32_t> KCPL,
            std::span<const float> RCPL, std::span<const float> SA, std::span<const float> P,
            std::span<const float> SE, std::span<const float> SK, std::span<const float> SL0,
            float TIME, std::span<float> F, float& TMAX, int& M, std::span<float> SLEN,
            std::span<float> SU, std::span<float> ST, float& FABS);

// One damped Newton step of the branch point P towards F = 0 over the
// segments' tangent stiffness. A singular stiffness gives IERR = -1 (P
// unchanged); otherwise IERR is not touched.
void BPPOS(std::span<float> P, int N, std::span<const float> SA, std::span<const float> SK,
           std::span<const float> SU, std::span<const float> ST, std::span<const float> SLEN,
           std::span<const float> F, int LUNIT, int& IERR);

// Equilibrium warnings written so far in the run (the first 1000 are
// written, later ones are silent), and the reset to the start of a run.
int branch_point_warning_count();
void branch_point_warnings_reset();

}  // namespace tendra
