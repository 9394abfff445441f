// The kit's segment stores. The in-memory store keeps its entries in a map.
// A file store lives in a direct-access file of 256-word records:
//   record 1            "TKGS", layout version, highest identifier, next free record
//   records 2-98        the entry table: per identifier 1..8194 three words,
//                       first record, word count, kind (0 segment)
//   records 99 on       entry words, each entry in consecutive records
// Entries are written at the end of the file; a replaced or deleted entry's
// records are not reused until the store is cleared.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/kit/kit_internal.h"

namespace tendra::gkit {

namespace {

using namespace detail;

constexpr int kStoreRecordWords = 256;
constexpr int kStoreVersion = 1;
constexpr int kTableWords = 3 * kKitMaxIdentifier;
// Rounded up to whole records: 8194 identifiers give 24582 words, a little over 96 records, so the
// table takes 97.
constexpr int kTableRecords = (kTableWords + kStoreRecordWords - 1) / kStoreRecordWords;
// The header is record 1 and the table starts at record 2, so with 97 table records the first
// entry can start at record 99.
constexpr std::int64_t kFirstDataRecord = 2 + kTableRecords;
// An entry larger than this is taken as damage.
constexpr std::int64_t kMaxEntryWords = std::int64_t{1} << 24;

struct MemoryEntry {
  int kind = 0;
  std::vector<std::int32_t> words;
};

// One identifier's place in a file store. The flag used is not written to the file: load_file
// derives it from a nonzero first record, which works because entries start well above record 0.
struct TableEntry {
  std::int64_t first = 0;
  std::int64_t count = 0;
  int kind = 0;
  bool used = false;
};

// The copy in memory of a file's table and end mark; lookups use it without reading the file.
// KSFOPN keeps a store only after the table has its full size, so a valid identifier can index it
// directly.
struct FileStore {
  std::vector<TableEntry> table;  // index id - 1
  std::int64_t next_free = kFirstDataRecord;
};

// Two selections live side by side: current is the store set for segments, selected_file the one
// the keyed-record routines and KSGINQ use. In both, 0 means the in-memory store.
struct StoreState {
  std::map<int, MemoryEntry> memory;
  std::map<int, FileStore> files;  // by unit
  int current = 0;                 // current segment store
  int selected_file = 0;           // store of KSFSEL / KSFOPN, 0 none
};

StoreState& stores() {
  static StoreState s;
  return s;
}

bool valid_id(int id) {
  return id >= 1 && id <= kKitMaxIdentifier;
}

// An entry without words still takes one record, so each entry has its own first record. 0 and 256
// words give 1, 257 gives 2.
std::int64_t records_for(std::int64_t words) {
  return std::max<std::int64_t>(1, (words + kStoreRecordWords - 1) / kStoreRecordWords);
}

// Splits the words over consecutive records and fills the last with zeros. 300 words from record
// 99 put 256 into record 99 and 44 into record 100. The two min calls keep the start and the
// length inside the vector when it is empty.
int write_words(int unit, std::int64_t first, const std::vector<std::int32_t>& words) {
  const std::int64_t n = records_for(static_cast<std::int64_t>(words.size()));
  for (std::int64_t r = 0; r < n; ++r) {
    std::int32_t buf[kStoreRecordWords] = {};
    const std::size_t from = static_cast<std::size_t>(r) * kStoreRecordWords;
    const std::size_t k = std::min<std::size_t>(kStoreRecordWords, words.size() - std::min(from, words.size()));
    std::copy_n(words.begin() + static_cast<std::ptrdiff_t>(std::min(from, words.size())), k, buf);
    if (unit_write_record(unit, first + r, buf, sizeof buf) != 0) return -4;
  }
  return 0;
}

int write_header(int unit, const FileStore& f) {
  std::int32_t buf[kStoreRecordWords] = {};
  buf[0] = pack4("TKGS");
  buf[1] = kStoreVersion;
  buf[2] = kKitMaxIdentifier;
  buf[3] = static_cast<std::int32_t>(f.next_free);
  return unit_write_record(unit, 1, buf, sizeof buf) == 0 ? 0 : -4;
}

// Writes the table record holding the entry of id.
int write_table_entry(int unit, const FileStore& f, int id) {
  const int rec = ((id - 1) * 3) / kStoreRecordWords;
  // The whole record is rebuilt from the table in memory, so the neighbours' words go back with
  // it. An unused entry leaves zeros, which load_file takes as absent.
  std::int32_t buf[kStoreRecordWords] = {};
  for (int w = 0; w < kStoreRecordWords; ++w) {
    // Position in the table as a whole: word 7 is entry 2, part 1, the count of identifier 3.
    const int word = rec * kStoreRecordWords + w;
    const int e = word / 3;
    // The last table record has room beyond the last identifier; stopping here keeps the index
    // inside the table.
    if (e >= kKitMaxIdentifier) break;
    const TableEntry& t = f.table[static_cast<std::size_t>(e)];
    if (!t.used) continue;
    const int part = word % 3;
    buf[w] = static_cast<std::int32_t>(part == 0 ? t.first : part == 1 ? t.count : t.kind);
  }
  return unit_write_record(unit, 2 + rec, buf, sizeof buf) == 0 ? 0 : -4;
}

// Resets the table in memory before touching the file, so after a failure the store has no entries
// in memory, whatever the file still holds.
int initialise_file(int unit, FileStore& f) {
  f = FileStore{};
  f.table.assign(kKitMaxIdentifier, TableEntry{});
  if (unit_empty(unit) != 0) return -4;
  if (write_header(unit, f) != 0) return -4;
  const std::vector<std::int32_t> zeros(static_cast<std::size_t>(kTableRecords) * kStoreRecordWords, 0);
  return write_words(unit, 2, zeros);
}

// Reads a store; entries that point outside the file are dropped.
int load_file(int unit, FileStore& f) {
  const std::int64_t nrec = unit_record_count(unit);
  if (nrec < kFirstDataRecord) return -3;
  std::int32_t head[kStoreRecordWords];
  if (unit_read_record(unit, 1, head, sizeof head) != 0) return -4;
  if (head[0] != pack4("TKGS") || head[1] != kStoreVersion || head[2] != kKitMaxIdentifier)
    return -3;
  f = FileStore{};
  // The end mark from the header is held between the first data record and one past the file's
  // end, so new entries neither overwrite the table nor leave a gap.
  f.next_free = std::clamp<std::int64_t>(head[3], kFirstDataRecord, nrec + 1);
  f.table.assign(kKitMaxIdentifier, TableEntry{});
  std::vector<std::int32_t> table(static_cast<std::size_t>(kTableRecords) * kStoreRecordWords);
  for (int r = 0; r < kTableRecords; ++r)
    if (unit_read_record(unit, 2 + r, table.data() + static_cast<std::size_t>(r) * kStoreRecordWords,
                         kStoreRecordWords * 4) != 0)
      return -4;
  for (int e = 0; e < kKitMaxIdentifier; ++e) {
    const std::int64_t first = table[static_cast<std::size_t>(3 * e)];
    const std::int64_t count = table[static_cast<std::size_t>(3 * e + 1)];
    if (first == 0) continue;
    // An entry must end before the end mark: 300 words from record 99 fill 99 and 100, so
    // next_free must be at least 101. The count is checked before records_for uses it.
    if (first < kFirstDataRecord || count < 0 || count > kMaxEntryWords ||
        first + records_for(count) > f.next_free)
      continue;
    f.table[static_cast<std::size_t>(e)] = {first, count, table[static_cast<std::size_t>(3 * e + 2)], true};
  }
  return 0;
}

// Null for a unit without an open store. The pointer refers to the map's own element and stays
// valid until that unit is closed or the stores are reset.
FileStore* file_store(int unit) {
  auto it = stores().files.find(unit);
  return it == stores().files.end() ? nullptr : &it->second;
}

}  // namespace

namespace detail {

int current_segment_store() {
  return stores().current;
}

void set_current_segment_store(int unit) {
  stores().current = unit;
}

bool store_has(int store, int id) {
  if (store == 0) return stores().memory.contains(id);
  const FileStore* f = file_store(store);
  return f && valid_id(id) && f->table[static_cast<std::size_t>(id - 1)].used;
}

std::optional<std::vector<std::int32_t>> store_get(int store, int id) {
  if (store == 0) {
    const auto it = stores().memory.find(id);
    if (it == stores().memory.end()) return std::nullopt;
    return it->second.words;
  }
  const FileStore* f = file_store(store);
  if (!f || !valid_id(id)) return std::nullopt;
  const TableEntry& t = f->table[static_cast<std::size_t>(id - 1)];
  if (!t.used) return std::nullopt;
  // Records are read whole, so the buffer is rounded up to full records and cut to the true count
  // afterwards. An entry of no words comes back as an empty vector, not as nullopt.
  std::vector<std::int32_t> words(static_cast<std::size_t>(records_for(t.count)) * kStoreRecordWords);
  for (std::int64_t r = 0; r < records_for(t.count); ++r)
    if (unit_read_record(store, t.first + r, words.data() + r * kStoreRecordWords,
                         kStoreRecordWords * 4) != 0)
      return std::nullopt;
  words.resize(static_cast<std::size_t>(t.count));
  return words;
}

int store_put(int store, int id, int kind, const std::vector<std::int32_t>& words) {
  if (!valid_id(id)) return -3;
  if (store == 0) {
    stores().memory[id] = MemoryEntry{kind, words};
    return 0;
  }
  FileStore* f = file_store(store);
  if (!f) return -1;
  // A new version goes behind all earlier entries, even when the identifier exists. If writing its
  // words fails, table and end mark are unchanged and the old entry can still be read.
  const std::int64_t first = f->next_free;
  if (write_words(store, first, words) != 0) return -4;
  f->next_free = first + records_for(static_cast<std::int64_t>(words.size()));
  f->table[static_cast<std::size_t>(id - 1)] = {first, static_cast<std::int64_t>(words.size()), kind, true};
  // The header follows the table, so its end mark moves only after the words and the table record
  // are written.
  if (write_table_entry(store, *f, id) != 0 || write_header(store, *f) != 0) return -4;
  return 0;
}

int store_delete(int store, int id) {
  if (!valid_id(id)) return -3;
  if (store == 0) return stores().memory.erase(id) ? 0 : -2;
  FileStore* f = file_store(store);
  if (!f) return -1;
  TableEntry& t = f->table[static_cast<std::size_t>(id - 1)];
  if (!t.used) return -2;
  // Only the table entry is cleared; next_free does not move, so the header needs no rewrite.
  t = TableEntry{};
  return write_table_entry(store, *f, id);
}

void stores_reset() {
  stores() = StoreState{};
}

}  // namespace detail

void KSFOPN(int unit, int& status) {
  status = 0;
  if (unit_record_words(unit) != kStoreRecordWords) {
    status = -1;
    kit_message("unit " + std::to_string(unit) + " is not open for segment storage");
    return;
  }
  // Built in a local first: a failed open leaves the stores already known and both selections as
  // they were.
  FileStore f;
  status = unit_record_count(unit) == 0 ? initialise_file(unit, f) : load_file(unit, f);
  if (status != 0) {
    kit_message("unit " + std::to_string(unit) + " holds no segment storage");
    return;
  }
  stores().files[unit] = std::move(f);
  // Opening selects the store for keyed records only; segments keep going to the current store
  // until KSFSEL or set_current_segment_store changes it.
  stores().selected_file = unit;
}

void KSFCLR(int unit, int& status) {
  FileStore* f = file_store(unit);
  status = f ? initialise_file(unit, *f) : -1;
}

// Forgets the store without closing the unit itself. A selection that pointed to it falls back to
// 0, the in-memory store.
void KSFCLS(int unit) {
  StoreState& s = stores();
  s.files.erase(unit);
  if (s.selected_file == unit) s.selected_file = 0;
  if (s.current == unit) s.current = 0;
}

void KSFSEL(int unit, int& status) {
  status = 0;
  if (!file_store(unit)) {
    status = -1;
    return;
  }
  stores().selected_file = unit;
  stores().current = unit;
}

// Fills info with the selected store, the number of entries, then identifiers, segments before
// keys. The number is the full one even if info is short: with entries 3, 7 and one key in memory,
// four places receive 0, 3, 3, 7.
void KSGINQ(std::span<int> info) {
  const StoreState& s = stores();
  std::vector<int> segments, keys;
  if (s.selected_file == 0) {
    for (const auto& [id, e] : s.memory) (id <= kKitMaxSegment ? segments : keys).push_back(id);
  } else if (const FileStore* f = file_store(s.selected_file)) {
    for (int id = 1; id <= kKitMaxIdentifier; ++id)
      if (f->table[static_cast<std::size_t>(id - 1)].used)
        (id <= kKitMaxSegment ? segments : keys).push_back(id);
  }
  segments.insert(segments.end(), keys.begin(), keys.end());
  if (info.size() > 0) info[0] = s.selected_file;
  if (info.size() > 1) info[1] = static_cast<int>(segments.size());
  for (std::size_t i = 0; i < segments.size() && i + 2 < info.size(); ++i) info[i + 2] = segments[i];
}

void KSRPUT(int key, int kind, std::span<const std::int32_t> words, int& status) {
  const int unit = stores().selected_file;
  // Keys share the identifier range with segments and lie above kKitMaxSegment; the check keeps a
  // keyed record from replacing a segment.
  if (key <= kKitMaxSegment || key > kKitMaxIdentifier) {
    status = -3;
    return;
  }
  status = store_put(unit, key, kind, std::vector<std::int32_t>(words.begin(), words.end()));
}

void KSRGET(int key, std::span<std::int32_t> words, int& nwords, int& status) {
  nwords = 0;
  const int unit = stores().selected_file;
  if (key <= kKitMaxSegment || key > kKitMaxIdentifier) {
    status = -3;
    return;
  }
  if (unit != 0 && !file_store(unit)) {
    status = -1;
    return;
  }
  const auto got = store_get(unit, key);
  if (!got) {
    // store_get gives nullopt both for a missing entry and for a failed read; the table tells them
    // apart, -2 for missing and -4 for unreadable.
    status = store_has(unit, key) ? -4 : -2;
    return;
  }
  // A short buffer receives nothing, not a truncated record, and nwords stays 0.
  if (got->size() > words.size()) {
    status = -5;
    return;
  }
  std::copy(got->begin(), got->end(), words.begin());
  nwords = static_cast<int>(got->size());
  status = 0;
}

void KSRDEL(int key, int& status) {
  if (key <= kKitMaxSegment || key > kKitMaxIdentifier) {
    status = -3;
    return;
  }
  status = store_delete(stores().selected_file, key);
}

}  // namespace tendra::gkit
