// The live bench's failures: the keys the panel's gauges carry, and the user failing and repairing
// them, each logged and kept as a scenario step.
#include "failures.h"
#include "runtime/failure_actions.h"
#include "serve/bench_session.h"

namespace gaugehost::serve {
namespace {

// Longer than any failure's name or number.
constexpr std::size_t kLongestKey = 32;

}  // namespace

nlohmann::json BenchSession::failures() {
    std::lock_guard lock(mutex_);
    const auto& failed = host().failedKeys();
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [key, carriers] : failureKeysCarried(panelGauges())) {
        keys.push_back({{"key", key}, {"name", std::string(gauge::failure::nameOf(key))},
                        {"description", std::string(gauge::failure::descriptionOf(key))},
                        {"gauges", carriers}, {"failed", failed.contains(key)}});
    }
    return keys;
}

void BenchSession::setFailure(const std::string& text, bool failed) {
    if (text.size() > kLongestKey) throw RequestError("a failure key is a name or a number of at most 32 characters");
    const std::uint32_t key = readFailureKey(text);
    std::lock_guard lock(mutex_);
    if (host().failedKeys().contains(key) == failed) return;
    if (failed) host().fail(key);
    else host().repair(key);
    record(recorded::Failure{key, failed});
    log("failure", std::string(failed ? "failed " : "repaired ") + failureKeyText(key) + " (key " + std::to_string(key) + ")");
    changed();
}

}  // namespace gaugehost::serve
