#include "bodies/coupling_file_writer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/forces/body_spectra.h"
#include "bodies/forces/force_laws.h"
#include "database/numbered_arrays.h"
#include "database/result_files.h"
#include "database/secondary_storage.h"

namespace tendra {

namespace {

constexpr int kBodyArrays = 900;
constexpr int kBodyWords = 200000;
constexpr int kNikbdy = 160;
constexpr int kNirbdy = 50;
constexpr int kTextBlockWords = 795;  // NTXBDY: names up to character 3180
constexpr int kNfixbd = 120;          // fixed words of an IKBDY record before its lists
constexpr int kSeriesRecord = 60;     // array 657 word 8: words of an array 653 record
constexpr int kSeriesTable = 400;     // entries of the body time-series file's pointer table
constexpr int kWindComponents = 3;    // array 650 word 28
constexpr int kCurrentRecordWords = 72;
constexpr int kSpareWords = 40000;  // the body program's unstored work space
constexpr int kBodyIdWords = 2;     // eight characters
constexpr int kLineIndexWords = 10;  // control word 204: integer positions of the line index
constexpr int kCableIndexRows = 10;  // control word 205: rows per pool kind of the cable index
constexpr int kLineElements = 10;
constexpr int kKdynWords = 22;

std::string body_identifier(int body) { return "BODY" + std::to_string(body); }

// One azimuthing thruster's records (10 integers, 24 reals) at `at` (x, y,
// z in body axes, m) with the largest thrust `thrust` (N): working, a
// thrust column of two points from 0, one direction factor, 2 s for the
// whole thrust range, turning 0.5 rad/s.
void write_thruster(std::span<std::int32_t> kj, std::span<float> rj, std::array<float, 3> at,
                    float thrust) {
  kj[0] = 4;  // azimuthing
  kj[2] = 1;  // working
  kj[5] = 2;
  kj[6] = 1;
  std::copy(at.begin(), at.end(), rj.begin() + 1);
  rj[6] = 1.0F;   // weight
  rj[7] = 2.0F;   // time for the whole thrust range
  rj[10] = 0.5F;  // turn rate
  rj[15] = 1.0F;
  rj[16] = 2.0F;
  rj[17] = 0.0F;
  rj[18] = thrust;
  rj[21] = 0.0F;  // direction 0, factor 1
  rj[22] = 1.0F;
}

// Fills the arrays of one body database in a work array of its own.
class CouplingDatabase {
 public:
  explicit CouplingDatabase(const CouplingFixture& c) : c_(c), iwa_(kBodyWords, 0) {
    int ierr = 0;
    DMSOPN(iwa_, kBodyWords, kBodyArrays, 1, 0, ierr);
    nbody_ = c.two_bodies ? 2 : 1 + static_cast<int>(c.further_bodies.size());
    // Body 1 as a described body, then the further ones.
    CouplingBody first;
    std::copy(c.body_position.begin(), c.body_position.end(), first.position.begin());
    first.centre_of_gravity = c.centre_of_gravity;
    first.mass_inertia = c.mass_inertia;
    first.added_mass = c.added_mass;
    first.floating = c.floating;
    first.waterplane_area = c.waterplane_area;
    first.excess_buoyancy = c.excess_buoyancy;
    first.heave_damping = c.heave_damping;
    first.roll_pitch_stiffness = c.roll_pitch_stiffness;
    first.tanks = c.tanks;
    first.tables = c.tables;
    first.dp = c.dp;
    described_.push_back(first);
    if (!c.two_bodies)
      described_.insert(described_.end(), c.further_bodies.begin(), c.further_bodies.end());
  }

  std::vector<std::int32_t> build(bool pregenerated) {
    control();
    reals();
    texts();
    bodies();
    mooring_lines();
    element_results();
    waves();
    currents();
    if (pregenerated) series();
    if (c_.item_tables) empty_tables();
    ints(890, kSpareWords);
    return iwa_;
  }

 private:
  std::span<std::int32_t> ints(int n, int words) {
    int iadr = 0, ierr = 0;
    DEFAL1(iwa_, n, words, 1, iadr, 100, ierr);
    return std::span<std::int32_t>(iwa_).subspan(static_cast<std::size_t>(iadr - 1),
                                                 static_cast<std::size_t>(words));
  }
  std::span<float> floats(int n, int words) {
    const std::span<std::int32_t> w = ints(n, words);
    return {reinterpret_cast<float*>(w.data()), w.size()};
  }
  // ENTRIES complex values of two floats, in two-word elements.
  std::span<float> complexes(int n, int entries) {
    int iadr = 0, ierr = 0;
    DEFAL1(iwa_, n, entries, 2, iadr, 100, ierr);
    // The address of an array of two-word elements counts elements.
    return {reinterpret_cast<float*>(iwa_.data()) + 2 * static_cast<std::size_t>(iadr - 1),
            2 * static_cast<std::size_t>(entries)};
  }
  static void put_text(std::span<std::int32_t> words, int first, std::string_view text, int n) {
    pack_text(text, words.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n)));
  }

  void control() {
    std::span<std::int32_t> k = ints(11, 250);
    auto w = [&](int i) -> std::int32_t& { return k[static_cast<std::size_t>(i - 1)]; };
    // The unit names of length, time and mass, two words each.
    put_text(k, 1, "m", 2);
    put_text(k, 5, "s", 2);
    put_text(k, 9, c_.mass_unit, 2);
    w(13) = 90;
    w(14) = kTextBlockWords;
    w(16) = c_.error_flag;
    w(24) = nbody_;
    w(25) = kNfixbd;
    w(26) = c_.nbdy_override != 0 ? c_.nbdy_override : nbody_;
    w(27) = kNikbdy;
    w(28) = kNirbdy;
    w(29) = static_cast<std::int32_t>(c_.current_file.size());
    w(41) = kCurrentRecordWords;
    w(45) = 4;
    w(57) = 0;
    w(65) = 1;
    w(66) = 1;
    w(73) = 0;
    w(74) = 2;
    w(80) = 10;
    w(83) = external_force().empty() ? 0 : 1;
    w(90) = c_.selected_regular;
    w(91) = c_.selected_irregular;
    w(92) = c_.selected_current;
    const int run[5] = {2012, 9, 5, 14, 7}, build[5] = {2011, 12, 24, 9, 30};
    for (int i = 0; i < 5; ++i) {
      w(105 + i) = run[i];
      w(164 + i) = build[i];
    }
    w(93) = c_.wind_kind != 0 || c_.wind.speed > 0.0F ? 1 : 0;
    w(129) = c_.two_bodies && c_.hydrodynamic_coupling ? 1 : 0;
    w(153) = 0;
    w(154) = 0;
    w(156) = c_.link_wanted;
    w(157) = 4711;
    const int nlines = line_systems();
    w(194) = nlines;
    w(200) = nlines > 0 ? 1 : 0;
    w(204) = kLineIndexWords;
    w(205) = kCableIndexRows;
    w(209) = nlines > 0 ? 1 : 0;
    w(186) = c_.version[0];
    w(187) = c_.version[1];
    w(188) = c_.version[2];
    w(220) = 28;
    // The time-domain controller blocks (array 676): 146 words for each
    // PID system.
    int positioned = c_.dynamic_positioning ? 1 : 0;
    for (const CouplingBody& d : described_) positioned += d.dp.on ? 1 : 0;
    w(134) = 146 * positioned;
    // The time domain's spline and thruster-command work area (array 672):
    // the static set-up's length (2000, at least 30 MAXTHR and 15 MAXELM).
    w(133) = std::max({2000, 30 * w(74), 15 * w(45)});
    std::size_t ntdm = 0;
    for (const CouplingBody& d : described_) ntdm += d.tanks.size();
    w(224) = static_cast<std::int32_t>(ntdm);  // NTDM
    std::size_t npmax = 0;  // NPMAX: the most parts of a tank
    for (const CouplingBody& d : described_)
      for (const CouplingTank& t : d.tanks)
        npmax = std::max(npmax, t.kind == 2 ? t.parts.size() : 0);
    w(225) = static_cast<std::int32_t>(npmax);
  }

  void reals() {
    std::span<float> r = floats(12, 10);
    r[0] = 9.81F;
    r[1] = 1025.0F;
    r[2] = 1.226F;
    r[3] = 350.0F;
  }

