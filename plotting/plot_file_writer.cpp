/*
 * Builds one plot at a time in the shared plot-interface state and writes it to the open plot file
 * as a group of numbered arrays. PIINPL starts a plot: it resets the control block and texts,
 * takes the next plot number and raises the plot_initiated flag that the other setters test
 * through PIINCH. PLSIPC then fills control words and PITX01 to PITX03 fill text strings, in
 * whatever order the caller likes. PISTPL finishes by having PICHCD check the control block, then
 * writes the data arrays, the directory, the identification texts and last the key. Errors that
 * call PIABRT lower the flag, so later calls are refused until PIINPL runs again.
 */
#include "plotting/plot_file_writer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/result_files.h"
#include "plotting/plot_file_reader.h"

namespace tendra {

namespace {

// gfortran's run-time status for a format it cannot apply to the item.
constexpr int kMergeFormatStatus = 5006;
// Length of the merged line and also the width to which PITX01 pads a text before cutting it to
// its slot.
constexpr std::size_t kMergeLine = 100;

// Messages are dropped when IPRI is below 1, so callers must rely on IERR and not on the output.
void plot_writer_say(int IPRI, const std::string& text) {
  if (IPRI > 0) unit_write(IPRI, text);
}

std::string plot_writer_msg(std::string_view text) {
  return "       " + std::string(text);
}

// Set IERR before calling: it is handed to ERRRTN with the label, and with IPRI below 1 it stays
// exactly as the caller set it.
void plot_writer_report(std::string_view name, int label, int IPRI, int& IERR) {
  if (IPRI > 0) ERRRTN(name, label, IPRI, IERR);
}

// Takes the one-based IPCOM word number and does no range check. PLSIPC tests its INDEX before
// coming here; the other callers pass constants or sums that stay within 128.
std::int32_t& writer_ipcom_at(PlotInterfaceState& s, int i) {
  return s.ipcom[static_cast<std::size_t>(i - 1)];
}

// Same one-based numbering for a block passed in by a caller. PICHCD reads up to word 24, so the
// span must hold at least that many.
int writer_ipcom_of(std::span<const std::int32_t> ipcom, int i) {
  return ipcom[static_cast<std::size_t>(i - 1)];
}

// One edit descriptor of the merge format: Iw, Fw.d, Ew.d or 1PEw.d.
struct MergeDescriptor {
  char kind = ' ';  // 'I', 'F', 'E' or 'P' (1PE)
  int w = 0;
  int d = 0;
};

// Reads digits from `t` at `pos`; none gives nothing. Widths beyond the line
// are kept as a large value: such a field never fits.
std::optional<int> merge_number(const std::string& t, std::size_t& pos) {
  const std::size_t start = pos;
  long v = 0;
  while (pos < t.size() && std::isdigit(static_cast<unsigned char>(t[pos]))) {
    // Capping at each digit keeps the product small: v is at most 100000 before the next digit, so
    // it never exceeds 1000009 and a long run of digits cannot overflow.
    v = std::min(v * 10 + (t[pos] - '0'), 100000L);
    ++pos;
  }
  if (pos == start) return std::nullopt;
  return static_cast<int>(v);
}

// The descriptor of the format "(A," FMT ",A)", blanks ignored and letters in
// either case, as the run time reads it; nothing for any other format.
std::optional<MergeDescriptor> parse_merge_format(std::string_view form) {
  std::string t;
  for (char c : form) {
    if (c != ' ') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  // Seven characters is the shortest case, three on each side plus one for the descriptor. The
  // size test comes first so that the prefix and suffix cannot overlap and the substr below has a
  // valid length.
  if (t.size() < 7 || t.compare(0, 3, "(A,") != 0 || t.compare(t.size() - 3, 3, ",A)") != 0) {
    return std::nullopt;
  }
  // Worked case: "(A,F8.3,A)" has 10 characters, so the body is the 4 characters "F8.3", giving
  // kind F, w 8 and d 3.
  const std::string body = t.substr(3, t.size() - 6);
  MergeDescriptor m;
  std::size_t pos = 0;
  // The scale factor is accepted only as the fixed prefix 1PE, and is tested first because the
  // single-letter branch looks at the first character alone.
  if (body.compare(0, 3, "1PE") == 0) {
    m.kind = 'P';
    pos = 3;
  } else if (!body.empty() && (body[0] == 'I' || body[0] == 'F' || body[0] == 'E')) {
    m.kind = body[0];
    pos = 1;
  } else {
    return std::nullopt;
  }
  const std::optional<int> w = merge_number(body, pos);
  if (!w) return std::nullopt;
  m.w = *w;
  if (m.kind != 'I') {
    if (pos >= body.size() || body[pos] != '.') return std::nullopt;
    ++pos;
    const std::optional<int> d = merge_number(body, pos);
    if (!d) return std::nullopt;
    m.d = *d;
  }
  if (pos != body.size()) return std::nullopt;
  // The field writers need a width for the exponent forms.
  if ((m.kind == 'E' || m.kind == 'P') && m.w < 1) return std::nullopt;
  return m;
}

// "(A," FMT ",A)" with FMT cut to 9 characters and its trailing blanks,
// padded to 12.
std::string merge_format(std::string_view FMT) {
  // FMT "I5" becomes "(A,I5,A)", 8 characters, and gets 4 blanks to reach 12. The blanks matter
  // only in the error message, since the parser skips them.
  std::string f(FMT.substr(0, std::min<std::size_t>(FMT.size(), 9)));
  f = trim_trailing(f);
  std::string form = "(A," + f + ",A)";
  if (form.size() < 12) form.resize(12, ' ');
  return form;
}

// Writes the merged line as the run time writes into a 100-character
// internal record: an item that does not fit ends the record (a status the
// writer does not treat as an error) and leaves what was written.
std::string merge_line(std::string_view TEXT1, const std::string& field, std::string_view TEXT2) {
  std::string line;
  // Items go in whole or not at all, and the first that does not fit ends the loop. With 60, 10
  // and 40 characters the line reaches 70; the third would make 110, so it is left out and blanks
  // fill the rest.
  for (std::string_view item : {TEXT1, std::string_view(field), TEXT2}) {
    if (line.size() + item.size() > kMergeLine) break;
    line += item;
  }
  line.resize(kMergeLine, ' ');
  return line;
}

// The common part of PITX02 and PITX03: `field` gives the value's field for
// a descriptor, or nothing when the descriptor does not suit the value.
template <class Field>
void merge_plot_text(std::string_view name, int ITXTNO, std::string_view TEXT1,
                     std::string_view TEXT2, std::string_view FMT, std::string_view JUST, int IPRI,
                     int& IERR, Field field) {
  // The value is formatted before any text is stored, so a bad format leaves the text string as it
  // was. That path does not call PIABRT, and the plot stays initiated. A failure inside PITX01 can
  // abort it, and a truncation warning from there is reported again under label 300.
  IERR = 0;
  PIINCH(IPRI, IERR);
  if (IERR < 0) {
    plot_writer_report(name, 100, IPRI, IERR);
    return;
  }
  const std::string form = merge_format(FMT);
  const std::optional<MergeDescriptor> m = parse_merge_format(form);
  // Two causes end in the same error: a format that does not parse, and a descriptor of the wrong
  // kind for the value, such as F8.3 for an integer.
  const std::optional<std::string> f = m ? field(*m) : std::nullopt;
  if (!f) {
    IERR = -kMergeFormatStatus;
    plot_writer_report(name, 200, IPRI, IERR);
    plot_writer_say(IPRI, plot_writer_msg("Error in variable format used for merging plot text"));
    plot_writer_say(IPRI, plot_writer_msg("Format specification   : " + form));
    plot_writer_say(IPRI, plot_writer_msg(Line().A("Fortran run time status: ").I(IERR, 5).str()));
    return;
  }
  PITX01(ITXTNO, merge_line(TEXT1, *f, TEXT2), JUST, IPRI, IERR);
  if (IERR != 0) plot_writer_report(name, 300, IPRI, IERR);
}

void chcd_line(int IPRI, const std::string& text) {
  plot_writer_say(IPRI, plot_writer_msg(text));
}

constexpr const char* kChcdHeading = "   *** ERROR IN MAIN CONTROL DATA FOR CURRENT PLOT";
constexpr const char* kChcdZero = "Zero or negative value not legal:";
constexpr const char* kChcdInconsistent = "Inconsistent combination of parameters:";

}  // namespace

// The gate for the setters and PISTPL. It looks only at the flag, which PIINPL raises and PIABRT
// lowers; it says nothing about whether the control data are complete.
void PIINCH(int IPRI, int& IERR) {
  IERR = 0;
  if (plot_interface_state().plot_initiated) return;
  IERR = -1;
  plot_writer_report("PIINCH", 101, IPRI, IERR);
  plot_writer_say(IPRI, plot_writer_msg("No plot initiated - routine PIINPL not called"));
}

// Only the flag is lowered. The control block and texts keep their contents until PIINPL refills
// them, and arrays already written to the file are not removed here.
void PIABRT(int IPRI) {
  plot_interface_state().plot_initiated = false;
  plot_writer_say(IPRI, "   *** CURRENT PLOT ABORTED!");
}

// The key must already be loaded, because the plot number is taken from it. An IPLTTY outside 1-4
// is not refused here: it gets a string count of 0 and is caught by PICHCD under label 11. Call
// this for each new plot, since PISTPL does not advance current_plot.
void PIINPL(int IPLTTY, int IPRI, int& IERR) {
  (void)IPRI;
  IERR = 0;
  PlotInterfaceState& s = plot_interface_state();
  s.ipcom.fill(0);
  writer_ipcom_at(s, 1) = IPLTTY;
  // Defaults for a single-set 2D plot: one X-set and one Y-set, both with storage type 1, and one
  // set in total. The point counts stay 0, so the caller has to supply them through PLSIPC. Type 4
  // adds the same defaults for Z.
  for (int w : {3, 5, 6, 8, 12}) writer_ipcom_at(s, w) = 1;
  if (IPLTTY == 4) {
    writer_ipcom_at(s, 9) = 1;
    writer_ipcom_at(s, 11) = 1;
  }
  // Number of text strings of the plot type.
  constexpr std::array<int, 4> kStrings = {30, 32, 34, 35};
  writer_ipcom_at(s, 21) =
      IPLTTY >= 1 && IPLTTY <= 4 ? kStrings[static_cast<std::size_t>(IPLTTY - 1)] : 0;
  writer_ipcom_at(s, 22) = -1;
  plot_text_layout(s, IPLTTY);
  s.text.fill(pack4("    "));
  s.id_text.fill(pack4("    "));
  // key[7] counts the plots stored, and PISTPL raises it only at the end, so an aborted plot's
  // number is handed out again.
  s.current_plot = s.key[7] + 1;
  s.plot_initiated = true;
}

// VALUE is stored unchecked; PICHCD judges the combination later, which lets callers set words in
// any order. Words 12 and 13 can be set here, but PISTPL recomputes them. A bad INDEX aborts the
// whole plot.
void PLSIPC(int INDEX, int VALUE, int IPRI, int& IERR) {
  IERR = 0;
  PIINCH(IPRI, IERR);
  if (IERR < 0) {
    plot_writer_report("PLSIPC", 990, IPRI, IERR);
    return;
  }
  if (INDEX < 1 || INDEX > kPlotControlWords) {
    IERR = -1;
    plot_writer_report("PLSIPC", 101, IPRI, IERR);
    plot_writer_say(IPRI, "");
    plot_writer_say(IPRI, "");
    plot_writer_say(IPRI, plot_writer_msg("Plot control data (IPCOM) has dimension 128"));
    plot_writer_say(
        IPRI, plot_writer_msg(Line().A("Attempt to change IPCOM(").I(INDEX, 5, 5).A(")").str()));
    PIABRT(IPRI);
    return;
  }
  // The plot type is fixed because PIINPL has already derived the defaults, the string count and
  // the text layout from it. Changing it alone would leave those out of step.
  if (INDEX == 1) {
    IERR = -2;
    plot_writer_report("PLSIPC", 102, IPRI, IERR);
    plot_writer_say(IPRI, "");
    plot_writer_say(IPRI, "");
    plot_writer_say(IPRI,
                    plot_writer_msg("IPCOM(1) (plot type) can only be set by routine PIINPL"));
    PIABRT(IPRI);
    return;
  }
  writer_ipcom_at(plot_interface_state(), INDEX) = VALUE;
}

// ITXTNO 0 addresses the identification text and 1-100 the picture-text strings. Negative IERR
// means the text was refused, and an unused string number also aborts the plot. IERR 2 is only a
// warning: the text is stored, cut to its slot.
void PITX01(int ITXTNO, std::string_view TEXT, std::string_view JUST, int IPRI, int& IERR) {
  IERR = 0;
  PIINCH(IPRI, IERR);
  if (IERR < 0) {
    plot_writer_report("PITX01", 990, IPRI, IERR);
    return;
  }
  PlotInterfaceState& s = plot_interface_state();
  const int type = writer_ipcom_at(s, 1);
  const bool string_no = ITXTNO >= 1 && ITXTNO <= kPlotTextStrings;
  // The fallback 0 just keeps the index valid. It is not used for the lookups, as ITXTNO 0 takes
  // its own branches and other numbers outside 1-100 get M = 0 and leave.
  const std::size_t k = string_no ? static_cast<std::size_t>(ITXTNO - 1) : 0;
  // M is the slot's capacity in characters, four to a word: 32 for the identification text. A
  // table length of zero or less marks a string that this plot type does not use.
  const int M = ITXTNO == 0 ? 4 * kPlotIdWords : string_no ? 4 * s.text_length[k] : 0;
  if (M <= 0) {
    IERR = -1;
    plot_writer_report("PITX01", 101, IPRI, IERR);
    plot_writer_say(IPRI, plot_writer_msg(Line()
                                              .A("Text string no")
                                              .I(ITXTNO, 3)
                                              .A(" is not used for plot type")
                                              .I(type, 2)
                                              .str()));
    PIABRT(IPRI);
    return;
  }
  const int N = LENNBL(TEXT);
  if (N > M) {
    IERR = 2;
    plot_writer_report("PITX01", 102, IPRI, IERR);
    plot_writer_say(IPRI, plot_writer_msg(Line()
                                              .A("Too long text for string no")
                                              .I(ITXTNO, 5)
                                              .A(", plot type")
                                              .I(type, 5)
                                              .A(" - string truncated")
                                              .str()));
    plot_writer_say(IPRI, plot_writer_msg(TEXT.substr(0, static_cast<std::size_t>(N))));
    plot_writer_say(IPRI, plot_writer_msg(std::string(static_cast<std::size_t>(M), '-')));
  }
  char just =
      JUST.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(JUST[0])));
  // Only the first letter of JUST counts, in either case. Anything else, blank or empty included,
  // falls back to the layout's default, or to left for the identification text.
  if (just != 'L' && just != 'R' && just != 'C') just = ITXTNO == 0 ? 'L' : s.text_just[k];
  // With M = 40 and N = 11, R gives 29 leading blanks and C gives 14. For a text longer than its
  // slot the difference is negative, so it is raised to 0 and the first M characters are kept.
  int offset = just == 'R' ? M - N : just == 'C' ? (M - N) / 2 : 0;
  offset = std::max(offset, 0);
  std::string line(static_cast<std::size_t>(offset), ' ');
  line += TEXT.substr(0, static_cast<std::size_t>(N));
  // The blanks after the text matter: for slots of up to 25 words the full width is passed on, so
  // a shorter text also overwrites the tail of an earlier one.
  line.resize(kMergeLine, ' ');
  if (ITXTNO == 0) {
    pack_text(line.substr(0, 4 * kPlotIdWords), s.id_text);
  } else {
    const auto words = static_cast<std::size_t>(s.text_length[k]);
    pack_text(line.substr(0, 4 * words),
              std::span(s.text).subspan(static_cast<std::size_t>(s.text_start[k] - 1), words));
  }
}

