// zindel_plot_maker: writes a plot file of an analysis for ZINDEL.
//   zindel_plot_maker STATIC-RESULTS PLOT-FILE [SERIES ITEM RESPONSE]...
// From LOSTEG's static results file (ifnsta) it takes the last step's
// coordinates and element results and writes two plots: the line's
// elevation z against x, and the axial force against the arc length at the
// element midpoints, both along the elements in their order. Each triple
// after them adds the time series of one response of a MURVAL ASCII export
// file (nodal displacements, element forces or curvatures): ITEM is the
// row of the export's key file (key_<name>.txt beside it) that names the
// node or element, RESPONSE its response number there (the key file's
// "DOF"). Axis titles carry the model's unit names from the static
// results file. Exit 0 when the plot file is written, 1 otherwise (with a
// line on standard error).
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/packed_text.h"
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
  std::string time_unit, length_unit, force_unit;
};

// A unit name as the model gives it (upper case in the input), written as
// its usual symbol when it is one of the common ones.
std::string unit_symbol(std::string name) {
  while (!name.empty() && name.back() == ' ') name.pop_back();
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  static const std::array<const char*, 16> kSymbols = {"s",  "min", "h",  "m",  "mm", "cm",
                                                       "km", "N",   "kN", "MN", "GN", "kg",
                                                       "t",  "Mg",  "g",  "lbf"};
  for (const char* symbol : kSymbols) {
    const std::string s(symbol);
    if (s.size() == name.size() &&
        std::equal(s.begin(), s.end(), name.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) ==
                 std::toupper(static_cast<unsigned char>(b));
        }))
      return s;
  }
  return name;
}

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
  // KEYPAR words 22-29: the unit names of time, length, mass and force.
  if (keypar.size() >= 29) {
    const auto name = [&](int word) {
      return unit_symbol(unpack_text(std::span<const std::int32_t>(keypar).subspan(
          static_cast<std::size_t>(word - 1), 2)));
    };
    s.time_unit = name(22);
    s.length_unit = name(24);
    s.force_unit = name(28);
  }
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

// One response of an export file against time.
struct Series {
  std::vector<float> time, value;
  std::string kind;      // "nodal-displacements", "element-forces", ...
  std::string response;  // the key file's name of the response
  int line = 0, segment = 0, local = 0;
};

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

// Reads response `dof` of row `item` of the export data file at `path`
// through its key file; an empty text when it was read, else why not.
std::string read_series(const std::string& path, int item, int dof, Series& out) {
  const std::filesystem::path data(path);
  const std::filesystem::path key =
      data.parent_path() / ("key_" + data.stem().string() + ".txt");
  std::ifstream k(key);
  if (!k) return "no key file " + key.string() + " beside " + path;
  int first_column = 0, responses = 0, row = 0;
  bool table = false;
  std::vector<std::pair<int, std::string>> names;  // DOF number and name, in key order
  for (std::string l; std::getline(k, l);) {
    l = trimmed(l);
    if (const auto at = l.find("contains a time series of "); at != std::string::npos)
      out.kind = l.substr(at + 26);
    if (l.starts_with("DOF")) {
      const auto eq = l.find('=');
      if (eq != std::string::npos) names.emplace_back(std::atoi(l.substr(3, eq - 3).c_str()), trimmed(l.substr(eq + 1)));
    }
    if (l.starts_with("-----")) {
      table = true;
      continue;
    }
    if (!table) continue;
    int line = 0, segment = 0, local = 0, n = 0, c0 = 0, c1 = 0;
    if (std::sscanf(l.c_str(), "%d %d %d %d %d - %d", &line, &segment, &local, &n, &c0, &c1) != 6)
      continue;
    if (++row == item) {
      out.line = line;
      out.segment = segment;
      out.local = local;
      responses = n;
      first_column = c0;
    }
  }
  if (out.kind.empty() || row == 0) return "not an export key file: " + key.string();
  if (item < 1 || item > row) return "no item " + std::to_string(item) + " in " + key.string();
  if (dof < 1 || dof > responses)
    return "item " + std::to_string(item) + " has no response " + std::to_string(dof);
  // A bar element lists its one response first, a beam its ten after it.
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    if (it->first == dof) {
      out.response = it->second;
      if (responses == 1) {
        for (const auto& [n, name] : names)
          if (n == dof) {
            out.response = name;
            break;
          }
      }
      break;
    }
  std::ifstream d(path);
  if (!d) return "cannot open the export file " + path;
  const int column = first_column + dof - 1;
  for (std::string l; std::getline(d, l);) {
    std::istringstream in(l);
    std::vector<double> row_values;
    for (double v; in >> v;) row_values.push_back(v);
    if (row_values.empty()) continue;
    if (static_cast<int>(row_values.size()) < column) return "a record of " + path + " is short";
    out.time.push_back(static_cast<float>(row_values[0]));
    out.value.push_back(static_cast<float>(row_values[static_cast<std::size_t>(column - 1)]));
  }
  if (out.time.size() < 2) return "fewer than two records on " + path;
  return {};
}

