// Card sequences that the single-riser readers and the arbitrary-system
// reader share: the line list, the seafloor definition card of a sloped
// seafloor, the seafloor damping echo and the support-vessel echo.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tendra::group_input {

// Reads nlin line cards (ILINTY, ISNOD1, ISNOD2) into the arrays at p2, p3,
// p4, echoing each with "** ERROR INPUT **" when a value is below 1, ILINTY
// exceeds maxlt, a supernode number exceeds nsnod or both ends are the same
// supernode. `titles`: the heading lines printed first. Returns false when a
// card could not be decoded (reading stops there); `rejected` is set when
// any line was in error.
bool read_line_cards(int unit, std::span<const std::string_view> titles, int nlin, int nsnod,
                     int maxlt, std::span<std::int32_t> iwa, int p2, int p3, int p4,
                     bool& rejected);

// The seafloor definition card of a sloped seafloor: gradient direction and
// slope (degrees on the card, radians in the result), cutoff level for
// tracing contact elements, x and y of the point where the depth is defined;
// all default 0.0. Returns false when the card could not be decoded.
bool read_seafloor_definition(int unit, std::array<float, 5>& values);

// The damping table of a seafloor with springs: each of the three damping
// values with alpha2 = damping / stiffness of the same direction (" inf" for
// a stiffness not above 0). A negative damping value gets the error remark;
// returns false when one did.
bool echo_seafloor_damping(int unit, std::string_view title, const std::array<float, 3>& damping,
                           const std::array<float, 3>& stiffness);

// The six echo lines of one support vessel.
void echo_vessel(int unit, int ives, std::string_view ives_remark, std::string_view chhftr,
                 float xg, float yg, float zg, float headng);

// Test hook: the remembered items of the line cards back to 0.
void riser_shared_reset();

}  // namespace tendra::group_input
