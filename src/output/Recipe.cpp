/*
 * Turns a Recipe into its versioned, line-based text and reads such text back. recipeText writes
 * the magic line with the version, then fixed key=value lines, an optional ranges line, the points
 * count with one x,y line per point, and a byte-counted settings block that runs to the end of the
 * text. parseRecipe walks the text through Lines, handing key lines to readHeaderLine until
 * "points=" and noting in a Header which required keys appeared. It then reads exactly that many
 * point lines and takes the rest as settings, checked against the written size. Every malformed
 * input ends in damaged(), which throws FileError.
 */
#include "output/Recipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "base/Errors.h"
#include "base/Version.h"

namespace quill {
namespace {

// The first line is this prefix followed directly by the version number; parseRecipe compares the
// first kMagic.size() characters exactly, so the trailing space is part of the check.
constexpr std::string_view kMagic = "QuIlLora recipe ";
// Far more than any path the program makes (generators make 400 points), and a bound on
// what a damaged count can ask for.
constexpr long kMaxPoints = 10'000'000;

// RecipeRun::None breaks out of the switch to the final return, so "none" is also what any
// unlisted value writes.
const char* runName(RecipeRun run) {
    switch (run) {
        case RecipeRun::Complete:
            return "complete";
        case RecipeRun::LastRunOnly:
            return "last-run-only";
        case RecipeRun::None:
            break;
    }
    return "none";
}

void appendNumber(std::string& out, double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest text that reads back exactly
    out.append(buf, r.ptr);
}

// 24 characters hold every digit and the sign of a long, so to_chars cannot run out of room here.
void appendInt(std::string& out, long v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// All structural failures go through here, so every damaged-recipe message shares this prefix.
[[noreturn]] void damaged(const std::string& what) {
    throw FileError("The picture's recipe is damaged: " + what);
}

// Hands out the text line by line (LF ends a line; a CR before it is dropped).
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    // A last line without LF counts as damaged. The settings block is taken through rest()
    // instead, so it needs no final newline. Example: "a\r\nb\n" yields "a", then "b", then false.
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = text_.find('\n', pos_);
        if (end == std::string_view::npos) damaged("its last line is cut short");
        line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = end + 1;
        return true;
    }
    // Everything after the last line handed out; the settings bytes may contain newlines of their
    // own.
    std::string_view rest() const { return text_.substr(pos_); }
    std::string_view need(const char* what) {
        std::string_view line;
        if (!next(line)) damaged(std::string("it ends before ") + what);
        return line;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// True only when the whole text is one number that fits T. Empty text, trailing characters
// ("12x"), a leading '+' or space, and out-of-range values all fail. For double, from_chars also
// accepts "inf" and "nan", which callers must reject themselves.
template <class T>
bool readWhole(std::string_view s, T& v) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "x,y" as two numbers of the given kind.
template <class T>
bool readPair(std::string_view s, T& x, T& y) {
    // Splits at the first comma, so "1,2,3" fails because "2,3" is not one number.
    const std::size_t comma = s.find(',');
    return comma != std::string_view::npos && readWhole(s.substr(0, comma), x) &&
           readWhole(s.substr(comma + 1), y);
}

// Marks which required keys appeared; ranges is optional and not tracked.
struct Header {
    bool run = false, cb31 = false, grainEnd = false, pointer = false;
};

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// "name:min..max", min not above max.
bool readRange(std::string_view s, RecipeRange& range) {
    // A colon at position 0 means an empty name, which is rejected. Example: "tbA:-5..5" gives
    // control "tbA", min -5, max 5, while "tbA:5..-5" fails on min > max.
    const std::size_t colon = s.find(':');
    if (colon == 0 || colon == std::string_view::npos) return false;
    const std::string_view name = s.substr(0, colon);
    if (!std::all_of(name.begin(), name.end(), isNameChar)) return false;
    const std::string_view span = s.substr(colon + 1);
    const std::size_t dots = span.find("..");
    if (dots == std::string_view::npos || !readWhole(span.substr(0, dots), range.min) ||
        !readWhole(span.substr(dots + 2), range.max) || range.min > range.max)
        return false;
    range.control = std::string(name);
    return true;
}

// Entries separated by single spaces.
void readRanges(const std::string_view all, std::vector<RecipeRange>& ranges) {
    // Clearing first means a second ranges= line replaces the first. A double space leaves an
    // empty entry, which readRange rejects because it has no colon.
    ranges.clear();
    for (std::string_view value = all; !value.empty();) {
        const std::size_t space = value.find(' ');
        RecipeRange range;
        if (!readRange(value.substr(0, space), range))
            damaged("ranges=" + std::string(all.substr(0, 200)) + " is not a list of name:min..max");
        ranges.push_back(std::move(range));
        value = space == std::string_view::npos ? std::string_view() : value.substr(space + 1);
    }
}

// Later duplicates of a key overwrite earlier ones; made-by is stored unchecked.
void readHeaderLine(std::string_view key, std::string_view value, Recipe& r, Header& seen) {
    if (key == "made-by") {
        r.madeBy = std::string(value);
    } else if (key == "run") {
        if (value == "complete")
            r.run = RecipeRun::Complete;
        else if (value == "last-run-only")
            r.run = RecipeRun::LastRunOnly;
        else if (value == "none")
            r.run = RecipeRun::None;
        else
            damaged("run=" + std::string(value) + " is not complete, last-run-only or none");
        seen.run = true;
    } else if (key == "cb31") {
        if (value != "0" && value != "1") damaged("cb31=" + std::string(value) + " is not 0 or 1");
        r.cb31 = value == "1";
        seen.cb31 = true;
    } else if (key == "grainEnd") {
        if (!readWhole(value, r.grainEnd))
            damaged("grainEnd=" + std::string(value) + " is not a whole number");
        seen.grainEnd = true;
    } else if (key == "pointer") {
        if (!readPair(value, r.pointerX, r.pointerY))
            damaged("pointer=" + std::string(value) + " is not two whole numbers");
        seen.pointer = true;
    } else if (key == "ranges") {
        readRanges(value, r.ranges);
    }
    // Other keys belong to later versions of the same format and are skipped.
}

}  // namespace

std::string recipeText(const Recipe& recipe) {
    std::string out;
    // Roughly 40 characters per point line plus the settings and about 200 for the header lines,
    // so appending rarely reallocates.
    out.reserve(recipe.settings.size() + recipe.path.size() * 40 + 200);
    out += kMagic;
    appendInt(out, kRecipeVersion);
    out += "\nmade-by=QuIlLora ";
    out += programVersion();
    out += "\nrun=";
    out += runName(recipe.run);
    out += "\ncb31=";
    out += recipe.cb31 ? '1' : '0';
    out += "\ngrainEnd=";
    appendInt(out, recipe.grainEnd);
    out += "\npointer=";
    appendInt(out, recipe.pointerX);
    out += ',';
    appendInt(out, recipe.pointerY);
    // With no ranges the line is left out; parsing then leaves ranges empty, which a reader treats
    // as the ranges the style switch gives.
    if (!recipe.ranges.empty()) {
        out += "\nranges=";
        for (std::size_t i = 0; i < recipe.ranges.size(); ++i) {
            const RecipeRange& range = recipe.ranges[i];
            if (i) out += ' ';
            out += range.control;
            out += ':';
            appendInt(out, range.min);
            out += "..";
            appendInt(out, range.max);
        }
    }
    // The points line must be the last key line, since parseRecipe stops reading keys at it.
    out += "\npoints=";
    appendInt(out, static_cast<long>(recipe.path.size()));
    out += '\n';
    for (const kCoord& p : recipe.path) {
        appendNumber(out, p.X);
        out += ',';
        appendNumber(out, p.Y);
        out += '\n';
    }
    // The count is the settings size in bytes. The settings follow raw, with no newline after
    // them, so the parser's exact size check holds.
    out += "settings=";
    appendInt(out, static_cast<long>(recipe.settings.size()));
    out += '\n';
    out += recipe.settings;
    return out;
}

Recipe parseRecipe(std::string_view text) {
    Lines lines(text);
    std::string_view line;
    if (!lines.next(line) || line.substr(0, kMagic.size()) != kMagic)
        damaged("it does not begin with \"QuIlLora recipe\"");
    int version = 0;
    // Version 0 and negative versions count as damaged; only a higher version gets the
    // newer-program message below.
    if (!readWhole(line.substr(kMagic.size()), version) || version < 1)
        damaged("its version is not a number");
    if (version > kRecipeVersion)
        throw FileError("The picture's recipe is of version " + std::to_string(version) +
                        ", made by a newer QuIlLora; this one reads version " +
                        std::to_string(kRecipeVersion));

    Recipe r;
    Header seen;
    // -1 until the points line is read; that line ends the key loop, and a count above kMaxPoints
    // is refused.
    long count = -1;
    for (;;) {
        line = lines.need("its path");
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            damaged("the line \"" + std::string(line.substr(0, 80)) + "\" is not key=value");
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "points") {
            if (!readWhole(value, count) || count < 0 || count > kMaxPoints)
                damaged("points=" + std::string(value) + " is not a number of points");
            break;
        }
        readHeaderLine(key, value, r, seen);
    }
    if (!seen.run || !seen.cb31 || !seen.grainEnd || !seen.pointer)
        damaged("one of run, cb31, grainEnd and pointer is missing");

    // The reservation is capped at 100000, so a large count does not claim memory before its point
    // lines are actually present; the vector grows as lines arrive.
    r.path.reserve(static_cast<std::size_t>(std::min(count, 100'000L)));
    for (long i = 0; i < count; ++i) {
        line = lines.need("the last of its path points");
        double x = 0, y = 0;
        // Infinite and NaN coordinates are refused even though readWhole accepts them for double.
        if (!readPair(line, x, y) || !std::isfinite(x) || !std::isfinite(y))
            damaged("path point " + std::to_string(i + 1) + " is not two numbers");
        r.path.emplace_back(x, y);
    }

    line = lines.need("its settings");
    long size = -1;
    // "settings=" is 9 characters; a negative size is rejected before the cast below.
    if (line.substr(0, 9) != "settings=" || !readWhole(line.substr(9), size) || size < 0)
        damaged("the settings do not follow the path");
    const std::string_view rest = lines.rest();
    // An exact match is required, so both cut-off settings and extra bytes after them count as
    // damaged.
    if (static_cast<std::size_t>(size) != rest.size())
        damaged("its settings are " + std::to_string(rest.size()) + " bytes where " + std::to_string(size) +
                " were written");
    r.settings = std::string(rest);
    return r;
}

}  // namespace quill
