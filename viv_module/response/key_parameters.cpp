/*
 * Works out how the current flows past each element of the line and which modes it may excite.
 * INIVIV drives the sequence: it takes views of the model arrays, sizes the per-element results in
 * the run, assigns the vertical zones, fills the flow numbers, and reduces these to means, a list
 * of candidate modes and a plot. The order matters, because the means read both the zones and the
 * Strouhal numbers, and the mode test reads the Strouhal numbers. A failing step ends the sequence
 * with IERR -1.
 */
#include "viv_module/response/key_parameters.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "viv_module/input/property_checks.h"
#include "viv_module/response/model_plots.h"
#include "viv_module/response/response_steps.h"

namespace tendra {

namespace {

// Sea water, degrees Celsius against m^2/s.
constexpr std::array<float, 6> kKinvisTemperature{0.0F, 5.0F, 10.0F, 15.0F, 20.0F, 50.0F};
constexpr std::array<float, 6> kKinvisViscosity{1.83E-6F, 1.56E-6F, 1.35E-6F,
                                                1.19E-6F, 1.05E-6F, 5.6E-7F};

// Strouhal number over Reynolds number of a smooth cylinder.
constexpr std::array<float, 16> kDefaultReynolds{40.0F,   100.0F,  200.0F,  400.0F,
                                                 1000.0F, 4000.0F, 1.0E4F,  4.0E4F,
                                                 1.0E5F,  2.0E5F,  3.0E5F,  5.0E5F,
                                                 8.0E5F,  1.0E6F,  2.0E6F,  1.0E7F};
// One value for each Reynolds number above. Below Re 40 STRCRV carries the first interval on: its
// slope is 0.08 / 60, so Re 10 gives 0.1 - 0.04 = 0.06.
constexpr std::array<float, 16> kDefaultStrouhal{0.1F,  0.18F,  0.19F,  0.195F, 0.2F,  0.2F,
                                                 0.195F, 0.19F, 0.19F,  0.195F, 0.197F, 0.2F,
                                                 0.205F, 0.21F, 0.22F,  0.24F};

// Below this |U St| an element has no shedding: its f_hat is taken as 0.5
// in the test of the possible response frequencies.
constexpr double kKeyTinyUSt = 2.2250738585072014E-307;
constexpr double kKeyStillWaterFhat = 0.5;
constexpr double kKeyTwoPi = 6.283185307179586;
constexpr int kConnectorWords = 21;

void key_put(int lpri, const Line& l) {
  unit_write(lpri, l.str());
}

void key_say(int lpri, std::string_view text) {
  unit_write(lpri, Line().X(5).A(text).str());
}

// Entry k counted from 0. An index past the end reads as 0, so a short or empty array acts as
// zeros; a negative index turned into size_t becomes huge and ends the same way.
double line_value(std::span<const double> a, std::size_t k) {
  return k < a.size() ? a[k] : 0.0;
}

}  // namespace

void KINVIS(float temperature, float& viscosity) {
  // The interval that holds the temperature; the end intervals carry on
  // beyond the table.
  std::size_t j = 0;
  while (j + 2 < kKinvisTemperature.size() && temperature > kKinvisTemperature[j + 1]) ++j;
  // At 12 degrees the loop stops at j = 2, the interval 10 to 15, and the result is 1.35E-6 -
  // 0.16E-6 / 5 * 2 = 1.286E-6.
  const float t0 = kKinvisTemperature[j], t1 = kKinvisTemperature[j + 1];
  const float v0 = kKinvisViscosity[j], v1 = kKinvisViscosity[j + 1];
  viscosity = v0 + (v1 - v0) / (t1 - t0) * (temperature - t0);
}

void STRCRV(float Re, int n, std::span<const float> reynolds, std::span<const float> strouhal,
            double& St) {
  n = std::min({n, static_cast<int>(reynolds.size()), static_cast<int>(strouhal.size())});
  if (n < 1) {
    St = 0.0;
    return;
  }
  if (n == 1) {
    St = strouhal[0];
    return;
  }
  // j stops at n - 2 at the latest, so point j + 1 exists and the last interval serves larger Re.
  // On the default curve Re 700 falls between 400 and 1000 and gives 0.195 + 0.005 / 600 * 300 =
  // 0.1975.
  int j = 0;
  while (j + 2 < n && Re > reynolds[static_cast<std::size_t>(j + 1)]) ++j;
  const std::size_t a = static_cast<std::size_t>(j), b = a + 1;
  const float dx = reynolds[b] - reynolds[a];
  const float v = dx != 0.0F ? strouhal[a] + (strouhal[b] - strouhal[a]) / dx * (Re - reynolds[a])
                             : strouhal[a];
  St = v;
}

void GETSTR(const VIV_GROUP_TABLE& table, int iseg, float Re, double& St, int /*lpri*/,
            int& IERR) {
  IERR = 0;
  const VivSectionProperties& sec = table.sections;
  // Column 6 of the section row names the Strouhal property. Without a valid row the id is 0 and
  // the built-in curve is used.
  const int id = iseg >= 1 && iseg <= sec.NSEGP ? sec.at(iseg, 6) : 0;
  const VivStrouhalCurves& s = table.strouhal;
  if (id != 0) {
    for (std::size_t c = 0; c < s.ids.size(); ++c) {
      if (s.ids[c] != id) continue;
      // The point count selects the form: 0 a constant, positive a user curve. The -1 for an entry
      // without a count matches neither, so the search ends at the break and the built-in curve
      // takes over; later entries with the same id are not looked at.
      const int n = c < s.points.size() ? s.points[c] : -1;
      if (n == 0) {
        St = c < s.constant.size() ? s.constant[c] : 0.0F;
        return;
      }
      if (n > 0 && c < s.curves.size()) {
        STRCRV(Re, n, s.curves[c].x, s.curves[c].y, St);
        return;
      }
      break;
    }
  }
  STRCRV(Re, static_cast<int>(kDefaultReynolds.size()), kDefaultReynolds, kDefaultStrouhal, St);
}

void BLDZON(std::span<std::int32_t> zone, int NEL, std::span<const float> RKEY, int NN,
            std::span<const double> coordinates, int lpri, int& IERR) {
  IERR = 0;
  const std::size_t nel = std::min(zone.size(), static_cast<std::size_t>(std::max(NEL, 0)));
  std::fill_n(zone.begin(), nel, 0);
  if (NN < 1) return;
  // The z column is the third, after NN x and NN y values: with NN = 10, node 1 is entry 20.
  const auto z = [&](int node) {
    return line_value(coordinates, static_cast<std::size_t>(2 * NN + node - 1));
  };
  double zmax = z(1), zmin = z(1);
  for (int n = 2; n <= NN; ++n) {
    zmax = std::max(zmax, z(n));
    zmin = std::min(zmin, z(n));
  }
  const double depth = RKEY.size() >= 5 ? RKEY[4] : 0.0;
  if (std::fabs(zmin) < depth) {
    unit_write(lpri, "");
    key_say(lpri, "** WARNING **");
    key_put(lpri, Line().X(5).A("The lowest point on the riser is at :").F(std::fabs(zmin), 12, 3));
    key_put(lpri, Line().X(5).A("and the waterdepth is :").F(depth, 12, 3));
    key_say(lpri, "The program will therefore use the lowest");
    key_say(lpri, "point on the riser in the initial VIV evaluation");
    key_say(lpri, "when dividing the riser into zones.");
    unit_write(lpri, "");
  }
  // With the line from z = 0 to -100, d is 100 and the limits become z2 = -25 and z1 = -75. In a
  // depth of 100, second nodes at -10, -50 and -80 then give zones 2, 0 and 1, while -99.95 lies
  // below 0.1 - 100 and gives -1.
  const double d = std::fabs(zmin) - std::fabs(zmax);
  const double z2 = -(std::fabs(zmax) + 0.25 * d);
  const double z1 = -(std::fabs(zmax) + 0.75 * d);
  for (std::size_t k = 1; k <= nel; ++k) {
    const double zk = z(static_cast<int>(k) + 1);
    std::int32_t& c = zone[k - 1];
    // This test comes first because a node near the bottom would also satisfy the test for zone 1.
    // The 0.1 is a length, not a fraction of the depth.
    if (zk > 0.0 || zk < 0.1 - depth) {
      c = -1;
    } else if (zk <= z1) {
      c = 1;
    } else if (zk <= z2) {
      c = 0;
    } else {
      c = 2;
    }
  }
}

// The record of global element e starts (e - 1) * NREDAT doubles into the array. As in the other
// lookups by position, k must lie in 1..NEL, since elements is read unchecked.
double VivLineData::length(int k) const {
  const int e = elements[static_cast<std::size_t>(k - 1)];
  return line_value(RAELDA, static_cast<std::size_t>(e - 1) * static_cast<std::size_t>(NREDAT));
}

// Goes from position to global element, to segment index, to section row. Connectors (negative
// index) and indices outside the tables end at 0, which GETSTR answers with the default curve.
int VivLineData::segment(int k) const {
  const int e = elements[static_cast<std::size_t>(k - 1)];
  const std::size_t ie = static_cast<std::size_t>(e - 1);
  const int s = e >= 1 && ie < IASNC.size() ? IASNC[ie] : 0;
  if (s < 1 || static_cast<std::size_t>(s) > ISEGOR.size()) return 0;
  return ISEGOR[static_cast<std::size_t>(s - 1)];
}

double VivLineData::diameter(int k) const {
  const int e = elements[static_cast<std::size_t>(k - 1)];
  return line_value(D, static_cast<std::size_t>(e - 1));
}

double VivLineData::z(int node) const {
  return line_value(coordinates, static_cast<std::size_t>(2 * NN + node - 1));
}

// Copies no array: the spans look into run and its work array, so the result must not outlive run
// and is void once one of those arrays is resized.
VivLineData viv_line_data(const VivAnalysis& run) {
  const ArrayViews a(run.IWA);
  VivLineData l;
  l.NEL = run.NEL;
  l.NN = run.VIVCTL[0];
  l.elements = run.elements;
  l.U = run.normal_current;
  l.D = run.diameter;
  l.coordinates = run.line_coordinates;
  l.RAELDA = a.dbls(30);
  l.NREDAT = INGET1(run.IWA, 15, 6);
  l.IASNC = a.ints(31);
  l.ISEGOR = run.ISEGOR;
  l.RASEDA = a.reals(27);
  l.NRDATS = INGET1(run.IWA, 15, 3);
  l.RNOCOM = a.reals(34);
  l.TRACON = a.dbls(86);
  return l;
}

namespace {

// The added mass per length of the excited local direction of the element
// at position k: word 12 (local y) or 13 (local z) of its cross-section
// record; a connector's global added-mass vector projected on the axis.
float excited_added_mass(const VivLineData& line, int k, int dof) {
  const int e = line.elements[static_cast<std::size_t>(k - 1)];
  const std::size_t ie = static_cast<std::size_t>(e - 1);
  const int s = e >= 1 && ie < line.IASNC.size() ? line.IASNC[ie] : 0;
  if (s >= 1) {
    const std::size_t w = static_cast<std::size_t>(s - 1) * static_cast<std::size_t>(line.NRDATS) +
                          static_cast<std::size_t>(dof == 2 ? 11 : 12);
    return w < line.RASEDA.size() ? line.RASEDA[w] : 0.0F;
  }
  if (s <= -1) {
    // Index -1 is the first connector record, and the global added-mass vector starts at its entry
    // 8, counted from 0. In a matrix stored by columns, stepping by 3 from dof - 1 walks along a
    // row: for dof 2 the entries 1, 4 and 7, the components of local y.
    const std::size_t r = static_cast<std::size_t>(-s - 1) * kConnectorWords + 8;
    const std::size_t t = 9 * ie + static_cast<std::size_t>(dof - 1);
    if (r + 3 > line.RNOCOM.size() || t + 7 > line.TRACON.size()) return 0.0F;
    double v = 0.0;
    for (std::size_t i = 0; i < 3; ++i) v += line.TRACON[t + 3 * i] * line.RNOCOM[r + i];
    return static_cast<float>(v);
  }
  return 0.0F;
}

void print_key_parameters(std::span<const float> Re, std::span<const double> St,
                          std::span<const double> fs, const VivLineData& line, float temperature,
                          float nu, int lpri) {
  unit_write_empty(lpri, 2);
  key_say(lpri, "Explanation of the contents of the table below : ");
  for (const std::string_view text :
       {"Coloumn 1 : Global element numbers.", "Coloumn 2 : Element length.",
        "Coloumn 3 : Depth of the element centre (negative when dry).",
        "Coloumn 4 : Current velocity perpendicular to the element.",
        "Coloumn 5 : Cylinder diameter.", "Coloumn 6 : Reynolds number.",
        "Coloumn 7 : Strouhal number.", "Coloumn 8 : Initial shedding frequency (Hz).",
        "Elements above the still-water level have zero values", "in this table."}) {
    key_say(lpri, text);
  }
  unit_write(lpri, "");
  key_put(lpri, Line().X(5).A("Water temperature                  :").G(temperature, 12, 4));
  key_put(lpri, Line().X(5).A("Kinematic viscosity (interpolated) :").G(nu, 12, 4));
  unit_write_empty(lpri, 2);
  key_say(lpri, "SOME KEY PARAMETERS FROM THE INITIAL VIV EVALUATION.");
  unit_write(lpri, "");
  key_say(lpri,
          " Element   Element     Depth   Current  Cylinder    Reynolds  Strouhal  Shedding");
  key_say(lpri,
          "  number    length            velocity  diameter      number    number freq.(Hz)");
  key_say(lpri, "                               (perp.)");
  unit_write(lpri, "");
  for (int k = 1; k <= line.NEL; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const double depth = -(line.z(k) + line.z(k + 1)) / 2.0;
    key_put(lpri, Line()
                      .X(5)
                      .I(line.elements[i], 8)
                      .F(line.length(k), 10, 3)
                      .F(depth, 10, 3)
                      .F(line_value(line.U, i), 10, 4)
                      .F(line.diameter(k), 10, 4)
                      .PE(Re[i], 12, 4)
                      .F(St[i], 10, 4)
                      .F(fs[i], 10, 4));
  }
  unit_write(lpri, "");
}

}  // namespace

void INIKEY(std::span<float> Re, std::span<double> St, std::span<double> fs,
            std::span<float> added, const VivLineData& line, const VIV_GROUP_TABLE& table,
            int dof, int lpri, int& IERR) {
  IERR = 0;
  const std::size_t nel = static_cast<std::size_t>(std::max(line.NEL, 0));
  // Cleared first, so that dry elements and an early return leave zeros. fill_n does not check, so
  // each span needs room for NEL entries.
  std::fill_n(Re.begin(), nel, 0.0F);
  std::fill_n(St.begin(), nel, 0.0);
  std::fill_n(fs.begin(), nel, 0.0);
  std::fill_n(added.begin(), nel, 0.0F);
  if (dof != 2 && dof != 3) {
    IERR = -1;
    ERRRTN("INIKEY", 7000, lpri, IERR);
    unit_write(lpri, "");
    key_put(lpri, Line().X(5).A("An error has occurred, the local dof :").I(dof, 4));
    key_say(lpri, "cannot be excited!");
    return;
  }
  const float temperature = table.control.water_temperature;
  float nu = 0.0F;
  KINVIS(temperature, nu);
  for (int k = 1; k <= line.NEL; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    // An element counts as dry by its first node. AVGVAL applies the same test, so its sums run
    // over the elements filled here; changing one needs the other changed.
    if (line.z(k) > 0.0) continue;
    const double U = line_value(line.U, i), D = line.diameter(k);
    // For U = 1, D = 0.5 and 15 degrees, nu is 1.19E-6 and Re about 4.2E5; the default curve gives
    // St about 0.1988 and hence a shedding frequency U St / D of about 0.398.
    Re[i] = static_cast<float>(U * D / nu);
    GETSTR(table, line.segment(k), Re[i], St[i], lpri, IERR);
    if (IERR != 0) {
      IERR = -1;
      ERRRTN("INIKEY", 7100, lpri, IERR);
      return;
    }
    fs[i] = D != 0.0 ? U * St[i] / D : 0.0;
    added[i] = excited_added_mass(line, k, dof);
  }
  print_key_parameters(Re, St, fs, line, temperature, nu, lpri);
}

void AVGVAL(std::array<double, 9>& stats, const VivLineData& line, std::span<const double> St,
            std::span<const float> added, std::span<const std::int32_t> zone) {
  double L = 0.0, LU = 0.0, LD = 0.0, LS = 0.0, LDDA = 0.0;
  double L0 = 0.0, L0U = 0.0, L0D = 0.0, L0S = 0.0;
  for (int k = 1; k <= line.NEL; ++k) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    if (line.z(k) > 0.0) continue;
    const double l = line.length(k), U = line_value(line.U, i), D = line.diameter(k);
    const double s = line_value(St, i);
    L += l;
    LU += l * U;
    LD += l * D;
    LS += l * s;
    // The added mass is weighted with D squared and later divided by the squared mean diameter.
    // Two elements of length 10 and D = 0.5 with 100 and 200 sum to 750, and 750 / (20 * 0.25)
    // gives 150, the plain mean when the diameter is uniform.
    LDDA += D * D * static_cast<double>(i < added.size() ? added[i] : 0.0F) * l;
    if (i < zone.size() && zone[i] == 0) {
      L0 += l;
      L0U += l * U;
      L0D += l * D;
      L0S += l * s;
    }
  }
  const auto mean = [](double sum, double length) { return length != 0.0 ? sum / length : 0.0; };
  const double meanD = mean(LD, L);
  stats = {mean(LU, L),   meanD,         mean(LS, L),
           L != 0.0 && meanD != 0.0 ? LDDA / (L * meanD * meanD) : 0.0,
           mean(L0U, L0), mean(L0D, L0), mean(L0S, L0),
           L,             L0};
}

