/*
 * Loads the user command set from a direct-access definition file and starts the command processor
 * with it. VOKA runs the stages in order: INITBL, the parameter checks, OPNDEF to find and open
 * the file, REDDEF to read it, then the banner. REDDEF passes one DefinitionReader through its
 * sections; its record number moves on with the transfers, so the sections have to run in the
 * order of the file. The TRF routines share trf_transfer, which packs items into records and
 * leaves their coding to a small class per item type.
 */
#include "command_processor/definition_file.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "command_processor/command_tables.h"
#include "command_processor/messages.h"
#include "command_processor/reading_state.h"
#include "command_processor/text_routines.h"

namespace tendra::cmdproc {

namespace {

constexpr int kTrfFormatted = 1;
constexpr int kTrfUnformatted = 2;
constexpr int kTrfSkip = 0;
constexpr int kTrfWrite = 1;
constexpr int kTrfRead = 2;

using TrfRecord = std::array<char, kDefinitionRecordBytes>;

// How one kind of item lies in a record: its width and its coding.
struct TrfTextCoding {
  std::span<std::string> items;
  int length;
  int width(int) const { return length; }
  void put(char* at, int i, int) const {
    const std::string& s = items[static_cast<std::size_t>(i)];
    for (int k = 0; k < length; ++k) {
      at[k] = k < static_cast<int>(s.size()) ? s[static_cast<std::size_t>(k)] : ' ';
    }
  }
  // Keeps trailing blanks, so the string has the full field length; write_definition_banner relies
  // on this when it cuts columns out of the header.
  bool get(const char* at, int i, int) const {
    items[static_cast<std::size_t>(i)].assign(at, static_cast<std::size_t>(length));
    return true;
  }
};

struct TrfIntegerCoding {
  std::span<std::int32_t> items;
  int width(int form) const { return form == kTrfFormatted ? 8 : 4; }
  void put(char* at, int i, int form) const {
    const std::int32_t v = items[static_cast<std::size_t>(i)];
    if (form == kTrfFormatted) {
      const std::string f = fmt_i(v, 8);
      std::memcpy(at, f.data(), 8);
      return;
    }
    const auto u = static_cast<std::uint32_t>(v);
    // The shifts put the lowest byte first on any machine: 258 is stored as 2, 1, 0, 0.
    for (int k = 0; k < 4; ++k) at[k] = static_cast<char>((u >> (8 * k)) & 0xFFU);
  }
  bool get(const char* at, int i, int form) const {
    if (form == kTrfFormatted) {
      const std::string field(at, 8);
      char* end = nullptr;
      const long v = std::strtol(field.c_str(), &end, 10);
      // A field of blanks passes and counts as 0, which is what strtol returns for it; other text
      // without a leading number is refused.
      if (end == field.c_str() && field.find_first_not_of(' ') != std::string::npos) return false;
      items[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(v);
      return true;
    }
    std::uint32_t u = 0;
    // The cast to unsigned char keeps a byte above 127 from being sign-extended, which would set
    // the higher bits of u.
    for (int k = 0; k < 4; ++k)
      u |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[k])) << (8 * k);
    items[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(u);
    return true;
  }
};

struct TrfRealCoding {
  std::span<float> items;
  int width(int form) const { return form == kTrfFormatted ? 10 : 4; }
  void put(char* at, int i, int form) const {
    const float x = items[static_cast<std::size_t>(i)];
    if (form == kTrfFormatted) {
      const std::string f = fmt_pe(x, 10, 2);
      std::memcpy(at, f.data(), 10);
      return;
    }
    std::uint32_t u = 0;
    std::memcpy(&u, &x, 4);
    for (int k = 0; k < 4; ++k) at[k] = static_cast<char>((u >> (8 * k)) & 0xFFU);
  }
  bool get(const char* at, int i, int form) const {
    if (form == kTrfFormatted) {
      const std::string field(at, 10);
      char* end = nullptr;
      const float x = std::strtof(field.c_str(), &end);
      if (end == field.c_str()) return false;
      items[static_cast<std::size_t>(i)] = x;
      return true;
    }
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k)
      u |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[k])) << (8 * k);
    float x = 0;
    std::memcpy(&x, &u, 4);
    items[static_cast<std::size_t>(i)] = x;
    return true;
  }
};

// An I/O status for a formatted field that does not decode.
constexpr int kTrfBadField = 5020;

