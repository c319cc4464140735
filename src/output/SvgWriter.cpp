// kSVG::WriteToFile: the document as an SVG 1.1 file of graded patches, streamed through one
// large buffer. Every point text is formatted once per row and copied into each line using it.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/FileIo.h"
#include "output/BufferedFile.h"
#include "output/DocumentMapping.h"
#include "output/FixedText.h"
#include "output/Svg.h"
#include "output/SvgTexts.h"

namespace quill {

namespace {

constexpr std::string_view kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\r\n"
    "<!-- Creator: QuIlLora -->\r\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\" width=\"200mm\" height=\"200mm\" "
    "style=\"shape-rendering:geometricPrecision; text-rendering:geometricPrecision; "
    "image-rendering:optimizeQuality; fill-rule:evenodd; clip-rule:evenodd\"\r\n"
    "viewBox=\"0 0 2060 2060\"\r\n"
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\">\r\n";
constexpr std::string_view kTail = "</svg>\r\n";
constexpr std::string_view kGroupStart = " <g id=\"layer_quillo_";
constexpr std::string_view kGroupEnd = " </g>\r\n";
constexpr std::string_view kNoFill = "fill: rgb(255,255,255);fill-opacity: 0%;";

constexpr int kOpacityDecimals = 3;
constexpr int kWidthDecimals = 3;

char* put(char* out, std::string_view s) {
    std::memcpy(out, s.data(), s.size());
    return out + s.size();
}

// The graded values of a band: the difference is multiplied by k before the division by B.
class BandGrader {
public:
    explicit BandGrader(const SvgWriteOptions& o)
        : fs_(ratio(o.fillOpacityStart, 100)),
          fe_(ratio(o.fillOpacityEnd, 100)),
          ss_(ratio(o.strokeOpacityStart, 100)),
          se_(ratio(o.strokeOpacityEnd, 100)),
          ws_(ratio(o.strokeWidthStart, 1000)),
          we_(ratio(o.strokeWidthEnd, 1000)) {}

    // The style texts of band k of bands 0..last: ");fill-opacity: F%;" and
    // ");stroke-width: W;stroke-opacity: S%;". A single band (last 0) takes the start values.
    void texts(int k, int last, std::string& fillTail, std::string& strokeTail) const {
        if (last <= 0) {
            k = 0;
            last = 1;
        }
        const double fill = grade(fs_, fe_, k, last, 100);
        const double stroke = grade(ss_, se_, k, last, 100);
        const double width = grade(ws_, we_, k, last, 1);
        fillTail = ");fill-opacity: " + fixedText(fill, kOpacityDecimals) + "%;";
        strokeTail = ");stroke-width: " + fixedText(width, kWidthDecimals) +
                     ";stroke-opacity: " + fixedText(stroke, kOpacityDecimals) + "%;";
    }

private:
    static double ratio(int position, int divisor) {
        return static_cast<double>(static_cast<long double>(position) / divisor);
    }
    // Adding 0.0 turns a negative zero into 0, so "-0.000" never appears.
    static double grade(double s, double e, int k, int last, int scale) {
        const long double ls = s;
        const long double le = e;
        return static_cast<double>((ls + (le - ls) * k / last) * scale) + 0.0;
    }

    double fs_, fe_, ss_, se_, ws_, we_;
};

// The point texts of one polygon, each formatted when first asked for.
class RowTexts {
public:
    struct Slot {
        char text[kPointTextMax];
        std::uint8_t size;
    };

    int row() const { return row_; }
    void reset(int row, int columns) {
        row_ = row;
        slots_.resize(static_cast<std::size_t>(columns));
        for (Slot& s : slots_) s.size = 0;
    }
    const Slot& at(const kSVG& svg, const DocumentMapping& mapping, int column) {
        Slot& s = slots_[static_cast<std::size_t>(column)];
        if (s.size == 0) {
            // The mapping keeps every coordinate within 30..2030, so the text fits the slot.
            char buffer[2 * kFixedTextRoom];
            const char* end = writePoint(buffer, mapping, pointOf(svg, row_, column));
            s.size = static_cast<std::uint8_t>(end - buffer);
            std::memcpy(s.text, buffer, s.size);
        }
        return s;
    }

private:
    int row_ = -1;
    std::vector<Slot> slots_;
};

struct BandTexts {
    std::string id;
    std::string fillTail;
    std::string strokeTail;
};

class DocumentWriter {
public:
    DocumentWriter(const kSVG& svg, const SvgWriteOptions& options, BufferedFile& file)
        : svg_(svg), options_(options), file_(file), mapping_(svg.extent) {
        const int polygons = static_cast<int>(svg.polygons.size());
        columns_ = std::max(svg.polygons.front().GetCount(), 0);
        // Only patches whose four rows and control columns lie inside the document are written:
        // for a document made by a run (3S - 2 polygons of 3G vertices) that is every band and
        // every cell; any other shape loses its incomplete last band or cell.
        bands_ = (polygons - 1) / 3;
        cells_ = columns_ / 3;
    }