  void texts() {
    const int nxfo = external_force().empty() ? 0 : 1;
    // Item names after the body blocks, 30 words each: the external force's
    // two groups, then the exported cable line systems' group.
    const int nexport = c_.export_lines ? line_systems() : 0;
    std::span<std::int32_t> t =
        ints(13, 90 + kTextBlockWords * nbody_ + 30 * (2 * nxfo + nexport));
    std::fill(t.begin(), t.end(), pack4("    "));
    put_text(t, 1, "Coupled AR test system: turret moored vessel", 15);
    put_text(t, 16, "one riser to the turret", 15);
    put_text(t, 31, "", 15);
    put_text(t, 46, "Initial condition: calm water equilibrium", 15);
    put_text(t, 61, "written by the coupling file writer", 15);
    put_text(t, 76, "", 15);
    put_text(t, 271, "localhost", 30);
    if (!c_.motion_series.empty()) {
      put_text(t, 90 + 736, c_.motion_series, 30);
    } else if (!c_.imported_body.empty()) {
      put_text(t, 90 + 736, c_.imported_body, 30);
    }
    if (c_.diffraction[0] > 0) put_text(t, 90 + 766, body_identifier(1) + "_diffraction", 30);
    if (nxfo == 1) put_text(t, 90 + kTextBlockWords * nbody_ + 31, external_force(), 30);
    for (int k = 1; k <= nexport; ++k)
      put_text(t, 90 + kTextBlockWords * nbody_ + 30 * (2 * nxfo + k - 1) + 1,
               "LSYS" + std::to_string(k), 30);
    std::span<std::int32_t> f = ints(14, 60);
    std::fill(f.begin(), f.end(), pack4("    "));
    put_text(f, 1, "system.inp", 15);
    put_text(f, 16, "ifnsys.vekta", 15);
    // The identifier tables travel with the database as their image;
    // namespace 1 holds the body identifiers, namespace 22 the names of the
    // controllable items (one name here, no controllable item refers to it).
    // Built here rather than through the process-wide identifier store,
    // which a test may be using.
    constexpr std::int32_t kMarker = 123456789;
    constexpr int kNamespaces = 22, kTextWords = 30;
    std::vector<std::int32_t> image = {kMarker, kNamespaces};
    image.insert(image.end(), {nbody_, kBodyIdWords, nbody_, 0});
    // Namespaces 2 and 3 name the line systems and their lines, one line
    // per system.
    const int nsys = line_systems();
    for (int k = 2; k <= kNamespaces; ++k) {
      if (k == 2 || k == 3) {
        image.insert(image.end(), {nsys, nsys > 0 ? kBodyIdWords : 0, nsys, 0});
        continue;
      }
      const bool used = k == kNamespaces;
      image.insert(image.end(), {used ? 1 : 0, used ? kTextWords : 0, used ? 1 : 0, used ? 1 : 0});
    }
    const auto put_id = [&](const std::string& text) {
      std::vector<std::int32_t> id(kBodyIdWords);
      pack_text(text, id);
      image.insert(image.end(), id.begin(), id.end());
    };
    for (int b = 1; b <= nbody_; ++b) put_id(body_identifier(b));
    for (int s = 1; s <= nsys; ++s) put_id("LSYS" + std::to_string(s));
    for (int s = 1; s <= nsys; ++s) put_id("LINE" + std::to_string(s));
    std::vector<std::int32_t> name(kTextWords);
    pack_text("no controllable items", name);
    image.insert(image.end(), name.begin(), name.end());
    image.push_back(0);
    image.push_back(static_cast<std::int32_t>(image.size() + 1));
    image.push_back(kMarker);
    std::span<std::int32_t> stored = ints(15, static_cast<int>(image.size()));
    std::copy(image.begin(), image.end(), stored.begin());
  }

