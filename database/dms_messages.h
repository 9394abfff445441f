// Reporters of the array manager and small debugging prints. DMSERR and
// DMSERN write the numbered messages of the numbered-array and named-array
// layers in a form of their own (not the error stack); the callers lower
// their status and the error counter themselves, except that DMSERN lowers
// the counter it is given for codes below 50.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Prints the message of array-manager code ICODE with the values I1 to I3 on
// IPRINT: a warning heading for codes up to 10, an error heading above, and a
// label line when LABEL is not 0. Nothing when IPRINT is not positive.
void DMSERR(int ICODE, int I1, int I2, int I3, int LABEL, int IPRINT);

// Prints the message of named-array code ICODE with NAME (its full length)
// and I1 on IPRINT. A code below 50 lowers ICOUNT by 1 whether or not
// anything is printed; code 51 is a warning without heading or label line.
void DMSERN(int ICODE, std::string_view NAME, int I1, int I2, int LABEL, int IPRINT, int& ICOUNT);

// Prints IA(1..N) under the six-character NAME, five values to a line.
// IERR is not changed.
void PRIIAR(std::string_view NAME, int N, std::span<const std::int32_t> IA, int IPRINT, int& IERR);

// Prints RA(1..N) under NAME, six values to a line in exponent form.
void PRIRAR(std::string_view NAME, int N, std::span<const float> RA, int IPRINT, int& IERR);

// Prints one integer value under NAME.
void PRIIVA(std::string_view NAME, int IVAL, int IPRINT, int& IERR);

// Keeps the model's unit names for the run: IOP 0 stores UNAMES(1..4) (time,
// length, mass, force, six characters each); IOP 1 to 4 returns that name in
// UNAMES(1) (blanks before any store). Another IOP sets IERR = -1 with a
// report on IPRINT; otherwise IERR = 0.
void SAVUNI(std::span<std::string> UNAMES, int IOP, int IPRINT, int& IERR);

// Forgets the stored unit names; for tests.
void savuni_reset();

}  // namespace tendra
