// What moves the lines of the bodies in a sub-step: connection points whose
// motion the federation prescribes, the winches (paid-out length and speed
// from a time table, from the federation or from a user-supplied
// controller), and the mooring-line systems of the cable solver with the
// line forces they return to the bodies.
//
// The items are the controllable items of the body system (array 157, see
// bodies/coupled/controllable_items.h); item i's reals D lie from word k =
// word 1 of its record on:
//   k..k+2  attachment point (body axes), the current position when the
//           federation prescribes it
//   k+3     largest change of speed per unit time    k+4  largest speed
//   k+5     largest pay-in (S >= -D(k+5))            k+6  largest pay-out
//   k+7     length change S    k+8  time t0 of the last update
//   k+9     current speed v    k+10 the controller's value
//   k+11    reference height of the attachment point
//   k+12..  time table of n rows (word 9): start times T, end times U,
//           speeds V, n values each.
#pragma once

#include <cstdint>
#include <span>

#include "bodies/cable/cable_solver.h"
#include "bodies/coupled/controllable_items.h"
#include "bodies/forces/component_store.h"
#include "bodies/forces/dp_user_routines.h"

namespace tendra {

// Writes P + (K - 1) (DT / N) V into D(k..k+2) of every item prescribed by
// the federation (word 5 = 1) while the co-simulation is on (dimension word
// 138 = 1), P and V the item's column of the federation's connection tables
// (six doubles per item); a coupling element of type 3 named by word 11
// gets the same position in reals 3-5 of its real record (KCPL records of
// dimension word 59 words, word 6 the record's first real in RCPL). IERR 0;
// -1 only when the federation's tables are missing or do not hold the item
// (after the port's message).
void UPD_PRESC_POS(const ControllableItems& ITEMS, std::span<float> D,
                   std::span<const std::int32_t> IDIM, std::span<const std::int32_t> KCPL,
                   std::span<float> RCPL, float DT, int K, int N, int LUNIT, int& IERR);

// Runs every item at time T, sub-step K, iteration ITER: the user-supplied
// controller (word 10 = 2, first sub-step of the first iteration only;
// hcomp_ in slot NBDY + word 83 + word 57 + i of U), then the winch (word 7
// positive) from the federation (7 = 2, co-simulation on) or from its time
// table. STATOT and GAMTOT give the body's position and rotation for the
// height of the attachment point; IWRK (10 a item) and RWRK (20 a item)
// are the controllers' work areas. A failed attribute exchange or
// controller call: IERR -1 reported as "RUNWI " at label 100; a negative
// IERR of the controller is kept and reported the same way. The remaining
// items are not run.
void RUNWI(const DpUserData& U, float T, int K, int ITER, const MutableControllableItems& ITEMS,
           std::span<float> D, std::span<const float> STATOT, std::span<const float> GAMTOT,
           std::span<std::int32_t> IWRK, std::span<float> RWRK, int LUNIT, int& IERR);

// The mooring-line tables of the body system as GELIFO reads them. INDEX is
// the line-system index record: NR positions in LINT (word 1 the cross-
// section table's leading dimension, 2 the line-system records, 7 the
// spring types, 8 the bottom switches), then positions in LREAL (NR + 1 the
// bottom records, NR + 3 the cross sections, NR + 4 the axial stiffness,
// NR + 8 the tolerance pairs). The rest is the cable solver's (its index
// table, pools, attachments, channels) and the body force sums (6 a body).
struct MooringLineTables {
  int NR = 0;
  std::span<const std::int32_t> index;
  std::span<std::int32_t> lint;
  std::span<float> lreal;
  std::span<const std::int32_t> cindex;
  std::span<std::int32_t> ipool;
  std::span<float> rpool;
  std::span<double> dpool;
  std::span<const std::int32_t> attint;
  std::span<float> attreal;
  std::span<float> force;
  std::span<const std::int32_t> channels;
  std::span<float> channel_area;
};

// Solves the mooring-line systems (dimension word 194) for the bodies at
// STATE (12 a body) and leaves the line forces in L.force and the
// attachment results. ISUB, ITER and IEXALL are the solver's coupling
// switches A, B and D (dimension word 138 its C); IUPD its previous-
// coordinate update. In the dynamic path (MODULE 3), with dimension word 209
// positive and bit 1 of ISTFLG set, the results of the lines of every body
// with lines whose switch for code 6 (SWITCH, NCODES a body) is 2 go to the
// store at row IT: 7 values of line j under identifiers 10j..10j+6, then the
// body's force sum under 1..6. A failure: IERR -1 reported as "GELIFO"
// (1000 the solver or the tables, 2000 and 2100 the store).
void GELIFO(int MODULE, int ISTAGE, float TIME, float DT, int ISUB, int ITER, int NBDY,
            int NIKBDY, std::span<const std::int32_t> IDIM, std::span<const float> STATE,
            std::span<const std::int32_t> IKBDY, int IUPD, MooringLineTables& L, int IEXALL,
            int IT, int ISTFLG, std::span<const std::int32_t> SWITCH, const ComponentStore& STORE,
            int LUNIT, int& IERR);

// Body arrays of the mooring lines in the coupled run: 73 the line-system
// index record, 74 and 75 the line integer and real tables, 95 the cable
// solver's index table, 96 to 98 its integer, single and double pools, 77
// and 78 the attachment integers (6 each) and reals (10 each), 151 and 152
// the result channel indices (7 a body) and area, 86 the line force sums
// (6 a body) that the force summations take as component 24.
inline constexpr int line_index_array = 73;
inline constexpr int line_integer_array = 74;
inline constexpr int line_real_array = 75;
inline constexpr int cable_index_array = 95;
inline constexpr int cable_integer_pool = 96;
inline constexpr int cable_real_pool = 97;
inline constexpr int cable_double_pool = 98;
inline constexpr int attachment_integer_array = 77;
inline constexpr int attachment_real_array = 78;
inline constexpr int channel_index_array = 151;
inline constexpr int channel_area_array = 152;
inline constexpr int line_force_sum_array = 86;

// The controllers' work areas of the run: 10 integers and 20 reals per
// item, kept from call to call; sized for NITEMS items on first use.
struct WinchControllerWork {
  std::span<std::int32_t> ints;
  std::span<float> reals;
};
WinchControllerWork winch_controller_work(int NITEMS);

// The work areas cleared and released; for tests and a new run.
void winch_controller_work_reset();

}  // namespace tendra
