// losteg's visualisation export names each support vessel's body by the
// vessel's identifier: the bundled catenary riser's vessel FPSO.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "static_module/tests/losteg_run.h"
#include "static_module/tests/visualisation_recording.h"

namespace tendra::test::losteg_visualisation_vessel_test {
namespace {

// The stand-in library on QUENBAR_PATH while it lives. Under
// AddressSanitizer the program's virtual machine needs its own signal
// handlers and no leak check at the exit.
class LibraryPath {
 public:
  LibraryPath() {
    ::setenv("QUENBAR_PATH", TENDRA_QUENBAR_JAR, 1);
    const char* asan = std::getenv("ASAN_OPTIONS");
    had_asan_ = asan != nullptr;
    if (had_asan_) asan_before_ = asan;
    ::setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0", 1);
  }
  ~LibraryPath() {
    ::unsetenv("QUENBAR_PATH");
    if (had_asan_) {
      ::setenv("ASAN_OPTIONS", asan_before_.c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
  }
  LibraryPath(const LibraryPath&) = delete;
  LibraryPath& operator=(const LibraryPath&) = delete;

 private:
  bool had_asan_ = false;
  std::string asan_before_;
};

TEST(LostegVisualisationVessel, TheVesselBodyIsNamedByTheVesselIdentifier) {
  const std::string statics = replaced(bundled_example("catenary_riser_static.inp"), "VOLU\n'\nEND",
                                       "VOLU\n'\nSTORE VISUALIZATION RESPONSE\nSTORE ALL ALL\nEND");
  const LibraryPath library;
  const ProgramJob job(bundled_example("catenary_riser.inp"), statics, {}, {}, "cat_sta.prt");
  ASSERT_EQ(job.exit_code(), 0) << job.report();
  EXPECT_EQ(registered_bodies(job.text("cat_static_vis.ldat")),
            std::vector<std::string>{" \"FPSO\""});
}

}  // namespace
}  // namespace tendra::test::losteg_visualisation_vessel_test
