/*
 * Sets up loads that vary with time and applies them step by step. INITDL walks the entries of an
 * input block, hands each to a handler that allocates and fills numbered arrays in IWA, and raises
 * a flag for each load kind that succeeded. The step functions find those arrays again through
 * IWA, with record counts kept in the keypar array, so set-up or restart_time_domain_loads must
 * come first. Where boundary changes or winches are flagged, check_time_domain_loads must also
 * have widened the node lists before the first step. The boundary and winch steps may rebuild the
 * equation system, after which the base coefficients are renewed.
 */
#include "dynamic_module/drivers/time_domain_loading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/file_damage.h"
#include "database/named_arrays.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "dynamic_module/drivers/viv_import.h"
#include "dynamic_module/drivers/step_routines.h"
#include "dynamic_module/drivers/tensioner_feed.h"
#include "dynamic_module/drivers/time_integration_setup.h"
#include "dynamic_module/drivers/vessel_motions.h"
#include "fem/boundary_changes.h"
#include "fem/flow_variation.h"
#include "fem/kernels/line_tools.h"
#include "fem/kernels/node_status.h"
#include "fem/winching.h"

namespace tendra {

namespace {

// Load-type codes of the E13 block.
enum TdiCode : int {
  // The codes run on from 7, so temperature is 8, flow 9, boundary 10, VIV 11 and winch 12. They
  // are compared with the type word of stored input, also on restart, so a new kind must not shift
  // the existing values.
  kTdiSegment = 7, kTdiTemperature, kTdiFlow, kTdiBoundary, kTdiViv, kTdiWinch
};

// Numbered arrays read or built here.
enum TdiArray : int {
  kTdiKeypar = 15, kTdiMnpc = 17, kTdiMpmnpc = 18, kTdiIaseda = 26, kTdiRaseda = 27,
  kTdiRaelda = 30, kTdiIasnc = 31, kTdiLinfem = 51, kTdiWinchPointers = 208,
  kTdiWinchTable = 209, kTdiSegInts = 245, kTdiSegDbls = 246, kTdiVivPlot = 247,
  kTdiVivSeed = 248, kTdiBoundInts = 251, kTdiBoundDbls = 252, kTdiTempTable = 362,
  kTdiMrlInts = 365, kTdiMrlReals = 366, kTdiFlowTable = 368, kTdiInputInts = 101,
  kTdiInputReals = 102, kTdiInputGroups = 103, kTdiInputRealGroups = 104
};

// Data group of the time-domain loading among the dynamic input's groups.
constexpr int kTdiLoadGroup = 37;

// A segment row holds the segment number, its first and last element and three words starting at
// 0; its values are start time, end time, the input value and a copy of the start time. The same
// widths size the arrays, index the rows and test them on restart.
constexpr int kTdiSegWords = 6, kTdiSegValues = 4;
constexpr int kTdiBoundValues = 7;
constexpr int kTdiTempValues = 5, kTdiFlowValues = 9;
// Words of the packed name of the VIV result file, from word 4 of its
// load entry; the seed follows the format code.
constexpr int kTdiVivNameWords = 20, kTdiVivSeedWord = 25;

constexpr std::string_view kTdiHeading = "** ERROR: Time Domain Loading Specification DG 13";

void tdi_line(int unit, std::string_view s) { unit_write(unit, s); }
void tdi_value(int unit, std::string_view label, int v) {
  unit_write(unit, Line().A(label).I(v, 8).str());
}

// A negative k turns into a huge size. That makes a comparison with a span size fail, but would
// ruin a length, so callers clamp counts with std::max before converting them.
std::size_t tdi_at(int k) { return static_cast<std::size_t>(k); }

// Word w (from 1) of a span, 0 outside it.
int tdi_word(std::span<const std::int32_t> s, int w) {
  // The test for w below 1 must come first: word 0 would pass the size test and then index
  // position -1.
  return w >= 1 && tdi_at(w) <= s.size() ? s[tdi_at(w - 1)] : 0;
}

// One load entry of the E13 block: its integer words from the type
// word on and its real values.
struct TdiEntry {
  // Both spans are views into the caller's block and own nothing, so an entry is valid only as
  // long as that block is.
  std::span<const std::int32_t> ints;
  std::span<const float> reals;
  int code() const { return tdi_word(ints, 1); }
  int count() const { return tdi_word(ints, 2); }
  int file_flag() const { return tdi_word(ints, 3); }
  // Words from word w on (from 1), empty past the end.
  std::span<const std::int32_t> from(int w) const {
    // A three-word entry gives an empty span for from(4), since nothing follows the file flag. A
    // two-word entry fails the test and takes the last(0) branch, because subspan may not start
    // beyond the end.
    return tdi_at(w - 1) <= ints.size() ? ints.subspan(tdi_at(w - 1)) : ints.last(0);
  }
};

// Load entry i (from 1) of the block; false when its pairs point outside
// the stored words.
bool tdi_entry(std::span<const std::int32_t> E13I, std::span<const float> E13R, int i,
              TdiEntry& s) {
  // The block header holds twelve pairs of position and length for the integers in words 3 to 26,
  // then twelve for the reals in words 27 to 50. Entry 2 thus has its integer pair in words 5 and
  // 6 and its real pair in words 29 and 30. A header cut short yields zeros here, which the
  // position tests below reject.
  const int p = tdi_word(E13I, 3 + 2 * (i - 1)), n = tdi_word(E13I, 4 + 2 * (i - 1));
  const int q = tdi_word(E13I, 27 + 2 * (i - 1)), m = tdi_word(E13I, 28 + 2 * (i - 1));
  // An entry needs at least its type word, but may have no real values at all; even then its real
  // position must be 1 or more. Integers at position 51 with length 10 need a block of at least 60
  // words.
  if (p < 1 || n < 1 || tdi_at(p - 1 + n) > E13I.size() || q < 1 || m < 0 ||
      tdi_at(q - 1 + m) > E13R.size()) {
    return false;
  }
  s.ints = E13I.subspan(tdi_at(p - 1), tdi_at(n));
  s.reals = E13R.subspan(tdi_at(q - 1), tdi_at(m));
  return true;
}

// The state the load types of INITDL share.
struct TdiRun {
  std::span<std::int32_t> IWA;
  std::span<const std::int32_t> IPTAB;
  double DT;
  int KEY6, KEY69, unit;
  // Each handler sets this on entry, and INITDL puts it in its error report, so it tells which
  // kind of load failed. It is also handed to the allocation in define.
  int label = 2007;