  void bodies() {
    const int n = nbody_;
    std::span<std::int32_t> ik = ints(20, kNikbdy * n);
    std::span<std::int32_t> ir = ints(21, kNirbdy * n);
    std::span<float> pos = floats(22, 6 * n);
    std::span<float> cog = floats(24, 3 * n);
    std::span<float> rmas = floats(25, 7 * n);
    std::span<float> amas = floats(26, 36 * n);
    std::span<std::int32_t> conn = ints(17, n * n);
    std::span<std::int32_t> cols = ints(37, n + 1);
    std::span<float> rsml = floats(40, 37 * n);
    std::span<std::int32_t> motmod = ints(80, n);
    floats(150, 6 * 28 * n);  // FCOMP: 28 force components per body
    std::span<std::int32_t> moelim = ints(81, 7 * n);
    int positioned = 0;
    for (const CouplingBody& d : described_) positioned += d.dp.on ? 1 : 0;
    for (const int a : {43, 51, 52, 53, 92, 93, 94, 157}) {
      const int kdyn = c_.dynamic_positioning ? kKdynWords : kKdynWords * positioned;
      ints(a, a == 43 && kdyn > 0 ? kdyn : dhf_words(a));
    }
    if (c_.dhf_elements) dhf_elements();
    // One external-force record: a series from file or a user routine,
    // item NBDY + 1.
    std::span<std::int32_t> kxfo = ints(47, 5);
    kxfo[0] = !c_.imported_force.empty()                                  ? 3
              : c_.force_series.empty() && !c_.user_force_library.empty() ? 1
                                                                          : 2;
    kxfo[3] = n + 1;
    std::span<std::int32_t> iwinpa = ints(69, 5);
    iwinpa[4] = c_.wind_kind;
    std::span<float> rwinpa = floats(70, 7);
    const float winds[5] = {10.0F, 0.12F, 20.0F, 1800.0F, 0.002F};
    std::copy(winds, winds + 5, rwinpa.begin());
    if (c_.wind_kind == 0 && c_.wind.speed > 0.0F) {
      // The steady wind: direction, reference height, exponent and speed.
      const float steady[5] = {c_.wind.direction, c_.wind.height, c_.wind.exponent, c_.wind.speed,
                               0.0F};
      std::copy(steady, steady + 5, rwinpa.begin());
    }
    auto ikw = [&](int body, int i) -> std::int32_t& {
      return ik[static_cast<std::size_t>((body - 1) * kNikbdy + i - 1)];
    };
    auto irw = [&](int body, int i) -> std::int32_t& {
      return ir[static_cast<std::size_t>((body - 1) * kNirbdy + i - 1)];
    };
    for (int b = 1; b <= n; ++b) {
      put_text(ik, (b - 1) * kNikbdy + 1, body_identifier(b), kBodyIdWords);
      ikw(b, 5) = b <= described() ? 1 : 3;
      ikw(b, 9) = 10 * b;
      ikw(b, 11) = 1 + 36 * (b - 1);
      ikw(b, 52) = 2;
      ikw(b, 54) = 3;
      ikw(b, 56) = 1;
      ikw(b, 59) = 3;
      ikw(b, 60) = 7;
      ikw(b, 69) = 3;
      ikw(b, 70) = 1 + 37 * (b - 1);
      ikw(b, 83) = 1;
      ikw(b, 84) = 1;
      ikw(b, 137) = 1;
      ikw(b, 138) = 1;
      ikw(b, 140) = 1;
      cols[static_cast<std::size_t>(b - 1)] = b;
    }
    cols[static_cast<std::size_t>(n)] = n + 1;
    // Body 1: six degrees of freedom with a given added-mass matrix.
    irw(1, 4) = 1;
    irw(1, 27) = c_.wave_drift ? 1 : 0;
    if (c_.dhf_elements) {
      irw(1, 43) = 1;
      ikw(1, 82) = 2;
    }
    if (!c_.motion_series.empty()) {
      ikw(1, 5) = 4;
      ikw(1, 150) = 1;
    }
    // The body's motions from another federate: word 150 = 2 (1 is a file).
    if (c_.motion_series.empty() && !c_.imported_body.empty()) ikw(1, 150) = 2;
    if (!external_force().empty()) {
      if (c_.force_series.empty() && c_.imported_force.empty()) irw(1, 41) = 1;
      ikw(1, 77) = 1;
      ikw(1, kNfixbd + 2 * (4 + 2) + 1) = 1;
    }
    for (int b = 1, first = 1; b <= n; ++b) {
      if (lines_of(b) == 0) continue;
      ikw(b, 144) = lines_of(b);
      ikw(b, 145) = first;
      irw(b, 45) = 1;
      first += lines_of(b);
    }
    for (int i = 0; i < 36; ++i) amas[static_cast<std::size_t>(i)] = 1000.0F * (i + 1);
    // The described bodies: six degrees of freedom each, placed, weighed
    // and with their added mass.
    for (int b = 1; b <= described(); ++b) {
      const CouplingBody& d = described_[at(b)];
      const std::size_t o = static_cast<std::size_t>(b - 1);
      motmod[o] = 1;
      irw(b, 4) = 1;
      std::copy(d.position.begin(), d.position.end(), pos.begin() + 6 * o);
      std::copy(d.centre_of_gravity.begin(), d.centre_of_gravity.end(), cog.begin() + 3 * o);
      std::copy(d.mass_inertia.begin(), d.mass_inertia.end(), rmas.begin() + 7 * o);
      // The added mass the body model keeps: its four 3 x 3 blocks (rows
      // 1-3 and 4-6 of columns 1-3, then of columns 4-6), each by columns.
      if (d.added_mass.size() == 36 || b > 1) {
        for (int i = 0; i < 6; ++i) {
          for (int j = 0; j < 6; ++j) {
            const int block = (i < 3 ? 0 : 1) + (j < 3 ? 0 : 2);
            amas[36 * o + static_cast<std::size_t>(9 * block + 3 * (j % 3) + i % 3)] =
                d.added_mass.size() == 36 ? d.added_mass[static_cast<std::size_t>(6 * j + i)]
                                          : 0.0F;
          }
        }
      }
    }
    if (c_.current_coefficients) current_coefficients(ikw, irw);
    if (c_.dynamic_positioning) {
      dynamic_positioning(ikw, irw);
    } else if (positioned > 0) {
      described_positioning(ikw, irw);
    }
    if (c_.drift_coefficients) drift_coefficients(ikw, irw);
    if (c_.drift_damping) drift_damping(ikw, irw);
    if (c_.force_transfer_functions) force_transfer_functions(ikw);
    const auto any = [&](auto&& has) {
      return std::any_of(described_.begin(), described_.end(), has);
    };
    if (any([](const CouplingBody& d) { return d.floating; })) {
      const std::span<float> stif = floats(29, 42 * n);
      for (int b = 1; b <= described(); ++b) {
        const std::size_t o = static_cast<std::size_t>(b - 1);
        if (described_[o].floating)
          floating_body(described_[o], irw(b, 6), pos.subspan(6 * o, 6), cog.subspan(3 * o, 3),
                        rmas[7 * o], stif.subspan(42 * o, 42));
      }
    }
    if (any([](const CouplingBody& d) { return d.heave_damping > 0.0F; })) {
      // The linear damping (array 30, 36 reals a body by columns): heave only.
      const std::span<float> dmpl = floats(30, 36 * n);
      for (int b = 1; b <= described(); ++b) {
        const float c = described_[at(b)].heave_damping;
        if (c <= 0.0F) continue;
        irw(b, 7) = 1;
        dmpl[36 * at(b) + 2 + 6 * 2] = c;
      }
    }
    if (any([](const CouplingBody& d) { return !d.tanks.empty(); })) tanks(ikw);
    described_tables(ikw, irw);
    if (c_.two_bodies) {
      // Body 2: three degrees of freedom, added mass from the level tables.
      irw(2, 35) = 1;
      motmod[1] = 3;
      const float p2[6] = {150.0F, 20.0F, -5.0F, 0.0F, 0.0F, 0.5F};
      std::copy(p2, p2 + 6, pos.begin() + 6);
      rmas[7] = 5.0E4F;
      float* r = rsml.data() + 37;
      r[1] = 1.0E4F;
      r[2] = 2.0E4F;
      r[3] = 3.0E4F;
      r[10] = -10.0F;
      const float x[3] = {0.0F, 5.0F, 10.0F};
      std::copy(x, x + 3, r + 22);
      for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 3; ++i) r[25 + 3 * t + i] = 0.1F * (t + 1) + 0.05F * i;
      if (c_.hydrodynamic_coupling) {
        conn[1] = 1;  // entry (2, 1): bodies 1 and 2 connected
        conn[2] = 1;
      }
      moelim[7] = 2;
      moelim[8] = 6;
      moelim[9] = 3;
    }
  }

  // The described bodies' tables: each body's wind entry (array 34: its
  // reference height, directions and six columns; a body without wind
  // coefficients the reference height 30 and two words), its current
  // entries (arrays 35 and 36, the quadratic one after its header of plain
  // coefficients) and its drift entry (array 38: directions, frequencies,
  // then the tables of the freedoms that have drift, in freedom order).
  template <class IK, class IR>
  void described_tables(IK& ikw, IR& irw) {
    std::vector<float> wico, c1co, c2co, wadr;
    const auto table = [](const CouplingCoefficients& t, std::vector<float>& to) {
      to.insert(to.end(), t.directions.begin(), t.directions.end());
      for (const std::vector<float>& c : t.columns) to.insert(to.end(), c.begin(), c.end());
    };
    for (int b = 1; b <= nbody_; ++b) {
      const CouplingTables* t = b <= described() ? &described_[at(b)].tables : nullptr;
      ikw(b, 53) = static_cast<std::int32_t>(wico.size());
      if (t != nullptr && !t->wind.directions.empty()) {
        wico.push_back(t->wind_height);
        table(t->wind, wico);
        ikw(b, 52) = static_cast<std::int32_t>(t->wind.directions.size());
        irw(b, 23) = 1;
      } else {
        wico.insert(wico.end(), {30.0F, 0.0F, 0.0F, 0.0F});
      }
      if (t == nullptr || c_.current_coefficients) continue;
      if (!t->current_linear.directions.empty()) {
        ikw(b, 54) = static_cast<std::int32_t>(t->current_linear.directions.size());
        ikw(b, 55) = static_cast<std::int32_t>(c1co.size());
        table(t->current_linear, c1co);
        irw(b, 24) = 1;
      }
      if (!t->current_quadratic.directions.empty()) {
        ikw(b, 56) = static_cast<std::int32_t>(t->current_quadratic.directions.size());
        ikw(b, 57) = static_cast<std::int32_t>(c2co.size());
        c2co.insert(c2co.end(), {0.0F, 0.0F, 0.0F});
        table(t->current_quadratic, c2co);
        irw(b, 25) = 1;
      }
      if (c_.drift_coefficients || t->drift_directions.empty()) continue;
      const std::size_t nd = t->drift_directions.size(), nf = t->drift_frequencies.size();
      ikw(b, 59) = static_cast<std::int32_t>(nd);
      ikw(b, 60) = static_cast<std::int32_t>(nf);
      ikw(b, 61) = static_cast<std::int32_t>(wadr.size());
      wadr.insert(wadr.end(), t->drift_directions.begin(), t->drift_directions.end());
      wadr.insert(wadr.end(), t->drift_frequencies.begin(), t->drift_frequencies.end());
      ikw(b, 62) = static_cast<std::int32_t>(wadr.size());
      // Every freedom keeps a table, zero where none is given, so that the
      // tables lie at their freedom's place.
      irw(b, 27) = 1;
      for (int k = 1; k <= 6; ++k) {
        const std::vector<float>& d = t->drift[static_cast<std::size_t>(k - 1)];
        irw(b, 27 + k) = d.empty() ? 0 : 1;
        if (d.empty()) {
          wadr.insert(wadr.end(), nd * nf, 0.0F);
        } else {
          wadr.insert(wadr.end(), d.begin(), d.end());
        }
      }
    }
    const auto store = [&](int n, const std::vector<float>& v) {
      if (v.empty()) return;
      const std::span<float> a = floats(n, static_cast<int>(v.size()));
      std::copy(v.begin(), v.end(), a.begin());
    };
    store(34, wico);
    store(35, c1co);
    store(36, c2co);
    store(38, wadr);
  }

  // Body 1's two current parts: nine directions and six columns each, the
  // quadratic part after its header.
  template <class IK, class IR>
  void current_coefficients(IK& ikw, IR& irw) {
    constexpr int kDirections = 9;
    const float step = 0.25F * 3.14159265F;
    for (int part = 1; part <= 2; ++part) {
      const int header = part == 1 ? 0 : 3;
      std::span<float> t = floats(part == 1 ? 35 : 36, header + 7 * kDirections);
      if (part == 2) {
        t[0] = 0.0F;
        t[1] = 100.0F;
        t[2] = 50.0F;
      }
      for (int j = 0; j < kDirections; ++j) {
        const float beta = step * static_cast<float>(j);
        t[static_cast<std::size_t>(header + j)] = beta;
        for (int k = 1; k <= 6; ++k)
          t[static_cast<std::size_t>(header + kDirections * k + j)] =
              current_coefficient(part, k, beta);
      }
      ikw(1, 52 + 2 * part) = kDirections;
      ikw(1, 53 + 2 * part) = 0;
      irw(1, 23 + part) = 1;
    }
  }

  // Body 1's drift tables: directions, frequencies, then six tables.
  template <class IK, class IR>
  void drift_coefficients(IK& ikw, IR& irw) {
    constexpr int kDirections = 9;
    const float step = c_.drift_frequency_step;
    const int kFrequencies = static_cast<int>(std::lround(3.0F / step)) + 1;
    const int kTable = kDirections * kFrequencies;
    std::span<float> t = floats(38, kDirections + kFrequencies + 6 * kTable);
    for (int j = 0; j < kDirections; ++j)
      t[static_cast<std::size_t>(j)] = 0.25F * 3.14159265F * static_cast<float>(j);
    for (int f = 0; f < kFrequencies; ++f)
      t[static_cast<std::size_t>(kDirections + f)] = 0.2F + step * static_cast<float>(f);
    for (int k = 1; k <= 6; ++k) {
      for (int f = 0; f < kFrequencies; ++f) {
        for (int j = 0; j < kDirections; ++j) {
          t[static_cast<std::size_t>(kDirections + kFrequencies + kTable * (k - 1) +
                                     kDirections * f + j)] =
              drift_coefficient(k, t[static_cast<std::size_t>(j)],
                                t[static_cast<std::size_t>(kDirections + f)]);
        }
      }
    }
    ikw(1, 59) = kDirections;
    ikw(1, 60) = kFrequencies;
    ikw(1, 61) = 0;
    ikw(1, 62) = kDirections + kFrequencies;
    irw(1, 28) = c_.heave_drift ? 0 : 1;
    irw(1, 29) = c_.heave_drift ? 0 : 1;
    irw(1, 30) = c_.heave_drift ? 1 : 0;
  }

  // Body 1's drift damping table: three periods, six columns.
  template <class IK, class IR>
  void drift_damping(IK& ikw, IR& irw) {
    constexpr int kPeriods = 3;
    std::span<float> t = floats(57, 7 * kPeriods);
    for (int p = 0; p < kPeriods; ++p) {
      const float T = 5.0F * static_cast<float>(p + 1);
      t[static_cast<std::size_t>(p)] = T;
      for (int k = 1; k <= 6; ++k)
        t[static_cast<std::size_t>(kPeriods * k + p)] = drift_damping_coefficient(k, T);
    }
    ikw(1, 117) = kPeriods;
    ikw(1, 118) = 0;
    irw(1, 44) = 1;
  }

  // Body 1's transfer functions of force group 12: the table record, then
  // its directions, frequencies and six complex tables (directions fastest).
  template <class IK>
  void force_transfer_functions(IK& ikw) {
    constexpr int kDirections = 9, kFrequencies = 7, kTable = kDirections * kFrequencies;
    constexpr int kResponses = 6, kRecordWords = 24;
    std::span<std::int32_t> rec = ints(171, kRecordWords);
    std::span<float> t = floats(172, kDirections + kFrequencies + 2 * kResponses * kTable);
    const auto at = [](int i) { return static_cast<std::size_t>(i); };
    for (int j = 0; j < kDirections; ++j) t[at(j)] = 0.25F * 3.14159265F * static_cast<float>(j);
    for (int f = 0; f < kFrequencies; ++f)
      t[at(kDirections + f)] = 0.2F + 0.5F * static_cast<float>(f);
    for (int k = 1; k <= kResponses; ++k) {
      const int first = 2 * kTable * (k - 1);
      for (int f = 0; f < kFrequencies; ++f)
        for (int j = 0; j < kDirections; ++j) {
          const std::complex<float> h =
              wave_force_transfer(k, t[at(j)], t[at(kDirections + f)]);
          const std::size_t w = at(kDirections + kFrequencies + first + 2 * (kDirections * f + j));
          t[w] = h.real();
          t[w + 1] = h.imag();
        }
      rec[at(5 + k)] = first + 1;
    }
    rec[0] = 12;  // the force group; element 0
    rec[2] = kDirections;
    rec[3] = kFrequencies;
    rec[4] = 0;
    rec[5] = 2 * kResponses * kTable;
    ikw(1, 105) = 1;
    ikw(1, 106) = 0;
  }

  // Body 1's positioning system and its two thrusters (KTHR records of 10
  // words, RTHR records of 24: a thrust column of two points, one
  // direction factor, no forbidden sector).
  template <class IK, class IR>
  void dynamic_positioning(IK& ikw, IR& irw) {
    int iadr = 0, ierr = 0;
    DMSADR(iwa_, 43, iadr, 100, ierr);
    std::span<std::int32_t> k =
        std::span<std::int32_t>(iwa_).subspan(static_cast<std::size_t>(iadr - 1), kKdynWords);
    std::span<float> r = floats(44, 51);
    k[0] = 1;  // on
    k[1] = 1;  // PID controller
    k[4] = 1;  // no wind feed-forward
    k[6] = 1;  // keep the uncompensated force
    put_text(k, 8, "GLOBAL  ", 2);
    k[14] = k[15] = k[16] = 1;
    k[20] = 1;  // allocate
    r[0] = c_.body_position[0];
    r[1] = c_.body_position[1];
    r[2] = c_.body_position[5];
    irw(1, 37) = 1;
    ikw(1, 72) = 1;  // the record's first word
    ikw(1, 73) = 0;
    constexpr int kThrusters = 2, kInts = 10, kReals = 24;
    std::span<std::int32_t> kthr = ints(49, kThrusters * kInts);
    std::span<float> rthr = floats(50, kThrusters * kReals);
    const int list = kNfixbd + 2 * 4;  // after the positioning-element lists (MAXELM 4)
    for (int j = 0; j < kThrusters; ++j) {
      const std::span<std::int32_t> kj = kthr.subspan(static_cast<std::size_t>(kInts * j), kInts);
      const std::span<float> rj = rthr.subspan(static_cast<std::size_t>(kReals * j), kReals);
      write_thruster(kj, rj, {j == 0 ? 10.0F : -10.0F, 0.0F, -5.0F}, 2.0E5F);
      ikw(1, list + 1 + j) = kInts * j + 1;
      ikw(1, list + 2 + 1 + j) = kReals * j + 1;
    }
    ikw(1, 80) = kThrusters;
  }

  // The described bodies' positioning: each body's KDYN and RDYN records
  // one after the other (arrays 43, 44), on, by the PID controller kind
  // whose static gains STADP takes, counteracting the wind, drift and
  // current with the uncompensated force kept, the reference fixed and
  // surge, sway and yaw allocated to the body's azimuthing thrusters
  // (arrays 49, 50: records of 10 integers and 24 reals, a thrust column of
  // two points from 0, one direction factor, 2 s for the whole thrust
  // range, turning 0.5 rad/s).
  template <class IK, class IR>
  void described_positioning(IK& ikw, IR& irw) {
    int iadr = 0, ierr = 0;
    DMSADR(iwa_, 43, iadr, 100, ierr);
    int thrusters = 0, positioned = 0;
    for (const CouplingBody& d : described_) {
      thrusters += static_cast<int>(d.dp.thrusters.size());
      positioned += d.dp.on ? 1 : 0;
    }
    std::span<std::int32_t> kdyn = std::span<std::int32_t>(iwa_).subspan(
        static_cast<std::size_t>(iadr - 1), static_cast<std::size_t>(kKdynWords * positioned));
    constexpr int kRdynWords = 51, kInts = 10, kReals = 24;
    std::span<float> rdyn = floats(44, kRdynWords * positioned);
    std::span<std::int32_t> kthr = ints(49, std::max(kInts * thrusters, 1));
    std::span<float> rthr = floats(50, std::max(kReals * thrusters, 1));
    const int list = kNfixbd + 2 * 4;  // after the positioning-element lists (MAXELM 4)
    int record = 0, thruster = 0;
    for (int b = 1; b <= described(); ++b) {
      const CouplingBody& d = described_[at(b)];
      if (!d.dp.on) continue;
      const std::span<std::int32_t> k =
          kdyn.subspan(static_cast<std::size_t>(kKdynWords * record), kKdynWords);
      const std::span<float> r =
          rdyn.subspan(static_cast<std::size_t>(kRdynWords * record), kRdynWords);
      k[0] = 1;  // on
      k[1] = 1;  // PID controller
      k[4] = 2;  // the wind counteracted
      k[6] = 1;  // keep the uncompensated force
      put_text(k, 8, "GLOBAL  ", 2);
      k[14] = k[15] = k[16] = 1;
      k[20] = 1;  // allocate
      std::copy(d.dp.reference.begin(), d.dp.reference.end(), r.begin());
      std::copy(d.dp.gains.begin(), d.dp.gains.end(), r.begin() + 15);
      time_domain_controller(d, r);
      irw(b, 37) = 1;
      ikw(b, 72) = kKdynWords * record + 1;  // the record's first word
      ikw(b, 73) = kRdynWords * record;
      ++record;
      for (std::size_t j = 0; j < d.dp.thrusters.size(); ++j, ++thruster) {
        const std::span<std::int32_t> kj =
            kthr.subspan(static_cast<std::size_t>(kInts * thruster), kInts);
        const std::span<float> rj =
            rthr.subspan(static_cast<std::size_t>(kReals * thruster), kReals);
        const std::array<float, 4>& t = d.dp.thrusters[j];
        write_thruster(kj, rj, {t[0], t[1], t[2]}, t[3]);
        ikw(b, list + 1 + static_cast<int>(j)) = kInts * thruster + 1;
        ikw(b, list + 2 + 1 + static_cast<int>(j)) = kReals * thruster + 1;
      }
      ikw(b, 80) = static_cast<std::int32_t>(d.dp.thrusters.size());
    }
  }

  // The time-domain PID of a described positioned body in its RDYN record
  // R (words from 1): the proportional gains are the static ones (16-18),
  // the derivative gains 19-21, the integral gains 22-24, the notch filters
  // at the sea's peak frequency (25, Hz), the low-pass position filters at
  // 26-28 (Hz) and 29 the notch's depth (0). With no controller described
  // the derivative gains give 0.7 of critical damping with the body's
  // surge and sway mass and yaw inertia (mass and added mass).
  void time_domain_controller(const CouplingBody& d, std::span<float> r) {
    std::array<float, 3> derivative = d.dp.derivative, integral = d.dp.integral;
    float filter = d.dp.filter;
    if (filter <= 0.0F) {
      const auto added = [&](int k) {
        return d.added_mass.size() == 36 ? d.added_mass[static_cast<std::size_t>(7 * k)] : 0.0F;
      };
      const std::array<float, 3> mass = {d.mass_inertia[0] + added(0),
                                         d.mass_inertia[0] + added(1),
                                         d.mass_inertia[6] + added(5)};
      for (std::size_t k = 0; k < 3; ++k)
        derivative[k] = 1.4F * std::sqrt(std::max(d.dp.gains[k], 0.0F) * mass[k]);
      integral = {};
      filter = 0.2F;
    }
    std::copy(derivative.begin(), derivative.end(), r.begin() + 18);
    std::copy(integral.begin(), integral.end(), r.begin() + 21);
    r[24] = c_.sea[1] > 0.0F ? 1.0F / c_.sea[1] : 0.1F;
    r[25] = r[26] = r[27] = filter;
    r[28] = 0.0F;
  }

  // Body 1's tanks: the integer records (kind, table length, first real,
  // tank number) and the real records (centre, masses, density, last
  // update, table).
  template <class IK>
  void tanks(IK& ikw) {
    std::vector<std::int32_t> itdm;
    std::vector<float> rtdm;
    for (int b = 1; b <= described(); ++b) {
      const std::vector<CouplingTank>& body_tanks = described_[at(b)].tanks;
      ikw(b, 119) = static_cast<std::int32_t>(itdm.size()) / 10 + 1;
      ikw(b, 120) = static_cast<std::int32_t>(body_tanks.size());
      for (const CouplingTank& t : body_tanks) {
        const int D = static_cast<int>(std::min(t.times.size(), t.rates.size()));
        const int number = static_cast<int>(itdm.size()) / 10 + 1;
        const bool computed = t.kind == 2;
        const auto nparts = static_cast<std::int32_t>(computed ? t.parts.size() : 0);
        itdm.insert(itdm.end(), {computed ? 2 : 1, D, static_cast<std::int32_t>(rtdm.size()) + 1, 0,
                                 0, 0, nparts, computed ? 9 : 0, 0, number});
        rtdm.insert(rtdm.end(), {t.centre[0], t.centre[1], t.centre[2], 0.0F, t.lowest, t.highest,
                                 0.0F, 0.0F, t.density, t.time, t.mass});
        rtdm.insert(rtdm.end(), t.times.begin(), t.times.begin() + D);
        rtdm.insert(rtdm.end(), t.rates.begin(), t.rates.begin() + D);
        if (computed) {
          // The tank axes the body's (the direction matrix the identity,
          // orientation code -1), the centre computed from the origin on.
          rtdm.insert(rtdm.end(), {1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F, 0.0F, 1.0F, 0.0F,
                                   t.centre[0], t.centre[1], t.centre[2], -1.0F});
          for (const std::array<float, 9>& part : t.parts)
            rtdm.insert(rtdm.end(), part.begin(), part.end());
        }
      }
    }
    const std::span<std::int32_t> ia = ints(58, static_cast<int>(itdm.size()));
    std::copy(itdm.begin(), itdm.end(), ia.begin());
    const std::span<float> ra = floats(59, static_cast<int>(rtdm.size()));
    std::copy(rtdm.begin(), rtdm.end(), ra.begin());
  }

  // Body 1's hydrostatic stiffness (array 29: 6 reference values, then K by
  // columns): heave, roll and pitch of a floater of its waterplane area and
  // its roll and pitch stiffness. The reference lies where
  // the restoring force holds the weight at the body's position: the force
  // is -T0^T K (x - ref) with T0 the rotation without heading, so K (x -
  // ref) must be T0 times the weight in body axes.
  void floating_body(const CouplingBody& d, std::int32_t& on, std::span<const float> pos,
                     std::span<const float> cog, float mass, std::span<float> stif) {
    on = 1;
    const float g = 9.81F, rho = 1025.0F;
    std::array<float, 6> k = {0.0F, 0.0F, rho * g * d.waterplane_area,
                              d.roll_pitch_stiffness[0], d.roll_pitch_stiffness[1], 0.0F};
    std::array<float, 9> G{}, T0{};
    std::array<float, 6> sc{};
    EULMTS(pos.subspan(3, 3), sc, G);
    const std::array<float, 3> level = {pos[3], pos[4], 0.0F};
    EULMTS(level, sc, T0);
    std::array<float, 6> w{};
    GRVFOR(cog, mass, g, G, w);
    for (std::size_t i = 0; i < 6; ++i) stif[i] = pos[i];
    for (std::size_t i = 2; i < 5; ++i) {
      const std::size_t half = i < 3 ? 0 : 3, row = i - half;
      float v = 0.0F;
      for (std::size_t j = 0; j < 3; ++j) v += T0[row + 3 * j] * w[half + j];
      stif[i] -= v / k[i];
      stif[6 + 7 * i] = k[i];
    }
    // A level body lifted by the excess: its heave reference rises.
    stif[2] += d.excess_buoyancy / k[2];
  }

  // The line systems of body 1: the line index record, its integer and
  // real tables, the cable solver's index table and pools, the attachments
  // and the result channels.
  void mooring_lines() {
    const int nsys = line_systems();
    if (nsys <= 0) return;
    const double pi = std::acos(-1.0);
    constexpr double kAnchor = 400.0, kFair = 30.0, kAnchorZ = -150.0, kFairZ = -10.0;
    const int nel = kLineElements, nnod = nel + 1;
    CableLineTables T;
    std::vector<std::int32_t> attint;
    std::vector<float> attreal;
    for (int s = 0; s < c_.mooring_lines; ++s) {
      const double th = 2.0 * pi * s / c_.mooring_lines, turn = c_.line_centre[3];
      std::vector<double> coord;
      for (int k = 0; k < nnod; ++k) {
        const double t = static_cast<double>(k) / nel;
        const double r = kAnchor + t * (kFair - kAnchor);
        coord.insert(coord.end(), {c_.line_centre[0] + r * std::cos(th + turn),
                                   c_.line_centre[1] + r * std::sin(th + turn),
                                   c_.line_centre[2] + kAnchorZ + t * (kFairZ - kAnchorZ) -
                                       40.0 * t * (1 - t)});
      }
      append_cable_line(T, coord, nel, 450.0, 30);
      // Word 12 of the system record: 1 exports the system to the federation.
      if (c_.export_lines) T.sysrec[T.sysrec.size() - 22 + 11] = 1;
      attint.insert(attint.end(), {s + 1, s + 1, nel, 2, nnod, 0});
      attreal.insert(attreal.end(), {0, 0, 0, 0, 0, 0, 0, static_cast<float>(kFair * std::cos(th)),
                                     static_cast<float>(kFair * std::sin(th)),
                                     static_cast<float>(kFairZ)});
    }
    // The described lines, body by body, each of a cross section of its
    // own after the writer's chain (section 1).
    std::vector<float> sections = {1200.0F, 0.0F, 0.0F, 0.0F}, stiffness = {5.0E8F};
    for (int b = 1; b <= described(); ++b) {
      const CouplingBody& d = described_[at(b)];
      std::array<float, 9> G{};
      std::array<float, 6> sc{};
      EULMTS(std::span<const float>(d.position).subspan(3, 3), sc, G);
      for (const CouplingLine& l : d.tables.lines) {
        // The fairlead where the body's initial position puts it; the
        // nodes on the chord from the anchor, sagging by the parabola of
        // the line's length.
        std::array<double, 3> top{};
        for (std::size_t i = 0; i < 3; ++i) {
          top[i] = d.position[i];
          for (std::size_t j = 0; j < 3; ++j) top[i] += G[i + 3 * j] * l.fairlead[j];
        }
        const double chord =
            std::hypot(top[0] - l.anchor[0], top[1] - l.anchor[1], top[2] - l.anchor[2]);
        const double sag =
            l.length > chord ? std::sqrt(3.0 * chord * (l.length - chord) / 8.0) : 0.0;
        std::vector<double> coord;
        for (int k = 0; k <= l.elements; ++k) {
          const double t = static_cast<double>(k) / l.elements;
          for (std::size_t i = 0; i < 3; ++i)
            coord.push_back(l.anchor[i] + t * (top[i] - l.anchor[i]) -
                            (i == 2 ? 4.0 * sag * t * (1 - t) : 0.0));
        }
        const int section = static_cast<int>(stiffness.size()) + 1;
        sections.insert(sections.end(), {l.weight, l.buoyancy, l.cdn, l.cdt});
        stiffness.push_back(l.ea);
        append_cable_line(T, coord, l.elements, l.length, 30, section);
        const int system = static_cast<int>(T.ibot.size());
        if (c_.export_lines) T.sysrec[T.sysrec.size() - 22 + 11] = 1;
        attint.insert(attint.end(), {system, system, l.elements, 2, l.elements + 1, 0});
        attreal.insert(attreal.end(),
                       {0, 0, 0, 0, 0, 0, 0, static_cast<float>(l.fairlead[0]),
                        static_cast<float>(l.fairlead[1]), static_cast<float>(l.fairlead[2])});
      }
    }
    // The line index record: integer positions 1 (cross-section leading
    // dimension), 2 (records), 7 (spring types), 8 (bottom switches), then
    // real positions 1 (bottom records), 3 (cross sections), 4 (axial
    // stiffness), 8 (tolerances).
    std::vector<std::int32_t> index(2 * kLineIndexWords, 1), lint;
    std::vector<float> lreal;
    const auto put_li = [&](int w, const std::vector<std::int32_t>& v) {
      index[static_cast<std::size_t>(w - 1)] = static_cast<std::int32_t>(lint.size()) + 1;
      lint.insert(lint.end(), v.begin(), v.end());
    };
    const auto put_lr = [&](int w, const std::vector<float>& v) {
      index[static_cast<std::size_t>(kLineIndexWords + w - 1)] = static_cast<std::int32_t>(lreal.size()) + 1;
      lreal.insert(lreal.end(), v.begin(), v.end());
    };
    put_li(1, {4});
    put_li(2, T.sysrec);
    put_li(7, {1, 1});
    put_li(8, T.ibot);
    put_lr(1, T.botrec);
    put_lr(3, sections);
    put_lr(4, stiffness);
    put_lr(8, T.tol);
    const auto copy_ints = [&](int n, const std::vector<std::int32_t>& v) {
      const std::span<std::int32_t> a = ints(n, static_cast<int>(std::max<std::size_t>(v.size(), 1)));
      std::copy(v.begin(), v.end(), a.begin());
    };
    const auto copy_reals = [&](int n, const std::vector<float>& v) {
      const std::span<float> a = floats(n, static_cast<int>(std::max<std::size_t>(v.size(), 1)));
      std::copy(v.begin(), v.end(), a.begin());
    };
    copy_ints(73, index);
    copy_ints(74, lint);
    copy_reals(75, lreal);
    copy_ints(95, T.index);
    copy_ints(96, T.ipool);
    copy_reals(97, T.rpool);
    int iadr = 0, ierr = 0;
    DEFAL1(iwa_, 98, static_cast<int>(T.dpool.size()), 2, iadr, 100, ierr);
    // A double array's address counts doubles.
    std::copy(T.dpool.begin(), T.dpool.end(),
              reinterpret_cast<double*>(iwa_.data()) + static_cast<std::size_t>(iadr - 1));
    copy_ints(77, attint);
    copy_reals(78, attreal);
  }

  // The element-result store of the bodies' lines and thrusters (arrays
  // 151, 152): each body's channels after those of the bodies before it,
  // seven per line and thruster, the store large enough for all of them.
  // A body's index record holds the word of its first channel and its
  // counts of coupling elements, positioning elements, thrusters and lines:
  // the force summation files the thrusters after the first two, the cable
  // solver the lines after all three.
  void element_results() {
    int items = 0;
    for (int b = 1; b <= nbody_; ++b) items += lines_of(b) + thrusters_of(b);
    if (items == 0) return;
    const std::span<std::int32_t> channels = ints(151, 7 * nbody_);
    int first = 1;
    for (int b = 1; b <= nbody_; ++b) {
      const std::span<std::int32_t> index = channels.subspan(7 * at(b), 7);
      index[0] = first;
      index[3] = thrusters_of(b);
      index[4] = lines_of(b);
      first += 7 * (lines_of(b) + thrusters_of(b));
    }
    floats(152, 7 * first);
  }
  int thrusters_of(int b) const {
    if (b == 1 && c_.dynamic_positioning) return 2;
    return b <= described() ? static_cast<int>(described_[at(b)].dp.thrusters.size()) : 0;
  }

  // Words of the element arrays 51, 52 (records), 92, 93 (depth-table index
  // list and tables) and 94 (transforms); one word each without elements.
  int dhf_words(int a) const {
    if (!c_.dhf_elements) return 1;
    switch (a) {
      case 51: return 16;
      case 52: return 40;
      case 92: return 3;
      case 93: return 23;
      case 94: return 18;
      default: return 1;
    }
  }
  std::span<std::int32_t> placed(int n) {
    int iadr = 0;
    const int words = dhf_words(n);
    int ierr = 0;
    DMSADR(iwa_, n, iadr, 100, ierr);
    return std::span<std::int32_t>(iwa_).subspan(static_cast<std::size_t>(iadr - 1),
                                                 static_cast<std::size_t>(words));
  }
  void dhf_elements() {
    std::span<std::int32_t> k = placed(51);
    const std::span<std::int32_t> rw = placed(52);
    std::span<float> r(reinterpret_cast<float*>(rw.data()), rw.size());
    std::span<std::int32_t> idx = placed(92);
    const std::span<std::int32_t> tw = placed(93);
    std::span<float> tab(reinterpret_cast<float*>(tw.data()), tw.size());
    const std::span<std::int32_t> xw = placed(94);
    std::span<float> t(reinterpret_cast<float*>(xw.data()), xw.size());
    // Element 1: a point mass whose volume flag keeps it out of the added mass.
    k[0] = 0;
    k[4] = 0;
    r[1] = 2000.0F;
    r[4] = -5.0F;
    r[7] = -5.0F;
    for (int i = 17; i < 20; ++i) r[static_cast<std::size_t>(i)] = 1000.0F;
    // Element 2: a member in two strips under depth table 1.
    k[8] = 2;
    k[10] = 1;
    k[12] = 1;
    const float member[20] = {0.5F, 100.0F, -5.0F, 0.0F, -2.0F, 5.0F, 0.0F, -2.0F, 0, 0,
                              0,    0,      0,     0,    0,     0,    0,    10.0F, 20.0F, 30.0F};
    std::copy(member, member + 20, r.begin() + 20);
    idx[0] = 2;
    idx[1] = 1;
    idx[2] = 1;
    // z0, two depths, ten columns of factors 0.5.
    tab[0] = 0.0F;
    tab[1] = -100.0F;
    tab[2] = 100.0F;
    std::fill(tab.begin() + 3, tab.end(), 0.5F);
    for (int e = 0; e < 2; ++e)
      for (int i = 0; i < 3; ++i) t[static_cast<std::size_t>(9 * e + 4 * i)] = 1.0F;
  }

  void waves() {
    std::span<std::int32_t> irr = ints(60, 14);
    irr[4] = 22;   // wind sea from H and T
    irr[10] = 1;
    irr[11] = 1;
    irr[12] = 1;   // one wind-sea direction
    irr[13] = 0;   // no swell
    std::span<float> sp1 = floats(61, 7);
    sp1[0] = c_.sea[0];
    sp1[1] = c_.sea[1];
    std::span<float> dr1 = floats(62, 2);
    dr1[0] = c_.sea[2];
    dr1[1] = 2.0F;
    floats(63, 7);
    floats(64, 2);
    std::span<std::int32_t> reg = ints(65, 6);
    reg[4] = 1;
    reg[5] = 1;
    std::span<float> rr = floats(66, 4);
    rr[0] = 2.0F;
    rr[1] = 10.0F;
    rr[2] = c_.regular_phase;
    rr[3] = 0.3F;
  }

  void currents() {
    std::span<std::int32_t> cp = ints(67, 2 * kCurrentRecordWords);
    const int levels = c_.current_profile.empty() ? 3 : static_cast<int>(c_.current_profile.size());
    cp[4] = levels;
    cp[5] = 1;
    cp[6] = 0;
    std::span<std::int32_t> file = cp.subspan(kCurrentRecordWords);
    file[6] = 1;
    std::fill(file.begin() + 7, file.end(), pack4("    "));
    pack_text(c_.current_file, file.subspan(7, std::min<std::size_t>(
                                                   64, (c_.current_file.size() + 3) / 4)));
    // The levels by columns: z, then x and y velocity, then unused.
    std::span<float> prof = floats(68, 4 * levels);
    const float v[12] = {0.0F, -50.0F, -350.0F, 1.0F, 0.8F, 0.2F, 0.2F, 0.1F, 0.0F, 0, 0, 0};
    if (c_.current_profile.empty()) std::copy(v, v + 12, prof.begin());
    for (std::size_t l = 0; l < c_.current_profile.size(); ++l)
      for (std::size_t i = 0; i < 3; ++i)
        prof[static_cast<std::size_t>(levels) * i + l] = c_.current_profile[l][i];
  }

  void series() {
    std::span<std::int32_t> ctl = ints(650, 30);
    ctl[1] = c_.wave_method;
    ctl[5] = c_.wave_components;
    ctl[2] = 2;
    // The FFT exponent of the pregenerated series: 2^m steps.
    ctl[14] = std::bit_width(static_cast<unsigned>(std::max(c_.series_steps, 1))) - 1;
    ctl[15] = c_.series_steps;
    ctl[16] = 10;  // lowest wind-sea grid index
    ctl[18] = 20;  // wind-sea components
    ctl[7] = c_.wind_kind != 0 ? 2 : 0;
    ctl[9] = 12345;
    ctl[27] = kWindComponents;
    std::span<std::int32_t> sim = ints(657, 20);
    sim[1] = c_.last_body_step;
    sim[2] = c_.last_body_step;
    sim[15] = c_.wave_export ? 1 : 0;
    // The body time series in blocks of nbuf values covering the series.
    sim[7] = kSeriesRecord;
    sim[8] = 40;
    sim[9] = c_.nbuf;
    sim[10] = c_.nbuf > 0 ? (c_.series_steps + c_.nbuf - 1) / c_.nbuf : 1;
    sim[11] = c_.nbuf > 0 ? c_.series_steps - (sim[10] - 1) * c_.nbuf : 0;
    std::span<std::int32_t> a655 = ints(655, 2 * kSeriesRecord * (nbody_ + 1));
    for (int b = 0; b < nbody_; ++b) {
      a655[static_cast<std::size_t>(2 * kSeriesRecord * b + 49)] = 1;
      a655[static_cast<std::size_t>(2 * kSeriesRecord * b + 57)] = 20;
    }
    if (c_.computed_drift) a655[32] = 1;
    std::span<std::int32_t> a653 = ints(653, kSeriesRecord * nbody_);
    if (c_.wind_kind != 0) a653[0] = 2;
    // The time-domain switches of body 1's restoring and damping models
    // (codes 9 and 10) follow its static ones.
    if (c_.computed_drift) a653[16] = 2;
    // The described bodies' models act in the time domain as in the
    // static analysis: restoring, damping, drift computed from the tables,
    // wind from the profile and the current relative to the body.
    for (int b = 1; b <= described(); ++b) {
      const CouplingBody& d = described_[at(b)];
      const std::size_t o = at(b) * kSeriesRecord, src = 2 * o;
      const auto on = [&](int code) { a653[o + static_cast<std::size_t>(code - 1)] = 2; };
      if (d.floating) on(9);
      if (d.dp.on) {
        // The positioning system: its thrusters and their controller.
        on(26);
        on(23);
      }
      if (d.heave_damping > 0.0F) on(10);
      if (!d.tables.drift_directions.empty() && !c_.drift_coefficients) {
        on(17);
        a655[src + 32] = 1;
      }
      if (!d.tables.wind.directions.empty() && c_.wind.speed > 0.0F) {
        on(13);
        a655[src + 24] = 1;
      }
      if (!d.tables.current_linear.directions.empty()) {
        on(14);
        a655[src + 26] = 2;
      }
      if (!d.tables.current_quadratic.directions.empty()) {
        on(15);
        a655[src + 28] = 2;
      }
    }
    // The component store holds no items: an empty directory of (count,
    // first item) per code and owner, the items' identifiers, no code paged.
    ints(651, 2 * kSeriesRecord * (nbody_ + 1));
    ints(652, sim[8]);
    ints(654, kSeriesRecord);
    // The body equation system of unconnected bodies: each body a group of
    // its own with a 6 x 6 mass block and a 6-vector, then each body's
    // three force 6-vectors, its 6 x 6 stiffness and a 6-vector.
    std::span<std::int32_t> eq = ints(691, 50);
    eq[0] = nbody_;
    eq[1] = nbody_;
    eq[2] = 6 * nbody_;
    std::span<std::int32_t> starts = ints(692, nbody_ + 1), members = ints(693, nbody_);
    std::span<std::int32_t> blocks = ints(706, 3 * nbody_);
    for (int g = 0; g <= nbody_; ++g) starts[static_cast<std::size_t>(g)] = g + 1;
    for (int g = 0; g < nbody_; ++g) {
      members[static_cast<std::size_t>(g)] = g + 1;
      blocks[static_cast<std::size_t>(3 * g)] = 36 * g + 1;
      blocks[static_cast<std::size_t>(3 * g + 1)] = 6 * g + 1;
      blocks[static_cast<std::size_t>(3 * g + 2)] = 6;
    }
    // The mooring lines' force sum on each body.
    floats(86, 6 * nbody_);
    for (const auto& [n, count] : {std::pair<int, int>{707, 36 * nbody_}, {708, 6 * nbody_},
                                   {709, 18 * nbody_}, {710, 36 * nbody_}, {711, 6 * nbody_}}) {
      int iadr = 0, ierr = 0;
      DEFAL1(iwa_, n, count, 2, iadr, 100, ierr);
    }
    ints(659, 2 * kSeriesTable);
    floats(716, 4 * kWindComponents * kWindComponents * nbody_);
    floats(717, (2 * kWindComponents + 2) * nbody_);
    std::span<float> simr = floats(658, 10);
    simr[0] = c_.dthf;
    const float dw = 6.2831855F / (static_cast<float>(c_.series_steps) * c_.dthf);
    std::span<float> frq = floats(760, 5);
    frq[0] = dw;
    frq[1] = 11.0F * dw;
    frq[2] = 30.0F * dw;
    floats(761, 1)[0] = c_.sea[2];
    floats(762, 1);
    if (c_.wave_method == 3) cosine_components(ctl[5]);
    if (c_.sea_components && (c_.wave_method == 1 || c_.wave_method == 2)) {
      fft_components(ctl, frq);
    } else {
      // The components: one two-word entry (real, imaginary) each.
      std::span<float> c1 = complexes(763, 20);
      for (int r = 0; r < 20; ++r) {
        c1[static_cast<std::size_t>(2 * r)] = 0.01F * (r + 1);
        c1[static_cast<std::size_t>(2 * r + 1)] = -0.005F * (r + 1);
      }
    }
    complexes(764, 1);
  }

  // The wind sea's Fourier components of the FFT methods, as the dynamic
  // module's own pre-stochastic phase makes them: the spectrum of the
  // irregular condition on the grid of the pregenerated series (step
  // dw = 2 pi / (N DTHF), at most N / 2 ordinates over its significant
  // range), each component sqrt(S (N dw / 2)) at a phase of a fixed random
  // sequence (array 763, the one direction of the condition); the grid index
  // of the lowest frequency and the count in array 650 words 17 and 19, the
  // frequencies in array 760 (step, lowest and highest; no swell) and
  // array 767 (step and first).
  void fft_components(std::span<std::int32_t> ctl, std::span<float> frq) {
    const int nwf = std::max(c_.series_steps, 2);
    float dw = frq[0];
    int n = nwf / 2, code = 0, ierr = 0;
    std::vector<float> S(2 * static_cast<std::size_t>(n)), epar(6);
    const std::array<float, 7> par = {c_.sea[0], c_.sea[1], 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
    float wmin = 100.0F, wmax = 0.0F;
    WAMSPC(22, n, par, 1, code, 9.81F, S, dw, wmin, wmax, epar, kUnitStderr, ierr);
    n = std::clamp(n, 1, nwf / 2);
    const float scale = static_cast<float>(nwf) * dw / 2.0F;
    const std::span<float> a = complexes(763, n);
    std::uint32_t seed = 12345U;
    for (int j = 0; j < n; ++j) {
      seed = 1664525U * seed + 1013904223U;
      const float phase = 6.2831855F * static_cast<float>(seed >> 8) / 16777216.0F;
      const float amplitude =
          std::sqrt(std::max(S[static_cast<std::size_t>(j)], 0.0F) * scale);
      a[2 * static_cast<std::size_t>(j)] = amplitude * std::cos(phase);
      a[2 * static_cast<std::size_t>(j) + 1] = amplitude * std::sin(phase);
    }
    ctl[16] = static_cast<std::int32_t>(wmin / dw + 0.01F);
    ctl[18] = n;
    frq[1] = wmin;
    frq[2] = wmin + static_cast<float>(n - 1) * dw;
    frq[3] = frq[4] = 0.0F;
    // The frequency record the body model's wave evaluators take the
    // components' frequencies from: step and first of the wind sea, first
    // and step of the (empty) swell.
    std::span<float> f = floats(767, 6);
    f[0] = dw;
    f[1] = wmin;
    f[5] = dw;
  }

  // The wind sea's components of the cosine-series method: the spectrum of
  // the irregular condition at COMPONENTS frequencies over its significant
  // range, each an amplitude sqrt(2 S dw) at a phase of a fixed random
  // sequence (array 765; 766 the swell's, none), and the frequency record
  // (array 767: step and first frequency of the wind sea). COMPONENTS
  // becomes the count the spectrum's grid holds.
  void cosine_components(std::int32_t& components) {
    const int wanted = std::max(components, 2);
    int code = 0, ierr = 0;
    std::vector<float> epar(6);
    const std::array<float, 7> par = {c_.sea[0], c_.sea[1], 0.0F, 0.0F, 0.0F, 0.0F, 0.0F};
    // The significant range on a fine grid, then the components spread
    // over it.
    int n = 10000;
    std::vector<float> S(2 * static_cast<std::size_t>(n));
    float dw = 0.001F, wmin = 100.0F, wmax = 0.0F;
    WAMSPC(22, n, par, 1, code, 9.81F, S, dw, wmin, wmax, epar, kUnitStderr, ierr);
    n = wanted;
    // A hair wider than the range, so that the grid covers it.
    dw = 1.0001F * (wmax - wmin) / static_cast<float>(wanted - 1);
    S.assign(2 * static_cast<std::size_t>(n), 0.0F);
    WAMSPC(22, n, par, 1, code, 9.81F, S, dw, wmin, wmax, epar, kUnitStderr, ierr);
    n = std::clamp(n, 1, wanted);
    components = n;
    const std::span<float> a = complexes(765, n);
    std::uint32_t seed = 12345U;
    for (int j = 0; j < n; ++j) {
      seed = 1664525U * seed + 1013904223U;
      const float phase = 6.2831855F * static_cast<float>(seed >> 8) / 16777216.0F;
      const float amplitude = std::sqrt(2.0F * std::max(S[static_cast<std::size_t>(j)], 0.0F) * dw);
      a[2 * static_cast<std::size_t>(j)] = amplitude * std::cos(phase);
      a[2 * static_cast<std::size_t>(j) + 1] = amplitude * std::sin(phase);
    }
    complexes(766, 1);
    std::span<float> f = floats(767, 6);
    f[0] = dw;
    f[1] = S[static_cast<std::size_t>(components)];
  }

  // The item tables the body program keeps even when it has no items of a
  // kind, which the coupled export looks up: one word each when not filled.
  void empty_tables() {
    std::vector<int> numbers = {37, 73, 74, 75, 77, 78, 90, 91, 95, 96, 98, 99, 152,
                                154, 155, 156, 157, 158, 767};
    for (int n = 41; n <= 54; ++n) numbers.push_back(n);
    // Body 1's diffraction record and reals, the other bodies' zero.
    if (c_.diffraction != std::array<std::int32_t, 7>{} || c_.diffraction_reals != std::array<float, 5>{}) {
      const std::span<std::int32_t> rec = ints(155, 7 * nbody_);
      std::copy(c_.diffraction.begin(), c_.diffraction.end(), rec.begin());
      const std::span<float> reals = floats(156, 5 * nbody_);
      std::copy(c_.diffraction_reals.begin(), c_.diffraction_reals.end(), reals.begin());
    }
    // The body force records: each body's first entry, no entries.
    if (DMSINF(iwa_, 151, 1) <= 0) {
      const std::span<std::int32_t> a151 = ints(151, 7 * nbody_);
      for (int b = 0; b < nbody_; ++b) a151[static_cast<std::size_t>(7 * b)] = 1;
    }
    for (const int n : numbers) {
      if (DMSINF(iwa_, n, 1) <= 0) ints(n, 1);
    }
    // The pregenerated-data control records, which the static set-up of
    // the coupled export also reads (and clears the wave method of): the
    // initial-condition file holds them zero.
    if (DMSINF(iwa_, 650, 1) <= 0) ints(650, 30);
    if (DMSINF(iwa_, 657, 1) <= 0) ints(657, 20);
  }

  // The one external force's text: its remote object, series file or library.
  const std::string& external_force() const {
    if (!c_.imported_force.empty()) return c_.imported_force;
    return c_.force_series.empty() ? c_.user_force_library : c_.force_series;
  }

  // The bodies a description gives (body 1 and the further ones) and body
  // b's place in them.
  int described() const { return static_cast<int>(described_.size()); }
  // The line systems holding body b (the writer's pattern on body 1, then
  // the described lines) and all of them.
  int lines_of(int b) const {
    const int own = b <= described() ? static_cast<int>(described_[at(b)].tables.lines.size()) : 0;
    return own + (b == 1 ? std::max(c_.mooring_lines, 0) : 0);
  }
  int line_systems() const {
    int n = 0;
    for (int b = 1; b <= nbody_; ++b) n += lines_of(b);
    return n;
  }
  static std::size_t at(int b) { return static_cast<std::size_t>(b - 1); }

  const CouplingFixture& c_;
  std::vector<CouplingBody> described_;
  std::vector<std::int32_t> iwa_;
  int nbody_ = 1;
};

