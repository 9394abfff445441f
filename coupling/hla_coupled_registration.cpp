// Phase 2, second half: every marked item of the coupled model registered
// under its name with its sizes, kind by kind, bodies in order.
#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "base/array_utils.h"
#include "base/fortran_format.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/line_system_export.h"
#include "bodies/user_library.h"
#include "coupling/hla_coupled_steps.h"
#include "coupling/hla_object_model.h"
#include "database/namespaces.h"

namespace tendra::coupled_hla {

namespace {

constexpr int kNamespaceItems = 19;

void set_slender_sizes(Setup& s, const SlenderCounts& n) {
  std::vector<std::int32_t>& z = s.t.cls(HlaClass::SlenderSystem).sizes;
  z = {5, 3 * n.NN, n.NE, n.NS, n.NS, 2 * n.NE, 2 * n.NS, 2 * n.NL};
}

void raise_maxima(Setup& s, const SlenderCounts& n) {
  s.t.HLA_MAX_LINES = std::max(s.t.HLA_MAX_LINES, n.NL);
  s.t.HLA_MAX_SEGMENTS = std::max(s.t.HLA_MAX_SEGMENTS, n.NS);
  s.t.HLA_MAX_ELEMENTS = std::max(s.t.HLA_MAX_ELEMENTS, n.NE);
  s.t.HLA_MAX_NODES = std::max(s.t.HLA_MAX_NODES, n.NN);
}

bool register_reference_points(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    if (s.rb(b, 38) <= 0) continue;
    const int d = s.kb(b, 73);
    std::string type(8, ' ');
    const std::array<std::int32_t, 2> w = {Setup::word(s.a.IDPS, d + 7),
                                           Setup::word(s.a.IDPS, d + 8)};
    INT2CH(type, w, 2);
    if (type != "HLAREF  ") continue;
    std::string name;
    if (!body_text(s, b, 676, name)) return false;
    if (std::int32_t* e = slot(s, HobjTable::HOBJ_REFPOINT, b, 1, "reference point");
        !e || !register_object(s, name, HlaClass::ReferencePoint, *e))
      return false;
  }
  return true;
}

bool register_controllables(Setup& s) {
  for (int i = 1; i <= s.NCTRL(); ++i) {
    if (s.item(i, controllable::kWinchControl) != 2) continue;
    std::string name;
    if (!identifier(s, s.item(i, controllable::kControlName), kNamespaceItems, name)) return false;
    if (std::int32_t* e = slot(s, HobjTable::HOBJ_CONTROL, i, 1, "controllable");
        !e || !register_object(s, name, HlaClass::OneAxisControllable, *e))
      return false;
  }
  return true;
}

// A body's m winches come from its one record, under one name.
bool register_winches(Setup& s) {
  int w = 0;
  for (int b = 1; b <= s.a.NB; ++b) {
    const int p = s.kb(b, 133);
    const int m = s.kb(b, 134);
    const bool flagged = Setup::word(s.a.IWIN, p + 3) == 1;
    std::string name;
    if (flagged && m > 0 && !identifier(s, Setup::word(s.a.IWIN, p + 4), kNamespaceItems, name))
      return false;
    for (int k = 1; k <= m; ++k) {
      ++w;
      if (!flagged) continue;
      if (!s.t.table(HobjTable::HOBJ_WINCH).contains(w, 1))
        return s.model_failure("winch " + std::to_string(w) + " of body " + std::to_string(b) +
                               " beyond the winch count (control word 143)");
      if (std::int32_t* e = slot(s, HobjTable::HOBJ_WINCH, w, 1, "winch");
          !e || !register_object(s, name, HlaClass::OneAxisControllable, *e))
        return false;
    }
  }
  return true;
}

bool register_specified_forces(Setup& s) {
  int c = 0;
  for (int b = 1; b <= s.a.NB; ++b) {
    for (int j = 1; j <= s.kb(b, 75); ++j) {
      ++c;
      const int q = s.kb(b, s.L1() + 1 + j);
      if (Setup::word(s.a.ISPF, q + 4) != 1) continue;
      std::string name;
      if (!item_text(s, s.group_specforce(), c, "specified force", name)) return false;
      if (std::int32_t* e = slot(s, HobjTable::HOBJ_SPECFORCE, j, b, "specified force");
          !e || !register_object(s, name, HlaClass::ExternalForce, *e))
        return false;
    }
  }
  return true;
}

bool register_thrusters(Setup& s) {
  int c = 0;
  for (int b = 1; b <= s.a.NB; ++b) {
    for (int j = 1; j <= s.kb(b, 81); ++j) {
      ++c;
      const int q = s.kb(b, s.L2() + 1 + j);
      if (Setup::word(s.a.ITHR, q + 8) != 1) continue;
      std::string name;
      if (!item_text(s, s.group_thruster(), c, "thruster", name)) return false;
      if (std::int32_t* e = slot(s, HobjTable::HOBJ_THRUSTER, j, b, "thruster");
          !e || !register_object(s, name, HlaClass::ExternalForce, *e))
        return false;
    }
  }
  return true;
}

bool register_user_forces(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    std::string body(8, ' ');
    bool named = false;
    for (int j = 1; j <= s.kb(b, 78); ++j) {
      const int q = s.kb(b, s.L3() + 1 + j);
      const int kind = Setup::word(s.a.IEXF, q);
      if ((kind != 1 && kind != 2) || Setup::word(s.a.IEXF, q + 2) != 1) continue;
      if (!named) {
        if (!identifier(s, b, kNamespaceBodies, body)) return false;
        named = true;
      }
      const std::string name =
          "ExtFor" + std::to_string(j) + "_" + body.substr(0, body.find_last_not_of(' ') + 1);
      if (std::int32_t* e = slot(s, HobjTable::HOBJ_EXTFORCE, j, b, "external force");
          !e || !register_object(s, name, HlaClass::ExternalForce, *e))
        return false;
    }
  }
  return true;
}

