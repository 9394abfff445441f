// The stand-in ambassador's journal in the tests of the coupled set-ups:
// the join that starts it, golden journals and files of lines, the values
// of one update, the sizes of one initialisation and the handle of a
// registered object.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bodies/federation_port.h"
#include "coupling/hla_wrappers.h"
#include "coupling/tests/jvm/jvm_test_support.h"

namespace tendra::test::journal {

using Lines = std::vector<std::string>;

// Starts the bridge on the stand-in library and joins FEDERATION as
// "tendra"; HOOKS then read the ambassador's journal.
inline void join_stand_in(jvm::AmbassadorHooks& HOOKS, const std::string& FEDERATION) {
  const std::string folder = std::filesystem::path(jvm::kQuenbarJar).parent_path().string();
  int ierr = 99;
  INIT_HLA_AMBASSADOR(folder, false, ierr);
  ASSERT_EQ(ierr, 0);
  HOOKS = jvm::AmbassadorHooks();
  ASSERT_TRUE(HOOKS.ready());
  JOIN_FEDERATION("localhost", 8989, FEDERATION, "tendra", 0.5, ierr);
  ASSERT_EQ(ierr, 0);
}

// The lines of FILE.
inline Lines read_lines(const std::filesystem::path& FILE) {
  std::ifstream in(FILE);
  Lines lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The lines of golden journal LEAF of the folder TENDRA_GOLDEN_DIR.
inline Lines golden(const std::string& leaf) {
  return read_lines(std::filesystem::path(TENDRA_GOLDEN_DIR) / leaf);
}

// The values of the update lines "update O A TIME TYPE N V1 ... VN" of
// object O and attribute A, one list per line.
inline std::vector<std::vector<double>> updates(const Lines& journal, int object, int attribute) {
  const std::string head =
      "update " + std::to_string(object) + " " + std::to_string(attribute) + " ";
  std::vector<std::vector<double>> out;
  for (const std::string& l : journal) {
    if (l.rfind(head, 0) != 0) continue;
    std::istringstream in(l.substr(head.size()));
    std::string time;
    int type = 0, n = 0;
    in >> time >> type >> n;
    std::vector<double>& v = out.emplace_back(static_cast<std::size_t>(n));
    for (double& x : v) in >> x;
  }
  return out;
}

// The values of the first such line; empty when there is none.
inline std::vector<double> values(const Lines& journal, int object, int attribute) {
  std::vector<std::vector<double>> all = updates(journal, object, attribute);
  return all.empty() ? std::vector<double>{} : std::move(all.front());
}

// The sizes of an "initialize O A:SIZE ..." line, in attribute order.
inline std::vector<int> sizes(const Lines& journal, int object) {
  const std::string head = "initialize " + std::to_string(object) + " ";
  for (const std::string& l : journal) {
    if (l.rfind(head, 0) != 0) continue;
    std::istringstream in(l.substr(head.size()));
    std::vector<int> out;
    for (std::string pair; in >> pair;) out.push_back(std::stoi(pair.substr(pair.find(':') + 1)));
    return out;
  }
  return {};
}

// The handle of the first object registered under NAME.
inline int object_named(const Lines& journal, const std::string& name) {
  for (const std::string& l : journal) {
    if (l.rfind("register ", 0) != 0 || l.find("\"" + name + "\"") == std::string::npos) continue;
    return std::stoi(l.substr(9));
  }
  return -1;
}

// Entry (I, B) of object table T through the federation port's reader.
inline int object_entry(HobjTable T, int I, int B, int PRINT) {
  int ierr = 0;
  return hla_object(T, I, B, PRINT, ierr);
}

}  // namespace tendra::test::journal
