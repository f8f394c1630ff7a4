/*
 * Implements the host's text helpers: case-blind comparison by comparing bytes after std::tolower,
 * whole-text upper and lower case, and three writers that fit a text to one setting: a one-line
 * message, a quoted scenario text, or HTML/XML content. Each writer walks the text once, byte by
 * byte, and builds a new string, leaving its input as it was.
 */
#include "base/text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace gaugehost::inline base {

bool sameLetterIgnoringCase(char a, char b) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching std::tolower as negative
    // values, which it does not accept.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator std::equal compares the lengths too, so "ab" and "ABC" differ rather than
    // matching over the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameLetterIgnoringCase);
}

std::string lowerCase(std::string_view view) {
    std::string text(view);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string upperCase(std::string_view view) {
    std::string text(view);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string printableText(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\n' || byte == '\r') {
            result += ' ';
        } else if (byte < 0x20 || byte > 0x7E) {
            char escaped[5];
            // Five bytes hold the backslash, the x, two digits and the terminator; byte 0x1B, for
            // one, becomes the four characters \x1B.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            result += escaped;
        } else {
            result += c;
        }
    }
    return result;
}

std::string quotedText(std::string_view text) {
    std::string result = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') result += '\\';
        result += c;
    }
    return result + "\"";
}

std::string markupEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default:
                // Tab and the line breaks pass through and every other byte below 0x20 becomes
                // '?'; bytes from 0x80 up pass unchanged.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
                    escaped += '?';
                } else {
                    escaped += c;
                }
        }
    }
    return escaped;
}

}  // namespace gaugehost::base
