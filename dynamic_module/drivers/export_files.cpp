#include "dynamic_module/drivers/export_files.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/error_stack.h"
#include "base/file_utils.h"
#include "base/fortran_format.h"
#include "base/install_params.h"
#include "base/packed_text.h"
#include "base/unformatted_records.h"
#include "base/units.h"
#include "database/array_views.h"
#include "dynamic_module/drivers/result_services.h"

namespace tendra {

namespace {

constexpr int kExportNodeList = 160, kExportForceList = 164, kExportCurvatureList = 166,
              kExportText = 197, kExportContactList = 388, kExportSegments = 26,
              kExportElementSegment = 31;
constexpr int kExportTextWords = 160;
constexpr int kExportContactWords = 7;
// Characters of a file name; longer names do not fit array 197.
constexpr std::size_t kExportNameLength = 80;
constexpr int kExportNameWords = 20;

std::size_t exs(std::int64_t k) {
  return static_cast<std::size_t>(k);
}

// One export kind as it is set up.
struct ExportKind {
  int kind;
  int format;
  int data_entry, key_entry;  // installation parameters of the units
  int text_word;              // of the data-file name in array 197, 0: none
  std::string_view word;      // of a name formed from the print file
};

// The per-kind facts of the set-up, in set-up order.
constexpr std::array<ExportKind, 6> kExportKinds = {{
    {1, 0, 54, 57, 41, ""},
    {2, 0, 55, 58, 81, ""},
    {5, 0, 72, 58, 0, "elmtra"},
    {6, 0, 73, 58, 0, "cntfor"},
    {3, 0, 56, 59, 121, ""},
    {4, 0, 69, 59, 0, "sselres"},
}};

struct ExportRun {
  std::span<std::int32_t> IWA;
  std::span<const std::int32_t> NCOUNT, KEYPAR, IPDYN;
  const ExportKeyWriter& write_key;
  int unit;
  int& IERR;
  ArrayViews a{IWA};

  int key(int w) const {
    return w >= 1 && exs(w) <= KEYPAR.size() ? KEYPAR[exs(w - 1)] : 0;
  }
  int dyn(int w) const { return w >= 1 && exs(w) <= IPDYN.size() ? IPDYN[exs(w - 1)] : 0; }

