// Entries of the rigid-body force models that the body equation system and
// the coupling of the bodies into the finite-element system call, so that
// tests can put fakes in their place: the mass and added mass of a body's
// distributed hydrodynamic force elements, the level tables of a
// three-degree-of-freedom body, the body conditions, state, motions,
// time-series buffers, winches, mooring lines, system matrices and
// perturbation stiffness. The entries record starts with the routines of the
// force models that are built; an entry left unset fails by name (IERR -1).
#pragma once

#include <cstdint>
#include <span>

#include "base/one_based.h"
#include "bodies/forces/component_store.h"

namespace tendra {

// What the coupled step hands the body state, motion and force routines
// beside the body-system work array (IWORK with its real and double views,
// IPDMS the start table of the body arrays).
struct BodyStepValues {
  int mode = 2;            // force summation: 2 static, 3 dynamic
  float time = 0.0F;       // time of the step
  float dt = 1.0F;         // time step (mode 3: the body time step)
  int count = 0;           // stored body steps so far
  int cycle = 1;           // position in the storage interval
  int interval = 1;        // storage interval in steps
  int word9 = 0;           // iteration number within the step
  int store = 0;           // 1: store the body quantities
  bool newblk = false;     // a new block of the time-series buffer starts
  int block = 0;           // time-series buffer block wanted
  int position = 0;        // position within that block
  std::span<std::int32_t> key;    // key of the body time-series file
  std::span<std::int32_t> table;  // its array pointer table
  std::span<double> work1, work2, work3;  // work areas of the force summation
};

// A step of the body model over the body-system work array.
using BodyStepEntry = void (*)(std::span<std::int32_t> IWORK, f1view<float> RWORK,
                               f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
                               const BodyStepValues& step, int LPRINT, int& IERR);

struct ForceModelEntries {
  // 6 x 6 structural mass of the NDHF elements of one body (KDHF, RDHF
  // records) into M (36 words, four 3 x 3 blocks by columns).
  void (*masdhf)(std::span<float> M, std::span<const float> RDHF,
                 std::span<const std::int32_t> KDHF, int NDHF, int LPRINT, int& IERR) = nullptr;
  // 6 x 6 added mass of the same elements (TDHF their transforms, body array
  // 94) with the body turned by R and moved by X1 (MODE 1, 2) or X2 (MODE 3,
  // 4); IDX, TABLES the depth-table index list and tables (arrays 92, 93);
  // the surface elevations from STORE at step ROW for MODE 3 with IKIN >= 1.
  void (*maddhf)(std::span<float> A, std::span<const float> RDHF,
                 std::span<const std::int32_t> KDHF, int NDHF, std::span<const float> TDHF,
                 std::span<const float> R, const ComponentStore& STORE, int ROW,
                 std::span<const std::int32_t> IDX, std::span<const float> TABLES, int IBODY,
                 int MODE, int IKIN, std::span<const float> X1, std::span<const float> X2,
                 int LPRINT, int& IERR) = nullptr;
  // The four tables T1..T4 (N values each over the abscissae X) at P into C.
  void (*calvmd)(int N, std::span<const float> X, std::span<const float> T1,
                 std::span<const float> T2, std::span<const float> T3, std::span<const float> T4,
                 float P, int LPRINT, std::span<float, 4> C, int& IERR) = nullptr;
  // Body conditions from the finite-element nodes the NBDY bodies sit on:
  // STATE (12 per body), ACCSTA (6), ACCLOC (6 doubles); KANAL the analysis
  // code, ND the words per node of the node matrices XNOD, XCOR the node
  // coordinates (3 per node), VEL and ACC by degree of freedom, IQAVBO the
  // connection records (11 per body), TINBOD the 3 x 3 orientation per body.
  void (*qavcnd)(int KANAL, int ND, int NBDY, std::span<const std::int32_t> MNPC,
                 std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
                 std::span<const double> XNOD, std::span<const double> XCOR,
                 std::span<const double> VEL, std::span<const double> ACC,
                 std::span<const std::int32_t> IQAVBO, std::span<const double> TINBOD,
                 std::span<float> STATE, std::span<float> ACCSTA, std::span<double> ACCLOC,
                 int LPRINT, int& IERR) = nullptr;
  // The prescribed motions of body IBODY for storage step ISTEP.
  void (*qavmot)(int IBODY, int ISTEP, std::span<std::int32_t> IWORK, f1view<float> RWORK,
                 f1view<double> DWORK, std::span<const std::int32_t> IPDMS, int LPRINT,
                 int& IERR) = nullptr;
  // Write the current block of the body time-series buffer to its file
  // (buftsf) and read block step.block back (tsfbuf).
  BodyStepEntry buftsf = nullptr, tsfbuf = nullptr;
  // State update, velocities, wave-frequency motions, prescribed positions,
  // winch controllers, mooring-line forces, and the body system matrices and
  // force vectors of step.mode (arrays 706 to 710).
  BodyStepEntry upd_state = nullptr, bodvel = nullptr, premo1 = nullptr,
                upd_presc_pos = nullptr, runwi = nullptr, gelifo = nullptr, symatr = nullptr;
  // The 6 x 6 force-model stiffness K6 of body IBODY (NE coupled degrees of
  // freedom, NCB coupled bodies) by perturbation of its static force model;
  // POS, A150, T the body arrays 22, 150 and 664, NCOMP word 220 of the
  // body-system control array.
  void (*body_stiffness)(std::span<std::int32_t> IWORK, f1view<float> RWORK,
                         f1view<double> DWORK, std::span<const std::int32_t> IPDMS,
                         std::span<float> POS, std::span<float> A150, std::span<float> T,
                         int NCB, int IBODY, int NE, std::span<double> K6, int NCOMP, int LPRINT,
                         int& IERR) = nullptr;
};

ForceModelEntries& force_model_entries();

// The entries back to the built routines; for tests.
void force_model_entries_reset();

// The entries as the body equation system calls them; an unset entry writes
// "<name> not available yet" on LPRINT and sets IERR = -1.
void call_masdhf(std::span<float> M, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, int LPRINT, int& IERR);
void call_maddhf(std::span<float> A, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, std::span<const float> TDHF, std::span<const float> R,
            const ComponentStore& STORE, int ROW, std::span<const std::int32_t> IDX,
            std::span<const float> TABLES, int IBODY, int MODE, int IKIN,
            std::span<const float> X1, std::span<const float> X2, int LPRINT, int& IERR);
void call_calvmd(int N, std::span<const float> X, std::span<const float> T1, std::span<const float> T2,
            std::span<const float> T3, std::span<const float> T4, float P, int LPRINT,
            std::span<float, 4> C, int& IERR);
// The body conditions (QAVCND) through the record.
void call_qavcnd(int KANAL, int ND, int NBDY, std::span<const std::int32_t> MNPC,
                 std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MADOF,
                 std::span<const double> XNOD, std::span<const double> XCOR,
                 std::span<const double> VEL, std::span<const double> ACC,
                 std::span<const std::int32_t> IQAVBO, std::span<const double> TINBOD,
                 std::span<float> STATE, std::span<float> ACCSTA, std::span<double> ACCLOC,
                 int LPRINT, int& IERR);
void QAVMOT(int IBODY, int ISTEP, std::span<std::int32_t> IWORK, f1view<float> RWORK,
            f1view<double> DWORK, std::span<const std::int32_t> IPDMS, int LPRINT, int& IERR);
void BUFTSF(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR);
void TSFBUF(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR);
void UPD_STATE(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
               std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
               int& IERR);
void BODVEL(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR);
void PREMO1(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR);
void UPD_PRESC_POS(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
                   std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
                   int& IERR);
void RUNWI(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
           std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
           int& IERR);
void GELIFO(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR);
void SYMATR(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
            std::span<const std::int32_t> IPDMS, const BodyStepValues& step, int LPRINT,
            int& IERR);
void BODY_STIFFNESS(std::span<std::int32_t> IWORK, f1view<float> RWORK, f1view<double> DWORK,
                    std::span<const std::int32_t> IPDMS, std::span<float> POS,
                    std::span<float> A150, std::span<float> T, int NCB, int IBODY, int NE,
                    std::span<double> K6, int NCOMP, int LPRINT, int& IERR);

}  // namespace tendra
