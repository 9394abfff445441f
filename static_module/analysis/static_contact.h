// The contact elements of the static formation: rollers, tensioners and
// tubular components of the contact surfaces, and the pipe-in-pipe pairs,
// handed to the system formation from the contact tables and records of the
// work array; and the start of the tensioners' grip state.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fem/system_formation.h"
#include "seafloor/contact_assembly.h"

namespace tendra {

// Load-type fractions and switches of the contact elements in one step.
struct StaticContactLoads {
  int roller = 0;           // rollers and tubular components act
  int pipe = 0;             // pipe-in-pipe pairs act
  double fR = 0.0, fT = 0.0, fP = 0.0;  // roller, tensioner, pipe-in-pipe fractions
};

// The model tables, the committed node positions and the zero velocities
// the contact elements of one formation read. The spans point into the work
// array, so it is built afresh for every formation; `elements` points at
// the object's own model, so it is neither copied nor moved.
class StaticContact {
 public:
  StaticContact() = default;
  StaticContact(const StaticContact&) = delete;
  StaticContact& operator=(const StaticContact&) = delete;

  // Builds from the work array IWA and the step's loads. 0, or -1 after a
  // message on LUNPRI naming the array that is missing or too short.
  int build(std::span<std::int32_t> IWA, const StaticContactLoads& loads, int LUNPRI);

  ContactElements elements;
  // Zero nodal velocities of all dofs (a static state does not move).
  std::span<const double> velocities() const { return zero_; }

 private:
  ContactModel model_;
  std::vector<double> committed_;
  std::vector<double> zero_;
};

// Gives every tensioner record that has no grip state yet (tension, grip
// element and parameter all 0, committed and current) the tensioner's mean
// applied load, gripped where the line now crosses the tensioner plane,
// as both its committed and its current state: the static tension then
// holds at that load instead of growing from 0 with the first travel.
// Returns 0, or -1 after FOTENS's report when the search fails.
int start_tensioners(std::span<std::int32_t> IWA, int LUNPRI);

}  // namespace tendra
