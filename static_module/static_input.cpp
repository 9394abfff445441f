#include "static_module/static_input.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <vector>

#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/record_transfer.h"
#include "base/shared_group_readers.h"
#include "base/units.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/analysis/static_results_file.h"
#include "static_module/bottom_geometry_groups.h"
#include "static_module/drag_amplification.h"
#include "static_module/load_groups.h"
#include "static_module/parameter_variation_groups.h"
#include "static_module/static_condition_groups.h"
#include "static_module/static_input_support.h"

namespace tendra {

namespace {

using static_input::put;

constexpr std::string_view kKeywords[kStaticGroups] = {
    "LOSGCONTINFO", "LOSGPRINSWIT", "RUN IDEN    ", "ENVIREFEIDEN", "STATCONDINPU", "COMPPROC    ",
    "CATEANALPARA", "STCAANALPARA", "CATFANALPARA", "STAFANALPARA", "FEM ANALPARA", "PARAVARIDEFI",
    "STATOFFSINCR", "CURRVARIINCR", "SPECFORCINCR", "LOSGPRINCONT", "DEFISTRECONF", "BOTTGEOMFILE",
    "DRAGAMPLINPU", "STORVISURESP", "END         "};

const std::string kMandatory = "MANDATORY ";
const std::string kOptional = "OPTIONAL  ";
const std::string kDefault = "DEFAULT   ";
const std::string kIllegal = "ILLEGAL   ";

constexpr int kIntinp = 11;
constexpr int kReainp = 12;
constexpr int kIdgint = 13;
constexpr int kIdgrea = 14;
constexpr int kKeypar = 15;

// The visualisation-storage table, kept for the whole run.
struct VisualisationTable {
  std::vector<std::int32_t> flags;
  int lines = 0;
};
VisualisationTable& vis_table() {
  static VisualisationTable t;
  return t;
}

// The four stores as spans of the work array (empty while undefined).
struct Stores {
  std::span<std::int32_t> intinp;
  std::span<float> reainp;
  std::span<std::int32_t> idgint;
  std::span<std::int32_t> idgrea;

