// The contact tables of an AR system (GECODA): roller contact components
// with their rollers, tensioners and tubular contact components of the
// contact nodes, the contact nodes at segment ends, and the element ranges
// of the lines examined for contact by each contact surface, and the
// records of the pipe-in-pipe pairs. Entry indices count from 1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace tendra {

// A roller contact component: m rollers, two integers per roller (the
// first, w, is used), five reals per roller and its curve values.
struct RollerComponent {
  int m = 0;
  std::vector<std::int32_t> pairs;
  std::vector<float> reals;
  std::vector<float> curve;
};
// A tubular contact component: t1 contact direction, t2 curve points n, t3
// and t4 friction switches; 2n curve values; seven reals u1..u7.
struct TubularComponent {
  std::array<std::int32_t, 4> t{};
  std::vector<float> curve;
  std::array<float, 7> u{};
};

// Component data by component number; nullptr when the number is not of
// that kind.
struct ContactComponents {
  std::function<const RollerComponent*(int)> roller;
  std::function<const std::array<float, 5>*(int)> tensioner;
  std::function<const TubularComponent*(int)> tubular;
};

// One pipe-in-pipe pair as the input gives it: 12 integers (master kind, number, first
// and last segment; the same for the slave; t1..t4 with t2 = curve points
// n) and its reals (six, then 2n curve values).
struct PipeInPipeSpec {
  std::span<const std::int32_t> ints;
  std::span<const float> reals;
};

// The model-database records of the contact surfaces and pipe-in-pipe pairs.
struct ContactInput {
  int NSURFE = 0;
  int NPIP = 0;                         // pipe-in-pipe specifications
  std::span<const std::int32_t> SURF;   // IB+10, 4 per surface
  std::span<const std::int32_t> NODES;  // IB+11, 6 per contact node
  std::span<const std::int32_t> LINES;  // IB+12, 5 per examined line
  int tubular_items = 0;                // tubular items counted for the system
  std::span<const PipeInPipeSpec> PIP;  // NPIP specifications
  int K = 0;                            // component count: pair p is identified as K + p
  int NEL = 0;                          // structural elements
  int P = 0;                            // master records expected over all pairs
  int S = 0;                            // slave records expected over all pairs
  int R = 0;                            // contact-surface entries before the pairs' elements
};

// The topology GECODA reads, and IASEDA, whose words 19 to 22, 26 and 27 it
// writes.
struct ContactTopology {
  std::span<const std::int32_t> LINFEM, IASNC;
  int NLINES = 0, NSEG = 0, NWSEG = 27;
  std::span<std::int32_t> IASEDA;
  // Main riser lines: array 365 (4 words each, 3 and 4 the first and last
  // position in array 367) and array 367 (signed element numbers).
  std::span<const std::int32_t> A365, A367;
  std::span<const float> RASEDA;  // NWRSEG reals per segment, word 41 the contact radius
  int NWRSEG = 0;
};

// The tables written (system arrays 300 to 305, 308, 309, 314, 316, 394,
// 395, 387, 388, 389, 340), sized by the caller, and the roller contact
// element count.
struct ContactTables {
  std::span<std::int32_t> MCNTCE, LCNTCE, LELCTE, IPCNTY, ICNTCT;
  std::span<float> RCNTCT;
  std::span<float> TENSIO;
  std::span<std::int32_t> ICMPTN, ICMPCO, NROLCP;
  std::span<std::int32_t> A394;
  std::span<double> A395;
  std::span<std::int32_t> A387, A388, A389;
  std::span<double> A340;
  int NNROLE = 0;
};

// Builds the contact tables. IERR -1 after data-check errors (all listed,
// then a report at label 5800), -2 when a line is both part of a contact
// surface and examined by it, -1 (label 5000) when the pipe-in-pipe records
// do not come to the P master and S slave records the system was sized for.
void GECODA(const ContactInput& in, const ContactComponents& comps, ContactTopology& topo,
            ContactTables& out, int unit, int& IERR);

}  // namespace tendra
