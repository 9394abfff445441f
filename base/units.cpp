/*
 * Implements numbered I/O units over POSIX file descriptors, in the style of a Fortran run time.
 * One table maps unit numbers to connections, and nearly all calls look their unit up there, which
 * also connects the three terminal units on first use. Sequential units keep a logical position
 * apart from the descriptor's own offset, with one buffer for output and one for look-ahead input;
 * switching between reading and writing has to reconcile them. Direct units bypass the buffers and
 * transfer records at computed offsets. Output failures are remembered in the table, so that the
 * end of a run can report one even when the caller ignored the status.
 */
#include "base/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "base/unformatted_records.h"
#include "base/unit_blocks.h"

namespace tendra {

namespace {

constexpr std::size_t kWriteBuffer = 256 * 1024;
constexpr std::size_t kReadBuffer = 64 * 1024;
// Bounds the memory one line read can take; longer lines are handed out in pieces.
constexpr std::size_t kMaxLineBytes = 1024 * 1024;

// One connection. The sequential fields stay unused on a direct unit, whose transfers pass an
// explicit offset to the system.
struct Unit {
  int fd = -1;
  std::string name;  // full name; the terminal units have "stdin", "stdout", "stderr"
  bool terminal = false;
  bool direct = false;
  bool read_only = false;
  bool scratch = false;
  bool regular = true;        // a regular file; devices and pipes are never truncated
  int status = kOpenUnknown;  // open code of the connection (read-only counts as old)
  // Zero for a sequential unit, which lets a reopen compare lengths without a special case.
  std::int64_t recl_bytes = 0;
  // Device and inode identify the file, so two spellings of a path or a link are recognised as the
  // same one.
  dev_t dev = 0;
  ino_t ino = 0;

  // Sequential state. `pos` is the file offset of the next record; pending
  // output sits in `out`, look-ahead input in `in` from `in_at`.
  std::int64_t pos = 0;
  std::string out;
  std::string in;
  std::size_t in_at = 0;
  // True while `in` may hold look-ahead, which means the descriptor's offset can be well past
  // `pos`.
  bool reading = false;
  bool truncate_pending = true;  // the first write after positioning ends the file there
};

struct UnitTable {
  std::unordered_map<int, std::unique_ptr<Unit>> units;
  bool exit_hook = false;
  // The first output that did not reach its file (a full disk, a failed
  // close): a run must not end as a success after it.
  int failed_ios = 0;
  std::string failed_name;
};

// Built on first use, so units work even from the constructors of other static objects.
UnitTable& table() {
  static UnitTable t;
  return t;
}

// A write may take only part of the bytes, so the loop goes on with the rest. An interrupted call
// is repeated; other errors come back as errno.
int write_all(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    const ssize_t k = ::write(fd, p, n);
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += k;
    n -= static_cast<std::size_t>(k);
  }
  return 0;
}

// Keeps the first output failure of the run; returns `ios`.
int note_output(const Unit& u, int ios) {
  UnitTable& t = table();
  // Later failures do not replace the first, which is the one named at the end of the run.
  if (ios != 0 && t.failed_ios == 0) {
    t.failed_ios = ios;
    t.failed_name = u.name;
  }
  return ios;
}

int flush_unit(Unit& u) {
  if (u.out.empty()) return 0;
  const int ios = write_all(u.fd, u.out.data(), u.out.size());
  // Emptied after a failure too, so the same bytes are not sent again by the next flush or the
  // close. The failure itself stays on record through note_output.
  u.out.clear();
  return note_output(u, ios);
}

void connect_terminal(int unit, int fd, const char* name) {
  auto u = std::make_unique<Unit>();
  u->fd = fd;
  u->name = name;
  u->terminal = true;
  table().units[unit] = std::move(u);
}

void flush_at_exit() { units_flush_all(); }

void ensure_terminals() {
  UnitTable& t = table();
  if (!t.exit_hook) {
    t.exit_hook = true;
    // table() has already run at this point, so its static object exists before the handler is
    // registered. Exit undoes things in reverse order, and the flush therefore still finds the
    // table.
    std::atexit(flush_at_exit);
  }
  // Each terminal is added only when its number is free, so existing connections and their buffers
  // are kept.
  if (!t.units.count(kUnitStdin)) connect_terminal(kUnitStdin, 0, "stdin");
  if (!t.units.count(kUnitStdout)) connect_terminal(kUnitStdout, 1, "stdout");
  if (!t.units.count(kUnitStderr)) connect_terminal(kUnitStderr, 2, "stderr");
}

// The pointer belongs to the table and is valid until the unit is closed or opened on another
// file; nullptr means not connected.
Unit* find(int unit) {
  ensure_terminals();
  auto it = table().units.find(unit);
  return it == table().units.end() ? nullptr : it->second.get();
}

// Removes blanks at both ends, as names may arrive padded to a fixed width. A name of blanks only
// becomes empty, which callers test for.
std::string trimmed_name(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  std::size_t b = 0;
  while (b < n && name[b] == ' ') ++b;
  return std::string(name.substr(b, n - b));
}

// Works for a file that does not exist yet, and falls back to the name as given when the path
// cannot be resolved.
std::string full_name_of(const std::string& name) {
  std::error_code ec;
  auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(name, ec), ec);
  if (ec) return name;
  return p.string();
}

