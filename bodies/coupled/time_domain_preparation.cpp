/*
 * Readies a coupled-body system for the time loop in one pass driven by INTPRP, which reads the
 * counts and then runs a fixed chain of steps that ends at the first failure. The steps share one
 * TimeDomainPreparation record, whose view reads numbered arrays in the integer work array, and
 * they fill the body storage reached through stor_items, stor_columns and stor_state. Storage must
 * be allocated before names and reference points are written, and names must exist before the
 * force series, since a force file is opened under its item name. Force and motion files go
 * through one reader, which brings them to the time step and may shorten the run.
 */
#include "bodies/coupled/time_domain_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "bodies/coupled/ascii_time_series.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/body_system_view.h"
#include "bodies/coupled/controllable_items.h"
#include "bodies/coupled/coupling_links.h"
#include "bodies/coupled/integration_parameters.h"
#include "bodies/coupled/wind_filter.h"
#include "bodies/hla_error_print.h"
#include "bodies/user_libraries.h"
#include "database/namespaces.h"
#include "environment/waves/uniform_draws.h"

namespace tendra {

namespace {

// Applied to columns 4 and up of a motion file, once they have been brought to the time step.
constexpr float kPrepDegreesToRadians = 0.01745329F;

// The state that the steps of one INTPRP call share.
struct TimeDomainPreparation {
  std::span<std::int32_t> iwa;
  f1view<float> rwa;
  std::span<std::int32_t> ipdms;
  std::span<std::int32_t, 10> key;
  int term = 6, print = 6;
  // Built on the same words as iwa and ipdms, so the spans it hands out are the caller's arrays
  // and writing to them changes the run's data.
  BodySystemView v;
  // nitem and ncols stay 0 until prep_storage has run; the other counts are read at the start of
  // INTPRP.
  int nikbdy = 0, nbdy = 0, nirbdy = 0, ncpl = 0, nitem = 0, ncols = 0, nstep = 0;
  // dt is read at the start of INTPRP, the other four from array 12 by prep_storage.
  float dt = 0.0F, grav = 0.0F, rhow = 0.0F, rhoa = 0.0F, depth = 0.0F;

