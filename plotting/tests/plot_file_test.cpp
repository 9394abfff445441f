// The plot file: plots of every type written through the writer are compared
// word for word with a file laid out here from the plot file's array tables
// and the array-file record placement alone, then read back plot by plot.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "plotting/plot_file_reader.h"
#include "plotting/plot_file_writer.h"

namespace tendra::test::plot_file_test {
namespace {

using Lines = std::vector<std::string>;
using Words = std::vector<std::int32_t>;

constexpr int kPlotUnit = 14;
constexpr int kPrint = 46;
constexpr int kRec = 128;

// A text placed in a string of the text block: start word, words, the
// string's characters as justified.
struct PlacedText {
  int itxtno;
  std::string text;
  std::string just;
  int start;
  int words;
  std::string stored;
};

// One plot: its control words as stored (words 1-25), the words the writer
// is given beyond PIINPL's defaults, its arrays as stored and its texts.
struct PlotCase {
  std::vector<std::pair<int, int>> ipcom;
  std::vector<std::pair<int, int>> changes;
  std::vector<float> x, y, z;
  Words npts, setno, mark, numb;
  std::vector<PlacedText> texts;
  std::string id;
};

std::vector<PlotCase> four_plots() {
  std::vector<PlotCase> p(4);
  // Type 1: one set, X as first value and increment.
  p[0].ipcom = {{1, 1}, {2, 0}, {3, 1},  {4, 5},  {5, 2},   {6, 1},
                {7, 5}, {8, 1}, {12, 1}, {13, 5}, {21, 30}, {22, -1}};
  p[0].changes = {{4, 5}, {5, 2}, {7, 5}};
  p[0].x = {0.0F, 0.5F};
  p[0].y = {1.0F, 2.0F, 3.5F, -4.0F, 5.25F};
  p[0].texts = {{1, "CATENARY RISER", "c", 1, 20, std::string(33, ' ') + "CATENARY RISER"},
                {30, "x [m]", "", 221, 15, "x [m]"}};
  p[0].id = "PLOT ONE";
  // Type 2: one X set for two Y sets, numbered sets.
  p[1].ipcom = {{1, 2}, {2, 1}, {3, 1},  {4, 3},  {5, 1},   {6, 2},
                {7, 6}, {8, 1}, {12, 2}, {13, 6}, {21, 32}, {22, 3}};
  p[1].changes = {{2, 1}, {4, 3}, {6, 2}, {7, 6}, {22, 3}};
  p[1].x = {0.0F, 1.0F, 2.0F};
  p[1].y = {10.0F, 11.0F, 12.0F, 20.0F, 21.0F, 22.0F};
  p[1].setno = {7, 9};
  p[1].texts = {{31, "Tension", "", 236, 15, std::string(53, ' ') + "Tension"}};
  p[1].id = "PLOT TWO";
  // Type 3: three sets of varying length, marked points.
  p[2].ipcom = {{1, 3}, {2, 2},  {3, 3},  {4, 6},   {5, 1},   {6, 3},  {7, 6},
                {8, 1}, {12, 3}, {13, 6}, {21, 34}, {22, -1}, {23, -1}};
  p[2].changes = {{2, 2}, {3, 3}, {4, 6}, {6, 3}, {7, 6}, {23, -1}};
  p[2].x = {1, 2, 3, 4, 5, 6};
  p[2].y = {6, 5, 4, 3, 2, 1};
  p[2].npts = {2, 3, 1};
  p[2].mark = {1, 0, 2, 0, 3, 0};
  p[2].texts = {{34, "Moment", "l", 281, 15, "Moment"},
                {4, "Riser A", "R", 41, 10, std::string(33, ' ') + "Riser A"}};
  p[2].id = "PLOT THREE";
  // Type 4: a 3-D curve with Z as first value and increment, point numbers.
  p[3].ipcom = {{1, 4}, {2, 0},  {3, 1},  {4, 4},  {5, 1},  {6, 1},   {7, 4},   {8, 1},
                {9, 1}, {10, 4}, {11, 2}, {12, 1}, {13, 4}, {21, 35}, {22, -1}, {24, 2}};
  p[3].changes = {{4, 4}, {7, 4}, {10, 4}, {11, 2}, {24, 2}};
  p[3].x = {0, 1, 2, 3};
  p[3].y = {0, -1, -2, -3};
  p[3].z = {-10.0F, 2.5F};
  p[3].numb = {11, 12, 13, 14};
  p[3].texts = {{35, "Depth", "", 176, 15, "Depth"}};
  p[3].id = "PLOT FOUR";
  return p;
}

Words float_words(const std::vector<float>& v) {
  Words w;
  for (float f : v) w.push_back(std::bit_cast<std::int32_t>(f));
  return w;
}

Words control_block(const PlotCase& p) {
  Words w(128, 0);
  for (auto [i, v] : p.ipcom) w[static_cast<std::size_t>(i - 1)] = v;
  return w;
}

Words text_block(const PlotCase& p) {
  Words w(384, pack4("    "));
  for (const PlacedText& t : p.texts) {
    pack_text(t.stored, std::span(w).subspan(static_cast<std::size_t>(t.start - 1),
                                             static_cast<std::size_t>(t.words)));
  }
  return w;
}

// The plot file as the array-file layer places it: key in record 1, the
// 1804-word table from record 2, then every array from the next free record
// on, each starting a record of its own; partly used records zero-filled.
Words expected_file(const std::vector<PlotCase>& plots) {
  std::vector<Words> recs(1);
  auto place = [&](int rec, const Words& w) {
    const std::size_t need = static_cast<std::size_t>(rec) + (w.size() + kRec - 1) / kRec;
    if (recs.size() < need) recs.resize(need);
    for (std::size_t k = 0; k < w.size(); ++k) {
      Words& r = recs[static_cast<std::size_t>(rec) + k / kRec];
      r.resize(kRec, 0);
      r[k % kRec] = w[k];
    }
  };
  Words mfp(1804, 0), directory(100, 0), ids(800, pack4("    "));
  int next = 2 + (1804 + kRec - 1) / kRec;
  auto store = [&](int n, const Words& w) {
    mfp[static_cast<std::size_t>(2 * (n - 1))] = next;
    mfp[static_cast<std::size_t>(2 * n - 1)] = static_cast<std::int32_t>(w.size());
    place(next, w);
    next += static_cast<int>((w.size() + kRec - 1) / kRec);
  };
  store(1, directory);
  store(2, ids);
  for (std::size_t k = 0; k < plots.size(); ++k) {
    const PlotCase& p = plots[k];
    const Words ipcom = control_block(p);
    const int A = 2 + 9 * static_cast<int>(k) + 1;
    store(A, ipcom);
    store(A + 1, float_words(p.x));
    store(A + 2, float_words(p.y));
    if (ipcom[0] == 4) store(A + 3, float_words(p.z));
    if (ipcom[1] == 2) store(A + 4, p.npts);
    if (ipcom[21] == 3 || ipcom[21] == -3) store(A + 5, p.setno);
    if (ipcom[22] == -1) store(A + 6, p.mark);
    if (ipcom[23] == 2 && ipcom[24] == 0) store(A + 7, p.numb);
    store(A + 8, text_block(p));
    directory[k] = A;
    pack_text(p.id, std::span(ids).subspan(8 * k, 8));
  }
  place(mfp[0], directory);
  place(mfp[2], ids);
  place(2, mfp);
  const int n = static_cast<int>(plots.size());
  place(1, Words{2 + 9 * n, 902, 2, 0, 0, 0, next, n, 100, kPlotUnit});
  Words all;
  for (std::size_t r = 1; r < recs.size(); ++r) {
    recs[r].resize(kRec, 0);
    all.insert(all.end(), recs[r].begin(), recs[r].end());
  }
  return all;
}

class PlotFile : public ::testing::Test {
 protected:
  TempDir dir{"plotfile"};
  std::string path = dir.path("plots.plo");
  UnitCapture print{kPrint};
  int ierr = -99;

