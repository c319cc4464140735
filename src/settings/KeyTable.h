#pragma once
// Every key of the settings file in the order saving writes it, with its section, its kind,
// its default and the control it is bound to. Both loading and saving are driven by it.
#include <span>
#include <string_view>

namespace quill {

enum class KeySection { Start, Style };
enum class KeyKind { Integer, Boolean, Text };

struct KeyDef {
    KeySection section;
    const char* key;
    KeyKind kind;
    int defaultNumber;        // integers and booleans
    const char* defaultText;  // texts
    const char* control;      // nullptr for the style name
};

// All 113 keys, table order.
std::span<const KeyDef> keyTable();
// The key of that name (exact spelling); nullptr when there is none.
const KeyDef* findKey(std::string_view key);

}  // namespace quill
