/*
 * Opens the plotting devices described in a text file and replaces them on a later call. INIDEV
 * and INIDVW share one set-up routine: it closes the old device, points the card reader at the
 * device file, lets RDDEVL find and decode the line, and gives the reader its settings back. Only
 * then does it name the channel, pass the parameters and switch the device on. A record per kind
 * survives between calls, and its first parameter tells the next set-up which output file to
 * close. The drawing-area routines do not use that record.
 */
#include "command_processor/qdl_devices.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/name_expansion.h"

namespace tendra::qdl {

namespace {

// Row 0 of params is the display and row 1 the remote device. Both kinds share the one channel,
// which holds whatever the latest RDDEVL call of a set-up left.
struct DeviceRecords {
  std::array<std::array<int, kDeviceParameters>, 2> params{};
  std::string channel = std::string(kChannelLength, ' ');
};

DeviceRecords& devices() {
  static DeviceRecords d;
  return d;
}

void device_fread_error(int IPRI, int status) {
  unit_write(IPRI, " *** Error in FREAD during decoding of device file");
  unit_write(IPRI, "  -- Error flag: " + fmt_i(status, 6));
}

// The set-up shared by INIDEV and INIDVW; `window` replaces the line's
// parameters when given.
void set_up_device(int& IDEV, std::string_view DNAME, int LINE, int KIND, std::string_view TITLE,
                   std::optional<std::span<const int>> window, int IPRI, int& IERR) {
  IERR = 0;
  const int kind = std::clamp(KIND, 1, 2);
  auto& record = devices().params[static_cast<std::size_t>(kind - 1)];
  const std::string reference = fixed_width("$(GPGS_DEVICES)", 256);
  if (IDEV > 0) {
    gkit::KDVOFF(IDEV);
    IDEV = -1;
    // After a completed set-up a positive first parameter is the number KDVNAM returned, used here
    // as the unit to close. This has to come before RDDEVL, which zeroes the record.
    if (record[0] > 0) {
      int ierr = 0;
      CLSFIL(record[0], kCloseKeep, 0, 0, ierr);
    }
  }
  std::string name = reference;
  int jerr = 0;
  cmdproc::EXPFNM(reference, name, 0, jerr);
  int ierr = 0;
  // Only read: the device file may lie in an installation the user cannot
  // write.
  OPNFIL(trim_trailing(name), kDeviceFileUnit, kOpenReadOnly, kAccessSequential, kFormFormatted,
         0, 0, 0, 0, ierr);
  if (ierr != 0) {
    unit_write(IPRI, " *** Error in opening device description file: " + trim_trailing(name));
    unit_write(IPRI, "  -- IOstatus = " + fmt_i(ierr, 4));
    IERR = -1;
    IDEV = -1;
    return;
  }
  // Cells 1 to 6 of the card reader are borrowed: 3 takes the input unit, 4 the print unit, and 6
  // is the position BLKRST reads. They are put back before rerr is tested, so a failed search
  // restores them too.
  std::array<std::int32_t, 6> saved{};
  for (int k = 1; k <= 6; ++k) FRDGET(k, saved[static_cast<std::size_t>(k - 1)]);
  FRDINI();
  FRDEOW(0);
  // Channels are file names: a "/" of a directory or a "$" in a name must
  // not end the item or the line.
  FRDSPC("ALL", "OFF");
  FRDSET(3, kDeviceFileUnit);
  FRDSET(4, IPRI);
  int rerr = 0;
  RDDEVL(IDEV, record, kDeviceParameters, devices().channel, DNAME, LINE, IPRI, rerr);
  for (int k = 1; k <= 6; ++k) FRDSET(k, saved[static_cast<std::size_t>(k - 1)]);
  CLSFIL(kDeviceFileUnit, kCloseKeep, 0, 0, ierr);
  if (rerr != 0) {
    IDEV = -1;
    IERR = -2;
    return;
  }
  const std::string channel = trim_trailing(devices().channel);
  // The first parameter must end up as a closable unit or 0. A line with 5 and no channel stores
  // 0; with 5 and a channel that the kit opens as 12 it stores 12; with 0 the channel is not
  // handed to the kit.
  if (channel.empty()) {
    record[0] = 0;
  } else if (record[0] > 0) {
    const int result = gkit::KDVNAM(IDEV, fixed_width(channel, kChannelLength));
    if (result < 0) {
      unit_write(IPRI, " *** Error in opening UNIX-device output file: " + channel);
      unit_write(IPRI, "  -- IOstatus = " + fmt_i(result, 4));
      IERR = -1;
      return;
    }
    record[0] = result;
  }
  // A window changes only what the kit is told; the record keeps the line's values for the next
  // closing.
  if (window) {
    gkit::KDVPAR(1, static_cast<int>(window->size()), *window, 0, {}, TITLE);
  } else {
    gkit::KDVPAR(1, kDeviceParameters, record, 0, {}, TITLE);
  }
  gkit::KDVON(IDEV);
  unit_write(IPRI, "");
  if (kind == 1) {
    unit_write(IPRI, " --- Display device initialized");
    unit_write(IPRI, "  -- Driver chosen : " + std::string(DNAME));
  } else {
    unit_write(IPRI, " --- Remote device initialized");
    unit_write(IPRI, "  -- Driver chosen : " + std::string(DNAME));
    unit_write(IPRI, "   - Output channel: " + channel);
  }
  unit_write(IPRI, "");
}

}  // namespace

const std::array<int, kDeviceParameters>& device_record(int kind) {
  return devices().params[static_cast<std::size_t>(std::clamp(kind, 1, 2) - 1)];
}

const std::string& device_channel() {
  return devices().channel;
}

void reset_device_records() {
  devices() = DeviceRecords{};
}

void INIDEV(int& IDEV, std::string_view DNAME, int LINE, int KIND, std::string_view TITLE,
            int IPRI, int& IERR) {
  set_up_device(IDEV, DNAME, LINE, KIND, TITLE, std::nullopt, IPRI, IERR);
}

// A negative NPARW counts as 0 and one beyond IPARW is cut to its size. An empty window still
// counts as given, so NPARW 0 passes no parameters instead of the line's.
void INIDVW(int& IDEV, std::string_view DNAME, int LINE, int KIND, std::string_view TITLE,
            std::span<const int> IPARW, int NPARW, int IPRI, int& IERR) {
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(NPARW, 0)), IPARW.size());
  set_up_device(IDEV, DNAME, LINE, KIND, TITLE, IPARW.first(n), IPRI, IERR);
}

