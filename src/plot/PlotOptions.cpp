/*
 * Reads, checks and writes plotter options as text. kPages is the single table behind page sizes,
 * their names and their parsing. Every value reader goes through refuse, which throws
 * PlotOptionError quoting the key, the value and what the key takes. setPlotOption handles one key
 * and plotOptionText gives its text back. parsePlotOptions feeds key=value lines to setPlotOption,
 * applies any page line last, and ends with checkPlotOptions, the one check that looks at several
 * options together.
 */
#include "plot/PlotOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "plot/XmlText.h"

namespace quill {
namespace {

// Sizes are in portrait; PlotPage swaps them for landscape. Custom has no row, so every lookup
// falls through to the custom fields.
struct NamedPage {
    PageName name;
    const char* text;
    double width, height;  // portrait, mm
};

constexpr NamedPage kPages[] = {
    {PageName::A5, "A5", 148, 210},
    {PageName::A4, "A4", 210, 297},
    {PageName::A3, "A3", 297, 420},
    {PageName::A2, "A2", 420, 594},
    {PageName::A1, "A1", 594, 841},
    {PageName::A0, "A0", 841, 1189},
    {PageName::Letter, "Letter", 215.9, 279.4},
    {PageName::Legal, "Legal", 215.9, 355.6},
    {PageName::Tabloid, "Tabloid", 279.4, 431.8},
};

// Inclusive limits on each custom page side, in mm.
constexpr double kMinPageSide = 10, kMaxPageSide = 10000;
constexpr std::size_t kMaxPens = 64;
constexpr std::size_t kMaxPenName = 100;
constexpr int kMaxPensFromRun = 16;

// Only spaces and tabs are removed; other control characters stay and make the value fail.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Compares with ASCII letters folded to lower case; other bytes must match exactly.
bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The value as quoted in a message: cut after 60 bytes, control characters as '?'.
std::string quoted(std::string_view value) {
    std::string out = "'";
    for (const char c : value.substr(0, 60))
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    if (value.size() > 60) out += "...";
    return out + "'";
}

// Every refusal reads "Plot option KEY: 'VALUE' is not TAKES", and the key is kept on the error
// for callers.
[[noreturn]] void refuse(std::string_view key, std::string_view value, const std::string& takes) {
    throw PlotOptionError(std::string(key),
                          "Plot option " + std::string(key) + ": " + quoted(value) + " is not " + takes);
}

// The whole trimmed text must be read. from_chars takes no leading '+' and stops at any unit, so
// "2.5mm" is refused. Out-of-range text fails, and infinity or NaN fail isfinite.
bool readNumber(std::string_view text, double& v) {
    text = trimmed(text);
    if (text.empty()) return false;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && std::isfinite(v);
}

// lowOpen makes the low bound exclusive: a speed of 0 is refused, but 0.001 is accepted. The
// refusal states the range, such as "a number from 0 to 100 mm".
double number(std::string_view key, std::string_view value, double low, double high, bool lowOpen,
              const char* unit) {
    double v = 0;
    const bool fits = readNumber(value, v) && (lowOpen ? v > low : v >= low) && v <= high;
    if (!fits) {
        std::string takes = "a number ";
        takes += lowOpen ? "above " : "from ";
        char buf[32];
        takes.append(buf, std::to_chars(buf, buf + sizeof buf, low).ptr);
        takes += lowOpen ? " up to " : " to ";
        takes.append(buf, std::to_chars(buf, buf + sizeof buf, high).ptr);
        if (*unit) takes += std::string(" ") + unit;
        refuse(key, value, takes);
    }
    return v;
}

// Any text left over fails, so "12.5" is refused for a whole number.
int whole(std::string_view key, std::string_view value, int low, int high) {
    const std::string_view t = trimmed(value);
    int v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || v < low || v > high)
        refuse(key, value, "a whole number from " + std::to_string(low) + " to " + std::to_string(high));
    return v;
}

// Accepts any case, so "Yes" and "OFF" work; anything else throws through refuse, which does not
// return.
bool onOff(std::string_view key, std::string_view value) {
    const std::string_view t = trimmed(value);
    for (const char* yes : {"1", "on", "true", "yes"})
        if (sameLetters(t, yes)) return true;
    for (const char* no : {"0", "off", "false", "no"})
        if (sameLetters(t, no)) return false;
    refuse(key, value, "1 or 0 (on or off)");
}

// to_chars without a precision gives the shortest text that reads back to the same double, so
// plotOptionText round-trips.
std::string numberText(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs exactly '#' and six hex digits in either case: "#ff8000" gives 0xFF8000, and "#f80" is
// refused.
std::optional<std::uint32_t> readColour(std::string_view t) {
    if (t.size() != 7 || t[0] != '#') return std::nullopt;
    std::uint32_t c = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        const int d = hexDigit(t[i]);
        if (d < 0) return std::nullopt;
        c = c << 4 | static_cast<std::uint32_t>(d);
    }
    return c;
}

constexpr const char* kPensTake =
    "a list of pens #RRGGBB:WIDTH:NAME separated by commas (WIDTH in mm above 0 up to 10; NAME optional)";

// whole is the full pens text, quoted in refusals. The name is everything after the second colon,
// so it may itself hold colons. "#000000:0.5" at index 0 gives a pen of width 0.5 named "pen 1".
PlotPen readPen(std::string_view whole, std::string_view item, std::size_t index) {
    item = trimmed(item);
    const std::size_t c1 = item.find(':');
    if (c1 == std::string_view::npos) refuse("pens", whole, kPensTake);
    const std::size_t c2 = item.find(':', c1 + 1);
    PlotPen pen;
    const auto colour = readColour(trimmed(item.substr(0, c1)));
    double width = 0;
    const std::string_view widthText =
        item.substr(c1 + 1, c2 == std::string_view::npos ? item.npos : c2 - c1 - 1);
    // The width must be above 0 and at most 10 mm.
    if (!colour || !readNumber(widthText, width) || !(width > 0) || width > 10)
        refuse("pens", whole, kPensTake);
    pen.colour = *colour;
    pen.width = width;
    const std::string_view name =
        c2 == std::string_view::npos ? std::string_view() : trimmed(item.substr(c2 + 1));
    const bool plain = std::none_of(name.begin(), name.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F;
    });
    // A name must be free of control characters, pass isXmlText and be at most kMaxPenName bytes.
    if (!plain || !isXmlText(name) || name.size() > kMaxPenName)
        refuse("pens", whole, "a list of pens whose names are plain text of at most 100 bytes");
    pen.name = name.empty() ? "pen " + std::to_string(index + 1) : std::string(name);
    return pen;
}

}  // namespace

