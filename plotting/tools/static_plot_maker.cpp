// zindel_plot_maker: writes a plot file of an analysis for ZINDEL.
//   zindel_plot_maker STATIC-RESULTS PLOT-FILE [REQUEST]...
// From LOSTEG's static results file (ifnsta) it takes the last step's
// coordinates and element results and writes two plots: the line's
// elevation z against x, and the axial force against the arc length at the
// element midpoints, both along the elements in their order. Each request
// adds plots of a later program's results of the same job:
//   series FILE ITEM RESPONSE  the time series of one response of a MURVAL
//       ASCII export file (nodal displacements, element forces or
//       curvatures): ITEM is the row of the export's key file
//       (key_<name>.txt beside it) that names the node or element,
//       RESPONSE its response number there (the key file's "DOF");
//   envelope PRINT  the axial force envelope along the line, static,
//       minimum and maximum, from a MURVAL print file's force envelope;
//   modes PRINT  each mode shape a MURVAL eigenvalue print file prints, its
//       x, y and z displacements along the line, with its natural period;
//   viv PRINT  from a PELTOS print file, the response amplitude along the
//       line at each applied frequency and the accumulated fatigue damage.
// Axis titles carry the model's unit names from the static results file.
// The files read are checked before the plot file is written; a plot file
// that would be one of them, or a name that exists and is no regular file,
// is refused. Exit 0 when the plot file is written, 1 otherwise (with a
// line on standard error).
#include <sys/stat.h>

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

#include "base/units.h"
#include "plotting/plot_file_reader.h"
#include "plotting/plot_file_writer.h"
#include "plotting/tools/static_results_reader.h"

