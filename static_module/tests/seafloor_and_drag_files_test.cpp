// The readers of the outside files named by the static input: the 3-D
// seafloor grid into arrays 335 to 337 with its corners turned into the
// bottom and global systems, and the drag amplification factors of a
// key-results file into array 393.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/install_params.h"
#include "base/key_results.h"
#include "base/packed_text.h"
#include "database/numbered_arrays.h"
#include "static_module/bottom_geometry_groups.h"
#include "static_module/drag_amplification.h"
#include "static_module/tests/static_reader_fixture.h"

namespace tendra::test::seafloor_and_drag_files_test {
namespace {

using SeafloorFile = StaticReaderTest;
using DragFile = StaticReaderTest;

// Reads a whole integer array back for comparison. Numbering starts at 1 and the length comes from
// DMSINF, so an array of length 0 gives an empty vector.
std::vector<std::int32_t> ints(std::span<std::int32_t> iwa, int n) {
  std::vector<std::int32_t> v;
  for (int i = 1; i <= DMSINF(iwa, n, 1); ++i) v.push_back(INGET1(iwa, n, i));
  return v;
}

// The counterpart of ints for real arrays: the length still comes from the integer words, while
// the values are fetched through real_view of the same work array.
std::vector<float> reals(std::span<std::int32_t> iwa, int n) {
  std::vector<float> v;
  for (int i = 1; i <= DMSINF(iwa, n, 1); ++i) v.push_back(REGET1(iwa, real_view(iwa), n, i));
  return v;
}

// Three blanks and three columns of width 12 with two decimals, so 105 becomes six blanks and
// 105.00. The tables are compared as whole strings, so a change of width or decimals in the
// printout has to be made here too.
std::string corner(double x, double y, double z) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "   %12.2f%12.2f%12.2f", x, y, z);
  return buf;
}

// One grid is checked twice: first as the numbers LOSGB9 stores in the work array, then as the
// corner tables it prints in each system.
TEST_F(SeafloorFile, GridArraysAndCornersInTheThreeSystems) {
  // A 3 by 2 grid; the local system 90 degrees turned and shifted in the
  // bottom system, which is turned 180 degrees and shifted in the global.
  const std::string path = file("sea floor$1.dat",
                                "' a comment line\n"
                                "Test seafloor\n"
                                "3 2 10.0 30.0 -5.0 15.0 10.0 20.0\n"
                                "100.0 50.0 90.0\n"
                                "-12000 -13000 -14000\n"
                                "-15000 -14500 -12500\n");
  // The card after the path holds the shift (1000, 2000, 10) and the turn of 180 degrees of the
  // bottom system. END follows so that the test can see where reading stops.
  input("BOTTOM GEOMETRY FILE\n" + path + "\n1000.0 2000.0 10.0 180.0\nEND\n");
  int status = 0;
  LOSGB9(iwa(), kPrintUnit, status);
  ASSERT_EQ(status, 0);
  // Reading must be back on the input once the grid file is finished: END is the current card and
  // the unit reported by FRDGET equals INSPAR(1). Otherwise the next data group would be looked
  // for in the wrong file.
  EXPECT_EQ(current_card(3), "END");
  std::int32_t unit = 0;
  FRDGET(3, unit);
  EXPECT_EQ(unit, INSPAR(1));

  std::vector<std::int32_t> header = ints(iwa(), kBottomHeaderArray);
  ASSERT_EQ(header.size(), 40U);
  // Lengths are held in hundredths: after the 3 by 2 points come the spacings 10 and 20 as 1000
  // and 2000, then the lower limits 10 and -5 with the lowest grid value, and the upper limits 30
  // and 15 with the highest.
  EXPECT_EQ(std::vector<std::int32_t>(header.begin(), header.begin() + 10),
            (std::vector<std::int32_t>{3, 2, 1000, 2000, 1000, -500, -15000, 3000, 1500, -12000}));
  // The path fills 20 words, four characters to a word, padded with blanks to 80. It may not be
  // longer than 80 characters, because 80 - path.size() is unsigned and would wrap round.
  EXPECT_EQ(unpack_text(std::span<const std::int32_t>(header).subspan(10, 20)),
            path + std::string(80 - path.size(), ' '));
  EXPECT_EQ(std::vector<std::int32_t>(header.begin() + 30, header.end()),
            std::vector<std::int32_t>(10, 0));
  // The first four numbers are those of the input card; the shift 100, 50 and the turn 90 of the
  // grid file come after them.
  EXPECT_EQ(reals(iwa(), kBottomSystemArray),
            (std::vector<float>{1000.0F, 2000.0F, 10.0F, 180.0F, 100.0F, 50.0F, 10.0F, 90.0F, 0.0F,
                                0.0F}));
  // Grid values are already hundredths in the file and are stored unscaled, x running fastest:
  // -12000 stays -12000 here and is printed as -120.00.
  EXPECT_EQ(ints(iwa(), kBottomGridArray),
            (std::vector<std::int32_t>{-12000, -13000, -14000, -15000, -14500, -12500}));

  // Corners: (XGMIN, YGMIN), (XGMAX, YGMIN), (XGMAX, YGMAX), (XGMIN, YGMAX).
  // Bottom: x' = 100 - y, y' = 50 + x; global: X = 1000 - x', Y = 2000 - y'.
  const std::vector<std::string> local = {corner(10, -5, -120), corner(30, -5, -140),
                                          corner(30, 15, -125), corner(10, 15, -150)};
  // The first corner (10, -5) gives x' = 100 + 5 = 105 and y' = 50 + 10 = 60. The depth stays
  // -120, as the local system has no vertical shift against the bottom system.
  const std::vector<std::string> bottom = {corner(105, 60, -120), corner(105, 80, -140),
                                           corner(85, 80, -125), corner(85, 60, -150)};
  // The same corner goes on to X = 1000 - 105 = 895 and Y = 2000 - 60 = 1940, and the vertical
  // shift of 10 lifts -120 to -110.
  const std::vector<std::string> global = {corner(895, 1940, -110), corner(895, 1920, -130),
                                           corner(915, 1920, -115), corner(915, 1940, -140)};
  const std::vector<std::string> out = printed();
  // Finds the heading of one system, skips the line below it and returns the four corner lines.
  // The bound i + 5 keeps the last of them inside the printout; a missing heading gives an empty
  // vector, which fails the comparison instead of reading past the end.
  const auto table = [&](std::string_view system) {
    const std::string head = "   Grid corners in " + std::string(system) + " coordinate system:";
    for (std::size_t i = 0; i + 5 < out.size(); ++i) {
      if (out[i] == head) return std::vector<std::string>(out.begin() + i + 2, out.begin() + i + 6);
    }
    return std::vector<std::string>{};
  };
  EXPECT_EQ(table("local"), local);
  EXPECT_EQ(table("bottom"), bottom);
  EXPECT_EQ(table("global"), global);
  // Minimum depth means the shallowest point, so it is the highest z: -120 before the vertical
  // shift and -110 after it.
  EXPECT_TRUE(printed_line("   Minimum depth       =      -120.00 (L)"));
  EXPECT_TRUE(printed_line("   Maximum depth       =      -150.00 (L)"));
  EXPECT_TRUE(printed_line("   Minimum depth       =      -110.00 (L)"));
  EXPECT_TRUE(printed_line("   Maximum depth       =      -140.00 (L)"));
}

