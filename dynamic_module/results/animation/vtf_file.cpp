/*
 * Writes and reads VTF files as a chain of blocks of 32-bit words and 80-byte texts. Primitives
 * move single words, block writers and readers build on them and report failure by returning 0,
 * and the entry routines at the end turn that into messages on the error stream. All of them share
 * one state object holding the two streams and the numbering counts. When writing, the file is
 * created first, because its part count sets the result block numbers that the step descriptions
 * announce and the later results must match. When reading, a model is opened, read into buffers,
 * then fetched.
 */
#include "dynamic_module/results/animation/vtf_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace tendra {

namespace {

constexpr int kVtfEndWord = -999;
constexpr std::size_t kVtfText = 80;

// The library's state: one write and one read stream, the part and
// transformation counts of the file being written, and the model read
// until it is fetched.
struct VtfState {
  std::FILE* out = nullptr;
  int P = 0;
  int T = 0;
  std::FILE* in = nullptr;
  long in_size = 0;
  int current = 0;  // identifier of the next unread block
  std::vector<std::int32_t> node_ids;
  std::vector<float> node_xyz;
  std::vector<std::int32_t> element_words;  // flag + 4 words an element
};

// One object built on the first call and shared by every routine here, so one file is written and
// one read at a time, and calls must not run at once from several threads.
VtfState& vtf_state() {
  static VtfState state;
  return state;
}

// ---- Primitives: explicit little-endian words -----------------------------

bool vtf_put_word(std::uint32_t w) {
  // The shifts fix the byte order whatever the host's own is: 1022 (0x3FE) goes out as FE 03 00
  // 00.
  const std::array<unsigned char, 4> b{
      static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
      static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24)};
  return std::fwrite(b.data(), 1, 4, vtf_state().out) == 4;
}
bool vtf_put_int(std::int32_t v) {
  return vtf_put_word(static_cast<std::uint32_t>(v));
}
bool vtf_put_real(float v) {
  std::uint32_t w;
  // Copies the bit pattern; a cast to an integer would convert the value instead, turning 0.5 into
  // 0.
  std::memcpy(&w, &v, 4);
  return vtf_put_word(w);
}
// The text from the field's first byte, zero-filled; cut at 80 bytes.
bool vtf_put_text80(std::string_view text) {
  std::array<char, kVtfText> field{};
  std::memcpy(field.data(), text.data(), std::min(text.size(), kVtfText));
  return std::fwrite(field.data(), 1, kVtfText, vtf_state().out) == kVtfText;
}
bool vtf_end_block() {
  return vtf_put_int(kVtfEndWord);
}

