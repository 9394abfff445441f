#include "database/namespaces.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>
#include <vector>

#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/packed_text.h"
#include "base/units.h"

namespace tendra {

namespace {

constexpr std::int32_t kMarker = 123456789;
// Largest storage of one namespace, in words.
constexpr std::int64_t kMaxWords = std::numeric_limits<std::int32_t>::max();

// Table row of one namespace: capacity, words per text, identifiers present,
// integers per identifier (NT(1..4, K)).
struct Row {
  std::int32_t capacity = 0;
  std::int32_t nwchid = 0;
  std::int32_t nid = 0;
  std::int32_t nint = 0;
  std::int64_t stride() const { return std::int64_t{nwchid} + nint; }
};

// The process-wide identifier-table store.
struct NamespaceStore {
  bool initialised = false;
  int nmax = 0;
  std::vector<Row> rows;
  std::vector<std::vector<std::int32_t>> storage;
};

NamespaceStore& store() {
  static NamespaceStore s;
  return s;
}

Row& row(int K) {
  return store().rows[static_cast<std::size_t>(K - 1)];
}
std::vector<std::int32_t>& words(int K) {
  return store().storage[static_cast<std::size_t>(K - 1)];
}

// Checks shared by the operations on one namespace; `want_free` for NSPALC.
int check(int K, bool want_free = false) {
  const NamespaceStore& s = store();
  if (!s.initialised) return -1;
  if (K < 1 || K > s.nmax) return -10;
  const bool free = row(K).capacity == 0;
  if (free != want_free) return -11;
  return 0;
}

// Storage of `n` words, or false when it cannot be had.
bool allocate(std::vector<std::int32_t>& v, std::int64_t n) {
  if (n < 0 || n > kMaxWords) return false;
  try {
    std::vector<std::int32_t> fresh(static_cast<std::size_t>(n), 0);
    v.swap(fresh);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool allocate_table(int nmax) {
  NamespaceStore& s = store();
  try {
    s.rows.assign(static_cast<std::size_t>(nmax), Row{});
    s.storage.assign(static_cast<std::size_t>(nmax), {});
  } catch (const std::bad_alloc&) {
    s.rows.clear();
    s.storage.clear();
    return false;
  }
  s.nmax = nmax;
  return true;
}

// Word offset (from 0) of identifier I of namespace K.
std::size_t offset(int K, int I) {
  return static_cast<std::size_t>(row(K).stride() * (I - 1));
}

// The words of identifier I of namespace K: its packed text, then its integers.
struct Identifier {
  std::span<std::int32_t> text;
  std::span<std::int32_t> integers;
};
Identifier identifier(int K, int I) {
  const Row& r = row(K);
  const std::span<std::int32_t> w =
      std::span<std::int32_t>(words(K)).subspan(offset(K, I), static_cast<std::size_t>(r.stride()));
  return {w.first(static_cast<std::size_t>(r.nwchid)),
          w.subspan(static_cast<std::size_t>(r.nwchid))};
}

// Integer word J of identifier I of namespace K; null, with IERR set as
// NSPPTI and NSPGTI give it, when K, I or J is out of bounds.
std::int32_t* integer_word(int J, int I, int K, int& IERR) {
  IERR = check(K);
  if (IERR != 0) return nullptr;
  const Row& r = row(K);
  if (I < 1 || I > r.nid || J < 1 || J > r.nint) {
    IERR = -20;
    return nullptr;
  }
  return &identifier(K, I).integers[static_cast<std::size_t>(J - 1)];
}

std::int64_t image_length() {
  const NamespaceStore& s = store();
  std::int64_t n = 4 * std::int64_t{s.nmax} + 4;
  for (const Row& r : s.rows) n += std::int64_t{r.nid} * r.stride();
  return n;
}

}  // namespace

void NSPINI(int NMAX, int& IERR) {
  if (store().initialised) {
    IERR = -1;
    return;
  }
  if (!allocate_table(std::max(NMAX, 0))) {
    IERR = -2;
    return;
  }
  store().initialised = true;
  IERR = 0;
}

void NSPALC(int K, int capacity, int nwchid, int nint, int& IERR) {
  IERR = check(K, true);
  if (IERR != 0) return;
  if (capacity < 1) {
    IERR = -13;
    return;
  }
  if (nwchid < 1 || nint < 0) {
    IERR = -12;
    return;
  }
  if (!allocate(words(K), std::int64_t{capacity} * (std::int64_t{nwchid} + nint))) {
    IERR = -2;
    return;
  }
  row(K) = Row{capacity, nwchid, 0, nint};
}

void NSPADD(std::string_view TEXT, int& INDEX, int K, int& IERR) {
  IERR = check(K);
  if (IERR != 0) return;
  Row& r = row(K);
  const std::int64_t n = std::int64_t{r.nid} + 1;
  if (n > r.capacity) {
    const std::int64_t grown = std::max<std::int64_t>(r.capacity + r.capacity / 2 + 1, n);
    std::vector<std::int32_t> bigger;
    if (grown > std::numeric_limits<std::int32_t>::max() || !allocate(bigger, grown * r.stride())) {
      IERR = -2;
      return;
    }
    std::copy(words(K).begin(), words(K).end(), bigger.begin());
    words(K).swap(bigger);
    r.capacity = static_cast<std::int32_t>(grown);
  }
  r.nid = static_cast<std::int32_t>(n);
  const Identifier id = identifier(K, r.nid);
  pack_text(TEXT, id.text);
  std::ranges::fill(id.integers, 0);
  INDEX = r.nid;
}

void NSPPTI(std::int32_t VALUE, int J, int I, int K, int& IERR) {
  if (std::int32_t* w = integer_word(J, I, K, IERR)) *w = VALUE;
}

void NSPGTI(std::int32_t& VALUE, int J, int I, int K, int& IERR) {
  if (const std::int32_t* w = integer_word(J, I, K, IERR)) VALUE = *w;
}

void NSPGET(int I, std::string& TEXT, int K, int& IERR) {
  IERR = check(K);
  if (IERR == 0 && (I < 1 || I > row(K).nid)) IERR = -20;
  if (IERR == -10) return;
  const std::size_t field = TEXT.size();
  if (IERR != 0) {
    TEXT.assign(field, ' ');
    return;
  }
  TEXT = fixed_width(unpack_text(identifier(K, I).text), field);
}

int NSPFND(std::string_view TEXT, int K) {
  if (const int code = check(K); code != 0) return code;
  const Row& r = row(K);
  std::vector<std::int32_t> key(static_cast<std::size_t>(r.nwchid));
  pack_text(TEXT, key);
  for (int i = 1; i <= r.nid; ++i) {
    if (std::ranges::equal(key, identifier(K, i).text)) return i;
  }
  return 0;
}

bool NSPHAS(std::string_view TEXT, int K) {
  return NSPFND(TEXT, K) > 0;
}

bool NSPVLD(int I, int K) {
  return check(K) == 0 && I >= 1 && I <= row(K).nid;
}

int NSPNID(int K) {
  const NamespaceStore& s = store();
  if (!s.initialised || K < 1 || K > s.nmax) return 0;
  return row(K).capacity == 0 ? 0 : row(K).nid;
}

void NSPSIZ(int& LENGTH, int& IERR) {
  if (!store().initialised) {
    IERR = -1;
    return;
  }
  LENGTH = static_cast<int>(std::min<std::int64_t>(image_length(), kMaxWords));
  IERR = 0;
}

void NSPIMG(std::span<std::int32_t> IMAGE, int& IERR) {
  const NamespaceStore& s = store();
  if (!s.initialised) {
    IERR = -1;
    return;
  }
  const std::int64_t length = image_length();
  if (length > static_cast<std::int64_t>(IMAGE.size())) {
    IERR = -30;
    return;
  }
  std::size_t p = 0;
  IMAGE[p++] = kMarker;
  IMAGE[p++] = s.nmax;
  for (const Row& r : s.rows) {
    IMAGE[p++] = r.capacity;
    IMAGE[p++] = r.nwchid;
    IMAGE[p++] = r.nid;
    IMAGE[p++] = r.nint;
  }
  for (int K = 1; K <= s.nmax; ++K) {
    const std::size_t n = static_cast<std::size_t>(std::int64_t{row(K).nid} * row(K).stride());
    std::copy_n(words(K).begin(), n, IMAGE.begin() + static_cast<std::ptrdiff_t>(p));
    p += n;
  }
  IMAGE[p] = static_cast<std::int32_t>(p + 1);
  IMAGE[p + 1] = kMarker;
  IERR = 0;
}

void NSPRST(std::span<const std::int32_t> IMAGE, int& IERR) {
  NamespaceStore& s = store();
  if (s.initialised) {
    IERR = -1;
    return;
  }
  const auto size = static_cast<std::int64_t>(IMAGE.size());
  auto at = [&](std::int64_t p) { return IMAGE[static_cast<std::size_t>(p - 1)]; };
  if (size < 4 || at(1) != kMarker) {
    IERR = -30;
    return;
  }
  const std::int64_t nmax = at(2);
  if (nmax < 0 || 4 * nmax + 4 > size) {
    IERR = -30;
    return;
  }
  if (!allocate_table(static_cast<int>(nmax))) {
    IERR = -2;
    return;
  }
  auto fail = [&](int code) {
    s.rows.clear();
    s.storage.clear();
    s.nmax = 0;
    IERR = code;
  };
  std::int64_t p = 4 * nmax + 3;
  for (int K = 1; K <= nmax; ++K) {
    const std::int64_t r0 = 3 + 4 * std::int64_t{K - 1};
    Row r{at(r0), at(r0 + 1), at(r0 + 2), at(r0 + 3)};
    if (r.nid < 0 || r.nwchid < 0 || r.nint < 0 || (r.nid > 0 && r.nwchid < 1)) {
      fail(-30);
      return;
    }
    r.capacity = r.nid;
    row(K) = r;
    const std::int64_t a = std::int64_t{r.nid} * r.stride();
    if (a == 0) continue;
    // The identifier words and the two trailer words must lie in the image.
    if (a > size - p - 1) {
      fail(-30);
      return;
    }
    if (!allocate(words(K), a)) {
      fail(-2);
      return;
    }
    std::copy_n(IMAGE.begin() + static_cast<std::ptrdiff_t>(p - 1), a, words(K).begin());
    p += a;
  }
  if (p + 1 > size || at(p) != p || at(p + 1) != kMarker) {
    fail(-30);
    return;
  }
  s.initialised = true;
  IERR = 0;
}

void NSPDEL(int K, int& IERR) {
  const NamespaceStore& s = store();
  if (!s.initialised || K < 1 || K > s.nmax || row(K).capacity == 0) return;
  std::vector<std::int32_t>().swap(words(K));
  row(K) = Row{};
  IERR = 0;
}

void NSPFRE() {
  store() = NamespaceStore{};
}

void NSPLST(int LUNIT, int& IERR) {
  int length = 0;
  NSPSIZ(length, IERR);
  if (IERR != 0) return;
  bool ok = true;
  auto put = [&](const std::string& line) {
    if (ok && unit_write(LUNIT, line) != 0) ok = false;
  };
  const NamespaceStore& s = store();
  const std::string rule = " " + std::string(55, '-');
  put("");
  put("");
  put("    N A M E S P A C E  C O N T E N T S");
  put("");
  put(Line().A(" Number of namespaces:        ").I(s.nmax, 6).str());
  put(Line().A(" Number of words for storage: ").I(length, 6).str());
  for (int K = 1; K <= s.nmax && ok; ++K) {
    const Row& r = row(K);
    put("");
    put(rule);
    put(Line().A(" - Namespace:").I(K, 6).X(36).A("-").str());
    put(rule);
    put("");
    put(Line().A("  nwchid    :").I(r.nwchid, 6).str());
    put(Line().A("  nint      :").I(r.nint, 6).str());
    put(Line().A("  # id      :").I(r.nid, 6).str());
    put(Line().A("  max # id  :").I(r.capacity, 6).str());
    put("");
    for (int i = 1; i <= r.nid && ok; ++i) {
      const Identifier id = identifier(K, i);
      Line l;
      l.A("  id").I(i, 3).A("     : '").A(trim_trailing(unpack_text(id.text))).A("'");
      for (const std::int32_t v : id.integers) l.I(v, 6);
      put(l.str());
    }
  }
  IERR = ok ? 0 : -40;
}

}  // namespace tendra