TEST_F(SeafloorFile, LengthsAreStoredAsTheNearestHundredth) {
  // 0.29 is 28.999... hundredths in single precision.
  const std::string path =
      file("small.dat", "t\n3 2 0.0 0.58 0.0 1.0 0.29 1.0\n0 0 0\n-100 -200\n-300 -400 -500\n");
  input("BOTTOM GEOMETRY FILE\n" + path + "\n0 0 0 0\nEND\n");
  int status = 0;
  LOSGB9(iwa(), kPrintUnit, status);
  ASSERT_EQ(status, 0);
  const std::vector<std::int32_t> header = ints(iwa(), kBottomHeaderArray);
  // Truncation would store 28 here; rounding gives 29, and two such steps then reach the upper
  // limit 58 exactly.
  EXPECT_EQ(header[2], 29);
  EXPECT_EQ(header[7], 58);
  // A row with fewer values than NGX leaves the rest 0.
  EXPECT_EQ(ints(iwa(), kBottomGridArray),
            (std::vector<std::int32_t>{-100, -200, 0, -300, -400, -500}));
}

TEST_F(SeafloorFile, FailuresCloseTheFileAndReturnToTheInput) {
  struct Case {
    std::string_view what;
    std::string_view text;
    int status;
  };
  // Ten points 10 apart span only 90 of the 100. A spacing of a third rounds to 33 hundredths, and
  // three steps of it span 99 of 100.
  const Case cases[] = {
      {"NGX 10 for 0 to 100 by 10", "t\n10 1 0.0 100.0 0.0 0.0 10.0 1.0\n0 0 0\n1\n", -8},
      {"DGX a third", "t\n4 1 0.0 1.0 0.0 0.0 0.333333 1.0\n0 0 0\n1\n", -8},
      // The depth lookup needs a cell of two points along each axis.
      {"one row of points", "t\n2 1 0.0 10.0 0.0 0.0 10.0 1.0\n0 0 0\n1 2\n", -8},
      {"a letter in the grid", "t\n2 2 0.0 10.0 0.0 1.0 10.0 1.0\n0 0 0\n1 x\n", -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what));
    const std::string path = file("bad.dat", c.text);
    input("BOTTOM GEOMETRY FILE\n" + path + "\n0 0 0 0\nEND\n");
    int status = 0;
    LOSGB9(iwa(), kPrintUnit, status);
    EXPECT_EQ(status, c.status);
    // A refused file must leave its unit disconnected and the input at END, just as a file read to
    // its end does, so that the run can go on reading.
    EXPECT_FALSE(unit_connected(INSPAR(53)));
    EXPECT_EQ(current_card(3), "END");
  }
  // The name is only formed here and no file is written under it, so the opening itself fails and
  // has its own status.
  input("BOTTOM GEOMETRY FILE\n" + dir_.path("none.dat") + "\n0 0 0 0\nEND\n");
  int status = 0;
  LOSGB9(iwa(), kPrintUnit, status);
  EXPECT_EQ(status, -2);
  EXPECT_TRUE(printed_line("*** ERROR when attempting to open 3D bottom geometry file"));
}

