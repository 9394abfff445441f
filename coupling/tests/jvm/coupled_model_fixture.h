// A synthetic coupled vessel-body model for the tests of the coupled-model
// federate: two bodies with one item of every kind, written as hand records
// into the nested arrays that HLA_COUPLED_SETUP reads, and the namespaces 1,
// 9 and 19 that name its items.
//
//   body 1 "B1": HLAREF reference point with a positioning force (flag 1,
//     kind 2), one specified force, one thruster, three external forces
//     (kind 1 without flag, kind 3 imported, kind 1 flagged: "ExtFor3_B1"),
//     a two-line kind-1 positioning element and a group of two catenary
//     lines (one detailed, one not), two winches from one record, one
//     FODHF line of two segments (4 and 0 elements), a diffracted wave
//     (1, 4, 10, 30), on the pipe route;
//   body 2 "B2": HLAREF reference point with flag 2 (no positioning force),
//     a kind-4 imported external force, kind-2 and kind-7 positioning
//     elements, an imported body, on the pipe route;
//   coupling elements: type 2 with 10 interior points and both line ends,
//     type 4, type 6; two controllable items (the first a controllable, a
//     connection and a connection point); one cable line system of two
//     lines of two segments; a kind-4 sea of grid 4 and 2 with export.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "bodies/coupled/controllable_items.h"
#include "coupling/hla_coupled_setup.h"
#include "database/namespaces.h"

namespace tendra::test::coupled_model {

inline constexpr int kNB = 2;
inline constexpr int kNIKBDY = 240;
inline constexpr int kNIRBDY = 40;
inline constexpr int kW13 = 0;
inline constexpr int kW14 = 800;
inline constexpr int kW25 = 200;
inline constexpr int kW45 = 4;
inline constexpr int kNSPF = 2;  // word 50
inline constexpr int kNEXT = 3;  // word 54
inline constexpr int kNTHR = 2;  // word 74
inline constexpr int kNCPL = 3;  // word 57
inline constexpr int kW59 = 40;
inline constexpr int kW153 = 20;
inline constexpr int kNCTRL = 2;   // word 154
inline constexpr int kNWINCH = 2;  // word 143
inline constexpr int kNPOS = 3;    // word 148
inline constexpr int kNDHF = 1;    // word 219
inline constexpr int kNLSYS = 1;   // word 194

struct CoupledModel {
  std::vector<std::int32_t> idb = std::vector<std::int32_t>(8, 0);
  std::vector<float> rdb = std::vector<float>(8, 0.0F);
  std::vector<double> ddb = std::vector<double>(4, 0.0);
  std::vector<std::int32_t> a332 = std::vector<std::int32_t>(4, 0);
  std::vector<std::int32_t> ctrl = std::vector<std::int32_t>(300, 0);
  std::vector<float> r12 = std::vector<float>(8, 0.0F);
  std::vector<std::int32_t> text = std::vector<std::int32_t>(3200, pack4("    "));
  std::vector<std::int32_t> a650 = std::vector<std::int32_t>(40, 0);
  std::vector<std::int32_t> a657 = std::vector<std::int32_t>(20, 0);
  std::vector<float> a658 = std::vector<float>(12, 0.0F);
  std::vector<std::int32_t> ikbdy = std::vector<std::int32_t>(kNB * kNIKBDY, 0);
  std::vector<std::int32_t> irbdy = std::vector<std::int32_t>(kNB * kNIRBDY, 0);
  std::vector<float> state = std::vector<float>(6 * kNB, 0.0F);
  std::vector<std::int32_t> a47 = std::vector<std::int32_t>(80, 0);
  std::vector<float> a48 = std::vector<float>(60, 0.0F);
  std::vector<std::int32_t> a43 = std::vector<std::int32_t>(60, 0);
  std::vector<float> a44 = std::vector<float>(20, 0.0F);
  std::vector<std::int32_t> a53 = std::vector<std::int32_t>(kNCPL * kW59, 0);
  std::vector<float> a54 = std::vector<float>(120, 0.0F);
  std::vector<std::int32_t> a99 = std::vector<std::int32_t>(2 * kNDHF * kNB, 0);
  std::vector<std::int32_t> a51 = std::vector<std::int32_t>(40, 0);
  std::vector<float> a52 = std::vector<float>(60, 0.0F);
  std::vector<float> a77 = std::vector<float>(30, 0.0F);
  std::vector<std::int32_t> a45 = std::vector<std::int32_t>(30, 0);
  std::vector<float> a46 = std::vector<float>(40, 0.0F);
  std::vector<std::int32_t> a49 = std::vector<std::int32_t>(30, 0);
  std::vector<float> a50 = std::vector<float>(60, 0.0F);
  std::vector<std::int32_t> a41 = std::vector<std::int32_t>(200, 0);
  std::vector<float> a42 = std::vector<float>(450, 0.0F);
  std::vector<float> a664 = std::vector<float>(9 * kNB, 0.0F);
  // The cable line systems: the line index record, its integer and real
  // tables, the cable solver's index table and pools (cable_line_system).
  std::vector<std::int32_t> a73, a74;
  std::vector<float> a75;
  std::vector<std::int32_t> a95, a96;
  std::vector<float> a97;
  std::vector<double> a98;
  std::vector<std::int32_t> a155 = std::vector<std::int32_t>(7 * kNB, 0);
  std::vector<float> a156 = std::vector<float>(5 * kNB, 0.0F);
  std::vector<std::int32_t> a157 = std::vector<std::int32_t>(kNCTRL * kW153, 0);
  std::vector<float> a158 = std::vector<float>(40, 0.0F);
  std::vector<float> a154 = std::vector<float>(400, 0.0F);
  std::vector<float> a785 = std::vector<float>(2 * 6 * 6, 0.0F);
  std::vector<std::int32_t> a90 = std::vector<std::int32_t>(20, 0);
  std::vector<float> a91 = std::vector<float>(20, 0.0F);
  std::vector<float> amp1 = std::vector<float>(40, 0.0F);
  std::vector<float> amp2 = std::vector<float>(40, 0.0F);
  std::vector<float> a760 = std::vector<float>(8, 0.0F);
  std::vector<float> a767 = std::vector<float>(8, 0.0F);
  std::vector<float> a715 = std::vector<float>(12, 0.0F);
  std::vector<std::int32_t> a37 = std::vector<std::int32_t>(8, 0);
  float time = 0.0F;
  int n1 = 0, n2 = 0;
  int iqavo49 = 0;
  float rqavo50 = 0.0F;
  float lcscale = 1.0F;

