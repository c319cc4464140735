#include "settings/SettingNames.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "panel/ControlPanel.h"
#include "panel/ControlText.h"
#include "settings/KeyTable.h"

namespace quill {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// Edits (insert, delete, replace, swap two neighbours) that turn a into b.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The words of a camel-case name: tbGrainStart is tb, Grain, Start; a run of capitals
// stays one word (tbSVGfillOpacityStart: tb, SVGfill, Opacity, Start).
std::vector<std::string> nameWords(const std::string& name) {
    std::vector<std::string> words;
    std::string word;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto ch = static_cast<unsigned char>(name[i]);
        const bool upper = std::isupper(ch) != 0;
        const bool afterLower = i > 0 && !std::isupper(static_cast<unsigned char>(name[i - 1]));
        if (upper && afterLower && !word.empty()) {
            words.push_back(word);
            word.clear();
        }
        word += name[i];
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

void escapeInto(std::string& out, const std::string& value) {
    for (char ch : value) {
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += ch;
        }
    }
}

}  // namespace

Control* findSetting(ControlPanel& panel, std::string_view name) {
    const std::string wanted = lower(name);
    for (Control* c : panel.controls())
        if (isSettable(*c) && lower(c->name()) == wanted) return c;
    for (const KeyDef& k : keyTable())
        if (k.control && lower(k.key) == wanted) {
            Control* c = panel.find(k.control);
            if (c && isSettable(*c)) return c;
        }
    return nullptr;
}

std::string settingsKeyOf(std::string_view controlName) {
    for (const KeyDef& k : keyTable())
        if (k.control && controlName == k.control) return k.key;
    return "";
}

std::vector<std::string> closestSettingNames(const ControlPanel& panel, std::string_view name,
                                             std::size_t most) {
    const std::string wanted = lower(name);
    // A whole name may be misspelt by a quarter of its letters; a word of one ("grian" for
    // the Grain of tbGrainStart) by one letter from four letters on, two from eight, so
    // that a short typo does not match the "tb" of every track bar.
    const std::size_t wholeSlack = std::max<std::size_t>(2, wanted.size() / 4);
    const std::size_t wordSlack = wanted.size() < 4 ? 0 : wanted.size() < 8 ? 1 : 2;
    struct Found {
        std::size_t distance;  // to the whole name or to its closest word
        std::size_t whole;     // to the whole name: breaks ties, so grainEnd comes before tbGrainEnd
        std::string name;
    };
    std::vector<Found> found;
    auto consider = [&](const std::string& candidate) {
        const std::size_t whole = editDistance(wanted, lower(candidate));
        std::size_t d = whole <= wholeSlack ? whole : SIZE_MAX;
        // A fragment of a longer name ("grain") counts as close too.
        if (wanted.size() >= 4 && lower(candidate).find(wanted) != std::string::npos)
            d = std::min<std::size_t>(d, 2);
        for (const std::string& word : nameWords(candidate))
            if (const std::size_t w = editDistance(wanted, lower(word)); w <= wordSlack) d = std::min(d, w);
        if (d != SIZE_MAX) found.push_back({d, whole, candidate});
    };
    for (const Control* c : panel.controls()) {
        if (!isSettable(*c)) continue;
        consider(c->name());
        if (const std::string key = settingsKeyOf(c->name()); !key.empty()) consider(key);
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.whole < b.whole;
    });
    std::vector<std::string> names;
    for (const Found& f : found) {
        if (names.size() == most) break;
        if (std::find(names.begin(), names.end(), f.name) == names.end()) names.push_back(f.name);
    }
    return names;
}

std::string settingsListing(const ControlPanel& panel) {
    std::string out;
    for (const Control* c : panel.controls()) {
        if (!isSettable(*c)) continue;
        const std::string key = settingsKeyOf(c->name());
        out += c->name() + '\t' + (key.empty() ? "-" : key) + '\t' + kindName(c->kind()) + '\t' +
               rangeText(*c) + '\t';
        escapeInto(out, valueText(*c));
        out += '\n';
    }
    return out;
}

}  // namespace quill
