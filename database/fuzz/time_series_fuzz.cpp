// Fuzz target: arbitrary bytes as a time-series file, opened by OPNTSF and
// asked, series by series, for the dimensions of each version (GTSDIM) and
// read (RTS) into arrays of the size asked for and of a smaller size, each
// read that reports no failure compared with the file's words; then closed
// by CLSTSF.
// Seeds: files in the layout of the time-series writer (key record,
// directory, version tables, parts A to D on whole records), one with
// several series and versions and one with a single sample.
// Built and run by scripts/fuzz.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/fuzz/fuzz_support.h"
#include "base/packed_text.h"
#include "base/units.h"
#include "database/time_series.h"

namespace tendra {
namespace {

constexpr int kSeriesFile = 28;
constexpr int kMsg = 29;
constexpr int kSeries = 512;
constexpr int kVersions = 102;
constexpr int kDirectoryWords = 512;
constexpr int kTableWords = 5 * kVersions;
// Room of the reader's arrays: more is asked for with -7, a path of its own.
constexpr int kRoom = 1 << 16;

const fuzz::PrivateDir& dir() {
  return fuzz::process_dir("tsffuzz");
}

struct Version {
  float dt = 0.1f;
  int header = 0;
  int samples = 0;
};

int records_of(std::size_t words) {
  return static_cast<int>((words + kRecordWords - 1) / kRecordWords);
}

// The file as the writer lays it out: key in record 1, the directory from
// record 2, then per series its version table and the parts of each
// version, every structure from a record of its own.
std::vector<std::int32_t> time_series_file(const std::map<int, std::map<int, Version>>& series) {
  std::vector<std::int32_t> file(kRecordWords, 0);
  const auto put = [&](int rec, const std::vector<std::int32_t>& words) {
    const std::size_t at = static_cast<std::size_t>(rec - 1) * kRecordWords;
    file.resize(std::max(file.size(), at + kRecordWords * static_cast<std::size_t>(
                                                             records_of(words.size()))), 0);
    std::copy(words.begin(), words.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
  };
  std::vector<std::int32_t> key(25, 0);
  key[0] = 2;
  key[1] = pack4("TSF ");
  key[2] = pack4(" 2.1");
  put(1, key);
  std::vector<std::int32_t> directory(kDirectoryWords, 0);
  int next = 2 + records_of(kDirectoryWords);
  for (const auto& [s, versions] : series) {
    directory[static_cast<std::size_t>(s - 1)] = next;
    const int table_rec = next;
    std::vector<std::int32_t> table(kTableWords, 0);
    next += records_of(kTableWords);
    for (const auto& [ver, v] : versions) {
      const int part_a = 5;
      std::vector<std::int32_t> part_b = {std::bit_cast<std::int32_t>(v.dt), 12345};
      std::vector<std::int32_t> header(static_cast<std::size_t>(v.header));
      for (int k = 0; k < v.header; ++k) header[static_cast<std::size_t>(k)] = 100 + k;
      std::vector<std::int32_t> samples(static_cast<std::size_t>(v.samples));
      for (int k = 0; k < v.samples; ++k)
        samples[static_cast<std::size_t>(k)] = std::bit_cast<std::int32_t>(0.25f * (k + 1));
      std::int32_t* e = &table[static_cast<std::size_t>(5 * (ver - 1))];
      e[0] = next;
      e[1] = part_a;
      e[2] = static_cast<std::int32_t>(part_b.size());
      e[3] = v.header;
      e[4] = v.samples;
      put(next, std::vector<std::int32_t>(part_a, 77));
      next += records_of(part_a);
      put(next, part_b);
      next += records_of(part_b.size());
      put(next, header);
      next += records_of(header.size());
      put(next, samples);
      next += records_of(samples.size());
    }
    put(table_rec, table);
  }
  put(2, directory);
  return file;
}

void write_seeds(const std::filesystem::path& corpus) {
  if (corpus.empty()) return;
  const std::vector<std::int32_t> waves = time_series_file({
      {1, {{1, {0.1f, 3, 40}}, {2, {0.2f, 0, 5}}}},
      {12, {{3, {0.05f, 130, 130}}}},
      {kSeries, {{kVersions, {0.5f, 1, 1}}}},
  });
  fuzz::add_seed_bytes(corpus, "waves.ts", waves.data(), 4 * waves.size());
  const std::vector<std::int32_t> one = time_series_file({{2, {{1, {1.0f, 1, 1}}}}});
  fuzz::add_seed_bytes(corpus, "one.ts", one.data(), 4 * one.size());
}

// Word k (from 0) of the input; 0 beyond its end.
std::int32_t word_of(const std::uint8_t* data, std::size_t size, std::int64_t k) {
  std::int32_t w = 0;
  if (k >= 0 && 4 * static_cast<std::uint64_t>(k) + 4 <= size) std::memcpy(&w, data + 4 * k, 4);
  return w;
}

// Whether words first .. first + n - 1 of record `rec` on lie in the input
// and equal `got`.
bool same_words(const std::uint8_t* data, std::size_t size, std::int64_t rec, std::int64_t n,
                const void* got) {
  if (n <= 0) return true;
  if (rec < 1) return false;
  const std::uint64_t at = static_cast<std::uint64_t>(rec - 1) * kRecordBytes;
  return at <= size && static_cast<std::uint64_t>(n) * 4 <= size - at &&
         std::memcmp(got, data + at, static_cast<std::size_t>(n) * 4) == 0;
}

// Reads the version into room as its dimensions say, then with a header
// cut and with too few samples. A read that reports no failure (or only the
// cut) must deliver the header and samples that the file holds where its
// version table says.
void read_version(int iser, int iver, int nhead, int nts, const std::uint8_t* data,
                  std::size_t size) {
  std::vector<std::int32_t> head(static_cast<std::size_t>(std::clamp(nhead, 1, kRoom)), 0);
  std::vector<float> ts(static_cast<std::size_t>(std::clamp(nts, 1, kRoom)), 0.0f);
  const int rooms[][2] = {{static_cast<int>(head.size()), static_cast<int>(ts.size())},
                          {std::max(nhead - 1, 0), static_cast<int>(ts.size())},
                          {static_cast<int>(head.size()), std::max(nts - 1, 0)}};
  for (const auto& room : rooms) {
    int h = room[0];
    int n = room[1];
    float dt = 0.0f;
    int ierr = 0;
    RTS(kSeriesFile, iser, iver, h, n, dt, std::span<std::int32_t>(head).first(
                                                 static_cast<std::size_t>(room[0])),
        std::span<float>(ts).first(static_cast<std::size_t>(room[1])), kMsg, ierr);
    if (ierr != 0 && ierr != 4) continue;  // 4: the header cut to the room
    const std::int64_t directory = word_of(data, size, 0);
    const std::int64_t table = word_of(data, size, (directory - 1) * kRecordWords + (iser - 1));
    const std::int64_t entry = (table - 1) * kRecordWords + 5 * (iver - 1);
    std::int64_t e[5];
    for (int k = 0; k < 5; ++k) e[k] = word_of(data, size, entry + k);
    const auto records = [](std::int64_t words) { return (words + kRecordWords - 1) / kRecordWords; };
    const std::int64_t part_c = e[0] + records(e[1]) + records(e[2]);
    const std::int64_t part_d = part_c + records(e[3]);
    if (!same_words(data, size, part_c, h, head.data()) ||
        !same_words(data, size, part_d, n, ts.data())) {
      std::fprintf(stderr, "time_series_fuzz: version %d of series %d read without failure "
                           "differs from the file's header or samples\n", iver, iser);
      std::abort();
    }
  }
}

// What is read: the series that the directory of the input names (the first
// 16) with the versions that their tables name (the first 8 each), an absent
// series and version, and the numbers just outside the ranges. Asking for all
// 512 series of 102 versions would spend the time on absent ones, which all
// take one path.
std::vector<std::pair<int, std::vector<int>>> what_to_read(const std::uint8_t* data,
                                                           std::size_t size) {
  std::vector<std::pair<int, std::vector<int>>> read = {{0, {1}}, {kSeries + 1, {1}}, {3, {1}}};
  const std::int64_t directory = word_of(data, size, 0);
  if (directory < 1) return read;
  int present = 0;
  for (int s = 1; s <= kSeries && present < 16; ++s) {
    const std::int64_t table = word_of(data, size, (directory - 1) * kRecordWords + (s - 1));
    if (table == 0) continue;
    ++present;
    std::vector<int> versions = {0, kVersions + 1};
    int named = 0;
    for (int v = 1; v <= kVersions && named < 8; ++v) {
      if (word_of(data, size, (table - 1) * kRecordWords + 5 * (v - 1)) == 0) continue;
      versions.push_back(v);
      ++named;
    }
    if (versions.size() == 2) versions.push_back(1);
    read.emplace_back(s, std::move(versions));
  }
  return read;
}

}  // namespace
}  // namespace tendra

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  tendra::write_seeds(tendra::fuzz::corpus_dir(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tendra;
  const std::string path = fuzz::stage_input(dir(), "input.ts", data, size, kMsg);
  time_series_reset();
  std::string name = path + std::string(20, ' ');
  int ierr = 0;
  OPNTSF(kSeriesFile, name, kOpenReadOnly, kMsg, ierr);
  if (ierr == 0) {
    for (const auto& [iser, versions] : what_to_read(data, size)) {
      for (const int iver : versions) {
        int nhead = 0;
        int nts = 0;
        ierr = 0;
        GTSDIM(kSeriesFile, iser, iver, nhead, nts, kMsg, ierr);
        if (ierr == 0) read_version(iser, iver, nhead, nts, data, size);
      }
    }
    CLSTSF(kSeriesFile, 1, kMsg, ierr);
  }
  time_series_reset();
  units_reset();
  return 0;
}