  std::int32_t& c(int w) { return ctrl[static_cast<std::size_t>(w - 1)]; }
  // Body record words as the set-ups number them, one above the record's
  // own.
  std::int32_t& kb(int b, int w) {
    return ikbdy[static_cast<std::size_t>((b - 1) * kNIKBDY + w - 2)];
  }
  std::int32_t& rb(int b, int w) {
    return irbdy[static_cast<std::size_t>((b - 1) * kNIRBDY + w - 2)];
  }
  std::int32_t& cp(int i, int w) { return a53[static_cast<std::size_t>((i - 1) * kW59 + w - 1)]; }
  // Word w of controllable item i's record, as the body model numbers it.
  std::int32_t& ct(int i, int w) { return a157[static_cast<std::size_t>((i - 1) * kW153 + w - 1)]; }
  template <class T>
  static T& at(std::vector<T>& v, int w) {
    return v[static_cast<std::size_t>(w - 1)];
  }

  // 30 text words from word W.
  void put_text(int w, const std::string& t) {
    pack_text(t, std::span<std::int32_t>(text).subspan(static_cast<std::size_t>(w - 1), 30));
  }
  void body_text(int b, int k, const std::string& t) { put_text(kW13 + k + (b - 1) * kW14, t); }
  void item_text(int g, int cnt, const std::string& t) {
    put_text(kW13 + kNB * kW14 + 30 * (g + cnt - 1) + 1, t);
  }
  // Word W of cable line system S's record.
  std::int32_t& ls(int S, int W) {
    const int at = a73[kLineSystemRecords - 1] + 22 * (S - 1) + W - 1;
    return a74[static_cast<std::size_t>(at - 1)];
  }
  // Node K's coordinates and element E's end forces of cable line system 1
  // in the double pool.
  double* ls_node(int K) { return &a98[static_cast<std::size_t>(a95[20] - 1 + 3 * (K - 1))]; }
  double* ls_forces(int E) { return &a98[static_cast<std::size_t>(a95[21] - 1 + 6 * (E - 1))]; }
  static constexpr int kLineSystemRecords = 2;

  void mass_unit(const std::string& first, const std::string& second = "    ") {
    c(9) = pack4(first);
    c(10) = pack4(second);
  }

