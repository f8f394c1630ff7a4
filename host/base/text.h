// base/: what every part of the host may use. Its one error (host_error), how it writes numbers
// (hex_text) and texts (this file) in messages, and the names it suggests for a mistyped one
// (nearest_names). Uses the standard library only, and no other folder of the host.
#pragma once

#include <string>
#include <string_view>

namespace gaugehost::inline base {

// Letters compare ignoring case, as Windows compares file names and the host compares the names
// people type; other characters compare as they are.
bool sameLetterIgnoringCase(char a, char b);
bool sameIgnoringCase(std::string_view a, std::string_view b);
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);

// The text with every byte outside printable ASCII written as \xNN, and ends of lines as spaces: a
// message quoting what a file or the system says stays one line of readable text.
std::string printableText(std::string_view text);

// The text in double quotes, a '"' or '\' in it after a backslash: as a scenario writes a text,
// and as messages show one.
std::string quotedText(std::string_view text);

// The text as HTML or XML content or attribute value: '&', '<', '>' and '"' as entities, and each
// control character but tab and the line breaks (which XML 1.0 does not allow) as '?'.
std::string markupEscaped(std::string_view text);

}  // namespace gaugehost::base
