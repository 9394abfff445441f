// Seafloor and cross-section results of a static load step as Kurvex blocks
// of the key-results file. The routines only read their arrays; element and
// line numbers are counted from 1.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Seafloor displacements, soil stiffness and soil force per line (and the
// trench values for soil-contact elements, IBTANG 2) after load step ISTEP,
// on the key-results unit. A370 holds 33 doubles per contact record; RAELDA
// NREDAT doubles per element. KEY79 is not read. IERR is set to 0.
void PRBOTS(int IBTANG, int ISTEP, std::span<const double> A370, int KEY79,
            std::span<const std::int32_t> IPSCP, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MSOPT, std::span<const double> RAELDA, int NREDAT,
            int LUNPRI, int& IERR);

// Strains and stresses at the circumferential points of the material-state
// cross sections (code 14), six blocks per line, on unit LUNKVX. A375 holds
// two integers per element, A378 the converged cross-section state. IERR 0,
// or -1 (label 7100) when an element's point count is not a multiple of the
// line's coarsest count; blocks written before stay.
void PRSSST(int ISTEP, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, int NIDATS,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINFEM,
            std::span<const double> RAELDA, int NREDAT, std::span<const std::int32_t> A375,
            std::span<const double> A378, int LUNKVX, int LUNPRI, int& IERR);

}  // namespace tendra
