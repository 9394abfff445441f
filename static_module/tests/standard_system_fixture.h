// Test harness: a standard riser system (one line of consecutive segments,
// node e the lower node of element e, six degrees of freedom per node, a
// super node at each end) laid into a work array as the system generation
// leaves it, with every array that the catenary start reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "base/tests/unit_capture.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/work_array.h"
#include "static_module/tests/catenary_line_model.h"

namespace tendra::test {

struct StandardSystemSpec {
  std::vector<SegmentSpec> segments;
  int IATYPS = 2;
  std::vector<float> BOUNCO;
  int IBTANG = 0;
  // Supported ends (status 1) or free (4).
  int lower_status = 1, upper_status = 1;
  // Catenary parameter group (start angle, tension, x and z tolerances).
  std::vector<float> group = {-1000.0F, -1000.0F, -1000.0F, -1000.0F};
  float depth = 1000.0F, rhog = 10050.0F;
  // Current levels (top down), speeds and directions (radians).
  std::vector<float> curlev, curvel, curdir;
  float curfac = 1.0F;
  // Additional lines, each made of the next `segments` segments after the
  // main line's, of `type` (1 free end, 2 anchor line) hanging from the
  // upper end of main-line segment `host`, with nodes of their own.
  struct Branch {
    int type, host, segments;
  };
  std::vector<Branch> branches;
  // Axial stiffness table shared by every segment (n strains, then n
  // tensions) in place of the constant EA of the segments.
  std::vector<float> stiffness_table;
  // Scratch slots 97 and 98 left holding the line tables of the system
  // generation, placed before every other array.
  bool generation_scratch = false;
};

class StandardSystem {
 public:
  static constexpr int kNla = 400;
  static constexpr int kNdofNode = 6;

  explicit StandardSystem(const StandardSystemSpec& spec, int unit)
      : model(spec.segments), wa_(3'000'000), spec_(spec) {
    int ierr = 0;
    DMSOPN(iwa(), wa_.size(), kNla, 0, unit, ierr);
    EXPECT_EQ(ierr, 0);
    if (spec.generation_scratch) {
      ints(97, {1, 1});
      ints(98, {7});
    }
    const int nel = model.nel;
    int branch_segments = 0;
    for (const auto& b : spec.branches) branch_segments += b.segments;
    const int nmain = model.nseg - branch_segments;
    const int nbranch = static_cast<int>(spec.branches.size());
    int nel_main = 0;
    for (int k = 0; k < nmain; ++k) nel_main += spec.segments[static_cast<std::size_t>(k)].nel;
    // Each branch's elements move up by one node more than the branch
    // before, so that every line starts at a node of its own.
    std::vector<std::int32_t> ibrada, linfem = {1, nel_main}, marigo = {1};
    {
      int seg = nmain, e = nel_main, shift = 0;
      for (const auto& b : spec.branches) {
        ++shift;
        const int first_el = e + 1;
        for (int k = 0; k < b.segments; ++k) {
          ++seg;
          for (int j = 0; j < spec.segments[static_cast<std::size_t>(seg - 1)].nel; ++j) {
            ++e;
            model.mnpc[2 * (e - 1)] += shift;
            model.mnpc[2 * (e - 1) + 1] += shift;
          }
        }
        ibrada.insert(ibrada.end(), {b.type, b.host, seg - b.segments + 1, seg});
        linfem.insert(linfem.end(), {first_el, e});
        marigo.push_back(b.type == 2 ? 3 : 2);
      }
    }
    model.mrline.resize(static_cast<std::size_t>(nmain));
    if (!spec.stiffness_table.empty()) {
      model.stfdat = spec.stiffness_table;
      for (int k = 0; k < model.nseg; ++k) {
        model.iaseda[static_cast<std::size_t>(kNid * k + 3)] =
            static_cast<int>(spec.stiffness_table.size() / 2);
        model.ipstfd[static_cast<std::size_t>(k)] = 1;
      }
    }
    top_ = nel_main + 1;
    const int nnod = nel + 1 + nbranch;
    ndof_ = kNdofNode * nnod;
    const bool low = spec.lower_status < 3, up = spec.upper_status < 3;
    nceq_ = kNdofNode * ((low ? 1 : 0) + (up ? 1 : 0));

    std::vector<std::int32_t> keypar(150, 0);
    keypar[0] = model.nseg;
    keypar[1] = kNid;
    keypar[2] = kNrd;
    keypar[3] = static_cast<int>(model.stfdat.size());
    keypar[4] = nbranch;
    keypar[5] = 13;
    keypar[7] = 1;
    keypar[13] = nmain;
    keypar[14] = 1 + nbranch;
    keypar[15] = static_cast<int>(spec.curlev.size());
    keypar[17] = spec.IATYPS;
    keypar[18] = 2;
    for (const auto& b : spec.branches) {
      if (b.type == 2) keypar[36] = 1;
    }
    keypar[37] = spec.IBTANG;
    keypar[68] = nel;
    keypar[95] = (low ? 1 : 0) + (up ? 1 : 0);
    ints(15, keypar);
    std::vector<std::int32_t> mpar(50, 0);
    mpar[0] = nnod;
    mpar[1] = nel;
    mpar[2] = ndof_;
    mpar[6] = nceq_;
    ints(16, mpar);
    std::vector<float> rkey(15, 0.0F);
    rkey[0] = spec.rhog / 1025.0F;
    rkey[1] = 1025.0F;
    rkey[2] = spec.curfac;
    rkey[4] = spec.depth;
    reals(60, rkey);

    ints(11, {0});
    reals(12, spec.group);
    std::vector<std::int32_t> idg(21, 0);
    ints(13, idg);
    idg[6] = 1;
    idg[8] = 1;
    ints(14, idg);

    ints(17, model.mnpc);
    ints(18, model.mpmnpc);
    std::vector<std::int32_t> madof(nnod + 1), meqn(ndof_, 0), mceq, mpmceq;
    for (int n = 1; n <= nnod + 1; ++n) madof[n - 1] = kNdofNode * (n - 1) + 1;
    const auto constrain = [&](int node) {
      for (int j = 0; j < kNdofNode; ++j) {
        mceq.push_back(madof[node - 1] + j);
        mpmceq.push_back(static_cast<int>(mpmceq.size()) + 1);
        meqn[madof[node - 1] + j - 1] = -static_cast<int>(mceq.size());
      }
    };
    if (low) constrain(1);
    if (up) constrain(top_);
    mpmceq.push_back(static_cast<int>(mpmceq.size()) + 1);
    int eq = 0;
    for (auto& m : meqn) {
      if (m == 0) m = ++eq;
    }
    ints(20, madof);
    ints(21, mceq.empty() ? std::vector<std::int32_t>{0} : mceq);
    ints(23, mpmceq);
    ints(24, meqn);
    ints(26, model.iaseda);
    reals(27, model.raseda);
    reals(28, model.stfdat);
    ints(29, model.ipstfd);
    ints(31, model.iasnc);
    ints(33, model.inocom);
    reals(34, model.rnocom);
    ints(48, {nmain, 1, 1});
    ints(49, model.mrline);
    ints(50, nbranch > 0 ? ibrada : std::vector<std::int32_t>{0, 0, 0, 0});
    ints(51, linfem);
    const auto or_zero = [](const std::vector<float>& v) {
      return v.empty() ? std::vector<float>{0.0F} : v;
    };
    reals(53, or_zero(spec.curlev));
    reals(54, or_zero(spec.curdir));
    reals(55, or_zero(spec.curvel));
    reals(56, spec.BOUNCO);
    ints(57, {1, 1, 2, top_});
    ints(67, {spec.lower_status, spec.upper_status});
    std::vector<std::int32_t> linars;
    for (int l = 0; l <= nbranch; ++l) linars.insert(linars.end(), {1, 2});
    ints(68, linars);
    ints(69, marigo);
    ints(70, {0, 0});
    ints(82, std::vector<std::int32_t>(12, 1));
    ints(354, std::vector<std::int32_t>(nnod, 0));
    dbles(355, std::vector<double>(9, 0.0));
    std::vector<std::int32_t> inodst(10 * nnod, 0);
    for (int n = 1; n <= nnod; ++n) {
      inodst[10 * (n - 1)] = 4;
      inodst[10 * (n - 1) + 3] = kNdofNode;
    }
    std::vector<std::int32_t> nodpre;
    if (low) nodpre.push_back(1);
    if (up) nodpre.push_back(top_);
    ints(379, inodst);
    ints(380, nodpre.empty() ? std::vector<std::int32_t>{0} : nodpre);
    ints(382, {0});
  }