// Moves `count` items, beginning on the record `record` and leaving it at the one after the last
// used. Six 12-character words fit in 80 bytes, so 13 words take three records. IERR is -991 to
// -995 for a bad unit, direction, form, record or count, -996 when an item does not fit a record,
// and otherwise the I/O status made negative.
template <typename Coding>
void trf_transfer(int unit, int direction, int form, int& record, const Coding& coding,
                  std::size_t available, int count, int& IERR) {
  IERR = 0;
  if (unit < 1 || unit > 99) {
    IERR = -991;
  } else if (direction < kTrfSkip || direction > kTrfRead) {
    IERR = -992;
  } else if (form < kTrfFormatted || form > kTrfUnformatted) {
    IERR = -993;
  } else if (record < 1) {
    IERR = -994;
  } else if (count < 0 || (direction != kTrfSkip && static_cast<std::size_t>(count) > available)) {
    IERR = -995;
  }
  // A count of 0 uses no record, so an empty table takes no place in the file.
  if (IERR != 0 || count == 0) return;
  const int width = coding.width(form);
  const int per = width > 0 ? kDefinitionRecordBytes / width : 0;
  if (per < 1) {
    IERR = -996;
    return;
  }
  const int records = (count + per - 1) / per;
  // Skipping does no I/O and touches no items, which is why its count was not held against
  // `available`.
  if (direction == kTrfSkip) {
    record += records;
    return;
  }
  TrfRecord buffer{};
  for (int k = 0; k < records; ++k) {
    const int first = k * per;
    const int n = std::min(per, count - first);
    const int at = record;
    // The number moves on before the I/O, so after a failure `record` - 1 is the record that
    // failed; the messages of REDDEF's sections depend on this.
    ++record;
    int ios = 0;
    if (direction == kTrfWrite) {
      buffer.fill(form == kTrfFormatted ? ' ' : '\0');
      for (int i = 0; i < n; ++i) coding.put(buffer.data() + i * width, first + i, form);
      const std::size_t bytes =
          form == kTrfFormatted ? buffer.size() : static_cast<std::size_t>(n * width);
      ios = unit_write_record(unit, at, buffer.data(), bytes);
    } else {
      ios = unit_read_record(unit, at, buffer.data(), static_cast<std::size_t>(n * width));
      for (int i = 0; i < n && ios == 0; ++i) {
        if (!coding.get(buffer.data() + i * width, first + i, form)) ios = kTrfBadField;
      }
    }
    if (ios != 0) {
      // Items decoded before the failure stay stored. A field that does not decode gives -5020.
      IERR = -std::abs(ios);
      return;
    }
  }
}

// ---- REDDEF's sections ----

struct DefinitionReader {
  int unit;
  int output_unit;
  // The next record to read. The TRF routines take it by reference and advance it, which carries
  // the position from one section to the next.
  int record = 1;
  CommandSet& set;
  std::string& header;
};

void definition_fatal(int number, int a, int b, int output_unit) {
  INCERR(number, kSeverityFatal, a, b, 0.0F, 0.0F, "", "", output_unit);
}

// The part of a one-based vector from `first` on, so that item 0 of a transfer lands in element
// `first`. Its size is what is left of the vector, which lets trf_transfer refuse a count that
// would run past the end.
template <typename T>
std::span<T> definition_tail(std::vector<T>& v, int first) {
  return std::span<T>(v).subspan(static_cast<std::size_t>(first));
}

// Header and key information; the counts of the user set.
int read_key_information(DefinitionReader& r, std::array<std::int32_t, 21>& key) {
  std::array<std::string, 1> header;
  int ierr = 0;
  TRFTXT(r.unit, kTrfRead, kTrfUnformatted, r.record, header, kDefinitionRecordBytes, 1, ierr);
  if (ierr == 0) {
    // Leaving out element 0 gives the key one-based numbering: 1 commands, 2 to 5 the words of the
    // four groups, 6 parameters, 7 items, 8 reals.
    TRFINT(r.unit, kTrfRead, kTrfUnformatted, r.record, std::span(key).subspan(1), 20, ierr);
  }
  // Negative counts cannot come from a sound file; reading by them would
  // place items outside the tables.
  bool negative = false;
  for (int k = 1; k <= 8; ++k) negative = negative || key[static_cast<std::size_t>(k)] < 0;
  if (ierr != 0 || negative) {
    definition_fatal(-138, r.record - 1, 0, r.output_unit);
    return -1;
  }
  r.header = header[0];
  return 0;
}

