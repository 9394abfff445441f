// Tubular and pipe-in-pipe contact element: an element of a slave line
// (topology nodes 1 and 2, the contact axis) against a node of a master line
// (node 3) that must keep its distance from the axis within a clearance.
// Normal force from a force-displacement table, Coulomb-type stick/slip
// friction in the axial and circumferential directions and damping of the
// normal motion. Frames hold the local axes as rows and are stored by
// columns; element matrices are by columns.
#pragma once

#include <span>

namespace tendra {

// Interpolation vectors NX, NY, NZ (NDOF values each) of the relative
// displacement at the contact point (slave axis point minus master node) for
// element code ICODE; only code 130 is built here. The three further vectors
// are not set. An unknown code or a dof count outside 6, 9, 12, 18, 24
// lowers IERR by 1 with the line "* ERROR RETURN FROM CO_FUNC  *"; code 130
// with a dof count other than 9 or 18 returns without setting the vectors.
void CO_FUNC(int unit, int NDOF, int ICODE, double XI, double XL, std::span<double> NX,
             std::span<double> NY, std::span<double> NZ, std::span<double> W1,
             std::span<double> W2, std::span<double> W3, int& IERR);

// X in place with Tm = T1 T2 (NDOF 9 or 18, node blocks of three values):
// mode 1 x := Tm x on the translations (global to master-local), 2 x :=
// Tm^T Tc^T x on every block (contact to global), 3 K := B^T K B with B
// block-diagonal, first of Tc then of Tm (matrix, contact to global), 4 x :=
// Tc Tm x on every block (global to contact). Another NDOF or mode lowers
// IERR by 1 with the line "* ERROR RETURN FROM TL2GL130 *".
void TL2GL130(int NDOF, int MODE, std::span<const double> T1, std::span<const double> T2,
              std::span<const double> TC, std::span<double> X, int unit, int& IERR);

// Contact geometry in master-local axes of the three nodes X (NDOF layout):
// slave axis length XL, clamped projection XI of node 3, GAP, slave radius R
// at the contact point (radii R1, R2 at nodes 1 and 2; RM the master radius)
// and the contact frame TC. IDIR 1: the slave line surrounds the master.
// XL <= 1e-12 gives IERR = -1 with a report at 7000.
void GET_TUBDAT(double R1, double R2, double RM, std::span<const double> X, double& XI,
                double& XL, double& GAP, double& R, std::span<double> TC, int IDIR, int NDOF,
                int unit, int& IERR);

// Moves the 9-dof matrix K (9x9) and vector F into the layout of nodes of
// D1, D2 and D3 dofs (NTOT = 9 + 3 per six-dof node; K becomes NTOT x NTOT).
void TUBEXP(int D1, int D2, int NTOT, std::span<double> K, std::span<double> F);

// Everything TUBMAT reads of one element. Node positions and triads: the
// current ones (POS, TRIAD) and the committed ones (POS0, TRIAD0), three and
// nine values per node; velocities VEL1..VEL3 in each node's layout.
struct TubularInput {
  int mode = 0;   // analysis mode; 2 adds damping and friction
  int store = 0;  // 0: the element state is written back
  double dt = 0.0;
  double rsl = 0.0, rm = 0.0;  // slave and master contact radii
  std::span<const double> table_disp, table_force;
  int npoints = 0;
  int ndof1 = 3, ndof2 = 3, ndof3 = 3;
  int master_type = 1, slave_type = 1;  // segment element types
  std::span<const double> vel1, vel2, vel3;
  std::span<const double> emat;    // master element matrix (9)
  std::span<const double> tracon;  // master element TRACON (9)
  int axial_friction = 0, rotational_friction = 0;
  double kf = 0.0, mus = 0.0, mud = 0.0, vstop = 0.0, zeta = 0.0, c0 = 0.0, mass = 0.0;
  std::span<const double> pos, triad, pos0, triad0;
  int direction = 1;    // 1: the slave line surrounds the master
  double scale = 1.0;   // length scale of the force
};

// The element's load EV, stiffness EK and (mode 2) damping EC in global axes
// and the nodes' layout (NE dofs), and ICONT 1 in contact. REC is the
// element's contact-element record (20 words): open flag word 9, sliding
// flag word 10, sticking displacement word 11, stored frame words 12-20.
// IERR -1 with a report under "TUBMAT" (7000) on failure.
void TUBMAT(const TubularInput& in, std::span<double> REC, int& NE, std::span<double> EV,
            std::span<double> EK, std::span<double> EC, int& ICONT, int unit, int& IERR);

}  // namespace tendra