// Does not remove the unit from the table; callers erase it afterwards. The first failure decides
// the status, but closing and deleting are still carried out.
int close_unit(Unit& u, int disposition) {
  int ios = flush_unit(u);
  if (u.terminal) return ios;
  if (::close(u.fd) != 0 && ios == 0) ios = note_output(u, errno);
  // A scratch file is deleted unless the caller asks to keep it, any other file only on an
  // explicit delete.
  const bool remove = u.scratch ? disposition != kCloseKeep : disposition == kCloseDelete;
  if (remove && ::unlink(u.name.c_str()) != 0 && ios == 0) ios = errno;
  return ios;
}

// Moves a sequential unit into write mode at its logical position.
int begin_write(Unit& u) {
  // The look-ahead is dropped because it lies beyond the logical position, where the coming write
  // will replace it.
  if (u.reading) {
    u.reading = false;
    u.in.clear();
    u.in_at = 0;
  }
  if (u.truncate_pending && !u.terminal) {
    // Makes a written record the last one. After reading "one" from a file of three lines, `pos`
    // is 4, so everything from byte 4 on is cut away.
    if (u.regular && ::ftruncate(u.fd, u.pos) != 0) return note_output(u, errno);
    // Earlier reads may have moved the descriptor a whole block ahead. A pipe or device that
    // cannot seek is tolerated here.
    if (::lseek(u.fd, u.pos, SEEK_SET) < 0 && u.regular) return note_output(u, errno);
    // Cleared so that the following writes append without repeating the truncation and the seek.
    u.truncate_pending = false;
  }
  return 0;
}

// Drops buffered state and places the unit at offset `at`.
int reposition(Unit& u, std::int64_t at) {
  // Pending output has to go out first, while the descriptor still stands where those bytes
  // belong.
  int ios = flush_unit(u);
  u.reading = false;
  u.in.clear();
  u.in_at = 0;
  u.pos = at;
  u.truncate_pending = true;
  if (::lseek(u.fd, at, SEEK_SET) < 0 && ios == 0) ios = errno;
  return ios;
}

// The pointer can be non-null although `ios` reports wrong access, so callers must test `ios`
// before they use it.
Unit* sequential_unit(int unit, int& ios) {
  Unit* u = find(unit);
  ios = 0;
  if (!u) ios = kIoNotConnected;
  else if (u->direct) ios = kIoWrongAccess;
  return u;
}

Unit* direct_unit(int unit, int& ios) {
  Unit* u = find(unit);
  ios = 0;
  if (!u) ios = kIoNotConnected;
  else if (!u->direct) ios = kIoWrongAccess;
  return u;
}

// Byte offset of record `rec` of a direct-access unit in `at`; false for a
// record number below 1 or one whose record would end past the 64-bit
// offset range (it must not wrap onto a record near the start).
bool record_offset(const Unit& u, std::int64_t rec, std::int64_t& at) {
  if (rec < 1) return false;
  // Tests by division so that the check itself cannot overflow. With 512-byte records the highest
  // number accepted is 2^54 - 1.
  if (rec - 1 > (INT64_MAX - u.recl_bytes) / u.recl_bytes) return false;
  at = (rec - 1) * u.recl_bytes;
  return true;
}

}  // namespace

