// The prints after a printed load step of the nonlinear static analysis: the
// temperatures and pressures, the results print (or the old layout of
// displacements, coordinates and element forces), pipe-in-pipe, drag-chain,
// seafloor, cross-section, body and roller prints, and the block of the step
// on the side file for the outside cross-section program.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The print switches of the run and the load levels of the step.
struct StepPrintControl {
  int fem_print = 0;     // FEM print switch; negative also writes the side file
  int print_format = 0;  // negative: the old layout
  int key_results = 0;   // key-results option, 0 none
  int friction = 0;      // bottom-friction option of the run
  int temperature = 0;   // 1 when a load group applies temperatures
  int pressure = 0;      // 1 when a load group applies internal pressures
  int nloads = 0;        // specified nodal loads (tables 372, 373)
  // Load levels of the step: volume, specified and current forces, floater
  // force model.
  double fv = 0.0, fs = 0.0, fc = 0.0, fb = 0.0;
};

// Prints load step ISTEP from the arrays of the work array IWA. IADR is the
// address table of the analysis; it is refreshed before the body forces.
// The side file must be open on unit INSPAR(61) when fem_print is negative.
// IERR 0, positive when a print only warned, or the negative status of the
// print that failed (it has reported itself; later prints are left out).
void print_static_step(int ISTEP, std::span<std::int32_t> IWA, std::span<std::int32_t> IADR,
                       const StepPrintControl& control, int LUNPRI, int& IERR);

}  // namespace tendra