// Writes the database in `words` on `unit`: control data at record 1, the
// stored arrays after them, the control data again with their addresses.
int write_coupling_database(std::vector<std::int32_t> words, int unit, const std::string& path) {
  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  if (const int ios = unit_open(unit, path, how); ios != 0) return ios;
  int ierr = 0;
  const int control_records = (words[1] + kRecordWords - 1) / kRecordWords;
  DMSFIL(words, unit, control_records + 1, 100, ierr);
  // Array 890 is the body program's work space: not stored.
  DMSASG(words, unit, 11, -889, 0, 0, 0, 100, ierr);
  DMSSTO(words, 11, -889, 0, 0, 0, 100, ierr);
  int rec = INSPAR(3);
  DMSDMP(words, unit, rec, 100, ierr);
  const int ios = unit_close(unit, kCloseKeep);
  return ierr != 0 ? ierr : ios;
}

int write_time_series_file(const std::string& path) {
  const int unit = INSPAR(43);
  UnitOpen how;
  how.status = kOpenUnknown;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  if (const int ios = unit_open(unit, path, how); ios != 0) return ios;
  std::array<std::int32_t, 10> key = {0, kSeriesTable, 0, 0, 1, 0, 2, 0, 0, unit};
  std::array<std::string, 1> names = {"TSF   "};
  std::vector<std::int32_t> mfp(2 * kSeriesTable);
  int ierr = 0;
  PUTKAR(unit, key, names, mfp, 4, ierr);
  const int ios = unit_close(unit, kCloseKeep);
  return ierr != 0 ? ierr : ios;
}

}  // namespace

