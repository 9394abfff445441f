// Test helper: the envelopes along line 1 that a time run of a pipe on the
// seafloor stores in its key results, a row a soil point: the vertical soil
// force, the vertical displacements and the seafloor contact indicator.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "base/tests/kurvex_blocks.h"
#include "dynamic_module/tests/murval_run.h"

namespace tendra::test {

struct SoilEnvelopes {
  Block force, sinking, contact;
};

// The envelopes of the key-results text `kvx` in `e`, each of `points`
// rows; a block missing or of another length fails the test.
inline void read_soil_envelopes(const std::string& kvx, std::size_t points, SoilEnvelopes& e) {
  const std::vector<std::string> lines = murval_lines_of(kvx);
  e.force = kurvex_block(lines, "Vertical soil force, line   1");
  e.sinking = kurvex_block(lines, "Vertical displacements, line   1");
  e.contact = kurvex_block(lines, "Seafloor contact");
  ASSERT_EQ(e.force.rows.size(), points);
  ASSERT_EQ(e.sinking.rows.size(), points);
  ASSERT_EQ(e.contact.rows.size(), points);
}

}  // namespace tendra::test