  void SetUp() override {
    PIRSET();
    clocks_set_local_time_source([] { return LocalDateTime{2026, 12, 18, 9, 5, 42}; });
  }
  void TearDown() override {
    unit_close(kPlotUnit);
    clocks_reset();
    PIRSET();
  }
  int open(int status) {
    UnitOpen how;
    how.status = status;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRec;
    return unit_open(kPlotUnit, path, how);
  }
  Words file_words() {
    unit_flush(kPlotUnit);
    std::ifstream f(path, std::ios::binary);
    Words w(std::filesystem::file_size(path) / 4);
    f.read(reinterpret_cast<char*>(w.data()), static_cast<std::streamsize>(w.size() * 4));
    return w;
  }
  // Changes one word of the closed file (from 0).
  void patch(std::size_t word, std::int32_t value) {
    unit_close(kPlotUnit);
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(4 * word));
    f.write(reinterpret_cast<const char*>(&value), 4);
  }
  // Word index (from 0) of word `w` (from 1) of array n on the file.
  std::size_t array_word(int n, int w) {
    const Words all = file_words();
    const std::size_t rec =
        static_cast<std::size_t>(all[static_cast<std::size_t>(kRec + 2 * (n - 1))]);
    return (rec - 1) * kRec + static_cast<std::size_t>(w - 1);
  }

