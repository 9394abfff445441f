// The kit's drivers: LOG writes one line per primitive in page units, PS a
// DSC PostScript file with a page per frame, EPS one EPSF file per frame.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "base/file_utils.h"
#include "base/units.h"
#include "command_processor/kit/graphics_kit.h"
#include "command_processor/kit/kit_internal.h"

namespace tendra::gkit {

namespace {

using namespace detail;

constexpr int kFirstKitUnit = 90;
constexpr int kLastKitUnit = 99;
// A PostScript point is 1/72 inch and an inch is 25.4 mm, so a paper height of 210 mm gives
// 595.276 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kLeastFontPoints = 1.0;

// White paper and black ink are the start values that colours_reset brings back by assigning a
// fresh table.
struct ColourTable {
  Rgb background{1.0, 1.0, 1.0};
  Rgb foreground{0.0, 0.0, 0.0};
};

// One table serves all the devices: a colour set through KCOLR is seen by whichever driver next
// asks for it.
ColourTable& colours() {
  static ColourTable c;
  return c;
}

// Page units to four decimals, without a signed zero.
std::string page_value(double v) {
  // Values that would round to zero are made exactly zero first; otherwise -0.00003 would print as
  // "-0.0000" and a listing would differ from one holding 0.0000.
  if (std::fabs(v) < 5e-5) v = 0.0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  return buf;
}

std::string ps_number(double v) {
  // The threshold is half of the last of three decimals, matching the coarser format used for
  // points.
  if (std::fabs(v) < 5e-4) v = 0.0;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

std::string ps_string(std::string_view s) {
  std::string out = "(";
  for (const char c : s) {
    // The cast keeps bytes above 127 positive. As a negative char, such a byte would widen to a
    // large octal number instead of three digits: byte 233 has to come out as \351.
    const auto u = static_cast<unsigned char>(c);
    // Parentheses delimit a PostScript string and the backslash escapes, so each gets a backslash
    // before it: "a)" becomes "(a\))".
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 32 || u > 126) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\%03o", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + ")";
}

std::string default_channel(int idev) {
  // The driver is the device number without its last two digits: 1201 / 100 is 12, the PS driver.
  switch (idev / 100) {
    case kDriverLog:
      return "log-meta.dat";
    case kDriverPs:
      return "ps-meta.dat";
    default:
      return "eps-meta.dat";
  }
}

// Opens the default channel when the device was given none.
int ensure_unit(DeviceSetup& s) {
  // A unit already given with the setup is used as it stands, and its channel name is left alone.
  if (s.unit > 0) return s.unit;
  s.channel = default_channel(s.idev);
  const int u = free_kit_unit();
  if (u == 0) return 0;
  std::string file = s.channel;
  // Only the file opened here carries "-1". The channel keeps the plain name, because
  // open_frame_file adds its own tag to it: frame 2 then goes to "eps-meta-2.dat", not
  // "eps-meta-1-2.dat".
  if (s.idev / 100 == kDriverEps) file = "eps-meta-1.dat";
  UnitOpen how;
  how.status = kOpenUnknown;
  // The binary check comes first, so that a refused file is not even opened. On either failure the
  // setup keeps no unit, and write() then drops the driver's output.
  if (!channel_may_replace(file) || unit_open(u, file, how) != 0) {
    kit_message("cannot open " + file);
    return 0;
  }
  unit_empty(u);
  s.unit = u;
  return u;
}

// Page state common to the drivers: a page is begun by its first primitive.
class PagedDriver : public Driver {
 public:
  // The unit is settled in the base constructor, on the driver's own copy of the setup, so that
  // derived constructors can write their file header at once.
  explicit PagedDriver(DeviceSetup s) : setup_(std::move(s)) { ensure_unit(setup_); }