  CoupledSetupArguments arguments(int lunit) {
    CoupledSetupArguments a;
    a.IDB = idb;
    a.RDB = rdb;
    a.DDB = ddb;
    a.IA332 = a332;
    a.ICTRL = ctrl;
    a.RCTRL = r12;
    a.ITEXT = text;
    a.IWAVE = a650;
    a.IWEXP = a657;
    a.RWAVE = a658;
    a.NIKBDY = kNIKBDY;
    a.NIRBDY = kNIRBDY;
    a.IKBDY = ikbdy;
    a.IRBDY = irbdy;
    a.NB = kNB;
    a.BSTATE = state;
    a.IEXF = a47;
    a.REXF = a48;
    a.IDPS = a43;
    a.RDPS = a44;
    a.ICPL = a53;
    a.RCPL = a54;
    a.NDHF = kNDHF;
    a.IDHF = a99;
    a.IDHSEG = a51;
    a.RDHSEG = a52;
    a.RPOINT = a77;
    a.ISPF = a45;
    a.RSPF = a46;
    a.ITHR = a49;
    a.RTHR = a50;
    a.IPOS = a41;
    a.RPOS = a42;
    a.BTRANS = a664;
    a.TIME = time;
    a.LSSYS = a73;
    a.LSLINES = a74;
    a.LSPROP = a75;
    a.LSLINEREC = a95;
    a.LSELMREC = a96;
    a.LSCOORD = a98;
    a.IDIFF = a155;
    a.RDIFF = a156;
    a.NWCTL = kW153;
    a.NW204 = c(204);
    a.NW205 = c(205);
    a.ICTL = a157;
    a.RCTL = a158;
    a.RCAT = a154;
    a.NLSYS = kNLSYS;
    a.IQAVO49 = iqavo49;
    a.FOURCOMP = a785;
    a.RQAVO50 = rqavo50;
    a.IWIN = a90;
    a.RWIN = a91;
    a.LCAMP1 = amp1;
    a.LCAMP2 = amp2;
    a.LCSCALE = lcscale;
    a.R760 = a760;
    a.R767 = a767;
    a.N1 = n1;
    a.N2 = n2;
    a.R715 = a715;
    a.I37 = a37;
    a.LUNIT = lunit;
    return a;
  }
};

// Namespaces 1 (bodies), 9 (force identifiers) and 19 (items) of the model.
inline void fill_namespaces() {
  int ierr = 0;
  NSPFRE();
  NSPINI(19, ierr);
  NSPALC(1, 4, 2, 0, ierr);
  NSPALC(9, 4, 30, 0, ierr);
  NSPALC(19, 10, 30, 0, ierr);
  int index = 0;
  for (const char* b : {"B1", "B2"}) NSPADD(b, index, 1, ierr);
  for (const char* id : {"CTRL1", "CONN1", "CP1", "WINCH1", "END1", "END2"})
    NSPADD(id, index, 19, ierr);
}

// The catenary of the detailed line: parameter 200 from its anchor at
// (0, 50, -350) towards +x.
inline float catenary_height(float x) {
  return -350.0F + 200.0F * (std::cosh(x / 200.0F) - 1.0F);
}

// The values phase 3 sends (the records' reals) and the time 2.0.
inline void add_first_values(CoupledModel& m) {
  using M = CoupledModel;
  m.time = 2.0F;
  m.a91 = {0, 0, 7, 100, 200, 30, 40, 2};
  m.a91.resize(20, 0.0F);
  // Controllable item 1: limits, connection position, its line end.
  m.a158[0] = 1.5F;
  m.a158[1] = 2.5F;
  m.a158[2] = 3.5F;
  m.a158[4] = 2.0F;
  m.a158[5] = 3.0F;
  m.a158[6] = 4.0F;
  m.ct(1, controllable::kCoupling) = 1;
  m.ct(1, controllable::kCouplingEnd) = 2;
  // Specified force: one kind-1 component of 50 whose window closed at 1.
  M::at(m.a45, 1) = 1;
  M::at(m.a45, 3) = 1;
  M::at(m.a45, 4) = 2;
  M::at(m.a45, 6) = 1;
  M::at(m.a46, 8) = 1.0F;
  M::at(m.a46, 9) = 50.0F;
  M::at(m.a46, 10) = 10.0F;
  // Thruster of type 2 at (3, 4, 0) with capacity 5000.
  M::at(m.a49, 2) = 2;
  M::at(m.a50, 1) = 100.0F;
  M::at(m.a50, 2) = 3.0F;
  M::at(m.a50, 3) = 4.0F;
  M::at(m.a50, 5) = 0.5F;
  M::at(m.a50, 6) = 1.0e4F;
  M::at(m.a50, 17) = 5000.0F;
  // ExtFor3_B1 in the body system.
  M::at(m.a47, 42) = 1;
  for (int k = 0; k < 9; ++k)
    M::at(m.a48, 21 + k) =
        std::array<float, 9>{1, 2, 2, 3, 0, 4, 0, 0, 1}[static_cast<std::size_t>(k)];
  // Kind-1 two-line element of body 1 (w = v = 1).
  M::at(m.a41, 4) = 1;
  M::at(m.a41, 5) = 1;
  M::at(m.a42, 4) = 1.2e5F;
  M::at(m.a42, 9) = 5.0F;
  M::at(m.a42, 11) = -2.0F;
  M::at(m.a42, 12) = 300.0F;
  M::at(m.a42, 13) = 50.0F;
  M::at(m.a42, 14) = -350.0F;
  M::at(m.a42, 17) = 50.0F;
  M::at(m.a42, 18) = 8.0e5F;
  M::at(m.a42, 21) = 0.1F;
  M::at(m.a42, 24) = 1.0F;
  // The detailed catenary line (entries 21 and 101): a 6-point profile on
  // the catenary, segments of 3 and 2 elements.
  M::at(m.a41, 24) = 1;
  M::at(m.a41, 25) = 1;
  M::at(m.a41, 35) = 3;
  M::at(m.a41, 36) = 2;
  M::at(m.a41, 46) = 1;
  M::at(m.a42, 102) = 2.0e6F;
  M::at(m.a42, 109) = -5.0F;
  M::at(m.a42, 111) = catenary_height(95.0F);
  M::at(m.a42, 112) = 0.0F;
  M::at(m.a42, 113) = 50.0F;
  M::at(m.a42, 114) = -350.0F;
  M::at(m.a42, 115) = 95.0F;
  M::at(m.a42, 116) = catenary_height(95.0F) + 350.0F;
  for (int seg = 0; seg < 2; ++seg) {
    M::at(m.a42, 131 + seg) = seg == 0 ? 0.1F : 0.08F;
    M::at(m.a42, 133 + seg) = 2.0e11F;
    M::at(m.a42, 135 + seg) = 1.0F;
  }
  for (int p = 1; p <= 6; ++p) {
    const float x = 19.0F * static_cast<float>(p - 1);
    M::at(m.a154, 4 * (p - 1) + 1) = x;
    M::at(m.a154, 4 * (p - 1) + 3) = catenary_height(x);
    M::at(m.a154, 4 * (p - 1) + 4) = 1000.0F * static_cast<float>(p);
  }
  // The plain line (entries 61 and 201): breaking strength 500.
  M::at(m.a42, 202) = 500.0F;
  M::at(m.a42, 204) = 3.0e4F;
  M::at(m.a42, 209) = -5.0F;
  M::at(m.a42, 211) = -2.0F;
  M::at(m.a42, 212) = -100.0F;
  M::at(m.a42, 213) = 50.0F;
  M::at(m.a42, 214) = -350.0F;
  // Body 2: kind 2 (entries 101, 301) in mode 0, kind 7 (121, 351).
  M::at(m.a42, 304) = 700.0F;
  M::at(m.a42, 311) = -100.0F;
  M::at(m.a42, 312) = 1.0F;
  M::at(m.a42, 318) = 1.0F;
  M::at(m.a42, 331) = 9.0e5F;
  M::at(m.a42, 338) = 12.0F;
  M::at(m.a42, 339) = 2.0F;
  M::at(m.a41, 124) = 2;
  M::at(m.a42, 355) = 1.0F;
  for (int k = 0; k < 6; ++k) M::at(m.a42, 361 + k) = static_cast<float>(k + 1);
  M::at(m.a42, 367) = 55.0F;
  M::at(m.a42, 369) = 0.5F;
  M::at(m.a42, 370) = 6.0e5F;
  // Couplings: type 2 with end states 2 and 0 (nothing drawn), end 1 at
  // controllable item 1; type 4 between the two body origins and (1, 0, 0)
  // on body 2; type 6.
  m.cp(1, 27) = 2;
  m.cp(1, 29) = 1;
  M::at(m.a54, 9) = 10.0F;
  M::at(m.a54, 46) = 1.0F;
  M::at(m.a54, 49) = 10.0F;
  M::at(m.a54, 53) = 20.0F;
  M::at(m.a54, 84) = 1.0F;
  M::at(m.a54, 88) = 1.0F;
  M::at(m.a54, 90) = 1.0F;
  M::at(m.a54, 95) = 1.0F;
  M::at(m.a54, 96) = 15.0F;
  M::at(m.a54, 108) = 0.3F;
  M::at(m.a54, 109) = 4.0e5F;
  // FODHF segments: an area of 0.5 from (0, 0, -1) to (4, 0, -1); a volume
  // of 0.0001 at (0, 0, -5) pointing up.
  M::at(m.a52, 1) = 0.5F;
  M::at(m.a52, 5) = -1.0F;
  M::at(m.a52, 6) = 4.0F;
  M::at(m.a52, 8) = -1.0F;
  M::at(m.a52, 21) = 0.0001F;
  M::at(m.a52, 25) = -5.0F;
  M::at(m.a52, 28) = -3.0F;
  // Diffraction reals of body 1.
  m.a156 = {0.5F, 0.25F, 10.0F, 0.0F, 0.0F, 0, 0, 0, 0, 0};
  // Incident-wave table: entry (row, column) = (10 row + column, its negative).
  for (int col = 1; col <= 6; ++col) {
    for (int row = 1; row <= 6; ++row) {
      const auto at = static_cast<std::size_t>(2 * ((col - 1) * 6 + row - 1));
      m.a785[at] = static_cast<float>(10 * row + col);
      m.a785[at + 1] = -static_cast<float>(10 * row + col);
    }
  }
  m.a658[8] = 0.7F;
  m.a658[9] = 0.9F;
  m.iqavo49 = 3;
  m.rqavo50 = 1.25F;
}

// The model as the header describes it, in kilograms.
// The cable line system's geometry: two lines of two elements each, both
// ends of each fixed, in the cable solver's pools; line 1 of section type 1
// from (-100, 0, -150) to (100, 0, -50), 300 long, line 2 of type 2 from
// (0, -100, -150) to (0, 100, -100), 260 long; the free middle nodes start
// below their chords.
inline constexpr std::array<double, 2> kLineLength = {300.0, 260.0};
inline constexpr std::array<std::array<double, 9>, 2> kLineStart = {
    {{-100, 0, -150, 0, 0, -160, 100, 0, -50}, {0, -100, -150, 0, 0, -175, 0, 100, -100}}};
// Cross sections: weight, buoyancy, two drag coefficients, a spare value,
// the diameter and the breaking strength; axial stiffness.
inline constexpr std::array<std::array<float, 7>, 2> kSections = {
    {{1.2F, 0.2F, 0, 0, 0, 0.12F, 9000.0F}, {0.8F, 0.1F, 0, 0, 0, 0.09F, 6000.0F}}};
inline constexpr std::array<float, 2> kSectionEA = {5.0e5F, 3.0e5F};

// The line index record (10 integer positions, control word 204, then 10
// real ones) over the line tables, and one system in the cable solver's
// index table (10 rows a pool kind, control word 205) and pools.
inline void cable_line_system(CoupledModel& m) {
  constexpr int kNR = 10, kRows = 10, kNel = 4, kNnod = 6, kNeq = 6, kNbw = 6;
  m.c(204) = kNR;
  m.c(205) = kRows;
  m.a73.assign(2 * kNR, 1);
  m.a74.clear();
  m.a75.clear();
  const auto put_li = [&](int w, const std::vector<std::int32_t>& v) {
    m.a73[static_cast<std::size_t>(w - 1)] = static_cast<std::int32_t>(m.a74.size()) + 1;
    m.a74.insert(m.a74.end(), v.begin(), v.end());
  };
  const auto put_lr = [&](int w, const std::vector<float>& v) {
    m.a73[static_cast<std::size_t>(kNR + w - 1)] = static_cast<std::int32_t>(m.a75.size()) + 1;
    m.a75.insert(m.a75.end(), v.begin(), v.end());
  };
  std::vector<std::int32_t> rec(22, 0);
  rec[0] = 1;  // first line in the line list
  rec[1] = 2;  // lines
  rec[3] = kNel;
  rec[5] = kNnod;
  rec[6] = 3 * kNnod;
  rec[8] = kNeq;
  rec[9] = kNbw;
  rec[11] = 1;  // exported
  rec[13] = rec[16] = 2;
  rec[14] = rec[17] = 10;
  rec[15] = rec[18] = 1;
  rec[19] = 50;
  std::vector<float> sections;
  for (const auto& t : kSections) sections.insert(sections.end(), t.begin(), t.end());
  put_li(1, {7});
  put_li(2, rec);
  put_li(3, {1, 2});
  put_li(4, {1, 2, 3, 2});
  put_li(5, {1, 1, 1, 1, 1, 1, 1, 1});
  put_li(6, {1, 1, 2, 2});
  put_li(7, {1, 1});
  put_li(8, {0});
  put_li(9, {1, 2, 3, 4});
  put_lr(1, std::vector<float>(12, 0.0F));
  put_lr(3, sections);
  put_lr(4, {kSectionEA[0], kSectionEA[1]});
  put_lr(8, {1.0e-3F, 1.0e-7F});

  m.a95.assign(3 * kRows, 1);
  m.a96.clear();
  m.a97.clear();
  m.a98.clear();
  const auto put_i = [&](int r, const std::vector<std::int32_t>& v) {
    m.a95[static_cast<std::size_t>(r - 1)] = static_cast<std::int32_t>(m.a96.size()) + 1;
    m.a96.insert(m.a96.end(), v.begin(), v.end());
  };
  const auto put_r = [&](int r, const std::vector<float>& v) {
    m.a95[static_cast<std::size_t>(kRows + r - 1)] = static_cast<std::int32_t>(m.a97.size()) + 1;
    m.a97.insert(m.a97.end(), v.begin(), v.end());
  };
  const auto put_d = [&](int r, const std::vector<double>& v) {
    m.a95[static_cast<std::size_t>(2 * kRows + r - 1)] =
        static_cast<std::int32_t>(m.a98.size()) + 1;
    m.a98.insert(m.a98.end(), v.begin(), v.end());
  };
  std::vector<double> coord;
  for (const auto& l : kLineStart) coord.insert(coord.end(), l.begin(), l.end());
  put_i(1, {});
  put_i(2, std::vector<std::int32_t>(kNel, 0));
  put_i(3, {1, 1, 2, 2});
  put_i(4, {0, 0, 0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 4, 5, 6, 0, 0, 0});
  put_i(5, std::vector<std::int32_t>(3 * kNnod, 0));
  put_i(6, {1, 2, 2, 3, 4, 5, 5, 6});
  put_i(7, {});
  put_i(8, std::vector<std::int32_t>(6, 0));
  put_i(9, {});
  put_r(1, {static_cast<float>(kLineLength[0] / 2), static_cast<float>(kLineLength[0] / 2),
            static_cast<float>(kLineLength[1] / 2), static_cast<float>(kLineLength[1] / 2)});
  put_r(4, std::vector<float>(3 * kNel, 0.0F));
  put_r(5, std::vector<float>(10, 0.0F));
  put_r(6, std::vector<float>(8, 0.0F));
  for (int r = 7; r <= 10; ++r) put_r(r, std::vector<float>(kNnod, 0.0F));
  put_d(1, coord);
  put_d(2, std::vector<double>(6 * kNel, 0.0));
  put_d(3, {});
  put_d(4, coord);
  put_d(5, {0.0});
  put_d(6, std::vector<double>(kNeq, 0.0));
  put_d(7, std::vector<double>(kNeq * kNbw, 0.0));
  put_d(8, std::vector<double>(kNeq, 0.0));
  put_d(9, std::vector<double>(kNeq, 0.0));
}

inline CoupledModel coupled_model() {
  CoupledModel m;
  m.mass_unit("kg");
  m.c(13) = kW13;
  m.c(14) = kW14;
  m.c(25) = kW25;
  m.c(45) = kW45;
  m.c(50) = kNSPF;
  m.c(54) = kNEXT;
  m.c(57) = kNCPL;
  m.c(59) = kW59;
  m.c(73) = 4;
  m.c(83) = 4;
  m.c(74) = kNTHR;
  m.c(143) = kNWINCH;
  m.c(146) = 4;
  m.c(147) = 4;
  m.c(148) = kNPOS;
  m.c(150) = 20;
  m.c(153) = kW153;
  m.c(154) = kNCTRL;
  m.c(194) = kNLSYS;
  m.c(218) = 4;
  m.c(219) = kNDHF;
  m.r12[0] = 9.81F;
  m.r12[3] = 350.0F;
  // Body states and orientations: body 1 at (100, 50, 0) heading 0, body 2
  // at (-20, 10, 0) turned by 90 degrees.
  m.state = {100.0F, 50.0F, 0.0F, 0.0F, 0.0F, 0.0F, -20.0F, 10.0F, 0.0F, 0.0F, 0.0F, 1.5707964F};
  m.a664 = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 1};
  for (int b = 1; b <= kNB; ++b) {
    m.body_text(b, 646, "DPForce_B" + std::to_string(b));
    m.body_text(b, 676, "DPRef_B" + std::to_string(b));
    m.body_text(b, 706, "Body " + std::to_string(b));
    m.body_text(b, 736, "Imported_B" + std::to_string(b));
    m.body_text(b, 766, "DiffWave_B" + std::to_string(b));
  }
  m.put_text(241, "Tendra");

