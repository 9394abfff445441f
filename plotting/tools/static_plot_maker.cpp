// zindel_plot_maker: writes a plot file of a static analysis for ZINDEL.
//   zindel_plot_maker STATIC-RESULTS PLOT-FILE
// From LOSTEG's static results file (ifnsta) it takes the last step's
// coordinates and element results and writes two plots: the line's
// elevation z against x, and the axial force against the arc length at the
// element midpoints, both along the elements in their order. Exit 0 when
// the plot file is written, 1 otherwise (with a line on standard error).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/units.h"
#include "database/result_files.h"
#include "plotting/plot_file_reader.h"
#include "plotting/plot_file_writer.h"

namespace {

using namespace tendra;

constexpr int kStaticUnit = 21;
constexpr int kPlotUnit = 14;  // the plot file's own unit, recorded in its key
constexpr int kMessages = 6;
constexpr int kControlWords = 20;
constexpr int kKeyparWords = 12;

struct StaticState {
  std::vector<double> coordinates;  // x, y, z per node
  std::vector<double> results;      // NRES per element
  std::vector<std::int32_t> mnpc;   // two nodes per element
  int nres = 0;
};

int refuse(const std::string& why) {
  std::fprintf(stderr, "zindel_plot_maker: %s\n", why.c_str());
  return 1;
}

// Reads the last static step; an empty text when it was read, else why not.
std::string read_static_state(const std::string& path, StaticState& s) {
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  if (unit_open(kStaticUnit, path, how) != 0) return "cannot open the static results file " + path;
  std::array<std::int32_t, 10> key{};
  std::vector<std::string> ids(64);
  int ierr = 0;
  GETKAR(kStaticUnit, key, ids, {}, 1, ierr);
  if (ierr < 0 || key[1] < 1) return "not a static results file: " + path;
  std::vector<std::int32_t> mfp(static_cast<std::size_t>(2 * key[1]), 0);
  GETKAR(kStaticUnit, key, ids, mfp, 3, ierr);
  if (ierr < 0) return "the static results file's table cannot be read";
  const auto length = [&](int n) {
    return n >= 1 && n <= key[1] ? std::max(mfp[static_cast<std::size_t>(2 * n - 1)], 0) : 0;
  };
  std::vector<std::int32_t> control(static_cast<std::size_t>(std::max(length(1), kControlWords)));
  std::vector<std::int32_t> keypar(static_cast<std::size_t>(std::max(length(2), kKeyparWords)));
  GETIAR(kStaticUnit, mfp, control, 1, kMessages, ierr);
  if (ierr != 0) return "no control record on the static results file";
  GETIAR(kStaticUnit, mfp, keypar, 2, kMessages, ierr);
  if (ierr != 0) return "no KEYPAR on the static results file";
  const int nnod = control[3], ntot = control[9];
  s.nres = keypar[11];
  if (ntot == 0) return "no steps on the static results file (a catenary analysis alone)";
  if (nnod < 1 || s.nres < 1) return "no nodes or element results on the static results file";
  s.mnpc.assign(static_cast<std::size_t>(length(6)), 0);
  GETIAR(kStaticUnit, mfp, s.mnpc, 6, kMessages, ierr);
  if (ierr != 0 || s.mnpc.size() < 2) return "no element connectivity on the static results file";
  s.coordinates.assign(static_cast<std::size_t>(3 * nnod), 0.0);
  GETDAR(kStaticUnit, mfp, s.coordinates, 3 * ntot + 13, 2, kMessages, ierr);
  if (ierr != 0) return "the last step's coordinates are not stored (a data check?)";
  s.results.assign(static_cast<std::size_t>(length(3 * ntot + 14)), 0.0);
  GETDAR(kStaticUnit, mfp, s.results, 3 * ntot + 14, 2, kMessages, ierr);
  if (ierr != 0) return "the last step's element results are not stored";
  unit_close(kStaticUnit);
  return {};
}

bool write_plot(int type, const std::vector<float>& x, const std::vector<float>& y,
                const std::vector<std::pair<int, std::string>>& texts) {
  int ierr = 0;
  PIINPL(type, kMessages, ierr);
  const int n = static_cast<int>(x.size());
  PLSIPC(4, n, kMessages, ierr);
  PLSIPC(7, n, kMessages, ierr);
  PLSIPC(13, n, kMessages, ierr);
  PLSIPC(22, 1, kMessages, ierr);
  for (const auto& [string_no, text] : texts) {
    PITX01(string_no, text, "", kMessages, ierr);
    if (ierr < 0) return false;
  }
  PISTPL(x, y, {}, {}, {}, {}, {}, kMessages, ierr);
  return ierr == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return refuse("usage: zindel_plot_maker STATIC-RESULTS PLOT-FILE");
  StaticState s;
  if (const std::string why = read_static_state(argv[1], s); !why.empty()) return refuse(why);

  // Node sequence along the elements; element midpoints by arc length.
  const std::size_t elements = s.mnpc.size() / 2;
  const auto node = [&](std::int32_t n, int c) {
    const std::size_t at = static_cast<std::size_t>(3 * (n - 1) + c);
    return at < s.coordinates.size() ? s.coordinates[at] : 0.0;
  };
  std::vector<float> x, z, arc, force;
  std::int32_t last = 0;
  double length = 0.0;
  for (std::size_t e = 0; e < elements; ++e) {
    const std::int32_t a = s.mnpc[2 * e], b = s.mnpc[2 * e + 1];
    if (a != last) {
      x.push_back(static_cast<float>(node(a, 0)));
      z.push_back(static_cast<float>(node(a, 2)));
    }
    x.push_back(static_cast<float>(node(b, 0)));
    z.push_back(static_cast<float>(node(b, 2)));
    last = b;
    const double l =
        std::hypot(node(b, 0) - node(a, 0), node(b, 1) - node(a, 1), node(b, 2) - node(a, 2));
    arc.push_back(static_cast<float>(length + l / 2.0));
    length += l;
    const std::size_t r = e * static_cast<std::size_t>(s.nres);
    force.push_back(static_cast<float>(r < s.results.size() ? s.results[r] : 0.0));
  }

  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  std::remove(argv[2]);
  if (unit_open(kPlotUnit, argv[2], how) != 0)
    return refuse(std::string("cannot create ") + argv[2]);
  PIRSET();
  int mode = 3, ierr = 0;
  PIINPF(mode, kMessages, ierr);
  if (ierr != 0) return refuse("the plot file cannot be started");
  const bool ok = write_plot(1, x, z,
                             {{0, "STATIC CONFIGURATION"},
                              {1, "STATIC CONFIGURATION OF THE LINE"},
                              {2, "LOSTEG STATIC RESULTS"},
                              {6, "Elevation z against horizontal x"},
                              {9, "Last static step"},
                              {29, "x (L)"},
                              {30, "z (L)"}}) &&
                  write_plot(1, arc, force,
                             {{0, "STATIC AXIAL FORCE"},
                              {1, "AXIAL FORCE ALONG THE LINE"},
                              {2, "LOSTEG STATIC RESULTS"},
                              {6, "Axial force at the element midpoints"},
                              {9, "Last static step"},
                              {29, "Arc length (L)"},
                              {30, "Axial force (F)"}});
  unit_close(kPlotUnit);
  if (!ok) return refuse("a plot could not be stored");
  return 0;
}
