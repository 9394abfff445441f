// Opening of the coupling files named on standard input, and the sizes of the
// body-system work array read from the body database's control data.
#include "bodies/coupled/coupling_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "bodies/coupling_file_writer.h"
#include "database/numbered_arrays.h"

namespace tendra::test::coupling_files_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 71;

// Each test writes real coupling files to a temporary directory, feeds their names through the
// standard input unit and lets QAVOPN connect them. QAVWRK then reads from the units left open, so
// it must come after a successful opening.
class CouplingFiles : public ::testing::Test {
 protected:
  // Unit connections outlive a test object, so they are dropped here before the next test reuses
  // the same numbers.
  ~CouplingFiles() override { units_reset(); }

  void script(const Lines& lines) const {
    const std::string p = dir_.path("stdin.txt");
    std::ofstream f(p);
    for (const std::string& l : lines) f << l << '\n';
    // Closing flushes the text, so the unit opened on this file below sees every line.
    f.close();
    UnitOpen how;
    how.status = kOpenOld;
    ASSERT_EQ(unit_open(kUnitStdin, p, how), 0);
  }
  void write_files(const CouplingFixture& c) const {
    ASSERT_EQ(write_coupling_files(c, ini(), pre(), tsf()), 0);
  }
  std::string ini() const { return dir_.path("ifnini.vekta"); }
  std::string pre() const { return dir_.path("ifnpre.vekta"); }
  std::string tsf() const { return dir_.path("ifntsf.ffi"); }

  TempDir dir_{"coupling_files"};
};

Lines opening_head(const std::string& module) {
  return {"", "", " File opening sequence for QAVO-TENDRA coupling", "", " TENDRA module " + module,
          ""};
}