  // Positioning systems (array 43): body 1 at 1, body 2 at 30.
  m.kb(1, 73) = 1;
  m.kb(2, 73) = 30;
  for (int d : {1, 30}) {
    CoupledModel::at(m.a43, d + 7) = pack4("HLAR");
    CoupledModel::at(m.a43, d + 8) = pack4("EF");
  }
  CoupledModel::at(m.a43, 1 + 21) = 2;
  CoupledModel::at(m.a43, 30 + 21) = 1;
  m.rb(1, 38) = 1;
  m.rb(2, 38) = 2;
  m.kb(1, 74) = 1;
  m.kb(2, 74) = 4;
  m.a44 = {10.0F, 20.0F, 0.5F, -5.0F, 6.0F, 0.25F};
  m.a44.resize(20, 0.0F);

  // Specified force of body 1 at entry 1 of array 45.
  const int L1 = 2 * (kW45 + kNTHR) + kW25;
  m.kb(1, 75) = 1;
  m.kb(1, L1 + 1 + 1) = 1;
  m.kb(1, L1 + kNSPF + 1 + 1) = 1;
  CoupledModel::at(m.a45, 1 + 4) = 1;
  m.item_text(4, 1, "SpecForce_1");
  // Thruster of body 1 at entry 1 of array 49.
  const int L2 = 2 * kW45 + kW25;
  m.kb(1, 81) = 1;
  m.kb(1, L2 + 1 + 1) = 1;
  m.kb(1, L2 + kNTHR + 1 + 1) = 1;
  CoupledModel::at(m.a49, 1 + 8) = 1;
  const int gcpl = 2 * (4 + 4) + 2 * kNCPL;
  m.item_text(gcpl + kNCPL, 1, "Thruster_1");
  // External forces: body 1 items at 1, 21, 41 of array 47, body 2 at 61.
  const int L3 = 2 * (kW45 + kNTHR + kNSPF) + kW25;
  m.kb(1, 78) = 3;
  m.kb(2, 78) = 1;
  const int q[4] = {1, 21, 41, 61};
  for (int j = 1; j <= 3; ++j) {
    m.kb(1, L3 + j + 1) = q[j - 1];
    m.kb(1, L3 + kNEXT + 1 + j) = 1 + 10 * (j - 1);
  }
  m.kb(2, L3 + 1 + 1) = q[3];
  m.kb(2, L3 + kNEXT + 1 + 1) = 31;
  CoupledModel::at(m.a47, 1) = 1;
  CoupledModel::at(m.a47, 21) = 3;
  CoupledModel::at(m.a47, 41) = 1;
  CoupledModel::at(m.a47, 41 + 2) = 1;
  CoupledModel::at(m.a47, 61) = 4;
  m.item_text(2 * 4 + 4, 2, "ImportedForce_B1");
  m.item_text(2 * 4 + 4, 4, "ImportedForce_B2");

