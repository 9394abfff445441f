// Pipe-in-pipe records of the contact tables, worked out by hand for a
// small system: line 1 (segment 1: elements 1-3, segment 2: 4-5) and line 2
// (a connector 6, then segment 3: 7-10); 10 structural elements and 3
// contact-surface entries before the pairs' contact elements. Pair 1: line 1
// (whole) outside line 2; pair 2: main riser line 1 (elements 10, 9, 8 run
// backwards) inside segment 2 of line 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/contact_tables.h"
#include "static_module/riser_generation.h"
#include "static_module/tests/losteg_run.h"
#include "static_module/tests/system_model_fixture.h"
#include "static_module/tests/system_print_golden.h"

namespace tendra::test::pipe_in_pipe_generation_test {
namespace {

constexpr int kUnit = 86;
constexpr int kNwseg = 27;
constexpr int kNwrseg = 45;

struct PipePairs {
  std::vector<std::int32_t> linfem = {1, 5, 6, 10};
  std::vector<std::int32_t> asnc = {1, 1, 1, 2, 2, -1, 3, 3, 3, 3};
  std::vector<std::int32_t> seda = std::vector<std::int32_t>(3 * kNwseg, 0);
  std::vector<float> raseda = std::vector<float>(3 * kNwrseg, 0.0F);
  std::vector<std::int32_t> a365 = {1, 1, 1, 3};
  std::vector<std::int32_t> a367 = {-10, -9, -8};
  // Master LINE 1 (all), slave LINE 2 (all), master OUTER, one curve point.
  std::vector<std::int32_t> ints1 = {1, 1, 0, 0, 1, 2, 0, 0, 2, 1, 1, 0};
  std::vector<float> reals1 = {0.1F, 2.0F, 100.0F, 0.5F, 0.3F, 0.001F, 5000.0F, 0.0F};
  // Master MRL 1, slave LINE 1 segment 2 only, master INNER, two curve points.
  std::vector<std::int32_t> ints2 = {2, 1, 0, 0, 1, 1, 2, 2, 1, 2, 0, 1};
  std::vector<float> reals2 = {0.2F, 3.0F, 50.0F, 0.4F, 0.2F, 0.01F, 10.0F, 20.0F, 0.125F, 0.25F};

  std::vector<std::int32_t> a387 = std::vector<std::int32_t>(24, 0);
  std::vector<std::int32_t> a388 = std::vector<std::int32_t>(70, -1);
  std::vector<std::int32_t> a389 = std::vector<std::int32_t>(12, 0);
  std::vector<std::int32_t> a394 = std::vector<std::int32_t>(12, 0);
  std::vector<double> a395 = std::vector<double>(20, -1.0);
  std::vector<double> a340 = std::vector<double>(56, 0.0);
  int P = 10, S = 6;
  std::vector<std::string> printed;

