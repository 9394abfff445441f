/*
 * Creates or opens a plot file and reads its plots in stages over one shared state. PIINPF loads
 * the key, the directory and the identification texts, which PIRECO hands out; PIRIPC then loads
 * the control words of one plot and makes it the current one. From those words PISEPO works out
 * places in the caller's work array, and PIREPL reads the data arrays into the spans it is given.
 * Later stages refuse to run until the earlier ones have succeeded. When reading control words or
 * data fails, the current plot is dropped and PIRIPC must be called again.
 */
#include "plotting/plot_file_reader.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "base/clocks.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/result_files.h"

namespace tendra {

namespace {

// Holds one file and one current plot at a time; PIRSET has to come before PIINPF can take up
// another file.
PlotInterfaceState g_plot_state;

int plot_unit() {
  return INSPAR(25);
}

void plot_reader_say(int IPRI, const std::string& text) {
  if (IPRI > 0) unit_write(IPRI, text);
}

// Message lines start after seven blanks.
std::string plot_reader_msg(std::string_view text) {
  return "       " + std::string(text);
}

void plot_reader_abort_line(int IPRI) {
  plot_reader_say(IPRI, "   *** CURRENT PLOT ABORTED!");
}

// With IPRI at 0 or below ERRRTN is not called, and IERR alone tells the caller of the failure.
void plot_reader_report(std::string_view name, int label, int IPRI, int& IERR) {
  if (IPRI > 0) ERRRTN(name, label, IPRI, IERR);
}

std::int32_t reader_ipcom_word(const PlotInterfaceState& s, int i) {
  return s.ipcom[static_cast<std::size_t>(i - 1)];
}

// A slot of n items (none for a negative count) cut from the caller's place.
template <class T>
std::span<T> plot_slot(std::span<T> place, std::int64_t n) {
  // The caller's place limits the slot: 100 items wanted in a place of 60 give a slot of 60.
  const std::size_t want = n > 0 ? static_cast<std::size_t>(n) : 0;
  return place.first(std::min(want, place.size()));
}

// JOINT is the text between the file name and the bracket; PIRECO passes a blank, the others
// nothing.
void plot_keys_not_read(std::string_view name, int label, int IPRI, int& IERR,
                        std::string_view joint, const std::string& second) {
  IERR = -1;
  plot_reader_report(name, label, IPRI, IERR);
  plot_reader_say(IPRI, plot_reader_msg(std::string("Key arrays not read for file IFNPLO") +
                                        std::string(joint) + "(at least not by routine PIINPF)"));
  plot_reader_say(IPRI, plot_reader_msg(second));
}

// The data of the current plot may be read only for the plot whose control
// block is held.
bool plot_data_ready(std::string_view name, int IPLOT, int not_current, int IPRI, int& IERR) {
  // Missing keys give -1, whereas the code for a plot that is not current is the caller's choice:
  // -2 from PISEPO, -1 from PIREPL.
  const PlotInterfaceState& s = g_plot_state;
  if (!s.keys_read) {
    plot_keys_not_read(name, 10, IPRI, IERR, "",
                       Line().A("No reading of data for plot no").I(IPLOT, 5).str());
    return false;
  }
  if (!s.plot_initiated || s.current_plot != IPLOT) {
    IERR = not_current;
    plot_reader_report(name, 20, IPRI, IERR);
    plot_reader_say(
        IPRI, plot_reader_msg(Line().A("Error reading plot data for plot no").I(IPLOT, 5).str()));
    plot_reader_say(IPRI, plot_reader_msg("Main control data not read for this plot"));
    plot_reader_say(
        IPRI,
        plot_reader_msg(Line().A("('Current' plot is plot no").I(s.current_plot, 5).A(")").str()));
    return false;
  }
  return true;
}

// Single-precision running sum, as the values were generated.
void expand_plot_axis(std::span<float> v, float first, float step, std::int64_t n) {
  if (v.empty()) return;
  v[0] = first;
  const std::size_t count =
      std::min(v.size(), static_cast<std::size_t>(std::max<std::int64_t>(n, 1)));
  // Working out first + k * step instead would round differently in the last digits. First 2.0,
  // step 0.5 and four values give 2.0, 2.5, 3.0, 3.5.
  for (std::size_t k = 1; k < count; ++k) v[k] = v[k - 1] + step;
}

// Reads one axis (X, Y or Z) into its slot of `nval` values; a single set of
// storage type 2 is stored as (first value, increment) and expanded.
bool read_plot_axis(int array, std::span<float> place, int nset, int nval, int storage, int label,
                    int IPRI, int& IERR) {
  PlotInterfaceState& s = g_plot_state;
  const std::span<float> slot = plot_slot(place, nval);
  // Both conditions are needed: with more than one set, the array is read value by value even
  // under storage type 2. The pair goes through a local because the slot is meant for the expanded
  // values.
  if (storage == 2 && nset == 1) {
    std::array<float, 2> pair{};
    GETRAR(plot_unit(), s.mfp, pair, array, 1, IPRI, IERR);
    if (IERR == 0) expand_plot_axis(slot, pair[0], pair[1], nval);
  } else {
    GETRAR(plot_unit(), s.mfp, slot, array, 1, IPRI, IERR);
  }
  if (IERR == 0) return true;
  plot_reader_report("PIREPL", label, IPRI, IERR);
  return false;
}

// Reports a failure under the label of its array but does not drop the plot; that is left to
// PIREPL, as it is for the axes.
bool read_plot_ints(int array, std::span<std::int32_t> place, std::int64_t n, int label, int IPRI,
                    int& IERR) {
  GETIAR(plot_unit(), g_plot_state.mfp, plot_slot(place, n), array, IPRI, IERR);
  if (IERR == 0) return true;
  plot_reader_report("PIREPL", label, IPRI, IERR);
  return false;
}

// The points per set must each be at least 1 and together lie within every
// axis stored value by value, or a curve runs past its values.
bool plot_points_per_set_fit(std::span<const std::int32_t> npts, int nsetm, int type) {
  const PlotInterfaceState& s = g_plot_state;
  // Taken in 64 bits because a few large counts from the file could overflow 32 bits and slip
  // under the limit.
  std::int64_t sum = 0;
  const std::size_t n = std::min(npts.size(), static_cast<std::size_t>(std::max(nsetm, 0)));
  for (std::size_t k = 0; k < n; ++k) {
    if (npts[k] < 1) return false;
    sum += npts[k];
  }
  const int axes = type == 4 ? 3 : 2;
  for (int a = 0; a < axes; ++a) {
    // Each axis has three control words (sets, values, storage type): 3-5 for X, 6-8 for Y, 9-11
    // for Z. Sets of 40 and 60 points need 100 values, so an axis holding 90 fails.
    const int nval = reader_ipcom_word(s, 4 + 3 * a);
    const int storage = reader_ipcom_word(s, 5 + 3 * a);
    if (storage != 2 && sum > nval) return false;
  }
  return true;
}

// "/ Plot: yymmdd hhmm " from the date and time texts.
std::string plot_reading_stamp() {
  std::array<std::int32_t, 8> d{};
  std::array<std::int32_t, 8> t{};
  DATTXT(d);
  TIMTXT(t);
  auto ch = [](std::int32_t w) { return static_cast<char>(w & 0xFF); };
  std::string s = "/ Plot: ";
  // Positions 2 and 5 are skipped, leaving six characters of the date; the time gives four in the
  // same way.
  for (int k : {0, 1, 3, 4, 6, 7}) s += ch(d[static_cast<std::size_t>(k)]);
  s += ' ';
  for (int k : {0, 1, 3, 4}) s += ch(t[static_cast<std::size_t>(k)]);
  // The text has 8 + 6 + 1 + 4 = 19 characters; the padding makes it fill exactly the five words
  // that PIREPL gives it.
  s.resize(20, ' ');
  return s;
}

}  // namespace

PlotInterfaceState& plot_interface_state() {
  return g_plot_state;
}

void plot_text_layout(PlotInterfaceState& s, int IPLTTY) {
  for (int i = 1; i <= kPlotTextStrings; ++i) {
    int len = 0;
    char just = 'L';
    if (i == 1) {
      len = 20;
      just = 'C';
    } else if (i <= 5) {
      len = 10;
      just = i % 2 == 0 ? 'L' : 'R';
    } else if (i <= 8) {
      len = 15;
    } else if (i <= 28) {
      len = 5;
    } else if (i <= 30) {
      len = 15;
      just = i == 29 ? 'R' : 'L';
    } else if (i <= 32) {
      len = IPLTTY == 2 || IPLTTY == 3 ? 15 : -15;
      just = i == 31 ? 'R' : 'L';
    } else if (i <= 34) {
      len = IPLTTY == 3 ? 15 : -15;
      just = i == 33 ? 'R' : 'L';
    } else if (i == 35) {
      len = IPLTTY == 4 ? 15 : -15;
    }
    const std::size_t k = static_cast<std::size_t>(i - 1);
    s.text_length[k] = len;
    s.text_just[k] = just;
    // Starts are word numbers from 1, each built on the string before, so the loop must run
    // upwards. String 1 takes words 1-20, string 2 starts at 21 and string 4 at 41, which puts its
    // second half at 46-50.
    s.text_start[k] = i == 1 ? 1 : s.text_start[k - 1] + s.text_length[k - 1];
  }
}

// Lowers the two flags and nothing else: the tables keep their contents, but the readers refuse
// them until PIINPF has run again.
void PIRSET() {
  g_plot_state.keys_read = false;
  g_plot_state.plot_initiated = false;
}

// MODE 2 opens an existing file; any other value lays out an empty one and comes back as 3. IERR
// 10 means a file is already taken up, 11 that the file does not look like a plot file.
void PIINPF(int& MODE, int IPRI, int& IERR) {
  IERR = 0;
  PlotInterfaceState& s = g_plot_state;
  const int unit = plot_unit();
  if (s.keys_read) {
    IERR = 10;
    plot_reader_report("PIINPF", 10, IPRI, IERR);
    plot_reader_say(IPRI, plot_reader_msg("The plot file has already been initialized!"));
    return;
  }
  auto failed = [&](int label) { plot_reader_report("PIINPF", label, IPRI, IERR); };

  if (MODE != 2) {
    // This also sets key[7], the number of stored plots, to 0, so PIRIPC turns down every plot
    // number while the file is empty.
    s.key.fill(0);
    s.mfp.fill(0);
    s.directory.fill(0);
    s.id_texts.fill(pack4("    "));
    s.key[8] = kPlotFileMaxPlots;
    s.key[1] = kPlotFileSlots;
    s.key[9] = unit;
    // The table goes to record 2 even over an old file, whose key would
    // otherwise be taken up.
    s.key[6] = INSPAR(3) + 1;
    PUTKAR(unit, s.key, {}, s.mfp, 3, IERR);
    if (IERR != 0) return failed(100);
    PUTIAR(s.key, s.mfp, s.directory, 1, kPlotFileMaxPlots, IPRI, IERR);
    if (IERR != 0) return failed(110);
    PUTIAR(s.key, s.mfp, s.id_texts, 2, kPlotFileMaxPlots * kPlotIdWords, IPRI, IERR);
    if (IERR != 0) return failed(120);
    s.key[0] = 2;
    MODE = 3;
    // The key is written again because key[0] was changed after the first write.
    PUTKAR(unit, s.key, {}, s.mfp, 3, IERR);
    if (IERR != 0) return failed(120);
    s.keys_read = true;
    return;
  }

  // The key is tested before the second call asks for more, so a file of another kind ends here
  // with 11, whatever code GETKAR returned.
  GETKAR(unit, s.key, {}, s.mfp, 1, IERR);
  // A plot count beyond the directory cannot come from a plot file.
  if (IERR != 0 || s.key[7] < 0 || s.key[7] > kPlotFileMaxPlots) {
    IERR = 11;
    plot_reader_report("PIINPF", 211, IPRI, IERR);
    plot_reader_say(IPRI, plot_reader_msg("The specified file is probably not a plot file"));
    return;
  }
  GETKAR(unit, s.key, {}, s.mfp, 3, IERR);
  if (IERR != 0) return failed(210);
  GETIAR(unit, s.mfp, s.directory, 1, IPRI, IERR);
  if (IERR != 0) return failed(220);
  GETIAR(unit, s.mfp, s.id_texts, 2, IPRI, IERR);
  if (IERR != 0) return failed(230);
  // Raised last, so a failure in any read above leaves the file not taken up and PIINPF can be
  // called again.
  s.keys_read = true;
}

void PIRECO(std::span<std::int32_t> IDTXT, int& NPLOT, int IPRI, int& IERR) {
  IERR = 0;
  const PlotInterfaceState& s = g_plot_state;
  if (!s.keys_read) {
    plot_keys_not_read("PIRECO", 100, IPRI, IERR, " ", "No reading of plot identification texts");
    return;
  }
  NPLOT = s.key[7];
  // NPLOT reports the full count even when IDTXT has room for fewer texts; the copy is then cut
  // short without an error.
  const std::size_t words =
      std::min({IDTXT.size(), static_cast<std::size_t>(std::max(NPLOT, 0)) * kPlotIdWords,
                s.id_texts.size()});
  std::copy_n(s.id_texts.begin(), words, IDTXT.begin());
}

// Codes 2 (no such plot) and 3 (nothing stored) are given before anything is read, so a plot that
// was current stays so.
void PIRIPC(int IPLOT, std::span<std::int32_t> IPCOMO, int IPRI, int& IERR) {
  IERR = 0;
  PlotInterfaceState& s = g_plot_state;
  if (!s.keys_read) {
    plot_keys_not_read("PIRIPC", 100, IPRI, IERR, "",
                       Line().A("No reading of control data for plot no").I(IPLOT, 5).str());
    return;
  }
  if (IPLOT < 1 || IPLOT > s.key[7]) {
    IERR = 2;
    plot_reader_report("PIRIPC", 110, IPRI, IERR);
    plot_reader_say(
        IPRI, plot_reader_msg(Line().A("Cannot read control data for plot no").I(IPLOT, 5).str()));
    plot_reader_say(
        IPRI, plot_reader_msg(Line().A("No of plots stored in plot file is").I(s.key[7], 5).str()));
    return;
  }
  // The directory holds the number of the plot's control array; its data arrays follow directly
  // after it. Zero or less means that nothing is stored.
  const int array = s.directory[static_cast<std::size_t>(IPLOT - 1)];
  if (array <= 0) {
    IERR = 3;
    plot_reader_report("PIRIPC", 120, IPRI, IERR);
    plot_reader_say(
        IPRI, plot_reader_msg(Line().A("Cannot read control data for plot no").I(IPLOT, 5).str()));
    plot_reader_say(IPRI, plot_reader_msg("No data stored for this plot"));
    return;
  }
  GETIAR(plot_unit(), s.mfp, s.ipcom, array, IPRI, IERR);
  if (IERR != 0) {
    // The read goes straight into the held block, which may now be partly overwritten and no
    // longer fits the former plot.
    s.plot_initiated = false;
    plot_reader_report("PIRIPC", 200, IPRI, IERR);
    plot_reader_abort_line(IPRI);
    return;
  }
  // The caller gets a copy; PISEPO and PIREPL work from the held block, so changes to the copy do
  // not reach them.
  std::copy_n(s.ipcom.begin(), std::min(IPCOMO.size(), s.ipcom.size()), IPCOMO.begin());
  s.current_plot = IPLOT;
  s.plot_initiated = true;
}

// Places the axes first, then the integer arrays, the text last. With R = 1, IFREE = 1 and 100
// values each for X and Y, LX is 1, LY is 101 and the next array starts at 201. IFREE moves on
// only when everything fits.
void PISEPO(int IPLOT, int& LX, int& LY, int& LZ, int& LNP, int& LSN, int& LMK, int& LNUM,
            int& LTXT, int& IFREE, int LWA, int IPRI, int& IERR) {
  IERR = 0;
  // A place of 0 tells the caller that the plot has no such array, or that the call failed.
  LX = LY = LZ = LNP = LSN = LMK = LNUM = LTXT = 0;
  if (!plot_data_ready("PISEPO", IPLOT, -2, IPRI, IERR)) return;
  const PlotInterfaceState& s = g_plot_state;
  const int type = reader_ipcom_word(s, 1);
  const int nsetm = reader_ipcom_word(s, 12);
  const int ntotm = reader_ipcom_word(s, 13);
  const int setnc = reader_ipcom_word(s, 22);
  // PIREPL decides by the same tests which arrays to read; change them in both, or an array is
  // read for which no place was set aside.
  const bool with_npts = reader_ipcom_word(s, 2) == 2;
  const bool with_setno = setnc == 3 || setnc == -3;
  const bool with_mark = reader_ipcom_word(s, 23) == -1;
  const bool with_numb = reader_ipcom_word(s, 24) == 2 && reader_ipcom_word(s, 25) == 0;

  // Counts from the file may be anything; sums are taken in 64 bits.
  const std::int64_t R = std::max(INSPAR(6), 1);
  std::int64_t k = (static_cast<std::int64_t>(IFREE) + R - 1) / R;
  std::array<std::int64_t, 8> at{};
  bool negative = false;
  // A negative count would move the cursor back over arrays already placed; it is noted here and
  // turned down after the last array.
  auto take = [&](std::int64_t& pos, std::int64_t& cursor, std::int64_t n) {
    if (n < 0) negative = true;
    pos = cursor;
    cursor += n;
  };
  take(at[0], k, reader_ipcom_word(s, 4));
  take(at[1], k, reader_ipcom_word(s, 7));
  if (type == 4) take(at[2], k, reader_ipcom_word(s, 10));
  // Axis places count in units of R words, the others in single words. With R = 2 and k = 11, ten
  // units take words 1-20 and the integers start at 21.
  std::int64_t free = (k - 1) * R + 1;
  if (with_npts) take(at[3], free, nsetm);
  if (with_setno) take(at[4], free, nsetm);
  if (with_mark) take(at[5], free, ntotm);
  if (with_numb) take(at[6], free, ntotm);
  take(at[7], free, kPlotTextWords);

  if (negative || free > LWA) {
    IERR = -3;
    plot_reader_report("PISEPO", 500, IPRI, IERR);
    plot_reader_say(
        IPRI, plot_reader_msg(
                  Line().A("Work array too small for reading plot no").I(s.current_plot, 5).str()));
    plot_reader_say(IPRI, plot_reader_msg(Line().A("No of words needed   :").I(free, 10).str()));
    plot_reader_say(IPRI, plot_reader_msg(Line().A("No of words available:").I(LWA, 10).str()));
    return;
  }
  // Places above LWA have been turned down by now, so narrowing to int cuts nothing off.
  auto ptr = [](std::int64_t v) { return static_cast<int>(v); };
  LX = ptr(at[0]);
  LY = ptr(at[1]);
  if (type == 4) LZ = ptr(at[2]);
  if (with_npts) LNP = ptr(at[3]);
  if (with_setno) LSN = ptr(at[4]);
  if (with_mark) LMK = ptr(at[5]);
  if (with_numb) LNUM = ptr(at[6]);
  LTXT = ptr(at[7]);
  IFREE = ptr(free);
}

void PIREPL(int IPLOT, std::span<float> X, std::span<float> Y, std::span<float> Z,
            std::span<std::int32_t> NPTS, std::span<std::int32_t> ISETNO,
            std::span<std::int32_t> MARK, std::span<std::int32_t> NUMB,
            std::span<std::int32_t> TEXT, int IPRI, int& IERR) {
  IERR = 0;
  if (!plot_data_ready("PIREPL", IPLOT, -1, IPRI, IERR)) return;
  PlotInterfaceState& s = g_plot_state;
  // Array numbers are fixed offsets even when some arrays are absent: with control array 10, X is
  // 11, Y 12, the points per set 14 and the text 18, with or without a Z at 13.
  const int a = s.directory[static_cast<std::size_t>(IPLOT - 1)];
  const int type = reader_ipcom_word(s, 1);
  const int nsetm = reader_ipcom_word(s, 12);
  const int ntotm = reader_ipcom_word(s, 13);
  const int setnc = reader_ipcom_word(s, 22);
  // Arrays read before the failure stay in the caller's spans, but the plot is no longer current,
  // so their contents must not be used as a whole plot.
  auto failed = [&] {
    s.plot_initiated = false;
    plot_reader_abort_line(IPRI);
  };

  if (!read_plot_axis(a + 1, X, reader_ipcom_word(s, 3), reader_ipcom_word(s, 4),
                      reader_ipcom_word(s, 5), -101, IPRI, IERR))
    return failed();
  if (!read_plot_axis(a + 2, Y, reader_ipcom_word(s, 6), reader_ipcom_word(s, 7),
                      reader_ipcom_word(s, 8), -102, IPRI, IERR))
    return failed();
  if (type == 4 && !read_plot_axis(a + 3, Z, reader_ipcom_word(s, 9), reader_ipcom_word(s, 10),
                                   reader_ipcom_word(s, 11), -103, IPRI, IERR))
    return failed();
  if (reader_ipcom_word(s, 2) == 2) {
    if (!read_plot_ints(a + 4, NPTS, nsetm, -104, IPRI, IERR)) return failed();
    // The file may be readable and its counts still not fit the axes; that case gets its own code,
    // -4.
    if (!plot_points_per_set_fit(NPTS, nsetm, type)) {
      IERR = -4;
      plot_reader_report("PIREPL", -104, IPRI, IERR);
      return failed();
    }
  }
  if ((setnc == 3 || setnc == -3) && !read_plot_ints(a + 5, ISETNO, nsetm, -105, IPRI, IERR))
    return failed();
  if (reader_ipcom_word(s, 23) == -1 && !read_plot_ints(a + 6, MARK, ntotm, -106, IPRI, IERR))
    return failed();
  if (reader_ipcom_word(s, 24) == 2 && reader_ipcom_word(s, 25) == 0 &&
      !read_plot_ints(a + 7, NUMB, ntotm, -107, IPRI, IERR))
    return failed();
  if (!read_plot_ints(a + 8, TEXT, kPlotTextWords, -108, IPRI, IERR)) return failed();
  // Words 46-50: the second half of string 4.
  if (TEXT.size() >= 50) pack_text(plot_reading_stamp(), TEXT.subspan(45, 5));
}

int PINTXW() {
  return kPlotTextWords;
}

// Positions count from 1 and 0 means blank or empty: two blanks followed by AB give 3.
int IFSTNB(std::string_view STRING) {
  const std::size_t p = STRING.find_first_not_of(' ');
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

// Also the length without trailing blanks: AB followed by two blanks gives 2, an all-blank text 0.
int ILSTNB(std::string_view STRING) {
  const std::size_t p = STRING.find_last_not_of(' ');
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

}  // namespace tendra
