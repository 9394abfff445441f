// Test helper: a model database written by kavrin from a fixture input of
// tests/fixtures (once per input and test program), restored into a work
// array as the static module restores it, with the module's own arrays
// 600 to 619 fetched, and the steps of the riser-system generation that
// measure it (IPSIRI, REASYS) and create its arrays (ALLSYS).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/tests/unit_capture.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/secondary_storage.h"
#include "database/work_array.h"
#include "static_module/element_generation.h"
#include "static_module/riser_generation.h"
#include "static_module/system_arrays.h"
#include "static_module/system_data.h"

namespace tendra::test {

// Runs the kavrin program once per fixture name and keeps its database for the rest of the test
// program. SystemModel restores such a database into a work array and drives the generation step
// by step. The steps hand results on through public members: ipsiri() supplies the line and
// super-node counts that reasys() needs, reasys() fills the counts and line tables, sizes() merges
// both for allsys(), and gensys() comes last. A test that skips generate() has to keep that order,
// but may alter members in between. The closing function works without SystemModel and reads
// chosen arrays back from a stored system file.
inline constexpr int kSystemPrintUnit = 78;

// kavrin's database of fixture `name` (tests/fixtures/<name>.inp).
class FixtureDatabase {
 public:
  // The map holds pointers, so a returned reference stays valid when further fixtures are added. A
  // failed kavrin run is cached like a good one and is not repeated, which is why callers check
  // kavrin_exit().
  static const FixtureDatabase& get(const std::string& name) {
    static std::map<std::string, std::unique_ptr<FixtureDatabase>> made;
    auto& slot = made[name];
    if (!slot) slot.reset(new FixtureDatabase(name));
    return *slot;
  }
  const std::string& path() const { return path_; }
  int kavrin_exit() const { return exit_; }

 private:
  explicit FixtureDatabase(const std::string& name) : dir_("system_fixture") {
    path_ = dir_.path(name + ".db");
    // The three lines piped in are the input path, the print file and the database name. Because
    // of the cd, the two output names are relative to the temporary directory. The pipeline's
    // status is that of kavrin, its last command.
    const std::string command = "cd '" + dir_.dir().string() + "' && printf '%s\\n' '" +
                                std::string(TENDRA_STATIC_FIXTURE_DIR) + "/" + name +
                                ".inp' kavrin.prt '" + name + ".db' | '" TENDRA_KAVRIN_EXE
                                "' > terminal.txt 2>&1";
    const int status = std::system(command.c_str());
    // The value -1 stands for a shell that could not be started or did not end normally, so it
    // never looks like a real exit code.
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  TempDir dir_;
  std::string path_;
  int exit_ = -1;
};

class SystemModel {
 public:
  static constexpr int kModelBase = 600;

  explicit SystemModel(const std::string& name, int words = 3'000'000)
      : print_(kSystemPrintUnit), wa_(words) {
    const FixtureDatabase& db = FixtureDatabase::get(name);
    EXPECT_EQ(db.kavrin_exit(), 0) << "kavrin on fixture " << name;
    UnitOpen how;
    how.status = kOpenReadOnly;
    how.direct = true;
    how.formatted = false;
    how.recl_words = kRecordWords;
    // The unit number is shared by the whole process and may still be open from an earlier user.
    // For the same reason a second SystemModel closes the unit of the first.
    unit_close(INSPAR(21));
    EXPECT_EQ(unit_open(INSPAR(21), db.path(), how), 0);
    int ierr = 0;
    DMSRST(iwa(), static_cast<int>(wa_.size()), INSPAR(21), INSPAR(3), kSystemPrintUnit, 1, ierr);
    EXPECT_EQ(ierr, 0);
    // A negative second number marks the end of a range: 600 and -619 fetch arrays 600 to 619.
    DMSFET(iwa(), kModelBase, -(kModelBase + 19), 0, 0, 0, 1, ierr);
    EXPECT_EQ(ierr, 0);
    irsbas_ = kModelBase;  // arrays 601 and 605 are the riser-system block
    // Arrays 606 to 609 are copied into tables_[0] to tables_[3]. A test can edit such a copy
    // through line_int() or comp_int() and leave the work array as it is; lookup() is built from
    // the copies at each call, so later steps see the edit.
    for (int k = 6; k <= 9; ++k) {
      const int n = kModelBase + k;
      std::vector<std::int32_t>& t = tables_[static_cast<std::size_t>(k - 6)];
      int p = 0;
      DMSADR(iwa(), n, p, 1, ierr);
      for (int i = 0; i < DMSINF(iwa(), n, 1); ++i) t.push_back(wa_.word(p + i));
    }
  }
  ~SystemModel() { unit_close(INSPAR(21)); }

