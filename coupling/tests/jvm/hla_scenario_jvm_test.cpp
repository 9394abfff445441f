// The stand-in library's scenario of the live federation and its call log:
// remote objects with timed values, ownership answers, and a scenario that
// does not read.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coupling/hla_object_model.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::hla_scenario_jvm_test {
namespace {

using Lines = std::vector<std::string>;

// The process number in the name keeps test processes that run at the same time from writing to
// each other's files.
std::filesystem::path scratch(const std::string& leaf) {
  return std::filesystem::temp_directory_path() /
         ("tendra_scenario_" + std::to_string(::getpid()) + "_" + leaf);
}

Lines read(const std::filesystem::path& file) {
  // A file that cannot be opened gives an empty list and no error, so the caller has to check for
  // that.
  std::ifstream in(file);
  Lines lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::string trimmed(const std::string& t) {
  // The error texts come back in buffers padded with blanks. A buffer of blanks alone gives an
  // empty string.
  const std::size_t e = t.find_last_not_of(' ');
  return e == std::string::npos ? "" : t.substr(0, e + 1);
}

TEST(HlaScenario, RemoteValuesComeAtTheirTimesAndOwnershipIsAnswered) {
  TENDRA_REQUIRE_JVM();
  const std::filesystem::path scenario = scratch("play.txt"), log = scratch("calls.log");
  // The stream is a temporary that is closed at the end of the statement, so the whole scenario is
  // on disk before the library reads it.
  std::ofstream(scenario) << "# remote objects\n"
                             "object \"tug\" \"ZUV.ExternalForce\"\n"
                             "value \"tug\" \"cInfo\" 0.0 \"hello  world\"\n"
                             "value \"tug\" \"iInfo\" 1.5 42\n"
                             "ownership divest \"winch\" \"value\" 7\n";
  // Both variables must be set before the join, because the scenario is read there and the join is
  // already the first line of the log.
  ASSERT_EQ(::setenv("TENDRA_HLA_SCENARIO", scenario.c_str(), 1), 0);
  ASSERT_EQ(::setenv("TENDRA_HLA_LOG", log.c_str(), 1), 0);
  int ierr = 0;
  INIT_HLA_AMBASSADOR(jvm::kQuenbarJar, false, ierr);
  ASSERT_EQ(ierr, 0);
  JOIN_FEDERATION("localhost", 1, "f", "tendra", 0.0, ierr);
  ASSERT_EQ(ierr, 0);
  int force = 0, attr_c = 0, attr_i = 0, tug = 0;
  GET_CLASS_HANDLE(kExternalForceClass, force, ierr);
  GET_CLASS_ATTR_HANDLE(force, "cInfo", attr_c, ierr);
  GET_CLASS_ATTR_HANDLE(force, "iInfo", attr_i, ierr);
  GET_OBJECT("tug", force, tug, ierr);
  ASSERT_EQ(ierr, 0);
  // Exactly the 12 characters of the expected text, which has two blanks in the middle: they must
  // survive both the scenario file and the transfer.
  std::string text(12, '#');
  GET_CHAR_ATTRIBUTE(tug, attr_c, text, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(text, "hello  world");
  std::array<std::int32_t, 1> value = {0};
  // Before its time the value has not arrived.
  GET_INT_ATTRIBUTE(tug, attr_i, value, ierr);
  EXPECT_EQ(ierr, -3);
  // Time 1.0 is still short of the value's 1.5, so the get again reports -3. The advance to 2.0
  // passes it and the 42 arrives.
  REQ_TIME_ADVANCE(1.0, ierr);
  GET_INT_ATTRIBUTE(tug, attr_i, value, ierr);
  EXPECT_EQ(ierr, -3);
  REQ_TIME_ADVANCE(2.0, ierr);
  GET_INT_ATTRIBUTE(tug, attr_i, value, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(value[0], 42);

  // The federate's own controllable: the scenario refuses its divestiture.
  int controllable = 0, attr_v = 0, winch = 0;
  GET_CLASS_HANDLE(kOneAxisControllableClass, controllable, ierr);
  GET_CLASS_ATTR_HANDLE(controllable, "value", attr_v, ierr);
  // One attribute is enough here, so the lists of handles, types and sizes have one element each,
  // matching the count 1 in the calls.
  const std::array<std::int32_t, 1> handles = {attr_v}, types = {kHlaDouble}, sizes = {1};
  PUBLISH_CLASS_ATTRS(controllable, handles, types, 1, ierr);
  REGISTER_OBJECT("winch", controllable, winch, ierr);
  INITIALIZE_OBJ_ATTRS(winch, handles, sizes, 1, ierr);
  ASSERT_EQ(ierr, 0);
  DIVEST_ATTR_OWNERSHIP(winch, attr_v, 1, ierr);
  // The 7 is the number given in the scenario's ownership line, passed through as the error code.
  EXPECT_EQ(ierr, 7);
  std::string error(100, ' ');
  GET_HLA_ERROR(error, ierr);
  EXPECT_EQ(trimmed(error), "Ownership not divested");

  const std::string w = std::to_string(winch), a = std::to_string(attr_v);
  const Lines lines = read(log);
  const Lines expected_tail = {"divest " + w + " " + a + " 1 refused 7"};
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "join \"localhost\" 1 \"f\" \"tendra\" 0.0");
  EXPECT_EQ(lines[1], "discover 1 4 \"tug\"");
  // The value with time 0.0 is delivered during the join, directly after its object is discovered
  // and before any time advance.
  EXPECT_EQ(lines[2], "receive 1 " + std::to_string(attr_c) + " 0.0 hello  world");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "advance 2.0"), lines.end());
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), "receive 1 " + std::to_string(attr_i) + " 1.5 42"),
      lines.end());
  // The refusal is the last entry, so fetching the error text afterwards adds nothing to the log.
  EXPECT_EQ(lines.back(), expected_tail.back());
  std::filesystem::remove(scenario);
  std::filesystem::remove(log);
}

TEST(HlaScenario, AScenarioThatDoesNotReadFailsTheJoin) {
  TENDRA_REQUIRE_JVM();
  const std::filesystem::path scenario = scratch("bad.txt");
  // The second line names the object but gives no attribute, time or value, which is what the
  // expected detail text reports.
  std::ofstream(scenario) << "object \"simManager\" \"ZUV.SimManager\"\nvalue \"simManager\"\n";
  ASSERT_EQ(::setenv("TENDRA_HLA_SCENARIO", scenario.c_str(), 1), 0);
  ::unsetenv("TENDRA_HLA_LOG");
  int ierr = 0;
  INIT_HLA_AMBASSADOR(jvm::kQuenbarJar, false, ierr);
  // Starting the ambassador still succeeds, since a bad scenario is noticed only at the join.
  ASSERT_EQ(ierr, 0);
  JOIN_FEDERATION("localhost", 1, "f", "tendra", 0.0, ierr);
  EXPECT_EQ(ierr, -1);
  std::string error(100, ' '), detail(1000, ' ');
  // These calls overwrite ierr, so the join's result has to be checked before them. The detail
  // buffer is larger because that text includes the full path of the scenario.
  GET_HLA_ERROR(error, ierr);
  GET_HLA_DETAILED_ERROR(detail, ierr);
  EXPECT_EQ(trimmed(error), "Cannot read the scenario");
  EXPECT_EQ(trimmed(detail), scenario.string() + " line 2: 'value' needs 4 fields");
  std::filesystem::remove(scenario);
}

}  // namespace
}  // namespace tendra::test::hla_scenario_jvm_test