// A custom page keeps its own fields. Landscape swaps the sides, so A4 in landscape is 297 wide.
double PlotPage::width() const {
    double w = customWidth, h = customHeight;
    for (const NamedPage& p : kPages)
        if (p.name == name) w = p.width, h = p.height;
    return landscape ? h : w;
}

double PlotPage::height() const {
    double w = customWidth, h = customHeight;
    for (const NamedPage& p : kPages)
        if (p.name == name) w = p.width, h = p.height;
    return landscape ? w : h;
}

std::string colourText(std::uint32_t colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "#";
    // Writes six lower-case nibbles from bit 20 down, so any bits above 24 are ignored: 0xFF8000
    // gives "#ff8000".
    for (int s = 20; s >= 0; s -= 4) out += kHex[(colour >> s) & 0xF];
    return out;
}

// At least one item is always read, so empty text or a trailing comma gives an empty item, which
// lacks a colon and is refused. A 65th pen fails the check right after it is added.
std::vector<PlotPen> parsePens(std::string_view text) {
    std::vector<PlotPen> pens;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        pens.push_back(
            readPen(text, text.substr(start, comma == text.npos ? text.npos : comma - start), pens.size()));
        if (pens.size() > kMaxPens) refuse("pens", text, "a list of at most 64 pens");
        if (comma == text.npos) break;
        start = comma + 1;
    }
    return pens;
}