TEST_F(CouplingFiles, StaticModuleOpensOnlyTheInitialConditionFile) {
  write_files(CouplingFixture{});
  // Two names are offered although the static module takes one; the second must stay unopened.
  script({ini(), pre()});
  UnitCapture term(kUnitStdout);
  // A nonzero start proves that QAVOPN sets the status on success.
  int ierr = 7;
  QAVOPN(0, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  Lines want = opening_head("LOSTEG");
  want.insert(want.end(), {" ifnini.vekta - ", " OPEN STATUS  -OK-  for FILE " + ini(), "",
                           " - 1 Files open for LOSTEG", ""});
  EXPECT_EQ(term.lines(), want);
  EXPECT_TRUE(unit_connected(INSPAR(41)));
  EXPECT_FALSE(unit_connected(INSPAR(42)));
}

TEST_F(CouplingFiles, AFileThatCannotBeOpenedEndsTheSequenceThere) {
  write_files(CouplingFixture{});
  const std::string missing = dir_.path("absent.vekta");
  // The third file exists, so its unit staying unconnected shows that the sequence stopped at the
  // missing second one.
  script({ini(), missing, tsf()});
  UnitCapture term(kUnitStdout);
  UnitCapture print(kPrint);
  int ierr = 0;
  QAVOPN(2, kPrint, ierr);
  EXPECT_LT(ierr, 0);
  const Lines t = term.lines();
  Lines want = opening_head("MURVAL");
  want.insert(want.end(), {" ifnini.vekta - ", " OPEN STATUS  -OK-  for FILE " + ini(),
                           " ifnpre.vekta - "});
  // Head and tail are compared separately, which leaves room for system-dependent error lines
  // between them.
  ASSERT_GE(t.size(), want.size() + 4);
  EXPECT_EQ(Lines(t.begin(), t.begin() + static_cast<long>(want.size())), want);
  EXPECT_EQ(Lines(t.end() - 4, t.end()),
            (Lines{" OPEN STATUS  ERROR for FILE " + missing, "", " - 2 Files open for MURVAL", ""}));
  const Lines p = print.lines();
  ASSERT_GE(p.size(), 4u);
  EXPECT_EQ(p[1], "   *** ERROR RETURN FROM ROUTINE - QAVOPN - ***");
  // The first 28 characters end with the label, so the status value is left open.
  EXPECT_EQ(p[2].substr(0, 28), "   *** AT OR NEAR LABEL 2000");
  EXPECT_EQ(p.back(), "ERROR OPENING FILE (UNIT  17) :" + missing);
  EXPECT_FALSE(unit_connected(INSPAR(43)));
}

// The module's work array for QAVWRK.
struct ModuleWords {
  std::vector<std::int32_t> iwa = std::vector<std::int32_t>(1300000, 0);
  ModuleWords() {
    int ierr = 0;
    DMSOPN(iwa, static_cast<int>(iwa.size()), 900, 1, kPrint, ierr);
  }
};

// The first free word of the body database as the writer left it.
int written_free_word(const CouplingFixture& c, bool pregenerated) {
  const std::vector<std::int32_t> w = coupling_database(c, pregenerated);
  // The first word gives the zero-based index of the first free word: 1800 there points to word
  // 1801.
  return w[static_cast<std::size_t>(w[0])];
}

TEST_F(CouplingFiles, WorkArraySizeIsTheDatabaseFirstFreeWordWithRoomForIrregularComponents) {
  const CouplingFixture c;
  write_files(c);
  // The files are opened once; every case below reads from the same connected units.
  script({ini(), pre(), tsf()});
  UnitCapture print(kPrint);
  int ierr = 0;
  QAVOPN(2, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  struct Case {
    int mode, ianal;
    int extra;
  };
  // Irregular waves add one word per component of each wave system, at
  // least one each (one wind-sea direction, no swell).
  const Case cases[] = {{0, 0, 0}, {3, 1, 0}, {2, 2, 0}, {2, 3, 2}, {1, 3, 2}};
  for (const Case& k : cases) {
    ModuleWords m;
    // Negative starts make an output that was never set visible.
    int nwork = -1, npdms = -1;
    QAVWRK(k.mode, k.ianal, m.iwa, nwork, npdms, kPrint, ierr);
    EXPECT_EQ(ierr, 0) << "mode " << k.mode;
    // Modes 1 and 2 are sized from the pregenerated database, modes 0 and 3 from the
    // initial-condition one.
    const bool pregenerated = k.mode == 1 || k.mode == 2;
    EXPECT_EQ(nwork, written_free_word(c, pregenerated) + k.extra) << "mode " << k.mode;
    EXPECT_EQ(npdms, 900);
    EXPECT_EQ(DMSINF(m.iwa, 331, 3), 0) << "array 331 released";
  }
}

TEST_F(CouplingFiles, NoSelectedIrregularConditionIsRefused) {
  CouplingFixture c;
  c.selected_irregular = 0;
  write_files(c);
  script({ini(), pre(), tsf()});
  int ierr = 0;
  QAVOPN(2, kPrint, ierr);
  // Opening succeeds because the missing selection is stored inside the database and only found
  // when QAVWRK reads it.
  ASSERT_EQ(ierr, 0);
  UnitCapture print(kPrint);
  ModuleWords m;
  int nwork = 0, npdms = 0;
  QAVWRK(2, 3, m.iwa, nwork, npdms, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines p = print.lines();
  ASSERT_GE(p.size(), 6u);
  EXPECT_EQ(p[0], "No irregular wave condition is selected");
  EXPECT_EQ(p[1], "QAVO   : IIRW   =    0");
  EXPECT_EQ(p[3], "   *** ERROR RETURN FROM ROUTINE - QAVWRK - ***");
}

// The first free word of the written control data is trusted by nothing
// else: a damaged one must not size the body-system work array.
TEST_F(CouplingFiles, DamagedFirstFreeWordIsRefused) {
  for (const std::int32_t damaged : {0, -40}) {
    // Rewritten on each pass, so the second value is planted in a fresh file.
    write_files(CouplingFixture{});
    {
      // Word 2 NLA + 1 = 1801 of the control data at record 1.
      std::fstream f(ini(), std::ios::in | std::ios::out | std::ios::binary);
      // Skips 1800 words of four bytes. The inner block closes the stream, so the damage is on
      // disk before QAVOPN opens the file.
      f.seekp(1800 * 4);
      f.write(reinterpret_cast<const char*>(&damaged), 4);
    }
    script({ini()});
    int ierr = 0;
    QAVOPN(0, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    UnitCapture print(kPrint);
    ModuleWords m;
    // Starts at 5 so that the check for 0 shows the size is cleared on refusal.
    int nwork = 5, npdms = 5;
    QAVWRK(0, 0, m.iwa, nwork, npdms, kPrint, ierr);
    EXPECT_EQ(ierr, -1) << damaged;
    EXPECT_EQ(nwork, 0);
    const Lines p = print.lines();
    ASSERT_GE(p.size(), 3u);
    EXPECT_EQ(p[2], "   *** ERROR RETURN FROM ROUTINE - QAVWRK - ***");
    EXPECT_EQ(p[3].substr(0, 28), "   *** AT OR NEAR LABEL  103");
    // Disconnects the file inside the loop, since the destructor runs only after both passes and
    // the next one rewrites and reopens it.
    units_reset();
  }
}

}  // namespace
}  // namespace tendra::test::coupling_files_test