// Settings are checked and the new file opened before the unit's old connection is closed, so an
// open that fails leaves the old connection in place. Returns 0, an errno value or one of the unit
// layer's own codes.
int unit_open(int unit, std::string_view name_in, const UnitOpen& how) {
  if (unit < 0) return kIoBadUnit;
  ensure_terminals();
  // A status outside the known range is treated as unknown, which opens the file or creates it.
  const int status = (how.status >= kOpenUnknown && how.status <= kOpenReadOnly) ? how.status
                                                                                 : kOpenUnknown;
  const bool scratch = status == kOpenScratch;
  if (how.direct && how.recl_words <= 0) return kIoRecordLength;

  std::string name;
  int fd = -1;
  if (scratch) {
    const char* dir = std::getenv("TMPDIR");
    std::string tmpl = std::string(dir && *dir ? dir : "/tmp") + "/tendra_scratch_XXXXXX";
    // mkstemp creates the file and replaces the X's in the buffer with the name it chose, so the
    // name can be read from there afterwards.
    fd = ::mkstemp(tmpl.data());
    if (fd < 0) return errno;
    name = tmpl;
  } else {
    name = trimmed_name(name_in);
    if (name.empty()) return ENOENT;
    int flags = O_CLOEXEC;
    switch (status) {
      case kOpenOld: flags |= O_RDWR; break;
      case kOpenNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
      case kOpenReadOnly: flags |= O_RDONLY; break;
      default: flags |= O_RDWR | O_CREAT; break;
    }
    struct stat st_before {};
    // The look at the file must come before the open, because an open with create would make a
    // missing file exist.
    const bool existed = ::stat(name.c_str(), &st_before) == 0;
    if (existed && S_ISDIR(st_before.st_mode)) return EISDIR;

    // Reconnecting a unit to the file it already holds keeps the connection;
    // a reopen that asks for other settings would otherwise be ignored
    // silently, e.g. writes through a unit reopened read-only.
    if (Unit* cur = find(unit)) {
      if (!cur->terminal && existed && cur->dev == st_before.st_dev &&
          cur->ino == st_before.st_ino) {
        const bool read_only = status == kOpenReadOnly;
        // Read-only is compared separately, so for the status test it counts as old. A unit opened
        // as unknown may be reopened as old, but one opened as old may not be reopened as unknown.
        const int plain = read_only ? kOpenOld : status;
        // The file exists, so NEW cannot hold; OLD always does.
        const bool same_status = plain == kOpenOld || (plain == cur->status && plain != kOpenNew);
        const std::int64_t recl = how.direct ? std::int64_t{4} * how.recl_words : 0;
        if (how.direct != cur->direct || recl != cur->recl_bytes || read_only != cur->read_only ||
            !same_status)
          return kIoCannotChange;
        return 0;
      }
    }
    fd = ::open(name.c_str(), flags, 0644);
    if (fd < 0) return errno;
    name = full_name_of(name);
  }

  struct stat st {};
  // Asks the open descriptor, so the stored identity is that of the file really opened, including
  // one just created.
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return e;
  }
  // One file, one unit: a second connection would interleave two buffers.
  for (auto& [n, other] : table().units) {
    // The unit's own entry is skipped because its connection is about to be replaced below.
    if (n != unit && !other->terminal && other->dev == st.st_dev && other->ino == st.st_ino) {
      ::close(fd);
      if (scratch) ::unlink(name.c_str());
      return kIoAlreadyConnected;
    }
  }
  if (Unit* cur = find(unit)) {
    // Fortran closes a unit implicitly when it is opened on another file.
    close_unit(*cur, kCloseDefault);
    table().units.erase(unit);
  }

  auto u = std::make_unique<Unit>();
  u->fd = fd;
  u->name = name;
  u->direct = how.direct;
  u->read_only = status == kOpenReadOnly;
  u->scratch = scratch;
  u->status = status == kOpenReadOnly ? kOpenOld : status;
  u->recl_bytes = how.direct ? std::int64_t{4} * how.recl_words : 0;
  u->dev = st.st_dev;
  u->ino = st.st_ino;
  u->regular = S_ISREG(st.st_mode);
  table().units[unit] = std::move(u);
  return 0;
}

