// The rigid master-slave coefficients that the stressfree-configuration
// file and the cable-solver coordinate file give a supported slave: its
// equations carry the lever arm from the file positions whatever the
// support of its master, here a fixed one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/tests/unit_capture.h"
#include "static_module/analysis/cable_solver_start.h"
#include "static_module/analysis/stressfree_geometry.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::slave_coefficients_test {
namespace {

using I = std::vector<std::int32_t>;
using F = std::vector<float>;
using D = std::vector<double>;
constexpr int kUnit = 83;

// One segment of 20 m in two elements from node 1 to node 3, laid along
// (12, 0, 16). Node 1 (six dofs) is fixed super node 1; node 3 (three
// dofs) is super node 2, rigidly slaved to node 1: its three equations
// list the masked dofs of the master after the slave dof.
struct SlaveModel {
  int nnod = 3, nel = 2;
  I iaseda = I(27, 0), iasnc{1, 1}, iarsn{1, 1}, madof{1, 7, 10, 13}, nodsup{0, 1, 0, 3};
  I mceq{10, 1, 5, 6, 11, 2, 4, 6, 12, 3, 4, 5}, meqn{0, 0, 0, 0, 0, 0, 1, 2, 3, -1, -2, -3};
  I mpmceq{1, 5, 9, 13}, isndof{1, 2, 3, 4, 5, 6, 10, 11, 12, 0, 0, 0};
  I iscode{1, 1, 1, 1, 1, 1, 2, 2, 2, 0, 0, 0}, mnpc{1, 2, 2, 3}, iroskw{0, 0, 0};
  I inodst = I(30, 0), tran08 = I(3, 0);
  F raseda = F(41, 0.0f), bounco = F(18, 0.0f), tran10 = F(9, 0.0f), tran06 = F(9, 0.0f);
  F tran09 = F(12, 9.0f);
  D troskw{1, 0, 0, 0, 1, 0, 0, 0, 1}, coobnd = D(36, 0.0), distot = D(18, 0.0);
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("tendra_slave_coefficients_" + std::to_string(::getpid()));
  SlaveModel() {
    iaseda[1] = 1, iaseda[2] = 2;
    raseda[0] = 20.0f;
    inodst[0] = 1, inodst[3] = 6;
    inodst[10] = 4, inodst[13] = 3;
    inodst[20] = 3, inodst[21] = 1, inodst[22] = 2, inodst[23] = 3;
    std::ofstream(path) << "3\n1 0 0 0\n2 6 0 8\n3 12 0 16\n";
  }
  ~SlaveModel() { std::filesystem::remove(path); }
};

// Slave translation = master translation + master rotation x (dx, dy, dz),
// with (dx, dy, dz) = (12, 0, 16): x takes rx, ry, rz with 1, dz, -dy; y
// takes ry, rx, rz with 1, -dz, dx; z takes rz, rx, ry with 1, dy, -dx.
const F kCoefficients{0, 1, 16, 0, 0, 1, -16, 12, 0, 1, 0, -12};

TEST(SlaveCoefficients, TheStressfreeFileGivesASlaveOfAFixedMasterItsLeverArm) {
  SlaveModel m;
  UnitCapture out(kUnit);
  FRDINI();
  FRDSET(4, kUnit);
  int ierr = 0;
  DEFSCO(m.iaseda, m.iasnc, m.iarsn, m.raseda, 41, m.madof, m.tran08, 27, 1, m.nel, 2, m.nodsup,
         m.nnod, m.bounco, 12, 0, m.mceq, m.meqn, m.mpmceq, m.isndof, m.mnpc, m.iscode, m.iroskw,
         m.troskw, 1, m.path.string(), m.tran10, m.tran09, m.coobnd, m.inodst, {}, 0, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << test::text(out.lines());
  EXPECT_EQ(m.tran09, kCoefficients);
}

TEST(SlaveCoefficients, TheCableSolverFileGivesASlaveOfAFixedMasterItsLeverArm) {
  SlaveModel m;
  UnitCapture out(kUnit);
  FRDINI();
  FRDSET(4, kUnit);
  int ierr = 0;
  RCBLSO(m.iarsn, m.madof, m.tran08, 2, m.nodsup, m.nnod, m.bounco, 12, 0, m.mceq, m.isndof,
         m.iscode, m.iroskw, m.troskw, 0, m.path.string(), m.tran06, m.tran09, m.distot, 6,
         m.coobnd, m.inodst, {}, 0, kUnit, ierr);
  ASSERT_EQ(ierr, 0) << test::text(out.lines());
  EXPECT_EQ(m.tran09, kCoefficients);
}

}  // namespace
}  // namespace tendra::slave_coefficients_test
