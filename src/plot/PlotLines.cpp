/*
 * Turns the source's steps into polylines on the page, grouped by pen. plotLines drives it:
 * placeOnPicture places every vertex and flags which are usable, frameOf picks the frame, fitFrame
 * maps the frame into the page's margins, and runLines builds outlines or rails with a mean colour
 * each. pensFor picks the pens, and each line then goes to its nearest pen. There it is kept or
 * dropped by the spacing, cut into stretches at absent points and clipped to the frame. Points and
 * their present flags travel side by side in parallel vectors through every stage.
 */
#include "plot/PlotLines.h"

#include <algorithm>
#include <cmath>

#include "plot/BoostGeometry.h"
#include "plot/PenColours.h"

namespace quill {
namespace {

using LD = long double;

// One outline or rail of the run on the page. A rail meets a step that lacks its vertex, and
// an outline a vertex its step skipped: such points are absent, and the line breaks there.
struct RunLine {
    // One flag per point, in parallel with points; points whose flag is 0 are never drawn,
    // whatever position they hold.
    std::vector<PagePoint> points;
    std::vector<char> present;
    bool closed = false;
    Lab colour;
    // Index into plotLines' pen list, set once the nearest pen is found.
    std::size_t pen = 0;
};

// Both vectors parallel source.steps: steps[s][j] and present[s][j] describe vertex j of step s.
struct Placed {
    std::vector<std::vector<PicturePoint>> steps;  // per step, per vertex
    std::vector<std::vector<char>> present;
};

// A vertex that was not recorded keeps a default point and a 0 flag. One whose placed coordinates
// are not finite is also flagged 0, so later stages need only test the flag.
Placed placeOnPicture(const PlotSource& source) {
    Placed placed;
    for (const PlotStep& step : source.steps) {
        std::vector<PicturePoint>& points = placed.steps.emplace_back(step.vertices.size());
        std::vector<char>& present = placed.present.emplace_back(step.vertices.size());
        for (std::size_t j = 0; j < step.vertices.size(); ++j) {
            const PlotVertex& v = step.vertices[j];
            if (!v.recorded) continue;
            points[j] = picturePoint(v.x, v.y, step.scale, source.width, source.height);
            present[j] = std::isfinite(points[j].x) && std::isfinite(points[j].y) ? 1 : 0;
        }
    }
    return placed;
}

// The Picture frame is the full pixel rectangle. The Drawing frame is the bounding box of present
// points only: points (10, 20) and (50, 5) give left 10, top 5, right 50, bottom 20. With no
// present point it falls back to the picture.
PageRect frameOf(const Placed& placed, const PlotSource& source, PlotFrame frame) {
    PageRect picture{0, 0, static_cast<double>(source.width), static_cast<double>(source.height)};
    if (frame == PlotFrame::Picture) return picture;
    bool any = false;
    PageRect box;
    for (std::size_t s = 0; s < placed.steps.size(); ++s) {
        for (std::size_t j = 0; j < placed.steps[s].size(); ++j) {
            if (!placed.present[s][j]) continue;
            const PicturePoint p = placed.steps[s][j];
            // The first present point seeds the box, so the default zero corner never widens it.
            if (!any) box = {p.x, p.y, p.x, p.y};
            any = true;
            box.left = std::min(box.left, p.x);
            box.right = std::max(box.right, p.x);
            box.top = std::min(box.top, p.y);
            box.bottom = std::max(box.bottom, p.y);
        }
    }
    return any ? box : picture;
}

// The mean of the line's vertex colours, as levels.
Lab meanColour(const PlotSource& source, const std::vector<std::pair<std::size_t, std::size_t>>& vertices,
               const std::vector<char>& present) {
    // Channels are unpacked from 0xRRGGBB and summed in long double. For example, 0xFF0000 and
    // 0x0000FF average to levels 127.5, 0, 127.5.
    LD r = 0, g = 0, b = 0;
    long count = 0;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        if (!present[k]) continue;
        const std::uint32_t c = source.steps[vertices[k].first].vertices[vertices[k].second].colour;
        r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF;
        ++count;
    }
    if (count == 0) return labOf(0u);
    return labOf(static_cast<double>(r / count), static_cast<double>(g / count),
                 static_cast<double>(b / count));
}

// Outlines give one closed line per step, through its vertices in order. Rails give one open line
// per vertex index, through that vertex of every step in step order. The rail count is the largest
// step's vertex count, and a shorter step leaves an absent point. vertices records each point's
// source and is cleared for each line.
std::vector<RunLine> runLines(const PlotSource& source, const Placed& placed, const PageMapping& mapping,
                              PlotMode mode) {
    std::vector<RunLine> lines;
    std::vector<std::pair<std::size_t, std::size_t>> vertices;  // (step, vertex) of each point
    const auto finish = [&](RunLine& line) {
        // A line with no present point is dropped, so every returned line has something to draw
        // and a colour from real vertices.
        if (std::none_of(line.present.begin(), line.present.end(), [](char p) { return p != 0; })) return;
        line.colour = meanColour(source, vertices, line.present);
        lines.push_back(std::move(line));
    };
    if (mode == PlotMode::Outlines) {
        for (std::size_t s = 0; s < placed.steps.size(); ++s) {
            RunLine line;
            line.closed = true;
            vertices.clear();
            for (std::size_t j = 0; j < placed.steps[s].size(); ++j) {
                line.points.push_back(mapping.map(placed.steps[s][j]));
                line.present.push_back(placed.present[s][j]);
                vertices.emplace_back(s, j);
            }
            finish(line);
        }
        return lines;
    }
    std::size_t rails = 0;
    for (const auto& step : placed.steps) rails = std::max(rails, step.size());
    for (std::size_t j = 0; j < rails; ++j) {
        RunLine line;
        vertices.clear();
        for (std::size_t s = 0; s < placed.steps.size(); ++s) {
            const bool has = j < placed.steps[s].size();
            line.points.push_back(has ? mapping.map(placed.steps[s][j]) : PagePoint{});
            line.present.push_back(has && placed.present[s][j] ? 1 : 0);
            // Index 0 only keeps vertices aligned with points; its flag is 0, so meanColour skips
            // it.
            vertices.emplace_back(s, has ? j : 0);
        }
        finish(line);
    }
    return lines;
}

std::vector<PlotPen> pensFor(const std::vector<RunLine>& lines, const PlotOptions& options) {
    // With pensFromRun at 0 the listed pens are used as they are, even if the list is empty.
    if (options.pensFromRun <= 0) return options.pens;
    std::vector<Lab> samples;
    samples.reserve(lines.size());
    for (const RunLine& line : lines) samples.push_back(line.colour);
    std::vector<PlotPen> pens;
    // All derived pens share one width: the first listed pen's, or PlotPen's default when none is
    // listed.
    const double width = options.pens.empty() ? PlotPen{}.width : options.pens.front().width;
    for (const Lab& colour : coloursOfSamples(samples, options.pensFromRun)) {
        const std::uint32_t rgb = rgbOf(colour);
        pens.push_back(PlotPen{rgb, width, colourText(rgb)});
    }
    return pens;
}

// The largest distance between corresponding points of two lines (the same vertex of two
// steps, or the same step of two rails); -1 when they have none in common.
double largestDistance(const RunLine& a, const RunLine& b) {
    // -1 tells "nothing to compare" apart from a distance of 0.
    double largest = -1;
    const std::size_t n = std::min(a.points.size(), b.points.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a.present[i] && b.present[i]) largest = std::max(largest, distance(a.points[i], b.points[i]));
    return largest;
}

// The unbroken stretches of present points. A closed line with every point present stays
// whole; one with absent points is opened after an absent one, so that no stretch is cut
// at the line's seam.
std::vector<Polyline> stretchesOf(const RunLine& line) {
    const std::size_t n = line.points.size();
    if (std::all_of(line.present.begin(), line.present.end(), [](char p) { return p != 0; }))
        return {Polyline{line.points, line.closed}};
    std::size_t start = 0;
    // A closed line reaching here has an absent point, so this loop stops. Starting at that point
    // joins the stretch that wraps past the seam. For closed flags 1,1,0,1, start is 2, the visit
    // order is 2,3,0,1, and points 3,0,1 form one stretch.
    if (line.closed)
        while (line.present[start]) ++start;  // an absent point exists
    std::vector<Polyline> out;
    Polyline current;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = (start + k) % n;
        if (line.present[i]) {
            current.points.push_back(line.points[i]);
        } else if (!current.points.empty()) {
            out.push_back(std::move(current));
            current = Polyline{};
        }
    }
    if (!current.points.empty()) out.push_back(std::move(current));
    return out;
}

