/*
 * Reads words from a database that came from a file and may be damaged, and remembers whether
 * damage was found. file_damage_watch names the file and clears the flag, so it must run before
 * the reads it is to cover. file_array_word and file_array_range then test each access and pass
 * failures to file_damage_report, which prints them and sets the flag. One static record serves
 * all callers, so one file is watched at a time.
 */
#include "database/file_damage.h"

#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "database/control_data.h"
#include "database/numbered_arrays.h"

namespace tendra {

namespace {

struct WatchedFile {
  std::string name;
  bool damaged = false;
};

WatchedFile& watched_file() {
  static WatchedFile w;
  return w;
}

}  // namespace

std::optional<std::int32_t> array_word(std::span<const std::int32_t> MCM, std::int64_t N,
                                       std::int64_t I) {
  using namespace dms;
  // The size is tested first because nla() reads header word 6. Numbers below 11 are header words
  // and not arrays.
  if (size_of(MCM) < 10 || N < 11 || N > nla(MCM)) return std::nullopt;
  const std::int64_t p = mcp(MCM, N);
  // The product is formed in 64 bits so that damaged factors do not wrap into a plausible size.
  const std::int64_t words = static_cast<std::int64_t>(mad(MCM, N)) * mel(MCM, N);
  // The whole array must fit in the work array, not just word I, so a damaged size is refused even
  // for an early word.
  if (p < 1 || I < 1 || I > words || !inside(MCM, p, words)) return std::nullopt;
  return MCM[static_cast<std::size_t>(p + I - 2)];
}

void file_damage_watch(std::string_view name) {
  watched_file() = WatchedFile{std::string(name), false};
}

void file_damage_report(int unit, std::string_view what) {
  WatchedFile& w = watched_file();
  w.damaged = true;
  unit_write(unit, "");
  unit_write(unit, Line().X(3).A("DAMAGED DATABASE ").A(w.name).A(": ").A(what).str());
  unit_write(unit, "");
}

bool file_damage_found() {
  return watched_file().damaged;
}

const std::string& file_damage_watched() {
  return watched_file().name;
}

std::optional<std::int32_t> file_array_word(std::span<const std::int32_t> IWA, std::int64_t N,
                                            std::int64_t I, std::string_view what, int unit) {
  const std::optional<std::int32_t> v = array_word(IWA, N, I);
  if (!v) {
    file_damage_report(unit, "NO WORD " + std::to_string(I) + " IN ARRAY " + std::to_string(N) +
                                 " (" + std::string(what) + ")");
  }
  return v;
}

bool file_array_range(std::span<const std::int32_t> IWA, std::int64_t first, int count,
                      std::string_view what, int unit) {
  // The sum is formed in 64 bits: first 11 with count 5 ends at 15. A count of 0 gives an end
  // below the start and passes if first is at least 11 and that end is within the table.
  const std::int64_t last = first + count - 1;
  if (first >= 11 && last <= DMSHDR(IWA, 1)) return true;
  file_damage_report(unit, "ARRAYS " + std::to_string(first) + " TO " + std::to_string(last) +
                               " (" + std::string(what) + ") OUTSIDE THE DATABASE");
  return false;
}

}  // namespace tendra
