// Work arrays of the nonlinear static analysis and the small routines of its
// step loop: booking of the named arrays (ALLFEM), the drag-chain record
// (DCEINI), the pipe-in-pipe contact state, the pre-stress of segments, the
// specified nodal loads of a step (NODLOA) and the displacement-norm line.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// Books the named work arrays of the analysis (DISINC 38 ... DISREF 361)
// with the sizes that MPAR (NNOD, NEQ, NDOF) and KEYPAR give. IERR -1 at
// label 1000 + the number of the array that could not be booked.
void ALLFEM(std::span<std::int32_t> IWA, int LUNPRI, int& IERR);

// Fills one drag-chain record (16 + 3 NP doubles) for the chain at node
// INOD, reference position X(1..2): chain length CHLEN, chain weight CHWGT,
// cable length CBLEN, cable weight CBWGT, friction FRIC, four reserved
// values. IERR 0; -11 with a message when NP < 2 (no segment length).
void DCEINI(int INOD, std::span<const double, 2> X, double CHLEN, double CHWGT, double CBLEN,
            double CBWGT, double FRIC, double R1, double R2, double R3, double R4, int NP,
            std::span<double> RECORD, int LUNPRI, int& IERR);

// Pipe-in-pipe contact state of the NPIP elements of IPIP (12 words each)
// from the load group that applies load type 15 (load-group control data
// ILGCTL). MODE 0 at the set-up, 1 during the steps (a state 0 then leaves
// the states as they are).
void set_pipe_in_pipe_state(std::span<const std::int32_t> ILGCTL, std::span<std::int32_t> IPIP,
                            int NPIP, int MODE);

// Pre-stress of the segments marked in IASEDA word 24: the stress-free and
// nominal lengths (words 1 and 12) of the element rows of RAELDA (NREDAT
// doubles each) receive the element's share of the segment length at load
// fraction F. IERR := 0.
void prestress_segments(int NSEG, int NIDATS, int NRDATS, int NREDAT,
                        std::span<const std::int32_t> IASEDA, std::span<const float> RASEDA,
                        std::span<double> RAELDA, std::span<const std::int32_t> IASNC, double F,
                        int LUNPRI, int& IERR);

// The model arrays that ADDNLO reads when NODLOA adds the nodal loads.
struct NodalLoadModel {
  std::span<const std::int32_t> MEQN, KEYPAR, MPAR, MNPC, MPMNPC, MADOF, MCEQ;
  std::span<const double> COEFF;
  std::span<const std::int32_t> MPMCEQ, MSOL, IASEDA, IASNC;
};

// Specified nodal loads of a step into SYLOAD (NEQ values, zeroed first):
// the magnitude of load i is RLCOMP(i) (+ FINC(i) at iteration 0) in a
// variation step with force variation (IVSTEP and IFVAR 1), else word 3 of
// its row in RLOAD; it is written back into both. TRACON holds the element
// transformations. IERR -1 (label 7000) when ADDNLO fails.
void NODLOA(int IVSTEP, int IFVAR, int ITER, std::span<std::int32_t> ILOAD,
            std::span<float> RLOAD, int NLOAD, std::span<const double> TRACON,
            std::span<const float> FINC, int NEQ, std::span<float> RLCOMP,
            const NodalLoadModel& model, std::span<double> SYLOAD, int LUNPRI, int& IERR);

// One line of the displacement-norm table (with its heading at iteration 0).
// IERR := 0.
void print_norm_line(int ISTEP, int ITER, double TOTAL, double INCR, double EQUIL, int LUNPRI,
                     int& IERR);

}  // namespace tendra