bool vtf_get_word(std::uint32_t& w) {
  std::array<unsigned char, 4> b{};
  if (std::fread(b.data(), 1, 4, vtf_state().in) != 4) return false;
  // The top byte is widened to unsigned before its shift, because as a promoted int a value of 128
  // or more would be shifted into the sign bit.
  w = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
  return true;
}
bool vtf_get_int(std::int32_t& v) {
  std::uint32_t w;
  if (!vtf_get_word(w)) return false;
  v = static_cast<std::int32_t>(w);
  return true;
}
bool vtf_get_real(float& v) {
  std::uint32_t w;
  if (!vtf_get_word(w)) return false;
  std::memcpy(&v, &w, 4);
  return true;
}
// Steps over a text field: its bytes are dropped and just the success of the read is reported.
bool vtf_get_text80() {
  std::array<char, kVtfText> field{};
  return std::fread(field.data(), 1, kVtfText, vtf_state().in) == kVtfText;
}
// The end word of a block (any non-zero word ends it), then the next
// block's identifier (0 at the end of the file).
bool vtf_finish_read_block() {
  // A failure here leaves the current identifier unchanged, so the reader of the following block
  // type sees the wrong identifier and returns 0.
  std::int32_t end = 0;
  if (!vtf_get_int(end) || end == 0) return false;
  VtfState& st = vtf_state();
  if (!vtf_get_int(st.current)) st.current = 0;
  return true;
}
bool vtf_get_ints(int n) {
  std::int32_t v;
  for (int i = 0; i < n; ++i) {
    if (!vtf_get_int(v)) return false;
  }
  return true;
}
// An identifier of another file moved past OFFSET; false when it is not
// positive or the sum leaves the 32-bit range.
bool vtf_offset_id(std::int32_t id, int offset, std::int32_t& out) {
  // The sum is formed in 64 bits so that it can be compared with the limit before narrowing:
  // identifier 7 past offset 100 gives 107, while 2147483647 past offset 1 is refused.
  const std::int64_t v = std::int64_t{id} + offset;
  if (id < 1 || v > INT32_MAX) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// Bytes from the read position to the end of the file, the upper bound that the readers put on a
// block's stated length before they size a buffer from it.
long vtf_bytes_left() {
  const VtfState& st = vtf_state();
  return st.in_size - std::ftell(st.in);
}

// Nodes per element of a type; 0 marks a type not handled, which the callers turn into a failure.
int vtf_nodes_of_type(int type) {
  switch (type) {
    case 1:
      return 2;
    case 5:
      return 4;
    case 9:
      return 8;
    default:
      return 0;
  }
}

// Header of a block: kind, number, H, D.
bool vtf_block_head(int kind, int number, int H, std::int64_t D) {
  // H and D are byte counts. H covers the H and D words themselves plus the fixed fields after
  // them, D the data that follows, without the end word. A node block has two fixed fields, so H
  // is 8 + 8 = 16. A field added to a writer must be added to its H or D too.
  return vtf_put_int(kind) && vtf_put_int(number) && vtf_put_int(H) &&
         vtf_put_int(static_cast<std::int32_t>(D));
}

// The step records of a description block: S steps from increment M1 by
// INTERVAL, each with the numbers that NUMBERS(m, out) gives.
template <typename Numbers>
bool vtf_step_records(float t0, float dt, int m1, int interval, int s, int r, Numbers numbers) {
  // NUMBERS must append exactly R entries at each step, since R is written into the record and
  // also went into the block's length D.
  std::vector<std::int32_t> list;
  for (int seq = 1; seq <= s; ++seq) {
    // M counts increments, not stored steps. With M1 = 10, INTERVAL = 5 and SEQ = 3 it is 20, and
    // with T0 = 1 and DT = 0.1 the time is 1 + 10 * 0.1 = 2. Each time is computed from the first
    // one, so rounding does not build up over the steps.
    const int m = m1 + (seq - 1) * interval;
    const std::string name = "Inc. Nr.: " + std::to_string(m);
    const float time = static_cast<float>(double{t0} + double(m - m1) * double{dt});
    list.clear();
    numbers(m, list);
    if (!(vtf_put_int(seq) && vtf_put_text80(name) && vtf_put_real(time) && vtf_put_int(r))) {
      return false;
    }
    for (const std::int32_t n : list) {
      if (!vtf_put_int(n)) return false;
    }
  }
  return true;
}

void vtf_two_line_message(std::string_view text, std::string_view name) {
  vtf_message(text);
  vtf_message(name);
}

// The position fixes the kind number: kind K is entry K - 1, so kind 8 is "Efficient axial force".
// Reordering the list would change which name the results appear under.
constexpr std::array<std::string_view, kVtfKinds> kVtfKindNames{
    "Total Pressure",
    "Total Wave elevation/Displacement",
    "Radiation Pressure",
    "Radiated Wave elevation/Displacement",
    "Froude-Krylov and Hydrostatic Pressure",
    "Incoming Wave elevation/Displacement",
    "Displacement of structur",
    "Efficient axial force",
    "Bending My",
    "Bending Mz",
    "Torsion Mx",
    "Shear Sy",
    "Shear Sz"};

}  // namespace

// KIND counts from 1; 0 would index before the first name.
std::string_view vtf_kind_name(int kind) {
  return kVtfKindNames[kind - 1];
}

// Decides the description block's identifier, 1011 for vectors and 1010 for scalars. It must agree
// with the kinds passed to vtf_put_vector, which writes three values an entry.
bool vtf_kind_is_vector(int kind) {
  return kind == 2 || kind == 4 || kind == 6 || kind == 7;
}

// A part of class 3 takes both sorts of result, classes 1 and 2 one each. Any result class other
// than 1 is handled as the second sort.
bool vtf_part_accepts(int result_class, int part_class) {
  return result_class == 1 ? (part_class == 1 || part_class == 3)
                           : (part_class == 2 || part_class == 3);
}

void vtf_message(std::string_view text) {
  std::cerr << text << '\n';
}

