// The services of the results subsystem that the time-domain drivers call:
// the step writers of the dynamic result file (results/step_results.h) and
// of the export files, the transformation of stored steps into time series
// (results/time_series.h), the end-of-run outputs (the seafloor results in
// results/seafloor_results.h, the VIV response plots in results/viv_plots.h)
// and the coupled-host result processing (results/coupled_host_results.h).
// The export writers and the end-of-run driver are not built yet: each
// fails by name (the line "<name> not available yet", IERR -1, reported)
// when it is given work (a record to export, envelopes or statistics to
// output, VIV loads), and returns IERR 0 otherwise, so that no run with
// results to produce is taken for done.
//
// Common arguments: KEYDYN the key record and MPFDYN the file-pointer table
// of the dynamic result file; ITDMET 1 linear, 2 nonlinear analysis.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "dynamic_module/results/coupled_host_results.h"
#include "dynamic_module/results/seafloor_results.h"
#include "dynamic_module/results/step_results.h"
#include "dynamic_module/results/time_series.h"
#include "dynamic_module/results/viv_plots.h"

namespace tendra {

// Export writers: one record of NITEM items of NVAL values at TIME on IUNIT
// in format IFORM (1 ASCII, 2 binary); work for any format above 0.
void ASCDIS(int IUNIT, int IFORM, double TIME, std::span<const std::int32_t> LIST,
            std::span<const float> VALUES, int NITEM, int NVAL, int unit, int& IERR);
void ASCFOR(int IUNIT, int IFORM, double TIME, std::span<const std::int32_t> LIST,
            std::span<const float> VALUES, int NITEM, int NVAL, int unit, int& IERR);
void ASCCNT(int IUNIT, int IFORM, double TIME, std::span<const std::int32_t> LIST,
            std::span<const float> VALUES, int NITEM, int NVAL, int unit, int& IERR);
void ASCTRA(int IUNIT, int IFORM, double TIME, std::span<const std::int32_t> LIST,
            std::span<const float> VALUES, int NITEM, int NVAL, int unit, int& IERR);
void ASCCUR(int IUNIT, int IFORM, double TIME, std::span<const std::int32_t> LIST,
            std::span<const float> VALUES, int NITEM, int NVAL, int unit, int& IERR);
void ASCSST(int IUNIT, int IFORM, double TIME, std::span<const std::int32_t> LIST,
            std::span<const float> VALUES, int NITEM, int NVAL, int unit, int& IERR);

// Key file of export kind KIND (1 displacements, 2 forces, 3 curvatures, 4
// strains and stresses, 5 transformation matrices, 6 contact forces) on
// IUNIT for the data file NAME of format IFORM (1 ASCII, 2 binary): LIST
// the selection list (line, segment, local and global number per entity),
// COUNTS the number of values of each entity. Always work.
void PRISTO(int KIND, int IUNIT, std::string_view NAME, int IFORM,
            std::span<const std::int32_t> LIST, std::span<const std::int32_t> COUNTS, int unit,
            int& IERR);

// End-of-run statistics, envelopes, seafloor and VIV outputs of analysis
// type IANAL over the work array IWA: NNOD nodes and NEL elements with
// statistics, NEXT the next array number (in and out), IDISP/IFORC/ICURV the
// output switches, LKEY the key-results level, NSAMP the statistics sample
// counter (N + 1 after N samples), IVIV 1 with VIV loads, the IP* the start
// positions of the 30-word records, the extra real array and the node and
// element statistics. Work with statistics (a switch on and at least two
// samples) or VIV loads.
void ENTOFI(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, int IANAL, int NNOD, int NEL, int NDOF, int& NEXT,
            int IDISP, int IFORC, int ICURV, int LKEY, int NCNT1, int NCNT2, int NSAMP, int NCNT3,
            int IXTRA, int IVIV, int IPINT, int IPREA, int IPXTRA, int IPNSTA, int IPESTA, int unit,
            int& IERR);

// Extremes of the pipe line (line 1 of LINFEM) and of the NCP contact points
// into the extremes file. Work when line 1 has elements or there are contact
// points.
void PRIEXT(int NW, std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const float> PROP, std::span<const std::int32_t> IPROP,
            std::span<const double> COORD, std::span<const std::int32_t> LINFEM, float WATER1,
            float WATER2, double T0, std::span<const double> EXT, int NCP,
            std::span<const float> SUPERB, int unit, int& IERR);

}  // namespace tendra
