// The end of a time-domain run: the envelope arrays on the dynamic result
// file (9 values per node, 48 per element, the resultant moments left out)
// with the final control data of regular and irregular waves, a missing
// model array ending the output with a warning, and the pipe extremes file
// against its golden lines (wall tension below and above the surface,
// elements without a property set left out).
#include "dynamic_module/results/end_of_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/run_header.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/tests/model_units.h"
#include "database/work_array.h"
#include "dynamic_module/tests/new_result_file.h"

namespace tendra::test::end_of_run_test {
namespace {

using D = std::vector<double>;
using F = std::vector<float>;
using I = std::vector<std::int32_t>;
using Lines = std::vector<std::string>;
constexpr int kPrint = 63, kDyn = 13;

// A work array with the model arrays ENTOFI looks up: one line of two
// elements (nodes 1-2-3, lengths 10 and 20), no seafloor, IPDYN and CONSTC.
class EndOfRunModel {
 public:
  EndOfRunModel() : wa_(200000) {
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), 400, 0, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    I keypar(150, 0);
    keypar[5] = 2;   // NW
    keypar[14] = 1;  // lines
    keypar[52] = 1;  // vessels: 20 values of the extra real array
    ints(15, keypar);
    ints(51, {1, 2});
    ints(18, {1, 3});
    ints(17, {1, 2, 2, 3});
    dbls(30, {10.0, 0.0, 20.0, 0.0});
    ints(79, {0});
    reals(80, {0.0F});
    dbls(370, {0.0});
    dbls(40, {0.0, 0.0, -10.0, 10.0, 0.0, -5.0, 30.0, 0.0, 0.0});
    D constc(50, 0.0);
    constc[25] = 0.25;
    dbls(131, constc);
    ints(132, I(60, 0));
  }
  std::span<std::int32_t> words() { return wa_.words(); }
  void ints(int n, const I& v) { place(n, v.size(), 1)(v, ArrayViews(wa_.words()).ints(n)); }
  void reals(int n, const F& v) { place(n, v.size(), 1)(v, ArrayViews(wa_.words()).reals(n)); }
  void dbls(int n, const D& v) { place(n, v.size(), 2)(v, ArrayViews(wa_.words()).dbls(n)); }
  I ipdyn() { const auto a = ArrayViews(wa_.words()).ints(132); return {a.begin(), a.end()}; }

 private:
  struct Copier {
    template <class V, class S>
    void operator()(const V& v, S s) const {
      std::copy(v.begin(), v.end(), s.begin());
    }
  };
  Copier place(int n, std::size_t size, int words) {
    int p = 0, ierr = 0;
    DEFAL1(wa_.words(), n, static_cast<int>(size), words, p, 0, ierr);
    EXPECT_EQ(ierr, 0) << n;
    return {};
  }
  WorkArray wa_;
};

// Statistics records whose word w of quantity q of item i is
// 1000 i + 10 q + w, so that each stored value names its source.
D statistics(int items, int quantities) {
  D s(8 * static_cast<std::size_t>(items * quantities));
  for (int i = 1; i <= items; ++i) {
    for (int q = 1; q <= quantities; ++q) {
      for (int w = 1; w <= 8; ++w) {
        s[8 * static_cast<std::size_t>((i - 1) * quantities + q - 1) + w - 1] = 1000 * i + 10 * q + w;
      }
    }
  }
  return s;
}

TEST(EndOfRun, EnvelopeArraysAndFinalDataOfBothWaveKinds) {
  UnitCapture print(kPrint);
  store_model_units(kPrint);
  struct Case {
    int IANAL;
    std::array<int, 3> words;
  };
  for (const Case& c : {Case{2, {1, 2, 3}}, Case{3, {4, 2, 5}}}) {
    EndOfRunModel m;
    NewResultFile f(kDyn, 200, 10, kPrint);
    const D snod = statistics(3, 3), sele = statistics(2, 18);
    I irec(30);
    F rrec(30), xtra(20);
    for (int k = 0; k < 30; ++k) irec[static_cast<std::size_t>(k)] = k + 1, rrec[static_cast<std::size_t>(k)] = 0.5F * k;
    for (int k = 0; k < 20; ++k) xtra[static_cast<std::size_t>(k)] = -1.0F * k;
    int next = 40, ierr = 7;
    ENTOFI(m.words(), f.key, f.mfp, c.IANAL, 3, 2, 6, next, 0, 0, 0, {0, 0, 0}, 0, 11, 12, 21, 13, 1, 0, irec,
           rrec, xtra, snod, sele, kPrint, ierr);
    ASSERT_EQ(ierr, 0) << c.IANAL;

    const F nodes = f.reals(40), elements = f.reals(41);
    ASSERT_EQ(nodes.size(), 27U);
    ASSERT_EQ(elements.size(), 96U);
    for (int n = 1; n <= 3; ++n) {
      for (int q = 1; q <= 3; ++q) {
        for (int j = 0; j < 3; ++j) {
          EXPECT_EQ(nodes[static_cast<std::size_t>(9 * (n - 1) + 3 * (q - 1) + j)],
                    static_cast<float>(1000 * n + 10 * q + c.words[static_cast<std::size_t>(j)]));
        }
      }
    }
    // Element 2, quantity 16 is its last triplet; quantity 17 is not stored.
    EXPECT_EQ(elements[48 + 45], static_cast<float>(2000 + 160 + c.words[0]));
    EXPECT_EQ(elements[47], static_cast<float>(1000 + 160 + c.words[2]));

    const I ipdyn = m.ipdyn();
    EXPECT_EQ(ipdyn[26], 20) << "N = counter - 1";
    if (c.IANAL == 2) {
      EXPECT_EQ(next, 44);
      EXPECT_EQ(f.reals(42), rrec);
      EXPECT_EQ(f.reals(43), xtra);
      EXPECT_EQ(f.ints(44), irec);
      EXPECT_EQ(f.key[0], 5);
    } else {
      EXPECT_EQ(next, 41);
      EXPECT_EQ((I(ipdyn.begin() + 26, ipdyn.begin() + 30)), (I{20, 11, 12, 13}));
      EXPECT_TRUE(f.reals(42).empty());
      EXPECT_EQ(f.key[0], 2);
    }
  }
  units_reset();
}

TEST(EndOfRun, MissingModelArrayEndsWithAWarningAndNothingStored) {
  UnitCapture print(kPrint);
  WorkArray wa(20000);
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), 400, 0, kPrint, ierr);
  NewResultFile f(kDyn, 200, 10, kPrint);
  int next = 40;
  ENTOFI(wa.words(), f.key, f.mfp, 2, 1, 1, 6, next, 1, 1, 1, {1, 1, 1}, 4, 0, 0, 21, 0, 0, 0, {}, {}, {},
         D(24, 0.0), D(144, 0.0), kPrint, ierr);
  EXPECT_EQ(ierr, 1);
  EXPECT_TRUE(f.reals(40).empty());
  const Lines lines = print.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   *** WARNING FROM ROUTINE - ENTOFI -      ***"),
            lines.end());
  units_reset();
}

