// QDL's start banner and its numbered messages, as whole lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "command_processor/qdl_support.h"

namespace tendra::test::qdl_messages_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kOut = 72;

// The arguments of one QDLERR call and the full report expected from it. Each message takes its
// values from ival, iarr or text, and what it does not use is ignored: COPYAR passes ival 3 and
// five array values, but only the first three array values are printed.
struct QdlerrCase {
  const char* name;
  // The sign picks the heading, positive for a warning and negative for an error.
  int ierr;
  int ival;
  std::vector<int> iarr;
  const char* text;
  // 0 leaves "called at or near label" out of the closing line; WRIPSF and CURSGB give the same
  // message without and with it.
  int label;
  Lines lines;
};

// Both headings are compared as whole lines, so their leading blanks and inner spacing count.
const std::string kWarning = "  ** WARNING FROM THE  Q D L  SYSTEM **";
const std::string kError = " *** ERROR FROM THE  Q D L  SYSTEM ***";

// Covers messages with no value, one value, several values and inserted text. In the OPNPSF case
// the trailing blanks of the file name must not be printed.
TEST(QdlMessages, EachFormOfMessageAsWholeLines) {
  const std::vector<QdlerrCase> cases = {
      {"CURSGB", 52, 0, {}, "", 801,
       {"", kWarning, "     No current picture is specified",
        "     Detected by routine -CURSGB- called at or near label    801"}},
      {"ENDQDL", -11, 0, {}, "", 902,
       {"", kError, "     Logical file unit number out of range", "     file unit number:  0",
        "     Detected by routine -ENDQDL- called at or near label    902"}},
      {"WRIPSF", 52, 0, {}, "", 0,
       {"", kWarning, "     No current picture is specified", "     Detected by routine -WRIPSF-"}},
      {"NEWSEG", 25, 0, {256, 256}, "", 801,
       {"", kWarning, "     Too many segments are defined", "     Number of defined segments : 256",
        "     Maximum number of segments : 256",
        "     Detected by routine -NEWSEG- called at or near label    801"}},
      {"PUTPIC", -34, 0, {7, 12}, "", 902,
       {"", kError, "     Storing pseudo segment failed",
        "     segment identifier metafile:        7",
        "     segment identifier pseudobuffer:   12",
        "     Detected by routine -PUTPIC- called at or near label    902"}},
      {"OPNPSF", -12, 0, {}, "pictures.psf   ", 903,
       {"", kError, "     Opening of QDL metafile failed", "     metafile: pictures.psf",
        "     Detected by routine -OPNPSF- called at or near label    903"}},
      {"LSTPSF", 2, 5, {}, "", 801,
       {"", kWarning, "     List level out of range", "     list level:  5",
        "     Detected by routine -LSTPSF- called at or near label    801"}},
      {"COPYAR", -1, 3, {10, 20, 1, 5, 9}, "", 0,
       {"", kError, "     Transfering parameters out of range",
        "     Dimension of the array to transfer to  :     10",
        "     Dimension of the array to transfer from:     20",
        "     Start element of the array to transfer from:      1",
        "     Detected by routine -COPYAR-"}},
      {"SPLINF", -37, 0, {}, "WINDOW", 0,
       {"", kError, "     Deviding information segment into WINDOW failed",
        "     Detected by routine -SPLINF-"}},
      {"PUTINF", -101, 0, {}, "PUTINF", 10,
       {"", kError, "     Internal error situation has occurred inside routine -PUTINF-",
        "     Detected by routine -PUTINF- called at or near label     10"}},
      {"NEWPIC", -54, 33, {}, "", 902,
       {"", kError, "     Picture identifier out of range", "     picture identifier:   33",
        "     Detected by routine -NEWPIC- called at or near label    902"}},
  };
  for (const QdlerrCase& c : cases) {
    // The units are reset before each capture is made, so every case starts with a new capture on
    // a clean set of units.
    units_reset();
    UnitCapture out(kOut);
    qdl::QDLERR(c.name, c.ierr, c.ival, c.iarr, c.text, c.label, kOut);
    EXPECT_EQ(out.lines(), c.lines) << c.name << " " << c.ierr;
  }
  units_reset();
}

// 0 means no error and prints nothing. -7 has no message, so the handler reports the number
// without its sign, and the caller's name and label 801 do not appear.
TEST(QdlMessages, NumberOutsideTheTableIsReportedWithoutTrailerAndNothingForZero) {
  units_reset();
  UnitCapture out(kOut);
  qdl::QDLERR("ANYONE", 0, 0, {}, "", 801, kOut);
  EXPECT_TRUE(out.lines().empty());
  qdl::QDLERR("ANYONE", -7, 0, {}, "", 801, kOut);
  // The capture collects the output of both calls; the list is exact because the call with 0 added
  // nothing to it.
  EXPECT_EQ(out.lines(),
            (Lines{"", kError, "", "     *** ERROR RETURN FROM  QDL  ERROR HANDLING ROUTINE -QDLERR- ***",
                   "     Illegal warning/error number ...      7"}));
  units_reset();
}

TEST(QdlMessages, StartPrintsTheBannerOnlyOnAPositiveUnit) {
  units_reset();
  UnitCapture out(kOut);
  // 5 is neither of the expected results, so the first call must store its own status.
  int ierr = 5;
  // Unit 0 is refused with -11 and no banner; the second call shows that a refused start does not
  // block a later one.
  qdl::INIQDL(0, ierr);
  EXPECT_EQ(ierr, -11);
  EXPECT_TRUE(out.lines().empty());
  qdl::INIQDL(kOut, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(out.lines(), (Lines{"", " QDL - Graphic Support Library VERSION 2.6"}));
  units_reset();
}

}  // namespace
}  // namespace tendra::test::qdl_messages_test