namespace {

using namespace tendra;

constexpr int kPlotUnit = 14;  // the plot file's own unit, recorded in its key
constexpr int kMessages = 6;

using plot_maker::StaticState;

int refuse(const std::string& why) {
  std::fprintf(stderr, "zindel_plot_maker: %s\n", why.c_str());
  return 1;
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
// The key file beside export file `data`.
std::filesystem::path series_key_file(const std::filesystem::path& data) {
  return data.parent_path() / ("key_" + data.stem().string() + ".txt");
}

// Why a file a request reads cannot be read as a text file (a device or a
// folder, which has no end or no lines); empty when it is one or is missing.
std::string not_a_text_file(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return {};
  return path.string() + " is not a regular file";
}

std::string read_series(const std::string& path, int item, int dof, Series& out) {
  const std::filesystem::path data(path);
  const std::filesystem::path key = series_key_file(data);
  for (const auto& file : {data, key})
    if (std::string why = not_a_text_file(file); !why.empty()) return why;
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
      if (eq != std::string::npos) {
        names.emplace_back(std::atoi(l.substr(3, eq - 3).c_str()), trimmed(l.substr(eq + 1)));
      }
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

// A plot of `sets` curves of y over the one x, y holding them one after
// the other: in one chart (type 1), their ends marked and numbered when
// `marked`, or one curve a chart (types 2 and 3).
bool write_plot(int type, const std::vector<float>& x, const std::vector<float>& y,
                const std::vector<std::pair<int, std::string>>& texts, int sets = 1,
                bool marked = false) {
  int ierr = 0;
  PIINPL(type, kMessages, ierr);
  const int n = static_cast<int>(x.size());
  if (sets > 1) {
    PLSIPC(2, 1, kMessages, ierr);
    PLSIPC(6, sets, kMessages, ierr);
    PLSIPC(12, sets, kMessages, ierr);
  }
  PLSIPC(4, n, kMessages, ierr);
  PLSIPC(7, n * sets, kMessages, ierr);
  PLSIPC(13, n * sets, kMessages, ierr);
  PLSIPC(22, marked ? 2 : 1, kMessages, ierr);
  for (const auto& [string_no, text] : texts) {
    PITX01(string_no, text, "", kMessages, ierr);
    if (ierr < 0) return false;
  }
  PISTPL(x, y, {}, {}, {}, {}, {}, kMessages, ierr);
  return ierr == 0;
}

std::vector<std::string> file_lines(const std::string& path) {
  std::vector<std::string> out;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) out.push_back(trimmed(l));
  return out;
}

// The numbers of a table row: an integer or a number first, then `n` - 1
// numbers; nothing when the line is not such a row.
std::vector<double> row_of(const std::string& line, std::size_t n) {
  std::istringstream in(line);
  std::vector<double> v;
  for (std::string t; in >> t;) {
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || *end != '\0') return {};
    v.push_back(d);
  }
  return v.size() == n ? v : std::vector<double>{};
}

// The axial force envelope of a MURVAL print file, by element: minimum and
// maximum dynamic parts and the static force.
struct EnvelopeRow {
  int element;
  double min, statics, max;
};
std::string read_envelope(const std::string& path, std::vector<EnvelopeRow>& out) {
  const auto lines = file_lines(path);
  if (lines.empty()) return "cannot read the print file " + path;
  bool on = false;
  for (const auto& l : lines) {
    if (l.find("ENVELOPE CURVE") != std::string::npos) on = l == "FORCE ENVELOPE CURVES";
    if (!on) continue;
    const auto r = row_of(l, 7);
    if (!r.empty()) out.push_back({static_cast<int>(r[0]), r[1], r[2], r[3]});
  }
  if (out.empty()) return "no force envelope on " + path + " (its print option off?)";
  return {};
}

// The periods and printed eigenvectors of a MURVAL eigenvalue print file.
struct Mode {
  int number = 0;
  double period = 0.0;
  std::vector<std::array<double, 4>> rows;  // node, x, y, z displacement
};
std::string read_modes(const std::string& path, std::vector<Mode>& out) {
  const auto lines = file_lines(path);
  if (lines.empty()) return "cannot read the print file " + path;
  std::vector<double> periods;
  bool values = false;
  Mode* current = nullptr;
  for (const auto& l : lines) {
    if (l.starts_with("EIGENVALUE    EIGEN")) values = true;
    if (l.find("EIGENVECTORS (") != std::string::npos) values = false;
    if (values) {
      const auto r = row_of(l, 5);
      if (!r.empty() && static_cast<int>(r[0]) == static_cast<int>(periods.size()) + 1)
        periods.push_back(r[3]);
      continue;
    }
    if (const auto at = l.find("EIGENVECTOR NO"); at != std::string::npos) {
      out.emplace_back();
      current = &out.back();
      current->number = std::atoi(l.substr(at + 14).c_str());
      continue;
    }
    if (!current) continue;
    const auto r = row_of(l, 7);
    if (!r.empty()) current->rows.push_back({r[0], r[1], r[2], r[3]});
  }
  if (out.empty()) return "no eigenvectors printed on " + path;
  for (Mode& m : out) {
    if (m.number < 1 || m.number > static_cast<int>(periods.size()) || m.rows.empty())
      return "eigenvector " + std::to_string(m.number) + " of " + path + " has no period or values";
    m.period = periods[static_cast<std::size_t>(m.number - 1)];
  }
  return {};
}

// The response amplitudes at each applied frequency and the fatigue damage
// along the line of a PELTOS print file.
struct VivResults {
  std::vector<double> frequencies;                    // Hz, in the print's order
  std::vector<std::vector<std::array<double, 4>>> amplitudes;  // node, x, y, z
  std::vector<double> damage_arc, damage;
};
std::string read_viv(const std::string& path, VivResults& v) {
  const auto lines = file_lines(path);
  if (lines.empty()) return "cannot read the print file " + path;
  int part = 0;  // 1 amplitudes, 2 damage
  for (const auto& l : lines) {
    if (const auto at = l.find("Response at frequency no. :"); at != std::string::npos) {
      const auto open = l.find('(', at);
      v.frequencies.push_back(open == std::string::npos ? 0.0 : std::atof(l.c_str() + open + 1));
      v.amplitudes.emplace_back();
      part = 1;
      continue;
    }
    if (l.find("ACCUMULATED FATIGUE DAMAGE") != std::string::npos) part = 2;
    if (l.starts_with("Maximum fatigue damage")) part = 0;
    if (part == 1) {
      const auto r = row_of(l, 4);
      if (!r.empty()) v.amplitudes.back().push_back({r[0], r[1], r[2], r[3]});
      else if (l.starts_with("+---") || l.starts_with("!")) part = 0;
    } else if (part == 2) {
      const auto r = row_of(l, 2);
      if (!r.empty()) {
        v.damage_arc.push_back(r[0]);
        v.damage.push_back(r[1]);
      }
    }
  }
  if (v.amplitudes.empty() || v.damage.empty())
    return "no response amplitudes or fatigue damage on " + path;
  return {};
}

// The requests of the command line after the two files, each read from
// its file. An empty text, or why a request cannot be taken.
struct Requests {
  std::vector<Series> series;
  std::vector<int> series_dofs;
  std::vector<std::vector<EnvelopeRow>> envelopes;
  std::vector<std::vector<Mode>> modes;
  std::vector<VivResults> vivs;
};

std::string read_requests(int argc, char** argv, Requests& r) {
  for (int a = 3; a < argc;) {
    const std::string request = argv[a];
    std::string why;
    if (request == "series" && a + 3 < argc) {
      Series one;
      const int item = std::atoi(argv[a + 2]), dof = std::atoi(argv[a + 3]);
      why = read_series(argv[a + 1], item, dof, one);
      r.series.push_back(std::move(one));
      r.series_dofs.push_back(dof);
      a += 4;
    } else if (request == "envelope" && a + 1 < argc) {
      why = not_a_text_file(argv[a + 1]);
      if (why.empty()) why = read_envelope(argv[a + 1], r.envelopes.emplace_back());
      a += 2;
    } else if (request == "modes" && a + 1 < argc) {
      why = not_a_text_file(argv[a + 1]);
      if (why.empty()) why = read_modes(argv[a + 1], r.modes.emplace_back());
      a += 2;
    } else if (request == "viv" && a + 1 < argc) {
      why = not_a_text_file(argv[a + 1]);
      if (why.empty()) why = read_viv(argv[a + 1], r.vivs.emplace_back());
      a += 2;
    } else {
      why = "unknown or incomplete request " + request;
    }
    if (!why.empty()) return why;
  }
  return {};
}

// The line along its elements: the node sequence (x, z), the arc length at
// the element midpoints with the axial force there, and the arc length at
// each node (-1 for a node off the line).
struct LineGeometry {
  std::vector<float> x, z, arc, force;
  std::vector<double> node_arc;
};

LineGeometry line_geometry(const StaticState& s) {
  LineGeometry g;
  const std::size_t elements = s.mnpc.size() / 2;
  const auto node = [&](std::int32_t n, int c) {
    const std::size_t at = static_cast<std::size_t>(3 * (n - 1) + c);
    return at < s.coordinates.size() ? s.coordinates[at] : 0.0;
  };
  g.node_arc.assign(s.coordinates.size() / 3, -1.0);
  const auto set_node_arc = [&](std::int32_t n, double at) {
    if (n >= 1 && static_cast<std::size_t>(n) <= g.node_arc.size() &&
        g.node_arc[static_cast<std::size_t>(n - 1)] < 0.0)
      g.node_arc[static_cast<std::size_t>(n - 1)] = at;
  };
  std::int32_t last = 0;
  double length = 0.0;
  for (std::size_t e = 0; e < elements; ++e) {
    const std::int32_t a = s.mnpc[2 * e], b = s.mnpc[2 * e + 1];
    if (a != last) {
      g.x.push_back(static_cast<float>(node(a, 0)));
      g.z.push_back(static_cast<float>(node(a, 2)));
    }
    g.x.push_back(static_cast<float>(node(b, 0)));
    g.z.push_back(static_cast<float>(node(b, 2)));
    last = b;
    const double l =
        std::hypot(node(b, 0) - node(a, 0), node(b, 1) - node(a, 1), node(b, 2) - node(a, 2));
    set_node_arc(a, length);
    g.arc.push_back(static_cast<float>(length + l / 2.0));
    length += l;
    set_node_arc(b, length);
    const std::size_t r = e * static_cast<std::size_t>(s.nres);
    g.force.push_back(static_cast<float>(r < s.results.size() ? s.results[r] : 0.0));
  }
  return g;
}

// Values at listed nodes (rows of node number and three values), ordered
// along the line: their arc lengths into xs and, set after set, the
// values `value(row, set)` into ys.
template <class Value>
void along_nodes(const LineGeometry& g, const std::vector<std::array<double, 4>>& rows, int sets,
                 const Value& value, std::vector<float>& xs, std::vector<float>& ys) {
  std::vector<std::pair<double, std::size_t>> order;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto n = static_cast<std::size_t>(rows[i][0]);
    if (n >= 1 && n <= g.node_arc.size() && g.node_arc[n - 1] >= 0.0) {
      order.emplace_back(g.node_arc[n - 1], i);
    }
  }
  std::sort(order.begin(), order.end());
  xs.clear();
  ys.clear();
  for (const auto& o : order) xs.push_back(static_cast<float>(o.first));
  for (int k = 0; k < sets; ++k)
    for (const auto& o : order) ys.push_back(static_cast<float>(value(rows[o.second], k)));
}

