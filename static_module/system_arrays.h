// The arrays of the finite-element system model: ALLSYS defines every array
// that the system generation fills, writes its start into the system-array
// pointer table and fills the key records KEYPAR, MPAR, RKEY and BOTPAR;
// PUTDP1 stores one double-precision element of a numbered array.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

inline constexpr int kKeyparArray = 15;
inline constexpr int kMparArray = 16;
inline constexpr int kRkeyArray = 60;
// Words of the key records KEYPAR, MPAR and RKEY.
inline constexpr int kKeyparWords = 150, kMparWords = 50, kRkeyWords = 15;
inline constexpr int kSystemPointerSlots = 399;

// The counts and options of the riser system that ALLSYS stores in KEYPAR
// (element numbers in the comments) and that size the arrays.
struct SystemSizes {
  int NNOD = 0, NELSTR = 0, NDOF = 0;
  int NSEG = 0;       // 1
  int NSTDAT = 0;     // 4
  int NTBRAN = 0;     // 5
  int NNODIS = 0;     // 7
  int NODCOM = 0;     // 8
  int NCONB = 0;      // 9
  int NCONF2 = 0;     // 10
  int NSTIF = 0;      // 11
  int NMRSEG = 0;     // 14
  int NTLIN = 0;      // 15
  int NCUR = 0;       // 16
  int key17 = 0;      // 17
  int IATYPS = 0;     // 18
  int NSNOD = 0;      // 19
  int NBOUN = 0;      // 21
  int ICURIN = 0;     // 36
  int IBRASB = 0;     // 37
  int IBTANG = 0;     // 38
  int NCONN = 0;      // 39
  int ICMETH = 0;     // 40
  int NIPAR = 0;      // 42
  int NRPAR = 0;      // 43
  int MAXDGR = 0;     // 44
  int LCONS = 0;      // 46
  int NGENCR = 0;     // 49
  int IMFT = 0;       // 52 (and 48 when ICMETH is 5)
  int NVES = 0;       // 53
  int NGSDAT = 0;     // 54
  int key55 = 0;      // 55
  int NNCNTY = 0;     // 57
  int NICNT = 0;      // 58
  int NRCNT = 0;      // 59
  int NSURFE = 0;     // 60
  int NNCNOE = 0;     // 61
  int NNCLIE = 0;     // 62
  int NNROLE = 0;     // 63
  int NTNTYP = 0;     // 65
  int NSPR = 0;       // 67
  int NAKC = 0;       // 68
  int NSBODY = 0;     // 71
  int IBOT3D = 0;     // 72
  int NRICON = 0;     // 74
  int key78 = 0, key79 = 0, key85 = 0, key86 = 0, key88 = 0;
  int key93 = 0, key94 = 0, key95 = 0, key99 = 0, key100 = 0, key101 = 0;
  int spring_data = 0;  // length of RSPRIN
};

// Texts and values that ALLSYS packs or copies: the three identifiers (6
// characters), the unit names of time, length, mass and force (8), the
// gravity values, the environment record (1 WDEPTH, 3 WATDEN) and the ten
// seafloor values in input order.
struct SystemTexts {
  std::string_view IDSYS, IDRUN, IDENV;
  std::string_view UT, UL, UM, UF;
};
struct SystemConstants {
  float GRAVFM = 0, GRAVAC = 0, CURFAC = 0;
  std::span<const float> environment;  // at least 3 values
  std::span<const float> bottom;       // 10 values
};

// Creates the system arrays in their fixed order and fills the key records.
// IPTR (one-based by array number, kSystemPointerSlots entries) receives the
// start of every array created. ISOLVR is set to 1 when global springs meet
// sparse storage. NIDATS, NRDATS, NCMPSG return 27, 41 and 3. IERR -1 when a
// definition fails (the arrays defined so far stay), -2 when the 3-D
// seafloor is requested and its grid was not read.
void ALLSYS(std::span<std::int32_t> IWA, const SystemTexts& texts, const SystemSizes& sizes,
            int& ISOLVR, const SystemConstants& constants, std::span<std::int32_t> IPTR,
            int& NIDATS, int& NRDATS, int& NCMPSG, int unit, int& IERR);

// Element I of double-precision array N := VALUE. A failed address lookup is
// reported ("PUTDP1", label 100) on the print unit and nothing is stored.
void PUTDP1(std::span<std::int32_t> IWA, int N, int I, double VALUE);

}  // namespace tendra
