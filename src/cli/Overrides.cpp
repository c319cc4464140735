/*
 * Turns --set and --size text into Override records, maps a --style name to a style's internal
 * name, and applies one override to a Studio. The parsers only split text; applyOverride checks
 * picture sizes against the list control's items, then sets the control and rewords any
 * SettingError as an OverrideError prefixed with the option's own text.
 */
#include "cli/Overrides.h"

#include <algorithm>
#include <cctype>

#include "cli/MessageText.h"
#include "panel/ControlText.h"
#include "settings/Styles.h"
#include "studio/Studio.h"

namespace quill {
namespace {

std::string lower(std::string s) {
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// Joins the non-empty items with single spaces: items "", "640", "800" give "640 800".
std::string sizesOffered(const ListControl& list) {
    std::string out;
    for (const std::string& item : list.items())
        if (!item.empty()) out += (out.empty() ? "" : " ") + item;
    return out;
}

}  // namespace

Override parseSet(const std::string& text) {
    const auto eq = text.find('=');
    // eq == 0 refuses an empty name ("=20"); an empty value ("tbSteps=") passes here.
    if (eq == std::string::npos || eq == 0)
        throw OverrideError("--set takes NAME=VALUE (for example --set tbSteps=20), not " +
                            quotedInput(text));
    // Splits at the first '=', so "a=b=c" gives name "a" and value "b=c".
    return {text.substr(0, eq), text.substr(eq + 1), "--set " + shortInput(text), false};
}

std::vector<Override> parseSize(const std::string& text) {
    // "800x600" gives width "800" and height "600"; "x600" and "800x" are refused, but digits are
    // not checked here.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 == text.size())
        throw OverrideError("--size takes WIDTHxHEIGHT in pixels (for example --size 800x600), not " +
                            quotedInput(text));
    const std::string option = "--size " + shortInput(text);
    return {{"cbImageWidth", text.substr(0, x), option, true},
            {"cbImageHeight", text.substr(x + 1), option, true}};
}

std::string styleByName(const std::string& given) {
    std::string names;
    for (const StyleEntry& s : styleList()) {
        // The first style whose internal name or caption matches, ignoring case, wins.
        if (lower(given) == lower(s.internal) || lower(given) == lower(s.caption)) return s.internal;
        names += std::string(names.empty() ? "" : ", ") + s.internal;
    }
    throw OverrideError("unknown style " + quotedInput(given) + "; the styles are " + names);
}

void applyOverride(Studio& studio, const Override& o) {
    if (o.size) {
        ListControl& list = studio.panel().list(o.name);
        const auto& items = list.items();
        // A size must equal one of the list's items exactly.
        if (o.value.empty() || std::find(items.begin(), items.end(), o.value) == items.end())
            throw OverrideError(o.option + ": the " + (o.name == "cbImageWidth" ? "widths" : "heights") +
                                " offered are " + sizesOffered(list));
    }
    const std::string name = lower(o.name);
    if (name == "style" || name == "combostyleselector")
        throw OverrideError(o.option + ": the style is chosen with --style");
    try {
        studio.setControlFromText(o.name, o.value);
    } catch (const SettingError& e) {
        std::string text = o.option + ": " + e.what();
        // Only a message that starts with "unknown setting" gets the hint.
        if (std::string(e.what()).rfind("unknown setting", 0) == 0)
            text += " (--list-settings shows every setting)";
        throw OverrideError(text);
    }
}

}  // namespace quill
