// Damage of a database file found while a program reads its arrays: an array
// number, count or index, read from the file, that the arrays it names
// cannot hold. The program names the file whose arrays it reads
// (file_damage_watch); a reader that meets such a value reports it on its
// print unit naming that file, and the program ends the run with that
// file's exit code rather than the code of the phase that found it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Starts watching the file `name` (its spelling as the user gave it): no
// damage found yet.
void file_damage_watch(std::string_view name);

// Reports damage on `unit`: "DAMAGED DATABASE <name>: <what>".
void file_damage_report(int unit, std::string_view what);

// True after a report since the last file_damage_watch.
bool file_damage_found();

// The name of the file watched.
const std::string& file_damage_watched();

// Word I of array N when N is an array (11..NLA) with storage whose words
// include I; none otherwise. For array numbers and indices that come from a
// file, which INGET1 would take unchecked.
std::optional<std::int32_t> array_word(std::span<const std::int32_t> MCM, std::int64_t N,
                                       std::int64_t I);

// Word I of array N of the work array IWA, whose arrays came from the
// watched file; when N is no array with storage holding word I, damage is
// reported on `unit` ("NO WORD I IN ARRAY N (<what>)", `what` the value's
// meaning) and none returned.
std::optional<std::int32_t> file_array_word(std::span<const std::int32_t> IWA, std::int64_t N,
                                            std::int64_t I, std::string_view what, int unit);

// True when arrays FIRST to FIRST+COUNT-1, array numbers read from the
// watched file, are all arrays of the database (11..NLA); otherwise damage
// is reported on `unit` ("ARRAYS FIRST TO LAST (<what>) OUTSIDE THE
// DATABASE").
bool file_array_range(std::span<const std::int32_t> IWA, std::int64_t first, int count,
                      std::string_view what, int unit);

}  // namespace tendra
