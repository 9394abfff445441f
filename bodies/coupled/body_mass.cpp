/*
 * Forms the orientation and mass matrices of the bodies and, once per run, fills the shared body
 * storage beforehand. PRPFOCAL takes its counts from the control words and finds the body arrays
 * through the start table; these arrays are views of the work array, so PRPEQM writes its results
 * straight into it. PRPEQM cuts out the records of one body after another, turns the angles into a
 * matrix and passes it to MASMAT, which fills the mass record. A negative IERR stops the work at
 * once, and the callers add reports under their own labels on the way out.
 */
#include "bodies/coupled/body_mass.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/print_switches.h"
#include "base/rotation_tables.h"
#include "base/units.h"
#include "bodies/coupled/body_storage.h"
#include "bodies/coupled/controllable_items.h"
#include "bodies/coupled/force_model_entries.h"
#include "bodies/user_libraries.h"
#include "database/namespaces.h"

namespace tendra {

namespace {

// Words first .. first + n - 1 (from 1) of `a`; empty when they do not lie in
// it: body records are located through words read from the body files.
template <class T>
std::span<T> body_record(std::span<T> a, long long first, long long n) {
  // The last word taken is first + n - 1: with 10 words in `a`, first 8 and n 3 just fit, first 9
  // does not. The sum is formed in 64 bits, so a large start word does not wrap round. A record of
  // no words also comes back empty, so the result alone does not tell it from one that lies
  // outside.
  if (first < 1 || n < 0 || first + n - 1 > static_cast<long long>(a.size())) return {};
  return a.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(n));
}

// The tail of `a` from word `first`; empty when `first` lies outside it.
template <class T>
std::span<T> body_tail(std::span<T> a, long long first) {
  // The tail runs to the end of the array, not of the body's own data, so its size cannot serve as
  // a count.
  if (first < 1 || first > static_cast<long long>(a.size())) return {};
  return a.subspan(static_cast<std::size_t>(first - 1));
}

void masmat_failure(int label, int IBODY, int LPRINT, int& IERR) {
  IERR = -1;
  ERRWAR("MASMAT", label, LPRINT, IERR);
  unit_write(LPRINT, Line().A(" *** ERROR for body number").I(IBODY, 5).str());
}

// 120 characters of packed text from word `first` of the text array; blanks
// beyond it.
std::string item_name(std::span<const std::int32_t> text, long long first) {
  const std::span<const std::int32_t> w = body_record(text, first, 30);
  return w.empty() ? std::string(120, ' ') : unpack_text(w);
}

}  // namespace

