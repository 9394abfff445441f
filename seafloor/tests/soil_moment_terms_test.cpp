// The moment terms of the soil-contact element. With the moment option the
// contact points follow the nodes' rotations through the Hermite shapes, and
// the element's transverse and rotational load terms and stiffness must be
// the derivative of each other, also once the element has sagged and bent;
// without the option the rotational degrees of freedom receive nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <vector>

#include "seafloor/seafloor_soil.h"
#include "seafloor/soil_vertical.h"
#include "seafloor/tests/soil_element_fixture.h"

namespace tendra::soil_moment_terms_test {
namespace {

using Vec = std::vector<double>;
using Mat = std::array<double, 9>;  // by columns

// Rotation by the angle a about global axis k (0, 1, 2), by columns.
Mat rotation(int k, double a) {
  const double c = std::cos(a), s = std::sin(a);
  Mat m{1, 0, 0, 0, 1, 0, 0, 0, 1};
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  m[static_cast<std::size_t>(i + 3 * i)] = c;
  m[static_cast<std::size_t>(j + 3 * j)] = c;
  m[static_cast<std::size_t>(j + 3 * i)] = s;
  m[static_cast<std::size_t>(i + 3 * j)] = -s;
  return m;
}

Mat times(const Mat& a, const Mat& b) {
  Mat c{};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 3; ++k)
        c[static_cast<std::size_t>(i + 3 * j)] +=
            a[static_cast<std::size_t>(i + 3 * k)] * b[static_cast<std::size_t>(k + 3 * j)];
  return c;
}

// The nodal rotation record of a node whose axes are the columns of Q: the
// record's rows are the node's axes.
Vec nodal_record(const Mat& Q) {
  return {Q[0], Q[3], Q[6], Q[1], Q[4], Q[7], Q[2], Q[5], Q[8]};
}

// A six-dof element of length 10 along global x over a flat seafloor at
// z = 0, its underside 0.01 into Coulomb springs with lateral friction on.
struct Element : test::SoilElementTables {
  Vec X1{0, 0, 0.24}, X2{10, 0, 0.24};
  Mat Q1 = rotation(0, 0.0), Q2 = rotation(0, 0.0);
  Element(int nc, int moment) : SoilElementTables(nc, 2, moment) {}
  int run(Vec& EK, Vec& EV, int start, int store) {
    ctl[1] = start;
    ctl[8] = store;
    std::fill(EK.begin(), EK.end(), 0.0);
    std::fill(EV.begin(), EV.end(), 0.0);
    Vec EC(144, 0.0);
    int ihead = 1, ierr = 0;
    const Vec T = test::chord_axes(X1, X2), R1 = nodal_record(Q1), R2 = nodal_record(Q2);
    SEAFLO(EK, EC, EV, recs, X1, X2, R1, R2, T, I3, V0, V0, V0, V0, 6, 6, 2, soipar, msopt, grid,
           frame, header, 0, 0, keypar, botpar, eldata, 0.0f, 10.0f, timpar, rkey, ctl, 1, 0, 0,
           iresbl, 0, 0, 0.0, soires, ihead, -1, ierr);
    return ierr;
  }
  // Moves element dof j (0-based; translations or rotations about the global
  // axes) by h.
  void move(int j, double h) {
    const int node = j / 6, k = j % 6;
    if (k < 3) {
      (node == 0 ? X1 : X2)[static_cast<std::size_t>(k)] += h;
    } else {
      Mat& Q = node == 0 ? Q1 : Q2;
      Q = times(rotation(k - 3, h), Q);
    }
  }
};

struct Shape {
  const char* name;
  double sag;           // drop of node 2
  double drift;         // lateral offset of node 2
  double ry1, ry2;      // node rotations about global y
  double rz1, rz2;      // and about global z
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class SoilMomentTerms : public ::testing::TestWithParam<Shape> {};

// The transverse and bending block of the element matrix (lateral and
// vertical translations, rotations about the two transverse axes) against
// central differences of the load vector. The three soil directions are
// uncoupled by design, so the axial and torsion rows are left out.
TEST_P(SoilMomentTerms, StiffnessIsTheDerivativeOfTheLoadVector) {
  const Shape& c = GetParam();
  const int block[8] = {1, 2, 4, 5, 7, 8, 10, 11};
  {
    Element el(4, 1);
    Vec EK(144), EV(12);
    ASSERT_EQ(el.run(EK, EV, 1, 0), 0);  // stores the points in contact
    el.X2[2] -= c.sag;
    el.X2[1] += c.drift;
    el.Q1 = times(rotation(2, c.rz1), rotation(1, c.ry1));
    el.Q2 = times(rotation(2, c.rz2), rotation(1, c.ry2));
    ASSERT_EQ(el.run(EK, EV, 0, 1), 0);
    const double h = 1e-6;
    for (int j : block) {
      Vec Fp(12), Fm(12), K0(144);
      el.move(j, h);
      el.run(K0, Fp, 0, 1);
      el.move(j, -2 * h);
      el.run(K0, Fm, 0, 1);
      el.move(j, h);
      for (int i : block) {
        const auto u = static_cast<std::size_t>(i);
        const double fd = (Fp[u] - Fm[u]) / (2 * h);
        EXPECT_NEAR(EK[static_cast<std::size_t>(j * 12 + i)], fd, 2e-5 * (1e5 + std::abs(fd)))
            << c.name << ", row " << i + 1 << ", column " << j + 1;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SoilMomentTerms,
    ::testing::Values(Shape{"Straight", 0, 0, 0, 0, 0, 0},
                      Shape{"SaggedAndBent", 0.005, 0, 0.002, -0.001, 0, 0},
                      Shape{"BentBothWays", 0.003, 0.004, 0.001, 0.0015, -0.0008, 0.0012}),
    [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// The option decides whether the rotational dofs receive soil terms: a
// uniform vertical reaction p over the element gives the end moments of the
// midpoint rule over the contact points applied to the Hermite rotation
// shapes, and nothing without the option; the forces are the same.
TEST(SoilMomentOption, EndMomentsOfAUniformReaction) {
  const int nc = 4;
  const double L = 10.0, p = 1e5 * 0.01;  // kv times the embedment
  double m1 = 0, m2 = 0;
  for (int i = 1; i <= nc; ++i) {
    const double xi = (i - 0.5) / nc, eta = 1 - xi;
    m1 += xi * eta * eta * L * L / nc;
    m2 += eta * xi * xi * L * L / nc;
  }
  Vec EV[2], EK[2];
  for (int moment : {0, 1}) {
    Element el(nc, moment);
    EK[moment].assign(144, 0.0);
    EV[moment].assign(12, 0.0);
    ASSERT_EQ(el.run(EK[moment], EV[moment], 1, 0), 0);
  }
  // The load vector carries minus the upward reaction.
  EXPECT_NEAR(EV[1][4], p * m1, 1e-9 * p * L * L);
  EXPECT_NEAR(EV[1][10], -p * m2, 1e-9 * p * L * L);
  EXPECT_GT(std::abs(EK[1][4 * 12 + 4]), 0.0);
  for (int i = 0; i < 12; ++i) {
    const auto u = static_cast<std::size_t>(i);
    EXPECT_NEAR(EV[0][u], EV[1][u] * (i % 6 < 3 ? 1.0 : 0.0), 1e-9 * p * L) << "row " << i + 1;
    if (i % 6 < 3) continue;
    for (int j = 0; j < 12; ++j) {
      EXPECT_EQ(EK[0][static_cast<std::size_t>(j * 12 + i)], 0.0) << i + 1 << ", " << j + 1;
      EXPECT_EQ(EK[0][static_cast<std::size_t>(i * 12 + j)], 0.0) << j + 1 << ", " << i + 1;
    }
  }
}

}  // namespace
}  // namespace tendra::soil_moment_terms_test
