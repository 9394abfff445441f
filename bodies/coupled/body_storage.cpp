/*
 * Keeps one store of body, item and column data for the whole program, with the scalars of the
 * current step and the state of the allocation. ALLOCATE_STOR sizes the three array groups and
 * must come before STOR_SETUP, which records the run values and makes a first copy of the body
 * arrays. STOR_COPY_BODIES repeats that copy for a given time, and STOR_SELECT puts the data of
 * one body into the scalars. The accessors hand out references into the store, so a pointer to
 * array elements does not outlive a reallocation or a reset.
 */
#include "bodies/coupled/body_storage.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <stdexcept>

#include "base/error_stack.h"

namespace tendra {

namespace {

// The sizes and marks in `state` describe the groups beside it, so the two have to change
// together.
struct BodyStore {
  StorageBodies bodies;
  StorageItems items;
  StorageColumns columns;
  StorageScalars scalars;
  StorageState state;
};

BodyStore& body_store() {
  static BodyStore store;
  return store;
}

constexpr int kBodyGroup = 0, kItemGroup = 1, kColumnGroup = 2;

// The product is formed in 64 bits, and a negative count gives an empty array instead of a huge
// one.
std::size_t storage_extent(long long rows, long long columns) {
  return static_cast<std::size_t>(std::max(rows, 0LL) * std::max(columns, 0LL));
}

// Allocation of one group; false when the storage could not be had.
bool allocate_body_group(StorageBodies& b, int nbody, int ncomp) {
  try {
    const long long n = std::max(nbody, 0), c = std::max(ncomp, 0);
    // The group is built aside and moved into place when complete, so a failure halfway never
    // leaves a group with some arrays missing.
    StorageBodies g;
    g.STOR_BDY_STATE.assign(storage_extent(12, n), 0.0F);
    g.STOR_BDY_TRANSF.assign(storage_extent(9, n), 0.0F);
    g.STOR_BDY_MOTION.assign(storage_extent(6, n), 0.0F);
    g.STOR_FORCE.assign(storage_extent(6 * c, n), 0.0F);
    g.STOR_BDY_KIND.assign(storage_extent(1, n), 0);
    g.STOR_BDY_WORD9.assign(storage_extent(1, n), 0);
    g.copy_81.assign(storage_extent(7, n), 0.0F);
    g.copy_24.assign(storage_extent(3, n), 0.0F);
    g.copy_662.assign(storage_extent(108, n), 0.0F);
    g.copy_666.assign(storage_extent(6, n), 0.0F);
    g.copy_684.assign(storage_extent(12, n), 0.0F);
    g.ncomp = static_cast<int>(c);
    g.allocated = true;
    b = std::move(g);
    return true;
  } catch (const std::bad_alloc&) {
    // A vector throws bad_alloc when memory runs out and length_error when the size exceeds what
    // it can ever hold; the caller treats both as a failed allocation.
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool allocate_item_group(StorageItems& it, int nitem, int ncpw) {
  try {
    // At least one entry, so that the group has storage even in a run without items.
    const long long n = std::max(nitem, 1);
    // Words needed for a name of 120 characters: 30 with four characters to a word, 15 with eight.
    // A zero NCPW gives no rows and avoids the division.
    const int rows = ncpw != 0 ? std::max(120 / ncpw, 0) : 0;
    StorageItems g;
    g.STOR_ITEM_HANDLE.assign(storage_extent(1, n), 0);
    g.STOR_ITEM_HANDLE2.assign(storage_extent(1, n), 0);
    g.STOR_ITEM_NAME.assign(storage_extent(1, n), std::string(120, ' '));
    g.STOR_ITEM_NAME_PACKED.assign(storage_extent(rows, n), 0);
    g.STOR_ITEM_INFO.assign(storage_extent(4, n), 0);
    g.packed_rows = rows;
    g.allocated = true;
    it = std::move(g);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool allocate_column_group(StorageColumns& c, int ncols) {
  try {
    const long long n = std::max(ncols, 1);
    StorageColumns g;
    g.STOR_COL_POS.assign(storage_extent(3, n), 0.0F);
    g.STOR_COL_CURRENT.assign(storage_extent(3, n), 0.0F);
    g.allocated = true;
    c = std::move(g);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

// Copies `rows` values of each of the first `nbody` blocks of body array n
// into the body-group array `to`; an array without a start, or one whose
// blocks lie beyond the work array, is skipped.
template <class Read>
void copy_body_blocks(std::span<const std::int32_t> IWA, std::span<const std::int32_t> IPDMS,
                      int n, int rows, int nbody, std::vector<float>& to, Read read) {
  if (n > static_cast<int>(IPDMS.size())) return;
  const long long first = IPDMS[static_cast<std::size_t>(n - 1)];
  const long long words = static_cast<long long>(rows) * nbody;
  // The blocks are copied together or not at all: one word beyond the work array skips the whole
  // array and leaves `to` as it was.
  if (first < 1 || first + words - 1 > static_cast<long long>(IWA.size())) return;
  // The smaller count keeps the copy inside `to` as well.
  const std::size_t count = std::min(static_cast<std::size_t>(words), to.size());
  for (std::size_t k = 0; k < count; ++k) to[k] = read(first + static_cast<long long>(k));
}

}  // namespace

StorageBodies& stor_bodies() { return body_store().bodies; }
StorageItems& stor_items() { return body_store().items; }
StorageColumns& stor_columns() { return body_store().columns; }
StorageScalars& stor_scalars() { return body_store().scalars; }
StorageState& stor_state() { return body_store().state; }

// Also drops the sizes, the marks and the set-up flag that PRPFOCAL tests, along with the arrays.
void body_storage_reset() { body_store() = BodyStore{}; }

void DEALLOCATE_STOR(int LUNIT, int& IERR) {
  // Releasing a std::vector cannot fail; the labels 110, 120 and 130 of a
  // failed release have no path here.
  (void)LUNIT;
  (void)IERR;
  BodyStore& s = body_store();
  // Groups that are not marked still have room for the request and keep their contents.
  if (s.state.marked[kBodyGroup] && s.bodies.allocated) s.bodies = StorageBodies{};
  if (s.state.marked[kItemGroup] && s.items.allocated) s.items = StorageItems{};
  if (s.state.marked[kColumnGroup] && s.columns.allocated) s.columns = StorageColumns{};
}

// Groups grow but do not shrink: with room for 5 bodies a request for 3 or 5 keeps the arrays, and
// one for 8 replaces them, losing their contents. IERR is not cleared here, so it must not be
// negative on entry; it would be taken for a failed release at label 100.
void ALLOCATE_STOR(int NBODY, int NCOMP, int NITEM, int NCOLS, int NCPW, int LUNIT, int& IERR) {
  BodyStore& s = body_store();
  StorageState& st = s.state;
  st.marked[kBodyGroup] = NBODY > st.size[kBodyGroup];
  st.marked[kItemGroup] = NITEM > st.size[kItemGroup];
  st.marked[kColumnGroup] = NCOLS > st.size[kColumnGroup];
  if (st.marked[kBodyGroup] || st.marked[kItemGroup] || st.marked[kColumnGroup]) {
    DEALLOCATE_STOR(LUNIT, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRWAR("ALLOCATE_STOR", 100, LUNIT, IERR);
      return;
    }
  }
  if (st.marked[kBodyGroup]) {
    if (!allocate_body_group(s.bodies, NBODY, NCOMP)) {
      IERR = -1;
      ERRWAR("ALLOCATE_STOR", 210, LUNIT, IERR);
      return;
    }
    st.size[kBodyGroup] = NBODY;
    st.marked[kBodyGroup] = false;
  }
  // Items and columns are also allocated when they have no storage yet, whatever the count asked
  // for.
  if (!s.items.allocated || st.marked[kItemGroup]) {
    if (!allocate_item_group(s.items, NITEM, NCPW)) {
      IERR = -1;
      ERRWAR("ALLOCATE_STOR", 220, LUNIT, IERR);
      return;
    }
    // Records the real extent, not the request: after a call with 0 items, one with 1 item finds
    // the entry already there.
    st.size[kItemGroup] = std::max(NITEM, 1);
    st.marked[kItemGroup] = false;
  }
  if (!s.columns.allocated || st.marked[kColumnGroup]) {
    if (!allocate_column_group(s.columns, NCOLS)) {
      IERR = -1;
      ERRWAR("ALLOCATE_STOR", 230, LUNIT, IERR);
      return;
    }
    st.size[kColumnGroup] = std::max(NCOLS, 1);
    st.marked[kColumnGroup] = false;
  }
  // Done on every successful call, even when no group was replaced, so handles and scalars of an
  // earlier set-up do not stay behind. Item names are not cleared here.
  std::fill(s.items.STOR_ITEM_HANDLE.begin(), s.items.STOR_ITEM_HANDLE.end(), 0);
  std::fill(s.items.STOR_ITEM_HANDLE2.begin(), s.items.STOR_ITEM_HANDLE2.end(), 0);
  s.scalars = StorageScalars{};
}

void STOR_SETUP(std::span<const std::int32_t> IWA, f1view<const float> RWA,
                std::span<const std::int32_t> IPDMS, int LREC,
                std::span<const std::int32_t> IKBDY, int MODE, int NBODY, int NSTEP, int NSTORE,
                float DT, float RHOW, float RHOA, float GRAV, float DEPTH) {
  BodyStore& s = body_store();
  StorageScalars& v = s.scalars;
  v.mode = MODE;
  v.nbody = NBODY;
  v.nstep = NSTEP;
  v.nstore = NSTORE;
  v.dt = DT;
  v.rhow = RHOW;
  v.rhoa = RHOA;
  v.grav = GRAV;
  v.depth = DEPTH;
  // Limited to the storage held, in case NBODY is larger than the body group.
  const int n = std::min<int>(NBODY, static_cast<int>(s.bodies.STOR_BDY_KIND.size()));
  for (int i = 1; i <= n; ++i) {
    const long long base = static_cast<long long>(i - 1) * LREC;
    // Word w of the record of body i, or 0 when the record does not reach that far. With LREC =
    // 140, word 5 of body 2 is word 145 of IKBDY.
    const auto word = [&](int w) {
      const long long k = w + base;
      return k >= 1 && k <= static_cast<long long>(IKBDY.size())
                 ? IKBDY[static_cast<std::size_t>(k - 1)]
                 : 0;
    };
    s.bodies.STOR_BDY_KIND[static_cast<std::size_t>(i - 1)] = word(5);
    s.bodies.STOR_BDY_WORD9[static_cast<std::size_t>(i - 1)] = word(9);
  }
  STOR_COPY_BODIES(IWA, RWA, IPDMS, 0.0F, 0, 0, false, 0);
}

void STOR_COPY_BODIES(std::span<const std::int32_t> IWA, f1view<const float> RWA,
                      std::span<const std::int32_t> IPDMS, float TIME, int COUNT, int ISUB,
                      bool NEWBLK, int IOPT) {
  BodyStore& s = body_store();
  // Stored before the tests below, so the time and the counters are up to date even when no array
  // can be copied.
  s.scalars.STOR_TIME = TIME;
  s.scalars.count = COUNT;
  s.scalars.isub = ISUB;
  s.scalars.newblk = NEWBLK;
  s.scalars.iopt = IOPT;
  if (IPDMS.size() < 11) return;
  const long long control = IPDMS[10];
  // IPDMS[10] is the start of body array 11, whose word 26 is the number of bodies. With a start
  // of 101 that is word 126 of IWA, index 125.
  if (control < 1 || control + 25 > static_cast<long long>(IWA.size())) return;
  const int nbody = std::min<int>(IWA[static_cast<std::size_t>(control + 24)],
                                  stor_state().size[kBodyGroup]);
  if (nbody < 1 || !s.bodies.allocated) return;
  const auto real = [&](long long k) { return RWA(k); };
  // Array 81 holds integers, so its words are converted by value; reading them through RWA would
  // take their bits for a real.
  const auto integer = [&](long long k) {
    return static_cast<float>(IWA[static_cast<std::size_t>(k - 1)]);
  };
  StorageBodies& b = s.bodies;
  // The rows given here must agree with the extents in allocate_body_group. Arrays 662 and 664 are
  // the ones PRPEQM fills, so its results reach the store with a copy made after it.
  copy_body_blocks(IWA, IPDMS, 661, 12, nbody, b.STOR_BDY_STATE, real);
  copy_body_blocks(IWA, IPDMS, 664, 9, nbody, b.STOR_BDY_TRANSF, real);
  copy_body_blocks(IWA, IPDMS, 715, 6, nbody, b.STOR_BDY_MOTION, real);
  copy_body_blocks(IWA, IPDMS, 81, 7, nbody, b.copy_81, integer);
  copy_body_blocks(IWA, IPDMS, 24, 3, nbody, b.copy_24, real);
  copy_body_blocks(IWA, IPDMS, 662, 108, nbody, b.copy_662, real);
  copy_body_blocks(IWA, IPDMS, 666, 6, nbody, b.copy_666, real);
  copy_body_blocks(IWA, IPDMS, 684, 12, nbody, b.copy_684, real);
}

void STOR_SELECT(int IBDY) {
  BodyStore& s = body_store();
  s.scalars.body = IBDY;
  // For IBDY = 0 the cast gives the largest std::size_t, so the tests below fail and kind and
  // word9 become 0, as for a number beyond the last body.
  const auto i = static_cast<std::size_t>(IBDY - 1);
  s.scalars.kind = i < s.bodies.STOR_BDY_KIND.size() ? s.bodies.STOR_BDY_KIND[i] : 0;
  s.scalars.word9 = i < s.bodies.STOR_BDY_WORD9.size() ? s.bodies.STOR_BDY_WORD9[i] : 0;
}

// STOR_MODE is separate from the `mode` that STOR_SETUP records; ALLOCATE_STOR resets it with the
// other scalars.
void STOR_SET_FLAG(int K) { body_store().scalars.STOR_MODE = K; }

}  // namespace tendra