float current_coefficient(int part, int k, float beta) {
  static constexpr float base[2][6] = {{2.0E4F, -1.0E4F, 500.0F, 5.0E4F, -3.0E4F, 1.0E5F},
                                       {3.0E4F, 1.5E4F, -800.0F, -4.0E4F, 2.0E4F, -6.0E4F}};
  static constexpr float slope[2][6] = {{1.0E3F, 2.0E3F, 0.0F, -1.0E3F, 5.0E2F, -2.0E4F},
                                        {-2.0E3F, 1.0E3F, 10.0F, 3.0E3F, -1.0E3F, 1.0E4F}};
  const std::size_t p = static_cast<std::size_t>(part - 1), c = static_cast<std::size_t>(k - 1);
  return base[p][c] + slope[p][c] * beta;
}

float drift_coefficient(int k, float beta, float w) {
  if (k == 1) return 3.0E4F;
  return 1.0E3F * static_cast<float>(k) * (1.0F + 0.5F * beta - 0.3F * w);
}

float drift_damping_coefficient(int k, float T) {
  return 0.01F * static_cast<float>(k) + 0.002F * T;
}

std::complex<float> wave_force_transfer(int k, float beta, float w) {
  const float K = static_cast<float>(k);
  return std::polar(1.0E4F * K * (1.0F + 0.2F * beta) + 3.0E3F * w, 0.4F * K - 1.0F);
}