std::string pensText(const std::vector<PlotPen>& pens) {
    std::string out;
    for (const PlotPen& pen : pens) {
        if (!out.empty()) out += ',';
        // The name is written even when it is "pen N", so parsePens reads back equal pens.
        out += colourText(pen.colour) + ':' + numberText(pen.width) + ':' + pen.name;
    }
    return out;
}

// Names are tried first, in any case. Otherwise the text is split at the first 'x' or 'X', and
// readNumber trims each side, so "210 x 297" is accepted. landscape is stored as passed in.
PlotPage parsePageSize(std::string_view text, bool landscape) {
    const std::string_view t = trimmed(text);
    PlotPage page;
    page.landscape = landscape;
    for (const NamedPage& p : kPages) {
        if (sameLetters(t, p.text)) {
            page.name = p.name;
            return page;
        }
    }
    const std::size_t x = t.find_first_of("xX");
    double w = 0, h = 0;
    if (x == std::string_view::npos || !readNumber(t.substr(0, x), w) || !readNumber(t.substr(x + 1), h) ||
        w < kMinPageSide || h < kMinPageSide || w > kMaxPageSide || h > kMaxPageSide)
        refuse(
            "page", text,
            "a page size: A5 to A0, Letter, Legal, Tabloid, or WIDTHxHEIGHT in mm (each from 10 to 10000)");
    page.name = PageName::Custom;
    page.customWidth = w;
    page.customHeight = h;
    return page;
}

std::string pageSizeText(const PlotPage& page) {
    for (const NamedPage& p : kPages)
        if (p.name == page.name) return p.text;
    // A custom size is written as WIDTHxHEIGHT in the shortest exact numbers.
    return numberText(page.customWidth) + "x" + numberText(page.customHeight);
}

// This order is the order plotOptionsText writes in; the list is built once on first use.
const std::vector<std::string>& plotOptionKeys() {
    static const std::vector<std::string> keys{
        "mode",   "spacing",      "frame",      "page",     "orientation", "margin",
        "pens",   "pensFromRun",  "tolerance",  "simplify", "join",        "order",
        "passes", "penDownSpeed", "penUpSpeed", "liftTime", "dropTime"};
    return keys;
}

// v is trimmed for the word comparisons. The number readers trim for themselves, and refusals
// quote the value as given.
void setPlotOption(PlotOptions& o, std::string_view key, std::string_view value) {
    const std::string_view v = trimmed(value);
    if (key == "mode") {
        if (sameLetters(v, "outlines"))
            o.mode = PlotMode::Outlines;
        else if (sameLetters(v, "rails"))
            o.mode = PlotMode::Rails;
        else
            refuse(key, value, "outlines or rails");
    } else if (key == "spacing") {
        // "pen" clears the spacing, so each pen's own width is used.
        if (sameLetters(v, "pen"))
            o.spacing.reset();
        else
            o.spacing = number(key, value, 0, 100, false, "mm, or pen (the pen's width)");
    } else if (key == "frame") {
        if (sameLetters(v, "picture"))
            o.frame = PlotFrame::Picture;
        else if (sameLetters(v, "drawing"))
            o.frame = PlotFrame::Drawing;
        else
            refuse(key, value, "picture or drawing");
    } else if (key == "page") {
        // Passes the current landscape through, so an orientation set earlier survives a new page
        // size.
        o.page = parsePageSize(value, o.page.landscape);
    } else if (key == "orientation") {
        if (sameLetters(v, "portrait"))
            o.page.landscape = false;
        else if (sameLetters(v, "landscape"))
            o.page.landscape = true;
        else
            refuse(key, value, "portrait or landscape");
    } else if (key == "margin") {
        o.margin = number(key, value, 0, 1000, false, "mm");
    } else if (key == "pens") {
        o.pens = parsePens(value);
    } else if (key == "pensFromRun") {
        // 0 to kMaxPensFromRun (16); 0 keeps the listed pens.
        o.pensFromRun = whole(key, value, 0, kMaxPensFromRun);
    } else if (key == "tolerance") {
        o.tolerance = number(key, value, 0, 10, false, "mm");
    } else if (key == "simplify") {
        o.simplify = onOff(key, value);
    } else if (key == "join") {
        o.join = onOff(key, value);
    } else if (key == "order") {
        o.order = onOff(key, value);
    } else if (key == "passes") {
        o.passes = whole(key, value, 0, 1000);
    } else if (key == "penDownSpeed") {
        o.penDownSpeed = number(key, value, 0, 10000, true, "mm/s");
    } else if (key == "penUpSpeed") {
        o.penUpSpeed = number(key, value, 0, 10000, true, "mm/s");
    } else if (key == "liftTime") {
        o.liftTime = number(key, value, 0, 60, false, "s");
    } else if (key == "dropTime") {
        o.dropTime = number(key, value, 0, 60, false, "s");
    } else {
        // An unknown key's message lists every key, in plotOptionKeys order.
        std::string known;
        for (const std::string& k : plotOptionKeys()) known += (known.empty() ? "" : ", ") + k;
        throw PlotOptionError(std::string(key),
                              "There is no plot option " + quoted(key) + "; the options are " + known);
    }
}

