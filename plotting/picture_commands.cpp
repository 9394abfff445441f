// SELECT-PICTURE (command 24) and the pseudo-picture commands (25-27).
#include <algorithm>
#include <array>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/pseudo_buffer.h"
#include "command_processor/pseudo_file.h"
#include "command_processor/qdl_devices.h"
#include "database/work_array.h"
#include "plotting/picture_generation.h"
#include "plotting/plot_file_reader.h"
#include "plotting/zindel_commands.h"

namespace tendra::zindel {

namespace {

// What REMOTE-PLOT keeps from one call to the next.
struct RemoteLayout {
  // Ten times the number of charts plus one, so 11, 21 or 31. It is 0 until a picture of one to
  // three charts has been sent, and DIVVPT refuses 0.
  int layout = 0;
  // Three boxes of six reals. DIVVPT writes the first four of a box, so the last two stay zero.
  std::array<float, 18> chart_boxes{};
};

RemoteLayout& remote_layout() {
  static RemoteLayout l;
  return l;
}

// The part of a work-array view from one-based pointer `at`, n long (empty
// for an array the plot does not have).
template <typename T>
std::span<T> picture_array(std::span<T> all, int at, int n) {
  // A pointer below 1 gives an empty span, and a run that reaches past the work array is cut at
  // its end: at = 9 and n = 5 in an array of 10 leave 2 elements.
  if (at < 1 || n <= 0) return {};
  const std::size_t from = static_cast<std::size_t>(at - 1);
  if (from >= all.size()) return {};
  return all.subspan(from, std::min<std::size_t>(static_cast<std::size_t>(n), all.size() - from));
}

// Gives ierr back so that a step can report and leave in one statement. jerr is the status of the
// call that failed, or 0 where a check made here refused the input.
int picture_failure(ZindelRecords& r, const char* routine, int ierr, const std::string& reason,
                    int jerr) {
  zindel_failure(r, routine, ierr, reason, jerr);
  return ierr;
}

// Steps 3 to 9 of SELECT-PICTURE: the plot read and its picture built.
int select_picture(ZindelRecords& r) {
  const int lunto = zindel_terminal(r);
  int n = 0;
  if (const int e = zindel_integer(r, n, 1); e != 0)
    return picture_failure(r, "PLTCMD", -1, "    EXTRACTING OF PARAMETER FROM VOKA FAILED ", e);
  if (n > r.state[10])
    return picture_failure(r, "PLTCMD", -2, "    PICTURE IDENTIFIER OUT OF RANGE ", 0);
  r.state[8] = n;
  int jerr = 0;
  // The control words have to be in place first: the lengths of all the numeric arrays cut out of
  // the work array below come from them.
  PIRIPC(n, r.ipcom, lunto, jerr);
  if (jerr != 0)
    return picture_failure(r, "PLTCMD", -3, "    READING RUN SPECIFICATIONS FAILED ", jerr);
  int lx = 0, ly = 0, lz = 0, lnp = 0, lsn = 0, lmk = 0, lnum = 0, ltxt = 0, ifree = 1;
  PISEPO(n, lx, ly, lz, lnp, lsn, lmk, lnum, ltxt, ifree, static_cast<int>(r.work.size()), lunto,
         jerr);
  if (jerr != 0) return picture_failure(r, "PLTCMD", -4, "    FETCHING POINTERS FAILED ", jerr);
  // Control words are numbered from 1 here, as in the plotting routines, so word(13) is ipcom[12].
  const auto word = [&](int k) { return r.ipcom[static_cast<std::size_t>(k - 1)]; };
  std::span<std::int32_t> words(r.work);
  // One storage seen in two ways: coordinates go through the float view, counts, marks and texts
  // through the integer view. The spans copy nothing, so another selection reuses the same words.
  std::span<float> reals(real_view(words).data(), words.size());
  const std::span<float> x = picture_array(reals, lx, word(4));
  const std::span<float> y = picture_array(reals, ly, word(7));
  const std::span<float> z = picture_array(reals, lz, word(10));
  const std::span<std::int32_t> npts = picture_array(words, lnp, word(12));
  const std::span<std::int32_t> setno = picture_array(words, lsn, word(12));
  const std::span<std::int32_t> mark = picture_array(words, lmk, word(13));
  const std::span<std::int32_t> numb = picture_array(words, lnum, word(13));
  const std::span<std::int32_t> text = picture_array(words, ltxt, kPlotTextWords);
  PIREPL(n, x, y, z, npts, setno, mark, numb, text, lunto, jerr);
  if (jerr != 0)
    return picture_failure(r, "PLTCMD", -5, "    READING PLOT FROM PLOT-FILE FAILED ", jerr);

  const int type = word(1);
  if (type == 4) {
    float xc = 0, yc = 0, zc = 0, vmax = 0, vmin = 0;
    int ignored = 0;
    // This must come after the plot is read and before the build, because it shifts x, y and z in
    // the work array. The two limits it returns become the 3-D window that MDBOX3 takes from
    // view[16] and view[17].
    PMTXYZ(xc, yc, zc, vmax, vmin, x, y, z, word(13), -lunto, ignored);
    r.view[13] = xc;
    r.view[14] = yc;
    r.view[15] = zc;
    r.view[16] = vmin;
    r.view[17] = vmax;
  }
  // Any other type ends without an error and without a new picture.
  if (type < 1 || type > 4) return 0;
  // Types 1 to 3 are flat pictures with that many charts; type 4 is one chart in three dimensions.
  // Type 2 thus gives 2 and 2, type 4 gives 1 and 3.
  r.state[3] = type == 4 ? 1 : type;
  r.state[4] = type == 4 ? 3 : 2;
  const PlotData data{x, y, z, npts, setno, mark, numb, text};
  int picture = 0;
  // Each picture owns eight words of the identification table: picture 3 uses the elements 16 to
  // 23.
  PLTDPT(picture, r.page, r.area, 0, r.ipcom, r.part_colours, r.state, r.view, data,
         std::span<const std::int32_t>(r.identification)
             .subspan(static_cast<std::size_t>(8 * (n - 1)), 8),
         r.title_text, r.titles, r.units, jerr);
  if (jerr != 0) {
    return picture_failure(r, "PLTCMD", -6,
                           "    GENERATING OF PLOT TYPE " + fmt_i(type, 1) + " FAILED ", jerr);
  }
  // This lasts for one selection: PLTCMD hands the switches to INVSBL and sets this one back to 1
  // as its last step.
  if (type == 4) r.part_switches[2] = 0;
  return 0;
}

// Lays the current picture out again for the remote device's own page and displays it there. A
// missing device or picture is only a warning and returns 0, so the command does not count as
// failed.
int remote_plot(ZindelRecords& r) {
  const int lunto = zindel_terminal(r);
  if (r.device_names[1] == "    ") {
    unit_write(lunto, "");
    unit_write(lunto, "*   WARNING IN RETURN FROM ROUTINE -PSECMD- JERR =" + fmt_i(2, 4));
    unit_write(lunto, "    REMOTE DEVICE NOT SPECIFIED");
    return 0;
  }
  int jerr = 0;
  if (qdl::CURPIC(jerr) == 0) {
    unit_write(lunto, "");
    unit_write(lunto, "*   WARNING IN RETURN FROM ROUTINE -PSECMD- JERR =" + fmt_i(3, 4));
    unit_write(lunto, "    NO PICTURE IS SELECTED, PERFORM COMMAND SELECT-PICTURE");
    return 0;
  }
  int remote = r.devices[2];
  // The device is opened on first use and merely selected afterwards. Number and flag are stored
  // only after success, so a failed opening is tried again by the next call.
  if (r.devices[5] == 1) {
    qdl::INIDEV(remote, r.device_names[1], r.devices[3], 2, "Tendra ZINDEL", lunto, jerr);
    if (jerr != 0)
      return picture_failure(r, "PSECMD", -2, "    OPENING OF PERIPHERIAL FILE FAILED ", jerr);
    r.devices[2] = remote;
    r.devices[5] = 0;
  } else {
    gkit::KDVSEL(remote);
  }
  std::array<float, 6> page{}, area{};
  qdl::DEVARE(remote, page);
  qdl::PLTARE(page, area);
  RemoteLayout& l = remote_layout();
  const int charts = r.state[3];
  if (charts >= 1 && charts <= 3) l.layout = 10 * charts + 1;
  DIVVPT(l.layout, 0, area, l.chart_boxes, lunto, jerr);
  if (jerr != 0)
    return picture_failure(r, "PSECMD", -3, "    GETTING FRAME COORDINATES FAILED ", jerr);

  const int segments = qdl::NSEGPC(qdl::CURPIC(jerr));
  const auto place = [&](int segment, std::span<const float> box, int last) {
    int e = 0;
    qdl::CURSGB(segment, lunto, e);
    qdl::SETSGP(box, 1, last);
  };
  // Frame and text cover the page, and the rest starts out on the plot area. Segments 5 and 6, and
  // segment 3 of a 3-D picture, get their final boxes below, so this loop has to run before that.
  place(1, page, 4);
  place(2, page, 4);
  for (int s = 3; s <= segments; ++s) place(s, area, 4);
  // The additional information is drawn in the main curve's window: it
  // goes where the curve goes, or its marks and numbers miss their points.
  if (r.ipcom[0] < 4) {
    std::array<float, 6> cover{};
    UNIVPT(cover, l.chart_boxes, charts);
    place(5, cover, 6);
    if (segments >= 6) place(6, cover, 6);
  } else {
    std::array<float, 6> win{}, vp{};
    CSBOX3(win, vp, r.area, 0.5f);
    place(3, vp, 6);
    MDBOX3(win, vp, r.view, l.chart_boxes);
    place(5, vp, 6);
    // The sixth segment exists only when the picture has marks or numbers to show, so its presence
    // is tested.
    if (segments >= 6) place(6, vp, 6);
  }
  qdl::DSPPCB(r.qdl_work, lunto, jerr);
  gkit::KDVACT(remote, r.state[7]);
  if (jerr != 0)
    return picture_failure(r, "PSECMD", -1, "    DISPLAYING CURRENT PICTURE FAILED ", jerr);
  gkit::KDVSEL(r.devices[0]);
  return 0;
}

int store_plot(ZindelRecords& r) {
  const int lunto = zindel_terminal(r);
  int jerr = 0;
  // Six ones replace the user's part switches, so what is stored does not depend on the parts
  // hidden on the display.
  const std::array<int, 6> all = {1, 1, 1, 1, 1, 1};
  qdl::INVSBL(all, qdl::NSEGPC(qdl::CURPIC(jerr)), lunto, jerr);
  qdl::CHSPSF(r.units[12], lunto, jerr);
  if (jerr != 0) return picture_failure(r, "PSECMD", -5, "    CHECKING PSEUDO-FILE FAILED ", jerr);
  int stored = 0;
  qdl::WRIPSF(r.qdl_work, stored, r.units[12], lunto, jerr);
  if (jerr != 0)
    return picture_failure(r, "PSECMD", -6, "    STORING CURRENT PICTURE FAILED ", jerr);
  return 0;
}

}  // namespace

// Without animation the build runs with device 0 selected and the display device is selected
// afterwards. With animation the display is selected before the build, since the curve is then
// shown while it is drawn.
void PLTCMD(ZindelRecords& r, int& IERR) {
  IERR = 0;
  const int lunto = zindel_terminal(r);
  const int display = r.devices[0];
  gkit::KDVACT(display, r.state[7]);
  gkit::KDVSEL(0);
  gkit::KSMSEL(r.qdl_work);
  int jerr = 0;
  if (qdl::CURPIC(jerr) != 0) qdl::RSTPSB(r.qdl_work);
  const bool animate = r.state[13] == 1;
  if (animate) gkit::KDVSEL(display);
  if (display == 0) {
    unit_write(lunto, "");
    unit_write(lunto, "*   WARNING IN RETURN FROM ROUTINE -PLTCMD- ");
    unit_write(lunto, "");
    unit_write(lunto, "    DISPLAY DEVICE IS NOT GIVEN,      ");
    unit_write(lunto, "    PERFORM COMMAND SET-DISPLAY-DEVICE");
    return;
  }
  IERR = select_picture(r);
  if (IERR != 0) return;
  const int picture = qdl::CURPIC(jerr);
  if (picture != 0) qdl::INVSBL(r.part_switches, qdl::NSEGPC(picture), lunto, jerr);
  gkit::KDVSEL(display);
  if (!animate) {
    // With state[0] other than 1 the picture is built but not shown; it stays current for PSECMD
    // to display, send or store.
    if (r.state[0] == 1) {
      qdl::DSPPCB(r.qdl_work, lunto, jerr);
      if (jerr != 0) {
        IERR = picture_failure(r, "PLTCMD", -7, "    DISPLAYING SELECTED PICTURE FAILED ", jerr);
        return;
      }
    }
  } else {
    qdl::CLRPSB();
  }
  r.part_switches[2] = 1;
}

// Any command other than the two tested here is taken as the request to display the current
// picture.
void PSECMD(ZindelRecords& r, int& IERR) {
  IERR = 0;
  if (zindel_command_is(r, "REMOTE-PLOT")) {
    IERR = remote_plot(r);
  } else if (zindel_command_is(r, "STORE-PLOT")) {
    IERR = store_plot(r);
  } else {
    gkit::KDVACT(r.devices[0], r.state[7]);
    int jerr = 0;
    qdl::DSPPCB(r.qdl_work, zindel_terminal(r), jerr);
    if (jerr != 0)
      IERR = picture_failure(r, "PSECMD", -1, "    DISPLAYING CURRENT PICTURE FAILED ", jerr);
  }
}

// The layout is static and outlives a run, so a further run in the same process needs this call to
// start from layout 0.
void reset_picture_commands() {
  remote_layout() = RemoteLayout{};
}

}  // namespace tendra::zindel
