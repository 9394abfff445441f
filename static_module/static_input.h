// The static input reader INPSTA: the 21-entry data-group table of the
// static module, the legality of a group for the analysis type, the default
// analysis parameters of groups left out, and the input stores (arrays 11
// INTINP, 12 REAINP, 13 IDGINT, 14 IDGREA) that the system generation and
// the static analysis read back by group number.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_groups.h"
#include "static_module/run_control_groups.h"

namespace tendra {

// Group numbers of the static data-group table.
enum StaticGroup {
  kGroupControl = 1,
  kGroupPrintSwitches = 2,
  kGroupRunId = 3,
  kGroupEnvironmentId = 4,
  kGroupStaticCondition = 5,
  kGroupProcedure = 6,
  kGroupCatenary = 7,
  kGroupStcat = 8,
  kGroupCatfem = 9,
  kGroupStafem = 10,
  kGroupFem = 11,
  kGroupVariation = 12,
  kGroupOffset = 13,
  kGroupCurrentIncrements = 14,
  kGroupForceIncrements = 15,
  kGroupPrintControl = 16,
  kGroupStressfree = 17,
  kGroupBottom = 18,
  kGroupDragAmplification = 19,
  kGroupVisualisation = 20,
  kGroupEnd = 21,
};

// Keywords of STATIC_GROUP_TABLE, 12 characters each, group 1 first.
IdTable STATIC_GROUP_TABLE();

// Sections and statuses of the table, 10 characters each, as a run starts.
struct StaticGroupClass {
  std::string sections;
  std::string status;
};
std::vector<StaticGroupClass> static_group_classes();

// Run controls that the input reader returns to the driver.
struct StaticRunControls {
  int analysis_type = 0;
  int run_type = 0;
  int procedure = 0;
};

// Reads the static input file (the card reader's input unit) into the input
// stores. ids: the ten identifier texts; titles: the three title lines.
// key and MPFSTA: the array key and file-pointer table of the static
// results file, read from the basis run on a restart. lpri is set from
// installation parameter 2. IERR 0, or as the failure table: -1 (100, or
// the end of input, or the version refused), -2 store full, -3 first group
// not group 1, -6 group errors, -7 mandatory group missing, -8 defaults,
// -9 trimming the stores.
void INPSTA(std::span<std::int32_t> IWA, std::span<const std::string> files,
            std::span<std::int32_t> key, StaticIdentifiers ids, std::span<std::int32_t> MPFSTA,
            std::span<std::string, 3> titles, StaticRunControls& controls,
            std::string_view time_text, std::string_view date_text, int nltyp, int nonce, int base,
            int& lpri, int& IERR);

// Result 0 when one of the group's section letters (up to the first blank)
// is among the allowed letters; otherwise -1, the message, the error-stack
// report and the group's cards skipped up to the next identifier.
void LEGDGR(int analysis_type, std::string_view sections, std::string_view allowed,
            const IdWords& words, int unit, int& result);

// Inserts the defaults of groups 7 and 9 when they were not given and their
// status is DEFAULT: four catenary estimates of -1000.0, and for group 9 the
// load-group block of VOLU, DISP, SFOR and, when group 5 names a current
// profile, CURR, one load group each. Echoes them; result 0, or -2 when the
// stores are full.
void INSDEF(std::span<std::int32_t> INTINP, std::span<float> REAINP, int& ipint, int& iprea,
            std::span<std::int32_t> IDGINT, std::span<std::int32_t> IDGREA,
            std::span<std::int32_t> given, std::span<const StaticGroupClass> classes, int ngroups,
            int unit, int& result);

// The visualisation-storage table of the run: three flags per line of the
// riser system (column-major, lines first), and the number of lines.
std::span<std::int32_t> visualisation_flags();
int visualisation_lines();

}  // namespace tendra
