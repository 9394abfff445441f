// The dynamic module's entries of the HLA co-simulation: the reader of the
// group HLA COMMSPEC and the set-up of the federation and of the
// visualisation export. The group is read in full; this build carries no
// HLA co-simulation library (HLA_LIB_ENABLED() is false), so the set-ups
// refuse by name and no run takes part in a federation it cannot reach.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Reader of HLA COMMSPEC with its identifier card current: echoes the cards
// under the group's heading on `unit` and stores them in HLA_STATE; NVES
// vessels and NSBODY floater-model bodies bound the body numbers. Leaves the
// next group's identifier card current. IERR 0, -k after k illegal values
// (each marked in the echo), -1 when the group was abandoned (a card that
// does not decode, the end of the input, a list held from an earlier
// occurrence, a vessel-motion file that does not open).
void INPHLA(int NVES, int NSBODY, int unit, int& IERR);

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
