/*
 * Prints segment data as fixed-column text on unit LUNPRI: SEGPRI writes one segment in full,
 * SEGTAB writes framed tables line by line, and STFTAB writes the stiffness curves that a
 * one-number column cannot hold. StiffnessLayout turns a segment's integer counts into block
 * offsets within its float stiffness words, and the shared printers read through it, so a change
 * of the stored form starts there. SEGTAB keeps its arguments and flags in a SegmentTablesCall;
 * its stiffness tables raise the nonlinear flag while they print, and that flag then decides
 * whether STFTAB runs. The three entry points set IERR to 0 and report no other code.
 */
#include "static_module/output/segment_tables.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "static_module/output/print_helpers.h"

namespace tendra {

namespace {

using namespace print_helpers;

// This test and two_planes are disjoint but do not cover every integer. A segment of type 3, say,
// still gets rows in the FEM, component and mass tables but none in the stiffness, drag and added
// mass tables.
bool axisymmetric(int type) { return type == 1 || type == 8 || type == 11 || type == 14; }
bool two_planes(int type) { return type == 2 || type == 9 || type == 10; }

// Each text is four characters wide, the blank default included, so an unknown type leaves the
// table columns aligned. The labels do not follow the type numbers: type 8 is CRS3 and type 14 is
// CRS0.
std::string_view section_text(int type) {
  switch (type) {
    case 1: return "CRS1";
    case 2: return "CRS2";
    case 8: return "CRS3";
    case 9: return "CRS4";
    case 10: return "CRS5";
    case 11: return "CRS6";
    case 14: return "CRS0";
    default: return "    ";
  }
}

// Where the blocks of a segment's stiffness data stand, counted from 0 at
// its first word. A bending combination outside the stored forms has no
// known length; nothing behind it can be located then.
struct StiffnessLayout {
  // Counts of table points as stored: NA axial, NT torsion, NB bending, NP pressure levels, NH
  // hysteresis. A count of 1 stands for a constant and 2 or more for a table; which blocks exist
  // and how long they are follows from these and the type.
  int NA = 0, NT = 0, NB = 0, NP = 0, NH = 0, type = 0;
  int A = 0;                // start of the bending block
  int H = 0;                // start of the hysteresis block
  int T = 0;                // start of the torsion block
  // A needs NA alone and is valid in any case. H and T build on the bending length, so a reader
  // must test this flag before using them.
  bool located = true;      // H and T are known
  std::span<const float> words;

  StiffnessLayout(std::span<const std::int32_t> iseda, std::span<const float> stf) : words(stf) {
    NA = at(iseda, 4);
    NT = at(iseda, 5);
    NB = at(iseda, 6);
    NP = at(iseda, 7);
    NH = at(iseda, 8);
    type = at(iseda, 13);
    // A constant axial stiffness takes one word; a table takes NA elongations followed by NA
    // forces. NA 5 thus puts the bending block at word 10.
    A = NA == 1 ? 1 : NA >= 2 ? 2 * NA : 0;
    // The lengths count moments about both axes even for axisymmetric types, which print the y
    // part alone. A constant takes two words (y, z), the pressure-dependent constant six, a curve
    // three columns of NB. With NA 1, NB 3 and NP 2 the block starts at 1 and holds 3 + 2 + 12 =
    // 17 words, so H is 18.
    int bend = 0;
    if (NB <= 0) bend = 0;
    else if (NB == 1 && NP == 0) bend = 2;
    else if (NB == 1 && NP == 1) bend = 6;
    else if (NB >= 2 && NP == 0) bend = type == 14 ? 2 * NB + 7 : 3 * NB;
    else if (NB >= 2 && NP >= 2) bend = NB + NP + 2 * NB * NP;
    else located = false;
    H = A + bend;
    // NH 1 holds reversal moments: a y, z pair without pressure, a base and a slope per axis at NP
    // 1, and one pair per level above that. A table holds NH curvatures, then NH moments per axis
    // and level: NH 4 with NP 3 gives 4 + 24 = 28 words.
    int hyst = 0;
    if (NH == 1) hyst = NP == 0 ? 2 : NP == 1 ? 4 : 2 * NP;
    else if (NH >= 2) hyst = NP == 0 ? 3 * NH : NH + 2 * NH * NP;
    // This sum is the general case; the two corrections below replace T and leave H where it is.
    // For type 1 with A 1, NB 4, NP 0 and NH 1, H is 13 and the sum gives 15, but T becomes 1 + 20
    // + 3 = 24.
    T = H + hyst;
    // Sections that keep a hysteresis memory store their bending curve with
    // room for the deduced strains and stresses and the reference ring
    // behind it: 5 NB + 3 words before the torsion data.
    if (NH == 1 && NB >= 2 && NP == 0 && (type == 1 || type == 8 || type == 11)) T = A + 5 * NB + 3;
    // A CRS0 pipe with memory keeps its wall geometry and three state words
    // behind its 2 NB + 7 material words.
    if (NH == 1 && NB >= 2 && NP == 0 && type == 14) T = A + 2 * NB + 16;
  }

