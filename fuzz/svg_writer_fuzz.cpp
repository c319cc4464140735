// Writes SVG documents of any shape with any values in them (not-a-number, infinities,
// denormals, the largest doubles, out-of-room vertices, any option values): the writer must
// neither crash nor read outside the document, and what it writes is a whole document.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzInput.h"
#include "base/Errors.h"
#include "base/FileIo.h"
#include "output/Svg.h"

namespace {

double extremeValue(quill::fuzz::Input& in) {
    static constexpr double kPicks[] = {0.0, -0.0,     1e308,     -1e308, 5e-324,
                                        NAN, INFINITY, -INFINITY, 1030.0, 1e-9};
    const std::uint8_t how = in.take<std::uint8_t>();
    if (how < 64) return kPicks[how % std::size(kPicks)];
    if (how < 160) return in.take<double>();  // any bit pattern
    return static_cast<double>(in.take<std::int16_t>()) / 8.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quill;
    fuzz::Input in(data, size);
    const int polygons = in.below(40) + 1;
    const int vertices = in.below(40) + 1;
    kSVG svg(polygons, vertices);
    SvgWriteOptions options;
    options.fillOpacityStart = in.take<std::int32_t>();
    options.fillOpacityEnd = in.take<std::int32_t>();
    options.strokeOpacityStart = in.take<std::int32_t>();
    options.strokeOpacityEnd = in.take<std::int32_t>();
    options.strokeWidthStart = in.take<std::int32_t>();
    options.strokeWidthEnd = in.take<std::int32_t>();
    const std::uint8_t flags = in.take<std::uint8_t>();
    options.close = flags & 1;
    options.fill = flags & 2;
    options.strokes = flags & 4;
    options.bezier = flags & 8;
    if (flags & 16) svg.extent = extremeValue(in);
    while (!in.empty()) {
        // Mostly inside the document, sometimes beyond its room on either side.
        const int polygon = in.below(polygons + 4) - 2;
        const int vertex = in.below(vertices + 4) - 2;
        const double x = extremeValue(in);
        const double y = extremeValue(in);
        svg.recordVertex(polygon, vertex, x, y, in.take<std::uint32_t>());
    }
    for (int p = 0; p < polygons; ++p)
        for (int v = 0; v < vertices; ++v) {
            (void)svg.PointText(p, v);
            (void)svg.ColorText(p, v);
        }

    const std::string base = fuzz::scratchFolder("svg") + "/doc";
    svg.WriteToFile(base, options);
    if (polygons > 1) {
        std::string text;
        int err = 0;
        if (readRegularFile(base + ".svg", text, err) != ReadOutcome::Read) __builtin_trap();
        if (text.size() < 8 || text.compare(text.size() - 8, 8, "</svg>\r\n") != 0) __builtin_trap();
        std::remove((base + ".svg").c_str());
    }
    return 0;
}
