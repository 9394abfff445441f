// Writer of the coupling files of a small body system, for the tests of the
// coupled set-up and of the static and dynamic modules: the initial-condition
// database (ifnini), the pregenerated-data database (ifnpre) and the body
// time-series file (ifntsf), as the body program leaves them. The body
// database is an array database of 900 array numbers written with its control
// data at record 1 and its arrays after them, on the unit that the coupled
// set-up reads it from (16 and 17), so that a restore finds its arrays.
//
// The body system (body arrays by number):
//   body 1: six degrees of freedom, mass 2.5E6 at the centre of gravity
//     (1.0, -0.5, 2.0) unless centre_of_gravity is given, inertia and an added-mass matrix given, positioned at
//     (50, 0, 0) with angles (0.01, -0.02, 0.3), its wave drift switched on
//     unless wave_drift is false;
//   28 force components per body (control word 220, FCOMP array 150), the
//   last the total and the one before it the finite-element model's share;
//   body 2 (two_bodies): three degrees of freedom, mass 5.0E4, added mass
//     from the level tables, connected to body 1, degrees of freedom 6 and 3
//     eliminated;
//   one regular wave condition (amplitude 2, period 10, phase 0, direction
//   0.3 rad) and one irregular condition (wind sea code 22, H 4, T 9, one
//   direction, 20 components);
//   current condition 1 a three-level profile, condition 2 a current file;
//   GRAV 9.81, RHOW 1025, RHOA 1.226, DEPTH 350; units m, s and kg;
//   body identifiers BODY1 and BODY2 (body records and namespace 1);
//   time series: body 1's force series from 8, its motion series from 20,
//   blocks of `nbuf` values 40 series apart, 4096 values in all;
//   wind condition 1: W1..W5 = 10, 0.12, 20, 1800, 0.002, body 1's
//   reference height 30, three wind components;
//   with dhf_elements, body 1 carries two distributed hydrodynamic force
//   elements (IRBDY word 43 = 1): a dry point mass of 2000 at (0, 0, -5)
//   (volume flag 0, added-mass coefficients 1000 that must not count) and a
//   member from (-5, 0, -2) to (5, 0, -2) in two strips, 100 per unit
//   length, added-mass coefficients (10, 20, 30) scaled by 0.5 through a
//   depth table, element axes the body axes;
//   with current_coefficients, body 1 feels both current parts (IRBDY
//   words 24, 25): nine directions 0, pi/4 .. 2 pi (IKBDY words 54, 56),
//   its entries at offset 0 of C1CO and C2CO (arrays 35, 36; IKBDY words 55,
//   57), each column linear in the direction, C2CO's header (0, 100, 50)
//   selecting plain coefficients; current_coefficient gives the columns;
//   with drift_coefficients, body 1 has drift coefficients in surge and
//   sway (IRBDY words 28, 29; heave alone with heave_drift) for nine
//   directions 0, pi/4 .. 2 pi and the frequencies 0.2, 0.7 .. 3.2 rad/s
//   (or in drift_frequency_step) (IKBDY words 59, 60) at offset 0 of
//   WADR (array 38, IKBDY word 61), its six tables after them (word 62),
//   drift_coefficient giving their values; with drift_damping, its drift
//   damping (IRBDY word 44) at periods 5, 10, 15 s, offset 0 of WADD (array
//   57; IKBDY words 117, 118), drift_damping_coefficient giving its columns;
//   with force_transfer_functions, body 1 has first-order wave-force
//   transfer functions for force group 12: one table record (IKBDY words
//   105, 106: one record at offset 0 of array 171) of responses 1-6 over
//   nine directions 0, pi/4 .. 2 pi and seven frequencies 0.2, 0.7 .. 3.2
//   rad/s, its reals at offset 0 of array 172, wave_force_transfer giving
//   their values;
//   with dynamic_positioning, body 1 holds its position by a PID system
//   (IRBDY word 37; KDYN, RDYN records at offset 0 of arrays 43, 44, IKBDY
//   words 72, 73) with zero gains and the uncompensated force kept, the
//   reference its initial position and heading, no feed-forward, all three
//   freedoms allocated to two azimuthing thrusters (arrays 49, 50, IKBDY
//   word 80 and the thruster lists) at (10, 0, -5) and (-10, 0, -5),
//   thrust 0 to 2E5 within 2 s, turning 0.5 rad/s;
//   with floating, body 1 has a hydrostatic stiffness in heave (waterplane
//   2000 m2 unless given), roll and pitch (1E9 per radian unless given)
//   about a reference at which
//   the restoring force balances its weight at its position, or exceeds it
//   by excess_buoyancy (heave alone, through the body's origin);
//   with mooring_lines n, body 1 is held by n equal line systems of one
//   line each, 90 degrees apart for n = 4: 450 m of chain (1200 N/m, EA
//   5E8) in 10 elements from anchors 400 m from line_centre, 150 m below
//   it, to fairleads 30 m out and 10 m below the body's origin, both ends fixed, no
//   bottom, adaptive increments (body arrays 73 to 75, 77, 78, 95 to 98,
//   151 and 152; control words 194, 200, 204, 205, 209);
//   with tanks, body 1 carries them in order as tanks of a fixed liquid
//   centre (kind 1): ten integers each in array 58, their real records
//   one after the other in array 59, the first tank and the count in
//   IKBDY words 119 and 120, NTDM and NPMAX in control words 224 and 225.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

