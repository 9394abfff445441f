// The HLA bridge before any virtual machine runs: a run that never starts
// it needs no Java, a call that comes before the start fails with the
// bridge's own texts instead of reaching for an ambassador, and a missing
// libjvm fails the start with the loader's reason.
#include "coupling/hla_bridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "coupling/hla_bridge_entries.h"

namespace tendra::test::hla_bridge_test {
namespace {

// Both statuses start at 99, which is neither the success 0 nor the failure -2 the tests look for,
// so a getter that leaves its status alone is noticed.
struct Texts {
  std::int32_t error_ierr = 99;
  std::int32_t detail_ierr = 99;
  std::string error;
  std::string detail;
};

// Takes both texts in one go, in the order error then detail. The buffers are zero-filled and
// turned into strings through data(), so each text ends at its first NUL and not at the buffer's
// full length.
Texts texts() {
  Texts t;
  std::vector<char> error(300, '\0');
  std::vector<char> detail(1000, '\0');
  HLAF_GETERROR(error, 300, t.error_ierr);
  HLAF_GETDETAILEDERROR(detail, 1000, t.detail_ierr);
  t.error = error.data();
  t.detail = detail.data();
  return t;
}

TEST(HlaBridge, IsAlwaysEnabledAndJoinsClassPathsWithAColon) {
  EXPECT_TRUE(HLAF_ENABLED());
  EXPECT_EQ(HLAF_GET_PATH_SEPARATOR(), ':');
}

TEST(HlaBridge, CallsBeforeTheStartFailWithTheBridgesOwnTexts) {
  std::int32_t ierr = 99;
  // The explicit lengths keep the closing NUL inside each string: "localhost" has 9 characters and
  // is passed as 10. Built from the literal alone, the string would stop before the NUL.
  HLAF_JOIN(std::string("localhost\0", 10), 8989, std::string("fed\0", 4),
            std::string("me\0", 3), 0.0, ierr);
  EXPECT_EQ(ierr, -2);
  Texts t = texts();
  EXPECT_EQ(t.error_ierr, 0);
  EXPECT_EQ(t.error, "JNI ERROR: ERROR: System NOT initialized");
  EXPECT_EQ(t.detail, "Check path to 'Quenbar.jar'");

  // Entries that trust an earlier join find no ambassador either.
  std::int32_t handle = 7;
  // The handle goes in as 7 and must come out as -1, so the failing call has to write it.
  HLAF_GETCLSH(std::string("ZUV.Body\0", 9), handle, ierr);
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(ierr, -2);
  std::vector<double> values(3, 1.0);
  HLAF_GETDPA(1, 2, values, ierr);
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(values, std::vector<double>(3, 1.0));
  EXPECT_EQ(texts().error, "JNI ERROR: ERROR: System NOT initialized");
}

TEST(HlaBridge, LinkAndControllerCallsBeforeTheirStartArePrintedFailures) {
  std::int32_t ierr = 99;
  std::vector<double> input(21), output(5, 3.0);
  testing::internal::CaptureStdout();
  WINDF_STEP(0.0, input, output, ierr);
  // Fetching the captured output also ends the capture, so the next call needs a new
  // CaptureStdout.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "JNI ERROR: You must call init before step\n");
  EXPECT_EQ(ierr, -2);
  EXPECT_EQ(output, std::vector<double>(5, 3.0));

  const std::string send(10, 'x');
  std::string receive(10, ' ');
  testing::internal::CaptureStdout();
  HLAF_DOVORXCOM(send, receive, 1, 10, 10, ierr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "JNI ERROR: doVORXCommunication - link not open\n");
  EXPECT_EQ(ierr, -2);
  const Texts t = texts();
  EXPECT_EQ(t.error, "JNI ERROR: doVORXCommunication - link not open");
  // Here the detail getter itself reports -2, unlike the call before the start above, which has a
  // detail text and status 0.
  EXPECT_EQ(t.detail_ierr, -2);
}

TEST(HlaBridge, AStartWithoutLibjvmFailsWithTheLoadersReason) {
  const char* old = std::getenv("JAVA_HOME");
  // The value is copied before setenv, which may invalidate the pointer getenv returned. A null
  // pointer means the variable was unset, and it is unset again below, not left as an empty
  // string.
  const std::string saved = old != nullptr ? old : "";
  ::setenv("JAVA_HOME", "/nonexistent/jdk", 1);
  std::int32_t ierr = 99;
  testing::internal::CaptureStdout();
  HLAF_INIT(std::string("Quenbar.jar\0", 12), 0, ierr);
  const std::string printed = testing::internal::GetCapturedStdout();
  if (old != nullptr)
    ::setenv("JAVA_HOME", saved.c_str(), 1);
  else
    ::unsetenv("JAVA_HOME");
  EXPECT_EQ(ierr, -2);
  const Texts t = texts();
  EXPECT_EQ(t.error,
            "JNI ERROR: initHLAAmbassador - /nonexistent/jdk/lib/server/libjvm.so: cannot open "
            "shared object file: No such file or directory");
  EXPECT_EQ(t.detail, "Set JAVA_HOME to a Java runtime with lib/server/libjvm.so");
  EXPECT_EQ(printed, t.error + "\n");
}

}  // namespace
}  // namespace tendra::test::hla_bridge_test
