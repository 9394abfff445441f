/*
 * Forms contact elements and adds them to the system matrix and load vector. CNTADD clears the
 * result arrays and walks the elements in order; add_contact_element reads the kind from the
 * record, clears the shared work arrays and calls the forming function for that kind. The element
 * then travels in ek, ec and ev: it is formed, damped, turned to skew axes and assembled, an order
 * the steps depend on. Roller, tensioner and tubular records are read back word by word as CNTUPD
 * wrote them, so both layouts must agree. A failure sets IERR and ends the walk.
 */
#include "seafloor/contact_assembly.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/array_utils.h"
#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "fem/kernels/block_transforms.h"
#include "linalg/assembly.h"
#include "seafloor/contact_records.h"
#include "seafloor/line_contact.h"
#include "seafloor/roller_contact.h"
#include "seafloor/seafloor_geometry.h"
#include "seafloor/tensioner_contact.h"
#include "seafloor/tubular_contact.h"

namespace tendra {

namespace {

// Work storage of CNTADD, shared by all calls.
struct AssemblyWork {
  // Three nodes of six freedoms give 18 vector entries and 18 x 18 = 324 matrix entries. Matrices
  // are stored by columns with stride ne: for ne = 15, entry (r, q) counted from 0 is word r + 15
  // q, and only the first 225 words matter.
  std::array<double, 324> ek{}, ec{};
  std::array<double, 18> ev{}, v{};
  std::array<double, 9> t{};
};
// Each call writes into this one instance, so two calls of CNTADD must not overlap in time.
AssemblyWork g_aw;

using M3 = std::array<double, 9>;

// Product a b with the columns stored one after another: entry (i, j), counted from 0, is word i +
// 3 j, so row 0 of column 1 is word 3.
M3 mul3(const double* a, const double* b) {
  M3 c{};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      c[i + 3 * j] = a[i] * b[3 * j] + a[i + 3] * b[1 + 3 * j] + a[i + 6] * b[2 + 3 * j];
    }
  }
  return c;
}

// Turns an element of the nodes' own layout (counts nd) to the skew axes of
// the nodes that carry a skew boundary, node block by node block:
// EV := R EV and EK := R EK R^T with R block-diagonal.
void turn_to_skew_axes(const ContactModel& m, const int* nodes, const int* nd, int ne,
                       std::span<double> EV, std::span<double> EK) {
  // First row of the current node's block; it advances by nd[k] for unmarked nodes too, otherwise
  // the later blocks would be turned at the wrong rows.
  int start = 0;
  for (int k = 0; k < 3; ++k) {
    const int node = nodes[k];
    if (m.MARK[node - 1] > 0) {
      const double* r = &m.AXES[9 * static_cast<std::size_t>(node - 1)];
      // Steps by three, so a node with six freedoms has its translations and its rotations turned
      // separately by the same R, and a node with three is turned once.
      for (int b = start; b < start + nd[k]; b += 3) {
        // The old three values are copied first, since each new component needs all of them and
        // the result overwrites them in place.
        const double a[3] = {EV[b], EV[b + 1], EV[b + 2]};
        for (int i = 0; i < 3; ++i) EV[b + i] = r[i] * a[0] + r[i + 3] * a[1] + r[i + 6] * a[2];
        for (int c = 0; c < ne; ++c) {  // rows b..b+2 := R rows
          const double x[3] = {EK[b + ne * c], EK[b + 1 + ne * c], EK[b + 2 + ne * c]};
          for (int i = 0; i < 3; ++i) {
            EK[b + i + ne * c] = r[i] * x[0] + r[i + 3] * x[1] + r[i + 6] * x[2];
          }
        }
        // The column pass works on rows that are already turned and runs over the full height ne,
        // so the coupling blocks to the other nodes are turned as well.
        for (int rr = 0; rr < ne; ++rr) {  // columns b..b+2 := columns R^T
          const double x[3] = {EK[rr + ne * b], EK[rr + ne * (b + 1)], EK[rr + ne * (b + 2)]};
          for (int i = 0; i < 3; ++i) {
            EK[rr + ne * (b + i)] = x[0] * r[i] + x[1] * r[i + 3] + x[2] * r[i + 6];
          }
        }
      }
    }
    start += nd[k];
  }
}

