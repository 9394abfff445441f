// The export files of a time-domain run, set up with a key-file writer that
// records its calls: names from the storage groups and the print file, the
// names kept in the text array for a restart, the kinds that are on, the
// values per entity handed to the key file, names that do not fit refused,
// a restarted run appending after the old records of ASCII and binary files,
// and the transformation export dropped on restart with its warning.
#include "dynamic_module/drivers/export_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/tests/temp_dir.h"
#include "base/unformatted_records.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "database/work_array.h"

namespace tendra::test::export_files_test {
namespace {

using Lines = std::vector<std::string>;
constexpr int kPrint = 44;
constexpr int kNla = 400;

// Units of the data files of kinds 1 to 6 (installation parameters 54, 55,
// 56, 69, 72, 73).
constexpr int kUnitOfKind[7] = {0, 51, 52, 53, 76, 79, 80};

struct KeyCall {
  int kind, unit, format;
  std::string name;
  std::vector<std::int32_t> list, counts;
};

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A run directory with the print file `print_name`, and the arrays PREPF
// reads: two stored nodes, a bar and a beam with forces and curvatures, and
// two contact entries.
class ExportJob {
 public:
  explicit ExportJob(const std::string& print_name = "case_12.prt")
      : dir_("export"), home_(std::filesystem::current_path()), wa_(40000) {
    std::filesystem::current_path(dir_.dir());
    UnitOpen how;
    unit_open(kPrint, dir_.path(print_name), how);
    int ierr = 0;
    DMSOPN(wa_.words(), wa_.size(), kNla, 0, kPrint, ierr);
    EXPECT_EQ(ierr, 0);
    define(160, {1, 1, 1, 1, 1, 1, 2, 2});
    define(164, {1, 1, 1, 4, 2, 1, 1, 7, 9, 9, 9, 9});  // the third is not stored
    define(166, {1, 1, 1, 4, 2, 1, 1, 7});
    define(197, std::vector<std::int32_t>(160, pack4("    ")));
    define(388, {11, 0, 0, 0, 3, 1, 5, 12, 0, 0, 0, 3, 1, 6});
    ipdyn[0] = ipdyn[3] = ipdyn[6] = 1;  // storage intervals
    ipdyn[2] = 2;                        // stored nodes
    ipdyn[5] = 2;                        // stored force elements
    ipdyn[8] = 2;                        // stored curvature elements
    ipdyn[16] = 2;                       // nonlinear
    // Element 4 a bar, element 7 a beam with 8 stress points.
    ncount.assign(4 * 8, 0);
    const ExportValueCounts bar = export_value_counts(1, 0, 0);
    const ExportValueCounts beam = export_value_counts(2, 14, 8);
    for (const auto& [el, c] : {std::pair{4, bar}, std::pair{7, beam}}) {
      const auto at = static_cast<std::size_t>(4 * (el - 1));
      ncount[at] = c.forces;
      ncount[at + 1] = c.curvatures;
      ncount[at + 2] = c.stresses;
      ncount[at + 3] = c.transformation;
    }
  }
  ~ExportJob() {
    units_reset();
    std::filesystem::current_path(home_);
  }
  ExportJob(const ExportJob&) = delete;
  ExportJob& operator=(const ExportJob&) = delete;

  // The export-file name of E3 (word 41), E4 (81) or E5 (121).
  void name(int word, const std::string& text) {
    pack_text(text, ArrayViews(wa_.words()).ints(197).subspan(static_cast<std::size_t>(word - 1), 20));
  }
  std::string text197(int word) const {
    const std::span<std::int32_t> t = ArrayViews(const_cast<WorkArray&>(wa_).words()).ints(197);
    const std::string s = unpack_text(t.subspan(static_cast<std::size_t>(word - 1), 20));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }

