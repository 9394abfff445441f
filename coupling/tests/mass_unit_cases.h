// The mass units the coupled set-ups accept (the tonne and the kilogram,
// each in its spellings, followed by blanks) with their force factor and
// line modulus, and texts they refuse (factor and modulus 0).
#pragma once

namespace tendra::test {

struct MassUnitCase {
  const char* first;   // control word 9
  const char* second;  // control word 10
  int ierr;
  float factor, modulus;
};

inline constexpr MassUnitCase kMassUnitCases[] = {
    {"kg", "    ", 0, 1.0F, 7.0e10F},   {"KG", "    ", 0, 1.0F, 7.0e10F},
    {"Kg", "    ", 0, 1.0F, 7.0e10F},   {"kG", "    ", 0, 1.0F, 7.0e10F},
    {"MG", "    ", 0, 1000.0F, 7.0e7F}, {"Mg", "    ", 0, 1000.0F, 7.0e7F},
    {"mg", "    ", 0, 1000.0F, 7.0e7F}, {"mG", "    ", -1, 0.0F, 0.0F},
    {"KG", "X   ", -1, 0.0F, 0.0F},     {"KG", "   1", -1, 0.0F, 0.0F},
    {"kgs", "    ", -1, 0.0F, 0.0F},    {"KGS", "    ", -1, 0.0F, 0.0F},
    {" kg", "    ", -1, 0.0F, 0.0F},    {"t", "    ", -1, 0.0F, 0.0F},
};

}  // namespace tendra::test