std::string vtf_trim_name(std::string_view text, int length) {
  // The cut to LENGTH comes before the blanks are dropped, so "abc def" cut at 4 gives "abc". A
  // negative length counts as 0, and a text of blanks alone keeps one blank.
  std::string_view t = text.substr(0, std::min<std::size_t>(text.size(), std::max(length, 0)));
  if (t.empty()) return {};
  const auto last = t.find_last_not_of(' ');
  return std::string(last == std::string_view::npos ? t.substr(0, 1) : t.substr(0, last + 1));
}

int vtf_result_block_number(int kind, int part, int increment) {
  // Gives each kind, part and increment its own number, as kinds stay below 100 and parts within
  // 1..P. With P = 4, part 3 at increment 2 and kind 8 give (3 + 4) * 100 + 8 = 708. Descriptions
  // and results both come through here, which is what links them.
  return (part + (increment - 1) * vtf_state().P) * 100 + kind;
}

int vtf_transformation_number(int part, int increment) {
  // Increments lie T numbers apart, enough because T consecutive parts have transformations. T
  // must therefore be set, by vtf_put_transformation_description, before the first transformation
  // is written.
  return part + (increment - 1) * vtf_state().T;
}

// ---- Block writers -------------------------------------------------------

int vtf_open_write(const std::string& path) {
  VtfState& st = vtf_state();
  // A second open is refused rather than replacing the stream, which would lose the handle of the
  // first file.
  if (st.out != nullptr) {
    vtf_message("File already open!");
    return 0;
  }
  st.out = std::fopen(path.c_str(), "wb");
  if (st.out == nullptr) return 0;
  // Four words come before the first block; vtf_open_read steps over as many.
  return vtf_put_int(231272) && vtf_put_int(-160871) && vtf_put_int(251271) && vtf_put_int(1);
}

int vtf_close_write() {
  VtfState& st = vtf_state();
  // Closing with nothing open is allowed and also returns 1, which lets vtf_reset call this at any
  // time.
  if (st.out != nullptr) std::fclose(st.out);
  st.out = nullptr;
  st.P = 0;
  return 1;
}

int vtf_write_internal_string(std::string_view text) {
  return vtf_block_head(1022, 30001, 8, kVtfText) && vtf_put_text80(text) && vtf_end_block();
}

int vtf_write_geometry(int n, std::string_view title) {
  // The 104 bytes of D are the second 1, the 80-byte text, the real, N and the three words after
  // it: 4 + 80 + 4 + 4 + 12. The part identifiers 1..N add 4 bytes each.
  if (!(vtf_block_head(1008, 1, 92, 104 + 4 * std::int64_t{n}) && vtf_put_text80(title) &&
        vtf_put_int(1) && vtf_put_int(1) && vtf_put_text80("Dummy") && vtf_put_real(0.0f) &&
        vtf_put_int(n) && vtf_put_int(0) && vtf_put_int(-1) && vtf_put_int(-1))) {
    return 0;
  }
  for (int b = 1; b <= n; ++b) {
    if (!vtf_put_int(b)) return 0;
  }
  return vtf_end_block();
}

int vtf_write_result_description(int result_class, int P, int kind, float t0, float dt, int m1,
                                 int interval, int m2, int s,
                                 std::span<const std::int32_t> classes) {
  (void)m2;  // the S step records end at M2 when the caller counted them so
  // Parts, counted from 1, that can carry this class of result, in rising order; the rule below
  // relies on the last being the highest.
  std::vector<int> accepted;
  for (int p = 1; p <= P; ++p) {
    if (vtf_part_accepts(result_class, classes[p - 1])) accepted.push_back(p);
  }
  // The sea surface is the last part taking vectors: the elevation names it
  // alone, the structure's displacements every other such part.
  const int q = accepted.empty() ? 0 : accepted.back();
  // With classes 1, 1, 2, 3 and result class 3 the accepted parts are 3 and 4: kind 2 keeps part
  // 4, kind 7 part 3. When part 1 is the sole one accepted, both kinds keep it. The list may end
  // up empty; the step records are then written with a count of 0.
  if (q > 1 && kind == 2) accepted = {q};
  if (q > 1 && kind == 7) accepted.pop_back();
  const int r = static_cast<int>(accepted.size());
  const int id = vtf_kind_is_vector(kind) ? 1011 : 1010;
  // A step record is 23 words, namely the sequence number, 20 words of text, the time and the
  // count, followed by R block numbers. Two steps with three parts take 4 * 2 * 26 = 208 bytes.
  if (!(vtf_block_head(id, kind, 92, 4 * std::int64_t{s} * (23 + r)) &&
        vtf_put_text80(vtf_kind_name(kind)) && vtf_put_int(s))) {
    return 0;
  }
  const bool ok = vtf_step_records(t0, dt, m1, interval, s, r, [&](int m, auto& list) {
    for (const int p : accepted) list.push_back(vtf_result_block_number(kind, p, m));
  });
  return ok && vtf_end_block();
}

