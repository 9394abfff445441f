// Dispatcher of the riser-system data groups 11 to 30 (RISDES): one riser
// system per input file, reserved as the system array block S..S+31 on group
// 11, typed by one of the groups 12 to 16, with the order rules of the groups
// that need an AR system (18 to 20, 22 to 24).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// Riser-system state kept across calls: the system is complete once its
// type group was read without error; the type-group flag is 0 between group
// 11 and its type group, else 1; ONCE holds the single-occurrence flags of
// groups 18, 19, 20 and 24.
struct RiserState {
  bool complete = false;
  int type_flag = 1;
  std::array<int, 4> once{};
};

// group: 11..30. IDIM: input dimension record (element 2 advanced by the
// components a stress joint generates); A601: input control array; RISIDS:
// riser-system identifier and pipe-lay type; MAXVES, VESREF: the
// support-vessel reference list; A605 to A609, A617 to A619: the module's
// own arrays; NEXT: the next-free-array counter; UNITS: the unit names in
// force. IERR: 0; -10 when an array cannot be defined (the run stops); -1 or
// a reader's status for a failed or refused group.
void RISDES(int group, std::span<std::int32_t> IDIM, std::span<std::int32_t> A601,
            std::span<std::string> RISIDS, int MAXVES, std::span<std::string> VESREF,
            RiserState& state, std::span<std::int32_t> A605, std::span<std::int32_t> A606,
            std::span<std::int32_t> A607, std::span<std::int32_t> A608,
            std::span<std::int32_t> A609, std::span<std::int32_t> A617,
            std::span<std::int32_t> A618, std::span<std::int32_t> A619, int& NEXT,
            std::span<const std::string> UNITS, std::span<std::int32_t> IWA, int unit, int& IERR);

}  // namespace tendra
