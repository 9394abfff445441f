// The wrapper layer without a virtual machine: the text conversions and the
// class-path builder, the refusal of texts the bridge's buffers cannot hold,
// the error texts a failure leaves, and the callers' error exit.
#include "coupling/hla_wrappers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupled/coupling_links.h"
#include "bodies/federation_port.h"
#include "coupling/hla_bridge_entries.h"
#include "coupling/link_registration.h"

namespace tendra::test::hla_wrappers_test {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

constexpr int kPrint = 65;

std::string error_text(int length, int& ierr) {
  std::string t(static_cast<std::size_t>(length), '#');
  GET_HLA_ERROR(t, ierr);
  return t;
}

std::string detailed_text(int length, int& ierr) {
  std::string t(static_cast<std::size_t>(length), '#');
  GET_HLA_DETAILED_ERROR(t, ierr);
  return t;
}

std::string trimmed(const std::string& s) {
  const std::size_t e = s.find_last_not_of(' ');
  return e == std::string::npos ? "" : s.substr(0, e + 1);
}

TEST(HlaWrappers, TextsTurnIntoAndOutOfNulTerminatedForm) {
  struct Case {
    std::string text, to_c, from_c;
  };
  const std::vector<Case> cases = {
      {"ab  ", "ab\0 "s, "ab  "},
      {"    ", "\0   "s, "    "},
      {" a b ", " a b\0"s, " a b "},
      // No room for the NUL: left as it is.
      {"abcd", "abcd", "abcd"},
      {"ab\0x"s, "ab\0x"s, "ab  "},
      {"\0abc"s, "\0abc"s, "    "},
      {"a\0\0b"s, "a\0\0b"s, "a   "},
  };
  for (const Case& c : cases) {
    std::string to = c.text;
    TO_CSTRING(to);
    EXPECT_EQ(to, c.to_c) << c.text;
    std::string from = c.text;
    FROM_CSTRING(from);
    EXPECT_EQ(from, c.from_c) << c.text;
  }
  std::string sep = "x;yz";
  GET_PATH_SEPARATOR(sep);
  EXPECT_EQ(sep, ":;yz");
}

TEST(HlaWrappers, ClassPathsAreJoinedOnlyWhenTheyFit) {
  struct Case {
    std::string path;
    std::vector<std::string> parts;
    int ierr;
    std::string result;
  };
  const std::vector<Case> cases = {
      {"   ", {}, -80, "   "},
      {"   ", {"a", "b"}, 0, "a:b"},
      {"  ", {"a", "b"}, -81, "  "},
      {std::string(20, ' '), {"lib/a.jar   ", "b.jar "}, 0, "lib/a.jar:b.jar     "},
      // PATH's own content counts: "xyz" and "a:b" need 6 characters.
      {"xyz  ", {"a", "b"}, -81, "xyz  "},
      {"xyz   ", {"a", "b"}, 0, "xyza:b"},
      {"      ", {"a", "  ", "b"}, 0, "a::b  "},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    int ierr = 99;
    BUILD_CLASS_PATH(path, c.parts, ierr);
    EXPECT_EQ(ierr, c.ierr) << "[" << c.path << "]";
    EXPECT_EQ(path, c.result) << "[" << c.path << "]";
  }
}

// A text is refused without reaching the bridge from 544 characters (the
// class path and a call's first text) or 260 (a join's second and third)
// after trimming; one character less reaches the bridge, which is not
// started and says so.
TEST(HlaWrappers, TextsTooLongForTheirBufferAreRefusedByName) {
  const std::string pad = "   ";
  const auto text = [&](std::size_t n) { return pad + std::string(n, 'x') + pad; };
  struct Case {
    const char* wrapper;
    std::function<void(std::size_t, int&)> call;
    std::size_t limit;
  };
  const std::vector<Case> cases = {
      {"JOIN_FEDERATION",
       [&](std::size_t n, int& e) { JOIN_FEDERATION(text(n), 1, "f", "g", 0.1, e); }, 544},
      {"JOIN_FEDERATION",
       [&](std::size_t n, int& e) { JOIN_FEDERATION("h", 1, text(n), "g", 0.1, e); }, 260},
      {"JOIN_FEDERATION",
       [&](std::size_t n, int& e) { JOIN_FEDERATION("h", 1, "f", text(n), 0.1, e); }, 260},
      {"JOIN_FEDERATION_DUMMY",
       [&](std::size_t n, int& e) { JOIN_FEDERATION_DUMMY("log", text(n), true, 0.1, e); }, 260},
      {"GET_CLASS_HANDLE",
       [&](std::size_t n, int& e) {
         int h = 5;
         GET_CLASS_HANDLE(text(n), h, e);
       },
       544},
      {"SYNC_POINT_ACHIEVED", [&](std::size_t n, int& e) { SYNC_POINT_ACHIEVED(text(n), e); },
       544},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wrapper) + " " + std::to_string(c.limit));
    int ierr = 99;
    c.call(c.limit, ierr);
    EXPECT_EQ(ierr, -2);
    int e1 = 99, e2 = 99;
    EXPECT_EQ(trimmed(error_text(100, e1)),
              "JNI ERROR: Text too long for the HLA bridge: " + std::string(c.wrapper));
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(detailed_text(50, e2), std::string(50, ' '));

