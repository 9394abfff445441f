// One shot of an SB line with an additional anchor line: a soft failure of
// the part above the connection node steers the caller and stays silent
// unless the messages are asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/tests/unit_capture.h"
#include "static_module/analysis/catenary_shooting.h"
#include "static_module/tests/catenary_line_model.h"
#include "static_module/tests/printed_lines.h"

namespace tendra::test::anchor_line_shot_test {
namespace {

constexpr int kUnit = 84;

TEST(AnchorLineShot, SoftFailureAboveTheNodeIsSilentWithoutTheMessageSwitch) {
  // Segments 1 and 2 the main line, segment 3 a 30 m anchor line hanging
  // from the upper end of segment 1. A top tension of 1 cannot carry the
  // heavy upper part down to the connection height: its z-iteration fails
  // softly.
  const LineModel m({{20, 80.0F, 300.0F, 100.0F, 1, 0, 1e12F},
                     {40, 80.0F, 300.0F, 100.0F, 1, 0, 1e12F},
                     {8, 30.0F, 300.0F, 100.0F, 1, 0, 1e12F}});
  CatenarySystem sys;
  sys.IASEDA = m.iaseda;
  sys.NIDATS = kNid;
  sys.RASEDA = m.raseda;
  sys.NRDATS = kNrd;
  sys.STFDAT = m.stfdat;
  sys.IPSTFD = m.ipstfd;
  sys.MPMNPC = m.mpmnpc;
  sys.MNPC = m.mnpc;
  sys.NELSTR = m.nel;
  sys.NSEG = m.nseg;
  sys.NNOD = m.nnod();
  sys.NODCOM = 1;
  sys.NSTDAT = static_cast<int>(m.stfdat.size());
  sys.RNOCOM = m.rnocom;
  sys.INOCOM = m.inocom;
  sys.IASNC = m.iasnc;
  sys.RHOG = 10050.0F;
  const std::vector<std::int32_t> mrline = {1, 2}, ibrada = {2, 1, 3, 3};
  const std::vector<std::int32_t> icatco = {0, 100, 2, 0, 2, 30, 60};
  const std::vector<float> tran10 = {6000.0F, 30.0F, 30.0F}, ctrl = {1.7e-8F, 0.0F, 0.16F};
  const std::vector<float> none(2, 0.0F);
  struct Case {
    int imsg, ierr;
    bool reported;
  };
  for (const Case& c : {Case{0, -12, false}, Case{1, -12, true}}) {
    std::vector<float> coor(3 * m.nnod(), 0.0F), tens(m.nnod(), 0.0F), phi(m.nnod(), 0.0F);
    std::vector<float> segt(2), sega(2);
    float pihalf = 0.0F, atop = -2.0F, xbot = 0.0F;
    int inodt = 0, fe = 0, fs = 0, ierr = 0;
    UnitCapture out(kUnit);
    ANCLIN(sys, mrline, 2, none, none, 0, 160.0F, 0, pihalf, phi, coor, tens, segt, icatco, sega,
           ctrl, 1, ibrada, tran10, c.imsg, 111.0F, 0.0F, 1.0F, atop, 1, -100.0F, xbot, -100.0F,
           inodt, 0, fe, fs, kUnit, ierr);
    const std::vector<std::string> lines = out.lines();
    EXPECT_EQ(ierr, c.ierr) << c.imsg << "\n" << text(lines);
    const bool reported =
        contains_block(lines, {"   *** ERROR RETURN FROM ROUTINE - ANCLIN - ***",
                               "   *** AT OR NEAR LABEL 7010, IERR =  -12   ***"});
    EXPECT_EQ(reported, c.reported) << text(lines);
    if (c.reported) {
      EXPECT_TRUE(contains_block(lines, {"   *** ERROR RETURN FROM ROUTINE - ANCLIN - ***",
                                         "   *** AT OR NEAR LABEL 7030, IERR =  -12   ***", "",
                                         "     NO LINE CONFIGURATION OBTAINED WITHIN SPECIFIED ",
                                         "     ERROR LIMIT IN THE MAIN RISER LINE FROM BOTTOM ",
                                         "     TO THE ADDITIONAL ANCHOR LINE "}))
          << text(lines);
    } else {
      EXPECT_TRUE(lines.empty()) << text(lines);
    }
  }
}

}  // namespace
}  // namespace tendra::test::anchor_line_shot_test
