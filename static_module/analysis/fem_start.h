// Start state of the finite-element procedures of the static analysis: the
// stressfree configuration of STAFEM and FEM runs (INIFEM with INIBCS,
// INIAXF and INIDMP), then the initial displacements and current
// coordinates (DISINI), the local skew systems of flex joints (SKEW_FLEX)
// and the coefficients of the rigid connections (RIGCON). Nodes, elements,
// super nodes and equations count from 1; 3 by 3 matrices are stored by
// columns.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Builds the start state of procedures 4 and 5: defines COEFF (22), RAELDA
// (30), COOIN (32), AXFCAT (42), COOREF (65), CATANG (66), AXFINI (73) and
// COOBND (383) in the work array IWA, the stressfree geometry from the
// stressfree-configuration file, from straight lines (AR systems) or from
// the riser description (standard systems), the element transformations and
// initial axial forces. KEYPAR, MPAR, RKEY are arrays 15, 16, 60; IPRINT the
// start-configuration print switch (|IPRINT| >= 5 prints, < 0 dumps). The
// scratch slots 91..99 are released first, which may move the arrays behind
// them (KEYPAR, MPAR and RKEY are read before): the caller fetches its
// addresses again. IERR -1 after a report under "INIFEM".
void INIFEM(std::span<std::int32_t> IWA, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> MPAR, std::span<const float> RKEY, int IPRINT,
            int LUNPRI, int& IERR);

// Prescribed end values of the standard systems (IATYPS 1 to 4): TRAN09 (the
// first NCEQ values) receives the prescribed displacements in equation order,
// COOBND (12 per node) the start and target positions of every node and the
// target rotation of the supported ones. TRAN10 holds the stressfree
// coordinates (3 per node). No failure.
void INIBCS(std::span<const std::int32_t> IRIGEO, std::span<const std::int32_t> LINARS,
            std::span<const std::int32_t> IARSN, std::span<const std::int32_t> NODSUP,
            std::span<const std::int32_t> MADOF, std::span<const float> TRAN10,
            std::span<const float> BOUNCO, int NCEQ, int IATYPS,
            std::span<const std::int32_t> IROSKW, std::span<const double> TROSKW,
            std::span<float> TRAN09, std::span<double> COOBND, int NNOD,
            std::span<const std::int32_t> INODST, std::span<const std::int32_t> NODPRE,
            int NNPRES);

// Initial axial force of every element: the force at strain 0.001 of its
// segment's axial stiffness (constant EA or strain/force table); connector
// elements at a segment's ends take that segment's value. IERR -1 (label
// 7000) when SEGEL or the interpolation fails.
void INIAXF(std::span<const std::int32_t> IASEDA, int NIDATS, std::span<const float> STFDAT,
            std::span<const std::int32_t> IPSTFD, int NSEG, int NODCOM,
            std::span<const std::int32_t> INOCOM, std::span<double> AXFINI, int LUNPRI,
            int& IERR);

// Dump of the initial axial forces, lengths and transformation matrices of
// the NELSTR elements on LUNPRI.
void INIDMP(std::span<const double> RAELDA, std::span<const double> AXFINI, int NELSTR,
            int NREDAT, int LUNPRI);

// Initial DISTOT (NNODIS per node) and COODEF (3 per node) from the start
// coordinates COOIN, the stressfree ones COOREF and, for procedure 3, the
// force angles CATANG (radians, first NNOD values). DISTOT must be zero on
// entry. IERR -1 for a system type the procedure cannot take; nothing is
// changed then.
void DISINI(int ICMETH, int IATYPS, int NNOD, int NNODIS, std::span<const double> COOIN,
            std::span<const double> COOREF, std::span<const float> CATANG,
            std::span<double> DISTOT, std::span<double> COODEF, int LUNPRI, int& IERR);

// Local skew systems of flex-joint connector elements: sets IASKEW, ISKREF,
// TSKREF of the nodes that carry a joint's system and of their dependents,
// and KEYPAR word 41 (NNSKEW). NODCOM and NCONF2 are not used. IERR -1
// (label 7000) when a joint with its own system meets a node that has one;
// KEYPAR word 41 then keeps its old value.
void SKEW_FLEX(std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
               std::span<const double> RAELDA, std::span<const std::int32_t> IASNC,
               std::span<const std::int32_t> INOCOM, std::span<const std::int32_t> ICONF2,
               std::span<std::int32_t> IASKEW, std::span<const double> VESCOS,
               std::span<std::int32_t> ISKREF, std::span<double> TSKREF,
               std::span<const std::int32_t> INODST, std::span<std::int32_t> KEYPAR, int NNOD,
               int NELSTR, int NREDAT, int NODCOM, int NCONF2, int LUNPRI, int& IERR);

// Coefficients of the constraint equations that tie each of the NRICON
// dependent nodes of NODRIC rigidly to its master (into COEFF), and their
// lever arms ECCDEP (3 per node, start position minus master's). XSTART is
// COOREF for procedures 4 and 5, COOIN for 1 and 3.
void RIGCON(int NNOD, int NRICON, std::span<const std::int32_t> INODST,
            std::span<const std::int32_t> NODRIC, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MPMCEQ, std::span<const std::int32_t> MEQN,
            std::span<const double> XSTART, std::span<double> ECCDEP, std::span<double> COEFF);

}  // namespace tendra