  // Word o (from 0), when the segment's own data hold it.
  std::optional<float> value(std::int64_t o) const {
    // The span ends with the segment's own data, so an offset past it gives no value instead of a
    // word of the next segment. The offset is 64 bits wide and may be negative without wrapping.
    if (o < 0 || o >= static_cast<std::int64_t>(words.size())) return std::nullopt;
    return words[static_cast<std::size_t>(o)];
  }
  // True when single numbers describe the whole stiffness. STFTAB skips such sections because the
  // linear tables already show them in full.
  bool linear() const { return NA <= 1 && NT <= 1 && NB == 1 && NP == 0 && NH == 0; }
};

// G10.4 of a located value, "non-linear" in its place otherwise.
Line& value_field(Line& ln, std::optional<float> v) {
  // The replacement text is ten characters long, as wide as the G10.4 field, so columns stay
  // aligned whether or not the value was found. Returning the line lets callers chain further
  // fields.
  if (v) return ln.G(*v, 10, 4);
  return ln.A("non-linear");
}

// Curvature-moment table rows: n rows of curvature at c + i, moment about y
// at y + i and, for two symmetry planes, about z at z + i.
void curve_rows(int unit, const StiffnessLayout& s, int n, std::int64_t c, std::int64_t y,
                std::int64_t z, bool with_z) {
  for (int i = 0; i < n; ++i) {
    Line ln;
    ln.X(7);
    value_field(ln, s.value(c + i)).X(10);
    value_field(ln, s.value(y + i));
    if (with_z) value_field(ln.X(8), s.value(z + i));
    put(unit, ln);
  }
}

// Two-row table of the stiffness at the first and second pressure.
void pressure_rows(int unit, const StiffnessLayout& s, bool with_z, std::int64_t A) {
  // Words count from 1 here: 1 and 2 are the y stiffness and its slope with pressure, 3 and 4 the
  // same for z, 5 and 6 the two pressures.
  const auto w = [&](int k) { return s.value(A + k - 1); };
  std::optional<float> second_y, second_z;
  // The stiffness at the second pressure is not stored but extrapolated from the first. With words
  // 100 and 0.5 and pressures 10 and 30 it is 100 + 20 * 0.5 = 110. If one of the four words is
  // missing the field reads "non-linear".
  if (w(1) && w(2) && w(5) && w(6)) second_y = *w(1) + (*w(6) - *w(5)) * *w(2);
  if (w(3) && w(4) && w(5) && w(6)) second_z = *w(3) + (*w(6) - *w(5)) * *w(4);
  for (int row = 0; row < 2; ++row) {
    Line ln;
    ln.X(10);
    value_field(ln, row == 0 ? w(1) : second_y);
    if (with_z) value_field(ln.X(10), row == 0 ? w(3) : second_z);
    value_field(ln.X(10), row == 0 ? w(5) : w(6));
    put(unit, ln);
  }
}

// Text blocks of the detailed segment print and of the nonlinear tables;
// the two differ only in the case of their labels.
struct StiffnessTexts {
  bool upper;
  std::string t(std::string_view s) const {
    // The conversion works on a copy, so the literal labels stay as they are. Unit heads such as
    // (FL**2) are the same in both prints and bypass this function.
    std::string r(s);
    if (upper) UPCASE(r);
    return r;
  }
};

// Bending, hysteresis and torsion blocks as far as both prints share them.
void bending_table(int unit, const StiffnessLayout& s, const StiffnessTexts& tx) {
  // Decides whether the z columns are printed. The z values have their place in the layout either
  // way, so this affects the output and not the offsets.
  const bool z = two_planes(s.type);
  const std::int64_t A = s.A;
  const int n = s.NB;
  if (s.NB == 1 && s.NP == 1) {
    if (z) {
      put(unit, ind(7).A(tx.t("Bending stiffness   Bending stiffness   Pressure")));
      put(unit, ind(7).A(tx.t("Around Y-axis       Around Z-axis")));
      put(unit, ind(7).A("   (FL**2)             (FL**2)           (FL**2)"));
    } else {
      put(unit, ind(7).A(tx.t("Bending stiffness   Pressure")));
      put(unit, ind(7).A(tx.t("Around Y-axis")));
      put(unit, ind(7).A("   (FL**2)           (FL**2)"));
    }
    pressure_rows(unit, s, z, A);
    return;
  }
  const auto heads = [&] {
    if (z) {
      put(unit, ind(7).A(tx.t("Curvature          Bending moments     Bending moments")));
      put(unit, ind(7).A(tx.t("  (1/L)             around Y-axis       around Z-axis")));
      put(unit, ind(7).A("                       (FL)                (FL)"));
    } else {
      put(unit, ind(7).A(tx.t("Curvature          Bending moments   ")));
      put(unit, ind(7).A("  (1/L)               (FL)           "));
    }
  };
  if (s.NB >= 2 && s.NP == 0) {
    if (s.type == 14) {
      put(unit, ind(7).A(tx.t("Strain             Stress            ")));
      put(unit, ind(7).A("  (-)              (F/L**2)          "));
      for (int i = 0; i < n; ++i) {
        Line ln;
        ln.X(7);
        // Strain and stress alternate here, unlike the other curves, which store whole columns one
        // after the other. The pairs start six words into the block: for NB 2 they fill A + 6 to A
        // + 9, and one of the block's 2 NB + 7 words follows them.
        value_field(ln, s.value(A + 6 + 2 * i)).X(10);
        value_field(ln, s.value(A + 6 + 2 * i + 1));
        put(unit, ln);
      }
      return;
    }
    heads();
    curve_rows(unit, s, n, A, A + n, A + 2 * n, z);
    return;
  }
  if (s.NB >= 2 && s.NP >= 2) {
    const int m = s.NP;
    // The levels share one curvature column, which is printed again under each pressure.
    for (int k = 0; k < m; ++k) {
      Line ln;
      ln.X(7).A(tx.t("Pressure level (FL). . . . . . .: "));
      put(unit, value_field(ln, s.value(A + n + k)));
      heads();
      // The y moments of all levels come first, then the z moments in the same order, hence the
      // step of n * m from y to z. With A 1, n 3 and m 2, the second level has y at 1 + 3 + 2 + 3
      // = 9 and z at 15.
      const std::int64_t y = A + n + m + static_cast<std::int64_t>(k) * n;
      curve_rows(unit, s, n, A, y, y + static_cast<std::int64_t>(n) * m, z);
    }
    return;
  }
  // A combination outside the stored forms: nothing can be located.
  put(unit, ind(7).A(tx.t("Bending stiffness. . . . . . . . . . . . : ")).A("non-linear"));
}

void hysteresis_block(int unit, const StiffnessLayout& s, const StiffnessTexts& tx) {
  if (s.NH == 0) return;
  const bool z = two_planes(s.type);
  const std::int64_t H = s.H;
  // Reads through the located flag: if the bending length is unknown, H is not a real position,
  // and a plain read would print unrelated words as moments. Each field then shows "non-linear".
  const auto v = [&](std::int64_t o) { return s.located ? s.value(o) : std::nullopt; };
  // The hysteresis block stores no pressures of its own; they come from the bending block. At NP 1
  // they are its fifth and sixth words, the same two pressure_rows uses; with more levels they
  // follow the NB curvatures.
  const auto pressure = [&](int k) -> std::optional<float> {
    if (s.NP == 1) return s.value(s.A + 4 + k);  // first and second pressure
    return s.value(s.A + s.NB + k);
  };
  if (s.NH == 1) {
    const auto pair = [&](std::optional<float> y, std::optional<float> zz) {
      Line ln;
      ln.X(7).A(tx.t("Y and Z-moments at reversed loading (FL) : "));
      value_field(ln, y);
      value_field(ln, zz);
      put(unit, ln);
    };
    blank(unit);
    if (s.NP == 0) {
      pair(v(H), v(H + 1));
    } else if (s.NP == 1) {
      const auto p1 = pressure(0), p2 = pressure(1);
      for (int k = 0; k < 2; ++k) {
        Line ln;
        ln.X(7).A(tx.t("Pressure level :"));
        put(unit, value_field(ln, k == 0 ? p1 : p2));
        if (k == 0) {
          // At NP 1 the four words are y base, y slope, z base, z slope. The first pressure
          // therefore takes H and H + 2, not two neighbouring words.
          pair(v(H), v(H + 2));
        } else {
          // Same extrapolation as in pressure_rows: the base moment plus the pressure difference
          // times its slope. A missing word blanks out its own axis and leaves the other one
          // printed, unless a pressure is missing, which affects both.
          std::optional<float> y, zz;
          if (p1 && p2 && v(H) && v(H + 1)) y = *v(H) + (*p2 - *p1) * *v(H + 1);
          if (p1 && p2 && v(H + 2) && v(H + 3)) zz = *v(H + 2) + (*p2 - *p1) * *v(H + 3);
          pair(y, zz);
        }
      }
    } else {
      // With two or more levels the moments are stored as y, z pairs level by level, so level k
      // starts at H + 2k. The curve tables differ: there all y moments precede the z moments.
      for (int k = 0; k < s.NP; ++k) {
        Line ln;
        ln.X(7).A(tx.t("Pressure level :"));
        put(unit, value_field(ln, pressure(k)));
        pair(v(H + 2 * k), v(H + 2 * k + 1));
      }
    }
    return;
  }
  const int k = s.NH;
  blank(unit);
  put(unit, ind(7).A(tx.t("Hysteresis specification")));
  const auto heads = [&] {
    put(unit, ind(7).A(tx.t("Curvature          Moment around Y   Moment around Z")));
    put(unit, ind(7).A("  (1/L)               (FL)              (FL)"));
  };
  const auto rows = [&](std::int64_t c, std::int64_t y, std::int64_t zz) {
    for (int i = 0; i < k; ++i) {
      Line ln;
      ln.X(7);
      value_field(ln, v(c + i)).X(10);
      value_field(ln, v(y + i)).X(8);
      value_field(ln, v(zz + i));
      put(unit, ln);
    }
  };
  (void)z;
  // Without pressure levels the block is three columns of NH words: curvature, y moment, z moment.
  if (s.NP == 0) {
    heads();
    rows(H, H + k, H + 2 * k);
    return;
  }
  for (int m = 0; m < s.NP; ++m) {
    Line ln;
    ln.X(7).A(tx.t("Pressure level (FL). . . . . . .: "));
    put(unit, value_field(ln, pressure(m)));
    heads();
    // Skips the k curvatures and the y columns of the earlier levels; the z column lies k * NP
    // words further on. With H 20, k 4 and NP 2, the second level has y at 28 and z at 36.
    const std::int64_t y = H + k + static_cast<std::int64_t>(m) * k;
    rows(H, y, y + static_cast<std::int64_t>(k) * s.NP);
  }
}

void torsion_table(int unit, const StiffnessLayout& s, const StiffnessTexts& tx) {
  put(unit, ind(7).A(tx.t("Torsional angle/length   Torsional moments")));
  put(unit, ind(7).A(" (RADIAN/L)                  (FL)         "));
  // T inherits the uncertainty of the bending length, so it is read only when located. The block
  // holds NT angles and then NT moments.
  const auto v = [&](std::int64_t o) { return s.located ? s.value(o) : std::nullopt; };
  for (int i = 0; i < s.NT; ++i) {
    Line ln;
    ln.X(7);
    value_field(ln, v(s.T + i)).X(17);
    value_field(ln, v(s.T + s.NT + i));
    put(unit, ln);
  }
}

// Codes count from 0, and one outside the list, negative ones included, gives an empty text. The
// returned view outlives the list because it refers to the caller's string literals, so pass
// literals and not temporary strings.
std::string_view pick(int code, std::initializer_list<std::string_view> texts) {
  if (code < 0 || code >= static_cast<int>(texts.size())) return "";
  return *(texts.begin() + code);
}

}  // namespace

void line_segments(std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> IASNC,
                   int L, int& j1, int& j2) {
  const int e1 = at(LINFEM, 2 * L - 1), e2 = at(LINFEM, 2 * L);
  j1 = at(IASNC, e1);
  // An element that belongs to no segment has a number of 0 or less in IASNC. The search moves one
  // element inwards at either end and no further, so at most one such element may stand at each
  // end of the line for the result to be valid.
  if (j1 <= 0) j1 = at(IASNC, e1 + 1);
  j2 = at(IASNC, e2);
  if (j2 <= 0) j2 = at(IASNC, e2 - 1);
}

// ISEDA, RSEDA, STF and CMPSG must start at the first word of the segment to print, since they are
// read with positions inside the segment. STF in particular should end with the segment's data,
// because StiffnessLayout takes the span's size as its bound.
void SEGPRI(int /*NIDATS*/, int /*NRDATS*/, int /*NSTF*/, int /*NCMPSG*/,
            std::span<const std::int32_t> ISEDA, std::span<const float> RSEDA,
            std::span<const float> STF, std::span<const std::int32_t> CMPSG, int LUNPRI,
            int& IERR) {
  IERR = 0;
  const int u = LUNPRI;
  const auto w = [&](int k) { return at(ISEDA, k); };
  const auto r = [&](int k) { return at(RSEDA, k); };
  const auto gline = [&](std::string_view label, float v) { put(u, ind(7).A(label).G(v, 10, 4)); };
  const auto iline = [&](std::string_view label, int v) { put(u, ind(7).A(label).I(v, 5)); };
  const auto tline = [&](std::string_view label, std::string_view text) {
    put(u, ind(7).A(label).A(text));
  };
  const auto heading = [&](std::string_view text) {
    blank(u);
    put(u, ind(7).A(text));
    blank(u);
  };

  heading("MAIN FEM-DATA :");
  gline("SEGMENT LENGTH (L) . . . . . . . . . . . : ", r(1));
  iline("ELEMENT NUMBER AT SEGMENT END 1. . . . . : ", w(2));
  iline("ELEMENT NUMBER AT SEGMENT END 2. . . . . : ", w(3));
  // Code 0 and unknown codes leave the text blank; the padding keeps the field 22 characters wide.
  tline("ELEMENT TYPE FOR FEM ANALYSIS. . . . . . : ",
        fixed_width(pick(w(1), {"", "CABLE ELEMENT", "3-D BEAM ELEMENT"}), 22));
  tline("ELEMENT TYPE FOR CATENARY ANALYSIS . . . : ",
        fixed_width(pick(w(10), {"CATENARY ELEMENT", "RIGID ELEMENT"}), 22));
  if (w(11) != 0) iline("NODAL COMPONENT NUMBER AT SEGMENT END 1  : ", w(11));
  if (w(12) != 0) iline("NODAL COMPONENT NUMBER AT SEGMENT END 2  : ", w(12));
  if (w(19) != 0) iline("CONTACT COMPONENT NUMBER AT SEGMENT END 1: ", w(19));
  if (w(20) != 0) iline("CONTACT COMPONENT NUMBER AT SEGMENT END 2: ", w(20));

  const int type = w(13);
  heading("CROSS SECTION SPECIFICATION :");
  iline("CROSS SECTION IDENTIFIER . . . . . . . . : ", at(CMPSG, 1));
  if (at(CMPSG, 3) >= 1) iline("EXTERNAL WRAPPING IDENTIFIER . . . . . . : ", at(CMPSG, 3));
  else tline("EXTERNAL WRAPPING. . . . . . . . . . . . : ", "NONE");
  tline("CROSS SECTION SYMMETRY . . . . . . . . . : ",
        axisymmetric(type) ? "AXI-SYMMETRIC" : two_planes(type) ? "2 SYMMETRY PLANES" : "");

  const int fluid = w(9);
  if (fluid >= 1) {
    heading("FLUID DATA :");
    iline("FLUID IDENTIFIER . . . . . . . . . . . . : ", at(CMPSG, 2));
  }
  tline("INTERNAL FLUID FLOW. . . . . . . . . . . : ",
        pick(fluid, {"NONE", "INLET AT LOWER END", "INLET AT UPPER END"}));
  // The data depend on the code being 1 or more, while the direction text is known for 0 to 2. A
  // code of 3 would print the data with an empty flow text.
  if (fluid >= 1) {
    gline("DENSITY OF INTERNAL FLUID (M/L**3). . . .: ", r(18));
    gline("VOLUME VELOCITY OF INTERNAL FLUID (L**2).: ", r(19));
    gline("PRESSURE AT FLUID INLET END (F/L**2). . .: ", r(20));
    gline("PRESSURE DROP ALONG SEGMENT (F/L**3). . .: ", r(21));
  }

  heading("MASS AND BUOYANCY DATA (per length):");
  gline("MASS  (M/L)  . . . . . . . . . . . . . . : ", r(3));
  gline("EXTERNAL CROSS SECTIONAL AREA  (L*L) . . : ", r(4));
  gline("INTERNAL CROSS SECTIONAL AREA  (L*L) . . : ", r(5));
  gline("RADIUS OF GYRATION (L) . . . . . . . . . : ", r(6));
  gline("TOTAL WEIGHT IN AIR (F/L) . . . . . . . .: ", r(22));
  gline("TOTAL BUOYANCY (F/L) .  . . . . . . . . .: ", r(23));

  // Types 10, 11 and 14 get no coefficient block here. Axisymmetric sections print a tangential
  // and a normal value; sections with two planes print one per local axis, with the x-rotation for
  // quadratic drag and added mass.
  if (type == 1 || type == 8 || type == 2 || type == 9) {
    blank(u);
    put(u, ind(7).A("HYDRODYNAMIC COEFFICIENTS (per length) :"));
    blank(u, 2);
    if (type == 1 || type == 8) {
      put(u, ind(7).A("DRAG FORCE COEFFICIENTS (F/(L/T)**2L) "));
      gline("TANGENTIAL . . . . . . . . . . . . . . . : ", r(7));
      gline("NORMAL   . . . . . . . . . . . . . . . . : ", r(8));
      put(u, ind(7).A("ADDED MASS (M/L) "));
      gline("TANGENTIAL . . . . . . . . . . . . . . . : ", r(11));
      gline("NORMAL   . . . . . . . . . . . . . . . . : ", r(12));
      put(u, ind(7).A("LINEAR DRAG FORCE COEFFICIENTS,(F/L**2/T)"));
      gline("TANGENTIAL . . . . . . . . . . . . . . . : ", r(27));
      gline("NORMAL   . . . . . . . . . . . . . . . . : ", r(28));
    } else {
      put(u, ind(7).A("DRAG FORCE COEFFICIENTS :"));
      gline("LOCAL X-DIRECTION (F/(L/T)**2L). . . . . : ", r(7));
      gline("LOCAL Y-DIRECTION (F/(L/T)**2L). . . . . : ", r(8));
      gline("LOCAL Z-DIRECTION (F/(L/T)**2L). . . . . : ", r(9));
      gline("LOCAL X-ROTATION  (F/(RAD/T)**2L). . . . : ", r(10));
      put(u, ind(7).A("ADDED MASS : "));
      gline("LOCAL X-DIRECTION (M/L)  . . . . . . . . : ", r(11));
      gline("LOCAL Y-DIRECTION (M/L)  . . . . . . . . : ", r(12));
      gline("LOCAL Z-DIRECTION (M/L)  . . . . . . . . : ", r(13));
      gline("LOCAL X-ROTATION  (ML**2/L). . . . . . . : ", r(14));
      put(u, ind(7).A("LINEAR DRAG FORCE COEFFICIENTS : "));
      gline("LOCAL X-DIRECTION (F/L**2/T) . . . . . . : ", r(27));
      gline("LOCAL Y-DIRECTION (F/L**2/T) . . . . . . : ", r(28));
      gline("LOCAL Z-DIRECTION (F/L**2/T) . . . . . . : ", r(29));
    }
  }

  heading("STIFFNESS DATA :");
  // The offsets are worked out once here and shared by the axial, bending, hysteresis and torsion
  // prints below.
  const StiffnessLayout s(ISEDA, STF);
  const StiffnessTexts upper{true};
  const auto vline = [&](std::string_view label, std::optional<float> v) {
    Line ln;
    ln.X(7).A(label);
    put(u, value_field(ln, v));
  };
  if (s.NA == 1) {
    vline("AXIAL STIFFNESS (F)  . . . . . . . . . . : ", s.value(0));
  } else if (s.NA >= 2) {
    put(u, ind(7).A("AXIAL STIFFNESS "));
    put(u, ind(7).A("AXIAL ELONGATION     AXIAL FORCE"));
    put(u, ind(7).A("     ( )                 (F)    "));
    for (int i = 0; i < s.NA; ++i) {
      Line ln;
      ln.X(10);
      value_field(ln, s.value(i)).X(10);
      put(u, value_field(ln, s.value(s.NA + i)));
    }
  }
  const bool axial_table = s.NA >= 2;
  bool bending_table_printed = false;
  // The blank lines in this branch and the torsion one separate a single-value line from a table
  // printed just before it; they carry no other meaning.
  if (s.NB <= 0) {
    if (axial_table) blank(u);
    tline("BENDING STIFFNESS. . . . . . . . . . . . : ", "NONE");
  } else if (s.NB == 1 && s.NP == 0) {
    if (axial_table) blank(u);
    if (two_planes(s.type)) {
      vline("BENDING STIFFNESS AROUND Y-AXIS (FL**2). : ", s.value(s.A));
      vline("BENDING STIFFNESS AROUND Z-AXIS (FL**2). : ", s.value(s.A + 1));
    } else {
      vline("BENDING STIFFNESS (FL**2). . . . . . . . : ", s.value(s.A));
    }
  } else {
    // The pressure-dependent constant is left out because the column heads of bending_table
    // already name the bending stiffness.
    if (!(s.NB == 1 && s.NP == 1)) put(u, ind(7).A("BENDING STIFFNESS "));
    bending_table(u, s, upper);
    bending_table_printed = true;
  }
  hysteresis_block(u, s, upper);
  const auto tv = [&](std::int64_t o) { return s.located ? s.value(o) : std::nullopt; };
  if (s.NT <= 0) {
    if (bending_table_printed) blank(u);
    tline("TORSIONAL STIFFNESS (FL**2). . . . . . . : ", "NONE");
  } else if (s.NT == 1) {
    if (bending_table_printed) blank(u);
    vline("TORSIONAL STIFFNESS (FL**2). . . . . . . : ", tv(s.T));
  } else {
    put(u, ind(7).A("TORSIONAL STIFFNESS"));
    torsion_table(u, s, upper);
  }
}

namespace {

// Framed table of columns of the given inner widths: a rule, the head lines
// (one text per column, padded to its width), a rule; rows; a closing rule.
struct Frame {
  // Inner widths without the borders: {13, 11} gives a rule of 13 dashes and 11 dashes between
  // three plus signs. Rows are not checked against them, so whoever writes a row must fill exactly
  // these widths, the blanks before each "!" included.
  std::vector<int> widths;
  std::string rule() const {
    std::string r = "+";
    for (int w : widths) r += std::string(static_cast<std::size_t>(w), '-') + "+";
    return r;
  }
  void open(int unit, std::initializer_list<std::initializer_list<std::string_view>> heads) const {
    put(unit, "   " + rule());
    for (const auto& cells : heads) {
      std::string line = "!";
      std::size_t k = 0;
      // The cell index runs through widths without a check, so a head line may have fewer cells
      // than there are columns but not more.
      for (std::string_view c : cells) line += fixed_width(c, static_cast<std::size_t>(widths[k++])) + "!";
      put(unit, "   " + line);
    }
    put(unit, "   " + rule());
  }
  void close(int unit) const { put(unit, "   " + rule()); }
};

}  // namespace

void STFTAB(int NSEG, int NIDATS, int NCMPSG, std::span<const std::int32_t> IASEDA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> ICMPSG, int LUNPRI, int& IERR) {
  IERR = 0;
  const int u = LUNPRI;
  blank(u, 3);
  put(u, "   Non-linear stiffness data");
  if (NSEG < 1) return;
  // Distinct identifiers in rising order, each with its first segment.
  std::vector<std::pair<int, int>> ids;
  for (int j = 1; j <= NSEG; ++j) {
    // ICMPSG holds NCMPSG words per segment, and the first one is the cross-section identifier.
    // Segments with the same identifier are taken to share their stiffness: the first stands for
    // them, and later ones are not compared with it.
    const int id = at(ICMPSG, static_cast<std::int64_t>(NCMPSG) * (j - 1) + 1);
    if (std::none_of(ids.begin(), ids.end(), [&](const auto& p) { return p.first == id; })) {
      ids.emplace_back(id, j);
    }
  }
  std::sort(ids.begin(), ids.end());
  const StiffnessTexts mixed{false};
  for (const auto& [id, j] : ids) {
    const auto iseda = IASEDA.subspan(static_cast<std::size_t>(NIDATS) * (j - 1), static_cast<std::size_t>(NIDATS));
    // IPSTFD gives the first word of each segment, counted from 1, and the next entry ends it, so
    // NSEG + 1 entries are needed. Entries 11 and 18 give the seven words 11 to 17. An end before
    // the start gives an empty span, whose fields print as "non-linear".
    const int p = at(IPSTFD, j), q = at(IPSTFD, j + 1);
    const auto stf = STFDAT.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(std::max(0, q - p)));
    const StiffnessLayout s(iseda, stf);
    if (s.linear()) continue;
    blank(u, 2);
    put(u, Line().X(3).A("Cross section Id. ").I(id, 4).A(" ,").A(section_text(s.type), 4));
    if (s.NA >= 2) {
      put(u, ind(7).A("Axial Elongation     Axial force"));
      put(u, ind(7).A("     ( )                 (F)    "));
      for (int i = 0; i < s.NA; ++i) {
        Line ln;
        ln.X(10);
        value_field(ln, s.value(i)).X(10);
        put(u, value_field(ln, s.value(s.NA + i)));
      }
    }
    // A constant bending stiffness combined with hysteresis shows as "non-linear" in the linear
    // tables, so its number is given here. Without hysteresis it already stands there and is not
    // repeated.
    if (s.NB == 1 && s.NP == 0 && s.NH != 0) {
      const auto vline = [&](std::string_view label, std::optional<float> v) {
        Line ln;
        ln.X(7).A(label);
        put(u, value_field(ln, v));
      };
      if (two_planes(s.type)) {
        vline("Bending stiffness around Y-axis (FL**2). : ", s.value(s.A));
        vline("Bending stiffness around Z-axis (FL**2). : ", s.value(s.A + 1));
      } else {
        vline("Bending stiffness (FL**2). . . . . . . . : ", s.value(s.A));
      }
    } else if (s.NB >= 2 || (s.NB == 1 && s.NP >= 1)) {
      bending_table(u, s, mixed);
    }
    // For this CRS0 form the words behind the material data are wall geometry and state, so they
    // must not be printed as reversal moments.
    if (!(s.NH == 1 && s.NP == 0 && s.type == 14)) hysteresis_block(u, s, mixed);
    if (s.NT >= 2) torsion_table(u, s, mixed);
  }
}

