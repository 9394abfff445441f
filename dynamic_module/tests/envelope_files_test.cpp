// The envelope statistics files: a run of 2N steps equals N steps and a
// continued N byte for byte; the records present for each list and group
// setting; an earlier run's files that are missing, cut short or of
// another model; every record of the three files read back by gfortran's
// run time in the files' layout.
#include "dynamic_module/results/envelope_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "dynamic_module/results/envelope_accumulators.h"

#ifndef TENDRA_ENVELOPE_ORACLE
#error "TENDRA_ENVELOPE_ORACLE must name the gfortran reader of the envelope files"
#endif

namespace tendra::test::envelope_files_test {
namespace {

constexpr int kFileUnit = 41;
constexpr int kPrint = 42;

// Reads in binary, so the result can be compared byte for byte. A file that can't be opened gives
// an empty string.
std::string bytes_of(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The data lengths of the records of an unformatted file, in order.
std::vector<int> record_lengths(const std::string& path) {
  const std::string b = bytes_of(path);
  std::vector<int> out;
  for (std::size_t at = 0; at + 4 <= b.size();) {
    std::int32_t n;
    std::memcpy(&n, &b[at], 4);
    out.push_back(n);
    at += 8 + static_cast<std::size_t>(n);
  }
  return out;
}

// Three nodes, two elements (kinds 2 and 1) with NCOMP 16, moving as sines.
struct EnvModel {
  int nnod = 3, nel = 2, ncomp = 16;
  // Coordinates run x, y, z node by node, so index 6 is the x of node 3. resst holds ncomp values
  // an element, so element 2 starts at index 16.
  std::vector<double> coost{0, 0, -100, 0, 0, -50, 0, 0, 0};
  std::vector<double> resst = std::vector<double>(32);
  std::vector<std::int32_t> L{1, 2, 2, 3}, P{1, 3}, kind{2, 1};
  std::vector<std::int32_t> nodes{3}, elements{1};
  int momg = 1, shearg = 1, curvg = 1, level = 3;
  EnvModel() {
    for (int i = 0; i < 32; ++i) resst[i] = 100.0 + 7 * i;
  }
  // The motion depends on the step number n alone, so step 31 gets the same input in a continued
  // run as in an unbroken one. n itself isn't handed to ENVSTAT, which has to keep its own count.
  int step(int n, int phase, int icont) {
    // ENVSTAT gets totals here: copies of the static state with the motion added.
    std::vector<double> coord = coost, res = resst;
    for (int i = 0; i < 9; ++i) coord[i] += std::sin(0.37 * n + i);
    for (int i = 0; i < 32; ++i) res[i] += 10 * std::cos(0.21 * n + 0.5 * i);
    // Starts at a value that no test expects, so a call that leaves ierr unset shows up as a
    // failure.
    int ierr = 99;
    ENVSTAT(coost, coord, resst, res, nnod, nel, ncomp, 2, L, P, 20, level, momg, shearg, curvg,
            static_cast<int>(nodes.size()), nodes, static_cast<int>(elements.size()), elements,
            icont, phase, kind, 0.1f, kFileUnit, kPrint, ierr);
    return ierr;
  }
  // Steps FIRST..LAST, the last with phase 2.
  void run(int first, int last, int icont) {
    // icont goes to the first step alone, since earlier files are to be taken up once, at the
    // start of a run. A failed assertion leaves this function but not the calling test.
    for (int n = first; n <= last; ++n) {
      ASSERT_EQ(step(n, n == last ? 2 : 0, n == first ? icont : 0), 0) << n;
    }
  }
};

class EnvelopeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The accumulated state outlives a test, so it's dropped here and again in TearDown; otherwise
    // one test's steps would count in the next.
    envstat_reset();
    previous_ = std::filesystem::current_path();
    // The working directory belongs to the whole process. TearDown puts it back before dir_ is
    // destroyed.
    std::filesystem::current_path(dir_.dir());
  }
  void TearDown() override {
    envstat_reset();
    std::filesystem::current_path(previous_);
  }
  TempDir dir_{"envelope_files"};
  std::filesystem::path previous_;
};

TEST_F(EnvelopeFiles, ContinuedRunEqualsOneRunByteForByte) {
  EnvModel m;
  m.run(1, 60, 0);
  const std::string process = bytes_of("env_process.dat"), maxima = bytes_of("env_maxima.dat");
  const std::string stat = bytes_of("env_static.dat");
  // The static file stays in place, but the two files that a continuation reads are removed, so
  // the second pass can't match by finding the results of the first.
  std::filesystem::remove("env_process.dat");
  std::filesystem::remove("env_maxima.dat");
  // There's no envstat_reset between these runs: a last step with phase 2 must leave things so
  // that the next call starts a new run, here from the files of the first 30 steps.
  m.run(1, 30, 0);
  m.run(31, 60, 1);
  EXPECT_EQ(bytes_of("env_process.dat"), process);
  EXPECT_EQ(bytes_of("env_maxima.dat"), maxima);
  EXPECT_EQ(bytes_of("env_static.dat"), stat);
  // NSTEP 60 in record 2.
  std::int32_t nstep;
  // The header record takes 4 + 20 + 4 = 28 bytes and the next leading marker 4 more, so NSTEP is
  // the integer at byte 32.
  std::memcpy(&nstep, &process[4 + 20 + 4 + 4], 4);
  EXPECT_EQ(nstep, 60);
}

TEST_F(EnvelopeFiles, RecordsFollowTheListsAndGroups) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> nodes, elements;
    int momg;
    // Expected record lengths in bytes, in file order. For process, 144 is 3 nodes x 48, 96 is 2
    // elements x 48 and 192 is 2 elements x 2 ends x 48. In maxima the axial record stands before
    // the group records when nodes are listed, but after them when only elements are (the closing
    // 240 = 2 x 120). Without lists the file is a single 4-byte flag.
    std::vector<int> process, maxima, statics;
  };
  // 3 nodes, 2 elements: moment records 48 a node, 48 an element; group
  // records 96 an element; peak records 120.
  const std::vector<Case> cases{
      {"both lists",
       {3},
       {1},
       1,
       {20, 12, 144, 144, 144, 96, 192, 192, 192, 192, 192, 192, 192, 192, 192},
       {4, 20, 16, 20, 120, 120, 120, 120, 240, 240, 240, 240, 240, 240, 240, 240, 240},
       {20, 8, 72, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
      {"elements only",
       {},
       {1, 2},
       1,
       {20, 12, 144, 144, 144, 96, 192, 192, 192, 192, 192, 192, 192, 192, 192},
       {4, 20, 16, 20, 480, 480, 480, 480, 480, 480, 480, 480, 480, 240},
       {20, 8, 72, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
      {"no lists",
       {},
       {},
       1,
       {20, 12, 144, 144, 144, 96, 192, 192, 192, 192, 192, 192, 192, 192, 192},
       {4},
       {20, 8, 72, 16, 16, 32, 32, 32, 32, 32, 32, 32, 32, 32}},
      {"moment group off",
       {3},
       {1},
       0,
       {20, 12, 144, 144, 144, 96, 192, 192, 192, 192, 192, 192},
       {4, 20, 16, 20, 120, 120, 120, 120, 240, 240, 240, 240, 240, 240},
       {20, 8, 72, 16, 16, 32, 32, 32, 32, 32, 32}},
  };
  for (const Case& c : cases) {
    envstat_reset();
    EnvModel m;
    m.nodes = c.nodes;
    m.elements = c.elements;
    m.momg = c.momg;
    // The first step already writes the static file, while the process file has to wait for a step
    // with phase 1 or 2.
    ASSERT_EQ(m.step(1, 0, 0), 0);
    EXPECT_FALSE(std::filesystem::exists("env_process.dat")) << c.what;
    EXPECT_EQ(record_lengths("env_static.dat"), c.statics) << c.what;
    // Phase 1 writes both statistics files, so their layout can be checked before the run is ended
    // with phase 2.
    ASSERT_EQ(m.step(2, 1, 0), 0);
    EXPECT_EQ(record_lengths("env_process.dat"), c.process) << c.what;
    EXPECT_EQ(record_lengths("env_maxima.dat"), c.maxima) << c.what;
    ASSERT_EQ(m.step(3, 2, 0), 0);
    std::filesystem::remove("env_process.dat");
    std::filesystem::remove("env_maxima.dat");
    std::filesystem::remove("env_static.dat");
  }
}

TEST_F(EnvelopeFiles, ElementsOnlyRestoresTheAxialPeaks) {
  EnvModel one;
  one.nodes = {};
  // The list order differs from the element order: element 2 has place 1 and element 1 place 2.
  // With no nodes listed, the axial peaks are the last record of the file, and the continued run
  // has to find them there.
  one.elements = {2, 1};
  one.run(1, 40, 0);
  const std::string maxima = bytes_of("env_maxima.dat");
  envstat_reset();
  one.run(1, 20, 0);
  one.run(21, 40, 1);
  EXPECT_EQ(bytes_of("env_maxima.dat"), maxima);
}

TEST_F(EnvelopeFiles, EarlierFilesMissingShortOrForeign) {
  EnvModel m;
  m.run(1, 10, 0);
  const std::string process = bytes_of("env_process.dat");
  const std::string maxima = bytes_of("env_maxima.dat");
  auto put = [](const char* name, const std::string& b) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << b;
  };
  struct Case {
    const char* what;
    std::string process, maxima;
    int nnod_change;
    const char* message;
    const char* file;
  };
  // Header record 20 + 8 = 28 bytes and count record 12 + 8 = 20, so the cut at 48 falls exactly
  // between two records. The cut at 100 below lies inside the first node record, which starts at
  // 48 and takes 152 bytes.
  const std::string header_and_count = process.substr(0, 28 + 20);
  const std::vector<Case> cases{
      {"missing process file", "", maxima, 0, "Open error of process envelope data file",
       "env_process.dat"},
      {"process cut inside a record", process.substr(0, 100), maxima, 0,
       "Read error of process envelope data ", "env_process.dat"},
      {"another model", process, maxima, 1, "Size mismatch of process envelope data ",
       "env_process.dat"},
      {"map beyond the list", process,
       [&] {
         std::string b = maxima;
         const std::int32_t bad = 9;  // node 3 mapped to place 9 of a list of 1
         // Skips the flag record (4 + 8), the header (20 + 8), the counts (16 + 8) and the marker
         // of the map record, then the entries of nodes 1 and 2: byte 76 is the entry of node 3.
         std::memcpy(&b[8 + 4 + 8 + 20 + 8 + 16 + 4 + 8], &bad, 4);
         return b;
       }(),
       0, "Size mismatch of maxima envelope data ", "env_maxima.dat"},
  };
  for (const Case& c : cases) {
    envstat_reset();
    std::filesystem::remove("env_process.dat");
    std::filesystem::remove("env_static.dat");
    // An empty string stands for a file that isn't there, so nothing is created for it.
    if (!c.process.empty()) put("env_process.dat", c.process);
    put("env_maxima.dat", c.maxima);
    EnvModel other;
    other.nnod += c.nnod_change;
    // One more node than the stored header tells of. The coordinate array has to grow with nnod,
    // as ENVSTAT is given both.
    other.coost.resize(3 * other.nnod, 0.0);
    UnitCapture out(kPrint);
    // The call continues an earlier run, so the files are read before anything is added; a refusal
    // must come back as -1.
    EXPECT_EQ(other.step(11, 0, 1), -1) << c.what;
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 5u) << c.what;
    EXPECT_EQ(lines[2], "     ** Error in Routine ENVSTAT **");
    EXPECT_EQ(lines[3], std::string("     ") + c.message) << c.what;
    std::string field(c.file);
    // The message prints the name in a field 60 characters wide, padded with blanks.
    field.resize(60, ' ');
    EXPECT_EQ(lines[4], "     File name :" + field);
    // No static file may be left behind by a refused continuation, so the earlier files have to be
    // checked before it is written.
    EXPECT_FALSE(std::filesystem::exists("env_static.dat")) << c.what;
  }
  // A process file that ends after its count: NSTEP goes on from it.
  envstat_reset();
  put("env_process.dat", header_and_count);
  put("env_maxima.dat", maxima);
  EnvModel again;
  // The stored count of 10 plus this one step gives the 11 checked below. Unlike a cut inside a
  // record, an end between records isn't an error here. Phase 1 makes the call write the file that
  // is read back.
  ASSERT_EQ(again.step(11, 1, 1), 0);
  std::int32_t nstep;
  const std::string now = bytes_of("env_process.dat");
  std::memcpy(&nstep, &now[4 + 20 + 4 + 4], 4);
  EXPECT_EQ(nstep, 11);
}

TEST_F(EnvelopeFiles, FinishWritesWithoutAddingAStep) {
  EnvModel m;
  // All five steps have phase 0, so the process file read below can come from envstat_finish
  // alone.
  for (int n = 1; n <= 5; ++n) ASSERT_EQ(m.step(n, 0, 0), 0);
  envstat_finish(0.1f, kFileUnit);
  const std::string b = bytes_of("env_process.dat");
  std::int32_t nstep;
  std::memcpy(&nstep, &b[4 + 20 + 4 + 4], 4);
  EXPECT_EQ(nstep, 5);
  envstat_finish(0.1f, kFileUnit);  // released: nothing more
  EXPECT_EQ(bytes_of("env_process.dat"), b);
}

// The records as the gfortran reader prints them: label, then the items
// (reals as the integers of their bits); "END" after a file that ends
// where its layout does.
std::map<std::string, std::vector<long long>> oracle_records(std::vector<std::string>& marks) {
  std::map<std::string, std::vector<long long>> out;
  // The reader runs as a child process and inherits the working directory, which is how it finds
  // the files of the current test. If it can't be started, marks stays empty and the caller's
  // comparison with three END marks fails.
  FILE* p = ::popen(TENDRA_ENVELOPE_ORACLE, "r");
  if (p == nullptr) return out;
  std::string text;
  // A line longer than the buffer arrives in pieces; joining all the text before splitting it puts
  // such lines together again.
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), p) != nullptr) text += buf.data();
  ::pclose(p);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string label;
    words >> label;
    // Status lines go to marks whole, apart from the data, so that the caller can check them in
    // order.
    if (label == "END" || label == "EXTRA" || label == "BAD") {
      marks.push_back(line);
      continue;
    }
    // Lines that repeat a label add to the same list. A label without items still makes an entry,
    // so count() tells whether a record was present at all.
    std::vector<long long>& items = out[label];
    for (long long v; words >> v;) items.push_back(v);
  }
  return out;
}