void PITX02(int ITXTNO, std::string_view TEXT1, int IVAL, std::string_view TEXT2,
            std::string_view FMT, std::string_view JUST, int IPRI, int& IERR) {
  merge_plot_text("PITX02", ITXTNO, TEXT1, TEXT2, FMT, JUST, IPRI, IERR,
                  [IVAL](const MergeDescriptor& m) -> std::optional<std::string> {
                    if (m.kind != 'I') return std::nullopt;
                    return fmt_i(IVAL, m.w);
                  });
}

void PITX03(int ITXTNO, std::string_view TEXT1, float RVAL, std::string_view TEXT2,
            std::string_view FMT, std::string_view JUST, int IPRI, int& IERR) {
  merge_plot_text("PITX03", ITXTNO, TEXT1, TEXT2, FMT, JUST, IPRI, IERR,
                  [RVAL](const MergeDescriptor& m) -> std::optional<std::string> {
                    const double x = RVAL;
                    switch (m.kind) {
                      case 'F':
                        return fmt_f(x, m.w, m.d);
                      case 'E':
                        return fmt_e(x, m.w, m.d);
                      case 'P':
                        return fmt_pe(x, m.w, m.d);
                      default:
                        return std::nullopt;
                    }
                  });
}

// Stops at the first violation, with IERR -1 and a label naming the test, and aborts the current
// plot even when IPCOM is the caller's own block. Order matters, as later tests build on earlier
// ones. NPTS is read only for multi-set storage type 2.
void PICHCD(std::span<const std::int32_t> IPCOM, std::span<const std::int32_t> NPTS, int IPRI,
            int& IERR) {
  IERR = 0;
  const int type = writer_ipcom_of(IPCOM, 1);
  const int mstype = writer_ipcom_of(IPCOM, 2);
  const int nsetm = writer_ipcom_of(IPCOM, 12);
  auto fail = [&](int label) {
    IERR = -1;
    plot_writer_report("PICHCD", label, IPRI, IERR);
  };
  auto done = [&] { PIABRT(IPRI); };
  auto heading = [&] { plot_writer_say(IPRI, kChcdHeading); };
  auto value_line = [&](const char* text, int v, const char* tail) {
    chcd_line(IPRI, Line().A(text).I(v, 5).A(tail).str());
  };

  if (mstype == 2) {
    for (int set = 1; set <= nsetm; ++set) {
      const std::size_t k = static_cast<std::size_t>(set - 1);
      // Entries missing from the caller's array count as no points.
      const int n = k < NPTS.size() ? NPTS[k] : 0;
      if (n >= 1) continue;
      fail(5);
      chcd_line(IPRI, kChcdInconsistent);
      chcd_line(IPRI, Line().A("No of points in X/Y/(Z) set no").I(set, 5).A(":").I(n, 8).str());
      value_line("(Total no of sets:", nsetm, ")");
      return done();
    }
  }
  if (type < 1 || type > 4) {
    fail(11);
    heading();
    value_line("Plot type =", type, " - Legal range is 1-4");
    return done();
  }
  if (mstype < 0 || mstype > 2) {
    fail(21);
    heading();
    value_line("Multi storage set type =", mstype, " - Legal range is 0-2");
    return done();
  }
  // The four tests of one axis: sets, points (two forms), storage type.
  auto axis_ok = [&](char axis, int nset, int nval, int storage, int l_set, int l_val0, int l_val1,
                     int l_storage) {
    const std::string a(1, axis);
    // A label of 0 switches this test off. Z uses that, because its set count has already been
    // tested under label 92.
    if (l_set != 0 && nset < 1) {
      fail(l_set);
      heading();
      chcd_line(IPRI, kChcdZero);
      value_line(("No of " + a + "-sets:").c_str(), nset, "");
      return false;
    }
    if (mstype == 0 && nval < 1) {
      fail(l_val0);
      chcd_line(IPRI, kChcdZero);
      chcd_line(IPRI, Line().A("No of points in " + a + "-array:").I(nval, 8).str());
      return false;
    }
    // Type 1 needs at least one point per set: 4 sets with 3 points fail. Type 2 skips both count
    // tests here, its points having been checked set by set at the top.
    if (mstype == 1 && nval < nset) {
      fail(l_val1);
      chcd_line(IPRI, "Total no of " + a + "-points is less than no of " + a + "-sets");
      chcd_line(IPRI, Line().A("No of points in " + a + "-array:").I(nval, 8).str());
      value_line(("No of " + a + "-sets           :").c_str(), nset, "");
      return false;
    }
    if (storage < 1 || storage > 2) {
      fail(l_storage);
      heading();
      value_line(("Storage type for " + a + ":").c_str(), storage, " - Legal range is 1-2");
      return false;
    }
    return true;
  };
  const int noxset = writer_ipcom_of(IPCOM, 3);
  const int noyset = writer_ipcom_of(IPCOM, 6);
  const int nozset = writer_ipcom_of(IPCOM, 9);
  if (!axis_ok('X', noxset, writer_ipcom_of(IPCOM, 4), writer_ipcom_of(IPCOM, 5), 31, 41, 42, 51))
    return done();
  if (!axis_ok('Y', noyset, writer_ipcom_of(IPCOM, 7), writer_ipcom_of(IPCOM, 8), 61, 71, 72, 81))
    return done();
  // PIINPL leaves the Z-set count at 0 for types 1-3, so a nonzero value here comes from a later
  // change to word 9.
  if (type != 4 && nozset != 0) {
    fail(91);
    heading();
    chcd_line(IPRI, kChcdInconsistent);
    value_line("Plot type   :", type, " (2D)");
    value_line("No of Z-sets:", nozset, "");
    return done();
  }
  if (type == 4 && nozset < 1) {
    fail(92);
    heading();
    chcd_line(IPRI, kChcdZero);
    value_line("Plot type   :", type, " (3D)");
    value_line("No of Z-sets:", nozset, "");
    return done();
  }
  if (type == 4 && !axis_ok('Z', nozset, writer_ipcom_of(IPCOM, 10), writer_ipcom_of(IPCOM, 11), 0,
                            101, 102, 111)) {
    return done();
  }
  auto set_counts = [&] {
    value_line("No of X-sets:", noxset, "");
    value_line("No of Y-sets:", noyset, "");
    if (type == 4) value_line("No of Z-sets:", nozset, "");
  };
  // An axis may hold one set shared by the rest or one for each set. With nsetm = 3, counts 1 and
  // 3 pass and 2 fails. Zero is allowed for Z only, since 2D plots have none.
  auto bad_count = [&](int n, bool zero_ok) {
    return n != 1 && n != nsetm && !(zero_ok && n == 0);
  };
  if (bad_count(noxset, false) || bad_count(noyset, false) || bad_count(nozset, true)) {
    fail(121);
    heading();
    chcd_line(IPRI, kChcdInconsistent);
    set_counts();
    return done();
  }
  if (mstype == 0 && nsetm > 1) {
    fail(123);
    heading();
    chcd_line(IPRI, kChcdInconsistent);
    chcd_line(IPRI, "Multi-set storage type:    0 (One set only)");
    value_line("Number of sets        :", nsetm, "");
    return done();
  }
  if (mstype == 1 && nsetm < 2) {
    fail(124);
    heading();
    chcd_line(IPRI, kChcdInconsistent);
    value_line("Multi-set storage type:", mstype, " (More than one set)");
    value_line("Number of sets        :", nsetm, "");
    return done();
  }
  if ((type == 2 && nsetm > 2) || (type == 3 && (nsetm == 2 || nsetm > 3))) {
    fail(125);
    heading();
    value_line("Number of X- and/or Y-sets:", nsetm, "");
    chcd_line(IPRI,
              Line().A("Legal range is 1 or").I(type, 2).A(" for plot type").I(type, 2).str());
    return done();
  }
  // NPTS has one count per set and applies to all axes, so a shared single set cannot be used with
  // varying point counts.
  if (mstype == 2 && (noxset != nsetm || noyset != nsetm || (type == 4 && nozset != nsetm))) {
    fail(126);
    chcd_line(IPRI,
              Line().A("Multi-set storage type:").I(mstype, 2).A(" (Varying no of points)").str());
    chcd_line(IPRI, type == 4 ? "requires same no of X-, Y- and Z-sets"
                              : "requires same no of X- and Y-sets");
    set_counts();
    return done();
  }
  const int setnc = writer_ipcom_of(IPCOM, 22);
  // Either sign is accepted for codes 1 to 3, and 0 is not. Codes 3 and -3 make PISTPL store
  // ISETNO.
  if (setnc < -3 || setnc > 3 || setnc == 0) {
    fail(221);
    heading();
    value_line("Set numbering code:", setnc, " - Legal range is 1-3");
    return done();
  }
  const int mrkpnt = writer_ipcom_of(IPCOM, 23);
  if (mrkpnt < -1) {
    fail(231);
    heading();
    value_line("Code for dot marking of points:", mrkpnt, " - Legal range is -1, 0 or positive");
    return done();
  }
  const int numpol = writer_ipcom_of(IPCOM, 24);
  if (numpol < 0 || numpol > 2) {
    fail(241);
    heading();
    value_line("Point/element numbering selection:", numpol, " - Legal range is 0-2");
    return done();
  }
}