// IERR is the caller's variable and is set before ERRRTN, which receives it for the report.
void fail(int label, int status, int unit, int& IERR) {
  IERR = status;
  ERRRTN("CNTADD", label, unit, IERR);
}

// What the steps of the contact assembly share: the control, the model,
// the work storage, and the contact element in hand.
struct ContactForming {
  const ContactControl& ctl;
  const ContactModel& m;
  std::span<const double> VEL, INC;
  const SeafloorAssembly& as;
  std::span<double> REC, RESULT;
  std::span<float> ROLRES;
  std::span<double> SECOND;
  int unit;
  int& IERR;
  AssemblyWork& w;
  int nredat = 0, nnodis = 0, nskew = 0, isolvr = 0;

  // The element in hand: number E (contact element I), its record and
  // result block, its three nodes with their dof counts, its size.
  int I = 0, E = 0, kind = 0;
  // A view into the caller's REC: what the tensioner writes here is the state that the next call
  // reads.
  std::span<double> R{};
  double* res = nullptr;
  int nodes[3] = {0, 0, 0};
  int nd[3] = {6, 6, 6};
  int ne = 18;
  bool tubular = false;

  // Elements and words count from 1. Word 1 scales the segment masses below, and words 2 to 10 are
  // the 3 x 3 matrix that the forming functions fetch with offset + 1.
  double elem_real(int e, int word) const {
    return m.REDATA[static_cast<std::size_t>(e - 1) * nredat + word - 1];
  }
  // Difference of neighbouring starts, so P needs one entry beyond the last node. Starts 7 and 13
  // give six freedoms.
  int node_dofs(int n) const { return m.P[n] - m.P[n - 1]; }
  // Only in mode 2 is a node's own position used. In other modes each node reads from the start of
  // VEL, which therefore must still hold six values for the spans taken from it.
  int vel_pos(int n) const { return ctl.mode == 2 ? m.P[n - 1] : 1; }
  double raseda(int word, int seg) const {
    return static_cast<double>(m.RASEDA[static_cast<std::size_t>(seg - 1) * 41 + word - 1]);
  }
  int iaseda(int word, int seg) const {
    return m.IASEDA[static_cast<std::size_t>(seg - 1) * 27 + word - 1];
  }
  // Runs from node n to the end of POS: words 0 to 2 are the position, and the triad starts at
  // word 3, hence the [3] and subspan(3, 9) at the callers.
  std::span<const double> cur(int n) const {
    return m.POS.subspan(static_cast<std::size_t>(n - 1) * nnodis);
  }
};

// What forming one contact element leads to.
enum class ContactOutcome { failed, inactive, formed };

// Reports the failure and returns the outcome, so that a forming function can leave with a single
// return statement.
ContactOutcome contact_failure(ContactForming& c, int label, int status) {
  fail(label, status, c.unit, c.IERR);
  return ContactOutcome::failed;
}