bool register_positioning_elements(Setup& s) {
  int c = 0;
  for (int b = 1; b <= s.a.NB; ++b) {
    for (const PosElement& p : positioning_elements(s, b)) {
      c += p.lines;
      if (!p.has_object || !p.flagged) continue;
      std::string name;
      if (!item_text(s, s.group_poselem(), c - p.lines + 1, "positioning element", name))
        return false;
      if (std::int32_t* e = slot(s, HobjTable::HOBJ_POSELEM, p.j, b, "positioning element");
          !e || !register_slender(s, name, p.n, *e))
        return false;
    }
  }
  return true;
}

bool register_coupling_elements(Setup& s) {
  for (int i = 1; i <= s.NCPL(); ++i) {
    bool has_object = false;
    const SlenderCounts n = coupling_counts(s, i, has_object);
    if (!has_object) continue;
    std::string name;
    if (!item_text(s, s.group_coupling(), i, "coupling element", name)) return false;
    if (std::int32_t* e = slot(s, HobjTable::HOBJ_COUPLING, i, 1, "coupling element");
        !e || !register_slender(s, name, n, *e))
      return false;
  }
  return true;
}

bool register_fodhf_lines(Setup& s) {
  int c = 0;
  for (int b = 1; b <= s.a.NB; ++b) {
    int first = 1;
    for (int j = 1; j <= s.kb(b, 150); ++j) {
      ++c;
      const int pair = 2 * (s.a.NDHF * (b - 1) + j - 1);
      const int ns = Setup::word(s.a.IDHF, pair + 1);
      if (Setup::word(s.a.IDHF, pair + 2) != 1) continue;
      const SlenderCounts n = fodhf_counts(s, b, j, first);
      first += ns;
      std::string name;
      if (!item_text(s, s.group_fodhf(), c, "FODHF line", name)) return false;
      if (std::int32_t* e = slot(s, HobjTable::HOBJ_FODHF, j, b, "FODHF line");
          !e || !register_slender(s, name, n, *e))
        return false;
    }
  }
  return true;
}

bool register_line_systems(Setup& s) {
  for (int i = 1; i <= s.a.NLSYS; ++i) {
    bool flagged = false;
    SlenderCounts n;
    if (!linesys_counts(s, i, flagged, n)) return false;
    if (!flagged) continue;
    std::string name;
    if (!item_text(s, s.group_linesys(), i, "cable line system", name)) return false;
    if (std::int32_t* e = slot(s, HobjTable::HOBJ_LINESYS, i, 1, "cable line system");
        !e || !register_slender(s, name, n, *e))
      return false;
  }
  return true;
}

