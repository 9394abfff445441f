/*
 * Builds a picture from a plot's arrays and control words, and computes the boxes its segments are
 * drawn in. PLTDPT checks the input, then picture_build scales the axes, divides the area into
 * charts, opens a new picture and adds up to six segments through picture_segment; the first
 * failing step ends the build with its own code. The steps share one PictureBuild, while the chart
 * layout and grid choice carry over between pictures. The box routines are also called by the
 * picture commands, which place the same segments on another device's page. A 3-D plot must have
 * gone through PMTXYZ first, as its window comes from there.
 */
#include "plotting/picture_generation.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/pseudo_buffer.h"
#include "plotting/axes.h"
#include "plotting/curves.h"
#include "plotting/picture_frame.h"

namespace tendra::zindel {

namespace {

using Box = std::array<float, 6>;

// What one picture hands on to the next.
struct PictureCarryOver {
  // Ten times the number of charts plus one; a chart count outside 1 to 3 keeps the value of the
  // picture before.
  int layout = 0;  // IDIV
  // Both grid values become 1 with grid type 1 and -1 with type 2. Any other type keeps what the
  // last picture used, or 0 at the start.
  int grid_x = 0;  // IVISX
  int grid_y = 0;  // IVISY
};

PictureCarryOver& carry_over() {
  static PictureCarryOver c;
  return c;
}

// Nothing is written for a unit below 1, which lets PLTDPT and FRMCRD report a bad unit number
// through the same call.
void picture_line(int lunto, const std::string& text) {
  if (lunto >= 1) unit_write(lunto, text);
}

void picture_value(int lunto, const std::string& label, int value) {
  picture_line(lunto, "    VALUE OF -" + label + fmt_i(value, 3));
}

// The failure report of a step: the routine line and the step's line with
// the status of the failing call.
void picture_failure(int lunto, int ierr, const std::string& step, int jerr) {
  picture_line(lunto, "");
  picture_line(lunto, "*** ERROR IN RETURN FROM ROUTINE -PLTDPT- IERR =" + fmt_i(ierr, 4));
  picture_line(lunto, "");
  picture_line(lunto, step + "JERR =" + fmt_i_legible(jerr, 4));
}

// Words are numbered from 1. One that lies beyond the array reads as 0, which picture_words_legal
// refuses for the words that must be at least 1.
int control_word(std::span<const std::int32_t> ipcom, int n) {
  return static_cast<std::size_t>(n) <= ipcom.size() ? ipcom[static_cast<std::size_t>(n - 1)] : 0;
}

// The values from one-based position `first`, at most n of them, within the
// array.
std::span<const float> picture_run(std::span<const float> v, int first, int n, int& count) {
  // A start below 1 counts as 1, and count returns what is really there: first = 91 and n = 20 in
  // 100 values give 10. Callers must go by count, not by the n they asked for.
  const std::size_t at = static_cast<std::size_t>(std::max(first, 1) - 1);
  if (at >= v.size() || n <= 0) {
    count = 0;
    return {};
  }
  count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), v.size() - at));
  return v.subspan(at, static_cast<std::size_t>(count));
}

// The state of one picture's build, shared by its steps.
struct PictureBuild {
  int lunto = 0;
  int plot_type = 0, nodim = 2, ncs = 1;
  // The build may turn this off halfway, when the picture proves to have no snapshot step. What
  // must be undone at the end is therefore kept in the two flags below.
  bool animate = false;
  // Set once KCLIP(1) has been called; PLTDPT then switches clipping off whether or not the build
  // succeeded.
  bool clipping = false;
  // Set when the main curve has changed the kit's view. The view must last until segment 6 is
  // drawn, so PLTDPT resets it and not the curve step.
  bool view_set = false;
  // Page x and y limits in the first four reals, those of the plot area in the last four.
  std::array<float, 8> frame{};
  Box main_window{}, main_viewport{};
  // Room for three charts, six reals each: the box of chart k, counted from 0, starts at 6 * k.
  std::array<float, 18> chart_viewports{}, chart_windows{};
  std::array<float, 3> xmin{}, xmax{}, xstep{}, ymin{}, ymax{}, ystep{};
};

