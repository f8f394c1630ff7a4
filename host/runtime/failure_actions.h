// Failures as the bench host applies them: the keys an element lists, which action of theirs
// holds while some keys are failed, the keys as people write them, and which gauges carry which
// key. What each action does to a drawing is PanelHost's update cycle (panel_host.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "failures.h"
#include "gauge.h"

namespace gaugehost::inline runtime {

class GaugeInstance;

// The most records an element's failure list may hold before its end entry; a list running longer
// is taken for one without an end.
inline constexpr std::size_t kMostFailureRecords = 32;

// The records of the element's failure list, without the end entry; empty when it has none.
// Throws HostError naming the element when the list has no end within kMostFailureRecords or a
// record carries an action this host does not define.
std::span<const gauge::FailureRecord> failureRecords(const gauge::Element& element, const std::string& where);

// The strongest action of the element's records whose key is failed (failure_action::kBlank over
// kAtRest over kFrozen), kNoEffect when none is. The list is one failureRecords accepted.
std::uint32_t failureActionOf(const gauge::Element& element, const std::set<std::uint32_t>& failed);

// "frozen", "at rest", …; "action N" for a number this host does not define.
std::string failureActionName(std::uint32_t action);

// A failure key by its name in framework/failures.h (in any case) or as a number from 1 to
// 0xFFFFFFFF. Throws HostError naming the nearest names.
std::uint32_t readFailureKey(std::string_view text);
// A key as a scenario writes it back: its name, or its number when it has none.
std::string failureKeyText(std::uint32_t key);

// Every key the gauges' elements list, with the gauges (by header name, each once, in the order
// given) that carry it.
std::map<std::uint32_t, std::vector<std::string>> failureKeysCarried(const std::vector<const GaugeInstance*>& gauges);

}  // namespace gaugehost::runtime
