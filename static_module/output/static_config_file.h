// The static configuration file: coordinates (and nodal base vectors) of the
// current configuration, in the form the stressfree-configuration reader
// takes, one file per call beside the print file.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Name of the configuration file for print file `print_name`, load group
// `group` of `ngroups` and step ISTEP: the last path component without its
// last 11 characters (or "_" when it has no more), "_config-lg" and the group
// in at least three digits, for group > ngroups "-" and ISTEP - 1 in at least
// six digits, then ".asc"; in the print file's folder.
std::string config_file_name(std::string_view print_name, int group, int ngroups, int ISTEP);

// Writes NNOD node records (n, x, y, z and, for NNODIS = 12, the rows of the
// nodal system T from DISTOT) to the configuration file of the call and
// describes the file on the print file. IERR 0, or -1 when the file cannot
// be opened (message on the print unit, no error-stack report).
void CONFIG_TO_FILE(int group, int ngroups, int ISTEP, int NNODIS, int NNOD,
                    std::span<const double> COODEF, std::span<const double> DISTOT, int unit,
                    int& IERR);

}  // namespace tendra