// A tubular contact point or an active pipe-in-pipe pair: the contact
// between the master and the slave line at their contact radii.
ContactOutcome form_tubular_contact(ContactForming& c) {
  const ContactControl& ctl = c.ctl;
  const ContactModel& m = c.m;
  const int kind = c.kind, unit = c.unit;
  const std::span<double> R = c.R;
  // Leaves before anything is written, so the element's result block keeps the zeros CNTADD put
  // there. Tubular points share the switch of the rollers; pipe-in-pipe pairs have their own.
  if (kind == kKindPipActive ? ctl.pip_switch == 0 : ctl.roller_switch == 0) {
    return ContactOutcome::inactive;
  }
  // Tells the damping and skew steps that the nodes may have fewer than six freedoms.
  c.tubular = true;
  int me = 0, se = 0, mseg = 0, sseg = 0, comp = 0;
  if (kind == kKindPipActive) {
    const int a = record_int(R[1]), b = record_int(R[2]), cc = record_int(R[3]);
    const std::int32_t* pair = &m.PAIRINT[static_cast<std::size_t>(a - 1) * 12];
    // Both the list start in pair[4] and the position b count from 1, hence the - 2: a start of 11
    // and b = 3 give index 12, the thirteenth entry. The slave list below is addressed the same
    // way.
    const std::int32_t* entry = &m.PAIRLIST[static_cast<std::size_t>(pair[4] + b - 2) * 7];
    const std::int32_t* slave = &m.SLAVELIST[static_cast<std::size_t>(pair[5] + cc - 2) * 2];
    const int eb = entry[0];
    // The sign of the master element number is dropped here; only its size addresses the element
    // tables.
    me = std::abs(entry[1]);
    mseg = entry[2];
    se = slave[0];
    sseg = slave[1];
    comp = pair[0];
    const int pb = m.MPMNPC[eb - 1];
    // A pair takes its three nodes from the element named in the list entry, replacing those read
    // from the contact element's own topology.
    c.nodes[0] = m.MNPC[pb - 1], c.nodes[1] = m.MNPC[pb], c.nodes[2] = m.MNPC[pb + 1];
  } else {
    me = record_int(R[1]);
    mseg = record_int(R[2]);
    const int slot = record_int(R[3]);
    se = record_int(R[4]);
    sseg = record_int(R[5]);
    // The slot is the segment end, 1 or 2, that CNTUPD stored, so this reads word 26 or 27, the
    // same word whose nonzero value made CNTUPD create the element.
    comp = c.iaseda(25 + slot, mseg);
  }
  const std::int32_t* ci = &m.COMPINT[static_cast<std::size_t>(comp - 1) * 6];
  const int dir = ci[1], npts = ci[2], pos = ci[3];
  // Seven leading reals, then npts forces, then npts displacements. With npts = 4 the forces are
  // cr[7] to cr[10] and the displacements cr[11] to cr[14].
  const double* cr = &m.COMPREAL[pos - 1];
  double rm = 0.0, rsl = 0.0;
  if (kind == kKindPipActive) {
    // Master and slave take opposite words: for direction 1 the master uses 40 and the slave 41,
    // otherwise the reverse. A tubular point takes its master radius from the component instead.
    rm = c.raseda(dir == 1 ? 40 : 41, mseg);
    rsl = c.raseda(dir == 1 ? 41 : 40, sseg);
  } else {
    rm = cr[0];
    rsl = c.raseda(dir == 1 ? 41 : 40, sseg);
  }
  // A slave radius of zero or less stops the whole assembly rather than skipping the element; the
  // two kinds differ only in report and label.
  if (rsl <= 0.0) {
    unit_write_empty(unit, 2);
    if (kind == kKindPipActive) {
      unit_write(unit, "     *** ERROR IN PIPE-IN-PIPE CONTACT");
      unit_write(unit, "     The contact radius of the slave line is less or equal to zero:");
      unit_write(unit, Line().A("     Contact element nr,              IELART:").I(c.I, 12).str());
      unit_write(unit, Line().A("     Global segment number of master, ISEGMP:").I(mseg, 12).str());
      unit_write(unit, Line().A("     Global segment number of slave,  ISEGSL:").I(sseg, 12).str());
      unit_write(unit,
                 Line().A("     Contact radius of slave segment, R_SL  :").F(rsl, 12, 4).str());
      const int ncmpsg = m.KEYPAR[19];
      unit_write(unit, Line()
                           .A("     Cross ection number of slave           :")
                           .I(m.ICMPSG[static_cast<std::size_t>(sseg - 1) * ncmpsg], 12)
                           .str());
      return contact_failure(c, 7001, -1);
    }
    unit_write(unit, "     *** ERROR IN ELASTIC CONTACT SURFACE:");
    unit_write(unit, "             TUBULAR CONTACT POINT");
    unit_write(unit, "     The contact radius of the slave line is less or equal to zero!");
    return contact_failure(c, 7002, -1);
  }
  const int* nodes = c.nodes;
  int* nd = c.nd;
  const int nnodis = c.nnodis;
  for (int k = 0; k < 3; ++k) nd[k] = c.node_dofs(nodes[k]);
  std::array<double, 9> pos3{}, pos03{};
  std::array<double, 27> tri{}, tri0{};
  for (int k = 0; k < 3; ++k) {
    const std::size_t b = static_cast<std::size_t>(nodes[k] - 1) * nnodis;
    for (int i = 0; i < 3; ++i) {
      pos3[3 * k + i] = m.COORD[3 * static_cast<std::size_t>(nodes[k] - 1) + i];
      pos03[3 * k + i] = m.POS0[b + i];
    }
    // A triad needs words 4 to 12 of the node's block. With a shorter block the triads stay zero
    // rather than being read from the next node.
    if (nnodis >= 12) {
      for (int i = 0; i < 9; ++i) {
        tri[9 * k + i] = m.POS[b + 3 + i];
        tri0[9 * k + i] = m.POS0[b + 3 + i];
      }
    }
  }
  TubularInput in;
  in.mode = ctl.mode;
  in.store = ctl.store;
  in.dt = ctl.dt;
  in.rsl = rsl;
  in.rm = rm;
  in.npoints = npts;
  // A negative count would turn into a huge unsigned length, so it is cut to zero.
  in.table_force = std::span<const double>(cr + 7, static_cast<std::size_t>(std::max(npts, 0)));
  in.table_disp =
      std::span<const double>(cr + 7 + npts, static_cast<std::size_t>(std::max(npts, 0)));
  in.ndof1 = nd[0], in.ndof2 = nd[1], in.ndof3 = nd[2];
  in.master_type = c.iaseda(1, mseg);
  in.slave_type = c.iaseda(1, sseg);
  in.vel1 = c.VEL.subspan(c.vel_pos(nodes[0]) - 1, nd[0]);
  in.vel2 = c.VEL.subspan(c.vel_pos(nodes[1]) - 1, nd[1]);
  in.vel3 = c.VEL.subspan(c.vel_pos(nodes[2]) - 1, nd[2]);
  in.emat = m.REDATA.subspan(static_cast<std::size_t>(me - 1) * c.nredat + 1, 9);
  in.tracon = m.TRACON.subspan(static_cast<std::size_t>(me - 1) * 9, 9);
  in.axial_friction = ci[4];
  in.rotational_friction = ci[5];
  in.kf = cr[2], in.mus = cr[3], in.mud = cr[4], in.vstop = cr[5], in.zeta = cr[6];
  in.c0 = cr[1];
  // Segment real 3 times element word 1, summed over the master and the slave element.
  in.mass = c.raseda(3, mseg) * c.elem_real(me, 1) + c.raseda(3, sseg) * c.elem_real(se, 1);
  in.pos = pos3, in.pos0 = pos03, in.triad = tri, in.triad0 = tri0;
  in.direction = dir;
  in.scale = kind == kKindPipActive ? c.elem_real(me, 1) : 1.0;
  AssemblyWork& w = c.w;
  int icont = 0, status = 0;
  TUBMAT(in, R, c.ne, w.ev, w.ek, w.ec, icont, unit, status);
  if (status < 0) return contact_failure(c, 7000, -4);
  if (icont == 0) return ContactOutcome::inactive;
  // The sign is reversed in each mode, and in mode 0 the static load factor of the kind is applied
  // too: fP = 0.5 multiplies the vector by -0.5. The matrix is not scaled.
  const double f = ctl.mode == 0 ? -(kind == kKindPipActive ? ctl.fP : ctl.fR) : -1.0;
  for (int i = 0; i < c.ne; ++i) w.ev[i] *= f;
  const int o3 = nd[0] + nd[1];
  double* res = c.res;
  // The third node is the contact point, so its forces start after the first two blocks, at 6 + 6
  // = 12 for full nodes. Both halves of the record get them; only the first half is turned below,
  // the second keeps the unturned values.
  for (int i = 0; i < nd[2]; ++i) res[i] = res[6 + i] = w.ev[o3 + i];
  if (nd[2] == 3) {
    TRVEC3(std::span<double>(res, 3), m.TRACON.subspan(static_cast<std::size_t>(me - 1) * 9, 9));
  } else {
    // With rotational freedoms the turning matrix follows the node's current triad; with three
    // freedoms the element's TRACON matrix is used and words 4 to 6 stay zero.
    const M3 t =
        mul3(&m.REDATA[static_cast<std::size_t>(me - 1) * c.nredat + 1], &c.cur(nodes[2])[3]);
    TRAN33(std::span<double, 6>(res, 6), std::span<const double, 9>(t));
  }
  return ContactOutcome::formed;
}

