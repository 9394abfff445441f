// The VTF animation file of a time-domain run: a binary file of blocks
// (nodes, elements, results, descriptions, transformations, cross
// sections) that an outside viewer plays through the stored steps. Every
// word is a 4-byte little-endian integer or single-precision real; a block
// is its kind, number, header length H, data length D, H - 8 header bytes,
// D data bytes and the end word -999.
//
// Three levels: entry routines that the animation driver calls (they report
// a failure as a line on standard error and return nothing, except
// vtf_open_model's status); block writers and readers returning 1 on
// success and 0 on failure; one-word primitives. One file can be open for
// writing and one for reading at a time (process-wide state).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra {

// Result kinds 1 to 13: their names and whether their values are vectors.
inline constexpr int kVtfKinds = 13;
std::string_view vtf_kind_name(int kind);
bool vtf_kind_is_vector(int kind);

// Whether a result description of class CLASS (1 scalar, 3 vector) lists
// a part of result class PART_CLASS (3 lines, 2 sea surface, 0 none, 1
// scalar only).
bool vtf_part_accepts(int result_class, int part_class);

// ---- Entry routines -------------------------------------------------------

// Creates the file NAME with the version string, the geometry of P parts
// titled TITLE and, for S >= 1 stored steps (increments M1, M1 + INTERVAL,
// .. up to M2 at times T0 + (m - M1) DT), the descriptions of the scalar
// kinds 8-13 and the vector kinds 7 and 2 over the parts' CLASSES.
void vtf_create_file(std::string_view name, std::string_view title, std::string_view version, int P,
                     std::span<const std::int32_t> classes, float t0, float dt, int m1,
                     int interval, int m2, int s);
// The transformation description of the last T of the P parts (numbers
// from P - T + OFFSET + 1).
void vtf_put_transformation_description(int P, int T, int offset, float t0, float dt, int m1,
                                        int interval, int m2, int s);
void vtf_put_cross_section(float first, float second, int segment);
// Nodes block and elements block of part PART: NNOD nodes with
// identifiers IDS (with FLAG 1) and coordinates XYZ; NEL elements of TYPE
// (1, 5 or 9) with property numbers PROPS and records RECORDS (identifier
// with FLAG 1, then the node identifiers).
void vtf_put_part(int part, int flag, int nnod, std::span<const std::int32_t> ids,
                  std::span<const float> xyz, int type, int nel,
                  std::span<const std::int32_t> props, std::span<const std::int32_t> records);
void vtf_put_scalar(std::span<const float> values, int count, int part, int increment, int kind);
void vtf_put_vector(std::span<const float> values, int count, int part, int increment, int kind);
void vtf_put_transformation(std::span<const double> twelve, int part, int increment);
void vtf_close_file();

// Opens the model file NAME and reads past its version and geometry
// blocks; STATUS 0, or -1 after the two-line message.
void vtf_open_model(std::string_view name, int& status);
// Reads the next nodes and elements blocks; node identifiers are raised by
// MAXNOD and element identifiers by MAXEL on entry, both raised to the
// largest read. On failure the counts are 0 after the message.
void vtf_read_model(int flag, int& maxnod, int& maxel, int& nnod, int& type, int& nel);
// Copies out and frees what vtf_read_model read.
void vtf_fetch_model(int flag, int nnod, int type, int nel, std::span<std::int32_t> ids,
                     std::span<float> xyz, std::span<std::int32_t> records);
void vtf_close_model();

// ---- Block writers and readers (1 success, 0 failure) --------------------

int vtf_open_write(const std::string& path);
int vtf_close_write();
int vtf_write_internal_string(std::string_view text);
int vtf_write_geometry(int n, std::string_view title);
int vtf_write_result_description(int result_class, int P, int kind, float t0, float dt, int m1,
                                 int interval, int m2, int s,
                                 std::span<const std::int32_t> classes);
int vtf_write_nodes(std::span<const float> xyz, int count, int block, int flag,
                    std::span<const std::int32_t> ids);
int vtf_write_elements(std::span<const std::int32_t> records, int count, int block, int node_block,
                       int flag, int type, std::span<const std::int32_t> props);
int vtf_write_results(int dimension, std::span<const float> values, int count, int block, int part,
                      int mapping);
int vtf_write_transformation_result(std::span<const double> twelve, int part, int number);
int vtf_write_transformation_description(int P, int T, int offset, float t0, float dt, int m1,
                                         int interval, int m2, int s);
int vtf_write_cross_section(float first, float second, int segment);

int vtf_open_read(const std::string& path);
int vtf_close_read();
int vtf_read_internal_string();
int vtf_read_geometry();
int vtf_read_nodes(int& maxnod, int flag, int& count);
int vtf_read_elements(int node_offset, int& maxel, int flag, int& count, int& type);
int vtf_fetch_nodes(int flag, int count, std::span<std::int32_t> ids, std::span<float> xyz);
int vtf_fetch_elements(int flag, int count, int type, std::span<std::int32_t> records);

// Block numbers: (part + (increment - 1) P) 100 + kind, and part +
// (increment - 1) T, with P and T of the file being written.
int vtf_result_block_number(int kind, int part, int increment);
int vtf_transformation_number(int part, int increment);

// The first LENGTH characters of TEXT less trailing blanks; a text of
// blanks keeps its first character.
std::string vtf_trim_name(std::string_view text, int length);

// Writes TEXT and a line end to standard error.
void vtf_message(std::string_view text);

// Closes both streams and forgets the library state; for tests.
void vtf_reset();

}  // namespace tendra