// Edges count as inside.
bool inside(const PagePoint& p, const PageRect& r) {
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

PageMapping fitFrame(double left, double top, double right, double bottom, const PlotPage& page,
                     double margin) {
    // The room is the page less a margin on each side, worked in long double.
    const LD roomX = LD(page.width()) - 2 * LD(margin);
    const LD roomY = LD(page.height()) - 2 * LD(margin);
    const LD w = LD(right) - left, h = LD(bottom) - top;
    // A4 portrait with margin 10 gives a room of 190 x 277. A frame 800 x 600 takes k =
    // min(0.2375, 0.4617) = 0.2375. A zero-size frame keeps k = 1.
    LD k = 1;
    if (w > 0 && h > 0)
        k = std::min(roomX / w, roomY / h);
    else if (w > 0)
        k = roomX / w;
    else if (h > 0)
        k = roomY / h;
    PageMapping m;
    m.scale = static_cast<double>(k);
    // Centres the scaled frame in the room and shifts the frame's left and top edges. In the
    // example, offsetX = 10 and offsetY = 10 + (277 - 142.5) / 2 = 77.25.
    m.offsetX = static_cast<double>(margin + (roomX - w * k) / 2 - left * k);
    m.offsetY = static_cast<double>(margin + (roomY - h * k) / 2 - top * k);
    return m;
}

std::vector<Polyline> clipToRect(const Polyline& line, const PageRect& rect) {
    // A line wholly inside comes back unchanged, closed flag included; an empty line gives no
    // piece.
    if (std::all_of(line.points.begin(), line.points.end(),
                    [&](const PagePoint& p) { return inside(p, rect); }))
        return line.points.empty() ? std::vector<Polyline>{} : std::vector<Polyline>{line};
    if (line.points.size() < 2) return {};
    using namespace plotgeometry;
    Line path(line.points.begin(), line.points.end());
    // For a closed line the first point is repeated, so the closing segment is clipped too.
    if (line.closed) path.push_back(line.points.front());
    std::vector<Line> pieces;
    bg::intersection(Box{{rect.left, rect.top}, {rect.right, rect.bottom}}, path, pieces);
    std::vector<Polyline> out;
    // Pieces shorter than two points are dropped; each piece is open.
    for (const Line& piece : pieces)
        if (piece.size() >= 2)
            out.push_back(Polyline{std::vector<PagePoint>(piece.begin(), piece.end()), false});
    // The first piece starts at the first point and the last one ends there: one stroke.
    if (line.closed && out.size() >= 2 && inside(line.points.front(), rect)) {
        Polyline& last = out.back();
        // The first piece's first point repeats the last piece's final point, so it is skipped.
        last.points.insert(last.points.end(), out.front().points.begin() + 1, out.front().points.end());
        out.front() = std::move(last);
        out.pop_back();
    }
    return out;
}

PlotLines plotLines(const PlotSource& source, const PlotOptions& options) {
    PlotLines result;
    result.page = options.page;
    result.margin = options.margin;
    const Placed placed = placeOnPicture(source);
    const PageRect frame = frameOf(placed, source, options.frame);
    result.mapping = fitFrame(frame.left, frame.top, frame.right, frame.bottom, options.page, options.margin);
    const PagePoint topLeft = result.mapping.map({frame.left, frame.top});
    const PagePoint bottomRight = result.mapping.map({frame.right, frame.bottom});
    // The frame in page mm; clipping below tests against this rectangle.
    result.frame = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};

    std::vector<RunLine> lines = runLines(source, placed, result.mapping, options.mode);
    const std::vector<PlotPen> pens = pensFor(lines, options);
    std::vector<Lab> penColours;
    for (const PlotPen& pen : pens) {
        penColours.push_back(labOf(pen.colour));
        // Every pen gets an entry even if no line reaches it, so a line's pen index addresses
        // result.pens directly.
        result.pens.push_back(PenLines{pen, {}, 0, 0});
    }
    // With no pen, no line has anywhere to go: the result carries only the page, frame and
    // mapping.
    if (pens.empty()) return result;

    // Each pen keeps a line only at the spacing from the last it kept (rails: and from its
    // first, as the outline closes and the last rails come round to the first).
    std::vector<const RunLine*> first(pens.size(), nullptr), last(pens.size(), nullptr);
    // first and last point into lines, which is not resized during this loop, so the pointers stay
    // valid.
    for (RunLine& line : lines) {
        line.pen = nearestColour(line.colour, penColours);
        PenLines& to = result.pens[line.pen];
        ++to.offered;
        // Without a spacing the pen's width is used. With a 0.3 mm pen, a line lying at most 0.2
        // mm from the last kept line counts as offered but is not kept.
        const double spacing = options.spacing.value_or(to.pen.width);
        const auto apart = [&](const RunLine* other) {
            if (!other) return true;
            const double d = largestDistance(line, *other);
            return d < 0 || d >= spacing;
        };
        if (!apart(last[line.pen])) continue;
        // While a pen has kept only one line, first equals last and was already tested above.
        if (options.mode == PlotMode::Rails && first[line.pen] != last[line.pen] && !apart(first[line.pen]))
            continue;
        if (!first[line.pen]) first[line.pen] = &line;
        last[line.pen] = &line;
        ++to.kept;
        for (Polyline& stretch : stretchesOf(line)) {
            // The Drawing frame is the bounding box of every present point, so there is nothing
            // outside it to clip.
            if (options.frame == PlotFrame::Drawing) {
                to.lines.push_back(std::move(stretch));
                continue;
            }
            for (Polyline& piece : clipToRect(stretch, result.frame)) to.lines.push_back(std::move(piece));
        }
    }
    return result;
}

}  // namespace quill