int unit_close(int unit, int disposition) {
  Unit* u = find(unit);
  if (!u) return 0;
  // A terminal unit is flushed but stays connected, whatever disposition is given.
  if (u->terminal) return flush_unit(*u);
  const int ios = close_unit(*u, disposition);
  table().units.erase(unit);
  return ios;
}

bool unit_connected(int unit) { return find(unit) != nullptr; }

std::string unit_file_name(int unit) {
  Unit* u = find(unit);
  return u ? u->name : std::string();
}

// Counts the newlines in the bytes before the unit's position and reads them with pread, so the
// position does not move. Gives -1 for units without a countable position, or when flushing or
// reading fails.
long long unit_line_number(int unit) {
  Unit* u = find(unit);
  if (!u || u->direct || u->terminal || !u->regular || flush_unit(*u) != 0) return -1;
  long long lines = 0;
  char buf[4096];
  // Starting from a newline makes the result 0 for a unit at the start of its file.
  char last = '\n';
  for (std::int64_t at = 0; at < u->pos;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(sizeof buf, u->pos - at));
    const ssize_t k = ::pread(u->fd, buf, want, at);
    if (k <= 0) return -1;
    lines += std::count(buf, buf + k, '\n');
    last = buf[k - 1];
    at += k;
  }
  // Text without a line end counts as a line: after the line "a" and the prompt "b" the result is
  // 2.
  return last == '\n' ? lines : lines + 1;
}

int unit_record_words(int unit) {
  Unit* u = find(unit);
  return u && u->direct ? static_cast<int>(u->recl_bytes / 4) : 0;
}

NameInquiry unit_inquire_name(std::string_view name_in) {
  NameInquiry q;
  const std::string name = trimmed_name(name_in);
  if (name.empty()) return q;
  struct stat st {};
  // When the file cannot be examined, the result still carries the full name, with the other
  // fields at their defaults.
  if (::stat(name.c_str(), &st) != 0) {
    q.full_name = full_name_of(name);
    return q;
  }
  q.exists = true;
  q.full_name = full_name_of(name);
  ensure_terminals();
  for (auto& [n, u] : table().units) {
    if (!u->terminal && u->dev == st.st_dev && u->ino == st.st_ino) {
      q.unit = n;
      break;
    }
  }
  return q;
}

// The line usually just joins the buffer, so a full disk may show up only in the status of a later
// write, flush or close.
int unit_write(int unit, std::string_view line) {
  int ios = 0;
  Unit* u = sequential_unit(unit, ios);
  if (ios) return ios;
  if (u->read_only || unit == kUnitStdin) return kIoReadOnly;
  if ((ios = begin_write(*u)) != 0) return ios;
  if (u->terminal) {
    // Keep the two terminal streams in order for a reader of the console.
    if (unit == kUnitStderr) {
      // Standard error is flushed after each line, so earlier standard output must leave its
      // buffer first or it would appear later.
      if (Unit* so = find(kUnitStdout)) flush_unit(*so);
    }
  }
  u->out.append(line);
  u->out.push_back('\n');
  // The position counts the newline as well: writing "first" at 0 leaves it at 6.
  u->pos += static_cast<std::int64_t>(line.size()) + 1;
  if (u->out.size() >= kWriteBuffer || unit == kUnitStderr) return flush_unit(*u);
  return 0;
}

// Adds no newline, so the next write continues the same line. The flush makes the text visible at
// once.
int unit_write_prompt(int unit, std::string_view text) {
  int ios = 0;
  Unit* u = sequential_unit(unit, ios);
  if (ios) return ios;
  if (u->read_only || unit == kUnitStdin) return kIoReadOnly;
  if ((ios = begin_write(*u)) != 0) return ios;
  u->out.append(text);
  u->pos += static_cast<std::int64_t>(text.size());
  return flush_unit(*u);
}

