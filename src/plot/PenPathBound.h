#pragma once
// How short the pen-up travel of one pen's lines could possibly be: a length that no order
// of the lines reaches below, whatever the entries. The benchmark holds the optimised order
// against it; the program itself does not need it.
#include <vector>

#include "plot/Polyline.h"

namespace quill {

// Three lower bounds on the travel of drawing the lines from the origin in any order, an
// open line entered at either end and left at the other, a closed one entered and left at
// one point anywhere on it (as orderLines does). Each rests on the same fact: a move from one
// line to the next is at least as long as the distance between the places where the two can
// be left and entered (an open line's ends; a closed line's whole outline), and the first
// move at least the distance from the origin to the first line.
struct TravelBound {
    // Every line but the first is entered from another line: the sum over lines of the
    // distance to the nearest other line, with the first line's term replaced by its distance
    // from the origin (the choice of first line that gives least).
    double nearest = 0;
    // The moves join the origin and all lines into one path, so a spanning tree: the least
    // spanning tree of those distances.
    double tree = 0;
    // The path's degrees (one at the origin, at most two elsewhere) priced in by Lagrangian
    // weights on the nodes (Held and Karp); at least the tree's.
    double path = 0;
    double best() const;
};

// The bound for one pen's lines. `upper` is a travel some order reaches (the optimised one),
// used only to size the steps of the weights' search: any value gives a sound bound.
TravelBound penUpLowerBound(const std::vector<Polyline>& lines, double upper);

}  // namespace quill