bool register_connections(Setup& s) {
  for (int i = 1; i <= s.NCTRL(); ++i) {
    if (s.item(i, controllable::kPrescribed) != 1) continue;
    std::string name;
    if (!identifier(s, s.item(i, controllable::kConnectionName), kNamespaceItems, name))
      return false;
    if (std::int32_t* e = slot(s, HobjTable::HOBJ_CONNECTION, i, 1, "connection");
        !e || !register_object(s, name, HlaClass::ControllableConnection, *e))
      return false;
  }
  return true;
}

bool register_connection_points(Setup& s) {
  for (int i = 1; i <= s.NCTRL(); ++i) {
    if (s.item(i, controllable::kPoint) != 1) continue;
    std::string name;
    if (!identifier(s, s.item(i, controllable::kPointName), kNamespaceItems, name)) return false;
    if (std::int32_t* e = slot(s, HobjTable::HOBJ_CONNPOINT, i, 1, "connection point");
        !e || !register_object(s, name, HlaClass::ConnectionPoint, *e))
      return false;
  }
  return true;
}

bool register_line_ends(Setup& s) {
  for (int i = 1; i <= s.NCPL(); ++i) {
    if (s.cpl(i, 5) != 2) continue;
    for (int end = 1; end <= 2; ++end) {
      if (s.cpl(i, 24 + end) != 1) continue;
      std::string name;
      if (!identifier(s, s.cpl(i, 32 + end), kNamespaceItems, name)) return false;
      if (std::int32_t* e = slot(s, HobjTable::HOBJ_LINEEND, end, i, "line end");
          !e || !register_object(s, name, HlaClass::ConnectableLineEnd, *e))
        return false;
    }
  }
  return true;
}

bool register_dp_forces(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    if (s.rb(b, 38) != 1) continue;
    const int kind = Setup::word(s.a.IDPS, s.kb(b, 73) + 21);
    if (kind != 1 && kind != 2) continue;
    std::string name;
    if (!body_text(s, b, 646, name)) return false;
    if (std::int32_t* e = slot(s, HobjTable::HOBJ_DPFORCE, b, 1, "positioning force");
        !e || !register_object(s, name, HlaClass::ExternalForce, *e))
      return false;
  }
  return true;
}

bool register_pipe_route(Setup& s) {
  s.t.HLA_NPIPE = 0;
  for (int b = 1; b <= s.a.NB; ++b)
    if (pipe_route_body(s, b)) ++s.t.HLA_NPIPE;
  if (s.t.HLA_NPIPE <= 0) return true;
  const int n = s.t.HLA_NPIPE;
  s.t.cls(HlaClass::ActivePipeRoute).sizes = {3, 2 * n, 4 * n, 1};
  std::string federate;
  if (!text_block(s, 241, "the federate", federate)) return false;
  return register_object(s, federate + std::string(kPipeRouteObjectSuffix),
                         HlaClass::ActivePipeRoute, s.t.HOBJ_PIPEROUTE);
}

// The co-simulation calls the routines of libraries with the HLA
// initialisation entry; the visualisation every loaded one.
bool user_force_called(const Setup& s, const StorageItems& items, std::size_t slot) {
  if (s.visual) return slot < items.STOR_ITEM_HANDLE.size() && items.STOR_ITEM_HANDLE[slot] != 0;
  return 4 * slot < items.STOR_ITEM_INFO.size() && items.STOR_ITEM_INFO[4 * slot] == 1;
}

// A routine that failed inside an HLA call reports -901 and takes the
// bridge's exit; the visualisation names any other failure of the library.
bool user_force_succeeded(Setup& s, int status, int uerr) {
  if (!s.visual) return (status >= 0 && uerr == 0) || s.bridge_failure();
  if (status >= 0 && uerr >= 0) return true;
  if (uerr == -901) return s.bridge_failure();
  return s.message_failure("EXTERNAL FORCE DLL FAILED");
}

}  // namespace