int unit_write_empty(int unit, int count) {
  for (int k = 0; k < count; ++k) {
    if (const int ios = unit_write(unit, ""); ios != 0) return ios;
  }
  return 0;
}

// Returns one line without its newline, gathered over as many blocks as needed. At the end of the
// file a last line without a newline still succeeds, and kIoEnd comes when nothing was read.
int unit_read(int unit, std::string& line) {
  line.clear();
  int ios = 0;
  Unit* u = sequential_unit(unit, ios);
  if (ios) return ios;
  if (unit == kUnitStdout || unit == kUnitStderr) return kIoWrongAccess;
  if (unit == kUnitStdin) {
    // A question on the terminal must be visible before the answer is read.
    if (Unit* so = find(kUnitStdout)) flush_unit(*so);
  }
  // Output written to this unit must be in the file before reading starts from it.
  if ((ios = flush_unit(*u)) != 0) return ios;
  if (!u->reading) {
    u->reading = true;
    u->in.clear();
    u->in_at = 0;
    // The descriptor is moved to the logical position once, when reading begins; after that it
    // runs ahead block by block.
    if (!u->terminal && ::lseek(u->fd, u->pos, SEEK_SET) < 0) return errno;
  }
  bool got_any = false;
  for (;;) {
    const std::size_t avail = u->in.size() - u->in_at;
    if (avail > 0) {
      const char* b = u->in.data() + u->in_at;
      const void* nl = std::memchr(b, '\n', avail);
      const std::size_t take =
          nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - b) : avail;
      // No line of this system is this long: input without line ends (a
      // device of zeros) must neither fill the memory nor be read forever.
      // The cut is exact, so the next read starts where this one ended.
      const std::size_t room = kMaxLineBytes - line.size();
      const std::size_t part = std::min(take, room);
      line.append(b, part);
      got_any = true;
      u->in_at += part;
      u->pos += static_cast<std::int64_t>(part);
      // Leaves the rest of the line in the buffer, so the caller can fetch it with further reads.
      if (take > room) return kIoRecordLength;
      if (nl) {
        ++u->in_at;
        ++u->pos;
        // A write after this line has to cut the file at the position just reached.
        u->truncate_pending = true;
        return 0;
      }
    }
    // Reached only when the buffered input is used up without a line end, so overwriting the
    // buffer loses nothing.
    u->in.resize(kReadBuffer);
    u->in_at = 0;
    ssize_t k;
    do {
      k = ::read(u->fd, u->in.data(), kReadBuffer);
    } while (k < 0 && errno == EINTR);
    if (k < 0) {
      u->in.clear();
      return errno;
    }
    u->in.resize(static_cast<std::size_t>(k));
    if (k == 0) {
      // Reading to the end and then writing appends, since the cut falls at the end of the file.
      u->truncate_pending = true;
      return got_any ? 0 : kIoEnd;
    }
  }
}

int unit_flush(int unit) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  return flush_unit(*u);
}

// Succeeds without effect on a terminal, which has no start to go back to.
int unit_rewind(int unit) {
  int ios = 0;
  Unit* u = sequential_unit(unit, ios);
  if (ios) return ios;
  if (u->terminal) return 0;
  return reposition(*u, 0);
}

int unit_backspace(int unit) {
  int ios = 0;
  Unit* u = sequential_unit(unit, ios);
  if (ios) return ios;
  if (u->terminal || u->pos == 0) return 0;
  if ((ios = flush_unit(*u)) != 0) return ios;
  // Step over the newline that ends the previous record, then find the one
  // before it.
  std::int64_t at = u->pos - 1;
  char buf[4096];
  std::int64_t start = 0;
  bool found = false;
  while (at > 0 && !found) {
    // Searches backwards in blocks of up to 4096 bytes. In "one\ntwo\n" at position 8 the search
    // covers bytes 0 to 6, finds the newline at 3 and gives 4 as the start.
    const std::int64_t from = at >= static_cast<std::int64_t>(sizeof buf) ? at - sizeof buf : 0;
    const ssize_t k = ::pread(u->fd, buf, static_cast<std::size_t>(at - from), from);
    if (k < 0) return errno;
    for (std::int64_t i = k - 1; i >= 0; --i) {
      if (buf[i] == '\n') {
        start = from + i + 1;
        found = true;
        break;
      }
    }
    at = from;
  }
  // When no earlier newline exists, the previous record is the first one and starts at 0.
  return reposition(*u, found ? start : 0);
}

