// The controllable items of the coupled body system (body array 157): the
// winches, connection points and other points that the coupling elements
// and positioning lines end at. One record of `words` integers per item
// (control word 153), `count` items (control word 154); the item's reals
// lie in body array 158 from the position in word 1 on. Every reader of the
// records goes through this view, so the word numbers live in one place.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Words of an item record, counted from 1.
namespace controllable {
inline constexpr int kReals = 1;           // position k of the item's reals in array 158
inline constexpr int kBody = 2;            // body the item is attached to
inline constexpr int kPrescribed = 5;      // 1: position prescribed by the federation
inline constexpr int kConnectionName = 6;  // its connection's identifier (namespace 19)
inline constexpr int kWinchControl = 7;    // 1 time table, 2 the federation
inline constexpr int kControlName = 8;     // its controllable's identifier (namespace 19)
inline constexpr int kTableRows = 9;       // rows n of the winch time table
inline constexpr int kKind = 10;           // 2: a user-supplied controller (hcomp_)
inline constexpr int kCoupling = 11;       // coupling element that ends at the item
inline constexpr int kControllerFlag = 12; // handed to the controller and returned by it
inline constexpr int kLibrary = 13;        // library identifier (namespace 22), handed to the controller
inline constexpr int kPointName = 14;      // its connection point's identifier (namespace 19)
inline constexpr int kPoint = 15;          // 1: a connection point of the federation
inline constexpr int kCouplingEnd = 16;    // end (1, 2) of the coupling element at the point
inline constexpr int kUserItem = 17;       // user-routine item: entry in the parameter-range table
}  // namespace controllable

// Item records over a span of integers (mutable or not).
template <class Word>
struct ControllableItemsOf {
  std::span<Word> records;
  long long words = 0;
  long long count = 0;

  // Word w of item i (both from 1); 0 outside the records.
  std::int32_t word(long long i, int w) const {
    const long long at = (i - 1) * words + w;
    if (i < 1 || i > count || w < 1 || w > words || at > static_cast<long long>(records.size()))
      return 0;
    return records[static_cast<std::size_t>(at - 1)];
  }
  // The whole record of item i; empty outside the records.
  std::span<Word> record(long long i) const {
    const long long first = (i - 1) * words;
    if (i < 1 || i > count || words < 1 ||
        first + words > static_cast<long long>(records.size())) {
      return {};
    }
    return records.subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(words));
  }
};

using ControllableItems = ControllableItemsOf<const std::int32_t>;
using MutableControllableItems = ControllableItemsOf<std::int32_t>;

// The items of array 157 of the control array KCTRL (words 153 and 154).
template <class Word>
ControllableItemsOf<Word> controllable_items(std::span<Word> A157,
                                             std::span<const std::int32_t> KCTRL) {
  const auto ctl = [&](int k) -> long long {
    return k <= static_cast<int>(KCTRL.size()) ? KCTRL[static_cast<std::size_t>(k - 1)] : 0;
  };
  return {A157, ctl(153), ctl(154)};
}

}  // namespace tendra