// Status and message follow from the position in the list, so the order of the checks is part of
// the result: 300 commands give message -121 with 300 and 256 and status -2, too many words give
// -123 and -4. Only the first limit passed is reported.
int check_user_limits(const DefinitionReader& r, const std::array<std::int32_t, 21>& key) {
  const CommandSetLimits& lim = r.set.limits;
  // Summed in 64 bits, because four large 32-bit counts could overflow an int before the limit
  // check sees them.
  const std::int64_t words = static_cast<std::int64_t>(key[2]) + key[3] + key[4] + key[5];
  struct Check {
    std::int64_t count;
    int limit;
    int message;
  };
  const Check checks[] = {{key[1], lim.commands, -121},
                          {key[6], lim.parameters, -122},
                          {words, lim.words, -123},
                          {key[7], lim.items, -124},
                          {key[8], lim.reals, -125}};
  int status = -2;
  for (const Check& c : checks) {
    if (c.count > c.limit) {
      const int shown = c.count > 2147483647 ? 2147483647 : static_cast<int>(c.count);
      definition_fatal(c.message, shown, c.limit, r.output_unit);
      return status;
    }
    --status;
  }
  return 0;
}

// The 20 integers are read and dropped; the call moves past their record and notices when it
// cannot be read.
int read_control_information(DefinitionReader& r) {
  std::array<std::int32_t, 20> control{};
  int ierr = 0;
  TRFINT(r.unit, kTrfRead, kTrfUnformatted, r.record, control, 20, ierr);
  if (ierr != 0) {
    definition_fatal(-139, r.record - 1, 0, r.output_unit);
    return -7;
  }
  return 0;
}

// A run of `count` elements from `first` lies inside a pool of `size`
// (first 0: none).
bool definition_run_fits(std::int64_t first, std::int64_t count, int size) {
  // This also passes a count above 0 without a first position; definition_bad_command_row tests
  // for that case itself.
  if (first == 0) return count >= 0;
  // In a pool of 900, first 899 with count 2 ends at 900 and fits; count 3 does not. The 64-bit
  // sum cannot overflow for 32-bit table values.
  return first >= 1 && count >= 0 && first + count - 1 <= size;
}

// Index (from 0) of the first command-row word that points outside the
// tables, or -1: the reading routines index the tables by these words.
int definition_bad_command_row(CommandSet& s, int commands, int words, int parameters) {
  for (int c = 1; c <= commands; ++c) {
    const int base = kCommandRowColumns * (c - 1);
    for (int k = 1; k <= 4; ++k) {
      const int w = s.command_row(k, c);
      if (w < 0 || w > words) return base + k - 1;
    }
    const int count = s.command_row(6, c);
    if (!definition_run_fits(s.command_row(5, c), count, parameters) ||
        (count > 0 && s.command_row(5, c) == 0)) {
      // Points to column 5, for a bad count in column 6 as well. For command 3 this is index 20,
      // which read_commands turns into the second record of the table.
      return base + 4;
    }
  }
  return -1;
}

// Index (from 0) in the parameter rows, or in the types after them, of the
// first word that points outside the pools or names no type or kind; -1.
int definition_bad_parameter_row(CommandSet& s, int parameters, int items, int reals) {
  for (int p = 1; p <= parameters; ++p) {
    const int base = kParameterRowColumns * (p - 1);
    const int type = s.parameter_type(1, p);
    const int kind = s.parameter_type(2, p);
    if (type < kTypeInteger || type > kTypeText || kind < kKindInteger || kind > kKindHollerith) {
      // Types are numbered on after the rows: with 3 parameters the rows fill 0 to 32, and the
      // type of parameter 2 has index 35.
      return kParameterRowColumns * parameters + kParameterTypeColumns * (p - 1);
    }
    // Integer parameters keep their defaults and valid values among the reals too; name and text
    // parameters use the items.
    const int pool = type == kTypeInteger || type == kTypeReal ? reals : items;
    if (!definition_run_fits(s.parameter_row(2, p), s.parameter_row(3, p), pool)) return base + 1;
    // Column 4 names a pair in the reals, hence the length 2. A negative value gets length 0 and
    // is still refused, since a non-zero first has to be at least 1.
    if (!definition_run_fits(s.parameter_row(4, p), s.parameter_row(4, p) > 0 ? 2 : 0, reals)) {
      return base + 3;
    }
    if (!definition_run_fits(s.parameter_row(5, p), s.parameter_row(6, p), pool)) return base + 4;
    if (!definition_run_fits(s.parameter_row(10, p), s.parameter_row(11, p), items))
      return base + 9;
  }
  return -1;
}

