#pragma once
// Boost.Geometry as the plot module uses it: our points registered with it, the spatial
// index and a box. Included by the module's sources only, so that no other part of the
// program sees Boost.
// Boost 1.74's geometry includes headers of its own that it has since deprecated.
#ifndef BOOST_ALLOW_DEPRECATED_HEADERS
#define BOOST_ALLOW_DEPRECATED_HEADERS
#endif
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/register/point.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <cstddef>

#include "plot/Polyline.h"

namespace quill::plotgeometry {

// A point that remembers where it stood in the line it came from, so that the simplified
// line still knows which original points each of its segments stands for.
struct IndexedPoint {
    double x = 0, y = 0;
    std::size_t index = 0;
};

}  // namespace quill::plotgeometry

BOOST_GEOMETRY_REGISTER_POINT_2D(quill::PagePoint, double, boost::geometry::cs::cartesian, x, y)
BOOST_GEOMETRY_REGISTER_POINT_2D(quill::plotgeometry::IndexedPoint, double, boost::geometry::cs::cartesian, x,
                                 y)

namespace quill::plotgeometry {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using Box = bg::model::box<PagePoint>;
using Line = bg::model::linestring<PagePoint>;
using IndexedLine = bg::model::linestring<IndexedPoint>;
// A point of the index and what it stands for.
using Entry = std::pair<PagePoint, std::size_t>;
using Index = bgi::rtree<Entry, bgi::rstar<16>>;

}  // namespace quill::plotgeometry
