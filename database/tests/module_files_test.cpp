/*
 * Drives FILOPN and RAFOPN through file names fed to standard input and checks return codes,
 * flags, connected units and the text on terminal and print file. A test creates the files that
 * must exist, calls script() with the names in the module's order and then run(), which calls
 * FILOPN under a terminal capture and returns its results. Unit connections outlive a call, so
 * tests with several runs call units_reset between them.
 */
#include "database/module_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/clocks.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/raf_file.h"
#include "database/tests/raf_fixture.h"
#include "database/time_series.h"

namespace tendra::module_files_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Names = std::array<std::string, kModuleFileSlots>;
using Flags = std::array<std::int32_t, kModuleFileSlots>;

constexpr int kTerminal = 6;
// The RAFOPN tests capture this unit. In the FILOPN tests it belongs to the print file, the second
// name of each script.
constexpr int kPrint = 4;

class ModuleFiles : public test::RafLibraryTest {
 protected:
  void SetUp() override {
    RafLibraryTest::SetUp();
    time_series_reset();
  }
  void TearDown() override {
    time_series_reset();
    RafLibraryTest::TearDown();
  }
  std::string path(const std::string& leaf) const { return tmp_.path(leaf); }
  // The temporary stream closes at the end of the statement, so the two bytes are written out
  // before a unit opens the file.
  void touch(const std::string& leaf) const { std::ofstream(path(leaf)) << "x\n"; }

  // Connects standard input to a file holding `lines`.
  void script(const Lines& lines) const {
    const fs::path p = tmp_.dir() / "stdin.txt";
    std::ofstream f(p);
    for (const std::string& l : lines) f << l << '\n';
    // The names must leave the stream's buffer before the unit opens the file and reads them.
    f.close();
    UnitOpen how;
    how.status = kOpenOld;
    // A failed ASSERT returns from script() alone; the test that called it goes on.
    ASSERT_EQ(unit_open(kUnitStdin, p.string(), how), 0);
  }

  // What one FILOPN call leaves behind. A flag is 1 for an opened file, 0 for a slot not opened
  // and -1 for the file that failed.
  struct Run {
    int ierr = 0;
    int print = 0;
    Names names;
    Flags flags{};
    Lines terminal;
  };
  Run run(std::string_view module) const {
    Run r;
    UnitCapture term(kTerminal);
    FILOPN(module, r.names, r.flags, r.print, r.ierr);
    r.terminal = term.lines();
    return r;
  }

  TempDir tmp_{"mod"};
};

std::string ok(const std::string& name) {
  return "    OPEN STATUS  -OK-  for FILE " + name;
}

