#pragma once
// Speed units of the vehicle package: the cars' settings and read-outs are in km/h, Bullet in m/s.

namespace engine::vehicle {

inline constexpr float kKmhPerMps = 3.6f;  // km/h per m/s

}  // namespace engine::vehicle
