// Readers of the PELTOS data groups. Each is called with the group's
// identifier card current, echoes the group on the print unit lpri, stores
// it in the table and leaves the next identifier card current. warnings
// counts the warnings printed. IERR: 0 read correctly, negative errors (the
// group is still stored where the value checks alone failed).
#pragma once

#include <array>
#include <span>

#include "viv_module/input/viv_group_table.h"

namespace tendra {

// PELTOS CONTROL INFORMATION; IERR -1 for a response type other than 1, 2.
void RCONTI(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
// WORK ARRAY DIMENSION; never an error.
void GWADIM(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
// mode 1 EIGENVALUE ANALYSIS PARAMETERS (nothing stored on an error),
// mode 2 EIGENVALUE PRINT OPTIONS (refused before group 3).
void REIGPA(int mode, VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
// PELTOS RESULT PRINT and PELTOS RKVX PRINT.
void RVIVPR(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
void RKVXPR(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);

// The section-property group: -3 for fewer than one segment; a segment
// that refers to a property number above 0 makes its property group
// mandatory.
void RSECPS(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
// RESPONSE ANALYSIS PARAMETERS: IERR is minus the warnings the group
// printed; -2 (nothing stored) for IFRIT 1 with ILIM 4.
void RRSPAR(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);

// VIVRESPONSE FATIGUE DAMAGE.
void RFATSP(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);

// The property groups: excitation zone, added mass, damping factors,
// Strouhal numbers, lift coefficient. A count below 1 gives -3, a
// bad point count -5, a bad value -6, a decreasing curve -7 (the count and
// given flag of that reading are not stored); RPRLCC also -4 for a table
// out of order and -8 when GETACL0 fails.
void RPREXZ(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
void RPRAMC(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
void RPRDPF(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
void RPRSTR(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);
void RPRLCC(VIV_GROUP_TABLE& table, int& warnings, int lpri, int& IERR);

// A/D ratio at which the lift coefficients CL over the ratios AD (n points)
// cross zero: 0 without a crossing or for a negative ratio. A value that
// touches 0 and returns to its side counts no crossing. IERR -2 (with a
// message) when CL crosses zero more than once.
void GETACL0(float& ad_zero, std::span<const float> CL, std::span<const float> AD, int n, int lpri,
             int& IERR);

// The built-in Strouhal curve: Reynolds number, Strouhal number.
struct StrouhalPoint {
  float reynolds;
  float strouhal;
};
extern const std::array<StrouhalPoint, 16> DEFAULT_STROUHAL_CURVE;

}  // namespace tendra