namespace {

// What the segment tables share: the arguments, the print unit and which
// cross-section kinds the segments have.
struct SegmentTablesCall {
  // SEGTAB fills these members by position. Several neighbours have the same span type, so a
  // changed order here would still compile and quietly swap arrays; keep both lists in step.
  const int NTLIN, NSEG, NIDATS, NRDATS, NCMPSG;
  std::span<const std::int32_t> MNPC, MPMNPC, IASEDA;
  std::span<const float> RASEDA, STFDAT;
  std::span<const std::int32_t> IPSTFD, IASNC, INOCOM, LINFEM, ICMPSG, ICMPNO;
  const int u;

  // Both stay false until find_segment_section_kinds has run; SEGTAB uses them to leave out tables
  // that would have no rows.
  bool any_axi = false, any_two = false;
  bool nonlinear = false;  // a stiffness the linear tables cannot show

  std::int32_t iw(int j, int k) const {
    return at(IASEDA, static_cast<std::int64_t>(NIDATS) * (j - 1) + k);
  }
  float rw(int j, int k) const {
    return at(RASEDA, static_cast<std::int64_t>(NRDATS) * (j - 1) + k);
  }
  std::int32_t cw(int j, int k) const {
    return at(ICMPSG, static_cast<std::int64_t>(NCMPSG) * (j - 1) + k);
  }
  // MPMNPC gives the place of an element's first node in MNPC; end is 1 or 2 and picks the node
  // from there.
  std::int32_t node(int e, int end) const { return at(MNPC, at(MPMNPC, e) + end - 1); }
  StiffnessLayout layout(int j) const {
    const int p = at(IPSTFD, j), q = at(IPSTFD, j + 1);
    return StiffnessLayout(IASEDA.subspan(static_cast<std::size_t>(NIDATS) * (j - 1), static_cast<std::size_t>(NIDATS)),
                           STFDAT.subspan(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(std::max(0, q - p))));
  }
  // Rows of a per-segment table in line order: line number on the first row
  // of each line, local segment number in every row.
  template <class Want, class Row>
  void for_segments(Want&& want, Row&& row) const {
    // The fields written here fill the first column: 4 + 3 + 4 digits and blanks plus 2 more make
    // 13, the first width of the frames used with it. The callback adds the remaining columns and
    // must not print the line itself, as that happens after it returns, even if it returns early.
    for (int l = 1; l <= NTLIN; ++l) {
      int j1 = 0, j2 = 0;
      line_segments(LINFEM, IASNC, l, j1, j2);
      bool first = true;
      for (int j = j1; j <= j2; ++j) {
        if (!want(j)) continue;
        Line ln;
        ln.A("   !");
        if (first) ln.I(l, 4);
        else ln.X(4);
        // The local number counts the skipped segments too, so a segment keeps its number from
        // table to table. If a line has segments 4 to 6 and only 6 is wanted, its row shows 3.
        ln.X(3).I(j - j1 + 1, 4).A("  !");
        first = false;
        row(ln, j);
        put(u, ln);
      }
    }
  }
  bool axisymmetric_segment(int j) const { return axisymmetric(iw(j, 13)); }
  bool two_plane_segment(int j) const { return two_planes(iw(j, 13)); }
};

bool every_segment(int) { return true; }

void print_main_fem_data(const SegmentTablesCall& c) {
  const int u = c.u;
  blank(u, 2);
  put(u, "   Main FEM-data");
  const Frame fem{{13, 11, 10, 13, 13}};
  fem.open(u, {{" Line  Local", "  Segment", "  No of", "   Global", "   Global"},
               {" no    segm.", "  length", " elements", " element no", "   node no"},
               {"", "    (L)", "", "  end1  end2", "  end1  end2"}});
  for (int l = 1; l <= c.NTLIN; ++l) {
    bool first = true;
    int last = 0;
    int j1 = 0, j2 = 0;
    line_segments(c.LINFEM, c.IASNC, l, j1, j2);
    // Walks the elements rather than the segments so that elements without a segment get their own
    // "comp." row in their place along the line. A segment prints at its first element and its
    // later elements are passed over.
    for (int e = at(c.LINFEM, 2 * l - 1); e <= at(c.LINFEM, 2 * l); ++e) {
      const int j = at(c.IASNC, e);
      Line ln;
      ln.A("   !");
      if (first) ln.I(l, 4);
      else ln.X(4);
      if (j <= 0) {
        ln.X(2).A("comp.").A("  !").X(10).A(" !").I(1, 6).A("    !").I(e, 6).I(e, 6).A(" !").I(c.node(e, 1), 6).I(c.node(e, 2), 6).A(" !");
      } else if (j != last) {
        last = j;
        // The element count comes from the segment's end elements: 12 and 15 give 4. The end nodes
        // are the first node of the first element and the second node of the last.
        ln.X(3).I(j - j1 + 1, 4).A("  !").G(c.rw(j, 1), 10, 4).A(" !").I(c.iw(j, 3) - c.iw(j, 2) + 1, 6).A("    !")
            .I(c.iw(j, 2), 6).I(c.iw(j, 3), 6).A(" !").I(c.node(c.iw(j, 2), 1), 6).I(c.node(c.iw(j, 3), 2), 6).A(" !");
      } else {
        continue;
      }
      first = false;
      put(u, ln);
    }
  }
  fem.close(u);
}

void print_segment_components(const SegmentTablesCall& seg) {
  const int u = seg.u;
  blank(u, 2);
  put(u, "   Components");
  const Frame comp{{13, 14, 10, 19, 19}};
  comp.open(u, {{" Line  Local", " Cross section", " External", "  Nodal component", "  Nodal component"},
                {" no    segm.", "  type    id.", " wrapping", "       end1", "       end2"},
                {"", "", "   id.", " type   id.  ref no", " type   id.  ref no"}});
  seg.for_segments(every_segment, [&](Line& ln, int j) {
    ln.X(2).A(section_text(seg.iw(j, 13)), 4).X(2).I(seg.cw(j, 1), 4).A("  !").X(3);
    if (seg.cw(j, 3) > 0) ln.I(seg.cw(j, 3), 4);
    else ln.A("   -");
    ln.A("   !");
    for (int end = 1; end <= 2; ++end) {
      // Words 11 and 12 hold the component numbers at ends 1 and 2; 0 or less means none, and
      // dashes fill the column.
      const int c = seg.iw(j, 10 + end);
      ln.X(1);
      if (c > 0) {
        // INOCOM has three words per component, the type first; component 2 starts at word 4. The
        // third word is printed as the reference number for type 4 alone.
        const int t = at(seg.INOCOM, 3LL * (c - 1) + 1);
        ln.A(t == 3 ? "BODY" : t == 4 ? "CONB" : t == 5 ? "FLEX" : t == 16 ? "DRAG" : "  - ");
        ln.X(2).I(at(seg.ICMPNO, c), 4);
        if (t == 4) ln.X(3).I(at(seg.INOCOM, 3LL * (c - 1) + 3), 4);
        else ln.X(3).A("   -");
      } else {
        ln.A("  - ").X(2).A("   -").X(3).A("   -");
      }
      ln.A(" !");
    }
  });
  comp.close(u);
}

void print_segment_masses(const SegmentTablesCall& c) {
  const int u = c.u;
  blank(u, 2);
  put(u, "   Mass and buoyancy data ");
  put(u, "   (Mass per length excludes contents,");
  put(u, "    Weight in air includes contents)");
  const Frame mass{{13, 74}};
  mass.open(u, {{" Line  Local", "   Mass per    External    Internal    Radius of   Weight in   Total"},
                {" no    segm.", "   length      area        area        gyration    air         buoyancy"},
                {"", "    M/L         L*L         L*L          L          F/L         F/L"}});
  c.for_segments(every_segment, [&](Line& ln, int j) {
    // The six values share one framed column: 6 * (1 + 11) plus two blanks make its width of 74.
    for (int k : {3, 4, 5, 6, 22, 23}) ln.X(1).G(c.rw(j, k), 11, 4);
    ln.A("  !");
  });
  mass.close(u);
}

void find_segment_section_kinds(SegmentTablesCall& c) {
  for (int j = 1; j <= c.NSEG; ++j) {
    c.any_axi = c.any_axi || axisymmetric(c.iw(j, 13));
    c.any_two = c.any_two || two_planes(c.iw(j, 13));
  }
}

void axial_field(SegmentTablesCall& c, Line& ln, const StiffnessLayout& s) {
  if (s.NA == 1) value_field(ln, s.value(0));
  else if (s.NA >= 2) { ln.A("non-linear"); c.nonlinear = true; }
  else ln.A("    -     ");
}

void torsion_field(SegmentTablesCall& c, Line& ln, const StiffnessLayout& s) {
  if (s.NT == 1) {
    const auto v = s.located ? s.value(s.T) : std::nullopt;
    // A single stiffness that cannot be located appears as "non-linear", so the flag is raised as
    // for a table, and STFTAB gets called.
    if (!v) c.nonlinear = true;
    value_field(ln, v);
  } else if (s.NT >= 2) {
    ln.A("non-linear");
    c.nonlinear = true;
  } else {
    ln.A("    -     ");
  }
}

// k selects the axis, 0 for y and 1 for z, from the two words of a constant stiffness. Pressure
// levels or hysteresis make even a single stiffness count as nonlinear.
void bending_field(SegmentTablesCall& c, Line& ln, const StiffnessLayout& s, int k) {
  if (s.NB == 1 && s.NP == 0 && s.NH == 0) value_field(ln, s.value(s.A + k));
  else if (s.NB <= 0) ln.A("    -     ");
  else { ln.A("non-linear"); c.nonlinear = true; }
}

void print_axisymmetric_stiffness(SegmentTablesCall& c) {
  const int u = c.u;
  blank(u, 2);
  put(u, "   Stiffness data; Linear (axi-symmetric cross-section)");
  const Frame f{{13, 12, 12, 12}};
  f.open(u, {{" Line  Local", "   Axial", "  Bending", " Torsional"},
             {" no    segm.", " stiffness", " stiffness", " stiffness"},
             {"", "     F", "   FL**2", "   FL**2"}});
  c.for_segments([&c](int j) { return c.axisymmetric_segment(j); }, [&](Line& ln, int j) {
    const StiffnessLayout s = c.layout(j);
    // With a material curve the three stiffnesses all follow from strain and stress, so this row
    // marks each as nonlinear without looking at NA or NT.
    if (s.type == 14 && s.NB >= 2) {
      ln.X(1).A("Non-linear").A(" !").X(1).A("Non-linear").A(" !").X(1).A("Non-linear").A(" !");
      c.nonlinear = true;
      return;
    }
    axial_field(c, ln.X(1), s);
    ln.A(" !");
    bending_field(c, ln.X(1), s, 0);
    ln.A(" !");
    torsion_field(c, ln.X(1), s);
    ln.A(" !");
  });
  f.close(u);
}

void print_two_plane_stiffness(SegmentTablesCall& c) {
  const int u = c.u;
  blank(u, 2);
  put(u, "   Stiffness data; Linear (2 symmetric planes)");
  const Frame f{{13, 12, 12, 12, 12}};
  f.open(u, {{" Line  Local", "   Axial", " Bending", " Bending", " Torsional"},
             {" no    segm.", " stiffness", " stiffess", " stiffess", " stiffness"},
             {"", "", "  y-axis", "  z-axis", ""},
             {"", "     F", "   FL**2", "   FL**2", "   FL**2"}});
  c.for_segments([&c](int j) { return c.two_plane_segment(j); }, [&](Line& ln, int j) {
    const StiffnessLayout s = c.layout(j);
    axial_field(c, ln.X(1), s);
    ln.A(" !");
    bending_field(c, ln.X(1), s, 0);
    ln.A(" !");
    bending_field(c, ln.X(1), s, 1);
    ln.A(" !");
    torsion_field(c, ln.X(1), s);
    ln.A(" !");
  });
  f.close(u);
}

void print_axisymmetric_drag(const SegmentTablesCall& c) {
  const int u = c.u;
  blank(u, 2);
  put(u, "   Drag coefficients (axi-symmetric cross-section)");
  const Frame f{{13, 24, 24}};
  f.open(u, {{" Line  Local", " Quadratic drag coeff.", " Linear drag coeff."},
             {" no    segm.", "    F/(L*(L/T)**2)", "     F/(L*L/T)"},
             {"", " Tangential    Normal", " Tangential   Normal"}});
  c.for_segments([&c](int j) { return c.axisymmetric_segment(j); }, [&](Line& ln, int j) {
    // Type 11 shows dashes in place of its stored words. The texts are padded to 24 characters, as
    // wide as the two number fields with their blanks.
    if (c.iw(j, 13) == 11) {
      ln.A(fixed_width("     -            -", 24)).A("!").A(fixed_width("     -           -", 24)).A("!");
      return;
    }
    ln.G(c.rw(j, 7), 10, 4).X(3).G(c.rw(j, 8), 10, 4).A(" !").G(c.rw(j, 27), 10, 4).X(2).G(c.rw(j, 28), 10, 4).A("  !");
  });
  f.close(u);
}

void print_two_plane_drag(const SegmentTablesCall& c) {
  const int u = c.u;
  blank(u, 2);
  put(u, "   Drag coefficients (2 symmetric planes)");
  const Frame f{{13, 32, 32}};
  f.open(u, {{" Line  Local", " Quadratic drag coeff.", " Linear drag coeff."},
             {" no    segm.", "       F/(L*(L/T)**2)", "       F/(L*L/T)"},
             {"", "  x-dir     y-dir     z-dir", "  x-dir     y-dir     z-dir"}});
  c.for_segments([&c](int j) { return c.two_plane_segment(j); }, [&](Line& ln, int j) {
    for (int k : {7, 8, 9}) ln.G(c.rw(j, k), 10, 4);
    ln.A("  !");
    for (int k : {27, 28, 29}) ln.G(c.rw(j, k), 10, 4);
    ln.A("  !");
  });
  f.close(u);
}

void print_axisymmetric_added_mass(const SegmentTablesCall& c) {
  const int u = c.u;
  blank(u, 2);
  put(u, "   Added mass (axi-symmetric cross-section)");
  const Frame f{{13, 25}};
  f.open(u, {{" Line  Local", " Tangential    Normal"}, {" no    segm.", "    M/L         M/L"}});
  c.for_segments([&c](int j) { return c.axisymmetric_segment(j); }, [&](Line& ln, int j) {
    ln.G(c.rw(j, 11), 10, 4).X(3).G(c.rw(j, 12), 10, 4).A("  !");
  });
  f.close(u);
}

void print_two_plane_added_mass(const SegmentTablesCall& c) {
  const int u = c.u;
  blank(u, 2);
  put(u, "   Added mass (2 symmetric planes)");
  const Frame f{{13, 42}};
  f.open(u, {{" Line  Local", "  x-dir     y-dir     z-dir     x-rot"},
             {" no    segm.", "   M/L       M/L       M/L    (M/L)*L**2"}});
  c.for_segments([&c](int j) { return c.two_plane_segment(j); }, [&](Line& ln, int j) {
    // Type 10 shows the x-direction value and dashes for the other three; 10 + 32 characters fill
    // the width of 42.
    if (c.iw(j, 13) == 10) {
      ln.G(c.rw(j, 11), 10, 4).A(fixed_width("     -         -         -", 32)).A("!");
      return;
    }
    for (int k : {11, 12, 13, 14}) ln.G(c.rw(j, k), 10, 4);
    ln.A("  !");
  });
  f.close(u);
}

}  // namespace

