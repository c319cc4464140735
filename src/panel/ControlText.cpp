/*
 * Turns control values into text and back for the renderer's settings options. Each function
 * switches on kind() and then static_casts to the matching class, so it relies on kind() agreeing
 * with the object's real type. setFromText checks isSettable first and validates the whole text
 * before any setter runs. A rejected value goes through refuse, whose message is built from
 * acceptedText, so the error names what the control would have taken.
 */
#include "panel/ControlText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "base/Errors.h"
#include "panel/ValueText.h"

namespace quill {
namespace {

// Compares case-insensitively byte by byte, and the lengths must match: 'TRUE' matches 'true',
// 'true ' does not. The unsigned char cast keeps negative chars out of std::tolower.
bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Allows a leading '+', which std::from_chars rejects on its own, and requires the whole text to
// be used: '+12' gives 12; '', '+', '12x' and out-of-int values fail. On '12x' v is still written
// with 12, so v means nothing when this returns false.
bool wholeNumber(std::string_view s, int& v) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// 1/0/true/false; -1 when the text is none of them.
int truth(std::string_view s) {
    // The digits must match exactly, while the words may be in any case: 'False' gives 0, ' 1' and
    // 'yes' give -1.
    if (s == "1" || sameLetters(s, "true")) return 1;
    if (s == "0" || sameLetters(s, "false")) return 0;
    return -1;
}

// Puts separators only between entries; an empty list gives an empty string.
std::string joinedItems(const ListControl& l, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < l.items().size(); ++i) {
        if (i) out += separator;
        out += l.items()[i];
    }
    return out;
}

// Never returns, so the case branches that call it need no return of their own on the refused
// path.
[[noreturn]] void refuse(const Control& c, std::string_view value) {
    throw SettingError(c.name() + " takes " + acceptedText(c) + ", not '" + textForMessage(value) + "'");
}

}  // namespace

bool isSettable(const Control& c) {
    switch (c.kind()) {
        case ControlKind::TrackBar:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::Edit:
            return true;
        case ControlKind::List:
            // The tab strip and the style selector are lists but are excluded by name; every other
            // list is settable. Labels, buttons, panels and progress bars fall to the default and
            // are not.
            return c.name() != "TabControl1" && c.name() != "comboStyleSelector";
        default:
            return false;
    }
}

// Every kind that is never settable shares the text 'other'.
const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::TrackBar:
            return "trackbar";
        case ControlKind::CheckBox:
            return "checkbox";
        case ControlKind::RadioButton:
            return "radio";
        case ControlKind::List:
            return "list";
        case ControlKind::Edit:
            return "edit";
        default:
            return "other";
    }
}

// A track bar reports its own min and max at call time, e.g. '1..200'; a list joins its entries
// with '|'.
std::string rangeText(const Control& c) {
    switch (c.kind()) {
        case ControlKind::TrackBar: {
            const auto& t = static_cast<const TrackBar&>(c);
            return integerText(t.min()) + ".." + integerText(t.max());
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return "0/1";
        case ControlKind::List:
            return joinedItems(static_cast<const ListControl&>(c), "|");
        default:
            return "text";
    }
}

// The upper index is the entry count minus one, computed as int: a list of 9 entries ends its text
// with 'its index 0 to 8'.
std::string acceptedText(const Control& c) {
    switch (c.kind()) {
        case ControlKind::TrackBar: {
            const auto& t = static_cast<const TrackBar&>(c);
            return "a whole number from " + integerText(t.min()) + " to " + integerText(t.max());
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return "0, 1, true or false";
        case ControlKind::List: {
            const auto& l = static_cast<const ListControl&>(c);
            return "an entry's text (" + joinedItems(l, ", ") + ") or its index 0 to " +
                   integerText(static_cast<int>(l.items().size()) - 1);
        }
        default:
            return "any text";
    }
}

// For each settable kind, gives the form setFromText reads back. Other kinds report their caption,
// which setFromText refuses as not a setting.
std::string valueText(const Control& c) {
    switch (c.kind()) {
        case ControlKind::TrackBar:
            return integerText(static_cast<const TrackBar&>(c).position());
        case ControlKind::CheckBox:
            return static_cast<const CheckBox&>(c).checked() ? "1" : "0";
        case ControlKind::RadioButton:
            return static_cast<const RadioButton&>(c).checked() ? "1" : "0";
        case ControlKind::List:
            return integerText(static_cast<const ListControl&>(c).itemIndex());
        case ControlKind::Edit:
            return static_cast<const EditField&>(c).text();
        default:
            return c.caption();
    }
}

void setFromText(Control& c, std::string_view value) {
    if (!isSettable(c)) throw SettingError(c.name() + " is not a setting");
    switch (c.kind()) {
        case ControlKind::TrackBar: {
            auto& t = static_cast<TrackBar&>(c);
            int v = 0;
            // The range check is inclusive and uses the bar's own limits: with 1..200, '200' sets
            // 200, while '201' and '2.5' are refused.
            if (!wholeNumber(value, v) || v < t.min() || v > t.max()) refuse(c, value);
            t.setPosition(v);
            return;
        }
        case ControlKind::CheckBox: {
            const int v = truth(value);
            if (v < 0) refuse(c, value);
            static_cast<CheckBox&>(c).setChecked(v == 1);
            return;
        }
        case ControlKind::RadioButton: {
            const int v = truth(value);
            if (v < 0) refuse(c, value);
            // 'false' unticks only this button and leaves the rest of its group as it was.
            static_cast<RadioButton&>(c).setChecked(v == 1);
            return;
        }
        case ControlKind::List: {
            auto& l = static_cast<ListControl&>(c);
            // An entry's own text first: the picture sizes are numbers too ("600" is entry 2).
            const auto& items = l.items();
            auto it = std::find(items.begin(), items.end(), value);
            // An exact match is tried first, then a match in any letter case; only when neither
            // matches is the text read as an index.
            if (it == items.end())
                it = std::find_if(items.begin(), items.end(),
                                  [&](const std::string& s) { return sameLetters(s, value); });
            int index = static_cast<int>(it - items.begin());
            // index starts as the matched entry's position and is replaced by the parsed number
            // only when no entry matched. With three entries, none reading '2' or '3', '2' picks
            // index 2 and '3' is refused.
            if (it == items.end() &&
                (!wholeNumber(value, index) || index < 0 || index >= static_cast<int>(items.size())))
                refuse(c, value);
            l.choose(index);
            return;
        }
        default:
            // Only Edit reaches this point, since isSettable stopped every other kind that has no
            // case above.
            static_cast<EditField&>(c).setText(std::string(value));
            return;
    }
}

}  // namespace quill