  std::span<std::int32_t> iwa() { return wa_.words(); }
  WorkArray& wa() { return wa_; }
  int irsbas() const { return irsbas_; }
  std::vector<std::int32_t>& line_int() { return tables_[0]; }
  std::vector<std::int32_t>& comp_int() { return tables_[2]; }
  ModelLookup lookup() const { return {tables_[0], tables_[1], tables_[2], tables_[3]}; }

  std::vector<std::string> printed() const { return print_.lines(); }

  // Element i of array n (in core).
  std::int32_t word(int n, int i) { return INGET1(iwa(), n, i); }
  float real(int n, int i) { return REGET1(iwa(), real_view(iwa()), n, i); }
  double dble(int n, int i) { return DPGET1(iwa(), dble_view(iwa()), n, i); }
  int length(int n) { return DMSINF(iwa(), n, 1); }

  // The arrays of the single riser: IB, RB and the lines.
  int ipsiri() {
    // The riser asked for is SBFIX, blank-filled to eight characters and packed four to a word,
    // whatever the fixture is called.
    int ierr = 0;
    const std::array<std::int32_t, 2> id = {pack4("SBFI"), pack4("X   ")};
    IPSIRI(id, 1, irsbas_, kpi, kpr, nlines, nsnod, iatyps, iwa(), riser, kSystemPrintUnit, ierr);
    return ierr;
  }

  // REASYS over the lines of the single riser, all of kind 1.
  int reasys() {
    const int ib = INGET1(iwa(), irsbas_ + 5, 1);
    lintyp.assign(static_cast<std::size_t>(nlines), 0);
    linars.assign(2 * static_cast<std::size_t>(nlines), 0);
    for (int l = 1; l <= nlines; ++l) {
      lintyp[static_cast<std::size_t>(l - 1)] = INGET1(iwa(), ib + 2, l);
      linars[static_cast<std::size_t>(2 * l - 2)] = INGET1(iwa(), ib + 3, l);
      linars[static_cast<std::size_t>(2 * l - 1)] = INGET1(iwa(), ib + 4, l);
    }
    kinds.assign(static_cast<std::size_t>(nlines), 1);
    // The filler -7 lets a test see which entries REASYS left unwritten. One word is kept even
    // when there are no super nodes.
    isnt.assign(static_cast<std::size_t>(std::max(nsnod, 1)), -7);
    int ierr = 0;
    REASYS(iatyps, kinds, nlines, lintyp, lookup(), iwa(), nsnod, linars, isnt, counts,
           kSystemPrintUnit, ierr);
    return ierr;
  }

  // The sizes that ALLSYS receives from the counts of REASYS and IPSIRI.
  SystemSizes sizes() const {
    // Valid only after ipsiri() and reasys(). IBTANG and LCONS are not set here; the caller
    // chooses them, as generate() does.
    SystemSizes s;
    s.NNOD = counts.NNOD;
    s.NELSTR = counts.NELSTR;
    s.NDOF = counts.NDOF;
    s.NSEG = counts.NSEG;
    s.NSTDAT = counts.NSTDAT;
    s.NNODIS = counts.NNODIS;
    s.NODCOM = counts.NODCOM;
    s.NCONB = counts.NCONB;
    s.NCONF2 = counts.NCONF2;
    s.NSTIF = counts.NSTIF;
    s.NMRSEG = counts.NMRSEG;
    s.NTLIN = nlines;
    s.IATYPS = iatyps;
    s.NSNOD = nsnod;
    s.IMFT = counts.IMFT;
    s.NGENCR = counts.NGENCR;
    s.NGSDAT = counts.NGSDAT;
    s.NSPR = riser.NSPR;
    s.NAKC = riser.NAKC;
    s.NSURFE = riser.NSURFE;
    s.NNCNOE = riser.NNCNOE;
    s.NNCLIE = riser.NNCLIE;
    s.NRICON = riser.NRICON;
    s.key79 = counts.soil_points;
    s.key88 = counts.drag_chains;
    s.key95 = counts.beam_memory;
    s.key101 = riser.pipe_in_pipe;
    return s;
  }

