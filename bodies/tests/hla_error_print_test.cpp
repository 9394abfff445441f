// The line writer of the body code keeps the declared part of its buffer,
// without trailing blanks, after five blanks.
#include "bodies/hla_error_print.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::hla_error_print_test {
namespace {

constexpr int kPrint = 77;

TEST(HlaErrorPrint, LineWriterTrimsAndIndentsByFive) {
  UnitCapture out(kPrint);
  PRINT_HLA_ERROR("Total   force    ", 17, kPrint);
  PRINT_HLA_ERROR("abcdef", 3, kPrint);
  PRINT_HLA_ERROR("short", 120, kPrint);
  PRINT_HLA_ERROR(std::string(1000, ' '), 1000, kPrint);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"     Total   force", "     abc", "     short", "     "}));
}

TEST(HlaErrorPrint, BlankLinesAndNoneForACountBelowOne) {
  UnitCapture out(kPrint);
  WRBLNK(0, kPrint);
  WRBLNK(-3, kPrint);
  WRBLNK(2, kPrint);
  EXPECT_EQ(out.lines(), (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace tendra::test::hla_error_print_test
