// QDL, the graphic support layer between the plotting code and the graphics
// kit: its limits, start and end, and the numbered messages every QDL
// routine reports through. Status convention of all QDL routines: IERR is 0
// on success, negative for an error, positive for a warning; a print unit
// IPRI <= 0 makes a routine return -11 without doing anything.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra::qdl {

inline constexpr int kMaxFilePictures = 512;
inline constexpr int kMaxFileSegments = 4096;
inline constexpr int kMaxBufferPictures = 32;
inline constexpr int kMaxBufferSegments = 256;
inline constexpr int kPictureTextLength = 32;
inline constexpr int kSegmentTextLength = 24;
inline constexpr int kRecordReals = 6;
inline constexpr int kMaxOpenFiles = 10;

// First start step: resets the pseudo-buffer counters, the open-file table
// and the cached directory, and prints the banner on IPRI. Does not touch
// the kit.
void INIQDL(int IPRI, int& IERR);

// Second start step: starts the kit with the work area, opens the null
// device, empties the pseudo-buffer and the directory cache, and registers
// with the command processor's stop the storing of the cached directory and
// the closing of every open device.
void STAQDL(std::span<std::int32_t> IWORK);

// Stores the cached directory as the administration record of the
// pseudo-file on IUNIT. Nothing is stored (status 0) when the cached
// directory is not IUNIT's. -11 for IUNIT <= 0, -26 when storing fails.
void ENDQDL(int IUNIT, int IPRI, int& IERR);

// Prints QDL message |IERR| (a warning when positive, an error when
// negative; nothing for 0 or IPRI <= 0). NAME is the reporting routine,
// IVAL, IARR and CTEXT the values some messages show, LABEL the reporting
// routine's label (0 none).
void QDLERR(std::string_view NAME, int IERR, int IVAL, std::span<const int> IARR,
            std::string_view CTEXT, int LABEL, int IPRI);

// The clean-up QDL registers with the command processor's stop.
void qdl_stop_cleanup(int exit_code);

}  // namespace tendra::qdl
