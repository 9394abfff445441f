/*
 * Keeps one shared graphics state and turns pen moves, text and marks into words that are both
 * recorded in the open segment and drawn on the selected device. Coordinates stay in window units
 * in the recorded words; a page map made from the current window and viewport scales them only
 * when a SegmentPlayer hands them to a driver. Devices are prepared by KDVPAR and KDVNAM, opened
 * by KDVON, which uses up that preparation, and ended by KDVOFF or KOPEN. Segments run from KSGOPN
 * to KSGCLS, which puts the words in the current segment store, and KSGDSP plays them back from
 * there.
 */
#include "command_processor/kit/graphics_kit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/units.h"
#include "command_processor/kit/kit_internal.h"

namespace tendra::gkit {

namespace detail {

// Copies the bits, not the value, so that reals can travel in the same integer word stream as
// operation codes; word_float is the exact inverse.
std::int32_t float_word(float v) {
  std::int32_t w;
  std::memcpy(&w, &v, sizeof w);
  return w;
}

float word_float(std::int32_t w) {
  float v;
  std::memcpy(&v, &w, sizeof v);
  return v;
}

}  // namespace detail

namespace {

using namespace detail;

struct Box {
  double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
};

// The driver stays null for device 0, which can be opened and selected but draws nothing.
struct OpenDevice {
  DeviceSetup setup;
  std::unique_ptr<Driver> driver;
};

using Matrix3 = std::array<std::array<double, 3>, 3>;

constexpr Matrix3 kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// Replaced as a whole by KOPEN, so a new field needs a default that is right for a fresh kit.
struct KitState {
  std::map<int, OpenDevice> devices;  // by device number, 0 the null device
  int selected = 0;
  // Settings for the next device, held here until a KDVON succeeds and clears them.
  std::array<int, 8> next_params{};
  std::string next_title;
  std::map<int, std::pair<int, std::string>> names;  // KDVNAM per device

  int open_segment = 0;
  bool recording = false;
  std::vector<std::int32_t> segment_words;

