// The frame of a module's print file: run header with the block-letter
// banner, the page heading, the completion message and the work-array
// utilisation. Module names are six characters and compared on all six.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Release constants of this build, in one place.
struct ReleaseInfo {
  std::string_view date;  // yyyy-mm-dd
  int major;
  int minor;
  int patch;
};
inline constexpr ReleaseInfo kRelease{"2026-12-16", 1, 0, 0};

// Version number major*1000 + minor*100 + patch, and the text "major.minor.patch".
int release_version_number();
std::string release_version_text();

// Writes the run header of `module` to print_unit: banner, release and build
// lines and the execution date and time (year, month, day, hour, minute,
// second); batch modules also announce themselves on the terminal. Sets
// version_number. IERR = -1 when the banner does not know the module (then
// the execution date and time are not written); otherwise IERR is unchanged.
void RUNHDR(std::string_view module, std::string_view build_system, std::string_view build_id,
            std::string_view build_datetime, std::span<const std::int32_t, 6> exec_datetime,
            int& version_number, int print_unit, int& IERR);

// Writes the block-letter banner of `module`. An unknown name writes only an
// error-stack report (label 701) and sets IERR = -1; IERR is unchanged otherwise.
void HEAD1(std::string_view module, int print_unit, int& IERR);

// Writes the congratulation and completion lines of `module`.
void ENDMSG(std::string_view module, int print_unit);

// Writes the words of the work array used so far out of those available,
// from the core pointers of the control data at the head of IWA (IWA[0] is
// word 1).
void IWAUSE(std::span<const std::int32_t> IWA, int print_unit);

// Starts a new page: raises the process-wide page counter and writes the
// page heading with the new page number.
void PAGHDR(int print_unit);

// The page counter: pages started so far, and its reset to 0 (for tests).
int page_count();
void page_counter_reset();

// Writes the note that the response and animation-file code is linked in.
// Always returns false.
bool LNKMSG(int print_unit);

}  // namespace tendra
