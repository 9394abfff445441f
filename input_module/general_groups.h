// The general data groups of the input module and their dispatcher GENDES:
// group 1 "KAVRIDENTEXT" (identification text and input-file version),
// group 2 "UNITNAMESPEC" (consistent unit names, gravity and consistency
// parameter, array 603) and group 3 "KAVRPRINSWIT" (print switches, read and
// not used). Each reader is entered with its identifier card current and
// returns with the card after its group current.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Oldest accepted input-file version (2.8) and the current one (3.6), as
// 10000 a + 100 b + c.
inline constexpr int kOldestInputVersion = 20800;
inline constexpr int kCurrentInputVersion = 30600;

// Status of GEND01 for an input file older than the oldest accepted version.
inline constexpr int kVersionTooOld = -2000;

// Group 1: the version text of the identifier card, three identification
// lines in a box, version notes, the files and maximum-numbers blocks. IDIM:
// the input dimension record; FILES: input, print and database file names.
// IERR: 0; -1 for a version text that is not a version; kVersionTooOld.
void GEND01(std::span<const std::int32_t> IDIM, std::span<const std::string> FILES, int unit,
            int& IERR);

// Group 2: the four unit names (time, length, mass, force; 6 characters
// each, defaults S, M, KG, KN), G (9.81) and GCONS (0.001), with the units
// box. IERR -1 for an undecodable card (label 7000), G or GCONS not
// positive (label 7010), or GCONS left off while the mass and force units
// are not KG and KN, the units its default holds for (label 7020).
void GEND02(std::span<std::string> NAMES, float& G, float& GCONS, int unit, int& IERR);

// Group 3: one card, read and not used. IERR -1 at end of file.
void GEND03(int unit, int& IERR);

// Dispatcher of groups 1 to 10. NAMES: the unit-name list; NA0: first own
// array number (600); IWA: the work array; IPTR: the start words of arrays
// 600 to 619; IDIM: the input dimension record; FILES: the three file names.
// IERR: 0; -10 when the run must stop (input file too old, array 603 cannot
// be defined, so also for a second group 2); another negative value for a
// failed group.
void GENDES(int group, std::span<std::string> NAMES, int NA0, std::span<std::int32_t> IWA,
            std::span<std::int32_t> IPTR, std::span<const std::int32_t> IDIM,
            std::span<const std::string> FILES, int unit, int& IERR);

}  // namespace tendra
