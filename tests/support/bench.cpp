/*
 * Provides the shared module-test bench. Environment lookups record a non-fatal test failure
 * instead of aborting when the setting is missing. The BenchTest fixture points its host at
 * GAUGE_MODULE_PATH when constructed. create loads a module before making a gauge from it.
 * takeKeyEvents remembers how many events it has already handed out, so each call returns only
 * newer ones.
 */
#include "bench.h"

#include <cstdlib>

namespace benchtest {

std::string requiredEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        ADD_FAILURE() << "set " << name << " (the test runner does) to run this test";
        // ADD_FAILURE does not stop the test, so callers go on with this empty string.
        return {};
    }
    return value;
}

std::filesystem::path sourceFile(const std::string& relative) {
    return std::filesystem::path(requiredEnvironment("GAUGE_SOURCE_DIR")) / relative;
}

BenchTest::BenchTest() { host.addModuleFolder(requiredEnvironment("GAUGE_MODULE_PATH")); }

gaugehost::GaugeInstance& BenchTest::create(const std::string& module, const std::string& gauge, const std::string& alias) {
    host.loadModule(module);
    return host.createGauge(module, gauge, alias);
}

const gaugehost::ElementState& BenchTest::element(const gaugehost::GaugeInstance& gauge, int index) const {
    // at() throws for an index past the last element; a negative index casts to a huge size and
    // throws too.
    return gauge.elements().at(static_cast<std::size_t>(index));
}

std::vector<gaugehost::KeyEvent> BenchTest::takeKeyEvents() {
    const auto fresh = host.keyEvents().since(keyEventsSeen_);
    // Takes the sent count after reading, so the next call starts where this one ended.
    keyEventsSeen_ = host.keyEvents().sent();
    std::vector<gaugehost::KeyEvent> events;
    // Each run stands for `count` equal events; a run of 3 becomes three copies.
    for (const auto& run : fresh.runs) events.insert(events.end(), run.count, run.event);
    return events;
}

}  // namespace benchtest