int unit_write_unformatted(int unit, const void* data, std::size_t nbytes) {
  int ios = 0;
  Unit* u = sequential_unit(unit, ios);
  if (ios) return ios;
  if (u->terminal) return kIoWrongAccess;
  if (u->read_only) return kIoReadOnly;
  if (nbytes > 0x7fffffffU) return kIoRecordLength;
  if ((ios = begin_write(*u)) != 0) return ios;
  const auto n = static_cast<std::uint32_t>(nbytes);
  std::array<char, 4> frame{};
  // Shifting writes the least significant byte first on any machine: a length of 300 becomes 0x2C,
  // 0x01, 0, 0.
  for (std::size_t k = 0; k < 4; ++k) frame[k] = static_cast<char>((n >> (8 * k)) & 0xffU);
  u->out.append(frame.data(), frame.size());
  u->out.append(static_cast<const char*>(data), nbytes);
  u->out.append(frame.data(), frame.size());
  // The two length words add 8 bytes, so a record of 10 bytes moves the position by 18.
  u->pos += static_cast<std::int64_t>(nbytes) + 8;
  if (u->out.size() >= kWriteBuffer) return flush_unit(*u);
  return 0;
}

// The position moves on only after the whole frame has been checked, so a damaged record leaves
// the unit at its start.
int unit_read_unformatted(int unit, std::string& data) {
  data.clear();
  int ios = 0;
  Unit* u = sequential_unit(unit, ios);
  if (ios) return ios;
  if (u->terminal) return kIoWrongAccess;
  // Formatted look-ahead does not apply: the record is read at the unit's
  // position, and a write after it ends the file there.
  if ((ios = reposition(*u, u->pos)) != 0) return ios;
  // Returns the bytes read, fewer than asked only at the end of the file, or a negated errno so
  // that one number carries both results.
  const auto read_at = [&](std::int64_t at, char* p, std::size_t n) -> std::int64_t {
    std::size_t got = 0;
    while (got < n) {
      const ssize_t k = ::pread(u->fd, p + got, n - got, at + static_cast<std::int64_t>(got));
      if (k < 0) {
        if (errno == EINTR) continue;
        return -errno;
      }
      if (k == 0) break;
      got += static_cast<std::size_t>(k);
    }
    return static_cast<std::int64_t>(got);
  };
  const auto word = [](const unsigned char* b) {
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  };
  std::array<unsigned char, 4> head{};
  std::int64_t k = read_at(u->pos, reinterpret_cast<char*>(head.data()), 4);
  if (k < 0) return static_cast<int>(-k);
  if (k == 0) return kIoEnd;
  if (k < 4) return kIoBadFrame;
  const std::uint32_t n = word(head.data());
  // Lengths from 2^31 up are never written by the counterpart above, so such a word means damage.
  if (n > 0x7fffffffU) return kIoBadFrame;
  // The length word must not size a buffer beyond the file.
  struct stat st {};
  if (::fstat(u->fd, &st) != 0) return errno;
  if (u->regular && u->pos + 8 + static_cast<std::int64_t>(n) > st.st_size) return kIoBadFrame;
  data.resize(n);
  k = read_at(u->pos + 4, data.data(), n);
  if (k < 0) return static_cast<int>(-k);
  std::array<unsigned char, 4> tail{};
  // The data must be complete and the closing length word equal to the opening one; otherwise
  // nothing of the record is handed out.
  if (k < static_cast<std::int64_t>(n) ||
      read_at(u->pos + 4 + n, reinterpret_cast<char*>(tail.data()), 4) != 4 ||
      word(tail.data()) != n) {
    data.clear();
    return kIoBadFrame;
  }
  u->pos += static_cast<std::int64_t>(n) + 8;
  if (::lseek(u->fd, u->pos, SEEK_SET) < 0) return errno;
  return 0;
}

