// Contact update after each equilibrium iteration: which element of each
// examined line every roller, tensioner and tubular component of the
// contact points touches. Rewrites the kind and reference words of the
// contact-element records and the topology of the contact elements.
#pragma once

#include <cstdint>
#include <span>

namespace tendra {

// XTAB(i) = B(i) + R.
void ADDRAD(std::span<const float> B, std::span<float> XTAB, int N, float R);

// IFLAG 1 when the test node P projects onto the element (N1, N2) with
// 0 < t <= 1, else 0.
void NODPRJ(int N1, int N2, int P, std::span<const double> COORD, int& IFLAG);

// True when the roller whose reals start at ROLLER (RCNTCT) and whose
// integer pair is PAIR touches the element (N1, N2) of contact radius R;
// TRIAD is NCP's triad, EMAT the end element's matrix. A negative IERR on
// return (the roller's failure) leaves the result without meaning.
bool ELROCT(std::span<float> ROLLER, std::span<const std::int32_t> PAIR,
            std::span<const double> COORD, int NCP, int N1, int N2, float R,
            std::span<const double> TRIAD, std::span<const double> EMAT, int& IERR, int unit);

// The tables the update reads and the records and topology it writes.
struct ContactTables {
  std::span<const std::int32_t> MCNTCE, LCNTCE, LELCTE, ICNTCT, IPCNTY;
  std::span<float> RCNTCT;  // the rollers' separation tables are completed here
  std::span<const double> COORD;
  std::span<const float> RASEDA;        // NRDATS per segment
  std::span<const std::int32_t> IASEDA;  // NIDATS per segment
  int NRDATS = 41, NIDATS = 27;
  std::span<const std::int32_t> IASNC;
  std::span<std::int32_t> MNPC;  // the contact elements' nodes are rewritten
  std::span<const std::int32_t> MPMNPC, KEYPAR;
  std::span<const double> REDATA, POS;
};

// ISEL 1 keeps the gripped element in tensioner word 13. NC receives the
// number of contact elements assigned; ICHG becomes -1 when a topology
// entry changes. IERR 0, -3 (7668) for a failing roller test, -6 (7671) for
// a failing tensioner search, each reported under "CNTUPD".
void CNTUPD(int ISEL, int NSURF, const ContactTables& t, std::span<double> REC, int& NC,
            int& ICHG, int unit, int& IERR);

}  // namespace tendra