std::int32_t* slot(Setup& s, HobjTable T, int I, int B, std::string_view WHAT) {
  HobjArray& table = s.t.table(T);
  if (table.contains(I, B)) return &table(I, B);
  std::string line = std::string(WHAT) + " " + std::to_string(I);
  if (table.cols > 1 || B != 1) line += " of body " + std::to_string(B);
  s.model_failure(line + " beyond the table's " + std::to_string(table.rows) + " by " +
                  std::to_string(table.cols) + " entries");
  return nullptr;
}

bool register_slender(Setup& s, std::string_view NAME, const SlenderCounts& N, std::int32_t& SLOT) {
  set_slender_sizes(s, N);
  if (!register_object(s, NAME, HlaClass::SlenderSystem, SLOT)) return false;
  raise_maxima(s, N);
  return true;
}

bool register_incident_waves(Setup& s) {
  if (s.wave_kind() != 4 || s.wave_export() != 1) return true;
  std::vector<std::int32_t>& z = s.t.cls(HlaClass::IncidentWave).sizes;
  const int m = s.patch_grid(1);
  z = {2, 6, 2 * m * m};
  if (!register_object(s, kLargeIncidentWaveObject, HlaClass::IncidentWave, s.t.HOBJ_WAVE_LARGE))
    return false;
  const int m2 = s.patch_grid(2);
  if (m2 <= 0) return true;
  z = {2, 6, 2 * m2 * m2};
  return register_object(s, kSmallIncidentWaveObject, HlaClass::IncidentWave, s.t.HOBJ_WAVE_SMALL);
}

bool register_diffracted_waves(Setup& s) {
  for (int b = 1; b <= s.a.NB; ++b) {
    const int base = 7 * (b - 1);
    if (Setup::word(s.a.IDIFF, base + 1) <= 0) continue;
    // The visualisation takes the whole field as z1.
    const int nz = s.visual ? 1 : Setup::word(s.a.IDIFF, base + 2);
    if (nz < 1 || nz > 10)
      return s.model_failure("the diffracted wave of body " + std::to_string(b) + " has " +
                             std::to_string(nz) + " z-attributes, not 1 to 10");
    const int zsize = Setup::word(s.a.IDIFF, base + 3) * Setup::word(s.a.IDIFF, base + 4) / nz;
    HlaClassRecord& r = s.t.cls(HlaClass::DiffractedWave);
    r.sizes.assign(r.attrs.size(), 0);
    r.sizes[0] = 3;
    r.sizes[1] = 2;
    r.sizes[2] = 3;
    for (int k = 1; k <= nz; ++k) r.sizes[static_cast<std::size_t>(2 + k)] = zsize;
    std::string name;
    if (!body_text(s, b, 766, name)) return false;
    if (std::int32_t* e = slot(s, HobjTable::HOBJ_DIFFWAVE, b, 1, "diffracted wave");
        !e || !register_object(s, name, HlaClass::DiffractedWave, *e, nz + 3))
      return false;
    s.t.HLA_MAX_ZSIZE = std::max(s.t.HLA_MAX_ZSIZE, zsize);
  }
  return true;
}

bool register_long_crested_wave(Setup& s) {
  const int kind = s.wave_kind();
  if (kind < 1 || kind > 3 || s.wave_export() != 1) return true;
  const int nc = long_crested_count(s);
  s.t.cls(HlaClass::LongCrestedWave).sizes = {1, 3, 2 * nc, 2 * nc};
  return register_object(s, kLongCrestedWaveObject, HlaClass::LongCrestedWave, s.t.HOBJ_LCWAVE);
}

int long_crested_count(const Setup& s) {
  if (s.wave_kind() == 3) return s.a.N1 + (s.a.N2 > 0 ? s.a.N2 : 0);
  const auto r = [&](int k) { return Setup::word(s.a.R760, k); };
  float w1 = r(2), w2 = r(3);
  if (s.a.N2 > 0) {
    w1 = std::min(r(2), r(4));
    w2 = std::max(r(3), r(5));
  }
  if (r(1) == 0.0F) return 1;
  return static_cast<int>((w2 - w1) / r(1) + 0.1F) + 1;
}

bool pipe_route_body(const Setup& s, int B) {
  return s.kb(B, 6) == 3 && s.kb(B, 154) == 1;
}