// A662, RMAS, COG and POS are read without a size test, so the caller must pass complete records,
// as PRPEQM does. AMAS, T and RSML may be short or empty and are tested here, where the switches
// tell whether they are needed. After a failure words 73-108 are still zero, because the copy is
// the last step.
void MASMAT(int MOTMOD, std::span<const float> RMAS, std::span<const float> AMAS, int IRBDY4,
            int IRBDY43, std::span<const float> RDHF, std::span<const std::int32_t> KDHF,
            int NDHF, std::span<const float> A94, std::span<const float> COG,
            std::span<float> A662, std::span<const std::int32_t> A92, std::span<const float> A93,
            int N, std::span<const float> RSML, std::span<const float> POS, int IRBDY35,
            std::span<const float> T, int IBODY, int LPRINT, int& IERR) {
  IERR = 0;
  // The branches below write only parts of the record. Without the clearing, the rotation words of
  // a three-degree-of-freedom body, or M_a of a body without added mass, would keep what an
  // earlier call left there.
  std::fill(A662.begin(), A662.begin() + 108, 0.0F);
  const float m = RMAS[0];
  const auto ms = [&](int w) -> float& { return A662[static_cast<std::size_t>(w - 1)]; };
  ms(1) = ms(5) = ms(9) = m;
  if (MOTMOD == 1) {
    const float xc = COG[0], yc = COG[1], zc = COG[2];
    // The coupling blocks are m [r x] below the diagonal and its transpose
    // above: the kinetic energy of the mass m at r = (xc, yc, zc).
    const float lower[9] = {0, m * zc, -m * yc, -m * zc, 0, m * xc, m * yc, -m * xc, 0};
    // With m = 2 and r = (0, 0, 3), word 11 becomes 6 and word 13 becomes -6, while words 20 and
    // 22 become -6 and 6. The block is skew-symmetric, so the change of sign gives its transpose
    // and keeps the 6 x 6 matrix symmetric.
    for (int i = 0; i < 9; ++i) {
      ms(10 + i) = lower[i];
      ms(19 + i) = -lower[i];
    }
    // RMAS holds one triangle of the symmetric inertia, so I12, I13 and I23 are written twice to
    // fill words 28-36. The values go in as they stand, with no term added for the offset of the
    // centre of gravity.
    const float inertia[9] = {RMAS[1], RMAS[2], RMAS[4], RMAS[2], RMAS[3],
                              RMAS[5], RMAS[4], RMAS[5], RMAS[6]};
    std::copy(inertia, inertia + 9, A662.begin() + 27);
    if (IRBDY4 != 0) {
      // PRPEQM passes an empty AMAS when word 11 of the body's IKBDY record does not locate 36
      // words inside the array.
      if (AMAS.size() < 36) return masmat_failure(10, IBODY, LPRINT, IERR);
      std::copy(AMAS.begin(), AMAS.begin() + 36, A662.begin() + 36);
    }
    if (IRBDY43 == 1) {
      std::array<float, 36> extra{};
      call_masdhf(extra, RDHF, KDHF, NDHF, LPRINT, IERR);
      if (IERR < 0) return masmat_failure(100, IBODY, LPRINT, IERR);
      for (int i = 0; i < 36; ++i) A662[static_cast<std::size_t>(i)] += extra[static_cast<std::size_t>(i)];
      // Cleared between the two calls so that nothing of the part added to M_s can carry over into
      // M_a.
      extra.fill(0.0F);
      // The elements stand in still water at the body's position; a body
      // without its orientation yet counts as not turned.
      static constexpr float kUpright[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
      const std::span<const float> turn = T.size() >= 9 ? T : std::span<const float>(kUpright);
      call_maddhf(extra, RDHF, KDHF, NDHF, A94, turn, ComponentStore{}, 1, A92, A93, IBODY, 1, 0,
                  POS, COG, LPRINT, IERR);
      if (IERR < 0) return masmat_failure(200, IBODY, LPRINT, IERR);
      for (int i = 0; i < 36; ++i) A662[static_cast<std::size_t>(36 + i)] += extra[static_cast<std::size_t>(i)];
    }
  } else {
    std::array<float, 4> c{};
    const auto rsml = [&](long long w) { return RSML[static_cast<std::size_t>(w - 1)]; };
    // RSML holds 22 words followed by five tables of N values: with N = 3 the tables start at
    // words 23, 26, 29, 32 and 35, and the record needs 37 words. A missing or short record is an
    // error only when IRBDY35 asks for the added mass, since c is not used otherwise.
    if (N >= 1 && static_cast<long long>(RSML.size()) >= 22 + 5LL * N) {
      const float p = POS[2] - rsml(11);
      // rsml(22 + N) is the last value of the first table. For p beyond it the look-up is left out
      // and c stays zero, so the body gets no added mass; this is not an error.
      if (p <= rsml(22 + N)) {
        const auto table = [&](int k) {
          return RSML.subspan(static_cast<std::size_t>(22 + k * N), static_cast<std::size_t>(N));
        };
        call_calvmd(N, table(0), table(1), table(2), table(3), table(4), p, LPRINT, c, IERR);
        if (IERR < 0) return masmat_failure(300, IBODY, LPRINT, IERR);
      }
    } else if (IRBDY35 != 0) {
      return masmat_failure(300, IBODY, LPRINT, IERR);
    }
    if (IRBDY35 != 0) {
      // Words 37, 41 and 45 are the diagonal of the translation block of M_a, 36 words after the
      // diagonal of M_s.
      ms(37) = c[1] * rsml(2);
      ms(41) = c[2] * rsml(3);
      ms(45) = c[3] * rsml(4);
    }
  }
  // Must stay the last step: the copy has to include what the distributed elements added to words
  // 1-36.
  std::copy(A662.begin(), A662.begin() + 36, A662.begin() + 72);
}

void PRPEQM(int NBDY, std::span<const std::int32_t> MOTMOD, int NIKBDY,
            std::span<const std::int32_t> IKBDY, int NIRBDY, std::span<const std::int32_t> IRBDY,
            std::span<const float> RMAS, std::span<const float> AMAS, std::span<const float> COG,
            std::span<const std::int32_t> KDHF, std::span<const float> RDHF,
            std::span<const float> RSML, std::span<const float> POSINI, std::span<float> A662,
            std::span<const std::int32_t> A92, std::span<const float> A93, std::span<float> A664,
            std::span<float> A665, std::span<const float> A94, int LPRINT, int& IERR) {
  IERR = 0;
  for (int i = 1; i <= NBDY; ++i) {
    // Records lie one after another, so body 3 (b = 2) has words 13-18 of POSINI, 19-27 of A664
    // and 217-324 of A662. The 64-bit b keeps these products from overflowing.
    const long long b = i - 1;
    const std::span<const std::int32_t> ik = body_record(IKBDY, b * NIKBDY + 1, NIKBDY);
    const std::span<const std::int32_t> ir = body_record(IRBDY, b * NIRBDY + 1, NIRBDY);
    const std::span<const float> pos = body_record(POSINI, 6 * b + 1, 6);
    const std::span<float> sc = body_record(A665, 6 * b + 1, 6);
    const std::span<float> t = body_record(A664, 9 * b + 1, 9);
    const std::span<float> mass = body_record(A662, 108 * b + 1, 108);
    const std::span<const float> rmas = body_record(RMAS, 7 * b + 1, 7);
    const std::span<const float> cog = body_record(COG, 3 * b + 1, 3);
    // Word 140 of IKBDY and word 43 of IRBDY are the highest ones read below, so shorter records
    // cannot be used. The optional arrays are not tested here, because whether a body needs them
    // depends on its switches.
    if (ik.size() < 140 || ir.size() < 43 || pos.empty() || sc.empty() || t.empty() ||
        mass.empty() || rmas.empty() || cog.empty() || b >= static_cast<long long>(MOTMOD.size())) {
      IERR = -1;
      ERRWAR("PRPEQM", 1000, LPRINT, IERR);
      unit_write(LPRINT, Line().A(" *** ERROR for body number").I(i, 5).str());
      return;
    }
    // Has to come before MASMAT, which receives t as the orientation of the body. Words 4-6 of the
    // position record are the angles.
    EULMTS(pos.subspan(3, 3), sc, t);
    const auto w = [&](int k) { return ik[static_cast<std::size_t>(k - 1)]; };
    const int n = w(69);
    // The words of `ik` are start words counted from 1, so a zero gives an empty span rather than
    // a wrong address. A negative n is raised to 0 for the length of the RSML record, which then
    // still covers its first 22 words.
    MASMAT(MOTMOD[static_cast<std::size_t>(b)], rmas, body_record(AMAS, w(11), 36), ir[3], ir[42],
           body_tail(RDHF, w(84)), body_tail(KDHF, w(83)), w(82), body_tail(A94, w(140)), cog,
           mass, body_tail(A92, w(137)), body_tail(A93, w(138)), n,
           body_record(RSML, w(70), 22 + 5LL * std::max(n, 0)), pos, ir[34], t, i, LPRINT, IERR);
    // MASMAT sets IERR to 0 on entry, so this tests the current body alone. The first failure ends
    // the loop and leaves the later bodies unformed.
    if (IERR < 0) {
      IERR = -1;
      ERRWAR("PRPEQM", 1000, LPRINT, IERR);
      return;
    }
  }
}

void PRPFOCAL(std::span<std::int32_t> IWA, f1view<float> RWA, std::span<const std::int32_t> IPDMS,
              std::span<const std::int32_t> KCTRL, int NIKBDY,
              std::span<const std::int32_t> IKBDY, std::span<const std::int32_t> TEXT,
              int LTERM, int NRPRI, std::span<const std::string> NAMES,
              std::span<const int> LEVELS, int LPRINT, int& IERR) {
  IERR = 0;
  int ip = 0;
  const int level = IPRINT(NRPRI, NAMES, LEVELS, "PRPFOCAL", LPRINT, ip);
  if (level >= 1) TRCENT("PRPFOCAL", LPRINT);
  const auto ctl = [&](int k) { return KCTRL[static_cast<std::size_t>(k - 1)]; };
  const std::span<const std::int32_t> cwords(IWA.data(), IWA.size());
  // Array n by its number, as a view into IWA. A number beyond the start table or a start of 0
  // gives an empty span, which the users of the view have to expect.
  const auto array = [&](int n, long long words) -> std::span<std::int32_t> {
    const long long first = n <= static_cast<int>(IPDMS.size()) ? IPDMS[static_cast<std::size_t>(n - 1)] : 0;
    return body_record(IWA, first, words < 0 ? 0 : words);
  };
  const auto reals = [&](int n, long long words) {
    const std::span<std::int32_t> w = array(n, words);
    return std::span<float>(reinterpret_cast<float*>(w.data()), w.size());
  };
  const auto tail = [&](int n) -> std::span<std::int32_t> {
    const long long first = n <= static_cast<int>(IPDMS.size()) ? IPDMS[static_cast<std::size_t>(n - 1)] : 0;
    return body_tail(IWA, first);
  };
  const auto rtail = [&](int n) {
    const std::span<std::int32_t> w = tail(n);
    return std::span<const float>(reinterpret_cast<const float*>(w.data()), w.size());
  };
  const int nbdy = ctl(26);
  const int nirbdy = ctl(28);

  if (!stor_state().setup_done) {
    // Two items per body (controller and reference) plus the external forces, couplings and
    // controllable items. With 3 bodies, 2 forces, 1 coupling and 4 controllable items there are
    // 13: indices 0-2, 3-4, 5, 6-9 and 10-12 in the order of the names below.
    const long long item_count = 2LL * nbdy + ctl(83) + ctl(57) + ctl(154);
    const std::span<std::int32_t> cols = array(37, ctl(24) + 1);
    // The last entry of array 37 is one more than the number of columns: 13 there means 12
    // columns.
    const long long columns = cols.empty() ? 0 : cols.back() - 1LL;
    // Every body, item and column has words of its own in the body
    // database: counts beyond it come from a damaged file and must not size
    // the storage.
    const long long room = static_cast<long long>(IWA.size());
    const auto fits = [room](long long n) { return n >= 0 && n <= room; };
    if (!fits(nbdy) || !fits(ctl(220)) || !fits(item_count) || !fits(columns)) {
      IERR = -1;
      ERRWAR("PRPFOCAL", 290, LPRINT, IERR);
      unit_write(LPRINT, Line()
                             .X(5)
                             .A("*** BODY STORAGE COUNTS OUTSIDE THE BODY DATABASE: BODIES")
                             .I(nbdy, 11)
                             .A(" ITEMS")
                             .I(static_cast<int>(std::clamp<long long>(item_count, -999999999, 999999999)), 11)
                             .A(" COLUMNS")
                             .I(static_cast<int>(std::clamp<long long>(columns, -999999999, 999999999)), 11)
                             .str());
      return;
    }
    const int nitem = static_cast<int>(item_count);
    const int ncols = static_cast<int>(columns);
    ALLOCATE_STOR(nbdy, ctl(220), nitem, ncols, INSPAR(8), LPRINT, IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRWAR("PRPFOCAL", 300, LPRINT, IERR);
      return;
    }
    const std::span<const float> rc = reals(12, 4);
    // Needs the storage allocated first, since ALLOCATE_STOR resets the scalars that are set here.
    // Array 12 holds gravity, water density, air density and depth in that order, hence the
    // shuffled indices.
    STOR_SETUP(cwords, f1view<const float>(RWA.data(), RWA.size()), IPDMS, NIKBDY, IKBDY, 2, nbdy,
               1, 1, 1.0F, rc.empty() ? 0.0F : rc[1], rc.empty() ? 0.0F : rc[2],
               rc.empty() ? 0.0F : rc[0], rc.empty() ? 0.0F : rc[3]);

    // Item names in item order: positioning controllers, external forces,
    // couplings, controllable items, positioning references.
    StorageItems& items = stor_items();
    std::vector<std::string> names;
    const long long ntx = ctl(14);
    const long long blocks = ctl(13);
    for (int b = 1; b <= nbdy; ++b) names.push_back(item_name(TEXT, blocks + (b - 1) * ntx + 646));
    long long after = blocks + nbdy * ntx + 60LL * ctl(73);
    // Of the 60 words per force the names take the second half: with two forces they start at
    // words 61 and 91 after `after`. The couplings that follow are laid out in the same way.
    for (int e = 1; e <= ctl(83); ++e)
      names.push_back(item_name(TEXT, after + 30LL * ctl(83) + 30LL * (e - 1) + 1));
    after += 60LL * ctl(83);
    for (int c = 1; c <= ctl(57); ++c)
      names.push_back(item_name(TEXT, after + 30LL * ctl(57) + 30LL * (c - 1) + 1));
    const std::span<std::int32_t> a157 = array(157, static_cast<long long>(ctl(153)) * ctl(154));
    const std::size_t first_controllable = names.size();
    const ControllableItems controllables =
        controllable_items(std::span<const std::int32_t>(a157), KCTRL);
    for (int r = 1; r <= ctl(154); ++r) {
      std::string name(120, ' ');
      const int library = controllables.word(r, controllable::kLibrary);
      // An item without a library still gets a blank name; leaving it out would shift the names of
      // the references that follow.
      if (library > 0) {
        int st = 0;
        NSPGET(library, name, 22, st);
      }
      names.push_back(name);
    }
    for (int b = 1; b <= nbdy; ++b) names.push_back(item_name(TEXT, blocks + (b - 1) * ntx + 676));
    for (std::size_t k = 0; k < names.size() && k < items.STOR_ITEM_NAME.size(); ++k) {
      items.STOR_ITEM_NAME[k] = names[k];
      const bool controllable = k >= first_controllable && k < first_controllable + static_cast<std::size_t>(std::max(ctl(154), 0));
      // A packed name takes 30 words, so the packed copy is made only when an item has that many
      // rows, as with four characters to a word. Controllable items get the plain name only.
      if (!controllable && items.packed_rows >= 30)
        pack_text(names[k], std::span<std::int32_t>(items.STOR_ITEM_NAME_PACKED)
                                .subspan(k * static_cast<std::size_t>(items.packed_rows), 30));
    }
    OPEN_USER_LIBS(tail(43), tail(47), tail(53), a157, KCTRL, NIKBDY, IKBDY, nirbdy,
                   array(21, static_cast<long long>(nbdy) * nirbdy), nbdy, ctl(57), LTERM, LPRINT,
                   IERR);
    if (IERR < 0) {
      IERR = -1;
      ERRWAR("PRPFOCAL", 700, LPRINT, IERR);
      return;
    }
    // Set after the last step of the set-up, so a call that failed earlier leaves it unset and the
    // next call goes through the set-up again.
    stor_state().setup_done = true;
  }

  PRPEQM(nbdy, array(80, nbdy), NIKBDY, IKBDY, nirbdy, array(21, static_cast<long long>(nbdy) * nirbdy),
         reals(25, 7LL * nbdy), rtail(26), reals(24, 3LL * nbdy), tail(51), rtail(52), rtail(40),
         reals(22, 6LL * nbdy), reals(662, 108LL * nbdy), tail(92), rtail(93),
         reals(664, 9LL * nbdy), reals(665, 6LL * nbdy), rtail(94), LPRINT, IERR);
  if (IERR < 0) {
    IERR = -1;
    ERRWAR("PRPFOCAL", 800, LPRINT, IERR);
    return;
  }
  if (level >= 1) TRCLEV("PRPFOCAL", LPRINT);
}

}  // namespace tendra