  int pen = 1;
  int style = kStyleSolid;
  double char_width = 0.0125, char_height = 0.025, char_angle = 0.0;
  double just_x = 0.0, just_y = 0.0;
  int font = 0;
  double marker_size = 0.01;
  bool clip = false;
  Box window, viewport;
  Matrix3 view = kIdentity;
  // Relative moves start from this point; lines start from wx, wy. The two differ after a 3-D move
  // under a turned view, so each move has to set both.
  std::array<double, 3> point{};  // current point before the view turn
  double wx = 0.0, wy = 0.0;       // the same in window units, turned
};

KitState& kit() {
  static KitState s;
  return s;
}

// Held outside KitState, so the chosen message unit survives KOPEN.
int message_unit_value = kUnitStdout;

// Null means that immediate drawing is skipped: device 0 is selected, or the selected one is not
// open or has no driver. Recording goes on regardless.
OpenDevice* selected_device() {
  KitState& k = kit();
  if (k.selected == 0) return nullptr;
  const auto it = k.devices.find(k.selected);
  return it == k.devices.end() || !it->second.driver ? nullptr : &it->second;
}

// Window to page of the device: orthographic, z dropped.
struct PageMap {
  double sx, sy, ox, oy;
  Box clip;
  bool clipping;
  double px(double x) const { return ox + sx * x; }
  double py(double y) const { return oy + sy * y; }
};

// Scale and offset carry the window edges onto the viewport edges. Window x 10 to 20 on viewport
// 0.2 to 0.7 gives sx 0.05 and ox 0.2 - 0.05 * 10 = -0.3, so x 14 lands at 0.4. A window of no
// width gets scale 0 instead of a division by zero, and all its points fall on viewport.x0.
PageMap current_page_map() {
  const KitState& k = kit();
  PageMap m{};
  const double wx = k.window.x1 - k.window.x0, wy = k.window.y1 - k.window.y0;
  m.sx = wx != 0 ? (k.viewport.x1 - k.viewport.x0) / wx : 0.0;
  m.sy = wy != 0 ? (k.viewport.y1 - k.viewport.y0) / wy : 0.0;
  m.ox = k.viewport.x0 - m.sx * k.window.x0;
  m.oy = k.viewport.y0 - m.sy * k.window.y0;
  m.clip = k.viewport;
  m.clipping = k.clip;
  return m;
}

bool inside(const Box& b, double x, double y) {
  // Lets points on the edge pass in spite of rounding in the page mapping.
  constexpr double kSlack = 1e-9;
  return x >= b.x0 - kSlack && x <= b.x1 + kSlack && y >= b.y0 - kSlack && y <= b.y1 + kSlack;
}

// Liang-Barsky clipping of a segment to a box; false when nothing is left.
bool clip_line(const Box& b, double& x0, double& y0, double& x1, double& y1) {
  // t0 and t1 bound the part of the segment still visible, as fractions of its length. For a box
  // from 0 to 1 and a line from (-1, 0.5) to (1, 0.5), the left edge gives t = -1 / -2 = 0.5 and
  // the right edge 2 / 2 = 1, so what is left runs from x 0 to x 1.
  double t0 = 0.0, t1 = 1.0;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - b.x0, b.x1 - x0, y0 - b.y0, b.y1 - y0};
  for (int i = 0; i < 4; ++i) {
    // Parallel to this edge: there is no crossing to compute, and the line is lost only if it lies
    // outside.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p enters the box across this edge and can only raise t0; a positive one leaves it
    // and can only lower t1. Once they cross, nothing is visible.
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // The start is saved first because x0 and y0 are overwritten before the end point is computed
  // from them.
  const double ax = x0, ay = y0;
  x0 = ax + t0 * dx;
  y0 = ay + t0 * dy;
  x1 = ax + t1 * dx;
  y1 = ay + t1 * dy;
  return true;
}

// Plays segment operations onto a driver; keeps its own pen and point.
class SegmentPlayer {
 public:
  SegmentPlayer(Driver& d, const PageMap& m) : driver_(d), map_(m) {}

  void move(double x, double y) {
    x_ = x;
    y_ = y;
  }
  void draw(double x, double y) {
    double ax = map_.px(x_), ay = map_.py(y_), bx = map_.px(x), by = map_.py(y);
    // The unclipped end becomes the new point before clipping can return, so the next line starts
    // where the caller asked and not at the viewport edge.
    x_ = x;
    y_ = y;
    if (map_.clipping && !clip_line(map_.clip, ax, ay, bx, by)) return;
    driver_.line(ax, ay, bx, by, pen_, style_);
  }
  void text(double w, double h, double angle, double jx, double jy, int font, std::string s) {
    TextPrimitive t{map_.px(x_), map_.py(y_), w * map_.sx, h * map_.sy, angle, jx, jy, font,
                    pen_, std::move(s)};
    // Text is kept or dropped whole by its anchor point; characters that run over the edge are not
    // cut. Marks are treated the same way.
    if (map_.clipping && !inside(map_.clip, t.x, t.y)) return;
    driver_.text(t);
  }
  void mark(int type, double size) {
    const double x = map_.px(x_), y = map_.py(y_);
    if (map_.clipping && !inside(map_.clip, x, y)) return;
    driver_.marker(x, y, type, size * map_.sy, pen_);
  }
  void set_pen(int p) { pen_ = p; }
  void set_style(int s) { style_ = s; }

