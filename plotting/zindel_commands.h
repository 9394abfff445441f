// The command groups of ZINDEL and their dispatch. Each group routine
// identifies its command by the number in r.icom[0], extracts its values
// from the command buffers, works on the module records and reports its
// failures on the terminal output unit (units entry 2) before returning a
// negative status.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "plotting/zindel_records.h"

namespace tendra::zindel {

// ---- Start-up and dispatch ----

// The number of user commands of the command-definition file.
int NUMCMD();
// Parameters of user command ICMD; -1 when ICMD is not 1 .. NUMCMD.
int NUMPRM(int ICMD);
// The default of parameter IPAR of user command ICMD: TEXT (keeps its
// length) and VALUE. ISTAT -1 bad command, -2 bad parameter, -3 no default,
// -4 the default text does not fit TEXT.
void PRMDFL(int ICMD, int IPAR, std::string& TEXT, float& VALUE, int& ISTAT);

// Initial settings from the parameter defaults; opens a default plot file
// and sets up a default display device. IERR -2, -4, -5, -6 (step failed)
// or 1 (a negative default remote line).
void INITCD(ZindelRecords& r, int& IERR);

// Runs user command r.icom[0] (28 sets r.stop). IERR -1 a number outside
// the groups, -2 .. -6 the group that failed.
void EXECMD(ZindelRecords& r, int& IERR);

// The whole program: start, command loop on standard input, end. Returns
// the exit code: 0 when every command succeeded, 4 when one failed, command
// reading refused a line (an error message of the command processor) or the
// input ended inside a command, the start-up code's magnitude when the
// start failed (6 also for command definitions that are not ZINDEL's). The
// command processor itself ends the run with 2 after ABORT and with 3 when
// the command-definition file cannot be read (a fatal message).
int MAIN_ZINDEL();

// ---- File handling and print (group 1-8 and command 9) ----

void FHDCMD(ZindelRecords& r, int& IERR);
// IERR 1 (warning): no print file is open.
void PRICMD(ZindelRecords& r, int& IERR);
void LSTOPN(ZindelRecords& r, int& IERR);
void LSTPRF(ZindelRecords& r, int& IERR);
void LSTPLF(ZindelRecords& r, int NPLOT, int& IERR);

// File inquiry: by unit for IUNIT 1-127 (CHFNAM = the file's name when the
// unit is open), else by the name CHFNAM (IUNIT = its unit when open).
// IERR -1 neither, -2 / -3 the inquiry by unit / by name failed. IPRI > 0
// lists the results, < 0 only failures (on |IPRI|).
void GETFNM(int& IUNIT, std::string& CHFNAM, int IPRI, int& IOS, int& IERR);

// A name held between two double quotes becomes that text (IFLAG 1).
void QUONAM(std::string& NAME, int& IFLAG);

// ---- Plot definition (group 10-23) ----

void PSFCMD(ZindelRecords& r, int& IERR);

// ---- Pictures (24) and pseudo-pictures (25-27) ----

void PLTCMD(ZindelRecords& r, int& IERR);
void PSECMD(ZindelRecords& r, int& IERR);

// The layout code and boxes PSECMD keeps between calls, back to their start
// (tests).
void reset_picture_commands();

// ---- Shared by the groups ----

// The terminal output unit of the records.
int zindel_terminal(const ZindelRecords& r);

// Whether the current command is the user command `name`.
bool zindel_command_is(const ZindelRecords& r, std::string_view name);

// The failure report of a command routine: "*** ERROR IN RETURN FROM
// ROUTINE -name- IERR =" and, when `reason` is not empty, the reason line
// followed by "JERR =" and the failing call's status.
void zindel_failure(const ZindelRecords& r, std::string_view routine, int ierr,
                    std::string_view reason, int jerr);

// Extracts parameter k with the routine of its kind, then IIFEHR. Returns
// the extraction status.
int zindel_text(ZindelRecords& r, std::string& value, int maximum, int k);
int zindel_integer(ZindelRecords& r, int& value, int k);
int zindel_real(ZindelRecords& r, float& value, int k);

}  // namespace tendra::zindel
