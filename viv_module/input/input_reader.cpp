#include "viv_module/input/input_reader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/card_items.h"
#include "base/card_reader.h"
#include "base/data_groups.h"
#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "viv_module/input/group_readers.h"
#include "viv_module/input/property_checks.h"
#include "viv_module/input/reader_support.h"

namespace tendra {

namespace {

using viv_input::put;
using viv_input::say;

constexpr int kDefaultWorkWords = 9'000'000;

// The identifier list as the lookup's table of 12-character entries.
IdTable viv_identifiers() {
  static const auto table = [] {
    std::array<std::string_view, kVivGroups> t;
    for (int k = 0; k < kVivGroups; ++k) {
      t[static_cast<std::size_t>(k)] =
          kVivIdentifierList.substr(static_cast<std::size_t>(12 * k), 12);
    }
    return t;
  }();
  return table;
}

// The three words of group `number` in 5-character fields.
std::string identifier_words(int number) {
  const std::string_view id = viv_identifiers()[static_cast<std::size_t>(number - 1)];
  return Line().A(id.substr(0, 4), 5).A(id.substr(4, 4), 5).A(id.substr(8, 4), 5).str();
}

bool status_begins(const VivGroupEntry& entry, std::string_view head) {
  return entry.status.compare(0, head.size(), head) == 0;
}

// The values of the optional groups that were not given.
void set_default_values(VIV_GROUP_TABLE& t, int number) {
  switch (number) {
    case kVivWorkArray:
      t.work_array.NWIWA = kDefaultWorkWords;
      break;
    case kVivEigenParameters:
      t.eigen.eigenvalues = 10;
      t.eigen.eigenvectors = 10;
      t.eigen.EPS1 = 0.0F;
      t.eigen.KSR = 1;
      t.eigen.MAXIT = 5;
      t.eigen.KEX = 0;
      t.eigen.SHIFT = 0.0F;
      t.eigen.MAXNIV = 0;
      break;
    case kVivEigenPrint:
      t.eigen_print.eigenvalues = 0;
      t.eigen_print.eigenvectors = 0;
      t.eigen_print.third_word = 0;
      break;
    case kVivResponse:
      t.response.RELDAM = 0.0F;
      t.response.CONLIM = 1.0E-4F;
      t.response.MAX_NITER = 30;
      t.response.IPRINT = 1;
      t.response.ILIM = 1;
      // The response iteration needs a method: the group's own default.
      t.response.IFRIT = 1;
      break;
    case kVivResultPrint:
      t.result_print.IPRELF = t.result_print.IPRSTR = t.result_print.IPRDRG = 1;
      t.result_print.IPRRSP = t.result_print.IPRCNG = 1;
      break;
    case kVivExcitationZone:
      t.excitation_zones.count = 0;
      break;
    case kVivAddedMass:
      t.added_mass.count = 0;
      break;
    case kVivDamping:
      t.damping.count = 0;
      break;
    case kVivStrouhal:
      t.strouhal.count = 0;
      break;
    case kVivLift:
      t.lift.default_count = 0;
      t.lift.table_count = 0;
      break;
    case kVivRkvxPrint:
      t.rkvx_print.IPRCRV = 0;
      break;
    default:
      break;
  }
}

// Reads group `number` (2..14) with its reader; its status.
int read_group(VIV_GROUP_TABLE& table, int number, int& warnings, int lpri) {
  int ierr = 0;
  switch (number) {
    case kVivWorkArray:
      GWADIM(table, warnings, lpri, ierr);
      break;
    case kVivEigenParameters:
      REIGPA(1, table, warnings, lpri, ierr);
      break;
    case kVivEigenPrint:
      REIGPA(2, table, warnings, lpri, ierr);
      break;
    case kVivSections:
      RSECPS(table, warnings, lpri, ierr);
      break;
    case kVivResponse:
      RRSPAR(table, warnings, lpri, ierr);
      break;
    case kVivFatigue:
      RFATSP(table, warnings, lpri, ierr);
      break;
    case kVivResultPrint:
      RVIVPR(table, warnings, lpri, ierr);
      break;
    case kVivExcitationZone:
      RPREXZ(table, warnings, lpri, ierr);
      break;
    case kVivAddedMass:
      RPRAMC(table, warnings, lpri, ierr);
      break;
    case kVivDamping:
      RPRDPF(table, warnings, lpri, ierr);
      break;
    case kVivStrouhal:
      RPRSTR(table, warnings, lpri, ierr);
      break;
    case kVivLift:
      RPRLCC(table, warnings, lpri, ierr);
      break;
    case kVivRkvxPrint:
      RKVXPR(table, warnings, lpri, ierr);
      break;
    default:
      break;
  }
  return ierr;
}

}  // namespace

void INIGRT(VIV_GROUP_TABLE& table) {
  for (int g = 1; g <= kVivGroups; ++g) {
    VivGroupEntry& e = viv_group(table, g);
    e.keyword = std::string(viv_identifiers()[static_cast<std::size_t>(g - 1)]);
    const bool mandatory = g == kVivControl || g == kVivSections || g == kVivEnd;
    e.status = mandatory ? "MANDATORY" : "OPTIONAL ";
    e.given = false;
  }
  table.end.keyword = "FINI        ";
  table.control.IDRIS = std::string(6, ' ');
  table.control.IDENV = std::string(6, ' ');
}

void RINPUT(VIV_GROUP_TABLE& table, int& NWIWA, std::string_view input_name, int lpri, int& IERR) {
  IERR = 0;
  // The counts read are checked against the input's size before they size
  // an array.
  std::error_code size_error;
  const std::string input_file = unit_file_name(INSPAR(1));
  const std::uintmax_t characters =
      input_file.empty() || !std::filesystem::is_regular_file(input_file, size_error)
          ? 0
          : std::filesystem::file_size(input_file, size_error);
  viv_input::set_input_characters(size_error ? 0 : static_cast<std::int64_t>(characters));
  std::array<int, kVivGroups> status{};
  int warnings = 0;
  NXTCRD();
  for (;;) {
    // Restarting the card clears the reader's status, the end-of-file mark
    // with it.
    const bool end_of_file = FRDEOF();
    FRDRST();
    IdWords words;
    for (std::string& w : words) {
      w.assign(4, ' ');
      DECC1(w, 4);
    }
    if (end_of_file) {
      IERR = -1;
      ERRRTN("RINPUT", 7100, lpri, IERR);
      say(lpri, std::string("EOF was found on file : ") + fixed_width(input_name, 20));
      say(lpri, "but no FINI card was found !");
      return;
    }
    if (LENNBL(words[0]) == 0) {
      IERR = -1;
      ERRRTN("RINPUT", 7110, lpri, IERR);
      say(lpri, "Empty input file assumed ! ");
      return;
    }
    const int number = IFIND3(viv_identifiers(), words, kVivGroups);
    if (number == kVivControl) {
      int ierr = 0;
      RCONTI(table, warnings, lpri, ierr);
      status[0] = ierr;
      if (ierr != 0) {
        IERR = -2;
        ERRRTN("RINPUT", 1, lpri, IERR);
        return;
      }
    } else if (number >= kVivWorkArray && number <= kVivRkvxPrint) {
      status[static_cast<std::size_t>(number - 1)] = read_group(table, number, warnings, lpri);
    } else if (number == kVivEnd) {
      table.end.given = true;
      break;
    } else {
      SKPCRD(1);
    }
    // A line cut at the card's last column lost its values: the group fails.
    if (frd_refuse_cut_line() && number >= 1 && number <= kVivGroups) {
      int& s = status[static_cast<std::size_t>(number - 1)];
      if (s == 0) s = -1;
    }
  }
  int ierr = 0;
  CHKINP(table, status, lpri, ierr);
  if (ierr != 0) {
    IERR = -3;
    ERRRTN("RINPUT", 7300, lpri, IERR);
    return;
  }
  NWIWA = table.work_array.NWIWA;
}

void CHKINP(VIV_GROUP_TABLE& table, const std::array<int, kVivGroups>& status, int lpri,
            int& IERR) {
  IERR = 0;
  for (int g = 1; g <= kVivGroups; ++g) {
    const VivGroupEntry& e = viv_group(table, g);
    if (e.given || !status_begins(e, "MAND")) continue;
    --IERR;
    unit_write(lpri, "");
    put(lpri, Line().X(5).A("Mandatory data group : ").A(identifier_words(g)).A(" is not given."));
    say(lpri, "Please edit your input file according to the User Manual.");
  }
  if (IERR == 0) {
    int ierr = 0;
    CHKPRP(table, lpri, ierr);
    if (ierr != 0) IERR = ierr;
  }
  if (IERR != 0) {
    ERRRTN("CHKINP", 7100, lpri, IERR);
    return;
  }
  for (int g = 1; g <= kVivGroups; ++g) {
    if (status[static_cast<std::size_t>(g - 1)] == 0) continue;
    --IERR;
    unit_write(lpri, "");
    put(lpri, Line().X(5).A("Data group : ").A(identifier_words(g)));
    say(lpri, "is not given correctly.");
    say(lpri, "Please check your input file and the User Manual.");
  }
  if (IERR != 0) {
    ERRRTN("CHKINP", 7200, lpri, IERR);
    return;
  }
  for (int g = kVivWorkArray; g <= kVivRkvxPrint; ++g) {
    const VivGroupEntry& e = viv_group(table, g);
    if (!e.given && status_begins(e, "OPTI")) set_default_values(table, g);
  }
}

int FSTNBL(std::string_view text) {
  const std::size_t p = text.find_first_not_of(' ');
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

}  // namespace tendra
