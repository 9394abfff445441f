/*
 * Turns the text description of one or more floating bodies into a filled body fixture, or into
 * one error message with the line it is told against. The text is first cut into keyword records;
 * each record is then looked up in a keyword table that gives its value count, where it may stand
 * and the member function that checks and stores its values. Body 1 is written straight into the
 * fixture, a later body into a scratch record that is appended when its block closes at the next
 * BODY line, at END or at the end of the text. Records are taken in text order and some depend on
 * earlier ones, as DRIFT does on its directions and frequencies. Reading stops at the first fault,
 * and what was stored before it stays in the result.
 */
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

// Why a line cannot be taken, and the line it is told against (0: the
// text as a whole); no reason when it can.
struct Fault {
  int line = 0;
  std::string why;
  // True means refused, so "if (Fault f = ...) return f;" hands a failure upwards and "return {}"
  // stands for success.
  explicit operator bool() const { return !why.empty(); }
};

// A keyword line with the values of the number lines that follow it.
struct Record {
  int line = 0;
  std::string name;
  // Kept as text because BODY takes a name; the other keywords have theirs turned into numbers
  // when the record is taken.
  std::vector<std::string> words;
};

// The lines of TEXT as keyword records: a line that starts with a number
// goes on with the values of the keyword before it.
Fault split_records(const std::string& text, std::vector<Record>& records) {
  std::istringstream in(text);
  int n = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Blank and comment lines are counted too, so the number matches the line in the text.
    ++n;
    // Without a '#', find gives npos and substr keeps the whole line.
    std::istringstream words(raw.substr(0, raw.find('#')));
    std::vector<std::string> w;
    for (std::string x; words >> x;) w.push_back(x);
    if (w.empty()) continue;
    const char c = w[0][0];
    // Only the first character decides: "-3" and ".5" go on with the record before, while "nan" at
    // the start of a line counts as a keyword and is refused later as unknown.
    const bool number = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    if (number) {
      if (records.empty()) return {n, "values without a keyword"};
      // Continued values lose their own line number, so a fault in them is told against the
      // keyword's line. "INERTIA 1 0" followed by "1 0 0 1" becomes one record of six words.
      records.back().words.insert(records.back().words.end(), w.begin(), w.end());
      continue;
    }
    records.push_back({n, w[0], {w.begin() + 1, w.end()}});
  }
  return {};
}

// A record's words as finite numbers.
Fault numbers(const Record& r, std::vector<double>& v) {
  for (const std::string& w : r.words) {
    std::size_t used = 0;
    double x = 0.0;
    try {
      x = std::stod(w, &used);
    } catch (...) {
      // stod throws on a word that is no number or is out of range. Words are never empty, so a
      // used count of 0 differs from the size and the test below refuses the word.
      used = 0;
    }
    // The whole word must be consumed: "12abc" stops after 2 of 5 characters and is refused. stod
    // also reads "nan" and "inf", which the finite test turns away.
    if (used != w.size() || !std::isfinite(x)) return {r.line, r.name + ": " + w + " is not a number"};
    v.push_back(x);
  }
  return {};
}

// The description as it is read: the body system, the block of the body
// being read (its keywords so far, its drift freedoms) and where its values
// go. Each keyword's step takes the values of one record.
class Reading {
 public:
  using Values = std::vector<double>;
  using Step = Fault (Reading::*)(const std::string&, const Values&);

  explicit Reading(BodyDescription& d);

  Fault take(const Record& r);
  // The checks of the text once all its records are taken.
  Fault finish();

  Fault sea(const std::string&, const Values& v);
  Fault wind(const std::string&, const Values& v);
  Fault current(const std::string&, const Values& v);
  Fault time_step(const std::string&, const Values& v);
  Fault wave_series(const std::string&, const Values& v);
  Fault position(const std::string&, const Values& v);
  Fault mass(const std::string&, const Values& v);
  Fault inertia(const std::string&, const Values& v);
  Fault centre_of_gravity(const std::string&, const Values& v);
  Fault added_mass(const std::string&, const Values& v);
  Fault waterplane(const std::string&, const Values& v);
  Fault restoring(const std::string&, const Values& v);
  Fault lift(const std::string&, const Values& v);
  Fault heave_damping(const std::string&, const Values& v);
  Fault tank(const std::string& name, const Values& v);
  Fault tank_part(const std::string& name, const Values& v);
  Fault line(const std::string&, const Values& v);
  Fault positioning(const std::string&, const Values& v);
  Fault positioning_control(const std::string&, const Values& v);
  Fault thruster(const std::string&, const Values& v);
  Fault drift_directions(const std::string& name, const Values& v);
  Fault drift_frequencies(const std::string& name, const Values& v);
  Fault drift(const std::string&, const Values& v);
  Fault wind_coefficients(const std::string& name, const Values& v);
  Fault current_coefficients(const std::string& name, const Values& v);

