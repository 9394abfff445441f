// The per-step drivers of the coupled bodies over a small body work area
// with recording services: which exchanges each mode and flag makes, the
// HLA time in whole tenths of milliseconds, the current at the body's
// points in group order (zero when the body model switches it off), the
// pre-step quantity's form from array 69, the time points of the wave
// responses per step counter, and the failures with their reports.
#include "dynamic_module/drivers/coupled_body_steps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "bodies/coupled_points.h"

namespace tendra::test::coupled_body_steps_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 83;

// A body work area whose numbered arrays lie at fixed places.
class BodyArea {
 public:
  BodyArea() : ints_(2000, 0), reals_(10, 0.0F), dbls_(10, 0.0), ptr_(700, 0) {
    const std::pair<int, int> places[] = {{11, 1},    {20, 301},  {21, 501},  {43, 601},
                                          {47, 651},  {53, 701},  {157, 801}, {69, 901},
                                          {650, 951}, {657, 971}};
    for (const auto& [n, at] : places) ptr_[static_cast<std::size_t>(n - 1)] = at;
  }
  // Element w of array n.
  std::int32_t& at(int n, int w) {
    return ints_[static_cast<std::size_t>(ptr_[static_cast<std::size_t>(n - 1)] + w - 2)];
  }
  BodyModelArea area() { return {ints_, reals_, dbls_, ptr_}; }
  std::vector<std::int32_t>& ints() { return ints_; }
  std::vector<float>& reals() { return reals_; }
  std::vector<double>& dbls() { return dbls_; }
  const std::vector<std::int32_t>& pointers() const { return ptr_; }

 private:
  std::vector<std::int32_t> ints_;
  std::vector<float> reals_;
  std::vector<double> dbls_;
  std::vector<std::int32_t> ptr_;
};

// Services that record each call ("NAME" or "NAME t index") and fail when
// their name is `failing` (status `status`).
struct Recorder {
  Lines calls;
  std::vector<double> times;
  std::string failing;
  int status = -1;

  int result(const std::string& name) const { return name == failing ? status : 0; }

  CoupledStepServices services() {
    CoupledStepServices s;
    const auto update = [this](const char* name) {
      return [this, name](const BodyModelArea&, const HlaObjectCounts&, double t, int, int& ierr) {
        calls.emplace_back(name);
        times.push_back(t);
        ierr = result(name);
      };
    };
    s.diffwave = [this](const BodyModelArea&, const HlaObjectCounts&, int word, double t, int,
                        int& ierr) {
      calls.push_back("DIFFWAVE " + std::to_string(word));
      times.push_back(t);
      ierr = result("DIFFWAVE");
    };
    s.body = update("BODY");
    s.controllable = update("CONTROLLABLE");
    s.connection = update("CONNECTION");
    s.lineend = update("LINEEND");
    s.piperoute = update("PIPEROUTE");
    s.time_advance = [this](double t, int& ierr) {
      calls.emplace_back("ADVANCE");
      times.push_back(t);
      ierr = result("ADVANCE");
    };
    s.error_text = [](std::string& text, int len, int& ierr) {
      text = "federation says no";
      text.resize(static_cast<std::size_t>(len), ' ');
      ierr = 0;
    };
    s.detailed_error_text = [](std::string& text, int len, int& ierr) {
      text = "in detail";
      text.resize(static_cast<std::size_t>(len), ' ');
      ierr = 0;
    };
    // The current at a point: (x + t, y, z), code -5 at x = 99.
    s.current = [this](float x, float y, float z, float t, float& u, float& v, float& w, int& iret) {
      calls.push_back("CURRENT " + std::to_string(static_cast<int>(x)));
      if (x == 99.0F) {
        iret = -5;
        return;
      }
      u = x + t;
      v = y;
      w = z;
    };
    s.current_message = [](std::string& m1, std::string& m2, int code) {
      m1 = "message one of " + std::to_string(code);
      m2 = "message two";
    };
    // The gusts advance the seed they are given.
    s.pre_step_quantity = [this](const BodyModelArea&, int form, int slot, int& seed, int,
                                 int& ierr) {
      calls.push_back("WINTD " + std::to_string(form) + " slot " + std::to_string(slot) +
                      " seed " + std::to_string(seed));
      seed += 1;
      ierr = result("WINTD");
    };
    s.message_exchange = [this](const BodyModelArea&, int step, int slot, int, int& ierr) {
      calls.push_back("VORXCO " + std::to_string(step) + " slot " + std::to_string(slot));
      ierr = result("VORXCO");
    };
    const auto responses = [this](const char* name) {
      return [this, name](const BodyModelArea&, float t, int index, int, int& ierr) {
        calls.push_back(std::string(name) + " " + std::to_string(t) + " " + std::to_string(index));
        ierr = result(name);
      };
    };
    s.export_responses = responses("WTDRES");
    s.visual_responses = responses("WTDVIS");
    return s;
  }
};

