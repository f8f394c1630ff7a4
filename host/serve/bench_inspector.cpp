// The inspector's side of the live bench: every host variable described once, their live values as
// JSON, and the values the user sets, by host variable, named variable or GPS record field.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/hex_text.h"
#include "runtime/host_variables.h"
#include "runtime/value_text.h"
#include "serve/bench_session.h"

namespace gaugehost::serve {
namespace {

// Longest text accepted for a variable name or a value in setVariable and setNamed, and the length
// that echoed input is cut to in error messages. setNamed's message spells out 64 itself, so
// changing this also means changing that text.
constexpr std::size_t kLongestName = 64;

// The fields of the GPS data record the gauges read.
struct GpsField {
    const char* name;
    // When true, the field is an 8-byte double, reported and set as "f64". When false, it is a
    // 4-byte unsigned whole number, reported and set as "u32".
    bool real;
    // Byte offset into the host's GPS record where the field starts. variables() copies 4 or 8
    // bytes from here without checking, so offset plus width must stay inside the record.
    std::size_t offset;
};
// variables() reports the fields in this order. Only these offsets are shown, though setGpsField
// writes at any offset that fits.
constexpr GpsField kGpsFields[] = {{"record size", false, 0},
                                   {"first approach indication", false, 0x40},
                                   {"destination active, second approach indication", false, 0x44},
                                   {"third approach indication", false, 0x48},
                                   {"distance to destination (m)", true, 0x80}};

}  // namespace

std::string variableValueText(const HostVariableInfo& info, double value) {
    if (info.form == VariableForm::Bcd) return hex(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)));
    return info.form == VariableForm::Real ? exactNumber(value) : std::to_string(static_cast<std::int64_t>(value));
}

// Reads the host under mutex_ and returns three arrays. "host" gives each variable's raw text,
// display text and an outside flag. "named" gives every named variable. "gps" gives each listed
// record field decoded from its bytes.
nlohmann::json BenchSession::variables() {
    std::lock_guard lock(mutex_);
    PanelHost& host = bench_->host;
    nlohmann::json hostVariables = nlohmann::json::array();
    for (const auto& info : gaugehost::hostVariables()) {
        const double value = host.variables().value(info.token);
        std::string text, shown, outside;
        if (info.form == VariableForm::Bcd) {
            const auto bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
            text = hex(bits);
            // For BCD, the only outside reason is bits that are not valid BCD. Named values are
            // never appended to a BCD variable's shown text.
            shown = bcdText(info, bits);
            if (!isBcd(bits)) outside = "not BCD";
        } else {
            text = variableValueText(info, value);
            // The outside reason takes precedence over a name. A name is looked up only for
            // in-range values, by matching the value truncated to int32 against NamedValue::value;
            // for example, 2.9 looks up the name for 2.
            outside = valueOutside(info, value);
            shown = text;
            if (!outside.empty()) shown += " — " + outside;
            else if (const auto named = std::ranges::find(info.names, static_cast<std::int32_t>(value), &NamedValue::value); named != info.names.end()) {
                shown += " — " + std::string(named->name);
            }
        }
        // "outside" reaches the page only as a boolean. The reason text itself travels inside
        // "shown".
        hostVariables.push_back({{"name", info.name()}, {"value", text}, {"shown", shown}, {"outside", !outside.empty()}});
    }
    nlohmann::json named = nlohmann::json::array();
    // Each listed name is looked up again and dereferenced without a check. This relies on every
    // name the host lists having a value.
    for (const auto& name : host.namedVariableNames()) named.push_back({{"name", name}, {"value", exactNumber(*host.namedVariable(name))}});
    nlohmann::json gps = nlohmann::json::array();
    for (const auto& field : kGpsFields) {
        std::string value;
        if (!field.real) {
            std::uint32_t bits;
            // memcpy reads the field's bytes whatever their alignment inside the record, which a
            // pointer cast would not.
            std::memcpy(&bits, host.gpsRecord() + field.offset, sizeof bits);
            value = std::to_string(bits);
        } else {
            double number;
            std::memcpy(&number, host.gpsRecord() + field.offset, sizeof number);
            value = exactNumber(number);
        }
        // The type string and offset are exactly what setGpsField accepts, so the page can send a
        // field back as it was described.
        gps.push_back({{"name", field.name}, {"type", field.real ? "f64" : "u32"}, {"offset", field.offset}, {"value", value}});
    }
    return {{"host", hostVariables}, {"named", named}, {"gps", gps}};
}

// Takes no lock because it reads only the static host variable table, never the bench. "names" and
// "range" appear only for variables that have them.
nlohmann::json BenchSession::variableDescriptions() {
    nlohmann::json hostVariables = nlohmann::json::array();
    for (const auto& info : gaugehost::hostVariables()) {
        nlohmann::json described{{"name", info.name()}, {"token", hex(info.token)}, {"form", formName(info.form)},
                                 {"unit", info.unit}, {"role", info.role}};
        if (!info.names.empty()) {
            described["names"] = nlohmann::json::array();
            for (const NamedValue& named : info.names) described["names"].push_back({{"value", named.value}, {"name", named.name}});
        }
        if (info.range) described["range"] = {{"lowest", info.range->lowest}, {"highest", info.range->highest}};
        hostVariables.push_back(std::move(described));
    }
    return {{"host", hostVariables}};
}

