// The start of the bridge: libjvm is loaded only by the first HLAF_INIT;
// a library lacking a piece that the bridge binds fails the start with the
// text of that piece, and the bridge stays uninitialised; a second start in
// the same process fails because the process keeps its one machine.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "coupling/hla_bridge.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::hla_bridge_start_test {
namespace {

using jvm::c_text;
using jvm::error_texts;
using jvm::start_bridge;

bool libjvm_mapped() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libjvm.so") != std::string::npos) return true;
  return false;
}

struct StartFailure {
  const char* name;
  std::string class_path;
  std::int32_t dummy;
  const char* printed;  // on standard output
  const char* error;
  const char* detail;  // after the error, "" when none is stored
  std::int32_t detail_ierr;
};

void PrintTo(const StartFailure& f, std::ostream* os) { *os << f.name; }

class HlaBridgeStartFailure : public ::testing::TestWithParam<StartFailure> {};

TEST_P(HlaBridgeStartFailure, FailsWithTheTextOfTheMissingPieceAndStaysUninitialised) {
  TENDRA_REQUIRE_JVM();
  const StartFailure& f = GetParam();
  testing::internal::CaptureStdout();
  EXPECT_EQ(start_bridge(f.class_path, f.dummy), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), f.printed);

  const jvm::ErrorTexts t = error_texts();
  EXPECT_EQ(t.ierr_error, 0);
  EXPECT_EQ(t.error, f.error);
  EXPECT_EQ(t.ierr_detail, f.detail_ierr);
  if (f.detail_ierr == 0) {
    EXPECT_EQ(t.detail, f.detail);
  }

  // Uninitialised: the join is refused with the bridge's own texts.
  std::int32_t ierr = 99;
  HLAF_JOIN(c_text("localhost"), 8989, c_text("fed"), c_text("tendra"), 0.0, ierr);
  EXPECT_EQ(ierr, -2);
  const jvm::ErrorTexts after = error_texts();
  EXPECT_EQ(after.error, "JNI ERROR: ERROR: System NOT initialized");
  EXPECT_EQ(after.detail, "Check path to 'Quenbar.jar'");
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, HlaBridgeStartFailure,
    ::testing::Values(
        StartFailure{"NoLibraryOnTheClassPath", "/nonexistent/Quenbar.jar", 0,
                     "JNI ERROR: initHLAAmbassador - FindClass\n",
                     "JNI ERROR: initHLAAmbassador - FindClass", "", -2},
        // Only stored: an older library is not an error of the bridge.
        StartFailure{"NoRecordingFederate", jvm::variant_jar("no_dummy"), 1, "",
                     "JNI ERROR: HLAAmbassador_Dummy class not found",
                     "Quenbar.jar probably to old", 0},
        StartFailure{"NoGetObjects", jvm::variant_jar("no_get_objects"), 0,
                     "JNI ERROR: initHLAAmbassador - GetMethodID 22\n",
                     "JNI ERROR: initHLAAmbassador - GetMethodID 22", "", -2},
        // Bound in every run, also one that never opens the link.
        StartFailure{"NoTcpClient", jvm::variant_jar("no_tcp_client"), 0,
                     "JNI ERROR: initHLAAmbassador - FindClass SimpleTCPClient\n",
                     "JNI ERROR: initHLAAmbassador - FindClass SimpleTCPClient", "", -2},
        StartFailure{"NoLogFileMetaGetter", jvm::variant_jar("no_log_file_meta"), 1,
                     "JNI ERROR: initHLAAmbassador - GetMethodID 1d2\n",
                     "JNI ERROR: initHLAAmbassador - GetMethodID 1d2", "", -2}),
    [](const ::testing::TestParamInfo<StartFailure>& info) { return info.param.name; });

TEST(HlaBridgeStart, LoadsTheMachineOnlyAtTheFirstStartAndRefusesASecond) {
  TENDRA_REQUIRE_JVM();
  EXPECT_FALSE(libjvm_mapped());
  ASSERT_EQ(start_bridge(jvm::kQuenbarJar), 0);
  EXPECT_TRUE(libjvm_mapped());

  testing::internal::CaptureStdout();
  EXPECT_EQ(start_bridge(jvm::kQuenbarJar), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "JNI ERROR: initHLAAmbassador - JNI_CreateJavaVM\n");
  EXPECT_EQ(error_texts().error, "JNI ERROR: initHLAAmbassador - JNI_CreateJavaVM");

  // The failed start leaves the bridge uninitialised for the join ...
  std::int32_t ierr = 99;
  HLAF_JOIN(c_text("localhost"), 8989, c_text("fed"), c_text("tendra"), 0.0, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(error_texts().error, "JNI ERROR: ERROR: System NOT initialized");
  // ... while the ambassador bound by the first stays usable.
  std::int32_t handle = -9;
  HLAF_GETCLSH(c_text("ZUV.Body"), handle, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_GT(handle, 0);
}

}  // namespace
}  // namespace tendra::test::hla_bridge_start_test