  long long ctl(int k) const { return v.word(11, k); }
  // Word w, counted from one, of a body's integer record. With nikbdy = 200, body 3 and w = 5 give
  // word 2 * 200 + 5 = 405. The product is formed in 64 bits so that large systems do not overflow
  // it.
  long long ik(int body, long long w) const {
    return v.word(20, static_cast<long long>(body - 1) * nikbdy + w);
  }
  long long ir(int body, long long w) const {
    return v.word(21, static_cast<long long>(body - 1) * nirbdy + w);
  }
  // Six values per body, j from 1 to 6: body 2, j = 3 is word 9 of array 22.
  float posini(int body, int j) const { return v.real(22, 6LL * (body - 1) + j); }
  // Sets IERR before the report and returns false, so that a step can report and leave in one
  // statement.
  bool fail(int label, int& IERR) const {
    IERR = -1;
    ERRWAR("INTPRP", label, print, IERR);
    return false;
  }
};

// 120 characters of packed text from word `first` of the text array.
std::string preparation_text(const TimeDomainPreparation& s, long long first) {
  // 30 words carry the 120 characters, four to a word. An empty range gives blanks, so callers get
  // a text of full width either way.
  const std::span<const std::int32_t> w =
      body_system_words(std::span<const std::int32_t>(s.v.ints(13)), first, 30);
  return w.empty() ? std::string(120, ' ') : unpack_text(w);
}

// Word of the text array where body block `body` starts (its first word).
long long preparation_body_block(const TimeDomainPreparation& s, int body) {
  // With ctl(13) = 100 and ctl(14) = 800, body 2 starts at word 100 + 1 + 800 = 901.
  return s.ctl(13) + 1 + static_cast<long long>(body - 1) * s.ctl(14);
}

void prep_banner(const TimeDomainPreparation& s) {
  WRBLNK(2, s.print);
  const std::string rule(43, '=');
  for (const std::string& l :
       {rule, rule, std::string("== PREPARATION OF TIME DOMAIN SIMULATION =="), rule, rule})
    unit_write(s.print, "     " + l);
}

// The coupling divides steps by the body time-series block length.
bool prep_check_block_length(const TimeDomainPreparation& s, int& IERR) {
  // Tested ahead of the other steps, so a bad length is reported before any storage is allocated.
  // The line with the value goes out first, then the report at label 100.
  const int nbuf = s.v.word(657, 10);
  if (nbuf > 0) return true;
  unit_write(s.print, Line()
                          .X(5)
                          .A("*** Body time-series block length NBUF =")
                          .I(nbuf, 8)
                          .A(" - must be above 0")
                          .str());
  return s.fail(100, IERR);
}

// Only a negative code from PREINT ends the preparation here.
bool prep_initial_state(TimeDomainPreparation& s, int& IERR) {
  PREINT(s.iwa, s.rwa, s.ipdms, s.nikbdy, s.print, IERR);
  if (IERR < 0) return s.fail(300, IERR);
  return true;
}

// Derives the storage sizes. Items are two per body (a controller and a reference) plus external
// forces, couplings and controllable items, the same groups that prep_item_names numbers: 2
// bodies, 3 forces, 1 coupling and 1 controllable item make 4 + 3 + 1 + 1 = 9.
bool prep_storage(TimeDomainPreparation& s, int& IERR) {
  const std::span<const float> r = s.v.reals(12);
  // Words missing from array 12 read as 0.
  const auto rc = [&](std::size_t k) { return k < r.size() ? r[k] : 0.0F; };
  s.grav = rc(0);
  s.rhow = rc(1);
  s.rhoa = rc(2);
  s.depth = rc(3);
  const long long items = 2LL * s.nbdy + s.ctl(83) + s.ncpl + s.ctl(154);
  // Array 37 holds the first column of each owner, and one word more that points past the last
  // column. Starts 1, 7, 13, 19 for three owners thus mean 18 columns.
  const long long columns = s.v.word(37, s.ctl(24) + 1) - 1LL;
  // Counts beyond the body database come from a damaged file.
  const long long room = static_cast<long long>(s.iwa.size());
  // The counts are compared in 64 bits before they are narrowed to int below. A negative item
  // count fails, while a negative column count is taken as 0.
  if (items < 0 || items > room || columns > room || s.ctl(220) < 0 || s.ctl(220) > room)
    return s.fail(230, IERR);
  s.nitem = static_cast<int>(items);
  s.ncols = static_cast<int>(std::max(columns, 0LL));
  // prep_item_names and prep_reference_positions write only within the sizes allocated here and
  // skip whatever lies beyond.
  ALLOCATE_STOR(s.nbdy, static_cast<int>(s.ctl(220)), s.nitem, s.ncols, INSPAR(8), s.print, IERR);
  if (IERR < 0) return s.fail(230, IERR);
  return true;
}

// Item names in item order: positioning controllers, external forces,
// couplings, controllable items, positioning references.
bool prep_item_names(TimeDomainPreparation& s, int& IERR) {
  StorageItems& items = stor_items();
  // Stores a name twice, as 120 characters and packed in packed_rows words. With packed_rows = 30,
  // item 3 fills elements 60 to 89 of the packed array. An item number beyond the table is passed
  // over without a report.
  const auto put = [&](int item, const std::string& name) {
    const auto k = static_cast<std::size_t>(item - 1);
    if (k >= items.STOR_ITEM_NAME.size()) return;
    items.STOR_ITEM_NAME[k] = fixed_width(name, 120);
    const std::size_t rows = static_cast<std::size_t>(std::max(items.packed_rows, 0));
    if (rows > 0 && (k + 1) * rows <= items.STOR_ITEM_NAME_PACKED.size())
      pack_text(items.STOR_ITEM_NAME[k],
                std::span<std::int32_t>(items.STOR_ITEM_NAME_PACKED).subspan(k * rows, rows));
  };
  // Runs through all groups without a reset, so the order of the loops below fixes the item
  // numbers.
  int item = 0;
  for (int b = 1; b <= s.nbdy; ++b)
    put(++item, preparation_text(s, preparation_body_block(s, b) + 645));
  const long long nxfo = s.ctl(83);
  // Behind the body blocks and 60 words for each of ctl(73) records, the forces have two groups of
  // 30-word texts, and the second group supplies the names. With nxfo = 2 the names start at after
  // + 60 and after + 90, and the couplings, laid out the same way, begin at after + 120.
  long long after = s.ctl(13) + 1 + static_cast<long long>(s.nbdy) * s.ctl(14) + 60 * s.ctl(73);
  for (long long e = 0; e < nxfo; ++e) put(++item, preparation_text(s, after + 30 * nxfo + 30 * e));
  after += 60 * nxfo;
  for (long long c = 0; c < s.ncpl; ++c)
    put(++item, preparation_text(s, after + 30LL * s.ncpl + 30 * c));
  const ControllableItems items157 = controllable_items(
      std::span<const std::int32_t>(s.v.ints(157)), std::span<const std::int32_t>(s.v.ints(11)));
  for (long long r = 1; r <= items157.count; ++r) {
    // Counted before the library test, so an item without a library keeps its number and the names
    // behind it do not shift.
    ++item;
    const int id = items157.word(r, controllable::kLibrary);
    if (id <= 0) continue;
    std::string name(120, ' ');
    int st = 0;
    NSPGET(id, name, 22, st);
    if (st != 0) return s.fail(230, IERR);
    put(item, name);
  }
  for (int b = 1; b <= s.nbdy; ++b)
    put(++item, preparation_text(s, preparation_body_block(s, b) + 675));
  return true;
}

// setup_done is raised only once the libraries have opened; on failure it keeps its former value.
bool prep_libraries(TimeDomainPreparation& s, int& IERR) {
  OPEN_USER_LIBS(s.v.ints(43), s.v.ints(47), s.v.ints(53), s.v.ints(157), s.v.ints(11), s.nikbdy,
                 s.v.ints(20), s.nirbdy, s.v.ints(21), s.nbdy, s.ncpl, s.term, s.print, IERR);
  if (IERR < 0) return s.fail(240, IERR);
  stor_state().setup_done = true;
  return true;
}

// Hands over the constants that prep_storage read from array 12, so it must run after that step.
// It yields no error code, and INTPRP goes straight on.
void prep_storage_setup(TimeDomainPreparation& s) {
  const std::span<const std::int32_t> iwa(s.iwa.data(), s.iwa.size());
  STOR_SETUP(iwa, f1view<const float>(s.rwa.data(), s.rwa.size()), s.ipdms, s.nikbdy, s.v.ints(20),
             3, s.nbdy, s.nstep, s.v.word(657, 14), s.dt, s.rhow, s.rhoa, s.grav, s.depth);
}

// The first three rows of every state column of an item take its reference
// point.
void prep_reference_positions(const TimeDomainPreparation& s) {
  std::vector<float>& pos = stor_columns().STOR_COL_POS;
  const long long owners = s.ctl(24);
  // Writes one point into every column the item owns. Here an item is an owner number of array 37,
  // not a position in the list of names. Numbers outside 1 to ctl(24) are ignored.
  const auto place = [&](long long item, float x, float y, float z) {
    if (item < 1 || item > owners) return;
    // The range excludes its upper end, so an owner whose start equals the next one's has no
    // columns.
    for (long long c = s.v.word(37, item); c < s.v.word(37, item + 1); ++c) {
      // Each column takes three values: column 4 fills elements 9, 10 and 11. Columns that do not
      // fit the array are left out.
      if (c < 1 || 3 * c > static_cast<long long>(pos.size())) continue;
      pos[static_cast<std::size_t>(3 * c - 3)] = x;
      pos[static_cast<std::size_t>(3 * c - 2)] = y;
      pos[static_cast<std::size_t>(3 * c - 1)] = z;
    }
  };
  const auto at_body = [&](long long item, int body) {
    place(item, s.posini(body, 1), s.posini(body, 2), s.posini(body, 3));
  };
  // Offset of the body's list of external forces within its integer record; entry e, counted from
  // one, gives the start of that force's record in array 47.
  const long long list = body_external_force_offset(s.v.ints(11));
  for (int b = 1; b <= s.nbdy; ++b) {
    // Two owner numbers stand in the body's record in array 43, at words 17 and 18 behind kd, and
    // both get the body's initial position.
    if (s.ir(b, 37) == 1) {
      const long long kd = s.ik(b, 72);
      at_body(s.v.word(43, kd + 17), b);
      at_body(s.v.word(43, kd + 18), b);
    }
    if (s.ir(b, 41) == 1) {
      for (long long e = 1; e <= s.ik(b, 77); ++e) at_body(s.v.word(47, s.ik(b, list + e) + 3), b);
    }
  }
  const long long nik = s.ctl(59);
  for (long long c = 0; c < s.ncpl; ++c) {
    // c counts from zero while the words count from one, so word 5 of a coupling is at c * nik +
    // 5. Only kind 4 gets a point between its two bodies, named by words 15 and 16; word 25 is the
    // owner.
    if (s.v.word(53, c * nik + 5) != 4) continue;
    const int b1 = s.v.word(53, c * nik + 15), b2 = s.v.word(53, c * nik + 16);
    const std::array<float, 3> p1 = {s.posini(b1, 1), s.posini(b1, 2), s.posini(b1, 3)};
    const std::array<float, 3> p2 = {s.posini(b2, 1), s.posini(b2, 2), s.posini(b2, 3)};
    const std::array<float, 3> r = coupling_reference_point(p1, p2);
    place(s.v.word(53, c * nik + 25), r[0], r[1], r[2]);
  }
  const ControllableItems items = controllable_items(
      std::span<const std::int32_t>(s.v.ints(157)), std::span<const std::int32_t>(s.v.ints(11)));
  for (long long r = 1; r <= items.count; ++r) {
    // Only items of kind 2 take their body's position here.
    if (items.word(r, controllable::kKind) == 2)
      at_body(items.word(r, controllable::kUserItem), items.word(r, controllable::kBody));
  }
}

// One prescribed series file read, echoed and brought to the time step:
// `out` holds NDOF columns of s.nstep values, `ncol` the columns to store.
bool prep_read_series_file(TimeDomainPreparation& s, std::string name, int ndof,
                           std::string_view what, std::vector<float>& out, int& ncol, int label,
                           int alloc_label, int& IERR) {
  const int unit = INSPAR(70);
  // The file is read twice: the first call, without a buffer, supplies the row count that sizes
  // `in`, and the second fills it. Any nonzero code from either call is a failure, not just a
  // negative one.
  int nser = ndof, nsamp = 0, nhead = 0, nrow = 0;
  float samp = 0.0F;
  RASCIIN(-1, 1, unit, name, 1, ndof, nser, nsamp, nhead, {}, ncol, nrow, samp, 1, 0, s.print,
          s.term, IERR);
  if (IERR != 0) return s.fail(label, IERR);
  std::vector<float> in;
  // Room for at least s.nstep rows per column, more when word 16 of array 650 asks for it. The
  // columns are still packed s.nstep apart: with nstep = 1000, column 3 starts at element 2000
  // whatever the spare room.
  const long long steps = std::max<long long>(s.v.word(650, 16) + 2LL, s.nstep);
  try {
    in.assign(static_cast<std::size_t>(std::max(nrow + 2LL, 0LL) * ndof), 0.0F);
    out.assign(static_cast<std::size_t>(std::max(steps, 0LL) * ndof), 0.0F);
  } catch (const std::bad_alloc&) {
    return s.fail(alloc_label, IERR);
  }
  nser = ndof;
  nsamp = nrow;
  int nrow_read = 0;
  RASCIIN(1, 1, unit, name, nrow, ndof, nser, nsamp, nhead, in, ncol, nrow_read, samp, 1, 0,
          s.print, s.term, IERR);
  if (IERR != 0) return s.fail(label, IERR);
  unit_write(s.print, "");
  unit_write(s.print, Line().X(5).A(what).A(trim_trailing(name)).str());
  unit_write(
      s.print,
      Line().X(5).A("Number of samples:").I(nrow, 8).X(5).A("Time step:").G(samp, 14, 6).str());
  unit_write(s.print, "");
  int nout = 0;
  const std::size_t n = static_cast<std::size_t>(s.nstep);
  for (int j = 0; j < ndof; ++j) {
    const std::span<const float> col = std::span<const float>(in).subspan(
        static_cast<std::size_t>(j) * static_cast<std::size_t>(nrow),
        static_cast<std::size_t>(nrow));
    const std::span<float> target =
        std::span<float>(out).subspan(static_cast<std::size_t>(j) * n, n);
    // Intervals within a relative 0.0001 count as equal and the samples are copied: for dt = 0.1,
    // a file at 0.100005 is copied and one at 0.1001 is resampled. Rows behind a shorter copy stay
    // 0 from the assignment above.
    if (std::abs(samp - s.dt) / s.dt <= 0.0001F) {
      nout = std::min(nrow, s.nstep);
      std::copy_n(col.begin(), nout, target.begin());
    } else {
      TSRSMP(col, samp, nrow, s.dt, s.nstep, target, nout);
    }
  }
  // A series shorter than the run shortens the simulation to it.
  const std::span<std::int32_t> a650 = s.v.ints(650), a657 = s.v.ints(657);
  // Each file is compared with the length already cut by earlier ones, so the shortest decides.
  // With a first step of 1 and 800 usable rows for a run of 1000, all three words become 800.
  // s.nstep itself is not changed, so the column spacing in `out` stays valid for the storing that
  // follows.
  if (a650.size() >= 14 && a657.size() >= 3 && nout < a650[13]) {
    a650[13] = nout;
    a657[1] = nout;
    a657[2] = nout - a657[0] + 1;
  }
  // A file with more columns than the body has degrees of freedom keeps its
  // extra columns to itself: they would be stored as the next series.
  ncol = std::min(ncol, ndof);
  return true;
}

// Stores one column, counted from one, as the given series of the body time-series file. The start
// is capped at the size of `out`, so a column beyond it gives an empty span instead of an invalid
// one.
bool prep_store_series(TimeDomainPreparation& s, const std::vector<float>& out, int column,
                       int series, int label, int& IERR) {
  const std::size_t at = static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(s.nstep);
  ARRTSF(series, std::span<const float>(out).subspan(std::min(at, out.size())), s.v.ints(657),
         s.v.ints(659), s.key, s.print, IERR);
  if (IERR < 0) return s.fail(label, IERR);
  return true;
}

bool prep_force_series(TimeDomainPreparation& s, int& IERR) {
  const long long list = body_external_force_offset(s.v.ints(11));
  const long long rec = 2LL * s.v.word(657, 8);
  // Starts behind the positioning controllers, because prep_item_names numbers the external forces
  // from nbdy + 1.
  int item = s.nbdy, ndof = 0;
  for (int b = 1; b <= s.nbdy; ++b) {
    const int mode = s.v.word(80, b);
    // Mode 1 means 6 columns and mode 2 means 3; with another mode the value of the preceding body
    // carries over, 0 for the first one.
    ndof = mode == 1 ? 6 : mode == 2 ? 3 : ndof;
    const long long w50 = s.v.word(655, (b - 1) * rec + 50);
    // A zero word 50 counts as 1. With word 50 = 10 and ndof = 6 the first force gets series 17,
    // the second 24.
    long long series = (w50 == 0 ? 1 : w50) + ndof + 1;
    // Both the series number and the item number advance for every force, also for those that are
    // not read from a file, so each force keeps its own numbers.
    for (long long e = 1; e <= s.ik(b, 77); ++e, series += 7) {
      ++item;
      if (s.v.word(47, s.ik(b, list + e)) != 2) continue;
      const std::vector<std::string>& names = stor_items().STOR_ITEM_NAME;
      const std::string name = static_cast<std::size_t>(item) <= names.size()
                                   ? names[static_cast<std::size_t>(item - 1)]
                                   : std::string(120, ' ');
      std::vector<float> out;
      int ncol = 0;
      if (!prep_read_series_file(s, name, ndof, "Force time series read from file: ", out, ncol,
                                 400, 410, IERR))
        return false;
      for (int j = 1; j <= ncol; ++j) {
        if (!prep_store_series(s, out, j, static_cast<int>(series + j - 1), 400, IERR))
          return false;
      }
    }
  }
  return true;
}

// Tells both the print and the terminal unit, and does not stop the run.
void prep_position_warning(const TimeDomainPreparation& s, int body, int dof) {
  for (const int unit : {s.print, s.term}) {
    unit_write(unit, "");
    unit_write(unit, "     *** WARNING");
    unit_write(
        unit,
        Line().X(5).A("Body").I(body, 3).A(". Position at t=0. read from file with motions").str());
    unit_write(
        unit,
        Line().X(5).A("differs from position read from \"sys-file\". IDOF =").I(dof, 3).str());
    unit_write(unit, "     Position read from file with motions will be used.");
    unit_write(unit, "");
  }
}

bool prep_motion_series(TimeDomainPreparation& s, int& IERR) {
  const long long rec = 2LL * s.v.word(657, 8);
  for (int b = 1; b <= s.nbdy; ++b) {
    // Only bodies that meet both conditions take their motion from a file; the file name is a text
    // in the body's own block.
    if (s.ik(b, 5) != 4 || s.ik(b, 150) != 1) continue;
    std::vector<float> out;
    int ncol = 0;
    if (!prep_read_series_file(s, preparation_text(s, preparation_body_block(s, b) + 735), 6,
                               "Motion time series read from file: ", out, ncol, 500, 510, IERR))
      return false;
    const long long first = s.v.word(655, (b - 1) * rec + 58);
    for (int j = 1; j <= ncol; ++j) {
      const std::span<float> col = std::span<float>(out).subspan(static_cast<std::size_t>(j - 1) *
                                                                 static_cast<std::size_t>(s.nstep));
      // Rotations are converted in place before the comparison and the storing, so both see
      // radians: 10 degrees in the file is compared as 0.1745. The limit of 0.001 below is the
      // same for all columns.
      if (j >= 4) {
        CONMUL(col, s.nstep, kPrepDegreesToRadians, s.print, IERR);
        if (IERR < 0) return s.fail(500, IERR);
      }
      if (std::abs(s.posini(b, j) - col[0]) > 0.001F) prep_position_warning(s, b, j);
      if (!prep_store_series(s, out, j, static_cast<int>(first + j - 1), 500, IERR)) return false;
    }
  }
  return true;
}

bool prep_wind(TimeDomainPreparation& s, int& IERR) {
  if (s.v.word(650, 8) != 2) return true;
  // A condition number below 1 leaves kind at 0, which ends in the error report below instead of
  // reading ahead of the arrays.
  const long long iwista = s.ctl(93);
  const int kind = iwista >= 1 ? s.v.word(69, 5 * (iwista - 1) + 5) : 0;
  // Order of the filter: 2 for kinds 1 and 2, 3 for kind 5. wind_filter_model accepts just these
  // pairings.
  const int c = kind == 1 || kind == 2 ? 2 : kind == 5 ? 3 : 0;
  if (c == 0) {
    unit_write(s.print, Line()
                            .X(5)
                            .A("*** ERROR - wind condition")
                            .I(iwista, 4)
                            .A(" of the body system has wind spectrum kind")
                            .I(kind, 4)
                            .str());
    unit_write(s.print, "     a fluctuating wind can be generated for the kinds 1, 2 and 5 only");
    return s.fail(700, IERR);
  }
  float w[5];
  for (int k = 0; k < 5; ++k) w[k] = s.v.real(70, 7 * (iwista - 1) + k + 1);
  // UNIRAN gets a local copy, so word 10 keeps the seed and word 11 receives the same starting
  // value.
  int seed = s.v.word(650, 10);
  UNIRAN(0.0F, 1.0F, 0, seed);
  if (const std::span<std::int32_t> a650 = s.v.ints(650); a650.size() >= 11) a650[10] = a650[9];
  const long long m = s.v.word(650, 28);
  // The record length is taken once here, whereas the series steps use twice this word for their
  // records in array 655.
  const long long rec653 = s.v.word(657, 8);
  const std::span<float> a716 = s.v.reals(716), a717 = s.v.reals(717);
  for (int b = 1; b <= s.nbdy; ++b) {
    if (s.v.word(653, (b - 1) * rec653 + 1) != 2) continue;
    const float h = s.v.real(34, s.ik(b, 53) + 1);
    // Power law from reference height w[0] to the body's height h: w[0] = 10, w[1] = 0.5, w[2] =
    // 20 and h = 40 give 20 * 4^0.5 = 40.
    const float u = w[2] * std::pow(h / w[0], w[1]);
    // Each body has 2m + 2 words in array 717 and 4m² in array 716, the first half for phi and the
    // second for gam. With m = 3, body 2 has its mean words at 9 to 16, phi at 37 to 54 and gam at
    // 55 to 72.
    const std::span<float> wind_mean =
        body_system_words(a717, (b - 1) * (2 * m + 2) + 1, 2 * m + 2);
    const std::span<float> phi = body_system_words(a716, (b - 1) * 4 * m * m + 1, 2 * m * m);
    const std::span<float> gam =
        body_system_words(a716, (b - 1) * 4 * m * m + 2 * m * m + 1, 2 * m * m);
    // The filter writes c * c values to phi and c to gam, and the mean goes to words 1 and c + 1,
    // so shorter ranges are refused before anything is written.
    if (wind_mean.size() < static_cast<std::size_t>(c + 1) ||
        phi.size() < static_cast<std::size_t>(c * c) || gam.size() < static_cast<std::size_t>(c))
      return s.fail(750, IERR);
    wind_mean[0] = u;
    wind_mean[static_cast<std::size_t>(c)] = u;
    // Gets both the speed at the body's height and the reference speed w[2], since kinds 1 and 2
    // scale with the former and kind 5 with the latter.
    INITIALIZE_WIND(kind, c, u, w[2], w[3], w[4], s.dt, phi, gam, s.print, IERR);
    if (IERR != 0) return s.fail(750, IERR);
  }
  return true;
}

bool prep_external_link(TimeDomainPreparation& s, int& IERR) {
  if (s.ctl(156) != 1) return true;
  // The bridge is started only when both words are 0; otherwise the step goes straight to opening
  // the link.
  if (s.ctl(138) == 0 && s.v.word(657, 15) == 0) {
    std::string path(255, ' ');
    int len = 0;
    ENVVAL("QUENBAR_PATH", path, len);
    if (len <= 0) {
      IERR = -1;
      unit_write(s.print, "     QUENBAR_PATH ENVIRONMENT VARIABLE NOT SET");
      return false;
    }
    // Takes off blanks at both ends; the bridge is given the trimmed path with its trimmed length.
    const std::size_t b = path.find_first_not_of(' ');
    const std::string trimmed = trim_trailing(path.substr(b == std::string::npos ? 0 : b));
    for (const int unit : {s.print, s.term}) {
      unit_write(unit, "");
      unit_write(unit, "     QUENBAR_PATH = " + trimmed);
      unit_write(unit, "");
    }
    start_hla_ambassador(trimmed, static_cast<int>(trimmed.size()), 0, s.print, IERR);
    if (IERR != 0) {
      unit_write(s.print, "     *** ERROR - the Java HLA bridge for the link to the external "
                          "simulator cannot be started from QUENBAR_PATH " + trimmed);
      return s.fail(800, IERR);
    }
  }
  // The host is passed on at full width with its trailing blanks, and is trimmed only for the
  // message.
  const std::string host = preparation_text(s, 271);
  open_vorx_link(host, static_cast<int>(host.size()), static_cast<int>(s.ctl(157)), s.print, IERR);
  if (IERR != 0) {
    unit_write(s.print, Line()
                            .X(5)
                            .A("*** ERROR - the link to the external simulator on host ")
                            .A(trim_trailing(host))
                            .A(", port")
                            .I(s.ctl(157), 6)
                            .A(", cannot be opened")
                            .str());
    return s.fail(800, IERR);
  }
  return true;
}

}  // namespace

// Only the height can leave the midpoint. Heights 4 and 2 give 3 when both x are above 0, but 2 as
// soon as one x is 0 or less.
std::array<float, 3> coupling_reference_point(std::span<const float, 3> P1,
                                              std::span<const float, 3> P2) {
  float zm = 0.5F * (P1[2] + P2[2]);
  if (zm > 0.0F && std::min(P1[0], P2[0]) <= 0.0F) zm = std::min(P1[2], P2[2]);
  return {0.5F * (P1[0] + P2[0]), 0.5F * (P1[1] + P2[1]), zm};
}

void CPLRST(int NIKCPL, std::span<std::int32_t> KCPL, int NCPL) {
  for (long long c = 0; c < NCPL; ++c) {
    const long long first = c * NIKCPL;
    // Stops at the first record that does not hold 22 words within the array.
    if (first + 22 > static_cast<long long>(KCPL.size())) return;
    const std::int32_t kind = KCPL[static_cast<std::size_t>(first + 4)];
    if (kind == 2 || kind == 3 || kind == 7) KCPL[static_cast<std::size_t>(first + 21)] = 0;
  }
}

void TSRSMP(std::span<const float> IN, float SAMP, int NROW, float DT, int NTARGET,
            std::span<float> OUT, int& NOUT) {
  // Five samples at 0.5 resampled to 0.25 give 4 * 0.5 / 0.25 + 1 = 9 values; with NTARGET = 12
  // the last three become 0.
  const float span = static_cast<float>(NROW - 1) * SAMP / DT + 1.0F;
  // Without samples the count is 0 and IN is not read. A quotient of 1.0E9 or more is not
  // converted to int, which could overflow, and NTARGET is used instead.
  NOUT = NROW < 1 ? 0 : std::min(span < 1.0E9F ? static_cast<int>(span) : NTARGET, NTARGET);
  NOUT = std::clamp(NOUT, 0, static_cast<int>(std::min<std::size_t>(OUT.size(), 2147483647)));
  const float r = DT / SAMP;
  const auto in = [&](int k) { return IN[static_cast<std::size_t>(k - 1)]; };
  if (NOUT >= 1) OUT[0] = in(1);
  for (int e = 1; e < NOUT; ++e) {
    // One-based position among the samples. In the example above e = 3 gives f = 3 * 0.5 + 1 =
    // 2.5, halfway between samples 2 and 3.
    const float f = static_cast<float>(e) * r + 1.0F;
    const int k = static_cast<int>(f);
    // At (or by rounding past) the last sample the value is the last one.
    OUT[static_cast<std::size_t>(e)] =
        k >= NROW ? in(NROW) : in(k) + (f - static_cast<float>(k)) * (in(k + 1) - in(k));
  }
  // Values of OUT behind NTARGET are left as they are.
  const std::size_t end =
      std::min<std::size_t>(OUT.size(), static_cast<std::size_t>(std::max(NTARGET, 0)));
  for (std::size_t k = static_cast<std::size_t>(NOUT); k < end; ++k) OUT[k] = 0.0F;
}

void INTPRP(std::span<std::int32_t> IWA, f1view<float> RWA, std::span<std::int32_t> IPDMS,
            std::span<std::int32_t, 10> KEY, int LTERM, int LPRINT, int& IERR) {
  IERR = 0;
  TimeDomainPreparation s{IWA, RWA, IPDMS, KEY, LTERM, LPRINT, BodySystemView{IWA, IPDMS}};
  s.nbdy = static_cast<int>(s.ctl(26));
  s.nikbdy = static_cast<int>(s.ctl(27));
  s.nirbdy = static_cast<int>(s.ctl(28));
  s.ncpl = static_cast<int>(s.ctl(57));
  s.dt = s.v.real(658, 1);
  // Both end steps count: first step 1 and last step 1000 give 1000. A last step ahead of the
  // first gives 0.
  s.nstep = std::max(s.v.word(657, 2) - s.v.word(657, 1) + 1, 0);
  prep_banner(s);
  // The chain stops at the first step that returns false, with IERR already set by that step; what
  // earlier steps have stored stays in place.
  if (!prep_check_block_length(s, IERR) || !prep_initial_state(s, IERR) || !prep_storage(s, IERR) ||
      !prep_item_names(s, IERR) || !prep_libraries(s, IERR))
    return;
  prep_storage_setup(s);
  prep_reference_positions(s);
  // A system without an array of couplings skips the reset.
  if (const std::span<std::int32_t> kcpl = s.v.ints(53); !kcpl.empty())
    CPLRST(static_cast<int>(s.ctl(59)), kcpl, s.ncpl);
  if (!prep_force_series(s, IERR) || !prep_motion_series(s, IERR) || !prep_wind(s, IERR) ||
      !prep_external_link(s, IERR))
    return;
}

}  // namespace tendra
