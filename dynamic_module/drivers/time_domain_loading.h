// Set-up of the time-domain loading of group E13 before the time loop: the
// segment-length variations (arrays 245, 246), temperature and flow tables
// (362, 368), boundary changes (251, 252), the time-domain VIV loads (247,
// 248 and the arrays of the VIV import) and the winch speed tables (208,
// 209) that the per-step routines read.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Present flags of INITDL, one word each, in this order.
enum TimeLoadFlag : int {
  kTdlSegmentFlag = 0, kTdlTemperatureFlag, kTdlFlowFlag, kTdlVivFlag, kTdlBoundaryFlag,
  kTdlWinchFlag, kTdlFlagCount
};

// The load entries of the E13 block (E13I at the group's integer start,
// E13R the group's reals, in input order) turned into their arrays with the
// time step DT. FLAGS(kTdl*Flag) is set to 1 for each load type initialised
// (the caller clears them). KEY6, KEY69: KEYPAR(6) values per element of the
// element data, KEYPAR(69) elements. IERR -1 after any failure, reported
// under "INITDL" at 2007 (segment length, winch runs), 2008 (temperature),
// 2009 (flow), 2010 (boundary change) or 2011 (VIV).
void INITDL(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB,
            std::span<const std::int32_t> E13I, std::span<const float> E13R, double DT,
            std::span<std::int32_t> FLAGS, int KEY6, int KEY69, int unit, int& IERR);

// Gives the node boundary lists (arrays 380 to 382) room for every node
// when FLAGS (INITDL's present flags) hold boundary changes or winch runs,
// which may put any node on a list. IERR -1 after a report under "INITDL"
// (2010 boundary changes, 2007 winch runs) when they cannot have it.
void check_time_domain_loads(std::span<std::int32_t> IWA, std::span<const std::int32_t> FLAGS,
                             int unit, int& IERR);

// The present flags of the basis run of a restart, from the entries of its
// time-domain loading group, which the restart keeps among its input
// arrays. False when a load's arrays are not as the basis run left them in
// its dump (the flags then still tell which loads it had).
bool restart_time_domain_loads(std::span<std::int32_t> IWA, std::span<std::int32_t> FLAGS);

// The boundary changes due in the step (T - DT, T] (CHGBOU), with the
// equation system and the base constraint coefficients (array 158) set up
// again when any applied. IERR as CHGBOU's.
void change_time_domain_boundaries(std::span<std::int32_t> IWA, double T, double DT, int unit,
                                   int& IERR);

// The winches run over the sub-step of length H ending at T (ADM_RUNWINCH
// from the speed tables 208 and 209), then the feed of the step taken off
// the winch nodes (TENUPD mode 1). A winch point passing a node sets the
// equation system and array 158 up again and ITOPO to -1 (else ITOPO is
// left). IERR as ADM_RUNWINCH's.
void run_time_domain_winches(std::span<std::int32_t> IWA, double T, double H, int& ITOPO,
                             int unit, int& IERR);

// After a step's state was restored from its save areas: the equation
// system set up again for the node status table as restored, and the
// constraint coefficients (array 22) taken from their restored base (array
// 158), when a winch point passed a node in the attempt given up. IERR as
// the set-up's (kMisplacedProfile for a profile not at the free region).
void restore_time_domain_topology(std::span<std::int32_t> IWA, int unit, int& IERR);

// The winches' new feed added after the prescribed motions of the sub-step
// are set (TENUPD mode 0). IERR as TENUPD's.
void feed_time_domain_winches(std::span<std::int32_t> IWA, int unit, int& IERR);

// Segment lengths (UPDSEG), element temperatures and main-riser-line
// pressures (UPTAPV) at time T, as FLAGS ask. IERR as UPTAPV's.
void vary_time_domain_loads(std::span<std::int32_t> IWA, std::span<const std::int32_t> FLAGS,
                            double T, int unit, int& IERR);

// NVAR segment-length variations of ISPEC (line, local segment per
// variation) and RSPEC (start, end, rate) into IVAR (6 words each) and, with
// IFLAG 0, RVAR (4 doubles: start and end rounded to whole steps DT, rate,
// last update). NIDATS: words per segment column of IASEDA. Writes
// KEYPAR(83). IERR -1 (label 1000) for a line or segment the model lacks or
// variations of one segment that overlap in time.
void INISEG(int NVAR, int IFLAG, int NIDATS, std::span<std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINFEM, double DT, std::span<const std::int32_t> ISPEC,
            std::span<const float> RSPEC, std::span<std::int32_t> IVAR, std::span<double> RVAR,
            int unit, int& IERR);

// The boundary changes of a load entry (ISPEC from its type word: type,
// count, file flag, then per change line, segment, node, option and the
// option's words; RSPEC the time of each change, five position values after
// it for option 1) into IBOUND (10 words each) and RBOUND (7 doubles each),
// both cleared by the caller. Writes KEYPAR(91). IERR -1 (label 7010) for a
// node the model lacks or an option other than 0, 1 and -1.
void INIBCH(std::span<const std::int32_t> ISPEC, std::span<const float> RSPEC,
            std::span<std::int32_t> IBOUND, std::span<double> RBOUND,
            std::span<std::int32_t> KEYPAR, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int unit,
            int& IERR);

// The speed tables of NWINCH winches from NRUN runs (IWNO the winch of each
// run, RRUN start, end and speed per run): defines array 208 (first point
// and point count per winch) and 209 (the times of all points, then their
// speeds) and writes KEYPAR(105), the number of points. IERR -1 for runs
// without winches (label 1001) or of a winch the model lacks (1002), -2 for
// runs of one winch that overlap in time (3500).
void INI_TDWINCH(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB, int NWINCH,
                 int NRUN, std::span<const std::int32_t> IWNO, std::span<const float> RRUN,
                 int unit, int& IERR);

// IX(1..N): the one-based permutation that orders X(1..N) ascending, equal
// values in their input order.
void SORTIX(int N, std::span<const double> X, std::span<std::int32_t> IX);

}  // namespace tendra
