// The recording federate: started in dummy mode, it joins with the log
// file's name, writes every change of its federation to that file and tells
// about the log; the live join is refused in that mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coupling/hla_bridge.h"
#include "coupling/hla_bridge_entries.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::hla_bridge_recording_test {
namespace {

using jvm::c_text;
using Lines = std::vector<std::string>;

// Returns the lines without their newlines. A file that cannot be opened gives an empty list, so a
// log that was never written shows up as a failed comparison, not as an exception.
Lines read_lines(const std::filesystem::path& path) {
  std::ifstream in(path);
  Lines lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(HlaBridgeRecording, WritesTheFederationToTheLogFileNamedAtTheJoin) {
  TENDRA_REQUIRE_JVM();
  // The process id in the name keeps test processes running at the same time from writing to one
  // another's log.
  const std::filesystem::path log = std::filesystem::temp_directory_path() /
                                    ("tendra_recording_" + std::to_string(::getpid()) + ".ldat");
  // Only the lowest bit of a logical counts: 3 asks for the recording federate.
  ASSERT_EQ(jvm::start_bridge(jvm::kQuenbarJar, 3), 0);

  // No expected result is 99, so a call that left ierr untouched would fail the check; the -9 of
  // the handles below stands out in the same way.
  std::int32_t ierr = 99;
  HLAF_JOIN(c_text("localhost"), 8989, c_text("vis"), c_text("tendra"), 0.0, ierr);
  EXPECT_EQ(ierr, -2);
  const jvm::ErrorTexts refused = jvm::error_texts();
  EXPECT_EQ(refused.error, "JNI ERROR: HLA state error");
  EXPECT_EQ(refused.detail, "Call to 'joinFederation' illegal in 'dummyHLA mode'");

  // The join takes the log as a file URL, while the meta record checked below gives the plain
  // path.
  HLAF_JOINDUM(c_text("file://" + log.string()), c_text("vis-tendra"), 1, 0.5, ierr);
  ASSERT_EQ(ierr, 0);
  std::int32_t step_info = -9;
  std::int32_t i_step = -9;
  HLAF_GETCLSH(c_text("ZUV.StepInfo"), step_info, ierr);
  HLAF_GETCLSAH(step_info, c_text("iStep"), i_step, ierr);
  const std::array<std::int32_t, 1> handles{i_step};
  HLAF_PUBLISHCA(step_info, handles, std::array<std::int32_t, 1>{1}, 1, ierr);
  std::int32_t object = -9;
  HLAF_REGISTEROBJ(c_text("StepInfo"), step_info, object, ierr);
  HLAF_INITIALIZEOBJA(object, handles, std::array<std::int32_t, 1>{2}, 1, ierr);
  // The trailing blanks belong to the label: the log is expected to hold them inside the quotes.
  HLAF_SYNC(c_text("Object_Registration_Completed   "), ierr);
  // This call carries no time. The log shows the values 1 and 40 in an update line stamped 0.75,
  // the time given to the send that follows.
  HLAF_UPDATEINTA(object, i_step, std::array<std::int32_t, 2>{1, 40}, ierr);
  HLAF_SENDTSOBJUPDATES(object, 0.75, ierr);
  HLAF_REQTIMEADV(0.75, ierr);
  HLAF_UPDATEINTA(object, i_step, std::array<std::int32_t, 2>{2, 40}, ierr);
  HLAF_SENDTSOBJUPDATES(object, 1.0, ierr);
  // From the join at 0.5, the advances to 0.75 and 1.0 make two steps of 0.25, hence nstep 2 and
  // dt 250000 below.
  HLAF_REQTIMEADV(1.0, ierr);
  EXPECT_EQ(ierr, 0);

  const std::optional<LOG_FILE_META_RECORD> meta = getLogFileMeta();
  ASSERT_TRUE(meta.has_value());
  EXPECT_EQ(meta->version, 1);
  EXPECT_EQ(meta->nstep, 2);
  EXPECT_EQ(meta->dt, 250000);  // microseconds
  EXPECT_EQ(meta->startTimeLogical, 500000);
  EXPECT_LE(meta->startTime, meta->endTime);
  EXPECT_EQ(meta->federationName, "vis-tendra");
  EXPECT_EQ(meta->logFileName, log.string());

  // Resigning adds the log's last line, so the file is read only afterwards.
  HLAF_RESIGN(ierr);
  EXPECT_EQ(ierr, 0);
  // The expected lines are built from the handles the calls returned, so the test fixes no handle
  // numbers.
  const std::string c = std::to_string(step_info);
  const std::string a = std::to_string(i_step);
  const std::string o = std::to_string(object);
  EXPECT_EQ(read_lines(log),
            (Lines{"quenbar-log 1", "join \"vis-tendra\" 0.5", "class " + c + " \"ZUV.StepInfo\"",
                   "attribute " + c + " " + a + " \"iStep\" 1", "publish " + c + " " + a + ":1",
                   "register " + o + " " + c + " \"StepInfo\"", "initialize " + o + " " + a + ":2",
                   "sync \"Object_Registration_Completed   \"",
                   "update " + o + " " + a + " 0.75 1 2 1 40", "advance 0.75",
                   "update " + o + " " + a + " 1.0 1 2 2 40", "advance 1.0", "resign"}));
  std::filesystem::remove(log);
}

}  // namespace
}  // namespace tendra::test::hla_bridge_recording_test