int vtf_write_transformation_description(int P, int T, int offset, float t0, float dt, int m1,
                                         int interval, int m2, int s) {
  (void)m2;
  if (!(vtf_block_head(1027, 1, 92, 4 * std::int64_t{s} * (23 + T)) &&
        vtf_put_text80("Transformation matrix") && vtf_put_int(s))) {
    return 0;
  }
  const bool ok = vtf_step_records(t0, dt, m1, interval, s, T, [&](int m, auto& list) {
    // Names T consecutive parts, the last T of the model when OFFSET is 0. With P = 6, T = 2 and M
    // = 3 these are parts 5 and 6, numbered 5 + 2 * 2 = 9 and 10.
    for (int i = 0; i < T; ++i)
      list.push_back(vtf_transformation_number(P - T + offset + 1 + i, m));
  });
  return ok && vtf_end_block();
}

int vtf_write_nodes(std::span<const float> xyz, int count, int block, int flag,
                    std::span<const std::int32_t> ids) {
  // With FLAG 1 each node is led by its identifier, four words instead of three; otherwise IDS is
  // not touched and may be empty.
  const int words = flag == 1 ? 4 : 3;
  if (!(vtf_block_head(1001, block, 16, 4 * std::int64_t{words} * count) && vtf_put_int(flag) &&
        vtf_put_int(count))) {
    return 0;
  }
  for (int n = 0; n < count; ++n) {
    if (flag == 1 && !vtf_put_int(ids[n])) return 0;
    for (int c = 0; c < 3; ++c) {
      if (!vtf_put_real(xyz[3 * static_cast<std::size_t>(n) + c])) return 0;
    }
  }
  return vtf_end_block();
}

int vtf_write_elements(std::span<const std::int32_t> records, int count, int block, int node_block,
                       int flag, int type, std::span<const std::int32_t> props) {
  const int nodes = vtf_nodes_of_type(type);
  if (nodes == 0) return 0;
  // Words taken from RECORDS for each element: its nodes, led by its identifier when FLAG is 1.
  // Type 5 with identifiers takes 5, so an element fills 20 + 4 * 5 = 40 bytes with its five
  // leading words.
  const int q = nodes + (flag == 1 ? 1 : 0);
  const std::string name = "Part" + std::to_string(block);
  if (!(vtf_block_head(1007, block, 116, std::int64_t{20 + 4 * q} * count) &&
        vtf_put_int(node_block) && vtf_put_text80(name) && vtf_put_real(-1.0f) &&
        vtf_put_real(-1.0f) && vtf_put_real(-1.0f) && vtf_put_int(flag) && vtf_put_int(count) &&
        vtf_put_int(1))) {
    return 0;
  }
  // A first entry of -1 stands for the whole part, and PROPS then needs no further entries. The
  // count is tested first so that an empty part does not read PROPS at all.
  const bool no_properties = count > 0 && props[0] == -1;
  for (int e = 0; e < count; ++e) {
    if (!(vtf_put_int(20) && vtf_put_int(type) && vtf_put_int(1) &&
          vtf_put_int(no_properties ? -1 : props[e]) && vtf_put_int(-1))) {
      return 0;
    }
    for (int w = 0; w < q; ++w) {
      if (!vtf_put_int(records[static_cast<std::size_t>(e) * q + w])) return 0;
    }
  }
  return vtf_end_block();
}

int vtf_write_results(int dimension, std::span<const float> values, int count, int block, int part,
                      int mapping) {
  // VALUES must hold DIMENSION * COUNT entries, written in the order given; the product is formed
  // in 64 bits.
  const std::int64_t n = std::int64_t{dimension} * count;
  if (!(vtf_block_head(1009, block, 28, 4 * n) && vtf_put_int(dimension) && vtf_put_int(part) &&
        vtf_put_int(mapping) && vtf_put_int(0) && vtf_put_int(count))) {
    return 0;
  }
  for (std::int64_t i = 0; i < n; ++i) {
    if (!vtf_put_real(values[i])) return 0;
  }
  return vtf_end_block();
}

