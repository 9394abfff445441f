// The sparse solver through the solver set-up, the element assembly and the
// dispatch (MPRASS, MADDEM, MSOLVE with solver code 2): it agrees with the
// skyline solver on the models of the skyline tests and on branched and
// coupled structures, in any node numbering, and counts negative pivots as
// LAPACK's eigenvalues do.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "base/tests/unit_capture.h"
#include "linalg/sparse_control.h"
#include "linalg/tests/beam_line_model.h"
#include "linalg/tests/lapack_oracle.h"
#include "linalg/tests/sparse_test_support.h"

namespace tendra::sparse_solver_test {
namespace {

constexpr int kUnit = 76;
using test::DofSolution;
using test::StructureModel;
using Lines = std::vector<std::string>;

struct ModelCase {
  const char* label;
  StructureModel (*make)();
};

StructureModel line21() {
  return test::line_model(21);
}
StructureModel star() {
  return test::star_model(6);
}
StructureModel pipes() {
  return test::pipe_in_pipe_model(12);
}
StructureModel grid() {
  return test::grid_model(6);
}

const ModelCase kModels[] = {
    {"line", line21}, {"star", star}, {"pipe_in_pipe", pipes}, {"grid", grid}};

// The dense matrix K - shift on the element diagonals, from the skyline
// assembly, in the skyline's equation order.
std::vector<double> dense_system(StructureModel m, double shift, int& n) {
  // The model is taken by value because MPRASS fills its MPAR and MEQN, so the caller's model
  // stays as it was built.
  std::vector<std::int32_t> mstruc(test::structure_room(m));
  int lstruc = static_cast<int>(mstruc.size());
  int ierr = 0;
  reset_solver_dispatch_state();
  MPRASS(kSolverSkyline, mstruc, lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc, m.mpmceq,
         m.mceqdf, m.mpar, m.meqn, 0, ierr);
  test::SkylineMatrix a;
  // MPAR(11) holds the number of equations and MPAR(12) the length of the matrix array, both known
  // only after the set-up. For the skyline code the first n words of MSTRUC are taken as MSKY.
  a.n = n = m.mpar[10];
  a.msky.assign(mstruc.begin(), mstruc.begin() + n);
  a.sm.assign(m.mpar[11], 0.0);
  std::vector<double> none;
  for (int e = 1; e <= m.nel; ++e) {
    // Elements of one kind share one matrix, so the shift goes into a copy; shifting the shared
    // one would pile up from element to element.
    std::vector<double> em = m.kinds[m.kind[e - 1]];
    const int k = m.nedof[e - 1];
    // The shift is applied per element, so a dof held by two elements loses 2 * shift on its
    // assembled diagonal. In the line model that is each inner node, while the free end node loses
    // it once. solve_model shifts in the same way, which makes the two matrices comparable.
    for (int i = 0; i < k; ++i) em[i + k * i] -= shift;
    MADDEM(kSolverSkyline, em, m.tceq, m.mpar, m.madof, m.meqn, m.mpmnpc, m.melnod, m.mpmceq,
           m.mceqdf, mstruc, e, k, 0, 0, a.sm, none, ierr);
  }
  return a.dense();
}

// The solvers number the equations differently, so only quantities free of the order are compared:
// dof values, the count of negative pivots and the logarithm of the determinant.
TEST(SparseSolver, AgreesWithTheSkylineSolverInNaturalAndRandomNodeOrder) {
  for (const ModelCase& c : kModels) {
    StructureModel natural = c.make();
    const DofSolution sky = test::solve_model(natural, kSolverSkyline, natural.dof_loads());
    ASSERT_EQ(sky.ierr, 0) << c.label;
    const DofSolution sparse = test::solve_model(natural, kSolverSparse, natural.dof_loads());
    ASSERT_EQ(sparse.ierr, 0) << c.label;
    EXPECT_LT(test::relative_difference(sparse.u, sky.u), 1e-12) << c.label;
    EXPECT_EQ(sparse.nneg, sky.nneg) << c.label;
    EXPECT_NEAR(sparse.detlog, sky.detlog, 1e-9 * std::abs(sky.detlog)) << c.label;

    // The same structure with its nodes numbered at random.
    StructureModel shuffled = c.make();
    // The loads follow the nodes through the map, so old node i and new node to[i - 1] carry the
    // same load and the physical problem is unchanged.
    const std::vector<int> to = shuffled.shuffle_nodes(7);
    const DofSolution other = test::solve_model(shuffled, kSolverSparse, shuffled.dof_loads(to));
    ASSERT_EQ(other.ierr, 0) << c.label;
    std::vector<double> back(natural.ndof);
    for (int i = 1; i <= natural.nnodes; ++i) {
      // Brings the solution back to the old numbering. If to[2] is 10, old node 3 takes
      // back[12..17] from other.u[54..59]. The factor 6 holds because every node in kModels has
      // six dofs.
      for (int d = 0; d < 6; ++d) back[6 * (i - 1) + d] = other.u[6 * (to[i - 1] - 1) + d];
    }
    EXPECT_LT(test::relative_difference(back, sky.u), 1e-12) << c.label;
  }
}

// The clamped beam line of the skyline tests under an end load in every
// direction: beam theory's tip displacements, six right-hand sides at once.
TEST(SparseSolver, CantileverTipLoadsMatchBeamTheory) {
  const test::BeamSection s;
  const int n = 21;
  const double length = 12.0, p = 1000.0;
  const std::vector<int> shuffled = test::shuffled_numbers(n, 2);
  const std::array<double, 6> expected = test::cantilever_tip_response(s, length, p);
  for (bool shuffle : {false, true}) {
    // The first pass hands over an empty number list, the second the random one; the load and
    // result positions go through m.equation, so the checks hold for both.
    test::LineModel m = test::make_line(n, length, shuffle ? shuffled : std::vector<int>{});
    m.set_status(0, {0, 1, 2, 3, 4, 5}, 0);
    reset_solver_dispatch_state();
    test::AssembledLine a = test::assemble_line(m, s, kSolverSparse);
    ASSERT_EQ(a.ierr, 0);
    std::vector<double> b(a.neq * 6, 0.0);
    // Column d carries the single load p in direction d at the last node. With 20 free nodes NEQ
    // is 120, so column 2 starts at b[240]. The equation number counts from 1, hence the - 1.
    for (int d = 0; d < 6; ++d) b[d * a.neq + m.equation(n - 1, d) - 1] = p;
    // The size is read from MSTRUC, so this array can be made only after the set-up inside
    // assemble_line has filled it.
    std::vector<double> rwork(sparse_real_work(a.mstruc));
    // NNEG starts at -1, so the 0 expected below has to be written by the solver.
    int neqerr = 0, nneg = -1, ierr = 0;
    double ratio = 0, detlog = 0;
    MSOLVE(kSolverSparse, 3, a.mstruc, neqerr, a.k, b, rwork, 1e-12, a.neq, a.neq, 6, nneg, ratio,
           detlog, 0, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(nneg, 0);
    for (int d = 0; d < 6; ++d) {
      // The solution has replaced the loads in b. Dividing by the expected value makes the
      // tolerance relative, as displacements and rotations differ in size.
      EXPECT_NEAR(b[d * a.neq + m.equation(n - 1, d) - 1] / expected[d], 1.0, 1e-9) << d;
    }
  }
}

// By Sylvester's law of inertia the factorisation of a symmetric matrix has as many negative
// pivots as the matrix has negative eigenvalues, whatever the elimination order. The eigenvalues
// from the skyline's equation order therefore serve for the sparse solver too.
TEST(SparseSolver, NegativePivotsAreTheEigenvaluesBelowTheShift) {
  for (const ModelCase& c : kModels) {
    const StructureModel m = c.make();
    int n = 0;
    const std::vector<double> k = dense_system(m, 0.0, n);
    // With the identity as second matrix the generalised problem becomes the ordinary one. The
    // index is widened before n * n is formed.
    std::vector<double> identity(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) identity[i + static_cast<std::size_t>(n) * i] = 1.0;
    const std::vector<double> eig = test::generalised_eigenvalues(k, identity, n);
    ASSERT_EQ(static_cast<int>(eig.size()), n) << c.label;
    // The fractions pick shifts low, midway and high in the ascending spectrum. With the 120
    // equations of the line model they take entries 11, 59 and 107.
    for (double fraction : {0.1, 0.5, 0.9}) {
      // The shift on every element diagonal adds up over the elements of a
      // node: count the eigenvalues of the assembled shifted matrix.
      const double shift = eig[static_cast<int>(fraction * (n - 1))] * 1.0001 + 1e-3;
      int n2 = 0;
      const std::vector<double> shifted = dense_system(m, shift, n2);
      const std::vector<double> eig2 = test::generalised_eigenvalues(shifted, identity, n2);
      int below = 0;
      for (double v : eig2) below += v < 0.0;
      const std::vector<double> f = m.dof_loads();
      const DofSolution sky = test::solve_model(m, kSolverSkyline, f, shift, 0.0);
      const DofSolution sparse = test::solve_model(m, kSolverSparse, f, shift, 0.0);
      ASSERT_EQ(sky.ierr, 0) << c.label << " " << fraction;
      ASSERT_EQ(sparse.ierr, 0) << c.label << " " << fraction;
      // Keeps the comparison from passing trivially, with no negative pivot to count.
      EXPECT_GT(below, 0) << c.label;
      EXPECT_EQ(sparse.nneg, below) << c.label << " " << fraction;
      EXPECT_EQ(sky.nneg, below) << c.label << " " << fraction;
    }
  }
}

// Random models: nodes of 1-4 dofs, elements of 1-4 nodes with random
// positive definite matrices, a spring at every node, fixed and prescribed
// dofs and slaves of up to three masters.
StructureModel random_constrained_model(unsigned seed) {
  // One generator feeds every choice, so a seed fixes the model, and an extra draw anywhere
  // changes all that follows. The standard leaves the distributions' algorithms open, so another
  // library may build other models from the same seeds.
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::uniform_real_distribution<double> val(-1.0, 1.0);
  StructureModel m;
  m.nnodes = pick(6, 16);
  // MADOF holds the first dof of each node counted from 1, plus a closing entry: nodes of 3 and 1
  // dofs give 1, 4, 5 and NDOF 4.
  m.madof = {1};
  for (int i = 0; i < m.nnodes; ++i) m.madof.push_back(m.madof.back() + pick(1, 4));
  m.ndof = m.madof.back() - 1;
  auto element = [&](std::vector<int> nodes) {
    int n = 0;
    for (int node : nodes) n += m.madof[node] - m.madof[node - 1];
    std::vector<double> a(n * n), k(n * n, 0.0);
    for (double& v : a) v = val(rng);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        // K is A transposed times A, symmetric and without negative eigenvalues; the 0.5 added to
        // the diagonal lifts them all to at least 0.5.
        for (int r = 0; r < n; ++r) k[i + n * j] += a[r + n * i] * a[r + n * j];
      }
      k[i + n * i] += 0.5;
    }
    m.melnod.insert(m.melnod.end(), nodes.begin(), nodes.end());
    m.mpmnpc.push_back(static_cast<int>(m.melnod.size()) + 1);
    // The index is taken before the matrix is appended, so it points at the new entry.
    m.kind.push_back(static_cast<int>(m.kinds.size()));
    m.kinds.push_back(k);
    m.nedof.push_back(n);
    ++m.nel;
  };
  // A one-node element at each node gives every free dof stiffness, even where the random elements
  // below miss the node; otherwise its pivots could be zero.
  for (int i = 1; i <= m.nnodes; ++i) element({i});
  for (int e = pick(4, 12); e > 0; --e) {
    std::vector<int> nodes(m.nnodes);
    std::iota(nodes.begin(), nodes.end(), 1);
    // Shuffling all nodes and cutting the list to two to four gives distinct nodes within an
    // element.
    std::shuffle(nodes.begin(), nodes.end(), rng);
    nodes.resize(pick(2, 4));
    element(nodes);
  }
  m.msc.resize(m.ndof);
  // On average one dof in six gets status 0, one in six status 2 and the rest status 1.
  for (auto& s : m.msc) s = pick(0, 5) == 0 ? 0 : (pick(0, 4) == 0 ? 2 : 1);
  for (int d = 1; d <= m.ndof; ++d) {
    // About a third of the status 0 dofs stay plainly fixed; the others head a constraint.
    if (m.msc[d - 1] != 0 || pick(0, 2) == 0) continue;
    m.mceqdf.push_back(d);
    m.tceq.push_back(0.01 * pick(-3, 3));
    for (int k = pick(0, 3); k > 0; --k) {
      const int md = pick(1, m.ndof);
      // Draws that hit a status 0 dof are dropped. As slaves have status 0 themselves, no slave
      // becomes a master and constraints never chain. With no master left the dof is simply
      // prescribed.
      if (m.msc[md - 1] == 0) continue;
      m.mceqdf.push_back(md);
      m.tceq.push_back(val(rng));
    }
    // Points one past the group just written: a slave with two masters as first group turns MPMCEQ
    // from {1} into {1, 4}.
    m.mpmceq.push_back(static_cast<int>(m.mceqdf.size()) + 1);
  }
  m.finish();
  return m;
}

TEST(SparseSolver, ConstrainedRandomModelsAgreeWithTheSkylineSolver) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    const StructureModel m = random_constrained_model(seed);
    std::vector<double> f(m.ndof);
    for (int d = 0; d < m.ndof; ++d) f[d] = std::cos(1.0 + d);
    const DofSolution sky = test::solve_model(m, kSolverSkyline, f);
    const DofSolution sparse = test::solve_model(m, kSolverSparse, f);
    ASSERT_EQ(sky.ierr, 0) << seed;
    ASSERT_EQ(sparse.ierr, 0) << seed;
    EXPECT_LT(test::relative_difference(sparse.u, sky.u), 1e-11) << seed;
    // The 1 keeps an absolute tolerance where the logarithm comes near zero, as it can for these
    // small models.
    EXPECT_NEAR(sparse.detlog, sky.detlog, 1e-10 * (1 + std::abs(sky.detlog))) << seed;
  }
}

