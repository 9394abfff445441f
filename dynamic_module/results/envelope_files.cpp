/*
 * Each call to ENVSTAT works on one static EnvelopeState: the first call sets it up, optionally
 * fills it from an earlier run's files and writes the static file, and every successful call then
 * adds a step. Records are assembled as raw bytes in memory and written whole, and reading checks
 * a record's exact length before it touches the state. The write and read functions for the
 * process and maxima files mirror each other record for record, so a change of order or size in
 * one needs the same change in the other. Group records exist only for groups whose flag is above
 * 0, which is why both sides compare the header before relying on array sizes.
 */
#include "dynamic_module/results/envelope_files.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/fortran_format.h"
#include "base/unformatted_records.h"
#include "base/units.h"
#include "dynamic_module/results/envelope_accumulators.h"

namespace tendra {

namespace {

// EnvRecord and envstat_read copy numbers byte for byte with no conversion, so the host's byte
// order becomes the file's.
static_assert(std::endian::native == std::endian::little, "the files are little-endian");

constexpr std::string_view kEnvStatic = "env_static.dat";
constexpr std::string_view kEnvProcess = "env_process.dat";
constexpr std::string_view kEnvMaxima = "env_maxima.dat";

// The statistics of the run, owned here from the first call to the last.
EnvelopeState& envstat_state() {
  // The object outlives each call, which is how sums build up from step to step; set_up tells
  // whether a run is in progress.
  static EnvelopeState state;
  return state;
}

// One record of an envelope file, built item by item.
class EnvRecord {
 public:
  EnvRecord& i4(std::int32_t v) { return put(&v, 4); }
  EnvRecord& r4(float v) { return put(&v, 4); }
  EnvRecord& r8(double v) { return put(&v, 8); }
  EnvRecord& i4s(std::span<const std::int32_t> v) { return put(v.data(), 4 * v.size()); }
  EnvRecord& r8s(std::span<const double> v) { return put(v.data(), 8 * v.size()); }
  void write(int unit) const { unit_write_unformatted(unit, bytes_.data(), bytes_.size()); }