int vtf_write_transformation_result(std::span<const double> twelve, int part, int number) {
  if (!(vtf_block_head(1026, number, 16, 48) && vtf_put_int(-1) && vtf_put_int(part))) return 0;
  for (int i = 0; i < 12; ++i) {
    if (!vtf_put_real(static_cast<float>(twelve[i]))) return 0;
  }
  return vtf_end_block();
}

int vtf_write_cross_section(float first, float second, int segment) {
  return vtf_block_head(1028, segment, 12, 20) && vtf_put_int(1) && vtf_put_int(12) &&
         vtf_put_int(1) && vtf_put_int(2) && vtf_put_real(first) && vtf_put_real(second) &&
         vtf_end_block();
}

// ---- Block readers -------------------------------------------------------

int vtf_open_read(const std::string& path) {
  VtfState& st = vtf_state();
  if (st.in != nullptr) {
    vtf_message("File already open!");
    return 0;
  }
  st.in = std::fopen(path.c_str(), "rb");
  if (st.in == nullptr) return 0;
  // The size is taken once, before any reading, as vtf_bytes_left measures against it; the stream
  // is then put back to the start.
  std::fseek(st.in, 0, SEEK_END);
  st.in_size = std::ftell(st.in);
  std::fseek(st.in, 0, SEEK_SET);
  return vtf_get_ints(4) && vtf_get_int(st.current);
}

int vtf_close_read() {
  VtfState& st = vtf_state();
  if (st.in != nullptr) std::fclose(st.in);
  // The buffers of a model already read are left alone, so it can still be fetched after the file
  // is closed.
  st.in = nullptr;
  st.current = 0;
  return 1;
}

int vtf_read_internal_string() {
  // Nothing is consumed when the current block is of another kind, so the stream stays in place
  // for the right reader.
  if (vtf_state().current != 1022) return 0;
  return vtf_get_ints(3) && vtf_get_text80() && vtf_finish_read_block();
}

int vtf_read_geometry() {
  if (vtf_state().current != 1008) return 0;
  std::int32_t n = 0;
  float zero;
  if (!(vtf_get_ints(3) && vtf_get_text80() && vtf_get_ints(2) && vtf_get_text80() &&
        vtf_get_real(zero) && vtf_get_int(n) && vtf_get_ints(3) && vtf_get_ints(n))) {
    return 0;
  }
  return vtf_finish_read_block();
}

// The lengths of a block of another program's file are checked against its
// counts and what the file holds before anything is taken.
int vtf_read_nodes(int& maxnod, int flag, int& count) {
  VtfState& st = vtf_state();
  if (st.current != 1001) return 0;
  std::int32_t number, H, D, flag_word, n;
  if (!(vtf_get_int(number) && vtf_get_int(H) && vtf_get_int(D) && vtf_get_int(flag_word) &&
        vtf_get_int(n))) {
    return 0;
  }
  const int words = flag == 1 ? 4 : 3;
  // D must match the layout that FLAG asks for. Ten nodes with identifiers need 160 bytes and
  // without them 120, so a file stored the other way is refused here instead of being read out of
  // step.
  if (H != 16 || n < 0 || D != 4 * std::int64_t{words} * n || D > vtf_bytes_left()) return 0;
  st.node_ids.assign(flag == 1 ? n : 0, 0);
  st.node_xyz.assign(3 * static_cast<std::size_t>(n), 0.0f);
  // The offset is frozen because MAXNOD rises inside the loop. From 100, identifiers 1 and 2
  // become 101 and 102; with the moving value the second would become 103.
  const int offset = maxnod;
  for (int i = 0; i < n; ++i) {
    if (flag == 1) {
      std::int32_t id;
      if (!vtf_get_int(id) || !vtf_offset_id(id, offset, st.node_ids[i])) return 0;
      maxnod = std::max(maxnod, st.node_ids[i]);
    }
    for (int c = 0; c < 3; ++c) {
      if (!vtf_get_real(st.node_xyz[3 * static_cast<std::size_t>(i) + c])) return 0;
    }
  }
  count = n;
  return vtf_finish_read_block();
}

