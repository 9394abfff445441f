// The entries of the HLA co-simulation and of the visualisation export: the
// reader of the group HLA COMMSPEC and the set-ups of the federation and of
// the visualisation export.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Reader of HLA COMMSPEC with its identifier card current: echoes the cards
// under the group's heading on `unit` and stores them in HLA_STATE; NVES
// vessels and NSBODY floater-model bodies bound the body numbers. Leaves the
// next group's identifier card current. IERR 0, -k after k illegal values
// (each marked in the echo), -1 when the group was abandoned (a card that
// does not decode, the end of the input, a list held from an earlier
// occurrence, a vessel-motion file that does not open).
void INPHLA(int NVES, int NSBODY, int unit, int& IERR);

// Joins the co-simulation federation of the group's fields before the time
// loop: the bridge, the units (SI, the force factor to newtons), handles,
// publication and subscription, the objects and their initial values, the
// discovery of the other federates' objects and the three synchronisation
// points. IDS are the run's identifiers (1 the line system, 10 + k vessel
// k); FLAGS the visualisation response selection of LINES lines, column by
// column. IERR 0; -1 a bridge or general failure, -3 the segment-length
// variation input, -4 a force on a missing element, -5 no adjacent
// connector, -6 a body of index 0 or an imported body on vessel 0, -7 the
// units; reported under "INIHLA".
void INIHLA(std::span<std::int32_t> IWA, std::span<const std::string> IDS,
            std::span<const std::int32_t> FLAGS, int LINES, int unit, int& IERR);

// Sets up the visualisation export: the recording federate, named after the
// print file, with one line-system object, one per floater body (FLOATERS,
// 8 characters) and vessel, and in the static module (MODULE 0, export step
// DTSTAT) the step counter; IANAL (2 regular, 3 irregular) gives the dynamic
// module's export step. IERR 0; -1 (a bridge failure with its texts only, a
// missing QUENBAR_PATH without report), -6, -7 as INIHLA's, under "INIVIS".
void INIVIS(std::span<std::int32_t> IWA, std::span<const std::string> IDS,
            std::span<const std::string> FLOATERS, int IANAL, int MODULE, double DTSTAT,
            std::span<const std::int32_t> FLAGS, int LINES, int unit, int& IERR);

// The recording file of the visualisation export, beside the print file:
// the print file's name up to its last "_" (none without one), then
// "_static_vis.ldat" (MODULE 0) or "_dynamic_vis.ldat".
std::string visualisation_recording_name(std::string_view print_file, int MODULE);

}  // namespace tendra
