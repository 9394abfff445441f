/*
 * Produces line-response plots from the stored displacement steps and the VIV result file. PRIVIV
 * fixes the plot interval, checks and reads the VIV file's directory and control record, has
 * NODARC compute the arc lengths, then calls PRISNP, PRISTB and PRIAMP in turn until one fails.
 * Each of these builds its own VivPlotWriter and uses it in a fixed order: start, window,
 * read_window, unit_names, block. The writer projects displacements on one axis, averaged over the
 * elements beside a node, and writes the plots as text blocks. The displacement buffer is shared
 * and overwritten by every step read.
 */
#include "dynamic_module/results/viv_plots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <new>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/one_based.h"
#include "base/statistics.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/dms_messages.h"
#include "database/file_damage.h"
#include "database/result_files.h"
#include "fem/kernels/line_tools.h"

namespace tendra {

namespace {

constexpr int kVivLabel = 1100;
constexpr int kVivSnapshotsPerBlock = 20;
constexpr std::size_t kVivLegendLength = 256;
constexpr std::size_t kVivStabilityItem = 20;

// Sizes a work array; false with the allocation report of `name` when the
// storage cannot be had.
template <class T>
bool viv_allocate(std::vector<T>& a, std::size_t n, std::string_view name, int unit, int& IERR) {
  // The two codes tell the causes apart in the report: 1 when memory ran out, 2 when n is more
  // than a vector can hold. Either way IERR becomes -7, where viv_failure gives -1.
  int stat = 0;
  try {
    a.assign(n, T{});
  } catch (const std::bad_alloc&) {
    stat = 1;
  } catch (const std::length_error&) {
    stat = 2;
  }
  if (stat == 0) return true;
  IERR = -7;
  ERRRTN(name, kVivLabel, unit, IERR);
  unit_write_empty(unit, 2);
  unit_write(unit, Line().X(7).A("ARRAY ALLOCATION ERROR, STAT =").I(stat, 8).str());
  return false;
}

void viv_failure(std::string_view name, int unit, int& IERR) {
  IERR = -1;
  ERRRTN(name, kVivLabel, unit, IERR);
}

// Damage of the VIV result file on unit IVIV, named by the file's name:
// reported (file_damage_report), then the failure under `name`.
bool viv_file_damaged(int iviv, std::string_view what, std::string_view name, int unit, int& IERR) {
  file_damage_watch(trim_trailing(unit_file_name(iviv)));
  file_damage_report(unit, what);
  viv_failure(name, unit, IERR);
  return false;
}

// True when `words` words from record `first` lie on the `records` records
// of the file (record 1 holds its key).
bool viv_on_file(std::int64_t first, std::int64_t words, std::int64_t records) {
  // Words are rounded up to whole records. If a record holds R words, R + 1 words from record 5
  // take two records and end on 5 - 1 + 2 = 6, so the file needs at least 6.
  return first >= 2 && words >= 0 &&
         first - 1 + (words + kRecordWords - 1) / kRecordWords <= records;
}

// The key's counts against the VIV result file before anything is sized by
// them: the table (two words an array) and the identifiers (two words each)
// on its records.
bool viv_key_fits(int iviv, std::span<const std::int32_t> key, int unit, int& IERR) {
  const std::int64_t records = unit_record_count(iviv);
  const auto text = [&](int k) {
    return "KEY(" + std::to_string(k) + ") " + std::to_string(key[static_cast<std::size_t>(k - 1)]);
  };
  // Word 2 of the key counts the arrays and word 3 gives the first record of their table; words 5
  // and 6 do the same for the identifiers. A count below 1 is treated as damage too.
  for (const auto& [count, at, what] : {std::tuple{2, 3, "TABLE"}, std::tuple{5, 6, "NAMES"}}) {
    const std::int64_t n = key[static_cast<std::size_t>(count - 1)];
    if (n >= 1 && viv_on_file(key[static_cast<std::size_t>(at - 1)], 2 * n, records)) continue;
    return viv_file_damaged(iviv,
                            std::string("THE ") + what + " OF " + text(count) + " AT " + text(at) +
                                " BEYOND THE " + std::to_string(records) + " RECORDS OF THE FILE",
                            "PRIVIV", unit, IERR);
  }
  return true;
}

// Key N of the table MPFVIV holds `count` values of `words` words on the
// file's records; `model` names where the count comes from.
bool viv_entry_holds(int iviv, std::span<const std::int32_t> MPFVIV, int n, std::int64_t count,
                     int words, std::string_view model, std::string_view name, int unit,
                     int& IERR) {
  // Two words a key, the first record and then the number of values: key 11 sits at indices 20 and
  // 21. A key past the end of the table gets 0 for both, and since record 0 fails viv_on_file it
  // is reported even when count is 0.
  const std::size_t k = 2 * static_cast<std::size_t>(n - 1);
  const std::int64_t first = k + 1 < MPFVIV.size() ? MPFVIV[k] : 0;
  const std::int64_t stored = k + 1 < MPFVIV.size() ? MPFVIV[k + 1] : 0;
  const std::int64_t records = unit_record_count(iviv);
  const std::string key = "KEY " + std::to_string(n) + " OF " + std::to_string(stored) + " VALUES";
  if (stored != count) {
    return viv_file_damaged(
        iviv, key + ", NOT THE " + std::to_string(count) + " OF " + std::string(model), name, unit,
        IERR);
  }
  if (viv_on_file(first, stored * words, records)) return true;
  return viv_file_damaged(iviv,
                          key + " AT RECORD " + std::to_string(first) + " BEYOND THE " +
                              std::to_string(records) + " RECORDS OF THE FILE",
                          name, unit, IERR);
}

// The direction named by the VIV module's response type.
std::string_view viv_direction(int type) {
  if (type == 1) return "Cross-flow";
  if (type == 2) return "In-line";
  return "VIV";
}

// A stored unit name without trailing blanks (1 time, 2 length); false when
// the store refuses.
bool viv_unit_name(int code, std::string& name, int unit) {
  std::array<std::string, 4> names;
  int status = 0;
  SAVUNI(names, code, unit, status);
  name = names[0].substr(0, LSTNBL(names[0]));
  return status >= 0;
}

// Element pairs on either side of the stored nodes, in selection order:
// the first element of the pair is carried from one node to the next.
class VivElementPairs {
 public:
  VivElementPairs(std::span<const std::int32_t> keypar, std::span<const std::int32_t> linfem,
                  std::span<const std::int32_t> iaseda, std::span<const std::int32_t> iasnc,
                  int nnodes, int nel, int unit)
      : keypar_(keypar),
        linfem_(linfem),
        iaseda_(iaseda),
        iasnc_(iasnc),
        nnodes_(nnodes),
        nseg_(keypar[0]),
        nwseg_(keypar[1]),
        unit_(unit) {
    // Position i holds i, counted from 1. IELFEM gets this array for two of its arguments, so a
    // number looked up in it comes back unchanged.
    identity_.resize(static_cast<std::size_t>(std::max(nel, 0)) + 2);
    for (std::size_t i = 0; i < identity_.size(); ++i)
      identity_[i] = static_cast<std::int32_t>(i + 1);
  }

