// Contact tables of a hand-made AR system: one contact surface with two
// contact nodes on line 1 sharing a roller contact component, a tensioner
// and a tubular contact component, examining line 2; a pipe-in-pipe pair
// with them; and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/contact_tables.h"

namespace tendra::test::contact_tables_test {
namespace {

constexpr int kUnit = 85;
constexpr int kNwseg = 27;

struct Contact {
  // Line 1: segments 1 (elements 1..5) and 2 (6..10); line 2: segment 3 (11..20).
  std::vector<std::int32_t> linfem = {1, 10, 11, 20};
  std::vector<std::int32_t> asnc = std::vector<std::int32_t>(20, 0);
  std::vector<std::int32_t> seda = std::vector<std::int32_t>(3 * kNwseg, 0);
  std::vector<std::int32_t> surf = {2, 1, 1, 1};
  std::vector<std::int32_t> nodes = {1, 2, 2, 5, 7, 0,   // line 1, segment 2, end 2
                                     1, 1, 1, 5, 0, 9};  // line 1, segment 1, end 1
  std::vector<std::int32_t> lines = {2, 1, 1, 0, 0};
  RollerComponent roller{2, {1, 0, 2, 0}, {0.1F, 0.2F, 0.3F, 4.0F, 0.5F, 1, 2, 3, 0, 5},
                         {10, 20, 1, 2, 3, 4}};
  std::array<float, 5> tensioner = {100, 200, 50, 10, 1};
  TubularComponent tubular{{1, 1, 0, 1}, {5, 6}, {1, 2, 3, 4, 5, 6, 7}};

  std::vector<std::int32_t> mcntce = std::vector<std::int32_t>(7), lcntce = std::vector<std::int32_t>(4),
                            lelcte = std::vector<std::int32_t>(2), ipcnty = std::vector<std::int32_t>(2),
                            icntct = std::vector<std::int32_t>(5), icmptn = std::vector<std::int32_t>(1),
                            icmpco = std::vector<std::int32_t>(1), nrolcp = std::vector<std::int32_t>(2),
                            a394 = std::vector<std::int32_t>(6);
  std::vector<float> rcntct = std::vector<float>(25, -1), tensio = std::vector<float>(5);
  std::vector<double> a395 = std::vector<double>(9);
  int nnrole = 0;
  std::vector<std::string> printed;
  // Pipe-in-pipe pairs run with the surface, with the records expected.
  std::vector<PipeInPipeSpec> pipes;
  int pipe_masters = 0, pipe_slaves = 0;
  std::vector<std::int32_t> a387 = std::vector<std::int32_t>(12), a388, a389;
  std::vector<double> a340 = std::vector<double>(28);

