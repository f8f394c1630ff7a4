/*
 * Splits a scenario line into tokens and takes them one at a time with typed readers. Each reader
 * throws ScenarioFault at the column of the token it refused, or at the end of the line when
 * nothing is left. tokenize() runs first on the raw line, then a LineReader walks its tokens
 * through next_. The shared alias set lets a later line name a gauge that an earlier line defined.
 * holds() is how an expectation's stated value is compared with the one read.
 */
#include "scenario/scenario_reading.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/host_error.h"
#include "base/nearest_names.h"
#include "base/text.h"
#include "key_events.h"
#include "runtime/value_text.h"

namespace gaugehost::inline scenario {

// %.10g keeps ten significant digits and drops trailing zeros, so 0.5 prints as 0.5 and
// 1234567.891 as 1234567.891; 32 characters hold any such value with its exponent.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::vector<Token> tokenize(const std::string& line, const Location& at) {
    std::vector<Token> tokens;
    // A NUL is refused before any token is built, at its 1-based column.
    if (const auto nul = line.find('\0'); nul != std::string::npos) {
        throw ScenarioFault({at.file, at.line, static_cast<int>(nul) + 1}, "a NUL byte; a scenario is a text file");
    }
    const auto keep = [&](Token token) {
        // The length checked is that of the unescaped text, and an over-long token is refused
        // before its text can reach a message.
        if (token.text.size() > kLongestToken) {
            throw ScenarioFault({at.file, at.line, token.column}, (token.quoted ? "a text of " : "a word of ") +
                                                                   std::to_string(token.text.size()) + " characters; at most " +
                                                                   std::to_string(kLongestToken) + " are read");
        }
        tokens.push_back(std::move(token));
    };
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        const int column = static_cast<int>(i) + 1;
        // Spaces, tabs and the carriage return of a CRLF line only separate tokens.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash that is the last character of the line is not an escape: it is kept
                // as text, and the missing closing quote is then reported.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    // Only what quotedText escapes: any other escape is a mistake that would
                    // otherwise lose its backslash unseen.
                    if (line[i + 1] != '"' && line[i + 1] != '\\') {
                        throw ScenarioFault({at.file, at.line, static_cast<int>(i) + 1},
                                            "unknown escape \\" + printableText(line.substr(i + 1, 1)) +
                                                " in a text; only \\\" and \\\\ are escapes");
                    }
                    text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    text += line[i++];
                }
            }
            // Reported at the opening quote's column, not at the end of the line.
            if (!closed) throw ScenarioFault({at.file, at.line, column}, "unterminated text; expected a closing \"");
            keep({text, column, true});
        } else if (c == '<' && i + 1 < line.size() && line[i + 1] == '=') {
            // <= is tested before the one-character marks; a lone < is not a mark and falls to the
            // word branch as part of a word. Marks skip keep(), being at most two characters.
            tokens.push_back({"<=", column, false});
            i += 2;
        } else if (std::strchr("=~,()", c) != nullptr) {
            tokens.push_back({std::string(1, c), column, false});
            ++i;
        } else {
            // A word runs up to the next blank, mark, quote or #, so `x=1#c` gives x, = and 1, and
            // the rest is a comment.
            std::size_t end = i;
            while (end < line.size() && std::strchr(" \t\r#\"=~,()", line[end]) == nullptr &&
                   !(line[end] == '<' && end + 1 < line.size() && line[end + 1] == '=')) {
                ++end;
            }
            keep({line.substr(i, end - i), column, false});
            i = end;
        }
    }
    return tokens;
}

// NaN never equals itself, so it is tested with isnan. An infinite expectation is matched exactly,
// because inf minus inf is NaN and would fail the tolerance test.
bool holds(double actual, double expected, double within) {
    if (std::isnan(expected)) return std::isnan(actual);
    if (std::isinf(expected)) return actual == expected;
    return std::abs(actual - expected) <= within;
}

