/*
 * Prints the finite element results of a load step by line or by segment and, on request, writes
 * plot blocks of them to a second unit. FEMPRI collects its arguments in one ResultsPrint, which
 * the explanation of the layout, the results of the lines and the key-results file then read in
 * that order. FEMELT, FEMNOD and FEMEND print tables for a range of elements and rely on
 * consecutive numbers being neighbours along the line. Numbers of elements, nodes, lines and
 * segments count from one, and small accessors turn them into offsets. Only the key-results part
 * can set IERR to a nonzero value, after the tables have been printed.
 */
#include "static_module/output/static_results_print.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "environment/channels/coupled_sea.h"
#include "seafloor/seafloor_geometry.h"

namespace tendra {

namespace {

// Array access by the one-based numbers of the system file.
struct Model {
  std::span<const std::int32_t> MNPC;
  std::span<const double> COODEF;
  std::span<const double> ELRES;
  // Number of result words per element. The tables and blocks read words 1 to 12, and FEMEND also
  // 13 to 16: axial force, torsional moment, four bending moments, elongation, torsional
  // deformation, four curvatures and four shear forces. Of the values given at both ends, end 2
  // directly follows end 1.
  int NRES;

  // Two words per element, end 1 before end 2: end 1 of element 3 is at offset 4.
  int node(int e, int end) const { return MNPC[static_cast<std::size_t>(2 * e - 3 + end)]; }
  double coo(int n, int k) const { return COODEF[static_cast<std::size_t>(3 * (n - 1) + k - 1)]; }
  double res(int e, int w) const {
    return ELRES[static_cast<std::size_t>(NRES) * static_cast<std::size_t>(e - 1) +
                 static_cast<std::size_t>(w - 1)];
  }
  // Node j of the line IEL1..IEL2: node 1 of element j, node 2 of IEL2 for
  // j = IEL2 + 1.
  int line_node(int j, int IEL2) const { return j <= IEL2 ? node(j, 1) : node(IEL2, 2); }
};

// Values printed in single precision.
double single(double x) {
  return static_cast<double>(static_cast<float>(x));
}

void put(int unit, const Line& ln) {
  unit_write(unit, ln.str());
}

void text7(int unit, std::string_view s) {
  put(unit, Line().X(7).A(s));
}

void labelled(int unit, std::string_view label, std::string_view symbol) {
  put(unit, Line().X(7).A(label).A(symbol));
}

// The three angles are listed in the order in which PROANG returns them and FEMELT prints them.
void projection_angle_definitions(int unit) {
  text7(unit, "Definition of element projection angles in global system : ");
  labelled(unit, "Angle between z-axis and projection in xz-plane...:", "  xz-proj. angle");
  labelled(unit, "Angle between x-axis and projection in xy-plane...:", "  xy-proj. angle");
  labelled(unit, "Angle between y-axis and projection in yz-plane...:", "  yz-proj. angle");
}

// Explains the headings of FEMEND, which keeps the two ends of an element apart.
void element_end_notation(int unit) {
  text7(unit, "Moments/curvatures at both element ends are presented");
  text7(unit, "using the following notation : ");
  static constexpr std::array<std::array<std::string_view, 2>, 12> rows{{
      {"Bending moment about local y-axis at 1st end......:", "  Y1-mom"},
      {"Bending moment about local y-axis at 2nd end......:", "  Y2-mom"},
      {"Bending moment about local z-axis at 1st end......:", "  Z1-mom"},
      {"Bending moment about local z-axis at 2nd end......:", "  Z2-mom"},
      {"Curvature about local y-axis at 1st end...........:", "  Y1-curv"},
      {"Curvature about local y-axis at 2nd end...........:", "  Y2-curv"},
      {"Curvature about local z-axis at 1st end...........:", "  Z1-curv"},
      {"Curvature about local z-axis at 2nd end...........:", "  Z2-curv"},
      {"Shear force along y-axis at 1st end...............:", "  Y1-shear"},
      {"Shear force along y-axis at 2nd end...............:", "  Y2-shear"},
      {"Shear force along z-axis at 1st end...............:", "  Z1-shear"},
      {"Shear force along z-axis at 2nd end...............:", "  Z2-shear"},
  }};
  for (const auto& r : rows) labelled(unit, r[0], r[1]);
}

// Explains the headings of FEMNOD, which has one value per node and so needs no end numbers.
void node_notation(int unit) {
  text7(unit, "Moments/curvatures at nodes are presented");
  text7(unit, "using the following notation : ");
  labelled(unit, "Bending moment about local y-axis ................:", "  Y-moment");
  labelled(unit, "Bending moment about local z-axis ................:", "  Z-moment");
  labelled(unit, "Curvature about local y-axis .....................:", "  Y-curv.");
  labelled(unit, "Curvature about local z-axis .....................:", "  Z-curv.");
}

void processing_heading(int unit) {
  text7(unit, "Result processing : ");
  text7(unit, "------------------- ");
}

void segment_heading(int unit) {
  text7(unit, "Segment information :");
  text7(unit, "-------------------");
}

// The six keyword lines of a Kurvex block.
void kurvex_head(int U, std::string_view title, int line, int ISTEP, const std::string& xlabel,
                 const std::string& ylabel, std::string_view legends) {
  // The step number belongs to the matrix name here, so blocks of the same line from different
  // steps can be told apart.
  put(U, Line().A("MATRIX    ").A(title).A(", line").I(line, 4).A(" / step").I(ISTEP, 5));
  put(U, Line().A("TITLE     ").A(title).A(", line").I(line, 4));
  put(U, Line().A("SUBTITLE  After load step").I(ISTEP, 5));
  put(U, Line().A("XLABEL    ").A(xlabel));
  put(U, Line().A("YLABEL    ").A(ylabel));
  put(U, Line().A("LEGENDS   ").A(legends));
}

// Row label of the value rows: "VALUES" on the first row of a block.
std::string_view row_label(bool first) {
  // Both texts are ten characters wide, which keeps the numbers of the first and the later rows in
  // the same columns.
  return first ? "VALUES    " : "          ";
}

void xy_row(int U, bool first, double x, double y) {
  put(U, Line().A(row_label(first), 10).PE(x, 14, 6).X(1).PE(y, 14, 6));
}

}  // namespace

// Projects the direction from point 1 to point 2 on the xz-, xy- and yz-planes and returns the
// angles in radians, measured from the z-, x- and y-axis in that order. The direction (1, 0, 1)
// gives 45, 0 and 90 degrees. Because atan2 keeps the quadrant, swapping the two points changes
// the angles.
void PROANG(float X1, float Y1, float Z1, float X2, float Y2, float Z2, float& A1, float& A2,
            float& A3) {
  const float dx = X2 - X1, dy = Y2 - Y1, dz = Z2 - Z1;
  const float L = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The angles are set before the length test, so two coinciding points return zeros and no
  // division by zero follows.
  A1 = A2 = A3 = 0.0F;
  if (L <= 1.0E-6F) return;
  const float ex = dx / L, ey = dy / L, ez = dz / L;
  constexpr float tol = 1.0E-6F;
  // When both components in a plane are below the tolerance, the element stands at right angles to
  // it and the angle would be rounding noise; it stays 0. A vertical element (0, 0, 1) gives A1 =
  // 0 from atan2, A2 = 0 from this guard and A3 = 90 degrees.
  if (!(std::abs(ex) < tol && std::abs(ez) < tol)) A1 = std::atan2(ex, ez);
  if (!(std::abs(ex) < tol && std::abs(ey) < tol)) A2 = std::atan2(ey, ex);
  if (!(std::abs(ey) < tol && std::abs(ez) < tol)) A3 = std::atan2(ez, ey);
}

// One row per element IEL1..IEL2. KDOF = 3 selects the narrow table without torsion, and other
// values add the torsional moment and deformation. An empty range leaves only the headings.
void FEMELT(int IEL1, int IEL2, int KDOF, std::span<const std::int32_t> MNPC,
            std::span<const double> COODEF, std::span<const double> ELRES, int NRES, int unit) {
  const Model m{MNPC, COODEF, ELRES, NRES};
  unit_write_empty(unit, 3);
  if (KDOF == 3) {
    text7(unit, "Element     Axial       Axial        xz-proj.    xy-proj.    yz-proj.");
    text7(unit, "number      force       elong.       angle       angle       angle");
  } else {
    text7(unit,
          "Element     Axial       Axial        Torsion      Torsion     "
          "xz-proj.    xy-proj.    yz-proj.");
    text7(unit,
          "number      force       elong.       moment       deform.     "
          "angle       angle       angle");
  }
  for (int e = IEL1; e <= IEL2; ++e) {
    const int n1 = m.node(e, 1), n2 = m.node(e, 2);
    float a[3];
    // The coordinates are narrowed before PROANG takes their differences, so short elements far
    // from the origin get less exact angles.
    PROANG(static_cast<float>(m.coo(n1, 1)), static_cast<float>(m.coo(n1, 2)),
           static_cast<float>(m.coo(n1, 3)), static_cast<float>(m.coo(n2, 1)),
           static_cast<float>(m.coo(n2, 2)), static_cast<float>(m.coo(n2, 3)), a[0], a[1], a[2]);
    Line ln;
    ln.X(7).I(e, 5).X(5);
    ln.X(2).G(single(m.res(e, 1)), 10, 4).X(2).G(single(m.res(e, 7)), 10, 4);
    if (KDOF != 3) ln.X(2).G(single(m.res(e, 2)), 10, 4).X(2).G(single(m.res(e, 8)), 10, 4);
    // PROANG works in radians, so the angles go through RADDEG for the print.
    for (const float ak : a) ln.X(2).G(RADDEG(ak), 10, 4);
    put(unit, ln);
  }
}

// One row per node, thus one more row than there are elements. With KDOF = 3 only coordinates are
// printed, and ELRES is not read.
void FEMNOD(int IEL1, int IEL2, int KDOF, std::span<const std::int32_t> MNPC,
            std::span<const double> COODEF, std::span<const double> ELRES, int NRES, int unit) {
  const Model m{MNPC, COODEF, ELRES, NRES};
  unit_write_empty(unit, 3);
  if (KDOF == 3) {
    text7(unit, " Node           X-coord.          Y-coord.          Z-coord.");
  } else {
    text7(unit,
          "Node        X-coord.       Y-coord.        Z-coord.      "
          "Y-moment    Z-moment       Y-curv.         Z-curv.");
  }
  text7(unit, "number     ");
  // Words of MY, MZ, CY, CZ at end 1; end 2 is the next word of each.
  static constexpr std::array<int, 4> end1{3, 5, 9, 11};
  for (int j = IEL1; j <= IEL2 + 1; ++j) {
    const int n = m.line_node(j, IEL2);
    Line ln;
    ln.X(7).I(n, 5).X(5);
    for (int k = 1; k <= 3; ++k) ln.X(1).G(single(m.coo(n, k)), 17, 8);
    if (KDOF != 3) {
      for (const int w : end1) {
        double v;
        // For elements 5 to 7, node row 5 takes end 1 of element 5, row 6 the mean of end 2 of
        // element 5 and end 1 of element 6, and row 8 end 2 of element 7. With a single element
        // there are two end rows and no mean.
        if (j == IEL1) {
          v = m.res(IEL1, w);
        } else if (j == IEL2 + 1) {
          v = m.res(IEL2, w + 1);
        } else {
          // The mean is not weighted by the element lengths.
          v = (m.res(j - 1, w + 1) + m.res(j, w)) / 2.0;
        }
        ln.X(1).G(single(v), 17, 8);
      }
    }
    put(unit, ln);
  }
}

// Prints the forces and deformations at both ends without averaging. Each element first gets two
// lines, forces above the matching deformations, and the shear forces follow in a table of their
// own.
void FEMEND(int IEL1, int IEL2, int /*KDOF*/, int NRES, std::span<const double> ELRES, int unit) {
  // The node and coordinate views are empty here, so only res() may be used on this Model.
  const Model m{{}, {}, ELRES, NRES};
  unit_write_empty(unit, 3);
  put(unit, Line()
                .T(4)
                .A("Element")
                .T(13)
                .A("Axial force/")
                .T(29)
                .A("Torsion mom./")
                .T(44)
                .A("Y1-mom./")
                .T(59)
                .A("Y2-mom./")
                .T(73)
                .A("Z1-mom./")
                .T(88)
                .A("Z2-mom./"));
  put(unit, Line()
                .T(4)
                .A("number")
                .T(13)
                .A("elongation")
                .T(29)
                .A("torsion def.")
                .T(44)
                .A("Y1-curv.")
                .T(59)
                .A("Y2-curv.")
                .T(73)
                .A("Z1-curv.")
                .T(88)
                .A("Z2-curv"));
  for (int e = IEL1; e <= IEL2; ++e) {
    Line a;
    a.T(4).I(e, 4).T(9);
    for (int w = 1; w <= 6; ++w) a.E(m.res(e, w), 15, 5);
    put(unit, a);
    Line b;
    b.T(9);
    for (int w = 7; w <= 12; ++w) b.E(m.res(e, w), 15, 5);
    put(unit, b);
    unit_write(unit, "");
  }
  unit_write_empty(unit, 2);
  put(unit, Line()
                .T(4)
                .A("Element")
                .T(13)
                .A("Y1-shear")
                .T(29)
                .A("Y2-shear")
                .T(44)
                .A("Z1-shear")
                .T(59)
                .A("Z2-shear"));
  put(unit, Line().T(4).A("number"));
  for (int e = IEL1; e <= IEL2; ++e) {
    Line a;
    a.T(4).I(e, 4).T(9);
    // These words lie behind the twelve that the other tables use, so NRES must be at least 16 for
    // this routine.
    for (int w = 13; w <= 16; ++w) a.E(m.res(e, w), 15, 5);
    put(unit, a);
  }
}

namespace {

// What the steps of the static results print share: the step, the model
// arrays, the print format and the seafloor for the key-results blocks.
struct ResultsPrint {
  // FEMPRI fills these members by position. Their order must match its initializer, and a swap of
  // neighbours of the same type would compile without a message.
  int ISTEP, NIDATS, NRES;
  std::span<const std::int32_t> MARIGO, MNPC, KEYPAR, LINARS, IASEDA, IASNC;
  std::span<const double> COODEF, ELRES;
  std::span<const std::int32_t> LINFEM;
  int print_format;
  std::span<const double> RAELDA;
  int NREDAT, IBOT3D, IBTANG;
  std::span<const std::int32_t> GRID;
  std::span<const float> FRAME;
  std::span<const std::int32_t> HEADER;
  int NGX, NGY;
  std::span<const float> RKEY, BOTPAR;
  int unit;
  // A reference to the caller's error flag, which lets functions that take a const ResultsPrint
  // still report a failure.
  int& IERR;
  Model m;
  int NSEG = 0, NNODIS = 0, NTLIN = 0, IATYPS = 0;

