// LOSTEG, the static module: sizes its work array and the file-pointer table
// of the static results file from the environment, then reads the names of
// its input, print, model database, system, dump and static results files
// from standard input, one per line.
// At a terminal it asks for each name; --help lists them. A failed run
// names its reason and print file on standard error.
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "bodies/coupled/formation_terms.h"
#include "bodies/forces/body_stiffness.h"
#include "coupling/link_registration.h"
#include "database/module_files.h"
#include "database/work_array.h"
#include "static_module/losteg.h"
#include "static_module/output/body_forces.h"

namespace {

// The body forces of a printed load step come from the body force models:
// all bodies at their static positions, without print switches.
void body_calcfor(std::span<std::int32_t> IWQAVO, std::span<const std::int32_t> IPSDMS,
                  std::span<const std::int32_t> A11, std::span<const std::int32_t> A20,
                  std::span<const std::int32_t>, std::span<std::int32_t>, int, int LUNTER,
                  std::string_view, std::string_view, int LUNPRI, int& IERR) {
  tendra::CALCFOR(IWQAVO, tendra::real_view(IWQAVO), tendra::dble_view(IWQAVO), IPSDMS, A11, A20,
                  0, LUNTER, 0, {}, {}, LUNPRI, IERR);
}

void allocation_failure(int term, const std::string& what) {
  tendra::unit_write(term, "");
  tendra::unit_write(term, "ERROR in routine MAIN_LOSTEG: ");
  tendra::unit_write(term, what);
  tendra::unit_write(term, "");
  tendra::unit_flush(term);
}

}  // namespace

int main(int argc, char** argv) {
  if (tendra::module_command_line("LOSTEG", argc, argv)) return 0;
  using namespace tendra;
  const int term = INSPAR(19);
  int code = 0;
  register_coupling_links();
  try {
    register_body_formation_terms();
    register_calcfor(body_calcfor);
    const LostegSizes sizes = losteg_sizes(environment_value("TENDRA_LOSTEG_MEM"),
                                           environment_value("TENDRA_MAXSTA_IFNSTA"));
    for (const std::string& line : sizes.terminal) unit_write(term, line);
    FLUSTD();
    const int words = static_cast<int>(sizes.words);
    std::optional<WorkArray> iwa;
    try {
      iwa.emplace(words);
    } catch (const std::bad_alloc&) {
      allocation_failure(
          term, Line().A("Initial allocation of ").I(words, 9).A(" words memory failed.").str());
      return kLostegWorkAllocation;
    }
    std::vector<std::int32_t> mpfsta;
    try {
      mpfsta.assign(2 * static_cast<std::size_t>(sizes.maxsta), 0);
    } catch (const std::bad_alloc&) {
      allocation_failure(
          term,
          Line().A("Initial allocation of MPFSTA(2,").I(sizes.maxsta, 9).A(") failed.").str());
      return kLostegTableAllocation;
    }
    // A model that outgrows the work array is told what to set.
    set_work_array_setting("TENDRA_LOSTEG_MEM", kLostegWordsPerMegabyte, "megabytes");
    int status = 0;
    LOSTEG(iwa->words(), words, sizes.work_message, mpfsta, sizes.maxsta, sizes.results_message,
           kLostegDefaultMaxsta, status);
    if (status < 0) code = -status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, " *** LOSTEG STOPPED BY AN UNEXPECTED ERROR: %s\n", e.what());
    code = 1;
  }
  return module_finish_run("LOSTEG", code, kLostegFiles);
}