int read_commands(DefinitionReader& r, const std::array<std::int32_t, 21>& key) {
  CommandSet& s = r.set;
  int ierr = 0;
  // Each group starts on a new record, because a transfer does not continue a partly used one.
  // Group g has its count in key g + 1 and its place from group_start, which REDDEF must have set
  // already.
  for (int g = 1; g <= 4 && ierr == 0; ++g) {
    const int n = key[static_cast<std::size_t>(g + 1)];
    if (n == 0) continue;
    TRFTXT(r.unit, kTrfRead, kTrfUnformatted, r.record,
           definition_tail(s.words, s.group_start[static_cast<std::size_t>(g)]), kWordLength, n,
           ierr);
  }
  const int commands = key[1];
  if (ierr == 0 && commands > 0) {
    TRFINT(r.unit, kTrfRead, kTrfUnformatted, r.record, definition_tail(s.tree, 1),
           kTreeColumns * commands, ierr);
    // Kept before the transfer moves on, so that a bad word can be traced to its record: 20
    // integers lie on each, so index / 20 counts from here.
    const int rows_record = r.record;
    if (ierr == 0) {
      TRFINT(r.unit, kTrfRead, kTrfUnformatted, r.record, definition_tail(s.command_rows, 1),
             kCommandRowColumns * commands, ierr);
    }
    const int bad =
        ierr == 0 ? definition_bad_command_row(s, commands, s.group_start[5] - 1, key[6]) : -1;
    if (bad >= 0) {
      definition_fatal(-140, rows_record + bad / 20, 0, r.output_unit);
      return -8;
    }
  }
  if (ierr != 0) {
    definition_fatal(-140, r.record - 1, 0, r.output_unit);
    return -8;
  }
  return 0;
}

int read_parameters(DefinitionReader& r, const std::array<std::int32_t, 21>& key) {
  CommandSet& s = r.set;
  const int parameters = key[6];
  const int items = key[7];
  const int reals = key[8];
  std::array<std::int32_t, 20> information{};
  int ierr = 0;
  TRFINT(r.unit, kTrfRead, kTrfUnformatted, r.record, information, 20, ierr);
  if (ierr == 0 && parameters > 0) {
    TRFTXT(r.unit, kTrfRead, kTrfUnformatted, r.record, definition_tail(s.parameter_texts, 1),
           kLeadingTextLength, parameters, ierr);
  }
  if (ierr == 0 && items > 0) {
    TRFTXT(r.unit, kTrfRead, kTrfUnformatted, r.record, definition_tail(s.items, 1), kItemLength,
           items, ierr);
  }
  const int rows_record = r.record;
  if (ierr == 0 && parameters > 0) {
    TRFINT(r.unit, kTrfRead, kTrfUnformatted, r.record, definition_tail(s.parameter_rows, 1),
           kParameterRowColumns * parameters, ierr);
    if (ierr == 0) {
      TRFINT(r.unit, kTrfRead, kTrfUnformatted, r.record, definition_tail(s.parameter_types, 1),
             kParameterTypeColumns * parameters, ierr);
    }
  }
  if (ierr == 0 && reals > 0) {
    TRFREA(r.unit, kTrfRead, kTrfUnformatted, r.record, definition_tail(s.reals, 1), reals, ierr);
  }
  if (ierr != 0) {
    definition_fatal(-141, r.record - 1, 0, r.output_unit);
    return -9;
  }
  if (const int bad = definition_bad_parameter_row(s, parameters, items, reals); bad >= 0) {
    // The types follow the rows on a record of their own.
    const int row_words = kParameterRowColumns * parameters;
    // With 3 parameters the 33 row words take two records, so index 35 lies on rows_record + 2,
    // the first record of the types.
    const int record = bad < row_words
                           ? rows_record + bad / 20
                           : rows_record + (row_words + 19) / 20 + (bad - row_words) / 20;
    definition_fatal(-141, record, 0, r.output_unit);
    return -9;
  }
  return 0;
}