  // Word w of segment s. Words 2 and 3 are used as its first and last element, and word 6 above 0
  // marks a segment printed with moments and torsion.
  int seg_word(int s, int w) const {
    return IASEDA[static_cast<std::size_t>(NIDATS) * static_cast<std::size_t>(s - 1) +
                  static_cast<std::size_t>(w - 1)];
  }
  int line_elem(int l, int end) const { return LINFEM[static_cast<std::size_t>(2 * l - 3 + end)]; }
  // The length is the first of the NREDAT words of an element.
  double element_length(int e) const {
    return RAELDA[static_cast<std::size_t>(NREDAT) * static_cast<std::size_t>(e - 1)];
  }
  // Segment of element e, or of its neighbour inside the line when e is a
  // connector; below 1 when neither belongs to a segment.
  int end_segment(int e, int neighbour, int IEL1, int IEL2) const {
    int s = IASNC[static_cast<std::size_t>(e - 1)];
    // If a line runs over elements 10 to 14 and element 10 is a connector, the segment of element
    // 11 is taken. The bounds test matters for a line of one element, whose neighbour would belong
    // to another line. Only one neighbour is tried.
    if (s <= 0 && neighbour >= IEL1 && neighbour <= IEL2) {
      s = IASNC[static_cast<std::size_t>(neighbour - 1)];
    }
    return s;
  }
};

// The header and the paragraphs that explain the chosen presentation.
void print_presentation(const ResultsPrint& r) {
  const int unit = r.unit, P = r.print_format, NNODIS = r.NNODIS;
  unit_write_empty(unit, 3);
  text7(unit, "STATIC FINITE ELEMENT ANALYSIS RESULTS ");
  text7(unit, std::string(38, '-'));
  put(unit, Line().X(7).A("Incremental load step number: ").I(r.ISTEP, 5));
  text7(unit, "Result presentation format: ");
  text7(unit, "-------------------------- ");
  // Formats 1 and 2 go by line, and other values go by segment. The same split is made in
  // print_line_results, and the two must agree for the explanation to fit the tables.
  if (P == 1) {
    text7(unit, "Result are presented line by line ");
    if (NNODIS == 3) {
      projection_angle_definitions(unit);
    } else {
      element_end_notation(unit);
      bool bar_segment = false;
      // A line without bending segments is printed by FEMELT even in this format, so the
      // projection angles need explaining as soon as the model has one segment with word 6 at 0 or
      // below.
      for (int s = 1; s <= r.NSEG; ++s) bar_segment = bar_segment || r.seg_word(s, 6) <= 0;
      if (bar_segment) projection_angle_definitions(unit);
    }
  } else if (P == 2) {
    text7(unit, "Result are presented line by line ");
    projection_angle_definitions(unit);
    if (NNODIS != 3) {
      node_notation(unit);
      processing_heading(unit);
      text7(unit, "Average moments/curvatures are calculated at internal");
      text7(unit, "line nodes based on result from adjacent element ends.");
      text7(unit, "Results from element ends are used at both line ends.");
      text7(unit, "(i.e similar to PESKAR postprocessing)");
    }
  } else {
    text7(unit, "Result are presented segment by segment");
    projection_angle_definitions(unit);
    if (NNODIS != 3) {
      node_notation(unit);
      processing_heading(unit);
      text7(unit, "Average moments/curvatures are calculated at internal");
      text7(unit, "segment nodes based on result from adjacent element ends.");
      text7(unit, "Results from element ends are used at both segment ends.");
    }
  }
}

// Line l: its identification, its segments and its element and node
// results in the chosen presentation.
void print_line_results(const ResultsPrint& r, int l) {
  static constexpr std::array<std::string_view, 5> kLineCodes{
      "Main riser line     ", "Free end branch     ", "Fixed end branch    ",
      "Connecting line     ", "Support column      "};
  const int unit = r.unit, P = r.print_format, NNODIS = r.NNODIS, NRES = r.NRES;
  const std::span<const std::int32_t> MNPC = r.MNPC;
  const std::span<const double> COODEF = r.COODEF, ELRES = r.ELRES;
  const int IEL1 = r.line_elem(l, 1), IEL2 = r.line_elem(l, 2);
  const int ISEG1 = r.end_segment(IEL1, IEL1 + 1, IEL1, IEL2);
  const int ISEG2 = r.end_segment(IEL2, IEL2 - 1, IEL1, IEL2);
  // Raised to 1 so that seg_word is never asked for a segment before the first. If neither end
  // gives a segment, ISEG2 is below 1 and the segment loops do not run.
  const int first_seg = std::max(ISEG1, 1);
  int KDOF = 3;
  if (NNODIS > 3) {
    // One segment with bending is enough to give the whole line the wide tables. The segments of a
    // line are taken to be numbered without gaps from its first to its last.
    for (int s = first_seg; s <= ISEG2; ++s) {
      if (r.seg_word(s, 6) > 0) KDOF = NNODIS;
    }
  }
  text7(unit, "Line information: ");
  text7(unit, "---------------- ");
  put(unit, Line().X(7).A("Global line number . . . . . . . . . . . : ").I(l, 3));
  // For type 5 the line code is left out and MARIGO is not read.
  if (r.IATYPS != 5) {
    // A code outside 1 to 5 must not index the table; the text is then left blank.
    const int code = r.MARIGO[static_cast<std::size_t>(l - 1)];
    const std::string_view txt =
        code >= 1 && code <= 5 ? kLineCodes[static_cast<std::size_t>(code - 1)] : "";
    put(unit, Line().X(7).A("Line code  . . . . . . . . . . . . . . . : ").A(txt, 20));
  }
  put(unit, Line()
                .X(7)
                .A("Super node number at 1st line end  . . . : ")
                .I(r.LINARS[static_cast<std::size_t>(2 * l - 2)], 3));
  put(unit, Line()
                .X(7)
                .A("Super node number at 2nd line end  . . . : ")
                .I(r.LINARS[static_cast<std::size_t>(2 * l - 1)], 3));
  if (P == 1 || P == 2) {
    segment_heading(unit);
    text7(unit, "Local     Global   Element   Element   Node      Node  ");
    text7(unit, "Segment   segment  number    number    number    Number");
    text7(unit, "number    number   end 1     end 2     end 1     end 2 ");
    int k = 0;
    for (int s = first_seg; s <= ISEG2; ++s) {
      const int e1 = r.seg_word(s, 2), e2 = r.seg_word(s, 3);
      Line ln;
      ln.X(7);
      // The local number k starts at 1 in each line, while s counts over the whole model. The
      // nodes are end 1 of the segment's first element and end 2 of its last.
      for (const int v : {++k, s, e1, e2, r.m.node(e1, 1), r.m.node(e2, 2)}) ln.I(v, 4).X(6);
      put(unit, ln);
    }
  }
  if (P == 1) {
    if (KDOF == 3) {
      FEMELT(IEL1, IEL2, KDOF, MNPC, COODEF, ELRES, NRES, unit);
      FEMNOD(IEL1, IEL2, KDOF, MNPC, COODEF, ELRES, NRES, unit);
    } else {
      // FEMEND has already given the moments and curvatures at the element ends, so FEMNOD is
      // called with 3 and adds just the coordinates.
      FEMEND(IEL1, IEL2, NNODIS, NRES, ELRES, unit);
      FEMNOD(IEL1, IEL2, 3, MNPC, COODEF, ELRES, NRES, unit);
    }
  } else if (P == 2) {
    FEMELT(IEL1, IEL2, KDOF, MNPC, COODEF, ELRES, NRES, unit);
    FEMNOD(IEL1, IEL2, KDOF, MNPC, COODEF, ELRES, NRES, unit);
  } else {
    int k = 0;
    for (int s = first_seg; s <= ISEG2; ++s) {
      segment_heading(unit);
      put(unit, Line().X(7).A("Local segment number . . . . . . . . . . : ").I(++k, 3));
      put(unit, Line().X(7).A("Global segment number  . . . . . . . . . : ").I(s, 3));
      // Here each segment decides for itself, so one line can show both narrow and wide tables.
      const int kdof = r.seg_word(s, 6) > 0 ? NNODIS : 3;
      FEMELT(r.seg_word(s, 2), r.seg_word(s, 3), kdof, MNPC, COODEF, ELRES, NRES, unit);
      // The node table stops at the segment's ends, so no mean is formed across a segment
      // boundary. With segments of elements 1 to 4 and 5 to 8, the shared node is printed twice,
      // first from end 2 of element 4 and then from end 1 of element 5.
      FEMNOD(r.seg_word(s, 2), r.seg_word(s, 3), kdof, MNPC, COODEF, ELRES, NRES, unit);
    }
  }
}

// The Kurvex blocks of the key-results file on unit U: the three
// configurations, the effective tension, the bending moments and
// curvatures at the element ends and, on a 3-D or sloping seafloor, the
// seafloor under the lines; then the closing line of the print file.
void write_key_results(const ResultsPrint& r) {
  const int unit = r.unit, ISTEP = r.ISTEP, NTLIN = r.NTLIN;
  const Model& m = r.m;
  // The unit must be connected before the call, as it is neither opened nor closed here.
  const int U = INSPAR(64);
  std::string file = unit_file_name(U);
  if (file.size() < 256) file.resize(256, ' ');
  std::string name[1];
  int ierr = 0;
  // Both unit texts are fetched before the first block, so a failure at this point leaves nothing
  // written to U.
  SAVUNI(name, 2, unit, ierr);
  // Unit texts are six characters; only their non-blank part is shown.
  auto trimmed = [](std::string t) {
    // The resize brings the text to exactly six characters, cutting longer ones, before the
    // trailing blanks go.
    t.resize(6, ' ');
    return t.substr(0, static_cast<std::size_t>(LSTNBL(t)));
  };
  // The length text is copied out now because the next call reuses name[0].
  const std::string length = ierr == 0 ? trimmed(name[0]) : "";
  if (ierr == 0) SAVUNI(name, 4, unit, ierr);
  // One test serves both calls, since the second is made only if the first succeeded.
  if (ierr != 0) {
    r.IERR = 1;
    ERRRTN("FEMPRI", 7000, unit, r.IERR);
    return;
  }
  const std::string force = trimmed(name[0]);
  auto label = [](std::string_view what, const std::string& u) {
    return std::string(what) + " [" + u + "]";
  };
  const std::string xc = label("X-coordinate", length), yc = label("Y-coordinate", length),
                    zc = label("Z-coordinate", length), ll = label("Line length", length);

  // Nodes of the line in order.
  auto configuration = [&](std::string_view title, const std::string& xl, const std::string& yl,
                           std::string_view legends, int kx, int ky) {
    // One block per line. kx and ky are the coordinate numbers, 1 to 3, of the abscissa and the
    // ordinate.
    for (int l = 1; l <= NTLIN; ++l) {
      const int IEL1 = r.line_elem(l, 1), IEL2 = r.line_elem(l, 2);
      kurvex_head(U, title, l, ISTEP, xl, yl, legends);
      for (int j = IEL1; j <= IEL2 + 1; ++j) {
        const int n = m.line_node(j, IEL2);
        xy_row(U, j == IEL1, m.coo(n, kx), m.coo(n, ky));
      }
    }
  };
  configuration("Static XZ configuration", xc, zc, "'X' 'XZ' ", 1, 3);
  configuration("Static YZ configuration", yc, zc, "'Y' 'YZ' ", 2, 3);
  configuration("Static XY configuration", xc, yc, "'X' 'XY' ", 1, 2);

  // The abscissa runs on over the lines, in line order.
  double S = 0.0;
  for (int l = 1; l <= NTLIN; ++l) {
    const int IEL1 = r.line_elem(l, 1), IEL2 = r.line_elem(l, 2);
    kurvex_head(U, "Static forces", l, ISTEP, ll, label("Effective tension", force),
                "'COORD' 'EFF. TENSION' ");
    for (int e = IEL1; e <= IEL2; ++e) {
      // There is one tension per element, so it is placed at mid-length. Elements of length 2 and
      // 4 get abscissas 1 and 4.
      xy_row(U, e == IEL1, S + 0.5 * r.element_length(e), m.res(e, 1));
      S += r.element_length(e);
    }
  }
  // Two rows per element: end 1 at S, end 2 at S + length; words y1, z1 at
  // end 1 and the next word of each at end 2.
  auto end_values = [&](std::string_view title, const std::string& yl, std::string_view legends,
                        int wy, int wz) {
    // S is shared with the tension blocks and still holds the total length, so it must go back to
    // 0 for each quantity.
    S = 0.0;
    for (int l = 1; l <= NTLIN; ++l) {
      const int IEL1 = r.line_elem(l, 1), IEL2 = r.line_elem(l, 2);
      kurvex_head(U, title, l, ISTEP, ll, yl, legends);
      for (int e = IEL1; e <= IEL2; ++e) {
        const double y1 = m.res(e, wy), z1 = m.res(e, wz);
        const double y2 = m.res(e, wy + 1), z2 = m.res(e, wz + 1);
        put(U, Line()
                   .A(row_label(e == IEL1), 10)
                   .PE(S, 14, 6)
                   .X(1)
                   .PE(y1, 14, 3)
                   .X(1)
                   .PE(z1, 14, 3)
                   .X(1)
                   .PE(std::sqrt(y1 * y1 + z1 * z1), 14, 3));
        // Advanced between the two rows, so neighbouring elements give two rows at the same
        // abscissa. Lengths 2 and 4 give 0, 2, 2 and 6, and a jump between the elements stays
        // visible as a step.
        S += r.element_length(e);
        put(U, Line().X(10).E(S, 14, 6).X(1).E(y2, 14, 3).X(1).E(z2, 14, 3).X(1).E(
                   std::sqrt(y2 * y2 + z2 * z2), 14, 3));
      }
    }
  };
  // The word numbers name end 1 of the y- and z-components, the same four words that FEMNOD
  // averages.
  end_values("Static bending moment", label("Bending moment", force + "*" + length),
             "'COORD' 'MY' 'MZ' 'MTOT' ", 3, 5);
  end_values("Static curvatures", "Curvature [1/" + length + "]", "'COORD' 'CY' 'CZ' 'CTOT' ", 9,
             11);

  // In the remaining case no seafloor blocks are written, and GETDEP is not called.
  if (r.IBOT3D != 0 || r.IBTANG > 1) {
    auto seafloor = [&](std::string_view title, const std::string& xl, int kx) {
      for (int l = 1; l <= NTLIN; ++l) {
        const int IEL1 = r.line_elem(l, 1), IEL2 = r.line_elem(l, 2);
        kurvex_head(U, title, l, ISTEP, xl, zc, kx == 1 ? "'X' 'SEAFLOOR' " : "'Y' 'SEAFLOOR' ");
        for (int j = IEL1; j <= IEL2 + 1; ++j) {
          const int n = m.line_node(j, IEL2);
          double z = 0.0;
          std::array<double, 3> normal{};
          int status = 0;
          // The depth is looked up at the node's x and y in both projections; kx only chooses
          // which of them is the abscissa.
          GETDEP(m.coo(n, 1), m.coo(n, 2), r.IBTANG, r.IBOT3D, 1, r.GRID, r.FRAME, r.HEADER, r.NGX,
                 r.NGY, r.BOTPAR, r.RKEY, z, normal, unit, status);
          // Leaving with false lets the error be reported once, below. Rows already written to U
          // stay there.
          if (status != 0) return false;
          xy_row(U, j == IEL1, m.coo(n, kx), z);
        }
      }
      return true;
    };
    // The second projection is not tried after the first has failed.
    if (!seafloor("3D seafloor - XZ projection", xc, 1) ||
        !seafloor("3D seafloor - YZ projection", yc, 2)) {
      r.IERR = 1;
      ERRRTN("FEMPRI", 7000, unit, r.IERR);
      return;
    }
  }
  // Reached only when the blocks were written without an error, so this message also tells that
  // the step's results are complete.
  unit_write(unit, "");
  put(unit, Line().X(3).A("STATIC RESULTS WRITTEN TO FILE ").A(file));
  unit_write_empty(unit, 2);
}

}  // namespace

void FEMPRI(int ISTEP, int NIDATS, int NRES, std::span<const std::int32_t> MARIGO,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINARS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const double> COODEF,
            std::span<const double> ELRES, std::span<const std::int32_t> LINFEM, int print_format,
            int key_results, std::span<const double> RAELDA, int NREDAT, int IBOT3D, int IBTANG,
            std::span<const std::int32_t> GRID, std::span<const float> FRAME,
            std::span<const std::int32_t> HEADER, int NGX, int NGY, std::span<const float> RKEY,
            std::span<const float> BOTPAR, int unit, int& IERR) {
  // Cleared first, because the ResultsPrint refers to this flag and only failures set it later.
  IERR = 0;
  // The initializer follows the member order of ResultsPrint. The last four values are KEYPAR
  // words 1, 7, 15 and 18: the number of segments, the words per node, the number of lines and the
  // system type tested against 5.
  const ResultsPrint r{ISTEP,  NIDATS, NRES,         MARIGO, MNPC,   KEYPAR, LINARS, IASEDA,
                       IASNC,  COODEF, ELRES,        LINFEM, print_format,   RAELDA, NREDAT,
                       IBOT3D, IBTANG, GRID,         FRAME,  HEADER, NGX,    NGY,    RKEY,
                       BOTPAR, unit,   IERR,         Model{MNPC, COODEF, ELRES, NRES},
                       KEYPAR[0], KEYPAR[6], KEYPAR[14], KEYPAR[17]};
  print_presentation(r);
  for (int l = 1; l <= r.NTLIN; ++l) print_line_results(r, l);
  // With key_results = 0 the second unit is left alone and IERR stays 0.
  if (key_results != 0) write_key_results(r);
}

}  // namespace tendra
