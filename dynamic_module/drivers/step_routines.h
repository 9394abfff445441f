// Small routines of the nonlinear time loop: the start-of-step vectors of
// nodes whose skew system turned, the segment-length variations, the
// extremes of bending moments and contact forces with the contact-force
// time series, and the end-of-run report on accuracy and step subdivision.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// When SWITCH is not 0, for each of the NLIST entries of the turning skew
// systems (LIST: the node of entry i; FLAGS: 3 words per entry, word 3
// positive to treat it; TSKEW and SKWOLD: the entry's present and previous
// skew matrix, 9 values by columns, global to skew axes): the node's
// start-of-step velocity and acceleration, by groups of three dofs, are
// turned from the previous into the present system. Prescribed components
// (MEQN < 0) take part from PVPVEL and PVPACC but are not written back; a
// dof without an equation (MEQN 0) takes part as 0.
void SKWVEC(int SWITCH, int NLIST, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<const double> TSKEW,
            std::span<double> VVELST, std::span<double> VACCST, std::span<const double> PVPVEL,
            std::span<const double> PVPACC, std::span<const double> SKWOLD,
            std::span<const std::int32_t> LIST, std::span<const std::int32_t> FLAGS);

// Applies the KEYPAR(83) segment-length variations to the element lengths
// (RAELDA words 1 and 12, both by the same factor; NDPE doubles per
// element) for the time T at the end of the (sub-)step. IVAR has 6 words
// per variation (segment, first and last element, state 0 waiting / 1
// running / -1 done, two more), RVAR 4 (start, end, rate of length per
// time, time of the last update).
void UPDSEG(double T, int NDPE, std::span<const std::int32_t> KEYPAR, std::span<double> RAELDA,
            std::span<std::int32_t> IVAR, std::span<double> RVAR);

// Contact data that STPEXT reads: the contact-element table (NWCON words per
// element; words 20, 21 the end nodes, 3, 4 the matrix index at each end),
// IPCNTY with leading dimension LDPCNT, the force records (NWFORC values per
// record, the first three the force) and the 3x3 matrices of the matrix
// indices (9 values each, by columns).
struct ContactExtremeData {
  std::span<const std::int32_t> MCNTCE, LCNTCE;
  std::span<const std::int32_t> elements;
  int NWCON = 0;
  std::span<const std::int32_t> IPCNTY;
  int LDPCNT = 1;
  std::span<const std::int32_t> ICNTCT;
  std::span<const double> forces;
  int NWFORC = 3;
  std::span<const double> matrices;
};

// Extremes of the step at time T: with W 1 the bending moments of each
// element into A229 (16 per element) and the contact resultants into SUPERB
// (4 per point); a line of the step's contact forces (at most 10000 points,
// in the points' matrix axes) goes to the contact-force series on the unit
// of installation parameter 63.
void STPEXT(std::span<const std::int32_t> KEYPAR, double T, std::span<const double> DELRES,
            int NDELRS, std::span<double> A229, const ContactExtremeData& contact,
            std::span<float> SUPERB, int W);

// Prints the steps that missed the required accuracy DACCU and, when
// ISUBDV is 1, the information on subdivided steps (their list when INFO is
// 1 or more). Step i of the N basic steps is step FIRST + i - 1 at time
// (FIRST + i - 1) DT; ICONV holds the iterations, then the levels.
void SUBINF(int INFO, int FIRST, int N, int ISUBDV, float DACCU, double DT,
            std::span<const std::int32_t> ICONV, std::span<const float> RCONV, int unit);

}  // namespace tendra
