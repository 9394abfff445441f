// A test fixture over the coupling-file writer's body-system database, set up
// as the static path prepares it, with views of its numbered arrays and the
// static force calculation and body stiffness of body 1.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/rotation_tables.h"
#include "bodies/coupled/body_databases.h"
#include "bodies/coupled/body_equations.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/coupling_file_writer.h"
#include "bodies/forces/body_stiffness.h"
#include "bodies/forces/force_components.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"

namespace tendra::test {

class BodyForceDatabase : public ::testing::Test {
 protected:
  static constexpr int kNfcomp = 28;

  explicit BodyForceDatabase(int print) : print_(print) {}
  ~BodyForceDatabase() override {
    force_model_entries_reset();
    body_storage_reset();
  }

  // The database of C restored, its body arrays set up as the time-domain
  // preparation starts them.
  void restore(const CouplingFixture& c) {
    iwa_ = coupling_database(c, false);
    ipdms_.assign(900, 0);
    int ierr = 0;
    DMSZRO(iwa_, 890);
    CORADA(iwa_, ipdms_, 899, print_, ierr);
    EXPECT_EQ(ierr, 0);
    const std::span<std::int32_t> ctl = array(11);
    DMSDYNSTA(iwa_, ipdms_, 0, {}, {}, ctl, ctl[26], array(20), ctl[27], array(21), array(60),
              print_, ierr);
    EXPECT_EQ(ierr, 0);
  }

  // The database of C with its body arrays prepared; body 1 without gravity
  // and wave drift.
  void build(const CouplingFixture& c) {
    restore(c);
    int ierr = 0;
    GEN_EQAMS(iwa_, ipdms_, print_, ierr);
    EXPECT_EQ(ierr, 0);
    word(20, 9) = 0;
    word(21, 27) = 0;
  }

  std::span<std::int32_t> array(int n) {
    const int first = ipdms_[static_cast<std::size_t>(n - 1)];
    const int nwpe = DMSINF(iwa_, n, 2);
    return std::span<std::int32_t>(iwa_).subspan(
        static_cast<std::size_t>((first - 1) * nwpe),
        static_cast<std::size_t>(DMSINF(iwa_, n, 1) * nwpe));
  }
  std::span<float> reals(int n) {
    const std::span<std::int32_t> w = array(n);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  std::int32_t& word(int n, int w) { return array(n)[static_cast<std::size_t>(w - 1)]; }

  // Body 1's static position (array 22).
  void place(const std::array<float, 6>& pos) {
    std::copy(pos.begin(), pos.end(), reals(22).begin());
  }

  // A constant global surge force F on body 1 as its one specified force.
  void surge_force(float F) {
    int at = 0, ierr = 0;
    DEFAL1(iwa_, 45, 6, 1, at, 45, ierr);
    ipdms_[44] = at;
    DEFAL1(iwa_, 46, 11, 1, at, 46, ierr);
    ipdms_[45] = at;
    ASSERT_EQ(ierr, 0);
    const std::array<std::int32_t, 6> I = {1, 0, 3, 0, 0, 1};
    std::copy(I.begin(), I.end(), array(45).begin());
    const std::array<float, 11> R = {0, 0, 0, 1, 0, 0, 0.0F, 1.0e6F, F, 1.0F, 0.0F};
    std::copy(R.begin(), R.end(), reals(46).begin());
    array(11)[49] = 1;  // MAXSPF
    // Its records' starts in the body's lists after the positioning
    // elements (2 MAXELM words) and thrusters (2 MAXTHR words).
    const int list = array(11)[24] + 2 * array(11)[44] + 2 * array(11)[73];
    word(20, list + 1) = 1;
    word(20, list + 2) = 1;
    word(20, 74) = 1;  // the specified-force count
    word(21, 40) = 1;
  }

  int calcfor() {
    int ierr = 0;
    CALCFOR(iwa_, rview(), dview(), ipdms_, array(11), array(20), 0, print_, 0, {}, {}, print_,
            ierr);
    return ierr;
  }
  int stiffness(int ne, std::array<double, 36>& K) {
    int ierr = 0;
    BODY_STIFFNESS(iwa_, rview(), dview(), ipdms_, reals(22), reals(150), reals(664), 1, ne, K,
                   kNfcomp, print_, 0, {}, {}, print_, ierr);
    return ierr;
  }
  f1view<float> rview() {
    return {reinterpret_cast<float*>(iwa_.data()), static_cast<std::ptrdiff_t>(iwa_.size())};
  }
  f1view<double> dview() {
    return {reinterpret_cast<double*>(iwa_.data()), static_cast<std::ptrdiff_t>(iwa_.size() / 2)};
  }
  // Global force on body 1 from its total without the hydrostatic force.
  std::array<double, 3> global_total() {
    const std::span<float> f = reals(150), g = reals(664);
    std::array<float, 3> b{}, G{};
    for (std::size_t k = 0; k < 3; ++k)
      b[k] = f[fcomp_offset(1, kNfcomp, kNfcomp) + k] -
             f[fcomp_offset(1, force_component::stiffness, kNfcomp) + k];
    MXVEC(g.first(9), b, G);
    return {G[0], G[1], G[2]};
  }

  int print_;
  std::vector<std::int32_t> iwa_;
  std::vector<std::int32_t> ipdms_;
};

}  // namespace tendra::test
