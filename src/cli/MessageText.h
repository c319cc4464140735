#pragma once
// Text from outside (file contents, file names, arguments) on the terminal: control
// characters are shown escaped, never sent to the terminal as they are.
#include <string>
#include <string_view>

namespace quill {

// The text with every control character (C0, DEL, C1) and every byte that is not part of
// valid UTF-8 written as \n, \r, \t or \xNN; printable text, non-ASCII included, is kept.
std::string escapeControls(std::string_view text);

// A message of the program's own, which may have lines of its own (a refused field is named
// on a second line): each line escaped as escapeControls does, the lines after the first
// indented so that they read as part of it.
std::string escapeMessage(std::string_view text);

// An input to quote in a message: escaped, and cut after kQuotedLength bytes of the input
// (at a character boundary) with "..." to show the cut.
constexpr std::size_t kQuotedLength = 200;
std::string quotedInput(std::string_view input);

// The same cut without the quotes, for an input that is part of an option as given.
std::string shortInput(std::string_view input);

}  // namespace quill
