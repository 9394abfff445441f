// Test fixture of the component readers: each group is read by the given
// reader into a component array block of its own (I0 from 620 on, 24
// numbers apart, R0 = I0 + 10), as the dispatcher hands them out, with the
// carried-over items of every component reader back at their start values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "input_module/body_connector_components.h"
#include "input_module/contact_soil_components.h"
#include "input_module/cross_section_components.h"
#include "input_module/tests/group_reader_fixture.h"

namespace tendra::test {

using ComponentReaderFn = void (*)(int, int, int&, std::span<std::int32_t>, int, int, int&);

class ComponentTest : public GroupReaderTest {
 protected:
  void SetUp() override {
    GroupReaderTest::SetUp();
    body_connector_components_reset();
    contact_soil_components_reset();
    cross_section_components_reset();
  }

  // Reads one group (its identifier card first) with `reader`; returns IERR.
  int read(ComponentReaderFn reader, std::string_view text, int proposed = 1) {
    cards(text);
    I0 = next_;
    R0 = I0 + 10;
    next_ += 24;
    icmpty = proposed;
    int ierr = 0;
    reader(I0, R0, icmpty, iwa(), 200, kUnit, ierr);
    return ierr;
  }

  int icmpty = 0;
  int I0 = 0;
  int R0 = 0;

 private:
  int next_ = 620;
};

}  // namespace tendra::test