  int run(int idisf, int iforf, int& ieltfm, int icurf, int irest) {
    calls.clear();
    int ierr = 0;
    const ExportKeyWriter writer = [this](int kind, int unit, std::string_view name, int format,
                                          std::span<const std::int32_t> list,
                                          std::span<const std::int32_t> counts, int, int& st) {
      calls.push_back({kind, unit, format, std::string(name), {list.begin(), list.end()},
                       {counts.begin(), counts.end()}});
      // The key file is open on its unit for the writer.
      st = unit_write(unit, "key of " + std::string(name));
    };
    prepare_export_files(wa_.words(), idisf, iforf, ieltfm, icurf, irest, 3, ncount, keypar, ipdyn,
                         writer, kPrint, ierr);
    return ierr;
  }

  Lines printed() const {
    unit_flush(kPrint);
    Lines out;
    std::ifstream f(print_path());
    for (std::string s; std::getline(f, s);) out.push_back(s);
    return out;
  }
  std::string print_path() const { return unit_file_name(kPrint); }
  std::string path(const std::string& leaf) const { return dir_.path(leaf); }
  bool exists(const std::string& leaf) const { return std::filesystem::exists(dir_.path(leaf)); }

  // The property sets PRISTO reads: set 1 a bar, set 2 a beam with a type-14
  // section of NPT stress points; element 4 of set 1, element 7 of set 2,
  // the others of neither.
  void property_sets(int npt) {
    constexpr int kNwp = 26;
    std::vector<std::int32_t> sets(2 * kNwp, 0);
    sets[0] = 1;
    sets[kNwp] = 2;
    sets[kNwp + 12] = 14;
    sets[kNwp + 24] = npt;
    define(26, sets);
    define(31, {0, 0, 0, 1, 0, 0, 2, 0});
    keypar[1] = kNwp;
  }

  std::vector<KeyCall> calls;
  std::vector<std::int32_t> ipdyn = std::vector<std::int32_t>(60, 0);
  std::vector<std::int32_t> keypar = std::vector<std::int32_t>(150, 0);
  std::vector<std::int32_t> ncount;
  WorkArray& wa() { return wa_; }

 private:
  void define(int n, const std::vector<std::int32_t>& v) {
    int p = 0, ierr = 0;
    DEFAL1(wa_.words(), n, static_cast<int>(v.size()), 1, p, 0, ierr);
    ASSERT_EQ(ierr, 0);
    std::copy(v.begin(), v.end(), ArrayViews(wa_.words()).ints(n).begin());
  }

