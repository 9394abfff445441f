// Messages of the command processor: INCERR writes one numbered message of
// the fixed table under a header naming its severity; IIFEHR explains the
// status an interface routine returned to the program. Every line begins
// with one blank (carriage control).
#pragma once

#include <span>
#include <string_view>

namespace tendra::cmdproc {

inline constexpr int kSeverityMessage = 0;
inline constexpr int kSeverityWarning = 1;
inline constexpr int kSeverityError = 2;
inline constexpr int kSeverityFatal = 3;

// Writes message |number| (callers pass it negated) with severity 0-3 on
// `unit`; integers a, b, reals c, d and texts t1, t2 fill the message's
// fields (those it does not show are ignored). Nothing is written when the
// unit is not positive. Severity 3 then stops the run (stop_command_processor
// with exit code 3) and does not return.
void INCERR(int number, int severity, int a, int b, float c, float d, std::string_view t1,
            std::string_view t2, int unit);

// Error messages (severity 2) INCERR has written since the count was last
// cleared (VOKA clears it at start-up): a program that reads a script
// through GETCOM tells by it whether every line was taken.
int error_message_count();
void clear_error_message_count();

// Takes the last error message off the count: one that reports no failure
// (the end of a script's input between two commands).
void uncount_error_message();

// Explains `status` returned by interface routine `name` (leading and
// trailing blanks ignored, case significant) on `unit`; nothing for unit 0.
// `a` is a count or the caller's maximum, `b` an integer array or, for the
// extraction routines, the parameter number in b[0]; `text` is the file
// name of VOKA's statuses.
void IIFEHR(std::string_view name, int status, int unit, int a, std::span<const int> b,
            std::string_view text);

// The same with a single integer b.
void IIFEHR(std::string_view name, int status, int unit, int a, int b, std::string_view text = {});

// Exit code after ABORT and after a fatal message.
inline constexpr int kExitAbort = 2;
inline constexpr int kExitFatal = 3;

// Functions called, in the order registered, before the command processor
// stops the run; a program registers the clean-up its files need. A test
// may register one that throws, so that the stop returns to it.
using StopFunction = void (*)(int exit_code);
void register_stop_function(StopFunction f);
void clear_stop_functions();

// Calls the registered functions, then stop_run(exit_code).
[[noreturn]] void stop_command_processor(int exit_code);

}  // namespace tendra::cmdproc
