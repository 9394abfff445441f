// The coupled vessel-body model in the visualisation federation: its forces,
// line systems and waves as objects beside the bodies that INIVIS registers.
// VIS_COUPLED_SETUP runs twice, between INIVIS's synchronisation points: 2
// the handles, publication, the object-handle tables and the registration of
// every object with its sizes; 3 the first values of every object, sent
// object by object. The handles and the line-system buffers stay in the
// tables of coupling/hla_coupled_tables.h for the per-step force routines.
#pragma once

#include "coupling/hla_coupled_setup.h"

namespace tendra {

// One phase (2 or 3; any other value does nothing after the mass-unit
// check) on the coupled model A. MODULE 3 the dynamic module, 2 the static
// one (no incident or long-crested sea is exported). Messages go to the
// listing IPRINT; ISCREEN is the terminal unit. IERR is left as it was on
// success and is -1 after a failure, with its lines on IPRINT: the
// mass-unit text, the bridge's two texts, "ALLOCATION OF HLA ARRAY FAILED",
// "EXTERNAL FORCE DLL FAILED" or a line naming the item of a damaged model.
// Objects registered before a failure stay registered. Phase 3 leaves the
// user routines' storage mode at 4.
void VIS_COUPLED_SETUP(const CoupledSetupArguments& A, int MODULE, int PHASE, int IPRINT,
                       int ISCREEN, int& IERR);

}  // namespace tendra
