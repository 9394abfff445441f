// The services of the results subsystem that the time-domain drivers call:
// the step writers of the dynamic result file and of the export files, the
// transformation of stored steps into time series, the end-of-run outputs
// and the coupled-host result processing. SELSTO counts a storage selection.
// The other services are not built yet: each fails by name (the line
// "<name> not available yet", IERR -1, reported) when it is given work (a
// stored step, stored series, envelopes or statistics to output, VIV loads,
// the coupled-host group in the input), and returns IERR 0 otherwise, so
// that no run with results to produce is taken for done.
//
// Common arguments: KEYDYN the key record and MPFDYN the file-pointer table
// of the dynamic result file; ITDMET 1 linear, 2 nonlinear analysis.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// The number of nodes (NODFLG 1) or elements that the NSPEC (line, segment,
// number) triplets of TRIPL select, with the line model as IELFEM takes it:
// each triplet counts once; a number 0 adds the segment's elements less one
// (its nodes with NODFLG 1); a negative number -n adds n minus the previous
// triplet's number minus 1. A segment IELFEM cannot find adds nothing.
int SELSTO(std::span<const std::int32_t> TRIPL, int NSPEC, int NODFLG,
           std::span<const std::int32_t> ICTL, std::span<const std::int32_t> LINFEM,
           std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC, int unit);

// Step writers: displacements, forces with element orientation, curvatures,
// the two contact arrays and the stroke; each writes one array per stored
// step under the given number and counts it in KEYDYN(1).
void STORDI(int IUNIT, std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> XCUR, std::span<const double> XSTAT, std::span<float> BUF,
            std::span<const std::int32_t> LIST, int NDOF, std::span<const std::int32_t> IEQPTR,
            int NNOD, int ISTEP, int NARR, int ITDMET, int unit, int& IERR);
void STORFO(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> ECUR, std::span<const double> ESTAT, int NRF,
            std::span<const double> TRACON, std::span<float> BUF,
            std::span<const std::int32_t> LIST, int NVAL, int NEL, int NARR, int ISTEP, int ITDMET,
            int unit, int& IERR);
void STORCU(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<const double> ECUR, std::span<const double> ESTAT, int NRF,
            std::span<float> BUF, std::span<const std::int32_t> LIST, int NCV, int NEL, int NARR,
            int ISTEP, int ITDMET, int unit, int& IERR);
void STORCP(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, std::span<float> ITEMS,
            std::span<float> POINTS, std::span<const float> ITEMS0, std::span<const float> POINTS0,
            int NARR1, int NARR2, int NITEM, int NPOINT, int ISTEP, int ITDMET, int unit,
            int& IERR);
// Work only when ISTORE or ISTATE is 1.
void CALSTR(int ITDMET, int ISTRND, int INDEX, int NLINST, std::span<const std::int32_t> LINST,
            std::span<const std::int32_t> LINTAB, std::span<const double> RAELDA, int NW,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> ELIST,
            std::span<const double> A, std::span<const double> B, std::span<const double> C,
            std::span<const double> CONSTC, int ISTORE, int ISTATE, std::span<float> STRBUF,
            std::span<double> STATE, int unit, int& IERR);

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

// Transformation of the stored steps into one time series per node or
// element: NNOD nodes over NSTEPD steps, NELF/NSTEPF force and NELC/NSTEPC
// curvature elements, with the storage flags IDISP, IFORC, ICURV. Work for a
// kind whose flag is on and which has items and steps, unless the
// environment variable TENDRA_TRANTS begins "NO" after its leading blanks:
// the transformation is then skipped with its notes (print file and
// terminal) and IERR 0.
void TRANTS(int IUNIT, std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN, int NNOD,
            int NSTEPD, int NELF, int NSTEPF, int NELC, int NSTEPC, int NDOF, int NVAL, int NCV,
            int IRUNCO, int IDISP, int IFORC, int ICURV, std::span<float> DISBUF,
            std::span<float> FORBUF, std::span<float> CURBUF, std::span<float> WORK, int LWORK,
            int unit, int& IERR);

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
