// The response reports: the key-results blocks of one frequency and of all
// response frequencies, read back from the file, and the amplitude table of
// the print file, line by line.
#include "viv_module/response/response_prints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"

namespace tendra::test::response_prints_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kKvx = 66;
constexpr int kPrint = 64;

// A field stays empty when its keyword line is missing, so a test for "" can't tell a blank record
// from an absent one. Each entry of rows is one data line, with the arc length, iteration or other
// abscissa usually in its first column.
struct Block {
  std::string matrix, title, xlabel, ylabel, legends, options;
  std::vector<std::vector<double>> rows;
};

// The blocks of a key-results file, keyword lines kept whole.
std::vector<Block> read_blocks(const std::string& path) {
  std::vector<Block> blocks;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) {
    // Keywords fill the first ten columns and values start at the eleventh. substr(0, 10) accepts
    // shorter lines, but a keyword line then lacks its trailing blanks and matches none of the
    // padded names below, which is why HEADING and END are tested by prefix instead.
    const std::string key = l.substr(0, 10), rest = l.size() > 10 ? l.substr(10) : "";
    if (key.rfind("HEADING", 0) == 0 || key.rfind("END", 0) == 0) continue;
    if (key == "MATRIX    ") {
      // A MATRIX line has to come before any other record of its block, because all the later
      // branches write into blocks.back(), which is undefined on an empty vector.
      blocks.push_back({});
      blocks.back().matrix = rest;
    } else if (key == "TITLE     ") {
      blocks.back().title = rest;
    } else if (key == "XLABEL    ") {
      blocks.back().xlabel = rest;
    } else if (key == "YLABEL    ") {
      blocks.back().ylabel = rest;
    } else if (key == "LEGENDS   ") {
      blocks.back().legends = rest;
    } else if (key == "OPTIONS   ") {
      blocks.back().options = rest;
    } else {
      std::vector<double> v;
      // Numbers are cut by position, 14 columns each, so neighbours without a blank between them
      // still separate. A remainder shorter than 14 columns is dropped, and stod throws on a field
      // that holds no number.
      for (std::size_t p = 0; p + 14 <= rest.size(); p += 14)
        v.push_back(std::stod(rest.substr(p, 14)));
      blocks.back().rows.push_back(v);
    }
  }
  return blocks;
}

std::string pad(std::string s, std::size_t w) {
  // Pads with blanks but never cuts: the max keeps a string already longer than w whole. Labels
  // are compared with their trailing blanks, so the width is part of what the tests check.
  s.resize(std::max(w, s.size()), ' ');
  return s;
}

// Three nodes along a line of two elements; node 1 fixed, nodes 2 and 3
// free with equations 1 to 6 and 7 to 12.
struct Line3 {
  // madof holds the 1-based position in meqn of each node's first dof, with one entry past the
  // last node: node 2 owns positions 7 to 12. end_arc has two values per element, so the shared
  // node at 10 appears twice.
  std::vector<std::int32_t> madof{1, 7, 13, 19}, meqn, nodes{1, 2, 3}, elements{1, 2};
  std::vector<float> node_arc{0.0F, 10.0F, 20.0F}, end_arc{0.0F, 10.0F, 10.0F, 20.0F};
  std::array<std::string, 6> units{pad("s", 20), pad("m", 20),  pad("kg", 20),
                                   pad("N", 20), pad("Pa", 20), pad("years", 20)};
  Line3() {
    meqn.assign(6, 0);
    for (int q = 1; q <= 12; ++q) meqn.push_back(q);
  }
  // A complex vector of 12 equations with value v at (node, direction).
  static std::vector<double> vec(std::initializer_list<std::tuple<int, int, double, double>> vals) {
    std::vector<double> v(24, 0.0);
    for (const auto& [node, j, re, im] : vals) {
      // Valid for nodes 2 and 3 only; node 1 has no equations and would give an index out of
      // range. Node 3, direction 3 gives q = 6 + 2 = 8, stored as real and imaginary parts in
      // v[16] and v[17].
      const std::size_t q = static_cast<std::size_t>(6 * (node - 2) + j - 1);
      v[2 * q] = re;
      v[2 * q + 1] = im;
    }
    return v;
  }
};