  int allsys(const SystemSizes& s, int& isolvr) {
    int ierr = 0;
    const SystemTexts texts{"SBFIX", "RUN1", "ENV1", "S", "M", "MG", "KN"};
    // The 9.81 and 1.025 used here are the same values that gensys() passes, so a change belongs
    // in both places.
    static constexpr float kEnv[3] = {300.0F, 0.0F, 1.025F};
    static constexpr float kBottom[10] = {100, 200, 300, 0.5F, 0.6F, -300, 7, 8, 9, 10};
    const SystemConstants constants{9.81F, 9.81F, 1.0F, kEnv, kBottom};
    ALLSYS(iwa(), texts, s, isolvr, constants, iptr, nidats, nrdats, ncmpsg, kSystemPrintUnit,
           ierr);
    return ierr;
  }

  // GENSYS with the fixture's constants: g_w and g 9.81, water 1.025.
  int gensys(bool drag_amplification = false) {
    // One word longer than the component table, so it is not empty for a model without components,
    // and zeroed again at each call.
    igencr.assign(tables_[2].size() + 1, 0);
    GensysInput in;
    in.model = lookup();
    in.LINTYP = lintyp;
    in.LINARS = linars;
    in.IGENCR = igencr;
    in.GW = 9.81F;
    in.WATDEN = 1.025F;
    in.GRAVAC = 9.81F;
    in.drag_amplification = drag_amplification;
    int ierr = 0;
    GENSYS(iwa(), in, kSystemPrintUnit, ierr);
    return ierr;
  }

  // IPSIRI, REASYS, ALLSYS (seafloor option 2) and GENSYS as the riser-system
  // generation calls them; the status of the first that fails.
  int generate() {
    if (const int e = ipsiri(); e != 0) return e;
    if (const int e = reasys(); e != 0) return e;
    SystemSizes s = sizes();
    s.IBTANG = 2;
    s.LCONS = 1;
    // The value ALLSYS leaves here is dropped; a test that wants to check it calls allsys()
    // itself.
    int isolvr = 1;
    if (const int e = allsys(s, isolvr); e != 0) return e;
    return gensys();
  }

  std::vector<std::int32_t> igencr;
  std::array<std::int32_t, 22> kpi{};
  std::array<std::int32_t, 10> kpr{};
  int nlines = 0, nsnod = 0, iatyps = 0;
  RiserCounts riser;
  SystemCounts counts;
  std::vector<std::int32_t> lintyp, linars, kinds, isnt;
  std::array<std::int32_t, kSystemPointerSlots> iptr{};
  int nidats = 0, nrdats = 0, ncmpsg = 0;

 private:
  UnitCapture print_;
  WorkArray wa_;
  int irsbas_ = 0;
  std::array<std::vector<std::int32_t>, 4> tables_;
};

// Arrays `numbers` of the system file in `path`, as words; the restore
// prints on `print_unit`.
inline std::vector<std::vector<std::int32_t>> system_file_arrays(int print_unit,
                                                                 const std::string& path,
                                                                 const std::vector<int>& numbers) {
  UnitCapture print(print_unit);
  WorkArray wa(2'000'000);
  auto iwa = wa.words();
  const int unit = INSPAR(26);
  unit_close(unit);
  UnitOpen how;
  how.status = kOpenReadOnly;
  how.direct = true;
  how.formatted = false;
  how.recl_words = kRecordWords;
  EXPECT_EQ(unit_open(unit, path, how), 0);
  int ierr = 0;
  DMSRST(iwa, static_cast<int>(wa.size()), unit, INSPAR(3), print_unit, 1, ierr);
  std::vector<std::vector<std::int32_t>> out;
  // The result has one entry per requested number, in the order asked for. The words are copied
  // because the work array ends with this function.
  for (const int n : numbers) {
    DMSFET(iwa, n, 0, 0, 0, 0, 1, ierr);
    const auto a = int_array(iwa, n);
    out.emplace_back(a.begin(), a.end());
  }
  unit_close(unit);
  EXPECT_EQ(ierr, 0);
  return out;
}

}  // namespace tendra::test