// Line 1 of four elements: 1 below the surface (z_mid -8), 2 without a
// property set, 3 across (z_mid -2), 4 above (z_mid 3); two contact points.
struct PipeLine {
  I mnpc = {1, 2, 2, 3, 3, 4, 4, 5};
  I mpmnpc = {1, 3, 5, 7};
  I iprop = {1, 0, 1, 1};
  D coord = {0, 0, -10, 10, 0, -6, 20, 0, -3, 30, 0, -1, 40, 0, 7};
  I linfem = {1, 4};
  F prop = F(40, 0.0F);
  D ext = D(64, 0.0);
  F superb = {250.5F, 12.25F, -3.0F, 7.5F, 1.0E6F, 99.0F, 0.0F, 0.125F};
  PipeLine() {
    prop[4] = 0.01F;
    prop[31] = 0.02F;
    for (std::size_t e = 0; e < 4; ++e) {
      for (std::size_t w = 0; w < 16; ++w) ext[16 * e + w] = 100.0 * (e + 1) + static_cast<double>(w + 1);
      // Curvatures small, times after the origin.
      for (const std::size_t w : {1U, 5U, 9U, 13U}) ext[16 * e + w] = 1.0E-3 * (e + 1) * (w + 1);
      for (const std::size_t w : {3U, 7U, 11U, 15U}) ext[16 * e + w] = 50.0 + 2.5 * (e + 1) + w;
    }
  }
};

TEST(EndOfRun, PipeExtremesFile) {
  TempDir dir("end_of_run");
  UnitCapture print(kPrint);
  const int unit = INSPAR(62);
  UnitOpen how;
  ASSERT_EQ(unit_open(unit, dir.path("run_condyn.asc"), how), 0);
  PipeLine p;
  int ierr = 7;
  PRIEXT(40, p.mnpc, p.mpmnpc, p.prop, p.iprop, p.coord, p.linfem, 1025.0F, 9.81F, 40.0, p.ext, 2,
         p.superb, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  unit_close(unit);
  std::vector<std::string> got;
  {
    std::ifstream f(dir.path("run_condyn.asc"));
    for (std::string l; std::getline(f, l);) got.push_back(l);
  }
  std::string golden = TENDRA_DYNAMIC_GOLDEN_DIR;
  golden += "/pipe_extremes_condyn.asc";
  const char* update = std::getenv("TENDRA_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(golden);
    for (const std::string& l : got) out << l << "\n";
  }
  std::vector<std::string> want;
  {
    std::ifstream f(golden);
    for (std::string l; std::getline(f, l);) want.push_back(l);
  }
  EXPECT_EQ(got, want);

  // The closed form of the wall tension: element 1's maximum row holds the
  // effective tension less rho g |z_mid| A, element 4 (above the surface)
  // the effective tension itself.
  ASSERT_GE(got.size(), 9U);
  const double wall1 = std::stod(got[6].substr(57, 11));
  EXPECT_NEAR(wall1, 103.0 - 1025.0 * 9.81 * 8.0 * 0.03, 1.0E-4 * 2500.0);
  const double wall4 = std::stod(got[8].substr(57, 11));
  EXPECT_NEAR(wall4, 403.0, 1.0E-3);
  // No row for element 2; the end node follows element 4.
  EXPECT_EQ(got[7].substr(0, 15), "          3   3");
  EXPECT_EQ(got[9].substr(0, 15), "          5   5");

  // Without a property set on the last element no end-node row follows.
  p.iprop[3] = 0;
  ASSERT_EQ(unit_open(unit, dir.path("run2_condyn.asc"), how), 0);
  PRIEXT(40, p.mnpc, p.mpmnpc, p.prop, p.iprop, p.coord, p.linfem, 1025.0F, 9.81F, 40.0, p.ext, 0,
         p.superb, kPrint, ierr);
  unit_close(unit);
  std::vector<std::string> short_file;
  {
    std::ifstream f(dir.path("run2_condyn.asc"));
    for (std::string l; std::getline(f, l);) short_file.push_back(l);
  }
  ASSERT_GE(short_file.size(), 9U);
  EXPECT_EQ(short_file[8], "       CONTACT FORCES  (RESULTANT)");
  units_reset();
}

}  // namespace
}  // namespace tendra::test::end_of_run_test
