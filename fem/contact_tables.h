// The contact elements handed to the system formation: rollers, tensioners
// and tubular components of the contact surfaces, and the pipe-in-pipe
// pairs, taken from the contact tables and records of the work array with
// the node positions of the analysis in hand; and the start of the
// tensioners' grip state.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "fem/system_formation.h"
#include "seafloor/contact_assembly.h"

namespace tendra {

// Load-type fractions and switches of the contact elements in one step.
struct ContactLoads {
  int roller = 0;           // rollers and tubular components act
  int pipe = 0;             // pipe-in-pipe pairs act
  double fR = 0.0, fT = 0.0, fP = 0.0;  // roller, tensioner, pipe-in-pipe fractions
};

// Where an analysis keeps the node positions the contact elements read (array
// numbers): the nodal position data with the triads, the displacements of
// the last committed state (added to the reference coordinates, array 65),
// the current node coordinates and the element transformations; and the
// routine named in the messages.
struct ContactStateArrays {
  int position = 39, committed = 81, coordinates = 40, transforms = 86;
  std::string_view caller = "NONSTA";
};

// The static analysis: DISTOT, DISLAS, COODEF and TRACON.
inline constexpr ContactStateArrays kStaticContactArrays{};

// The model tables, the positions and the zero velocities the contact
// elements of one formation read. The spans point into the work array, so it
// is built afresh for every formation; `elements` points at the object's own
// model, so it is neither copied nor moved.
class ContactFormationTables {
 public:
  ContactFormationTables() = default;
  ContactFormationTables(const ContactFormationTables&) = delete;
  ContactFormationTables& operator=(const ContactFormationTables&) = delete;

  // Builds from the work array IWA, the analysis' position arrays and the
  // step's loads. 0, or -1 after a message on LUNPRI naming the array that is
  // missing or too short.
  int build(std::span<std::int32_t> IWA, const ContactStateArrays& arrays,
            const ContactLoads& loads, int LUNPRI);

  ContactElements elements;
  // Zero nodal velocities of all dofs (a static state does not move); the
  // elements' increments are these too until the caller gives others.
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