 private:
  Fault body(const Record& r);
  // The checks of a finished body block.
  Fault close_body();
  // Tells a fault against the record being taken; checks that concern another line build their
  // Fault themselves.
  Fault at(const std::string& why) const { return {line_, why}; }
  std::string body_name() const { return "BODY" + std::to_string(bodies_); }
  // Body 1's fields are the fixture's, a further body's its record's.
  bool first() const { return bodies_ == 1; }
  CouplingTables& tables() { return first() ? b_.tables : further_.tables; }
  CouplingPositioning& dp() { return first() ? b_.dp : further_.dp; }
  std::vector<CouplingTank>& tanks() { return first() ? b_.tanks : further_.tanks; }

  // Refers to the caller's description, which must outlive this object; body 1's values land there
  // as each line is taken.
  CouplingFixture& b_;
  int line_ = 0;  // the record being taken
  // The first set holds for the whole text, the second starts afresh at each BODY line.
  std::set<std::string> system_seen_, seen_;
  // The freedoms that already have a DRIFT table in this block. DRIFT may repeat as a keyword, so
  // repeats of one freedom are caught here.
  std::set<int> drifts_;
  // The count of BODY lines so far, 0 before the first, and the line of the latest one.
  int bodies_ = 0, block_line_ = 0;
  int open_tank_ = 0;  // the line of a computed tank still without parts
  bool ended_ = false;
  CouplingBody further_;
};

// What a keyword takes: a fixed count of values, or (kRows) rows of a
// given width, or (kAny) any count its own check settles.
constexpr int kRows = -1, kAny = -2;

// Keyword, its value count (or kRows / kAny), the row width of a table,
// whether it may come more than once in its block, whether it belongs to
// the description as a whole (before the first BODY line), and the step
// that takes its values (none for BODY and END, which shape the blocks).
struct Keyword {
  const char* name;
  int values;
  int row;
  bool repeats;
  bool system;
  Reading::Step step;
};

// A fixed count here is what lets a step index its values without testing the size; a kAny step
// must test it first. BODY and END have no step and must be dealt with in take before the step is
// called, as would any new entry with a null pointer.
constexpr Keyword kKeywords[] = {
    {"SEA", 3, 0, false, true, &Reading::sea},
    {"WIND", 4, 0, false, true, &Reading::wind},
    {"CURRENT", 3, 0, true, true, &Reading::current},
    {"TIME_STEP", 2, 0, false, true, &Reading::time_step},
    {"WAVE_SERIES", 2, 0, false, true, &Reading::wave_series},
    {"BODY", 1, 0, true, false, nullptr},
    {"POSITION", 6, 0, false, false, &Reading::position},
    {"MASS", 1, 0, false, false, &Reading::mass},
    {"INERTIA", 6, 0, false, false, &Reading::inertia},
    {"CENTRE_OF_GRAVITY", 3, 0, false, false, &Reading::centre_of_gravity},
    {"ADDED_MASS", 36, 0, false, false, &Reading::added_mass},
    {"WATERPLANE", 1, 0, false, false, &Reading::waterplane},
    {"RESTORING", 2, 0, false, false, &Reading::restoring},
    {"LIFT", 1, 0, false, false, &Reading::lift},
    {"HEAVE_DAMPING", 1, 0, false, false, &Reading::heave_damping},
    {"TANK", 7, 0, true, false, &Reading::tank},
    {"COMPUTED_TANK", 7, 0, true, false, &Reading::tank},
    {"TANK_BOX", 7, 0, true, false, &Reading::tank_part},
    {"TANK_CYLINDER", 8, 0, true, false, &Reading::tank_part},
    {"LINE", 13, 0, true, false, &Reading::line},
    {"POSITIONING", 6, 0, false, false, &Reading::positioning},
    {"POSITIONING_CONTROL", 7, 0, false, false, &Reading::positioning_control},
    {"THRUSTER", 4, 0, true, false, &Reading::thruster},
    {"DRIFT_DIRECTIONS", kAny, 0, false, false, &Reading::drift_directions},
    {"DRIFT_FREQUENCIES", kAny, 0, false, false, &Reading::drift_frequencies},
    {"DRIFT", kAny, 0, true, false, &Reading::drift},
    {"WIND_COEFFICIENTS", kAny, 7, false, false, &Reading::wind_coefficients},
    {"CURRENT_LINEAR", kRows, 7, false, false, &Reading::current_coefficients},
    {"CURRENT_QUADRATIC", kRows, 7, false, false, &Reading::current_coefficients},
    {"END", 0, 0, false, false, nullptr},
};