  TempDir dir_;
  std::filesystem::path home_;
  WorkArray wa_;
};

TEST(ExportFiles, NamesComeFromTheStorageGroupsAndThePrintFile) {
  struct Case {
    const char* what;
    std::string print;
    int idisf, iforf, ieltfm, icurf;
    int keypar95, keypar102;
    std::vector<int> kinds;  // in set-up order
    std::vector<std::string> data, key;
  };
  const Case cases[] = {
      {"ASCII displacements", "case_12.prt", 1, 0, 0, 0, 0, 0, {1}, {"run1_dis.asc"},
       {"key_run1_dis.txt"}},
      {"binary displacements", "case_12.prt", 2, 0, 0, 0, 0, 0, {1}, {"run1_dis.bin"},
       {"key_run1_dis.txt"}},
      {"every kind", "case_12.prt", 1, 2, 1, 1, 1, 2, {1, 2, 5, 6, 3, 4},
       {"run1_dis.asc", "out/frc.bin", "case_elmtra.asc", "case_cntfor.bin", "cur.asc", "sselres.asc"},
       {"key_run1_dis.txt", "out/key_frc.txt", "key_case_elmtra.txt", "key_case_cntfor.txt",
        "key_cur.txt", "key_sselres.txt"}},
      {"a print file without an underscore", "plain.prt", 0, 0, 2, 0, 0, 0, {5},
       {"plain_elmtra.bin"}, {"key_plain_elmtra.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExportJob job(c.print);
    std::filesystem::create_directory(job.path("out"));
    job.name(41, "run1_dis");
    job.name(81, "out/frc extra words");  // cut at the first blank
    job.name(121, "cur");
    job.keypar[94] = c.keypar95;
    job.keypar[101] = c.keypar102;
    int ieltfm = c.ieltfm;
    ASSERT_EQ(job.run(c.idisf, c.iforf, ieltfm, c.icurf, 0), 0);
    ASSERT_EQ(job.calls.size(), c.kinds.size());
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      const KeyCall& k = job.calls[i];
      EXPECT_EQ(k.kind, c.kinds[i]);
      EXPECT_EQ(k.name, c.data[i]);
      EXPECT_TRUE(job.exists(c.data[i])) << c.data[i];
      EXPECT_EQ(file_text(job.path(c.key[i])), "key of " + c.data[i] + "\n") << c.key[i];
      EXPECT_EQ(k.format, c.data[i].ends_with(".bin") ? 2 : 1);
      EXPECT_TRUE(unit_connected(kUnitOfKind[k.kind]));
    }
    // The names of E3 to E5 as a restart finds them.
    for (std::size_t i = 0; i < c.kinds.size(); ++i) {
      const int word = c.kinds[i] == 1 ? 41 : c.kinds[i] == 2 ? 81 : c.kinds[i] == 3 ? 121 : 0;
      if (word == 0) continue;
      EXPECT_EQ(job.text197(word), c.data[i]);
      EXPECT_EQ(job.text197(word + 20), c.key[i]);
    }
  }
}

TEST(ExportFiles, OnlyKindsThatAreSwitchedOnAndStoredAreExported) {
  struct Case {
    const char* what;
    int idisf, iforf, icurf;
    int interval_word;  // an IPDYN storage interval set to 0
    int itdmet, keypar95, keypar102;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"no format", 0, 0, 0, 0, 2, 1, 1, {}},
      {"displacements not stored", 1, 1, 0, 1, 2, 0, 0, {2}},
      {"curvatures not stored (a cable model)", 0, 0, 1, 7, 2, 1, 0, {}},
      {"contact forces in a linear analysis", 0, 1, 0, 0, 1, 0, 2, {2}},
      {"contact forces without contact points", 0, 1, 0, 0, 2, 0, 0, {2}},
      {"stresses without stress storage", 0, 0, 1, 0, 2, 0, 0, {3}},
      {"stresses with the curvatures", 0, 0, 1, 0, 2, 1, 0, {3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExportJob job;
    job.name(41, "d");
    job.name(81, "f");
    job.name(121, "c");
    if (c.interval_word > 0) job.ipdyn[static_cast<std::size_t>(c.interval_word - 1)] = 0;
    job.ipdyn[16] = c.itdmet;
    job.keypar[94] = c.keypar95;
    job.keypar[101] = c.keypar102;
    int ieltfm = 0;
    ASSERT_EQ(job.run(c.idisf, c.iforf, ieltfm, c.icurf, 0), 0);
    std::vector<int> kinds;
    for (const KeyCall& k : job.calls) kinds.push_back(k.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
}

TEST(ExportFiles, TheKeyFileGetsTheStoredEntitiesWithTheirValues) {
  ExportJob job;
  job.name(41, "d");
  job.name(81, "f");
  job.name(121, "c");
  job.keypar[94] = 1;
  job.keypar[101] = 2;
  int ieltfm = 1;
  ASSERT_EQ(job.run(1, 1, ieltfm, 1, 0), 0);
  ASSERT_EQ(job.calls.size(), 6U);
  using V = std::vector<std::int32_t>;
  const V nodes = {1, 1, 1, 1, 1, 1, 2, 2};
  const V elements = {1, 1, 1, 4, 2, 1, 1, 7};  // the two stored of three
  const struct {
    V list, counts;
  } want[] = {
      {nodes, {3, 3}},
      {elements, {1, 10}},      // a bar and a beam
      {elements, {9, 9}},       // transformation matrices
      {{3, 1, 5, 11, 3, 1, 6, 12}, {4, 4}},  // contact points: line, segment, node, element
      {elements, {0, 4}},       // no curvature of a bar
      {elements, {0, 24}},      // four of eight stress points, six values each
  };
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(job.calls[i].kind);
    EXPECT_EQ(job.calls[i].list, want[i].list);
    EXPECT_EQ(job.calls[i].counts, want[i].counts);
  }
}

TEST(ExportFiles, ElementValueCountsFollowTheElementAndItsCrossSection) {
  struct Case {
    int type, section, npt;
    int forces, curvatures, stresses, transformation;
  };
  const Case cases[] = {
      {1, 14, 8, 1, 0, 0, 9},   // a bar has no curvature or stresses
      {2, 1, 8, 10, 4, 0, 9},   // no stress points outside section type 14
      {2, 14, 0, 10, 4, 0, 9},
      {2, 14, 6, 10, 4, 36, 9},  // R = 1: all six points
      {2, 14, 8, 10, 4, 24, 9},  // R = 2: points 1, 3, 5, 7
      {2, 14, 9, 10, 4, 30, 9},  // R = 2: points 1, 3, 5, 7, 9
      {3, 14, 8, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const ExportValueCounts v = export_value_counts(c.type, c.section, c.npt);
    EXPECT_EQ(v.forces, c.forces) << c.type << " " << c.npt;
    EXPECT_EQ(v.curvatures, c.curvatures) << c.type << " " << c.npt;
    EXPECT_EQ(v.stresses, c.stresses) << c.type << " " << c.npt;
    EXPECT_EQ(v.transformation, c.transformation) << c.type << " " << c.npt;
  }
}

TEST(ExportFiles, NamesBeyondEightyCharactersAndFilesOfTheRunAreRefused) {
  const std::string refused = " ERROR IN FILE HANDLING";
  struct Case {
    const char* what;
    std::string name;
    bool existing;
    std::string line;  // printed besides the refusal
  };
  const Case cases[] = {
      {"data name of 81 characters", std::string(77, 'a'), false,
       " EXPORT FILE NAME LONGER THAN 80 CHARACTERS: " + std::string(77, 'a') + ".asc"},
      {"key name of 81 characters", std::string(73, 'b'), false,
       " EXPORT FILE NAME LONGER THAN 80 CHARACTERS: key_" + std::string(73, 'b') + ".txt"},
      {"a data file that the run holds open", "old", true,
       " EXPORT FILE IS ALREADY A FILE OF THIS RUN: old.asc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExportJob job;
    job.name(41, c.name);
    if (c.existing) std::ofstream(job.path("old.asc")) << "earlier\n";
    // As the run's own input files are, on a unit of their own.
    constexpr int kHeld = 71;
    if (c.existing) {
      ASSERT_EQ(unit_open(kHeld, job.path("old.asc"), UnitOpen{}), 0);
    }
    int ieltfm = 0;
    EXPECT_EQ(job.run(1, 0, ieltfm, 0, 0), -1);
    EXPECT_TRUE(job.calls.empty());
    const Lines lines = job.printed();
    EXPECT_NE(std::find(lines.begin(), lines.end(), refused), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "   *** ERROR RETURN FROM ROUTINE - PREPF - ***"),
              lines.end());
    if (!c.line.empty()) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
    }
    if (c.existing) {
      unit_close(kHeld);
      EXPECT_EQ(file_text(job.path("old.asc")), "earlier\n");
    }
  }
  // A name of 72 characters fits both names exactly.
  ExportJob job;
  job.name(41, std::string(72, 'c'));
  int ieltfm = 0;
  EXPECT_EQ(job.run(1, 0, ieltfm, 0, 0), 0);
  EXPECT_EQ(job.text197(61), "key_" + std::string(72, 'c') + ".txt");
}

TEST(ExportFiles, ARestartAppendsAfterTheOldRecordsAndDropsTheTransformationExport) {
  ExportJob job;
  job.name(41, "run1_dis");
  job.name(81, "run1_for");
  int ieltfm = 0;
  ASSERT_EQ(job.run(1, 2, ieltfm, 0, 0), 0);
  // Two stored steps of the earlier run.
  const float old_record[3] = {0.1F, 1.0F, 2.0F};
  for (int s = 0; s < 2; ++s) {
    ASSERT_EQ(unit_write(51, " step " + std::to_string(s)), 0);
    ASSERT_EQ(unit_write_unformatted(52, old_record, sizeof old_record), 0);
  }
  unit_close(51);
  unit_close(52);
  const std::string ascii_before = file_text(job.path("run1_dis.asc"));
  const std::string binary_before = file_text(job.path("run1_for.bin"));

  // The restart finds the names in array 197 (the input's names are gone).
  ieltfm = 1;
  ASSERT_EQ(job.run(1, 2, ieltfm, 0, 2), 0);
  EXPECT_EQ(ieltfm, 0);
  ASSERT_EQ(job.calls.size(), 2U);
  EXPECT_EQ(job.calls[0].name, "run1_dis.asc");
  EXPECT_EQ(job.calls[1].name, "run1_for.bin");
  EXPECT_EQ(file_text(job.path("key_run1_for.txt")), "key of run1_for.bin\n");
  const Lines lines = job.printed();
  const Lines warning = {"*** Warning from PREPF ***",
                         "    Combination of restart and export of element transformation matrices",
                         "    is not implemented", "    Setting IELTFM = 0"};
  EXPECT_NE(std::search(lines.begin(), lines.end(), warning.begin(), warning.end()), lines.end());
  EXPECT_FALSE(job.exists("case_elmtra.asc"));

  const float new_record[3] = {0.3F, 4.0F, 5.0F};
  ASSERT_EQ(unit_write(51, " step 2"), 0);
  ASSERT_EQ(unit_write_unformatted(52, new_record, sizeof new_record), 0);
  unit_close(51);
  unit_close(52);
  EXPECT_EQ(file_text(job.path("run1_dis.asc")), ascii_before + " step 2\n");
  // One frame more, byte for byte: length 12 before and after the values.
  std::string frame = std::string("\x0c\0\0\0", 4);
  frame.append(reinterpret_cast<const char*>(new_record), sizeof new_record);
  frame.append("\x0c\0\0\0", 4);
  EXPECT_EQ(file_text(job.path("run1_for.bin")), binary_before + frame);
}

// The key files PREPF has PRISTO write, against the golden files: an ASCII
// displacement file, a binary force file (a bar and a beam), the curvature
// and stress-strain files of a beam with 6 stress points, the
// transformation file (rows for the bar and the beam only) and the binary
// contact file of two entries.
TEST(ExportFiles, KeyFilesDescribeTheColumns) {
  ExportJob job;
  job.property_sets(6);
  job.name(41, "run1_dis");
  job.name(81, "run1_for");
  job.name(121, "run1_cur");
  job.keypar[94] = 1;    // stress-strain export
  job.keypar[101] = 2;   // contact entries
  int ieltfm = 1;
  int ierr = 0;
  PREPF(job.wa().words(), 1, 2, ieltfm, 1, 0, 3, job.ncount, job.keypar, job.ipdyn, kPrint, ierr);
  ASSERT_EQ(ierr, 0);
  units_reset();
  for (const char* key : {"key_run1_dis.txt", "key_run1_for.txt", "key_run1_cur.txt",
                          "key_sselres.txt", "key_case_elmtra.txt", "key_case_cntfor.txt"}) {
    const std::string got = file_text(job.path(key));
    std::string golden = TENDRA_DYNAMIC_GOLDEN_DIR;
    golden += "/export_";
    golden += key;
    const char* update = std::getenv("TENDRA_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") std::ofstream(golden) << got;
    EXPECT_EQ(got, file_text(golden)) << key;
  }
}

}  // namespace
}  // namespace tendra::test::export_files_test
