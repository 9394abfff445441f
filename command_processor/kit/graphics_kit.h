// The graphics kit: segments of drawing primitives kept in stores (one in
// memory, one per attached file unit), drawn on devices through a window and
// a viewport. Primitives are recorded in the open segment in window units;
// KSGDSP maps them through the window and viewport in force at display time
// onto the page of the selected device. While a device is selected every
// primitive is also drawn on it at once.
//
// Devices are numbered driver * 100 + unit: driver 10 "LOG" (a text display
// list), 12 "PS" (PostScript, a page per frame), 13 "EPS" (one EPSF file per
// frame). Device 0 is the null device. Page units: the page is
// (paper width / paper height) wide and 1.0 high.
//
// Identifiers: one space per store, segments 1-4096, keyed word records from
// 4097 up to kKitMaxIdentifier. The kit reports its own errors on its message
// unit (6 unless set_kit_message_unit says otherwise).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tendra::gkit {

inline constexpr int kKitMaxSegment = 4096;
inline constexpr int kKitMaxIdentifier = 8194;
inline constexpr int kKitMaxDevices = 4;
inline constexpr int kDriverLog = 10;
inline constexpr int kDriverPs = 12;
inline constexpr int kDriverEps = 13;
// Values at or above this are undefined in the chart routines.
inline constexpr float kUndefined = 1.0e30f;
// Most points one chart call takes.
inline constexpr int kMaxChartPoints = 10000;

// ---- Kit and devices ----

// First call of a run: every device closed, every store detached, all
// settings back to their start values.
void KOPEN();

// Hands the kit the work area for the in-memory store, which becomes the
// current segment store (emptied).
void KSTART(std::span<std::int32_t> iwork);

// Integer parameters first .. first+count-1 (1-8) and the title for the next
// KDVON. Parameters 6 and 7 give the paper width and height in millimetres.
void KDVPAR(int first, int count, std::span<const int> ints, int real_count,
            std::span<const float> reals, std::string_view title);

// Output file of device idev for its next KDVON. Returns the unit the file is
// open on, or a negative value when the name is refused (empty, a pipe
// character first, or the file cannot be created). Names are file names only.
int KDVNAM(int idev, std::string_view name);

// Opens device idev and selects it; a driver the kit lacks is refused with
// a message.
void KDVON(int idev);
void KDVOFF(int idev);  // finishes and closes the device's file
void KDVSEL(int idev);  // 0 selects none
void KDVINQ(int& idev);
// Surface size of the selected device: (paper width / paper height, 1.0);
// (1.0, 1.0) when none is selected.
void KDVSIZ(float& width, float& height);
// Frame break on device idev: a page holding anything is finished and a
// cleared one begun. The code is not used by the drivers of this kit.
void KDVACT(int idev, int code);

// ---- Segments and attributes ----

// Opens segment id in the current store; the primitives that follow go into
// it. An identifier already in the store is opened without recording.
void KSGOPN(int id);
void KSGCLS();
void KSGACT(int& id);  // the open segment, 0 none

void KCOLSL(int pen);  // pens 1-7; any other value selects pen 1
// Colour index 0 (background) or 1 (foreground): red, green, blue in 0-1.
void KCOLR(int index, float red, float green, float blue, int model);
void KCHSIZ(float width, float height);  // window units
void KCHANG(float degrees);
void KTXJUS(float fx, float fy);  // offsets as fractions of the text's width and height
void KFONT(int font);
void KMKSIZ(float size);
void KCLIP(int on);
void KMODE(int mode);  // 0 solid lines, else dashed
// Text settings: integers (font), reals (width, height, angle, jx, jy);
// as many as the spans hold.
void KTXINQ(std::span<int> ints, std::span<float> reals);

