// The contact check before each formation of the system: the roller,
// tensioner and tubular contacts find the elements they touch, the
// pipe-in-pipe pairs update their end geometry and contact elements, and the
// caller learns whether the contact topology changed (then the equation
// system is rebuilt before the next formation).
#pragma once

#include <cstdint>
#include <span>

#include "seafloor/contact_update.h"

namespace tendra {

// The contact data CHKCNT reads and updates.
struct ContactCheck {
  ContactTables tables;                  // roller and tensioner tables, topology
  int NSURFE = 0;                        // elastic contact surfaces
  int NELART = 0;                        // contact-element records whose words 1-8 are cleared
  std::span<double> REC;                 // contact-element records, 20 values each
  int NPAIR = 0;                         // pipe-in-pipe pairs (system control word 101)
  std::span<std::int32_t> PAIRINT;       // 12 integers per pair
  std::span<double> PAIRREAL;            // 28 values per pair
  std::span<const std::int32_t> CLIST;   // contact-element list, 7 integers per entry
  std::span<const std::int32_t> SLIST;   // slave-element list, 2 integers per entry
  std::span<const double> TRACON;        // element transformations, 9 per element
  int NELSTR = 0;                        // elements before the contact elements
};

// IFLAG is the caller's flag (0 in the iterations; 1 on the call that sets
// up the contact state), ISTORE the iteration flag (0 commits the current
// pair geometry). CHANGED becomes true when a contact element moves to
// other nodes. IERR 0, or -1 after a report under "CHKCNT" (label 7000)
// when the roller update fails.
void CHKCNT(int IFLAG, int ISTORE, const ContactCheck& c, bool& CHANGED, int unit, int& IERR);

}  // namespace tendra