// Exact, case-sensitive match; null for an unknown word.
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
  // Must come first: front and back below need a table that is not empty.
  if (d.size() < 2) return "at least two directions are needed";
  // The tolerance lets a rounded end through: 6.2832 is 0.000015 off and passes, 6.283 is 0.00019
  // off and does not.
  if (std::abs(d.front()) > 1.0E-4 || std::abs(d.back() - kTwoPi) > 1.0E-4)
    return "the directions run from 0 to 2 pi (6.2831853)";
  for (std::size_t i = 1; i < d.size(); ++i) {
    if (d[i] <= d[i - 1]) return "the directions must rise";
    // Steps of at most pi/4 over a full circle take 8 intervals, so a table that passes has at
    // least 9 directions, with 0 and 2 pi both given.
    if (d[i] - d[i - 1] > 0.25 * std::numbers::pi + 1.0E-5)
      return "the directions are at most pi/4 (0.7853982) apart";
  }
  return {};
}

// Narrows the values from index FROM on, which must not exceed the size; DRIFT passes 1 to leave
// out its freedom number.
std::vector<float> singles(const std::vector<double>& v, std::size_t from = 0) {
  return {v.begin() + static_cast<std::ptrdiff_t>(from), v.end()};
}

// Rows of seven (direction, six coefficients) into a coefficient table.
void coefficient_table(const std::vector<double>& v, std::size_t from, CouplingCoefficients& t) {
  // FROM skips values ahead of the rows: 15 values with FROM 1 give 2 rows, the second with its
  // direction at v[8] and coefficients at v[9] to v[14]. A partial row would be dropped, so
  // callers check the count first.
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
  // Centred in x and y but standing on z: a box at (0, 0, -6) of 40 by 16 by 12 spans x -20 to 20,
  // y -8 to 8 and z -6 to 6.
  if (p[0] == 2.0F)
    return {p[2] - 0.5F * p[6], p[3] - 0.5F * p[7], p[4],
            p[2] + 0.5F * p[6], p[3] + 0.5F * p[7], p[4] + p[8]};
  std::array<float, 6> b{};
  // The axis number must already be checked as 1, 2 or 3; anything else would index past the
  // record below.
  const auto along = static_cast<std::size_t>(p[5]) - 1;
  for (std::size_t k = 0, across = 0; k < 3; ++k) {
    const float start = p[2 + k];
    // The count moves on only for the two directions across the axis, so the first diameter goes
    // to the lower of them. With axis 2 (y), p[7] is the width in x and p[8] the one in z.
    const float half = k == along ? 0.0F : 0.5F * p[7 + across++];
    b[k] = k == along ? start : start - half;
    b[3 + k] = k == along ? start + p[6] : start + half;
  }
  return b;
}

