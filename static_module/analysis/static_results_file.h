// The static results file ifnsta: the opening records written after the
// start configuration (STAFIL) and the restart read that continues a basis
// run's file (INISTA). File arrays: 1 control record (20 words), 2 KEYPAR,
// 3 RKEY (15), 4 run title (45 words), 5 RASEDA, 6 MNPC, 7 MPMNPC,
// 8 IASEDA, 9 IASNC, 10 LINFEM, 11 IDRIS, 12 start coordinates, 13 AXFCAT,
// 14 stress parameters, then per step k: 3k+12 DISTOT, 3k+13 COODEF,
// 3k+14 ELRES.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Words of the control record (file array 1).
inline constexpr int kControlWords = 20;
inline constexpr int kTitleWords = 45;

// Positions in INTINP and REAINP of the load-group control data and real
// data of the procedure's analysis-parameter group (procedures 3, 4, 5),
// read through IDGINT and IDGREA of the work array; both 0 for procedures 1
// and 2 or a group not given.
struct AnalysisGroupPositions {
  int integers = 0;
  int reals = 0;
};
AnalysisGroupPositions analysis_group_positions(std::span<std::int32_t> IWA, int ICMETH);

// NSTEPS of the run: the load steps of all load groups of the procedure's
// analysis-parameter group (0 for procedures 1 and 2).
int run_load_steps(std::span<std::int32_t> IWA, int ICMETH);

// The control record of a run that is not a restart, as STAFIL writes it
// and the driver writes it again at the end: analysis type, ICMETH, NELSTR,
// NNOD, length of MNPC, NTOT (0 for procedure 1) and NSTVAR; the rest 0.
// KEYPAR and MPAR are arrays 15 and 16 of IWA.
std::array<std::int32_t, kControlWords> start_control_record(std::span<std::int32_t> IWA,
                                                             int analysis_type, int ICMETH,
                                                             int NSTVAR);

// Packs the three 60-character title lines into 45 words, four characters a
// word, blank-filled.
void pack_run_title(std::span<const std::string> title, std::span<std::int32_t> words);

// Writes the opening records on ifnsta (unit): identification text and key,
// file arrays 1-5 and 8-11, then 12 (COOIN, or COOREF for procedure 5) and
// 13 (AXFCAT, not for procedure 5: NELSTR values, zeros when the start gave
// fewer), then the pointer table. key word 1 counts the arrays. ids holds the
// identification texts (key word 5 of them, place 2 the run identifier).
// MPAR is array 16 of IWA. IERR -1 on a failed transfer (reported).
void STAFIL(std::span<std::int32_t> IWA, int analysis_type, int ICMETH, int NSTVAR, int unit,
            std::span<std::int32_t> key, std::span<std::string> ids, std::span<std::int32_t> MPFSTA,
            std::span<const std::string> title, std::span<const std::int32_t> KEYPAR,
            std::span<const float> RKEY, std::span<const std::int32_t> IASEDA,
            std::span<const float> RASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IDRIS,
            std::span<const double> COOIN, std::span<const double> COOREF,
            std::span<const double> AXFCAT, int LUNPRI, int& IERR);

// The basis run's static results file on `unit` as a restart from load
// step `step` continues it, its key and table read into KEY and MFP: a
// table of the arrays up to that step at least; the table, the
// names and every stored array whole among the file's records and before
// its next free record; the control record, and the arrays of the steps up
// to `step`, when stored, of the lengths of the model (KEYPAR and MPAR,
// arrays 15 and 16 of IWA, in core). False when the file does not hold
// that, after the damage is reported on LUNPRI (file_damage_report), or
// when a read failed (reported).
bool basis_results_fit(std::span<std::int32_t> IWA, int unit, std::span<std::int32_t> KEY,
                       std::span<std::string> ids, std::span<std::int32_t> MFP, int step,
                       int LUNPRI);

// Restart read: the basis run's key, identification texts and pointer table
// from ifnsta (GETKAR code 4), then this run's control record (steps NTOT =
// NSTEPS + NVX, NVX = NSTVAR, or the variation steps after the restart step
// KEYPAR(47) when that lies beyond the load steps), KEYPAR and title
// appended as file arrays 1, 2 and 4, and the key and table written back.
// IERR -1 on a failed transfer (reported).
void INISTA(std::span<std::int32_t> IWA, int analysis_type, int ICMETH, int NSTVAR, int unit,
            std::span<std::int32_t> key, std::span<std::string> ids, std::span<std::int32_t> MPFSTA,
            std::span<const std::string> title, std::span<const std::int32_t> KEYPAR, int LUNPRI,
            int& IERR);

}  // namespace tendra