// LOSTEG's two pictures: the static configuration and the axial force.
bool write_static_plots(const StaticState& s, const LineGeometry& g) {
  return write_plot(1, g.x, g.z,
                    {{0, "STATIC CONFIGURATION"},
                     {1, "STATIC CONFIGURATION OF THE LINE"},
                     {2, "LOSTEG STATIC RESULTS"},
                     {6, "Elevation z against horizontal x"},
                     {9, "Last static step"},
                     {29, axis_title("x", s.length_unit, "L")},
                     {30, axis_title("z", s.length_unit, "L")}}) &&
         write_plot(1, g.arc, g.force,
                    {{0, "STATIC AXIAL FORCE"},
                     {1, "AXIAL FORCE ALONG THE LINE"},
                     {2, "LOSTEG STATIC RESULTS"},
                     {6, "Axial force at the element midpoints"},
                     {9, "Last static step"},
                     {29, axis_title("Arc length", s.length_unit, "L")},
                     {30, axis_title("Axial force", s.force_unit, "F")}});
}

// One picture per MURVAL series.
bool write_series_plots(const Requests& r, const StaticState& s) {
  for (std::size_t k = 0; k < r.series.size(); ++k) {
    const Series& t = r.series[k];
    const bool node = t.kind.starts_with("nodal");
    const std::string place = std::string(node ? "node " : "element ") + std::to_string(t.local) +
                              ", segment " + std::to_string(t.segment) + ", line " +
                              std::to_string(t.line);
    std::string what = t.response;
    if (node) what = std::string(1, "xyz"[std::clamp(r.series_dofs[k], 1, 3) - 1]);
    if (!node && !what.empty())
      what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
    std::string id = node ? "MOTION OF " : "RESPONSE OF ";
    id += place;
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!write_plot(1, t.time, t.value,
                    {{0, id.substr(0, 32)},
                     {1, what + " of " + place},
                     {2, "MURVAL TIME SERIES"},
                     {6, "Time series of the " + t.kind},
                     {9, "Stored steps"},
                     {29, axis_title("Time", s.time_unit, "T")},
                     {30, axis_title(what.substr(0, 40), response_unit(t, s), "-")}})) {
      return false;
    }
  }
  return true;
}

