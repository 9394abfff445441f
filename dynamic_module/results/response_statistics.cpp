/*
 * Accumulates power sums of response samples and turns them into statistics, printed envelope
 * tables and key-results curves. STAACC adds one sample to one record per call, and PRIENV must
 * follow the last sample because it divides the sums by N. PRIENV first converts the records with
 * stat_output, then hands the finished ONOD and OELE with the line topology to the table and curve
 * writers through an EnvelopeRun. Those writers work on the float output records and do not go
 * back to the sums, so the conversion has to come first.
 */
#include "dynamic_module/results/response_statistics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/run_header.h"
#include "base/units.h"
#include "database/dms_messages.h"

namespace tendra {

namespace {

constexpr int kStatWords = 8;
constexpr int kStatElementQuantities = 18;
// Floats per node and per element in the output: 3 components of 8 words give 24, and 18
// quantities of 8 words give 144.
constexpr std::size_t kStatNodeOut = 24, kStatElementOut = 144;

std::size_t stz(long long k) {
  return static_cast<std::size_t>(k);
}

// Element quantities (from 0) reported without the static value: the
// resultant curvatures and moments are totals.
bool stat_is_resultant(int q) {
  // These are the quantities 11, 12, 17 and 18 when counted from 1, as EnvelopeRun::elem counts
  // them; the index here is one lower.
  return q == 10 || q == 11 || q == 16 || q == 17;
}

// The output record of one statistics record.
void stat_output(std::span<const double> rec, int N, int IANAL, double DT, bool resultant,
                 std::span<float> out) {
  const double m = rec[3] / N;
  // The variance is the mean square minus the squared mean. For a nearly constant signal rounding
  // can push this slightly below zero, and the clamp keeps the square root from giving NaN.
  const double v = std::max(rec[4] / N - m * m, 0.0);
  const double sigma = std::sqrt(v);
  double skew = 0.0, kurt = 0.0;
  // Central moments follow from the raw sums by binomial expansion, so no second pass over the
  // samples is needed. Samples 0, 0, 3 give m = 1, v = 2, a third moment of 9 - 9 + 2 = 2 and a
  // skewness of about 0.71. The kurtosis is 6 / 4 = 1.5; 3 is not subtracted, so a normal process
  // gives 3. A constant signal keeps both at 0 instead of dividing by zero.
  if (sigma > 0.0) {
    const double s2 = rec[4] / N, s3 = rec[5] / N, s4 = rec[6] / N;
    skew = (s3 - 3.0 * m * s2 + 2.0 * m * m * m) / (sigma * sigma * sigma);
    kurt = (s4 - 4.0 * m * s3 + 6.0 * m * m * s2 - 3.0 * m * m * m * m) / (v * v);
  }
  // The counter starts at magnitude 1, hence the subtraction. Two crossings make one period, so
  // the divisor is half the count: N = 400, DT = 0.5 and a counter of -21 give 20 crossings and
  // 0.75 * 200 / 10 = 15. The threshold also keeps the divisor away from zero.
  const double crossings = std::abs(rec[7]) - 1.0;
  const double period =
      IANAL == 3 && std::abs(rec[7]) > 10.0 ? 0.75 * N * DT / (0.5 * crossings) : 0.0;
  out[0] = static_cast<float>(rec[0]);
  out[1] = static_cast<float>(rec[1]);
  out[2] = static_cast<float>(rec[2]);
  // The samples are taken relative to the static value, which is added back to the mean here;
  // resultants are already totals. The minimum and maximum above stay relative to the static
  // value, so readers that want totals must add word 2 themselves.
  out[3] = static_cast<float>(resultant ? m : rec[1] + m);
  out[4] = static_cast<float>(sigma);
  out[5] = static_cast<float>(skew);
  out[6] = static_cast<float>(kurt);
  out[7] = static_cast<float>(period);
}

// What the print tables and key-results blocks read.
struct EnvelopeRun {
  // The spans only refer to the caller's arrays, so the run must not outlive the PRIENV call that
  // builds it. The members are filled by position there, and reordering them would silently change
  // their meaning.
  int IANAL, NDOF, NLIN, NW;
  std::span<const float> ONOD, OELE;
  std::span<const std::int32_t> LINFEM, MPMNPC, MNPC;
  std::span<const double> RAELDA;
  std::string time, length, force;
  int unit, kvx;

