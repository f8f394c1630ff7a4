// Runs the built gaugehost as a user would, from a shell, and keeps what it printed and its exit status.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/bench.h"

namespace gaugehost::testing_support {

struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit by itself
    std::string out, err;
};

// `arguments` are shell words; `environment`, when given, is prefixed as `env` arguments (NAME=value …).
inline Outcome runGaugehost(const std::string& arguments, const std::string& environment = {}) {
    // Of this process alone: the native and sanitizer builds may run the same test at once.
    const auto errors = std::filesystem::path(::testing::TempDir()) / ("gaugehost." + std::to_string(getpid()) + ".err");
    const std::string command =
        "env " + environment + " '" + benchtest::requiredEnvironment("GAUGEHOST_EXECUTABLE") + "' " + arguments + " 2>'" + errors.string() + "'";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return outcome;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.out.append(buffer, read);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errors);
    outcome.err.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(errors);
    return outcome;
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace gaugehost::testing_support