  void restart() { e1_ = 0; }

  // Returns the elements before and after a stored node. The result depends on the previous call
  // through e1_, so nodes must be passed in storage order. With one segment of elements 1 to 3 and
  // its nodes 1 to 4 all stored, the pairs are (1,1), (1,2), (2,3) and (3,3): an end node has one
  // neighbour, which is used twice.
  std::pair<int, int> next(int L, int S, int N, int G) {
    const f1view<const std::int32_t> linfem(linfem_, 2), iasnc(iasnc_), iaseda(iaseda_, nwseg_);
    const int first = iasnc(linfem(1, L));
    const int f = first > 0 ? first : iasnc(linfem(2, L));
    const int g = f + S - 1;
    // One more node than elements: elements 5 to 8 give 8 - 5 + 2 = 5 nodes. The last node, N
    // equal to ng, has no element starting at it and gets 0.
    const int ng = iaseda(3, g) - iaseda(2, g) + 2;
    const int elem = N == ng ? 0
                             : IELFEM(L, S, N, keypar_, linfem_, iaseda_, iasnc_, identity_,
                                      identity_, 0, unit_);
    int e2 = 0;
    if (S == 1 && N == 1) {
      e1_ = e2 = elem;
    } else if (G == nnodes_) {
      // The last node of the model has nothing after it, so the carried element serves for both
      // sides. This is tested before the elem == 0 case, which would step on to the next element
      // number.
      e2 = e1_;
    } else if (elem == 0 && S < nseg_) {
      // The end of a segment that others follow: the element after the node is taken to be the one
      // numbered next after the carried element.
      e2 = e1_ + 1;
    } else if (S > 1 && (N == 1 || N == 2)) {
      // Near the start of a later segment the carried element is replaced by elem - 1, so the pair
      // does not depend on which node was stored before.
      e1_ = elem - 1;
      e2 = elem;
    } else {
      e2 = elem;
    }
    const std::pair<int, int> pair{e1_, e2};
    e1_ = e2;
    return pair;
  }

 private:
  std::span<const std::int32_t> keypar_, linfem_, iaseda_, iasnc_;
  std::vector<std::int32_t> identity_;
  int nnodes_, nseg_, nwseg_, unit_;
  int e1_ = 0;
};

// What the three writers share: the control words, the projection of the
// stored nodes, the window of stored steps read and the block layout.
class VivPlotWriter {
 public:
  // Views of arrays owned by the caller, which must outlive the writer. disp is the buffer each
  // step is read into, so its contents change with read_window.
  struct Arrays {
    std::span<std::int32_t> iwa;
    std::span<const std::int32_t> mpfdyn;
    std::span<const double> tracon;
    std::span<const std::int32_t> madof, meqn;
    std::span<float> disp;
    std::span<const std::int32_t> noddis, iaseda, iasnc, keypar, linfem, mnpc, mpmnpc;
    std::span<const float> arclen;
  };