bool has_line(const Lines& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST(CoupledBodySteps, HlaExchangesFollowTheModeAndTheBodyModelFlags) {
  struct Case {
    int mode, federate, asked, no_bodies;
    Lines calls;
  };
  const Case cases[] = {
      {2, 0, 0, 0, {}},
      {2, 1, 0, 0, {"DIFFWAVE 7", "BODY", "ADVANCE"}},
      {2, 0, 1, 0, {"DIFFWAVE 7", "BODY", "ADVANCE"}},
      {2, 1, 0, 1, {"DIFFWAVE 7"}},
      {1, 1, 0, 0, {"CONTROLLABLE", "CONNECTION", "LINEEND", "PIPEROUTE"}},
      {1, 0, 1, 0, {}},
      {1, 2, 0, 0, {}},
      {3, 1, 1, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " 11(138) " << c.federate
                                    << " 657(15) " << c.asked << " 11(223) " << c.no_bodies);
    BodyArea b;
    b.at(11, 138) = c.federate;
    b.at(657, 15) = c.asked;
    b.at(11, 223) = c.no_bodies;
    Recorder r;
    int ierr = 5;
    coupled_hla_updates(10, 0.01234F, b.area(), 7, c.mode, r.services(), kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(r.calls, c.calls);
    // Every exchange is at the HLA time: nint(123.4) = 123 tenths of
    // milliseconds a step.
    for (const double t : r.times) EXPECT_DOUBLE_EQ(t, 10 * 123 / 10000.0);
  }
}

TEST(CoupledBodySteps, HlaTimeCountsWholeTenthsOfMilliseconds) {
  struct Case {
    int n;
    float dt;
    double t;
  };
  const Case cases[] = {
      {10, 0.01234F, 0.123},      // 123.4 goes down
      {3, 0.01236F, 3 * 0.0124},  // 123.6 goes up
      {4, 0.25F, 1.0},
      {0, 0.1F, 0.0},
      {100000, 0.1F, 10000.0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(coupled_hla_time(c.n, c.dt), c.t) << c.n << " " << c.dt;
}

TEST(CoupledBodySteps, AFailingExchangeReportsWithTheHlaTimeAndTheFederationsTexts) {
  struct Case {
    std::string failing;
    int mode;
    Lines calls;
    int label;
  };
  const Case cases[] = {
      {"DIFFWAVE", 2, {"DIFFWAVE 0"}, 1001},
      {"BODY", 2, {"DIFFWAVE 0", "BODY"}, 1002},
      {"ADVANCE", 2, {"DIFFWAVE 0", "BODY", "ADVANCE"}, 2000},
      {"CONNECTION", 1, {"CONTROLLABLE", "CONNECTION"}, 1004},
      {"PIPEROUTE", 1, {"CONTROLLABLE", "CONNECTION", "LINEEND", "PIPEROUTE"}, 1006},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    UnitCapture print(kPrint);
    BodyArea b;
    b.at(11, 138) = 1;
    Recorder r;
    r.failing = c.failing;
    r.status = 3;  // any status other than 0 fails
    int ierr = 0;
    coupled_hla_updates(10, 0.01234F, b.area(), 0, c.mode, r.services(), kPrint, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(r.calls, c.calls);
    const Lines lines = print.lines();
    EXPECT_TRUE(has_line(lines, " *** AT OR NEAR LABEL " + std::to_string(c.label) + ", IERR =   -1   ***"));
    const Lines tail = {"", "     HLA_Time =   0.123000000000    ", "", "     federation says no",
                        "     in detail"};
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(Lines(lines.end() - static_cast<long>(tail.size()), lines.end()), tail);
  }
}

TEST(CoupledBodySteps, WithoutAFederationTheTimeAdvanceFails) {
  // No body has an object: the updates pass, the bridge refuses the advance.
  UnitCapture print(kPrint);
  BodyArea b;
  b.at(11, 138) = 1;
  int ierr = 0;
  QAVO_HLA_UPDATES(2, 0.1F, b.ints(), b.reals(), b.dbls(), b.pointers(), 0, 2, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  const Lines lines = print.lines();
  ASSERT_GE(lines.size(), 7U);
  const Lines head = {"", " *** ERROR RETURN FROM ROUTINE - QAVO_HLA_UPDATES",
                      " *** AT OR NEAR LABEL 2000, IERR =   -1   ***", "", "",
                      "     HLA_Time =   0.200000000000    "};
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 6), head);
}

// Body 1 in groups 1, 2 and 3, body 2 in group 3 only; one item of group 4
// and one of group 5 (and one of each that is not of the group's kind).
// Entry e of the point table has the points 2 e - 1 and 2 e; point p lies
// at x = p.
struct PointGroups {
  BodyArea b;
  std::vector<std::int32_t> table;

  PointGroups() {
    b.at(11, 26) = 2;   // bodies
    b.at(11, 27) = 80;  // words per body in array 20
    b.at(11, 28) = 45;  // words per body in array 21
    b.at(11, 50) = 1;   // h = 2 + 2 * 0 + 2 * 1 + 1 + 0 + 2 = 7
    b.at(11, 45) = 1;
    b.at(11, 25) = 1;
    b.at(11, 62) = 2;
    b.at(11, 92) = 1;
    b.at(21, 37) = 1;        // body 1 in groups 1 and 2
    b.at(21, 41) = 1;        // and 3
    b.at(21, 45 + 41) = 1;   // body 2 in group 3
    b.at(20, 72) = 3;        // array 43 words 20 and 21
    b.at(43, 20) = 1;
    b.at(43, 21) = 2;
    b.at(20, 77) = 2;        // two group-3 words from R20(1, 8)
    b.at(20, 8) = 4;
    b.at(20, 9) = 6;
    b.at(47, 7) = 3;
    b.at(47, 9) = 4;
    b.at(20, 80 + 77) = 1;   // one for body 2
    b.at(20, 80 + 8) = 0;
    b.at(47, 3) = 5;
    b.at(11, 57) = 2;        // items of array 53, 30 words each
    b.at(11, 59) = 30;
    b.at(53, 5) = 3;         // not of kind 4
    b.at(53, 25) = 9;
    b.at(53, 30 + 5) = 4;
    b.at(53, 30 + 25) = 6;
    b.at(11, 154) = 2;       // items of array 157, 20 words each
    b.at(11, 153) = 20;
    b.at(157, 10) = 2;
    b.at(157, 17) = 7;
    b.at(157, 20 + 10) = 1;  // not of kind 2
    b.at(157, 20 + 17) = 8;
    // Entry 8 is in no group.
    for (int e = 1; e <= 9; ++e) table.push_back(2 * e - 1);
    CoupledPointArrays& pts = coupled_point_arrays();
    pts.position.assign(3 * 80, 0.0F);
    pts.velocity.assign(3 * 80, -1.0F);
    for (int p = 1; p <= 80; ++p) {
      pts.position[static_cast<std::size_t>(3 * (p - 1))] = static_cast<float>(p);
      pts.position[static_cast<std::size_t>(3 * (p - 1) + 1)] = 2.0F;
      pts.position[static_cast<std::size_t>(3 * (p - 1) + 2)] = -3.0F;
    }
  }
  ~PointGroups() { coupled_point_arrays_reset(); }
};

// The two points of each entry, entry by entry.
Lines currents_of(std::initializer_list<int> entries) {
  Lines out;
  for (const int e : entries) {
    out.push_back("CURRENT " + std::to_string(2 * e - 1));
    out.push_back("CURRENT " + std::to_string(2 * e));
  }
  return out;
}

TEST(CoupledBodySteps, TheCurrentIsEvaluatedAtTheBodyPointsGroupByGroup) {
  PointGroups g;
  Recorder r;
  int ierr = 0;
  coupled_pre_step(5, 1, 1, 1, 0.1F, 0.5F, g.table, g.b.area(), r.services(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // Groups 1 and 2 of body 1 (entries 1, 2), group 3 of body 1 (3, 4) and
  // body 2 (5), the group-4 item (6) and the group-5 item (7).
  EXPECT_EQ(r.calls, currents_of({1, 2, 3, 4, 5, 6, 7}));
  const CoupledPointArrays& pts = coupled_point_arrays();
  for (const int p : {1, 8, 13, 14}) {
    const auto at = static_cast<std::size_t>(3 * (p - 1));
    EXPECT_FLOAT_EQ(pts.velocity[at], static_cast<float>(p) + 0.5F) << p;
    EXPECT_FLOAT_EQ(pts.velocity[at + 1], 2.0F);
    EXPECT_FLOAT_EQ(pts.velocity[at + 2], -3.0F);
  }
  EXPECT_FLOAT_EQ(pts.velocity[3 * 14], -1.0F);  // point 15 is in no group

  // Switched off, every point of the groups gets a zero current.
  g.b.at(11, 92) = 0;
  r.calls.clear();
  coupled_pre_step(5, 1, 1, 1, 0.1F, 0.5F, g.table, g.b.area(), r.services(), kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(r.calls.empty());
  for (int p = 1; p <= 14; ++p)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(pts.velocity[static_cast<std::size_t>(3 * (p - 1) + c)], 0.0F) << p;
}

TEST(CoupledBodySteps, AFailingCurrentStopsWithItsMessageAndTheGroupsLabel) {
  UnitCapture print(kPrint);
  PointGroups g;
  // The first point of entry 5 (group 3 of body 2) lies where the current
  // cannot be evaluated.
  coupled_point_arrays().position[3 * 8] = 99.0F;
  Recorder r;
  int ierr = 0;
  coupled_pre_step(5, 1, 1, 1, 0.1F, 0.5F, g.table, g.b.area(), r.services(), kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  Lines want = currents_of({1, 2, 3, 4});
  want.emplace_back("CURRENT 99");
  EXPECT_EQ(r.calls, want);
  const Lines lines = print.lines();
  ASSERT_GE(lines.size(), 4U);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
            (Lines{"", "     message one of -5", "     message two"}));
  EXPECT_TRUE(has_line(lines, " *** AT OR NEAR LABEL 1030, IERR =   -1   ***"));
}

TEST(CoupledBodySteps, ThePreStepQuantityTakesItsFormFromArray69) {
  struct Case {
    int code;
    std::string failing;
    Lines calls;
    int ierr;
    int seed;  // 650(11) afterwards
  };
  const Case cases[] = {
      {1, "", {"WINTD 2 slot 2 seed 41"}, 0, 42},
      {2, "", {"WINTD 2 slot 2 seed 41"}, 0, 42},
      {5, "", {"WINTD 3 slot 2 seed 41"}, 0, 42},
      {5, "WINTD", {"WINTD 3 slot 2 seed 41"}, -1, 41},  // a failed step keeps the seed
      {3, "", {}, -1, 41},
      {0, "", {}, -1, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    UnitCapture print(kPrint);
    BodyArea b;
    b.at(650, 8) = 2;
    b.at(650, 11) = 41;
    b.at(11, 93) = 3;
    b.at(69, 15) = c.code;
    Recorder r;
    r.failing = c.failing;
    int ierr = 0;
    coupled_pre_step(1, 2, 2, 4, 0.1F, 0.1F, {}, b.area(), r.services(), kPrint, ierr);
    EXPECT_EQ(ierr, c.ierr);
    EXPECT_EQ(r.calls, c.calls);
    EXPECT_EQ(b.at(650, 11), c.seed);
    if (c.ierr != 0) {
      EXPECT_TRUE(has_line(print.lines(), " *** AT OR NEAR LABEL  200, IERR =   -1   ***"));
    }
  }
  // Without 650(8) = 2 there is no pre-step quantity; 11(156) = 1 exchanges
  // the step's message.
  BodyArea b;
  b.at(650, 8) = 1;
  b.at(11, 156) = 1;
  Recorder r;
  int ierr = 0;
  coupled_pre_step(7, 2, 3, 4, 0.1F, 0.7F, {}, b.area(), r.services(), kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(r.calls, Lines{"VORXCO 7 slot 3"});
}

TEST(CoupledBodySteps, WaveResponsesAtEachTimePointOfTheStep) {
  const auto at = [](const char* name, int j, int index) {
    // Step 5 of 0.1: t_j = 4 * 0.1 + j * 0.1 in single precision.
    return std::string(name) + " " + std::to_string(4.0F * 0.1F + static_cast<float>(j) * 0.1F) +
           " " + std::to_string(index);
  };
  struct Case {
    int kind, k, c1, c2;
    Lines calls;
  };
  const Case cases[] = {
      {2, 1, 3, 4, {at("WTDRES", 0, 3)}},
      {3, 4, 1, 4, {at("WTDRES", 0, 1), at("WTDRES", 1, 2), at("WTDRES", 2, 3)}},
      {2, 4, 4, 4, {at("WTDRES", 0, 4)}},
      {4, 4, 2, 4, {at("WTDVIS", 0, 2), at("WTDVIS", 1, 3)}},
      {1, 4, 1, 4, {}},
      {5, 4, 1, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "650(2) " << c.kind << " k " << c.k << " c " << c.c1 << " of " << c.c2);
    BodyArea b;
    b.at(650, 2) = c.kind;
    Recorder r;
    int ierr = 0;
    coupled_pre_step(5, c.k, c.c1, c.c2, 0.1F, 0.5F, {}, b.area(), r.services(), kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(r.calls, c.calls);
  }
  // Only a negative status is a failure.
  BodyArea b;
  b.at(650, 2) = 2;
  Recorder r;
  r.failing = "WTDRES";
  r.status = 1;
  int ierr = 0;
  coupled_pre_step(5, 4, 1, 4, 0.1F, 0.5F, {}, b.area(), r.services(), kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(r.calls.size(), 3U);
  UnitCapture print(kPrint);
  r.status = -2;
  r.calls.clear();
  coupled_pre_step(5, 4, 1, 4, 0.1F, 0.5F, {}, b.area(), r.services(), kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(r.calls.size(), 1U);
  EXPECT_TRUE(has_line(print.lines(), " *** AT OR NEAR LABEL  600, IERR =   -1   ***"));
}

}  // namespace
}  // namespace tendra::test::coupled_body_steps_test
