/*
 * Places a needle on screen: computeTableAngles fills each calibration entry's angle from its
 * point around the pivot, and angleForValue then reads an angle for any value from those filled
 * angles, so a table must be filled before it is read.
 */
#include "runtime/needle_geometry.h"

#include <cmath>
#include <numbers>

namespace gaugehost::inline runtime {

double directionTo(gauge::Point from, int x, int y) {
    // Screen y grows downwards, so atan2 already counts clockwise.
    return std::atan2(static_cast<double>(y - from.y), static_cast<double>(x - from.x)) * 180.0 / std::numbers::pi;
}

void computeTableAngles(std::span<gauge::NonlinearityEntry> table, gauge::Point pivot) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        double angle = directionTo(pivot, table[i].x, table[i].y);
        // Whole turns keep the angles rising: entries at 170 and then -170 degrees become 170 and
        // 190.
        if (i > 0) {
            while (angle < table[i - 1].angle) angle += 360.0;
        }
        table[i].angle = angle;
    }
}

double angleForValue(std::span<const gauge::NonlinearityEntry> table, double value) {
    // NaN would match no interval, so it goes straight to the first entry; an empty table gives 0.
    if (table.empty() || std::isnan(value)) return table.empty() ? 0.0 : table.front().angle;
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const auto& a = table[i];
        const auto& b = table[i + 1];
        const bool between = (a.value <= value && value <= b.value) || (b.value <= value && value <= a.value);
        if (!between) continue;
        if (a.value == b.value) return a.angle;
        return a.angle + (value - a.value) / (b.value - a.value) * (b.angle - a.angle);
    }
    const auto& first = table.front();
    const auto& last = table.back();
    return std::abs(value - first.value) <= std::abs(value - last.value) ? first.angle : last.angle;
}

}  // namespace gaugehost::runtime
