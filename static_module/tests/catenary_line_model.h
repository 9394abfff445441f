// Test harness: a generated line model of consecutive segments, elements
// and nodes in the arrays the catenary solvers read (node e is the lower
// node of element e), without the system generation.
#pragma once

#include <cstdint>
#include <vector>

namespace tendra::test {

constexpr int kNid = 24, kNrd = 26;

struct SegmentSpec {
  int nel;
  float length, W, B, DN, DT, EA;
  int stiff = 0;
};

// A generated line model of consecutive segments, elements and nodes: node
// e is the lower node of element e.
struct LineModel {
  std::vector<std::int32_t> iasnc;
  std::vector<std::int32_t> iaseda, ipstfd, mpmnpc, mnpc, inocom{0, 1, 0}, mrline;
  std::vector<float> raseda, stfdat, rnocom = std::vector<float>(21, 0.0F);
  int nel = 0, nseg = 0;
  explicit LineModel(const std::vector<SegmentSpec>& segs) {
    for (const SegmentSpec& s : segs) {
      ++nseg;
      std::vector<std::int32_t> ir(kNid, 0);
      ir[1] = nel + 1;
      ir[2] = nel + s.nel;
      ir[3] = 1;
      ir[9] = s.stiff;
      iaseda.insert(iaseda.end(), ir.begin(), ir.end());
      std::vector<float> rr(kNrd, 0.0F);
      rr[0] = s.length;
      rr[21] = s.W;
      rr[22] = s.B;
      rr[8] = s.DN;
      rr[6] = s.DT;
      raseda.insert(raseda.end(), rr.begin(), rr.end());
      stfdat.push_back(s.EA);
      ipstfd.push_back(nseg);
      mrline.push_back(nseg);
      for (int e = nel + 1; e <= nel + s.nel; ++e) {
        iasnc.push_back(nseg);
        mpmnpc.push_back(2 * e - 1);
        mnpc.push_back(e);
        mnpc.push_back(e + 1);
      }
      nel += s.nel;
    }
  }
  int nnod() const { return nel + 1; }
};

}  // namespace tendra::test