    void write() {
        file_.write(kHead);
        const int last = bands_ - 1;
        const BandGrader grader(options_);
        if (options_.close && bands_ > 0) {
            // The closing band takes the values of the last band; with a single band, the end values.
            BandTexts band{"First", {}, {}};
            const int closingBand = std::max(last, 1);
            grader.texts(closingBand, closingBand, band.fillTail, band.strokeTail);
            writeGroup(band, 3 * last + 3, 0, 3 * last, true);
        }
        for (int k = last; k >= 0; --k) {
            BandTexts band{std::to_string(k), {}, {}};
            grader.texts(k, last, band.fillTail, band.strokeTail);
            writeGroup(band, 3 * k, 3 * k + 3, 3 * k, false);
        }
        file_.write(kTail);
    }

private:
    // One group of element lines joining row `top` to row `bottom`; the closing band joins the
    // last polygon back to the first with straight sides.
    void writeGroup(const BandTexts& band, int top, int bottom, int colourRow, bool closing) {
        char* out = file_.reserve(kGroupStart.size() + band.id.size() + 4);
        out = put(out, kGroupStart);
        out = put(out, band.id);
        out = put(out, "\">\r\n");
        file_.commit(out);
        const std::size_t room =
            512 + band.fillTail.size() + band.strokeTail.size() + 14 * (kPointTextMax + 1);
        for (int j = 0; j < cells_; ++j) {
            const int g = 3 * j;
            const int h = (g + 3) % columns_;
            out = file_.reserve(room);
            out = put(out, options_.bezier ? " <path style=\"" : " <polygon style=\"");
            out = style(out, colorOf(svg_, colourRow, g), band);
            if (!options_.bezier) {
                out = polygon(put(out, "\" points=\""), top, bottom, g, h);
            } else if (closing) {
                out = closingPath(put(out, "\" d=\""), top, bottom, g, h);
            } else {
                out = bandPath(put(out, "\" d=\""), top, g, h);
            }
            out = put(out, "\" />\r\n");
            file_.commit(out);
        }
        file_.write(kGroupEnd);
    }

    char* style(char* out, const VertexColor& c, const BandTexts& band) const {
        char colour[kColorTextMax];
        const std::string_view text(colour, static_cast<std::size_t>(writeColor(colour, c) - colour));
        if (options_.fill) {
            out = put(out, "fill: rgb(");
            out = put(out, text);
            out = put(out, band.fillTail);
        } else {
            out = put(out, kNoFill);
        }
        if (options_.strokes) {
            out = put(out, "stroke: rgb(");
            out = put(out, text);
            out = put(out, band.strokeTail);
        }
        return out;
    }

    char* q(char* out, int row, int column) {
        const RowTexts::Slot& s = rowTexts(row).at(svg_, mapping_, column);
        std::memcpy(out, s.text, sizeof s.text);
        return out + s.size;
    }
    char* q(char* out, char before, int row, int column) {
        *out++ = before;
        return q(out, row, column);
    }

    char* polygon(char* out, int top, int bottom, int g, int h) {
        out = q(out, top, g);
        out = q(out, ' ', top, h);
        out = q(out, ' ', bottom, h);
        return q(out, ' ', bottom, g);
    }

    char* bandPath(char* out, int a, int g, int h) {
        out = q(out, 'M', a, g);
        out = q(out, 'C', a, g + 1);
        out = q(out, ' ', a, g + 2);
        out = q(out, ' ', a, h);
        out = q(out, 'C', a + 1, h);
        out = q(out, ' ', a + 2, h);
        out = q(out, ' ', a + 3, h);
        out = q(out, 'C', a + 3, g + 2);
        out = q(out, ' ', a + 3, g + 1);
        out = q(out, ' ', a + 3, g);
        out = q(out, 'C', a + 2, g);
        out = q(out, ' ', a + 1, g);
        return q(out, ' ', a, g);
    }

    char* closingPath(char* out, int l, int first, int g, int h) {
        out = q(out, 'M', l, g);
        out = q(out, 'C', l, g + 1);
        out = q(out, ' ', l, g + 2);
        out = q(out, ' ', l, h);
        out = q(out, 'L', first, h);
        out = q(out, 'C', first, g + 2);
        out = q(out, ' ', first, g + 1);
        out = q(out, ' ', first, g);
        return q(out, 'L', l, g);
    }

    // Four rows in turn serve a band, the fifth keeps row 0 for the closing band and band 0;
    // rows shared by neighbouring bands are formatted once.
    RowTexts& rowTexts(int row) {
        RowTexts& t = rows_[row == 0 ? 4 : static_cast<std::size_t>(row % 4)];
        if (t.row() != row) t.reset(row, columns_);
        return t;
    }

    const kSVG& svg_;
    const SvgWriteOptions& options_;
    BufferedFile& file_;
    DocumentMapping mapping_;
    int columns_ = 0;
    int bands_ = 0;
    int cells_ = 0;
    std::array<RowTexts, 5> rows_;
};

}  // namespace

void kSVG::WriteToFile(const std::string& name, const SvgWriteOptions& options, NameOrigin origin) const {
    if (polygons.size() <= 1) return;
    const std::string path = (name.empty() ? std::string("svgtest") : name) + ".svg";
    AtomicFile file(path, origin);
    WriteInto(file, options);
    if (const int err = file.commit()) throw FileError(ioErrorText(path, err));
}

void kSVG::WriteInto(AtomicFile& file, const SvgWriteOptions& options) const {
    const std::string path = file.target();
    if (const int err = file.open()) throw FileError(ioErrorText(path, err));
    BufferedFile out(file, path);
    DocumentWriter(*this, options, out).write();
    out.close();
}

}  // namespace quill