  bool fail(int label) {
    unit_write(unit, " ERROR IN FILE HANDLING");
    IERR = -1;
    ERRRTN("PREPF", label, unit, IERR);
    return false;
  }
};

// The words of array 197 that hold a name from `word` (one-based).
std::span<std::int32_t> export_name_words(std::span<std::int32_t> text, int word) {
  return text.subspan(exs(word - 1), kExportNameWords);
}

// A text of array 197 up to its first blank.
std::string export_stored_name(std::span<const std::int32_t> words) {
  const std::string t = unpack_text(words);
  return t.substr(0, t.find(' '));
}

// The key file of data-file base name `base` ("key_" + base + ".txt"),
// with "key_" before the name's last component so that a name with a folder
// keeps its key file in that folder.
std::string export_key_name(std::string_view base) {
  const std::size_t cut = base.find_last_of("/\\");
  const std::size_t at = cut == std::string_view::npos ? 0 : cut + 1;
  std::string key(base.substr(0, at));
  key += "key_";
  key += base.substr(at);
  key += ".txt";
  return key;
}

// Selection list and value counts of one kind: four words per entity (line,
// segment, local and global number) and the values of each.
struct ExportEntities {
  std::vector<std::int32_t> list, counts;
};

ExportEntities export_entities(const ExportRun& r, int kind) {
  ExportEntities e;
  if (kind == 6) {
    const std::span<const std::int32_t> contact = r.a.ints(kExportContactList);
    const std::size_t n =
        std::min(exs(std::max(r.key(102), 0)), contact.size() / kExportContactWords);
    for (std::size_t i = 0; i < n; ++i) {
      const std::int32_t* c = &contact[kExportContactWords * i];
      e.list.insert(e.list.end(), {c[4], c[5], c[6], c[0]});
      e.counts.push_back(4);
    }
    return e;
  }
  const int array = kind == 1 ? kExportNodeList : kind == 3 || kind == 4 ? kExportCurvatureList
                                                                         : kExportForceList;
  const int stored = r.dyn(kind == 1 ? 3 : kind == 3 || kind == 4 ? 9 : 6);
  const std::span<const std::int32_t> items = r.a.ints(array);
  const std::size_t n = std::min(exs(std::max(stored, 0)), items.size() / 4);
  e.list.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(4 * n));
  for (std::size_t i = 0; i < n; ++i) {
    int count = 3;
    if (kind != 1) {
      const int el = items[4 * i + 3];
      const std::size_t at = exs(kExportCountsPerElement) * exs(el - 1);
      const std::size_t column = kind == 2 ? 0 : kind == 3 ? 1 : kind == 4 ? 2 : 3;
      count = el >= 1 && at + kExportCountsPerElement <= r.NCOUNT.size() ? r.NCOUNT[at + column]
                                                                         : 0;
    }
    e.counts.push_back(count);
  }
  return e;
}

// An export file named like a file that the run holds open (an input, the
// print file, another export) would destroy it: refused.
bool export_name_free(ExportRun& r, const std::string& name, int label) {
  if (!file_held_by_run(name)) return true;
  unit_write(r.unit, " EXPORT FILE IS ALREADY A FILE OF THIS RUN: " + name);
  return r.fail(label);
}

// The export file's name on the print file and the terminal.
void export_announce(const ExportRun& r, const std::string& name) {
  const std::string line = " EXPORT FILE OPENED: " + name;
  unit_write(r.unit, line);
  unit_write(INSPAR(19), line);
}

// Opens the data file of a kind: emptied, so that a rerun of the job
// replaces what the earlier run wrote, or in a restarted run the old one
// read to its end so that the new records follow the old.
bool export_open_data(ExportRun& r, const std::string& name, int unit_no, int format, bool restart,
                      int label) {
  if (!restart && !export_name_free(r, name, label)) return false;
  int ierr = 0;
  OPNFIL(name, unit_no, kOpenUnknown, kAccessSequential,
         format == 2 ? kFormUnformatted : kFormFormatted, 0, 0, 0, r.unit, ierr);
  if (ierr != 0) return r.fail(label);
  export_announce(r, name);
  if (!restart) return unit_empty(unit_no) == 0 || r.fail(label);
  int ios = 0;
  if (format == 2) {
    std::string record;
    while ((ios = unit_read_unformatted(unit_no, record)) == 0) {
    }
  } else {
    std::string line;
    while ((ios = unit_read(unit_no, line)) == 0) {
    }
  }
  if (ios != kIoEnd) return r.fail(label + 1);
  return true;
}

// The whole set-up of one kind. False after a failure.
bool export_kind(ExportRun& r, const ExportKind& k, bool restart) {
  const int label = 200 + 10 * (k.kind - 1);
  const std::string ext = k.format == 2 ? ".bin" : ".asc";
  const std::span<std::int32_t> text = r.a.ints(kExportText);
  std::string data, key;
  if (k.text_word > 0) {
    if (text.size() < exs(kExportTextWords)) return r.fail(label);
    if (restart) {
      data = export_stored_name(export_name_words(text, k.text_word));
      key = export_stored_name(export_name_words(text, k.text_word + kExportNameWords));
    } else {
      const std::string base = export_stored_name(export_name_words(text, k.text_word));
      data = base + ext;
      key = export_key_name(base);
    }
  } else {
    const std::string base =
        k.kind == 4 ? std::string(k.word) : side_file_name(unit_file_name(r.unit), k.word);
    data = base + ext;
    key = export_key_name(base);
  }
  // A name that does not fit its 80 characters would open another file than
  // the one a restart finds.
  for (const std::string* name : {&data, &key}) {
    if (name->size() > kExportNameLength || name->empty()) {
      unit_write(r.unit, " EXPORT FILE NAME LONGER THAN 80 CHARACTERS: " + *name);
      return r.fail(label);
    }
  }
  if (k.text_word > 0 && !restart) {
    pack_text(data, export_name_words(text, k.text_word));
    pack_text(key, export_name_words(text, k.text_word + kExportNameWords));
  }
  if (!export_open_data(r, data, INSPAR(k.data_entry), k.format, restart, label + 1)) return false;

  const int key_unit = INSPAR(k.key_entry);
  if (!export_name_free(r, key, label + 3)) return false;
  int ierr = 0;
  OPNFIL(key, key_unit, kOpenUnknown, kAccessSequential, kFormFormatted, 0, 0, 0, r.unit, ierr);
  if (ierr != 0 || unit_empty(key_unit) != 0) return r.fail(label + 3);
  export_announce(r, key);
  const ExportEntities e = export_entities(r, k.kind);
  r.write_key(k.kind, key_unit, data, k.format, e.list, e.counts, r.unit, r.IERR);
  // The key file is complete: its unit serves the next kind.
  CLSFIL(key_unit, 1, 0, r.unit, ierr);
  if (r.IERR != 0) {
    ERRRTN("PREPF", label + 4, r.unit, r.IERR);
    return false;
  }
  if (ierr != 0) return r.fail(label + 5);
  return true;
}

}  // namespace

