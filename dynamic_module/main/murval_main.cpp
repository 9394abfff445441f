// MURVAL, the dynamic module: sizes its work array and the file-pointer
// tables of the irregular-sea file and the dynamic result file from the
// environment, then reads the names of its input, print, model database,
// system, dump, irregular-sea and dynamic result files and of its file of
// named arrays from standard input, one per line.
// At a terminal it asks for each name; --help lists them. A failed run
// names its reason and print file on standard error.
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/formation_terms.h"
#include "coupling/link_registration.h"
#include "database/module_files.h"
#include "database/work_array.h"
#include "dynamic_module/murval.h"

namespace {

void murval_allocation_failure(int term, const std::string& what) {
  tendra::unit_write(term, "");
  tendra::unit_write(term, "ERROR in routine MAIN_MURVAL: ");
  tendra::unit_write(term, what);
  tendra::unit_write(term, "");
  tendra::unit_flush(term);
}

// A file-pointer table of 2 x n words, or empty when it cannot be had.
std::optional<std::vector<std::int32_t>> pointer_table(int n) {
  try {
    return std::vector<std::int32_t>(2 * static_cast<std::size_t>(n), 0);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (tendra::module_command_line("MURVAL", argc, argv)) return 0;
  using namespace tendra;
  const int term = INSPAR(19);
  int code = 0;
  register_coupling_links();
  try {
    register_body_formation_terms();
    const MurvalSizes sizes = murval_sizes(environment_value("TENDRA_MURVAL_MEM"),
                                           environment_value("TENDRA_MAXIRR_IFNIRR"),
                                           environment_value("TENDRA_MAXDYN_IFNDYN"));
    for (const std::string& line : sizes.terminal) unit_write(term, line);
    FLUSTD();
    const int words = static_cast<int>(sizes.words);
    std::optional<WorkArray> iwa;
    try {
      iwa.emplace(words);
    } catch (const std::bad_alloc&) {
      murval_allocation_failure(
          term, Line().A("Initial allocation of ").I(words, 9).A(" words memory failed.").str());
      return kMurvalWorkAllocation;
    }
    auto mpfirr = pointer_table(sizes.maxirr);
    if (!mpfirr) {
      murval_allocation_failure(
          term,
          Line().A("Initial allocation of MPFIRR(2,").I(sizes.maxirr, 9).A(") failed.").str());
      return kMurvalIrrTableAllocation;
    }
    auto mpfdyn = pointer_table(sizes.maxdyn);
    if (!mpfdyn) {
      murval_allocation_failure(
          term,
          Line().A("Initial allocation of MPFDYN(2,").I(sizes.maxdyn, 9).A(") failed.").str());
      return kMurvalDynTableAllocation;
    }
    // A model that outgrows the work array is told what to set.
    set_work_array_setting("TENDRA_MURVAL_MEM", kMurvalWordsPerMegabyte, "megabytes");
    int status = 0;
    bool completed = false;
    MURVAL(iwa->words(), words, sizes.work_message, *mpfirr, sizes.maxirr, sizes.irr_message,
           kMurvalDefaultMaxirr, *mpfdyn, sizes.maxdyn, sizes.dyn_message, kMurvalDefaultMaxdyn,
           completed, status);
    code = murval_exit_code(status, completed);
  } catch (const std::exception& e) {
    std::fprintf(stderr, " *** MURVAL STOPPED BY AN UNEXPECTED ERROR: %s\n", e.what());
    code = 1;
  }
  return module_finish_run("MURVAL", code, 1);
}