int vtf_read_elements(int node_offset, int& maxel, int flag, int& count, int& type) {
  VtfState& st = vtf_state();
  if (st.current != 1007) return 0;
  std::int32_t number, H, D, flag_word, n;
  float r;
  if (!(vtf_get_int(number) && vtf_get_int(H) && vtf_get_int(D) && vtf_get_ints(1) &&
        vtf_get_text80() && vtf_get_real(r) && vtf_get_real(r) && vtf_get_real(r) &&
        vtf_get_int(flag_word) && vtf_get_int(n) && vtf_get_ints(1))) {
    return 0;
  }
  const int per = flag == 1 ? 5 : 4;
  if (H != 116 || n < 0 || D != std::int64_t{20 + 4 * per} * n || D > vtf_bytes_left()) {
    return 0;
  }
  type = 5;
  st.element_words.assign(static_cast<std::size_t>(n) * per, 0);
  const int offset = maxel;
  for (int e = 0; e < n; ++e) {
    std::int32_t lead, element_type;
    if (!(vtf_get_int(lead) && vtf_get_int(element_type) && vtf_get_ints(3))) return 0;
    if (element_type != 5) return 0;  // only four-node elements are read back
    std::int32_t* rec = st.element_words.data() + static_cast<std::size_t>(e) * per;
    std::int32_t id;
    if (flag == 1) {
      if (!vtf_get_int(id) || !vtf_offset_id(id, offset, rec[0])) return 0;
      maxel = std::max(maxel, rec[0]);
      // Past the identifier, the four nodes go to REC[0..3] whether or not there is one.
      ++rec;
    }
    for (int k = 0; k < 4; ++k) {
      // Node references move by the offset that the nodes themselves had, not by the element
      // offset, so they still point at the same nodes after renumbering.
      if (!vtf_get_int(id) || !vtf_offset_id(id, node_offset, rec[k])) return 0;
    }
  }
  count = n;
  return vtf_finish_read_block();
}

int vtf_fetch_nodes(int flag, int count, std::span<std::int32_t> ids, std::span<float> xyz) {
  VtfState& st = vtf_state();
  // COUNT must be the one the read returned, and the spans must have room for it. The buffers are
  // emptied afterwards, so a model can be fetched once.
  if (flag == 1) std::copy_n(st.node_ids.begin(), count, ids.begin());
  std::copy_n(st.node_xyz.begin(), 3 * static_cast<std::size_t>(count), xyz.begin());
  st.node_ids = {};
  st.node_xyz = {};
  return 1;
}

int vtf_fetch_elements(int flag, int count, int type, std::span<std::int32_t> records) {
  VtfState& st = vtf_state();
  const int nodes = vtf_nodes_of_type(type);
  if (nodes == 0) return 0;
  // Records are buffered with four nodes and handed out at the width of TYPE. Type 9 with
  // identifiers wants 9 words and has 5, so the last four are 0; type 1 keeps the first two nodes.
  const int have = (flag == 1 ? 1 : 0) + 4, want = (flag == 1 ? 1 : 0) + nodes;
  for (int e = 0; e < count; ++e) {
    for (int w = 0; w < want; ++w) {
      records[static_cast<std::size_t>(e) * want + w] =
          w < have ? st.element_words[static_cast<std::size_t>(e) * have + w] : 0;
    }
  }
  st.element_words = {};
  return 1;
}

// ---- Entry routines ------------------------------------------------------

void vtf_create_file(std::string_view name, std::string_view title, std::string_view version, int P,
                     std::span<const std::int32_t> classes, float t0, float dt, int m1,
                     int interval, int m2, int s) {
  const std::string file = vtf_trim_name(name, static_cast<int>(name.size()));
  // Set ahead of the descriptions below, whose block numbers are spaced by it.
  vtf_state().P = P;
  if (!vtf_open_write(file)) {
    vtf_two_line_message("Error creating VTF file:", file);
    return;
  }
  if (!vtf_write_internal_string(vtf_trim_name(version, static_cast<int>(version.size())))) {
    vtf_message("Error writing *INTERNALSTRING block");
    return;
  }
  if (!vtf_write_geometry(P, vtf_trim_name(title, static_cast<int>(title.size())))) {
    vtf_message("Error writing *GLVIEWGEOMETRY block");
    return;
  }
  // Without stored steps there is nothing to describe, and the file holds just the text and
  // geometry blocks.
  if (s < 1) return;
  constexpr std::array<std::array<int, 2>, 8> kDescriptions{
      {{1, 8}, {1, 9}, {1, 10}, {1, 11}, {1, 12}, {1, 13}, {3, 7}, {3, 2}}};
  for (const auto& [result_class, kind] : kDescriptions) {
    if (!vtf_write_result_description(result_class, P, kind, t0, dt, m1, interval, m2, s,
                                      classes)) {
      vtf_message("Error writing *GLVIEWSCALAR block");
      return;
    }
  }
}