// Step 2: the control words a picture can be drawn from.
bool picture_words_legal(std::span<const std::int32_t> ipcom, int nodim) {
  // The number of z sets matters only in three dimensions. MRKPNT may run from -1 up to the total
  // number of marks, so with NTOTM = 0 only -1 and 0 pass.
  const int mstype = control_word(ipcom, 2), ipltty = control_word(ipcom, 1);
  const int isetnc = control_word(ipcom, 22), numpol = control_word(ipcom, 24);
  const int mrkpnt = control_word(ipcom, 23), ntotm = control_word(ipcom, 13);
  return mstype >= 0 && mstype <= 2 && ipltty >= 1 && ipltty <= 4 && control_word(ipcom, 6) >= 1 &&
         control_word(ipcom, 3) >= 1 && isetnc >= -3 && isetnc <= 3 && numpol >= 0 && numpol <= 2 &&
         mrkpnt >= -1 && mrkpnt <= ntotm && (nodim != 3 || control_word(ipcom, 9) >= 1);
}

void picture_words_warning(int lunto, std::span<const std::int32_t> ipcom) {
  static const std::array<std::pair<const char*, int>, 15> kWords = {{{"IPLTTY", 1},
                                                                      {"MSTYPE", 2},
                                                                      {"NOXSET", 3},
                                                                      {"NOXVAL", 4},
                                                                      {"NOYSET", 6},
                                                                      {"NOYVAL", 7},
                                                                      {"NOZSET", 9},
                                                                      {"NOZVAL", 10},
                                                                      {"NSETM ", 12},
                                                                      {"NTOTM ", 13},
                                                                      {"NOCHRS", 21},
                                                                      {"ISETNC", 22},
                                                                      {"MRKPNT", 23},
                                                                      {"NUMPOL", 24},
                                                                      {"NUMCOD", 25}}};
  picture_line(lunto, "");
  picture_line(lunto, "*   WARNING IN RETURN FROM ROUTINE -PLTDPT- ");
  picture_line(lunto, "");
  picture_line(lunto, "    RUN SPECIFICATIONS OUT OF RANGE       ");
  picture_line(lunto, "");
  // The whole list is printed, not just the word that failed, as the test does not tell which one
  // it was.
  for (const auto& [name, word] : kWords)
    picture_value(lunto, std::string(name) + "- ........... =", control_word(ipcom, word));
}

// Step 6: axis limits and steps of each chart of a 2-D picture.
void picture_axis_scales(PictureBuild& b, std::span<const std::int32_t> ipcom,
                         std::span<const int> state, std::span<const float> view,
                         const PlotData& data) {
  const int mstype = control_word(ipcom, 2);
  const int noxset = control_word(ipcom, 3), noyset = control_word(ipcom, 6);
  const int nsetm = control_word(ipcom, 12), ntotm = control_word(ipcom, 13);
  // The working tables hold three charts; other counts are refused by the
  // drawing routines.
  const int charts = std::clamp(b.ncs, 0, 3);
  if (charts == 0) return;
  // One-based places where the current chart's values start in x and y. They move on by the
  // chart's own count, so the charts must be taken in order.
  int ix = 1, iy = 1;
  for (int k = 1; k <= charts; ++k) {
    const std::size_t c = static_cast<std::size_t>(k - 1);
    // How many values belong to chart k. With MSTYPE 1 the total is shared out evenly: NTOTM = 300
    // and NSETM = 3 give 100 each, starting at 1, 101 and 201. With MSTYPE 2 the count comes from
    // npts, and otherwise, or for plot type 1, the chart takes them all.
    const auto count = [&](int values) {
      if (b.plot_type <= 1) return values;
      if (mstype == 1) return nsetm != 0 ? ntotm / nsetm : 0;
      if (mstype == 2) return c < data.npts.size() ? static_cast<int>(data.npts[c]) : 0;
      return values;
    };
    int ierr = 0;
    float dmin = 0.0f, dmax = 0.0f;
    const int nx = count(control_word(ipcom, 4));
    int n = 0;
    std::span<const float> run = picture_run(data.x, ix, nx, n);
    // The first two reals of view go with x and the next two with y. PLTDPT zeroes all four after
    // the picture, so they count for one picture only.
    AXSRNG(dmin, dmax, view.subspan(0, 2), run, n, std::span<float>(b.main_window).subspan(0, 2),
           b.lunto, ierr);
    gkit::KGSCAL(dmin, dmax, 6, b.xmin[c], b.xmax[c], b.xstep[c]);
    // With a single x set all charts share it, so the start stays at 1 and each chart reads the
    // same values. The same goes for y below.
    if (noxset != 1) ix += nx;
    const int ny = count(control_word(ipcom, 7));
    run = picture_run(data.y, iy, ny, n);
    AXSRNG(dmin, dmax, view.subspan(2, 2), run, n, std::span<float>(b.main_window).subspan(2, 2),
           b.lunto, ierr);
    gkit::KGSCAL(dmin, dmax, 4, b.ymin[c], b.ymax[c], b.ystep[c]);
    if (noyset != 1) iy += ny;
  }
  // Gives all charts the lowest minimum and the highest maximum, so limits of 0 to 5 and 2 to 8
  // both become 0 to 8. Only the charts in use are compared, because the unused entries are zero
  // and could widen the range. Each chart keeps its own step.
  const auto common = [&](std::array<float, 3>& lo, std::array<float, 3>& hi) {
    const float l = *std::min_element(lo.begin(), lo.begin() + charts);
    const float h = *std::max_element(hi.begin(), hi.begin() + charts);
    std::fill(lo.begin(), lo.begin() + charts, l);
    std::fill(hi.begin(), hi.begin() + charts, h);
  };
  if (state[11] == 1) common(b.xmin, b.xmax);
  if (state[12] == 1) common(b.ymin, b.ymax);
}