  // IERR is kept by reference: the writer's failures appear in the caller's status directly, and
  // start clears it.
  VivPlotWriter(std::string_view name, const Arrays& a, int iaxis, int ikvx, int idir, int unit,
                int& IERR)
      : name_(name),
        a_(a),
        iaxis_(iaxis),
        ikvx_(ikvx),
        dir_(viv_direction(idir)),
        unit_(unit),
        IERR_(IERR) {}

  // Control words, the NNOD warning and the axis of every stored node.
  bool start() {
    IERR_ = 0;
    const ArrayViews views(a_.iwa);
    const std::span<const std::int32_t> mpar = views.ints(16), ipdyn = views.ints(132);
    const std::span<const double> constc = views.dbls(131);
    if (mpar.size() < 11 || ipdyn.size() < 12 || constc.size() < 26) {
      viv_failure(name_, unit_, IERR_);
      return false;
    }
    nnodes_ = mpar[0];
    neq_ = mpar[10];
    kstor_ = ipdyn[0];
    nstepd_ = ipdyn[1];
    nnod_ = ipdyn[2];
    ndof_ = ipdyn[11];
    dt_ = constc[25];
    if (nnod_ == 1) {
      unit_write_empty(unit_, 2);
      unit_write(unit_, Line().X(7).A("WARNING from ").A(name_, 20).str());
      unit_write(unit_, Line().A("Number of stores displacements is ").I(nnod_, 10).str());
      unit_write(unit_, "Generated plots may not be meaningful");
    }
    return node_axes();
  }

  int nnod() const { return nnod_; }
  int neq() const { return neq_; }
  int nstepd() const { return nstepd_; }
  double step_time() const { return kstor_ * dt_; }

  // The window length in stored steps, never reaching before step 1.
  int window(double steps) const {
    const double nw = std::trunc(steps);
    // Clamped as a double before the cast, since a long interval over a short step could exceed an
    // int. With 100 stored steps, 20.9 gives 20 and 500 gives 100.
    return static_cast<int>(std::clamp(nw, 0.0, static_cast<double>(std::max(nstepd_, 0))));
  }

  // Reads stored steps s0 = NSTEPD - nw + 1 ... NSTEPD into d(j, k).
  bool read_window(int nw) {
    nw_ = nw;
    // With 100 stored steps and nw 20 the window is steps 81 to 100. nw_ is also the row length of
    // d_, so it is set before d is used.
    s0_ = nstepd_ - nw + 1;
    if (!viv_allocate(d_, static_cast<std::size_t>(std::max(nnod_, 0)) * std::max(nw, 0), name_,
                      unit_, IERR_)) {
      return false;
    }
    const int iunit = INSPAR(24);
    for (int k = 1; k <= nw; ++k) {
      int status = 0;
      // Stored step s is array 15 + s of the dynamic result file, the place DYNTRA reads
      // displacement steps from with IARR0 15.
      GETRAR(iunit, a_.mpfdyn, a_.disp, 15 + s0_ + k - 1, INSPAR(6), unit_, status);
      if (status != 0) {
        viv_failure(name_, unit_, IERR_);
        return false;
      }
      for (int j = 1; j <= nnod_; ++j) {
        const std::array<float, 3>& ax = axes_[static_cast<std::size_t>(j - 1)];
        float v = 0.0f;
        // Up to three components enter; further values of the node are skipped, and with NDOF
        // below 3 the missing ones count as zero.
        for (int c = 1; c <= std::min(ndof_, 3); ++c) {
          v += ax[static_cast<std::size_t>(c - 1)] *
               a_.disp[static_cast<std::size_t>((j - 1) * ndof_ + c - 1)];
        }
        d(j, k) = v;
      }
    }
    return true;
  }

  // Rows are nodes and columns steps, so the values of a node lie side by side and node_values can
  // return them as one span. j and k count from 1.
  float& d(int j, int k) { return d_[static_cast<std::size_t>(j - 1) * nw_ + (k - 1)]; }
  std::span<const float> node_values(int j) const {
    return std::span<const float>(d_).subspan(static_cast<std::size_t>(j - 1) * nw_,
                                              static_cast<std::size_t>(nw_));
  }
  // Time of read step k (k may lie just outside the window).
  float time(int k) const { return static_cast<float>((s0_ + k - 1) * kstor_ * dt_); }

  // Global node of stored node j and the pair of elements it lies between,
  // projected in double precision on the response axis (fixed components
  // 0) with the equation numbers of its translations.
  struct NodeAxis {
    std::array<double, 3> b{};
    // 0 marks a fixed component, which has no place in the response vector and must be skipped
    // before indexing.
    std::array<int, 3> eq{};
  };
  const std::vector<NodeAxis>& response_axes() const { return response_axes_; }

  // Has to come before block, whose axis labels use the length unit; the time unit is read just
  // when a legend shows times.
  bool unit_names(bool with_time) {
    if (viv_unit_name(2, length_, unit_) && (!with_time || viv_unit_name(1, time_, unit_))) {
      return true;
    }
    viv_failure(name_, unit_, IERR_);
    return false;
  }
  const std::string& time_unit() const { return time_; }

