#include "studio/NumberFields.h"

#include <cctype>

#include "base/NumberText.h"

namespace quill {

std::span<const char* const> numberFieldNames() {
    static constexpr const char* kNames[] = {
        "editRotateXStart",         "editRotateYStart",        "editRotateXEnd",
        "editRotateYEnd",           "eXstart",                 "eYstart",
        "eXend",                    "eYend",                   "editPathHypotrochoidA",
        "editPathHypotrochoidB",    "editPathHypotrochoidH",   "editPathCircleRadius",
        "editPathCircleBumps",      "editPathCircleAmplitude", "editPathLissajousRadius1",
        "editPathLissajousOmega1",  "editPathLissajousDelta1", "editPathLissajousRadius2",
        "editPathLissajousOmega2",  "editPathLissajousDelta2", "editPathEpitrochoidA",
        "editPathEpitrochoidB",     "editPathEpitrochoidH",
    };
    return kNames;
}

std::string numberFieldProblem(std::string_view text, char decimalSeparator) {
    if (parseNumber(text, decimalSeparator)) return {};
    const std::string sep(1, decimalSeparator);
    bool blank = true;
    for (char c : text) blank = blank && c == ' ';
    if (blank) return "Empty: type a number, for example 1" + sep + "5.";
    const char other = decimalSeparator == '.' ? ',' : '.';
    bool onlyNumberCharacters = true;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        onlyNumberCharacters = onlyNumberCharacters && (std::isdigit(u) || c == ' ' || c == '+' || c == '-' ||
                                                        c == 'e' || c == 'E' || c == decimalSeparator);
    }
    if (text.find(other) != std::string_view::npos)
        return "Not a number: the decimal point here is '" + sep + "', not '" + std::string(1, other) + "'.";
    if (onlyNumberCharacters && text.find_first_of("0123456789") != std::string_view::npos &&
        (text.find('e') != std::string_view::npos || text.find('E') != std::string_view::npos ||
         text.size() > 300))
        return "Not a number: too large, or the exponent is incomplete (write 2E-3 or 1" + sep + "5E2).";
    return "Not a number: write digits with at most one '" + sep +
           "', a sign in front and an exponent if needed (for example -1" + sep + "25 or 2E-3).";
}

}  // namespace quill
