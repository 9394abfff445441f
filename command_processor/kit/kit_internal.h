// What the parts of the graphics kit share: the word form of a segment, the
// stores, and the drivers that turn page-unit primitives into files.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tendra::gkit::detail {

// A segment is a run of operations, each an op word followed by its
// arguments; reals are stored as the bits of a float.
enum SegmentOp : std::int32_t {
  kOpMove = 1,   // x, y (window units, 3-D points already turned)
  kOpDraw = 2,   // x, y
  kOpPen = 3,    // pen 1-7
  kOpStyle = 4,  // line style
  kOpText = 5,   // width, height, angle, jx, jy, font, character count, packed text
  kOpMark = 6,   // type, size
};

// Line styles.
inline constexpr int kStyleSolid = 0;
inline constexpr int kStyleDashed = 1;
inline constexpr int kStyleDotted = 2;
inline constexpr int kStyleDashDot = 3;
inline constexpr int kStyleLongDash = 4;

std::int32_t float_word(float v);
float word_float(std::int32_t w);

// ---- Stores (kit_store.cpp) ----

// The current segment store: 0 the in-memory one, else a unit.
int current_segment_store();
void set_current_segment_store(int unit);
bool store_has(int store, int id);
// The words of entry id of a store; empty when it is absent or unreadable.
std::optional<std::vector<std::int32_t>> store_get(int store, int id);
// Writes entry id (kind 0 segment, else the keyed record's kind); 0 or negative.
int store_put(int store, int id, int kind, const std::vector<std::int32_t>& words);
int store_delete(int store, int id);
void stores_reset();

// ---- Colours (kit_devices.cpp) ----
struct Rgb {
  double r, g, b;
};
// Pen 1 is colour index 1 (the foreground), pens 2-7 fixed colours.
Rgb pen_colour(int pen);
Rgb background_colour();
void colours_reset();

// ---- Drivers (kit_devices.cpp) ----
struct TextPrimitive {
  double x, y;          // anchor in page units
  double width, height; // character size in page units
  double angle;         // degrees
  double jx, jy;        // offsets as fractions of the text's width and height
  int font;
  int pen;
  std::string text;
};

class Driver {
 public:
  virtual ~Driver() = default;
  virtual void line(double x0, double y0, double x1, double y1, int pen, int style) = 0;
  virtual void text(const TextPrimitive& t) = 0;
  virtual void marker(double x, double y, int type, double size, int pen) = 0;
  virtual void frame_break() = 0;
  virtual void finish() = 0;
};

struct DeviceSetup {
  int idev = 0;
  double paper_width_mm = 297.0;
  double paper_height_mm = 210.0;
  std::string title;
  int unit = 0;          // output unit from KDVNAM, 0 none
  std::string channel;   // file name of that unit
};

// The driver of device idev, or nullptr for a driver the kit lacks.
std::unique_ptr<Driver> make_driver(const DeviceSetup& setup);

// A unit of the kit's own range that is free; 0 when none is.
int free_kit_unit();

void kit_message(std::string_view text);

// A channel replaces the file of its name; binary data there (a plot or
// results file named like the channel) is refused: false after a line.
bool channel_may_replace(const std::string& file);

// ---- Charts (kit_charts.cpp) ----
void charts_reset();

// ---- Drawing (graphics_kit.cpp) ----
// Chart routines draw through these, in window units.
void emit_move(double x, double y);
void emit_draw(double x, double y);
void emit_style(int style);
int current_style();
void emit_text_at_current(std::string_view text);
void emit_mark_at_current(int type);

}  // namespace tendra::gkit::detail
