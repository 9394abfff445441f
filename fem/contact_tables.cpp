/*
 * Binds the contact model to the numbered arrays of the work array and gives tensioner contacts
 * their first state. ContactFormationTables::build checks array sizes, points spans at the arrays
 * and keeps two vectors of its own, so its result holds only while IWA and the object stay in
 * place. start_tensioners updates the contact records directly and passes over those that have a
 * state, so it can be repeated; it needs words 1 to 7 of the records filled first. Both return 0
 * on success and -1 on failure.
 */
#include "fem/contact_tables.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/fortran_format.h"
#include "base/units.h"
#include "database/array_views.h"
#include "database/numbered_arrays.h"
#include "seafloor/contact_records.h"
#include "seafloor/tensioner_contact.h"

namespace tendra {

namespace {

// Array numbers of the model read here besides the contact tables.
constexpr int kCtKeypar = 15, kCtMnpc = 17, kCtMpmnpc = 18, kCtMadof = 20, kCtIaseda = 26,
              kCtRaseda = 27, kCtRaelda = 30, kCtCoodef = 40, kCtIcmpsg = 58, kCtCooref = 65,
              kCtTskew = 71, kCtIaskew = 72, kCtCntres = 306, kCtAelres = 313, kCtCompInt = 394,
              kCtCompReal = 395;

// Returns -1 so that a caller can report and leave in one statement.
int contact_table_short(std::string_view caller, int array, int LUNPRI) {
  unit_write(LUNPRI, Line().A(" *** ").A(std::string(caller)).A(": contact array").I(array, 5)
                         .A(" is not in core or too short").str());
  return -1;
}

}  // namespace

int ContactFormationTables::build(std::span<std::int32_t> IWA, const ContactStateArrays& arrays,
                                  const ContactLoads& loads, int LUNPRI) {
  const auto too_short = [&](int array, int) {
    return contact_table_short(arrays.caller, array, LUNPRI);
  };
  ArrayViews v(IWA);
  const auto keypar = v.required_ints(kCtKeypar);
  // The size must reach 101 because that is the highest control word read below, the number of
  // pipe-in-pipe pairs.
  if (!v.ok() || keypar.size() < 101) return too_short(kCtKeypar, LUNPRI);
  const auto key = [&](int k) { return keypar[static_cast<std::size_t>(k - 1)]; };
  const int nnodis = key(7), nelart = key(70), nnrole = key(63), nsurfe = key(60);
  const auto mpar = v.required_ints(16);
  if (!v.ok() || mpar.size() < 3) return too_short(16, LUNPRI);
  const int nnod = mpar[0], ndof = mpar[2];

  ContactModel& m = model_;
  m.KEYPAR = keypar;
  m.ICNTCT = v.required_ints(kArrayIcntct), m.RCNTCT = v.required_reals(kArrayRcntct);
  m.IASEDA = v.required_ints(kCtIaseda), m.RASEDA = v.required_reals(kCtRaseda);
  m.LELCTE = v.required_ints(kArrayLelcte), m.MCNTCE = v.required_ints(kArrayMcntce);
  m.TENSIO = v.required_reals(kArrayTensio);
  m.COORD = v.required_dbls(arrays.coordinates);
  m.MNPC = v.required_ints(kCtMnpc), m.MPMNPC = v.required_ints(kCtMpmnpc);
  m.P = v.required_ints(kCtMadof);
  m.TRACON = v.required_dbls(arrays.transforms), m.REDATA = v.required_dbls(kCtRaelda);
  const auto distot = v.required_dbls(arrays.position);
  const auto dislas = v.required_dbls(arrays.committed);
  const auto cooref = v.required_dbls(kCtCooref);
  const auto rec = v.required_dbls(kArrayContactRecords);
  const auto result = v.required_dbls(kCtAelres);
  const auto rolres = v.required_reals(kCtCntres);
  // One test covers the whole batch of required arrays above; failed_array supplies the number for
  // the message.
  if (!v.ok()) return too_short(v.failed_array(), LUNPRI);
  // Arrays that a model without the item has not booked: empty spans then.
  const ArrayViews opt(IWA);
  m.ICMPSG = opt.ints(kCtIcmpsg);
  m.COMPINT = opt.ints(kCtCompInt), m.COMPREAL = opt.dbls(kCtCompReal);
  m.MARK = opt.ints(kCtIaskew), m.AXES = opt.dbls(kCtTskew);
  if (key(101) > 0) {
    m.PAIRINT = opt.ints(kArrayPipPairIntegers);
    m.PAIRLIST = opt.ints(kArrayPipContactList);
    m.SLAVELIST = opt.ints(kArrayPipSlaveList);
    if (m.PAIRINT.size() < static_cast<std::size_t>(kPipPairIntegers) * key(101)) {
      return too_short(kArrayPipPairIntegers, LUNPRI);
    }
  }

  // Negative counts are raised to zero before the cast, as they would otherwise become huge
  // unsigned sizes and fail every check below.
  const auto nodes = static_cast<std::size_t>(std::max(nnod, 0));
  const auto width = static_cast<std::size_t>(std::max(nnodis, 0));
  const auto nc = static_cast<std::size_t>(std::max(nelart, 0));
  if (distot.size() < width * nodes) return too_short(arrays.position, LUNPRI);
  if (dislas.size() < width * nodes) return too_short(arrays.committed, LUNPRI);
  if (cooref.size() < 3 * nodes) return too_short(kCtCooref, LUNPRI);
  if (m.COORD.size() < 3 * nodes) return too_short(arrays.coordinates, LUNPRI);
  if (rec.size() < kContactRecordWords * nc) return too_short(kArrayContactRecords, LUNPRI);
  if (result.size() < kContactResultWords * nc) return too_short(kCtAelres, LUNPRI);
  if (rolres.size() < kRollerResultantWords * static_cast<std::size_t>(std::max(nnrole, 0))) {
    return too_short(kCtCntres, LUNPRI);
  }
  // A roller is placed by its contact node's triad: the model needs the
  // rotations of its nodes.
  if (nsurfe > 0 && nnodis < 12) {
    unit_write(LUNPRI, Line().A(" *** ").A(std::string(arrays.caller))
                           .A(": contact surfaces need a model with nodal rotations").str());
    return -1;
  }

  // The nodal position data: the current one is the displacement record
  // (its words 1 to 3 are not read, its triad is); the committed one holds
  // the positions of the last converged state and its triads.
  m.POS = distot;
  // Works on a copy, so the committed displacements in IWA stay as they are. Adding the reference
  // coordinates turns words 1 to 3 of each node into a position: with width 12, the second node
  // has words 12 to 14 (from 0) raised by cooref[3] to cooref[5].
  committed_.assign(dislas.begin(), dislas.begin() + static_cast<std::ptrdiff_t>(width * nodes));
  for (std::size_t n = 0; n < nodes && width >= 3; ++n) {
    for (std::size_t i = 0; i < 3; ++i) committed_[width * n + i] += cooref[3 * n + i];
  }
  // Taken after the assign above, which may move the vector's storage.
  m.POS0 = committed_;
  // INC refers to this vector, so the increments are all zero, in line with dt = 0. It has at
  // least six values even in a model with fewer dofs.
  zero_.assign(static_cast<std::size_t>(std::max(ndof, 6)), 0.0);

  // Starts from a fresh object so that nothing from an earlier build survives. The model pointer
  // and INC refer to members of this object.
  elements = ContactElements{};
  elements.model = &model_;
  elements.NC = nelart;
  elements.REC = rec.first(kContactRecordWords * nc);
  elements.RESULT = result.first(kContactResultWords * nc);
  elements.ROLRES = rolres;
  elements.INC = zero_;
  elements.dt = 0.0;
  elements.fR = loads.fR, elements.fT = loads.fT, elements.fP = loads.fP;
  return 0;
}

int start_tensioners(std::span<std::int32_t> IWA, int LUNPRI) {
  ArrayViews v(IWA);
  const auto keypar = v.required_ints(kCtKeypar);
  if (!v.ok() || keypar.size() < 70) return contact_table_short("NONSTA", kCtKeypar, LUNPRI);
  const int nelart = keypar[69], nelstr = keypar[68];
  if (keypar[59] <= 0 || nelart <= 0) return 0;
  const auto rec = v.required_dbls(kArrayContactRecords);
  const auto mnpc = v.required_ints(kCtMnpc), mpmnpc = v.required_ints(kCtMpmnpc);
  const auto iaseda = v.required_ints(kCtIaseda);
  const auto mcntce = v.required_ints(kArrayMcntce), lelcte = v.required_ints(kArrayLelcte);
  const auto tensio = v.required_reals(kArrayTensio);
  const auto coord = v.required_dbls(kCtCoodef);
  if (!v.ok()) return contact_table_short("NONSTA", v.failed_array(), LUNPRI);
  if (rec.size() < static_cast<std::size_t>(kContactRecordWords) * nelart) {
    return contact_table_short("NONSTA", kArrayContactRecords, LUNPRI);
  }
  // The zero returned outside the array lets the lookups below be chained: a bad index ends as 0
  // and is caught by the one test before the data is used.
  const auto at = [](auto span, long k) {  // word k (from 1), 0 outside
    return k >= 1 && static_cast<std::size_t>(k) <= span.size()
               ? span[static_cast<std::size_t>(k - 1)]
               : 0;
  };
  for (int i = 1; i <= nelart; ++i) {
    const std::span<double> r =
        rec.subspan(static_cast<std::size_t>(i - 1) * kContactRecordWords, kContactRecordWords);
    if (record_int(r[0]) != kKindTensioner) continue;
    // Words 9, 10 and 12 must all be zero for a record to be started; otherwise a running
    // tensioner would lose its state.
    if (r[8] != 0.0 || r[9] != 0.0 || r[11] != 0.0) continue;  // has a state
    const int nb = record_int(r[1]), j = record_int(r[3]), line = record_int(r[4]);
    const int seg = record_int(r[5]), surf = record_int(r[6]);
    // The segment table has 27 words per segment: segment 2 with j = 1 reads word 48.
    const int comp = at(iaseda, 27L * (seg - 1) + 20 + j);
    const int ncp = at(mnpc, at(mpmnpc, nelstr + i));
    // Word 4 of the surface's 7-word record is its first line entry, and each entry holds a first
    // and a last element. With lstart = 4 and line = 2 the entry is 5, so kfirst and klast are
    // words 9 and 10 of LELCTE.
    const long lstart = at(mcntce, 7L * (surf - 1) + 4);
    const int kfirst = at(lelcte, 2 * (lstart + line - 1) - 1);
    const int klast = at(lelcte, 2 * (lstart + line - 1));
    // A zero node or component must stop here, because the offsets formed from it below would fall
    // before the start of the array.
    if (comp < 1 || static_cast<std::size_t>(5 * comp) > tensio.size() || ncp < 1 || nb < 1 ||
        kfirst < 1 || klast < 1) {
      unit_write(LUNPRI, Line().A(" *** NONSTA: no tensioner data for contact element")
                             .I(i, 6).str());
      return -1;
    }
    const float* t = &tensio[static_cast<std::size_t>(5 * (comp - 1))];
    // FOTENS needs room for forces and stiffness, but both are dropped here; only the element
    // found and the position xi on it are used.
    std::array<double, 18> ev{};
    std::vector<double> ek(18 * 18, 0.0);
    double tension = 0.0, xi = 0.0;
    int kel = 0, found = 0, st = 0;
    FOTENS(ev, ek, tension, kel, xi, found, 0, coord, mpmnpc, mnpc, kfirst, klast,
           coord.subspan(3 * static_cast<std::size_t>(ncp - 1), 3),
           coord.subspan(3 * static_cast<std::size_t>(nb - 1), 3), 0.0, 0, 0.0, t[0], t[0],
           t[0], t[3], t[4], LUNPRI, st);
    if (st < 0) return -1;
    // Without a contact the record keeps its zero state, so a later call tries it again.
    if (found != 1) continue;
    // The state is written to both copies, words 9-11 and 12-14, so they start out equal: the
    // tension from the tensioner data, the element touched and the position on it.
    r[8] = r[11] = t[0];
    r[9] = r[12] = kel;
    r[10] = r[13] = xi;
  }
  return 0;
}

}  // namespace tendra
