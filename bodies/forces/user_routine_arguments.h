// The nine arguments that the user routines gfexfo_, hcomp_, dpexfo_ and
// dpref_ start with (cpexfo_ its first six), as addresses: the integer, real
// and double views of the body-system work array, its array start table,
// the body storage's mode value, the current-item record (body, motion
// kind, ninth body word, as STOR_SELECT left them), and the item's
// parameter set: the number of its state columns, its entry in the
// parameter-range table (so that the routine sees the first column and the
// one after the last) and the x, y, z of its first column (STOR_COL_POS).
// Empty arrays go as the address of a zero, so that a routine may read the
// first word of every argument.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>

#include "base/one_based.h"

namespace tendra {

struct UserRoutineHead {
  std::array<void*, 9> args{};
  // What the addresses point to when the caller has nothing to give.
  std::int32_t zero_int = 0;
  float zero_real = 0.0F;
  double zero_double = 0.0;
  std::array<std::int32_t, 3> item{};  // body, motion kind, ninth word
  std::int32_t count = 0;              // columns of the parameter set

  UserRoutineHead() = default;
  UserRoutineHead(const UserRoutineHead&) = delete;
  UserRoutineHead& operator=(const UserRoutineHead&) = delete;
};

// Fills HEAD for the item whose parameter set is entry ENTRY (from 1) of
// RANGES; an entry outside the table gives an empty set.
void user_routine_head(UserRoutineHead& HEAD, std::span<std::int32_t> IWORK, f1view<float> RWORK,
                       f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
                       std::span<const std::int32_t> RANGES, int ENTRY);

// The address of the first element of A, or of FALLBACK when A is empty.
template <class T>
void* user_argument(std::span<T> A, T& FALLBACK) {
  return A.empty() ? static_cast<void*>(&FALLBACK)
                   : static_cast<void*>(const_cast<std::remove_const_t<T>*>(A.data()));
}

}  // namespace tendra