  void write_plots(const std::vector<PlotCase>& plots) {
    ASSERT_EQ(open(kOpenNew), 0);
    int mode = 1;
    PIINPF(mode, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(mode, 3);
    for (const PlotCase& p : plots) {
      PIINPL(p.ipcom[0].second, kPrint, ierr);
      for (auto [i, v] : p.changes) {
        PLSIPC(i, v, kPrint, ierr);
        ASSERT_EQ(ierr, 0);
      }
      for (const PlacedText& t : p.texts) {
        PITX01(t.itxtno, t.text, t.just, kPrint, ierr);
        ASSERT_EQ(ierr, 0) << t.itxtno;
      }
      PITX01(0, p.id, "", kPrint, ierr);
      PISTPL(p.x, p.y, p.z, p.npts, p.setno, p.mark, p.numb, kPrint, ierr);
      ASSERT_EQ(ierr, 0);
    }
  }
  // Closes the written file and opens it for reading as ZINDEL does.
  void reopen_for_reading() {
    unit_close(kPlotUnit);
    ASSERT_EQ(open(kOpenOld), 0);
    PIRSET();
    int mode = 2;
    PIINPF(mode, kPrint, ierr);
  }
};

TEST_F(PlotFile, WriterLaysOutPlotsOfEveryTypeAsTheArrayFileDoes) {
  const std::vector<PlotCase> plots = four_plots();
  write_plots(plots);
  EXPECT_EQ(file_words(), expected_file(plots));
  // Each plot is also a file of its own: a first plot of every type.
  for (const PlotCase& p : plots) {
    PIRSET();
    unit_close(kPlotUnit);
    std::filesystem::remove(path);
    write_plots({p});
    EXPECT_EQ(file_words(), expected_file({p})) << "type " << p.ipcom[0].second;
  }
}

TEST_F(PlotFile, CreatingOverAnOldFileStartsAfresh) {
  const std::vector<PlotCase> plots = four_plots();
  write_plots(plots);
  unit_close(kPlotUnit);
  PIRSET();
  ASSERT_EQ(open(kOpenUnknown), 0);
  int mode = 1;
  PIINPF(mode, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const PlotCase& p = plots[3];
  PIINPL(4, kPrint, ierr);
  for (auto [i, v] : p.changes) PLSIPC(i, v, kPrint, ierr);
  for (const PlacedText& t : p.texts) PITX01(t.itxtno, t.text, t.just, kPrint, ierr);
  PITX01(0, p.id, "", kPrint, ierr);
  PISTPL(p.x, p.y, p.z, p.npts, p.setno, p.mark, p.numb, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The old plots' records stay behind the new file's end, unreferenced.
  const Words expected = expected_file({p});
  const Words all = file_words();
  ASSERT_GE(all.size(), expected.size());
  EXPECT_EQ(Words(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
}

TEST_F(PlotFile, StoringReportsThePlotNumberAndIdentification) {
  write_plots({four_plots()[0]});
  const Lines out = print.lines();
  ASSERT_GE(out.size(), 4U);
  EXPECT_EQ(Lines(out.end() - 4, out.end()),
            (Lines{"", "", "       This data group was also stored on plot file as plot no   1",
                   "       Identification text: PLOT ONE                        "}));
}

TEST_F(PlotFile, ReaderReturnsEachPlotAsWrittenWithSingleSetRowsExpanded) {
  const std::vector<PlotCase> plots = four_plots();
  write_plots(plots);
  reopen_for_reading();
  ASSERT_EQ(ierr, 0);
  Words ids(800, 0);
  int nplot = 0;
  PIRECO(ids, nplot, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  ASSERT_EQ(nplot, 4);
  EXPECT_EQ(unpack_text(std::span(ids).subspan(16, 8)), "PLOT THREE" + std::string(22, ' '));

  struct Expanded {
    std::vector<float> x, y, z;
  };
  // Type 1's X (0.0, 0.5) over five points; type 4's Z (-10.0, 2.5) over four.
  const std::vector<Expanded> rows = {{{0.0F, 0.5F, 1.0F, 1.5F, 2.0F}, plots[0].y, {}},
                                      {plots[1].x, plots[1].y, {}},
                                      {plots[2].x, plots[2].y, {}},
                                      {plots[3].x, plots[3].y, {-10.0F, -7.5F, -5.0F, -2.5F}}};
  for (int n = 1; n <= 4; ++n) {
    const PlotCase& p = plots[static_cast<std::size_t>(n - 1)];
    SCOPED_TRACE(n);
    Words ipcom(128, 0);
    PIRIPC(n, ipcom, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(ipcom, control_block(p));
    int lx, ly, lz, lnp, lsn, lmk, lnum, ltxt;
    int ifree = 1;
    constexpr int kWork = 1000;
    PISEPO(n, lx, ly, lz, lnp, lsn, lmk, lnum, ltxt, ifree, kWork, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<float> rwork(kWork, 99.0F);
    Words iwork(kWork, 99);
    auto rslot = [&](int at) {
      return at > 0 ? std::span(rwork).subspan(static_cast<std::size_t>(at - 1))
                    : std::span<float>();
    };
    auto islot = [&](int at) {
      return at > 0 ? std::span(iwork).subspan(static_cast<std::size_t>(at - 1))
                    : std::span<std::int32_t>();
    };
    PIREPL(n, rslot(lx), rslot(ly), rslot(lz), islot(lnp), islot(lsn), islot(lmk), islot(lnum),
           islot(ltxt), kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const Expanded& e = rows[static_cast<std::size_t>(n - 1)];
    auto reals = [&](int at, std::size_t k) {
      return std::vector<float>(rwork.begin() + at - 1,
                                rwork.begin() + at - 1 + static_cast<std::ptrdiff_t>(k));
    };
    auto ints = [&](int at, std::size_t k) {
      return Words(iwork.begin() + at - 1, iwork.begin() + at - 1 + static_cast<std::ptrdiff_t>(k));
    };
    EXPECT_EQ(reals(lx, e.x.size()), e.x);
    EXPECT_EQ(reals(ly, e.y.size()), e.y);
    if (!e.z.empty()) {
      EXPECT_EQ(reals(lz, e.z.size()), e.z);
    }
    if (!p.npts.empty()) {
      EXPECT_EQ(ints(lnp, p.npts.size()), p.npts);
    }
    if (!p.setno.empty()) {
      EXPECT_EQ(ints(lsn, p.setno.size()), p.setno);
    }
    if (!p.mark.empty()) {
      EXPECT_EQ(ints(lmk, p.mark.size()), p.mark);
    }
    if (!p.numb.empty()) {
      EXPECT_EQ(ints(lnum, p.numb.size()), p.numb);
    }
    // The text block as written but for the reading stamp in words 46-50.
    Words text = text_block(p);
    pack_text("/ Plot: 261218 0905 ", std::span(text).subspan(45, 5));
    EXPECT_EQ(ints(ltxt, 384), text);
    // Nothing is read past the text block.
    EXPECT_EQ(iwork[static_cast<std::size_t>(ifree - 1)], 99);
  }
}

TEST_F(PlotFile, SeveralSetsOfStorageTypeTwoKeepTheirPairs) {
  PlotCase p;
  p.ipcom = {{1, 2}, {2, 1}, {3, 2},  {4, 4},  {5, 2},   {6, 2},
             {7, 4}, {8, 1}, {12, 2}, {13, 4}, {21, 32}, {22, -1}};
  p.changes = {{2, 1}, {3, 2}, {4, 4}, {5, 2}, {6, 2}, {7, 4}};
  p.x = {0.0F, 0.5F, 10.0F, 2.0F};
  p.y = {1, 2, 3, 4};
  write_plots({p});
  reopen_for_reading();
  Words ipcom(128);
  PIRIPC(1, ipcom, kPrint, ierr);
  std::vector<float> x(4), y(4);
  Words text(384);
  PIREPL(1, x, y, {}, {}, {}, {}, {}, text, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(x, p.x);
}

// The work-array layout: pointers in order, 2-D plots without Z, the optional
// integer arrays only under their control words, and the size check on the
// final position alone.
TEST_F(PlotFile, WorkArrayLayoutFollowsTheControlWords) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changes;
    int type;
    int ifree;
    std::array<int, 8> pointers;  // LX LY LZ LNP LSN LMK LNUM LTXT
    int next;
  };
  const std::vector<Case> cases = {
      {"2-D, no options", {{4, 5}, {7, 6}}, 1, 1, {1, 6, 0, 0, 0, 0, 0, 12}, 396},
      {"set numbers for -3", {{4, 5}, {7, 6}, {22, -3}}, 1, 10, {10, 15, 0, 0, 21, 0, 0, 22}, 406},
      {"numbers stored only with NUMCOD 0",
       {{4, 5}, {7, 6}, {24, 2}, {25, 1}},
       1,
       1,
       {1, 6, 0, 0, 0, 0, 0, 12},
       396},
      {"3-D, marks and numbers",
       {{4, 2}, {7, 3}, {10, 4}, {23, -1}, {24, 2}},
       4,
       1,
       {1, 3, 6, 0, 0, 10, 14, 18},
       402},
      {"varying points",
       {{2, 2}, {3, 2}, {6, 2}, {4, 3}, {7, 3}},
       2,
       1,
       {1, 4, 0, 7, 0, 0, 0, 9},
       393},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIRSET();
    unit_close(kPlotUnit);
    std::filesystem::remove(path);
    ASSERT_EQ(open(kOpenNew), 0);
    int mode = 1;
    PIINPF(mode, kPrint, ierr);
    PIINPL(c.type, kPrint, ierr);
    for (auto [i, v] : c.changes) PLSIPC(i, v, kPrint, ierr);
    const std::vector<float> v(10, 1.0F);
    const Words ones(10, 1);
    PISTPL(v, v, v, ones, ones, ones, ones, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    reopen_for_reading();
    Words ipcom(128);
    PIRIPC(1, ipcom, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    std::array<int, 8> l{};
    int ifree = c.ifree;
    PISEPO(1, l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], ifree, c.next, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(l, c.pointers);
    EXPECT_EQ(ifree, c.next);
    // One word less than the layout needs fails, naming what it needs.
    ifree = c.ifree;
    PISEPO(1, l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], ifree, c.next - 1, kPrint, ierr);
    EXPECT_EQ(ierr, -3);
    EXPECT_EQ(ifree, c.ifree);
    const Lines out = print.lines();
    char needed[64], available[64];
    std::snprintf(needed, sizeof needed, "       No of words needed   :%10d", c.next);
    std::snprintf(available, sizeof available, "       No of words available:%10d", c.next - 1);
    EXPECT_EQ(Lines(out.end() - 2, out.end()), (Lines{needed, available}));
  }
}

// The error-stack block of a routine.
Lines report(const std::string& name, int label, int ierr) {
  char where[80];
  std::snprintf(where, sizeof where, "   *** AT OR NEAR LABEL %4d, IERR =%5d   ***", label, ierr);
  const std::string head = ierr > 0 ? "   *** WARNING FROM ROUTINE - " + name + " -      ***"
                                    : "   *** ERROR RETURN FROM ROUTINE - " + name + " - ***";
  return {"", head, where, ""};
}

Lines operator+(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Files that are not plot files on the plot unit: each leaves the keys
// unread, so the plot routines refuse to work.
TEST_F(PlotFile, FilesThatAreNotPlotFilesAreRefused) {
  struct Case {
    const char* what;
    std::size_t word;  // key word patched (from 0); a text file when 99
    std::int32_t value;
  };
  for (const Case& c : {Case{"key of another unit", 9, 15}, Case{"101 plots", 7, 101},
                        Case{"negative plot count", 7, -1}, Case{"a text file", 99, 0}}) {
    SCOPED_TRACE(c.what);
    PIRSET();
    unit_close(kPlotUnit);
    std::filesystem::remove(path);
    if (c.word == 99) {
      std::ofstream(path) << "not a plot file\n";
    } else {
      write_plots({four_plots()[0]});
      patch(c.word, c.value);
    }
    reopen_for_reading();
    EXPECT_EQ(ierr, 11);
    Words ipcom(128, 0);
    PIRIPC(1, ipcom, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    const Lines out = print.lines();
    const Lines tail(out.end() - 11, out.end());
    EXPECT_EQ(tail,
              (report("PIINPF", 211, 11) +
               Lines{"       The specified file is probably not a plot file"} +
               report("PIRIPC", 100, -1) +
               Lines{"       Key arrays not read for file IFNPLO(at least not by routine PIINPF)",
                     "       No reading of control data for plot no    1"}));
  }
}

TEST_F(PlotFile, ControlBlocksOutsideTheStoredPlotsAreWarnings) {
  write_plots(four_plots());
  // Plot 2 becomes a hole in the directory.
  unit_flush(kPlotUnit);
  const std::size_t entry = array_word(1, 2);
  patch(entry, 0);
  reopen_for_reading();
  ASSERT_EQ(ierr, 0);
  struct Case {
    int plot, status, label;
    std::string second;
  };
  for (const Case& c : {Case{0, 2, 110, "       No of plots stored in plot file is    4"},
                        Case{5, 2, 110, "       No of plots stored in plot file is    4"},
                        Case{2, 3, 120, "       No data stored for this plot"}}) {
    Words ipcom(128, 0);
    PIRIPC(c.plot, ipcom, kPrint, ierr);
    EXPECT_EQ(ierr, c.status) << c.plot;
    const Lines out = print.lines();
    char first[64];
    std::snprintf(first, sizeof first, "       Cannot read control data for plot no%5d", c.plot);
    EXPECT_EQ(Lines(out.end() - 6, out.end()),
              (report("PIRIPC", c.label, c.status) + Lines{first, c.second}));
  }
  // A second opening without PIRSET keeps the first file's state.
  int mode = 2;
  PIINPF(mode, kPrint, ierr);
  EXPECT_EQ(ierr, 10);
  EXPECT_EQ(print.lines().back(), "       The plot file has already been initialized!");
  Words ipcom(128, 0);
  PIRIPC(3, ipcom, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ipcom, control_block(four_plots()[2]));
}

// A damaged plot file whose arrays do not fit the places its control block
// sizes: nothing is written past a place, the plot is aborted and must be
// read again.
TEST_F(PlotFile, DamagedPlotDataIsRefusedAtTheArrayItConcerns) {
  struct Case {
    const char* what;
    int array;  // offset from the plot's control block
    int word;
    std::int32_t value;
    int status, label;
  };
  const std::vector<Case> cases = {
      {"X array longer than NOXVAL", 0, 4, 4, -4, -101},
      {"Y array longer than NOYVAL", 0, 7, 5, -4, -102},
      {"points per set longer than NSETM", 0, 12, 2, -4, -104},
      {"a set without points", 4, 2, 0, -4, -104},
      {"points per set past NOXVAL", 4, 3, 5, -4, -104},
      {"marks longer than NTOTM", 0, 13, 5, -4, -106},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PIRSET();
    unit_close(kPlotUnit);
    std::filesystem::remove(path);
    write_plots(four_plots());
    unit_flush(kPlotUnit);
    // Plot 3 (varying points, marks) has its control block at array 21.
    patch(array_word(21 + c.array, c.word), c.value);
    reopen_for_reading();
    Words ipcom(128, 0);
    PIRIPC(3, ipcom, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    int lx, ly, lz, lnp, lsn, lmk, lnum, ltxt;
    int ifree = 1;
    PISEPO(3, lx, ly, lz, lnp, lsn, lmk, lnum, ltxt, ifree, 1000, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    // Separate real and integer stores: a place ends where the next begins.
    std::vector<float> rwork(1000, 99.0F);
    Words iwork(1000, 99);
    auto r = [&](int at) { return std::span(rwork).subspan(static_cast<std::size_t>(at - 1)); };
    auto i = [&](int at) { return std::span(iwork).subspan(static_cast<std::size_t>(at - 1)); };
    PIREPL(3, r(lx), r(ly), {}, i(lnp), {}, i(lmk), {}, i(ltxt), kPrint, ierr);
    EXPECT_EQ(ierr, c.status);
    const Lines out = print.lines();
    EXPECT_EQ(Lines(out.end() - 5, out.end()),
              report("PIREPL", c.label, c.status) + Lines{"   *** CURRENT PLOT ABORTED!"});
    // The word after the refused array's place is untouched.
    auto at = [](auto& v, int pos) { return v[static_cast<std::size_t>(pos - 1)]; };
    switch (c.label) {
      case -101:
        EXPECT_EQ(at(rwork, lx + 4), 99.0F);
        break;
      case -102:
        EXPECT_EQ(at(rwork, ly + 5), 99.0F);
        break;
      case -104:
        EXPECT_EQ(at(iwork, lmk), 99);
        break;
      default:
        EXPECT_EQ(at(iwork, ltxt), 99);
        break;
    }
    // The plot must be read again before its data.
    PIREPL(3, r(lx), r(ly), {}, i(lnp), {}, i(lmk), {}, i(ltxt), kPrint, ierr);
    EXPECT_EQ(ierr, -1);
  }
}

TEST_F(PlotFile, NegativeCountsAreRefusedByTheLayout) {
  write_plots(four_plots());
  unit_flush(kPlotUnit);
  patch(array_word(21, 7), -7);  // NOYVAL of plot 3
  reopen_for_reading();
  Words ipcom(128, 0);
  PIRIPC(3, ipcom, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  std::array<int, 8> l{};
  int ifree = 1;
  // Enough words for the sum, which the negative count lowers.
  PISEPO(3, l[0], l[1], l[2], l[3], l[4], l[5], l[6], l[7], ifree, 1000, kPrint, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(l, (std::array<int, 8>{}));
  EXPECT_EQ(ifree, 1);
}

TEST(PlotTextPositions, FirstAndLastNonBlank) {
  struct Case {
    std::string s;
    int first, last;
  };
  for (const Case& c :
       {Case{"", 0, 0}, Case{"          ", 0, 0}, Case{"         X", 10, 10}, Case{"X", 1, 1},
        Case{"  AB CD   ", 3, 7}, Case{std::string(99, ' ') + "Z", 100, 100}}) {
    EXPECT_EQ(IFSTNB(c.s), c.first) << '"' << c.s << '"';
    EXPECT_EQ(ILSTNB(c.s), c.last) << '"' << c.s << '"';
  }
  EXPECT_EQ(PINTXW(), 384);
}

}  // namespace
}  // namespace tendra::test::plot_file_test