std::string plotOptionText(const PlotOptions& o, std::string_view key) {
    // A key that is not an option gives an empty string.
    if (key == "mode") return o.mode == PlotMode::Rails ? "rails" : "outlines";
    if (key == "spacing") return o.spacing ? numberText(*o.spacing) : "pen";
    if (key == "frame") return o.frame == PlotFrame::Drawing ? "drawing" : "picture";
    if (key == "page") return pageSizeText(o.page);
    if (key == "orientation") return o.page.landscape ? "landscape" : "portrait";
    if (key == "margin") return numberText(o.margin);
    if (key == "pens") return pensText(o.pens);
    if (key == "pensFromRun") return std::to_string(o.pensFromRun);
    if (key == "tolerance") return numberText(o.tolerance);
    if (key == "simplify") return o.simplify ? "1" : "0";
    if (key == "join") return o.join ? "1" : "0";
    if (key == "order") return o.order ? "1" : "0";
    if (key == "passes") return std::to_string(o.passes);
    if (key == "penDownSpeed") return numberText(o.penDownSpeed);
    if (key == "penUpSpeed") return numberText(o.penUpSpeed);
    if (key == "liftTime") return numberText(o.liftTime);
    if (key == "dropTime") return numberText(o.dropTime);
    return "";
}

std::string plotOptionsText(const PlotOptions& o) {
    std::string out;
    for (const std::string& key : plotOptionKeys()) out += key + '=' + plotOptionText(o, key) + '\n';
    return out;
}

// Keys that are absent keep their defaults, and a key that appears again replaces its earlier
// value.
PlotOptions parsePlotOptions(std::string_view text) {
    PlotOptions o;
    // The orientation first wherever it stands, so that "page" keeps the landscape it reads.
    std::string_view pageValue;
    bool havePage = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // A CR before the LF is dropped before the line is trimmed.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trimmed(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            throw PlotOptionError("", "Plot options: the line " + quoted(line) + " is not key=value");
        const std::string_view key = trimmed(line.substr(0, eq));
        const std::string_view value = line.substr(eq + 1);
        const auto& keys = plotOptionKeys();
        // Unknown keys are skipped here, because setPlotOption would throw on them.
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) continue;
        if (key == "page") {
            // Only the last page line is kept, and it is applied after every other line.
            pageValue = value;
            havePage = true;
            continue;
        }
        setPlotOption(o, key, value);
    }
    if (havePage) setPlotOption(o, "page", pageValue);
    // The margin is checked only against the final page and orientation.
    checkPlotOptions(o);
    return o;
}

void checkPlotOptions(const PlotOptions& o) {
    const double w = o.page.width(), h = o.page.height();
    // The margin must be less than half of each side: a margin of 105 on A4 portrait leaves 210
    // not above 210, so it throws.
    if (!(2 * o.margin < w && 2 * o.margin < h))
        throw PlotOptionError("margin", "Plot option margin: " + numberText(o.margin) +
                                            " mm leaves no room on a page of " + numberText(w) + " x " +
                                            numberText(h) + " mm");
}

}  // namespace quill