void write_definition_banner(const std::string& header, int unit) {
  // Columns count from 1. substr throws when a field starts beyond the end, so the header must
  // have its full record length.
  const auto field = [&header](int first, int last) {
    return header.substr(static_cast<std::size_t>(first - 1),
                         static_cast<std::size_t>(last - first + 1));
  };
  unit_write(unit, " VOKA COMMAND PROCESSOR  VERSION 3.5");
  unit_write(unit, " " + trim_trailing(field(1, 60)) + "/" + field(68, 75) + " " + field(62, 66) +
                       " " + field(77, 80));
  unit_write(unit, "");
}

// Two read errors in a row on the terminal count as the end of its input.
constexpr int kDefinitionReadErrorLimit = 2;

}  // namespace

void TRFTXT(int unit, int direction, int form, int& record, std::span<std::string> items,
            int length, int count, int& IERR) {
  trf_transfer(unit, direction, form, record, TrfTextCoding{items, length}, items.size(), count,
               IERR);
}

void TRFINT(int unit, int direction, int form, int& record, std::span<std::int32_t> items,
            int count, int& IERR) {
  trf_transfer(unit, direction, form, record, TrfIntegerCoding{items}, items.size(), count, IERR);
}

void TRFREA(int unit, int direction, int form, int& record, std::span<float> items, int count,
            int& IERR) {
  trf_transfer(unit, direction, form, record, TrfRealCoding{items}, items.size(), count, IERR);
}

// The size of `kind` picks the layout: 2 and 3 mean direct access with records of 20 and 21 words,
// 1 keeps the other defaults of UnitOpen. Its sign picks the open status: positive asks for an
// existing file. IOS can be non-zero only with IERR -10; the argument errors -1 to -3 return
// before the open.
void OPNUNT(std::string_view name, int unit, int kind, int flag, int output_unit, int& IERR,
            int& IOS) {
  IERR = 0;
  IOS = 0;
  const int absolute = std::abs(kind);
  if (output_unit <= 0) {
    IERR = -1;
    return;
  }
  if (absolute < 1 || absolute > 3) {
    IERR = -2;
    return;
  }
  if (absolute == 1 && flag == 1) {
    IERR = -3;
    return;
  }
  UnitOpen how;
  if (absolute == 1) {
    how.status = kind > 0 ? kOpenOld : kOpenUnknown;
  } else {
    // An existing direct-access file is only read (the definition file may
    // lie in a read-only installation).
    how.status = kind > 0 ? kOpenReadOnly : kOpenUnknown;
    how.direct = true;
    how.formatted = false;
    how.recl_words = absolute == 2 ? 20 : 21;
  }
  IOS = unit_open(unit, trim_trailing(name), how);
  if (IOS != 0) IERR = -10;
}

// The length of `answer` on entry is the line width and is kept; prompt, one blank and reply share
// it. With 80 characters and an 18-character prompt, 61 are left for the reply and the rest of a
// longer line is dropped. On an error `answer` comes back blank.
void ASKLIN(std::string& answer, std::string_view prompt, int input_unit, int output_unit,
            int& IERR, int& IOS) {
  IERR = 0;
  IOS = 0;
  const std::size_t length = answer.size();
  answer.assign(length, ' ');
  const std::string shown = trim_trailing(prompt);
  const int room = shown.empty() ? static_cast<int>(length)
                                 : static_cast<int>(length) - static_cast<int>(shown.size()) - 1;
  WRPROM(prompt, output_unit);
  if (room <= 0) {
    INCERR(-30, kSeverityError, 0, 0, 0.0F, 0.0F, "", "", output_unit);
    IERR = -30;
    return;
  }
  std::string line;
  REDLIN(input_unit, line, IERR, IOS);
  if (IERR != 0) return;
  answer.replace(0, std::min(line.size(), static_cast<std::size_t>(room)), line, 0,
                 std::min(line.size(), static_cast<std::size_t>(room)));
}

