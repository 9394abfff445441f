// Test fixtures of a straight line of two-node six-dof elements solved with
// the system formation and the step-end forces: the numbering of its nodes
// and elements, its state before the first step (unit node rotations, unit
// element transformations, element data records), and the formation and
// step-end models over the arrays of a fixture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "fem/step_end_forces.h"
#include "fem/system_formation.h"

namespace tendra::test {

// Six dofs at each of the n + 1 nodes.
inline std::vector<int> line_dofs(int n) {
  return std::vector<int>(n + 1, 6);
}

// Element i joins nodes i and i + 1.
inline std::vector<std::vector<std::int32_t>> line_elements(int n) {
  std::vector<std::vector<std::int32_t>> e;
  for (int i = 1; i <= n; ++i) e.push_back({i, i + 1});
  return e;
}

// The node and element arrays of n elements of length h along global X
// before the first step.
struct LineState {
  std::vector<std::int32_t> istnod, askew;
  std::vector<double> disp, trans, offset, sinc, dinc, eldat;

  void start(int n, double h) {
    const int nnod = n + 1;
    disp.assign(12 * nnod, 0.0);
    for (int i = 0; i < nnod; ++i) disp[12 * i + 3] = disp[12 * i + 7] = disp[12 * i + 11] = 1.0;
    for (int e = 0; e < n; ++e) trans.insert(trans.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    istnod.assign(10 * nnod, 0);
    for (int i = 0; i < nnod; ++i) istnod[10 * i] = 4, istnod[10 * i + 3] = 6;
    askew.assign(nnod, 0);
    offset.assign(3 * nnod, 0.0);
    sinc.assign(6 * nnod, 0.0);
    dinc.assign(6 * nnod, 0.0);
    eldat.assign(13 * n, 0.0);
    for (int e = 0; e < n; ++e) {
      eldat[13 * e] = eldat[13 * e + 11] = h;
      eldat[13 * e + 1] = eldat[13 * e + 5] = eldat[13 * e + 9] = 1.0;
    }
  }
};

// The formation model over the arrays of fixture f.
template <class Fixture>
FormationModel formation_model(Fixture& f) {
  FormationModel m;
  m.IFOCTL = f.ifoctl, m.ICTRL = f.ictrl, m.MPAR = f.model.mpar, m.MNPC = f.model.mnpc;
  m.MPMNPC = f.model.mpmnpc, m.MADOF = f.model.madof, m.MEQN = f.model.meqn;
  m.MPMCEQ = f.model.mpmceq, m.MCEQ = f.model.mceq, m.IASNC = f.iasnc, m.MSTRUC = f.model.msky;
  m.TCEQ = f.model.tceq, m.ISEGD = f.isegd, m.RSEGD = f.rsegd, m.MPCRS = f.mpcrs, m.CRSDAT = f.crs;
  m.ELDAT = f.eldat, m.XREF = f.xref, m.DISP = f.disp, m.XCUR = f.xcur, m.RKEY = f.rkey;
  m.TRANS = f.trans, m.ELRES = f.elres, m.IHFLAG = f.ihflag, m.STA = f.sta, m.STB = f.stb;
  m.IPAIR = f.ipair, m.COEF = f.coefs, m.SM = f.model.sm, m.B = f.model.rhs, m.V2 = f.v2;
  m.V3 = f.v3, m.CONST = f.cst;
  return m;
}

// The segment and result arrays of the step-end forces of n elements in one
// segment of cross-section 1, zero but for the segment's element range.
struct StepEndArrays {
  explicit StepEndArrays(int n) : axf(n, 0.0), elres(20 * n, 0.0) {
    isegd[0] = 2, isegd[1] = 1, isegd[2] = n, isegd[22] = 1;
  }
  std::vector<std::int32_t> mpcrs = {1, 5}, isegd = std::vector<std::int32_t>(25, 0);
  std::vector<std::int32_t> ihflag = std::vector<std::int32_t>(6, 0);
  std::vector<float> rsegd = std::vector<float>(40, 0.0f);
  std::vector<double> axf, cst = std::vector<double>(50, 0.0), elres;
  std::vector<double> sta = std::vector<double>(12, 0.0), stb = std::vector<double>(12, 0.0);
};

// The step-end model of fixture f with the segment and result arrays a (a
// StepEndArrays, or the fixture's own), axial forces axf and NRD values a
// node in DISP.
template <class Fixture, class Arrays>
StepEndModel step_end_model(Fixture& f, Arrays& a, std::span<const double> axf,
                            std::span<const float> rkey, int nrd) {
  StepEndModel m;
  m.ICTRL = f.ictrl, m.IFOCTL = f.ifoctl, m.CONST = a.cst, m.MNPC = f.model.mnpc;
  m.MPMNPC = f.model.mpmnpc, m.IASNC = f.iasnc, m.ISEGD = a.isegd, m.NSI = 25, m.MPCRS = a.mpcrs;
  m.ELDAT = f.eldat, m.NR = 13, m.AXFORC = axf, m.AXCORR = axf, m.RSEGD = a.rsegd, m.NSR = 40;
  m.CRSDAT = f.crs, m.XREF = f.xref, m.DISP = f.disp, m.NRD = nrd, m.TRANS = f.trans;
  m.XCUR = f.xcur, m.IHFLAG = a.ihflag, m.STA = a.sta, m.STB = a.stb, m.ELRES = a.elres;
  m.NRES = 20, m.RKEY = rkey, m.MADOF = f.model.madof;
  return m;
}

}  // namespace tendra::test
