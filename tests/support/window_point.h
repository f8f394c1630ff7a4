// A gauge's background point as a point of the window that shows it, from the bench's state (its
// "windows", each with the gauges it places): where a click on that point of the gauge lands.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

struct WindowPoint {
    std::string window;
    int x, y;
};

inline WindowPoint windowPointOf(const nlohmann::json& state, const std::string& window, const std::string& gauge, int x, int y) {
    for (const auto& each : state["windows"]) {
        if (each["section"] != window) continue;
        for (const auto& placed : each["gauges"]) {
            if (placed["name"] != gauge) continue;
            const double scaleX = placed["width"].get<double>() / placed["gaugeWidth"].get<double>();
            const double scaleY = placed["height"].get<double>() / placed["gaugeHeight"].get<double>();
            return {window, placed["x"].get<int>() + static_cast<int>(std::floor((x + 0.5) * scaleX)),
                    placed["y"].get<int>() + static_cast<int>(std::floor((y + 0.5) * scaleY))};
        }
    }
    ADD_FAILURE() << window << " shows no " << gauge;
    return {};
}