// One picture per MURVAL force envelope: static, minimum and maximum.
bool write_envelope_plots(const Requests& r, const StaticState& s, const LineGeometry& g) {
  for (const auto& env : r.envelopes) {
    // From the line's last element back, so that the set numbers stand at
    // its top end, where the dynamic range parts the three curves.
    std::vector<float> xs, ys;
    const auto on_line = [&](const EnvelopeRow& row) {
      return row.element >= 1 && static_cast<std::size_t>(row.element) <= g.arc.size();
    };
    for (auto row = env.rbegin(); row != env.rend(); ++row)
      if (on_line(*row)) xs.push_back(g.arc[static_cast<std::size_t>(row->element - 1)]);
    for (int k = 0; k < 3; ++k)
      for (auto row = env.rbegin(); row != env.rend(); ++row)
        if (on_line(*row))
          ys.push_back(
              static_cast<float>(row->statics + (k == 1 ? row->min : k == 2 ? row->max : 0.0)));
    if (xs.empty() ||
        !write_plot(1, xs, ys,
                    {{0, "AXIAL FORCE ENVELOPE"},
                     {1, "AXIAL FORCE ENVELOPE ALONG THE LINE"},
                     {2, "MURVAL ENVELOPE CURVES"},
                     {6, "Axial force at the element midpoints"},
                     {9, "1: static"},
                     {10, "2: minimum"},
                     {11, "3: maximum"},
                     {29, axis_title("Arc length", s.length_unit, "L")},
                     {30, axis_title("Axial force", s.force_unit, "F")}},
                    3, true)) {
      return false;
    }
  }
  return true;
}

// One picture of three charts (x, y, z) per printed mode shape.
bool write_mode_plots(const Requests& r, const StaticState& s, const LineGeometry& g) {
  const std::string arc_title = axis_title("Arc length", s.length_unit, "L");
  const std::string time_unit = s.time_unit.empty() ? "T" : s.time_unit;
  for (const auto& set : r.modes) {
    for (const Mode& m : set) {
      std::vector<float> xs, ys;
      const auto component = [](const std::array<double, 4>& row, int k) {
        return row[static_cast<std::size_t>(k + 1)];
      };
      along_nodes(g, m.rows, 3, component, xs, ys);
      char period[64];
      std::snprintf(period, sizeof period, "%.3f", m.period);
      if (xs.empty() ||
          !write_plot(3, xs, ys,
                      {{0, "MODE SHAPE " + std::to_string(m.number)},
                       {1, "MODE " + std::to_string(m.number) + ", NATURAL PERIOD " + period + " " +
                               time_unit},
                       {2, "MURVAL EIGENVALUE ANALYSIS"},
                       {6, "Eigenvector displacements at the nodes"},
                       {29, arc_title},
                       {30, "x displacement (-)"},
                       {31, arc_title},
                       {32, "y displacement (-)"},
                       {33, arc_title},
                       {34, "z displacement (-)"}},
                      3)) {
        return false;
      }
    }
  }
  return true;
}

