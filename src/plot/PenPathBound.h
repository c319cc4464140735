#pragma once
// How short the pen-up travel of one pen's lines could possibly be: a length that no order
// of the lines reaches below, whatever the entries. The benchmark holds the optimised order
// against it; the program itself does not need it.
#include <vector>

#include "plot/Polyline.h"

namespace quill {

// Lower bounds on the travel of drawing the lines from the origin in any order, an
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
    // Each line is entered and left (the first from the origin, the last only entered), and a
    // closed line at one point: the way in and the way on from there are at least its
    // distances to the two nearest other lines. Twice the travel is the sum over lines of
    // their way in and way on, plus the first way in; so half the sum of each line's least
    // such pair bounds it. Lines that cross their neighbours, where the three other bounds
    // see no distance, are held here by the third line nearest to the crossing.
    double pairs = 0;
    // Only some lines: every open line, and closed lines chosen far apart. Drawing a closed
    // line leaves the pen where it began, so between two chosen lines the pen travels at
    // least their distance, whatever it draws between: the least path through the chosen
    // lines (exactly for a few, Held-Karp's bound for more), the largest over several
    // choices. Outlines swept along a path, each crossing the next, are held here.
    double apart = 0;
    double best() const;
};

// The bound for one pen's lines. `upper` is a travel some order reaches (the optimised one),
// used only to size the steps of the weights' search: any value gives a sound bound.
TravelBound penUpLowerBound(const std::vector<Polyline>& lines, double upper);

}  // namespace quill
