#include "static_module/static_input.h"

#include <algorithm>
#include <new>

#include "base/card_reader.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/shared_group_readers.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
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

void fail(int status, int label, int unit, int& IERR) {
  IERR = status;
  ERRRTN("INPSTA", label, unit, IERR);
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
    for (const std::string_view l : {"INITIAL ESTIMATE OF ANGLE AT LOWER END (DEG) ........:",
                                     "INITIAL ESTIMATE OF HORIZONTAL FORCE AT LOWER END ...:",
                                     "TOLERANCE OF X1-COORDINATE AT UPPER END .............:",
                                     "TOLERANCE OF X3-COORDINATE AT UPPER END .............:"}) {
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

void INPSTA(std::span<std::int32_t> IWA, std::span<const std::string> files,
            std::span<std::int32_t> key, StaticIdentifiers ids, std::span<std::int32_t> MPFSTA,
            std::span<std::string, 3> titles, StaticRunControls& controls,
            std::string_view time_text, std::string_view date_text, int nltyp, int nonce, int base,
            int& lpri, int& IERR) {
  IERR = 0;
  controls.run_type = 0;
  lpri = INSPAR(2);
  const int unit = lpri;
  std::array<std::int32_t, kStaticGroups> given{};
  std::array<int, kStaticGroups> results{};
  int label = 100;

  // The visualisation-storage table from the riser system's line count.
  int ierr = 0;
  DMSFET(IWA, base + 5, 0, 0, 0, 0, label, ierr);
  if (ierr != 0) return fail(-1, label, unit, IERR);
  const int nriser = INGET1(IWA, base + 5, 1);
  if (nriser < 1) {
    put(unit, Line().X(7).A("SINGLE RISER DATA IS NOT DEFINED ON INPFIL "));
    return fail(-1, label, unit, IERR);
  }
  DMSFET(IWA, nriser + 1, 0, 0, 0, 0, label, ierr);
  if (ierr != 0) return fail(-1, label, unit, IERR);
  const int ntline = INGET1(IWA, nriser + 1, 2);
  if (ntline < 1) {
    put(unit, Line().X(7).A("Number of lines found on inpfil: NTLINE = ").I(ntline, 10));
    return fail(-1, label, unit, IERR);
  }
  VisualisationTable& vis = vis_table();
  try {
    vis.flags.assign(3 * static_cast<std::size_t>(ntline), 0);
  } catch (const std::bad_alloc&) {
    put(unit, Line().X(7).A("Error in dynamic array allocation: ISTAT = ").I(1, 10));
    return fail(-1, label, unit, IERR);
  }
  vis.lines = ntline;
  std::fill_n(vis.flags.begin(), ntline, 1);
  DMSREL(IWA, nriser + 1, label, ierr);
  if (ierr == 0) DMSREL(IWA, base + 5, label, ierr);
  if (ierr != 0) return fail(-1, label, unit, IERR);

  std::vector<StaticGroupClass> classes = static_group_classes();
  const auto status_of = [&](int g) -> std::string& {
    return classes[static_cast<std::size_t>(g - 1)].status;
  };
  std::string allowed = "AB    ";
  int ipint = 1;
  int iprea = 1;
  int sequence = 0;
  int restart_last_step = 0;
  int ip_old_int[3] = {0, 0, 0};
  int ip_old_real[3] = {0, 0, 0};
  int ip_old_variation = 0;
  int icurin = 0;
  Stores st;
  const IdTable table = STATIC_GROUP_TABLE();
  IdWords words;
  int g = 0;

  NXTCRD();
  FRDRST();
  READID(table, words, kStaticGroups, g, unit, ierr);
  int errors = ierr;
  for (;;) {
    if (ierr == -999) return fail(-1, label, unit, IERR);
    if (ierr != 0) {
      SKPCRD(1);
      FRDRST();
      READID(table, words, kStaticGroups, g, unit, ierr);
      errors += ierr;
      continue;
    }
    ++sequence;
    label = 1100;
    static_input::set_group_context(sequence, g);
    if (ipint >= kStaticStoreWords || iprea >= kStaticStoreWords) {
      static_input::reserved_space_message(ipint, iprea, unit);
      return fail(-2, label, unit, IERR);
    }
    if (sequence == 1 && g != kGroupControl) return fail(-3, label, unit, IERR);
    const auto gi = static_cast<std::size_t>(g - 1);
    given[gi] = 1;

    bool legal = true;
    if (g != kGroupControl && controls.run_type >= 0) {
      if (!st.idgint.empty()) {
        st.idgint[gi] = ipint;
        st.idgrea[gi] = iprea;
      }
      int r = 0;
      LEGDGR(controls.analysis_type, classes[gi].sections, allowed, words, unit, r);
      if (r != 0) {
        results[gi] = r;
        legal = false;
      }
    }
    if (g == kGroupEnd) break;
    if (legal) {
      int r = 0;
      switch (g) {
        case kGroupControl: {
          int restart_step = 0;
          LOSGA1(IWA, ipint, iprea, INSPAR(21), INSPAR(22), INSPAR(26), time_text, date_text, files,
                 ids, titles, controls.analysis_type, controls.run_type, INSPAR(1), kStaticGroups,
                 kStaticStoreWords, restart_step, unit, r);
          results[gi] = r;
          if (r == -2000 || r == -2001) return fail(-1, label, unit, IERR);
          if (!st.locate(IWA)) break;
          allowed = controls.analysis_type == 2 ? "ABC   " : "AB    ";
          if (r == 0 && controls.run_type == 2) {
            int r5 = 0;
            LOSGA5(st.idgint, st.idgrea, given, key, ids, MPFSTA, kStaticGroups, INSPAR(22),
                   restart_step, unit, r5);
            if (r5 != 0) results[gi] = r5;
            status_of(kGroupStaticCondition) = kOptional;
            status_of(kGroupProcedure) = kOptional;
            const auto at = [&](int grp) { return st.idgint[static_cast<std::size_t>(grp - 1)]; };
            const auto word = [&](int pos) {
              return pos >= 1 && pos <= static_cast<int>(st.intinp.size())
                         ? st.intinp[static_cast<std::size_t>(pos - 1)]
                         : 0;
            };
            if (given[kGroupStaticCondition - 1] != 0) icurin = word(at(kGroupStaticCondition) + 1);
            if (given[kGroupProcedure - 1] != 0) {
              controls.procedure = word(at(kGroupProcedure));
              if (controls.procedure >= kProcCatfem && controls.procedure <= kProcFem) {
                const int grp = kGroupCatfem + controls.procedure - kProcCatfem;
                ip_old_int[grp - kGroupCatfem] = at(grp);
                ip_old_real[grp - kGroupCatfem] = st.idgrea[static_cast<std::size_t>(grp - 1)];
              }
              ip_old_variation = at(kGroupVariation);
            }
            restart_last_step = INGET1(IWA, kKeypar, 47);
          }
          if (results[gi] == 0) {
            st.idgint[gi] = ipint - 9;
            st.idgrea[gi] = iprea;
          }
          break;
        }
        case kGroupPrintSwitches:
          READA2(PrintSwitchModule::kStatic, unit, r);
          break;
        case kGroupRunId:
          LOSGA3(ids, unit, r);
          break;
        case kGroupEnvironmentId:
          LOSGA4(ids, unit, r);
          break;
        case kGroupStaticCondition:
          LOSGB1(st.intinp, st.reainp, ipint, iprea, icurin, unit, r);
          break;
        case kGroupProcedure:
          LOSGB2(st.intinp, ipint, controls.procedure, unit, r);
          break;
        case kGroupCatenary:
          LOSGB3(st.reainp, iprea, unit, r);
          break;
        case kGroupStcat:
          r = -1;
          NXTCRD();
          break;
        case kGroupCatfem:
        case kGroupStafem:
        case kGroupFem: {
          const int k = g - kGroupCatfem;
          LOSGB7(g, controls.run_type, st.intinp, st.reainp, ipint, iprea, ip_old_int[k],
                 ip_old_real[k], nltyp, nonce, restart_last_step, unit, r);
          break;
        }
        case kGroupVariation:
          LOSGC1(st.intinp, st.reainp, ipint, iprea, controls.run_type, ip_old_variation, unit, r);
          break;
        case kGroupOffset:
          LOSGC2(st.intinp, st.reainp, ipint, iprea, unit, r);
          break;
        case kGroupCurrentIncrements:
          LOSGC3(st.reainp, iprea, unit, r);
          break;
        case kGroupForceIncrements: {
          const int at = st.idgint.empty() ? 0 : st.idgint[kGroupStaticCondition - 1];
          const int ncomp = given[kGroupStaticCondition - 1] != 0 && at >= 1 &&
                                    at <= static_cast<int>(st.intinp.size())
                                ? st.intinp[static_cast<std::size_t>(at - 1)]
                                : 0;
          LOSGC4(st.reainp, iprea, ncomp, unit, r);
          break;
        }
        case kGroupPrintControl:
          LOSGC5(st.intinp, ipint, unit, r);
          break;
        case kGroupStressfree:
          LOSGB8(st.intinp, ipint, unit, r);
          break;
        case kGroupBottom:
          LOSGB9(IWA, unit, r);
          break;
        case kGroupDragAmplification:
          LOSGB10(IWA, st.intinp, ipint, unit, r);
          break;
        case kGroupVisualisation: {
          int inext = ipint;
          int rnext = iprea;
          READ_STORE_VISRESP(0, st.intinp, st.reainp, inext, rnext, vis.flags, vis.lines, unit, r);
          ipint = inext;
          iprea = rnext;
          break;
        }
        default:
          break;
      }
      if (g != kGroupControl) results[gi] = r;
      if (g == kGroupProcedure) {
        const int p = controls.procedure;
        status_of(kGroupCatenary) = p == kProcCat ? kDefault : kIllegal;
        status_of(kGroupStcat) = p == kProcStcat ? kMandatory : kIllegal;
        status_of(kGroupCatfem) = p == kProcCatfem ? kDefault : kIllegal;
        status_of(kGroupStafem) = p == kProcStafem ? kMandatory : kIllegal;
        status_of(kGroupFem) = p == kProcFem ? kMandatory : kIllegal;
        if (p == kProcCat && controls.analysis_type == 2) {
          --errors;
          unit_write_empty(unit, 3);
          put(unit, Line().X(3).A("** ERROR **"));
          put(unit, Line().X(3).A("** ILLEGAL SPECIFICATION OF COMPUTATIONAL PROCEDURE **"));
          put(unit, Line().X(3).A("** STATIC PARAMETER VARIATION MAY NOT BE "));
          put(unit, Line().X(6).A("COMBINED WITH PURE CATENARY ANALYSIS **"));
          unit_write_empty(unit, 2);
        }
      }
    }
    FRDRST();
    READID(table, words, kStaticGroups, g, unit, ierr);
    errors += ierr;
  }

  // END: failed and superfluous groups, mandatory groups, defaults.
  if (errors < 0) return fail(-6, 4000, unit, IERR);
  label = 4100;
  for (int k = 1; k <= kStaticGroups; ++k) {
    const auto ki = static_cast<std::size_t>(k - 1);
    if (given[ki] == 0) continue;
    if (results[ki] != 0) {
      --errors;
      group_status_line(unit, k, " IS UNSUCCESSFULLY ", "READ **");
    } else if (classes[ki].status == kIllegal) {
      int warn = 1;
      ERRRTN("INPSTA", 4100, unit, warn);
      group_status_line(unit, k, " IS SUPERFLUOUS FOR ", "THIS TYPE OF ANALYSIS **");
    }
  }
  if (errors < 0) return fail(-6, label, unit, IERR);
  std::vector<GroupClass> view;
  for (const StaticGroupClass& c : classes) view.push_back({c.sections, c.status});
  CHKMDG(kStaticGroups, given, allowed, view, table, unit, ierr);
  if (ierr != 0) return fail(-7, label, unit, IERR);
  int r = 0;
  INSDEF(st.intinp, st.reainp, ipint, iprea, st.idgint, st.idgrea, given, classes, kStaticGroups,
         unit, r);
  if (r < 0) return fail(-8, label, unit, IERR);
  label = 4110;
  DMSSHR(IWA, kIntinp, ipint - 1, label, ierr);
  if (ierr != 0) return fail(-9, label, unit, IERR);
  label = 4120;
  DMSSHR(IWA, kReainp, iprea - 1, label, ierr);
  if (ierr != 0) return fail(-9, label, unit, IERR);
}

}  // namespace tendra
