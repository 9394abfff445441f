// Phase 3: the first values of every registered object, sent at once, and
// the divestiture of the attributes other federates drive.
#include <string>

#include "coupling/hla_coupled_steps.h"
#include "coupling/hla_wrappers.h"

namespace tendra::coupled_hla {

bool send_first_values(Setup& s) {
  return s.model_failure("initial values of the coupled objects not available yet");
}

bool discover_remote_objects(Setup& s) {
  return s.model_failure("discovery of the remote coupled objects not available yet");
}

}  // namespace tendra::coupled_hla