  bool locate(std::span<std::int32_t> IWA) {
    int p[4] = {0, 0, 0, 0};
    int ierr = 0;
    DMSAD5(IWA, kIntinp, p[0], kReainp, p[1], kIdgint, p[2], kIdgrea, p[3], 0, p[3], 1100, ierr);
    if (ierr != 0) return false;
    const auto span_of = [&](int n, int pos) {
      return IWA.subspan(static_cast<std::size_t>(pos - 1),
                         static_cast<std::size_t>(DMSINF(IWA, n, 1)));
    };
    intinp = span_of(kIntinp, p[0]);
    const auto r = span_of(kReainp, p[1]);
    reainp = std::span<float>(real_view(IWA).at(p[1]), r.size());
    idgint = span_of(kIdgint, p[2]);
    idgrea = span_of(kIdgrea, p[3]);
    return true;
  }
};

std::string words_text(const IdWords& w, std::string_view after) {
  std::string s;
  for (const std::string& x : w) s += fixed_width(x, 4) + std::string(after);
  return s;
}

IdWords words_of(int g) {
  const std::string_view k = kKeywords[g - 1];
  return {std::string(k.substr(0, 4)), std::string(k.substr(4, 4)), std::string(k.substr(8, 4))};
}

void group_status_line(int unit, int g, std::string_view tail1, std::string_view tail2) {
  unit_write_empty(unit, 3);
  put(unit,
      Line().X(3).A("** DATA GROUP \"").A(words_text(words_of(g), " ")).A("\"").A(tail1).A(tail2));
  unit_write(unit, "");
}

}  // namespace

IdTable STATIC_GROUP_TABLE() {
  return kKeywords;
}

std::vector<StaticGroupClass> static_group_classes() {
  std::vector<StaticGroupClass> c(kStaticGroups);
  const std::string_view sections = "AAAABBBBBBBCCCCCBBBA";
  for (int g = 1; g <= kStaticGroups - 1; ++g) {
    c[static_cast<std::size_t>(g - 1)].sections =
        fixed_width(sections.substr(static_cast<std::size_t>(g - 1), 1), 10);
  }
  c[kGroupEnd - 1].sections = fixed_width("ABC", 10);
  for (auto& x : c) x.status = kOptional;
  for (const int g : {1, 3, 4, 5, 6, 12, 16, 21})
    c[static_cast<std::size_t>(g - 1)].status = kMandatory;
  c[kGroupPrintSwitches - 1].status = kDefault;
  return c;
}

std::span<std::int32_t> visualisation_flags() {
  return vis_table().flags;
}

int visualisation_lines() {
  return vis_table().lines;
}

void LEGDGR(int analysis_type, std::string_view sections, std::string_view allowed,
            const IdWords& words, int unit, int& result) {
  result = 0;
  const auto letters = [](std::string_view s, std::size_t n) {
    s = s.substr(0, std::min(s.size(), n));
    return s.substr(0, std::min(s.find(' '), s.size()));
  };
  const std::string_view mine = letters(sections, 10);
  const std::string_view ok = letters(allowed, 6);
  for (const char c : mine) {
    if (ok.find(c) != std::string_view::npos) return;
  }
  result = -1;
  unit_write_empty(unit, 3);
  put(unit, Line().X(3).A("*** ERROR INPUT ***"));
  unit_write(unit, "");
  put(unit, Line().X(3).A("DATA GROUP IDENTIFIER : ").A(words_text(words, "  ")));
  put(unit, Line()
                .X(3)
                .A("IS NOT LEGAL FOR DATA SECTION :")
                .A(analysis_type == 2 ? "STATIC ANALYSIS WITH PARAMETER VARIATION  "
                                      : "STATIC ANALYSIS WITH FIXED PARAMETERS     "));
  put(unit, Line().X(3).A("SUBSEQUENT DATA CARDS FOR THIS GROUP IS SKIPPED"));
  unit_write_empty(unit, 2);
  ERRRTN("LEGDGR", 7000, unit, result);
  SKPCRD(0);
}

void INSDEF(std::span<std::int32_t> INTINP, std::span<float> REAINP, int& ipint, int& iprea,
            std::span<std::int32_t> IDGINT, std::span<std::int32_t> IDGREA,
            std::span<std::int32_t> given, std::span<const StaticGroupClass> classes, int ngroups,
            int unit, int& result) {
  result = 0;
  const int limit = static_cast<int>(std::min(INTINP.size(), REAINP.size()));
  const auto defaulted = [&](int g) {
    return g <= ngroups && given[static_cast<std::size_t>(g - 1)] == 0 &&
           classes[static_cast<std::size_t>(g - 1)].status == kDefault;
  };
  const auto note = [&](std::string_view title) {
    static_input::heading(unit, title, "DATA GROUP B3", true);
    unit_write(unit, "");
    put(unit, Line().X(3).A("** NOTE !! **"));
    unit_write(unit, "");
    put(unit, Line().X(3).A("DEFAULT VALUES HAVE BEEN"));
    put(unit, Line().X(3).A("INSERTED FOR THIS DATA GROUP:"));
    unit_write_empty(unit, 2);
  };
  const auto catenary_defaults = [&]() {
    for (int k = 0; k < 4; ++k) REAINP[static_cast<std::size_t>(iprea - 1 + k)] = -1000.0F;
    iprea += 4;
    for (const std::string& l : static_input::catenary_parameter_labels(true)) {
      put(unit, Line().X(3).A(l).X(1).A("DEFAULT VALUE  "));
    }
  };
  if (defaulted(kGroupCatenary)) {
    if (!static_input::store_room(ipint, 0, iprea, 4, limit, unit)) {
      result = -2;
      return;
    }
    note("CATENARY ANALYSIS PARAMETERS");
    IDGREA[kGroupCatenary - 1] = iprea;
    catenary_defaults();
    given[kGroupCatenary - 1] = 1;
  }
  if (defaulted(kGroupCatfem)) {
    // Without a current profile the current load group would only be
    // switched off by the analysis, with a message.
    const int at = IDGINT[kGroupStaticCondition - 1];
    const bool current = given[kGroupStaticCondition - 1] != 0 && at > 0 &&
                         at + 1 <= static_cast<int>(INTINP.size()) &&
                         INTINP[static_cast<std::size_t>(at)] > 0;
    LoadSequence seq;
    for (const int k : {kLoadVolu, kLoadDisp, kLoadSfor, kLoadCurr}) {
      if (k == kLoadCurr && !current) continue;
      const int types[1] = {k};
      seq.add_plain_group(1, 10, 1.0E-5F, types);
    }
    std::vector<std::int32_t> ints;
    std::vector<float> reals;
    load_block_words(seq, ints, reals);
    if (!static_input::store_room(ipint, static_cast<std::int64_t>(ints.size()), iprea,
                                  4 + static_cast<std::int64_t>(reals.size()), limit, unit)) {
      result = -2;
      return;
    }
    static_input::heading(unit, "CATFEM ANALYSIS PARAMETERS", "DATA GROUP B5", true);
    unit_write(unit, "");
    put(unit, Line().X(3).A("** NOTE !! **"));
    unit_write(unit, "");
    put(unit, Line().X(3).A("DEFAULT VALUES HAVE BEEN"));
    put(unit, Line().X(3).A("INSERTED FOR THIS DATA GROUP:"));
    unit_write_empty(unit, 2);
    IDGINT[kGroupCatfem - 1] = ipint;
    IDGREA[kGroupCatfem - 1] = iprea;
    catenary_defaults();
    std::copy(ints.begin(), ints.end(), INTINP.begin() + (ipint - 1));
    std::copy(reals.begin(), reals.end(), REAINP.begin() + (iprea - 1));
    ipint += static_cast<int>(ints.size());
    iprea += static_cast<int>(reals.size());
    int ignored = 0;
    echo_loading_sequence(seq, unit, ignored);
    given[kGroupCatfem - 1] = 1;
  }
}

namespace {

// What the steps of reading the static input share: the arguments, the
// group table with its statuses, the given flags and read results, the
// stores and their next free positions, what a restart takes over from its
// basis run, and the label of the step in hand.
struct StaticInputRead {
  std::span<std::int32_t> IWA;
  std::span<const std::string> files;
  std::span<std::int32_t> key;
  StaticIdentifiers ids;
  std::span<std::int32_t> MPFSTA;
  std::span<std::string, 3> titles;
  StaticRunControls& controls;
  std::string_view time_text, date_text;
  const int nltyp, nonce, base, unit;
  int& IERR;

