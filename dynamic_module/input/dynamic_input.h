// The dynamic input INPDYN: the 41-entry data-group table of the dynamic
// module with the status of each group per analysis type, the dispatch of
// each group to its reader, the defaults of groups left out, the checks of
// the combination of groups after END, and then the reading of the system
// file and the model database. Everything read is left in the control arrays
// 101 (integers), 102 (reals), 103 and 104 (start of each group's data in
// 101 and 102, 0 for a group not given) and 197 (file names).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_groups.h"
#include "dynamic_module/input/dynamic_input_support.h"

namespace tendra {

// Group numbers of the dynamic data-group table used by name.
enum DynamicGroup {
  kDynControl = 1,
  kDynPrintSwitches = 2,
  kDynFreeVibration = 3,
  kDynEigenPrint = 4,
  kDynRegularAnalysis = 5,
  kDynRegularLoad = 6,
  kDynRegularMotion = 7,
  kDynRegularPrint = 8,
  kDynIrregularResponse = 9,
  kDynIrregularWaveProc = 10,
  kDynIrregularMotion = 11,
  kDynIrregularTime = 12,
  kDynSpectrumSurge = 13,
  kDynSpectrumSway = 14,
  kDynSpectrumYaw = 15,
  kDynFourierPrint = 16,
  kDynTimeDomain = 17,
  kDynNonlinear = 18,
  kDynDisplacementStorage = 19,
  kDynForceStorage = 20,
  kDynCurvatureStorage = 21,
  kDynSlugForce = 22,
  kDynMultiVessel = 23,
  kDynVesselPosition = 24,
  kDynNodalForces = 25,
  kDynElementElongation = 26,
  kDynStaticLoad = 27,
  kDynEnvelope = 28,
  kDynFrequencyDomain = 29,
  kDynStrokeStorage = 30,
  kDynCurrentVariation = 31,
  kDynVisualisation = 32,
  kDynTensionVariation = 33,
  kDynWaveSeries = 34,
  kDynWaveMotionSeries = 35,
  kDynLowMotionSeries = 36,
  kDynTimeDomainLoad = 37,
  kDynHla = 38,
  kDynFlowData = 39,
  kDynKinematics = 40,
  kDynEnd = 41,
};

// Keywords of DYN_DATA_GROUPS, 12 characters each, group 1 first.
IdTable DYN_DATA_GROUPS();

// Section letters and statuses of the table, 10 characters each, as an input
// starts ("MANDATORY ", "DEFAULT   ", "OPTIONAL  ", "ILLEGAL   ").
struct DynamicGroupClass {
  std::string sections;
  std::string status;
};
std::vector<DynamicGroupClass> dynamic_group_classes();

// Reads the dynamic input (the card reader's input unit) and the earlier
// modules' files over the work array IWA, whose array database was restored
// from the system file; NLA is its highest array number. files: the module's
// file names (name_length characters each); run_time and run_date hhmmss and
// yymmdd. KEYDYN and MPFDYN receive the basis run's key and table in a
// restart; IDLIRR the irregular-sea file's identification record; IDLIST
// the run's identification list (at least 20 fields). NSTART is the first
// model-database array (600). IERR 0, or negative: -999 end of input while
// looking for an identifier, -2 group A1 or A3 failed, -6/-7 the internal
// flow groups, -8/-10 the HLA and visualisation combinations, minus the
// number of input errors, or the status of a failing reader of the earlier
// modules' files.
void INPDYN(std::span<std::int32_t> IWA, int NLA, std::span<const std::string> files,
            int name_length, int run_time, int run_date, std::span<std::int32_t> KEYIRR,
            std::span<std::string> IDLIRR, std::span<std::int32_t> MPFIRR,
            std::span<std::int32_t> KEYDYN, IdentificationList IDLIST,
            std::span<std::int32_t> MPFDYN, int NSTART, int& IERR);

// IERR 0 when one of the group's section letters (up to the first blank, at
// most 10) is among the legal letters (up to the first blank, at most 6);
// otherwise IERR 1, the message, a warning through the error stack and the
// group's cards skipped up to the next identifier.
void SECTES(int IANAL, std::string_view sections, std::string_view legal, const IdWords& words,
            int& IERR, int unit);

// Stores the defaults of every group not given whose status is DEFAULT (none
// in an eigenvalue analysis), recording its start in IGRP/RGRP (arrays 103
// and 104) and marking it given. IERR 0, or minus the number of groups whose
// defaults could not be stored.
void DEFGRP(std::span<std::int32_t> IINP, std::span<float> RINP, int& IPINT, int& IPREA,
            std::span<std::int32_t> IGRP, std::span<std::int32_t> RGRP, int IANAL,
            std::span<std::int32_t> given, std::span<const DynamicGroupClass> classes, int ngroups,
            int unit, int& IERR);

// The storage-flag table of the run (three flags per line of the system,
// column-major) and its number of lines, kept after INPDYN for the
// visualisation export.
std::span<std::int32_t> dynamic_storage_flags();
int dynamic_storage_lines();

// Position in array 101 of the three restart parameters of group A3 of a
// restart run (0 in any other run).
int restart_parameters_position();

// The name of module file `slot` of the run (1 to 13, in MURVAL's order:
// 3 the model database, 4 the system file, 6 the irregular-sea file, 7 the
// dynamic result file, 10 the dump) as given, trailing blanks cut; empty
// when it was not given or before INPDYN. The drivers name the file whose
// damage they find with it.
std::string dynamic_run_file_name(std::size_t slot);

// Reads the key, identification record and table of the irregular-sea
// file (unit INSPAR(23), GETKAR option 4) and checks them against the
// file's records (result_file_fits). A key that its reader refuses, or a
// table off the file, is damage of that file: reported on `unit` naming it
// (file_damage_report) and the status returned negative; 0 otherwise.
int read_irregular_sea_key(std::span<std::int32_t> KEY, std::span<std::string> IDS,
                           std::span<std::int32_t> MPF, int unit);

// As read_irregular_sea_key for the dynamic result file that a restart
// continues (unit INSPAR(24)).
int read_dynamic_result_key(std::span<std::int32_t> KEY, std::span<std::string> IDS,
                            std::span<std::int32_t> MPF, int unit);

}  // namespace tendra