  // One block: MATRIX and TITLE `what` (after the direction), the line of
  // the last stored node, LEGENDS `legend` cut to 256 characters; row j
  // holds ncol values value(j, i).
  void block(const std::string& what, std::string legend, int ncol,
             const std::function<float(int, int)>& value) {
    const std::string text = Line().A(dir_).A(what).I(last_line(), 4).str();
    write_block(text, std::move(legend), ncol, value);
  }
  void block(const std::string& what, int part, std::string legend, int ncol,
             const std::function<float(int, int)>& value) {
    const std::string text = Line().A(dir_).A(what).I(last_line(), 4).A(", part").I(part, 4).str();
    write_block(text, std::move(legend), ncol, value);
  }

 private:
  int last_line() const { return nnod_ > 0 ? noddis(1, nnod_) : 0; }
  int noddis(int w, int j) const {
    // Four words a stored node: line, segment, node in the segment and global node, by their use
    // in VivElementPairs. Word 4 of node 2 is at index 7.
    return a_.noddis[static_cast<std::size_t>(4 * (j - 1) + w - 1)];
  }

  // T_e(r, c), 0 for an element outside the model or an axis beyond 3.
  double transformation(int e, int c) const {
    const auto nel = static_cast<int>(a_.tracon.size() / 9);
    if (e < 1 || e > nel || iaxis_ < 1 || iaxis_ > 3) return 0.0;
    // Nine values an element, with the response axis varying fastest: element 2, component 3 and
    // axis 1 are at index 9 + 6 + 0 = 15.
    return a_.tracon[static_cast<std::size_t>(9 * (e - 1) + 3 * (c - 1) + iaxis_ - 1)];
  }

  // The element pair of every stored node, once for the step loop and once
  // more, carried on, for the VIV module's response.
  bool node_axes() {
    const auto nel = static_cast<int>(a_.tracon.size() / 9);
    VivElementPairs pairs(a_.keypar, a_.linfem, a_.iaseda, a_.iasnc, nnodes_, nel, unit_);
    const auto n = static_cast<std::size_t>(std::max(nnod_, 0));
    if (!viv_allocate(axes_, n, name_, unit_, IERR_) ||
        !viv_allocate(response_axes_, n, name_, unit_, IERR_)) {
      return false;
    }
    // The element carried out of the first pass enters the second, so the two results can differ
    // at the first stored node when it does not start a line. Merging the passes would lose that.
    for (int pass = 1; pass <= 2; ++pass) {
      for (int j = 1; j <= nnod_; ++j) {
        const auto [e1, e2] = pairs.next(noddis(1, j), noddis(2, j), noddis(3, j), noddis(4, j));
        const int node = noddis(4, j);
        const int first_dof = a_.madof[static_cast<std::size_t>(node - 1)];
        for (int c = 1; c <= 3; ++c) {
          // MEQN is read from the node's first degree of freedom on: first_dof 7 gives entries 7,
          // 8 and 9, at indices 6 to 8. A number of 0 or less means the component is fixed.
          const int eq = a_.meqn[static_cast<std::size_t>(first_dof + c - 2)];
          const double b = 0.5 * (transformation(e1, c) + transformation(e2, c));
          const auto i = static_cast<std::size_t>(c - 1);
          if (pass == 1) {
            axes_[static_cast<std::size_t>(j - 1)][i] = eq > 0 ? static_cast<float>(b) : 0.0f;
          } else {
            NodeAxis& r = response_axes_[static_cast<std::size_t>(j - 1)];
            r.b[i] = eq > 0 ? b : 0.0;
            r.eq[i] = std::max(eq, 0);
          }
        }
      }
    }
    return true;
  }

  void write_block(const std::string& text, std::string legend, int ncol,
                   const std::function<float(int, int)>& value) {
    if (legend.size() > kVivLegendLength) legend.resize(kVivLegendLength);
    legend.resize(static_cast<std::size_t>(LSTNBL(legend)));
    unit_write(ikvx_, "MATRIX    " + text);
    unit_write(ikvx_, "TITLE     " + text);
    unit_write(ikvx_, "XLABEL    Line length [" + length_ + "]");
    unit_write(ikvx_, "YLABEL    [" + length_ + "]");
    unit_write(ikvx_, "LEGENDS   " + legend);
    for (int j = 1; j <= nnod_; ++j) {
      Line ln;
      // Ten characters either way, which keeps the columns of the rows aligned. The first column
      // is the arc length, looked up by the global node number, as ARCLEN is not in stored-node
      // order.
      ln.A(j == 1 ? "VALUES    " : "          ")
          .PE(a_.arclen[static_cast<std::size_t>(noddis(4, j) - 1)], 14, 6);
      for (int i = 1; i <= ncol; ++i) ln.X(1).PE(value(j, i), 11, 3);
      unit_write(ikvx_, ln.str());
    }
  }