  // Positioning elements. Body 1: a two-line kind-1 element (entry 1) and a
  // group of two catenary lines (entries 21, 61); body 2: kind 2 (entry
  // 101) and kind 7 (entry 121).
  const int gpos = gcpl + kNCPL + 4;
  m.kb(1, 148) = 3;
  m.kb(1, 149) = 2;
  const int e1[3] = {1, 21, 61};
  for (int j = 1; j <= 3; ++j) {
    m.kb(1, kW25 + 1 + j) = e1[j - 1];
    m.kb(1, kW25 + kW45 + 1 + j) = 1 + 100 * (j - 1);
  }
  CoupledModel::at(m.a41, 1) = 1;
  CoupledModel::at(m.a41, 1 + 5) = 4;
  CoupledModel::at(m.a41, 1 + 8) = 1;
  // The detailed catenary line: 2 segments of 3 and 2 elements, s0 = 4.
  CoupledModel::at(m.a41, 21) = 4;
  CoupledModel::at(m.a41, 21 + 7) = 1;
  CoupledModel::at(m.a41, 21 + 9) = 2;
  CoupledModel::at(m.a41, 21 + 11) = 4;
  CoupledModel::at(m.a41, 21 + 4 + 8 + 14) = 5;
  CoupledModel::at(m.a41, 21 + 4 + 8 + 15) = 1;
  // A plain line (kind 3) after it.
  CoupledModel::at(m.a41, 61) = 3;
  CoupledModel::at(m.a41, 61 + 9) = 1;
  m.item_text(gpos, 1, "PosElem_B1_1");
  m.item_text(gpos, 2, "PosElem_B1_2");
  m.kb(2, 148) = 2;
  m.kb(2, kW25 + 1 + 1) = 101;
  m.kb(2, kW25 + 1 + 2) = 121;
  m.kb(2, kW25 + kW45 + 1 + 1) = 301;
  m.kb(2, kW25 + kW45 + 1 + 2) = 351;
  CoupledModel::at(m.a41, 101) = 2;
  CoupledModel::at(m.a41, 101 + 8) = 1;
  CoupledModel::at(m.a41, 121) = 7;
  CoupledModel::at(m.a41, 121 + 5) = 1;
  m.item_text(gpos, 4, "PosElem_B2_1");
  m.item_text(gpos, 5, "PosElem_B2_2");

