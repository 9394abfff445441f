// Entry of the cable solver: the static equilibrium of every mooring line
// system of the coupled bodies, from the shape the previous call left, with
// the fairlead nodes placed by the body motions, and the line forces and
// moments summed on the bodies. The line systems live in the caller's three
// pools (integers, single and double precision) through an index table;
// body values are single precision, coordinates and forces double.
#pragma once

#include <cstdint>
#include <span>

namespace tendra::cable {

// Pool rows of a line system (entry (row, kind, system) of the index table
// is the one-based pool position of that array).
enum CablePoolKind { kIntegerPool = 1, kRealPool = 2, kDoublePool = 3 };

// Everything CABLE_SOLVER reads and writes besides its scalar switches.
struct CableModel {
  int ldstate = 12;                  // body state values per body
  std::span<const float> state;      // position 1-3, Euler angles 4-6
  int ldbody = 0;                    // body record words per body
  std::span<const std::int32_t> body;  // word 144 attachments, 145 the first
  std::span<std::int32_t> sysrec;    // 22 words per line system
  std::span<const std::int32_t> sprtyp;  // per spring type (points, first value)
  std::span<const std::int32_t> ibot;    // bottom switch per system
  std::span<const float> botrec;         // 12 values per system
  std::span<const float> crs;            // weight, buoyancy, Cdn, Cdt per section type
  int ldcrs = 4;
  std::span<const float> ea;             // axial stiffness per section type
  std::span<const float> tol;            // (incrementation, final norm limit) per system
  int ldidx = 10;                        // index rows per pool kind
  std::span<const std::int32_t> index;   // (row, kind, system)
  std::span<std::int32_t> ipool;
  std::span<float> rpool;
  std::span<double> dpool;
  std::span<const std::int32_t> attint;  // 6 per attachment
  std::span<float> attreal;              // 10 per attachment
  std::span<float> force;                // 6 per body, out
  std::span<const std::int32_t> channels;  // 7 per body: base, three counts, 3 unused
  std::span<float> channel_area;
};

// One evaluation of all NSYS line systems for the NBDY bodies. ISTAGE 0 is
// the first solution (silent, with the load-transfer continuation of a
// bottom), otherwise a continuation of the stored shapes. MODULE 2 static
// (time 0), 3 dynamic. ICUR below 1: no current. IUPD 1 copies the
// coordinates into the previous ones after a node-relative current. In the
// dynamic module, at sub-step ISWA 1 of iteration ISWB 0, a system is
// published to its federation object (nodes and the mean end force of each
// element, in newtons) when ISWD is 1 or ISWC is 1 and the system asks for
// it (record word 12); a failing exchange ends the call after the
// federation's error texts (label 4100). IERR 0, or -1 after the message and
// the report of the failing step.
void CABLE_SOLVER(int ISTAGE, int MODULE, float TIME, float DT, int ISWA, int ISWB, int ICUR,
                  int ISWC, int NSYS, int NBDY, int IUPD, int ISWD, CableModel& m, int LUNIT,
                  int& IERR);

// Current of one system: LCUR 1 and NCUR levels (Z, U, V, W) of the current
// profile at the horizontal origin (ISTAGE 0 or NREL 0, ICUR >= 1); LCUR -1
// and one velocity per node relative to the node's motion since XPREV over
// DT (ISTAGE 1, NREL 1; the current itself only for ICUR >= 1); otherwise
// none. IUPD 1 then copies X into XPREV. Failure: IERR -1, reported under
// "CABLE_CURRENT" (label 1000 profile, 2000 per node).
void CABLE_CURRENT(int ISTAGE, int NREL, float TIME, float DT, int IUPD, int ICUR,
                   std::span<const double> X, std::span<double> XPREV, int NNOD, int& LCUR,
                   int& NCUR, std::span<float> Z, std::span<float> U, std::span<float> V,
                   std::span<float> W, int LUNIT, int& IERR);

// MODE 1 places the attachment's node in X (coordinates of its system) at
// the body position plus the attachment point turned by the body's Euler
// angles. MODE 2 takes the end force of the attachment's element from X
// (element end forces of its system), reversed, as the force of the line on
// the body: RATT(1..7) = tension, force in global and in body axes; CHANNEL
// (7) = tension, force and moment in body axes; FSUM(1..6) += force and
// moment in body axes.
void LINATT(int MODE, std::span<const float> STATE, std::span<const std::int32_t> KATT,
            std::span<float> RATT, std::span<float> FSUM, std::span<double> X,
            std::span<float> CHANNEL);

// The export values of a system: its NNOD nodes into XOUT (three each) and
// for each of its NEL elements the mean of the magnitudes of its two end
// forces (ELFOR, six each) into EOUT at stride LD.
void CABHLA(std::span<const double> COORD, std::span<const double> ELFOR, int NNOD, int NEL,
            int LD, std::span<double> XOUT, std::span<double> EOUT);

// Solution parameters of one system: incrementation integers IINC (maxit,
// artificial-stiffness increments, code) and reals RINC (basis, tolerance,
// smallest and largest increment) and iteration-control reals RITC
// (constant and variable factor, reduction code and parameter, stiffness),
// each for both load cases, from words 14-20 of SYSREC (stage 0: 14-16,
// else 17-19) and the tolerance pair TOL; with the bottom (IBOT >= 1) the
// load transfer factors and the continuation steps of BOTREC.
void CABPAR(int ISTAGE, int IBOT, std::span<const std::int32_t> SYSREC,
            std::span<const float> BOTREC, std::span<const float> TOL, std::span<float> RINC,
            std::span<std::int32_t> IINC, std::span<float> RITC, float& TOLNOR, float& ACC,
            int& NORMTYPE, int& NORMCODE, int& LINRED, float& FINIT, float& FFINAL, int& KMAX);

}  // namespace tendra::cable
