// The animation file of a run: two lines, the sea surface, the seafloor and
// body models from their own VTF files, written over two stored steps and
// read back block by block; the placements against the rotation of the
// angles written out; the refusals before any file is made; a reader of
// the format written in Python from its layout alone accepts a whole file
// and finds in it the coordinates, results and placements written.
#include "dynamic_module/results/animation/animation_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "dynamic_module/results/animation/vtf_file.h"
#include "dynamic_module/tests/vtf_walker.h"

namespace tendra::test::animation_output_test {
namespace {

constexpr int kPrint = 44;

// Lines of 10 elements: elements 1-10 on nodes 1-11 (segment 1, a pipe of
// area 0.05 and bore area 0.02), elements 11-20 on nodes 12-22 (segment 2,
// type code 0 without diameters: no cross section).
struct TwoLineModel {
  std::vector<std::int32_t> linfem{1, 10, 11, 20}, iasnc, iaseda = std::vector<std::int32_t>(26),
                                                          mnpc, mpmnpc;
  std::vector<float> raseda = std::vector<float>(70, 0.0f);
  std::vector<double> x0, x, f, ubody = std::vector<double>(36, 0.0);
  std::vector<float> grid;
  std::vector<std::string> files;
  TwoLineModel() {
    for (int e = 1; e <= 20; ++e) {
      iasnc.push_back(e <= 10 ? 1 : 2);
      mpmnpc.push_back(2 * e - 1);
      const int a = e <= 10 ? e : e + 1;
      mnpc.insert(mnpc.end(), {a, a + 1});
    }
    iaseda[12] = 1;
    raseda[3] = 0.05f, raseda[4] = 0.02f;
    for (int n = 0; n < 22; ++n) {
      x0.insert(x0.end(), {n * 10.0, n < 11 ? 0.0 : 50.0, -100.0});
      x.insert(x.end(), {n * 10.0 + 0.5, n < 11 ? 0.0 : 50.0, -99.0});
    }
    for (int e = 0; e < 20; ++e) {
      for (int w = 0; w < 16; ++w) f.push_back(1000.0 * e + w + 1);
    }
    grid.assign(3 * 2 * 2, 0.0f);
    for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = 0.1f * static_cast<float>(i);
  }
  AnimationInput input(const std::string& file, int m, int s) {
    AnimationInput in;
    in.file = file;
    in.title = "Animation from Tendra";
    in.m = m, in.t = 10.0f, in.dt = 0.5f, in.s = s, in.interval = 2;
    in.L = 2, in.NS = 2, in.LINFEM = linfem, in.UBODY = ubody;
    in.IASNC = iasnc, in.IASEDA = iaseda, in.NI = 13, in.RASEDA = raseda, in.NR = 35;
    in.X0 = x0, in.X = x, in.F = f, in.NRF = 16, in.MNPC = mnpc, in.MPMNPC = mpmnpc;
    in.files = files;
    in.x0 = 0, in.x1 = 10, in.y0 = 0, in.y1 = 5, in.nx = 3, in.ny = 2;
    in.E = grid, in.depth = 100.0f;
    return in;
  }
};

class Animation : public ::testing::Test {
 protected:
  void SetUp() override { animation_reset(); }
  void TearDown() override { animation_reset(); }
  TempDir dir_{"animation"};
};

TEST_F(Animation, LinesSurfaceAndSeafloorOverTwoSteps) {
  TwoLineModel model;
  const std::string file = dir_.path("animation.vtf");
  int ierr = 5;
  AnimationInput first = model.input(file, 1, 2);
  RESTOANF(first, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  const auto& parts = animation_parts();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[0].nodes.size(), 11u);
  EXPECT_EQ(parts[1].nodes.front(), 12);
  EXPECT_EQ(parts[1].nodes.back(), 22);
  EXPECT_EQ(parts[2].nodes.front(), 23);  // the sea surface after the lines
  EXPECT_EQ(parts[2].elements.front(), 21);
  EXPECT_EQ(parts[0].property, 1);
  EXPECT_EQ(parts[1].property, -1);
  AnimationInput second = model.input(file, 3, 2);
  RESTOANF(second, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  EXPECT_TRUE(animation_parts().empty());  // released with the last step

  const auto b = vtf_file_bytes(file);
  const auto blocks = vtf_walk(b);
  std::vector<int> kinds;
  for (const VtfBlock& k : blocks) kinds.push_back(k.kind);
  // Header blocks, eight descriptions, one cross section, four parts of
  // nodes and elements, two elevation blocks, then per step 12 scalar and 2
  // displacement blocks.
  std::vector<int> expect{1022, 1008, 1010, 1010, 1010, 1010, 1010, 1010, 1011, 1011, 1028};
  for (int p = 0; p < 4; ++p) expect.insert(expect.end(), {1001, 1007});
  expect.insert(expect.end(), {1009, 1009});
  for (int m = 0; m < 2; ++m) {
    for (int k = 0; k < 14; ++k) expect.push_back(1009);
  }
  EXPECT_EQ(kinds, expect);
  // Step 3's first scalar blocks: kind 8 of parts 1 and 2, then kind 9;
  // its displacement blocks follow the 12 scalars. P = 4.
  const std::size_t step3 = blocks.size() - 14;
  EXPECT_EQ(blocks[step3].number, (1 + 2 * 4) * 100 + 8);
  EXPECT_EQ(blocks[step3 + 1].number, (2 + 2 * 4) * 100 + 8);
  EXPECT_EQ(blocks[step3 + 2].number, (1 + 2 * 4) * 100 + 9);
  EXPECT_EQ(blocks[step3 + 12].number, (1 + 2 * 4) * 100 + 7);
  // Bending about local y (word 3) of element 2 in the kind-9 block.
  float v;
  std::memcpy(&v, &b[blocks[step3 + 2].at + 36 + 4], 4);
  EXPECT_FLOAT_EQ(v, 1003.0f);
  // Displacement of line 2's first node (node 12): (0.5, 0, 1).
  std::memcpy(&v, &b[blocks[step3 + 13].at + 36], 4);
  EXPECT_FLOAT_EQ(v, 0.5f);
  // Segment 1's cross section: D1 = sqrt(4 A4 / pi), D2 = D1 - sqrt(4 A5 / pi).
  const VtfBlock& cs = blocks[10];
  EXPECT_EQ(cs.number, 1);
  std::memcpy(&v, &b[cs.at + 32], 4);
  EXPECT_NEAR(v, std::sqrt(4 * 0.05 / 3.14159), 1e-6);
  // The sea surface: nodes at x = 0, 5, 10 and y = 0, 5; the seafloor at -d.
  const VtfBlock& sea_nodes = blocks[15];
  std::memcpy(&v, &b[sea_nodes.at + 24 + 16 + 4], 4);
  EXPECT_FLOAT_EQ(v, 5.0f);
  const VtfBlock& floor_nodes = blocks[17];
  std::memcpy(&v, &b[floor_nodes.at + 24 + 12], 4);
  EXPECT_FLOAT_EQ(v, -100.0f);
}

// A one-element model file of four nodes.
void write_model(const std::string& path) {
  vtf_reset();
  const std::vector<std::int32_t> classes{0};
  vtf_create_file(path, "m", "v", 1, classes, 0.0f, 1.0f, 1, 1, 1, 0);
  vtf_put_part(1, 1, 4, std::vector<std::int32_t>{1, 2, 3, 4},
               std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, 5, 1,
               std::vector<std::int32_t>{-1}, std::vector<std::int32_t>{1, 1, 2, 3, 4});
  vtf_close_file();
  vtf_reset();
}

TEST_F(Animation, BodiesFromTheirModelFilesAndTheirPlacements) {
  TwoLineModel model;
  for (const char* name : {"a.vtf", "b.vtf", "c.vtf"}) {
    write_model(dir_.path(name));
    model.files.push_back(dir_.path(name));
  }
  std::filesystem::resize_file(dir_.path("b.vtf"), 40);  // opens, cannot be read
  // Two bodies at rest and turned; one vessel after them in the records.
  const double phi = 0.3, theta = -0.2, psi = 1.1;
  model.ubody[18 + 3] = phi, model.ubody[18 + 4] = theta, model.ubody[18 + 5] = psi;
  model.ubody[18 + 0] = 7.0;
  const std::string file = dir_.path("bodies.vtf");
  AnimationInput in = model.input(file, 1, 2);
  in.Nb = 2, in.Fb = 3, in.Nv = 0, in.Fv = 0;
  UnitCapture out(kPrint);
  int ierr = 5;
  ::testing::internal::CaptureStderr();
  RESTOANF(in, kPrint, ierr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(ierr, 0);
  EXPECT_EQ(in.Fb, 2);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2],
            "     *** WARNING: Not corresponding number of internal and external qavo "
            "bodies when producing animation results ***");
  EXPECT_EQ(lines[3], "     External number:    3  Internal number:    2");
  EXPECT_NE(err.find("Error reading nodes"), std::string::npos);
  // The model that cannot be read gives an empty part.
  ASSERT_EQ(animation_parts().size(), 6u);
  EXPECT_EQ(animation_parts()[4].type, 5);
  EXPECT_EQ(animation_parts()[4].nodes.size(), 4u);
  EXPECT_EQ(animation_parts()[5].type, 0);
  AnimationInput last = model.input(file, 3, 2);
  last.Nb = 2, last.Fb = in.Fb;
  RESTOANF(last, kPrint, ierr);
  ASSERT_EQ(ierr, 0);

  const auto b = vtf_file_bytes(file);
  const auto blocks = vtf_walk(b);
  std::vector<const VtfBlock*> transforms;
  int parts_written = 0;
  for (const VtfBlock& k : blocks) {
    if (k.kind == 1026) transforms.push_back(&k);
    if (k.kind == 1007) ++parts_written;
  }
  EXPECT_EQ(parts_written, 6);       // two lines, two grids, two bodies
  ASSERT_EQ(transforms.size(), 4u);  // two a step
  auto values = [&](const VtfBlock& k) {
    std::vector<float> v(12);
    std::memcpy(v.data(), &b[k.at + 24], 48);
    return v;
  };
  EXPECT_EQ(values(*transforms[0]), (std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  const double cph = std::cos(phi), sph = std::sin(phi), cth = std::cos(theta),
               sth = std::sin(theta), cps = std::cos(psi), sps = std::sin(psi);
  const std::vector<double> rows{cth * cps,
                                 cth * sps,
                                 -sth,
                                 sph * sth * cps - cph * sps,
                                 sph * sth * sps + cph * cps,
                                 sph * cth,
                                 cph * sth * cps + sph * sps,
                                 cph * sth * sps - sph * cps,
                                 cph * cth,
                                 7.0,
                                 0.0,
                                 0.0};
  const auto turned = values(*transforms[1]);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(turned[i], rows[i], 1e-6) << i;
  EXPECT_EQ(transforms[1]->number, 6);  // part P - T + 1 + 1 with P = 6, T = 2
}

TEST_F(Animation, APythonReaderOfTheFormatFindsWhatWasWritten) {
  if (!vtf_python_found()) GTEST_SKIP() << "no python3";
  TwoLineModel model;
  write_model(dir_.path("body.vtf"));
  model.files.push_back(dir_.path("body.vtf"));
  model.ubody[3] = 0.25, model.ubody[0] = -4.0;  // the body rolled and moved
  const std::string file = dir_.path("python.vtf");
  int ierr = 5;
  for (const int m : {1, 3}) {
    AnimationInput in = model.input(file, m, 2);
    in.Nb = 1, in.Fb = 1;
    RESTOANF(in, kPrint, ierr);
    ASSERT_EQ(ierr, 0);
  }
  int status = 0;
  const auto lines = vtf_python_read(file, status);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(status, 0);
  EXPECT_EQ(lines.back(), std::vector<std::string>{"ok"});
  std::map<std::string, int> kinds;
  std::map<std::string, std::vector<std::string>> results;
  std::vector<std::vector<std::string>> nodes, transforms;
  for (const auto& w : lines) {
    if (w[0] == "error") {
      std::string said;
      for (const auto& x : w) said += ' ' + x;
      ADD_FAILURE() << said;
    }
    if (w[0] == "block") ++kinds[w[1]];
    if (w[0] == "result") results[w[1]] = w;
    if (w[0] == "node") nodes.push_back(w);
    if (w[0] == "transformation") transforms.push_back(w);
  }
  // Five parts: two lines, two grids and the body; per stored step 12
  // scalar blocks, 2 displacement blocks and the body's placement.
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"1001", 5},
                                               {"1007", 5},
                                               {"1008", 1},
                                               {"1009", 2 + 2 * 14},
                                               {"1010", 6},
                                               {"1011", 2},
                                               {"1022", 1},
                                               {"1026", 2},
                                               {"1027", 1},
                                               {"1028", 1}}));
  // Line 1's nodes: identifiers 1 to 11 at their static coordinates.
  ASSERT_GE(nodes.size(), 11u);
  for (int n = 0; n < 11; ++n) {
    EXPECT_EQ(nodes[n][1], "1");
    EXPECT_EQ(nodes[n][2], std::to_string(n + 1));
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(std::stof(nodes[n][3 + c]), static_cast<float>(model.x0[3 * n + c])) << n;
    }
  }
  // Step 1 of part 1 (P = 5): axial forces of elements 1 to 10 (block 108)
  // and the nodes' displacements (0.5, 0, 1) (block 107).
  const auto& axial = results["108"];
  ASSERT_EQ(axial.size(), 5u + 10);
  EXPECT_EQ(axial[2], "1");  // dimension
  EXPECT_EQ(axial[3], "1");  // part
  for (int e = 0; e < 10; ++e) EXPECT_EQ(std::stof(axial[5 + e]), 1000.0f * e + 1.0f) << e;
  const auto& moved = results["107"];
  ASSERT_EQ(moved.size(), 5u + 33);
  EXPECT_EQ(moved[2], "3");
  EXPECT_EQ(std::stof(moved[5]), 0.5f);
  EXPECT_EQ(std::stof(moved[7]), 1.0f);
  // The body's placement: rolled by 0.25 about x, moved to x = -4.
  ASSERT_EQ(transforms.size(), 2u);
  EXPECT_EQ(transforms[0][2], "5");
  const std::vector<double> placement{
      1, 0, 0, 0, std::cos(0.25), std::sin(0.25), 0, -std::sin(0.25), std::cos(0.25), -4, 0, 0};
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(std::stod(transforms[0][3 + i]), placement[i], 1e-7) << i;
  }
}

