// The result processing for the coupled-analysis host (VELKOR): ONRESP is
// called once per time step of a nonlinear run. Its first call reads the
// host's keyword group from the dynamic input file (from "START VELKOR
// RESULT PROCESSING" to "END VELKOR RESULT PROCESSING", or the line "VELKOR
// STANDARD RESULT PROCESSING" alone), opens the vessel-motion series and
// builds the sea surface of the animation; every call then adds the step's
// envelope statistics, vessel-motion record and animation frame.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tendra {

// The range FIRST..LAST of global element numbers of segment ISEG (within
// the line) of line ILINE: LINFEM the first and last element of each line,
// IASNC the global segment of each element, IASEDA NI words a segment
// (word 2 its first, word 3 its last element). IERR -1 after a report on
// MUNIT (labels 7000 the line, 7010 the segment).
void ELSEG(std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASEDA,
           std::span<const std::int32_t> IASNC, int NI, int ILINE, int ISEG, int NLINES, int& FIRST,
           int& LAST, int& IERR, int MUNIT);

// What the group leaves for the run.
struct CoupledHostSettings {
  int group_state = 0;  // 1: the input holds no group, nothing is done
  int line_counter = 0;
  int nlines = 0;
  int last_step = 0;  // of the run; 0 after the standard line
  std::vector<std::int32_t> stat_elements, stat_nodes;
  int stat_parameter = 0, ramp = 0, level_mode = 0;
  std::vector<std::int32_t> element_kinds;
  bool vessel_storage = false;
  int series_form = 0;  // 1 text, 0 binary
  std::string prefix;
  bool window = false;
  float t1 = 0.0f, t2 = 0.0f;
  int n = 0, frames = 0, in_interval = 0, frame = 0;
  bool file_named = false;
  std::string anim_file, anim_title;
  float xmin = -50.0f, xmax = 50.0f, ymin = -50.0f, ymax = 50.0f;
  int nx = 50, ny = 50;
  int body_files = 0, vessel_files = 0;
  std::vector<std::string> model_files;
};

// The model arrays that the group's lists need.
struct CoupledHostModel {
  std::span<const std::int32_t> LINFEM, IASNC, IASEDA, MNPC, MPMNPC;
  int NI = 0, NEL = 0;
};

// Reads the group from the input file on IUNIT (rewound first) into S at
// the first call's time T with step DT. IERR 0 (S.group_state 1 when there
// is no group), or -1 after the messages on UNIT.
void onresp_read_group(CoupledHostSettings& S, const CoupledHostModel& model, int NLINES,
                       int LAST_STEP, float T, float DT, int IUNIT, int unit, int& IERR);

// One step of the result processing; the arguments follow the nonlinear
// time step's call. IWA the work array (the wave records 60, 116, 117,
// 119, 120, 125, 134, the motion records 226 and the control arrays 15 and
// 132 are taken from it); COODEF/COORD static and current coordinates;
// ELRES/DELRES static and current element results (NCOMP an element);
// IASNC, IASEDA (NI a segment), RASEDA (NR) the segment tables; MNPC,
// MPMNPC the element nodes; ISTWIN/ISEWIN 1 on steps whose statistics and
// vessel motions are wanted; IMOM, ISHEAR, ICURV the statistics groups;
// ICONT 1 continues the statistics of an earlier run; ILAST 2 on the last
// step; IKEYU the key and statistics files' unit, ISERU the series file's.
// IERR 0, or -1 after a report; unchanged when the input has no group.
void ONRESP(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB, float DT, float T,
            std::span<const double> COODEF, std::span<const double> COORD,
            std::span<const double> ELRES, std::span<const double> DELRES, int NNOD, int NEL,
            int NCOMP, int ITDMET, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> IASEDA, int NI, std::span<const float> RASEDA, int NR,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int ISTWIN,
            int ISEWIN, int IMOM, int ISHEAR, int ICURV, int ICONT, int ILAST, int IKEYU, int ISERU,
            int unit, int& IERR);

// Forgets the state of the result processing (settings, counters, grid)
// and of the envelope statistics; for tests.
void onresp_reset();

// The settings as the first call left them; for tests.
const CoupledHostSettings& onresp_settings();

}  // namespace tendra
