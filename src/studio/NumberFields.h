#pragma once
// The fields whose text a run or a path generator reads as a number, and why a text is not
// one, in the words shown beside the field while it is typed.
#include <span>
#include <string>
#include <string_view>

#include "panel/ControlNames.h"

namespace quill {

class ControlPanel;

// The endpoint fields of the Points tab and the generator fields of the Path tab.
std::span<const char* const> numberFieldNames();

// A number field as the user finds it: its caption and its tab ("Path A, x (Points tab)",
// "Hypotrochoid a (Path tab)"); the control's name for a field not captioned.
std::string fieldCaption(std::string_view name);

// The field's text as a number; a text that is not one throws ConversionError naming the
// field by its caption.
double readNumberField(const ControlPanel& panel, EditName name, char decimalSeparator);

// Empty when the text reads as a number under the path-file rules (parseNumber);
// otherwise a short reason for the user.
std::string numberFieldProblem(std::string_view text, char decimalSeparator);

}  // namespace quill
