/*
 * Writes the plotter SVG piece by piece to a PlotTextSink and reads its recipe back. head gives
 * the XML declaration, the svg element sized in mm with a matching viewBox, and the recipe in
 * metadata. writeLayer gives one layer group per pen with a path for each non-empty polyline, and
 * counts its own bytes. writePlotDocument puts out the head, the layers numbered from 1 and the
 * tail, in that order. A CountingSink runs the same writer to size a layer without keeping text,
 * and writePlotSvg runs it into a FileSink over an AtomicFile.
 */
#include "plot/PlotSvg.h"

#include <charconv>

#include "base/Errors.h"
#include "output/BufferedFile.h"
#include "plot/XmlText.h"

namespace quill {
namespace {

// The start tag's name without its '>', so a tag with attributes still matches; the reader checks
// the character after it.
constexpr std::string_view kRecipeStart = "<quillora:recipe";
constexpr std::string_view kRecipeEnd = "</quillora:recipe>";

// Rounds to 3 fixed decimals, then trims; fixed output with 3 decimals always has a '.', so the
// trimming stops there.
void appendNumber(std::string& out, double v) {
    char buf[48];
    char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3).ptr;
    // "12.500" is "12.5", "3.000" is "3", and "-0.000" is "0".
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    // Only a value that rounded to zero from below is left as "-0".
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0') {
        out += '0';
        return;
    }
    out.append(buf, end);
}

// Written as "x,y", e.g. 12.5,3.
void appendPoint(std::string& out, const PagePoint& p) {
    appendNumber(out, p.x);
    out += ',';
    appendNumber(out, p.y);
}

// One path line of a layer; a single point is a stroke of no length, which a pen draws as
// a dot.
void appendPath(std::string& out, const std::string& style, const Polyline& line) {
    // The result has the form d="Mx,yLx,y x,y"; the line needs at least one point, which
    // writeLayer ensures by skipping empty ones.
    out += "<path ";
    out += style;
    out += " d=\"M";
    appendPoint(out, line.points.front());
    out += 'L';
    if (line.points.size() == 1) appendPoint(out, line.points.front());
    for (std::size_t i = 1; i < line.points.size(); ++i) {
        if (i > 1) out += ' ';
        appendPoint(out, line.points[i]);
    }
    // Z closes the path back to the first point, which the points do not repeat.
    if (line.closed) out += 'Z';
    out += "\"/>\n";
}

std::string penStyle(const PlotPen& pen) {
    std::string style = "fill=\"none\" stroke=\"" + colourText(pen.colour) + "\" stroke-width=\"";
    appendNumber(style, pen.width);
    style += "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    return style;
}

std::string layerStart(std::size_t number, const PlotPen& pen) {
    std::string out =
        "<g id=\"layer" + std::to_string(number) + "\" inkscape:groupmode=\"layer\" inkscape:label=\"";
    // Escaped because the pen's name goes inside an attribute value.
    appendXmlEscaped(out, plotLayerLabel(number, pen));
    out += "\">\n";
    return out;
}

constexpr std::string_view kLayerEnd = "</g>\n";
constexpr std::string_view kTail = "</svg>\n";

std::string head(const PlotPage& page, std::string_view recipe) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Creator: QuIlLora -->\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" "
        "xmlns:quillora=\"https://quillora.github.io/ns/plot\" version=\"1.1\" width=\"";
    appendNumber(out, page.width());
    out += "mm\" height=\"";
    appendNumber(out, page.height());
    out += "mm\" viewBox=\"0 0 ";
    appendNumber(out, page.width());
    out += ' ';
    appendNumber(out, page.height());
    out += "\">\n<metadata>\n";
    // Text XML can carry goes as it is, escaped; anything else (bytes that are not UTF-8,
    // control characters) as base64, so that every recipe comes back byte for byte.
    if (isXmlText(recipe)) {
        out += "<quillora:recipe encoding=\"text\">";
        appendXmlEscaped(out, recipe);
    } else {
        out += "<quillora:recipe encoding=\"base64\">";
        out += base64Text(recipe);
    }
    out += kRecipeEnd;
    out += "\n</metadata>\n";
    return out;
}

// Counts the bytes instead of writing them.
class CountingSink : public PlotTextSink {
public:
    void put(std::string_view text) override { bytes += static_cast<long long>(text.size()); }
    long long bytes = 0;
};

class FileSink : public PlotTextSink {
public:
    explicit FileSink(BufferedFile& file) : file_(file) {}
    void put(std::string_view text) override { file_.write(text); }

private:
    BufferedFile& file_;
};