// The unit of a response of an export kind, from the model's unit names.
std::string response_unit(const Series& s, const StaticState& st) {
  if (s.kind.starts_with("nodal")) return st.length_unit;
  if (s.kind.find("curvature") != std::string::npos) return "1/" + st.length_unit;
  if (s.kind.find("force") != std::string::npos) {
    const bool moment = s.response.find("oment") != std::string::npos;
    return moment ? st.force_unit + " " + st.length_unit : st.force_unit;
  }
  return {};
}

// "Axial force (kN)": a title and its unit in brackets, or the symbolic
// unit when the results file has no unit names.
std::string axis_title(const std::string& what, const std::string& unit,
                       const std::string& symbolic) {
  return what + " (" + (unit.empty() ? symbolic : unit) + ")";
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
  if (argc < 3 || (argc - 3) % 3 != 0)
    return refuse("usage: zindel_plot_maker STATIC-RESULTS PLOT-FILE [SERIES ITEM RESPONSE]...");
  StaticState s;
  if (const std::string why = read_static_state(argv[1], s); !why.empty()) return refuse(why);
  std::vector<Series> series;
  std::vector<int> series_dofs;
  for (int a = 3; a + 2 < argc; a += 3) {
    Series one;
    const int item = std::atoi(argv[a + 1]), dof = std::atoi(argv[a + 2]);
    if (const std::string why = read_series(argv[a], item, dof, one); !why.empty())
      return refuse(why);
    series.push_back(std::move(one));
    series_dofs.push_back(dof);
  }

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
                              {29, axis_title("x", s.length_unit, "L")},
                              {30, axis_title("z", s.length_unit, "L")}}) &&
                  write_plot(1, arc, force,
                             {{0, "STATIC AXIAL FORCE"},
                              {1, "AXIAL FORCE ALONG THE LINE"},
                              {2, "LOSTEG STATIC RESULTS"},
                              {6, "Axial force at the element midpoints"},
                              {9, "Last static step"},
                              {29, axis_title("Arc length", s.length_unit, "L")},
                              {30, axis_title("Axial force", s.force_unit, "F")}});
  bool series_ok = ok;
  for (std::size_t k = 0; k < series.size() && series_ok; ++k) {
    const Series& t = series[k];
    const bool node = t.kind.starts_with("nodal");
    const std::string place = std::string(node ? "node " : "element ") + std::to_string(t.local) +
                              ", segment " + std::to_string(t.segment) + ", line " +
                              std::to_string(t.line);
    std::string what = t.response;
    if (node) what = std::string(1, "xyz"[std::clamp(series_dofs[k], 1, 3) - 1]);
    if (!node && !what.empty())
      what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
    std::string id = node ? "MOTION OF " : "RESPONSE OF ";
    id += place;
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    series_ok = write_plot(1, t.time, t.value,
                           {{0, id.substr(0, 32)},
                            {1, what + " of " + place},
                            {2, "MURVAL TIME SERIES"},
                            {6, "Time series of the " + t.kind},
                            {9, "Stored steps"},
                            {29, axis_title("Time", s.time_unit, "T")},
                            {30, axis_title(what.substr(0, 40), response_unit(t, s), "-")}});
  }
  unit_close(kPlotUnit);
  if (!series_ok) return refuse("a plot could not be stored");
  if (!ok) return refuse("a plot could not be stored");
  return 0;
}
