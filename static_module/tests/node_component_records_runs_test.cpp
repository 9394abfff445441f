// The node-component records of a generated system, through kavrin and a
// losteg data check (each a process of its own) on the SA riser with a
// body, a ball joint and a flex joint: every coefficient the input gives
// arrives where the mass, load and print routines read it. The system file
// holds per component mass and volume in words 1 and 2, the flex joint's
// three radii of gyration in 3 to 5, drag in 6 to 8, added mass in 9 to 11
// and the flex joint's rotational added inertias in 12 to 14; the component
// print shows each value as given.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/printed_lines.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::node_component_records_runs_test {
namespace {

// The SA fixture with distinct coefficients: the body's drag 10, 10, 10
// and added mass 1, 2, 3; the flex joint's drag 1.0, 1.1, 1.2, added mass
// 2.0, 2.1, 2.2 and rotational added inertias 0.1, 0.2, 0.3 (its radii of
// gyration are 0.5, 0.6, 0.7, the ball joint's drag 0.1, 0.2, 0.3 and added
// mass 0.4, 0.5, 0.6).
std::string model() {
  return replaced(replaced(static_fixture("rich_sa.inp"), "GLOBAL 1.0 1.5 2.0 0.5 0.6 0.7",
                           "GLOBAL 10.0 10.0 10.0 1.0 2.0 3.0"),
                  "1.0 1.0 1.0 2.0 2.0 2.0 0.1 0.1 0.1", "1.0 1.1 1.2 2.0 2.1 2.2 0.1 0.2 0.3");
}

// The component numbers of the fixture, in the order of their records.
constexpr int kBallJoint = 1, kFlexJoint = 2, kBody = 3;

// Array 34 (RNOCOM) of the system file at `path`.
std::vector<float> component_records(const std::string& path) {
  constexpr int kPrint = 78;
  UnitCapture quiet(kPrint);
  const int unit = INSPAR(26);
  unit_close(unit);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  EXPECT_EQ(unit_open(unit, path, how), 0);
  WorkArray wa(2'000'000);
  int ierr = 0;
  DMSRST(wa.words(), static_cast<int>(wa.size()), unit, INSPAR(3), kPrint, 1, ierr);
  DMSFET(wa.words(), 34, 0, 0, 0, 0, 1, ierr);
  unit_close(unit);
  EXPECT_EQ(ierr, 0);
  const std::span<float> r = ArrayViews(wa.words()).reals(34);
  return {r.begin(), r.end()};
}

// Words `first` to `last` of component c's record.
std::vector<float> words(const std::vector<float>& rnocom, int c, int first, int last) {
  std::vector<float> w;
  for (int k = first; k <= last; ++k) {
    const std::size_t i = 21 * static_cast<std::size_t>(c - 1) + static_cast<std::size_t>(k - 1);
    w.push_back(i < rnocom.size() ? rnocom[i] : -1.0F);
  }
  return w;
}

// The numbers of every print row of component `kind` `id` ("BODY", 3), one
// vector a row in print order; words (the coordinate system) are left out.
std::vector<std::vector<double>> component_rows(const std::vector<std::string>& lines,
                                                const std::string& kind, int id) {
  std::ostringstream head;
  head << "   ! " << kind;
  std::vector<std::vector<double>> rows;
  for (const std::string& l : lines) {
    if (l.rfind(head.str(), 0) != 0) continue;
    std::string cells = l;
    for (char& ch : cells) {
      if (ch == '!') ch = ' ';
    }
    std::istringstream in(cells);
    std::string word;
    int number = 0;
    in >> word >> number;
    if (number != id) continue;
    std::vector<double> values;
    while (in >> word) {
      std::istringstream value(word);
      double v = 0.0;
      if (value >> v && value.eof()) values.push_back(v);
    }
    rows.push_back(values);
  }
  return rows;
}

void expect_values(const std::vector<double>& got, const std::vector<double>& want,
                   const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(got[k], want[k], 5e-4 * std::max(1.0, want[k])) << what << " value " << k + 1;
  }
}

