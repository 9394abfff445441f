#include "bodies/forces/body_force_arrays.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "base/dialogue_switches.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/forces/dhf_mass.h"
#include "bodies/forces/force_components.h"

namespace tendra {

namespace {

std::size_t at(long long k) {
  return static_cast<std::size_t>(k - 1);
}

// Words first .. first + n - 1 (from 1) of a, empty when they do not lie in it.
template <class T>
std::span<T> slice(std::span<T> a, long long first, long long n) {
  return body_system_words(a, first, n);
}
// Words first .. end of a, empty when first lies outside it.
template <class T>
std::span<T> tail(std::span<T> a, long long first) {
  if (first < 1 || first > static_cast<long long>(a.size())) return {};
  return a.subspan(at(first));
}

bool refuse(std::string_view what, int IBDY, int LPRINT, int& IERR) {
  unit_write(LPRINT, Line()
                         .A(" *** BODY FORCES: THE BODY ARRAYS DO NOT LOCATE THE ")
                         .A(what)
                         .A(" OF BODY")
                         .I(IBDY, 5)
                         .str());
  IERR = -1;
  return false;
}

// The body's IKBDY lists after its NFIXBD fixed words: element records
// (KELM starts, RELM starts), thrusters (KTHR, RTHR starts), specified
// forces (KSPF, RSPF starts), couplings, branch points, external forces.
struct ListOffsets {
  long long elm = 0, thr = 0, spf = 0, cpl = 0;
  int maxelm = 0, maxthr = 0, maxspf = 0;
};

ListOffsets list_offsets(std::span<const std::int32_t> KCTRL) {
  const auto c = [&](int k) -> int {
    return k <= static_cast<int>(KCTRL.size()) ? KCTRL[at(k)] : 0;
  };
  ListOffsets o;
  o.maxelm = c(45), o.maxthr = c(74), o.maxspf = c(50);
  o.elm = c(25);
  o.thr = o.elm + 2LL * o.maxelm;
  o.spf = o.thr + 2LL * o.maxthr;
  o.cpl = o.spf + 2LL * o.maxspf;
  return o;
}

// The distributed-element groups of body b in the dynamic path: array 99
// holds the same number of (element count, export flag) pairs for every
// body; the body's groups are its leading pairs up to its N elements. A
// body system without array 99 has one group of all elements, not
// exported. False when the pairs do not add up to N.
bool dhf_groups(const BodySystemView& V, long long nbdy, long long b, int N,
                std::vector<std::int32_t>& groups) {
  const std::span<const std::int32_t> a = V.ints(99);
  if (a.empty() || N == 0) return true;
  const long long per = nbdy > 0 ? static_cast<long long>(a.size()) / (2 * nbdy) : 0;
  const std::span<const std::int32_t> pairs = slice(a, 2 * per * (b - 1) + 1, 2 * per);
  groups.clear();
  int sum = 0;
  for (std::size_t j = 0; j + 1 < pairs.size() && sum < N; j += 2) {
    if (pairs[j] < 0) return false;
    sum += pairs[j];
    groups.insert(groups.end(), {pairs[j], pairs[j + 1]});
  }
  return sum == N;
}

// Option 1's drift coefficients of body record IK into B.DRIFT for each
// freedom whose drift switch (IRBDY words 28-33) is on: IKBDY words 59 and
// 60 count the directions and frequencies; the body's directions then
// frequencies lie after the offset in word 61 of WADR (array 38), its six
// tables (directions fastest, freedoms in order) after the offset in word
// 62. False when a table of a switched freedom lies outside WADR.
bool drift_tables(const BodySystemView& V, std::span<const std::int32_t> ik, StaticBody& B) {
  const auto w = [&](int k) { return ik[at(k)]; };
  const int ndir = w(59), nfrq = w(60);
  const long long n = static_cast<long long>(ndir) * nfrq;
  const std::span<const float> wadr = V.reals(38);
  const std::span<const float> axes = slice(wadr, w(61) + 1LL, ndir + static_cast<long long>(nfrq));
  const std::span<const float> tables = slice(wadr, w(62) + 1LL, 6 * n);
  for (int i = 1; i <= 6; ++i) {
    if (B.IRBDY[at(27 + i)] != 1) continue;
    if (ndir < 1 || nfrq < 1 || axes.empty() || tables.empty()) return false;
    DriftTable& t = B.DRIFT[at(i)];
    t.NDRDIR = ndir, t.NFRQ = nfrq;
    t.DRDIR = axes.first(static_cast<std::size_t>(ndir));
    t.FREQ = axes.subspan(static_cast<std::size_t>(ndir));
    t.TABLE = tables.subspan(static_cast<std::size_t>(n * (i - 1)), static_cast<std::size_t>(n));
  }
  return true;
}

// The tank liquid of body record IK into B: its first tank and tank count
// (IKBDY words 119, 120), the tank tables (arrays 58, 59) and NTDM, NPMAX
// (control words 224, 225). A tank of kind 1 holds its centre, masses,
// density and filling table (11 + 2 D reals); one of kind 2 its axes,
// computed centre, orientation code and parts after them, its number
// among the NTDM tanks and at most NPMAX parts, as the compartment
// library sizes its tables by them. False when a tank of the body lies
// outside the tables or is of another kind.
bool tank_tables(const BodySystemView& V, std::span<const std::int32_t> ik, StaticBody& B) {
  const auto w = [&](int k) { return ik[at(k)]; };
  B.TANKS = BodyTanks{w(119), std::max(w(120), 0)};
  B.NTDM = V.word(11, 224), B.NPMAX = V.word(11, 225);
  B.ITDM = V.ints(tank_integer_array);
  B.RTDM = V.reals(tank_real_array);
  if (B.TANKS.count == 0) return true;
  const long long last = static_cast<long long>(B.TANKS.first) + B.TANKS.count - 1;
  if (B.TANKS.first < 1 || 10 * last > static_cast<long long>(B.ITDM.size())) return false;
  for (long long t = B.TANKS.first; t <= last; ++t) {
    const std::span<const int> it = B.ITDM.subspan(10 * at(t), 10);
    const int kind = it[0], D = it[1], ip = it[2];
    long long words = 11 + 2LL * D;
    if (kind == 2) {
      const int nport = it[6], per = it[7];
      if (nport < 1 || nport > std::min(B.NPMAX, 5) || per < 9 || it[9] < 1 || it[9] > B.NTDM)
        return false;
      words = 25 + 2LL * D + static_cast<long long>(nport) * per;
    } else if (kind != 1) {
      return false;
    }
    if (D < 1 || ip < 1 || ip + words - 1 > static_cast<long long>(B.RTDM.size())) return false;
  }
  return true;
}

// Words of a controller block by the controller kind (KDYN word 2), as
// the time-domain set-up reserves them.
long long controller_block_words(int kind) {
  return kind == 3 ? 95 : kind == 4 ? 59 : kind == 2 ? 106 : 146;
}

// The DP records of body b into P; IDP, the static path's DP flag, is 1
// when the record's DP mode (KDYN word 1) is on. False when a record does
// not lie in its array. KD is the position of the KDYN record's first
// word, the DP mode: the time-domain set-up, the user libraries and the
// federation set-ups find the controller kind, word 2, at KD + 1.
bool dp_records(const BodySystemView& V, long long b, long long kd, long long rd, bool dynamic,
                PositioningSystem& P, int& IDP) {
  if (kd < 1) return false;
  P.KDYN = tail(V.ints(43), kd);
  P.RDYN = tail(V.reals(44), rd + 1);
  if (P.KDYN.size() < 22 || P.RDYN.size() < (P.KDYN[1] == 2 ? 51U : 18U)) return false;
  IDP = P.KDYN[0] >= 1 ? 1 : 0;
  if (!dynamic) return true;
  // The block's size follows the set-up's reservation; the controller
  // reads it from its start on.
  P.DPWRK = tail(V.reals(676), V.word(675, b));
  return V.word(675, b) >= 1 &&
         static_cast<long long>(P.DPWRK.size()) >= controller_block_words(P.KDYN[1]);
}

// The history pointers of the memory force, one per body, kept from step
// to step; the summation steps them back at the start of every step.
struct MemoryPointers {
  std::vector<std::int32_t> pos, len, off;
};
MemoryPointers& memory_pointers() {
  static MemoryPointers m;
  return m;
}

// The hydrodynamic couplings of the dynamic path: control words 128 and
// 129 give the record length and count; the resampled records are array
// 712 (kernel descriptors (length, position) from word 17, 36 of them) and
// their kernels array 713, the bodies' velocity histories array 669 at the
// first positions array 668 gives. False when a record of body IBDY names
// a body outside the system or points outside the kernels or histories.
bool hydrodynamic_couplings(const BodySystemView& V, const StaticSystem& S, DynamicSystem& DYN,
                            MemoryPointers& m, int IBDY) {
  const long long nb = S.NBDY, nw = S.KCTRL[127], nrec = S.KCTRL[128];
  DYN.NWREC = static_cast<int>(nw), DYN.NREC = static_cast<int>(nrec);
  DYN.HCPL = slice(std::span<const std::int32_t>(V.ints(712)), 1, nw * nrec);
  DYN.HKERNEL = V.reals(713);
  DYN.RETHIST = V.reals(669);
  DYN.SOURCEALL = V.ints(655);
  DYN.POSINI = V.reals(22);
  m.off.assign(static_cast<std::size_t>(nb), 0);
  for (long long b = 1; b <= nb; ++b) m.off[at(b)] = std::max(V.word(668, 2 * b - 1) - 1, 0);
  DYN.RETOFF = m.off;
  if (nw < 88 || DYN.HCPL.empty() || static_cast<long long>(DYN.POSINI.size()) < 6 * nb)
    return false;
  const long long hk = static_cast<long long>(DYN.HKERNEL.size());
  for (long long k = 0; k < nrec; ++k) {
    const std::span<const std::int32_t> r = DYN.HCPL.subspan(static_cast<std::size_t>(k * nw));
    if (r[12] != IBDY && r[13] != IBDY) continue;
    const long long other = r[12] == IBDY ? r[13] : r[12];
    if (other < 1 || other > nb) return false;
    const long long n = S.IKBDY[at(S.NIKBDY * (other - 1) + 116)];
    if (n < 1 || m.off[at(other)] + 6 * n > static_cast<long long>(DYN.RETHIST.size()))
      return false;
    for (std::size_t e = 16; e + 1 < 88; e += 2) {
      const long long L = r[e], ofs = r[e + 1];
      if (L > 0 && (ofs < 1 || ofs + L + 1 > hk)) return false;
    }
    return true;
  }
  return true;
}

// The memory force of the dynamic path: the body's terms in array 689 from
// its KRETF position (IKBDY words 78, 79), its resampled kernels in array
// 690 from IKBDY word 115, and its velocity history of IKBDY word 116 slots
// per freedom in array 669 from the first position array 668 gives it.
bool memory_force(const BodySystemView& V, StaticForceArrays& A, DynamicSystem& DYN, DynamicBody& D,
                  std::span<const std::int32_t> ik, int IBDY, int LPRINT, int& IERR) {
  const StaticSystem& S = A.SYS;
  const long long nb = S.NBDY;
  MemoryPointers& m = memory_pointers();
  if (static_cast<long long>(m.pos.size()) != nb) m = MemoryPointers{};
  m.pos.resize(static_cast<std::size_t>(nb), 1);
  m.len.resize(static_cast<std::size_t>(nb), 1);
  for (long long b = 1; b <= nb; ++b) {
    const long long w116 = S.NIKBDY * (b - 1) + 116;
    m.len[at(b)] =
        std::max(w116 <= static_cast<long long>(S.IKBDY.size()) ? S.IKBDY[at(w116)] : 0, 1);
    if (m.pos[at(b)] > m.len[at(b)]) m.pos[at(b)] = 1;
  }
  DYN.RETPOS = m.pos;
  DYN.RETLEN = m.len;
  if (D.SWITCH[7] != 2) return true;
  if (S.KCTRL.size() >= 129 && S.KCTRL[128] > 0 && !hydrodynamic_couplings(V, S, DYN, m, IBDY))
    return refuse("HYDRODYNAMIC COUPLINGS", IBDY, LPRINT, IERR);
  const auto w = [&](int k) { return ik[at(k)]; };
  D.NTERM = std::max(w(78), 0);
  D.TERMS = slice(std::span<const std::int32_t>(V.ints(689)), w(79), 4LL * D.NTERM);
  D.KERNEL = tail(V.reals(690), w(115));
  D.NBUF = w(116);
  const long long first = V.word(668, 2LL * IBDY - 1);
  D.HISTORY = slice(V.reals(669), first, 6LL * D.NBUF);
  bool ok = D.NTERM == 0 || (!D.TERMS.empty() && !D.KERNEL.empty());
  for (int t = 1; ok && t <= D.NTERM; ++t) {
    const std::span<const std::int32_t> r = D.TERMS.subspan(4 * at(t), 4);
    ok = r[0] >= 1 && r[0] <= 6 && r[1] >= 1 && r[1] <= 6 && r[3] >= 1 && r[2] >= 0 &&
         static_cast<long long>(r[3]) + r[2] <= static_cast<long long>(D.KERNEL.size());
  }
  if (!ok || D.NBUF < 1 || D.HISTORY.empty())
    return refuse("MEMORY-FORCE HISTORY", IBDY, LPRINT, IERR);
  return true;
}

}  // namespace

void body_force_arrays_reset() {
  memory_pointers() = MemoryPointers{};
}

bool static_force_system(const BodySystemView& V, StaticForceArrays& A, int LPRINT, int& IERR) {
  StaticSystem& S = A.SYS;
  S = StaticSystem{};
  S.IWA = V.iwa;
  S.RWA = {reinterpret_cast<float*>(V.iwa.data()), V.iwa.size()};
  S.DWA = {reinterpret_cast<double*>(V.iwa.data()), V.iwa.size() / 2};
  S.IPDMS = V.ipdms;
  S.KCTRL = V.ints(11);
  const auto ctl = [&](int k) { return V.word(11, k); };
  S.NBDY = ctl(26);
  S.NIKBDY = ctl(27);
  S.NIRBDY = ctl(28);
  S.NFCOMP = ctl(220);
  S.IKBDY = V.ints(20);
  S.IRBDY = V.ints(21);
  S.MOTMOD = V.ints(80);
  S.GRAV = V.real(12, 1), S.RHOW = V.real(12, 2), S.RHOA = V.real(12, 3), S.DEPTH = V.real(12, 4);
  S.RWINPA = V.reals(70);
  S.STATE = V.reals(661);
  S.VELLOC = V.reals(667);
  S.GAMMA = V.reals(664);
  S.FCOMP = V.reals(force_component_array);
  S.KCPL = V.ints(53), S.RCPL = V.reals(54);
  S.KJNT = V.ints(55), S.RJNT = V.reals(56);
  S.KPNT = V.ints(157), S.RPNT = V.reals(158);
  S.CPLWRK = V.reals(683);
  S.RANGES = V.ints(37);
  S.ELIDX = V.ints(151), S.ELRES = V.reals(152);
  const long long nb = S.NBDY;
  const auto holds = [](auto span, long long n) {
    return static_cast<long long>(span.size()) >= n;
  };
  const std::array<std::pair<int, bool>, 8> need = {{
      {11, nb >= 0 && S.NIKBDY >= 150 && S.NIRBDY >= 45 && S.NFCOMP > force_component::fixed_count},
      {20, holds(S.IKBDY, S.NIKBDY * nb)},
      {21, holds(S.IRBDY, S.NIRBDY * nb)},
      {80, holds(S.MOTMOD, nb)},
      {force_component_array, holds(S.FCOMP, 6LL * S.NFCOMP * nb)},
      {661, holds(S.STATE, 12 * nb)},
      {664, holds(S.GAMMA, 9 * nb)},
      {667, holds(S.VELLOC, 6 * nb)},
  }};
  for (const auto& [n, ok] : need) {
    if (ok) continue;
    unit_write(
        LPRINT,
        Line().A(" *** BODY FORCES: BODY ARRAY").I(n, 4).A(" DOES NOT HOLD THE BODIES").str());
    IERR = -1;
    return false;
  }
  A.acc.assign(6 * static_cast<std::size_t>(nb), 0.0F);
  S.ACC = A.acc;
  // The sea of the run: regular condition IREW (IREWAV record of 6 words,
  // word 5 the component count, word 6 the first real in RREWAV) or
  // irregular IIRW (IIRWAV record of 14 words, word 11 the first real of
  // its parameters in WAVSP1; WADRP1 2 reals each).
  S.SEA.IREW = ctl(90);
  S.SEA.IIRW = ctl(91);
  if (S.SEA.IREW >= 1) {
    const std::span<const std::int32_t> rec = slice(V.ints(65), 6LL * (S.SEA.IREW - 1) + 1, 6);
    if (rec.size() == 6) {
      S.SEA.NREW = rec[4];
      S.SEA.REGULAR = slice(V.reals(66), rec[5], 4LL * rec[4]);
    }
  }
  if (S.SEA.IIRW >= 1) {
    S.SEA.IRW = slice(V.ints(60), 14LL * (S.SEA.IIRW - 1) + 1, 14);
    if (S.SEA.IRW.size() == 14) S.SEA.PAR = tail(V.reals(61), S.SEA.IRW[10]);
    S.SEA.SPREAD = slice(V.reals(62), 2LL * (S.SEA.IIRW - 1) + 1, 2);
  }
  const ListOffsets o = list_offsets(S.KCTRL);
  A.couplings.assign(static_cast<std::size_t>(nb), {});
  for (int b = 1; b <= nb; ++b) {
    const long long r = static_cast<long long>(S.NIKBDY) * (b - 1);
    const int n = S.IKBDY[static_cast<std::size_t>(r + 74)];
    A.couplings[at(b)] = slice(std::span<const std::int32_t>(S.IKBDY), r + o.cpl + 1, n);
  }
  S.CPLLIST = A.couplings;
  return true;
}

bool static_force_body(const BodySystemView& V, int IBDY, StaticForceArrays& A, StaticBody& B,
                       int LPRINT, int& IERR, std::span<const std::int32_t> SWITCH) {
  StaticSystem& S = A.SYS;
  B = StaticBody{};
  const long long b = IBDY;
  const std::span<const std::int32_t> ik = slice(S.IKBDY, S.NIKBDY * (b - 1) + 1, S.NIKBDY);
  B.IRBDY = slice(S.IRBDY, S.NIRBDY * (b - 1) + 1, S.NIRBDY);
  const auto w = [&](int k) { return ik[at(k)]; };
  // A model is asked for by its IRBDY switch in the static path, by its
  // switch code (value 2) in the dynamic one.
  const bool dynamic = !SWITCH.empty();
  const auto code = [&](int c) { return c <= static_cast<int>(SWITCH.size()) ? SWITCH[at(c)] : 0; };
  const auto on = [&](int k) {
    if (!dynamic || k == 45) return B.IRBDY[at(k)] == 1;
    struct Pair {
      int word, code;
    };
    static constexpr Pair codes[] = {{5, 8},   {6, 9},   {7, 10},  {8, 11},  {23, 13},
                                     {24, 14}, {25, 15}, {43, 27}, {44, 28}, {35, 19},
                                     {40, 24}, {41, 25}, {37, 23}};
    for (const Pair& p : codes) {
      if (p.word == k) return p.code == 25 ? code(25) > 1 : code(p.code) == 2;
    }
    return false;
  };
  const auto ctl = [&](int k) { return V.word(11, k); };
  B.IGRAV = w(9);
  B.MOTMOD = S.MOTMOD[at(b)];
  B.IKINP = w(101);
  B.STATE = S.STATE.subspan(12 * at(b), 12);
  B.VELLOC = S.VELLOC.subspan(6 * at(b), 6);
  B.GAMMA = S.GAMMA.subspan(9 * at(b), 9);
  B.MASBDY = slice(V.reals(662), 108 * (b - 1) + 1, 108);
  B.COG = slice(V.reals(24), 3 * (b - 1) + 1, 3);
  const std::span<float> rmas = slice(V.reals(25), 7 * (b - 1) + 1, 7);
  if (B.MASBDY.empty()) return refuse("MASS MATRICES", IBDY, LPRINT, IERR);
  if (B.IGRAV > 0 && (B.COG.empty() || rmas.empty()))
    return refuse("GRAVITY DATA", IBDY, LPRINT, IERR);
  if (!rmas.empty()) B.MASS = rmas[0];
  B.DIAG = slice(V.reals(diagonal_damping_array), 6 * (b - 1) + 1, 6);
  B.LINES = slice(V.reals(line_force_sum_array), 6 * (b - 1) + 1, 6);
  if (on(45) && B.LINES.empty()) return refuse("MOORING-LINE FORCES", IBDY, LPRINT, IERR);
  // The static retardation kernels; the dynamic path takes the resampled
  // ones (dynamic_force_body).
  if (!dynamic && on(5)) {
    B.NRET = w(78);
    B.MRET = w(12);
    B.KRET = slice(std::span<const std::int32_t>(V.ints(27)), w(79), 4LL * B.NRET);
    B.RETV = tail(std::span<const float>(V.reals(28)), w(13));
    if (B.NRET > 0 && (B.KRET.empty() || B.RETV.empty()))
      return refuse("RETARDATION DATA", IBDY, LPRINT, IERR);
  }
  // Stiffness and damping matrices: one fixed-size entry per body.
  B.STIF = slice(std::span<const float>(V.reals(29)), 42 * (b - 1) + 1, 42);
  B.DMPL = slice(std::span<const float>(V.reals(30)), 36 * (b - 1) + 1, 36);
  B.DMPQ = slice(std::span<const float>(V.reals(31)), 36 * (b - 1) + 1, 36);
  if (on(6) && B.STIF.empty()) return refuse("HYDROSTATIC STIFFNESS", IBDY, LPRINT, IERR);
  if (on(7) && B.DMPL.empty()) return refuse("LINEAR DAMPING", IBDY, LPRINT, IERR);
  if (on(8) && B.DMPQ.empty()) return refuse("QUADRATIC DAMPING", IBDY, LPRINT, IERR);
  if (on(23) && ctl(93) > 0) {
    B.WICO = tail(std::span<const float>(V.reals(34)), w(53) + 1LL);
    B.WIND.NDIR = w(52);
    if (B.WICO.size() < 1 + 7 * static_cast<std::size_t>(std::max(B.WIND.NDIR, 1)))
      return refuse("WIND COEFFICIENTS", IBDY, LPRINT, IERR);
    B.WIND.TABLE = B.WICO.subspan(1);
  }
  // Current coefficients: each part's direction count and the offset of
  // the body's entry in C1CO and C2CO (arrays 35, 36) in IKBDY words 54, 55
  // and 56, 57, beside the wind's 52, 53. The quadratic entry starts with
  // its three header words. The static path needs them only with a current.
  if ((on(24) || on(25)) && (dynamic || ctl(92) != 0)) {
    const auto part = [&](int word, int array, int header, CoefficientTable& t) {
      t.NDIR = w(word);
      t.TABLE = slice(std::span<const float>(V.reals(array)), w(word + 1) + 1LL,
                      header + 7LL * std::max(t.NDIR, 0));
      return t.NDIR >= 1 && !t.TABLE.empty();
    };
    if ((on(24) && !part(54, current_linear_array, 0, B.CUR1)) ||
        (on(25) && !part(56, current_quadratic_array, 3, B.CUR2)))
      return refuse("CURRENT COEFFICIENTS", IBDY, LPRINT, IERR);
  }
  // Distributed elements: the body's element count (IKBDY word 82), the
  // starts of its KDHF, RDHF records and of its depth-table index, depth
  // tables and transforms (words 83, 84, 137, 138, 140), where the mass
  // set-up reads them. The static path sums all strips alike, so the
  // elements go as one group there; the dynamic path takes the body's
  // groups (element count and export flag) from array 99.
  if (on(43)) {
    const int n = std::max(w(82), 0);
    DhfBodyData& d = B.DHF;
    d.KDHF = tail(std::span<const std::int32_t>(V.ints(51)), w(83));
    d.RDHF = tail(std::span<const float>(V.reals(52)), w(84));
    d.IDX = tail(std::span<const std::int32_t>(V.ints(92)), w(137));
    d.TABLES = tail(std::span<const float>(V.reals(93)), w(138));
    d.TDHF = tail(std::span<const float>(V.reals(94)), w(140));
    const auto holds = [n](std::size_t size, int per) {
      return size >= static_cast<std::size_t>(per) * static_cast<std::size_t>(n);
    };
    if (n > 0 && (!holds(d.KDHF.size(), dhf_int_words) || !holds(d.RDHF.size(), dhf_real_words) ||
                  !holds(d.TDHF.size(), dhf_transform_words))) {
      return refuse("DISTRIBUTED ELEMENTS", IBDY, LPRINT, IERR);
    }
    A.dhfgroup = {n, 0};
    if (dynamic && !dhf_groups(V, S.NBDY, b, n, A.dhfgroup))
      return refuse("DISTRIBUTED ELEMENTS", IBDY, LPRINT, IERR);
    d.NGROUP = n > 0 ? static_cast<int>(A.dhfgroup.size() / 2) : 0;
    d.GROUPS = A.dhfgroup;
    // An element with a kinematics-node index fetches at its nodes, whose
    // index list the arrays do not locate.
    for (int e = 1; e <= n && dynamic && ctl(219) >= 1; ++e) {
      const std::span<const std::int32_t> k = d.KDHF.subspan(dhf_int_words * at(e), dhf_int_words);
      if (k[5] >= 1 && k[3] > 0) return refuse("KINEMATICS NODES", IBDY, LPRINT, IERR);
    }
  }
  if (dynamic ? code(17) > 0 : B.IRBDY[26] > 0) {
    if ((dynamic ? code(17) == 2 : ctl(87) == 1) && !drift_tables(V, ik, B))
      return refuse("WAVE-DRIFT COEFFICIENTS", IBDY, LPRINT, IERR);
    B.DRSPEC = slice(std::span<const float>(V.reals(specified_drift_array)), 18 * (b - 1) + 1, 18);
    if (ctl(87) == 2 && B.DRSPEC.empty()) return refuse("SPECIFIED DRIFT", IBDY, LPRINT, IERR);
    // Drift damping: the body's period count and the offset of its entry
    // in WADD (array 57) in IKBDY words 117 and 118; the entry holds the
    // periods, then six columns.
    if (dynamic ? B.IRBDY[43] > 0 && code(28) == 2 : on(44)) {
      B.NWADD = w(117);
      B.WADD = slice(std::span<const float>(V.reals(57)), w(118) + 1LL, 7LL * std::max(B.NWADD, 0));
      if (B.NWADD < 1 || B.WADD.empty()) return refuse("DRIFT DAMPING", IBDY, LPRINT, IERR);
    }
  }
  const ListOffsets o = list_offsets(S.KCTRL);
  const long long r0 = S.NIKBDY * (b - 1);
  const auto list = [&](long long first, int n, std::vector<std::int32_t>& out) {
    const std::span<const std::int32_t> l = slice(S.IKBDY, r0 + first + 1, n);
    out.assign(l.begin(), l.end());
    return static_cast<int>(l.size()) == n;
  };
  if (on(35)) {
    B.NDEP = w(69), B.ISURF = w(90), B.ISOIL = w(91), B.NPEN = w(92), B.NPEN2 = w(93);
    B.RSML = tail(V.reals(40), w(70));
    if (B.RSML.size() < 22) return refuse("SMALL-BODY DATA", IBDY, LPRINT, IERR);
  }
  // External forces: count IKBDY word 77; the list of their KXFO entries
  // after body_external_force_offset words of the record, that of their
  // RXFO entries MAXXFO (control word 54) words further.
  if (on(41)) {
    const int n = std::max(w(77), 0);
    const long long first = body_external_force_offset(S.KCTRL);
    std::vector<std::int32_t> k, r;
    if (!list(first, n, k) || !list(first + ctl(54), n, r))
      return refuse("EXTERNAL FORCES", IBDY, LPRINT, IERR);
    A.ext.clear();
    for (int j = 0; j < n; ++j) {
      const std::span<std::int32_t> I = tail(V.ints(47), k[at(j + 1)]);
      const std::span<float> R = tail(V.reals(48), r[at(j + 1)]);
      if (I.size() < 4 || R.size() < 9) return refuse("EXTERNAL FORCES", IBDY, LPRINT, IERR);
      A.ext.push_back({I, R});
    }
    B.EXT = A.ext;
    B.EXTSLICE = V.reals(715);
  }
  // The tank liquid of every body that has tanks.
  if (!tank_tables(V, ik, B)) return refuse("TANK TABLES", IBDY, LPRINT, IERR);
  // Specified forces: count IKBDY word 74, where the federation set-ups
  // find it too, their lists after the thrusters'.
  if (on(40)) {
    const int n = std::max(w(74), 0);
    std::vector<std::int32_t> k, r;
    if (!list(o.spf, n, k) || !list(o.spf + o.maxspf, n, r))
      return refuse("SPECIFIED FORCES", IBDY, LPRINT, IERR);
    A.spec.clear();
    for (int j = 0; j < n; ++j) {
      const std::span<std::int32_t> I = tail(V.ints(45), k[at(j + 1)]);
      const std::span<float> R = tail(V.reals(46), r[at(j + 1)]);
      if (I.size() < 6 || R.size() < 6) return refuse("SPECIFIED FORCES", IBDY, LPRINT, IERR);
      A.spec.push_back({I, R});
    }
    B.SPEC = A.spec;
  }
  PositioningSystem& P = B.POS;
  P.NELM = std::max(w(71), 0);
  P.NTHR = std::max(w(80), 0);
  if (!list(o.elm, P.NELM, A.ikelm) || !list(o.elm + o.maxelm, P.NELM, A.irelm) ||
      !list(o.thr, P.NTHR, A.ikthr) || !list(o.thr + o.maxthr, P.NTHR, A.irthr)) {
    return refuse("POSITIONING ELEMENTS", IBDY, LPRINT, IERR);
  }
  P.KELM = V.ints(41), P.RELM = V.reals(42), P.IKELM = A.ikelm, P.IRELM = A.irelm;
  P.KTHR = V.ints(49), P.RTHR = V.reals(50), P.IKTHR = A.ikthr, P.IRTHR = A.irthr;
  for (int i = 1; i <= P.NELM; ++i) {
    if (A.ikelm[at(i)] < 1 || A.ikelm[at(i)] > static_cast<int>(P.KELM.size()) ||
        A.irelm[at(i)] < 1 || A.irelm[at(i)] > static_cast<int>(P.RELM.size())) {
      return refuse("POSITIONING ELEMENTS", IBDY, LPRINT, IERR);
    }
    const int type = P.KELM[at(A.ikelm[at(i)])];
    if (type >= 3 && type <= 6) ++P.NCAT;
  }
  for (int j = 1; j <= P.NTHR; ++j) {
    if (A.ikthr[at(j)] < 1 || A.ikthr[at(j)] > static_cast<int>(P.KTHR.size()) ||
        A.irthr[at(j)] < 1 || A.irthr[at(j)] > static_cast<int>(P.RTHR.size())) {
      return refuse("THRUSTERS", IBDY, LPRINT, IERR);
    }
  }
  P.ELMWRK = slice(V.reals(688), V.word(687, b), 10LL * P.NELM);
  P.CATPRF = V.reals(154);
  // Dynamic positioning: the body's KDYN record from the position in IKBDY
  // word 72, its RDYN record after the offset in word 73, the allocation work area ALLWRK (array 672,
  // 15 NC reals with NC = 2 MAXTHR; the commands are used in the call that
  // allocates them, so the bodies share it) and, in the dynamic path, the
  // body's controller block in array 676 from its start in array 675.
  const bool dp = dynamic ? code(23) >= 1 : on(37);
  const int nc = 2 * std::max(ctl(74), 0);
  const std::span<float> allwrk = V.reals(thruster_command_array);
  if (allwrk.size() >= 15 * static_cast<std::size_t>(nc)) {
    P.NC = nc;
    P.ALLWRK = allwrk.first(15 * static_cast<std::size_t>(nc));
  } else if (dp) {
    return refuse("THRUSTER COMMANDS", IBDY, LPRINT, IERR);
  }
  if (dp && !dp_records(V, b, w(72), w(73), dynamic, P, B.IDP))
    return refuse("DYNAMIC POSITIONING", IBDY, LPRINT, IERR);
  return true;
}

bool dynamic_force_body(const BodySystemView& V, int IBDY, StaticForceArrays& A, DynamicSystem& DYN,
                        DynamicBody& D, int LPRINT, int& IERR) {
  StaticSystem& S = A.SYS;
  D = DynamicBody{};
  const long long b = IBDY, nb = S.NBDY;
  const int ncodes = V.word(657, 8);
  const std::span<const std::int32_t> sw = V.ints(653), src = V.ints(655);
  if (ncodes < 33 || static_cast<long long>(sw.size()) < ncodes * nb ||
      static_cast<long long>(src.size()) < 2LL * ncodes * nb) {
    unit_write(LPRINT,
               " *** BODY FORCES: BODY ARRAYS 653, 655 DO NOT HOLD THE SWITCHES OF THE BODIES");
    IERR = -1;
    return false;
  }
  DYN.SWITCH = sw;
  DYN.STORE = ComponentStore{V.ints(store_directory_array), V.ints(store_identifier_array), ncodes,
                             V.word(657, 10), V.reals(store_values_array)};
  DYN.USER = DpUserData{S.IWA, S.RWA, S.DWA, V.ipdms, S.KCTRL, S.RANGES, S.NBDY, V.word(11, 57)};
  DYN.IKIN = V.word(11, 219);
  DYN.OWNSTATE = V.word(650, 1) == 1;
  D.SWITCH = slice(sw, ncodes * (b - 1) + 1, ncodes);
  D.SOURCE = slice(src, 2LL * ncodes * (b - 1) + 1, 2LL * ncodes);
  const std::span<const std::int32_t> ik = slice(S.IKBDY, S.NIKBDY * (b - 1) + 1, S.NIKBDY);
  D.IKBDY10 = ik[9];
  D.AMAS = slice(std::span<const float>(V.reals(26)), ik[10], 9);
  const std::span<const float> posini =
      slice(std::span<const float>(V.reals(22)), 6 * (b - 1) + 1, 6);
  if (!posini.empty()) D.HEAD0 = posini[5];
  D.IOBJ = ik[142];
  const std::span<const std::int32_t> ndir = V.ints(685);
  const std::span<const float> dirs = V.reals(686);
  const std::size_t ld = nb > 0 ? dirs.size() / (5 * static_cast<std::size_t>(nb)) : 0;
  for (std::size_t k = 0; k < 5 && 5 * at(b) + k < ndir.size() && ld > 0; ++k) {
    D.BUFFER[k].NDIR = ndir[5 * at(b) + k];
    D.BUFFER[k].DIRS = dirs.subspan((5 * at(b) + k) * ld, ld);
  }
  D.STATOT = slice(std::span<const float>(V.reals(684)), 12 * (b - 1) + 1, 12);
  D.GAMTOT = slice(std::span<const float>(V.reals(714)), 9 * (b - 1) + 1, 9);
  D.VELTOT = slice(std::span<const float>(V.reals(715)), 6 * (b - 1) + 1, 6);
  D.STATR = D.STATOT, D.GAMR = D.GAMTOT;
  // The DP reference body (KDYN word 12 of the body's record, 0 the body
  // itself) lends its total state and rotation.
  if (D.SWITCH[22] >= 1) {
    const int ref = tail(V.ints(43), ik[71] + 1LL).size() >= 12 ? V.word(43, ik[71] + 12LL) : 0;
    if (ref >= 1 && ref <= nb) {
      D.STATR = slice(std::span<const float>(V.reals(684)), 12LL * (ref - 1) + 1, 12);
      D.GAMR = slice(std::span<const float>(V.reals(714)), 9LL * (ref - 1) + 1, 9);
    }
  }
  return memory_force(V, A, DYN, D, ik, IBDY, LPRINT, IERR);
}

}  // namespace tendra
