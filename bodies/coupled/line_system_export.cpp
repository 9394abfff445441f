/*
 * Turns line systems of the coupled model into flat arrays for output. HLA_LINESYS_DIMS counts the
 * lines and published segments of one system, and HLA_LINESYS_PACK then fills arrays of those
 * sizes, walking the same chain from system to lines to elements, so both must select elements
 * alike. CATPRO works apart from them and builds the shape and tension of a single line by
 * blending tabulated profiles. Positions stored in the records count from 1.
 */
#include "bodies/coupled/line_system_export.h"

#include <cmath>
#include <cstddef>

#include "base/one_based.h"
#include "base/rotation_tables.h"

namespace tendra {

namespace {

constexpr int kLineSystemWords = 22;
// Element kind that makes a segment. Both the count and the packing test it; if they differed, the
// segment arrays would no longer match NSEG.
constexpr int kPublishedKind = 1;

using IntView = f1view<const std::int32_t>;

// Word `word` of line system `isys`.
int line_system_word(IntView sysrec, int isys, int word) {
  // Records lie end to end, so word 12 of system 3 is at position 56.
  return sysrec(static_cast<std::ptrdiff_t>(isys - 1) * kLineSystemWords + word);
}

// Up to two table columns or rows with their weights.
struct ProfilePair {
  int first = 1;
  int count = 1;
  float weight[2] = {1.0f, 0.0f};
};

// Columns of the horizontal table: the end profile outside it, never
// extrapolated. A one-column table has no neighbour to blend with.
ProfilePair horizontal_profile_pair(std::span<const float> tabh, int n1, float h) {
  ProfilePair c;
  if (n1 <= 1) return c;
  // The result is used as the 1-based entry at or below h, under 1 before the table and n1 past
  // its end. For entries 100, 200 and 400 and h = 250 it is 2, giving columns 2 and 3 the weights
  // 0.75 and 0.25.
  const int i = TABLOC(tabh, n1, h);
  c.count = 2;
  if (i < 1) {
    c.first = 1;
  } else if (i < n1) {
    const float w = (h - tabh[i - 1]) / (tabh[i] - tabh[i - 1]);
    c.first = i;
    c.weight[0] = 1.0f - w;
    c.weight[1] = w;
  } else {
    // Starts one column early and puts all the weight on the second, so that first + 1 stays
    // inside the table.
    c.first = n1 - 1;
    c.weight[0] = 0.0f;
    c.weight[1] = 1.0f;
  }
  return c;
}

// Rows of the height table: blended inside it, the end row alone outside.
ProfilePair vertical_profile_pair(std::span<const float> tabv, int n2, float dz) {
  ProfilePair r;
  if (n2 <= 1) return r;
  const int j = TABLOC(tabv, n2, dz);
  if (j < 1) return r;
  if (j >= n2) {
    r.first = n2;
    return r;
  }
  const float v = (dz - tabv[j - 1]) / (tabv[j] - tabv[j - 1]);
  r.first = j;
  r.count = 2;
  r.weight[0] = 1.0f - v;
  r.weight[1] = v;
  return r;
}

}  // namespace

// The counts are for one system. LINES turns a position into a line number, LINEREC gives that
// line's first element and element count, and ELMREC holds a kind and a point count for each
// element.
void HLA_LINESYS_DIMS(int A, std::span<const std::int32_t> SYSREC,
                      std::span<const std::int32_t> LINES, std::span<const std::int32_t> LINEREC,
                      std::span<const std::int32_t> ELMREC, int ISYS, int FORCE, int& TYPE,
                      int& NLINES, int& NSEG, int& N4, int& N6, int& AOUT) {
  const IntView sysrec(SYSREC), lines(LINES), linerec(LINEREC), elmrec(ELMREC);
  TYPE = line_system_word(sysrec, ISYS, 12);
  // On this return TYPE alone has been set and the other outputs keep the caller's values. FORCE =
  // 1 gets the counts for any type.
  if (TYPE != 1 && FORCE != 1) return;
  NLINES = line_system_word(sysrec, ISYS, 2);
  N4 = line_system_word(sysrec, ISYS, 4);
  N6 = line_system_word(sysrec, ISYS, 6);
  AOUT = A;
  const int first_line = line_system_word(sysrec, ISYS, 1);
  NSEG = 0;
  for (int l = 0; l < NLINES; ++l) {
    const int line = lines(first_line + l);
    const int first_element = linerec(2 * line - 1);
    const int elements = linerec(2 * line);
    for (int e = first_element; e < first_element + elements; ++e) {
      if (elmrec(2 * e - 1) == kPublishedKind) ++NSEG;
    }
  }
}

void HLA_LINESYS_PACK(std::span<const std::int32_t> SYSREC, std::span<const std::int32_t> LINES,
                      std::span<const std::int32_t> LINECOPY, std::span<const std::int32_t> LINEREC,
                      std::span<const std::int32_t> ELMREC, std::span<const std::int32_t> ELMPROP,
                      std::span<const float> PROP, std::span<const std::int32_t> NODEREC,
                      std::span<const double> COORD, std::span<const double> ELFORCE, int ISYS,
                      int NLINES, int NNODE, int NCOORD, int STRIDE, int NPROP, double SCALE,
                      std::span<std::int32_t> OUTLINE, std::span<std::int32_t> OUTSEG,
                      std::span<std::int32_t> OUTNODE, std::span<double> OUTP1,
                      std::span<double> OUTP2, std::span<double> OUTCOORD,
                      std::span<double> OUTFORCE) {
  const IntView sysrec(SYSREC), lines(LINES), linecopy(LINECOPY), linerec(LINEREC), elmrec(ELMREC),
      elmprop(ELMPROP), noderec(NODEREC);
  const f1view<const float> prop(PROP);
  const f1view<const double> coord(COORD), elforce(ELFORCE);
  const f1view<std::int32_t> outline(OUTLINE), outseg(OUTSEG), outnode(OUTNODE);
  const f1view<double> outp1(OUTP1), outp2(OUTP2), outcoord(OUTCOORD), outforce(OUTFORCE);

  const int first_line = line_system_word(sysrec, ISYS, 1);
  // LINECOPY holds two words per position in LINES, so a system starting at position 4 copies from
  // word 7 on.
  const int copy_offset = 2 * (first_line - 1);
  for (int w = 1; w <= 2 * NLINES; ++w) outline(w) = linecopy(copy_offset + w);

  int s = 0;
  int next_point = 1;
  for (int l = 0; l < NLINES; ++l) {
    const int line = lines(first_line + l);
    const int first_element = linerec(2 * line - 1);
    const int elements = linerec(2 * line);
    for (int e = first_element; e < first_element + elements; ++e) {
      // Skipped elements advance neither the segment number nor the point range, so both stay
      // contiguous.
      if (elmrec(2 * e - 1) != kPublishedKind) continue;
      ++s;
      // ELMPROP gives the 1-based property record of the element. Words 6 and 7 are read, and
      // SCALE applies to the second alone.
      const std::ptrdiff_t entry = static_cast<std::ptrdiff_t>(elmprop(e) - 1) * NPROP;
      outp1(s) = static_cast<double>(prop(entry + 6));
      outp2(s) = static_cast<double>(prop(entry + 7)) * SCALE;
      const int points = elmrec(2 * e);
      // First and last point, both inclusive. Segments of 5 and 3 points get the ranges 1-5 and
      // 6-8.
      outseg(2 * s - 1) = next_point;
      outseg(2 * s) = next_point + points - 1;
      next_point += points;
    }
  }

  // Nodes, coordinates and forces are read from the first word of their arrays whatever ISYS is,
  // so the caller passes spans that begin with the data wanted.
  for (int w = 1; w <= 2 * NNODE; ++w) outnode(w) = noderec(w);
  for (int w = 1; w <= 3 * NCOORD; ++w) outcoord(w) = coord(w);

  for (int k = 1; k <= NNODE; ++k) {
    const std::ptrdiff_t f = 6 * static_cast<std::ptrdiff_t>(k - 1);
    const double f1 = std::hypot(elforce(f + 1), elforce(f + 2), elforce(f + 3));
    const double f2 = std::hypot(elforce(f + 4), elforce(f + 5), elforce(f + 6));
    // Mean magnitude of the two force vectors in the record: (3, 4, 0) and (0, 0, 7) give 5 and 7,
    // hence 6 times SCALE. One word in STRIDE is written and those between are left untouched.
    outforce(1 + static_cast<std::ptrdiff_t>(k - 1) * STRIDE) = SCALE * (f1 + f2) / 2.0;
  }
}

// Blends up to four stored profiles, chosen by the horizontal and vertical distance from anchor to
// fairlead, then lays the result in the vertical plane through both. NP is an output; POINTS needs
// 3 NP values, T and SEGVAL NP - 1.
void CATPRO(std::span<const std::int32_t> LINE, std::span<const float> LINEDATA,
            std::span<const float> FAIRLEAD, std::span<const float> PROFDATA, std::span<float> X,
            std::span<float> Z, std::span<float> T, std::span<double> POINTS,
            std::span<double> SEGVAL, int& NP, double SCALE) {
  const IntView line(LINE);
  const f1view<const float> linedata(LINEDATA), fairlead(FAIRLEAD), prof(PROFDATA);
  const f1view<float> x(X), z(Z), t(T);
  const f1view<double> points(POINTS), segval(SEGVAL);

  const int n1 = line(4);
  const int n2 = line(5);
  // Word k holds the start of the profiles in PROFDATA and word k + 1 the number of segments, one
  // less than the number of points.
  const int k = line(12) + 4 * line(10) + 14;
  const std::ptrdiff_t table = line(k);
  NP = line(k + 1) + 1;

  const float ax = linedata(12), ay = linedata(13), az = linedata(14);
  const float dx = fairlead(1) - ax;
  const float dy = fairlead(2) - ay;
  const float dz = fairlead(3) - az;
  const float h2 = dx * dx + dy * dy;
  const float h = std::sqrt(h2);
  // A fairlead straight above the anchor lays the profile along x.
  float cx = 1.0f, cy = 0.0f;
  if (h2 > 0.0f) {
    cx = dx / h;
    cy = dy / h;
  }

  // The n1 horizontal distances start at word 15, right after the anchor coordinates, and the n2
  // heights follow them.
  const std::span<const float> tabh = LINEDATA.subspan(14, static_cast<std::size_t>(n1));
  const std::span<const float> tabv =
      LINEDATA.subspan(14 + static_cast<std::size_t>(n1), static_cast<std::size_t>(n2));
  const ProfilePair col = horizontal_profile_pair(tabh, n1, h);
  const ProfilePair row = vertical_profile_pair(tabv, n2, dz);

  const std::ptrdiff_t block_words = 4 * static_cast<std::ptrdiff_t>(NP);
  // Value of row r at point p of the blend.
  auto blended = [&](int r, int p) {
    float sum = 0.0f;
    for (int b = 0; b < row.count; ++b) {
      for (int a = 0; a < col.count; ++a) {
        // Profiles are stored with the column running fastest, 4 words per point. With n1 = 3,
        // column 2 of row 2 lies 4 blocks after the start.
        const std::ptrdiff_t block =
            table + block_words * ((col.first + a - 1) +
                                   static_cast<std::ptrdiff_t>(n1) * (row.first + b - 1));
        sum += col.weight[a] * row.weight[b] * prof(block + (r - 1) + 4 * (p - 1));
      }
    }
    return sum;
  };
  for (int p = 1; p <= NP; ++p) {
    x(p) = blended(1, p);
    z(p) = blended(3, p);
    // A segment takes the tension at its far end, so the value at the first point is not used and
    // T has one entry fewer than X.
    if (p > 1) t(p - 1) = blended(4, p);
  }

  for (int p = 1; p < NP; ++p) {
    points(3 * p - 2) = static_cast<double>(ax) + static_cast<double>(cx) * x(p);
    points(3 * p - 1) = static_cast<double>(ay) + static_cast<double>(cy) * x(p);
    points(3 * p) = z(p);
    segval(p) = SCALE * t(p);
  }
  // The last point is the fairlead itself rather than the blended value, so the drawn line meets
  // it exactly even when the distance lies outside the tables.
  for (int c = 1; c <= 3; ++c) points(3 * (NP - 1) + c) = fairlead(c);
}

}  // namespace tendra
