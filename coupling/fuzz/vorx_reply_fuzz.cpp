// Fuzz target: arbitrary bytes as the external simulator's reply, stored and
// read back field by field as text, integers and reals in an order the input
// chooses, then echoed through the message builder. Checks that a getter
// that succeeds never hands out an infinite or undefined real, that the
// field count stays within the reply, and that the builder's length and copy
// agree.
// Seeds: the builder's own messages for one and two simulator bodies, with
// and without the terminator, and a reply in the layout the exchange reads.
// Built and run by scripts/fuzz.
// Libraries: coupling
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "coupling/vorx_codec.h"

namespace tendra {
namespace {

// The three records of one simulator body as the exchange builds them.
void build_body(int k, int step, int thrusters) {
  VORX_PUT_TEXT("$NEWMD");
  VORX_PUT_INT(k);
  VORX_PUT_INT(step);
  VORX_PUT_REAL(12.5F);
  VORX_PUT_REAL(57.29578F);
  VORX_END_RECORD();
  VORX_PUT_TEXT("$NENMD");
  VORX_PUT_INT(k);
  VORX_PUT_INT(step);
  for (const float v : {100.25F, -3.5F, 0.0F, 1.0F, -2.0F, 179.9F}) VORX_PUT_REAL(v);
  VORX_END_RECORD();
  VORX_PUT_TEXT("$NEPMD");
  VORX_PUT_INT(k);
  VORX_PUT_INT(step);
  for (int t = 0; t < 8; ++t) {
    VORX_PUT_REAL(t < thrusters ? 2.5E5F * static_cast<float>(t + 1) : 0.0F);
    VORX_PUT_REAL(t < thrusters ? 45.0F * static_cast<float>(t) : 0.0F);
  }
  VORX_END_RECORD();
}

std::string built_message(int bodies) {
  int cap = 1024;
  VORX_BEGIN(cap);
  for (int k = 1; k <= bodies; ++k) build_body(k, 3, k + 1);
  int len = 0;
  VORX_LENGTH(len);
  std::string out(static_cast<std::size_t>(len > 0 ? len : 0), ' ');
  VORX_COPY_MESSAGE(out, len);
  return out;
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  const std::string one = built_message(1);
  const std::string two = built_message(2);
  fuzz::add_seed_bytes(corpus, "one_body", one.data(), one.size());
  const std::string one_star = one + "*" + std::string(20, ' ');
  fuzz::add_seed_bytes(corpus, "one_body_star", one_star.data(), one_star.size());
  const std::string two_star = two + "*";
  fuzz::add_seed_bytes(corpus, "two_bodies_star", two_star.data(), two_star.size());
  // The reply layout: name, ordinal, unused integer, eight pairs.
  std::string reply = "$NEPMD,1,0";
  for (int t = 0; t < 8; ++t) reply += ",1.5E5,-90.0";
  reply += "*   ";
  fuzz::add_seed_bytes(corpus, "reply", reply.data(), reply.size());
  vorx_codec_reset();
}

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  // The first byte, when there is one, also steers the reads.
  const unsigned plan = size > 0 ? data[0] : 0U;
  int ierr = 0;
  // A length beyond the reply is cut to it.
  VORX_STORE_REPLY(reply, static_cast<int>(size) + static_cast<int>(plan % 3), ierr);
  check(ierr == 0 || ierr == -2);
  int count = -1;
  VORX_FIELD_COUNT(count);
  check(count >= 0 && static_cast<std::size_t>(count) <= size);

  std::vector<std::string> texts;
  for (int pass = 0; pass < 2; ++pass) {
    VORX_REWIND_REPLY();
    for (int k = 0; k <= count; ++k) {
      const unsigned how = (plan >> (2 * (k % 4))) + static_cast<unsigned>(pass + k);
      int st = 7;
      if (how % 4 == 0) {
        std::string t(1 + (k * 7) % 60, '#');
        const std::size_t width = t.size();
        VORX_GET_TEXT(t, st);
        check(t.size() == width);
        if (st == 0 && pass == 0) texts.push_back(t);
      } else if (how % 4 == 1) {
        std::int32_t v = 0;
        VORX_GET_INT(v, st);
      } else if (how % 4 == 2) {
        float v = 1.0F;
        VORX_GET_REAL(v, st);
        if (st == 0) check(std::isfinite(v));
      } else {
        VORX_SKIP_FIELD(st);
      }
      // Only the read past the last field fails for want of a field.
      check(st == 0 || st == -2 || (st == -1 && k == count));
    }
  }

  // The texts go back out as one record.
  int cap = static_cast<int>(plan % 40);
  VORX_BEGIN(cap);
  check(cap >= 10);
  for (const std::string& t : texts) VORX_PUT_TEXT(t);
  if (!texts.empty()) VORX_END_RECORD();
  int len = 0;
  VORX_LENGTH(len);
  check(len >= -1 && len <= 25 * static_cast<int>(texts.size()));
  std::string out(static_cast<std::size_t>(len > 0 ? len : 0) + 3, '?');
  VORX_COPY_MESSAGE(out, static_cast<int>(out.size()));
  check(out.substr(out.size() - 3) == "   ");
  if (len > 0) check(out[static_cast<std::size_t>(len - 1)] == '\r');
  return 0;
}
