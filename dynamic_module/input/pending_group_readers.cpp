// Stand-ins of the group readers until their bodies are built: each refuses
// its group by name so that no input is taken for read.
#include "dynamic_module/input/dynamic_group_readers.h"

#include <string_view>

#include "base/fortran_format.h"
#include "base/units.h"

namespace tendra {

namespace {

// Writes one line with the reader's name and sets IERR to -1, the value the working readers use
// for a refused group, so a caller needs no special case.
void group_reader_pending(std::string_view name, int unit, int& IERR) {
  unit_write(unit, Line().X(1).A(name).A(" not available yet").str());
  IERR = -1;
}

}  // namespace

// The array and position parameters are unnamed here and in the readers below, so nothing is
// stored, no position moves and no card is read. A caller must test IERR before using the group's
// data.
void READC1(std::span<std::int32_t>, int&, int unit, int& IERR) {
  group_reader_pending("READC1", unit, IERR);
}
void READC2(std::span<std::int32_t>, int&, int, int unit, int& IERR) {
  group_reader_pending("READC2", unit, IERR);
}
void READC3(std::span<float>, int&, int, int, int unit, int& IERR) {
  group_reader_pending("READC3", unit, IERR);
}
void READC4(std::span<std::int32_t>, int&, int unit, int& IERR) {
  group_reader_pending("READC4", unit, IERR);
}
void READB1(std::span<std::int32_t>, std::span<float>, int&, int&, int unit, int& IERR) {
  group_reader_pending("READB1", unit, IERR);
}
void READB2(std::span<std::int32_t>, int&, int, int, int unit, int& IERR) {
  group_reader_pending("READB2", unit, IERR);
}
// The extra integer before unit is ignored, so the refusal is the same whatever the caller passes.
void READE1(std::span<std::int32_t>, std::span<float>, int&, int&, int, int unit, int& IERR) {
  group_reader_pending("READE1", unit, IERR);
}
void READE2(std::span<std::int32_t>, std::span<float>, int&, int&, int, int unit, int& IERR) {
  group_reader_pending("READE2", unit, IERR);
}
void READE3(std::span<std::int32_t>, std::span<std::int32_t>, int&, int unit, int& IERR) {
  group_reader_pending("READE3", unit, IERR);
}
void READE4(std::span<std::int32_t>, std::span<std::int32_t>, int&, int unit, int& IERR) {
  group_reader_pending("READE4", unit, IERR);
}
void READE5(std::span<std::int32_t>, std::span<std::int32_t>, int&, int unit, int& IERR) {
  group_reader_pending("READE5", unit, IERR);
}
void READE7(std::span<std::int32_t>, std::span<float>, int&, int&, int unit, int& IERR) {
  group_reader_pending("READE7", unit, IERR);
}
// The parameter list must stay as declared in the header, even though only unit and IERR are used,
// so that existing calls still match.
void READE9(std::span<std::int32_t>, std::span<float>, int&, int&, int, int, int, int unit,
            int& IERR) {
  group_reader_pending("READE9", unit, IERR);
}
void REDE10(std::span<std::int32_t>, std::span<float>, std::span<std::int32_t>, int&, int&,
            int unit, int& IERR) {
  group_reader_pending("REDE10", unit, IERR);
}
void REDE12(std::span<std::int32_t>, std::span<float>, int&, int&, int unit, int& IERR) {
  group_reader_pending("REDE12", unit, IERR);
}
// Refuses even a call that would need no cards, because the flag before unit is not looked at.
void READF1(std::span<std::int32_t>, std::span<float>, int&, int&, int, int unit, int& IERR) {
  group_reader_pending("READF1", unit, IERR);
}

}  // namespace tendra