TEST_F(ModuleFiles, InputModuleOpensThreeFiles) {
  touch("case.inp");
  // The blanks after case.lis are dropped: the name comes back without them in the status line.
  // Only the input file exists beforehand; KAVRIN creates the other two.
  script({path("case.inp"), path("case.lis") + "   ", path("case.vekta")});
  const Run r = run("KAVRIN");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.print, 4);
  EXPECT_EQ(r.flags, (Flags{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.terminal, (Lines{"", "", "    File opening sequence for TENDRA module KAVRIN", "",
                               ok(path("case.inp")), ok(path("case.lis")), "    ifninp.vekta - ",
                               ok(path("case.vekta")), "", "    - 3 Files open for KAVRIN", ""}));
  EXPECT_TRUE(unit_connected(3) && unit_connected(4) && unit_connected(10));
  EXPECT_EQ(unit_record_words(10), 128);
  EXPECT_EQ(unit_record_words(4), 0);
}

TEST_F(ModuleFiles, DynamicModuleWithABlankIrregularSeaName) {
  touch("case.inp");
  touch("case.vekta");
  touch("case.sys");
  // The sixth name is blank, which this module allows there: it prints a notice and goes on to the
  // next name.
  script({path("case.inp"), path("dyn.lis"), path("case.vekta"), path("case.sys"), path("dyn.dmp"),
          "    ", path("dyn.ffi")});
  const Run r = run("MURVAL");
  EXPECT_EQ(r.ierr, 0);
  EXPECT_EQ(r.flags, (Flags{1, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0}));
  // This name is not read but made from the print file's, dyn.lis, with a new extension.
  EXPECT_EQ(r.names[11], path("dyn.kvx"));
  EXPECT_EQ(r.terminal, (Lines{"",
                               "",
                               "    File opening sequence for TENDRA module MURVAL",
                               "",
                               ok(path("case.inp")),
                               ok(path("dyn.lis")),
                               "    ifninp.vekta - ",
                               ok(path("case.vekta")),
                               "    ifnsys.vekta - ",
                               ok(path("case.sys")),
                               "    ifndmp.vekta - ",
                               ok(path("dyn.dmp")),
                               "    ifnirr.ffi - ",
                               " Blank specification - no output from IFNIRR available",
                               "    ifndyn.ffi - ",
                               ok(path("dyn.ffi")),
                               "",
                               "    Additional result files (Automatically opened)",
                               ok(path("dyn.kvx")),
                               "",
                               "    - 7 Files open for MURVAL",
                               ""}));
  EXPECT_TRUE(unit_connected(66));
  EXPECT_FALSE(unit_connected(12));
}

TEST_F(ModuleFiles, EachModuleOpensItsSequence) {
  // `count` includes files whose names the module derives: LOSTEG reads six names and opens seven
  // files.
  struct Case {
    std::string module;
    Lines leaves;  // "" stands for a blank name
    Lines existing;
    Flags flags;
    int count;
    std::vector<int> units;
  };
  // PELTOS and PESKAR appear twice because blank names change the result: without its last name
  // PELTOS opens three files instead of four and one flag stays 0. OTHERS stops after the input
  // and print files and leaves the third name unread.
  const Case cases[] = {
      {"LOSTEG",
       {"s.inp", "s.lis", "m.vekta", "s.sys", "s.dmp", "s.ffi"},
       {"s.inp", "m.vekta"},
       {1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1, 0},
       7,
       {3, 4, 10, 15, 26, 11, 66}},
      {"PELTOS",
       {"v.inp", "v.lis", "s.sys", "v.ffi"},
       {"v.inp", "s.sys"},
       {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0},
       4,
       {3, 4, 15, 68}},
      {"PELTOS",
       {"v.inp", "v.lis", "s.sys", ""},
       {"v.inp", "s.sys"},
       {1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       3,
       {3, 4, 15}},
      {"PESKAR",
       {"p.inp", "p_1.lis", "s.ffi", "", "d.ffi", "f.ffi", "p.plo"},
       {"p.inp"},
       {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // filled below
       8,
       {3, 4, 11, 13, 31, 14, 66, 28}},
      {"PESKAR",
       {"p.inp", "p.lis", "", "", "", "", ""},
       {"p.inp"},
       {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       2,
       {3, 4}},
      {"HUXLAN",
       {"h.inp", "h.lis", "d.dmp", "h.ffi"},
       {"h.inp", "d.dmp"},
       {1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0},
       4,
       {3, 4, 27, 31}},
      {"DAVKET",
       {"t.inp", "t.lis", "s.ffi", "d.ffi"},
       {"t.inp"},
       {1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0},
       4,
       {3, 4, 11, 13}},
      {"OTHERS",
       {"o.inp", "o.lis", "never.read"},
       {"o.inp"},
       {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
       2,
       {3, 4}},
  };
  for (const Case& c0 : cases) {
    Case c = c0;
    // PESKAR has two cases, so the count tells them apart. The flags in the table are replaced
    // here for the full run, which is why the loop works on a copy.
    if (c.module == "PESKAR" && c.count == 8) c.flags = {1, 1, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1};
    for (const std::string& e : c.existing) touch(e);
    Lines lines;
    for (const std::string& l : c.leaves) lines.push_back(l.empty() ? "" : path(l));
    script(lines);
    const Run r = run(c.module);
    EXPECT_EQ(r.ierr, 0) << c.module;
    EXPECT_EQ(r.flags, c.flags) << c.module;
    ASSERT_GE(r.terminal.size(), 2u);
    EXPECT_EQ(r.terminal[r.terminal.size() - 2],
              "    - " + std::to_string(c.count) + " Files open for " + c.module)
        << c.module;
    for (int u : c.units) EXPECT_TRUE(unit_connected(u)) << c.module << " unit " << u;
    if (c.module == "PESKAR" && c.count == 8) {
      // The time-series name drops the print name from its last underscore on, p_1.lis giving
      // p_peskar.ts, while the key-results name keeps that part and gives p_1.kvx.
      EXPECT_EQ(r.names[12], path("p_peskar.ts"));
      EXPECT_TRUE(fs::exists(path("p_peskar.ts")));
      EXPECT_EQ(r.names[11], path("p_1.kvx"));
    }
    if (c.module == "PESKAR" && c.count == 2) {
      EXPECT_EQ(r.terminal[r.terminal.size() - 4],
                " Blank specification - no plots can be generated on IFNPLO");
      // With all result names blank no key-results file is made either. The fuller PESKAR case
      // cannot have left this one behind, as its print file gives p_1.kvx.
      EXPECT_FALSE(fs::exists(path("p.kvx")));
    }
    // Without this the units of one case could still be connected and satisfy the checks of the
    // next.
    units_reset();
    time_series_reset();
  }
}

TEST_F(ModuleFiles, DerivedFileNames) {
  // Leading blanks go first, then everything from the last underscore on is replaced.
  EXPECT_EQ(time_series_file_name("  /runs/case_1.lis"), "/runs/case_peskar.ts");
  // The underscore in the directory does not count. The leaf has none, so the suffix goes after
  // the whole name.
  EXPECT_EQ(time_series_file_name("/runs_a/case.lis"), "/runs_a/case.lis_peskar.ts");
  // The result is held to 256 characters: the ten of _peskar.ts leave room for 246 of the stem.
  EXPECT_EQ(time_series_file_name(std::string(300, 'a').append("_x")),
            std::string(246, 'a').append("_peskar.ts"));
}

TEST_F(ModuleFiles, MissingInputFileIsReportedOnTheTerminal) {
  script({path("none.inp"), path("p.lis"), path("m.vekta")});
  const Run r = run("KAVRIN");
  EXPECT_EQ(r.ierr, -2);
  EXPECT_EQ(r.flags[0], -1);
  // No print file is open yet, so the error report goes to the terminal. The final count of 1
  // includes the file that failed.
  EXPECT_EQ(r.terminal, (Lines{"", "", "    File opening sequence for TENDRA module KAVRIN", "", "",
                               "   *** ERROR RETURN FROM ROUTINE - FILOPN - ***",
                               "   *** AT OR NEAR LABEL   10, IERR =   -2   ***", "",
                               "       ERROR OPENING FILE (UNIT   3) :" + path("none.inp"),
                               "    OPEN STATUS  ERROR for FILE " + path("none.inp"), "",
                               "    - 1 Files open for KAVRIN", ""}));
  EXPECT_FALSE(unit_connected(4));
  EXPECT_FALSE(fs::exists(path("p.lis")));
}

TEST_F(ModuleFiles, FailureOnTheFifthFileMarksItsRunningNumber) {
  touch("s.inp");
  touch("m.vekta");
  // A directory under the fifth name exists but cannot be opened as a file. The test checks only
  // the sign of the code that comes back.
  fs::create_directories(tmp_.dir() / "adir");
  script(
      {path("s.inp"), path("s.lis"), path("m.vekta"), path("s.sys"), path("adir"), path("s.ffi")});
  const Run r = run("LOSTEG");
  EXPECT_LT(r.ierr, 0);
  // The -1 goes by position in the opening order, fifth here, and the derived key-results file is
  // not opened.
  EXPECT_EQ(r.flags, (Flags{1, 1, 1, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.terminal[r.terminal.size() - 4], "    OPEN STATUS  ERROR for FILE " + path("adir"));
  EXPECT_EQ(r.terminal[r.terminal.size() - 2], "    - 5 Files open for LOSTEG");
  // The print file is open by now and takes the report; it must be flushed before a second stream
  // can read it.
  unit_flush(4);
  std::ifstream print(path("s.lis"));
  Lines l;
  for (std::string s; std::getline(print, s);) l.push_back(s);
  ASSERT_EQ(l.size(), 5u);
  EXPECT_EQ(l[1], "   *** ERROR RETURN FROM ROUTINE - FILOPN - ***");
  EXPECT_EQ(l[4], "       ERROR OPENING FILE (UNIT  26) :" + path("adir"));
}

TEST_F(ModuleFiles, StandardInputEndingEarlyAndOverlongNamesFail) {
  touch("s.inp");
  // LOSTEG wants six names, so the third read finds the end of input and the status line has no
  // name to show.
  script({path("s.inp"), path("s.lis")});
  Run r = run("LOSTEG");
  EXPECT_EQ(r.ierr, -1);
  EXPECT_EQ(r.flags[2], -1);
  EXPECT_EQ(r.terminal[r.terminal.size() - 5], "    OPEN STATUS  ERROR for FILE ");
  EXPECT_EQ(r.terminal[r.terminal.size() - 4], "    NO FILE NAME: STANDARD INPUT ENDED");
  units_reset();

  const std::string longer = path(std::string(260, 'q'));
  script({path("s.inp"), longer});
  r = run("KAVRIN");
  EXPECT_EQ(r.ierr, -kIoNameTooLong);
  EXPECT_EQ(r.flags[1], -1);
  EXPECT_EQ(r.terminal[r.terminal.size() - 4], "    FILE NAME LONGER THAN 256 CHARACTERS");
  // A name cut to 256 characters would have created a different file; this checks that none was
  // made.
  EXPECT_FALSE(fs::exists(longer.substr(0, 256)));
  units_reset();

  // A blank name where none is allowed goes to the opener and fails there.
  script({path("s.inp"), path("k.lis"), ""});
  r = run("KAVRIN");
  EXPECT_EQ(r.ierr, -2);
  EXPECT_EQ(r.flags[2], -1);
}

// Files a module only reads are opened read-only, so an input that the user
// may read but not write (a shared job folder, a read-only checkout) is
// accepted and cannot be changed through its unit.
TEST_F(ModuleFiles, InputsAreOpenedReadOnly) {
  touch("s.inp");
  touch("m.vekta");
  script(
      {path("s.inp"), path("s.lis"), path("m.vekta"), path("s.sys"), path("s.dmp"), path("s.ffi")});
  const Run r = run("LOSTEG");
  ASSERT_EQ(r.ierr, 0);
  EXPECT_EQ(unit_write(3, "x"), kIoReadOnly);
  std::int32_t word[kRecordWords] = {};
  EXPECT_EQ(unit_write_record(10, 1, word, sizeof word), kIoReadOnly);
}

// A file written by the run and named again, under any spelling or link, is
// refused before anything is written: the first file of the pair fails and
// every existing file keeps its bytes.
TEST_F(ModuleFiles, OneFileNamedTwiceIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string_view what;
    std::string module;
    Lines names;  // leaves in the module's order
    int failed;   // running number of the refused file
    std::string reason;
  };
  // Beyond the first pair the scripted names differ as text. A hard link needs a look at the file
  // itself, new.out does not exist yet and can only be matched by its path, and s.kvx clashes with
  // a name derived from s.lis. `reason` names the role of the other file of the pair.
  const Case cases[] = {
      {"print file named as the model database",
       "LOSTEG",
       {"s.inp", "m.vekta", "m.vekta", "s.sys", "s.dmp", "s.ffi"},
       2,
       "SAME FILE AS THE MODEL DATABASE - NOT OPENED"},
      {"model database under another spelling as the print file",
       "LOSTEG",
       {"s.inp", "sub/../m.vekta", "./m.vekta", "s.sys", "s.dmp", "s.ffi"},
       2,
       "SAME FILE AS THE MODEL DATABASE - NOT OPENED"},
      {"system file through a hard link to the input",
       "LOSTEG",
       {"s.inp", "s.lis", "m.vekta", "hard.inp", "s.dmp", "s.ffi"},
       1,
       "SAME FILE AS THE SYSTEM FILE - NOT OPENED"},
      {"two outputs of one new name",
       "LOSTEG",
       {"s.inp", "s.lis", "m.vekta", "s.sys", "new.out", "sub/../new.out"},
       5,
       "SAME FILE AS THE STATIC RESULTS FILE - NOT OPENED"},
      {"key-results file made from the print name is the input",
       "LOSTEG",
       {"s.kvx", "s.lis", "m.vekta", "s.sys", "s.dmp", "s.ffi"},
       1,
       "SAME FILE AS THE KEY-RESULTS FILE - NOT OPENED"},
      {"model database through a symbolic link to the input",
       "KAVRIN",
       {"s.inp", "k.lis", "soft.vekta"},
       1,
       "SAME FILE AS THE MODEL DATABASE - NOT OPENED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    units_reset();
    // Each case rebuilds the directory from nothing, after the units are reset. sub must exist for
    // sub/../m.vekta to resolve, and the links are made again to the new s.inp.
    fs::remove_all(tmp_.dir());
    fs::create_directories(tmp_.dir() / "sub");
    for (const char* leaf : {"s.inp", "m.vekta", "s.kvx"}) touch(leaf);
    fs::create_hard_link(path("s.inp"), path("hard.inp"));
    fs::create_symlink(path("s.inp"), path("soft.vekta"));
    Lines names;
    for (const std::string& leaf : c.names) names.push_back(path(leaf));
    script(names);
    const Run r = run(c.module);
    EXPECT_EQ(r.ierr, -kIoSameFile);
    EXPECT_EQ(r.flags[static_cast<std::size_t>(c.failed - 1)], -1);
    EXPECT_EQ(r.terminal[r.terminal.size() - 4], "    " + c.reason);
    units_reset();
    for (const char* leaf : {"s.inp", "m.vekta", "s.kvx"}) {
      std::ifstream f(path(leaf));
      std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      // These are the bytes touch() wrote; a file opened for output and truncated would read back
      // empty.
      EXPECT_EQ(text, "x\n") << leaf;
    }
    EXPECT_FALSE(fs::exists(path("new.out")));
  }
}

// ------------------------------------------------------------------ RAFOPN

TEST_F(ModuleFiles, RandomAccessFileOfTheDynamicModule) {
  script({path("dyn.raf")});
  UnitCapture print(kPrint);
  UnitCapture term(kTerminal);
  int ierr = 5;
  RAFOPN(0, "MURVAL", 0, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  // RAFOPN shows the name in a field of 80. The path must not be longer than that, or the unsigned
  // subtraction wraps to a huge count.
  const std::string shown = path("dyn.raf") + std::string(80 - path("dyn.raf").size(), ' ');
  EXPECT_EQ(term.lines(),
            (Lines{"", "", "    Additional file opening sequence for TENDRA module MURVAL", "",
                   "    ifrdyn.raf - ", "    OPEN STATUS  -OK-  for FILE " + shown, "",
                   "    - 1 Additional file(s) open for MURVAL", ""}));
  EXPECT_EQ(print.lines(), (Lines{"", "", "   ADDITIONAL ACTIVE FILE", "   ----------------------",
                                  "", "", "   IFNDYN       - UNIT 33 - : " + shown}));
  EXPECT_EQ(raf_control(33).mfpnxt, 629);
}

TEST_F(ModuleFiles, RandomAccessFileFailures) {
  script({"first"});
  int ierr = 5;
  // LOSTEG asks for no random-access file: ierr goes from 5 to 0 and the scripted name stays for
  // the next reader.
  RAFOPN(0, "LOSTEG", 0, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  std::string line;
  EXPECT_EQ(unit_read(kUnitStdin, line), 0);
  EXPECT_EQ(line, "first");  // nothing was read
  units_reset();

  {
    script({"   "});
    UnitCapture print(kPrint);
    UnitCapture term(kTerminal);
    // A blank name is an error here, not a file to skip as in some FILOPN sequences.
    RAFOPN(0, "MURVAL", 0, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(term.lines().back(), " Blank specification for RAF-file, file unit   33");
    EXPECT_EQ(print.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - RAFOPN - ***",
                                    "   *** AT OR NEAR LABEL   10, IERR =   -1   ***", "",
                                    "    OPEN STATUS  ERROR for file unit   33 RAF-FILE"}));
  }
  units_reset();
  {
    script({path("absent.raf")});
    UnitCapture print(kPrint);
    UnitCapture term(kTerminal);
    // With 2 as third argument the missing file is an error; with 0, in the test before, a new one
    // was accepted.
    RAFOPN(0, "MURVAL", 2, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    const Lines t = term.lines();
    const std::string shown = path("absent.raf") + std::string(80 - path("absent.raf").size(), ' ');
    EXPECT_EQ(t[t.size() - 3], "*** ERROR IN INIRAF ***");
    EXPECT_EQ(t[t.size() - 2], "Error Opening raf_file   : " + path("absent.raf"));
    EXPECT_EQ(t.back(), "    OPEN STATUS  ERROR for FILE " + shown);
    EXPECT_EQ(print.lines().back(), "       ERROR OPENING FILE (UNIT  33) :" + shown);
    EXPECT_FALSE(unit_connected(33));
  }
  units_reset();
  {
    // 90 letters exceed the field of 80 by themselves, whatever the directory. The messages show
    // the whole name, not a cut one.
    const std::string longer = path(std::string(90, 'r'));
    script({longer});
    UnitCapture print(kPrint);
    UnitCapture term(kTerminal);
    RAFOPN(0, "MURVAL", 1, kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(term.lines().back(), "    FILE NAME LONGER THAN 80 CHARACTERS");
    const Lines t = term.lines();
    EXPECT_EQ(t[t.size() - 2], "    OPEN STATUS  ERROR for FILE " + longer);
    EXPECT_EQ(print.lines(), (Lines{"", "   *** ERROR RETURN FROM ROUTINE - RAFOPN - ***",
                                    "   *** AT OR NEAR LABEL   10, IERR =   -1   ***", "",
                                    "       ERROR OPENING FILE (UNIT  33) :" + longer,
                                    "       FILE NAME LONGER THAN 80 CHARACTERS"}));
  }
}

}  // namespace
}  // namespace tendra::module_files_test
