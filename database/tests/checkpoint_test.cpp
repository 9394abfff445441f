/*
 * Checks the two printed reports on an array database: DMSCKP, the raw index tables row by row,
 * and DMSLST, a readable listing of the defined arrays. The tests open a small database in a work
 * array and, where a table needs contents, define arrays and assign them to a file unit. They then
 * capture what is printed on kPrint and compare it with lines built by the helpers below. Many
 * expected values are read straight from the control words, so the tests depend on how those
 * tables are laid out; a few rows are also pinned to literal numbers.
 */
#include "database/checkpoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/tests/dms_test_support.h"

namespace tendra::checkpoint_test {
namespace {

using Lines = std::vector<std::string>;
using test::open_db;

constexpr int kPrint = 46;

// Word k of the work array, counted from 1. With NLA array numbers and secondary storage the
// tables MAD, MEL, MCP, MFU and MRK follow one another, NLA words each, so for NLA = 20 MCP(i) is
// word 40 + i.
int w(const WorkArray& wa, int k) {
  return wa.word(k);
}

// The widths are the printed column widths, so a changed width fails every row comparison.
std::string ckp_row(int i, int mad, int mel, int mcp, int mfu, int mrk) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%13d%13d%11d%14d%11d%12d", i, mad, mel, mcp, mfu, mrk);
  return buf;
}

Lines ckp_array_heading() {
  return {"",
          "",
          "",
          "         ARRAY       NO. OF     WORDS PER     CORE         FILE       RECORD",
          "           NO.      ELEMENTS     ELEMENT     POINTER       UNIT         KEY ",
          ""};
}

// NFIRST and NLAST are passed by reference and come back clamped: 1 is raised to 6, because
// entries 1 to 5 are printed separately above the array table, and 25 is lowered to the 20 numbers
// the database has.
TEST(CheckpointTable, HeaderRowsAndClampedRange) {
  UnitCapture out(kPrint);
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int ierr = 0, pos = 0;
  DEFAL1(wa.words(), 12, 5, 2, pos, 1, ierr);
  DMSFIL(wa.words(), 10, 3, 1, ierr);
  DMSASG(wa.words(), 10, 12, 0, 0, 0, 0, 1, ierr);
  int nfirst = 1, nlast = 25;
  DMSCKP("DADUMP", wa.words(), 2000, nfirst, nlast);
  EXPECT_EQ(nfirst, 6);
  EXPECT_EQ(nlast, 20);
  const std::string stars = std::string(16, ' ') + std::string(53, '*');
  Lines expected = {"1",
                    "",
                    "",
                    stars,
                    "",
                    "                     D A T A   M A N A G E M E N T   S Y S T E M     ",
                    "",
                    "                   - CONTENT AT CHECKPOINT 2000 - ROUTINE DADUMP - ",
                    "",
                    stars,
                    "",
                    "",
                    "",
                    "",
                    "         INDEX         MAD         MEL         MCP         MFU         MRK",
                    ""};
  // These rows are built from the words in memory, so they prove the order and format of the
  // columns but not the values themselves; the literal rows at the end of the test do that.
  for (int i = 1; i <= 5; ++i) {
    expected.push_back(
        ckp_row(i, w(wa, i), w(wa, 20 + i), w(wa, 40 + i), w(wa, 60 + i), w(wa, 80 + i)));
  }
  expected.push_back("1");
  const Lines head = ckp_array_heading();
  expected.insert(expected.end(), head.begin(), head.end());
  for (int j = 6; j <= 20; ++j) {
    expected.push_back(
        ckp_row(j, w(wa, j), w(wa, 20 + j), w(wa, 40 + j), w(wa, 60 + j), w(wa, 80 + j)));
  }
  EXPECT_EQ(out.lines(), expected);
  // Sixteen header lines come first, so index 16 is row 1. Array 12 takes 5 * 2 = 10 words from
  // 101, the first word after five tables of 20, which leaves MCP(1) at 111. MFU(1) and MRK(1)
  // hold the file slot, unit 10 and next record 3.
  EXPECT_EQ(expected[16], ckp_row(1, 40, 0, 111, 10, 3));
  EXPECT_EQ(expected.back(), ckp_row(20, 0, 0, 0, 0, 0));
  // Rows 12 to 20 are the last nine lines. The record key is 0 because array 12 is assigned to
  // unit 10 but never stored.
  EXPECT_EQ(expected[expected.size() - 9], ckp_row(12, 5, 2, 101, 10, 0));
}

TEST(CheckpointTable, HeadingRepeatsAfterThirtyRowsThenEveryFiftyOne) {
  UnitCapture out(kPrint);
  WorkArray wa(2000);
  ASSERT_EQ(open_db(wa, 200, true, kPrint), 0);
  int nfirst = 6, nlast = 200;
  DMSCKP("X", wa.words(), 7, nfirst, nlast);
  const Lines lines = out.lines();
  EXPECT_EQ(lines[7], "                   - CONTENT AT CHECKPOINT    7 - ROUTINE      X - ");
  std::vector<int> before;  // the array number of the row after each heading
  // The array row stands two lines below the matched heading line, after a blank one, and its
  // first 13 columns hold the array number.
  for (std::size_t k = 0; k + 2 < lines.size(); ++k) {
    if (lines[k].find("  NO.      ELEMENTS") != std::string::npos) {
      before.push_back(std::stoi(lines[k + 2].substr(0, 13)));
    }
  }
  // The first page holds 30 rows, 6 to 35, and later ones 51 each: 36 + 51 = 87, then 138 and 189.
  EXPECT_EQ(before, (std::vector<int>{6, 36, 87, 138, 189}));
  EXPECT_EQ(lines.back(), ckp_row(200, 0, 0, 0, 0, 0));
}

TEST(CheckpointTable, EmptyRangeStopsAfterTheHeaderRows) {
  UnitCapture out(kPrint);
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, true, kPrint), 0);
  int nfirst = 15, nlast = 12;
  DMSCKP("R", wa.words(), 1, nfirst, nlast);
  // 16 header lines, 5 index rows and the "1" that precedes the array table make 22; with NFIRST
  // above NLAST neither heading nor rows follow.
  EXPECT_EQ(out.lines().size(), 22u);
  EXPECT_EQ(out.lines().back(), "1");
}

