/*
 * Turns two input groups into stored data: the name and format code of a stressfree configuration
 * go into the integer store, and a seafloor grid goes into the work array. Both readers share one
 * card reader whose current card carries over between calls, so each leaves by moving it on one
 * card. The grid reader points that card reader at the seafloor file and back, and its returns all
 * pass through one closing step that undoes the switch. The corner coordinates it works out serve
 * only the printout.
 */
#include "static_module/bottom_geometry_groups.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "base/angles.h"
#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "static_module/static_input_support.h"

namespace tendra {

namespace {

using static_input::put;

// A length in hundredths, as the seafloor lookup reads the header.
std::int32_t hundredths(float v) {
  // Rounds to the nearest hundredth, where a plain cast would cut towards zero: the float nearest
  // 0.29 gives about 28.999999, which must become 29 and not 28.
  return static_cast<std::int32_t>(std::lround(static_cast<double>(v) * 100.0));
}

// True when the spacing is a whole number of hundredths: the lookup places
// the far grid lines from the stored hundredths.
bool whole_hundredths(float v) {
  // The margin of 0.01 absorbs float rounding: 0.1 gives about 10.0000001 and passes, while 2.505
  // gives about 250.5, half a hundredth off, and fails.
  const double h = static_cast<double>(v) * 100.0;
  return std::abs(h - std::nearbyint(h)) <= 0.01;
}

struct Point {
  double x;
  double y;
  double z;
};

// Rotates p in the horizontal plane first and shifts it afterwards; the other order would swing
// the origin as well. The point (10, 0) turned 90 degrees with origin (100, 200) lands at (100,
// 210).
Point turn(const Point& p, double x0, double y0, double z0, float deg) {
  const double a = DTORAD(deg);
  return {x0 + p.x * std::cos(a) - p.y * std::sin(a), y0 + p.x * std::sin(a) + p.y * std::cos(a),
          p.z + z0};
}

void corner_table(int unit, std::string_view system, const Point (&c)[4]) {
  unit_write(unit, "");
  put(unit, Line().X(3).A("Grid corners in ").A(system).A(" coordinate system:"));
  put(unit, Line().X(3).A("       X (L)       Y (L)       Z (L)"));
  for (const Point& p : c) put(unit, Line().X(3).F(p.x, 12, 2).F(p.y, 12, 2).F(p.z, 12, 2));
}

void depth_lines(int unit, double shallow, double deep) {
  put(unit, Line().X(3).A("Minimum depth       = ").F(shallow, 12, 2).A(" (L)"));
  put(unit, Line().X(3).A("Maximum depth       = ").F(deep, 12, 2).A(" (L)"));
}

}  // namespace

// Stores only once both cards have passed and room has been found, so an error writes nothing to
// INTINP. The early return for the name card still moves on to the next card, as the normal end
// does.
void LOSGB8(std::span<std::int32_t> INTINP, int& ipint, int unit, int& IERR) {
  IERR = 0;
  static_input::heading(unit, "DEFINE STRESSFREE CONFIGURATION", "DATA GROUP B6");
  NXTCRD();
  const std::string name = static_input::read_file_name(80);
  if (FRDSTA() != 0) {
    IERR = -1;
    ERRRTN("LOSGB8", 7000, unit, IERR);
    NXTCRD();
    return;
  }
  put(unit, Line().X(3).A("File containing stressfree configuration:"));
  put(unit, Line().X(3).A(trim_trailing(name)));
  NXTCRD();
  int format = 1;
  FRDIN1(format);
  const int errors = format == 1 ? 0 : -1;
  put(unit, Line()
                .X(3)
                .A("File format......:")
                .I(format, 4)
                .X(2)
                .A(fixed_width(format == 1 ? "" : "*** ERROR ***", 35)));
  if (FRDSTA() + errors != 0) {
    IERR = -3;
    ERRRTN("LOSGB8", 7020, unit, IERR);
  } else if (!static_input::store_room(ipint, 22, 1, 0, static_cast<int>(INTINP.size()), unit)) {
    IERR = -2;
    ERRRTN("LOSGB8", 7900, unit, IERR);
  } else {
    // ipint counts from 1. With ipint = 1, index 0 gets 20, the length of the name in words,
    // indices 1 to 20 the name at four characters a word, index 21 the format, and ipint ends at
    // 23.
    INTINP[static_cast<std::size_t>(ipint - 1)] = 20;
    PACKA4(name, INTINP.subspan(static_cast<std::size_t>(ipint), 20), 80);
    INTINP[static_cast<std::size_t>(ipint + 20)] = format;
    ipint += 22;
  }
  NXTCRD();
}

// Takes the file name and the reference system from the input file, then the title, grid header,
// local system and grid rows from the seafloor file. Array 337 is defined first, and 336 and 335
// only after the file is closed; an error in between does not take back what is already defined.
void LOSGB9(std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  const int term = INSPAR(19);
  const int fu = INSPAR(53);
  static_input::heading(unit, "DEFINE 3-D BOTTOM GEOMETRY", "DATA GROUP B9");
  NXTCRD();
  const std::string name = static_input::read_file_name(80);
  const std::string trimmed = trim_trailing(name);
  put(unit, Line().X(3).A("File with 3D bottom geometry......: ").A(trimmed));

  int label = 0;
  bool opened = false;
  // Every way out: close the seafloor file, read the input file again.
  const auto finish = [&](int status, int lab) {
    if (opened) {
      int ignored = 0;
      CLSFIL(fu, 1, 0, unit, ignored);
    }
    // The reader must stand on the input file again before NXTCRD below, or the next identifier
    // card would be fetched from the seafloor file.
    FRDSET(3, INSPAR(1));
    if (status != 0) {
      IERR = status;
      ERRRTN("LOSGB9", lab, unit, IERR);
    }
    NXTCRD();
  };
  if (FRDSTA() != 0) return finish(-3, 7020);
  // A line of the seafloor file cut at the card's last column would give the
  // values past the cut as 0, a wrong seabed without a word: it is refused.
  const auto cut_line = [&] {
    if (!frd_card_cut()) return false;
    const std::string where = "*** ERROR in 3D bottom geometry file " + trimmed + ", line " +
                              std::to_string(frd_lines_read()) + ":";
    const std::string why = "    the line is longer than " + std::to_string(kCardColumns) +
                            " characters; continue a grid row on the next line after an \"&\"";
    unit_write(term, where);
    unit_write(term, why);
    unit_flush(term);
    put(unit, Line().A(where));
    put(unit, Line().A(why));
    return true;
  };

  int ierr = 0;
  OPNFIL(trimmed, fu, kOpenReadOnly, kAccessSequential, kFormFormatted, 0, 0, 0, 0, ierr);
  if (ierr != 0 || trimmed.empty()) {
    unit_write(term, "Open status ERTOR for bottom geometry file " + trimmed);
    unit_flush(term);
    put(unit, Line().A("*** ERROR in ").A("LOSGB9").A(" ***"));
    put(unit, Line().A("*** ERROR when attempting to open 3D bottom geometry file"));
    put(unit, Line().X(4).A(trimmed));
    return finish(-2, 7010);
  }
  opened = true;
  unit_write(term, "Open status -OK- for bottom geometry file " + trimmed);
  unit_flush(term);

  NXTCRD();
  float sys[4] = {0.0F, 0.0F, 0.0F, 0.0F};
  FRDRE4(sys[0], sys[1], sys[2], sys[3]);
  if (FRDSTA() != 0) return finish(-3, 7020);
  unit_write(unit, "");
  put(unit, Line().X(3).A("Bottom reference system...........:"));
  put(unit, Line().X(6).A("X-coordinate origin = ").F(sys[0], 12, 2).A(" (L)"));
  put(unit, Line().X(6).A("Y-coordinate origin = ").F(sys[1], 12, 2).A(" (L)"));
  put(unit, Line().X(6).A("Z-coordinate origin = ").F(sys[2], 12, 2).A(" (L)"));
  put(unit, Line().X(6).A("XY plane rotation   = ").F(sys[3], 12, 2).A(" (deg)"));

  FRDSET(3, fu);
  NXTCRD();
  std::string title(35, ' ');
  DECC1(title, 35);
  NXTCRD();
  int ngx = 0;
  int ngy = 0;
  float xmin = 0.0F;
  float xmax = 0.0F;
  float ymin = 0.0F;
  float ymax = 0.0F;
  float dgx = 0.0F;
  float dgy = 0.0F;
  FRDIN2(ngx, ngy);
  FRDRE6(xmin, xmax, ymin, ymax, dgx, dgy);
  if (cut_line() || FRDSTA() != 0) return finish(-3, 7020);
  // Counts the points along an axis from its limits: 0 to 100 in steps of 25 gives 4 cells and so
  // 5 points. A ratio of 1e9 or more becomes 0, which keeps the cast in range and cannot match a
  // count of at least 2.
  const auto cells = [](float lo, float hi, float d) -> std::int64_t {
    const double c = std::nearbyint((static_cast<double>(hi) - lo) / d);
    return std::abs(c) < 1.0e9 ? static_cast<std::int64_t>(c) + 1 : 0;
  };
  const std::int64_t nx = dgx != 0.0F ? cells(xmin, xmax, dgx) : 0;
  const std::int64_t ny = dgy != 0.0F ? cells(ymin, ymax, dgy) : 0;
  // The depth lookup interpolates in a cell of two points along each axis.
  const bool consistent = ngx >= 2 && ngy >= 2 && dgx != 0.0F && dgy != 0.0F && nx == ngx &&
                          ny == ngy && whole_hundredths(dgx) && whole_hundredths(dgy) &&
                          std::int64_t{ngx} * ngy <= INT_MAX;
  if (!consistent) {
    unit_write(unit, "");
    put(unit, Line().X(3).A("Illegal or inconsistent key input data for 3D bottom:"));
    put(unit, Line().X(3).A("NGX    =").I(ngx, 10));
    put(unit, Line().X(3).A("NGY    =").I(ngy, 10));
    put(unit, Line().X(3).A("XGMIN  =").G(xmin, 14, 6));
    put(unit, Line().X(3).A("XGMAX  =").G(xmax, 14, 6));
    put(unit, Line().X(3).A("YGMIN  =").G(ymin, 14, 6));
    put(unit, Line().X(3).A("YGMAX  =").G(ymax, 14, 6));
    put(unit, Line().X(3).A("DGX    =").G(dgx, 14, 6));
    put(unit, Line().X(3).A("DGY    =").G(dgy, 14, 6));
    put(unit, Line().X(3).A("NINT((XGMAX-XGMIN)/DGX)+1 =").I(nx, 10));
    put(unit, Line().X(3).A("NINT((YGMAX-YGMIN)/DGY)+1 =").I(ny, 10));
    return finish(-8, 7050);
  }

  NXTCRD();
  float loc[3] = {0.0F, 0.0F, 0.0F};
  FRDRE3(loc[0], loc[1], loc[2]);
  if (cut_line() || FRDSTA() != 0) return finish(-3, 7020);
  unit_write(unit, "");
  put(unit, Line().X(3).A("Local reference system"));
  put(unit, Line().X(3).A("in bottom coordinate system......:"));
  put(unit, Line().X(6).A("X-coordinate origin  = ").F(loc[0], 12, 2).A(" (L)"));
  put(unit, Line().X(6).A("Y-coordinate origin  = ").F(loc[1], 12, 2).A(" (L)"));
  put(unit, Line().X(6).A("XY plane rotation   = ").F(loc[2], 12, 2).A(" (deg)"));

  int pgrid = 0;
  label = kBottomGridArray;
  // The product fits an int because the consistency test formed it in 64 bits and compared it with
  // INT_MAX.
  const int ngrid = ngx * ngy;
  DEFAL1(IWA, kBottomGridArray, ngrid, INSPAR(5), pgrid, label, ierr);
  if (ierr != 0) return finish(-5, label);
  clear_words(IWA, pgrid, ngrid);
  const auto grid = int_view(IWA);
  std::int32_t smallest = 1000000;
  std::int32_t largest = -1000000;
  for (int j = 1; j <= ngy; ++j) {
    NXTCRD();
    for (int i = 1; i <= ngx; ++i) {
      int v = 0;
      FRDIN1(v);
      // The x index runs fastest. With ngx = 5, point i = 3 of row j = 2 goes to pgrid + 7, the
      // eighth word of the array.
      grid(pgrid + (j - 1) * ngx + i - 1) = v;
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
    }
    if (cut_line() || FRDSTA() != 0) return finish(-3, 7020);
  }

  unit_write(unit, "");
  put(unit, Line().X(3).A("3D bottom geometry grid of").I(ngx, 6).A(" by").I(ngy, 6).A(" points"));
  put(unit, Line().X(3).A("successfully read from file ").A(trimmed));
  put(unit, Line().X(3).A("XGMIN               = ").F(xmin, 12, 2).A(" (L)"));
  put(unit, Line().X(3).A("XGMAX               = ").F(xmax, 12, 2).A(" (L)"));
  put(unit, Line().X(3).A("YGMIN               = ").F(ymin, 12, 2).A(" (L)"));
  put(unit, Line().X(3).A("YGMAX               = ").F(ymax, 12, 2).A(" (L)"));
  put(unit, Line().X(3).A("DGX                 = ").F(dgx, 12, 2).A(" (L)"));
  put(unit, Line().X(3).A("DGY                 = ").F(dgy, 12, 2).A(" (L)"));

  // word counts grid points from 1. The corners go round the grid, so with 5 by 4 points they are
  // words 1, 5, 20 and 16.
  const auto z = [&](int word) { return grid(pgrid + word - 1) / 100.0; };
  const Point local[4] = {{xmin, ymin, z(1)},
                          {xmax, ymin, z(ngx)},
                          {xmax, ymax, z(ngx * ngy)},
                          {xmin, ymax, z((ngy - 1) * ngx + 1)}};
  Point bottom[4];
  Point global[4];
  for (int k = 0; k < 4; ++k) {
    // This step shifts x and y only, as the local system has no height on its card; the step to
    // global coordinates then adds sys[2].
    bottom[k] = turn(local[k], loc[0], loc[1], 0.0, loc[2]);
    global[k] = turn(bottom[k], sys[0], sys[1], sys[2], sys[3]);
  }
  corner_table(unit, "local", local);
  // The grid holds heights, so the largest value is the shallowest point: with values from -12050
  // to -10000 the minimum depth prints as -100.00 and the maximum as -120.50.
  depth_lines(unit, largest / 100.0, smallest / 100.0);
  corner_table(unit, "bottom", bottom);
  corner_table(unit, "global", global);
  depth_lines(unit, largest / 100.0 + sys[2], smallest / 100.0 + sys[2]);
  depth_lines(term, largest / 100.0 + sys[2], smallest / 100.0 + sys[2]);
  unit_write(term, "");

  // Cleared before the close, so that finish does not close the file a second time when CLSFIL
  // reports an error.
  opened = false;
  CLSFIL(fu, 1, 0, unit, ierr);
  if (ierr != 0) return finish(-6, kBottomGridArray);

  int p336 = 0;
  DEFAL1(IWA, kBottomSystemArray, 10, INSPAR(6), p336, label, ierr);
  if (ierr != 0) return finish(-5, kBottomSystemArray);
  clear_words(IWA, p336, 10);
  const auto rw = real_view(IWA);
  // Words 5 to 8 follow the pattern of words 1 to 4 for the local system: x, y, height, rotation,
  // with the height taken from the bottom system. Words 9 and 10 stay 0 from the clearing.
  const float s336[8] = {sys[0], sys[1], sys[2], sys[3], loc[0], loc[1], sys[2], loc[2]};
  for (int k = 0; k < 8; ++k) rw(p336 + k) = s336[k];

  int p335 = 0;
  DEFAL1(IWA, kBottomHeaderArray, 40, INSPAR(5), p335, label, ierr);
  if (ierr != 0) return finish(-5, kBottomHeaderArray);
  clear_words(IWA, p335, 40);
  const std::int32_t head[10] = {ngx,
                                 ngy,
                                 hundredths(dgx),
                                 hundredths(dgy),
                                 hundredths(xmin),
                                 hundredths(ymin),
                                 smallest,
                                 hundredths(xmax),
                                 hundredths(ymax),
                                 largest};
  // grid is a view of the whole work array, not just of array 337, so p335 reaches the header
  // through it.
  for (int k = 0; k < 10; ++k) grid(p335 + k) = head[k];
  PACKA4(name, IWA.subspan(static_cast<std::size_t>(p335 + 10 - 1), 20), 80);
  finish(0, 0);
}

}  // namespace tendra