// A tensioner: the force along the line between its limits, at the point
// of the line it holds.
ContactOutcome form_tensioner_contact(ContactForming& c) {
  const ContactControl& ctl = c.ctl;
  const ContactModel& m = c.m;
  const std::span<double> R = c.R;
  AssemblyWork& w = c.w;
  const int nb = record_int(R[1]), eend = record_int(R[2]), slot = record_int(R[3]);
  const int line = record_int(R[4]), seg = record_int(R[5]), surf = record_int(R[6]);
  const int comp = c.iaseda(20 + slot, seg);
  const float* tr = &m.TENSIO[static_cast<std::size_t>(comp - 1) * 5];
  const float tref = tr[0];
  // In mode 0 both limits collapse to the reference. With reals 200, 250, 150 the call gets 200
  // and 200 there, and 250 and 150 in other modes.
  const float tmax = ctl.mode == 0 ? tref : tr[1];
  const float tmin = ctl.mode == 0 ? tref : tr[2];
  // Commits the state left by the previous call. This must come before FOTENS, because its results
  // overwrite words 12 to 14 below; while store is not 0, repeated calls start from the same
  // committed words 9 to 11.
  if (ctl.store == 0) {
    R[8] = R[11];
    R[9] = R[12];
    R[10] = R[13];
  }
  const int lstart = m.MCNTCE[static_cast<std::size_t>(surf - 1) * 7 + 3];
  // The record holds only the surface and the line's position on it; the element range is looked
  // up again through the surface's line start, as CNTUPD does.
  const std::int32_t* range = &m.LELCTE[static_cast<std::size_t>(lstart + line - 2) * 2];
  double t = 0.0, xi = 0.0;
  int kel = 0, found = 0, status = 0;
  FOTENS(w.ev, w.ek, t, kel, xi, found, 1, m.COORD, m.MPMNPC, m.MNPC, range[0], range[1],
         m.COORD.subspan(3 * static_cast<std::size_t>(c.nodes[0] - 1), 3),
         m.COORD.subspan(3 * static_cast<std::size_t>(nb - 1), 3), R[8], record_int(R[9]), R[10],
         tmax, tmin, tref, tr[3], tr[4], c.unit, status);
  if (status < 0) return contact_failure(c, 7673, -7);
  R[11] = t;
  R[12] = kel;
  R[13] = xi;
  // Unlike the other kinds, the tensioner vector keeps its sign, and the factor applies in mode 0
  // only.
  if (ctl.mode == 0) {
    for (double& v : w.ev) v *= ctl.fT;
  }
  double* res = c.res;
  // Here the contact point is the first node, so its forces are the first six entries; the second
  // half of the record again stays unturned.
  for (int i = 0; i < 6; ++i) res[i] = res[6 + i] = w.ev[i];
  TRAN33(std::span<double, 6>(res, 6),
         std::span<const double, 9>(&m.TRACON[static_cast<std::size_t>(eend - 1) * 9], 9));
  return ContactOutcome::formed;
}