std::vector<PosElement> positioning_elements(const Setup& s, int B) {
  std::vector<PosElement> list;
  const int count = s.kb(B, 148);
  const int lines = s.kb(B, 149);
  const auto iw = [&](long long w) { return Setup::word(s.a.IPOS, w); };
  for (int j = 1; j <= count;) {
    PosElement p;
    p.j = j;
    p.e = s.kb(B, s.ctrl(25) + 1 + j);
    p.r = s.kb(B, s.ctrl(25) + s.ctrl(45) + 1 + j);
    p.kind = iw(p.e);
    const int e = p.e;
    p.has_object = true;
    switch (p.kind) {
      case 1:
        p.n.NL = iw(e + 5) == 4 ? 2 : 1;
        p.n = {p.n.NL, p.n.NL, p.n.NL, 2 * p.n.NL};
        p.flagged = iw(e + 8) == 1;
        break;
      case 2:
      case 7:
        p.n = {2, 2, 2, 4};
        p.flagged = iw(e + (p.kind == 2 ? 8 : 5)) == 1;
        break;
      case 3:
      case 4:
      case 5:
      case 6:
        p.lines = std::max(lines, 1);
        p.n.NL = lines;
        for (int l = 0; l < lines; ++l) {
          const int el = s.kb(B, s.ctrl(25) + 1 + j + l);
          const int nseg = iw(el + 9);
          const int s0 = iw(el + 11);
          if (iw(el) != 3 && iw(el + s0 + 4 * nseg + 15) != 0) {
            p.n.NS += nseg;
            p.n.NE += iw(el + s0 + 4 * nseg + 14);
          } else {
            p.n.NS += 1;
            p.n.NE += 1;
          }
        }
        p.n.NN = p.n.NE + p.n.NL;
        p.flagged = iw(e + 7) == 1;
        break;
      default:
        p.has_object = false;
        break;
    }
    list.push_back(p);
    j += p.lines;
  }
  return list;
}

SlenderCounts coupling_counts(const Setup& s, int I, bool& has_object) {
  SlenderCounts n;
  const int t = s.cpl(I, 5);
  // The visualisation draws every coupling of a known kind.
  has_object = s.visual ? t >= 1 && t <= 7 : s.cpl(I, 24) == 1;
  n.NL = t == 5 || t == 6 || (t == 1 && s.cpl(I, 21) == 4) ? 2 : 1;
  n.NS = n.NL;
  if (t == 2) {
    n.NE = s.cpl(I, 31) + 1;
    n.NN = n.NE + 1;
  } else if (t == 4 || t == 7) {
    n.NE = 2 * n.NL;
    n.NN = n.NE + 1;
  } else {
    n.NE = n.NL;
    n.NN = 2 * n.NL;
  }
  return n;
}

// The element counts sit at word W84 + 8 (s - 1) of array 51, s running over
// the segments of the body's flagged lines in order.
SlenderCounts fodhf_counts(const Setup& s, int B, int J, int first_segment) {
  SlenderCounts n;
  const int pair = 2 * (s.a.NDHF * (B - 1) + J - 1);
  n.NS = Setup::word(s.a.IDHF, pair + 1);
  n.NL = 1;
  for (int k = 0; k < n.NS; ++k) {
    const int nel = Setup::word(s.a.IDHSEG, s.kb(B, 84) + 8 * (first_segment - 1 + k));
    n.NE += std::max(nel, 1);
  }
  n.NN = n.NE + n.NS;
  return n;
}

// A line system of type 1 is exported; its element and node counts are
// words 4 and 6 of its system record.
bool linesys_counts(Setup& s, int S, bool& flagged, SlenderCounts& n) {
  LineSystemTables T;
  if (!line_system_tables(s, S, false, T)) return false;
  int type = 0, nlines = 0, nseg = 0, n4 = 0, n6 = 0, aout = 0;
  HLA_LINESYS_DIMS(0, T.sysrec, T.lines, T.linerec, T.elmrec, S, 0, type, nlines, nseg, n4, n6,
                   aout);
  flagged = type == 1;
  n = {nlines, nseg, n4, n6};
  return true;
}