  // Plays a whole segment; a damaged one stops where it stops making sense.
  void play(const std::vector<std::int32_t>& w) {
    std::size_t i = 0;
    auto f = [&](std::size_t k) { return static_cast<double>(word_float(w[i + k])); };
    while (i < w.size()) {
      const std::int32_t op = w[i];
      // Words after the operation code. Each branch checks this count before it reads operands, so
      // a stream cut short is never read past its end.
      const std::size_t left = w.size() - i - 1;
      if ((op == kOpMove || op == kOpDraw) && left >= 2) {
        op == kOpMove ? move(f(1), f(2)) : draw(f(1), f(2));
        i += 3;
      } else if ((op == kOpPen || op == kOpStyle) && left >= 1) {
        op == kOpPen ? set_pen(w[i + 1]) : set_style(w[i + 1]);
        i += 2;
      } else if (op == kOpMark && left >= 2) {
        mark(w[i + 1], f(2));
        i += 3;
      } else if (op == kOpText && left >= 7) {
        const std::int32_t n = w[i + 7];
        // Characters are packed four to a word, rounded up: 5 characters take 2 words, and the
        // whole operation is 8 + 2 = 10 words long. The 4096 limit is the one emit_text_at_current
        // cuts to; change both together.
        const std::size_t nwords = n > 0 ? (static_cast<std::size_t>(n) + 3) / 4 : 0;
        if (n < 0 || n > 4096 || left - 7 < nwords) return;
        std::string s = unpack_text(std::span<const std::int32_t>(w.data() + i + 8, nwords));
        // Brings the text to exactly n characters, since the last word may hold padding.
        s.resize(static_cast<std::size_t>(n));
        text(f(1), f(2), f(3), f(4), f(5), w[i + 6], std::move(s));
        i += 8 + nwords;
      } else {
        return;
      }
    }
  }

 private:
  Driver& driver_;
  PageMap map_;
  double x_ = 0, y_ = 0;
  int pen_ = 1;
  int style_ = kStyleSolid;
};

// Appends to the open segment and draws at once on the selected device.
void record(std::initializer_list<std::int32_t> words) {
  KitState& k = kit();
  // A segment can be open without recording, when KSGOPN found its identifier already stored; then
  // nothing is appended.
  if (k.open_segment != 0 && k.recording) k.segment_words.insert(k.segment_words.end(), words);
}

// The words hold a single primitive without pen, style or position, so a new player is first given
// those from the kit state.
void draw_now(const std::vector<std::int32_t>& words) {
  OpenDevice* d = selected_device();
  if (!d) return;
  KitState& k = kit();
  SegmentPlayer p(*d->driver, current_page_map());
  p.set_pen(k.pen);
  p.set_style(k.style);
  p.move(k.wx, k.wy);
  p.play(words);
}

// Records only; the caller does the drawing.
void primitive(const std::vector<std::int32_t>& words) {
  KitState& k = kit();
  if (k.open_segment != 0 && k.recording)
    k.segment_words.insert(k.segment_words.end(), words.begin(), words.end());
}

std::array<double, 3> turned(const std::array<double, 3>& p) {
  const Matrix3& m = kit().view;
  std::array<double, 3> r{};
  for (int i = 0; i < 3; ++i) r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2];
  return r;
}

// Pen move to a point in window units (already turned when 3-D).
void pen_to(double x, double y, bool draw) {
  KitState& k = kit();
  const std::vector<std::int32_t> w = {draw ? kOpDraw : kOpMove,
                                       float_word(static_cast<float>(x)),
                                       float_word(static_cast<float>(y))};
  // Moves and draws are recorded even with no device selected, so a segment can be built on the
  // null device and displayed later.
  primitive(w);
  if (draw) {
    OpenDevice* d = selected_device();
    if (d) {
      SegmentPlayer p(*d->driver, current_page_map());
      p.set_pen(k.pen);
      p.set_style(k.style);
      // Starts from the old wx, wy, which is why they are updated only after the drawing.
      p.move(k.wx, k.wy);
      p.draw(x, y);
    }
  }
  k.wx = x;
  k.wy = y;
}

// Takes x and y as window units without applying the view, and sets z to 0, so a later KREL3
// starts from that plane. Any pen value above 0 draws; 0 or less only moves.
void move_2d(double x, double y, int pen) {
  KitState& k = kit();
  pen_to(x, y, pen > 0);
  k.point = {x, y, 0.0};
}

// 3-D points are kept unturned for relative moves; what is recorded is the
// turned point, whose x and y the window maps.
void move_3d(const std::array<double, 3>& p, int pen) {
  const auto t = turned(p);
  pen_to(t[0], t[1], pen > 0);
  kit().point = p;
}

Box box_of(float a, float b, float c, float d) {
  return Box{a, b, c, d};
}

}  // namespace