// A roller in contact (the kind is the position of its reals): the
// roller's force, added to the roller results.
ContactOutcome form_roller_contact(ContactForming& c) {
  const ContactControl& ctl = c.ctl;
  const ContactModel& m = c.m;
  if (ctl.roller_switch == 0) return ContactOutcome::inactive;
  const std::span<double> R = c.R;
  AssemblyWork& w = c.w;
  const int* nodes = c.nodes;
  const int unit = c.unit;
  const int ip = record_int(R[1]), eend = record_int(R[2]), roller = record_int(R[3]);
  // ip is the position, from 1, of the roller's pair in ICNTCT: the finite flag first, then the
  // table length n.
  const int ifin = m.ICNTCT[ip - 1], n = m.ICNTCT[ip];
  const float* rr = &m.RCNTCT[c.kind - 1];
  const std::span<const double> x1 =
      m.COORD.subspan(3 * static_cast<std::size_t>(nodes[0] - 1), 3);
  const std::span<const double> emat =
      m.REDATA.subspan(static_cast<std::size_t>(eend - 1) * c.nredat + 1, 9);
  std::array<double, 3> r1{}, r2{}, g{}, fn{};
  // A local copy, so the const roller table is left as it is whatever ROLEND does with this
  // argument.
  float ell = rr[3];
  int status = 0;
  ROLEND(rr[0], rr[1], rr[2], ell, ifin, x1, c.cur(nodes[0]).subspan(3, 9), emat, r1, r2, g, unit,
         status);
  if (status != 0) return contact_failure(c, 7670, -4);
  const int damp = ctl.IFOCTL[37] > 0 ? 1 : 0;
  int istat = 0;
  const int q1 = c.vel_pos(nodes[0]) - 1;
  const std::span<const double> VEL = c.VEL;
  // The first and third table columns are passed and the second is skipped: for n = 3 these are
  // rr[5] to rr[7] and rr[11] to rr[13]. The third column is filled by ELROCT during the contact
  // search, which must therefore have run before.
  ELROSA(w.ek, w.ec, w.ev, fn, istat, r1, r2,
         m.COORD.subspan(3 * static_cast<std::size_t>(nodes[1] - 1), 3),
         m.COORD.subspan(3 * static_cast<std::size_t>(nodes[2] - 1), 3), x1, g, VEL.subspan(q1, 3),
         VEL.subspan(q1 + 3, 3), VEL.subspan(c.vel_pos(nodes[1]) - 1, 3),
         VEL.subspan(c.vel_pos(nodes[2]) - 1, 3), rr[4],
         std::span<const float>(rr + 5, static_cast<std::size_t>(n)),
         std::span<const float>(rr + 5 + 2 * n, static_cast<std::size_t>(n)), n, damp,
         ctl.IFOCTL[2], 1, ifin, unit, status);
  if (status != 0) return contact_failure(c, 7671, -5);
  if (istat < kContact) return ContactOutcome::inactive;
  // Taken before the vector is scaled below, so the roller resultants carry neither the load
  // factor nor the reversed sign.
  std::array<double, 6> turned{fn[0], fn[1], fn[2], w.ev[3], w.ev[4], w.ev[5]};
  TRAN33(turned,
         std::span<const double, 9>(&m.TRACON[static_cast<std::size_t>(eend - 1) * 9], 9));
  float* rs = &c.ROLRES[static_cast<std::size_t>(roller - 1) * 6];
  for (int i = 0; i < 3; ++i) {
    // Added up rather than assigned: contact elements of different lines at one contact point
    // share the roller number. The last three components enter with the opposite sign.
    rs[i] += static_cast<float>(turned[i]);
    rs[3 + i] -= static_cast<float>(turned[3 + i]);
  }
  const double f = ctl.mode == 0 ? -ctl.fR : -1.0;
  for (double& v : w.ev) v *= f;
  double* res = c.res;
  for (int i = 0; i < 6; ++i) res[i] = res[6 + i] = w.ev[i];
  const M3 t = mul3(emat.data(), &c.cur(nodes[0])[3]);
  TRAN33(std::span<double, 6>(res, 6), std::span<const double, 9>(t));
  return ContactOutcome::formed;
}

