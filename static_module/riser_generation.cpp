/*
 * Builds the arrays of a riser system in the work array IWA from a single riser of the model
 * database. GERIDA runs the steps in a fixed order through one shared RiserGeneration: the riser
 * is loaded, its lines numbered, the system measured, the arrays allocated from those counts, and
 * then elements, contacts, winches, vessels and connectors filled in. A step that fails reports
 * through fail() under the current label and returns false, which ends the run. Arrays are looked
 * up by number in IWA where they are needed, while counts travel from step to step as fields.
 */
#include "static_module/riser_generation.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/work_array.h"
#include "static_module/connector_topology.h"
#include "static_module/contact_tables.h"
#include "static_module/element_generation.h"
#include "static_module/main_riser_lines.h"
#include "static_module/riser_topology.h"
#include "static_module/vessel_tables.h"
#include "static_module/winch_tables.h"

namespace tendra {

namespace {

// Values of IATYPS that the steps test for. A system of type 3 has no constant but passes the
// range check in load_single_riser; it then takes the fallback branches, with 2 boundary values,
// one vessel and no branches.
constexpr int kSA = 1, kSB = 2, kSD = 4, kAR = 5;

// Arrays of the topology generation.
enum : int {
  kIdris = 52,
  kBounco = 56,
  kIarsn = 67,
  kLinars = 68,
  kMarigo = 69,
  kIscode = 82,
  kIsnt = 342,
  kLine97 = 97,
  kLinty98 = 98,
  kWork91 = 91,
  kWork92 = 92,
};

enum class Kind { I, S, D };

// Words that one element takes in the work array, as set by the installation parameters, so that
// DEFAL1 can size an array of any of the three kinds.
int words_of(Kind k) {
  return k == Kind::D ? INSPAR(7) : (k == Kind::S ? INSPAR(6) : INSPAR(5));
}

// Defines array N with `count` elements of `kind`, clears it and records its
// start. False after a failed definition (reported by DEFAL1).
bool define(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTR, int N, std::int64_t count,
            Kind kind, int label) {
  int pos = 0;
  int ierr = 0;
  // A negative count is taken as 0, so a wrong size cannot reach DEFAL1 as a negative length.
  DEFAL1(IWA, N, static_cast<int>(std::max<std::int64_t>(count, 0)), words_of(kind), pos, label,
         ierr);
  if (ierr != 0) return false;
  // IPTR counts arrays from 1. A number beyond its length is still defined, but its start is not
  // recorded.
  if (N >= 1 && static_cast<std::size_t>(N) <= IPTR.size())
    IPTR[static_cast<std::size_t>(N - 1)] = pos;
  if (kind == Kind::D) {
    for (double& d : double_array(IWA, N)) d = 0.0;
  } else {
    // Single-precision arrays are cleared through the integer view too, since a word of zero bits
    // is also 0.0 as a float.
    for (std::int32_t& w : int_array(IWA, N)) w = 0;
  }
  return true;
}

// The two packed words of a six-character identifier (blank-padded to 8).
std::array<std::int32_t, 2> key_of(std::string_view id) {
  // Text beyond eight characters is cut. "RISER1" gives the words "RISE" and "R1" with two blanks,
  // so identifiers compare equal whatever their trailing blanks.
  std::string s(id.substr(0, std::min<std::size_t>(id.size(), 8)));
  s.resize(8, ' ');
  return {pack4(s.substr(0, 4)), pack4(s.substr(4, 4))};
}

// Component data for the contact tables, read from the component arrays that
// RECODA brought into core (roller: CI+7, CI+8, CR+9, CR+10; tensioner: CR+11;
// tubular: CI+9, CR+10, CR+12).
class ComponentReader {
 public:
  ComponentReader(std::span<std::int32_t> iwa, const ModelLookup& model)
      : iwa_(iwa), model_(model) {}

  // The three functions capture this object, so the reader has to outlive the ContactComponents it
  // hands out.
  ContactComponents components() {
    ContactComponents c;
    c.roller = [this](int k) -> const RollerComponent* { return roller(k); };
    c.tensioner = [this](int k) -> const std::array<float, 5>* { return tensioner(k); };
    c.tubular = [this](int k) -> const TubularComponent* { return tubular(k); };
    return c;
  }

