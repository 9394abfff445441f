// The component store of the coupled run as the body force code reaches
// it: a directory of (count, first item) per (code, owner), owners the
// bodies 1..NBDY and one more after them; the identifier of each item; and
// per item a window of NSTO values, one per storage step (item t, step s at
// word (t - 1) NSTO + s). Values move by identifier with GATHRV.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Body arrays of the coupled run that hold the store: the directory, the
// identifier list, the storage flag of each code (paging) and the values;
// word 8 of array 657 is the number of codes, word 9 the number of items
// and word 10 the window length NSTO.
inline constexpr int store_directory_array = 651;
inline constexpr int store_identifier_array = 652;
inline constexpr int store_flag_array = 654;
inline constexpr int store_values_array = 660;

struct ComponentStore {
  std::span<const std::int32_t> directory;  // 2 x ncodes x (NBDY + 1)
  std::span<const std::int32_t> ids;        // identifier of each item
  int ncodes = 0;
  int nsto = 0;
  std::span<float> values;
};

// Moves VALUES(i), identifier FIRST_ID + i - 1, to (MODE 1) or from (MODE 2)
// row ROW of the items of (CODE, OWNER); identifiers the pair does not hold
// are left alone.
void store_values(int MODE, const ComponentStore& store, int CODE, int OWNER, int ROW,
                  int FIRST_ID, std::span<float> VALUES, int LPRINT, int& IERR);

}  // namespace tendra
