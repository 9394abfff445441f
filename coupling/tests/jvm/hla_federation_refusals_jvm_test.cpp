// The co-simulation set-up's refusals after the join, each in a process of
// its own: the run's units, a force on a missing element or without its
// connector, an exported body of index 0, an imported body on vessel 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/units.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_state.h"
#include "coupling/tests/jvm/jvm_test_support.h"
#include "coupling/tests/jvm/line_system_work_array.h"
#include "database/array_views.h"
#include "database/dms_messages.h"

namespace tendra::test::hla_federation_refusals_jvm_test {
namespace {

using Lines = std::vector<std::string>;
// Print unit shared by SAVUNI, the work array and INIHLA; the test opens it on run.res, then reads
// that file back.
constexpr int kPrint = 70;

// One refused set-up: `change` edits a valid state, so a case states only what differs from it,
// and `status` is the IERR expected from INIHLA.
struct Refusal {
  const char* name;
  std::function<void(HLA_STATE&)> change;
  std::vector<std::string> units;
  int status;
  Lines lines;  // printed, in this order (not necessarily adjacent)
  // The time-domain load input: NV variations of a segment-length entry
  // (none: no such entry).
  int variations = -1;
};
// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.name;
}

// Units that the set-up accepts, so the cases using them get as far as their own refusal.
const std::vector<std::string> kSi = {"S", "M", "TE", "KN"};

class HlaFederationRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(HlaFederationRefusals, EndTheSetUpWithTheirLines) {
  TENDRA_REQUIRE_JVM();
  const Refusal& c = GetParam();
  hla_state_reset();
  HLA_STATE& s = hla_state();
  // The names are blank-padded to 120 characters: 9 + 111 here, 5 + 115 and 6 + 114 below.
  s.HOSTNM = std::string("localhost").append(111, ' ');
  s.FEDNAM = std::string("cosim").append(115, ' ');
  s.FDRNAM = std::string("tendra").append(114, ' ');
  s.LVISEX = false;
  s.NEXPF = 1;
  s.FORNAM = std::vector<std::string>{"topforce"};
  s.IFORCE = std::vector<std::array<std::int32_t, 6>>{{1, 1, 3, 2, 0, 0}};
  // Runs after the defaults are in place, so that a case's values replace them and are not
  // overwritten.
  c.change(s);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tendra_refuse_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ASSERT_EQ(::setenv("QUENBAR_PATH", jvm::kQuenbarJar.c_str(), 1), 0);
  ::unsetenv("TENDRA_HLA_SCENARIO");
  ::unsetenv("TENDRA_HLA_LOG");
  UnitOpen how;
  ASSERT_EQ(unit_open(kPrint, (dir / "run.res").string(), how), 0);
  std::vector<std::string> units = c.units;
  int ierr = 0;
  SAVUNI(units, 0, kPrint, ierr);
  jvm::LineSystemWorkArray wa(kPrint);
  // The default of -1 leaves the load input without an entry, whereas 0 would still write one,
  // with NV 0.
  if (c.variations >= 0) {
    // Group 37 from word 1: the block of 12 slots, one entry of its integer
    // words from word 51: the load type 7, then NV.
    const ArrayViews v(wa.words());
    // Indices are zero-based and the stored positions one-based: index 36 is group 37, and the 51
    // in block[2] points at block[50].
    v.ints(103)[36] = 1;
    const std::span<std::int32_t> block = v.ints(101);
    block[0] = 12, block[1] = 1, block[2] = 51, block[3] = 2;
    block[50] = 7, block[51] = c.variations;
  }
  std::vector<std::string> ids(20, std::string(6, ' '));
  const std::vector<std::int32_t> flags = {1, 0, 0};
  INIHLA(wa.words(), ids, flags, 1, kPrint, ierr);
  // Closed before the file is read back, so that the printed output is complete.
  unit_close(kPrint);
  EXPECT_EQ(ierr, c.status);
  std::ifstream in(dir / "run.res");
  Lines printed;
  for (std::string l; std::getline(in, l);) printed.push_back(l);
  // Each search resumes at the previous match, so an expected line that was printed only before
  // that match counts as missing.
  auto at = printed.begin();
  for (const std::string& line : c.lines) {
    at = std::find(at, printed.end(), line);
    // The streamed operands are evaluated only on failure, so the full listing is built just for a
    // failing case.
    EXPECT_NE(at, printed.end()) << line << "\n"
                                 << [&] {
                                      std::string all;
                                      for (const std::string& l : printed) all += l + "\n";
                                      return all;
                                    }();
    // Once a line is missing the search stands at the end, and every later line would be reported
    // as missing too.
    if (at == printed.end()) break;
  }
  std::filesystem::remove_all(dir);
}

// The closing lines of a refusal in INIHLA. The spacing is fixed text that fits the two-character
// statuses used here: report(3000, -4) ends in "LABEL 3000, IERR =   -4   ***".
Lines report(int label, int status) {
  return {"   *** ERROR RETURN FROM ROUTINE - INIHLA - ***",
          "   *** AT OR NEAR LABEL " + std::to_string(label) +
              ", IERR =   " + std::to_string(status) + "   ***"};
}

// Takes the first list by value and appends to that copy; the case's own messages go first because
// the test checks the order.
Lines with(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, HlaFederationRefusals,
    ::testing::Values(
        Refusal{"TimeUnitMs",
                [](HLA_STATE&) {},
                {"MS", "M", "TE", "KN"},
                -7,
                with({" Unit name for time   (UT) = MS     - Unit not recognized",
                      " *** ERROR in TENDRA units ***", "     NEWTON, KNEWTON or MNEWTON"},
                     report(1000, -7))},
        Refusal{
            "ForceOnMissingElement", [](HLA_STATE& s) { (*s.IFORCE)[0] = {1, 1, 7, 2, 0, 0}; }, kSi,
            -4,
            with({" *** ERROR in External Force specification ***", "     Line               1",
                  "     Segment            1", "     Element            7", "     was not found "},
                 report(3000, -4))},
        Refusal{"ForceWithoutConnector", [](HLA_STATE& s) { (*s.IFORCE)[0] = {1, 1, 3, -2, 0, 0}; },
                kSi, -5,
                with({" *** ERROR in External Force specification ***",
                      "     No connector found adjacent to ", "     Element            3"},
                     report(3000, -5))},
        Refusal{"ExportedBodyOfIndexZero",
                [](HLA_STATE& s) {
                  // The count and both lists are set together, one entry each. The default force
                  // stays valid, so index 0 is the only thing wrong, and just the closing report
                  // is expected.
                  s.NEXPB = 1;
                  s.EXPNAM = std::vector<std::string>{"float0"};
                  s.IEXPB = std::vector<std::int32_t>{0};
                },
                kSi, -6, report(3000, -6)},
        Refusal{"ImportedBodyOnVesselZero",
                [](HLA_STATE& s) {
                  // Also status -6, but reported at label 1000 instead of 3000 and preceded by a
                  // line naming the body.
                  s.NIMPB = 1;
                  s.IMPNAM = std::vector<std::string>{"ship"};
                  s.IMPVES = std::vector<std::int32_t>{0};
                },
                kSi, -6,
                with({" HLA body object ship corresponds to no TENDRA vessel (vessel 0)"},
                     report(1000, -6))},
        Refusal{"SegmentVariationWithoutItsInput",
                [](HLA_STATE& s) {
                  // `variations` keeps its default here, so the segment-length entry that this
                  // variation refers to does not exist.
                  s.NSEGV = 1;
                  s.SEGNAM = std::vector<std::string>{"segvar"};
                  s.ISEGVA = std::vector<std::int32_t>{1};
                },
                kSi, -3,
                with({" *** ERROR FETCHING SEGMENT LENGTH INPUT DATA ***"}, report(3000, -3))},
        Refusal{"SegmentVariationBeyondTheRecords",
                [](HLA_STATE& s) {
                  // The trailing 1 writes an entry with NV = 1, so variation 2 lies beyond it: the
                  // entry is there, yet the status and lines equal those of the case without one.
                  s.NSEGV = 1;
                  s.SEGNAM = std::vector<std::string>{"segvar"};
                  s.ISEGVA = std::vector<std::int32_t>{2};
                },
                kSi, -3,
                with({" *** ERROR FETCHING SEGMENT LENGTH INPUT DATA ***"}, report(3000, -3)), 1}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tendra::test::hla_federation_refusals_jvm_test
