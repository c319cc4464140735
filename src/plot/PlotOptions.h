#pragma once
// What a plotter export is asked for: the lines, the page, the pens, the optimisation and the
// plotter's speeds, with a text form of key=value lines (the recipe's [plot] section, and the
// settings file's) and one setter per key for the front ends' options.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"

namespace quill {

// A refused option: what() names the key and what it takes.
class PlotOptionError : public QuillError {
public:
    PlotOptionError(std::string key, const std::string& text) : QuillError(text), key_(std::move(key)) {}
    const char* kind() const noexcept override { return "EConvertError"; }
    const std::string& key() const noexcept { return key_; }

private:
    std::string key_;
};

enum class PlotMode { Outlines, Rails };
enum class PlotFrame { Picture, Drawing };
enum class PageName { A5, A4, A3, A2, A1, A0, Letter, Legal, Tabloid, Custom };

// A page in portrait as named; landscape turns it a quarter turn (width and height swap).
struct PlotPage {
    PageName name = PageName::A4;
    double customWidth = 210, customHeight = 297;  // mm, for Custom
    bool landscape = false;
    // The page as the file has it, in mm.
    double width() const;
    double height() const;
    bool operator==(const PlotPage&) const = default;
};

struct PlotPen {
    std::uint32_t colour = 0;  // packed R * 65536 + G * 256 + B
    double width = 0.3;        // mm
    std::string name = "black";
    bool operator==(const PlotPen&) const = default;
};

struct PlotOptions {
    PlotMode mode = PlotMode::Outlines;
    // The least distance between lines kept on one pen, in mm; none: that pen's width.
    std::optional<double> spacing;
    PlotFrame frame = PlotFrame::Picture;
    PlotPage page;
    double margin = 10;  // mm
    std::vector<PlotPen> pens{PlotPen{}};
    // k pens from the run's own colours (k-means); 0 takes the pens above. The pens'
    // width is the first listed pen's.
    int pensFromRun = 0;
    double tolerance = 0.05;  // mm
    bool simplify = true;
    bool join = true;
    bool order = true;
    int passes = 12;           // improvement passes over the whole order
    double penDownSpeed = 50;  // mm/s
    double penUpSpeed = 150;   // mm/s
    double liftTime = 0.15;    // s
    double dropTime = 0.15;    // s
    bool operator==(const PlotOptions&) const = default;
};

// The keys in the order the text form writes them.
const std::vector<std::string>& plotOptionKeys();

// Sets one option from its text, as the text form and the command line give it. Throws
// PlotOptionError naming the key and what it takes (an unknown key: the keys there are).
void setPlotOption(PlotOptions& options, std::string_view key, std::string_view value);
// The option's text, which setPlotOption reads back to the same value.
std::string plotOptionText(const PlotOptions& options, std::string_view key);

// Every key as "key=value" lines, ended by LF.
std::string plotOptionsText(const PlotOptions& options);
// Reads key=value lines (blank lines and lines starting with ';' or '#' are skipped; a
// CR before LF is dropped; blanks around key and value are ignored). Keys this program
// does not know are skipped, as a later version's would be. A bad value throws
// PlotOptionError; the page and margin are then checked together (checkPlotOptions).
PlotOptions parsePlotOptions(std::string_view text);
// Throws PlotOptionError when the options cannot make a plot together: the margins leave no
// room on the page.
void checkPlotOptions(const PlotOptions& options);

// Pens as "#RRGGBB:WIDTH[:NAME]" separated by commas; a pen without a name is "pen N".
std::vector<PlotPen> parsePens(std::string_view text);
std::string pensText(const std::vector<PlotPen>& pens);

// "A4", "Letter", "210x297" (custom, in mm); names in any case.
PlotPage parsePageSize(std::string_view text, bool landscape);
std::string pageSizeText(const PlotPage& page);

// "#rrggbb" of a packed colour.
std::string colourText(std::uint32_t colour);

}  // namespace quill
