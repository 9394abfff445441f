// The dynamic-path force summation of a rigid body (FORES): once per body
// and time step or sub-step, every contribution the body's row of the
// switch table selects, some of them read from the component store or the
// body time-series buffer instead of computed, the stored wave forces
// scaled by the start-up ramp, the positioning system evaluated whole, and
// the selected components stored for the result time series. Single
// precision, forces in body axes about the body origin.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "bodies/forces/component_store.h"
#include "bodies/forces/dp_user_routines.h"
#include "bodies/forces/static_force_sum.h"

namespace tendra {

// The headings of one series of the body time-series buffer.
struct BufferHeadings {
  int NDIR = 0;
  std::span<const float> DIRS;
};

// What FORES takes of body IBDY beyond the entries the static path reads
// (StaticBody): its rows of the switch and source tables, its added-mass
// entry, the memory force's data and the coupling-state arrays.
struct DynamicBody {
  std::span<const std::int32_t> SWITCH;  // one value per switch code
  std::span<const std::int32_t> SOURCE;  // two values (s1, s2) per switch code
  std::span<const float> AMAS;           // the body's AMAS entry (9 values)
  int IKBDY10 = 0;                       // 0: no translational added mass
  float HEAD0 = 0.0F;                    // POSINI word 6
  // Memory force: NTERM terms, kernel values, velocity history of NBUF
  // slots at slot POS (RETPOS of the body).
  int NTERM = 0;
  std::span<const std::int32_t> TERMS;
  std::span<float> KERNEL, HISTORY;
  int NBUF = 0;
  // Body time-series buffer: the headings of series 1 to 5.
  std::array<BufferHeadings, 5> BUFFER;
  int IOBJ = 0;  // IKBDY word 143: the attached object of the small-body inputs
  // The coupling-state arrays of the body and of its reference body.
  std::span<const float> STATOT, GAMTOT, VELTOT, STATR, GAMR;
};

// What FORES shares over the bodies of one step.
struct DynamicSystem {
  std::span<const std::int32_t> SWITCH;  // all bodies, NCODES each
  std::span<std::int32_t> RETPOS;        // memory pointer per body
  std::span<const std::int32_t> RETLEN;  // history length per body (IKBDY word 116)
  ComponentStore STORE;
  DpUserData USER;
  // Hydrodynamic couplings between bodies: NREC records of NWREC words
  // (their kernel descriptors resampled), the kernel values, the history
  // array of all bodies with each body's offset in it, the source table of
  // all bodies and the initial positions.
  int NWREC = 0, NREC = 0;
  std::span<const std::int32_t> HCPL;
  std::span<float> HKERNEL, RETHIST;
  std::span<const std::int32_t> RETOFF, SOURCEALL;
  std::span<const float> POSINI;
  int IKIN = 0;          // the distributed elements' kinematics switch
  bool OWNSTATE = true;  // the elements move with the body's own state, not the coupling state
};

// The step of FORES: time TIME, step DT, storage step IT, step ISTEP,
// iteration ITER, sub-step KSUB of NSUB; NRAMP ramp steps, NCODES switch
// codes; ISTORE the force-storage switch; T (18): the body's rotation
// with the heading relative to its initial heading, then the heading-free
// one; EXP1, EXP2 the export switches; the drift's wave count and step.
struct DynamicSumCall {
  int IDEBUG = 0;
  int IBDY = 1;
  float TIME = 0.0F, DT = 1.0F;
  int IT = 1, ISTEP = 1, ITER = 0, KSUB = 1, NSUB = 1;
  int NRAMP = 0, NCODES = 0;
  bool ISTORE = false;
  std::array<float, 18> T{};
  int EXP1 = 0, EXP2 = 0;
  int NWAVE = 1000;
  float DWAVE = 0.02F;
};

// Sums the forces of body CALL.IBDY into FRCBLK (18 doubles), STIFF (36)
// and FCOMP (zeroed at body 1); stores the selected contributions in the
// component store. Print level from "FORES" (3 with CALL.IDEBUG = 1). IERR
// -1 after a failed model or store access, reported as "FORES" with the
// label of its step.
void FORES(const DynamicSumCall& CALL, StaticSystem& SYS, DynamicSystem& DYN, StaticBody& B,
           DynamicBody& D, std::span<double> FRCBLK, std::span<float> STIFF, int NRPRI,
           std::span<const std::string> NAMES, std::span<const int> LEVELS, int LUNIT, int& IERR);

}  // namespace tendra