void PISTPL(std::span<const float> X, std::span<const float> Y, std::span<const float> Z,
            std::span<const std::int32_t> NPTS, std::span<const std::int32_t> ISETNO,
            std::span<const std::int32_t> MARK, std::span<const std::int32_t> NUMB, int IPRI,
            int& IERR) {
  IERR = 0;
  PIINCH(IPRI, IERR);
  if (IERR < 0) {
    plot_writer_report("PISTPL", 10, IPRI, IERR);
    return;
  }
  PlotInterfaceState& s = plot_interface_state();
  // Both totals are derived here, overriding what PLSIPC put in. With 1 X-set, 3 Y-sets and 0
  // Z-sets the plot has 3 sets; word 13 likewise takes the largest point count and later sizes
  // MARK and NUMB.
  writer_ipcom_at(s, 12) =
      std::max({writer_ipcom_at(s, 3), writer_ipcom_at(s, 6), writer_ipcom_at(s, 9)});
  writer_ipcom_at(s, 13) =
      std::max({writer_ipcom_at(s, 4), writer_ipcom_at(s, 7), writer_ipcom_at(s, 10)});
  PICHCD(s.ipcom, NPTS, IPRI, IERR);
  // No PIABRT is needed on this path, as PICHCD has already aborted the plot.
  if (IERR != 0) {
    plot_writer_report("PISTPL", 80, IPRI, IERR);
    return;
  }
  const int plot = s.current_plot;
  // The directory holds 100 plots whatever a key read from a file says.
  if (plot > s.key[8] || plot > kPlotFileMaxPlots) {
    IERR = -1;
    plot_writer_report("PISTPL", 90, IPRI, IERR);
    plot_writer_say(
        IPRI,
        plot_writer_msg(
            Line().A("Attempt to store more than").I(s.key[8], 5).A(" arrays in plot file").str()));
    PIABRT(IPRI);
    return;
  }
  auto failed = [&](int label) {
    plot_writer_report("PISTPL", label, IPRI, IERR);
    PIABRT(IPRI);
  };
  const int type = writer_ipcom_at(s, 1);
  const int nsetm = writer_ipcom_at(s, 12);
  const int ntotm = writer_ipcom_at(s, 13);
  const int nwpr = INSPAR(6);
  // key[0] is the last array number taken. From 2, the first plot gets arrays 3 to 11 and the next
  // starts at 12. Nine numbers are reserved even if optional arrays are not written, so an array's
  // place is always A plus a fixed offset.
  const int A = s.key[0] + 1;

  PUTIAR(s.key, s.mfp, s.ipcom, A, kPlotControlWords, IPRI, IERR);
  if (IERR != 0) return failed(-100);
  // Storage type 2 holds (first value, increment) per set.
  auto axis_words = [&](int word) {
    return writer_ipcom_at(s, word + 2) == 2 ? 2 * writer_ipcom_at(s, word)
                                             : writer_ipcom_at(s, word + 1);
  };
  PUTRAR(s.key, s.mfp, X, A + 1, axis_words(3), nwpr, IPRI, IERR);
  if (IERR != 0) return failed(-101);
  PUTRAR(s.key, s.mfp, Y, A + 2, axis_words(6), nwpr, IPRI, IERR);
  if (IERR != 0) return failed(-102);
  if (type == 4) {
    PUTRAR(s.key, s.mfp, Z, A + 3, axis_words(9), nwpr, IPRI, IERR);
    if (IERR != 0) return failed(-103);
  }
  if (writer_ipcom_at(s, 2) == 2) {
    PUTIAR(s.key, s.mfp, NPTS, A + 4, nsetm, IPRI, IERR);
    if (IERR != 0) return failed(-104);
  }
  // ISETNO, MARK and NUMB are written only when their control words ask for them, so callers may
  // leave the other spans unfilled. Each condition has to agree with what the reader expects for
  // the same words.
  if (writer_ipcom_at(s, 22) == 3 || writer_ipcom_at(s, 22) == -3) {
    PUTIAR(s.key, s.mfp, ISETNO, A + 5, nsetm, IPRI, IERR);
    if (IERR != 0) return failed(-105);
  }
  if (writer_ipcom_at(s, 23) == -1) {
    PUTIAR(s.key, s.mfp, MARK, A + 6, ntotm, IPRI, IERR);
    if (IERR != 0) return failed(-106);
  }
  if (writer_ipcom_at(s, 24) == 2 && writer_ipcom_at(s, 25) == 0) {
    PUTIAR(s.key, s.mfp, NUMB, A + 7, ntotm, IPRI, IERR);
    if (IERR != 0) return failed(-107);
  }
  PUTIAR(s.key, s.mfp, s.text, A + 8, kPlotTextWords, IPRI, IERR);
  if (IERR != 0) return failed(-108);

  // Memory is updated before arrays 1 and 2 are rewritten from it. Plot 2 goes to directory index
  // 1 and to identification words 8 to 15, counted from 0.
  s.directory[static_cast<std::size_t>(plot - 1)] = A;
  std::copy(s.id_text.begin(), s.id_text.end(),
            s.id_texts.begin() + static_cast<std::ptrdiff_t>((plot - 1) * kPlotIdWords));
  PUTIAR(s.key, s.mfp, s.directory, 1, 0, IPRI, IERR);
  if (IERR != 0) return failed(201);
  PUTIAR(s.key, s.mfp, s.id_texts, 2, 0, IPRI, IERR);
  if (IERR != 0) return failed(202);
  // The counters move only after the data, directory and texts are written, and the key goes out
  // last. A failure before this point therefore leaves the plot uncounted, and the next one starts
  // again from the same key[0].
  s.key[0] = A + 8;
  s.key[7] = plot;
  PUTKAR(s.key[9], s.key, {}, s.mfp, 3, IERR);
  if (IERR != 0) return failed(300);

  plot_writer_say(IPRI, "");
  plot_writer_say(IPRI, "");
  plot_writer_say(
      IPRI,
      plot_writer_msg(
          Line().A("This data group was also stored on plot file as plot no").I(plot, 4).str()));
  plot_writer_say(IPRI, plot_writer_msg("Identification text: " + unpack_text(s.id_text)));
}

}  // namespace tendra
