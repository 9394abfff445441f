#include "database/named_arrays.h"

#include <algorithm>

#include "database/control_data.h"
#include "database/dms_messages.h"
#include "database/numbered_arrays.h"
#include "database/release_compact.h"
#include "database/work_array.h"

namespace tendra {

using namespace dms;

namespace {

constexpr std::int32_t kGroup[4] = {1000000, 10000, 100, 1};

void name_error(std::span<std::int32_t> mcm, int code, std::string_view name, int i1, int label) {
  DMSERN(code, name, i1, 0, label, word(mcm, 4), word(mcm, 3));
}

// Encodes `name`; false after a reported error.
bool encode(std::span<std::int32_t> mcm, std::string_view name, int label, std::int32_t& c1,
            std::int32_t& c2) {
  c1 = 0;
  c2 = 0;
  if (name.size() >= 9) {
    name_error(mcm, 11, name, 0, label);
    return false;
  }
  // An empty name would carry the code of an unnamed array.
  if (name.empty()) {
    name_error(mcm, 12, name, 0, label);
    return false;
  }
  const std::span<std::int32_t> t = name_table(mcm);
  const bool upper = !t.empty() && t[1] == 1;
  for (std::size_t i = 0; i < name.size(); ++i) {
    int c = static_cast<unsigned char>(name[i]);
    if (c < 33 || c > 126) {
      name_error(mcm, 12, name, 0, label);
      return false;
    }
    if (upper && c >= 97 && c <= 122) c -= 32;
    (i < 4 ? c1 : c2) += (c - 30) * kGroup[i % 4];
  }
  return true;
}

// Codes of NAME; false, after report 51 of the name, when NAME has none.
bool name_codes(std::span<std::int32_t> mcm, std::string_view name, int label, std::int32_t& c1,
                std::int32_t& c2) {
  if (encode(mcm, name, label, c1, c2)) return true;
  name_error(mcm, 51, name, 0, label);
  return false;
}

// Decodes c1, c2 into `name`; false after a reported error.
bool decode(std::span<std::int32_t> mcm, std::int32_t c1, std::int32_t c2, int label,
            std::string& name, int& nchar) {
  name.assign(8, ' ');
  nchar = 0;
  const std::int32_t parts[2] = {c1, c2};
  for (int p = 0; p < 2; ++p) {
    if (p == 1 && c2 <= 0) break;
    for (int g = 0; g < 4; ++g) {
      const std::int32_t d = g == 0 ? parts[p] / kGroup[0] : (parts[p] / kGroup[g]) % 100;
      if (d == 0) return true;
      const std::int32_t c = d + 30;
      if (c < 33 || c > 126) {
        name_error(mcm, 13, "", c, label);
        return false;
      }
      name[static_cast<std::size_t>(nchar++)] = static_cast<char>(c);
    }
  }
  return true;
}

}  // namespace

std::span<std::int32_t> name_table(std::span<std::int32_t> MCM) {
  const std::int64_t t = mcp(MCM, 5);
  const std::int64_t len = 2 * static_cast<std::int64_t>(nla(MCM));
  if (t <= 0 || !inside(MCM, t, len)) return {};
  return MCM.subspan(static_cast<std::size_t>(t - 1), static_cast<std::size_t>(len));
}

void DMSANN(std::span<std::int32_t> MCM, int NUMOPT, int LETTER, int LABEL) {
  const std::int64_t n = nla(MCM);
  const std::int64_t len = word(MCM, 2);
  const bool in_order = word(MCM, 1) == 2 * n && mcp(MCM, 5) == 0 &&
                        (len == 3 * n || len == 5 * n) && mcp(MCM, 1) == len + 1;
  if (!in_order) {
    name_error(MCM, 14, "", 0, LABEL);
    return;
  }
  const std::int64_t need = len + 2 * n + 1;
  if (need > mcp(MCM, 2)) {
    name_error(MCM, 15, "", static_cast<int>(need - mcp(MCM, 2)), LABEL);
    return;
  }
  const std::int64_t t = mcp(MCM, 1);
  mcp(MCM, 5) = static_cast<std::int32_t>(t);
  mcp(MCM, 1) = static_cast<std::int32_t>(t + 2 * n);
  word(MCM, 2) = static_cast<std::int32_t>(len + 2 * n);
  if (mcp(MCM, 3) < mcp(MCM, 1)) mcp(MCM, 3) = mcp(MCM, 1);
  // With the zero flag "off" the opening cleared only the control data.
  if (word(MCM, 5) == 1) clear_words(MCM, t, 2 * n);
  word(MCM, t) = NUMOPT == 1 ? 11 : 0;
  word(MCM, t + 1) = LETTER;
  word(MCM, t + 2) = 10;
}

void DMSNCD(std::span<std::int32_t> MCM, std::string_view NAME, int LABEL, std::int32_t& C1,
            std::int32_t& C2) {
  encode(MCM, NAME, LABEL, C1, C2);
}

void DMSDCD(std::span<std::int32_t> MCM, std::int32_t C1, std::int32_t C2, int LABEL,
            std::string& NAME, int& NCHAR) {
  decode(MCM, C1, C2, LABEL, NAME, NCHAR);
}

void DMSGCD(std::span<const std::int32_t> T, int N, std::int32_t& C1, std::int32_t& C2) {
  C1 = word_or_zero(T, 2 * static_cast<std::int64_t>(N) - 1);
  C2 = word_or_zero(T, 2 * static_cast<std::int64_t>(N));
}

void DMSSCD(int N, std::int32_t C1, std::int32_t C2, std::span<std::int32_t> T) {
  word(T, 2 * static_cast<std::int64_t>(N) - 1) = C1;
  word(T, 2 * static_cast<std::int64_t>(N)) = C2;
}

int DMSSRC(std::span<const std::int32_t> T, std::int32_t C1, std::int32_t C2) {
  const std::int64_t last = std::min<std::int64_t>(word_or_zero(T, 3), size_of(T) / 2);
  for (std::int64_t k = 11; k <= last; ++k) {
    if (T[static_cast<std::size_t>(2 * k - 2)] == C1 &&
        T[static_cast<std::size_t>(2 * k - 1)] == C2)
      return static_cast<int>(k);
  }
  return 0;
}

void DMSDFN(std::span<std::int32_t> MCM, std::string_view NAME, int N, int NEL, int NWPE,
            int LABEL) {
  std::int32_t c1 = 0;
  std::int32_t c2 = 0;
  if (!name_codes(MCM, NAME, LABEL, c1, c2)) return;
  const std::span<std::int32_t> t = name_table(MCM);
  const int n = nla(MCM);
  if (N == 0) {
    const int next = t.empty() ? 0 : t[0];
    if (next <= 10) {
      name_error(MCM, 16, NAME, 0, LABEL);
      return;
    }
    if (next > n) {
      name_error(MCM, 18, NAME, n, LABEL);
      return;
    }
    if (const int k = DMSSRC(t, c1, c2); k != 0) {
      name_error(MCM, 17, NAME, k, LABEL);
      return;
    }
    int st = 0;
    DMSDEF(MCM, next, NEL, NWPE, LABEL, st);
    if (st != 0) return;
    DMSSCD(next, c1, c2, t);
    t[2] = next;
    t[0] = next + 1;
    return;
  }
  if (N < 11 || N > n) {
    name_error(MCM, 21, NAME, N, LABEL);
    return;
  }
  if (t.empty() || mel(MCM, N) < 0) {
    name_error(MCM, 20, NAME, 0, LABEL);
    return;
  }
  const int k = DMSSRC(t, c1, c2);
  if (mel(MCM, N) >= 1) {
    if (k != 0 && k != N) {
      name_error(MCM, 17, NAME, k, LABEL);
      return;
    }
  } else {
    if (t[0] != 0) {
      name_error(MCM, 19, NAME, 0, LABEL);
      return;
    }
    if (k != 0) {
      name_error(MCM, 17, NAME, k, LABEL);
      return;
    }
  }
  int st = 0;
  DMSDEF(MCM, N, NEL, NWPE, LABEL, st);
  if (st != 0) {
    name_error(MCM, 51, NAME, 0, LABEL);
    return;
  }
  DMSSCD(N, c1, c2, t);
  // Searches stop at T(3): a name given to a higher number must raise it.
  if (t[2] < N) t[2] = N;
}

int DMSNUM(std::span<std::int32_t> MCM, std::string_view NAME, int LABEL) {
  std::int32_t c1 = 0;
  std::int32_t c2 = 0;
  if (!name_codes(MCM, NAME, LABEL, c1, c2)) return 0;
  return DMSSRC(name_table(MCM), c1, c2);
}

int DMSINM(std::span<std::int32_t> MCM, std::string_view NAME, int ITEM) {
  const std::int32_t count = word(MCM, 3);
  const std::int32_t unit = word(MCM, 4);
  word(MCM, 4) = 0;
  int result = -1;
  std::int32_t c1 = 0;
  std::int32_t c2 = 0;
  if (encode(MCM, NAME, 0, c1, c2)) {
    const int k = DMSSRC(name_table(MCM), c1, c2);
    if (k != 0) result = DMSINF(MCM, k, ITEM);
  }
  word(MCM, 3) = count;
  word(MCM, 4) = unit;
  return result;
}

int DMSPNM(std::span<std::int32_t> MCM, std::string_view NAME, int LABEL) {
  std::int32_t c1 = 0;
  std::int32_t c2 = 0;
  if (!name_codes(MCM, NAME, LABEL, c1, c2)) return 0;
  const int k = DMSSRC(name_table(MCM), c1, c2);
  if (k == 0 || mel(MCM, k) == 0) {
    name_error(MCM, 24, NAME, 0, LABEL);
    return 0;
  }
  const std::int64_t p = mcp(MCM, k);
  const std::int64_t w = mel(MCM, k);
  if (p < 0 || (p != 0 && (p - 1) % w != 0)) {
    name_error(MCM, 25, NAME, 0, LABEL);
    return 0;
  }
  if (p != 0) return static_cast<int>((p - 1) / w + 1);
  int st = 0;
  int iadr = 0;
  ARRPLC(MCM, k, iadr, LABEL, st);
  if (st != 0) {
    name_error(MCM, 51, NAME, 0, LABEL);
    return 0;
  }
  return iadr;
}

void DMSGNM(std::span<std::int32_t> MCM, int N, int LABEL, std::string& NAME, int& NCHAR) {
  NAME.assign(8, ' ');
  NCHAR = 0;
  if (N < 11 || N > nla(MCM)) {
    name_error(MCM, 23, "", N, LABEL);
    return;
  }
  std::int32_t c1 = 0;
  std::int32_t c2 = 0;
  DMSGCD(name_table(MCM), N, c1, c2);
  if (!decode(MCM, c1, c2, LABEL, NAME, NCHAR)) {
    name_error(MCM, 51, std::string_view(NAME).substr(0, static_cast<std::size_t>(NCHAR)), 0,
               LABEL);
  }
}

void DMSRLN(std::span<std::int32_t> MCM, std::string_view NAME, int LABEL) {
  const int k = DMSNUM(MCM, NAME, LABEL);
  if (k < 11) {
    name_error(MCM, 22, NAME, 0, LABEL);
    return;
  }
  int st = 0;
  DMSREL(MCM, k, LABEL, st);
  if (st != 0) name_error(MCM, 51, NAME, 0, LABEL);
}

int DMSMOD(std::span<std::int32_t> MCM) {
  int dummy = 0;
  const std::int32_t m9 = word(MCM, 9);
  if (m9 < 0) {
    report(MCM, 13, 0, 0, 0, 0, dummy);
    return 0;
  }
  const int tens = m9 > 0 ? 10 : 0;
  const std::int32_t p5 = mcp(MCM, 5);
  if (p5 == 0) return tens + 3;
  const std::span<std::int32_t> t = name_table(MCM);
  if (p5 < 0 || t.empty() || (t[0] >= 1 && t[0] <= 10) || t[0] < 0) {
    report(MCM, 13, 0, 0, 0, 0, dummy);
    return tens;
  }
  return tens + (t[0] > 10 ? 1 : 2);
}

}  // namespace tendra