void vtf_put_transformation_description(int P, int T, int offset, float t0, float dt, int m1,
                                        int interval, int m2, int s) {
  // Stored before the block is written, because the numbers listed in it depend on T.
  vtf_state().T = T;
  if (!vtf_write_transformation_description(P, T, offset, t0, dt, m1, interval, m2, s)) {
    vtf_message("Error writing *GLVIEWTRANSFORMATION block");
  }
}

void vtf_put_cross_section(float first, float second, int segment) {
  if (!vtf_write_cross_section(first, second, segment)) vtf_message("Error writing cross sections");
}

void vtf_put_part(int part, int flag, int nnod, std::span<const std::int32_t> ids,
                  std::span<const float> xyz, int type, int nel,
                  std::span<const std::int32_t> props, std::span<const std::int32_t> records) {
  // Nodes and elements both take the part's number as their block number, and the elements name
  // their node block by it. If the nodes fail, the elements are not written.
  if (!vtf_write_nodes(xyz, nnod, part, flag, ids)) {
    vtf_message("Error writing nodes");
    return;
  }
  if (!vtf_write_elements(records, nel, part, part, flag, type, props)) {
    vtf_message("Error writing elements");
  }
}

void vtf_put_scalar(std::span<const float> values, int count, int part, int increment, int kind) {
  if (!vtf_write_results(1, values, count, vtf_result_block_number(kind, part, increment), part,
                         1)) {
    vtf_message("Error writing scalar result");
  }
}

void vtf_put_vector(std::span<const float> values, int count, int part, int increment, int kind) {
  if (!vtf_write_results(3, values, count, vtf_result_block_number(kind, part, increment), part,
                         0)) {
    vtf_message("Error writing vector result");
  }
}

void vtf_put_transformation(std::span<const double> twelve, int part, int increment) {
  if (!vtf_write_transformation_result(twelve, part, vtf_transformation_number(part, increment))) {
    vtf_message("Error writing transformation result");
  }
}

void vtf_close_file() {
  vtf_close_write();
}

void vtf_open_model(std::string_view name, int& status) {
  const std::string file = vtf_trim_name(name, static_cast<int>(name.size()));
  if (!vtf_open_read(file)) {
    // Opening can fail with the stream already open, for instance on a file shorter than five
    // words. Without this close the next model would be refused as already open.
    vtf_close_read();
    vtf_two_line_message("Error opening VTF file:", file);
    status = -1;
    return;
  }
  // Both blocks are optional, but must be passed in this order to reach the nodes. A result of 0
  // is not tested here: the current identifier then stays on that block and vtf_read_nodes fails
  // on it.
  if (vtf_state().current == 1022) vtf_read_internal_string();
  if (vtf_state().current == 1008) vtf_read_geometry();
  status = 0;
}

void vtf_read_model(int flag, int& maxnod, int& maxel, int& nnod, int& type, int& nel) {
  // Taken before vtf_read_nodes raises MAXNOD, since the elements' node references need the old
  // value.
  const int node_offset = maxnod;
  nnod = nel = 0;
  type = 5;
  if (!vtf_read_nodes(maxnod, flag, nnod)) {
    nnod = 0;
    vtf_message("Error reading nodes");
    return;
  }
  if (!vtf_read_elements(node_offset, maxel, flag, nel, type)) {
    // Zero counts tell the caller that there is no model to fetch, even if the nodes themselves
    // were read.
    nnod = nel = 0;
    vtf_message("Error reading elements");
  }
}

void vtf_fetch_model(int flag, int nnod, int type, int nel, std::span<std::int32_t> ids,
                     std::span<float> xyz, std::span<std::int32_t> records) {
  vtf_fetch_nodes(flag, nnod, ids, xyz);
  if (!vtf_fetch_elements(flag, nel, type, records)) vtf_message("Error fetching elements");
}

void vtf_close_model() {
  vtf_close_read();
}

void vtf_reset() {
  // Both streams are closed first, since assigning a fresh state would drop their handles while
  // still open.
  vtf_close_write();
  vtf_close_read();
  vtf_state() = VtfState{};
}

}  // namespace tendra
