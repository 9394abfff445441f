// Test helper: a small body system with coupling elements, a point table and
// branch points, laid out as the coupled set-up lays them out, and the
// identifiers of its bodies, elements and points. Elements are evaluated
// through the coupling dispatcher FOCPL.
//
//   CouplingSystem sys(2);
//   sys.place(2, {100, 0, 0});
//   const int n = sys.add_element({{5, 2}, {15, 1}, {16, 2}, ...}, reals);
//   sys.finish();
//   std::array<float, 10> res{};
//   EXPECT_EQ(sys.visit(1, n, res), 0);
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "base/packed_text.h"
#include "base/rotation_tables.h"
#include "bodies/forces/coupling_dispatch.h"
#include "bodies/forces/force_components.h"
#include "database/namespaces.h"

namespace tendra::test {

class CouplingSystem {
 public:
  static constexpr int NW = 40;      // integers per element
  static constexpr int LPT = 12;     // words per point record
  static constexpr int NIRBDY = 50;  // integers per body record
  static constexpr int NFCOMP = 27;

  explicit CouplingSystem(int nbdy) : NBDY(nbdy) {
    STATE.assign(12 * static_cast<std::size_t>(NBDY), 0.0F);
    GAMMA.assign(9 * static_cast<std::size_t>(NBDY), 0.0F);
    VEL.assign(6 * static_cast<std::size_t>(NBDY), 0.0F);
    ACC.assign(6 * static_cast<std::size_t>(NBDY), 0.0F);
    FCOMP.assign(6 * static_cast<std::size_t>(NFCOMP * NBDY), 0.0F);
    IRBDY.assign(static_cast<std::size_t>(NIRBDY * NBDY), 0);
    for (int b = 1; b <= NBDY; ++b) place(b, {0.0F, 0.0F, 0.0F});
    int ierr = 0;
    NSPFRE();
    NSPINI(20, ierr);
    NSPALC(body_ns, 10, 2, 0, ierr);
    NSPALC(element_ns, 10, 2, 0, ierr);
    NSPALC(point_ns, 10, 8, 0, ierr);
    for (int b = 1; b <= NBDY; ++b) {
      int index = 0;
      NSPADD("BODY-" + std::to_string(b), index, body_ns, ierr);
    }
  }
  ~CouplingSystem() { NSPFRE(); }
  CouplingSystem(const CouplingSystem&) = delete;
  CouplingSystem& operator=(const CouplingSystem&) = delete;

  // Body b at position X with roll, pitch and heading ANG (radians).
  void place(int b, std::array<float, 3> X, std::array<float, 3> ANG = {0.0F, 0.0F, 0.0F}) {
    const std::size_t s = 12 * static_cast<std::size_t>(b - 1);
    for (std::size_t k = 0; k < 3; ++k) {
      STATE[s + k] = X[k];
      STATE[s + 3 + k] = ANG[k];
    }
    std::array<float, 6> sc{};
    EULMTS(ANG, sc, std::span<float>(GAMMA).subspan(9 * static_cast<std::size_t>(b - 1), 9));
  }

  // A new element of the given integer words (word -> value) and reals
  // (from 1), with identifier NAME; returns its number.
  int add_element(const std::map<int, int>& words, const std::vector<float>& reals,
                  const std::string& name = "") {
    const int n = NCPL + 1;
    KCPL.resize(static_cast<std::size_t>(NW * n), 0);
    for (const auto& [w, v] : words) kword(n, w) = v;
    kword(n, 6) = static_cast<std::int32_t>(RCPL.size() + 1);
    RCPL.insert(RCPL.end(), reals.begin(), reals.end());
    RCPL.resize(RCPL.size() + 8, 0.0F);  // room beyond the record
    int index = 0, ierr = 0;
    NSPADD(name.empty() ? "CPL-" + std::to_string(n) : name, index, element_ns, ierr);
    NCPL = n;
    return n;
  }

  // A new point on body b with coordinates and further reals (Z+3 on), its
  // words 7 and 10 and identifier NAME; returns its number.
  int add_point(int b, std::array<float, 3> xyz, const std::vector<float>& more,
                const std::string& name, int word7 = 0, int word10 = 0) {
    const int p = static_cast<int>(KPNT.size()) / LPT + 1;
    int index = 0, ierr = 0;
    NSPADD(name, index, point_ns, ierr);
    KPNT.resize(static_cast<std::size_t>(LPT * p), 0);
    const std::size_t o = static_cast<std::size_t>(LPT * (p - 1));
    KPNT[o] = static_cast<std::int32_t>(RPNT.size() + 1);
    KPNT[o + 1] = b;
    KPNT[o + 2] = index;
    KPNT[o + 6] = word7;
    KPNT[o + 9] = word10;
    RPNT.insert(RPNT.end(), xyz.begin(), xyz.end());
    RPNT.insert(RPNT.end(), more.begin(), more.end());
    RPNT.resize(RPNT.size() + 20, 0.0F);  // room for what the elements write
    return p;
  }

