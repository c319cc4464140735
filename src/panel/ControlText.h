#pragma once
// A control's value as text, the values it takes, and setting it from text the way a user
// changes it in the window. The renderer's --set and --list-settings speak through these.
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "panel/Control.h"

namespace quill {

// A value a control cannot take, or a name no control has; what() says which and why.
class SettingError : public QuillError {
public:
    using QuillError::QuillError;
    const char* kind() const noexcept override { return "ESettingError"; }
};

// The controls a user sets: track bars, check boxes, radio buttons, lists and edit fields.
// The tab strip shows a page and the style list swaps whole sets of settings, so neither
// counts as a setting.
bool isSettable(const Control& c);

// "trackbar", "checkbox", "radio", "list" or "edit".
const char* kindName(ControlKind kind);
// The range or the entries in a compact form: "1..200", "0/1", "0|1|2", "text".
std::string rangeText(const Control& c);
// What the control takes, in words: "a whole number from 1 to 200", "0, 1, true or false",
// "an entry's text (...) or its index 0 to 8", "any text".
std::string acceptedText(const Control& c);
// The present value as --set takes it: a position, 1/0, a list's index (-1 for none), a text.
std::string valueText(const Control& c);

// Sets the control from text as the user's change in the window does: a track bar moves
// (its handler runs when the position changes), a box is ticked or unticked (its click
// handler runs on a change), a radio button ticked unticks its group, a list entry is
// chosen (its change handler runs), an edit field takes the text. A value the control
// cannot take, out of range included, throws SettingError; nothing is clamped.
void setFromText(Control& c, std::string_view value);

}  // namespace quill