// Damping of the element: by the control word, a tubular or pipe-in-pipe
// element in the dynamic mode also by itself; in the dynamic mode its
// force from the velocities joins the element vector.
void add_contact_damping(ContactForming& c) {
  const ContactControl& ctl = c.ctl;
  AssemblyWork& w = c.w;
  const int ne = c.ne;
  const bool damped = ctl.IFOCTL[37] > 0 || (c.tubular && ctl.mode == 2);
  if (!damped || ctl.mode == 1) return;
  // Damping enters the matrix with factor c1 in the modes that get here, while the damping force
  // below needs mode 2 with store 0.
  for (int i = 0; i < ne * ne; ++i) w.ek[i] += ctl.TIP[0] * w.ec[i];
  if (ctl.mode != 2 || ctl.store != 0) return;
  int p = 0;
  for (int k = 0; k < 3; ++k) {
    // Must match the layout of ec: six slots per node when ne is 18, otherwise the node's own
    // count. A wrong count would shift the velocities of the nodes that follow.
    const int count = c.tubular ? (ne == 18 ? 6 : c.nd[k]) : 6;
    const int q = c.vel_pos(c.nodes[k]) - 1;
    for (int i = 0; i < count; ++i) {
      const bool has = i < c.node_dofs(c.nodes[k]);
      // A slot without a freedom behind it gets zero, so the next node's values are not read. With
      // c5 = 0.2, c6 = 3, increment 0.1 and velocity 2 the entry is 0.3 + 2.4 = 2.7.
      w.v[p++] = has ? ctl.TIP[5] * c.INC[q + i] + (1.0 + ctl.TIP[4]) * c.VEL[q + i] : 0.0;
    }
  }
  for (int r = 0; r < ne; ++r) {
    double s = 0.0;
    for (int q = 0; q < ne; ++q) s += w.ec[r + ne * q] * w.v[q];
    // Added after the forming step has scaled ev and copied it to the result record, so the record
    // does not contain this damping force.
    w.ev[r] += s;
  }
}

