#pragma once
// The values of one animation frame: the phase, the swings about the controls' values, the
// turned path and rotate endpoints and the frame offsets, as a pure function of the batch's
// controls (already converted) and the frame number.
#include "engine/RunState.h"
#include "geometry/Coord.h"

namespace quill {

// One swinging setting: its "Change" amount and its "Freq" multiple of the phase.
struct FrameSwing {
    double change = 0.0;
    int freq = 1;
};

struct FrameControls {
    int frames = 10;         // tbFrames
    bool shiftPath = false;  // cbTTTTOffset ("Offset?")
    FrameSwing radiusStart, radiusEnd, angleStart, angleEnd;
    FrameSwing bumpsStart, bumpsEnd, smoothStart, smoothEnd;
    // Track-bar positions: radius in hundredths, iota in degrees.
    int startRadius = 0, endRadius = 0, startIota = 0, endIota = 0;
    int startBumps = 0, endBumps = 0, startDepth = 2, endDepth = 2;
    kCoord rotateA, rotateB, pathA, pathB;  // the rotate and path edit fields
    int rocks = 0, freqRocks = 1;           // comboAnimationRocks item index, tbAnimationFreqRocks
    int rocker = 0, freqRocker = 1;         // tbAnimationRocker position, tbAnimationFreqRocker
    int ellipseWidth = 0, freqW = 1;        // comboAnimationEllipseWidth item index, tbAnimationFreqW
    int ellipseHeight = 0, freqH = 1;       // comboAnimationEllipseHeight item index, tbAnimationFreqH
};

// (f - 1) x 2 pi / N: frame 1 has phase 0 and the phase goes once round over the batch.
double framePhase(int f, int frames);

// Every field of FrameValues for frame f (1..frames).
FrameValues frameValuesFor(const FrameControls& c, int f);

}  // namespace quill
