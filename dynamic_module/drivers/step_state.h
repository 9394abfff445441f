// Save and restore of the dynamic state around a basic time step, so that a
// step whose equilibrium iteration fails (or a forced subdivision) can be
// computed again as 2^L sub-steps. INIVAR lays out three save areas once;
// STPSAV copies the state in and out of them and sets up the sub-step grid
// and its time-integration constants.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tendra {

// Numbered arrays of the save table and its three areas (integer, single,
// double precision).
inline constexpr int kStepSaveTable = 230;
inline constexpr int kStepSaveInts = 231;
inline constexpr int kStepSaveReals = 232;
inline constexpr int kStepSaveDbls = 233;

// Fills the save table TABLE (array 230, 240 integers: starts and lengths
// of 40 slots per area) and defines arrays 231 to 233 with the summed
// lengths. A slot is as long as the values its array holds in the array
// database; coupled-body slots are laid out only when KEYPAR(71) > 0 and
// are measured in the body work area (array 331). Single slots 8 and 9
// save the irregular-sea kinematics buffers 171 and 178 (empty without
// wave kinematics), so INIVAR runs after INIIRR has defined them. IERR -1 with a report
// under "INIVAR" at 1100, 1200 or 1300 when an area cannot be defined.
// A restart takes the areas with its basis run's array database; one whose
// basis run had no subdivision (no array 230 there) builds them here too.
void INIVAR(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<std::int32_t> TABLE, int unit, int& IERR);

// True when the save table and areas that a restart takes with its basis
// run's dump can serve STPSAV: none of the areas (231 to 233), or all three
// with a table (array 230) of 240 words whose slots lie inside their areas.
// Otherwise the damage is reported on `unit` (file_damage_report) and false
// returned.
bool restored_step_save_fits(std::span<std::int32_t> IWA, int unit);

// The arrays that STPSAV saves, in slot order, as the array database holds
// them when the binding is made. The slot that is never used (single 2)
// and arrays without storage are empty; double slot 25 keeps the winch line
// table (array 312), whose entries a winch point passing a node changes.
struct StepSaveArrays {
  std::array<std::span<std::int32_t>, 7> ints;   // integer slots 1-7
  std::span<float> dref;                         // single slot 1 (array 80)
  std::array<std::span<float>, 2> sea;           // single slots 8, 9 (arrays 171, 178)
  std::array<std::span<double>, 40> dbls;        // double slots 1-40
  std::span<std::int32_t> body_area;             // IWQAVO (array 331)
  std::span<const std::int32_t> body_pointers;   // IPSDMS (array 332)
};

// Binds the saved arrays of the work array. Rebind after any phase that
// defines, releases or moves arrays.
StepSaveArrays step_save_arrays(std::span<std::int32_t> IWA);

// Loop counters of the driver that STPSAV reads and writes: the basic values
// and their working copies on the current sub-step grid.
struct SubstepGrid {
  int L = 0;            // subdivision level
  int Lmax = 0;         // highest level allowed
  int NTRAMP = 0;       // start-up length in basic steps
  int ISTEP = 0;        // basic step
  int first = 1;        // first step of the run
  int E = 1;            // exchange interval in basic steps
  double DT = 0.0;      // basic step
  double r = 1.0;       // exchange interval as a real count
  int NSUB = 1;         // out: 2^L
  int NTRAMP_work = 0;  // out: start-up length on the grid
  int C = 0;            // out: sub-step counter, time = C h
  int first_work = 1;   // out
  int E_work = 1;       // out
  int S = 0;            // out: 1 while a further level may be entered
  double h = 0.0;       // out: sub-step length
  double r_work = 1.0;  // out
};

// Mode 1 saves every slot whose condition holds and the integration
// constants, mode 2 the same without the constants, mode 3 restores all but
// the constants and sets the grid of level L (counters, record words 25,
// 47, 49, 52 and CONSTC for h = DT/2^L), mode 4 restores the constants and
// puts the record words back to the basic step. Any other mode does
// nothing. TABLE and the areas are arrays 230 to 233; RECORD is the step
// control record; CONSTC is double slot 4.
void STPSAV(int mode, const StepSaveArrays& arrays, std::span<const std::int32_t> TABLE,
            std::span<std::int32_t> save_ints, std::span<float> save_reals,
            std::span<double> save_dbls, std::span<std::int32_t> RECORD,
            std::span<const std::int32_t> KEYPAR, SubstepGrid& grid);

// Highest subdivision level the step counters can take: C and the working
// start-up length are 32-bit counts of 2^L (NSTEP + 1) and 2^L NTRAMP, and
// a regular-wave period has 2^L NSTPPR sub-steps (NSTPPR 0 when there is no
// such period). The level is at most |IVARST|. A negative IVARST forces
// its level in every step: when that level does not fit, the run is refused
// with a message and a report under "NONDYN" at label 1100 (IERR -1).
int subdivision_level_limit(int IVARST, int NSTEP, int NTRAMP, int NSTPPR, int unit, int& IERR);

}  // namespace tendra