 private:
  int ci(int k) const { return lookup(model_.comp_int, k); }
  int cr(int k) const { return lookup(model_.comp_real, k); }
  // Tables count from 1; a number outside the table gives 0, which the callers below take as no
  // such component.
  static int lookup(std::span<const std::int32_t> t, int k) {
    return k >= 1 && static_cast<std::size_t>(k) <= t.size() ? t[static_cast<std::size_t>(k - 1)]
                                                             : 0;
  }
  // The type code is the first word of the component's first integer array, or 0 when that array
  // is empty.
  int type(int k) {
    const auto a = int_array(iwa_, ci(k));
    return a.empty() ? 0 : a[0];
  }
  // Returns a null pointer unless component k has type 12. The data is copied out of the work
  // array on the first request and kept for later ones. With ci(k) 400, for instance, m comes from
  // array 407 and the pairs from 408.
  const RollerComponent* roller(int k) {
    if (auto it = rollers_.find(k); it != rollers_.end()) return &it->second;
    // The test of ci(k) comes first, so that an unknown component is turned away before its arrays
    // are looked up.
    if (ci(k) < 1 || type(k) != 12) return nullptr;
    RollerComponent r;
    const auto m = int_array(iwa_, ci(k) + 7);
    r.m = m.empty() ? 0 : m[0];
    const auto pairs = int_array(iwa_, ci(k) + 8);
    r.pairs.assign(pairs.begin(), pairs.end());
    const auto reals = real_array(iwa_, cr(k) + 9);
    r.reals.assign(reals.begin(), reals.end());
    const auto curve = real_array(iwa_, cr(k) + 10);
    r.curve.assign(curve.begin(), curve.end());
    return &rollers_.emplace(k, std::move(r)).first->second;
  }
  const std::array<float, 5>* tensioner(int k) {
    if (auto it = tensioners_.find(k); it != tensioners_.end()) return &it->second;
    if (ci(k) < 1 || type(k) != 13) return nullptr;
    std::array<float, 5> e{};
    const auto v = real_array(iwa_, cr(k) + 11);
    // A shorter array fills what it can; the rest of the five values stay 0.
    std::copy_n(v.begin(), std::min<std::size_t>(5, v.size()), e.begin());
    return &tensioners_.emplace(k, e).first->second;
  }
  // Works as roller does, for type 17; of the integers at most four are taken and of the last real
  // array at most seven.
  const TubularComponent* tubular(int k) {
    if (auto it = tubulars_.find(k); it != tubulars_.end()) return &it->second;
    if (ci(k) < 1 || type(k) != 17) return nullptr;
    TubularComponent t;
    const auto ti = int_array(iwa_, ci(k) + 9);
    std::copy_n(ti.begin(), std::min<std::size_t>(4, ti.size()), t.t.begin());
    const auto curve = real_array(iwa_, cr(k) + 10);
    t.curve.assign(curve.begin(), curve.end());
    const auto u = real_array(iwa_, cr(k) + 12);
    std::copy_n(u.begin(), std::min<std::size_t>(7, u.size()), t.u.begin());
    return &tubulars_.emplace(k, std::move(t)).first->second;
  }

  std::span<std::int32_t> iwa_;
  ModelLookup model_;
  // Maps, because their entries stay in place when others are added: a pointer handed out earlier
  // remains valid while the reader lives.
  std::map<int, RollerComponent> rollers_;
  std::map<int, std::array<float, 5>> tensioners_;
  std::map<int, TubularComponent> tubulars_;
};

// What the steps of the system generation share: the driver's inputs, the
// single-riser data, the counts each step hands on, and the label under
// which a failure is reported.
struct RiserGeneration {
  RiserGeneration(std::span<std::int32_t> iwa, const RiserGenerationInput& input,
                  std::span<std::int32_t> iptr, int unit_, int& ierr_)
      : IWA(iwa), in(input), IPTR(iptr), unit(unit_), IERR(ierr_) {}

  std::span<std::int32_t> IWA;
  // Held by reference, so the driver's input must outlive this object.
  const RiserGenerationInput& in;
  std::span<std::int32_t> IPTR;
  const int unit;
  int& IERR;
  // A step that sets no label reports under the one set last: check_varied_vessel fails at 1210
  // from generate_lines, and the winch and vessel tables fail at 1567.
  int label = 1000;
  int ierr = 0;  // status of the routine called last

  std::array<std::int32_t, 5> counters{};
  std::array<std::int32_t, 2> risid{};
  RiserCounts riser;
  int NLINES = 0, NSNOD = 0, IATYPS = 0;
  int IB = 0, RB = 0;  // first model-database arrays of the riser system
  int nbound = 0;
  std::array<std::int32_t, 2> result{};  // anchor-line branch, number of branches
  std::array<float, 10> bottom{};
  int IBTANG = 0, IBOT3D = 0, NTBRAN = 0, NVES = 0, marked = 0, NMRL = 0;
  SystemCounts counts;
  ContactCounts ccounts;
  SystemConstants constants;
  int NIDATS = 0, NRDATS = 0, NCMPSG = 0, NSEG = 0, NELSTR = 0;
  float GW = 0.0F, WATDEN = 0.0F;
  ArtificialCounts art;

