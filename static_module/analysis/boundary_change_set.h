// Tables of the boundary changes (arrays 385 and 386) and the run lengths of
// the winches, built from the load groups of the static analysis and the
// parameter variation before the step loop.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Boundary-change records from the load groups (entry code: number of load
// types + 1, 11 integers and 11 reals per change) and then from the NBVAR
// changes of the parameter variation (11 integers, 5 reals each, group
// ILGCTL word 1 + 1). IBOUND gets 10 integers per change (group, node,
// change type 1-4, seven status words or, for type 3, the second node and
// six status words 2), RBOUND 7 doubles (kind 1: 0, five reals, 0).
// KEYPAR words 15 NTLIN, 2 NIDATS serve the node lookup. IERR -1 (label
// 7000) for a node that does not exist, an unknown kind or tables too short.
void INICHG(std::span<const std::int32_t> ILGCTL, std::span<const float> RLGCTL,
            std::span<const std::int32_t> IBVAR, std::span<const float> RBVAR, int NBVAR,
            std::span<std::int32_t> IBOUND, std::span<double> RBOUND,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int LUNPRI,
            int& IERR);

// Run lengths of the winches (RWINCH word 32, 66 doubles per winch) from the
// run-winch entry (code 16) of load group IGRP (0: no winch run; word 34 of
// every winch is reset either way), and the table of the run lengths.
// IERR -1 (label 7010) for a winch number below 1, -2 (7011) above NWINCH,
// -3 (7020) for a winch run twice.
void RSWINCH(std::span<const std::int32_t> ILGCTL, std::span<const float> RLGCTL, int IGRP,
             int NWINCH, std::span<double> RWINCH, int LUNPRI, int& IERR);

}  // namespace tendra
