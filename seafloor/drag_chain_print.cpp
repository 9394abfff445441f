#include "seafloor/drag_chain_print.h"

#include <array>
#include <string>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/units.h"
#include "database/dms_messages.h"
#include "seafloor/drag_chain.h"

namespace tendra {

namespace {

void force_heading(int unit) {
  unit_write(unit, "");
  unit_write(unit, std::string("   Step     Drag   Active     Refernce ") +
                       "         Drag chain load");
  unit_write(unit, std::string("    no.    chain   length      depth  ") +
                       "     X           Y          Z");
  unit_write(unit, std::string("                    (L)         (L)   ") +
                       "    (F)         (F)        (F)");
}

// One configuration block: columns a and b (0 X, 1 Y, 2 Z) of the table.
void plot_block(int kvx, std::string_view kind, std::string_view plane, int chain, int step,
                std::string_view unit_name, const std::vector<double>& table, int np) {
  static constexpr const char* kAxis[3] = {"X", "Y", "Z"};
  const int a = plane[0] - 'X', b = plane[1] - 'X';
  const std::string what = std::string(kind) + " " + std::string(plane) + " config., drag chain";
  unit_write(kvx, Line().A("MATRIX    ").A(what).I(chain, 4).A(" / step").I(step, 5).str());
  unit_write(kvx, Line().A("TITLE     ").A(what).I(chain, 4).str());
  unit_write(kvx, Line().A("SUBTITLE  After load step").I(step, 4).str());
  unit_write(kvx, "XLABEL    " + std::string(kAxis[a]) + "-coordinate [" + std::string(unit_name) +
                      "]");
  unit_write(kvx, "YLABEL    " + std::string(kAxis[b]) + "-coordinate [" + std::string(unit_name) +
                      "]");
  unit_write(kvx, "LEGENDS   '" + std::string(kAxis[a]) + "' '" + std::string(plane) + "' ");
  for (int i = 0; i < np; ++i) {
    unit_write(kvx, Line()
                        .A(i == 0 ? "VALUES    " : "          ")
                        .PE(table[3 * i + a], 14, 6)
                        .X(1)
                        .PE(table[3 * i + b], 14, 6)
                        .X(1)
                        .str());
  }
}

}  // namespace

void DCEPRI(int KIND, int ISTEP, int IPTAB, int ITAB, int IKVX, std::span<double> RECORDS,
            int LREC, int NCHAIN, int NP, std::span<const double> COORD, int unit, int& IERR) {
  IERR = 0;
  std::vector<double> table(3 * static_cast<std::size_t>(NP + 1), 0.0);
  const int kvx = INSPAR(64);
  const std::string_view kind = KIND == 0 ? "Static" : "Dynamic";
  std::array<std::string, 4> names;
  int status = 0;
  SAVUNI(names, 2, unit, status);
  const std::string length_name = names[0].substr(0, LSTNBL(names[0]));
  const auto fail = [&] {
    int warn = 1;
    ERRRTN("DCEPRI", 1000, unit, warn);
  };
  if (status < 0) {
    fail();
    return;
  }

  for (int k = 1; k <= NCHAIN; ++k) {
    const std::span<double> rec =
        RECORDS.subspan(static_cast<std::size_t>(k - 1) * LREC, static_cast<std::size_t>(LREC));
    const int node = static_cast<int>(rec[11]);
    const double zb = rec[12];
    const std::array<double, 3> x{COORD[3 * (node - 1)], COORD[3 * (node - 1) + 1],
                                  COORD[3 * (node - 1) + 2]};
    if (IPTAB > 0) {
      unit_write_empty(unit, 3);
      unit_write(unit, Line().A("   Drag chain").I(k, 4).A(" after load step").I(ISTEP, 4).str());
      unit_write(unit, "       Point          X              Y              Z");
      unit_write(unit, Line()
                           .A("     Node")
                           .I(node, 6)
                           .X(3)
                           .F(x[0], 10, 3)
                           .X(5)
                           .F(x[1], 10, 3)
                           .X(5)
                           .F(x[2], 10, 3)
                           .X(5)
                           .str());
    }
    std::array<double, 3> f{};
    std::array<double, 2> p{};
    double lact = 0.0;
    DCEFOR(x, zb, 0, IPTAB > 0 ? 1 : 0, rec, f, p, lact, table, unit, status);
    if (status < 0) {
      fail();
      return;
    }
    if (ITAB > 0) {
      if (k == 1 || IPTAB > 0) force_heading(unit);
      unit_write(unit, Line()
                           .X(3)
                           .I(ISTEP, 4)
                           .I(k, 8)
                           .F(lact, 10, 4)
                           .X(2)
                           .F(zb, 10, 4)
                           .X(2)
                           .G(-f[0], 10, 3)
                           .X(2)
                           .G(-f[1], 10, 3)
                           .X(2)
                           .G(-f[2], 10, 3)
                           .X(2)
                           .str());
    }
    if (IKVX > 0) {
      // The point table is what DCEFOR returns with its print flag; without
      // the point table it is evaluated quietly for the plot.
      if (IPTAB <= 0) {
        DCEFOR(x, zb, 0, 1, rec, f, p, lact, table, -1, status);
        if (status < 0) {
          fail();
          return;
        }
      }
      plot_block(kvx, kind, "XZ", k, ISTEP, length_name, table, NP);
      plot_block(kvx, kind, "YZ", k, ISTEP, length_name, table, NP);
      plot_block(kvx, kind, "XY", k, ISTEP, length_name, table, NP);
    }
  }
  if (IKVX > 0) {
    const std::string name = unit_file_name(kvx);
    unit_write_empty(unit, 2);
    unit_write(unit, "   Drag chain element info written to file " + name.substr(0, LSTNBL(name)));
    unit_write_empty(unit, 2);
  }
}

}  // namespace tendra