void possible_response_frequencies(std::span<const double> omega, const VivLineData& line,
                                   std::span<const double> St, const VIV_GROUP_TABLE& table,
                                   std::vector<std::int32_t>& mode,
                                   std::vector<double>& frequency) {
  const int type = table.control.response_type;
  double fhat_max = 0.0;
  for (int k = 1; k <= line.NEL; ++k) {
    // Response type 2 takes 0.9 throughout. Otherwise an element starts from 0.2, and a limit is
    // looked up for it when it is no connector, has a section row and holds at least 1 in column
    // 2; the test on s must come before the row is read.
    float limit = 0.9F;
    if (type != 2) {
      const int s = line.segment(k);
      const int e = line.elements[static_cast<std::size_t>(k - 1)];
      const std::size_t ie = static_cast<std::size_t>(e - 1);
      const bool indexed = e >= 1 && ie < line.IASNC.size() && line.IASNC[ie] >= 0;
      limit = 0.2F;
      if (indexed && s >= 1 && table.sections.at(s, 2) >= 1) {
        int ierr = 0;
        EXZLIM(limit, table, s, "MAX", ierr);
      }
    }
    fhat_max = std::max(fhat_max, static_cast<double>(limit));
  }
  mode.clear();
  frequency.clear();
  for (std::size_t j = 0; j < omega.size(); ++j) {
    // Starting above the limit means that a line with no fully submerged element keeps no mode.
    double minf = 2.0 * fhat_max;
    for (int k = 1; k <= line.NEL; ++k) {
      if (!(line.z(k) < 0.0 && line.z(k + 1) < 0.0)) continue;
      const std::size_t i = static_cast<std::size_t>(k - 1);
      const double ust = line_value(line.U, i) * line_value(St, i);
      // The reduced frequency f D / U is scaled by 0.2 / St, so f_hat is 0.2 where the mode's
      // frequency equals the shedding frequency. A 1 Hz mode with D = 0.5 and St = 0.2 gives 0.25
      // at U = 2 and 0.125 at U = 4; against a limit of 0.2 the second keeps the mode.
      const double fhat = std::fabs(ust) < kKeyTinyUSt
                              ? kKeyStillWaterFhat
                              : omega[j] / kKeyTwoPi * line.diameter(k) * 0.2 / ust;
      minf = std::min(minf, fhat);
    }
    // One element below the limit is enough. The number kept is the place in omega, so modes 1 and
    // 3 stay 1 and 3 when 2 drops out.
    if (minf < fhat_max) {
      mode.push_back(static_cast<std::int32_t>(j + 1));
      frequency.push_back(omega[j]);
    }
  }
}