// ---- Primitives (pen code 0 moves, 1 and above draw) ----
void KMOV2(float x, float y, int pen);
void KMOV3(float x, float y, float z, int pen);
void KREL2(float dx, float dy, int pen);
void KREL3(float dx, float dy, float dz, int pen);
// n offsets drawn one after the other from the current point.
void KRPOLY(int n, std::span<const float> dx, std::span<const float> dy);
void KTEXT(std::string_view text);
// Packed words (four characters each) up to the word holding "*.".
void KTEXTH(std::span<const std::int32_t> words);
void KMARK(int type);

// ---- Coordinates ----
void KWIN2(float xmin, float xmax, float ymin, float ymax);
void KWIN3(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax);
void KVPT2(float xmin, float xmax, float ymin, float ymax);
void KVPT3(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax);
// Turns later 3-D primitives by `degrees` about axis 1, 2 or 3, after the
// turns already set.
void KVIEW(float degrees, int axis);
void KVRSET();

// ---- Segment storage ----
void KSMSEL(std::span<std::int32_t> iwork);  // in-memory store current
// Attaches the store of a unit open for direct access (records of 256
// words) and makes it the selected file store. status 0 or negative.
void KSFOPN(int unit, int& status);
void KSFCLR(int unit, int& status);  // empties it
void KSFCLS(int unit);               // detaches it
// Makes the unit's store the selected file store and the current segment
// store; status -1 when no store is attached to the unit.
void KSFSEL(int unit, int& status);
void KSGDEL(int id);  // from the current segment store
// Draws segment id of the current segment store on the selected device.
void KSGDSP(int id);
// Copies segment id of the current segment store to the store of `unit` as
// new_id (replacing one there). status 0 or negative.
void KSGCPY(int id, int unit, int new_id, int& status);
// Inquires the selected file store (the in-memory store when none): info(1) =
// its unit (0 in memory), info(2) = number of entries (segments and keyed
// records), then the identifiers, segments first, in ascending order, as far
// as info holds.
void KSGINQ(std::span<int> info);
// Keyed records of the selected file store. Status 0; -1 no store; -2 no
// such record (get, delete); -3 key out of range; -4 a file transfer failed;
// -5 the caller's array is too small (get: nothing copied).
void KSRPUT(int key, int kind, std::span<const std::int32_t> words, int& status);
void KSRGET(int key, std::span<std::int32_t> words, int& nwords, int& status);
void KSRDEL(int key, int& status);

// ---- Charts (values in axis units; axis 1 X, axis 2 Y) ----
// Round scale: limits enclosing [dmin, dmax] with a step of {1, 2, 2.5, 5}
// times a power of ten, about `intervals` steps.
void KGSCAL(float dmin, float dmax, int intervals, float& vmin, float& vmax, float& step);
// Smallest and largest of n values, skipping undefined ones; unchanged when
// all are undefined.
void KGMNMX(int n, std::span<const float> values, float& vmin, float& vmax);
// Settings by keyword: "MXGPTS" the most points per call; unknown: 0.
void KGINQ(std::string_view keyword, int& value);
void KGAPOS(int axis, float pmin, float pmax);  // page place in window units
void KGARNG(int axis, float vmin, float vmax, float step);
void KGASEL(int axis, int mode);
void KGAXAT(int axis, int attribute);
void KGNUMF(int& exponent, int& decimals, float step);
void KGSUBT(int subdivisions);
void KGLINA();  // linear axis with ticks and numbers: X at the bottom, Y at the left
void KGLOGR(float& vmin, float& vmax);
void KGLOGA();
// Grid lines at each step divided in `parts`; style -1 dotted, 1-5.
void KGLING(int parts, int style);
void KGLOGG(int per_decade, int style);
void KGPLOT(float x, float y, int pen);
// Polyline: the first point moves, the others draw with pen code `pen`
// (4 dashed); an undefined value lifts the pen.
void KGPLIN(int n, std::span<const float> x, std::span<const float> y, int pen);
void KGSYMB(int n, std::span<const float> x, std::span<const float> y, int symbol);
void KGINTW(int value, int style);

// The devices open now, the null device left out.
std::vector<int> open_devices();

// Where the kit writes its own messages (0 none).
void set_kit_message_unit(int unit);

}  // namespace tendra::gkit
