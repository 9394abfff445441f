#include "static_module/run_control_groups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/file_damage.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "fem/stored_system_check.h"
#include "static_module/static_input_support.h"
#include "static_module/system_arrays.h"

namespace tendra {

namespace {

using static_input::put;

constexpr int kVersionAccepted = 30200;
constexpr int kVersionOldLayout = 20800;
constexpr int kVersionRefused = -2000;
constexpr int kRestoreRefused = -2001;

// Array numbers of the input stores and of the key-parameter record.
constexpr int kIntinp = 11;
constexpr int kReainp = 12;
constexpr int kIdgint = 13;
constexpr int kIdgrea = 14;
constexpr int kKeypar = 15;

// Most steps a run stores: a million load steps and a million steps of the
// parameter variation, the bounds of their input.
constexpr int kMaxStoredSteps = 2'000'000;

// The six characters of an identifier read from a results file, each byte
// that is no printable character shown as "?": a file of another kind must
// not put binary bytes into the print file.
std::string printable_identifier(std::string_view id) {
  std::string t = fixed_width(id, 6);
  for (char& c : t) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return t;
}

// The digits of a date or time text "yy-mm-dd" / "hh:mm:ss".
std::string six_digits(std::string_view text) {
  std::string s;
  for (const char c : text) {
    if (c >= '0' && c <= '9') s += c;
  }
  return fixed_width(s, 6);
}

void notes_since_27(int unit) {
  const std::string_view lines[] = {
      "WARNING: Changed input file format may cause errors.",
      "Please note the following changes in the LOSTEG input file since version 2.7:",
      "",
      "* Data group: CATFem ANALysis PARAmeters ",
      "  and ",
      "* Data group: FEM ANALysis PARAmeters",
      "  are completely reorganised",
      "",
      "Load types are incremented within a sequence of load groups:",
      "",
      "Identifier: LOAD GROUP DATA (new data group)",
      "NSTEP  MAXIT RACU",
      "   NSTEP:  Number of load steps",
      "   MAXIT:  Maximum number of iterations",
      "   RACU:   Required accuracy",
      "",
      "LOTYPE",
      "   LOTYPE: Load type, One line for each load type to be incemented",
      "           during the present load group. The alternatives are:",
      "           VOLU : Volume forces",
      "           DISP : Specified displacements",
      "           SFOR : Specified forces",
      "           CURR : Current forces",
      "           TENS : Tensioner contact forces",
      "           ROLL : Roller contact forces",
      "           ISTR : Initial pre-stressed segments",
      "           FLOA : Floater forces",
      "           FRIC : Activate bottom friction forces",
      "           SPRI : Activate global spring",
      "           BEND : Bending stiffness",
      "",
      "* Data group PARAmeter VARIation DEFInition",
      "",
      "NSTVAR IOFPOS IFOVAR ICUVAR MAXIPV RACUPV LOTYP1 LOTYP2",
      "   LOTYPi:  Load types to be activated. The altenatives are:",
      "           FRIC : Activate bottom friction forces",
      "           SPRI : Activate global springs",
      "",
      "The support vessel identifier (IDHFTR) is no longer",
      "",
      "given for parameter variation of vessel position",
  };
  put(unit, Line().X(53).A("See the User Manual"));
  unit_write(unit, "");
  for (const std::string_view l : lines) unit_write(unit, l.empty() ? "" : "   " + std::string(l));
}

void notes_since_30(int unit) {
  put(unit, Line().X(53).A("See the User Manual"));
  unit_write(unit, "");
  unit_write(unit, "   WARNING: Changed input file format may cause errors.");
  unit_write(unit,
             "   Please note the following changes in the LOSTEG input file since version 3.0:");
  unit_write(unit, "");
  unit_write(unit, "   * Specified nodal loads in LOCAL system");
  unit_write(unit, "     are now given in the local element system");
}

// One control line: three blanks, the 38-character label, the value in
// three columns, two blanks and the meaning.
void control_line(int unit, std::string_view label, int value, std::string_view text) {
  put(unit, Line().X(3).A(label).I(value, 3).X(2).A(text));
}

// The name of module file `slot` (1 to 13), blank when not given.
std::string run_file_name(std::span<const std::string> files, std::size_t slot) {
  return files.size() >= slot ? trim_trailing(files[slot - 1]) : std::string();
}

// A restart goes on only with the model its dump was made from: a dump
// stamped with another model's fingerprint than the model database's is
// refused, naming both files, before anything of it is read. A dump without
// a stamp cannot be told apart and is taken.
bool dump_of_this_model(std::span<const std::string> files, int unit) {
  const std::optional<std::uint64_t> stamp = dms_model_stamp(INSPAR(33), INSPAR(3));
  if (!stamp) return true;
  const std::optional<std::uint64_t> model = dms_model_fingerprint(INSPAR(21), INSPAR(3));
  if (!model || *model == *stamp) return true;
  put(unit, Line()
                .X(3)
                .A("DUMP ")
                .A(run_file_name(files, 9))
                .A(" BELONGS TO ANOTHER MODEL THAN THE MODEL DATABASE ")
                .A(run_file_name(files, 3)));
  put(unit,
      Line().X(3).A("MODEL FINGERPRINT OF THE DUMP ...........: ").A(dms_fingerprint_text(*stamp)));
  put(unit,
      Line().X(3).A("MODEL FINGERPRINT OF THE MODEL DATABASE .: ").A(dms_fingerprint_text(*model)));
  return false;
}

// Brings the basis run's input stores and system arrays back from its dump
// and enlarges INTINP and REAINP to the store size. False after a failure.
bool restore_basis_run(std::span<std::int32_t> IWA, int& ipint, int& iprea, int store_size,
                       int& restart_step, int unit) {
  int ierr = 0;
  const int nla_before = DMSHDR(IWA, 1);
  constexpr int label = 7000;
  DMSRST(IWA, static_cast<int>(IWA.size()), INSPAR(33), INSPAR(3), unit, label, ierr);
  if (ierr != 0) return false;
  const int nint = DMSINF(IWA, kIntinp, 1);
  const int nreal = DMSINF(IWA, kReainp, 1);
  if (nint < 0 || nreal < 0 || nint >= store_size || nreal >= store_size) {
    static_input::reserved_space_message(nint + 1, nreal + 1, unit);
    return false;
  }
  ipint = nint + 1;
  iprea = nreal + 1;
  const int nla = std::min(nla_before, DMSHDR(IWA, 1));
  // Arrays 25 and 43 are not taken over from the basis run.
  DMSFET(IWA, kIntinp, -24, 26, -std::min(42, nla), 0, label, ierr);
  if (ierr == 0 && nla >= 44) DMSFET(IWA, 44, -std::min(322, nla), 0, 0, 0, label, ierr);
  if (ierr == 0 && nla >= 324) DMSFET(IWA, 324, -nla, 0, 0, 0, label, ierr);
  if (ierr != 0) return false;
  // The stores are enlarged through copies held aside: arrays 98 and 99 of
  // the work array belong to the basis run's system model (98 the line
  // types), which a copy into them would refuse or overwrite.
  const auto words_of = [&](int n, std::vector<std::int32_t>& out) {
    int pos = 0;
    DMSADR(IWA, n, pos, label, ierr);
    if (ierr != 0) return;
    const auto from = IWA.begin() + (pos - 1);
    out.assign(from, from + DMSINF(IWA, n, 1));
  };
  std::vector<std::int32_t> int_copy, real_copy;
  words_of(kIntinp, int_copy);
  if (ierr == 0) words_of(kReainp, real_copy);
  if (ierr == 0) DMSREL(IWA, kIntinp, label, ierr);
  if (ierr == 0) DMSREL(IWA, kReainp, label, ierr);
  int pos = 0;
  if (ierr == 0) DEFAL1(IWA, kIntinp, store_size, INSPAR(5), pos, label, ierr);
  if (ierr == 0) {
    clear_words(IWA, pos, store_size);
    std::copy(int_copy.begin(), int_copy.end(), IWA.begin() + (pos - 1));
  }
  if (ierr == 0) DEFAL1(IWA, kReainp, store_size, INSPAR(6), pos, label, ierr);
  if (ierr == 0) {
    clear_words(IWA, pos, store_size);
    std::copy(real_copy.begin(), real_copy.end(), IWA.begin() + (pos - 1));
  }
  if (ierr != 0) return false;
  // The key records of the basis run's system are read word by word from
  // here on: each must be whole. The last step stored is a count the file
  // gives, and it must be a step that a run can have stored.
  for (const auto& [n, words, what] : {std::tuple{kKeyparArray, kKeyparWords, "KEYPAR"},
                                       std::tuple{kMparArray, kMparWords, "MPAR"},
                                       std::tuple{kRkeyArray, kRkeyWords, "RKEY"}}) {
    if (!file_array_word(IWA, n, words, what, unit)) return false;
  }
  // The analysis takes its loop bounds and strides from the key records.
  if (!stored_system_fits(IWA, unit)) return false;
  const int last_step = INGET1(IWA, kKeypar, 47);
  if (last_step < 0 || last_step > kMaxStoredSteps) {
    file_damage_report(unit, "LAST STORED STEP " + std::to_string(last_step) +
                                 " (KEYPAR WORD 47) BEYOND THE STEPS OF A RUN");
    return false;
  }
  restart_step = last_step + 1;
  return true;
}

// Identifier groups A3 and A4: one card, the first item six characters.
void read_identifier(std::string& id, int& result) {
  result = 0;
  NXTCRD();
  std::string text(6, ' ');
  DECC1(text, 6);
  id = text;
  if (FRDSTA() != 0) {
    result = -1;
  }
}

}  // namespace

void read_version_card(int& version, std::string& text, int unit, int& IERR) {
  version = 0;
  text.clear();
  std::string marker(4, ' ');
  DECC1(marker, 4);
  std::string value(20, ' ');
  DECC1(value, 20);
  text = trim_trailing(value);
  if (FRDSTA() < 0 || marker != "****" || text.empty()) {
    IERR = -1;
    return;
  }
  int ierr = 0;
  GTINVE(text, version, unit, ierr);
  if (ierr != 0) IERR = -1;
}

void LOSGA1(std::span<std::int32_t> IWA, int& ipint, int& iprea, int /*unit_inp*/, int /*unit_sta*/,
            int /*unit_sys*/, std::string_view time_text, std::string_view date_text,
            std::span<const std::string> files, StaticIdentifiers ids,
            std::span<std::string, 3> titles, int& analysis_type, int& run_type, int input_unit,
            int ngroups, int store_size, int& restart_step, int unit, int& result) {
  result = 0;
  ids[8] = six_digits(date_text);
  ids[9] = six_digits(time_text);

  for (std::string& t : titles) {
    NXTCRD();
    t.assign(60, ' ');
    for (int c = 1; c <= 60; ++c) t[static_cast<std::size_t>(c - 1)] = card_char(c);
  }
  int ignored = 0;
  PRBOX3({titles[0], titles[1], titles[2]}, unit, ignored);
  unit_write(unit, "1");
  unit_write_empty(unit, 2);
  put(unit, Line().X(3).A("LOSTEG CONTROL INFORMATION").X(30).A("DATA GROUP A1"));
  put(unit, Line().X(3).A(std::string(26, '-')));

  bool failed = false;
  NXTCRD();
  int version = 0;
  std::string version_text;
  int vstat = 0;
  read_version_card(version, version_text, unit, vstat);
  if (vstat != 0) {
    failed = true;
  } else if (version >= kVersionAccepted) {
    unit_write_empty(unit, 2);
    put(unit, Line().X(3).A("Input file version .................: ").A(version_text));
  } else {
    unit_write_empty(unit, 2);
    put(unit, Line()
                  .X(3)
                  .A("Input file version .................: ")
                  .A(version_text)
                  .X(2)
                  .A("PLEASE UPDATE YOUR INPUT"));
    unit_write(unit, "");
    if (version < kVersionOldLayout) notes_since_27(unit);
    notes_since_30(unit);
    result = kVersionRefused;
    ERRRTN("LOSGA1", 7010, unit, result);
    return;
  }

  int dgen = 2;
  int pcat = 1;
  int pfem = 1;
  int pfmt = 1;
  int pnorm = 1;
  int kvx = 2;
  int rst = 0;
  if (!failed) {
    run_type = 0;
    analysis_type = 0;
    NXTCRD();
    FRDIN1(run_type);
    std::string riser = ids[0];
    riser.resize(6, ' ');
    DECC1(riser, 6);
    ids[0] = riser;
    FRDIN4(analysis_type, dgen, pcat, pfem);
    FRDIN4(pfmt, pnorm, kvx, rst);
    if (static_input::card_failed()) failed = true;

    unit_write(unit, "");
    const std::string_view run_texts[] = {"DATA CHECK RUN", "ANALYSIS RUN", "RESTART RUN"};
    const bool run_ok = run_type >= 0 && run_type <= 2;
    control_line(unit, "Code for run type ..................: ", run_type,
                 run_ok ? run_texts[run_type] : "** ERROR INPUT **");
    put(unit, Line().X(3).A("Riser identifier ...................: ").X(2).A(ids[0]));
    const bool type_ok = analysis_type == 1 || analysis_type == 2;
    control_line(unit, "Type of analysis ...................: ", analysis_type,
                 analysis_type == 1   ? "STATIC WITH FIXED PARAMETERS"
                 : analysis_type == 2 ? "STATIC WITH PARAMETER VARIATION"
                                      : "** ERROR INPUT **");
    const int dgen_read = dgen;
    std::string_view dgen_text;
    if (dgen == 0) {
      dgen = 1;
      dgen_text = "MINIMAL PRINT";
    } else if (dgen > 0) {
      dgen = 2;
      dgen_text = "TABULATED PRINT";
    } else if (dgen == -5) {
      // Stored with its sign: the detailed layout, and the sign asks the
      // system generation for the array-database dump after it.
      dgen = -5;
      dgen_text = "OLD LAYOUT";
    } else {
      dgen = 2;
      dgen_text = "TABULATED PRINT (DEFAULT)";
    }
    control_line(unit, "Print switch for data generation ...: ", dgen_read, dgen_text);
    control_line(unit, "Print switch for catenary analysis .: ", pcat,
                 pcat == 1    ? "FINAL CATENARY SOL. PRINTED"
                 : pcat == 5  ? "STRESSFREE & CATENARY SOL. PRINTED"
                 : pcat == 10 ? "FULL PRINT (DEBUG)"
                              : "");
    control_line(unit, "Print switch for FEM analysis ......: ", pfem,
                 pfem == 1    ? "FINAL FEM RESULTS"
                 : pfem == 5  ? "RESULTS AFTER EACH LOAD SEQUENCE"
                 : pfem == 10 ? "RESULTS AFTER EACH LOAD STEP"
                              : "");
    control_line(unit, "Print format for FEM analysis ......: ", pfmt,
                 pfmt == -1  ? "DEBUG PRINT"
                 : pfmt == 1 ? "LINE BY LINE"
                 : pfmt == 2 ? "LINE BY LINE - AVERAGED"
                 : pfmt == 3 ? "SEGMENT BY SEGMENT"
                             : "");
    control_line(unit, "Print switch for displacement norms : ", pnorm,
                 pnorm == 0  ? "NO PRINT"
                 : pnorm > 0 ? "PRINT"
                             : "PRINT (DEFAULT)");
    const int kvx_read = kvx;
    kvx = kvx == 0 ? 0 : 2;
    control_line(unit, "Option for Kurvex file .............: ", kvx_read,
                 kvx == 0 ? "NO PRINT TO KVX FILE" : "KURVEX FILE");
    control_line(unit, "File for subsequent restart (STAFEM): ", rst,
                 rst > 0 ? "ADDITIONAL CONFIG FILES" : "NO ADD. CONFIG-FILES");

    unit_write_empty(unit, 2);
    put(unit, Line().X(3).A("ACTIVE FILES"));
    put(unit, Line().X(3).A(std::string(12, '-')));
    struct FileLine {
      std::string_view label;
      int unit;
      std::size_t slot;
    };
    const FileLine lines[] = {{"DIRECT INPUT  UNIT ", input_unit, 0},
                              {"PRINT FILE    UNIT ", INSPAR(2), 1},
                              {"IFNINP        UNIT ", INSPAR(21), 2},
                              {"IFNSYS        UNIT ", INSPAR(26), 3},
                              {"IFNSTA        UNIT ", INSPAR(22), 4}};
    for (const FileLine& f : lines) {
      const std::string name = f.slot < files.size() ? files[f.slot] : std::string();
      put(unit, Line().X(3).A(f.label).I(f.unit, 2).A(" : ").A(fixed_width(name, 50)));
    }
    if (!run_ok || !type_ok) failed = true;
  }

  bool restore_refused = false;
  if (!failed) {
    if (run_type == 2) {
      if (!dump_of_this_model(files, unit)) {
        failed = true;
        restore_refused = true;
      } else {
        // From here the run reads the basis run's arrays: damage found in
        // them is the dump's.
        file_damage_watch(run_file_name(files, 9));
        failed = !restore_basis_run(IWA, ipint, iprea, store_size, restart_step, unit);
        // The work array may hold part of what the file gave: nothing may
        // go on with it.
        if (failed) {
          restore_refused = true;
          put(unit, Line().X(3).A("NO DUMP OF A BASIS RUN ON FILE ").A(run_file_name(files, 9)));
        }
      }
    } else {
      int ierr = 0;
      failed = !define_input_stores(IWA, {kIdgint, kIdgrea, kIntinp, kReainp}, ngroups, store_size,
                                    ierr);
    }
  }
  if (!failed) {
    int pos = 0;
    int ierr = 0;
    DMSADR(IWA, kIntinp, pos, 7000, ierr);
    if (ierr != 0 || !static_input::store_room(ipint, 9, iprea, 0, store_size, unit)) {
      failed = true;
    } else {
      const std::int32_t words[9] = {run_type, analysis_type, dgen, pcat, pfem,
                                     pfmt,     pnorm,         kvx,  rst};
      for (int k = 0; k < 9; ++k) int_view(IWA)(pos + ipint - 1 + k) = words[k];
      ipint += 9;
    }
  }
  if (failed) {
    result = -1;
    ERRRTN("LOSGA1", 7000, unit, result);
    if (restore_refused) result = kRestoreRefused;
  }
  NXTCRD();
}

void LOSGA3(StaticIdentifiers ids, int unit, int& result) {
  ids[1] = std::string(6, ' ');
  unit_write(unit, "1");
  unit_write_empty(unit, 2);
  put(unit, Line().X(3).A("RUN IDENTIFICATION").X(38).A("DATA GROUP A3"));
  put(unit, Line().X(3).A(std::string(18, '-')));
  read_identifier(ids[1], result);
  put(unit, Line().X(3).A("Data set identifier for this run....: ").X(2).A(ids[1]));
  if (result != 0) ERRRTN("LOSGA3", 7000, unit, result);
  NXTCRD();
}

void LOSGA4(StaticIdentifiers ids, int unit, int& result) {
  ids[2] = std::string(6, ' ');
  unit_write_empty(unit, 2);
  put(unit, Line().X(3).A("ENVIRONMENT REFERENCE IDENTIFIER").X(24).A("DATA GROUP A4"));
  put(unit, Line().X(3).A(std::string(32, '-')));
  read_identifier(ids[2], result);
  put(unit, Line().X(3).A("Identifier for environmental data"));
  put(unit, Line().X(3).A("created by the KAVRIN-module........: ").X(2).A(ids[2]));
  if (result != 0) ERRRTN("LOSGA4", 7000, unit, result);
  NXTCRD();
}

void LOSGA5(std::span<const std::int32_t> IDGINT, std::span<const std::int32_t> IDGREA,
            std::span<std::int32_t> given, std::span<std::int32_t> key, StaticIdentifiers ids,
            std::span<std::int32_t> MPFSTA, int ngroups, int unit_sta, int restart_step, int unit,
            int& result) {
  result = 0;
  unit_write_empty(unit, 2);
  put(unit, Line().X(3).A("RESTART PARAMETERS LOSTEG").X(31).A("DATA GROUP A1.1"));
  put(unit, Line().X(3).A(std::string(25, '-')));
  // The restart card is the card after the control card, already current.
  FRDRST();
  std::string basis(6, ' ');
  DECC1(basis, 6);
  if (FRDSTA() != 0) {
    result = -1;
    // The skip leaves the next identifier card current.
    SKPCRD(1);
    return;
  }
  std::string note = " OK ";
  int ierr = 0;
  GETKAR(unit_sta, key, ids, MPFSTA, 1, ierr);
  if (ierr == 0) GETKAR(unit_sta, key, ids, MPFSTA, 2, ierr);
  if (ierr != 0) {
    result = ierr < 0 ? ierr : -1;
    note = "** STATIC RESULTS FILE NOT READABLE ";
  } else if (fixed_width(ids[1], 6) != basis) {
    note = "** IDENTIFIER MISMATCH ";
    --result;
  }
  put(unit, Line()
                .X(3)
                .A("IDENTIFIER OF BASIS RUN ............: ")
                .A(basis)
                .X(1)
                .A(fixed_width(note, 40))
                .A(printable_identifier(ids[1])));
  put(unit, Line().X(3).A("RESTART FROM LOAD STEP .............: ").I(restart_step, 6));
  for (int g = 2; g <= ngroups; ++g) {
    const auto k = static_cast<std::size_t>(g - 1);
    given[k] = (IDGINT[k] != 0 || IDGREA[k] != 0) ? 1 : 0;
  }
  if (result != 0) ERRRTN("LOSGA5", 902, unit, result);
  NXTCRD();
}

}  // namespace tendra