void SEGTAB(int NTLIN, int NSEG, int NIDATS, int NRDATS, int NCMPSG,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA,
            std::span<const float> STFDAT, std::span<const std::int32_t> IPSTFD,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> INOCOM,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> ICMPSG,
            std::span<const std::int32_t> ICMPNO, int LUNPRI, int& IERR) {
  IERR = 0;
  // The two kind flags and nonlinear are not in the list and start as false.
  SegmentTablesCall c{NTLIN, NSEG,   NIDATS, NRDATS, NCMPSG, MNPC,   MPMNPC, IASEDA, RASEDA,
                      STFDAT, IPSTFD, IASNC,  INOCOM, LINFEM, ICMPSG, ICMPNO, LUNPRI};
  print_main_fem_data(c);
  print_segment_components(c);
  print_segment_masses(c);
  // Has to come before the tests of any_axi and any_two below; otherwise both would be false and
  // their tables would be left out.
  find_segment_section_kinds(c);
  if (c.any_axi) print_axisymmetric_stiffness(c);
  if (c.any_two) print_two_plane_stiffness(c);
  // The flag is set while the two stiffness tables are printed, so this test must stay behind
  // them. STFTAB's status goes into a local variable that is not read, and IERR keeps its 0.
  if (c.nonlinear) {
    int status = 0;
    STFTAB(NSEG, NIDATS, NCMPSG, IASEDA, STFDAT, IPSTFD, ICMPSG, LUNPRI, status);
  }
  if (c.any_axi) print_axisymmetric_drag(c);
  if (c.any_two) print_two_plane_drag(c);
  if (c.any_axi) print_axisymmetric_added_mass(c);
  if (c.any_two) print_two_plane_added_mass(c);
}

}  // namespace tendra
