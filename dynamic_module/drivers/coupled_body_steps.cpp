/*
 * Sequences the per-step work of coupled vessel bodies through a table of replaceable services, so
 * the same order of calls runs with the real coupling library or with others. The public entries
 * wrap the caller's work arrays in one area and pass it on with the default table. Control words
 * read from that area decide which services run. Current velocities go into the shared coupled
 * point arrays before the later pre-step services are called. The first failing service ends the
 * routine with IERR -1 and a label telling the phase.
 */
#include "dynamic_module/drivers/coupled_body_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error_stack.h"
#include "base/fortran_format.h"
#include "base/units.h"
#include "bodies/coupled/controllable_items.h"
#include "bodies/coupled_points.h"
#include "bodies/hla_error_print.h"
#include "coupling/hla_wrappers.h"
#include "environment/current/current_evaluation.h"

namespace tendra {

namespace {

// A negative k would wrap to a huge index, so callers test the lower bound before they convert.
std::size_t cbs(std::int64_t k) {
  return static_cast<std::size_t>(k);
}

// Element w of the body model's array n; 0 outside the work area, which
// holds the body model's own bookkeeping and is never grown here.
std::int32_t body_word(const BodyModelArea& a, int n, std::int64_t w) {
  if (n < 1 || cbs(n) > a.pointers.size()) return 0;
  // Pointers and words both count from 1: a pointer of 101 and w = 3 give position 103, stored at
  // ints[102].
  const std::int64_t at = std::int64_t{a.pointers[cbs(n - 1)]} + w - 1;
  return at >= 1 && cbs(at) <= a.ints.size() ? a.ints[cbs(at - 1)] : 0;
}

// A position outside the work area is dropped without a message. The area is a view, so the write
// goes through although the reference is const.
void set_body_word(const BodyModelArea& a, int n, std::int64_t w, std::int32_t value) {
  if (n < 1 || cbs(n) > a.pointers.size()) return;
  const std::int64_t at = std::int64_t{a.pointers[cbs(n - 1)]} + w - 1;
  if (at >= 1 && cbs(at) <= a.ints.size()) a.ints[cbs(at - 1)] = value;
}

// The control word w of array 11.
std::int32_t body_control(const BodyModelArea& a, int w) {
  return body_word(a, 11, w);
}

struct CoupledStepFailure {
  std::string_view name;
  int unit;
  int& IERR;

