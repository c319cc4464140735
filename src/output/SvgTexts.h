#pragma once
// The texts of one vertex in the document: its point ("1030.0000,1030.0000") and its colour
// ("250,118,3"), written into the caller's buffer; and safe reads of a vertex.
#include <cstddef>

#include "geometry/Coord.h"
#include "output/DocumentMapping.h"
#include "output/Svg.h"

namespace quill {

// The longest point text: two coordinates of at most 9 characters and a comma.
inline constexpr std::size_t kPointTextMax = 19;
inline constexpr std::size_t kColorTextMax = 11;

char* writePoint(char* out, const DocumentMapping& mapping, const kCoord& p);
char* writeColor(char* out, const VertexColor& c);

// A vertex outside the document reads as the creation state: the origin, black.
kCoord pointOf(const kSVG& svg, int polygon, int vertex);
VertexColor colorOf(const kSVG& svg, int polygon, int vertex);

}  // namespace quill