  // Coupling elements.
  m.cp(1, 5) = 2;
  m.cp(1, 24) = 1;
  m.cp(1, 25) = 1;
  m.cp(1, 26) = 1;
  m.cp(1, 31) = 10;
  m.cp(1, 33) = 5;
  m.cp(1, 34) = 6;
  m.cp(2, 5) = 4;
  m.cp(2, 21) = 4;
  m.cp(2, 24) = 1;
  m.cp(3, 5) = 6;
  m.cp(3, 24) = 1;
  for (int i = 1; i <= kNCPL; ++i) {
    m.cp(i, 6) = 1 + 40 * (i - 1);
    m.cp(i, 15) = 1;
    m.cp(i, 16) = 2;
    m.item_text(gcpl, i, "Coupling_" + std::to_string(i));
  }

  // FODHF line of body 1: two segments of 4 and 0 elements.
  const int gdhf = gpos + 4 + 4;
  m.kb(1, 150) = 1;
  m.kb(1, 84) = 8;
  m.kb(1, 85) = 1;
  m.a99[0] = 2;
  m.a99[1] = 1;
  CoupledModel::at(m.a51, 8) = 4;
  CoupledModel::at(m.a51, 16) = 0;
  m.item_text(gdhf, 1, "FODHF_B1_1");

