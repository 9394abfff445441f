// Assembly of the contact elements (roller, tensioner, tubular and
// pipe-in-pipe) in every equilibrium iteration: per active element the
// matrices and load of its kind, the contribution of the analysis mode, the
// element's result record and roller resultants, and the addition to the
// system. Contact element I is global element NELSTR + I.
#pragma once

#include <cstdint>
#include <span>

#include "seafloor/seafloor_springs.h"

namespace tendra {

// The model data CNTADD reads.
struct ContactModel {
  std::span<const std::int32_t> KEYPAR;
  std::span<const std::int32_t> ICNTCT;
  std::span<const float> RCNTCT;
  std::span<const std::int32_t> IASEDA;  // 27 integers per segment
  std::span<const float> RASEDA;         // 41 reals per segment
  std::span<const std::int32_t> ICMPSG;
  std::span<const std::int32_t> LELCTE, MCNTCE;
  std::span<const float> TENSIO;
  std::span<const double> COORD;  // three per node
  std::span<const std::int32_t> MNPC, MPMNPC;
  std::span<const std::int32_t> P;  // first dof of each node in the nodal vectors
  std::span<const double> TRACON;   // nine per element
  std::span<const double> REDATA;   // KEYPAR(6) per element
  std::span<const double> POS, POS0;  // KEYPAR(7) per node: position, triad
  std::span<const std::int32_t> COMPINT;  // six integers per contact component
  std::span<const double> COMPREAL;
  std::span<const std::int32_t> PAIRINT, PAIRLIST, SLAVELIST;
  std::span<const std::int32_t> MARK;  // skew boundaries as ADELMS reads them
  std::span<const double> AXES;
};

// The caller's switches and factors.
struct ContactControl {
  int mode = 0;             // analysis mode
  int store = 0;            // 0: states may be committed
  double dt = 0.0;
  int roller_switch = 0;    // roller and tubular elements
  int pip_switch = 0;       // pipe-in-pipe elements
  std::span<const std::int32_t> IFOCTL;  // words 3, 5, 38 read
  std::span<const double> TIP;           // c1 word 1, c5 word 5, c6 word 6
  double fR = 1.0, fT = 1.0, fP = 1.0;   // static load factors
  int out_selector = 0, tensioner_selector = 0, general_selector = 0;
};

// All NC contact elements. VEL and INC are the nodal velocities and
// increments; REC the contact-element records (20 per element), RESULT the
// contact result records (12 per element), ROLRES the roller resultants (6
// per roller); SECOND the second system vector. IERR 0, or the status of
// the failure table with a report under "CNTADD".
void CNTADD(const ContactControl& ctl, const ContactModel& m, std::span<const double> VEL,
            std::span<const double> INC, int NC, std::span<double> REC,
            std::span<double> RESULT, std::span<float> ROLRES, const SeafloorAssembly& as,
            std::span<double> SECOND, int unit, int& IERR);

}  // namespace tendra