class NodeComponentRecords : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    job_ = new ProgramJob(model(), system_data_check("SARICH", "CALM", 1));
  }
  static void TearDownTestSuite() {
    delete job_;
    job_ = nullptr;
  }
  static ProgramJob* job_;
};
ProgramJob* NodeComponentRecords::job_ = nullptr;

TEST_F(NodeComponentRecords, TheSystemFileHoldsEachValueWhereTheMassAndLoadRoutinesReadIt) {
  ASSERT_EQ(job_->exit_code(), 0) << job_->report();
  const std::vector<float> r = component_records(job_->path("sys.db"));
  ASSERT_EQ(r.size(), 63U);
  struct Case {
    const char* what;
    int component, first, last;
    std::vector<float> want;
  };
  const Case cases[] = {
      {"body mass and volume", kBody, 1, 2, {10.0F, 5.0F}},
      {"body drag", kBody, 6, 8, {10.0F, 10.0F, 10.0F}},
      {"body added mass", kBody, 9, 11, {1.0F, 2.0F, 3.0F}},
      {"ball joint drag", kBallJoint, 6, 8, {0.1F, 0.2F, 0.3F}},
      {"ball joint added mass", kBallJoint, 9, 11, {0.4F, 0.5F, 0.6F}},
      {"flex joint mass, volume and radii of gyration",
       kFlexJoint,
       1,
       5,
       {2.0F, 0.5F, 0.5F, 0.6F, 0.7F}},
      {"flex joint drag", kFlexJoint, 6, 8, {1.0F, 1.1F, 1.2F}},
      {"flex joint added mass and inertias",
       kFlexJoint,
       9,
       14,
       {2.0F, 2.1F, 2.2F, 0.1F, 0.2F, 0.3F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(words(r, c.component, c.first, c.last), c.want) << c.what;
  }
  // Submerged weight (mass - volume x 1.025) x 9.81 and the flex joint's
  // rotational dashpots, given per degree, per radian (x 180 / pi).
  EXPECT_NEAR(words(r, kBody, 15, 15)[0], (10.0 - 5.0 * 1.025) * 9.81, 1e-4);
  const std::vector<float> dashpots = words(r, kFlexJoint, 16, 18);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(dashpots[k], (k + 1) * 57.29578, 1e-3) << k;
}

TEST_F(NodeComponentRecords, TheComponentPrintShowsTheCoefficientsAsGiven) {
  ASSERT_EQ(job_->exit_code(), 0) << job_->report();
  const std::vector<std::string> print = system_data_print(job_->print_lines());
  // Each kind's first rows: its mass table, its drag, its added mass (the
  // joints' stiffness rows follow).
  const auto body = component_rows(print, "BODY", 3);
  ASSERT_EQ(body.size(), 3U) << text(print);
  expect_values(body[0], {10.0, 5.0, (10.0 - 5.0 * 1.025) * 9.81}, "body mass table");
  expect_values(body[1], {10.0, 10.0, 10.0}, "body drag");
  expect_values(body[2], {1.0, 2.0, 3.0}, "body added mass");
  const auto ball = component_rows(print, "CONB", 4);
  ASSERT_GE(ball.size(), 3U) << text(print);
  expect_values(ball[1], {0.1, 0.2, 0.3}, "ball joint drag");
  expect_values(ball[2], {0.4, 0.5, 0.6}, "ball joint added mass");
  const auto flex = component_rows(print, "FLEX", 5);
  ASSERT_GE(flex.size(), 3U) << text(print);
  expect_values(flex[0], {2.0, 0.5, 0.5, 0.6, 0.7, (2.0 - 0.5 * 1.025) * 9.81},
                "flex joint mass table");
  expect_values(flex[1], {1.0, 1.1, 1.2}, "flex joint drag");
  expect_values(flex[2], {2.0, 2.1, 2.2, 0.1, 0.2, 0.3}, "flex joint added mass");
}

}  // namespace
}  // namespace tendra::test::node_component_records_runs_test
