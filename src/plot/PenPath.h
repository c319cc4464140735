#pragma once
// The pen's path through one pen's lines: fewer points, fewer lifts, less travel in the air.
// Every step is deterministic: the same lines give the same path on any machine.
#include <vector>

#include "plot/Polyline.h"

namespace quill {

// Douglas-Peucker within the tolerance, then points that end a segment shorter than the
// tolerance are dropped where every original point still lies within the tolerance of the
// line; a polyline shorter than the tolerance is dropped whole. No point of a line kept ends
// up farther than the tolerance from the simplified line, and no kept point moves.
Polyline simplifyLine(const Polyline& line, double tolerance);
std::vector<Polyline> simplifyLines(const std::vector<Polyline>& lines, double tolerance);

// Open polylines whose ends lie within the tolerance become one (reversed where needed),
// taken in order: each line still free starts a chain that grows at its end, then at its
// start, by the nearest free end in reach. A chain whose two ends meet within the tolerance
// is closed. Closed lines are passed on as they are.
std::vector<Polyline> joinLines(const std::vector<Polyline>& lines, double tolerance);

// The pen-up travel of drawing the lines in this order from the origin (the page's top-left
// corner), each entered at its first point; the move after the last is not counted.
double penUpLength(const std::vector<Polyline>& lines);

// The lines in the order the pen draws them from the origin. Two starts: the order given
// and greedy nearest neighbour (an open line entered at either end and reversed to start
// there, a closed one at its nearest vertex and turned to start there), each with the
// entries that make its travel least (a shortest path through the lines' vertices); the
// shorter is improved by reversing stretches of the order (2-opt, which also turns the open
// lines in the stretch) and by entering each closed line at the point, vertex or not,
// nearest the way from the line before to the line after, for at most `passes` passes. Then
// the entries once more for the whole order, where two closed lines drawn one after the
// other cross each other among them, and for at most half of `passes` further passes
// stretches of one to five lines moved elsewhere in the order (Or-opt) beside the 2-opt
// moves. A closed line entered between two vertices gains a vertex there; the line drawn is
// the same. Every step only ever shortens the travel, so the result never travels farther
// than the order given.
std::vector<Polyline> orderLines(const std::vector<Polyline>& lines, int passes);

}  // namespace quill
