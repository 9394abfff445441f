// Excitation zones on a sheared current: the zone indicators, the eight
// excitation sums and the dominance order against a hand evaluation, the
// claims of the dominant frequencies, the user's order of dominating
// frequencies, the "No VIV" end and the built-in excitation lift curves.
#include "viv_module/response/excitation_zones.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"

namespace tendra::test::excitation_zones_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 52;

bool has(const Lines& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST(ExcitationLift, BuiltInCurvesAtAndBeyondTheirEnds) {
  const struct {
    int type;
    double fhat;
    float Cle;
  } cases[] = {
      {1, 0.1, 0.0F},     {1, 0.125, 0.0F}, {1, 0.129, 0.05F}, {1, 0.17, 0.8F},
      {1, 0.2, 0.0F},     {1, 0.25, 0.0F},  {2, 0.1, 0.0F},    {2, 0.2, 0.0F},
      {2, 0.3125, 0.085F}, {2, 0.45, 0.13F}, {2, 0.9, 0.0F},    {2, 1.5, 0.0F},
  };
  for (const auto& c : cases) {
    float Cle = -1.0F;
    if (c.type == 1) {
      CALCCL(c.fhat, Cle);
    } else {
      CALCIL(c.fhat, Cle);
    }
    EXPECT_NEAR(Cle, c.Cle, 1e-6) << c.type << " " << c.fhat;
  }
}

// Seven elements of 10 from z = -60 to +10 in a current sheared from 1.0
// to 0.4; the water depth is 55, so element 1 (first node at -60) lies
// below the seafloor, element 6 has no segment index and element 7 is dry.
// Three candidates of active modes 2, 4 and 5.
struct ShearedLine {
  std::vector<std::int32_t> elements{1, 2, 3, 4, 5, 6, 7}, IASNC{1, 2, 3, 4, 5, 0, 7};
  std::vector<int> ISEGOR{1, 1, 1, 1, 1, 1, 1};
  std::vector<double> U{1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4};
  std::vector<double> D{0.5, 0.5, 0.4, 0.6, 0.5, 0.5, 0.5};
  std::vector<double> RAELDA{10, 10, 10, 10, 10, 10, 10};
  std::vector<double> coordinates;
  std::vector<double> depth = std::vector<double>(8, -55.0);
  // f_hat by element, candidate by candidate: in the cross-flow range
  // 0.125 to 0.2 (both ends included) on the points of the lift curves.
  std::vector<float> fhat{0.15F, 0.16F, 0.18F,  0.25F, 0.3F, 0.4F,  0.5F,
                          0.12F, 0.13F, 0.155F, 0.19F, 0.21F, 0.3F, 0.4F,
                          0.1F,  0.11F, 0.125F, 0.14F, 0.2F,  0.22F, 0.3F};
  std::vector<double> modes;
  std::vector<double> omega{3.0, 3.5, 2.0}, natural{3.1, 3.6, 2.1};
  std::vector<std::int32_t> MODE{2, 4, 5};
  VIV_GROUP_TABLE table;
  VivLineData line;

  ShearedLine() {
    coordinates.assign(16, 0.0);
    for (int n = 0; n < 8; ++n) coordinates.push_back(-60.0 + 10.0 * n);
    for (int j = 1; j <= 3; ++j) {
      for (int n = 1; n <= 8; ++n) modes.push_back(std::sin(0.4 * j * n));
    }
    table.control.response_type = 1;
    table.sections.NSEGP = 1;
    table.sections.table = {1, 0, 0, 0, 0, 0};
    line.NEL = 7;
    line.NN = 8;
  }
  ExcitationCase at() {
    line.elements = elements;
    line.U = U;
    line.D = D;
    line.coordinates = coordinates;
    line.RAELDA = RAELDA;
    line.NREDAT = 1;
    line.IASNC = IASNC;
    line.ISEGOR = ISEGOR;
    return ExcitationCase{table, line, 3, fhat, modes, omega, natural, MODE, depth};
  }
  std::vector<std::int32_t> zones(const ExcitationResult& r, int j) const {
    return {r.zone.begin() + 7 * (j - 1), r.zone.begin() + 7 * j};
  }
};

// The built-in cross-flow lift curve's amplitude ratio at zero lift (a0)
// and excitation lift coefficient at the f_hat values of the line.
const std::map<float, std::pair<double, double>> kLiftPoints{
    {0.125F, {0.266, 0.0}}, {0.13F, {0.451, 0.07}}, {0.14F, {0.53, 0.1}},
    {0.155F, {0.623, 0.275}}, {0.16F, {0.658, 0.4}}, {0.18F, {0.761, 0.4}},
    {0.19F, {0.666, 0.2}},  {0.2F, {0.615, 0.0}}};

TEST(ExcitationZones, IndicatorsSumsAndOrderOnAShearedCurrent) {
  ShearedLine s;
  ExcitationResult r;
  UnitCapture print(kPrint);
  int ierr = 7;
  excitation_zones(s.at(), r, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  // The sums over the elements inside the range before any claim: 2 and 3
  // for candidate 1; 2, 3, 4 for candidate 2; 3, 4, 5 for candidate 3.
  const std::vector<std::vector<int>> inside{{2, 3}, {2, 3, 4}, {3, 4, 5}};
  for (int j = 1; j <= 3; ++j) {
    std::array<double, 8> sums{};
    for (const int k : inside[static_cast<std::size_t>(j - 1)]) {
      const std::size_t i = static_cast<std::size_t>(k - 1);
      const float fh = s.fhat[7 * static_cast<std::size_t>(j - 1) + i];
      const auto [a0, cle] = kLiftPoints.at(fh);
      const double L = 10.0, D = s.D[i], U = s.U[i];
      const std::size_t m = 8 * static_cast<std::size_t>(j - 1);
      const double phi = std::fabs(s.modes[m + i] + s.modes[m + i + 1]) / 2.0;
      const double terms[] = {L * D * U,          L * D * D * U,       L * D * D * D * U,
                              L * D * D * U * U,  L * D * D * U * phi, L * D * D * U * cle,
                              L * D * D * U * U * U, L * D * D * U * U * U * a0};
      for (std::size_t t = 0; t < 8; ++t) sums[t] += terms[t];
    }
    for (std::size_t t = 0; t < 8; ++t) {
      EXPECT_NEAR(r.sums[8 * static_cast<std::size_t>(j - 1) + t], sums[t], 1e-6 * (1 + sums[t]))
          << "candidate " << j << " sum " << t + 1;
    }
  }
  // Sums 8: 1.823, 2.155, 1.204. Candidate 2 comes first and takes
  // elements 2 and 3 from candidate 1, which keeps none and is dropped,
  // and 3 and 4 from candidate 3, which keeps element 5.
  EXPECT_EQ(r.order, (std::vector<std::int32_t>{2, 3, 0}));
  EXPECT_EQ(r.excited, 2);
  EXPECT_EQ(s.zones(r, 1), (std::vector<std::int32_t>{-1, 2, 2, 1, 1, -1, -1}));
  EXPECT_EQ(s.zones(r, 2), (std::vector<std::int32_t>{-1, 0, 0, 0, 1, -1, -1}));
  EXPECT_EQ(s.zones(r, 3), (std::vector<std::int32_t>{-1, 2, 2, 2, 0, -1, -1}));
  EXPECT_EQ(r.length_before, (std::vector<double>{20.0, 30.0, 30.0}));
  EXPECT_EQ(r.length_after, (std::vector<double>{0.0, 30.0, 10.0}));
  EXPECT_EQ(r.survives, (std::vector<char>{0, 1, 1}));
  // Frequencies in 1/T from the response and natural circular frequencies.
  const Lines expected{"",
                       "",
                       "     +--------------------------------------------------------------+",
                       "     !   Information about frequencies that can be excited          !",
                       "     +--------------------------------------------------------------+",
                       "     ! Frequency       Natural frequency   Response frequency       !",
                       "     !    number                   (1/T)                (1/T)       !",
                       "     +--------------------------------------------------------------+",
                       "     !         1                 0.49338              0.47746       !",
                       "     !         2                 0.57296              0.55704       !",
                       "     !         3                 0.33423              0.31831       !",
                       "     +--------------------------------------------------------------+",
                       "",
                       "",
                       "     Excitation parameters for all frequencies",
                       "",
                       "        Frequency   Frequency        Expa.1        Expa.2",
                       "           number       (1/T)         (OLD)         (NEW)",
                       "",
                       "                1     0.47746   2.64170E+00   1.82262E+00",
                       "                2     0.55704   3.87650E+00   2.15469E+00",
                       "                3     0.31831   2.59400E+00   1.20445E+00",
                       "",
                       "",
                       "     Length of excitation zones.",
                       "",
                       "        Frequency    Length before     Length after",
                       "           number   adjustment (L)   adjustment (L)",
                       "",
                       "                1           20.000            0.000",
                       "                2           30.000           30.000",
                       "                3           30.000           10.000",
                       ""};
  EXPECT_EQ(print.lines(), expected);
}

TEST(ExcitationZones, OfEqualSumsTheLaterCandidateComesFirst) {
  ShearedLine s;
  // Candidate 3 the same as candidate 2.
  std::copy_n(s.fhat.begin() + 7, 7, s.fhat.begin() + 14);
  std::copy_n(s.modes.begin() + 8, 8, s.modes.begin() + 16);
  ExcitationResult r;
  UnitCapture print(kPrint);
  int ierr = 0;
  excitation_zones(s.at(), r, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(r.sums[15], r.sums[23]);
  EXPECT_EQ(r.order, (std::vector<std::int32_t>{3, 0, 0}));
  EXPECT_EQ(s.zones(r, 2), (std::vector<std::int32_t>{-1, 2, 2, 2, 1, -1, -1}));
  EXPECT_EQ(s.zones(r, 3), (std::vector<std::int32_t>{-1, 0, 0, 0, 1, -1, -1}));
}

TEST(ExcitationZones, TheUsersOrderOfDominatingFrequencies) {
  const struct {
    int NUDDF;
    std::vector<std::int32_t> IDFRQ;
    std::vector<std::int32_t> order;
    std::vector<std::vector<std::int32_t>> zones;
    std::vector<std::string> warnings;
  } cases[] = {
      // Mode 99 is no candidate; candidates outside the order lose all.
      {2,
       {5, 99},
       {3, 0, 0},
       {{2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2}, {-1, 2, 0, 0, 0, -1, -1}},
       {"     User defined dominating frequency   99", "     is not a possible response frequency"}},
      // The user's order, not the sums: candidate 3 takes element 3 from
      // candidate 1.
      {2,
       {5, 2},
       {3, 1, 0},
       {{-1, 0, 2, 1, 1, -1, -1}, {2, 2, 2, 2, 2, 2, 2}, {-1, 2, 0, 0, 0, -1, -1}},
       {}},
      // More frequencies than candidates: the first three are taken.
      {4,
       {4, 2, 5, 7},
       {2, 3, 0},
       {{-1, 2, 2, 1, 1, -1, -1}, {-1, 0, 0, 0, 1, -1, -1}, {-1, 2, 2, 2, 0, -1, -1}},
       {"     Number of user defined dominating frequencies is",
        "     NUDDF      =     4", "     NFREQ_ITER =     3",
        "     The program will continue with    3 frequencies."}},
  };
  for (const auto& c : cases) {
    ShearedLine s;
    s.table.response.NUDDF = c.NUDDF;
    s.table.response.IDFRQ = c.IDFRQ;
    ExcitationResult r;
    UnitCapture print(kPrint);
    int ierr = 0;
    excitation_zones(s.at(), r, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(r.order, c.order) << c.IDFRQ[1];
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(s.zones(r, j), c.zones[static_cast<std::size_t>(j - 1)]) << c.IDFRQ[1] << " " << j;
    }
    const Lines lines = print.lines();
    EXPECT_TRUE(has(lines, "     User defined dominating frequency !"));
    for (const std::string& w : c.warnings) EXPECT_TRUE(has(lines, w)) << w;
  }
}

TEST(ExcitationZones, NoExcitationEndsWithTheNoVivBoxAndStatusTwo) {
  ShearedLine s;
  // Every f_hat above the range.
  std::fill(s.fhat.begin(), s.fhat.end(), 1.5F);
  ExcitationResult r;
  UnitCapture print(kPrint);
  int ierr = 0;
  excitation_zones(s.at(), r, kPrint, ierr);
  EXPECT_EQ(ierr, 2);
  EXPECT_EQ(r.order, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(r.excited, 0);
  const Lines lines = print.lines();
  const Lines box{"     +-----------------------------------+", "     !                                   !",
                  "     !  PELTOS Message                   !", "     !                                   !",
                  "     !                                   !", "     !  Excitation parameters for all    !",
                  "     !  frequencies are zero             !", "     !                                   !",
                  "     !  No VIV                           !", "     !                                   !",
                  "     +-----------------------------------+"};
  const auto at = std::search(lines.begin(), lines.end(), box.begin(), box.end());
  EXPECT_NE(at, lines.end());
  EXPECT_FALSE(has(lines, "     Length of excitation zones."));
}

}  // namespace
}  // namespace tendra::test::excitation_zones_test