// PELTOS's pictures: the response amplitude at each applied frequency and
// the accumulated fatigue damage.
bool write_viv_plots(const Requests& r, const StaticState& s, const LineGeometry& g) {
  const std::string arc_title = axis_title("Arc length", s.length_unit, "L");
  for (const VivResults& v : r.vivs) {
    for (std::size_t f = 0; f < v.amplitudes.size(); ++f) {
      std::vector<float> xs, ys;
      along_nodes(
          g, v.amplitudes[f], 1,
          [](const std::array<double, 4>& row, int) {
            return std::sqrt(row[1] * row[1] + row[2] * row[2] + row[3] * row[3]);
          },
          xs, ys);
      char frequency[64];
      std::snprintf(frequency, sizeof frequency, "%.3f", v.frequencies[f]);
      if (xs.empty() ||
          !write_plot(1, xs, ys,
                      {{0, std::string("VIV AMPLITUDE AT ") + frequency + " HZ"},
                       {1, std::string("VIV RESPONSE AMPLITUDE AT ") + frequency + " HZ"},
                       {2, "PELTOS VIV RESULTS"},
                       {6, "Amplitude of the response at the nodes"},
                       {29, arc_title},
                       {30, axis_title("Amplitude", s.length_unit, "L")}})) {
        return false;
      }
    }
    const std::vector<float> xs(v.damage_arc.begin(), v.damage_arc.end());
    const std::vector<float> ys(v.damage.begin(), v.damage.end());
    if (!write_plot(1, xs, ys,
                    {{0, "VIV FATIGUE DAMAGE"},
                     {1, "ACCUMULATED VIV FATIGUE DAMAGE"},
                     {2, "PELTOS VIV RESULTS"},
                     {6, "Damage along the line"},
                     {29, arc_title},
                     {30, "Fatigue damage (1/year)"}})) {
      return false;
    }
  }
  return true;
}

// Why the plot file may not be written at `output`: a name that exists and
// is no regular file (a device, a folder), or a file the run reads (under
// any spelling or link: the same device and inode). Empty when it may.
std::string output_refusal(const std::string& output, const std::vector<std::string>& inputs) {
  struct stat out {};
  if (::stat(output.c_str(), &out) != 0) return {};
  if (!S_ISREG(out.st_mode)) return "the plot file " + output + " exists and is not a regular file";
  for (const std::string& input : inputs) {
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
      return "the plot file " + output + " is the file " + input + " that the run reads";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3)
    return refuse("usage: zindel_plot_maker STATIC-RESULTS PLOT-FILE [REQUEST]...");
  // The files the run reads: the static results, each request's file and
  // the key file of a series (the words of a request do no harm).
  std::vector<std::string> inputs = {argv[1]};
  for (int a = 3; a < argc; ++a) {
    inputs.push_back(argv[a]);
    if (std::string(argv[a - 1]) == "series") inputs.push_back(series_key_file(argv[a]).string());
  }
  if (const std::string why = output_refusal(argv[2], inputs); !why.empty()) return refuse(why);
  StaticState s;
  if (const std::string why = plot_maker::read_static_state(argv[1], s); !why.empty()) {
    return refuse(why);
  }
  Requests requests;
  if (const std::string why = read_requests(argc, argv, requests); !why.empty()) {
    return refuse(why);
  }
  const LineGeometry line = line_geometry(s);

  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  // An older plot file of that name is replaced: emptied, not removed.
  if (unit_open(kPlotUnit, argv[2], how) != 0 || unit_empty(kPlotUnit) != 0)
    return refuse(std::string("cannot create ") + argv[2]);
  PIRSET();
  int mode = 3, ierr = 0;
  PIINPF(mode, kMessages, ierr);
  if (ierr != 0) return refuse("the plot file cannot be started");
  const bool ok = write_static_plots(s, line) && write_series_plots(requests, s) &&
                  write_envelope_plots(requests, s, line) &&
                  write_mode_plots(requests, s, line) && write_viv_plots(requests, s, line);
  unit_close(kPlotUnit);
  if (!ok) return refuse("a plot could not be stored");
  return 0;
}
