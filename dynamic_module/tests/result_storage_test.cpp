// The storage of a time-domain run on the dynamic result file: the
// selections resolved into finite-element numbers and read back from arrays
// 6 to 8, the counts, buffers and array-number bases, the stroke checks, the
// head arrays of STOKEY, and the arrays STORAL has written at each due step
// (through recording writers), with the order of the writers, the envelope
// window, and the stop at the first failing writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/tests/dms_test_support.h"
#include "database/work_array.h"
#include "dynamic_module/drivers/result_storage_setup.h"
#include "dynamic_module/drivers/step_storage.h"
#include "dynamic_module/input/dynamic_input.h"
#include "dynamic_module/tests/new_result_file.h"

namespace tendra::test::result_storage_test {
namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using Lines = std::vector<std::string>;
constexpr int kPrint = 63;
constexpr int kDynUnit = 13;
constexpr int kTable = 3000;

bool has_line(const Lines& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

// A dynamic result file laid out as a run starts it: table of kTable arrays,
// 20 names, key record.
struct ResultFile : NewResultFile {
  ResultFile() : NewResultFile(kDynUnit, kTable, 20, kPrint) {}
};

// Two lines: line 1 of segment 1 (elements 1-5, nodes 1-6) and segment 2
// (elements 6-9, nodes 6-10); line 2 of one segment (elements 10-12, nodes
// 11-14). Supernodes 1, 2, 3 at nodes 1, 10, 14. The input groups E1, E3,
// E4, E5 and E7 as a run gives them.
struct StorageModelFixture {
  WorkArray wa{200000};
  ArrayViews a{wa.words()};
  int ip = 1, rp = 1;

  StorageModelFixture() {
    int ierr = 0;
    DMSOPN(wa.words(), wa.size(), 400, 0, 0, ierr);
    define(15, 150);
    define(16, 25);
    define(17, 24);
    define(18, 13);
    define(26, 9);
    define(27, 6);
    define(31, 12);
    define(51, 4);
    define(52, 6);
    define(57, 6);
    define(60, 6);
    define(100, 45);
    define(101, 400);
    define(102, 100);
    define(103, kDynEnd);
    define(104, kDynEnd);
    define(132, 60);
    for (int w = 1; w <= 150; ++w) key(w) = 1000 + w;
    key(1) = 3;
    key(2) = 3;
    key(3) = 2;
    key(7) = 12;
    key(13) = 2;
    key(15) = 2;
    key(60) = 0;
    key(69) = 12;
    key(95) = 0;
    set(16, {14, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24});
    I mnpc, mpmnpc;
    for (int e = 1; e <= 12; ++e) {
      const int n1 = e <= 9 ? e : e + 1;
      mnpc.insert(mnpc.end(), {n1, n1 + 1});
      mpmnpc.push_back(2 * e - 1);
    }
    mpmnpc.push_back(25);
    set(17, mnpc);
    set(18, mpmnpc);
    set(26, {0, 1, 5, 0, 6, 9, 0, 10, 12});
    set(31, {1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3});
    set(51, {1, 9, 10, 12});
    set(57, {1, 1, 2, 10, 3, 14});
    F rkey = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f};
    std::copy(rkey.begin(), rkey.end(), a.reals(60).begin());
    for (int w = 0; w < 45; ++w) a.ints(100)[static_cast<std::size_t>(w)] = 500 + w;
    for (int w = 0; w < 60; ++w) a.ints(132)[static_cast<std::size_t>(w)] = 700 + w;
    // E1: nonlinear analysis, displacements, forces, curvatures and stroke
    // stored.
    group(kDynTimeDomain, {2, 1, 1, 1, 1, 1, 1, 5, 0, 0, 0, 0, 0, 1}, {});
    // E3: every 3rd step; segment 2 of line 1, node 3 of segment 1 and on
    // to 5, node 3 of segment 2 again (a duplicate), line 2 whole, a line
    // that does not exist.
    group(kDynDisplacementStorage, {3, 6, 1, 2, 0, 1, 1, 3, 1, 1, -5, 1, 2, 3, 2, 1, 0, 5, 1, 1, 0},
          {});
    // E4: every step; segment 1 of line 1, element 2 of line 2, then a range
    // on another line, which is skipped.
    group(kDynForceStorage, {1, 3, 1, 1, 0, 2, 1, 2, 1, 2, -3, 0, 0}, {});
    // E5: every 4th step, elements 2 to 3 of segment 2.
    group(kDynCurvatureStorage, {4, 2, 1, 2, 2, 1, 2, -3, 0}, {});
    // E7: every 2nd step, supernode 2, IOPSTR 0, line 1.
    group(kDynStrokeStorage, {2, 2, 0, 1, 1}, {0.0f, 0.0f, 0.0f});
  }
  void define(int n, int len) {
    int pos = 0, ierr = 0;
    DEFAL1(wa.words(), n, len, 1, pos, 1, ierr);
    ASSERT_EQ(ierr, 0) << n;
  }
  std::int32_t& key(int w) { return a.ints(15)[static_cast<std::size_t>(w - 1)]; }
  void set(int n, const I& v) { std::copy(v.begin(), v.end(), a.ints(n).begin()); }
  void group(int g, const I& ints, const F& reals) {
    a.ints(103)[static_cast<std::size_t>(g - 1)] = ip;
    std::copy(ints.begin(), ints.end(), a.ints(101).begin() + ip - 1);
    ip += static_cast<int>(ints.size());
    if (!reals.empty()) {
      a.ints(104)[static_cast<std::size_t>(g - 1)] = rp;
      std::copy(reals.begin(), reals.end(), a.reals(102).begin() + rp - 1);
      rp += static_cast<int>(reals.size());
    }
  }
  std::int32_t& e1(int offset) {
    return a.ints(101)[static_cast<std::size_t>(a.ints(103)[kDynTimeDomain - 1] - 1 + offset)];
  }
};

TEST(ResultStorage, SelectionsResolveIntoListsOnTheResultFile) {
  UnitCapture out(kPrint);
  StorageModelFixture m;
  ResultFile f;
  StorageLayout L;
  int ierr = 9;
  STORES(m.wa.words(), f.key, f.mfp, 12, 20, 1000, L, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const I nodes = {1, 2, 1, 6, 1, 2, 2, 7, 1, 2, 3, 8,  1, 2, 4, 9,  1, 2, 5, 10, 1, 1, 3, 3,
                   1, 1, 4, 4, 1, 1, 5, 5, 2, 1, 1, 11, 2, 1, 2, 12, 2, 1, 3, 13, 2, 1, 4, 14};
  const I elements = {1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 3, 3, 1, 1, 4, 4, 1, 1, 5, 5, 2, 1, 2, 11};
  const I curvatures = {1, 2, 2, 7, 1, 2, 3, 8};
  EXPECT_EQ(f.ints(6), nodes);
  EXPECT_EQ(f.ints(7), elements);
  EXPECT_EQ(f.ints(8), curvatures);
  EXPECT_EQ(f.key[0], 3);
  // The lists stay in the work array for the step storage.
  EXPECT_TRUE(std::equal(nodes.begin(), nodes.end(), m.a.ints(160).begin()));
  EXPECT_TRUE(std::equal(elements.begin(), elements.end(), m.a.ints(164).begin()));

  EXPECT_EQ(L.IDISP, 3);
  EXPECT_EQ(L.IFORC, 1);
  EXPECT_EQ(L.ICURV, 4);
  EXPECT_EQ(L.ISTRO, 2);
  EXPECT_EQ(L.NNODD, 12);
  EXPECT_EQ(L.NELF, 6);
  EXPECT_EQ(L.NELC, 2);
  EXPECT_EQ(L.NSTEPD, 333);
  EXPECT_EQ(L.NSTEPF, 1000);
  EXPECT_EQ(L.NSTEPC, 250);
  EXPECT_EQ(L.NSTEPS, 500);
  EXPECT_EQ(L.KDISP, 15);
  EXPECT_EQ(L.KFORC, 15 + 12 + 333);
  EXPECT_EQ(L.KCURV, 15 + 12 + 333 + 6 + 1000);
  EXPECT_EQ(L.KCNTD, 21 + 12 + 333 + 6 + 1000 + 2 + 250);
  EXPECT_EQ(L.KCNT1, L.KCNTD + 3);
  EXPECT_EQ(L.KCNT2, L.KCNTD + 3 + 1000);
  EXPECT_EQ(L.LTSARR, 20LL * 1000 * 6);
  EXPECT_EQ(L.ISUPST, 2);
  EXPECT_EQ(L.ISTRND, 10);
  EXPECT_EQ(L.NLINST, 1);

  // Buffers for one stored step.
  EXPECT_EQ(m.a.values(161, 1), 12 * 12);
  EXPECT_EQ(m.a.values(165, 1), 20 * 6);
  EXPECT_EQ(m.a.values(167, 1), 4 * 2);
  EXPECT_EQ(m.a.values(196, 1), 2 * 500);

  const Lines lines = out.lines();
  EXPECT_TRUE(has_line(lines, "     DISPLACEMENTS ARE STORED FOR    12 NODES"));
  EXPECT_TRUE(has_line(lines, "     NUMBER OF DUPLICATE NODES ( SKIPPED ) :     1"));
  EXPECT_TRUE(has_line(lines, "     FORCES ARE STORED FOR     6 ELEMENTS"));
  EXPECT_TRUE(has_line(lines, "     CURVATURES ARE STORED FOR     2 ELEMENTS"));
  EXPECT_TRUE(has_line(lines, std::string(11, ' ') + "2" + std::string(8, ' ') + "1" +
                                  std::string(8, ' ') + "4" + std::string(8, ' ') + "14"));
  EXPECT_TRUE(has_line(lines, "     STROKE IS CALCULATED FOR SUPERNODE       2"));
  EXPECT_TRUE(has_line(lines, "     WHICH CORRESPONDS TO GLOBAL FEM NODE     10"));
  // The model has no node on a vessel.
  EXPECT_TRUE(has_line(lines, "     WARNING: STROKE NODE IS NOT ATTACHED TO VESSEL"));
  EXPECT_TRUE(has_line(lines, "     HEAVE IS CALCULATED FROM NEXT ATTACHED VESSEL"));
}

// A stroke node that a vessel carries, itself or through its master node,
// gets no warning.
TEST(ResultStorage, AStrokeNodeOnAVesselGetsNoWarning) {
  for (const int kind : {2, 3}) {
    UnitCapture out(kPrint);
    StorageModelFixture m;
    m.define(379, 10 * 14);
    std::vector<std::int32_t> status(10 * 14, 0);
    status[10 * 9] = kind;  // node 10, the stroke node
    m.set(379, status);
    ResultFile f;
    StorageLayout L;
    int ierr = 9;
    STORES(m.wa.words(), f.key, f.mfp, 6, 20, 1000, L, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << kind;
    EXPECT_TRUE(has_line(out.lines(), "     WHICH CORRESPONDS TO GLOBAL FEM NODE     10")) << kind;
    EXPECT_FALSE(has_line(out.lines(), "     WARNING: STROKE NODE IS NOT ATTACHED TO VESSEL"))
        << kind;
  }
}

// Cable elements only: curvatures are not stored, their interval is reset
// in the input, and the curvature base still follows the force block. An
// interval beyond the run stores no step but keeps the lists and the free
// numbers.
TEST(ResultStorage, CableModelStoresNoCurvaturesAndLongIntervalsNoSteps) {
  UnitCapture out(kPrint);
  StorageModelFixture m;
  m.e1(13) = 0;
  ResultFile f;
  StorageLayout L;
  int ierr = 9;
  STORES(m.wa.words(), f.key, f.mfp, 3, 7, 2, L, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(has_line(out.lines(), "     CURVATURES ARE NOT STORED FOR CABLE ELEMENTS"));
  EXPECT_EQ(m.a.ints(101)[static_cast<std::size_t>(m.a.ints(103)[kDynCurvatureStorage - 1] - 1)],
            0);
  EXPECT_EQ(L.ICURV, 0);
  EXPECT_EQ(L.NELC, 0);
  EXPECT_TRUE(f.ints(8).empty());
  EXPECT_EQ(f.ints(6).size(), 48u);
  EXPECT_EQ(L.NSTEPD, 0);
  EXPECT_EQ(L.NSTEPF, 2);
  EXPECT_EQ(L.KFORC, 15 + 12);
  EXPECT_EQ(L.KCURV, 15 + 12 + 6 + 2);
  EXPECT_EQ(L.ISTRO, 0);
  EXPECT_EQ(m.a.values(167, 1), 1);
}

TEST(ResultStorage, StrokeSpecificationsThatCannotBeServedFail) {
  struct Case {
    const char* what;
    void (*prepare)(StorageModelFixture&);
    std::string line;
    int label;
  };
  const std::vector<Case> cases = {
      {"unknown supernode",
       [](StorageModelFixture& m) {
         m.a.ints(101)[static_cast<std::size_t>(m.a.ints(103)[kDynStrokeStorage - 1])] = 7;
       },
       "     ILLEGAL SUPERNODE FOR STROKE CALCULATION", 3000},
      {"unknown stroke line",
       [](StorageModelFixture& m) {
         m.a.ints(101)[static_cast<std::size_t>(m.a.ints(103)[kDynStrokeStorage - 1] + 3)] = 4;
       },
       "     ILLEGAL LINE NUMBER FOR STROKE CALCULATION", 3000},
      {"linear analysis without stroke lines",
       [](StorageModelFixture& m) {
         m.e1(0) = 1;
         m.a.ints(101)[static_cast<std::size_t>(m.a.ints(103)[kDynStrokeStorage - 1] + 2)] = 0;
       },
       "     NLINST MUST BE LARGER THAN 0 FOR STROKE", 3000},
  };
  for (const Case& k : cases) {
    UnitCapture out(kPrint);
    StorageModelFixture m;
    k.prepare(m);
    ResultFile f;
    StorageLayout L;
    int ierr = 0;
    STORES(m.wa.words(), f.key, f.mfp, 12, 20, 100, L, kPrint, ierr);
    EXPECT_EQ(ierr, -1) << k.what;
    const Lines lines = out.lines();
    EXPECT_TRUE(has_line(lines, k.line)) << k.what;
    EXPECT_TRUE(has_line(lines, "   *** ERROR RETURN FROM ROUTINE - STORES - ***")) << k.what;
    EXPECT_TRUE(has_line(
        lines, "   *** AT OR NEAR LABEL " + std::to_string(k.label) + ", IERR =   -1   ***"))
        << k.what;
  }
}

// A model with contact groups whose forces are stored: the four tables of
// its contact description from the description base, after the lists.
TEST(ResultStorage, ContactDescriptionFollowsTheCurvatureBlock) {
  UnitCapture out(kPrint);
  StorageModelFixture m;
  m.key(60) = 1;
  m.key(61) = 2;
  m.key(62) = 1;
  const std::vector<std::pair<int, I>> tables = {
      {300, {3, 0, 1, 9, 8, 7, 6}}, {301, {2, 1, 4, 2}}, {302, {1, 9}}, {316, {5, 6}}};
  for (const auto& [n, v] : tables) {
    m.define(n, static_cast<int>(v.size()));
    m.set(n, v);
  }
  ResultFile f;
  StorageLayout L;
  int ierr = 9;
  STORES(m.wa.words(), f.key, f.mfp, 12, 20, 100, L, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(L.KCNTD, 21 + 12 + 33 + 6 + 100 + 2 + 25);
  for (std::size_t k = 0; k < tables.size(); ++k) {
    EXPECT_EQ(f.ints(L.KCNTD + static_cast<int>(k)), tables[k].second) << tables[k].first;
  }
  EXPECT_TRUE(f.ints(L.KCNT1 + 1).empty());
  EXPECT_EQ(f.key[0], 3 + 4);
}

TEST(ResultStorage, HeadArraysDescribeTheModel) {
  UnitCapture out(kPrint);
  StorageModelFixture m;
  ResultFile f;
  F head(20, 0.0f);
  head[0] = 0.125f;
  int ierr = 9;
  STOKEY(f.key, f.mfp, m.wa.words(), head, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(f.key[0], 12);
  const auto work = [&](int n, std::size_t len) {
    const auto s = m.a.ints(n);
    return I(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(len));
  };
  EXPECT_EQ(f.ints(1), work(132, 60));
  EXPECT_EQ(f.ints(2), work(100, 45));
  EXPECT_EQ(f.ints(3), work(52, 6));
  I keypar = work(15, 150);
  for (int w = 21; w <= 34; ++w) keypar[static_cast<std::size_t>(w - 1)] = 0;
  EXPECT_EQ(f.ints(4), keypar);
  EXPECT_EQ(m.a.ints(15)[20], 1021);  // the model's own KEYPAR keeps its words
  EXPECT_EQ(f.ints(5), work(16, 25));
  EXPECT_EQ(f.ints(9), work(51, 4));
  EXPECT_EQ(f.ints(10), work(31, 12));
  EXPECT_EQ(f.ints(11), work(17, 24));
  EXPECT_EQ(f.ints(12), work(18, 13));
  F want(20, 0.0f);
  want[0] = 0.125f;
  want[1] = 3.5f;
  want[2] = 1.5f;
  want[3] = 2.5f;
  want[5] = 6.5f;
  EXPECT_EQ(f.reals(13), want);
  EXPECT_EQ(f.ints(14), work(26, 9));
  EXPECT_EQ(f.reals(15).size(), 6u);
  for (int n : {6, 7, 8, 16}) EXPECT_TRUE(f.ints(n).empty()) << n;
}

// Recording writers: each call is noted; the step writers store one value,
// the step number, under the array number STORAL gives them.
struct WriterLog {
  std::vector<std::string> calls;
  std::string fail_at;
};
WriterLog& writer_log() {
  static WriterLog log;
  return log;
}
void note(const std::string& name, int step, int narr, int& IERR) {
  writer_log().calls.push_back(name + " " + std::to_string(step) + " " + std::to_string(narr));
  IERR = writer_log().fail_at == writer_log().calls.back() ? -1 : 0;
}
void store_step(std::span<std::int32_t> key, std::span<std::int32_t> mfp, int step, int narr,
                int unit, int& IERR) {
  const F value = {static_cast<float>(step)};
  PUTRAR(key, mfp, value, narr, 1, 1, unit, IERR);
  if (IERR == 0) key[0] += 1;
}

StepWriters recording_writers() {
  StepWriters w;
  w.stordi = [](int, std::span<std::int32_t> key, std::span<std::int32_t> mfp,
                std::span<const double>, std::span<const double>, std::span<float>,
                std::span<const std::int32_t>, int, std::span<const std::int32_t>, int, int step,
                int narr, int, int unit, int& IERR) {
    note("STORDI", step, narr, IERR);
    if (IERR == 0) store_step(key, mfp, step, narr, unit, IERR);
  };
  w.storfo = [](std::span<std::int32_t> key, std::span<std::int32_t> mfp, std::span<const double>,
                std::span<const double>, int, std::span<const double>, std::span<float>,
                std::span<const std::int32_t>, int, int, int narr, int step, int, int unit,
                int& IERR) {
    note("STORFO", step, narr, IERR);
    if (IERR == 0) store_step(key, mfp, step, narr, unit, IERR);
  };
  w.storcu = [](std::span<std::int32_t> key, std::span<std::int32_t> mfp, std::span<const double>,
                std::span<const double>, int, std::span<float>, std::span<const std::int32_t>, int,
                int, int narr, int step, int, int unit, int& IERR) {
    note("STORCU", step, narr, IERR);
    if (IERR == 0) store_step(key, mfp, step, narr, unit, IERR);
  };
  w.storcp = [](std::span<std::int32_t> key, std::span<std::int32_t> mfp, std::span<float>,
                std::span<float>, std::span<const float>, std::span<const float>, int n1, int n2,
                int, int, int step, int, int unit, int& IERR) {
    note("STORCP", step, n1 * 10000 + n2, IERR);
    if (IERR == 0) store_step(key, mfp, step, n1, unit, IERR);
    if (IERR == 0) store_step(key, mfp, step, n2, unit, IERR);
  };
  w.calstr = [](int, int, int index, int, std::span<const std::int32_t>,
                std::span<const std::int32_t>, std::span<const double>, int,
                std::span<const std::int32_t>, std::span<const std::int32_t>,
                std::span<const double>, std::span<const double>, std::span<const double>,
                std::span<const double>, int store, int state, std::span<float>, std::span<double>,
                int, int& IERR) { note("CALSTR", index, store * 10 + state, IERR); };
  w.ascdis = [](int, std::span<const double>, std::span<const std::int32_t>, int, int,
                std::span<float>, double time, int, int& IERR) {
    note("ASCDIS", static_cast<int>(time * 10 + 0.5), INSPAR(54), IERR);
  };
  w.asccur = [](std::span<const double>, std::span<const double>, int, int,
                std::span<const std::int32_t>, int, int, std::span<const std::int32_t>,
                std::span<float>, int, int, double time, std::span<const std::int32_t>, int,
                int& IERR) { note("ASCCUR", static_cast<int>(time * 10 + 0.5), INSPAR(56), IERR); };
  w.ascsst = [](std::span<const std::int32_t>, int, int, std::span<const std::int32_t>, int,
                std::span<const std::int32_t>, std::span<const std::int32_t>,
                std::span<const double>, double time, std::span<float>, int, int& IERR) {
    note("ASCSST", static_cast<int>(time * 10 + 0.5), INSPAR(69), IERR);
  };
  return w;
}

// The run of STORAL over steps 1..10 at times step / 10: displacements every
// step, forces every 2nd, curvatures every 3rd, the stroke every 4th; two
// stored nodes, one force and one curvature element; a model with contact
// elements and stress-strain storage; ASCII export of displacements and
// curvatures.
struct StorageRun {
  ResultFile f;
  I ipdyn = I(60, 0);
  I keypar = I(150, 0);
  I lists = I(8, 0);
  std::vector<double> xcur = std::vector<double>(24, 0.0), ecur = std::vector<double>(20, 0.0);
  std::vector<double> snod = std::vector<double>(2 * 24, 0.0), sele = std::vector<double>(144, 0.0);
  I eqptr = {1, 13, 25};
  StepResponses r;
  StepExports x;
  StepStroke s;
  int kdisp = 15, kforc = 15 + 2 + 10, kcurv = 15 + 2 + 10 + 1 + 5;
  int kcnt1 = 500, kcnt2 = 600;
  int istat = 1;
  StorageRun() {
    ipdyn[0] = 1;
    ipdyn[2] = 2;
    ipdyn[3] = 2;
    ipdyn[5] = 1;
    ipdyn[6] = 3;
    ipdyn[8] = 1;
    ipdyn[31] = 4;
    keypar[59] = 1;
    keypar[94] = 1;
    r.XCUR = r.XSTAT = xcur;
    r.IEQPTR = eqptr;
    r.NVN = 12;
    r.ECUR = r.ESTAT = ecur;
    r.NRF = 20;
    r.KEYPAR = keypar;
    r.SNOD = snod;
    r.SELE = sele;
    r.NNODS = 2;
    r.NELS = 1;
    x.IDISF = 1;
    x.ICURF = 1;
    s.ISTIND = 1;
  }
  int run(int from, int to) {
    int ierr = 0;
    for (int step = from; step <= to && ierr == 0; ++step) {
      STORAL(step, step / 10.0, 2, lists, lists, lists, 12, 20, 4, 0.3, 0.7, f.key, f.mfp, kdisp,
             kforc, kcnt1, kcnt2, kcurv, r, istat, ipdyn, x, s, kPrint, ierr);
    }
    return ierr;
  }
};

TEST(ResultStorage, StepArraysLandAtTheirNumbersInStepOrder) {
  UnitCapture out(kPrint);
  writer_log() = {};
  set_step_writers(recording_writers());
  StorageRun run;
  EXPECT_EQ(run.run(1, 10), 0);
  reset_step_writers();

  const auto step_of = [&](int n) {
    const F v = run.f.reals(n);
    return v.size() == 1 ? static_cast<int>(v[0]) : -1;
  };
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(step_of(15 + k), k) << "displacements";
  for (int n : {26, 27}) EXPECT_EQ(step_of(n), -1) << n;  // kept free for the nodes' series
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(step_of(27 + k), 2 * k) << "forces";
  EXPECT_EQ(step_of(33), -1);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(step_of(33 + k), 3 * k) << "curvatures";
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(step_of(500 + k), 2 * k) << "contact items";
    EXPECT_EQ(step_of(600 + k), 2 * k) << "contact points";
  }
  EXPECT_EQ(run.kdisp, 25);
  EXPECT_EQ(run.kforc, 32);
  EXPECT_EQ(run.kcurv, 36);
  EXPECT_EQ(run.f.key[0], 10 + 5 + 3 + 10);
  // Steps 3 to 7 lie in the envelope window [0.3, 0.7].
  EXPECT_EQ(run.istat, 6);

  // The export writers on the units of _noddis (51), _elmcur (53), sselres (76).
  const std::vector<std::string> step6 = {"STORDI 6 21",      "ASCDIS 6 51", "STORFO 6 30",
                                          "STORCP 6 5030603", "STORCU 6 35", "ASCCUR 6 53",
                                          "ASCSST 6 76"};
  const auto& calls = writer_log().calls;
  const auto at = std::find(calls.begin(), calls.end(), "STORDI 6 21");
  ASSERT_NE(at, calls.end());
  EXPECT_EQ(std::vector<std::string>(at, at + 7), step6);
  // The stroke at steps 4 and 8, as the first and second stored step.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CALSTR 1 10"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "CALSTR 2 10"), 1);
  EXPECT_EQ(calls.size(), 10u + 10 + 5 + 5 + 3 + 3 + 3 + 2);
}

TEST(ResultStorage, FirstFailingWriterStopsTheStep) {
  UnitCapture out(kPrint);
  writer_log() = {};
  writer_log().fail_at = "STORFO 6 30";
  set_step_writers(recording_writers());
  StorageRun run;
  EXPECT_EQ(run.run(1, 10), -1);
  reset_step_writers();
  EXPECT_EQ(writer_log().calls.back(), "STORFO 6 30");
  const Lines lines = out.lines();
  EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
            (Lines{"", "   *** ERROR RETURN FROM ROUTINE - STORAL - ***",
                   "   *** AT OR NEAR LABEL    0, IERR =   -1   ***", ""}));
}

// An export file that cannot take the step's record (a full disk) stops
// the step after the writer's report naming the unit, not at the end of the
// run; the step's displacements are on the result file by then.
TEST(ResultStorage, ExportRecordThatCannotBeWrittenStopsTheStep) {
  UnitCapture out(kPrint);
  reset_step_writers();
  StorageRun run;
  run.lists = {1, 1, 1, 2, 1, 1, 2, 1};
  F disp(24, -1.0f);
  std::vector<double> coord(6, 1.5);
  run.r.DISP = disp;
  run.r.COORD = coord;
  UnitOpen how;
  ASSERT_EQ(unit_open(INSPAR(54), "/dev/full", how), 0);
  const int ierr = run.run(1, 1);
  unit_close(INSPAR(54));
  EXPECT_LT(ierr, 0);
  const Lines lines = out.lines();
  const auto at = std::find(lines.begin(), lines.end(),
                            "   *** ERROR RETURN FROM ROUTINE - ASCDIS - ***");
  ASSERT_NE(at, lines.end());
  EXPECT_TRUE(has_line(lines, "       WRITE ERROR ON EXPORT FILE - FILE UNIT 51"));
  EXPECT_TRUE(has_line(lines, "   *** ERROR RETURN FROM ROUTINE - STORAL - ***"));
  EXPECT_EQ(run.f.reals(16), F(24, 0.0f));
}

}  // namespace
}  // namespace tendra::test::result_storage_test