  Contact() {
    const int seg[3][2] = {{1, 5}, {6, 10}, {11, 20}};
    for (int s = 0; s < 3; ++s) {
      seda[static_cast<std::size_t>(s * kNwseg + 1)] = seg[s][0];
      seda[static_cast<std::size_t>(s * kNwseg + 2)] = seg[s][1];
      for (int e = seg[s][0]; e <= seg[s][1]; ++e) asnc[static_cast<std::size_t>(e - 1)] = s + 1;
    }
  }
  int run() {
    ContactInput in;
    in.NSURFE = 1;
    in.SURF = surf;
    in.NODES = nodes;
    in.LINES = lines;
    in.tubular_items = 1 + static_cast<int>(pipes.size());
    in.NPIP = static_cast<int>(pipes.size());
    in.PIP = pipes;
    in.K = 30;
    in.NEL = 20;
    in.R = 4;
    in.P = pipe_masters;
    in.S = pipe_slaves;
    ContactComponents comps;
    comps.roller = [&](int c) { return c == 5 ? &roller : nullptr; };
    comps.tensioner = [&](int c) { return c == 7 ? &tensioner : nullptr; };
    comps.tubular = [&](int c) { return c == 9 ? &tubular : nullptr; };
    ContactTopology topo;
    topo.LINFEM = linfem;
    topo.IASNC = asnc;
    topo.NLINES = 2;
    topo.NSEG = 3;
    topo.NWSEG = kNwseg;
    topo.IASEDA = seda;
    ContactTables out;
    out.MCNTCE = mcntce, out.LCNTCE = lcntce, out.LELCTE = lelcte, out.IPCNTY = ipcnty;
    out.ICNTCT = icntct, out.RCNTCT = rcntct, out.TENSIO = tensio, out.ICMPTN = icmptn;
    out.ICMPCO = icmpco, out.NROLCP = nrolcp, out.A394 = a394, out.A395 = a395;
    out.A387 = a387, out.A388 = a388, out.A389 = a389, out.A340 = a340;
    UnitCapture capture(kUnit);
    int ierr = 0;
    GECODA(in, comps, topo, out, kUnit, ierr);
    nnrole = out.NNROLE;
    printed = capture.lines();
    return ierr;
  }
  int word(int s, int w) const { return seda[static_cast<std::size_t>((s - 1) * kNwseg + w - 1)]; }
  bool has(const std::string& l) const {
    return std::find(printed.begin(), printed.end(), l) != printed.end();
  }
};

TEST(ContactTables, SharedRollerComponentTensionerAndTubularItem) {
  Contact c;
  ASSERT_EQ(c.run(), 0);
  EXPECT_EQ(c.icmpco, (std::vector<std::int32_t>{5}));
  EXPECT_EQ(c.ipcnty, (std::vector<std::int32_t>{1, 1}));
  EXPECT_EQ(c.icntct, (std::vector<std::int32_t>{2, 1, 3, 0, 2}));
  EXPECT_EQ(c.rcntct, (std::vector<float>{0.1F, 0.2F, 0.3F, 4.0F, 0.5F, -10, 0, 0, 19, 20, 21, 0,
                                          0, 0, 1, 2, 3, 0, 5, 1, 2, 3, 4, 0, 0}));
  EXPECT_EQ(c.nrolcp, (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(c.tensio, (std::vector<float>{100, 200, 50, 15, 1}));
  EXPECT_EQ(c.a394, (std::vector<std::int32_t>{9, 1, 1, 1, 0, 1}));
  EXPECT_EQ(c.a395, (std::vector<double>{1, 3, 4, 5, 6, 7, 2, 5, 0}));
  EXPECT_EQ(c.mcntce, (std::vector<std::int32_t>{2, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(c.lcntce, (std::vector<std::int32_t>{2, 2, 1, 1}));
  EXPECT_EQ(c.lelcte, (std::vector<std::int32_t>{11, 20}));
  EXPECT_EQ(c.word(2, 20), 1);
  EXPECT_EQ(c.word(2, 22), 1);
  EXPECT_EQ(c.word(1, 19), 1);
  EXPECT_EQ(c.word(1, 26), 1);
  EXPECT_EQ(c.word(1, 20), 0);
  EXPECT_EQ(c.nnrole, 4) << "one examined line times the rollers of both contact nodes";
}

TEST(ContactTables, PipeInPipePairFollowsTheTubularComponentItems) {
  Contact c;
  // Line 2 (elements 11-20) around segment 2 of line 1 (elements 6-10).
  const std::vector<std::int32_t> ints = {1, 2, 0, 0, 1, 1, 2, 2, 2, 1, 0, 0};
  const std::vector<float> reals = {0.5F, 1, 2, 3, 4, 5, 60};
  c.pipes = {{ints, reals}};
  c.pipe_masters = 11;
  c.pipe_slaves = 5;
  c.a394.resize(12);
  c.a395.resize(18);
  c.a388.resize(77);
  c.a389.resize(10);
  ASSERT_EQ(c.run(), 0);
  EXPECT_EQ(c.a394, (std::vector<std::int32_t>{9, 1, 1, 1, 0, 1, 31, 2, 1, 10, 0, 0}));
  EXPECT_EQ(std::vector<double>(c.a395.begin() + 9, c.a395.end()),
            (std::vector<double>{0, 1, 2, 3, 4, 5, 0.5, 60, 0}));
  EXPECT_EQ(std::vector<std::int32_t>(c.a387.begin(), c.a387.begin() + 6),
            (std::vector<std::int32_t>{2, 10, 11, 5, 1, 1}));
  // After 20 structural elements and 4 surface entries.
  EXPECT_EQ(std::vector<std::int32_t>(c.a388.begin(), c.a388.begin() + 7),
            (std::vector<std::int32_t>{25, 11, 3, 1, 2, 1, 1}));
  EXPECT_EQ(std::vector<std::int32_t>(c.a388.end() - 7, c.a388.end()),
            (std::vector<std::int32_t>{35, 20, 3, 2, 2, 1, 11}));
  EXPECT_EQ(c.a389, (std::vector<std::int32_t>{6, 2, 7, 2, 8, 2, 9, 2, 10, 2}));
}

TEST(ContactTables, Refusals) {
  {
    Contact c;
    c.nodes[1] = 3;  // segment 3 of a two-segment line
    EXPECT_EQ(c.run(), -1);
    EXPECT_TRUE(c.has("     Segment specification out of range"));
    EXPECT_TRUE(c.has("     Number of segments....:     2"));
    EXPECT_TRUE(c.has("     **** Data check error message from routine GECODA ****"));
  }
  {
    Contact c;
    c.nodes = {1, 1, 1, 5, 0, 0, 1, 1, 1, 5, 0, 0};  // two rollers at the same node
    EXPECT_EQ(c.run(), -1);
    EXPECT_TRUE(c.has("     Two or more contact components specified atsame nodal point"));
    EXPECT_TRUE(c.has("     Segment end number....:     1"));
  }
  {
    Contact c;
    c.lines = {1, 1, 1, 0, 0};  // examines the line of its own contact nodes
    EXPECT_EQ(c.run(), -2);
    EXPECT_TRUE(c.has("       The line is specified both as part of the contact surface "));
    EXPECT_TRUE(c.has("       Contact surface number  :      1"));
  }
}

}  // namespace
}  // namespace tendra::test::contact_tables_test