  // The view is built anew on each call. The handlers fetch theirs after their define calls, so
  // that the arrays just made are found.
  ArrayViews a() const { return ArrayViews(IWA); }
  std::span<std::int32_t> keypar() const { return a().ints(kTdiKeypar); }
  int key(int w) const { return tdi_word(keypar(), w); }
  // A count of zero still allocates one element, so the array exists even for an entry without
  // records. The count comes as long long so that products of records and widths are formed
  // without int overflow.
  bool define(int n, long long count, int nwpe) {
    int pos = 0, st = 0;
    DEFAL1(IWA, n, static_cast<int>(std::max(count, 1LL)), nwpe, pos, label, st);
    return st == 0;
  }
};

void tdi_separate_file(int unit, std::string_view what) {
  tdi_line(unit, kTdiHeading);
  tdi_line(unit, std::string(what) + " specification on separate ");
  tdi_line(unit, "file not included in present version");
}

// The count sizes both arrays, then INISEG gets the words after type, count and file flag, two for
// each variation. IFLAG is passed as 0, which makes INISEG fill the times and values as well as
// the element ranges.
bool tdi_segments(TdiRun& r, const TdiEntry& s) {
  r.label = 2007;
  const int n = s.count();
  if (!r.define(kTdiSegInts, kTdiSegWords * static_cast<long long>(n), INSPAR(5)) ||
      !r.define(kTdiSegDbls, kTdiSegValues * static_cast<long long>(n), INSPAR(7))) {
    return false;
  }
  if (s.file_flag() != 0) {
    tdi_separate_file(r.unit, "Segment length variation");
    return false;
  }
  const ArrayViews v = r.a();
  int st = 0;
  INISEG(n, 0, r.key(2), r.keypar(), v.ints(kTdiIaseda), v.ints(kTdiIasnc), v.ints(kTdiLinfem),
         r.DT, s.from(4), s.reals, v.ints(kTdiSegInts), v.dbls(kTdiSegDbls), r.unit, st);
  return st == 0;
}

// Temperature (ISECT 1) or flow (2) records through INITAP.
bool tdi_temperature_flow(TdiRun& r, const TdiEntry& s, bool temperature) {
  r.label = temperature ? 2008 : 2009;
  const int n = s.count();
  // One temperature record may spread over many elements, so the table is first made for the worst
  // case of every record reaching every element. With 2 records and KEY69 of 100 that is 200 rows
  // of 5 values; 30 rows used would leave 150 values after the shrink below. Flow keeps one row
  // for each input record.
  const long long capacity = static_cast<long long>(n) * std::max(r.KEY69, 1);
  if (temperature ? !r.define(kTdiTempTable, kTdiTempValues * capacity, INSPAR(6))
                  : !r.define(kTdiFlowTable, kTdiFlowValues * static_cast<long long>(n),
                              INSPAR(6))) {
    return false;
  }
  if (s.file_flag() != 0) return false;
  const ArrayViews v = r.a();
  const std::span<std::int32_t> keypar = r.keypar();
  // IELFEM in element mode reads the element list through the pointer list:
  // both are the element numbers themselves.
  std::vector<std::int32_t> elements(tdi_at(std::max(r.KEY69, 0)));
  for (std::size_t e = 0; e < elements.size(); ++e) elements[e] = static_cast<std::int32_t>(e + 1);
  const std::array<std::int32_t, 2> sect = {temperature ? kTemperatureInput : kFlowInput, n};
  // Main riser lines: one word each in array 365, four values in 366.
  const int nmrl = std::min({r.key(86), static_cast<int>(v.ints(kTdiMrlInts).size()),
                             static_cast<int>(v.reals(kTdiMrlReals).size() / 4)});
  int nrec = 0, st = 0;
  INITAP(2, s.from(4), s.reals, sect, keypar, v.ints(kTdiLinfem), v.ints(kTdiIaseda), r.key(2),
         v.ints(kTdiIasnc), elements, elements, v.reals(kTdiRaseda), r.key(3),
         v.dbls(kTdiRaelda), r.KEY6, v.ints(kTdiMrlInts), v.reals(kTdiMrlReals), std::max(nmrl, 0),
         v.reals(kTdiTempTable), kTdiTempValues, temperature ? static_cast<int>(capacity) : 0,
         v.reals(kTdiFlowTable), kTdiFlowValues, temperature ? 0 : n, nrec, r.unit, st);
  if (st != 0) return false;
  if (temperature) {
    // Only now is the number of rows in use known. At least one value is kept when INITAP made no
    // rows, and the views taken above are not used after this call.
    DMSSHR(r.IWA, kTdiTempTable, std::max(kTdiTempValues * nrec, 1), r.label, st);
    if (st != 0) return false;
  }
  return true;
}

// INIBCH gets the whole entry and not the words after the file flag, because it reads the count
// from word 2 itself and starts its own word counter at 4.
bool tdi_boundary(TdiRun& r, const TdiEntry& s) {
  r.label = 2010;
  const long long n = s.count();
  if (!r.define(kTdiBoundInts, kBoundaryChangeWords * n, INSPAR(5)) ||
      !r.define(kTdiBoundDbls, kTdiBoundValues * n, INSPAR(7))) {
    return false;
  }
  const ArrayViews v = r.a();
  const std::span<std::int32_t> ib = v.ints(kTdiBoundInts);
  const std::span<double> rb = v.dbls(kTdiBoundDbls);
  // INIBCH leaves part of a row unwritten for some options: options 0 and -1 set only the first of
  // the seven values. Clearing both arrays first makes the rest zero instead of leftover storage.
  ZERINT(ib, static_cast<int>(ib.size()));
  std::fill(rb.begin(), rb.end(), 0.0);
  int st = 0;
  INIBCH(s.ints, s.reals, ib, rb, r.keypar(), v.ints(kTdiLinfem), v.ints(kTdiIaseda),
         v.ints(kTdiIasnc), v.ints(kTdiMnpc), v.ints(kTdiMpmnpc), r.unit, st);
  return st == 0;
}

// The VIV result file is opened as an existing file and read only: a
// misspelt name must not leave an empty file behind that is then read.
bool tdi_viv(TdiRun& r, const TdiEntry& s) {
  r.label = 2011;
  if (!r.define(kTdiVivPlot, 1, INSPAR(6)) || !r.define(kTdiVivSeed, 2, INSPAR(5))) return false;
  const ArrayViews v = r.a();
  // The second real value of the entry is kept for the plots; an entry with fewer than two reals
  // stores 0 instead.
  v.reals(kTdiVivPlot)[0] = s.reals.size() >= 2 ? s.reals[1] : 0.0F;
  v.ints(kTdiVivSeed)[0] = 11;
  v.ints(kTdiVivSeed)[1] = tdi_word(s.ints, kTdiVivSeedWord);
  // Twenty words of four characters give a name of up to 80 characters. The string is made at full
  // length and blank, so that INT2CH has room to unpack into it.
  std::string name(4 * kTdiVivNameWords, ' ');
  const std::span<const std::int32_t> packed = s.from(4);
  INT2CH(name, packed.first(std::min(packed.size(), tdi_at(kTdiVivNameWords))),
         kTdiVivNameWords);
  // Trailing blanks go, since they would otherwise be part of the file name. For an all-blank name
  // the search gives npos, npos + 1 wraps to 0, and the whole string is erased.
  name.erase(name.find_last_not_of(' ') + 1);
  const int viv_unit = INSPAR(66);
  for (const int u : {r.unit, INSPAR(19)}) {
    unit_write(u, "Reading TD VIV input file ");
    unit_write(u, name);
  }
  FLUSTD();
  int st = 0;
  OPNFIL(name, viv_unit, kOpenReadOnly, kAccessDatabase, kFormUnformatted, 0, 128, 0, 0, st);
  if (st != 0) {
    tdi_line(r.unit, "*** ERROR: The TD VIV input file cannot be opened:");
    tdi_line(r.unit, name);
    return false;
  }
  // The driver takes the start table afresh after the initialisation, so
  // the import need not enter its arrays there. The file stays open for the
  // VIV response plots at the end of the run.
  // Damage found in the file is its own.
  const std::string watched = file_damage_watched();
  file_damage_watch(name);
  REAVIV(r.IWA, {}, s.reals, viv_unit, r.unit, st);
  // The earlier watch comes back only when REAVIV met no damage. After damage the watch stays on
  // this file, so the finding remains tied to its name.
  if (!file_damage_found()) file_damage_watch(watched);
  if (st == 0) return true;
  int closed = 0;
  // The close has its own status, which is not looked at: the load has already failed and false is
  // returned either way.
  CLSFIL(viv_unit, 1, 0, 0, closed);
  return false;
}

// No array is defined here, unlike in the other handlers. The table size depends on the gaps
// between the runs, so INI_TDWINCH allocates once it has worked out the points.
bool tdi_winch(TdiRun& r, const TdiEntry& s) {
  r.label = 2007;
  if (s.file_flag() != 0) {
    tdi_separate_file(r.unit, "Winch run");
    return false;
  }
  const int n = s.count();
  const std::span<const std::int32_t> wno = s.from(4);
  // INI_TDWINCH indexes one winch number and three values per run without testing the spans, so
  // their lengths must be proved here. A negative count is treated as 0 for these lengths.
  if (tdi_at(std::max(n, 0)) > wno.size() || 3 * tdi_at(std::max(n, 0)) > s.reals.size()) {
    return false;
  }
  int st = 0;
  INI_TDWINCH(r.IWA, r.IPTAB, r.key(55), n, wno.first(tdi_at(std::max(n, 0))), s.reals, r.unit,
              st);
  return st == 0;
}

// Overlap check of the segment-length variations: chains of the variations
// of one segment in input order, each starting no earlier than the chain's
// end so far.
bool iniseg_overlap_free(int NVAR, std::span<std::int32_t> IVAR, std::span<const double> RVAR) {
  // Word 5 of each row serves as the mark of a variation already placed in a chain. INISEG must
  // have cleared it, and after a successful check it is 1 in each row.
  const auto iv = [&](int i, int w) -> std::int32_t& {
    return IVAR[tdi_at(kTdiSegWords * (i - 1) + w - 1)];
  };
  const auto rv = [&](int i, int w) { return RVAR[tdi_at(kTdiSegValues * (i - 1) + w - 1)]; };
  for (int i = 1; i <= NVAR; ++i) {
    if (iv(i, 5) != 0) continue;
    iv(i, 5) = 1;
    double end = rv(i, 2);
    for (int j = i + 1; j <= NVAR; ++j) {
      if (iv(j, 1) != iv(i, 1)) continue;
      // Touching intervals pass: 0 to 10 followed by 10 to 12 is accepted, while 8 to 12 after 0
      // to 10 is not. Input order counts, so 10 to 12 given before 0 to 10 is refused too, as 0
      // lies before 12.
      if (rv(j, 1) < end) return false;
      end = rv(j, 2);
      iv(j, 5) = 1;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The loads in the time loop.

// Numbered arrays of the per-step work beside those of the set-up.
enum TdlArray : int {
  kTdlMpar = 16, kTdlMsc = 19, kTdlMadof = 20, kTdlMceq = 21, kTdlCoeff = 22, kTdlMpmceq = 23,
  kTdlMeqn = 24, kTdlInocom = 33, kTdlCooref = 65, kTdlConstc = 131, kTdlCoord = 138,
  kTdlVvelst = 142, kTdlVaccst = 144, kTdlVeloc = 146, kTdlDyndis = 147, kTdlCvpvel = 152,
  kTdlCvpacc = 154, kTdlDcoeff = 158, kTdlAccel = 191, kTdlWinchInts = 310,
  kTdlWinchReals = 311, kTdlWinchLine = 312, kTdlFloaters = 329, kTdlMnpex = 343,
  kTdlNodeStatus = 379, kTdlList1 = 380, kTdlList2 = 381, kTdlList3 = 382, kTdlOffsets = 384
};

// Here k counts from 0, unlike the words of tdi_word. A flag beyond the end of a short list reads
// as not set.
bool tdl_flag(std::span<const std::int32_t> flags, int k) {
  return tdi_at(k) < flags.size() && flags[tdi_at(k)] != 0;
}

// The node boundary lists hold a place for every node, so that a rebuild
// cannot write past them; the entries in use are kept.
bool tdl_full_lists(std::span<std::int32_t> IWA, int nnod) {
  for (const int n : {int{kTdlList1}, int{kTdlList2}, int{kTdlList3}}) {
    const std::span<std::int32_t> old = ArrayViews(IWA).ints(n);
    if (old.size() >= tdi_at(std::max(nnod, 1))) continue;
    // The entries are copied out before the release, because old is a view into the storage about
    // to be given up. After the new array is made they return to its front, with zeros behind
    // them.
    const std::vector<std::int32_t> kept(old.begin(), old.end());
    int st = 0, pos = 0;
    if (!old.empty()) DMSREL(IWA, n, 2010, st);
    if (st == 0) DEFAL1(IWA, n, std::max(nnod, 1), INSPAR(5), pos, 2010, st);
    if (st != 0) return false;
    const std::span<std::int32_t> now = ArrayViews(IWA).ints(n);
    std::fill(now.begin(), now.end(), 0);
    std::copy(kept.begin(), kept.end(), now.begin());
  }
  return true;
}

// The arrays the boundary change and the winch run rebuild; the category
// copies of the velocities and accelerations are the start-of-step vectors
// of the free dofs and the prescribed vectors of the step. The dependent
// copies are work vectors: the time integration carries no motion of its
// own for a dependent dof.
// The attachment records of the nodes put on a vessel are a work table
// too: the vessel motions take each carried node's lever arm from its
// position when they move it.
struct TdlBoundaryArrays {
  // The model m holds views into these vectors, so they must live as long as it is used and must
  // not be resized once bound. Keeping them in one struct with m ties the lifetimes together.
  std::vector<double> vel_dependent, acc_dependent, attachment;
  BoundaryModel m;
};

// Binds the model to the current numbered arrays and gives it fresh, zeroed work vectors. It is
// called anew for each step, so nothing in the work vectors carries over from one step to the
// next.
void tdl_bind_boundaries(std::span<std::int32_t> IWA, TdlBoundaryArrays& b) {
  const ArrayViews v(IWA);
  BoundaryModel& m = b.m;
  m.ISTNOD = v.ints(kTdlNodeStatus), m.LIST1 = v.ints(kTdlList1), m.LIST2 = v.ints(kTdlList2);
  m.LIST3 = v.ints(kTdlList3), m.ICTRL = v.ints(kTdiKeypar), m.MPAR = v.ints(kTdlMpar);
  m.IBOUND = v.ints(kTdiBoundInts), m.RBOUND = v.dbls(kTdiBoundDbls);
  m.OFFSET = v.dbls(kTdlOffsets), m.MSC = v.ints(kTdlMsc), m.MPMNPC = v.ints(kTdiMpmnpc);
  m.MNPC = v.ints(kTdiMnpc), m.MNODEX = v.ints(kTdlMnpex), m.MADOF = v.ints(kTdlMadof);
  m.MCEQ = v.ints(kTdlMceq), m.MEQN = v.ints(kTdlMeqn), m.MPMCEQ = v.ints(kTdlMpmceq);
  m.COEF = v.dbls(kTdlCoeff), m.XCUR = v.dbls(kTdlCoord);
  const std::size_t ndof = tdi_at(std::max(tdi_word(m.MPAR, 3), 0));
  b.vel_dependent.assign(ndof, 0.0);
  b.acc_dependent.assign(ndof, 0.0);
  m.copies = DofCopies{v.dbls(kTdlCvpvel), v.dbls(kTdlCvpacc), v.dbls(kTdlVvelst),
                       v.dbls(kTdlVaccst), b.vel_dependent,    b.acc_dependent};
  m.VEL = v.dbls(kTdlVeloc), m.ACC = v.dbls(kTdlAccel);
  m.IASNC = v.ints(kTdiIasnc), m.INOCOM = v.ints(kTdlInocom);
  // The vessels' rows after those of the coupled bodies; their positions
  // are the output rows of the last vessel motions.
  b.attachment.assign(6 * tdi_at(std::max(tdi_word(m.MPAR, 1), 0)), 0.0);
  m.ATTREC = b.attachment;
  const std::span<const double> tbody = v.dbls(DMSNUM(IWA, "TBODY", 0));
  // TBODY holds 18 values for each coupled body ahead of the vessels' rows. With two coupled
  // bodies the vessels start after 36 values. If the array is shorter than the skip, the model
  // gets an empty span instead of a view past the end.
  const std::size_t skip = 18 * tdi_at(std::max(tdi_word(m.ICTRL, 71), 0));
  m.VESDAT = skip <= tbody.size() ? tbody.subspan(skip) : std::span<const double>();
  m.POSVES = v.dbls(kBodyOutputArray);
}

// After the equation system was set up again: the next steps start from
// the new constraint coefficients, whose prescribed values UPDBC3 cleared.
void tdl_new_base_coefficients(std::span<std::int32_t> IWA) {
  // The copy goes from the working coefficients to the base, the reverse of the one in
  // restore_time_domain_topology. The base is cleared first, so that places beyond a shorter
  // coefficient array hold no values from the former system.
  const ArrayViews v(IWA);
  const std::span<const double> coeff = v.dbls(kTdlCoeff);
  const std::span<double> base = v.dbls(kTdlDcoeff);
  std::fill(base.begin(), base.end(), 0.0);
  std::copy_n(coeff.begin(), std::min(coeff.size(), base.size()), base.begin());
}

// The winch feed of TENUPD in mode MODE on the winch records.
void tdl_feed(std::span<std::int32_t> IWA, int mode, int unit, int& IERR) {
  // The view is made here and not passed in, so a call after a rebuild looks up the arrays as they
  // are then. The winch run calls this with mode 1, feed_time_domain_winches with mode 0.
  const ArrayViews v(IWA);
  const std::span<std::int32_t> keypar = v.ints(kTdiKeypar);
  TENUPD(mode, v.ints(kTdlMadof), v.ints(kTdlMeqn), tdi_word(keypar, 55), v.ints(kTdlWinchInts),
         v.dbls(kTdlWinchReals), v.dbls(kTdlCvpvel), v.dbls(kTdlCvpacc), v.dbls(kTdlVeloc),
         v.dbls(kTdlAccel), v.ints(kTdiMpmnpc), v.ints(kTdiMnpc), v.dbls(kTdlCoord),
         v.dbls(kTdiRaelda), v.dbls(kTdlCooref), v.dbls(kTdlDyndis), v.dbls(kTdlCoeff),
         v.dbls(kTdlDcoeff), v.dbls(kTdlWinchLine), v.ints(kTdlMpmceq), tdi_word(keypar, 7),
         tdi_word(keypar, 6), unit, IERR);
}

}  // namespace

// Stops at the first entry that fails and reports it with IERR -1. Flags of entries handled before
// that stay set, so the caller must test IERR before it relies on them.
void INITDL(std::span<std::int32_t> IWA, std::span<const std::int32_t> IPTAB,
            std::span<const std::int32_t> E13I, std::span<const float> E13R, double DT,
            std::span<std::int32_t> FLAGS, int KEY6, int KEY69, int unit, int& IERR) {
  IERR = 0;
  TdiRun r{IWA, IPTAB, DT, KEY6, KEY69, unit};
  const int nentries = tdi_word(E13I, 2);
  // The header has room for twelve pairs; a larger count would take the real-value pairs for
  // integer pairs.
  for (int i = 1; i <= std::min(nentries, 12); ++i) {
    TdiEntry s;
    if (!tdi_entry(E13I, E13R, i, s)) {
      tdi_line(unit, "PROGRAMMING ERROR! Time domain loading block is damaged");
      IERR = -1;
      ERRRTN("INITDL", 2000, unit, IERR);
      return;
    }
    bool ok = true;
    int flag = -1;
    switch (s.code()) {
      case kTdiSegment: ok = tdi_segments(r, s), flag = kTdlSegmentFlag; break;
      case kTdiTemperature: ok = tdi_temperature_flow(r, s, true), flag = kTdlTemperatureFlag; break;
      case kTdiFlow: ok = tdi_temperature_flow(r, s, false), flag = kTdlFlowFlag; break;
      case kTdiBoundary: ok = tdi_boundary(r, s), flag = kTdlBoundaryFlag; break;
      case kTdiViv: ok = tdi_viv(r, s), flag = kTdlVivFlag; break;
      case kTdiWinch: ok = tdi_winch(r, s), flag = kTdlWinchFlag; break;
      // An unknown code is passed over without an error: ok stays true and flag stays -1, so no
      // flag is raised for it.
      default: break;
    }
    if (!ok) {
      IERR = -1;
      ERRRTN("INITDL", r.label, unit, IERR);
      return;
    }
    if (flag >= 0 && tdi_at(flag) < FLAGS.size()) FLAGS[tdi_at(flag)] = 1;
  }
}

void INISEG(int NVAR, int IFLAG, int NIDATS, std::span<std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> LINFEM, double DT, std::span<const std::int32_t> ISPEC,
            std::span<const float> RSPEC, std::span<std::int32_t> IVAR, std::span<double> RVAR,
            int unit, int& IERR) {
  IERR = 0;
  // This is word 83 counted from 1, which restart_time_domain_loads reads to test the sizes of the
  // segment arrays.
  KEYPAR[82] = NVAR;
  const int nlin = KEYPAR[14];
  const auto fail = [&]() {
    IERR = -1;
    ERRRTN("INISEG", 1000, unit, IERR);
  };
  const auto segment_of = [&](int e) { return IASNC[tdi_at(e - 1)]; };
  for (int i = 1; i <= NVAR; ++i) {
    // Each variation names a line and a segment counted within that line, both from 1.
    const int L = ISPEC[tdi_at(2 * (i - 1))], S = ISPEC[tdi_at(2 * (i - 1) + 1)];
    if (L < 1 || L > nlin) {
      tdi_line(unit, kTdiHeading);
      tdi_value(unit, "Segment length variation specified for line no:", L);
      tdi_value(unit, "Number of lines in the system . . . . . . . . :", nlin);
      return fail();
    }
    const int e1 = LINFEM[tdi_at(2 * (L - 1))], e2 = LINFEM[tdi_at(2 * (L - 1) + 1)];
    // A connector at a line end carries a negative segment entry: the
    // line's segments are those of its neighbouring elements.
    const int first = segment_of(e1) < 0 ? segment_of(e1 + 1) : segment_of(e1);
    const int last = segment_of(e2) < 0 ? segment_of(e2 - 1) : segment_of(e2);
    // The segment number within the line becomes a number in the whole system, which relies on a
    // line's segments being numbered consecutively. For a line with segments 4 to 6, local number
    // 2 gives 5, and local number 4 gives 7, which is refused.
    const int g = first + S - 1;
    if (S < 1 || g > last) {
      tdi_line(unit, kTdiHeading);
      tdi_value(unit, "Segment length variation specified for line no:", L);
      tdi_value(unit, "local segment no . . . . . . . . . . . . . . .:", S);
      tdi_value(unit, "Number of segments in specified line is . . . :", last - first + 1);
      return fail();
    }
    std::int32_t* iv = &IVAR[tdi_at(kTdiSegWords * (i - 1))];
    const std::int32_t* col = &IASEDA[tdi_at(NIDATS) * tdi_at(g - 1)];
    iv[0] = g;
    // Words 2 and 3 of a segment's column hold its first and last element.
    iv[1] = col[1];
    iv[2] = col[2];
    // A connector at either end of the segment has a negative entry and is left out of the range,
    // so that the variation covers only the segment's own elements.
    if (segment_of(iv[1]) < 0) iv[1] += 1;
    if (segment_of(iv[2]) < 0) iv[2] -= 1;
    iv[3] = iv[4] = iv[5] = 0;
    // With any other IFLAG the values are not written here. RVAR must then already hold the times
    // when there are several variations, because the overlap check below reads them.
    if (IFLAG == 0) {
      double* rv = &RVAR[tdi_at(kTdiSegValues * (i - 1))];
      const float* rs = &RSPEC[tdi_at(3 * (i - 1))];
      // Times are moved to the nearest whole step, so that a variation starts and ends on one:
      // with DT 0.1, a start of 0.26 becomes 0.3. The overlap check sees the rounded times, so an
      // end of 1.04 and a next start of 1.02 both become 1.0 and pass. DT must not be zero.
      rv[0] = static_cast<double>(std::lround(rs[0] / DT)) * DT;
      rv[1] = static_cast<double>(std::lround(rs[1] / DT)) * DT;
      rv[2] = rs[2];
      rv[3] = rv[0];
    }
  }
  if (NVAR > 1 && !iniseg_overlap_free(NVAR, IVAR, RVAR)) {
    tdi_line(unit, kTdiHeading);
    tdi_line(unit, "Segment length variation ");
    tdi_line(unit, "TSTART < TEND for multiple segment variations");
    return fail();
  }
}

// Turns each change into one row of integers and one of values. The records differ in length, four
// words followed by seven or three according to the option, so w and q run forward through the
// input and a record can be found only by reading those before it.
void INIBCH(std::span<const std::int32_t> ISPEC, std::span<const float> RSPEC,
            std::span<std::int32_t> IBOUND, std::span<double> RBOUND,
            std::span<std::int32_t> KEYPAR, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> IASEDA, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC, int unit,
            int& IERR) {
  IERR = 0;
  const int n = tdi_word(ISPEC, 2);
  // Word 91 counted from 1, the count by which a restart judges whether the boundary arrays are
  // whole.
  KEYPAR[90] = n;
  const auto node_of = [&](int line, int seg, int loc) {
    return IELFEM(line, seg, loc, KEYPAR, LINFEM, IASEDA, IASNC, MNPC, MPMNPC, 1, unit);
  };
  int w = 4, q = 1;  // next word of ISPEC, next value of RSPEC (from 1)
  for (int i = 1; i <= n; ++i) {
    const int line = tdi_word(ISPEC, w), seg = tdi_word(ISPEC, w + 1);
    const int loc = tdi_word(ISPEC, w + 2), option = tdi_word(ISPEC, w + 3);
    w += 4;
    std::int32_t* ib = &IBOUND[tdi_at(kBoundaryChangeWords * (i - 1))];
    double* rb = &RBOUND[tdi_at(kTdiBoundValues * (i - 1))];
    // Takes the next real value and moves on. Past the end of the input it gives 0 and leaves q
    // where it is, so missing trailing values read as zero.
    const auto value = [&]() {
      return tdi_at(q) <= RSPEC.size() ? static_cast<double>(RSPEC[tdi_at(q++ - 1)]) : 0.0;
    };
    const int node = node_of(line, seg, loc);
    bool ok = node >= 1;
    if (ok && (option == 0 || option == 1)) {
      bool all_free = true;
      // The seven condition words choose the kind of change. All zero gives kind 4; a zero first
      // word with some other word set, such as 0 1 0 0 0 0 0, gives kind 1; a non-zero first word
      // gives kind 2.
      for (int k = 0; k < 7; ++k) all_free = all_free && tdi_word(ISPEC, w + k) == 0;
      const int ipos = tdi_word(ISPEC, w);
      ib[2] = all_free ? 4 : ipos == 0 ? 1 : 2;
      for (int k = 0; k < 7; ++k) ib[3 + k] = tdi_word(ISPEC, w + k);
      w += 7;
      rb[0] = value();
      // Option 0 supplies a single value for the row, while option 1 is followed by five more.
      // Reading the wrong number here would shift the values of each later record.
      if (option == 1) {
        for (int k = 1; k <= 5; ++k) rb[k] = value();
        rb[6] = 0.0;
      }
    } else if (ok && option == -1) {
      // Option -1 ties the node to a master node, given by line, segment and local number like the
      // node itself. The row gets kind 3, the master's number, and 2 in each of the six words
      // after it.
      const int master = node_of(tdi_word(ISPEC, w), tdi_word(ISPEC, w + 1), tdi_word(ISPEC, w + 2));
      w += 3;
      ok = master >= 1;
      ib[2] = 3;
      ib[3] = master;
      for (int k = 4; k < 10; ++k) ib[k] = 2;
      rb[0] = value();
    } else {
      ok = false;
    }
    if (!ok) {
      IERR = -1;
      ERRRTN("INIBCH", 7010, unit, IERR);
      tdi_value(unit, "Illegal option for boundary condition change. . . :", option);
      return;
    }
    ib[0] = 0;
    ib[1] = node;
  }
}

// Gives the order of X from smallest to largest as positions counted from 1, leaving X as it is.
// The strict comparison keeps equal values in input order: 5, 2, 5 gives 2, 1, 3. The search is
// repeated for each place, so the time grows with the square of N, which suits short lists.
void SORTIX(int N, std::span<const double> X, std::span<std::int32_t> IX) {
  std::vector<char> chosen(tdi_at(std::max(N, 0)), 0);
  for (int i = 0; i < N; ++i) IX[tdi_at(i)] = 0;
  for (int i = 0; i < N; ++i) {
    int c = -1;
    for (int j = 0; j < N; ++j) {
      if (chosen[tdi_at(j)] != 0) continue;
      if (c < 0 || X[tdi_at(j)] < X[tdi_at(c)]) c = j;
    }
    chosen[tdi_at(c)] = 1;
    IX[tdi_at(i)] = c + 1;
  }
}

// Turns the runs, each with start, end and speed, into a table of times at which a winch takes a
// new speed. The runs are grouped by winch, sorted by start time and tested for overlap, and idle
// gaps get zero speed. IWA is not touched until all input has passed these tests.
void INI_TDWINCH(std::span<std::int32_t> IWA, std::span<const std::int32_t>, int NWINCH,
                 int NRUN, std::span<const std::int32_t> IWNO, std::span<const float> RRUN,
                 int unit, int& IERR) {
  IERR = 0;
  const auto fail = [&](int status, int label) {
    IERR = status;
    ERRRTN("INI_TDWINCH", label, unit, IERR);
  };
  if (NWINCH <= 0) {
    tdi_line(unit, kTdiHeading);
    tdi_line(unit, "Specification of winch run illegal");
    tdi_line(unit, "No winches exist");
    return fail(-1, 1001);
  }
  // Numbers out of range must be caught now: the grouping below looks only for winches 1 to NWINCH
  // and would drop such a run without a word.
  for (int k = 0; k < NRUN; ++k) {
    if (IWNO[tdi_at(k)] < 1 || IWNO[tdi_at(k)] > NWINCH) {
      tdi_line(unit, kTdiHeading);
      tdi_value(unit, "Winching specified for non-existent winch no:", IWNO[tdi_at(k)]);
      tdi_value(unit, "Number of winches. . . . . . . . . . . .  . :", NWINCH);
      return fail(-1, 1002);
    }
  }
  // Working tables; the vectors are released on every way out.
  std::vector<std::int32_t> first_run, run_count, order, sorted;
  std::vector<double> starts, times, speeds;
  try {
    first_run.assign(tdi_at(NWINCH), 0);
    run_count.assign(tdi_at(NWINCH), 0);
    order.reserve(tdi_at(std::max(NRUN, 0)));
  } catch (const std::bad_alloc&) {
    unit_write(unit, Line().A("Error in dynamic array allocation: ISTAT = ").I(1, 6).str());
    return fail(-1, 2001);
  }
  // Runs grouped by winch, each winch's runs in input order.
  for (int w = 1; w <= NWINCH; ++w) {
    // Positions count from 1. Runs given for winches 2, 1, 2 are ordered as 1, 0, 2 in zero-based
    // run numbers; winch 1 then starts at 1 with one run, and winch 2 at 2 with two.
    first_run[tdi_at(w - 1)] = static_cast<std::int32_t>(order.size()) + 1;
    for (int k = 0; k < NRUN; ++k) {
      if (IWNO[tdi_at(k)] == w) order.push_back(k);
    }
    run_count[tdi_at(w - 1)] = static_cast<std::int32_t>(order.size()) + 1 - first_run[tdi_at(w - 1)];
  }
  const auto run_value = [&](int k, int v) { return static_cast<double>(RRUN[tdi_at(3 * k + v)]); };
  for (int w = 1; w <= NWINCH; ++w) {
    // The group's start and count are read before they are overwritten: from here on the same two
    // vectors are refilled with each winch's position and number of points in the time table.
    const int m = run_count[tdi_at(w - 1)], f = first_run[tdi_at(w - 1)] - 1;
    if (m == 0) {
      // A winch without runs still gets a valid start position, while its count remains 0.
      first_run[tdi_at(w - 1)] = static_cast<std::int32_t>(times.size()) + 1;
      continue;
    }
    starts.assign(tdi_at(m), 0.0);
    sorted.assign(tdi_at(m), 0);
    for (int j = 0; j < m; ++j) starts[tdi_at(j)] = run_value(order[tdi_at(f + j)], 0);
    SORTIX(m, starts, sorted);
    const int p0 = static_cast<int>(times.size()) + 1;
    double previous_end = 0.0;
    for (int j = 0; j < m; ++j) {
      // SORTIX gives positions from 1 within this winch's group, hence the subtraction before the
      // run number is looked up.
      const int k = order[tdi_at(f + sorted[tdi_at(j)] - 1)];
      const double t0 = run_value(k, 0), t1 = run_value(k, 1), v = run_value(k, 2);
      if (j > 0 && t0 < previous_end) {
        tdi_line(unit, kTdiHeading);
        tdi_line(unit, "Winching   ");
        tdi_value(unit, "TSTART < TEND for multiple winch run, Winch no:", w);
        return fail(-2, 3500);
      }
      // An idle stretch before a run gets a point of its own with speed 0. Runs from 5 to 10 at
      // 0.2 and 12 to 15 at 0.1 give the times 0, 5, 10, 12, 15 and the speeds 0, 0.2, 0, 0.1, 0.
      // Where one run starts just as another ends, no such point is added and the speed changes
      // directly.
      if (j == 0 ? t0 > 0.0 : t0 > previous_end) {
        times.push_back(j == 0 ? 0.0 : previous_end);
        speeds.push_back(0.0);
      }
      times.push_back(t0);
      speeds.push_back(v);
      previous_end = t1;
    }
    // The closing point brings the speed back to 0 when the last run ends; without it the table
    // would show no end to that run.
    times.push_back(previous_end);
    speeds.push_back(0.0);
    first_run[tdi_at(w - 1)] = p0;
    run_count[tdi_at(w - 1)] = static_cast<std::int32_t>(times.size()) + 1 - p0;
  }
  const int npts = static_cast<int>(times.size());
  int pos = 0, st = 0;
  DEFAL1(IWA, kTdiWinchPointers, 2 * NWINCH, INSPAR(5), pos, 5001, st);
  if (st != 0) return fail(-1, 5001);
  DEFAL1(IWA, kTdiWinchTable, 2 * std::max(npts, 1), INSPAR(7), pos, 5002, st);
  if (st != 0) return fail(-1, 5002);
  // The view is taken after both allocations, so that it finds the two arrays just made.
  const ArrayViews v(IWA);
  const std::span<std::int32_t> ptr = v.ints(kTdiWinchPointers);
  const std::span<double> tab = v.dbls(kTdiWinchTable);
  for (int w = 0; w < NWINCH; ++w) {
    ptr[tdi_at(2 * w)] = first_run[tdi_at(w)];
    ptr[tdi_at(2 * w + 1)] = run_count[tdi_at(w)];
  }
  std::fill(tab.begin(), tab.end(), 0.0);
  std::copy(times.begin(), times.end(), tab.begin());
  // The speeds follow as one block after the times, so a point's speed lies npts places behind its
  // time. With 5 points the times fill places 0 to 4 and the speeds 5 to 9.
  std::copy(speeds.begin(), speeds.end(), tab.begin() + npts);
  // Word 105 counted from 1. The winch run needs it to find where the speeds begin, and a restart
  // uses it to test the table size.
  v.ints(kTdiKeypar)[104] = npts;
}

// Widens the three node boundary lists to one place per node when a boundary change or a winch run
// is flagged, and does nothing otherwise. It reads the flags, so it belongs after INITDL or a
// restart and before the first step that may rebuild the lists.
void check_time_domain_loads(std::span<std::int32_t> IWA, std::span<const std::int32_t> FLAGS,
                             int unit, int& IERR) {
  IERR = 0;
  const bool boundaries = tdl_flag(FLAGS, kTdlBoundaryFlag), winches = tdl_flag(FLAGS, kTdlWinchFlag);
  if (!boundaries && !winches) return;
  const ArrayViews v(IWA);
  if (!tdl_full_lists(IWA, tdi_word(v.ints(kTdlMpar), 1))) {
    IERR = -1;
    ERRRTN("INITDL", boundaries ? 2010 : 2007, unit, IERR);
  }
}

// Works out the flags again from the stored input and tests that the arrays of each flagged load
// are large enough. It gives true when there is no such group at all, and false for a damaged
// entry or a short array. Flags may already be set when it gives false, so the result must be
// tested before they are used.
bool restart_time_domain_loads(std::span<std::int32_t> IWA, std::span<std::int32_t> FLAGS) {
  std::fill(FLAGS.begin(), FLAGS.end(), 0);
  const ArrayViews v(IWA);
  const std::span<const std::int32_t> groups = v.ints(kTdiInputGroups);
  const int p = tdi_word(groups, kTdiLoadGroup);
  const std::span<const std::int32_t> iinp = v.ints(kTdiInputInts);
  if (p < 1 || tdi_at(p) > iinp.size()) return true;
  // The basis run's group stays in the input arrays the restart took over
  // from its dump: its entries tell which loads the basis run applied.
  const std::span<const std::int32_t> e13 = iinp.subspan(tdi_at(p - 1));
  const std::span<const float> rinp = v.reals(kTdiInputReals);
  const int q = tdi_word(v.ints(kTdiInputRealGroups), kTdiLoadGroup);
  const std::span<const float> e13r =
      q >= 1 && tdi_at(q) <= rinp.size() ? rinp.subspan(tdi_at(q - 1)) : rinp.last(0);
  const std::span<const std::int32_t> keypar = v.ints(kTdiKeypar);
  // A count of zero or less fails, so a load kind that needs records is not taken as whole without
  // them. It also keeps a negative count from becoming a huge size in the product.
  const auto holds = [](std::size_t size, long long count, int per) {
    return count > 0 && size >= tdi_at(per) * static_cast<std::size_t>(count);
  };
  bool whole = true;
  // The flag goes up even if the arrays are too small; the shortage is kept in whole, which stays
  // false from then on while the remaining entries are still read.
  const auto set = [&](int flag, bool arrays) {
    FLAGS[tdi_at(flag)] = 1;
    whole = whole && arrays;
  };
  const int nentries = std::min(tdi_word(e13, 2), 12);
  for (int i = 1; i <= nentries; ++i) {
    TdiEntry s;
    if (!tdi_entry(e13, e13r, i, s)) return false;
    switch (s.code()) {
      case kTdiSegment: {
        const int n = tdi_word(keypar, 83);
        set(kTdlSegmentFlag, holds(v.ints(kTdiSegInts).size(), n, kTdiSegWords) &&
                                 holds(v.dbls(kTdiSegDbls).size(), n, kTdiSegValues));
        break;
      }
      // No records in use is accepted here, since vary_time_domain_loads then passes a count of 0
      // for this table.
      case kTdiTemperature:
        set(kTdlTemperatureFlag,
            tdi_word(keypar, 84) == 0 ||
                holds(v.reals(kTdiTempTable).size(), tdi_word(keypar, 84), kTdiTempValues));
        break;
      case kTdiFlow: {
        // UPTAPV finds each record's main riser line among four words a line.
        const int nmrl = tdi_word(keypar, 86);
        set(kTdlFlowFlag,
            tdi_word(keypar, 87) == 0 ||
                (holds(v.reals(kTdiFlowTable).size(), tdi_word(keypar, 87), kTdiFlowValues) &&
                 holds(v.ints(kTdiMrlInts).size(), nmrl, 4) &&
                 holds(v.reals(kTdiMrlReals).size(), nmrl, 4)));
        break;
      }
      case kTdiBoundary: {
        const int n = tdi_word(keypar, 91);
        set(kTdlBoundaryFlag, holds(v.ints(kTdiBoundInts).size(), n, kBoundaryChangeWords) &&
                                  holds(v.dbls(kTdiBoundDbls).size(), n, kTdiBoundValues));
        break;
      }
      case kTdiWinch: {
        const int npts = tdi_word(keypar, 105);
        set(kTdlWinchFlag, holds(v.ints(kTdiWinchPointers).size(), tdi_word(keypar, 55), 2) &&
                               holds(v.dbls(kTdiWinchTable).size(), npts, 2));
        break;
      }
      default:
        // The VIV loads are the driver's own: it finds their records.
        break;
    }
  }
  return whole;
}

void change_time_domain_boundaries(std::span<std::int32_t> IWA, double T, double DT, int unit,
                                   int& IERR) {
  TdlBoundaryArrays b;
  tdl_bind_boundaries(IWA, b);
  // This header word is read before and after CHGBOU, and a difference is the sign that a change
  // was applied. The base coefficients are renewed only then; on a step without a change they must
  // stay as they are.
  const int before = DMSHDR(IWA, 4);
  int release = 0, nnod = 0;
  CHGBOU(IWA, release, 2, nnod, 0, b.m, T, DT, unit, IERR);
  // A change applied sets the equation system up anew in the free region.
  if (IERR == 0 && DMSHDR(IWA, 4) != before) tdl_new_base_coefficients(IWA);
}

// Moves the winches over the step and then feeds their motion into the constraint terms. ITOPO is
// set to -1 only when the run changed the system and is otherwise left alone, so the caller must
// give it a value beforehand. On an error from the run neither the coefficients nor ITOPO are
// touched here.
void run_time_domain_winches(std::span<std::int32_t> IWA, double T, double H, int& ITOPO,
                             int unit, int& IERR) {
  TdlBoundaryArrays b;
  tdl_bind_boundaries(IWA, b);
  const ArrayViews v(IWA);
  const std::span<std::int32_t> keypar = v.ints(kTdiKeypar);
  WinchModel m;
  m.NREDAT = tdi_word(keypar, 6), m.NVES = tdi_word(keypar, 53), m.ICW71 = tdi_word(keypar, 71);
  m.NNODIS = tdi_word(keypar, 7);
  m.IFLOAT = v.ints(kTdlFloaters), m.MNPC = v.ints(kTdiMnpc), m.MPMNPC = v.ints(kTdiMpmnpc);
  m.MADOF = v.ints(kTdlMadof), m.MEQN = v.ints(kTdlMeqn), m.MPMCEQ = v.ints(kTdlMpmceq);
  m.ELDAT = v.dbls(kTdiRaelda), m.XREF = v.dbls(kTdlCooref), m.XCUR = v.dbls(kTdlCoord);
  m.ISTNOD = v.ints(kTdlNodeStatus), m.DISP = v.dbls(kTdlDyndis), m.CONST = v.dbls(kTdlConstc);
  m.OFFSET = v.dbls(kTdlOffsets), m.COEF = v.dbls(kTdlCoeff);
  // Both models share one attachment table and the same vessel data, so what is recorded through
  // one is seen through the other.
  m.ATTREC = b.m.ATTREC, m.VESDAT = b.m.VESDAT, m.POSVES = b.m.POSVES;
  int changed = 0;
  ADM_RUNWINCH(2, IWA, 0.0, tdi_word(keypar, 55), tdi_word(keypar, 105), m, b.m,
               v.ints(kTdlWinchInts), v.dbls(kTdlWinchReals), v.dbls(kTdlWinchLine),
               v.ints(kTdiWinchPointers), v.dbls(kTdiWinchTable), T, H, changed, unit, IERR);
  if (IERR != 0) return;
  if (changed != 0) {
    // The base must be renewed before the feed below, because TENUPD is handed the base
    // coefficients together with the working ones.
    tdl_new_base_coefficients(IWA);
    ITOPO = -1;
  }
  tdl_feed(IWA, 1, unit, IERR);
}

void restore_time_domain_topology(std::span<std::int32_t> IWA, int unit, int& IERR) {
  IERR = 0;
  TdlBoundaryArrays b;
  tdl_bind_boundaries(IWA, b);
  // The static mode fills the rigid-link coefficients alone: the velocity
  // copies came back with the restored state.
  rebuild_equation_system(IWA, 1, b.m, unit, IERR);
  if (IERR != 0) return;
  const ArrayViews v(IWA);
  const std::span<const double> base = v.dbls(kTdlDcoeff);
  const std::span<double> coeff = v.dbls(kTdlCoeff);
  // The saved base goes back over the coefficients after the rebuild has succeeded; copied
  // earlier, it could be overwritten by the rebuild. Only the length common to both arrays is
  // copied.
  std::copy_n(base.begin(), std::min(base.size(), coeff.size()), coeff.begin());
}

// Feeds the winch records as they stand, without moving the winches first.
void feed_time_domain_winches(std::span<std::int32_t> IWA, int unit, int& IERR) {
  tdl_feed(IWA, 0, unit, IERR);
}

// Applies the segment-length variations first and then temperature and flow, all to the same
// element data in array 30. IERR can become non-zero only through UPTAPV, and without any of the
// three flags nothing is changed.
void vary_time_domain_loads(std::span<std::int32_t> IWA, std::span<const std::int32_t> FLAGS,
                            double T, int unit, int& IERR) {
  IERR = 0;
  const ArrayViews v(IWA);
  const std::span<std::int32_t> keypar = v.ints(kTdiKeypar);
  const int ndpe = tdi_word(keypar, 6);
  if (tdl_flag(FLAGS, kTdlSegmentFlag)) {
    UPDSEG(T, ndpe, keypar, v.dbls(kTdiRaelda), v.ints(kTdiSegInts), v.dbls(kTdiSegDbls));
  }
  const bool temperature = tdl_flag(FLAGS, kTdlTemperatureFlag);
  const bool flow = tdl_flag(FLAGS, kTdlFlowFlag);
  if (!temperature && !flow) return;
  // One call serves both kinds. A kind that is not flagged is passed with a count of 0 and its
  // switch off, so flow alone gives counts of 0 and keypar word 87.
  UPTAPV(2, v.reals(kTdiTempTable), kTdiTempValues, temperature ? tdi_word(keypar, 84) : 0,
         v.reals(kTdiFlowTable), kTdiFlowValues, flow ? tdi_word(keypar, 87) : 0,
         v.ints(kTdiMrlInts), v.reals(kTdiMrlReals), tdi_word(keypar, 86), temperature ? 1 : 0,
         0.0, flow ? 1 : 0, 0.0, T, v.dbls(kTdiRaelda), ndpe, unit, IERR);
}

}  // namespace tendra
