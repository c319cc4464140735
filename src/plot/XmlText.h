#pragma once
// Text inside an XML document: which texts XML can carry at all, escaping them so that a
// parser gives back the same bytes, and reading the escapes back.
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Valid UTF-8 of characters XML 1.0 allows (tab, line feed, carriage return, and every
// character from U+0020 but the surrogates, U+FFFE and U+FFFF).
bool isXmlText(std::string_view text);

// Escapes &, <, >, " and a carriage return (which a parser would turn into a line feed).
// The text must be isXmlText.
void appendXmlEscaped(std::string& out, std::string_view text);

// Reads character content back: the five named entities and numeric character references;
// nullopt for any other '&' or a '<'.
std::optional<std::string> readXmlEscaped(std::string_view content);

// Base64 (RFC 4648, with padding) for bytes XML cannot carry; reading ignores blanks and
// line ends, and gives nullopt for anything else that is not base64.
std::string base64Text(std::string_view bytes);
std::optional<std::string> readBase64(std::string_view text);

}  // namespace quill