// Goes straight to the file, with no buffer. Writing beyond the end lengthens the file, and the
// skipped records read as zeros.
int unit_write_record(int unit, std::int64_t rec, const void* data, std::size_t nbytes) {
  int ios = 0;
  Unit* u = direct_unit(unit, ios);
  if (ios) return ios;
  if (u->read_only) return kIoReadOnly;
  std::int64_t at = 0;
  if (!record_offset(*u, rec, at)) return kIoBadRecord;
  if (static_cast<std::int64_t>(nbytes) > u->recl_bytes) return kIoRecordLength;
  const auto recl = static_cast<std::size_t>(u->recl_bytes);
  const void* src = data;
  std::string rec_buf;
  if (nbytes < recl) {
    // A short record is padded so that the file always holds whole records.
    rec_buf.assign(recl, '\0');
    if (nbytes) std::memcpy(rec_buf.data(), data, nbytes);
    src = rec_buf.data();
  }
  const ssize_t k = ::pwrite(u->fd, src, recl, at);
  if (k < 0) return note_output(*u, errno);
  // A partial write is reported as EIO, because part of a record is no record.
  return note_output(*u, static_cast<std::size_t>(k) == recl ? 0 : EIO);
}

// Fills only the `nbytes` asked for, which may be less than a record, yet still requires the whole
// record to be in the file.
int unit_read_record(int unit, std::int64_t rec, void* data, std::size_t nbytes) {
  int ios = 0;
  Unit* u = direct_unit(unit, ios);
  if (ios) return ios;
  std::int64_t at = 0;
  if (!record_offset(*u, rec, at)) return kIoBadRecord;
  if (static_cast<std::int64_t>(nbytes) > u->recl_bytes) return kIoRecordLength;
  struct stat st {};
  // The size is asked for at each call, so records added since the open are found.
  if (::fstat(u->fd, &st) != 0) return errno;
  // A record is there only when the file holds it whole.
  if (at + u->recl_bytes > st.st_size) return kIoPastEnd;
  std::size_t done = 0;
  while (done < nbytes) {
    const ssize_t k = ::pread(u->fd, static_cast<char*>(data) + done, nbytes - done,
                              at + static_cast<std::int64_t>(done));
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (k == 0) return kIoPastEnd;
    done += static_cast<std::size_t>(k);
  }
  return 0;
}

namespace {

// The unit, the offset of record `rec` and the checks shared by the block
// transfers of whole records.
Unit* block_unit(int unit, std::int64_t rec, std::size_t nbytes, std::int64_t& at, int& ios) {
  Unit* u = direct_unit(unit, ios);
  if (ios) return nullptr;
  const auto recl = static_cast<std::size_t>(u->recl_bytes);
  if (recl == 0 || nbytes % recl != 0) {
    ios = kIoRecordLength;
    return nullptr;
  }
  const auto nrec = static_cast<std::int64_t>(nbytes / recl);
  std::int64_t last = 0;
  // Checking the last record as well keeps the whole range within the offset limits, so the
  // callers' sums cannot overflow. An empty transfer checks just its starting record.
  if (!record_offset(*u, rec, at) || (nrec > 0 && !record_offset(*u, rec + nrec - 1, last))) {
    ios = kIoBadRecord;
    return nullptr;
  }
  return u;
}

}  // namespace

int unit_write_records(int unit, std::int64_t rec, const void* data, std::size_t nbytes) {
  int ios = 0;
  std::int64_t at = 0;
  Unit* u = block_unit(unit, rec, nbytes, at, ios);
  if (!u) return ios;
  if (u->read_only) return kIoReadOnly;
  const char* p = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < nbytes) {
    // Continues after partial writes from where the last one stopped. A failure midway leaves the
    // earlier bytes in the file.
    const ssize_t k = ::pwrite(u->fd, p + done, nbytes - done, at + static_cast<std::int64_t>(done));
    if (k < 0) {
      if (errno == EINTR) continue;
      return note_output(*u, errno);
    }
    if (k == 0) return note_output(*u, EIO);
    done += static_cast<std::size_t>(k);
  }
  return 0;
}