  // Array k after the first integer array of the riser system, with ib(0) the first itself. IB and
  // RB are set at the end of load_single_riser, so neither view means anything before that.
  std::span<std::int32_t> ib(int k) const { return int_array(IWA, IB + k); }
  std::span<float> rb(int k) const { return real_array(IWA, RB + k); }
  // Word e, from 1, of the riser system's second integer array; 0 when the array is shorter than
  // that.
  int ib1(int e) const {
    const auto a = ib(1);
    return static_cast<std::size_t>(e) <= a.size() ? a[static_cast<std::size_t>(e - 1)] : 0;
  }
  // Refers straight into IWA, so an assignment to key(e) changes KEYPAR itself. e counts from 1.
  std::int32_t& key(int e) const {
    return int_array(IWA, kKeyparArray)[static_cast<std::size_t>(e - 1)];
  }
  // Ends the generation with IERR = -1, reported at the current label;
  // false, so that a step returns it.
  bool fail() {
    IERR = -1;
    ERRRTN("GERIDA", label, unit, IERR);
    return false;
  }
  // Returns true when the step went well: failed_if(false) is true, and failed_if(true) reports
  // the failure and returns false.
  bool failed_if(bool bad) { return bad ? fail() : true; }
};

// The single-riser arrays of the model database, with the system type.
bool load_single_riser(RiserGeneration& g) {
  std::array<std::int32_t, 22> KPI{};
  std::array<std::int32_t, 10> KPR{};
  g.risid = key_of(g.in.riser_id);
  IPSIRI(g.risid, 1, g.in.IRSBAS, KPI, KPR, g.NLINES, g.NSNOD, g.IATYPS, g.IWA, g.riser, g.unit,
         g.ierr);
  if (g.ierr < 0) return g.fail();
  // The failure is reported before the text, so the message naming the bad type follows the error
  // entry.
  if (g.IATYPS < kSA || g.IATYPS > kAR) {
    g.fail();
    unit_write(g.unit, "");
    unit_write(g.unit,
               Line().X(7).A("UNDEFINED SINGLE  RISER SYSTEM : IATYPS =").I(g.IATYPS, 4).str());
    return false;
  }
  g.IB = INGET1(g.IWA, g.in.IRSBAS + 5, 1);
  g.RB = INGET1(g.IWA, g.in.IRSBAS + 5, 2);
  return true;
}

// The arrays of the topology generation, with the boundary values and the
// riser identifier.
bool define_topology_arrays(RiserGeneration& g, int& NCONN) {
  // GERIDA passes this zero on to ALLSYS and hands it back to its caller; none of its steps counts
  // it up.
  NCONN = 0;
  const int IATYPS = g.IATYPS, NSNOD = g.NSNOD, NLINES = g.NLINES;
  // An AR system has nine boundary values per super node, so 12 super nodes give 108; the other
  // types have a fixed number.
  g.nbound = IATYPS == kSA ? 5 : IATYPS == kSB ? 7 : IATYPS == kAR ? 9 * NSNOD : 2;
  struct Def {
    int n;
    std::int64_t count;
    Kind kind;
    int label;
  };
  // The label is 1000 plus the array number, except for kIsnt, array 342, which reports at 1083. A
  // reported label thus tells which definition failed.
  const Def defs[] = {
      {kIdris, 4, Kind::I, 1052},
      {kBounco, g.nbound, Kind::S, 1056},
      {kIarsn, NSNOD, Kind::I, 1067},
      {kLinars, 2LL * NLINES, Kind::I, 1068},
      {kMarigo, IATYPS == kAR ? 1 : NLINES, Kind::I, 1069},
      {kIscode, 6LL * NSNOD, Kind::I, 1082},
      {kIsnt, NSNOD, Kind::I, 1083},
      {kLinty98, NLINES, Kind::I, 1098},
      {kLine97, 2, Kind::I, 1097},
  };
  for (const Def& d : defs) {
    g.label = d.label;
    if (!define(g.IWA, g.IPTR, d.n, d.count, d.kind, d.label)) return g.fail();
  }
  const auto src = g.rb(0);
  const auto dst = real_array(g.IWA, kBounco);
  // Copies as much as both arrays hold; boundary values that the database lacks keep the zeros
  // from define.
  std::copy_n(src.begin(), std::min(src.size(), dst.size()), dst.begin());
  const auto idris = int_array(g.IWA, kIdris);
  // The identifier goes in twice, as words 1 and 2 and again as words 3 and 4.
  idris[0] = idris[2] = g.risid[0];
  idris[1] = idris[3] = g.risid[1];
  return true;
}

// The lines and super nodes, checked and numbered.
bool generate_lines(RiserGeneration& g) {
  g.label = 1210;
  RiserLines lines;
  lines.IATYPS = g.IATYPS;
  lines.NSNOD = g.NSNOD;
  lines.NLINES = g.NLINES;
  lines.LINTYP = g.ib(2);
  lines.END1 = g.ib(3);
  lines.END2 = g.ib(4);
  lines.SNID = g.ib(5);
  lines.SNSTAT = g.ib(6);
  const std::span<std::int32_t> IWA = g.IWA;
  // The counters and result passed here are read by later steps: counters[4] becomes the number of
  // branches in gather_seafloor_and_vessels, and result[0] the anchor-line branch handed to
  // ALLSYS.
  RISYDA(lines, g.counters, g.result, int_array(IWA, kLine97), int_array(IWA, kLinty98),
         int_array(IWA, kIarsn), int_array(IWA, kLinars), int_array(IWA, kMarigo), g.unit, g.ierr);
  return g.failed_if(g.ierr < 0);
}

// The seafloor data and options, the branch, vessel and marked super-node
// counts.
void gather_seafloor_and_vessels(RiserGeneration& g) {
  const int IATYPS = g.IATYPS;
  if (IATYPS == kSB || IATYPS == kAR) {
    const auto b = g.rb(1);
    // At most nine values are copied, so the tenth of bottom stays 0.
    std::copy_n(b.begin(), std::min<std::size_t>(9, b.size()), g.bottom.begin());
    const auto opt = g.ib(7);
    if (!opt.empty()) g.IBTANG = opt[0];
    if (opt.size() >= 2) g.IBOT3D = opt[1];
  }
  // Needs the counters from generate_lines, so this step cannot be moved ahead of it.
  g.NTBRAN = IATYPS == kSA || IATYPS == kSB ? g.counters[4] : 0;
  // An AR system states its number of vessels in word 11, an SD system has none, and the others
  // have one.
  g.NVES = IATYPS == kAR ? g.ib1(11) : IATYPS == kSD ? 0 : 1;
  if (IATYPS != kSD) {
    // Counts the super nodes with a non-zero mark; a list shorter than NSNOD leaves the remaining
    // super nodes unmarked.
    const auto w = g.ib(18);
    for (int j = 0; j < g.NSNOD && static_cast<std::size_t>(j) < w.size(); ++j)
      if (w[static_cast<std::size_t>(j)] != 0) ++g.marked;
  }
}

// The vessel that the parameter variation moves must exist.
bool check_varied_vessel(RiserGeneration& g) {
  // A vessel number of 0 or below passes. With one vessel, number 2 is refused; an SD system has
  // none and so refuses any positive number.
  if (g.in.vessel_moved <= g.NVES) return true;
  g.fail();
  const int unit = g.unit;
  unit_write(unit, "");
  unit_write(
      unit,
      Line().X(7).A("Vessel no. ").I(g.in.vessel_moved, 2).A(" has been specified for").str());
  unit_write(unit, Line().X(7).A("parameter variation, but there are only ").I(g.NVES, 2).str());
  unit_write(unit, Line().X(7).A("vessels present in the system !").str());
  return false;
}

// The boundary codes of the super nodes; the rigid connections of an AR
// system.
bool set_boundary_codes(RiserGeneration& g) {
  const std::span<std::int32_t> IWA = g.IWA;
  if (g.IATYPS != kAR) {
    GESNCO(int_array(IWA, kIarsn), g.NSNOD, int_array(IWA, kIscode), g.ierr);
    return true;
  }
  // An AR system takes its codes from the database together with its rigid connections, whereas
  // the other types derive them from the super-node array kIarsn alone.
  g.label = 1250;
  GEARSC(g.ib(8), g.NSNOD, g.ib(17), g.riser.NRICON, int_array(IWA, kIscode),
         int_array(IWA, kIarsn), g.unit, g.ierr);
  return g.failed_if(g.ierr < 0);
}

// The lines, segments and components measured; the contact counts.
bool measure_system(RiserGeneration& g) {
  g.label = 3000;
  const std::span<std::int32_t> IWA = g.IWA;
  const RiserGenerationInput& in = g.in;
  // Fills g.counts and, with RECODA below, g.ccounts. allocate_system_arrays sizes the arrays from
  // both, so a count left wrong here shows up there as a wrong length.
  REASYS(g.IATYPS, int_array(IWA, kMarigo), g.NLINES, int_array(IWA, kLinty98), in.model, IWA,
         g.NSNOD, int_array(IWA, kLinars), int_array(IWA, kIsnt), g.counts, g.unit, g.ierr);
  if (g.ierr < 0) return g.fail();
  RECODA(g.riser.NSURFE, g.riser.NNCNOE, g.ib(11), in.model, g.riser.pipe_in_pipe, in.PIPI,
         in.PIPR, in.PIPX, IWA, g.ccounts, g.unit, g.ierr);
  return g.failed_if(g.ierr < 0);
}

// The system arrays, sized by the counts of the steps before.
bool allocate_system_arrays(RiserGeneration& g, int NCONN) {
  g.label = 4000;
  const RiserGenerationInput& in = g.in;
  const SystemCounts& counts = g.counts;
  const ContactCounts& ccounts = g.ccounts;
  const RiserCounts& riser = g.riser;
  // Main riser lines exist in AR systems alone; a zero here makes
  // count_main_riser_and_contact_elements skip GEMRLA.
  g.NMRL = g.IATYPS == kAR ? g.ib1(12) : 0;
  SystemSizes s;
  s.NNOD = counts.NNOD;
  s.NELSTR = counts.NELSTR;
  s.NDOF = counts.NDOF;
  s.NSEG = counts.NSEG;
  s.NSTDAT = counts.NSTDAT;
  s.NTBRAN = g.NTBRAN;
  s.NNODIS = counts.NNODIS;
  s.NODCOM = counts.NODCOM;
  s.NCONB = counts.NCONB;
  s.NCONF2 = counts.NCONF2;
  s.NSTIF = counts.NSTIF;
  s.NMRSEG = counts.NMRSEG;
  s.NTLIN = g.NLINES;
  s.NCUR = in.NCUR;
  s.IATYPS = g.IATYPS;
  s.NSNOD = g.NSNOD;
  s.NBOUN = g.nbound;
  s.ICURIN = in.ICURIN;
  s.IBRASB = g.result[0];
  s.IBTANG = g.IBTANG;
  s.NCONN = NCONN;
  s.ICMETH = in.ICMETH;
  s.NIPAR = in.NIPAR;
  s.NRPAR = in.NRPAR;
  s.MAXDGR = in.MAXDGR;
  s.LCONS = in.LCONS;
  s.NGENCR = counts.NGENCR;
  s.IMFT = counts.IMFT;
  s.NVES = g.NVES;
  s.NGSDAT = counts.NGSDAT;
  s.key55 = riser.winches;
  s.NNCNTY = ccounts.NNCNTY;
  s.NICNT = ccounts.NICNT;
  s.NRCNT = ccounts.NRCNT;
  s.NSURFE = riser.NSURFE;
  s.NNCNOE = riser.NNCNOE;
  s.NNCLIE = riser.NNCLIE;
  s.NNROLE = ccounts.NNROLE;
  s.NTNTYP = ccounts.NTNTYP;
  s.NSPR = riser.NSPR;
  s.NAKC = riser.NAKC;
  s.NSBODY = in.NSBODY;
  s.IBOT3D = g.IBOT3D;
  s.NRICON = riser.NRICON;
  s.key78 = g.marked;
  s.key79 = counts.soil_points;
  s.key85 = in.current_points;
  s.key93 = in.current_model;
  s.key86 = g.NMRL;
  s.key88 = counts.drag_chains;
  s.key95 = counts.beam_memory;
  s.key99 = ccounts.tubular_items;
  s.key100 = ccounts.tubular_size;
  s.key101 = riser.pipe_in_pipe;
  // The length found for the spring array plus two values per spring: 30 values and 4 springs give
  // 38. A negative length counts as 0, and without springs nothing is reserved.
  s.spring_data =
      riser.NSPR > 0 ? std::max(DMSINF(g.IWA, g.RB + 3, 1), 0) + 2 * riser.NSPR : 0;
  // The input is const, so a copy takes the bottom data gathered from this riser;
  // generate_elements reads the same copy.
  g.constants = in.constants;
  g.constants.bottom = g.bottom;
  // A local copy: whatever ALLSYS does to it goes no further than this step.
  int isolvr = in.ISOLVR;
  // NIDATS and NRDATS are still 0 when this call is made. Later steps pass them along with arrays
  // 26 and 27 as the row lengths of the segment data, so nothing that uses those arrays can run
  // earlier.
  ALLSYS(g.IWA, in.texts, s, isolvr, g.constants, g.IPTR, g.NIDATS, g.NRDATS, g.NCMPSG, g.unit,
         g.ierr);
  return g.failed_if(g.ierr < 0);
}

// Elements, nodes and cross sections of every line, with two work arrays
// that live only as long as the generation needs them.
bool generate_elements(RiserGeneration& g) {
  g.label = 5000;
  const std::span<std::int32_t> IWA = g.IWA;
  const RiserGenerationInput& in = g.in;
  // At least one element is asked for, so both arrays exist for GENSYS and for the releases below
  // even when there are no components or no cross-section data.
  if (!define(IWA, g.IPTR, kWork91, std::max(in.components, 1), Kind::I, g.label) ||
      !define(IWA, g.IPTR, kWork92, std::max(g.counts.NGSDAT, 1), Kind::S, g.label)) {
    return g.fail();
  }
  g.GW = g.constants.GRAVFM;
  // The water density is the third environment value; a shorter list gives 0.
  g.WATDEN = g.constants.environment.size() >= 3 ? g.constants.environment[2] : 0.0F;
  GensysInput gi;
  gi.model = in.model;
  gi.LINTYP = int_array(IWA, kLinty98);
  gi.LINARS = int_array(IWA, kLinars);
  gi.IGENCR = int_array(IWA, kWork91);
  gi.GW = g.GW;
  gi.WATDEN = g.WATDEN;
  gi.GRAVAC = g.constants.GRAVAC;
  gi.NLIST = g.IATYPS == kAR ? g.riser.lines_with_values : 0;
  gi.LISTLN = g.ib(9);
  gi.LISTVAL = g.rb(2);
  gi.drag_amplification = in.drag_amplification;
  GENSYS(IWA, gi, g.unit, g.ierr);
  if (g.ierr < 0) return g.fail();
  // Released in the reverse order of their definition, and 91 only after 92 has gone, so that ierr
  // still holds the first failure.
  DMSREL(IWA, kWork92, g.label, g.ierr);
  if (g.ierr == 0) DMSREL(IWA, kWork91, g.label, g.ierr);
  if (g.ierr != 0) return g.fail();
  // From here on the steps use the KEYPAR values as they stand after GENSYS, not those measured in
  // g.counts.
  g.NSEG = g.key(1);
  g.NELSTR = g.key(69);
  return true;
}

// The main riser lines and the counts of the three-node entries.
bool count_main_riser_and_contact_elements(RiserGeneration& g) {
  const std::span<std::int32_t> IWA = g.IWA;
  const RiserGenerationInput& in = g.in;
  if (g.NMRL > 0) {
    GEMRLA(g.NMRL, g.ib(20), g.rb(8), 200, int_array(IWA, 51), int_array(IWA, 31),
           int_array(IWA, kLinars), real_array(IWA, 27), g.NRDATS, g.NELSTR, g.GW,
           int_array(IWA, 365), real_array(IWA, 366), int_array(IWA, 367), g.unit, g.ierr);
    if (g.ierr < 0) return g.fail();
  }
  std::vector<std::int32_t> pip;
  for (int p = 1; p <= g.riser.pipe_in_pipe && static_cast<std::size_t>(p) <= in.PIPI.size();
       ++p) {
    const auto a = int_array(IWA, in.PIPI[static_cast<std::size_t>(p - 1)]);
    // Flattens the pairs into rows of 12 words, the row length handed to GET_NELART. Missing words
    // become 0, so pair 2 starts at pip[12] even when the array of pair 1 is short.
    for (std::size_t k = 0; k < 12; ++k) pip.push_back(k < a.size() ? a[k] : 0);
  }
  // Fills g.art, from which define_contact_element_arrays takes its lengths and the KEYPAR
  // entries.
  GET_NELART(IWA, g.ib(10), g.ib(11), in.model.comp_int, pip, 12, int_array(IWA, 26),
             int_array(IWA, 31), int_array(IWA, 51), int_array(IWA, 365), g.NSEG, g.NLINES,
             g.NMRL, g.riser.NSURFE, g.riser.pipe_in_pipe, g.NIDATS, g.art, g.unit, g.ierr);
  return g.failed_if(g.ierr < 0);
}

// The arrays of the three-node entries. MNPC and MPMNPC (3 x NELART + 2 x
// NEL and NELART + NEL + 1 words) are created with these lengths by the
// topology assembly, which fills them; they are not defined twice.
bool define_contact_element_arrays(RiserGeneration& g) {
  const std::span<std::int32_t> IWA = g.IWA;
  const ArtificialCounts& art = g.art;
  g.label = 1388;
  // Seven words per master node: 3 nodes take 21. With none, one word is still defined, so that
  // the array exists when GECODA is handed its view.
  if (!define(IWA, g.IPTR, 388, std::max(7 * art.master_nodes, 1), Kind::I, 1388)) {
    return g.fail();
  }
  g.label = 1389;
  if (!define(IWA, g.IPTR, 389, std::max(2 * art.slave_elements, 1), Kind::I, 1389)) {
    return g.fail();
  }
  g.label = 1567;
  if (!define(IWA, g.IPTR, 353, std::max(20 * art.NELART, 1), Kind::D, 1567)) return g.fail();
  // The second MPAR word is the sum of contact and structural elements: 12 and 200 give 212.
  int_array(IWA, kMparArray)[1] = art.NELART + g.NELSTR;
  g.key(70) = art.NELART;
  g.key(102) = art.master_nodes;
  g.key(103) = art.slave_elements;
  g.key(104) = art.surface_items;
  // Two words per element when KEYPAR 95 is 1, otherwise a placeholder of two words. This comes
  // before INI_BEAM, which is given the same switch in the next step.
  return g.failed_if(
      !define(IWA, g.IPTR, 375, g.key(95) == 1 ? 2LL * g.NELSTR : 2, Kind::I, 1567));
}

// The contact element tables of rollers, tubular contacts and pipe-in-pipe
// pairs.
bool generate_contact_tables(RiserGeneration& g) {
  const std::span<std::int32_t> IWA = g.IWA;
  const RiserGenerationInput& in = g.in;
  const RiserCounts& riser = g.riser;
  // Declared in this scope so that it lives until GECODA returns; the functions passed to GECODA
  // read through it.
  ComponentReader reader(IWA, in.model);
  ContactInput ci;
  ci.NSURFE = riser.NSURFE;
  ci.NPIP = riser.pipe_in_pipe;
  ci.SURF = g.ib(10);
  ci.NODES = g.ib(11);
  ci.LINES = g.ib(12);
  ci.tubular_items = g.ccounts.tubular_items;
  std::vector<PipeInPipeSpec> specs;
  for (int p = 1; p <= riser.pipe_in_pipe; ++p) {
    const auto k = static_cast<std::size_t>(p - 1);
    PipeInPipeSpec spec;
    // A pair without an array number keeps its place with empty data, so later pairs do not shift.
    if (k < in.PIPI.size()) spec.ints = int_array(IWA, in.PIPI[k]);
    if (k < in.PIPR.size()) spec.reals = real_array(IWA, in.PIPR[k]);
    specs.push_back(spec);
  }
  ci.PIP = specs;
  ci.K = in.components;
  ci.NEL = g.NELSTR;
  // These three counts are the ones behind the lengths of arrays 388 and 389 and KEYPAR 102 to
  // 104; they have to agree with the views passed in out.
  ci.P = g.art.master_nodes;
  ci.S = g.art.slave_elements;
  ci.R = g.art.surface_items;
  ContactTopology topo;
  topo.LINFEM = int_array(IWA, 51);
  topo.IASNC = int_array(IWA, 31);
  topo.NLINES = g.NLINES;
  topo.NSEG = g.NSEG;
  topo.NWSEG = g.NIDATS;
  topo.IASEDA = int_array(IWA, 26);
  topo.A365 = int_array(IWA, 365);
  topo.A367 = int_array(IWA, 367);
  topo.RASEDA = real_array(IWA, 27);
  topo.NWRSEG = g.NRDATS;
  ContactTables out;
  out.MCNTCE = int_array(IWA, 300);
  out.LCNTCE = int_array(IWA, 301);
  out.LELCTE = int_array(IWA, 302);
  out.IPCNTY = int_array(IWA, 303);
  out.ICNTCT = int_array(IWA, 304);
  out.RCNTCT = real_array(IWA, 305);
  out.TENSIO = real_array(IWA, 308);
  out.ICMPTN = int_array(IWA, 309);
  out.ICMPCO = int_array(IWA, 314);
  out.NROLCP = int_array(IWA, 316);
  out.A394 = int_array(IWA, 394);
  out.A395 = double_array(IWA, 395);
  out.A387 = int_array(IWA, 387);
  out.A388 = int_array(IWA, 388);
  out.A389 = int_array(IWA, 389);
  out.A340 = double_array(IWA, 340);
  GECODA(ci, reader.components(), topo, out, g.unit, g.ierr);
  if (g.ierr < 0) return g.fail();
  // Read back after GECODA, so KEYPAR 64 holds the count that belongs to the finished tables.
  g.key(64) = out.NNROLE;
  return true;
}

// Beam memory, the kill and choke lines added along riser lines, and the
// contact tables.
bool add_lines_and_contacts(RiserGeneration& g) {
  const std::span<std::int32_t> IWA = g.IWA;
  INI_BEAM(IWA, g.key(95), g.NELSTR, g.NSEG, g.NIDATS, g.unit, g.ierr);
  if (g.ierr < 0) return g.fail();
  // Kill and choke lines come before the contact tables, because GECODA is handed the same arrays
  // 51, 31 and 27 that ADDLIN works with here.
  if (g.riser.NAKC > 0) {
    ADDLIN(g.riser.NAKC, g.ib(14), g.rb(4), g.NLINES, g.NELSTR, g.NRDATS, g.GW, g.WATDEN,
           int_array(IWA, 51), int_array(IWA, 31), real_array(IWA, 27), int_array(IWA, 319),
           real_array(IWA, 320), g.unit, g.ierr);
    if (g.ierr < 0) return g.fail();
  }
  return generate_contact_tables(g);
}

// The cross-section program flag: whether the cross sections came from
// MOSKEL.
void set_cross_section_program_flag(RiserGeneration& g) {
  const auto a = int_array(g.IWA, g.in.IRSBAS + 4);
  // The program name is six characters from the third and fourth words: "MOSK" plus the first two
  // of the next four, "EL". An array of fewer than four words gives 0.
  g.key(73) = a.size() >= 4 && unpack4(a[2]) + unpack4(a[3]).substr(0, 2) == "MOSKEL" ? 1 : 0;
}

// The winch and support-vessel tables.
bool generate_winches_and_vessels(RiserGeneration& g, std::span<std::string> NAMES) {
  const std::span<std::int32_t> IWA = g.IWA;
  if (g.riser.winches > 0) {
    GWINCH(g.riser.winches, g.ib(21), g.rb(9), int_array(IWA, 310), double_array(IWA, 311),
           g.NLINES, g.unit, g.ierr);
    if (g.ierr < 0) return g.fail();
  }
  // An SD system has no vessels and skips this table.
  if (g.NVES > 0) {
    GEVEDA(IWA, g.NVES, double_array(IWA, 76), g.IATYPS, g.in.VESKEY, NAMES, g.in.IRSBAS, g.unit,
           g.ierr);
    if (g.ierr < 0) return g.fail();
  }
  return true;
}

// The connector elements between the lines.
bool connect_lines(RiserGeneration& g) {
  const std::span<std::int32_t> IWA = g.IWA;
  const int unit = g.unit;
  ConnectorSegments seg;
  seg.IASEDA = int_array(IWA, 26);
  seg.NWSEG = g.NIDATS;
  seg.INOCOM = int_array(IWA, 33);
  seg.NSEG = g.NSEG;
  seg.IPSTFD = int_array(IWA, 29);
  seg.stiffness = double_array(IWA, 374);
  seg.RASEDA = real_array(IWA, 27);
  seg.NWRSEG = g.NRDATS;
  seg.RNOCOM = real_array(IWA, 34);
  seg.IBCOEL = int_array(IWA, 70);
  // The connector counts come from KEYPAR words 9 and 10 as they stand now, not from g.counts.
  seg.NCONB = g.key(9);
  seg.NCONF2 = g.key(10);
  // AR systems connect their lines through the super-node arrays kLinars and kIarsn in one call;
  // the other types go through CARIDA and RICONN.
  if (g.IATYPS == kAR) {
    g.label = 6500;
    ARCONN(int_array(IWA, 51), int_array(IWA, 31), g.NLINES, seg, g.NSNOD,
           int_array(IWA, kLinars), int_array(IWA, kIarsn), unit, g.ierr);
    return g.failed_if(g.ierr < 0);
  }
  g.label = 6000;
  // Runs before RICONN, which is handed arrays 48 and 49 after CARIDA has worked with them.
  CARIDA(int_array(IWA, kMarigo), int_array(IWA, 51), int_array(IWA, 31), int_array(IWA, kLine97),
         int_array(IWA, 48), int_array(IWA, 50), int_array(IWA, 49), unit, g.ierr);
  if (g.ierr < 0) return g.fail();
  g.label = 6200;
  RICONN(int_array(IWA, 49), seg, g.IATYPS, int_array(IWA, 48), int_array(IWA, 31), unit, g.ierr);
  return g.failed_if(g.ierr < 0);
}

}  // namespace

// Looks the array up anew at each call. A span taken earlier is not updated when arrays are
// defined or released later, so fetch it again after such a call.
std::span<std::int32_t> int_array(std::span<std::int32_t> IWA, int N) {
  return ArrayViews(IWA).ints(N);
}

std::span<float> real_array(std::span<std::int32_t> IWA, int N) {
  return ArrayViews(IWA).reals(N);
}

std::span<double> double_array(std::span<std::int32_t> IWA, int N) {
  return ArrayViews(IWA).dbls(N);
}

void GERIDA(std::span<std::int32_t> IWA, const RiserGenerationInput& in,
            std::span<std::int32_t> IPTR, std::span<std::string> NAMES, int& NCONN, int unit,
            int& IERR) {
  IERR = 0;
  RiserGeneration g(IWA, in, IPTR, unit, IERR);
  if (!load_single_riser(g)) return;
  if (!define_topology_arrays(g, NCONN)) return;
  if (!generate_lines(g)) return;
  // Has no failure of its own, but sets NVES, which the vessel check on the next line compares
  // with.
  gather_seafloor_and_vessels(g);
  if (!check_varied_vessel(g)) return;
  if (!set_boundary_codes(g)) return;
  if (!measure_system(g)) return;
  if (!allocate_system_arrays(g, NCONN)) return;
  if (!generate_elements(g)) return;
  if (!count_main_riser_and_contact_elements(g)) return;
  if (!define_contact_element_arrays(g)) return;
  if (!add_lines_and_contacts(g)) return;
  set_cross_section_program_flag(g);
  if (!generate_winches_and_vessels(g, NAMES)) return;
  if (!connect_lines(g)) return;
  // Reached when all steps have passed; after a failure IERR stays as fail() left it.
  IERR = 0;
}

}  // namespace tendra
