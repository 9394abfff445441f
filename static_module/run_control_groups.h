// Readers of the static input's section A that identify and steer a run:
// the control information group with its version card and restart card, the
// run identification and the environment reference identifier. Each is
// called with its identifier card current and leaves the next identifier
// card current.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Identifier texts shared by the driver and the readers: place 1 the riser
// identifier, 2 the run identifier, 3 the environment reference identifier,
// 9 the execution date and 10 the time (six digits each).
using StaticIdentifiers = std::span<std::string, 10>;

// Reads the version card of the current card: the marker "****", then the
// version text, converted with GTINVE to major x 10000 + minor x 100. text
// gets the version text as read. IERR = -1 when the marker or the text is
// missing or GTINVE refuses the text.
void read_version_card(int& version, std::string& text, int unit, int& IERR);

// Group A1: titles, version card, control card; defines (or on a restart
// restores from the basis run's dump) the input stores, arrays 11 to 14,
// and stores the nine control integers from ipint on. date_text and
// time_text are the eight-character texts "yy-mm-dd" and "hh:mm:ss".
// result: 0; -1 on an error; -2000 when the input-file version is refused;
// -2001 when a restart's dump cannot be restored (the work array may then
// hold part of the file: the input must end).
void LOSGA1(std::span<std::int32_t> IWA, int& ipint, int& iprea, int unit_inp, int unit_sta,
            int unit_sys, std::string_view time_text, std::string_view date_text,
            std::span<const std::string> files, StaticIdentifiers ids,
            std::span<std::string, 3> titles, int& analysis_type, int& run_type, int input_unit,
            int ngroups, int store_size, int& restart_step, int unit, int& result);

// Groups A3 and A4: the run identifier into place 2 and the environment
// reference identifier into place 3. result 0 or -1.
void LOSGA3(StaticIdentifiers ids, int unit, int& result);
void LOSGA4(StaticIdentifiers ids, int unit, int& result);

// The restart card A1.1: reads the basis run's array key and identifier
// texts from the static results file on unit_sta, compares its run
// identifier with the card's and sets the given flags (elements 2 to
// ngroups, from 1) of the groups that the basis run stored. result 0 or
// negative.
void LOSGA5(std::span<const std::int32_t> IDGINT, std::span<const std::int32_t> IDGREA,
            std::span<std::int32_t> given, std::span<std::int32_t> key, StaticIdentifiers ids,
            std::span<std::int32_t> MPFSTA, int ngroups, int unit_sta, int restart_step, int unit,
            int& result);

}  // namespace tendra