TEST_F(Animation, RefusedBeforeAnyFileIsMade) {
  TwoLineModel model;
  struct Case {
    const char* what;
    int L, s;
    const char* line;
  };
  for (const Case& c : {Case{"no lines", 0, 1, "     No lines data "},
                        Case{"block numbers beyond 32 bits", 2, 3000000,
                             "     Too many increments for VTF block numbers"}}) {
    animation_reset();
    const std::string file = dir_.path(std::string(c.what) + ".vtf");
    AnimationInput in = model.input(file, 1, c.s);
    in.L = c.L;
    UnitCapture out(kPrint);
    int ierr = 0;
    RESTOANF(in, kPrint, ierr);
    EXPECT_EQ(ierr, -1) << c.what;
    const auto lines = out.lines();
    ASSERT_EQ(lines.size(), 8u) << c.what;
    EXPECT_EQ(lines[3], c.line);
    EXPECT_EQ(lines[6], "     ** Error in Routine RESTOANF **");
    EXPECT_EQ(lines[7], "     Error in subroutine called ");
    EXPECT_FALSE(std::filesystem::exists(file)) << c.what;
  }
}

TEST(AnimationGrid, NodesAndCounterClockwiseElements) {
  int maxnod = 30, maxel = 7, ierr = 5;
  std::vector<std::int32_t> ids, records;
  std::vector<float> xyz;
  vtf_make_grid(maxnod, maxel, -2.0f, 0.0f, 10.0f, 0.0f, 5.0f, 3, 2, ids, xyz, records, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{31, 32, 33, 34, 35, 36}));
  EXPECT_EQ(xyz,
            (std::vector<float>{0, 0, -2, 5, 0, -2, 10, 0, -2, 0, 5, -2, 5, 5, -2, 10, 5, -2}));
  EXPECT_EQ(records, (std::vector<std::int32_t>{8, 31, 32, 35, 34, 9, 32, 33, 36, 35}));
  EXPECT_EQ(maxnod, 36);
  EXPECT_EQ(maxel, 9);
}

}  // namespace
}  // namespace tendra::test::animation_output_test