ExportValueCounts export_value_counts(int ITYPE, int ISECT, int NPT) {
  ExportValueCounts c;
  if (ITYPE == 1) {
    c.forces = 1;
    c.transformation = 9;
  } else if (ITYPE == 2) {
    c.forces = 10;
    c.curvatures = 4;
    c.transformation = 9;
    if (ISECT == 14 && NPT >= 1) {
      const int r = std::max(1, NPT / 4);
      c.stresses = 6 * ((NPT + r - 1) / r);
    }
  }
  return c;
}

void prepare_export_files(std::span<std::int32_t> IWA, int IDISF, int IFORF, int& IELTFM,
                          int ICURF, int IREST, int /*IANAL*/, std::span<const std::int32_t> NCOUNT,
                          std::span<const std::int32_t> KEYPAR,
                          std::span<const std::int32_t> IPDYN, const ExportKeyWriter& write_key,
                          int unit, int& IERR) {
  IERR = 0;
  ExportRun r{IWA, NCOUNT, KEYPAR, IPDYN, write_key, unit, IERR};
  const bool restart = IREST >= 2;
  if (restart && IELTFM > 0) {
    unit_write(unit, Line().A("*** Warning from ").A("PREPF").A(" ***").str());
    unit_write(unit, Line().A("    Combination of restart and export of ").A("element transformation matrices").str());
    unit_write(unit, "    is not implemented");
    unit_write(unit, "    Setting IELTFM = 0");
    IELTFM = 0;
  }
  const bool displacements = IDISF > 0 && r.dyn(1) >= 1;
  const bool forces = IFORF > 0 && r.dyn(4) >= 1;
  const bool curvatures = ICURF > 0 && r.dyn(7) >= 1;
  for (ExportKind k : kExportKinds) {
    bool active = false;
    if (k.kind == 1) {
      active = displacements;
      k.format = IDISF;
    } else if (k.kind == 2 || k.kind == 6) {
      active = forces && (k.kind == 2 || (r.dyn(17) == 2 && r.key(102) > 0));
      k.format = IFORF;
    } else if (k.kind == 3 || k.kind == 4) {
      active = curvatures && (k.kind == 3 || r.key(95) == 1);
      k.format = ICURF;
    } else if (k.kind == 5) {
      active = IELTFM > 0;
      k.format = IELTFM;
    }
    if (active && !export_kind(r, k, restart)) return;
  }
}

void PREPF(std::span<std::int32_t> IWA, int IDISF, int IFORF, int& IELTFM, int ICURF, int IREST,
           int IANAL, std::span<const std::int32_t> NCOUNT, std::span<const std::int32_t> KEYPAR,
           std::span<const std::int32_t> IPDYN, int unit, int& IERR) {
  // PRISTO finds each element's values from its property set itself.
  const ArrayViews a(IWA);
  const int nwp = KEYPAR.size() >= 2 ? KEYPAR[1] : 0;
  const ExportKeyWriter pristo = [&](int KIND, int IUNIT, std::string_view NAME, int IFORM,
                                     std::span<const std::int32_t> LIST,
                                     std::span<const std::int32_t> COUNTS, int iprint,
                                     int& ierr) {
    static constexpr std::array<std::string_view, 6> kDescription = {
        "nodal-displacements", "element-forces", "element-curvature",
        "stress-strain res.",  "element-tracon", "contact-forces"};
    const std::string_view descr = KIND >= 1 && KIND <= 6 ? kDescription[exs(KIND - 1)] : "";
    PRISTO(NAME, IUNIT, static_cast<int>(COUNTS.size()), KIND, 3,
           IFORM == 2 ? "BINARY" : "ASCII", descr, KIND == 1 ? "node" : "element", LIST,
           a.ints(kExportSegments), a.ints(kExportContactList), nwp, a.ints(kExportElementSegment),
           0, 0, iprint, ierr);
  };
  prepare_export_files(IWA, IDISF, IFORF, IELTFM, ICURF, IREST, IANAL, NCOUNT, KEYPAR, IPDYN,
                       pristo, unit, IERR);
}

}  // namespace tendra
