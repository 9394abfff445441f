// The coupled vessel-body model in the co-simulation federation: its items as
// objects of the ZUV classes. HLA_COUPLED_SETUP runs in three phases that the
// federation set-up calls between its synchronisation points: 2 the handles,
// publication, subscription, the object-handle tables and the registration
// of every marked item with its sizes; 3 the value buffers, the first values
// of every registered object and the divestiture of the attributes other
// federates drive; 4 the discovery of the imported forces and bodies. The
// results stay in the handle tables of coupling/hla_coupled_tables.h.
#pragma once

#include <cstdint>
#include <span>

#include "coupling/coupled_model_positions.h"

namespace tendra {

// The set-up's arguments 1 to 67 but 52 (PHASE), in their order: mostly the
// coupled model's nested arrays as INI_COUPLED_QAVO locates them (the number
// in the comment), all one-based by word.
struct CoupledSetupArguments {
  std::span<std::int32_t> IDB;  // 1-3: the whole nested database, handed to user routines
  std::span<float> RDB;
  std::span<double> DDB;
  std::span<std::int32_t> IA332;        // 4: numbered array 332
  std::span<const std::int32_t> ICTRL;  // 5: 11, the control array
  std::span<const float> RCTRL;         // 6: 12 (1 gravity, 4 water depth)
  std::span<const std::int32_t> ITEXT;  // 7: 13, texts as 4-character words
  std::span<const std::int32_t> IWAVE;  // 8: 650
  std::span<const std::int32_t> IWEXP;  // 9: 657
  std::span<const float> RWAVE;         // 10: 658
  int NIKBDY = 0;                       // 11, 12: words per body record
  int NIRBDY = 0;
  std::span<const std::int32_t> IKBDY;  // 13: 20
  std::span<const std::int32_t> IRBDY;  // 14: 21
  int NB = 0;                           // 15
  std::span<float> BSTATE;              // 16: 22, six values per body (set in phase 4)
  std::span<const std::int32_t> IEXF;   // 17, 18: 47, 48 (attack points set in phase 4)
  std::span<float> REXF;
  std::span<const std::int32_t> IDPS;  // 19, 20: 43, 44
  std::span<const float> RDPS;
  std::span<const std::int32_t> ICPL;  // 21, 22: 53, 54
  std::span<const float> RCPL;
  int NDHF = 0;                        // 23: control word 219
  std::span<const std::int32_t> IDHF;  // 24-27: 99, 51, 52, 77
  std::span<const std::int32_t> IDHSEG;
  std::span<const float> RDHSEG;
  std::span<const float> RPOINT;
  std::span<const std::int32_t> ISPF;  // 28, 29: 45, 46
  std::span<const float> RSPF;
  std::span<const std::int32_t> ITHR;  // 30, 31: 49, 50
  std::span<const float> RTHR;
  std::span<const std::int32_t> IPOS;  // 32, 33: 41, 42
  std::span<const float> RPOS;
  std::span<const float> BTRANS;        // 34: 664, nine values per body by columns
  float TSTART = 0.0F;                  // 35
  float TIME = 0.0F;                    // 36: forces and thrusters are evaluated at TIME
  // 37-42, the cable line systems as the cable solver's callers keep them
  // (coupling/hla_coupled_steps.h, LineSystemTables, says what lies where):
  std::span<const std::int32_t> LSSYS;      // 73, the line index record
  std::span<const std::int32_t> LSLINES;    // 74, the line integer table
  std::span<const float> LSPROP;            // 75, the line real table
  std::span<const std::int32_t> LSLINEREC;  // 95, the cable solver's index table
  std::span<const std::int32_t> LSELMREC;   // 96, its integer pool
  std::span<const double> LSCOORD;          // 98, its double pool
  std::span<const std::int32_t> IDIFF;  // 43, 44: 155 (7 words a body), 156 (5 reals)
  std::span<const float> RDIFF;
  int NWCTL = 0;                       // 45: control word 153
  std::span<const std::int32_t> ICTL;  // 46, 47: 157, 158
  std::span<const float> RCTL;
  int NW204 = 0;  // 48, 49: control words 204 (integer positions of the line
  int NW205 = 0;  // index record) and 205 (rows per pool kind of 95)
  std::span<const float> RCAT;         // 50: 154
  int NLSYS = 0;                       // 51: control word 194
  int IQAVO49 = 0;                     // 53
  std::span<const float> FOURCOMP;     // 54: 785, (re, im) pairs column by column
  float RQAVO50 = 0.0F;                // 55
  std::span<const std::int32_t> IWIN;  // 56, 57: 90, 91
  std::span<const float> RWIN;
  // 58, 59: the long-crested amplitude tables, one (re, im) single-precision
  // pair per component (the 8-byte entries of 763/765 and 764/766 read as
  // their single-precision view).
  std::span<const float> LCAMP1;
  std::span<const float> LCAMP2;
  float LCSCALE = 1.0F;         // 60
  std::span<const float> R760;  // 61, 62: 760, 767
  std::span<const float> R767;
  int N1 = 0;  // 63, 64
  int N2 = 0;
  std::span<float> R715;  // 65, 66: 715, 37
  std::span<std::int32_t> I37;
  int LUNIT = 6;  // 67
};

// The arguments of a dynamic run: the coupled model's nested arrays at the
// module positions POS that INI_COUPLED_QAVO returned for the work array
// IWA (array 331 holding the nested database), each slice as long as the
// nested database holds its array and empty when it holds none (the
// Fourier components of a long-crested sea); NSBODY bodies, TSTART the
// run's start time, TIME that of the first values.
CoupledSetupArguments coupled_setup_arguments(std::span<std::int32_t> IWA,
                                              const CoupledModelPositions& POS, int NSBODY,
                                              float TSTART, float TIME, int LUNIT);

// One phase of the set-up (2, 3 or 4; any other value does nothing after
// the mass-unit check). IERR is left as it was on success and is -1 after a
// failure, with its lines on LUNIT: the mass-unit text, a bridge failure's
// two texts, "ALLOCATION OF HLA ARRAY FAILED", or a line naming the item of
// a damaged model. Handles obtained before a failure stay in the tables;
// work arrays of the call are freed on every return.
void HLA_COUPLED_SETUP(const CoupledSetupArguments& A, int PHASE, int& IERR);

}  // namespace tendra
