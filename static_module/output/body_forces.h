// Static forces on the coupled vessel bodies after a printed load step: the
// force models' components, the forces of the finite-element lines on each
// body, the print tables and the body file for the vessel-motion program.
// The body store IWQAVO (work-array array 331) is a work array of its own;
// IPSDMS(k) (array 332) is the element of IWQAVO where body-store array k
// starts, valid for its integer and real views alike.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace tendra {

// Static force components of every body at its current state into its body
// force record (body-store array 150). A11, A20, A13 and A153 are body-store
// arrays 11, 20, 13 and 153; MODE is 1. IERR negative on failure.
void CALCFOR(std::span<std::int32_t> IWQAVO, std::span<const std::int32_t> IPSDMS,
             std::span<const std::int32_t> A11, std::span<const std::int32_t> A20,
             std::span<const std::int32_t> A13, std::span<std::int32_t> A153, int MODE,
             int LUNTER, std::string_view TEXT1, std::string_view TEXT2, int LUNPRI, int& IERR);

// The body force models register their CALCFOR here; until one is
// registered CALCFOR reports "CALCFOR not available" and fails (IERR -1).
// An empty function removes the registration.
using CalcforModel = std::function<void(
    std::span<std::int32_t>, std::span<const std::int32_t>, std::span<const std::int32_t>,
    std::span<const std::int32_t>, std::span<const std::int32_t>, std::span<std::int32_t>, int,
    int, std::string_view, std::string_view, int, int&)>;
void register_calcfor(CalcforModel model);

// Static body forces of a printed load step: CALCFOR, the forces of the lines
// on each body brought to the step's load level (factors FV volume, FS
// specified, FC current, FB floater model), the print tables and, where the
// body system asks for it, the body file; stores body-store arrays 78, 150
// and 152 on their files. IWA is the work array, MPTAB the address table of
// the analysis (word N the position of array N in its own element size),
// NPLOAD the number of element point loads. IERR -1 (label 7000) on failure.
void PRI_NSBODY(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPTAB,
                std::span<std::int32_t> IWQAVO, std::span<const std::int32_t> IPSDMS, int NPLOAD,
                double FV, double FS, double FC, double FB, int& IERR);

// Appends one block of body positions and forces to the body file "psc"
// [-NAME1][-NAME2] ".lis" on unit INSPAR(71). The first successful open of a
// run starts the file afresh. HEAD is body-store array 11; A150, A151 and
// A152 the body force records, element-force index and element forces.
// IERR -1 (reported, nothing written) when the file cannot be opened or a
// body name cannot be fetched.
void PRT_PSCFILE(std::span<const std::int32_t> IKBDY, int NIKBDY,
                 std::span<const std::int32_t> HEAD, std::span<const float> POSINI, int NGROUP,
                 std::span<const float> A150, std::span<const std::int32_t> A151,
                 std::span<const float> A152, std::string_view NAME1, std::string_view NAME2,
                 std::string_view TITLE, int LUNPRI, int LUNTER, int& IERR);

// Force tables of all bodies on LUNPRI (initial positions, general-line,
// coupling, positioning and thruster forces, static forces by source) and,
// when body-system parameter 223 is not positive, the body file. NIKBDY,
// NIRBDY, P209 and NBDY are refreshed from HEAD on entry. IERR -1 (reported
// with the stage label) when a name, the position table or the body file
// fails.
void PRTSTACON(std::span<const std::int32_t> IKBDY, int& NIKBDY,
               std::span<const std::int32_t> HEAD, std::span<const std::int32_t> IRBDY,
               int& NIRBDY, std::span<const float> POSINI, std::span<const float> A664,
               std::string_view NAME1, std::string_view NAME2, std::span<const float> A150,
               std::span<const std::int32_t> A151, std::span<const float> A152,
               std::span<const float> A78, int& P209, int NGROUP,
               std::span<const std::int32_t> A77, std::span<const std::int32_t> KCPL, int& NBDY,
               std::string_view TITLE, int LUNPRI, int LUNTER, int& IERR);

// Forgets that the body file is open (closing nothing); for tests.
void prt_pscfile_reset();

}  // namespace tendra
