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

int words_of(Kind k) {
  return k == Kind::D ? INSPAR(7) : (k == Kind::S ? INSPAR(6) : INSPAR(5));
}

int start_of(std::span<std::int32_t> IWA, int N, std::int64_t& count) {
  count = 0;
  if (N < 1) return 0;
  const int p = TOCORE(IWA, N);
  if (p <= 0) return 0;
  count = std::max(DMSINF(IWA, N, 1), 0);
  return p;
}

// Defines array N with `count` elements of `kind`, clears it and records its
// start. False after a failed definition (reported by DEFAL1).
bool define(std::span<std::int32_t> IWA, std::span<std::int32_t> IPTR, int N, std::int64_t count,
            Kind kind, int label) {
  int pos = 0;
  int ierr = 0;
  DEFAL1(IWA, N, static_cast<int>(std::max<std::int64_t>(count, 0)), words_of(kind), pos, label,
         ierr);
  if (ierr != 0) return false;
  if (N >= 1 && static_cast<std::size_t>(N) <= IPTR.size())
    IPTR[static_cast<std::size_t>(N - 1)] = pos;
  if (kind == Kind::D) {
    for (double& d : double_array(IWA, N)) d = 0.0;
  } else {
    for (std::int32_t& w : int_array(IWA, N)) w = 0;
  }
  return true;
}

// The two packed words of a six-character identifier (blank-padded to 8).
std::array<std::int32_t, 2> key_of(std::string_view id) {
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
  static int lookup(std::span<const std::int32_t> t, int k) {
    return k >= 1 && static_cast<std::size_t>(k) <= t.size() ? t[static_cast<std::size_t>(k - 1)]
                                                             : 0;
  }
  int type(int k) {
    const auto a = int_array(iwa_, ci(k));
    return a.empty() ? 0 : a[0];
  }
  const RollerComponent* roller(int k) {
    if (auto it = rollers_.find(k); it != rollers_.end()) return &it->second;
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
    std::copy_n(v.begin(), std::min<std::size_t>(5, v.size()), e.begin());
    return &tensioners_.emplace(k, e).first->second;
  }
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
  std::map<int, RollerComponent> rollers_;
  std::map<int, std::array<float, 5>> tensioners_;
  std::map<int, TubularComponent> tubulars_;
};

}  // namespace

std::span<std::int32_t> int_array(std::span<std::int32_t> IWA, int N) {
  std::int64_t n = 0;
  const int p = start_of(IWA, N, n);
  if (p < 1) return {};
  const std::int64_t w = std::max(DMSINF(IWA, N, 2), 1);
  return IWA.subspan(static_cast<std::size_t>((p - 1) * w), static_cast<std::size_t>(n * w));
}

std::span<float> real_array(std::span<std::int32_t> IWA, int N) {
  std::int64_t n = 0;
  const int p = start_of(IWA, N, n);
  if (p < 1) return {};
  return {real_view(IWA).at(p), static_cast<std::size_t>(n)};
}

std::span<double> double_array(std::span<std::int32_t> IWA, int N) {
  std::int64_t n = 0;
  const int p = start_of(IWA, N, n);
  if (p < 1) return {};
  return {dble_view(IWA).at(p), static_cast<std::size_t>(n)};
}

