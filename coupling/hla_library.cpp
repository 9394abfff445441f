/*
 * Answers the presence query with a constant, without any run-time check.
 */
#include "coupling/hla_library.h"

namespace tendra {

bool HLA_LIB_ENABLED() {
  return true;
}

}  // namespace tendra
