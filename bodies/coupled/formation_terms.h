// The coupled bodies' terms of the system formation: the programs register
// them with DYFORM at start-up, which then hands every formation of a run
// with coupled bodies to TNDQAV.
#pragma once

namespace tendra {

// Registers the body terms with DYFORM.
void register_body_formation_terms();

}  // namespace tendra