void append_cable_line(CableLineTables& T, const std::vector<double>& coord, int nel, double length,
                       int maxit, int section) {
  const int nnod = nel + 1, neq = 3 * (nnod - 2), nbw = 6;
  const std::size_t first = T.index.size();
  T.index.resize(first + 3 * static_cast<std::size_t>(kCableIndexRows), 1);
  const auto row = [&](int kind, int r) -> std::int32_t& {
    return T.index[first + static_cast<std::size_t>(kCableIndexRows * (kind - 1) + r - 1)];
  };
  const auto put_i = [&](int r, const std::vector<std::int32_t>& v) {
    row(1, r) = static_cast<std::int32_t>(T.ipool.size()) + 1;
    T.ipool.insert(T.ipool.end(), v.begin(), v.end());
  };
  const auto put_r = [&](int r, const std::vector<float>& v) {
    row(2, r) = static_cast<std::int32_t>(T.rpool.size()) + 1;
    T.rpool.insert(T.rpool.end(), v.begin(), v.end());
  };
  const auto put_d = [&](int r, const std::vector<double>& v) {
    row(3, r) = static_cast<std::int32_t>(T.dpool.size()) + 1;
    T.dpool.insert(T.dpool.end(), v.begin(), v.end());
  };
  std::vector<std::int32_t> ieqn, inod;
  int eq = 0;
  for (int k = 0; k < nnod; ++k)
    for (int d = 0; d < 3; ++d) ieqn.push_back(k == 0 || k == nel ? 0 : ++eq);
  for (int e = 1; e <= nel; ++e) inod.insert(inod.end(), {e, e + 1});
  put_i(1, {});
  put_i(2, std::vector<std::int32_t>(nel, 0));
  put_i(3, std::vector<std::int32_t>(nel, section));
  put_i(4, ieqn);
  put_i(5, std::vector<std::int32_t>(3 * nnod, 0));
  put_i(6, inod);
  put_i(7, {});
  put_i(8, std::vector<std::int32_t>(6, 0));
  put_i(9, {});
  put_r(1, std::vector<float>(nel, static_cast<float>(length / nel)));
  put_r(4, std::vector<float>(3 * nel, 0.0F));
  put_r(5, std::vector<float>(10, 0.0F));
  put_r(6, std::vector<float>(8, 0.0F));
  for (int r = 7; r <= 10; ++r) put_r(r, std::vector<float>(nnod, 0.0F));
  put_d(1, coord);
  put_d(2, std::vector<double>(6 * nel, 0.0));
  put_d(3, {});
  put_d(4, coord);
  put_d(5, {0.0});
  put_d(6, std::vector<double>(neq, 0.0));
  put_d(7, std::vector<double>(static_cast<std::size_t>(neq) * nbw, 0.0));
  put_d(8, std::vector<double>(neq, 0.0));
  put_d(9, std::vector<double>(neq, 0.0));
  std::vector<std::int32_t> rec(22, 0);
  rec[3] = nel;
  rec[5] = nnod;
  rec[6] = 3 * nnod;
  rec[8] = neq;
  rec[9] = nbw;
  rec[13] = rec[16] = 2;
  rec[14] = rec[17] = 10;
  rec[15] = rec[18] = 1;
  rec[19] = maxit;
  T.sysrec.insert(T.sysrec.end(), rec.begin(), rec.end());
  T.ibot.push_back(0);
  T.botrec.insert(T.botrec.end(), 12, 0.0F);
  T.tol.insert(T.tol.end(), {1.0E-3F, 1.0E-7F});
}

std::vector<std::int32_t> coupling_database(const CouplingFixture& c, bool pregenerated) {
  return CouplingDatabase(c).build(pregenerated);
}

int write_coupling_files(const CouplingFixture& c, const std::string& ifnini,
                         const std::string& ifnpre, const std::string& ifntsf) {
  if (!ifnini.empty()) {
    if (const int st = write_coupling_database(coupling_database(c, false), INSPAR(41), ifnini))
      return st;
  }
  if (!ifnpre.empty()) {
    if (const int st = write_coupling_database(coupling_database(c, true), INSPAR(42), ifnpre))
      return st;
  }
  if (!ifntsf.empty()) return write_time_series_file(ifntsf);
  return 0;
}

}  // namespace tendra
