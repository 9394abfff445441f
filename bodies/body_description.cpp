#include "bodies/body_description.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tendra {

namespace {

// What a keyword takes: a fixed count of values, or (kRows) rows of a
// given width, or (kAny) any count its own check settles.
constexpr int kRows = -1, kAny = -2;

// Keyword, its value count (or kRows / kAny), the row width of a table,
// whether it may come more than once in its block, and whether it belongs
// to the description as a whole (before the first BODY line).
struct Keyword {
  const char* name;
  int values;
  int row;
  bool repeats;
  bool system;
};

constexpr Keyword kKeywords[] = {
    {"SEA", 3, 0, false, true},
    {"WIND", 4, 0, false, true},
    {"CURRENT", 3, 0, true, true},
    {"TIME_STEP", 2, 0, false, true},
    {"WAVE_SERIES", 2, 0, false, true},
    {"BODY", 1, 0, true, false},
    {"POSITION", 6, 0, false, false},
    {"MASS", 1, 0, false, false},
    {"INERTIA", 6, 0, false, false},
    {"CENTRE_OF_GRAVITY", 3, 0, false, false},
    {"ADDED_MASS", 36, 0, false, false},
    {"WATERPLANE", 1, 0, false, false},
    {"RESTORING", 2, 0, false, false},
    {"LIFT", 1, 0, false, false},
    {"HEAVE_DAMPING", 1, 0, false, false},
    {"TANK", 7, 0, true, false},
    {"COMPUTED_TANK", 7, 0, true, false},
    {"TANK_BOX", 7, 0, true, false},
    {"TANK_CYLINDER", 8, 0, true, false},
    {"LINE", 13, 0, true, false},
    {"POSITIONING", 6, 0, false, false},
    {"POSITIONING_CONTROL", 7, 0, false, false},
    {"THRUSTER", 4, 0, true, false},
    {"DRIFT_DIRECTIONS", kAny, 0, false, false},
    {"DRIFT_FREQUENCIES", kAny, 0, false, false},
    {"DRIFT", kAny, 0, true, false},
    {"WIND_COEFFICIENTS", kAny, 7, false, false},
    {"CURRENT_LINEAR", kRows, 7, false, false},
    {"CURRENT_QUADRATIC", kRows, 7, false, false},
    {"END", 0, 0, false, false},
};

const Keyword* keyword(const std::string& name) {
  for (const Keyword& k : kKeywords) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Why a direction table (rad) cannot serve the body model's interpolation,
// which looks up every relative direction in [0, 2 pi) within a quarter of
// pi of its neighbours; empty when it can.
std::string direction_fault(const std::vector<double>& d) {
  if (d.size() < 2) return "at least two directions are needed";
  if (std::abs(d.front()) > 1.0E-4 || std::abs(d.back() - kTwoPi) > 1.0E-4)
    return "the directions run from 0 to 2 pi (6.2831853)";
  for (std::size_t i = 1; i < d.size(); ++i) {
    if (d[i] <= d[i - 1]) return "the directions must rise";
    if (d[i] - d[i - 1] > 0.25 * std::numbers::pi + 1.0E-5)
      return "the directions are at most pi/4 (0.7853982) apart";
  }
  return {};
}

std::vector<float> singles(const std::vector<double>& v, std::size_t from = 0) {
  return {v.begin() + static_cast<std::ptrdiff_t>(from), v.end()};
}

// Rows of seven (direction, six coefficients) into a coefficient table.
void coefficient_table(const std::vector<double>& v, std::size_t from, CouplingCoefficients& t) {
  const std::size_t n = (v.size() - from) / 7;
  t.directions.clear();
  for (auto& c : t.columns) c.clear();
  for (std::size_t r = 0; r < n; ++r) {
    t.directions.push_back(static_cast<float>(v[from + 7 * r]));
    for (std::size_t k = 0; k < 6; ++k)
      t.columns[k].push_back(static_cast<float>(v[from + 7 * r + 1 + k]));
  }
}

// The bounds (lower x, y, z, then upper) of a tank part record in tank
// axes: a box about its centre from its bottom, a cylinder from the start
// of its axis.
std::array<float, 6> part_bounds(const std::array<float, 9>& p) {
  if (p[0] == 2.0F)
    return {p[2] - 0.5F * p[6], p[3] - 0.5F * p[7], p[4],
            p[2] + 0.5F * p[6], p[3] + 0.5F * p[7], p[4] + p[8]};
  std::array<float, 6> b{};
  const auto along = static_cast<std::size_t>(p[5]) - 1;
  for (std::size_t k = 0, across = 0; k < 3; ++k) {
    const float start = p[2 + k];
    const float half = k == along ? 0.0F : 0.5F * p[7 + across++];
    b[k] = k == along ? start : start - half;
    b[3 + k] = k == along ? start + p[6] : start + half;
  }
  return b;
}

}  // namespace

BodyDescription read_body_description(const std::string& text) {
  BodyDescription d;
  CouplingFixture& b = d.body;
  // The body system as the description starts it: level bodies at the
  // origin, the body program's irregular sea selected (a time-domain run
  // asks for one) but no wave force or drift from it, no current, no wind,
  // no tanks or lines; the values the lines give replace these.
  b.selected_regular = 0;
  b.selected_irregular = 1;
  b.selected_current = 0;
  b.sea_components = true;
  // Every item table a coupled export looks up, also those of no items.
  b.item_tables = true;
  b.wave_drift = false;
  b.body_position = {0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
  b.centre_of_gravity = {0.0F, 0.0F, 0.0F};
  b.added_mass.assign(36, 0.0F);
  const auto refuse = [&](int line, const std::string& why) {
    d.line = line;
    d.error = why;
    return d;
  };
  // The lines as keyword records: a line that starts with a number goes on
  // with the values of the keyword before it.
  struct Record {
    int line = 0;
    std::string name;
    std::vector<std::string> words;
  };
  std::vector<Record> records;
  std::istringstream in(text);
  int n = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++n;
    std::istringstream words(raw.substr(0, raw.find('#')));
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    const char c = w[0][0];
    const bool number = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    if (number) {
      if (records.empty()) return refuse(n, "values without a keyword");
      records.back().words.insert(records.back().words.end(), w.begin(), w.end());
      continue;
    }
    records.push_back({n, w[0], {w.begin() + 1, w.end()}});
  }
  // The block of the body being read: its keywords so far, its drift
  // freedoms, and where its values go.
  std::set<std::string> system_seen, seen;
  std::set<int> drifts;
  int bodies = 0, block_line = 0;
  int open_tank = 0;  // the line of a computed tank still without parts
  bool ended = false;
  CouplingBody further;
  const auto body_name = [&]() { return "BODY" + std::to_string(bodies); };
  // The checks of a finished body block.
  const auto close_body = [&]() -> bool {
    if (bodies == 0) return true;
    const std::string who = bodies > 1 || !b.further_bodies.empty() ? body_name() + ": " : "";
    std::string why;
    if (open_tank > 0) {
      refuse(open_tank, "COMPUTED_TANK has no TANK_BOX or TANK_CYLINDER part");
      return false;
    }
    if (seen.count("MASS") == 0) {
      why = "no MASS line";
    } else if (seen.count("WATERPLANE") == 0 && (seen.count("RESTORING") || seen.count("LIFT"))) {
      why = "RESTORING and LIFT need the WATERPLANE line";
    } else if ((seen.count("DRIFT_DIRECTIONS") || seen.count("DRIFT_FREQUENCIES")) &&
               drifts.empty()) {
      why = "drift directions and frequencies without a DRIFT table";
    } else if (seen.count("POSITIONING_CONTROL") && !seen.count("POSITIONING")) {
      why = "POSITIONING_CONTROL needs the POSITIONING line";
    } else if (seen.count("POSITIONING") != seen.count("THRUSTER")) {
      why = seen.count("POSITIONING") ? "POSITIONING needs a THRUSTER line"
                                      : "THRUSTER needs the POSITIONING line";
    }
    if (!why.empty()) {
      // A lone body's missing line belongs to the text as a whole.
      refuse(who.empty() ? 0 : block_line, who + why);
      return false;
    }
    if (bodies > 1) b.further_bodies.push_back(further);
    return true;
  };
  for (const Record& r : records) {
    n = r.line;
    const std::string& name = r.name;
    if (ended) return refuse(n, "text after END");
    const Keyword* k = keyword(name);
    if (k == nullptr) return refuse(n, "unknown keyword " + name);
    if (k->system && bodies > 0) return refuse(n, name + " comes before the first BODY line");
    std::set<std::string>& block = k->system ? system_seen : seen;
    if (!k->repeats && !block.insert(name).second) return refuse(n, name + " given twice");
    if (name == "END") {
      if (!r.words.empty()) return refuse(n, "END takes no values");
      if (!close_body()) return d;
      ended = true;
      continue;
    }
    if (name == "BODY") {
      if (!close_body()) return d;
      ++bodies;
      seen = {"BODY"};
      drifts.clear();
      further = CouplingBody{};
      block_line = n;
      if (r.words.size() != 1) return refuse(n, "BODY takes 1 value");
      if (r.words[0] != body_name())
        return refuse(
            n, "the body is named " + body_name() + ", the name its floater force model gives");
      continue;
    }
    if (!k->system && bodies == 0) return refuse(n, "the description starts with its BODY line");
    std::vector<double> v;
    for (const std::string& w : r.words) {
      std::size_t used = 0;
      double x = 0.0;
      try {
        x = std::stod(w, &used);
      } catch (...) {
        used = 0;
      }
      if (used != w.size() || !std::isfinite(x))
        return refuse(n, name + ": " + w + " is not a number");
      v.push_back(x);
    }
    if (k->values >= 0 && static_cast<int>(v.size()) != k->values) {
      return refuse(n, name + " takes " + std::to_string(k->values) + " values, " +
                           std::to_string(v.size()) + " are given");
    }
    if (k->values == kRows && (v.empty() || v.size() % 7 != 0)) {
      return refuse(n, name + " takes rows of 7 values (direction and six coefficients), " +
                           std::to_string(v.size()) + " values are given");
    }
    const auto f = [&](std::size_t i) { return static_cast<float>(v[i]); };
    // The body's own fields: body 1's in the fixture, a further body's in
    // its record.
    const bool first = bodies == 1;
    CouplingTables& tables = first ? b.tables : further.tables;
    if (name == "SEA") {
      if (v[0] <= 0.0 || v[1] <= 0.0)
        return refuse(n, "SEA: the wave height and period must be positive");
      b.sea = {f(0), f(1), f(2)};
    } else if (name == "WIND") {
      if (v[0] <= 0.0) return refuse(n, "WIND: the speed must be positive");
      if (v[2] <= 0.0) return refuse(n, "WIND: the reference height must be positive");
      b.wind = {f(0), f(1), f(2), f(3)};
    } else if (name == "CURRENT") {
      if (v[0] > 0.0)
        return refuse(n, "CURRENT: the level lies below the still-water level, z 0 or less");
      if (!b.current_profile.empty() && v[0] >= b.current_profile.back()[0])
        return refuse(n, "CURRENT: the levels must fall");
      b.current_profile.push_back({f(0), f(1), f(2)});
      b.selected_current = 1;
    } else if (name == "TIME_STEP") {
      if (v[0] <= 0.0 || v[1] < v[0])
        return refuse(n, "TIME_STEP: the step must be positive and the duration at least one step");
      if (v[1] / v[0] > 1.0E6) return refuse(n, "TIME_STEP: more than 1000000 steps");
      b.dthf = f(0);
      b.last_body_step = static_cast<int>(std::ceil(v[1] / v[0] - 1.0E-6));
      b.series_steps =
          std::max(4096, static_cast<int>(std::bit_ceil(static_cast<unsigned>(b.last_body_step))));
    } else if (name == "WAVE_SERIES") {
      if (v[0] != 1.0 && v[0] != 2.0 && v[0] != 3.0)
        return refuse(
            n,
            "WAVE_SERIES: the method is 1 (FFT), 2 (FFT and cosine series) or 3 (cosine series)");
      if (v[0] > 1.0 && (v[1] < 1.0 || v[1] > 10000.0 || v[1] != std::floor(v[1])))
        return refuse(
            n, "WAVE_SERIES: the cosine series take a whole number of components from 1 to 10000");
      b.wave_method = static_cast<int>(v[0]);
      b.wave_components = v[0] > 1.0 ? static_cast<int>(v[1]) : 0;
    } else if (name == "POSITION") {
      if (first) {
        for (std::size_t i = 0; i < 6; ++i) b.body_position[i] = f(i);
        b.line_centre = {f(0), f(1), f(2), f(5)};
      } else {
        for (std::size_t i = 0; i < 6; ++i) further.position[i] = f(i);
      }
    } else if (name == "MASS") {
      if (v[0] <= 0.0) return refuse(n, "MASS must be positive");
      (first ? b.mass_inertia : further.mass_inertia)[0] = f(0);
    } else if (name == "INERTIA") {
      if (v[0] <= 0.0 || v[2] <= 0.0 || v[5] <= 0.0)
        return refuse(n, "INERTIA: I11, I22 and I33 must be positive");
      for (std::size_t i = 0; i < 6; ++i)
        (first ? b.mass_inertia : further.mass_inertia)[i + 1] = f(i);
    } else if (name == "CENTRE_OF_GRAVITY") {
      for (std::size_t i = 0; i < 3; ++i)
        (first ? b.centre_of_gravity : further.centre_of_gravity)[i] = f(i);
    } else if (name == "ADDED_MASS") {
      // Row by row in the text; the writer takes it by columns.
      std::vector<float>& a = first ? b.added_mass : further.added_mass;
      a.assign(36, 0.0F);
      for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j) a[6 * j + i] = f(6 * i + j);
    } else if (name == "WATERPLANE") {
      if (v[0] <= 0.0) return refuse(n, "WATERPLANE must be positive");
      (first ? b.floating : further.floating) = true;
      (first ? b.waterplane_area : further.waterplane_area) = f(0);
    } else if (name == "RESTORING") {
      if (v[0] <= 0.0 || v[1] <= 0.0) return refuse(n, "RESTORING must be positive");
      (first ? b.roll_pitch_stiffness : further.roll_pitch_stiffness) = {f(0), f(1)};
    } else if (name == "LIFT") {
      (first ? b.excess_buoyancy : further.excess_buoyancy) = f(0);
    } else if (name == "HEAVE_DAMPING") {
      if (v[0] < 0.0) return refuse(n, "HEAVE_DAMPING must not be negative");
      (first ? b.heave_damping : further.heave_damping) = f(0);
    } else if (name == "TANK" || name == "COMPUTED_TANK") {
      if (name == "COMPUTED_TANK" && open_tank > 0)
        return refuse(open_tank, "COMPUTED_TANK has no TANK_BOX or TANK_CYLINDER part");
      if (v[3] < 0.0 || v[4] < v[3])
        return refuse(n, name + ": the masses must rise from 0 or more");
      if (v[5] <= 0.0) return refuse(n, name + ": the density must be positive");
      if (v[6] < v[3] || v[6] > v[4]) return refuse(n, name + ": its mass lies outside its limits");
      CouplingTank t;
      t.kind = name == "TANK" ? 1 : 2;
      t.centre = {f(0), f(1), f(2)};
      t.lowest = f(3), t.highest = f(4), t.density = f(5), t.mass = f(6);
      (first ? b.tanks : further.tanks).push_back(t);
      if (t.kind == 2) open_tank = n;
    } else if (name == "TANK_BOX" || name == "TANK_CYLINDER") {
      std::vector<CouplingTank>& tanks = first ? b.tanks : further.tanks;
      if (tanks.empty() || tanks.back().kind != 2)
        return refuse(n, name + " needs a COMPUTED_TANK line before it");
      if (tanks.back().parts.size() == 5) return refuse(n, name + ": a tank has at most 5 parts");
      if (v[0] != 1.0 && v[0] != -1.0)
        return refuse(n, name + ": the part adds (1) or cuts out (-1)");
      std::array<float, 9> part{};
      if (name == "TANK_BOX") {
        if (v[4] <= 0.0 || v[5] <= 0.0 || v[6] <= 0.0)
          return refuse(n, "TANK_BOX: the length, breadth and height must be positive");
        part = {2.0F, f(0), f(1), f(2), f(3), 0.0F, f(4), f(5), f(6)};
      } else {
        if (v[4] != 1.0 && v[4] != 2.0 && v[4] != 3.0)
          return refuse(n, "TANK_CYLINDER: the axis is 1 (x), 2 (y) or 3 (z)");
        if (v[5] <= 0.0 || v[6] <= 0.0 || v[7] <= 0.0)
          return refuse(n, "TANK_CYLINDER: the length and diameters must be positive");
        part = {1.0F, f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7)};
      }
      // The tank model lives in a box of x -300 to 600, y -100 to 100 and z
      // -100 to 100 (tank axes); a part cut out of parts it leaves would
      // take volume the tank never had.
      const std::array<float, 6> p = part_bounds(part);
      if (p[0] < -300.0F || p[3] > 600.0F || p[1] < -100.0F || p[4] > 100.0F || p[2] < -100.0F ||
          p[5] > 100.0F)
        return refuse(
            n,
            name + ": the part lies outside x -300 to 600, y and z -100 to 100 of the tank axes");
      if (part[1] < 0.0F) {
        std::array<float, 6> added = {1.0E30F, 1.0E30F, 1.0E30F, -1.0E30F, -1.0E30F, -1.0E30F};
        for (const std::array<float, 9>& q : tanks.back().parts) {
          if (q[1] < 0.0F) continue;
          const std::array<float, 6> a = part_bounds(q);
          for (std::size_t k = 0; k < 3; ++k) {
            added[k] = std::min(added[k], a[k]);
            added[3 + k] = std::max(added[3 + k], a[3 + k]);
          }
        }
        for (std::size_t k = 0; k < 3; ++k) {
          if (p[k] < added[k] - 1.0E-4F || p[3 + k] > added[3 + k] + 1.0E-4F)
            return refuse(n, name + ": a part cut out reaches beyond the parts added before it");
        }
      }
      tanks.back().parts.push_back(part);
      open_tank = 0;
    } else if (name == "LINE") {
      if (v[2] < -350.0)
        return refuse(n, "LINE: the anchor lies below the body model's sea floor, z -350");
      if (v[6] <= 0.0) return refuse(n, "LINE: the length must be positive");
      if (v[7] < 1.0 || v[7] > 200.0 || v[7] != std::floor(v[7]))
        return refuse(n, "LINE: the elements are a whole number from 1 to 200");
      if (v[8] < 0.0 || v[9] < 0.0)
        return refuse(n, "LINE: the weight and buoyancy must not be negative");
      if (v[8] <= v[9]) return refuse(n, "LINE: the line must be heavier than its buoyancy");
      if (v[10] <= 0.0) return refuse(n, "LINE: the axial stiffness must be positive");
      if (v[11] < 0.0 || v[12] < 0.0)
        return refuse(n, "LINE: the drag coefficients must not be negative");
      CouplingLine l;
      l.anchor = {v[0], v[1], v[2]};
      l.fairlead = {v[3], v[4], v[5]};
      l.length = v[6];
      l.elements = static_cast<int>(v[7]);
      l.weight = f(8), l.buoyancy = f(9), l.ea = f(10), l.cdn = f(11), l.cdt = f(12);
      tables.lines.push_back(l);
    } else if (name == "POSITIONING") {
      if (v[3] < 0.0 || v[4] < 0.0 || v[5] < 0.0)
        return refuse(n, "POSITIONING: the gains must not be negative");
      CouplingPositioning& dp = first ? b.dp : further.dp;
      dp.on = true;
      dp.reference = {f(0), f(1), f(2)};
      dp.gains = {f(3), f(4), f(5)};
    } else if (name == "POSITIONING_CONTROL") {
      if (v[0] < 0.0 || v[1] < 0.0 || v[2] < 0.0 || v[3] < 0.0 || v[4] < 0.0 || v[5] < 0.0)
        return refuse(n, "POSITIONING_CONTROL: the gains must not be negative");
      if (v[6] <= 0.0)
        return refuse(n, "POSITIONING_CONTROL: the filter frequency must be positive");
      CouplingPositioning& dp = first ? b.dp : further.dp;
      dp.derivative = {f(0), f(1), f(2)};
      dp.integral = {f(3), f(4), f(5)};
      dp.filter = f(6);
    } else if (name == "THRUSTER") {
      std::vector<std::array<float, 4>>& t = (first ? b.dp : further.dp).thrusters;
      if (t.size() == 2) return refuse(n, "THRUSTER: a body has at most 2 thrusters");
      if (v[3] <= 0.0) return refuse(n, "THRUSTER: the largest thrust must be positive");
      t.push_back({f(0), f(1), f(2), f(3)});
      seen.insert("THRUSTER");
    } else if (name == "DRIFT_DIRECTIONS") {
      if (const std::string why = direction_fault(v); !why.empty())
        return refuse(n, name + ": " + why);
      tables.drift_directions = singles(v);
    } else if (name == "DRIFT_FREQUENCIES") {
      if (v.size() < 2) return refuse(n, name + ": at least two frequencies are needed");
      if (v[0] <= 0.0) return refuse(n, name + ": the frequencies must be positive");
      // The drift integration steps through the tables' frequency step.
      const double step = v[1] - v[0];
      for (std::size_t i = 1; i < v.size(); ++i) {
        if (v[i] <= v[i - 1]) return refuse(n, name + ": the frequencies must rise");
        if (std::abs(v[i] - v[i - 1] - step) > 1.0E-3 * step)
          return refuse(n, name + ": the frequencies are equally spaced");
      }
      tables.drift_frequencies = singles(v);
    } else if (name == "DRIFT") {
      if (system_seen.count("SEA") == 0) return refuse(n, "DRIFT needs the SEA line");
      if (tables.drift_directions.empty() || tables.drift_frequencies.empty())
        return refuse(n, "DRIFT needs DRIFT_DIRECTIONS and DRIFT_FREQUENCIES before it");
      if (v.empty() || v[0] < 1.0 || v[0] > 6.0 || v[0] != std::floor(v[0]))
        return refuse(n, "DRIFT: the freedom is a whole number from 1 to 6");
      const int freedom = static_cast<int>(v[0]);
      if (!drifts.insert(freedom).second)
        return refuse(n, "DRIFT " + std::to_string(freedom) + " given twice");
      const std::size_t want = tables.drift_directions.size() * tables.drift_frequencies.size();
      if (v.size() - 1 != want) {
        return refuse(n, "DRIFT takes the freedom and " + std::to_string(want) + " values, " +
                             std::to_string(v.size() - 1) + " are given");
      }
      tables.drift[static_cast<std::size_t>(freedom - 1)] = singles(v, 1);
    } else if (name == "WIND_COEFFICIENTS") {
      if (system_seen.count("WIND") == 0) return refuse(n, "WIND_COEFFICIENTS needs the WIND line");
      if (v.size() < 8 || (v.size() - 1) % 7 != 0) {
        return refuse(n,
                      "WIND_COEFFICIENTS takes the reference height and rows of 7 values "
                      "(direction and six coefficients), " +
                          std::to_string(v.size()) + " values are given");
      }
      if (v[0] <= 0.0) return refuse(n, "WIND_COEFFICIENTS: the reference height must be positive");
      coefficient_table(v, 1, tables.wind);
      tables.wind_height = f(0);
      std::vector<double> dirs(tables.wind.directions.begin(), tables.wind.directions.end());
      if (const std::string why = direction_fault(dirs); !why.empty())
        return refuse(n, name + ": " + why);
    } else if (name == "CURRENT_LINEAR" || name == "CURRENT_QUADRATIC") {
      if (b.current_profile.empty()) return refuse(n, name + " needs the CURRENT lines");
      CouplingCoefficients& t =
          name == "CURRENT_LINEAR" ? tables.current_linear : tables.current_quadratic;
      coefficient_table(v, 0, t);
      std::vector<double> dirs(t.directions.begin(), t.directions.end());
      if (const std::string why = direction_fault(dirs); !why.empty())
        return refuse(n, name + ": " + why);
    }
  }
  if (!ended && !close_body()) return d;
  if (bodies == 0) return refuse(0, "no BODY line");
  return d;
}

}  // namespace tendra