namespace detail {

void emit_move(double x, double y) {
  move_2d(x, y, 0);
}
void emit_draw(double x, double y) {
  move_2d(x, y, 1);
}
void emit_style(int style) {
  KitState& k = kit();
  k.style = style;
  record({kOpStyle, style});
}
int current_style() {
  return kit().style;
}

void emit_text_at_current(std::string_view text) {
  KitState& k = kit();
  const int n = static_cast<int>(std::min<std::size_t>(text.size(), 4096));
  // The order of these words is the format SegmentPlayer::play reads: five reals, font, length,
  // then the packed characters. Size, angle and justification travel with every text, so changing
  // them needs no record of its own.
  std::vector<std::int32_t> w = {kOpText,
                                 float_word(static_cast<float>(k.char_width)),
                                 float_word(static_cast<float>(k.char_height)),
                                 float_word(static_cast<float>(k.char_angle)),
                                 float_word(static_cast<float>(k.just_x)),
                                 float_word(static_cast<float>(k.just_y)),
                                 k.font,
                                 n};
  std::vector<std::int32_t> packed((static_cast<std::size_t>(n) + 3) / 4);
  pack_text(text.substr(0, static_cast<std::size_t>(n)), packed);
  w.insert(w.end(), packed.begin(), packed.end());
  primitive(w);
  draw_now(w);
}

void emit_mark_at_current(int type) {
  KitState& k = kit();
  const std::vector<std::int32_t> w = {kOpMark, type,
                                       float_word(static_cast<float>(k.marker_size))};
  primitive(w);
  draw_now(w);
}

// A message unit of 0 or less silences the kit.
void kit_message(std::string_view text) {
  if (message_unit_value > 0) unit_write(message_unit_value, " *** GRAPHICS KIT: " + std::string(text));
}

}  // namespace detail

void set_kit_message_unit(int unit) {
  message_unit_value = unit;
}

// ---- Kit and devices ----

void KOPEN() {
  KitState& k = kit();
  for (auto& [idev, d] : k.devices) {
    // The driver finishes before its unit is closed, as it may still have output to write. KDVOFF
    // keeps the same order.
    if (d.driver) d.driver->finish();
    if (d.setup.unit > 0) unit_close(d.setup.unit, kCloseKeep);
  }
  // Units still listed here were opened by KDVNAM and not taken over by a device.
  for (auto& [idev, nm] : k.names) unit_close(nm.first, kCloseKeep);
  k = KitState{};
  stores_reset();
  colours_reset();
  charts_reset();
}

void KSTART(std::span<std::int32_t> /*iwork*/) {
  // The in-memory store keeps its segments itself; the work area names it.
  for (int id = 1; id <= kKitMaxIdentifier; ++id)
    if (store_has(0, id)) store_delete(0, id);
  set_current_segment_store(0);
}

// Parameter numbers count from 1, and those outside 1 to 8 are ignored. With first 6 and values
// 297, 210, next_params[5] and [6] are set, which KDVON reads as paper width and height. The title
// is replaced on every call, even by an empty one.
void KDVPAR(int first, int count, std::span<const int> ints, int /*real_count*/,
            std::span<const float> /*reals*/, std::string_view title) {
  KitState& k = kit();
  for (int i = 0; i < count && i < static_cast<int>(ints.size()); ++i) {
    const int p = first + i;
    if (p >= 1 && p <= static_cast<int>(k.next_params.size())) k.next_params[p - 1] = ints[i];
  }
  k.next_title = std::string(title);
}

