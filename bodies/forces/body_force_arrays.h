// The static force summation's records cut from the body-system work array
// (array 331 seen through its start table): the arrays of the body-system
// description, the run-time state and the results, body by body. A model
// whose data the arrays do not locate refuses by name when a body's switch
// asks for it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "bodies/coupled/body_system_view.h"
#include "bodies/forces/dynamic_force_sum.h"
#include "bodies/forces/static_force_sum.h"
#include "bodies/forces/winch_control.h"

namespace tendra {

// Body arrays beyond the description that the summations use: the
// mooring-line force sums (line_force_sum_array, 6 per body), 150 FCOMP, 674 the diagonal
// damping coefficients of the static path (6 per body), 677 the specified
// drift data (18 per body), 683 the coupling work area, 687 and 688 the
// positioning-element work records (10 reals per element), 709 FRCBLK and
// 710 STFBDY (doubles).
inline constexpr int force_component_array = 150;
inline constexpr int current_linear_array = 35;     // C1CO
inline constexpr int current_quadratic_array = 36;  // C2CO
inline constexpr int diagonal_damping_array = 674;
inline constexpr int specified_drift_array = 677;
inline constexpr int thruster_command_array = 672;  // ALLWRK
// The tank liquid: the tank integer table (10 integers per tank) and the
// tank real table of all bodies; IKBDY words 119 and 120 give the number
// of a body's first tank and its tank count, control words 224 and 225
// NTDM and NPMAX.
inline constexpr int tank_integer_array = 58;
inline constexpr int tank_real_array = 59;

// The records of one body system; the vectors own the per-body lists the
// spans of SYS and of each body point into.
struct StaticForceArrays {
  StaticSystem SYS;
  std::vector<std::span<const std::int32_t>> couplings;
  std::vector<std::int32_t> ikelm, irelm, ikthr, irthr;
  std::vector<ItemRecords> spec, ext;
  std::vector<std::int32_t> dhfgroup;
  std::vector<float> acc;
};

// Fills A.SYS from the work array. False (IERR -1, message on LPRINT) when
// the control, body or state arrays do not hold NBDY bodies.
bool static_force_system(const BodySystemView& V, StaticForceArrays& A, int LPRINT, int& IERR);

// Fills B with body IBDY's entries and states. False (IERR -1, message on
// LPRINT naming the model) when a switch of the body asks for a model whose
// data the arrays do not locate or hold: its IRBDY switches in the static
// path, its row SWITCH of the switch table in the dynamic one.
bool static_force_body(const BodySystemView& V, int IBDY, StaticForceArrays& A, StaticBody& B,
                       int LPRINT, int& IERR, std::span<const std::int32_t> SWITCH = {});

// The dynamic path's records beside A.SYS and body IBDY's B: DYN over the
// switch table (653), the component store and the user routines' data; D
// with the body's rows of the switch and source tables (653, 655), its
// added mass, its buffer headings (685, 686) and its coupling states (684,
// 714, 715). False (IERR -1, message on LPRINT) when the arrays do not hold
// the body or do not locate the memory force it asks for.
// Test hook: the memory force's history pointers back to their start.
void body_force_arrays_reset();

bool dynamic_force_body(const BodySystemView& V, int IBDY, StaticForceArrays& A, DynamicSystem& DYN,
                        DynamicBody& D, int LPRINT, int& IERR);

}  // namespace tendra
