/*
 * Runs the input module from opening the files to the finished database file. KAVRIN prepares the
 * card reader, the database and the basic arrays, then loops over identifier cards: dispatch hands
 * a group to its reader by number, and a failure is noted while reading goes on, so that one run
 * can show several input errors. After the end group, end_of_input closes the open data sets,
 * checks references and writes the arrays out, marked unusable if errors were counted. Run carries
 * the state between these steps; its label and status feed error_exit, and its charge method
 * splits the CPU time among the sections.
 */
#include "input_module/kavrin.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/card_reader.h"
#include "base/clocks.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/run_header.h"
#include "base/units.h"
#include "database/module_files.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "input_module/component_dispatch.h"
#include "input_module/cross_checks.h"
#include "input_module/environment_groups.h"
#include "input_module/general_groups.h"
#include "input_module/group_reader_support.h"
#include "input_module/kavrin_tables.h"
#include "input_module/pending_groups.h"
#include "input_module/riser_dispatch.h"
#include "input_module/transfer_function_groups.h"

namespace tendra {

namespace {

using group_input::put;

// Sections of the CPU-time log, in print order.
enum Section {
  // The values index cpu and kSectionLabels, so the labels must keep this order. kTotal stands
  // after kMiscellaneous because cpu_log loops up to that section and prints the total apart.
  kControl,
  kCoupled,
  kSingleRiser,
  kComponents,
  kEnvironment,
  kSupportVessel,
  kFatigue,
  kMiscellaneous,
  kTotal,
  kSections
};

constexpr std::string_view kSectionLabels[kSections] = {
    " READ CONTROL INFORMATION ........", " READ COUPLED RISER SYSTEM .......",
    " READ SINGLE RISER SYSTEM ........", " READ COMPONENT DATA .............",
    " READ ENVIRONMENTAL DATA .........", " READ SUPPORT VESSEL DATA ........",
    " READ FATIGUE CAPACITY DATA ......", " MISCELLANEOUS ...................",
    " TOTAL SOLUTION TIME ............."};

constexpr int kNameLength = 6;
const std::string kBlankName(kNameLength, ' ');

// The run state of the main program.
struct Run {
  std::span<std::int32_t> iwa;
  int lpri = 0;
  // error_exit reports the value standing here, so it has to be set before a call that may fail.
  int label = 0;
  int status = 0;
  // Counts downwards: 0 means no errors, -3 means three.
  int input_errors = 0;
  int identified = 0;
  int group = 0;
  IdWords words;
  // One slot more than there are groups, so that the group number, counted from 1, can be the
  // index.
  std::array<int, kDataGroupCount + 1> read_flag{};
  // Keeps the last nonzero status of a group; a later reading of the same group without errors
  // does not clear it.
  std::array<int, kDataGroupCount + 1> group_status{};
  std::array<float, kSections> cpu{};
  float start = 0.0F;
  float last = 0.0F;
  std::array<std::string, 4> unit_names;
  std::array<std::string, 2> riser_ids;
  std::array<std::string, 10> vessel_refs;
  std::array<std::string, 50> env_ids;
  std::array<std::string, 50> vessel_ids;
  RiserState riser;
  EnvironmentState env;
  VesselState vessel;
  int next_array = kFirstGroupArray;
  // Start words counted from 1; an entry is 0 until its array is defined.
  std::array<std::int32_t, 20> iptr{};
  std::array<std::string, kModuleFileSlots> files;

  // Blank marks a free entry. transfer_functions_found relies on this to pass over vessel
  // references that were not filled.
  Run() {
    unit_names.fill(kBlankName);
    riser_ids.fill(kBlankName);
    vessel_refs.fill(kBlankName);
    env_ids.fill(kBlankName);
    vessel_ids.fill(kBlankName);
  }

  // Array 600 + k, n elements, as a span of the work array.
  std::span<std::int32_t> own(int k, int n) const {
    // The array must be defined by now, since a start word of 0 would turn into a huge offset. A
    // start word of 101 becomes offset 100.
    return iwa.subspan(static_cast<std::size_t>(iptr[static_cast<std::size_t>(k)] - 1),
                       static_cast<std::size_t>(n));
  }
  // Array 600 holds the dimension record and 601 the running counts and the final status of the
  // data. The spans index from 0, so a601()[4] is element 5, the number of environments, and
  // a601()[5] the number of support vessels.
  std::span<std::int32_t> a600() const { return own(0, 8); }
  std::span<std::int32_t> a601() const { return own(1, 8); }
  int dim(int k) const { return a600()[static_cast<std::size_t>(k - 1)]; }

