// Contact tables and contact-element records shared by the roller,
// tensioner, tubular and pipe-in-pipe contact elements: array numbers of the
// system model, kind codes, and the word layout of the records.
#pragma once

#include <cmath>
#include <cstdint>

namespace tendra {

// Array numbers of the contact tables and records in the system model.
enum ContactArray : int {
  kArrayMcntce = 300,  // per contact surface, 7 integers
  kArrayLcntce = 301,  // per contact point: segment, segment end
  kArrayLelcte = 302,  // per examined line: first and last element
  kArrayIpcnty = 303,  // per roller component: starts in ICNTCT and RCNTCT
  kArrayIcntct = 304,  // per roller component: m, then (finite flag, N) per roller
  kArrayRcntct = 305,  // per roller: 5 + 3N single-precision reals
  kArrayTensio = 308,
  kArrayPipPairReals = 340,    // 28 doubles per pipe-in-pipe pair
  kArrayContactRecords = 353,  // 20 doubles per contact element
  kArrayPipPairIntegers = 387,  // 12 integers per pair
  kArrayPipContactList = 388,   // 7 integers per contact element of a pair
  kArrayPipSlaveList = 389,     // 2 integers per slave element of a pair
};

// Kind codes, word 1 of a contact-element record; codes from 1 up are
// roller elements in contact (the position of the roller's reals).
enum ContactKind : int {
  kKindNone = 0,
  kKindRollerFree = -1,
  kKindTensioner = -2,
  kKindTensionerOff = -3,
  kKindTubular = -4,
  kKindTubularOff = -5,
  kKindPipActive = -6,
  kKindPipNoSlave = -7,
};

inline constexpr int kContactRecordWords = 20;
inline constexpr int kContactResultWords = 12;
inline constexpr int kRollerResultantWords = 6;
inline constexpr int kPipPairIntegers = 12;
inline constexpr int kPipPairReals = 28;
inline constexpr int kPipContactListWords = 7;
inline constexpr int kPipSlaveListWords = 2;
inline constexpr int kSurfaceWords = 7;

// An integer-valued word of a record, read by rounding.
inline int record_int(double word) { return static_cast<int>(std::lround(word)); }

}  // namespace tendra
