// The body storage: the process-wide store that the body-motion code keeps
// beside the work array, in three groups sized by ALLOCATE_STOR: per-body
// copies of the dynamic body state handed to user routines and the force
// components of the force summation; the user-routine items (library names
// and routine handles); the state columns (reference points and the current
// at them). A few scalars travel with every user-routine call. Arrays are
// stored by columns, column i (from 1) starting at element (i - 1) * rows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/one_based.h"

namespace tendra {

// Body group, extent NBODY.
struct StorageBodies {
  std::vector<float> STOR_BDY_STATE;   // 12 x NBODY, body array 661
  std::vector<float> STOR_BDY_TRANSF;  // 9 x NBODY, body array 664
  std::vector<float> STOR_BDY_MOTION;  // 6 x NBODY, body array 715
  std::vector<float> STOR_FORCE;       // 6 x NCOMP x NBODY
  std::vector<std::int32_t> STOR_BDY_KIND;   // IKBDY word 5 of each body
  std::vector<std::int32_t> STOR_BDY_WORD9;  // IKBDY word 9 of each body
  std::vector<float> copy_81;          // 7 x NBODY, body array 81 as reals
  std::vector<float> copy_24;          // 3 x NBODY
  std::vector<float> copy_662;         // 108 x NBODY
  std::vector<float> copy_666;         // 6 x NBODY
  std::vector<float> copy_684;         // 12 x NBODY
  int ncomp = 0;                       // middle extent of STOR_FORCE
  bool allocated = false;
};

// Item group, extent NITEM (at least 1).
struct StorageItems {
  std::vector<std::int32_t> STOR_ITEM_HANDLE;
  std::vector<std::int32_t> STOR_ITEM_HANDLE2;
  std::vector<std::string> STOR_ITEM_NAME;            // 120 characters each
  std::vector<std::int32_t> STOR_ITEM_NAME_PACKED;    // packed_rows x NITEM
  std::vector<std::int32_t> STOR_ITEM_INFO;           // 4 x NITEM
  int packed_rows = 0;                                // 120 / NCPW
  bool allocated = false;
};

// State-column group, extent NCOLS (at least 1).
struct StorageColumns {
  std::vector<float> STOR_COL_POS;      // 3 x NCOLS: x, y, z of each column
  std::vector<float> STOR_COL_CURRENT;  // 3 x NCOLS: current velocity there
  bool allocated = false;
};

// The scalars; all 0 after ALLOCATE_STOR except the set-up-done flag.
struct StorageScalars {
  float STOR_TIME = 0.0F;
  int STOR_MODE = 0;
  // The selection of STOR_SELECT.
  int body = 0, kind = 0, word9 = 0;
  // The counters of STOR_COPY_BODIES.
  int count = 0, isub = 0;
  bool newblk = false;
  int iopt = 0;
  // The set-up values of STOR_SETUP.
  int mode = 0, nbody = 0, nstep = 0, nstore = 0;
  float dt = 0.0F, rhow = 0.0F, rhoa = 0.0F, grav = 0.0F, depth = 0.0F;
};

// Allocated sizes and reallocation marks of the three groups (0 = bodies,
// 1 = items, 2 = columns), the flag that the libraries have been opened, and
// the single-output switch (the library opener's messages go to the print
// unit only).
struct StorageState {
  int size[3] = {0, 0, 0};
  bool marked[3] = {false, false, false};
  bool setup_done = false;
  bool single_output = false;
};

StorageBodies& stor_bodies();
StorageItems& stor_items();
StorageColumns& stor_columns();
StorageScalars& stor_scalars();
StorageState& stor_state();

// The store back to the start of a run: nothing allocated, sizes 0, flag
// unset; for tests.
void body_storage_reset();

// Sizes the three groups for NBODY bodies of NCOMP force components, NITEM
// items, NCOLS state columns and NCPW characters per packed word: a group
// is released and allocated again only when its count exceeds its size; the
// handles and all scalars are cleared in every case. IERR -1 after a failed
// allocation (labels 210, 220, 230; 100 when the release failed), reported
// through ERRWAR on LUNIT; earlier groups stay allocated.
void ALLOCATE_STOR(int NBODY, int NCOMP, int NITEM, int NCOLS, int NCPW, int LUNIT, int& IERR);

// Releases the groups marked for reallocation. IERR -1 after a failed
// release (labels 110, 120, 130).
void DEALLOCATE_STOR(int LUNIT, int& IERR);

// Records the set-up values and each body's motion kind (IKBDY word 5) and
// ninth word from the NBODY body records of LREC words, then copies the body
// arrays with time 0 (STOR_COPY_BODIES). IWA, RWA: the body-system work
// array; IPDMS its array start table (entry N the first word of body
// array N).
void STOR_SETUP(std::span<const std::int32_t> IWA, f1view<const float> RWA,
                std::span<const std::int32_t> IPDMS, int LREC,
                std::span<const std::int32_t> IKBDY, int MODE, int NBODY, int NSTEP, int NSTORE,
                float DT, float RHOW, float RHOA, float GRAV, float DEPTH);

// Stores TIME and the counters, then copies body arrays 661, 664, 715, 81
// (integers as reals), 24, 662, 666 and 684 block by block into the body
// group, for NBODY = word 26 of body array 11. Bodies beyond the allocated
// size and arrays without a start are left alone.
void STOR_COPY_BODIES(std::span<const std::int32_t> IWA, f1view<const float> RWA,
                      std::span<const std::int32_t> IPDMS, float TIME, int COUNT, int ISUB,
                      bool NEWBLK, int IOPT);

// Makes body IBDY (1..NBODY) the current body.
void STOR_SELECT(int IBDY);

// STOR_MODE = K.
void STOR_SET_FLAG(int K);

}  // namespace tendra
