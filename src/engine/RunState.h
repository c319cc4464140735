#pragma once
// The state a draw run shares with the window, the mouse handlers and the frame batch.

namespace quill {

struct RunState {
    bool running = false;
    bool stopRequest = false;
    bool frameBatch = false;
};

// What the frame batch hands a run; outside the batch every offset and the phase are 0.
struct FrameValues {
    double pathAx = 0, pathAy = 0, pathBx = 0, pathBy = 0;
    double rotateAx = 0, rotateAy = 0, rotateBx = 0, rotateBy = 0;
    double iotaStart = 0, iotaEnd = 0;      // degrees
    double radiusStart = 0, radiusEnd = 0;  // plane units
    double bumpsStart = 0, bumpsEnd = 0;
    double smoothStart = 0, smoothEnd = 0;
    double ellipseWidthOffset = 0;
    double ellipseHeightOffset = 0;
    double lissaOffset = 0;
    double rocksOffset = 0;
    double rockerOffset = 0;
    double pathPhaseOffset = 0;
    double phase = 0;  // the frame phase phi
};

}  // namespace quill