  std::string_view name_;
  Arrays a_;
  int iaxis_, ikvx_;
  std::string_view dir_;
  int unit_;
  int& IERR_;
  int nnodes_ = 0, neq_ = 0, kstor_ = 0, nstepd_ = 0, nnod_ = 0, ndof_ = 0;
  double dt_ = 0.0;
  int nw_ = 0, s0_ = 1;
  std::vector<float> d_;
  std::vector<std::array<float, 3>> axes_;
  std::vector<NodeAxis> response_axes_;
  std::string length_, time_;
};

// The VIV module's standard deviation of every stored node: the response
// arrays of the frequencies applied as loads, sqrt(1/2 sum A^2).
bool viv_module_deviation(VivPlotWriter& w, std::span<std::int32_t> iwa,
                          std::span<const std::int32_t> mpfviv, int iviv, std::vector<float>& sigma,
                          int unit, int& IERR) {
  // The second word of key 12, index 23, is the number of frequencies. A table too short for it
  // gives nf 0 and a zero deviation at every node.
  const std::size_t nf_at = 2 * (12 - 1) + 1;
  const int nf = nf_at < mpfviv.size() ? mpfviv[nf_at] : 0;
  const int neq = w.neq();
  std::vector<float> freq;
  std::vector<double> response, sum;
  if (!viv_allocate(freq, static_cast<std::size_t>(std::max(nf, 0)), "PRIAMP", unit, IERR) ||
      !viv_allocate(response, 2 * static_cast<std::size_t>(std::max(neq, 0)), "PRIAMP", unit,
                    IERR) ||
      !viv_allocate(sum, static_cast<std::size_t>(std::max(w.nnod(), 0)), "PRIAMP", unit, IERR) ||
      !viv_allocate(sigma, static_cast<std::size_t>(std::max(w.nnod(), 0)), "PRIAMP", unit, IERR)) {
    return false;
  }
  int status = 0;
  if (nf > 0) GETRAR(iviv, mpfviv, freq, 12, 1, unit, status);
  if (status != 0) {
    viv_failure("PRIAMP", unit, IERR);
    return false;
  }
  // The loads applied: array 250 holds five values per equation and
  // frequency, value 4 of a frequency's first record its frequency.
  const std::span<const float> loads = ArrayViews(iwa).reals(250);
  // With 100 equations a frequency takes 500 values and the second one is found at index 503.
  // Without equations there is no record to divide by and nresp stays 0.
  const std::size_t record = 5 * static_cast<std::size_t>(std::max(neq, 0));
  const std::size_t nresp = record > 0 ? loads.size() / record : 0;
  const auto applied = [&](float omega) {
    for (std::size_t k = 0; k < nresp; ++k) {
      // The comparison is exact: both sides are stored single values, and one that differs in the
      // last bit counts as not applied.
      if (loads[k * record + 3] == omega) return true;
    }
    return false;
  };
  // The response vectors are the model's: two values an equation.
  const std::string equations = "2 X " + std::to_string(neq) + " EQUATIONS OF THE MODEL";
  for (int f = 1; f <= nf; ++f) {
    if (!applied(freq[static_cast<std::size_t>(f - 1)])) continue;
    // The keys of the response vectors start at 14 + 2 nf: with nf 3 they are 20, 21 and 22. The
    // length is checked against 2 neq because response was sized for that many values.
    if (!viv_entry_holds(iviv, mpfviv, 14 + 2 * nf + f - 1, 2LL * std::max(neq, 0), 2, equations,
                         "PRIAMP", unit, IERR)) {
      return false;
    }
    GETDAR(iviv, mpfviv, response, 14 + 2 * nf + f - 1, 2, unit, status);
    if (status != 0) {
      viv_failure("PRIAMP", unit, IERR);
      return false;
    }
    for (int j = 1; j <= w.nnod(); ++j) {
      const VivPlotWriter::NodeAxis& ax = w.response_axes()[static_cast<std::size_t>(j - 1)];
      double p = 0.0, q = 0.0;
      for (std::size_t c = 0; c < 3; ++c) {
        if (ax.eq[c] < 1) continue;
        // The two values of equation 5 are at indices 8 and 9. They are projected and summed
        // separately, and squared after the sum, since the components of a node may move out of
        // phase.
        p += ax.b[c] * response[2 * static_cast<std::size_t>(ax.eq[c]) - 2];
        q += ax.b[c] * response[2 * static_cast<std::size_t>(ax.eq[c]) - 1];
      }
      sum[static_cast<std::size_t>(j - 1)] += p * p + q * q;
    }
  }
  // Each frequency adds its squared amplitude: p 3 and q 4 give 25, and sqrt(12.5) = 3.54 is 5 /
  // sqrt(2), the deviation of a sine of amplitude 5.
  for (std::size_t j = 0; j < sum.size(); ++j)
    sigma[j] = static_cast<float>(std::sqrt(0.5 * sum[j]));
  return true;
}

// The three TPLOT = 0 lines, also given when no displacement step is stored.
void viv_no_plots(float tplot, int nresp, int unit) {
  unit_write_empty(unit, 2);
  unit_write(unit, Line().X(7).A("*** WARNING - No VIV response plots are generated").str());
  unit_write(unit, Line().X(7).A("              no. VIV loads =").I(nresp, 7).X(14).str());
  unit_write(unit, Line().X(7).A("              TPLOT         =").F(tplot, 7, 2).str());
}

}  // namespace

// Sets the arc length at both ends of every element, taking the lines in order. Elements of 10 and
// 5 give 0, 10 and 15. The sum is not set back between lines, so the second line starts at 15, and
// a node on no line keeps 0.
void NODARC(std::span<const std::int32_t>, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINFEM, std::span<const double> RAELDA,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> MPMNPC,
            std::span<float> ARCLEN, int NNODES, int, int& IERR) {
  IERR = 0;
  const f1view<float> arc(ARCLEN);
  const f1view<const std::int32_t> linfem(LINFEM, 2), mnpc(MNPC), mpmnpc(MPMNPC);
  const int nlin = KEYPAR[14], nw = KEYPAR[5];
  for (int i = 1; i <= NNODES; ++i) arc(i) = 0.0f;
  float s = 0.0f;
  for (int l = 1; l <= nlin; ++l) {
    const int last = linfem(2, l);
    for (int e = linfem(1, l); e <= last; ++e) {
      arc(mnpc(mpmnpc(e))) = s;
      // The first word of an element's RAELDA record, nw words long, is its length. Each sum is
      // rounded to single before the next is added.
      s = static_cast<float>(s + RAELDA[static_cast<std::size_t>(e - 1) * nw]);
      // A node inside the line gets its value from the element that starts there; the end node has
      // none, so it is set here.
      if (e == last) arc(mnpc(mpmnpc(e) + 1)) = s;
    }
  }
}

// Snapshots: one column a stored step, over the last TPLOTI of the run, split over blocks of at
// most 20 columns.
void PRISNP(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFDYN,
            std::span<const double> TRACON, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<float> DISP,
            std::span<const std::int32_t> NODDIS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, float TPLOTI, int IAXIS, int IKVX,
            std::span<const float> ARCLEN, int IDIR, int unit, int& IERR) {
  VivPlotWriter w("PRISNP",
                  {IWA, MPFDYN, TRACON, MADOF, MEQN, DISP, NODDIS, IASEDA, IASNC, KEYPAR, LINFEM,
                   MNPC, MPMNPC, ARCLEN},
                  IAXIS, IKVX, IDIR, unit, IERR);
  if (!w.start()) return;
  // One more step than intervals, to include both ends: 10 time units at 0.5 a step give 21
  // snapshots.
  const int nw = w.window(TPLOTI / w.step_time() + 1.0);
  if (!w.read_window(nw) || !w.unit_names(true)) return;
  const std::string& tu = w.time_unit();
  // For nw 45 the blocks hold steps 1-20, 21-40 and 41-45; with nw 0 none is written.
  for (int p = 1; kVivSnapshotsPerBlock * (p - 1) < nw; ++p) {
    const int k0 = kVivSnapshotsPerBlock * (p - 1) + 1;
    const int k1 = std::min(kVivSnapshotsPerBlock * p, nw);
    std::string legend = "'COORD'";
    for (int k = k0; k <= k1; ++k) {
      const std::string item = Line().A(" '").F(w.time(k), 6, 1).A(" ").A(tu).A("'").str();
      legend += item.substr(0, static_cast<std::size_t>(LSTNBL(item)));
    }
    w.block(" snap shots, line", p, legend, k1 - k0 + 1,
            [&w, k0](int j, int i) { return w.d(j, k0 + i - 1); });
  }
}

// Puts the peaks of two successive intervals at the end of the run side by side, so similar
// columns show a response that has settled.
void PRISTB(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFDYN,
            std::span<const double> TRACON, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<float> DISP,
            std::span<const std::int32_t> NODDIS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, float TPLOTI, int IAXIS, int IKVX,
            std::span<const float> ARCLEN, int IDIR, int unit, int& IERR) {
  VivPlotWriter w("PRISTB",
                  {IWA, MPFDYN, TRACON, MADOF, MEQN, DISP, NODDIS, IASEDA, IASNC, KEYPAR, LINFEM,
                   MNPC, MPMNPC, ARCLEN},
                  IAXIS, IKVX, IDIR, unit, IERR);
  if (!w.start()) return;
  // No step is added here, as the halves must not share one: 40 steps split into 1-20 and 21-40.
  // An odd count gives the extra step to the second half.
  const int nw = w.window(2.0 * TPLOTI / w.step_time());
  const int h = nw / 2;
  if (!w.read_window(nw) || !w.unit_names(true)) return;
  // Each half's item in a field of 20 characters, wider when the time unit
  // needs it, so that the item keeps its closing quote.
  const auto item = [&w](int ka, int kb) {
    std::string s =
        Line().A(" '").F(w.time(ka), 6, 1).A(" - ").F(w.time(kb), 6, 1).str() + w.time_unit() + "'";
    if (s.size() < kVivStabilityItem) s.resize(kVivStabilityItem, ' ');
    return s;
  };
  const std::string legend = "'COORD'" + item(1, h) + item(h + 1, nw);
  // The largest magnitude of each half; 0 for a half without a step.
  const auto largest = [&w](int j, int ka, int kb) {
    float m = 0.0f;
    for (int k = ka; k <= kb; ++k) m = std::max(m, std::abs(w.d(j, k)));
    return m;
  };
  w.block(" stability, line", legend, 2, [&largest, h, nw](int j, int i) {
    return i == 1 ? largest(j, 1, h) : largest(j, h + 1, nw);
  });
}

// Plots two deviations side by side: one from the displacement steps of the run, and one from the
// VIV module's response amplitudes.
void PRIAMP(std::span<std::int32_t> IWA, std::span<const std::int32_t> MPFDYN,
            std::span<const double> TRACON, std::span<const std::int32_t> MADOF,
            std::span<const std::int32_t> MEQN, std::span<float> DISP,
            std::span<const std::int32_t> NODDIS, std::span<const std::int32_t> IASEDA,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> LINFEM, std::span<const std::int32_t> MNPC,
            std::span<const std::int32_t> MPMNPC, std::span<const std::int32_t> MPFVIV, int IAXIS,
            int IVIV, int IKVX, std::span<const float> ARCLEN, float TPLOTI, int IDIR, int unit,
            int& IERR) {
  VivPlotWriter w("PRIAMP",
                  {IWA, MPFDYN, TRACON, MADOF, MEQN, DISP, NODDIS, IASEDA, IASNC, KEYPAR, LINFEM,
                   MNPC, MPMNPC, ARCLEN},
                  IAXIS, IKVX, IDIR, unit, IERR);
  if (!w.start()) return;
  const int nw = w.window(TPLOTI / w.step_time() + 1.0);
  if (!w.read_window(nw)) return;
  std::vector<float> own, viv;
  if (!viv_allocate(own, static_cast<std::size_t>(std::max(w.nnod(), 0)), "PRIAMP", unit, IERR)) {
    return;
  }
  // Population deviation (divisor the number of steps): a sine of
  // amplitude A gives A / sqrt(2), as the VIV module's response does.
  for (int j = 1; j <= w.nnod(); ++j) {
    float mean = 1.0f;
    STDDVL(w.node_values(j), nw, mean, own[static_cast<std::size_t>(j - 1)]);
  }
  if (!viv_module_deviation(w, IWA, MPFVIV, IVIV, viv, unit, IERR)) return;
  if (!w.unit_names(false)) return;
  w.block(" standard deviation, line", "'COORD' 'Murval' 'Peltos'", 2, [&own, &viv](int j, int i) {
    return (i == 1 ? own : viv)[static_cast<std::size_t>(j - 1)];
  });
}

void PRIVIV(std::span<std::int32_t> IWA, std::span<std::int32_t> MPFDYN, int unit, int& IERR) {
  IERR = 0;
  const int ikvx = INSPAR(64), iviv = INSPAR(66);
  const ArrayViews views(IWA);
  const std::span<const std::int32_t> mpar = views.ints(16), ipdyn = views.ints(132);
  const std::span<const double> constc = views.dbls(131);
  const std::span<const float> tplots = views.reals(247), loads = views.reals(250);
  if (mpar.size() < 11 || ipdyn.size() < 2 || constc.size() < 26 || tplots.empty()) {
    viv_failure("PRIVIV", unit, IERR);
    return;
  }
  const double dt = constc[25];
  const int kstor = ipdyn[0], nstepd = ipdyn[1], nnodes = mpar[0], neq = mpar[10];
  const int nresp =
      neq > 0 ? static_cast<int>(loads.size() / (5 * static_cast<std::size_t>(neq))) : 0;
  const float tplot = tplots[0];
  const float omega1 = loads.size() >= 4 ? loads[3] : 0.0f;
  const double total = static_cast<double>(kstor) * nstepd * dt;

  // Without a stored displacement step there is no window to plot.
  if (tplot == 0.0f || nstepd < 1 || kstor < 1) {
    viv_no_plots(tplot, nresp, unit);
    return;
  }
  float tploti = 0.0f;
  if (tplot > 0.0f) {
    // A positive TPLOT, rounded to a whole number, counts periods of the first applied frequency:
    // 10 periods at 0.5 rad per time unit last 10 * 2 pi / 0.5 = 125.7. A negative one is the
    // interval itself with its sign turned.
    const long np = std::lround(tplot);
    tploti = static_cast<float>(np * 2.0 * std::numbers::pi / omega1);
    unit_write(unit, "");
    unit_write(unit,
               Line().X(7).A("VIV response plots are generated for").I(np, 10).A(" periods").str());
    unit_write(unit, Line().X(7).X(34).A("or").F(tploti, 10, 3).A(" (UT)").str());
    if (nresp != 1) {
      unit_write(unit, "");
      unit_write(unit, Line().X(7).A("*** WARNING ***").str());
      unit_write(unit, Line().X(11).A("Frequency nr 1 ").PE(omega1, 12, 5).str());
      unit_write(unit, Line().X(11).A("is used to calculate the VIV response plot interval").str());
    }
  } else {
    tploti = -tplot;
    unit_write(unit, "");
    unit_write(
        unit,
        Line().X(7).A("VIV response plots are generated for").F(tploti, 10, 3).A(" (UT)").str());
  }
  // PRISTB needs two intervals, so one may cover at most half the run: with a total of 600, an
  // interval of 400 is reduced to 300.
  if (2.0 * tploti > total) {
    tploti = static_cast<float>(0.5 * total);
    unit_write(unit, "");
    unit_write(unit, Line().X(7).A("*** WARNING ***").str());
    unit_write(unit, Line()
                         .X(11)
                         .A("VIV response plot interval is reduced to ")
                         .F(tploti, 10, 3)
                         .A(" (UT)")
                         .str());
    unit_write(unit, Line()
                         .X(11)
                         .A("= half of the total simulation time of   ")
                         .F(total, 10, 3)
                         .A(" (UT)")
                         .str());
  }

  // Directory and control record of the VIV result file.
  std::vector<std::int32_t> key(10, 0);
  std::vector<std::string> names;
  std::vector<std::int32_t> directory, vivctl;
  int status = 0;
  // GETKAR is called in three modes. The first fills the key; its counts are checked and used to
  // size the names and the table, which are then passed at full size to the later two calls.
  GETKAR(iviv, key, names, directory, 1, status);
  if (status != 0) return viv_failure("PRIVIV", unit, IERR);
  if (!viv_key_fits(iviv, key, unit, IERR)) return;
  if (!viv_allocate(names, static_cast<std::size_t>(std::max(key[4], 0)), "PRIVIV", unit, IERR) ||
      !viv_allocate(directory, 2 * static_cast<std::size_t>(std::max(key[1], 0)), "PRIVIV", unit,
                    IERR)) {
    return;
  }
  std::fill(names.begin(), names.end(), std::string(6, ' '));
  GETKAR(iviv, key, names, directory, 2, status);
  if (status == 0) GETKAR(iviv, key, names, directory, 3, status);
  if (status != 0) return viv_failure("PRIVIV", unit, IERR);
  const std::size_t ctl_at = 2 * (11 - 1) + 1;
  const int nctl = ctl_at < directory.size() ? directory[ctl_at] : 0;
  // The count is compared with itself, so this call tests the rest: that key 11 exists and that
  // its records lie on the file.
  if (!viv_entry_holds(iviv, directory, 11, nctl, 1, "ITS OWN COUNT", "PRIVIV", unit, IERR)) {
    return;
  }
  // Words 10 and 18 are read even from a shorter record: they are then 0.
  if (!viv_allocate(vivctl, static_cast<std::size_t>(std::max(nctl, 20)), "PRIVIV", unit, IERR)) {
    return;
  }
  GETIAR(iviv, directory, vivctl, 11, unit, status);
  if (status != 0) return viv_failure("PRIVIV", unit, IERR);
  const int iaxis = vivctl[9], idir = vivctl[17];

  if (!views.fetch({161, 86, 20, 24, 160, 15, 51, 17, 18, 26, 30, 31}, kVivLabel)) {
    return viv_failure("PRIVIV", unit, IERR);
  }
  const std::span<float> disp = views.reals(161);
  const std::span<const double> tracon = views.dbls(86), raelda = views.dbls(30);
  const std::span<const std::int32_t> madof = views.ints(20), meqn = views.ints(24),
                                      noddis = views.ints(160), keypar = views.ints(15),
                                      linfem = views.ints(51), mnpc = views.ints(17),
                                      mpmnpc = views.ints(18), iaseda = views.ints(26),
                                      iasnc = views.ints(31);
  std::vector<float> arclen;
  if (!viv_allocate(arclen, static_cast<std::size_t>(std::max(nnodes, 0)), "PRIVIV", unit, IERR)) {
    return;
  }
  NODARC(IWA, keypar, linfem, raelda, mnpc, mpmnpc, arclen, nnodes, unit, status);

  // Each plot routine clears the status in start and reads its own window of steps; a failure
  // keeps the later ones from running.
  PRISNP(IWA, MPFDYN, tracon, madof, meqn, disp, noddis, iaseda, iasnc, keypar, linfem, mnpc,
         mpmnpc, tploti, iaxis, ikvx, arclen, idir, unit, status);
  if (status == 0) {
    PRISTB(IWA, MPFDYN, tracon, madof, meqn, disp, noddis, iaseda, iasnc, keypar, linfem, mnpc,
           mpmnpc, tploti, iaxis, ikvx, arclen, idir, unit, status);
  }
  if (status == 0) {
    PRIAMP(IWA, MPFDYN, tracon, madof, meqn, disp, noddis, iaseda, iasnc, keypar, linfem, mnpc,
           mpmnpc, directory, iaxis, iviv, ikvx, arclen, tploti, idir, unit, status);
  }
  // A failure of a plot routine leaves as -1 with a PRIVIV report on top, even the -7 of an
  // allocation.
  if (status != 0) viv_failure("PRIVIV", unit, IERR);
}

}  // namespace tendra