// The element turned to the skew axes of its nodes.
void turn_contact_to_skew_axes(ContactForming& c) {
  if (c.nskew <= 0) return;
  AssemblyWork& w = c.w;
  if (c.tubular) {
    const int ne = c.ne;
    // The same block rule as in the damping step: ne = 18 means six slots per node even where a
    // node has fewer freedoms.
    const int lay[3] = {ne == 18 ? 6 : c.nd[0], ne == 18 ? 6 : c.nd[1], ne == 18 ? 6 : c.nd[2]};
    turn_to_skew_axes(c.m, c.nodes, lay, ne, w.ev, w.ek);
  } else {
    ADELMS(1, c.ctl.IFOCTL[2], 18, c.nodes[0], c.nodes[1], c.nodes[2], c.m.MARK, c.m.AXES, w.ev,
           w.ek);
  }
}

// The element matrix into the system matrix, its vector into the load
// vector and, when asked, into the second vector.
bool assemble_contact_element(ContactForming& c) {
  const ContactControl& ctl = c.ctl;
  const SeafloorAssembly& as = c.as;
  AssemblyWork& w = c.w;
  const int E = c.E, ne = c.ne, unit = c.unit;
  int status = 0;
  if (ctl.IFOCTL[2] == 1) {
    int nsv = 0;
    // The count nsv is nonzero only if word 5 asks for it: MPAR(9) in mode 1, none in mode 3, one
    // in the others.
    if (ctl.IFOCTL[4] == 1) nsv = ctl.mode == 1 ? as.MPAR[8] : ctl.mode == 3 ? 0 : 1;
    MADDEM(c.isolvr, w.ek, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ,
           as.MCEQ, as.MSTRUC, E, ne, unit, nsv, as.SM, as.RHS, status);
  }
  // Each addition runs only while the status is still zero, so the first failure is the one
  // reported.
  if (status == 0 && (ctl.mode == 0 || ctl.mode == 2)) {
    ADDEV7(w.ev, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ, E,
           ne, unit, as.RHS, as.IWORK, status);
  }
  if (status == 0 && ctl.out_selector == 2) {
    // Tensioners follow their own selector, the other kinds the general one.
    const bool second = c.kind == kKindTensioner ? ctl.tensioner_selector == 1
                                                 : ctl.general_selector == 1;
    if (second) {
      ADDEV7(w.ev, as.TCEQ, as.MPAR, as.MADOF, as.MEQN, as.MPMNPC, as.MNPC, as.MPMCEQ, as.MCEQ, E,
             ne, unit, c.SECOND, as.IWORK, status);
    }
  }
  if (status != 0) {
    fail(7672, -6, unit, c.IERR);
    return false;
  }
  return true;
}

