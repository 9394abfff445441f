#include "viv_module/response/key_parameters.h"

#include <array>
#include <cstddef>

namespace tendra {

namespace {

// Sea water, degrees Celsius against m^2/s.
constexpr std::array<float, 6> kKinvisTemperature{0.0F, 5.0F, 10.0F, 15.0F, 20.0F, 50.0F};
constexpr std::array<float, 6> kKinvisViscosity{1.83E-6F, 1.56E-6F, 1.35E-6F,
                                                1.19E-6F, 1.05E-6F, 5.6E-7F};

}  // namespace

void KINVIS(float temperature, float& viscosity) {
  // The interval that holds the temperature; the end intervals carry on
  // beyond the table.
  std::size_t j = 0;
  while (j + 2 < kKinvisTemperature.size() && temperature > kKinvisTemperature[j + 1]) ++j;
  const float t0 = kKinvisTemperature[j], t1 = kKinvisTemperature[j + 1];
  const float v0 = kKinvisViscosity[j], v1 = kKinvisViscosity[j + 1];
  viscosity = v0 + (v1 - v0) / (t1 - t0) * (temperature - t0);
}

}  // namespace tendra
