// Units as the host gives them, turned into those the gauges show.
#pragma once

#include "gauge.h"

namespace gauge {

// Temperatures arrive in degrees Rankine; the dials are marked in degrees Fahrenheit.
constexpr FLOAT64 fahrenheitFromRankine(FLOAT64 rankine) { return rankine - 459.67; }

}  // namespace gauge