// Without secondary storage the row ends after the core pointer, and the unit and address
// arguments are ignored.
std::string lst_row(int i, const std::string& name, int nel, int nwpe, int mcp, bool files, int mfu,
                    int mrk) {
  char buf[160];
  if (files) {
    std::snprintf(buf, sizeof buf, "%10d     %-8s%10d%9d%13d%7d%10d", i, name.c_str(), nel, nwpe,
                  mcp, mfu, mrk);
  } else {
    std::snprintf(buf, sizeof buf, "%10d     %-8s%10d%9d%13d", i, name.c_str(), nel, nwpe, mcp);
  }
  return buf;
}

Lines lst_heading() {
  const std::string dashes = std::string(6, ' ') + std::string(68, '-');
  return {dashes, "      Array    Array     Number of   Words per  \"Core\"     File    File",
          "      number   name      elements    element    pointer    unit    address", dashes};
}

// The first ten array numbers are not counted as data arrays, so NLA = 60 is announced as 50.
Lines lst_top(int label, int nla, int total, int used, int avail) {
  char buf[160];
  Lines l = {"1",
             "",
             "",
             "",
             std::string(13, ' ') + std::string(53, '='),
             "",
             "                  D A T A   M A N A G E M E N T   S Y S T E M ",
             ""};
  std::snprintf(buf, sizeof buf, "                        - content at checkpoint %5d -", label);
  l.emplace_back(buf);
  l.insert(l.end(), {"", std::string(13, ' ') + std::string(53, '='), "", ""});
  std::snprintf(buf, sizeof buf,
                "      DMS has been \"opened\" to handle a maximum of   :%10d data arrays",
                nla - 10);
  l.emplace_back(buf);
  std::snprintf(buf, sizeof buf, "      Total size of primary storage working space    :%10d words",
                total);
  l.emplace_back(buf);
  std::snprintf(buf, sizeof buf, "      Largest amount of working space used till now  :%10d words",
                used);
  l.emplace_back(buf);
  std::snprintf(buf, sizeof buf, "      Currently available working space              :%10d words",
                avail);
  l.emplace_back(buf);
  return l;
}