  std::span<std::int32_t> iwa() { return wa_.words(); }
  std::span<const std::int32_t> array_words(int n) { return iwa().subspan(pos(n) - 1, len(n)); }
  std::span<const std::int32_t> keypar() { return array_words(15); }
  std::span<const std::int32_t> mpar() { return array_words(16); }
  std::span<const float> rkey() { return reals_of(60); }
  int nceq() const { return nceq_; }
  // The main line's top node.
  int top() const { return top_; }

  int len(int n) { return DMSINF(iwa(), n, 1); }
  // Core position of array n; 0 when it has no storage.
  int core(int n) { return DMSINF(iwa(), n, 3); }
  std::span<const float> reals_of(int n) {
    return {real_view(iwa()).at(pos(n)), static_cast<std::size_t>(len(n))};
  }
  std::span<const double> dbles_of(int n) {
    return {dble_view(iwa()).at(pos(n)), static_cast<std::size_t>(len(n))};
  }

  LineModel model;

 private:
  int pos(int n) {
    int p = 0, ierr = 0;
    DMSADR(iwa(), n, p, 1, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
    return p;
  }
  int define(int n, int count, int nwpe) {
    int p = 0, ierr = 0;
    DEFAL1(iwa(), n, count, nwpe, p, n, ierr);
    EXPECT_EQ(ierr, 0) << "array " << n;
    return p;
  }
  void ints(int n, const std::vector<std::int32_t>& v) {
    const int p = define(n, static_cast<int>(v.size()), 1);
    for (std::size_t i = 0; i < v.size(); ++i) wa_.word(p + static_cast<int>(i)) = v[i];
  }
  void reals(int n, const std::vector<float>& v) {
    const int p = define(n, static_cast<int>(v.size()), 1);
    for (std::size_t i = 0; i < v.size(); ++i) wa_.real(p + static_cast<int>(i)) = v[i];
  }
  void dbles(int n, const std::vector<double>& v) {
    const int p = define(n, static_cast<int>(v.size()), 2);
    for (std::size_t i = 0; i < v.size(); ++i) wa_.dble(p + static_cast<int>(i)) = v[i];
  }

  WorkArray wa_;
  StandardSystemSpec spec_;
  int ndof_ = 0, nceq_ = 0, top_ = 0;
};

}  // namespace tendra::test