  std::array<std::int32_t, kStaticGroups> given{};
  std::array<int, kStaticGroups> results{};
  std::vector<StaticGroupClass> classes = static_group_classes();
  std::string allowed = "AB    ";
  int label = 100;
  // Next free positions of the integer and real stores.
  int ipint = 1;
  int iprea = 1;
  // Groups recognised so far; the sum of the identifier lookups' results
  // and one decrement per combination error.
  int sequence = 0;
  int errors = 0;
  // The basis run of a restart: its last stored load step, the start
  // positions of its analysis-parameter groups and of its variation group.
  int restart_last_step = 0;
  int ip_old_int[3] = {0, 0, 0};
  int ip_old_real[3] = {0, 0, 0};
  int ip_old_variation = 0;
  int icurin = 0;
  Stores st{};
  const IdTable table = STATIC_GROUP_TABLE();
  // The group in hand, its identifier words and the lookup's result.
  IdWords words{};
  int g = 0;
  int lookup = 0;

  std::string& status_of(int group) { return classes[static_cast<std::size_t>(group - 1)].status; }
  std::size_t gi() const { return static_cast<std::size_t>(g - 1); }
  // Ends the reading with `status`, reported at the current label; false.
  bool fail(int status) {
    IERR = status;
    ERRRTN("INPSTA", label, unit, IERR);
    return false;
  }
};

// The visualisation-storage table from the riser system's line count.
bool prepare_visualisation_table(StaticInputRead& r) {
  const int unit = r.unit;
  int ierr = 0;
  // The model database passed its restore: an array of it that cannot be
  // fetched is damage of the file.
  const auto fetched = [&](int n) {
    DMSFET(r.IWA, n, 0, 0, 0, 0, r.label, ierr);
    if (ierr == 0) return true;
    file_damage_report(unit, "ARRAY " + std::to_string(n) + " CANNOT BE FETCHED");
    return false;
  };
  if (!fetched(r.base + 5)) return r.fail(-1);
  const auto nriser = file_array_word(r.IWA, r.base + 5, 1, "SINGLE-RISER INTEGER ARRAYS", unit);
  if (!nriser) return r.fail(-1);
  if (*nriser < 1) {
    put(unit, Line().X(7).A("SINGLE RISER DATA IS NOT DEFINED ON INPFIL "));
    return r.fail(-1);
  }
  if (!file_array_range(r.IWA, *nriser, 2, "SINGLE-RISER INTEGER ARRAYS", unit)) {
    return r.fail(-1);
  }
  const int counts = *nriser + 1;
  if (!fetched(counts)) return r.fail(-1);
  const auto lines = file_array_word(r.IWA, counts, 2, "NUMBER OF LINES", unit);
  if (!lines) return r.fail(-1);
  const int ntline = *lines;
  if (ntline > DMSHDR(r.IWA, 1)) {
    // Every line has arrays of its own in the database.
    file_damage_report(unit, "NUMBER OF LINES " + std::to_string(ntline) + " (ARRAY " +
                                 std::to_string(counts) + ") BEYOND THE ARRAYS OF THE DATABASE");
    return r.fail(-1);
  }
  if (ntline < 1) {
    put(unit, Line().X(7).A("Number of lines found on inpfil: NTLINE = ").I(ntline, 10));
    return r.fail(-1);
  }
  VisualisationTable& vis = vis_table();
  try {
    vis.flags.assign(3 * static_cast<std::size_t>(ntline), 0);
  } catch (const std::bad_alloc&) {
    put(unit, Line().X(7).A("Error in dynamic array allocation: ISTAT = ").I(1, 10));
    return r.fail(-1);
  }
  vis.lines = ntline;
  std::fill_n(vis.flags.begin(), ntline, 1);
  DMSREL(r.IWA, counts, r.label, ierr);
  if (ierr == 0) DMSREL(r.IWA, r.base + 5, r.label, ierr);
  if (ierr != 0) return r.fail(-1);
  return true;
}

// Looks up the identifier on the current card; its result counts in the
// error count.
void read_identifier(StaticInputRead& r) {
  FRDRST();
  READID(r.table, r.words, kStaticGroups, r.g, r.unit, r.lookup);
  r.errors += r.lookup;
}

void read_first_identifier(StaticInputRead& r) {
  NXTCRD();
  read_identifier(r);
}

// Skips the cards of unrecognised identifiers, each card reported, up to
// the next known group; false at the end of the input.
bool skip_to_known_group(StaticInputRead& r) {
  for (;;) {
    if (r.lookup == -999) return r.fail(-1);
    if (r.lookup == 0) return true;
    SKPCRD(1);
    read_identifier(r);
  }
}

// Counts the group and checks the room left in the stores and that the
// input opens with the control group.
bool open_group(StaticInputRead& r) {
  ++r.sequence;
  r.label = 1100;
  static_input::set_group_context(r.sequence, r.g);
  if (r.ipint >= kStaticStoreWords || r.iprea >= kStaticStoreWords) {
    static_input::reserved_space_message(r.ipint, r.iprea, r.unit);
    return r.fail(-2);
  }
  if (r.sequence == 1 && r.g != kGroupControl) {
    // The control group gives the analysis and run types that every other
    // group is read against.
    put(r.unit, Line().X(3).A("FIRST DATA GROUP MUST BE : ").A(words_text(words_of(kGroupControl), "  ")));
    return r.fail(-3);
  }
  r.given[r.gi()] = 1;
  return true;
}

// Records where a group other than the control group starts in the stores
// and checks it against the allowed sections; an illegal group keeps the
// result of the check, its cards skipped.
bool legal_for_analysis(StaticInputRead& r) {
  if (r.g == kGroupControl || r.controls.run_type < 0) return true;
  const std::size_t gi = r.gi();
  if (!r.st.idgint.empty()) {
    r.st.idgint[gi] = r.ipint;
    r.st.idgrea[gi] = r.iprea;
  }
  int result = 0;
  LEGDGR(r.controls.analysis_type, r.classes[gi].sections, r.allowed, r.words, r.unit, result);
  if (result == 0) return true;
  r.results[gi] = result;
  return false;
}

// A restart takes over the groups of its basis run: the restart card, the
// current indicator and procedure of the basis run, and where its
// analysis-parameter and variation groups start.
void take_restart_basis(StaticInputRead& r, int restart_step) {
  StaticRunControls& controls = r.controls;
  Stores& st = r.st;
  int result = 0;
  LOSGA5(st.idgint, st.idgrea, r.given, r.key, r.ids, r.MPFSTA, kStaticGroups, INSPAR(22),
         restart_step, r.unit, result);
  if (result == 0 && r.files.size() >= 5) {
    // The restart continues the basis run's static results file: it is
    // checked, as damage of that file, before the run writes any file.
    const std::string dump = file_damage_watched();
    file_damage_watch(trim_trailing(r.files[4]));
    if (!basis_results_fit(r.IWA, INSPAR(22), r.key, r.ids, r.MPFSTA, restart_step - 1,
                           r.unit)) {
      result = -1;
      ERRRTN("LOSGA5", 903, r.unit, result);
    } else {
      file_damage_watch(dump);
    }
  }
  if (result != 0) r.results[r.gi()] = result;
  r.status_of(kGroupStaticCondition) = kOptional;
  r.status_of(kGroupProcedure) = kOptional;
  const auto at = [&](int grp) { return st.idgint[static_cast<std::size_t>(grp - 1)]; };
  const auto word = [&](int pos) {
    return pos >= 1 && pos <= static_cast<int>(st.intinp.size())
               ? st.intinp[static_cast<std::size_t>(pos - 1)]
               : 0;
  };
  if (r.given[kGroupStaticCondition - 1] != 0) r.icurin = word(at(kGroupStaticCondition) + 1);
  if (r.given[kGroupProcedure - 1] != 0) {
    controls.procedure = word(at(kGroupProcedure));
    if (controls.procedure >= kProcCatfem && controls.procedure <= kProcFem) {
      const int grp = kGroupCatfem + controls.procedure - kProcCatfem;
      r.ip_old_int[grp - kGroupCatfem] = at(grp);
      r.ip_old_real[grp - kGroupCatfem] = st.idgrea[static_cast<std::size_t>(grp - 1)];
    }
    r.ip_old_variation = at(kGroupVariation);
  }
  r.restart_last_step = INGET1(r.IWA, kKeypar, 47);
}

// Group 1 defines the stores, the analysis type and the run type; a
// refused input-file version ends the reading.
bool read_control_group(StaticInputRead& r) {
  StaticRunControls& controls = r.controls;
  const std::size_t gi = r.gi();
  int restart_step = 0;
  int result = 0;
  LOSGA1(r.IWA, r.ipint, r.iprea, INSPAR(21), INSPAR(22), INSPAR(26), r.time_text, r.date_text,
         r.files, r.ids, r.titles, controls.analysis_type, controls.run_type, INSPAR(1),
         kStaticGroups, kStaticStoreWords, restart_step, r.unit, result);
  r.results[gi] = result;
  if (result == -2000 || result == -2001) return r.fail(-1);
  if (!r.st.locate(r.IWA)) return true;
  r.allowed = controls.analysis_type == 2 ? "ABC   " : "AB    ";
  if (result == 0 && controls.run_type == 2) take_restart_basis(r, restart_step);
  // Group 1 holds the first nine integers of the integer store and no reals.
  if (r.results[gi] == 0) {
    r.st.idgint[gi] = r.ipint - 9;
    r.st.idgrea[gi] = r.iprea;
  }
  return true;
}

// The reader of every group after the first; its result.
int read_data_group(StaticInputRead& r) {
  StaticRunControls& controls = r.controls;
  Stores& st = r.st;
  const int unit = r.unit;
  int result = 0;
  switch (r.g) {
    case kGroupPrintSwitches:
      READA2(PrintSwitchModule::kStatic, unit, result);
      break;
    case kGroupRunId:
      LOSGA3(r.ids, unit, result);
      break;
    case kGroupEnvironmentId:
      LOSGA4(r.ids, unit, result);
      break;
    case kGroupStaticCondition:
      LOSGB1(st.intinp, st.reainp, r.ipint, r.iprea, r.icurin, unit, result);
      break;
    case kGroupProcedure:
      LOSGB2(st.intinp, r.ipint, controls.procedure, unit, result);
      break;
    case kGroupCatenary:
      LOSGB3(st.reainp, r.iprea, unit, result);
      break;
    case kGroupStcat:
      result = -1;
      NXTCRD();
      break;
    case kGroupCatfem:
    case kGroupStafem:
    case kGroupFem: {
      const int k = r.g - kGroupCatfem;
      LOSGB7(r.g, controls.run_type, st.intinp, st.reainp, r.ipint, r.iprea, r.ip_old_int[k],
             r.ip_old_real[k], r.nltyp, r.nonce, r.restart_last_step, unit, result);
      break;
    }
    case kGroupVariation:
      LOSGC1(st.intinp, st.reainp, r.ipint, r.iprea, controls.run_type, r.ip_old_variation, unit,
             result);
      break;
    case kGroupOffset:
      LOSGC2(st.intinp, st.reainp, r.ipint, r.iprea, unit, result);
      break;
    case kGroupCurrentIncrements:
      LOSGC3(st.reainp, r.iprea, unit, result);
      break;
    case kGroupForceIncrements: {
      const int at = st.idgint.empty() ? 0 : st.idgint[kGroupStaticCondition - 1];
      const int ncomp = r.given[kGroupStaticCondition - 1] != 0 && at >= 1 &&
                                at <= static_cast<int>(st.intinp.size())
                            ? st.intinp[static_cast<std::size_t>(at - 1)]
                            : 0;
      LOSGC4(st.reainp, r.iprea, ncomp, unit, result);
      break;
    }
    case kGroupPrintControl:
      LOSGC5(st.intinp, r.ipint, unit, result);
      break;
    case kGroupStressfree:
      LOSGB8(st.intinp, r.ipint, unit, result);
      break;
    case kGroupBottom:
      LOSGB9(r.IWA, unit, result);
      break;
    case kGroupDragAmplification:
      LOSGB10(r.IWA, st.intinp, r.ipint, unit, result);
      break;
    case kGroupVisualisation: {
      VisualisationTable& vis = vis_table();
      int inext = r.ipint;
      int rnext = r.iprea;
      READ_STORE_VISRESP(0, st.intinp, st.reainp, inext, rnext, vis.flags, vis.lines, unit, result);
      r.ipint = inext;
      r.iprea = rnext;
      break;
    }
    default:
      break;
  }
  return result;
}

// The procedure decides which analysis-parameter group applies; a pure
// catenary analysis cannot be combined with a parameter variation.
void set_procedure_statuses(StaticInputRead& r) {
  const int p = r.controls.procedure;
  r.status_of(kGroupCatenary) = p == kProcCat ? kDefault : kIllegal;
  r.status_of(kGroupStcat) = p == kProcStcat ? kMandatory : kIllegal;
  r.status_of(kGroupCatfem) = p == kProcCatfem ? kDefault : kIllegal;
  r.status_of(kGroupStafem) = p == kProcStafem ? kMandatory : kIllegal;
  r.status_of(kGroupFem) = p == kProcFem ? kMandatory : kIllegal;
  if (p == kProcCat && r.controls.analysis_type == 2) {
    const int unit = r.unit;
    --r.errors;
    unit_write_empty(unit, 3);
    put(unit, Line().X(3).A("** ERROR **"));
    put(unit, Line().X(3).A("** ILLEGAL SPECIFICATION OF COMPUTATIONAL PROCEDURE **"));
    put(unit, Line().X(3).A("** STATIC PARAMETER VARIATION MAY NOT BE "));
    put(unit, Line().X(6).A("COMBINED WITH PURE CATENARY ANALYSIS **"));
    unit_write_empty(unit, 2);
  }
}

// Hands a legal group to its reader and keeps the reader's result.
bool read_group(StaticInputRead& r) {
  if (r.g == kGroupControl) return read_control_group(r);
  r.results[r.gi()] = read_data_group(r);
  if (r.g == kGroupProcedure) set_procedure_statuses(r);
  return true;
}

// The run stops at END for the errors reported above: their count and the
// input file, so that the stop names its reason.
void input_errors_line(const StaticInputRead& r) {
  const std::string name = r.files.empty() ? std::string() : trim_trailing(r.files[0]);
  unit_write_empty(r.unit, 2);
  put(r.unit, Line().X(3).A("** ").A(std::to_string(-r.errors)).A(" ERROR(S) IN THE INPUT FILE ").A(name).A(
                  " - SEE THE MESSAGES ABOVE **"));
  unit_write(r.unit, "");
}

// At END: the groups that failed and those superfluous for this analysis.
bool report_group_results(StaticInputRead& r) {
  if (r.errors < 0) {
    r.label = 4000;
    input_errors_line(r);
    return r.fail(-6);
  }
  r.label = 4100;
  for (int k = 1; k <= kStaticGroups; ++k) {
    const auto ki = static_cast<std::size_t>(k - 1);
    if (r.given[ki] == 0) continue;
    if (r.results[ki] != 0) {
      --r.errors;
      group_status_line(r.unit, k, " IS UNSUCCESSFULLY ", "READ **");
    } else if (r.classes[ki].status == kIllegal) {
      int warn = 1;
      ERRRTN("INPSTA", 4100, r.unit, warn);
      group_status_line(r.unit, k, " IS SUPERFLUOUS FOR ", "THIS TYPE OF ANALYSIS **");
    }
  }
  if (r.errors < 0) {
    input_errors_line(r);
    return r.fail(-6);
  }
  return true;
}

bool check_mandatory_groups(StaticInputRead& r) {
  std::vector<GroupClass> view;
  for (const StaticGroupClass& c : r.classes) view.push_back({c.sections, c.status});
  int ierr = 0;
  CHKMDG(kStaticGroups, r.given, r.allowed, view, r.table, r.unit, ierr);
  if (ierr != 0) return r.fail(-7);
  return true;
}

bool insert_defaults(StaticInputRead& r) {
  int result = 0;
  INSDEF(r.st.intinp, r.st.reainp, r.ipint, r.iprea, r.st.idgint, r.st.idgrea, r.given, r.classes,
         kStaticGroups, r.unit, result);
  if (result < 0) return r.fail(-8);
  return true;
}

// Shrinks the integer and real stores to what the groups used.
void trim_stores(StaticInputRead& r) {
  int ierr = 0;
  r.label = 4110;
  DMSSHR(r.IWA, kIntinp, r.ipint - 1, r.label, ierr);
  if (ierr != 0) return static_cast<void>(r.fail(-9));
  r.label = 4120;
  DMSSHR(r.IWA, kReainp, r.iprea - 1, r.label, ierr);
  if (ierr != 0) r.fail(-9);
}

// The system type of the model database's riser: word 1 of the integer
// riser arrays that word 1 of array base + 5 names, each read where it
// lies (the work array or its file) without fetching it; 0 when either is
// missing.
int model_system_type(std::span<std::int32_t> IWA, int base) {
  const int nla = DMSHDR(IWA, 1);
  const auto first_word = [&](int n) -> int {
    if (n < 11 || n > nla || DMSINF(IWA, n, 1) < 1) return 0;
    if (DMSINF(IWA, n, 3) >= 1) return INGET1(IWA, n, 1);
    int rec = DMSINF(IWA, n, 5), st = 0;
    std::array<std::int32_t, 1> w{};
    if (DMSINF(IWA, n, 4) < 1 || rec < 1) return 0;
    DAREAD(DMSINF(IWA, n, 4), rec, w, 1, st);
    return st == 0 ? w[0] : 0;
  };
  return first_word(first_word(base + 5));
}

}  // namespace

void INPSTA(std::span<std::int32_t> IWA, std::span<const std::string> files,
            std::span<std::int32_t> key, StaticIdentifiers ids, std::span<std::int32_t> MPFSTA,
            std::span<std::string, 3> titles, StaticRunControls& controls,
            std::string_view time_text, std::string_view date_text, int nltyp, int nonce, int base,
            int& lpri, int& IERR) {
  IERR = 0;
  controls.run_type = 0;
  lpri = INSPAR(2);
  StaticInputRead r{IWA, files, key, ids, MPFSTA, titles, controls, time_text, date_text, nltyp,
                    nonce, base, lpri, IERR};
  static_input::set_system_type(model_system_type(IWA, base));
  if (!prepare_visualisation_table(r)) return;
  read_first_identifier(r);
  // One card is always read ahead: every reader ends on the card that holds
  // the next identifier.
  for (;;) {
    if (!skip_to_known_group(r) || !open_group(r)) return;
    const bool legal = legal_for_analysis(r);
    if (r.g == kGroupEnd) break;
    if (legal && !read_group(r)) return;
    // A line cut at the card's last column lost its values: an input error.
    if (frd_refuse_cut_line()) --r.errors;
    read_identifier(r);
  }
  if (!report_group_results(r) || !check_mandatory_groups(r) || !insert_defaults(r)) return;
  trim_stores(r);
}

}  // namespace tendra
