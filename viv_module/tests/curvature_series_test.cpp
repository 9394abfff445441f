// The curvature and tension time-series file, read back by gfortran's run
// time with the file's own formats: one block per node (or per element
// end, or per flagged end), the series synthesised with the phases of the
// fatigue analysis, and the cases that write no file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "viv_module/fatigue/fatigue_analysis.h"
#include "viv_module/fatigue/stress_series.h"
#include "viv_module/tests/fatigue_fixture.h"
#include "viv_module/tests/viv_statics.h"

#ifndef TENDRA_SERIES_ORACLE
#error "TENDRA_SERIES_ORACLE must name the gfortran reader of the series file"
#endif

namespace tendra::test::curvature_series_test {
namespace {

using fatigue_fixture::cplx;
using fatigue_fixture::FatigueFixture;
using Lines = std::vector<std::string>;
// The print unit goes both to UnitCapture and to curvature_series_file, so the messages land where
// the tests read them. The series file has a unit of its own.
constexpr int kOut = 76;
constexpr int kSeries = 98;

// One block of the reader's output. Each row of values is one time step, and its column q is
// compared with the q-th slice of the line's series blocks.
struct Block {
  int element = 0, end = 0;
  double arc = 0.0;
  std::vector<std::array<double, 3>> values;
};

struct SeriesFile {
  // read stays false on each early return of read_back, so a test must assert it before it looks
  // at the other fields.
  bool read = false;
  double DT = 0.0;
  int NT = 0;
  std::vector<Block> blocks;
};

// The file as gfortran reads it.
SeriesFile read_back(const std::string& path) {
  SeriesFile f;
  // The single quotes keep a path with blanks as one argument of the shell command.
  std::string cmd = "'";
  cmd += TENDRA_SERIES_ORACLE;
  cmd += "' '";
  cmd += path;
  cmd += "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (p == nullptr) return f;
  std::string text;
  char buf[4096];
  // The pipe is drained to its end before pclose, since a reader blocked on a full pipe would
  // never exit. The byte count is needed because fread adds no terminating zero.
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
  if (pclose(p) != 0) return f;
  std::istringstream in(text);
  in >> f.DT >> f.NT;
  std::string word;
  // The loop ends at the first word other than BLOCK. That word stays in `word` and must be the
  // closing BLOCKS, followed by the number of blocks, so lost or surplus numbers leave read false.
  while (in >> word && word == "BLOCK") {
    Block b;
    in >> b.element >> b.end >> b.arc;
    for (int i = 0; i < f.NT; ++i) {
      std::array<double, 3> v{};
      in >> v[0] >> v[1] >> v[2];
      b.values.push_back(v);
    }
    f.blocks.push_back(b);
  }
  int count = -1;
  in >> count;
  f.read = word == "BLOCKS" && count == static_cast<int>(f.blocks.size());
  return f;
}

// A line of three elements at two response frequencies, each element end
// with its own axial force and moments.
FatigueFixture three_elements() {
  FatigueFixture f(3, {0.8, 2.1});
  f.table.fatigue.DT = 0.1F;
  f.table.fatigue.TSLEN = 20.0F;
  for (int e = 1; e <= 3; ++e) {
    for (int k = 1; k <= 2; ++k) {
      for (int j = 1; j <= 2; ++j) {
        // s differs for each combination of element, frequency and end (1.4 for 1, 1, 1; 1.5 at
        // its other end; 1.7 at the second frequency), so a block taken from the wrong place does
        // not match.
        const double s = e + 0.3 * k + 0.1 * j;
        f.force(e, k, j, {100 * s, -40.0 * k}, {0.02 * s, 0.01 * j}, {-0.03 * k, 0.01 * s});
      }
    }
  }
  return f;
}

struct SeriesRun {
  explicit SeriesRun(FatigueFixture& f, const std::string& name = "series.txt") : dir("series"), out(kOut) {
    path = dir.path(name);
    f.table.fatigue.CHTSPRN = path;
    // Blank-padded to 256 characters, as a Fortran character variable holds a name.
    f.table.fatigue.CHTSPRN.resize(256, ' ');
    curvature_series_file(f.line(), f.table, f.VIVCTL, f.units, kSeries, kOut, IERR);
  }
  TempDir dir;
  UnitCapture out;
  std::string path;
  int IERR = 0;
};

TEST(CurvatureSeriesFile, ReadsBackWithOneBlockPerNodeAndTheFatiguePhases) {
  FatigueFixture f = three_elements();
  SeriesRun run(f);
  ASSERT_EQ(run.IERR, 0);
  const SeriesFile file = read_back(run.path);
  ASSERT_TRUE(file.read);
  EXPECT_NEAR(file.DT, 0.1, 1e-6);
  // TSLEN / DT = 20 / 0.1 = 200 steps.
  EXPECT_EQ(file.NT, 200);
  ASSERT_EQ(file.blocks.size(), 4U);  // NEL + 1 nodes

  // The phases the fatigue analysis draws with the same seed.
  std::vector<float> phases(2);
  draw_fatigue_phases(2, f.table.fatigue.IRSNO, phases);
  const FatigueLine line = f.line();
  for (const Block& b : file.blocks) {
    // The arc lengths lie in pairs, end 1 then end 2 of each element: end 2 of element 3 is at
    // index 2 * 2 + 1 = 5.
    EXPECT_NEAR(b.arc, line.element_arc[static_cast<std::size_t>(2 * (b.element - 1) + b.end - 1)], 1e-5);
    for (int q = 0; q < 3; ++q) {
      std::vector<float> s(200);
      std::vector<double> wf(2), wp(2), wa(2);
      CALTSS(s, 200, b.element, b.end, 1, line.omega, 2, line.IDX,
             line.series_blocks.subspan(static_cast<std::size_t>(q * 24), 24), 1, 2, 3, phases, 0.1F,
             wf, wp, wa);
      // E15.5 writes 0.ddddd times a power of ten, so rounding is at most 0.000005 on a mantissa
      // of at least 0.1, a relative 5e-5. Dividing by the summed wa values lets one bound serve
      // all three quantities.
      double largest = 0.0;
      for (int i = 0; i < 200; ++i) {
        largest = std::max(largest, std::fabs(b.values[static_cast<std::size_t>(i)][q] - s[static_cast<std::size_t>(i)]) /
                                        (wa[0] + wa[1]));
      }
      // E15.5 keeps five digits.
      EXPECT_LT(largest, 6e-5) << b.element << " " << b.end << " " << q;
    }
  }
  // The last node is end 2 of the last element.
  EXPECT_EQ(file.blocks.back().element, 3);
  EXPECT_EQ(file.blocks.back().end, 2);
}

TEST(CurvatureSeriesFile, AllEndsOrTheFlaggedOnes) {
  struct Case {
    int IOPPR, NSECT;
    std::vector<std::pair<int, int>> ends;
  };
  // With IOPPR = 1 the flags set below have no effect. With NSECT = 1 element 1 drops out through
  // its first flag 0 although both its end flags are 1, while elements 2 and 3 keep the one end
  // flagged 1.
  const Case cases[] = {{1, 0, {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}}},
                        {0, 1, {{2, 2}, {3, 1}}}};
  for (const Case& c : cases) {
    FatigueFixture f = three_elements();
    f.table.fatigue.IOPPR = c.IOPPR;
    f.table.fatigue.NSECT = c.NSECT;
    f.flag(1, 0, 1, 1);
    f.flag(2, 1, 0, 1);
    f.flag(3, 1, 1, 0);
    SeriesRun run(f);
    ASSERT_EQ(run.IERR, 0);
    const SeriesFile file = read_back(run.path);
    ASSERT_TRUE(file.read);
    std::vector<std::pair<int, int>> ends;
    for (const Block& b : file.blocks) ends.emplace_back(b.element, b.end);
    // Comparing whole vectors also checks the order of the blocks and that none is repeated.
    EXPECT_EQ(ends, c.ends);
  }
}

TEST(CurvatureSeriesFile, ComputedStepAndLengthAreTheHeadOfTheFile) {
  FatigueFixture f(1, {1.0, 2.0});
  f.force(1, 1, 1, {1, 0}, {0, 0}, {0, 0});
  SeriesRun run(f);
  ASSERT_EQ(run.IERR, 0);
  const Lines head = viv_statics::lines_of(viv_statics::read_text(run.path));
  ASSERT_FALSE(head.empty());
  // The step is pi / 30 = 0.10472 s, a thirtieth of the 3.1416 s period at 2 rad/s; 24000 steps
  // make 2513.3 s, 400 periods at 1 rad/s.
  EXPECT_EQ(head[0], "        0.10472          24000");
  const Lines print = run.out.lines();
  std::string box(18, ' ');
  box += "!    CALCULATED by Peltos           !";
  EXPECT_NE(std::find(print.begin(), print.end(), box), print.end());
}

TEST(CurvatureSeriesFile, NoFileWithoutFatigueDataCurvatureForcesOrAName) {
  struct Case {
    bool given;
    int IOPFRC;
    std::string name;
    Lines lines;
  };
  const Case cases[] = {
      {false, 1, "series.txt", {" No fatigue data given", " Print skipped!"}},
      {true, 0, "series.txt",
       {"", "       ** WARNING **", "      Curvature time series need IOPFRC = 1: no file written"}},
      {true, 1, "", {"", "       ** WARNING **", "      Curvature time series file name is blank: no file written"}},
  };
  for (const Case& c : cases) {
    FatigueFixture f = three_elements();
    f.table.fatigue.given = c.given;
    f.table.response.IOPFRC = c.IOPFRC;
    TempDir dir("series");
    UnitCapture out(kOut);
    // A blank name must stay empty here: joined to the folder it would no longer be blank.
    // SeriesRun always joins the two, so this test makes the call itself.
    const std::string path = c.name.empty() ? "" : dir.path(c.name);
    f.table.fatigue.CHTSPRN = path;
    f.table.fatigue.CHTSPRN.resize(256, ' ');
    int ierr = 0;
    curvature_series_file(f.line(), f.table, f.VIVCTL, f.units, kSeries, kOut, ierr);
    // A skipped file is reported in the print only and is not an error.
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(out.lines(), c.lines);
    EXPECT_FALSE(!path.empty() && std::filesystem::exists(path));
  }
}

}  // namespace
}  // namespace tendra::test::curvature_series_test
