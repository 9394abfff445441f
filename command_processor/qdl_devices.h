// Display (kind 1) and remote (kind 2) devices: set up from the device
// description file named by $(GPGS_DEVICES), whose lines hold a driver name,
// the kit device number, a line number, up to five integer parameters and an
// output channel (a file name), items separated by blanks, within 80
// columns; lines beginning with an apostrophe are skipped. A positive first
// parameter hands the channel to the kit.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tendra::qdl {

inline constexpr int kDeviceFileUnit = 30;
inline constexpr int kDeviceParameters = 5;
inline constexpr int kChannelLength = 255;

// Closes the kind's device when IDEV > 0, then opens the device of the line
// for driver DNAME and line LINE and returns its number in IDEV (-1 while
// none is open). KIND is clamped to 1-2. IERR -1: the device file cannot be
// opened or the kit refuses the channel; -2: no such line or a bad item.
void INIDEV(int& IDEV, std::string_view DNAME, int LINE, int KIND, std::string_view TITLE,
            int IPRI, int& IERR);

// The same, the kit receiving IPARW(1..NPARW) in place of the line's
// parameters.
void INIDVW(int& IDEV, std::string_view DNAME, int LINE, int KIND, std::string_view TITLE,
            std::span<const int> IPARW, int NPARW, int IPRI, int& IERR);

// Reads the card reader's input on to the line of DNAME and LINE and decodes
// it: IDEV, IPAR(1..NPAR) (zero when absent) and OUTNAM (blank when
// absent). IERR -1 no such line, -2 a card-reader error.
void RDDEVL(int& IDEV, std::span<int> IPAR, int NPAR, std::string& OUTNAM, std::string_view DNAME,
            int LINE, int IPRI, int& IERR);

// AREA(1..6) = (0, width, 0, height, 0, 0) of device IDEV's drawing surface
// (1 by 1 for IDEV <= 0); sets the kit's character size.
void DEVARE(int IDEV, std::span<float> AREA);

// Shrinks the page area AREA in place and returns the plot area inside it.
void PLTARE(std::span<float> AREA, std::span<float> PLOT);

// 0 when the card is blank from the reader's position to column 80 (or the
// position is past it), else -1.
int BLKRST();

// The parameters of a kind's current device, and the last channel read.
const std::array<int, kDeviceParameters>& device_record(int kind);
const std::string& device_channel();

// No device record set (tests).
void reset_device_records();

}  // namespace tendra::qdl