// Returns the opened unit, which KDVON later hands to the device, or a negative status: -1 for a
// refused name, -2 when no unit is free, otherwise the negated open status. A name refused by the
// first check leaves an earlier one in force; later failures come after that one has been dropped.
int KDVNAM(int idev, std::string_view name) {
  KitState& k = kit();
  std::string n(name);
  while (!n.empty() && n.back() == ' ') n.pop_back();
  while (!n.empty() && n.front() == ' ') n.erase(n.begin());
  // A channel is a file; a name that would ask for a pipe is refused.
  if (n.empty() || n.front() == '|' || n.find('\0') != std::string::npos) return -1;
  if (auto old = k.names.find(idev); old != k.names.end()) {
    if (!k.devices.contains(idev)) unit_close(old->second.first, kCloseKeep);
    k.names.erase(old);
  }
  const int unit = free_kit_unit();
  if (unit == 0) return -2;
  std::string file = n;
  if (idev / 100 == kDriverEps) {
    // Frames go to name-1.ext, name-2.ext, ...; the first is made here.
    const auto slash = file.rfind('/');
    const auto dot = file.rfind('.');
    // A dot counts as an extension only after the last slash: "out/plot.eps" becomes
    // "out/plot-1.eps", but "run.1/plot" becomes "run.1/plot-1".
    const bool has_ext = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    file = has_ext ? file.substr(0, dot) + "-1" + file.substr(dot) : file + "-1";
  }
  if (!channel_may_replace(file)) return -1;
  UnitOpen how;
  how.status = kOpenUnknown;
  const int ios = unit_open(unit, file, how);
  if (ios != 0) return -std::abs(ios);
  // The open accepts an existing file, so its old contents are removed here.
  unit_empty(unit);
  // Keeps the name as given, without the "-1", for the device's channel.
  k.names[idev] = {unit, n};
  return unit;
}

// Opens and selects a device. One that is already open is left as it is and is not selected; that
// takes KDVSEL.
void KDVON(int idev) {
  KitState& k = kit();
  if (k.devices.contains(idev)) return;
  const int active = static_cast<int>(std::count_if(
      k.devices.begin(), k.devices.end(), [](const auto& e) { return e.first != 0; }));
  if (idev != 0 && active >= kKitMaxDevices) {
    kit_message("too many devices active, device " + std::to_string(idev) + " not opened");
    return;
  }
  OpenDevice d;
  d.setup.idev = idev;
  // Both sizes must be positive, otherwise the paper keeps the defaults of DeviceSetup.
  if (k.next_params[5] > 0 && k.next_params[6] > 0) {
    d.setup.paper_width_mm = k.next_params[5];
    d.setup.paper_height_mm = k.next_params[6];
  }
  d.setup.title = k.next_title;
  if (auto nm = k.names.find(idev); nm != k.names.end()) {
    d.setup.unit = nm->second.first;
    d.setup.channel = nm->second.second;
    // From here on the setup owns the unit, so the failure path below has to close it itself.
    k.names.erase(nm);
  }
  if (idev != 0) {
    d.driver = make_driver(d.setup);
    if (!d.driver) {
      kit_message("no driver for device " + std::to_string(idev));
      if (d.setup.unit > 0) unit_close(d.setup.unit, kCloseKeep);
      return;
    }
  }
  k.next_params = {};
  k.next_title.clear();
  k.devices.emplace(idev, std::move(d));
  k.selected = idev;
}

// In ascending device number, the order of the map, without the null device.
std::vector<int> open_devices() {
  std::vector<int> out;
  for (const auto& [idev, d] : kit().devices)
    if (idev != 0) out.push_back(idev);
  return out;
}

void KDVOFF(int idev) {
  KitState& k = kit();
  const auto it = k.devices.find(idev);
  if (it == k.devices.end()) return;
  if (it->second.driver) it->second.driver->finish();
  if (it->second.setup.unit > 0) unit_close(it->second.setup.unit, kCloseKeep);
  k.devices.erase(it);
  // Falls back to the null device, so later primitives are still recorded but not drawn.
  if (k.selected == idev) k.selected = 0;
}

void KDVSEL(int idev) {
  KitState& k = kit();
  if (idev != 0 && !k.devices.contains(idev)) {
    kit_message("device " + std::to_string(idev) + " is not open");
    return;
  }
  k.selected = idev;
}