// One segment: its identifier, the drawing and its place in the picture.
// Returns 0 or the picture's failure code (reported).
template <typename Draw>
int picture_segment(PictureBuild& b, int number, const char* text, std::span<const float> window,
                    std::span<const float> viewport, std::span<const int> colours,
                    std::array<int, 3> codes, const std::string& draw_failure, Draw draw,
                    bool* absent = nullptr) {
  // The three codes belong to the three ways to fail: no identifier, a failed drawing, a failed
  // definition. Segments are numbered from 1, so colours needs an entry for each number used.
  int jerr = 0;
  const int id = qdl::NXTSID(jerr);
  if (jerr != 0) {
    picture_failure(b.lunto, codes[0], "    GETTING SEGMENT IDENTIFIER FAILED ", jerr);
    return codes[0];
  }
  int colour = colours[static_cast<std::size_t>(number - 1)];
  // Colour 0 stands for no choice and is drawn in colour 1.
  if (colour == 0) colour = 1;
  // An animated picture is shown while it is drawn, so the kit needs the viewport and window
  // before the drawing starts. In three dimensions this is done only for the frame and the texts.
  if (b.animate && (b.nodim == 2 || number <= 2)) {
    gkit::KVPT2(viewport[0], viewport[1], viewport[2], viewport[3]);
    gkit::KWIN2(window[0], window[1], window[2], window[3]);
  }
  jerr = draw(id, colour);
  // Status 9 means there was nothing to draw. Only a caller that passes absent accepts this; no
  // segment is defined then, and the picture ends with fewer of them.
  if (absent != nullptr && jerr == 9) {
    *absent = true;
    return 0;
  }
  if (jerr != 0) {
    picture_failure(b.lunto, codes[1], draw_failure, jerr);
    return codes[1];
  }
  int seg = number;
  // The segment is defined only after its drawing succeeded, with the window and viewport it was
  // drawn for.
  qdl::NEWSEG(id, seg, window, viewport, text, b.lunto, jerr);
  if (jerr != 0) {
    picture_failure(b.lunto, codes[2], "    DEFINING NEW SEGMENT IN -QDL- FAILED ", jerr);
    return codes[2];
  }
  return 0;
}

