#include "static_module/system_arrays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"
#include "fem/material_memory.h"

namespace tendra {

namespace {

enum class Kind { I, S, D };

int words_per_element(Kind k) {
  return k == Kind::D ? INSPAR(7) : (k == Kind::S ? INSPAR(6) : INSPAR(5));
}

int at_least_1(std::int64_t n) {
  return static_cast<int>(std::max<std::int64_t>(n, 1));
}

// The 3-D seafloor grid read by the bottom-geometry input.
constexpr int kBottomGrid[3] = {335, 336, 337};

}  // namespace

void PUTDP1(std::span<std::int32_t> IWA, int N, int I, double VALUE) {
  int pos = 0;
  int ierr = 0;
  DMSADR(IWA, N, pos, 100, ierr);
  if (ierr != 0) {
    ERRRTN("PUTDP1", 100, INSPAR(2), ierr);
    return;
  }
  dble_view(IWA)(pos + I - 1) = VALUE;
}

namespace {

// Drag-chain records of 3 N + 16 values, N = 50 lay points.
constexpr int kDragPoints = 50;
constexpr int kDragRecord = 3 * kDragPoints + 16;

// What the steps of the system-array set-up share: the arguments, and the
// definition of an array with its recorded start.
struct SystemArraysCall {
  std::span<std::int32_t> IWA;
  const SystemTexts& texts;
  const SystemSizes& sz;
  int& ISOLVR;
  const SystemConstants& constants;
  std::span<std::int32_t> IPTR;
  const int unit;
  int& IERR;

