// Preparation of the response storage of a time-domain run: the node and
// element selections of groups E3, E4 and E5 resolved into finite-element
// numbers and written as arrays 6 to 8 of the dynamic result file, the stroke
// calculation of E7 checked, the one-step buffers defined and the array
// numbers of the stored steps fixed (STORES); the model description at the
// head of the dynamic result file (STOKEY).
//
// Numbering on the dynamic result file (Nd, Nf, Nc stored nodes and elements,
// Sd, Sf, Sc stored steps = steps / interval): displacement steps after base
// 15, force steps after 15 + Nd + Sd, curvature steps after that + Nf + Sf,
// the contact description from 21 + Nd + Sd + Nf + Sf + Nc + Sc, the two
// contact result sets after the description's base + 3 and + 3 + Sf. Each
// stored step takes the number after its counter, which starts at the base.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tendra {

// What STORES hands the driver.
struct StorageLayout {
  // Storage intervals (0: not stored) of displacements, forces, curvatures
  // and the stroke.
  int IDISP = 0, IFORC = 0, ICURV = 0, ISTRO = 0;
  // Stored nodes, force elements and curvature elements.
  int NNODD = 0, NELF = 0, NELC = 0;
  // Stored steps of each kind and of the stroke.
  int NSTEPD = 0, NSTEPF = 0, NSTEPC = 0, NSTEPS = 0;
  // Array-number bases of the step arrays, the contact description and the
  // two contact result sets.
  int KDISP = 0, KFORC = 0, KCURV = 0, KCNTD = 0, KCNT1 = 0, KCNT2 = 0;
  // Words of the largest time-series buffer of the transformation after the
  // run.
  long long LTSARR = 0;
  // Stroke: supernode, its global node, IOPSTR, NLINST, SETLEN and the
  // reference point.
  int ISUPST = 0, ISTRND = 0, IOPSTR = 0, NLINST = 0;
  float SETLEN = 0.0f, XREF = 0.0f, YREF = 0.0f;
};

// Resolves the storage selections over the work array IWA (input arrays 101
// to 104, KEYPAR 15, the line model 17, 18, 26, 31, 51 and the supernode
// table 57), writes the selection lists as arrays 6, 7, 8 of the dynamic
// result file (KEYDYN, MPFDYN; KEYDYN(1) counts them), prints them, defines
// the lists 160, 164, 166, the buffers 161, 165, 167, 263 (with stress-strain
// storage) and 196 (a response not stored gets one word), and fills L for
// NSTEP time steps of an analysis of NDOF values per node and NFVAL force
// values per element. Curvatures are not stored for a model of 3 dofs per
// node (the E5 interval in array 101 becomes 0). A model with contact groups
// (KEYPAR(60)) whose forces are stored gets its contact description (arrays
// 300, 301, 302, 316) written from the description base. IERR 0, or negative
// after a report "STORES": a failed definition (labels 1000 and up), a
// failed transfer (2000 and up, after "FILE HANDLING ERROR"), or a stroke
// request that cannot be served (3000).
void STORES(std::span<std::int32_t> IWA, std::span<std::int32_t> KEYDYN,
            std::span<std::int32_t> MPFDYN, int NDOF, int NFVAL, int NSTEP, StorageLayout& L,
            int unit, int& IERR);

// Makes layout L, laid for a run longer than the NDONE steps that ran (the
// run ended when its slug had left the line), that of a run of NDONE steps:
// the stored-step counts follow NDONE; the file-pointer table MPFDYN moves
// the written force, curvature and contact arrays (NCONT contact groups)
// down to that run's numbers, and the stroke samples in STROKE (two halves)
// move with it. KCNT1 and KCNT2, the numbers of the last contact arrays
// written, follow their blocks. The step arrays of the steps that did not
// run were never written, so no record is read or written.
void shorten_storage_layout(std::span<std::int32_t> MPFDYN, int NDONE, int NCONT,
                            std::span<float> STROKE, StorageLayout& L, int& KCNT1, int& KCNT2);

// Starts the dynamic result file (unit INSPAR(24)) afresh for maxdyn arrays:
// the key record and the identifiers written, no table entry of an earlier
// run kept, KEY(1) counting from 0. IERR from PUTKAR.
void start_dynamic_result_file(std::span<std::int32_t> KEY, std::span<std::int32_t> MFP,
                               std::span<const std::string> IDLIST, int maxdyn, int& IERR);

// Writes the head of the dynamic result file from the work array IWA:
// arrays 1 (IPDYN, 60 words), 2 (array 100, 45), 3 (array 52), 4 (KEYPAR,
// 150 words, its words 21 to 34 written as 0; the model's KEYPAR is not
// changed), 5 (MPAR, 25), 9 (array 51), 10 (array 31), 11 (array 17), 12
// (array 18), 13 (HEAD, 20 reals, whose words 2, 3, 4 and 6 are set here from
// words 3, 1, 2 and 6 of RKEY), 14 (array 26) and 15 (real array 27), each
// counted in KEYDYN(1). Words a model array lacks are written as 0. IERR 0,
// or negative after "FILE TRANSFER IN ERROR" and a report "STOKEY".
void STOKEY(std::span<std::int32_t> KEYDYN, std::span<std::int32_t> MPFDYN,
            std::span<std::int32_t> IWA, std::span<float> HEAD, int unit, int& IERR);

}  // namespace tendra