// Carrying the 64 bits as an integer keeps the values exact, where printed decimals could round
// them.
std::vector<double> as_doubles(const std::vector<long long>& bits) {
  std::vector<double> v;
  for (const long long b : bits) v.push_back(std::bit_cast<double>(b));
  return v;
}

// Moment record of a series: sums of x .. x^4, minimum, maximum.
std::array<double, 6> series_moments(const std::vector<double>& x) {
  // Minimum and maximum start from the first value rather than zero, so a series that stays above
  // zero keeps its true minimum. The series must not be empty.
  std::array<double, 6> m{0, 0, 0, 0, x.front(), x.front()};
  for (const double v : x) {
    m[0] += v, m[1] += v * v, m[2] += v * v * v, m[3] += v * v * v * v;
    m[4] = std::min(m[4], v), m[5] = std::max(m[5], v);
  }
  return m;
}

void expect_near_all(const std::vector<double>& got, const std::vector<double>& want,
                     const std::string& what) {
  // Stops on unequal sizes before the loop indexes want by the length of got.
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The tolerance is absolute near zero and relative for large values: a sum of 1e6 may differ
    // by about 1e-5.
    EXPECT_NEAR(got[i], want[i], 1e-11 * (1.0 + std::abs(want[i]))) << what << " item " << i;
  }
}