// ---------------------------------------------------------------------------------------------
// LineReader

Location LineReader::here() const { return {line_.file, line_.line, atEnd() ? endColumn() : tokens_[next_].column}; }

const Token& LineReader::take(const std::string& expected) {
    if (atEnd()) fail("expected " + expected + " before the end of the line");
    return tokens_[next_++];
}

bool LineReader::accept(const char* text) {
    if (!peek(text)) return false;
    ++next_;
    return true;
}

std::string LineReader::word(const std::string& expected) {
    const Token& token = take(expected);
    // quoted is tested first because a quoted text may be empty; an unquoted token always holds at
    // least one character, so text[0] is in range. A quoted text or a mark is never a word, even
    // when its text looks like one.
    if (token.quoted || std::strchr("=~,()", token.text[0]) != nullptr || token.text == "<=") {
        failAt(token, "expected " + expected + ", found " + describe(token));
    }
    return token.text;
}

void LineReader::mark(const char* text) {
    const Token& token = take(std::string("\"") + text + "\"");
    // A quoted "=" does not pass for the mark =, since the token must also be unquoted.
    if (token.quoted || token.text != text) failAt(token, std::string("expected \"") + text + "\", found " + describe(token));
}

double LineReader::real(const std::string& expected) {
    const Token& token = take(expected);
    const auto value = token.quoted ? std::nullopt : readReal(token.text);
    if (!value) failAt(token, "expected " + expected + ", found " + describe(token));
    return *value;
}

double LineReader::anyReal(const std::string& expected) {
    // The unbounded words are matched in any case (INF, NaN) before real() is tried; any other
    // token falls through to real(), whose fault then lists these words too.
    if (!atEnd() && !tokens_[next_].quoted) {
        const std::string lower = lowerCase(tokens_[next_].text);
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        const std::pair<const char*, double> kUnbounded[] = {{"inf", kInfinity}, {"+inf", kInfinity}, {"-inf", -kInfinity},
                                                             {"nan", std::numeric_limits<double>::quiet_NaN()}};
        for (const auto& [word, value] : kUnbounded) {
            if (lower == word) {
                ++next_;
                return value;
            }
        }
    }
    return real(expected + " (or inf, -inf, nan)");
}