void OPNDEF(std::string_view name, int unit, int input_unit, int output_unit, int& IERR) {
  IERR = 0;
  std::string file(trim_trailing(name));
  int read_errors = 0;
  // Entered only when no name was given, and repeated after a blank reply.
  while (file.empty()) {
    std::string answer(kDefinitionRecordBytes, ' ');
    int ios = 0;
    ASKLIN(answer, "COMMAND FILE NAME: ", input_unit, output_unit, IERR, ios);
    if (IERR == -11) {
      INCERR(-11, kSeverityError, input_unit, ios, 0.0F, 0.0F, "", "", output_unit);
      // The first read error asks again. A second in a row leaves IERR set and so ends the asking
      // in the test below.
      if (++read_errors < kDefinitionReadErrorLimit) continue;
    }
    if (IERR != 0) {
      // The terminal input ended: nothing more can be asked.
      IERR = -2;
      return;
    }
    read_errors = 0;
    file = trim_trailing(answer);
    const std::size_t first = file.find_first_not_of(' ');
    file = first == std::string::npos ? std::string() : file.substr(first);
  }
  int ios = 0;
  // Kind 2 opens an existing file for reading only. A failed open is final: a typed name is not
  // asked for again.
  OPNUNT(file, unit, 2, 1, output_unit, IERR, ios);
  if (IERR != 0) {
    INCERR(-10, kSeverityError, ios, 0, 0.0F, 0.0F, file, "", output_unit);
    IERR = -2;
  }
}

// INITBL must have run, since it sets the limits and sizes the vectors. IERR is -1 for header or
// key, -2 to -6 for a limit, -7 for the control information, -8 for commands and -9 for
// parameters, each with its message written.
void REDDEF(int unit, int output_unit, int& IERR) {
  CommandTables& t = command_tables();
  DefinitionReader r{unit, output_unit, 1, t.user, t.definition_header};
  std::array<std::int32_t, 21> key{};
  IERR = read_key_information(r, key);
  if (IERR != 0) return;
  // The group starts are sums of the word counts: those are checked first,
  // as the counts of a file that is none may add up past any integer.
  if ((IERR = check_user_limits(r, key)) != 0) return;
  CommandSet& s = t.user;
  s.group_start[1] = 1;
  for (int g = 1; g <= 4; ++g) {
    s.group_start[static_cast<std::size_t>(g + 1)] =
        s.group_start[static_cast<std::size_t>(g)] + key[static_cast<std::size_t>(g + 1)];
  }
  if ((IERR = read_control_information(r)) != 0) return;
  if ((IERR = read_commands(r, key)) != 0) return;
  if ((IERR = read_parameters(r, key)) != 0) return;
  // The counts are set last, so after a failure they are still 0 from INITBL, although some tables
  // may already be filled.
  s.command_count = key[1];
  s.word_count = s.group_start[5] - 1;
  s.parameter_count = key[6];
  s.item_count = key[7];
  s.real_count = key[8];
}

// IERR is -1 for bad parameters, -2 when no file was opened and -3 when reading failed, which
// replaces REDDEF's finer code. INITBL runs before the checks, so even a call that ends with -1
// discards the command set loaded before.
void VOKA(int definition_unit, std::string_view file_name, std::span<const int> parameters,
          int& IERR) {
  IERR = 0;
  CommandTables& t = command_tables();
  INITBL();
  clear_error_message_count();
  t.system_parameters.fill(0);
  for (std::size_t k = 0; k < 9 && k < parameters.size(); ++k)
    t.system_parameters[k + 1] = parameters[k];
  t.system_parameters[10] = definition_unit;
  int errors = 0;
  for (int k = 1; k <= 10; ++k) {
    const int v = t.system_parameters[static_cast<std::size_t>(k)];
    // No parameter may be negative; 2 (the output unit), 5 and 10 (the definition unit) may not be
    // 0 either.
    if (v < 0 || (v == 0 && (k == 2 || k == 5 || k == 10))) ++errors;
  }
  if (parameters.size() < 9) ++errors;
  if (errors > 0) {
    IERR = -1;
    return;
  }
  const int output_unit = t.system_parameters[2];
  // INITBL has reset the reading state with the unit known before this call, so both places need
  // the new one.
  t.terminal_output_unit = output_unit;
  reading_state().output_unit = output_unit;

  OPNDEF(file_name, definition_unit, t.system_parameters[1], output_unit, IERR);
  if (IERR != 0) {
    IERR = -2;
    return;
  }
  REDDEF(definition_unit, output_unit, IERR);
  if (IERR != 0) {
    IERR = -3;
    return;
  }
  write_definition_banner(t.definition_header, output_unit);
}

}  // namespace tendra::cmdproc