// Writes a key-results file with the blocks given, as the VIV module does.
void write_kvx(const std::string& path, const std::vector<float>& factors, bool trailing_block) {
  int ierr = 0;
  kvx_open(path, INSPAR(64), "TENDRA module PELTOS", kPrintUnit, ierr);
  // An ASSERT in a helper leaves only the helper, not the test that called it; the caller still
  // goes on to READRG after a failure here.
  ASSERT_EQ(ierr, 0);
  const std::vector<float> x = {0.0F, 10.0F, 20.0F};
  const std::vector<float> tension = {100.0F, 90.0F, 80.0F, 1.0F, 2.0F, 3.0F};
  kvx_prkvx(x, tension, 3, 2, "Effective tension", "Arc length", "Tension", "T1 T2", "NOSYMB",
            kPrintUnit, ierr);
  std::vector<float> arc;
  // One arc length per factor, 5 apart: four factors get 0, 5, 10 and 15.
  for (std::size_t k = 0; k < factors.size(); ++k) arc.push_back(5.0F * static_cast<float>(k));
  kvx_prkvx(arc, factors, static_cast<int>(factors.size()), 1, "Drag amplification factor",
            "Arc length", "Factor", "Cd", "NOSYMB", kPrintUnit, ierr);
  // With this block the factors end at the next block, without it at the end of the file. The
  // reader has to stop correctly in both cases.
  if (trailing_block) {
    kvx_prkvx(x, tension, 3, 2, "Curvature", "Arc length", "Curvature", "K1 K2", "NOSYMB",
              kPrintUnit, ierr);
  }
  kvx_close(kPrintUnit, ierr);
  ASSERT_EQ(ierr, 0);
}

TEST_F(DragFile, FactorsOfTheBlockAfterAnotherBlock) {
  for (const bool trailing : {false, true}) {
    SCOPED_TRACE(trailing);
    // Each pass gets its own work array, opened before READRG defines an array in it, so factors
    // left from the first pass cannot satisfy the second.
    WorkArray fresh(100'000);
    int ierr = 0;
    DMSOPN(fresh.words(), fresh.size(), 400, 1, 0, ierr);
    const std::vector<float> factors = {1.25F, 1.5F, 1.75F, 2.0F};
    const std::string path = dir_.path(trailing ? "viv2.kvx" : "viv1.kvx");
    write_kvx(path, factors, trailing);
    input("END\n");
    READRG(fresh.words(), path, "KVX-FORMAT", kPrintUnit, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(reals(fresh.words(), kDragAmplificationArray), factors);
    EXPECT_TRUE(printed_line("Drag amplification factors read for     4 elements"));
    std::int32_t unit = 0;
    FRDGET(3, unit);
    EXPECT_EQ(unit, INSPAR(1));
    EXPECT_FALSE(unit_connected(INSPAR(61)));
  }
}

TEST_F(DragFile, RefusedFilesAndFormats) {
  // This file holds values under another matrix name, while the next one has the right name but no
  // VALUES line. Both count as factors not found.
  const std::string without =
      file("tension.kvx",
           "HEADING   x\nMATRIX    Effective tension\nTITLE     t\n"
           "XLABEL    x\nYLABEL    y\nLEGENDS   l\nVALUES    1.0 2.0\nEND\n");
  const std::string empty = file("empty.kvx",
                                 "MATRIX    Drag amplification factor\nTITLE     t\nXLABEL    x\n"
                                 "YLABEL    y\nLEGENDS   l\nOPTIONS   o\nEND\n");
  struct Case {
    std::string name;
    std::string_view format;
    int status;
    std::string line;
  };
  // The last case uses a file that gives -5 under KVX, so its -6 can only come from the format
  // word. KV is too short to be accepted, while KVX and KVX-FORMAT both are.
  const Case cases[] = {
      {dir_.path("none.kvx"), "KVX", -3, "File " + dir_.path("none.kvx") + " not foubd"},
      {without, "KVX", -5, "Drag amplification mot found on file " + without},
      {empty, "KVX", -5, "Drag amplification mot found on file " + empty},
      {without, "KV", -6, "Only kvx-files are implemented"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    input("END\n");
    int ierr = 0;
    READRG(iwa(), c.name, c.format, kPrintUnit, ierr);
    EXPECT_EQ(ierr, c.status);
    EXPECT_TRUE(printed_line(c.line));
    EXPECT_FALSE(unit_connected(INSPAR(61)));
    std::int32_t unit = 0;
    FRDGET(3, unit);
    EXPECT_EQ(unit, INSPAR(1));
  }
}

}  // namespace
}  // namespace tendra::test::seafloor_and_drag_files_test
