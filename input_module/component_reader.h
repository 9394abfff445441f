// The card protocol that the component readers share: group heading and
// array definitions, the component card with ICMPTY, labelled echo lines
// with a fixed-width echo remark, and the three ways a reader stops (a
// rejected value at label 7000 and an undecodable card at 7010, both
// skipping to the next identifier card; a failed array definition at 7020
// with status -10, which reads the next card instead).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra::component_input {

inline constexpr std::string_view kInputError = "*** ERROR INPUT ***";
inline constexpr int kLabelRejected = 7000;
inline constexpr int kLabelUndecodable = 7010;
inline constexpr int kLabelDefine = 7020;

// Degrees to radians and back with the system's value of pi.
inline constexpr float kPi = 3.1415927F;
inline constexpr float kDegToRad = kPi / 180.0F;
inline constexpr float kRadToDeg = 180.0F / kPi;

// The reading state of one call of a component reader: the component array
// block, the caller's ICMPTY and IERR, the print unit and the echo-remark
// width of the group.
class ComponentReader {
 public:
  ComponentReader(std::string_view name, int I0, int R0, int& ICMPTY, std::span<std::int32_t> IWA,
                  int MAXCMP, int unit, int& IERR, int width)
      : name_(name),
        I0_(I0),
        R0_(R0),
        icmpty_(ICMPTY),
        iwa_(IWA),
        maxcmp_(MAXCMP),
        unit_(unit),
        ierr_(IERR),
        width_(width) {}

 protected:
  // Reports under the reader's name at `label` with `status` and skips to
  // the next identifier card, which stays current for the main loop.
  void stop(int label, int status = -1);
  // Reports a failed array definition (status -10, at `label`, 7020 unless
  // the reader says otherwise) and reads the next card.
  void define_failed(int label = kLabelDefine);
  // Stops at label 7010 when the card could not be decoded.
  bool decoded();
  // Stops at label 7000 when a value of the group was rejected.
  bool accepted();
  // The remark of a checked value: blank, or `text` after setting IERR = -1.
  std::string_view check(bool ok, std::string_view text = kInputError);

  // Defines array n with nel one-word elements (cleared) and gives its
  // position; false after a failure, which the array database reports.
  bool define(int n, std::int64_t nel, bool real, int& pos);
  std::int32_t& iw(int pos, int k);
  float& rw(int pos, int k);

  // Echo lines, indented 5 columns: the label, the value (I10, 1PE12.4 or
  // the text after 4 blanks) and, after 2 blanks, the remark padded to the
  // group's width.
  void line(std::string_view text);
  void ivalue(std::string_view label, std::int64_t x, std::string_view rem = "");
  void value(std::string_view label, float x, std::string_view rem = "");
  void text(std::string_view label, std::string_view word, std::string_view rem = "");
  void empty() const;
  std::string padded(std::string_view rem) const;

  // Heading "NEW COMPONENT <title>" underlined with dashes.
  void heading(std::string_view title) const;

  // Reads the component card: ICMPTY (an absent item keeps the caller's
  // number), 1 to MAXCMP, echoed with `label` after the optional `title`
  // line. False when the reader stopped; otherwise the kind code is stored
  // in word 1 of the array at pi0.
  bool component_card(std::string_view title, std::string_view label, int kind, int pi0);

  std::string_view name_;
  int I0_, R0_;
  int& icmpty_;
  std::span<std::int32_t> iwa_;
  int maxcmp_;
  int unit_;
  int& ierr_;
  int width_;
};

// A word item of the card: up to n characters, blank-padded to n. An
// absent item leaves `word` as it was (blank-padded to n).
void read_word(std::string& word, int n);

}  // namespace tendra::component_input