 private:
  // Appends the bytes without padding or separators and returns the record so that calls chain.
  // The header, for example, is five 4-byte integers, 20 bytes in all.
  EnvRecord& put(const void* p, std::size_t n) {
    bytes_.append(static_cast<const char*>(p), n);
    return *this;
  }
  std::string bytes_;
};

// Header H: NEL, NNOD and the group flags (moment, curvature, shear).
EnvRecord envstat_header(const EnvelopeSizes& s) {
  EnvRecord r;
  r.i4(s.nel).i4(s.nnod);
  for (const int g : s.groups) r.i4(g);
  return r;
}

void envstat_open_new(int unit, std::string_view name) {
  UnitOpen how;
  how.status = kOpenUnknown;
  how.formatted = false;
  unit_open(unit, name, how);
  unit_empty(unit);
}

// Components of the group records: the resultants (A1, B1) and (A2, B2),
// then A1 with A2 and B1 with B2.
struct EnvStaticGroup {
  int a1, b1, a2, b2;
};
// Indexed by EnvelopeGroup. The numbers must stay equal to the template arguments of
// envelope_group_values in envelope_step_pass, so that static values and statistics describe the
// same components in the same order.
constexpr std::array<EnvStaticGroup, 3> kEnvStaticGroups{
    {{3, 5, 4, 6}, {9, 11, 10, 12}, {13, 15, 14, 16}}};

void envstat_write_static(std::span<const double> COOST, std::span<const double> RESST, int NCOMP,
                          std::span<const std::int32_t> L, std::span<const std::int32_t> P,
                          std::span<const std::int32_t> KIND, int IUNIT) {
  const EnvelopeState& st = envstat_state();
  const int nel = st.sizes.nel, nnod = st.sizes.nnod;
  auto S = [&](int i, int e) { return RESST[static_cast<std::size_t>(e) * NCOMP + i - 1]; };
  envstat_open_new(IUNIT, kEnvStatic);
  envstat_header(st.sizes).write(IUNIT);
  EnvRecord().i4s(KIND.first(nel)).write(IUNIT);
  EnvRecord().r8s(COOST.first(3 * static_cast<std::size_t>(nnod))).write(IUNIT);
  EnvRecord ends, axial;
  for (int e = 0; e < nel; ++e) {
    // P[e] is the one-based position in L of the element's first node. With P[e] = 5 the two ends
    // are L[4] and L[5], so each element needs at least two entries there.
    ends.i4(L[P[e] - 1]).i4(L[P[e]]);
    axial.r8(S(1, e));
  }
  ends.write(IUNIT);
  axial.write(IUNIT);
  for (int g = 0; g < 3; ++g) {
    if (st.sizes.groups[g] <= 0) continue;
    const EnvStaticGroup c = kEnvStaticGroups[g];
    EnvRecord res, first, second;
    // One record holds the first resultant of all elements, then the second: components 3 and 4 in
    // size give 5. Elements of every kind are written, so positions match the NEL records of the
    // moment arrays.
    for (const auto& [a, b] : {std::pair{c.a1, c.b1}, std::pair{c.a2, c.b2}}) {
      for (int e = 0; e < nel; ++e) res.r8(std::sqrt(S(a, e) * S(a, e) + S(b, e) * S(b, e)));
    }
    for (int e = 0; e < nel; ++e) first.r8(S(c.a1, e));
    for (int e = 0; e < nel; ++e) first.r8(S(c.a2, e));
    for (int e = 0; e < nel; ++e) second.r8(S(c.b1, e));
    for (int e = 0; e < nel; ++e) second.r8(S(c.b2, e));
    res.write(IUNIT);
    first.write(IUNIT);
    second.write(IUNIT);
  }
  unit_close(IUNIT);
}

// The six arrays of a group as three records of two arrays each.
void envstat_write_pairs(const std::array<std::vector<double>, 6>& arrays, int unit) {
  // The pairs follow the order set by envelope_group_values: the two resultants, then A1 with A2,
  // then B1 with B2.
  for (int j = 0; j < 6; j += 2) EnvRecord().r8s(arrays[j]).r8s(arrays[j + 1]).write(unit);
}

// Writes the whole state as it stands and changes nothing in it, so it can be called after any
// step and the run can go on.
void envstat_write_files(float DT, int IUNIT) {
  const EnvelopeState& st = envstat_state();
  envstat_open_new(IUNIT, kEnvProcess);
  envstat_header(st.sizes).write(IUNIT);
  // Twelve bytes: two integers and a 4-byte real. envstat_read_process takes them back as three
  // integer words and uses only the first.
  EnvRecord().i4(st.nstep).i4(kMomentRecord).r4(DT).write(IUNIT);
  for (const auto& m : st.node_moments) EnvRecord().r8s(m).write(IUNIT);
  EnvRecord().r8s(st.axial_moments).write(IUNIT);
  for (int g = 0; g < 3; ++g) {
    if (st.sizes.groups[g] > 0) envstat_write_pairs(st.group_moments[g], IUNIT);
  }
  unit_close(IUNIT);

  envstat_open_new(IUNIT, kEnvMaxima);
  EnvRecord().i4(st.peak).write(IUNIT);
  // Without peak statistics the file holds the flag alone, and the reader stops after it too.
  if (st.peak == 1) {
    const int nstnod = st.nstnod, nstel = st.nstel;
    envstat_header(st.sizes).write(IUNIT);
    EnvRecord().i4(nstel).i4(nstnod).i4(kPeakRecord).i4(st.sizes.level_mode).write(IUNIT);
    EnvRecord().i4s(st.node_map).i4s(st.element_map).write(IUNIT);
    if (nstnod > 0) {
      for (const auto& p : st.node_peaks) EnvRecord().r8s(p).write(IUNIT);
      // The axial peaks go here whenever nodes are listed, even with no listed element; the array
      // then still has its one record. The two conditions on NSTNOD exclude each other, so the
      // record is written exactly once.
      EnvRecord().r8s(st.axial_peaks).write(IUNIT);
    }
    if (nstel > 0) {
      for (int g = 0; g < 3; ++g) {
        if (st.sizes.groups[g] > 0) envstat_write_pairs(st.group_peaks[g], IUNIT);
      }
    }
    // Without listed nodes the listed elements' axial peaks would have no
    // record: they follow the group records.
    if (nstnod == 0 && nstel > 0) EnvRecord().r8s(st.axial_peaks).write(IUNIT);
  }
  unit_close(IUNIT);
}

// ---- Reading back -----------------------------------------------------------

enum class EnvRead { ok, end, error };

// The next record into the N values at TO (any item size): the end of the
// file leaves them; a damaged record or one of another length is an error.
EnvRead envstat_read(int unit, void* to, std::size_t nbytes) {
  std::string rec;
  const int ios = unit_read_unformatted(unit, rec);
  if (ios == kIoEnd) return EnvRead::end;
  // The length is checked before the copy, so a record of the wrong size can neither overrun the
  // target nor change part of it.
  if (ios != 0 || rec.size() != nbytes) return EnvRead::error;
  std::memcpy(to, rec.data(), nbytes);
  return EnvRead::ok;
}

// A record that must equal EXPECT when it is there.
EnvRead envstat_read_same(int unit, const std::vector<std::int32_t>& expect, bool& differs) {
  // A record that is absent or has another length leaves DIFFERS as it was; only a full-length
  // record with other contents sets it.
  std::vector<std::int32_t> got(expect.size());
  const EnvRead r = envstat_read(unit, got.data(), 4 * got.size());
  if (r == EnvRead::ok && got != expect) differs = true;
  return r;
}

std::vector<std::int32_t> envstat_header_words(const EnvelopeSizes& s) {
  return {s.nel, s.nnod, s.groups[0], s.groups[1], s.groups[2]};
}

void envstat_report(std::string_view message, std::string_view file, int unit) {
  unit_write_empty(unit, 2);
  unit_write(unit, "     ** Error in Routine ENVSTAT **");
  unit_write(unit, Line().X(5).A(message).str());
  std::string field(file);
  // Pads the name with blanks to 60 characters, or cuts a longer one to that width.
  field.resize(60, ' ');
  unit_write(unit, Line().X(5).A("File name :").A(field).str());
}

// Reads the moment records of env_process.dat; the message of a failure,
// empty on success.
std::string_view envstat_read_process(int unit) {
  EnvelopeState& st = envstat_state();
  bool differs = false;
  std::vector<EnvRead> r;
  r.push_back(envstat_read_same(unit, envstat_header_words(st.sizes), differs));
  // Stops before any array is filled from a model of other sizes or group flags.
  if (differs) return "Size mismatch of process envelope data ";
  std::array<std::int32_t, 3> counts{};  // NSTEP, 6, the time step
  r.push_back(envstat_read(unit, counts.data(), 12));
  // The next step continues the count: after 200 steps it is step 201. Were it left at 0, the next
  // step would count as step 1 and start every record afresh, losing the sums read below.
  if (r.back() == EnvRead::ok) st.nstep = counts[0];
  for (auto& m : st.node_moments) r.push_back(envstat_read(unit, m.data(), 8 * m.size()));
  r.push_back(envstat_read(unit, st.axial_moments.data(), 8 * st.axial_moments.size()));
  for (int g = 0; g < 3; ++g) {
    if (st.sizes.groups[g] <= 0) continue;
    for (int j = 0; j < 6; j += 2) {
      auto& a = st.group_moments[g][j];
      auto& b = st.group_moments[g][j + 1];
      // The pair is one record but two vectors, so it is read into a joint buffer and split. With
      // 10 elements each array has 60 values and the record 120, or 960 bytes.
      std::vector<double> both(a.size() + b.size());
      r.push_back(envstat_read(unit, both.data(), 8 * both.size()));
      if (r.back() == EnvRead::ok) {
        std::copy(both.begin(), both.begin() + a.size(), a.begin());
        std::copy(both.begin() + a.size(), both.end(), b.begin());
      }
    }
  }
  // Only errors count as failure. Where the file simply ends, the remaining arrays keep the zeros
  // of envelope_setup.
  for (const EnvRead x : r) {
    if (x == EnvRead::error) return "Read error of process envelope data ";
  }
  return {};
}

// Restores the peak flag, maps and peak records in the order envstat_write_files writes them;
// returns a message on failure, empty on success.
std::string_view envstat_read_maxima(int unit) {
  EnvelopeState& st = envstat_state();
  std::int32_t peak = st.peak;
  const EnvRead first = envstat_read(unit, &peak, 4);
  if (first == EnvRead::error) return "Read error of maxima envelope data ";
  // The file's flag replaces the one from set-up. If it is 0, nothing more is read and later
  // maxima files hold the flag alone.
  if (first == EnvRead::ok) st.peak = peak;
  if (st.peak != 1) return {};
  const int nstnod = st.nstnod, nstel = st.nstel;
  bool differs = false;
  std::vector<EnvRead> r;
  r.push_back(envstat_read_same(unit, envstat_header_words(st.sizes), differs));
  r.push_back(envstat_read_same(unit, {nstel, nstnod, kPeakRecord, st.sizes.level_mode}, differs));
  if (differs) return "Size mismatch of maxima envelope data ";
  std::vector<std::int32_t> maps(st.node_map.size() + st.element_map.size());
  r.push_back(envstat_read(unit, maps.data(), 4 * maps.size()));
  if (r.back() == EnvRead::ok) {
    const std::size_t nn = st.node_map.size();
    for (std::size_t i = 0; i < maps.size(); ++i) {
      // Map entries select peak records as (k - 1) * kPeakRecord, so one beyond the list length
      // would reach outside the peak arrays. With 4 listed nodes, 0 to 4 are accepted, 0 meaning
      // unlisted.
      const int limit = i < nn ? nstnod : nstel;
      if (maps[i] < 0 || maps[i] > limit) differs = true;
    }
    if (!differs) {
      // The file's maps replace those of the current lists, so each peak record stays with the
      // node or element it was collected for, even if the same numbers are now listed in another
      // order.
      std::copy(maps.begin(), maps.begin() + nn, st.node_map.begin());
      std::copy(maps.begin() + nn, maps.end(), st.element_map.begin());
    }
  }
  if (nstnod > 0) {
    for (auto& p : st.node_peaks) r.push_back(envstat_read(unit, p.data(), 8 * p.size()));
    r.push_back(envstat_read(unit, st.axial_peaks.data(), 8 * st.axial_peaks.size()));
  }
  if (nstel > 0) {
    for (int g = 0; g < 3; ++g) {
      if (st.sizes.groups[g] <= 0) continue;
      for (int j = 0; j < 6; j += 2) {
        auto& a = st.group_peaks[g][j];
        auto& b = st.group_peaks[g][j + 1];
        std::vector<double> both(a.size() + b.size());
        r.push_back(envstat_read(unit, both.data(), 8 * both.size()));
        if (r.back() == EnvRead::ok) {
          std::copy(both.begin(), both.begin() + a.size(), a.begin());
          std::copy(both.begin() + a.size(), both.end(), b.begin());
        }
      }
    }
  }
  if (nstnod == 0 && nstel > 0) {
    r.push_back(envstat_read(unit, st.axial_peaks.data(), 8 * st.axial_peaks.size()));
  }
  for (const EnvRead x : r) {
    if (x == EnvRead::error) return "Read error of maxima envelope data ";
  }
  // A bad map is reported only here, after the remaining records, so a read error among them takes
  // precedence.
  if (differs) return "Size mismatch of maxima envelope data ";
  return {};
}

// Reads an earlier run's statistics back; false after the report.
bool envstat_read_back(int IUNIT, int unit) {
  struct EnvFile {
    std::string_view name, open_error;
    std::string_view (*read)(int);
  };
  const std::array<EnvFile, 2> files{
      {{kEnvProcess, "Open error of process envelope data file", envstat_read_process},
       {kEnvMaxima, "Open error of maxima envelope data file", envstat_read_maxima}}};
  for (const EnvFile& f : files) {
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.formatted = false;
    if (unit_open(IUNIT, f.name, how) != 0) {
      envstat_report(f.open_error, f.name, unit);
      return false;
    }
    const std::string_view failure = f.read(IUNIT);
    // Closed before the result is examined: the unit is free for the next file and on failure
    // alike.
    unit_close(IUNIT);
    if (!failure.empty()) {
      envstat_report(failure, f.name, unit);
      return false;
    }
  }
  return true;
}

}  // namespace

void ENVSTAT(std::span<const double> COOST, std::span<const double> COORD,
             std::span<const double> RESST, std::span<const double> RES, int NNOD, int NEL,
             int NCOMP, int ITDMET, std::span<const std::int32_t> L,
             std::span<const std::int32_t> P, int RAMP, int LEVEL, int MOMG, int SHEARG, int CURVG,
             int NSTNOD, std::span<const std::int32_t> NODLST, int NSTEL,
             std::span<const std::int32_t> ELLST, int ICONT, int IPHASE,
             std::span<const std::int32_t> KIND, float DT, int IUNIT, int unit, int& IERR) {
  EnvelopeState& st = envstat_state();
  // Sizes, lists and modes are taken over only here; later calls with other values for them have
  // no effect until the state is released.
  if (!st.set_up) {
    EnvelopeSizes sizes;
    sizes.nnod = NNOD;
    sizes.nel = NEL;
    sizes.ncomp = NCOMP;
    sizes.level_mode = LEVEL;
    sizes.ramp = RAMP;
    sizes.groups[kEnvMomentGroup] = MOMG;
    // The flags are stored by EnvelopeGroup, where curvature comes before shear, unlike the
    // argument order.
    sizes.groups[kEnvCurvatureGroup] = CURVG;
    sizes.groups[kEnvShearGroup] = SHEARG;
    // Negative list lengths count as empty lists.
    envelope_setup(st, sizes, NODLST.first(std::max(NSTNOD, 0)), ELLST.first(std::max(NSTEL, 0)));
    // A state half read from another run's files would go on silently
    // wrong: it is dropped, and so is the step.
    if (ICONT == 1 && !envstat_read_back(IUNIT, unit)) {
      envelope_release(st);
      IERR = -1;
      return;
    }
    // Comes after the reading back, so a failed continuation leaves the static file as it was.
    envstat_write_static(COOST, RESST, NCOMP, L, P, KIND, IUNIT);
  }
  envelope_step(st, COOST, COORD, RESST, RES, ITDMET, KIND);
  // Written after the step is added, so the files include it, and before the release below, which
  // empties the arrays.
  if (IPHASE > 0) envstat_write_files(DT, IUNIT);
  IERR = 0;
  if (IPHASE >= 2) envelope_release(st);
}

// After a call of ENVSTAT with IPHASE 2 or more the state is already released, so this leaves the
// files of that call alone.
void envstat_finish(float DT, int IUNIT) {
  EnvelopeState& st = envstat_state();
  if (!st.set_up) return;
  envstat_write_files(DT, IUNIT);
  envelope_release(st);
}

// Drops the sums without writing them; the next ENVSTAT call sets up anew.
void envstat_reset() {
  envelope_release(envstat_state());
}

}  // namespace tendra
