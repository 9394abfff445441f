// What the HLA set-ups share: list-directed print lines, the progress lines
// on the print file and the terminal, the check of the run's units against
// the SI units of the federations, and the class path of the HLA library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tendra {

// One list-directed record as the Fortran run time writes it: a text item
// after another text follows it directly, any other item is preceded by a
// blank; integers take 11 columns, double-precision values 25.
class ListLine {
 public:
  ListLine& t(std::string_view text);
  ListLine& i(std::int64_t value);
  ListLine& d(double value);
  const std::string& str() const { return line_; }

 private:
  std::string line_;
  bool after_text_ = false;
};

// The line on the print unit, then on the terminal, then the terminal flushed.
void hla_progress(int unit, const std::string& line);

// Checks the four unit names of the run (time, length, mass, force) and
// writes the five unit lines on `unit`. The force factor to newtons (1.0 for
// an unrecognised name); IERR lowered by 1 per unrecognised name.
double check_hla_units(int unit, int& IERR);

// The seven lines of the units failure on `unit`.
void write_hla_units_failure(int unit);

// The value of QUENBAR_PATH without trailing blanks (at most 255
// characters); empty when it is not set.
std::string quenbar_path();

// TEXT without trailing blanks.
std::string hla_trimmed(std::string_view text);

// TEXT blank-padded (or cut) to n characters.
std::string hla_padded(std::string_view text, int n);

}  // namespace tendra
