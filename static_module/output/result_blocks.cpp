/*
 * Writes static results as keyword text blocks, each a heading from MATRIX to LEGENDS followed by
 * rows of a length coordinate and its values. PRBOTS covers the seafloor results and writes to
 * unit INSPAR(64); PRSSST covers strains and stresses and writes to the unit it is given. Both
 * walk the lines through the first and last element pairs in LINFEM and take the unit names for
 * the labels from SAVUNI. Neither opens its output unit, so that has to be done before the call.
 */
#include "static_module/output/result_blocks.h"

#include <algorithm>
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

namespace tendra {

namespace {

// k counts from 1, like the positions stored in the arrays. A zero would wrap to a huge index, so
// section numbers and IPSCP entries are tested before they are used to build one.
template <class T>
T at(std::span<const T> a, std::int64_t k) {
  return a[static_cast<std::size_t>(k - 1)];
}

// Unit name of kind `kind` (2 length, 4 force) without trailing blanks.
std::string unit_name(int kind, int unit, int& status) {
  std::array<std::string, 4> names;
  SAVUNI(names, kind, unit, status);
  // The lower bound of 0 keeps a negative length from turning into a huge unsigned count; a length
  // of 0 gives an empty name.
  return names[0].substr(0, static_cast<std::size_t>(std::max(0, LSTNBL(names[0]))));
}

// Both labels are ten characters wide, which keeps the numbers of later rows under those of the
// first.
std::string_view row_label(bool first) { return first ? "VALUES    " : "          "; }

struct BlockHead {
  // The views refer to string literals and so stay valid; ylabel is an owned string because it is
  // put together from the unit names at run time.
  std::string_view text;      // MATRIX and TITLE text
  std::string_view subtitle;  // followed by the step
  std::string ylabel;
  std::string_view legends;
};

// Seafloor families of PRBOTS: the first word of each value triple.
struct SeafloorFamily {
  BlockHead head;
  // Only the first nwords entries are read; the trench family fills its third place with 0.
  std::array<int, 3> words;
  int nwords;
};

void seafloor_heading(int kvx, const BlockHead& h, int line, int step, std::string_view L) {
  // The step is part of the MATRIX name but not of the TITLE, so blocks of the same line from
  // different steps differ in name.
  unit_write(kvx, Line().A("MATRIX    ").A(h.text).I(line, 4).A(" / step").I(step, 5).str());
  unit_write(kvx, Line().A("TITLE     ").A(h.text).I(line, 4).str());
  unit_write(kvx, Line().A("SUBTITLE  ").A(h.subtitle).I(step, 5).str());
  unit_write(kvx, "XLABEL    Line length [" + std::string(L) + "]");
  unit_write(kvx, "YLABEL    " + h.ylabel);
  unit_write(kvx, "LEGENDS   " + std::string(h.legends));
}

}  // namespace

void PRBOTS(int IBTANG, int ISTEP, std::span<const double> A370, int /*KEY79*/,
            std::span<const std::int32_t> IPSCP, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MSOPT, std::span<const double> RAELDA, int NREDAT,
            int LUNPRI, int& IERR) {
  IERR = 0;
  int status = 0;
  const std::string L = unit_name(2, LUNPRI, status);
  const std::string F = unit_name(4, LUNPRI, status);
  if (IBTANG != 2 && IBTANG != 1 && IBTANG != -1) return;
  const int kvx = INSPAR(64);
  const int ntlin = at(KEYPAR, 15);
  const std::string_view after = "After static load step";
  const std::string_view legend3 = "'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' ";
  const SeafloorFamily trench{{"Trench values, line", "Initial and after static load step",
                               "[" + L + "]", "'COORD' 'INITIAL' 'FINAL' "},
                              {2, 3, 0},
                              2};
  const SeafloorFamily families[3] = {
      {{"Seafloor displacements, line", after, "Displacement [" + L + "]", legend3}, {4, 7, 10}, 3},
      {{"Soil stiffness, line", after, "Stiffness [" + F + "/" + L + "^2]", legend3},
       {13, 16, 19},
       3},
      {{"Soil force, line", after, "Force [" + F + "/" + L + "]", legend3}, {22, 25, 28}, 3},
  };
  // Records in A370 are 33 words long and counted from 1: word 4 of record 2 is entry 33 + 4 = 37.
  const auto word = [&](std::int64_t rec, int w) { return at(A370, 33 * (rec - 1) + w); };
  const auto row = [&](bool first, double s, std::int64_t rec, const SeafloorFamily& f) {
    Line ln;
    ln.A(row_label(first)).PE(s, 14, 6).X(1);
    for (int k = 0; k < f.nwords; ++k) ln.PE(word(rec, f.words[static_cast<std::size_t>(k)]), 14, 6).X(1);
    unit_write(kvx, ln.str());
  };

  // For IBTANG 1 and -1 element e owns records 2e - 1 and 2e, one per end, so element 3 uses 5 and
  // 6. The trench family is left out.
  if (IBTANG != 2) {
    for (const SeafloorFamily& f : families) {
      double s = 0.0;  // runs on over the lines
      for (int l = 1; l <= ntlin; ++l) {
        seafloor_heading(kvx, f.head, l, ISTEP, L);
        bool first = true;
        for (int e = at(LINFEM, 2 * l - 1); e <= at(LINFEM, 2 * l); ++e) {
          const double len = at(RAELDA, static_cast<std::int64_t>(NREDAT) * (e - 1) + 1);
          row(first, s, 2LL * e - 1, f);
          first = false;
          // The end of one element and the start of the next are separate rows at the same
          // coordinate: lengths 10 and 5 give rows at 0, 10, 10 and 15. A jump between elements is
          // thus kept.
          row(false, s + len, 2LL * e, f);
          s += len;
        }
      }
    }
    return;
  }

  const SeafloorFamily* all[4] = {&trench, &families[0], &families[1], &families[2]};
  for (const SeafloorFamily* f : all) {
    for (int l = 1; l <= ntlin; ++l) {
      const int e1 = at(LINFEM, 2 * l - 1), e2 = at(LINFEM, 2 * l);
      bool any = false;
      // A line where no element has a positive IPSCP entry gets no heading.
      for (int e = e1; e <= e2; ++e) any = any || at(IPSCP, e) > 0;
      if (!any) continue;
      seafloor_heading(kvx, f->head, l, ISTEP, L);
      bool first = true;
      for (int e = e1; e <= e2; ++e) {
        const int isec = at(IASNC, e);
        if (isec <= 0) continue;
        // Word 1 of the section's 15 words in MSOPT is the number of points. The element's records
        // in A370 start at p and are consecutive: p = 11 with three points uses records 11 to 13.
        const int nc = at(MSOPT, 15LL * (isec - 1) + 1);
        const int p = at(IPSCP, e);
        if (p <= 0 || nc <= 0) continue;
        for (int k = 0; k < nc; ++k) {
          // The coordinate is word 1 of the record itself here, not a sum of element lengths.
          row(first, word(p + k, 1), p + k, *f);
          first = false;
        }
      }
    }
  }
}

void PRSSST(int ISTEP, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, int NIDATS,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINFEM,
            std::span<const double> RAELDA, int NREDAT, std::span<const std::int32_t> A375,
            std::span<const double> A378, int LUNKVX, int LUNPRI, int& IERR) {
  IERR = 0;
  int status = 0;
  const std::string L = unit_name(2, LUNPRI, status);
  const std::string F = unit_name(4, LUNPRI, status);
  const std::string stress = "Stress [" + F + "/" + L + "^2]";
  // The order is fixed by the data: block c prints word c of each point's record in A378.
  const std::array<std::pair<std::string_view, std::string>, 6> blocks{{
      {"Static axial strain (e11), line", "Strain [-]"},
      {"Static hoop strain, line (e22)", "Strain [-]"},
      {"Static torsional strain, line (e12)", "Strain [-]"},
      {"Static axial stress (e11), line", stress},
      {"Static hoop stress, line (e22)", stress},
      {"Static torsional stress, line (e12)", stress},
  }};
  const int ntlin = at(KEYPAR, 15);
  const auto length = [&](int e) { return at(RAELDA, static_cast<std::int64_t>(NREDAT) * (e - 1) + 1); };
  // Circumferential points of a qualifying element, 0 for any other.
  const auto ncirc = [&](int e) {
    const int isec = at(IASNC, e);
    if (isec <= 0) return 0;
    const std::int64_t base = static_cast<std::int64_t>(NIDATS) * (isec - 1);
    // An element qualifies only if word 14 of its section record equals 14; word 26 then gives the
    // count, with negative values taken as 0.
    if (at(IASEDA, base + 14) != 14) return 0;
    return std::max(0, static_cast<int>(at(IASEDA, base + 26)));
  };
  // The three-point Gauss stations as fractions of the length: an element of length 10 starting at
  // 20 gets rows at 21.127, 25 and 28.873.
  static constexpr double kGauss[3] = {0.1127, 0.5, 0.8873};
  constexpr int kMaxValues = 108;  // values after the coordinate in one record

  double X = 0.0;
  for (int l = 1; l <= ntlin; ++l) {
    const int e1 = at(LINFEM, 2 * l - 1), e2 = at(LINFEM, 2 * l);
    // Kept so that each of the six blocks restarts at the line's beginning, while X itself runs on
    // over the lines.
    const double X0 = X;
    int ncirc0 = 1000000;
    bool any = false;
    for (int e = e1; e <= e2; ++e) {
      const int nc = ncirc(e);
      if (nc > 0) {
        any = true;
        ncirc0 = std::min(ncirc0, nc);
      }
      X += length(e);
    }
    // Comes after the summing loop, so a line without output still moves the start of the next
    // one.
    if (!any) continue;
    std::string legend = "'Arclen'";
    for (int i = 1; i <= ncirc0; ++i) legend += " 'P" + std::to_string(i) + "'";
    // Names up to P42 fit whole: 8 + 9 * 5 + 33 * 6 = 251 characters.
    if (legend.size() > 256) legend.resize(256);

    for (int c = 1; c <= 6; ++c) {
      const auto& b = blocks[static_cast<std::size_t>(c - 1)];
      unit_write(LUNKVX, Line().A("MATRIX    ").A(b.first).I(l, 4).str());
      unit_write(LUNKVX, Line().A("TITLE     ").A(b.first).I(l, 4).str());
      unit_write(LUNKVX, Line().A("SUBTITLE  After load step").I(ISTEP, 4).str());
      unit_write(LUNKVX, "XLABEL    Line length [" + L + "]");
      unit_write(LUNKVX, "YLABEL    " + b.second);
      unit_write(LUNKVX, "LEGENDS   " + legend);
      bool first = true;
      double x = X0;
      for (int e = e1; e <= e2; ++e) {
        const double le = length(e);
        const int nc = ncirc(e);
        if (nc > 0) {
          // Rows have as many columns as the smallest count, so larger counts must be multiples of
          // it. With a smallest count of 8, 16 passes and prints points 1, 3, 5 and so on, while
          // 12 stops the routine. The heading is already written by then.
          if (nc % ncirc0 != 0) {
            unit_write(LUNPRI, Line().A(" IEL    =").I(e, 12).str());
            unit_write(LUNPRI, Line().A(" NCIRC  =").I(nc, 12).str());
            unit_write(LUNPRI, Line().A(" NCIRC0 =").I(ncirc0, 12).str());
            IERR = -1;
            ERRRTN("PRSSST", 7100, LUNPRI, IERR);
            return;
          }
          const int step = nc / ncirc0;
          const std::int64_t p = at(A375, 2LL * (e - 1) + 1);
          for (int g = 1; g <= 3; ++g) {
            Line ln;
            if (g == 1) ln.A(row_label(first));
            else ln.A("          ");
            first = false;
            ln.PE(x + kGauss[g - 1] * le, 14, 6);
            int written = 0;
            for (int k = 0; k < ncirc0; ++k) {
              // A record holds at most kMaxValues values; the rest continue
              // on records of their own, as the list of the format reverts.
              if (written == kMaxValues) {
                unit_write(LUNKVX, ln.str());
                ln.clear();
                written = 0;
              }
              // Each point has 25 words, and a station holds all nc points. With p = 1, nc = 16,
              // step = 2, g = 2, k = 3 and c = 4 the position is 1 + 400 + 150 + 3 = 554.
              const std::int64_t pos = p + static_cast<std::int64_t>(g - 1) * 25 * nc +
                                       static_cast<std::int64_t>(k) * 25 * step + (c - 1);
              ln.X(1).PE(at(A378, pos), 14, 3);
              ++written;
            }
            unit_write(LUNKVX, ln.str());
          }
        }
        // Elements that print nothing still advance x, leaving a gap of their length in the
        // coordinates.
        x += le;
      }
    }
  }
}

}  // namespace tendra
