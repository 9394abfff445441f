#include "static_module/output/result_blocks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/dms_messages.h"

namespace tendra {

namespace {

template <class T>
T at(std::span<const T> a, std::int64_t k) {
  return a[static_cast<std::size_t>(k - 1)];
}

// Unit name of kind `kind` (2 length, 4 force) without trailing blanks.
std::string unit_name(int kind, int unit, int& status) {
  std::array<std::string, 4> names;
  SAVUNI(names, kind, unit, status);
  return names[0].substr(0, static_cast<std::size_t>(std::max(0, LSTNBL(names[0]))));
}

std::string_view row_label(bool first) { return first ? "VALUES    " : "          "; }

struct BlockHead {
  std::string_view text;      // MATRIX and TITLE text
  std::string_view subtitle;  // followed by the step
  std::string ylabel;
  std::string_view legends;
};

// Seafloor families of PRBOTS: the first word of each value triple.
struct SeafloorFamily {
  BlockHead head;
  std::array<int, 3> words;
  int nwords;
};

void seafloor_heading(int kvx, const BlockHead& h, int line, int step, std::string_view L) {
  unit_write(kvx, Line().A("MATRIX    ").A(h.text).I(line, 4).A(" / step").I(step, 5).str());
  unit_write(kvx, Line().A("TITLE     ").A(h.text).I(line, 4).str());
  unit_write(kvx, Line().A("SUBTITLE  ").A(h.subtitle).I(step, 5).str());
  unit_write(kvx, "XLABEL    Line length [" + std::string(L) + "]");
  unit_write(kvx, "YLABEL    " + h.ylabel);
  unit_write(kvx, "LEGENDS   " + std::string(h.legends));
}

}  // namespace

void PRBOTS(int IBTANG, int ISTEP, std::span<const double> A370, int /*KEY79*/,
            std::span<const std::int32_t> IPSCP, std::span<const std::int32_t> LINFEM,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> IASNC,
            std::span<const std::int32_t> MSOPT, std::span<const double> RAELDA, int NREDAT,
            int LUNPRI, int& IERR) {
  IERR = 0;
  int status = 0;
  const std::string L = unit_name(2, LUNPRI, status);
  const std::string F = unit_name(4, LUNPRI, status);
  if (IBTANG != 2 && IBTANG != 1 && IBTANG != -1) return;
  const int kvx = INSPAR(64);
  const int ntlin = at(KEYPAR, 15);
  const std::string_view after = "After static load step";
  const std::string_view legend3 = "'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' ";
  const SeafloorFamily trench{{"Trench values, line", "Initial and after static load step",
                               "[" + L + "]", "'COORD' 'INITIAL' 'FINAL' "},
                              {2, 3, 0},
                              2};
  const SeafloorFamily families[3] = {
      {{"Seafloor displacements, line", after, "Displacement [" + L + "]", legend3}, {4, 7, 10}, 3},
      {{"Soil stiffness, line", after, "Stiffness [" + F + "/" + L + "^2]", legend3},
       {13, 16, 19},
       3},
      {{"Soil force, line", after, "Force [" + F + "/" + L + "]", legend3}, {22, 25, 28}, 3},
  };
  const auto word = [&](std::int64_t rec, int w) { return at(A370, 33 * (rec - 1) + w); };
  const auto row = [&](bool first, double s, std::int64_t rec, const SeafloorFamily& f) {
    Line ln;
    ln.A(row_label(first)).PE(s, 14, 6).X(1);
    for (int k = 0; k < f.nwords; ++k) ln.PE(word(rec, f.words[static_cast<std::size_t>(k)]), 14, 6).X(1);
    unit_write(kvx, ln.str());
  };

  if (IBTANG != 2) {
    for (const SeafloorFamily& f : families) {
      double s = 0.0;  // runs on over the lines
      for (int l = 1; l <= ntlin; ++l) {
        seafloor_heading(kvx, f.head, l, ISTEP, L);
        bool first = true;
        for (int e = at(LINFEM, 2 * l - 1); e <= at(LINFEM, 2 * l); ++e) {
          const double len = at(RAELDA, static_cast<std::int64_t>(NREDAT) * (e - 1) + 1);
          row(first, s, 2LL * e - 1, f);
          first = false;
          row(false, s + len, 2LL * e, f);
          s += len;
        }
      }
    }
    return;
  }

  const SeafloorFamily* all[4] = {&trench, &families[0], &families[1], &families[2]};
  for (const SeafloorFamily* f : all) {
    for (int l = 1; l <= ntlin; ++l) {
      const int e1 = at(LINFEM, 2 * l - 1), e2 = at(LINFEM, 2 * l);
      bool any = false;
      for (int e = e1; e <= e2; ++e) any = any || at(IPSCP, e) > 0;
      if (!any) continue;
      seafloor_heading(kvx, f->head, l, ISTEP, L);
      bool first = true;
      for (int e = e1; e <= e2; ++e) {
        const int isec = at(IASNC, e);
        if (isec <= 0) continue;
        const int nc = at(MSOPT, 15LL * (isec - 1) + 1);
        const int p = at(IPSCP, e);
        if (p <= 0 || nc <= 0) continue;
        for (int k = 0; k < nc; ++k) {
          row(first, word(p + k, 1), p + k, *f);
          first = false;
        }
      }
    }
  }
}

void PRSSST(int ISTEP, std::span<const std::int32_t> KEYPAR,
            std::span<const std::int32_t> IASEDA, int NIDATS,
            std::span<const std::int32_t> IASNC, std::span<const std::int32_t> LINFEM,
            std::span<const double> RAELDA, int NREDAT, std::span<const std::int32_t> A375,
            std::span<const double> A378, int LUNKVX, int LUNPRI, int& IERR) {
  IERR = 0;
  int status = 0;
  const std::string L = unit_name(2, LUNPRI, status);
  const std::string F = unit_name(4, LUNPRI, status);
  const std::string stress = "Stress [" + F + "/" + L + "^2]";
  const std::array<std::pair<std::string_view, std::string>, 6> blocks{{
      {"Static axial strain (e11), line", "Strain [-]"},
      {"Static hoop strain, line (e22)", "Strain [-]"},
      {"Static torsional strain, line (e12)", "Strain [-]"},
      {"Static axial stress (e11), line", stress},
      {"Static hoop stress, line (e22)", stress},
      {"Static torsional stress, line (e12)", stress},
  }};
  const int ntlin = at(KEYPAR, 15);
  const auto length = [&](int e) { return at(RAELDA, static_cast<std::int64_t>(NREDAT) * (e - 1) + 1); };
  // Circumferential points of a qualifying element, 0 for any other.
  const auto ncirc = [&](int e) {
    const int isec = at(IASNC, e);
    if (isec <= 0) return 0;
    const std::int64_t base = static_cast<std::int64_t>(NIDATS) * (isec - 1);
    if (at(IASEDA, base + 14) != 14) return 0;
    return std::max(0, static_cast<int>(at(IASEDA, base + 26)));
  };
  static constexpr double kGauss[3] = {0.1127, 0.5, 0.8873};
  constexpr int kMaxValues = 108;  // values after the coordinate in one record

  double X = 0.0;
  for (int l = 1; l <= ntlin; ++l) {
    const int e1 = at(LINFEM, 2 * l - 1), e2 = at(LINFEM, 2 * l);
    const double X0 = X;
    int ncirc0 = 1000000;
    bool any = false;
    for (int e = e1; e <= e2; ++e) {
      const int nc = ncirc(e);
      if (nc > 0) {
        any = true;
        ncirc0 = std::min(ncirc0, nc);
      }
      X += length(e);
    }
    if (!any) continue;
    std::string legend = "'Arclen'";
    for (int i = 1; i <= ncirc0; ++i) legend += " 'P" + std::to_string(i) + "'";
    if (legend.size() > 256) legend.resize(256);

    for (int c = 1; c <= 6; ++c) {
      const auto& b = blocks[static_cast<std::size_t>(c - 1)];
      unit_write(LUNKVX, Line().A("MATRIX    ").A(b.first).I(l, 4).str());
      unit_write(LUNKVX, Line().A("TITLE     ").A(b.first).I(l, 4).str());
      unit_write(LUNKVX, Line().A("SUBTITLE  After load step").I(ISTEP, 4).str());
      unit_write(LUNKVX, "XLABEL    Line length [" + L + "]");
      unit_write(LUNKVX, "YLABEL    " + b.second);
      unit_write(LUNKVX, "LEGENDS   " + legend);
      bool first = true;
      double x = X0;
      for (int e = e1; e <= e2; ++e) {
        const double le = length(e);
        const int nc = ncirc(e);
        if (nc > 0) {
          if (nc % ncirc0 != 0) {
            unit_write(LUNPRI, Line().A(" IEL    =").I(e, 12).str());
            unit_write(LUNPRI, Line().A(" NCIRC  =").I(nc, 12).str());
            unit_write(LUNPRI, Line().A(" NCIRC0 =").I(ncirc0, 12).str());
            IERR = -1;
            ERRRTN("PRSSST", 7100, LUNPRI, IERR);
            return;
          }
          const int step = nc / ncirc0;
          const std::int64_t p = at(A375, 2LL * (e - 1) + 1);
          for (int g = 1; g <= 3; ++g) {
            Line ln;
            if (g == 1) ln.A(row_label(first));
            else ln.A("          ");
            first = false;
            ln.PE(x + kGauss[g - 1] * le, 14, 6);
            int written = 0;
            for (int k = 0; k < ncirc0; ++k) {
              // A record holds at most kMaxValues values; the rest continue
              // on records of their own, as the list of the format reverts.
              if (written == kMaxValues) {
                unit_write(LUNKVX, ln.str());
                ln.clear();
                written = 0;
              }
              const std::int64_t pos = p + static_cast<std::int64_t>(g - 1) * 25 * nc +
                                       static_cast<std::int64_t>(k) * 25 * step + (c - 1);
              ln.X(1).PE(at(A378, pos), 14, 3);
              ++written;
            }
            unit_write(LUNKVX, ln.str());
          }
        }
        x += le;
      }
    }
  }
}

void PRBSTA(int IANA, int IPRINT, int IKVX, int LFRIC, std::span<const std::int32_t> /*ISTHOR*/,
            std::span<const float> DREF, std::span<const double> STATE,
            std::span<const std::int32_t> KEYPAR, std::span<const std::int32_t> MPMNPC,
            std::span<const std::int32_t> MNPC, std::span<const std::int32_t> LINFEM,
            std::span<const double> COODEF, std::span<const double> RAELDA, int NREDAT,
            int LUNPRI, int& IERR) {
  IERR = 0;
  const int ibot = at(KEYPAR, 38);
  if (ibot == 0) return;
  static constexpr std::string_view kNames[6] = {
      "Nonlinear static",   "Linear dynamic",           "Nonlinear dynamic",
      "Eigenvalue analysis", "Frequency domain analysis", "VIV freq. domain analysis"};
  const std::string_view name = IANA >= 0 && IANA <= 5 ? kNames[IANA] : "Unknown";
  int s2 = 0, s4 = 0;
  const std::string L = unit_name(2, LUNPRI, s2);
  const std::string F = unit_name(4, LUNPRI, s4);
  if (s2 != 0 || s4 != 0) {
    IERR = 1;
    ERRRTN("PRBSTA", 1000, LUNPRI, IERR);
    return;
  }
  const auto st = [&](std::int64_t rec, int w) { return at(STATE, 33 * (rec - 1) + w); };
  const auto indented = [&](std::string_view t) { unit_write(LUNPRI, "   " + std::string(t)); };

  if (IPRINT != 0 && (ibot == 1 || ibot == -1)) {
    unit_write_empty(LUNPRI, 3);
    indented("Seafloor spring / friction status");
    indented("---------------------------------");
    unit_write(LUNPRI, "");
    if (LFRIC == 0) {
      unit_write(LUNPRI, Line().X(3).A("LFRIC = ").I(LFRIC, 4).str());
      indented("Axial / lateral contact has not been activated");
      unit_write(LUNPRI, "");
    } else {
      indented("Status 'Z': Spring is applied");
      indented("Status '|': Sliding, friction forces applied");
      indented("Status ' ': No contact");
      indented("and spring reference distances.");
      indented("Nodes without seafloor contact are skipped.");
      unit_write(LUNPRI, "");
      indented("Element End            Nodal coordinates          Contact status and ref. distance");
      indented("     no            X           Y           Z      .... Axial ...   .. Lateral ...");
      indented("    (-)           (L)         (L)         (L)              (L)              (L)");
      const auto status_text = [](int s) -> std::string_view {
        return s == 1 ? " Z " : s == 2 ? " | " : "   ";
      };
      bool skipped = false;
      const int nel = at(KEYPAR, 69);
      for (int e = 1; e <= nel; ++e) {
        for (int j = 1; j <= 2; ++j) {
          const std::int64_t rec = 2LL * (e - 1) + j;
          const int sa = static_cast<int>(std::lround(st(rec, 2)));
          const int sl = static_cast<int>(std::lround(st(rec, 3)));
          if (sa == 0 && sl == 0) {
            skipped = true;
            continue;
          }
          if (skipped) unit_write(LUNPRI, "");
          skipped = false;
          const int node = at(MNPC, at(MPMNPC, e) + j - 1);
          Line ln;
          ln.X(3).I(e, 7).I(j, 4);
          for (int k = 1; k <= 3; ++k) ln.F(at(COODEF, 3LL * (node - 1) + k), 12, 3);
          ln.X(2).A(status_text(sa)).F(at(DREF, rec * 2 - 1), 12, 3);
          ln.X(2).A(status_text(sl)).F(at(DREF, rec * 2), 12, 3);
          unit_write(LUNPRI, ln.str());
        }
      }
      if (skipped) unit_write(LUNPRI, "");
      unit_write(LUNPRI, "");
    }
  }

  if (IKVX == 0) return;
  const int kvx = INSPAR(64);
  double s = 0.0;
  for (int l = 1; l <= at(KEYPAR, 15); ++l) {
    unit_write(kvx, Line().A("MATRIX    Applied soil stiffness, line").I(l, 4).A(" / ").A(name).str());
    unit_write(kvx, Line().A("TITLE     Applied soil stiffness, line").I(l, 4).str());
    unit_write(kvx, "SUBTITLE  " + std::string(name) + " analysis");
    unit_write(kvx, "XLABEL    Line length [" + L + "]");
    unit_write(kvx, "YLABEL    Stiffness [" + F + "/" + L + "^2]");
    unit_write(kvx, "LEGENDS   'COORD' 'AXIAL' 'LATERAL' 'VERTICAL' ");
    bool first = true;
    for (int e = at(LINFEM, 2 * l - 1); e <= at(LINFEM, 2 * l); ++e) {
      for (int j = 1; j <= 2; ++j) {
        const std::int64_t rec = 2LL * (e - 1) + j;
        Line ln;
        ln.A(row_label(first)).PE(s, 14, 6).X(1);
        first = false;
        for (int w : {13, 16, 19}) ln.PE(st(rec, w), 14, 6).X(1);
        unit_write(kvx, ln.str());
        if (j == 1) s += at(RAELDA, static_cast<std::int64_t>(NREDAT) * (e - 1) + 1);
      }
    }
  }
}

}  // namespace tendra