  // Branch point j with its name and segments; call after all elements.
  void add_branch_point(const std::string& name, const std::vector<int>& segments,
                        std::array<float, 3> position = {0.0F, 0.0F, -9999.0F}) {
    joints.push_back({name, segments, position});
  }

  // Sizes the tables that depend on the number of elements.
  void finish() {
    const int S = NCPL;
    KJNT.assign(static_cast<std::size_t>((S + 6) * std::max<std::size_t>(joints.size(), 1)), 0);
    RJNT.assign(3 * std::max<std::size_t>(joints.size(), 1), 0.0F);
    for (std::size_t j = 0; j < joints.size(); ++j) {
      const std::size_t o = (static_cast<std::size_t>(S) + 6) * j;
      pack_text(joints[j].name, std::span<std::int32_t>(KJNT).subspan(o, 2));
      KJNT[o + 4] = static_cast<std::int32_t>(joints[j].segments.size());
      KJNT[o + 5] = 1;
      for (std::size_t i = 0; i < joints[j].segments.size(); ++i)
        KJNT[o + 6 + i] = joints[j].segments[i];
      for (std::size_t k = 0; k < 3; ++k) RJNT[3 * j + k] = joints[j].position[k];
    }
    CPLWRK.assign(11 * static_cast<std::size_t>(std::max(S, 1)), 0.0F);
    IDIM.assign(220, 0);
    IDIM[56] = S;
    IDIM[58] = NW;
    IDIM[91] = ICUSTA;
    IDIM[152] = LPT;
  }

  // One visit of element n for body b through FOCPL; returns IERR.
  int visit(int b, int n, std::array<float, 10>& CPLFOR, float TIME = 0.0F, int MODULE = 2,
            int IPRINT = 0, float PERIOD = 0.0F, int EXP1 = 0, int EXP2 = 0) {
    int ierr = 0;
    const std::array<float, 2> gravrho = {GRAV, RHOW};
    FOCPL({}, {}, {}, {}, ITER, b, n, STATE, VEL, ACC, KCPL, RCPL, VEL, KJNT, RJNT, IDIM, KPNT,
          RPNT, NIRBDY, IRBDY, GAMMA, TIME, CPLWRK, CPLFOR, NFCOMP, NBDY, FCOMP, IDENT1, IDENT2,
          IPRINT, gravrho, PERIOD, MODULE, EXP1, EXP2, RANGES, LUNIT, ierr);
    return ierr;
  }

  std::int32_t& kword(int n, int w) { return KCPL[static_cast<std::size_t>(NW * (n - 1) + w - 1)]; }
  float& rword(int n, int w) { return RCPL[static_cast<std::size_t>(kword(n, 6) + w - 2)]; }
  float& point_real(int p, int k) {  // real Z+k of point p
    return RPNT[static_cast<std::size_t>(KPNT[static_cast<std::size_t>(LPT * (p - 1))] - 1 + k)];
  }
  // Component 18 of body b in FCOMP (6 reals).
  std::array<float, 6> coupling_component(int b) const {
    std::array<float, 6> c{};
    const std::size_t o = fcomp_offset(b, force_component::coupling, NFCOMP);
    for (std::size_t k = 0; k < 6; ++k) c[k] = FCOMP[o + k];
    return c;
  }

  static constexpr int body_ns = 1, element_ns = 10, point_ns = 20;
  int NBDY;
  int NCPL = 0;
  int ITER = 1;
  int ICUSTA = 0;
  int LUNIT = 6;
  float GRAV = 9.81F, RHOW = 1.025F;
  std::vector<float> STATE, GAMMA, VEL, ACC, FCOMP, RCPL, RJNT, RPNT, CPLWRK;
  std::vector<std::int32_t> KCPL, KJNT, KPNT, IDIM, IRBDY, RANGES;
  std::string IDENT1 = "--------", IDENT2 = "--------";

 private:
  struct Joint {
    std::string name;
    std::vector<int> segments;
    std::array<float, 3> position;
  };
  std::vector<Joint> joints;
};

}  // namespace tendra::test