void KDVINQ(int& idev) {
  idev = kit().selected;
}

// Gives the paper's proportions with the height as 1: 297 by 210 mm yields a width of about 1.414.
// Without a drawing device the page is square.
void KDVSIZ(float& width, float& height) {
  const OpenDevice* d = selected_device();
  width = d ? static_cast<float>(d->setup.paper_width_mm / d->setup.paper_height_mm) : 1.0f;
  height = 1.0f;
}

void KDVACT(int idev, int /*code*/) {
  KitState& k = kit();
  const auto it = k.devices.find(idev);
  if (it != k.devices.end() && it->second.driver) it->second.driver->frame_break();
}

// ---- Segments and attributes ----

void KSGOPN(int id) {
  // An open segment is closed and stored first, even when the new identifier then turns out to be
  // out of range.
  KitState& k = kit();
  if (k.open_segment != 0) KSGCLS();
  if (id < 1 || id > kKitMaxSegment) {
    kit_message("segment identifier " + std::to_string(id) + " out of range");
    return;
  }
  k.open_segment = id;
  // A stored segment is not overwritten: reopening its identifier still draws on the device but
  // records nothing. KSGDEL has to come first to replace it.
  k.recording = !store_has(current_segment_store(), id);
  k.segment_words.clear();
  if (k.recording) {
    // A segment starts with the attributes in force.
    k.segment_words = {kOpPen, k.pen, kOpStyle, k.style};
  }
}

void KSGCLS() {
  KitState& k = kit();
  if (k.open_segment != 0 && k.recording) {
    if (store_put(current_segment_store(), k.open_segment, 0, k.segment_words) != 0)
      kit_message("segment " + std::to_string(k.open_segment) + " could not be stored");
  }
  k.open_segment = 0;
  k.recording = false;
  k.segment_words.clear();
}

void KSGACT(int& id) {
  id = kit().open_segment;
}

void KCOLSL(int pen) {
  KitState& k = kit();
  // Pens outside 1 to 7 become pen 1, and the corrected number is what gets recorded.
  k.pen = pen >= 1 && pen <= 7 ? pen : 1;
  record({kOpPen, k.pen});
}

void KCHSIZ(float width, float height) {
  kit().char_width = width;
  kit().char_height = height;
}

void KCHANG(float degrees) {
  kit().char_angle = degrees;
}

void KTXJUS(float fx, float fy) {
  kit().just_x = fx;
  kit().just_y = fy;
}

void KFONT(int font) {
  kit().font = font;
}

void KMKSIZ(float size) {
  kit().marker_size = size;
}

// Not recorded in segments: the setting in force at playback decides, both here and in KSGDSP.
void KCLIP(int on) {
  kit().clip = on != 0;
}

void KMODE(int mode) {
  emit_style(mode == 0 ? kStyleSolid : kStyleDashed);
}

void KTXINQ(std::span<int> ints, std::span<float> reals) {
  const KitState& k = kit();
  if (!ints.empty()) ints[0] = k.font;
  const float r[5] = {static_cast<float>(k.char_width), static_cast<float>(k.char_height),
                      static_cast<float>(k.char_angle), static_cast<float>(k.just_x),
                      static_cast<float>(k.just_y)};
  for (std::size_t i = 0; i < reals.size() && i < 5; ++i) reals[i] = r[i];
}

// ---- Primitives ----

void KMOV2(float x, float y, int pen) {
  move_2d(x, y, pen);
}

void KMOV3(float x, float y, float z, int pen) {
  move_3d({x, y, z}, pen);
}

// Adds to the point as given before any view turn, and the result is not turned either; KREL3 does
// turn its result.
void KREL2(float dx, float dy, int pen) {
  const KitState& k = kit();
  move_2d(k.point[0] + dx, k.point[1] + dy, pen);
}

void KREL3(float dx, float dy, float dz, int pen) {
  const KitState& k = kit();
  move_3d({k.point[0] + dx, k.point[1] + dy, k.point[2] + dz}, pen);
}

