#pragma once
// The fields whose text a run or a path generator reads as a number, and why a text is not
// one, in the words shown beside the field while it is typed.
#include <span>
#include <string>
#include <string_view>

namespace quill {

// The endpoint fields of the Points tab and the generator fields of the Path tab.
std::span<const char* const> numberFieldNames();

// Empty when the text reads as a number under the path-file rules (parseNumber);
// otherwise a short reason for the user.
std::string numberFieldProblem(std::string_view text, char decimalSeparator);

}  // namespace quill