namespace {

// The plot of the key parameters along the line; its diameters by position.
void plot_key_parameters(VivAnalysis& run, const VivLineData& line, int& IERR) {
  std::vector<double> D(static_cast<std::size_t>(std::max(run.NEL, 0)));
  for (int k = 1; k <= run.NEL; ++k) D[static_cast<std::size_t>(k - 1)] = line.diameter(k);
  PLTINI(run.eigenvalues, run.shedding, D, run.normal_current, run.line_coordinates, run.VIVCTL,
         run.strouhal, run.kvx, run.units, run.node_arc, run.IWA, run.lpri, IERR);
}

}  // namespace

void INIVIV(VivAnalysis& run, int& IERR) {
  IERR = 0;
  const VivLineData line = viv_line_data(run);
  const std::size_t nel = static_cast<std::size_t>(std::max(run.NEL, 0));
  // Sized before the calls, since the steps below receive spans and cannot enlarge them.
  run.strouhal.assign(nel, 0.0);
  run.reynolds.assign(nel, 0.0F);
  run.shedding.assign(nel, 0.0);
  run.section_added_mass.assign(nel, 0.0F);
  run.vertical_zone.assign(nel, 0);
  const ArrayViews a(run.IWA);
  BLDZON(run.vertical_zone, run.NEL, a.reals(60), line.NN, line.coordinates, run.lpri, IERR);
  if (IERR == 0) {
    INIKEY(run.reynolds, run.strouhal, run.shedding, run.section_added_mass, line, run.table,
           run.VIVCTL[9], run.lpri, IERR);
  }
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("INIVIV", 7010, run.lpri, IERR);
    return;
  }
  AVGVAL(run.key_statistics, line, run.strouhal, run.section_added_mass, run.vertical_zone);
  // VIVCTL[2] limits how many eigenvalues are tested, but no more than exist are taken; a negative
  // count tests none.
  const std::size_t modes =
      std::min(run.eigenvalues.size(), static_cast<std::size_t>(std::max(run.VIVCTL[2], 0)));
  possible_response_frequencies(std::span<const double>(run.eigenvalues).first(modes), line,
                                run.strouhal, run.table, run.MODE, run.F0);
  run.VIVCTL[8] = static_cast<std::int32_t>(run.MODE.size());
  plot_key_parameters(run, line, IERR);
  if (IERR != 0) {
    IERR = -1;
    ERRRTN("INIVIV", 7010, run.lpri, IERR);
  }
}

}  // namespace tendra