  // Cable line system: two lines of two kind-1 segments each.
  const int glsys = gdhf + 4;
  cable_line_system(m);
  m.item_text(glsys, 1, "LineSystem_1");

  // Controllable items: the first a controllable, a connection and a
  // connection point.
  m.ct(1, controllable::kReals) = 1;
  m.ct(1, controllable::kBody) = 1;
  m.ct(1, controllable::kPrescribed) = 1;
  m.ct(1, controllable::kConnectionName) = 2;
  m.ct(1, controllable::kWinchControl) = 2;
  m.ct(1, controllable::kControlName) = 1;
  m.ct(1, controllable::kPointName) = 3;
  m.ct(1, controllable::kPoint) = 1;
  m.ct(2, controllable::kReals) = 11;
  m.ct(2, controllable::kBody) = 2;

  // Winches: body 1's record at word 1 of array 90, two winches.
  m.kb(1, 133) = 1;
  m.kb(1, 134) = 2;
  m.a90[0] = 1;
  m.a90[3] = 1;
  m.a90[4] = 4;
  m.kb(2, 133) = 10;

  // Diffracted wave of body 1; body 2 imports.
  m.a155 = {1, 4, 10, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  m.kb(2, 151) = 2;

  // Kind-4 sea with export, grids 4 and 2.
  m.a650[1] = 4;
  m.a650[25] = 4;
  m.a650[26] = 2;
  m.a657[15] = 1;

  // Both bodies on the active pipe route.
  for (int b = 1; b <= kNB; ++b) {
    m.kb(b, 6) = 3;
    m.kb(b, 154) = 1;
  }
  add_first_values(m);
  return m;
}

}  // namespace tendra::test::coupled_model