// Steps 4 to 11 of a picture whose control words are in range.
int picture_build(PictureBuild& b, int& idpic, std::span<const float> page,
                  std::span<const float> area, int irot, std::span<const std::int32_t> ipcom,
                  std::span<const int> colours, std::span<int> state, std::span<float> view,
                  const PlotData& data, std::span<const std::int32_t> idtext,
                  std::span<const std::int32_t> utitle, std::span<const TitleRow> ititle) {
  int jerr = 0;
  // The frame is worked out once and kept in view[5] to view[12]. While state[9] stays 1, later
  // pictures take it from there and do not look at PAGE and AREA for it.
  if (state[9] == 0) {
    FRMCRD(irot, page, area, b.frame, b.lunto, jerr);
    if (jerr != 0) {
      picture_failure(b.lunto, -2, "    DEFINING PLOT AREA FAILED ", jerr);
      return -2;
    }
    std::copy(b.frame.begin(), b.frame.end(), view.begin() + 5);
    state[9] = 1;
  } else {
    std::copy(view.begin() + 5, view.begin() + 13, b.frame.begin());
  }
  // The window starts as the plot area and must be set before the axes are scaled, because AXSRNG
  // is given its limits.
  b.main_window = {area[0], area[1], area[2], area[3], 0.0f, 0.0f};
  if (b.nodim == 2) picture_axis_scales(b, ipcom, state, view, data);

  PictureCarryOver& carry = carry_over();
  if (b.ncs >= 1 && b.ncs <= 3) carry.layout = 10 * b.ncs + 1;
  DIVVPT(carry.layout, irot, area, b.chart_viewports, b.lunto, jerr);
  // The chart windows are cut from the main window, so this has to happen before UNIVPT overwrites
  // that window with the box around all charts.
  if (jerr == 0) DIVVPT(carry.layout, irot, b.main_window, b.chart_windows, b.lunto, jerr);
  if (jerr != 0) {
    picture_failure(b.lunto, -4, "    DEFINING PAGE COORDINATES FAILED ", jerr);
    return -4;
  }
  b.main_viewport = {area[0], area[1], area[2], area[3], 0.0f, 0.0f};
  if (b.nodim == 2) {
    UNIVPT(b.main_window, b.chart_windows, b.ncs);
    UNIVPT(b.main_viewport, b.chart_viewports, b.ncs);
  }

  std::array<std::int32_t, 8> id_words{};
  std::copy_n(idtext.begin(), std::min<std::size_t>(8, idtext.size()), id_words.begin());
  // The picture is opened only now, when scales and layout have succeeded, and before the first
  // segment, as the segments are added to it.
  qdl::NEWPIC(idpic, unpack_text(id_words), b.lunto, jerr);
  if (jerr != 0) {
    picture_failure(b.lunto, -6, "    DEFINING NEW PICTURE FAILED ", jerr);
    return -6;
  }

  const Box page_box = {page[0], page[1], page[2], page[3], page[4], page[5]};
  const Box area_box = {area[0], area[1], area[2], area[3], area[4], area[5]};
  const int lunto = b.lunto;
  int code = picture_segment(b, 1, "Picture frame", page_box, page_box, colours, {-7, -8, -10},
                             "    GENERATING FRAME SEGMENT FAILED ", [&](int id, int colour) {
                               int e = 0;
                               DRWFRM(id, colour, b.frame, lunto, e);
                               return e;
                             });
  if (code != 0) return code;
  code = picture_segment(b, 2, "Picture text", page_box, page_box, colours, {-20, -21, -22},
                         "    GENERATING TEXT SEGMENT FAILED ", [&](int id, int colour) {
                           int e = 0;
                           PLTTXT(id, colour, data.text, utitle, ititle, b.chart_viewports, page,
                                  area, state, lunto, e);
                           return e;
                         });
  if (code != 0) return code;

  if (b.nodim == 2) {
    code = picture_segment(
        b, 3, "Coordinate systems", area_box, area_box, colours, {-12, -13, -14},
        "    GENERATING COORDINATE SYSTEM SEGMENT FAILED ", [&](int id, int colour) {
          int e = 0;
          DRWCSS(id, colour, 0, 0, b.ncs, b.chart_viewports, b.xmin, b.xmax, b.xstep, 5, b.ymin,
                 b.ymax, b.ystep, b.plot_type == 1 ? 5 : 0, lunto, e);
          return e;
        });
  } else {
    // The axis cross has a small box of its own. For a half length of 0.5 the window runs from
    // -0.8 to 0.8, and the viewport covers the lower 30 percent of the area's height.
    Box win3{}, vp3{};
    CSBOX3(win3, vp3, area, 0.5f);
    std::array<float, 2> size{};
    gkit::KTXINQ({}, size);
    // Letters are sized in window units here, so the size is multiplied by window over viewport to
    // look the same on the page: with an area 1 high that is 1.6 / 0.3, about 5.3.
    gkit::KCHSIZ(size[0] * ((win3[1] - win3[0]) / (vp3[1] - vp3[0])),
                 size[1] * ((win3[1] - win3[0]) / (vp3[3] - vp3[2])));
    code = picture_segment(b, 3, "Coordinate systems", win3, vp3, colours, {-12, -13, -14},
                           "    GENERATING COORDINATE SYSTEM SEGMENT FAILED ",
                           [&](int id, int colour) {
                             SETVEW(view);
                             int e = 0;
                             DRWAX3(id, colour, 0.0f, 0.0f, 0.0f, 0.5f, lunto, e);
                             return e;
                           });
    // View and letter size are put back before the code is tested, so a failed axis segment does
    // not upset what is drawn later.
    gkit::KVRSET();
    gkit::KCHSIZ(size[0], size[1]);
  }
  if (code != 0) return code;

  const int grid = state[2];
  if (grid == 1) carry.grid_x = carry.grid_y = 1;
  if (grid == 2) carry.grid_x = carry.grid_y = -1;
  code = picture_segment(
      b, 4, b.nodim == 2 ? "Background grid" : "Dummy grid segment", area_box, area_box, colours,
      {-16, -17, -18}, "    GENERATING GRID SEGMENT FAILED ", [&](int id, int colour) {
        int e = 0;
        if (b.nodim == 2) {
          DRWGRS(id, colour, 0, 0, 1, 1, carry.grid_x, carry.grid_y, b.ncs, b.chart_viewports,
                 b.xmin, b.xmax, b.xstep, b.ymin, b.ymax, b.ystep, e, lunto);
        } else {
          // The 3-D picture has no grid, but an empty fourth segment keeps the main curve at
          // number 5, where the remote plot looks for it.
          DRWDUM(id);
        }
        return e;
      });
  if (code != 0) return code;

  Box win5 = b.main_window, vp5 = b.main_viewport;
  // A 3-D picture takes its window from view[16] and view[17], equal on all three axes, and its
  // viewport from the first chart box.
  if (b.nodim == 3) MDBOX3(win5, vp5, view, b.chart_windows);
  float delay = 0.0f;
  if (b.nodim == 2 && b.animate) {
    // The time step is looked up in the picture texts, and 0 means that there is none. The picture
    // is then drawn as a still one and the build goes on, so this is a message and not a failure.
    delay = SNPSTP(data.text, 384);
    if (delay == 0.0f) {
      picture_line(lunto, "");
      picture_line(lunto, " -----------------------------------------------------");
      picture_line(lunto, "                                                      ");
      picture_line(lunto, " The animation switch is ON, but the selected picture");
      picture_line(lunto, " is not a SNAPSHOT.                                  ");
      picture_line(lunto, " Set the animation switch OFF and reselect the picture");
      picture_line(lunto, "                                                      ");
      picture_line(lunto, " -----------------------------------------------------");
      b.animate = false;
    } else {
      // A positive speed divides the delay and a negative one multiplies it: a step of 0.5 becomes
      // 0.25 at speed 2 and 2.0 at speed -4. Speed 0 keeps the step.
      const int speed = state[14];
      if (speed > 0) delay /= static_cast<float>(speed);
      if (speed < 0) delay *= static_cast<float>(-speed);
    }
  }
  code = picture_segment(b, 5, "Main curve", win5, vp5, colours, {-25, -26, -27},
                         "    GENERATING MAIN CURVE SEGMENT FAILED ", [&](int id, int colour) {
                           int e = 0;
                           if (b.nodim == 2) {
                             PLT2DC(id, colour, b.ncs, data.x, data.y, b.chart_windows, b.xmin,
                                    b.xmax, b.xstep, b.ymin, b.ymax, b.ystep, data.npts, delay,
                                    ipcom, b.animate, lunto, e);
                           } else {
                             SETVEW(view);
                             // Set at once, before the curve can fail, so that PLTDPT resets the
                             // view in that case too.
                             b.view_set = true;
                             PLT3DC(id, colour, data.x, data.y, data.z, data.npts, ipcom, lunto, e);
                           }
                           return e;
                         });
  if (code != 0) return code;
  // Marks and numbers of a 3-D picture are given in the model cube's
  // window: the kit's character size and the marker size of the 2-D
  // information are turned into it, so that they keep their size on the
  // page.
  std::array<float, 2> size{};
  gkit::KTXINQ({}, size);
  // The viewport test keeps the division from a zero width. One factor serves both directions, as
  // the 3-D window and viewport are square: a window of 20 on a viewport of 0.4 gives 50.
  if (b.nodim == 3 && vp5[1] > vp5[0] && vp5[3] > vp5[2]) {
    const float per_page = (win5[1] - win5[0]) / (vp5[1] - vp5[0]);
    gkit::KCHSIZ(size[0] * per_page, size[1] * per_page);
    gkit::KMKSIZ(kInfoMarkerSize * per_page);
  }
  bool absent = false;
  code = picture_segment(
      b, 6, "Additional information", win5, vp5, colours, {-30, -31, -32},
      "    GENERATING ADDITIONAL INFORMATION  SEGMENT FAILED ",
      [&](int id, int colour) {
        int e = 0;
        if (b.nodim == 2) {
          PLTINF(id, colour, b.ncs, b.chart_windows, data.x, data.y, b.xmin, b.xmax, b.xstep,
                 b.ymin, b.ymax, b.ystep, data.isetno, data.mark, data.numb, data.npts, ipcom,
                 lunto, e);
        } else {
          PLTIN3(id, colour, data.x, data.y, data.z, data.isetno, data.mark, data.numb, data.npts,
                 ipcom, lunto, e);
        }
        return e;
      },
      &absent);
  // The letter size is restored on failure too, because the code is returned only after this.
  gkit::KCHSIZ(size[0], size[1]);
  return code;
}

}  // namespace

