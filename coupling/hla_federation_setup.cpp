// INIHLA: the dynamic module joins the co-simulation federation of the HLA
// input group, before the time loop.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/install_params.h"
#include "base/units.h"
#include "coupling/coupled_model_positions.h"
#include "coupling/hla_coupled_setup.h"
#include "coupling/hla_initial_values.h"
#include "coupling/hla_object_model.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_setup_support.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/slender_export_data.h"
#include "database/array_views.h"

namespace tendra {

namespace {

// One-based entry of array 104 that `join` reads; its value is in turn the one-based position of
// the time step in array 102.
constexpr int kIrregularTimeGroup = 12;

// Converts a one-based count or index to an unsigned size. Negative values become 0, so a test
// such as `sz(k) <= size()` lets them through and needs its own check that k is at least 1.
std::size_t sz(int n) {
  return static_cast<std::size_t>(std::max(n, 0));
}

// The state the steps of the set-up share.
struct FederationSetup {
  std::span<std::int32_t> IWA;
  std::span<const std::string> ids;
  int unit = 0;
  // INIHLA replaces this default with INSPAR(19); `join` writes the connection's names there.
  int term = 6;
  // Label passed to the error reports. The steps change it as they proceed and a synchronization
  // point keeps that of the step before it, so a failure at the first point is reported under
  // 1200, set by `registration`.
  int label = 1000;
  // Bound to the caller's argument: `bridge` and `fail` set the caller's status directly, and
  // INIHLA has nothing to copy back when a step stops.
  int& IERR;
  LineSystem ls;
  SlenderSetupLists lists;
  // After `locate_arrays` this holds a pointer to `ls` of the same object. Steps therefore take
  // the set-up by reference; a copy would still point into the original.
  HlaInitialData data;
  std::string path;
  bool file_mode = false;
  std::string logfil;
  // The coupled model's arguments, the same on the three calls.
  CoupledSetupArguments coupled;

  void progress(const std::string& text) { hla_progress(unit, ListLine().t(text).str()); }