  // Sets the caller's IERR through the reference, so a driver can return right after this call.
  void report(int label) {
    IERR = -1;
    ERRWAR(name, label, unit, IERR);
  }
};

// After a failing exchange: the HLA time and the federation's error texts.
void hla_failure_texts(const CoupledStepServices& s, double thla, int unit) {
  unit_write(unit, "");
  unit_write(unit, Line().X(5).A("HLA_Time = ").G(thla, 20, 12).str());
  unit_write(unit, "");
  std::string text;
  int ierr = 0;
  // The local ierr keeps the outcome of fetching the texts away from the status already reported;
  // the text is printed either way.
  s.error_text(text, 120, ierr);
  PRINT_HLA_ERROR(text, 120, unit);
  s.detailed_error_text(text, 1000, ierr);
  PRINT_HLA_ERROR(text, 1000, unit);
}

// The entries of the point groups in the order the current is evaluated:
// groups 1 and 2 body by body, group 3 body by body, then the items of
// groups 4 and 5, each with the label of its group.
struct PointEntry {
  int entry;
  int label;
};

// A word that cannot be read comes back as 0 and gives entry 0, which the current evaluation
// skips. The order decides which label is reported when several points would fail.
std::vector<PointEntry> coupled_point_entries(const BodyModelArea& a) {
  std::vector<PointEntry> out;
  const int nbody = body_control(a, 26);
  const int w20 = body_control(a, 27);
  const int w21 = body_control(a, 28);
  const auto r20 = [&](int b, std::int64_t w) {
    return body_word(a, 20, std::int64_t{b - 1} * w20 + w);
  };
  const auto r21 = [&](int b, std::int64_t w) {
    return body_word(a, 21, std::int64_t{b - 1} * w21 + w);
  };
  for (int b = 1; b <= nbody; ++b) {
    if (r21(b, 37) != 1) continue;
    out.push_back({body_word(a, 43, std::int64_t{r20(b, 72)} + 17), 1010});
    out.push_back({body_word(a, 43, std::int64_t{r20(b, 72)} + 18), 1020});
  }
  // The body's list of group 3 items follows blocks of variable size in its array 20 record, and h
  // is the last word before it. With control words 50, 74, 45, 25, 58 and 62 equal to 2, 1, 3, 4,
  // 0 and 5, h = 4 + 2 + 6 + 4 + 0 + 5 = 21, so the first item is word 22.
  const std::int64_t h = 2 * std::int64_t{body_control(a, 50)} + 2 * body_control(a, 74) +
                         2 * body_control(a, 45) + body_control(a, 25) + body_control(a, 58) +
                         body_control(a, 62);
  for (int b = 1; b <= nbody; ++b) {
    if (r21(b, 41) != 1) continue;
    for (int j = 1; j <= r20(b, 77); ++j)
      out.push_back({body_word(a, 47, std::int64_t{r20(b, h + j)} + 3), 1030});
  }
  const int w53 = body_control(a, 59);
  for (int i = 1; i <= body_control(a, 57); ++i) {
    const std::int64_t at = std::int64_t{i - 1} * w53;
    if (body_word(a, 53, at + 5) == 4) out.push_back({body_word(a, 53, at + 25), 1040});
  }
  const int w157 = body_control(a, 153);
  for (int i = 1; i <= body_control(a, 154); ++i) {
    const std::int64_t at = std::int64_t{i - 1} * w157;
    if (body_word(a, 157, at + controllable::kKind) == 2)
      out.push_back({body_word(a, 157, at + controllable::kUserItem), 1050});
  }
  return out;
}

// Step 2 of QAVO_PRE_STEP. False after a failing evaluation.
bool coupled_currents(std::span<const std::int32_t> POINTS, const BodyModelArea& a, float T,
                      const CoupledStepServices& s, CoupledStepFailure& f) {
  CoupledPointArrays& pts = coupled_point_arrays();
  const bool evaluate = body_control(a, 92) >= 1;
  // Counts the points that have a full triple in both arrays, as each point reads one and writes
  // the other at the same index.
  const std::size_t npoints = std::min(pts.position.size(), pts.velocity.size()) / 3;
  for (const PointEntry& e : coupled_point_entries(a)) {
    // Entry e needs POINTS(e) and POINTS(e + 1). With values 4 and 7 it owns points 4 to 6; equal
    // values mean no points.
    if (e.entry < 1 || cbs(e.entry) + 1 > POINTS.size()) continue;
    const int first = POINTS[cbs(e.entry - 1)];
    const int last = POINTS[cbs(e.entry)] - 1;
    for (int p = std::max(first, 1); p <= last && cbs(p) <= npoints; ++p) {
      float* v = &pts.velocity[3 * cbs(p - 1)];
      // Zeros are written so that velocities of an earlier step do not stay in the array.
      if (!evaluate) {
        v[0] = v[1] = v[2] = 0.0F;
        continue;
      }
      const float* x = &pts.position[3 * cbs(p - 1)];
      int iret = 0;
      s.current(x[0], x[1], x[2], T, v[0], v[1], v[2], iret);
      // Only a negative status stops the run here; a positive one keeps the velocity and goes on.
      if (iret < 0) {
        std::string m1, m2;
        s.current_message(m1, m2, iret);
        unit_write(f.unit, "");
        unit_write(f.unit, Line().X(5).A(m1).str());
        unit_write(f.unit, Line().X(5).A(m2).str());
        f.report(e.label);
        return false;
      }
    }
  }
  return true;
}

}  // namespace

CoupledStepServices coupled_step_services() {
  CoupledStepServices s;
  s.diffwave = UPD_HLA_DIFFWAVE;
  s.body = UPD_HLA_BODY;
  s.controllable = UPD_HLA_CONTROLLABLE;
  s.connection = UPD_HLA_CONNECTION;
  s.lineend = UPD_HLA_LINEEND;
  s.piperoute = UPD_HLA_PIPEROUTE;
  s.time_advance = REQ_TIME_ADVANCE;
  s.error_text = [](std::string& text, int length, int& ierr) {
    // GET_HLA_ERROR is given no length, so the string is blank-filled to the wanted size first.
    text.assign(static_cast<std::size_t>(std::max(length, 0)), ' ');
    GET_HLA_ERROR(text, ierr);
  };
  s.detailed_error_text = [](std::string& text, int length, int& ierr) {
    text.assign(static_cast<std::size_t>(std::max(length, 0)), ' ');
    GET_HLA_DETAILED_ERROR(text, ierr);
  };
  s.current = CUREVA;
  s.current_message = CURMSG;
  s.pre_step_quantity = WINTD;
  s.message_exchange = VORXCO;
  s.export_responses = WTDRES;
  s.visual_responses = WTDVIS;
  return s;
}

double coupled_hla_time(int N, float DT) {
  // Rounding the step to an integer before multiplying keeps single-precision error from growing
  // with N: DT = 0.1F gives 1000, and N = 3 gives 3000 / 10000 = 0.3.
  return static_cast<double>(N) * static_cast<double>(std::lround(10000.0F * DT)) / 10000.0;
}

void coupled_hla_updates(int N, float DT, const BodyModelArea& area, int IWORD, int MODE,
                         const CoupledStepServices& s, int unit, int& IERR) {
  IERR = 0;
  const bool federate = body_control(area, 138) == 1;
  const bool asked = body_word(area, 657, 15) == 1;
  HlaObjectCounts counts;
  counts.bodies = body_control(area, 26);
  counts.body_words = body_control(area, 27);
  counts.item_words = body_control(area, 59);
  counts.object_words = body_control(area, 153);
  counts.count8 = body_word(area, 657, 8);
  counts.count10 = body_word(area, 657, 10);
  // Rounded as in coupled_hla_time, so the step length handed to the services agrees with the HLA
  // times.
  counts.DT = static_cast<double>(std::lround(10000.0F * DT)) / 10000.0;
  const double thla = coupled_hla_time(N, DT);
  CoupledStepFailure f{"QAVO_HLA_UPDATES", unit, IERR};
  // Any nonzero status counts as a failure here, positive ones included.
  const auto failed = [&](int status, int label) {
    if (status == 0) return false;
    f.report(label);
    hla_failure_texts(s, thla, unit);
    return true;
  };
  int st = 0;
  // Asking through 657(15) is enough for mode 2 but not for mode 1. Other modes do nothing and
  // leave IERR 0.
  if (MODE == 2 && (federate || asked)) {
    s.diffwave(area, counts, IWORD, thla, unit, st);
    if (failed(st, 1001)) return;
    if (body_control(area, 223) == 0) {
      s.body(area, counts, thla, unit, st);
      if (failed(st, 1002)) return;
      // The time advance comes last, after the waves and bodies of this time have been updated
      // without failure.
      s.time_advance(thla, st);
      if (failed(st, 2000)) return;
    }
  } else if (MODE == 1 && federate) {
    const std::array<std::pair<const CoupledStepServices::ObjectUpdate*, int>, 4> updates = {{
        {&s.controllable, 1003},
        {&s.connection, 1004},
        {&s.lineend, 1005},
        {&s.piperoute, 1006},
    }};
    // Updates run in table order, and a failure leaves the remaining ones undone.
    for (const auto& [update, label] : updates) {
      (*update)(area, counts, thla, unit, st);
      if (failed(st, label)) return;
    }
  }
}

void coupled_pre_step(int N, int K, int C1, int C2, float DT, float T,
                      std::span<const std::int32_t> POINTS, const BodyModelArea& area,
                      const CoupledStepServices& s, int unit, int& IERR) {
  IERR = 0;
  CoupledStepFailure f{"QAVO_PRE_STEP", unit, IERR};
  if (!coupled_currents(POINTS, area, T, s, f)) return;
  int st = 0;
  if (body_word(area, 650, 8) == 2) {
    // The random sequence of the gusts goes on from step to step.
    int seed = body_word(area, 650, 11);
    // The code is the last word of a five-word record: 11(93) = 3 reads word 15.
    const std::int32_t code = body_word(area, 69, 5 * std::int64_t{body_control(area, 93)});
    const int form = code == 1 || code == 2 ? 2 : code == 5 ? 3 : 0;
    if (form == 0) return f.report(200);
    s.pre_step_quantity(area, form, C1, seed, unit, st);
    if (st != 0) return f.report(200);
    // Stored only after success, so a failing call leaves the old seed in the work area.
    set_body_word(area, 650, 11, seed);
  }
  if (body_control(area, 156) == 1) {
    s.message_exchange(area, N, C1, unit, st);
    if (st != 0) return f.report(300);
  }
  const int kind = body_word(area, 650, 2);
  if (kind >= 2 && kind <= 4) {
    // In an interval of several steps the first step covers three time points, the last one and
    // those between two. With N = 11, DT = 0.1, K = 2 and C1 = 1, the times are 1.0, 1.1 and 1.2
    // in slots 1 to 3.
    const int points = K == 1 ? 1 : C1 == 1 ? 3 : C1 == C2 ? 1 : 2;
    for (int j = 0; j < points; ++j) {
      const float t = static_cast<float>(N - 1) * DT + static_cast<float>(j) * DT;
      if (kind == 4) {
        s.visual_responses(area, t, C1 + j, unit, st);
      } else {
        s.export_responses(area, t, C1 + j, unit, st);
      }
      // As with the currents, only a negative status is a failure.
      if (st < 0) return f.report(600);
    }
  }
}

void QAVO_HLA_UPDATES(int N, float DT, std::span<std::int32_t> IWQAVO, std::span<float> RWQAVO,
                      std::span<double> DWQAVO, std::span<const std::int32_t> IPSDMS, int IWORD,
                      int MODE, int unit, int& IERR) {
  coupled_hla_updates(N, DT, BodyModelArea{IWQAVO, RWQAVO, DWQAVO, IPSDMS}, IWORD, MODE,
                      coupled_step_services(), unit, IERR);
}

// The advanced gust seed is written into the caller's IWQAVO, so the same array must be passed on
// the next step for the sequence to continue.
void QAVO_PRE_STEP(int N, int K, int C1, int C2, float DT, float T,
                   std::span<const std::int32_t> POINTS, std::span<const std::int32_t> IPSDMS,
                   std::span<std::int32_t> IWQAVO, std::span<float> RWQAVO,
                   std::span<double> DWQAVO, int unit, int& IERR) {
  coupled_pre_step(N, K, C1, C2, DT, T, POINTS, BodyModelArea{IWQAVO, RWQAVO, DWQAVO, IPSDMS},
                   coupled_step_services(), unit, IERR);
}

}  // namespace tendra
