#include "dynamic_module/drivers/contact_results.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/array_views.h"
#include "dynamic_module/drivers/step_routines.h"
#include "dynamic_module/results/end_of_run.h"
#include "seafloor/contact_records.h"

namespace tendra {

namespace {

enum ContactResultArray : int {
  kCrKeypar = 15, kCrMpar = 16, kCrMnpc = 17, kCrMpmnpc = 18, kCrIaseda = 26, kCrRaseda = 27,
  kCrIasnc = 31, kCrLinfem = 51, kCrRkey = 60, kCrCoord = 138, kCrDelres = 157, kCrItems = 193,
  kCrPoints = 194, kCrSuperb = 198, kCrExtremes = 229, kCrRollers = 306, kCrResults = 313
};

std::size_t cr_at(long long k) { return static_cast<std::size_t>(std::max(k, 0LL)); }

int cr_word(std::span<const std::int32_t> a, long long k) {
  return k >= 1 && cr_at(k) <= a.size() ? a[cr_at(k - 1)] : 0;
}

// The node of contact point p (1-based, over all surfaces): the end node of
// its segment's first (end 1) or last (end 2) element; 0 when the tables do
// not give one.
int contact_point_node(const ArrayViews& v, int p) {
  const auto keypar = v.ints(kCrKeypar), lcntce = v.ints(kArrayLcntce);
  const auto iaseda = v.ints(kCrIaseda), mnpc = v.ints(kCrMnpc), mpmnpc = v.ints(kCrMpmnpc);
  const int seg = cr_word(lcntce, 2LL * p - 1), end = cr_word(lcntce, 2LL * p);
  const long long col = static_cast<long long>(cr_word(keypar, 2)) * (seg - 1);
  if (seg < 1) return 0;
  const int e = cr_word(iaseda, col + (end == 1 ? 2 : 3));
  const int at = cr_word(mpmnpc, e);
  return at < 1 ? 0 : cr_word(mnpc, at + (end == 1 ? 0 : 1));
}

// The node at which contact element i (1-based) acts on the line of its
// contact point: topology node 3 of a tubular element, node 1 of a roller or
// tensioner; 0 for pipe-in-pipe elements and records of no kind.
int contact_element_node(const ArrayViews& v, std::span<const double> rec, int nelstr, int i) {
  const int kind = record_int(rec[cr_at(static_cast<long long>(kContactRecordWords) * (i - 1))]);
  if (kind == kKindNone || kind == kKindPipActive || kind == kKindPipNoSlave) return 0;
  const int at = cr_word(v.ints(kCrMpmnpc), nelstr + i);
  if (at < 1) return 0;
  const bool tubular = kind == kKindTubular || kind == kKindTubularOff;
  return cr_word(v.ints(kCrMnpc), at + (tubular ? 2 : 0));
}

// The tables STPEXT walks, built from the contact points themselves: each
// point is its own contact element, node and matrix (a unit matrix, the
// forces being global), with one force record when a contact component sits
// at it.
struct ContactSeriesTables {
  std::vector<std::int32_t> points, elements, first, counts;
  std::vector<double> forces, axes;
};

}  // namespace

void open_contact_result_files(int unit, bool restart, int& IERR) {
  IERR = 0;
  const std::string print = unit_file_name(unit);
  const std::string names[2] = {
      beside_print_file(print, side_file_name(print, "condyn.asc", print.size())),
      beside_print_file(print, side_file_name(print, "contts.asc", print.size()))};
  const int units[2] = {INSPAR(62), INSPAR(63)};
  for (int k = 0; k < 2; ++k) {
    UnitOpen how;
    // A restart goes on after the records its basis run left in the files; a
    // rerun replaces them, but never a file that the run holds open.
    int ios = !restart && file_held_by_run(names[k]) ? kIoSameFile
                                                      : unit_open(units[k], names[k], how);
    if (ios == 0 && restart) {
      std::string line;
      while ((ios = unit_read(units[k], line)) == 0) {
      }
      if (ios == kIoEnd) ios = 0;
    } else if (ios == 0) {
      ios = unit_empty(units[k]);
    }
    if (ios != 0) {
      unit_write(unit, Line().A("ERROR OPENING FILE UNIT").I(units[k], 4).A(" ftn63").str());
      IERR = -1;
      return;
    }
  }
  unit_write_empty(unit, 3);
  const char* lines[5] = {"Additional result files opened for Moskel post-processing",
                          "Key results:", names[0].c_str(), "Time series of contact forces:",
                          names[1].c_str()};
  for (const char* l : lines) unit_write(unit, Line().X(3).A(l).str());
  unit_write_empty(unit, 2);
}

int gather_contact_results(std::span<std::int32_t> IWA, int& NITEM, int& NPOINT) {
  NITEM = NPOINT = 0;
  const ArrayViews v(IWA);
  const auto keypar = v.ints(kCrKeypar);
  const int nelstr = cr_word(keypar, 69), nelart = cr_word(keypar, 70);
  const int npoint = cr_word(keypar, 61), nroller = cr_word(keypar, 63);
  const std::span<float> items = v.reals(kCrItems), points = v.reals(kCrPoints);
  const std::span<const float> rollers = v.reals(kCrRollers);
  const std::span<const double> rec = v.dbls(kArrayContactRecords), res = v.dbls(kCrResults);
  if (items.size() < 6 * cr_at(nroller)) return kCrItems;
  if (points.size() < 4 * cr_at(npoint)) return kCrPoints;
  if (rollers.size() < 6 * cr_at(nroller)) return kCrRollers;
  if (rec.size() < kContactRecordWords * cr_at(nelart)) return kArrayContactRecords;
  if (res.size() < kContactResultWords * cr_at(nelart)) return kCrResults;
  if (v.ints(kArrayLcntce).size() < 2 * cr_at(npoint)) return kArrayLcntce;
  std::copy_n(rollers.begin(), 6 * cr_at(nroller), items.begin());
  std::fill_n(points.begin(), 4 * cr_at(npoint), 0.0F);
  // The point of every node that carries one; a node holds at most one
  // contact point.
  std::vector<int> point_of(cr_at(cr_word(v.ints(kCrMpar), 1)) + 1, 0);
  for (int p = 1; p <= npoint; ++p) {
    const int n = contact_point_node(v, p);
    if (n >= 1 && cr_at(n) < point_of.size()) point_of[cr_at(n)] = p;
  }
  std::vector<double> sum(3 * cr_at(npoint), 0.0);
  for (int i = 1; i <= nelart; ++i) {
    const int n = contact_element_node(v, rec, nelstr, i);
    const int p = n >= 1 && cr_at(n) < point_of.size() ? point_of[cr_at(n)] : 0;
    if (p < 1) continue;
    const std::size_t r0 = kContactResultWords * cr_at(i - 1);
    for (std::size_t k = 0; k < 3; ++k) sum[3 * cr_at(p - 1) + k] += res[r0 + 6 + k];
  }
  for (std::size_t p = 0; p < cr_at(npoint); ++p) {
    const double* f = &sum[3 * p];
    for (std::size_t k = 0; k < 3; ++k) points[4 * p + k] = static_cast<float>(f[k]);
    points[4 * p + 3] = static_cast<float>(std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]));
  }
  NITEM = nroller, NPOINT = npoint;
  return 0;
}