bool call_user_force_routines(Setup& s, int MODE) {
  StorageItems& items = stor_items();
  int z = 0;
  for (int b = 1; b <= s.a.NB; ++b) {
    for (int j = 1; j <= s.kb(b, 78); ++j) {
      ++z;
      const int q = s.kb(b, s.L3() + 1 + j);
      const auto iw = [&](long long w) { return Setup::word(s.a.IEXF, w); };
      if (iw(q) != 1) continue;
      const auto slot = static_cast<std::size_t>(z - 1);
      if (!user_force_called(s, items, slot)) continue;
      STOR_SET_FLAG(MODE);
      STOR_SELECT(b);
      const int ni = std::max(iw(q + 9), 0);
      std::string texts;
      try {
        texts.assign(static_cast<std::size_t>(ni) * kTextLength, ' ');
      } catch (const std::bad_alloc&) {
        return s.allocation_failure();
      }
      for (int k = 1; k <= ni; ++k) {
        std::string id;
        if (!identifier(s, iw(q + 10 + iw(q + 6) + k - 1), kNamespaceForceIds, id)) return false;
        texts.replace(static_cast<std::size_t>(k - 1) * kTextLength, kTextLength, id);
      }
      const int w = iw(q + 3);
      std::int32_t span37 = Setup::word(s.a.I37, w + 1) - Setup::word(s.a.I37, w);
      std::int32_t jj = j, kind = iw(q), w1 = iw(q + 1), w6 = iw(q + 6), w7 = iw(q + 7),
                   w8 = iw(q + 8), nid = ni, uerr = 0;
      float no_real = 0.0F;
      std::int32_t no_int = 0;
      char no_text = ' ';
      StorageScalars& sc = stor_scalars();
      std::array<std::int32_t, 3> current = {sc.body, sc.kind, sc.word9};
      StorageColumns& cols = stor_columns();
      const auto ptr = [&](auto sp, auto& fallback) -> void* {
        return sp.empty()
                   ? static_cast<void*>(&fallback)
                   : static_cast<void*>(
                         const_cast<std::remove_const_t<typename decltype(sp)::element_type>*>(
                             sp.data()));
      };
      std::span<const std::int32_t> idata = static_cast<std::size_t>(q + 10) <= s.a.IEXF.size()
                                                ? s.a.IEXF.subspan(static_cast<std::size_t>(q + 9))
                                                : std::span<const std::int32_t>{};
      double no_double = 0.0;
      // The 24th argument is the force the routine returns in the time loop
      // (six reals): the set-up's word goes in the first of six, so that a
      // routine writing its force in these modes writes into the call's own
      // words.
      std::array<std::int32_t, 6> word24{};
      word24[0] = s.t.HLA_USER_WORD;
      const std::array<void*, 25> args = {
          ptr(s.a.IDB, no_int),
          ptr(s.a.RDB, no_real),
          ptr(s.a.DDB, no_double),
          ptr(s.a.IA332, no_int),
          &sc.STOR_MODE,
          current.data(),
          &span37,
          ptr(std::span<float>(cols.STOR_COL_POS), no_real),
          ptr(std::span<float>(cols.STOR_COL_CURRENT), no_real),
          ptr(idata, no_int),
          ptr(s.a.REXF, no_real),
          &s.t.HLA_USER_WORD,
          &jj,
          &kind,
          &w1,
          &w6,
          &w7,
          &w8,
          &nid,
          texts.empty() ? static_cast<void*>(&no_text) : texts.data(),
          ptr(s.a.BSTATE, no_real),
          ptr(s.a.BTRANS, no_real),
          ptr(s.a.R715, no_real),
          word24.data(),
          &uerr};
      int status = 0;
      DMOD_CALL_GFEXFO(items.STOR_ITEM_HANDLE[slot], status, args);
      if (!user_force_succeeded(s, status, uerr)) return false;
    }
  }
  return true;
}

bool register_objects(Setup& s) {
  return register_reference_points(s) && register_controllables(s) && register_winches(s) &&
         register_specified_forces(s) && register_thrusters(s) && register_user_forces(s) &&
         call_user_force_routines(s, 1) && register_positioning_elements(s) &&
         register_coupling_elements(s) && register_fodhf_lines(s) && register_line_systems(s) &&
         register_incident_waves(s) && register_diffracted_waves(s) &&
         register_long_crested_wave(s) && register_connections(s) &&
         register_connection_points(s) && register_line_ends(s) && register_dp_forces(s) &&
         register_pipe_route(s);
}

}  // namespace tendra::coupled_hla
