// Checks of the system generation that name the step they stopped at: the
// flex-joint ties between the two nodes of a joint (labels 7030, 7040,
// 7050, and the ties it makes), misplaced winches (labels 1000, 2000), the
// driver's checks of a current variation
// (labels 7060 and 7070 at the bounds of CURFAC) and of the vessel that a
// restart run moves (label 7080), each reported under its routine's name
// with its label and status -1; and the current arrays of a run without a
// current.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/generation_driver.h"
#include "static_module/node_topology.h"
#include "static_module/riser_generation.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/winch_tables.h"

namespace tendra::test::generation_labels_test {
namespace {

constexpr int kUnit = 89;

std::string label_line(int label) {
  return "   *** AT OR NEAR LABEL " + std::to_string(label) + ", IERR =   -1   ***";
}

// One flex joint (component 1, the first flex joint) as connector element 1
// between node A = 1 and node B = 2, with the status records of both nodes.
struct FlexJoint {
  std::vector<std::int32_t> inocom{5, 0, 1};
  std::vector<std::int32_t> iconf2{0, 0, 0, 0, 0, 0};
  std::vector<std::int32_t> mnpc{1, 2};
  std::vector<std::int32_t> mpmnpc{1, 3};
  std::vector<std::int32_t> istnod = std::vector<std::int32_t>(20, 0);