  // Defines array n with `count` elements, clears it and records its start.
  bool define(int n, std::int64_t count, Kind kind) const {
    if (IERR != 0) return false;
    const int nwpe = words_per_element(kind);
    int pos = 0;
    int ierr = 0;
    const int label = 1000 + n;
    if (count > INT32_MAX / nwpe) {
      ierr = -1;
    } else {
      DEFAL1(IWA, n, static_cast<int>(count), nwpe, pos, label, ierr);
    }
    if (ierr != 0) {
      IERR = -1;
      ERRRTN("ALLSYS", label, unit, IERR);
      unit_write(unit, "");
      unit_write(unit, Line().X(5).A("ERROR RETURN FROM ROUTINE DEFAL1/DEFAL5 ").str());
      return false;
    }
    if (n >= 1 && static_cast<std::size_t>(n) <= IPTR.size())
      IPTR[static_cast<std::size_t>(n - 1)] = pos;
    const std::int64_t first = (static_cast<std::int64_t>(pos) - 1) * nwpe;
    const std::int64_t words = count * nwpe;
    std::fill_n(IWA.begin() + first, words, 0);
    return true;
  }
  int position(int n) const { return IPTR[static_cast<std::size_t>(n - 1)]; }
  void key(int e, std::int32_t v) const {
    IWA[static_cast<std::size_t>(position(kKeyparArray) + e - 2)] = v;
  }
  float env(std::size_t k) const {
    return k <= constants.environment.size() ? constants.environment[k - 1] : 0.0F;
  }
  float bot(std::size_t k) const {
    return k <= constants.bottom.size() ? constants.bottom[k - 1] : 0.0F;
  }
};

// The named arrays, then the numbered integer arrays, in booking order.
void define_system_integer_arrays(const SystemArraysCall& c) {
  const SystemSizes& sz = c.sz;
  const std::int64_t nseg = sz.NSEG;
  const std::int64_t nel = sz.NELSTR;
  const auto define = [&c](int n, std::int64_t count, Kind kind) { c.define(n, count, kind); };
  define(kKeyparArray, kKeyparWords, Kind::I);
  define(kMparArray, kMparWords, Kind::I);
  define(26, nseg * 27, Kind::I);                // IASEDA
  define(29, nseg + 1, Kind::I);                 // IPSTFD
  define(31, nel, Kind::I);                      // IASNC
  define(33, at_least_1(3LL * sz.NODCOM), Kind::I);  // INOCOM
  define(343, sz.NNOD, Kind::I);                 // MNPEX
  define(51, 2LL * sz.NTLIN, Kind::I);           // LINFEM
  define(57, 2LL * sz.NSNOD, Kind::I);           // NODSUP
  define(58, nseg * 3, Kind::I);                 // ICMPSG
  define(59, at_least_1(sz.NODCOM), Kind::I);    // ICMPNO
  define(70, at_least_1(2LL * (sz.NCONB + sz.NCONF2)), Kind::I);  // IBCOEL
  define(83, at_least_1(2LL * sz.NGENCR), Kind::I);               // IPPOFL
  define(84, at_least_1(4LL * sz.NGENCR), Kind::I);               // IPOFLO
  define(35, at_least_1(3LL * sz.NCONB), Kind::I);                // ICONB
  define(36, at_least_1(6LL * sz.NCONF2), Kind::I);               // ICONF2
  define(48, 3, Kind::I);                                         // IRIGEO
  define(49, at_least_1(sz.NMRSEG), Kind::I);                     // MRLINE
  define(50, at_least_1(4LL * sz.NTBRAN), Kind::I);               // IBRADA
  define(300, at_least_1(7LL * sz.NSURFE), Kind::I);              // MCNTCE
  define(301, at_least_1(2LL * sz.NNCNOE), Kind::I);              // LCNTCE
  define(302, at_least_1(2LL * sz.NNCLIE), Kind::I);              // LELCTE
  define(303, at_least_1(2LL * sz.NNCNTY), Kind::I);              // IPCNTY
  define(304, at_least_1(sz.NICNT), Kind::I);                     // ICNTCT
  define(309, at_least_1(sz.NTNTYP), Kind::I);                    // ICMPTN
  define(314, at_least_1(sz.NNCNTY), Kind::I);                    // ICMPCO
  define(316, at_least_1(sz.NNCNOE), Kind::I);                    // NROLCP
  define(317, at_least_1(6LL * sz.NSPR), Kind::I);                // ISPRIN
  define(319, at_least_1(static_cast<std::int64_t>(sz.NTLIN + 2) * sz.NAKC), Kind::I);  // IAKCLI
  define(341, at_least_1(6LL * sz.NSNOD), Kind::I);                // ISNDOF
  define(329, at_least_1(11LL * sz.NSBODY), Kind::I);              // IQAVBO
}

// The real and double precision arrays with the later integer ones, in
// booking order.
void define_system_value_arrays(const SystemArraysCall& c) {
  const SystemSizes& sz = c.sz;
  const std::int64_t nseg = sz.NSEG;
  const std::int64_t nel = sz.NELSTR;
  const auto define = [&c](int n, std::int64_t count, Kind kind) { c.define(n, count, kind); };
  define(27, nseg * 41, Kind::S);                                  // RASEDA
  define(28, sz.NSTDAT, Kind::S);                                  // STFDAT
  define(34, std::max<std::int64_t>(21LL * sz.NODCOM, 21), Kind::S);  // RNOCOM
  define(37, at_least_1(sz.NSTIF + 4LL * sz.NCONF2), Kind::D);    // STDACO
  define(kRkeyArray, kRkeyWords, Kind::S);                         // RKEY
  define(85, at_least_1(sz.NGSDAT), Kind::S);                      // RPOFLO
  define(374, sz.NSTDAT, Kind::D);
  define(76, 6LL * std::max(sz.NVES, 1), Kind::D);
  define(305, at_least_1(sz.NRCNT), Kind::S);                      // RCNTCT
  define(308, at_least_1(5LL * sz.NTNTYP), Kind::S);               // TENSIO
  define(310, at_least_1(24LL * sz.key55), Kind::I);
  define(311, at_least_1(66LL * sz.key55), Kind::D);
  define(318, at_least_1(sz.spring_data), Kind::D);                // RSPRIN
  define(320, at_least_1(4LL * sz.NAKC), Kind::S);                 // RAKCLI
  define(321, nel * 8, Kind::S);
  define(330, at_least_1(9LL * sz.NSBODY), Kind::D);               // TINBOD
  define(339, at_least_1(6LL * sz.NSBODY), Kind::S);               // SISIK
  define(390, nel * 2, Kind::I);
  define(391, 2, Kind::I);
  define(392, nel * 10 + 2, Kind::D);                              // DALOCO
  if (sz.key86 >= 0) {
    define(365, sz.key86 == 0 ? 4 : 4LL * sz.key86, Kind::I);
    define(366, sz.key86 == 0 ? 4 : 4LL * sz.key86, Kind::S);
    define(367, sz.key86 == 0 ? 1 : nel, Kind::I);
  }
  define(371, sz.key88 < 1 ? 1 : static_cast<std::int64_t>(kDragRecord) * sz.key88, Kind::D);
  define(394, at_least_1(6LL * sz.key99), Kind::I);
  define(395, at_least_1(sz.key100), Kind::D);
  // The beams' hysteresis states of the moment jump at reversed loading,
  // per element when the model holds them (the switch of KEYPAR 48): flags
  // and curvature states A and B, which the time domain takes on from the
  // statics.
  const std::int64_t hysteresis = sz.ICMETH == 5 && sz.IMFT > 0 ? nel : 1;
  define(kHysteresisFlags, 6 * hysteresis, Kind::I);
  define(kHysteresisStateA, 12 * hysteresis, Kind::D);
  define(kHysteresisStateB, 12 * hysteresis, Kind::D);
}

void set_system_keypar(const SystemArraysCall& c) {
  const SystemSizes& sz = c.sz;
  const SystemTexts& texts = c.texts;
  const auto key = [&c](int e, std::int32_t v) { c.key(e, v); };
  const auto key_text = [&c](int e, std::string_view text) {
    std::string t(text.substr(0, std::min<std::size_t>(text.size(), 8)));
    t.resize(8, ' ');
    pack_text(t, c.IWA.subspan(static_cast<std::size_t>(c.position(kKeyparArray) + e - 2), 2));
  };
  const auto ident = [](std::string_view id) {
    std::string t(id.substr(0, std::min<std::size_t>(id.size(), 6)));
    t.resize(6, ' ');
    return t + "  ";
  };
  key(1, sz.NSEG);
  key(2, 27);
  key(3, 41);
  key(4, sz.NSTDAT);
  key(5, sz.NTBRAN);
  key(6, 13);
  key(7, sz.NNODIS);
  key(8, sz.NODCOM);
  key(9, sz.NCONB);
  key(10, sz.NCONF2);
  key(11, sz.NSTIF);
  key(12, 20);
  key(14, sz.NMRSEG);
  key(15, sz.NTLIN);
  key(16, sz.NCUR);
  key(17, sz.key17);
  key(18, sz.IATYPS);
  key(19, sz.NSNOD);
  key(20, 3);
  key(21, sz.NBOUN);
  key_text(22, texts.UT);
  key_text(24, texts.UL);
  key_text(26, texts.UM);
  key_text(28, texts.UF);
  key_text(30, ident(texts.IDSYS));
  key_text(32, ident(texts.IDRUN));
  key_text(34, sz.NSBODY > 0 ? std::string("QAVO    ") : ident(texts.IDENV));
  key(36, sz.ICURIN);
  key(37, sz.IBRASB);
  key(38, sz.IBTANG);
  key(39, sz.NCONN);
  key(40, sz.ICMETH);
  key(42, sz.NIPAR);
  key(43, sz.NRPAR);
  key(44, sz.MAXDGR);
  key(46, sz.LCONS);
  key(48, sz.ICMETH == 5 ? sz.IMFT : 0);
  key(49, sz.NGENCR);
  key(52, sz.IMFT);
  key(53, sz.NVES);
  key(54, sz.NGSDAT);
  key(55, sz.key55);
  key(57, sz.NNCNTY);
  key(58, sz.NICNT);
  key(59, sz.NRCNT);
  key(60, sz.NSURFE);
  key(61, sz.NNCNOE);
  key(62, sz.NNCLIE);
  key(63, sz.NNROLE);
  key(65, sz.NTNTYP);
  key(67, sz.NSPR);
  key(68, sz.NAKC);
  key(69, sz.NELSTR);
  key(71, sz.NSBODY);
  key(72, sz.IBOT3D);
  key(74, sz.NRICON);
  key(78, sz.key78);
  key(79, sz.key79);
  key(85, sz.key85);
  key(86, sz.key86);
  key(88, sz.key88);
  key(89, kDragPoints);
  key(93, sz.key93);
  key(94, sz.key94);
  key(95, sz.key95);
  key(99, sz.key99);
  key(100, sz.key100);
  key(101, sz.key101);
}

// Global springs need the skyline solver; soil points are evaluated by the
// seafloor routine only for IBTANG = 2.
void check_system_solver_and_soil(const SystemArraysCall& c) {
  const SystemSizes& sz = c.sz;
  const int unit = c.unit;
  if (sz.NSPR > 0 && c.ISOLVR != 1) {
    unit_write(unit, Line().X(4).A("***  WARNING ***").str());
    unit_write(unit, "");
    unit_write(unit, Line()
                         .X(4)
                         .A("Impossible to combine global springs with ")
                         .A("Sparse matrix technology")
                         .str());
    unit_write(unit, "Skyline matrix technology will be applied!");
    c.ISOLVR = 1;
  }
  if (sz.key79 > 0 && sz.IBTANG != 2) {
    unit_write(unit, Line().X(4).A("***  WARNING ***").str());
    unit_write(unit, "");
    unit_write(unit, Line()
                         .X(4)
                         .A("Pipe-soil components are evaluated with the seafloor option ")
                         .A("IBTANG = 2 only;")
                         .str());
    unit_write(unit, Line().X(4).A("IBTANG =").I(sz.IBTANG, 6).A(": the soil will not be evaluated!").str());
  }
  c.key(75, c.ISOLVR);
}

bool check_system_bottom_grid(const SystemArraysCall& c) {
  const SystemSizes& sz = c.sz;
  const int unit = c.unit;
  if (sz.IBOT3D == 0) return true;
  bool grid = true;
  for (const int n : kBottomGrid) grid = grid && DMSINF(c.IWA, n, 1) > 0;
  if (grid) return true;
  unit_write(unit, "");
  unit_write(unit, Line().X(3).A("*** ERROR in ").A("ALLSYS").A(": IBOT3D =").I(sz.IBOT3D, 6).str());
  unit_write(unit, Line().X(3).A("    but 3D bottom geometry file has not been read").str());
  c.IERR = -2;
  ERRRTN("ALLSYS", 7000, unit, c.IERR);
  return false;
}

// MPAR's node and dof counts, the seafloor and environment record RKEY,
// the identity node numbering MNPEX, and the next free position and
// capacity of array 392 with the word counts in 391.
void fill_system_records(const SystemArraysCall& c) {
  const SystemSizes& sz = c.sz;
  const SystemConstants& constants = c.constants;
  const std::span<std::int32_t> IWA = c.IWA;
  IWA[static_cast<std::size_t>(c.position(kMparArray) - 1)] = sz.NNOD;
  IWA[static_cast<std::size_t>(c.position(kMparArray) + 1)] = sz.NDOF;
  auto rw = real_view(IWA);
  const float rkey[14] = {constants.GRAVFM, c.env(3), constants.CURFAC, c.bot(1), c.env(1),
                          constants.GRAVAC, c.bot(6), c.bot(2), c.bot(3), c.bot(4), c.bot(5),
                          c.bot(7), c.bot(8), c.bot(9)};
  for (int k = 1; k <= 14; ++k) rw(c.position(60) + k - 1) = rkey[k - 1];
  for (int i = 1; i <= sz.NNOD; ++i) IWA[static_cast<std::size_t>(c.position(343) + i - 2)] = i;
  PUTDP1(IWA, 392, 1, 2.0);
  PUTDP1(IWA, 392, 2, static_cast<double>(static_cast<std::int64_t>(sz.NELSTR) * 10 + 2));
  IWA[static_cast<std::size_t>(c.position(391) - 1)] = 2;
  IWA[static_cast<std::size_t>(c.position(391))] = 2;
}

// The seafloor parameters and the soil arrays, the soil result blocks
// primed for their extremes.
bool define_system_soil_arrays(const SystemArraysCall& c) {
  const SystemSizes& sz = c.sz;
  const std::int64_t nseg = sz.NSEG;
  const std::int64_t nel = sz.NELSTR;
  if (!c.define(344, 10, Kind::S)) return false;  // BOTPAR
  auto rw = real_view(c.IWA);
  for (int k = 1; k <= 10; ++k) rw(c.position(344) + k - 1) = c.bot(static_cast<std::size_t>(k));
  c.define(345, nseg * 15, Kind::I);   // MSOPT
  c.define(346, nseg * 650, Kind::S);  // SOIPAR
  c.define(347, nel, Kind::I);         // IPSCP
  c.define(369, at_least_1(3LL * sz.key79), Kind::I);
  std::int64_t len370 = 1;
  if (std::abs(sz.IBTANG) == 1) len370 = at_least_1(66 * nel);
  else if (sz.IBTANG == 2) len370 = at_least_1(33LL * sz.key79);
  if (!c.define(370, len370, Kind::D)) return false;
  // Blocks of 33 values per soil point: three zeros, nine triplets of 0 and
  // the extreme values, three values left. Only what the array holds.
  const double big = std::pow(10.0, INSPAR(13));
  auto dw = dble_view(c.IWA);
  for (std::int64_t b = 0; b < sz.key79; ++b) {
    for (int t = 0; t < 9; ++t) {
      const std::int64_t v = b * 33 + 4 + 3 * t;  // first value of the triplet
      const double values[3] = {0.0, big, -big};
      for (int j = 0; j < 3; ++j)
        if (v + j <= len370) dw(c.position(370) + v + j - 1) = values[j];
    }
  }
  return true;
}

}  // namespace

void ALLSYS(std::span<std::int32_t> IWA, const SystemTexts& texts, const SystemSizes& sz,
            int& ISOLVR, const SystemConstants& constants, std::span<std::int32_t> IPTR,
            int& NIDATS, int& NRDATS, int& NCMPSG, int unit, int& IERR) {
  IERR = 0;
  NIDATS = 27;
  NRDATS = 41;
  NCMPSG = 3;
  const SystemArraysCall c{IWA, texts, sz, ISOLVR, constants, IPTR, unit, IERR};
  define_system_integer_arrays(c);
  define_system_value_arrays(c);
  if (IERR != 0) return;
  set_system_keypar(c);
  check_system_solver_and_soil(c);
  if (!check_system_bottom_grid(c)) return;
  fill_system_records(c);
  if (!define_system_soil_arrays(c)) return;
  c.define(387, at_least_1(12LL * sz.key101), Kind::I);
  c.define(340, at_least_1(28LL * sz.key101), Kind::D);
}

}  // namespace tendra
