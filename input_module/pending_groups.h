// Data groups that the input module recognises but has no reader for, such
// as a component group number without a component kind. Each such group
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

}  // namespace tendra
