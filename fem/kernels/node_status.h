// The node status table (INODST, array 379; ISTNOD in the element and update
// routines): one record of ten integers per FE node, built by the system
// generation and changed by boundary changes and winch runs.
//   word 1     status: 1 fixed, 2 prescribed (moving with the vessel in word
//              2 when that is positive), 3 dependent on a master node, 4 free
//   word 2     the vessel of a status-2 node, the master node of a status-3 one
//   word 3     the super-node number (0 for a node that is none)
//   word 4     the number of degrees of freedom (3 or 6)
//   words 5-10 the code of each degree of freedom (0 free, 1 fixed or
//              prescribed, 2 dependent)
// Every reader and writer reaches the words through NodeStatusTable, so that
// the record layout is stated once. Nodes count from 1.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace tendra {

inline constexpr int kNodeStatusWords = 10;

// Status codes of word 1.
inline constexpr int kNodeFixed = 1, kNodePrescribed = 2, kNodeDependent = 3, kNodeFree = 4;

// Named words of the records of a node status table; T is std::int32_t to
// change the table, const std::int32_t to read it.
template <class T>
class NodeStatusTable {
  static_assert(std::is_same_v<std::remove_const_t<T>, std::int32_t>);

 public:
  NodeStatusTable() = default;
  NodeStatusTable(std::span<T> table) : t_(table) {}

  // Number of whole records in the table.
  int nodes() const { return static_cast<int>(t_.size() / kNodeStatusWords); }
  bool has(int n) const { return n >= 1 && n <= nodes(); }

  T& status(int n) const { return word(n, 1); }
  T& vessel_or_master(int n) const { return word(n, 2); }
  T& super_node(int n) const { return word(n, 3); }
  T& dofs(int n) const { return word(n, 4); }
  // Code of degree of freedom k (1 to 6).
  T& dof_code(int n, int k) const {
    assert(k >= 1 && k <= 6);
    return word(n, 4 + k);
  }
  // Word w (1 to 10) of node n's record.
  T& word(int n, int w) const {
    assert(has(n) && w >= 1 && w <= kNodeStatusWords);
    return t_[static_cast<std::size_t>(kNodeStatusWords) * static_cast<std::size_t>(n - 1) +
              static_cast<std::size_t>(w - 1)];
  }
  // The ten words of node n's record.
  std::span<T> record(int n) const {
    assert(has(n));
    return t_.subspan(static_cast<std::size_t>(kNodeStatusWords) * static_cast<std::size_t>(n - 1),
                      kNodeStatusWords);
  }

  // The vessel that node n moves with: word 2 of the node, or of its master
  // when it is dependent; 0 for a master outside the table.
  int vessel_of(int n) const {
    if (status(n) != kNodeDependent) return vessel_or_master(n);
    const int m = vessel_or_master(n);
    return has(m) ? vessel_or_master(m) : 0;
  }

 private:
  std::span<T> t_;
};

template <class T>
NodeStatusTable(std::span<T>) -> NodeStatusTable<T>;

}  // namespace tendra