void GERIDA(std::span<std::int32_t> IWA, const RiserGenerationInput& in,
            std::span<std::int32_t> IPTR, std::span<std::string> NAMES, int& NCONN, int unit,
            int& IERR) {
  IERR = 0;
  int label = 1000;
  const auto fail = [&](int lab) {
    IERR = -1;
    ERRRTN("GERIDA", lab, unit, IERR);
  };
  std::array<std::int32_t, 5> counters{};

  // Step 2: the single-riser arrays.
  std::array<std::int32_t, 22> KPI{};
  std::array<std::int32_t, 10> KPR{};
  int NLINES = 0, NSNOD = 0, IATYPS = 0;
  RiserCounts riser;
  const std::array<std::int32_t, 2> risid = key_of(in.riser_id);
  int ierr = 0;
  IPSIRI(risid, 1, in.IRSBAS, KPI, KPR, NLINES, NSNOD, IATYPS, IWA, riser, unit, ierr);
  if (ierr < 0) return fail(label);
  if (IATYPS < kSA || IATYPS > kAR) {
    fail(label);
    unit_write(unit, "");
    unit_write(unit, Line().X(7).A("UNDEFINED SINGLE  RISER SYSTEM : IATYPS =").I(IATYPS, 4).str());
    return;
  }
  const int IB = INGET1(IWA, in.IRSBAS + 5, 1);
  const int RB = INGET1(IWA, in.IRSBAS + 5, 2);
  const auto ib = [&](int k) { return int_array(IWA, IB + k); };
  const auto rb = [&](int k) { return real_array(IWA, RB + k); };
  const auto ib1 = [&](int e) {
    const auto a = ib(1);
    return static_cast<std::size_t>(e) <= a.size() ? a[static_cast<std::size_t>(e - 1)] : 0;
  };

  // Steps 4 to 6: the arrays of the topology generation.
  NCONN = 0;
  const int nbound = IATYPS == kSA ? 5 : IATYPS == kSB ? 7 : IATYPS == kAR ? 9 * NSNOD : 2;
  struct Def {
    int n;
    std::int64_t count;
    Kind kind;
    int label;
  };
  const Def defs[] = {
      {kIdris, 4, Kind::I, 1052},
      {kBounco, nbound, Kind::S, 1056},
      {kIarsn, NSNOD, Kind::I, 1067},
      {kLinars, 2LL * NLINES, Kind::I, 1068},
      {kMarigo, IATYPS == kAR ? 1 : NLINES, Kind::I, 1069},
      {kIscode, 6LL * NSNOD, Kind::I, 1082},
      {kIsnt, NSNOD, Kind::I, 1083},
      {kLinty98, NLINES, Kind::I, 1098},
      {kLine97, 2, Kind::I, 1097},
  };
  for (const Def& d : defs) {
    label = d.label;
    if (!define(IWA, IPTR, d.n, d.count, d.kind, d.label)) return fail(label);
  }
  {
    const auto src = rb(0);
    const auto dst = real_array(IWA, kBounco);
    std::copy_n(src.begin(), std::min(src.size(), dst.size()), dst.begin());
    const auto idris = int_array(IWA, kIdris);
    idris[0] = idris[2] = risid[0];
    idris[1] = idris[3] = risid[1];
  }

  // Step 7: the lines and super nodes.
  label = 1210;
  RiserLines lines;
  lines.IATYPS = IATYPS;
  lines.NSNOD = NSNOD;
  lines.NLINES = NLINES;
  lines.LINTYP = ib(2);
  lines.END1 = ib(3);
  lines.END2 = ib(4);
  lines.SNID = ib(5);
  lines.SNSTAT = ib(6);
  std::array<std::int32_t, 2> result{};
  RISYDA(lines, counters, result, int_array(IWA, kLine97), int_array(IWA, kLinty98),
         int_array(IWA, kIarsn), int_array(IWA, kLinars), int_array(IWA, kMarigo), unit, ierr);
  if (ierr < 0) return fail(label);

  // Steps 8 and 9: seafloor, branches, vessels.
  std::array<float, 10> bottom{};
  int IBTANG = 0, IBOT3D = 0;
  if (IATYPS == kSB || IATYPS == kAR) {
    const auto b = rb(1);
    std::copy_n(b.begin(), std::min<std::size_t>(9, b.size()), bottom.begin());
    const auto opt = ib(7);
    if (!opt.empty()) IBTANG = opt[0];
    if (opt.size() >= 2) IBOT3D = opt[1];
  }
  const int NTBRAN = IATYPS == kSA || IATYPS == kSB ? counters[4] : 0;
  const int NVES = IATYPS == kAR ? ib1(11) : IATYPS == kSD ? 0 : 1;
  int marked = 0;
  if (IATYPS != kSD) {
    const auto w = ib(18);
    for (int j = 0; j < NSNOD && static_cast<std::size_t>(j) < w.size(); ++j)
      if (w[static_cast<std::size_t>(j)] != 0) ++marked;
  }

  // Step 10.
  if (in.vessel_moved > NVES) {
    fail(label);
    unit_write(unit, "");
    unit_write(
        unit,
        Line().X(7).A("Vessel no. ").I(in.vessel_moved, 2).A(" has been specified for").str());
    unit_write(unit, Line().X(7).A("parameter variation, but there are only ").I(NVES, 2).str());
    unit_write(unit, Line().X(7).A("vessels present in the system !").str());
    return;
  }

  // Step 11: boundary codes.
  if (IATYPS == kAR) {
    label = 1250;
    GEARSC(ib(8), NSNOD, ib(17), riser.NRICON, int_array(IWA, kIscode), int_array(IWA, kIarsn),
           unit, ierr);
    if (ierr < 0) return fail(label);
  } else {
    GESNCO(int_array(IWA, kIarsn), NSNOD, int_array(IWA, kIscode), ierr);
  }

  // Step 12: measure the lines, segments and components.
  label = 3000;
  SystemCounts counts;
  REASYS(IATYPS, int_array(IWA, kMarigo), NLINES, int_array(IWA, kLinty98), in.model, IWA, NSNOD,
         int_array(IWA, kLinars), int_array(IWA, kIsnt), counts, unit, ierr);
  if (ierr < 0) return fail(label);
  ContactCounts ccounts;
  RECODA(riser.NSURFE, riser.NNCNOE, ib(11), in.model, riser.pipe_in_pipe, in.PIPI, in.PIPR,
         in.PIPX, IWA, ccounts, unit, ierr);
  if (ierr < 0) return fail(label);

  // Step 13: the system arrays, elements and cross sections.
  label = 4000;
  const int NMRL = IATYPS == kAR ? ib1(12) : 0;
  SystemSizes s;
  s.NNOD = counts.NNOD;
  s.NELSTR = counts.NELSTR;
  s.NDOF = counts.NDOF;
  s.NSEG = counts.NSEG;
  s.NSTDAT = counts.NSTDAT;
  s.NTBRAN = NTBRAN;
  s.NNODIS = counts.NNODIS;
  s.NODCOM = counts.NODCOM;
  s.NCONB = counts.NCONB;
  s.NCONF2 = counts.NCONF2;
  s.NSTIF = counts.NSTIF;
  s.NMRSEG = counts.NMRSEG;
  s.NTLIN = NLINES;
  s.NCUR = in.NCUR;
  s.IATYPS = IATYPS;
  s.NSNOD = NSNOD;
  s.NBOUN = nbound;
  s.ICURIN = in.ICURIN;
  s.IBRASB = result[0];
  s.IBTANG = IBTANG;
  s.NCONN = NCONN;
  s.ICMETH = in.ICMETH;
  s.NIPAR = in.NIPAR;
  s.NRPAR = in.NRPAR;
  s.MAXDGR = in.MAXDGR;
  s.LCONS = in.LCONS;
  s.NGENCR = counts.NGENCR;
  s.IMFT = counts.IMFT;
  s.NVES = NVES;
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
  s.IBOT3D = IBOT3D;
  s.NRICON = riser.NRICON;
  s.key78 = marked;
  s.key79 = counts.soil_points;
  s.key85 = in.current_points;
  s.key93 = in.current_model;
  s.key86 = NMRL;
  s.key88 = counts.drag_chains;
  s.key95 = counts.beam_memory;
  s.key99 = ccounts.tubular_items;
  s.key100 = ccounts.tubular_size;
  s.key101 = riser.pipe_in_pipe;
  s.spring_data = riser.NSPR > 0 ? std::max(DMSINF(IWA, RB + 3, 1), 0) + 2 * riser.NSPR : 0;
  SystemConstants constants = in.constants;
  constants.bottom = bottom;
  int isolvr = in.ISOLVR;
  int NIDATS = 0, NRDATS = 0, NCMPSG = 0;
  ALLSYS(IWA, in.texts, s, isolvr, constants, IPTR, NIDATS, NRDATS, NCMPSG, unit, ierr);
  if (ierr < 0) return fail(label);

  label = 5000;
  if (!define(IWA, IPTR, kWork91, std::max(in.components, 1), Kind::I, label) ||
      !define(IWA, IPTR, kWork92, std::max(counts.NGSDAT, 1), Kind::S, label)) {
    return fail(label);
  }
  const float GW = constants.GRAVFM;
  const float WATDEN = constants.environment.size() >= 3 ? constants.environment[2] : 0.0F;
  {
    GensysInput g;
    g.model = in.model;
    g.LINTYP = int_array(IWA, kLinty98);
    g.LINARS = int_array(IWA, kLinars);
    g.IGENCR = int_array(IWA, kWork91);
    g.GW = GW;
    g.WATDEN = WATDEN;
    g.GRAVAC = constants.GRAVAC;
    g.NLIST = IATYPS == kAR ? riser.lines_with_values : 0;
    g.LISTLN = ib(9);
    g.LISTVAL = rb(2);
    g.drag_amplification = in.drag_amplification;
    GENSYS(IWA, g, unit, ierr);
    if (ierr < 0) return fail(label);
  }
  DMSREL(IWA, kWork92, label, ierr);
  if (ierr == 0) DMSREL(IWA, kWork91, label, ierr);
  if (ierr != 0) return fail(label);

  const auto keypar = int_array(IWA, kKeyparArray);
  const auto mpar = int_array(IWA, kMparArray);
  const auto key = [&](int e) -> std::int32_t& { return keypar[static_cast<std::size_t>(e - 1)]; };
  const int NSEG = key(1), NELSTR = key(69);

  // Step 14: main riser lines and the counts of the three-node entries.
  if (NMRL > 0) {
    GEMRLA(NMRL, ib(20), rb(8), 200, int_array(IWA, 51), int_array(IWA, 31),
           int_array(IWA, kLinars), real_array(IWA, 27), NRDATS, NELSTR, GW, int_array(IWA, 365),
           real_array(IWA, 366), int_array(IWA, 367), unit, ierr);
    if (ierr < 0) return fail(label);
  }
  std::vector<std::int32_t> pip;
  for (int p = 1; p <= riser.pipe_in_pipe && static_cast<std::size_t>(p) <= in.PIPI.size(); ++p) {
    const auto a = int_array(IWA, in.PIPI[static_cast<std::size_t>(p - 1)]);
    for (std::size_t k = 0; k < 12; ++k) pip.push_back(k < a.size() ? a[k] : 0);
  }
  ArtificialCounts art;
  GET_NELART(IWA, ib(10), ib(11), in.model.comp_int, pip, 12, int_array(IWA, 26),
             int_array(IWA, 31), int_array(IWA, 51), int_array(IWA, 365), NSEG, NLINES, NMRL,
             riser.NSURFE, riser.pipe_in_pipe, NIDATS, art, unit, ierr);
  if (ierr < 0) return fail(label);

  // Step 15. MNPC and MPMNPC (3 x NELART + 2 x NEL and NELART + NEL + 1
  // words) are created with these lengths by the topology assembly, which
  // fills them; they are not defined twice.
  label = 1388;
  if (!define(IWA, IPTR, 388, std::max(7 * art.master_nodes, 1), Kind::I, 1388)) return fail(label);
  label = 1389;
  if (!define(IWA, IPTR, 389, std::max(2 * art.slave_elements, 1), Kind::I, 1389))
    return fail(label);
  label = 1567;
  if (!define(IWA, IPTR, 353, std::max(20 * art.NELART, 1), Kind::D, 1567)) return fail(label);
  mpar[1] = art.NELART + NELSTR;
  key(70) = art.NELART;
  key(102) = art.master_nodes;
  key(103) = art.slave_elements;
  key(104) = art.surface_items;
  if (!define(IWA, IPTR, 375, key(95) == 1 ? 2LL * NELSTR : 2, Kind::I, 1567)) return fail(label);

  // Step 16: beam memory, added lines, contact tables.
  INI_BEAM(IWA, key(95), NELSTR, NSEG, NIDATS, unit, ierr);
  if (ierr < 0) return fail(label);
  if (riser.NAKC > 0) {
    ADDLIN(riser.NAKC, ib(14), rb(4), NLINES, NELSTR, NRDATS, GW, WATDEN, int_array(IWA, 51),
           int_array(IWA, 31), real_array(IWA, 27), int_array(IWA, 319), real_array(IWA, 320), unit,
           ierr);
    if (ierr < 0) return fail(label);
  }
  {
    ComponentReader reader(IWA, in.model);
    ContactInput ci;
    ci.NSURFE = riser.NSURFE;
    ci.NPIP = riser.pipe_in_pipe;
    ci.SURF = ib(10);
    ci.NODES = ib(11);
    ci.LINES = ib(12);
    ci.tubular_items = ccounts.tubular_items;
    std::vector<PipeInPipeSpec> specs;
    for (int p = 1; p <= riser.pipe_in_pipe; ++p) {
      const auto k = static_cast<std::size_t>(p - 1);
      PipeInPipeSpec spec;
      if (k < in.PIPI.size()) spec.ints = int_array(IWA, in.PIPI[k]);
      if (k < in.PIPR.size()) spec.reals = real_array(IWA, in.PIPR[k]);
      specs.push_back(spec);
    }
    ci.PIP = specs;
    ci.K = in.components;
    ci.NEL = NELSTR;
    ci.P = art.master_nodes;
    ci.S = art.slave_elements;
    ci.R = art.surface_items;
    ContactTopology topo;
    topo.LINFEM = int_array(IWA, 51);
    topo.IASNC = int_array(IWA, 31);
    topo.NLINES = NLINES;
    topo.NSEG = NSEG;
    topo.NWSEG = NIDATS;
    topo.IASEDA = int_array(IWA, 26);
    topo.A365 = int_array(IWA, 365);
    topo.A367 = int_array(IWA, 367);
    topo.RASEDA = real_array(IWA, 27);
    topo.NWRSEG = NRDATS;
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
    GECODA(ci, reader.components(), topo, out, unit, ierr);
    if (ierr < 0) return fail(label);
    key(64) = out.NNROLE;
  }

  // Step 17: the cross-section program flag.
  {
    const auto a = int_array(IWA, in.IRSBAS + 4);
    key(73) = a.size() >= 4 && unpack4(a[2]) + unpack4(a[3]).substr(0, 2) == "MOSKEL" ? 1 : 0;
  }

  // Step 18: winches and vessels.
  if (riser.winches > 0) {
    GWINCH(riser.winches, ib(21), rb(9), int_array(IWA, 310), double_array(IWA, 311), NLINES, unit,
           ierr);
    if (ierr < 0) return fail(label);
  }
  if (NVES > 0) {
    GEVEDA(IWA, NVES, double_array(IWA, 76), IATYPS, in.VESKEY, NAMES, in.IRSBAS, unit, ierr);
    if (ierr < 0) return fail(label);
  }

  // Step 19: connector elements.
  ConnectorSegments seg;
  seg.IASEDA = int_array(IWA, 26);
  seg.NWSEG = NIDATS;
  seg.INOCOM = int_array(IWA, 33);
  seg.NSEG = NSEG;
  seg.IPSTFD = int_array(IWA, 29);
  seg.stiffness = double_array(IWA, 374);
  seg.RASEDA = real_array(IWA, 27);
  seg.NWRSEG = NRDATS;
  seg.RNOCOM = real_array(IWA, 34);
  seg.IBCOEL = int_array(IWA, 70);
  seg.NCONB = key(9);
  seg.NCONF2 = key(10);
  if (IATYPS == kAR) {
    label = 6500;
    ARCONN(int_array(IWA, 51), int_array(IWA, 31), NLINES, seg, NSNOD, int_array(IWA, kLinars),
           int_array(IWA, kIarsn), unit, ierr);
    if (ierr < 0) return fail(label);
  } else {
    label = 6000;
    CARIDA(int_array(IWA, kMarigo), int_array(IWA, 51), int_array(IWA, 31), int_array(IWA, kLine97),
           int_array(IWA, 48), int_array(IWA, 50), int_array(IWA, 49), unit, ierr);
    if (ierr < 0) return fail(label);
    label = 6200;
    RICONN(int_array(IWA, 49), seg, IATYPS, int_array(IWA, 48), int_array(IWA, 31), unit, ierr);
    if (ierr < 0) return fail(label);
  }
  IERR = 0;
}

}  // namespace tendra