  // Word w (from 1) of the output record of node n, component c (from 0).
  float node(int n, int c, int w) const {
    // The component counts from 0 but node and word from 1. Node 2, component 2, word 3 is at 24 +
    // 16 + 2 = 42.
    return ONOD[kStatNodeOut * stz(n - 1) + kStatWords * stz(c) + stz(w - 1)];
  }
  // Word w of element e, quantity q (from 1).
  float elem(int e, int q, int w) const {
    // Unlike the node components, the quantity counts from 1 here. Element 2, quantity 3, word 5
    // is at 144 + 16 + 4 = 164.
    return OELE[kStatElementOut * stz(e - 1) + kStatWords * stz(q - 1) + stz(w - 1)];
  }
  int first(int l) const { return LINFEM[stz(2 * (l - 1))]; }
  int last(int l) const { return LINFEM[stz(2 * (l - 1) + 1)]; }
  double length_of(int e) const { return RAELDA[stz(NW) * stz(e - 1)]; }
  // MPMNPC gives the position, from 1, where the element's nodes start in MNPC; `end` is 1 or 2. A
  // start of 5 and end 2 read index 5.
  int end_node(int e, int end) const { return MNPC[stz(MPMNPC[stz(e - 1)] - 1 + end - 1)]; }
  // The three words a table prints: extremes or mean and deviation.
  std::array<int, 3> words() const {
    // The order has to match the column headings that envelope_header chooses for the same IANAL,
    // with the static value in the middle in both cases.
    return IANAL == 2 ? std::array<int, 3>{1, 2, 3} : std::array<int, 3>{4, 2, 5};
  }
};

// One blank and the three printed words of a record.
template <class Get>
void envelope_group(Line& ln, const EnvelopeRun& r, Get get) {
  // A group is 1 + 3 * (1 + 11) = 37 characters wide. envelope_header builds its headings to the
  // same width, so a change here must be made there too.
  ln.X(1);
  for (const int w : r.words()) ln.X(1).PE(get(w), 11, 3);
}

// Title, dashes and the heading lines of a table.
void envelope_header(const EnvelopeRun& r, std::string_view title, std::string_view left_words,
                     std::string_view left_under, std::span<const std::string_view> groups,
                     std::span<const std::string_view> under) {
  PAGHDR(r.unit);
  unit_write(r.unit, Line().X(3).A(title).str());
  unit_write(r.unit, Line().X(3).A(std::string(title.size(), '-')).str());
  unit_write(r.unit, "");
  Line a, b, c;
  a.A(std::string(left_words.size(), ' '));
  b.A(left_words);
  c.A(left_under);
  // The displacement table is recognised by its group names, because its headings differ from the
  // others when mean and deviation are printed. Renaming "X-DIRECTION" in the caller would switch
  // the headings.
  const bool displacement = groups.size() == 3 && groups[0] == "X-DIRECTION";
  for (std::size_t g = 0; g < groups.size(); ++g) {
    // The padding brings each group heading to the 37 characters of a data group: "AXIAL FORCE"
    // takes 2 + 11 + 24. The min limits the size at 35 so that the unsigned subtraction cannot
    // wrap around.
    a.X(2).A(groups[g]).A(std::string(36 - std::min<std::size_t>(groups[g].size(), 35) - 1, ' '));
    std::array<std::string_view, 3> top{}, bottom{};
    if (r.IANAL == 2) {
      top = {"MIN", "STATIC", "MAX"};
      bottom = {"DYNAMIC", under[g], "DYNAMIC"};
    } else if (displacement) {
      top = {"MEAN", "STATIC", "STANDARD"};
      bottom = {"COORD.", "COORD.", "DEVIATION"};
    } else {
      top = {"MEAN", "STATIC", "STD"};
      bottom = {"", under[g], ""};
    }
    b.X(1);
    c.X(1);
    for (int k = 0; k < 3; ++k) {
      b.X(1).A(top[stz(k)], 11);
      c.X(1).A(bottom[stz(k)], 11);
    }
  }
  for (const Line* ln : {&a, &b, &c}) {
    std::string text = ln->str();
    // For an all-blank line find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
    // text is erased and an empty line is written.
    text.erase(text.find_last_not_of(' ') + 1);
    unit_write(r.unit, text);
  }
  unit_write(r.unit, "");
}

void envelope_print_displacements(const EnvelopeRun& r, int NNOD) {
  static constexpr std::array<std::string_view, 3> groups = {"X-DIRECTION", "Y-DIRECTION",
                                                             "Z-DIRECTION"};
  static constexpr std::array<std::string_view, 3> under = {"COORD.", "COORD.", "COORD."};
  envelope_header(r, "DISPLACEMENT ENVELOPE CURVE", "   NODE", "       ", groups, under);
  for (int n = 1; n <= NNOD; ++n) {
    Line ln;
    // Three blanks and a number of width 4 fill the 7 characters of the left heading "   NODE";
    // the force table relies on the same width.
    ln.X(3).I(n, 4);
    for (int c = 0; c < 3; ++c) envelope_group(ln, r, [&](int w) { return r.node(n, c, w); });
    unit_write(r.unit, ln.str());
  }
}

void envelope_print_forces(const EnvelopeRun& r) {
  static constexpr std::array<std::string_view, 2> groups = {"AXIAL FORCE", "TORSIONAL MOMENT"};
  static constexpr std::array<std::string_view, 2> under = {"FORCE", "MOMENT"};
  // Without rotational freedoms the torsion group is dropped from the headings, and the same NDOF
  // test below drops it from the rows.
  const std::size_t ng = r.NDOF > 3 ? 2 : 1;
  envelope_header(r, "FORCE ENVELOPE CURVES", "   ELEM", "       ",
                  std::span(groups).first(ng), std::span(under).first(ng));
  for (int l = 1; l <= r.NLIN; ++l) {
    for (int e = r.first(l); e <= r.last(l); ++e) {
      Line ln;
      ln.X(3).I(e, 4);
      envelope_group(ln, r, [&](int w) { return r.elem(e, 1, w); });
      if (r.NDOF > 3) envelope_group(ln, r, [&](int w) { return r.elem(e, 2, w); });
      unit_write(r.unit, ln.str());
    }
  }
}

// Two lines per element: the end-1 quantities q1 and the end-2 ones q2.
void envelope_print_ends(const EnvelopeRun& r, std::string_view title,
                         std::span<const std::string_view> groups,
                         std::span<const std::string_view> under, std::span<const int> q1,
                         std::span<const int> q2) {
  envelope_header(r, title, " ELEM  END ", "           ", groups, under);
  for (int l = 1; l <= r.NLIN; ++l) {
    for (int e = r.first(l); e <= r.last(l); ++e) {
      Line a, b;
      // Both rows start with 11 characters, the length of " ELEM  END ". The element number
      // appears on the first row only, and the second is indented to match.
      a.I(e, 5).X(1).A("END 1");
      b.X(6).A("END 2");
      for (const int q : q1) envelope_group(a, r, [&](int w) { return r.elem(e, q, w); });
      for (const int q : q2) envelope_group(b, r, [&](int w) { return r.elem(e, q, w); });
      unit_write(r.unit, a.str());
      unit_write(r.unit, b.str());
      unit_write(r.unit, "");
    }
  }
}

// One key-results block kind of one group: title, subtitle (empty: none),
// YLABEL text, LEGENDS text and the values of a row.
struct EnvelopeBlock {
  std::string title, subtitle, ylabel, legends;
  int level;
};

// Selects where rows are placed and what the values callback receives: a node number, an element
// number, or an element number whose negative sign means end 1. The sign works because element
// numbers start at 1.
enum class EnvelopeRows { kNodes, kMidpoints, kEnds };

// The block for every line, rows at arc length through all lines.
template <class Values>
void envelope_blocks(const EnvelopeRun& r, const EnvelopeBlock& b, EnvelopeRows rows,
                     Values values) {
  double s = 0.0;
  for (int l = 1; l <= r.NLIN; ++l) {
    const std::string name = Line().A(b.title).A(", line").I(l, 4).str();
    unit_write(r.kvx, "MATRIX    " + name);
    unit_write(r.kvx, "TITLE     " + name);
    if (!b.subtitle.empty()) unit_write(r.kvx, "SUBTITLE  " + b.subtitle);
    unit_write(r.kvx, "XLABEL    Line length [" + r.length + "]");
    unit_write(r.kvx, "YLABEL    " + b.ylabel);
    unit_write(r.kvx, "LEGENDS   " + b.legends);
    bool first_row = true;
    // Only the first row of a block carries the VALUES keyword; later rows have blanks of the same
    // width. The flag is declared inside the line loop, so every block begins with the keyword
    // again.
    const auto row = [&](double x, const std::vector<float>& v) {
      Line ln;
      ln.A(first_row ? "VALUES    " : "          ").PE(x, 14, 6);
      for (const float f : v) ln.X(1).PE(f, 11, 3);
      unit_write(r.kvx, ln.str());
      first_row = false;
    };
    for (int e = r.first(l); e <= r.last(l); ++e) {
      const double len = r.length_of(e);
      if (rows == EnvelopeRows::kNodes) {
        row(s, values(r.end_node(e, 1)));
        // Each element writes its first node and only the last one adds its second, so shared
        // nodes are not repeated. Two elements of length 10 give rows at 0, 10 and 20.
        if (e == r.last(l)) row(s + len, values(r.end_node(e, 2)));
      } else if (rows == EnvelopeRows::kMidpoints) {
        row(s + 0.5 * len, values(e));
      } else {
        // Both ends are written for each element, so an inner node gives two rows at the same x.
        // This keeps a jump between neighbouring elements visible.
        row(s, values(-e));
        row(s + len, values(e));
      }
      s += len;
    }
  }
}

// The six block kinds of a group: envelope, mean, deviation, skewness,
// kurtosis, period; `what` the group's word in titles ("Displacement").
std::array<EnvelopeBlock, 6> envelope_kinds(std::string_view what, const std::string& unit_text,
                                            const std::string& time, std::string_view envelope,
                                            std::string_view subtitle,
                                            const std::string& env_legends,
                                            const std::string& legends) {
  const std::string w(what);
  // The order must agree with kWord in envelope_key_results, which finds the statistic by the same
  // index. The last number is the lowest level that writes the block: level 1 gives the envelope
  // alone, 3 adds mean, deviation and period, and 4 adds skewness and kurtosis.
  return {{{std::string(envelope), std::string(subtitle), "[" + unit_text + "]", env_legends, 1},
           {w + " mean value", "", "Mean value [" + unit_text + "]", legends, 3},
           {w + " standard deviation", "", "Standard deviation [" + unit_text + "]", legends, 3},
           {w + " skewness", "", "Skewness", legends, 4},
           {w + " kurtosis", "", "Kurtosis", legends, 4},
           {w + " mean-crossing period", "", "Period [" + time + "]", legends, 3}}};
}

void envelope_key_results(const EnvelopeRun& r, int L, bool disp, bool forc, bool curv) {
  // Statistic words of the block kinds after the envelope.
  static constexpr std::array<int, 6> kWord = {0, 4, 5, 6, 7, 8};
  if (disp) {
    const auto kinds = envelope_kinds(
        "Displacement", r.length, r.time, "Displacement envelope curves",
        "Dynamic min and max values",
        "'COORD' 'X-MIN' 'X-MAX' 'Y-MIN'   'Y-MAX' 'Z-MIN' 'Z-MAX' ", "'COORD' 'X' 'Y' 'Z' ");
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (L < kinds[k].level) continue;
      envelope_blocks(r, kinds[k], EnvelopeRows::kNodes, [&](int n) {
        std::vector<float> v;
        for (int c = 0; c < 3; ++c) {
          if (k == 0) {
            // Displacement extremes are written without the static value, as the block's subtitle
            // says, while the force block below adds it.
            v.push_back(r.node(n, c, 1));
            v.push_back(r.node(n, c, 3));
          } else {
            v.push_back(r.node(n, c, kWord[k]));
          }
        }
        return v;
      });
    }
  }
  if (forc) {
    const auto kinds = envelope_kinds("Force", r.force, r.time, "Force envelope curve",
                                      "Total min and max values", "'COORD' 'F-MIN' 'F-MAX' ",
                                      "'COORD' 'EFF. TENSION' ");
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (L < kinds[k].level) continue;
      envelope_blocks(r, kinds[k], EnvelopeRows::kMidpoints, [&](int e) {
        // The stored extremes are relative to the static force, so it is added to get totals: a
        // static value of 100 with extremes -20 and 35 gives 80 and 135.
        if (k == 0) return std::vector<float>{r.elem(e, 1, 1) + r.elem(e, 1, 2),
                                              r.elem(e, 1, 3) + r.elem(e, 1, 2)};
        return std::vector<float>{r.elem(e, 1, kWord[k])};
      });
    }
  }
  if (r.NDOF <= 3) return;
  // Moments and curvatures: rows at both ends, quantities (a, b, total)
  // of end 1, then of end 2; a negative element number is its end 1.
  const auto ends = [&](const std::array<EnvelopeBlock, 6>& kinds, std::array<int, 3> q1,
                        std::array<int, 3> q2) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      if (L < kinds[k].level) continue;
      envelope_blocks(r, kinds[k], EnvelopeRows::kEnds, [&](int signed_e) {
        const int e = std::abs(signed_e);
        const std::array<int, 3> q = signed_e < 0 ? q1 : q2;
        // The resultant, q[2], contributes its maximum alone and without the static value, being a
        // total already. The other block kinds write only the two components.
        if (k == 0) {
          return std::vector<float>{r.elem(e, q[0], 1) + r.elem(e, q[0], 2),
                                    r.elem(e, q[0], 3) + r.elem(e, q[0], 2),
                                    r.elem(e, q[1], 1) + r.elem(e, q[1], 2),
                                    r.elem(e, q[1], 3) + r.elem(e, q[1], 2), r.elem(e, q[2], 3)};
        }
        return std::vector<float>{r.elem(e, q[0], kWord[k]), r.elem(e, q[1], kWord[k])};
      });
    }
  };
  if (forc) {
    const std::string fl = r.force + "*" + r.length;
    ends(envelope_kinds("Moment", fl, r.time, "Moment envelope curves", "Total min and max values",
                        "'COORD' 'MY-MIN' 'MY-MAX'  'MZ-MIN' 'MZ-MAX' 'MTOT-MAX' ",
                        "'COORD' 'MY' 'MZ' "),
         {3, 5, 17}, {4, 6, 18});
  }
  if (curv) {
    ends(envelope_kinds("Curvature", "1/" + r.length, r.time, "Curvature envelope curves",
                        "Dynamic min and max values",
                        "'COORD' 'CY-MIN' 'CY-MAX'  'CZ-MIN' 'CZ-MAX' 'CTOT-MAX' ",
                        "'COORD' 'CY' 'CZ' "),
         {7, 9, 11}, {8, 10, 12});
  }
}

