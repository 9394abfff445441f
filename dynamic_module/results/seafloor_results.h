// Seafloor results of a time-domain analysis with the soil-contact model,
// written as matrix blocks of the key-results file (unit INSPAR(64)).
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// The seafloor statistics gathered during the time loop as key-results
// blocks: relative time in contact per soil point, configuration plots per
// plane, contact class and line, the initial trench profile per segment and
// per line the trench values and the envelopes of displacement, soil
// stiffness and soil force in the three directions. ISTBOT holds three
// counters per soil point (in contact, free, unused), MSOPT 15 words and
// SOIPAR 650 values per segment, IPSCP the first soil point per element (0
// for none), SOIL 33 values per soil point, IASEDA NWSEG words per segment,
// LINFEM first and last element per line, IASNC the segment of each element,
// MPMNPC and MNPC the element end nodes, COODEF X, Y, Z per node. Every
// point free in at least one step has its envelopes in SOIL widened in place
// to include 0. A trace of the counters goes to `unit`. IERR is 0.
void PRIBOT(std::span<const std::int32_t> ISTBOT, std::span<const std::int32_t> MSOPT,
            std::span<const std::int32_t> IPSCP, std::span<const float> SOIPAR, int NSEG,
            std::span<const std::int32_t> IASEDA, int NWSEG, std::span<double> SOIL, int NSOIL,
            std::span<const double> COODEF, int NNODES, int NELEM, int NLIN,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int unit,
            int& IERR);

}  // namespace tendra