void BenchSession::setVariable(const std::string& variable, const std::string& value) {
    // Parsing happens before taking the lock. A malformed request therefore throws without
    // touching the host or the recording.
    if (variable.size() > kLongestName || value.size() > kLongestName) throw RequestError("the variable or value is too long");
    const std::uint32_t token = readHostVariable(variable);
    const VariableValue parsed = readVariableValue(token, value);
    std::lock_guard lock(mutex_);
    parsed.applyTo(bench_->host.variables());
    const auto* info = findHostVariable(token);
    // Unknown tokens are named by their hex text in both the recorded step and the log.
    const std::string name = info != nullptr ? std::string(info->name()) : hex(token);
    // The step keeps the value exactly as the user typed it, not the parsed value.
    record(recorded::SetVariable{token, name, value});
    log("bench", "set " + name + " " + value);
    changed();
}

void BenchSession::setNamed(const std::string& name, const std::string& value) {
    // The name must be 1 to 64 characters, each a letter, digit, '_', '.' or ':'. For example,
    // "fuel.left:2" passes and "a b" fails.
    const bool wellFormed = !name.empty() && name.size() <= kLongestName && !std::strchr("=~,()", name[0]) &&
                            std::ranges::all_of(name, [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '.' || c == ':'; });
    if (!wellFormed) throw RequestError("a named variable's name is letters, digits, '_', '.' and ':', at most 64");
    const auto number = readReal(value);
    if (!number) throw RequestError("expected a number, found \"" + value.substr(0, kLongestName) + "\"");
    std::lock_guard lock(mutex_);
    // Only a name the host does not know yet counts against kMostPageNamedVariables. Setting an
    // existing name again never uses up the quota. A refused request throws before anything
    // changes.
    if (bench_->host.namedVariableId(name) < 0) {
        if (pageNamedVariables_ == kMostPageNamedVariables) {
            throw RequestError("the page has made " + std::to_string(kMostPageNamedVariables) + " named variables, the most it may");
        }
        ++pageNamedVariables_;
    }
    bench_->host.setNamedVariable(name, *number);
    record(recorded::Named{name, *number});
    log("bench", "named " + name + " = " + exactNumber(*number));
    changed();
}

void BenchSession::setGpsField(const std::string& type, const std::string& offsetText, const std::string& value) {
    // Maps the type to a byte width: u32 is 4, f64 is 8, anything else is 0 and rejected.
    const std::size_t width = type == "u32" ? 4 : type == "f64" ? 8 : 0;
    if (width == 0) throw RequestError("expected u32 or f64, found \"" + type.substr(0, kLongestName) + "\"");
    const auto offset = readWholeNumber(offsetText);
    // The whole field must fit inside the record: an f64 may start at most at kGpsRecordSize - 8,
    // a u32 at kGpsRecordSize - 4.
    if (!offset || *offset < 0 || static_cast<std::size_t>(*offset) + width > kGpsRecordSize) {
        throw RequestError("expected an offset inside the " + std::to_string(kGpsRecordSize) + "-byte GPS data record");
    }
    double number = 0;
    if (width == 4) {
        const auto whole = readWholeNumber(value);
        if (!whole || *whole < 0 || *whole > 0xFFFFFFFF) throw RequestError("expected a whole number from 0 to 0xFFFFFFFF");
        // A u32 value travels as a double in the step. Every value from 0 to 0xFFFFFFFF is exact
        // in a double, so applyGps gets the same bits back.
        number = static_cast<double>(*whole);
    } else {
        const auto real = readReal(value);
        if (!real) throw RequestError("expected a number");
        number = *real;
    }
    std::lock_guard lock(mutex_);
    const recorded::Gps step{width == 8, static_cast<std::size_t>(*offset), number};
    // The check sees the step before applyGps writes it. If it throws, nothing is written,
    // recorded or logged.
    checkGpsSizeField(step, bench_->host.gpsRecord(), kGpsRecordSize);
    applyGps(bench_->host, step);
    record(step);
    log("bench", scenarioLine(step));
    changed();
}

// Writes the step's bytes at its offset: an f64 is copied as the double itself, a u32 is converted
// to uint32 first. Keeping the offset inside the record is the caller's job.
void BenchSession::applyGps(PanelHost& host, const recorded::Gps& step) {
    if (step.real) {
        std::memcpy(host.gpsRecord() + step.offset, &step.value, sizeof step.value);
    } else {
        const auto bits = static_cast<std::uint32_t>(step.value);
        std::memcpy(host.gpsRecord() + step.offset, &bits, sizeof bits);
    }
}

}  // namespace gaugehost::serve
