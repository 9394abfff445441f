// Tank liquid of a body: TDM tanks fill and empty by their tables, and
// their liquid acts on the body as a point mass at the liquid centre, fixed
// (kind 1) or found from the tank geometry at the body's heel and trim
// (kind 2). Single precision; body angles in radians.
//
// A tank is ten integers in the tank integer table (tank t at words
// 10 (t - 1) + 1 ..) and a record in the tank real table starting at its
// integer word 3; the words are those the tank set-up writes.
#pragma once

#include <span>

namespace tendra {

// The tanks of one body: the number of its first tank and its tank count.
struct BodyTanks {
  int first = 1;
  int count = 0;
};

// Updates the mass of every tank of the body to TIME by its filling table
// (a step across several table times takes each interval at its own rate),
// finds each liquid centre, and rebuilds the first matrix of the body's
// MASBDY (108 reals) as its third (dry) matrix plus one point mass per
// tank. ROT maps body axes to global axes; STATE words 4 and 5 are roll
// and pitch. Nothing when ITFLAG is not positive. IPRINT 1 prints each
// computed centre (on LECHO first when IECHO is 0, then on LUNIT). IERR -1
// on a time before the first table time or a failed centre, reported as
// "TDMASS"; the tanks before it stay updated.
void TDMASS(int IBODY, int NTDM, int NPMAX, float TIME, std::span<const float> ROT,
            std::span<float> MASBDY, const BodyTanks& TANKS, int ITFLAG,
            std::span<const float> STATE, std::span<int> ITDM, std::span<float> RTDM, int IECHO,
            int IPRINT, int LECHO, int LUNIT, int& IERR);

// FORCE (6): the weight of the body's tank liquid in body axes and its
// moment about the body origin, from the masses and centres of the last
// TDMASS; zero when ITFLAG is not positive.
void FOTDM(std::span<const float> ROT, const BodyTanks& TANKS, int ITFLAG,
           std::span<const int> ITDM, std::span<const float> RTDM, float GRAV,
           std::span<float> FORCE, int LUNIT, int& IERR);

// Liquid centre of one kind-2 tank (its integer record IT, its real record
// RT from its first word) into RT words 22 + 2D .. 24 + 2D, D the
// filling-table length; on the tank's first evaluation the capacity (RT
// word 6) is lowered to the geometric volume times the density. IERR -1
// (reported as "GETCOG") for a trim beyond 89.001 degrees (with its
// message), a part kind other than 1 or 2, or a failed model.
void GETCOG(std::span<const float> STATE, int NTDM, int NPMAX, std::span<const float> ROT,
            std::span<const int> IT, std::span<float> RT, int LUNIT, int& IERR);

// Adds the point-mass matrix of mass M at (X, Y, Z) to the 36 reals of A,
// blocks M11, M21, M12, M22 each by columns.
void CAMASS(float X, float Y, float Z, float M, std::span<float> A, int LUNIT, int& IERR);

}  // namespace tendra