// A wrong rotation or unit gives -1, control words out of range give the warning 1, and other
// codes come from the build. All paths meet at the end, where the kit's state is put back.
void PLTDPT(int& IDPIC, std::span<const float> PAGE, std::span<const float> AREA, int IROT,
            std::span<const std::int32_t> IPCOM, std::span<const int> ICOLOR, std::span<int> STATE,
            std::span<float> VIEW, const PlotData& DATA, std::span<const std::int32_t> IDTEXT,
            std::span<const std::int32_t> UTITLE, std::span<const TitleRow> ITITLE,
            std::span<const std::int32_t> UNITS, int& IERR) {
  IERR = 0;
  PictureBuild b;
  b.lunto = UNITS[1];
  b.plot_type = control_word(IPCOM, 1);
  b.ncs = STATE[3];
  b.nodim = STATE[4];
  if ((IROT != 0 && IROT != 1) || b.lunto < 1) {
    IERR = -1;
    picture_line(b.lunto, "");
    picture_line(b.lunto, "*** ERROR IN RETURN FROM ROUTINE -PLTDPT- IERR =" + fmt_i(IERR, 4));
    picture_line(b.lunto, "");
    picture_line(b.lunto, "    INPUT PARAMETERS OUT OF RANGE         ");
    picture_line(b.lunto, "");
    picture_value(b.lunto, "IROT  - ........... =", IROT);
    picture_value(b.lunto, "LUNTO - ........... =", b.lunto);
  } else if (!picture_words_legal(IPCOM, b.nodim)) {
    IERR = 1;
    picture_words_warning(b.lunto, IPCOM);
  } else {
    b.animate = STATE[13] == 1;
    // Clipping has to be on before the first segment, since an animated picture is drawn directly.
    if (b.animate) {
      gkit::KCLIP(1);
      b.clipping = true;
    }
    IERR = picture_build(b, IDPIC, PAGE, AREA, IROT, IPCOM, ICOLOR, STATE, VIEW, DATA, IDTEXT,
                         UTITLE, ITITLE);
  }
  if (b.clipping) gkit::KCLIP(0);
  if (b.view_set) gkit::KVRSET();
  // The axis limits given by the user are cleared even when the picture was refused, so they never
  // reach the next one.
  std::fill(VIEW.begin(), VIEW.begin() + 4, 0.0f);
}

