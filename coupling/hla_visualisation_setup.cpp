// INIVIS: the set-up of the storage of the system condition for
// visualisation, through a recording federate that the Java library runs
// in a federation of its own; the dynamic and the static module both use it.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/hla_error_print.h"
#include "coupling/coupled_export/vis_coupled_setup.h"
#include "coupling/coupled_model_positions.h"
#include "coupling/hla_object_model.h"
#include "coupling/hla_setup.h"
#include "coupling/hla_setup_support.h"
#include "coupling/hla_state.h"
#include "coupling/hla_wrappers.h"
#include "coupling/slender_export_data.h"
#include "database/array_views.h"

namespace tendra {

namespace {

// Negative counts become 0 instead of wrapping to a huge unsigned size.
std::size_t sz(int n) {
  return static_cast<std::size_t>(std::max(n, 0));
}

// Carries the arguments and intermediate results from one step of the set-up to the next. A step
// that can fail returns false after it has set IERR, and INIVIS then stops. INIVIS fills the
// members by position, so their order here must match its initialiser.
struct VisualisationSetup {
  std::span<std::int32_t> IWA;
  std::span<const std::string> ids, floaters;
  int IANAL = 0, MODULE = 0;
  double DTSTAT = 0.0;
  // The label names the stage in the report that fail makes: 1000 at the start, 1200 from the
  // attribute handles on, 3000 for the initial values.
  int unit = 0, term = 6, label = 1000;
  int& IERR;
  LineSystem ls;
  SlenderSetupLists lists;
  std::string path, recording, federation;
  // The coupled model's arguments, the same on both calls.
  CoupledSetupArguments coupled;
  bool statics() const { return MODULE == 0; }

