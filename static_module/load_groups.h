// The load-group block of the finite-element analysis parameters (CATFEM,
// STAFEM and FEM ANALYSIS PARAMETERS): its reader, its layout in the input
// stores, and its echo. The static analysis walks the block load group by
// load group: header words 1 to 112, then the integer data of each group
// (NSTEP, MAXIT, entries of code, count and count data words); the real data
// (RACU, then the entries' reals) follow the head in REAINP.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tendra {

inline constexpr int kLoadTypes = 18;
inline constexpr int kOnceOnlyLoadTypes = 17;
inline constexpr int kMaxLoadGroups = 18;
inline constexpr int kLoadBlockHeader = 112;
inline constexpr int kLoadSlotWord = 78;
inline constexpr int kBoundaryFlagWord = 95;

// Load-type codes used outside the reader.
inline constexpr int kLoadVolu = 1;
inline constexpr int kLoadDisp = 2;
inline constexpr int kLoadSfor = 3;
inline constexpr int kLoadCurr = 4;

// One load group as stored: its integer data (NSTEP, MAXIT, entries) and
// its real data (RACU, entries).
struct LoadGroupData {
  std::vector<std::int32_t> ints;
  std::vector<float> reals;
};

// A loading sequence: the groups and what the block's header derives from
// them. slots(k), k = 1..17: group applying type k, 0 none, -g excluded by
// its friction alternative in group g; boundary(g) = 1 when group g has BOUN.
struct LoadSequence {
  std::vector<LoadGroupData> groups;
  std::array<std::int32_t, kOnceOnlyLoadTypes> slots{};
  std::array<std::int32_t, kMaxLoadGroups> boundary{};
  int total_steps = 0;

  // Adds a group of NSTEP, MAXIT, RACU and the given data-free load types,
  // applying each in the group's slot.
  void add_plain_group(int nstep, int maxit, float racu, std::span<const int> types);
};

// The block as the stores hold it: header and group integer data; the real
// data of all groups in order.
void load_block_words(const LoadSequence& seq, std::vector<std::int32_t>& ints,
                      std::vector<float>& reals);

// Prints the loading sequence (on a new page) and checks each boundary
// change record, marking a bad value and setting status to -2.
void echo_loading_sequence(const LoadSequence& seq, int unit, int& status);

// Reads the group `group` (9 CATFEM, 10 STAFEM, 11 FEM) with the identifier
// card current. run_type 2 compares the loading sequence with the basis
// run's block at ip_old_int / ip_old_real (moved past its head). Status as
// the failure table of the reader: -1, -997, -999; -2 when only the echo of
// a boundary change found a bad value (positions advanced); -2 also when the
// block would pass the end of a store.
void LOSGB7(int group, int run_type, std::span<std::int32_t> INTINP, std::span<float> REAINP,
            int& ipint, int& iprea, int& ip_old_int, int& ip_old_real, int nltyp, int nonce,
            int restart_step, int unit, int& IERR);

}  // namespace tendra