  // The public calls make sure a page is begun and then hand over to the put_ functions, which may
  // therefore rely on the page's header and settings being written.
  void line(double x0, double y0, double x1, double y1, int pen, int style) override {
    page();
    put_line(x0, y0, x1, y1, pen, style);
  }
  void text(const TextPrimitive& t) override {
    page();
    put_text(t);
  }
  void marker(double x, double y, int type, double size, int pen) override {
    page();
    put_marker(x, y, type, size, pen);
  }
  // Without a page in hand this does nothing, so repeated breaks leave no blank pages; the next
  // primitive begins the next page.
  void frame_break() override {
    if (!in_page_) return;
    end_page();
    in_page_ = false;
  }
  // Ends the output once; further calls return at once. The order matters: the open page has to be
  // closed before end_file writes what follows the last page.
  void finish() override {
    if (finished_) return;
    finished_ = true;
    // A device on which nothing was drawn still gets one blank page, so its file is complete.
    if (frames_ == 0) page();
    frame_break();
    end_file();
  }

 protected:
  virtual void begin_page(int frame) = 0;
  virtual void end_page() = 0;
  virtual void end_file() = 0;
  virtual void put_line(double x0, double y0, double x1, double y1, int pen, int style) = 0;
  virtual void put_text(const TextPrimitive& t) = 0;
  virtual void put_marker(double x, double y, int type, double size, int pen) = 0;

  // A driver without a unit goes through all its steps with nothing written.
  void write(std::string_view line) {
    if (setup_.unit > 0) unit_write(setup_.unit, line);
  }
  double aspect() const { return setup_.paper_width_mm / setup_.paper_height_mm; }
  double width_pt() const { return setup_.paper_width_mm * kPointsPerMm; }
  double height_pt() const { return setup_.paper_height_mm * kPointsPerMm; }

  DeviceSetup setup_;
  int frames_ = 0;

 private:
  // Frames are counted from 1, and the count is raised before begin_page, so frames_ is the number
  // of the current page until the next one begins.
  void page() {
    if (in_page_) return;
    in_page_ = true;
    begin_page(++frames_);
  }
  bool in_page_ = false;
  bool finished_ = false;
};

class LogDriver final : public PagedDriver {
 public:
  explicit LogDriver(DeviceSetup s) : PagedDriver(std::move(s)) {
    write("LOG DEVICE " + std::to_string(setup_.idev) + " PAGE " + page_value(aspect()) + " " +
          page_value(1.0));
  }

 protected:
  // LOG needs no page header: its heading is written once by the constructor, and "FRAME n" closes
  // each page.
  void begin_page(int) override {}
  void end_page() override { write("FRAME " + std::to_string(frames_)); }
  void end_file() override { write("END"); }
  void put_line(double x0, double y0, double x1, double y1, int pen, int style) override {
    write("LINE " + page_value(x0) + " " + page_value(y0) + " " + page_value(x1) + " " +
          page_value(y1) + " PEN " + std::to_string(pen) + " STYLE " + std::to_string(style));
  }
  void put_text(const TextPrimitive& t) override {
    write("TEXT " + page_value(t.x) + " " + page_value(t.y) + " HEIGHT " + page_value(t.height) +
          " WIDTH " + page_value(t.width) + " ANGLE " + page_value(t.angle) + " JUST " + page_value(t.jx) + " " + page_value(t.jy) +
          " PEN " + std::to_string(t.pen) + " '" + t.text + "'");
  }
  void put_marker(double x, double y, int type, double size, int pen) override {
    write("MARK " + page_value(x) + " " + page_value(y) + " TYPE " + std::to_string(type) +
          " SIZE " + page_value(size) + " PEN " + std::to_string(pen));
  }
};

// What PS and EPS pages share: the prolog and the drawing operators.
class PostScriptDriver : public PagedDriver {
 public:
  using PagedDriver::PagedDriver;