// Unit name k (1 time, 2 length, 4 force) without trailing blanks.
bool envelope_unit_name(int k, std::string& name, int unit) {
  std::array<std::string, 4> names;
  int ierr = 0;
  SAVUNI(names, k, unit, ierr);
  // On failure `name` is left as it was, and PRIENV stops before any table is printed. A name that
  // is all blank counts as success and becomes empty.
  if (ierr != 0) return false;
  name = names[0];
  const auto end = name.find_last_not_of(' ');
  name = end == std::string::npos ? std::string() : name.substr(0, end + 1);
  return true;
}

}  // namespace

void STAACC(std::span<double> STAT, double X, int N, int ICROSS) {
  // The record is not initialised here, not even for N = 1. The caller must start it with zero
  // sums and suitable starting extremes, otherwise old values carry over into the results.
  STAT[0] = std::min(STAT[0], X);
  STAT[2] = std::max(STAT[2], X);
  const double x2 = X * X;
  STAT[3] += X;
  STAT[4] += x2;
  STAT[5] += x2 * X;
  STAT[6] += x2 * x2;
  if (N == 1) {
    STAT[7] = X < 0.0 ? -1.0 : 1.0;
  } else if (ICROSS == 1) {
    // The sum already contains X, so the mean includes the current sample. Moving this test above
    // the updates would change the crossings counted.
    const double d = X - STAT[3] / N;
    // A crossing is counted when X lies on the other side of the mean than the counter's sign; a
    // sample exactly on the mean changes nothing. Samples 2, 4, 0 give counters 1, 1, -2: the last
    // mean is 2 and d = -2, so one crossing is recorded.
    if (STAT[7] * d < 0.0) STAT[7] = std::copysign(std::abs(STAT[7]) + 1.0, d);
  }
}