  std::int32_t& node(int n, int w) { return istnod[static_cast<std::size_t>(10 * (n - 1) + w - 1)]; }
  void status(int n, int code, int all_codes) {
    node(n, 1) = code;
    for (int w = 5; w <= 10; ++w) node(n, w) = all_codes;
  }
  int run(int end) {
    int ierr = 0;
    RCFLEX(end, 1, 1, inocom, iconf2, mnpc, mpmnpc, istnod, kUnit, ierr);
    return ierr;
  }
};

TEST(GenerationLabels, FlexJointRefusalsNameTheirLabel) {
  struct Case {
    const char* what;
    int a_status, a_codes, b_status, b_codes, istx, label;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"both nodes fixed", 1, 1, 1, 1, 0, 7030,
       {"", "       Illegal status codes for nodes ", "       connected to flex joint.",
        "       At least one node must be free.", "       Flex-joint no. :      1",
        "       ISCODE end 1 :      1", "       ISCODE end 2 :      1"}},
      {"a prescribed node and a slave", 2, 1, 3, 2, 0, 7030,
       {"       ISCODE end 1 :      2", "       ISCODE end 2 :      3"}},
      {"a slave end with a rigid x-rotation", 3, 2, 4, 0, -1, 7040,
       {"", "       Illegal specification of boundary conditions ",
        "       for flex joint. When a node at one end of the",
        "       flex-joint is a slave node, then there can be ",
        "       no fixed DOFs locally in the flex-joint.", "       Flex-joint no. :      1",
        "       ISTX  :     -1", "       ISTY  :      0", "       ISTZ  :      0",
        "       ISTYZ :      0"}},
      {"a fixed master with a free dof", 4, 0, 1, 0, 0, 7050,
       {"", "       Illegal specification of boundary conditions ",
        "       for flex joint. When a node at one end of the",
        "       flex-joint is fixed/prescribed all dofs has to ",
        "       be fixed/prescribed.", "       Flex-joint no. :      1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlexJoint f;
    f.status(1, c.a_status, c.a_codes);
    f.status(2, c.b_status, c.b_codes);
    f.iconf2[0] = c.istx;
    UnitCapture out(kUnit);
    EXPECT_EQ(f.run(1), -1);
    const auto lines = out.lines();
    EXPECT_TRUE(contains_block(lines, {"   *** ERROR RETURN FROM ROUTINE - RCFLEX - ***",
                                       label_line(c.label)}))
        << text(lines);
    EXPECT_TRUE(contains_block(lines, c.lines)) << text(lines);
  }
}

// The accepted arrangements: which node becomes the slave, and which of its
// rotations are tied.
TEST(GenerationLabels, FlexJointTiesTheFreeNodeToItsMaster) {
  struct Case {
    const char* what;
    int end, a_status, b_status, istx;
    int slave, master;
    std::array<std::int32_t, 6> codes;
  };
  const Case cases[] = {
      {"both free, joint before its segment", 1, 4, 4, 0, 1, 2, {2, 2, 2, 0, 0, 0}},
      {"both free, joint after its segment", 2, 4, 4, 0, 2, 1, {2, 2, 2, 0, 0, 0}},
      {"fixed B, rigid x-rotation", 1, 4, 1, -1, 1, 2, {2, 2, 2, 2, 0, 0}},
      {"prescribed A", 1, 2, 4, 0, 2, 1, {2, 2, 2, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlexJoint f;
    f.status(1, c.a_status, c.a_status < 3 ? 1 : 0);
    f.status(2, c.b_status, c.b_status < 3 ? 1 : 0);
    f.iconf2[0] = c.istx;
    UnitCapture out(kUnit);
    ASSERT_EQ(f.run(c.end), 0) << text(out.lines());
    EXPECT_EQ(f.node(c.slave, 1), 3);
    EXPECT_EQ(f.node(c.slave, 2), c.master);
    for (int w = 5; w <= 10; ++w) EXPECT_EQ(f.node(c.slave, w), c.codes[w - 5]) << "word " << w;
    // The flag word: one or two rigid rotations.
    EXPECT_EQ(f.iconf2[4], c.istx == -1 ? 1 : 0);
  }
}

// Winches placed where the system has no line end for them: every winch on
// a line beyond the system is listed before the report at label 1000; a
// second winch on the same line end stops at label 2000 with status -2.
TEST(GenerationLabels, MisplacedWinchesNameTheirLabel) {
  struct Case {
    const char* what;
    std::array<int, 4> placement;  // line and end of winches 1 and 2
    int status, label;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"two winches beyond the lines", {9, 1, 10, 2}, -1, 1000,
       {"       Line number  . . . . . . . . . . . . :     9",
        "       associated with winch number   . . . :     1",
        "       exceeds number of lines in the system:     8", "", "",
        "       Line number  . . . . . . . . . . . . :    10",
        "       associated with winch number   . . . :     2"}},
      {"two winches at end 2 of line 3", {3, 2, 3, 2}, -2, 2000,
       {"       Multiple winch declarations:",
        "         Winch number . . . . . . . . . . . . :         1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::int32_t> in(28, 0);
    const std::vector<float> rin(18, 0.0F);
    for (int w = 0; w < 2; ++w) {
      in[static_cast<std::size_t>(14 * w + 2)] = c.placement[static_cast<std::size_t>(2 * w)];
      in[static_cast<std::size_t>(14 * w + 4)] = c.placement[static_cast<std::size_t>(2 * w + 1)];
    }
    std::vector<std::int32_t> iw(48, 0);
    std::vector<double> rw(132, 0.0);
    UnitCapture out(kUnit);
    int ierr = 0;
    GWINCH(2, in, rin, iw, rw, 8, kUnit, ierr);
    EXPECT_EQ(ierr, c.status);
    const auto lines = out.lines();
    EXPECT_TRUE(contains_block(lines, c.lines)) << text(lines);
    EXPECT_TRUE(contains_block(
        lines, {"   *** ERROR RETURN FROM ROUTINE - GWINCH - ***",
                "   *** AT OR NEAR LABEL " + std::to_string(c.label) + ", IERR =   " +
                    std::to_string(c.status) + "   ***"}))
        << text(lines);
  }
}

// The bundled example's model database in a work array with the input
// stores of groups 1, 5, 12 and 13: run type, analysis type, ICURIN, the
// static-offset and current-variation flags and the vessel moved.
class ExampleStores {
 public:
  ExampleStores() : print_(kUnit), wa_(4'000'000) {
    EXPECT_EQ(ExampleDatabase::get().kavrin_exit(), 0);
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    unit_close(INSPAR(21));
    EXPECT_EQ(unit_open(INSPAR(21), ExampleDatabase::get().path(), how), 0);
    int ierr = 0;
    DMSRST(iwa(), static_cast<int>(wa_.size()), INSPAR(21), INSPAR(3), kUnit, 1, ierr);
    EXPECT_EQ(ierr, 0);
    ids_.fill(std::string(6, ' '));
    ids_[0] = "CATRIS";
    ids_[1] = "STAT01";
    ids_[2] = "STORM ";
    generated_.fill(std::string(6, ' '));
    // Group 1 at 1, group 5 at 10, group 12 at 14, group 13 at 17.
    const std::vector<std::int32_t> ints = {0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1,
                                            1, 0, 0, 0};
    int pos = 0;
    DEFAL1(iwa(), 11, static_cast<int>(ints.size()), 1, pos, 1, ierr);
    std::copy(ints.begin(), ints.end(), iwa().begin() + (pos - 1));
    DEFAL1(iwa(), 12, 1, 1, pos, 1, ierr);
    *real_view(iwa()).at(pos) = 1.0F;
    for (const int n : {13, 14}) {
      DEFAL1(iwa(), n, 21, 1, pos, 1, ierr);
      clear_words(iwa(), pos, 21);
    }
    const auto idgint = int_array(iwa(), 13);
    idgint[0] = 1;
    idgint[4] = 10;
    idgint[11] = 14;
    idgint[12] = 17;
    int_array(iwa(), 14)[4] = 1;
    EXPECT_EQ(ierr, 0);
  }
  ~ExampleStores() { unit_close(INSPAR(21)); }
  ExampleStores(const ExampleStores&) = delete;
  ExampleStores& operator=(const ExampleStores&) = delete;

  std::span<std::int32_t> iwa() { return wa_.words(); }
  std::int32_t& input(int k) { return int_array(iwa(), 11)[static_cast<std::size_t>(k - 1)]; }
  int generate() {
    int ierr = 0;
    generate_system(iwa(), ids_, generated_, 3, 600, kUnit, ierr);
    return ierr;
  }
  std::vector<std::string> printed() const { return print_.lines(); }

 private:
  UnitCapture print_;
  WorkArray wa_;
  std::array<std::string, 10> ids_;
  std::array<std::string, 10> generated_;
};

class DriverChecks : public ::testing::Test, public ExampleStores {};

TEST_F(DriverChecks, CurrentVariationWithoutACurrentStopsAt7060) {
  input(2) = 2;   // parameter variation
  input(16) = 1;  // ICUVAR
  EXPECT_EQ(generate(), -1);
  const auto lines = printed();
  EXPECT_TRUE(contains_block(lines, {"   *** ERROR RETURN FROM ROUTINE - GENDAT - ***",
                                     label_line(7060), "",
                                     "       IMPOSSIBLE CURRENT CALCULATION SPECIFICATION",
                                     "       NO CURRENT SPECIFIED , ICURIN =      0",
                                     "       CURRENT VARIATION SPECIFIED, ICUVAR =     1", ""}))
      << text(lines);
  EXPECT_LE(DMSINF(iwa(), 15, 3), 0) << "nothing generated";
}

// A current variation needs the profile at its full scale: 0.999999 <
// CURFAC <= 1.00001, else label 7070 before anything is generated.
TEST(GenerationLabels, CurrentVariationKeepsTheProfileAtFullScale) {
  struct Case {
    float curfac;
    bool accepted;
  };
  for (const Case c : {Case{1.0F, true}, Case{1.00001F, true}, Case{0.99999F, false},
                       Case{1.0001F, false}}) {
    SCOPED_TRACE(c.curfac);
    ExampleStores d;
    d.input(2) = 2;   // parameter variation
    d.input(11) = 1;  // ICURIN: the example's profile
    d.input(16) = 1;  // ICUVAR
    real_array(d.iwa(), 12)[0] = c.curfac;
    const int ierr = d.generate();
    const auto lines = d.printed();
    EXPECT_EQ(contains_block(lines, {label_line(7070)}), !c.accepted) << text(lines);
    if (c.accepted) {
      EXPECT_EQ(ierr, 0) << text(lines);
    } else {
      EXPECT_EQ(ierr, -1);
      EXPECT_TRUE(contains_block(lines, {"       CURFAC MUST BE EQUAL TO 1.0 WHEN CURRENT VARIATION IS SPECIFIED", ""}));
    }
  }
}

// Without a current the current arrays keep their minimum length and no
// level is counted.
TEST_F(DriverChecks, WithoutACurrentTheCurrentArraysKeepTheirMinimum) {
  ASSERT_EQ(generate(), 0) << text(printed());
  EXPECT_EQ(int_array(iwa(), 15)[15], 0) << "current levels";
  EXPECT_EQ(int_array(iwa(), 15)[35], 0) << "ICURIN";
  for (const auto& [n, length] : {std::pair{53, 1}, std::pair{54, 1}, std::pair{55, 1},
                                  std::pair{363, 2}, std::pair{364, 6}}) {
    EXPECT_EQ(DMSINF(iwa(), n, 1), length) << "array " << n;
  }
}

TEST_F(DriverChecks, RestartMovingAVesselBeyondTheVesselsStopsAt7080) {
  // The basis run's model in the work array, then the restart that moves
  // vessel 2 of a system with one vessel.
  ASSERT_EQ(generate(), 0) << text(printed());
  input(1) = 2;
  input(2) = 2;
  input(15) = 1;   // static offset
  input(17) = -2;  // vessel 2
  EXPECT_EQ(generate(), -1);
  const auto lines = printed();
  EXPECT_TRUE(contains_block(lines, {"   *** ERROR RETURN FROM ROUTINE - GENDAT - ***",
                                     label_line(7080), "",
                                     "       Vessel no.  2 has been specified for",
                                     "       parameter variation, but there are only  1",
                                     "       vessels present in the system !"}))
      << text(lines);
}

}  // namespace
}  // namespace tendra::test::generation_labels_test