 protected:
  // Defines the three drawing operators that put_line, put_text and put_marker call. Their
  // operands are taken from the stack, so the order of the numbers written there must match these
  // definitions.
  void prolog() {
    write("/TK_L { newpath moveto lineto stroke } bind def");
    // A text stands in its character cells, as the kit places it: x y angle
    // size cells offset dy string jx, where the string is the text without
    // its outer blanks, `cells` the width of their cells and `offset` where
    // they begin. A text wider than its cells is condensed to them, a
    // narrower one is placed in them by jx.
    write("/TK_T { /tk_jx exch def /tk_s exch def /tk_dy exch def /tk_o exch def /tk_w exch def");
    // The origin moves to the text's point and turns there, so offset and dy are measured along
    // and across the text. The gsave is undone after the show, which keeps this from the next
    // primitive.
    write("  /tk_z exch def /tk_a exch def gsave translate tk_a rotate");
    write("  /Helvetica findfont tk_z scalefont setfont /tk_r tk_s stringwidth pop def");
    // The condensing factor is the cells' width over the natural width: 20 points of cells and a
    // natural width of 40 give 0.5, while a natural width of 16 gives 1.
    write("  /tk_x tk_r tk_w gt { tk_w tk_r div } { 1 } ifelse def");
    // The start is offset + (cells - drawn width) * jx: with 20 points of cells, a text 16 wide
    // and jx 0.5 it lies 2 points into the cells. The moveto precedes the scale, so that the
    // offset itself is not condensed.
    write("  tk_o tk_w tk_r tk_x mul sub tk_jx mul add tk_dy moveto tk_x 1 scale");
    write("  tk_s show grestore } bind def");
    write("/TK_M { newpath 0 360 arc stroke } bind def");
  }
  // Run at the start of every PostScript page. The background is read here, so a background set
  // while a page is in progress shows from the next page begun.
  void page_setup() {
    const Rgb bg = background_colour();
    write("0.8 setlinewidth 1 setlinecap 1 setlinejoin");
    // White needs no fill; any component below 1 paints the whole page before the first primitive,
    // which would otherwise be covered.
    if (bg.r < 1.0 || bg.g < 1.0 || bg.b < 1.0)
      write(colour(bg) + " 0 0 " + ps_number(width_pt()) + " " + ps_number(height_pt()) +
            " rectfill");
    // Forgets the pen and style last written, because the new page starts from the interpreter's
    // own settings or the background's colour. The first primitive then writes both again.
    pen_ = -1;
    style_ = -1;
  }
  // Both directions scale by the height, as the page is 1.0 high: on 297 by 210 mm paper the right
  // edge, 297/210, times 595.276 gives 841.890 points, the paper's width.
  double pt(double page_units) const { return page_units * height_pt(); }
  static std::string colour(const Rgb& c) {
    return ps_number(c.r) + " " + ps_number(c.g) + " " + ps_number(c.b) + " setrgbcolor";
  }
  // Writes colour and dash only where they differ from the last ones on this page, which keeps
  // long curves compact.
  void use(int pen, int style) {
    if (pen != pen_) write(colour(pen_colour(pen)));
    if (style != style_) {
      static constexpr std::array<const char*, 5> dash = {"[] 0", "[6 3] 0", "[1 3] 0",
                                                          "[6 3 1 3] 0", "[12 4] 0"};
      write(std::string(dash[static_cast<std::size_t>(std::clamp(style, 0, 4))]) + " setdash");
    }
    pen_ = pen;
    style_ = style;
  }
  // The end point is written before the start: TK_L's moveto takes the topmost pair, x0 y0, and
  // its lineto the pair beneath.
  void put_line(double x0, double y0, double x1, double y1, int pen, int style) override {
    use(pen, style);
    write(ps_number(pt(x1)) + " " + ps_number(pt(y1)) + " " + ps_number(pt(x0)) + " " +
          ps_number(pt(y0)) + " TK_L");
  }
  void put_text(const TextPrimitive& t) override {
    const auto first = t.text.find_first_not_of(' ');
    // A text of blanks has no glyphs to draw, and the substr below needs a valid first position.
    if (first == std::string::npos) return;
    const auto last = t.text.find_last_not_of(' ');
    // Filled glyphs do not depend on the dash, so the current style is kept and a following line
    // need not write it again. Before any style is set on the page, solid is used.
    use(t.pen, style_ < 0 ? 0 : style_);
    // Helvetica's capitals are about 0.72 of its size: at this size they
    // fill three quarters of the character height, which leaves its glyphs
    // about as wide as the cells. A font of no size, or cells of no width,
    // would stop the interpreter at the text and lose every later page:
    // texts too small to read are drawn at the least size.
    const double size = std::max(std::fabs(pt(t.height)) * 0.75 / 0.72, kLeastFontPoints);
    const double cell = std::max(std::fabs(pt(t.width)), 0.25 * size);
    // Justification works on the full text, outer blanks included, though only the middle is
    // shown. For "  AB " with 10-point cells and jx 0.5 the box is 50 wide; AB gets 20 points of
    // cells and the offset 2 * 10 - 25 = -5, where its third cell lies.
    const double box = cell * static_cast<double>(t.text.size());
    write(ps_number(pt(t.x)) + " " + ps_number(pt(t.y)) + " " + ps_number(t.angle) + " " +
          ps_number(size) + " " + ps_number(cell * static_cast<double>(last - first + 1)) + " " +
          ps_number(cell * static_cast<double>(first) - t.jx * box) + " " +
          ps_number(-t.jy * std::fabs(pt(t.height))) + " " +
          ps_string(t.text.substr(first, last - first + 1)) + " " + ps_number(t.jx) + " TK_T");
  }
  // Type 2 is an upright cross, type 5 a diagonal one, and other types are circles. Markers are
  // drawn solid whatever the line style, with a radius of at least half a point.
  void put_marker(double x, double y, int type, double size, int pen) override {
    use(pen, 0);
    const double r = std::max(pt(size) / 2.0, 0.5);
    const std::string cx = ps_number(pt(x)), cy = ps_number(pt(y));
    if (type == 2 || type == 5) {
      // Arms have length r in both crosses. With r = 10, type 2 runs 10 points along each axis;
      // type 5 goes 7.071 in x and in y, which is again 10 along the diagonal.
      const double a = type == 2 ? 0.0 : r * std::sqrt(0.5), b = type == 2 ? r : r * std::sqrt(0.5);
      const double d = type == 2 ? 0.0 : b;
      write(ps_number(pt(x) + b) + " " + ps_number(pt(y) + d) + " " + ps_number(pt(x) - b) + " " +
            ps_number(pt(y) - d) + " TK_L");
      write(ps_number(pt(x) - a) + " " + ps_number(pt(y) + b) + " " + ps_number(pt(x) + a) + " " +
            ps_number(pt(y) - b) + " TK_L");
    } else {
      write(cx + " " + cy + " " + ps_number(r) + " TK_M");
    }
  }