class ResponsePrints : public ::testing::Test {
 protected:
  void SetUp() override { units_reset(); }
  void TearDown() override { units_reset(); }
  std::string open(KVXCTL& kvx) {
    const std::string f = dir_.path("run.kvx");
    int ierr = 0;
    kvx_open(kvx, f, kKvx, "TENDRA module PELTOS", kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    return f;
  }
  // The tests call this before read_blocks, which opens the same path again through a stream of
  // its own.
  void close(KVXCTL& kvx) {
    int ierr = 0;
    kvx_close(kvx, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
  }
  TempDir dir_{"viv_prints"};
  Line3 line;
  // Response: node 2 X (3, 4), Z (0, -2); node 3 X (1, 0), Y (0, 1), Z (-1, 0).
  std::vector<double> x =
      Line3::vec({{2, 1, 3, 4}, {2, 3, 0, -2}, {3, 1, 1, 0}, {3, 2, 0, 1}, {3, 3, -1, 0}});
  // The Z load (2, 2) at node 3 has modulus sqrt(8) and phase pi/4; node 2 has no Z load, which
  // gives the phase block a zero component to handle.
  std::vector<double> F = Line3::vec({{2, 1, 0, 1}, {3, 3, 2, 2}});
  std::vector<double> u = Line3::vec({{2, 1, 1, 0}});
  // One value per element end, in the order of end_arc: the second and third both belong to arc
  // length 10, seen from element 1 and from element 2.
  std::vector<double> cl{0.5, -0.25, 0.125, 1.0}, slope{1, 2, 3, 4};
  std::vector<float> history = [] {
    // Stored by columns, 11 rows (iterations 0 to 10, one more than MAX_NITER) by 8 columns.
    // Filled are the iteration number, the measure 1/(r + 1), the limit and, in the eighth column,
    // the largest amplitude 0.1 r.
    std::vector<float> h(11 * 8, 0.0F);
    for (int r = 0; r < 11; ++r) {
      h[static_cast<std::size_t>(r)] = static_cast<float>(r);
      h[static_cast<std::size_t>(11 + r)] = 1.0F / static_cast<float>(r + 1);
      h[static_cast<std::size_t>(22 + r)] = 0.01F;
      h[static_cast<std::size_t>(77 + r)] = 0.1F * static_cast<float>(r);
    }
    return h;
  }();
};

const std::string kArc = pad(" Arc length (m)", 70);

TEST_F(ResponsePrints, FinalReportOfAFrequencyWithThePlainPrintSwitch) {
  KVXCTL kvx;
  const std::string file = open(kvx);
  VivFrequencyReport rep;
  rep.frequency = 7;
  rep.omega = std::numbers::pi;  // 0.5 Hz
  rep.N = 4;
  rep.shown = -1;
  rep.dir = 3;
  rep.IPRINT = 1;
  rep.history = true;
  rep.ILIM = 3;
  rep.MAX_NITER = 10;
  int ierr = 0;
  VIVPRI(kvx, rep, u, cl, slope, F, x, history, 3, 2, line.madof, line.meqn, line.nodes,
         line.node_arc, line.end_arc, line.units, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  close(kvx);
  const std::vector<Block> b = read_blocks(file);
  ASSERT_EQ(b.size(), 4U);
  EXPECT_EQ(b[0].matrix, pad("Lift coefficients freq.  7 (  0.500 Hz), iter.  4", 70));
  EXPECT_EQ(b[0].title, b[0].matrix);
  EXPECT_EQ(b[0].xlabel, kArc);
  EXPECT_EQ(b[0].ylabel, "(-)");
  EXPECT_EQ(b[0].legends, "'Arclen' 'CL'");
  EXPECT_EQ(b[0].options, "SWITCHXY");
  // Lift coefficients go out per element end, not per node: two elements give four rows, and the
  // row checked next is end 2 of element 1.
  ASSERT_EQ(b[0].rows.size(), 4U);
  EXPECT_EQ(b[0].rows[1], (std::vector<double>{10.0, -0.25}));

  EXPECT_EQ(b[1].matrix, pad("VIV response freq.  7 (  0.500 Hz), iter.  4", 70));
  EXPECT_EQ(b[1].ylabel, pad(" (m)", 70));
  EXPECT_EQ(b[1].legends, "'Arclen' 'X' 'Y' 'Z'");
  // The fixed node has no response; the others their moduli.
  EXPECT_EQ(b[1].rows,
            (std::vector<std::vector<double>>{{0, 0, 0, 0}, {10, 5, 0, 2}, {20, 1, 1, 1}}));

  // Eleven rows declared, the five of iterations 0 to 4 written.
  EXPECT_EQ(b[2].matrix, pad("Convergence for freq.  7 (  0.500 Hz),   4 iter.", 70));
  EXPECT_EQ(b[2].xlabel, "Iteration");
  EXPECT_EQ(b[2].ylabel, pad(" Convergence (m)", 70));
  EXPECT_EQ(b[2].legends, pad("'Iteration' 'Difmax' 'Limit'", 70));
  EXPECT_EQ(b[2].options, "YLOG");
  ASSERT_EQ(b[2].rows.size(), 5U);
  // Row 4 is iteration 4, whose measure is 1/(4 + 1) = 0.2. The history is single precision, hence
  // a tolerance rather than equality.
  EXPECT_NEAR(b[2].rows[4][1], 0.2, 1e-6);
  EXPECT_NEAR(b[2].rows[4][2], 0.01, 1e-8);

  // This title is 74 characters long, more than the 70 of the other blocks, so its field is 80
  // wide.
  EXPECT_EQ(b[3].matrix,
            pad("Development of max response amplitude for freq.  7 (  0.500 Hz),   4 iter.", 80));
  EXPECT_EQ(b[3].ylabel, pad(" Max amplitude (m)", 70));
  EXPECT_EQ(b[3].legends, "'Iteration' 'Max_resp_amp'");
  EXPECT_EQ(b[3].options, "");
  ASSERT_EQ(b[3].rows.size(), 5U);
  EXPECT_NEAR(b[3].rows[3][1], 0.3, 1e-6);
}

// Here the estimate, slope, load and phase blocks join the lift and response blocks, and since
// rep.history is not set no convergence blocks follow, which makes six.
TEST_F(ResponsePrints, EveryIterationWithTheFullPrintSwitch) {
  KVXCTL kvx;
  const std::string file = open(kvx);
  VivFrequencyReport rep;
  rep.frequency = 7;
  rep.omega = std::numbers::pi;
  rep.N = 3;
  rep.shown = 3;
  rep.dir = 3;
  rep.IPRINT = 5;
  rep.estimate = true;
  rep.ILIM = 1;
  rep.MAX_NITER = 10;
  int ierr = 0;
  VIVPRI(kvx, rep, u, cl, slope, F, x, history, 3, 2, line.madof, line.meqn, line.nodes,
         line.node_arc, line.end_arc, line.units, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  close(kvx);
  const std::vector<Block> b = read_blocks(file);
  ASSERT_EQ(b.size(), 6U);
  const Lines names = {"Response estimate freq.  7 (  0.500 Hz), for iter.  3",
                       "Lift coefficients freq.  7 (  0.500 Hz), iter.  3",
                       "Slope of lift coefficients freq.  7 (  0.500 Hz), iter.  3",
                       "VIV loads freq.  7 (  0.500 Hz), iter.  3",
                       "VIV response freq.  7 (  0.500 Hz), iter.  3",
                       "VIV load and resp. phases freq.  7 (  0.500 Hz), iter.  3"};
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(b[k].matrix, pad(names[k], 70));
  // The estimate comes from u, whose only entry is (1, 0) at node 2 in X; the response x would
  // give 5 in this place.
  EXPECT_EQ(b[0].rows[1], (std::vector<double>{10, 1, 0, 0}));
  EXPECT_EQ(b[2].legends, "'Arclen' 'DCL/DAD'");
  EXPECT_EQ(b[2].rows[3], (std::vector<double>{20, 4}));
  EXPECT_EQ(b[3].ylabel, pad(" (N)", 70));
  EXPECT_EQ(b[3].rows[1], (std::vector<double>{10, 1, 0, 0}));
  EXPECT_NEAR(b[3].rows[2][3], std::sqrt(8.0), 1e-6);
  // Phases in the vibration direction (Z): load then response; a zero
  // component has phase 0.
  EXPECT_EQ(b[5].legends, "'Arclen' 'Load' 'Resp'");
  EXPECT_EQ(b[5].ylabel, "(rad)");
  ASSERT_EQ(b[5].rows.size(), 3U);
  EXPECT_EQ(b[5].rows[0], (std::vector<double>{0, 0, 0}));
  EXPECT_NEAR(b[5].rows[1][1], 0.0, 1e-7);
  EXPECT_NEAR(b[5].rows[1][2], -std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(b[5].rows[2][1], std::numbers::pi / 4, 1e-6);
  // The response (-1, 0) lies on the branch cut of the phase: with a positive zero as imaginary
  // part it is +pi, while a negative zero would turn it into -pi.
  EXPECT_NEAR(b[5].rows[2][2], std::numbers::pi, 1e-6);
}

TEST_F(ResponsePrints, SummaryOfTwentyOneFrequencies) {
  KVXCTL kvx;
  const std::string file = open(kvx);
  // Frequency k at k rad/s: node 2 moves k along Z in phase, node 3 k a
  // quarter period later; the list holds them from 21 down to 1.
  const int nf = 21;
  std::vector<double> omega, responses;
  std::vector<std::int32_t> list;
  std::vector<float> maxima;
  for (int k = 1; k <= nf; ++k) {
    omega.push_back(k);
    const std::vector<double> c = Line3::vec({{2, 3, k, 0}, {3, 3, 0, k}});
    responses.insert(responses.end(), c.begin(), c.end());
    // Maxima follow the order of the list, not of omega: the first entry is 21 for frequency 21.
    // Responses and omega stay in frequency order, and list holds 1-based numbers into them.
    list.push_back(nf + 1 - k);
    maxima.push_back(static_cast<float>(nf + 1 - k));
  }
  std::vector<double> tracon;
  // One identity matrix of nine values per element, so local and global axes coincide and the
  // order of storage, by rows or by columns, makes no difference.
  for (int e = 0; e < 2; ++e) tracon.insert(tracon.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
  int ierr = 0;
  VIVPRN(kvx, nf, 3, responses, omega, 12, 2, 3, line.madof, line.meqn, line.elements, line.nodes,
         maxima, tracon, list, line.node_arc, line.units, kPrint, ierr);
  EXPECT_EQ(ierr, 0);
  close(kvx);
  const std::vector<Block> b = read_blocks(file);
  ASSERT_EQ(b.size(), 6U);
  const auto hz = [](int k) { return k / (2.0 * std::numbers::pi); };
  std::string legends = "'Arclen'";
  for (int i = 0; i < 20; ++i) {
    char entry[16];
    // An entry has 13 characters plus the terminator, within the 16 of the buffer. The full line
    // is 8 + 20 * 13 = 268 characters, beyond the 256 to which the shorter legend lines are
    // padded.
    std::snprintf(entry, sizeof entry, " '%7.3f Hz'", hz(nf - i));
    legends += entry;
  }
  EXPECT_EQ(b[0].matrix, "Response amplitudes");
  EXPECT_EQ(b[0].legends, legends);  // 21 entries, 268 characters
  EXPECT_EQ(legends.size(), 268U);
  EXPECT_EQ(b[0].rows[0].size(), 21U);
  EXPECT_EQ(b[1].matrix, "Response amplitudes");
  EXPECT_EQ(b[1].legends, pad("'Arclen' '  0.159 Hz'", 256));
  EXPECT_EQ(b[1].rows, (std::vector<std::vector<double>>{{0, 0}, {10, 1}, {20, 1}}));
  EXPECT_NEAR(b[0].rows[2][1], 21.0, 1e-5);

  EXPECT_EQ(b[2].matrix, "Max response amplitudes");
  EXPECT_EQ(b[2].xlabel, "(m)");
  EXPECT_EQ(b[2].ylabel, "Response freq. (Hz)");
  EXPECT_EQ(b[2].legends, pad("'Displacement''Displacement'", 256));
  ASSERT_EQ(b[2].rows.size(), 21U);
  EXPECT_NEAR(b[2].rows[20][0], 1.0, 1e-6);
  EXPECT_NEAR(b[2].rows[20][1], hz(1), 1e-6);

  // Snapshots over the period of the first listed frequency.
  const double T1 = 2.0 * std::numbers::pi / 21.0;
  EXPECT_EQ(b[3].matrix, "Response snapshots");
  EXPECT_EQ(b[3].legends.substr(0, 30), "'Arclen' '  0.01 s' '  0.03 s'");
  ASSERT_EQ(b[3].rows[1].size(), 21U);
  double node2 = 0.0, node3 = 0.0;
  for (int k = 1; k <= nf; ++k) {
    // Column 7 is the seventh snapshot, since column 0 holds the arc length. Each frequency adds
    // its amplitude k times the sine of k t plus its phase, 0 at node 2 and pi/2 at node 3.
    node2 += k * std::sin(k * (3600.0 + 7 * T1 / 20.0));
    node3 += k * std::sin(k * (3600.0 + 7 * T1 / 20.0) + std::numbers::pi / 2);
  }
  // The absolute part of the tolerance keeps the check meaningful if the sines nearly cancel and
  // the sum is close to zero.
  EXPECT_NEAR(b[3].rows[1][7], node2, 1e-4 * std::abs(node2) + 1e-4);
  EXPECT_NEAR(b[3].rows[2][7], node3, 1e-4 * std::abs(node3) + 1e-4);

  double s2 = 0.0, s6 = 0.0;
  for (int k = 1; k <= nf; ++k) {
    s2 += static_cast<double>(k) * k;
    // A sine of amplitude a has variance a^2 / 2, and variances of different frequencies add.
    // Acceleration amplitude is k^2 * k = k^3, whose square is k^6; for displacements s2 is 3311
    // and the deviation about 40.7.
    s6 += std::pow(k, 6);
  }
  EXPECT_EQ(b[4].matrix, "Response standard deviations");
  EXPECT_NEAR(b[4].rows[1][1], std::sqrt(0.5 * s2), 1e-4);
  EXPECT_EQ(b[5].matrix, "Acceleration standard deviations");
  EXPECT_EQ(b[5].ylabel, pad(" (m/s**2)", 70));
  // The tolerance is relative because the sum is large: the last term alone is 21^6 = 85766121.
  EXPECT_NEAR(b[5].rows[2][1], std::sqrt(0.5 * s6), 1e-6 * std::sqrt(0.5 * s6));
}

TEST_F(ResponsePrints, AmplitudeTableLeavesOutNodesWithFixedDofs) {
  UnitCapture out(kPrint);
  const std::vector<double> omega{1.0, std::numbers::pi};
  std::vector<double> responses(24, 0.0);
  // Frequency 1 is all zeros and x is stored as frequency 2, so picking the wrong stretch of
  // responses would print zeros.
  responses.insert(responses.end(), x.begin(), x.end());
  const std::vector<std::int32_t> list{2};
  int ierr = 0;
  WRTRSP(responses, 3, 1, line.madof, line.meqn, line.nodes, omega, 12, list, kPrint, ierr);
  // Node 1 gets no line here, whereas the key-results blocks keep it as a row of zeros. Node 2
  // shows the moduli |3 + 4i| = 5 and |-2i| = 2.
  EXPECT_EQ(out.lines(), (Lines{"", "     Response at frequency no. :   2 (  0.500 Hz)", "",
                                "     Node no.    X-ampl.       Y-ampl        Z-ampl. ",
                                "     ------------------------------------------------",
                                "        2       5.0000000     0.0000000     2.0000000",
                                "        3       1.0000000     1.0000000     1.0000000"}));
}

}  // namespace
}  // namespace tendra::test::response_prints_test