// Contact element I: formed by its kind, damped, turned and assembled.
// False after a failure.
bool add_contact_element(ContactForming& c, int I) {
  const ContactModel& m = c.m;
  c.I = I;
  c.E = c.m.KEYPAR[68] + I;
  c.R = c.REC.subspan(static_cast<std::size_t>(I - 1) * 20, 20);
  c.res = &c.RESULT[static_cast<std::size_t>(I - 1) * 12];
  c.kind = record_int(c.R[0]);
  const int kind = c.kind;
  // A record of kind 0 is not generated; it adds nothing.
  if (kind == kKindNone || kind == kKindRollerFree || kind == kKindTensionerOff ||
      kind == kKindTubularOff || kind == kKindPipNoSlave) {
    return true;
  }
  // The pointer counts from 1: a value of 301 means MNPC[300] to MNPC[302]. These are the nodes
  // CNTUPD last wrote for this element.
  const int p0 = m.MPMNPC[c.E - 1];
  c.nodes[0] = m.MNPC[p0 - 1], c.nodes[1] = m.MNPC[p0], c.nodes[2] = m.MNPC[p0 + 1];
  // Reset for each element, since a tubular element before this one may have left its own counts
  // and size behind.
  c.nd[0] = c.nd[1] = c.nd[2] = 6;
  c.ne = 18;
  c.tubular = false;
  AssemblyWork& w = c.w;
  // The full arrays are cleared, not just ne entries, because the previous element may have had
  // another size and stride.
  std::fill(w.ek.begin(), w.ek.end(), 0.0);
  std::fill(w.ec.begin(), w.ec.end(), 0.0);
  std::fill(w.ev.begin(), w.ev.end(), 0.0);
  ContactOutcome outcome = ContactOutcome::formed;
  if (kind == kKindPipActive || kind == kKindTubular) {
    outcome = form_tubular_contact(c);
  } else if (kind == kKindTensioner) {
    outcome = form_tensioner_contact(c);
  } else {
    // The kinds left here are the positive ones, where the kind itself is the position of the
    // roller's reals.
    outcome = form_roller_contact(c);
  }
  if (outcome == ContactOutcome::failed) return false;
  // An inactive element counts as success: nothing is assembled and the walk goes on.
  if (outcome == ContactOutcome::inactive) return true;
  add_contact_damping(c);
  turn_contact_to_skew_axes(c);
  return assemble_contact_element(c);
}

}  // namespace

void CNTADD(const ContactControl& ctl, const ContactModel& m, std::span<const double> VEL,
            std::span<const double> INC, int NC, std::span<double> REC,
            std::span<double> RESULT, std::span<float> ROLRES, const SeafloorAssembly& as,
            std::span<double> SECOND, int unit, int& IERR) {
  IERR = 0;
  ContactForming c{ctl, m, VEL, INC, as, REC, RESULT, ROLRES, SECOND, unit, IERR, g_aw};
  c.nredat = m.KEYPAR[5];
  c.nnodis = m.KEYPAR[6];
  c.nskew = m.KEYPAR[40];
  c.isolvr = m.KEYPAR[74];
  const int nnrole = m.KEYPAR[62];
  // The roller forces are accumulated, so they must start from zero in each call; a negative count
  // is treated as none.
  std::fill(ROLRES.begin(), ROLRES.begin() + 6 * static_cast<std::size_t>(std::max(nnrole, 0)),
            0.0f);
  std::fill(RESULT.begin(), RESULT.begin() + 12 * static_cast<std::size_t>(std::max(NC, 0)), 0.0);
  for (int I = 1; I <= NC; ++I) {
    // IERR is already set through the reference in c. Contributions of earlier elements remain in
    // the system arrays, so a caller must not use them after a failure.
    if (!add_contact_element(c, I)) return;
  }
}

}  // namespace tendra