 private:
  int pen_ = -1;
  int style_ = -1;
};

// The header, prolog and page size are written on construction, once for the file. Pages follow as
// they are drawn, and the trailer comes from end_file.
class PsDriver final : public PostScriptDriver {
 public:
  explicit PsDriver(DeviceSetup s) : PostScriptDriver(std::move(s)) {
    const std::string w = std::to_string(std::lround(width_pt()));
    const std::string h = std::to_string(std::lround(height_pt()));
    write("%!PS-Adobe-3.0");
    write("%%Title: " + setup_.title);
    write("%%Creator: TENDRA graphics kit");
    // The number of pages is known only when the device is finished, so it is deferred to the
    // trailer.
    write("%%Pages: (atend)");
    write("%%BoundingBox: 0 0 " + w + " " + h);
    write("%%DocumentMedia: Tendra " + w + " " + h + " 0 () ()");
    write("%%EndComments");
    write("%%BeginProlog");
    prolog();
    write("%%EndProlog");
    write("%%BeginSetup");
    // Without the page size the interpreter would cut a landscape page to
    // its default paper.
    write("<< /PageSize [" + ps_number(width_pt()) + " " + ps_number(height_pt()) +
          "] >> setpagedevice");
    write("%%EndSetup");
  }

 protected:
  void begin_page(int frame) override {
    write("%%Page: " + std::to_string(frame) + " " + std::to_string(frame));
    // Each page is enclosed in save and restore, so its colours and dashes do not reach the next
    // one. The operators were defined before the save and survive the restore.
    write("save");
    page_setup();
  }
  void end_page() override {
    write("restore showpage");
  }
  void end_file() override {
    write("%%Trailer");
    write("%%Pages: " + std::to_string(frames_));
    write("%%EOF");
  }
};

// Nothing is written on construction: each frame is a file of its own, so begin_page writes the
// complete header and prolog again, and end_page closes the file.
class EpsDriver final : public PostScriptDriver {
 public:
  explicit EpsDriver(DeviceSetup s) : PostScriptDriver(std::move(s)) {}

