// The services of the results subsystem that the time-domain drivers call:
// the step writers of the dynamic result file (results/step_results.h) and
// of the export files (results/ascii_results.h), the transformation of
// stored steps into time series (results/time_series.h), the end-of-run
// outputs (results/end_of_run.h), and, declared here, the seafloor and VIV
// outputs of the end of the run and the coupled-host result processing.
// These last are not built yet: each fails by name (the line
// "<name> not available yet", IERR -1, reported) when it is given work
// (soil-contact results, VIV loads, the coupled-host group in the input),
// and returns IERR 0 otherwise, so that no run with results to produce is
// taken for done.
//
// Common arguments: KEYDYN the key record and MPFDYN the file-pointer table
// of the dynamic result file; ITDMET 1 linear, 2 nonlinear analysis.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "dynamic_module/results/ascii_results.h"
#include "dynamic_module/results/end_of_run.h"
#include "dynamic_module/results/response_statistics.h"
#include "dynamic_module/results/step_results.h"
#include "dynamic_module/results/time_series.h"

namespace tendra {

// Seafloor results of the soil-contact model at the end of a time-domain
// run: contact counters ISTBOT, soil segment records MSOPT, first soil
// point per element IPSCP, SOIPAR, NSEG segments of NWSEG words (IASEDA),
// NSOIL soil point records, nodal coordinates, NNOD nodes, NELEM elements,
// NLIN lines (LINFEM), element segments IASNC, element node pointers MPMNPC
// and end nodes MNPC. Always work.
void PRIBOT(std::span<std::int32_t> ISTBOT, std::span<const std::int32_t> MSOPT,
            std::span<const std::int32_t> IPSCP, std::span<const float> SOIPAR, int NSEG,
            std::span<const std::int32_t> IASEDA, int NWSEG, std::span<double> SOIREC, int NSOIL,
            std::span<const double> COORD, int NNOD, int NELEM, int NLIN,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC, int unit,
            int& IERR);

// VIV response plots; called only with VIV loads, so always work.
void PRIVIV(std::span<std::int32_t> IWA, std::span<std::int32_t> MPFDYN, int unit, int& IERR);

// Coupled-host result processing, once per time step of a nonlinear run.
// Work when the input file (unit INSPAR(1)) holds the line "START VELKOR
// RESULT PROCESSING" or "VELKOR STANDARD RESULT PROCESSING"; the first call
// looks, later calls keep its finding. IPTAB is the table of array starts;
// the arguments follow the host driver's order (see the header of each).
void ONRESP(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB, float DT, float T,
            std::span<const double> COODEF, std::span<const double> COORD,
            std::span<const double> ELRES, std::span<const double> DELRES, int NNOD, int NEL,
            int NCOMP, int ITDMET, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IASEDA, int NI, std::span<const float> RASEDA, int NR,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int ISTWIN,
            int ISEWIN, int IMOM, int ISHEAR, int ICURV, int ICONT, int ILAST, int IKEYU, int ISERU,
            int unit, int& IERR);

// Forgets what ONRESP found in the input file; for tests.
void onresp_reset();

}  // namespace tendra
