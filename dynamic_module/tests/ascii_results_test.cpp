// The export records of a time-domain run: formatted records agree field for
// field with gfortran writing the same single-precision values in the
// format built from the record's count, binary records read back by
// gfortran bit for bit, and each writer's record holds the values of its
// kind for the element types it serves.
#include "dynamic_module/results/ascii_results.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

#ifndef TENDRA_EXPORT_ORACLE
#error "TENDRA_EXPORT_ORACLE must name the gfortran oracle executable"
#endif

namespace tendra::test::ascii_results_test {
namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using D = std::vector<double>;
constexpr int kPrint = 61;

std::string export_oracle(const std::string& args) {
  std::string cmd = TENDRA_EXPORT_ORACLE;
  cmd += ' ';
  cmd += args;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return {};
  std::string out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) out += buf.data();
  ::pclose(p);
  return out;
}

// gfortran's record of `values` in the format (N(1X,Ew.14)).
std::string gfortran_record(const TempDir& dir, const F& values, int width) {
  const std::string in = dir.path("values.txt");
  {
    std::ofstream f(in);
    f << values.size() << "\n";
    for (const float v : values) f << std::bit_cast<std::int32_t>(v) << "\n";
  }
  std::string out = export_oracle("ascii " + std::to_string(width) + " " + in);
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

// A data file on the unit of a writer, formatted or not.
struct ExportFile {
  ExportFile(const TempDir& dir, int entry, bool formatted) : unit(INSPAR(entry)) {
    path = dir.path("export_" + std::to_string(entry) + (formatted ? ".asc" : ".bin"));
    UnitOpen how;
    how.formatted = formatted;
    EXPECT_EQ(unit_open(unit, path, how), 0);
  }
  std::vector<std::string> lines() const {
    unit_close(unit);
    std::vector<std::string> out;
    std::ifstream f(path);
    for (std::string l; std::getline(f, l);) out.push_back(l);
    return out;
  }
  int unit;
  std::string path;
};

// The values of a formatted record, read back as single precision (15
// significant digits give each float back exactly).
F record_values(const std::string& line) {
  F v;
  std::istringstream in(line);
  for (std::string field; in >> field;) v.push_back(std::strtof(field.c_str(), nullptr));
  return v;
}

// Coordinates of four nodes that reach the corners of the exponent range:
// zeros of both signs, the largest and smallest normal floats, a subnormal,
// values that round at the 14th digit, and everyday coordinates.
const D kCoordinates = {0.0,
                        -0.0,
                        1.0,
                        -1.0,
                        static_cast<double>(0.1F),
                        static_cast<double>(1.0F / 3.0F),
                        static_cast<double>(123456.7F),
                        static_cast<double>(-9.87654E-5F),
                        static_cast<double>(3.4028235E38F),
                        static_cast<double>(-1.17549435E-38F),
                        static_cast<double>(1.4E-45F),
                        static_cast<double>(-299.99997F)};

TEST(AsciiResults, FormattedRecordsAgreeWithGfortran) {
  TempDir dir("ascii_results");
  UnitCapture print(kPrint);
  const I list = {1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 3, 3, 2, 1, 1, 4};
  F buf(16);
  {
    const ExportFile f(dir, 54, true);
    int ierr = 7;
    ASCDIS(1, kCoordinates, list, 4, 6, buf, 0.125, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    F want = {0.125F};
    for (const double c : kCoordinates) want.push_back(static_cast<float>(c));
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], gfortran_record(dir, want, 20));
    EXPECT_EQ(lines[0].size(), 13U * 21U);
  }
  {
    // The force file's wider field: two beams' records of ten values.
    const ExportFile f(dir, 55, true);
    const I prop = {2, 0, 0};
    const I iprop = {1, 1};
    // Force record words 1-6 and 13-16 of each beam.
    D ecur(2 * 16, 0.0), estat(2 * 16, 0.0);
    F want = {-1.0E-3F};
    for (std::size_t e = 0; e < 2; ++e) {
      for (std::size_t k = 0; k < 10; ++k) {
        const double v = kCoordinates[e == 0 ? k : 11 - k];
        ecur[16 * e + (k < 6 ? k : k + 6)] = v;
        want.push_back(static_cast<float>(v));
      }
    }
    const I flist = {1, 1, 1, 1, 1, 1, 2, 2};
    int ierr = 7;
    ASCFOR(estat, ecur, 16, 20, flist, 2, 2, prop, buf, 3, 1, -1.0E-3, iprop, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
    const auto lines = f.lines();
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0], gfortran_record(dir, want, 21));
    EXPECT_EQ(lines[0].size(), 21U * 22U);
  }
}

