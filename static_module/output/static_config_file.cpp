/*
 * Writes the nodes of the current configuration to a text file of its own and then describes that
 * file on the print file. The name is built first from the print file's name, the group and the
 * step; the file is opened on unit INSPAR(44), filled and closed before the description is
 * printed. If the open fails, an error message takes the place of both the file and its
 * description.
 */
#include "static_module/output/static_config_file.h"

#include <string_view>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"

namespace tendra {

namespace {

// v in at least `digits` digits with leading zeros; larger values keep all
// their digits, so that files of different groups and steps never share a
// name.
std::string zero_padded(int v, int digits) {
  // Widening before the negation keeps the most negative int from overflowing. The sign goes on
  // after the padding and is not counted as a digit: -5 in three digits gives "-005".
  std::string s = std::to_string(v < 0 ? -static_cast<long long>(v) : v);
  if (static_cast<int>(s.size()) < digits)
    s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
  return v < 0 ? "-" + s : s;
}

void put(int unit, const Line& ln) {
  unit_write(unit, ln.str());
}

}  // namespace

std::string config_file_name(std::string_view print_name, int group, int ngroups, int ISTEP) {
  // Left-justified, without trailing blanks; the rule applies to the last
  // path component, and the file goes beside the print file.
  const std::size_t lead = print_name.find_first_not_of(' ');
  std::string_view name = lead == std::string_view::npos ? "" : print_name.substr(lead);
  name = name.substr(0, static_cast<std::size_t>(LSTNBL(name)));
  const std::size_t slash = name.find_last_of('/');
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
  const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
  std::string prefix = "_";
  // "run1_output.txt" has 15 characters, so the first four remain and group 2 of 5 gives
  // "run1_config-lg002.asc". A component of 11 characters or fewer has nothing left to keep.
  if (last.size() > 11) {
    const std::string_view head = last.substr(0, last.size() - 11);
    prefix = std::string(head.substr(0, static_cast<std::size_t>(LSTNBL(head))));
  }
  std::string out = std::string(folder) + prefix + "_config-lg" + zero_padded(group, 3);
  // Group 6 of 5 at step 12 adds "-000011". Up to ngroups the name does not depend on the step.
  if (group > ngroups) out += "-" + zero_padded(ISTEP - 1, 6);
  return out + ".asc";
}

void CONFIG_TO_FILE(int group, int ngroups, int ISTEP, int NNODIS, int NNOD,
                    std::span<const double> COODEF, std::span<const double> DISTOT, int unit,
                    int& IERR) {
  const std::string name = config_file_name(unit_file_name(unit), group, ngroups, ISTEP);
  const int lun = INSPAR(44);
  OPNFIL(name, lun, kOpenUnknown, kAccessSequential, kFormFormatted, 0, 0, 0, INSPAR(19), IERR);
  if (IERR != 0) {
    // The status of the open is replaced before the message is built, so the print and the caller
    // both see -1.
    IERR = -1;
    unit_write(unit, "");
    put(unit, Line().X(3).A("*** ERROR RETURN FROM ROUTINE - ").A("CONFIG_TO_FILE").A(" - ***"));
    put(unit,
        Line().X(3).A("*** AT OR NEAR LABEL ").I(7000, 4).A(", IERR =").I(IERR, 5).A("   ***"));
    unit_write(unit, "");
    return;
  }
  // Seventeen significant digits give back the double that was written.
  put(lun, Line().I(NNOD, 10));
  if (NNODIS == 3 || NNODIS == 12) {
    // Rows of T: DISTOT word 3 + i + 3(j-1) is T(i,j).
    static constexpr int kRowsOfT[9] = {4, 7, 10, 5, 8, 11, 6, 9, 12};
    for (int n = 1; n <= NNOD; ++n) {
      Line ln;
      ln.I(n, 10);
      const std::size_t c = 3 * static_cast<std::size_t>(n - 1);
      for (std::size_t k = 0; k < 3; ++k) ln.X(1).PE(COODEF[c + k], 24, 16);
      // DISTOT is read only for twelve words per node. Row 1 of T for node 2 comes from offsets
      // 15, 18 and 21.
      if (NNODIS == 12) {
        const std::size_t d = 12 * static_cast<std::size_t>(n - 1);
        for (const int w : kRowsOfT)
          ln.X(1).PE(DISTOT[d + static_cast<std::size_t>(w - 1)], 24, 16);
      }
      put(lun, ln);
    }
  }
  // Closing here frees the unit number for the file of a later call.
  unit_close(lun, kCloseKeep);

  std::string shown = name;
  if (shown.size() < 256) shown.resize(256, ' ');
  unit_write(unit, "");
  put(unit, Line().X(3).A("STATIC COORDINATES WRITTEN TO FILE ").A(shown));
  unit_write(unit, "");
  put(unit, Line().X(3).A("First line: Number of nodes (NNOD)"));
  unit_write(unit, "");
  for (const std::string_view s :
       {"Sub-sequent lines:", "COLUMN       1 : NODE NUMBER", "COLUMN       2 : X-COORDINATE",
        "COLUMN       3 : Y-COORDINATE", "COLUMN       4 : Z-COORDINATE",
        "COLUMN  5 -  7 : I1-axis (nodal base vector)",
        "COLUMN  8 - 10 : I2-axis (nodal base vector)",
        "COLUMN 11 - 13 : I3-axis (nodal base vector)"}) {
    put(unit, Line().X(3).A(s));
  }
  IERR = 0;
}

}  // namespace tendra
