// Loads of the distributed hydrodynamic force elements of a body (records
// as in dhf_mass.h): buoyancy and weight, Morison drag and inertia in the
// element axes, the wave buoyancy of the volume between the still-water
// level and the wave surface, slamming of members entering the water, and
// in the dynamic path the added mass of the wetted strips. Forces in body
// axes, moments about the body origin; single precision.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/forces/component_store.h"

namespace tendra {

// Morison force F (6, body axes) of one strip at global POS (lever arms RI
// of inertia and RD of drag in body axes) from the water velocity WVEL and
// acceleration WACC (global, before the ramp factor RAMP), the body's
// global angular velocity OMEGA and STATE (velocity words 7-9), the current
// (ICUR >= 1) at TIME, kinematics type KTYPE (0 none, 1, 3 velocity, 2, 4
// with acceleration). V0, M0 (3): volume and added masses below the still
// level; VB, META (3): below the wave surface, taken across the element for
// ISURF 1; CQ, CL (3): quadratic and linear drag. T: body to element axes.
// VREL: relative velocity, global (1-3) and element axes (4-6). Inertia for
// MODE 3 only. IERR -1 after a failed current (reported "CALWFC").
void CALWFC(std::span<float, 6> F, float TIME, std::span<const float> WACC,
            std::span<const float> WVEL, std::span<const float> OMEGA, int KTYPE, float RAMP,
            std::span<const float> RI, std::span<const float> RD, int ISURF, float VB,
            std::span<const float> GAMMA, float RHO, float V0, std::span<const float> M0,
            std::span<const float> META, std::span<const float> CQ, std::span<const float> CL,
            int ICUR, std::span<float, 6> VREL, std::span<const float> T,
            std::span<const float> STATE, std::span<const float> POS, int MODE, int LUNIT,
            int& IERR);

// The wave kinematics of one strip: particle velocity and acceleration
// (global, before the ramp) and the surface elevation.
struct StripKinematics {
  float vel[3] = {0.0F, 0.0F, 0.0F};
  float acc[3] = {0.0F, 0.0F, 0.0F};
  float eta = 0.0F;
};

// What one FODHF call hands every strip: the environment, the body's state
// and the results it sums into.
struct DhfBodyState {
  int ICUR = 0;
  float RHO = 0.0F, G = 0.0F;
  int MODE = 2;
  float TIME = 0.0F, RAMP = 1.0F;
  std::span<const std::int32_t> IDX;  // depth-table index list
  std::span<const float> TABLES;      // depth tables
  std::span<const float> STATE, GAMMA;
  float omega[3] = {0.0F, 0.0F, 0.0F};  // angular velocity, global axes
  std::span<float> FSLAM, FWAVE, FVOL;
  std::span<float> AMASS;  // 6 x 6 added mass (MODE 3)
};

// Adds the loads of strip i of element KREC, RREC, T (one record each) with
// kinematics K to the sums of B; RESULT is the size of the strip's wave and
// slamming force across the element (all of it for a point element) for
// the federation display. IERR -1 after a failed depth table,
// current or slope (reported by the routine that failed).
void dhf_strip_loads(DhfBodyState& B, std::span<const std::int32_t> KREC,
                     std::span<const float> RREC, std::span<const float> T, int i,
                     const StripKinematics& K, float& RESULT, int LUNIT, int& IERR);

// Loads of the body's elements, group by group (NGROUP groups, GROUPS two
// words each: element count and export flag): FSLAM, FWAVE, FVOL and their
// sum TOTAL (6 each); with MODE 3 also AMASS (6 x 6) is added to. KNODE:
// the kinematics-node index list. Wave kinematics (MODE 3, IKIN >= 1) of
// body IBODY from STORE at storage step ROW. EXPALL 1 (or EXPSEL 1 for a
// group whose export flag is 1) with MODE 3 publishes each group's strip
// start and element end points and its strip forces (times the force-unit
// factor) to the group's slender-system object through the federation
// port. IERR -1 after a failed step (reported "FODHF "), which stops the
// loop.
void FODHF(int IKIN, std::span<const std::int32_t> KDHF, std::span<const float> RDHF,
           std::span<const std::int32_t> KNODE, int ICUR, float RHO, float G, int MODE,
           int NGROUP, std::span<const std::int32_t> GROUPS, std::span<const std::int32_t> IDX,
           std::span<const float> TABLES, std::span<const float> TDHF, std::span<float, 6> FSLAM,
           std::span<float, 6> FWAVE, std::span<float, 6> FVOL, std::span<float> AMASS,
           std::span<const float> STATE, std::span<const float> GAMMA, std::span<float, 6> TOTAL,
           std::span<const float> VELLOC, int IBODY, const ComponentStore& STORE, int ROW,
           float TIME, float RAMP, int EXPSEL, int EXPALL, int LUNIT, int& IERR);

}  // namespace tendra