int contact_step_extremes(std::span<std::int32_t> IWA, double T, int W) {
  const ArrayViews v(IWA);
  const auto keypar = v.ints(kCrKeypar);
  const int npoint = cr_word(keypar, 61), nsurfe = cr_word(keypar, 60);
  for (const int n : {int{kCrDelres}, int{kCrExtremes}, int{kCrSuperb}, int{kCrPoints},
                      int{kArrayMcntce}}) {
    if (v.ints(n).empty()) return n;
  }
  const auto mcntce = v.ints(kArrayMcntce);
  const auto points = v.reals(kCrPoints);
  if (mcntce.size() < 7 * cr_at(nsurfe) || points.size() < 4 * cr_at(npoint) ||
      v.reals(kCrSuperb).size() < 4 * cr_at(npoint)) {
    return kArrayMcntce;
  }
  // The components at segment end 1 or 2 are IASEDA words 19 to 22, 26 and
  // 27 of the point's segment.
  ContactSeriesTables t;
  const std::size_t np = cr_at(std::max(npoint, 1));
  t.points.assign(2 * np, 1);
  t.elements.assign(21 * np, 0);
  t.first.assign(np, 0);
  t.counts.assign(np + 1, 0);
  t.forces.assign(3 * np, 0.0);
  t.axes.assign(9 * np, 0.0);
  const auto lcntce = v.ints(kArrayLcntce), iaseda = v.ints(kCrIaseda);
  const int nidats = cr_word(keypar, 2);
  for (int p = 1; p <= npoint; ++p) {
    const std::size_t u = cr_at(p - 1);
    t.points[2 * u] = p;
    t.elements[21 * u + 2] = p;
    t.elements[21 * u + 19] = p;
    t.first[u] = p;
    const int seg = cr_word(lcntce, 2LL * p - 1), end = cr_word(lcntce, 2LL * p);
    const long long col = static_cast<long long>(nidats) * (seg - 1);
    bool component = false;
    for (const int w : {19, 21, 26}) component |= cr_word(iaseda, col + w + (end == 2 ? 1 : 0)) > 0;
    t.counts[u] = component ? 1 : 0;
    for (std::size_t k = 0; k < 3; ++k) t.forces[3 * u + k] = points[4 * u + k];
    t.axes[9 * u] = t.axes[9 * u + 4] = t.axes[9 * u + 8] = 1.0;
  }
  // STPEXT takes the force records of the points in turn: the points with no
  // component have none.
  std::vector<double> records;
  records.reserve(t.forces.size());
  for (std::size_t u = 0; u < cr_at(npoint); ++u) {
    if (t.counts[u] == 0) continue;
    records.insert(records.end(), t.forces.begin() + 3 * static_cast<std::ptrdiff_t>(u),
                   t.forces.begin() + 3 * static_cast<std::ptrdiff_t>(u) + 3);
  }
  ContactExtremeData c;
  c.MCNTCE = mcntce, c.LCNTCE = t.points, c.elements = t.elements, c.NWCON = 21;
  c.IPCNTY = t.first, c.LDPCNT = 1, c.ICNTCT = t.counts, c.forces = records, c.NWFORC = 3;
  c.matrices = t.axes;
  STPEXT(keypar, T, v.dbls(kCrDelres), cr_word(keypar, 12), v.dbls(kCrExtremes), c,
         v.reals(kCrSuperb), W);
  return 0;
}

void print_contact_extremes(std::span<std::int32_t> IWA, double T0, int unit, int& IERR) {
  IERR = 0;
  const ArrayViews v(IWA);
  for (const int n : {kCrKeypar, kCrMnpc, kCrMpmnpc, kCrRaseda, kCrIasnc, kCrCoord, kCrLinfem,
                      kCrRkey, kCrExtremes, kCrSuperb}) {
    if (!v.ints(n).empty()) continue;
    unit_write(unit, Line().A(" *** NONDYN: array").I(n, 5).A(" for the contact extremes is not"
                                                               " in core").str());
    IERR = -1;
    return;
  }
  const auto keypar = v.ints(kCrKeypar);
  const auto rkey = v.reals(kCrRkey);
  PRIEXT(cr_word(keypar, 3), v.ints(kCrMnpc), v.ints(kCrMpmnpc), v.reals(kCrRaseda),
         v.ints(kCrIasnc), v.dbls(kCrCoord), v.ints(kCrLinfem), rkey.size() >= 2 ? rkey[1] : 0.0F,
         rkey.empty() ? 0.0F : rkey[0], T0, v.dbls(kCrExtremes), cr_word(keypar, 61),
         v.reals(kCrSuperb), unit, IERR);
}

}  // namespace tendra
