/*
 * Lists the numeric text fields, gives each a caption for messages, parses a field with the
 * locale's decimal separator and explains why a text fails to parse. readNumberField throws a
 * ConversionError naming the field by its caption. numberFieldProblem turns a failed text into a
 * message.
 */
#include "studio/NumberFields.h"

#include <cctype>

#include "base/Errors.h"
#include "base/NumberText.h"
#include "panel/ControlPanel.h"

namespace quill {

std::span<const char* const> numberFieldNames() {
    // fieldCaption also covers the Make Frames change fields, which this list leaves out.
    static constexpr const char* kNames[] = {
        editRotateXStart.c_str(),
        editRotateYStart.c_str(),
        editRotateXEnd.c_str(),
        editRotateYEnd.c_str(),
        eXstart.c_str(),
        eYstart.c_str(),
        eXend.c_str(),
        eYend.c_str(),
        editPathHypotrochoidA.c_str(),
        editPathHypotrochoidB.c_str(),
        editPathHypotrochoidH.c_str(),
        editPathCircleRadius.c_str(),
        editPathCircleBumps.c_str(),
        editPathCircleAmplitude.c_str(),
        editPathLissajousRadius1.c_str(),
        editPathLissajousOmega1.c_str(),
        editPathLissajousDelta1.c_str(),
        editPathLissajousRadius2.c_str(),
        editPathLissajousOmega2.c_str(),
        editPathLissajousDelta2.c_str(),
        editPathEpitrochoidA.c_str(),
        editPathEpitrochoidB.c_str(),
        editPathEpitrochoidH.c_str(),
    };
    return kNames;
}

// A linear search over the table. A name without a caption comes back unchanged as its own
// caption.
std::string fieldCaption(std::string_view name) {
    struct Captioned {
        EditName name;
        std::string_view caption;
    };
    // The Points tab shows each endpoint as a row: its caption, then the x and the y field.
    static constexpr Captioned kCaptions[] = {
        {editRotateXStart, "Rotate A, x (Points tab)"},
        {editRotateYStart, "Rotate A, y (Points tab)"},
        {editRotateXEnd, "Rotate B, x (Points tab)"},
        {editRotateYEnd, "Rotate B, y (Points tab)"},
        {eXstart, "Path A, x (Points tab)"},
        {eYstart, "Path A, y (Points tab)"},
        {eXend, "Path B, x (Points tab)"},
        {eYend, "Path B, y (Points tab)"},
        {editPathHypotrochoidA, "Hypotrochoid a (Path tab)"},
        {editPathHypotrochoidB, "Hypotrochoid b (Path tab)"},
        {editPathHypotrochoidH, "Hypotrochoid h (Path tab)"},
        {editPathCircleRadius, "Circle Radius (Path tab)"},
        {editPathCircleBumps, "Circle Bumps (Path tab)"},
        {editPathCircleAmplitude, "Circle Amplitude (Path tab)"},
        {editPathLissajousRadius1, "Lissajous r1 (Path tab)"},
        {editPathLissajousOmega1, "Lissajous omega1 (Path tab)"},
        {editPathLissajousDelta1, "Lissajous delta1 (Path tab)"},
        {editPathLissajousRadius2, "Lissajous r2 (Path tab)"},
        {editPathLissajousOmega2, "Lissajous omega2 (Path tab)"},
        {editPathLissajousDelta2, "Lissajous delta2 (Path tab)"},
        {editPathEpitrochoidA, "Epitrochoid a (Path tab)"},
        {editPathEpitrochoidB, "Epitrochoid b (Path tab)"},
        {editPathEpitrochoidH, "Epitrochoid h (Path tab)"},
        // The frame batch's swings: the row's caption, and the field is its change.
        {editAnimationStartChangeRadius, "Radius Start change (Make Frames)"},
        {editAnimationEndChangeRadius, "Radius End change (Make Frames)"},
        {editAnimationStartChangeAngle, "Angle Start change (Make Frames)"},
        {editAnimationEndChangeAngle, "Angle End change (Make Frames)"},
        {editAnimationStartChangeBumps, "Bumps Start change (Make Frames)"},
        {editAnimationEndChangeBumps, "Bumps End change (Make Frames)"},
        {editAnimationStartChangeSmooth, "Smooth Start change (Make Frames)"},
        {editAnimationEndChangeSmooth, "Smooth End change (Make Frames)"},
    };
    for (const Captioned& c : kCaptions)
        if (c.name.view() == name) return std::string(c.caption);
    return std::string(name);
}

double readNumberField(const ControlPanel& panel, EditName name, char decimalSeparator) {
    const std::string& text = panel.edit(name).text();
    const std::optional<double> value = parseNumber(text, decimalSeparator);
    // For example, eXstart holding "abc" throws with the caption "Path A, x (Points tab)".
    if (!value) throw ConversionError(text, fieldCaption(name.view()));
    return *value;
}

// Returns "" when the text parses; otherwise the checks run in order and the first one that fits
// chooses the message. For example, with separator ',' the text "1.5" gets the decimal-point
// message. With '.', "2E" gets the exponent message.
std::string numberFieldProblem(std::string_view text, char decimalSeparator) {
    if (parseNumber(text, decimalSeparator)) return {};
    const std::string sep(1, decimalSeparator);
    bool blank = true;
    // An empty text also counts as blank and gets the "Empty" message.
    for (char c : text) blank = blank && c == ' ';
    if (blank) return "Empty: type a number, for example 1" + sep + "5.";
    // Any separator other than '.' makes '.' the one to warn about.
    const char other = decimalSeparator == '.' ? ',' : '.';
    bool onlyNumberCharacters = true;
    for (char c : text) {
        // The cast keeps std::isdigit away from negative char values, on which its behaviour is
        // undefined.
        const unsigned char u = static_cast<unsigned char>(c);
        onlyNumberCharacters = onlyNumberCharacters && (std::isdigit(u) || c == ' ' || c == '+' || c == '-' ||
                                                        c == 'e' || c == 'E' || c == decimalSeparator);
    }
    // This runs whatever other characters are present, so "1.5x" with ',' still gets the
    // decimal-point message.
    if (text.find(other) != std::string_view::npos)
        return "Not a number: the decimal point here is '" + sep + "', not '" + std::string(1, other) + "'.";
    // A text of number characters with a digit and an 'e' or 'E' that still fails is taken as an
    // overflow or an unfinished exponent. The same applies to such a text over 300 characters
    // long.
    if (onlyNumberCharacters && text.find_first_of("0123456789") != std::string_view::npos &&
        (text.find('e') != std::string_view::npos || text.find('E') != std::string_view::npos ||
         text.size() > 300))
        return "Not a number: too large, or the exponent is incomplete (write 2E-3 or 1" + sep + "5E2).";
    return "Not a number: write digits with at most one '" + sep +
           "', a sign in front and an exponent if needed (for example -1" + sep + "25 or 2E-3).";
}

}  // namespace quill