void PMTXYZ(float& XC, float& YC, float& ZC, float& VMAX, float& VMIN, std::span<float> X,
            std::span<float> Y, std::span<float> Z, int NNOD, int /*LUNTO*/, int& IERR) {
  // The centre stays 0 on return, because the coordinates themselves are moved so that the middle
  // of the model lies at the origin.
  XC = YC = ZC = VMAX = VMIN = 0.0f;
  IERR = 0;
  if (NNOD < 1) {
    IERR = -1;
    return;
  }
  double diag = 0.0;
  for (std::span<float> v : {X, Y, Z}) {
    const int n = std::min<int>(NNOD, static_cast<int>(v.size()));
    float lo = 0.0f, hi = 0.0f;
    VALRNG(v, n, 1, lo, hi);
    // The sum of the squared extents is kept in double, since squares of large floats could
    // overflow.
    diag += static_cast<double>(hi - lo) * (hi - lo);
    const float mid = (lo + hi) / 2.0f;
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] -= mid;
  }
  // Half the diagonal of the model's bounding box, so the model stays inside the window however it
  // is turned. Extents of 3, 4 and 12 have a diagonal of 13 and give the limits -6.5 and 6.5.
  VMAX = static_cast<float>(std::sqrt(diag) / 2.0);
  VMIN = -VMAX;
}