 protected:
  void begin_page(int frame) override {
    // The first frame uses the file already open on the unit; later ones reopen the same unit
    // under a numbered name.
    if (frame > 1 && !open_frame_file(frame)) return;
    const std::string w = std::to_string(std::lround(width_pt()));
    const std::string h = std::to_string(std::lround(height_pt()));
    write("%!PS-Adobe-3.0 EPSF-3.0");
    write("%%BoundingBox: 0 0 " + w + " " + h);
    write("%%HiResBoundingBox: 0 0 " + ps_number(width_pt()) + " " + ps_number(height_pt()));
    write("%%Title: " + setup_.title);
    write("%%Creator: TENDRA graphics kit");
    write("%%Pages: 1");
    write("%%EndComments");
    write("%%BeginProlog");
    prolog();
    write("%%EndProlog");
    write("save");
    page_setup();
  }
  void end_page() override {
    write("restore showpage");
    write("%%EOF");
    if (setup_.unit > 0) unit_close(setup_.unit, kCloseKeep);
  }
  void end_file() override {}

 private:
  // Frame n goes to the channel's name with "-n" before its extension.
  bool open_frame_file(int frame) {
    std::string file = setup_.channel;
    const auto slash = file.rfind('/');
    const auto dot = file.rfind('.');
    const std::string tag = "-" + std::to_string(frame);
    // A dot counts as the start of an extension only after the last slash: "plot.eps" gives
    // "plot-2.eps", but "out.d/plot" gives "out.d/plot-2".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
      file.insert(dot, tag);
    else
      file += tag;
    UnitOpen how;
    how.status = kOpenUnknown;
    if (setup_.unit <= 0 || !channel_may_replace(file) || unit_open(setup_.unit, file, how) != 0) {
      kit_message("cannot open " + file);
      return false;
    }
    unit_empty(setup_.unit);
    return true;
  }
};

}  // namespace

namespace detail {

// True for a file that does not hold binary data; otherwise a message is written and the caller
// must leave the file alone.
bool channel_may_replace(const std::string& file) {
  if (!binary_file_exists(file)) return true;
  kit_message(file + " holds binary data: it is not replaced by a device's output");
  return false;
}

// Pens 2 to 7 are red, green, blue, cyan, magenta and yellow; pen 1 and any number outside the
// table take the foreground, the one pen colour KCOLR can change.
Rgb pen_colour(int pen) {
  static constexpr std::array<Rgb, 6> fixed = {
      Rgb{1, 0, 0}, Rgb{0, 1, 0}, Rgb{0, 0, 1}, Rgb{0, 1, 1}, Rgb{1, 0, 1}, Rgb{1, 1, 0}};
  if (pen >= 2 && pen <= 7) return fixed[static_cast<std::size_t>(pen - 2)];
  return colours().foreground;
}

void colours_reset() {
  colours() = ColourTable{};
}

Rgb background_colour() {
  return colours().background;
}

// Returns the lowest unconnected unit from 90 to 99, or 0 when all are in use. The unit is not
// reserved: it stays free for the next caller until something is opened on it.
int free_kit_unit() {
  for (int u = kFirstKitUnit; u <= kLastKitUnit; ++u)
    if (!unit_connected(u)) return u;
  return 0;
}

// The result is null for a driver number not listed here, so callers must test it. The driver
// works on its own copy of the setup.
std::unique_ptr<Driver> make_driver(const DeviceSetup& setup) {
  switch (setup.idev / 100) {
    case kDriverLog:
      return std::make_unique<LogDriver>(setup);
    case kDriverPs:
      return std::make_unique<PsDriver>(setup);
    case kDriverEps:
      return std::make_unique<EpsDriver>(setup);
    default:
      return nullptr;
  }
}

}  // namespace detail

// Components are limited to 0-1, the range setrgbcolor works in: a red of 1.5 is stored as 1. Any
// index other than 0 or 1 changes nothing.
void KCOLR(int index, float red, float green, float blue, int /*model*/) {
  const Rgb c{std::clamp(red, 0.0f, 1.0f), std::clamp(green, 0.0f, 1.0f),
              std::clamp(blue, 0.0f, 1.0f)};
  if (index == 0) colours().background = c;
  if (index == 1) colours().foreground = c;
}

}  // namespace tendra::gkit
