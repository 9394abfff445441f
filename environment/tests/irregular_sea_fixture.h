// Test helper: an irregular-sea file on its unit in a private directory,
// with the key record of a new file, its file-pointer table and
// identification text, and small readers of its arrays.
#pragma once

#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "base/file_utils.h"
#include "base/tests/temp_dir.h"
#include "base/units.h"
#include "database/numbered_arrays.h"
#include "database/raf_arrays.h"
#include "database/result_files.h"
#include "database/work_array.h"
#include "environment/prestochastic/irregular_sea_file.h"

namespace tendra {

class IrregularSeaFile {
 public:
  static constexpr int kMaxArrays = 200;

  IrregularSeaFile() : dir_("ifnirr"), path_(dir_.path("ifnirr.bin")) {}
  ~IrregularSeaFile() { unit_close(kIrrFileUnit); }

  // Opens a new file for NVES vessels; false when the open fails.
  bool create(int nves) {
    int ierr = 0;
    OPNFIL(path_, kIrrFileUnit, kOpenUnknown, kAccessDatabase, kFormUnformatted, 0, 0, 0, 0,
           ierr);
    irr_new_key(key, kIrrFileUnit, kMaxArrays, nves);
    ident.assign(kIrrIdentWords, "");
    ident[0] = "IFNIRR";
    mpfirr.assign(2 * kMaxArrays, 0);
    return ierr == 0;
  }
  void close() { unit_close(kIrrFileUnit, kCloseKeep); }

  // Array `slot` as floats (empty when it was not written).
  std::vector<float> floats(int slot) const {
    const int n = mpfirr[static_cast<std::size_t>(2 * slot - 1)];
    if (mpfirr[static_cast<std::size_t>(2 * slot - 2)] < 1 || n < 1) return {};
    std::vector<float> v(static_cast<std::size_t>(n));
    int ierr = 0;
    GETRAR(kIrrFileUnit, mpfirr, v, slot, 1, 0, ierr);
    EXPECT_EQ(ierr, 0) << "slot " << slot;
    return v;
  }
  // Writes complex values as array `slot` (a prepared block of components).
  void put_complex(int slot, const std::vector<std::complex<float>>& z) {
    int ierr = 0;
    PUTRAR(key, mpfirr,
           std::span<const float>(reinterpret_cast<const float*>(z.data()), 2 * z.size()), slot,
           static_cast<int>(2 * z.size()), 1, 0, ierr);
    ASSERT_EQ(ierr, 0);
    key[0] += 1;
  }

  const std::string& path() const { return path_; }

  std::vector<std::int32_t> key = std::vector<std::int32_t>(10, 0);
  std::vector<std::int32_t> mpfirr;
  std::vector<std::string> ident;

 private:
  TempDir dir_;
  std::string path_;
};

// The array database of a generation run in WA: NLA numbered arrays, the
// names of the arrays the generation books, and TBODY booked with ROWS
// rows of 18 values. Returns TBODY's position (0 after a failure).
inline int open_generation_database(WorkArray& wa, int nla, int rows, int unit) {
  int ierr = 0;
  DMSOPN(wa.words(), wa.size(), nla, 0, unit, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::string> dict(static_cast<std::size_t>(nla - 3), "      ");
  dict[115] = "IPIRR ";
  dict[118] = "DWASP ";
  dict[119] = "WWASP ";
  dict[124] = "FOUCOM";
  dict[349] = "TBODY ";
  arbook_reset();
  ARINIT(wa.words(), dict, 6, nla - 3, 0, unit, ierr);
  EXPECT_EQ(ierr, 0);
  std::vector<std::int32_t> msg = {unit};
  int tpos = 0;
  ARBOOK(wa.words(), "TBODY", tpos, 18 * rows, "STRU", "DP", msg, ierr);
  EXPECT_EQ(ierr, 0);
  return ierr == 0 ? tpos : 0;
}

}  // namespace tendra
