/*
 * Checks opening, closing and naming files by unit number, reading environment values, deriving
 * side file names, flushing the terminal, upper-casing and measuring trailing blanks. The file
 * tests work in a temporary directory on unit 21 and compare return codes, the state of the unit
 * layer and the report captured on unit 91. System errors come back negated in ierr, and the
 * message unit decides where a report goes or whether there is one. The remaining tests are tables
 * of inputs and expected results.
 */
#include "base/file_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/fortran_format.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::file_utils_test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr int kMsg = 91;   // message unit of the tests
constexpr int kFile = 21;  // unit the tests open files on

// A private directory for the files of one test, removed afterwards.
class FileUtils : public ::testing::Test {
 protected:
  // Closes whatever a test left open, also after a failed assertion, so the next one finds its
  // units free. It runs before tmp_ is destroyed, so the files are closed before their directory
  // goes.
  void TearDown() override { units_reset(); }
  std::string path(const std::string& leaf) const { return tmp_.path(leaf); }
  void make_file(const std::string& leaf, const std::string& text) const {
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file when the helper returns.
    std::ofstream(path(leaf)) << text;
  }

  TempDir tmp_{"fil"};
};

// The OPNFIL and CLSFIL reports begin with three empty lines; this puts them in front of the
// expected text.
Lines three_empty_then(const Lines& tail) {
  Lines l{"", "", ""};
  l.insert(l.end(), tail.begin(), tail.end());
  return l;
}

// ---------------------------------------------------------------- OPNFIL

struct OpenCase {
  // The codes are passed to OPNFIL as they stand; the fields after them are what must come out.
  int status, access, form, blank, recl;
  bool direct;
  int record_words;  // as the unit layer sees it
  Lines characteristics;
};

TEST_F(FileUtils, OpnfilListsTheCharacteristicsOfEachCodeCombination) {
  // Access 10 is sequential and reports length 0 even when 9 is given. Access 20 is direct and
  // takes the caller's length, such as 7. Access 30 is direct with 128 when 0 is given. Without a
  // form code, 10 means formatted and 30 unformatted. The BLANK line appears only for formatted
  // files.
  const OpenCase cases[] = {
      {3,
       10,
       0,
       0,
       0,
       false,
       0,
       {"          STATUS =NEW    ", "          ACCESS =SEQUENTIAL",
        "          FORM   =FORMATTED  ", "          LENGTH =    0 WORDS/BYTES PER RECORD (SECTOR)",
        "          BLANK  =NULL"}},
      // Unlisted status and access codes act as unknown and sequential.
      {17,
       55,
       0,
       1,
       9,
       false,
       0,
       {"          STATUS =UNKNOWN", "          ACCESS =SEQUENTIAL",
        "          FORM   =FORMATTED  ", "          LENGTH =    0 WORDS/BYTES PER RECORD (SECTOR)",
        "          BLANK  =ZERO"}},
      {1,
       30,
       0,
       1,
       0,
       true,
       128,
       {"          STATUS =UNKNOWN", "          ACCESS =DIRECT    ",
        "          FORM   =UNFORMATTED",
        "          LENGTH =  128 WORDS/BYTES PER RECORD (SECTOR)"}},
      // The form code wins over the form of the access code.
      {1,
       30,
       1,
       1,
       0,
       true,
       128,
       {"          STATUS =UNKNOWN", "          ACCESS =DIRECT    ",
        "          FORM   =FORMATTED  ", "          LENGTH =  128 WORDS/BYTES PER RECORD (SECTOR)",
        "          BLANK  =ZERO"}},
      {1,
       20,
       2,
       0,
       7,
       true,
       7,
       {"          STATUS =UNKNOWN", "          ACCESS =DIRECT    ",
        "          FORM   =UNFORMATTED",
        "          LENGTH =    7 WORDS/BYTES PER RECORD (SECTOR)"}},
      {1,
       10,
       2,
       1,
       0,
       false,
       0,
       {"          STATUS =UNKNOWN", "          ACCESS =SEQUENTIAL",
        "          FORM   =UNFORMATTED",
        "          LENGTH =    0 WORDS/BYTES PER RECORD (SECTOR)"}},
  };
  int n = 0;
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(n);
    // A file name per case, since status 3 demands a file that does not exist yet. The increment
    // comes after the trace, so the number in a failure message is also the number in the file
    // name.
    const std::string name = path("f" + std::to_string(n++) + ".dat");
    UnitCapture msg(kMsg);
    int ierr = 99;
    OPNFIL(name, kFile, c.status, c.access, c.form, c.blank, c.recl, 1, kMsg, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(fs::exists(name));
    EXPECT_EQ(unit_record_words(kFile), c.record_words);
    Lines want = three_empty_then(
        {"     FILE  " + name, "     IS OPENED ON UNIT NO.  21", "     FILE CHARACTERISTICS :"});
    want.insert(want.end(), c.characteristics.begin(), c.characteristics.end());
    EXPECT_EQ(msg.lines(), want);
    // Frees unit 21 for the next case.
    unit_close(kFile);
  }
}