  // Turns a nonzero status of a bridge call into the common error exit, which prints the bridge's
  // own texts. The caller of INIVIS then sees -1, whatever the status was.
  bool bridge(int st) {
    if (st == 0) return true;
    hla_error_exit("INIVIS", label, unit, 100, HlaReport::kNone, IERR);
    return false;
  }
  // For failures found on this side of the bridge: the code goes into IERR and ERRRTN reports it,
  // without bridge texts.
  bool fail(int status) {
    IERR = status;
    ERRRTN("INIVIS", label, unit, IERR);
    return false;
  }
  // k counts from 1; an identifier outside the list gives six blanks.
  std::string id(int k) const {
    return k >= 1 && sz(k) <= ids.size() ? hla_padded(ids[sz(k - 1)], 6) : std::string(6, ' ');
  }
};

// The line system comes first because the body count is taken from it. Imports, forces, segments
// and their lists are emptied so that the state describes this export alone; registration fills
// EXPNAM and IEXPB again.
bool start(VisualisationSetup& r) {
  if (!locate_line_system(r.IWA, r.ls)) return r.fail(-1);
  HLA_STATE& s = hla_state();
  s.LVISEX = true;
  s.NIMPB = s.NEXPF = s.NSEGV = 0;
  s.NEXPB = r.ls.NVES + r.ls.NSBODY;
  s.IMPNAM.reset();
  s.IMPVES.reset();
  s.FORNAM.reset();
  s.IFORCE.reset();
  s.SEGNAM.reset();
  s.ISEGVA.reset();
  s.EXPNAM.reset();
  s.IEXPB.reset();
  return true;
}

// Real value k of data group g of the dynamic input.
float group_real(const ArrayViews& v, int g, int k) {
  // Array 104 gives the 1-based start of each group in array 102. With a start of 41, value 7 is
  // item 47, at index 46. A group without a start, or an item beyond the array, reads as 0.
  const std::span<float> a102 = v.reals(102);
  const std::span<std::int32_t> a104 = v.ints(104);
  const int q = sz(g) <= a104.size() ? a104[sz(g - 1)] : 0;
  const int p = q + k - 1;
  return q >= 1 && sz(p) <= a102.size() ? a102[sz(p - 1)] : 0.0F;
}

// nint: half away from zero.
int nint(float x) {
  return static_cast<int>(std::lround(x));
}

// Sets DTEXP, which join hands to the recording federate, so it must run before join. The static
// module takes its step as given; the dynamic module derives it from the analysis type, and a type
// other than 2 or 3 gives 0.
void export_step(VisualisationSetup& r) {
  HLA_STATE& s = hla_state();
  if (r.statics()) {
    s.DTEXP = r.DTSTAT;
    return;
  }
  const ArrayViews v(r.IWA);
  float dt = 0.0F;
  if (r.IANAL == 2) {
    const std::span<std::int32_t> a133 = v.ints(133);
    const std::span<float> a134 = v.reals(134);
    const int periods = a133.size() >= 4 ? a133[3] : 0;
    // The length comes from array 134 when the fourth item of array 133 is nonzero, else from
    // group 7. Divided by the second item of array 133 it gives the step: 1000 over 2000 is 0.5. A
    // zero divisor gives a step of 0.
    const float T = periods != 0 && !a134.empty() ? a134[0] : group_real(v, 7, 7);
    const int N = a133.size() >= 2 ? a133[1] : 0;
    dt = N != 0 ? T / static_cast<float>(N) : 0.0F;
    s.DTANAL = dt;
  } else if (r.IANAL == 3) {
    const float dts = group_real(v, 12, 1), d2 = group_real(v, 9, 2);
    // The step is divided into the whole number of substeps closest to the wanted size: 0.1 with
    // 0.03 gives 3 substeps of about 0.0333. When the ratio rounds to 0 the step stays undivided.
    const int m = d2 != 0.0F ? nint(dts / d2) : 0;
    dt = m != 0 ? dts / static_cast<float>(m) : dts;
    s.DTANAL = dts;
  } else {
    s.DTEXP = 0.0;
    return;
  }
  const float vis = group_real(v, 32, 3);
  // Without a requested export step, each analysis step is exported.
  if (vis == 0.0F) {
    s.DTEXP = s.DTANAL;
    return;
  }
  // The requested step is rounded to a whole multiple of dt and is at least one dt: 0.26 with dt
  // 0.1 becomes 3 steps, 0.3. For type 3, dt is the substep, so the export can be finer than
  // DTANAL.
  const int n = std::max(dt != 0.0F ? nint(vis / dt) : 1, 1);
  s.DTEXP = static_cast<double>(static_cast<float>(n) * dt);
}

bool units(VisualisationSetup& r) {
  // check_hla_units counts down from the value it is given, so it must start at 0 for the test
  // below.
  int bad = 0;
  hla_state().FFACT = check_hla_units(r.unit, bad);
  if (bad == 0) return true;
  write_hla_units_failure(r.unit);
  return r.fail(-7);
}

// A missing path is reported on the print file and the terminal here, and IERR is set directly
// instead of through fail. The path is kept for join.
bool library_path(VisualisationSetup& r) {
  r.path = quenbar_path();
  if (r.path.empty()) {
    const std::string text = hla_padded("ERROR: QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET", 80);
    PRINT_HLA_ERROR(text, 80, r.unit);
    unit_write(r.term, "");
    unit_write(r.term, ListLine().t("ERROR: QUENBAR_PATH environment variable not set").str());
    FLUSTD();
    r.IERR = -1;
    return false;
  }
  hla_progress(r.unit, ListLine().t("QUENBAR_PATH = ").t(r.path).str());
  return true;
}

void names(VisualisationSetup& r) {
  // The blank padding is harmless to the bridge, since its wrapper trims the names again; success
  // trims the file name itself before printing.
  r.recording = hla_padded(visualisation_recording_name(unit_file_name(r.unit), r.MODULE), 256);
  r.federation = hla_padded(
      r.ls.NSBODY <= 0 ? kVisualisationFederation : kCoupledVisualisationFederation, 120);
}

// The ambassador must be initialised before the federation can be joined. Both calls ask for the
// dummy variant, which records to a file and needs no host or port.
bool join(VisualisationSetup& r) {
  int st = 0;
  INIT_HLA_AMBASSADOR(r.path, true, st);
  if (!r.bridge(st)) return false;
  hla_progress(r.unit, ListLine().t("Calling JOIN_FEDERATION_DUMMY ...").str());
  JOIN_FEDERATION_DUMMY(r.recording, r.federation, true, hla_state().DTEXP, st);
  return r.bridge(st);
}

// Calls are chained on st, so the first failure skips the rest and its status reaches the error
// exit. The step class is asked for in the static module alone.
bool handles(VisualisationSetup& r) {
  HLA_STATE& s = hla_state();
  int st = 0;
  GET_CLASS_HANDLE(kSlenderSystem3Class, s.ICSLS, st);
  if (st == 0) GET_CLASS_HANDLE(kBodyClass, s.ICBODY, st);
  if (st == 0 && r.statics()) GET_CLASS_HANDLE(kStepInfoClass, s.ICSTEP, st);
  if (st == 0) GET_CLASS_HANDLE(kSimpleTimeSeriesClass, s.ICTS, st);
  if (!r.bridge(st)) return false;
  r.label = 1200;
  const auto attributes = [&](int cls, std::span<const HlaModelAttribute> model,
                              std::span<std::int32_t> out) {
    // Handle k belongs to attribute k of the model table. Publishing, lengths and updates rely on
    // this order, so a table and its handle array must change together.
    for (std::size_t k = 0; k < model.size() && st == 0; ++k)
      GET_CLASS_ATTR_HANDLE(cls, model[k].name, out[k], st);
  };
  attributes(s.ICSLS, kSlenderSystem3Attributes, s.IASLS);
  attributes(s.ICBODY, kBodyAttributes, s.IABODY);
  // IASTEP is a single integer, viewed here as an array of one.
  if (r.statics()) attributes(s.ICSTEP, kStepInfoAttributes, std::span<std::int32_t>(&s.IASTEP, 1));
  attributes(s.ICTS, kSimpleTimeSeriesAttributes, s.IATS);
  return r.bridge(st);
}

bool publish(VisualisationSetup& r) {
  HLA_STATE& s = hla_state();
  int st = 0;
  const auto one = [&](int cls, std::span<const HlaModelAttribute> model,
                       std::span<const std::int32_t> h) {
    // The types are collected in the order of the handles, because the bridge receives the two as
    // parallel arrays.
    std::vector<std::int32_t> types;
    for (const HlaModelAttribute& a : model) types.push_back(a.type);
    if (st == 0) PUBLISH_CLASS_ATTRS(cls, h, types, static_cast<int>(types.size()), st);
  };
  one(s.ICSLS, kSlenderSystem3Attributes, s.IASLS);
  one(s.ICBODY, kBodyAttributes, s.IABODY);
  if (r.statics()) one(s.ICSTEP, kStepInfoAttributes, std::span<const std::int32_t>(&s.IASTEP, 1));
  one(s.ICTS, kSimpleTimeSeriesAttributes, s.IATS);
  return r.bridge(st);
}

// Creates the objects whose values are sent later: one slender system, the bodies and, in the
// static module, the step counter. HLA requires a class to be published before its objects are
// registered, so publish must have succeeded.
bool registration(VisualisationSetup& r) {
  HLA_STATE& s = hla_state();
  const int bodies = s.NEXPB;
  // Handles start at -1, which stands for not registered.
  s.IOBSLS.assign(1, -1);
  s.IOBEXB.assign(sz(std::max(bodies, 1)), -1);
  s.EXPNAM.emplace(sz(bodies), std::string(kHlaNameLength, ' '));
  s.IEXPB.emplace(sz(bodies), 0);
  int st = 0;
  const std::vector<std::int32_t> lengths = slender_attribute_lengths(r.ls);
  REGISTER_OBJECT(hla_trimmed(r.id(1)), s.ICSLS, s.IOBSLS[0], st);
  if (st == 0) INITIALIZE_OBJ_ATTRS(s.IOBSLS[0], s.IASLS, lengths, 15, st);
  if (!r.bridge(st)) return false;
  const std::array<std::int32_t, 5> six = {6, 6, 6, 6, 6};
  for (int i = 1; i <= bodies; ++i) {
    // Floater models come first, then vessels, whose identifiers start at position 11 of the list.
    // With 2 floater models, body 3 is the first vessel and takes identifier 10 + 3 - 2 = 11.
    std::string name = i <= r.ls.NSBODY
                           ? (sz(i) <= r.floaters.size() ? hla_padded(r.floaters[sz(i - 1)], 8)
                                                         : std::string(8, ' '))
                           : r.id(10 + i - r.ls.NSBODY);
    name = hla_padded(name, kHlaNameLength);
    (*s.EXPNAM)[sz(i - 1)] = name;
    (*s.IEXPB)[sz(i - 1)] = i;
    REGISTER_OBJECT(hla_trimmed(name), s.ICBODY, s.IOBEXB[sz(i - 1)], st);
    if (st == 0) INITIALIZE_OBJ_ATTRS(s.IOBEXB[sz(i - 1)], s.IABODY, six, 5, st);
    if (!r.bridge(st)) return false;
  }
  if (r.statics()) {
    // The length matches the two integers of ISTEPC that initial_values sends.
    const std::array<std::int32_t, 1> two = {2};
    REGISTER_OBJECT(kStepInfoObject, s.ICSTEP, s.IOBSTP, st);
    if (st == 0)
      INITIALIZE_OBJ_ATTRS(s.IOBSTP, std::span<const std::int32_t>(&s.IASTEP, 1), two, 1, st);
    if (!r.bridge(st)) return false;
  }
  if (r.ls.NSBODY > 0) {
    CoupledModelPositions positions;
    const int missing =
        prepare_coupled_model(r.IWA, r.ls.NSBODY, r.statics() ? 2 : 3, 0, 1, positions, r.unit, st);
    // Array 332 missing takes the bridge's exit, without report.
    if (missing == 332) return r.bridge(-1);
    if (missing != 0) return r.fail(-1);
    // The arguments are kept in r because initial_values calls the coupled set-up again with the
    // same ones, with 3 in place of 2 as third argument.
    r.coupled = coupled_setup_arguments(r.IWA, positions, r.ls.NSBODY, 0.0F, 0.0F, r.unit);
    st = 0;
    VIS_COUPLED_SETUP(r.coupled, r.statics() ? 2 : 3, 2, r.unit, r.term, st);
    if (st != 0) return r.fail(-1);
  }
  return true;
}

bool sync_point(VisualisationSetup& r, std::string_view label) {
  int st = 0;
  SYNC_POINT_ACHIEVED(label, st);
  return r.bridge(st);
}

// Sends the first values of the objects that registration created, in the same order: slender
// system, bodies, step counter, coupled model.
bool initial_values(VisualisationSetup& r) {
  r.label = 3000;
  HLA_STATE& s = hla_state();
  bool results_failed = false;
  int st = 0;
  send_slender_initial_values(r.ls, r.lists, r.unit, results_failed, st);
  if (results_failed) return r.fail(-1);
  if (!r.bridge(st)) return false;
  const std::array<double, 6> zeros{};
  for (int i = 1; i <= s.NEXPB; ++i) {
    // The index selects the body's block in array 350; 0 marks an illegal body and ends the
    // set-up.
    const int k = (*s.IEXPB)[sz(i - 1)];
    if (k == 0) return r.fail(-6);
    std::array<double, 18> m{};
    for (int w = 0; w < 18; ++w) {
      // Each body has 18 values in array 350, so body 2 starts at index 18. Values beyond the
      // array count as 0.
      const std::size_t p = sz(18 * (k - 1) + w);
      m[sz(w)] = p < r.ls.a350.size() ? r.ls.a350[p] : 0.0;
    }
    const std::span<const double> motion(m);
    const int object = s.IOBEXB[sz(i - 1)];
    // The 18 values go out as three groups of six. The fourth attribute repeats the first group
    // and the fifth starts at zero.
    UPDATE_DP_ATTRIBUTE(object, s.IABODY[0], motion.subspan(0, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[1], motion.subspan(6, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[2], motion.subspan(12, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[3], motion.subspan(0, 6), st);
    if (st == 0) UPDATE_DP_ATTRIBUTE(object, s.IABODY[4], zeros, st);
    // A body's updates are sent together, after its five attributes have been set.
    if (st == 0) SEND_OBJ_UPDATES(object, st);
    if (!r.bridge(st)) return false;
  }
  if (r.statics()) {
    UPDATE_INT_ATTRIBUTE(s.IOBSTP, s.IASTEP, s.ISTEPC, st);
    if (st == 0) SEND_OBJ_UPDATES(s.IOBSTP, st);
    if (!r.bridge(st)) return false;
  }
  if (r.ls.NSBODY > 0) {
    // This second call needs the arguments that registration stored, and is made under the same
    // condition.
    st = 0;
    VIS_COUPLED_SETUP(r.coupled, r.statics() ? 2 : 3, 3, r.unit, r.term, st);
    if (!r.bridge(st)) return false;
  }
  return true;
}

// Both texts are written directly, since the print file and the terminal get different layouts.
void success(VisualisationSetup& r) {
  const std::string file = hla_trimmed(r.recording);
  const std::string step = fmt_f(hla_state().DTEXP, 20, 7);
  unit_write_empty(r.unit, 2);
  for (const std::string& line : {std::string("Visualization data "), std::string(19, '-'),
                                  std::string("Visualization data is successfully written to"),
                                  file, "with time step: " + step}) {
    unit_write(r.unit, "   " + line);
  }
  unit_write_empty(r.unit, 2);
  unit_write_empty(r.term, 2);
  const std::string rule = " " + std::string(78, '-');
  unit_write(r.term, rule);
  unit_write(r.term, " Visualization data is successfully written to");
  unit_write(r.term, " " + file);
  unit_write(r.term, " with time step: " + step);
  unit_write(r.term, rule);
  unit_write_empty(r.term, 2);
}

}  // namespace

// Blanks around the print file's name are dropped first, as they would otherwise end up inside the
// recording's name. A blank name is passed on as an empty one.
std::string visualisation_recording_name(std::string_view print_file, int MODULE) {
  std::string print(print_file);
  const std::size_t b = print.find_first_not_of(' ');
  print = b == std::string::npos ? std::string() : hla_trimmed(print.substr(b));
  // Named beside the print file as the run's other side files are.
  const std::string_view word = MODULE == 0 ? "static_vis.ldat" : "dynamic_vis.ldat";
  return beside_print_file(print, side_file_name(print, word, print.size()));
}

// Runs the steps in a fixed order and returns at the first failure with IERR set; on success IERR
// stays 0. The export step and the names must be known before join, and the handles before
// publish.
void INIVIS(std::span<std::int32_t> IWA, std::span<const std::string> IDS,
            std::span<const std::string> FLOATERS, int IANAL, int MODULE, double DTSTAT,
            std::span<const std::int32_t> flags, int lines, int unit, int& IERR) {
  IERR = 0;
  VisualisationSetup r{IWA,  IDS,  FLOATERS, IANAL, MODULE, DTSTAT, unit, INSPAR(19),
                       1000, IERR, {},       {},    {},     {},     {},   {}};
  HLA_STATE& s = hla_state();
  // The switches are copied, so the state does not depend on the caller's array afterwards.
  s.VISSEL.assign(flags.begin(), flags.end());
  s.VISLIN = lines;
  if (!start(r)) return;
  export_step(r);
  if (!units(r) || !library_path(r)) return;
  names(r);
  if (!join(r) || !handles(r)) return;
  // Fills the lists that the slender initial values are sent from, so it has to precede
  // initial_values.
  build_slender_export(r.ls, r.lists);
  // The synchronisation point is reported once all objects are registered; the second one follows
  // when their initial values have been sent.
  if (!publish(r) || !registration(r) || !sync_point(r, kRegistrationCompleted)) return;
  r.label = 3000;
  if (!initial_values(r) || !sync_point(r, kInitializationCompleted)) return;
  success(r);
}

}  // namespace tendra