// Each offset counts from the previous vertex: from (0, 0), dx 1, 1 and dy 0, 2 draw to (1, 0) and
// then (2, 2). The shorter span limits the count, and n of 0 or less draws nothing.
void KRPOLY(int n, std::span<const float> dx, std::span<const float> dy) {
  const int m = std::min<int>(n, static_cast<int>(std::min(dx.size(), dy.size())));
  for (int i = 0; i < m; ++i) KREL2(dx[i], dy[i], 1);
}

void KTEXT(std::string_view text) {
  emit_text_at_current(text);
}

void KTEXTH(std::span<const std::int32_t> words) {
  std::string s = unpack_text(words);
  // The text ends before the first "*."; without that mark all the words are used.
  const auto end = s.find("*.");
  if (end != std::string::npos) s.resize(end);
  emit_text_at_current(s);
}

void KMARK(int type) {
  emit_mark_at_current(type);
}

// ---- Coordinates ----

void KWIN2(float xmin, float xmax, float ymin, float ymax) {
  kit().window = box_of(xmin, xmax, ymin, ymax);
}

// The z range is not used, because the projection drops z.
void KWIN3(float xmin, float xmax, float ymin, float ymax, float /*zmin*/, float /*zmax*/) {
  kit().window = box_of(xmin, xmax, ymin, ymax);
}

void KVPT2(float xmin, float xmax, float ymin, float ymax) {
  kit().viewport = box_of(xmin, xmax, ymin, ymax);
}

void KVPT3(float xmin, float xmax, float ymin, float ymax, float /*zmin*/, float /*zmax*/) {
  kit().viewport = box_of(xmin, xmax, ymin, ymax);
}

// Turns add up until KVRSET. For axis 3, i is 0 and j is 1, so 90 degrees takes (1, 0, 0) to (0,
// 1, 0). An axis outside 1 to 3 changes nothing, and the current point is not turned again until
// the next 3-D move.
void KVIEW(float degrees, int axis) {
  if (axis < 1 || axis > 3) return;
  const double a = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  Matrix3 r = kIdentity;
  const int i = axis % 3, j = (axis + 1) % 3;  // the plane turned: (y,z), (z,x), (x,y)
  r[i][i] = c;
  r[i][j] = -s;
  r[j][i] = s;
  r[j][j] = c;
  Matrix3& v = kit().view;
  // The new turn multiplies from the left, so it acts after the earlier ones. A separate result is
  // needed because the product still reads v.
  Matrix3 out{};
  for (int p = 0; p < 3; ++p)
    for (int q = 0; q < 3; ++q)
      for (int t = 0; t < 3; ++t) out[p][q] += r[p][t] * v[t][q];
  v = out;
}

void KVRSET() {
  kit().view = kIdentity;
}

// ---- Segment storage that draws ----

void KSMSEL(std::span<std::int32_t> /*iwork*/) {
  set_current_segment_store(0);
}

void KSGDEL(int id) {
  store_delete(current_segment_store(), id);
}

void KSGDSP(int id) {
  OpenDevice* d = selected_device();
  if (!d) return;
  const auto words = store_get(current_segment_store(), id);
  if (!words) {
    kit_message("segment " + std::to_string(id) + " not in the store");
    return;
  }
  // Plays with the window, viewport and clipping of now, not those in force at recording, so one
  // segment can be shown at several places and sizes. The player begins at (0, 0); a segment that
  // is to look as it did when drawn should start with a move.
  SegmentPlayer p(*d->driver, current_page_map());
  p.play(*words);
}

// Copies from the current store to store `unit`. Status is -2 when the source segment is absent,
// otherwise whatever store_put returns.
void KSGCPY(int id, int unit, int new_id, int& status) {
  const auto words = store_get(current_segment_store(), id);
  if (!words) {
    status = -2;
    return;
  }
  status = store_put(unit, new_id, 0, *words);
}

}  // namespace tendra::gkit