int unit_read_records(int unit, std::int64_t rec, void* data, std::size_t nbytes) {
  int ios = 0;
  std::int64_t at = 0;
  Unit* u = block_unit(unit, rec, nbytes, at, ios);
  if (!u) return ios;
  struct stat st {};
  if (::fstat(u->fd, &st) != 0) return errno;
  // The whole range must be present before anything is read, so a block reaching past the end
  // leaves `data` untouched.
  if (at + static_cast<std::int64_t>(nbytes) > st.st_size) return kIoPastEnd;
  std::size_t done = 0;
  while (done < nbytes) {
    const ssize_t k = ::pread(u->fd, static_cast<char*>(data) + done, nbytes - done,
                              at + static_cast<std::int64_t>(done));
    if (k < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (k == 0) return kIoPastEnd;
    done += static_cast<std::size_t>(k);
  }
  return 0;
}

std::int64_t unit_record_count(int unit) {
  Unit* u = find(unit);
  if (!u || !u->direct) return -1;
  struct stat st {};
  if (::fstat(u->fd, &st) != 0) return -1;
  // Whole records only: 612 bytes at 512 per record give 1.
  return st.st_size / u->recl_bytes;
}

// Empties the file but keeps the connection. A direct unit has no buffer or position to reset, so
// cutting the file is enough.
int unit_empty(int unit) {
  Unit* u = find(unit);
  if (!u) return kIoNotConnected;
  if (u->terminal) return kIoBadUnit;
  if (u->read_only) return kIoReadOnly;
  if (u->direct) {
    if (u->regular && ::ftruncate(u->fd, 0) != 0) return note_output(*u, errno);
    return 0;
  }
  // Pending output is thrown away first; reposition would otherwise write it out just before the
  // file is cut.
  u->out.clear();
  const int ios = reposition(*u, 0);
  if (ios != 0) return ios;
  if (u->regular && ::ftruncate(u->fd, 0) != 0) return note_output(*u, errno);
  return 0;
}

// Gives 0 and an empty name while no output has failed. Asking does not clear the record.
int units_output_failure(std::string& name) {
  name = table().failed_name;
  return table().failed_ios;
}

void units_flush_all() {
  for (auto& [n, u] : table().units) flush_unit(*u);
}

void units_close_all() {
  ensure_terminals();
  auto& units = table().units;
  for (auto it = units.begin(); it != units.end();) {
    if (it->second->terminal) {
      flush_unit(*it->second);
      ++it;
    } else {
      // The status is not returned, but output failures are kept in the table for
      // units_finish_run.
      close_unit(*it->second, kCloseDefault);
      it = units.erase(it);
    }
  }
}

int units_finish_run(std::string_view program, int exit_code, int failed_code) {
  // Closing comes before the question about failures, because buffered output may fail only when
  // it is flushed here.
  units_close_all();
  std::string name;
  const int ios = units_output_failure(name);
  if (ios == 0) return exit_code;
  // Positive numbers below kIoNotConnected are taken as errno values and get the system's text.
  const std::string reason = ios > 0 && ios < kIoNotConnected ? std::strerror(ios) : "I/O error";
  const std::string text =
      " *** " + std::string(program) + ": OUTPUT TO FILE " + name + " FAILED: " + reason + "\n";
  // Written directly to stderr, as the units have just been finished.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  // A code that already signals trouble is kept; only a successful one gives way to `failed_code`.
  return exit_code == 0 ? failed_code : exit_code;
}

namespace {

void (*stop_report)(int) = nullptr;

}  // namespace

// Holds one function at a time: a later call replaces it, and nullptr turns the report off.
void set_stop_report(void (*report)(int exit_code)) {
  stop_report = report;
}

void stop_run(int exit_code) {
  const int code = units_finish_run("TENDRA", exit_code, exit_code);
  // Runs after files are closed and any output failure is printed. Text it writes to a terminal
  // unit still gets out through the flush at exit.
  if (stop_report != nullptr) stop_report(code);
  std::exit(code);
}

// Brings the table back to three fresh terminal units and no recorded failure. The exit hook flag
// is left set, so the handler is not registered a second time.
void units_reset() {
  units_close_all();
  table().units.clear();
  table().failed_ios = 0;
  table().failed_name.clear();
  ensure_terminals();
}

}  // namespace tendra