void FRMCRD(int IROT, std::span<const float> PAGE, std::span<const float> AREA,
            std::span<float> FRMC, int LUNTO, int& IERR) {
  IERR = 0;
  if ((IROT != 0 && IROT != 1) || LUNTO < 1) {
    IERR = -1;
    picture_line(LUNTO, "");
    picture_line(LUNTO, "*** ERROR IN RETURN FROM ROUTINE -FRMCRD- IERR =" + fmt_i(IERR, 4));
    picture_line(LUNTO, "");
    picture_line(LUNTO, "    INPUT PARAMETERS OUT OF RANGE         ");
    picture_line(LUNTO, "");
    picture_value(LUNTO, "IROT - ............ =", IROT);
    picture_value(LUNTO, "LUNTO- ............ =", LUNTO);
    return;
  }
  // A quarter-turned page is laid out as an upright one.
  std::copy_n(PAGE.begin(), 4, FRMC.begin());
  // FRMC therefore needs room for eight reals, in the order that DRWFRM reads them.
  std::copy_n(AREA.begin(), 4, FRMC.begin() + 4);
}

void DIVVPT(int IDIV, int IROT, std::span<const float> AREA, std::span<float> BOXES, int LUNTO,
            int& IERR) {
  // Fractions of the area as x min, x max, y min and y max. The first index is the number of
  // charts less one, and the charts run from top to bottom.
  static constexpr std::array<std::array<std::array<float, 4>, 3>, 3> kCharts = {{
      {{{0.15f, 0.95f, 0.15f, 0.85f}}},
      {{{0.15f, 0.95f, 0.575f, 0.85f}, {0.15f, 0.95f, 0.2f, 0.475f}}},
      {{{0.15f, 0.95f, 0.7f, 0.85f}, {0.15f, 0.95f, 0.45f, 0.6f}, {0.15f, 0.95f, 0.2f, 0.35f}}},
  }};
  IERR = 0;
  // The tens digit is the number of charts, so 21 gives 2; the last digit plays no part.
  const int ijump = IDIV / 10;
  if ((IROT != 0 && IROT != 1) || ijump < 1 || ijump > 3) {
    // BOXES is left untouched here, so the caller must look at IERR before using it.
    IERR = 1;
    picture_line(LUNTO, "");
    picture_line(LUNTO, "*   WARNING IN RETURN FROM ROUTINE -DIVVPT- ");
    picture_line(LUNTO, "");
    picture_line(LUNTO, "    RUN SPECIFICATIONS OUT OF RANGE       ");
    picture_line(LUNTO, "");
    picture_value(LUNTO, "IDIV  - ........... =", IDIV);
    picture_value(LUNTO, "IROT  - ........... =", IROT);
    picture_value(LUNTO, "IJUMP - ........... =", ijump);
    return;
  }
  // For two charts on an area from 0 to 1 across and 0 to 2 up, the upper chart runs from 0.15 to
  // 0.95 and from 1.15 to 1.7. The last two reals of each box are not written.
  const float w = AREA[1] - AREA[0], h = AREA[3] - AREA[2];
  for (int k = 0; k < ijump; ++k) {
    const auto& f = kCharts[static_cast<std::size_t>(ijump - 1)][static_cast<std::size_t>(k)];
    const std::size_t at = static_cast<std::size_t>(6 * k);
    BOXES[at] = AREA[0] + f[0] * w;
    BOXES[at + 1] = AREA[0] + f[1] * w;
    BOXES[at + 2] = AREA[2] + f[2] * h;
    BOXES[at + 3] = AREA[2] + f[3] * h;
  }
}

