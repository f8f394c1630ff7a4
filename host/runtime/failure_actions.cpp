/*
 * Reads and checks an element's failure list, which runs until a record with key 0. It finds the
 * strongest action among the records whose key is failed, and turns keys and actions into text and
 * back. failureRecords bounds and validates a list. failureActionOf and failureKeysCarried then
 * walk the same list to its end entry with no bound of their own, so they rely on that check
 * having passed. A key is read as a failure's name in any case, or as a number.
 */
#include "runtime/failure_actions.h"

#include <algorithm>

#include "base/host_error.h"
#include "base/nearest_names.h"
#include "base/text.h"
#include "failures.h"
#include "runtime/panel_host.h"
#include "runtime/value_text.h"

namespace gaugehost::inline runtime {

std::span<const gauge::FailureRecord> failureRecords(const gauge::Element& element, const std::string& where) {
    if (element.failures == nullptr) return {};
    // The bound is inclusive, so up to 33 entries are read: a list whose end entry sits at index
    // 32 gives 32 records. One with no key 0 by then reaches the throw below.
    for (std::size_t count = 0; count <= kMostFailureRecords; ++count) {
        const gauge::FailureRecord& record = element.failures[count];
        if (record.key == 0) return {element.failures, count};
        // Records are checked one by one, so the first one with an unknown action throws before
        // any later record is read.
        if (record.action > gauge::failure_action::kBlank) {
            throw HostError(where + ": failure record " + std::to_string(count + 1) + " (key " + std::to_string(record.key) +
                            ") has action " + std::to_string(record.action) +
                            ", which this host does not define (0 no effect, 1 frozen, 2 at rest, 3 blank)");
        }
    }
    throw HostError(where + ": its failure list has no end entry (key 0) within " + std::to_string(kMostFailureRecords) +
                    " records");
}

std::uint32_t failureActionOf(const gauge::Element& element, const std::set<std::uint32_t>& failed) {
    std::uint32_t strongest = gauge::failure_action::kNoEffect;
    // Without failed keys the list is not walked at all.
    if (failed.empty()) return strongest;
    // The actions' numbers rise with their strength.
    for (const auto* record = element.failures; record != nullptr && record->key != 0; ++record) {
        if (failed.contains(record->key)) strongest = std::max(strongest, record->action);
    }
    return strongest;
}

std::string failureActionName(std::uint32_t action) {
    namespace a = gauge::failure_action;
    switch (action) {
        case a::kNoEffect: return "no effect";
        case a::kFrozen: return "frozen";
        case a::kAtRest: return "at rest";
        case a::kBlank: return "blank";
        default: return "action " + std::to_string(action);
    }
}

std::uint32_t readFailureKey(std::string_view text) {
    // A leading minus sends negative numbers down the number path, so "-5" gets the range message
    // rather than an unknown-name one.
    if (!text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'))) {
        const auto number = readWholeNumber(text);
        if (number && *number >= 1) return static_cast<std::uint32_t>(*number);
        throw HostError("failure key " + std::string(text) + ": expected a key number from 1 to 0xFFFFFFFF");
    }
    // A zero from numberIn means no name matched, which falls through to the suggestions.
    if (const auto key = gauge::numberIn(gauge::failure::kNames, upperCase(text)); key != 0) return key;
    std::vector<std::string> names;
    for (const auto& row : gauge::failure::kNames) names.emplace_back(row.name);
    throw HostError("unknown failure \"" + std::string(text) + "\"" + didYouMean(text, names) +
                    " (expected a failure's name as `gaugehost list` prints it, such as ELECTRICAL, or its key number, such as 20)");
}

std::string failureKeyText(std::uint32_t key) {
    const std::string_view name = gauge::failure::nameOf(key);
    return name.empty() ? std::to_string(key) : std::string(name);
}

std::map<std::uint32_t, std::vector<std::string>> failureKeysCarried(const std::vector<const GaugeInstance*>& gauges) {
    std::map<std::uint32_t, std::vector<std::string>> carried;
    for (const GaugeInstance* gauge : gauges) {
        for (const ElementState& state : gauge->elements()) {
            for (const auto* record = state.element->failures; record != nullptr && record->key != 0; ++record) {
                auto& names = carried[record->key];
                const std::string name = gauge->header().gaugeName;
                // The linear search keeps each gauge once per key, in the order the gauges were
                // given, even when several of its elements list that key.
                if (std::ranges::find(names, name) == names.end()) names.push_back(name);
            }
        }
    }
    return carried;
}

}  // namespace gaugehost::runtime