void RDDEVL(int& IDEV, std::span<int> IPAR, int NPAR, std::string& OUTNAM, std::string_view DNAME,
            int LINE, int IPRI, int& IERR) {
  IERR = 0;
  OUTNAM.assign(kChannelLength, ' ');
  const auto npar = std::min<std::size_t>(static_cast<std::size_t>(std::max(NPAR, 0)), IPAR.size());
  std::fill_n(IPAR.begin(), npar, 0);
  const std::string wanted = fixed_width(DNAME, 4);
  for (;;) {
    NXTCRD();
    if (FRDEOF()) {
      unit_write(IPRI, " *** Error initializing device: " + std::string(DNAME));
      unit_write(IPRI, "                       on line: " + fmt_i(LINE, 3));
      unit_write(IPRI, "  -- Device and/or line not found in device file !");
      IERR = -1;
      return;
    }
    std::string name(4, ' ');
    int number = 0, line = -1;
    DECC1(name, 4);
    FRDIN2(number, line);
    // Tested before the comparison, so a card that cannot be decoded ends the search even when it
    // is not the wanted line.
    if (FRDSTA() != 0) {
      device_fread_error(IPRI, FRDSTA());
      IERR = -2;
      return;
    }
    if (name != wanted || line != LINE) continue;
    IDEV = number;
    // Items past column 80 are not part of the line.
    for (std::size_t k = 0; k < npar && BLKRST() != 0; ++k) FRDIN1(IPAR[k]);
    // Text left after npar parameters is the channel, so a line must give all of them to name one.
    // With two numbers and then blanks, the other three stay 0 and OUTNAM stays blank.
    if (BLKRST() != 0) {
      std::string channel(kChannelLength, ' ');
      DECC1(channel, kChannelLength);
      OUTNAM = channel;
    }
    if (FRDSTA() != 0) {
      device_fread_error(IPRI, FRDSTA());
      IERR = -2;
    }
    return;
  }
}

void DEVARE(int IDEV, std::span<float> AREA) {
  gkit::KCHSIZ(0.0125f, 0.025f);
  int current = 0;
  gkit::KDVINQ(current);
  float width = 1.0f, height = 1.0f;
  if (IDEV > 0) {
    if (current == IDEV) {
      gkit::KDVSIZ(width, height);
    } else {
      // KDVSIZ takes no device number, so IDEV is selected for the question and the earlier device
      // selected again afterwards.
      gkit::KDVSEL(IDEV);
      gkit::KDVSIZ(width, height);
      gkit::KDVSEL(current);
    }
  }
  const float values[6] = {0.0f, width, 0.0f, height, 0.0f, 0.0f};
  std::copy_n(values, std::min<std::size_t>(6, AREA.size()), AREA.begin());
}

// An area of (0, 1, 0, 1) becomes (0, 1, 0.005, 0.96) and gives the plot area (0, 0.72, 0.09,
// 0.875, 0, 0). A second call on the same AREA shrinks it again. Spans that are too short leave
// both unchanged.
void PLTARE(std::span<float> AREA, std::span<float> PLOT) {
  if (AREA.size() < 4 || PLOT.size() < 6) return;
  AREA[2] += 0.005f;
  AREA[3] -= 0.04f;
  const float values[6] = {AREA[0], AREA[1] - 0.28f, AREA[2] + 0.085f, AREA[3] - 0.085f, 0.0f, 0.0f};
  std::copy_n(values, 6, PLOT.begin());
}

int BLKRST() {
  std::int32_t position = 0;
  FRDGET(6, position);
  // The scan starts one column after the position, and at column 1 for a negative one. From
  // position 80 the loop does not run and the result is 0.
  for (int column = std::max(position + 1, 1); column <= kMarkerColumns; ++column)
    if (card_char(column) != ' ') return -1;
  return 0;
}

}  // namespace tendra::qdl
