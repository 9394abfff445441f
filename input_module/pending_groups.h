// Data groups whose readers this build of the input module does not have:
// the environment and support-vessel families (ENVDES, TRADES), contact
// surfaces, floater forces and stress joints, main riser lines, pipe-in-pipe
// and winches, and the components other than CRS1 and CRS3. Each such group
// is recognised, its card images are skipped and it fails with a message, so
// that its data never silently go missing from a database marked usable.
#pragma once

#include <string_view>

namespace tendra {

// Skips the cards of data group `group` (its identifier card current) up to
// the next identifier card, which becomes current, and fails the group:
// IERR = -1, reported under `reader` (label 7000) after the message that
// the group is not supported yet.
void skip_pending_group(std::string_view reader, int group, int unit, int& IERR);

// Dispatchers of the environment groups 31 to 44 and the support-vessel
// groups 45 to 60: every group fails through skip_pending_group.
void ENVDES(int group, int unit, int& IERR);
void TRADES(int group, int unit, int& IERR);

// Name of the component reader of group 101..117 ("CMPD01".."CMPD17").
std::string_view component_reader_name(int group);

}  // namespace tendra
