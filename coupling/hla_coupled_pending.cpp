// The steps of the set-up not built yet: each fails by name.
#include "coupling/hla_coupled_steps.h"

namespace tendra::coupled_hla {

bool send_slender_values(Setup& s) {
  return s.model_failure("initial values of the slender systems not available yet");
}

}  // namespace tendra::coupled_hla
