/*
 * Turns a group number into its entry in the input record or into its printed heading, so that
 * callers can handle groups by number although each entry has its own type.
 */
#include "viv_module/input/viv_group_table.h"

#include <cassert>

namespace tendra {

namespace {

// The order must follow the VivGroup numbers, since the heading is found by position alone: group
// 5 is element 4.
constexpr std::string_view kVivGroupNames[kVivGroups] = {
    "PELTOS CONTROL INFORMATION",
    "WORK ARRAY DIMENSION",
    "EIGENVALUE ANALYSIS PARAMETERS",
    "EIGENVALUE PRINT OPTIONS",
    "SECTION PROPERTY SPECIFICATION",
    "RESPONSE ANALYSIS PARAMETERS",
    "VIVRESPONSE FATIGUE DAMAGE",
    "PELTOS RESULT PRINT",
    "PROPERTY EXCITATION ZONE",
    "PROPERTY ADDED MASS",
    "PROPERTY DAMPING FACTORS",
    "PROPERTY STROUHAL SPECIFICATION",
    "PROPERTY LIFT COEFFICIENT",
    "PELTOS RKVX PRINT",
    "END",
};

}  // namespace

// The returned reference is to the entry inside t, so writing through it changes the record. END
// has no case of its own and is reached through the default.
VivGroupEntry& viv_group(VIV_GROUP_TABLE& t, int number) {
  switch (number) {
    case kVivControl:
      return t.control;
    case kVivWorkArray:
      return t.work_array;
    case kVivEigenParameters:
      return t.eigen;
    case kVivEigenPrint:
      return t.eigen_print;
    case kVivSections:
      return t.sections;
    case kVivResponse:
      return t.response;
    case kVivFatigue:
      return t.fatigue;
    case kVivResultPrint:
      return t.result_print;
    case kVivExcitationZone:
      return t.excitation_zones;
    case kVivAddedMass:
      return t.added_mass;
    case kVivDamping:
      return t.damping;
    case kVivStrouhal:
      return t.strouhal;
    case kVivLift:
      return t.lift;
    case kVivRkvxPrint:
      return t.rkvx_print;
    default:
      break;
  }
  assert(number == kVivEnd);
  return t.end;
}

// The cast selects the overload above, which only picks a member and writes nothing; the result is
// const again for the caller.
const VivGroupEntry& viv_group(const VIV_GROUP_TABLE& t, int number) {
  return viv_group(const_cast<VIV_GROUP_TABLE&>(t), number);
}

std::string_view viv_group_name(int number) {
  return number >= 1 && number <= kVivGroups ? kVivGroupNames[number - 1] : std::string_view();
}

}  // namespace tendra