  // A failed bridge call: the bridge's texts, -1, the report.
  bool bridge(int st) {
    if (st == 0) return true;
    hla_error_exit("INIHLA", label, unit, 100, HlaReport::kAfterTexts, IERR);
    return false;
  }
  // Any other failure: the status and the report.
  bool fail(int status) {
    // The status is stored before ERRRTN because the report takes it from IERR. The result is
    // false in every case, so a step can end with `return r.fail(...)`.
    IERR = status;
    ERRRTN("INIHLA", label, unit, IERR);
    return false;
  }
  // Name k of the identification list, counted from 1, in six characters; six blanks when k lies
  // outside the list.
  std::string id(int k) const {
    return k >= 1 && sz(k) <= ids.size() ? hla_padded(ids[sz(k - 1)], 6) : std::string(6, ' ');
  }
};

// Has to come first: later steps read the line system and the array views filled here, and
// `discovery` relies on the vessel check below.
bool locate_arrays(FederationSetup& r) {
  if (!locate_line_system(r.IWA, r.ls)) return r.fail(-1);
  // An imported body on vessel 0 would take another body's reference record
  // and write outside the vessels' motion series.
  const HLA_STATE& s = hla_state();
  // The loop ends at the shorter of NIMPB and the vessel list, so without a list there is nothing
  // to check.
  for (int i = 1; i <= s.NIMPB && s.IMPVES && sz(i) <= s.IMPVES->size(); ++i) {
    if ((*s.IMPVES)[sz(i - 1)] >= 1) continue;
    const std::string name = s.IMPNAM && sz(i) <= s.IMPNAM->size() ? (*s.IMPNAM)[sz(i - 1)] : "";
    unit_write(r.unit, "");
    unit_write(r.unit, ListLine().t("*** ERROR in imported body specification ***").str());
    unit_write(r.unit, ListLine()
                           .t("HLA body object ")
                           .t(hla_trimmed(name))
                           .t(" corresponds to no TENDRA vessel (vessel 0)")
                           .str());
    return r.fail(-6);
  }
  ArrayViews v(r.IWA);
  r.data.ls = &r.ls;
  r.data.a101 = v.ints(101);
  r.data.a103 = v.ints(103);
  r.data.a379 = v.ints(379);
  r.data.a329 = v.ints(329);
  return true;
}

// An empty path ends the set-up with -1 before the first bridge call, as INIT_HLA_AMBASSADOR takes
// the path as its argument.
bool library_path(FederationSetup& r) {
  r.progress("Initializing HLA communication...");
  r.progress("Getting QUENBAR_PATH...");
  r.path = quenbar_path();
  if (r.path.empty()) {
    r.progress("Warning: QUENBAR_PATH is not set...");
    r.progress("... exiting");
    unit_write(r.unit, "");
    unit_write(r.unit, ListLine()
                           .t("*** ERROR - HLA COMMUNICATION SPECIFICATION needs the HLA library: "
                              "set QUENBAR_PATH to its jar file")
                           .str());
    return r.fail(-1);
  }
  r.progress("= " + r.path);
  return true;
}

bool start_bridge(FederationSetup& r) {
  const HLA_STATE& s = hla_state();
  r.file_mode = s.HOSTNM.compare(0, 7, "file://") == 0;
  if (r.file_mode) r.logfil = hla_padded(hla_trimmed(s.HOSTNM.substr(7)), 256);
  r.progress("Calling INIT_HLA_AMBASSADOR...");
  int st = 0;
  INIT_HLA_AMBASSADOR(r.path, r.file_mode, st);
  return r.bridge(st);
}

bool join(FederationSetup& r) {
  const HLA_STATE& s = hla_state();
  if (r.file_mode) {
    unit_write(r.term, ListLine().t("File name      : ").t(hla_trimmed(r.logfil)).str());
  } else {
    unit_write(r.term, ListLine().t("Host name      : ").t(hla_trimmed(s.HOSTNM)).str());
    unit_write(r.term, ListLine().t("Port           : ").i(s.IPORT).str());
  }
  unit_write(r.term, ListLine().t("Federation name: ").t(hla_trimmed(s.FEDNAM)).str());
  unit_write(r.term, ListLine().t("Federate name  : ").t(hla_trimmed(s.FDRNAM)).str());
  unit_write(r.term, "");
  ArrayViews v(r.IWA);
  const std::span<float> a102 = v.reals(102);
  const std::span<std::int32_t> a104 = v.ints(104);
  // Two-stage lookup with one-based positions: if entry 12 of array 104 holds 41, the step is
  // `a102[40]`. A missing entry, or one outside array 102, gives a step of 0.
  const int q = sz(kIrregularTimeGroup) <= a104.size() ? a104[sz(kIrregularTimeGroup - 1)] : 0;
  const double step = q >= 1 && sz(q) <= a102.size() ? static_cast<double>(a102[sz(q - 1)]) : 0.0;
  int st = 0;
  if (r.file_mode) {
    r.progress("Calling JOIN_FEDERATION_DUMMY ...");
    JOIN_FEDERATION_DUMMY(r.logfil, s.FEDNAM, true, step, st);
  } else {
    r.progress("Calling JOIN_FEDERATION ...");
    JOIN_FEDERATION(s.HOSTNM, s.IPORT, s.FEDNAM, s.FDRNAM, step, st);
  }
  return r.bridge(st);
}

bool units(FederationSetup& r) {
  r.progress("Checking units...");
  int bad = 0;
  // FFACT is kept in the shared state because `send_exported_forces` scales forces and a segment
  // value with it; the unit check must therefore precede the initial values.
  hla_state().FFACT = check_hla_units(r.unit, bad);
  if (bad == 0) return true;
  write_hla_units_failure(r.unit);
  return r.fail(-7);
}

// Maps a class of the object model to the place of its handle in the shared state, so one loop can
// fill the handles and later loops read them. A name without a branch falls through to ICSTEP; a
// new class needs a branch here and in `attribute_handles`, or it would overwrite the step class's
// handle.
int* class_handle(std::string_view name) {
  HLA_STATE& s = hla_state();
  if (name == kSimManagerClass) return &s.ICSIM;
  if (name == kSlenderSystem3Class) return &s.ICSLS;
  if (name == kBodyClass) return &s.ICBODY;
  if (name == kExternalForceClass) return &s.ICFOR;
  if (name == kOneAxisControllableClass) return &s.ICSEG;
  if (name == kSimpleTimeSeriesClass) return &s.ICTS;
  return &s.ICSTEP;
}

// Handle k of the result belongs to attribute k of the class table. The span must be at least as
// long as that table, since `handles` writes through it by index; the two single-handle classes
// can hold one attribute each.
std::span<std::int32_t> attribute_handles(std::string_view name) {
  HLA_STATE& s = hla_state();
  if (name == kSimManagerClass) return std::span<std::int32_t>(&s.IASTOP, 1);
  if (name == kSlenderSystem3Class) return s.IASLS;
  if (name == kBodyClass) return s.IABODY;
  if (name == kExternalForceClass) return s.IAFOR;
  if (name == kOneAxisControllableClass) return s.IASEG;
  if (name == kSimpleTimeSeriesClass) return s.IATS;
  return std::span<std::int32_t>(&s.IASTEP, 1);
}

bool handles(FederationSetup& r) {
  r.label = 1100;
  r.progress("Getting class handles...");
  int st = 0;
  // Class handles are fetched in a complete pass first, because the attribute calls below take the
  // class handle as input.
  for (const HlaModelClass& c : kCosimClassOrder) {
    GET_CLASS_HANDLE(c.name, *class_handle(c.name), st);
    if (!r.bridge(st)) return false;
  }
  r.label = 1200;
  r.progress("Getting attribute handles...");
  for (const HlaModelClass& c : kCosimAttributeOrder) {
    const std::span<std::int32_t> h = attribute_handles(c.name);
    for (std::size_t k = 0; k < c.attributes.size(); ++k) {
      GET_CLASS_ATTR_HANDLE(*class_handle(c.name), c.attributes[k].name, h[k], st);
      if (!r.bridge(st)) return false;
    }
  }
  return true;
}

// Types in table order, so that they line up with the spans of `attribute_handles` in the publish
// and subscribe calls.
std::vector<std::int32_t> types_of(std::span<const HlaModelAttribute> attributes) {
  std::vector<std::int32_t> t;
  for (const HlaModelAttribute& a : attributes) t.push_back(a.type);
  return t;
}

bool intentions(FederationSetup& r) {
  r.label = 1300;
  r.progress("Announcing intentions...");
  // Fills the lists that `send_slender_initial_values` uses later, hence before `initial_values`.
  build_slender_export(r.ls, r.lists);
  int st = 0;
  for (const HlaModelClass& c : kCosimPublishOrder) {
    const std::vector<std::int32_t> t = types_of(c.attributes);
    const std::span<std::int32_t> h = attribute_handles(c.name);
    PUBLISH_CLASS_ATTRS(*class_handle(c.name), h, t, static_cast<int>(t.size()), st);
    if (!r.bridge(st)) return false;
  }
  for (const HlaModelClass& c : kCosimSubscribeOrder) {
    const std::vector<std::int32_t> t = types_of(c.attributes);
    const std::span<std::int32_t> h = attribute_handles(c.name);
    SUBSCRIBE_CLASS_ATTRS(*class_handle(c.name), h, t, static_cast<int>(t.size()), st);
    if (!r.bridge(st)) return false;
  }
  return true;
}

std::vector<std::int32_t> fixed_lengths(std::span<const HlaModelAttribute> attributes) {
  std::vector<std::int32_t> n;
  for (const HlaModelAttribute& a : attributes) n.push_back(a.length);
  return n;
}

// Registers NAME in CLASS into OBJECT and fixes its attribute lengths.
bool register_object(FederationSetup& r, std::string_view name, int cls,
                     std::span<const std::int32_t> attrs, std::span<const std::int32_t> lengths,
                     std::int32_t& object) {
  int st = 0;
  REGISTER_OBJECT(hla_trimmed(name), cls, object, st);
  // Skipped after a failed registration, when there is no object to initialize; the status of the
  // first failure then reaches the report.
  if (st == 0) INITIALIZE_OBJ_ATTRS(object, attrs, lengths, static_cast<int>(lengths.size()), st);
  return r.bridge(st);
}

bool registration(FederationSetup& r) {
  r.label = 1200;
  r.progress("Object registration...");
  HLA_STATE& s = hla_state();
  // Object handles start at -1 until they are obtained. The lists have at least one slot even for
  // a count of 0: NEXPF = 0 gives one entry of -1. IOBIMB is filled in `discovery`, since imported
  // bodies are not registered here.
  s.IOBSLS.assign(1, -1);
  s.IOBFOR.assign(sz(std::max(s.NEXPF, 1)), -1);
  s.IOBSEG.assign(sz(std::max(s.NSEGV, 1)), -1);
  s.IOBEXB.assign(sz(std::max(s.NEXPB, 1)), -1);
  s.IOBIMB.assign(sz(std::max(s.NIMPB, 1)), -1);
  // The slender system's lengths depend on the size of the model and are computed from the line
  // system, whereas the other classes take theirs from the class tables.
  if (s.LVISEX &&
      !register_object(r, r.id(1), s.ICSLS, s.IASLS, slender_attribute_lengths(r.ls), s.IOBSLS[0]))
    return false;
  // Returns a string by value. It is passed on as a view, which stays valid because the temporary
  // lives until the enclosing condition has been evaluated.
  const auto names = [](const std::optional<std::vector<std::string>>& list, int i) {
    return list && sz(i) <= list->size() ? (*list)[sz(i - 1)] : std::string();
  };
  for (int i = 1; i <= s.NEXPF; ++i) {
    if (!register_object(r, names(s.FORNAM, i), s.ICFOR, s.IAFOR,
                         fixed_lengths(kExternalForceAttributes), s.IOBFOR[sz(i - 1)]))
      return false;
  }
  for (int i = 1; i <= s.NSEGV; ++i) {
    if (!register_object(r, names(s.SEGNAM, i), s.ICSEG, s.IASEG,
                         fixed_lengths(kOneAxisControllableAttributes), s.IOBSEG[sz(i - 1)]))
      return false;
  }
  for (int i = 1; i <= s.NEXPB; ++i) {
    if (!register_object(r, names(s.EXPNAM, i), s.ICBODY, s.IABODY, fixed_lengths(kBodyAttributes),
                         s.IOBEXB[sz(i - 1)]))
      return false;
  }
  if (r.ls.NSBODY >= 1) {
    int st = 0;
    CoupledModelPositions positions;
    if (prepare_coupled_model(r.IWA, r.ls.NSBODY, 3, 1, 0, positions, r.unit, st) != 0)
      return r.fail(-1);
    // The set-up runs before the first step of a run that starts at 0 (the
    // co-simulation takes no restart): forces are evaluated there.
    r.coupled = coupled_setup_arguments(r.IWA, positions, r.ls.NSBODY, 0.0F, 0.0F, r.unit);
    // Phase 2 of the coupled set-up. Phases 3 and 4 follow in `initial_values` and `discovery`
    // with the arguments stored just above, so those steps must run after this one.
    HLA_COUPLED_SETUP(r.coupled, 2, st);
    if (st != 0) return r.fail(-1);
  }
  return true;
}

bool sync_point(FederationSetup& r, std::string_view label, const char* line) {
  r.progress(line);
  int st = 0;
  SYNC_POINT_ACHIEVED(label, st);
  return r.bridge(st);
}

bool initial_values(FederationSetup& r) {
  r.label = 3000;
  r.progress("Object initialization...");
  HLA_STATE& s = hla_state();
  if (s.LVISEX) {
    r.progress("                      - slender system");
    bool results_failed = false;
    int st = 0;
    send_slender_initial_values(r.ls, r.lists, r.unit, results_failed, st);
    // Tested before the bridge status: a failure to obtain the results is reported with -1 and
    // without the bridge's texts.
    if (results_failed) return r.fail(-1);
    if (!r.bridge(st)) return false;
  }
  // The three functions share one signature and one convention: kHlaBridgeFailed asks for the
  // bridge's report, while another nonzero value is an input error whose message is already
  // written and whose code goes to the caller unchanged.
  for (const auto send : {send_exported_forces, send_segment_variations, send_exported_bodies}) {
    const int st = send(r.data, r.unit);
    if (st == kHlaBridgeFailed) return r.bridge(st);
    if (st != 0) return r.fail(st);
  }
  if (r.ls.NSBODY >= 1) {
    int st = 0;
    HLA_COUPLED_SETUP(r.coupled, 3, st);
    if (st != 0) return r.fail(-1);
  }
  return true;
}

bool discovery(FederationSetup& r) {
  r.label = 3000;
  r.progress("Object discovery...");
  HLA_STATE& s = hla_state();
  int st = 0;
  GET_OBJECT(kSimManagerObject, s.ICSIM, s.IOBSIM, st);
  if (!r.bridge(st)) return false;
  for (int i = 1; i <= s.NIMPB && s.IMPNAM && sz(i) <= s.IMPNAM->size(); ++i) {
    const std::string name = hla_trimmed((*s.IMPNAM)[sz(i - 1)]);
    const int vessel = s.IMPVES && sz(i) <= s.IMPVES->size() ? (*s.IMPVES)[sz(i - 1)] : 0;
    // Vessel names begin at entry 11 of the identification list: vessel 2 is entry 12.
    r.progress("HLA body object " + name + " corresponds to TENDRA vessel " + r.id(10 + vessel));
    GET_OBJECT(name, s.ICBODY, s.IOBIMB[sz(i - 1)], st);
    if (!r.bridge(st)) return false;
    const int object = s.IOBIMB[sz(i - 1)];
    // Handles 0, 1 and 2 are position, velocity and acceleration, the order in which
    // `send_exported_bodies` sends them. After a failure the remaining reads are skipped, so `st`
    // keeps the first error.
    GET_DP_ATTRIBUTE(object, s.IABODY[0], s.DIMPOS, st);
    if (st == 0) GET_DP_ATTRIBUTE(object, s.IABODY[1], s.DIMVEL, st);
    if (st == 0) GET_DP_ATTRIBUTE(object, s.IABODY[2], s.DIMACC, st);
    if (!r.bridge(st)) return false;
  }
  if (r.ls.NSBODY >= 1) {
    HLA_COUPLED_SETUP(r.coupled, 4, st);
    if (st != 0) return r.fail(-1);
  }
  return true;
}

}  // namespace

void INIHLA(std::span<std::int32_t> IWA, std::span<const std::string> IDS,
            std::span<const std::int32_t> flags, int lines, int unit, int& IERR) {
  IERR = 0;
  // Positional initialization: the values must follow the order of the members in FederationSetup,
  // so a new member has to be added at the matching place here.
  FederationSetup r{IWA, IDS, unit, INSPAR(19), 1000, IERR, {}, {}, {}, {}, false, {}, {}};
  HLA_STATE& s = hla_state();
  // The flags are copied into the state, so they no longer depend on the caller's array once
  // INIHLA returns.
  s.VISSEL.assign(flags.begin(), flags.end());
  s.VISLIN = lines;
  // The chain stops at the first step that returns false, which has by then set IERR and written
  // its report. The order matters: handles precede publishing, publishing precedes registration,
  // and a synchronization point is announced after the work it stands for.
  const bool done =
      locate_arrays(r) && library_path(r) && start_bridge(r) && join(r) && units(r) && handles(r) &&
      intentions(r) && registration(r) &&
      sync_point(r, kRegistrationCompleted, "OBJECT_REGISTRATION_COMPLETED synchronization...") &&
      initial_values(r) &&
      sync_point(r, kInitializationCompleted,
                 "OBJECT_INITIALIZATION_COMPLETED synchronization...") &&
      discovery(r) &&
      sync_point(r, kDiscoveryCompleted, "OBJECT_DISCOVERY_COMPLETED synchronization...");
  if (!done) return;
  r.progress("Initializing HLA communication... completed");
  hla_progress(unit, "");
  IERR = 0;
}

}  // namespace tendra
