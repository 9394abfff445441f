// Result print of the drag chains: per chain a point table on the print file
// and a force table row, and XZ, YZ and XY configuration blocks on the
// key-results file, each chain evaluated at its node's current position
// without changing the stored lay.
#pragma once

#include <span>

namespace tendra {

// KIND 0 static, else dynamic; ISTEP the load step; IPTAB > 0 point tables,
// ITAB > 0 force table, IKVX > 0 plot blocks. RECORDS holds NCHAIN records
// of LREC words with NP lay points each; COORD the nodal X, Y, Z by global
// node. A failing evaluation ends the print with a warning under "DCEPRI"
// (1000); IERR is 0.
void DCEPRI(int KIND, int ISTEP, int IPTAB, int ITAB, int IKVX, std::span<double> RECORDS,
            int LREC, int NCHAIN, int NP, std::span<const double> COORD, int unit, int& IERR);

}  // namespace tendra
