// The dynamic module's entries of the HLA co-simulation: the reader of the
// group HLA COMMSPEC and the set-up of the federation and of the
// visualisation export. This build carries no HLA library
// (HLA_LIB_ENABLED() is false): the group is passed over with a note and the
// set-ups refuse by name, so that no run takes part in a federation it
// cannot reach.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Reader of HLA COMMSPEC with its identifier card current: prints "HLA
// library not present: HLA COMMSPEC not used" and leaves the cards to the
// caller, which passes over them to the next identifier. IERR 0: HLA export
// stays off.
void INPHLA(int unit, int& IERR);

// Sets up the HLA federation of the dynamic module with the coupling names.
// Refused: IERR -1, reported.
void INIHLA(std::span<std::int32_t> IWA, std::span<const std::string> names, int unit, int& IERR);

// Sets up the visualisation export with the namespace names (name_length
// characters each) of the coupled bodies, the analysis type IANAL and the
// storage flags. Refused: IERR -1, reported.
void INIVIS(std::span<std::int32_t> IWA, std::span<const std::string> names,
            std::span<const std::string> namespace_names, int name_length, int IANAL,
            std::span<const std::int32_t> flags, int unit, int& IERR);

}  // namespace tendra
