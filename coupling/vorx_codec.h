// The character layer of the external-simulator (VORX) link: a builder that
// turns integer, real and text items into comma-separated fields of CR LF
// records, and a reader that stores the peer's reply, splits it into fields
// at its "*" terminator and hands them out one by one. Each is one
// process-wide instance: one message and one reply at a time.
//
// Reader statuses: 0 success, -1 no field left, -2 a field that does not
// convert (or, when storing, an empty field), -3 the reply store could not be
// created.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Starts a message. CAP (in/out) is raised to 10 when smaller; the buffer is
// kept when it holds at least CAP characters, else made with CAP.
void VORX_BEGIN(int& CAP);

// Append one item and its comma: an integer right-justified in 8 characters
// (8 asterisks when it does not fit), a real in fixed point with 5 decimals
// in 20 characters (20 asterisks when it does not fit), the first 24
// characters of a text. Each item is left-adjusted and loses its trailing
// blanks first, so a blank text gives an empty field.
void VORX_PUT_INT(std::int32_t VALUE);
void VORX_PUT_REAL(float VALUE);
void VORX_PUT_TEXT(std::string_view TEXT);

// Ends the current record: its last comma becomes CR, an LF follows. A
// message with nothing in it is left alone.
void VORX_END_RECORD();

// LEN = the message length without its final LF; -2 when the buffer could
// not grow (the message is then incomplete).
void VORX_LENGTH(int& LEN);

// DEST(1..N) = the message (at most N characters), then blanks up to N; N is
// bounded by the size of DEST.
void VORX_COPY_MESSAGE(std::span<char> DEST, int N);

// Stores REPLY(1..N) (N bounded by the size of REPLY): the content ends
// before the last "*" at positions 2..N, or at N without one. The content is
// split into fields at commas; only the last field loses trailing blanks,
// and a comma that ends the content belongs to the last field. An empty
// field sets IERR -2 (the fields before it stay readable); on success IERR is
// left as it was. Earlier fields are discarded and reading restarts at
// field 1.
void VORX_STORE_REPLY(std::string_view REPLY, int N, int& IERR);

// The next field as text: TEXT (its length is the field length) is blanked,
// then receives the field's first characters. IERR -1 and TEXT unchanged
// when no field is left.
void VORX_GET_TEXT(std::string& TEXT, int& IERR);

// The next field (its first 48 characters) read in free format: blanks
// around the value are skipped, the value ends at a blank, comma or slash;
// an integer is an optionally signed digit string, a real may carry a
// decimal point and an exponent (E or D). A field of blanks leaves VALUE
// unchanged with IERR 0. IERR -1 when no field is left (nothing consumed),
// -2 when the value does not read (the field is consumed): text, a value
// beyond 32 bits, a real beyond single precision, "Inf" or "NaN".
void VORX_GET_INT(std::int32_t& VALUE, int& IERR);
void VORX_GET_REAL(float& VALUE, int& IERR);

// Steps over the next field; IERR -1 when none is left, else 0.
void VORX_SKIP_FIELD(int& IERR);

// Reading restarts at field 1.
void VORX_REWIND_REPLY();

// COUNT = the number of fields of the last split (the bad one included).
void VORX_FIELD_COUNT(int& COUNT);

// Both instances back to the start of a run (no buffers); for tests.
void vorx_codec_reset();

// The builder's current capacity in characters; for tests.
int vorx_message_capacity();

}  // namespace tendra