    c.call(c.limit - 1, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(trimmed(error_text(100, e1)), "JNI ERROR: ERROR: System NOT initialized");
    EXPECT_EQ(trimmed(detailed_text(50, e2)), "Check path to 'Quenbar.jar'");
  }
}

TEST(HlaWrappers, ErrorTextsComeBackBlankPaddedOrCut) {
  int ierr = 99;
  RESIGN_FEDERATE(ierr);
  EXPECT_EQ(ierr, -2);
  int e = 99;
  EXPECT_EQ(error_text(10, e), "JNI ERROR:");
  EXPECT_EQ(e, 0);
  EXPECT_EQ(detailed_text(30, e), "Check path to 'Quenbar.jar'   ");

  // A failure with no detail: the detail comes back blank, the status as the
  // bridge gives it.
  setBridgeError("getErrorMessageBuf - CallObjectMethod");
  EXPECT_EQ(trimmed(error_text(100, e)), "JNI ERROR: getErrorMessageBuf - CallObjectMethod");
  const std::string detail = detailed_text(40, e);
  EXPECT_EQ(detail, std::string(40, ' '));
}

// The bridge is started on a directory of jars: the jars, joined, are the
// class path, so too many of them make it too long for its buffer. A path
// the bridge cannot use fails there and leaves HLA uninitialised.
TEST(HlaWrappers, AClassPathDirectoryStandsForItsJars) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tendra_jars_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int k = 0; k < 40; ++k) {
    std::ofstream(dir / ("library_with_a_long_name_" + std::to_string(k) + ".jar")) << "x";
  }
  int ierr = 99;
  INIT_HLA_AMBASSADOR("  " + dir.string() + "  ", false, ierr);
  EXPECT_EQ(ierr, -2);
  int e = 0;
  EXPECT_EQ(trimmed(error_text(100, e)),
            "JNI ERROR: Text too long for the HLA bridge: INIT_HLA_AMBASSADOR");
  EXPECT_FALSE(HLA_INITIALIZED());
  std::filesystem::remove_all(dir);
}

TEST(HlaWrappers, TheCallersErrorExitPrintsBothTextsAndReportsAsOrdered) {
  const std::string long_text(150, 'e');
  const Lines report = {"", "   *** ERROR RETURN FROM ROUTINE - HLAPUT - ***",
                        "   *** AT OR NEAR LABEL  200, IERR =   -1   ***", ""};
  struct Case {
    HlaReport order;
    int length;
    bool before, after;
  };
  const std::vector<Case> cases = {
      {HlaReport::kAfterTexts, 100, false, true},
      {HlaReport::kBeforeTexts, 120, true, false},
      {HlaReport::kNone, 100, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    setBridgeError(long_text, "why");
    UnitCapture out(kPrint);
    int ierr = 0;
    hla_error_exit("HLAPUT", 200, kPrint, c.length, c.order, ierr);
    EXPECT_EQ(ierr, -1);
    const std::string first = "     " + ("JNI ERROR: " + long_text).substr(0, c.length);
    Lines want;
    if (c.before) want = report;
    want.push_back(first);
    want.push_back("     why");
    if (c.after) want.insert(want.end(), report.begin(), report.end());
    EXPECT_EQ(out.lines(), want);
  }
}

// What the programs register for the bodies' code reaches the bridge
// through the wrappers: the start (here failing for want of a Java runtime)
// and the federation port's attribute exchange and error texts.
TEST(HlaWrappers, TheProgramsRegisterTheWrappersForTheBodies) {
  register_coupling_links();
  const char* home = std::getenv("JAVA_HOME");
  const std::string saved = home != nullptr ? home : "";
  ::setenv("JAVA_HOME", "/nonexistent/java", 1);
  int ierr = 99;
  start_hla_ambassador("/opt/quenbar/lib   trailing", 16, 0, kPrint, ierr);
  if (home != nullptr) {
    ::setenv("JAVA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("JAVA_HOME");
  }
  EXPECT_EQ(ierr, -2);
  EXPECT_FALSE(HLA_INITIALIZED());
  std::string text;
  int e = 99;
  get_hla_detailed_error(text, 60, kPrint, e);
  EXPECT_EQ(text, "Set JAVA_HOME to a Java runtime with lib/server/libjvm.so" + std::string(3, ' '));

  std::vector<double> values(6, 1.0);
  get_dp_attribute(3, 4, values, kPrint, ierr);
  EXPECT_EQ(ierr, -2);
  update_dp_attribute(3, 4, values, kPrint, ierr);
  EXPECT_EQ(ierr, -2);
  send_obj_updates(3, kPrint, ierr);
  EXPECT_EQ(ierr, -2);
  get_hla_error(text, 45, kPrint, e);
  EXPECT_EQ(text.size(), 45U);
  EXPECT_EQ(trimmed(text), "JNI ERROR: ERROR: System NOT initialized");
  federation_port_reset();
  coupling_link_entries_reset();
}

}  // namespace
}  // namespace tendra::test::hla_wrappers_test