  // Adds the time since the last charge to one section and moves the mark, so that an interval is
  // counted once: with the mark at 2.0 s and the clock at 2.5 s, the section gains 0.5 s.
  void charge(Section s) {
    cpu[s] += CPUTIM(last);
    last = CPUTIM(0.0F);
  }
};

// The bounds are tested in rising order and match those in dispatch; a changed group range has to
// be changed in both.
Section section_of(int group) {
  if (group <= 10) return kControl;
  if (group <= 30) return kSingleRiser;
  if (group <= 44) return kEnvironment;
  if (group <= 60) return kSupportVessel;
  if (group <= 100) return kFatigue;
  return kComponents;
}

void cpu_log(Run& r) {
  // The time not yet charged goes to the last section first, so that the sections add up to the
  // total, which is measured on its own from the start of the run.
  r.charge(kMiscellaneous);
  r.cpu[kTotal] = CPUTIM(r.start);
  unit_write(r.lpri, "1");
  unit_write(r.lpri, "");
  put(r.lpri, Line().X(2).A(" CPU TIME LOG SECONDS    K A V R I N     "));
  put(r.lpri, Line().X(2).A(" ----------------------------------------"));
  for (int s = kControl; s <= kMiscellaneous; ++s) {
    put(r.lpri, Line().X(2).A(kSectionLabels[s]).F(r.cpu[static_cast<std::size_t>(s)], 7, 3));
  }
  put(r.lpri, Line().X(2).A(" ----------------------------------------"));
  put(r.lpri, Line().X(2).A(kSectionLabels[kTotal]).F(r.cpu[kTotal], 7, 3));
  put(r.lpri, Line().X(2).A(" ========================================"));
}

// Sets the status to -1 whatever it was, so the printed IERR does not tell the cause; the label
// does. The CPU log is printed on this path too.
int error_exit(Run& r) {
  r.status = -1;
  ERRRTN("KAVRIN", r.label, r.lpri, r.status);
  unit_write(r.lpri, "");
  put(r.lpri, Line()
                  .A(" *** ERROR RETURN FROM MAIN PROGRAM -KAVRIN-")
                  .A(", IERR =")
                  .I(r.status, 4)
                  .A(" ***"));
  unit_write(r.lpri, "");
  cpu_log(r);
  return kKavrinFatal;
}

// The three words of an identifier, each followed by two blanks.
std::string ident_text(int group) {
  // The key is cut into words of four characters: group 1, KAVRIDENTEXT, becomes "KAVR  IDEN  TEXT
  // ". Group numbers start at 1 and the table at 0.
  const std::string_view key = DATA_GROUP_IDENTS()[static_cast<std::size_t>(group - 1)];
  std::string s;
  for (std::size_t w = 0; w < 3; ++w) s += std::string(key.substr(4 * w, 4)) + "  ";
  return s;
}

// Sets the label before the call, so that a failure which stops the run is reported with the range
// it came from. The array spans are built anew for each group from the start words and from the
// dimensions in array 600.
void dispatch(Run& r) {
  const int g = r.group;
  int& IERR = r.status;
  if (g <= 10) {
    r.label = 200;
    GENDES(g, r.unit_names, kOwnArrayBase, r.iwa, r.iptr, r.a600(),
           std::span<const std::string>(r.files.data(), 3), r.lpri, IERR);
  } else if (g <= 30) {
    r.label = 400;
    RISDES(g, r.a600(), r.a601(), r.riser_ids, r.dim(7), r.vessel_refs, r.riser, r.own(5, 2),
           r.own(6, r.dim(1)), r.own(7, r.dim(1)), r.own(8, r.dim(4)), r.own(9, r.dim(4)),
           r.own(17, 2 * r.dim(8)), r.own(18, r.dim(8)), r.own(19, r.dim(8)), r.next_array,
           r.unit_names, r.iwa, r.lpri, IERR);
  } else if (g <= 44) {
    r.label = 600;
    ENVDES(g, r.a600(), r.a601(), r.env_ids, r.own(11, r.dim(5)), r.own(12, r.dim(5)), r.env,
           r.next_array, r.unit_names, r.iwa, r.lpri, IERR);
  } else if (g <= 60) {
    r.label = 700;
    TRADES(g, r.a600(), r.a601(), r.vessel_ids, r.own(14, r.dim(6)), r.own(15, r.dim(6)), r.vessel,
           r.next_array, r.iwa, r.lpri, IERR);
  } else if (g <= 100) {
    r.label = 800;
    // Groups 61 to 100 are skipped with the status left at 0, so they do not count as input
    // errors.
    put(r.lpri, Line().X(3).A("*** SORRY, THIS DATA SECTION IS NOT IMPLEMENTED YET"));
    SKPCRD(0);
  } else {
    r.label = 500;
    CMPDES(g, r.a600(), r.a601(), r.own(8, r.dim(4)), r.own(9, r.dim(4)), r.next_array, r.iwa,
           r.lpri, IERR);
  }
}

// Every name of the riser system's reference list that is neither blank nor
// "NONE" must have transfer functions. False after the message.
bool transfer_functions_found(Run& r) {
  // Stops at the first name without a match, so one run reports one missing vessel. Both sides are
  // brought to six characters before comparing, as a difference in trailing blanks would otherwise
  // hide a match.
  const int nves = r.a601()[5];
  for (const std::string& name : r.vessel_refs) {
    const std::string n = fixed_width(name, kNameLength);
    if (n == kBlankName || n == "NONE  ") continue;
    bool found = false;
    for (int j = 0; j < nves && !found; ++j) {
      const std::string id = fixed_width(r.vessel_ids[static_cast<std::size_t>(j)], kNameLength);
      found = id != kBlankName && id == n;
    }
    if (!found) {
      unit_write_empty(r.lpri, 3);
      put(r.lpri, Line().X(7).A("*** ERROR *** "));
      put(r.lpri, Line().X(7).A("NO TRANSFER FUNCTION IS FOUND FOR"));
      put(r.lpri, Line().X(7).A("SUPPORT VESSEL IDENTIFIER :  ").A(n));
      return false;
    }
  }
  return true;
}

// Checks, summary and packed lists after "END"; false sends the run to the
// error exit.
bool end_of_input(Run& r) {
  int& IERR = r.status;
  // The last environment and support vessel are closed as the next group 31
  // or 45/46 would close them.
  const int nenv = r.a601()[4];
  // The counts also give the last entry: with 3 environments, index 2 is the one still open. With
  // none there is nothing to close.
  if (nenv > 0) {
    const auto printed = close_environment(true, r.env_ids[static_cast<std::size_t>(nenv - 1)],
                                           r.own(11, r.dim(5))[static_cast<std::size_t>(nenv - 1)],
                                           r.env, r.iwa, r.lpri);
    constexpr int groups[] = {31, 34, 39};
    for (std::size_t k = 0; k < 3; ++k) {
      // printed[k] belongs to groups[k], so a true second flag marks group 34 as failed. The mark
      // is reported further down, provided that the group was read.
      if (printed[k]) r.group_status[static_cast<std::size_t>(groups[k])] = -1;
    }
  }
  const int nves = r.a601()[5];
  if (nves > 0 &&
      close_vessel(true, r.vessel_ids[static_cast<std::size_t>(nves - 1)], r.vessel, r.lpri)) {
    r.group_status[46] = -1;
  }
  r.label = 1100;
  if (!transfer_functions_found(r)) return false;

  CHKZCO(r.iwa, r.vessel_ids, r.vessel_refs, r.a601()[5], r.dim(7), r.own(15, r.dim(6)),
         r.own(5, 2), r.lpri, IERR);
  if (IERR != 0) return false;
  r.label = 1120;
  SUMPRI(r.a600(), r.a601(), r.riser_ids, r.own(5, 2), r.own(6, r.dim(1)), r.own(8, r.dim(4)),
         r.env_ids, r.own(11, r.dim(5)), r.vessel_ids, r.own(14, r.dim(6)), r.iwa, r.lpri, IERR);
  if (IERR != 0) return false;
  struct Pack {
    int label;
    int array;
    std::span<const std::string> names;
  };
  // A six-character name takes two 4-byte words, so n names need 2n elements: the 50 environment
  // names need 100 in array 610. The list lengths in Run must therefore fit the dimensions by
  // which SETDEF sizes these arrays.
  const Pack packs[] = {{1130, 2, r.unit_names},
                        {1140, 4, r.riser_ids},
                        {1150, 10, r.env_ids},
                        {1160, 13, r.vessel_ids},
                        {1170, 16, r.vessel_refs}};
  for (const Pack& p : packs) {
    r.label = p.label;
    const int n = static_cast<int>(p.names.size());
    HOLFCH(r.own(p.array, 2 * n), p.names, n, r.lpri, IERR);
    if (IERR != 0) return false;
  }

  for (int g = 1; g <= kDataGroupCount; ++g) {
    // A group counts once however often it failed. Identifier cards that failed were already
    // counted in the reading loop, so one such card and two failed groups give -3, if group 2 was
    // read.
    if (r.group_status[static_cast<std::size_t>(g)] == 0 ||
        r.read_flag[static_cast<std::size_t>(g)] != 1) {
      continue;
    }
    unit_write_empty(r.lpri, 2);
    put(r.lpri, Line().X(5).A("** ERROR READING DATA GROUP : ").A(ident_text(g)));
    --r.input_errors;
  }
  // Array 603 is defined when group 2 is read, so without that group the data have no gravity
  // values. Group 1 needs no such test, as KAVRIN refuses input that does not begin with it.
  if (r.read_flag[2] != 1) {
    unit_write_empty(r.lpri, 2);
    put(r.lpri, Line().X(5).A("** MANDATORY DATA GROUP NOT READ : ").A(ident_text(2)));
    --r.input_errors;
  }
  if (r.input_errors < 0) {
    unit_write(r.lpri, "       ");
    unit_write_empty(r.lpri, 3);
    unit_write(r.lpri, "*** ERROR IN KAVRIN ***,");
    unit_write(r.lpri, "");
    put(r.lpri, Line().X(7).A("THE DATA ARE WRITTEN TO INPFIL, BUT NO RUN CAN BE "));
    put(r.lpri, Line().X(7).A("DONE BY THE LOSTEG OR MURVAL MODULES"));
    unit_write_empty(r.lpri, 3);
    // Set before the control data are written, so that the file carries the mark; KAVRIN also
    // takes its return value from this element.
    r.a601()[1] = -1;
  } else {
    ENDMSG("KAVRIN", r.lpri);
    r.a601()[1] = 0;
  }

  // The control data go first to find the first record after them, and
  // again at the end, carrying every array's file address.
  const int unit = INSPAR(21);
  int rec = INSPAR(3);
  r.label = 1410;
  DMSDMP(r.iwa, unit, rec, r.label, IERR);
  if (IERR != 0) return false;
  r.label = 1415;
  DMSFIL(r.iwa, unit, rec, r.label, IERR);
  if (IERR != 0) return false;
  r.label = 1420;
  DMSASG(r.iwa, unit, kOwnArrayBase, -kKavrinNla, 0, 0, 0, r.label, IERR);
  if (IERR != 0) return false;
  r.label = 1430;
  DMSSTO(r.iwa, kOwnArrayBase, -kKavrinNla, 0, 0, 0, r.label, IERR);
  if (IERR != 0) return false;
  r.label = 1440;
  // Back to the record of the first dump, so that the second one replaces it. It has to come after
  // DMSASG and DMSSTO, when the file addresses are known.
  rec = INSPAR(3);
  DMSDMP(r.iwa, unit, rec, r.label, IERR);
  return IERR == 0;
}

}  // namespace

// Stops at the first array that cannot be defined and returns -1; arrays defined before it stay in
// place, with their start words in IPTR. IDIM must hold at least 8 elements.
void SETDEF(int NA0, std::span<const std::int32_t> IDIM, std::span<std::int32_t> IWA,
            std::span<std::int32_t> IPTR, int unit, int& IERR) {
  IERR = 0;
  const auto d = [&](int k) { return IDIM[static_cast<std::size_t>(k - 1)]; };
  struct Step {
    int label;
    std::initializer_list<std::pair<int, int>> arrays;  // (offset from NA0, elements)
  };
  // Offset 3 is missing because GENDES defines that array when group 2 is read. The step with
  // label 1000 has to define arrays 600 and 601 before values are put into them.
  const Step steps[] = {
      {1000, {{0, 8}, {1, 8}, {2, 8}}},
      {1200, {{4, 4}, {5, 2}}},
      {1300, {{6, d(1)}, {7, d(1)}}},
      {1400, {{8, d(4)}, {9, d(4)}}},
      {1500, {{10, 2 * d(5)}, {11, d(5)}, {12, d(5)}}},
      {1600, {{13, 2 * d(6)}, {14, d(6)}, {15, d(6)}}},
      {1700, {{16, 2 * d(7)}}},
      {1800, {{17, 2 * d(8)}}},
      {1900, {{18, d(8)}, {19, d(8)}}},
  };
  for (const Step& step : steps) {
    for (const auto& [k, n] : step.arrays) {
      int start = 0;
      DEFAL1(IWA, NA0 + k, n, INSPAR(5), start, step.label, IERR);
      if (IERR != 0) {
        IERR = -1;
        ERRRTN("SETDEF", step.label, unit, IERR);
        return;
      }
      IPTR[static_cast<std::size_t>(k)] = start;
      clear_words(IWA, start, n);
    }
    if (step.label == 1000) {
      // Array 600 takes a copy of the dimensions, from which Run::dim reads them later, and the
      // counts in 601 start at 0.
      for (int i = 1; i <= 8; ++i) {
        PUTIN1(IWA, NA0, i, d(i));
        PUTIN1(IWA, NA0 + 1, i, 0);
      }
    }
  }
}

int KAVRIN(std::span<std::int32_t> IWA) {
  Run r;
  r.iwa = IWA;
  r.start = CPUTIM(0.0F);
  r.last = r.start;
  std::array<std::int32_t, 6> now{};
  DATTIM(now[0], now[1], now[2], now[3], now[4], now[5]);

  // The print unit is fetched first because the calls below report their failures to it.
  r.lpri = INSPAR(2);
  FRDINI();
  FRDSET(3, INSPAR(1));
  FRDSET(4, r.lpri);

  std::array<std::int32_t, kModuleFileSlots> opened{};
  FILOPN("KAVRIN", r.files, opened, r.lpri, r.status);
  if (r.status != 0) return error_exit(r);

  int version = 0;
  const std::string linked = std::string(kRelease.date) + " 00:00:00";
  RUNHDR("KAVRIN", "TENDRA", release_version_text(), linked, now, version, r.lpri, r.status);
  if (r.status != 0) return error_exit(r);

  r.label = 30;
  // The order is fixed by need: the database is opened, then its name dictionary set up, and after
  // that SETDEF can define arrays.
  DMSOPN(IWA, kKavrinWorkWords, -kKavrinNla, 1, r.lpri, r.status);
  if (r.status != 0) return error_exit(r);
  std::vector<std::string> dict(kDictionarySlots);
  ARNAMS(dict, kNameLength, kDictionarySlots);
  ARINIT(IWA, dict, kNameLength, kDictionarySlots, 0, r.lpri, r.status);
  if (r.status != 0) return error_exit(r);

  r.label = 90;
  SETDEF(kOwnArrayBase, kInputDimensions, IWA, r.iptr, r.lpri, r.status);
  if (r.status != 0) return error_exit(r);

  const auto table = DATA_GROUP_IDENTS();
  NXTCRD();
  FRDRST();
  READID(table, r.words, kDataGroupCount, r.group, r.lpri, r.status);
  for (;;) {
    if (r.status == -999) return error_exit(r);
    // A failed identifier costs one error and its cards are skipped, whereas -999 ends the run at
    // once.
    if (r.status != 0) {
      SKPCRD(1);
      r.status = 0;
      --r.input_errors;
    } else {
      ++r.identified;
      // Failed identifiers are not counted in identified, so the test applies to the first group
      // that was recognised.
      if (r.identified == 1 && r.group != 1) {
        r.status = -1;
        ERRRTN("KAVRIN", 200, r.lpri, r.status);
        put(r.lpri, Line().X(3).A("FIRST DATA GROUP MUST BE : ").A(ident_text(1)));
        cpu_log(r);
        return kKavrinFatal;
      }
      // Set before the group is read, so a group that fails still counts as read and is listed by
      // end_of_input.
      r.read_flag[static_cast<std::size_t>(r.group)] = 1;
      if (r.group == kEndGroup) break;
      dispatch(r);
      // Readers use -10 for failures after which further reading makes no sense; other negative
      // values are kept for the group and the loop goes on.
      if (r.status == -10) return error_exit(r);
      // A line cut at the card's last column lost its values: the group fails.
      if (frd_refuse_cut_line() && r.status == 0) r.status = -1;
      if (r.status != 0) {
        r.group_status[static_cast<std::size_t>(r.group)] = r.status;
        r.status = 0;
      }
      r.charge(section_of(r.group));
    }
    // No NXTCRD is needed here, because a group reader returns with the following card current;
    // its scan is reset and the identifier read from it.
    FRDRST();
    READID(table, r.words, kDataGroupCount, r.group, r.lpri, r.status);
  }

  if (!end_of_input(r)) return error_exit(r);
  cpu_log(r);
  // Both values mean that the file was written; error_exit covers the runs in which it was not
  // completed.
  return r.a601()[1] == -1 ? kKavrinUnusable : kKavrinUsable;
}

}  // namespace tendra