TEST_F(EnvelopeFiles, GfortranReadsEveryRecordAsWritten) {
  // Node 3's x motion and element 1's axial force swing as A sin(pi/4 (n -
  // 1/2)): no sample on the level (which stays below 0.13 A over the ramp
  // of 20 steps and after it), so in 40 steps the down-crossings at steps
  // 5, 13, ..., 37 close five maxima A sin(3 pi / 8), the up-crossings at 9,
  // ..., 33 four minima, and the last half-cycle leaves -A sin(3 pi / 8).
  constexpr int kSteps = 40;
  // One cycle takes 8 steps. The half-step shift keeps samples off the zeros and puts two equal
  // samples beside each crest: steps 2 and 3 both give A sin(3 pi / 8), about 0.924 A.
  const auto swing = [](double A, int n) { return A * std::sin(std::numbers::pi / 4 * (n - 0.5)); };
  struct Case {
    const char* what;
    std::vector<std::int32_t> nodes, elements;
    int momg;
  };
  for (const Case& c : {Case{"both lists", {3}, {1}, 1}, Case{"elements only", {}, {1, 2}, 0}}) {
    envstat_reset();
    EnvModel m;
    m.nodes = c.nodes, m.elements = c.elements, m.momg = c.momg;
    const int ncomp = m.ncomp;
    // Series of every stream, built from what each step hands the writer.
    std::vector<std::vector<double>> node(3 * m.nnod), axial(m.nel);
    // Indexed by group, by array within the group and by element, giving one value a step.
    std::array<std::array<std::vector<std::vector<double>>, 6>, 3> group;
    for (auto& g : group) {
      for (auto& a : g) a.assign(m.nel, {});
    }
    // One-based components in the order y at end 1, z at end 1, y at end 2, z at end 2. The rows
    // are moment, curvature and shear, the same order as names below.
    constexpr std::array<std::array<int, 4>, 3> kComponents{
        {{3, 5, 4, 6}, {9, 11, 10, 12}, {13, 15, 14, 16}}};
    for (int n = 1; n <= kSteps; ++n) {
      std::vector<double> coord = m.coost, res = m.resst;
      for (int i = 0; i < 9; ++i) coord[i] += 0.1 * std::cos(0.37 * n + i);
      // Replaces the cosine just added to the x of node 3, which is the listed node; res[0] gets
      // the same treatment for the axial force of element 1. These two series have peaks known in
      // closed form.
      coord[6] = m.coost[6] + swing(2.0, n);
      for (int i = 0; i < 32; ++i) res[i] += 10 * std::cos(0.21 * n + 0.5 * i);
      res[0] = m.resst[0] + swing(50.0, n);
      for (int i = 0; i < 9; ++i) node[i].push_back(coord[i] - m.coost[i]);
      for (int e = 0; e < m.nel; ++e) {
        auto S = [&](int i) { return m.resst[e * ncomp + i - 1]; };
        auto C = [&](int i) { return res[e * ncomp + i - 1]; };
        axial[e].push_back(C(1) - S(1));
        for (int g = 0; g < 3; ++g) {
          const auto [a1, b1, a2, b2] = kComponents[g];
          const bool full = m.kind[e] == 2;
          // The change of the resultant, not the resultant of the change: going from (3, 0) to (0,
          // 3) gives 3 - 3 = 0, although the difference vector has length 4.24.
          auto r = [&](int a, int b) {
            return std::sqrt(C(a) * C(a) + C(b) * C(b)) - std::sqrt(S(a) * S(a) + S(b) * S(b));
          };
          // Ends alternate within a quantity: 0 and 1 are the resultant at ends 1 and 2, 2 and 3
          // the y component, 4 and 5 the z component. The check below relies on this when it pairs
          // 2 * j with 2 * j + 1.
          const std::array<double, 6> v{r(a1, b1),     r(a2, b2),     C(a1) - S(a1),
                                        C(a2) - S(a2), C(b1) - S(b1), C(b2) - S(b2)};
          for (int j = 0; j < 6; ++j) group[g][j][e].push_back(full ? v[j] : 0.0);
        }
      }
      int ierr = 99;
      ENVSTAT(m.coost, coord, m.resst, res, m.nnod, m.nel, ncomp, 2, m.L, m.P, 20, m.level, m.momg,
              m.shearg, m.curvg, static_cast<int>(m.nodes.size()), m.nodes,
              static_cast<int>(m.elements.size()), m.elements, 0, n == kSteps ? 2 : 0, m.kind, 0.1f,
              kFileUnit, kPrint, ierr);
      ASSERT_EQ(ierr, 0) << c.what << " step " << n;
    }
    std::vector<std::string> marks;
    const auto got = oracle_records(marks);
    // One END for each of the three files, with no EXTRA or BAD line among them.
    EXPECT_EQ(marks, (std::vector<std::string>{"END", "END", "END"})) << c.what;
    // A missing label gives an empty list, so an absent record fails the comparison instead of
    // ending the test.
    auto ints = [&](const std::string& label) {
      const auto it = got.find(label);
      return it == got.end() ? std::vector<long long>{} : it->second;
    };
    auto reals = [&](const std::string& label) { return as_doubles(ints(label)); };
    const std::vector<long long> header{2, 3, c.momg, 1, 1};

    // env_static.dat: the model and static state as given.
    EXPECT_EQ(ints("static.header"), header) << c.what;
    EXPECT_EQ(ints("static.kind"), (std::vector<long long>{2, 1}));
    EXPECT_EQ(reals("static.coordinates"), m.coost);
    EXPECT_EQ(ints("static.ends"), (std::vector<long long>{1, 2, 2, 3}));
    EXPECT_EQ(reals("static.axial"), (std::vector<double>{m.resst[0], m.resst[16]}));
    // Elements vary fastest, then ends: component 9 of elements 1 and 2 (indices 8 and 24), then
    // component 10 of both.
    EXPECT_EQ(reals("static.curvature.y"),
              (std::vector<double>{m.resst[8], m.resst[24], m.resst[9], m.resst[25]}));
    EXPECT_EQ(got.count("static.moment.y"), c.momg == 1 ? 1u : 0u) << c.what;

    // env_process.dat: the moment records of every stream's series.
    EXPECT_EQ(ints("process.header"), header) << c.what;
    // The third item is a 4-byte real, so its bits are compared as a 32-bit integer and not as
    // those of a double.
    EXPECT_EQ(ints("process.count"),
              (std::vector<long long>{kSteps, 6, std::bit_cast<std::int32_t>(0.1f)}));
    auto records = [](const std::vector<std::vector<double>>& streams) {
      std::vector<double> r;
      for (const auto& x : streams) {
        const auto mr = series_moments(x);
        r.insert(r.end(), mr.begin(), mr.end());
      }
      return r;
    };
    for (int d = 0; d < 3; ++d) {
      std::vector<std::vector<double>> along;
      // The series are kept x, y, z node by node, while the file has one record for each direction
      // with all nodes in it.
      for (int n = 0; n < m.nnod; ++n) along.push_back(node[3 * n + d]);
      expect_near_all(reals(std::string("process.") + "xyz"[d]), records(along), c.what);
    }
    expect_near_all(reals("process.axial"), records(axial), c.what);
    const std::array<const char*, 3> names{"moment", "curvature", "shear"};
    const std::array<const char*, 3> pairs{".resultant", ".y", ".z"};
    for (int g = 0; g < 3; ++g) {
      if (g == kEnvMomentGroup && c.momg == 0) continue;
      for (int j = 0; j < 3; ++j) {
        // Both ends share one file record: end 1 for elements 1 and 2, then end 2 for both. Items
        // 6 to 11 of either half belong to element 2.
        std::vector<double> want = records(group[g][2 * j]), second = records(group[g][2 * j + 1]);
        // An element of kind 1 gets nothing: its records stay zero.
        for (std::size_t i = 6; i < 12; ++i) want[i] = second[i] = 0.0;
        want.insert(want.end(), second.begin(), second.end());
        expect_near_all(reals(std::string("process.") + names[g] + pairs[j]), want,
                        std::string(c.what) + " " + names[g] + pairs[j]);
      }
    }

    // env_maxima.dat: the lists, the maps and the analytic peaks.
    EXPECT_EQ(ints("maxima.peak"), (std::vector<long long>{1}));
    EXPECT_EQ(ints("maxima.header"), header) << c.what;
    EXPECT_EQ(ints("maxima.counts"),
              (std::vector<long long>{static_cast<long long>(c.elements.size()),
                                      static_cast<long long>(c.nodes.size()), 15, 3}));
    // Three node entries, then two element entries; each holds the one-based place in its list, or
    // 0 if unlisted. Node 3 and element 1 listed give 0 0 1 1 0; elements 1 and 2 without nodes
    // give 0 0 0 1 2.
    std::vector<long long> maps(5, 0);
    for (std::size_t i = 0; i < c.nodes.size(); ++i) maps[c.nodes[i] - 1] = i + 1;
    for (std::size_t i = 0; i < c.elements.size(); ++i) maps[3 + c.elements[i] - 1] = i + 1;
    EXPECT_EQ(ints("maxima.maps"), maps) << c.what;
    // Items 0 to 5 are the sums of powers 1 to 6 of the maxima and item 6 their count; items 7 to
    // 13 are the same for the minima, and item 14 is the extreme still open. For A = 2, p is about
    // 1.848, so item 0 is 9.24 and item 7 is -7.39. Even powers of the minima come out positive.
    auto peaks = [&](double A) {
      const double p = A * std::sin(3 * std::numbers::pi / 8);
      std::vector<double> r(15, 0.0);
      for (int k = 0; k < 6; ++k) {
        r[k] = 5 * std::pow(p, k + 1);
        r[7 + k] = 4 * std::pow(-p, k + 1);
      }
      r[6] = 5, r[13] = 4, r[14] = -p;
      return r;
    };
    const std::vector<double> axial_peaks = reals("maxima.axial");
    ASSERT_EQ(axial_peaks.size(), 15 * c.elements.size()) << c.what;
    // Element 1 stands first in both element lists, so its peaks are the first 15 values. Element
    // 2 doesn't swing with this known amplitude and is covered by the size check alone.
    expect_near_all({axial_peaks.begin(), axial_peaks.begin() + 15}, peaks(50.0), c.what);
    if (!c.nodes.empty()) expect_near_all(reals("maxima.x"), peaks(2.0), c.what);
    EXPECT_EQ(got.count("maxima.x"), c.nodes.empty() ? 0u : 1u) << c.what;
    // 15 values for each of the two ends of a listed element.
    EXPECT_EQ(ints("maxima.shear.z").size(), 30 * c.elements.size()) << c.what;
    EXPECT_EQ(got.count("maxima.moment.y"), c.momg == 1 ? 1u : 0u) << c.what;
  }
}

}  // namespace
}  // namespace tendra::test::envelope_files_test
