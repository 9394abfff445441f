// The end-moment modes of the consistent element loads: the weight and
// buoyancy of a wet inclined beam and a uniform Morison inertia load, whose
// fixed-end moments are q L^2 / 12 of each load's transverse component.
// Mode 1 gives both in the vectors and the store; mode 2 the Morison
// moments in H alone; mode 3 the Morison moments in H and in the store, the
// weight and buoyancy without moments, as the static equilibrium has them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fem/time_step_contributions.h"

namespace tendra::consistent_load_end_moment_modes_test {
namespace {

using V = std::vector<double>;

TEST(Elco12EndMomentModes, TheStoreAndTheVectorsCarryTheMomentsOfTheirMode) {
  // Element axis 1 at 30 degrees above global x in the x-z plane, axis 2
  // global y, axis 3 normal to the element in the x-z plane.
  const double c = std::cos(M_PI / 6.0), s = std::sin(M_PI / 6.0), L = 3.0;
  const V T{c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c};  // by columns, rows the element axes
  const V a1{0.0, 0.0, 2.0}, a2 = a1, v0(3, 0.0);   // global z water acceleration
  ElementLoadInput in;
  in.kind = kElementBeam;
  in.model = 2;
  in.T = T;
  in.length = L;
  in.weight = 4.0f;
  in.buoyancy = 1.0f;
  in.rho = 1.0f;
  in.fk_area = 0.5f;
  in.g = 9.81f;
  in.vrel1 = v0, in.vrel2 = v0, in.acc1 = a1, in.acc2 = a2;
  in.gravity = in.hydro = {2, 1.0f, 1.0f};
  // Transverse components (element axis 3) per length: the net weight
  // -(w - b) along global z, the inertia load rho A a along global z.
  const double qw = -(4.0 - 1.0) * c, qh = 0.5 * 2.0 * c;
  const double mw = qw * L * L / 12.0, mh = qh * L * L / 12.0;
  struct Case {
    int mode;
    double g_moment, h_moment, stored;  // node-1 local moment about axis 2
  };
  const Case cases[] = {
      {0, 0.0, 0.0, 0.0},
      {1, -mw, -mh, -(mw + mh)},
      {2, 0.0, -mh, 0.0},
      {3, 0.0, -mh, -mh},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("mode " + std::to_string(k.mode));
    V G(12, 7.0), H(12, 7.0), emom(6, 0.0);
    int ierr = 5;
    ELCO12(1, 1, in, k.mode, 1, emom, G, H, 0, ierr);
    ASSERT_EQ(ierr, 0);
    // The moment about global y of node 1 and 2 is the local one about axis
    // 2; the forces are the same in every mode.
    EXPECT_NEAR(G[4], k.g_moment, 1e-12);
    EXPECT_NEAR(G[10], -k.g_moment, 1e-12);
    EXPECT_NEAR(H[4], k.h_moment, 1e-12);
    EXPECT_NEAR(H[10], -k.h_moment, 1e-12);
    EXPECT_NEAR(emom[1], k.stored, 1e-12);
    EXPECT_NEAR(emom[4], -k.stored, 1e-12);
    EXPECT_NEAR(G[2], -(4.0 - 1.0) * L / 2.0, 1e-12);
    EXPECT_NEAR(H[2], 0.5 * 2.0 * L / 2.0, 1e-12);
  }
}

}  // namespace
}  // namespace tendra::consistent_load_end_moment_modes_test
