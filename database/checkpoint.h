// Checkpoint listings of the array database, for diagnosis in the print
// file: the raw control-array table (DMSCKP) and the formatted list of the
// defined arrays with their names (DMSLST). Both only read the control data.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// Control-array table at checkpoint ICKP of ROUTINE on unit MCM(4) (written
// without checking the unit): the header rows 1..5 and the arrays
// NFIRST..NLAST. NFIRST is raised to 6 and both limits are lowered to NLA;
// the changed limits are returned.
void DMSCKP(std::string_view ROUTINE, std::span<const std::int32_t> MCM, int ICKP, int& NFIRST,
            int& NLAST);

// Listing of the array database at checkpoint LABEL on unit MCM(4); nothing
// when MCM(4) is not positive. Names come from the name table when there is
// one; a name that does not decode lowers the error counter MCM(3).
void DMSLST(std::span<std::int32_t> MCM, int LABEL);

}  // namespace tendra
