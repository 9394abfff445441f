/*
 * Turns array numbers and word positions counted from 1 into bounded reads and spans of the body
 * model's work area. The single-word reads and the spans find their place through one position
 * check, and the channel tables are spans built from them. These spans alias the area, so values
 * written through them change the model itself. A group's channels are used only after count() has
 * checked its directory entry.
 */
#include "coupling/per_step/body_model_arrays.h"

#include <algorithm>

#include "base/array_utils.h"

namespace tendra {

namespace {

// Position (from 1) of word w of array n in the area; 0 when outside.
long long model_position(const BodyModelArea& a, int n, long long w) {
  if (n < 1 || static_cast<std::size_t>(n) > a.pointers.size() || w < 1) return 0;
  const long long start = a.pointers[static_cast<std::size_t>(n - 1)];
  if (start < 1) return 0;
  // With a start of 101, word 1 is at 101 and word 5 at 105.
  const long long at = start + w - 1;
  // The bound is the end of the area, not of the array, so callers must keep w within the array.
  return at >= 1 && at <= static_cast<long long>(a.ints.size()) ? at : 0;
}

template <class T>
std::span<T> model_span(std::span<T> all, const BodyModelArea& a, int n, long long first,
                        long long count) {
  const long long at = model_position(a, n, first);
  if (at < 1 || count < 1) return {};
  // In an area of 100 words, 10 words from position 96 are cut to 5.
  const long long room = std::min<long long>(count, static_cast<long long>(all.size()) - at + 1);
  return all.subspan(static_cast<std::size_t>(at - 1), static_cast<std::size_t>(room));
}

int table_word(std::span<const std::int32_t> t, long long w) {
  return w >= 1 && w <= static_cast<long long>(t.size()) ? t[static_cast<std::size_t>(w - 1)] : 0;
}

}  // namespace

std::int32_t model_word(const BodyModelArea& a, int n, long long w) {
  const long long at = model_position(a, n, w);
  return at > 0 ? a.ints[static_cast<std::size_t>(at - 1)] : 0;
}

float model_real(const BodyModelArea& a, int n, long long w) {
  const long long at = model_position(a, n, w);
  // The position was checked against the integer view, so the real view's length is tested
  // separately.
  return at > 0 && static_cast<std::size_t>(at) <= a.reals.size()
             ? a.reals[static_cast<std::size_t>(at - 1)]
             : 0.0F;
}

std::span<std::int32_t> model_ints(const BodyModelArea& a, int n, long long first,
                                   long long count) {
  return model_span(a.ints, a, n, first, count);
}

std::span<float> model_reals(const BodyModelArea& a, int n, long long first, long long count) {
  return model_span(a.reals, a, n, first, count);
}

int CouplingChannels::kind(int item, int group) const {
  // Without the upper limit a group beyond NGRP would read the next item's words.
  if (group < 1 || group > NGRP || item < 1) return 0;
  return table_word(kinds, static_cast<long long>(item - 1) * NGRP + group);
}

int CouplingChannels::mode(int item, int group, int word) const {
  if (group < 1 || group > NGRP || item < 1 || word < 1 || word > 2) return 0;
  // With NGRP 6, item 2, group 3, word 1 is word 2 * (6 + 3 - 1) + 1 = 17.
  return table_word(modes, 2LL * (static_cast<long long>(item - 1) * NGRP + group - 1) + word);
}

int CouplingChannels::count(int item, int group) const {
  if (group < 1 || group > NGRP || item < 1) return 0;
  const long long e = 2LL * (static_cast<long long>(item - 1) * NGRP + group - 1);
  if (e + 2 > static_cast<long long>(directory.size())) return 0;
  const long long n = table_word(directory, e + 1), c = table_word(directory, e + 2);
  // The group's last channel is c + n - 1, and it must still have an identifier.
  if (n < 1 || c < 1 || c + n - 1 > static_cast<long long>(ids.size())) return 0;
  // The last channel's value at SLOT must exist too: c 4, n 3, NSLOT 2 and SLOT 1 need word 5 * 2
  // + 1 = 11.
  if (SLOT < 1 || SLOT > NSLOT ||
      (c + n - 2) * NSLOT + SLOT > static_cast<long long>(values.size()))
    return 0;
  return static_cast<int>(n);
}

int CouplingChannels::first(int item, int group) const {
  // Going through count() means a nonzero result names a channel whose whole group fits the
  // tables.
  if (count(item, group) < 1) return 0;
  return table_word(directory, 2LL * (static_cast<long long>(item - 1) * NGRP + group - 1) + 2);
}

CouplingChannels body_model_channels(const BodyModelArea& a, int SLOT) {
  CouplingChannels c;
  // The long long sum carries the table sizes below in 64 bits.
  const long long items = std::max(model_word(a, kBodyControl, 26), 0) + 1LL;
  // A negative count becomes 0, which leaves the tables sized by it empty, so count() gives 0 for
  // their groups.
  c.NGRP = std::max(model_word(a, kRunCounts, 8), 0);
  c.NSLOT = std::max(model_word(a, kRunCounts, 10), 0);
  c.SLOT = SLOT;
  const long long nchan = std::max(model_word(a, kRunCounts, 9), 0);
  c.kinds = model_ints(a, kGroupKinds, 1, items * c.NGRP);
  c.modes = model_ints(a, kGroupModes, 1, 2 * items * c.NGRP);
  c.directory = model_ints(a, kChannelDirectory, 1, 2 * items * c.NGRP);
  c.ids = model_ints(a, kChannelIds, 1, nchan);
  c.values = model_reals(a, kChannelValues, 1, nchan * c.NSLOT);
  return c;
}

void channel_values(const CouplingChannels& C, int MODE, std::span<float> VALUES, int NIDS,
                    std::span<const std::int32_t> IDS, int group, int item, int LUNIT) {
  // GATHRV receives whole tables rather than the group's part, so the group is checked before the
  // call.
  if (C.count(item, group) < 1) return;
  int ierr = 0;
  GATHRV(MODE, VALUES, NIDS, IDS, group, item, C.SLOT, C.NSLOT, C.directory, C.ids, C.NGRP,
         C.values, LUNIT, ierr);
}

}  // namespace tendra