void PRIENV(int IANAL, int IDISP, int IFORC, int ICURV, const std::array<int, 3>& PRINT,
            std::span<const double> SNOD,
            std::span<const double> SELE, std::span<float> ONOD, std::span<float> OELE, int NNOD,
            int NEL, int NDOF, int N, int LKEY, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MNPC,
            std::span<const double> RAELDA, int NLIN, int NW, double DT, int unit, int& IERR) {
  IERR = 0;
  // One sample has no spread to report. The output arrays are left untouched in this case, so a
  // caller cannot assume that they were filled.
  if (N <= 1) return;
  const int kvx = INSPAR(64);
  const std::string kvx_name = unit_file_name(kvx);

  // Wide counters keep 3 * NNOD and the offset 8 * k from overflowing int in large models.
  for (long long k = 0; k < 3LL * NNOD; ++k) {
    stat_output(SNOD.subspan(stz(kStatWords * k), kStatWords), N, IANAL, DT, false,
                ONOD.subspan(stz(kStatWords * k), kStatWords));
  }
  for (long long k = 0; k < static_cast<long long>(kStatElementQuantities) * NEL; ++k) {
    // The remainder by 18 recovers the quantity, from 0, within its element, which decides whether
    // the static value is added to the mean.
    stat_output(SELE.subspan(stz(kStatWords * k), kStatWords), N, IANAL, DT,
                stat_is_resultant(static_cast<int>(k % kStatElementQuantities)),
                OELE.subspan(stz(kStatWords * k), kStatWords));
  }

  EnvelopeRun r{IANAL, NDOF, NLIN, NW, ONOD, OELE, LINFEM, MPMNPC, MNPC, RAELDA, {}, {}, {},
                unit, kvx};
  // A missing name ends the routine with no table or curve written, but the output records above
  // are complete by then.
  if (!envelope_unit_name(1, r.time, unit) || !envelope_unit_name(2, r.length, unit) ||
      !envelope_unit_name(4, r.force, unit)) {
    IERR = 1;
    ERRRTN("PRIENV", 1000, unit, IERR);
    return;
  }

  const bool disp = IDISP > 0, forc = IFORC > 0, curv = ICURV > 0;
  // The print options choose the tables; the key-results file takes every
  // envelope computed, whatever is printed.
  const bool pdisp = disp && PRINT[0] > 0, pforc = forc && PRINT[1] > 0,
             pcurv = curv && PRINT[2] > 0;
  if (pdisp) envelope_print_displacements(r, NNOD);
  if (pforc) envelope_print_forces(r);
  if (pforc && NDOF > 3) {
    static constexpr std::array<std::string_view, 2> groups = {"Y-AXIS BENDING MOMENT",
                                                               "Z-AXIS BENDING MOMENT"};
    static constexpr std::array<std::string_view, 2> under = {"MOMENT", "MOMENT"};
    static constexpr std::array<int, 2> q1 = {3, 5}, q2 = {4, 6};
    envelope_print_ends(r, "FORCE ENVELOPE CURVES (BENDING MOMENTS)", groups, under, q1, q2);
  }
  if (pcurv && NDOF > 3) {
    static constexpr std::array<std::string_view, 3> groups = {
        "CURVATURES ABOUT LOCAL Y-AXIS", "CURVATURES ABOUT LOCAL Z-AXIS", "RESULTING CURVATURES"};
    static constexpr std::array<std::string_view, 3> under = {"CURVATURES", "CURVATURES",
                                                              "TOTAL"};
    static constexpr std::array<int, 3> q1 = {7, 9, 11}, q2 = {8, 10, 12};
    envelope_print_ends(r, "CURVATURE ENVELOPE CURVES", groups, under, q1, q2);
  }

  // Only the magnitude of LKEY counts as the level; its sign has no effect here. The tables are
  // already printed at this point, so level 0 skips just the curves.
  const int L = std::abs(LKEY);
  if (L == 0) return;
  envelope_key_results(r, L, disp, forc, curv);
  if (disp || forc || curv) {
    unit_write(unit, "");
    unit_write(unit, Line().X(3).A("ENVELOPE CURVES WRITTEN TO FILE ").A(kvx_name).str());
    unit_write_empty(unit, 2);
  }
}

}  // namespace tendra