  PipePairs() {
    const int seg[3][2] = {{1, 3}, {4, 5}, {7, 10}};
    const float radius[3] = {0.25F, 0.5F, 0.75F};
    for (int s = 0; s < 3; ++s) {
      seda[static_cast<std::size_t>(s * kNwseg + 1)] = seg[s][0];
      seda[static_cast<std::size_t>(s * kNwseg + 2)] = seg[s][1];
      raseda[static_cast<std::size_t>(s * kNwrseg + 40)] = radius[s];
    }
  }
  int run() {
    const PipeInPipeSpec specs[2] = {{ints1, reals1}, {ints2, reals2}};
    ContactInput in;
    in.NPIP = 2;
    in.PIP = specs;
    in.tubular_items = 2;
    in.K = 20;
    in.NEL = 10;
    in.R = 3;
    in.P = P;
    in.S = S;
    ContactTopology topo;
    topo.LINFEM = linfem;
    topo.IASNC = asnc;
    topo.NLINES = 2;
    topo.NSEG = 3;
    topo.NWSEG = kNwseg;
    topo.IASEDA = seda;
    topo.A365 = a365;
    topo.A367 = a367;
    topo.RASEDA = raseda;
    topo.NWRSEG = kNwrseg;
    ContactTables out;
    out.A387 = a387, out.A388 = a388, out.A389 = a389, out.A394 = a394, out.A395 = a395;
    out.A340 = a340;
    UnitCapture capture(kUnit);
    int ierr = 0;
    GECODA(in, ContactComponents{}, topo, out, kUnit, ierr);
    printed = capture.lines();
    return ierr;
  }
  bool has(const std::string& l) const {
    return std::find(printed.begin(), printed.end(), l) != printed.end();
  }
};

using Ints = std::vector<std::int32_t>;

TEST(PipeInPipeGeneration, LinePipeAroundLinePipeAndMainRiserLineInside) {
  PipePairs t;
  ASSERT_EQ(t.run(), 0);
  EXPECT_EQ(t.a387, (Ints{1, 1,  6, 4, 1, 1, 0, 0, 0, 0, 0, 0,  //
                          2, 10, 4, 2, 7, 5, 0, 0, 0, 0, 0, 0}));
  // Contact elements count on from 10 + 3; line, segment and element within
  // it for a line pipe; the closing record at end 2 of the last element.
  EXPECT_EQ(t.a388, (Ints{14, 1,   1, 1, 1, 1, 1,  //
                          15, 2,   1, 1, 1, 1, 2,  //
                          16, 3,   1, 1, 1, 1, 3,  //
                          17, 4,   2, 1, 1, 2, 1,  //
                          18, 5,   2, 1, 1, 2, 2,  //
                          19, 5,   2, 2, 1, 2, 3,  //
                          20, -10, 3, 1, 0, 0, 0,  //
                          21, -9,  3, 1, 0, 0, 0,  //
                          22, -8,  3, 1, 0, 0, 0,  //
                          23, -8,  3, 2, 0, 0, 0}));
  // Line 2 starts with a connector: its pipe begins at segment 3.
  EXPECT_EQ(t.a389, (Ints{7, 3, 8, 3, 9, 3, 10, 3, 4, 2, 5, 2}));
  EXPECT_EQ(t.a394, (Ints{21, 2, 1, 1, 1, 0, 22, 1, 2, 10, 0, 1}));
  // The reals are single precision on the model database.
  const std::vector<float> want395 = {0.0F,  2.0F,   100.0F, 0.5F, 0.3F, 0.001F, 0.1F, 5000.0F,
                                      0.0F,  // one curve point: its value and 0
                                      0.0F,  3.0F,   50.0F,  0.4F, 0.2F, 0.01F,  0.2F, 10.0F,
                                      20.0F, 0.125F, 0.25F};
  for (std::size_t k = 0; k < want395.size(); ++k) {
    EXPECT_EQ(t.a395[k], static_cast<double>(want395[k])) << "array 395 word " << k + 1;
  }
  // Master outside (pair 1): radii of the master's first (segment 1) and
  // last (segment 2) element; master inside (pair 2): of the slave's.
  const std::vector<double> d1 = {0.25, 0.5, 0.25, 0.5}, d2 = {0.5, 0.5, 0.5, 0.5};
  EXPECT_EQ(std::vector<double>(t.a340.begin(), t.a340.begin() + 4), d1);
  EXPECT_EQ(std::vector<double>(t.a340.begin() + 28, t.a340.begin() + 32), d2);
}

TEST(PipeInPipeGeneration, RecordsDifferingFromTheSizedCountsAreRefused) {
  const struct { int P, S; } cases[] = {{9, 6}, {10, 7}};
  for (const auto& c : cases) {
    PipePairs t;
    t.P = c.P;
    t.S = c.S;
    EXPECT_EQ(t.run(), -1) << c.P << " " << c.S;
    EXPECT_TRUE(t.has("     Pipe-in-pipe records do not match the element counts"));
  }
}


template <class T>
T word_as(const std::vector<std::int32_t>& words, std::size_t k) {
  T v{};
  std::memcpy(&v, words.data() + k * (sizeof(T) / 4), sizeof(T));
  return v;
}

// Line 1 (elements 1-10, one segment) is the outer master pipe around line 2
// (elements 11-20, segments 2 and 3 of 4 and 6 elements), with no contact
// surface: the pair's eleven contact elements follow the 20 structural ones.
TEST(PipeInPipeGenerationRun, OnePairIsGeneratedAndStored) {
  const FixtureDatabase& db = FixtureDatabase::get("pip_ar");
  ASSERT_EQ(db.kavrin_exit(), 0);
  const LostegRun run(system_data_check("ARPIP", "CALM", 0), {}, [&](const TempDir& d) {
    std::filesystem::copy_file(db.path(), d.path("job.db"),
                               std::filesystem::copy_options::overwrite_existing);
  });
  ASSERT_EQ(run.exit_code(), 0) << run.print_file();
  const auto a =
      system_file_arrays(89, run.path("job_sys.db"), {15, 387, 388, 389, 340, 394, 395, 27, 17, 18});
  ASSERT_EQ(a.size(), 10u);
  const auto& keypar = a[0];
  ASSERT_GE(keypar.size(), 104u);
  EXPECT_EQ(keypar[68], 20) << "structural elements";
  EXPECT_EQ(keypar[100], 1) << "pipe-in-pipe pairs";
  EXPECT_EQ(keypar[101], 11) << "master records";
  EXPECT_EQ(keypar[102], 10) << "slave records";
  EXPECT_EQ(keypar[103], 0) << "contact-surface entries";

  EXPECT_EQ(Ints(a[1].begin(), a[1].begin() + 6), (Ints{1, 1, 11, 10, 1, 1}));
  Ints want388;
  for (int e = 1; e <= 10; ++e) want388.insert(want388.end(), {20 + e, e, 1, 1, 1, 1, e});
  want388.insert(want388.end(), {31, 10, 1, 2, 1, 1, 11});
  EXPECT_EQ(a[2], want388);
  Ints want389;
  for (int e = 11; e <= 20; ++e) want389.insert(want389.end(), {e, e <= 14 ? 2 : 3});
  EXPECT_EQ(a[3], want389);
  // No tubular contact component: the pair is item 1.
  ASSERT_GE(a[5].size(), 6u);
  EXPECT_EQ(a[5][1], 2) << "master outside";
  EXPECT_EQ(a[5][2], 1);
  EXPECT_EQ(a[5][3], 1);
  EXPECT_EQ(a[5][4], 1);
  EXPECT_EQ(a[5][5], 0);
  ASSERT_GE(a[6].size(), 18u);
  const std::vector<float> want395 = {0.0F, 2.0F, 100.0F, 0.5F, 0.3F, 0.001F, 0.1F, 5000.0F, 0.0F};
  for (std::size_t k = 0; k < want395.size(); ++k) {
    EXPECT_EQ(word_as<double>(a[6], k), static_cast<double>(want395[k]))
        << "array 395 word " << k + 1;
  }
  // The master (outer) pipe's contact radius, word 41 of its segment.
  const double d = static_cast<double>(word_as<float>(a[7], 40));
  ASSERT_GE(a[4].size(), 8u);
  EXPECT_EQ(d, 0.25);
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(word_as<double>(a[4], k), d) << "array 340 word " << k + 1;

  // The node topology gives each contact element its master node three
  // times: the first node of elements 1-10, the second of element 10 last.
  const auto& mnpc = a[8];
  const auto& mpmnpc = a[9];
  ASSERT_EQ(mpmnpc.size(), 32u);
  ASSERT_EQ(mnpc.size(), 2u * 20 + 3u * 11);
  for (int c = 0; c < 11; ++c) {
    const int e = std::min(c + 1, 10);
    const int node = mnpc[static_cast<std::size_t>(2 * (e - 1) + (c == 10 ? 1 : 0))];
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(mnpc[static_cast<std::size_t>(40 + 3 * c + k)], node)
          << "contact element " << c + 1;
    }
  }
}

}  // namespace
}  // namespace tendra::test::pipe_in_pipe_generation_test