namespace tendra {

// A tank of fixed liquid centre (kind 1): the centre in body axes, its
// lowest and highest liquid mass, the density, the time of its last update
// and its mass then, and its filling table (times, volume rates). A tank
// of computed liquid centre (kind 2) has its axes' origin in `centre`, the
// axes parallel to the body's, and its geometry in parts of nine reals
// each: the part record of the tank model (code 2 box or 1 cylinder, +1
// adds or -1 cuts out, then the part's place and sizes in tank axes).
struct CouplingTank {
  int kind = 1;
  std::vector<std::array<float, 9>> parts;
  std::array<float, 3> centre{};
  float lowest = 0.0F, highest = 1.0E7F, density = 1025.0F;
  float time = 0.0F, mass = 0.0F;
  std::vector<float> times = {0.0F}, rates = {0.0F};
};

// A mooring line the cable solver solves: one line system of one line from
// its anchor (fixed, global axes, m) to its fairlead on the body (body
// axes about the body origin, m), its unstretched length (m) in equal
// elements, its weight and buoyancy per unit length (N/m), its axial
// stiffness (N) and its normal and tangential drag coefficients per unit
// length (N s2/m3). Its nodes start on a straight line with a sag.
struct CouplingLine {
  std::array<double, 3> anchor{}, fairlead{};
  double length = 0.0;
  int elements = 10;
  float weight = 0.0F, buoyancy = 0.0F, ea = 0.0F, cdn = 0.0F, cdt = 0.0F;
};

// A force coefficient table against the relative direction: the
// directions (rad, rising) and the six columns of coefficients (one per
// freedom, body axes), each column over all directions.
struct CouplingCoefficients {
  std::vector<float> directions;
  std::array<std::vector<float>, 6> columns;
};

// Tables a body description gives: mooring lines, wave drift (directions,
// frequencies and a table per freedom, directions fastest; an empty table
// leaves the freedom without drift), wind coefficients at their reference
// height, the linear and quadratic current coefficients. Empty: none.
struct CouplingTables {
  std::vector<CouplingLine> lines;
  std::vector<float> drift_directions, drift_frequencies;
  std::array<std::vector<float>, 6> drift;
  float wind_height = 0.0F;
  CouplingCoefficients wind, current_linear, current_quadratic;
};

// Dynamic positioning of a body: its reference (x, y in global axes, m;
// heading, rad), its static position gains (surge, sway N/m, yaw N m/rad)
// and its azimuthing thrusters (x, y, z in body axes, m, and the largest
// thrust, N; at most two); its controller in the time domain, a PID of the
// static gains: the derivative gains (surge, sway N s/m, yaw N m s/rad),
// the integral gains (N/(m s), N m/(rad s)) and the cut-off frequency of
// its position filters (Hz). With filter 0: derivative gains of 0.7 of
// critical damping with the body's mass and added mass, no integral
// action, a cut-off of 0.2 Hz.
struct CouplingPositioning {
  bool on = false;
  std::array<float, 3> reference{}, gains{};
  std::vector<std::array<float, 4>> thrusters;
  std::array<float, 3> derivative{}, integral{};
  float filter = 0.0F;
};

// A further body of six degrees of freedom beside body 1, as a body
// description gives it; the fields as body 1's of the fixture.
struct CouplingBody {
  std::array<float, 6> position{};
  std::array<float, 3> centre_of_gravity{};
  std::array<float, 7> mass_inertia = {1.0E6F, 1.0E9F, 0.0F, 1.0E9F, 0.0F, 0.0F, 1.0E9F};
  std::vector<float> added_mass;  // the 6 x 6 matrix by columns; empty: zero
  bool floating = false;
  float waterplane_area = 0.0F, excess_buoyancy = 0.0F, heave_damping = 0.0F;
  std::array<float, 2> roll_pitch_stiffness = {1.0E9F, 1.0E9F};
  std::vector<CouplingTank> tanks;
  CouplingTables tables;
  CouplingPositioning dp;
};

// A steady wind, the same at every body: its speed (m/s) at its reference
// height (m) above the still-water level, growing with the height to the
// power of its exponent, blowing towards its direction (rad).
struct CouplingWind {
  float speed = 0.0F, direction = 0.0F, height = 10.0F, exponent = 0.0F;
};

struct CouplingFixture {
  bool two_bodies = false;
  // Bodies 2, 3, ... of six degrees of freedom each, unconnected (in place
  // of two_bodies' body 2).
  std::vector<CouplingBody> further_bodies;
  // Body 1's described tables and positioning (as a further body's).
  CouplingTables tables;
  CouplingPositioning dp;
  // A steady wind (wind condition 1 when wind_kind is 0 and speed above 0).
  CouplingWind wind;
  // Current condition 1: its levels (z, m, falling from 0) and velocities
  // (x, y, m/s); empty: the writer's three-level profile.
  std::vector<std::array<float, 3>> current_profile;
  // The irregular sea of condition 1: significant wave height (m), peak
  // period (s) and direction of travel (rad).
  std::array<float, 3> sea = {4.0F, 9.0F, 0.5F};
  int selected_regular = 1;    // IREW, control word 90 (0: none)
  int selected_irregular = 1;  // IIRW, control word 91 (0: none)
  int selected_current = 1;    // ICUSTA, control word 92 (0: none, 1 profile, 2 file)
  std::string current_file;    // the file of current condition 2
  std::array<int, 3> version = {3, 6, 1};  // control words 186 to 188
  int error_flag = 0;          // control word 16
  int nbdy_override = 0;       // control word 26 when not 0 (the body count stays)
  float dthf = 0.5F;           // ifnpre: array 658 word 1
  int series_steps = 4096;     // ifnpre: array 650 word 16 (a power of two: word 15 its exponent)
  int last_body_step = 400;    // ifnpre: array 657 word 2
  int wave_method = 1;         // ifnpre: array 650 word 2
  // Methods 1 and 2: the wind sea's Fourier components from `sea` on the
  // pregenerated series' grid (arrays 650 words 17 and 19, 760, 763), in
  // place of the writer's twenty fixed ones.
  bool sea_components = false;
  float regular_phase = 0.0F;  // phase of the regular wave, radians
  int nbuf = 512;              // ifnpre: array 657 word 10, the body time-series block length
  int link_wanted = 0;         // control word 156: link to an external simulator (1)
  int wind_kind = 0;           // spectrum kind of wind condition 1 on body 1; 0: no wind model
  std::string force_series;    // body 1's external force from this file (KXFO kind 2)
  // Body 1's external force from the routine gfexfo_ of this library (KXFO
  // kind 1, IRBDY word 41 = 1); used when force_series is empty.
  std::string user_force_library;
  std::string mass_unit = "kg";  // control words 9 and 10
  bool wave_export = false;    // ifnpre: array 657 word 16, the waves go to the federation
  // Every item table the coupled export looks up (arrays 37, 41 to 54, 73
  // to 78, 90, 91, 95 to 99, 151, 152, 154 to 158, 767), one word each when
  // the case has no items of its kind, as the body program keeps them.
  bool item_tables = false;
  // With item_tables: body 1's diffraction record (array 155, 7 words a
  // body) and its five reals (array 156); a record with word 1 above 0
  // names the body's diffracted wave BODY1_diffraction.
  std::array<std::int32_t, 7> diffraction = {};
  std::array<float, 5> diffraction_reals = {};
  // Body 1 takes its motions from another federate's ZUV.Body object of this
  // name (IKBDY word 150 = 2); used when motion_series is empty.
  std::string imported_body;
  // Body 1's external force from another federate's ZUV.ExternalForce object
  // of this name (KXFO kind 3, the force models' switch IRBDY word 41 off);
  // used before force_series and user_force_library.
  std::string imported_force;
  // The mooring lines' systems go to the federation (system record word 12
  // = 1), named LSYS1, LSYS2, ... in the text array's cable-system group.
  bool export_lines = false;
  std::string motion_series;   // body 1's motions prescribed by this file (IKBDY word 5 = 4)
  bool dhf_elements = false;   // body 1's distributed hydrodynamic force elements
  bool hydrodynamic_coupling = true;  // two bodies: connected (control word 129 = 1)
  int mooring_lines = 0;       // line systems holding body 1
  bool wave_drift = true;      // body 1's wave drift switch (IRBDY word 27)
  // Body 1 floats: its hydrostatic stiffness (array 29, IRBDY word 6) holds
  // its weight at its position.
  // Its time-domain switch (code 9 of array 653) is on with it.
  bool floating = false;
  float excess_buoyancy = 0.0F;  // floating: the restoring force beyond the weight, N
  // Body 1's linear damping in heave, N s/m (array 30, IRBDY word 7 and
  // code 10 of array 653); none when 0.
  float heave_damping = 0.0F;
  // Body 1's centre of gravity in body axes (array 24).
  std::array<float, 3> centre_of_gravity = {1.0F, -0.5F, 2.0F};
  // Body 1's mass and inertia (array 25: m, I11, I12, I22, I13, I23, I33).
  std::array<float, 7> mass_inertia = {2.5E6F, 1.0E9F, 1.0E7F, 2.0E9F, 2.0E7F, 3.0E7F, 3.0E9F};
  // Body 1's added mass (array 26): the 6 x 6 matrix by columns; empty:
  // 1000 (i + 1) in word i + 1 of the array.
  std::vector<float> added_mass;
  // floating: the waterplane area and the roll and pitch restoring
  // stiffness per radian.
  float waterplane_area = 2000.0F;
  std::array<float, 2> roll_pitch_stiffness = {1.0E9F, 1.0E9F};
  // Body 1's current coefficients: column k of part p at direction b is
  // current_coefficient(p, k, b).
  bool current_coefficients = false;
  // Body 1's drift coefficients and drift damping.
  bool drift_coefficients = false;
  bool drift_damping = false;
  // drift_coefficients: the step of the tables' frequencies from 0.2 to
  // 3.2 rad/s, and the drift in heave alone (IRBDY word 30 instead of 28
  // and 29).
  float drift_frequency_step = 0.5F;
  bool heave_drift = false;
  // Body 1's drift computed from its tables in the time domain (code 17 of
  // array 653 = 2, its first source word in array 655 = 1).
  bool computed_drift = false;
  int wave_components = 0;     // ifnpre: array 650 word 6, the cosine waves' components
  // Body 1's wave-force transfer functions of force group 12.
  bool force_transfer_functions = false;
  // Body 1's dynamic positioning by its two thrusters.
  bool dynamic_positioning = false;
  // Body 1's initial position (POSINI: x, y, z, three angles in radians).
  std::array<float, 6> body_position = {50.0F, 0.0F, 0.0F, 0.01F, -0.02F, 0.3F};
  // The centre of the mooring pattern (x, y, the still-water level z of
  // its depths) and its turn about z.
  std::array<float, 4> line_centre = {50.0F, 0.0F, 0.0F, 0.0F};
  std::vector<CouplingTank> tanks;  // body 1's tanks; none by default
};

// Coefficient of column K (1-6) of current part PART (1 linear, 2
// quadratic) at direction BETA of the writer's tables: linear in BETA.
float current_coefficient(int part, int k, float beta);

// The writer's drift coefficient of freedom K at direction BETA and
// frequency W (surge constant, the others linear in both), and its drift
// damping coefficient of freedom K at period T (linear in T).
float drift_coefficient(int k, float beta, float w);
float drift_damping_coefficient(int k, float T);

// The writer's first-order wave-force transfer function of response K (1-6)
// at direction BETA and frequency W: a modulus linear in both and a phase
// of the response's own, which the tables (modulus interpolated linearly,
// phase of the linear interpolant) give exactly.
std::complex<float> wave_force_transfer(int k, float beta, float w);

// The body database of the case: the words of a work array opened with
// array numbers up to 900 and secondary storage, every array placed; ifnpre
// adds the pregenerated arrays 650, 657, 658 and 760 to 764. The database
// leaves room beyond its stored arrays (a work array of the body program
// that is not stored), so a restore into its first free word has space for
// the arrays the set-up adds.
std::vector<std::int32_t> coupling_database(const CouplingFixture& c, bool pregenerated);

// Writes the three files; a path left empty is not written. Returns the
// first I/O or database status that failed, 0 when all were written.
int write_coupling_files(const CouplingFixture& c, const std::string& ifnini,
                         const std::string& ifnpre, const std::string& ifntsf);

// Cable line systems in the cable solver's tables: 30 index words per system
// (10 integer, 10 real and 10 double pool positions), the pools, and the
// system records, bottom switches, bottom records and tolerances.
struct CableLineTables {
  std::vector<std::int32_t> index, ipool, sysrec, ibot;
  std::vector<float> rpool, botrec, tol;
  std::vector<double> dpool;
};

// Appends one line system of NEL elements of LENGTH / NEL each with its
// nodes at COORD (3 per node, both ends fixed), its elements of cross
// section SECTION, no bottom, solved in adaptive increments (N 10, M 1) in
// both stages with MAXIT iterations.
void append_cable_line(CableLineTables& T, const std::vector<double>& coord, int nel, double length,
                       int maxit, int section = 1);

}  // namespace tendra
