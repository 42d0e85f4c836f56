// Outside text (a command-line token, a word of a script, a name from a file) quoted in a
// message: at most 60 characters, and no byte that could upset a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// `text` made safe to print: control characters, DEL and bytes that are not valid UTF-8 become
/// \xNN (tab, newline and carriage return \t \n \r, backslash \\); longer than `maxChars`
/// characters, it is cut there and ends in "...".
std::string Printable(std::string_view text, size_t maxChars = 60);

/// Printable(text) in single quotes, as messages quote a token: 'text'.
std::string Quoted(std::string_view text);

}  // namespace platform
