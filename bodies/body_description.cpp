#include "bodies/body_description.h"

#include <cmath>
#include <cstddef>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tendra {

namespace {

// Keyword, its value count, and whether it may come more than once.
struct Keyword {
  const char* name;
  int values;
  bool repeats;
};

constexpr Keyword kKeywords[] = {
    {"BODY", 1, false},          {"POSITION", 6, false},     {"MASS", 1, false},
    {"INERTIA", 6, false},       {"CENTRE_OF_GRAVITY", 3, false}, {"ADDED_MASS", 36, false},
    {"WATERPLANE", 1, false},    {"RESTORING", 2, false},    {"LIFT", 1, false},
    {"HEAVE_DAMPING", 1, false}, {"TANK", 7, true},          {"END", 0, false},
};

const Keyword* keyword(const std::string& name) {
  for (const Keyword& k : kKeywords) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

}  // namespace

BodyDescription read_body_description(const std::string& text) {
  BodyDescription d;
  CouplingFixture& b = d.body;
  // The body as the description starts it: level at the origin, the body
  // program's irregular sea selected (a time-domain run asks for one) but
  // no wave force or drift from it, no current, no tanks; the values the
  // lines give replace these.
  b.selected_regular = 0;
  b.selected_irregular = 1;
  b.selected_current = 0;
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
  std::set<std::string> seen;
  bool ended = false;
  for (const Record& r : records) {
    n = r.line;
    const std::string& name = r.name;
    if (ended) return refuse(n, "text after END");
    const Keyword* k = keyword(name);
    if (k == nullptr) return refuse(n, "unknown keyword " + name);
    if (!k->repeats && !seen.insert(name).second) return refuse(n, name + " given twice");
    seen.insert(name);
    if (name == "END") {
      if (!r.words.empty()) return refuse(n, "END takes no values");
      ended = true;
      continue;
    }
    if (name == "BODY") {
      if (r.words.size() != 1) return refuse(n, "BODY takes 1 value");
      if (r.words[0] != "BODY1")
        return refuse(n, "the body is named BODY1, the name its floater force model gives");
      continue;
    }
    if (seen.count("BODY") == 0) return refuse(n, "the description starts with its BODY line");
    std::vector<double> v;
    for (const std::string& w : r.words) {
      std::size_t used = 0;
      double x = 0.0;
      try {
        x = std::stod(w, &used);
      } catch (...) {
        used = 0;
      }
      if (used != w.size() || !std::isfinite(x)) return refuse(n, name + ": " + w + " is not a number");
      v.push_back(x);
    }
    if (static_cast<int>(v.size()) != k->values) {
      return refuse(n, name + " takes " + std::to_string(k->values) + " values, " +
                           std::to_string(v.size()) + " are given");
    }
    const auto f = [&](std::size_t i) { return static_cast<float>(v[i]); };
    if (name == "POSITION") {
      for (std::size_t i = 0; i < 6; ++i) b.body_position[i] = f(i);
      b.line_centre = {f(0), f(1), f(2), f(5)};
    } else if (name == "MASS") {
      if (v[0] <= 0.0) return refuse(n, "MASS must be positive");
      b.mass_inertia[0] = f(0);
    } else if (name == "INERTIA") {
      if (v[0] <= 0.0 || v[2] <= 0.0 || v[5] <= 0.0)
        return refuse(n, "INERTIA: I11, I22 and I33 must be positive");
      for (std::size_t i = 0; i < 6; ++i) b.mass_inertia[i + 1] = f(i);
    } else if (name == "CENTRE_OF_GRAVITY") {
      for (std::size_t i = 0; i < 3; ++i) b.centre_of_gravity[i] = f(i);
    } else if (name == "ADDED_MASS") {
      // Row by row in the text; the writer takes it by columns.
      for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j) b.added_mass[6 * j + i] = f(6 * i + j);
    } else if (name == "WATERPLANE") {
      if (v[0] <= 0.0) return refuse(n, "WATERPLANE must be positive");
      b.floating = true;
      b.waterplane_area = f(0);
    } else if (name == "RESTORING") {
      if (v[0] <= 0.0 || v[1] <= 0.0) return refuse(n, "RESTORING must be positive");
      b.roll_pitch_stiffness = {f(0), f(1)};
    } else if (name == "LIFT") {
      b.excess_buoyancy = f(0);
    } else if (name == "HEAVE_DAMPING") {
      if (v[0] < 0.0) return refuse(n, "HEAVE_DAMPING must not be negative");
      b.heave_damping = f(0);
    } else if (name == "TANK") {
      if (v[3] < 0.0 || v[4] < v[3]) return refuse(n, "TANK: the masses must rise from 0 or more");
      if (v[5] <= 0.0) return refuse(n, "TANK: the density must be positive");
      if (v[6] < v[3] || v[6] > v[4]) return refuse(n, "TANK: its mass lies outside its limits");
      CouplingTank t;
      t.centre = {f(0), f(1), f(2)};
      t.lowest = f(3), t.highest = f(4), t.density = f(5), t.mass = f(6);
      b.tanks.push_back(t);
    }
  }
  if (seen.count("BODY") == 0) return refuse(0, "no BODY line");
  if (seen.count("MASS") == 0) return refuse(0, "no MASS line");
  if (!b.floating && (seen.count("RESTORING") || seen.count("LIFT")))
    return refuse(0, "RESTORING and LIFT need the WATERPLANE line");
  return d;
}

}  // namespace tendra