// Counts exactly what it hands the sink, so a CountingSink and a FileSink give the same figure for
// the same layer.
long long writeLayer(PlotTextSink& sink, std::size_t number, const PlotPen& pen,
                     const std::vector<Polyline>& lines) {
    long long bytes = 0;
    const auto put = [&](std::string_view text) {
        sink.put(text);
        bytes += static_cast<long long>(text.size());
    };
    put(layerStart(number, pen));
    const std::string style = penStyle(pen);
    std::string path;
    for (const Polyline& line : lines) {
        if (line.points.empty()) continue;
        path.clear();
        appendPath(path, style, line);
        put(path);
    }
    put(kLayerEnd);
    return bytes;
}

[[noreturn]] void damaged(const std::string& what) {
    throw FileError("The plot file's recipe is damaged: " + what);
}

}  // namespace

std::string plotLayerLabel(std::size_t number, const PlotPen& pen) {
    return std::to_string(number) + " " + pen.name;
}

std::string plotNumberText(double v) {
    std::string out;
    appendNumber(out, v);
    return out;
}

std::vector<long long> writePlotDocument(PlotTextSink& sink, const PlotPage& page,
                                         const std::vector<PlotSvgLayer>& layers, std::string_view recipe) {
    sink.put(head(page, recipe));
    std::vector<long long> bytes;
    // A layer without lines still gets an empty group, counted like any other.
    static const std::vector<Polyline> none;
    for (std::size_t i = 0; i < layers.size(); ++i)
        bytes.push_back(writeLayer(sink, i + 1, layers[i].pen, layers[i].lines ? *layers[i].lines : none));
    sink.put(kTail);
    return bytes;
}

long long plotLayerBytes(std::size_t number, const PlotPen& pen, const std::vector<Polyline>& lines) {
    CountingSink counter;
    return writeLayer(counter, number, pen, lines);
}

long long plotFrameBytes(const PlotPage& page, std::string_view recipe) {
    // Added to the layers' counts, this gives the whole file's size, since writePlotDocument
    // writes nothing else.
    return static_cast<long long>(head(page, recipe).size() + kTail.size());
}

void writePlotSvg(const std::string& path, const PlotPage& page, const std::vector<PlotSvgLayer>& layers,
                  std::string_view recipe, NameOrigin origin) {
    AtomicFile file(path, origin);
    if (const int err = file.open()) throw FileError(ioErrorText(path, err));
    BufferedFile out(file, path);
    FileSink sink(out);
    writePlotDocument(sink, page, layers, recipe);
    // The buffered writer is closed before the commit, so its bytes are in the file being
    // committed; a failed open or commit becomes a FileError.
    out.close();
    if (const int err = file.commit()) throw FileError(ioErrorText(path, err));
}

std::optional<std::string> readPlotSvgRecipe(std::string_view fileBytes) {
    // The element itself, not another whose name begins the same.
    std::size_t start = 0;
    for (;; start += kRecipeStart.size()) {
        start = fileBytes.find(kRecipeStart, start);
        if (start == std::string_view::npos) return std::nullopt;
        const std::size_t after = start + kRecipeStart.size();
        // A match that only begins a longer name, as in "<quillora:recipes", is passed over and
        // the search goes on after it. So is a match at the very end of the bytes, and then
        // nothing more is found.
        if (after < fileBytes.size() &&
            std::string_view(" \t\r\n/>").find(fileBytes[after]) != std::string_view::npos)
            break;
    }
    const std::size_t tagEnd = fileBytes.find('>', start);
    if (tagEnd == std::string_view::npos) damaged("its start tag is cut short");
    const std::string_view tag = fileBytes.substr(start, tagEnd - start);
    // A self-closing element gives an empty recipe, not nullopt.
    if (tag.back() == '/') return std::string();
    const std::size_t end = fileBytes.find(kRecipeEnd, tagEnd);
    if (end == std::string_view::npos) damaged("it has no end");
    const std::string_view content = fileBytes.substr(tagEnd + 1, end - tagEnd - 1);
    // Any tag without encoding="base64" is read as escaped text.
    const bool base64 = tag.find("encoding=\"base64\"") != std::string_view::npos;
    std::optional<std::string> text = base64 ? readBase64(content) : readXmlEscaped(content);
    if (!text) damaged(base64 ? "its base64 text cannot be read" : "it holds markup or an unknown escape");
    return text;
}

}  // namespace quill
