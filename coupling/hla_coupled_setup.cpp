#include "coupling/hla_coupled_setup.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>

#include "base/array_utils.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/hla_error_print.h"
#include "coupling/export_services.h"
#include "coupling/hla_coupled_steps.h"
#include "coupling/hla_object_model.h"
#include "coupling/hla_wrappers.h"
#include "database/namespaces.h"

namespace tendra {

namespace coupled_hla {

namespace {

std::string padded(std::string_view text, int length) {
  std::string t(text.substr(0, static_cast<std::size_t>(length)));
  t.resize(static_cast<std::size_t>(length), ' ');
  return t;
}

// The 13 classes in the order of the class-handle records.
constexpr std::array<CoupledClass, kCoupledClassCount> kClasses = {{
    {HlaClass::Body, kBodyClass, kBodyAttributes},
    {HlaClass::ExternalForce, kExternalForceClass, kExternalForceAttributes},
    {HlaClass::ReferencePoint, kReferencePointClass, kReferencePointAttributes},
    {HlaClass::OneAxisControllable, kOneAxisControllableClass,
     kCoupledOneAxisControllableAttributes},
    {HlaClass::SlenderSystem, kSlenderSystemClass, kSlenderSystemAttributes},
    {HlaClass::IncidentWave, kIncidentWaveClass, kIncidentWaveAttributes},
    {HlaClass::DiffractedWave, kDiffractedWaveClass, kDiffractedWaveAttributes},
    {HlaClass::LongCrestedWave, kLongCrestedWaveClass, kLongCrestedWaveAttributes},
    {HlaClass::ControllableConnection, kControllableConnectionClass,
     kControllableConnectionAttributes},
    {HlaClass::ConnectionPoint, kConnectionPointClass, kConnectionPointAttributes},
    {HlaClass::ConnectableLineEnd, kConnectableLineEndClass, kConnectableLineEndAttributes},
    {HlaClass::ActivePipeRoute, kActivePipeRouteClass, kActivePipeRouteAttributes},
    {HlaClass::SimManager, kSimManagerClass, kSimManagerAttributes},
}};

constexpr std::array<HlaClass, 11> kPublishOrder = {
    HlaClass::ReferencePoint,     HlaClass::OneAxisControllable,    HlaClass::ExternalForce,
    HlaClass::SlenderSystem,      HlaClass::IncidentWave,           HlaClass::DiffractedWave,
    HlaClass::LongCrestedWave,    HlaClass::ControllableConnection, HlaClass::ConnectionPoint,
    HlaClass::ConnectableLineEnd, HlaClass::ActivePipeRoute};

constexpr std::array<HlaClass, 7> kSubscribeOrder = {
    HlaClass::ExternalForce,     HlaClass::ReferencePoint,         HlaClass::OneAxisControllable,
    HlaClass::DiffractedWave,    HlaClass::ControllableConnection, HlaClass::ActivePipeRoute,
    HlaClass::ConnectableLineEnd};

// The co-simulation's object-handle tables, in the order of their allocation.
constexpr std::array<HobjTable, 17> kCosimTables = {
    HobjTable::HOBJ_BODY,       HobjTable::HOBJ_EXTFORCE,      HobjTable::HOBJ_SPECFORCE,
    HobjTable::HOBJ_THRUSTER,   HobjTable::HOBJ_POSELEM,       HobjTable::HOBJ_COUPLING,
    HobjTable::HOBJ_FODHF,      HobjTable::HOBJ_LINESYS,       HobjTable::HOBJ_REFPOINT,
    HobjTable::HOBJ_CONTROL,    HobjTable::HOBJ_BODY_IMPORTED, HobjTable::HOBJ_DIFFWAVE,
    HobjTable::HOBJ_CONNECTION, HobjTable::HOBJ_DPFORCE,       HobjTable::HOBJ_CONNPOINT,
    HobjTable::HOBJ_LINEEND,    HobjTable::HOBJ_WINCH};

// ---- phase 2, first half ----

bool subscribe_classes(Setup& s) {
  for (HlaClass c : kSubscribeOrder) {
    const HlaClassRecord& r = s.t.cls(c);
    int st = 0;
    SUBSCRIBE_CLASS_ATTRS(r.handle, r.attrs, r.types, static_cast<int>(r.attrs.size()), st);
    if (!s.ok(st)) return false;
  }
  return true;
}

bool phase_2(Setup& s) {
  clear_single_handles(s);
  if (!fetch_class_handles(s, kClasses)) return false;
  if (!fetch_attribute_handles(s, kClasses)) return false;
  fill_type_and_size_lists(s, kClasses);
  if (!publish_classes(s, kPublishOrder)) return false;
  if (!subscribe_classes(s)) return false;
  if (!allocate_object_tables(s, kCosimTables)) return false;
  return register_objects(s);
}

// ---- phase 3 ----

// Beside the line buffers: the connection, pipe-route and line-end buffers.
bool allocate_value_buffers(Setup& s) {
  if (!allocate_line_buffers(s)) return false;
  HLA_COUPLED_TABLES& t = s.t;
  const auto n = [](long long v) { return static_cast<std::size_t>(std::max(v, 0LL)); };
  try {
    t.HLA_CONN_POS.assign(n(6LL * s.NCTRL()), 0.0);
    t.HLA_CONN_VEL.assign(n(6LL * s.NCTRL()), 0.0);
    t.HLA_PIPE_XY.assign(n(2LL * t.HLA_NPIPE), 0.0);
    t.HLA_PIPE_ZINC.assign(n(4LL * t.HLA_NPIPE), 0.0);
    t.HLA_PIPE_BODY.assign(n(t.HLA_NPIPE), 0);
    t.HLA_LINEEND_BUF.assign(n(2LL * s.NCPL()), 0);
  } catch (const std::bad_alloc&) {
    return s.allocation_failure();
  }
  return true;
}

bool phase_3(Setup& s) {
  if (!allocate_value_buffers(s)) return false;
  return send_first_values(s);
}

bool phase_4(Setup& s) {
  if (!discover_remote_objects(s)) return false;
  // User external-force routines are called in time-step mode from now on.
  STOR_SET_FLAG(4);
  return true;
}

}  // namespace

// Accepted mass units: force factor and reference modulus.
bool mass_unit(Setup& s) {
  std::string unit(8, ' ');
  const std::array<std::int32_t, 2> words = {s.ctrl(9), s.ctrl(10)};
  INT2CH(unit, words, 2);
  constexpr std::array<std::string_view, 3> tonnes = {"MG      ", "Mg      ", "mg      "};
  constexpr std::array<std::string_view, 4> kilograms = {"KG      ", "Kg      ", "kG      ",
                                                         "kg      "};
  if (std::find(tonnes.begin(), tonnes.end(), unit) != tonnes.end()) {
    s.t.HLA_FORCE_FACTOR = 1000.0F;
    s.t.HLA_REF_MODULUS = 7.0e7F;
    return true;
  }
  if (std::find(kilograms.begin(), kilograms.end(), unit) != kilograms.end()) {
    s.t.HLA_FORCE_FACTOR = 1.0F;
    s.t.HLA_REF_MODULUS = 7.0e10F;
    return true;
  }
  return s.message_failure("UNIT OF MASS NOT VALID FOR HLA SIMULATION");
}

void clear_single_handles(Setup& s) {
  s.t.HOBJ_WAVE_LARGE = s.t.HOBJ_WAVE_SMALL = s.t.HOBJ_LCWAVE = s.t.HOBJ_PIPEROUTE = 0;
  s.t.HLA_NPIPE = 0;
  s.t.HLA_MAX_LINES = s.t.HLA_MAX_SEGMENTS = s.t.HLA_MAX_ELEMENTS = s.t.HLA_MAX_NODES = 0;
  s.t.HLA_MAX_ZSIZE = 0;
}

bool fetch_class_handles(Setup& s, std::span<const CoupledClass> CLASSES) {
  for (const CoupledClass& c : CLASSES) {
    int st = 0;
    GET_CLASS_HANDLE(c.name, s.t.cls(c.cls).handle, st);
    if (!s.ok(st)) return false;
  }
  return true;
}

namespace {

std::string attribute_name(const CoupledClass& c, std::size_t k) {
  if (c.cls != HlaClass::DiffractedWave || k < 3) return std::string(c.attributes[k].name);
  std::string z(3, ' ');
  DIFFWAVE_ATTR_NAME(static_cast<int>(k) - 2, z);
  return z.substr(0, z.find_last_not_of(' ') + 1);
}

}  // namespace

bool fetch_attribute_handles(Setup& s, std::span<const CoupledClass> CLASSES) {
  for (const CoupledClass& c : CLASSES) {
    HlaClassRecord& r = s.t.cls(c.cls);
    const std::size_t n = c.attributes.size();
    r.slots.assign(c.cls == HlaClass::ReferencePoint ? 4 : n, 0);
    r.attrs.assign(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
      int st = 0;
      GET_CLASS_ATTR_HANDLE(r.handle, attribute_name(c, k), r.attrs[k], st);
      if (!s.ok(st)) return false;
      // The reference point's cInfo goes into the fourth slot of its record.
      const std::size_t slot = c.cls == HlaClass::ReferencePoint && k == 2 ? 3 : k;
      r.slots[slot] = r.attrs[k];
    }
  }
  return true;
}

void fill_type_and_size_lists(Setup& s, std::span<const CoupledClass> CLASSES) {
  for (const CoupledClass& c : CLASSES) {
    HlaClassRecord& r = s.t.cls(c.cls);
    r.types.clear();
    r.sizes.clear();
    for (const HlaModelAttribute& m : c.attributes) {
      r.types.push_back(m.type);
      r.sizes.push_back(m.length == kHlaLengthPerObject ? 0 : m.length);
    }
  }
}

bool publish_classes(Setup& s, std::span<const HlaClass> CLASSES) {
  for (HlaClass c : CLASSES) {
    const HlaClassRecord& r = s.t.cls(c);
    int st = 0;
    PUBLISH_CLASS_ATTRS(r.handle, r.attrs, r.types, static_cast<int>(r.attrs.size()), st);
    if (!s.ok(st)) return false;
  }
  return true;
}

bool allocate_object_tables(Setup& s, std::span<const HobjTable> TABLES) {
  const int nb = s.a.NB;
  const auto shape = [&](HobjTable T) -> std::array<int, 2> {
    switch (T) {
      case HobjTable::HOBJ_EXTFORCE:
        return {s.NEXT(), nb};
      case HobjTable::HOBJ_SPECFORCE:
        return {s.NSPF(), nb};
      case HobjTable::HOBJ_THRUSTER:
        return {s.NTHR(), nb};
      case HobjTable::HOBJ_POSELEM:
        return {s.NPOS(), nb};
      case HobjTable::HOBJ_COUPLING:
        return {s.NCPL(), 1};
      case HobjTable::HOBJ_FODHF:
        return {s.a.NDHF, nb};
      case HobjTable::HOBJ_LINESYS:
        return {s.a.NLSYS, 1};
      case HobjTable::HOBJ_CONTROL:
      case HobjTable::HOBJ_CONNECTION:
      case HobjTable::HOBJ_CONNPOINT:
        return {s.NCTRL(), 1};
      case HobjTable::HOBJ_LINEEND:
        return {2, s.NCPL()};
      case HobjTable::HOBJ_WINCH:
        return {s.NWINCH(), 1};
      default:  // the body-indexed tables of one entry per body
        return {nb, 1};
    }
  };
  try {
    for (HobjTable table : TABLES) {
      const std::array<int, 2> rc = shape(table);
      s.t.table(table).allocate(rc[0], rc[1]);
    }
  } catch (const std::bad_alloc&) {
    return s.allocation_failure();
  }
  return true;
}

bool allocate_line_buffers(Setup& s) {
  HLA_COUPLED_TABLES& t = s.t;
  t.HLA_MAX_LINES = std::max(t.HLA_MAX_LINES, 1);
  t.HLA_MAX_SEGMENTS = std::max(t.HLA_MAX_SEGMENTS, 1);
  t.HLA_MAX_ELEMENTS = std::max(t.HLA_MAX_ELEMENTS, 1);
  t.HLA_MAX_NODES = std::max(t.HLA_MAX_NODES, 1);
  t.HLA_MAX_ZSIZE = std::max(t.HLA_MAX_ZSIZE, 1);
  const auto n = [](long long v) { return static_cast<std::size_t>(std::max(v, 0LL)); };
  const int ncatp = std::max(s.ctrl(150) + 1, 2);
  try {
    t.HLA_NODE_BUF.assign(n(3LL * t.HLA_MAX_NODES), 0.0);
    t.HLA_ELEM_BUF.assign(n(t.HLA_MAX_ELEMENTS), 0.0);
    s.work.diameter.assign(n(t.HLA_MAX_SEGMENTS), 0.0);
    s.work.capacity.assign(n(t.HLA_MAX_SEGMENTS), 0.0);
    s.work.node_map.assign(n(2LL * t.HLA_MAX_ELEMENTS), 0);
    s.work.segment_map.assign(n(2LL * t.HLA_MAX_SEGMENTS), 0);
    s.work.line_map.assign(n(2LL * t.HLA_MAX_LINES), 0);
    t.HLA_DIFFWAVE_BUF.assign(n(t.HLA_MAX_ZSIZE), 0.0F);
    t.HLA_DIFFWAVE_INDEX.clear();
    for (auto& w : t.HLA_CAT_WORK) w.assign(n(ncatp), 0.0F);
    s.work.capacity_sums.assign(n(2LL * s.a.NB), 0.0);
  } catch (const std::bad_alloc&) {
    return s.allocation_failure();
  }
  return true;
}

bool Setup::bridge_failure() {
  hla_error_exit(name(), 0, a.LUNIT, visual ? kVisualErrorLength : kErrorLength, HlaReport::kNone,
                 IERR);
  IERR = -1;
  return false;
}

bool Setup::allocation_failure() {
  return message_failure("ALLOCATION OF HLA ARRAY FAILED");
}

bool Setup::message_failure(std::string_view TEXT) {
  PRINT_HLA_ERROR(padded(TEXT, 80), 80, a.LUNIT);
  IERR = -1;
  return false;
}

bool Setup::model_failure(std::string_view line) {
  unit_write(a.LUNIT, Line().X(1).A(name()).A(": ").A(line).str());
  IERR = -1;
  return false;
}

bool text_block(Setup& s, long long W, std::string_view WHAT, std::string& TEXT) {
  const auto n = static_cast<long long>(s.a.ITEXT.size());
  if (W < 1 || W + 29 > n) {
    return s.model_failure(std::string("the name of ") + std::string(WHAT) + " at text words " +
                           std::to_string(W) + " to " + std::to_string(W + 29) +
                           " lies outside the text array of " + std::to_string(n) + " words");
  }
  TEXT.assign(kTextLength, ' ');
  INT2CH(TEXT, s.a.ITEXT.subspan(static_cast<std::size_t>(W - 1), 30), 30);
  return true;
}

bool body_text(Setup& s, int B, int K, std::string& TEXT) {
  const long long w =
      static_cast<long long>(s.ctrl(13)) + K + static_cast<long long>(B - 1) * s.ctrl(14);
  return text_block(s, w, "body " + std::to_string(B) + " (text " + std::to_string(K) + ")", TEXT);
}

bool item_text(Setup& s, int G, int C, std::string_view WHAT, std::string& TEXT) {
  const long long w = static_cast<long long>(s.ctrl(13)) +
                      static_cast<long long>(s.a.NB) * s.ctrl(14) + 30LL * (G + C - 1) + 1;
  return text_block(s, w, std::string(WHAT) + " " + std::to_string(C), TEXT);
}

bool identifier(Setup& s, int I, int K, std::string& TEXT) {
  TEXT.assign(kTextLength, ' ');
  int st = 0;
  NSPGET(I, TEXT, K, st);
  // No bridge call failed: the bridge's texts would say nothing.
  return st == 0 || s.model_failure("no identifier " + std::to_string(I) + " in namespace " +
                                    std::to_string(K) + " (status " + std::to_string(st) + ")");
}

bool register_object(Setup& s, std::string_view NAME, HlaClass C, std::int32_t& ENTRY, int N) {
  const HlaClassRecord& r = s.t.cls(C);
  int object = -1;
  int st = 0;
  REGISTER_OBJECT(NAME, r.handle, object, st);
  if (!s.ok(st)) return false;
  ENTRY = object;
  INITIALIZE_OBJ_ATTRS(object, r.attrs, r.sizes, N < 0 ? static_cast<int>(r.attrs.size()) : N, st);
  return s.ok(st);
}

}  // namespace coupled_hla

void HLA_COUPLED_SETUP(const CoupledSetupArguments& A, int PHASE, int& IERR) {
  using namespace coupled_hla;
  Setup s{A, IERR, hla_coupled_tables(), {}};
  if (!mass_unit(s)) return;
  switch (PHASE) {
    case 2:
      phase_2(s);
      break;
    case 3:
      phase_3(s);
      break;
    case 4:
      phase_4(s);
      break;
    default:
      break;
  }
}

}  // namespace tendra