TEST(SparseSolver, SubstitutionStepsReproduceTheCompleteSolution) {
  const StructureModel m = test::grid_model(5);
  const std::vector<double> f = m.dof_loads();
  const DofSolution whole = test::solve_model(m, kSolverSparse, f);
  ASSERT_EQ(whole.ierr, 0);
  // Three ways to split what flag 3 does in one call: flag 4 completes the work of flag 1, flag 6
  // that of flag 2, and flag 6 also that of 1 followed by 5.
  for (const std::vector<int>& flags : {std::vector<int>{1, 4}, {2, 6}, {1, 5, 6}}) {
    const DofSolution steps = test::solve_model(m, kSolverSparse, f, 0.0, 1e-12, 0, flags);
    ASSERT_EQ(steps.ierr, 0);
    // Compared without tolerance: the steps have to give the same bits as the single call. DETLOG
    // is handed to every step, so the later ones must not disturb it.
    EXPECT_EQ(steps.u, whole.u);
    EXPECT_EQ(steps.detlog, whole.detlog);
  }
}

TEST(SparseSolver, FailuresAreReportedByTheSetUpAndTheDispatch) {
  UnitCapture out(kUnit);
  StructureModel singular = test::free_spring_chain(9);
  const DofSolution s =
      test::solve_model(singular, kSolverSparse, singular.dof_loads(), 0.0, 1e-12, kUnit);
  EXPECT_EQ(s.ierr, -3);
  // Ten nodes of one dof make ten equations. Eliminating along the chain gives pivots 1, 2 - 1 = 1
  // and so on, until the last is 1 - 1 = 0. In a connected chain without support only the last
  // pivot vanishes in any order, hence equation 10.
  EXPECT_EQ(s.neqerr, 10);
  Lines lines = out.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(Lines(lines.end() - 3, lines.end()),
            (Lines{"     OCCURED IN EQUATION:          10", "", "  *** ERROR IN MSOLVE ***"}));

  // Too little room for the sparse structure.
  StructureModel m = test::line_model(8);
  // The vector is longer than the 200 words declared in LSTRUC, so the declared length causes the
  // failure, and it is the number reported.
  std::vector<std::int32_t> mstruc(500);
  int lstruc = 200;
  int ierr = 0;
  MPRASS(kSolverSparse, mstruc, lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc, m.mpmceq,
         m.mceqdf, m.mpar, m.meqn, kUnit, ierr);
  EXPECT_EQ(ierr, -1);
  lines = out.lines();
  EXPECT_EQ(Lines(lines.end() - 6, lines.end()),
            (Lines{"", "  *** ERROR IN MPRASS ***", "", "  *** Scratch space exceeded  ****",
                   "      Solver                    :          2",
                   "      Available space           :        200"}));

  // A failing set-up phase: its own report, then the general line.
  m.msc[7] = 5;
  // Back to all 500 words, so the bad status is met before any shortage of room. Index 7 is dof 8,
  // the second dof of node 2, as the report says. IERR still holds -1 from the call above, so -2
  // comes from this one.
  lstruc = static_cast<int>(mstruc.size());
  MPRASS(kSolverSparse, mstruc, lstruc, m.mnodex, m.madof, m.mpmnpc, m.melnod, m.msc, m.mpmceq,
         m.mceqdf, m.mpar, m.meqn, kUnit, ierr);
  EXPECT_EQ(ierr, -2);
  lines = out.lines();
  EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
            (Lines{" *** ERROR return from VEKTA library routine SPRSEQ",
                   "     Illegal status code encountered for",
                   "     DOF number   2 of node       2", "", "  *** ERROR IN MPRASS ***"}));
}

}  // namespace
}  // namespace tendra::sparse_solver_test
