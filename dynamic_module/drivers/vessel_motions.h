// Prescribed vessel motions of a time-domain step: each vessel's six
// motions are evaluated for the step (REGOFF from the regular wave, the
// irregular-sea routine from its stored series), brought forward with the
// integration constants, and passed on to every node that the vessel
// carries as prescribed displacements, velocities and accelerations.
// Angles are radians; a rotation matrix is 3x3 by columns.
#pragma once

#include <array>

#include <cstdint>
#include <span>
#include <string_view>

namespace tendra {

// At most this many vessels carry prescribed motions (ten transfer-function
// arrays).
inline constexpr int kMaxMotionVessels = 10;
inline constexpr int kVesselRowValues = 18;
inline constexpr int kSupportTableWords = 10;
inline constexpr int kSupportHistoryRows = 7;
inline constexpr int kAttachedItemWords = 24;
inline constexpr int kAttachedItemValues = 66;

// The vessels of the run, NVES of each row. TBODY rows are the vessel rows
// after the coupled bodies' leading rows (x0, y0, z0 in 1-3, heading in 6).
// The state row holds motion 1-6, velocity 7-12, acceleration 13-18 of the
// last call; the output row global position 1-3, orientation angles 4-6,
// velocity and acceleration. Orientation matrices turn global vectors into
// the vessel's axes; the set-up starts all three at the vessel's initial
// matrix and the output rows at the reference positions.
struct VesselRows {
  std::span<const double> TBODY;                 // 18 per vessel
  std::span<double> state;                       // 18 per vessel
  std::span<double> output;                      // 18 per vessel
  std::span<double> increment;                   // 3 per vessel
  std::span<double> orientation;                 // 9 per vessel
  std::span<double> orientation_previous;        // 9 per vessel
  std::span<const double> initial;               // 9 per vessel
};

// The output rows of the vessels in UBODY: after those of the NSBODY coupled
// bodies, as the results subsystem reads them.
std::span<double> vessel_output_rows(std::span<double> UBODY, int NSBODY);

// The nodes that vessels carry. `table` has 10 words per global node: 1 the
// support kind (2 on a vessel, 3 through the master node in word 2), 2 the
// vessel or master, 3 non-zero when the node carries prescribed motion.
// `history` holds seven rows of six values per global node: previous
// prescribed displacement, prescribed displacement, previous velocity,
// velocity, previous acceleration, acceleration, increment. Coordinates are 3 per
// node: `current` for the lever arms of a nonlinear step, `reference` (the
// static coordinates) for those of a linear step and the stroke.
// Skew data are by skew index (IASKEW per node, 0 none): three words per
// index (1 positive: the node has a skew system of its own, 3 positive: its
// system turns with the vessel), TSKEW (global to skew axes, 9 values) and
// the own system relative to the vessel (9 values).
struct SupportedNodes {
  std::span<const std::int32_t> list;            // global node numbers
  std::span<const std::int32_t> table;
  std::array<std::span<double>, kSupportHistoryRows> history;
  std::span<const std::int32_t> MADOF, MEQN;
  std::span<const double> current, reference;
  std::span<const double> VELOC, ACCEL;          // by dof
  std::span<double> increment, displacement;     // by constrained dof |MEQN|
  // By constrained dof, where the caller wants it: the displacement that the
  // step's solve imposes, which a linear Wilson step takes at t + theta dt
  // while `displacement` is the step's end value.
  std::span<double> solved;
  std::span<const std::int32_t> IASKEW, skew_entry;
  std::span<double> TSKEW;
  std::span<const double> skew_own;
};

// The dynamic tension-variation record (its node, option and coefficients,
// the stroke history of the vessel at the node, the node's own state) and
// its values.
inline constexpr int kTensionVariationArray = 217;
inline constexpr std::size_t kTensionVariationValues = 16;

// The numbered arrays of the history rows of the supported nodes, the first
// of seven in a row.
inline constexpr int kSupportHistoryArray = 237;

// Binds nodes.history to arrays 237 to 243 of the work array IWA.
void bind_supported_history(std::span<std::int32_t> IWA, SupportedNodes& nodes);

// Items that move with a vessel in a nonlinear step: 24 words per item
// (7 the kind, 1 for a vessel item; 8 the vessel) and 66 values (position
// 2-4, orientation 23-31, rigid displacement of the last call 61-63).
struct AttachedItems {
  std::span<const std::int32_t> words;
  std::span<double> values;
};

// Stroke of a tensioner node and the tension-variation record (array 217:
// 1 the node, 6-11 stroke, stroke velocity and acceleration of the last two
// calls). The pendulum is off for a length not above 0.
struct StrokeRequest {
  bool stroke = false;
  int node = 0;
  float pendulum = 0.0f, xs = 0.0f, ys = 0.0f;
  double value = 0.0;                            // out: the stroke
  bool tension_variation = false;
  std::span<double> variation;
};

// Everything REGOFF and the irregular-sea motions read and write besides
// their own inputs. CVPVEL, CVPACC, PVPVEL, PVPACC are by dof.
struct VesselMotionModel {
  VesselRows vessels;
  SupportedNodes nodes;
  AttachedItems items;
  StrokeRequest stroke;
  std::span<double> CVPVEL, CVPACC, PVPVEL, PVPACC;
};

// Motions of one vessel from its transfer-function row (six pairs s, c) in
// the regular wave of circular frequency w, amplitude A, wave number k and
// direction beta at time t: A (s sin(phase) + c cos(phase)), phase = w t -
// k (x cos beta + y sin beta) at the reference position (code 1) or at the
// surged and swayed position (code -1). IERR 0.
void RAOMOT(std::span<const float> row, double w, double A, double k, double t, double beta,
            int code, std::span<const double> position, std::span<double> motion, int unit,
            int& IERR);

// The angles of the rotation that takes orientation a to orientation b,
// R(out) = R(b) R(a)^T with R = Rx Ry Rz.
void ROTDIF(std::span<const double> a, std::span<const double> b, std::span<double> out);

// Rotation angles turned into a skew system T (global to skew axes): the
// transformation form of the angles becomes T M T^T, orthonormalised, and
// its angles replace them. IERR -1 with a report under "PREROT_SKEW" (label
// 7000) when it cannot be orthonormalised.
void PREROT_SKEW(std::span<double> angles, std::span<const double> T, int& IERR, int unit);

// Output angles 4-6 of `out` := those of R(motion) Rz(heading), heading
// word 6 of the TBODY row.
void ROTHEA(std::span<const double> row, std::span<const double> motion, std::span<double> out);

// Velocities and accelerations of the step's vessel motions that come with
// the motions themselves (x, y, z and the three angle rates, per second),
// for the vessels whose flag is set; the other vessels' follow from their
// motion increments with the integration constants.
struct VesselRates {
  std::array<double, 6 * kMaxMotionVessels> velocity{};
  std::array<double, 6 * kMaxMotionVessels> acceleration{};
  std::array<bool, kMaxMotionVessels> given{};
};

// Shared tail of REGOFF and the irregular-sea motions: from the vessel
// motions of the step (6 per vessel, ramped) on, the vessel state, the
// supported nodes' prescribed values, the attached items, the output rows
// and the stroke. PVPVEL and PVPACC already hold the previous step and the
// current vectors are cleared. A vessel with RATES given takes them as its
// velocity and acceleration, and its nodes the rigid-body velocity and
// acceleration that go with them at their lever arms. Failures are
// reported under `name` at 1000.
void prescribe_vessel_motions(std::span<const double> motions, int ITDMET,
                              std::span<const double> CONSTC, VesselMotionModel& model, int NVES,
                              std::string_view name, int unit, int& IERR,
                              const VesselRates* RATES = nullptr);

// False, with the message, IERR -1 and a report under `name` (label 1000),
// when more vessels than the ten that carry prescribed motions are given.
bool motion_vessel_count_allowed(int NVES, std::string_view name, int unit, int& IERR);

// Start of a step of prescribed motions: CVPVEL and CVPACC move to PVPVEL
// and PVPACC and are cleared, so are the constrained increments and
// displacements.
void start_prescribed_step(VesselMotionModel& model);

// Numbered arrays of the vessel-motion model. Both time-domain drivers keep
// the model in these, so that a dump and a restart carry the same data:
// vessel state rows (18 per vessel), increment angles (3), orientation of
// the previous call and present orientation VEDCOS (9 each), the output
// rows after the coupled bodies' rows (18 per body), the node-to-vessel
// table (10 words per node) and the list of carried nodes (KEYPAR(78)
// entries).
inline constexpr int kVesselStateArray = 205;
inline constexpr int kVesselTurnArray = 218;
inline constexpr int kVesselPreviousArray = 219;
inline constexpr int kVesselOrientationArray = 225;
inline constexpr int kBodyOutputArray = 226;
inline constexpr int kSupportTableArray = 379;
inline constexpr int kCarriedNodeArray = 381;
// The winch records (24 words a winch, KEYPAR word 55 of them, and their
// 66 values in the next array), the items that move with the vessels.
inline constexpr int kWinchRecordArray = 310;

// Doubles of the body output rows (array 226, named "UBODY"): 18 for each
// coupled body (KEYPAR word 71) and each vessel whose motions the run
// prescribes (word 77), at least one. The visualisation storage books the
// named array with this length, so a driver must define it so.
int body_output_words(std::span<const std::int32_t> KEYPAR);

// Fresh-run start of the vessel rows in IWA: the first six values (position
// and orientation) of each of the NBODY TBODY rows into the output rows of
// array 226, and the initial matrices VESCOS into VEDCOS (array 225).
void start_vessel_motion_rows(std::span<std::int32_t> IWA, int NBODY);

// The vessel-motion model of a time-domain step bound to the work array IWA:
// the vessel arrays above (the output rows after NSBODY coupled bodies),
// TBODY and VESCOS, the carried nodes with their history rows (237 to 243),
// dof tables, coordinates (138 current, 40 static), velocity and
// acceleration (146, 191), skew data (71, 72, 354, 355), the winch records
// as the attached items and the prescribed vectors (151 to 154). The
// prescribed increment and displacement by constraint are the caller's:
// `increment` and `displacement`, and `solved` (see SupportedNodes) where
// the caller wants it.
VesselMotionModel bind_vessel_motion_model(std::span<std::int32_t> IWA, int NSBODY,
                                           std::span<double> increment,
                                           std::span<double> displacement,
                                           std::span<double> solved = {});

// Starts the prescribed-motion history of node n, put on a vessel in the
// run (directly, or through a vessel-carried master) after the vessel
// motions of the last nonlinear call: its prescribed displacement (history
// row 2) becomes the rigid-body displacement of the vessel's state row at
// the node's present position, so that the next call moves the node from
// where it is by the vessel's increment there. A node no vessel of the NVES
// carries is left.
void start_carried_node(VesselMotionModel& model, int n, int NVES);

// The vessel motions of step ISTEP of a regular wave. IMOTD 1 or -1 takes
// the transfer functions of REGTRA (20 values per vessel), 2 or -2 the
// harmonic motions given there (amplitudes 1-6, period 13, phases 7-12);
// RPAREG holds the period, circular frequency, amplitude, direction and
// wave number. Time runs on a grid of NSTPPR steps per wave period and is
// taken modulo the period of the motion in use; the ramp covers NSTART
// steps. On a sub-step grid ISTEP, NSTART and NSTPPR are the grid's counts.
// IERR 0, or negative from prescribe_vessel_motions under "REGOFF".
void REGOFF(int IMOTD, int ITDMET, std::span<const float> REGTRA, int NSTPPR,
            std::span<const float> RPAREG, int ISTEP, int NSTART, std::span<const float> CONST,
            std::span<const double> CONSTC, VesselMotionModel& model, int NVES, int unit,
            int& IERR);

// Evaluation time of REGOFF for a motion of period Tm (the wave period T
// when Tm is not above 0): the step's place in the wave period, taken
// modulo Tm, shifted by (theta - 1) h for the Wilson method (theta above
// 1.36, h = CONSTC(26)).
double regular_motion_time(int ISTEP, int NSTPPR, double T, double Tm, double theta, double h);

}  // namespace tendra
