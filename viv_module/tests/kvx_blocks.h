// Test helper: a key-results file opened in a temporary folder for the
// plots of one test, read back as blocks (keyword lines kept whole,
// trailing blanks included, and the rows as numbers).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/tests/temp_dir.h"
#include "viv_module/viv_key_results.h"

namespace tendra::test::kvx_blocks {

struct Block {
  std::string matrix, title, xlabel, ylabel, legends, options;
  std::vector<std::vector<double>> rows;

  // Column c (0 the x column) of every row.
  std::vector<double> column(std::size_t c) const {
    std::vector<double> v;
    for (const auto& r : rows) v.push_back(c < r.size() ? r[c] : -999.0);
    return v;
  }
};

inline std::vector<Block> read_blocks(const std::string& path) {
  std::vector<Block> blocks;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) {
    const std::string key = l.substr(0, 10);
    const std::string rest = l.size() > 10 ? l.substr(10) : "";
    if (key.rfind("HEADING", 0) == 0 || key.rfind("END", 0) == 0) continue;
    if (key == "MATRIX    ") {
      blocks.push_back({});
      blocks.back().matrix = rest;
      continue;
    }
    if (blocks.empty()) {
      ADD_FAILURE() << "line outside a block: " << l;
      continue;
    }
    Block& b = blocks.back();
    if (key == "TITLE     ") {
      b.title = rest;
    } else if (key == "XLABEL    ") {
      b.xlabel = rest;
    } else if (key == "YLABEL    ") {
      b.ylabel = rest;
    } else if (key == "LEGENDS   ") {
      b.legends = rest;
    } else if (key == "OPTIONS   ") {
      b.options = rest;
    } else {
      std::vector<double> v;
      for (std::size_t p = 0; p + 14 <= rest.size(); p += 14)
        v.push_back(std::stod(rest.substr(p, 14)));
      b.rows.push_back(v);
    }
  }
  return blocks;
}

// A key-results file open on unit 66 for the lifetime of the object.
class KvxFile {
 public:
  explicit KvxFile(int lpri) : dir_("viv_plots"), lpri_(lpri) {
    int ierr = 0;
    kvx_open(ctl, dir_.path("run.kvx"), 66, "TENDRA module PELTOS", lpri, ierr);
    EXPECT_EQ(ierr, 0);
  }
  ~KvxFile() {
    if (ctl.opened != 0) {
      int ierr = 0;
      kvx_close(ctl, lpri_, ierr);
    }
  }
  KvxFile(const KvxFile&) = delete;
  KvxFile& operator=(const KvxFile&) = delete;

  // Closes the file and reads its blocks.
  std::vector<Block> blocks() {
    int ierr = 0;
    if (ctl.opened != 0) kvx_close(ctl, lpri_, ierr);
    return read_blocks(dir_.path("run.kvx"));
  }

  KVXCTL ctl;

 private:
  TempDir dir_;
  int lpri_;
};

// `text` blank-padded to `width`.
inline std::string padded(std::string_view text, std::size_t width = 70) {
  std::string out(text);
  if (out.size() < width) out.append(width - out.size(), ' ');
  return out;
}

}  // namespace tendra::test::kvx_blocks