std::int64_t LineReader::whole(const std::string& expected, std::int64_t lowest, std::int64_t highest) {
    const Token& token = take(expected);
    const auto value = token.quoted ? std::nullopt : readWholeNumber(token.text);
    // The range is checked on the 64-bit value, so whole(x, 0, 10) given 11 fails at 11's column
    // with "from 0 to 10".
    if (!value || *value < lowest || *value > highest) {
        failAt(token, "expected " + expected + " from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                          ", found " + describe(token));
    }
    return *value;
}

std::uint32_t LineReader::bits(const std::string& expected) {
    const Token& token = take(expected);
    const auto value = token.quoted ? std::nullopt : readWholeNumber(token.text);
    if (!value) failAt(token, "expected " + expected + " (32 bits, -2147483648 to 0xFFFFFFFF), found " + describe(token));
    // The cast keeps the low 32 bits, so -1 becomes 0xFFFFFFFF.
    return static_cast<std::uint32_t>(*value);
}

int LineReader::index(const std::string& expected) {
    // An upper bound of INT32_MAX keeps the cast to int lossless.
    return static_cast<int>(whole(expected, 0, std::numeric_limits<std::int32_t>::max()));
}

std::uint32_t LineReader::windowId() { return static_cast<std::uint32_t>(whole("a panel window id", 0, 0xFFFFFFFF)); }

int LineReader::count(const std::string& expected) { return static_cast<int>(whole(expected, 0, kMostCycles)); }

std::string LineReader::text(const std::string& expected) {
    const Token& token = take(expected);
    if (!token.quoted) failAt(token, "expected " + expected + " in quotes, found " + describe(token));
    return token.text;
}

std::string LineReader::alias() {
    const Token& token = take("a gauge name");
    // Names match in any case; the step uses the name as its gauge line wrote it.
    const auto defined = std::ranges::find_if(aliases_, [&](const std::string& alias) { return sameIgnoringCase(alias, token.text); });
    if (token.quoted || defined == aliases_.end()) {
        failAt(token, "no gauge " + quotedText(token.text) + " is created before this line; create it with \"gauge " +
                          token.text + " = Module!Gauge\"");
    }
    return *defined;
}

std::uint32_t LineReader::hostVariable() {
    const Token& token = take("a host variable");
    try {
        // readHostVariable's own HostError becomes a fault at this token's column; a quoted token
        // skips the call and gets the general message.
        if (!token.quoted) return readHostVariable(token.text);
    } catch (const HostError& error) {
        failAt(token, error.what());
    }
    failAt(token, "expected a host variable, found " + describe(token));
}

std::uint32_t LineReader::keyEvent() {
    const Token& token = take("a key event");
    // A hexadecimal token is taken as an id only when it is above 0; otherwise it goes on to the
    // name lookup, where 0 means no such name.
    if (!token.quoted && isHexadecimal(token.text)) {
        if (auto value = readWholeNumber(token.text); value && *value > 0) return static_cast<std::uint32_t>(*value);
    }
    if (!token.quoted) {
        if (const gauge::KeyEventId id = gauge::key::idOf(token.text); id != 0) return id;
    }
// The X-macro turns the key event list into its names, built once, so the fault can suggest the
// nearest spelling.
#define GAUGE_KEY_EVENT_NAME(name, id) #name,
    static const std::vector<std::string> kNames{GAUGE_KEY_EVENTS(GAUGE_KEY_EVENT_NAME)};
#undef GAUGE_KEY_EVENT_NAME
    failAt(token, "unknown key event " + quotedText(token.text) + didYouMean(token.text, kNames) +
                      " (expected a key event name such as GEAR_UP or a hexadecimal id such as 0x1021F)");
}

Point LineReader::point() {
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min(), highest = std::numeric_limits<std::int32_t>::max();
    const int x = static_cast<int>(whole("an x coordinate", lowest, highest));
    // The comma is optional: `10,20` and `10 20` both read as {10, 20}.
    accept(",");
    const int y = static_cast<int>(whole("a y coordinate", lowest, highest));
    return {x, y};
}

double LineReader::tolerance() {
    // Without ~ the comparison allows only 1e-9.
    if (!accept("~")) return 1e-9;
    const Token& token = take("a tolerance");
    const auto within = token.quoted ? std::nullopt : readReal(token.text);
    // A negative tolerance is refused, since holds() would then accept no finite value.
    if (!within || *within < 0) failAt(token, "expected a tolerance, a finite number >= 0, found " + describe(token));
    return *within;
}

void LineReader::end() {
    // Leftover tokens are reported at the first of them.
    if (!atEnd()) failAt(tokens_[next_], "unexpected " + describe(tokens_[next_]) + "; expected the end of the line");
}

void LineReader::fail(const std::string& message) const { throw ScenarioFault(here(), message); }

void LineReader::failAt(const Token& token, const std::string& message) const {
    throw ScenarioFault({line_.file, line_.line, token.column}, message);
}

std::string LineReader::describe(const Token& token) { return token.quoted ? quotedText(token.text) : "\"" + token.text + "\""; }

int LineReader::endColumn() const {
    if (tokens_.empty()) return 1;
    const Token& last = tokens_.back();
    // One past the last token: its column plus its length, plus 2 for the quotes of a text; "ab"
    // at column 5 ends at 9. An empty line ends at column 1.
    return last.column + static_cast<int>(last.text.size()) + (last.quoted ? 2 : 0);
}

}  // namespace gaugehost::scenario