// Covers a named array without storage, one defined by number only, and a named one placed in core
// and assigned to a file. The lower-case "nodes" must be listed as NODES, since letter conversion
// is on.
TEST(DatabaseListing, NamedArraysWithFileColumns) {
  UnitCapture out(kPrint);
  WorkArray wa(3000);
  ASSERT_EQ(open_db(wa, -60, true, kPrint), 0);
  DMSANN(wa.words(), 0, 1, 1);
  DMSDFN(wa.words(), "nodes", 11, 4, 3, 1);
  DMSDFN(wa.words(), "COORD", 42, 10, 2, 1);
  int ierr = 0, pos = 0;
  DEFAL1(wa.words(), 13, 7, 1, pos, 1, ierr);  // defined by number only
  ARRPLC(wa.words(), 42, pos, 1, ierr);
  DMSFIL(wa.words(), 10, 9, 1, ierr);
  DMSASG(wa.words(), 10, 42, 0, 0, 0, 0, 1, ierr);
  ASSERT_EQ(ierr, 0);
  DMSLST(wa.words(), 77);

  // With NLA = 60, MCP starts after word 120. MCP(1) is the next free word and MCP(2) the last
  // usable one, so the free space is MCP(2) - MCP(1) + 1.
  const int mcp1 = w(wa, 121), mcp2 = w(wa, 122), mcp3 = w(wa, 123);
  Lines expected = lst_top(77, 60, mcp2, mcp3, mcp2 - mcp1 + 1);
  expected.push_back("      Zero flag (if \"on\", released storage is zeroed):           \"off\"");
  expected.push_back("      Letter conversion flag (lower to upper)        :           \"on\" ");
  expected.insert(expected.end(), {"", "", "      CURRENTLY DEFINED DATA ARRAYS :", ""});
  const Lines head = lst_heading();
  expected.insert(expected.end(), head.begin(), head.end());
  // The listing runs from 11 to the highest defined number, 42, not to NLA. Undefined numbers get
  // a row with the number alone.
  for (int i = 11; i <= 42; ++i) {
    if ((i - 1) % 10 == 0) expected.push_back(" ");
    // Thirty rows, 11 to 40, fill the first page. The group separator due before 41 is printed
    // ahead of the page break, so the order of these two steps matters.
    if (i == 41) {
      expected.push_back("1");
      expected.insert(expected.end(), head.begin(), head.end());
    }
    if (i == 11) {
      expected.push_back(lst_row(11, "NODES", 4, 3, 0, true, 0, 0));
    } else if (i == 13) {
      expected.push_back(lst_row(13, "   ??   ", 7, 1, w(wa, 120 + 13), true, 0, 0));
    } else if (i == 42) {
      expected.push_back(lst_row(42, "COORD", 10, 2, w(wa, 120 + 42), true, 10, 0));
    } else {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%10d", i);
      expected.emplace_back(buf);
    }
  }
  expected.push_back(std::string(6, ' ') + std::string(68, '-'));
  expected.insert(expected.end(), {"", "", ""});
  EXPECT_EQ(out.lines(), expected);
  // MCM(3) is the error counter; listing arrays without a name or storage must not lower it.
  EXPECT_EQ(w(wa, 3), 0);
}

TEST(DatabaseListing, WithoutSecondaryStorageOrNameTable) {
  UnitCapture out(kPrint);
  WorkArray wa(1000);
  ASSERT_EQ(open_db(wa, 20, false, kPrint), 0);
  int ierr = 0, pos = 0;
  DEFAL1(wa.words(), 12, 3, 2, pos, 1, ierr);
  DMSLST(wa.words(), 5);
  // Without secondary storage there are only three tables of 20 words, so MCP(1) and MCP(3) are
  // words 41 and 43.
  Lines expected = lst_top(5, 20, 1000, w(wa, 43), 1000 - w(wa, 41) + 1);
  expected.push_back("      Zero flag (if \"on\", released storage is zeroed):           \"on\" ");
  // A blank line takes the place of the letter conversion flag when there is no name table.
  expected.push_back(" ");
  expected.insert(expected.end(), {"", "", "      CURRENTLY DEFINED DATA ARRAYS :", ""});
  // The heading keeps its file columns even though the rows below leave them out.
  const Lines head = lst_heading();
  expected.insert(expected.end(), head.begin(), head.end());
  expected.push_back(" ");
  expected.push_back("        11");
  // Storage begins at 3 * 20 + 1 = 61, and the empty name still fills its eight columns.
  expected.push_back(lst_row(12, "", 3, 2, 61, false, 0, 0));
  expected.push_back(std::string(6, ' ') + std::string(68, '-'));
  expected.insert(expected.end(), {"", "", ""});
  EXPECT_EQ(out.lines(), expected);
}

TEST(DatabaseListing, NothingWithoutAPrintUnit) {
  UnitCapture out(kPrint);
  WorkArray wa(1000);
  // Print unit 0 means no printing, so the listing must return without writing a line to the
  // captured unit.
  ASSERT_EQ(open_db(wa, 20, true, 0), 0);
  DMSLST(wa.words(), 5);
  EXPECT_TRUE(out.lines().empty());
}

}  // namespace
}  // namespace tendra::checkpoint_test
