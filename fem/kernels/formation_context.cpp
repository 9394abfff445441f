#include "fem/kernels/formation_context.h"

namespace tendra {

int element_dofs(int kind) {
  switch (kind) {
    case kElementBar:
      return 6;
    case kElementBeam:
    case kElementConnector:
    case kElementFlexJoint:
      return 12;
    default:
      return 0;
  }
}

void FormationContext::set_element_kind(int kind) {
  const int n = element_dofs(kind);
  if (n > 0) ndof = n;
}

std::array<int, 15> crs5_piece_starts(int component_type, int NOB, int NSUB, int NROLL, int NDFS) {
  std::array<int, 15> s;
  s.fill(1);
  if (component_type != kCrs5) return s;
  // Three values, NSUB values, NROLL values, three NSUB x NROLL tables,
  // NDFS values and eight lists of NDFS values.
  s[0] = 2 * NOB + 1;
  s[1] = 2 * NOB + 4;
  s[2] = 2 * NOB + NSUB + 4;
  s[3] = 2 * NOB + NSUB + NROLL + 4;
  for (int k = 4; k < 7; ++k) s[k] = s[k - 1] + NSUB * NROLL;
  for (int k = 7; k < 15; ++k) s[k] = s[k - 1] + NDFS;
  return s;
}

}  // namespace tendra