TEST_F(FileUtils, OpnfilPrintsTheGivenNameButOpensItWithoutTrailingBlanks) {
  const std::string name = path("blanks.txt");
  UnitCapture msg(kMsg);
  int ierr = 0;
  OPNFIL(name + "   ", kFile, 3, 10, 0, 0, 0, 1, kMsg, ierr);
  ASSERT_EQ(ierr, 0);
  // The unit layer holds the trimmed name, while the report below repeats the three blanks exactly
  // as the caller passed them.
  EXPECT_EQ(unit_file_name(kFile), name);
  const Lines lines = msg.lines();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[3], "     FILE  " + name + "   ");
}

TEST_F(FileUtils, OpnfilScratchFileIgnoresTheNameAndGoesOnDefaultClose) {
  UnitCapture msg(kMsg);
  int ierr = 0;
  OPNFIL(path("never.dat"), kFile, 4, 30, 0, 0, 0, 1, kMsg, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_FALSE(fs::exists(path("never.dat")));
  EXPECT_EQ(msg.lines(),
            three_empty_then({"     A SCRATCH FILE IS OPENED ON UNIT NO.  21",
                              "     FILE CHARACTERISTICS :", "          STATUS =SCRATCH",
                              "          ACCESS =DIRECT    ", "          FORM   =UNFORMATTED",
                              "          LENGTH =  128 WORDS/BYTES PER RECORD (SECTOR)"}));
  // The scratch file has a name of its own, which must be fetched while the unit is still
  // connected in order to check the deletion afterwards.
  const std::string scratch = unit_file_name(kFile);
  ASSERT_TRUE(fs::exists(scratch));
  // Close code 0 follows the kind of file: a scratch file is deleted, whereas an ordinary one is
  // kept.
  CLSFIL(kFile, 0, 0, kMsg, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FALSE(fs::exists(scratch));
}

TEST_F(FileUtils, OpnfilReadOnlyStatusReadsButRefusesWrites) {
  make_file("in.txt", "first line\n");
  int ierr = 0;
  // Status 5 opens an existing file for reading only. Print switch and message unit are both 0, so
  // there is no report.
  OPNFIL(path("in.txt"), kFile, 5, 10, 0, 0, 0, 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
  std::string line;
  EXPECT_EQ(unit_read(kFile, line), 0);
  EXPECT_EQ(line, "first line");
  EXPECT_EQ(unit_write(kFile, "x"), kIoReadOnly);
}

TEST_F(FileUtils, OpnfilFailedOpenReportsTheNegatedSystemStatus) {
  UnitCapture msg(kMsg);
  int ierr = 0;
  OPNFIL(path("missing.txt"), kFile, 5, 10, 0, 0, 0, 1, kMsg, ierr);
  // The caller gets the negated error number, while the report prints it without the sign: -2 and
  // 2.
  EXPECT_EQ(ierr, -ENOENT);
  EXPECT_FALSE(unit_connected(kFile));
  EXPECT_EQ(msg.lines(), three_empty_then({" *** ERROR DURING OPENING OF FILE UNIT   21",
                                           "     ERROR CODE =    2  (SYSTEM PARAMETER)"}));

  make_file("old.txt", "");
  // Status 3 insists on a new file, so an existing one is an error even when it is empty. Unit 21
  // can be used again at once because the failed open left it unconnected.
  OPNFIL(path("old.txt"), kFile, 3, 10, 0, 0, 0, 0, 0, ierr);
  EXPECT_EQ(ierr, -EEXIST);
}

// The unit is checked against its bounds, with 0 and 100 both refused. A record length of 0 or
// less is refused for access 20, which has no default length to fall back on.
TEST_F(FileUtils, OpnfilRefusesIllegalUnitsAndRecordLengthsBeforeOpening) {
  struct Case {
    int unit, access, recl, ierr;
    Lines lines;
  } cases[] = {
      {0, 10, 0, -901, {" *** ERROR DURING OPENING OF FILE UNIT    0", "     ILLEGAL FILE UNIT"}},
      {100, 30, 0, -901, {" *** ERROR DURING OPENING OF FILE UNIT  100", "     ILLEGAL FILE UNIT"}},
      {21,
       20,
       0,
       -902,
       {" *** ERROR DURING OPENING OF FILE UNIT   21", "     ILLEGAL RECORD LENGTH =    0"}},
      {21,
       20,
       -3,
       -902,
       {" *** ERROR DURING OPENING OF FILE UNIT   21", "     ILLEGAL RECORD LENGTH =   -3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    UnitCapture msg(kMsg);
    int ierr = 0;
    OPNFIL(path("x.dat"), c.unit, 1, c.access, 0, 0, c.recl, 1, kMsg, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(msg.lines(), three_empty_then(c.lines));
    // Status 1 would create a missing file, so its absence shows that the check came before the
    // open.
    EXPECT_FALSE(fs::exists(path("x.dat")));
  }
  // Message unit 0 keeps the routine silent, even on the terminal unit 0.
  testing::internal::CaptureStderr();
  int ierr = 0;
  OPNFIL(path("x.dat"), 100, 1, 10, 0, 0, 0, 1, 0, ierr);
  // Unit output is buffered; without the flush a line written by mistake would stay out of the
  // captured text and the test would pass.
  unit_flush(kUnitStderr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ierr, -901);
}

// ---------------------------------------------------------------- CLSFIL

TEST_F(FileUtils, ClsfilKeepsOrDeletesByCode) {
  for (int code : {1, 2, 0}) {
    SCOPED_TRACE(code);
    int ierr = 0;
    OPNFIL(path("c.dat"), kFile, 1, 10, 0, 0, 0, 0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    UnitCapture msg(kMsg);
    CLSFIL(kFile, code, 1, kMsg, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FALSE(unit_connected(kFile));
    // Code 1 keeps the file and 2 deletes it; 0 keeps it too, because this is not a scratch file.
    EXPECT_EQ(fs::exists(path("c.dat")), code != 2);
    EXPECT_EQ(msg.lines(), three_empty_then({"     FILE CONNECTED TO UNIT NO.   21  IS CLOSED"}));
  }
}

TEST_F(FileUtils, ClsfilSuccessLineGoesToUnitZeroButNotWithoutPrintSwitch) {
  int ierr = 0;
  // Unlike OPNFIL, CLSFIL does write to message unit 0. Only the print switch silences its success
  // line.
  for (int print_switch : {1, 0}) {
    OPNFIL(path("c.dat"), kFile, 1, 10, 0, 0, 0, 0, 0, ierr);
    testing::internal::CaptureStderr();
    CLSFIL(kFile, 1, print_switch, 0, ierr);
    unit_flush(kUnitStderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              print_switch ? "\n\n\n     FILE CONNECTED TO UNIT NO.   21  IS CLOSED\n" : "");
    EXPECT_EQ(ierr, 0);
  }
}

TEST_F(FileUtils, ClsfilFailedCloseReportsTheNegatedSystemStatus) {
  int ierr = 0;
  OPNFIL(path("gone.dat"), kFile, 1, 10, 0, 0, 0, 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
  // An open file can be removed by name on a POSIX system and the unit stays connected, so the
  // failure arises only inside CLSFIL.
  fs::remove(path("gone.dat"));  // the delete of the close then fails
  UnitCapture msg(kMsg);
  CLSFIL(kFile, 2, 1, kMsg, ierr);
  EXPECT_EQ(ierr, -ENOENT);
  EXPECT_EQ(msg.lines(), three_empty_then({" *** ERROR DURING CLOSING OF FILE UNIT   21",
                                           "     ERROR CODE =    2  (SYSTEM PARAMETER)"}));
}

// ---------------------------------------------------------------- GETFNM

Lines listing(int unit, const std::string& name) {
  // The closing block of a GETFNM report. The name is printed with its trailing blanks, so the
  // caller must pass it at full field width.
  return {"     RETURN PARAMETERS FROM ROUTINE -GETFNM-",
          "     ---------------------------------------",
          "     UNIT NUMBER ... IUNIT  =" + fmt_i(unit, 5), "     FILE NAME ..... CHFNAM =" + name};
}

Lines error_heading(int ierr) {
  // The code is right-aligned in four columns, so -1 prints with two blanks before it.
  return {"", " *** ERROR RETURN FROM ROUTINE -GETFNM-, IERR =" + fmt_i(ierr, 4) + " ***", ""};
}

Lines concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string pad(const std::string& s, std::size_t w) {
  std::string r = s;
  if (r.size() < w) r.resize(w, ' ');
  return r;
}

TEST_F(FileUtils, GetfnmGivesTheFullNameOfAConnectedUnitInTheField) {
  int ierr = 0;
  OPNFIL(path("a.dat"), kFile, 1, 10, 0, 0, 0, 0, 0, ierr);
  ASSERT_EQ(ierr, 0);
  const std::string full = path("a.dat");
  UnitCapture msg(kMsg);
  // ios starts at 9 so that the 0 expected below must have been written by the routine.
  int unit = kFile, ios = 9;
  std::string name(300, 'q');  // a connected unit wins over the name
  GETFNM(unit, name, kMsg, ios, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(unit, kFile);
  EXPECT_EQ(name, pad(full, 300));
  EXPECT_EQ(msg.lines(), listing(kFile, pad(full, 300)));

  // A field exactly as long as the name still takes it.
  std::string exact(full.size(), ' ');
  GETFNM(unit, exact, 0, ios, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(exact, full);
}

TEST_F(FileUtils, GetfnmFindsANamedFileAndItsUnit) {
  make_file("b.dat", "");
  const std::string full = path("b.dat");
  // A name relative to the working directory: the full name comes back.
  const std::string relative = (fs::relative(full, fs::current_path())).string();

  // Units such as -4 and 200 are outside the valid range, so the name decides. The unit is
  // replaced only when the named file is open, here on 33; otherwise the caller's number comes
  // back unchanged.
  struct Case {
    int unit_in;
    bool open_on_33;
    int unit_out;
  } cases[] = {
      {0, false, 0},    // not open: the unit stays as it was
      {-4, true, 33},   // open: the unit becomes the file's unit
      {40, false, 40},  // valid but unconnected unit: go on by name
      {200, true, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit_in);
    int ierr = 0, ios = 0;
    if (c.open_on_33) OPNFIL(full, 33, 1, 10, 0, 0, 0, 0, 0, ierr);
    int unit = c.unit_in;
    std::string name = pad(relative, 256);
    GETFNM(unit, name, 0, ios, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ios, 0);
    EXPECT_EQ(unit, c.unit_out);
    EXPECT_EQ(name, pad(full, 256));
    // Without this close the file would still be open on 33 in the third case, which would then
    // return 33 instead of 40.
    unit_close(33);
  }
}

// A valid unit number with nothing connected to it is a legitimate question. The blank name is the
// answer, with status 0 and the usual listing.
TEST_F(FileUtils, GetfnmLeavesAnUnconnectedUnitWithBlankNameAlone) {
  UnitCapture msg(kMsg);
  int unit = 40, ios = 0, ierr = 0;
  std::string name(12, ' ');
  GETFNM(unit, name, kMsg, ios, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(unit, 40);
  EXPECT_EQ(name, std::string(12, ' '));
  EXPECT_EQ(msg.lines(), listing(40, std::string(12, ' ')));
}

TEST_F(FileUtils, GetfnmWithoutUnitOrNameIsAnIllegalInquiry) {
  UnitCapture msg(kMsg);
  // Unit 0 is not valid and the name is blank, so there is nothing to look up. ios stays 0 because
  // no system operation failed.
  int unit = 0, ios = 0, ierr = 0;
  std::string name(8, ' ');
  GETFNM(unit, name, kMsg, ios, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(msg.lines(),
            concat(concat(error_heading(-1), {"     ILLEGAL INQUIRE TYPE SPECIFICATION:",
                                              "     UNIT NUMBER ... IUNIT  =    0",
                                              "     FILE NAME ..... CHFNAM =        "}),
                   listing(0, std::string(8, ' '))));
}

TEST_F(FileUtils, GetfnmReportsAnAbsentFileAndANegativeMessageUnitSkipsTheListing) {
  const std::string missing = path("none.dat");
  UnitCapture msg(kMsg);
  int unit = 0, ios = 0, ierr = 0;
  std::string name = pad(missing, 80);
  // The sign of the message unit is a switch: the report goes to unit 91, but without the closing
  // listing. An absent file gives -3 with ios 0, since the lookup itself worked.
  GETFNM(unit, name, -kMsg, ios, ierr);
  EXPECT_EQ(ierr, -3);
  EXPECT_EQ(ios, 0);
  EXPECT_EQ(unit, 0);
  EXPECT_EQ(name, pad(missing, 80));
  EXPECT_EQ(msg.lines(),
            concat(error_heading(-3), {"     ERROR RETURN FROM THE -INQUIRE BY NAME- STATEMENT:",
                                       "     UNIT NUMBER ..... IUNIT  =    0",
                                       "     FILE NAME ....... CHFNAM =" + pad(missing, 255),
                                       "     SYSTEM STATUS ... IOS    =    0"}));

  // Message unit 0: the same result, nothing written anywhere.
  testing::internal::CaptureStderr();
  // Both variables still hold the earlier input, because the failed call changed neither the unit
  // nor the name.
  GETFNM(unit, name, 0, ios, ierr);
  unit_flush(kUnitStderr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ierr, -3);
}

TEST_F(FileUtils, GetfnmRefusesAFullNameLongerThanTheField) {
  int ierr = 0, ios = 0;
  OPNFIL(path("long_name.dat"), kFile, 1, 10, 0, 0, 0, 0, 0, ierr);
  const std::string full = path("long_name.dat");
  // The # characters make any partial write to the field visible.
  const std::string field(10, '#');
  // The report states both lengths, so the user can see how much room the name needs.
  const std::string too_long_line = "     FULL NAME HAS" + fmt_i(static_cast<int>(full.size()), 5) +
                                    " CHARACTERS, THE NAME FIELD ONLY   10";
  {
    UnitCapture msg(kMsg);
    int unit = kFile;
    std::string name = field;
    GETFNM(unit, name, kMsg, ios, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(ios, kIoNameTooLong);
    EXPECT_EQ(unit, kFile);
    EXPECT_EQ(name, field);  // never a cut name
    EXPECT_EQ(msg.lines(), concat(concat(error_heading(-2),
                                         {"     ERROR RETURN FROM THE -INQUIRE BY UNIT- STATEMENT:",
                                          "     UNIT NUMBER ..... IUNIT  =   21",
                                          "     FILE NAME ....... CHFNAM =" + pad(full, 255),
                                          "     SYSTEM STATUS ... IOS    = 5011", too_long_line}),
                                  listing(kFile, field)));
  }
  {
    // By name: the file is found on unit 21, but its full name does not fit.
    UnitCapture msg(kMsg);
    int unit = 0;
    std::string name = "long_name.dat";
    // The bare file name resolves only inside the temporary directory, so the working directory is
    // changed for this one call and restored before the checks.
    const fs::path cwd = fs::current_path();
    fs::current_path(tmp_.dir());
    GETFNM(unit, name, -kMsg, ios, ierr);
    fs::current_path(cwd);
    EXPECT_EQ(ierr, -3);
    EXPECT_EQ(ios, kIoNameTooLong);
    // The caller's unit remains 0 although the report names unit 21, where the file was found: a
    // failed call hands nothing back. The field is 13 characters, just the length of the bare
    // name.
    EXPECT_EQ(unit, 0);
    EXPECT_EQ(name, "long_name.dat");
    const std::string short_field_line = "     FULL NAME HAS" +
                                         fmt_i(static_cast<int>(full.size()), 5) +
                                         " CHARACTERS, THE NAME FIELD ONLY   13";
    EXPECT_EQ(msg.lines(), concat(error_heading(-3),
                                  {"     ERROR RETURN FROM THE -INQUIRE BY NAME- STATEMENT:",
                                   "     UNIT NUMBER ..... IUNIT  =   21",
                                   "     FILE NAME ....... CHFNAM =" + pad(full, 255),
                                   "     SYSTEM STATUS ... IOS    = 5011", short_field_line}));
  }
}

// ---------------------------------------------------------------- ENVVAL

TEST(EnvironmentValue, FillsTheFieldWithoutCuttingAndMeasuresIt) {
  // The last argument 1 overwrites a variable of that name that already exists, so the expected
  // values do not depend on the surrounding environment.
  ASSERT_EQ(::setenv("TENDRA_FIL_PROBE", "/opt/tendra", 1), 0);
  ASSERT_EQ(::setenv("TENDRA_FIL_BLANKS", "ab  ", 1), 0);
  ::unsetenv("TENDRA_FIL_UNSET");
  struct Case {
    std::string name;
    std::size_t field;
    std::string value;
    int len;
  } cases[] = {
      {"TENDRA_FIL_PROBE", 16, "/opt/tendra     ", 11},
      {"TENDRA_FIL_PROBE   ", 0, "/opt/tendra", 11},  // trailing blanks of the name ignored
      {"TENDRA_FIL_PROBE", 4, "/opt/tendra", 11},     // longer than the field: kept whole
      {"TENDRA_FIL_BLANKS", 6, "ab    ", 2},
      {"TENDRA_FIL_UNSET", 8, "        ", 0},
      {"   ", 3, "   ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filling with z shows that the old contents disappear, also for an unset variable, which must
    // yield blanks and length 0.
    std::string value(c.field, 'z');
    int len = -1;
    ENVVAL(c.name, value, len);
    EXPECT_EQ(value, c.value);
    // The length leaves out trailing blanks even when they belong to the value: "ab  " in a field
    // of six measures 2.
    EXPECT_EQ(len, c.len);
  }
  ::unsetenv("TENDRA_FIL_PROBE");
  ::unsetenv("TENDRA_FIL_BLANKS");
}

// An empty result means "not a number" and is thereby distinct from zero. The twenty nines exceed
// a 64-bit integer, yet they are accepted and come back as the upper limit of 10 to the power 12.
TEST(EnvironmentValue, NumbersAreSignAndDigitsBetweenBlanksAndSaturate) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {
      {"100", 100},          {"  -25  ", -25},   {"+7", 7},
      {"", std::nullopt},    {"  ", std::nullopt}, {"1e3", std::nullopt},
      {"12 3", std::nullopt}, {"-", std::nullopt}, {"abc", std::nullopt},
      {"99999999999999999999", 1'000'000'000'000},
  };
  for (const Case& c : cases) EXPECT_EQ(environment_number(c.text), c.value) << c.text;
}

// ---------------------------------------------------------------- side files

TEST(SideFiles, NamedAfterThePrintFilesPartBeforeItsLastUnderscoreOrElseItsExtension) {
  // The directory is set aside first, so the underscore in a_b does not count. From run_1_dyn the
  // part before the last underscore is run_1. In _lead that part would be empty, so the name
  // without its extension is used. Blanks around the print file name are ignored.
  struct Case {
    const char* print;
    const char* word;
    const char* name;
    const char* beside;
  } cases[] = {
      {"c:\\jobs\\case_12.prt", "noddis", "case_noddis", "c:\\jobs\\case_noddis"},
      {"/runs/a_b/case_12.prt", "noddis", "case_noddis", "/runs/a_b/case_noddis"},
      {"/runs/a_b/plain.prt", "elmfor", "plain_elmfor", "/runs/a_b/plain_elmfor"},
      {"  run_1_dyn.prt  ", "elmcur", "run_1_elmcur", "run_1_elmcur"},
      {"/w/_lead.prt", "noddis", "_lead_noddis", "/w/_lead_noddis"},
      {"", "noddis", "_noddis", "_noddis"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(side_file_name(c.print, c.word), c.name) << c.print;
    EXPECT_EQ(beside_print_file(c.print, side_file_name(c.print, c.word)), c.beside) << c.print;
  }
  // A part of more than 70 characters gives the word alone.
  const std::string part70(70, 'p');
  // The lengths 70 and 71 lie on either side of the limit.
  const std::string part71(71, 'p');
  EXPECT_EQ(side_file_name("/d/" + part70 + "_x.prt", "noddis"), part70 + "_noddis");
  EXPECT_EQ(side_file_name("/d/" + part71 + "_x.prt", "noddis"), "noddis");
  // The static analysis's side file keeps any part whole.
  EXPECT_EQ(moskel_file_name("/d/" + part71 + "_x.prt"), "/d/" + part71 + "_consta.asc");
}

// ---------------------------------------------------------------- FLUSTD

TEST(TerminalFlush, WritesPendingStandardOutput) {
  // Starts from a fresh unit 6, so that no lines pending from earlier tests appear in the captured
  // text. The capture must begin before the write and end after the flush.
  units_reset();
  testing::internal::CaptureStdout();
  unit_write(kUnitStdout, " RUNNING");  // unit 6 holds its lines until a flush
  FLUSTD();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " RUNNING\n");
}

// ---------------------------------------------------------------- UPCASE

TEST(UpperCase, ChangesOnlyTheLettersAToZ) {
  const std::pair<std::string, std::string> cases[] = {
      {"hello, World 123", "HELLO, WORLD 123"},
      {"`az{@AZ[", "`AZ{@AZ["},                            // the neighbours of both ranges stay
      {"caf\xc3\xa9 \xe9t\xe9", "CAF\xc3\xa9 \xe9T\xe9"},  // UTF-8 and Latin-1 accents stay
      {"", ""},
      {" \t0-9", " \t0-9"},
  };
  for (const auto& [in, out] : cases) {
    // UPCASE changes its argument in place, so it works on a copy of the constant table entry.
    std::string text = in;
    UPCASE(text);
    EXPECT_EQ(text, out) << in;
  }
}

// ------------------------------------------------------ trailing blanks

// Fields of many lengths with one non-blank character at every position (and
// none): the answer is that position, whatever the probes try.
TEST(TrailingBlanks, AllFourRoutinesAgreeOnEveryLastPosition) {
  for (int length : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 33, 100, 256}) {
    // The value 0 stands for a field of blanks only; otherwise it is the position, counted from 1,
    // of the last non-blank character.
    for (int last = 0; last <= length; ++last) {
      for (bool filled : {false, true}) {
        std::string text(static_cast<std::size_t>(length), ' ');
        // Filled texts have characters before `last` too, with a blank inside.
        if (filled)
          for (int i = 0; i < last; ++i) text[static_cast<std::size_t>(i)] = i % 3 == 1 ? ' ' : 'a';
        // Set after the filling, because the pattern can put a blank at this very position. Length
        // 5 with last 4 gives "a ax " when filled, and the answer is 4.
        if (last > 0) text[static_cast<std::size_t>(last - 1)] = 'x';
        SCOPED_TRACE("length " + std::to_string(length) + ", last " + std::to_string(last));
        EXPECT_EQ(NAMLEN(text), last);
        EXPECT_EQ(LENNBL(text), last);
        EXPECT_EQ(LSTNBL(text), last);
        // LASTNB takes the starting position as well; given the whole length it must agree with
        // the other three.
        EXPECT_EQ(LASTNB(text, length), last);
      }
    }
  }
}

TEST(TrailingBlanks, FixedTexts) {
  const std::pair<std::string, int> cases[] = {
      {"abc" + std::string(253, ' '), 3},  // a name in a 256-character field
      {std::string(256, ' '), 0},
      {"", 0},
      {"a b  c   ", 6},
      {"a\t", 2},  // only the blank counts as blank
      {std::string("ab\0", 3), 3},
  };
  // The entry with a zero byte is built with an explicit length, since construction from the plain
  // literal would stop at that byte. The byte counts as a character, giving 3.
  for (const auto& [text, last] : cases) {
    EXPECT_EQ(NAMLEN(text), last);
    EXPECT_EQ(LENNBL(text), last);
    EXPECT_EQ(LSTNBL(text), last);
    EXPECT_EQ(LASTNB(text, static_cast<int>(text.size())), last);
  }
}

// Text after the given position is not looked at: "ab   c" from 5 passes over three blanks to 2,
// while from 6 it stops at the c at once. A start of 40 in a text of five characters is treated as
// if blanks followed, giving 3.
TEST(TrailingBlanks, LastnbScansFromTheGivenPosition) {
  const struct {
    std::string text;
    int n, result;
  } cases[] = {
      {"abc", 2, 2},    {"ab   c", 5, 2}, {"ab   c", 6, 6},
      {"   c", 3, 0},   {"abc", 0, 0},    {"abc", -3, -3},  // n <= 0 comes back as it is
      {"abc  ", 40, 3},                                     // beyond the text: blanks
  };
  for (const auto& c : cases) EXPECT_EQ(LASTNB(c.text, c.n), c.result) << c.text << " " << c.n;
}

}  // namespace
}  // namespace tendra::file_utils_test
