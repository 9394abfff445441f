#include "bodies/forces/dhf_kinematics.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "base/error_stack.h"

namespace tendra {

namespace {

// One indexed (kind, owner) list: where it lies in the store and, per
// identifier, its place in the list (from 0; of an identifier listed twice
// the later place counts, as a scan that copies every match leaves it).
struct IndexedList {
  const std::int32_t* ids = nullptr;
  int count = 0;
  int first = 0;
  std::unordered_map<std::int32_t, int> place;
  bool unique = true;  // no identifier listed twice
  int next = -1;       // the place after the last one fetched
};

// The indexes built so far, by directory entry.
struct KinematicsIndexes {
  const std::int32_t* directory = nullptr;
  std::unordered_map<long long, IndexedList> lists;
};

KinematicsIndexes& indexes() {
  static KinematicsIndexes record;
  return record;
}

// The index of the (kind, owner) list of STORE; nullptr when the directory
// has no such entry.
IndexedList* indexed_list(const ComponentStore& store, int kind, int owner) {
  if (kind < 1 || owner < 1 || kind > store.ncodes) return nullptr;
  const long long entry = 2 * (static_cast<long long>(store.ncodes) * (owner - 1) + (kind - 1));
  if (entry + 1 >= static_cast<long long>(store.directory.size())) return nullptr;
  const int n = store.directory[static_cast<std::size_t>(entry)];
  const int c = store.directory[static_cast<std::size_t>(entry + 1)];
  KinematicsIndexes& all = indexes();
  if (all.directory != store.directory.data()) {
    all.lists.clear();
    all.directory = store.directory.data();
  }
  IndexedList& list = all.lists[entry];
  if (list.ids == store.ids.data() && list.count == n && list.first == c) return &list;
  list = IndexedList{store.ids.data(), n, c, {}};
  if (n < 1) return &list;
  if (c < 1 || static_cast<long long>(c) - 1 + n > static_cast<long long>(store.ids.size()))
    return nullptr;
  list.place.reserve(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) {
    const auto [it, added] =
        list.place.try_emplace(store.ids[static_cast<std::size_t>(c - 1 + r)], r);
    if (!added) {
      it->second = r;
      list.unique = false;
    }
  }
  return &list;
}

// VALUES(j) = the stored value of identifier FIRST + KS(j) at step ROW, left
// alone when the list lacks it.
void fetch(IndexedList& list, const ComponentStore& store, int ROW, std::int32_t first,
           std::span<const int> ks, std::span<float> values) {
  int last = -1, last_k = 0;
  for (std::size_t j = 0; j < ks.size(); ++j) {
    const std::int32_t id = first + ks[j];
    // Points are as a rule fetched in the order of the list and their
    // identifiers listed one after the other, all seven or only those
    // fetched: in a list without repeats the places that follow the last
    // one fetched are checked before the index is asked.
    int r = -1;
    if (list.unique) {
      const int after = last >= 0 ? last + 1 : list.next;
      for (const int guess : {last >= 0 ? last + ks[j] - last_k : after, after}) {
        if (guess >= 0 && guess < list.count &&
            list.ids[static_cast<std::size_t>(list.first - 1 + guess)] == id) {
          r = guess;
          break;
        }
      }
    }
    if (r < 0) {
      const auto hit = list.place.find(id);
      if (hit == list.place.end()) continue;
      r = hit->second;
    }
    last = r;
    last_k = ks[j];
    list.next = r + 1;
    const long long word = ROW + static_cast<long long>(list.first - 1 + r) * store.nsto;
    if (word >= 1 && word <= static_cast<long long>(store.values.size()))
      values[j] = store.values[static_cast<std::size_t>(word - 1)];
  }
}

void kinematics(std::span<float, 3> VEL, std::span<float, 3> ACC, float& ETA, int NKIN,
                const ComponentStore& STORE, int ROW, int kind, int owner, std::int32_t first,
                int LUNIT, int& IERR) {
  static constexpr int all[7] = {1, 2, 3, 4, 5, 6, 7};
  static constexpr int no_acceleration[4] = {1, 2, 3, 7};
  IndexedList* list = indexed_list(STORE, kind, owner);
  if (list == nullptr) {
    IERR = -1;
    ERRWAR("DHFKIN", 100, LUNIT, IERR);
    return;
  }
  float v[7] = {};
  if (NKIN == 7) {
    fetch(*list, STORE, ROW, first, all, v);
  } else {
    float w[4] = {};
    fetch(*list, STORE, ROW, first, no_acceleration, w);
    std::copy(w, w + 3, v);
    v[6] = w[3];
  }
  std::copy(v, v + 3, VEL.begin());
  std::copy(v + 3, v + 6, ACC.begin());
  ETA = v[6];
}

}  // namespace

void DHFKIN(std::span<float, 3> VEL, std::span<float, 3> ACC, float& ETA, int NKIN,
            const ComponentStore& STORE, int ROW, int IBODY, int IEL, int ISTRIP, int LUNIT,
            int& IERR) {
  kinematics(VEL, ACC, ETA, NKIN, STORE, ROW, dhf_strip_kind, IBODY, 10000 * IEL + 10 * ISTRIP,
             LUNIT, IERR);
}

void dhf_node_kinematics(std::span<float, 3> VEL, std::span<float, 3> ACC, float& ETA, int NKIN,
                         const ComponentStore& STORE, int ROW, int IBODY, int NODE, int LUNIT,
                         int& IERR) {
  kinematics(VEL, ACC, ETA, NKIN, STORE, ROW, dhf_node_kind, IBODY, 10 * NODE, LUNIT, IERR);
}

void dhf_kinematics_reset() { indexes() = KinematicsIndexes{}; }

}  // namespace tendra