void UNIVPT(std::span<float> BOX, std::span<const float> BOXES, int N) {
  // At least one box is read, even for N = 0, so BOXES must hold six reals or more. A larger N is
  // cut to the boxes present.
  const int n = std::clamp(N, 1, std::min(6, static_cast<int>(BOXES.size() / 6)));
  std::vector<float> lows, highs;
  for (int k = 0; k < n; ++k) {
    lows.push_back(BOXES[static_cast<std::size_t>(6 * k + 2)]);
    highs.push_back(BOXES[static_cast<std::size_t>(6 * k + 3)]);
  }
  float lo = lows[0], hi = lows[0], lo2 = highs[0], hi2 = highs[0];
  gkit::KGMNMX(n, lows, lo, hi);
  gkit::KGMNMX(n, highs, lo2, hi2);
  // The charts of a picture share their left and right edges, so x comes from the first box. In y
  // the lowest bottom and the highest top count: 0.575 to 0.85 and 0.2 to 0.475 join to 0.2 to
  // 0.85.
  BOX[0] = BOXES[0];
  BOX[1] = BOXES[1];
  BOX[2] = lo;
  BOX[3] = hi2;
  BOX[4] = 0.0f;
  BOX[5] = 0.0f;
}

void CSBOX3(std::span<float> WIN3, std::span<float> VP3, std::span<const float> AREA, float L) {
  const float e = L + 0.3f;
  // All three axes use the area's y limits, which makes the viewport a cube and keeps the axes
  // undistorted. An area from 0.1 to 1.1 gives 0.1 to 0.4.
  const float lo = AREA[2], hi = AREA[2] + 0.3f * (AREA[3] - AREA[2]);
  for (int a = 0; a < 3; ++a) {
    WIN3[static_cast<std::size_t>(2 * a)] = -e;
    WIN3[static_cast<std::size_t>(2 * a + 1)] = e;
    VP3[static_cast<std::size_t>(2 * a)] = lo;
    VP3[static_cast<std::size_t>(2 * a + 1)] = hi;
  }
}

void MDBOX3(std::span<float> WIN3, std::span<float> VP3, std::span<const float> VIEW,
            std::span<const float> BOXES) {
  // Each axis gets the same window and the same viewport, so the model is scaled alike in all
  // directions. VIEW[16] and VIEW[17] must hold the limits from PMTXYZ.
  for (int a = 0; a < 3; ++a) {
    WIN3[static_cast<std::size_t>(2 * a)] = VIEW[16];
    WIN3[static_cast<std::size_t>(2 * a + 1)] = VIEW[17];
    VP3[static_cast<std::size_t>(2 * a)] = BOXES[2];
    VP3[static_cast<std::size_t>(2 * a + 1)] = BOXES[3];
  }
}

void SETVEW(std::span<const float> VIEW) {
  // A copy is adjusted, so VIEW keeps the angle that was set. The view stays in the kit until
  // KVRSET, which each user of this routine has to see to.
  float first = VIEW[20];
  // The kit's projection is singular at a right angle about the first axis.
  if (first == 90.0f) first = 89.99f;
  if (first == -90.0f) first = -89.99f;
  gkit::KVIEW(first, 1);
  gkit::KVIEW(VIEW[21], 2);
  gkit::KVIEW(VIEW[22], 3);
}

// Without this, a further run in the same process would begin with the layout and grid of the last
// picture drawn.
void reset_picture_generation() {
  carry_over() = PictureCarryOver{};
}

}  // namespace tendra::zindel