Reading::Reading(BodyDescription& d) : b_(d.body) {
  // The body system as the description starts it: level bodies at the
  // origin, the body program's irregular sea selected (a time-domain run
  // asks for one) but no wave force or drift from it, no current, no wind,
  // no tanks or lines; the values the lines give replace these.
  b_.selected_regular = 0;
  b_.selected_irregular = 1;
  b_.selected_current = 0;
  b_.sea_components = true;
  // Every item table a coupled export looks up, also those of no items.
  b_.item_tables = true;
  b_.wave_drift = false;
  b_.body_position = {0.0F, 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
  b_.centre_of_gravity = {0.0F, 0.0F, 0.0F};
  // A 6 by 6 matrix of zeros, which stays when body 1 has no ADDED_MASS line.
  b_.added_mass.assign(36, 0.0F);
}

Fault Reading::take(const Record& r) {
  // Set before any check, since at() puts this line in its message.
  line_ = r.line;
  const std::string& name = r.name;
  if (ended_) return at("text after END");
  const Keyword* k = keyword(name);
  if (k == nullptr) return at("unknown keyword " + name);
  if (k->system && bodies_ > 0) return at(name + " comes before the first BODY line");
  std::set<std::string>& block = k->system ? system_seen_ : seen_;
  // The short circuit means that repeating keywords are not entered in the set here. A step whose
  // presence is asked for when the block closes must enter its own name, as THRUSTER does.
  if (!k->repeats && !block.insert(name).second) return at(name + " given twice");
  if (name == "END") {
    if (!r.words.empty()) return at("END takes no values");
    ended_ = true;
    // An END without any body passes here and is refused in finish.
    return close_body();
  }
  // Handled before the conversion to numbers, because its one value is a name.
  if (name == "BODY") return body(r);
  if (!k->system && bodies_ == 0) return at("the description starts with its BODY line");
  Values v;
  if (Fault f = numbers(r, v)) return f;
  // Every step with a fixed count relies on this test for its indexing.
  if (k->values >= 0 && static_cast<int>(v.size()) != k->values) {
    return at(name + " takes " + std::to_string(k->values) + " values, " +
              std::to_string(v.size()) + " are given");
  }
  // The empty case needs its own test, as 0 is also a multiple of 7.
  if (k->values == kRows && (v.empty() || v.size() % 7 != 0)) {
    return at(name + " takes rows of 7 values (direction and six coefficients), " +
              std::to_string(v.size()) + " values are given");
  }
  return (this->*k->step)(name, v);
}

Fault Reading::finish() {
  // END has already closed the last block; closing it again would append a further body twice.
  if (!ended_) {
    if (Fault f = close_body()) return f;
  }
  if (bodies_ == 0) return {0, "no BODY line"};
  return {};
}

Fault Reading::body(const Record& r) {
  // The block before must close while the body count still names it, because the count decides
  // where values go and which name a fault carries.
  if (Fault f = close_body()) return f;
  ++bodies_;
  // BODY repeats and so is not entered by take. No open tank needs clearing here, since close_body
  // refuses a block that still has one.
  seen_ = {"BODY"};
  drifts_.clear();
  further_ = CouplingBody{};
  block_line_ = line_;
  if (r.words.size() != 1) return at("BODY takes 1 value");
  // Names must run BODY1, BODY2 and so on in text order, with no gap.
  if (r.words[0] != body_name())
    return at("the body is named " + body_name() + ", the name its floater force model gives");
  return {};
}

// Holds the checks that need the whole block, so lines such as RESTORING and WATERPLANE may come
// in either order. With no body yet there is nothing to check.
Fault Reading::close_body() {
  if (bodies_ == 0) return {};
  if (open_tank_ > 0) return {open_tank_, "COMPUTED_TANK has no TANK_BOX or TANK_CYLINDER part"};
  const auto has = [&](const char* name) { return seen_.count(name) != 0; };
  std::string why;
  if (!has("MASS")) {
    why = "no MASS line";
  } else if (!has("WATERPLANE") && (has("RESTORING") || has("LIFT"))) {
    why = "RESTORING and LIFT need the WATERPLANE line";
  } else if ((has("DRIFT_DIRECTIONS") || has("DRIFT_FREQUENCIES")) && drifts_.empty()) {
    why = "drift directions and frequencies without a DRIFT table";
  } else if (has("POSITIONING_CONTROL") && !has("POSITIONING")) {
    why = "POSITIONING_CONTROL needs the POSITIONING line";
  } else if (has("POSITIONING") != has("THRUSTER")) {
    why = has("POSITIONING") ? "POSITIONING needs a THRUSTER line"
                             : "THRUSTER needs the POSITIONING line";
  }
  if (!why.empty()) {
    // A lone body's missing line belongs to the text as a whole.
    const bool lone = bodies_ == 1 && b_.further_bodies.empty();
    return lone ? Fault{0, why} : Fault{block_line_, body_name() + ": " + why};
  }
  // Body 1 is already in place in the fixture; a further body joins the list once its checks have
  // passed.
  if (bodies_ > 1) b_.further_bodies.push_back(further_);
  return {};
}

float single(double x) { return static_cast<float>(x); }

Fault Reading::sea(const std::string&, const Values& v) {
  if (v[0] <= 0.0 || v[1] <= 0.0) return at("SEA: the wave height and period must be positive");
  b_.sea = {single(v[0]), single(v[1]), single(v[2])};
  return {};
}

Fault Reading::wind(const std::string&, const Values& v) {
  if (v[0] <= 0.0) return at("WIND: the speed must be positive");
  if (v[2] <= 0.0) return at("WIND: the reference height must be positive");
  b_.wind = {single(v[0]), single(v[1]), single(v[2]), single(v[3])};
  return {};
}

Fault Reading::current(const std::string&, const Values& v) {
  if (v[0] > 0.0) return at("CURRENT: the level lies below the still-water level, z 0 or less");
  // Each level must lie below the one before: 0, -10, -50 passes, a second -10 does not.
  if (!b_.current_profile.empty() && v[0] >= b_.current_profile.back()[0])
    return at("CURRENT: the levels must fall");
  b_.current_profile.push_back({single(v[0]), single(v[1]), single(v[2])});
  // Any CURRENT line switches the current on; without one it stays off as the constructor set it.
  b_.selected_current = 1;
  return {};
}

Fault Reading::time_step(const std::string&, const Values& v) {
  if (v[0] <= 0.0 || v[1] < v[0])
    return at("TIME_STEP: the step must be positive and the duration at least one step");
  // Tested before the cast below, so the step count fits an int.
  if (v[1] / v[0] > 1.0E6) return at("TIME_STEP: more than 1000000 steps");
  b_.dthf = single(v[0]);
  // Rounds up so that the run covers the duration. The small allowance keeps a quotient that
  // rounding left just above 100 at 100 steps, while 100.5 gives 101.
  b_.last_body_step = static_cast<int>(std::ceil(v[1] / v[0] - 1.0E-6));
  // The next power of two, at least 4096: 100 steps give 4096, 5000 give 8192.
  b_.series_steps =
      std::max(4096, static_cast<int>(std::bit_ceil(static_cast<unsigned>(b_.last_body_step))));
  return {};
}

Fault Reading::wave_series(const std::string&, const Values& v) {
  if (v[0] != 1.0 && v[0] != 2.0 && v[0] != 3.0)
    return at("WAVE_SERIES: the method is 1 (FFT), 2 (FFT and cosine series) or 3 (cosine series)");
  // Method 1 skips this test, its second value is ignored and 0 components are stored.
  if (v[0] > 1.0 && (v[1] < 1.0 || v[1] > 10000.0 || v[1] != std::floor(v[1])))
    return at("WAVE_SERIES: the cosine series take a whole number of components from 1 to 10000");
  b_.wave_method = static_cast<int>(v[0]);
  b_.wave_components = v[0] > 1.0 ? static_cast<int>(v[1]) : 0;
  return {};
}

Fault Reading::position(const std::string&, const Values& v) {
  std::array<float, 6>& p = first() ? b_.body_position : further_.position;
  for (std::size_t i = 0; i < 6; ++i) p[i] = single(v[i]);
  // Body 1 alone also sets the line centre: its x, y, z and sixth position value.
  if (first()) b_.line_centre = {p[0], p[1], p[2], p[5]};
  return {};
}

Fault Reading::mass(const std::string&, const Values& v) {
  if (v[0] <= 0.0) return at("MASS must be positive");
  (first() ? b_.mass_inertia : further_.mass_inertia)[0] = single(v[0]);
  return {};
}

Fault Reading::inertia(const std::string&, const Values& v) {
  // The diagonal terms sit at 0, 2 and 5, as in a triangle packed by rows: I11, I21, I22, I31,
  // I32, I33. The other three may have either sign.
  if (v[0] <= 0.0 || v[2] <= 0.0 || v[5] <= 0.0)
    return at("INERTIA: I11, I22 and I33 must be positive");
  // Slot 0 belongs to MASS, so the six values go to slots 1 to 6 and the two lines can come in
  // either order.
  for (std::size_t i = 0; i < 6; ++i)
    (first() ? b_.mass_inertia : further_.mass_inertia)[i + 1] = single(v[i]);
  return {};
}

Fault Reading::centre_of_gravity(const std::string&, const Values& v) {
  for (std::size_t i = 0; i < 3; ++i)
    (first() ? b_.centre_of_gravity : further_.centre_of_gravity)[i] = single(v[i]);
  return {};
}

Fault Reading::added_mass(const std::string&, const Values& v) {
  // Row by row in the text; the writer takes it by columns.
  std::vector<float>& a = first() ? b_.added_mass : further_.added_mass;
  a.assign(36, 0.0F);
  // Row i, column j moves from 6i + j to 6j + i: the fifth value of the first row, v[4], lands at
  // a[24].
  for (std::size_t i = 0; i < 6; ++i)
    for (std::size_t j = 0; j < 6; ++j) a[6 * j + i] = single(v[6 * i + j]);
  return {};
}

Fault Reading::waterplane(const std::string&, const Values& v) {
  // This line is also what marks the body as floating, which is why RESTORING and LIFT are refused
  // without it.
  if (v[0] <= 0.0) return at("WATERPLANE must be positive");
  (first() ? b_.floating : further_.floating) = true;
  (first() ? b_.waterplane_area : further_.waterplane_area) = single(v[0]);
  return {};
}

Fault Reading::restoring(const std::string&, const Values& v) {
  if (v[0] <= 0.0 || v[1] <= 0.0) return at("RESTORING must be positive");
  (first() ? b_.roll_pitch_stiffness : further_.roll_pitch_stiffness) = {single(v[0]),
                                                                          single(v[1])};
  return {};
}

Fault Reading::lift(const std::string&, const Values& v) {
  (first() ? b_.excess_buoyancy : further_.excess_buoyancy) = single(v[0]);
  return {};
}

Fault Reading::heave_damping(const std::string&, const Values& v) {
  if (v[0] < 0.0) return at("HEAVE_DAMPING must not be negative");
  (first() ? b_.heave_damping : further_.heave_damping) = single(v[0]);
  return {};
}

Fault Reading::tank(const std::string& name, const Values& v) {
  // Parts go to the latest tank, so an open computed tank could get none after this. A plain TANK
  // is let through, but the open one is still refused when the block closes.
  if (name == "COMPUTED_TANK" && open_tank_ > 0)
    return {open_tank_, "COMPUTED_TANK has no TANK_BOX or TANK_CYLINDER part"};
  // Equal limits are allowed; the mass must then equal both.
  if (v[3] < 0.0 || v[4] < v[3]) return at(name + ": the masses must rise from 0 or more");
  if (v[5] <= 0.0) return at(name + ": the density must be positive");
  if (v[6] < v[3] || v[6] > v[4]) return at(name + ": its mass lies outside its limits");
  CouplingTank t;
  // 1 is a tank given by its values, 2 one computed from the parts that follow.
  t.kind = name == "TANK" ? 1 : 2;
  t.centre = {single(v[0]), single(v[1]), single(v[2])};
  t.lowest = single(v[3]), t.highest = single(v[4]), t.density = single(v[5]),
  t.mass = single(v[6]);
  tanks().push_back(t);
  if (t.kind == 2) open_tank_ = line_;
  return {};
}

Fault Reading::tank_part(const std::string& name, const Values& v) {
  std::vector<CouplingTank>& tanks = this->tanks();
  if (tanks.empty() || tanks.back().kind != 2)
    return at(name + " needs a COMPUTED_TANK line before it");
  if (tanks.back().parts.size() == 5) return at(name + ": a tank has at most 5 parts");
  if (v[0] != 1.0 && v[0] != -1.0) return at(name + ": the part adds (1) or cuts out (-1)");
  const auto f = [&](std::size_t i) { return single(v[i]); };
  // Both shapes share one layout so that part_bounds can read either: kind (2 box, 1 cylinder),
  // sign, x, y, z, axis (0 for a box), length, then breadth and height or the two diameters.
  std::array<float, 9> part{};
  if (name == "TANK_BOX") {
    if (v[4] <= 0.0 || v[5] <= 0.0 || v[6] <= 0.0)
      return at("TANK_BOX: the length, breadth and height must be positive");
    part = {2.0F, f(0), f(1), f(2), f(3), 0.0F, f(4), f(5), f(6)};
  } else {
    if (v[4] != 1.0 && v[4] != 2.0 && v[4] != 3.0)
      return at("TANK_CYLINDER: the axis is 1 (x), 2 (y) or 3 (z)");
    if (v[5] <= 0.0 || v[6] <= 0.0 || v[7] <= 0.0)
      return at("TANK_CYLINDER: the length and diameters must be positive");
    part = {1.0F, f(0), f(1), f(2), f(3), f(4), f(5), f(6), f(7)};
  }
  // The tank model lives in a box of x -300 to 600, y -100 to 100 and z
  // -100 to 100 (tank axes); a part cut out of parts it leaves would
  // take volume the tank never had.
  const std::array<float, 6> p = part_bounds(part);
  if (p[0] < -300.0F || p[3] > 600.0F || p[1] < -100.0F || p[4] > 100.0F || p[2] < -100.0F ||
      p[5] > 100.0F)
    return at(name + ": the part lies outside x -300 to 600, y and z -100 to 100 of the tank axes");
  if (part[1] < 0.0F) {
    // Starts inside out so that the first added part sets all six limits. With no part added yet
    // they stay so and every cut is refused, hence a computed tank's first part has to add.
    std::array<float, 6> added = {1.0E30F, 1.0E30F, 1.0E30F, -1.0E30F, -1.0E30F, -1.0E30F};
    for (const std::array<float, 9>& q : tanks.back().parts) {
      // Cuts do not widen the space that later cuts may use.
      if (q[1] < 0.0F) continue;
      const std::array<float, 6> a = part_bounds(q);
      for (std::size_t k = 0; k < 3; ++k) {
        added[k] = std::min(added[k], a[k]);
        added[3 + k] = std::max(added[3 + k], a[3 + k]);
      }
    }
    for (std::size_t k = 0; k < 3; ++k) {
      // Compares with the box around all the added parts together, with a small allowance for
      // single-precision rounding.
      if (p[k] < added[k] - 1.0E-4F || p[3 + k] > added[3 + k] + 1.0E-4F)
        return at(name + ": a part cut out reaches beyond the parts added before it");
    }
  }
  tanks.back().parts.push_back(part);
  // Reached once a part has been accepted, so a tank that counts as complete has at least one
  // added part.
  open_tank_ = 0;
  return {};
}

Fault Reading::line(const std::string&, const Values& v) {
  if (v[2] < -350.0) return at("LINE: the anchor lies below the body model's sea floor, z -350");
  if (v[6] <= 0.0) return at("LINE: the length must be positive");
  // The whole-number test makes the cast to int below exact.
  if (v[7] < 1.0 || v[7] > 200.0 || v[7] != std::floor(v[7]))
    return at("LINE: the elements are a whole number from 1 to 200");
  if (v[8] < 0.0 || v[9] < 0.0) return at("LINE: the weight and buoyancy must not be negative");
  // Equal values are refused too, so the weight less buoyancy is above zero.
  if (v[8] <= v[9]) return at("LINE: the line must be heavier than its buoyancy");
  if (v[10] <= 0.0) return at("LINE: the axial stiffness must be positive");
  if (v[11] < 0.0 || v[12] < 0.0) return at("LINE: the drag coefficients must not be negative");
  CouplingLine l;
  // The end points and the length stay in double, while the section properties below are narrowed
  // to single.
  l.anchor = {v[0], v[1], v[2]};
  l.fairlead = {v[3], v[4], v[5]};
  l.length = v[6];
  l.elements = static_cast<int>(v[7]);
  l.weight = single(v[8]), l.buoyancy = single(v[9]), l.ea = single(v[10]),
  l.cdn = single(v[11]), l.cdt = single(v[12]);
  tables().lines.push_back(l);
  return {};
}

Fault Reading::positioning(const std::string&, const Values& v) {
  if (v[3] < 0.0 || v[4] < 0.0 || v[5] < 0.0)
    return at("POSITIONING: the gains must not be negative");
  // POSITIONING and POSITIONING_CONTROL fill different fields of the same record, so either may
  // come first; close_body sees that the control does not stand alone.
  CouplingPositioning& dp = this->dp();
  dp.on = true;
  dp.reference = {single(v[0]), single(v[1]), single(v[2])};
  dp.gains = {single(v[3]), single(v[4]), single(v[5])};
  return {};
}

Fault Reading::positioning_control(const std::string&, const Values& v) {
  // Covers the six gains, which may be zero; the filter frequency after them must be above zero.
  if (std::any_of(v.begin(), v.begin() + 6, [](double x) { return x < 0.0; }))
    return at("POSITIONING_CONTROL: the gains must not be negative");
  if (v[6] <= 0.0) return at("POSITIONING_CONTROL: the filter frequency must be positive");
  CouplingPositioning& dp = this->dp();
  dp.derivative = {single(v[0]), single(v[1]), single(v[2])};
  dp.integral = {single(v[3]), single(v[4]), single(v[5])};
  dp.filter = single(v[6]);
  return {};
}

Fault Reading::thruster(const std::string&, const Values& v) {
  std::vector<std::array<float, 4>>& t = dp().thrusters;
  if (t.size() == 2) return at("THRUSTER: a body has at most 2 thrusters");
  if (v[3] <= 0.0) return at("THRUSTER: the largest thrust must be positive");
  t.push_back({single(v[0]), single(v[1]), single(v[2]), single(v[3])});
  // take leaves repeating keywords out of the set, but close_body asks for this one to pair it
  // with POSITIONING.
  seen_.insert("THRUSTER");
  return {};
}

Fault Reading::drift_directions(const std::string& name, const Values& v) {
  if (const std::string why = direction_fault(v); !why.empty()) return at(name + ": " + why);
  // Given at most once per block and required before DRIFT, so the size that a DRIFT table is
  // checked against cannot change afterwards.
  tables().drift_directions = singles(v);
  return {};
}

Fault Reading::drift_frequencies(const std::string& name, const Values& v) {
  if (v.size() < 2) return at(name + ": at least two frequencies are needed");
  if (v[0] <= 0.0) return at(name + ": the frequencies must be positive");
  // The drift integration steps through the tables' frequency step.
  const double step = v[1] - v[0];
  for (std::size_t i = 1; i < v.size(); ++i) {
    // Must come before the spacing test: at i = 1 it makes sure that the step, and with it the
    // tolerance, is positive.
    if (v[i] <= v[i - 1]) return at(name + ": the frequencies must rise");
    // The tolerance is a thousandth of the first step: with 0.10 and 0.15 to start, each later gap
    // may differ from 0.05 by 0.00005.
    if (std::abs(v[i] - v[i - 1] - step) > 1.0E-3 * step)
      return at(name + ": the frequencies are equally spaced");
  }
  tables().drift_frequencies = singles(v);
  return {};
}

Fault Reading::drift(const std::string&, const Values& v) {
  CouplingTables& tables = this->tables();
  // System lines stand before the first BODY line, so a SEA line, if there is one, has been taken
  // by now.
  if (system_seen_.count("SEA") == 0) return at("DRIFT needs the SEA line");
  if (tables.drift_directions.empty() || tables.drift_frequencies.empty())
    return at("DRIFT needs DRIFT_DIRECTIONS and DRIFT_FREQUENCIES before it");
  // This keyword's count is not checked by take, so the empty case must be tested before v[0] is
  // read.
  if (v.empty() || v[0] < 1.0 || v[0] > 6.0 || v[0] != std::floor(v[0]))
    return at("DRIFT: the freedom is a whole number from 1 to 6");
  const int freedom = static_cast<int>(v[0]);
  if (!drifts_.insert(freedom).second)
    return at("DRIFT " + std::to_string(freedom) + " given twice");
  // 9 directions and 20 frequencies want 180 values, so the record holds 181 with the freedom in
  // front.
  const std::size_t want = tables.drift_directions.size() * tables.drift_frequencies.size();
  if (v.size() - 1 != want) {
    return at("DRIFT takes the freedom and " + std::to_string(want) + " values, " +
              std::to_string(v.size() - 1) + " are given");
  }
  // Freedoms 1 to 6 go to slots 0 to 5.
  tables.drift[static_cast<std::size_t>(freedom - 1)] = singles(v, 1);
  return {};
}

Fault Reading::wind_coefficients(const std::string& name, const Values& v) {
  if (system_seen_.count("WIND") == 0) return at("WIND_COEFFICIENTS needs the WIND line");
  // One height and at least one full row. The direction check below asks for more: 9 rows, that is
  // 64 values in all.
  if (v.size() < 8 || (v.size() - 1) % 7 != 0) {
    return at(
        "WIND_COEFFICIENTS takes the reference height and rows of 7 values "
        "(direction and six coefficients), " +
        std::to_string(v.size()) + " values are given");
  }
  if (v[0] <= 0.0) return at("WIND_COEFFICIENTS: the reference height must be positive");
  CouplingTables& tables = this->tables();
  coefficient_table(v, 1, tables.wind);
  tables.wind_height = single(v[0]);
  // The check runs on the stored single-precision directions, which its tolerances allow for. The
  // table is already filled by then, but a fault ends the reading.
  const std::vector<double> dirs(tables.wind.directions.begin(), tables.wind.directions.end());
  if (const std::string why = direction_fault(dirs); !why.empty()) return at(name + ": " + why);
  return {};
}

Fault Reading::current_coefficients(const std::string& name, const Values& v) {
  if (b_.current_profile.empty()) return at(name + " needs the CURRENT lines");
  // Both current keywords share this step, and the name picks the table.
  CouplingCoefficients& t =
      name == "CURRENT_LINEAR" ? tables().current_linear : tables().current_quadratic;
  coefficient_table(v, 0, t);
  const std::vector<double> dirs(t.directions.begin(), t.directions.end());
  if (const std::string why = direction_fault(dirs); !why.empty()) return at(name + ": " + why);
  return {};
}

}  // namespace

BodyDescription read_body_description(const std::string& text) {
  BodyDescription d;
  const auto refuse = [&](const Fault& f) {
    // The description goes back with the values taken so far, so a caller must look at the error
    // before using the body.
    d.line = f.line;
    d.error = f.why;
    return d;
  };
  std::vector<Record> records;
  // The whole text is split before any keyword is looked at, so values ahead of the first keyword
  // are reported before any other fault.
  if (Fault f = split_records(text, records)) return refuse(f);
  Reading reading(d);
  for (const Record& r : records) {
    if (Fault f = reading.take(r)) return refuse(f);
  }
  if (Fault f = reading.finish()) return refuse(f);
  return d;
}

}  // namespace tendra
