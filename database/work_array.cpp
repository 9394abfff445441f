#include "database/work_array.h"

#include <cstddef>

namespace tendra {

// The global allocation functions align to this, so the first word of the
// block is 8-byte aligned and every double element with it.
static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ >= alignof(double));

WorkArray::WorkArray(int nwiwa) : n_(nwiwa > 0 ? nwiwa : 0) {
  // make_unique value-initialises: the block starts as zeros.
  data_ = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(n_ > 0 ? n_ : 1));
  assert(reinterpret_cast<std::uintptr_t>(data_.get()) % alignof(double) == 0);
}

}  // namespace tendra