TEST(AsciiResults, BinaryRecordsReadBackByGfortranBitForBit) {
  TempDir dir("ascii_results");
  UnitCapture print(kPrint);
  const I list = {1, 1, 1, 3, 1, 1, 2, 1};
  const D tracon = {0.0, 0.6, 0.8, 1.0, 0.0, 0.0, 0.0, 0.8, -0.6,
                    1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0,
                    kCoordinates[8], kCoordinates[9], kCoordinates[10], kCoordinates[11],
                    kCoordinates[6], kCoordinates[7], kCoordinates[5], kCoordinates[4], -0.0};
  const ExportFile f(dir, 72, false);
  F buf(4);
  int ierr = 0;
  ASCTRA(tracon, 0, list, 2, buf, 2, 0.5, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  ASCTRA(tracon, 0, list, 2, buf, 2, 1.0, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  unit_close(f.unit);

  std::vector<std::int32_t> want;
  for (const float t : {0.5F, 1.0F}) {
    want.push_back(std::bit_cast<std::int32_t>(t));
    for (const std::size_t e : {2U, 0U}) {
      for (std::size_t j = 0; j < 9; ++j) {
        want.push_back(std::bit_cast<std::int32_t>(static_cast<float>(tracon[9 * e + j])));
      }
    }
  }
  std::istringstream out(export_oracle("binary 19 2 " + f.path));
  std::vector<std::int32_t> got;
  for (std::int32_t v; out >> v;) got.push_back(v);
  EXPECT_EQ(got, want);
}

// One element record of 16 words whose word w holds 100 * e + w.
D element_records(int n, double scale) {
  D r(16 * static_cast<std::size_t>(n));
  for (int e = 1; e <= n; ++e) {
    for (int w = 1; w <= 16; ++w) r[16 * static_cast<std::size_t>(e - 1) + w - 1] = scale * (100 * e + w);
  }
  return r;
}

// The record of each writer for a selection of a bar (element 1), a beam
// (2), an element of another type (3) and a beam with a type-14 section of
// NPT stress points (4): totals of the force record, bars and beams only,
// and the stress points 1, 1 + R, ...
TEST(AsciiResults, EachWriterHoldsTheValuesOfItsKind) {
  TempDir dir("ascii_results");
  UnitCapture print(kPrint);
  const int nwp = 26;
  I prop(4 * nwp, 0);
  prop[0] = 1, prop[nwp] = 2, prop[2 * nwp] = 5;
  prop[3 * nwp] = 2, prop[3 * nwp + 12] = 14;
  const I iprop = {1, 2, 3, 4};
  const I list = {1, 1, 1, 1, 1, 1, 2, 2, 1, 1, 3, 3, 1, 2, 1, 4};
  const D cur = element_records(4, 1.0), stat = element_records(4, 0.5);
  // Stress point records: 25 values each, value j of record p is 1000 p + j.
  // Element 4's records follow two of another element's: its first value
  // is value 51.
  D points(25 * 10);
  for (std::size_t p = 0; p < 10; ++p) {
    for (std::size_t j = 0; j < 25; ++j) points[25 * p + j] = 1000.0 * static_cast<double>(p + 1) + j + 1;
  }
  const I ippt = {0, 0, 0, 0, 0, 0, 51, 0};
  F buf(4);
  const auto values_of = [&](int entry, auto write) {
    const ExportFile f(dir, entry, true);
    int ierr = 7;
    write(ierr);
    EXPECT_EQ(ierr, 0);
    const auto lines = f.lines();
    EXPECT_EQ(lines.size(), 1U);
    F v = lines.empty() ? F{} : record_values(lines[0]);
    EXPECT_FALSE(v.empty());
    if (!v.empty()) {
      EXPECT_EQ(v.front(), 2.5F);
      v.erase(v.begin());
    }
    return v;
  };
  const auto words = [](double base, std::initializer_list<int> ws) {
    F v;
    for (const int w : ws) v.push_back(static_cast<float>(base + w));
    return v;
  };
  const auto join = [](std::initializer_list<F> parts) {
    F v;
    for (const F& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
  };
  struct Case {
    const char* what;
    int itdmet;
    double factor;  // of the current record in the totals
  };
  for (const Case& k : {Case{"nonlinear: the current values", 2, 1.0},
                        Case{"linear: static plus dynamic", 1, 1.5}}) {
    const F forces = values_of(55, [&](int& ierr) {
      ASCFOR(stat, cur, 16, 20, list, k.itdmet, 4, prop, buf, nwp, 1, 2.5, iprop, kPrint, ierr);
    });
    const auto scaled = [&](double base, std::initializer_list<int> ws) {
      F v;
      for (const int w : ws) v.push_back(static_cast<float>(k.factor * (base + w)));
      return v;
    };
    EXPECT_EQ(forces, join({scaled(100, {1}), scaled(200, {1, 2, 3, 4, 5, 6, 13, 14, 15, 16}),
                            scaled(400, {1, 2, 3, 4, 5, 6, 13, 14, 15, 16})}))
        << k.what;
    const F curvatures = values_of(56, [&](int& ierr) {
      ASCCUR(stat, cur, 16, 4, list, k.itdmet, 4, prop, buf, nwp, 1, 2.5, iprop, kPrint, ierr);
    });
    EXPECT_EQ(curvatures, join({scaled(200, {9, 10, 11, 12}), scaled(400, {9, 10, 11, 12})}))
        << k.what;
  }
  // A curvature selection of bars alone leaves the time.
  {
    const ExportFile f(dir, 56, true);
    int ierr = 0;
    const I bars = {1, 1, 1, 1, 1, 1, 3, 3};
    ASCCUR(stat, cur, 16, 4, bars, 2, 2, prop, buf, nwp, 1, 2.5, iprop, kPrint, ierr);
    EXPECT_EQ(f.lines(), (std::vector<std::string>{"  0.25000000000000E+01"}));
  }
  // Nine transformation values for every element, whatever its type.
  D tracon(36);
  for (std::size_t k = 0; k < tracon.size(); ++k) tracon[k] = static_cast<double>(k + 1);
  const F tra = values_of(72, [&](int& ierr) {
    ASCTRA(tracon, 0, list, 4, buf, 1, 2.5, kPrint, ierr);
  });
  ASSERT_EQ(tra.size(), 36U);
  EXPECT_EQ(tra[35], 36.0F);

  struct StressCase {
    int npt;
    std::vector<int> points;
  };
  for (const StressCase& s : {StressCase{6, {1, 2, 3, 4, 5, 6}}, StressCase{8, {1, 3, 5, 7}},
                              StressCase{3, {1, 2, 3}}}) {
    prop[3 * nwp + 24] = s.npt;
    const F sst = values_of(69, [&](int& ierr) {
      ASCSST(list, 4, 1, prop, nwp, iprop, ippt, points, 2.5, buf, kPrint, ierr);
    });
    F want;
    for (const int p : s.points) {
      const F w = words(1000.0 * (p + 2), {1, 2, 3, 4, 5, 6});
      want.insert(want.end(), w.begin(), w.end());
    }
    EXPECT_EQ(sst, want) << "NPT " << s.npt;
  }

  // Contact forces: the first four values of the record the entry names,
  // less the contact offset.
  D conrec(12 * 3);
  for (std::size_t k = 0; k < conrec.size(); ++k) conrec[k] = static_cast<double>(k);
  const I conlst = {13, 0, 0, 0, 1, 1, 1, 11, 0, 0, 0, 1, 1, 2};
  const F cnt = values_of(73, [&](int& ierr) {
    ASCCNT(conrec, conlst, 10, 0, 2, buf, 1, 2.5, kPrint, ierr);
  });
  EXPECT_EQ(cnt, (F{24, 25, 26, 27, 0, 1, 2, 3}));
}

// A contact entry or stress point that points past the stored records is
// refused before anything is written, so no record holds another item's
// values.
TEST(AsciiResults, RecordsPastTheStoredOnesAreRefused) {
  TempDir dir("ascii_results");
  UnitCapture print(kPrint);
  F buf(4);
  const D conrec(24, 1.0);
  const I conlst = {1, 0, 0, 0, 1, 1, 1, 3, 0, 0, 0, 1, 1, 2};
  const ExportFile f(dir, 73, true);
  int ierr = 0;
  ASCCNT(conrec, conlst, 0, 0, 2, buf, 1, 2.5, kPrint, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(f.lines().empty());
  const auto lines = print.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "   *** ERROR RETURN FROM ROUTINE - ASCCNT - ***"),
            lines.end());
}

}  // namespace
}  // namespace tendra::test::ascii_results_test
