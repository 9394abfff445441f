// HLA_STATE: the data of the HLA co-simulation of a run. Here the fields
// that the reader of the group HLA COMMSPEC (INPHLA) fills; the federation
// set-up and the per-step import and export work from them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tendra {

// Names of the group's texts and objects: blank-padded to this length.
inline constexpr int kHlaNameLength = 120;

struct HLA_STATE {
  std::string HOSTNM = std::string(kHlaNameLength, ' ');  // "file://" first: file-mode federate
  int IPORT = 0;
  std::string FEDNAM = std::string(kHlaNameLength, ' ');
  std::string FDRNAM = std::string(kHlaNameLength, ' ');
  bool LVISEX = false;  // slender-system export
  int NIMPB = 0;        // imported bodies
  int NEXPF = 0;        // exported forces
  int NSEGV = 0;        // segment-length variations
  int NEXPB = 0;        // exported bodies
  int IVMINT = 0;       // vessel-motion interpolation; negative: motions from unit 57

  // The lists: absent until the group allocates them (only for a positive
  // count), one entry per card read.
  std::optional<std::vector<std::string>> IMPNAM;
  std::optional<std::vector<std::int32_t>> IMPVES;
  std::optional<std::vector<std::string>> FORNAM;
  // Line, segment, local element, end (negative: the connector next to the
  // element), then the global element and node the set-up fills.
  std::optional<std::vector<std::array<std::int32_t, 6>>> IFORCE;
  std::optional<std::vector<std::string>> SEGNAM;
  std::optional<std::vector<std::int32_t>> ISEGVA;
  std::optional<std::vector<std::string>> EXPNAM;
  // Body index: floater model k is k, vessel k is NSBODY + k; 0 when illegal.
  std::optional<std::vector<std::int32_t>> IEXPB;
};

HLA_STATE& hla_state();

// Every field back to its start value, the lists freed; for tests and for
// a set-up that reuses the block.
void hla_state_reset();

}  // namespace tendra
