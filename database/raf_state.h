// State of the random-access file library, one copy per process: the table
// of ten file slots with their key blocks and file-pointer block caches, the
// current slot and array, the message units and the write count. Owned by
// raf_file.cpp; the message routines read it for the context of their lines.
// Internal to the library: callers use raf_file.h and raf_messages.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tendra::raf {

inline constexpr int kSlots = 10;
inline constexpr int kBuffers = 10;          // file-pointer blocks cached per file
inline constexpr int kEntriesPerBlock = 64;  // four words each
inline constexpr int kBlockWords = 256;
inline constexpr int kKeyBytes = 1024;
inline constexpr int kSeverities = 4;

// Operation codes; they double as the record-transfer directions.
inline constexpr int kOpAllocate = 0;
inline constexpr int kOpWrite = 1;
inline constexpr int kOpRead = 2;
inline constexpr int kOpLocate = 3;

inline constexpr int kNoValue = -12345;
inline constexpr int kThisMachine = 14;

struct Slot {
  int unit = 0;  // 0 free, -unit opened, +unit initialised
  std::string key = std::string(kKeyBytes, ' ');
  int mfpadr = 0;
  int mfpmax = 0;
  int mfpcur = 0;
  int mfpnxt = 0;
  int reserved1 = 0;
  int reserved2 = 0;
  int table_records = 0;
  int access = 0;        // bit value 1 readable, 2 writable
  int state = 0;         // access state 0..6
  int file_machine = 0;  // from the key block, or this machine for a file made here
  std::string opened = std::string(16, ' ');
  std::array<std::array<std::int32_t, kBlockWords>, kBuffers> buffer{};
  std::array<int, kBuffers> block{};  // block held, 0 none
  std::array<bool, kBuffers> changed{};
  std::array<int, kBuffers> age{};
};

// The array whose file-pointer entry the library works on.
struct CurrentArray {
  int number = 0;
  int buffer = -1;   // buffer of the current slot that holds the entry
  int position = 0;  // entry position in its block, 1..64
};

struct Library {
  std::array<Slot, kSlots> slots;
  int current = 0;  // current slot 1..10, 0 none
  CurrentArray array;
  // Two message units per severity (index 0..3 for severities 1..4), 0 none.
  std::array<std::array<int, 2>, kSeverities> units{};
  int write_count = 0;
  // Unit handled by the entry routine in progress: the file shown in a
  // message when no slot is current (a failed open, an unknown unit).
  int unit_in_hand = 0;
};

Library& library();

// Current slot, or nullptr.
Slot* current_slot();

// The four words of the current array's entry (address, type, reserved,
// held); zeros when there is no current array.
std::array<std::int32_t, 4> current_entry();

}  // namespace tendra::raf
