// The soil laws write their decimal constants as single-precision literals
// and compute in double precision; f32 is the one widening of such a literal.
#pragma once

namespace tendra {

constexpr double f32(float v) { return static_cast<double>(v); }

}  // namespace tendra
