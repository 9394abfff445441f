/*
 * Keeps one process-wide HLA_STATE, built on first use; a reset assigns over it, so references
 * stay valid.
 */
#include "coupling/hla_state.h"

namespace tendra {

HLA_STATE& hla_state() {
  static HLA_STATE state;
  return state;
}

void hla_state_reset() { hla_state() = HLA_STATE{}; }

}  // namespace tendra
